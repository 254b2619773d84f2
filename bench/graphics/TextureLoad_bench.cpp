// Loading a 1,024 x 1,024 image into a texture on the OpenGL device: decoding, the square buffer
// and the upload. Targets on the CI machine: a PNG under 30 ms, a JPEG under 12 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/graphics/BenchDisplay.h"
#include "framework/graphics/ImageDecoding.h"
#include "framework/graphics/TTexture.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace {

constexpr int kSide = 1024;

// Smooth gradients with a little noise, as painted game art compresses.
std::array<uint8_t, 4> Art(int x, int y) {
    const uint32_t noise = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 2246822519u) >> 29;
    return {uint8_t(x / 4 + noise), uint8_t(y / 4 + noise), uint8_t((x + y) / 8), uint8_t(x < 64 ? x * 4 : 255)};
}

std::vector<uint8_t> ArtJpeg() {
    std::vector<uint8_t> samples;
    samples.reserve(size_t(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const auto p = Art(x, y);
            samples.insert(samples.end(), {p[0], p[1], p[2]});
        }
    // Photographic art ships at quality 90.
    return EncodeJpeg(kSide, kSide, JCS_RGB, 3, samples, 90);
}

void LoadTexture(benchmark::State& state, const char* name, std::vector<uint8_t> bytes) {
    BenchDisplay display;
    if (!display.Ready()) return state.SkipWithError(display.Error());
    PublishedFile file(name, std::move(bytes));
    for (auto _ : state) {
        const std::shared_ptr<TTexture> texture = TTexture::Get(name, 0);
        if (!texture) return state.SkipWithError("the image did not load");
        benchmark::DoNotOptimize(texture->GetSurface());
    }
}

// The decoding alone, for comparison.
void Decode(benchmark::State& state, const char* name, std::vector<uint8_t> bytes, bool png) {
    PublishedFile file(name, std::move(bytes));
    DecodedImage image;
    for (auto _ : state) {
        if (!(png ? LoadPng(name, image) : LoadJpeg(name, image))) return state.SkipWithError("the image did not decode");
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

void DecodePng(benchmark::State& state) { Decode(state, "bench/art.png", EncodePng(RgbaPng(kSide, kSide, Art)), true); }

void DecodeJpeg(benchmark::State& state) { Decode(state, "bench/art.jpg", ArtJpeg(), false); }

void LoadPngTexture(benchmark::State& state) { LoadTexture(state, "bench/art.png", EncodePng(RgbaPng(kSide, kSide, Art))); }

void LoadJpegTexture(benchmark::State& state) { LoadTexture(state, "bench/art.jpg", ArtJpeg()); }

BENCHMARK(DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPngTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJpegTexture)->Unit(benchmark::kMillisecond);

}  // namespace
