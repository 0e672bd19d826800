#pragma once
// Routines: C++20 coroutines owned by a behaviour, resumed once per frame after the updates.
//
//   engine::Routine LevelManager::FailRoutine()
//   {
//       co_await engine::WaitForSeconds(1.5f); // scaled time: stops while the time scale is 0
//       ShowPanel();
//   }
//   StartCoroutine(FailRoutine());
//
// A routine runs at once up to its first wait. It is stopped (its frame destroyed, so nothing after
// the wait runs) when its behaviour's object is deactivated or destroyed, or its scene unloads.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine
{

class RoutineScheduler;

enum class WaitKind : uint8_t
{
    NextFrame,
    ScaledSeconds,
    RealtimeSeconds,
    Until,
    Routine
};

/// What a suspended routine waits for; filled in by the awaitables below.
struct RoutineWait
{
    WaitKind kind = WaitKind::NextFrame;
    double until = 0.0;              ///< scaled or unscaled clock time to wake at, seconds
    std::function<bool()> predicate; ///< for Until
    uint64_t routineId = 0;          ///< for Routine: wake when that routine has finished
};

class Routine
{
public:
    struct promise_type
    {
        RoutineScheduler* scheduler = nullptr;
        RoutineWait wait;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine over to a scheduler; this object is empty afterwards.
    Handle Release()
    {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    Handle m_handle = nullptr;
};

/// Names one started routine; stays safe to use after the routine is gone.
struct RoutineHandle
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail
{
double ScaledNow(RoutineScheduler* scheduler);
double RealtimeNow(RoutineScheduler* scheduler);
} // namespace detail

/// Waits this many seconds of scaled time.
struct WaitForSeconds
{
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = {
            WaitKind::ScaledSeconds, detail::ScaledNow(h.promise().scheduler) + seconds, {}, 0};
    }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time: runs on while the game is paused.
struct WaitForSecondsRealtime
{
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = {
            WaitKind::RealtimeSeconds, detail::RealtimeNow(h.promise().scheduler) + seconds, {}, 0};
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame's routine pass.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = {WaitKind::NextFrame, 0.0, {}, 0}; }
    void await_resume() const noexcept {}
};

/// Waits until the predicate holds; checked once per frame.
struct WaitUntil
{
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h)
    {
        h.promise().wait = {WaitKind::Until, 0.0, std::move(predicate), 0};
    }
    void await_resume() const noexcept {}
};

/// co_await on a started routine's handle waits until that routine has finished.
struct WaitForRoutine
{
    RoutineHandle routine;
    bool await_ready() const noexcept { return routine.id == 0; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = {WaitKind::Routine, 0.0, {}, routine.id};
    }
    void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(RoutineHandle handle)
{
    return WaitForRoutine{handle};
}

} // namespace engine
