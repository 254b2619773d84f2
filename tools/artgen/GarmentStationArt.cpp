// The garment stations: a dress form on its stand, a clothes rail (and the longer one an upgrade
// brings), and the recycling bin's sheet of three 48 x 60 frames: idle, lid open, and a paper ball
// dropping in. The bin's animation description beside the sheet cuts it the same way.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

constexpr int kBinFrameWidth = 48;
constexpr int kBinFrameHeight = 60;
constexpr int kBinFrames = 3;

std::vector<std::uint8_t> Encode(Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = canvas.StraightRgba();
    return EncodePng(rgba, canvas.Width(), canvas.Height(), !IsOpaque(rgba));
}

// A sewing form: a rounded torso on a pole, three feet, and a stitched tape at the waist.
std::vector<std::uint8_t> Mannequin() {
    Canvas canvas(64, 140, Edges::Smooth);
    canvas.Capsule(32, 70, 32, 128, 3);
    canvas.FillAndOutline(Paint::Slate);
    canvas.Polygon({12, 134, 32, 124, 52, 134, 48, 138, 32, 130, 16, 138});
    canvas.FillAndOutline(Paint::Slate);
    canvas.Circle(32, 8, 5);
    canvas.FillAndOutline(Paint::Cocoa);
    canvas.Polygon({22, 14, 42, 14, 54, 26, 50, 48, 44, 58, 50, 76, 14, 76, 20, 58, 14, 48, 10, 26});
    canvas.Silhouette(Paint::Cream);
    canvas.MoveTo(17, 56);
    canvas.LineTo(47, 56);
    canvas.Line(Paint::Rose, 2, 3);
    return Encode(canvas);
}

// A clothes rail: two poles on feet and a bar across the top; hangers hook under the bar.
std::vector<std::uint8_t> Rail(int width) {
    Canvas canvas(width, 110, Edges::Smooth);
    canvas.Capsule(10, 12, 10, 98, 3.5);
    canvas.FillAndOutline(Paint::Gold);
    canvas.Capsule(width - 10, 12, width - 10, 98, 3.5);
    canvas.FillAndOutline(Paint::Gold);
    canvas.Capsule(6, 12, width - 6, 12, 3);
    canvas.FillAndOutline(Paint::Gold);
    for (double foot : {10.0, double(width - 10)}) {
        canvas.Capsule(foot - 9, 102, foot + 9, 102, 3);
        canvas.FillAndOutline(Paint::Slate);
    }
    return Encode(canvas);
}

std::vector<std::uint8_t> Rack() { return Rail(150); }
// Six hangers 30 apart; no wider, so that it stands left of the machines' buttons and of where
// tips land.
std::vector<std::uint8_t> LargeRack() { return Rail(200); }

// One frame of the bin whose left edge is at x0: the lid shut, open, or open with a paper ball
// dropping in.
void Bin(Canvas& canvas, double x0, int frame) {
    const double cx = x0 + kBinFrameWidth / 2.0;
    canvas.Polygon({cx - 17, 22, cx + 17, 22, cx + 14, 58, cx - 14, 58});
    canvas.FillAndOutline(Paint::Leaf);
    // The recycling mark: three arrows chasing round.
    for (int arrow = 0; arrow < 3; ++arrow) {
        const double a = arrow * 2.0943951;
        canvas.Arc(cx, 40, 7, a, a + 1.6);
        canvas.Line(Paint::Snow, 2);
    }
    canvas.Save();
    if (frame == 0) {
        canvas.RoundedRect(cx - 20, 15, 40, 8, 3);
    } else {
        // Hinged at the back right, swung up.
        canvas.Translate(cx + 19, 21);
        canvas.Rotate(0.4);
        canvas.RoundedRect(-40, -4, 40, 8, 3);
    }
    canvas.FillAndOutline(Paint::Mint);
    canvas.Restore();
    if (frame == 2) {
        canvas.Circle(cx - 2, 14, 6);
        canvas.FillAndOutline(Paint::Chalk);
        canvas.MoveTo(cx - 6, 12);
        canvas.LineTo(cx + 1, 16);
        canvas.Line(Paint::Stone, 1);
    }
}

std::vector<std::uint8_t> RecycleBinSheet() {
    Canvas canvas(kBinFrameWidth * kBinFrames, kBinFrameHeight, Edges::Smooth);
    for (int frame = 0; frame < kBinFrames; ++frame) Bin(canvas, frame * kBinFrameWidth, frame);
    return Encode(canvas);
}

}  // namespace

std::vector<Picture> GarmentStationPictures() {
    return {
        {"stations/mannequin.png", Mannequin},
        {"stations/rack.png", Rack},
        {"stations/rack_large.png", LargeRack},
        {"stations/recycle_bin.png", RecycleBinSheet},
    };
}
