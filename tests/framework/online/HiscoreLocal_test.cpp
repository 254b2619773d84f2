// Local tables through the service, and what a submission may and may not change in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HiscoreTestSupport.h"

namespace {

class HiscoreLocalTest : public HiscoreServiceTest {};

TEST_F(HiscoreLocalTest, LocalScoresAreKeptPerTableAndSurviveARestart) {
    {
        auto service = MakeService();
        service->AddLocalScore(900, true, "first", nullptr);
        service->AddLocalScore(800, true, nullptr, nullptr);
        service->SetParameter(1, "Bob");
        service->AddLocalScore(800, true, nullptr, nullptr);
        service->SetParameter(2, "endless1");
        service->AddLocalScore(50, false, nullptr, nullptr);
    }
    auto service = MakeService();
    EXPECT_EQ(service->GetNumScores(1), 2);
    int rank = 0;
    int score = 0;
    char name[8];
    char data[8];
    bool anonymous = false;
    ASSERT_TRUE(service->GetScore(1, 0, &rank, name, sizeof name, data, sizeof data, &anonymous, &score));
    EXPECT_EQ(score, 900) << "keep-best kept Ann's 900 over her 800";
    EXPECT_STREQ(name, "Ann");
    EXPECT_STREQ(data, "first");
    EXPECT_TRUE(anonymous);
    ASSERT_TRUE(service->GetScore(1, 1, &rank, name, sizeof name, nullptr, 0, nullptr, &score));
    EXPECT_STREQ(name, "Bob");
    EXPECT_EQ(rank, 2);
    service->SetParameter(2, "endless1");
    EXPECT_EQ(service->GetNumScores(1), 1);
    service->SetParameter(2, "nothing yet");
    EXPECT_EQ(service->GetNumScores(1), 0);
    EXPECT_FALSE(service->GetScore(1, 0, &rank, name, sizeof name, data, sizeof data, &anonymous, &score));
}

TEST_F(HiscoreLocalTest, KeepBestReusesTheEntrysGuid) {
    auto service = MakeService();
    service->AddLocalScore(500, true, nullptr, nullptr);
    const TString guid = Saved().tables.at("story").entries.at(0).guid;
    EXPECT_EQ(guid.Length(), 32u);
    service->AddLocalScore(700, true, nullptr, nullptr);
    const SavedHiscores saved = Saved();
    ASSERT_EQ(saved.tables.at("story").entries.size(), 1u);
    EXPECT_EQ(saved.tables.at("story").entries[0].score, 700);
    EXPECT_EQ(saved.tables.at("story").entries[0].guid, guid);
}

TEST_F(HiscoreLocalTest, WithoutLocalSavingNothingIsWritten) {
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
    bytes[3] ^= 1;
    files_.Write("user/hiscore.dat", bytes);

    auto service = MakeService();
    EXPECT_EQ(service->GetNumScores(1), 0);
    EXPECT_NE(Log().find("HiScores: Checksum did not match! Ignoring saved score data."), std::string::npos);
    service->AddLocalScore(600, false, nullptr, nullptr);
    EXPECT_EQ(files_.Read("user/hiscore.dat.damaged"), bytes);
}

TEST_F(HiscoreLocalTest, AFailedSubmissionLosesNothing) {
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
    const std::size_t sent = server_->Requests().size();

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
    service->AddLocalScore(1000, false, nullptr, nullptr);
    service->AddLocalScore(950, false, nullptr, nullptr);

    int score = 0;
    ASSERT_TRUE(service->GetPlayerScore(0, &score, nullptr, nullptr, 0));
    EXPECT_EQ(score, 1000);
    service->SubmitScore("Ann", "", false);
    ASSERT_EQ(Poll(*service), 0);
    const std::string document = Deciphered(FieldValue(server_->Requests().back().target, "score"));
    EXPECT_NE(document.find("score=\"1000\""), std::string::npos) << document;
}

TEST_F(HiscoreLocalTest, AMedalsReplyNeverMarksScores) {
    Reply("medals", "<hiscore><score/></hiscore>");
    auto service = MakeService();
    service->AddLocalScore(900, false, nullptr, nullptr);
    service->SubmitMedals("<medal id=\"2\"/>", "annie", "pw", false);
    bool accepted = true;
    ASSERT_EQ(Poll(*service, nullptr, &accepted), 0);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(service->GetPlayerScore(0, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(Saved().tables.at("story").entries.at(0).submitted);
}

TEST_F(HiscoreLocalTest, TheReplyMarksTheEntriesOfThePlayerWhoSubmitted) {
    auto service = MakeService();
    service->AddLocalScore(900, false, nullptr, nullptr);
    service->SetParameter(1, "Bob");
    service->AddLocalScore(800, false, nullptr, nullptr);
    service->SetParameter(1, "Ann");
    service->SubmitScore("Ann", "", false);
    service->SetParameter(1, "Bob");
    ASSERT_EQ(Poll(*service), 0);
    EXPECT_TRUE(service->GetPlayerScore(0, nullptr, nullptr, nullptr, 0)) << "Bob's entry was not sent";
    service->SetParameter(1, "Ann");
    EXPECT_FALSE(service->GetPlayerScore(0, nullptr, nullptr, nullptr, 0));
}

TEST_F(HiscoreLocalTest, RememberedAccountsBelongToTheirPlayer) {
    auto service = MakeService();
    service->AddLocalScore(900, false, nullptr, nullptr);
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
    restarted->SubmitMedals("<medal/>", "annie", "pw", false);
    EXPECT_FALSE(restarted->GetUserAccount(name, password)) << "submitting without remember forgets";
}

}  // namespace
