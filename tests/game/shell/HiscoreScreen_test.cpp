// The hiscore screen and its submit dialogs on the game's own scripts, against the online tests'
// server: the local and the world's tables, scrolling, failures, the game-mode and category
// buttons, score and medal submissions, and names and passwords that look like script or mark-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ScreenTestSupport.h"
#include "framework/online/TNgHiscores.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "game/shell/CHiscore.h"
#include "game/shell/CHiscoreSubmit.h"
#include "platform/net/TransferWorkers.h"
#include "tests/framework/online/OnlineTestSupport.h"
#include "tests/platform/net/TestHttpServer.h"

namespace {

// The text that both the screen and the submit dialog are expected to show when nothing listens at
// the hiscore address.
constexpr char kUnreachable[] = "Unable to connect to server. Please try again later.";

// Each canned reply is written to replies/<action>.xml, the folder the test HTTP server is built
// on. A test can therefore change what the server sends by calling Reply before the request is
// made.
class HiscoreScreenTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // The game name and version are set before UseServer makes the hiscore service at the end
        // of SetUp.
        TSettingsMap::Set("gamename", "Boutique Rush");
        TSettingsMap::Set("version", "1.0.0.0");
        UseTestTransferOptions();
        // Plain 8x8 grey squares give the scripts' arrow and checkmark pictures something to load.
        for (const char* picture : {"map/arrow", "map/arrow_pressed", "map/arrow_hover", "ui/checkmark"})
            WritePicture(picture, 8, 8, {90, 90, 90, 255});
        // The first category name arrives escaped as XML. It is decoded to All <time>, then shown
        // with a backslash before the <, which is what the category tests expect.
        Reply("tables", "<hiscore><tables><table table=\"alltime\" name=\"All &lt;time&gt;\"/>"
                        "<table table=\"week\" name=\"This week\"/></tables></hiscore>");
        // The default world table has three rows. The scrolling test replaces it before each
        // screen opens.
        ReplyRows(3);
        Reply("submit", "<hiscore><score/></hiscore>");
        Reply("medals", "<hiscore><medals/></hiscore>");
        // A port of 0 means the server could not listen. Asserting here stops the test before any
        // request is made.
        server = std::make_unique<TestHttpServer>(TestHttpServer::Options{false, files.Path("replies")});
        ASSERT_NE(server->Port(), 0);
        // The shipped submit dialog script is used as it is, so the dialog tests run the game's
        // own form logic.
        WriteAsset("scripts/submitdialog.lua", ReadShippedAsset("scripts/submitdialog.lua"));
        UseServer(server->Url("/hiscore"));
    }
    // The hiscore service reads its server when it is made: the settings are made afresh.
    void UseServer(const std::string& url) {
        WriteAsset("hiscoreserver.txt", url + "\n");
        // The settings are destroyed and made again, so the tests fetch settings->GetHiscores()
        // anew after each call rather than keep an older pointer. The same recreation serves as a
        // restart when a test reads back what was saved.
        CGameSettings::Destroy();
        CGameSettings::Create(script);
        settings = CGameSettings::GetInstance();
    }
    void TearDown() override {
        // The log is read before the base teardown runs. Any Lua error line in it fails the test,
        // whatever else the test checked. The transfer workers are shut down last.
        const std::string log = files.Log();
        EXPECT_EQ(log.find("Lua error"), std::string::npos) << log;
        ShellScreenTest::TearDown();
        net::ShutdownTransfers();
    }

    void Reply(const std::string& action, const std::string& xml) { files.Write("replies/" + action + ".xml", xml); }
    // A world table of that many rows: "P1" with the best score first.
    void ReplyRows(int rows) {
        std::string xml = "<hiscore><scores>";
        // For three rows this gives P1 9999 rank 1, P2 9998 rank 2 and P3 9997 rank 3. Only the
        // second row is anonymous, which the icon check relies on.
        for (int row = 1; row <= rows; ++row)
            xml += "<score name=\"P" + std::to_string(row) + "\" score=\"" + std::to_string(10000 - row) +
                   "\" rank=\"" + std::to_string(row) + "\" anonymous=\"" + (row == 2 ? "true" : "false") + "\"/>";
        Reply("get", xml + "</scores></hiscore>");
    }

    CHiscore* OpenScreen() {
        // Opens the screen's script as a modal window and keeps the CHiscore it made. A missing
        // screen is reported, but the pointer is still returned.
        Velox::CBaseGame::OpenModalWindow("scripts/hiscores.lua", 0);
        screen = CHiscore::GetLive();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    bool Press(const char* button) {
        // Sends a type 3 message carrying the button's name and returns whether the screen handled
        // it. Tests expect false for view and viewlocal but true for the game mode arrows, so the
        // result means something different per button.
        TMessage msg(3, button, nullptr);
        return screen->OnMessage(&msg);
    }
    // Polls as the screen's timer does until the request ends.
    int PollScreen() {
        WaitWhile(1, [&] {
            screen->OnTimer();
            const int state = screen->GetState();
            // The lambda returns 1 only while one of the two request states holds. The wait
            // therefore ends on the shown table or on the failure state, and that state is
            // returned.
            return state == CHiscore::kCategoriesRequested || state == CHiscore::kScoresRequested ? 1 : 0;
        });
        return screen->GetState();
    }
    void ViewWorld() {
        // Asserts the whole path of a world fetch: the press first asks for the categories, then
        // polling must end on the world table. On failure the screen's error text is printed.
        Press("view");
        ASSERT_EQ(screen->GetState(), CHiscore::kCategoriesRequested);
        ASSERT_EQ(PollScreen(), CHiscore::kGlobalShown) << TextOf(screen, "error");
    }
    bool Visible(const char* name) { return ShownIn(screen, name); }
    // Null when the top modal is not a submit dialog, for example before submit is pressed or
    // after the dialog has closed itself.
    CHiscoreSubmit* Dialog() { return dynamic_cast<CHiscoreSubmit*>(manager->GetTopModal()); }
    // Still waiting: no outcome line or button shown yet.
    int Pending(CHiscoreSubmit* dialog) {
        for (const char* outcome : {"submiterrorok", "submitsuccessok"})
            if (ShownIn(dialog, outcome)) return 0;
        return 1;
    }
    // Polls as the dialog's timer does until an outcome shows.
    void AwaitOutcome(CHiscoreSubmit* dialog) {
        WaitWhile(1, [&] {
            // The test runs the dialog's timer itself. The wait ends as soon as Pending returns 0.
            dialog->OnTimer();
            return Pending(dialog);
        });
    }
    // The submit form over the local table, with a score to send and no server to reach.
    CHiscoreSubmit* OpenFormWithNoServer() {
        // UnusedPort gives a port nothing listens on, so the connection is refused. The added
        // score of 500 gives the form a score to send.
        UseServer("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/hiscore");
        settings->GetHiscores()->AddLocalScore(500, false, nullptr, nullptr);
        OpenScreen();
        Press("submit");
        return Dialog();
    }

    std::unique_ptr<TestHttpServer> server;
    CHiscore* screen = nullptr;
};

