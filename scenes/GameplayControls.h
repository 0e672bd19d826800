#pragma once
// The parts of the driving screen that belong to the control schemes and the engine switch: the
// engine button of each side of drive (a START face while the engine is off, a STOP face while it
// runs), the stop-controls veil over the driving controls while the engine is off, the side panels
// the layouts slide in and out, and the random-car offer's no-video line. Also the level's
// sound controller with its three speakers, and the game controller's driving. Made after the driving
// panels and the HUD, so the veil lies over the controls and the engine buttons over the veil.
namespace engine
{
class GameObject;
namespace ui
{
class Button;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

namespace kerbside
{
class ControlsManager;
class SoundManager;
} // namespace kerbside

namespace kerbside::gameplay
{

struct Gameplay;

struct ControlsUi
{
    struct Side
    {
        engine::GameObject* root = nullptr;     ///< this side's engine button
        engine::GameObject* onImage = nullptr;  ///< START face, shown while the engine is off
        engine::GameObject* offImage = nullptr; ///< STOP face, shown while it runs
        engine::ui::Button* engineButton = nullptr;
        engine::ui::RectTransform* pedalSidePanel = nullptr; ///< the zoom slider's strip (leftpanel)
        engine::ui::RectTransform* wheelSidePanel = nullptr; ///< the speed and gear read-out (rightpanel)
    };
    Side left, right;
    engine::GameObject* stopControls = nullptr;   ///< the veil while the engine is off
    engine::ui::Text* randomCarMessage = nullptr; ///< on the random-car offer: why there is no video
};

/// Builds the engine buttons, the veil and the side panels; call after the level's pop-ups.
ControlsUi BuildControlsUi(Gameplay& g);
/// Sets the control-scheme controller's references and binds the controls' buttons to it.
void WireControlsUi(ControlsManager& controls, const Gameplay& g);
/// The level's sound controller, its three speakers and the game's clips.
SoundManager& BuildSound(Gameplay& g);
/// The game controller, driving through the same UserInput as the pedals.
void BuildGamepad(Gameplay& g);
/// Binds the gear lever to the gear sound and the screen's other buttons to the click; call once
/// every button of the scene is made.
void WireSoundButtons(SoundManager& sound, const Gameplay& g);

} // namespace kerbside::gameplay
