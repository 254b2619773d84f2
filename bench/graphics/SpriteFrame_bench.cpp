// One frame of a busy screen: 2,000 textured quads from a few textures with mixed blend modes,
// drawn on the OpenGL device and presented. The same frame is drawn twice: from quads built
// beforehand and handed straight to the renderer, and through a tree of sprites whose textures
// draw themselves. The sprite frame should stay within 10% of the raw one.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/graphics/BenchDisplay.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"

namespace {

constexpr int kSide = 48;
const int kModes[] = {0, 0, 0, 2, 4};

struct Placement {
    int texture;
    int blendMode;
    float x, y;
};

std::vector<std::shared_ptr<TTexture>> MakeTextures() {
    std::vector<std::shared_ptr<TTexture>> textures;
    std::vector<uint32_t> pixels(64 * 64);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 64 * 64; ++i) pixels[i] = uint32_t((i * 2654435761u + t) >> 8) | (uint32_t(i % 256) << 24);
        std::shared_ptr<TTexture> texture = TTexture::Create(64, 64, true);
        if (texture) texture->GetData()->WritePixels(pixels.data(), 64);
        textures.push_back(texture);
    }
    return textures;
}

// Runs of sprites share a texture and mode, as sibling sprites of one screen do.
std::vector<Placement> Place(int count) {
    std::vector<Placement> placements(count);
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < count; ++i)
        placements[i] = {(i / 50) % 4, kModes[(i / 25) % 5], float(next() % BenchDisplay::kWidth),
                         float(next() % BenchDisplay::kHeight)};
    return placements;
}

void DrawRawQuadFrame(benchmark::State& state) {
    BenchDisplay display;
    if (!display.Ready()) return state.SkipWithError(display.Error());
    TRenderer* renderer = display.Renderer();
    const auto textures = MakeTextures();
    const auto placements = Place(int(state.range(0)));
    struct Quad {
        std::shared_ptr<TTexture> texture;
        int blendMode;
        TScreenVertex vertices[4];
    };
    std::vector<Quad> quads;
    for (const Placement& p : placements) {
        Quad q{textures[p.texture], p.blendMode, {}};
        const TVec2 corners[4] = {{0, 0}, {kSide, 0}, {kSide, kSide}, {0, kSide}};
        BuildQuadVertices(q.vertices, TVec2(p.x, p.y), corners, {0, 0}, {kSide / 64.0f, kSide / 64.0f}, TMat3(), 0.8f,
                          TColor(1.0f, 1.0f, 1.0f, 1.0f));
        quads.push_back(q);
    }
    for (auto _ : state) {
        renderer->BeginDraw(false);
        renderer->Begin2d();
        for (const Quad& q : quads) {
            renderer->SetTexture(q.texture);
            renderer->SetBlendMode(q.blendMode);
            renderer->DrawVertices(6, TVertexSet(TVertexSet::kScreen, q.vertices, 4));
        }
        renderer->End2d();
        renderer->EndDraw(true);
    }
    state.counters["sprites"] = double(quads.size());
}

void DrawSpriteFrame(benchmark::State& state) {
    BenchDisplay display;
    if (!display.Ready()) return state.SkipWithError(display.Error());
    TRenderer* renderer = display.Renderer();
    const auto textures = MakeTextures();
    const auto placements = Place(int(state.range(0)));
    std::shared_ptr<TSprite> root = TSprite::Create(0, nullptr);
    for (const Placement& p : placements) {
        std::shared_ptr<TSprite> sprite = TSprite::Create(0, textures[p.texture]);
        TDrawSpec& spec = sprite->GetDrawSpec();
        spec = TDrawSpec(TVec2(p.x + kSide * 0.5f, p.y + kSide * 0.5f), 0.8f, 1.0f, TDrawSpec::kUseSource);
        spec.source = TRect(0, 0, kSide, kSide);
        spec.blendMode = p.blendMode;
        root->AddChild(sprite);
    }
    const TDrawSpec screen(TVec2(0, 0), 1.0f, 1.0f, 0);
    for (auto _ : state) {
        renderer->BeginDraw(false);
        renderer->Begin2d();
        root->Draw(screen, -1);
        renderer->End2d();
        renderer->EndDraw(true);
    }
    state.counters["sprites"] = double(root->GetChildren().size());
}

BENCHMARK(DrawRawQuadFrame)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawSpriteFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