TEST_F(HiscoreScreenTest, TheLocalTableShowsThePlayersScoresAsWritten) {
    // The name holds a tag and a trailing backslash. The table shows it with a backslash before
    // the < and the final backslash doubled, so the text reads as written instead of acting as
    // mark-up.
    settings->CreateNewUser("<b>Bo\\");
    // Scores added as 700 then 900 are listed best first: row 1 is 900, row 2 is 700, and with two
    // scores the third row is hidden.
    settings->GetHiscores()->AddLocalScore(700, false, nullptr, nullptr);
    settings->GetHiscores()->AddLocalScore(900, false, nullptr, nullptr);
    OpenScreen();
    EXPECT_EQ(screen->GetState(), CHiscore::kLocalShown);
    EXPECT_TRUE(Visible("local"));
    EXPECT_TRUE(Visible("info"));
    EXPECT_TRUE(Visible("eligible"));
    // The local table uses the large right panel, and the world table switches to the small one.
    EXPECT_TRUE(Visible("rightpanel"));
    EXPECT_FALSE(Visible("rightpanelsmall"));
    EXPECT_EQ(TextOf(screen, "name1"), "\\<b>Bo\\\\");
    EXPECT_EQ(TextOf(screen, "score1"), "900");
    EXPECT_EQ(TextOf(screen, "1"), "1.");
    EXPECT_EQ(TextOf(screen, "score2"), "700");
    EXPECT_FALSE(Visible("name3"));
    EXPECT_EQ(TextOf(screen, "gamemode"), "Story");
    EXPECT_EQ(Eval("GetMyBestScore()"), "900");
    EXPECT_EQ(Eval("ScoreAvailable()"), "true");
}

