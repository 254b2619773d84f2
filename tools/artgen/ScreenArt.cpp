// Full-screen pictures (800 x 600): the splash and the main menu's background. Both leave calm
// space where the screens put their words and buttons.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"
#include "tools/content/SeededRandom.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// With keepAlpha false, alpha is thrown away. For that reason both screens paint every pixel
// first: the splash with a full-screen rect, the menu with a wall from 0 to 470 and a floor from
// 470 to 600.
std::vector<std::uint8_t> EncodeOpaque(Canvas& canvas) {
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), false);
}

// A four-pointed sparkle.
void Sparkle(Canvas& canvas, double x, double y, double size, Paint paint) {
    // Tips lie at size from the centre, and the inner corners lie on the diagonals at waist. For
    // example, size 26 gives corners 7.28 out on each axis.
    const double waist = size * 0.28;
    canvas.Polygon({x, y - size, x + waist, y - waist, x + size, y, x + waist, y + waist, x, y + size, x - waist,
                    y + waist, x - size, y, x - waist, y - waist});
    canvas.FillAndOutline(paint);
}

// The dress's outline: a sweetheart neckline, a fitted bodice and a skirt flaring to a scalloped
// hem, in the hanger's coordinates.
void DressPath(Canvas& canvas, double scale) {
    // The neckline runs from the shoulders at plus or minus 58 down to a dip at y 124. The bodice
    // narrows to plus or minus 44 at y 190, and the skirt widens to plus or minus 110 at y 330.
    canvas.MoveTo(-58 * scale, 100 * scale);
    canvas.LineTo(-24 * scale, 96 * scale);
    canvas.LineTo(0, 124 * scale);
    canvas.LineTo(24 * scale, 96 * scale);
    canvas.LineTo(58 * scale, 100 * scale);
    canvas.LineTo(44 * scale, 190 * scale);
    canvas.LineTo(110 * scale, 330 * scale);
    // The 220-wide hem is split into six arcs, each 36.7 wide with radius 18.3. The first is
    // centred at 91.7 and spans 110 to 73.3, and the last ends at -110. The path then climbs back
    // to the left waist.
    for (int i = 0; i < 6; ++i) {
        const double from = 110 - i * 220.0 / 6;
        canvas.Arc((from - 220.0 / 12) * scale, 330 * scale, 220.0 / 12 * scale, 0, std::numbers::pi);
    }
    canvas.LineTo(-44 * scale, 190 * scale);
    canvas.Close();
}

// A dress on its hanger, hung from the hook's top at (x, y): bodice, belt and a flared skirt.
void DressOnHanger(Canvas& canvas, double x, double y, double scale, Paint dress, Paint dots) {
    // All coordinates are relative to the hook's top and multiplied by scale. The outer Save and
    // Restore keep the Translate from reaching the caller.
    canvas.Save();
    canvas.Translate(x, y);
    // The hook's stem and curl come first, then the hanger's two shoulders and its bar, which meet
    // at (0, 40) and span plus or minus 100 at y 92.
    canvas.MoveTo(0, 36 * scale);
    canvas.LineTo(0, 18 * scale);
    canvas.Arc(10 * scale, 18 * scale, 10 * scale, std::numbers::pi, 2.2 * std::numbers::pi);
    canvas.Rod(Paint::Gold, 5 * scale);
    canvas.Capsule(-100 * scale, 92 * scale, 0, 40 * scale, 5 * scale);
    canvas.Capsule(0, 40 * scale, 100 * scale, 92 * scale, 5 * scale);
    canvas.Capsule(-100 * scale, 92 * scale, 100 * scale, 92 * scale, 5 * scale);
    canvas.Silhouette(Paint::Gold);
    // The two straps run from the hanger's bar down to the neckline's edges, at y 100.
    canvas.Polygon({-22 * scale, 84 * scale, -12 * scale, 84 * scale, -10 * scale, 100 * scale, -24 * scale, 100 * scale});
    canvas.FillAndOutline(dress);
    canvas.Polygon({22 * scale, 84 * scale, 12 * scale, 84 * scale, 10 * scale, 100 * scale, 24 * scale, 100 * scale});
    canvas.FillAndOutline(dress);
    // The dress path is built again before each of fill, clip and outline. The dots are drawn only
    // under the clip, which ends at the inner Restore, and the outline goes on last so that it
    // covers the dots' cut edges.
    DressPath(canvas, scale);
    canvas.Fill(dress);
    canvas.Save();
    DressPath(canvas, scale);
    canvas.Clip();
    // There are six rows of dots, y 215 to 335 in steps of 24, with odd rows shifted 15. There are
    // nine columns, 30 apart.
    for (int row = 0; row < 6; ++row) {
        for (int column = -4; column <= 4; ++column) {
            canvas.Circle((column * 30 + (row % 2) * 15) * scale, (215 + row * 24) * scale, 5 * scale);
            canvas.Fill(dots);
        }
    }
    canvas.Restore();
    DressPath(canvas, scale);
    canvas.Outline();
    // The belt spans plus or minus 47 at y 180 to 196, slightly wider than the waist's plus or
    // minus 44 at y 190.
    canvas.RoundedRect(-47 * scale, 180 * scale, 94 * scale, 16 * scale, 4 * scale);
    canvas.FillAndOutline(Paint::Gold);
    canvas.Restore();
}

