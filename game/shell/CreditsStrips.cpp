/*
 * Renders the credits text once into textures and redraws those textures while scrolling. Build
 * measures the inked rows and columns, widened by the tallest line's height, and draws them into
 * strips of at most maxSide rows. Draw then clips each strip to the viewport for the current
 * shift. A failed or refused build leaves no strips, and the text is then drawn line by line
 * instead.
 */
#include "game/shell/CreditsStrips.h"

#include <algorithm>
#include <climits>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TTextGraphic.h"

namespace {

bool HasInk(const TTextLine& line) {
    return std::any_of(line.runs.begin(), line.runs.end(),
                       [](const TTextRun& run) { return !run.glyphs.empty() || run.underline || run.cursor; });
}

}  // namespace

bool CreditsStrips::Build(TTextGraphic& text, int left, int right, int maxSide) {
    strips_.clear();
    if (maxSide <= 0) return false;

    // Ink may reach past its line's box (smoothed edges, slants, outlines): a line's height of
    // room on every side keeps all of it.
    int margin = 0;
    for (int i = 0; i < text.GetLineCount(); ++i) margin = std::max(margin, text.GetLine(i).height);
    int inkTop = INT_MAX, inkBottom = INT_MIN;
    long long y = 0;
    for (int i = 0; i < text.GetLineCount(); ++i) {
        const TTextLine& line = text.GetLine(i);
        if (HasInk(line)) {
            inkTop = int(std::min<long long>(inkTop, std::max<long long>(y - margin, INT_MIN)));
            inkBottom = int(std::max<long long>(inkBottom, std::min<long long>(y + line.height + margin, INT_MAX)));
        }
        y += line.height;
    }
    left_ = std::max(left, text.GetMinLeft() - margin);
    const int inkRight = std::min(right, text.GetMaxRight() + margin);
    width_ = inkRight > left_ ? inkRight - left_ : 0;
    if (width_ > maxSide) {
        DebugLog("Credits: a column %d pixels wide is kept only up to %d", width_, maxSide);
        width_ = maxSide;
    }
    // Nothing to show is built at once.
    if (inkTop >= inkBottom || width_ == 0) return true;
    if (1LL * inkBottom - inkTop > kMaxRows) {
        DebugLog("Credits: the text is %lld rows high, over %d: it is drawn line by line", 1LL * inkBottom - inkTop,
                 kMaxRows);
        return false;
    }

    const float firstLine = text.GetFirstLine();
    // Strips are drawn from the first line. The caller's scroll position is put back afterwards,
    // whatever the outcome.
    text.SetFirstLine(0.0f);
    bool built = true;
    for (long long top = inkTop; top < inkBottom && built; top += maxSide) {
        // With ink rows -20 to 80 and maxSide 64, strips start at -20 (64 rows) and at 44 (36
        // rows).
        const int rows = int(std::min<long long>(maxSide, inkBottom - top));
        Strip& strip = strips_.emplace_back();
        strip.top = int(top);
        // Every line is drawn; the drawer keeps to the strip's rows.
        const TRect at(-left_, int(-top), -left_ + width_, int(-top) + text.GetTotalHeight());
        built = strip.picture.Make(text, at, width_, rows, 1.0f, 0);
    }
    text.SetFirstLine(firstLine);
    if (!built) {
        DebugLog("Credits: no %d x %d texture for the text; it is drawn line by line", width_,
                 int(std::min<long long>(maxSide, inkBottom - inkTop)));
        // Any failure drops every strip made so far, so the result is either all strips or none.
        strips_.clear();
    }
    return built;
}

void CreditsStrips::Draw(int x, int shift, int height) const {
    for (const Strip& strip : strips_) {
        const long long from = std::max<long long>(0, 1LL * strip.top - shift);
        // A strip covers viewport rows from top - shift to its end, held to 0..height. For a strip
        // at top 44 with 36 rows and a shift of 50, this gives viewport rows 0 to 30, read from
        // the strip's rows 6 to 36.
        const long long to = std::min<long long>(height, 1LL * strip.top + strip.picture.GetHeight() - shift);
        if (from >= to) continue;
        strip.picture.Draw(x + left_, int(from), int(from + shift - strip.top), int(to + shift - strip.top));
    }
}
