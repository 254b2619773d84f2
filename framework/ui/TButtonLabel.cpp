// A button's caption lives in its child text window "label".
#include "framework/ui/TButton.h"
#include "framework/ui/TText.h"

void TButton::SetLabel(const TString& text) {
    if (TText* label = TText::Cast(FindChild("label", 1))) label->SetText(text);
}

TString TButton::GetLabel() const {
    // FindChild does not change the window; it is only not declared const.
    const TText* label = TText::Cast(const_cast<TButton*>(this)->FindChild("label", 1));
    return label ? label->GetText() : TString();
}
