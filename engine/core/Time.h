#pragma once
// Frame and physics time. Game code reads it through its behaviour (GetTime()).

namespace engine
{

struct Time
{
    float timeScale = 1.0f;               ///< 0 pauses physics, routines and tweens; 0.1 is slow motion
    float fixedDeltaTime = 0.02f;         ///< seconds per physics step
    float maximumDeltaTime = 1.0f / 3.0f; ///< a longer frame is counted as this long, seconds

    // Filled in by the engine every frame; read-only for game code.
    float deltaTime = 0.0f;         ///< scaled, capped frame time (the fixed step inside a physics step), s
    float unscaledDeltaTime = 0.0f; ///< real frame time, s
    float smoothDeltaTime = 0.0f;   ///< scaled frame time smoothed over recent frames, s
    double time = 0.0;              ///< scaled seconds since start
    double unscaledTime = 0.0;      ///< real seconds since start
    double fixedTime = 0.0;         ///< scaled seconds simulated by physics steps
    int frameCount = 0;             ///< frames completed
    bool inFixedTimeStep = false;   ///< true while behaviours' FixedUpdate and the world step run
    bool inFrame = false;           ///< true from the start of a frame to its end

    /// The frame's step as a behaviour should use it: the fixed step inside a physics step.
    float DeltaTime() const { return inFixedTimeStep ? fixedDeltaTime : deltaTime; }
};

} // namespace engine
