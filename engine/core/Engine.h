#pragma once
// The engine a game runs on: time, input, scenes, routines, tweens and the device's services, and
// the frame that drives them. One per run (tests make as many as they like).
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <functional>
#include <memory>

namespace engine
{

class AudioSystem;
class ProgressStore;

/// The screen (or window) the game draws to, in pixels.
struct Screen
{
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
};

class Engine
{
public:
    /// The store and platform are the caller's; without a platform the engine keeps a headless one.
    explicit Engine(ProgressStore* store = nullptr, IPlatform* platform = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Input input;
    Screen screen;
    RoutineScheduler routines{time};
    TweenManager tweens;
    SceneManager scenes{*this};

    ProgressStore& Store() const;
    bool HasStore() const { return m_store != nullptr; }
    void SetStore(ProgressStore* store) { m_store = store; }
    IPlatform& Platform() const { return *m_platform; }
    void SetPlatform(IPlatform* platform);

    /// The audio system sources play through (engine/audio sets it; null plays nothing). With it comes
    /// an action run once at the end of every frame with the frame's real seconds, which hands the
    /// sources' settings to the mixer and advances silent playback.
    void SetAudio(AudioSystem* audio, std::function<void(float)> endOfFrame = {});
    AudioSystem* Audio() const { return m_audio; }

    /// Makes the physics world of every scene loaded from now on (installed by the physics module).
    std::function<std::unique_ptr<IPhysicsWorld>(Scene&)> physicsFactory;

    /// Runs one frame of realSeconds of unscaled time (see Behaviour.h for the order).
    void Frame(float realSeconds);
    /// Runs n frames of a fixed length, as headless runs and tests do.
    void RunFrames(int n, float realSeconds = 1.0f / 60.0f);
    int PhysicsStepsLastFrame() const { return m_stepsLastFrame; }

private:
    void AdvanceTime(float realSeconds);
    void RunPhysicsSteps();

    ProgressStore* m_store;
    IPlatform* m_platform;
    std::unique_ptr<HeadlessPlatform> m_ownedPlatform;
    double m_fixedAccumulator = 0.0;
    int m_stepsLastFrame = 0;
    AudioSystem* m_audio = nullptr;
    std::function<void(float)> m_audioEndOfFrame;
};

} // namespace engine
