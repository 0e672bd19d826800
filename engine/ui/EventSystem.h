#pragma once
// Turns the frame's touches into control events. One per scene, created by the builder before any
// other behaviour so its Update runs first and the controls' state is fresh for the game's Updates.
//
// Each finger is captured by the topmost raycast-target control it went down on; only that control
// sees the finger's drags and its release, so the accelerator pedal stays held while another finger
// turns the steering wheel. A finger that went down on a panel (a graphic with no control) is held
// by nothing, and still counts as over the UI.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine
{
class Engine;
}

namespace engine::ui
{

class Graphic;

/// What the pointer ray cast hit: the topmost graphic and the control that would take the finger.
struct RaycastHit
{
    Graphic* graphic = nullptr;
    Selectable* control = nullptr; ///< the graphic's nearest Selectable (its own or an ancestor's)
    explicit operator bool() const { return graphic != nullptr; }
};

/// Topmost raycast-target graphic under a screen point (pixels, y up) over every active canvas of
/// the engine's scenes: higher sort order first, later siblings first. CanvasGroups that do not
/// block raycasts, masks and inactive objects are honoured.
RaycastHit RaycastUI(Engine& engine, Vec2 screenPos);

/// "Is the pointer over any UI element": true when any raycast-target graphic is under the point.
bool IsPointerOverUI(Engine& engine, Vec2 screenPos);

class EventSystem : public Behaviour
{
public:
    /// Pixels a finger must move on a button before a scroll view above it takes the drag.
    float dragThreshold = 12.0f;

    bool IsPointerOverUI(Vec2 screenPos) const;
    /// Whether any finger down now went down on (or is over) the UI.
    bool IsAnyPointerOverUI() const;
    /// The control holding a finger, or null.
    Selectable* CapturedBy(int fingerId) const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Drops every finger a control holds, telling it so (called when it is disabled or destroyed).
    static void ReleaseControl(Selectable& control);
    /// The event system that handles the engine's touches: the first one awake and enabled. A second
    /// one (say, in a scene that survives loads) stays idle so no touch is handled twice.
    static EventSystem* Current(const Engine& engine);

private:
    struct Capture
    {
        int fingerId;
        Selectable* control; ///< null: the finger went down on a panel or on the world
        bool overUI;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    void Begin(int fingerId, Vec2 position);
    void Move(Capture& c, Vec2 position);
    void End(Capture& c, Vec2 position, bool canceled);
    Capture* Find(int fingerId);
    void HandOverToScrollView(Capture& c, Vec2 position);
    void Release(Selectable& control);

    std::vector<Capture> m_captures;
    bool m_warnedIdle = false;
};

} // namespace engine::ui
