#pragma once

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "tools/artgen/Palette.h"

// Smooth edges for pictures drawn with alpha; hard edges where every pixel must be either figure or
// background (cursors, whose background is a colour key and cannot blend).
enum class Edges { Smooth, Hard };

// Asks for a canvas that keeps its drawing as a scalable SVG document instead of pixels.
struct SvgDocument {};

// One picture being drawn: a cairo image surface with the look's rules built in. Shapes are built
// as a path, then painted with a palette paint; every outline is Ink and 2 px wide.
class Canvas {
public:
    static constexpr double kOutlineWidth = 2.0;

    Canvas(int width, int height, Edges edges);
    Canvas(int width, int height, SvgDocument);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Path building; shapes add to the current path until it is painted.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Close();
    void Rect(double x, double y, double w, double h);
    void RoundedRect(double x, double y, double w, double h, double radius);
    void Circle(double cx, double cy, double radius);
    void Ellipse(double cx, double cy, double rx, double ry);
    void Polygon(std::initializer_list<double> xy);
    void Arc(double cx, double cy, double radius, double fromRadians, double toRadians);
    // A rod with round ends around the segment from (x1, y1) to (x2, y2): fingers, stems, hooks.
    void Capsule(double x1, double y1, double x2, double y2, double radius);

    // Painting; each consumes the current path.
    void Fill(Paint paint, double alpha = 1.0);
    void FillAndOutline(Paint paint);
    void Outline();
    // A decorative line of another paint (seams, stitches, stripes), never an outline.
    void Line(Paint paint, double width, double dash = 0.0);
    // The path drawn as a rod of the paint, width wide, with its 2 px Ink rim (hooks, poles, stems).
    void Rod(Paint paint, double width);
    // Limits painting to the current path until the next Restore.
    void Clip();
    // Several overlapping shapes as one figure: a 2 px Ink rim around their union, no inner edges.
    void Silhouette(Paint paint);

    // The only gradients of the look: walls and floors, top paint to bottom paint.
    void WallOrFloor(double x, double y, double w, double h, Paint top, Paint bottom);

    void Save();
    void Restore();
    void Translate(double x, double y);
    void Rotate(double radians);

    // Pixels of the rectangle (x, y, w, h) of a straight RGBA picture as wide as this canvas.
    std::vector<std::uint8_t> Crop(const std::vector<std::uint8_t>& rgba, int x, int y, int w, int h) const;
    // Pixels as straight (not premultiplied) red, green, blue, alpha bytes, row by row.
    std::vector<std::uint8_t> StraightRgba();
    // The document of a canvas made for SVG, once its drawing is done; nothing can be drawn after.
    std::vector<std::uint8_t> FinishSvg();

private:
    void SetPaint(Paint paint, double alpha);

    int width_;
    int height_;
    std::vector<std::uint8_t> svg_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
