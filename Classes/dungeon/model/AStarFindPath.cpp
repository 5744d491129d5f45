/*
 * Finds a path over a grid in orthogonal steps, first around visible traps if asked, then through
 * them. findPath turns down hopeless targets, then runs search, which grows blocks from an open
 * heap while a cheaper flood of the same cells can prove early that the target is out of reach. If
 * that fails, the flood is carried on through the refused trap cells to decide whether a second
 * search is worthwhile. The cell flags and flood lists last for the whole query, whereas blocks,
 * heap and states start afresh with each search.
 */
#include "dungeon/model/AStarFindPath.h"

#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kStepCost = 10;

// Cells the flood beside a search takes per expanded block.
constexpr size_t kFloodCellsPerBlock = 4;

// Neighbour order of the search: up, down, left, right.
constexpr int kNeighbourOffsets[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

}  // namespace

// The grid is kept by reference and must outlive this object. Its size is read only here, so a
// grid that changes size needs a new finder.
AStarFindPath::AStarFindPath(const PathGrid& pathGrid)
    : grid(pathGrid), width(std::max(0, pathGrid.getPathWidth())), height(std::max(0, pathGrid.getPathHeight()))
{
}

PathBlock AStarFindPath::createBlock(const cocos2d::Vec2& reference, const cocos2d::Vec2& cell, const cocos2d::Vec2& target)
{
  PathBlock block;
  block.cell = cell;
  // For cell (2,3), target (5,1) and reference (2,2), h is 50, g is 10 and f is 60.
  block.h = static_cast<int>((std::fabs(target.x - cell.x) + std::fabs(target.y - cell.y)) * kStepCost);
  block.g = static_cast<int>((std::fabs(reference.x - cell.x) + std::fabs(reference.y - cell.y)) * kStepCost);
  block.f = block.g + block.h;
  return block;
}

const PathBlock* AStarFindPath::findPath(const cocos2d::Vec2& start, const cocos2d::Vec2& target, bool avoidTraps)
{
  if (!canEverReach(start, target)) {
    return nullptr;
  }
  // Cleared once per query, not per search, so the second search reuses what the first read from
  // the grid.
  flags.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  refusedTraps.clear();
  flooded.clear();
  floodNext = 0;
  const int startX = static_cast<int>(start.x);
  const int startY = static_cast<int>(start.y);
  // The flood works on cell indices, so a start off the grid or between cells has to be searched
  // without it.
  const bool integralStart = inGrid(startX, startY) && static_cast<float>(startX) == start.x && static_cast<float>(startY) == start.y;
  if (integralStart) {
    flooded.push_back(indexOf(startX, startY));
    // The start's own tile is never read: the flood skips it as flooded and the search as already
    // open. Standing on an obstacle therefore does not prevent a path.
    flags[static_cast<size_t>(flooded.back())] |= kFlooded;
  }
  const PathBlock* found = search(start, target, avoidTraps, integralStart);
  if (found || !avoidTraps) {
    return found;
  }
  if (!integralStart) {
    // When no cell was refused for its trap alone, the second search would take the same steps and fail.
    return trapRefused ? search(start, target, false, false) : nullptr;
  }
  // The second search reaches what the first did plus what the refused trap cells lead to: it runs
  // only when those lead to the target.
  const int targetIndex = indexOf(static_cast<int>(target.x), static_cast<int>(target.y));
  // Brings the flood to its end if it has not got there, so that refusedTraps is complete. The
  // grid's cell count is limit enough, as a cell is listed at most once.
  floodSteps(flags.size(), targetIndex, true);
  return floodOnThroughRefusedTraps(targetIndex) ? search(start, target, false, false) : nullptr;
}

std::vector<cocos2d::Vec2> AStarFindPath::findPathCells(const cocos2d::Vec2& start, const cocos2d::Vec2& target, bool avoidTraps)
{
  std::vector<cocos2d::Vec2> cells;
  getPathArr(findPath(start, target, avoidTraps), cells);
  return cells;
}

void AStarFindPath::getPathArr(const PathBlock* block, std::vector<cocos2d::Vec2>& cells)
{
  if (!block) {
    cocos2d::log("AStarFindPath::getPathArr   no find path");
    return;
  }
  // Only the cells added here are reversed; whatever the caller already had in the list keeps its
  // place.
  const size_t first = cells.size();
  for (const PathBlock* step = block; step; step = step->parent) {
    cells.push_back(step->cell);
  }
  std::reverse(cells.begin() + static_cast<std::ptrdiff_t>(first), cells.end());
}

