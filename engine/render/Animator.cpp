/*
 * Plays keyframed transform clips through a small state machine and cross-fades from one state to
 * the next. Update feeds the frame time to Advance, which takes at most one transition, moves the
 * clocks on and then poses the transforms below the animator's own. Sampling runs from clip to
 * curve to key pair, and the result is mixed into the pose the transform already has. The
 * controller pointer can be swapped from outside, so setters, Play and Advance compare it with the
 * one last bound and reset first when it differs.
 */
#include "engine/render/Animator.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr const char* kTag = "animator";

// Needs at least one key, sorted by time. Times outside the keys hold the first or last value
// rather than extrapolate.
template <typename T, typename Mix> T SampleKeys(const std::vector<Keyframe<T>>& keys, float t, Mix mix)
{
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // Finds the first key later than t. The two checks above rule out both ends, so next and the
    // key before it exist. Keys at 0, 1 and 3 with t = 2 give the pair 1 and 3 and f = 0.5. Where
    // two keys share a time, the later listed one becomes prev.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Keyframe<T>& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0.0f ? (t - prev->time) / span : 1.0f;
    return mix(prev->value, next->value, f);
}

Vec3 MixVec(const Vec3& a, const Vec3& b, float f)
{
    return a + (b - a) * f;
}
Quat MixQuat(const Quat& a, const Quat& b, float f)
{
    return glm::slerp(a, b, f);
}

float ClipTime(const AnimationClip& clip, float t)
{
    // Also keeps a zero length out of fmod below.
    if (clip.length <= 0.0f)
        return 0.0f;
    if (clip.loop)
    {
        // fmod keeps the sign of t, which a negative speed can make negative: -0.5 in a 2 second
        // clip becomes 1.5. A t of exactly the length wraps to 0.
        const float wrapped = std::fmod(t, clip.length);
        return wrapped < 0.0f ? wrapped + clip.length : wrapped;
    }
    return math::Clamp(t, 0.0f, clip.length);
}

Transform* Target(Transform& root, const std::string& path)
{
    return path.empty() ? &root : root.Find(path);
}

// Poses one curve, blending with the pose already there by weight (1 replaces it).
void ApplyCurve(Transform& target, const TransformCurve& curve, float t, float weight)
{
    // A channel without keys is skipped, since SampleKeys reads the first key, and that part of
    // the transform stays as it was. With weight 0.25, a position at 2 and a key value of 6 give
    // 3.
    if (!curve.position.empty())
        target.SetLocalPosition(
            MixVec(target.LocalPosition(), SampleKeys(curve.position, t, MixVec), weight));
    if (!curve.rotation.empty())
        target.SetLocalRotation(
            MixQuat(target.LocalRotation(), SampleKeys(curve.rotation, t, MixQuat), weight));
    if (!curve.scale.empty())
        target.SetLocalScale(MixVec(target.LocalScale(), SampleKeys(curve.scale, t, MixVec), weight));
}

void SampleClip(const AnimationClip& clip, Transform& root, float t, float weight)
{
    const float ct = ClipTime(clip, t);
    // A curve whose path finds no transform is passed over, so one clip can serve hierarchies that
    // lack some of its parts.
    for (const TransformCurve& curve : clip.curves)
        if (Transform* target = Target(root, curve.path))
            ApplyCurve(*target, curve, ct, weight);
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Clips and controllers

TransformCurve& AnimationClip::Curve(std::string_view path)
{
    for (TransformCurve& c : curves)
        if (c.path == path)
            return c;
    // Growing the vector can move its elements, so a reference returned earlier may dangle after a
    // new path is added.
    curves.push_back({std::string(path), {}, {}, {}});
    return curves.back();
}

void AnimationClip::Sample(Transform& root, float t) const
{
    SampleClip(*this, root, t, 1.0f);
}

int AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed)
{
    states.push_back({std::move(name), std::move(clip), speed});
    // This index is what transitions and defaultState refer to, so reordering the states would
    // break them.
    return static_cast<int>(states.size()) - 1;
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type, int defaultValue)
{
    parameters.push_back({std::move(name), type, defaultValue});
}

