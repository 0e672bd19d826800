#include "UIFixture.h"

#include <cmath>

namespace
{
using namespace uitest;

TEST(CanvasScaling, MatchesHeightOnLandscapeScreens)
{
    struct Case
    {
        int width, height;
        float scale;
        Vec2 canvasSize;
    };
    for (Case c : {Case{1280, 720, 2.0f / 3.0f, {1920, 1080}}, Case{1920, 1080, 1.0f, {1920, 1080}},
                   Case{2400, 1080, 1.0f, {2400, 1080}}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UIFixture f(c.width, c.height);
        EXPECT_NEAR(f.canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(f.canvas->Size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(f.canvas->Size().y, c.canvasSize.y, 1e-2f);

        // A 200 x 100 button pinned 50 units in from the top-right corner stays in that corner at
        // the screen's scale, however wide the phone.
        GameObject& b = f.Widget("b", {1, 1}, {-50, -50}, {200, 100});
        float s = c.scale;
        ExpectRect(b.GetComponent<RectTransform>()->ScreenRect(), {c.width - 250 * s, c.height - 150 * s},
                   {200 * s, 100 * s}, 1e-2f);
    }
    // Matching width instead would shrink the 20:9 phone's layout to fit its width.
    EXPECT_NEAR(Canvas::ScaleFactorFor({2400, 1080}, {1920, 1080}, 0.0f), 1.25f, 1e-5f);
    EXPECT_NEAR(Canvas::ScaleFactorFor({2400, 1080}, {1920, 1080}, 0.5f), std::sqrt(1.25f), 1e-5f);
    EXPECT_EQ(Canvas::ScaleFactorFor({0, 0}, {1920, 1080}, 1.0f), 1.0f);
}

TEST(RectLayout, AnchorsPivotAndSizeDeltaPlaceTheRect)
{
    struct Case
    {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 expectMin, expectSize;
    };
    // Parent: a 1000 x 500 panel at (100, 200) on a 1920 x 1080 screen.
    const Case cases[] = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {550, 425}, {100, 50}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220}, {100, 50}},
        {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {990, 630}, {100, 50}},
        {"full stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {120, 210},
         {960, 480}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {100, 620}, {1000, 80}},
        {"left half, pivot off centre",
         {0, 0},
         {0.5f, 1},
         {0, 0.5f},
         {30, 0},
         {0, 0},
         {130, 200},
         {500, 500}},
    };
    UIFixture f;
    GameObject& parent = f.Widget("panel", {0, 0}, {100, 200}, {1000, 500});
    parent.GetComponent<RectTransform>()->pivot = {0, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject& child = f.Widget(c.what, {0, 0}, {0, 0}, {0, 0}, &parent);
        auto& rt = *child.GetComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.sizeDelta;
        ExpectRect(rt.ScreenRect(), c.expectMin, c.expectSize);
        EXPECT_TRUE(rt.ContainsScreenPoint(c.expectMin + c.expectSize * 0.5f));
        EXPECT_FALSE(rt.ContainsScreenPoint(c.expectMin - Vec2(1, 1)));
    }
}

TEST(RectLayout, ScaleAndTurnApplyAboutThePivotAndReachChildren)
{
    UIFixture f(1280, 720); // canvas scale 2/3
    GameObject& panel = f.Widget("panel", {0.5f, 0.5f}, {0, 0}, {300, 300});
    panel.transform().SetLocalScale({2, 2, 1});
    // 300 units at 2x at 2/3 px per unit: 400 px, centred on the screen.
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {440, 160}, {400, 400}, 1e-2f);

    GameObject& child = f.Widget("child", {1, 0.5f}, {0, 0}, {60, 20}, &panel);
    child.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 90}); // a quarter turn anticlockwise
    // The child sticks out from the panel's right edge, which now faces up.
    Rect r = child.GetComponent<RectTransform>()->ScreenRect();
    ExpectRect(r, {640 - 20.0f / 3, 360 + 100}, {40.0f / 3, 40}, 1e-2f);
    EXPECT_TRUE(child.GetComponent<RectTransform>()->ContainsScreenPoint({640, 360 + 120}));
    EXPECT_FALSE(child.GetComponent<RectTransform>()->ContainsScreenPoint({640 + 120, 360}));

    // Zero scale never divides by zero: nothing is inside it.
    panel.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(panel.GetComponent<RectTransform>()->ContainsScreenPoint({640, 360}));
}

} // namespace
