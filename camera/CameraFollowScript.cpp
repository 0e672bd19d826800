#include "camera/CameraFollowScript.h"

#include "camera/FollowPlayer.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace kerbside
{

CameraFollowScript* CameraFollowScript::instance = nullptr;

CameraFollowScript::~CameraFollowScript()
{
    Unpublish();
}

void CameraFollowScript::Awake()
{
    instance = this;
    // The driver's controls reach the orbit through this hook, so a held pedal suspends it.
    DriveHooks::orbitCamera = this;
}

void CameraFollowScript::OnDestroy()
{
    Unpublish();
}

void CameraFollowScript::Unpublish()
{
    if (instance == this)
        instance = nullptr;
    if (DriveHooks::orbitCamera == this)
        DriveHooks::orbitCamera = nullptr;
}

void CameraFollowScript::Start()
{
    xAngle = 0.0f;
    yAngle = 0.0f;
    can = true;
}

bool CameraFollowScript::IsPointerOverUIObject() const
{
    const engine::Input& input = GetInput();
    if (input.TouchCount() == 0)
        return false;
    return engine::ui::IsPointerOverUI(GetEngine(), input.GetTouch(0).position);
}

void CameraFollowScript::Update()
{
    const engine::Input& input = GetInput();
    if (input.TouchCount() != 1 || isInControl || !can || IsPointerOverUIObject())
        return;
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began)
    {
        firstpoint = engine::Vec3(touch.position, 0.0f);
        xAngTemp = xAngle;
        yAngTemp = yAngle;
    }
    else if (touch.phase == engine::TouchPhase::Moved)
    {
        Drag(touch.position);
    }
}

void CameraFollowScript::Drag(const engine::Vec2& position)
{
    const engine::Screen& screen = GetEngine().screen;
    // A window minimised to nothing has no size to measure a drag against.
    if (screen.width <= 0 || screen.height <= 0)
        return;
    secondpoint = engine::Vec3(position, 0.0f);
    // A drag that began on the UI never set a start point, so it is measured from the previous
    // drag's start: the view carries on from where that drag left its angles.
    const float dx = (secondpoint.x - firstpoint.x) / static_cast<float>(screen.width);
    const float dy = (secondpoint.y - firstpoint.y) / static_cast<float>(screen.height);
    xAngle = xAngTemp + dx * kYawPerScreenWidth * speed;
    yAngle = yAngTemp + dy * kPitchPerScreenHeight * speed;
    if (FollowPlayer* follow = FollowPlayer::instance)
    {
        follow->offset.x = yAngle;
        follow->offset.y = xAngle;
    }
}

} // namespace kerbside
