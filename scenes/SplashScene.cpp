/*
 * Builds the splash screen: a camera, then one canvas with backdrop, road, badge, titles and
 * loading bar. Road draws the strip at the bottom from plain panels. Last of all a SplashManager
 * is put on the canvas and given the bar and the splash time, so everything it points to exists by
 * then.
 */
#include "scenes/SplashScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "look/Style.h"
#include "menu/SplashManager.h"
#include "progress/GameSettings.h"
#include "scenes/MenuKit.h"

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
// A strip of road across the lower screen: asphalt, kerbs and a dashed centre line.
void Road(GameObject& canvas)
{
    GameObject& road = Node(canvas, "Road", {0.5f, 0.0f}, {0.0f, 120.0f}, {2200.0f, 260.0f});
    ui::Image& asphalt = road.AddComponent<ui::Image>();
    asphalt.color = Color::FromBytes(44, 52, 66);
    // The strip is 260 high, so kerbs centred at 130 and -130 straddle its two edges.
    for (float y : {130.0f, -130.0f})
    {
        ui::Image& kerb = look::MakePanel(road, "Kerb", {2200.0f, 18.0f}, Color::FromBytes(235, 235, 235));
        // Kerbs are square and flat, so the rounding and shadow that panels may come with are
        // switched off.
        kerb.cornerRadius = 0.0f;
        kerb.shadow.enabled = false;
        Place(kerb, {0.5f, 0.5f}, {0.0f, y});
    }
    // Dashes 110 wide every 190 leave gaps of 80; their centres run from -1000 to 1090, nearly the
    // whole width of the road.
    for (int i = 0; i < 12; ++i)
    {
        ui::Image& dash = look::MakePanel(road, "Dash", {110.0f, 14.0f}, style::kPrimary);
        dash.shadow.enabled = false;
        dash.cornerRadius = 7.0f;
        Place(dash, {0.5f, 0.5f}, {-1000.0f + 190.0f * static_cast<float>(i), 0.0f});
    }
    // A bay at the kerb, as if waiting for the car.
    ui::Image& bay = look::MakePanel(road, "Bay", {300.0f, 90.0f}, Color{1.0f, 1.0f, 1.0f, 0.0f});
    bay.shadow.enabled = false;
    Place(bay, {0.5f, 0.5f}, {520.0f, 60.0f});
    ui::Image& bayMark = Icon(road, "Bay Mark", look::Sprite::Check, {0.5f, 0.5f}, {520.0f, 62.0f},
                              {70.0f, 70.0f}, style::kSuccess);
    (void)bayMark;
}
} // namespace

void BuildSplashScene(engine::Scene& scene)
{
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    // The camera clears to the same colour as the sky image, so no other colour shows around the
    // canvas.
    cameraObject.AddComponent<engine::Camera>().backgroundColor = style::kBackdrop;

    GameObject& canvas = ui::CreateCanvas(scene, "Canvas", 0).gameObject();
    ui::Image& sky = FullScreen(canvas, "Sky").AddComponent<ui::Image>();
    sky.color = style::kBackdrop;
    ui::Image& glow = look::MakePanel(canvas, "Glow", {1500.0f, 760.0f}, Color{0.13f, 0.36f, 0.62f, 0.55f});
    // Half the height of 760, which rounds the ends fully.
    glow.cornerRadius = 380.0f;
    glow.shadow.enabled = false;
    Place(glow, {0.5f, 0.5f}, {0.0f, 90.0f});
    Road(canvas);

    ui::Image& badge = look::MakePanel(canvas, "Badge", {240.0f, 240.0f}, style::kPrimary);
    // Half the side of 240 turns the square panel into a disc.
    badge.cornerRadius = 120.0f;
    Place(badge, {0.5f, 0.5f}, {0.0f, 300.0f});
    look::MakeIcon(badge.gameObject(), "Car", look::Sprite::Car, {170.0f, 170.0f}, style::kTextDark);

    ui::Text& title = Label(canvas, "Title", "KERBSIDE", look::TextRole::Title, {0.5f, 0.5f}, {0.0f, 70.0f},
                            {1400.0f, 200.0f});
    // Replaces the size that came with the Title role.
    title.fontSize = 190.0f;
    title.bold = true;
    title.color = style::kPrimary;
    title.shadowOffset = {0.0f, -8.0f};
    title.shadowColor = style::kPrimaryDeep;
    ui::Text& tagline = Label(canvas, "Tagline", "PARK IT PERFECTLY", look::TextRole::Heading, {0.5f, 0.5f},
                              {0.0f, -70.0f}, {1200.0f, 80.0f});
    tagline.bold = true;
    tagline.color = style::kTextMuted;

    // The range is 0 to 1, so the value is the fraction loaded, and it starts empty.
    look::StyledSlider bar = look::MakeSlider(canvas, "Loading", {900.0f, 60.0f}, 0.0f, 1.0f, 0.0f);
    Place(bar.slider, {0.5f, 0.0f}, {0.0f, 330.0f});
    bar.slider.interactable = false; // it reports progress; a finger must not move it
    // A slider that can't be used takes its disabled colour; white keeps that tint from dulling
    // the bar.
    bar.slider.colors.disabled = Color::White();
    // With no handle to drag, it reads as a progress bar.
    bar.handle.gameObject().SetActive(false);
    bar.fill.color = style::kSuccess;
    Label(canvas, "Loading Label", "LOADING", look::TextRole::Caption, {0.5f, 0.0f}, {0.0f, 385.0f},
          {600.0f, 50.0f})
        .color = style::kTextMuted;

    // The manager keeps a pointer to the slider, so the slider must live as long as the manager
    // does.
    SplashManager& splash = canvas.AddComponent<SplashManager>();
    splash.loadingSlider = &bar.slider;
    splash.splashSeconds = Settings().splashSeconds;
}

} // namespace kerbside
