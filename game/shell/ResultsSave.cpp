/*
 * Writes a finished day into the player's profile. SaveStoryDay sets the story money, opens the
 * next level through AdvanceStory, and keeps the level's best score and state through
 * SaveLevelScore. It then posts the total and saves the career. SaveEndlessDay only keeps the best
 * per mode and shop and posts the day. AdvanceStory records the newest opened level as "Hi_Store"
 * and "Hi_Level".
 */
#include "game/shell/ResultsSave.h"

#include "framework/core/DebugLog.h"
#include "game/shell/CGameSettings.h"
#include "game/shopfloor/ClampedMath.h"

namespace {

// Per-level states are 0 for not passed, 1 for passed and 2 for expert reached; an unset key reads
// as 0, and no path here lowers a state.
constexpr int kTopState = 2;
constexpr int kPassedState = 1;

// The medal for finishing each shop but the last, whose finish ends the story.
constexpr const char* kShopMedals[] = {"ribbonrush_maplecross", "ribbonrush_rodeohills", "ribbonrush_britlon",
                                       "ribbonrush_parisioo"};

bool IsStoryLevel(int shop, int level) {
    return shop >= 0 && shop < CareerRecord::kShops && level >= 0 && level < CareerRecord::kLevelsPerShop;
}

void SetSaved(CGameSettings& settings, const TString& key, int value) { settings.SetPlayerInt(key, value); }

int Stored(CGameSettings& settings, const TString& key) { return settings.GetPlayerInt(key, 0); }

void SaveLevelScore(const DayResult& day, CGameSettings& settings, int shop, int level) {
    CareerRecord& career = settings.GetCareer();
    const TString scoreKey = TString::Format("%s_%d_%d", "Level_Score", shop, level);
    const int previous = Stored(settings, scoreKey);
    if (previous < day.money) {
        SetSaved(settings, scoreKey, day.money);
        if (day.goalReached) {
            // The total holds each passed level's best once: an earlier pass's best leaves it.
            // Profiles and days are outside data, so the sum is made in 64 bits and clamped.
            std::int64_t total = std::int64_t(career.storyScore) + day.money;
            // A best that already met the goal was counted before, so only the gain is added. With
            // goal 500, best 600 and a new 800, the total rises by 200; a best of 300, below the
            // goal, adds the full 800.
            if (previous >= day.goal) total -= previous;
            career.storyScore = ClampToInt(total);
        }
    }
    const TString stateKey = TString::Format("%s_%d_%d_state", "Level_Score", shop, level);
    const int state = Stored(settings, stateKey);
    if (day.expertReached) {
        if (state < kTopState) {
            SetSaved(settings, stateKey, kTopState);
            if (settings.HasMedal("ribbonrush_completed") && settings.AreAllLevelsTopState())
                settings.AwardMedal("ribbonrush_completed_expert");
        }
    } else if (day.goalReached) {
        if (state <= 0) SetSaved(settings, stateKey, kPassedState);
    } else if (state == 0) {
        // A level played and not passed stores an explicit 0, so its state key exists even where
        // it was absent.
        SetSaved(settings, stateKey, 0);
    }
}

}  // namespace

void SaveStoryDay(const DayResult& day, CGameSettings& settings) {
    CareerRecord& career = settings.GetCareer();
    career.storyTips = day.tips;
    // AdvanceStory does not move currentShop or currentLevel, so both still name the level just
    // played.
    const int shop = career.currentShop, level = career.currentLevel;
    if (IsStoryLevel(shop, level)) {
        // AdvanceStory runs first, so a last level finished today has already awarded
        // "ribbonrush_completed" when SaveLevelScore makes its expert check.
        if (day.goalReached) AdvanceStory(settings);
        SaveLevelScore(day, settings, shop, level);
    } else {
        DebugLog("Results: level %d of shop %d is no story level; its score and progress are not kept", level, shop);
    }
    settings.GetHiscores()->AddLocalScore(career.storyScore, true, nullptr, nullptr);
    settings.SaveCareer();
}

EndlessOutcome SaveEndlessDay(const DayResult& day, CGameSettings& settings) {
    const TString key = TString::Format("%s_%d_%d", "Endless_Score", settings.GetCurrentGameMode(),
                                        settings.GetCareer().currentShop);
    const int previous = Stored(settings, key);
    EndlessOutcome outcome;
    // A tie keeps the old best: a previous 900 and a day of 900 is no new best.
    if (previous >= day.money) {
        outcome.bestScore = previous;
    } else {
        SetSaved(settings, key, day.money);
        outcome.newBest = true;
        outcome.bestScore = day.money;
    }
    settings.GetHiscores()->AddLocalScore(day.money, false, nullptr, nullptr);
    return outcome;
}

void AdvanceStory(CGameSettings& settings) {
    CareerRecord& career = settings.GetCareer();
    const int shop = career.currentShop;
    if (!IsStoryLevel(shop, career.currentLevel)) {
        DebugLog("Results: level %d of shop %d is no story level; nothing opens after it", career.currentLevel, shop);
        return;
    }
    int nextShop = shop, nextLevel = career.currentLevel + 1;
    if (nextLevel == CareerRecord::kLevelsPerShop) {
        // Shop 1 level 9 leads to shop 2 level 0. Shop 4 level 9 gives shop 5, which ends the
        // story.
        nextShop = shop + 1;
        nextLevel = 0;
    }
    if (nextShop == CareerRecord::kShops) {
        settings.AwardMedal("ribbonrush_malianoo");
        settings.AwardMedal("ribbonrush_completed");
        return;
    }
    if (!career.IsShopUnlocked(nextShop)) {
        career.SetShopUnlocked(nextShop, true);
        career.SetLevelUnlocked(nextShop, nextLevel, true);
        settings.AwardMedal(kShopMedals[shop]);
    } else if (!career.IsLevelUnlocked(nextShop, nextLevel)) {
        career.SetLevelUnlocked(nextShop, nextLevel, true);
    } else {
        // When both are already open, replaying an old level leaves Hi_Store and Hi_Level where
        // they are.
        return;
    }
    SetSaved(settings, "Hi_Store", nextShop);
    SetSaved(settings, "Hi_Level", nextLevel);
}
