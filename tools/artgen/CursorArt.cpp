// The five game cursors. The software cursor is blitted with white as its colour key and no
// blending, so every pixel is either the key (pure white, alpha 0) or an opaque figure pixel, the
// figure's own white is Snow (254), and the edges are hard. Each click point sits on the figure's
// tip or grip at the hot spot the cursor table gives it.
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

constexpr int kCursorSide = 32;

std::vector<std::uint8_t> Keyed(Canvas& canvas) {
    std::vector<std::uint8_t> rgba = canvas.StraightRgba();
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
            continue;
        }
        rgba[i + 3] = 255;
        if (rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255) rgba[i + 2] = 254;
    }
    return EncodePng(rgba, kCursorSide, kCursorSide, true);
}

// Hot spot (3, 4): the arrow's point.
std::vector<std::uint8_t> Arrow() {
    Canvas canvas(kCursorSide, kCursorSide, Edges::Hard);
    canvas.Polygon({4, 5, 4, 25, 9, 20.5, 12.5, 28, 16.5, 26.5, 13, 19, 19.5, 19});
    canvas.FillAndOutline(Paint::Snow);
    return Keyed(canvas);
}

// A pointing hand whose fingertip is centred on (4.5, tipY); the three curled fingers and the palm
// sit to its right. Pressed, the finger is shorter and two small ticks mark the click.
std::vector<std::uint8_t> PointingHand(double tipY, bool pressed) {
    Canvas canvas(kCursorSide, kCursorSide, Edges::Hard);
    canvas.Capsule(4.5, tipY, 4.5, 19, 2.5);
    canvas.Capsule(9.5, 13, 9.5, 19, 2.5);
    canvas.Capsule(14.5, 14, 14.5, 20, 2.5);
    canvas.Capsule(19.5, 15.5, 19.5, 20.5, 2.5);
    canvas.RoundedRect(2, 17, 20.5, 10.5, 4);
    canvas.Silhouette(Paint::Snow);
    for (double x : {12.0, 17.0}) {
        canvas.MoveTo(x, 15 + (x - 12) / 5);
        canvas.LineTo(x, 21);
        canvas.Line(Paint::Ink, Canvas::kOutlineWidth);
    }
    canvas.MoveTo(7, 23);
    canvas.LineTo(12, 25);
    canvas.Line(Paint::Ink, Canvas::kOutlineWidth);
    if (pressed) {
        canvas.MoveTo(10, 6);
        canvas.LineTo(13, 3);
        canvas.MoveTo(11, 10);
        canvas.LineTo(15, 9);
        canvas.Line(Paint::Ink, Canvas::kOutlineWidth);
    }
    return Keyed(canvas);
}

// Hot spot (4, 2): the raised fingertip.
std::vector<std::uint8_t> HandClickUp() { return PointingHand(6.5, false); }

// Hot spot (2, 3): the fingertip pressed down one pixel.
std::vector<std::uint8_t> HandClickDown() { return PointingHand(7.0, true); }

// Hot spot (11, 10): on the knuckles of a fist that holds what it drags; the thumb wraps the
// front.
std::vector<std::uint8_t> HandClosed() {
    Canvas canvas(kCursorSide, kCursorSide, Edges::Hard);
    canvas.Capsule(8, 11.5, 8, 15, 3);
    canvas.Capsule(13.5, 10, 13.5, 15, 3);
    canvas.Capsule(19, 10.5, 19, 15, 3);
    canvas.Capsule(24, 12.5, 24, 16, 3);
    canvas.RoundedRect(5, 13, 23, 14, 5);
    canvas.Silhouette(Paint::Snow);
    for (double x : {10.75, 16.25, 21.5}) {
        canvas.MoveTo(x, 10 + (x > 20 ? 1.5 : 0));
        canvas.LineTo(x, 12.5 + (x > 20 ? 1.5 : 0));
        canvas.Line(Paint::Ink, Canvas::kOutlineWidth);
    }
    canvas.Capsule(6.5, 17, 16, 22.5, 2.5);
    canvas.FillAndOutline(Paint::Snow);
    return Keyed(canvas);
}

// Hot spot (17, 23): the middle of an open palm, fingers spread, ready to pick a customer up.
std::vector<std::uint8_t> HandOpen() {
    Canvas canvas(kCursorSide, kCursorSide, Edges::Hard);
    canvas.Capsule(9.5, 8, 10.5, 18, 2.3);
    canvas.Capsule(14.5, 4.5, 14.5, 17, 2.3);
    canvas.Capsule(19.5, 5, 19, 17, 2.3);
    canvas.Capsule(24.5, 8.5, 23, 18, 2.2);
    canvas.Capsule(5, 15.5, 9.5, 22, 2.5);
    canvas.RoundedRect(7.5, 15, 18.5, 14, 5);
    canvas.Silhouette(Paint::Snow);
    for (double x : {12.25, 17.0, 21.5}) {
        canvas.MoveTo(x, 9);
        canvas.LineTo(x, 16);
        canvas.Line(Paint::Ink, Canvas::kOutlineWidth);
    }
    return Keyed(canvas);
}

}  // namespace

std::vector<Picture> CursorPictures() {
    return {
        {"cursors/arrow.png", Arrow},
        {"cursors/hand_click_down.png", HandClickDown},
        {"cursors/hand_click_up.png", HandClickUp},
        {"cursors/hand_closed.png", HandClosed},
        {"cursors/hand_open.png", HandOpen},
    };
}
