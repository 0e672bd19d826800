// Encode and decode of one car record, as a save and a load do them (without the file I/O).
// Target: under 2 microseconds each.
#include "progress/CarData.h"
#include "progress/CarItem.h"

#include <benchmark/benchmark.h>

namespace
{
kerbside::CarData SampleCar()
{
    kerbside::CarItem item;
    item.CarSpeed = 180;
    item.CarPower = 320;
    item.CarBreak = 70;
    item.CarHandling = 85;
    item.CarName = "Range Rover Sport";
    item.Paint = 2;
    item.Rim = 3;
    item.Unlocked = true;
    item.Sensor = 6;
    return kerbside::CarData(item);
}

void EncodeCarRecord(benchmark::State& state)
{
    kerbside::CarData car = SampleCar();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state)
    {
        car.Encode(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(EncodeCarRecord);

void DecodeCarRecord(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes;
    SampleCar().Encode(bytes);
    for (auto _ : state)
    {
        std::optional<kerbside::CarData> car = kerbside::CarData::Decode(bytes);
        benchmark::DoNotOptimize(car);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(DecodeCarRecord);
} // namespace

BENCHMARK_MAIN();