// Splash: a dress in a spotlight of rays, sparkles around, and a ribbon below for the title.
std::vector<std::uint8_t> Splash() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.Rect(0, 0, kScreenWidth, kScreenHeight);
    canvas.Fill(Paint::Plum);
    const double cx = 400, cy = 250;
    // Only even rays are drawn, which gives 12 wedges of 15 degrees, each followed by an equal
    // gap. A length of 700 passes the farthest corner from (400, 250), which is about 531 away.
    for (int ray = 0; ray < 24; ray += 2) {
        const double a = ray * std::numbers::pi / 12, b = (ray + 1) * std::numbers::pi / 12;
        canvas.Polygon({cx, cy, cx + 700 * std::cos(a), cy + 700 * std::sin(a), cx + 700 * std::cos(b),
                        cy + 700 * std::sin(b)});
        canvas.Fill(Paint::Berry);
    }
    SeededRandom random(20240611);
    const Paint confetti[] = {Paint::Butter, Paint::Mint, Paint::Sky, Paint::Blush, Paint::Lilac};
    // Dots within 215 px of the spotlight's centre, or in the ribbon's band from y 440 to 560, are
    // skipped, so fewer than 70 are drawn. Position and colour are drawn before the test, and the
    // radius only for kept dots.
    for (int i = 0; i < 70; ++i) {
        const double x = random.Between(10, 790), y = random.Between(10, 590);
        const Paint paint = confetti[random.Next() % 5];
        if (std::hypot(x - cx, y - cy) < 215 || (y > 440 && y < 560)) continue;
        canvas.Circle(x, y, random.Between(3, 6));
        canvas.Fill(paint);
    }
    // The rose disc of radius 200 spans y 50 to 450. It holds the dress, which hangs from y 72
    // down to past 402.
    canvas.Circle(cx, cy, 200);
    canvas.FillAndOutline(Paint::Rose);
    canvas.Circle(cx, cy, 184);
    canvas.Line(Paint::Blush, 3, 9);
    // The hook is at y 72, and scale 1 puts the hem at 402 before the scallops.
    DressOnHanger(canvas, cx, 72, 1.0, Paint::Chalk, Paint::Blush);
    Sparkle(canvas, 205, 130, 26, Paint::Butter);
    Sparkle(canvas, 610, 170, 20, Paint::Butter);
    Sparkle(canvas, 585, 380, 14, Paint::Snow);
    Sparkle(canvas, 190, 360, 16, Paint::Snow);
    // The ribbon: folded tails behind a wide band.
    canvas.Polygon({150, 470, 230, 470, 230, 548, 150, 548, 175, 509});
    canvas.FillAndOutline(Paint::Berry);
    canvas.Polygon({650, 470, 570, 470, 570, 548, 650, 548, 625, 509});
    canvas.FillAndOutline(Paint::Berry);
    canvas.Rect(200, 458, 400, 80);
    canvas.FillAndOutline(Paint::Cream);
    // The two rules run 8 px inside the band's top and bottom edges.
    canvas.MoveTo(208, 466);
    canvas.LineTo(592, 466);
    canvas.MoveTo(208, 530);
    canvas.LineTo(592, 530);
    canvas.Line(Paint::Rose, 2, 6);
    return EncodeOpaque(canvas);
}

