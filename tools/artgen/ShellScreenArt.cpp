// Pictures of the screens between shop days: the results' tall dialog and shop assistant, each
// city's shop wall with its upgraded floors and plants (800 x 600, laid over one another), and the
// upgrade pop-up's previews and frame.
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// Where the wall ends and the floor shows through.
constexpr double kSkirting = 250;

struct City {
    Paint wallTop, wallBottom, trim;
    Paint floorA, floorB;
};

// newyork, hollywood, london, paris, milan: the order of the shops.
constexpr City kCities[] = {
    {Paint::Sky, Paint::Chalk, Paint::Slate, Paint::Stone, Paint::Cream},
    {Paint::Blush, Paint::Cream, Paint::Gold, Paint::Sand, Paint::Butter},
    {Paint::Mint, Paint::Chalk, Paint::Teal, Paint::Slate, Paint::Stone},
    {Paint::Lilac, Paint::Chalk, Paint::Plum, Paint::Rose, Paint::Blush},
    {Paint::Apricot, Paint::Cream, Paint::Cocoa, Paint::Cocoa, Paint::Sand},
};

std::vector<std::uint8_t> Encode(Canvas& canvas, bool alpha) {
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), alpha);
}

// The wall down to the skirting, with three shop windows and a frieze; below it nothing, so the
// floor drawn under it shows.
template <int kShop>
std::vector<std::uint8_t> Wall() {
    const City& city = kCities[kShop];
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.WallOrFloor(0, 0, kScreenWidth, kSkirting, city.wallTop, city.wallBottom);
    canvas.Rect(0, kSkirting - 14, kScreenWidth, 14);
    canvas.FillAndOutline(city.trim);
    canvas.Rect(0, 0, kScreenWidth, 22);
    canvas.Fill(city.trim);
    for (int i = 0; i < 3; ++i) {
        const double x = 110 + i * 230;
        canvas.RoundedRect(x, 60, 120, 140, 60);
        canvas.FillAndOutline(Paint::Snow);
        canvas.RoundedRect(x + 10, 70, 100, 120, 50);
        canvas.Fill(city.wallTop, 0.6);
        canvas.MoveTo(x + 60, 70);
        canvas.LineTo(x + 60, 190);
        canvas.Line(city.trim, 4);
    }
    return Encode(canvas, true);
}

// The whole floor in tiles: mark 2 a plain checker, mark 3 a checker with inlaid diamonds.
template <int kShop, int kMark>
std::vector<std::uint8_t> Floor() {
    const City& city = kCities[kShop];
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    canvas.WallOrFloor(0, 0, kScreenWidth, kScreenHeight, city.floorB, city.floorA);
    constexpr double tile = 50;
    for (int row = 0; row < kScreenHeight / tile; ++row) {
        for (int column = 0; column < kScreenWidth / tile; ++column) {
            if ((row + column) % 2 != 0) continue;
            canvas.Rect(column * tile, row * tile, tile, tile);
            canvas.Fill(city.floorA, 0.5);
        }
    }
    if (kMark == 3) {
        for (int row = 0; row <= kScreenHeight / tile; ++row) {
            for (int column = 0; column <= kScreenWidth / tile; ++column) {
                const double x = column * tile, y = row * tile;
                canvas.Polygon({x, y - 9, x + 9, y, x, y + 9, x - 9, y});
                canvas.Fill(Paint::Gold);
            }
        }
    }
    return Encode(canvas, false);
}

void PottedPlant(Canvas& canvas, double x, double y, Paint pot, Paint bloom) {
    canvas.Ellipse(x - 26, y - 70, 30, 42);
    canvas.Ellipse(x + 26, y - 70, 30, 42);
    canvas.Ellipse(x, y - 100, 32, 46);
    canvas.Silhouette(Paint::Leaf);
    if (bloom != Paint::Leaf) {
        for (const double dx : {-22.0, 0.0, 22.0}) {
            canvas.Circle(x + dx, y - 100 + (dx == 0.0 ? -20 : 10), 9);
            canvas.FillAndOutline(bloom);
        }
    }
    canvas.Polygon({x - 30, y - 40, x + 30, y - 40, x + 22, y, x - 22, y});
    canvas.FillAndOutline(pot);
}

// Plants along the skirting: two green ones (mark 2), four in flower (mark 3).
template <int kShop, int kMark>
std::vector<std::uint8_t> Plants() {
    const City& city = kCities[kShop];
    Canvas canvas(kScreenWidth, kScreenHeight, Edges::Smooth);
    const double base = kSkirting + 30;
    if (kMark == 2) {
        for (const double x : {45.0, 755.0}) PottedPlant(canvas, x, base, city.trim, Paint::Leaf);
    } else {
        for (const double x : {45.0, 290.0, 510.0, 755.0}) PottedPlant(canvas, x, base, city.trim, Paint::Rose);
    }
    return Encode(canvas, true);
}

