// The shop floor's fixed pictures: each shop's wall and floor (drawn full screen, the wall
// over the floor), the wall clock, the scoreboard's backboard, the three fashion tips and the bag a
// customer leaves with.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// Where the back wall meets the floor; the scoreboard and the clock hang above it.
constexpr double kWallFoot = 150;

std::vector<std::uint8_t> Encode(Canvas& canvas) { return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), true); }

// What makes each shop's floor and wall its own: the paints, the rug's shape and what hangs on the
// wall.
struct ShopLook {
    Paint floorTop, floorBottom, boardLine;
    Paint rug, rugStitch;
    bool roundRug;
    Paint wallTop, wallBottom, wallStripe;
    Paint glass;
    Paint pennants[4];
};

constexpr ShopLook kLooks[] = {
    // 1: a sweet pink boutique on warm boards.
    {Paint::Cream, Paint::Sand, Paint::Apricot, Paint::Blush, Paint::Rose, false, Paint::Blush, Paint::Rose,
     Paint::Blush, Paint::Sky, {Paint::Butter, Paint::Mint, Paint::Sky, Paint::Lilac}},
    // 2: a seaside shop, teal and sky.
    {Paint::Chalk, Paint::Cream, Paint::Sand, Paint::Sky, Paint::Teal, true, Paint::Sky, Paint::Teal, Paint::Mint,
     Paint::Chalk, {Paint::Coral, Paint::Butter, Paint::Chalk, Paint::Mint}},
    // 3: a garden shop, leaf and mint.
    {Paint::Sand, Paint::Apricot, Paint::Cocoa, Paint::Mint, Paint::Leaf, false, Paint::Mint, Paint::Leaf,
     Paint::Chalk, Paint::Sky, {Paint::Rose, Paint::Butter, Paint::Lilac, Paint::Coral}},
    // 4: an evening shop, lilac and plum.
    {Paint::Stone, Paint::Slate, Paint::Lilac, Paint::Lilac, Paint::Plum, true, Paint::Lilac, Paint::Plum,
     Paint::Berry, Paint::Butter, {Paint::Gold, Paint::Blush, Paint::Sky, Paint::Mint}},
    // 5: a grand gold salon.
    {Paint::Chalk, Paint::Stone, Paint::Slate, Paint::Butter, Paint::Gold, false, Paint::Butter, Paint::Gold,
     Paint::Cream, Paint::Sky, {Paint::Berry, Paint::Teal, Paint::Plum, Paint::Coral}},
};

// The floor under everything: boards in rows, each row's joints offset from the last, and a rug
// under the floor's middle, where the docks stand.
std::vector<std::uint8_t> ShopFloor(const ShopLook& look) {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.WallOrFloor(0, 0, kScreenWidth, kScreenHeight, look.floorTop, look.floorBottom);
    constexpr double kBoard = 30;
    for (int row = 0; row * kBoard < kScreenHeight; ++row) {
        const double y = row * kBoard;
        canvas.MoveTo(0, y);
        canvas.LineTo(kScreenWidth, y);
        canvas.Line(look.boardLine, 1.5);
        for (double x = (row % 3) * 60.0; x < kScreenWidth; x += 180) {
            canvas.MoveTo(x, y);
            canvas.LineTo(x, y + kBoard);
            canvas.Line(look.boardLine, 1.5);
        }
    }
    // The docks stand in two rows, around y 360 and 505, between x 215 and 590.
    if (look.roundRug) {
        canvas.Ellipse(400, 430, 228, 138);
        canvas.FillAndOutline(look.rug);
        canvas.Ellipse(400, 430, 210, 122);
        canvas.Line(look.rugStitch, 3, 10);
    } else {
        canvas.RoundedRect(196, 300, 408, 256, 24);
        canvas.FillAndOutline(look.rug);
        canvas.RoundedRect(210, 314, 380, 228, 16);
        canvas.Line(look.rugStitch, 3, 10);
    }
    return Encode(canvas);
}