TEST_F(HiscoreScreenTest, ViewFetchesTheWorldsTable) {
    OpenScreen();
    // The press starts the request, yet it is not reported as handled.
    EXPECT_FALSE(Press("view"));
    EXPECT_EQ(screen->GetState(), CHiscore::kCategoriesRequested);
    // The server line shows only while the request is under way.
    EXPECT_TRUE(Visible("server"));
    EXPECT_EQ(PollScreen(), CHiscore::kGlobalShown);
    EXPECT_FALSE(Visible("server"));
    EXPECT_TRUE(Visible("global"));
    EXPECT_TRUE(Visible("rightpanelsmall"));
    EXPECT_TRUE(Visible("yourrankglobalinfo"));
    EXPECT_EQ(TextOf(screen, "category"), "All \\<time>");
    EXPECT_EQ(TextOf(screen, "name1"), "P1");
    EXPECT_TRUE(Visible("p1_1"));
    EXPECT_FALSE(Visible("p1_2")) << "an anonymous row has no icon";
    EXPECT_EQ(TextOf(screen, "3"), "3.");
    // Going back to the local table needs no request: the state changes at once.
    EXPECT_FALSE(Press("viewlocal"));
    EXPECT_EQ(screen->GetState(), CHiscore::kLocalShown);
}

TEST_F(HiscoreScreenTest, ARefusedConnectionEndsInTheFailureWithItsMessage) {
    // Nothing listens on this port. The screen ends in kRequestFailed and swaps the server line
    // for the error text.
    UseServer("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/hiscore");
    OpenScreen();
    Press("view");
    EXPECT_EQ(PollScreen(), CHiscore::kRequestFailed);
    EXPECT_TRUE(Visible("error"));
    EXPECT_EQ(TextOf(screen, "error"), kUnreachable);
    EXPECT_FALSE(Visible("server"));
}

TEST_F(HiscoreScreenTest, ScrollingStopsWhenTheLastFiveRowsReachTheTop) {
    struct Case {
        int rows;
        int offsets[3];
        bool upAtEnd;
        bool downAtEnd;
    } cases[] = {{23, {10, 18, 18}, true, false}, {3, {0, 0, 0}, false, false}, {12, {7, 7, 7}, true, false}};
    for (const Case& c : cases) {
        ReplyRows(c.rows);
        OpenScreen();
        ViewWorld();
        EXPECT_FALSE(Visible("scrollup")) << c.rows;
        EXPECT_EQ(Visible("scrolldown"), c.rows > 10) << c.rows;
        for (int press = 0; press < 3; ++press) {
            Press("scrolldown");
            EXPECT_EQ(screen->GetScrollOffset(), c.offsets[press]) << c.rows << " press " << press;
        }
        EXPECT_EQ(Visible("scrollup"), c.upAtEnd) << c.rows;
        EXPECT_EQ(Visible("scrolldown"), c.downAtEnd) << c.rows;
        // At offset 18 of 23 rows the first row shown is P19, and only name1 to name5 show. The
        // 12-row case gives P8 and five rows, and the 3-row case gives P1 and three rows.
        const int first = c.offsets[2] + 1;
        EXPECT_EQ(TextOf(screen, "name1"), "P" + std::to_string(first)) << c.rows;
        const int shown = std::min(10, c.rows - c.offsets[2]);
        EXPECT_TRUE(Visible(("name" + std::to_string(shown)).c_str())) << c.rows;
        if (shown < 10) {
            EXPECT_FALSE(Visible(("name" + std::to_string(shown + 1)).c_str())) << c.rows;
        }
        // Each case closes the screen and ticks, so the next OpenScreen makes a new screen that
        // fetches the new reply.
        manager->DoPopModal("HiscoreModalWindow");
        Tick();
    }
}

