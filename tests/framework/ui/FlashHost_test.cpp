// The movie host inside a running platform: with this system's (absent) movie player, and with a
// scripted player control that notes every call made of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/TFlashHost.h"
#include "platform/movie/MovieControl.h"
#include "tests/framework/ui/PlatformUiTestSupport.h"

namespace {

// What the scripted control answers, and what was asked of it, one line per call.
struct PlayerScript {
    // The player version the control reports; the tests set 4, 5 or 6 before starting a movie.
    int version = 6;
    // The answer to a GetVariable call for "textvarnames"; empty means no answer.
    std::optional<std::string> textVariableNames;
    // Every call made of the control, in order; the destructor adds "released", so the tests can
    // see when the host frees it.
    std::vector<std::string> calls;
};

// Movie control whose every command is noted in the shared PlayerScript and reported as done.
class ScriptedMovieControl final : public platform::MovieControl {
public:
    explicit ScriptedMovieControl(PlayerScript& script) : script_(script) {}
    ~ScriptedMovieControl() override { script_.calls.push_back("released"); }
    int GetVersion() override { return script_.version; }
    bool SetMovie(const std::string& path) override { return Note("Movie " + path); }
    bool SetLoop(bool loop) override { return Note(std::string("Loop ") + (loop ? "true" : "false")); }
    bool Stop() override { return Note("Stop"); }
    bool Play() override {
        // Only Play sets playing; Stop leaves it as it was.
        playing = true;
        return Note("Play");
    }
    bool IsPlaying() override { return playing; }
    std::optional<std::string> GetVariable(const std::string& name) override {
        Note("GetVariable " + name);
        // Only "textvarnames" is answered; any other variable reads as empty.
        return name == "textvarnames" ? script_.textVariableNames : std::nullopt;
    }
    bool SetVariable(const std::string& name, const std::string& value) override {
        return Note("SetVariable " + name + "=" + value);
    }
    bool playing = false;

private:
    bool Note(const std::string& call) {
        script_.calls.push_back(call);
        return true;
    }
    PlayerScript& script_;
};

// Builds a spreadsheet-style XML strings table with one Row per label and text: a, b and
// FLASH_title.
std::string StringsXml() {
    std::string rows;
    for (const auto& [label, text] :
         {std::pair<const char*, const char*>{"a", "Apple"}, {"b", "Berry"}, {"FLASH_title", "The Shop"}}) {
        rows += std::string("<Row><Cell><Data>") + label + "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>\n";
    }
    return "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows + "</Table></Worksheet></Workbook>\n";
}

class FlashHostTest : public PlatformUiTest {
protected:
    void SetUp() override {
        PlatformUiTest::SetUp();
        // The movie file holds only three bytes; the host under test needs it to exist on disk.
        Start({{"assets/strings.xml", StringsXml()}, {"assets/movies/intro.swf", "FWS"}});
        // The canonical absolute path is what the control is expected to receive in SetMovie.
        moviePath = std::filesystem::canonical(game.Path() + "/assets/movies/intro.swf").string();
    }
    void TearDown() override {
        // The factory is reset so no later test gets this test's scripted controls.
        platform::SetMovieControlFactory(nullptr);
        PlatformUiTest::TearDown();
    }
    // From now on controls are scripted ones; the program ids asked for are noted.
    void UseScriptedPlayer() {
        // Each control made shares the fixture's single PlayerScript, so its notes gather in one
        // list across controls.
        platform::SetMovieControlFactory([this](const std::string& programId) {
            programIds.push_back(programId);
            return std::make_unique<ScriptedMovieControl>(player);
        });
    }

