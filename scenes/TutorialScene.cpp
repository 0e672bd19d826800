#include "scenes/TutorialScene.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "level/Layers.h"
#include "level/LevelManager.h"
#include "level/ModeManager.h"
#include "level/ParkingSpot.h"
#include "level/SoundManager.h"
#include "level/TutorialManager.h"
#include "level/course/CourseLoader.h"
#include "look/Style.h"
#include "scenes/GameplayWidgets.h"
#include "scenes/GameplayWiring.h"
#include "scenes/GameplayWorld.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kerbside
{

namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace style = kerbside::look::style;
using namespace gameplay;

constexpr std::string_view kParkedWords = "Right inside the lines. Tap LET'S PLAY for a real level!";
constexpr float kCardShift = 260.0f; ///< lesson card's centre from the screen's, towards the pedals

/// One lesson: its title, its words and the control it points at (null: none), with a second one
/// for a lesson whose control depends on the layout.
struct Lesson
{
    const char* name;
    const char* title;
    const char* words;
    GameObject* control;
    GameObject* orControl = nullptr;
};

/// Where a control's centre lies in its anchor's frame, and its size.
struct Spot
{
    Vec2 anchor, centre, size;
};

Spot SpotOf(GameObject& control)
{
    const ui::RectTransform& r = RectOf(control);
    Spot s;
    s.anchor = r.anchorMin;
    s.size = r.sizeDelta;
    s.centre = r.anchoredPosition + (Vec2(0.5f) - r.pivot) * r.sizeDelta;
    return s;
}

/// The controls of the driving panel all sit at the bottom edge, so a pointer above them points down.
void Pointer(GameObject& step, GameObject& control)
{
    const Spot s = SpotOf(control);
    // A big control (the wheel) gets a ring just round it; a small one a wider halo.
    const float halo = std::max(s.size.x, s.size.y) > 300.0f ? 1.08f : 1.3f;
    GameObject& ringObject = Node(step, "Pulse", s.anchor, s.centre, s.size * halo);
    RectOf(ringObject).pivot = {0.5f, 0.5f};
    ui::Image& ring = ringObject.AddComponent<ui::Image>();
    ring.sprite = look::Sprite::Ring;
    ring.color = style::kPrimary;
    ring.raycastTarget = false;
    ringObject.AddComponent<TutorialPulse>().follows = &control;

    // Controls on the right half get the arrow from their left, pointing at them across the screen;
    // the others one from above, pointing down. Either way it stays clear of the lesson's card.
    const bool fromLeft = s.anchor.x > 0.5f;
    const Vec2 at = fromLeft ? s.centre - Vec2(s.size.x * 0.5f + 90.0f, 0.0f)
                             : s.centre + Vec2(0.0f, s.size.y * 0.5f + 90.0f);
    GameObject& arrowObject = Node(step, "Arrow", s.anchor, at, {120.0f, 120.0f});
    RectOf(arrowObject).pivot = {0.5f, 0.5f};
    if (!fromLeft)
        arrowObject.transform().SetLocalEulerAngles(
            {0.0f, 0.0f, -90.0f}); // the right arrow, turned to point down
    ui::Image& arrow = arrowObject.AddComponent<ui::Image>();
    arrow.sprite = look::Sprite::ArrowRight;
    arrow.color = style::kPrimary;
    arrow.raycastTarget = false;
    TutorialPulse& bob = arrowObject.AddComponent<TutorialPulse>();
    bob.grow = 0.0f;
    bob.bob = fromLeft ? Vec2(30.0f, 0.0f) : Vec2(0.0f, -30.0f);
    bob.follows = &control;
}

GameObject& BuildStep(GameObject& canvas, const Lesson& lesson, int index, int count, float pedalSide,
                      TutorialManager& tutorial)
{
    GameObject& step = FullScreen(canvas, lesson.name);
    // Below the rear-view mirror (shown while reversing), above the pedals and off the wheel's side,
    // so no finger on a control lands on the card.
    ui::Image& card = look::MakePanel(step, "Card", {840.0f, 210.0f}, Color{0.05f, 0.16f, 0.34f, 0.92f});
    Place(card, {0.5f, 1.0f}, {pedalSide * kCardShift, -365.0f});
    // The card lies over the wheel's top: a finger there must reach the wheel, so only its back
    // button takes touches.
    card.raycastTarget = false;
    GameObject& c = card.gameObject();
    ui::Text& title = Label(c, "Title", lesson.title, look::TextRole::Heading, {0.5f, 1.0f}, {0.0f, -20.0f},
                            {620.0f, 64.0f});
    title.bold = true;
    title.color = style::kPrimary;
    title.raycastTarget = false;
    Label(c, "Words", lesson.words, look::TextRole::Body, {0.5f, 0.0f}, {0.0f, 16.0f}, {800.0f, 112.0f})
        .raycastTarget = false;
    const std::string counter = std::to_string(index + 1) + " / " + std::to_string(count);
    ui::Text& counterText = Label(c, "Counter", counter, look::TextRole::Caption, {1.0f, 1.0f},
                                  {-16.0f, -24.0f}, {100.0f, 40.0f});
    counterText.color = style::kTextMuted;
    counterText.raycastTarget = false;
    if (index > 0)
        Button(c, "Back", "", look::ButtonKind::Icon, {0.0f, 1.0f}, {20.0f, -20.0f}, {80.0f, 80.0f},
               look::Sprite::ArrowLeft)
            .button.onClick.AddListener([&tutorial] { tutorial.PreviousStep(); });
    for (GameObject* control : {lesson.control, lesson.orControl})
    {
        if (control)
            Pointer(step, *control);
    }
    step.SetActive(false);
    return step;
}
} // namespace

