// The one software rasteriser of vector outlines: glyphs of vector fonts and the bars of text
// (underline, cursor). Outlines are scan-converted with 4 x 4 samples a pixel into spans of equal
// coverage, which are cached per outline and emitted either as one-pixel-high quads through the
// renderer (on the screen) or straight into the pixels of a locked target.
//
// Colours live in 256 slots: slot 1 is the fill of text, 255 and 254 the first and second strokes,
// slot 0 is transparent for every outline. Each slot has 32 coverage levels; level k is the slot's
// colour with alpha x min(16 (k + 1), 255) / 256.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/TColor.h"
#include "framework/graphics/GlyphSpanCache.h"
#include "framework/graphics/OutlineRasteriser.h"
#include "framework/graphics/PixelTarget.h"
#include "framework/graphics/TVertexSet.h"

class TRenderer;
class TTexture;

// Which of the 128 calibration patterns drew its two test pixels, and how many drew nothing.
struct CalibrationChoice {
    int pattern = -1;  // -1: none
    int blankPatterns = 0;
};

class TNgMiniVecDraw {
public:
    static constexpr int kCalibrationWidth = 800;
    static constexpr int kCalibrationHeight = 512;
    static constexpr int kCalibrationPatterns = 128;

    // The program's drawer, made on first use.
    static TNgMiniVecDraw* GetInstance();
    // The drawer if one was made, without making one.
    static TNgMiniVecDraw* FindInstance();
    static void DestroyInstance();

    TNgMiniVecDraw();
    ~TNgMiniVecDraw();
    TNgMiniVecDraw(const TNgMiniVecDraw&) = delete;
    TNgMiniVecDraw& operator=(const TNgMiniVecDraw&) = delete;

    // Starts drawing at (x, y) in pixels: on the screen without a target (through the renderer,
    // inside its 2-D mode), else into the target's pixels, which stay locked until End or until
    // another target begins. Always true.
    bool Begin(float x, float y, std::shared_ptr<PixelTarget> target = nullptr);
    // Moves the origin and its quarter-pixel phase without changing the target.
    void SetPen(float x, float y);
    void End();

    void SetColor(int slot, const TColor& colour, float alphaScale);
    // Pixels per outline unit (a stored coordinate / 128).
    void SetScale(float x, float y) { scaleX_ = x, scaleY_ = y; }
    // Stroke widths in pixels, reached on each side of every segment; 0 = none.
    void SetStrokes(float first, float second) { stroke_ = {first, second}; }
    void SetItalic(bool italic) { italic_ = italic; }
    void SetRotation(float cosine, float sine) { rotCos_ = cosine, rotSin_ = sine; }
    // Writing into a target replaces the pixels instead of blending over them.
    void SetWriteThrough(bool on) { writeThrough_ = on; }
    // Writing into a target lays the pixels over the ones there, alpha included (ahead of write
    // through): text drawn into a clear target, and the target later drawn over any background,
    // shows what the text drawn straight onto that background shows. Over opaque pixels this is
    // the plain blend.
    void SetCompose(bool on) { compose_ = on; }

    // Draws a command stream (see OutlineStream.h) at the origin with the given quarter-pixel
    // phase (the one of SetPen when omitted). The stream must end with its end command.
    void DrawOutline(const uint8_t* outline, int xPhase, int yPhase);
    void DrawOutline(const uint8_t* outline) { DrawOutline(outline, xPhase_, yPhase_); }
    // A bar in slot 1 from (x, y), width by height pixels from the origin, turned with the
    // rotation; with roundToPixels its corners are rounded to whole pixels first. Never cached.
    void DrawRect(float x, float y, float width, float height, bool roundToPixels);

    // Finds the span offsets that make this device's line primitives light exactly a span's
    // pixels, by drawing 128 test patterns into a render target and reading it back. Spans on the
    // screen are quads on pixel edges, which need no offsets; a device that draws nothing of
    // long batches still gets short ones.
    void Calibrate();
    static CalibrationChoice ChooseCalibration(const uint32_t* pixels, int width);
    static std::array<float, 3> PatternOffsets(int pattern);

    void ClearCache() { cache_.Clear(); }
    const GlyphSpanCache& GetCache() const { return cache_; }
    std::array<float, 3> GetOffsets() const { return offsets_; }
    void SetOffsets(const std::array<float, 3>& offsets) { offsets_ = offsets; }
    int GetBatchSize() const { return batchSize_; }
    // The pattern the last calibration chose; -1 when it fell back to default offsets.
    int GetCalibrationPattern() const { return calibrationPattern_; }

    // Counts since the drawer was made, for benchmarks and tests.
    uint64_t GetSpansEmitted() const { return spansEmitted_; }
    uint64_t GetDrawCalls() const { return drawCalls_; }
    uint64_t GetRasterisations() const { return rasterisations_; }

private:
    struct SlotColours {
        std::array<uint32_t, 32> argb;  // packed colour of each coverage level
    };
    void InterpretOutline(const uint8_t* outline, int xPhase, int yPhase, bool* definesColours);
    void ApplyColourDefinitions(const uint8_t* outline);
    // Puts the next colour an outline defines into its slot; false past the last free slot.
    bool DefineColour(int* count, const uint8_t rgb[3]);
    void VisibleRows(int* first, int* end) const;
    void Emit(const VecSpan* spans, size_t count);
    void EmitToTarget(const VecSpan& span);
    static void ComposeOver(uint8_t* pixel, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    void EmitToScreen(const VecSpan& span);
    // A span as one line primitive moved by the offsets: what calibration measures.
    void EmitLine(const VecSpan& span);
    void FlushBatch();
    // A batch carries as many spans as quads as it would as lines.
    static constexpr size_t kQuadVertices = 6;
    size_t QuadBatchVertices() const { return size_t(batchSize_) / 2 * kQuadVertices; }
    void FinishTarget();
    void CalibrateOnce(TRenderer& renderer, const std::shared_ptr<TTexture>& surface, CalibrationChoice* choice);

    // Output.
    int batchSize_ = 256;  // in line vertices
    std::vector<TScreenVertex> batch_;
    bool batchIsLines_ = false;
    std::shared_ptr<PixelTarget> target_;
    LockedPixels pixels_;
    bool locked_ = false;
    bool writeThrough_ = false;
    bool compose_ = false;

    // Transform.
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    std::array<float, 2> stroke_{};
    bool italic_ = false;
    float rotCos_ = 1.0f, rotSin_ = 0.0f;
    int originX_ = 0, originY_ = 0;
    int xPhase_ = 0, yPhase_ = 0;

    std::array<SlotColours, 256> slots_{};
    OutlineRasteriser rasteriser_;
    std::vector<VecSpan> spans_;
    GlyphSpanCache cache_;
    std::array<float, 3> offsets_{0.25f, 0.25f, 0.25f};
    int calibrationPattern_ = -1;

    uint64_t spansEmitted_ = 0;
    uint64_t drawCalls_ = 0;
    uint64_t rasterisations_ = 0;
};
