// Scan conversion of one outline into spans of equal coverage, with 4 x 4 samples a pixel.
//
// Edges are given in quarter pixels relative to the drawing origin (the sub-pixel phase already
// added). Each edge belongs to a layer: layers 0 and 1 are strokes, filled by non-zero winding;
// layers 2 and up are fills, whose style toggles at every crossing (even-odd). Where layers
// overlap the highest one with a style shows, so fills cover strokes and the union of the fill
// layers is drawn. Each colour slot accumulates into one of four colour planes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One run of pixels of one coverage in one colour: x0 .. x1 - 1 on row y, relative to the origin.
struct VecSpan {
    int16_t x0;
    int16_t x1;
    int16_t y;
    uint8_t level;  // coverage level: covered samples - 1 (15 = full)
    uint8_t slot;   // colour slot
};
static_assert(sizeof(VecSpan) == 8);

class OutlineRasteriser {
public:
    // Spans stay within this many pixels of the origin on every side.
    static constexpr int kReach = 1600;
    static constexpr uint8_t kFirstStrokeSlot = 255;
    static constexpr uint8_t kSecondStrokeSlot = 254;

    OutlineRasteriser();

    // Starts an outline; only pixel rows firstRow .. endRow - 1 (relative to the origin) are
    // wanted, the rest is cut before anything is sized by it.
    void Begin(int firstRow, int endRow);
    // A fill edge from a to b (quarter pixels) on a layer (2 and up) in a colour slot.
    void AddEdge(float ax, float ay, float bx, float by, int layer, uint8_t slot);
    // A stroke of the segment a to b: a hexagon reaching halfWidth quarter pixels around it, on
    // stroke layer 0 or 1.
    void AddStroke(float ax, float ay, float bx, float by, float halfWidth, int strokeLayer);
    // Converts the edges; spans are appended to out. True when the wanted rows cut nothing of
    // the outline beyond the fixed reach, so the spans are the whole outline.
    bool Rasterise(std::vector<VecSpan>* out);

    size_t GetEdgeCount() const { return edges_.size(); }

private:
    struct Edge {
        float x0, y0, x1, y1;  // top to bottom
        float slope;           // dx per quarter row
        int next;              // next edge starting on the same sample row
        int8_t direction;      // +1 drawn downwards, -1 upwards
        uint8_t layer;
        uint8_t slot;
        float x;               // at the current sample row
    };
    void AddDirectedEdge(float ax, float ay, float bx, float by, int layer, uint8_t slot);
    void Accumulate(float xa, float xb, uint8_t slot);
    void FlushRow(int row, std::vector<VecSpan>* out);
    uint8_t SlotInForce() const;

    static constexpr int kPixels = 2 * kReach;
    static constexpr int kPlanes = 4;

    std::vector<Edge> edges_;
    std::vector<int> rowHeads_;
    std::vector<int> active_;
    int firstRow_ = 0, endRow_ = 0;

    // Crossing state of the current sample row.
    std::array<int, 2> winding_{};
    std::array<uint8_t, 256> fillStyle_{};
    std::vector<uint8_t> layersHighFirst_;

    std::array<std::array<uint8_t, kPixels>, kPlanes> coverage_{};
    std::array<int, kPlanes> dirtyMin_{}, dirtyMax_{};
    std::array<uint8_t, kPlanes> planeSlot_{};
};
