/*
 * Turns edges gathered since Begin into runs of equal coverage per colour plane. AddEdge and
 * AddStroke pin the coordinates and store each edge top to bottom with its direction. Rasterise
 * buckets edges by their first sample row, then walks the quarter-pixel sample rows, keeping an
 * x-sorted active list. Between neighbouring crossings it works out the slot in force and adds
 * sample counts to per-plane coverage rows. After a pixel row's four sample rows, FlushRow turns
 * the counts into spans and clears them. Edges pile up until the next Begin, so Begin comes first,
 * then the adders, then Rasterise.
 */
#include "framework/graphics/OutlineRasteriser.h"

#include <algorithm>
#include <cmath>

namespace {

// The reach in quarter-pixel units: 1600 * 4 = 6400.
constexpr float kReachQuarters = float(OutlineRasteriser::kReach * 4);

// The first sample row at or below y: samples lie at the centres of quarter rows.
int FirstSampleAtOrBelow(float y) {
    // Example: y = 3.5 gives ceil(3.0) = 3, the sample row lying at 3.5; y = 3.6 gives ceil(3.1) =
    // 4. The clamp is one past the reach, so values beyond it still compare correctly.
    const float row = std::ceil(y - 0.5f);
    return int(std::clamp(row, -kReachQuarters - 1.0f, kReachQuarters + 1.0f));
}

// Finite and within the reach (with room for the hexagon of a stroke), else pinned to its edge.
float Pinned(float v) {
    // Only NaN fails v == v; it becomes 0. Infinities are caught by the clamp below.
    if (!(v == v)) return 0.0f;
    // Twice the reach, so stroke hexagons built on pinned points still lie past the edge of the
    // drawn area.
    return std::clamp(v, -2.0f * kReachQuarters, 2.0f * kReachQuarters);
}

// Rounds toward negative infinity: -1 gives -1, -4 gives -1, -5 gives -2. Plain division would
// give 0 for -1.
int FloorDiv4(int v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); }

}  // namespace

// Every plane starts with an empty dirty range (min above max), so FlushRow skips it.
OutlineRasteriser::OutlineRasteriser() {
    dirtyMin_.fill(kPixels);
    dirtyMax_.fill(-1);
}

void OutlineRasteriser::Begin(int firstRow, int endRow) {
    edges_.clear();
    // Wanted rows outside the fixed reach are dropped here.
    firstRow_ = std::max(firstRow, -kReach);
    endRow_ = std::min(endRow, kReach);
}

void OutlineRasteriser::AddEdge(float ax, float ay, float bx, float by, int layer, uint8_t slot) {
    // Slot 0 draws nothing, so its edges are not kept. The layer is clamped to 2..255 so fills
    // never land on the stroke layers.
    if (slot == 0) return;
    AddDirectedEdge(ax, ay, bx, by, std::clamp(layer, 2, 255), slot);
}

void OutlineRasteriser::AddStroke(float ax, float ay, float bx, float by, float halfWidth, int strokeLayer) {
    const float dx = bx - ax, dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length segment, or a half-width that is not positive (NaN included), adds nothing.
    if (!(length > 0.0f) || !(halfWidth > 0.0f)) return;
    const float ux = dx / length * halfWidth, uy = dy / length * halfWidth;  // along the segment
    const float nx = -uy, ny = ux;                                           // across it
    // Two sides run parallel to the segment, halfWidth away; the caps reach halfWidth past each
    // end. For a = (0,0), b = (8,0), halfWidth 2: (0,2), (8,2), (10,0), (8,-2), (0,-2), (-2,0).
    const float hexagon[6][2] = {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx + ux, by + uy},
                                 {bx - nx, by - ny}, {ax - nx, ay - ny}, {ax - ux, ay - uy}};
    // Any non-zero strokeLayer becomes stroke layer 1, drawn in the second stroke slot.
    const int layer = strokeLayer == 0 ? 0 : 1;
    const uint8_t slot = layer == 0 ? kFirstStrokeSlot : kSecondStrokeSlot;
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        // The six edges close a loop in one direction, so non-zero winding is inside the hexagon.
        AddDirectedEdge(hexagon[i][0], hexagon[i][1], hexagon[j][0], hexagon[j][1], layer, slot);
    }
}