TEST_F(HiscoreScreenTest, GameModeButtonsWrapAndActOnlyWhileNoRequestIsUnderWay) {
    OpenScreen();
    // From mode 0, left wraps to mode 3, and right from there wraps back to 0.
    EXPECT_TRUE(Press("gamemodeleft"));
    EXPECT_EQ(settings->GetCurrentGameMode(), 3);
    EXPECT_EQ(TextOf(screen, "gamemode"), "Endless: hard");
    EXPECT_TRUE(Press("gamemoderight"));
    EXPECT_EQ(settings->GetCurrentGameMode(), 0);
    Press("view");
    PollScreen();
    // The week category is fetched as scores alone, without asking for categories again. A mode
    // press during that request is refused and leaves the mode at 0.
    Press("categoryright");
    ASSERT_EQ(screen->GetState(), CHiscore::kScoresRequested);
    EXPECT_FALSE(Press("gamemoderight"));
    EXPECT_EQ(settings->GetCurrentGameMode(), 0);
    EXPECT_EQ(PollScreen(), CHiscore::kGlobalShown);
    EXPECT_EQ(TextOf(screen, "category"), "This week");
    // With two categories, a second press wraps back to the first.
    Press("categoryright");
    PollScreen();
    EXPECT_EQ(TextOf(screen, "category"), "All \\<time>") << "the categories wrap";
    // With the world table shown, a mode change is handled and starts a fetch of that mode's
    // table.
    EXPECT_TRUE(Press("gamemoderight"));
    EXPECT_EQ(screen->GetState(), CHiscore::kScoresRequested) << "the new mode's table is fetched";
    EXPECT_EQ(PollScreen(), CHiscore::kGlobalShown);
    // Unknown button names and messages of another type, 8 here, are not handled and leave the
    // state as it was.
    EXPECT_FALSE(Press("unknown"));
    TMessage other(8, "view", nullptr);
    EXPECT_FALSE(screen->OnMessage(&other));
    EXPECT_EQ(screen->GetState(), CHiscore::kGlobalShown);
}

TEST_F(HiscoreScreenTest, AnAcceptedScoreShowsCongratulationsAndARefusedOneDoesNotQualify) {
    struct Case {
        const char* reply;
        const char* shown;
        const char* hidden;
    } cases[] = {{"<hiscore><score/></hiscore>", "congratulations", "dnq"},
                 {"<hiscore><other/></hiscore>", "dnq", "congratulations"}};
    for (const Case& c : cases) {
        Reply("submit", c.reply);
        // Each case needs a fresh local score, since the previous case sent its own.
        settings->GetHiscores()->AddLocalScore(500, false, nullptr, nullptr);
        OpenScreen();
        Press("submit");
        CHiscoreSubmit* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(ShownIn(dialog, "nameedit"));
        EXPECT_FALSE(ShownIn(dialog, "submitconnect"));
        // The arguments are the name, the account, the password and the remember flag; here only a
        // name is given.
        Lua("SubmitToServer('Ann', '', '', false)");
        // Sending swaps the form for the connecting line at once, before any reply.
        EXPECT_TRUE(ShownIn(dialog, "submitconnect"));
        EXPECT_FALSE(ShownIn(dialog, "nameedit"));
        // Both an accepted and a refused score close the dialog by themselves. The screen then
        // fetches the world table, starting from its categories.
        WaitWhile(1, [&] {
            dialog->OnTimer();
            return manager->IsClosed(dialog) ? 0 : 1;
        });
        ASSERT_TRUE(manager->IsClosed(dialog));
        EXPECT_EQ(screen->GetState(), CHiscore::kCategoriesRequested);
        EXPECT_EQ(PollScreen(), CHiscore::kGlobalShown);
        EXPECT_TRUE(Visible(c.shown)) << c.reply;
        EXPECT_FALSE(Visible(c.hidden)) << c.reply;
        // After a submission, the world table hides the line about the player's global rank.
        EXPECT_FALSE(Visible("yourrankglobalinfo")) << c.reply;
        EXPECT_EQ(Eval("ScoreAvailable()"), "false") << "the score was sent";
        manager->DoPopModal("HiscoreModalWindow");
        Tick();
    }
}

