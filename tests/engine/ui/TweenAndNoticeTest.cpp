/*
 * Runs the tween shortcuts and the on-screen notice in a live scene and checks the values and
 * objects they leave behind. The fixture steps the engine at 60 frames a second, so frame counts
 * stand for time: 15 frames are a quarter of a second.
 */
#include "UIFixture.h"
#include "look/Notice.h"

namespace
{
using namespace uitest;

TEST(UITweenShortcuts, MoveScaleTurnFillAndFadeThenDieWithTheirObject)
{
    UIFixture f;
    GameObject& o = f.Widget("panel", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image& img = o.AddComponent<Image>();
    img.type = ImageType::Filled;
    img.SetFillAmount(0);
    CanvasGroup& group = o.AddComponent<CanvasGroup>();
    RectTransform& rt = *o.GetComponent<RectTransform>();

    TweenAnchorPos(rt, {200, -100}, 0.5f).SetEase(Ease::Linear);
    TweenScale(rt, {2, 2, 2}, 0.5f);
    TweenLocalRotation(o.transform(), {0, 0, 90}, 0.5f);
    TweenFill(img, 1.0f, 0.5f).SetEase(Ease::OutBack); // overshoots, but a fill stays within 0..1
    TweenAlpha(group, 0.0f, 0.5f);
    TweenAlpha(img, 0.25f, 0.5f);
    f.Frames(15);
    // Halfway through a linear half-second move from 0 to 200, hence 100.
    EXPECT_NEAR(rt.anchoredPosition.x, 100, 1.0f);
    EXPECT_LE(img.fillAmount(), 1.0f);
    // 35 frames in total, about 0.58 s, so every half-second tween has reached its end value.
    f.Frames(20);
    EXPECT_NEAR(rt.anchoredPosition.x, 200, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition.y, -100, 1e-3f);
    EXPECT_NEAR(o.transform().LocalScale().x, 2, 1e-4f);
    EXPECT_NEAR(o.transform().LocalEulerAngles().z, 90, 1e-2f);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FLOAT_EQ(img.color.a, 0.25f);

    TweenAnchorPos(rt, {0, 0}, 5.0f);
    // A count of one also shows that the six finished tweens were removed. This one lasts five
    // seconds, so it cannot end by itself within the two frames after the destroy.
    EXPECT_EQ(f.e.tweens.ActiveCount(), 1);
    f.scene->Destroy(o);
    f.Frames(2);
    EXPECT_EQ(f.e.tweens.ActiveCount(), 0) << "tweens are tied to the object they move";
}

TEST(Notices, ShowAtTheTopFadeAndGoEvenWhilePaused)
{
    UIFixture f;
    Button& b = f.Make<Button>("under", {960, 1000}, {1920, 200}); // a button under the notice
    int clicks = 0;
    b.onClick = [&] { ++clicks; };
    f.e.time.timeScale = 0.0f; // the game is paused
    ShowNotice(f.e, "Link copied", 1.0f);
    // Half of the notice's second. With the time scale at zero, it can only have faded in on
    // unscaled time.
    f.Frames(30);
    GameObject* notice = f.scene->Find("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_GT(notice->GetComponent<CanvasGroup>()->alpha, 0.9f);
    Text* label = notice->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Link copied");
    Rect r = label->rectTransform().ScreenRect();
    EXPECT_GT(r.min.y, 1080 * 0.8f) << "at the top of the screen";

    // It does not take touches meant for what lies under it.
    f.Down(1, r.Center());
    // The button spans y 900 to 1100 over the full width, so the tap reaches it unless the notice
    // blocks it.
    f.Up(1, r.Center());
    EXPECT_EQ(clicks, 1);

    // A second notice replaces the first.
    ShowNotice(f.e, "Saved", 1.0f);
    f.Frames(2);
    // Destroyed objects may still be listed, so they are left out of the count.
    int count = 0;
    for (const auto& o : f.scene->Objects())
        count += o->name == "Notice" && !o->IsDestroyed();
    EXPECT_EQ(count, 1);
    // Two more seconds, enough for the one-second notice and its fade to finish.
    f.Frames(120);
    EXPECT_EQ(f.scene->Find("Notice"), nullptr);
}

} // namespace