AnimatorTransition&
AnimatorController::AddTransition(int from, int to, std::vector<AnimatorCondition> conditions, float duration)
{
    // The -1 means no exit time. The caller sets one through the returned reference, before adding
    // another transition, and must do so when there are no conditions or TakeTransitions ignores
    // the entry.
    transitions.push_back({from, to, std::move(conditions), -1.0f, duration});
    return transitions.back();
}

int AnimatorController::FindState(std::string_view name) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------------
// Parameters

Animator::ParameterValue* Animator::FindParameter(std::string_view name, AnimatorParameterType type)
{
    // Binds a newly assigned controller first, so the value lands among its parameters and is not
    // looked up in the old set.
    if (controller.get() != m_boundController)
        ResetToDefault();
    for (ParameterValue& p : m_values)
        if (p.name == name)
        {
            if (p.type == type)
                return &p;
            Log::Warning(kTag, "Parameter '" + std::string(name) + "' is of another type.");
            return nullptr;
        }
    Log::Warning(kTag, "Parameter '" + std::string(name) + "' does not exist.");
    return nullptr;
}

const Animator::ParameterValue* Animator::FindParameter(std::string_view name) const
{
    for (const ParameterValue& p : m_values)
        if (p.name == name)
            return &p;
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (ParameterValue* p = FindParameter(name, AnimatorParameterType::Bool))
        p->value = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const
{
    const ParameterValue* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Bool && p->value != 0;
}

void Animator::SetInteger(std::string_view name, int value)
{
    if (ParameterValue* p = FindParameter(name, AnimatorParameterType::Int))
        p->value = value;
}

int Animator::GetInteger(std::string_view name) const
{
    const ParameterValue* p = FindParameter(name);
    return p && p->type == AnimatorParameterType::Int ? p->value : 0;
}

// ---------------------------------------------------------------------------------------------------
// Playing

std::string_view Animator::CurrentStateName() const
{
    if (!controller || m_state < 0 || m_state >= static_cast<int>(controller->states.size()))
        return {};
    return controller->states[m_state].name;
}

void Animator::ResetToDefault()
{
    // Values already set survive a change of controller when the new one has the same parameter.
    std::vector<ParameterValue> old = std::move(m_values);
    m_values.clear();
    m_boundController = controller.get();
    // Stays -1 when there is no controller or it has no states, which is what makes Advance return
    // early.
    m_state = -1;
    m_time = m_fadeTime = m_fadeDuration = 0.0f;
    m_fromState = -1;
    if (!controller)
        return;
    for (const AnimatorParameter& p : controller->parameters)
    {
        int value = p.defaultValue;
        for (const ParameterValue& o : old)
            if (o.name == p.name && o.type == p.type)
                value = o.value;
        m_values.push_back({p.name, p.type, value});
    }
    // An out-of-range default is pulled in: 5 with three states picks state 2.
    if (!controller->states.empty())
        m_state = math::Clamp(controller->defaultState, 0, static_cast<int>(controller->states.size()) - 1);
}

void Animator::OnEnable()
{
    // Enabling starts the controller afresh from its default state (parameters are kept), which is
    // how a touched obstacle begins its fall.
    const std::vector<ParameterValue> kept = m_values;
    ResetToDefault();
    for (ParameterValue& v : m_values)
        for (const ParameterValue& k : kept)
            if (k.name == v.name && k.type == v.type)
                v.value = k.value;
}

void Animator::Play(std::string_view stateName)
{
    // Without this the name would be found in the new controller, but the next Advance would reset
    // and lose the state chosen here.
    if (controller.get() != m_boundController)
        ResetToDefault();
    const int index = controller ? controller->FindState(stateName) : -1;
    // An unknown name leaves the current state and any fade running.
    if (index < 0)
    {
        Log::Warning(kTag, "Animator has no state '" + std::string(stateName) + "'");
        return;
    }
    m_state = index;
    m_time = 0.0f;
    m_fadeDuration = 0.0f;
    m_fromState = -1;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    for (const AnimatorCondition& c : t.conditions)
    {
        const ParameterValue* p = FindParameter(c.parameter);
        // A missing parameter counts as 0, so IfNot passes and If fails. The type is not checked:
        // an integer of 2 satisfies If.
        const int v = p ? p->value : 0;
        bool ok = false;
        switch (c.mode)
        {
        case ConditionMode::If:
            ok = v != 0;
            break;
        case ConditionMode::IfNot:
            ok = v == 0;
            break;
        case ConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case ConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        case ConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case ConditionMode::Less:
            ok = v < c.threshold;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::TakeTransitions()
{
    const AnimatorState& current = controller->states[m_state];
    // A state without a usable clip counts as one second long, so its exit times read as seconds.
    const float length = current.clip && current.clip->length > 0.0f ? current.clip->length : 1.0f;
    // The state's time is not wrapped for looping clips: 3 seconds into a 2 second loop gives 1.5,
    // so an exit time above 1 waits for later rounds.
    const float normalized = m_time / length;
    for (const AnimatorTransition& t : controller->transitions)
    {
        // Skipping transitions into the current state keeps an any-state transition from
        // restarting it every frame while its conditions hold.
        if ((t.from != kAnyState && t.from != m_state) || t.to == m_state)
            continue;
        if (t.to < 0 || t.to >= static_cast<int>(controller->states.size()))
            continue;
        if (t.exitTime >= 0.0f && normalized < t.exitTime)
            continue;
        if (t.conditions.empty() && t.exitTime < 0.0f)
            continue; // would fire forever: a designer's slip, not a transition
        if (!ConditionsHold(t))
            continue;
        // The old state and its time must be saved before they are overwritten. If a fade was
        // still running, its source is dropped and the new fade starts from the state that was
        // fading in.
        m_fromState = m_state;
        m_fromTime = m_time;
        m_state = t.to;
        m_time = 0.0f;
        m_fadeTime = 0.0f;
        m_fadeDuration = std::max(t.duration, 0.0f);
        return; // one transition per frame, first listed wins
    }
}

void Animator::Pose()
{
    Transform& root = transform();
    // IsInTransition requires a positive duration, so this never divides by zero. A fade 0.05
    // seconds into 0.2 gives 0.25.
    const float weight = IsInTransition() ? m_fadeTime / m_fadeDuration : 1.0f;
    // The source is posed in full first and the target is then mixed over it, so the order
    // matters. Redoing the source each frame keeps the blend from building on the last frame's
    // result.
    if (weight < 1.0f && m_fromState >= 0)
        if (const auto& from = controller->states[m_fromState].clip)
            SampleClip(*from, root, m_fromTime, 1.0f);
    if (const auto& clip = controller->states[m_state].clip)
        SampleClip(*clip, root, m_time, weight);
}

void Animator::Update()
{
    Advance(GetTime().deltaTime);
}

void Animator::Advance(float dt)
{
    if (controller.get() != m_boundController)
        ResetToDefault();
    if (!controller || m_state < 0)
        return;
    // Runs before the clocks move, so exit times are judged on the time last posed and a state
    // just entered already gets this frame's step.
    TakeTransitions();
    const float step = dt * speed;
    // The state's own speed scales only its clip, while the fade below follows the animator's
    // speed alone: at speed 2 a 0.2 second fade takes 0.1.
    m_time += step * controller->states[m_state].speed;
    if (IsInTransition())
    {
        m_fadeTime += step;
        if (m_fromState >= 0)
            m_fromTime += step * controller->states[m_fromState].speed;
    }
    Pose();
}

} // namespace engine
