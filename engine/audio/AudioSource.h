#pragma once
// A speaker on a scene object. Play() plays its clip (looping or once); PlayOneShot() layers further
// clips on it, which follow the source's current volume, pitch and mute while they sound. Turning
// the object off stops the source; turning it on plays the clip again when playOnAwake is set.
// Without an audio system on the engine the source plays nothing and reports that nothing plays.
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Tween.h"

#include <vector>

namespace engine
{

class AudioSystem;

class AudioSource : public Behaviour
{
public:
    AudioClipPtr clip;
    float volume = 1.0f;     ///< 0..1; changes reach playing sounds at the end of the frame
    float pitch = 1.0f;      ///< speed factor 0..4: 2 plays an octave up in half the time
    bool loop = false;       ///< Play() repeats the clip until stopped
    bool mute = false;       ///< silences the source; playback carries on
    bool playOnAwake = true; ///< play the clip when the source is first enabled, and on each re-enable

    ~AudioSource() override;

    /// Plays the clip from its start (restarting it if it is playing); nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Holds the clip and the one-shots where they are; UnPause carries on.
    void Pause();
    void UnPause();
    /// Plays a clip once on top of whatever this source plays, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);

    /// True while the clip or a one-shot is sounding (not paused).
    bool isPlaying() const;
    /// Seconds into the clip played by Play(); 0 when it is not playing.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot
    {
        VoiceHandle voice;
        float volumeScale;
    };

    AudioSystem* System();
    VoiceParams Params(float volumeScale, bool looping) const;
    /// Hands the current settings to the mixer and forgets ended one-shots (once a frame).
    void Sync();
    void Release();

    AudioSystem* m_system = nullptr;
    VoiceHandle m_voice;
    std::vector<OneShot> m_oneShots;
    bool m_paused = false;
};

/// Fades a source's volume to end over seconds of scaled time (SetUpdate(true) for real time); the
/// tween dies with the source's object and takes the volume it finds when it starts.
ValueTween<float>& FadeVolume(AudioSource& source, float end, float seconds);

/// Marks the point the game is heard from. Its volume scales everything heard while it is enabled.
class AudioListener : public Behaviour
{
public:
    float volume = 1.0f; ///< 0..1

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

private:
    friend class AudioSystem;
    void Release();
    AudioSystem* m_system = nullptr; ///< set only while this is the system's listener
};

} // namespace engine
