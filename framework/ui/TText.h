// The window that shows a block of marked-up text: it owns one TTextGraphic laid out in the
// window's box, made from its style ("font", "label", "flags", "padding", "rotation"), draws it
// clipped to the window, scrolls it, underlines the link under the mouse and, when a link is
// clicked, presses the button the link names. Scripts make it as the type "Text"; text fields
// (TTextEdit) build on it.
#pragma once

#include <memory>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/graphics/TTextPicture.h"
#include "framework/ui/TWindow.h"

class TTextGraphic;

class TText : public TWindow {
public:
    static TWindow* Create() { return new TText(false); }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static TText* Cast(TWindow* w) { return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TText*>(w) : nullptr; }

    // The text a label gives when look-up is on: "#word" shows "word", digits and points show as
    // they are, anything else is the string table's text for it. Empty labels stay empty.
    static TString ResolveLabel(const TString& label);

    // With takesFocusBit the window also carries flag 0x4 (no meaning of its own here).
    explicit TText(bool takesFocusBit);
    ~TText() override;

    const char* GetClassName() const override { return "TText"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == GetCreateFunction() || TWindow::IsKindOf(key); }
    // "font" {face, size, colour}, "name", "label", "flags" (default "defflags"), "padding",
    // "rotation" with its origin; then name and layout; then the text in the window's box. A
    // window without width or height gets no text (logged).
    void Init(TWindowStyle& style) override;
    void Draw() override;
    // fraction of (the lines that fit + a half) becomes the first shown line.
    void SetScrollPosition(float fraction, int unused) override;
    bool OnMouseDown(const TPoint& p) override;
    bool OnMouseUp(const TPoint& p) override;
    bool OnMouseMove(const TPoint& p) override;
    bool OnMouseLeave() override;

    // Lays the text out in a box of width x height and sizes the window to it; false, with no
    // text, when either is 0.
    bool CreateTextGraphic(const TString& text, int width, int height, uint32_t flags, const TString& font, int size,
                           const TColor& colour);
    // Ignored while the window has no text.
    virtual void SetText(const TString& text);
    // "" while the window has no text.
    virtual TString GetText() const;
    void SetColor(const TColor& colour);
    void SetRotation(float degrees, int originX, int originY);
    void GetTextRect(TRect* out) const;

    // While its text and its look stay as they are, the window draws a picture of the text made
    // once (TTextPicture) instead of every glyph each frame: for large texts that stand still.
    void SetDrawnAsPicture(bool on) { asPicture_ = on; }
    // How often a picture of the text was made.
    int GetPicturesMade() const { return picturesMade_; }

    TTextGraphic* GetTextGraphic() const { return text_.get(); }
    int GetLineSpacing() const { return lineSpacing_; }
    float GetScale() const { return scale_; }

private:
    struct TextDeleter {
        void operator()(TTextGraphic* text) const;
    };

    std::unique_ptr<TTextGraphic, TextDeleter> text_;
    TColor colour_;
    float scale_ = 1.0f;
    int lineSpacing_ = 0;
    float scrollBias_ = 0.5f;
    TString pressedLink_;

    // What a picture of the text was made from.
    struct PictureKey {
        uint32_t revision = 0;
        int width = -1, height = -1;  // none yet
        float scale = 0.0f;
        int lineSpacing = 0;
        bool operator==(const PictureKey&) const = default;
    };
    // Draws the picture, made first when the text or its look changed; false when there can be
    // none (the text is then drawn glyph by glyph).
    bool DrawPicture();
    bool asPicture_ = false;
    TTextPicture picture_;
    PictureKey pictureKey_;
    bool pictureMade_ = false;
    int picturesMade_ = 0;
};

// Puts a backslash before each "<" and "\" so that the text shows as typed instead of as mark-up.
TString EscapeMarkup(const TString& text);
