// The window a text object shows its text in: one block of marked-up text laid out in the
// window's box and drawn at the window's place on the screen. It offers the operations a text
// object uses of a text window (create the text, set it, colour it, draw it), so a full text
// window with scrolling and links can take its place without the text object changing.
#pragma once

#include <memory>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/ui/TWindow.h"

class TTextGraphic;

namespace Velox {

class CTextObjectWindow : public TWindow {
public:
    CTextObjectWindow();
    ~CTextObjectWindow() override;

    const char* GetClassName() const override { return "CTextObjectWindow"; }

    // Lays the text out in a box of width x height and sizes the window to it; false, with no
    // text, when either is 0.
    bool CreateTextGraphic(const TString& text, int width, int height, uint32_t flags, const TString& font, int size,
                           const TColor& colour);
    void SetText(const TString& text);
    TString GetText() const;
    // Lays the text out again only when the colour changes.
    void SetColor(const TColor& colour);
    // The text in the window's screen rectangle, clipped to it.
    void Draw() override;

    TTextGraphic* GetTextGraphic() const { return text_.get(); }

private:
    struct TextDeleter {
        void operator()(TTextGraphic* text) const;
    };
    std::unique_ptr<TTextGraphic, TextDeleter> text_;
    TColor colour_;
};

}  // namespace Velox
