/*
 * Implements the single-line field on top of TText. The edit text and cursor live here, and each
 * change runs Refresh. Refresh escapes the text, adds the cursor tag when the cursor is in its
 * shown half, and passes the result to TText::SetText. Characters and keys go through
 * TakeCharacter and OnKeyDown, which ask the virtual OnEdit before most changes and post the
 * text-changed message afterwards. Fields of one dialog share a Group vector, found by walking the
 * dialog's windows; joining also starts a repeating timer for the blink. Joining is retried from
 * Init, Draw and OnKeyDown until the field lies inside a dialog.
 */
#include "framework/ui/TTextEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformEvent.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowSpider.h"
#include "framework/ui/TWindowStyle.h"

namespace {

// Character codes handled in TakeCharacter; the key codes below are handled in OnKeyDown.
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kKeyLeft = 37;
constexpr uint8_t kKeyRight = 39;
constexpr uint8_t kKeyInsert = 45;
constexpr uint8_t kKeyDelete = 46;
constexpr uint8_t kKeyV = 86;

// Finds a field of the dialog that already has a group.
class TextSpider final : public TWindowSpider {
public:
    explicit TextSpider(const TTextEdit* self) : self_(self) {}
    // Returning false stops the walk, and the false comes back out through each enclosing
    // ForEachChild, so the first field found ends the whole search.
    bool Process(TWindow* w) override {
        const TTextEdit* field = TTextEdit::Cast(w);
        if (field && field != self_ && field->GetGroup()) {
            group = field->GetGroup();
            return false;
        }
        // Searches each child's own children too, in reverse order.
        return w->ForEachChild(*this, true);
    }
    std::shared_ptr<TTextEdit::Group> group;

private:
    const TTextEdit* self_;
};

TWindowManager* Manager() { return TWindowManager::GetInstance(); }

// A length from the style: one below 0 or that is no number counts as 0.
int LengthFromStyle(double length) {
    // The negated test also catches NaN. Examples: -3 and NaN give 0, 7.9 gives 7, 1e12 gives the
    // int maximum.
    if (!(length >= 0.0)) return 0;
    return length >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(length);
}

bool Contains(const TString& characters, uint8_t c) {
    for (const char* p = characters.CStr(); *p; ++p)
        if (uint8_t(*p) == c) return true;
    return false;
}

}  // namespace

TTextEdit::TTextEdit() : TText(false) {
    AddFlags(kWindowTakesFocus);
    blinkClock_.Reset();
    blinkClock_.Start();
}

TTextEdit::~TTextEdit() { LeaveGroup(); }

void TTextEdit::Init(TWindowStyle& style) {
    JoinGroup();
    const bool password = style.GetBool("password", false);
    const int length = LengthFromStyle(style.GetNumber("length", kDefaultLength));
    const TString ignore = style.GetString("ignore", "");
    // The label is the field's starting text as written, never a string-table label.
    TWindowManager* manager = Manager();
    // The value SetLabelLookup returns is kept and handed back after TText::Init, which would
    // otherwise resolve the label as a string-table key.
    const bool lookup = manager && manager->SetLabelLookup(false);
    // Set before TText::Init so that the first Refresh, reached through the virtual SetText,
    // already shows stars; a style without "password" leaves an earlier SetPassword(true) in
    // place.
    if (password) password_ = true;
    TText::Init(style);
    if (manager) manager->SetLabelLookup(lookup);
    // The limit applies only from here on; the starting text set during TText::Init is not cut to
    // it.
    maxLength_ = length;
    ignore_ = ignore;
}

void TTextEdit::Draw() {
    // A field created before it was placed in a dialog joins one on its first draw.
    JoinGroup();
    TText::Draw();
}

bool TTextEdit::OnTimer() {
    // Most ticks change nothing, because TText::SetText returns early for the same text and the
    // invalidation happens only when the cursor flips.
    Refresh();
    return true;
}

void TTextEdit::SetText(const TString& text) {
    editText_ = text;
    // The cursor goes to the end: for "abc" it becomes 3.
    cursor_ = int(editText_.Length());
    Refresh();
}

void TTextEdit::SetPassword(bool on) {
    password_ = on;
    Refresh();
}