// A tall arched window with four panes.
void Window(Canvas& canvas, double x, double width, Paint glass) {
    const double top = 36, bottom = 126, radius = width / 2;
    canvas.MoveTo(x, bottom);
    canvas.LineTo(x, top + radius);
    canvas.Arc(x + radius, top + radius, radius, std::numbers::pi, 2 * std::numbers::pi);
    canvas.LineTo(x + width, bottom);
    canvas.Close();
    canvas.FillAndOutline(glass);
    canvas.MoveTo(x + radius, top);
    canvas.LineTo(x + radius, bottom);
    canvas.Line(Paint::Snow, 4);
    canvas.MoveTo(x, top + radius + 12);
    canvas.LineTo(x + width, top + radius + 12);
    canvas.Line(Paint::Snow, 4);
    canvas.Rect(x - 6, bottom, width + 12, 8);
    canvas.FillAndOutline(Paint::Chalk);
}

// The back wall: papered, with windows, a garland of pennants and a skirting board; below its
// foot the picture is clear so the floor shows.
std::vector<std::uint8_t> ShopWall(const ShopLook& look) {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.WallOrFloor(0, 0, kScreenWidth, kWallFoot, look.wallTop, look.wallBottom);
    for (double x = 20; x < kScreenWidth; x += 40) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, kWallFoot - 14);
        canvas.Line(look.wallStripe, 6);
    }
    Window(canvas, 90, 70, look.glass);
    Window(canvas, 540, 70, look.glass);
    canvas.MoveTo(230, 52);
    canvas.LineTo(500, 52);
    canvas.Line(Paint::Ink, 2);
    for (int i = 0; i < 9; ++i) {
        const double x = 236 + i * 30;
        canvas.Polygon({x, 52, x + 22, 52, x + 11, 76});
        canvas.FillAndOutline(look.pennants[i % 4]);
    }
    canvas.Rect(0, kWallFoot - 14, kScreenWidth, 14);
    canvas.FillAndOutline(Paint::Cocoa);
    return Encode(canvas);
}

template <int Shop>
std::vector<std::uint8_t> FloorOf() {
    return ShopFloor(kLooks[Shop - 1]);
}

template <int Shop>
std::vector<std::uint8_t> WallOf() {
    return ShopWall(kLooks[Shop - 1]);
}

constexpr int kClockSide = 72;

// The clock's face; its hand is a separate picture turned about the face's centre.
std::vector<std::uint8_t> ClockFace() {
    Canvas canvas(kClockSide, kClockSide, Edges::Smooth);
    const double c = kClockSide / 2.0;
    canvas.Circle(c, c, c - 2);
    canvas.FillAndOutline(Paint::Gold);
    canvas.Circle(c, c, c - 9);
    canvas.FillAndOutline(Paint::Chalk);
    for (int hour = 0; hour < 12; ++hour) {
        const double a = hour * std::numbers::pi / 6;
        const double inner = hour % 3 == 0 ? c - 19 : c - 15;
        canvas.MoveTo(c + inner * std::sin(a), c - inner * std::cos(a));
        canvas.LineTo(c + (c - 12) * std::sin(a), c - (c - 12) * std::cos(a));
        canvas.Line(Paint::Slate, hour % 3 == 0 ? 3 : 2);
    }
    return Encode(canvas);
}

// The hand points up from the picture's centre, which is the point it turns about; the lower half
// is clear.
std::vector<std::uint8_t> ClockHand() {
    Canvas canvas(12, 56, Edges::Smooth);
    canvas.Capsule(6, 28, 6, 8, 3);
    canvas.FillAndOutline(Paint::Berry);
    canvas.Circle(6, 28, 5);
    canvas.FillAndOutline(Paint::Ink);
    return Encode(canvas);
}

// A fashion tip's folded card with a star of its grade's colour, side pixels square, drawn with its
// top-left corner at the canvas's origin.
void TipCard(Canvas& canvas, double side, Paint grade) {
    const double s = side;
    canvas.Polygon({2, 6, s - 12, 2, s - 2, 12, s - 6, s - 2, 4, s - 4});
    canvas.FillAndOutline(Paint::Snow);
    canvas.Polygon({s - 12, 2, s - 10, 12, s - 2, 12});
    canvas.FillAndOutline(Paint::Stone);
    const double cx = s / 2, cy = s / 2 + 2, outer = s * 0.3, inner = outer * 0.45;
    canvas.MoveTo(cx, cy - outer);
    for (int point = 1; point < 10; ++point) {
        const double a = point * std::numbers::pi / 5;
        const double r = point % 2 == 1 ? inner : outer;
        canvas.LineTo(cx + r * std::sin(a), cy - r * std::cos(a));
    }
    canvas.Close();
    canvas.FillAndOutline(grade);
}

