#include "game/shell/SavingNote.h"

#include <cstring>

#include "framework/ui/TText.h"
#include "game/shell/ShellScreenSupport.h"

namespace {

// Why, in a player's words, naming the file so that whoever mends it knows which. The system's
// words are shown as they are, never as mark-up.
TString Reason(const StoreRefusal& refusal, const char* file) {
    switch (refusal.cause) {
        case StoreRefusal::Cause::kNone: return "";
        case StoreRefusal::Cause::kNoKey: return ShellString("nosave_nokey");
        case StoreRefusal::Cause::kOtherKey: return ShellString("nosave_otherkey", file);
        case StoreRefusal::Cause::kNotRegular: return ShellString("nosave_notafile", file);
        case StoreRefusal::Cause::kTooLarge: return ShellString("nosave_toolarge", file);
        case StoreRefusal::Cause::kUnreadable:
            return ShellString("nosave_unreadable", file, EscapeMarkup(std::strerror(refusal.error)));
    }
    return "";
}

}  // namespace

TString SavingNote(const StoreRefusal& profile, const StoreRefusal& scores) {
    // Without a key neither can be read, for one reason: said once.
    if (profile.cause == StoreRefusal::Cause::kNoKey && scores.cause == StoreRefusal::Cause::kNoKey)
        return ShellString("nosave_both", Reason(profile, ""));
    TString note;
    if (profile.IsSet()) note = ShellString("nosave_profile", Reason(profile, "prefs.dat"));
    if (scores.IsSet()) {
        if (!note.IsEmpty()) note += " ";
        note += ShellString("nosave_scores", Reason(scores, "hiscore.dat"));
    }
    return note;
}
