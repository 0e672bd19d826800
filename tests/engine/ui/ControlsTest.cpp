#include "UIFixture.h"
#include "look/Style.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace uitest;

TEST(Sliders, ValueIsClampedRoundedAndReported)
{
    UIFixture f;
    Slider& s = f.Make<Slider>("s", {960, 540}, {400, 40});
    std::vector<float> changes;
    s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    s.SetRange(20, 80);
    EXPECT_EQ(s.value(), 20.0f) << "the old value 0 is pulled into the new range";

    struct Case
    {
        float in, out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (Case c : {Case{50.5f, 50.5f}, Case{100, 80}, Case{-5, 20}, Case{inf, 80}, Case{-inf, 20},
                   Case{std::nanf(""), 20}})
    {
        s.SetValue(c.in);
        EXPECT_EQ(s.value(), c.out) << c.in;
    }
    s.SetWholeNumbers(true);
    s.SetValue(33.6f);
    EXPECT_EQ(s.value(), 34.0f);
    changes.clear();
    s.SetValue(34.2f); // rounds to the same value: no change reported
    EXPECT_TRUE(changes.empty());
    s.SetValueWithoutNotify(60);
    EXPECT_TRUE(changes.empty());
    EXPECT_NEAR(s.normalizedValue(), 2.0f / 3.0f, 1e-6f);
    s.SetRange(90, 10); // given backwards
    EXPECT_EQ(s.minValue(), 10.0f);
    EXPECT_EQ(s.maxValue(), 90.0f);
}

TEST(Sliders, FingerDragSetsTheValueAndMovesFillAndHandle)
{
    UIFixture f;
    StyledSlider styled = MakeSlider(f.canvas->gameObject(), "zoom", {400, 60}, 30, 70, 50);
    Slider& s = styled.slider;
    f.Frame();
    EXPECT_NEAR(styled.handle.rectTransform().ScreenRect().Center().x, 960, 0.5f);

    std::vector<float> changes;
    s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    f.Down(1, {760 + 100, 540}); // a quarter along
    EXPECT_NEAR(s.value(), 40, 1e-3f);
    f.Move(1, {2000, 700}); // far past the end, and off the slider
    EXPECT_EQ(s.value(), 70.0f);
    EXPECT_NEAR(styled.fill.rectTransform().ScreenRect().size.x, 400, 0.5f);
    f.Up(1, {2000, 700});
    EXPECT_EQ(changes, (std::vector<float>{40, 70}));

    s.direction = SliderDirection::RightToLeft;
    f.Down(2, {760 + 100, 540});
    EXPECT_NEAR(s.value(), 60, 1e-3f);
    f.Up(2, {760 + 100, 540});
}

TEST(Scrollbars, ValueAndSizeAreClampedAndDragFollowsTheHandle)
{
    UIFixture f;
    Scrollbar& bar = f.Make<Scrollbar>("bar", {960, 540}, {40, 400});
    bar.SetSize(0.25f);
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {1.6f, 1.0f}, {-2.0f, 0.0f}, {std::nanf(""), 0.0f}})
    {
        bar.SetValue(in);
        EXPECT_EQ(bar.value(), out) << in;
    }
    bar.SetSize(3);
    EXPECT_EQ(bar.size(), 1.0f);
    bar.SetSize(0.25f);

    // The track runs 340..740; the handle is 100 long and starts at the bottom. Grabbing it 10 px
    // above its centre and moving 150 px moves it by 150 of its 300 px of travel.
    bar.SetValue(0);
    f.Down(1, {960, 400});
    EXPECT_EQ(bar.value(), 0.0f) << "grabbing the handle does not jump";
    f.Move(1, {960, 550});
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
    f.Move(1, {960, 2000});
    EXPECT_EQ(bar.value(), 1.0f);
    f.Up(1, {960, 2000});
    // Tapping the track away from the handle jumps it there.
    f.Down(2, {960, 390});
    EXPECT_NEAR(bar.value(), 0.0f, 1e-3f);
    f.Up(2, {960, 390});
}

