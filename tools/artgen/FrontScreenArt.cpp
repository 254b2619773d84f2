// Pictures of the screens in front of play: the intro's card, its three people (the heroine with
// and without her phone, and two guests) and their small inset portraits, and the credits' dark
// backdrop.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"
#include "tools/content/SeededRandom.h"

namespace {

// The person is drawn centred at x 75. Hands hang to x ± 66 (arm end 56 plus radius 10), so they
// stay inside the 150 px width, and the hem sits at 266, 4 px above the bottom edge.
constexpr int kPersonWidth = 150;
constexpr int kPersonHeight = 270;

// Asks for an alpha channel whatever the pixels hold, so transparent corners and the space around
// a person survive.
std::vector<std::uint8_t> EncodeWithAlpha(Canvas& canvas) {
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), true);
}

// longHair adds a rounded block of hair behind the head. phone swaps the right hanging arm for a
// raised one holding a phone at face height.
struct Look {
    Paint hair;
    Paint dress;
    Paint accent;
    bool longHair;
    bool phone;
};

// A standing woman from the knees up, facing the viewer, centred on x.
void Person(Canvas& canvas, double x, const Look& look) {
    // Hair behind the head.
    if (look.longHair) {
        // Painted before everything else, so the arms, dress and head cover it and only its top
        // and sides show.
        canvas.RoundedRect(x - 42, 30, 84, 120, 36);
        canvas.FillAndOutline(look.hair);
    }
    // Arms.
    canvas.Capsule(x - 40, 128, x - 56, 214, 10);
    canvas.FillAndOutline(Paint::Apricot);
    // The raised arm ends at y 100, and the phone (y 64 to 102) is painted after it, so the phone
    // hides the hand.
    if (look.phone) {
        canvas.Capsule(x + 40, 128, x + 34, 100, 10);
        canvas.FillAndOutline(Paint::Apricot);
        canvas.RoundedRect(x + 22, 64, 22, 38, 4);
        canvas.FillAndOutline(Paint::Slate);
        canvas.RoundedRect(x + 26, 69, 14, 26, 2);
        canvas.Fill(Paint::Sky);
    } else {
        canvas.Capsule(x + 40, 128, x + 56, 214, 10);
        canvas.FillAndOutline(Paint::Apricot);
    }
    // Dress: bodice and a flared skirt.
    canvas.Polygon({x - 38, 118, x + 38, 118, x + 30, 180, x + 64, kPersonHeight - 4, x - 64, kPersonHeight - 4,
                    x - 30, 180});
    canvas.FillAndOutline(look.dress);
    // The sash runs from y 172 to 184, so it straddles the corner at y 180 where the bodice meets
    // the flared skirt.
    canvas.Rect(x - 31, 172, 62, 12);
    canvas.FillAndOutline(look.accent);
    // Neck and head.
    canvas.Rect(x - 9, 96, 18, 24);
    canvas.FillAndOutline(Paint::Apricot);
    canvas.Ellipse(x, 68, 32, 38);
    canvas.FillAndOutline(Paint::Apricot);
    // Fringe over the forehead.
    canvas.MoveTo(x - 33, 66);
    canvas.Arc(x, 64, 33, std::numbers::pi, 2 * std::numbers::pi);
    canvas.LineTo(x + 20, 50);
    canvas.LineTo(x - 6, 44);
    canvas.Close();
    canvas.FillAndOutline(look.hair);
    // Eyes and a smile.
    canvas.Circle(x - 12, 72, 3.5);
    canvas.Fill(Paint::Ink);
    canvas.Circle(x + 12, 72, 3.5);
    canvas.Fill(Paint::Ink);
    // With y pointing down, angles from 0.2 π to 0.8 π trace the lower part of the circle, which
    // gives a smile below y 80.
    canvas.Arc(x, 80, 12, 0.2 * std::numbers::pi, 0.8 * std::numbers::pi);
    canvas.Line(Paint::Berry, 2.5);
    canvas.Circle(x - 20, 84, 5);
    // At 0.45 alpha the skin still shows through the rose cheeks.
    canvas.Fill(Paint::Rose, 0.45);
    canvas.Circle(x + 20, 84, 5);
    canvas.Fill(Paint::Rose, 0.45);
}

std::vector<std::uint8_t> PersonPicture(const Look& look) {
    Canvas canvas(kPersonWidth, kPersonHeight, Edges::Smooth);
    Person(canvas, kPersonWidth / 2.0, look);
    return EncodeWithAlpha(canvas);
}

const Look kHeroine{Paint::Cocoa, Paint::Teal, Paint::Butter, true, true};

std::vector<std::uint8_t> Heroine() { return PersonPicture(kHeroine); }

std::vector<std::uint8_t> HeroineAlone() {
    // Copies the heroine's look and turns off only the phone, so both pictures stay alike except
    // for the raised arm.
    Look look = kHeroine;
    look.phone = false;
    return PersonPicture(look);
}

std::vector<std::uint8_t> Ida() { return PersonPicture({Paint::Ink, Paint::Lilac, Paint::Plum, false, true}); }

