// Every loader reads through the file layer: asset names must resolve with one look-up in the
// name index, whatever its size, and the XML reader must keep start-up and level loads short.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"

namespace {

// Registers count index entries under lower-case names, then times ResolvePath on names that
// differ from the stored keys only in letter case.
void ResolveAssetNames(benchmark::State& state) {
    // Cleared before and after the run so that entries left by other benchmarks don't change the
    // size of the index.
    ResetFileNames();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        SetNameIndexEntry(TString::Format("art/shop%d/item%d.png", i % 50, i), TString::Format("assets/Art/item%d.png", i));
    int next = 0;
    for (auto _ : state) {
        const TString name = TString::Format("Art/Shop%d/Item%d.PNG", next % 50, next);
        benchmark::DoNotOptimize(ResolvePath(name, true));
        // Stepping by 7 modulo count visits every entry, since 7 shares no factor with 100 or
        // 10000: with 100 the walk goes 0, 7, …, 98, 5, and covers all 100 before repeating.
        next = (next + 7) % count;
    }
    ResetFileNames();
}
BENCHMARK(ResolveAssetNames)->Arg(100)->Arg(10000);

void ParseLevelXml(benchmark::State& state) {
    std::string text = "<?xml version=\"1.0\"?>\n<level shop=\"1\" number=\"4\">\n";
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
        text += "  <customer type=\"lady\" arrive=\"" + std::to_string(i * 1500) + "\" patience=\"40\">wants a red dress &amp; a hat</customer>\n";
    text += "</level>\n";
    for (auto _ : state) {
        TXmlNode root;
        root.LoadFromString(text.data(), text.size());
        benchmark::DoNotOptimize(root.FindChild("level"));
    }
    // Counts the whole document once per iteration, so the report shows a parse rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ParseLevelXml)->Arg(50)->Arg(1000);

void ReadMemoryFileLines(benchmark::State& state) {
    ResetFileNames();
    std::string text;
    // Each line, such as "line number 1999\r\n" at 18 bytes, fits the 128-byte buffer below, so
    // one FileGetLine call reads one line.
    for (int i = 0; i < 2000; ++i) text += "line number " + std::to_string(i) + "\r\n";
    RegisterMemoryFile("lines.txt", text.data(), static_cast<unsigned>(text.size()));
    for (auto _ : state) {
        TFile* file = FileOpen("lines.txt", kFileModeReadText);
        char buffer[128];
        int lines = 0;
        while (FileGetLine(file, buffer, sizeof buffer)) ++lines;
        FileClose(file);
        benchmark::DoNotOptimize(lines);
    }
    RegisterMemoryFile("lines.txt", nullptr, 0);
}
BENCHMARK(ReadMemoryFileLines);

}  // namespace
