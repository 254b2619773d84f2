// What the player carries and the machines make: the hanger, plain garments (drawn in Snow so the
// game's tint colours them), patterned garments, their decorations, accessories, the treat and the
// shopping bag; the machines' round buttons with their garment and treatment icons; the tutorial's
// arrow and the speed trail's stars.
//
// A garment's picture and the decorations of its pattern share one frame, so a decoration drawn at
// the garment's place sits on it: bows at the neckline, belts at the waist.
#include <cstdint>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/PngEncoder.h"
#include "tools/artgen/Pictures.h"

namespace {

constexpr int kGarmentWidth = 44;
constexpr int kGarmentHeight = 56;
constexpr int kButtonSize = 44;

// Passes !IsOpaque(rgba) as EncodePng's last argument, so the alpha flag is chosen from the pixels
// themselves.
std::vector<std::uint8_t> Encode(Canvas& canvas) {
    const std::vector<std::uint8_t> rgba = canvas.StraightRgba();
    return EncodePng(rgba, canvas.Width(), canvas.Height(), !IsOpaque(rgba));
}

// Garment outlines in a 44 x 56 frame; the shoulders (or the waistband) touch the top.
void DressPath(Canvas& canvas) { canvas.Polygon({13, 3, 31, 3, 33, 20, 41, 53, 3, 53, 11, 20}); }
// The waistband runs from x 12 to 32 at y 14 and the skirt flares to x 3..41 at the hem, y 50; the
// dotted skirt's bow and belt are placed against these numbers.
void SkirtPath(Canvas& canvas) { canvas.Polygon({12, 14, 32, 14, 41, 50, 3, 50}); }
void TopPath(Canvas& canvas) { canvas.Polygon({12, 6, 32, 6, 40, 14, 35, 20, 33, 17, 33, 42, 11, 42, 11, 17, 9, 20, 4, 14}); }

// The outline function lays the shape, then one FillAndOutline paints it Snow; the three plain
// garments differ only in the function passed.
std::vector<std::uint8_t> Garment(void (*path)(Canvas&)) {
    Canvas canvas(kGarmentWidth, kGarmentHeight, Edges::Smooth);
    path(canvas);
    canvas.FillAndOutline(Paint::Snow);
    return Encode(canvas);
}

std::vector<std::uint8_t> Dress() { return Garment(DressPath); }
std::vector<std::uint8_t> Skirt() { return Garment(SkirtPath); }
std::vector<std::uint8_t> Top() { return Garment(TopPath); }

// The pattern is grey so that it darkens with the garment's tint.
std::vector<std::uint8_t> StripedDress() {
    Canvas canvas(kGarmentWidth, kGarmentHeight, Edges::Smooth);
    // The dress is laid three times: for the Snow fill, for the clip that keeps the stripes inside
    // it, and after Restore for the outline, which is then drawn unclipped over the stripes' ends.
    DressPath(canvas);
    canvas.Fill(Paint::Snow);
    canvas.Save();
    DressPath(canvas);
    canvas.Clip();
    // x runs -40, -31, ... 59, giving twelve stripes 9 px apart, each climbing 40 px to the right
    // over the 56 px height; the first runs from (-40, 56) to the top-left corner (0, 0), so the
    // dress's left edge is striped too.
    for (int x = -40; x < 60; x += 9) {
        canvas.MoveTo(x, 56);
        canvas.LineTo(x + 40, 0);
        canvas.Line(Paint::Stone, 3.5);
    }
    canvas.Restore();
    DressPath(canvas);
    canvas.Outline();
    return Encode(canvas);
}

std::vector<std::uint8_t> DottedSkirt() {
    Canvas canvas(kGarmentWidth, kGarmentHeight, Edges::Smooth);
    SkirtPath(canvas);
    canvas.Fill(Paint::Snow);
    canvas.Save();
    SkirtPath(canvas);
    canvas.Clip();
    // Rows sit at y 19, 28, 37 and 46, with columns 8 px apart; odd rows shift 4 px right, so row
    // 1 starts at x 8 and the dots stagger. Dots crossing the sloped sides are cut by the clip.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            canvas.Circle(4 + col * 8 + (row % 2) * 4, 19 + row * 9, 2.2);
            canvas.Fill(Paint::Stone);
        }
    }
    canvas.Restore();
    SkirtPath(canvas);
    canvas.Outline();
    return Encode(canvas);
}

