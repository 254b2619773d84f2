// The results' tally over the paused busy floor (BusyScene.h): the floor stands as it was when the
// day ended, the tally counts over it. Needs a renderer (the benchmark's discarding frame) made
// before it and living longer; brings the shipped font and a player's profile in a scratch folder.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/engine/BusyScene.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TSettingsMap.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CResultsState.h"
#include "platform/os/TemporaryFolder.h"

namespace tallybench {

class Scene {
public:
    static constexpr const char* kFont = "fonts/ui_font.mvec";

    Scene() : floor(2024) {
        // The floor in motion, then paused: it is drawn, never updated, under the tally.
        for (int step = 0; step < 120; ++step) floor.Update();
        InitDebugLog(nullptr);
        ResetFileNames();
        SetSpecialFolders(scratch_.File("").c_str(), scratch_.File("").c_str(), "");
        std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/assets/" + kFont, std::ios::binary);
        fontBytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        TFontTable::GetInstance().SetFileReader([this](const TString&, std::vector<uint8_t>* bytes) {
            *bytes = fontBytes_;
            return true;
        });
        // The results dialog's own labels are laid out in this font when the screen opens.
        TFontTable::GetInstance().GetFont(kFont);
        TSettingsMap::Set("encryptionkey", "BenchKey1234");
        CGameSettings::Create(nullptr);
        CGameSettings::GetInstance()->CreateNewUser("Bench");
    }
    ~Scene() {
        CGameSettings::Destroy();
        TFontTable::GetInstance().SetFileReader(nullptr);
        TFontTable::GetInstance().FreeAll();
        TNgMiniVecDraw::DestroyInstance();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Inside a 2-D frame: the paused floor, then the tally's effects over it.
    void Draw(CResultsState& results) {
        floor.Draw();
        results.Draw();
    }

    busy::Scene floor;

private:
    os::TemporaryFolder scratch_;
    std::vector<uint8_t> fontBytes_;
};

}  // namespace tallybench
