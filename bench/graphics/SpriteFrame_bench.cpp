// One frame of a busy screen: 2,000 textured sprites from a few textures with mixed blend modes,
// drawn through the renderer on the OpenGL device and presented. Reports the time per frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/graphics/BenchDisplayHost.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Everything a sprite needs is built before timing starts, so the timed loop only sets state and
// draws.
struct Sprite {
    GpuSurface texture;
    int blendMode;
    TScreenVertex quad[4];
};

void DrawSpriteFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Nothing is created yet, so there is nothing to tear down.
    if (!window) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    TRenderer* renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::make_unique<BenchDisplayHost>(window));
    TPlatformData& display = renderer->GetDisplay();
    display.SetDisplay(kWidth, kHeight, false, true, true, false);
    GpuDevice& device = display.GetDevice();

    std::vector<GpuSurface> textures;
    for (int t = 0; t < 4; ++t) {
        GpuSurfaceDesc desc;
        desc.width = desc.height = 64;
        desc.alpha = true;
        GpuSurface s = 0;
        device.CreateSurface(desc, &s);
        std::vector<uint32_t> pixels(64 * 64);
        // The alpha byte is i % 256. A row is 64 pixels wide, so alpha climbs from 0 to 255 over
        // every four rows; pixel 300 has alpha 44.
        for (int i = 0; i < 64 * 64; ++i) pixels[i] = uint32_t((i * 2654435761u) >> 8) | (uint32_t(i % 256) << 24);
        device.WritePixels(s, pixels.data(), 64);
        textures.push_back(s);
    }
    const int count = int(state.range(0));
    std::vector<Sprite> sprites(count);
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed returns the upper 16 bits, so every run
    // places the sprites identically.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // Three of the five entries are 0, so mode 0 is three times as common as either other mode.
    const int modes[] = {0, 0, 0, 2, 4};
    for (int i = 0; i < count; ++i) {
        Sprite& s = sprites[i];
        // Runs of sprites share a texture and mode, as sibling sprites of one screen do.
        s.texture = textures[(i / 50) % textures.size()];
        // The mode changes every 25 sprites and repeats every 125; the texture changes every 50.
        // Sprite 120 gets texture 2 and mode 4.
        s.blendMode = modes[(i / 25) % 5];
        const TVec2 corners[4] = {{0, 0}, {48, 0}, {48, 48}, {0, 48}};
        // The corner lands at x in [0, 800) and y in [0, 600). The quad is 48 by 48 with texture
        // coordinates 0 to 1.
        BuildQuadVertices(s.quad, TVec2(float(next() % kWidth), float(next() % kHeight)), corners, {0, 0}, {1, 1},
                          TMat3(), 0.8f, TColor(1, 1, 1, 1));
    }
    for (auto _ : state) {
        renderer->BeginDraw(false);
        renderer->Begin2d();
        for (const Sprite& s : sprites) {
            renderer->SetTexture(s.texture);
            renderer->SetBlendMode(s.blendMode);
            renderer->DrawVertices(6, TVertexSet(TVertexSet::kScreen, s.quad, 4));
        }
        renderer->End2d();
        renderer->EndDraw(true);
    }
    // The sprite count is reported so that per-sprite cost can be read from the frame time.
    state.counters["sprites"] = double(count);
    TRenderer::DestroyInstance();
    SDL_DestroyWindow(window);
}

BENCHMARK(DrawSpriteFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
