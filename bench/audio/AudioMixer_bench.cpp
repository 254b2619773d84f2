// The mixer runs on the output thread once per block: it must stay far below real time with every
// sound the game plays at once (music, a few effects), at any source rate.
#include "platform/audio/NullAudioDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

void MixBlocks(benchmark::State& state) {
    using namespace platform::audio;
    const int buffers = static_cast<int>(state.range(0));
    const int rate = static_cast<int>(state.range(1));
    NullAudioDevice device;
    std::vector<std::shared_ptr<SoundBuffer>> playing;
    for (int i = 0; i < buffers; ++i) {
        const PcmFormat format{2, rate, 16};
        auto buffer = device.CreateBuffer(format, format.BytesPerSecond() * 2);
        auto bytes = buffer->Lock(0, buffer->Size());
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            bytes[b] = static_cast<std::uint8_t>(b * 7 + i);
        }
        buffer->Unlock();
        buffer->SetVolume(-600);
        buffer->Play(true);
        playing.push_back(buffer);
    }
    for (auto _ : state) {
        auto out = device.Render(1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of sound mixed per second of work: how far ahead of real time the output stays.
    state.counters["realtime_x"] =
        benchmark::Counter(1024.0 / kOutputRate, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(MixBlocks)->Args({1, 44100})->Args({8, 44100})->Args({8, 22050})->Args({32, 48000});

}  // namespace
