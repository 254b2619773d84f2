// The map screen's pictures (the path through the five shops, the level buttons, the closed-level
// marker, the key panel, small arrow buttons), the comic pages (simple figures, no lettering) and
// the black screen the comic screen fades from.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kLevelSide = 26;

// The full-screen pictures, painted edge to edge, pass false for the alpha flag; the smaller
// pictures with see-through parts use WithAlpha, which passes true.
std::vector<std::uint8_t> Opaque(Canvas& canvas) {
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), false);
}
std::vector<std::uint8_t> WithAlpha(Canvas& canvas) {
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), true);
}

// The level buttons' corners along the path (the map screen places its buttons at these), and
// each shop's ground colour.
constexpr int kPath[5][10][2] = {
    {{227, 114}, {265, 136}, {299, 151}, {334, 142}, {365, 126}, {397, 114}, {432, 114}, {463, 127}, {490, 146}, {511, 171}},
    {{539, 250}, {567, 269}, {600, 280}, {636, 272}, {663, 297}, {644, 325}, {608, 324}, {573, 335}, {538, 321}, {501, 326}},
    {{350, 253}, {318, 253}, {283, 247}, {254, 261}, {232, 297}, {210, 325}, {191, 297}, {157, 291}, {130, 314}, {117, 353}},
    {{236, 453}, {268, 435}, {299, 417}, {333, 409}, {368, 418}, {404, 416}, {438, 420}, {464, 401}, {498, 393}, {532, 409}},
    {{686, 509}, {688, 541}, {657, 556}, {620, 540}, {586, 531}, {538, 546}, {519, 524}, {533, 490}, {564, 473}, {598, 473}},
};
// Indexed by shop, like kPath's first index and the islands in Map.
constexpr Paint kShopGround[5] = {Paint::Mint, Paint::Sand, Paint::Sky, Paint::Blush, Paint::Butter};

std::vector<std::uint8_t> Map() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.Rect(0, 0, kScreenWidth, kScreenHeight);
    canvas.Fill(Paint::Teal);
    // One island of ground per shop, under its stretch of the path.
    const double islands[5][4] = {{370, 140, 200, 70}, {585, 295, 120, 70}, {235, 295, 150, 85},
                                  {385, 425, 190, 60}, {610, 515, 120, 75}};
    // Each island row is centre x, centre y and the two radii; the first, {370, 140, 200, 70},
    // spans x 170 to 570, under shop 0's path from x 227 to 511.
    for (int shop = 0; shop < 5; ++shop) {
        canvas.Ellipse(islands[shop][0], islands[shop][1], islands[shop][2], islands[shop][3]);
        canvas.FillAndOutline(kShopGround[shop]);
    }
    // The path, dashed from level to level and from shop to shop.
    const double half = kLevelSide / 2.0;
    // kPath holds corners, so adding half of the 26 px side moves each point to a button's centre:
    // the first level at (227, 114) becomes (240, 127).
    canvas.MoveTo(kPath[0][0][0] + half, kPath[0][0][1] + half);
    // One continuous polyline through all fifty centres, so the links between shops come from the
    // same line as those between levels, and a single Line call strokes all of it.
    for (int shop = 0; shop < 5; ++shop)
        for (int level = 0; level < 10; ++level) canvas.LineTo(kPath[shop][level][0] + half, kPath[shop][level][1] + half);
    canvas.Line(Paint::Cocoa, 5, 10);
    // A little shop house at each island's far end.
    const double houses[5][2] = {{545, 175}, {470, 300}, {95, 340}, {560, 380}, {630, 440}};
    // Wall 34 x 26 below y + 14; the roof runs from x - 4 to x + 38, overhanging 4 px each side,
    // with its apex at x + 17, the wall's middle; the door spans x + 12 to x + 22 and ends at y +
    // 40, the wall's bottom.
    for (const auto& house : houses) {
        canvas.Rect(house[0], house[1] + 14, 34, 26);
        canvas.FillAndOutline(Paint::Chalk);
        canvas.Polygon({house[0] - 4, house[1] + 14, house[0] + 17, house[1], house[0] + 38, house[1] + 14});
        canvas.FillAndOutline(Paint::Berry);
        canvas.Rect(house[0] + 12, house[1] + 24, 10, 16);
        canvas.FillAndOutline(Paint::Plum);
    }
    return Opaque(canvas);
}

