// Frames drawn from the tile set: references parse and resolve, and wall pieces show the ground
// along their open sides.
#include "Manifest.h"
#include "TileSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(TileReferences, ParseCellsAndPixelRectanglesAndRefuseTheRest)
{
  struct Case {
    const char* text;
    bool ok;
    tools::TileRef expected;
  };
  const Case cases[] = {
      {"wall.png:12,40", true, {"wall.png", 384, 1280, 32, 32}},
      {"main.png@352,684,32,30", true, {"main.png", 352, 684, 32, 30}},
      {"wall.png:12", false, {}},
      {"wall.png:12,40,1", false, {}},
      {"wall.png@1,2,0,4", false, {}},
      {"wall.png:-1,2", false, {}},
      {"wall.png", false, {}},
      {":1,2", false, {}},
      {"../etc/x.png:1,2", false, {}},
      {"a.png:1,2@3,4,5,6", false, {}},
  };
  for (const Case& c : cases) {
    tools::TileRef ref;
    ASSERT_EQ(tools::parseTileRef(c.text, ref), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ref.sheet, c.expected.sheet) << c.text;
      EXPECT_EQ(ref.x, c.expected.x) << c.text;
      EXPECT_EQ(ref.y, c.expected.y) << c.text;
      EXPECT_EQ(ref.width, c.expected.width) << c.text;
      EXPECT_EQ(ref.height, c.expected.height) << c.text;
    }
  }
  bool open[9];
  EXPECT_TRUE(tools::parseOpenSides("?1?000000", open));
  EXPECT_TRUE(open[1]);
  EXPECT_FALSE(open[0]);
  EXPECT_FALSE(tools::parseOpenSides("?1?00000", open));
  EXPECT_FALSE(tools::parseOpenSides("?1?00000x", open));
}

