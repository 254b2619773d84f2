// Text effects: the text is laid out once and written into a texture of its own size, which the
// effect then moves, turns, scales and fades like any picture.
#include <algorithm>
#include <memory>

#include "engine/CEffectManager.h"
#include "engine/FloatToInt.h"
#include "framework/core/DebugLog.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TTexture.h"
#include "framework/graphics/TexturePixelTarget.h"

namespace Velox {

namespace {

// The box the text is laid out in: the game's screen, so a floating text wraps where the screen does.
constexpr int kLayoutWidth = 800;
constexpr int kLayoutHeight = 600;

struct TextGraphicDeleter {
    void operator()(TTextGraphic* text) const { TTextGraphic::Delete(text); }
};

int ColourByte(float channel) { return std::clamp(TruncateToInt32(double(channel) * 255.0), 0, 255); }

std::shared_ptr<TTexture> RenderText(const TString& markup, const TString& font, const TColor& colour, int outlineSize,
                                     int fontSize, uint32_t alignment) {
    std::unique_ptr<TTextGraphic, TextGraphicDeleter> text(
        TTextGraphic::Create(markup, kLayoutWidth, kLayoutHeight, alignment, font, fontSize, colour));
    if (!text) return nullptr;
    TRect bounds;
    text->GetTextRect(&bounds);
    // The outline and the smoothed edges reach past the glyphs' box: the texture leaves room for
    // them on every side.
    const int margin = std::max(outlineSize, 0) + 2;
    const int width = bounds.Width() + 2 * margin, height = bounds.Height() + 2 * margin;
    if (bounds.Width() <= 0 || bounds.Height() <= 0) {
        DebugLog("AddTextEffect: the text '%s' lays out empty; the effect has no picture", markup.CStr());
        return nullptr;
    }
    std::shared_ptr<TTexture> texture = TTexture::Create(width, height, true);
    if (!texture) {
        DebugLog("AddTextEffect: no %d x %d texture for the text; the effect has no picture", width, height);
        return nullptr;
    }
    TRenderer::GetInstance()->FillRect(TRect(0, 0, width, height), TColor(0.0f, 0.0f, 0.0f, 0.0f), texture);
    // Glyph pixels are laid over what is already drawn, alpha included: an outline and the fill
    // drawn over it blend as they would on the screen, and the clear pixels take the text's
    // coverage as their alpha.
    text->SetComposeMode();
    const int left = margin - bounds.left, top = margin - bounds.top;
    text->Draw(TRect(left, top, left + kLayoutWidth, top + kLayoutHeight), 1.0f, 0,
               std::make_shared<TexturePixelTarget>(texture));
    return texture;
}

}  // namespace

CEffect* CEffectManager::AddTextEffect(const TString& text, const TString& font, const TColor& textColour,
                                       const TColor& outlineColour, int outlineSize, int fontSize, uint32_t alignment,
                                       const CEffectDesc& desc, CEffectHandle* handle) {
    CEffectDesc withText = desc;
    withText.drawable = nullptr;
    TRenderer* renderer = TRenderer::GetExisting();
    if (text.IsEmpty()) {
        DebugLog("AddTextEffect: empty text; the effect has no picture");
    } else if (!renderer || renderer->IsDrawing()) {
        DebugLog("AddTextEffect: '%s' cannot be drawn %s; the effect has no picture", text.CStr(),
                 renderer ? "inside a drawing pass" : "without a renderer");
    } else {
        const TString markup = outlineSize > 0
                                   ? TString::Format("<outline color=\"%02x%02x%02x\" size=\"%d\">%s</outline>",
                                                     ColourByte(outlineColour.r), ColourByte(outlineColour.g),
                                                     ColourByte(outlineColour.b), outlineSize, text.CStr())
                                   : text;
        withText.drawable = RenderText(markup, font, textColour, outlineSize, fontSize, alignment);
    }
    CEffect* effect = AddEffect(withText, handle);
    if (effect && withText.drawable) {
        effect->textColour = textColour;
        effect->textSize = fontSize;
    }
    return effect;
}

}  // namespace Velox
