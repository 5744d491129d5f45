/*
 * Checks how plist sheets become named frames in the shared SpriteFrameCache, and how those frames
 * leave it again. The tests put sheets and pictures in a data directory, load them through the
 * cache, then look frames up by name. Equal pointers prove that a frame or texture is the same
 * object, while field checks prove that it was parsed correctly. The frame and texture caches are
 * shared state, so a round that needs a fresh load must clear them first. A LogCapture is made
 * just before the calls whose messages matter.
 */
#include "RenderTestSupport.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace cocos2d;
using render_test::LogCapture;

namespace {

// The cache starts empty.
class SpriteFrameCacheTest : public render_test::SpriteSheetTest {
 protected:
  // Fetched anew on each call, because one test destroys the instance between rounds and a stored
  // pointer would dangle.
  static SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
  // Looks the key up without loading anything, so null means that the atlas was not loaded.
  static Texture2D* atlas() { return Director::getInstance()->getTextureCache()->getTextureForKey("atlas.png"); }
};

// The rect keeps the frame's upright size even when it is rotated: rotated.png is 10x20 here but
// covers 20x10 texels in the atlas.
struct FrameCase {
  const char* name;
  Rect rect;
  bool rotated;
  Vec2 offset;
  Size originalSize;
};

// Both sheets must yield these same values. In trimmed.png, 8x12 pixels remain of a 20x20 picture,
// and their centre lies (2,-1) from the picture's centre.
const FrameCase kSheetFrames[] = {
    {"plain.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16)},
    {"trimmed.png", Rect(16, 0, 8, 12), false, Vec2(2, -1), Size(20, 20)},
    {"rotated.png", Rect(32, 0, 10, 20), true, Vec2(0, 0), Size(10, 20)},
};

}  // namespace

// sheet2 names its texture atlas.pvr.ccz (only atlas.png exists); sheet3 has realTextureFileName.
TEST_F(SpriteFrameCacheTest, ReadsFormatsTwoAndThree)
{
  for (const char* sheet : {"sheet2.plist", "sheet3.plist"}) {
    SCOPED_TRACE(sheet);
    render_test::copyFixture(sheet);
    LogCapture logs;
    cache()->addSpriteFramesWithFile(sheet);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(sheet));
    for (const FrameCase& expected : kSheetFrames) {
      SpriteFrame* frame = cache()->getSpriteFrameByName(expected.name);
      ASSERT_NE(frame, nullptr) << expected.name;
      EXPECT_EQ(frame->getRect(), expected.rect) << expected.name;
      EXPECT_EQ(frame->isRotated(), expected.rotated) << expected.name;
      EXPECT_EQ(frame->getOffset(), expected.offset) << expected.name;
      EXPECT_EQ(frame->getOriginalSize(), expected.originalSize) << expected.name;
      // Pointer equality shows that both sheets end at the texture cached for atlas.png, whichever
      // name they gave it.
      EXPECT_EQ(frame->getTexture(), atlas()) << expected.name;
    }
    // Ends the round by hand. If sheet2's frames stayed cached they would keep their names, and
    // sheet3's values would go unchecked. GoogleTest calls TearDown again after the body, so it
    // must bear repeated calls.
    TearDown();
  }
}