// The scoreboard's backboard: a wooden frame round three slates of ink, for the shop and level with
// the goal, the money (a coin beside it) and the tips (a tip's card beside them), so that the
// board's gold lines read. It is drawn centred at (400, 14): its top 14 rows would lie above the
// screen and stay empty.
std::vector<std::uint8_t> Scoreboard() {
    constexpr double kTop = 14;
    Canvas canvas(600, 56, Edges::Smooth);
    canvas.RoundedRect(1, kTop + 1, 598, 56 - kTop - 2, 10);
    canvas.FillAndOutline(Paint::Cocoa);
    for (const auto& [left, right] : {std::pair{8.0, 232.0}, std::pair{240.0, 472.0}, std::pair{480.0, 592.0}}) {
        canvas.RoundedRect(left, kTop + 5, right - left, 56 - kTop - 11, 6);
        canvas.FillAndOutline(Paint::Ink);
    }
    // The money's coin.
    canvas.Circle(262, kTop + 20, 12);
    canvas.FillAndOutline(Paint::Gold);
    canvas.Circle(262, kTop + 20, 7);
    canvas.Line(Paint::Butter, 2);
    // The tips' card.
    canvas.Save();
    canvas.Translate(488, kTop + 7);
    TipCard(canvas, 28, Paint::Gold);
    canvas.Restore();
    return Encode(canvas);
}

// A fashion tip: a folded card with a star, the grade's colour and size (all at least 40 px, to
// be easy to click).
std::vector<std::uint8_t> Tip(int side, Paint grade) {
    Canvas canvas(side, side, Edges::Smooth);
    TipCard(canvas, side, grade);
    return Encode(canvas);
}

std::vector<std::uint8_t> TipSmall() { return Tip(40, Paint::Apricot); }
std::vector<std::uint8_t> TipMedium() { return Tip(46, Paint::Stone); }
std::vector<std::uint8_t> TipLarge() { return Tip(52, Paint::Gold); }

// The shop's paper bag with rope handles.
std::vector<std::uint8_t> Bag() {
    Canvas canvas(40, 44, Edges::Smooth);
    canvas.MoveTo(12, 16);
    canvas.Arc(20, 16, 8, std::numbers::pi, 2 * std::numbers::pi);
    canvas.Rod(Paint::Berry, 3);
    canvas.Polygon({4, 14, 36, 14, 38, 42, 2, 42});
    canvas.FillAndOutline(Paint::Rose);
    canvas.Rect(4, 20, 32, 5);
    canvas.Fill(Paint::Blush);
    return Encode(canvas);
}

}  // namespace

std::vector<Picture> ShopPictures() {
    return {
        {"shop/shop1_floor.png", FloorOf<1>},   {"shop/shop1_wall.png", WallOf<1>},
        {"shop/shop2_floor.png", FloorOf<2>},   {"shop/shop2_wall.png", WallOf<2>},
        {"shop/shop3_floor.png", FloorOf<3>},   {"shop/shop3_wall.png", WallOf<3>},
        {"shop/shop4_floor.png", FloorOf<4>},   {"shop/shop4_wall.png", WallOf<4>},
        {"shop/shop5_floor.png", FloorOf<5>},   {"shop/shop5_wall.png", WallOf<5>},
        {"shop/clock_face.png", ClockFace},     {"shop/clock_hand.png", ClockHand},
        {"shop/scoreboard.png", Scoreboard},    {"tips/tip_small.png", TipSmall},
        {"tips/tip_medium.png", TipMedium},     {"tips/tip_large.png", TipLarge},
        {"items/bag.png", Bag},
    };
}
