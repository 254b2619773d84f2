// What a finished day leaves in the player's profile, saved once when the results screen opens.
//
// Story: the day's tips become the story money; a reached goal opens the next level (or shop,
// with its medal); the level's best score and state ("Level_Score_S_L", "..._state") are kept,
// the story score total holds each passed level's best once; the total goes into the local
// hiscore table (the player's best entry only) and the career is saved.
//
// Endless: the mode and shop's best ("Endless_Score_M_S") is kept; the day is a new best only
// when it beats the old one; every day gets its own local hiscore entry.
#pragma once

#include "game/shopfloor/DayResult.h"

class CGameSettings;

// The endless outcome: whether the day was a new best, and the best after it.
struct EndlessOutcome {
    bool newBest = false;
    int bestScore = 0;
};

void SaveStoryDay(const DayResult& day, CGameSettings& settings);
EndlessOutcome SaveEndlessDay(const DayResult& day, CGameSettings& settings);
// Opens the level after the career's current one (and the next shop after a shop's tenth level).
void AdvanceStory(CGameSettings& settings);
