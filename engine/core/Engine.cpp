#include "engine/core/Engine.h"

#include "engine/base/Log.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace engine
{

Engine::Engine(ProgressStore* store, IPlatform* platform) : m_store(store), m_platform(platform)
{
    if (!m_platform)
    {
        m_ownedPlatform = std::make_unique<HeadlessPlatform>();
        m_platform = m_ownedPlatform.get();
    }
}

Engine::~Engine()
{
    // Behaviours may still reach the engine's services while their scenes go, so scenes go first.
    scenes.UnloadAll();
    tweens.KillAll();
}

ProgressStore& Engine::Store() const
{
    if (!m_store)
    {
        Log::Error("engine", "the progress store was read before one was set");
        std::abort();
    }
    return *m_store;
}

void Engine::SetPlatform(IPlatform* platform)
{
    if (platform)
    {
        m_platform = platform;
        m_ownedPlatform.reset();
    }
}

void Engine::SetAudio(AudioSystem* audio, std::function<void(float)> endOfFrame)
{
    m_audio = audio;
    m_audioEndOfFrame = audio ? std::move(endOfFrame) : std::function<void(float)>{};
}

void Engine::AdvanceTime(float realSeconds)
{
    float real = std::isfinite(realSeconds) && realSeconds > 0.0f ? realSeconds : 0.0f;
    float scale = std::isfinite(time.timeScale) && time.timeScale > 0.0f ? time.timeScale : 0.0f;
    time.unscaledDeltaTime = real;
    time.deltaTime = std::min(real, time.maximumDeltaTime) * scale;
    // A short running average keeps camera motion steady through one slow frame.
    time.smoothDeltaTime =
        time.frameCount == 0 ? time.deltaTime : time.smoothDeltaTime * 0.8f + time.deltaTime * 0.2f;
    time.time += time.deltaTime;
    time.unscaledTime += real;
}

void Engine::RunPhysicsSteps()
{
    m_stepsLastFrame = 0;
    const double step = time.fixedDeltaTime > 0.0f ? time.fixedDeltaTime : 0.02;
    m_fixedAccumulator += time.deltaTime;
    // The small tolerance keeps a frame of exactly one step from being counted as just under it.
    while (m_fixedAccumulator + 1e-7 >= step)
    {
        m_fixedAccumulator -= step;
        time.inFixedTimeStep = true;
        scenes.ForEachScene([](Scene& s) { s.FixedUpdate(); });
        scenes.ForEachScene(
            [&](Scene& s)
            {
                if (IPhysicsWorld* world = s.Physics())
                    world->Step(static_cast<float>(step));
            });
        time.fixedTime += step;
        time.inFixedTimeStep = false;
        scenes.ForEachScene(
            [](Scene& s)
            {
                if (IPhysicsWorld* world = s.Physics())
                    world->DispatchContacts();
            });
        // Objects woken by a contact start before the next step, as they would in the next frame.
        scenes.ForEachScene([](Scene& s) { s.RunStarts(); });
        ++m_stepsLastFrame;
    }
}

void Engine::Frame(float realSeconds)
{
    time.inFrame = true;
    scenes.ApplyPendingLoad();
    AdvanceTime(realSeconds);
    input.BeginFrame(time.unscaledDeltaTime);
    scenes.ForEachScene([](Scene& s) { s.RunStarts(); });
    RunPhysicsSteps();
    scenes.ForEachScene([](Scene& s) { s.RunStarts(); });
    scenes.ForEachScene([](Scene& s) { s.Update(); });
    routines.Tick();
    tweens.Update(time.deltaTime, time.unscaledDeltaTime);
    scenes.ForEachScene([](Scene& s) { s.LateUpdate(); });
    scenes.ForEachScene([](Scene& s) { s.EndFrame(); });
    scenes.AdvanceBackgroundLoads();
    // After the late updates and destroys, so this frame's volume tweens and removed sources count.
    if (m_audioEndOfFrame)
        m_audioEndOfFrame(time.unscaledDeltaTime);
    ++time.frameCount;
    time.inFrame = false;
}

void Engine::RunFrames(int n, float realSeconds)
{
    for (int i = 0; i < n; ++i)
        Frame(realSeconds);
}

} // namespace engine
