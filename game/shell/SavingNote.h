// The note a player reads at the start when the profile or the saved scores are left as they were
// found because they could not be read: what will not be saved this time, and why, as text for a
// text window (mark-up safe). Empty when both are read and written as usual.
#pragma once

#include "framework/core/StoreRefusal.h"
#include "framework/core/TString.h"

TString SavingNote(const StoreRefusal& profile, const StoreRefusal& scores);
