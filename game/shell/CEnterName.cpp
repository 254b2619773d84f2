#include "game/shell/CEnterName.h"

#include "framework/script/TMessage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/TCustomTextEdit.h"

bool CEnterName::HasName() {
    TWindow* found = FindChild("nameedit");
    // A hint the player has not cleared yet is no name.
    if (const TCustomTextEdit* typing = TCustomTextEdit::Cast(found); typing && !typing->IsCleared()) return false;
    const TText* field = TText::Cast(found);
    // Blanks alone are no name either: the name is kept without the blanks around it.
    return field && !CGameSettings::TrimmedName(field->GetText()).IsEmpty();
}

void CEnterName::PostCreate(TWindowStyle& style) {
    TWindow::PostCreate(style);
    TWindow* ok = FindChild("enterok");
    if (ok && !HasName()) ok->SetWindowFlags(ok->GetWindowFlags() & ~kWindowVisible);
}

bool CEnterName::OnMessage(TMessage* msg) {
    if (msg->type != TTextEdit::kTextChangedMessage) return false;
    // The note that a name is taken speaks of the name as it was: it goes with the first edit.
    if (TText* taken = TText::Cast(FindChild("entername_inuse")); taken && !taken->GetText().IsEmpty())
        taken->SetText("");
    if (TWindow* ok = FindChild("enterok")) {
        const uint32_t flags = ok->GetWindowFlags();
        if (HasName()) {
            ok->SetWindowFlags(flags | kWindowVisible);
        } else {
            ok->SetWindowFlags(flags & ~kWindowVisible);
            // A hidden button must not keep its hover look.
            ok->OnMouseLeave();
        }
    }
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
    return true;
}
