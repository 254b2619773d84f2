/*
 * Tests a grid path search over 80 columns and 60 rows of 10-pixel cells. Points are rounded to
 * the nearest cell and clamped into the grid, and BlockRect marks cells as walls. FindPath
 * searches one step at a time and checks a clock, so on a moving clock a search spans several
 * calls, while on a still clock it ends in the call that starts it. GetPath gives the waypoints at
 * cell points. FollowPath moves a walker by speed times time and drops each waypoint it reaches.
 * Finished routes are cached until any rectangle is blocked.
 */
#include "game/shopfloor/CPathFinder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TRandom.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

// One frame's time step: at 200 pixels per second the walker moves 3.2 pixels.
constexpr float kDt = 0.016f;

// A clock that stands still, as the fixed-step game clock does within one update.
uint32_t StillClock() { return 1000; }

// Each test gets a new finder with an empty grid and no cached routes.
std::unique_ptr<CPathFinder> Finder() { return std::make_unique<CPathFinder>(&StillClock); }

std::vector<TVec2> Points(std::initializer_list<std::pair<float, float>> points) {
    std::vector<TVec2> result;
    for (const auto& [x, y] : points) result.emplace_back(x, y);
    return result;
}

// Blocks one cell through a rectangle that covers only it.
void BlockCell(CPathFinder& finder, int row, int column) {
    // A one-point rectangle with no margin, taken as left, top, right and bottom in pixels.
    finder.BlockRect({column * 10, row * 10, column * 10, row * 10}, 0);
}

TEST(CPathFinder, PointsFallIntoTheNearestCellInsideTheGrid) {
    struct Case {
        float x;
        int column;
    };
    // x is divided by 10 and rounded: 14.9 gives 1 and 15.0 gives 2. 795.0 rounds to 80, which is
    // clamped to 79. Negative values, -1e20 and NaN all give column 0.
    const Case cases[] = {{14.9f, 1}, {15.0f, 2}, {-7.0f, 0}, {-15.0f, 0}, {795.0f, 79}, {1e20f, 79},
                          {-1e20f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0.0f, 0}, {794.9f, 79}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPathFinder::CellOf(c.x, 0.0f), c.column) << "x " << c.x;
        // Rows stop at 59, so the same x used as y is clamped to 59 before it is multiplied by 80.
        EXPECT_EQ(CPathFinder::CellOf(0.0f, c.x), std::min(c.column, 59) * 80) << "y " << c.x;
    }
    EXPECT_EQ(CPathFinder::CellOf(795.0f, 595.0f), 59 * 80 + 79);
    // Cell 163 is row 2, column 3; its point is (column * 10, row * 10).
    EXPECT_EQ(CPathFinder::PointOf(2 * 80 + 3), TVec2(30.0f, 20.0f));
}

TEST(CPathFinder, OnAnEmptyFloorTheFirstLegFollowsTheExpansionOrder) {
    // Going right expands up and down first, so the route leaves along y; going left it leaves
    // along x.
    auto finder = Finder();
    finder->FindPath(0.0f, 0.0f, 20.0f, 10.0f);
    ASSERT_TRUE(finder->IsSearchDone());
    // The route starts at the start cell's point and takes one cell per waypoint, first down to y
    // 10 and then across.
    EXPECT_EQ(finder->GetPath(), Points({{0, 0}, {0, 10}, {10, 10}, {20, 10}}));

    auto back = Finder();
    back->FindPath(20.0f, 10.0f, 0.0f, 0.0f);
    EXPECT_EQ(back->GetPath(), Points({{20, 10}, {10, 10}, {0, 10}, {0, 0}}));
}

