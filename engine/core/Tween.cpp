/*
 * Advances timed values and timelines and frees them once they are done. Each update adds the
 * frame's time to a tween's clock and, past the delay, hands the remainder to Goto, which applies
 * the eased value and runs the actions. A sequence passes its own time on to its children, which
 * the manager no longer steps itself. Killing and completing only set flags; Collect does the
 * freeing, and waits while an update or a kill is in progress.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine
{

// Clamps the input but not the result: OutBack at 0.5 gives about 1.088, so setters must accept
// values beyond the target.
float Evaluate(Ease ease, float t)
{
    t = math::Clamp01(t);
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InQuad:
        return t * t;
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutSine:
        return -(std::cos(math::kPi * t) - 1.0f) / 2.0f;
    case Ease::OutBack:
    {
        const float c1 = 1.70158f;
        // One more than c1, which makes the curve start at exactly 0: with u = -1 the sum is 1 -
        // c3 + c1.
        const float c3 = c1 + 1.0f;
        float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce:
    {
        // This is 2.75 squared, so the first arc reaches 1 at t = 1/2.75. Each later arc is
        // shifted and raised to meet 1 at both edges; the second dips to 0.75.
        const float n1 = 7.5625f;
        const float d1 = 2.75f;
        if (t < 1.0f / d1)
            return n1 * t * t;
        if (t < 2.0f / d1)
        {
            t -= 1.5f / d1;
            return n1 * t * t + 0.75f;
        }
        if (t < 2.5f / d1)
        {
            t -= 2.25f / d1;
            return n1 * t * t + 0.9375f;
        }
        t -= 2.625f / d1;
        return n1 * t * t + 0.984375f;
    }
    case Ease::OutElastic:
    {
        // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
        if (t <= 0.0f || t >= 1.0f)
            return t;
        const float c4 = 2.0f * math::kPi / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    }
    }
    return t;
}

// ---------------------------------------------------------------------------------------------
// Tween

Tween& Tween::SetEase(Ease ease)
{
    m_ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    m_delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    // Zero becomes a single run; a negative count never satisfies the finish test in Goto and so
    // repeats.
    m_loops = loops == 0 ? 1 : loops;
    m_loopType = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action)
{
    m_onComplete = std::move(action);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action)
{
    m_onUpdate = std::move(action);
    return *this;
}

Tween& Tween::SetTarget(GameObject* target)
{
    m_target = target;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime)
{
    m_unscaled = unscaledTime;
    return *this;
}

void Tween::Goto(float t)
{
    if (m_complete || m_killed)
        return;
    // Start values are captured on the first call, after the delay, so changes made to the value
    // while waiting are respected.
    if (!m_started)
    {
        m_started = true;
        Begin();
    }
    bool finished = m_loops > 0 && t >= m_duration * static_cast<float>(m_loops);
    // Stays 1 for a finished tween or one of zero duration, so both land on the end of a loop.
    float fraction = 1.0f;
    int loop = 0;
    if (finished)
        loop = m_loops - 1;
    else if (m_duration > 0.0f)
    {
        // With duration 2 and t = 5, this is loop 2 at fraction 0.5.
        loop = static_cast<int>(std::floor(t / m_duration));
        fraction = (t - static_cast<float>(loop) * m_duration) / m_duration;
    }
    // Odd loops run backwards, so a two-loop yoyo finishes at its start value.
    if (m_loopType == LoopType::Yoyo && (loop % 2) == 1)
        fraction = 1.0f - fraction;
    Apply(Evaluate(m_ease, fraction));
    if (m_onUpdate)
        m_onUpdate();
    // Killed by its own update action: stopped where it is, so it does not complete.
    if (finished && !m_killed)
    {
        // Set before the action runs, so a Find or Kill from inside it already sees the tween as
        // finished.
        m_complete = true;
        if (m_onComplete)
            m_onComplete();
    }
}

// ---------------------------------------------------------------------------------------------
// Sequence

Tween& Sequence::Adopt(Tween& tween)
{
    // Makes Step skip the tween and keeps Collect from freeing it while the sequence holds its
    // pointer.
    tween.m_nested = true;
    return tween;
}

Sequence& Sequence::Append(Tween& tween)
{
    // The old end becomes the start, and is remembered so that a following Join begins at the same
    // moment.
    m_lastStart = m_duration;
    return Insert(m_lastStart, tween);
}

Sequence& Sequence::Join(Tween& tween)
{
    return Insert(m_lastStart, tween);
}

// The length is measured here, so set a child's delay and loops before adding it. At 1 s, with a
// 0.5 s delay and three loops of 2 s, the sequence lasts at least 7.5 s. An endless child counts
// as one loop. Join's reference start is left alone.
Sequence& Sequence::Insert(float atSeconds, Tween& tween)
{
    Adopt(tween);
    m_items.push_back({atSeconds, &tween});
    int loops = std::max(1, tween.m_loops);
    m_duration =
        std::max(m_duration, atSeconds + tween.m_delay + tween.Duration() * static_cast<float>(loops));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    m_duration += std::max(0.0f, seconds);
    // A Join after an interval starts where the gap ends.
    m_lastStart = m_duration;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action)
{
    m_callbacks.push_back({m_duration, std::move(action), false});
    m_lastStart = m_duration;
    return *this;
}

void Sequence::Goto(float t)
{
    if (m_complete || m_killed)
        return;
    m_started = true;
    for (const Item& item : m_items)
    {
        // A child starting at 1 with delay 0.5 gets local time 0.5 when t is 2; a negative result
        // means it has not begun.
        float local = t - item.start - item.tween->m_delay;
        if (local >= 0.0f && !item.tween->m_killed)
            item.tween->Goto(local);
    }
    // An item's action killed the sequence: it stops here, with no later callbacks or completion.
    if (m_killed)
        return;
    for (Callback& cb : m_callbacks)
    {
        // A long frame can pass several callbacks; they all fire now, in the order they were
        // appended.
        if (!cb.fired && t >= cb.at)
        {
            cb.fired = true;
            if (cb.action)
                cb.action();
        }
    }
    if (m_onUpdate)
        m_onUpdate();
    if (t >= m_duration)
    {
        m_complete = true;
        if (m_onComplete)
            m_onComplete();
    }
}

// ---------------------------------------------------------------------------------------------
// TweenManager

void TweenManager::Add(std::unique_ptr<Tween> tween)
{
    // Ids start at 1, leaving 0 for an empty handle.
    tween->m_id = m_nextId++;
    m_tweens.push_back(std::move(tween));
}

Sequence& TweenManager::CreateSequence()
{
    auto seq = std::make_unique<Sequence>();
    seq->m_manager = this;
    seq->m_ease = Ease::Linear; // a sequence's children carry their own eases
    // The reference outlives growth of the list, because the list stores pointers and the tween
    // itself does not move.
    Sequence& ref = *seq;
    Add(std::move(seq));
    return ref;
}

namespace
{
class DelayTween final : public Tween
{
public:
    explicit DelayTween(float seconds) { m_duration = seconds; }

protected:
    void Apply(float) override {}
};
} // namespace

Tween& TweenManager::Delay(float seconds)
{
    auto tween = std::make_unique<DelayTween>(std::max(0.0f, seconds));
    Tween& ref = *tween;
    Add(std::move(tween));
    return ref;
}

void TweenManager::Step(Tween& tween, float delta)
{
    if (tween.m_killed || tween.m_complete || tween.m_nested)
        return;
    // The clock includes the delay, which is subtracted again before Goto.
    tween.m_elapsed += delta;
    if (tween.m_elapsed < tween.m_delay)
        return;
    tween.Goto(tween.m_elapsed - tween.m_delay);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta)
{
    // Holds off Collect, so a kill from an action cannot shrink the list under this loop.
    ++m_updating;
    // Completion actions may start new tweens; those begin with the next frame.
    size_t count = m_tweens.size();
    // Indexed because an action may add a tween and reallocate the list, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i)
    {
        Tween& tween = *m_tweens[i];
        Step(tween, tween.m_unscaled ? unscaledDelta : scaledDelta);
    }
    --m_updating;
    Collect();
}

Tween* TweenManager::Find(TweenHandle handle) const
{
    for (const auto& tween : m_tweens)
    {
        // A finished tween may still be stored until collection, yet is reported as gone.
        if (tween->m_id == handle.id)
            return tween->m_killed || tween->m_complete ? nullptr : tween.get();
    }
    return nullptr;
}

void TweenManager::Kill(TweenHandle handle, bool complete)
{
    Tween* tween = Find(handle);
    if (!tween)
        return;
    // The completion action may kill tweens too; their collection must wait, or it would free this
    // tween (complete by then) while its action runs.
    ++m_updating;
    if (complete)
    {
        float end =
            tween->m_loops > 0 ? tween->Duration() * static_cast<float>(tween->m_loops) : tween->Duration();
        tween->Goto(end);
    }
    tween->m_killed = true;
    --m_updating;
    Collect();
}

void TweenManager::KillTarget(const GameObject* target)
{
    if (!target)
        return;
    KillTargets([target](const GameObject* t) { return t == target; });
}

void TweenManager::KillTargets(const std::function<bool(const GameObject*)>& predicate)
{
    for (auto& tween : m_tweens)
    {
        // Tweens without a target are skipped, so the predicate never receives null.
        if (tween->m_target && predicate(tween->m_target))
            tween->m_killed = true;
    }
    Collect();
}

void TweenManager::KillAll()
{
    for (auto& tween : m_tweens)
        tween->m_killed = true;
    Collect();
}

// Includes tweens still in their delay and unfinished children of sequences.
int TweenManager::ActiveCount() const
{
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(),
                                          [](const auto& t) { return !t->m_killed && !t->m_complete; }));
}

void TweenManager::Collect()
{
    // Update or Kill is still using a tween further up the call stack; each collects once it is
    // done.
    if (m_updating > 0)
        return;
    // A finished sequence releases its children, which then go with it.
    bool changed = true;
    // Repeats because a sequence inside another may sit earlier in the list: it is killed during
    // one pass and releases its own children in the next.
    while (changed)
    {
        changed = false;
        for (auto& tween : m_tweens)
        {
            auto* seq = dynamic_cast<Sequence*>(tween.get());
            if (!seq || !(seq->m_killed || seq->m_complete) || seq->m_items.empty())
                continue;
            for (const Sequence::Item& item : seq->m_items)
            {
                // Without this the erase below would keep the child, as nested tweens are never
                // removed.
                item.tween->m_nested = false;
                item.tween->m_killed = true;
            }
            // Drops pointers about to dangle, and marks the sequence as handled so the loop ends.
            seq->m_items.clear();
            changed = true;
        }
    }
    m_tweens.erase(std::remove_if(m_tweens.begin(), m_tweens.end(),
                                  [](const auto& t)
                                  { return !t->m_nested && (t->m_killed || t->m_complete); }),
                   m_tweens.end());
}

} // namespace engine
