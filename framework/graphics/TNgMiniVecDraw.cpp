/*
 * Draws vector outlines by scan conversion. DrawOutline turns a command stream into edges and
 * strokes in quarter-pixel units, and the rasteriser makes spans of equal coverage from them. Emit
 * sends those spans either into a locked target's pixels or, as batched quads, to the renderer.
 * Spans get the whole-pixel origin only when emitted, while the quarter-pixel phase is built into
 * the outline. Cached spans therefore serve every repeat of the same outline, phase and transform.
 * A span names a slot and a coverage level, and the slot table turns these into a packed colour.
 */
#include "framework/graphics/TNgMiniVecDraw.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/OutlineStream.h"
#include "framework/graphics/TRenderer.h"

namespace {

TNgMiniVecDraw* gDrawer = nullptr;

constexpr float kFarAway = 1.0e9f;

// NaN gives 0; the clamp keeps the int conversion in range, and floor takes -0.5 to -1.
int WholePixels(float v) {
    if (!(v == v)) return 0;
    return int(std::floor(std::clamp(v, -kFarAway, kFarAway)));
}

// 0.5 gives 127.5, which rounds to 128.
uint8_t Channel(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TNgMiniVecDraw* TNgMiniVecDraw::GetInstance() {
    // Made lazily; it lives until DestroyInstance.
    if (!gDrawer) gDrawer = new TNgMiniVecDraw();
    return gDrawer;
}

TNgMiniVecDraw* TNgMiniVecDraw::FindInstance() { return gDrawer; }

void TNgMiniVecDraw::DestroyInstance() {
    delete gDrawer;
    gDrawer = nullptr;
}

// One full batch of quads: 256 / 2 x 6 = 768 vertices.
TNgMiniVecDraw::TNgMiniVecDraw() { batch_.reserve(QuadBatchVertices()); }

// Flushes queued quads and unlocks any target.
TNgMiniVecDraw::~TNgMiniVecDraw() { FinishTarget(); }

bool TNgMiniVecDraw::Begin(float x, float y, std::shared_ptr<PixelTarget> target) {
    // Passing the same target again keeps its lock. A new target first flushes and unlocks the old
    // one, and a failed lock leaves locked_ false, so spans for that target are dropped.
    if (target != target_) {
        FinishTarget();
        target_ = std::move(target);
        if (target_) locked_ = target_->Lock(&pixels_);
    }
    SetPen(x, y);
    if (!target_) {
        // Spans on the screen are drawn untextured.
        if (TRenderer* renderer = TRenderer::GetExisting(); renderer && renderer->GetTexture() != 0)
            renderer->SetTexture(0);
    }
    return true;
}

void TNgMiniVecDraw::SetPen(float x, float y) {
    originX_ = WholePixels(x);
    originY_ = WholePixels(y);
    // The quarter-pixel phase of x = 10.75 is 3, with origin 10.
    xPhase_ = std::clamp(int((x - std::floor(x)) * 4.0f), 0, 3);
    yPhase_ = std::clamp(int((y - std::floor(y)) * 4.0f), 0, 3);
    // NaN or a coordinate whose origin was clamped gets phase 0.
    if (!(x == x) || std::fabs(x) >= kFarAway) xPhase_ = 0;
    if (!(y == y) || std::fabs(y) >= kFarAway) yPhase_ = 0;
}

void TNgMiniVecDraw::End() { FinishTarget(); }

void TNgMiniVecDraw::FinishTarget() {
    FlushBatch();
    // Unlocks only what Lock actually locked.
    if (target_ && locked_) target_->Unlock();
    target_.reset();
    locked_ = false;
}

void TNgMiniVecDraw::SetColor(int slot, const TColor& colour, float alphaScale) {
    // Slots outside 0 to 255 are ignored.
    if (slot < 0 || slot > 255) return;
    const uint32_t r = Channel(colour.r), g = Channel(colour.g), b = Channel(colour.b);
    const uint32_t a = Channel(colour.a * alphaScale);
    for (uint32_t k = 0; k < 32; ++k) {
        // For a = 255, level 0 gives 255 x 16 / 256 = 15, and level 15 and every level above it
        // give 254.
        const uint32_t alpha = a * std::min<uint32_t>(16 * (k + 1), 255) / 256;
        slots_[size_t(slot)].argb[k] = alpha << 24 | r << 16 | g << 8 | b;
    }
}

// Rows are relative to the origin and clamped to the rasteriser's reach. With neither a target nor
// a renderer the whole reach is used.
void TNgMiniVecDraw::VisibleRows(int* first, int* end) const {
    *first = -OutlineRasteriser::kReach;
    *end = OutlineRasteriser::kReach;
    const auto clip = [&](int top, int bottom) {
        const int64_t from = int64_t(top) - originY_, to = int64_t(bottom) - originY_;
        *first = int(std::clamp<int64_t>(from, -OutlineRasteriser::kReach, OutlineRasteriser::kReach));
        *end = int(std::clamp<int64_t>(to, -OutlineRasteriser::kReach, OutlineRasteriser::kReach));
    };
    if (target_) {
        // An unlocked target yields an empty range of rows.
        clip(0, locked_ ? pixels_.height : 0);
    } else if (TRenderer* renderer = TRenderer::GetExisting()) {
        TRect viewport;
        renderer->GetViewport(&viewport);
        clip(viewport.top, viewport.bottom);
    }
}

void TNgMiniVecDraw::DrawOutline(const uint8_t* outline, int xPhase, int yPhase) {
    if (!outline) return;
    xPhase = std::clamp(xPhase, 0, 3);
    yPhase = std::clamp(yPhase, 0, 3);
    // Every transform setting is in the key, so changing scale, stroke, italic or rotation misses
    // the cache. Colours are not in the key, because spans hold slots that are looked up when
    // emitted.
    const GlyphKey key{outline, xPhase, yPhase, scaleX_, scaleY_, stroke_[0], stroke_[1], italic_, rotCos_, rotSin_};
    if (const GlyphSpanCache::Entry* cached = cache_.Find(key)) {
        // Other outlines may have overwritten the slots since this one was cached, so its own
        // colour definitions are put back before its spans are emitted.
        if (cached->definesColours) ApplyColourDefinitions(outline);
        Emit(cache_.Spans(*cached), cached->count);
        return;
    }
    int first = 0, end = 0;
    VisibleRows(&first, &end);
    rasteriser_.Begin(first, end);
    bool definesColours = false;
    InterpretOutline(outline, xPhase, yPhase, &definesColours);
    spans_.clear();
    // Only a result the rasteriser reports as whole is cached; any other is emitted and rasterised
    // again next time.
    const bool whole = rasteriser_.Rasterise(&spans_);
    ++rasterisations_;
    if (whole) cache_.Store(key, spans_.data(), spans_.size(), definesColours);
    Emit(spans_.data(), spans_.size());
}

void TNgMiniVecDraw::InterpretOutline(const uint8_t* p, int xPhase, int yPhase, bool* definesColours) {
    using namespace OutlineStream;
    // Slot 0 is reset to transparent for each outline.
    slots_[0] = {};
    // colourBase shifts a layer's styles past the colours defined before it: after two
    // definitions, style 1 of the next layer uses slot 3.
    int layer = 2, colourCount = 0, colourBase = 0;
    uint8_t leftStyle = 0, rightStyle = 0;
    const bool rotated = rotCos_ != 1.0f || rotSin_ != 0.0f;
    struct Point {
        float x, y;
    };
    // A raw 256 at scale 10 is 20 pixels, hence 80 subsamples plus the phase. Italic shears x by a
    // third of y before rotation.
    const auto transform = [&](int16_t rawX, int16_t rawY) {
        float x = rawX / 128.0f * scaleX_;
        float y = rawY / 128.0f * scaleY_;
        if (italic_) x -= y / 3.0f;
        if (rotated) {
            const float turnedX = x * rotCos_ - y * rotSin_;
            y = x * rotSin_ + y * rotCos_;
            x = turnedX;
        }
        return Point{x * 4.0f + float(xPhase), y * 4.0f + float(yPhase)};
    };
    const auto segment = [&](Point a, Point b) {
        for (int s = 0; s < 2; ++s)
            if (stroke_[size_t(s)] > 0.0f) rasteriser_.AddStroke(a.x, a.y, b.x, b.y, stroke_[size_t(s)] * 4.0f, s);
        // The left fill wins over the right one.
        const int style = leftStyle ? leftStyle : rightStyle;
        // Slots 254 and 255 belong to the strokes.
        if (style && style + colourBase < OutlineRasteriser::kSecondStrokeSlot)
            rasteriser_.AddEdge(a.x, a.y, b.x, b.y, layer, uint8_t(style + colourBase));
    };

    // The pen starts at the origin, which sits at the phase in subsample units.
    Point pen{float(xPhase), float(yPhase)};
    for (Command c = Read(p); c.op != kEnd; c = Read(p)) {
        switch (c.op) {
            case kNewLayer:
                layer = std::min(layer + 1, 255);
                colourBase = colourCount;
                leftStyle = rightStyle = 0;
                break;
            case kLeftFill: leftStyle = c.style; break;
            case kRightFill: rightStyle = c.style; break;
            case kMoveTo: pen = transform(c.x[1], c.y[1]); break;
            case kLineTo: {
                const Point to = transform(c.x[1], c.y[1]);
                segment(pen, to);
                pen = to;
                break;
            }
            case kCurveTo: {
                // Three chords at t = 1/3, 2/3 and 1.
                const Point control = transform(c.x[0], c.y[0]), to = transform(c.x[1], c.y[1]);
                // A quadratic curve of three chords; the last chord ends exactly on the curve's
                // end point.
                for (int i = 1; i <= 3; ++i) {
                    const float t = float(i) / 3.0f, u = 1.0f - t;
                    const Point at = i == 3 ? to
                                            : Point{u * u * pen.x + 2 * u * t * control.x + t * t * to.x,
                                                    u * u * pen.y + 2 * u * t * control.y + t * t * to.y};
                    segment(pen, at);
                    pen = at;
                }
                break;
            }
            case kDefineColour:
                if (DefineColour(&colourCount, c.rgb)) *definesColours = true;
                break;
            default: break;
        }
    }
}

bool TNgMiniVecDraw::DefineColour(int* count, const uint8_t rgb[3]) {
    // Defined colours fill slots 1 to 253; once count + 1 reaches 254, further definitions are
    // skipped.
    if (*count + 1 >= OutlineRasteriser::kSecondStrokeSlot) return false;
    ++*count;
    SetColor(*count, TColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f), 1.0f);
    return true;
}

void TNgMiniVecDraw::ApplyColourDefinitions(const uint8_t* p) {
    using namespace OutlineStream;
    // Replays the same numbering from 1 that InterpretOutline used, so the cached spans find their
    // colours.
    int colourCount = 0;
    for (Command c = Read(p); c.op != kEnd; c = Read(p))
        if (c.op == kDefineColour) DefineColour(&colourCount, c.rgb);
}

void TNgMiniVecDraw::DrawRect(float x, float y, float width, float height, bool roundToPixels) {
    // The rectangle is relative to the origin; scale and italic do not apply, only rotation.
    float left = x, top = y, right = x + width, bottom = y + height;
    if (roundToPixels) {
        left = std::round(left), top = std::round(top), right = std::round(right), bottom = std::round(bottom);
    }
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    float q[4][2];
    for (int i = 0; i < 4; ++i) {
        const float cx = corners[i][0], cy = corners[i][1];
        q[i][0] = (cx * rotCos_ - cy * rotSin_) * 4.0f + float(xPhase_);
        q[i][1] = (cx * rotSin_ + cy * rotCos_) * 4.0f + float(yPhase_);
    }
    int first = 0, end = 0;
    VisibleRows(&first, &end);
    rasteriser_.Begin(first, end);
    // Layer 2, slot 1: the fill of text.
    for (int i = 0; i < 4; ++i) rasteriser_.AddEdge(q[i][0], q[i][1], q[(i + 1) % 4][0], q[(i + 1) % 4][1], 2, 1);
    spans_.clear();
    rasteriser_.Rasterise(&spans_);
    Emit(spans_.data(), spans_.size());
}

void TNgMiniVecDraw::Emit(const VecSpan* spans, size_t count) {
    spansEmitted_ += count;
    if (target_) {
        // Spans for a target that failed to lock are counted but dropped.
        if (!locked_) return;
        for (size_t i = 0; i < count; ++i) EmitToTarget(spans[i]);
    } else {
        for (size_t i = 0; i < count; ++i) EmitToScreen(spans[i]);
    }
}

// Straight alpha over straight alpha, rounded to the nearest: over an opaque pixel the result is
// the plain blend's to the last bit, over a clear one it is the span's own colour and alpha.
void TNgMiniVecDraw::ComposeOver(uint8_t* p, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const uint32_t below = p[3] * (255 - a);
    const uint32_t alpha = a * 255 + below;  // the result's alpha times 255
    // Zero only when both the span and the pixel are clear; the pixel is left as it is, and there
    // is no division by zero.
    if (alpha == 0) return;
    p[0] = uint8_t((b * a * 255 + p[0] * below + alpha / 2) / alpha);
    p[1] = uint8_t((g * a * 255 + p[1] * below + alpha / 2) / alpha);
    p[2] = uint8_t((r * a * 255 + p[2] * below + alpha / 2) / alpha);
    p[3] = uint8_t((alpha + 127) / 255);
}

void TNgMiniVecDraw::EmitToTarget(const VecSpan& span) {
    // 64-bit arithmetic keeps origin plus offset from overflowing.
    const int64_t y = int64_t(originY_) + span.y;
    if (y < 0 || y >= pixels_.height) return;
    const int64_t x0 = std::max<int64_t>(int64_t(originX_) + span.x0, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(originX_) + span.x1, pixels_.width);
    if (x0 >= x1) return;
    // The mask keeps the level within the slot's 32 entries.
    const uint32_t argb = slots_[span.slot].argb[span.level & 31];
    const uint32_t a = argb >> 24, r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    // Pixels are four bytes in B, G, R, A order, and the pitch is in bytes.
    uint8_t* p = pixels_.bytes + size_t(y) * size_t(pixels_.pitch) + size_t(x0) * 4;
    for (int64_t x = x0; x < x1; ++x, p += 4) {
        if (compose_) {
            ComposeOver(p, r, g, b, a);
        } else if (writeThrough_) {
            p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r), p[3] = uint8_t(a);
        } else {
            // Rounded as the device's blending rounds, so text looks the same in both places.
            p[0] = uint8_t((p[0] * (255 - a) + b * a + 127) / 255);
            p[1] = uint8_t((p[1] * (255 - a) + g * a + 127) / 255);
            p[2] = uint8_t((p[2] * (255 - a) + r * a + 127) / 255);
        }
    }
}