TEST(CPathFinder, RoutesGoAroundABlockedCellBothWays) {
    auto there = Finder();
    BlockCell(*there, 0, 1);
    there->FindPath(0.0f, 0.0f, 20.0f, 0.0f);
    // Cell (0, 1) at (10, 0) is walled, so the route drops one row, passes below it and climbs
    // back up.
    EXPECT_EQ(there->GetPath(), Points({{0, 0}, {0, 10}, {10, 10}, {20, 10}, {20, 0}}));

    auto back = Finder();
    BlockCell(*back, 0, 1);
    back->FindPath(20.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(back->GetPath(), Points({{20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}}));
}

TEST(CPathFinder, StartAndGoalInOneCellGiveThatCellsPoint) {
    auto finder = Finder();
    // Both points round to row 5, column 10, so the route is that cell's point alone.
    finder->FindPath(101.0f, 52.0f, 98.0f, 47.0f);
    EXPECT_EQ(finder->GetPath(), Points({{100, 50}}));
}

TEST(CPathFinder, ABlockedGoalWithNoFreeCellOnItsRaysHasNoRoute) {
    auto finder = Finder();
    // The whole row and column of the goal cell (row 30, column 40).
    finder->BlockRect({0, 300, 790, 300}, 0);
    // Every cell on the goal's four rays is blocked, so there is no free cell to move the goal to.
    finder->BlockRect({400, 0, 400, 590}, 0);
    finder->FindPath(100.0f, 100.0f, 400.0f, 300.0f);
    EXPECT_TRUE(finder->IsSearchDone());
    EXPECT_TRUE(finder->GetPath().empty());
    TVec2 out;
    // With no route, FollowPath reports that it is done and hands back the walker's own position.
    EXPECT_TRUE(finder->FollowPath(103.0f, 97.0f, out, kDt, 200.0f));
    EXPECT_EQ(out, TVec2(103.0f, 97.0f));
}

TEST(CPathFinder, ABlockedGoalIsMovedToTheNearestFreeCellOnItsRays) {
    auto finder = Finder();
    finder->BlockRect({300, 300, 320, 320}, 0);  // cells rows 30-32, columns 30-32
    // The goal (310, 310) is cell row 31, column 31, inside the walled 3 x 3 cells.
    finder->FindPath(310.0f, 100.0f, 310.0f, 310.0f);
    ASSERT_FALSE(finder->GetPath().empty());
    // Up is tried first: row 29 above the box.
    EXPECT_EQ(finder->GetPath().back(), TVec2(310.0f, 290.0f));
}

TEST(CPathFinder, ABlockedStartWithNoFreeRaySearchesFromTheGoal) {
    auto finder = Finder();
    finder->BlockRect({0, 100, 790, 100}, 0);
    // The start (100, 100) is row 10, column 10, and its whole row and column are blocked. The
    // route is then the goal's point alone.
    finder->BlockRect({100, 0, 100, 590}, 0);
    finder->FindPath(100.0f, 100.0f, 300.0f, 400.0f);
    EXPECT_EQ(finder->GetPath(), Points({{300, 400}}));
}

TEST(CPathFinder, AWalledOffGoalEndsAtTheLastExpandedCellAndIsCached) {
    // Counts clock readings, so a search that reads the clock can be told apart from a route
    // served from the cache.
    int readings = 0;
    CPathFinder finder([&readings] {
        ++readings;
        return 1000u;
    });
    // A ring around the cell (row 30, column 40).
    finder.BlockRect({390, 290, 410, 290}, 0);
    finder.BlockRect({390, 310, 410, 310}, 0);
    finder.BlockRect({390, 300, 390, 300}, 0);
    finder.BlockRect({410, 300, 410, 300}, 0);
    finder.FindPath(50.0f, 50.0f, 400.0f, 300.0f);
    ASSERT_TRUE(finder.IsSearchDone());
    const std::vector<TVec2> route = finder.GetPath();
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.front(), TVec2(50.0f, 50.0f));
    EXPECT_NE(route.back(), TVec2(400.0f, 300.0f));

    TVec2 out;
    // A speed of 1e6 lets each call cover the whole remaining route; the 10000-call bound keeps a
    // fault from hanging the test.
    for (int calls = 0; calls < 10000 && !finder.FollowPath(out.x, out.y, out, kDt, 1e6f); ++calls) {
    }
    ASSERT_TRUE(finder.GetPath().empty());
    const int readingsBefore = readings;
    // The same start and goal after the walk return the cached route without reading the clock.
    finder.FindPath(50.0f, 50.0f, 400.0f, 300.0f);
    EXPECT_TRUE(finder.IsSearchDone());
    EXPECT_EQ(readings, readingsBefore) << "a cached route needs no search";
    EXPECT_EQ(finder.GetPath(), route);
}

