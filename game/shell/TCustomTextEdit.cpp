/*
 * Text field that treats its starting text as a hint while cleared_ is false. The first click or
 * edit calls ClearHint, which empties the text and sets cleared_. From then on, inserts play a
 * random typing sound and, together with backspaces, tell UpdateEnableWindow how the length will
 * change. That window is found by name in the parent modal and is shown only for non-empty text.
 */
#include "game/shell/TCustomTextEdit.h"

#include "framework/audio/TSound.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowStyle.h"

namespace {
constexpr int kBackspace = 8;
}  // namespace

TString TCustomTextEdit::TypingSoundName(int number) {
    // For example, 3 gives "audio/sfx/sfx_typing_03.ogg?group=1000". This is the same name used to
    // load the sound and to look it up when playing it.
    return TString::Format("audio/sfx/sfx_typing_%02d.ogg?group=1000", number);
}

TCustomTextEdit::TCustomTextEdit() {
    // Loads sounds numbered 1 to kTypingSoundCount, the same names that PlayTypingSound looks up
    // later.
    for (int number = 1; number <= kTypingSoundCount; ++number) sounds_.Load(TypingSoundName(number));
}

void TCustomTextEdit::Init(TWindowStyle& style) {
    // The flag is inverted: "clearinitial" true leaves cleared_ false, so the style's starting
    // text is treated as a hint.
    cleared_ = !style.GetBool("clearinitial", false);
    enableWindow_ = style.GetString("enablewindow", "");
    TTextEdit::Init(style);
}

bool TCustomTextEdit::OnMouseUp(const TPoint& p) {
    // While a hint is shown, the click only clears it and counts as handled, without going to the
    // base field.
    if (cleared_) return TTextEdit::OnMouseUp(p);
    ClearHint();
    return true;
}

bool TCustomTextEdit::OnEdit(int kind, int character) {
    if (!cleared_) {
        ClearHint();
        // With the hint gone there is nothing left to move over or delete, and the field's cursor
        // was placed for the old text: only inserting and pasting go ahead.
        if (kind != kEditInsert && kind != kEditPaste) return false;
    }
    if (kind == kEditInsert) {
        if (!TTextEdit::OnEdit(kind, character)) return false;
        // The sound number comes from RandomRange(1, kTypingSoundCount). The sound only plays when
        // the base field accepted the character.
        PlayTypingSound(TypingSoundName(random_.RandomRange(1, kTypingSoundCount)));
        UpdateEnableWindow(+1);
        return true;
    }
    if (!TTextEdit::OnEdit(kind, character)) return false;
    // Only a backspace is counted as shrinking the text. Other moves or deletes leave the enable
    // window as it is.
    if (kind == kEditMoveOrDelete && character == kBackspace) UpdateEnableWindow(-1);
    return true;
}

void TCustomTextEdit::PlayTypingSound(const TString& name) {
    if (auto sound = sounds_.GetSound<TSound>(name)) sound->Play(false);
}

void TCustomTextEdit::ClearHint() {
    cleared_ = true;
    SetText("");
    UpdateEnableWindow(0);
}

void TCustomTextEdit::UpdateEnableWindow(int change) {
    if (enableWindow_.IsEmpty()) return;
    TModalWindow* modal = GetParentModal();
    TWindow* target = modal ? modal->FindChild(enableWindow_) : nullptr;
    if (!target) return;
    const uint32_t flags = target->GetWindowFlags();
    // The text length plus the pending change decides visibility. For example, one character with
    // change -1 gives 0, so the window is hidden.
    const bool shown = int(GetText().Length()) + change != 0;
    target->SetWindowFlags(shown ? flags | kWindowVisible : flags & ~kWindowVisible);
    // Forces a redraw so the shown or hidden window updates right away.
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}
