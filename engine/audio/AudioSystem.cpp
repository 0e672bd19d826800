/*
 * Owns the mixer and its backend and drives both once a frame through the callback given to the
 * engine. Sources and the listener are held as plain pointers, so they must unregister before they
 * go, and the destructor clears their back pointers in case the system goes first. Update passes
 * settings down to the mixer, lets the backend advance and then collects ended voices.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine
{

namespace
{
std::unique_ptr<IAudioBackend> OrSilent(std::unique_ptr<IAudioBackend> backend)
{
    return backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}
} // namespace

// The mixer needs the backend's sample rate but is built before m_backend, so the parameter is
// first replaced by a non-null backend, asked for its rate and then moved into the member.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<IAudioBackend> backend)
    : m_engine(engine), m_mixer((backend = OrSilent(std::move(backend)))->SampleRate()),
      m_backend(std::move(backend))
{
    // Enough room for every voice's source, so a frame of play never grows the list.
    m_sources.reserve(Mixer::kMaxVoices);
    m_backend->Start(m_mixer);
    m_engine.SetAudio(this, [this](float seconds) { Update(seconds); });
    Log::Info("audio", "playing through the " + m_backend->Name() + " backend at " +
                           std::to_string(m_mixer.SampleRate()) + " Hz");
}

AudioSystem::~AudioSystem()
{
    m_backend->Stop();
    if (m_engine.Audio() == this)
        m_engine.SetAudio(nullptr);
    for (AudioSource* source : m_sources)
        source->m_system = nullptr;
    if (m_listener)
        m_listener->m_system = nullptr;
}

AudioSystem* AudioSystem::Of(const Engine& engine)
{
    return engine.Audio();
}

void AudioSystem::Suspend()
{
    if (m_suspended)
        return;
    m_suspended = true;
    m_mixer.SetSuspended(true);
    m_backend->Suspend();
}

void AudioSystem::Resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    m_mixer.SetSuspended(false);
    m_backend->Resume();
}

void AudioSystem::Update(float realSeconds)
{
    float listenerVolume = m_listener ? m_listener->volume : 1.0f;
    m_mixer.SetMasterVolume(m_masterVolume * listenerVolume);
    for (AudioSource* source : m_sources)
        source->Sync();
    // Voices that end during Advance are collected in the same frame because Collect comes last.
    m_backend->Advance(realSeconds);
    m_mixer.Collect();
}

void AudioSystem::SetListener(AudioListener* listener)
{
    if (m_listener && m_listener != listener)
        m_listener->m_system = nullptr;
    m_listener = listener;
}

void AudioSystem::Register(AudioSource& source)
{
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end())
        m_sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), &source), m_sources.end());
}

} // namespace engine
