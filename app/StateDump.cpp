/*
 * Takes a snapshot of the running game as one JSON text. DumpState writes the scene and time
 * fields, merges in what Level reports when a LevelManager exists, and then walks the active scene
 * once to collect the names of panels and usable buttons. It reads the live singletons and
 * objects, so it has to run while the scene is still loaded.
 */
#include "app/StateDump.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "level/GUIManager.h"
#include "level/LevelManager.h"
#include "progress/Keys.h"
#include "vehicle/CarController.h"
#include "vehicle/CarUserControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
using json = nlohmann::json;

bool EndsWith(const std::string& text, std::string_view tail)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail. For "PausePanel" the comparison starts at 10 - 5 = 5.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

/// A panel: a screen of its own on a canvas (a canvas's direct child) or any object named "...Panel".
bool IsPanel(const engine::GameObject& object)
{
    // Objects without a RectTransform are ruled out first, so a name ending in "Panel" is not
    // enough by itself.
    if (!object.GetComponent<engine::ui::RectTransform>())
        return false;
    const engine::Transform* parent = object.transform().Parent();
    const bool onCanvas = parent && parent->gameObject().GetComponent<engine::ui::Canvas>();
    return onCanvas || EndsWith(object.name, "Panel");
}

json Level(engine::Engine& engine, const kerbside::LevelManager& level)
{
    using namespace kerbside;
    json out;
    engine::ProgressStore& store = engine.Store();
    out["level"] = prefs::Get(store, keys::CurrentLevel, 1);
    out["mode"] = prefs::Get(store, keys::Mode, 1);
    const GUIManager* gui = GUIManager::Instance;
    const bool outOfLives = gui && gui->OutOfLives();
    // Failure is tested before the end of the level, so a level that is both ended and failed, or
    // ended with no lives left, reports "failed".
    out["result"] = outOfLives || level.failed ? "failed" : level.ended ? "won" : "playing";
    const int hits = gui ? gui->failedNumbers : 0;
    out["hits"] = hits;
    // Clamped so that more hits than lives reads as 0: with 3 lives and 4 hits, 3 - 4 = -1 becomes
    // 0. Without a GUIManager both numbers are 0.
    out["lives"] = gui ? std::max(0, gui->LifeTotal() - hits) : 0;
    if (const CarController* car = CarController::instance)
    {
        const engine::Vec3 p = car->transform().Position();
        const auto* body = car->GetComponent<engine::Rigidbody>();
        const float speed = body ? glm::length(body->velocity()) : 0.0f;
        // Just a negative gear counts as reverse; zero, or no CarUserControl at all, reports "D".
        const bool reverse = CarUserControl::instance && CarUserControl::instance->gear < 0.0f;
        out["car"] = {{"position", {p.x, p.y, p.z}}, {"speed", speed}, {"gear", reverse ? "R" : "D"}};
    }
    return out;
}
} // namespace

std::string DumpState(engine::Engine& engine)
{
    json state;
    engine::Scene* scene = engine.scenes.ActiveScene();
    state["scene"] = scene ? std::string(scene->Name()) : std::string();
    state["frame"] = engine.time.frameCount;
    state["time"] = engine.time.unscaledTime;
    // update puts the level's keys beside the scene's rather than nesting them. With no
    // LevelManager they are absent, so a reader must not expect them.
    if (const kerbside::LevelManager* level = kerbside::LevelManager::instance)
        state.update(Level(engine, *level));
    json panels = json::array();
    json buttons = json::array();
    if (scene)
    {
        for (const auto& object : scene->Objects())
        {
            if (object->IsDestroyed() || !object->activeInHierarchy())
                continue;
            // The two tests are independent: a usable button placed directly on a canvas is listed
            // under both panels and buttons.
            if (IsPanel(*object))
                panels.push_back(object->name);
            const auto* selectable = object->GetComponent<engine::ui::Selectable>();
            if (selectable && selectable->IsActiveAndEnabled() && selectable->IsInteractable())
                buttons.push_back(object->name);
        }
    }
    // Written even when there is no scene, so both keys are present, if need be as empty arrays.
    state["panels"] = std::move(panels);
    state["buttons"] = std::move(buttons);
    return state.dump();
}
