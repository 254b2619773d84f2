// How the hiscore service reads the server's replies and what it tells the player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HiscoreTestSupport.h"

namespace {

class HiscoreRepliesTest : public HiscoreServiceTest {};

// Holds one reply and what polling it must give: the result code, the message, and a log line to
// find, or null to skip the log check.
struct ReplyCase {
    const char* reply;
    int result;
    const char* message;
    const char* logLine;
};

TEST_F(HiscoreRepliesTest, CategoryRepliesAreJudgedBeforeTheyAreRead) {
    // The cases reject an HTML page, an empty body, a server message (which is passed to the
    // player), a protocol error and a reply without tables. Then comes the one good reply.
    const ReplyCase cases[] = {
        {"<html><body>Not here</body></html>", 2, kConnectionFailed, "HiScore XML parsing error!"},
        {"", 2, kConnectionFailed, "HiScore XML parsing error!"},
        {"<hiscore><message>Come back later</message><tables><table table=\"a\" name=\"A\"/></tables></hiscore>", 2,
         "Come back later", "HiScore User Message: Come back later"},
        {"<hiscore><protocolError>version 1.0 unknown</protocolError></hiscore>", 2, kConnectionFailed,
         "HiScore Protocol Error: version 1.0 unknown"},
        {"<hiscore><scores/></hiscore>", 2, kConnectionFailed, "HiScore Tables parsed incorrectly"},
        {"<hiscore><tables><table table=\"a\" name=\"A\"/><note/><table table=\"b\" name=\"B &amp; C\"/></tables>"
         "</hiscore>",
         0, "(untouched)", nullptr},
    };
    for (const ReplyCase& c : cases) {
        // Each case replaces the canned "tables" reply and uses a fresh service, so nothing
        // carries over between cases.
        Reply("tables", c.reply);
        auto service = MakeService();
        service->RequestCategoryInformation();
        std::string message;
        EXPECT_EQ(Poll(*service, &message), c.result) << c.reply;
        EXPECT_EQ(message, c.message) << c.reply;
        if (c.logLine) {
            EXPECT_NE(Log().find(c.logLine), std::string::npos) << c.reply;
        }
    }
    // The last, good reply: only "table" children count.
    auto service = MakeService();
    service->RequestCategoryInformation();
    ASSERT_EQ(Poll(*service), 0);
    ASSERT_EQ(service->GetNumCategories(), 2);
    char name[16];
    EXPECT_TRUE(service->GetCategoryName(1, name, sizeof name));
    EXPECT_STREQ(name, "B & C");
    // Index 2 is past the two categories, so the call returns false.
    EXPECT_FALSE(service->GetCategoryName(2, name, sizeof name));
}

TEST_F(HiscoreRepliesTest, AReceivedTableIsReadRowByRow) {
    Reply("tables", "<hiscore><tables><table table=\"alltime\" name=\"All time\"/></tables></hiscore>");
    // The comment element between rows is skipped, so three rows are counted. Later rows leave out
    // attributes such as ver, data and guid.
    Reply("get",
          "<hiscore><scores>"
          "<score name=\"Zed\" data=\"d1\" ver=\"1.0\" guid=\"g1\" anonymous=\"true\" score=\"5000\" rank=\"1\"/>"
          "<comment/>"
          "<score name=\"annie\" data=\"d2\" guid=\"g2\" anonymous=\"false\" score=\"4000\" rank=\"2\" "
          "account=\"true\"/>"
          "<score name=\"Bob\" score=\"3000\" rank=\"3\" account=\"true\"/>"
          "</scores></hiscore>");
    auto service = MakeService();
    service->RequestCategoryInformation();
    ASSERT_EQ(Poll(*service), 0);
    service->RequestScores(0);
    ASSERT_EQ(Poll(*service), 0);

    ASSERT_EQ(service->GetNumScores(0), 3);
    int rank = 0;
    int score = 0;
    bool anonymous = false;
    char name[32];
    char data[32];
    ASSERT_TRUE(service->GetScore(0, 1, &rank, name, sizeof name, data, sizeof data, &anonymous, &score));
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(score, 4000);
    EXPECT_STREQ(name, "annie");
    EXPECT_STREQ(data, "d2");
    EXPECT_FALSE(anonymous);
    // Every output except anonymous may be null.
    ASSERT_TRUE(service->GetScore(0, 0, nullptr, nullptr, 0, nullptr, 0, &anonymous, nullptr));
    EXPECT_TRUE(anonymous);
    // Index 3 is past the three rows, so the call returns false.
    EXPECT_FALSE(service->GetScore(0, 3, &rank, name, sizeof name, data, sizeof data, &anonymous, &score));

    // The first row marked as the player's own is the player's row.
    ASSERT_TRUE(service->GetPlayerScore(1, &score, &rank, data, sizeof data));
    EXPECT_EQ(score, 4000);
    EXPECT_EQ(rank, 2);
    EXPECT_STREQ(data, "d2");
}

TEST_F(HiscoreRepliesTest, ThePlayersRowIsFoundByNameAndGuid) {
    Reply("get",
          "<hiscore><scores>"
          "<score name=\"Ann\" guid=\"other\" score=\"900\" rank=\"1\"/>"
          "<score name=\"Ann\" guid=\"GUID\" score=\"700\" rank=\"2\" data=\"mine\"/>"
          "</scores></hiscore>");
    auto service = MakeService();
    // The local entry's guid is known only after the entry is saved. The canned reply is then
    // rewritten, with the four characters "GUID" replaced by it.
    service->AddLocalScore(700, false, nullptr, nullptr);
    const std::string guid = Saved().tables.at("story").entries.at(0).guid.CStr();
    std::string reply = files_.Read("replies/get.xml");
    reply.replace(reply.find("GUID"), 4, guid);
    Reply("get", reply);

    int score = 0;
    int rank = 0;
    char data[16];
    EXPECT_FALSE(service->GetPlayerScore(1, &score, &rank, data, sizeof data)) << "nothing received yet";
    service->RequestScores(0);
    ASSERT_EQ(Poll(*service), 0);
    // Both rows are named Ann, but the one with the local guid is the player's: 700 at rank 2, not
    // the first row's 900.
    ASSERT_TRUE(service->GetPlayerScore(1, &score, &rank, data, sizeof data));
    EXPECT_EQ(score, 700);
    EXPECT_EQ(rank, 2);
    EXPECT_STREQ(data, "mine");

    // Under another online name the rows are someone else's.
    service->SubmitScore("annie", "pw", true);
    Poll(*service);
    EXPECT_FALSE(service->GetPlayerScore(1, &score, &rank, data, sizeof data));
    EXPECT_FALSE(service->GetPlayerScore(2, &score, &rank, data, sizeof data));
}

TEST_F(HiscoreRepliesTest, FailedTableRequestsExplainThemselves) {
    const struct {
        bool categoriesFirst;
        const char* reply;
        const char* message;
    } cases[] = {
        {true, "<hiscore><message>Missing required parameter: type</message></hiscore>",
         "Score request failed because game mode is not valid"},
        {false, "<hiscore><message>Server busy</message></hiscore>",
         "Score request failed because no category information has been received yet"},
        {true, "<hiscore><message>Server busy</message></hiscore>", "Server busy"},
        {true, "<hiscore><tables/></hiscore>", kConnectionFailed},
    };
    for (const auto& c : cases) {
        Reply("tables", "<hiscore><tables><table table=\"alltime\" name=\"All time\"/></tables></hiscore>");
        Reply("get", c.reply);
        auto service = MakeService();
        if (c.categoriesFirst) {
            service->RequestCategoryInformation();
            ASSERT_EQ(Poll(*service), 0);
        }
        service->RequestScores(0);
        std::string message;
        EXPECT_EQ(Poll(*service, &message), 2) << c.reply;
        EXPECT_EQ(message, c.message) << c.reply;
    }
    // Across the cases, the log must hold this line.
    EXPECT_NE(Log().find("HiScores parsed incorrectly"), std::string::npos);
}

TEST_F(HiscoreRepliesTest, SubmissionRepliesDecideWhatIsMarkedAndRemembered) {
    const struct {
        const char* reply;
        int result;
        bool accepted;
        bool submitted;
        bool accountKept;
        const char* message;
    } cases[] = {
        {"<hiscore><score rank=\"12\"/></hiscore>", 0, true, true, true, "(untouched)"},
        {"<hiscore></hiscore>", 0, false, true, true, "(untouched)"},
        {"<hiscore><message>hiscore.error.invalidUsernameOrPassword</message></hiscore>", 2, false, false, false,
         "hiscore.error.invalidUsernameOrPassword"},
        {"<hiscore><protocolError>no</protocolError><score/></hiscore>", 2, false, false, true, kConnectionFailed},
    };
    for (const auto& c : cases) {
        // Removing the saved file gives each case exactly two fresh, unsubmitted entries of Ann's.
        std::filesystem::remove(files_.Path("user/hiscore.dat"));
        Reply("submit", c.reply);
        auto service = MakeService();
        service->AddLocalScore(500, false, nullptr, nullptr);
        service->AddLocalScore(400, false, nullptr, nullptr);
        service->SubmitScore("annie", "pw", true);
        std::string message;
        // accepted starts as the opposite of the expected value, so the check passes only if the
        // service wrote it.
        bool accepted = !c.accepted;
        EXPECT_EQ(Poll(*service, &message, &accepted), c.result) << c.reply;
        EXPECT_EQ(message, c.message) << c.reply;
        // accepted is compared only when the reply succeeded.
        if (c.result == 0) {
            EXPECT_EQ(accepted, c.accepted) << c.reply;
        }
        // Every entry of the player is marked, and the marks are saved at once.
        const SavedHiscores saved = Saved();
        for (const auto& entry : saved.tables.at("story").entries) EXPECT_EQ(entry.submitted, c.submitted) << c.reply;
        // GetPlayerScore(0) finds an unsubmitted entry exactly when the reply did not mark the
        // entries.
        EXPECT_EQ(service->GetPlayerScore(0, nullptr, nullptr, nullptr, 0), !c.submitted) << c.reply;
        TString name;
        TString password;
        EXPECT_EQ(service->GetUserAccount(name, password), c.accountKept) << c.reply;
    }
}

TEST_F(HiscoreRepliesTest, TheInstallationsFilesSetLanguageAndDefaultError) {
    // The installation file sets language fr and a default error text.
    files_.Write("run/hiscore.xml",
                 "<?xml version=\"1.0\"?>\n<hiscore><language>fr</language>"
                 "<defaulterror>Serveur injoignable</defaulterror></hiscore>");
    // With nothing listening, the failure message is the installation's default error instead of
    // kConnectionFailed.
    UseServer("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/hiscore");
    auto service = MakeService();
    service->SetParameter(0, "de");
    service->RequestCategoryInformation();
    std::string message;
    EXPECT_EQ(Poll(*service, &message), 2);
    EXPECT_EQ(message, "Serveur injoignable");

    UseServer(server_->Url("/hiscore"));
    service = MakeService();
    service->SetParameter(0, "de");
    service->RequestCategoryInformation();
    Poll(*service);
    // Parameter 0 asks for "de", but the lang field sent is "fr" from the installation file.
    EXPECT_EQ(FieldValue(server_->Requests().back().target, "lang"), "fr") << "the installation's language wins";
}

TEST_F(HiscoreRepliesTest, OnlyWebAddressesNameTheServer) {
    // A file address is rejected. The log line names the setting file but never echoes the
    // rejected address.
    files_.Write("run/assets/hiscoreserver.txt", "file:///etc/passwd\n");
    BuildNameIndex();
    auto service = MakeService();
    EXPECT_NE(Log().find("hiscoreserver.txt does not name an http or https address; it is ignored"),
              std::string::npos);
    EXPECT_EQ(Log().find("passwd"), std::string::npos);
}

TEST_F(HiscoreRepliesTest, NothingIsWrittenThroughMissingOrEmptyBuffers) {
    Reply("tables", "<hiscore><tables><table table=\"a\" name=\"Weekly\"/></tables></hiscore>");
    auto service = MakeService();
    // The data "level data" is 10 chars, longer than the 8-char buffer, so copies into it are cut
    // short.
    service->AddLocalScore(700, false, "level data", nullptr);
    service->RequestCategoryInformation();
    ASSERT_EQ(Poll(*service), 0);

    char buffer[8];
    const struct {
        char* buffer;
        int size;
        const char* expected;
    } cases[] = {{nullptr, 8, nullptr}, {buffer, 0, "#######"}, {buffer, -3, "#######"}, {buffer, 1, ""},
                 {buffer, 5, "leve"}, {buffer, 8, "level d"}};
    for (const auto& c : cases) {
        std::memcpy(buffer, "#######", 8);
        int score = 0;
        // GetScore still returns true and the score even when the data buffer cannot be written.
        ASSERT_TRUE(service->GetScore(1, 0, nullptr, nullptr, 0, c.buffer, c.size, nullptr, &score));
        EXPECT_EQ(score, 700);
        if (c.expected) {
            EXPECT_STREQ(buffer, c.expected) << c.size;
        }
        std::memcpy(buffer, "#######", 8);
        const bool copied = service->GetCategoryName(0, c.buffer, c.size);
        // GetCategoryName returns true only when it can write at least the terminator.
        EXPECT_EQ(copied, c.buffer != nullptr && c.size >= 1) << c.size;
        if (c.expected) {
            EXPECT_STREQ(buffer, c.size == 5 ? "Week" : c.size == 8 ? "Weekly" : c.expected) << c.size;
        }
    }

    UseServer("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/hiscore");
    service = MakeService();
    service->RequestCategoryInformation();
    // The status is polled with a null buffer until it settles on 2, so no message is written
    // while waiting.
    EXPECT_EQ(WaitWhile(1, [&] { return service->CheckRequestStatus(nullptr, 512, nullptr); }), 2);
    std::memcpy(buffer, "#######", 8);
    // Size 0 leaves the buffer unchanged even after the failure. Size 7 gives the first six
    // characters of the message, "Unable", plus the terminator.
    EXPECT_EQ(service->CheckRequestStatus(buffer, 0, nullptr), 2);
    EXPECT_STREQ(buffer, "#######");
    EXPECT_EQ(service->CheckRequestStatus(buffer, 7, nullptr), 2);
    EXPECT_STREQ(buffer, "Unable");
}

}  // namespace
