// Scratch worlds for the shell's tests: a temporary user folder with a readable debug log, the
// cipher key the preferences need, and, for what reaches the display, a platform object over a
// display that records what it is asked.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/core/TSettingsMap.h"
#include "game/shell/CGameSettings.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/graphics/RecordingPlatform.h"

inline void PrintTo(const TString& text, std::ostream* out) { *out << '"' << text.CStr() << '"'; }

inline constexpr char kTestKeyText[] = "Sh3llT3stKey";

// Profiles in a scratch user folder; the settings object is destroyed after each test.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kTestKeyText);
        BuildNameIndex();
    }
    ~ProfileTest() override {
        CGameSettings::Destroy();
        TSettingsMap::Clear();
    }

    // A new settings object, as the next start of the game makes it.
    static CGameSettings& Restart(TScript* script = nullptr) {
        CGameSettings::Create(script);
        return *CGameSettings::GetInstance();
    }
    // A preference as it is stored now (read from the file by a fresh store).
    static TString Stored(const char* key, int user) {
        TPrefs prefs(false);
        TString value;
        prefs.GetString(value, key, "<none>", user);
        return value;
    }

    // Forgets every player: the next start finds no preferences.
    void Wipe() {
        CGameSettings::Destroy();
        std::filesystem::remove(files.Path("user/prefs.dat"));
    }

    std::string Log() const { return files.Log(); }

    ScratchFileSystem files;
};

// The platform rig with the cipher key the preferences need in its settings file.
class ShellPlatformRig : public PlatformRig {
public:
    explicit ShellPlatformRig(const ScratchFileSystem& files)
        : PlatformRig(files, std::string("<settings><encryptionkey>") + kTestKeyText + "</encryptionkey></settings>") {}
};