// A third-grade treat counter in the shop's colours: a tiered cake stand.
template <int kShop>
std::vector<std::uint8_t> TreatCounter() {
    const City& city = kCities[kShop];
    Canvas canvas(96, 96, Edges::Smooth);
    canvas.RoundedRect(12, 70, 72, 18, 6);
    canvas.FillAndOutline(city.trim);
    canvas.RoundedRect(20, 46, 56, 22, 8);
    canvas.FillAndOutline(Paint::Blush);
    canvas.RoundedRect(30, 24, 36, 20, 8);
    canvas.FillAndOutline(Paint::Cream);
    canvas.Circle(48, 16, 8);
    canvas.FillAndOutline(Paint::Berry);
    return Encode(canvas, true);
}

// The tally's dialog: a tall card with a ribbon across its top, within its edges, which holds the
// day's title. Centred on the screen, its inner panel (from x 22 to 518) holds the tally's five
// rows, 64 px apart from y 190 on the screen, with their labels starting at 172 and their values
// centred at 575; a seam parts each row from the next.
std::vector<std::uint8_t> TallDialog() {
    Canvas canvas(540, 470, Edges::Smooth);
    canvas.RoundedRect(4, 4, 532, 462, 28);
    canvas.FillAndOutline(Paint::Cream);
    canvas.RoundedRect(22, 70, 496, 370, 18);
    canvas.FillAndOutline(Paint::Chalk);
    canvas.RoundedRect(4, 18, 532, 46, 10);
    canvas.FillAndOutline(Paint::Rose);
    for (int i = 0; i < 4; ++i) {
        canvas.MoveTo(40, 157 + i * 64);
        canvas.LineTo(500, 157 + i * 64);
        canvas.Line(Paint::Sand, 2, 6);
    }
    return Encode(canvas, true);
}

// The board the upgrade screen's buttons stand on, below the shop's wall: a cream panel with a
// stitched seam (from 12 to 772 across), as the dialogs have, wide enough for five buttons of
// 140 px to a row and four rows, with the way on beneath them. It is as tall as the largest shop
// rug (291 to 568 down), so that no edge of a rug shows around it.
std::vector<std::uint8_t> UpgradePanel() {
    Canvas canvas(788, 296, Edges::Smooth);
    canvas.RoundedRect(8, 10, 778, 284, 22);
    canvas.Fill(Paint::Ink, 0.25);
    canvas.RoundedRect(3, 3, 778, 284, 22);
    canvas.FillAndOutline(Paint::Cream);
    canvas.RoundedRect(12, 12, 760, 266, 14);
    canvas.Line(Paint::Sand, 2, 6);
    return Encode(canvas, true);
}

// A cream plaque with a shadow, hung on the upgrade screen's wall under its title and its tips:
// the shops' walls run from pale to deep, and ink reads on the plaque whatever the wall.
template <int kWidth, int kHeight>
std::vector<std::uint8_t> WallPlaque() {
    Canvas canvas(kWidth, kHeight, Edges::Smooth);
    canvas.RoundedRect(6, 6, kWidth - 9, kHeight - 9, 12);
    canvas.Fill(Paint::Ink, 0.25);
    canvas.RoundedRect(3, 3, kWidth - 9, kHeight - 9, 12);
    canvas.FillAndOutline(Paint::Cream);
    return Encode(canvas, true);
}

// The frame laid over the floor preview's corner of floor.
std::vector<std::uint8_t> FloorFrame() {
    Canvas canvas(150, 150, Edges::Smooth);
    canvas.Rect(3, 3, 144, 144);
    canvas.Line(Paint::Gold, 10);
    canvas.Rect(3, 3, 144, 144);
    canvas.Outline();
    return Encode(canvas, true);
}

// The pop-up's preview of an upgrade: a round badge with the upgrade's emblem.
enum class Emblem { Shoe, Needle, Sparkle, Stripes, Cake, Hanger };

