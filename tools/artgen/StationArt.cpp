// The stations of the shop floor: the three machines (each an animation sheet of an idle frame and
// two working frames, plain and upgraded with gold trim), the accessory stand with its four pegs,
// the treat counter (plain and upgraded), the counter's countdown clock, the demo shop's treat and
// the endless days' star.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

// Every station picture has transparent corners.
std::vector<std::uint8_t> Pack(Canvas& canvas) {
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), true);
}

// Machine frames: 120 x 110, the cabinet standing on the bottom edge. Frame 0 is idle, frames 1
// and 2 alternate while the machine works.
constexpr int kMachineWidth = 120;
constexpr int kMachineHeight = 110;
constexpr int kMachineFrames = 3;

enum class MachineLook { Fabricator, Patternizer, Doodazzler };

Paint BodyPaint(MachineLook look) {
    switch (look) {
        case MachineLook::Fabricator: return Paint::Sky;
        case MachineLook::Patternizer: return Paint::Mint;
        default: return Paint::Lilac;
    }
}

// What sits on top of the cabinet; `phase` moves it while working (0 idle, 1 and 2 working).
void MachineTop(Canvas& canvas, MachineLook look, int phase) {
    switch (look) {
        case MachineLook::Fabricator:
            // A spool with its thread running down to a needle that bobs.
            canvas.RoundedRect(30, 18, 26, 26, 5);
            canvas.FillAndOutline(Paint::Rose);
            canvas.Rect(26, 16, 34, 5);
            canvas.FillAndOutline(Paint::Cocoa);
            canvas.Rect(26, 41, 34, 5);
            canvas.FillAndOutline(Paint::Cocoa);
            canvas.MoveTo(56, 30);
            canvas.LineTo(84, 30);
            canvas.LineTo(84, 44 + 4 * phase);
            canvas.Line(Paint::Ink, 2);
            break;
        case MachineLook::Patternizer:
            // A roller whose stripes turn.
            canvas.RoundedRect(22, 24, 76, 22, 10);
            canvas.FillAndOutline(Paint::Cream);
            for (int i = 0; i < 6; ++i) {
                const double x = 28 + 12 * i + 4 * phase;
                canvas.Rect(x, 26, 4, 18);
                canvas.Fill(Paint::Teal);
            }
            break;
        case MachineLook::Doodazzler:
            // A glass dome with a sparkle that flickers.
            canvas.Arc(60, 46, 26, M_PI, 2 * M_PI);
            canvas.Close();
            canvas.Fill(Paint::Sky, 0.6);
            canvas.Arc(60, 46, 26, M_PI, 2 * M_PI);
            canvas.Close();
            canvas.Outline();
            canvas.Polygon({60, 26 - 3.0 * phase, 64, 36, 74 + 2.0 * phase, 40, 64, 44, 60, 54 + 3.0 * phase, 56, 44,
                            46 - 2.0 * phase, 40, 56, 36});
            canvas.FillAndOutline(Paint::Butter);
            break;
    }
}

void MachineFrame(Canvas& canvas, MachineLook look, bool upgraded, int phase) {
    canvas.Save();
    canvas.Translate(kMachineWidth * phase, 0);
    // The cabinet, with a lamp that lights while working.
    canvas.RoundedRect(10, 46, 100, 60, 10);
    canvas.FillAndOutline(BodyPaint(look));
    if (upgraded) {
        canvas.RoundedRect(14, 50, 92, 52, 8);
        canvas.Line(Paint::Gold, 4);
    }
    canvas.RoundedRect(24, 62, 72, 26, 6);
    canvas.FillAndOutline(Paint::Chalk);
    canvas.Circle(96, 56, 5);
    canvas.FillAndOutline(phase == 0 ? Paint::Stone : Paint::Leaf);
    MachineTop(canvas, look, phase);
    canvas.Restore();
}

template <MachineLook look, bool upgraded>
std::vector<std::uint8_t> MachineSheet() {
    Canvas canvas(kMachineWidth * kMachineFrames, kMachineHeight, Edges::Smooth);
    for (int phase = 0; phase < kMachineFrames; ++phase) MachineFrame(canvas, look, upgraded, phase);
    return Pack(canvas);
}

// A shelf on two legs with four pegs; the accessories hang in front of the pegs.
std::vector<std::uint8_t> AccessoryStand() {
    Canvas canvas(120, 110, Edges::Smooth);
    canvas.Rect(14, 10, 8, 96);
    canvas.FillAndOutline(Paint::Cocoa);
    canvas.Rect(98, 10, 8, 96);
    canvas.FillAndOutline(Paint::Cocoa);
    canvas.RoundedRect(8, 4, 104, 12, 4);
    canvas.FillAndOutline(Paint::Sand);
    canvas.RoundedRect(8, 56, 104, 8, 3);
    canvas.FillAndOutline(Paint::Sand);
    canvas.RoundedRect(4, 100, 112, 8, 3);
    canvas.FillAndOutline(Paint::Cocoa);
    for (const double x : {35.0, 85.0}) {
        for (const double y : {16.0, 64.0}) {
            canvas.Circle(x, y + 4, 3);
            canvas.FillAndOutline(Paint::Slate);
        }
    }
    return Pack(canvas);
}

