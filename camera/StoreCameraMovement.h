#pragma once
// The garage store's camera: it keeps looking at the car on display and glides to the viewpoint of
// the page the garage menu opens (paint, rims, decals).
#include "engine/core/Behaviour.h"
#include "engine/core/Tween.h"

namespace engine
{
class GameObject;
}

namespace kerbside
{

class StoreCameraMovement : public engine::Behaviour
{
public:
    /// The scene's garage camera, set on creation.
    static StoreCameraMovement* Instance;

    engine::GameObject* GenralPoint = nullptr; ///< viewpoint of the general (paint) page
    engine::GameObject* RimPoint = nullptr;    ///< viewpoint of the rim page
    engine::GameObject* DecalePoint = nullptr; ///< viewpoint of the decal page

    /// Seconds a glide to a viewpoint takes.
    static constexpr float kGlideSeconds = 0.8f;

    /// Glides to GenralPoint.
    void MovetoGenral();
    /// Glides to RimPoint.
    void MovetoRim();
    /// Glides to DecalePoint.
    void MovetoDecale();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    ~StoreCameraMovement() override;

private:
    void GlideTo(const engine::GameObject* point);

    engine::TweenHandle m_glide;
};

} // namespace kerbside
