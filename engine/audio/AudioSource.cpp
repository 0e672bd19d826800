/*
 * Connects scene components to the mixer. A source looks up the audio system when it first plays,
 * registers with it and from then on keeps voice handles rather than voices; its public fields
 * reach the mixer when Params packs them, at a start and on each Sync. Release undoes the link and
 * may run more than once, since OnDestroy and the destructor both call it. The listener keeps a
 * similar link, which lasts while it is the one the system hears from.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine
{

AudioSource::~AudioSource()
{
    Release();
}

AudioSystem* AudioSource::System()
{
    if (!m_system)
    {
        m_system = AudioSystem::Of(GetEngine());
        if (m_system)
        {
            m_system->Register(*this);
            m_oneShots.reserve(8);
        }
    }
    return m_system;
}

VoiceParams AudioSource::Params(float volumeScale, bool looping) const
{
    VoiceParams p;
    p.volume = mute ? 0.0f : volume * volumeScale;
    p.pitch = pitch;
    p.loop = looping;
    p.paused = m_paused;
    return p;
}

void AudioSource::Play()
{
    AudioSystem* system = System();
    if (!system || !clip)
        return;
    Mixer& mixer = system->GetMixer();
    mixer.Stop(m_voice);
    // Cleared before Params reads it, or the new voice would start held. Paused one-shots move on
    // again too, at the next Sync.
    m_paused = false;
    m_voice = mixer.Start(clip, Params(1.0f, loop));
}

void AudioSource::Stop()
{
    m_paused = false;
    if (!m_system)
        return;
    Mixer& mixer = m_system->GetMixer();
    mixer.Stop(m_voice);
    // The handles are dropped at once because the mixer reports a stopped voice as active until
    // its fade is rendered; isPlaying would otherwise stay true for a moment.
    m_voice = {};
    for (const OneShot& shot : m_oneShots)
        mixer.Stop(shot.voice);
    m_oneShots.clear();
}

void AudioSource::Pause()
{
    m_paused = true;
    Sync();
}

void AudioSource::UnPause()
{
    m_paused = false;
    Sync();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale)
{
    AudioSystem* system = System();
    if (!system || !oneShot)
        return;
    Mixer& mixer = system->GetMixer();
    std::erase_if(m_oneShots, [&](const OneShot& s) { return !mixer.IsActive(s.voice); });
    if (VoiceHandle voice = mixer.Start(std::move(oneShot), Params(volumeScale, false)))
        m_oneShots.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const
{
    if (!m_system || m_paused)
        return false;
    const Mixer& mixer = m_system->GetMixer();
    if (mixer.IsActive(m_voice))
        return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [&](const OneShot& s) { return mixer.IsActive(s.voice); });
}

float AudioSource::time() const
{
    if (!m_system || !m_system->GetMixer().IsActive(m_voice))
        return 0.0f;
    return static_cast<float>(m_system->GetMixer().Position(m_voice));
}

void AudioSource::Sync()
{
    if (!m_system)
        return;
    Mixer& mixer = m_system->GetMixer();
    mixer.Set(m_voice, Params(1.0f, loop));
    std::erase_if(m_oneShots, [&](const OneShot& s) { return !mixer.IsActive(s.voice); });
    for (const OneShot& shot : m_oneShots)
        mixer.Set(shot.voice, Params(shot.volumeScale, false));
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Release();
}

void AudioSource::Release()
{
    if (!m_system)
        return;
    // Stop needs m_system, so the pointer is cleared last. After that a second Release returns at
    // the top.
    Stop();
    m_system->Unregister(*this);
    m_system = nullptr;
}

ValueTween<float>& FadeVolume(AudioSource& source, float end, float seconds)
{
    // The tween writes just the public field; the next Sync carries the value to the mixer.
    AudioSource* s = &source;
    auto& tween = source.GetTweens().To<float>([s] { return s->volume; },
                                               [s](const float& v) { s->volume = v; }, end, seconds);
    tween.SetTarget(&source.gameObject());
    return tween;
}

// A listener points at the system only while it is the one heard from: a disabled or replaced
// listener lets go at once, so nothing it does later (its destructor included) can reach a system
// that has gone meanwhile.
AudioListener::~AudioListener()
{
    Release();
}

void AudioListener::OnEnable()
{
    Release();
    m_system = AudioSystem::Of(GetEngine());
    if (m_system)
        m_system->SetListener(this);
}

void AudioListener::OnDisable()
{
    Release();
}

void AudioListener::Release()
{
    // The system's pointer is cleared only if it is still this listener, so letting go cannot
    // unseat one that took over.
    if (m_system && m_system->Listener() == this)
        m_system->SetListener(nullptr);
    m_system = nullptr;
}

} // namespace engine
