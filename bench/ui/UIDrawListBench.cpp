// Building the draw list of a full menu screen: a backdrop, a top bar with balances, a level grid of
// 20 buttons with stars, a settings card with sliders and toggles and a scroll list of 12 rows:
// about 40 widgets and 120 objects with text. Target: under 1 ms of CPU a frame.
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIPainter.h"
#include "menu/AnimationManager.h"

#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "look/Icons.h"
#include "look/Style.h"

#include <algorithm>
#include <string>

namespace
{
using namespace engine;
using namespace engine::ui;
// The game's styled widgets, as its screens build them.
using kerbside::look::ButtonKind;
using kerbside::look::MakeButton;
using kerbside::look::MakeDim;
using kerbside::look::MakeIcon;
using kerbside::look::MakeLabel;
using kerbside::look::MakePanel;
using kerbside::look::MakeProgressBar;
using kerbside::look::MakeScrollView;
using kerbside::look::MakeSlider;
using kerbside::look::MakeToggle;
using kerbside::look::Sprite;
using kerbside::look::StyledButton;
using kerbside::look::StyledProgressBar;
using kerbside::look::StyledScrollView;
using kerbside::look::StyledSlider;
using kerbside::look::StyledToggle;
using kerbside::look::TextRole;
namespace style = kerbside::look::style;

// Scene builder shared by the menu's draw and ray-cast benchmarks: each lists it as scene 0 and
// LoadSceneNow(0) runs it. A widget added or removed here therefore shifts the timings of both,
// and the objects, vertices and commands counters with them.
void BuildMenu(Scene& s)
{
    s.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& root = CreateCanvas(s, "Canvas").gameObject();
    Image& backdrop = MakeDim(root, "Backdrop");
    backdrop.color = style::kBackdrop;

    // The width of 0 is relative to the anchors set below: they run from 0 to 1 across the parent,
    // so the bar spans its full width and is 120 high. Both anchors and the pivot sit at y = 1,
    // which hangs the bar from the top edge.
    Image& bar = MakePanel(root, "TopBar", {0, 120}, style::kPanel);
    bar.rectTransform().anchorMin = {0, 1};
    bar.rectTransform().anchorMax = {1, 1};
    bar.rectTransform().pivot = {0.5f, 1};
    MakeIcon(bar.gameObject(), "Coin", Sprite::Coin, {80, 80}).rectTransform().anchoredPosition = {-700, 0};
    MakeLabel(bar.gameObject(), "Coins", "12,450", TextRole::Heading, {300, 80})
        .rectTransform()
        .anchoredPosition = {-500, 0};
    MakeIcon(bar.gameObject(), "Gem", Sprite::Gem, {80, 80}).rectTransform().anchoredPosition = {-200, 0};
    MakeLabel(bar.gameObject(), "Gems", "320", TextRole::Heading, {200, 80});
    MakeButton(bar.gameObject(), "Settings", "", ButtonKind::Icon, {100, 100}, Sprite::Settings)
        .button.rectTransform()
        .anchoredPosition = {800, 0};

    Image& grid = MakePanel(root, "Levels", {1100, 760});
    grid.rectTransform().anchoredPosition = {-350, -60};
    MakeLabel(grid.gameObject(), "Title", "Day Mode", TextRole::Title, {800, 110})
        .rectTransform()
        .anchoredPosition = {0, 310};
    // Five columns 200 apart and four rows 140 apart, the row coming from integer division. Button
    // i = 7 is in column 2, row 1, so it sits at (0, 30); the last one, i = 19, sits at (400,
    // -250).
    for (int i = 0; i < 20; ++i)
    {
        StyledButton b = MakeButton(grid.gameObject(), "Level" + std::to_string(i + 1), std::to_string(i + 1),
                                    i < 12 ? ButtonKind::Primary : ButtonKind::Secondary, {180, 120});
        b.button.rectTransform().anchoredPosition = {-400.0f + 200.0f * (i % 5), 170.0f - 140.0f * (i / 5)};
        // This limit differs from the 12 that picks the style and icon, which gives three kinds of
        // button: 0 to 11 are primary with a star, 12 and 13 are secondary with a lock but still
        // interactable, and 14 to 19 are locked and not interactable.
        b.button.interactable = i < 14;
        if (i < 12)
            MakeIcon(b.button.gameObject(), "Star", Sprite::Star, {40, 40}).rectTransform().anchoredPosition =
                {60, -40};
        else
            MakeIcon(b.button.gameObject(), "Lock", Sprite::Lock, {40, 40}).rectTransform().anchoredPosition =
                {60, -40};
    }

    Image& card = MakePanel(root, "Settings", {640, 760});
    card.rectTransform().anchoredPosition = {560, -60};
    MakeLabel(card.gameObject(), "Title", "Settings", TextRole::Heading, {500, 80})
        .rectTransform()
        .anchoredPosition = {0, 320};
    const char* names[] = {"Steering size", "Camera speed", "Turning angle"};
    for (int i = 0; i < 3; ++i)
    {
        MakeLabel(card.gameObject(), "Label", names[i], TextRole::Caption, {500, 40})
            .rectTransform()
            .anchoredPosition = {0, 250.0f - 90 * i};
        // Each slider sits 45 below its label, both stepping down by 90: for i = 1 the label is at
        // 160 and the slider at 115. The values 0.3, 0.6 and 0.9 stay inside the 0 to 1 range.
        MakeSlider(card.gameObject(), names[i], {500, 50}, 0, 1, 0.3f * (i + 1))
            .slider.rectTransform()
            .anchoredPosition = {0, 205.0f - 90 * i};
    }
    MakeToggle(card.gameObject(), "Left", "Drive on the left", true).toggle.rectTransform().anchoredPosition =
        {0, -60};
    MakeToggle(card.gameObject(), "Right", "Drive on the right", false)
        .toggle.rectTransform()
        .anchoredPosition = {0, -150};
    MakeProgressBar(card.gameObject(), "Rank", {500, 36}).fill.SetFillAmount(0.62f);

    // The content is 12 * 70 = 840 high behind a 200-high view, so most rows lie outside it. The
    // 12 here and the loop's bound must change together, or the rows no longer match the content's
    // height.
    StyledScrollView list = MakeScrollView(card.gameObject(), "Cars", {560, 200}, {0, 12 * 70}, true, true);
    list.scroll.rectTransform().anchoredPosition = {0, -270};
    for (int i = 0; i < 12; ++i)
    {
        Text& row =
            MakeLabel(list.content.gameObject(), "Row", "Car " + std::to_string(i + 1) + " - 2,500 coins",
                      TextRole::Caption, {500, 60});
        // Rows are placed from the content's top centre: half a pitch down for the first (-35),
        // then 70 apart, to -805 for the last. At 60 high they leave a gap of 10.
        row.rectTransform().AnchorAt({0.5f, 1}, {0, -35.0f - 70.0f * i}, {500, 60});
    }
}

// Times UIPainter::Build alone. No frame runs inside the loop, so every iteration rebuilds the
// list of the same unchanged screen; loading, the first two frames and one warm-up build stay
// outside the timing.
void DrawMenuScreen(benchmark::State& state)
{
    Engine e;
    e.screen = {2400, 1080};
    e.scenes.SetBuildList({{"Menu", BuildMenu}});
    e.scenes.LoadSceneNow(0);
    e.RunFrames(2);
    UIPainter painter{kerbside::IconRecipes()};
    UIDrawList list;
    painter.Build(e, list);
    for (auto _ : state)
    {
        painter.Build(e, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Read once after the loop, so these describe the scene and the list as the last build left
    // it, not sums over the iterations.
    state.counters["objects"] = static_cast<double>(e.scenes.ActiveScene()->Objects().size());
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(DrawMenuScreen)->Unit(benchmark::kMicrosecond);

// The same screen's ray cast, as the follow camera asks every frame whether a finger is on the UI.
void RaycastMenuScreen(benchmark::State& state)
{
    Engine e;
    e.screen = {2400, 1080};
    e.scenes.SetBuildList({{"Menu", BuildMenu}});
    e.scenes.LoadSceneNow(0);
    e.RunFrames(2);
    // The point is fixed and no frame runs between iterations, so each one repeats the same query
    // on an unchanged scene. Nothing is drawn, hence no painter here.
    for (auto _ : state)
        benchmark::DoNotOptimize(IsPointerOverUI(e, {1200, 300}));
}
BENCHMARK(RaycastMenuScreen)->Unit(benchmark::kMicrosecond);

// The level-passed panel while it animates (stars, greys and buttons of a 3.25-second sequence, the
// panel's pop and the backdrop's fade) over a message pop-up dropping in: each measured frame
// advances every tween and builds the draw list. Starting an animation allocates its tweens; the
// frames in between must allocate nothing, and the run reports an error if one does.
struct AnimatedPanels
{
    // Plain pointers into the loaded scene, which this struct does not own. They are null until
    // BuildAnimatedPanels has run.
    kerbside::AnimationManager* am = nullptr;
    GameObject* passed = nullptr;
    GameObject* popUp = nullptr;
};

// Builds the two panels and hands their parts to the AnimationManager's fields, since its
// animations work on whatever those point to. The caller gets the manager and both panel objects
// through out, to start the animations and to ask whether they still run.
void BuildAnimatedPanels(Scene& s, AnimatedPanels& out)
{
    s.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& root = CreateCanvas(s, "Canvas").gameObject();
    auto& am = s.CreateObject("AnimationManager").AddComponent<kerbside::AnimationManager>();
    out.am = &am;
    Image& dim = MakeDim(root, "LevelPassed");
    out.passed = &dim.gameObject();
    am.LevelPassedBG = &dim;
    Image& card = MakePanel(dim.gameObject(), "Card", {1100, 760});
    am.LevelPassedPanel = &card.rectTransform();
    MakeLabel(card.gameObject(), "Title", "LEVEL COMPLETE", TextRole::Title, {900, 120})
        .rectTransform()
        .anchoredPosition = {0, 280};
    // Addresses of the manager's numbered fields, so that the loop can fill the matching star and
    // grey by index.
    RectTransform** stars[] = {&am.starsLevelClear1, &am.starsLevelClear2, &am.starsLevelClear3};
    RectTransform** greys[] = {&am.Grey1, &am.Grey2, &am.Grey3};
    for (int i = 0; i < 3; ++i)
    {
        Image& grey = MakeIcon(card.gameObject(), "Grey", Sprite::Star, {150, 150}, style::kPanelLight);
        // The same off-to-the-side start that restart() gives the greys again before every run.
        grey.rectTransform().anchoredPosition = {-2000, 0};
        *greys[i] = &grey.rectTransform();
        Image& star = MakeIcon(card.gameObject(), "Star", Sprite::Star, {150, 150}, style::kCoin);
        star.rectTransform().anchoredPosition = {-200.0f + 200.0f * i, 100};
        *stars[i] = &star.rectTransform();
    }
    MakeLabel(card.gameObject(), "Reward", "+500", TextRole::Heading, {400, 80})
        .rectTransform()
        .anchoredPosition = {0, -60};
    StyledButton next = MakeButton(card.gameObject(), "Next", "NEXT", ButtonKind::Primary);
    next.button.rectTransform().anchoredPosition = {200, -260};
    am.NextButtonlevelclear = &next.button.rectTransform();
    StyledButton car = MakeButton(card.gameObject(), "RandomCar", "RANDOM CAR", ButtonKind::Secondary);
    car.button.rectTransform().anchoredPosition = {-250, -260};
    am.getrandomcarbutton = &car.button.rectTransform();

    // A child of the canvas root rather than of the level-passed backdrop, so it is a separate
    // panel with its own animation.
    Image& popUp = MakePanel(root, "PopUp", {900, 400});
    out.popUp = &popUp.gameObject();
    am.PopUpPanel = &popUp.rectTransform();
    MakeLabel(popUp.gameObject(), "Text", "You Need to Start The Engine First", TextRole::Body, {800, 80});
}

void DrawPanelsWhileTheyAnimate(benchmark::State& state)
{
    Engine e;
    e.screen = {2400, 1080};
    AnimatedPanels panels;
    // The builder only receives the scene, so panels is captured by reference and filled while
    // LoadSceneNow runs. restart() dereferences those pointers and must come after the load.
    e.scenes.SetBuildList({{"Panels", [&panels](Scene& s) { BuildAnimatedPanels(s, panels); }}});
    e.scenes.LoadSceneNow(0);
    e.RunFrames(2);
    UIPainter painter{kerbside::IconRecipes()};
    UIDrawList list;
    // Puts the animated parts back to their starting pose, then starts both animations. Without
    // the reset, a repeated run would begin from wherever the previous one left the stars,
    // buttons, greys and pop-up.
    auto restart = [&]
    {
        for (RectTransform* r :
             {panels.am->starsLevelClear1, panels.am->starsLevelClear2, panels.am->starsLevelClear3,
              panels.am->NextButtonlevelclear, panels.am->getrandomcarbutton})
            r->transform().SetLocalScale(Vec3(0.0f));
        for (RectTransform* r : {panels.am->Grey1, panels.am->Grey2, panels.am->Grey3})
            r->anchoredPosition = {-2000, 0};
        panels.am->PopUpPanel->anchoredPosition = {0, 2000};
        panels.am->FinishlevelAnimation(true, panels.passed);
        panels.am->PopUpPanelAnimation(true, panels.popUp);
    };
    restart();
    // One whole run first, so the painter's buffers and the text caches have their size.
    for (int i = 0; i < 200; ++i)
    {
        // 200 frames of 1/60 s make about 3.33 s, just past the 3.25-second sequence. If the
        // sequence grows, this count must grow too, or a buffer may first expand inside the
        // measured loop and fail the allocation check.
        e.Frame(1.0f / 60.0f);
        painter.Build(e, list);
    }
    restart();
    long long allocations = 0;
    long long frames = 0;
    int tweens = 0;
    for (auto _ : state)
    {
        // Only the level-passed panel decides when a run is over; the pop-up is restarted along
        // with it. The restart happens with the timer paused and before the allocation count is
        // sampled, so neither its time nor its new tweens count against a frame.
        if (!panels.am->IsAnimating(panels.passed))
        {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        // Keeps the peak, sampled before the frame advances the tweens, so a fresh restart is seen
        // with all it has just started.
        tweens = std::max(tweens, e.tweens.ActiveCount());
        // The count is a running total, so the difference around Frame and Build gives just this
        // frame's allocations.
        const long long before = kerbside::testing::AllocationCount();
        e.Frame(1.0f / 60.0f);
        painter.Build(e, list);
        allocations += kerbside::testing::AllocationCount() - before;
        ++frames;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = tweens;
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    // Tests the total, not the average: 3 allocations in 600 frames would show as only 0.005 per
    // frame, yet still fail the run.
    if (allocations > 0)
        state.SkipWithError("a frame of running panel animations allocated");
}
BENCHMARK(DrawPanelsWhileTheyAnimate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
