/*
 * Picks a level's briefing lines and inset pictures by walking the "intros" element's children in
 * order, returning at the first one that applies. If none applies, it returns an empty choice with
 * the goals shown.
 */
#include "game/shell/IntroChoice.h"

#include "framework/core/TXmlNode.h"

IntroChoice IntroChoice::Choose(TXmlNode* intros, bool story, uint32_t handOver, int shopIndex, int levelIndex) {
    IntroChoice choice;
    if (!intros) return choice;
    intros->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (intros->GetNextChild(name, child)) {
        if (name == "intro") {
            // An "intro" entry never falls through to the endless checks below, even when it does
            // not apply.
            if (!story || handOver != 0) continue;
            if (child->GetAttribute("shop").ToInt() != shopIndex + 1) continue;
            if (child->GetAttribute("level").ToInt() != levelIndex + 1) continue;
            choice.heroineSpeech = child->GetAttribute("marlo_speech");
            choice.firstGuestSpeech = child->GetAttribute("ida_speech");
            choice.secondGuestSpeech = child->GetAttribute("rosa_speech");
            choice.heroineInset = child->GetAttribute("marlo_inset");
            choice.guestInset = child->GetAttribute("guest_inset");
            return choice;
        }
        const bool endless = name == "endless_intro" && !story && handOver == 0;
        // The tutorial briefing needs only hand-over 1, in story as well as endless play.
        const bool tutorial = name == "endless_tutorial_intro" && handOver == 1;
        if (endless || tutorial) {
            choice.heroineSpeech = child->GetAttribute("marlo_speech");
            choice.goalsHidden = true;
            return choice;
        }
    }
    return choice;
}
