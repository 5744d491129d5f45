/*
 * Tests how a language is chosen, which URLs are refused, and how the run loop starts and stops.
 * Language tests go from the parts to the whole: identifier to type, locale to identifier,
 * environment to identifier, and then an application object reporting the result. The environment
 * belongs to the whole process, so the fixture clears the language variables before each of its
 * tests. The run tests share the Director singleton, and check it both during the last frame and
 * after the loop has ended.
 */
#include "cocos2d/app/Application.h"
#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

USING_NS_CC;

namespace {

// Fills in the three hooks with the least code, so that a test can create an Application and call
// the base class's own methods without a run loop.
struct TestApp : Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

struct LanguageCase {
  const char* identifier;
  LanguageType expected;
};

TEST(LanguageTest, IdentifiersMapToLanguageTypes)
{
  // For Chinese the region can outweigh the script: "zh-Hant-SG" is expected as CHINESE, while
  // "zh-Hant-CN" and plain "zh-Hant" are traditional. Codes without a match fall back to ENGLISH,
  // as "sv" and the empty string do. "no" falls back too, although "nb-NO" gives NORWEGIAN.
  const LanguageCase cases[] = {
      {"en", LanguageType::ENGLISH},
      {"en-GB", LanguageType::ENGLISH},
      {"zh", LanguageType::CHINESE},
      {"zh-Hans-CN", LanguageType::CHINESE},
      {"zh-Hant-SG", LanguageType::CHINESE},
      {"zh-CN", LanguageType::CHINESE},
      {"zh-Hant-CN", LanguageType::TRADITIONAL_CHINESE},
      {"zh-HK", LanguageType::TRADITIONAL_CHINESE},
      {"zh-TW", LanguageType::TRADITIONAL_CHINESE},
      {"zh-Hant", LanguageType::TRADITIONAL_CHINESE},
      {"zh-Hant-HK", LanguageType::TRADITIONAL_CHINESE},
      {"zh-Hant-TW", LanguageType::TRADITIONAL_CHINESE},
      {"zh-Hant-MO", LanguageType::TRADITIONAL_CHINESE},
      {"fr-CA", LanguageType::FRENCH},
      {"it", LanguageType::ITALIAN},
      {"de-AT", LanguageType::GERMAN},
      {"es-419", LanguageType::SPANISH},
      {"nl", LanguageType::DUTCH},
      {"ru", LanguageType::RUSSIAN},
      {"ko-KR", LanguageType::KOREAN},
      {"ja-JP", LanguageType::JAPANESE},
      {"hu", LanguageType::HUNGARIAN},
      {"pt-BR", LanguageType::PORTUGUESE},
      {"ar-EG", LanguageType::ARABIC},
      {"nb-NO", LanguageType::NORWEGIAN},
      {"pl", LanguageType::POLISH},
      {"tr", LanguageType::TURKISH},
      {"uk", LanguageType::UKRAINIAN},
      {"ro", LanguageType::ROMANIAN},
      {"bg", LanguageType::BULGARIAN},
      {"sv", LanguageType::ENGLISH},
      {"no", LanguageType::ENGLISH},
      {"", LanguageType::ENGLISH},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(languageTypeForIdentifier(c.identifier), c.expected) << c.identifier;
  }
}

TEST(LanguageTest, LocalesBecomeIdentifiers)
{
  // The underscore becomes a hyphen, and the encoding and modifier are cut off:
  // "sr_RS.UTF-8@latin" loses everything from the dot on and leaves "sr-RS".
  const std::pair<const char*, const char*> cases[] = {
      {"zh_TW.UTF-8", "zh-TW"},
      {"pt_BR", "pt-BR"},
      {"de_DE@euro", "de-DE"},
      {"sr_RS.UTF-8@latin", "sr-RS"},
      {"fr", "fr"},
  };
  for (const auto& [locale, identifier] : cases) {
    EXPECT_EQ(languageIdentifierFromLocale(locale), identifier) << locale;
  }
  EXPECT_EQ(languageTypeForIdentifier(languageIdentifierFromLocale("zh_TW.UTF-8")),
            LanguageType::TRADITIONAL_CHINESE);
}

class PreferredLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Without this the locale of the machine running the tests, or a variable set by the previous
    // test, would decide the result.
    for (const char* name : {"VORN_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      unsetenv(name);
    }
  }
};

