// The screen scripts the game ships make what their screens' code finds by name: each script, run
// as the game runs it, builds every window its screen looks up (to show, hide, fill or read) and
// defines every global function or table the code calls or reads. The screens themselves stand in
// as plain windows, so only the scripts are judged. A damaged copy shows a missing name reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "framework/script/LuaValues.h"
#include "framework/ui/TSlider.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/lua/lua.h"

namespace {

struct ScreenScript {
    const char* script;                 // below scripts/
    std::vector<std::string> children;  // windows the screen's code finds by name
    std::vector<std::string> globals;   // functions or tables the code calls or reads
    const char* prelude = "";           // what the game sets before the script runs
};

std::vector<std::string> Numbered(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, n);
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

const char* const kSubmitPrelude = "gNameEdit = '' gAccountEdit = '' gPassEdit = '' gRemember = false gEligibleScore = 0";

// What each screen's code looks up in its script (game/shell and game/shopfloor).
std::vector<ScreenScript> ShippedScreenScripts() {
    return {
        {"playstate.lua",
         {"PlayState", "pauseButton", "pause_dialog", "tutorial_dialog", "tutorial_text", "endlessUpgradeButton",
          "endlessUpgradeButton_disabled"},
         {}},
        {"resultsstate.lua",
         {"ResultsState", "successButton", "failButton", "endlessmodeOkButton", "endlessmodeRestartButton",
          "endlessmodeHiscoreButton", "storymodeRestartButton", "storymodeMapButton", "storymodeMenuButton"},
         {}},
        {"menustate.lua", {"welcome", "changeplayer", "moregames"}, {}},
        {"mapstate.lua",
         Joined({{"story_mode_dialog", "key_title", "key_sub_title", "key_score", "key_status"},
                 Numbered("shop%dButton", 1, 5),
                 Numbered("upgrade_button_shop%d", 1, 5)}),
         {"MapLevelButton_Expert", "MapLevelButton_Complete", "MapLevelButton_Incomplete"}},
        {"introstate.lua",
         {"goal_text", "expert_text", "marlo_speech", "other_speech", "marlo_image", "ida_image", "rosa_image",
          "marlo_inset", "guest_inset"},
         {}},
        {"upgradestate.lua",
         {"doneButton", "endless_doneButton", "upgrade_header", "tips", "rollover_text", "upgrade_dialog", "3.0", "5.0",
          "6.0", "7.0", "accessory_stand"},
         {}},
        {"upgradepopupstate.lua", {"upgrade_popup_header", "upgrade_popup_body", "upgrade_popup_cost"}, {}},
        {"comicstate.lua", {"ComicWindow"}, {}},
        {"hiscores.lua",
         Joined({Numbered("name%d", 1, 10), Numbered("score%d", 1, 10), Numbered("%d", 1, 10), Numbered("p1_%d", 1, 10),
                 {"gamemode", "leftpanel", "rightpanel", "rightpanelsmall", "eligible", "eligibleasterisk", "server",
                  "error", "info", "category", "local", "global", "topplayers", "congratulations", "dnq", "yourrank",
                  "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown"}}),
         {"UpdateButtons"}},
        {"hiscoresubmit.lua",
         {"nameedit", "accountedit", "submittoserver", "submitconnect", "submiterror", "submiterrorok", "submitsuccessok"},
         {"SwitchModes", "UpdateButtons"},
         kSubmitPrelude},
        {"medalsubmit.lua",
         {"nameedit", "accountedit", "submittoserver", "submitconnect", "submiterror", "submiterrorok", "submitsuccessok"},
         {"SwitchModes", "UpdateButtons"},
         kSubmitPrelude},
        {"options.lua", {"fullscreen", "mutebox", "sfxlevelslider", "musiclevelslider"}, {}},
        {"entername.lua", {"nameedit", "enterok"}, {}},
        {"chooseplayer.lua", {}, {"UpdatePlayerChoices"}},
    };
}

// The screens' own classes: here plain windows, so a script is judged by what it builds.
const char* const kScreenTypes[] = {"PlayState",          "ResultsState",    "MapState",      "ComicState",
                                    "UpgradeState",       "UpgradePopupState", "IntroState",  "MenuState",
                                    "ChoosePlayerWindow", "EnterNameWindow", "OptionsWindow", "CreditsWindow",
                                    "HiscoreWindow",      "HelpWindow"};

class ShippedScreenScriptsTest : public ShellDialogTest {
protected:
    void SetUp() override {
        ShellDialogTest::SetUp();
        IndexShipped();
        for (const char* type : kScreenTypes) ASSERT_TRUE(manager->RegisterWindowType(type, TWindow::GetCreateFunction()));
        // The game's own widget types beside the framework's.
        ASSERT_TRUE(manager->RegisterWindowType("Slider", TSlider::GetCreateFunction()));
    }
    void TearDown() override {
        if (dialog != nullptr) manager->DoPopModal(dialog->GetIdString());
        Tick();
        ShellDialogTest::TearDown();
    }
    // The shipped content over the scratch folder (written files rebuild the index).
    static void IndexShipped() { IndexFolder(PROJECT_SOURCE_DIR "/assets", ""); }