std::filesystem::path TutorialCoursePath(const std::filesystem::path& assetsDir)
{
    return assetsDir / "tutorial" / "course.json";
}

void BuildTutorialScene(engine::Scene& scene, const std::filesystem::path& assetsDir)
{
    GameplaySetup setup;
    setup.assetsDir = assetsDir;
    const std::filesystem::path course = TutorialCoursePath(assetsDir);
    setup.courses = [course](int) { return LoadCourse(course); };
    setup.bayWins = false; // the lesson ends with the engine switched off, not with a win panel
    Gameplay g = BuildGameplay(scene, setup);
    // The level controller leaves the tutorial's driving panels to it: the side of drive is shown.
    g.left.root->SetActive(!g.rightHand);
    g.right.root->SetActive(g.rightHand);
    // A driving lesson has no level to skip and no car to try; nothing shows those buttons again.
    g.hud.skip->SetActive(false);
    g.hud.randomCar->SetActive(false);
    g.levelManager->GetRandomCarButton = nullptr;
    g.modes->SkipButton = nullptr;
    // Nor a level number: the lesson cards count the lessons.
    g.hud.levelChip->SetActive(false);
    g.modes->CurrentLevel = nullptr;
    // The first lesson says what the engine-off veil's own hint would, so the card stands alone.
    if (engine::Transform* hint = g.controlsUi.stopControls->transform().Find("HintChip"))
        hint->gameObject().SetActive(false);

    GameObject& tutorialObject = scene.CreateObject("TutorialManager");
    TutorialManager& tutorial = tutorialObject.AddComponent<TutorialManager>();
    const DrivePanel& drive = g.Active();
    const ControlsUi::Side& engine = g.rightHand ? g.controlsUi.right : g.controlsUi.left;
    // Any use of a control moves the lesson on, and lifting a finger is a use too: the panels after
    // the two the tutorial releases the accelerator on (1 and 4) may pass quickly, so neither of them
    // holds a lesson that is only there; the last panel, where extra input goes nowhere, is parking.
    const std::array<Lesson, 7> lessons{{
        {"Step0", "Welcome, driver!", "Tap START to turn the engine on, then press the tall pedal.",
         engine.root},
        {"Step1", "The accelerator", "Hold the tall pedal and the car rolls. Let go and it coasts.",
         drive.accelerator},
        {"Step2", "Steering", "Hold the tall pedal again and steer: a little left, a little right.",
         &drive.wheel->gameObject(), drive.steerButtons},
        {"Step3", "The brake", "Press the wide pedal to slow down and stop. It holds the car still.",
         drive.brake},
        {"Step4", "Reverse", "Tap the gear lever for R, then hold the tall pedal to back up.",
         drive.driveGear->transform().Parent() ? &drive.driveGear->transform().Parent()->gameObject()
                                               : nullptr},
        {"Step5", "Engine off", "Tap STOP to switch the engine off, and START again to drive on.",
         engine.root},
        {"Step6", "Park it!", "Drive into the yellow bay and stop, or tap LET'S PLAY when you are ready.",
         nullptr},
    }};
    // On the driving screen, so the level's own panels (layout choice, pause) come over the lessons.
    GameObject& canvas = *g.hud.gameplayPanel;
    for (size_t i = 0; i < lessons.size(); ++i)
        tutorial.Steps.push_back(&BuildStep(canvas, lessons[i], static_cast<int>(i),
                                            static_cast<int>(lessons.size()), g.rightHand ? -1.0f : 1.0f,
                                            tutorial));
    // In the top strip, where a level's skip and random-car buttons would be: clear of the car and the bay.
    Button(*tutorial.Steps.back(), "Play", "LET'S PLAY", look::ButtonKind::Primary, {0.5f, 1.0f},
           {55.0f, -22.0f}, {440.0f, 110.0f}, look::Sprite::Play)
        .button.onClick.AddListener([&tutorial] { tutorial.StartGamePlay(); });
    // The last lesson is parking: the bay does not win a level here, it praises the lesson once the
    // car stands inside its lines (as a level's bay judges it) while that lesson is on.
    if (GameObject* bay = g.courses.built.parkingSpot)
    {
        ParkingSpot& spot = bay->AddComponent<ParkingSpot>();
        layers::SetLayerRecursively(*bay, layers::kParkingSpot);
        BuildBayMarker(*bay);
        const engine::Transform& last = tutorial.Steps.back()->transform();
        auto text = [&last](const char* path) -> ui::Text*
        {
            engine::Transform* t = last.Find(path);
            return t ? t->gameObject().GetComponent<ui::Text>() : nullptr;
        };
        ui::Text* title = text("Card/Title");
        ui::Text* words = text("Card/Words");
        SoundManager* praise = g.sound;
        spot.onParked = [&tutorial, title, words, praise]
        {
            if (tutorial.Current + 1 != static_cast<int>(tutorial.Steps.size()) || !words ||
                words->text == kParkedWords)
                return;
            if (title)
                title->text = "Well parked!";
            words->text = std::string(kParkedWords);
            if (praise)
                praise->PlaySparkleSound();
        };
    }
    // The lessons' buttons click like the level's own.
    SoundManager& sound = *g.sound;
    for (const auto& object : scene.Objects())
    {
        ui::Button* button = object->GetComponent<ui::Button>();
        const bool lesson =
            std::any_of(tutorial.Steps.begin(), tutorial.Steps.end(),
                        [&](GameObject* step) { return object->transform().IsChildOf(step->transform()); });
        if (button && lesson)
            button->onClick.AddListener([&sound] { sound.PlayeButtonClickSound(); });
    }
}

} // namespace kerbside