// A bakery counter with a striped awning; the upgraded one has a gold rim and a cake stand.
template <bool upgraded>
std::vector<std::uint8_t> TreatCounter() {
    Canvas canvas(120, 80, Edges::Smooth);
    canvas.RoundedRect(6, 30, 108, 46, 6);
    canvas.FillAndOutline(upgraded ? Paint::Blush : Paint::Cream);
    canvas.Rect(6, 30, 108, 10);
    canvas.FillAndOutline(Paint::Chalk);
    for (int i = 0; i < 6; ++i) {
        canvas.Polygon({6.0 + 18 * i, 2, 24.0 + 18 * i, 2, 24.0 + 18 * i, 14, 15.0 + 18 * i, 20, 6.0 + 18 * i, 14});
        canvas.FillAndOutline(i % 2 == 0 ? Paint::Rose : Paint::Chalk);
    }
    if (upgraded) {
        canvas.RoundedRect(9, 44, 102, 28, 5);
        canvas.Line(Paint::Gold, 3);
    }
    return Pack(canvas);
}

// The countdown: four frames of 28 x 28, a clock face whose coloured wedge shrinks by a quarter
// each frame.
std::vector<std::uint8_t> TreatTimer() {
    constexpr int kSide = 28;
    Canvas canvas(kSide * 4, kSide, Edges::Smooth);
    for (int frame = 0; frame < 4; ++frame) {
        const double cx = kSide * frame + kSide / 2.0;
        const double cy = kSide / 2.0;
        canvas.Circle(cx, cy, 12);
        canvas.FillAndOutline(Paint::Chalk);
        const double left = (4 - frame) / 4.0;
        canvas.MoveTo(cx, cy);
        canvas.Arc(cx, cy, 10, -M_PI / 2, -M_PI / 2 + 2 * M_PI * left);
        canvas.Close();
        canvas.Fill(Paint::Coral);
    }
    return Pack(canvas);
}

// Each shop's treat: a round biscuit with drops, in the shop's own paints (the first shop's is a
// cookie with chocolate drops).
struct TreatLook {
    Paint biscuit;
    Paint drops;
};
constexpr TreatLook kTreatLooks[] = {
    {Paint::Apricot, Paint::Cocoa}, {Paint::Blush, Paint::Berry}, {Paint::Mint, Paint::Leaf},
    {Paint::Lilac, Paint::Plum},    {Paint::Butter, Paint::Gold},
};

template <int Shop>
std::vector<std::uint8_t> ShopTreat() {
    const TreatLook& look = kTreatLooks[Shop - 1];
    Canvas canvas(22, 22, Edges::Smooth);
    canvas.Circle(11, 11, 9);
    canvas.FillAndOutline(look.biscuit);
    for (const double xy : {7.0, 13.0}) {
        canvas.Circle(xy, xy, 1.6);
        canvas.Fill(look.drops);
    }
    canvas.Circle(14, 7, 1.4);
    canvas.Fill(look.drops);
    return Pack(canvas);
}

// A five-pointed gold star: one failure an endless day may still take.
std::vector<std::uint8_t> Star() {
    Canvas canvas(31, 30, Edges::Smooth);
    std::vector<double> points;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 14.0 : 6.0;
        const double angle = -M_PI / 2 + M_PI * i / 5;
        points.push_back(15.5 + radius * std::cos(angle));
        points.push_back(16.0 + radius * std::sin(angle));
    }
    canvas.MoveTo(points[0], points[1]);
    for (size_t i = 2; i < points.size(); i += 2) canvas.LineTo(points[i], points[i + 1]);
    canvas.Close();
    canvas.FillAndOutline(Paint::Gold);
    return Pack(canvas);
}

}  // namespace

std::vector<Picture> StationPictures() {
    return {
        {"machines/doodazzler.png", MachineSheet<MachineLook::Doodazzler, false>},
        {"machines/doodazzler_mk2.png", MachineSheet<MachineLook::Doodazzler, true>},
        {"machines/fabricator.png", MachineSheet<MachineLook::Fabricator, false>},
        {"machines/fabricator_mk2.png", MachineSheet<MachineLook::Fabricator, true>},
        {"machines/patternizer.png", MachineSheet<MachineLook::Patternizer, false>},
        {"machines/patternizer_mk2.png", MachineSheet<MachineLook::Patternizer, true>},
        {"stations/accessory_stand.png", AccessoryStand},
        {"treats/counter.png", TreatCounter<false>},
        {"treats/counter_mk2.png", TreatCounter<true>},
        {"treats/timer.png", TreatTimer},
        {"treats/treat_shop1.png", ShopTreat<1>},
        {"treats/treat_shop2.png", ShopTreat<2>},
        {"treats/treat_shop3.png", ShopTreat<3>},
        {"treats/treat_shop4.png", ShopTreat<4>},
        {"treats/treat_shop5.png", ShopTreat<5>},
        {"ui/star_on.png", Star},
    };
}