    bool DefinesGlobal(const std::string& name) {
        lua_State* state = script->GetState();
        TLuaStackGuard guard(state);
        PushRawGlobal(state, name.c_str());
        return lua_isfunction(state, -1) || lua_istable(state, -1);
    }

    // Runs the script as the game opens a screen (in a modal window of the screen's size); the
    // problems found, each naming the script.
    std::vector<std::string> Check(const ScreenScript& screen) {
        const std::string where = std::string("scripts/") + screen.script;
        if (dialog != nullptr) {
            manager->DoPopModal(dialog->GetIdString());
            Tick();
            dialog = nullptr;
        }
        const std::size_t logStart = files.Log().size();
        if (*screen.prelude != '\0') Lua(screen.prelude);
        Open(screen.script);
        std::vector<std::string> problems;
        const std::string logged = files.Log().substr(logStart);
        if (logged.find("rror") != std::string::npos) problems.push_back(where + ": " + logged);
        for (const std::string& child : screen.children) {
            if (Find(child.c_str()) == nullptr) problems.push_back(where + " makes no window \"" + child + "\"");
        }
        for (const std::string& global : screen.globals) {
            if (!DefinesGlobal(global)) problems.push_back(where + " defines no global \"" + global + "\"");
        }
        return problems;
    }
};

TEST_F(ShippedScreenScriptsTest, EachMakesWhatItsScreenLooksUp) {
    for (const ScreenScript& screen : ShippedScreenScripts()) {
        for (const std::string& problem : Check(screen)) ADD_FAILURE() << problem;
    }
}

struct DamagedScreenScript {
    const char* name;
    const char* shipped;  // below scripts/
    const char* from;     // text of the copy replaced ...
    const char* to;       // ... by this
    ScreenScript row;     // what is checked of the copy (its script is the copy)
    const char* expected;
};

const DamagedScreenScript kDamagedScreenScripts[] = {
    {"the menu without its greeting", "menustate.lua", "name = \"welcome\"", "name = \"greeting\"",
     {"", {"welcome", "changeplayer"}, {}}, "makes no window \"welcome\""},
    {"the results without a button", "resultsstate.lua", "\"storymodeMapButton\"", "\"mapButton\"",
     {"", {"successButton", "storymodeMapButton"}, {}}, "makes no window \"storymodeMapButton\""},
    {"the map without a style table", "mapstate.lua", "MapLevelButton_Expert =", "MapLevelButton_Gold =",
     {"", {}, {"MapLevelButton_Expert"}}, "defines no global \"MapLevelButton_Expert\""},
};

void PrintTo(const DamagedScreenScript& damage, std::ostream* out) { *out << damage.name; }

class DamagedScreenScriptTest : public ShippedScreenScriptsTest,
                                public ::testing::WithParamInterface<DamagedScreenScript> {};

TEST_P(DamagedScreenScriptTest, IsReported) {
    const DamagedScreenScript& damage = GetParam();
    std::string text = ReadShippedAsset(std::string("scripts/") + damage.shipped);
    const std::size_t at = text.find(damage.from);
    ASSERT_NE(at, std::string::npos) << damage.shipped << " no longer holds " << damage.from;
    text.replace(at, std::string(damage.from).size(), damage.to);
    WriteAsset("scripts/damaged_copy.lua", text);
    IndexShipped();
    ScreenScript row = damage.row;
    row.script = "damaged_copy.lua";
    const std::vector<std::string> problems = Check(row);
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& problem) { return problem.find(damage.expected) != std::string::npos; });
    std::string all;
    for (const std::string& problem : problems) all += "  " + problem + "\n";
    EXPECT_TRUE(found) << "expected a problem with: " << damage.expected << "\ngot:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedScreenScriptTest, ::testing::ValuesIn(kDamagedScreenScripts),
                         [](const ::testing::TestParamInfo<DamagedScreenScript>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
