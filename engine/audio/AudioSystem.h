#pragma once
// The game's sound: one mixer, the backend it plays through, and the sources of the loaded scenes.
// The app makes one and it sets itself on the engine; tests make one with the silent backend:
//
//   engine::AudioSystem audio(engine, std::make_unique<engine::SilentAudioBackend>());
//
// The desktop app picks the device, falling back to silence, and pauses sound while in the background:
//
//   engine::AudioSystem audio(engine, headless ? std::make_unique<engine::SilentAudioBackend>()
//                                              : engine::SdlAudioDevice::OpenOrSilent());
//   ... on SDL_APP_WILLENTERBACKGROUND audio.Suspend(); on SDL_APP_DIDENTERFOREGROUND audio.Resume();
//
// Once a frame (the engine's end-of-frame action) it hands every source's volume, pitch, loop and
// pause to the mixer, frees finished voices and lets a silent backend render the frame. It must not
// outlive its engine; it may go before the engine and its sources.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"

#include <memory>
#include <vector>

namespace engine
{

class AudioListener;
class AudioSource;
class Engine;

class AudioSystem
{
public:
    /// Sets itself as the engine's audio system until destroyed. A null backend means silent.
    AudioSystem(Engine& engine, std::unique_ptr<IAudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The engine's audio system, or null when the app made none.
    static AudioSystem* Of(const Engine& engine);

    Mixer& GetMixer() { return m_mixer; }
    IAudioBackend& Backend() { return *m_backend; }

    void SetMasterVolume(float volume) { m_masterVolume = volume; }
    float MasterVolume() const { return m_masterVolume; }

    /// Pauses all sound where it is (the app left the foreground); Resume carries on from there.
    void Suspend();
    void Resume();
    bool IsSuspended() const { return m_suspended; }

    /// Once a frame on the game thread; realSeconds is the frame's unscaled length.
    void Update(float realSeconds);

    // Kept by the components themselves.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    /// The listener heard from; the one it replaces lets go of this system.
    void SetListener(AudioListener* listener);
    AudioListener* Listener() const { return m_listener; }

private:
    Engine& m_engine;
    Mixer m_mixer;
    std::unique_ptr<IAudioBackend> m_backend; ///< after the mixer, so it stops using it first
    std::vector<AudioSource*> m_sources;
    AudioListener* m_listener = nullptr;
    float m_masterVolume = 1.0f;
    bool m_suspended = false;
};

} // namespace engine
