// The definition files of the floor's furniture, of any content. The first byte picks the file
// (its low bit: clocks or scoreboards), the id looked up (the next three bits) and the clock's
// length of day (the rest, in seconds); the rest is the file. The object is set up from it and
// run for 300 steps; the scoreboard's displays are driven as a day drives them.
#include <cstddef>
#include <cstdint>

#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CScoreBoardObject.h"
#include "tests/fuzz/core/FuzzScratch.h"

namespace {

constexpr int kSteps = 300;

void Prepare() {
    static const bool prepared = [] {
        InitDebugLog(nullptr);
        ResetFileNames();
        SetSpecialFolders(FuzzScratch().File("user").c_str(), FuzzScratch().File("user").c_str(), "");
        return true;
    }();
    (void)prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Prepare();
    const bool clock = (data[0] & 1) != 0;
    const int id = (data[0] >> 1) & 7;
    const int seconds = data[0] >> 4;
    const TString file = clock ? CClockObject::kDefinitionFile : CScoreBoardObject::kDefinitionFile;
    RegisterMemoryFile(file, data + 1, static_cast<unsigned>(size - 1));
    {
        Velox::CObjectManager objects;
        if (clock) {
            auto* made = new CClockObject;
            made->Init(id, 700.0f, 60.0f, seconds);
            objects.AddObject(made);
        } else {
            auto* board = new CScoreBoardObject(&objects);
            board->Init(id, 0.0f, 0.0f);
            objects.AddObject(board);
            board->SetGoal(100, false);
            board->SetGoal(150, true);
            board->SetMoney(-7);
            board->SetTips(2147483647);
            board->SetLevel(-2147483647 - 1);
        }
        for (int step = 0; step < kSteps; ++step) objects.Update();
    }
    RegisterMemoryFile(file, nullptr, 0);
    return 0;
}
