// The shop assistant the user steers, seen from above at a slant: two sheets of eight 56 x 96
// frames, one with empty hands and one holding a garment hanger in front. Each direction (front,
// back, left, right) has a standing frame and a stride frame, in that order, so frame
// 2 * direction is standing and 2 * direction + 1 is mid-step; the animation descriptions beside
// the sheets cut them the same way.
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

constexpr int kFrameWidth = 56;
constexpr int kFrameHeight = 96;
constexpr int kDirections = 4;
enum Direction { kFront = 0, kBack = 1, kLeft = 2, kRight = 3 };

// One figure with its feet near the bottom of the frame whose left edge is at x0.
void Figure(Canvas& canvas, double x0, int direction, bool stride, bool carrying) {
    const double cx = x0 + kFrameWidth / 2.0;
    const bool side = direction == kLeft || direction == kRight;
    const double facing = direction == kLeft ? -1.0 : 1.0;
    // Legs: apart mid-step, side by side standing.
    const double spread = stride ? 7.0 : 0.0;
    if (side) {
        canvas.Capsule(cx - spread * facing, 70, cx - spread * facing, 88, 4.5);
        canvas.FillAndOutline(Paint::Plum);
        canvas.Capsule(cx + spread * facing, 70, cx + spread * facing, 88, 4.5);
        canvas.FillAndOutline(Paint::Plum);
    } else {
        canvas.Capsule(cx - 6, 70, cx - 6, stride ? 84 : 88, 4.5);
        canvas.FillAndOutline(Paint::Plum);
        canvas.Capsule(cx + 6, 70, cx + 6, 88, 4.5);
        canvas.FillAndOutline(Paint::Plum);
    }
    // Dress: a trapezoid from the shoulders to the knees, with the boutique's stitched hem.
    canvas.Polygon({cx - 11, 36, cx + 11, 36, cx + 16, 74, cx - 16, 74});
    canvas.FillAndOutline(Paint::Rose);
    canvas.MoveTo(cx - 14, 69);
    canvas.LineTo(cx + 14, 69);
    canvas.Line(Paint::Chalk, 1.5, 3.0);
    // Head and hair: the back shows only hair, the sides a profile with the face to the front.
    canvas.Circle(cx, 24, 11);
    canvas.FillAndOutline(Paint::Apricot);
    if (direction == kBack) {
        canvas.Circle(cx, 23, 11);
        canvas.FillAndOutline(Paint::Cocoa);
    } else if (side) {
        canvas.Ellipse(cx - 4 * facing, 20, 9, 8);
        canvas.FillAndOutline(Paint::Cocoa);
        canvas.Circle(cx + 6 * facing, 25, 1.6);
        canvas.Fill(Paint::Ink);
    } else {
        canvas.Ellipse(cx, 16, 11, 6);
        canvas.FillAndOutline(Paint::Cocoa);
        canvas.Circle(cx - 4, 25, 1.6);
        canvas.Fill(Paint::Ink);
        canvas.Circle(cx + 4, 25, 1.6);
        canvas.Fill(Paint::Ink);
    }
    // Arms: hanging beside the dress, or reaching forward to hold the hanger.
    if (carrying && direction != kBack) {
        const double reach = side ? 14 * facing : 0.0;
        canvas.Capsule(cx - 9 + reach * 0.5, 42, cx - 4 + reach, 54, 3.5);
        canvas.FillAndOutline(Paint::Apricot);
        canvas.Capsule(cx + 9 + reach * 0.5, 42, cx + 4 + reach, 54, 3.5);
        canvas.FillAndOutline(Paint::Apricot);
        // The hanger's gold hook and bar, held at chest height.
        canvas.Arc(cx + reach, 46, 3.5, 3.14159, 6.28318);
        canvas.Rod(Paint::Gold, 2.0);
        canvas.Polygon({cx + reach, 49, cx + reach + 12, 56, cx + reach - 12, 56});
        canvas.Rod(Paint::Gold, 2.5);
    } else {
        const double swing = stride ? 3.0 : 0.0;
        canvas.Capsule(cx - 13, 40, cx - 15 - swing, 60, 3.5);
        canvas.FillAndOutline(Paint::Apricot);
        canvas.Capsule(cx + 13, 40, cx + 15 + swing, 60, 3.5);
        canvas.FillAndOutline(Paint::Apricot);
    }
}

std::vector<std::uint8_t> Sheet(bool carrying) {
    Canvas canvas(kFrameWidth * kDirections * 2, kFrameHeight, Edges::Smooth);
    for (int direction = 0; direction < kDirections; ++direction) {
        for (int stride = 0; stride < 2; ++stride) {
            Figure(canvas, (direction * 2 + stride) * kFrameWidth, direction, stride == 1, carrying);
        }
    }
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), true);
}

std::vector<std::uint8_t> HandsEmpty() { return Sheet(false); }
std::vector<std::uint8_t> HandsHanger() { return Sheet(true); }

}  // namespace

std::vector<Picture> PlayerPictures() {
    return {
        {"player/hands_empty.png", HandsEmpty},
        {"player/hands_hanger.png", HandsHanger},
    };
}
