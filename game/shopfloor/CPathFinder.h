// The walking routes of the player across the shop floor: an A* search over a grid of 10-pixel
// cells (80 x 60 over the 800 x 600 floor), four-connected, with station boxes blocking cells. A
// search runs in slices of 30 ms of its clock per call, so a long one spreads over several
// updates; finished routes are cached by start and goal cell until cells are blocked again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"

// One cell of the grid.
struct CPathNode {
    // Cell index of the predecessor on the best route known; -1 for the start.
    int32_t parent = -1;
    int32_t cell = 0;
    float g = 0.0f;
    float f = 0.0f;
    float h = 0.0f;
    // Set by BlockRect and kept across searches.
    uint8_t blocked = 0;
    // Expanded in the current search.
    uint8_t closed = 0;
};

class CPathFinder {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 60;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kCellSize = 10;
    static constexpr uint32_t kSliceMs = 30;
    // A search that has not found its goal after this many steps ends as one that ran out of cells.
    // Reachable goals on the shop floors take a few thousand steps; a goal walled off on an open
    // floor can take millions, which on a clock that stands still would never end.
    static constexpr int kMaxSearchSteps = 200'000;
    // At most this many waypoints are used up in one FollowPath call.
    static constexpr int kMaxWaypointsPerCall = 100;

    using Clock = std::function<uint32_t()>;

    // The clock times the slices; by default the platform's time. maxSearchSteps bounds each search.
    explicit CPathFinder(Clock clock = {}, int maxSearchSteps = kMaxSearchSteps);

    // Starts a search from one floor point to another; FollowPath collects the route.
    void FindPath(float startX, float startY, float goalX, float goalY);
    // Continues an unfinished search (the walker stays where it is), or walks from (x, y) along the
    // route by velocity x dt pixels, writing the new position to out. True once the route is used up.
    bool FollowPath(float x, float y, TVec2& out, float dt, float velocity);
    // Forgets every cached route, then blocks the cells the rectangle covers; margin widens it to
    // both sides. Cells outside the grid are left out.
    void BlockRect(const TRect& rect, int margin);

    // The cell a floor point falls into (the cell whose point is nearest), kept inside the grid.
    static int CellOf(float x, float y);
    static TVec2 PointOf(int cell);

    bool IsBlocked(int cell) const { return nodes_[cell].blocked != 0; }
    bool IsSearchDone() const { return done_; }
    // The waypoints still to walk, start first.
    const std::vector<TVec2>& GetPath() const { return path_; }
    // Steps taken by the current or last search.
    int GetSearchSteps() const { return searchSteps_; }

private:
    float Heuristic(int a, int b) const;
    int FindFreeCell(int cell) const;
    void StartSearch();
    void RunSlice();
    bool SearchStep();
    void VisitNeighbour(int row, int column, int parent, float parentG);
    void InsertOpen(CPathNode& node, float gNew, int parent);
    void BuildPath(int cell);
    bool LookUpCache(const TString& key);
    void StoreInCache(const TString& key);
    void ClearCache();
    void SetCellsBlocked(const TRect& rect, int margin, uint8_t blocked);
    TString CacheKey() const;

    Clock clock_;
    std::vector<TVec2> path_;
    // Sorted by ascending f from openHead_ on; entries before it have been taken. Taking the first
    // entry only moves the head, so the front is never erased one entry at a time.
    std::vector<CPathNode*> open_;
    std::size_t openHead_ = 0;
    std::vector<CPathNode> nodes_;
    std::map<TString, std::vector<TVec2>> cache_;
    int startCell_ = 0;
    int goalCell_ = 0;
    int currentCell_ = 0;
    int maxSearchSteps_;
    int searchSteps_ = 0;
    bool done_ = true;
    bool verticalFirst_ = false;
};
