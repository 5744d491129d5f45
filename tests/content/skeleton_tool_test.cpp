// The skeleton tool: what it writes for a manifest, and the manifests it refuses.
#include "cocos2d.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/TestDriver.h"

#include "Canvas.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Runs the skeleton tool as a separate process on small manifests, then checks its exit status,
// the json, atlas and png files it leaves, and how the spine runtime plays them. The fixture
// empties one folder before each test; run and runPage write or name manifests in it and start the
// tool, and the readers bring the output back. Within a test the folder is not cleared, so output
// of an earlier run stays until it is overwritten, moved or removed. Tests that play a skeleton
// create the driver and add the folder to the search paths before loading.
USING_NS_CC;
namespace fs = std::filesystem;

namespace {

// The tests below trace its numbers: the event at 0.4 of a 0.8 s clip, the box with four corners,
// and the body region that two skins draw in different colours under the same attachment name.
const char* const kFighter =
    "size 200x240\n"
    "bone root\n"
    "bone body parent=root y=40\n"
    "slot body bone=body attachment=body\n"
    "slot hit bone=body attachment=hitbox\n"
    "region default body body 80x120 #8080ff\n"
    "region red body body 80x120 #ff4040\n"
    "box default hit hitbox 60x100\n"
    "event attack_event_hurt int=3\n"
    "animation idle 1.5\n"
    "animation attack 0.8 events=attack_event_hurt@0.4\n";

class SkeletonTool : public ::testing::Test {
 protected:
  // VORN_DATA_DIR must be set, as a path cannot be built from the null that getenv gives
  // otherwise.
  fs::path folder = fs::path(std::getenv("VORN_DATA_DIR")) / "skeletons";

