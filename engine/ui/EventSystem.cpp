/*
 * Finds the graphic under a screen point and turns each finger's touches into press, drag, release
 * and cancel calls on the control it holds. The hit test walks root canvases and their children
 * from the topmost down, then climbs from the graphic to its control. Update matches touches to
 * m_captures by finger id and passes them to Begin, Move or End. A capture that holds a control
 * accounts for one of that control's m_pressCount, so the two must change together, and before the
 * handler runs.
 */
#include "engine/ui/EventSystem.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UILayout.h"

#include <algorithm>

namespace engine::ui
{

// ---- ray cast ----

namespace
{

// Each level of RaycastNode works out its own frame from its parent's and hands it down to its
// children.
struct Frame
{
    Rect rect;        ///< local rect of the parent
    Affine2 toScreen; ///< parent local to screen
};

// Starts at the graphic's own object, so a label inside a button leads to the button. A disabled
// control is passed over in favour of one further up; a non-interactable one is still returned,
// and Begin decides what to do with it.
Selectable* ControlOf(const Graphic& g)
{
    for (const Transform* t = &g.transform(); t; t = t->Parent())
    {
        if (auto* s = t->gameObject().GetComponent<Selectable>(); s && s->IsActiveAndEnabled())
            return s;
    }
    return nullptr;
}

Graphic* RaycastNode(const GameObject& object, const Frame& parent, Vec2 p)
{
    if (!object.activeInHierarchy() || object.IsDestroyed())
        return nullptr;
    // Without a RectTransform there is no frame to hand down, so the whole subtree is left out.
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (!rt)
        return nullptr;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts)
        return nullptr;
    Frame self;
    Affine2 toParent;
    ComputeLayout(*rt, parent.rect, self.rect, toParent);
    self.toScreen = parent.toScreen * toParent;
    Vec2 local;
    bool inside = self.toScreen.Invert(p, local) && self.rect.Contains(local);
    // Children may reach outside their parent, so missing the parent does not end the search
    // unless a mask clips them.
    if (!inside && object.GetComponent<RectMask>())
        return nullptr;
    // Later siblings draw on top, so they are asked first; children draw over their parent.
    const auto& children = object.transform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if (Graphic* hit = RaycastNode((*it)->gameObject(), self, p))
            return hit;
    }
    if (!inside)
        return nullptr;
    Graphic* g = object.GetComponent<Graphic>();
    // A graphic that is no raycast target gives null, so the caller goes on to the siblings drawn
    // beneath it.
    return g && g->raycastTarget ? g : nullptr;
}

Graphic* RaycastCanvas(const Canvas& canvas, Vec2 p)
{
    const GameObject& object = canvas.gameObject();
    if (!object.activeInHierarchy() || object.IsDestroyed())
        return nullptr;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts)
        return nullptr;
    const RectTransform& rt = *object.GetComponent<RectTransform>();
    Frame self;
    Vec2 size = canvas.Size();
    // Puts the canvas's bottom left corner at screen (0, 0) whatever the pivot. With pivot (0.5,
    // 0.5), size 1920 x 1080 and scale 2/3, that corner is (-960, -540) and the offset (640, 360):
    // -960 * 2/3 + 640 = 0.
    self.rect = {-rt.pivot * size, size};
    float s = canvas.ScaleFactor();
    self.toScreen = {{s, 0.0f}, {0.0f, s}, rt.pivot * size * s};
    const auto& children = object.transform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if (Graphic* hit = RaycastNode((*it)->gameObject(), self, p))
            return hit;
    }
    Graphic* g = object.GetComponent<Graphic>();
    Vec2 local;
    return g && g->raycastTarget && self.toScreen.Invert(p, local) && self.rect.Contains(local) ? g : nullptr;
}

} // namespace

void CollectRootCanvases(Engine& engine, std::vector<Canvas*>& out)
{
    out.clear();
    engine.scenes.ForEachScene(
        [&out](Scene& scene)
        {
            for (const auto& object : scene.Objects())
            {
                if (object->IsDestroyed() || !object->activeInHierarchy())
                    continue;
                if (Canvas* c = object->GetComponent<Canvas>(); c && c->IsRoot())
                    out.push_back(c);
            }
        });
    // Stable, and in place (std::stable_sort would allocate every frame): among equal sort orders
    // the canvas made later draws later, on top. There are only a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i)
    {
        // Insertion sort: orders 1, 0, 1 become 0, 1, 1. The strict comparison never moves a
        // canvas past one of equal order.
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortOrder > c->sortOrder; --j)
            out[j] = out[j - 1];
        out[j] = c;
    }
}

