// The shoppers and what floats around them (hearts, speech bubble, catalogue, coin),
// and the client dock: its pads, drawn white so the game's colour tint shows, the untinted
// overlay with the dock's stitch, and the analyzer's three lamps.
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

std::vector<std::uint8_t> Encode(Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = canvas.StraightRgba();
    return EncodePng(rgba, canvas.Width(), canvas.Height(), !IsOpaque(rgba));
}

// A heart of two lobes and a point, as the patience block shows it: three to a row, 10 px apart,
// so that a customer's block stays clear of the next one's in the queue, 50 px along, and of the
// treat counter above the line. Berry, not rose: it reads on its plate and on the pink rug alike.
std::vector<std::uint8_t> Heart() {
    Canvas canvas(10, 10, Edges::Smooth);
    canvas.Circle(3.3, 3.8, 2.3);
    canvas.Circle(6.7, 3.8, 2.3);
    canvas.Polygon({1.1, 4.9, 5, 9, 8.9, 4.9, 5, 2.6});
    canvas.Silhouette(Paint::Berry);
    canvas.Circle(3, 3.2, 0.8);
    canvas.Fill(Paint::Blush);
    return Encode(canvas);
}

// The plate under a customer's block of hearts (two rows of three, 10 px apart, with 2 px around):
// the hearts read on it whatever lies beneath, a rug's edge or the boards.
std::vector<std::uint8_t> HeartsPlate() {
    Canvas canvas(34, 24, Edges::Smooth);
    canvas.RoundedRect(1, 1, 32, 22, 6);
    canvas.FillAndOutline(Paint::Chalk);
    return Encode(canvas);
}

// A rounded speech bubble with its tail down to the left; the wished accessory sits inside.
std::vector<std::uint8_t> Bubble() {
    Canvas canvas(60, 52, Edges::Smooth);
    canvas.RoundedRect(3, 3, 54, 38, 14);
    canvas.Polygon({12, 36, 8, 49, 24, 38});
    canvas.Silhouette(Paint::Chalk);
    return Encode(canvas);
}

// An open catalogue: two lilac covers with cream pages and a stitched spine.
std::vector<std::uint8_t> Catalog() {
    Canvas canvas(40, 30, Edges::Smooth);
    canvas.Polygon({3, 6, 20, 3, 37, 6, 37, 27, 20, 24, 3, 27});
    canvas.FillAndOutline(Paint::Lilac);
    canvas.Polygon({6, 8, 19, 6, 19, 22, 6, 24});
    canvas.FillAndOutline(Paint::Cream);
    canvas.Polygon({21, 6, 34, 8, 34, 24, 21, 22});
    canvas.FillAndOutline(Paint::Cream);
    canvas.MoveTo(9, 12);
    canvas.LineTo(16, 11);
    canvas.Line(Paint::Rose, 2);
    canvas.MoveTo(24, 11);
    canvas.LineTo(31, 12);
    canvas.Line(Paint::Teal, 2);
    return Encode(canvas);
}

// A gold coin with a stitched rim: the customer is ready to pay.
std::vector<std::uint8_t> Dollar() {
    Canvas canvas(30, 30, Edges::Smooth);
    canvas.Circle(15, 15, 12);
    canvas.FillAndOutline(Paint::Gold);
    canvas.Circle(15, 15, 8);
    canvas.Line(Paint::Butter, 2, 3);
    canvas.Circle(15, 15, 3);
    canvas.Fill(Paint::Butter);
    return Encode(canvas);
}

// Shoppers: four frames of 48 x 100 side by side: idle, happy (arms up), unhappy (head low) and
// mad (arms on the hips). The dress carries the customer's colour.
constexpr int kShopperWidth = 48;
constexpr int kShopperHeight = 100;

void Shopper(Canvas& canvas, int frame, Paint dress) {
    canvas.Save();
    canvas.Translate(kShopperWidth * frame, 0);
    const double head = frame == 2 ? 24 : 20;
    // Arms first, behind the dress.
    if (frame == 1) {
        canvas.MoveTo(14, 40);
        canvas.LineTo(6, 18);
        canvas.MoveTo(34, 40);
        canvas.LineTo(42, 18);
    } else if (frame == 3) {
        canvas.MoveTo(14, 38);
        canvas.LineTo(4, 54);
        canvas.LineTo(13, 60);
        canvas.MoveTo(34, 38);
        canvas.LineTo(44, 54);
        canvas.LineTo(35, 60);
    } else {
        canvas.MoveTo(14, 40);
        canvas.LineTo(10, 64);
        canvas.MoveTo(34, 40);
        canvas.LineTo(38, 64);
    }
    canvas.Rod(Paint::Apricot, 6);
    canvas.Capsule(19, 80, 19, 95, 3.5);
    canvas.Capsule(29, 80, 29, 95, 3.5);
    canvas.Fill(Paint::Apricot);
    canvas.Capsule(19, 80, 19, 95, 3.5);
    canvas.Outline();
    canvas.Capsule(29, 80, 29, 95, 3.5);
    canvas.Outline();
    canvas.Polygon({16, 34, 32, 34, 40, 84, 8, 84});
    canvas.FillAndOutline(dress);
    canvas.MoveTo(11, 78);
    canvas.LineTo(37, 78);
    canvas.Line(Paint::Chalk, 2, 4);
    canvas.Circle(24, head - 2, 12);
    canvas.FillAndOutline(Paint::Cocoa);
    canvas.Circle(24, head, 10);
    canvas.FillAndOutline(Paint::Apricot);
    canvas.Circle(20, head - 1, 1.5);
    canvas.Fill(Paint::Ink);
    canvas.Circle(28, head - 1, 1.5);
    canvas.Fill(Paint::Ink);
    if (frame == 1) {
        canvas.Arc(24, head + 3, 4, 0.2, 2.9);
    } else if (frame == 0) {
        canvas.MoveTo(21, head + 5);
        canvas.LineTo(27, head + 5);
    } else {
        canvas.Arc(24, head + 8, 4, 3.5, 5.9);
    }
    canvas.Line(Paint::Ink, 1.5);
    canvas.Restore();
}