TEST(CPathFinder, ASearchThatRunsTooLongEndsAsOneThatRanOutOfCells) {
    FloorAssets files;  // for the log
    // The second argument caps the search at 1000 steps. The walled-off goal exhausts it, the
    // search ends as if it had run out of cells, and that is logged.
    CPathFinder finder(&StillClock, 1000);
    finder.BlockRect({390, 290, 410, 290}, 0);
    finder.BlockRect({390, 310, 410, 310}, 0);
    finder.BlockRect({390, 300, 390, 300}, 0);
    finder.BlockRect({410, 300, 410, 300}, 0);
    finder.FindPath(50.0f, 50.0f, 400.0f, 300.0f);
    EXPECT_TRUE(finder.IsSearchDone()) << "ended within the call on a clock that stands still";
    EXPECT_EQ(finder.GetSearchSteps(), 1000);
    const std::vector<TVec2> route = finder.GetPath();
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.front(), TVec2(50.0f, 50.0f));
    EXPECT_NE(files.Log().find("gave up after 1000 steps"), std::string::npos);
}

TEST(CPathFinder, BlockingAnyRectangleDropsTheCachedRoutes) {
    int readings = 0;
    CPathFinder finder([&readings] {
        ++readings;
        return 1000u;
    });
    const auto walkOut = [&finder] {
        TVec2 out;
        while (!finder.FollowPath(out.x, out.y, out, kDt, 1e6f)) {
        }
    };
    finder.FindPath(0.0f, 0.0f, 200.0f, 100.0f);
    walkOut();
    // Even a rectangle far from the route drops the cache, so the next FindPath reads the clock
    // again.
    finder.BlockRect({700, 500, 700, 500}, 0);  // far from the route
    const int readingsBefore = readings;
    finder.FindPath(0.0f, 0.0f, 200.0f, 100.0f);
    EXPECT_GT(readings, readingsBefore) << "the route was searched again";
}

TEST(CPathFinder, HugeRectanglesAreClippedToTheGrid) {
    auto finder = Finder();
    // Huge coordinates and the largest margin still block only cells inside the grid, and block
    // all of them.
    finder->BlockRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX);
    for (int cell = 0; cell < CPathFinder::kCells; ++cell) ASSERT_TRUE(finder->IsBlocked(cell)) << cell;

    auto corner = Finder();
    // The rectangle reaches past the grid's corner to (5, 5), yet only cell 0 is blocked, not its
    // right or lower neighbour.
    corner->BlockRect({-100, -100, 5, 5}, 0);
    EXPECT_TRUE(corner->IsBlocked(0));
    EXPECT_FALSE(corner->IsBlocked(1));
    EXPECT_FALSE(corner->IsBlocked(80));

    // The margin widens the box to both sides, not up or down.
    auto wide = Finder();
    // A margin of 10 blocks the columns on either side, 19 and 21, but not rows 19 or 21.
    wide->BlockRect({200, 200, 200, 200}, 10);
    EXPECT_TRUE(wide->IsBlocked(20 * 80 + 19));
    EXPECT_TRUE(wide->IsBlocked(20 * 80 + 21));
    EXPECT_FALSE(wide->IsBlocked(19 * 80 + 20));
    EXPECT_FALSE(wide->IsBlocked(21 * 80 + 20));
}

