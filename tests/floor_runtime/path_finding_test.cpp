#include "FixtureGrid.h"

#include "dungeon/model/AStarFindPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using cocos2d::Vec2;

namespace {

std::vector<Vec2> cellsOf(std::initializer_list<std::pair<int, int>> list)
{
  std::vector<Vec2> cells;
  for (const auto& [x, y] : list) {
    cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
  return cells;
}

// The search written the plain way: arrays scanned linearly, the first block with the smallest f wins.
std::vector<Vec2> referenceSearch(const FixtureGrid& grid, Vec2 start, Vec2 target, bool avoidTraps)
{
  struct Node {
    int parent;
    Vec2 cell;
    int f;
  };
  std::vector<Node> nodes;
  std::vector<int> openList;
  std::vector<int> closedList;
  auto makeNode = [&](Vec2 reference, Vec2 cell, int parent) {
    const PathBlock b = AStarFindPath::createBlock(reference, cell, target);
    nodes.push_back({parent, cell, b.f});
    return static_cast<int>(nodes.size() - 1);
  };
  auto holds = [&](const std::vector<int>& list, Vec2 cell) {
    return std::any_of(list.begin(), list.end(), [&](int n) { return nodes[static_cast<size_t>(n)].cell == cell; });
  };
  openList.push_back(makeNode(start, start, -1));
  while (!openList.empty()) {
    size_t lowest = 0;
    for (size_t i = 1; i < openList.size(); ++i) {
      if (nodes[static_cast<size_t>(openList[i])].f < nodes[static_cast<size_t>(openList[lowest])].f) {
        lowest = i;
      }
    }
    const int current = openList[lowest];
    openList.erase(openList.begin() + static_cast<std::ptrdiff_t>(lowest));
    closedList.push_back(current);
    const Vec2 c = nodes[static_cast<size_t>(current)].cell;
    for (Vec2 n : {Vec2(c.x, c.y + 1), Vec2(c.x, c.y - 1), Vec2(c.x - 1, c.y), Vec2(c.x + 1, c.y)}) {
      if (n.x < 0 || n.y < 0 || n.x >= static_cast<float>(grid.getPathWidth()) || n.y >= static_cast<float>(grid.getPathHeight())) {
        continue;
      }
      const PathCell info = grid.getPathCell(static_cast<int>(n.x), static_cast<int>(n.y));
      if (!info.hasTile || info.blocking || (avoidTraps && info.visibleTrap) || (info.obstacle && !(n == target)) ||
          holds(closedList, n) || holds(openList, n)) {
        continue;
      }
      openList.push_back(makeNode(c, n, current));
    }
    for (int n : openList) {
      if (nodes[static_cast<size_t>(n)].cell == target) {
        std::vector<Vec2> path;
        for (int step = n; step >= 0; step = nodes[static_cast<size_t>(step)].parent) {
          path.insert(path.begin(), nodes[static_cast<size_t>(step)].cell);
        }
        return path;
      }
    }
  }
  return avoidTraps ? referenceSearch(grid, start, target, false) : std::vector<Vec2>{};
}

}  // namespace

TEST(PathFinding, ReturnsTheDetourOfTheWorkedExample)
{
  // Walls at (3, 0), (3, 2) and (2, 3) on an open 5 x 5 floor.
  const FixtureGrid grid({
      ".....",
      "..#..",
      "...#.",
      ".....",
      "...#.",
  });
  AStarFindPath finder(grid);
  const auto path = finder.findPathCells(Vec2(0, 0), Vec2(4, 3), true);
  EXPECT_EQ(path, cellsOf({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {3, 3}, {4, 3}}));
}

TEST(PathFinding, BlockedAndOpenCases)
{
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Vec2 start;
    Vec2 target;
    bool avoidTraps;
    std::vector<Vec2> expected;
  };
  const std::vector<Case> cases = {
      {"start equals target", {"..."}, Vec2(1, 0), Vec2(1, 0), true, {}},
      {"wall target", {"..#"}, Vec2(0, 0), Vec2(2, 0), false, {}},
      {"blocking content target", {"..X"}, Vec2(0, 0), Vec2(2, 0), false, {}},
      {"monster target is reached", {"..M"}, Vec2(0, 0), Vec2(2, 0), false, cellsOf({{0, 0}, {1, 0}, {2, 0}})},
      {"monster in the way", {".M."}, Vec2(0, 0), Vec2(2, 0), false, {}},
      {"unexplored cell as target", {"..?"}, Vec2(0, 0), Vec2(2, 0), false, cellsOf({{0, 0}, {1, 0}, {2, 0}})},
      {"unexplored cell in the way", {".?."}, Vec2(0, 0), Vec2(2, 0), false, {}},
      {"off-floor cells are never entered", {". .", "..."}, Vec2(0, 1), Vec2(2, 1), false,
       cellsOf({{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}})},
      {"trap avoided when a way round exists", {"...", ".T.", "..."}, Vec2(1, 0), Vec2(1, 2), true,
       cellsOf({{1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}})},
      {"trap crossed when it is the only way", {"#.#", "#T#", "#.#"}, Vec2(1, 0), Vec2(1, 2), true,
       cellsOf({{1, 0}, {1, 1}, {1, 2}})},
      {"target outside the grid", {"..."}, Vec2(0, 0), Vec2(5, 0), false, {}},
  };
  for (const auto& c : cases) {
    const FixtureGrid grid(c.rows);
    AStarFindPath finder(grid);
    EXPECT_EQ(finder.findPathCells(c.start, c.target, c.avoidTraps), c.expected) << c.name;
  }
}