void BowAt(Canvas& canvas, double cx, double cy) {
    // Two triangles meet point to point at (cx, cy), each reaching 9 px out and 6 px up and down,
    // with a knot of radius 3 over the join; all three go into one path before the single
    // Silhouette call.
    canvas.Polygon({cx, cy, cx - 9, cy - 6, cx - 9, cy + 6});
    canvas.Polygon({cx, cy, cx + 9, cy - 6, cx + 9, cy + 6});
    canvas.Circle(cx, cy, 3);
    canvas.Silhouette(Paint::Berry);
}

void BeltAt(Canvas& canvas, double left, double right, double y) {
    // The band is 6 px tall, centred on y; the 8 x 8 buckle, centred on the band's middle, is laid
    // after it so it covers the band and stands 1 px proud above and below.
    canvas.Rect(left, y - 3, right - left, 6);
    canvas.FillAndOutline(Paint::Cocoa);
    canvas.Rect((left + right) / 2 - 4, y - 4, 8, 8);
    canvas.FillAndOutline(Paint::Gold);
}

std::vector<std::uint8_t> StripedDressBow() {
    Canvas canvas(kGarmentWidth, kGarmentHeight, Edges::Smooth);
    // At x 22 the bow spans 13 to 31, the same range as the dress's shoulder line at y 3.
    BowAt(canvas, 22, 8);
    return Encode(canvas);
}

std::vector<std::uint8_t> StripedDressBelt() {
    Canvas canvas(kGarmentWidth, kGarmentHeight, Edges::Smooth);
    // The dress's waist corners are (11, 20) and (33, 20), so a band from 10 to 34 at y 21 reaches
    // 1 px past each side.
    BeltAt(canvas, 10, 34, 21);
    return Encode(canvas);
}

std::vector<std::uint8_t> DottedSkirtBow() {
    Canvas canvas(kGarmentWidth, kGarmentHeight, Edges::Smooth);
    // At y 16 the bow sits 2 px below the skirt's waistband at y 14.
    BowAt(canvas, 22, 16);
    return Encode(canvas);
}

std::vector<std::uint8_t> DottedSkirtBelt() {
    Canvas canvas(kGarmentWidth, kGarmentHeight, Edges::Smooth);
    // At y 16 the skirt's sides are at x 11.5 and 32.5, so a band from 11 to 33 covers them.
    BeltAt(canvas, 11, 33, 16);
    return Encode(canvas);
}

// A gold hook over a bar; the garment hangs over the bar's middle.
std::vector<std::uint8_t> Hanger() {
    Canvas canvas(44, 26, Edges::Smooth);
    // 3.14159 and 6.28318 are pi and 2 pi: a half-turn arc of radius 5 about (22, 8), ending at
    // (17, 8) and (27, 8); the triangle below is stroked, not filled, to form the bar.
    canvas.Arc(22, 8, 5, 3.14159, 6.28318);
    canvas.Rod(Paint::Gold, 2.5);
    canvas.Polygon({22, 13, 40, 22, 4, 22});
    canvas.Rod(Paint::Gold, 3.0);
    return Encode(canvas);
}

std::vector<std::uint8_t> Hat() {
    Canvas canvas(40, 40, Edges::Smooth);
    // Brim and crown go into one path before a single Silhouette call; the Rose band at y 24 spans
    // x 10 to 30, exactly the crown's width.
    canvas.Ellipse(20, 28, 18, 6);
    canvas.RoundedRect(10, 8, 20, 22, 6);
    canvas.Silhouette(Paint::Plum);
    canvas.MoveTo(10, 24);
    canvas.LineTo(30, 24);
    canvas.Line(Paint::Rose, 3);
    return Encode(canvas);
}

std::vector<std::uint8_t> Handbag() {
    Canvas canvas(40, 40, Edges::Smooth);
    // The handle's ends at (11, 16) and (29, 16) lie 1 px inside the body, which starts at y 15
    // and is painted over them.
    canvas.Arc(20, 16, 9, 3.14159, 6.28318);
    canvas.Rod(Paint::Cocoa, 2.5);
    canvas.RoundedRect(6, 15, 28, 21, 5);
    canvas.FillAndOutline(Paint::Coral);
    canvas.Circle(20, 22, 2.5);
    canvas.Fill(Paint::Gold);
    return Encode(canvas);
}

std::vector<std::uint8_t> Scarf() {
    Canvas canvas(40, 40, Edges::Smooth);
    // A T shape: a band from x 6 to 34 between y 6 and 14, and a tail from x 16 to 24 hanging to y
    // 36; the Teal line at y 30 crosses exactly the tail's width.
    canvas.Polygon({6, 6, 34, 6, 34, 14, 24, 14, 24, 36, 16, 36, 16, 14, 6, 14});
    canvas.FillAndOutline(Paint::Sky);
    canvas.MoveTo(16, 30);
    canvas.LineTo(24, 30);
    canvas.Line(Paint::Teal, 2, 2);
    return Encode(canvas);
}

