/*
 * Plays clips through an AudioSource and checks what the mixer then does, without a sound device.
 * The fixture joins an engine, an AudioSystem on a silent backend and a scene with one speaker;
 * running engine frames moves the sound on, and the backend reports the loudest sample rendered.
 * Clips hold one constant value, so an expected peak is simply that value times the volumes in
 * force. Several tests destroy the scene or the AudioSystem early, to pin down which calls must
 * still work afterwards.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using engine::AudioSource;

constexpr int kRate = 48000;
constexpr float kFrame = 1.0f / 60.0f;

engine::AudioClipPtr Constant(float value, double seconds)
{
    return engine::MakeClip("constant", kRate, 1,
                            std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

// One scene with one speaker, played through the silent backend.
struct SourceFixture : ::testing::Test
{
    engine::Engine engine;
    engine::SilentAudioBackend* backend = nullptr;
    // Declared after engine and so destroyed before it, which matters because the system is built
    // on a reference to that engine.
    std::unique_ptr<engine::AudioSystem> audio;
    engine::GameObject* object = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override
    {
        auto silent = std::make_unique<engine::SilentAudioBackend>(kRate);
        // Ownership moves into the AudioSystem on the next line; this plain pointer is kept for
        // reading peaks, so FramePeak must not be called after audio.reset().
        backend = silent.get();
        audio = std::make_unique<engine::AudioSystem>(engine, std::move(silent));
        // The builder runs again on each load of scene 0, pointing object and source at the new
        // speaker; pointers copied before a reload go stale.
        engine.scenes.SetBuildList({{"Test", [this](engine::Scene& s)
                                     {
                                         object = &s.CreateObject("Speaker", nullptr);
                                         source = &object->AddComponent<AudioSource>();
                                         source->playOnAwake = false;
                                     }}});
        engine.scenes.LoadSceneNow(0);
    }
    // Adding 0.5 rounds to the nearest whole frame, so 0.4 seconds is 24 frames even if the
    // division lands just below 24.
    void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    /// Loudest sample of the next frame.
    float FramePeak()
    {
        // Drops the peak gathered in earlier frames, so the value returned covers one frame only.
        backend->TakePeak();
        engine.Frame(kFrame);
        return backend->TakePeak();
    }
};

TEST_F(SourceFixture, AOneShotPlaysForItsLengthThenStops)
{
    source->PlayOneShot(Constant(0.5f, 0.5));
    EXPECT_TRUE(source->isPlaying()); // at once, before the mixer has rendered anything
    Run(0.4f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->GetMixer().ActiveVoices(), 0); // its voice is given back
}

TEST_F(SourceFixture, PlayRunsTheClipOnceOrLoopsIt)
{
    source->clip = Constant(0.5f, 0.25);
    source->Play();
    Run(0.1f);
    // The tolerance is a little over one frame, 0.0167 seconds.
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->loop = true;
    source->Play();
    Run(2.0f);
    EXPECT_TRUE(source->isPlaying());
    // Two seconds is eight lengths of the clip, so a time below 0.25 shows that the position
    // wraps.
    EXPECT_LT(source->time(), 0.25f);
    source->Stop();
    Run(0.05f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, PitchChangesHowLongAClipLasts)
{
    source->clip = Constant(0.5f, 1.0);
    source->pitch = 2.0f;
    source->Play();
    // At pitch 2 the one-second clip lasts 0.5 seconds, so the checks fall at 0.45 and 0.55. At
    // pitch 0.5 it lasts 2 seconds, checked at 1.9 and 2.1.
    Run(0.45f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->pitch = 0.5f;
    source->Play();
    Run(1.9f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, VolumeAndMuteReachTheMixer)
{
    source->clip = Constant(0.6f, 10.0);
    source->Play();
    EXPECT_NEAR(FramePeak(), 0.6f, 1e-4f);
    source->volume = 0.5f;
    // The mixer glides to a new volume. Without these three frames the peak would still catch the
    // louder start of the glide.
    Run(0.05f);
    EXPECT_NEAR(FramePeak(), 0.3f, 1e-4f);
    source->mute = true;
    Run(0.05f);
    EXPECT_NEAR(FramePeak(), 0.0f, 1e-6f);
    EXPECT_TRUE(source->isPlaying()); // muted, not stopped
    source->mute = false;
    audio->SetMasterVolume(0.5f);
    Run(0.05f);
    // Clip, source and master multiply: 0.6 x 0.5 x 0.5 = 0.15.
    EXPECT_NEAR(FramePeak(), 0.15f, 1e-4f);
}

TEST_F(SourceFixture, OneShotsFollowTheSourceVolumeWhileTheySound)
{
    // The brake at half volume, then the crash at full: the brake carries on at full volume.
    source->volume = 0.5f;
    source->PlayOneShot(Constant(0.4f, 1.0));
    EXPECT_NEAR(FramePeak(), 0.2f, 1e-4f);
    source->volume = 1.0f;
    source->PlayOneShot(Constant(0.1f, 0.2), 0.5f);
    Run(0.05f);
    // The first sound is now 0.4 x 1.0, and the second is 0.1 x 1.0 scaled by its own 0.5.
    EXPECT_NEAR(FramePeak(), 0.4f + 0.05f, 1e-4f);
    Run(0.3f); // the second has ended; the first goes on at the new volume
    EXPECT_NEAR(FramePeak(), 0.4f, 1e-4f);
}

TEST_F(SourceFixture, AFadeReachesItsEndOnScaledTimeOnly)
{
    source->clip = Constant(0.5f, 30.0);
    source->Play();
    engine::FadeVolume(*source, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
    Run(0.25f);
    // Halfway through a linear fade from 1 to 0; one frame moves the volume by about 0.033, which
    // the tolerance covers.
    EXPECT_NEAR(source->volume, 0.5f, 0.04f);
    Run(0.3f);
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_NEAR(FramePeak(), 0.0f, 1e-6f);

    // A pause holds a fade where it is, unless it runs on real time.
    source->volume = 1.0f;
    engine.time.timeScale = 0.0f;
    engine::FadeVolume(*source, 0.0f, 0.5f);
    Run(1.0f);
    EXPECT_EQ(source->volume, 1.0f);
    // Removes the fade still held at time scale 0, leaving the real-time one alone to drive the
    // volume.
    engine.tweens.KillAll();
    engine::FadeVolume(*source, 0.0f, 0.5f).SetUpdate(true);
    Run(0.6f);
    EXPECT_EQ(source->volume, 0.0f);
}

TEST_F(SourceFixture, AFadeTakesTheVolumeItFindsAndDiesWithTheObject)
{
    source->volume = 0.1f;
    engine::FadeVolume(*source, 0.5f, 0.5f).SetEase(engine::Ease::Linear);
    Run(0.25f);
    // Half of the way from 0.1 to 0.5 is 0.3; a fade that assumed a start of 0 or 1 would miss it.
    EXPECT_NEAR(source->volume, 0.3f, 0.03f);
    engine.scenes.ActiveScene()->Destroy(*object);
    engine.Frame(kFrame);
    // A tween left running would go on writing to the volume of a destroyed source.
    EXPECT_EQ(engine.tweens.ActiveCount(), 0);
}

TEST_F(SourceFixture, TurningTheObjectOffStopsItAndOnPlaysItAgain)
{
    source->clip = Constant(0.5f, 0.5);
    source->loop = true;
    // Set after the scene has loaded, so it first takes effect when the object is switched back
    // on.
    source->playOnAwake = true;
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Run(1.0f);
    EXPECT_TRUE(source->isPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // A stopped voice fades out briefly and its slot is collected later, so the count is read
    // after a few frames.
    Run(0.1f);
    EXPECT_EQ(audio->GetMixer().ActiveVoices(), 0);
}

TEST_F(SourceFixture, PauseHoldsThePlaceAndUnPauseCarriesOn)
{
    source->clip = Constant(0.5f, 1.0);
    source->Play();
    Run(0.3f);
    source->Pause();
    const float held = source->time();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the 0.7 seconds left in the clip, so a pause that let it run on would be caught.
    Run(1.0f);
    EXPECT_NEAR(source->time(), held, 0.02f);
    EXPECT_NEAR(FramePeak(), 0.0f, 1e-6f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The clip resumes near 0.3: another 0.6 brings it to about 0.9, still playing, and 0.2 more
    // takes it past its end at 1.0.
    Run(0.6f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceFixture, SuspendHoldsEverySoundUntilResume)
{
    source->clip = Constant(0.5f, 1.0);
    source->Play();
    Run(0.2f);
    audio->Suspend();
    const float held = source->time();
    // Twice the length of the clip, which would have ended had it kept running.
    Run(2.0f);
    EXPECT_NEAR(source->time(), held, 0.001f);
    EXPECT_NEAR(FramePeak(), 0.0f, 1e-6f);
    audio->Resume();
    Run(0.2f);
    EXPECT_NEAR(source->time(), held + 0.2f, 0.03f);
}

TEST_F(SourceFixture, SoundStopsWithItsSceneAndTheSystemMayGoFirst)
{
    source->clip = Constant(0.5f, 5.0);
    source->loop = true;
    source->Play();
    Run(0.1f);
    engine.scenes.LoadSceneNow(0); // the speaker goes with the old scene
    Run(0.1f);
    EXPECT_EQ(audio->GetMixer().ActiveVoices(), 0);

    // source now points at the speaker of the reloaded scene, which has no clip until this line.
    source->clip = Constant(0.5f, 5.0);
    source->Play();
    audio.reset(); // the app tears the system down before the engine
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    engine.Frame(kFrame);
}

// Uses a bare engine instead of the fixture, so no AudioSystem exists at any point and Play has to
// do nothing.
TEST(AudioSourceWithoutSystem, PlaysNothingAndSaysSo)
{
    engine::Engine engine;
    AudioSource* source = nullptr;
    engine.scenes.SetBuildList({{"Test", [&](engine::Scene& s)
                                 {
                                     source = &s.CreateObject("Speaker", nullptr).AddComponent<AudioSource>();
                                     source->clip = Constant(0.5f, 1.0);
                                 }}});
    engine.scenes.LoadSceneNow(0);
    source->Play();
    source->PlayOneShot(Constant(0.5f, 1.0));
    engine.RunFrames(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(SourceFixture, AListenerScalesWhatIsHeard)
{
    auto& listener = object->AddComponent<engine::AudioListener>();
    listener.volume = 0.5f;
    source->clip = Constant(0.6f, 10.0);
    source->Play();
    Run(0.05f);
    EXPECT_NEAR(FramePeak(), 0.3f, 1e-4f);
    // With no enabled listener the sound returns to its full 0.6, not to silence.
    listener.SetEnabled(false);
    Run(0.05f);
    EXPECT_NEAR(FramePeak(), 0.6f, 1e-4f);
}

// Listeners and sources that let go of the system (disabled, replaced, or never enabled again) and
// then outlive it: their later calls and destructors must not reach it. The sanitizer run shows a
// dangling pointer here as a use-after-free.
TEST_F(SourceFixture, ListenersAndSourcesOutliveTheSystemSafely)
{
    auto& first = object->AddComponent<engine::AudioListener>();
    first.volume = 0.5f;
    engine::GameObject& other = engine.scenes.ActiveScene()->CreateObject("Ears", nullptr);
    auto& second = other.AddComponent<engine::AudioListener>();
    second.volume = 0.25f;
    source->clip = Constant(0.8f, 10.0);
    source->Play();
    Run(0.05f);
    EXPECT_NEAR(FramePeak(), 0.2f, 1e-4f); // the newer listener replaced the first
    first.SetEnabled(false);               // not heard from: changes nothing
    EXPECT_NEAR(FramePeak(), 0.2f, 1e-4f);
    first.SetEnabled(true);
    // No settling frames are needed for a rise: the peak takes the loudest sample, so the level
    // reached by the end of the frame counts.
    EXPECT_NEAR(FramePeak(), 0.4f, 1e-4f);
    second.SetEnabled(false); // replaced already: leaves the first in place
    EXPECT_NEAR(FramePeak(), 0.4f, 1e-4f);

    audio.reset();
    // Every component must now work without a system and go without touching the old one.
    second.SetEnabled(true);
    first.SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // Destroys the components here, while the system is already gone, so their destructors are
    // part of what is tested.
    engine.scenes.UnloadAll();
}

} // namespace
