// The command line's "options=" pairs come from whoever starts the program: reading them must take
// time in proportion to the line, whichever separator the pairs use.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/CommandLine.h"

namespace {

void ReadOptionPairs(benchmark::State& state, char separator) {
    std::string line = "options=";
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        if (i > 0) line += separator;
        line += "key" + std::to_string(i) + "=" + std::to_string(i);
    }
    const TString text(line.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(OptionPairs(text));
    state.SetComplexityN(state.range(0));
}

void OptionPairsJoinedByAmpersands(benchmark::State& state) { ReadOptionPairs(state, '&'); }
void OptionPairsJoinedByBlanks(benchmark::State& state) { ReadOptionPairs(state, ' '); }

BENCHMARK(OptionPairsJoinedByAmpersands)->RangeMultiplier(8)->Range(1000, 200000)->Complexity();
BENCHMARK(OptionPairsJoinedByBlanks)->RangeMultiplier(8)->Range(1000, 200000)->Complexity();

}  // namespace
