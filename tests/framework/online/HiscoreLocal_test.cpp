// Local tables through the service, and what a submission may and may not change in them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "HiscoreTestSupport.h"
#include "tests/framework/core/FailingDiskReads.h"
#include "tests/framework/core/FileSnapshot.h"

namespace {

class HiscoreLocalTest : public HiscoreServiceTest {};

TEST_F(HiscoreLocalTest, LocalScoresAreKeptPerTableAndSurviveARestart) {
    {
        auto service = MakeService();
        // The second argument true is keep-best: Ann's later 800 in "story" does not displace her
        // 900. Bob's 800 is a separate entry, and 50 goes to the "endless1" table.
        service->AddLocalScore(900, true, "first", nullptr);
        service->AddLocalScore(800, true, nullptr, nullptr);
        service->SetParameter(1, "Bob");
        service->AddLocalScore(800, true, nullptr, nullptr);
        service->SetParameter(2, "endless1");
        service->AddLocalScore(50, false, nullptr, nullptr);
    }
    auto service = MakeService();
    // GetNumScores(1) counts the local entries of the current table: Ann's and Bob's in "story".
    EXPECT_EQ(service->GetNumScores(1), 2);
    int rank = 0;
    int score = 0;
    // Eight chars are enough for "first" and "Ann" with their terminators.
    char name[8];
    char data[8];
    bool anonymous = false;
    ASSERT_TRUE(service->GetScore(1, 0, &rank, name, sizeof name, data, sizeof data, &anonymous, &score));
    EXPECT_EQ(score, 900) << "keep-best kept Ann's 900 over her 800";
    EXPECT_STREQ(name, "Ann");
    EXPECT_STREQ(data, "first");
    EXPECT_TRUE(anonymous);
    // The data and anonymous outputs may be null.
    ASSERT_TRUE(service->GetScore(1, 1, &rank, name, sizeof name, nullptr, 0, nullptr, &score));
    EXPECT_STREQ(name, "Bob");
    // Ranks count from 1, so the second row has rank 2.
    EXPECT_EQ(rank, 2);
    service->SetParameter(2, "endless1");
    EXPECT_EQ(service->GetNumScores(1), 1);
    // A table that never had a score written has no entries, and GetScore on it returns false.
    service->SetParameter(2, "nothing yet");
    EXPECT_EQ(service->GetNumScores(1), 0);
    EXPECT_FALSE(service->GetScore(1, 0, &rank, name, sizeof name, data, sizeof data, &anonymous, &score));
}

TEST_F(HiscoreLocalTest, KeepBestReusesTheEntrysGuid) {
    auto service = MakeService();
    service->AddLocalScore(500, true, nullptr, nullptr);
    const TString guid = Saved().tables.at("story").entries.at(0).guid;
    // The guid has 32 characters. When the better 700 replaces 500, the single entry keeps that
    // guid.
    EXPECT_EQ(guid.Length(), 32u);
    service->AddLocalScore(700, true, nullptr, nullptr);
    const SavedHiscores saved = Saved();
    ASSERT_EQ(saved.tables.at("story").entries.size(), 1u);
    EXPECT_EQ(saved.tables.at("story").entries[0].score, 700);
    EXPECT_EQ(saved.tables.at("story").entries[0].guid, guid);
}

TEST_F(HiscoreLocalTest, WithoutLocalSavingNothingIsWritten) {
    // With the first argument false, scores stay in memory: the count is 1, but hiscore.dat is
    // never created.
    TNgHiscores service(false, files_.Path("no_library"));
    service.SetParameter(1, "Ann");
    service.SetParameter(2, "story");
    service.AddLocalScore(500, false, nullptr, nullptr);
    EXPECT_EQ(service.GetNumScores(1), 1);
    EXPECT_FALSE(std::filesystem::exists(files_.Path("user/hiscore.dat")));
}

TEST_F(HiscoreLocalTest, ADamagedFileIsKeptAndStartsEmpty) {
    MakeService()->AddLocalScore(500, false, nullptr, nullptr);
    std::string bytes = files_.Read("user/hiscore.dat");
    // Flipping one bit of byte 3 breaks the checksum. The next service starts empty and logs the
    // mismatch, and after a new score is added the damaged bytes are in hiscore.dat.damaged.
    bytes[3] ^= 1;
    files_.Write("user/hiscore.dat", bytes);

    auto service = MakeService();
    EXPECT_EQ(service->GetNumScores(1), 0);
    EXPECT_NE(Log().find("HiScores: Checksum did not match! Ignoring saved score data."), std::string::npos);
    service->AddLocalScore(600, false, nullptr, nullptr);
    EXPECT_EQ(files_.Read("user/hiscore.dat.damaged"), bytes);
}

// A saved score file that is there but cannot be taken is never replaced by the first local score:
// the scores of this session stay in memory, and one line names the file and why. Without a key
// the file is neither read nor written.
TEST_F(HiscoreLocalTest, AScoreFileThatCannotBeTakenIsNeverWrittenOver) {
    // Each case puts something at the score file's path that the service must refuse. It checks
    // the refusal cause and that adding a score leaves that path exactly as it was.
    const std::string path = files_.Path("user/hiscore.dat");
    // sound writes a valid score file through a service. It serves the cases whose refusal comes
    // from the failing-read hook or the missing key, not from the file itself.
    auto sound = [&] { MakeService()->AddLocalScore(500, false, nullptr, nullptr); };
    const struct {
        const char* label;
        std::function<void()> make;
        // failing names the read step to fail and error the errno it fails with; they are used
        // only by cases that set failing.
        std::optional<FailingDiskReads::Step> failing;
        // A value of 0 goes with an empty failing.
        int error;
        const char* key;
        StoreRefusal::Cause cause;
        const char* why;
    } cases[] = {
        {"a directory",
         [&] { std::filesystem::create_directories(path); },
         {},
         0,
         kHiscoreKeyText,
         StoreRefusal::Cause::kNotRegular,
         "is a directory, not a file"},
        {"a FIFO",
         [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         {},
         0,
         kHiscoreKeyText,
         StoreRefusal::Cause::kNotRegular,
         "is a FIFO, not a file"},
        {"over the cap",
         [&] { files_.Write("user/hiscore.dat", std::string(4 * 1024 * 1024 + 1, 'x')); },
         {},
         0,
         kHiscoreKeyText,
         StoreRefusal::Cause::kTooLarge,
         "is 4194305 bytes, more than the 4194304 it may hold"},
        {"another user's file", sound, FailingDiskReads::Step::kOpen, EACCES, kHiscoreKeyText,
         StoreRefusal::Cause::kUnreadable, "could not be read (Permission denied)"},
        {"a failing disk", sound, FailingDiskReads::Step::kRead, EIO, kHiscoreKeyText, StoreRefusal::Cause::kUnreadable,
         "could not be read (Input/output error)"},
        {"no key", sound, {}, 0, "", StoreRefusal::Cause::kNoKey, "cannot be read: there is no encryption key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // remove_all clears whatever the previous case left at the path, whether a directory, a
        // FIFO or a file.
        std::filesystem::remove_all(path);
        c.make();
        const FileSnapshot before = FileSnapshot::Of(path);
        ASSERT_TRUE(before.Exists());
        InitDebugLog(files_.Path("log").c_str());
        TSettingsMap::Set("encryptionkey", c.key);
        {
            // The failing-read hook is given the name "/hiscore.dat" and lives only inside this
            // block, so the comparison after the block reads with normal disk reads.
            std::optional<FailingDiskReads> disk;
            if (c.failing) disk.emplace(std::vector<std::string>{"/hiscore.dat"}, *c.failing, c.error);
            auto service = MakeService();
            EXPECT_EQ(service->GetRefusal().cause, c.cause);
            service->AddLocalScore(700, false, nullptr, nullptr);
            // Refusal never loses the session's score: it is counted from memory.
            EXPECT_EQ(service->GetNumScores(1), 1) << "kept in memory";
        }
        // The key is restored before the next case builds its file with sound.
        TSettingsMap::Set("encryptionkey", kHiscoreKeyText);
        // The file must equal the snapshot taken before this service ran.
        EXPECT_EQ(FileSnapshot::Of(path), before);
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        const std::string log = Log();
        // The expected line is the user-relative name, then the full path in parentheses (left out
        // for the no-key case), then the reason. For example: "HiScores: user:hiscore.dat (<path>)
        // is a FIFO, not a file".
        EXPECT_NE(log.find(std::string("HiScores: user:hiscore.dat") +
                           (c.cause == StoreRefusal::Cause::kNoKey ? " " : " (" + path + ") ") + c.why),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("nothing is written over it this session"), std::string::npos) << log;
    }
}

TEST_F(HiscoreLocalTest, AFailedSubmissionLosesNothing) {
    // A port that has nothing listening makes the submission fail to connect.
    UseServer("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/hiscore");
    {
        auto service = MakeService();
        service->AddLocalScore(1200, false, nullptr, nullptr);
        service->SubmitScore("annie", "pw", true);
        std::string message;
        EXPECT_EQ(Poll(*service, &message), 2);
        EXPECT_EQ(message, kConnectionFailed);
    }
    auto service = MakeService();
    int score = 0;
    // After the restart, GetPlayerScore(0) still finds the 1200 entry as unsubmitted.
    EXPECT_TRUE(service->GetPlayerScore(0, &score, nullptr, nullptr, 0)) << "the entry is still to be submitted";
    EXPECT_EQ(score, 1200);
}

TEST_F(HiscoreLocalTest, SubmittingWithNothingLeftNeverReportsTheOldResult) {
    auto service = MakeService();
    service->AddLocalScore(1200, false, nullptr, nullptr);
    service->SubmitScore("Ann", "", false);
    bool accepted = false;
    ASSERT_EQ(Poll(*service, nullptr, &accepted), 0);
    EXPECT_TRUE(accepted);
    // sent is the request count after the first, accepted submission.
    const std::size_t sent = server_->Requests().size();

    // Every entry is already marked submitted, so this call sends nothing and reports failure with
    // kConnectionFailed instead of repeating the earlier acceptance.
    service->SubmitScore("Ann", "", false);
    std::string message;
    EXPECT_EQ(Poll(*service, &message), 2);
    EXPECT_EQ(message, kConnectionFailed);
    EXPECT_EQ(server_->Requests().size(), sent) << "nothing is sent";
}

TEST_F(HiscoreLocalTest, TheFirstUnsubmittedEntryIsTheOneSent) {
    auto service = MakeService();
    service->AddLocalScore(900, false, nullptr, nullptr);
    service->SubmitScore("Ann", "", false);
    ASSERT_EQ(Poll(*service), 0);
    // After 900 was submitted, 1000 and then 950 are added unsubmitted. The first of them added,
    // 1000, is what GetPlayerScore(0) gives and what the next submission carries.
    service->AddLocalScore(1000, false, nullptr, nullptr);
    service->AddLocalScore(950, false, nullptr, nullptr);

    int score = 0;
    ASSERT_TRUE(service->GetPlayerScore(0, &score, nullptr, nullptr, 0));
    EXPECT_EQ(score, 1000);
    service->SubmitScore("Ann", "", false);
    ASSERT_EQ(Poll(*service), 0);
    // The score field of the last request is enciphered; Deciphered turns it back into the
    // document that is searched.
    const std::string document = Deciphered(FieldValue(server_->Requests().back().target, "score"));
    EXPECT_NE(document.find("score=\"1000\""), std::string::npos) << document;
}

TEST_F(HiscoreLocalTest, AMedalsReplyNeverMarksScores) {
    // The medals reply has a score element, like an accepted score submission.
    Reply("medals", "<hiscore><score/></hiscore>");
    auto service = MakeService();
    service->AddLocalScore(900, false, nullptr, nullptr);
    service->SubmitMedals("<medal id=\"2\"/>", "annie", "pw", false);
    // accepted starts true, so the false result shows that the service wrote false.
    bool accepted = true;
    ASSERT_EQ(Poll(*service, nullptr, &accepted), 0);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(service->GetPlayerScore(0, nullptr, nullptr, nullptr, 0));
    // The saved 900 entry stays unsubmitted after the medals reply.
    EXPECT_FALSE(Saved().tables.at("story").entries.at(0).submitted);
}

TEST_F(HiscoreLocalTest, TheReplyMarksTheEntriesOfThePlayerWhoSubmitted) {
    auto service = MakeService();
    service->AddLocalScore(900, false, nullptr, nullptr);
    service->SetParameter(1, "Bob");
    service->AddLocalScore(800, false, nullptr, nullptr);
    service->SetParameter(1, "Ann");
    service->SubmitScore("Ann", "", false);
    // Bob is the current player when the reply is polled, yet only Ann's entries, the ones that
    // were submitted, are marked.
    service->SetParameter(1, "Bob");
    ASSERT_EQ(Poll(*service), 0);
    EXPECT_TRUE(service->GetPlayerScore(0, nullptr, nullptr, nullptr, 0)) << "Bob's entry was not sent";
    service->SetParameter(1, "Ann");
    EXPECT_FALSE(service->GetPlayerScore(0, nullptr, nullptr, nullptr, 0));
}

TEST_F(HiscoreLocalTest, RememberedAccountsBelongToTheirPlayer) {
    auto service = MakeService();
    service->AddLocalScore(900, false, nullptr, nullptr);
    // Remember is true here, so the account is kept for Ann; after switching to Bob,
    // GetUserAccount finds none.
    service->SubmitScore("annie", "pw", true);
    ASSERT_EQ(Poll(*service), 0);
    TString name;
    TString password;
    ASSERT_TRUE(service->GetUserAccount(name, password));
    EXPECT_EQ(name, TString("annie"));
    EXPECT_EQ(password, TString("pw"));
    service->SetParameter(1, "Bob");
    EXPECT_FALSE(service->GetUserAccount(name, password));

    // Kept in the saved file.
    auto restarted = MakeService();
    EXPECT_TRUE(restarted->GetUserAccount(name, password));
    // The account is forgotten as soon as this call is made, before any poll; remember is false
    // here.
    restarted->SubmitMedals("<medal/>", "annie", "pw", false);
    EXPECT_FALSE(restarted->GetUserAccount(name, password)) << "submitting without remember forgets";
}

}  // namespace