std::vector<std::uint8_t> Necklace() {
    Canvas canvas(40, 40, Edges::Smooth);
    // The arc runs from 0.3 to 2.84 radians, symmetric about pi / 2, so its lowest point is (20,
    // 24); the pendant at (20, 26), radius 5, covers y 21 to 31 and hides that point.
    canvas.Arc(20, 10, 14, 0.3, 2.84);
    canvas.Line(Paint::Gold, 3);
    canvas.Circle(20, 26, 5);
    canvas.FillAndOutline(Paint::Mint);
    return Encode(canvas);
}

std::vector<std::uint8_t> Cupcake() {
    Canvas canvas(32, 32, Edges::Smooth);
    // Painted bottom up: the frosting circle spans y 4 to 22 and covers the case's top edge at y
    // 16, and the cherry at y 4 sits on the frosting's top.
    canvas.Polygon({7, 16, 25, 16, 22, 29, 10, 29});
    canvas.FillAndOutline(Paint::Sand);
    canvas.Circle(16, 13, 9);
    canvas.FillAndOutline(Paint::Blush);
    canvas.Circle(16, 4, 3);
    canvas.FillAndOutline(Paint::Berry);
    return Encode(canvas);
}

std::vector<std::uint8_t> Bag() {
    Canvas canvas(30, 34, Edges::Smooth);
    // The handle's ends at x 9 and 21 on y 11 lie inside the body rectangle starting at y 10,
    // which is painted over them.
    canvas.Arc(15, 11, 6, 3.14159, 6.28318);
    canvas.Rod(Paint::Cocoa, 2.0);
    canvas.Rect(4, 10, 22, 22);
    canvas.FillAndOutline(Paint::Blush);
    canvas.MoveTo(4, 17);
    canvas.LineTo(26, 17);
    canvas.Line(Paint::Rose, 2);
    return Encode(canvas);
}

// The buttons: a cream plate under a round face. The faces are Snow so a tinted button shows its
// colour; the face grows a gold ring when the mouse is over it and sinks to Stone when pressed.
std::vector<std::uint8_t> ButtonPlate() {
    Canvas canvas(52, 52, Edges::Smooth);
    // Inset 2 px in the 52 px frame, the plate is 48 wide, 4 px more than a 44 px face.
    canvas.RoundedRect(2, 2, 48, 48, 10);
    canvas.FillAndOutline(Paint::Cream);
    return Encode(canvas);
}

std::vector<std::uint8_t> ButtonFace(Paint face, bool ring) {
    Canvas canvas(kButtonSize, kButtonSize, Edges::Smooth);
    // Radius 19 about (22, 22) leaves 3 px of the 44 px frame on each side; the ring, radius 16,
    // is stroked 3 px inside the face's edge.
    canvas.Circle(22, 22, 19);
    canvas.FillAndOutline(face);
    if (ring) {
        canvas.Circle(22, 22, 16);
        canvas.Line(Paint::Gold, 2.5);
    }
    return Encode(canvas);
}

std::vector<std::uint8_t> FaceIdle() { return ButtonFace(Paint::Snow, false); }
std::vector<std::uint8_t> FaceOver() { return ButtonFace(Paint::Snow, true); }
std::vector<std::uint8_t> FaceDown() { return ButtonFace(Paint::Stone, false); }

// Icons drawn over the face: the garment a fabricator button makes, or the treatment.
std::vector<std::uint8_t> IconOf(void (*draw)(Canvas&)) {
    // The icons share the faces' 44 px frame and centre (22, 22), so an icon laid on a face lines
    // up with it.
    Canvas canvas(kButtonSize, kButtonSize, Edges::Smooth);
    draw(canvas);
    return Encode(canvas);
}

