// What one device callback costs the audio thread: a 512-frame block (about 10 ms at 48 kHz) with
// a given number of voices playing, resampled (pitch not 1) and looping, as in a level.
#include "engine/audio/Mixer.h"
#include "level/GameSounds.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

void RenderBlock(benchmark::State& state)
{
    engine::Mixer mixer(48000);
    auto clip = kerbside::sounds::EngineDriveLoop();
    for (int i = 0; i < state.range(0); ++i)
        mixer.Start(clip, {.volume = 0.2f, .pitch = 0.9f + 0.01f * i, .loop = true});
    std::vector<float> out(512 * engine::Mixer::kChannels);
    for (auto _ : state)
    {
        mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(RenderBlock)->Arg(1)->Arg(8)->Arg(16)->Arg(64);

void SynthesiseMusic(benchmark::State& state)
{
    // First use makes the clip; the rest are the shared copy.
    for (auto _ : state)
        benchmark::DoNotOptimize(kerbside::sounds::MusicLoop());
}
BENCHMARK(SynthesiseMusic)->Iterations(1);

// A level at its busiest: every sound it has playing at once on a 512-frame block, as the device's
// callback would render them: the music, the idle and the driving engine (pitched up, as it is when
// the car pulls), and every effect: brake, crash, gear, engine start, button click and sparkle.
void RenderLevelSounds(benchmark::State& state)
{
    namespace sounds = kerbside::sounds;
    engine::Mixer mixer(48000);
    mixer.Start(sounds::MusicLoop(), {.volume = 0.6f, .loop = true});
    mixer.Start(sounds::EngineIdleLoop(), {.volume = 0.5f, .loop = true});
    mixer.Start(sounds::EngineDriveLoop(), {.volume = 0.8f, .pitch = 1.3f, .loop = true});
    for (const engine::AudioClipPtr& effect :
         {sounds::BrakeSqueal(), sounds::Crash(), sounds::GearClunk(), sounds::EngineStart(),
          sounds::ButtonClick(), sounds::Sparkle()})
        mixer.Start(effect, {.volume = 1.0f, .loop = true}); // looped so they sound for the whole run
    std::vector<float> out(512 * engine::Mixer::kChannels);
    for (auto _ : state)
    {
        mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(RenderLevelSounds);

} // namespace
BENCHMARK_MAIN();
