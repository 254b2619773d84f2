// The player's route searches, timed one by one in thread CPU time (the machine may be shared):
//   demo floor: 10 station boxes, 12 dock points, all 144 ordered pairs searched without the cache,
//     10 rounds: median at most 60 us, slowest at most 0.5 ms;
//   pocket floor: an open floor whose goal is walled in, 200 searches from seeded free cells, each
//     exhausting the floor: median at most 5 ms, and each done within the first 30 ms slice;
//   cached: a route found again: at most 5 us.
// Counters report the figures; "over_budget" counts the figures that missed their budget.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/BenchFigures.h"
#include "framework/core/TRandom.h"
#include "game/shopfloor/CPathFinder.h"

namespace {

// The value below which the given share of the values lie.
double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * double(values.size() - 1))];
}

double Median(const std::vector<double>& values) { return Percentile(values, 0.5); }

// Runs the slices a search still needs, as the walker's updates do.
void FinishSearch(CPathFinder& finder, TVec2 from) {
    TVec2 out;
    while (!finder.IsSearchDone()) finder.FollowPath(from.x, from.y, out, 0.016f, 0.0f);
}

void Search(CPathFinder& finder, TVec2 from, TVec2 to) {
    finder.FindPath(from.x, from.y, to.x, to.y);
    FinishSearch(finder, from);
}

// Forgets the cached routes without changing the floor: cell 0 is blocked already.
void DropCache(CPathFinder& finder) { finder.BlockRect({0, 0, 0, 0}, 0); }

struct DemoFloor {
    std::vector<TRect> boxes;
    std::vector<TVec2> docks;
};

// Stations around the walls and in the middle, as the shop floors place them, and a dock point in
// front of each of most of them.
DemoFloor MakeDemoFloor() {
    DemoFloor floor;
    floor.boxes = {{0, 0, 0, 0},         {80, 180, 180, 230},  {260, 160, 360, 200}, {440, 160, 540, 200},
                   {620, 180, 720, 230}, {60, 360, 140, 420},  {300, 300, 380, 340}, {460, 300, 540, 340},
                   {660, 360, 740, 420}, {360, 480, 460, 520}};
    floor.docks = {{130, 250}, {310, 220}, {490, 220}, {670, 250}, {100, 440}, {340, 360},
                   {500, 360}, {700, 440}, {410, 540}, {200, 560}, {600, 560}, {400, 100}};
    return floor;
}

void DemoFloorRoutes(benchmark::State& state) {
    const DemoFloor demo = MakeDemoFloor();
    CPathFinder finder;
    for (const TRect& box : demo.boxes) finder.BlockRect(box, 0);
    std::vector<double> times;
    int mostSteps = 0;
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round) {
            for (const TVec2& from : demo.docks) {
                for (const TVec2& to : demo.docks) {
                    DropCache(finder);
                    const double start = ThreadCpuMicroseconds();
                    Search(finder, from, to);
                    times.push_back(ThreadCpuMicroseconds() - start);
                    mostSteps = std::max(mostSteps, finder.GetSearchSteps());
                    TVec2 out = from;
                    while (!finder.FollowPath(out.x, out.y, out, 0.016f, 1e6f)) {
                    }
                }
            }
        }
    }
    const double median = Median(times);
    const double slowest = *std::max_element(times.begin(), times.end());
    state.counters["median_us"] = median;
    state.counters["slowest_us"] = slowest;
    // One search in a thousand shows how much of the slowest is the machine's noise.
    state.counters["p999_us"] = Percentile(times, 0.999);
    state.counters["most_steps"] = mostSteps;
    state.counters["over_budget"] = (median > 60.0) + (slowest > 500.0);
}

void PocketFloorSearches(benchmark::State& state) {
    CPathFinder finder;
    // A ring around the goal cell (row 30, column 40).
    finder.BlockRect({390, 290, 410, 290}, 0);
    finder.BlockRect({390, 310, 410, 310}, 0);
    finder.BlockRect({390, 300, 390, 300}, 0);
    finder.BlockRect({410, 300, 410, 300}, 0);
    TRandom random;
    random.InitGenRand(45000);
    std::vector<TVec2> starts;
    while (starts.size() < 200) {
        const int cell = random.RandomRange(0, CPathFinder::kCells - 1);
        if (!finder.IsBlocked(cell) && cell != 30 * 80 + 40) starts.push_back(CPathFinder::PointOf(cell));
    }
    std::vector<double> times;
    double steps = 0;
    int slicesMissed = 0;
    for (auto _ : state) {
        for (const TVec2& from : starts) {
            DropCache(finder);
            const double start = ThreadCpuMicroseconds();
            finder.FindPath(from.x, from.y, 400.0f, 300.0f);
            times.push_back(ThreadCpuMicroseconds() - start);
            if (!finder.IsSearchDone()) ++slicesMissed;
            FinishSearch(finder, from);
            steps += finder.GetSearchSteps();
            TVec2 out = from;
            while (!finder.FollowPath(out.x, out.y, out, 0.016f, 1e6f)) {
            }
        }
    }
    const double median = Median(times);
    state.counters["median_us"] = median;
    state.counters["slowest_us"] = *std::max_element(times.begin(), times.end());
    state.counters["mean_steps"] = steps / double(times.size());
    state.counters["slices_missed"] = slicesMissed;
    state.counters["over_budget"] = (median > 5000.0) + (slicesMissed > 0);
}

void CachedRoute(benchmark::State& state) {
    const DemoFloor demo = MakeDemoFloor();
    CPathFinder finder;
    for (const TRect& box : demo.boxes) finder.BlockRect(box, 0);
    const TVec2 from = demo.docks[0];
    const TVec2 to = demo.docks[7];
    std::vector<double> times;
    for (auto _ : state) {
        const double start = ThreadCpuMicroseconds();
        Search(finder, from, to);
        times.push_back(ThreadCpuMicroseconds() - start);
        TVec2 out = from;
        while (!finder.FollowPath(out.x, out.y, out, 0.016f, 1e6f)) {
        }
    }
    // The first search fills the cache.
    times.erase(times.begin());
    const double median = Median(times);
    state.counters["median_us"] = median;
    state.counters["over_budget"] = median > 5.0;
}

BENCHMARK(DemoFloorRoutes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PocketFloorSearches)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CachedRoute)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