// A round level stone: its colour tells the level's state; hovered ones get a light ring.
std::vector<std::uint8_t> LevelStone(Paint paint, bool hover, bool star) {
    Canvas canvas(kLevelSide, kLevelSide, Edges::Smooth);
    // With c at 13, the hover ring has radius 12 and the stone radius 9, so 3 px of the 0.8 Snow
    // ring shows around the stone.
    const double c = kLevelSide / 2.0;
    if (hover) {
        canvas.Circle(c, c, c - 1);
        canvas.Fill(Paint::Snow, 0.8);
    }
    canvas.Circle(c, c, c - 4);
    canvas.FillAndOutline(paint);
    if (star) {
        // Ten corners, starting at the top (c, c - 7) and each pi / 5 further round; even steps
        // reach radius 7 and odd ones radius 3, so i = 1, at angle -0.3 pi, is the first inner
        // notch.
        canvas.MoveTo(c, c - 7);
        for (int i = 1; i < 10; ++i) {
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const double r = i % 2 == 0 ? 7 : 3;
            canvas.LineTo(c + r * std::cos(angle), c + r * std::sin(angle));
        }
        canvas.Close();
        canvas.Fill(Paint::Snow);
    }
    return WithAlpha(canvas);
}

std::vector<std::uint8_t> Incomplete() { return LevelStone(Paint::Stone, false, false); }
std::vector<std::uint8_t> IncompleteHover() { return LevelStone(Paint::Stone, true, false); }
std::vector<std::uint8_t> Complete() { return LevelStone(Paint::Leaf, false, false); }
std::vector<std::uint8_t> CompleteHover() { return LevelStone(Paint::Leaf, true, false); }
std::vector<std::uint8_t> Expert() { return LevelStone(Paint::Gold, false, true); }
std::vector<std::uint8_t> ExpertHover() { return LevelStone(Paint::Gold, true, true); }
// Selected shows the ring and the star, in Rose.
std::vector<std::uint8_t> Selected() { return LevelStone(Paint::Rose, true, true); }

// A closed level: a small grey padlock.
std::vector<std::uint8_t> Disabled() {
    Canvas canvas(kLevelSide, kLevelSide, Edges::Smooth);
    // The shackle's half-turn arc ends at y 12, 1 px inside the body that starts at y 11 and is
    // painted over those ends.
    canvas.Arc(13, 12, 6, std::numbers::pi, 2 * std::numbers::pi);
    canvas.Line(Paint::Slate, 3);
    canvas.RoundedRect(5, 11, 16, 12, 3);
    canvas.FillAndOutline(Paint::Slate);
    canvas.Circle(13, 17, 2);
    canvas.Fill(Paint::Ink);
    return WithAlpha(canvas);
}

std::vector<std::uint8_t> KeyPanel() {
    Canvas canvas(210, 190, Edges::Smooth);
    canvas.RoundedRect(2, 2, 206, 186, 14);
    canvas.FillAndOutline(Paint::Cream);
    // The Blush header strip is inset 8 px inside the panel and filled without an outline.
    canvas.RoundedRect(10, 10, 190, 30, 8);
    canvas.Fill(Paint::Blush);
    return WithAlpha(canvas);
}