TEST_F(HiscoreScreenTest, MedalsAreSentUnderTheAccountAndMarkedAsSent) {
    // One medal is awarded and marked as available, so the medal button has something to send.
    settings->AwardMedal("ribbonrush_maplecross");
    settings->SetMedalsAvailable(true);
    OpenScreen();
    Press("submit_medals");
    CHiscoreSubmit* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // For medals the first argument is not used. The account and password are what the medals go
    // under.
    Lua("SubmitMedalsToServer('ignored', 'annie', 'pw', false)");
    AwaitOutcome(dialog);
    EXPECT_TRUE(ShownIn(dialog, "submitsuccessok"));
    EXPECT_EQ(TextOf(dialog, "submitconnect"), "Your medals were sent.");
    EXPECT_FALSE(settings->AreMedalsAvailForSubmit());
    EXPECT_FALSE(manager->IsClosed(dialog)) << "the player closes it with OK";
}

TEST_F(HiscoreScreenTest, AFailedSubmissionShowsTheMessageWithAnOk) {
    CHiscoreSubmit* dialog = OpenFormWithNoServer();
    ASSERT_NE(dialog, nullptr);
    Lua("SubmitToServer('Ann', '', '', false)");
    AwaitOutcome(dialog);
    EXPECT_TRUE(ShownIn(dialog, "submiterrorok"));
    EXPECT_EQ(TextOf(dialog, "submiterror"), kUnreachable);
    EXPECT_FALSE(ShownIn(dialog, "submitconnect"));
    // A failed submission leaves the screen on the local table, and no world fetch follows.
    EXPECT_EQ(screen->GetState(), CHiscore::kLocalShown);
}

// Each field of the form lies on a box that shows where to type; the boxes go with the form while
// the score is on its way and when the server's answer shows.
TEST_F(HiscoreScreenTest, TheFormsFieldsLieOnBoxesThatGoWithTheForm) {
    // The shipped box picture is copied in so that each box has a texture to check.
    WriteAsset("ui/text_field_small.png", ReadShippedAsset("ui/text_field_small.png"));
    CHiscoreSubmit* dialog = OpenFormWithNoServer();
    ASSERT_NE(dialog, nullptr);
    const std::pair<const char*, const char*> fields[] = {
        {"nameedit", "namebox"}, {"accountedit", "accountbox"}, {"passedit", "passbox"}};
    for (const auto& [field, box] : fields) {
        SCOPED_TRACE(field);
        const TImage* picture = TImage::Cast(dialog->FindChild(box));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(ShownIn(dialog, box));
        EXPECT_NE(picture->GetTexture(), nullptr);
        TRect boxRect, fieldRect;
        dialog->FindChild(box)->GetScreenRect(&boxRect);
        dialog->FindChild(field)->GetScreenRect(&fieldRect);
        // The intersection equals the field's rectangle only when the field lies wholly inside its
        // box.
        EXPECT_EQ(boxRect.Intersect(fieldRect), fieldRect) << "the field lies on its box";
    }
    Lua("SubmitToServer('Ann', '', '', false)");
    for (const auto& [field, box] : fields) EXPECT_FALSE(ShownIn(dialog, box)) << box << " while waiting";
    AwaitOutcome(dialog);
    ASSERT_TRUE(ShownIn(dialog, "submiterrorok"));
    for (const auto& [field, box] : fields) EXPECT_FALSE(ShownIn(dialog, box)) << box << " under the answer";
}

TEST_F(HiscoreScreenTest, NamesAndPasswordsReachTheDialogAsTheyAre) {
    // Quotes, a backslash, a closing Lua long bracket, a newline, and a text that would set
    // gTouched if it were spliced into a script.
    const std::string hostile[] = {"A'nn", "B\"o", "C\\", "x]]y", "line\nfeed", "'; gTouched = 1; x = '"};
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        settings->CreateNewUser(TString(text.c_str()));
        if (settings->GetCurrentUserName() != TString(text.c_str())) {
            // A name the profiles refuse (a control byte) reaches the dialog only as an account.
            settings->CreateNewUser("Plain");
        }
        settings->GetHiscores()->AddLocalScore(321, false, nullptr, nullptr);
        // An account remembered from an earlier submission.
        settings->GetHiscores()->SubmitScore(text.c_str(), (text + "pw").c_str(), true);
        // The wait ends when CheckRequestStatus returns 0. The fixture's server accepts the score,
        // so the account is stored as remembered.
        WaitWhile(1, [&] { return settings->GetHiscores()->CheckRequestStatus(nullptr, 0, nullptr); });
        // That score went out with the account, so another is added for the dialog to offer.
        settings->GetHiscores()->AddLocalScore(321, false, nullptr, nullptr);
        OpenScreen();
        Press("submit");
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Eval("gNameEdit"), std::string(settings->GetCurrentUserName().CStr()));
        EXPECT_EQ(Eval("gAccountEdit"), text);
        EXPECT_EQ(Eval("gPassEdit"), text + "pw");
        EXPECT_EQ(Eval("gRemember"), "true");
        EXPECT_EQ(Eval("gEligibleScore"), "321");
        // gTouched stays nil, so none of the texts ran as script when the dialog filled its
        // fields.
        EXPECT_EQ(Eval("gTouched"), "nil");
        EXPECT_EQ(TextOf(Dialog(), "accountedit"), text);
        manager->DoPopModal("HiscoreModalWindow");
        Tick();
    }
}

