/*
 * Runs the routines and delayed calls that behaviours start. Start takes over a coroutine and
 * resumes it up to its first wait; after that, Tick resumes it once its wait is over, having first
 * run the delayed calls that are due. Stopping or cancelling just marks an entry. Collect destroys
 * and erases marked entries once m_running is back to 0, so indices and coroutine frames stay
 * valid while callbacks start or stop others.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <exception>

namespace engine
{

void Routine::promise_type::unhandled_exception()
{
    Log::Error("routine", "a routine threw; the game cannot continue safely");
    std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    // Without this test, self-assignment would destroy the coroutine and then keep its dead
    // handle.
    if (this != &other)
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    // Still set when the routine was never handed to a scheduler, as when StartCoroutine refuses
    // an inactive object; its body then never runs.
    if (m_handle)
        m_handle.destroy();
}

namespace detail
{
double ScaledNow(RoutineScheduler* scheduler)
{
    return scheduler ? scheduler->GetTime().time : 0.0;
}
double RealtimeNow(RoutineScheduler* scheduler)
{
    return scheduler ? scheduler->GetTime().unscaledTime : 0.0;
}
} // namespace detail

RoutineScheduler::~RoutineScheduler()
{
    for (Entry& e : m_entries)
    {
        if (e.handle)
            e.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    // Must come before the first resume, since the timed waits read their clock through it; with
    // no scheduler they would count from 0.
    h.promise().scheduler = this;
    uint64_t id = m_nextId++;
    // Started between frames (a test, the app), the routine's next wait may end in the coming frame.
    int frame = m_time.inFrame ? m_time.frameCount : m_time.frameCount - 1;
    // With frameCount at 10, a start between frames stores 9, so frame 10 may resume the routine;
    // a start inside frame 10 stores 10, and it waits for frame 11.
    m_entries.push_back({id, owner, h, frame, false});
    Resume(m_entries.size() - 1);
    // The routine may already have finished and been collected; the handle then simply names
    // nothing that runs.
    return {id};
}

void RoutineScheduler::Resume(size_t index)
{
    ++m_running;
    Routine::Handle h = m_entries[index].handle;
    h.resume(); // may start or stop routines, so the entry is looked up again afterwards
    // A routine started during the resume may have reallocated m_entries, but the index still
    // holds because m_running keeps Collect away.
    Entry& e = m_entries[index];
    if (m_time.inFrame)
        e.lastResumeFrame = m_time.frameCount;
    if (h.done())
        e.done = true;
    --m_running;
    if (m_running == 0)
        Collect();
}

// A routine that stops itself runs on to its next wait, and its frame is destroyed when the
// outermost resume or pass ends.
void RoutineScheduler::Stop(RoutineHandle handle)
{
    for (Entry& e : m_entries)
    {
        if (e.id == handle.id)
            e.done = true;
    }
    if (m_running == 0)
        Collect();
}

void RoutineScheduler::StopAll(const Behaviour* owner)
{
    for (Entry& e : m_entries)
    {
        if (e.owner == owner)
            e.done = true;
    }
    if (m_running == 0)
        Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    for (const Entry& e : m_entries)
    {
        if (e.id == handle.id)
            return !e.done;
    }
    return false;
}

int RoutineScheduler::RunningCount() const
{
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.done; }));
}

bool RoutineScheduler::IsDue(const Entry& e) const
{
    // Whatever the wait, a routine never runs twice in one frame.
    if (e.done || e.lastResumeFrame >= m_time.frameCount)
        return false;
    const RoutineWait& wait = e.handle.promise().wait;
    switch (wait.kind)
    {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledSeconds:
        // WaitForSeconds(1.5f) begun at time 2.0 stores 3.5 and ends in the first pass at or after
        // that time, not exactly on it.
        return m_time.time >= wait.until;
    case WaitKind::RealtimeSeconds:
        return m_time.unscaledTime >= wait.until;
    case WaitKind::Until:
        return !wait.predicate || wait.predicate();
    case WaitKind::Routine:
        // A stopped or already collected routine counts as finished. A child started by the
        // waiting routine sits later in the list, so if it ends in frame 10 the parent goes on in
        // frame 11.
        return !IsRunning({wait.routineId});
    }
    return true;
}

void RoutineScheduler::Tick()
{
    // Held for the whole pass, so that a routine ending inside it cannot erase entries and shift
    // the ones still to be visited.
    ++m_running;
    RunDelayedCalls();
    // Routines started during this pass wait for the next frame: only walk the ones there now.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (IsDue(m_entries[i]))
            Resume(i);
    }
    --m_running;
    if (m_running == 0)
        Collect();
}

void RoutineScheduler::Collect()
{
    // Finished routines go in place, keeping the order of the rest: stable_partition would take a
    // temporary buffer from the heap every time a routine ends, in the middle of play.
    for (Entry& e : m_entries)
    {
        // Handles do not own their frames, so each must be destroyed before its entry is erased.
        // Destroying a frame that is still executing is undefined, hence the wait for m_running to
        // reach 0.
        if (e.done)
            e.handle.destroy();
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.done; }),
                    m_entries.end());
    m_delayed.erase(
        std::remove_if(m_delayed.begin(), m_delayed.end(), [](const Delayed& d) { return d.cancelled; }),
        m_delayed.end());
}

void RoutineScheduler::Invoke(Behaviour* owner, std::string_view name, std::function<void()> fn, float delay,
                              float repeatRate)
{
    // A negative delay counts as 0. A call added by another delayed call waits for the next pass
    // even with no delay.
    m_delayed.push_back(
        {owner, std::string(name), std::move(fn), m_time.time + std::max(0.0f, delay), repeatRate, false});
}

void RoutineScheduler::CancelInvoke(const Behaviour* owner)
{
    for (Delayed& d : m_delayed)
    {
        if (d.owner == owner)
            d.cancelled = true;
    }
    if (m_running == 0)
        Collect();
}

void RoutineScheduler::CancelInvoke(const Behaviour* owner, std::string_view name)
{
    for (Delayed& d : m_delayed)
    {
        if (d.owner == owner && d.name == name)
            d.cancelled = true;
    }
    if (m_running == 0)
        Collect();
}

bool RoutineScheduler::IsInvoking(const Behaviour* owner, std::string_view name) const
{
    // A one-shot call is marked cancelled before its function runs, so inside that function this
    // is already false unless it was invoked again.
    return std::any_of(m_delayed.begin(), m_delayed.end(),
                       [&](const Delayed& d) { return d.owner == owner && !d.cancelled && d.name == name; });
}

bool RoutineScheduler::IsInvoking(const Behaviour* owner) const
{
    return std::any_of(m_delayed.begin(), m_delayed.end(),
                       [&](const Delayed& d) { return d.owner == owner && !d.cancelled; });
}

void RoutineScheduler::RunDelayedCalls()
{
    size_t count = m_delayed.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (m_delayed[i].cancelled || m_time.time < m_delayed[i].due)
            continue;
        // The call may add or cancel delayed calls, so copy what is needed first.
        std::function<void()> fn = m_delayed[i].fn;
        // Stepping from the due time, not from now, avoids drift: due at 2.0 with a rate of 0.5
        // and run at 2.03, the next is due at 2.5. After a long frame, missed repeats catch up one
        // per pass.
        if (m_delayed[i].repeatRate > 0.0f)
            m_delayed[i].due += m_delayed[i].repeatRate;
        else
            m_delayed[i].cancelled = true;
        // Calling an empty std::function would throw.
        if (fn)
            fn();
    }
}

} // namespace engine
