// What the player reads at the start when the profile or the saved scores are left as found, with
// the game's own strings; and a start without an encryption key (a damaged settings.xml), which
// reads and writes neither.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "DialogTestSupport.h"
#include "game/shell/SavingNote.h"

namespace {

class SavingNoteTest : public ShellDialogTest {};

StoreRefusal Refusal(StoreRefusal::Cause cause, int error = 0) { return StoreRefusal{cause, error}; }

TEST_F(SavingNoteTest, SaysWhatIsNotSavedAndWhy) {
    const StoreRefusal none;
    const struct {
        StoreRefusal profile;
        StoreRefusal scores;
        const char* note;
    } cases[] = {
        {none, none, ""},
        {Refusal(StoreRefusal::Cause::kNotRegular), none,
         "Your progress will not be saved this time: prefs.dat is not a file."},
        {Refusal(StoreRefusal::Cause::kTooLarge), none,
         "Your progress will not be saved this time: prefs.dat is far too large."},
        {Refusal(StoreRefusal::Cause::kOtherKey), none,
         "Your progress will not be saved this time: prefs.dat cannot be read with this game's settings."},
        {none, Refusal(StoreRefusal::Cause::kUnreadable, EACCES),
         "Your scores will not be saved this time: hiscore.dat could not be read (Permission denied)."},
        {Refusal(StoreRefusal::Cause::kUnreadable, EIO), Refusal(StoreRefusal::Cause::kNotRegular),
         "Your progress will not be saved this time: prefs.dat could not be read (Input/output error). Your scores "
         "will not be saved this time: hiscore.dat is not a file."},
        {Refusal(StoreRefusal::Cause::kNoKey), Refusal(StoreRefusal::Cause::kNoKey),
         "Your progress and scores will not be saved this time: the game's settings file is damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(SavingNote(c.profile, c.scores), TString(c.note));
    }
}

// Without the key every record would look damaged, be repaired away and the empty profile saved:
// once settings.xml was mended the players would be gone. The start reads nothing, the session is
// played in memory, and the file is as it was afterwards.
TEST_F(SavingNoteTest, WithoutAKeyTheProfileIsNeitherReadNorWritten) {
    settings->CreateNewUser("Ann");
    settings->GetHiscores()->AddLocalScore(400, true, nullptr, nullptr);
    CGameSettings::Destroy();
    const std::string profile = files.Read("user/prefs.dat");
    const std::string scores = files.Read("user/hiscore.dat");

    TSettingsMap::Set("encryptionkey", "");
    CGameSettings::Create(script);
    settings = CGameSettings::GetInstance();
    EXPECT_EQ(settings->GetSavingNote(),
              TString("Your progress and scores will not be saved this time: the game's settings file is damaged."));
    EXPECT_EQ(settings->GetUserCount(), 0);
    settings->CreateNewUser("Zed");
    EXPECT_EQ(settings->GetCurrentUserName(), TString("Zed"));
    settings->GetHiscores()->AddLocalScore(900, true, nullptr, nullptr);
    CGameSettings::Destroy();

    EXPECT_EQ(files.Read("user/prefs.dat"), profile);
    EXPECT_EQ(files.Read("user/hiscore.dat"), scores);
    EXPECT_FALSE(std::filesystem::exists(files.Path("user/prefs.dat.damaged")));
    TSettingsMap::Set("encryptionkey", kTestKeyText);
    EXPECT_EQ(Stored("name", 0), "Ann");
}

}  // namespace
