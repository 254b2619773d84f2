// Drawing laid-out text through the vector drawer.
#include <algorithm>
#include <cmath>

#include "framework/core/TPlatform.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TVectorFont.h"

namespace {

// Bold thickens a glyph by this much of its size on every side.
constexpr float kBoldStroke = 0.0125f;

}  // namespace

void TTextGraphic::Draw(const TRect& at, float scale, int lineSpacing, std::shared_ptr<PixelTarget> target) {
    // Written as !(scale >= 0) so that a NaN scale returns as well as a negative one.
    if (!(scale >= 0.0f)) return;
    float startX = float(at.left), startY = float(at.top);
    float displayScale = 1.0f;
    // On screen, `at` is relative to the viewport, so the viewport's corner is added. The display
    // scale is used only when the platform reports one.
    if (!target) {
        TRenderer* renderer = TRenderer::GetExisting();
        if (!renderer) return;
        TRect viewport;
        renderer->GetViewport(&viewport);
        startX += float(viewport.left);
        startY += float(viewport.top);
        // A game shown scaled inside a host's window draws its text at the scaled size.
        float hostScale = 1.0f;
        if (TPlatform* platform = TPlatform::GetInstance(); platform && platform->GetDisplayScale(&hostScale))
            displayScale = hostScale;
    }
    TNgMiniVecDraw& drawer = *TNgMiniVecDraw::GetInstance();
    // The target is handed over to the drawer, and every drawer setting that follows stays within
    // Begin and End.
    drawer.Begin(startX, startY, std::move(target));
    drawer.SetWriteThrough(writeThrough_);
    drawer.SetCompose(compose_);
    drawer.SetRotation(rotCos_, rotSin_);

    // A point of the text, in pixels from its origin, turned about the rotation origin and placed.
    const auto place = [&](float x, float y) {
        const float dx = x - float(rotOriginX_), dy = y - float(rotOriginY_);
        const float px = float(rotOriginX_) + dx * rotCos_ - dy * rotSin_;
        const float py = float(rotOriginY_) + dx * rotSin_ + dy * rotCos_;
        if (displayScale == 1.0f) return std::pair<float, float>(startX + px, startY + py);
        return std::pair<float, float>(std::round(startX + px) * displayScale, std::round(startY + py) * displayScale);
    };

    const int first = FirstVisibleLine();
    float y = verticalOffset_ * scale + float(verticalOrigin_);
    // Pulls the text up by the fractional part of the scroll: firstLine_ 2.5 with size 16 and
    // scale 1 raises it 8 pixels.
    y -= float(size_) * (firstLine_ - float(first)) * scale;
    for (size_t i = size_t(first); i < lines_.size(); ++i) {
        const TTextLine& line = *lines_[i];
        const float bottom = y + float(line.height) * scale;
        // Only lines whose bottom falls between 0 and the box height are drawn, but y still
        // advances past every line.
        if (bottom >= 0.0f && bottom <= float(at.Height())) {
            const float lineX = float(line.x) + line.xOffset;
            // Line baselines are stored in quarter pixels.
            const float baselineY = y + float(line.baseline) / 4.0f * scale;
            for (const TTextRun& run : line.runs) {
                // A run with no glyphs, no cursor and no underline has nothing to draw.
                if (run.glyphs.empty() && !run.cursor && !run.underline) continue;
                // A run is shown in its link colour only while its link is the hovered one.
                const bool hovered = !run.link.IsEmpty() && run.link == hoverLink_;
                const TColor& fill = hovered ? run.linkColor : run.color;
                drawer.SetItalic(run.italic);
                float outline = 0.0f, bold = 0.0f;
                // At size 16 and scale 1, bold gives 16 x 0.0125 = 0.2. Adding an outline of 2
                // gives strokes of 2.2 and 0.2.
                if (run.outlineSize > 0.0f) outline = run.outlineSize * scale * displayScale;
                if (run.bold) bold = float(run.size) * scale * kBoldStroke * displayScale;
                // The outline stays outside the thickened glyph.
                if (outline > 0.0f && bold > 0.0f) drawer.SetStrokes(outline + bold, bold);
                else drawer.SetStrokes(outline > 0.0f ? outline : bold, 0.0f);
                drawer.SetColor(1, fill, 1.0f);
                // Slot 255 gets the outline colour only when an outline is drawn; the other slots
                // always get the fill.
                drawer.SetColor(255, outline > 0.0f ? run.outlineColor : fill, 1.0f);
                drawer.SetColor(254, fill, 1.0f);

                // run.scale holds quarter pixels per font unit, so dividing by 4 gives pixels per
                // unit. Glyph pens are also quarter pixels.
                const float unit = run.scale / 4.0f * scale * displayScale;
                for (const TTextGlyph& glyph : run.glyphs) {
                    const auto [px, py] = place((lineX + glyph.pen / 4.0f) * scale, baselineY);
                    drawer.SetPen(px, py);
                    drawer.SetScale(unit, unit * run.font->GetGlyphScale(glyph.index));
                    drawer.DrawOutline(run.font->GetOutline(glyph.index));
                }
                // Strokes and italic are cleared so the underline and cursor rectangles are drawn
                // plain.
                drawer.SetStrokes(0.0f, 0.0f);
                drawer.SetItalic(false);
                // Spans the run from xStart to xEnd just below the baseline, and only when the run
                // has positive width.
                if (run.underline && run.xEnd > run.xStart) {
                    const auto [px, py] = place((lineX + float(run.xStart)) * scale, baselineY);
                    drawer.SetPen(px, py);
                    drawer.DrawRect(0.0f, scale * displayScale, float(run.xEnd - run.xStart) * scale * displayScale,
                                    displayScale, false);
                }
                if (run.cursor) {
                    // The cursor starts at the run's top (its baseline raised by the run's own
                    // baseline), sits at the run's end on a whole pixel, and is as tall as the
                    // run's size.
                    const float top = baselineY - float(run.baseline) / 4.0f * scale;
                    const auto [px, py] = place((lineX + float(run.xEnd)) * scale, top);
                    drawer.SetPen(std::round(px), std::round(py));
                    drawer.DrawRect(0.0f, 0.0f, displayScale, float(run.size) * scale * displayScale, true);
                }
            }
        }
        // Advances even for lines that were not drawn, so the lines below keep their places.
        y += (float(line.height) + float(lineSpacing)) * scale;
    }
    drawer.End();
}
