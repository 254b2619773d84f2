#include "game/shopfloor/CPathFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/FloatToInt.h"
#include "framework/core/DebugLog.h"
#include "framework/core/PlatformTime.h"

namespace {

// Within a slice the clock is read once per this many steps; a step takes well under a microsecond.
constexpr int kStepsPerClockReading = 16;

int RowOf(int cell) { return cell / CPathFinder::kColumns; }
int ColumnOf(int cell) { return cell % CPathFinder::kColumns; }

// The cell coordinate of a pixel coordinate, (v + 5) / 10 truncated toward zero, kept in 0..count-1.
int AxisCell(float v, int count) {
    const int64_t cell = (int64_t(Velox::TruncateToInt32(v)) + CPathFinder::kCellSize / 2) / CPathFinder::kCellSize;
    return static_cast<int>(std::clamp<int64_t>(cell, 0, count - 1));
}

// Moves a toward b by at most distance, never past b.
float MoveToward(float a, float b, float distance) {
    if (std::fabs(b - a) <= distance) return b;
    return b > a ? a + distance : a - distance;
}

// The first of start, start + 10, start + 20 ... whose cell (v + 5) / 10 is not negative.
int64_t FirstInsideGrid(int64_t start) {
    constexpr int64_t kLowest = -(CPathFinder::kCellSize + CPathFinder::kCellSize / 2) + 1;  // -14
    if (start >= kLowest) return start;
    const int64_t steps = (kLowest - start + CPathFinder::kCellSize - 1) / CPathFinder::kCellSize;
    return start + steps * CPathFinder::kCellSize;
}

// One past the last pixel coordinate whose cell lies inside count cells.
int64_t EndInsideGrid(int64_t end, int count) {
    return std::min<int64_t>(end, int64_t(count) * CPathFinder::kCellSize - CPathFinder::kCellSize / 2);
}

}  // namespace

CPathFinder::CPathFinder(Clock clock, int maxSearchSteps)
    : clock_(clock ? std::move(clock) : Clock(&GetPlatformTime)), nodes_(kCells), maxSearchSteps_(maxSearchSteps) {
    open_.reserve(kCells);
    for (int i = 0; i < kCells; ++i) nodes_[i].cell = i;
}

int CPathFinder::CellOf(float x, float y) { return AxisCell(y, kRows) * kColumns + AxisCell(x, kColumns); }

TVec2 CPathFinder::PointOf(int cell) {
    return {static_cast<float>(ColumnOf(cell) * kCellSize), static_cast<float>(RowOf(cell) * kCellSize)};
}

float CPathFinder::Heuristic(int a, int b) const {
    return static_cast<float>(kCellSize * (std::abs(RowOf(a) - RowOf(b)) + std::abs(ColumnOf(a) - ColumnOf(b))));
}

void CPathFinder::FindPath(float startX, float startY, float goalX, float goalY) {
    done_ = false;
    open_.clear();
    openHead_ = 0;
    startCell_ = CellOf(startX, startY);
    goalCell_ = CellOf(goalX, goalY);
    verticalFirst_ = goalX > startX;
    StartSearch();
}

void CPathFinder::StartSearch() {
    if (IsBlocked(startCell_)) {
        const int free = FindFreeCell(startCell_);
        startCell_ = free < 0 ? goalCell_ : free;
    }
    if (IsBlocked(goalCell_)) {
        const int free = FindFreeCell(goalCell_);
        if (free < 0) {
            done_ = true;
            return;
        }
        goalCell_ = free;
    }
    if (LookUpCache(CacheKey())) {
        done_ = true;
        return;
    }
    // g and parent keep their stale values: only nodes this search reaches read them. The estimate
    // is Heuristic(cell, goal), worked out row by row without dividing.
    const int goalRow = RowOf(goalCell_);
    const int goalColumn = ColumnOf(goalCell_);
    for (int row = 0, cell = 0; row < kRows; ++row) {
        const int rowCost = kCellSize * std::abs(row - goalRow);
        for (int column = 0; column < kColumns; ++column, ++cell) {
            CPathNode& node = nodes_[cell];
            node.closed = 0;
            node.h = static_cast<float>(rowCost + kCellSize * std::abs(column - goalColumn));
            node.f = node.h;
        }
    }
    CPathNode& start = nodes_[startCell_];
    start.parent = -1;
    start.g = 0.0f;
    open_.push_back(&start);
    currentCell_ = startCell_;
    searchSteps_ = 0;
    RunSlice();
    if (done_) BuildPath(currentCell_);
}

