/*
 * Builds the level's modal cards and its loading cover as widget trees under one canvas, then
 * wires their buttons and sliders. BuildPanels passes one Panels value through the builders, which
 * fill it with plain pointers to the widgets that are later updated, animated or clicked. Small
 * shared helpers place the setting rows, reward rows and card buttons, so the cards keep a common
 * layout. The builders themselves add no listeners: BindPanelButtons has to run afterwards, on a
 * Panels that BuildPanels has filled, because it follows the pointers without testing them.
 */
#include "scenes/GameplayPanels.h"
#include "scenes/RankShowerPanel.h"

#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "look/Style.h"
#include "menu/AnimationManager.h"

#include <string>

namespace kerbside::gameplay
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace style = kerbside::look::style;

namespace
{
// The default size in CardButton, and the base for NEXT's reduced size and NEW CAR's height. Rows
// of three buttons are spaced 360 apart, so a width of 330 leaves gaps of 30; a wider button needs
// new positions too.
const Vec2 kButtonSize{330.0f, 110.0f};

// Lays out one setting across the card: the label is held 70 units in from the left edge and the
// slider 70 in from the right, both at height y from the card's middle. The label object takes the
// plain name and the slider the name with "Slider" added, so the two can be told apart. The slider
// is returned for the caller to keep.
ui::Slider& SettingRow(GameObject& card, const char* name, std::string_view label, float y, float lo,
                       float hi, float value)
{
    ui::Text& text =
        Label(card, name, label, look::TextRole::Body, {0.0f, 0.5f}, {70.0f, y}, {420.0f, 70.0f});
    text.alignment = ui::TextAnchor::MiddleLeft;
    look::StyledSlider slider =
        look::MakeSlider(card, std::string(name) + "Slider", {560.0f, 56.0f}, lo, hi, value);
    Place(slider.slider, {1.0f, 0.5f}, {-70.0f, y});
    return slider.slider;
}

// A caption, an icon and a figure; the figure carries the row's name.
ui::Text& RewardRow(GameObject& card, const char* name, std::string_view label, look::Sprite sprite,
                    Color tint, float y)
{
    // The caption gets a suffixed name because the plain one belongs to the figure, and a search
    // by row name must not land on the caption.
    ui::Text& text = Label(card, (std::string(name) + "Caption").c_str(), label, look::TextRole::Body,
                           {0.5f, 0.5f}, {-150.0f, y}, {420.0f, 70.0f});
    text.alignment = ui::TextAnchor::MiddleLeft;
    Icon(card, "Icon", sprite, {0.5f, 0.5f}, {110.0f, y}, {64.0f, 64.0f}, tint);
    // The figure starts at "0" and is returned, so the caller can either keep it for later updates
    // or set a fixed text at once.
    ui::Text& value =
        Label(card, name, "0", look::TextRole::Heading, {0.5f, 0.5f}, {280.0f, y}, {220.0f, 80.0f});
    value.alignment = ui::TextAnchor::MiddleLeft;
    value.bold = true;
    value.color = tint;
    return value;
}

// Positions are measured from the middle of the card's bottom edge, so a button row stays at the
// foot of the card whatever the card's height. The pointer returned is to the button in the card,
// not to the styled wrapper, which ends with this statement.
ui::Button* CardButton(GameObject& card, const char* name, std::string_view label, look::ButtonKind kind,
                       Vec2 position, look::Sprite icon, Vec2 size = kButtonSize)
{
    return &Button(card, name, label, kind, {0.5f, 0.0f}, position, size, icon).button;
}

void BuildPause(Panels& p, GameObject& canvas)
{
    // Pause, with the three driving settings and the control layout.
    p.pause = MakeModal(canvas, "PausePanel", {1100.0f, 840.0f}, "PAUSED", style::kTeal);
    GameObject& card = *p.pause.card;
    // The last three numbers are the slider's lowest, highest and starting values: camera speed
    // runs from 0.2 to 3 and starts at 1. Rows are stepped 110 units apart, and the layout buttons
    // below carry on that step at -120.
    p.cameraSpeed = &SettingRow(card, "CameraSpeed", "Camera speed", 210.0f, 0.2f, 3.0f, 1.0f);
    p.turningAngle = &SettingRow(card, "TurningAngle", "Steering angle", 100.0f, 15.0f, 45.0f, 30.0f);
    p.steeringSize = &SettingRow(card, "SteeringSize", "Wheel size", -10.0f, 0.6f, 1.4f, 1.0f);
    ui::Text& controls = Label(card, "Controls", "Controls", look::TextRole::Body, {0.0f, 0.5f},
                               {70.0f, -120.0f}, {420.0f, 70.0f});
    controls.alignment = ui::TextAnchor::MiddleLeft;
    // Right to left, so the row ends where the sliders end; the one in use is drawn larger.
    const std::array<const char*, 3> layoutNames{"WHEEL", "WHEEL ONLY", "BUTTONS"};
    for (size_t i = 0; i < layoutNames.size(); ++i)
    {
        // Counts back from the right margin: i = 0 gives -600, 1 gives -335 and 2 gives -70, the
        // same inset as the sliders. Steps of 265 with buttons 220 wide leave gaps of 45. The 2 is
        // the last index, so it must follow the number of layouts.
        const float right = -70.0f - 265.0f * static_cast<float>(2 - i);
        look::StyledButton b = look::MakeButton(card, std::string("Layout") + std::to_string(i + 1),
                                                layoutNames[i], look::ButtonKind::Secondary, {220.0f, 64.0f});
        // Automatic fitting would give the three captions different sizes, as "WHEEL ONLY" is much
        // longer than "WHEEL". A fixed size with overflow keeps them equal and on one line.
        b.label->bestFit = false;
        b.label->horizontalOverflow = ui::HorizontalWrap::Overflow;
        b.label->fontSize = 26.0f;
        Place(b.button, {1.0f, 0.5f}, {right, -120.0f});
        p.pauseLayouts[i] = &b.button;
    }
    p.resume =
        CardButton(card, "Resume", "RESUME", look::ButtonKind::Success, {-360.0f, 70.0f}, look::Sprite::Play);
    p.pauseButtons.retry = CardButton(card, "Restart", "RETRY", look::ButtonKind::Secondary, {0.0f, 70.0f},
                                      look::Sprite::Restart);
    p.pauseButtons.home =
        CardButton(card, "Home", "HOME", look::ButtonKind::Primary, {360.0f, 70.0f}, look::Sprite::Home);
}

void BuildFailure(Panels& p, GameObject& canvas)
{
    // Failure: revive for coins or a video, or leave.
    p.failed = MakeModal(canvas, "LevelFailedPanel", {1100.0f, 640.0f}, "LEVEL FAILED", style::kDanger);
    GameObject& card = *p.failed.card;
    Label(card, "Hint", "Revive and carry on from here?", look::TextRole::Body, {0.5f, 0.5f}, {0.0f, 170.0f},
          {900.0f, 70.0f});
    // The failures so far, on a strip of its own in the body's size, so it reads like the rest.
    ui::Image& strip = look::MakePanel(card, "FailuresRow", {380.0f, 76.0f}, Color{0.0f, 0.0f, 0.0f, 0.25f});
    strip.cornerRadius = 38.0f;
    Place(strip, {0.5f, 0.5f}, {0.0f, 88.0f});
    ui::Text& caption = Label(strip.gameObject(), "FailuresCaption", "Failures", look::TextRole::Body,
                              {0.5f, 0.5f}, {-50.0f, 0.0f}, {220.0f, 64.0f});
    caption.alignment = ui::TextAnchor::MiddleRight;
    p.failures = &Label(strip.gameObject(), "Failures", "0", look::TextRole::Body, {0.5f, 0.5f},
                        {134.0f, 0.0f}, {100.0f, 64.0f});
    p.failures->alignment = ui::TextAnchor::MiddleLeft;
    p.failures->bold = true;
    // Both revive offers hang under one node, so they can be shown or hidden together without
    // touching RETRY and HOME.
    GameObject& revive = Node(card, "ReviveButtons", {0.5f, 0.5f}, {0.0f, -30.0f}, {1000.0f, 130.0f});
    p.reviveButtons = &revive;
    // Teal, not yellow: a yellow button darkens its icon, and the coin must stay gold.
    p.reviveCoins = &Button(revive, "ReviveCoins", "100", look::ButtonKind::Secondary, {0.5f, 0.5f},
                            {-220.0f, 0.0f}, {400.0f, 120.0f}, look::Sprite::Coin)
                         .button;
    p.reviveVideo = &Button(revive, "ReviveVideo", "FREE", look::ButtonKind::Success, {0.5f, 0.5f},
                            {220.0f, 0.0f}, {400.0f, 120.0f}, look::Sprite::Video)
                         .button;
    p.failedButtons.retry = CardButton(card, "Retry", "RETRY", look::ButtonKind::Secondary, {-190.0f, 70.0f},
                                       look::Sprite::Restart);
    p.failedButtons.home =
        CardButton(card, "Home", "HOME", look::ButtonKind::Primary, {190.0f, 70.0f}, look::Sprite::Home);

    // Game over: the lives are used up.
    p.gameOver = MakeModal(canvas, "GameOverPanel", {1000.0f, 560.0f}, "OUT OF LIVES", style::kDanger);
    GameObject& overCard = *p.gameOver.card;
    Label(overCard, "Hint", "Too many bumps this time. Try again!", look::TextRole::Body, {0.5f, 0.5f},
          {0.0f, 70.0f}, {900.0f, 80.0f});
    // This card has the same object names as the failure card, "Retry" and "Home", so a search by
    // name has to start from the right card. The stored pointers avoid that.
    p.gameOverButtons.retry = CardButton(overCard, "Retry", "RETRY", look::ButtonKind::Success,
                                         {-190.0f, 80.0f}, look::Sprite::Restart);
    p.gameOverButtons.home =
        CardButton(overCard, "Home", "HOME", look::ButtonKind::Primary, {190.0f, 80.0f}, look::Sprite::Home);
}

void BuildSuccess(Panels& p, GameObject& canvas)
{
    // Parked: the level reward being counted.
    // The card sits high and short, so the car resting in the bay stays in sight below it.
    p.win = MakeModal(canvas, "GameWinPanel", {1000.0f, 480.0f}, "PARKED!", style::kSuccess);
    GameObject& winCard = *p.win.card;
    // Moves the finished card up 170 units from the centre. Its rows and buttons are anchored to
    // the card, so they move with it.
    Place(RectOf(winCard), {0.5f, 0.5f}, {0.0f, 170.0f});
    p.winCoins = &RewardRow(winCard, "RewardCoins", "Coins", look::Sprite::Coin, style::kCoin, 95.0f);
    p.winGems = &RewardRow(winCard, "RewardGems", "Gems", look::Sprite::Gem, style::kGem, 10.0f);
    p.winButtons.next =
        CardButton(winCard, "Next", "NEXT", look::ButtonKind::Success, {190.0f, 80.0f}, look::Sprite::Next);
    p.winButtons.home =
        CardButton(winCard, "Home", "HOME", look::ButtonKind::Primary, {-190.0f, 80.0f}, look::Sprite::Home);

    // Level passed: three stars, the success sequence's bonuses and total, and the ways on. The panel
    // animation grows the stars in with a sparkle each, slides the reward rows in from the left and
    // grows the buttons, so they are made hidden: rows off to the left, stars and buttons at scale 0.
    const Vec2 passSize{1100.0f, 900.0f};
    // The card's height in passSize is also the divisor that places the reward plaques, so both
    // must come from the same value.
    p.passed = MakeModal(canvas, "LevelPassedPanel", passSize, "LEVEL COMPLETE", style::kSuccess);
    GameObject& passCard = *p.passed.card;
    // The three arrays are read by the same index. The middle star is larger, 150 against 120, and
    // sits 20 units higher, which makes a shallow arch.
    const float starX[3] = {-190.0f, 0.0f, 190.0f};
    const float starY[3] = {285.0f, 305.0f, 285.0f};
    const float starSize[3] = {120.0f, 150.0f, 120.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        // Object names count from 1, starsLevelClear1 to starsLevelClear3, while the array in
        // Panels counts from 0.
        const std::string name = "starsLevelClear" + std::to_string(i + 1);
        ui::Image& star = Icon(passCard, name.c_str(), look::Sprite::Star, {0.5f, 0.5f}, {starX[i], starY[i]},
                               {starSize[i], starSize[i]}, style::kPrimary);
        star.gameObject().transform().SetLocalScale(engine::Vec3(0.0f));
        p.stars[i] = &RectOf(star.gameObject());
    }
    // Each reward row sits on a plaque that rests at its anchor, the row's height on the card.
    auto plaque = [&](const char* name, float y) -> GameObject&
    {
        ui::Image& grey = look::MakePanel(passCard, name, {820.0f, 78.0f}, Color{1.0f, 1.0f, 1.0f, 0.1f});
        grey.cornerRadius = 39.0f;
        grey.shadow.enabled = false;
        // The height goes into the anchor as a share of the card, leaving the offset purely
        // horizontal. For y = 190 the anchor is 0.5 + 190 / 900, about 0.711, so once the offset
        // reaches zero the plaque rests 190 above the middle. The -2000 start lies well outside a
        // card 1100 wide.
        RectOf(grey.gameObject()).AnchorAt({0.5f, 0.5f + y / passSize.y}, {-2000.0f, 0.0f}, {820.0f, 78.0f});
        return grey.gameObject();
    };
    GameObject& grey1 = plaque("Grey1", 190.0f);
    GameObject& grey2 = plaque("Grey2", 105.0f);
    GameObject& grey3 = plaque("Grey3", 20.0f);
    p.greys = {&RectOf(grey1), &RectOf(grey2), &RectOf(grey3)};
    // This figure is fixed at 100 and no pointer to it is kept, unlike the two bonuses and the
    // total. The rows use y = 0 because the plaque already carries the height.
    RewardRow(grey1, "Clear", "Level cleared", look::Sprite::Star, style::kPrimary, 0.0f).text = "100";
    p.noBrakeBonus =
        &RewardRow(grey2, "NoBrakeBonus", "No-brake bonus", look::Sprite::Check, style::kSuccess, 0.0f);
    p.noReviveBonus =
        &RewardRow(grey3, "NoReviveBonus", "No-revive bonus", look::Sprite::Heart, style::kDanger, 0.0f);
    // The total is placed straight on the card instead of on a plaque, so it does not slide in
    // with the three rows.
    p.total = &RewardRow(passCard, "Total", "Total", look::Sprite::Coin, style::kCoin, -75.0f);
    // NEXT rests 1.6134 times its made size, so it is made that much smaller, label and all. Next and
    // home share a place: a mode's last level shows home instead of next.
    constexpr float kNextRestScale = 1.6134f;
    // The made size is about 204.5 by 68.2; grown by 1.6134 it comes back to 330 by 110, the size
    // of the HOME button in the same place. If the animation's resting scale changes, this
    // constant must change with it.
    p.passedButtons.next = CardButton(passCard, "Next", "NEXT", look::ButtonKind::Success, {360.0f, 70.0f},
                                      look::Sprite::Next, kButtonSize / kNextRestScale);
    if (ui::Text* label = p.passedButtons.next->gameObject().GetComponentInChildren<ui::Text>(true))
    {
        // Fixed size and both fitting limits are divided together, so the label keeps its
        // proportion to the button whether or not fitting is on. A size of 40 would become about
        // 24.8 and be drawn at 40 again at rest.
        label->fontSize /= kNextRestScale;
        label->maxSize /= kNextRestScale;
        label->minSize /= kNextRestScale;
    }
    // Three handles lead to the same button: the object to show or hide it, the rectangle to grow
    // it, and the button in passedButtons for its click.
    p.next = &p.passedButtons.next->gameObject();
    p.nextGrow = &RectOf(*p.next);
    p.next->transform().SetLocalScale(engine::Vec3(0.0f));
    // HOME is made at full size and is not scaled to zero, so it needs no growing to be seen. As
    // it overlaps NEXT, only one of them should be active at a time.
    p.passedButtons.home =
        CardButton(passCard, "Home", "HOME", look::ButtonKind::Primary, {360.0f, 70.0f}, look::Sprite::Home);
    p.home = &p.passedButtons.home->gameObject();
    // At 360 wide it still fits between its neighbours: half of it is 180, half of the 2X button
    // is 165, and their centres are 360 apart, which leaves 15 units.
    p.randomCar = CardButton(passCard, "getrandomcarbutton", "NEW CAR", look::ButtonKind::Primary,
                             {0.0f, 70.0f}, look::Sprite::Gift, {360.0f, kButtonSize.y});
    p.randomCar->gameObject().transform().SetLocalScale(engine::Vec3(0.0f));
    p.doubleReward = CardButton(passCard, "Double", "2X", look::ButtonKind::Secondary, {-360.0f, 70.0f},
                                look::Sprite::Video);
    p.skip = &CardButton(passCard, "Skip", "SKIP", look::ButtonKind::Secondary, {0.0f, 215.0f},
                         look::Sprite::Video, {240.0f, 90.0f})
                  ->gameObject();
    // Added after the card's other widgets, so it is drawn over them where they overlap.
    BuildRankShower(passCard);
}

void BuildCountdown(Panels& p, GameObject& canvas)
{
    // The revival's count: the level shows "BackIn" while the car is held, and counts 2, 1 on its digit
    // and ring, so all three live in that panel. The countdown panel is the level's to hide.
    p.countdown = MakeModal(canvas, "CountDownPanel", {560.0f, 560.0f}, "GET READY", style::kTeal);
    // Only the root is kept in Panels, since the ring and the digit get pointers of their own. The
    // local Modal merely refers to the objects, which stay in the canvas.
    Modal backIn = MakeModal(canvas, "BackIn", {560.0f, 560.0f}, "GET READY", style::kTeal);
    GameObject& card = *backIn.card;
    GameObject& ringObject = Node(card, "Ring", {0.5f, 0.5f}, {0.0f, -30.0f}, {300.0f, 300.0f});
    ui::Image& ring = ringObject.AddComponent<ui::Image>();
    ring.sprite = look::Sprite::Ring;
    ring.color = style::kPrimary;
    // A filled radial image can show part of its circle, which lets the ring follow the count
    // through its fill amount.
    ring.type = ui::ImageType::Filled;
    ring.fillMethod = ui::FillMethod::Radial360;
    p.countdownRing = &ring;
    // Shares the ring's centre and is made after it, so the digit is drawn on top.
    p.countdownDigit = &Label(card, "CountDownDigit", "3", look::TextRole::Title, {0.5f, 0.5f},
                              {0.0f, -30.0f}, {260.0f, 200.0f});
    p.countdownDigit->bold = true;
    Label(card, "BackInCaption", "Back in...", look::TextRole::Body, {0.5f, 0.0f}, {0.0f, 40.0f},
          {400.0f, 60.0f});
    p.backIn = backIn.root;
}

void BuildLayoutChoice(Panels& p, GameObject& canvas)
{
    // The first-run choice of control layout.
    p.orientation =
        MakeModal(canvas, "SetOrientationPanel", {1200.0f, 520.0f}, "CHOOSE CONTROLS", style::kTeal);
    GameObject& card = *p.orientation.card;
    ui::Text& hint = Label(card, "Hint", "How would you like to steer?", look::TextRole::Body, {0.5f, 0.5f},
                           {0.0f, 110.0f}, {1000.0f, 70.0f});
    hint.color = style::kTextMuted;
    const std::array<const char*, 3> layoutNames{"WHEEL", "WHEEL ONLY", "BUTTONS"};
    for (size_t i = 0; i < 3; ++i)
    {
        // Centres the three buttons on the card: x is -360, 0 and 360, and a width of 320 leaves
        // gaps of 40.
        const float x = (static_cast<float>(i) - 1.0f) * 360.0f;
        p.layouts[i] = &Button(card, layoutNames[i], layoutNames[i],
                               i == 0 ? look::ButtonKind::Primary : look::ButtonKind::Secondary, {0.5f, 0.5f},
                               {x, -60.0f}, {320.0f, 140.0f})
                            .button;
        const std::string mark = "CurrentLayout" + std::to_string(i + 1);
        // The tick straddles its button's upper right corner. The button is 140 high about y =
        // -60, so its top edge is at 10, where the tick is centred; 130 across is 30 short of the
        // right edge. It is made after the button so that it lies over it.
        p.orientationMarks[i] = &Icon(card, mark.c_str(), look::Sprite::Check, {0.5f, 0.5f},
                                      {x + 130.0f, 10.0f}, {60.0f, 60.0f}, style::kSuccess)
                                     .gameObject();
    }
}

void BuildLoadingCover(Panels& p, GameObject& canvas)
{
    // Loading cover, hidden as the level starts.
    GameObject& loading = FullScreen(canvas, "LoadingPanel");
    loading.AddComponent<ui::Image>().color = style::kBackdrop;
    Label(loading, "Title", "KERBSIDE", look::TextRole::Title, {0.5f, 0.5f}, {0.0f, 120.0f},
          {1200.0f, 140.0f})
        .bold = true;
    look::StyledProgressBar bar = look::MakeProgressBar(loading, "Bar", {900.0f, 40.0f});
    Place(bar.back, {0.5f, 0.5f}, {0.0f, -60.0f});
    p.loadingFill = &bar.fill;
    p.loadingPercent =
        &Label(loading, "Percent", "0", look::TextRole::Body, {0.5f, 0.5f}, {0.0f, -130.0f}, {300.0f, 60.0f});
    p.loading = &loading;
}
} // namespace

