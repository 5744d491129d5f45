/*
 * Builds floors of several kinds under fixed seeds and recomputes from the cells what the record
 * stores beside them, so that a grid or terrain piece left behind by a later change of a cell
 * shows up.
 */
#include "FloorModelTestSupport.h"

#include "dungeon/generation/CellMasks.h"

// What the model keeps consistent on every built floor, over many seeds and floor kinds.
class FloorInvariantsTest : public FloorModelTest {};

TEST_F(FloorInvariantsTest, PiecesAndGridsMatchTheCellsAndTheOuterRingIsClosed)
{
  const int floors[] = {1, 7, 15, 20, 1001, 2002};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    for (int floor : floors) {
      // Seeding before each floor makes a failure repeatable from the seed and floor in its
      // message, whatever was built earlier.
      RandomSource::getInstance()->seed(seed);
      manager->clearFloor();
      state.currentFloor = floor;
      MapData* data = manager->enterFloor(floor);
      ASSERT_NE(data, nullptr) << floor;
      for (const TileData* t : data->tiles) {
        const bool open = t->type == TILE_GROUND || t->type == TILE_ENTRANCE || t->type == TILE_EXIT;
        const bool edge = t->x == 0 || t->y == 0 || t->x == data->width - 1 || t->y == data->height - 1;
        ASSERT_FALSE(open && edge) << "seed " << seed << " floor " << floor << " cell " << t->x << "," << t->y;
        if (open) {
          EXPECT_EQ(t->terrainIds, std::vector<int>{5});
        } else if (t->type == TILE_WALL && !t->terrainIds.empty()) {
          // Only the first piece is compared; it has to follow from which neighbours are open now.
          EXPECT_EQ(t->terrainIds.front(), MapManager::getWallTerrainId(manager->getOpenMask(t->x, t->y)));
        }
        EXPECT_EQ(data->wallGrid[t->y][t->x], MapManager::wallValueOf(t));
      }
      CellGrid masks(data->height, std::vector<int>(data->width, 0));
      // The masks are worked out again from the finished wall grid, so a stored mask that missed
      // an update differs.
      fillMaskGrid(data->wallGrid, data->width, data->height, masks);
      EXPECT_EQ(masks, data->maskGrid) << "seed " << seed << " floor " << floor;
    }
  }
}
