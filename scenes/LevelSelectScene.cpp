/*
 * Lays out the home screen in one pass: event system, camera, canvas, then the widgets with a
 * LevelSelect component beside them on the canvas. LevelSelect is added before the widgets because
 * the coin label and the level buttons are handed to it as they are made, and the click handlers
 * hold a reference to it. From then on control runs only through those handlers, which open a
 * level, open the practice ground or quit. Four cards, one for each mode, carry the level buttons.
 */
#include "scenes/LevelSelectScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "menu/LevelSelect.h"

#include <array>
#include <string>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace style = engine::ui::style;

namespace
{
// Moves a widget to an anchor and offset but passes its current sizeDelta back in, so the size
// given to the Make call survives. The widget's object must already carry a RectTransform, since
// the pointer is dereferenced directly. Returning the same widget lets a call wrap the Make call.
template <typename T>
T& Place(T& widget, Vec2 anchor, Vec2 position)
{
    ui::RectTransform& r = *widget.gameObject().template GetComponent<ui::RectTransform>();
    r.AnchorAt(anchor, position, r.sizeDelta);
    return widget;
}

struct ModeRow
{
    const char* title;
    Color color;
    ui::Sprite icon;
};
} // namespace

void BuildLevelSelectScene(engine::Scene& scene)
{
    scene.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = style::kBackdrop;

    GameObject& canvas = ui::CreateCanvas(scene, "Canvas", 0).gameObject();
    LevelSelect& select = canvas.AddComponent<LevelSelect>();

    ui::Text& title = Place(ui::MakeLabel(canvas, "Title", "KERBSIDE", ui::TextRole::Title, {900.0f, 130.0f}),
                            {0.5f, 1.0f}, {0.0f, -40.0f});
    title.bold = true;
    title.color = style::kPrimary;
    ui::Text& subtitle = Place(ui::MakeLabel(canvas, "Subtitle", "Park in the marked bay without a scratch",
                                             ui::TextRole::Body, {1200.0f, 60.0f}),
                               {0.5f, 1.0f}, {0.0f, -165.0f});
    subtitle.color = style::kTextMuted;

    ui::Image& coinChip = Place(ui::MakePanel(canvas, "Coins", {300.0f, 96.0f}, Color{0.03f, 0.1f, 0.24f, 0.8f}),
                                {1.0f, 1.0f}, {-40.0f, -40.0f});
    coinChip.cornerRadius = 48.0f;
    Place(ui::MakeIcon(coinChip.gameObject(), "Icon", ui::Sprite::Coin, {70.0f, 70.0f}, style::kCoin), {0.0f, 0.5f},
          {16.0f, 0.0f});
    ui::Text& coins = Place(ui::MakeLabel(coinChip.gameObject(), "Value", "0", ui::TextRole::Body, {180.0f, 80.0f}),
                            {0.0f, 0.5f}, {100.0f, 0.0f});
    coins.alignment = ui::TextAnchor::MiddleLeft;
    coins.bold = true;
    select.coins = &coins;

    const std::array<ModeRow, 4> rows{{{"DAY", style::kPrimary, ui::Sprite::Star},
                                       {"NIGHT", Color::FromBytes(120, 110, 255), ui::Sprite::Star},
                                       {"TIME", style::kTeal, ui::Sprite::Restart},
                                       {"NO HIT", style::kDanger, ui::Sprite::Heart}}};
    // The row number also indexes LevelSelect::levelButtons and feeds FirstLevelOfRow, so the
    // order of the table above must agree with the order of modes there.
    for (int row = 0; row < 4; ++row)
    {
        // Cards are 150 apart and 130 high, which leaves a gap of 20; their offsets, after the 60
        // taken off below, are 160, 10, -140 and -290.
        const float y = 220.0f - 150.0f * static_cast<float>(row);
        ui::Image& card = Place(ui::MakePanel(canvas, rows[static_cast<size_t>(row)].title, {1700.0f, 130.0f}),
                                {0.5f, 0.5f}, {0.0f, y - 60.0f});
        ui::Text& name = Place(ui::MakeLabel(card.gameObject(), "Mode", rows[static_cast<size_t>(row)].title,
                                             ui::TextRole::Heading, {260.0f, 100.0f}),
                               {0.0f, 0.5f}, {40.0f, 0.0f});
        name.bold = true;
        name.color = rows[static_cast<size_t>(row)].color;
        name.alignment = ui::TextAnchor::MiddleLeft;
        for (int i = 0; i < LevelSelect::kLevelsShownPerMode; ++i)
        {
            // The level number runs on from the row's first level, while the caption restarts at 1
            // in each row.
            const int level = LevelSelect::FirstLevelOfRow(row) + i;
            ui::StyledButton b = ui::MakeButton(card.gameObject(), "Level " + std::to_string(level), std::to_string(i + 1),
                                                ui::ButtonKind::Primary, {110.0f, 100.0f});
            Place(b.button, {0.0f, 0.5f}, {320.0f + 132.0f * static_cast<float>(i), 0.0f});
            // The level is captured by value because it dies with this pass of the loop; select
            // refers to the component itself, so it must live as long as the buttons can be
            // clicked.
            b.button.onClick.AddListener([&select, level] { select.OpenLevel(level); });
            select.levelButtons[static_cast<size_t>(row)].push_back(&b.button);
        }
    }
    ui::StyledButton practice = ui::MakeButton(canvas, "Practice", "PRACTICE", ui::ButtonKind::Success,
                                               {560.0f, 120.0f}, ui::Sprite::Car);
    Place(practice.button, {0.5f, 0.0f}, {-320.0f, 50.0f});
    practice.button.onClick.AddListener([&select] { select.OpenPractice(); });
    ui::StyledButton quit = ui::MakeButton(canvas, "Quit", "QUIT", ui::ButtonKind::Secondary, {300.0f, 120.0f},
                                           ui::Sprite::Close);
    Place(quit.button, {0.5f, 0.0f}, {320.0f, 50.0f});
    quit.button.onClick.AddListener([&select] { select.GetPlatform().Quit(); });
}

} // namespace kerbside