void TTextEdit::SetIgnore(const TString& characters) {
    ignore_ = characters;
    Refresh();
}

bool TTextEdit::OnEdit(int kind, int character) {
    switch (kind) {
        case kEditInsert:
            // Example: with a limit of 10, a tenth byte is accepted at length 9 and refused at
            // length 10.
            if (int(editText_.Length()) < maxLength_) return true;
            // OnEdit is virtual, so a derived field hears kEditAtLimit before the insert is
            // refused.
            OnEdit(kEditAtLimit, character);
            return false;
        case kEditMoveOrDelete:
        case kEditPaste:
            return true;
        default:
            return false;
    }
}

void TTextEdit::Refresh() {
    TString shown;
    if (password_) {
        // One star per byte, so a two-byte character shows as two stars.
        for (unsigned i = 0; i < editText_.Length(); ++i) shown.Append("*", 1);
    } else {
        shown = editText_;
    }
    const TWindowManager* manager = Manager();
    const bool focused = manager && manager->GetFocusWindow() == this;
    // With a period of 800, a clock at 1300 gives 500, which is above 400, so the cursor shows; a
    // clock at 1000 gives 200, so it hides.
    const bool showCursor = focused && blinkClock_.GetTime() % kBlinkPeriod > kBlinkPeriod / 2;
    TString text;
    if (showCursor) {
        // Typed text is shown as typed: a "<" or "\" of its own must not start mark-up.
        text = EscapeMarkup(shown.Substring(0, unsigned(cursor_)));
        // When the field is not editable, the text is still split at the cursor but no tag is
        // placed.
        if (editable_) text += "<cursor>";
        text += EscapeMarkup(shown.Substring(unsigned(cursor_)));
    } else {
        text = EscapeMarkup(shown);
    }
    // A redraw is asked for here only when the cursor appears or disappears; text changes get
    // theirs from TText::SetText.
    if (showCursor != cursorShown_) {
        cursorShown_ = showCursor;
        if (TWindowManager* m = Manager()) m->Invalidate();
    }
    TText::SetText(text);
}

void TTextEdit::JoinGroup() {
    if (group_) return;
    TModalWindow* modal = GetParentModal();
    if (!modal) return;
    // Starts the repeating blink timer (interval 200, counted from now, no catch-up) once the
    // field lies in a dialog.
    StartWindowAnimation(kTimerInterval, true, true, false);
    TextSpider spider(this);
    modal->ForEachChild(spider, true);
    // Without another grouped field, this one starts a new group; the shared_ptr keeps the group
    // alive while any member holds it.
    group_ = spider.group ? spider.group : std::make_shared<Group>();
    group_->push_back(this);
}

void TTextEdit::LeaveGroup() {
    if (!group_) return;
    // Only this field leaves; the others keep the group and its order.
    group_->erase(std::remove(group_->begin(), group_->end(), this), group_->end());
    group_.reset();
}

bool TTextEdit::OnChar(uint8_t character) {
    if (!editable_) return false;
    const bool handled = TakeCharacter(character);
    // Posted for every handled character, including an ignored one, or an accepted Enter or Tab,
    // that left the text as it was.
    if (handled) PostTextChanged();
    return handled;
}

void TTextEdit::PostTextChanged() {
    if (TWindowManager* manager = Manager()) manager->PostMessage(new TMessage(kTextChangedMessage, GetName(), nullptr));
}

void TTextEdit::KeepCursorInText() { cursor_ = std::clamp(cursor_, 0, int(editText_.Length())); }

