#include "camera/MenuCamera.h"

#include "engine/core/Engine.h"

namespace kerbside
{

MenuCamera* MenuCamera::Instance = nullptr;

// Drag sensitivity is per pixel and scaled by this fixed step, not the frame time: a swipe of the
// same length turns the car by the same amount at any frame rate.
static constexpr float kDragStep = 0.02f;

MenuCamera::~MenuCamera()
{
    if (Instance == this)
        Instance = nullptr;
}

void MenuCamera::Awake()
{
    Instance = this;
}

void MenuCamera::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

void MenuCamera::Start()
{
    canOrbit = true;
    velX = -4.0f;
    velY = 18.0f;
}

void MenuCamera::SetValues(float a, float b)
{
    velX = a;
    velY = b;
}

void MenuCamera::MouseOverQuadrel(bool b)
{
    canOrbit = b;
}

float MenuCamera::ClampAngle(float angle, float min, float max)
{
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return engine::math::Clamp(angle, min, max);
}

void MenuCamera::Update()
{
    orbit = GetInput().TouchCount() == 1;
}

// After the updates, so a car the store showed this frame is already the target.
void MenuCamera::LateUpdate()
{
    if (!target)
        return;
    const engine::Input& input = GetInput();
    if (canOrbit && orbit && input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Moved)
    {
        const engine::Vec2 delta = input.GetTouch(0).deltaPosition;
        velX += delta.x * xSpeed * kDragStep;
        velY -= delta.y * ySpeed * kDragStep;
    }
    const float dt = GetTime().deltaTime;
    y = engine::math::Lerp(y, velY, dt);
    x = engine::math::Lerp(x, velX, dt);
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    velY = ClampAngle(velY, yMinLimit, yMaxLimit);
    target->SetRotation(engine::QuatFromEuler(engine::Vec3(y, -x, 0.0f)));
}

} // namespace kerbside
