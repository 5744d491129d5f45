/*
 * Checks how a wall cell gets its piece from the open cells around it. Two sweeps run the 512
 * possible masks through the lookup, one counting masks per piece and one comparing with a pattern
 * table, followed by a few worked masks. The BrushTest cases then brush whole floors and read the
 * tiles back; those about categories draw from the shared random source, so its seed and the order
 * of draws matter.
 */
#include "FloorModelTestSupport.h"

#include <bitset>
#include <map>

namespace {

// Bit 8 becomes the first character, since to_string starts with the highest bit. The order is NW,
// N, NE, W, centre, E, SW, S, SE with 1 for open, so 3 gives 000000011: open to the S and SE.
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
    // An open centre, or no open neighbour at all, has no piece. That leaves 255 masks to count.
    if (mask[4] == '1' || bits == 0) {
      EXPECT_EQ(id, 0) << mask;
      continue;
    }
    EXPECT_NE(id, 0) << mask;
    EXPECT_NE(id, 5) << mask;
    EXPECT_NE(id, 14) << mask;
    ++masksPerPiece[id];
  }
  // Ids 1 to 48 without 5 and 14 make 46. The size is read before the loop below, whose operator[]
  // would insert a missing id.
  EXPECT_EQ(masksPerPiece.size(), 46u);
  // Each corner that does not count doubles the number: piece 10 has three of them, so 8 masks.
  const std::map<int, int> expectedCounts = {{2, 4}, {10, 8}, {24, 16}, {30, 16}, {19, 1}, {43, 1}};
  for (const auto& [id, count] : expectedCounts) {
    EXPECT_EQ(masksPerPiece[id], count) << id;
  }
}

// Every mask against the piece patterns ("?" a corner that does not count).
TEST(Autotile, EveryMaskGivesThePieceOfItsPattern)
{
  const std::pair<int, const char*> pieces[] = {
      {1, "000000001"},  {2, "000000?1?"},  {3, "000000100"},  {4, "00?00100?"},  {6, "?00100?00"},  {7, "001000000"},
      {8, "?1?000000"},  {9, "100000000"},  {10, "00?001?1?"}, {11, "?00100?1?"}, {12, "?1?00100?"}, {13, "?1?100?00"},
      {15, "?1?100?01"}, {16, "?1?000100"}, {17, "?1?00110?"}, {18, "?01100?01"}, {19, "101000101"}, {20, "10?00110?"},
      {21, "?01100?1?"}, {22, "101000?1?"}, {23, "10?001?1?"}, {24, "?1?101?0?"}, {25, "?1?100?1?"}, {26, "?1?001?1?"},
      {27, "?0?101?1?"}, {28, "?0?101?0?"}, {29, "?1?000?1?"}, {30, "?1?101?1?"}, {31, "?1?000101"}, {32, "101000000"},
      {33, "?1?000001"}, {34, "100000100"}, {35, "001000001"}, {36, "100000?1?"}, {37, "000000101"}, {38, "001000?1?"},
      {39, "?01100?00"}, {40, "10?00100?"}, {41, "?00100?01"}, {42, "00?00110?"}, {43, "100000001"}, {44, "001000100"},
      {45, "001000101"}, {46, "100000101"}, {47, "101000001"}, {48, "101000100"},
  };
  const auto matches = [](const std::string& mask, const char* pattern) {
    for (int i = 0; i < 9; ++i) {
      if (pattern[i] != '?' && pattern[i] != mask[static_cast<size_t>(i)]) return false;
    }
    return true;
  };
  for (int bits = 1; bits < 512; ++bits) {
    const std::string mask = maskText(bits);
    if (mask[4] == '1') continue;
    // Stays 0 if no pattern fits. A lookup that also gave 0 would pass here, but the sweep above
    // rejects 0 for these masks.
    int expected = 0;
    for (const auto& [id, pattern] : pieces) {
      if (matches(mask, pattern)) {
        EXPECT_EQ(expected, 0) << mask << " matches two patterns";
        expected = id;
      }
    }
    EXPECT_EQ(MapManager::getWallTerrainId(mask), expected) << mask;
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
  // Leftovers that brushing must replace, not add to.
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
  // Ground on odd rows leaves walls between them, enough for all three variants to turn up.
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

// The mirror must draw exactly as the picker does: one number from 0 to 99, and a second one only
// from 80 up. An extra or missing draw shifts all later results, so the first mismatch ends the
// test. As the second draw can give 1 again, variant 1 comes up in about 85 of 100 picks.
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
