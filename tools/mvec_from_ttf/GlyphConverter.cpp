/*
 * Converts one glyph loaded through FreeType into its metrics and a byte stream of drawing
 * commands. ConvertGlyph loads the unhinted outline in font units, scales it to kUnitsPerEm with y
 * flipped, and renders it twice to check that even-odd and non-zero filling give the same bitmap.
 * If they differ, a composite glyph may still pass with one layer per component, as long as each
 * component agrees on its own. FT_Outline_Decompose then drives the callbacks into OutlineWriter,
 * which rounds points, splits conics until they are flat enough and appends 16-bit coordinates.
 * Every failure leaves its reason in *error.
 */
#include "GlyphConverter.h"

#include FT_BBOX_H
#include FT_OUTLINE_H

#include <cmath>
#include <algorithm>
#include <cstring>
#include FT_GLYPH_H

namespace {

// Drawing commands of the outline language.
constexpr uint8_t kOpNewLayer = 1;
constexpr uint8_t kOpLeftFill = 2;
constexpr uint8_t kOpMoveTo = 4;
constexpr uint8_t kOpLineTo = 5;
constexpr uint8_t kOpCurveTo = 6;
constexpr uint8_t kOpEnd = 8;

// The drawer flattens a curve into three chords; a curve is split until those chords stray from
// it by less than a thousandth of an em.
constexpr double kMaxFlatteningError = kUnitsPerEm / 1000.0;

// Doubles, so scaling and curve splitting happen before any rounding.
struct Point {
    double x, y;
};

// Receives the outline in decomposition order and appends commands to *out_. Emit and
// CubicToCallback set failed and error, and ConvertGlyph reads them once decomposition has
// finished.
class OutlineWriter {
public:
    // layerStarts: indexes of the contours that begin a new layer (the first layer is implied).
    OutlineWriter(double scale, std::vector<int> layerStarts, std::vector<uint8_t>* out)
        : scale_(scale), layerStarts_(std::move(layerStarts)), out_(out) {}

    bool failed = false;
    std::string error;

    // Font units to output units with y negated, so y grows downwards. With units_per_EM 2048 the
    // scale is 8, and (100, 700) becomes (800, -5600).
    Point Scaled(const FT_Vector* v) const { return {double(v->x) * scale_, -double(v->y) * scale_}; }

    void MoveTo(Point p) {
        CloseContour();
        // contour_ counts MoveTo calls, so it matches the outline's contour indexes used in
        // layerStarts. The post-increment compares the index of the contour that starts here.
        if (std::find(layerStarts_.begin(), layerStarts_.end(), contour_++) != layerStarts_.end()) {
            // A new layer clears the fill styles; its contours fill in the text colour again.
            out_->insert(out_->end(), {kOpNewLayer, kOpLeftFill, 1});
        }
        // start_ is kept rounded so that CloseContour compares rounded points with rounded points.
        start_ = current_ = Rounded(p);
        Emit(kOpMoveTo, {start_});
        open_ = true;
    }
    void LineTo(Point p) {
        current_ = Rounded(p);
        Emit(kOpLineTo, {current_});
    }
    void CurveTo(Point control, Point end) { Split(current_, control, end); }
    void CloseContour() {
        // The closing line is written only when the rounded pen is not already at the start, so no
        // zero-length line is emitted. This runs before each MoveTo and once more after
        // decomposition.
        if (open_ && (current_.x != start_.x || current_.y != start_.y)) LineTo(start_);
        open_ = false;
    }

private:
    // Halves the curve at t = 0.5 until it is flat enough. Each half's |p0 - 2c + p2| is a quarter
    // of its parent's, so the recursion ends. For example, p0 (0,0), c (100,0), p2 (0,100) gives
    // |(-200,100)| / 36 ≈ 6.2, which is below 16.384, so the curve is emitted whole.
    void Split(Point p0, Point c, Point p2) {
        // Three equal chords of a quadratic stray from it by at most |p0 - 2c + p2| / 36.
        const double dx = p0.x - 2 * c.x + p2.x, dy = p0.y - 2 * c.y + p2.y;
        if (std::sqrt(dx * dx + dy * dy) / 36.0 < kMaxFlatteningError) {
            const Point rc = Rounded(c), re = Rounded(p2);
            Emit(kOpCurveTo, {rc, re});
            // The pen moves to the rounded end, so the next segment starts exactly where this one
            // was drawn.
            current_ = re;
            return;
        }
        // a and b are the midpoints of the two control legs, and mid is the point on the curve at
        // t = 0.5.
        const Point a{(p0.x + c.x) / 2, (p0.y + c.y) / 2}, b{(c.x + p2.x) / 2, (c.y + p2.y) / 2};
        const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        Split(p0, a, mid);
        Split(mid, b, p2);
    }
    Point Rounded(Point p) const { return {std::round(p.x), std::round(p.y)}; }
    // Writes x then y of each point as little-endian two's-complement 16 bits. For example, -5600
    // becomes the bytes 0x20, 0xEA.
    void Emit(uint8_t op, std::initializer_list<Point> points) {
        out_->push_back(op);
        for (const Point& p : points) {
            for (double v : {p.x, p.y}) {
                // The check applies to already rounded values, so every accepted value fits
                // int16_t exactly.
                if (v < -32768 || v > 32767) {
                    failed = true;
                    error = "coordinate past 16 bits";
                    return;
                }
                const uint16_t u = uint16_t(int16_t(v));
                out_->push_back(uint8_t(u & 0xFF));
                out_->push_back(uint8_t(u >> 8));
            }
        }
    }