TEST(TilePictures, ParseLayersAndGridsAndRefuseTheRest)
{
  struct Case {
    const char* text;
    bool ok;
    int columns, rows;
    std::vector<size_t> layers;  // tiles per cell
  };
  const Case cases[] = {
      {"wall.png:1,2", true, 1, 1, {1}},
      {"wall.png:1,2+feat.png@0,0,16,16", true, 1, 1, {2}},
      {"[2x2]wall.png:0,0;.;floor.png:1,1+feat.png:2,2;wall.png:3,3", true, 2, 2, {1, 0, 2, 1}},
      {"[3x1]a.png:0,0;a.png:1,0", false, 0, 0, {}},     // too few cells
      {"[1x1]a.png:0,0;a.png:1,0", false, 0, 0, {}},     // too many
      {"[2x1].;.", false, 0, 0, {}},                     // nothing drawn
      {"[0x1]a.png:0,0", false, 0, 0, {}},
      {"[2x]a.png:0,0;a.png:0,0", false, 0, 0, {}},
      {"[2x1a.png:0,0;a.png:0,0", false, 0, 0, {}},
      {"a.png:0,0+", false, 0, 0, {}},
      {"a.png:0,0+../b.png:0,0", false, 0, 0, {}},
      {"[1x1]a.png:0,0;", false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    tools::TilePicture picture;
    ASSERT_EQ(tools::parseTilePicture(c.text, picture), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(picture.columns, c.columns) << c.text;
    EXPECT_EQ(picture.rows, c.rows) << c.text;
    ASSERT_EQ(picture.cells.size(), c.layers.size()) << c.text;
    for (size_t i = 0; i < c.layers.size(); ++i) EXPECT_EQ(picture.cells[i].size(), c.layers[i]) << c.text << " cell " << i;
  }
  tools::TilePicture picture;
  ASSERT_TRUE(tools::parseTilePicture("[1x2]floor.png:3,4;floor.png@5,6,7,8", picture));
  EXPECT_EQ(picture.cells[0][0].x, 3 * 32);
  EXPECT_EQ(picture.cells[0][0].y, 4 * 32);
  EXPECT_EQ(picture.cells[1][0].height, 8);
}

// A fixture picture: cell (0,0) red wall, cell (1,0) green ground.
class WallPieces : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fs::create_directories(folder);
    tools::Canvas picture(64, 32);
    picture.fillRect(0, 0, 32, 32, {200, 0, 0, 255});
    picture.fillRect(32, 0, 32, 32, {0, 200, 0, 255});
    ASSERT_TRUE(picture.savePng((folder / "fixture.png").string()));
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder = fs::temp_directory_path() / ("vorn-tiles-" + std::to_string(::getpid()));
};

TEST_F(WallPieces, TheGroundShowsAlongOpenSidesAndCornersOnly)
{
  const tools::TileSet tiles(folder.string());
  tools::TileRef wall, ground;
  ASSERT_TRUE(tools::parseTileRef("fixture.png:0,0", wall));
  ASSERT_TRUE(tools::parseTileRef("fixture.png:1,0", ground));
  bool open[9];
  ASSERT_TRUE(tools::parseOpenSides("001000?1?", open));  // south side and the north-east corner open
  tools::Canvas piece;
  std::string reason;
  ASSERT_TRUE(tiles.drawWall(wall, ground, open, 80, 80, piece, reason)) << reason;
  const int strip = 80 / 5;
  auto isGround = [&](int x, int y) { return piece.pixel(x, y).g == 200 && piece.pixel(x, y).r == 0; };
  EXPECT_TRUE(isGround(40, 79)) << "south strip";
  EXPECT_TRUE(isGround(40, 80 - strip)) << "south strip, first row";
  EXPECT_FALSE(isGround(40, 80 - strip - 1)) << "above the south strip";
  EXPECT_TRUE(isGround(79, 0)) << "north-east corner";
  EXPECT_FALSE(isGround(79, strip)) << "below the north-east corner";
  EXPECT_FALSE(isGround(0, 0)) << "closed north-west corner";
  EXPECT_FALSE(isGround(40, 0)) << "closed north side";
  EXPECT_FALSE(isGround(40, 40)) << "centre";
}

// A grid lays its cells out row by row, each tile scaled to its cell, and a layer's clear pixels
// let the one under it show.
TEST_F(WallPieces, AGridOfLayeredCellsDrawsEachCellInItsPlace)
{
  {
    tools::Canvas half(32, 32);
    half.fillRect(0, 0, 16, 32, {0, 0, 200, 255});  // the right half stays clear
    ASSERT_TRUE(half.savePng((folder / "half.png").string()));
  }
  const tools::TileSet tiles(folder.string());
  tools::TilePicture picture;
  ASSERT_TRUE(tools::parseTilePicture("[2x2]fixture.png:0,0;fixture.png:1,0+half.png:0,0;.;fixture.png:1,0", picture));
  tools::Canvas out;
  std::string reason;
  ASSERT_TRUE(tiles.drawPicture(picture, 40, 30, out, reason)) << reason;
  ASSERT_EQ(out.width(), 40);
  ASSERT_EQ(out.height(), 30);
  struct Probe {
    int x, y;
    uint8_t r, g, b, a;
  };
  const Probe probes[] = {
      {0, 0, 200, 0, 0, 255},     // top left: red
      {19, 14, 200, 0, 0, 255},   // its last pixel
      {20, 0, 0, 0, 200, 255},    // top right, left half: blue over green
      {29, 14, 0, 0, 200, 255},
      {30, 0, 0, 200, 0, 255},    // top right, right half: the green under the clear half
      {39, 14, 0, 200, 0, 255},
      {0, 15, 0, 0, 0, 0},        // bottom left: an empty cell
      {19, 29, 0, 0, 0, 0},
      {20, 15, 0, 200, 0, 255},   // bottom right: green
      {39, 29, 0, 200, 0, 255},
  };
  for (const Probe& p : probes) {
    const tools::Colour c = out.pixel(p.x, p.y);
    EXPECT_EQ(c.a, p.a) << p.x << "," << p.y;
    if (p.a == 0) continue;
    EXPECT_EQ(c.r, p.r) << p.x << "," << p.y;
    EXPECT_EQ(c.g, p.g) << p.x << "," << p.y;
    EXPECT_EQ(c.b, p.b) << p.x << "," << p.y;
  }
  ASSERT_TRUE(tools::parseTilePicture("fixture.png:0,0+fixture.png:5,0", picture));
  EXPECT_FALSE(tiles.drawPicture(picture, 8, 8, out, reason));
  EXPECT_NE(reason.find("outside"), std::string::npos);
}

TEST_F(WallPieces, AMissingPictureOrARectangleOutsideItIsRefusedWithAReason)
{
  const tools::TileSet tiles(folder.string());
  tools::Canvas out;
  std::string reason;
  tools::TileRef ref;
  ASSERT_TRUE(tools::parseTileRef("missing.png:0,0", ref));
  EXPECT_FALSE(tiles.draw(ref, 8, 8, out, reason));
  EXPECT_NE(reason.find("missing.png"), std::string::npos);
  ASSERT_TRUE(tools::parseTileRef("fixture.png:2,0", ref));
  EXPECT_FALSE(tiles.draw(ref, 8, 8, out, reason));
  EXPECT_NE(reason.find("outside"), std::string::npos);
}

// A pixel rectangle of a packed picture keeps its own figure and the small parts wholly inside it,
// and leaves clear a piece of a neighbouring figure that its edge cuts; a grid cell keeps everything.
TEST_F(WallPieces, ARectangleLeavesOutThePiecesOfNeighboursItsEdgeCuts)
{
  {
    tools::Canvas packed(64, 32);
    packed.fillRect(10, 5, 9, 9, {200, 0, 0, 255});    // the figure
    packed.fillRect(0, 2, 7, 3, {0, 200, 0, 255});     // a neighbour across the left edge (x 4)
    packed.fillRect(23, 10, 1, 2, {0, 0, 200, 255});   // a spark on the right edge, wholly inside
    packed.fillRect(7, 15, 1, 1, {200, 200, 0, 255});  // a spark inside
    packed.fillRect(12, 19, 3, 4, {0, 200, 200, 255}); // a neighbour across the bottom edge (y 20)
    ASSERT_TRUE(packed.savePng((folder / "packed.png").string()));
  }
  const tools::TileSet tiles(folder.string());
  tools::TileRef ref;
  ASSERT_TRUE(tools::parseTileRef("packed.png@4,0,20,20", ref));
  tools::Canvas out;
  std::string reason;
  ASSERT_TRUE(tiles.draw(ref, 20, 20, out, reason)) << reason;
  struct Probe {
    int x, y;
    bool shown;
  };
  const Probe probes[] = {{10, 8, true},   // the figure
                          {0, 3, false},   // the cut neighbour on the left
                          {2, 3, false},
                          {19, 10, true},  // the edge spark
                          {3, 15, true},   // the inner spark
                          {9, 19, false}}; // the cut neighbour below
  for (const Probe& p : probes) EXPECT_EQ(out.pixel(p.x, p.y).a > 0, p.shown) << p.x << "," << p.y;
  // Scaled, the same pixels are left out.
  ASSERT_TRUE(tiles.draw(ref, 40, 40, out, reason)) << reason;
  EXPECT_EQ(out.pixel(1, 7).a, 0);
  EXPECT_GT(out.pixel(21, 17).a, 0);
  // A grid cell is drawn whole.
  ASSERT_TRUE(tools::parseTileRef("packed.png:0,0", ref));
  ASSERT_TRUE(tiles.draw(ref, 32, 32, out, reason)) << reason;
  EXPECT_GT(out.pixel(4, 3).a, 0);
  EXPECT_GT(out.pixel(13, 21).a, 0);
}

// Parts of tiles with English words on them (the shops' signs): no picture shows them, as each
// language's screens carry only that language's words.
struct Lettered {
  const char* sheet;
  int x, y, width, height;
};
constexpr Lettered kLettered[] = {{"feat.png", 535, 224, 288, 10}};

bool showsLettering(const tools::TileRef& ref)
{
  for (const Lettered& l : kLettered) {
    if (ref.sheet == l.sheet && ref.x < l.x + l.width && l.x < ref.x + ref.width && ref.y < l.y + l.height &&
        l.y < ref.y + ref.height) {
      return true;
    }
  }
  return false;
}

// Every tile a sheet or skeleton manifest names exists in the installed tile set and shows no words.
TEST(TileReferences, EveryManifestTileResolvesInTheInstalledTileSet)
{
  const fs::path tilesFolder = VORN_TILES_DIR;
  ASSERT_TRUE(fs::exists(tilesFolder / "floor.png")) << "the tile set is not installed: run scripts/setup";
  const tools::TileSet tiles(tilesFolder.string());
  size_t references = 0;
  const fs::path manifests = fs::path(std::getenv("VORN_RESOURCES")) / "manifests";
  size_t skeletonReferences = 0;
  for (const auto& entry : fs::recursive_directory_iterator(manifests)) {
    const std::string kind = entry.path().extension().string();
    if (kind != ".sheet" && kind != ".skel") continue;
    tools::Manifest manifest;
    ASSERT_TRUE(manifest.load(entry.path().string())) << entry.path();
    for (const tools::ManifestLine& line : manifest.lines()) {
      for (const char* key : {"tile", "under"}) {
        const std::string text = line.option(key);
        if (text.empty()) continue;
        tools::TilePicture picture;
        ASSERT_TRUE(tools::parseTilePicture(text, picture)) << entry.path() << ":" << line.number;
        for (const auto& cell : picture.cells) {
          for (const tools::TileRef& ref : cell) {
            tools::Canvas out;
            std::string reason;
            EXPECT_TRUE(tiles.draw(ref, 4, 4, out, reason)) << entry.path() << ":" << line.number << " " << reason;
            EXPECT_FALSE(showsLettering(ref)) << entry.path() << ":" << line.number << " shows a sign's words";
            ++references;
            skeletonReferences += kind == ".skel";
          }
        }
      }
    }
  }
  EXPECT_GT(references, skeletonReferences);
  EXPECT_GT(skeletonReferences, 0u);
}

}  // namespace
