// A screenful of marked-up text (800 x 600, size 16, about 2,000 characters in 35 lines, every
// style): its layout, and its drawing on the OpenGL device with the glyph cache warm and cold,
// each frame ended by a one-pixel read-back so the device has finished it; the same warm frame on
// the scripted device gives the processor's share. Counters: spans and draw calls per frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/graphics/BenchDisplay.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "platform/gpu/FakeGpuDevice.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// 35 lines of about 57 characters, cycling through the styles.
std::string ScreenfulOfText(const char* variant) {
    const char* styles[][2] = {
        {"", ""},
        {"<b>", "</b>"},
        {"<i>", "</i>"},
        {"<u>", "</u>"},
        {"<outline color='202020'>", "</outline>"},
        {"<font color='#ff8040'>", "</font>"},
        {"<a id='link'>", "</a>"},
        {"<b><i>", "</i></b>"},
    };
    std::string text;
    for (int line = 0; line < 35; ++line) {
        const auto& style = styles[line % 8];
        text += "Line " + std::to_string(line) + " " + style[0] +
                "of the quick brown fox that jumps over the lazy dog" + style[1] + variant + "<br>";
    }
    return text;
}

struct Screen {
    SDL_Window* window = nullptr;
    TRenderer* renderer = nullptr;
    TTextGraphic* text = nullptr;
    FakeGpuDevice* fakeDevice = nullptr;  // the scripted device, whose call log is emptied between frames

    bool Open(benchmark::State& state, bool openGl) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        std::unique_ptr<GpuDevice> device;
        if (openGl) {
            device = CreateOpenGlDevice();
        } else {
            auto fake = std::make_unique<FakeGpuDevice>();
            fakeDevice = fake.get();
            device = std::move(fake);
        }
        renderer = TRenderer::CreateInstance(std::move(device), std::make_unique<BenchHost>(window));
        renderer->GetDisplay().SetDisplay(kWidth, kHeight, false, true, true, false);
        TNgMiniVecDraw::GetInstance()->Calibrate();
        text = TTextGraphic::Create(ScreenfulOfText("").c_str(), kWidth, kHeight, 0, "", 16, TColor(1.0f, 1.0f, 1.0f, 1.0f));
        return true;
    }
    void Frame(bool cold) {
        if (cold) TNgMiniVecDraw::GetInstance()->ClearCache();
        renderer->BeginDraw(false);
        renderer->Begin2d();
        text->Draw(TRect(0, 0, kWidth, kHeight), 1.0f, 0);
        renderer->End2d();
        renderer->EndDraw(false);
        uint32_t pixel = 0;
        GpuDevice& device = renderer->GetDisplay().GetDevice();
        device.ReadPixels(device.BackBuffer(), {0, 0, 1, 1}, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
    void Close() {
        TTextGraphic::Delete(text);
        TRenderer::DestroyInstance();
        TFontTable::GetInstance().FreeAll();
        TNgMiniVecDraw::DestroyInstance();
        SDL_DestroyWindow(window);
    }
};

void ReportPerFrame(benchmark::State& state, uint64_t spans, uint64_t calls) {
    const double frames = double(state.iterations());
    state.counters["spans"] = double(spans) / frames;
    state.counters["draw_calls"] = double(calls) / frames;
}

void Layout(benchmark::State& state) {
    const TString texts[2] = {ScreenfulOfText("").c_str(), ScreenfulOfText(".").c_str()};
    TTextGraphic* text = TTextGraphic::Create(texts[0], kWidth, kHeight, 0, "", 16, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    int which = 0;
    for (auto _ : state) text->SetText(texts[which ^= 1]);
    state.counters["lines"] = double(text->GetLineCount());
    state.counters["bytes"] = double(texts[0].Length());
    TTextGraphic::Delete(text);
    TFontTable::GetInstance().FreeAll();
}

void DrawFrame(benchmark::State& state, bool openGl, bool cold) {
    Screen screen;
    if (!screen.Open(state, openGl)) return;
    screen.Frame(false);  // warms the cache
    TNgMiniVecDraw* drawer = TNgMiniVecDraw::GetInstance();
    const uint64_t spans = drawer->GetSpansEmitted(), calls = drawer->GetDrawCalls();
    for (auto _ : state) {
        screen.Frame(cold);
        if (screen.fakeDevice) {
            // The scripted device logs every call; kept for the whole run, its log would cost more
            // than the drawing it records.
            state.PauseTiming();
            screen.fakeDevice->ClearCalls();
            state.ResumeTiming();
        }
    }
    ReportPerFrame(state, drawer->GetSpansEmitted() - spans, drawer->GetDrawCalls() - calls);
    screen.Close();
}

void WarmFrameOpenGl(benchmark::State& state) { DrawFrame(state, true, false); }
void ColdFrameOpenGl(benchmark::State& state) { DrawFrame(state, true, true); }
void WarmFrameProcessorOnly(benchmark::State& state) { DrawFrame(state, false, false); }

BENCHMARK(Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(WarmFrameOpenGl)->Unit(benchmark::kMillisecond);
// The same frame with the processor time of every thread, the device's rasterising threads too.
BENCHMARK(WarmFrameOpenGl)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(ColdFrameOpenGl)->Unit(benchmark::kMillisecond);
BENCHMARK(WarmFrameProcessorOnly)->Unit(benchmark::kMillisecond);

}  // namespace