void PottedPlant(Canvas& canvas, double x, double floor) {
    // Each row is an offset in x and y from the pot, followed by the leaf's turn. The offsets are
    // scaled by 0.5 and 0.45 about a point 70 above the floor.
    const double leaves[][3] = {{-30, -95, -0.7}, {28, -100, 0.6}, {-8, -130, -0.15}, {12, -120, 0.25}, {-40, -60, -1.1},
                                {40, -65, 1.1}};
    for (const auto& leaf : leaves) {
        canvas.Save();
        canvas.Translate(x + leaf[0] * 0.5, floor - 70 + leaf[1] * 0.45);
        canvas.Rotate(leaf[2]);
        // The ellipse is centred 20 above its origin, so that each leaf grows up from its turned
        // base. The leaves come first, so the pot covers their stems.
        canvas.Ellipse(0, -20, 14, 36);
        canvas.FillAndOutline(Paint::Leaf);
        canvas.Restore();
    }
    // The pot narrows from 76 wide at floor - 80 to 56 wide near the floor, under a rim 84 wide.
    canvas.Polygon({x - 38, floor - 80, x + 38, floor - 80, x + 28, floor - 2, x - 28, floor - 2});
    canvas.FillAndOutline(Paint::Coral);
    canvas.Rect(x - 42, floor - 88, 84, 16);
    canvas.FillAndOutline(Paint::Apricot);
}

// A shop-window mannequin in a dress on its stand.
void Mannequin(Canvas& canvas, double x, double top, Paint dress) {
    // The stand is drawn first so that the dress, which reaches top + 196, covers the top of its
    // pole.
    canvas.MoveTo(x, top + 190);
    canvas.LineTo(x, top + 214);
    canvas.Rod(Paint::Cocoa, 6);
    canvas.Ellipse(x, top + 218, 34, 7);
    canvas.FillAndOutline(Paint::Cocoa);
    canvas.Capsule(x, top - 8, x, top + 6, 7);
    canvas.FillAndOutline(Paint::Sand);
    canvas.Polygon({x - 34, top + 10, x + 34, top + 10, x + 24, top + 70, x - 24, top + 70});
    canvas.FillAndOutline(Paint::Sand);
    // The dress hangs from the shoulders at plus or minus 30, narrows to plus or minus 22 at the
    // waist (top + 70), and flares to plus or minus 60. The belt then covers the waist from top +
    // 64 to top + 74.
    canvas.Polygon({x - 30, top + 14, x + 30, top + 14, x + 22, top + 70, x + 60, top + 196, x - 60, top + 196, x - 22,
                    top + 70});
    canvas.FillAndOutline(dress);
    canvas.Rect(x - 24, top + 64, 48, 10);
    canvas.FillAndOutline(Paint::Butter);
}

