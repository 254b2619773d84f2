#include "engine/CTextObject.h"

#include "engine/FloatToInt.h"
#include "framework/graphics/TRenderer.h"
#include "framework/ui/TText.h"

namespace Velox {

CTextObject::CTextObject() : text_(new TText(false)) {}

CTextObject::~CTextObject() {
    if (parent_) parent_->RemoveChild(text_);
    delete text_;
}

void CTextObject::Init(int x, int y, int width, int height, const TString& text, const TString& font, int size,
                       const TColor& colour, uint32_t flags, TWindow* parent) {
    position = TVec2(float(x), float(y));
    text_->CreateTextGraphic(text, width, height, flags, font, size, colour);
    if (parent) {
        parent_ = parent;
        parent->AddChild(text_, true);
    }
    text_->SetPosition(x, y);
}

void CTextObject::SetText(const TString& text) { text_->SetText(text); }

void CTextObject::SetPosition(float x, float y) {
    position = TVec2(x, y);
    text_->SetPosition(TruncateToInt32(x), TruncateToInt32(y));
}

void CTextObject::SetColor(const TColor& colour) { text_->SetColor(colour); }

void CTextObject::Draw() {
    // A window draws in its own coordinates: the tree pass gives the text window its viewport
    // at the window's place, as a parent window's pass would.
    if (!parent_ && TRenderer::GetExisting()) text_->DrawTree();
}

}  // namespace Velox
