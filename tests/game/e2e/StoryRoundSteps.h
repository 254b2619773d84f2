// What the story-round scenarios share: a player who played before, the cheat code that opens
// the debug keys on this machine, what the run leaves behind (the career, the saved hiscores),
// and the steps a story round is made of: from the menu into the first day, a day won with the
// win key or lost, its results counted up, the upgrade screen, and the map again.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "framework/core/MachineIdentity.h"
#include "framework/core/TCipher.h"
#include "framework/online/SavedHiscores.h"
#include "game/shell/CareerRecord.h"
#include "game/shell/ShellScreenSupport.h"
#include "game/shopfloor/CClockObject.h"
#include "tools/shopgen/StoryGoals.h"

namespace story_round {

inline constexpr const char* kMenu = "scripts/menustate.lua";
inline constexpr const char* kMap = "MapModalWindow";
inline constexpr const char* kComic = "ComicModalWindow";
inline constexpr const char* kIntro = "introstate";
inline constexpr const char* kPlay = "PlayStateModalWindow";
inline constexpr const char* kResults = "ResultsStateModalWindow";
inline constexpr const char* kUpgrades = "UpgradeStateModalWindow";
inline constexpr const char* kUpgradePopup = "UpgradePopupModalWindow";
// The key that pauses a day and resumes it.
inline constexpr uint32_t kEscape = 0x1B;
inline constexpr const char* kNote = "ok_dialog";
inline constexpr const char* kQuitQuestion = "yesno";
// The game steps its days every 16 ms: a wait of the pump that long makes one step.
inline constexpr uint32_t kStepStride = 16;

// The debug keys, as the virtual-key codes their bytes are read as: the play screen's win key
// ('w', F8) and lose key ('l'), and the upgrade screen's money key ('t', F5).
inline constexpr uint32_t kWinKey = 0x77;
inline constexpr uint32_t kLoseKey = 0x6C;
inline constexpr uint32_t kMoneyKey = 0x74;

// The goals of the first shop's first two days, as the shop generator writes them.
inline const int kFirstGoal = shopgen::StoryGoal(1, 1).goal;
inline const int kSecondGoal = shopgen::StoryGoal(1, 2).goal;

// The key text of the shipped settings, which the cheat code and the saved files are enciphered
// with.
inline std::string ShippedEncryptionKey() {
    std::ifstream in(kShippedGameAssets / "settings.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string open = "<encryptionkey>", close = "</encryptionkey>";
    const size_t from = text.find(open);
    const size_t to = from == std::string::npos ? from : text.find(close, from);
    if (to == std::string::npos) {
        ADD_FAILURE() << "the shipped settings hold no encryption key";
        return "";
    }
    return text.substr(from + open.size(), to - from - open.size());
}

// The command line of a run with the debug keys: "--cheat" and this machine's identity
// enciphered with the shipped key, as the game checks it.
inline std::vector<std::string> CheatArguments() {
    TCipher cipher(ShippedEncryptionKey().c_str());
    const TString id = GetMachineIdentity();
    char code[128] = {};
    EXPECT_EQ(cipher.Encrypt(id.CStr(), int(id.Length()) + 1, code, sizeof code, true), 0);
    return {"--multiple", "--cheat", code};
}

// One player who played before, in a window: the first start's name dialog is behind her.
inline void SeedOnePlayer(const char* name) {
    TPrefs prefs(true);
    prefs.SetString("name", name, 0, true);
    prefs.SetInt("curuser", 0, -1, true);
    prefs.SetInt("fullscreen", 0, -1, true);
}

// The career a player starts the run with, stored as the game keeps it.
inline void SeedCareer(const CareerRecord& career, int user = 0) {
    const std::string bytes = career.Encode();
    TPrefs(true).SetData("CareerData", bytes.data(), int(bytes.size()), user, true);
}

// The career the run left for a player (empty when there is none or it does not decode).
inline std::optional<CareerRecord> StoredCareer(int user) {
    TPrefs prefs(false);
    const int length = prefs.GetData("CareerData", nullptr, 0, user);
    if (length <= 0) return std::nullopt;
    std::string bytes(size_t(length), '\0');
    if (prefs.GetData("CareerData", bytes.data(), length, user) != 0) return std::nullopt;
    return CareerRecord::Decode(bytes);
}

// What "user:hiscore.dat" holds after the run.
inline SavedHiscores StoredHiscores() {
    TCipher cipher(ShippedEncryptionKey().c_str());
    SavedHiscores saved;
    LoadSavedHiscores("user:hiscore.dat", cipher, saved, false);
    return saved;
}

inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

inline bool Shown(const char* name) {
    const TWindow* window = GameDriver::Find(name);
    return window && (window->GetWindowFlags() & kWindowVisible) != 0;
}

// The steps of a story round on a run and its driver; each step that shows a new picture takes a
// shot of it.
class StoryRoundSteps {
public:
    StoryRoundSteps(GameRun& run, GameDriver& game) : run_(run), game_(game) {}
    // The play screen's and the upgrade screen's debug keys, for a round that ends its days with them.
    void WithDebugKeys() { run_.extraArguments = CheatArguments(); }

    void PressKey(uint32_t key) {
        for (platform::NativeEventType type : {platform::NativeEventType::KeyDown, platform::NativeEventType::KeyUp}) {
            platform::NativeEvent event = platform::NativeEvent::Of(type);
            event.key = key;
            run_.events.Push(event);
        }
    }

    // From the menu through the map, where the first level is chosen for a new career, and the
    // opening comic's two pages into the first day's intro, which is closed.
    void IntoFirstDay() {
        game_.scenario
            .Then(
                "the menu", [this] { return game_.Settled(kMenu); },
                [this] {
                    game_.TakeShot();
                    EXPECT_TRUE(run_.Click("story"));
                })
            .Then(
                "the map", [this] { return game_.Settled(kMap); },
                [this] {
                    game_.TakeShot();
                    EXPECT_EQ(GameDriver::TextOf("key_title"), "Shop 1") << "a new career starts at the first level";
                    EXPECT_EQ(GameDriver::TextOf("key_sub_title"), "Level 1");
                EXPECT_EQ(GameDriver::Find("endless_play"), nullptr) << "no endless start in story mode";
                    EXPECT_TRUE(run_.Click("play"));
                })
            .Then(
                "the opening comic", [this] { return game_.Settled(kComic); },
                [this] {
                    game_.TakeShot();
                    EXPECT_TRUE(run_.Click("comic_next"));
                    Mark();
                })
            .Then(
                "the comic's second page", [this] { return game_.Settled(kComic) && MarkPassed(); },
                [this] {
                    game_.TakeShot();
                    EXPECT_TRUE(run_.Click("comic_next"));
                });
        IntroClosed("the first day's intro", "intro_1_1_marlo", kFirstGoal);
    }

    // The intro over a day, with the heroine's line and the goal of that day; its start button
    // resumes the day.
    void IntroClosed(const char* step, const char* line, int goal) {
        game_.scenario.Then(
            step, [this] { return game_.Settled(kIntro); },
            [this, line, goal] {
                game_.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("marlo_speech"), ShellLabel(line));
                const std::string goalText = GameDriver::TextOf("goal_text");
                EXPECT_NE(goalText.find("$" + std::to_string(goal) + "<"), std::string::npos) << goalText;
                EXPECT_TRUE(run_.Click("start"));
            });
    }

    // The day under way, ended at once with a debug key.
    void DayEndedWithKey(const char* step, uint32_t key) {
        game_.scenario.Then(
            step, [this] { return game_.Settled(kPlay); },
            [this, key] {
                game_.TakeShot();
                PressKey(key);
            });
    }

    // The day under way, then played by `play`, which is asked at every wait until it says the
    // day's results are up.
    void DayPlayed(const char* step, std::function<bool()> play) {
        game_.scenario
            .Then(
                step, [this] { return game_.Settled(kPlay); }, [this] { game_.TakeShot(); })
            .Then(std::string(step) + " played", std::move(play), [] {});
    }

    // The day under way, then left alone until its clock runs out: nobody is served, the
    // customers walk out, and the shop closes once the floor is empty. Nothing is drawn
    // meanwhile, and the clock moves one game step per wait of the pump. `atItsEnd` looks at the
    // floor as the results come.
    void DayLeftUnserved(const char* step, std::function<void()> atItsEnd = [] {}) {
        game_.scenario
            .Then(
                step, [this] { return game_.Settled(kPlay); },
                [this] {
                    game_.TakeShot();
                    TWindowManager::GetInstance()->SetDrawingSuspended(true);
                    run_.millisecondsPerWait = kStepStride;
                })
            .Then(
                std::string(step) + ": its clock run out", [] { return GameRun::TopName() == kResults; },
                [this, atItsEnd = std::move(atItsEnd)] {
                    TWindowManager::GetInstance()->SetDrawingSuspended(false);
                    run_.millisecondsPerWait = GameRun::kMillisecondsPerWait;
                    atItsEnd();
                });
    }

    // The results counted up line by line over the paused day, until the buttons for the outcome
    // show; a picture as they open and one of the whole tally. Then `button` leads on.
    void ResultsCounted(bool won, const char* button) {
        game_.scenario
            .Then(
                won ? "the results of a won day" : "the results of a lost day",
                [this] { return game_.Settled(kResults); },
                [this, won] {
                    game_.TakeShot();
                    EXPECT_FALSE(Shown(won ? "successButton" : "storymodeMapButton")) << "nothing to press before the tally";
                })
            .Then(
                "the tally counted up", [won] { return Shown(won ? "successButton" : "storymodeMapButton"); },
                [this, won, button] {
                    game_.TakeShot();
                    for (const char* name : {"storymodeRestartButton", "storymodeMapButton", "storymodeMenuButton"})
                        EXPECT_EQ(Shown(name), !won) << name;
                    EXPECT_EQ(Shown("successButton"), won);
                    EXPECT_FALSE(Shown("failButton"));
                    EXPECT_TRUE(run_.Click(button));
                });
    }

    // After the first won day the upgrade screen opens with its one-time note, which is closed.
    void UpgradeScreenWithNote() {
        game_.scenario.Then(
            "the upgrade screen's note", [this] { return game_.Settled(kNote); },
            [this] {
                game_.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("ok_body"), ShellLabel("upgrade_body"));
                EXPECT_TRUE(run_.Click("ok"));
            });
    }