void DressIcon(Canvas& c) {
    // The garment icons are outlined without a fill, so the face's colour shows through the shape.
    c.Polygon({18, 9, 26, 9, 27, 17, 32, 35, 12, 35, 17, 17});
    c.Outline();
}
void SkirtIcon(Canvas& c) {
    c.Polygon({16, 13, 28, 13, 33, 32, 11, 32});
    c.Outline();
}
void TopIcon(Canvas& c) {
    c.Polygon({17, 11, 27, 11, 33, 17, 30, 20, 28, 18, 28, 33, 16, 33, 16, 18, 14, 20, 11, 17});
    c.Outline();
}
void StripesIcon(Canvas& c) {
    for (int i = 0; i < 4; ++i) {
        // Stripe i runs from (10 + 7i, 33) up to (18 + 7i, 11), so the four stripes together span
        // x 10 to 39.
        c.MoveTo(10 + i * 7, 33);
        c.LineTo(18 + i * 7, 11);
        c.Line(Paint::Teal, 3);
    }
}
void DotsIcon(Canvas& c) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A 3 x 3 grid at 14, 22 and 30 on each axis, centred on (22, 22).
            c.Circle(14 + col * 8, 14 + row * 8, 2.5);
            c.Fill(Paint::Rose);
        }
    }
}
void BowIcon(Canvas& c) { BowAt(c, 22, 22); }
// The band from 9 to 35 is centred on 22, so the buckle lands at the face's centre.
void BeltIcon(Canvas& c) { BeltAt(c, 9, 35, 22); }

std::vector<std::uint8_t> DressButton() { return IconOf(DressIcon); }
std::vector<std::uint8_t> SkirtButton() { return IconOf(SkirtIcon); }
std::vector<std::uint8_t> TopButton() { return IconOf(TopIcon); }
std::vector<std::uint8_t> StripesButton() { return IconOf(StripesIcon); }
std::vector<std::uint8_t> DotsButton() { return IconOf(DotsIcon); }
std::vector<std::uint8_t> BowButton() { return IconOf(BowIcon); }
std::vector<std::uint8_t> BeltButton() { return IconOf(BeltIcon); }

// The tutorial's arrow, pointing down at what it shows.
std::vector<std::uint8_t> Arrow() {
    Canvas canvas(40, 48, Edges::Smooth);
    // The shaft runs from x 13 to 27 down to y 24, then the head widens to x 3..37 and meets at
    // the tip (20, 45), the frame's horizontal middle.
    canvas.Polygon({13, 3, 27, 3, 27, 24, 37, 24, 20, 45, 3, 24, 13, 24});
    canvas.FillAndOutline(Paint::Gold);
    return Encode(canvas);
}

std::vector<std::uint8_t> Star(Paint paint) {
    Canvas canvas(16, 16, Edges::Smooth);
    // Ten corners alternate outer points and inner notches, with the top point at (8, 1) and the
    // two lower points at (3, 15) and (13, 15).
    canvas.Polygon({8, 1, 10, 6, 15, 6, 11, 9, 13, 15, 8, 11, 3, 15, 5, 9, 1, 6, 6, 6});
    canvas.Fill(paint);
    return Encode(canvas);
}

std::vector<std::uint8_t> StarMk2() { return Star(Paint::Butter); }
std::vector<std::uint8_t> StarMk3() { return Star(Paint::Gold); }

}  // namespace

std::vector<Picture> ItemPictures() {
    return {
        {"buttons/face_down.png", FaceDown},
        {"buttons/face_idle.png", FaceIdle},
        {"buttons/face_over.png", FaceOver},
        {"buttons/icon_belt.png", BeltButton},
        {"buttons/icon_bow.png", BowButton},
        {"buttons/icon_dots.png", DotsButton},
        {"buttons/icon_dress.png", DressButton},
        {"buttons/icon_skirt.png", SkirtButton},
        {"buttons/icon_stripes.png", StripesButton},
        {"buttons/icon_top.png", TopButton},
        {"buttons/plate.png", ButtonPlate},
        {"items/accessories/handbag.png", Handbag},
        {"items/accessories/hat.png", Hat},
        {"items/accessories/necklace.png", Necklace},
        {"items/accessories/scarf.png", Scarf},
        {"items/bag.png", Bag},
        {"items/garments/dress.png", Dress},
        {"items/garments/skirt.png", Skirt},
        {"items/garments/top.png", Top},
        {"items/hanger.png", Hanger},
        {"items/styled/dots/belt.png", DottedSkirtBelt},
        {"items/styled/dots/bow.png", DottedSkirtBow},
        {"items/styled/dots/skirt.png", DottedSkirt},
        {"items/styled/stripes/belt.png", StripedDressBelt},
        {"items/styled/stripes/bow.png", StripedDressBow},
        {"items/styled/stripes/dress.png", StripedDress},
        {"items/treats/cupcake.png", Cupcake},
        {"particles/star_mk2.png", StarMk2},
        {"particles/star_mk3.png", StarMk3},
        {"ui/arrow.png", Arrow},
    };
}