void OutlineRasteriser::AddDirectedEdge(float ax, float ay, float bx, float by, int layer, uint8_t slot) {
    ax = Pinned(ax), ay = Pinned(ay), bx = Pinned(bx), by = Pinned(by);
    // An edge that crosses no sample row changes no crossing.
    if (FirstSampleAtOrBelow(ay) == FirstSampleAtOrBelow(by)) return;
    Edge e;
    // The direction is taken before the ends are swapped into top-to-bottom order; it drives the
    // stroke winding.
    e.direction = ay < by ? 1 : -1;
    if (ay > by) std::swap(ax, bx), std::swap(ay, by);
    e.x0 = ax, e.y0 = ay, e.x1 = bx, e.y1 = by;
    // The sample rows differ, so by > ay and the division is safe.
    e.slope = (bx - ax) / (by - ay);
    e.next = -1;
    e.layer = uint8_t(layer);
    e.slot = slot;
    e.x = ax;
    edges_.push_back(e);
}

// Layers are tried highest first. A fill layer shows when its toggled style is set; a stroke layer
// shows when its winding is non-zero. No showing layer gives 0, meaning nothing is drawn.
uint8_t OutlineRasteriser::SlotInForce() const {
    for (uint8_t layer : layersHighFirst_) {
        if (layer >= 2) {
            if (fillStyle_[layer]) return fillStyle_[layer];
        } else if (winding_[layer] != 0) {
            return layer == 0 ? kFirstStrokeSlot : kSecondStrokeSlot;
        }
    }
    return 0;
}

// Example: xa = 2.0, xb = 9.0 give samples c0 = 2 to c1 - 1 = 8. Pixel 0 gets 2 (samples 2, 3),
// pixel 1 gets 4, pixel 2 gets 1 (sample 8): 7 in all.
void OutlineRasteriser::Accumulate(float xa, float xb, uint8_t slot) {
    // Samples lie at quarter-pixel centres; a sample is covered when xa <= its x < xb.
    const int limit = int(kReachQuarters);
    const int c0 = std::clamp(int(std::ceil(std::clamp(xa, -kReachQuarters, kReachQuarters) - 0.5f)), -limit, limit);
    const int c1 = std::clamp(int(std::ceil(std::clamp(xb, -kReachQuarters, kReachQuarters) - 0.5f)), -limit, limit);
    if (c0 >= c1) return;
    // The plane is picked by the slot's low two bits, and it records the slot last written to it
    // for FlushRow.
    const int plane = slot & 3;
    planeSlot_[plane] = slot;
    auto& cov = coverage_[plane];
    const int p0 = FloorDiv4(c0), p1 = FloorDiv4(c1 - 1);
    const int i0 = p0 + kReach, i1 = p1 + kReach;
    if (p0 == p1) {
        // Each sample row adds at most 4 to a pixel; four rows give at most 16.
        cov[i0] = uint8_t(cov[i0] + (c1 - c0));
    } else {
        cov[i0] = uint8_t(cov[i0] + (4 * (p0 + 1) - c0));
        for (int i = i0 + 1; i < i1; ++i) cov[i] = uint8_t(cov[i] + 4);
        cov[i1] = uint8_t(cov[i1] + (c1 - 4 * p1));
    }
    dirtyMin_[plane] = std::min(dirtyMin_[plane], i0);
    dirtyMax_[plane] = std::max(dirtyMax_[plane], i1);
}

// Per plane, only the dirty range is scanned. Each run of equal counts becomes one span, and the
// range is zeroed so the next pixel row starts clean.
void OutlineRasteriser::FlushRow(int row, std::vector<VecSpan>* out) {
    for (int plane = 0; plane < kPlanes; ++plane) {
        if (dirtyMax_[plane] < dirtyMin_[plane]) continue;
        auto& cov = coverage_[plane];
        const int end = dirtyMax_[plane] + 1;
        for (int i = dirtyMin_[plane]; i < end;) {
            const uint8_t samples = cov[i];
            int j = i + 1;
            while (j < end && cov[j] == samples) ++j;
            if (samples) {
                // Counts are capped at 16; 16 samples give level 15, 7 give 6.
                const uint8_t level = uint8_t(std::min<int>(samples, 16) - 1);
                out->push_back({int16_t(i - kReach), int16_t(j - kReach), int16_t(row), level, planeSlot_[plane]});
            }
            std::fill(cov.begin() + i, cov.begin() + j, 0);
            i = j;
        }
        dirtyMin_[plane] = kPixels;
        dirtyMax_[plane] = -1;
    }
}