TEST(PathFinding, NoPathAppendsNothing)
{
  std::vector<Vec2> cells = cellsOf({{7, 7}});
  AStarFindPath::getPathArr(nullptr, cells);
  EXPECT_EQ(cells, cellsOf({{7, 7}}));
}

TEST(PathFinding, HeapGivesTheSamePathsAsLinearLists)
{
  std::mt19937 random(1234);
  const char kinds[] = {'.', '.', '.', '.', '.', '#', 'M', '?', 'T'};
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> rows(12, std::string(15, '.'));
    for (auto& row : rows) {
      for (char& c : row) {
        c = kinds[random() % sizeof(kinds)];
      }
    }
    const FixtureGrid grid(rows);
    AStarFindPath finder(grid);
    const Vec2 start(static_cast<float>(random() % 15), static_cast<float>(random() % 12));
    const Vec2 target(static_cast<float>(random() % 15), static_cast<float>(random() % 12));
    const bool avoid = round % 2 == 0;
    const auto path = finder.findPathCells(start, target, avoid);
    ASSERT_EQ(path, referenceSearch(grid, start, target, avoid)) << "round " << round;
    for (size_t i = 1; i < path.size(); ++i) {
      ASSERT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1.0f);
    }
  }
}

// Targets walled in by walls, monsters and traps: a failed avoiding search is retried without
// avoidance only when it matters, and the answers match the two-pass search.
TEST(PathFinding, WalledInTargetsMatchTheTwoPassSearch)
{
  std::mt19937 random(99);
  const char kinds[] = {'.', '.', '.', '.', '#', 'M', '?', 'T', 'T'};
  const char ringKinds[] = {'#', '#', 'X', 'M', '?', 'T', ' '};
  int found = 0;
  int failed = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> rows(10, std::string(13, '.'));
    for (auto& row : rows) {
      for (char& c : row) {
        c = kinds[random() % sizeof(kinds)];
      }
    }
    const int tx = 1 + static_cast<int>(random() % 11);
    const int ty = 1 + static_cast<int>(random() % 8);
    const int offsets[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (const auto& o : offsets) {
      rows[static_cast<size_t>(ty + o[1])][static_cast<size_t>(tx + o[0])] = ringKinds[random() % sizeof(ringKinds)];
    }
    rows[static_cast<size_t>(ty)][static_cast<size_t>(tx)] = random() % 3 == 0 ? 'T' : '.';
    const FixtureGrid grid(rows);
    AStarFindPath finder(grid);
    const Vec2 start(static_cast<float>(random() % 13), static_cast<float>(random() % 10));
    const Vec2 target(static_cast<float>(tx), static_cast<float>(ty));
    const auto path = finder.findPathCells(start, target, true);
    ASSERT_EQ(path, referenceSearch(grid, start, target, true)) << "round " << round;
    ++(path.empty() ? failed : found);
  }
  EXPECT_GT(found, 20);
  EXPECT_GT(failed, 20);
}
