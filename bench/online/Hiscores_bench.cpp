// The hiscore screens poll inside a frame, and the results screen saves the local scores inside
// one: reading a full 500-row reply, and loading or saving four full local tables, must each stay
// well under 5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TCipher.h"
#include "framework/online/HiscoreReply.h"
#include "framework/online/SavedHiscores.h"
#include "platform/os/TemporaryFolder.h"

namespace {

constexpr int kRows = 500;
const char kKeyText[] = "Qm7tZp2LxW9c";

std::string ScoresReply() {
    std::string text = "<?xml version=\"1.0\"?>\n<hiscore><scores>\n";
    for (int i = 0; i < kRows; ++i) {
        text += "<score name=\"Player number " + std::to_string(i) + "\" data=\"level=" + std::to_string(i % 10) +
                "\" ver=\"1.0.0.0\" guid=\"0123456789abcdef0123456789ab" + std::to_string(1000 + i) +
                "\" anonymous=\"" + (i % 3 ? "true" : "false") + "\" score=\"" + std::to_string(100000 - i * 7) +
                "\" rank=\"" + std::to_string(i + 1) + "\"/>\n";
    }
    return text + "</scores></hiscore>\n";
}

SavedHiscores FourFullTables() {
    SavedHiscores saved;
    saved.accounts["Ann"] = {"annie", "secret"};
    for (const char* type : {"story", "endless1", "endless2", "endless3"}) {
        HiscoreTable& table = saved.tables[type];
        table.name = type;
        for (int i = 0; i < kRows; ++i) {
            HiscoreEntry entry;
            entry.rank = i + 1;
            entry.score = 100000 - i * 7;
            entry.name = TString::Format("Player %d", i % 20);
            entry.guid = TString::Format("0123456789abcdef0123456789ab%04d", i);
            entry.version = "1.0.0.0";
            entry.submitted = i % 2 == 0;
            table.entries.push_back(entry);
        }
    }
    return saved;
}

void ReadScoresReply(benchmark::State& state) {
    const std::string text = ScoresReply();
    for (auto _ : state) {
        HiscoreReply reply;
        ReadHiscoreReply(text.c_str(), reply);
        HiscoreTable table;
        int own = -1;
        ReadReceivedScores(*reply.hiscore, table, own);
        benchmark::DoNotOptimize(table.entries.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReadScoresReply)->Unit(benchmark::kMillisecond);

void EncodeFourTables(benchmark::State& state) {
    const SavedHiscores saved = FourFullTables();
    TCipher cipher(kKeyText);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeSavedHiscores(saved, cipher));
}
BENCHMARK(EncodeFourTables)->Unit(benchmark::kMillisecond);

void DecodeFourTables(benchmark::State& state) {
    TCipher cipher(kKeyText);
    const std::string file = EncodeSavedHiscores(FourFullTables(), cipher);
    for (auto _ : state) {
        SavedHiscores loaded;
        benchmark::DoNotOptimize(DecodeSavedHiscores(file, cipher, loaded));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(DecodeFourTables)->Unit(benchmark::kMillisecond);

// Through the file layer, as the service does it: the save writes a temporary file, flushes it to
// the disk and renames it, so its time depends on the disk as much as on the code.
void SaveAndLoadFourTablesOnDisk(benchmark::State& state) {
    os::TemporaryFolder folder;
    SetSpecialFolders(folder.Path().c_str(), folder.Path().c_str(), "");
    const SavedHiscores saved = FourFullTables();
    TCipher cipher(kKeyText);
    for (auto _ : state) {
        SaveSavedHiscores("user:hiscore.dat", cipher, saved);
        SavedHiscores loaded;
        LoadSavedHiscores("user:hiscore.dat", cipher, loaded, false);
        benchmark::DoNotOptimize(loaded.tables.size());
    }
    ResetFileNames();
}
BENCHMARK(SaveAndLoadFourTablesOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