void DrawEmblem(Canvas& canvas, Emblem emblem) {
    switch (emblem) {
    case Emblem::Shoe:
        canvas.Polygon({40, 90, 80, 90, 110, 100, 112, 112, 40, 112});
        canvas.FillAndOutline(Paint::Berry);
        canvas.Rect(40, 60, 14, 32);
        canvas.FillAndOutline(Paint::Berry);
        break;
    case Emblem::Needle:
        canvas.Capsule(45, 105, 105, 45, 5);
        canvas.Silhouette(Paint::Slate);
        canvas.Circle(98, 52, 4);
        canvas.Fill(Paint::Chalk);
        break;
    case Emblem::Sparkle:
        canvas.Polygon({75, 35, 84, 66, 115, 75, 84, 84, 75, 115, 66, 84, 35, 75, 66, 66});
        canvas.FillAndOutline(Paint::Gold);
        break;
    case Emblem::Stripes:
        for (int i = 0; i < 4; ++i) {
            canvas.Rect(42 + i * 18, 40, 12, 70);
            canvas.FillAndOutline(i % 2 ? Paint::Teal : Paint::Rose);
        }
        break;
    case Emblem::Cake:
        canvas.RoundedRect(45, 78, 60, 28, 6);
        canvas.FillAndOutline(Paint::Blush);
        canvas.RoundedRect(55, 56, 40, 24, 6);
        canvas.FillAndOutline(Paint::Cream);
        canvas.Circle(75, 50, 7);
        canvas.FillAndOutline(Paint::Berry);
        break;
    case Emblem::Hanger:
        canvas.MoveTo(40, 95);
        canvas.LineTo(75, 65);
        canvas.LineTo(110, 95);
        canvas.Close();
        canvas.Line(Paint::Gold, 6);
        canvas.Arc(75, 55, 9, 3.14159, 7.0);
        canvas.Line(Paint::Gold, 4);
        break;
    }
}

template <Emblem kEmblem, Paint kBadge>
std::vector<std::uint8_t> Preview() {
    Canvas canvas(150, 150, Edges::Smooth);
    canvas.Circle(75, 75, 70);
    canvas.FillAndOutline(kBadge);
    DrawEmblem(canvas, kEmblem);
    return Encode(canvas, true);
}

}  // namespace

std::vector<Picture> ShellScreenPictures() {
    return {
        {"backgrounds/tall_dialog.png", TallDialog},
        {"upgrades/floor_frame.png", FloorFrame},
        {"upgrades/panel.png", UpgradePanel},
        {"upgrades/title_plaque.png", WallPlaque<340, 54>},
        {"upgrades/tips_plaque.png", WallPlaque<180, 42>},
        {"backgrounds/newyork.png", Wall<0>},
        {"backgrounds/hollywood.png", Wall<1>},
        {"backgrounds/london.png", Wall<2>},
        {"backgrounds/paris.png", Wall<3>},
        {"backgrounds/milan.png", Wall<4>},
        {"backgrounds/newyork_floor_mk2.png", Floor<0, 2>},
        {"backgrounds/newyork_floor_mk3.png", Floor<0, 3>},
        {"backgrounds/hollywood_floor_mk2.png", Floor<1, 2>},
        {"backgrounds/hollywood_floor_mk3.png", Floor<1, 3>},
        {"backgrounds/london_floor_mk2.png", Floor<2, 2>},
        {"backgrounds/london_floor_mk3.png", Floor<2, 3>},
        {"backgrounds/paris_floor_mk2.png", Floor<3, 2>},
        {"backgrounds/paris_floor_mk3.png", Floor<3, 3>},
        {"backgrounds/milan_floor_mk2.png", Floor<4, 2>},
        {"backgrounds/milan_floor_mk3.png", Floor<4, 3>},
        {"backgrounds/newyork_plants_mk2.png", Plants<0, 2>},
        {"backgrounds/newyork_plants_mk3.png", Plants<0, 3>},
        {"backgrounds/hollywood_plants_mk2.png", Plants<1, 2>},
        {"backgrounds/hollywood_plants_mk3.png", Plants<1, 3>},
        {"backgrounds/london_plants_mk2.png", Plants<2, 2>},
        {"backgrounds/london_plants_mk3.png", Plants<2, 3>},
        {"backgrounds/paris_plants_mk2.png", Plants<3, 2>},
        {"backgrounds/paris_plants_mk3.png", Plants<3, 3>},
        {"backgrounds/milan_plants_mk2.png", Plants<4, 2>},
        {"backgrounds/milan_plants_mk3.png", Plants<4, 3>},
        {"upgrades/treats_mk3_shop1.png", TreatCounter<0>},
        {"upgrades/treats_mk3_shop2.png", TreatCounter<1>},
        {"upgrades/treats_mk3_shop3.png", TreatCounter<2>},
        {"upgrades/treats_mk3_shop4.png", TreatCounter<3>},
        {"upgrades/treats_mk3_shop5.png", TreatCounter<4>},
        {"upgrades/shoes.png", Preview<Emblem::Shoe, Paint::Blush>},
        {"upgrades/fabricator.png", Preview<Emblem::Needle, Paint::Sky>},
        {"upgrades/doodazzler.png", Preview<Emblem::Sparkle, Paint::Lilac>},
        {"upgrades/patternizer.png", Preview<Emblem::Stripes, Paint::Cream>},
        {"upgrades/treats.png", Preview<Emblem::Cake, Paint::Mint>},
        {"upgrades/rack.png", Preview<Emblem::Hanger, Paint::Lilac>},
    };
}
