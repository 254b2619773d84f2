// A button's caption lives in its child text window "label". Text windows come with the text
// widgets; until they are here a button has no caption to show or to give.
#include "framework/ui/TButton.h"

void TButton::SetLabel(const TString&) {}

TString TButton::GetLabel() const { return TString(); }
