// The log guard: which lines of a test driver's log fail a test, and the allowances a test takes.
#include "cocos2d.h"
#include "cocos2d/render/TextureLoader.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

// Checks which log lines count as faults and how they reach the guard's handler. The first test
// feeds texts straight to the classifier. The others put in a handler that collects lines, provoke
// real misses through the engine's loaders while a TestDriver lives, and compare the exact list
// afterwards. The handler is shared, so each test puts the former one back before its list goes
// out of scope.
USING_NS_CC;
using cocos2d::testing::LogAllowance;
using cocos2d::testing::LogGuard;

namespace {

TEST(LogGuard, ContentAskedForAndNotHadIsAFault)
{
  // Each line is paired with whether it is a fault. A sound skipped because eight already play is
  // none, whereas a sound file that cannot be found is.
  const std::pair<const char*, bool> cases[] = {
      {"SpriteFrameCache: frame 'a.png' not found", true},
      {"Spine: Animation not found: obj_dead", true},
      {"FileUtils: no file found for 'b.json'", true},
      {"AudioEngine: cannot load '7.mp3': file not found", true},
      {"table t.plist, row 3, key k: 402 is outside 0..400; 0 is used", true},
      {"table t.plist, row 3, key k: \"lots\" is not a whole number", true},
      {"error equip level=100", true},
      {"Error reading the sheet", true},
      // SQLite's own messages, whatever the words around them.
      {"插入记录失败，错误码:1 ，错误原因:no such column: payNum sql=update", true},
      {"插入记录失败，错误码:1 ，错误原因:no such table: runes sql=delete from runes", true},
      {"SQL error: x", true},
      {"UNIQUE constraint failed: t.id", true},
      {"database is locked", true},
      {"SpriteFrameCache: sprite sheet 'a.plist' not found", true},
      {"TextureCache: image 'a.png' not found", true},
      {"AudioEngine: 8 sounds already playing, '3.mp3' skipped", false},
      {"destruction of SceneSwitchNode", false},
      {"push: not available on this platform", false},
  };
  for (const auto& [line, fault] : cases) EXPECT_EQ(LogGuard::isFault(line), fault) << line;
}

TEST(LogGuard, ADriversFaultLineIsReportedUnlessAllowedOrTheScreenChecksOwn)
{
  std::vector<std::string> reported;
  const LogGuard::Handler before = LogGuard::setHandler([&reported](const std::string& line) { reported.push_back(line); });
  {
    // The inner block ends the driver's life before the last line is logged, so that line has no
    // driver to report it.
    cocos2d::testing::TestDriver driver;
    driver.runWithScene(Scene::create());
    Sprite::createWithSpriteFrameName("guard_missing.png");
    {
      // The allowance names part of the line and lasts for this block only. The same frame asked
      // for again below is reported.
      LogAllowance allowed("'guard_allowed.png'");
      Sprite::createWithSpriteFrameName("guard_allowed.png");
    }
    Sprite::createWithSpriteFrameName("guard_allowed.png");
    cocos2d::log("a plain line");
    // The check looks up the application's fallback frame, whose sheet is not loaded here.
    const std::string fallback = SpriteFrameCache::getInstance()->getFallbackFrameName();
    // Named only after the sprites were made, so the screen check alone can meet this missing
    // frame.
    SpriteFrameCache::getInstance()->setFallbackFrameName("guard_fallback.png");
    (void)driver.checkScreen();
    SpriteFrameCache::getInstance()->setFallbackFrameName(fallback);
    EXPECT_FALSE(driver.logContains("guard_fallback.png"));
  }
  // Absent from the expected list, although its text speaks of an error: without a driver nothing
  // is passed on.
  cocos2d::log("error with no driver running");
  LogGuard::setHandler(before);
  EXPECT_EQ(reported, (std::vector<std::string>{"SpriteFrameCache: frame 'guard_missing.png' not found",
                                                "SpriteFrameCache: frame 'guard_allowed.png' not found"}));
}

// A sheet or picture nothing provides fails the test that loads it, through each loader's own line.
TEST(LogGuard, ASheetOrPictureNothingProvidesIsReported)
{
  std::vector<std::string> reported;
  const LogGuard::Handler before = LogGuard::setHandler([&reported](const std::string& line) { reported.push_back(line); });
  {
    cocos2d::testing::TestDriver driver;
    driver.runWithScene(Scene::create());
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("guard_missing_sheet.plist");
    TextureCache* textures = Director::getInstance()->getTextureCache();
    EXPECT_EQ(textures->addImage("guard_missing_image.png"), nullptr);
    TextureLoader loader(textures);
    // One failed prefetch yields two reported lines, the file lookup's and then the loader's own,
    // while addImage above yields one.
    EXPECT_FALSE(loader.prefetch("guard_missing_prefetch.png"));
    {
      LogAllowance allowed("'guard_allowed_sheet.plist'");
      SpriteFrameCache::getInstance()->addSpriteFramesWithFile("guard_allowed_sheet.plist");
    }
  }
  LogGuard::setHandler(before);
  // Order counts as well as content, and the allowed sheet must not appear.
  EXPECT_EQ(reported, (std::vector<std::string>{"SpriteFrameCache: sprite sheet 'guard_missing_sheet.plist' not found",
                                                "TextureCache: image 'guard_missing_image.png' not found",
                                                "FileUtils: no file found for 'guard_missing_prefetch.png'",
                                                "TextureLoader: image 'guard_missing_prefetch.png' not found"}));
}

}  // namespace