    PlayerScript player;
    std::vector<std::string> programIds;
    std::string moviePath;
};

// No factory is set, so no control can be made; starting fails with the cursor and drawing left as
// they were. An empty movie name also fails.
TEST_F(FlashHostTest, WithoutAPlayerNothingPlaysAndEverythingIsAsBefore) {
    for (const bool cursorShown : {true, false}) {
        platform->ShowCursor(cursorShown);
        EXPECT_EQ(Lua("return tostring(StartMovie('movies/intro.swf', true, true))"), "false");
        EXPECT_EQ(platform->IsCursorShown(), cursorShown);
        EXPECT_FALSE(manager->IsDrawingSuspended());
        EXPECT_EQ(Lua("return tostring(IsMoviePlaying())"), "false");
    }
    EXPECT_TRUE(log.Has("Movie movies/intro.swf: no control: no movie player is available on this system for "
                        "ShockwaveFlash.ShockwaveFlash.6"));
    EXPECT_EQ(Lua("return tostring(StartMovie('', true, true))"), "false");
}

TEST_F(FlashHostTest, AVersionSixMovieGetsItsTextVariablesThenPlays) {
    UseScriptedPlayer();
    player.textVariableNames = "a;b";
    EXPECT_EQ(Lua("return tostring(StartMovie('movies/intro.swf', true, false))"), "true");
    EXPECT_EQ(programIds, (std::vector<std::string>{"ShockwaveFlash.ShockwaveFlash.6"}));
    // The names list "a;b" is split on semicolons and each name set from the strings table. The
    // FLASH_title row is set too, as title, with its prefix dropped, and Play comes last.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Movie " + moviePath, "Loop false", "Stop", "GetVariable textvarnames",
                                                      "SetVariable a=Apple", "SetVariable b=Berry",
                                                      "SetVariable title=The Shop", "Play"}));
    EXPECT_EQ(Lua("return tostring(IsMoviePlaying())"), "true");
    EXPECT_FALSE(manager->IsDrawingSuspended());
    // Stopping the movie frees the control, so "released" is the last note.
    Lua("StopMovie()");
    EXPECT_EQ(player.calls.back(), "released");
    EXPECT_EQ(Lua("return tostring(IsMoviePlaying())"), "false");
}

TEST_F(FlashHostTest, AnOlderMovieGetsNoVariablesAndNoExplicitStart) {
    UseScriptedPlayer();
    player.version = 4;
    TFlashHost host("movies/intro.swf");
    EXPECT_TRUE(host.Start(true, false, false));
    EXPECT_EQ(programIds, (std::vector<std::string>{"ShockwaveFlash.ShockwaveFlash.4"}));
    // A version 4 player gets only the movie and the loop flag: no Stop, no variables and no Play.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Movie " + moviePath, "Loop true"}));
}

TEST_F(FlashHostTest, StartFailsForAnOldPlayerAMissingFileOrAnOverlongName) {
    UseScriptedPlayer();
    player.version = 5;
    struct Case {
        std::string movie;
        bool version6;
        bool starts;
        const char* logged;
    };
    // The second argument of Start asks for version 6, so the version 5 player fails only when it
    // is true. A name of 261 characters is one over the limit.
    const Case cases[] = {
        {"movies/intro.swf", true, false, "Movie movies/intro.swf: the player is version 5, 6 is needed"},
        {"movies/intro.swf", false, true, nullptr},
        {"movies/missing.swf", false, false, "Movie movies/missing.swf: file not found"},
        {std::string(261, 'm'), false, false, "Movie name refused: longer than 260 characters"},
    };
    for (const Case& c : cases) {
        // The trace shows only the first 20 characters, so the long name stays readable.
        SCOPED_TRACE(c.movie.substr(0, 20));
        player.calls.clear();
        platform->ShowCursor(true);
        TFlashHost host(c.movie.c_str());
        EXPECT_EQ(host.Start(false, c.version6, true), c.starts);
        if (c.logged) {
            EXPECT_TRUE(log.Has(c.logged));
        }
        // Every failed start is expected to free the control and leave the cursor shown and the
        // drawing running.
        if (!c.starts) {
            EXPECT_EQ(player.calls.back(), "released");
            EXPECT_TRUE(platform->IsCursorShown());
            EXPECT_FALSE(manager->IsDrawingSuspended());
        }
    }
}

// This start hides the cursor and suspends drawing; Close is expected to undo both and leave
// nothing playing.
TEST_F(FlashHostTest, AnInteractiveMovieStopsTheDrawingUntilItCloses) {
    UseScriptedPlayer();
    platform->ShowCursor(true);
    TFlashHost host("movies/intro.swf");
    ASSERT_TRUE(host.Start(false, true, true));
    EXPECT_TRUE(manager->IsDrawingSuspended());
    EXPECT_FALSE(platform->IsCursorShown());
    host.Close();
    EXPECT_FALSE(manager->IsDrawingSuspended());
    EXPECT_TRUE(platform->IsCursorShown());
    EXPECT_FALSE(host.IsPlaying());
}

// No scripted player is installed here, so the start fails. Close must still present a frame, and
// the cursor stays hidden as it was before.
TEST_F(FlashHostTest, ClosingAfterAFailedStartStillRepaintsTheGame) {
    platform->ShowCursor(false);
    TFlashHost host("movies/intro.swf");
    EXPECT_FALSE(host.Start(false, true, true));
    device->ClearCalls();
    host.Close();
    bool presented = false;
    // rfind with position 0 checks that the call name starts with "Present".
    for (const std::string& call : device->Calls()) presented = presented || call.rfind("Present", 0) == 0;
    EXPECT_TRUE(presented);
    EXPECT_FALSE(platform->IsCursorShown());
}

}  // namespace