    double scale_;
    std::vector<int> layerStarts_;
    int contour_ = 0;
    std::vector<uint8_t>* out_;
    Point start_{0, 0}, current_{0, 0};
    bool open_ = false;
};

// Returning 0 lets FT_Outline_Decompose continue.
int MoveToCallback(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    w->MoveTo(w->Scaled(to));
    return 0;
}
int LineToCallback(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    w->LineTo(w->Scaled(to));
    return 0;
}
int ConicToCallback(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    w->CurveTo(w->Scaled(control), w->Scaled(to));
    return 0;
}
// A non-zero return stops FT_Outline_Decompose. ConvertGlyph ignores that return and relies on
// writer.failed instead.
int CubicToCallback(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
    auto* w = static_cast<OutlineWriter*>(user);
    w->failed = true;
    w->error = "cubic curves are not supported";
    return 1;
}

// Renders the outline at 4 times its design size with one fill rule; the bitmap's bytes.
bool RenderCoverage(FT_Library library, const FT_Outline& source, bool evenOdd, std::vector<uint8_t>* out) {
    // Works on a copy, so the transform and translation leave the glyph slot's outline untouched.
    FT_Outline outline;
    if (FT_Outline_New(library, FT_UInt(source.n_points), FT_Int(source.n_contours), &outline)) return false;
    FT_Outline_Copy(&source, &outline);
    // 16.16 fixed point, so 4 << 16 is a factor of 4.0 on both axes.
    FT_Matrix enlarge{4 << 16, 0, 0, 4 << 16};
    FT_Outline_Transform(&outline, &enlarge);
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // Masking with ~63 rounds the box corner down to a whole pixel in 26.6 units. For example, an
    // xMin of -130 gives -192, so the outline moves right by 192.
    FT_Outline_Translate(&outline, -(box.xMin & ~63), -(box.yMin & ~63));
    if (evenOdd)
        outline.flags |= FT_OUTLINE_EVEN_ODD_FILL;
    else
        outline.flags &= ~FT_OUTLINE_EVEN_ODD_FILL;
    FT_Bitmap bitmap;
    std::memset(&bitmap, 0, sizeof bitmap);
    // The box is rounded outward to whole pixels with one spare pixel. Both fill rules get the
    // same size, so their byte vectors can be compared cell for cell.
    bitmap.width = unsigned(((box.xMax + 63) >> 6) - (box.xMin >> 6) + 1);
    bitmap.rows = unsigned(((box.yMax + 63) >> 6) - (box.yMin >> 6) + 1);
    bitmap.pitch = int(bitmap.width);
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    // The buffer starts zeroed, so it holds only this outline's coverage.
    out->assign(size_t(bitmap.width) * bitmap.rows, 0);
    bitmap.buffer = out->data();
    const bool ok = FT_Outline_Get_Bitmap(library, &outline, &bitmap) == 0;
    FT_Outline_Done(library, &outline);
    return ok;
}

// The outline made of contours [first, last] of another, sharing its points.
struct ContourRange {
    // ends holds contour end indexes relative to the range's first point, while points and tags
    // point into whole, which must outlive this object. For example, contours {9, 19, 29} with
    // first 1 and last 2 give start 10, ends {9, 19} and 20 points.
    std::vector<short> ends;
    FT_Outline outline{};
    ContourRange(const FT_Outline& whole, int first, int last) {
        const int start = first == 0 ? 0 : whole.contours[first - 1] + 1;
        for (int c = first; c <= last; ++c) ends.push_back(short(whole.contours[c] - start));
        outline.n_contours = short(last - first + 1);
        outline.n_points = short(whole.contours[last] + 1 - start);
        outline.points = whole.points + start;
        outline.tags = whole.tags + start;
        outline.contours = ends.data();
        outline.flags = whole.flags;
    }
};

// Returns false only when a render fails. *agree is written only on success.
bool FillsAgree(FT_Library library, const FT_Outline& outline, bool* agree) {
    std::vector<uint8_t> evenOdd, nonZero;
    if (!RenderCoverage(library, outline, true, &evenOdd) || !RenderCoverage(library, outline, false, &nonZero))
        return false;
    *agree = evenOdd == nonZero;
    return true;
}

// The first contour of each component of a composite glyph, in the order FreeType joins them;
// empty when the glyph is not composite.
std::vector<int> ComponentStarts(FT_Face face, FT_UInt index) {
    // The first pass loads without recursion to read which glyphs the components are. The second
    // pass loads each component fully to count its contours.
    std::vector<FT_UInt> parts;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_RECURSE) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE) {
        for (FT_UInt i = 0; i < face->glyph->num_subglyphs; ++i) {
            FT_Int part = 0, arg1 = 0, arg2 = 0;
            FT_UInt flags = 0;
            FT_Matrix transform;
            if (FT_Get_SubGlyph_Info(face->glyph, i, &part, &flags, &arg1, &arg2, &transform) == 0)
                parts.push_back(FT_UInt(part));
        }
    }
    // Starts are running totals: components with 3 and then 2 contours give {0, 3}. A component
    // that fails to load makes the result empty.
    std::vector<int> starts;
    int contours = 0;
    for (FT_UInt part : parts) {
        // Loading here replaces face->glyph, which is why ConvertGlyph loads its own glyph only
        // after this call.
        if (FT_Load_Glyph(face, part, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) return {};
        starts.push_back(contours);
        contours += face->glyph->outline.n_contours;
    }
    return starts;
}

}  // namespace

