/*
 * Builds text graphics and answers geometry questions about their laid-out lines: the text
 * rectangle, how many lines fit, and which link lies under a point. Setting the text, colour or
 * rotation runs Layout again, which bumps the revision, while a change of hovered link bumps the
 * revision directly. Every line query starts at FirstVisibleLine, so lines scrolled off the top
 * are skipped.
 */
#include "framework/graphics/TTextGraphic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979323846f;

int Truncated(float v) {
    // Only NaN fails v == v. The upper limit is the largest float below 2^31, so the int
    // conversion cannot overflow.
    if (!(v == v)) return 0;
    return int(std::clamp(v, float(INT_MIN), 2147483520.0f));
}

}  // namespace

// An empty font name is replaced by "__DEFAULT" here; the markup parser is owned by the graphic.
TTextGraphic::TTextGraphic(int width, int height, uint32_t flags, const TString& font, int size, const TColor& color)
    : parser_(std::make_unique<TTextMarkupParser>()),
      width_(width),
      height_(height),
      font_(font.IsEmpty() ? TString("__DEFAULT") : font),
      size_(size),
      color_(color),
      flags_(flags) {}

TTextGraphic::~TTextGraphic() = default;

TTextGraphic* TTextGraphic::Create(const TString& text, int width, int height, uint32_t flags, const TString& font,
                                   int size, const TColor& color) {
    // Returned as a raw pointer; it is released with Delete.
    auto* graphic = new TTextGraphic(width, height, flags, font, size, color);
    graphic->SetText(text);
    return graphic;
}

void TTextGraphic::Delete(TTextGraphic* text) { delete text; }

void TTextGraphic::SetText(const TString& text) {
    // Equal text skips both the layout and the revision bump.
    if (text == text_) return;
    text_ = text;
    Layout();
}

void TTextGraphic::SetColor(const TColor& color) {
    if (color == color_) return;
    color_ = color;
    Layout();
}

void TTextGraphic::SetRotation(float degrees, int originX, int originY) {
    // The result is snapped to exact 1 and 0 when it is within 0.0001 of them, so 0 or 360 degrees
    // give an exactly unrotated layout. Layout runs even if nothing changed.
    const float radians = degrees * kPi / 180.0f;
    rotCos_ = std::cos(radians);
    rotSin_ = std::sin(radians);
    if (std::fabs(rotCos_ - 1.0f) < 0.0001f && std::fabs(rotSin_) < 0.0001f) {
        rotCos_ = 1.0f;
        rotSin_ = 0.0f;
    }
    rotOriginX_ = originX;
    rotOriginY_ = originY;
    Layout();
}

int TTextGraphic::FirstVisibleLine() const {
    // A negative first line counts as the first.
    return firstLine_ > 0.0f ? Truncated(firstLine_) : 0;
}

// Heights are summed from the last line upwards. With height_ 100, three lines of 40, extra 0 and
// scale 1, the sums are 40, 80 and then 120, which overflows at index 0, so the result is 1.
int TTextGraphic::GetLinesThatFit(float lineScale, int extra) const {
    float sum = 0.0f;
    for (int i = int(lines_.size()) - 1; i >= 0; --i) {
        sum += (float(lines_[size_t(i)]->height) + float(extra)) * lineScale;
        if (sum > float(height_)) return i + 1;
    }
    return 0;
}

void TTextGraphic::GetTextRect(TRect* out) const {
    if (!out) return;
    float left = 0.0f, right = 0.0f;
    bool any = false;
    // Lines without runs are skipped. If no visible line has runs, left and right both stay 0.
    for (size_t i = size_t(FirstVisibleLine()); i < lines_.size(); ++i) {
        const TTextLine& line = *lines_[i];
        if (line.runs.empty()) continue;
        const float l = float(line.x) + float(line.runs.front().xStart) + line.xOffset;
        const float r = float(line.x) + float(line.runs.back().xEnd) + line.xOffset;
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        any = true;
    }
    // Top comes from the vertical alignment; the bottom adds the height of all lines, not only the
    // visible ones.
    const int top = Truncated(float(verticalOrigin_) + verticalOffset_);
    *out = TRect(Truncated(left), top, Truncated(right), Truncated(float(top) + float(totalHeight_)));
}

TString TTextGraphic::GetLinkAt(const TPoint& point, int lineSpacing) const {
    // Starts at the top of the first visible line. The fractional scroll and any draw scale are
    // not applied here.
    float y = float(verticalOrigin_) + verticalOffset_;
    for (size_t i = size_t(FirstVisibleLine()); i < lines_.size(); ++i) {
        const TTextLine& line = *lines_[i];
        // The band reaches lineSpacing pixels above each line, so the gap between two lines counts
        // as part of the lower line.
        if (y - float(lineSpacing) <= float(point.y) && float(point.y) < y + float(line.height)) {
            for (const TTextRun& run : line.runs) {
                const float start = float(line.x) + line.xOffset + float(run.xStart);
                const float end = float(line.x) + line.xOffset + float(run.xEnd);
                // Returns the first run under x, even when its link is empty.
                if (start <= float(point.x) && float(point.x) < end) return run.link;
            }
        }
        y += float(line.height) + float(lineSpacing);
    }
    return TString();
}

bool TTextGraphic::UpdateHoverLink(const TPoint* point, int lineSpacing) {
    // A null point clears the hovered link. The revision changes only when the link actually
    // changes.
    const TString link = point ? GetLinkAt(*point, lineSpacing) : TString();
    if (link == hoverLink_) return false;
    hoverLink_ = link;
    ++revision_;
    return true;
}