TEST_F(HiscoreScreenTest, SendShowsOnlyWhileANameOrAnAccountIsTyped) {
    settings->GetHiscores()->AddLocalScore(500, false, nullptr, nullptr);
    OpenScreen();
    Press("submit");
    CHiscoreSubmit* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* name;
        const char* account;
        bool shown;
    } cases[] = {{"", "", false}, {"Ann", "", true}, {"", "acct", true}, {"", "", false}};
    for (const Case& c : cases) {
        // The labels are set through the script, then a type 7 message from the name field makes
        // the dialog check the fields again. The last case returns to empty to show that the
        // button hides again.
        Lua(std::string("SetLabel('nameedit', '") + c.name + "') SetLabel('accountedit', '" + c.account + "')");
        TMessage edited(7, "nameedit", nullptr);
        EXPECT_TRUE(dialog->OnMessage(&edited));
        EXPECT_EQ(ShownIn(dialog, "submittoserver"), c.shown) << c.name << "/" << c.account;
    }
}

// "Remember me" holds whatever the server says: after a restart the account is the player's last
// choice, and none after the server called the password wrong.
TEST_F(HiscoreScreenTest, RememberMeHoldsAcrossARestartWhateverTheReply) {
    // Three addresses are tried: the fixture's hiscore path, a refused port, and a path on the
    // same server that answers with an error.
    const std::string accepted = server->Url("/hiscore");
    const std::string refusing = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/hiscore";
    const std::string failing = server->Url("/error");
    const char* wrongPassword = "<hiscore><message>hiscore.error.invalidUsernameOrPassword</message></hiscore>";
    const struct {
        const char* label;
        const std::string& url;
        const char* reply;
    } replies[] = {{"accepted", accepted, "<hiscore><score/></hiscore>"},
                   {"refused", refusing, "<hiscore><score/></hiscore>"},
                   {"HTTP 500", failing, "<hiscore><score/></hiscore>"},
                   {"wrong password", accepted, wrongPassword}};
    for (const auto& reply : replies) {
        for (bool remember : {true, false}) {
            SCOPED_TRACE(std::string(reply.label) + (remember ? ", remembered" : ", not remembered"));
            // An account remembered from an earlier submission.
            Reply("submit", "<hiscore><score/></hiscore>");
            UseServer(accepted);
            TNgHiscores* hiscores = settings->GetHiscores();
            hiscores->AddLocalScore(100, false, nullptr, nullptr);
            hiscores->SubmitScore("old_account", "old_pw", true);
            WaitWhile(1, [&] { return hiscores->CheckRequestStatus(nullptr, 0, nullptr); });

            Reply("submit", reply.reply);
            // The second submission goes to the address under test, with the account ann_online.
            UseServer(reply.url);
            settings->GetHiscores()->AddLocalScore(500, false, nullptr, nullptr);
            OpenScreen();
            Press("submit");
            CHiscoreSubmit* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            Lua(std::string("SubmitToServer('Ann', 'ann_online', 's3cret', ") + (remember ? "true" : "false") + ")");
            // A submission the server accepts closes the dialog; the others end with an outcome
            // shown.
            WaitWhile(1, [&] {
                dialog->OnTimer();
                return manager->IsClosed(dialog) ? 0 : Pending(dialog);
            });
            manager->DoPopModal("HiscoreModalWindow");
            Tick();

            // Recreating the settings against the working server reads the remembered account
            // back, as after a restart.
            UseServer(accepted);
            TString account = "<none>";
            TString password = "<none>";
            const bool kept = settings->GetHiscores()->GetUserAccount(account, password);
            // The pointer comparison singles out the entry made from wrongPassword. The account is
            // kept only when remember was ticked and the password was not refused. With remember
            // off, even old_account is gone, and a refused password clears it whatever the flag.
            const bool expected = remember && reply.reply != wrongPassword;
            EXPECT_EQ(kept, expected);
            if (expected) {
                EXPECT_EQ(account, "ann_online");
                EXPECT_EQ(password, "s3cret");
            }
        }
    }
}