RaycastHit RaycastUI(Engine& engine, Vec2 screenPos)
{
    // Refilled on every call; kept static only so its storage is reused.
    static thread_local std::vector<Canvas*> canvases;
    CollectRootCanvases(engine, canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        // The first graphic hit ends the search even when it has no control, so a plain panel
        // shields the buttons beneath it.
        if (Graphic* g = RaycastCanvas(**it, screenPos))
            return {g, ControlOf(*g)};
    }
    return {};
}

bool IsPointerOverUI(Engine& engine, Vec2 screenPos)
{
    return static_cast<bool>(RaycastUI(engine, screenPos));
}

// ---- event system ----

namespace
{
// Raw pointers, added in Awake and removed in OnDestroy. Their order matters: Current returns the
// first enabled system of an engine.
std::vector<EventSystem*>& LiveSystems()
{
    static std::vector<EventSystem*> systems;
    return systems;
}
} // namespace

void EventSystem::Awake()
{
    auto& live = LiveSystems();
    if (std::find(live.begin(), live.end(), this) == live.end())
        live.push_back(this);
    m_captures.reserve(10);
}

void EventSystem::OnDisable()
{
    // Controls held when input stops being handled are let go, so no pedal stays down.
    for (size_t i = 0; i < m_captures.size(); ++i)
    {
        Capture& c = m_captures[i];
        // The control is cleared before its handler runs, so a handler that ends up in Release
        // cannot lower the count a second time.
        if (Selectable* s = c.control)
        {
            c.control = nullptr;
            --s->m_pressCount;
            s->OnPointerCancel({c.fingerId, c.lastPosition, Vec2(0.0f), c.pressPosition});
        }
    }
    m_captures.clear();
}

