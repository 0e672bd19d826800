#pragma once
// Runs the routines and the delayed calls ("Invoke") of every behaviour, once per frame after the
// updates. Owners are raw pointers: the engine stops an owner's work before the owner goes away.
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Behaviour;

class RoutineScheduler
{
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine at once up to its first wait, then once per frame while its wait is over.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    /// Calls fn after delay seconds of scaled time, then every repeatRate seconds if it is above 0.
    void Invoke(Behaviour* owner, std::string_view name, std::function<void()> fn, float delay,
                float repeatRate = 0.0f);
    void CancelInvoke(const Behaviour* owner);
    void CancelInvoke(const Behaviour* owner, std::string_view name);
    bool IsInvoking(const Behaviour* owner, std::string_view name) const;
    bool IsInvoking(const Behaviour* owner) const;

    /// The frame's pass: due delayed calls first, then routines whose wait is over.
    void Tick();

    const Time& GetTime() const { return m_time; }

private:
    struct Entry
    {
        uint64_t id;
        Behaviour* owner;
        Routine::Handle handle;
        int lastResumeFrame;
        bool done;
    };
    struct Delayed
    {
        Behaviour* owner;
        std::string name;
        std::function<void()> fn;
        double due;
        float repeatRate;
        bool cancelled;
    };

    bool IsDue(const Entry& entry) const;
    void Resume(size_t index);
    void Collect();
    void RunDelayedCalls();

    const Time& m_time;
    std::vector<Entry> m_entries;
    std::vector<Delayed> m_delayed;
    uint64_t m_nextId = 1;
    int m_running = 0; ///< nesting depth of Tick/Start, so frames are never destroyed while they run
};

} // namespace engine
