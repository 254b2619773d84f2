// Layout values resolved against the parent: encoded positions, stretched and negative sizes,
// alignment, what a window keeps, and the ends of the integer range.
#include <gtest/gtest.h>

#include <climits>

#include "framework/ui/TWindow.h"

namespace {

// start is the rect the window has before Layout. Left empty, the window starts at the origin with
// no size.
struct LayoutCase {
    const char* name;
    TLayoutRequest request;
    TRect expected;
    TRect start = {};
};

// Each case lays a fresh window out in an 800 x 600 parent.
TEST(WindowLayout, ResolvedAgainstAnEightHundredBySixHundredParent) {
    // The parent is 800 by 600. kCenter is 80000 and kMax is 160000. For example, 80000 with width
    // 200 gives (800 - 200) / 2 = 300. 80010 is 10 right of that, 310. 106666 gives 300 + 26666 =
    // 26966. 159990 is kMax less 10, so 800 - 10 = 790. -10 counts back from 800 to 790 unless an
    // alignment is given. A start rect that already has a position or a size keeps it against
    // encoded values.
    const LayoutCase cases[] = {
        {"centred", {80000, 0, 200, 10, {}}, {300, 0, 500, 10}},
        {"from the far edge, ending there", {160000, 0, 100, 10, kHAlignRight}, {700, 0, 800, 10}},
        {"negative counts from the far edge", {-10, 0, 10, 10, {}}, {790, 0, 800, 10}},
        {"negative stays with an alignment", {-10, 0, 10, 10, kHAlignLeft}, {-10, 0, 0, 10}},
        {"an explicit -1 alignment is none", {-10, 0, 10, 10, -1}, {790, 0, 800, 10}},
        {"stretched less a margin", {0, 0, 159990, 10, {}}, {0, 0, 790, 10}},
        {"stretched both ways", {10, 20, kMax - 20, kMax - 40, {}}, {10, 20, 780, 560}},
        {"centred band, right of centre", {80010, 0, 200, 10, {}}, {310, 0, 510, 10}},
        {"centred band, left of centre", {79990, 0, 200, 10, {}}, {290, 0, 490, 10}},
        {"centred band, its upper end", {106666, 0, 200, 10, {}}, {26966, 0, 27166, 10}},
        {"centred vertically", {0, kCenter, 10, 100, {}}, {0, 250, 10, 350}},
        {"centred on the position", {400, 300, 100, 50, kHAlignCenter | kVAlignCenter}, {350, 275, 450, 325}},
        {"ending on the position", {400, 300, 100, 50, kHAlignRight | kVAlignBottom}, {300, 250, 400, 300}},
        {"centring with no size keeps the position", {400, 0, 0, 10, kHAlignCenter}, {400, 0, 400, 10}},
        {"stretch about the centre, right of it", {80010, 0, 159990, 10, {}}, {20, 0, 790, 10}},
        {"stretch about the centre, left of it", {79990, 0, 159990, 10, {}}, {0, 0, 770, 10}},
        {"negative size ends at the position", {500, 0, -100, 10, {}}, {400, 0, 500, 10}},
        {"negative size at the far edge", {kMax, 0, -100, 10, {}}, {700, 0, 800, 10}},
        {"negative size and position", {-10, 0, -50, 10, {}}, {740, 0, 790, 10}},
        {"negative stretch about the centre", {80010, 0, -159990, 10, {}}, {20, 0, 790, 10}},
        {"negative stretch from the near side stretches", {0, 0, -159990, 10, {}}, {0, 0, 790, 10}},
        {"absent values: origin and the current size", {{}, {}, {}, {}, {}}, {0, 0, 30, 40}, {0, 0, 30, 40}},
        {"a position already set stays", {80000, 80000, 200, 100, {}}, {5, 7, 205, 107}, {5, 7, 5, 7}},
        {"a size already set stays", {80000, 0, 200, 10, {}}, {300, 0, 320, 30}, {0, 0, 20, 30}},
        {"an encoded position without a size stops", {80000, 0, 0, 0, {}}, {0, 0, 0, 0}},
    };
    // A new parent for each case keeps one case's window from affecting another's layout.
    for (const LayoutCase& c : cases) {
        TWindow parent;
        parent.SetSize(800, 600);
        TWindow* window = new TWindow;
        parent.AddChild(window, false);
        window->SetPosition(c.start.left, c.start.top);
        window->SetSize(c.start.Width(), c.start.Height());
        window->Layout(c.request);
        EXPECT_EQ(window->GetRect(), c.expected) << c.name;
    }
}

// A parent with zero width resolves nothing that needs its extent, so encoded and stretched
// requests leave the start rect. Plain values still set the size, 3 + 30 = 33 and 3 + 40 = 43,
// while the position already set at (3, 3) stays.
TEST(WindowLayout, AParentWithoutExtentStopsOnlyEncodedLayouts) {
    const LayoutCase cases[] = {
        {"encoded position", {80000, 0, 100, 10, {}}, {3, 3, 3, 3}, {3, 3, 3, 3}},
        {"stretched width", {0, 0, kMax, 10, {}}, {3, 3, 3, 3}, {3, 3, 3, 3}},
        {"plain values", {10, 20, 30, 40, {}}, {3, 3, 33, 43}, {3, 3, 3, 3}},
    };
    for (const LayoutCase& c : cases) {
        TWindow parent;
        parent.SetSize(0, 600);
        TWindow* window = new TWindow;
        parent.AddChild(window, false);
        window->SetPosition(c.start.left, c.start.top);
        window->Layout(c.request);
        EXPECT_EQ(window->GetRect(), c.expected) << c.name;
    }
}

TEST(WindowLayout, WithoutAParentOnlyTheAlignmentApplies) {
    TWindow window;
    // Without a parent, 80000 stays a plain x. Only the vertical centring applies: 300 - 100 / 2 =
    // 250 to 350.
    window.Layout({80000, 300, 200, 100, kVAlignCenter});
    EXPECT_EQ(window.GetRect(), TRect(80000, 250, 80200, 350));
}

TEST(WindowLayout, ResultsBeyondTheIntegerRangeSaturate) {
    const TLayoutAxisRule kept{true, true, false, true};
    // Starting at INT_MIN and moving further left cannot wrap around, so the position stays at
    // INT_MIN.
    const TLayoutAxis low = ResolveLayoutValue(INT_MIN, INT_MAX, 800, kept);
    EXPECT_EQ(low.position, INT_MIN);
    // The size worked out from -1000000 and INT_MIN is clamped at INT_MAX instead of overflowing.
    const TLayoutAxis wide = ResolveLayoutValue(-1000000, INT_MIN, 800, {true, false, false, true});
    EXPECT_EQ(wide.size, INT_MAX);

    TWindow parent;
    parent.SetSize(800, 600);
    TWindow* window = new TWindow;
    parent.AddChild(window, false);
    // Centring a width of INT_MAX on INT_MIN would go below INT_MIN. The left edge is clamped
    // there and the width kept.
    window->Layout({INT_MIN, 0, INT_MAX, 10, kHAlignCenter});
    EXPECT_EQ(window->GetRect().left, INT_MIN);
    EXPECT_EQ(window->GetWidth(), INT_MAX);
}

}  // namespace
