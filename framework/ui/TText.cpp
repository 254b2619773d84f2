/*
 * Implements the text window. Init reads the font, label, flags, padding and rotation from the
 * style. CreateTextGraphic then lays the text out in a TTextGraphic the size of the window and
 * hands it the text through the virtual SetText, so a derived field receives the starting text
 * too. Draw clips to the window's screen rectangle and draws either a cached picture of the text
 * (DrawPicture, keyed on the text's revision and look) or the glyphs themselves. A press and
 * release over the same link presses the button of that name in the enclosing dialog. Hovering
 * redraws the link under the mouse and holds the mouse capture.
 */
#include "framework/ui/TText.h"

#include <cmath>
#include <memory>

#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaTable.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "framework/ui/TWindowStyle.h"

namespace {

constexpr int kDefaultFontSize = 16;
// A font size of 0 in the style is replaced by this one.
constexpr int kZeroFontSize = 12;
// Window flag 0x4, carried by text windows made with it (nothing reads it).
constexpr uint32_t kTextWindowMarked = 0x4;

void AskForRedraw() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

bool IsLabelLookup() {
    const TWindowManager* manager = TWindowManager::GetInstance();
    return manager && manager->IsLabelLookup();
}

// True for digits and points only, such as "12" or "3.5"; ResolveLabel returns empty labels before
// it calls this.
bool IsNumberText(const TString& text) {
    for (const char* c = text.CStr(); *c; ++c)
        if (!((*c >= '0' && *c <= '9') || *c == '.')) return false;
    return true;
}

// The rotation origin resolves like a layout position against one side of the window; the two
// alignment bits of that side centre on it or count from its far edge.
int ResolveOrigin(int value, int extent, int alignBits, int centreBit, int endBit) {
    const TLayoutAxisRule rule{true, (alignBits & centreBit) != 0, (alignBits & endBit) != 0, true};
    return ResolveLayoutValue(value, 0, extent, rule).position;
}

}  // namespace

TString EscapeMarkup(const TString& text) {
    TString out;
    out.Reserve(int(text.Length() + 8));
    for (const char* c = text.CStr(); *c; ++c) {
        // Example: a<b becomes a\<b, and a single backslash becomes two.
        if (*c == '<' || *c == '\\') out.Append("\\", 1);
        out.Append(c, 1);
    }
    return out;
}

void TText::TextDeleter::operator()(TTextGraphic* text) const { TTextGraphic::Delete(text); }

TString TText::ResolveLabel(const TString& label) {
    if (label.IsEmpty()) return label;
    // "#" marks a literal: "#Score" shows "Score" without a look-up.
    if (label.GetAt(0) == '#') return label.Substring(1);
    if (IsNumberText(label)) return label;
    const TStringTable* strings = TWindowScript::FindStrings();
    // Without a string table the label shows as written.
    return strings ? strings->GetString(label) : label;
}

TText::TText(bool takesFocusBit) {
    if (takesFocusBit) AddFlags(kTextWindowMarked);
}

TText::~TText() = default;

void TText::Init(TWindowStyle& style) {
    // Defaults when the style has no "font" table: face __DEFAULT, size 16, opaque black.
    TString face = "__DEFAULT";
    int size = kDefaultFontSize;
    TColor colour(0.0f, 0.0f, 0.0f, 1.0f);
    if (std::unique_ptr<TLuaTable> font{style.GetTable("font")}) {
        face = font->GetString(1, face);
        size = LuaNumberToInt(font->GetNumber(2, size));
        colour = font->GetColor(3, colour);
    }
    if (size == 0) size = kZeroFontSize;
    const TString name = style.GetString("name", "");
    const TString label = style.GetString("label", "");
    // Look-up is decided by the window manager when Init runs; TTextEdit turns it off around this
    // call.
    const TString text = IsLabelLookup() ? ResolveLabel(label) : label;
    const int defaultFlags = style.GetInt("defflags", 0);
    // A "flags" entry wins; without one "defflags" is used, and without either 0.
    const int flags = style.GetInt("flags", defaultFlags);
    const int padding = style.GetInt("padding", 0);
    const double rotation = style.GetNumber("rotation", 0.0);
    const int originX = style.GetInt("rotationOriginX", 0);
    const int originY = style.GetInt("rotationOriginY", 0);
    const int rotationAlign = style.GetInt("rotationAlign", 0);

    // The size checked below is known only after the base Init has applied the layout.
    TWindow::Init(style);

    if (GetWidth() == 0 || GetHeight() == 0) {
        DebugLog("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.CStr(),
                 label.CStr());
        // The window stays without a TTextGraphic, so SetText, Draw and the mouse handlers do
        // nothing.
        return;
    }
    // The padding becomes the extra line spacing passed to layout, drawing and link hits.
    lineSpacing_ = padding;
    CreateTextGraphic(text, GetWidth(), GetHeight(), uint32_t(flags), face, size, colour);
    // A rotation of 0, an infinite one or NaN leaves the text unrotated; the origin is resolved
    // against the window's width and height.
    if (rotation != 0.0 && std::isfinite(rotation)) {
        SetRotation(float(rotation), ResolveOrigin(originX, GetWidth(), rotationAlign, kHAlignCenter, kHAlignRight),
                    ResolveOrigin(originY, GetHeight(), rotationAlign, kVAlignCenter, kVAlignBottom));
    }
}

