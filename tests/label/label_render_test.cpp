// Labels drawn through the renderer into the offscreen view, checked by reading pixels back.
#include "../support/LabelDataFiles.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/BMFontPages.h"
#include "cocos2d/label/Label.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/effects/RenderTexture.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

std::string dataFile(const std::string& name)
{
  return labelDataFile(name);
}

bool isLit(const Color4B& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool isDark(const Color4B& c) { return c.r < 30 && c.g < 30 && c.b < 30; }

class LabelRender : public ::testing::Test {
 protected:
  LabelRender() : driver(Size(200, 200), Size(200, 200)) {}
  void TearDown() override { BMFontConfiguration::purgeCachedData(); }

  // A label placed by its bottom-left corner at the origin of an empty scene.
  Label* show(Label* label)
  {
    Scene* scene = Scene::create();
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    scene->addChild(label);
    driver.runWithScene(scene);
    return label;
  }

  cocos2d::testing::TestDriver driver;
};

// tiny.fnt glyph "A": 8x16 box drawn 1 right of the pen and 2 below the line top.
struct AlignCase {
  const char* name;
  TextHAlignment h;
  TextVAlignment v;
  Vec2 lit;   // inside the glyph box
  Vec2 dark;  // where the glyph would be with the other alignments
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class LabelAlignment : public LabelRender, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignment, PlacesTheGlyphInsideTheBox)
{
  const AlignCase& c = GetParam();
  Label* label = Label::createWithBMFont(dataFile("tiny.fnt"), "A");
  label->setDimensions(100, 60);
  label->setAlignment(c.h, c.v);
  show(label);
  EXPECT_TRUE(isLit(driver.readPixel(c.lit)));
  EXPECT_TRUE(isDark(driver.readPixel(c.dark)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelAlignment,
    ::testing::Values(
        // left: x 1..9; top: y 42..58
        AlignCase{"LeftTop", TextHAlignment::LEFT, TextVAlignment::TOP, Vec2(5, 50), Vec2(95, 10)},
        // centre: x 46..54; centre: y 22..38
        AlignCase{"CenterCenter", TextHAlignment::CENTER, TextVAlignment::CENTER, Vec2(50, 30), Vec2(5, 50)},
        // right: x 91..99; bottom: y 2..18
        AlignCase{"RightBottom", TextHAlignment::RIGHT, TextVAlignment::BOTTOM, Vec2(95, 10), Vec2(50, 30)}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// A snapshot of the scene taken between frames (a blurred backdrop) queues a label's quads; the
// label rebuilding them in the next frame's visit frees those quads. Nothing freed may stay queued.
TEST_F(LabelRender, ASnapshotBetweenFramesLeavesNoQuadsOfALabelThatRebuildsThem)
{
  Label* label = show(Label::createWithBMFont(dataFile("tiny.fnt"), "A"));
  RenderTexture* shot = RenderTexture::create(200, 200);
  ASSERT_NE(shot, nullptr);
  shot->retain();
  label->setString("AA");  // rebuilt by the snapshot's visit
  shot->beginWithClear(0, 0, 0, 0);
  Director::getInstance()->getRunningScene()->visit();
  shot->end();
  EXPECT_EQ(Director::getInstance()->getRenderer()->getQueuedCommandCount(), 0);
  label->setString("AAA");  // rebuilt again, and the snapshot's quads freed, in the frame's visit
  driver.step(1);
  EXPECT_TRUE(isLit(driver.readPixel(Vec2(5, 8))));
  shot->release();
}

TEST_F(LabelRender, ShortLinesAlignWithinTheWidestLine)
{
  Label* label = Label::createWithBMFont(dataFile("tiny.fnt"), "abcd\nA", TextHAlignment::RIGHT);
  show(label);  // 40 x 40: the lone "A" sits at x 31..39 of the lower line
  EXPECT_TRUE(isLit(driver.readPixel(Vec2(35, 10))));
  EXPECT_TRUE(isDark(driver.readPixel(Vec2(5, 10))));
}

TEST_F(LabelRender, DrawsOneBatchPerPageTexture)
{
  Renderer* renderer = Director::getInstance()->getRenderer();
  show(Label::createWithBMFont(dataFile("tiny_two_pages.fnt"), "ab cd"));
  EXPECT_EQ(renderer->getDrawnBatches(), 1);
  show(Label::createWithBMFont(dataFile("tiny_two_pages.fnt"), "a1b2"));  // digits live on page 1
  EXPECT_EQ(renderer->getDrawnBatches(), 2);
}

// A page is read when a letter on it is shown, not before.
TEST_F(LabelRender, PageTexturesLoadWhenALetterUsesThem)
{
  TextureCache* cache = Director::getInstance()->getTextureCache();
  const std::string font = dataFile("tiny_two_pages.fnt");
  Label* label = Label::createWithBMFont(font, "ab cd");
  BMFontConfiguration* config = BMFontConfiguration::create(font);
  ASSERT_NE(config, nullptr);
  show(label);
  EXPECT_NE(cache->getTextureForKey(config->getPagePath(0)), nullptr);
  EXPECT_EQ(cache->getTextureForKey(config->getPagePath(1)), nullptr);
  label->setString("a1");  // digits live on page 1
  driver.step();
  EXPECT_NE(cache->getTextureForKey(config->getPagePath(1)), nullptr);
  EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 2);
}

TEST_F(LabelRender, NodeColourTintsAndShadowIsOffset)
{
  Label* label = Label::createWithBMFont(dataFile("tiny.fnt"), "A");
  label->setColor(Color3B::GREEN);
  label->enableShadow(Color4B::RED, Size(20, 0));
  show(label);  // glyph at x 1..9, y 2..18; shadow 20 to the right
  const Color4B text = driver.readPixel(Vec2(5, 10));
  EXPECT_GT(text.g, 200);
  EXPECT_LT(text.r, 30);
  EXPECT_GT(driver.readPixel(Vec2(25, 10)).r, 100);
}

TEST_F(LabelRender, SystemFontLabelsPutInkOnScreen)
{
  for (const char* text : {"Hello", "中文字"}) {
    Label* label = Label::createWithSystemFont(text, "Helvetica", 40);
    show(label);
    const Size size = label->getContentSize();
    int lit = 0;
    for (float x = 0; x < size.width; x += 1) {
      for (float y = 0; y < size.height; y += 2) {
        lit += !isDark(driver.readPixel(Vec2(x + 0.5f, y + 0.5f)));
      }
    }
    EXPECT_GT(lit, 40) << text;
  }
}

}  // namespace

// The pages a text needs, for loading them ahead: page order, each once, unknown characters none.
TEST_F(LabelRender, APagesListNamesThePagesATextsLettersSitOn)
{
  const std::string font = dataFile("tiny_two_pages.fnt");
  BMFontConfiguration* config = BMFontConfiguration::create(font);
  ASSERT_NE(config, nullptr);
  const std::string first = config->getPagePath(0);
  const std::string second = config->getPagePath(1);
  struct Case {
    const char* text;
    std::vector<std::string> pages;
  };
  for (const Case& c : {Case{"ab cd", {first}}, Case{"12", {second}}, Case{"1a2b", {first, second}},
                        Case{"\xe2\x82\xac", {}}, Case{"", {}}}) {
    EXPECT_EQ(BMFontPages::pathsFor(font, c.text), c.pages) << c.text;
  }
  {
    const cocos2d::testing::LogAllowance missing("no_such_font.fnt'");
    EXPECT_TRUE(BMFontPages::pathsFor(dataFile("no_such_font.fnt"), "ab").empty());
  }
}
