// The cross-sell panel inside a running platform: filled from its data file, links opened through
// the desktop's opener (a recording stand-in first on PATH), and its script functions gone with it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/ui/TText.h"
#include "framework/ui/TXSellWindow.h"
#include "tests/framework/ui/PlatformUiTestSupport.h"

namespace {

// The panel's windows as its script lays them out.
const char* const kPanel =
    "local function Game(n) return Group{ Text{ name = 'descrip' .. n, y = 50 * n, w = 400, h = 40 },"
    "  Button{ name = 'xsellbutton' .. n, x = 500, y = 50 * n, w = 40, h = 40 } } end "
    "MakeDialog{ XSellWindow{ name = 'xsell', w = 800, h = 600,"
    "  Text{ name = 'centertext1', w = 800, h = 30 }, Text{ name = 'centertext2', y = 30, w = 800, h = 30 },"
    "  Game(1), Game(2), Game(3), Game(4), Game(5), Game(6),"
    "  Button{ name = 'gamesite', x = 600, y = 500, w = 40, h = 40 },"
    "  Window{ name = 'sitelogo', w = 10, h = 10 }, Window{ name = 'northgalelogo', w = 10, h = 10 } } }";

std::string Games(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        out += "<gameinfo description=\"Game " + n + "\" linktext=\"" + (i == 2 ? "" : "Play " + n) +
               "\" link=\"https://games.test/" + n + "\"/>\n";
    }
    return out;
}

class XSellTest : public PlatformUiTest {
protected:
    void SetUp() override {
        PlatformUiTest::SetUp();
        // The desktop's opener, replaced by one that notes what it was asked to open.
        const std::string bin = scratch.Path() + "/bin";
        std::filesystem::create_directories(bin);
        opened = scratch.Path() + "/opened.txt";
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
        // Execute permission is needed for the shell to run the script from PATH.
        chmod((bin + "/xdg-open").c_str(), 0755);
        const char* path = getenv("PATH");
        // An unset PATH is saved as empty.
        savedPath = path ? path : "";
        // The fake bin directory goes first, so its xdg-open is found before any real one.
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        PlatformUiTest::TearDown();
        // PATH is put back after the base teardown.
        setenv("PATH", savedPath.c_str(), 1);
    }
    // Starts the platform over a game whose "xsell/xsell.xml" holds the body given (none for no
    // file) and makes the panel.
    void Start(const char* body) {
        std::map<std::string, std::string> files;
        // Files are keyed under "assets/"; the XML declaration is prepended to the body given.
        if (body) files["assets/xsell/xsell.xml"] = std::string("<?xml version=\"1.0\"?>\n") + body;
        PlatformUiTest::Start(files);
        manager->DoLuaString(root, kPanel);
        // Start asserts this pointer, so every test can use the panel without checking for null.
        panel = TXSellWindow::Cast(root->FindChild("xsell"));
        ASSERT_NE(panel, nullptr);
    }
    std::string Text(const char* name) {
        const TText* text = TText::Cast(root->FindChild(name));
        // A missing window or one that is not a TText gives a marker string, so the failure shows
        // the mismatch instead of crashing.
        return text ? text->GetText().CStr() : "<no text window>";
    }
    bool Shown(const std::string& name) {
        const TWindow* w = root->FindChild(name.c_str());
        return w && (w->GetWindowFlags() & kWindowVisible);
    }
    // The addresses the opener was given, once `count` have arrived (it runs beside the game).
    std::vector<std::string> Opened(size_t count) {
        std::vector<std::string> lines;
        // The loop polls every 50 ms, at most 400 times, about 20 seconds, and reads the whole
        // file each time. If fewer lines than asked for arrive, it returns what it has, and the
        // test's comparison fails.
        for (int wait = 0; wait < 400; ++wait) {
            lines.clear();
            std::ifstream in(opened);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return lines;
    }

    std::string opened, savedPath;
    TXSellWindow* panel = nullptr;
};

TEST_F(XSellTest, ThreeGamesFillTheirWindowsAndHideTheRest) {
    Start(("<xsell>" + Games(3) + "<sitelink link=\"https://games.test/\"/><centertext text1=\"Thanks\" text2=\"More\"/></xsell>")
              .c_str());
    Lua("SetupXSell()");
    EXPECT_EQ(Text("descrip1"),
              "Game 1 <u><font color=\"003cff\"><a id='xsellbutton1'>Play 1</a></font></u>");
    // Game 2's empty linktext leaves the bare description with no link markup.
    EXPECT_EQ(Text("descrip2"), "Game 2");  // no link text, no link
    EXPECT_EQ(Text("centertext1"), "Thanks");
    EXPECT_EQ(Text("centertext2"), "More");
    for (int i = 1; i <= 6; ++i) {
        // Only the three filled slots show both description and button; slots 4 to 6 are hidden.
        EXPECT_EQ(Shown("descrip" + std::to_string(i)), i <= 3) << i;
        EXPECT_EQ(Shown("xsellbutton" + std::to_string(i)), i <= 3) << i;
    }
    // A sitelink element keeps the site button and both logos shown.
    EXPECT_TRUE(Shown("gamesite"));
    EXPECT_TRUE(Shown("sitelogo"));
    EXPECT_TRUE(Shown("northgalelogo"));
}

TEST_F(XSellTest, GamesPastTheSixthAreLeftOutAndNoSiteHidesTheLogos) {
    Start(("<xsell>" + Games(8) + "</xsell>").c_str());
    Lua("SetupXSell()");
    EXPECT_EQ(Text("descrip6"), "Game 6 <u><font color=\"003cff\"><a id='xsellbutton6'>Play 6</a></font></u>");
    // Game slots count from 1, so slot 6 holds the sixth game's link.
    EXPECT_EQ(panel->GetLink(6), TString("https://games.test/6"));
    EXPECT_TRUE(log.Has("SetupXSell: only 6 games are listed; \"Game 7\" is left out"));
    EXPECT_TRUE(log.Has("SetupXSell: only 6 games are listed; \"Game 8\" is left out"));
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Shown("descrip" + std::to_string(i))) << i;
    // With no sitelink, both logos are hidden.
    EXPECT_FALSE(Shown("sitelogo"));
    EXPECT_FALSE(Shown("northgalelogo"));
}

