#pragma once
// The loading screen between the main menu and a level: a bar that fills to 60 % over a set time
// with a tip for the road, then the level loads.
#include "engine/core/Behaviour.h"

#include <random>
#include <string>
#include <vector>

namespace engine::ui
{
class Image;
class Text;
} // namespace engine::ui

namespace kerbside
{

class LoadingManager : public engine::Behaviour
{
public:
    static constexpr float kFillTarget = 0.6f;

    std::vector<std::string> tips;          ///< one is shown, picked at random
    engine::ui::Image* fillbar = nullptr;   ///< filled from 0 to 0.6
    engine::ui::Text* fillamount = nullptr; ///< the fill as a whole percentage
    engine::ui::Text* tip = nullptr;
    float loadingTime = 3.0f; ///< seconds the fill takes
    std::mt19937 rand{std::random_device{}()};

    void Start() override;
    void Update() override;
    /// Loads the level scene.
    void StartLevel();
};

} // namespace kerbside