void CPathFinder::RunSlice() {
    const uint32_t started = clock_();
    for (int steps = 1;; ++steps) {
        if (SearchStep()) {
            done_ = true;
            return;
        }
        if (steps % kStepsPerClockReading == 0 && clock_() - started >= kSliceMs) return;
    }
}

bool CPathFinder::SearchStep() {
    if (openHead_ >= open_.size()) return true;
    if (searchSteps_ >= maxSearchSteps_) {
        DebugLog("Path search from cell %d to cell %d gave up after %d steps", startCell_, goalCell_, searchSteps_);
        return true;
    }
    ++searchSteps_;
    CPathNode* node = open_[openHead_++];
    currentCell_ = node->cell;
    node->closed = 1;
    if (currentCell_ == goalCell_) return true;

    const int row = RowOf(currentCell_);
    const int column = ColumnOf(currentCell_);
    const float g = node->g;
    const auto vertical = [&] {
        if (row > 0) VisitNeighbour(row - 1, column, currentCell_, g);
        if (row < kRows - 1) VisitNeighbour(row + 1, column, currentCell_, g);
    };
    const auto horizontal = [&] {
        if (column > 0) VisitNeighbour(row, column - 1, currentCell_, g);
        if (column < kColumns - 1) VisitNeighbour(row, column + 1, currentCell_, g);
    };
    if (verticalFirst_) {
        vertical();
        horizontal();
    } else {
        horizontal();
        vertical();
    }
    return false;
}

void CPathFinder::VisitNeighbour(int row, int column, int parent, float parentG) {
    const int cell = row * kColumns + column;
    CPathNode& node = nodes_[cell];
    if (node.blocked) return;
    const float gNew = parentG + Heuristic(parent, cell);
    // No step straight back where the parent came from.
    if (nodes_[parent].parent == cell) return;
    if (node.closed) {
        if (node.g <= gNew) return;
        node.g = gNew;
        node.f = gNew + node.h;
        node.parent = parent;
        node.closed = 0;
    }
    InsertOpen(node, gNew, parent);
}

void CPathFinder::InsertOpen(CPathNode& node, float gNew, int parent) {
    const float fNew = node.h + gNew;
    // Entries already taken are dropped once they fill a quarter of the reserved room, so the
    // list neither grows without end nor moves its tail on every take.
    if (open_.size() == open_.capacity() && openHead_ >= open_.capacity() / 4) {
        open_.erase(open_.begin(), open_.begin() + static_cast<std::ptrdiff_t>(openHead_));
        openHead_ = 0;
    }
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(open_.size());
    if (open_.size() > openHead_ && open_.back()->f >= fNew) {
        // Bisection that lands on the node itself improves it in place; among equal f the entry
        // inserted earlier stays in front. A node the bisection misses is inserted again.
        std::ptrdiff_t lo = static_cast<std::ptrdiff_t>(openHead_);
        std::ptrdiff_t hi = at - 1;
        for (;;) {
            const std::ptrdiff_t mid = (lo + hi) / 2;
            CPathNode* entry = open_[mid];
            if (entry == &node) {
                if (node.g <= gNew) return;
                node.g = gNew;
                node.f = fNew;
                node.parent = parent;
                return;
            }
            if (fNew < entry->f) {
                if (lo == hi) {
                    at = mid;
                    break;
                }
                hi = std::max(mid - 1, lo);
            } else {
                if (lo == hi) {
                    at = mid + 1;
                    break;
                }
                lo = std::min(mid + 1, hi);
            }
        }
    }
    open_.insert(open_.begin() + at, &node);
    node.g = gNew;
    node.f = fNew;
    node.parent = parent;
}

