// Particle sheets: each particle plays its frames left to right over its life, so every sheet
// starts full and ends small or faint. Beside them, the two stars of the quick player's trail.
// The descriptions in assets/particles/ name these sheets and their frame sizes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

std::vector<std::uint8_t> Encode(Canvas& canvas) { return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), true); }

// A five-pointed star centred at (cx, cy).
void Star(Canvas& canvas, double cx, double cy, double outer, double turn = 0) {
    const double inner = outer * 0.45;
    for (int point = 0; point < 10; ++point) {
        const double a = turn + point * std::numbers::pi / 5;
        const double r = point % 2 == 0 ? outer : inner;
        if (point == 0) canvas.MoveTo(cx + r * std::sin(a), cy - r * std::cos(a));
        else canvas.LineTo(cx + r * std::sin(a), cy - r * std::cos(a));
    }
    canvas.Close();
}

void Heart(Canvas& canvas, double cx, double cy, double size) {
    const double lobe = size * 0.27;
    canvas.Circle(cx - lobe, cy - size * 0.12, lobe);
    canvas.Circle(cx + lobe, cy - size * 0.12, lobe);
    canvas.Polygon({cx - size * 0.5, cy - size * 0.02, cx, cy + size * 0.46, cx + size * 0.5, cy - size * 0.02, cx,
                    cy - size * 0.2});
}

// The fraction of a particle's life a frame stands for: 0 for the first frame, 1 for the last.
double Age(int frame, int frames) { return frames > 1 ? double(frame) / (frames - 1) : 0; }

constexpr int kStarFrames = 8;
constexpr int kStarSide = 24;

// A gold star that turns and shrinks as it burns out.
std::vector<std::uint8_t> SolidStarSheet() {
    Canvas canvas(kStarSide * kStarFrames, kStarSide, Edges::Smooth);
    for (int frame = 0; frame < kStarFrames; ++frame) {
        const double age = Age(frame, kStarFrames);
        Star(canvas, kStarSide * (frame + 0.5), kStarSide / 2.0, 10.5 - 6 * age, age * std::numbers::pi / 5);
        canvas.FillAndOutline(frame % 2 == 0 ? Paint::Gold : Paint::Butter);
    }
    return Encode(canvas);
}

constexpr int kCoinFrames = 8;
constexpr int kCoinSide = 24;

// A coin spinning about its upright axis.
std::vector<std::uint8_t> DollarSheet() {
    Canvas canvas(kCoinSide * kCoinFrames, kCoinSide, Edges::Smooth);
    for (int frame = 0; frame < kCoinFrames; ++frame) {
        const double width = 10 * std::fabs(std::cos(frame * std::numbers::pi / kCoinFrames));
        canvas.Ellipse(kCoinSide * (frame + 0.5), kCoinSide / 2.0, std::max(width, 2.0), 10);
        canvas.FillAndOutline(Paint::Gold);
        if (width > 5) {
            canvas.Ellipse(kCoinSide * (frame + 0.5), kCoinSide / 2.0, width * 0.5, 5);
            canvas.Fill(Paint::Butter);
        }
    }
    return Encode(canvas);
}

constexpr int kHeartFrames = 8;
constexpr int kHeartSide = 22;

// A heart that beats once, then shrinks away.
std::vector<std::uint8_t> HeartSheet() {
    Canvas canvas(kHeartSide * kHeartFrames, kHeartSide, Edges::Smooth);
    const double sizes[kHeartFrames] = {16, 19, 16, 15, 13, 11, 9, 7};
    for (int frame = 0; frame < kHeartFrames; ++frame) {
        Heart(canvas, kHeartSide * (frame + 0.5), kHeartSide / 2.0, sizes[frame]);
        canvas.Silhouette(Paint::Rose);
    }
    return Encode(canvas);
}

constexpr int kPuffFrames = 6;