TEST(CPathFinder, TheWalkerStaysPutWithoutSpeedAndLeavesAlongYFirst) {
    auto finder = Finder();
    // The start (3, 7) rounds to row 1, column 0, so the first waypoint is (0, 10), not the start
    // itself.
    finder->FindPath(3.0f, 7.0f, 40.0f, 10.0f);
    ASSERT_EQ(finder->GetPath().front(), TVec2(0.0f, 10.0f));
    TVec2 out;
    // A speed of zero or below returns false and leaves the walker where it is.
    EXPECT_FALSE(finder->FollowPath(3.0f, 7.0f, out, kDt, 0.0f));
    EXPECT_EQ(out, TVec2(3.0f, 7.0f));
    EXPECT_FALSE(finder->FollowPath(3.0f, 7.0f, out, kDt, -50.0f));
    EXPECT_EQ(out, TVec2(3.0f, 7.0f));

    // 2 pixels per call: first down to the waypoint's row, then across.
    EXPECT_FALSE(finder->FollowPath(3.0f, 7.0f, out, 1.0f, 2.0f));
    EXPECT_EQ(out, TVec2(3.0f, 9.0f));
    // 1 down; what is left of the step is measured from (3, 9), so the move across stops at
    // (2, 10), beyond the 2 pixels from where the call started.
    EXPECT_FALSE(finder->FollowPath(out.x, out.y, out, 1.0f, 2.0f));
    EXPECT_EQ(out, TVec2(2.0f, 10.0f));
    // The last 2 pixels reach (0, 10), and that waypoint is dropped from the path.
    EXPECT_FALSE(finder->FollowPath(out.x, out.y, out, 1.0f, 2.0f));
    EXPECT_EQ(out, TVec2(0.0f, 10.0f));
    EXPECT_EQ(finder->GetPath().front(), TVec2(10.0f, 10.0f));
}

