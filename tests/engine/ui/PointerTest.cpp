#include "UIFixture.h"

#include "engine/base/Log.h"
#include "look/Style.h"

#include <vector>

namespace
{
using namespace uitest;

TEST(UIRaycast, TopmostWinsAcrossSiblingsChildrenAndCanvases)
{
    UIFixture f;
    Button& back = f.Make<Button>("back", {500, 500}, {400, 400});
    Button& front = f.Make<Button>("front", {650, 500}, {200, 200}); // later sibling: drawn on top
    Image& badge =
        f.Widget("badge", {0.5f, 0.5f}, {0, 0}, {50, 50}, &back.gameObject()).AddComponent<Image>();

    EXPECT_EQ(RaycastUI(f.e, {650, 500}).control, &front);
    EXPECT_EQ(RaycastUI(f.e, {400, 500}).control, &back);
    // A child image on a button is hit first and hands the finger to the button above it.
    RaycastHit onBadge = RaycastUI(f.e, {500, 500});
    EXPECT_EQ(onBadge.graphic, &badge);
    EXPECT_EQ(onBadge.control, &back);
    EXPECT_FALSE(RaycastUI(f.e, {1500, 500}));

    // A canvas with a higher sort order covers the first one; a lower one lies under it.
    Canvas& top = CreateCanvas(*f.scene, "Top", 5);
    GameObject& cover = CreateUIObject(*f.scene, "cover", top.gameObject());
    cover.GetComponent<RectTransform>()->AnchorAt({0, 0}, {300, 300}, {1000, 1000});
    Image& coverImage = cover.AddComponent<Image>();
    EXPECT_EQ(RaycastUI(f.e, {650, 500}).graphic, &coverImage);
    top.sortOrder = -1;
    EXPECT_EQ(RaycastUI(f.e, {650, 500}).control, &front);
}

TEST(UIRaycast, GroupsMasksInactiveObjectsAndNonTargets)
{
    UIFixture f;
    Button& button = f.Make<Button>("button", {500, 500}, {200, 200});
    GameObject& overlay = f.Widget("overlay", {0, 0}, {0, 0}, {1920, 1080});
    overlay.GetComponent<RectTransform>()->pivot = {0, 0};
    Image& shade = overlay.AddComponent<Image>();
    ASSERT_EQ(RaycastUI(f.e, {500, 500}).graphic, &shade);

    struct Case
    {
        const char* what;
        std::function<void()> set, reset;
        bool reachesButton;
    };
    CanvasGroup& group = overlay.AddComponent<CanvasGroup>();
    Case cases[] = {
        {"group lets touches through", [&] { group.blocksRaycasts = false; },
         [&] { group.blocksRaycasts = true; }, true},
        {"faded group still blocks", [&] { group.alpha = 0; }, [&] { group.alpha = 1; }, false},
        {"not a raycast target", [&] { shade.raycastTarget = false; }, [&] { shade.raycastTarget = true; },
         true},
        {"inactive overlay", [&] { overlay.SetActive(false); }, [&] { overlay.SetActive(true); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(RaycastUI(f.e, {500, 500}).control == &button, c.reachesButton);
        EXPECT_TRUE(IsPointerOverUI(f.e, {500, 500}));
        c.reset();
    }

    // A group that does not block hides every control below it from touches.
    GameObject& panel = f.Widget("panel", {0, 0}, {0, 0}, {800, 800});
    panel.GetComponent<RectTransform>()->pivot = {0, 0};
    panel.AddComponent<CanvasGroup>().blocksRaycasts = false;
    f.Make<Button>("inside", {1000, 100}, {100, 100}, &overlay);
    overlay.SetActive(false);
    Button& hidden = f.Make<Button>("hidden", {100, 100}, {100, 100}, &panel);
    EXPECT_FALSE(IsPointerOverUI(f.e, {100, 100}));
    (void)hidden;

    // A mask clips what lies outside it, for drawing and for touches alike.
    GameObject& view = f.Widget("view", {0, 0}, {1200, 100}, {300, 300});
    view.GetComponent<RectTransform>()->pivot = {0, 0};
    view.AddComponent<RectMask>();
    Button& row = f.Make<Button>("row", {150, 350}, {300, 300}, &view); // its top half sticks out
    EXPECT_EQ(RaycastUI(f.e, {1350, 350}).control, &row);
    EXPECT_FALSE(RaycastUI(f.e, {1350, 450}));
}

struct Counter
{
    int press = 0, release = 0, click = 0;
    void Bind(Button& b)
    {
        b.onPress.AddListener([this] { ++press; });
        b.onRelease.AddListener([this] { ++release; });
        b.onClick = [this] { ++click; };
    }
};

TEST(Buttons, PressReleaseAndClickFollowTheFinger)
{
    UIFixture f;
    Button& b = f.Make<Button>("b", {500, 500}, {200, 100});
    Counter n;
    n.Bind(b);

    f.Down(1, {500, 500});
    EXPECT_EQ(n.press, 1);
    EXPECT_TRUE(b.IsPressed());
    f.Move(1, {520, 510});
    f.Up(1, {520, 510});
    EXPECT_EQ(n.release, 1);
    EXPECT_EQ(n.click, 1);
    EXPECT_FALSE(b.IsPressed());

    // Dragged off before lifting: released, not clicked.
    f.Down(2, {500, 500});
    f.Move(2, {900, 900});
    f.Up(2, {900, 900});
    EXPECT_EQ(n.press, 2);
    EXPECT_EQ(n.release, 2);
    EXPECT_EQ(n.click, 1);

    // A finger that went down elsewhere and slides over the button is not the button's.
    f.Down(3, {900, 900});
    f.Move(3, {500, 500});
    f.Up(3, {500, 500});
    EXPECT_EQ(n.press, 2);
    EXPECT_EQ(n.click, 1);

    // A tap inside one frame (down and up queued together) still clicks.
    f.e.input.TouchDown(4, {500, 500});
    f.e.input.TouchUp(4, {500, 500});
    f.Frames(2);
    EXPECT_EQ(n.click, 2);
}

TEST(Buttons, ASecondEventSystemDoesNotHandleTouchesTwice)
{
    UIFixture f;
    LogCapture log;
    Button& b = f.Make<Button>("b", {500, 500}, {200, 100});
    GameObject& keeper = f.e.scenes.SurvivingScene().CreateObject("Overlay EventSystem");
    keeper.AddComponent<EventSystem>();
    Counter n;
    n.Bind(b);
    f.Down(1, {500, 500});
    f.Up(1, {500, 500});
    EXPECT_EQ(n.press, 1);
    EXPECT_EQ(n.click, 1);
    EXPECT_TRUE(log.Contains("A second EventSystem is idle"));
}

TEST(Buttons, AFingerAlreadyDownPressesNothingAndStoppingInputLetsGo)
{
    UIFixture f;
    Button& b = f.Make<Button>("b", {500, 500}, {200, 100});
    Counter n;
    n.Bind(b);
    // The finger that tapped "Play" in the last scene is still down when this one's system starts.
    f.events->SetEnabled(false);
    f.Down(1, {500, 500});
    f.events->SetEnabled(true);
    f.Move(1, {505, 500});
    EXPECT_TRUE(f.events->IsAnyPointerOverUI());
    f.Up(1, {505, 500});
    EXPECT_EQ(n.press + n.click, 0);

    // Switching the system off while a pedal is held releases the pedal.
    f.Down(2, {500, 500});
    ASSERT_EQ(n.press, 1);
    f.events->SetEnabled(false);
    EXPECT_EQ(n.release, 1);
    EXPECT_FALSE(b.IsPressed());
    f.Up(2, {500, 500});
    EXPECT_EQ(n.click, 0);
}

TEST(Buttons, NonInteractableButtonsFireNothingButStillBlock)
{
    UIFixture f;
    Button& behind = f.Make<Button>("behind", {500, 500}, {400, 400});
    Button& b = f.Make<Button>("b", {500, 500}, {200, 100});
    Counter n, nb;
    n.Bind(b);
    nb.Bind(behind);

    b.interactable = false;
    f.Down(1, {500, 500});
    f.Up(1, {500, 500});
    b.Click();
    EXPECT_EQ(n.press + n.release + n.click, 0);
    EXPECT_EQ(nb.press + nb.click, 0); // the button behind does not get it either
    f.Frame();
    EXPECT_FLOAT_EQ(b.GetComponent<Image>()->tint.a, b.colors.disabled.a);

    // A CanvasGroup switched off disables every control in it.
    b.interactable = true;
    GameObject& panel = f.Widget("panel", {0, 0}, {0, 0}, {10, 10});
    b.transform().SetParent(&panel.transform(), true);
    panel.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(b.IsInteractable());

    // Held, then made non-interactable: it lets go at once (a pedal must not stick down).
    panel.GetComponent<CanvasGroup>()->interactable = true;
    f.Down(2, {500, 500});
    ASSERT_EQ(n.press, 1);
    b.interactable = false;
    f.Move(2, {505, 500});
    EXPECT_EQ(n.release, 1);
    f.Up(2, {505, 500});
    EXPECT_EQ(n.click, 0);
    EXPECT_EQ(n.release, 1);

    // Held, then its object switched off: released too, with no click.
    b.interactable = true;
    f.Down(3, {500, 500});
    ASSERT_EQ(n.press, 2);
    b.gameObject().SetActive(false);
    EXPECT_EQ(n.release, 2);
    f.Up(3, {500, 500});
    EXPECT_EQ(n.click, 0);

    // A locked styled button fades its label with its background.
    StyledButton locked = MakeButton(f.canvas->gameObject(), "level", "Level 5");
    locked.button.interactable = false;
    f.Frame();
    EXPECT_FLOAT_EQ(locked.background.tint.a, locked.button.colors.disabled.a);
    EXPECT_FLOAT_EQ(locked.label->tint.a, locked.button.colors.disabled.a);
    locked.button.interactable = true;
    f.Frame();
    EXPECT_FLOAT_EQ(locked.label->tint.a, 1.0f);
}

TEST(Fingers, PedalHeldWhileAnotherFingerTurnsTheWheel)
{
    UIFixture f;
    Button& pedal = f.Make<Button>("accelerator", {1700, 200}, {160, 300});
    SteeringWheel& wheel = f.Make<SteeringWheel>("wheel", {300, 300}, {400, 400});
    Counter n;
    n.Bind(pedal);

    f.Down(7, {1700, 200});                   // foot down
    f.Down(3, {300 + 150, 300});              // hand on the wheel's right side...
    f.e.input.TouchMove(7, {1710, 220});      // the pedal finger wobbles
    f.e.input.TouchMove(3, {300, 300 - 150}); // ...and turns a quarter clockwise, to the bottom
    f.Frame();
    EXPECT_EQ(f.events->CapturedBy(7), &pedal);
    EXPECT_EQ(f.events->CapturedBy(3), &wheel);
    EXPECT_TRUE(pedal.IsPressed());
    EXPECT_EQ(n.release, 0);
    EXPECT_NEAR(wheel.Angle(), 90.0f, 0.5f);
    EXPECT_NEAR(f.e.input.GetAxis("Horizontal"), 90.0f / wheel.maxAngle, 1e-3f);

    // The wheel finger crosses over the pedal: still the wheel's, and the pedal stays held.
    f.Move(3, {1700, 200});
    EXPECT_EQ(f.events->CapturedBy(3), &wheel);
    f.Up(3, {1700, 200});
    EXPECT_EQ(n.release, 0);
    EXPECT_EQ(n.click, 0);
    EXPECT_TRUE(pedal.IsPressed());
    f.Up(7, {1710, 220});
    EXPECT_EQ(n.release, 1);
    EXPECT_EQ(n.click, 1);

    // A second finger on a held pedal neither presses it again nor lets it go when lifted.
    f.Down(1, {1700, 200});
    f.Down(2, {1700, 250});
    f.Up(1, {1700, 200});
    EXPECT_EQ(n.press, 2);
    EXPECT_EQ(n.release, 1);
    EXPECT_TRUE(pedal.IsPressed());
    f.Up(2, {1700, 250});
    EXPECT_EQ(n.release, 2);
}

TEST(Fingers, OverUIQueriesAndScrollViewTakesOverDrags)
{
    UIFixture f;
    StyledScrollView view =
        MakeScrollView(f.canvas->gameObject(), "list", {600, 400}, {0, 1200}, true, false);
    view.scroll.rectTransform().AnchorAt({0, 0}, {700, 300}, {600, 400});
    view.scroll.rectTransform().pivot = {0.5f, 0.5f};
    StyledButton row = MakeButton(view.content.gameObject(), "row", "Level 1");
    row.button.rectTransform().AnchorAt({0.5f, 1}, {0, -10}, {400, 120});
    view.scroll.inertia = false; // so the list stops where the finger lifts
    Counter n;
    n.Bind(row.button);
    f.Frame();
    Rect rowRect = row.button.rectTransform().ScreenRect();
    Vec2 onRow = rowRect.Center();

    EXPECT_TRUE(f.events->IsPointerOverUI(onRow));
    EXPECT_FALSE(f.events->IsPointerOverUI({100, 1000}));
    EXPECT_FALSE(f.events->IsAnyPointerOverUI());
    f.Down(1, {100, 1000});
    EXPECT_FALSE(f.events->IsAnyPointerOverUI());
    f.Up(1, {100, 1000});

    // A drag that starts on a row scrolls the list and does not click the row.
    f.Down(2, onRow);
    EXPECT_TRUE(f.events->IsAnyPointerOverUI());
    f.Move(2, onRow + Vec2(0, 60));
    EXPECT_EQ(f.events->CapturedBy(2), &view.scroll);
    f.Move(2, onRow + Vec2(0, 160));
    f.Up(2, onRow + Vec2(0, 160));
    EXPECT_EQ(n.press, 1);
    EXPECT_EQ(n.release, 1);
    EXPECT_EQ(n.click, 0);
    EXPECT_NEAR(row.button.rectTransform().ScreenRect().min.y, rowRect.min.y + 160, 1.0f);
}

} // namespace
