// 500 animated sprites on one animated texture, all playing, run by the platform's task list on
// a clock the benchmark moves. Measured: building one sprite's script (a new Lua state, the
// precompiled animation library, the bound functions and the description's source), target under
// 0.25 ms, and one task pass in which every sprite's thread is due and advances a frame, target
// under 2 ms. The memory of one sprite's
// Lua state (script and running thread) is reported as the counter "state_kB".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/graphics/BenchDisplay.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TClock.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "framework/script/TScript.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace {

constexpr int kSprites = 500;

const char* const kDescription = R"(<sequence name="walk">
  <img name="walk.png" w="64" h="16"/>
  <framelist>
    <frame x="0" y="0" w="16" h="16" regx="8" regy="16"/>
    <frame x="16" y="0" w="16" h="16"/>
    <frame x="32" y="0" w="16" h="16"/>
    <frame x="48" y="0" w="16" h="16"/>
  </framelist>
  <script luascript="function DoAnim() delay(16) while true do frames{1,2,3,4} end end"/>
</sequence>)";

// A platform object for the task list, a display for the texture, and the animation in memory.
class AnimationWorld {
public:
    AnimationWorld() {
        setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
        const TString line = ("-wd=\"" + folder_.Path() + "\"").c_str();
        auto application = TPlatformImpl::Create(line, true, VersionBlock{"Sprite Bench", "spritebench", {1, 0, 0, 0}});
        application->SetupFolders();
        platform_ = std::make_unique<TPlatform>(std::move(application));
        display_ = std::make_unique<BenchDisplay>();
        image_ = EncodePng(RgbaPng(64, 16, [](int x, int y) {
            return std::array<uint8_t, 4>{uint8_t(x * 4), uint8_t(y * 16), 128, 255};
        }));
        RegisterMemoryFile("anims/walk.png", image_.data(), unsigned(image_.size()));
        RegisterMemoryFile("anims/walk.xml", kDescription, unsigned(std::string(kDescription).size()));
        texture_ = TAnimatedTexture::Get("anims/walk", "", "");
        clock_.SetTime(1000);
    }
    ~AnimationWorld() {
        texture_.reset();
        display_.reset();
        platform_->Shutdown();
    }

    bool Ready() const { return display_->Ready() && texture_; }
    std::shared_ptr<TAnimatedSprite> Sprite() {
        auto sprite = TAnimatedSprite::Create(0);
        sprite->SetClock(&clock_);
        sprite->SetTexture(texture_);
        return sprite;
    }
    void Pass(uint32_t ms) {
        clock_.SetTime(clock_.GetTime() + ms);
        platform_->GetTaskList()->RunTasks(0);
    }

private:
    os::TemporaryFolder folder_;
    std::unique_ptr<TPlatform> platform_;
    std::unique_ptr<BenchDisplay> display_;
    std::vector<uint8_t> image_;
    std::shared_ptr<TAnimatedTexture> texture_;
    TClock clock_;
};

// With 500 sprites alive, as in a running game: each new sprite's script takes the place of the
// oldest one's, so the figure is the build and not the heap's first growth (see the next one).
void BuildOneSpritesScript(benchmark::State& state) {
    AnimationWorld world;
    if (!world.Ready()) return state.SkipWithError("no display");
    std::vector<std::shared_ptr<TAnimatedSprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        sprites.push_back(world.Sprite());
        sprites.back()->GetScript();
    }
    size_t oldest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sprites[oldest] = world.Sprite();
        state.ResumeTiming();
        benchmark::DoNotOptimize(sprites[oldest]->GetScript());
        oldest = (oldest + 1) % sprites.size();
    }
}
BENCHMARK(BuildOneSpritesScript)->Unit(benchmark::kMillisecond);

// The first 500 scripts of a run, on a heap that grows with each of them.
void BuildScriptsOnAGrowingHeap(benchmark::State& state) {
    AnimationWorld world;
    if (!world.Ready()) return state.SkipWithError("no display");
    std::vector<std::shared_ptr<TAnimatedSprite>> sprites;
    for (int i = 0; i < state.max_iterations; ++i) sprites.push_back(world.Sprite());
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sprites[next++]->GetScript());
}
BENCHMARK(BuildScriptsOnAGrowingHeap)->Iterations(kSprites)->Unit(benchmark::kMillisecond);

void TaskPassOver500PlayingSprites(benchmark::State& state) {
    AnimationWorld world;
    if (!world.Ready()) return state.SkipWithError("no display");
    std::vector<std::shared_ptr<TAnimatedSprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        sprites.push_back(world.Sprite());
        sprites.back()->Play("DoAnim");
    }
    int advanced = 0;
    for (auto _ : state) {
        const int before = sprites.front()->GetCurrentFrame();
        world.Pass(16);
        advanced += sprites.front()->GetCurrentFrame() != before;
    }
    if (advanced != int(state.iterations())) state.SkipWithError("a pass did not advance the animation");
    lua_State* lua = sprites.front()->GetScript()->GetState();
    state.counters["state_kB"] = lua_getgccount(lua);
    state.counters["sprites"] = kSprites;
}
BENCHMARK(TaskPassOver500PlayingSprites)->Unit(benchmark::kMillisecond);

}  // namespace