// Later children of the canvas are drawn over earlier ones, so the loading cover has to stay last
// to hide the modals. The Panels returned owns nothing, and its pointers are good only while the
// canvas's objects exist. Buttons a panel lacks stay null in its PanelButtons, such as retry on
// the win and results panels.
Panels BuildPanels(GameObject& canvas)
{
    Panels p;
    BuildPause(p, canvas);
    BuildFailure(p, canvas);
    BuildSuccess(p, canvas);
    BuildCountdown(p, canvas);
    BuildLayoutChoice(p, canvas);
    BuildLoadingCover(p, canvas);
    return p;
}

// Call this once for a set of panels, as listeners are added and a second call would make a click
// act twice. The handlers hold references to the three controllers, which must therefore outlive
// the widgets.
void BindPanelButtons(const Panels& p, LevelManager& lm, GUIManager& gui, AnimationManager& animations)
{
    p.cameraSpeed->onValueChanged.AddListener([&lm](float v) { lm.SetCameraTurningSpeed(v); });
    p.turningAngle->onValueChanged.AddListener([&lm](float v) { lm.SetCarTurningAngle(v); });
    // The slider's value is dropped here, because SetSteeringSize takes no argument; the other two
    // settings are handed theirs.
    p.steeringSize->onValueChanged.AddListener([&lm](float) { lm.SetSteeringSize(); });
    p.resume->onClick.AddListener([&lm] { lm.Resume(); });
    p.pauseButtons.retry->onClick.AddListener([&gui] { gui.Restart(); });
    p.pauseButtons.home->onClick.AddListener([&lm] { lm.Home(); });

    p.reviveCoins->onClick.AddListener([&lm] { lm.ReviveWithCoins(); });
    p.reviveVideo->onClick.AddListener([&lm] { lm.Revivebtn(); });
    p.failedButtons.retry->onClick.AddListener([&gui] { gui.Restart(); });
    p.failedButtons.home->onClick.AddListener([&lm] { lm.Home(); });
    p.gameOverButtons.retry->onClick.AddListener([&gui] { gui.Restart(); });
    // Every HOME leaves the level; the GUI's own Home only tells the ad placement.
    p.gameOverButtons.home->onClick.AddListener([&lm] { lm.Home(); });

    p.winButtons.next->onClick.AddListener([&lm] { lm.NextLevel(); });
    p.winButtons.home->onClick.AddListener([&lm] { lm.Home(); });
    p.passedButtons.next->onClick.AddListener([&lm] { lm.NextLevel(); });
    p.passedButtons.home->onClick.AddListener([&lm] { lm.Home(); });
    p.doubleReward->onClick.AddListener([&lm] { lm.Get2TimesReward(); });
    // SKIP is stored as an object, so its button is fetched back from it. CardButton made that
    // object, so the component is there.
    p.skip->GetComponent<ui::Button>()->onClick.AddListener([&lm] { lm.SkipBtn(); });

    for (size_t i = 0; i < p.layouts.size(); ++i)
    {
        // Layouts are numbered from 1 for the level, so index 0, WHEEL, is sent as 1. The handler
        // copies the number, since this local is gone by the time of a click.
        const int layout = static_cast<int>(i) + 1;
        p.layouts[i]->onClick.AddListener(
            [&lm, &animations, layout]
            {
                // The choice is set before the animation runs, because the animation lays out the
                // controls for the chosen layout.
                lm.SetOrientation(layout);
                animations.ControlsPanelAnimation();
            });
    }
}

} // namespace kerbside::gameplay
