/*
 * Keeps one text graphic that the window owns and frees through the graphic's own Delete. Changes
 * of text or colour that do alter something ask the window manager for a redraw. Draw paints the
 * graphic into the window's screen rectangle, clipped to it.
 */
#include "engine/CTextObjectWindow.h"

#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/ui/TWindowManager.h"

namespace Velox {

namespace {

// Does nothing when no window manager exists yet.
void AskForRedraw() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

}  // namespace

void CTextObjectWindow::TextDeleter::operator()(TTextGraphic* text) const { TTextGraphic::Delete(text); }

CTextObjectWindow::CTextObjectWindow() = default;

CTextObjectWindow::~CTextObjectWindow() = default;

bool CTextObjectWindow::CreateTextGraphic(const TString& text, int width, int height, uint32_t flags,
                                          const TString& font, int size, const TColor& colour) {
    // Refuses before the old graphic is replaced, so a call with a zero size leaves the earlier
    // text in place.
    if (width == 0 || height == 0) return false;
    // Created empty and filled by SetText below, which also asks for the redraw.
    text_.reset(TTextGraphic::Create(TString(), width, height, flags, font, size, colour));
    colour_ = colour;
    SetSize(width, height);
    SetText(text);
    // When creation fails, SetText has already returned without doing anything.
    return text_ != nullptr;
}

void CTextObjectWindow::SetText(const TString& text) {
    // An unchanged text returns early so that it does not trigger a redraw.
    if (!text_ || text_->GetText() == text) return;
    text_->SetText(text);
    AskForRedraw();
}

TString CTextObjectWindow::GetText() const { return text_ ? text_->GetText() : TString(); }

void CTextObjectWindow::SetColor(const TColor& colour) {
    if (!text_ || colour_ == colour) return;
    colour_ = colour;
    text_->SetColor(colour);
    AskForRedraw();
}

void CTextObjectWindow::Draw() {
    TRenderer* renderer = TRenderer::GetExisting();
    if (!text_ || !renderer) return;
    TRect screen;
    GetScreenRect(&screen);
    // The clip must be popped after the draw, or later drawing stays clipped to this window.
    renderer->PushClipRect(screen);
    text_->Draw(screen, 1.0f, 0);
    renderer->PopClipRect();
}

}  // namespace Velox
