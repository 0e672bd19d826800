#pragma once
// Tweens: a value moved from where it is to a target over a duration, with an ease, advanced once per
// frame by scaled time (so a pause stops them), after the routines and before the late updates.
//
//   GetTweens().To(GetterSetter<float>{...}, 0.6f, loadingTime).SetEase(Ease::Linear).OnComplete([this]
//   {...});
//
// A tween is owned by the manager. The reference a factory returns is for chaining settings at once;
// keep a TweenHandle to reach the tween later. A tween with a target object dies with that object.
#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class GameObject;
class TweenManager;

enum class Ease : uint8_t
{
    Linear,
    OutQuad, ///< the default
    InQuad,
    InOutQuad,
    OutCubic,
    InOutSine,
    OutBack,   ///< overshoots by 1.70158 and settles
    OutBounce, ///< bounces to rest
    OutElastic
};

/// Eased fraction of t in 0..1.
float Evaluate(Ease ease, float t);

enum class LoopType : uint8_t
{
    Restart, ///< each loop starts again from the start value
    Yoyo     ///< every other loop runs backwards
};

struct TweenHandle
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Tween
{
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    /// loops -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> action);
    Tween& OnUpdate(std::function<void()> action);
    /// Ties the tween to an object: it is killed when the object is destroyed.
    Tween& SetTarget(GameObject* target);
    /// Runs on unscaled time, through pauses.
    Tween& SetUpdate(bool unscaledTime);

    TweenHandle Handle() const { return {m_id}; }
    float Duration() const { return m_duration; } ///< one loop, seconds, without the delay
    float Elapsed() const { return m_elapsed; }   ///< seconds since the tween was made, including delay
    bool IsComplete() const { return m_complete; }
    bool IsKilled() const { return m_killed; }
    GameObject* Target() const { return m_target; }

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween() = default;

    /// Captures start values the first time the tween is live.
    virtual void Begin() {}
    /// Applies the tween at an eased fraction 0..1.
    virtual void Apply(float easedFraction) = 0;
    /// Moves the tween to local time t (seconds after its delay); fires its callbacks.
    virtual void Goto(float t);

    uint64_t m_id = 0;
    float m_duration = 0.0f;
    float m_delay = 0.0f;
    float m_elapsed = 0.0f;
    Ease m_ease = Ease::OutQuad;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    bool m_started = false;
    bool m_complete = false;
    bool m_killed = false;
    bool m_unscaled = false;
    bool m_nested = false; ///< owned by a sequence, advanced by it
    GameObject* m_target = nullptr;
    std::function<void()> m_onComplete;
    std::function<void()> m_onUpdate;
};

/// A tween of one value through a getter and a setter.
template <typename T> class ValueTween final : public Tween
{
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_end(end)
    {
        m_duration = duration;
    }
    /// Starts from this value instead of the current one.
    ValueTween& From(const T& start)
    {
        m_start = start;
        m_hasFrom = true;
        return *this;
    }

protected:
    void Begin() override
    {
        if (!m_hasFrom && m_getter)
            m_start = m_getter();
    }
    void Apply(float f) override
    {
        if (m_setter)
            m_setter(Interpolate(m_start, m_end, f));
    }

private:
    static T Interpolate(const T& a, const T& b, float f);

    std::function<T()> m_getter;
    std::function<void(const T&)> m_setter;
    T m_start{};
    T m_end;
    bool m_hasFrom = false;
};

template <> inline float ValueTween<float>::Interpolate(const float& a, const float& b, float f)
{
    return a + (b - a) * f;
}
template <> inline Vec2 ValueTween<Vec2>::Interpolate(const Vec2& a, const Vec2& b, float f)
{
    return a + (b - a) * f;
}
template <> inline Vec3 ValueTween<Vec3>::Interpolate(const Vec3& a, const Vec3& b, float f)
{
    return a + (b - a) * f;
}
template <> inline Color ValueTween<Color>::Interpolate(const Color& a, const Color& b, float f)
{
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
template <> inline Quat ValueTween<Quat>::Interpolate(const Quat& a, const Quat& b, float f)
{
    // Eases such as out-back go past 1, which a plain slerp would clamp away.
    return glm::normalize(glm::slerp(a, b, f));
}

/// A timeline of tweens: Append puts one after everything so far, Join runs one alongside the last
/// appended, Insert places one at a time.
class Sequence final : public Tween
{
public:
    Sequence& Append(Tween& tween);
    Sequence& Join(Tween& tween);
    Sequence& Insert(float atSeconds, Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> action);

protected:
    void Apply(float) override {}
    void Goto(float t) override;

private:
    struct Item
    {
        float start;
        Tween* tween; ///< owned by the manager, marked nested
    };
    struct Callback
    {
        float at;
        std::function<void()> action;
        bool fired;
    };
    Tween& Adopt(Tween& tween);

    std::vector<Item> m_items;
    std::vector<Callback> m_callbacks;
    float m_lastStart = 0.0f;
    TweenManager* m_manager = nullptr;
    friend class TweenManager;
};

class TweenManager
{
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    template <typename T>
    ValueTween<T>& To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
    {
        auto tween = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        ValueTween<T>& ref = *tween;
        Add(std::move(tween));
        return ref;
    }
    Sequence& CreateSequence();
    /// A tween that only waits, for delayed completion actions on scaled time.
    Tween& Delay(float seconds);

    /// Advances every live tween by the frame's scaled (or, for unscaled tweens, real) time.
    void Update(float scaledDelta, float unscaledDelta);

    Tween* Find(TweenHandle handle) const;
    bool IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }
    /// Stops a tween where it is; with complete, jumps it to its end and fires its completion.
    void Kill(TweenHandle handle, bool complete = false);
    /// Kills every tween whose target is this object.
    void KillTarget(const GameObject* target);
    /// Kills every tween for which the predicate holds on its target (used when a scene unloads).
    void KillTargets(const std::function<bool(const GameObject*)>& predicate);
    void KillAll();
    int ActiveCount() const;

private:
    void Add(std::unique_ptr<Tween> tween);
    void Step(Tween& tween, float delta);
    void Collect();

    std::vector<std::unique_ptr<Tween>> m_tweens;
    uint64_t m_nextId = 1;
    int m_updating = 0;
};

} // namespace engine
