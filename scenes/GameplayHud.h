#pragma once
// The level's heads-up display: the driving screen that holds the driving panels, the level, lives, hits
// and coins chips, the timed mode's ring, the camera-angle, skip and random-car buttons, the rear-view
// mirror's frame and the message line.
namespace engine
{
class GameObject;
namespace ui
{
class Button;
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside::gameplay
{

struct Hud
{
    engine::GameObject* canvas = nullptr;
    engine::GameObject* gameplayPanel = nullptr; ///< the driving screen
    engine::ui::Text* level = nullptr;
    engine::GameObject* levelChip = nullptr;
    engine::ui::Text* lives = nullptr;     ///< the life total, read by the level (hidden)
    engine::ui::Text* livesLeft = nullptr; ///< the hits the car can still take, as the player sees it
    engine::ui::Image* hitFlash = nullptr; ///< a red veil over the scene, clear until a hit
    engine::ui::Text* hits = nullptr;
    engine::ui::Text* coins = nullptr;
    engine::ui::Text* message = nullptr;
    engine::ui::Text* notice = nullptr; ///< a standing line under the chips, hidden unless needed
    engine::GameObject* timer = nullptr;
    engine::GameObject* timerClock = nullptr;
    engine::ui::Image* timerRing = nullptr;
    engine::ui::Text* timeLeft = nullptr; ///< the seconds left, in the ring
    engine::GameObject* skip = nullptr;
    engine::GameObject* randomCar = nullptr;
    engine::ui::Button* cameraAngle = nullptr;
    engine::ui::Text* angleName = nullptr;
    engine::ui::Button* pause = nullptr;
    engine::GameObject* mirrorFrame = nullptr;
    engine::ui::RectTransform* mirrorGlass = nullptr; ///< the frame's opening, where the mirror draws
    engine::GameObject* practiceButtons = nullptr;
};

Hud BuildHud(engine::GameObject& canvas);

/// The pause button, made after the driving panels so that it is drawn over them.
void BuildPauseButton(Hud& hud);

} // namespace kerbside::gameplay