TEST_F(XSellTest, LinksOpenThroughTheDesktopsOpenerOnlyForFilledSlots) {
    Start(("<xsell>" + Games(2) + "<gameinfo description=\"Bad\" linktext=\"x\" link=\"javascript:alert(1)\"/>" +
           "<sitelink link=\"https://games.test/\"/></xsell>")
              .c_str());
    Lua("SetupXSell()");
    // Slots 7 and 99 are empty. Slot 3 holds the javascript: address, which is refused rather than
    // opened. No assertion checks -1.
    Lua("LaunchGameLink(7); LaunchGameLink(99); LaunchGameLink(-1); LaunchGameLink(3)");
    EXPECT_TRUE(log.Has("LaunchGameLink: no link in slot 7"));
    EXPECT_TRUE(log.Has("LaunchGameLink: no link in slot 99"));
    EXPECT_TRUE(log.Has("OpenURL refused a non-web address: javascript:alert(1)"));
    Lua("LaunchGameLink(0)");
    // Slot 0 holds the site link. Opened(1) finds exactly one line, so none of the earlier calls
    // reached the opener.
    EXPECT_EQ(Opened(1), (std::vector<std::string>{"https://games.test/"}));
    Lua("LaunchGameLink(2)");
    EXPECT_EQ(Opened(2), (std::vector<std::string>{"https://games.test/", "https://games.test/2"}));
}

TEST_F(XSellTest, LinkTextShowsAsWritten) {
    Start("<xsell><gameinfo description=\"One\" linktext=\"a&lt;b\\c\" link=\"https://games.test/1\"/></xsell>");
    Lua("SetupXSell()");
    // XML turns &lt; into '<', and the panel puts a backslash before '<' and before '\': a<b\c
    // reaches the text as a\<b\\c.
    EXPECT_EQ(Text("descrip1"), "One <u><font color=\"003cff\"><a id='xsellbutton1'>a\\<b\\\\c</a></font></u>");
}

TEST_F(XSellTest, WithoutTheFileTheWindowsStayAsTheScriptMadeThem) {
    Start(nullptr);
    Lua("SetupXSell()");
    EXPECT_TRUE(log.Has("SetupXSell: xsell/xsell.xml is missing or has no \"xsell\" element"));
    // With no data file, the descriptions keep what the script gave them, which is nothing.
    EXPECT_EQ(Text("descrip1"), "");
    for (const char* name : {"descrip6", "xsellbutton6", "sitelogo", "gamesite"}) EXPECT_TRUE(Shown(name)) << name;
    Lua("LaunchGameLink(0)");
    // Slot 0 is empty too, since no sitelink was read.
    EXPECT_TRUE(log.Has("LaunchGameLink: no link in slot 0"));
}

TEST_F(XSellTest, ItsScriptFunctionsGoWithThePanel) {
    Start(("<xsell>" + Games(1) + "</xsell>").c_str());
    EXPECT_EQ(Lua("return type(SetupXSell) .. ' ' .. type(LaunchGameLink)"), "function function");
    // The window is only checked after one tick has been handled, so these checks hold once the
    // manager has processed an event after the destroy call.
    Lua("DestroyWindow('xsell')");
    manager->HandleEvent(Event(kEventTick));
    EXPECT_EQ(root->FindChild("xsell"), nullptr);
    // Both script functions are nil once the panel is gone.
    EXPECT_EQ(Lua("return type(SetupXSell) .. ' ' .. type(LaunchGameLink)"), "nil nil");
}

}  // namespace