// A span on the screen is a quad of two triangles on the pixel edges around it: the fill rule of
// every device lights exactly its pixels, and software rasterisers (llvmpipe) draw such quads
// several times faster than they draw short lines.
void TNgMiniVecDraw::EmitToScreen(const VecSpan& span) {
    // A batch holds one kind of primitive, so lines are flushed before quads, and a full batch is
    // flushed first.
    if (batchIsLines_ || batch_.size() + kQuadVertices > QuadBatchVertices()) FlushBatch();
    batchIsLines_ = false;
    const uint32_t colour = slots_[span.slot].argb[span.level & 31];
    const float left = float(originX_) + float(span.x0), right = float(originX_) + float(span.x1);
    const float top = float(originY_) + float(span.y), bottom = top + 1.0f;
    const size_t at = batch_.size();
    batch_.resize(at + kQuadVertices);
    TScreenVertex* v = batch_.data() + at;
    // Each vertex is written whole from values at hand (copying a vertex just written stalls).
    const auto put = [colour](TScreenVertex& vertex, float x, float y) {
        vertex = TScreenVertex{x, y, 0.1f, 0.5f, colour, 0, 0.0f, 0.0f};
    };
    // Two triangles: left-top, right-top, right-bottom, then left-top, right-bottom, left-bottom.
    put(v[0], left, top);
    put(v[1], right, top);
    put(v[2], right, bottom);
    put(v[3], left, top);
    put(v[4], right, bottom);
    put(v[5], left, bottom);
}

