#include "framework/ui/TScreen.h"

#include "framework/graphics/TRenderer.h"
#include "framework/ui/TWindowManager.h"

TScreen::TScreen() { AddFlags(kWindowCovers); }

void TScreen::Draw() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || manager->GetTopModal() != this) return;
    TRenderer* renderer = TRenderer::GetInstance();
    TRect viewport;
    renderer->GetViewport(&viewport);
    renderer->FillRect(TRect(0, 0, viewport.Width(), viewport.Height()), background_);
}