TEST(ScrollViews, ContentStaysInsideAndTheScrollbarFollows)
{
    UIFixture f;
    StyledScrollView view =
        MakeScrollView(f.canvas->gameObject(), "levels", {600, 400}, {0, 1600}, true, true);
    ASSERT_NE(view.scrollbar, nullptr);
    f.Frame();
    // Starts at the top of the list, and the bar shows a quarter of it.
    EXPECT_NEAR(view.scroll.normalizedPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(view.scrollbar->value(), 1.0f, 1e-4f);
    EXPECT_NEAR(view.scrollbar->size(), 400.0f / 1600.0f, 1e-3f);

    view.scroll.inertia = false;
    Vec2 centre = view.viewport.ScreenRect().Center();
    f.Down(1, centre);
    f.Move(1, centre - Vec2(0, 300)); // pulling the top of the list down: not allowed
    EXPECT_NEAR(view.scroll.normalizedPosition().y, 1.0f, 1e-4f);
    // The list follows the finger's motion from the edge at once, with no slack to take up first.
    f.Move(1, centre);
    EXPECT_NEAR(view.scroll.normalizedPosition().y, 1.0f - 300.0f / 1200.0f, 1e-3f);
    EXPECT_NEAR(view.scrollbar->value(), 0.75f, 1e-3f);
    f.Move(1, centre + Vec2(0, 5000));
    f.Up(1, centre + Vec2(0, 5000));
    EXPECT_NEAR(view.scroll.normalizedPosition().y, 0.0f, 1e-4f);
    Rect content = view.content.ScreenRect(), port = view.viewport.ScreenRect();
    EXPECT_NEAR(content.min.y, port.min.y, 1e-2f) << "the list's bottom rests on the view's bottom";

    // Setting the bar scrolls the list; a value past the end is clamped.
    view.scrollbar->SetValue(0.5f);
    EXPECT_NEAR(view.scroll.normalizedPosition().y, 0.5f, 1e-3f);
    view.scrollbar->SetValue(4.0f);
    EXPECT_NEAR(view.scroll.normalizedPosition().y, 1.0f, 1e-3f);

    // A fling glides on after the finger lifts, slows, and stops at the end.
    view.scroll.inertia = true;
    f.Down(2, centre);
    f.Move(2, centre + Vec2(0, 40));
    f.Up(2, centre + Vec2(0, 40));
    float afterLift = view.scroll.normalizedPosition().y;
    f.Frames(5);
    EXPECT_LT(view.scroll.normalizedPosition().y, afterLift);
    f.Frames(300);
    float rest = view.scroll.normalizedPosition().y;
    f.Frames(10);
    EXPECT_EQ(view.scroll.normalizedPosition().y, rest);
    EXPECT_GE(rest, 0.0f);
}

TEST(ScrollViews, ABarSetBeforeTheViewStartsDecidesWhereItOpens)
{
    UIFixture f;
    StyledScrollView view =
        MakeScrollView(f.canvas->gameObject(), "levels", {600, 400}, {0, 1600}, true, true);
    view.scrollbar->SetValue(0.24f); // a menu scrolling to the player's level in its own start
    f.Frame();
    EXPECT_NEAR(view.scroll.normalizedPosition().y, 0.24f, 1e-3f);
}

TEST(Toggles, TapFlipsGraphicFollowsAndGroupsStayExclusive)
{
    UIFixture f;
    StyledToggle left = MakeToggle(f.canvas->gameObject(), "left", "Left", true);
    StyledToggle right = MakeToggle(f.canvas->gameObject(), "right", "Right", false);
    left.toggle.rectTransform().anchoredPosition = {0, 200};
    ToggleGroup& group = f.canvas->gameObject().AddComponent<ToggleGroup>();
    left.toggle.SetGroup(&group);
    right.toggle.SetGroup(&group);
    std::vector<bool> leftChanges;
    left.toggle.onValueChanged.AddListener([&](bool on) { leftChanges.push_back(on); });
    f.Frame();
    EXPECT_TRUE(left.check.gameObject().activeSelf());
    EXPECT_FALSE(right.check.gameObject().activeSelf());

    Vec2 rightAt = right.toggle.rectTransform().ScreenRect().Center();
    f.Down(1, rightAt);
    f.Up(1, rightAt);
    EXPECT_TRUE(right.toggle.isOn());
    EXPECT_FALSE(left.toggle.isOn());
    EXPECT_EQ(leftChanges, std::vector<bool>{false});
    EXPECT_FALSE(left.check.gameObject().activeSelf());
    // Tapping the one that is on leaves it on: one side is always chosen.
    f.Down(2, rightAt);
    f.Up(2, rightAt);
    EXPECT_TRUE(right.toggle.isOn());

    // Without a group a tap flips it both ways.
    right.toggle.SetGroup(nullptr);
    f.Down(3, rightAt);
    f.Up(3, rightAt);
    EXPECT_FALSE(right.toggle.isOn());
}

TEST(SteeringWheelControl, DragsTurnItClampedAndItSpringsBack)
{
    UIFixture f;
    SteeringWheel& wheel = f.Make<SteeringWheel>("wheel", {400, 400}, {300, 300});
    wheel.maxAngle = 450;
    wheel.returnSpeed = 900;
    const Vec2 c(400, 400);
    auto At = [&](float degreesAnticlockwise)
    {
        float a = degreesAnticlockwise * math::kDegToRad;
        return c + 120.0f * Vec2(std::cos(a), std::sin(a));
    };

    struct Case
    {
        const char* what;
        std::vector<float> path; ///< finger angles, anticlockwise from +x
        float expectAngle;
    };
    const Case cases[] = {
        {"quarter turn right", {90, 60, 30, 0}, 90},
        {"quarter turn left", {0, 45, 90}, -90},
        {"past half a turn, through the wrap", {90, 0, -90, -180, -200}, 290},
        {"two full turns clamp at lock", {0, -90, -180, -270, -360, -450, -540, -630, -720}, 450},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        f.Down(1, At(k.path.front()));
        for (size_t i = 1; i < k.path.size(); ++i)
            f.Move(1, At(k.path[i]));
        EXPECT_NEAR(wheel.Angle(), k.expectAngle, 0.5f);
        EXPECT_NEAR(f.e.input.GetAxis("Horizontal"), k.expectAngle / 450.0f, 2e-3f);
        f.Up(1, At(k.path.back()));
        f.Frames(60); // a second at 900 degrees a second brings any turn back
        EXPECT_EQ(wheel.Angle(), 0.0f);
    }

    // At lock, turning back turns back at once (no wind-up past the stop).
    f.Down(1, At(0));
    for (float a = 0; a >= -720; a -= 45)
        f.Move(1, At(a));
    f.Move(1, At(-675));
    EXPECT_NEAR(wheel.Angle(), 405, 0.5f);

    // Let go, it returns at returnSpeed: 405 degrees take 0.45 s.
    f.Up(1, At(-675));
    f.Frames(12);
    EXPECT_NEAR(wheel.Angle(), 405 - 900 * 13 / 60.0f, 1.0f);
    EXPECT_GT(f.e.input.GetAxis("Horizontal"), 0.0f);
    f.Frames(30);
    EXPECT_EQ(wheel.Angle(), 0.0f);

    // At rest it lets go of the axis, so the keyboard steers.
    f.e.input.KeyDown(Key::A);
    f.Frames(30);
    EXPECT_NEAR(f.e.input.GetAxis("Horizontal"), -1.0f, 1e-4f);
    f.e.input.KeyUp(Key::A);

    // A finger through the centre does not spin the wheel.
    f.Down(2, At(0));
    f.Move(2, c + Vec2(2, 1));
    f.Move(2, At(180));
    EXPECT_NEAR(wheel.Angle(), 0.0f, 0.5f);
    f.Up(2, At(180));
}

TEST(SteeringWheelControl, SteerButtonsReportDirectionWhileHeld)
{
    UIFixture f;
    SteerButton& left = f.Make<SteerButton>("left", {200, 200}, {150, 150});
    SteerButton& right = f.Make<SteerButton>("right", {400, 200}, {150, 150});
    left.direction = -1;
    right.feedAxis = true;
    std::vector<float> steer;
    left.onSteer.AddListener([&](float v) { steer.push_back(v); });
    f.Down(1, {200, 200});
    f.Up(1, {200, 200});
    EXPECT_EQ(steer, (std::vector<float>{-1, 0}));
    f.Down(2, {400, 200});
    EXPECT_EQ(f.e.input.GetAxis("Horizontal"), 1.0f);
    f.Up(2, {400, 200});
    EXPECT_EQ(f.e.input.GetAxis("Horizontal"), 0.0f);
}

} // namespace
