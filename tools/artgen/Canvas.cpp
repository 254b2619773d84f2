/*
 * Wraps a cairo context over either an ARGB32 image surface or an SVG surface that streams its
 * bytes into svg_. Path calls such as MoveTo, Circle or Polygon only build the current path; Fill,
 * FillAndOutline, Outline, Line, Rod and Silhouette then paint it in a Paint colour looked up
 * through Describe, and each of these clears the path. An image canvas gives its pixels through
 * StraightRgba, and Crop cuts a rectangle from that buffer; an SVG canvas calls FinishSvg for its
 * document. Both constructors set round joins and caps, and the destructor releases the context
 * before the surface.
 */
#include "tools/artgen/Canvas.h"

#include <cmath>
#include <numbers>

Canvas::Canvas(int width, int height, Edges edges)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Hard edges turn antialiasing off, so each pixel is fully in or out of a shape; otherwise
    // grayscale antialiasing is used.
    cairo_set_antialias(cr_, edges == Edges::Hard ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

namespace {

// cairo's write callback: each chunk is appended to the byte vector passed as the closure, and
// failure is never reported.
cairo_status_t AppendToDocument(void* document, const unsigned char* data, unsigned int length) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(document);
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Canvas::Canvas(int width, int height, SvgDocument)
    : width_(width),
      height_(height),
      surface_(cairo_svg_surface_create_for_stream(AppendToDocument, &svg_, width, height)),
      cr_(nullptr) {
    // Pixel units make the SVG's size the same numbers as an image canvas of equal width and
    // height; this is set before the context exists and before any drawing.
    cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PX);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

std::vector<std::uint8_t> Canvas::FinishSvg() {
    // Finishing pushes the rest of the document through AppendToDocument; after it the surface
    // takes no more drawing, so this is called once, at the end.
    cairo_surface_finish(surface_);
    return svg_;
}

Canvas::~Canvas() {
    // The context holds its own reference to the surface, so destroying it and then dropping the
    // surface's reference frees both.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::MoveTo(double x, double y) { cairo_move_to(cr_, x, y); }
void Canvas::LineTo(double x, double y) { cairo_line_to(cr_, x, y); }
void Canvas::Close() { cairo_close_path(cr_); }
void Canvas::Rect(double x, double y, double w, double h) { cairo_rectangle(cr_, x, y, w, h); }

void Canvas::RoundedRect(double x, double y, double w, double h, double radius) {
    constexpr double quarter = std::numbers::pi / 2;
    // A new sub-path keeps the first arc from being joined by a line to an earlier point; the four
    // quarter arcs go clockwise from the top right, and cairo's line from each arc's end to the
    // next arc's start draws the straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - radius, y + radius, radius, -quarter, 0);
    cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, quarter);
    cairo_arc(cr_, x + radius, y + h - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr_, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr_);
}

void Canvas::Circle(double cx, double cy, double radius) {
    // Without the new sub-path the arc would be joined to the path's previous point by a straight
    // line.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr_);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry) {
    // A unit circle is drawn under a scale of rx by ry about the centre; cairo keeps the path in
    // device space, so restoring the transform keeps the ellipse and leaves later line widths
    // unscaled.
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Canvas::Polygon(std::initializer_list<double> xy) {
    cairo_new_sub_path(cr_);
    // Values are read as x, y pairs and a trailing odd value is ignored; after the new sub-path
    // the first line_to acts as a move, so {0,0, 10,0, 5,8} traces a triangle.
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2) cairo_line_to(cr_, it[0], it[1]);
    cairo_close_path(cr_);
}

void Canvas::Capsule(double x1, double y1, double x2, double y2, double radius) {
    // along is the direction from the first centre to the second; the first arc runs round the far
    // side of (x1, y1) from along + 90 to along + 270 degrees and the second round (x2, y2) from
    // along - 90 to along + 90, so the joining lines run parallel to the axis at distance radius.
    const double along = std::atan2(y2 - y1, x2 - x1);
    const double half = std::numbers::pi / 2;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1, y1, radius, along + half, along + 3 * half);
    cairo_arc(cr_, x2, y2, radius, along - half, along + half);
    cairo_close_path(cr_);
}

void Canvas::Arc(double cx, double cy, double radius, double fromRadians, double toRadians) {
    // No new sub-path is started: the arc is joined to the current point by a line, so it can
    // continue an open path for Line or Rod.
    cairo_arc(cr_, cx, cy, radius, fromRadians, toRadians);
}

void Canvas::SetPaint(Paint paint, double alpha) {
    const PaintColour& colour = Describe(paint);
    // Describe gives channels from 0 to 255, and cairo wants 0 to 1, so each is divided by 255.
    cairo_set_source_rgba(cr_, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, alpha);
}

void Canvas::Fill(Paint paint, double alpha) {
    SetPaint(paint, alpha);
    cairo_fill(cr_);
}

void Canvas::FillAndOutline(Paint paint) {
    SetPaint(paint, 1.0);
    // The path is kept after the fill so that Outline can stroke the same shape.
    cairo_fill_preserve(cr_);
    Outline();
}

void Canvas::Outline() {
    SetPaint(Paint::Ink, 1.0);
    // The stroke is centred on the path and drawn after any fill, so half of kOutlineWidth lies
    // over the shape's edge.
    cairo_set_line_width(cr_, kOutlineWidth);
    cairo_stroke(cr_);
}

void Canvas::Line(Paint paint, double width, double dash) {
    SetPaint(paint, 1.0);
    cairo_set_line_width(cr_, width);
    // A positive dash gives equal on and off lengths; the dash is cleared after the stroke so
    // later strokes come out solid.
    if (dash > 0) {
        const double pattern[] = {dash, dash};
        cairo_set_dash(cr_, pattern, 2, 0);
    }
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
}

void Canvas::Rod(Paint paint, double width) {
    SetPaint(Paint::Ink, 1.0);
    // The path is stroked twice, first in ink, wider by kOutlineWidth on each side, then in the
    // paint at width, leaving an ink rim of kOutlineWidth along both edges; a width of 4 gives an
    // ink stroke of 4 + 2 × kOutlineWidth under the paint.
    cairo_set_line_width(cr_, width + 2 * kOutlineWidth);
    cairo_stroke_preserve(cr_);
    SetPaint(paint, 1.0);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// The clip replaces nothing outside it and clears the path; only Save and Restore undo it.
void Canvas::Clip() { cairo_clip(cr_); }

void Canvas::Silhouette(Paint paint) {
    // A stroke twice the outline's width, half of it then covered by the fill, leaves a rim of the
    // outline's width outside the union of the shapes.
    SetPaint(Paint::Ink, 1.0);
    cairo_set_line_width(cr_, 2 * kOutlineWidth);
    cairo_stroke_preserve(cr_);
    SetPaint(paint, 1.0);
    cairo_fill(cr_);
}

void Canvas::WallOrFloor(double x, double y, double w, double h, Paint top, Paint bottom) {
    const PaintColour& a = Describe(top);
    const PaintColour& b = Describe(bottom);
    // The gradient runs vertically from y to y + h, with the top colour at the top edge;
    // destroying it after the fill is fine because the context keeps its own reference while the
    // pattern is the source.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, a.red / 255.0, a.green / 255.0, a.blue / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, b.red / 255.0, b.green / 255.0, b.blue / 255.0);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, gradient);
    cairo_fill(cr_);
    cairo_pattern_destroy(gradient);
}

void Canvas::Save() { cairo_save(cr_); }
void Canvas::Restore() { cairo_restore(cr_); }
void Canvas::Translate(double x, double y) { cairo_translate(cr_, x, y); }
void Canvas::Rotate(double radians) { cairo_rotate(cr_, radians); }

std::vector<std::uint8_t> Canvas::StraightRgba() {
    // Flushing makes all pending drawing land in the pixel data before it is read.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    // Rows are stride bytes apart, which may be more than width × 4, so each row's start comes
    // from the stride.
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
    std::uint8_t* to = out.data();
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t argb = row[x];
            // ARGB32 stores each pixel as a native-endian 32-bit word with colour premultiplied by
            // alpha, so shifts read the channels whatever the byte order.
            const unsigned alpha = argb >> 24;
            const auto straight = [alpha](unsigned premultiplied) -> std::uint8_t {
                // Premultiplication is undone with rounding: a channel of 64 at alpha 128 gives
                // (64 × 255 + 64) / 128 = 128; a fully transparent pixel gets 0 in every colour
                // channel.
                return alpha == 0 ? 0 : static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
            };
            *to++ = straight((argb >> 16) & 0xFF);
            *to++ = straight((argb >> 8) & 0xFF);
            *to++ = straight(argb & 0xFF);
            *to++ = static_cast<std::uint8_t>(alpha);
        }
    }
    return out;
}

std::vector<std::uint8_t> Canvas::Crop(const std::vector<std::uint8_t>& rgba, int x, int y, int w, int h) const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(w) * h * 4);
    for (int row = y; row < y + h; ++row) {
        // Offsets use the canvas's own width, so rgba must be a full StraightRgba buffer and the
        // rectangle must lie inside the canvas.
        const auto first = rgba.begin() + (static_cast<std::ptrdiff_t>(row) * width_ + x) * 4;
        out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(w) * 4);
    }
    return out;
}