const PathBlock* AStarFindPath::search(const cocos2d::Vec2& start, const cocos2d::Vec2& target, bool avoidTraps, bool withFlood)
{
  blocks.clear();
  parents.clear();
  open.clear();
  states.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kUnseen);
  trapRefused = false;

  // A flood with the same rules runs alongside, a few cells per expanded block: when it runs out
  // without reaching the target, neither would the search, which stops at once.
  const int targetIndex = indexOf(static_cast<int>(target.x), static_cast<int>(target.y));
  pushOpen(createBlock(start, start, target), -1);
  while (!open.empty()) {
    if (withFlood) {
      const FloodStatus flood = floodSteps(kFloodCellsPerBlock, targetIndex, avoidTraps);
      if (flood == FloodStatus::kExhausted) {
        return nullptr;
      }
      // Once the flood has met the target, the search is bound to find it too, so the flood is no
      // longer paid for.
      withFlood = flood == FloodStatus::kRunning;
    }
    const int current = popLowest();
    const size_t before = blocks.size();
    expand(current, target, avoidTraps);
    // The target is recognised as soon as it is pushed, not when it is popped, so only the blocks
    // added by this expansion need checking.
    for (size_t i = before; i < blocks.size(); ++i) {
      if (blocks[i].cell == target) {
        return linkChain(static_cast<int>(i));
      }
    }
  }
  return nullptr;
}

const PathBlock* AStarFindPath::linkChain(int block)
{
  // Parents are indices while the search runs (blocks may move as they grow); pointers once it is done.
  for (int i = block; i >= 0; i = parents[static_cast<size_t>(i)]) {
    const int parent = parents[static_cast<size_t>(i)];
    blocks[static_cast<size_t>(i)].parent = parent >= 0 ? &blocks[static_cast<size_t>(parent)] : nullptr;
  }
  return &blocks[static_cast<size_t>(block)];
}

bool AStarFindPath::floodOnThroughRefusedTraps(int targetIndex)
{
  // Starts behind the cells already looked around, so only the refused traps and what lies beyond
  // them are visited.
  floodNext = flooded.size();
  for (const int index : refusedTraps) {
    if (index == targetIndex) {
      return true;
    }
    flags[static_cast<size_t>(index)] |= kFlooded;
    flooded.push_back(index);
  }
  return floodSteps(flags.size(), targetIndex, false) == FloodStatus::kReached;
}

AStarFindPath::FloodStatus AStarFindPath::floodSteps(size_t cells, int targetIndex, bool avoidTraps)
{
  // The bound on cells keeps the sum from overflowing for a huge count, without cutting off any
  // work.
  for (const size_t end = floodNext + std::min(cells, flooded.size() + flags.size()); floodNext < flooded.size() && floodNext < end;
       ++floodNext) {
    // Undoes indexOf: with width 8, index 19 is cell (3,2).
    const int x = flooded[floodNext] % width;
    const int y = flooded[floodNext] / width;
    for (const auto& offset : kNeighbourOffsets) {
      const int nx = x + offset[0];
      const int ny = y + offset[1];
      if (!inGrid(nx, ny)) {
        continue;
      }
      const int index = indexOf(nx, ny);
      const std::uint8_t info = cellFlags(nx, ny);
      if ((info & kFlooded) || !(info & kHasTile) || (info & kBlocking) || (index != targetIndex && (info & kObstacle))) {
        continue;
      }
      // Tested before the target, as in passable, so a target that is itself a visible trap is
      // refused while traps are avoided.
      if (avoidTraps && (info & kVisibleTrap)) {
        noteRefusedTrap(index);
        continue;
      }
      if (index == targetIndex) {
        return FloodStatus::kReached;
      }
      flags[static_cast<size_t>(index)] |= kFlooded;
      flooded.push_back(index);
    }
  }
  return floodNext < flooded.size() ? FloodStatus::kRunning : FloodStatus::kExhausted;
}

