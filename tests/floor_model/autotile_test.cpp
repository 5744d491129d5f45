#include "FloorModelTestSupport.h"

#include <bitset>
#include <map>

namespace {

std::string maskText(int bits)
{
  std::string text = std::bitset<9>(static_cast<unsigned>(bits)).to_string();
  return text;
}

} // namespace

TEST(Autotile, EveryMaskWithAClosedCentreAndAnOpenNeighbourHasOnePiece)
{
  std::map<int, int> masksPerPiece;
  for (int bits = 0; bits < 512; ++bits) {
    const std::string mask = maskText(bits);
    const int id = MapManager::getWallTerrainId(mask);
    if (mask[4] == '1' || bits == 0) {
      EXPECT_EQ(id, 0) << mask;
      continue;
    }
    EXPECT_NE(id, 0) << mask;
    EXPECT_NE(id, 5) << mask;
    EXPECT_NE(id, 14) << mask;
    ++masksPerPiece[id];
  }
  EXPECT_EQ(masksPerPiece.size(), 46u);
  const std::map<int, int> expectedCounts = {{2, 4}, {10, 8}, {24, 16}, {30, 16}, {19, 1}, {43, 1}};
  for (const auto& [id, count] : expectedCounts) {
    EXPECT_EQ(masksPerPiece[id], count) << id;
  }
}

TEST(Autotile, WorkedExamples)
{
  const std::pair<const char*, int> cases[] = {
      {"000000011", 2},  {"000000110", 2},  {"000000111", 2},  {"000000010", 2},  // only the south side open
      {"010100010", 25}, {"011100011", 25}, {"110100110", 25},                   // N, S, W open, E closed
      {"100000001", 43}, {"001000100", 44},                                       // opposite diagonals
      {"000000000", 0},  {"000010000", 0},  {"1111", 0},
  };
  for (const auto& [mask, id] : cases) {
    EXPECT_EQ(MapManager::getWallTerrainId(mask), id) << mask;
  }
}

class BrushTest : public FloorModelTest {};

TEST_F(BrushTest, WallsTakeThePieceOfTheirOpenNeighboursAndRockStaysBlank)
{
  MapData* data = makeFloor({
      "     ",
      "     ",
      "  .  ",
      "     ",
      "     ",
  });
  manager->brushTiles(data->tiles, 1);
  EXPECT_EQ(tile(2, 2).terrainIds, std::vector<int>{5});
  EXPECT_EQ(tile(2, 1).terrainIds, std::vector<int>{8});  // open cell above
  EXPECT_EQ(tile(2, 1).type, TILE_WALL);
  EXPECT_EQ(tile(1, 1).terrainIds, std::vector<int>{7});  // open NE corner only
  EXPECT_TRUE(tile(0, 0).terrainIds.empty());
  EXPECT_EQ(tile(0, 0).type, TILE_NONE);
  EXPECT_EQ(data->paintedTiles.size(), 8u);  // the ring of walls; ground was not painted by brushing
}

TEST_F(BrushTest, EdgeWallsCountOffGridCellsAsClosedAndGroundLosesOldPieces)
{
  MapData* data = makeFloor({"..", "##"});
  tile(0, 1).terrainIds = {12, 13};
  manager->brushTiles(data->tiles, 1);
  EXPECT_EQ(tile(0, 1).terrainIds, std::vector<int>{5});
  EXPECT_EQ(tile(0, 0).terrainIds, std::vector<int>{8});  // N open; NE does not count beside an open side
}

TEST_F(BrushTest, CategoryVariantsFollowTheTerrainCategoryLevel)
{
  EXPECT_EQ(manager->pickWallCategory(0), 0);
  EXPECT_EQ(manager->pickWallCategory(1), 1);
  MapData* data = makeFloor(40, 40, TILE_WALL);
  data->terrainCategoryLevel = 3;
  for (int x = 1; x < 39; ++x) {
    for (int y = 1; y < 39; y += 2) {
      data->tileAt(x, y)->type = TILE_GROUND;
    }
  }
  manager->brushTiles(data->tiles, 1);
  std::map<int, int> seen;
  for (const TileData* t : data->tiles) {
    if (t->type == TILE_WALL) {
      ++seen[t->category];
    }
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_GT(seen[1], seen[2] + seen[3]);
}

TEST_F(BrushTest, OneWallInFiveDrawsItsVariantFromTheWholeRange)
{
  RandomSource::getInstance()->seed(77);
  RandomSource mirror(77);  // the same stream as the seeded shared source
  std::map<int, int> seen;
  for (int i = 0; i < 500; ++i) {
    const int r = mirror.getRandomNum(0, 99);
    const int expected = r >= 80 ? mirror.getRandomNum(1, 4) : 1;
    ASSERT_EQ(manager->pickWallCategory(4), expected) << "draw " << i;
    ++seen[expected];
  }
  EXPECT_EQ(seen.size(), 4u);
}
