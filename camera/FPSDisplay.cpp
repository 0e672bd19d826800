#include "camera/FPSDisplay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "look/Style.h"

#include <climits>
#include <string>

namespace kerbside
{

// A frame of zero length (the very first one, or a paused headless clock) has no rate; converting
// 1/0 to an int would be undefined, so it reads 0 and the label keeps its last value.
int FPSDisplay::FrameRate(float unscaledSeconds)
{
    if (!(unscaledSeconds > 0.0f))
        return 0;
    const float rate = 1.0f / unscaledSeconds;
    return rate >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(rate);
}

void FPSDisplay::Update()
{
    const float dt = GetTime().unscaledDeltaTime;
    if (!(dt > 0.0f))
        return;
    avgFrameRate = FrameRate(dt);
    if (display_Text)
        display_Text->text = std::to_string(avgFrameRate) + " FPS";
}

FPSDisplay& ShowFrameRateOnEveryScreen(engine::Engine& engine)
{
    using namespace engine::ui;
    // Over every scene's canvas, under the ads' (a full-screen ad covers it as it covers the game).
    constexpr int kSortOrder = 9000;
    constexpr engine::Vec2 kSize{150.0f, 44.0f};
    Canvas& canvas = CreateCanvas(*engine.scenes.ActiveScene(), "FrameRate", kSortOrder);
    engine.scenes.DontDestroyOnLoad(canvas.gameObject());
    // Tucked into the corner below the buttons, translucent, and never in the way of a touch.
    Image& chip = look::MakePanel(canvas.gameObject(), "FrameRateChip", kSize, {0.0f, 0.0f, 0.0f, 0.45f});
    chip.cornerRadius = kSize.y * 0.5f;
    chip.raycastTarget = false;
    chip.rectTransform().AnchorAt({1.0f, 0.0f}, {-8.0f, 4.0f}, kSize);
    Text& label = look::MakeLabel(chip.gameObject(), "FrameRateLabel", "", look::TextRole::Caption, kSize);
    label.rectTransform().Stretch();
    label.raycastTarget = false;
    FPSDisplay& display = canvas.gameObject().AddComponent<FPSDisplay>();
    display.display_Text = &label;
    return display;
}

} // namespace kerbside
