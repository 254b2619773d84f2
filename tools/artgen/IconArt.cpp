// The game's icon for the desktop's menus: the splash's dress on its gold hanger in a rose
// medallion. Drawn on a 48-unit grid at each size; details that would blur into specks at the
// small sizes (the dots and the seam ring) come in only where there is room for them.
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Pictures.h"
#include "tools/artgen/PngEncoder.h"

namespace {

constexpr double kGrid = 48;
// From this size on the dress shows its dots and the medallion its seam.
constexpr int kDetailedSize = 64;
// The scalable icon is drawn as the largest picture is.
constexpr int kScalableSize = 256;

// The dress's outline on the grid: a V neckline, a fitted bodice and a skirt flaring to a hem of
// four scallops.
void DressPath(Canvas& canvas, double unit) {
    constexpr double hem = 38, left = 13, right = 35, scallops = 4;
    canvas.MoveTo(18.5 * unit, 15.5 * unit);
    canvas.LineTo(21.5 * unit, 15.5 * unit);
    canvas.LineTo(24 * unit, 19 * unit);
    canvas.LineTo(26.5 * unit, 15.5 * unit);
    canvas.LineTo(29.5 * unit, 15.5 * unit);
    canvas.LineTo(28.5 * unit, 24.5 * unit);
    canvas.LineTo(right * unit, hem * unit);
    const double radius = (right - left) / scallops / 2;
    for (int i = 0; i < scallops; ++i)
        canvas.Arc((right - radius - i * 2 * radius) * unit, hem * unit, radius * unit, 0, std::numbers::pi);
    canvas.LineTo(19.5 * unit, 24.5 * unit);
    canvas.Close();
}

// Where there is room, a gold wire hanger as on the splash; below that the wire's rim would close
// its triangle, so the hanger is a bare wire of the outline's weight.
void Hanger(Canvas& canvas, double unit, bool detailed) {
    const double rod = 0.8 * unit;
    const auto wire = [&] {
        canvas.MoveTo(24 * unit, 9 * unit);
        canvas.LineTo(24 * unit, 6.5 * unit);
        canvas.Arc(25.8 * unit, 6.5 * unit, 1.8 * unit, std::numbers::pi, 2.2 * std::numbers::pi);
    };
    wire();
    if (!detailed) {
        canvas.Polygon({12 * unit, 15.5 * unit, 24 * unit, 9 * unit, 36 * unit, 15.5 * unit});
        canvas.Outline();
        return;
    }
    canvas.Rod(Paint::Gold, 2 * rod);
    canvas.Capsule(12 * unit, 15.5 * unit, 24 * unit, 9 * unit, rod);
    canvas.Capsule(24 * unit, 9 * unit, 36 * unit, 15.5 * unit, rod);
    canvas.Capsule(12 * unit, 15.5 * unit, 36 * unit, 15.5 * unit, rod);
    canvas.Silhouette(Paint::Gold);
}

void Dress(Canvas& canvas, double unit, bool detailed) {
    DressPath(canvas, unit);
    canvas.Fill(Paint::Chalk);
    if (detailed) {
        canvas.Save();
        DressPath(canvas, unit);
        canvas.Clip();
        for (int row = 0; row < 4; ++row) {
            for (int column = -3; column <= 3; ++column) {
                canvas.Circle((24 + column * 4 + (row % 2) * 2) * unit, (28.5 + row * 2.8) * unit, 0.7 * unit);
                canvas.Fill(Paint::Blush);
            }
        }
        canvas.Restore();
    }
    DressPath(canvas, unit);
    canvas.Outline();
    // Under its outline a thinner belt would show no gold.
    const double belt = detailed ? 2.6 * unit : 4.0;
    canvas.RoundedRect(19 * unit, 24 * unit - belt / 2, 10 * unit, belt, 0.6 * unit);
    canvas.FillAndOutline(Paint::Gold);
}

void DrawIcon(Canvas& canvas, int size) {
    const double unit = size / kGrid;
    const bool detailed = size >= kDetailedSize;
    canvas.Circle(24 * unit, 24 * unit, 22.5 * unit);
    canvas.FillAndOutline(Paint::Rose);
    if (detailed) {
        canvas.Circle(24 * unit, 24 * unit, 20.5 * unit);
        canvas.Line(Paint::Blush, 0.5 * unit, 1.4 * unit);
    }
    Hanger(canvas, unit, detailed);
    Dress(canvas, unit, detailed);
}

template <int kSize>
std::vector<std::uint8_t> IconPng() {
    Canvas canvas(kSize, kSize, Edges::Smooth);
    DrawIcon(canvas, kSize);
    return EncodePng(canvas.StraightRgba(), kSize, kSize, true);
}

std::vector<std::uint8_t> IconSvg() {
    Canvas canvas(kScalableSize, kScalableSize, SvgDocument{});
    DrawIcon(canvas, kScalableSize);
    return canvas.FinishSvg();
}

}  // namespace

std::vector<Picture> IconPictures() {
    return {
        {"icons/icon_48.png", IconPng<48>},   {"icons/icon_64.png", IconPng<64>}, {"icons/icon_128.png", IconPng<128>},
        {"icons/icon_256.png", IconPng<256>}, {"icons/icon.svg", IconSvg},
    };
}