// A deleted player leaves nothing for a later player of the same name: no account, no unsent
// score, empty fields in the dialog, and nothing of the account in the saved file.
TEST_F(HiscoreScreenTest, ANamesakeOfADeletedPlayerFindsNothing) {
    TNgHiscores* hiscores = settings->GetHiscores();
    // Ann's first score goes out with her account, while the 4100 added after it stays unsent.
    hiscores->AddLocalScore(100, false, nullptr, nullptr);
    hiscores->SubmitScore("ann_online", "s3cret", true);
    WaitWhile(1, [&] { return hiscores->CheckRequestStatus(nullptr, 0, nullptr); });
    hiscores->AddLocalScore(4100, false, nullptr, nullptr);
    settings->CreateNewUser("Bob");
    settings->GetHiscores()->AddLocalScore(300, false, nullptr, nullptr);
    // User 0 is Ann, chosen again after Bob was made. She has a score in her table.
    settings->ChangeUsers(0);
    ASSERT_EQ(settings->GetCurrentUserName(), "Ann");
    ASSERT_TRUE(settings->GetHiscores()->GetPlayerScore(0, nullptr, nullptr, nullptr, 0));

    // Ann is deleted and the settings are made again, so the new Ann sees only what was saved.
    settings->DeleteUser(0);
    UseServer(server->Url("/hiscore"));
    settings->CreateNewUser("Ann");
    ASSERT_EQ(settings->GetCurrentUserName(), "Ann");
    TString account, password;
    EXPECT_FALSE(settings->GetHiscores()->GetUserAccount(account, password));
    OpenScreen();
    EXPECT_EQ(Eval("ScoreAvailable()"), "false");
    EXPECT_EQ(Eval("GetMyBestScore()"), "0");
    // Bob's row stays, ranked first now.
    ASSERT_EQ(settings->GetHiscores()->GetNumScores(1), 1);
    int rank = 0;
    char name[32] = "";
    settings->GetHiscores()->GetScore(1, 0, &rank, name, sizeof name, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(rank, 1);
    EXPECT_STREQ(name, "Bob");
    Press("submit");
    ASSERT_NE(Dialog(), nullptr);
    // The dialog's fields start empty, and there is no score to offer.
    EXPECT_EQ(Eval("gAccountEdit"), "");
    EXPECT_EQ(Eval("gPassEdit"), "");
    EXPECT_EQ(Eval("gRemember"), "false");
    EXPECT_EQ(Eval("gEligibleScore"), "0");
    EXPECT_EQ(TextOf(Dialog(), "accountedit"), "");

    const std::string file = files.Read("user/hiscore.dat");
    ASSERT_GT(file.size(), 8u);
    // The test key decrypts all but the last 8 bytes of the saved file. Finding Bob's name shows
    // the text is readable, so the missing account and password are really absent.
    TCipher cipher(kTestKeyText);
    std::string text(file.size(), '\0');
    const int size = static_cast<int>(file.size() - 8);
    ASSERT_EQ(cipher.Decrypt(file.data(), size, text.data(), static_cast<int>(text.size()), false), 0);
    EXPECT_EQ(text.find("ann_online"), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_NE(text.find("Bob"), std::string::npos) << "the file was read";
}

TEST_F(HiscoreScreenTest, TheScreensFunctionsAreGoneWithIt) {
    OpenScreen();
    // While the screen is open the script's GetState answers. After a pop and a tick the live
    // pointer is null, and each of the four functions is nil in the script state.
    EXPECT_EQ(Eval("GetState()"), "0");
    manager->DoPopModal("HiscoreModalWindow");
    Tick();
    EXPECT_EQ(CHiscore::GetLive(), nullptr);
    for (const char* name : {"GetState", "ScoreAvailable", "UpdateText", "GetMyBestScore"})
        EXPECT_EQ(Eval(name), "nil") << name;
}

}  // namespace