bool TText::CreateTextGraphic(const TString& text, int width, int height, uint32_t flags, const TString& font,
                              int size, const TColor& colour) {
    // A zero-sized box leaves any earlier text in place, untouched.
    if (width == 0 || height == 0) return false;
    // Made empty and filled through SetText below, which is virtual: in a TTextEdit the text
    // becomes the edit text with its cursor.
    text_.reset(TTextGraphic::Create(TString(), width, height, flags, font, size, colour));
    // A new text counts its changes from the start: no picture of the old one stands for it.
    pictureKey_ = PictureKey{};
    if (!text_) return false;
    colour_ = colour;
    // The window takes exactly the box the text was laid out in.
    SetSize(width, height);
    SetText(text);
    return true;
}

void TText::SetText(const TString& text) {
    // The same text causes no layout change and no redraw request.
    if (!text_ || text_->GetText() == text) return;
    text_->SetText(text);
    AskForRedraw();
}

TString TText::GetText() const { return text_ ? text_->GetText() : TString(); }

void TText::SetColor(const TColor& colour) {
    if (!text_ || colour_ == colour) return;
    colour_ = colour;
    text_->SetColor(colour);
    AskForRedraw();
}

void TText::SetRotation(float degrees, int originX, int originY) {
    if (text_) text_->SetRotation(degrees, originX, originY);
}

void TText::GetTextRect(TRect* out) const {
    if (text_) text_->GetTextRect(out);
    else if (out) *out = TRect();
}

void TText::Draw() {
    TRenderer* renderer = TRenderer::GetExisting();
    // A window with no text, or with no renderer yet, draws nothing.
    if (!text_ || !renderer) return;
    TRect screen;
    GetScreenRect(&screen);
    renderer->PushClipRect(screen);
    // The window draws in its own coordinates (its viewport); the vector drawer draws on the
    // screen only inside the renderer's 2-D mode.
    const bool began = !renderer->IsIn2d() && renderer->Begin2d();
    // Falls back to drawing glyphs whenever picture mode is off or no picture can be made or
    // shown.
    if (!asPicture_ || !DrawPicture()) text_->Draw(TRect(0, 0, GetWidth(), GetHeight()), scale_, lineSpacing_);
    // Leaves 2-D mode only if this call entered it, so a caller that was already in it stays in
    // it.
    if (began) renderer->End2d();
    renderer->PopClipRect();
}

bool TText::DrawPicture() {
    // A game shown scaled inside a host's window draws its text at the scaled size, which a
    // picture made at the text's own size cannot match.
    float hostScale = 1.0f;
    if (TPlatform* platform = TPlatform::GetInstance();
        platform && platform->GetDisplayScale(&hostScale) && hostScale != 1.0f)
        return false;
    // A change in the text's revision, size, scale or spacing calls for a new picture.
    const PictureKey key{text_->GetRevision(), GetWidth(), GetHeight(), scale_, lineSpacing_};
    // A picture that reports itself out of date is made again even with the same key; a failed one
    // is not retried until the key changes.
    if (!(key == pictureKey_) || (pictureMade_ && !picture_.IsCurrent())) {
        pictureKey_ = key;
        const int side = TTextPicture::MaxSide();
        // Counted on every attempt, including one skipped for being larger than MaxSide.
        ++picturesMade_;
        // The window's box, as the text is drawn on the screen: the window clips what lies outside.
        pictureMade_ = key.width <= side && key.height <= side &&
                       picture_.Make(*text_, TRect(0, 0, key.width, key.height), key.width, key.height, scale_,
                                     lineSpacing_);
    }
    if (!pictureMade_) return false;
    // Drawn at the window's origin, inside the viewport that Draw set up.
    picture_.Draw(0, 0);
    return true;
}

void TText::SetScrollPosition(float fraction, int) {
    // The layout clamps a negative first line; a fraction that is no number has no place.
    if (!text_ || !std::isfinite(fraction)) return;
    // Example: with 10 lines fitting and a bias of 0.5, a fraction of 0.5 gives a first line of
    // (0.5 + 10) * 0.5 = 5.25.
    const float line = (scrollBias_ + float(text_->GetLinesThatFit(scale_, lineSpacing_))) * fraction;
    if (line == float(text_->GetLineCount())) return;
    text_->SetFirstLine(line);
    AskForRedraw();
}

bool TText::OnMouseDown(const TPoint& p) {
    // The link under the press is remembered; the press counts as handled only when it hit a link.
    pressedLink_ = text_ ? text_->GetLinkAt(p, lineSpacing_) : TString();
    return !pressedLink_.IsEmpty();
}

bool TText::OnMouseUp(const TPoint& p) {
    if (pressedLink_.IsEmpty()) return false;
    const TString pressed = pressedLink_;
    pressedLink_ = TString();
    // The release clicks only over the link it was pressed on; elsewhere it is still consumed,
    // because the press was.
    if (!text_ || !(text_->GetLinkAt(p, lineSpacing_) == pressed)) return true;
    TModalWindow* modal = GetParentModal();
    // The link's text names a window in the enclosing dialog; outside a dialog nothing is found.
    TWindow* target = modal ? modal->FindChild(pressed) : nullptr;
    if (!target) {
        DebugLog("ERROR: Command window %s not found", pressed.CStr());
    } else if (TButton* button = TButton::Cast(target)) {
        button->Press();
    } else {
        DebugLog("ERROR: Command window %s not a derived class of TButton", pressed.CStr());
    }
    return true;
}

bool TText::OnMouseMove(const TPoint& p) {
    // Only when UpdateHoverLink reports true does the window ask for a redraw and take the mouse
    // capture, which OnMouseLeave gives back.
    if (!text_ || !text_->UpdateHoverLink(&p, lineSpacing_)) return false;
    AskForRedraw();
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetCapture(this);
    return true;
}

bool TText::OnMouseLeave() {
    // A null point clears the hovered link.
    if (text_) text_->UpdateHoverLink(nullptr, lineSpacing_);
    AskForRedraw();
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->ReleaseCapture(this);
    return true;
}