  void SetUp() override
  {
    // Starts from nothing, so that a file found later was written by this test. Removing a folder
    // that is not there is no error.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }

  // With a text table, the tool also gets the CJK face and the table written beside the manifest.
  // tiles names the --tiles folder when set; name the manifest's file.
  bool run(const std::string& manifest, const std::string& table = "", const std::string& tiles = "",
           const std::string& name = "fighter")
  {
    // The file's name decides the names of the output: fighter.skel gives fighter.json, and
    // fighter.atlas unless the manifest names another atlas. The temporary stream on the next line
    // is closed at the end of its statement, so the tool finds the whole text on disk.
    const fs::path source = folder / (name + ".skel");
    std::ofstream(source) << manifest;
    std::string texts;
    // An empty table leaves both text arguments out, which is how a test runs the tool with no
    // text table at all.
    if (!table.empty()) {
      std::ofstream(folder / "strings.tsv") << table;
      texts = " '" VORN_CJK_CAPTION_FONT "' '" + (folder / "strings.tsv").string() + "'";
    }
    const std::string tileOption = tiles.empty() ? "" : " --tiles '" + tiles + "'";
    // The font macros are string literals joined to their neighbours at compile time. Single
    // quotes keep a path with spaces in one argument, and the tool's error output is dropped
    // because many tests expect a refusal.
    const std::string command = std::string(VORN_SKELGEN) + tileOption + " '" + source.string() + "' '" + folder.string() +
                                "' '" VORN_CAPTION_FONT "' '" + (folder / "stamp").string() + "'" + texts +
                                " 2>/dev/null";
    // Only exit status 0 counts as success; any other status reads as a refusal.
    return std::system(command.c_str()) == 0;
  }

  // The page form: the named manifests (written before) packed onto one picture.
  bool runPage(const std::string& page, const std::vector<std::string>& names)
  {
    // The manifests come last because their number varies. This form passes neither a text table
    // nor a tiles folder.
    std::string command = std::string(VORN_SKELGEN) + " --page '" + page + "' '" + folder.string() +
                          "' '" VORN_CAPTION_FONT "' '" + (folder / "stamp").string() + "'";
    for (const std::string& name : names) command += " '" + (folder / (name + ".skel")).string() + "'";
    return std::system((command + " 2>/dev/null").c_str()) == 0;
  }

  // Stores a manifest without starting the tool, since a page needs all its manifests on disk
  // before the single call.
  void write(const std::string& name, const std::string& manifest) const
  {
    std::ofstream(folder / (name + ".skel")) << manifest;
  }

  // Returns the file unchanged, for comparing whole pictures. A missing file gives an empty
  // string, so a test should first make sure that one side is not empty.
  std::string bytes(const std::string& name) const
  {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // For the text output, json and atlas; here too a missing file reads as an empty string.
  std::string read(const std::string& name) const
  {
    std::ifstream in(folder / name);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
};

TEST_F(SkeletonTool, WritesBonesSkinsBoxesEventsAndTimedAnimations)
{
  ASSERT_TRUE(run(kFighter));
  rapidjson::Document json;
  json.Parse(read("fighter.json").c_str());
  ASSERT_FALSE(json.HasParseError());

  // Stops the test on a wrong count, because the next line indexes the second bone.
  ASSERT_EQ(json["bones"].Size(), 2u);
  EXPECT_STREQ(json["bones"][1]["parent"].GetString(), "root");
  EXPECT_STREQ(json["slots"][0]["attachment"].GetString(), "body");
  const auto& skins = json["skins"];
  EXPECT_EQ(skins["default"]["body"]["body"]["width"].GetInt(), 80);
  EXPECT_STREQ(skins["default"]["hit"]["hitbox"]["type"].GetString(), "boundingbox");
  // Four corners with an x and a y each make eight numbers.
  EXPECT_EQ(skins["default"]["hit"]["hitbox"]["vertices"].Size(), 8u);
  // A region of another skin has its own picture in the atlas.
  EXPECT_STREQ(skins["red"]["body"]["body"]["path"].GetString(), "red/body");
  EXPECT_EQ(json["events"]["attack_event_hurt"]["int"].GetInt(), 3);

  const auto& attack = json["animations"]["attack"];
  ASSERT_EQ(attack["events"].Size(), 1u);
  EXPECT_STREQ(attack["events"][0]["name"].GetString(), "attack_event_hurt");
  // The manifest gives the event's time as a share of the clip: 0.4 of 0.8 s is 0.32 s.
  EXPECT_NEAR(attack["events"][0]["time"].GetDouble(), 0.32, 1e-9);
  const auto& rotate = attack["bones"]["body"]["rotate"];
  // The last key lies on the clip's end, so the generated sway covers the whole duration.
  EXPECT_NEAR(rotate[rotate.Size() - 1]["time"].GetDouble(), 0.8, 1e-9);
  EXPECT_FALSE(json["animations"]["idle"].HasMember("events"));

  const std::string atlas = read("fighter.atlas");
  // Searching at position 0 only makes this a starts-with check: a blank line, the page's picture,
  // then its size.
  EXPECT_EQ(atlas.rfind("\nfighter.png\nsize: ", 0), 0u);
  // The line break before the name matters: without it the end of red/body would match as well.
  EXPECT_NE(atlas.find("\nbody\n  rotate: false\n"), std::string::npos);
  EXPECT_NE(atlas.find("\nred/body\n"), std::string::npos);
  EXPECT_EQ(atlas.find("hitbox"), std::string::npos);  // bounding boxes have no picture
  EXPECT_TRUE(fs::exists(folder / "fighter.png"));
}

TEST_F(SkeletonTool, TheRuntimePlaysTheAnimationAndFiresItsEventOnTime)
{
  ASSERT_TRUE(run(kFighter));
  cocos2d::testing::TestDriver driver;
  // The second argument puts the folder ahead of the other search paths, so these files win over
  // any of the same name.
  FileUtils::getInstance()->addSearchPath(folder.string(), true);
  auto* skeleton = spine::SkeletonAnimation::createWithFile("fighter.json", "fighter.atlas");
  ASSERT_NE(skeleton, nullptr);
  EXPECT_TRUE(skeleton->setSkin("red"));

  // -1 stands for not yet. If a listener is never called, its value stays -1 and the comparison at
  // the end fails.
  float elapsed = 0, firedAt = -1, completedAt = -1;
  // The listeners hold references to the locals above, so they may only be called while this
  // function runs, as they are in the loop below.
  skeleton->setEventListener([&](int, spine::spEvent* event) {
    if (event->data->name == "attack_event_hurt" && event->intValue == 3) {
      firedAt = elapsed;
    }
  });
  // Keeps the first completion only; a later one would not move the time.
  skeleton->setCompleteListener([&](int, int) { completedAt = completedAt < 0 ? elapsed : completedAt; });
  skeleton->setAnimation(0, "attack", false);
  auto* scene = Scene::create();
  scene->addChild(skeleton);
  driver.runWithScene(scene);
  const float step = 1.0f / 60.0f;
  // 90 frames are 1.5 s, well past the 0.8 s clip, so the loop ends even if the clip never
  // completes.
  for (int frame = 0; frame < 90 && completedAt < 0; ++frame) {
    // Advanced before the step, so a listener called during the step reads the time at the frame's
    // end. An event at 0.32 s falls in frame 20, which ends at 0.333 s; the tolerance of one step
    // allows for that.
    elapsed += step;
    driver.step(1, step);
  }
  EXPECT_NEAR(firedAt, 0.32f, step + 1e-3f);
  EXPECT_NEAR(completedAt, 0.8f, step + 1e-3f);
}

// Valid or refused depending on the table it is run with, since its only region takes its words
// from text 7.
constexpr char kBanner[] =
    "size 300x80\n"
    "bone root\n"
    "slot banner bone=root attachment=banner\n"
    "region default banner banner 300x80 #5d4037 text=7\n"
    "animation show 1\n";

// Regions with text=<id> are drawn from the text table into every language folder, the page,
// atlas and json each; the folder itself keeps the English ones.
TEST_F(SkeletonTool, WordedRegionsAreDrawnPerLanguageFromTheTextTable)
{
  // The table has columns for English and Chinese only, which makes German and Japanese the cases
  // that fall back.
  ASSERT_TRUE(run(kBanner, "id\ten\tzh\n7\tCHECK POINT\t检查点\n"));
  const std::string english = bytes("ResourcesEN/fighter.png");
  // Two missing files would compare equal below, so the English picture has to be there first.
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(bytes("fighter.png"), english);
  EXPECT_NE(bytes("ResourcesCN/fighter.png"), english);
  EXPECT_EQ(bytes("ResourcesDE/fighter.png"), english) << "no German text: the English one";
  for (const char* file : {"fighter.atlas", "fighter.json", "ResourcesCN/fighter.png", "ResourcesCN/fighter.atlas",
                           "ResourcesCN/fighter.json",
                           "ResourcesJP/fighter.atlas"}) {
    EXPECT_TRUE(fs::exists(folder / file)) << file;
  }
  // A region without words of its own draws no caption: the picture holds the two colours of a box only.
  ASSERT_TRUE(run("size 300x80\nbone root\nslot s bone=root attachment=a\nregion default s a 300x80 #5d4037 caption=\"\"\n"));
  // english is a copy in memory, so it still holds the worded picture although the last run has
  // replaced the file.
  EXPECT_NE(bytes("fighter.png"), english);

  EXPECT_FALSE(run(kBanner, "id\ten\n8\tOther\n")) << "no such text id";
  EXPECT_FALSE(run(kBanner)) << "no text table";
  // Text 7 is in this table, so what is refused is the pair: a region takes its words from text=
  // or from a caption, not both. An empty caption beside text= is accepted, as the glyph test
  // shows.
  EXPECT_FALSE(run("size 300x80\nbone root\nslot s bone=root\nregion default s a 300x80 #5d4037 text=7 caption=\"X\"\n",
                   "id\ten\n7\tX\n"));
}

// A painted region with text= and band= draws its picture above the band and its words on the band
// alone: the English and Chinese copies differ only in the band's rows. Without a band it is refused.
TEST_F(SkeletonTool, APaintedRegionWritesItsWordsOnItsBand)
{
  // Must agree with the 100x100 region and band=30 in the manifest below.
  constexpr int kSide = 100, kBand = 30;
  const std::string wheel = "size 120x120\nbone root\nslot s bone=root attachment=a\n"
                            "region default s a 100x100 #8d5a2b text=7 paint=prize band=30\nanimation idle 1\n";
  const char* table = "id\ten\tzh\n7\tBingo\t宾果\n";
  ASSERT_TRUE(run(wheel, table));
  tools::Canvas en, zh;
  ASSERT_TRUE(tools::Canvas::loadPng((folder / "ResourcesEN/fighter.png").string(), en));
  ASSERT_TRUE(tools::Canvas::loadPng((folder / "ResourcesCN/fighter.png").string(), zh));
  // The manifest has a single region, so the first xy: in the atlas is its corner. The same corner
  // is used for both languages, whose pages are laid out alike.
  const std::string atlas = read("fighter.atlas");
  int x0 = -1, y0 = -1;
  // Stops before the pixel loop if the corner cannot be read, as x0 and y0 would still be -1.
  ASSERT_EQ(std::sscanf(atlas.substr(atlas.find("xy:")).c_str(), "xy: %d, %d", &x0, &y0), 2) << atlas;
  int pictureRowsDrawn = 0, wordedPictureRows = 0;
  for (int y = 0; y < kSide; ++y) {
    int differ = 0, opaque = 0;
    for (int x = 0; x < kSide; ++x) {
      const tools::Colour a = en.pixel(x0 + x, y0 + y), b = zh.pixel(x0 + x, y0 + y);
      // The comparison yields 0 or 1, so this counts pixels where at least one channel differs
      // between the languages.
      differ += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
      opaque += a.a > 128;
    }
    // Rows count from the top: 0 to 69 belong to the picture, 70 to 99 to the band, where a
    // difference is expected and not counted.
    if (y < kSide - kBand) {
      wordedPictureRows += differ > 0;
      pictureRowsDrawn += opaque > 0;
    }
  }
  EXPECT_EQ(wordedPictureRows, 0) << "rows of the picture above the band hold words";
  // Asks for more than 80 percent in whole numbers: of 70 rows, 57 give 570 > 560 and pass, 56
  // give 560 and fail.
  EXPECT_GT(pictureRowsDrawn * 10, (kSide - kBand) * 8) << "the picture fills the room above the band";
  EXPECT_NE(bytes("ResourcesEN/fighter.png"), bytes("ResourcesCN/fighter.png")) << "the words are written on the band";
  std::string noBand = wheel;
  // Eight characters: the leading space and band=30. The rest of the manifest stays as it was, so
  // only the missing band can cause the refusal.
  noBand.replace(noBand.find(" band=30"), 8, "");
  EXPECT_FALSE(run(noBand, table)) << "a painted region's words without a band";
}

// A glyph region with text= is its language's words drawn large in its colour, no band needed: each
// language folder holds its own, gold letters filling most of the region's height.
TEST_F(SkeletonTool, AGlyphRegionDrawsItsTextLargeInEachLanguage)
{
  // The region's size in the manifest below.
  constexpr int kWidth = 200, kHeight = 80;
  const std::string title = "size 220x100\nbone root\nslot s bone=root attachment=a\n"
                            "region default s a 200x80 #ffca28 caption=\"\" paint=glyph text=7\nanimation idle 1\n";
  ASSERT_TRUE(run(title, "id\ten\tzh\n7\tVorn\t沃恩\n"));
  EXPECT_NE(bytes("ResourcesEN/fighter.png"), bytes("ResourcesCN/fighter.png")) << "one picture for both languages";
  tools::Canvas en;
  ASSERT_TRUE(tools::Canvas::loadPng((folder / "ResourcesEN/fighter.png").string(), en));
  const std::string atlas = read("ResourcesEN/fighter.atlas");
  int x0 = -1, y0 = -1;
  ASSERT_EQ(std::sscanf(atlas.substr(atlas.find("xy:")).c_str(), "xy: %d, %d", &x0, &y0), 2) << atlas;
  // The start values lie outside the region, so an empty picture gives -1 - 80 = -81 and fails the
  // height check instead of passing by chance.
  int top = kHeight, bottom = -1, gold = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const tools::Colour c = en.pixel(x0 + x, y0 + y);
      // Pixels less than half opaque are left out, so faint edges neither stretch the measured
      // height nor count as letters.
      if (c.a < 128) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // Wide limits around the region's #ffca28, which is 255, 202, 40, so that slight shading
      // still counts as gold.
      gold += c.r > 200 && c.g > 150 && c.b < 120;
    }
  }
  // More than 40 rows must lie between the topmost and the lowest drawn pixel.
  EXPECT_GT(bottom - top, kHeight / 2) << "the letters are small";
  EXPECT_GT(gold, 300) << "the letters are not in the region's colour";
}

// A region with scale=<n> is stored at 1/n of its size and shown at its full size.
TEST_F(SkeletonTool, AScaledRegionIsStoredSmallAndShownAtItsSize)
{
  ASSERT_TRUE(run("size 640x1136\nbone root\nslot bg bone=root attachment=bg\n"
                  "region default bg bg 640x1136 #1a237e caption=\"\" scale=4\nanimation idle 1\n"));
  const std::string atlas = read("fighter.atlas");
  // 640 / 4 = 160 and 1136 / 4 = 284.
  EXPECT_NE(atlas.find("\n  size: 160, 284\n"), std::string::npos) << atlas;
  // The page's sides are powers of two: 160 needs 256, 284 needs 512.
  EXPECT_NE(atlas.find("\nsize: 256,512\n"), std::string::npos) << atlas;
  // The edge is repeated into the padding: stretched, the rim samples no transparent pixels.
  auto* page = new Image();
  ASSERT_TRUE(page->initWithImageFile((folder / "fighter.png").string()));
  // Four bytes a pixel with alpha last, hence the + 3.
  const auto alpha = [page](int x, int y) { return page->getData()[(y * page->getWidth() + x) * 4 + 3]; };
  // The region begins at column 2 and row 2 of the page: column 1 repeats its edge and column 0
  // stays clear.
  EXPECT_EQ(alpha(1, 100), alpha(2, 100));
  EXPECT_EQ(alpha(100, 1), alpha(100, 2));
  EXPECT_EQ(alpha(0, 100), 0) << "the neighbour's half of the padding stays clear";
  // An Image made with new starts with one reference, which the test has to give back itself.
  page->release();

  cocos2d::testing::TestDriver driver;
  FileUtils::getInstance()->addSearchPath(folder.string(), true);
  auto* skeleton = spine::SkeletonAnimation::createWithFile("fighter.json", "fighter.atlas");
  ASSERT_NE(skeleton, nullptr);
  skeleton->setAnimation(0, "idle", true);
  auto* scene = Scene::create();
  scene->addChild(skeleton);
  driver.runWithScene(scene);
  // One frame runs before the box is read, so that the pose has been applied to the skeleton.
  driver.step(1, 1.0f / 60.0f);
  const Rect box = skeleton->getBoundingBox();
  // Full size again, although the picture holds a quarter of it: the scale changes the storage,
  // not what the skeleton shows.
  EXPECT_NEAR(box.size.width, 640.0f, 0.5f);
  EXPECT_NEAR(box.size.height, 1136.0f, 0.5f);

  // The scale must be a positive number, so both zero and a word are refused.
  EXPECT_FALSE(run("size 64x64\nbone root\nslot s bone=root\nregion default s a 64x64 #ffffff scale=0\n"));
  EXPECT_FALSE(run("size 64x64\nbone root\nslot s bone=root\nregion default s a 64x64 #ffffff scale=x\n"));
}

// A region with tile=<ref> is that tile of the tile set scaled nearest-neighbour to the region, also
// with scale=; without --tiles it keeps its placeholder.
TEST_F(SkeletonTool, ATileRegionIsDrawnFromTheTileSetScaledToTheRegion)
{
  // Fixture picture: cell (0,0) red, cell (1,0) blue above green.
  const fs::path tiles = folder / "tiles";
  fs::create_directories(tiles);
  // Two cells of 32x32 side by side. The second has two colours, so the test can tell a scaled
  // cell from a plain fill.
  tools::Canvas picture(64, 32);
  picture.fillRect(0, 0, 32, 32, {200, 0, 0, 255});
  picture.fillRect(32, 0, 32, 16, {0, 0, 200, 255});
  picture.fillRect(32, 16, 32, 16, {0, 200, 0, 255});
  ASSERT_TRUE(picture.savePng((tiles / "fixture.png").string()));

  // The reference reads picture:column,row, so 1,0 is the blue and green cell. With scale=2 the
  // 40x20 region is stored as 20x10.
  const std::string manifest =
      "size 100x100\nbone root\nslot s bone=root attachment=a\n"
      "region default s a 40x20 #ffffff caption=\"X\" scale=2 tile=fixture.png:1,0\nanimation idle 1\n";
  ASSERT_TRUE(run(manifest, "", tiles.string()));
  const std::string atlas = read("fighter.atlas");
  EXPECT_NE(atlas.find("\n  size: 20, 10\n"), std::string::npos) << atlas;
  int x = -1, y = -1;
  // The line break and indent are part of the search, so only a region's own line matches. The
  // position is checked before it is added to the pointer below.
  const size_t at = atlas.find("\n  xy: ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(atlas.c_str() + at, "\n  xy: %d, %d", &x, &y), 2);
  auto* page = new Image();
  ASSERT_TRUE(page->initWithImageFile((folder / "fighter.png").string()));
  // By reference: the second page below is read through the same helper.
  const auto rgb = [&page](int px, int py) -> std::string {
    // A wrong corner gives a word that equals no colour, so the check fails with a readable
    // message instead of reading beyond the picture.
    if (px < 0 || py < 0 || px >= page->getWidth() || py >= page->getHeight()) return "outside";
    const unsigned char* p = page->getData() + (py * page->getWidth() + px) * 4;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  // 32 rows onto 10: rows 0-4 sample the blue half, rows 5-9 the green one.
  EXPECT_EQ(rgb(x, y), "0,0,200");
  // Rows 4 and 5 meet where the colour changes. Pure blue and pure green on either side show that
  // the scaling took whole pixels and mixed none.
  EXPECT_EQ(rgb(x + 19, y + 4), "0,0,200");
  EXPECT_EQ(rgb(x + 10, y + 5), "0,200,0");
  EXPECT_EQ(rgb(x + 19, y + 9), "0,200,0");
  page->release();

  // The same manifest without the tiles folder overwrites the page. x and y are still those of the
  // first run, as the region's size has not changed.
  ASSERT_TRUE(run(manifest));
  page = new Image();
  ASSERT_TRUE(page->initWithImageFile((folder / "fighter.png").string()));
  EXPECT_NE(rgb(x + 10, y + 5), "0,200,0") << "without the tile set the placeholder is drawn";
  page->release();

  EXPECT_FALSE(run("size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff tile=missing.png:0,0\n", "",
                   tiles.string()))
      << "missing picture";
  // The picture is 64 wide and so has columns 0 and 1; column 2 is the first one outside.
  EXPECT_FALSE(run("size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff tile=fixture.png:2,0\n", "",
                   tiles.string()))
      << "cell outside the picture";
  // Run without a tiles folder: the form of the reference is checked even where only the
  // placeholder would be drawn.
  EXPECT_FALSE(run("size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff tile=fixture.png:1\n"))
      << "malformed reference";
}

// The shopkeeper's desk kind: a skeleton of its own whose regions sit in another manifest's atlas.
TEST_F(SkeletonTool, ASharedAtlasSkeletonWritesOnlyItsJsonAndDrawsFromTheOwnersAtlas)
{
  const char* const owner =
      "size 100x100\nbone root\nslot body bone=root attachment=body\nslot desk bone=root\n"
      "region default body body 40x40 #ff0000\nregion default desk desk 30x10 #00ff00\nanimation idle 1\n";
  // The owner goes first, because its manifest and atlas must lie in the folder when the sharing
  // skeleton is written.
  ASSERT_TRUE(run(owner, "", "", "shop"));
  // Kept to show after the next run that the owner's atlas did not change.
  const std::string ownerAtlas = read("shop.atlas");
  ASSERT_TRUE(run("size 40x20\natlas shop shared\nbone root\nslot desk bone=root attachment=desk\n"
                  "region default desk desk 30x10 #00ff00\nanimation idle 1\n"));
  EXPECT_TRUE(fs::exists(folder / "fighter.json"));
  // No earlier run in this test used the name fighter, so a file found here could only come from
  // the sharing run.
  EXPECT_FALSE(fs::exists(folder / "fighter.atlas"));
  EXPECT_FALSE(fs::exists(folder / "fighter.png"));
  EXPECT_EQ(read("shop.atlas"), ownerAtlas) << "the owner's atlas is left as its own manifest wrote it";

  cocos2d::testing::TestDriver driver;
  FileUtils::getInstance()->addSearchPath(folder.string(), true);
  // Cleared just before loading, so that any line found afterwards comes from loading the desk.
  driver.clearLog();
  auto* desk = spine::SkeletonAnimation::createWithFile("fighter.json", "shop.atlas");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(driver.logLines(), std::vector<std::string>()) << "every region is found in the owner's atlas";
  EXPECT_GT(desk->getBoundingBox().size.width, 0);

  // The owner has body at 40x40 and desk at 30x10. A shared region must match one of these in name
  // and size, and the owner must be another manifest in the same folder.
  const struct {
    const char* what;
    const char* manifest;
  } refused[] = {
      {"a region the owner lacks", "size 40x20\natlas shop shared\nbone root\nslot s bone=root attachment=top\n"
                                   "region default s top 30x10 #00ff00\n"},
      {"a region of another size", "size 40x20\natlas shop shared\nbone root\nslot desk bone=root attachment=desk\n"
                                   "region default desk desk 30x12 #00ff00\n"},
      {"an owner with no manifest", "size 40x20\natlas nobody shared\nbone root\nslot desk bone=root attachment=desk\n"
                                    "region default desk desk 30x10 #00ff00\n"},
      {"its own atlas shared", "size 40x20\natlas fighter shared\nbone root\nslot desk bone=root attachment=desk\n"
                               "region default desk desk 30x10 #00ff00\n"},
      {"an unknown atlas word", "size 40x20\natlas shop borrowed\nbone root\nslot desk bone=root attachment=desk\n"
                                "region default desk desk 30x10 #00ff00\n"},
  };
  for (const auto& c : refused) {
    // Takes away the json of the earlier good run; otherwise its presence would say nothing about
    // the refused one.
    fs::remove(folder / "fighter.json");
    EXPECT_FALSE(run(c.manifest)) << c.what;
    EXPECT_FALSE(fs::exists(folder / "fighter.json")) << c.what;
  }
}

// An empty slot is filled while a clip that shows it plays, and emptied by one that hides it.
TEST_F(SkeletonTool, AnimationsShowAndHideTheAttachmentsTheyName)
{
  // The door and hit slots start empty and the lamp starts filled. open names a slot and an
  // attachment in each pair, while close leaves the attachment out after the colon, which empties
  // the slot.
  ASSERT_TRUE(run("size 200x200\nbone root\nslot door bone=root\nslot hit bone=root\nslot lamp bone=root attachment=lamp\n"
                  "region default door door 40x60 #795548 caption=\"\"\nbox default hit bound_door 40x60\n"
                  "region default lamp lamp 10x10 #ffd54f caption=\"\"\n"
                  "animation idle 1\nanimation open 1 show=door:door,hit:bound_door\nanimation close 1 show=door:,hit:\n"));
  cocos2d::testing::TestDriver driver;
  FileUtils::getInstance()->addSearchPath(folder.string(), true);
  auto* skeleton = spine::SkeletonAnimation::createWithFile("fighter.json", "fighter.atlas");
  ASSERT_NE(skeleton, nullptr);
  auto* scene = Scene::create();
  scene->addChild(skeleton);
  driver.runWithScene(scene);
  // Gives an empty string for an empty slot and for an unknown one. The checks for a filled door
  // and lamp prove that those slots exist.
  const auto shown = [skeleton](const char* slot) {
    const spine::spSlot* found = skeleton->findSlot(slot);
    return found && found->attachment ? found->attachment->name : std::string();
  };
  skeleton->setAnimation(0, "idle", true);
  // Lets the new clip be applied before the slots are looked at; the same goes for the steps after
  // each change below.
  driver.step(2, 1.0f / 60.0f);
  EXPECT_EQ(shown("door"), "");
  // A box that is not there is reported with a negative width, so the check is for less than zero.
  EXPECT_LT(skeleton->getAttachmentBoundingBox("bound_door").size.width, 0.0f) << "no box while the slot is empty";
  skeleton->setAnimation(0, "open", true);
  driver.step(2, 1.0f / 60.0f);
  EXPECT_EQ(shown("door"), "door");
  EXPECT_FLOAT_EQ(skeleton->getAttachmentBoundingBox("bound_door").size.width, 40.0f);
  EXPECT_EQ(shown("lamp"), "lamp") << "a slot the clip does not name keeps its attachment";
  // Follows open on the same track, so the slots are filled when it starts and its own keys have
  // to empty them.
  skeleton->setAnimation(0, "close", false);
  driver.step(2, 1.0f / 60.0f);
  EXPECT_EQ(shown("door"), "");
  EXPECT_EQ(shown("hit"), "");
  EXPECT_EQ(shown("lamp"), "lamp");
}

TEST_F(SkeletonTool, RefusesInconsistentManifests)
{
  // Event times are shares of the clip, so 1.5 is past the end whatever the duration. An
  // attachment can be shown only in the slot its region was declared for, hence t:a fails while a
  // belongs to s. Emptying a slot, as in u:, still needs that slot to exist.
  const struct {
    const char* what;
    const char* manifest;
  } cases[] = {
      {"undeclared event", "size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff\n"
                           "animation attack 1 events=hurt@0.4\n"},
      {"event past the end", "size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff\n"
                             "event hurt\nanimation attack 1 events=hurt@1.5\n"},
      {"second root", "size 10x10\nbone root\nbone other\n"},
      {"unknown parent", "size 10x10\nbone root\nbone arm parent=body\n"},
      {"slot on unknown bone", "size 10x10\nbone root\nslot s bone=arm\n"},
      {"attachment no skin has", "size 10x10\nbone root\nslot s bone=root attachment=a\n"
                                 "region default s b 4x4 #ffffff\n"},
      {"no size", "bone root\nslot s bone=root\nregion default s a 4x4 #ffffff\n"},
      {"zero duration", "size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff\n"
                        "animation idle 0\n"},
      {"unknown line", "size 10x10\nbone root\nik leg\n"},
      {"a bone leaning backwards", "size 10x10\nbone root\nbone arm parent=root sway=-3\nslot s bone=arm\n"
                                   "region default s a 4x4 #ffffff\nanimation idle 1\n"},
      {"shows an attachment of another slot", "size 10x10\nbone root\nslot s bone=root\nslot t bone=root\n"
                                              "region default s a 4x4 #ffffff\nanimation on 1 show=t:a\n"},
      {"shows in an unknown slot", "size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff\n"
                                   "animation on 1 show=u:\n"},
      {"show without a colon", "size 10x10\nbone root\nslot s bone=root\nregion default s a 4x4 #ffffff\n"
                               "animation on 1 show=s\n"},
  };
  for (const auto& c : cases) {
    // The loop goes on after a manifest that was wrongly accepted, and the message says which one
    // it was.
    EXPECT_FALSE(run(c.manifest)) << c.what;
  }
}

// Skeletons naming one page: their regions on one picture, each atlas listing its own regions on it,
// each region the picture its skeleton alone would have; drawn side by side they make one batch.
TEST_F(SkeletonTool, SkeletonsOfAPageDrawFromOnePictureInOneBatch)
{
  // The two regions take different paths through the tool: the circle has clear corners, and the
  // wing is stored at half size, 24x12.
  const std::string bat =
      "size 80x80\nbone root\nslot body bone=root attachment=body\nslot wing bone=root attachment=wing\n"
      "region default body body 40x40 #ff0000 shape=circle\nregion default wing wing 48x24 #00ff00 scale=2\n"
      "animation idle 1\n";
  // Kept apart from its atlas line, so that the refused cases below can put another atlas line
  // before the same body.
  const std::string ratBody = "size 60x60\nbone root\nslot body bone=root attachment=body\n"
                              "region default body body 30x20 #0000ff\nanimation idle 1\n";
  // The atlas line names the picture and the atlas but not the json: the skeleton rat writes
  // rat.json, rat_pic.png and rat_pic.atlas.
  const std::string rat = "atlas rat_pic\n" + ratBody;
  // Each alone first: the pictures and atlases the page must match region by region.
  ASSERT_TRUE(run(bat, "", "", "bat"));
  ASSERT_TRUE(run(rat, "", "", "rat"));
  const fs::path alone = folder / "alone";
  fs::create_directories(alone);
  // Moved out of the way, so that the page's run is compared with these copies and a bat.png found
  // later could only be its own.
  for (const char* file : {"bat.png", "bat.atlas", "rat_pic.png", "rat_pic.atlas"}) fs::rename(folder / file, alone / file);

  write("bat", "page dungeon\n" + bat);
  write("rat", "page dungeon\n" + rat);
  ASSERT_TRUE(runPage("dungeon", {"bat", "rat"}));
  EXPECT_TRUE(fs::exists(folder / "dungeon.png"));
  EXPECT_FALSE(fs::exists(folder / "bat.png"));
  EXPECT_FALSE(fs::exists(folder / "rat_pic.png"));
  EXPECT_TRUE(fs::exists(folder / "bat.json"));
  EXPECT_TRUE(fs::exists(folder / "rat.json"));

  // region name -> x, y, width, height, read from an atlas
  using Regions = std::map<std::string, std::array<int, 4>>;
  // Reads the atlas line by line and remembers the last region name, to which the indented lines
  // below it belong.
  const auto regionsOf = [](const std::string& atlas, std::string& page) {
    Regions regions;
    std::istringstream in(atlas);
    std::string line, name;
    while (std::getline(in, line)) {
      std::array<int, 4> r{};
      // Tested first: the page's name has neither an indent nor a colon and would otherwise be
      // taken for a region.
      if (line.ends_with(".png")) {
        page = line;
      } else if (!line.starts_with("  ")) {
        // A page's own lines have a colon; a region's name has none.
        if (!line.empty() && line.find(':') == std::string::npos) name = line;
      } else if (std::sscanf(line.c_str(), " xy: %d, %d", &r[0], &r[1]) == 2) {
        // Position and size come on separate lines, so each fills only its own half of the entry.
        // The blank that opens the pattern matches an indent of any width.
        regions[name][0] = r[0];
        regions[name][1] = r[1];
      } else if (std::sscanf(line.c_str(), " size: %d, %d", &r[2], &r[3]) == 2) {
        regions[name][2] = r[2];
        regions[name][3] = r[3];
      }
    }
    return regions;
  };
  // Returns the raw bytes of the region with its rim, so equal strings mean equal pixels: a 40x40
  // region gives 42 * 42 * 4 = 7056 bytes. The region must lie at least one pixel inside the
  // picture for the rim to exist.
  const auto pixels = [](const fs::path& png, const std::array<int, 4>& r) {
    auto* image = new Image();
    std::string out;
    // One pixel of rim around the region: an extruded edge is kept with it.
    if (image->initWithImageFile(png.string())) {
      // Starts one row above the region, and the <= takes in the row just below it; the columns
      // work the same way.
      for (int y = r[1] - 1; y <= r[1] + r[3]; ++y) {
        for (int x = r[0] - 1; x <= r[0] + r[2]; ++x) {
          out.append(reinterpret_cast<const char*>(image->getData()) + (y * image->getWidth() + x) * 4, 4);
        }
      }
    }
    image->release();
    return out;
  };
  for (const auto& [atlas, picture] : {std::pair{"bat", "bat.png"}, std::pair{"rat_pic", "rat_pic.png"}}) {
    std::string alonePage, sharedPage;
    const Regions own = regionsOf(read(std::string("alone/") + atlas + ".atlas"), alonePage);
    const Regions shared = regionsOf(read(std::string(atlas) + ".atlas"), sharedPage);
    EXPECT_EQ(alonePage, picture);
    EXPECT_EQ(sharedPage, "dungeon.png") << atlas;
    // Equal counts here and the lookup of each region below together prove that both atlases list
    // the same names.
    ASSERT_EQ(shared.size(), own.size()) << atlas << ": only its own regions";
    for (const auto& [region, rect] : own) {
      // Stops here if the region is missing, as at() on the next line would throw.
      ASSERT_EQ(shared.count(region), 1u) << atlas << " " << region;
      const auto& placed = shared.at(region);
      EXPECT_EQ(placed[2], rect[2]);
      EXPECT_EQ(placed[3], rect[3]);
      // The corners may differ between the two pictures, so the regions are compared by content
      // and not by position.
      EXPECT_EQ(pixels(folder / "dungeon.png", placed), pixels(alone / picture, rect)) << atlas << " " << region;
    }
  }

  cocos2d::testing::TestDriver driver;
  FileUtils::getInstance()->addSearchPath(folder.string(), true);
  driver.clearLog();
  auto* left = spine::SkeletonAnimation::createWithFile("bat.json", "bat.atlas");
  auto* right = spine::SkeletonAnimation::createWithFile("rat.json", "rat_pic.atlas");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(driver.logLines(), std::vector<std::string>()) << "every region is found on the page";
  left->setPosition(100, 300);
  right->setPosition(300, 300);
  auto* scene = Scene::create();
  scene->addChild(left);
  scene->addChild(right);
  driver.runWithScene(scene);
  driver.step(1, 1.0f / 60.0f);
  // The renderer joins neighbouring draws that use the same texture and state; two separate
  // pictures would take two batches.
  EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 1) << "one picture, one draw";

  // On one page each manifest must name the page being built, each skeleton needs an atlas name of
  // its own, and neither shared atlases nor worded regions are allowed. A manifest that names a
  // page must go through the page form.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> manifests;
    bool alone;  // run by itself instead of with its page
  } refused[] = {
      {"a skeleton of another page", {{"bat", "page dungeon\n" + bat}, {"rat", "page town\n" + rat}}, false},
      {"two skeletons of one atlas", {{"bat", "page dungeon\n" + bat}, {"rat", "page dungeon\natlas bat\n" + ratBody}}, false},
      {"a page skeleton run alone", {{"bat", "page dungeon\n" + bat}}, true},
      {"a page without a name", {{"bat", "page\n" + bat}}, false},
      {"a page with a shared atlas", {{"bat", "page dungeon\natlas rat_pic shared\n" + ratBody}}, false},
      {"a page with worded regions",
       {{"bat", "page dungeon\nsize 60x60\nbone root\nslot s bone=root\nregion default s a 30x20 #0000ff text=7\n"}},
       false},
  };
  for (const auto& c : refused) {
    std::vector<std::string> names;
    for (const auto& [name, manifest] : c.manifests) {
      write(name, manifest);
      names.push_back(name);
    }
    // The good run above left bat.json behind, so it is removed before each case to show that a
    // refused run writes none.
    fs::remove(folder / "bat.json");
    if (c.alone) {
      // run writes the manifest again by itself, so the names gathered above are not needed here.
      EXPECT_FALSE(run("page dungeon\n" + bat, "", "", "bat")) << c.what;
    } else {
      EXPECT_FALSE(runPage("dungeon", names)) << c.what;
    }
    EXPECT_FALSE(fs::exists(folder / "bat.json")) << c.what;
  }
}

}  // namespace