// A right-pointing arrow button; the screens mirror it for the other way.
std::vector<std::uint8_t> Arrow(Paint paint) {
    Canvas canvas(32, 32, Edges::Smooth);
    canvas.Circle(16, 16, 14);
    canvas.FillAndOutline(paint);
    // The tip at (24, 16) lies on the circle's horizontal middle, so the arrow points right.
    canvas.Polygon({12, 8, 24, 16, 12, 24});
    canvas.FillAndOutline(Paint::Snow);
    return WithAlpha(canvas);
}
std::vector<std::uint8_t> ArrowNormal() { return Arrow(Paint::Lilac); }
std::vector<std::uint8_t> ArrowPressed() { return Arrow(Paint::Plum); }
std::vector<std::uint8_t> ArrowHover() { return Arrow(Paint::Rose); }

// A comic page: a sky, the ground, and the page's figures in three panels.
void PageFrame(Canvas& canvas, Paint sky) {
    canvas.Rect(0, 0, kScreenWidth, kScreenHeight);
    canvas.Fill(Paint::Ink);
    for (int panel = 0; panel < 3; ++panel) {
        // Panels start at x 20, 277 and 534 and are 246 wide, leaving 11 px gaps and 20 px margins
        // on the 800 px screen.
        const double x = 20 + panel * 257;
        canvas.RoundedRect(x, 40, 246, 480, 10);
        canvas.Fill(sky);
        // The ground covers the panel from y 400 to its bottom at 520, over the sky; the panel
        // shape is laid again and outlined last, so the border sits over both fills.
        canvas.Rect(x, 400, 246, 120);
        canvas.Fill(Paint::Sand);
        canvas.RoundedRect(x, 40, 246, 480, 10);
        canvas.Outline();
    }
}

// A simple shop front: wall, striped awning and door.
void ShopFront(Canvas& canvas, double x, double y, double w, Paint wall, Paint stripe) {
    // The wall always reaches down to y 400, the ground line PageFrame draws, whatever y is; the
    // six awning stripes are each w / 6 wide and 30 tall, alternating the stripe paint with Chalk
    // from the left.
    canvas.Rect(x, y, w, 400 - y);
    canvas.FillAndOutline(wall);
    for (int i = 0; i < 6; ++i) {
        canvas.Rect(x + i * w / 6, y - 30, w / 6, 30);
        canvas.FillAndOutline(i % 2 == 0 ? stripe : Paint::Chalk);
    }
    // The 40 x 70 door is centred on the wall and ends at y 400.
    canvas.Rect(x + w / 2 - 20, 330, 40, 70);
    canvas.FillAndOutline(Paint::Cocoa);
}

// A figure: a round head over a triangle dress.
void Figure(Canvas& canvas, double x, double y, Paint dress) {
    // The dress runs from its apex at y + 20 to a 60 px base at y + 110; the head, radius 18, is
    // painted after it and covers the apex. At y 280 the base ends at 390, 10 px above the ground.
    canvas.Polygon({x, y + 20, x + 30, y + 110, x - 30, y + 110});
    canvas.FillAndOutline(dress);
    canvas.Circle(x, y, 18);
    canvas.FillAndOutline(Paint::Apricot);
}

std::vector<std::uint8_t> OpeningOne() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    PageFrame(canvas, Paint::Sky);
    // The first shop stands in panel 1 (x 20 to 266), the figure in panel 2 and the second shop in
    // panel 3.
    ShopFront(canvas, 50, 220, 180, Paint::Cream, Paint::Rose);
    Figure(canvas, 400, 280, Paint::Berry);
    // Laid after the figure at (400, 280), whose head spans y 262 to 298, so the gold bar is
    // painted over the top of the head.
    canvas.Rect(350, 250, 100, 20);
    canvas.FillAndOutline(Paint::Gold);
    ShopFront(canvas, 565, 220, 180, Paint::Cream, Paint::Rose);
    Figure(canvas, 655, 290, Paint::Berry);
    return Opaque(canvas);
}

