// What one device callback costs the audio thread: a 512-frame block (about 10 ms at 48 kHz) with
// a given number of voices playing, resampled (pitch not 1) and looping, as in a level.
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

void RenderBlock(benchmark::State& state)
{
    engine::Mixer mixer(48000);
    auto clip = engine::synth::EngineDriveLoop();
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
        benchmark::DoNotOptimize(engine::synth::MusicLoop());
}
BENCHMARK(SynthesiseMusic)->Iterations(1);

} // namespace
BENCHMARK_MAIN();