// Only the counts are put right here; unlike OnDisable, no control gets a cancel call.
void EventSystem::OnDestroy()
{
    for (Capture& c : m_captures)
    {
        if (Selectable* s = c.control)
        {
            c.control = nullptr;
            --s->m_pressCount;
        }
    }
    m_captures.clear();
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool EventSystem::IsPointerOverUI(Vec2 screenPos) const
{
    return ui::IsPointerOverUI(GetEngine(), screenPos);
}

bool EventSystem::IsAnyPointerOverUI() const
{
    // A capture remembers where its finger started, so a drag that began on the UI still counts
    // after leaving it. The touches are tested too, at their present positions.
    for (const Capture& c : m_captures)
    {
        if (c.overUI)
            return true;
    }
    for (const Touch& t : GetInput().Touches())
    {
        if (IsPointerOverUI(t.position))
            return true;
    }
    return false;
}

// Null means either an untracked finger or one that holds no control.
Selectable* EventSystem::CapturedBy(int fingerId) const
{
    for (const Capture& c : m_captures)
    {
        if (c.fingerId == fingerId)
            return c.control;
    }
    return nullptr;
}

// The pointer is good only until m_captures gains or loses an entry.
EventSystem::Capture* EventSystem::Find(int fingerId)
{
    for (Capture& c : m_captures)
    {
        if (c.fingerId == fingerId)
            return &c;
    }
    return nullptr;
}

EventSystem* EventSystem::Current(const Engine& engine)
{
    for (EventSystem* system : LiveSystems())
    {
        if (&system->GetEngine() == &engine && system->IsActiveAndEnabled())
            return system;
    }
    return nullptr;
}

void EventSystem::Update()
{
    if (Current(GetEngine()) != this)
    {
        if (!m_warnedIdle)
            Log::Warning("UI",
                         "A second EventSystem is idle: one handles the touches (" + gameObject().name + ")");
        m_warnedIdle = true;
        return;
    }
    const std::vector<Touch>& touches = GetInput().Touches();
    for (size_t i = 0; i < touches.size(); ++i)
    {
        Touch t = touches[i]; // a copy: handlers may touch the input
        Capture* c = Find(t.fingerId);
        if (!c)
        {
            // A finger already down before this system saw it (held through a scene load, say) is
            // tracked but presses nothing: the tap that loaded the menu must not press its buttons.
            if (t.phase == TouchPhase::Began)
                Begin(t.fingerId, t.position);
            else if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                m_captures.push_back(
                    {t.fingerId, nullptr, IsPointerOverUI(t.position), t.position, t.position});
            continue;
        }
        // End erases the capture, so c must not be used after it.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            End(*c, t.position, t.phase == TouchPhase::Canceled);
        else
            Move(*c, t.position);
    }
    // Fingers that vanished without an end (input reset) are let go.
    for (size_t i = 0; i < m_captures.size();)
    {
        // The index stays put after End, because the erase moves the next capture into this slot.
        if (!GetInput().FindTouch(m_captures[i].fingerId))
            End(m_captures[i], m_captures[i].lastPosition, true);
        else
            ++i;
    }
}

void EventSystem::Begin(int fingerId, Vec2 position)
{
    RaycastHit hit = RaycastUI(GetEngine(), position);
    // A non-interactable control is not pressed, but the finger is still recorded as over the UI.
    Selectable* control = hit.control && hit.control->IsInteractable() ? hit.control : nullptr;
    m_captures.push_back({fingerId, control, static_cast<bool>(hit), position, position});
    if (control)
    {
        // Counted before the call because Button reads the count: the first finger makes it 1 and
        // fires onPress, a second makes it 2 and does not.
        ++control->m_pressCount;
        control->OnPointerDown({fingerId, position, Vec2(0.0f), position});
    }
}

void EventSystem::Move(Capture& c, Vec2 position)
{
    Vec2 delta = position - c.lastPosition;
    if (delta == Vec2(0.0f))
        return;
    c.lastPosition = position;
    Selectable* control = c.control;
    if (!control)
        return;
    if (!control->IsInteractable())
    {
        // Made non-interactable while held: it lets go now, as if the finger lifted off it.
        c.control = nullptr;
        --control->m_pressCount;
        control->OnPointerCancel({c.fingerId, position, delta, c.pressPosition});
        return;
    }
    // Measured from the press position, not the last one, so a slow drag adds up: ten moves of 3
    // pixels one way count as 30.
    if (control->PassesDragToScrollView() && glm::length(position - c.pressPosition) > dragThreshold)
    {
        HandOverToScrollView(c, position);
        // After a handover the scroll view has already had this movement as a drag.
        if (c.control != control)
            return;
    }
    control->OnDrag({c.fingerId, position, delta, c.pressPosition});
}

void EventSystem::HandOverToScrollView(Capture& c, Vec2 position)
{
    Selectable* control = c.control;
    // The search starts above the control, so a scroll view is never handed over to itself.
    const Transform* parent = control->transform().Parent();
    ScrollRect* scroll = parent ? parent->gameObject().GetComponentInParent<ScrollRect>() : nullptr;
    if (!scroll || !scroll->IsActiveAndEnabled() || !scroll->IsInteractable())
        return;
    c.control = scroll;
    --control->m_pressCount;
    // A cancel, not a release: a Button then fires onRelease but no onClick, so scrolling a list
    // does not tap its entry.
    control->OnPointerCancel({c.fingerId, position, Vec2(0.0f), c.pressPosition});
    ++scroll->m_pressCount;
    // The scroll view gets the press where the finger first landed, then the whole travel as one
    // drag: from (100, 100) to (100, 130) the delta is (0, 30).
    scroll->OnPointerDown({c.fingerId, c.pressPosition, Vec2(0.0f), c.pressPosition});
    scroll->OnDrag({c.fingerId, position, position - c.pressPosition, c.pressPosition});
}

void EventSystem::End(Capture& c, Vec2 position, bool canceled)
{
    Selectable* control = c.control;
    // Copied out first, since c refers to the entry about to be erased.
    PointerEventData e{c.fingerId, position, position - c.lastPosition, c.pressPosition};
    // Removed before the call: the handler may load scenes, disable controls or destroy us.
    size_t index = static_cast<size_t>(&c - m_captures.data());
    m_captures.erase(m_captures.begin() + static_cast<std::ptrdiff_t>(index));
    if (!control)
        return;
    // Movement that arrives together with the lift is delivered as a last drag.
    if (e.delta != Vec2(0.0f))
        control->OnDrag(e);
    // Lowered before the call: with two fingers on a Button the first lift leaves 1 and fires
    // nothing, the second leaves 0 and fires onRelease.
    --control->m_pressCount;
    if (canceled)
        control->OnPointerCancel(e);
    else
        control->OnPointerUp(e, control->rectTransform().ContainsScreenPoint(position));
}

// The captures stay in the list without a control, so a finger still down remains tracked and
// presses nothing more until it lifts and touches again.
void EventSystem::Release(Selectable& control)
{
    for (Capture& c : m_captures)
    {
        if (c.control != &control)
            continue;
        c.control = nullptr;
        --control.m_pressCount;
        control.OnPointerCancel({c.fingerId, c.lastPosition, Vec2(0.0f), c.pressPosition});
    }
}

// Asks every live system, idle ones included; where the control is not held, nothing happens.
void EventSystem::ReleaseControl(Selectable& control)
{
    for (EventSystem* system : LiveSystems())
        system->Release(control);
}

} // namespace engine::ui
