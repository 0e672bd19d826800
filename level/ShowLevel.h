#pragma once
// On the intro camera: as the level starts, hands the view to the gameplay camera and its follow
// behaviour. The intro movement itself is the level controller's StartingCamera animation.
#include "engine/core/Behaviour.h"

#include <string_view>

namespace engine
{
class GameObject;
class Transform;
namespace ui
{
class Button;
}
} // namespace engine

namespace kerbside
{

class ShowLevel : public engine::Behaviour
{
public:
    engine::ui::Button* camerachangeanglebutton = nullptr; ///< the camera-angle button; may be absent
    engine::GameObject* mainCamera = nullptr;              ///< the gameplay camera object
    engine::Transform* realCamera = nullptr;               ///< the gameplay camera's placement; not read here
    engine::Behaviour* scriptfollowplayer = nullptr;       ///< the follow camera

    static constexpr std::string_view kLogLine = "Completed";

    void Start() override;
    void EnableOrignalCamera();
};

} // namespace kerbside
