// The ui kit the window scripts build their dialogs from: button plates for each state, a dialog
// frame, and a slider's rail and thumb. No lettering: labels are strings drawn in our fonts.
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

// Every plate of a kind has the same size, so a button does not move when its state changes. The
// label area is the body's (width - 6) x 44 pixels; a pressed plate sinks onto its lip. The wide
// plates hold a player's name of 16 capitals on one line.
constexpr int kPlateWidth = 200;
constexpr int kWidePlateWidth = 280;
constexpr int kPlateHeight = 56;

struct PlateLook {
    Paint body;
    Paint lip;
    Paint shine;
    bool hasShine;
    bool pressed;
};

constexpr PlateLook kNormal{Paint::Rose, Paint::Berry, Paint::Blush, true, false};
constexpr PlateLook kHover{Paint::Blush, Paint::Rose, Paint::Snow, true, false};
// A pressed or checked plate is lilac: set apart from the rose ones, and light enough that the
// captions' ink reads on it as on them.
constexpr PlateLook kPressed{Paint::Lilac, Paint::Plum, Paint::Rose, false, true};

std::vector<std::uint8_t> Plate(const PlateLook& look, int width) {
    Canvas canvas(width, kPlateHeight, Edges::Smooth);
    const double top = look.pressed ? 8 : 3;
    const double body = width - 6;
    if (!look.pressed) {
        canvas.RoundedRect(3, 9, body, 44, 16);
        canvas.FillAndOutline(look.lip);
    }
    canvas.RoundedRect(3, top, body, 44, 16);
    canvas.FillAndOutline(look.body);
    if (look.hasShine) {
        canvas.RoundedRect(18, top + 6, body - 30, 7, 3.5);
        canvas.Fill(look.shine);
    }
    return Encode(canvas);
}

std::vector<std::uint8_t> ButtonNormal() { return Plate(kNormal, kPlateWidth); }
std::vector<std::uint8_t> ButtonHover() { return Plate(kHover, kPlateWidth); }
std::vector<std::uint8_t> ButtonPressed() { return Plate(kPressed, kPlateWidth); }
std::vector<std::uint8_t> WideButtonNormal() { return Plate(kNormal, kWidePlateWidth); }
std::vector<std::uint8_t> WideButtonHover() { return Plate(kHover, kWidePlateWidth); }
std::vector<std::uint8_t> WideButtonPressed() { return Plate(kPressed, kWidePlateWidth); }

// A cream panel with a rose title band and a stitched seam, on a soft flat shadow.
std::vector<std::uint8_t> DialogFrame() {
    Canvas canvas(440, 320, Edges::Smooth);
    canvas.RoundedRect(12, 14, 424, 302, 22);
    canvas.Fill(Paint::Ink, 0.25);
    canvas.RoundedRect(3, 3, 424, 302, 22);
    canvas.Fill(Paint::Cream);
    canvas.Save();
    canvas.RoundedRect(3, 3, 424, 302, 22);
    canvas.Clip();
    canvas.Rect(0, 0, 440, 58);
    canvas.FillAndOutline(Paint::Rose);
    canvas.Restore();
    canvas.MoveTo(20, 48);
    canvas.LineTo(410, 48);
    canvas.Line(Paint::Blush, 2, 6);
    canvas.RoundedRect(15, 71, 400, 222, 12);
    canvas.Line(Paint::Sand, 2, 6);
    canvas.RoundedRect(3, 3, 424, 302, 22);
    canvas.Outline();
    return Encode(canvas);
}

// The box of a text field: a warm white inlay with a quiet inner shade along its top, so a field
// reads as a place to type even while it is empty. One size per kind of field: the name dialog's
// 300 x 40 and the submit form's 220 x 30.
std::vector<std::uint8_t> FieldBox(int width, int height) {
    Canvas canvas(width, height, Edges::Smooth);
    const double w = width - 2, h = height - 2, radius = height * 0.225;
    canvas.RoundedRect(1, 1, w, h, radius);
    canvas.Fill(Paint::Chalk);
    canvas.MoveTo(10, 5);
    canvas.LineTo(width - 10, 5);
    canvas.Line(Paint::Sand, 2);
    canvas.RoundedRect(1, 1, w, h, radius);
    canvas.Outline();
    return Encode(canvas);
}

std::vector<std::uint8_t> TextField() { return FieldBox(300, 40); }
std::vector<std::uint8_t> SmallTextField() { return FieldBox(220, 30); }

// The rail is a ribbon drawn once and cut in three: its ends and a middle that is the same in every
// column, so stretching it keeps it straight.
constexpr int kRailCap = 12;
constexpr int kRailMiddle = 16;
constexpr int kRailHeight = 16;

std::vector<std::uint8_t> RailPiece(int from, int width) {
    Canvas canvas(2 * kRailCap + kRailMiddle, kRailHeight, Edges::Smooth);
    canvas.RoundedRect(1, 2, 2 * kRailCap + kRailMiddle - 2, 12, 6);
    canvas.FillAndOutline(Paint::Butter);
    canvas.MoveTo(7, 8);
    canvas.LineTo(2 * kRailCap + kRailMiddle - 7, 8);
    canvas.Line(Paint::Gold, 2);
    const std::vector<std::uint8_t> piece = canvas.Crop(canvas.StraightRgba(), from, 0, width, kRailHeight);
    return EncodePng(piece, width, kRailHeight, true);
}

std::vector<std::uint8_t> RailLeft() { return RailPiece(0, kRailCap); }
std::vector<std::uint8_t> RailMiddle() { return RailPiece(kRailCap, kRailMiddle); }
std::vector<std::uint8_t> RailRight() { return RailPiece(kRailCap + kRailMiddle, kRailCap); }

