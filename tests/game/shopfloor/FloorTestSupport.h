// Scratch worlds for the shop floor's tests: an assets folder of a test's own data files, and the
// game's settings with one player whose game mode and upgrades a test chooses.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TSettingsMap.h"
#include "game/shell/CGameSettings.h"
#include "tests/framework/core/FileTestSupport.h"

// The checked-in fixtures beside these tests.
inline std::string FloorFixture(const std::string& name) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/fixture/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch assets folder; files written into it are found by their asset names at once.
class FloorAssets {
public:
    FloorAssets() { BuildNameIndex(); }

    void Write(const std::string& assetName, const std::string& text) {
        files.Write("run/assets/" + assetName, text);
        BuildNameIndex();
    }
    void Remove(const std::string& assetName) {
        std::filesystem::remove(files.Path("run/assets/" + assetName));
        ResetFileNames();
        SetSpecialFolders(files.Path("user").c_str(), files.Path("common").c_str(), files.Path("desktop").c_str());
        BuildNameIndex();
    }
    std::string Log() const { return files.Log(); }

    ScratchFileSystem files;
};

// The game's settings with one player, in a game mode, for the shop of the player's career.
class FloorSettings {
public:
    explicit FloorSettings(int gameMode = CGameSettings::kStoryMode) {
        TSettingsMap::Set("encryptionkey", "Fl00rT3stKey");
        CGameSettings::Create(nullptr);
        Get().CreateNewUser("Tester");
        Get().SetCurrentGameMode(gameMode);
    }
    ~FloorSettings() {
        CGameSettings::Destroy();
        TSettingsMap::Clear();
    }
    FloorSettings(const FloorSettings&) = delete;
    FloorSettings& operator=(const FloorSettings&) = delete;

    static CGameSettings& Get() { return *CGameSettings::GetInstance(); }

    // The player owns the upgrade (or no longer does) in the current mode and shop.
    void Own(const char* key, bool owned = true) {
        CGameSettings& settings = Get();
        const TString name = TString::Format("Upgrade_%d_%d_%s", settings.GetCurrentGameMode(),
                                             settings.GetCareer().currentShop, key);
        settings.GetPrefs()->SetInt(name, owned ? 1 : 0, settings.GetCurrentUser(), true);
    }
};
