// A shop file of any content read as the level reads it. The first byte picks the game mode (its
// low two bits) and the level played (the next four); the rest is the file. The level loads,
// builds its floor, runs it for 300 steps and grows as an endless day does, day after day.
#include <cstddef>
#include <cstdint>

#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/TSettingsMap.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "game/shopfloor/ShopFile.h"
#include "tests/fuzz/core/FuzzScratch.h"

namespace {

constexpr int kGrowthDays = 12;
constexpr int kFloorSteps = 300;

// The game's settings with one player, made once: the preferences live in the scratch folder.
CGameSettings& Settings() {
    static CGameSettings* settings = [] {
        InitDebugLog(nullptr);
        ResetFileNames();
        SetSpecialFolders(FuzzScratch().File("user").c_str(), FuzzScratch().File("user").c_str(), "");
        TSettingsMap::Set("encryptionkey", "FuzzKey12345");
        CGameSettings::Create(nullptr);
        CGameSettings::GetInstance()->CreateNewUser("Fuzz");
        return CGameSettings::GetInstance();
    }();
    return *settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CGameSettings& settings = Settings();
    const int mode = data[0] & 3;
    const int levelIndex = (data[0] >> 2) & 15;
    settings.SetCurrentGameMode(mode);
    CareerRecord& career = settings.GetCareer();
    career.currentShop = 0;
    career.currentLevel = levelIndex;

    const TString file = ShopFileName(mode != CGameSettings::kStoryMode, 0);
    RegisterMemoryFile(file, data + 1, static_cast<unsigned>(size - 1));
    {
        Velox::CObjectManager objects;
        CShopFloorBuilder builder(&objects);
        CLevel level(&builder);
        PlayStateParams params;
        params.levelIndex = levelIndex;
        params.difficulty = data[0] >> 6;
        level.Load(params);
        level.Populate();
        for (int step = 0; step < kFloorSteps; ++step) objects.Update();
        for (int day = 0; day < kGrowthDays && !level.IsEndlessGrowthEnded(); ++day) {
            ++career.currentLevel;
            level.LoadNextEndlessLevel();
        }
    }
    RegisterMemoryFile(file, nullptr, 0);
    return 0;
}
