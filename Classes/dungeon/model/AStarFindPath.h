#pragma once

#include "dungeon/model/PathGrid.h"
#include "dungeon/model/TileData.h"

#include "cocos2d/math/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <vector>


// One search node: the cell, the block it was reached from and its costs.
struct PathBlock {
  const PathBlock* parent = nullptr;
  cocos2d::Vec2 cell;
  int f = 0;
  int g = 0;
  int h = 0;
};

// Best-first search of orthogonal steps. g is the cost of the last step only, so blocks are taken
// by their distance estimate; among equal f the block that entered the open list first wins. The
// path need not be a shortest one. The open list is a binary min-heap keyed (f, entry order).
class AStarFindPath {
 public:
  explicit AStarFindPath(const PathGrid& grid);

  // The block at the target, linked back to the start, or none. With avoidTraps a failed search
  // runs again without avoiding visible traps. The block stays valid until the next search.
  const PathBlock* findPath(const cocos2d::Vec2& start, const cocos2d::Vec2& target, bool avoidTraps);
  // Appends the chain's cells, start first; logs and appends nothing for none.
  static void getPathArr(const PathBlock* block, std::vector<cocos2d::Vec2>& cells);
  // findPath then getPathArr: empty when there is no path.
  std::vector<cocos2d::Vec2> findPathCells(const cocos2d::Vec2& start, const cocos2d::Vec2& target, bool avoidTraps);

  // A tile that can never be entered.
  static bool isBlockingTile(const TileData& tile);
  // A tile kind or content that is not passed through (the explored and hidden-monster tests aside).
  static bool isObstacleKind(int type, int occupyType);

  static PathBlock createBlock(const cocos2d::Vec2& reference, const cocos2d::Vec2& cell, const cocos2d::Vec2& target);

 private:
  enum CellState : std::uint8_t { kUnseen, kOpen, kClosed };
  // What is known of a cell during one query: kKnown once read from the grid, then its PathCell bits.
  enum CellFlag : std::uint8_t { kKnown = 1, kHasTile = 2, kBlocking = 4, kVisibleTrap = 8, kObstacle = 16, kRefusedTrap = 32, kFlooded = 64 };
  // f in the high half, the block index (which is also the entry order) in the low half.
  using OpenEntry = std::uint64_t;

  const PathBlock* search(const cocos2d::Vec2& start, const cocos2d::Vec2& target, bool avoidTraps, bool withFlood);
  void expand(int current, const cocos2d::Vec2& target, bool avoidTraps);
  void pushOpen(const PathBlock& block, int parent);
  int popLowest();
  bool inGrid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  int indexOf(int x, int y) const { return y * width + x; }
  bool canEverReach(const cocos2d::Vec2& start, const cocos2d::Vec2& target) const;
  // Sets trapRefused when the cell is refused only for its visible trap.
  bool passable(int x, int y, bool isTarget, bool avoidTraps);
  std::uint8_t cellFlags(int x, int y);
  enum class FloodStatus { kRunning, kReached, kExhausted };
  // Takes up to the given number of cells off the flood's list (cells whose neighbours it looks at),
  // with the rules of a search; notes the cells refused for their visible traps.
  FloodStatus floodSteps(size_t cells, int targetIndex, bool avoidTraps);
  // After the flood avoiding traps ran out: whether entering the refused trap cells leads to the target.
  bool floodOnThroughRefusedTraps(int targetIndex);
  void noteRefusedTrap(int index);
  // Links the chain ending at the block through its parent pointers.
  const PathBlock* linkChain(int block);

  const PathGrid& grid;
  int width;
  int height;
  std::vector<PathBlock> blocks;
  std::vector<int> parents;  // block index -> parent block index, -1 for the start
  std::vector<OpenEntry> open;
  std::vector<CellState> states;
  std::vector<std::uint8_t> flags;  // per cell, kept for the whole query
  std::vector<int> flooded;         // cell indices, in flood order
  size_t floodNext = 0;             // the next of them to look around
  std::vector<int> refusedTraps;    // cell indices
  bool trapRefused = false;
};

// The tile rules stay inline: the reachability flood reads them for every cell.
inline bool AStarFindPath::isBlockingTile(const TileData& tile)
{
  if (tile.type == TILE_WALL && tile.backRoomType != 1) {
    return true;
  }
  switch (tile.occupyType) {
    case 6:
    case 9:
    case 33:
    case 34:
      return true;
    default:
      return false;
  }
}

inline bool AStarFindPath::isObstacleKind(int type, int occupyType)
{
  if (type == TILE_WALL || type == TILE_EXIT) {
    return true;
  }
  const int o = occupyType;
  return o == 1 || o == 3 || (o >= 6 && o <= 13) || o == 16 || (o >= 18 && o <= 28) || o == 35 || o == 36 || o == 38 ||
         (o >= 43 && o <= 48) || (o >= 53 && o <= 59) || (o >= 69 && o <= 72) || o == 101;
}
