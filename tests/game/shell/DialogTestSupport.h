// The shell dialogs' fixture: the UI script over the text widgets' test fixture, with the game's
// own dialog scripts, pictures, font and strings copied in from the source tree, the dialog types
// registered and the player profiles in the scratch user folder.
#pragma once

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "framework/ui/TButton.h"
#include "game/shell/ShellDialogTypes.h"
#include "tests/framework/ui/TextWidgetTestSupport.h"

inline std::string ReadShippedAsset(const std::string& name) {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShellDialogTest : public TextWidgetTest {
protected:
    void SetUp() override {
        TextWidgetTest::SetUp();
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kTestKeyText);
        for (const char* name :
             {"scripts/entername.lua", "scripts/chooseplayer.lua", "scripts/options.lua", "scripts/yesno.lua",
              "ui/dialog_frame.png", "ui/button_normal.png", "ui/button_pressed.png", "ui/button_hover.png",
              "ui/wide_button_normal.png", "ui/wide_button_pressed.png", "ui/wide_button_hover.png",
              "ui/slider_rail_left.png", "ui/slider_rail_middle.png", "ui/slider_rail_right.png", "ui/slider_thumb.png",
              "ui/slider_thumb_hover.png"})
            WriteAsset(name, ReadShippedAsset(name));
        const std::string font = ReadShippedAsset("fonts/ui_font.mvec");
        fonts.files["fonts/ui_font.mvec"] = std::vector<uint8_t>(font.begin(), font.end());
        const std::string table = ReadShippedAsset("strings.xml");
        strings.AddText(table.data(), table.size());
        ASSERT_TRUE(RegisterShellDialogTypes(manager.get()));
        // As in the game, the main script waits for messages, so button commands run in it.
        Lua("return function() while true do WaitForMessage() end end");
        CGameSettings::Create(script);
        settings = CGameSettings::GetInstance();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        // Script errors land in the log: show it with the failure.
        if (HasFailure()) std::cerr << "log:\n" << files.Log();
        CGameSettings::Destroy();
        TSettingsMap::Clear();
        TextWidgetTest::TearDown();
    }

    // A player's preference as it is stored now (read from the file by a fresh store).
    static std::string Stored(const char* key, int user) {
        TPrefs prefs(false);
        TString value;
        prefs.GetString(value, key, "<none>", user);
        return value.CStr();
    }
    // Opens a dialog script in a modal window of the screen's size, as the game's scripts do.
    void Open(const std::string& name) {
        dialog = PushDialog(name, 0, 0, 800, 600);
        manager->DoLuaString(dialog, ("ReadFile('scripts/" + name + "')").c_str());
        Tick();
    }
    TWindow* Find(const char* name) { return dialog ? dialog->FindChild(name) : nullptr; }
    bool Shown(const char* name) {
        const TWindow* w = Find(name);
        return w && (w->GetWindowFlags() & kWindowVisible) != 0;
    }
    // Presses and releases the mouse over the middle of the named window.
    void ClickOn(const char* name) {
        TWindow* w = Find(name);
        ASSERT_NE(w, nullptr) << name;
        TRect r;
        w->GetScreenRect(&r);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Tick();
    }
    void Type(const std::string& text) {
        for (char c : text) Send(Event(kEventCharacter, kRestX, kRestY, uint8_t(c)));
        Tick();
    }
    static constexpr int kRestX = 5, kRestY = 5;

    CGameSettings* settings = nullptr;
    Modal* dialog = nullptr;
};
