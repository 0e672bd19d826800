/*
 * Builds a flat screen with one camera and one canvas, laid out from the backdrop forward:
 * stripes, badge, heading, progress bar and tip card. The heading is worked out once, during the
 * build, from the mode and level in the engine's progress store. The bar's fill, its percent text
 * and the tip text are left at their starting state, and LoadingManager, added last, is handed
 * pointers to them with the tips and loading time read from the assets folder.
 */
#include "scenes/LoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "level/LevelNumbers.h"
#include "look/Style.h"
#include "menu/LoadingManager.h"
#include "menu/LoadingTips.h"
#include "progress/Keys.h"
#include "scenes/MenuKit.h"

#include <string>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace style = kerbside::look::style;
using namespace menukit;

namespace
{
// What the player is heading into, from the level and mode the menu wrote.
std::string Heading(const engine::ProgressStore& store)
{
    const int mode = prefs::Get(store, keys::Mode, 1);
    if (mode == levels::kModePractice)
        return "PRACTICE GROUND";
    // The mode shown beside a level comes from the level number, not from the stored mode. The
    // stored mode only decides whether this is practice, which returns before any level is read.
    const int level = prefs::Get(store, keys::CurrentLevel, 1);
    const int modeOfLevel = levels::ModeOfLevel(level);
    if (modeOfLevel == 0)
        return "LEVEL " + std::to_string(level);
    // Indexed by the mode number, so a mode above 5 needs a new entry here before it can reach
    // this line. Mode 0 has already returned above, and slot 2 is blank.
    static constexpr const char* names[] = {"", "DAY", "", "NIGHT", "TIME", "NO HIT"};
    // The number shown counts within the mode: with an offset of 20, stored level 23 reads as
    // LEVEL 3.
    return std::string(names[modeOfLevel]) + "  LEVEL " +
           std::to_string(level - levels::FirstLevelOffset(modeOfLevel));
}
} // namespace

void BuildLoadingScene(engine::Scene& scene, const std::filesystem::path& assetsDir)
{
    const LoadingSettings settings = LoadLoadingSettings(assetsDir);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.AddComponent<engine::Camera>().backgroundColor = style::kBackdrop;

    GameObject& canvas = ui::CreateCanvas(scene, "Canvas", 0).gameObject();
    FullScreen(canvas, "Backdrop").AddComponent<ui::Image>().color = style::kBackdrop;
    // Diagonal stripes like a parking lot's hatching, faint behind everything.
    for (int i = 0; i < 9; ++i)
    {
        ui::Image& stripe =
            look::MakePanel(canvas, "Stripe", {90.0f, 1700.0f}, Color{1.0f, 1.0f, 1.0f, 0.035f});
        stripe.shadow.enabled = false;
        stripe.cornerRadius = 0.0f;
        // The nine stripes run from x = -1100 to x = 1140 in steps of 280, each leaning 30
        // degrees.
        Place(stripe, {0.5f, 0.5f}, {-1100.0f + 280.0f * static_cast<float>(i), 0.0f});
        stripe.gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    }

    ui::Image& badge = look::MakePanel(canvas, "Badge", {200.0f, 200.0f}, style::kPrimary);
    // Half of the 200 unit side, which turns the square panel into a disc.
    badge.cornerRadius = 100.0f;
    Place(badge, {0.5f, 0.5f}, {0.0f, 300.0f});
    look::MakeIcon(badge.gameObject(), "Car", look::Sprite::Car, {140.0f, 140.0f}, style::kTextDark);
    ui::Text& heading = Label(canvas, "Heading", Heading(scene.GetEngine().Store()), look::TextRole::Title,
                              {0.5f, 0.5f}, {0.0f, 130.0f}, {1500.0f, 130.0f});
    heading.bold = true;
    heading.color = style::kPrimary;

    look::StyledProgressBar bar =
        look::MakeProgressBar(canvas, "Fill Bar", {1100.0f, 56.0f}, style::kSuccess);
    Place(bar.back, {0.5f, 0.5f}, {0.0f, -10.0f});
    ui::Text& percent = Label(bar.back.gameObject(), "Percent", "0", look::TextRole::Body, {0.5f, 0.5f},
                              {0.0f, 0.0f}, {300.0f, 56.0f});
    percent.bold = true;
    Label(canvas, "Loading Label", "LOADING", look::TextRole::Caption, {0.5f, 0.5f}, {0.0f, 50.0f},
          {600.0f, 44.0f})
        .color = style::kTextMuted;

    ui::Image& tipCard = look::MakePanel(canvas, "Tip Card", {1300.0f, 200.0f}, style::kPanel);
    Place(tipCard, {0.5f, 0.0f}, {0.0f, 120.0f});
    ui::Image& tipBadge = look::MakePanel(tipCard.gameObject(), "Tip Badge", {190.0f, 64.0f}, style::kTeal);
    tipBadge.cornerRadius = 32.0f;
    Place(tipBadge, {0.5f, 1.0f}, {0.0f, 30.0f});
    look::MakeLabel(tipBadge.gameObject(), "Tip Title", "TIP", look::TextRole::Caption, {190.0f, 60.0f})
        .bold = true;
    ui::Text& tip = Label(tipCard.gameObject(), "Tip", "", look::TextRole::Body, {0.5f, 0.5f}, {0.0f, -10.0f},
                          {1200.0f, 140.0f});
    tip.fontSize = 44.0f;

    // The manager keeps plain pointers to these widgets, so they must stay on the canvas for as
    // long as it runs.
    LoadingManager& loading = canvas.AddComponent<LoadingManager>();
    loading.tips = settings.tips;
    loading.loadingTime = settings.loadingTime;
    loading.fillbar = &bar.fill;
    loading.fillamount = &percent;
    loading.tip = &tip;
}

} // namespace kerbside