// Glyph index 0 is the font's missing glyph.
bool ConvertGlyph(FT_Face face, uint32_t code, ConvertedGlyph* out, std::string* error) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) {
        *error = "no glyph";
        return false;
    }
    const std::vector<int> components = ComponentStarts(face, index);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        *error = "glyph cannot be loaded as an outline";
        return false;
    }
    const FT_Outline& outline = face->glyph->outline;
    // With units_per_EM 2048 the scale is 8.
    const double scale = kUnitsPerEm / double(face->units_per_EM);
    *out = ConvertedGlyph{};
    out->code = code;
    // The advance is kept even for glyphs without contours, such as a space.
    out->advance = int(std::lround(double(face->glyph->metrics.horiAdvance) * scale));

    if (outline.n_contours > 0) {
        FT_BBox box;
        // The exact box, which includes curve extrema and not just control points.
        FT_Outline_Get_BBox(const_cast<FT_Outline*>(&outline), &box);
        out->xmin = int(std::lround(double(box.xMin) * scale));
        out->xmax = int(std::lround(double(box.xMax) * scale));
        // Negating y swaps the ends, so the top of the ink (yMax) becomes ymin.
        out->ymin = int(std::lround(-double(box.yMax) * scale));
        out->ymax = int(std::lround(-double(box.yMin) * scale));

        // The drawer fills each layer even-odd and shows the union of the layers. A composite
        // glyph whose parts overlap (a cedilla reaching into its letter) gets a layer per part,
        // as long as every part on its own fills the same either way.
        FT_Library library = face->glyph->library;
        std::vector<int> layerStarts;
        bool agree = false;
        if (!FillsAgree(library, outline, &agree)) {
            *error = "glyph cannot be rendered";
            return false;
        }
        if (!agree) {
            // Layering is tried only when component starts begin at contour 0 and never decrease.
            const bool layered = !components.empty() && components.front() == 0 &&
                                 std::is_sorted(components.begin(), components.end());
            for (size_t i = 0; layered && i < components.size(); ++i) {
                const int last = i + 1 < components.size() ? components[i + 1] - 1 : outline.n_contours - 1;
                // A component with no contours adds no layer.
                if (last < components[i]) continue;
                if (last >= outline.n_contours) break;
                const ContourRange part(outline, components[i], last);
                if (!FillsAgree(library, part.outline, &agree) || !agree) break;
                // The first component needs no entry, because the first layer is implied.
                if (i > 0) layerStarts.push_back(components[i]);
            }
            if (!layered || !agree) {
                *error = "contours overlap (even-odd and non-zero fillings differ)";
                return false;
            }
        }

        // The stream opens with fill style 1. OutlineWriter repeats that style after each new
        // layer.
        out->outline = {kOpLeftFill, 1};
        OutlineWriter writer(scale, layerStarts, &out->outline);
        const FT_Outline_Funcs funcs{MoveToCallback, LineToCallback, ConicToCallback, CubicToCallback, 0, 0};
        FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &writer);
        // No MoveTo follows the last contour, so it is closed here.
        writer.CloseContour();
        if (writer.failed) {
            *error = writer.error;
            return false;
        }
    }
    // The end command is also written for empty outlines, which gives blank glyphs a one-byte
    // stream.
    out->outline.push_back(kOpEnd);
    // main stores these values as 16 bits, so each must fit.
    for (int v : {out->xmin, out->xmax, out->ymin, out->ymax, out->advance}) {
        if (v < -32768 || v > 32767) {
            *error = "metric past 16 bits";
            return false;
        }
    }
    return true;
}