void CPathFinder::BuildPath(int cell) {
    std::vector<TVec2> route;
    // A route passes each cell once; a longer chain of parents would be a loop.
    for (int links = 0; cell != -1; cell = nodes_[cell].parent) {
        if (++links > kCells) {
            DebugLog("Path from cell %d to cell %d loops; the route is cut", startCell_, goalCell_);
            break;
        }
        route.push_back(PointOf(cell));
    }
    path_.insert(path_.begin(), route.rbegin(), route.rend());
    StoreInCache(CacheKey());
}

bool CPathFinder::FollowPath(float x, float y, TVec2& out, float dt, float velocity) {
    const TVec2 start(x, y);
    if (!done_) {
        RunSlice();
        if (done_) BuildPath(currentCell_);
        out = start;
        return false;
    }
    if (path_.empty()) {
        out = start;
        return true;
    }
    const float step = velocity * dt;
    if (step <= 0.0f) {
        out = start;
        return false;
    }
    float remaining = step;
    TVec2 pos = start;
    // A waypoint that differs in both coordinates is reached along y first. What is left of the
    // step is measured from where the call started.
    for (int used = 0; used < kMaxWaypointsPerCall && !path_.empty() && remaining > 0.0f; ++used) {
        const TVec2 waypoint = path_.front();
        if (pos.y == waypoint.y) {
            pos.x = MoveToward(pos.x, waypoint.x, remaining);
        } else {
            pos.y = MoveToward(pos.y, waypoint.y, remaining);
        }
        if (pos == waypoint) path_.erase(path_.begin());
        remaining -= std::hypot(pos.x - start.x, pos.y - start.y);
    }
    out = pos;
    return path_.empty();
}

int CPathFinder::FindFreeCell(int cell) const {
    const int row = RowOf(cell);
    const int column = ColumnOf(cell);
    for (int k = 1;; ++k) {
        bool inside = false;
        if (row - k >= 0) {
            inside = true;
            if (!IsBlocked(cell - k * kColumns)) return cell - k * kColumns;
        }
        if (row + k < kRows) {
            inside = true;
            if (!IsBlocked(cell + k * kColumns)) return cell + k * kColumns;
        }
        if (column - k >= 0) {
            inside = true;
            if (!IsBlocked(cell - k)) return cell - k;
        }
        if (column + k < kColumns) {
            inside = true;
            if (!IsBlocked(cell + k)) return cell + k;
        }
        if (!inside) return -1;
    }
}

void CPathFinder::BlockRect(const TRect& rect, int margin) {
    ClearCache();
    SetCellsBlocked(rect, margin, 1);
}

void CPathFinder::SetCellsBlocked(const TRect& rect, int margin, uint8_t blocked) {
    constexpr int kHalf = kCellSize / 2;
    // Only the steps that land inside the grid are walked: a huge box from data costs no more than
    // the whole floor.
    const int64_t yEnd = EndInsideGrid(int64_t(rect.bottom) + kHalf, kRows);
    const int64_t xStart = FirstInsideGrid(int64_t(rect.left) - margin);
    const int64_t xEnd = EndInsideGrid(int64_t(rect.right) + margin + kHalf, kColumns);
    for (int64_t y = FirstInsideGrid(rect.top); y < yEnd; y += kCellSize) {
        const int row = static_cast<int>((y + kHalf) / kCellSize);
        for (int64_t x = xStart; x < xEnd; x += kCellSize) {
            nodes_[row * kColumns + static_cast<int>((x + kHalf) / kCellSize)].blocked = blocked;
        }
    }
}

TString CPathFinder::CacheKey() const { return TString::Format("%d,%d", startCell_, goalCell_); }

bool CPathFinder::LookUpCache(const TString& key) {
    const auto found = cache_.find(key);
    if (found == cache_.end()) return false;
    path_.insert(path_.end(), found->second.begin(), found->second.end());
    return true;
}

void CPathFinder::StoreInCache(const TString& key) { cache_[key] = path_; }

void CPathFinder::ClearCache() { cache_.clear(); }