// The thumb is a sewing button, 40 px so it is easy to catch.
std::vector<std::uint8_t> Thumb(Paint body, Paint ring) {
    Canvas canvas(40, 40, Edges::Smooth);
    canvas.Circle(20, 20, 17);
    canvas.FillAndOutline(body);
    canvas.Circle(20, 20, 12);
    canvas.Line(ring, 2.5);
    for (double x : {16.0, 24.0}) {
        for (double y : {16.0, 24.0}) {
            canvas.Circle(x, y, 2.2);
            canvas.Fill(Paint::Ink);
        }
    }
    return Encode(canvas);
}

std::vector<std::uint8_t> ThumbNormal() { return Thumb(Paint::Gold, Paint::Apricot); }
std::vector<std::uint8_t> ThumbHover() { return Thumb(Paint::Butter, Paint::Gold); }

// The tick over a fashion tip the player has been sent to fetch: a mint badge, easy to see on any
// floor.
std::vector<std::uint8_t> Checkmark() {
    Canvas canvas(24, 24, Edges::Smooth);
    canvas.Circle(12, 12, 10);
    canvas.FillAndOutline(Paint::Mint);
    canvas.MoveTo(7, 12.5);
    canvas.LineTo(10.5, 16);
    canvas.LineTo(17, 8);
    canvas.Rod(Paint::Snow, 3.0);
    return Encode(canvas);
}

// A tick box for the options and the "remember me" of a form: its state reads at a glance, a
// tick or none. 40 px so it is easy to hit; the box lightens under the pointer.
std::vector<std::uint8_t> TickBox(Paint box, bool ticked) {
    Canvas canvas(40, 40, Edges::Smooth);
    canvas.RoundedRect(4, 4, 32, 32, 7);
    canvas.FillAndOutline(box);
    if (ticked) {
        canvas.MoveTo(11, 20.5);
        canvas.LineTo(17.5, 27);
        canvas.LineTo(29, 12);
        canvas.Rod(Paint::Berry, 5.0);
    }
    return Encode(canvas);
}

std::vector<std::uint8_t> TickBoxOff() { return TickBox(Paint::Chalk, false); }
std::vector<std::uint8_t> TickBoxOn() { return TickBox(Paint::Chalk, true); }
std::vector<std::uint8_t> TickBoxOffHover() { return TickBox(Paint::Blush, false); }
std::vector<std::uint8_t> TickBoxOnHover() { return TickBox(Paint::Blush, true); }

// The badges of the more-games panel: the games site (a hanger) and the studio (a needle and its
// thread). Badges, not lettering: the names beside them are strings.
std::vector<std::uint8_t> SiteLogo() {
    Canvas canvas(64, 64, Edges::Smooth);
    canvas.Circle(32, 32, 28);
    canvas.FillAndOutline(Paint::Lilac);
    canvas.MoveTo(13, 44);
    canvas.LineTo(32, 29);
    canvas.LineTo(51, 44);
    canvas.Close();
    canvas.Line(Paint::Gold, 4);
    canvas.Arc(32, 22, 6, 3.14159, 7.0);
    canvas.Line(Paint::Gold, 3);
    return Encode(canvas);
}

std::vector<std::uint8_t> StudioLogo() {
    Canvas canvas(64, 64, Edges::Smooth);
    canvas.Circle(32, 32, 28);
    canvas.FillAndOutline(Paint::Mint);
    canvas.Capsule(20, 46, 46, 18, 3);
    canvas.Silhouette(Paint::Slate);
    canvas.Circle(42, 22, 2);
    canvas.Fill(Paint::Chalk);
    canvas.Arc(30, 30, 12, 0.6, 4.2);
    canvas.Line(Paint::Berry, 2.5);
    return Encode(canvas);
}

// The veil a dialog lays over the screen it opens on: that screen stays in sight, dimmed, so what
// the dialog covers of it reads as set aside rather than cut off.
constexpr double kVeilAlpha = 0.45;

std::vector<std::uint8_t> DialogVeil() {
    Canvas canvas(800, 600, Edges::Smooth);
    canvas.Rect(0, 0, 800, 600);
    canvas.Fill(Paint::Ink, kVeilAlpha);
    return Encode(canvas);
}

}  // namespace

std::vector<Picture> UiKitPictures() {
    return {
        {"ui/checkmark.png", Checkmark},
        {"ui/logo_site.png", SiteLogo},
        {"ui/logo_studio.png", StudioLogo},
        {"ui/tickbox_off.png", TickBoxOff},
        {"ui/tickbox_off_hover.png", TickBoxOffHover},
        {"ui/tickbox_on.png", TickBoxOn},
        {"ui/tickbox_on_hover.png", TickBoxOnHover},
        {"ui/button_hover.png", ButtonHover},
        {"ui/button_normal.png", ButtonNormal},
        {"ui/button_pressed.png", ButtonPressed},
        {"ui/wide_button_hover.png", WideButtonHover},
        {"ui/wide_button_normal.png", WideButtonNormal},
        {"ui/wide_button_pressed.png", WideButtonPressed},
        {"ui/dialog_frame.png", DialogFrame},
        {"ui/dialog_veil.png", DialogVeil},
        {"ui/slider_rail_left.png", RailLeft},
        {"ui/slider_rail_middle.png", RailMiddle},
        {"ui/slider_rail_right.png", RailRight},
        {"ui/slider_thumb.png", ThumbNormal},
        {"ui/slider_thumb_hover.png", ThumbHover},
        {"ui/text_field.png", TextField},
        {"ui/text_field_small.png", SmallTextField},
    };
}
