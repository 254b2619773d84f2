#include "engine/CTextObject.h"

#include "engine/FloatToInt.h"

namespace Velox {

CTextObject::CTextObject() : text_(new CTextObjectWindow) {}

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
    if (!parent_) text_->Draw();
}

}  // namespace Velox
