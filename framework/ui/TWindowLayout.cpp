#include "framework/ui/TWindowLayout.h"

#include <algorithm>
#include <limits>

#include "framework/ui/TWindow.h"

int SaturateToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

namespace {

// Integer division that truncates towards zero, as the layout values always did.
int64_t Half(int64_t v) { return v / 2; }

// Where an encoded position lands on an axis of extent e.
int64_t PlacePosition(int64_t p, int64_t size, int64_t e, bool keepNegative) {
    if (p > kLayoutCentredBandEnd) return p + e - kMax;
    if (p > kLayoutEncoded) return Half(e) - Half(size) + (p - kCenter);
    if (p < 0 && !keepNegative) return p + e;
    return p;
}

// A stretched size on a centred or far-edge position: the offset d from the centre (or the
// distance from the far edge) becomes a margin on one side.
void Stretch(int64_t& p, int64_t& s, int64_t e) {
    const int64_t d = p > kLayoutCentredBandEnd ? p + e - kMax : p - kCenter;
    if (d >= 0) {
        s = s + e - 2 * d - kMax;
        p = 2 * d;
    } else {
        s = s + e + 2 * d - kMax;
        p = 0;
    }
}

bool UsesEncoding(int position, int size) {
    return position < 0 || position > kLayoutEncoded || size < 0 || size > kCenter;
}

}  // namespace

TLayoutAxis ResolveLayoutValue(int position, int size, int parentExtent, const TLayoutAxisRule& rule) {
    int64_t p = position, s = size;
    const int64_t e = parentExtent;
    auto result = [&] { return TLayoutAxis{SaturateToInt(p), SaturateToInt(s)}; };

    if (p < kLayoutEncoded || p > kLayoutCentredBandEnd) {
        if (rule.centreOnPosition) {
            if (s == 0) return result();
            p -= Half(s);
        } else if (rule.endOnPosition) {
            if (s == 0) return result();
            p -= s;
        }
    }
    if (!rule.hasParent) return result();

    if (s > kCenter) {
        if (p <= kLayoutEncoded) {
            p = PlacePosition(p, s, e, rule.keepNegative);
            s = s + e - p - kMax;
        } else {
            Stretch(p, s, e);
        }
    } else if (s < 0) {
        s = -s;
        if (s <= kCenter) {
            p = PlacePosition(p, s, e, rule.keepNegative);
            p -= s;
        } else if (p > kLayoutEncoded) {
            Stretch(p, s, e);
        } else {
            // A stretch whose size was given negative: the sign carries no meaning here, so it
            // stretches as the positive size would.
            p = PlacePosition(p, s, e, rule.keepNegative);
            s = s + e - p - kMax;
        }
    } else {
        p = PlacePosition(p, s, e, rule.keepNegative);
    }
    return result();
}

void TWindow::Layout(const TLayoutRequest& request) {
    const int x = request.x.value_or(0), y = request.y.value_or(0);
    const int w = request.w.value_or(GetWidth()), h = request.h.value_or(GetHeight());
    const int parentWidth = parent_ ? parent_->GetWidth() : 0;
    const int parentHeight = parent_ ? parent_->GetHeight() : 0;

    // Encoded values need the parent's extent; without one the window keeps its rectangle.
    if (parent_ && ((UsesEncoding(x, w) && parentWidth == 0) || (UsesEncoding(y, h) && parentHeight == 0))) return;
    if (((x > kLayoutEncoded || x < 0) && w == 0) || ((y > kLayoutEncoded || y < 0) && h == 0)) return;

    const bool aligned = request.align.has_value() && *request.align != -1;
    const int align = aligned ? *request.align : 0;
    const TLayoutAxisRule horizontal{parent_ != nullptr, (align & kHAlignCenter) != 0, (align & kHAlignRight) != 0,
                                     aligned};
    const TLayoutAxisRule vertical{parent_ != nullptr, (align & kVAlignCenter) != 0, (align & kVAlignBottom) != 0,
                                   aligned};
    const TLayoutAxis across = ResolveLayoutValue(x, w, parentWidth, horizontal);
    const TLayoutAxis down = ResolveLayoutValue(y, h, parentHeight, vertical);

    SetPosition(rect_.left == 0 ? across.position : rect_.left, rect_.top == 0 ? down.position : rect_.top);
    SetSize(GetWidth() == 0 ? across.size : GetWidth(), GetHeight() == 0 ? down.size : GetHeight());
}