std::vector<std::uint8_t> OpeningTwo() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    PageFrame(canvas, Paint::Butter);
    for (int panel = 0; panel < 3; ++panel) {
        const double x = 80 + panel * 257;
        Figure(canvas, x, 290, Paint::Berry);
        // Panel p gets p + 1 guests 40 px apart, starting 60 px right of the host; in panel 2 the
        // host is at 594 and the guests at 654, 694 and 734, the last dress ending at 764, inside
        // the panel's 780 edge.
        for (int guest = 0; guest <= panel; ++guest) Figure(canvas, x + 60 + guest * 40, 300, Paint::Teal);
    }
    return Opaque(canvas);
}

std::vector<std::uint8_t> NewShop() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    PageFrame(canvas, Paint::Lilac);
    // A van drives from panel to panel toward the new shop.
    for (int panel = 0; panel < 2; ++panel) {
        // Vans at x 50 and 350 fall in the first two panels, leaving the third for the new shop;
        // the wheels, radius 16 at y 395, overlap the ground line at 400.
        const double x = 50 + panel * 300;
        canvas.RoundedRect(x, 320, 150, 70, 10);
        canvas.FillAndOutline(Paint::Coral);
        canvas.Circle(x + 35, 395, 16);
        canvas.FillAndOutline(Paint::Slate);
        canvas.Circle(x + 115, 395, 16);
        canvas.FillAndOutline(Paint::Slate);
    }
    ShopFront(canvas, 565, 220, 180, Paint::Mint, Paint::Teal);
    Figure(canvas, 655, 290, Paint::Berry);
    return Opaque(canvas);
}

std::vector<std::uint8_t> ShopDone() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    PageFrame(canvas, Paint::Plum);
    for (int panel = 0; panel < 3; ++panel) {
        const double x = 20 + panel * 257;
        // The shop starts 40 px into the panel and is 166 wide, so it ends at x + 206, inside the
        // 246 px panel.
        ShopFront(canvas, x + 40, 240, 166, Paint::Cream, Paint::Gold);
        for (int burst = 0; burst < 3; ++burst) {
            // Three bursts at x + 50, x + 120 and x + 190; the middle one sits 40 px lower.
            const double cx = x + 50 + burst * 70;
            const double cy = 100 + (burst % 2) * 40;
            for (int ray = 0; ray < 8; ++ray) {
                // Eight rays pi / 4 apart, each from radius 6 to 22, are laid as one path and
                // stroked by one Line call; the middle burst is Butter.
                const double angle = ray * std::numbers::pi / 4;
                canvas.MoveTo(cx + 6 * std::cos(angle), cy + 6 * std::sin(angle));
                canvas.LineTo(cx + 22 * std::cos(angle), cy + 22 * std::sin(angle));
            }
            canvas.Line(burst == 1 ? Paint::Butter : Paint::Rose, 3);
        }
    }
    return Opaque(canvas);
}

}  // namespace

std::vector<Picture> MapComicPictures() {
    // Pairs each asset path with the function above that draws it: the map pieces first, then the
    // comic pages.
    return {
        {"map/map.png", Map},
        {"map/disabled.png", Disabled},
        {"map/key_panel.png", KeyPanel},
        {"map/level_incomplete.png", Incomplete},
        {"map/level_incomplete_hover.png", IncompleteHover},
        {"map/level_complete.png", Complete},
        {"map/level_complete_hover.png", CompleteHover},
        {"map/level_expert.png", Expert},
        {"map/level_expert_hover.png", ExpertHover},
        {"map/level_selected.png", Selected},
        {"map/arrow.png", ArrowNormal},
        {"map/arrow_pressed.png", ArrowPressed},
        {"map/arrow_hover.png", ArrowHover},
        {"comics/opening_1.png", OpeningOne},
        {"comics/opening_2.png", OpeningTwo},
        {"comics/new_shop.png", NewShop},
        {"comics/shop_done.png", ShopDone},
    };
}