TEST_F(PreferredLanguageTest, EnvironmentIsReadInOrder)
{
  // Each step adds a variable of higher precedence and leaves the lower ones set, so a changed
  // answer proves the order.
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(preferredLanguageIdentifier(), "ja-JP");
  // "C" names no language, so it is passed over and LANG still decides, although LC_MESSAGES ranks
  // above it.
  setenv("LC_MESSAGES", "C", 1);
  EXPECT_EQ(preferredLanguageIdentifier(), "ja-JP");
  setenv("LC_ALL", "ko_KR.UTF-8", 1);
  EXPECT_EQ(preferredLanguageIdentifier(), "ko-KR");
  // LANGUAGE may hold a list separated by colons; its first entry is taken, so "zh_TW:en_US" gives
  // "zh-TW".
  setenv("LANGUAGE", "zh_TW:en_US", 1);
  EXPECT_EQ(preferredLanguageIdentifier(), "zh-TW");
  setenv("VORN_LANGUAGE", "pt-BR", 1);
  EXPECT_EQ(preferredLanguageIdentifier(), "pt-BR");
}

TEST_F(PreferredLanguageTest, ApplicationReportsTheLanguageAndItsCode)
{
  TestApp app;
  setenv("VORN_LANGUAGE", "zh-Hant-TW", 1);
  EXPECT_EQ(Application::getInstance(), &app);
  EXPECT_EQ(app.getCurrentLanguage(), LanguageType::TRADITIONAL_CHINESE);
  // The code is the bare language, so the script and region that made the type traditional are
  // absent from it.
  EXPECT_STREQ(app.getCurrentLanguageCode(), "zh");
  EXPECT_EQ(app.getTargetPlatform(), Application::Platform::OS_LINUX);
}

TEST(OpenUrlTest, OnlyWebSchemesAreOpened)
{
  TestApp app;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "httpx://a", "http:/x", "", "; rm -rf /"}) {
    EXPECT_FALSE(app.openURL(url)) << url;
  }
}

// Launches with a headless view and an empty scene, or fails to launch.
struct RunningApp : Application {
  explicit RunningApp(bool launches) : launches(launches) {}
  bool applicationDidFinishLaunching() override
  {
    if (!launches) {
      return false;
    }
    // SDL reads the driver name when its video part starts, so this must come before the view is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GLView* view = GLView::createWithRect("run", Rect(0, 0, 64, 64));
    view->setDesignResolutionSize(64, 64, ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->runWithScene(Scene::create());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  bool launches;
};

TEST(ApplicationRunTest, FrameLimitStopsTheLoopAndEndsTheDirector)
{
  RunningApp app(true);
  int lastFrameCalls = 0;
  unsigned int framesAtLastFrame = 0;
  // The callback captures locals by reference, which holds because run() returns before they go
  // out of scope.
  app.setFrameLimit(5, [&] {
    ++lastFrameCalls;
    framesAtLastFrame = Director::getInstance()->getTotalFrames();
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(lastFrameCalls, 1);
  EXPECT_EQ(framesAtLastFrame, 5u);
  // run() clears the view and scene before it returns, which is why the callback has to look at
  // the scene while it still exists.
  EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
  EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

TEST(ApplicationRunTest, FailedLaunchExitsWithAnError)
{
  RunningApp app(false);
  app.setFrameLimit(5);
  EXPECT_EQ(app.run(), 1);
}

}  // namespace
