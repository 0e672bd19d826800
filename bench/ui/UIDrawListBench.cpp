// Building the draw list of a full menu screen: a backdrop, a top bar with balances, a level grid of
// 20 buttons with stars, a settings card with sliders and toggles and a scroll list of 12 rows:
// about 40 widgets and 120 objects with text. Target: under 1 ms of CPU a frame.
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIPainter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using namespace engine;
using namespace engine::ui;

// Two benchmarks work on one static menu screen: one builds its draw list, the other asks whether
// a point lies over the UI. BuildMenu is the scene's build function, registered in the build list
// and run when the scene is loaded. It makes a canvas and hangs the backdrop, top bar, level grid
// and settings card under it, with the scroll list inside the card. Both benchmarks set the screen
// size before loading, then run two frames ahead of any timing. No frames run inside the timed
// loops, so every iteration sees the same unchanged screen.
void BuildMenu(Scene& s)
{
    s.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& root = CreateCanvas(s, "Canvas").gameObject();
    Image& backdrop = MakeDim(root, "Backdrop");
    backdrop.color = style::kBackdrop;

    Image& bar = MakePanel(root, "TopBar", {0, 120}, style::kPanel);
    // The anchors span the whole top edge of the canvas and the pivot sits on the bar's own top
    // edge, so the bar hangs down from there at any screen width.
    bar.rectTransform().anchorMin = {0, 1};
    bar.rectTransform().anchorMax = {1, 1};
    bar.rectTransform().pivot = {0.5f, 1};
    MakeIcon(bar.gameObject(), "Coin", Sprite::Coin, {80, 80}).rectTransform().anchoredPosition = {-700, 0};
    MakeLabel(bar.gameObject(), "Coins", "12,450", TextRole::Heading, {300, 80}).rectTransform().anchoredPosition = {-500, 0};
    MakeIcon(bar.gameObject(), "Gem", Sprite::Gem, {80, 80}).rectTransform().anchoredPosition = {-200, 0};
    MakeLabel(bar.gameObject(), "Gems", "320", TextRole::Heading, {200, 80});
    MakeButton(bar.gameObject(), "Settings", "", ButtonKind::Icon, {100, 100}, Sprite::Settings)
        .button.rectTransform().anchoredPosition = {800, 0};

    Image& grid = MakePanel(root, "Levels", {1100, 760});
    grid.rectTransform().anchoredPosition = {-350, -60};
    MakeLabel(grid.gameObject(), "Title", "Day Mode", TextRole::Title, {800, 110}).rectTransform().anchoredPosition = {0, 310};
    for (int i = 0; i < 20; ++i)
    {
        StyledButton b = MakeButton(grid.gameObject(), "Level" + std::to_string(i + 1), std::to_string(i + 1),
                                    i < 12 ? ButtonKind::Primary : ButtonKind::Secondary, {180, 120});
        // Five columns and four rows, with 20 left between buttons of 180 x 120. For example, i =
        // 7 is column 2, row 1: x = -400 + 400 = 0 and y = 170 - 140 = 30.
        b.button.rectTransform().anchoredPosition = {-400.0f + 200.0f * (i % 5), 170.0f - 140.0f * (i / 5)};
        // This limit differs from the 12 used for style and icon, so the grid mixes three states:
        // starred, locked but interactable (i = 12 and 13), and locked and not interactable.
        b.button.interactable = i < 14;
        if (i < 12)
            MakeIcon(b.button.gameObject(), "Star", Sprite::Star, {40, 40}).rectTransform().anchoredPosition = {60, -40};
        else
            MakeIcon(b.button.gameObject(), "Lock", Sprite::Lock, {40, 40}).rectTransform().anchoredPosition = {60, -40};
    }

    Image& card = MakePanel(root, "Settings", {640, 760});
    card.rectTransform().anchoredPosition = {560, -60};
    MakeLabel(card.gameObject(), "Title", "Settings", TextRole::Heading, {500, 80}).rectTransform().anchoredPosition = {0, 320};
    const char* names[] = {"Steering size", "Camera speed", "Turning angle"};
    for (int i = 0; i < 3; ++i)
    {
        // Each slider sits 45 below its label and each pair 90 below the last: for i = 1 the label
        // is at 160 and the slider at 115. The slider values come out as 0.3, 0.6 and 0.9.
        MakeLabel(card.gameObject(), "Label", names[i], TextRole::Caption, {500, 40}).rectTransform().anchoredPosition = {0, 250.0f - 90 * i};
        MakeSlider(card.gameObject(), names[i], {500, 50}, 0, 1, 0.3f * (i + 1)).slider.rectTransform().anchoredPosition = {0, 205.0f - 90 * i};
    }
    MakeToggle(card.gameObject(), "Left", "Drive on the left", true).toggle.rectTransform().anchoredPosition = {0, -60};
    MakeToggle(card.gameObject(), "Right", "Drive on the right", false).toggle.rectTransform().anchoredPosition = {0, -150};
    MakeProgressBar(card.gameObject(), "Rank", {500, 36}).fill.SetFillAmount(0.62f);

    // The content is 12 x 70 = 840 high in a view of 200, so fewer than three full rows fit at
    // once and the rest lie outside the view.
    StyledScrollView list = MakeScrollView(card.gameObject(), "Cars", {560, 200}, {0, 12 * 70}, true, true);
    list.scroll.rectTransform().anchoredPosition = {0, -270};
    for (int i = 0; i < 12; ++i)
    {
        Text& row = MakeLabel(list.content.gameObject(), "Row", "Car " + std::to_string(i + 1) + " - 2,500 coins",
                              TextRole::Caption, {500, 60});
        // Measured from the top of the content down to the row's centre: row 0 is at -35 and row
        // 11 at -805. With a height of 60, the last row ends at -835, inside the 840.
        row.rectTransform().AnchorAt({0.5f, 1}, {0, -35.0f - 70.0f * i}, {500, 60});
    }
}

void DrawMenuScreen(benchmark::State& state)
{
    Engine e;
    e.screen = {2400, 1080};
    e.scenes.SetBuildList({{"Menu", BuildMenu}});
    e.scenes.LoadSceneNow(0);
    e.RunFrames(2);
    UIPainter painter;
    UIDrawList list;
    // An untimed first build takes the one-off costs, such as growing the list's storage, out of
    // the measurement. The same painter and list are then reused.
    painter.Build(e, list);
    for (auto _ : state)
    {
        painter.Build(e, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Sizes beside the time, so a change in cost can be told apart from a change in how much is
    // drawn.
    state.counters["objects"] = static_cast<double>(e.scenes.ActiveScene()->Objects().size());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
// In this unit the 1 ms target reads as 1000.
BENCHMARK(DrawMenuScreen)->Unit(benchmark::kMicrosecond);

// The same screen's ray cast, as the follow camera asks every frame whether a finger is on the UI.
void RaycastMenuScreen(benchmark::State& state)
{
    Engine e;
    e.screen = {2400, 1080};
    e.scenes.SetBuildList({{"Menu", BuildMenu}});
    e.scenes.LoadSceneNow(0);
    e.RunFrames(2);
    // The point is fixed, so each iteration repeats the same query, and DoNotOptimize keeps the
    // unused answer from being optimised away.
    for (auto _ : state)
        benchmark::DoNotOptimize(IsPointerOverUI(e, {1200, 300}));
}
BENCHMARK(RaycastMenuScreen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
