// A single-line text field on the text window: it keeps its own edit text (bytes as typed) and a
// cursor (a byte index), shows them through the window's mark-up (a "<cursor>" tag at the cursor,
// one "*" per byte in password fields, everything else shown literally), blinks the cursor while
// it has the focus, edits on characters and keys, pastes from the clipboard, moves the focus to
// the next field of its dialog on Tab and posts a "text changed" message (kTextChangedMessage)
// named after the field whenever a character was taken or a delete or paste changed the text.
// Derived fields accept or refuse each edit in OnEdit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/TClock.h"
#include "framework/core/TString.h"
#include "framework/ui/TText.h"

class TTextEdit : public TText {
public:
    // The kinds of edit OnEdit is asked about.
    enum EditKind : int {
        kEditInsert = 0,
        kEditMoveOrDelete = 1,
        kEditEnter = 2,
        kEditTab = 3,
        kEditPaste = 4,
        // Refused at a boundary: the cursor at an end, or the length limit reached.
        kEditAtLimit = 5,
    };
    static constexpr int kDefaultLength = 10;
    // The type of the message a field posts, named after itself, when a character was taken or
    // its text changed: dialogs that follow a field's text listen for it.
    static constexpr uint32_t kTextChangedMessage = 7;
    // The cursor is hidden for the first half of each period and shown for the second.
    static constexpr uint32_t kBlinkPeriod = 800;
    static constexpr uint32_t kTimerInterval = 200;

    static TWindow* Create() { return new TTextEdit; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static TTextEdit* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TTextEdit*>(w) : nullptr;
    }

    // Takes the focus when pressed; the blink clock starts now.
    TTextEdit();
    // Leaves its group.
    ~TTextEdit() override;

    const char* GetClassName() const override { return "TTextEdit"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TText::IsKindOf(key); }
    // Joins the dialog's fields; "password", "length", "ignore"; the "label" is the starting text,
    // never looked up.
    void Init(TWindowStyle& style) override;
    void Draw() override;
    // Shows or hides the cursor; keeps the timer running.
    bool OnTimer() override;
    bool OnChar(uint8_t character) override;
    bool OnKeyDown(uint8_t key, uint32_t modifiers) override;
    // The edit text, with the cursor at its end.
    void SetText(const TString& text) override;
    TString GetText() const override { return editText_; }

    // Whether the edit may go ahead. Inserting is allowed below the length limit (at the limit
    // kEditAtLimit is asked first); moving, deleting and pasting are allowed; the rest refused.
    virtual bool OnEdit(int kind, int character);

    void SetPassword(bool on);
    void SetIgnore(const TString& characters);
    void SetEditable(bool on) { editable_ = on; }
    int GetCursor() const { return cursor_; }
    int GetMaxLength() const { return maxLength_; }
    // What the window shows (mark-up included).
    TString GetShownText() const { return TText::GetText(); }

    // The fields of one dialog in the order they joined; null before the field joined one.
    using Group = std::vector<TTextEdit*>;
    const std::shared_ptr<Group>& GetGroup() const { return group_; }

private:
    // Shows the edit text (or its stars) with the cursor while focused and in the shown half.
    void Refresh();
    // Inside a dialog and not yet in a group: starts the blink timer and joins the group of the
    // dialog's other fields, or starts one.
    void JoinGroup();
    void LeaveGroup();
    bool TakeCharacter(uint8_t character);
    void PostTextChanged();
    // OnEdit may have replaced the text (a hint removed): the cursor is kept inside it.
    void KeepCursorInText();
    bool MoveFocusToNextField();
    bool Paste();

    int maxLength_ = kDefaultLength;
    std::shared_ptr<Group> group_;
    TString editText_;
    int cursor_ = 0;
    bool editable_ = true;
    bool password_ = false;
    bool cursorShown_ = false;
    TString ignore_;
    TClock blinkClock_;
};
