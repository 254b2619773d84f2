// How many fashion tips lie on the floor: the day does not end while one still does. Each tip
// counts itself in when made and out exactly once, when picked up or when it expires.
#pragma once

int GetLiveTipCount();
void CountTipIn();
// Never below 0.
void CountTipOut();
// A new day starts with none.
void ClearLiveTipCount();