bool TTextEdit::TakeCharacter(uint8_t character) {
    switch (character) {
        case kBackspace:
            // At the start there is nothing to erase; OnEdit's answer to kEditAtLimit decides
            // whether the key counts as handled.
            if (cursor_ == 0) return OnEdit(kEditAtLimit, character);
            if (!OnEdit(kEditMoveOrDelete, character)) return false;
            // OnEdit may have changed the text, so the cursor is clamped before it is used as an
            // index.
            KeepCursorInText();
            if (cursor_ > 0) {
                editText_.Erase(unsigned(cursor_ - 1), 1);
                --cursor_;
            }
            Refresh();
            return true;
        case kTab:
            if (OnEdit(kEditTab, character)) return true;
            // A Tab that OnEdit refuses moves the focus, wrapping after the last field, and is
            // reported as unhandled.
            MoveFocusToNextField();
            return false;
        case kEnter:
            return OnEdit(kEditEnter, character);
        default:
            break;
    }
    // Other control characters are dropped; bytes of 128 and above are taken only in password
    // fields.
    if (character < 32) return false;
    if (character >= 128 && !password_) return false;
    // Ignored characters are swallowed: reported as handled while the text stays as it was.
    if (Contains(ignore_, character)) return true;
    if (!OnEdit(kEditInsert, character)) return false;
    const char c = char(character);
    // Inserted at the cursor: "ac" with the cursor at 1 and "b" typed becomes "abc", with the
    // cursor at 2.
    editText_ = editText_.Substring(0, unsigned(cursor_)) + TString(&c, 1) + editText_.Substring(unsigned(cursor_));
    ++cursor_;
    Refresh();
    return true;
}

bool TTextEdit::MoveFocusToNextField() {
    // A field outside any dialog has no others to move to.
    TWindowManager* manager = Manager();
    if (!group_ || !manager) return false;
    const auto at = std::find(group_->begin(), group_->end(), this);
    if (at == group_->end()) return false;
    // Example: in the group [a, b, c], Tab from c moves the focus to a; a lone field gives the
    // focus to itself.
    const auto next = std::next(at) == group_->end() ? group_->begin() : std::next(at);
    manager->SetFocusWindow(*next);
    return true;
}

bool TTextEdit::OnKeyDown(uint8_t key, uint32_t modifiers) {
    JoinGroup();
    switch (key) {
        // At either end the edge is reported through kEditAtLimit, and the key counts as handled
        // without moving the cursor.
        case kKeyLeft:
            if (cursor_ == 0) {
                OnEdit(kEditAtLimit, 0);
                return true;
            }
            if (!OnEdit(kEditMoveOrDelete, 0)) return false;
            KeepCursorInText();
            if (cursor_ > 0) --cursor_;
            Refresh();
            return true;
        case kKeyRight:
            if (cursor_ >= int(editText_.Length())) {
                OnEdit(kEditAtLimit, 0);
                return true;
            }
            if (!OnEdit(kEditMoveOrDelete, 0)) return false;
            KeepCursorInText();
            if (cursor_ < int(editText_.Length())) ++cursor_;
            Refresh();
            return true;
        case kKeyDelete:
            // Delete removes the byte after the cursor; the cursor keeps its index.
            if (cursor_ < int(editText_.Length())) {
                editText_.Erase(unsigned(cursor_), 1);
                Refresh();
                PostTextChanged();
            } else {
                OnEdit(kEditAtLimit, 0);
            }
            return true;
        case kKeyInsert:
            return Paste();
        case kKeyV:
            // V alone is left unhandled; only with Control does it paste.
            return (modifiers & kModControl) != 0 && Paste();
        default:
            return false;
    }
}

bool TTextEdit::Paste() {
    if (!OnEdit(kEditPaste, 0)) return false;
    const TString clipboard = TPlatform::StringFromClipboard();
    if (clipboard.IsEmpty()) return true;
    // The clipboard is cut to the limit before filtering, so fewer bytes may remain: with a limit
    // of 10, "ab\ncdefghijk" is cut to "ab\ncdefghi" and keeps "abcdefghi".
    const TString cut = clipboard.Substring(0, unsigned(maxLength_));
    TString kept;
    for (const char* p = cut.CStr(); *p; ++p) {
        const uint8_t c = uint8_t(*p);
        // Control bytes and bytes of 128 and above are dropped here, even in password fields.
        if (Contains(ignore_, c) || c < 32 || c >= 128) continue;
        kept.Append(p, 1);
    }
    // A paste that leaves nothing (only line breaks, or only characters a field cannot hold)
    // keeps what the field had.
    if (kept.IsEmpty()) return true;
    const bool changed = !(kept == editText_);
    // The paste replaces the whole text and puts the cursor at its end; the message is posted only
    // when the text changed.
    SetText(kept);
    if (changed) PostTextChanged();
    return true;
}