bool OutlineRasteriser::Rasterise(std::vector<VecSpan>* out) {
    // Without edges nothing is cut, so the empty result is whole.
    if (edges_.empty()) return true;
    float top = edges_[0].y0, bottom = edges_[0].y1;
    bool layerUsed[256] = {};
    for (const Edge& e : edges_) {
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
        layerUsed[e.layer] = true;
    }
    layersHighFirst_.clear();
    for (int layer = 255; layer >= 0; --layer)
        if (layerUsed[layer]) layersHighFirst_.push_back(uint8_t(layer));

    // Sample rows k cover y = k + 0.5; only the wanted pixel rows are sized and walked.
    const int outlineFirst = FirstSampleAtOrBelow(top), outlineEnd = FirstSampleAtOrBelow(bottom);
    // The fixed reach in sample rows is ±6400.
    const int fixedFirst = std::max(outlineFirst, -kReach * 4), fixedEnd = std::min(outlineEnd, kReach * 4);
    const int first = std::max(fixedFirst, firstRow_ * 4), end = std::min(fixedEnd, endRow_ * 4);
    // Whole only if the wanted rows cut nothing more than the fixed reach already did.
    const bool whole = first == fixedFirst && end == fixedEnd;
    if (first >= end) return whole;

    // One list head per sample row, linked through Edge::next. Walking the edges backwards leaves
    // each list in ascending edge order.
    rowHeads_.assign(size_t(end - first), -1);
    for (int i = int(edges_.size()) - 1; i >= 0; --i) {
        Edge& e = edges_[size_t(i)];
        const int startRow = FirstSampleAtOrBelow(e.y0), endRow = FirstSampleAtOrBelow(e.y1);
        // Edges entirely outside the wanted rows are skipped; one that starts above them joins at
        // the first wanted row.
        if (endRow <= first || startRow >= end) continue;
        const int bucket = std::max(startRow, first) - first;
        e.next = rowHeads_[size_t(bucket)];
        rowHeads_[size_t(bucket)] = i;
    }

    active_.clear();
    for (int k = first; k < end; ++k) {
        const float y = float(k) + 0.5f;
        for (int i = rowHeads_[size_t(k - first)]; i >= 0; i = edges_[size_t(i)].next) active_.push_back(i);
        // Edges whose bottom lies above this sample leave; the rest move to it.
        size_t kept = 0;
        for (int i : active_) {
            Edge& e = edges_[size_t(i)];
            if (e.y1 <= y) continue;
            // x is recomputed from the top point each row, not stepped, so no error builds up.
            e.x = e.x0 + (y - e.y0) * e.slope;
            active_[kept++] = i;
        }
        active_.resize(kept);
        // Almost sorted from the previous row: insertion sort.
        for (size_t a = 1; a < active_.size(); ++a) {
            const int moving = active_[a];
            const float x = edges_[size_t(moving)].x;
            size_t b = a;
            while (b > 0 && edges_[size_t(active_[b - 1])].x > x) {
                active_[b] = active_[b - 1];
                --b;
            }
            active_[b] = moving;
        }

        // Crossing state starts fresh at each sample row's left edge. Only the layers in use need
        // their style cleared.
        winding_.fill(0);
        for (uint8_t layer : layersHighFirst_) fillStyle_[layer] = 0;
        uint8_t slot = 0;
        float from = 0.0f;
        for (int i : active_) {
            const Edge& e = edges_[size_t(i)];
            // The stretch from the previous crossing to this one takes the slot that was in force
            // before this crossing.
            if (slot) Accumulate(from, e.x, slot);
            if (e.layer < 2)
                winding_[e.layer] += e.direction;
            else
                fillStyle_[e.layer] = fillStyle_[e.layer] == e.slot ? 0 : e.slot;
            slot = SlotInForce();
            from = e.x;
        }
        // A pixel row ends after its fourth sample row (k & 3 == 3) or at the last one. For k = -1
        // this flushes pixel row FloorDiv4(-1) = -1.
        if ((k & 3) == 3 || k + 1 == end) FlushRow(FloorDiv4(k), out);
    }
    return whole;
}