// A soft round puff that grows and thins: dust under feet, clouds and the angry customer's poof
// differ in size and paint.
std::vector<std::uint8_t> PuffSheet(int side, Paint paint, double startAlpha) {
    Canvas canvas(side * kPuffFrames, side, Edges::Smooth);
    for (int frame = 0; frame < kPuffFrames; ++frame) {
        const double age = Age(frame, kPuffFrames);
        const double cx = side * (frame + 0.5), cy = side / 2.0, r = side * (0.18 + 0.22 * age);
        const double alpha = startAlpha * (1 - 0.8 * age);
        for (int lobe = 0; lobe < 5; ++lobe) {
            const double a = lobe * 2 * std::numbers::pi / 5;
            canvas.Circle(cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a), r * 0.7);
        }
        canvas.Fill(paint, alpha);
    }
    return Encode(canvas);
}

std::vector<std::uint8_t> DustSheet() { return PuffSheet(24, Paint::Sand, 0.8); }
std::vector<std::uint8_t> CloudSheet() { return PuffSheet(40, Paint::Chalk, 0.9); }
std::vector<std::uint8_t> PoofSheet() { return PuffSheet(48, Paint::Stone, 1.0); }

constexpr int kSparkFrames = 4;
constexpr int kSparkSide = 16;

// A four-pointed spark that narrows to a point.
std::vector<std::uint8_t> SparkSheet() {
    Canvas canvas(kSparkSide * kSparkFrames, kSparkSide, Edges::Smooth);
    for (int frame = 0; frame < kSparkFrames; ++frame) {
        const double size = 7 - 1.5 * frame, waist = size * 0.28;
        const double x = kSparkSide * (frame + 0.5), y = kSparkSide / 2.0;
        canvas.Polygon({x, y - size, x + waist, y - waist, x + size, y, x + waist, y + waist, x, y + size, x - waist,
                        y + waist, x - size, y, x - waist, y - waist});
        canvas.Fill(Paint::Butter);
    }
    return Encode(canvas);
}

// Single pictures for the long-lived presets that drift without changing.
std::vector<std::uint8_t> HeartParticle() {
    Canvas canvas(18, 18, Edges::Smooth);
    Heart(canvas, 9, 9, 15);
    canvas.Silhouette(Paint::Rose);
    return Encode(canvas);
}

std::vector<std::uint8_t> DollarParticle() {
    Canvas canvas(20, 20, Edges::Smooth);
    canvas.Circle(10, 10, 8);
    canvas.FillAndOutline(Paint::Gold);
    canvas.Circle(10, 10, 3.5);
    canvas.Fill(Paint::Butter);
    return Encode(canvas);
}

// The trail a quick player leaves: a pale star at the second speed, a gold one at the third.
std::vector<std::uint8_t> TrailStar(Paint paint, double outer) {
    const int side = int(std::ceil(2 * outer + 4));
    Canvas canvas(side, side, Edges::Smooth);
    Star(canvas, side / 2.0, side / 2.0, outer);
    canvas.FillAndOutline(paint);
    return Encode(canvas);
}

std::vector<std::uint8_t> StarMk2() { return TrailStar(Paint::Butter, 8); }
std::vector<std::uint8_t> StarMk3() { return TrailStar(Paint::Gold, 10); }

}  // namespace

std::vector<Picture> ParticlePictures() {
    return {
        {"particles/solid_star.png", SolidStarSheet},
        {"particles/dollar.png", DollarSheet},
        {"particles/heart.png", HeartSheet},
        {"particles/dust.png", DustSheet},
        {"particles/cloud.png", CloudSheet},
        {"particles/poof.png", PoofSheet},
        {"particles/spark.png", SparkSheet},
        {"particles/heart_particle.png", HeartParticle},
        {"particles/dollar_particle.png", DollarParticle},
        {"particles/star_mk2.png", StarMk2},
        {"particles/star_mk3.png", StarMk3},
    };
}