// Main menu: a boutique wall under a striped awning, a shop window with a mannequin on the left, a
// plant on the right, and plain wall in the middle and right for the menu's buttons. The counter's
// front has one long panel on the left, where the greeting stands, and boxes beside it.
std::vector<std::uint8_t> MenuBackground() {
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.WallOrFloor(0, 0, kScreenWidth, 470, Paint::Blush, Paint::Cream);
    for (int x = 20; x < kScreenWidth; x += 60) {
        canvas.Rect(x, 0, 22, 400);
        canvas.Fill(Paint::Snow, 0.22);
    }
    // The counter runs from -4 to 804, past both sides of the canvas, so only its top and bottom
    // edges show an outline.
    canvas.Rect(-4, 400, kScreenWidth + 8, 70);
    canvas.FillAndOutline(Paint::Chalk);
    canvas.RoundedRect(14, 412, 376, 46, 6);
    canvas.Line(Paint::Sand, 2);
    // Boxes start at 410, 542 and 674. The last spans 674 to 786, and a fourth box at 806 falls
    // outside the loop.
    for (int x = 410; x < kScreenWidth; x += 132) {
        canvas.RoundedRect(x, 412, 112, 46, 6);
        canvas.Line(Paint::Sand, 2);
    }
    canvas.WallOrFloor(0, 470, kScreenWidth, 130, Paint::Sand, Paint::Cocoa);
    canvas.MoveTo(0, 470);
    canvas.LineTo(kScreenWidth, 470);
    canvas.Outline();
    for (int row = 0; row < 3; ++row) {
        const double y = 500 + row * 36;
        canvas.MoveTo(0, y);
        canvas.LineTo(kScreenWidth, y);
        // Joints are 180 apart and start at 60 or 150 on alternate rows. Row 0's joints reach up
        // to the floor's top edge at 470, since that row is only 30 below it, while the other
        // rows' joints span their full 36 rows.
        for (int x = (row % 2) * 90 + 60; x < kScreenWidth; x += 180) {
            canvas.MoveTo(x, y - (row == 0 ? 30 : 36));
            canvas.LineTo(x, y);
        }
        canvas.Line(Paint::Cocoa, 2);
    }
    canvas.Ellipse(470, 545, 230, 36);
    canvas.FillAndOutline(Paint::Rose);
    canvas.Ellipse(470, 545, 212, 27);
    canvas.Line(Paint::Blush, 2, 6);
    // The shop window.
    canvas.RoundedRect(40, 120, 220, 270, 10);
    canvas.FillAndOutline(Paint::Sky);
    canvas.Polygon({70, 140, 110, 140, 60, 250, 60, 200});
    canvas.Fill(Paint::Snow, 0.45);
    // The mannequin goes in after the glass and the glare. The frame and its outline are then
    // redrawn over it, so that the frame covers its edges.
    Mannequin(canvas, 150, 160, Paint::Teal);
    canvas.RoundedRect(40, 120, 220, 270, 10);
    canvas.Line(Paint::Chalk, 8);
    canvas.RoundedRect(40, 120, 220, 270, 10);
    canvas.Outline();
    canvas.RoundedRect(30, 384, 240, 18, 4);
    canvas.FillAndOutline(Paint::Chalk);
    // A floor value of 472 puts the pot's base at 470, on the line between wall and floor.
    PottedPlant(canvas, 730, 472);
    // The awning: stripes with a scalloped edge.
    for (int i = 0; i < 16; ++i) {
        const double x = i * 50;
        canvas.Rect(x, 0, 50, 62);
        canvas.Fill(i % 2 == 0 ? Paint::Rose : Paint::Chalk);
        canvas.MoveTo(x + 50, 62);
        canvas.Arc(x + 25, 62, 25, 0, std::numbers::pi);
        canvas.Close();
        canvas.Fill(i % 2 == 0 ? Paint::Rose : Paint::Chalk);
    }
    // All 16 scallops are collected into one path and outlined in a single call. Each MoveTo
    // starts a new arc at its stripe's right edge.
    for (int i = 0; i < 16; ++i) {
        canvas.MoveTo(i * 50 + 50, 62);
        canvas.Arc(i * 50 + 25, 62, 25, 0, std::numbers::pi);
    }
    canvas.Outline();
    return EncodeOpaque(canvas);
}

}  // namespace

// Each output path is paired with the function that draws it. No picture is drawn here.
std::vector<Picture> ScreenPictures() {
    return {
        {"screens/menu_background.png", MenuBackground},
        {"screens/splash.png", Splash},
    };
}
