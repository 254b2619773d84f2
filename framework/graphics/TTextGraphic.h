// A block of marked-up UTF-8 text laid out in vector fonts inside a fixed box: tags choose fonts,
// sizes, colours, bold, italic, underline, outlines, alignment, links, line breaks, tab stops and
// a cursor mark (see TTextMarkupParser.h). Laid out again whenever the text, colour or rotation
// change; drawn through the vector drawer on the screen or into a target's pixels.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/graphics/PixelTarget.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TTextLine.h"
#include "framework/graphics/TTextMarkupParser.h"

class TTextGraphic {
public:
    // Alignment flags.
    static constexpr uint32_t kHAlignLeft = 0;
    static constexpr uint32_t kHAlignCenter = 1;
    static constexpr uint32_t kHAlignRight = 2;
    static constexpr uint32_t kVAlignTop = 0;
    static constexpr uint32_t kVAlignCenter = 4;
    static constexpr uint32_t kVAlignBottom = 8;

    // An empty font name means the font built into the program ("__DEFAULT").
    static TTextGraphic* Create(const TString& text, int width, int height, uint32_t flags, const TString& font,
                                int size, const TColor& color);
    static void Delete(TTextGraphic* text);

    void SetText(const TString& text);
    void SetColor(const TColor& color);
    const TColor& GetColor() const { return color_; }
    void SetRotation(float degrees, int originX, int originY);
    // Glyph pixels replace the target's pixels instead of being blended over them.
    void SetCopyMode() { writeThrough_ = true; }
    // Glyph pixels are laid over the target's, alpha included (see TNgMiniVecDraw::SetCompose):
    // for text drawn into a clear texture that is later drawn like a picture.
    void SetComposeMode() { compose_ = true; }
    // The first visible line; its fraction scrolls smoothly.
    void SetFirstLine(float line) {
        if (line == firstLine_) return;
        firstLine_ = line;
        ++revision_;
    }
    // Counts every change of what Draw draws (text, colour, rotation, first line, hovered link):
    // a picture of the text made at one revision stays true while the revision stays.
    uint32_t GetRevision() const { return revision_; }
    float GetFirstLine() const { return firstLine_; }

    int GetLineCount() const { return int(lines_.size()); }
    const TTextLine& GetLine(int index) const { return *lines_[size_t(index)]; }
    // The 1-based index of the first line, from the top, that no longer fits when lines are
    // summed from the last one upwards; 0 when all fit.
    int GetLinesThatFit(float lineScale, int extra) const;
    void GetTextRect(TRect* out) const;
    TString GetLinkAt(const TPoint& point, int lineSpacing) const;
    // The link under the point (none without one) becomes the hovered link; true when it changed.
    bool UpdateHoverLink(const TPoint* point, int lineSpacing);
    const TString& GetHoverLink() const { return hoverLink_; }

    // Draws into `at` (its top-left is the text's origin) with everything multiplied by scale and
    // lineSpacing pixels below every line; on the screen, inside the renderer's 2-D mode, when
    // there is no target.
    void Draw(const TRect& at, float scale, int lineSpacing, std::shared_ptr<PixelTarget> target = nullptr);

    int GetMinLeft() const { return minLeft_; }
    int GetMaxRight() const { return maxRight_; }
    int GetTotalHeight() const { return totalHeight_; }
    int GetVerticalOrigin() const { return verticalOrigin_; }
    float GetVerticalOffset() const { return verticalOffset_; }
    float GetRotationCos() const { return rotCos_; }
    float GetRotationSin() const { return rotSin_; }
    const TString& GetText() const { return text_; }
    const TString& GetFontName() const { return font_; }

    ~TTextGraphic();
    TTextGraphic(const TTextGraphic&) = delete;
    TTextGraphic& operator=(const TTextGraphic&) = delete;

private:
    friend class TextLayout;
    TTextGraphic(int width, int height, uint32_t flags, const TString& font, int size, const TColor& color);
    void Layout();
    int FirstVisibleLine() const;

    TString text_;
    std::unique_ptr<TTextMarkupParser> parser_;
    int minLeft_ = 0;
    int verticalOrigin_ = 0;
    int maxRight_ = 0;
    int totalHeight_ = 0;
    int width_ = 0, height_ = 0;
    float rotCos_ = 1.0f, rotSin_ = 0.0f;
    int rotOriginX_ = 0, rotOriginY_ = 0;
    bool writeThrough_ = false;
    bool compose_ = false;
    std::vector<std::shared_ptr<TTextLine>> lines_;
    TString font_;
    int size_ = 16;
    TColor color_;
    float firstLine_ = 0.0f;
    float verticalOffset_ = 0.0f;
    TString hoverLink_;
    uint32_t flags_ = 0;
    uint32_t revision_ = 0;
};