TEST(CPathFinder, TheRestOfAStepIsMeasuredFromWhereTheCallStarted) {
    auto finder = Finder();
    finder->FindPath(0.0f, 0.0f, 30.0f, 0.0f);
    ASSERT_EQ(finder->GetPath(), Points({{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
    TVec2 out;
    // 25 pixels: 10 to (10, 0) leaves 15; 10 more to (20, 0) leaves 15 - 20 < 0, so the walker
    // covers 20 pixels, not 25.
    EXPECT_FALSE(finder->FollowPath(0.0f, 0.0f, out, 1.0f, 25.0f));
    EXPECT_EQ(out, TVec2(20.0f, 0.0f));
    // 50 pixels cover the last 10, and the empty path returns true.
    EXPECT_TRUE(finder->FollowPath(out.x, out.y, out, 1.0f, 50.0f));
    EXPECT_EQ(out, TVec2(30.0f, 0.0f));
}

TEST(CPathFinder, OnAMovingClockTheWalkerWaitsForTheSameRoute) {
    auto still = Finder();
    still->FindPath(0.0f, 0.0f, 790.0f, 590.0f);
    ASSERT_TRUE(still->IsSearchDone());
    // More than 1000 steps, so a clock that moves on every reading cannot finish this search in
    // one call.
    ASSERT_GT(still->GetSearchSteps(), 1000) << "the search must need several slices";

    uint32_t now = 0;
    // Each reading advances the clock by one, which ends a slice of the search after a few steps.
    CPathFinder moving([&now] { return now++; });
    moving.FindPath(0.0f, 0.0f, 790.0f, 590.0f);
    EXPECT_FALSE(moving.IsSearchDone());
    int waits = 0;
    TVec2 out;
    while (!moving.IsSearchDone()) {
        ASSERT_LT(waits, 100);
        // While the search runs, FollowPath returns false and keeps the walker at the given point.
        EXPECT_FALSE(moving.FollowPath(0.0f, 0.0f, out, kDt, 200.0f));
        EXPECT_EQ(out, TVec2(0.0f, 0.0f));
        ++waits;
    }
    EXPECT_GT(waits, 1);
    EXPECT_EQ(moving.GetPath(), still->GetPath());
}

// Whether two cells of a walled floor are joined, by a plain breadth-first walk.
bool Reachable(const CPathFinder& finder, int from, int to) {
    std::vector<bool> seen(CPathFinder::kCells, false);
    std::deque<int> queue{from};
    seen[from] = true;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        if (cell == to) return true;
        const int row = cell / 80;
        const int column = cell % 80;
        // Up, down, left and right; -1 marks a neighbour off the grid.
        const int next[] = {row > 0 ? cell - 80 : -1, row < 59 ? cell + 80 : -1, column > 0 ? cell - 1 : -1,
                            column < 79 ? cell + 1 : -1};
        for (int n : next) {
            if (n >= 0 && !seen[n] && !finder.IsBlocked(n)) {
                seen[n] = true;
                queue.push_back(n);
            }
        }
    }
    return false;
}

TEST(CPathFinder, RoutesOnRandomFloorsStepBetweenNeighbouringFreeCells) {
    TRandom random;
    // A fixed seed makes the floors, and any failure, repeat from run to run.
    random.InitGenRand(20240611);
    int reachedGoals = 0;
    for (int floor = 0; floor < 30; ++floor) {
        CPathFinder finder(&StillClock);
        for (int box = 0; box < 10; ++box) {
            const int x = random.RandomRange(0, 760);
            const int y = random.RandomRange(0, 560);
            // Boxes 10 to 120 pixels wide and 10 to 80 pixels high, which may reach past the
            // grid's right and bottom edges.
            finder.BlockRect({x, y, x + random.RandomRange(10, 120), y + random.RandomRange(10, 80)}, 0);
        }
        for (int search = 0; search < 10; ++search) {
            int start;
            int goal;
            // Start and goal are picked among free cells only.
            do start = random.RandomRange(0, CPathFinder::kCells - 1);
            while (finder.IsBlocked(start));
            do goal = random.RandomRange(0, CPathFinder::kCells - 1);
            while (finder.IsBlocked(goal));
            const TVec2 from = CPathFinder::PointOf(start);
            const TVec2 to = CPathFinder::PointOf(goal);
            finder.FindPath(from.x, from.y, to.x, to.y);
            ASSERT_TRUE(finder.IsSearchDone());
            const std::vector<TVec2> route = finder.GetPath();
            ASSERT_FALSE(route.empty());
            EXPECT_EQ(route.front(), from);
            for (std::size_t i = 0; i < route.size(); ++i) {
                EXPECT_FALSE(finder.IsBlocked(CPathFinder::CellOf(route[i].x, route[i].y)));
                if (i == 0) continue;
                // Consecutive waypoints must differ by one cell along one axis: a Manhattan
                // distance of exactly 10.
                const float step = std::fabs(route[i].x - route[i - 1].x) + std::fabs(route[i].y - route[i - 1].y);
                ASSERT_EQ(step, 10.0f) << "floor " << floor << " search " << search << " waypoint " << i;
            }
            // A goal that cannot be reached ends the route elsewhere, so the last waypoint is
            // compared only when the breadth-first walk finds a connection.
            if (Reachable(finder, start, goal)) {
                EXPECT_EQ(route.back(), to);
                ++reachedGoals;
            }
            TVec2 out = from;
            int calls = 0;
            while (!finder.FollowPath(out.x, out.y, out, kDt, 1000.0f)) ASSERT_LT(++calls, 10000);
            EXPECT_EQ(out, route.back());
        }
    }
    // More than 150 of the 300 searches must reach their goals, so the floors are not mostly
    // walled off.
    EXPECT_GT(reachedGoals, 150);
}

}  // namespace
