// The shop floor's fixed pictures: the first shop's wall and floor (drawn full screen, the wall
// over the floor), the wall clock, the scoreboard's backboard, the three fashion tips and the bag a
// customer leaves with.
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
// Where the back wall meets the floor; the scoreboard and the clock hang above it.
constexpr double kWallFoot = 150;

std::vector<std::uint8_t> Encode(Canvas& canvas) { return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), true); }

// The floor under everything: warm boards in rows, each row's joints offset from the last.
std::vector<std::uint8_t> ShopOneFloor() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.WallOrFloor(0, 0, kScreenWidth, kScreenHeight, Paint::Cream, Paint::Sand);
    constexpr double kBoard = 30;
    for (int row = 0; row * kBoard < kScreenHeight; ++row) {
        const double y = row * kBoard;
        canvas.MoveTo(0, y);
        canvas.LineTo(kScreenWidth, y);
        canvas.Line(Paint::Apricot, 1.5);
        for (double x = (row % 3) * 60.0; x < kScreenWidth; x += 180) {
            canvas.MoveTo(x, y);
            canvas.LineTo(x, y + kBoard);
            canvas.Line(Paint::Apricot, 1.5);
        }
    }
    // A rug under the floor's middle, where the docks stand.
    canvas.RoundedRect(200, 330, 400, 200, 24);
    canvas.FillAndOutline(Paint::Blush);
    canvas.RoundedRect(214, 344, 372, 172, 16);
    canvas.Line(Paint::Rose, 3, 10);
    return Encode(canvas);
}

// A tall arched window with four panes.
void Window(Canvas& canvas, double x, double width) {
    const double top = 36, bottom = 126, radius = width / 2;
    canvas.MoveTo(x, bottom);
    canvas.LineTo(x, top + radius);
    canvas.Arc(x + radius, top + radius, radius, std::numbers::pi, 2 * std::numbers::pi);
    canvas.LineTo(x + width, bottom);
    canvas.Close();
    canvas.FillAndOutline(Paint::Sky);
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
std::vector<std::uint8_t> ShopOneWall() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.WallOrFloor(0, 0, kScreenWidth, kWallFoot, Paint::Blush, Paint::Rose);
    for (double x = 20; x < kScreenWidth; x += 40) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, kWallFoot - 14);
        canvas.Line(Paint::Blush, 6);
    }
    Window(canvas, 90, 70);
    Window(canvas, 540, 70);
    const Paint pennants[] = {Paint::Butter, Paint::Mint, Paint::Sky, Paint::Lilac};
    canvas.MoveTo(230, 52);
    canvas.LineTo(500, 52);
    canvas.Line(Paint::Ink, 2);
    for (int i = 0; i < 9; ++i) {
        const double x = 236 + i * 30;
        canvas.Polygon({x, 52, x + 22, 52, x + 11, 76});
        canvas.FillAndOutline(pennants[i % 4]);
    }
    canvas.Rect(0, kWallFoot - 14, kScreenWidth, 14);
    canvas.FillAndOutline(Paint::Cocoa);
    return Encode(canvas);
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

// The scoreboard's backboard, centred at the top of the screen: a wooden frame round a cream
// panel for the level, the goal, the money and the tips.
std::vector<std::uint8_t> Scoreboard() {
    Canvas canvas(600, 56, Edges::Smooth);
    canvas.RoundedRect(1, 1, 598, 54, 14);
    canvas.FillAndOutline(Paint::Cocoa);
    canvas.RoundedRect(10, 8, 580, 40, 9);
    canvas.FillAndOutline(Paint::Cream);
    for (double x : {230.0, 470.0}) {
        canvas.MoveTo(x, 14);
        canvas.LineTo(x, 42);
        canvas.Line(Paint::Sand, 2);
    }
    return Encode(canvas);
}

// A fashion tip: a folded card with a star, the grade's colour and size (all at least 40 px, to
// be easy to click).
std::vector<std::uint8_t> Tip(int side, Paint grade) {
    Canvas canvas(side, side, Edges::Smooth);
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
        {"shop/shop1_floor.png", ShopOneFloor}, {"shop/shop1_wall.png", ShopOneWall},
        {"shop/clock_face.png", ClockFace},     {"shop/clock_hand.png", ClockHand},
        {"shop/scoreboard.png", Scoreboard},    {"tips/tip_small.png", TipSmall},
        {"tips/tip_medium.png", TipMedium},     {"tips/tip_large.png", TipLarge},
        {"items/bag.png", Bag},
    };
}
