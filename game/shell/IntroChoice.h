// Which briefing a level gets, from "data/intros.xml": the first child of "intros" that applies
// wins. An "intro" (attributes "shop" and "level", both from 1) applies to that story level when
// the screen was handed 0; "endless_intro" applies in the endless modes when handed 0, and
// "endless_tutorial_intro" when handed 1; both of these give the heroine's line only and hide the
// goals.
#pragma once

#include <cstdint>

#include "framework/core/TString.h"

class TXmlNode;

struct IntroChoice {
    // String-table labels of the lines.
    TString heroineSpeech;
    TString firstGuestSpeech;
    TString secondGuestSpeech;
    // Texture names of the two inset pictures.
    TString heroineInset;
    TString guestInset;
    bool goalsHidden = false;

    // `intros` is the document's "intros" element (null chooses nothing). Shop and level are
    // 0-based.
    static IntroChoice Choose(TXmlNode* intros, bool story, uint32_t handOver, int shopIndex, int levelIndex);
};