std::vector<std::uint8_t> Rosa() { return PersonPicture({Paint::Gold, Paint::Rose, Paint::Berry, true, true}); }

// The card the briefing is written on: a cream sheet with a rose border.
std::vector<std::uint8_t> Card() {
    Canvas canvas(640, 520, Edges::Smooth);
    canvas.RoundedRect(4, 4, 632, 512, 24);
    canvas.FillAndOutline(Paint::Cream);
    canvas.RoundedRect(16, 16, 608, 488, 16);
    canvas.Line(Paint::Rose, 3, 10);
    return EncodeWithAlpha(canvas);
}

// A small framed picture: the frame, then what the draw function puts inside.
template <class Inside>
std::vector<std::uint8_t> Inset(Paint background, Inside inside) {
    Canvas canvas(100, 84, Edges::Smooth);
    canvas.RoundedRect(3, 3, 94, 78, 8);
    canvas.FillAndOutline(Paint::Chalk);
    // The clip can only be lifted by Restore, so the state is saved first. The background rect
    // then takes the window's rounded corners from the clip.
    canvas.Save();
    canvas.RoundedRect(10, 10, 80, 64, 5);
    canvas.Clip();
    canvas.Rect(10, 10, 80, 64);
    canvas.Fill(background);
    inside(canvas);
    // The window outline is drawn after Restore, so its full 2 px width shows instead of being cut
    // in half by the clip.
    canvas.Restore();
    canvas.RoundedRect(10, 10, 80, 64, 5);
    canvas.Outline();
    return EncodeWithAlpha(canvas);
}

void ShopFront(Canvas& canvas) {
    canvas.Rect(22, 34, 56, 44);
    canvas.FillAndOutline(Paint::Chalk);
    for (int i = 0; i < 4; ++i) {
        // Four 16 px stripes span x 18 to 82 and alternate Rose (i = 0, 2) and Snow.
        canvas.Rect(18 + i * 16, 24, 16, 12);
        canvas.FillAndOutline(i % 2 == 0 ? Paint::Rose : Paint::Snow);
    }
    canvas.Rect(30, 46, 18, 32);
    canvas.FillAndOutline(Paint::Teal);
    canvas.Rect(54, 46, 18, 16);
    canvas.FillAndOutline(Paint::Sky);
}

void Portrait(Canvas& canvas, Paint hair, Paint dress) {
    // The shoulders reach y 100, so the window's clip cuts them off at its bottom edge, y 74.
    canvas.Ellipse(50, 82, 30, 18);
    canvas.FillAndOutline(dress);
    canvas.Ellipse(50, 44, 16, 19);
    canvas.FillAndOutline(Paint::Apricot);
    canvas.MoveTo(34, 44);
    canvas.Arc(50, 42, 17, std::numbers::pi, 2 * std::numbers::pi);
    canvas.Close();
    canvas.FillAndOutline(hair);
}

std::vector<std::uint8_t> ShopInset() { return Inset(Paint::Sky, ShopFront); }
std::vector<std::uint8_t> IdaInset() {
    return Inset(Paint::Mint, [](Canvas& canvas) { Portrait(canvas, Paint::Ink, Paint::Lilac); });
}
std::vector<std::uint8_t> RosaInset() {
    return Inset(Paint::Butter, [](Canvas& canvas) { Portrait(canvas, Paint::Gold, Paint::Rose); });
}

// The credits' backdrop: a plum night with a dark card where the names scroll, and stars.
std::vector<std::uint8_t> CreditsBackground() {
    Canvas canvas(800, 600, Edges::Smooth);
    canvas.WallOrFloor(0, 0, 800, 600, Paint::Plum, Paint::Ink);
    // A fixed seed, so the star layout depends only on this number and SeededRandom.
    SeededRandom random(20261213);
    for (int i = 0; i < 90; ++i) {
        const double x = random.Between(6, 794), y = random.Between(6, 594);
        // Stars that fall inside the card's rectangle are skipped, so fewer than 90 are drawn. The
        // index still counts every draw, so every third index is Butter.
        if (x > 90 && x < 710 && y > 60 && y < 470) continue;
        canvas.Circle(x, y, random.Between(1, 3));
        canvas.Fill(i % 3 == 0 ? Paint::Butter : Paint::Blush);
    }
    canvas.RoundedRect(90, 60, 620, 410, 18);
    canvas.FillAndOutline(Paint::Slate);
    canvas.RoundedRect(100, 70, 600, 390, 12);
    canvas.Fill(Paint::Ink, 0.55);
    // The gradient covers every pixel, so the picture is stored without alpha.
    return EncodePng(canvas.StraightRgba(), canvas.Width(), canvas.Height(), false);
}

}  // namespace

std::vector<Picture> FrontScreenPictures() {
    return {
        {"intros/card.png", Card},
        {"intros/marlo.png", Heroine},
        {"intros/marlo_nophone.png", HeroineAlone},
        {"intros/ida.png", Ida},
        {"intros/rosa.png", Rosa},
        {"intros/inset_shop.png", ShopInset},
        {"intros/inset_ida.png", IdaInset},
        {"intros/inset_rosa.png", RosaInset},
        {"screens/credits_background.png", CreditsBackground},
    };
}