std::vector<std::uint8_t> Shoppers(Paint dress) {
    Canvas canvas(kShopperWidth * 4, kShopperHeight, Edges::Smooth);
    for (int frame = 0; frame < 4; ++frame) Shopper(canvas, frame, dress);
    return Encode(canvas);
}

std::vector<std::uint8_t> ShopperRed() { return Shoppers(Paint::Coral); }
std::vector<std::uint8_t> ShopperBlue() { return Shoppers(Paint::Sky); }
std::vector<std::uint8_t> ShopperGreen() { return Shoppers(Paint::Leaf); }

// Pads: a white oval mat; hovered it lifts a little, occupied it is pressed flat.
constexpr int kPadWidth = 110;
constexpr int kPadHeight = 64;

std::vector<std::uint8_t> Pad(double lift, double squash) {
    Canvas canvas(kPadWidth, kPadHeight, Edges::Smooth);
    canvas.Ellipse(55, 36, 50, 22 * squash);
    canvas.Fill(Paint::Ink, 0.2);
    canvas.Ellipse(55, 32 - lift, 50, 22 * squash);
    canvas.FillAndOutline(Paint::Snow);
    return Encode(canvas);
}

std::vector<std::uint8_t> PadIdle() { return Pad(0, 1.0); }
std::vector<std::uint8_t> PadOver() { return Pad(3, 1.0); }
std::vector<std::uint8_t> PadDown() { return Pad(0, 0.85); }

// The overlay keeps its own colours over the tinted mat: the stitch round its edge.
std::vector<std::uint8_t> Overlay(double lift, double squash, Paint stitch) {
    Canvas canvas(kPadWidth, kPadHeight, Edges::Smooth);
    canvas.Ellipse(55, 32 - lift, 42, 16 * squash);
    canvas.Line(stitch, 2, 5);
    return Encode(canvas);
}

std::vector<std::uint8_t> OverlayIdle() { return Overlay(0, 1.0, Paint::Chalk); }
std::vector<std::uint8_t> OverlayOver() { return Overlay(3, 1.0, Paint::Butter); }
std::vector<std::uint8_t> OverlayDown() { return Overlay(0, 0.85, Paint::Chalk); }

// The analyzer: a small cabinet on a stalk with a lamp, three frames of 36 x 56: resting (stone),
// working (mint) and done (butter).
std::vector<std::uint8_t> Analyzer() {
    Canvas canvas(36 * 3, 56, Edges::Smooth);
    const Paint lamps[] = {Paint::Stone, Paint::Mint, Paint::Butter};
    for (int frame = 0; frame < 3; ++frame) {
        const double x = 36.0 * frame;
        canvas.MoveTo(x + 18, 34);
        canvas.LineTo(x + 18, 52);
        canvas.Rod(Paint::Slate, 4);
        canvas.RoundedRect(x + 4, 4, 28, 32, 6);
        canvas.FillAndOutline(Paint::Plum);
        canvas.RoundedRect(x + 9, 9, 18, 12, 3);
        canvas.FillAndOutline(Paint::Sky);
        canvas.Circle(x + 18, 28, 4);
        canvas.FillAndOutline(lamps[frame]);
    }
    return Encode(canvas);
}

}  // namespace

std::vector<Picture> CustomerPictures() {
    return {
        {"customers/bubble_small.png", Bubble},
        {"customers/catalog.png", Catalog},
        {"customers/dollar.png", Dollar},
        {"customers/heart_full.png", Heart},
        {"customers/hearts_plate.png", HeartsPlate},
        {"customers/shopper_blue.png", ShopperBlue},
        {"customers/shopper_green.png", ShopperGreen},
        {"customers/shopper_red.png", ShopperRed},
        {"docks/client/analyzer_mk1.png", Analyzer},
        {"docks/client/overlay_down.png", OverlayDown},
        {"docks/client/overlay_idle.png", OverlayIdle},
        {"docks/client/overlay_over.png", OverlayOver},
        {"docks/client/pad_down.png", PadDown},
        {"docks/client/pad_idle.png", PadIdle},
        {"docks/client/pad_over.png", PadOver},
    };
}