    // The upgrade screen left with Done, which leads into the next day.
    void UpgradesDone() {
        game_.scenario.Then(
            "the upgrade screen", [this] { return game_.Settled(kUpgrades); },
            [this] {
                game_.TakeShot();
                EXPECT_TRUE(run_.Click("doneButton"));
            });
    }

    // From the map back to the menu, and the game closed with "yes".
    void MapToMenuAndQuit() {
        game_.scenario
            .Then(
                "the map again", [this] { return game_.Settled(kMap); },
                [this] {
                    game_.TakeShot();
                    EXPECT_TRUE(run_.Click("back"));
                })
            .Then(
                "the menu again", [this] { return game_.Settled(kMenu); }, [this] { run_.RequestClose(); })
            .Then(
                "the quit question", [this] { return game_.Settled(kQuitQuestion); },
                [this] { EXPECT_TRUE(run_.Click("yes")); });
    }

    // A label of the game's string table, as the running game reads it.
    static std::string ShellLabel(const char* label) { return ShellString(label).CStr(); }

    // Starts a wait of a few frames.
    void Mark() { mark_ = run_.Now(); }
    bool MarkPassed() const { return run_.Now() - mark_ >= GameDriver::kSettleTime; }

private:
    GameRun& run_;
    GameDriver& game_;
    uint32_t mark_ = 0;
};

}  // namespace story_round
