#include "scenes/GameplayHud.h"

#include "look/Style.h"
#include "scenes/GameplayWidgets.h"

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
// A rounded chip with an icon and a value; the value label has its own name so it can be found.
ui::Text& Chip(GameObject& parent, const char* name, const char* valueName, look::Sprite sprite,
               Color iconColor, Vec2 anchor, Vec2 position, float width, std::string_view text,
               GameObject** chipOut = nullptr)
{
    ui::Image& chip = look::MakePanel(parent, name, {width, 96.0f}, Color{0.03f, 0.1f, 0.24f, 0.72f});
    chip.cornerRadius = 48.0f;
    Place(chip, anchor, position);
    Icon(chip.gameObject(), "Icon", sprite, {0.0f, 0.5f}, {16.0f, 0.0f}, {70.0f, 70.0f}, iconColor);
    ui::Text& label = Label(chip.gameObject(), valueName, text, look::TextRole::Body, {0.0f, 0.5f},
                            {100.0f, 0.0f}, {width - 116.0f, 80.0f});
    label.alignment = ui::TextAnchor::MiddleLeft;
    label.bold = true;
    if (chipOut)
        *chipOut = &chip.gameObject();
    return label;
}
} // namespace

Hud BuildHud(GameObject& canvas)
{
    Hud h;
    h.canvas = &canvas;
    GameObject& play = FullScreen(canvas, "GamePlayPanel");
    h.gameplayPanel = &play;

    h.level = &Chip(play, "LevelChip", "LevelNumber", look::Sprite::Car, style::kPrimary, {0.0f, 1.0f},
                    {30.0f, -28.0f}, 300.0f, "1", &h.levelChip);
    ui::Text& levelCaption = Label(*h.levelChip, "Caption", "LEVEL", look::TextRole::Caption, {0.0f, 0.5f},
                                   {100.0f, 0.0f}, {120.0f, 60.0f});
    levelCaption.alignment = ui::TextAnchor::MiddleLeft;
    levelCaption.color = style::kTextMuted;
    RectOf(h.level->gameObject()).anchoredPosition.x = 210.0f;
    // The lives chip shows the hits the car can still take; the life total the level reads keeps its
    // own label in the chip, hidden.
    GameObject* livesChip = nullptr;
    h.lives = &Chip(play, "LivesChip", "TotalLife", look::Sprite::Heart, style::kDanger, {0.0f, 1.0f},
                    {350.0f, -28.0f}, 200.0f, "2", &livesChip);
    h.lives->gameObject().SetActive(false);
    h.livesLeft = &Label(*livesChip, "LivesLeft", "2", look::TextRole::Body, {0.0f, 0.5f}, {100.0f, 0.0f},
                         {84.0f, 80.0f});
    h.livesLeft->alignment = ui::TextAnchor::MiddleLeft;
    h.livesLeft->bold = true;
    h.hits = &Chip(play, "HitsChip", "Hits", look::Sprite::Close, Color{1.0f, 0.6f, 0.4f, 1}, {0.0f, 1.0f},
                   {570.0f, -28.0f}, 200.0f, "0");
    h.coins = &Chip(play, "CoinsChip", "Coins", look::Sprite::Coin, style::kCoin, {1.0f, 1.0f},
                    {-200.0f, -28.0f}, 320.0f, "0");

    // The timed mode's ring and clock, hidden unless the mode shows them.
    // Left of the speed read-out over the wheel, which starts 180 units in.
    GameObject& timer = Node(play, "TimerMode", {0.0f, 1.0f}, {22.0f, -140.0f}, {150.0f, 150.0f});
    GameObject& clock = Node(timer, "Timer", {0.5f, 0.5f}, {0, 0}, {150.0f, 150.0f});
    ui::Image& back = clock.AddComponent<ui::Image>();
    back.sprite = look::Sprite::Circle;
    back.color = Color{0.03f, 0.1f, 0.24f, 0.75f};
    GameObject& ringObject = Node(clock, "Ring", {0.5f, 0.5f}, {0, 0}, {138.0f, 138.0f});
    ui::Image& ring = ringObject.AddComponent<ui::Image>();
    ring.sprite = look::Sprite::Ring;
    ring.color = style::kPrimary;
    ring.type = ui::ImageType::Filled;
    ring.fillMethod = ui::FillMethod::Radial360;
    ring.SetFillAmount(0.0f);
    Icon(clock, "Clock", look::Sprite::Camera, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The seconds left, large in the ring, over a small unit.
    ui::Text& clockLabel =
        Label(clock, "TimeLeft", "", look::TextRole::Heading, {0.5f, 0.5f}, {0, 8.0f}, {130.0f, 70.0f});
    clockLabel.bold = true;
    ui::Text& unit =
        Label(clock, "Label", "SEC", look::TextRole::Caption, {0.5f, 0.5f}, {0, -38.0f}, {100.0f, 34.0f});
    unit.color = style::kTextMuted;
    h.timeLeft = &clockLabel;
    timer.SetActive(false);
    h.timer = &timer;
    h.timerClock = &clock;
    h.timerRing = &ring;

    look::StyledButton angle = Button(play, "CameraAngle", "", look::ButtonKind::Icon, {1.0f, 1.0f},
                                      {-560.0f, -28.0f}, {96.0f, 96.0f}, look::Sprite::Camera);
    h.cameraAngle = &angle.button;
    h.angleName = &Label(play, "ViewName", "", look::TextRole::Caption, {1.0f, 1.0f}, {-530.0f, -128.0f},
                         {160.0f, 40.0f});
    look::StyledButton skip = Button(play, "Skip", "SKIP", look::ButtonKind::Secondary, {1.0f, 1.0f},
                                     {-720.0f, -32.0f}, {230.0f, 88.0f}, look::Sprite::Video);
    h.skip = &skip.button.gameObject();
    look::StyledButton random = Button(play, "RandomCarButton", "", look::ButtonKind::Icon, {1.0f, 1.0f},
                                       {-1000.0f, -28.0f}, {96.0f, 96.0f}, look::Sprite::Gift);
    h.randomCar = &random.button.gameObject();

    // The rear-view mirror's frame: four bars round an open glass. The UI is drawn over the cameras,
    // so nothing may cover the glass, where the mirror camera draws while reversing.
    constexpr Vec2 kMirrorSize{520.0f, 200.0f};
    constexpr float kBar = 14.0f;
    GameObject& mirror = Node(canvas, "MirrorFrame", {0.5f, 1.0f}, {0.0f, -180.0f}, kMirrorSize);
    const Color rim{0.2f, 0.21f, 0.24f, 1.0f}; // reads against a day sky and a night street alike
    struct Bar
    {
        const char* name;
        Vec2 anchor, size;
    };
    const Bar bars[] = {{"Top", {0.5f, 1.0f}, {kMirrorSize.x, kBar}},
                        {"Bottom", {0.5f, 0.0f}, {kMirrorSize.x, kBar}},
                        {"Left", {0.0f, 0.5f}, {kBar, kMirrorSize.y}},
                        {"Right", {1.0f, 0.5f}, {kBar, kMirrorSize.y}}};
    for (const Bar& bar : bars)
    {
        ui::Image& piece = Node(mirror, bar.name, bar.anchor, {0, 0}, bar.size).AddComponent<ui::Image>();
        piece.color = rim;
        piece.cornerRadius = kBar * 0.5f;
        piece.raycastTarget = false;
    }
    GameObject& glass = Node(mirror, "MirrorGlass", {0.5f, 0.5f}, {0, 0}, kMirrorSize - Vec2(2.0f * kBar));
    mirror.SetActive(false);
    h.mirrorFrame = &mirror;
    h.mirrorGlass = &RectOf(glass);

    // A standing notice (the course could not be loaded), on a dark strip so it reads on any ground.
    // It sits under the chips and the engine-off line, right of the speed line and above the
    // steering wheel.
    ui::Image& strip = look::MakePanel(play, "Notice", {1240.0f, 90.0f}, Color{0.03f, 0.1f, 0.24f, 0.8f});
    strip.cornerRadius = 45.0f;
    Place(strip, {0.5f, 1.0f}, {150.0f, -232.0f});
    h.notice = &Label(strip.gameObject(), "NoticeText", "", look::TextRole::Body, {0.5f, 0.5f}, {0, 0},
                      {1200.0f, 80.0f});
    h.notice->color = Color{1.0f, 0.85f, 0.4f, 1.0f};
    strip.gameObject().SetActive(false);

    // A red veil that flashes over the scene when the car touches an obstacle.
    ui::Image& flash = FullScreen(canvas, "HitFlash").AddComponent<ui::Image>();
    flash.color = Color{0.9f, 0.05f, 0.03f, 0.0f};
    flash.raycastTarget = false;
    h.hitFlash = &flash;

    ui::Text& message = Label(canvas, "Message", "", look::TextRole::Heading, {0.5f, 0.5f}, {0.0f, 240.0f},
                              {1400.0f, 100.0f});
    message.gameObject().SetActive(false);
    h.message = &message;
    return h;
}

void BuildPauseButton(Hud& hud)
{
    hud.pause = &Button(*hud.gameplayPanel, "Pause", "", look::ButtonKind::Icon, {1.0f, 1.0f},
                        {-30.0f, -150.0f}, {110.0f, 110.0f}, look::Sprite::Pause)
                     .button;
}

} // namespace kerbside::gameplay