TEST_F(SpriteFrameCacheTest, FormatThreeAliasesAndFormatZeroWithThePlistNamedTexture)
{
  loadSheet("sheet3.plist");
  // The alias must lead to the very same frame object, not to an equal copy.
  EXPECT_EQ(cache()->getSpriteFrameByName("trimmed_alias.png"), cache()->getSpriteFrameByName("trimmed.png"));

  render_test::copyFixture("legacy.plist");
  // Has to exist before the sheet is loaded, since a sheet without its texture adds no frames.
  render_test::writeSolidPng("legacy.png", 16, 16, Color4B::RED);
  cache()->addSpriteFramesWithFile("legacy.plist");
  SpriteFrame* frame = cache()->getSpriteFrameByName("legacy.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getRect(), Rect(4, 2, 6, 8));
  EXPECT_EQ(frame->getOffset(), Vec2(1, 0));
  EXPECT_EQ(frame->getOriginalSize(), Size(8, 10));
  // The frame and its texture share the name legacy.png but live in separate caches, so each
  // lookup finds its own kind.
  EXPECT_EQ(frame->getTexture(), Director::getInstance()->getTextureCache()->getTextureForKey("legacy.png"));
}

TEST_F(SpriteFrameCacheTest, ExplicitTextureOverridesTheSheetsOwn)
{
  render_test::copyFixture("sheet2.plist");
  // Has the atlas's 64x32 size, so the sheet's rects fit it as well.
  render_test::writeSolidPng("other.png", 64, 32, Color4B::BLUE);
  cache()->addSpriteFramesWithFile("sheet2.plist", "other.png");
  Texture2D* other = Director::getInstance()->getTextureCache()->getTextureForKey("other.png");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getTexture(), other);
  // The sheet's own texture is not even loaded when another one is given.
  EXPECT_EQ(atlas(), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASheetAlreadyLoadedIsSkipped)
{
  const std::string path = render_test::copyFixture("sheet2.plist");
  cache()->addSpriteFramesWithFile("sheet2.plist");
  SpriteFrame* first = cache()->getSpriteFrameByName("plain.png");
  // Without the file, a second load would log that it is missing.
  std::filesystem::remove(path);
  LogCapture logs;
  cache()->addSpriteFramesWithFile("sheet2.plist");
  EXPECT_TRUE(logs.lines.empty());
  // The same pointer shows that the skipped load did not rebuild the frame either.
  EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), first);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetKeepsExistingSprites)
{
  loadSheet("sheet2.plist");
  Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_NE(sprite, nullptr);
  // The sprite comes autoreleased and the cache gives up its frames on removal, so the test holds
  // its own reference to both while it compares them.
  sprite->retain();
  SpriteFrame* frame = cache()->getSpriteFrameByName("trimmed.png");
  frame->retain();

  cache()->removeSpriteFramesFromFile("sheet2.plist");
  EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheet2.plist"));
  LogCapture logs;
  // Looking up an unknown name returns null and also logs the name, hence the capture started just
  // above.
  EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
  EXPECT_TRUE(logs.contains("trimmed.png"));
  EXPECT_TRUE(sprite->isFrameDisplayed(frame));
  EXPECT_EQ(sprite->getTexture(), frame->getTexture());
  // The size is still the untrimmed one, so the sprite has not lost its frame's data.
  EXPECT_EQ(sprite->getContentSize(), Size(20, 20));

  // The sheet loads again after removal.
  cache()->addSpriteFramesWithFile("sheet2.plist");
  EXPECT_NE(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
  frame->release();
  sprite->release();
}

// Two sheets that share frame names (sheet2 and sheet3; the first one loaded keeps them):
// removing the later one leaves the names the first one supplied, and the first stays loaded.
TEST_F(SpriteFrameCacheTest, RemovingASheetLeavesTheFramesAnotherSheetSupplied)
{
  loadSheet("sheet2.plist");
  SpriteFrame* plain = cache()->getSpriteFrameByName("plain.png");
  ASSERT_NE(plain, nullptr);
  loadSheet("sheet3.plist");
  // Without this the later checks would prove little, since sheet3's frames have equal values and
  // only the pointer tells whose frame is cached.
  ASSERT_EQ(cache()->getSpriteFrameByName("plain.png"), plain) << "the first sheet's frame is kept";

  cache()->removeSpriteFramesFromFile("sheet3.plist");
  EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheet3.plist"));
  EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheet2.plist"));
  for (const FrameCase& expected : kSheetFrames) {
    SpriteFrame* frame = cache()->getSpriteFrameByName(expected.name);
    ASSERT_NE(frame, nullptr) << expected.name << " still names sheet2's frame";
    EXPECT_EQ(frame->getRect(), expected.rect) << expected.name;
  }

  // The first sheet's own removal takes its names.
  cache()->removeSpriteFramesFromFile("sheet2.plist");
  LogCapture logs;
  EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedAndByName)
{
  loadSheet("sheet3.plist");
  // Drops references still waiting in the autorelease pool. They would count as users of the
  // frames, and removeUnusedSpriteFrames would then keep them all.
  PoolManager::getInstance()->getCurrentPool()->clear();
  SpriteFrame* held = cache()->getSpriteFrameByName("plain.png");
  held->retain();
  cache()->removeUnusedSpriteFrames();
  EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), held);
  EXPECT_EQ(cache()->getSpriteFrameByName("rotated.png"), nullptr);
  // Losing some of its frames makes the sheet count as not loaded, so the next add reads it again
  // instead of skipping it.
  EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheet3.plist"));
  held->release();

  cache()->addSpriteFramesWithFile("sheet3.plist");
  cache()->removeSpriteFrameByName("trimmed_alias.png");
  // Removing by the alias takes out the frame it stands for, so the real name is gone too.
  EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
  EXPECT_NE(cache()->getSpriteFrameByName("rotated.png"), nullptr);

  SpriteFrame* added = SpriteFrame::createWithTexture(atlas(), Rect(1, 2, 3, 4));
  cache()->addSpriteFrame(added, "added.png");
  EXPECT_EQ(cache()->getSpriteFrameByName("added.png"), added);
}