void AStarFindPath::noteRefusedTrap(int index)
{
  std::uint8_t& cell = flags[static_cast<size_t>(index)];
  if (!(cell & kRefusedTrap)) {
    cell |= kRefusedTrap;
    refusedTraps.push_back(index);
  }
}

void AStarFindPath::expand(int current, const cocos2d::Vec2& target, bool avoidTraps)
{
  // A copy, not a reference: pushOpen below may grow blocks and move its elements.
  const cocos2d::Vec2 cell = blocks[static_cast<size_t>(current)].cell;
  for (const auto& offset : kNeighbourOffsets) {
    const cocos2d::Vec2 next(cell.x + static_cast<float>(offset[0]), cell.y + static_cast<float>(offset[1]));
    const int x = static_cast<int>(next.x);
    const int y = static_cast<int>(next.y);
    // Cells are marked when pushed, so each enters at most once and keeps its first parent, even
    // if another route turns up later.
    if (!inGrid(x, y) || states[static_cast<size_t>(indexOf(x, y))] != kUnseen) {
      continue;
    }
    if (!passable(x, y, next == target, avoidTraps)) {
      continue;
    }
    pushOpen(createBlock(cell, next, target), current);
  }
}

bool AStarFindPath::canEverReach(const cocos2d::Vec2& start, const cocos2d::Vec2& target) const
{
  // The start leaves the open list before any target test, and a blocking or missing target is never entered:
  // both searches would fail after expanding every reachable cell.
  if (start == target) {
    return false;
  }
  const int x = static_cast<int>(target.x);
  const int y = static_cast<int>(target.y);
  if (!inGrid(x, y) || static_cast<float>(x) != target.x || static_cast<float>(y) != target.y) {
    return false;
  }
  const PathCell cell = grid.getPathCell(x, y);
  return cell.hasTile && !cell.blocking;
}

std::uint8_t AStarFindPath::cellFlags(int x, int y)
{
  std::uint8_t& known = flags[static_cast<size_t>(indexOf(x, y))];
  // kKnown makes the stored value nonzero even for a cell without a tile, which would otherwise be
  // read from the grid again each time.
  if (!known) {
    const PathCell info = grid.getPathCell(x, y);
    known = static_cast<std::uint8_t>(kKnown | (info.hasTile ? kHasTile : 0) | (info.blocking ? kBlocking : 0) |
                                      (info.visibleTrap ? kVisibleTrap : 0) | (info.obstacle ? kObstacle : 0));
  }
  return known;
}

bool AStarFindPath::passable(int x, int y, bool isTarget, bool avoidTraps)
{
  const std::uint8_t info = cellFlags(x, y);
  if (!(info & kHasTile) || (info & kBlocking)) {
    return false;
  }
  const bool open = isTarget || !(info & kObstacle);
  // Only a cell that is otherwise open counts as refused for its trap; an obstacle with a trap
  // would fail the second search too.
  if (open && avoidTraps && (info & kVisibleTrap)) {
    trapRefused = true;
    return false;
  }
  return open;
}

void AStarFindPath::pushOpen(const PathBlock& block, int parent)
{
  blocks.push_back(block);
  parents.push_back(parent);
  const int x = static_cast<int>(block.cell.x);
  const int y = static_cast<int>(block.cell.y);
  // The start is pushed without a grid test, so it may lie outside and have no state to set.
  if (inGrid(x, y)) {
    states[static_cast<size_t>(indexOf(x, y))] = kOpen;
  }
  // f is never negative, so the key orders by f, then by entry.
  open.push_back((static_cast<OpenEntry>(static_cast<std::uint32_t>(block.f)) << 32) | (blocks.size() - 1));
  // std::greater turns the standard max-heap into a min-heap: f 60 with block 5 comes out before f
  // 60 with block 7, and both before f 70 with block 1.
  std::push_heap(open.begin(), open.end(), std::greater<OpenEntry>());
}

int AStarFindPath::popLowest()
{
  std::pop_heap(open.begin(), open.end(), std::greater<OpenEntry>());
  const int block = static_cast<int>(open.back() & 0xffffffffu);
  open.pop_back();
  const cocos2d::Vec2& cell = blocks[static_cast<size_t>(block)].cell;
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  if (inGrid(x, y)) {
    states[static_cast<size_t>(indexOf(x, y))] = kClosed;
  }
  return block;
}
