#include "camera/FollowPlayer.h"

#include "engine/core/Engine.h"
#include "progress/CarItem.h"

namespace kerbside
{

namespace
{
// A linear blend of two rotations, renormalised. A quaternion and its negation are the same
// rotation; blending straight towards the far sign would swing the long way round and, halfway,
// pass through zero, which no rotation is. So the target takes the sign nearer to the start.
engine::Quat NormalisedBlend(const engine::Quat& from, engine::Quat to, float t)
{
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    const engine::Quat blended(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                               from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
    return glm::normalize(blended);
}
} // namespace

FollowPlayer* FollowPlayer::instance = nullptr;

FollowPlayer::~FollowPlayer()
{
    if (instance == this)
        instance = nullptr;
}

void FollowPlayer::Awake()
{
    instance = this;
}

void FollowPlayer::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

void FollowPlayer::Start()
{
    GetTime().timeScale = 1.0f;
    FindPlayer();
}

void FollowPlayer::FindPlayer()
{
    // The car's record sits on the shown body; a body the builder left hidden still marks the car.
    // A scene without a record keeps whatever car its builder set.
    CarItem* item = FindObjectOfType<CarItem>();
    if (!item)
        item = FindObjectOfType<CarItem>(true);
    if (item)
        player = &item->transform();
}

void FollowPlayer::Update()
{
    if (!player)
        return;
    engine::Transform& pivot = transform();
    pivot.SetPosition(player->Position());
    const engine::Vec3 angles = pivot.LocalEulerAngles();
    pivot.SetLocalEulerAngles(engine::Vec3(angles.x, angles.y, 0.0f));
}

void FollowPlayer::LateUpdate()
{
    if (!player)
        return;
    // The car's record may sit on a body model inside the car, whose own rotation never changes, so
    // the car's world rotation is the one to follow (the same thing for a car at the scene's root).
    playerRotation = player->EulerAngles();
    offset.x = engine::math::Clamp(offset.x, kMinPitch, kMaxPitch);
    playerRotation += offset;

    const float t = engine::math::Clamp01(GetTime().smoothDeltaTime * damping);
    engine::Transform& pivot = transform();
    pivot.SetRotation(NormalisedBlend(pivot.Rotation(), engine::QuatFromEuler(playerRotation), t));
}

} // namespace kerbside