void TNgMiniVecDraw::EmitLine(const VecSpan& span) {
    if (!batchIsLines_) FlushBatch();
    batchIsLines_ = true;
    const uint32_t colour = slots_[span.slot].argb[span.level & 31];
    // Offset 0 moves the start, offset 1 the end and offset 2 the row.
    const float y = float(originY_) + float(span.y) + offsets_[2];
    batch_.push_back({float(originX_) + float(span.x0) + offsets_[0], y, 0.1f, 0.5f, colour, 0, 0.0f, 0.0f});
    batch_.push_back({float(originX_) + float(span.x1) + offsets_[1], y, 0.1f, 0.5f, colour, 0, 0.0f, 0.0f});
    // Line batches flush at batchSize_ vertices, which calibration may lower to 64.
    if (int(batch_.size()) >= batchSize_) FlushBatch();
}

void TNgMiniVecDraw::FlushBatch() {
    if (batch_.empty()) return;
    // Without a renderer the batch is discarded.
    if (TRenderer* renderer = TRenderer::GetExisting()) {
        const GpuPrimitive primitive = batchIsLines_ ? GpuPrimitive::LineList : GpuPrimitive::TriangleList;
        renderer->DrawVertices(int(primitive), TVertexSet(TVertexSet::kVector, batch_.data(), uint32_t(batch_.size())));
        ++drawCalls_;
    }
    batch_.clear();
}