TEST_F(SpriteFrameCacheTest, BadSheetsAreLoggedByNameAndAddNothing)
{
  const char* sheets[] = {"absent.plist", "not_a_plist.plist", "no_frames.plist", "bad_format.plist"};
  for (const char* sheet : sheets) {
    // This one is left uncopied, so its failure is a file that does not exist; the others exist
    // but cannot be used.
    if (std::string(sheet) != "absent.plist") {
      render_test::copyFixture(sheet);
    }
    LogCapture logs;
    cache()->addSpriteFramesWithFile(sheet);
    EXPECT_TRUE(logs.contains(sheet)) << sheet;
    // A failed sheet must not be marked as loaded, or a later attempt would be skipped.
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  }
  EXPECT_EQ(cache()->getSpriteFrameByName("a.png"), nullptr);

  // A sheet whose texture is missing adds no frames.
  render_test::copyFixture("legacy.plist");
  // Another test may have left this picture behind. Removing a file that does not exist is no
  // error here.
  std::filesystem::remove(render_test::dataDir() + "legacy.png");
  LogCapture logs;
  cache()->addSpriteFramesWithFile("legacy.plist");
  EXPECT_TRUE(logs.contains("legacy.png"));
  EXPECT_EQ(cache()->getSpriteFrameByName("legacy.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AMalformedFrameIsSkippedAndTheRestLoad)
{
  // With no other copy to turn to, a malformed frame costs only itself; the next test covers the
  // case where another copy exists.
  render_test::copyFixture("bad_rect.plist");
  LogCapture logs;
  cache()->addSpriteFramesWithFile("bad_rect.plist");
  EXPECT_TRUE(logs.contains("broken.png"));
  EXPECT_EQ(cache()->getSpriteFrameByName("broken.png"), nullptr);
  EXPECT_NE(cache()->getSpriteFrameByName("fine.png"), nullptr);
}

// A damaged copy found first (a download) gives way to the next copy in the search paths.
TEST_F(SpriteFrameCacheTest, ADamagedCopyGivesWayToTheNextOne)
{
  const std::string good = render_test::copyFixture("sheet2.plist");
  const std::string whole = [&good] {
    std::ifstream in(good);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  // Changes the first match in a fresh copy of the fixture. If the pattern is absent, find returns
  // npos and replace throws, so a changed fixture stops the test instead of leaving a copy
  // undamaged.
  const auto replaced = [&whole](const std::string& from, const std::string& to) {
    std::string text = whole;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each damaged copy would also show plain.png at 8x8 if it were taken.
  const std::string smaller = replaced("{{0,0},{16,16}}</string>\n      <key>offset", "{{0,0},{8,8}}</string>\n      <key>offset");
  const struct {
    const char* damage;
    std::string plist;
  } cases[] = {
      {"empty file", ""},
      {"frames of the wrong type", replaced("<key>frames</key>\n  <dict>", "<key>frames</key>\n  <string>x</string>\n  <dict>")},
      {"one malformed frame rectangle", [&] {
         std::string text = smaller;
         // 15 is the length of the matched text. The new rect lacks its height, and this one bad
         // frame is enough to pass over the whole copy.
         text.replace(text.find("{{16,0},{8,12}}"), 15, "{{16,0},{8}}");
         return text;
       }()},
      {"a texture that cannot load", [&] {
         std::string text = smaller;
         // 13 is the length of the old name. The new one exists but holds plain text, so the load
         // fails in decoding, not in finding the file.
         text.replace(text.find("atlas.pvr.ccz"), 13, "broken.png");
         return text;
       }()},
  };
  const std::string downloads = render_test::dataDir() + "downloads/";
  std::filesystem::create_directories(downloads);
  std::ofstream(downloads + "broken.png") << "not a png";
  // The flag puts the directory at the front, so its copy of the sheet is found before the good
  // one.
  FileUtils::getInstance()->addSearchPath(downloads, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    // A surviving cache would skip the sheet as already loaded, and the previous round's frames
    // would satisfy the checks.
    SpriteFrameCache::destroyInstance();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // sheet is read.
    std::ofstream(downloads + "sheet2.plist", std::ios::trunc) << c.plist;
    // Forgets remembered file lookups, so the search starts again from the front directory.
    FileUtils::getInstance()->purgeCachedEntries();
    cache()->addSpriteFramesWithFile("sheet2.plist");
    ASSERT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheet2.plist"));
    SpriteFrame* plain = cache()->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 16, 16)) << "taken from the damaged copy";
    EXPECT_NE(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
  }
  std::filesystem::remove_all(downloads);
}
