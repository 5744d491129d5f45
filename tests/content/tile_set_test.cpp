// Frames drawn from the tile set: references parse and resolve, and wall pieces show the ground
// along their open sides.
#include "Manifest.h"
#include "TileSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

// Every tile a sheet or skeleton manifest names exists in the installed tile set.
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
        tools::TileRef ref;
        ASSERT_TRUE(tools::parseTileRef(text, ref)) << entry.path() << ":" << line.number;
        tools::Canvas out;
        std::string reason;
        EXPECT_TRUE(tiles.draw(ref, 4, 4, out, reason)) << entry.path() << ":" << line.number << " " << reason;
        ++references;
        skeletonReferences += kind == ".skel";
      }
    }
  }
  EXPECT_GT(references, skeletonReferences);
  EXPECT_GT(skeletonReferences, 0u);
}

}  // namespace
