#include "EffectsTestSupport.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/ui/Scale9Sprite.h"

using namespace cocos2d;

namespace {

const Color4B kCorner = Color4B::RED;
const Color4B kTopLeftCorner = Color4B::YELLOW;
const Color4B kEdge = Color4B::BLUE;
const Color4B kCentre = Color4B::GREEN;

// 12x12 in 4-pixel bands (y = 0 the top row): corners red but the top left one yellow, edges
// blue, centre green.
Color4B ninePatch(int x, int y)
{
  const int column = x / 4;
  const int row = y / 4;
  if (column == 1 && row == 1) {
    return kCentre;
  }
  if (column == 1 || row == 1) {
    return kEdge;
  }
  return column == 0 && row == 0 ? kTopLeftCorner : kCorner;
}

class Scale9SpriteTest : public effects_test::EffectsTest {
 protected:
  // Nearest filtering: stretched parts then show their texels up to the part's border.
  static Texture2D* sharp(const std::string& key, int width, int height,
                          const std::function<Color4B(int, int)>& colorAt)
  {
    Texture2D* result = texture(key, width, height, colorAt);
    result->setAliasTexParameters();
    return result;
  }

  // Shown at 48x48 centred in the window: pixels 8..55 both ways.
  void showStretched(ui::Scale9Sprite* sprite)
  {
    ASSERT_NE(sprite, nullptr);
    sprite->setPreferredSize(Size(48, 48));
    sprite->setPosition(32, 32);
    show(sprite);
  }

  // Corners stay 4 pixels, edges and centre stretch.
  void expectNinePatch()
  {
    EXPECT_EQ(rgbAt(8, 52), Color3B(kTopLeftCorner.r, kTopLeftCorner.g, kTopLeftCorner.b));
    EXPECT_EQ(rgbAt(11, 55), Color3B(kTopLeftCorner.r, kTopLeftCorner.g, kTopLeftCorner.b));
    EXPECT_EQ(rgbAt(8, 8), Color3B::RED);
    EXPECT_EQ(rgbAt(11, 11), Color3B::RED);
    EXPECT_EQ(rgbAt(13, 9), Color3B::BLUE);
    EXPECT_EQ(rgbAt(9, 13), Color3B::BLUE);
    EXPECT_EQ(rgbAt(52, 52), Color3B::RED);
    EXPECT_EQ(rgbAt(50, 53), Color3B::BLUE);
    EXPECT_EQ(rgbAt(13, 13), Color3B::GREEN);
    EXPECT_EQ(rgbAt(50, 50), Color3B::GREEN);
    EXPECT_EQ(rgbAt(6, 6), Color3B::BLACK);
  }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhenStretched)
{
  Texture2D* patch = sharp("patch", 12, 12, ninePatch);
  showStretched(ui::Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(patch, Rect(0, 0, 12, 12))));
  expectNinePatch();
}

TEST_F(Scale9SpriteTest, ARotatedSheetFrameLooksTheSame)
{
  // Stored turned 90 degrees clockwise, as sheets keep rotated frames.
  Texture2D* turned = sharp("turned", 12, 12, [](int x, int y) { return ninePatch(y, 11 - x); });
  showStretched(ui::Scale9Sprite::createWithSpriteFrame(
      SpriteFrame::createWithTexture(turned, Rect(0, 0, 12, 12), true, Vec2::ZERO, Size(12, 12))));
  expectNinePatch();
}

TEST_F(Scale9SpriteTest, ATrimmedFrameLeavesItsTrimmedPartEmpty)
{
  // The left band was transparent and trimmed away: 8x12 kept, its centre 2 right of the original's.
  Texture2D* kept = sharp("kept", 8, 12, [](int x, int y) { return ninePatch(x + 4, y); });
  showStretched(ui::Scale9Sprite::createWithSpriteFrame(
      SpriteFrame::createWithTexture(kept, Rect(0, 0, 8, 12), false, Vec2(2, 0), Size(12, 12))));
  EXPECT_EQ(rgbAt(10, 30), Color3B::BLACK);  // the left column had nothing
  EXPECT_EQ(rgbAt(13, 30), Color3B::GREEN);
  EXPECT_EQ(rgbAt(53, 53), Color3B::RED);
  EXPECT_EQ(rgbAt(30, 53), Color3B::BLUE);
}

TEST_F(Scale9SpriteTest, CapInsetsDefaultToThirdsAndCanBeSetOneByOne)
{
  Texture2D* patch = sharp("patch", 12, 12, ninePatch);
  ui::Scale9Sprite* sprite =
      ui::Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(patch, Rect(0, 0, 12, 12)));
  EXPECT_EQ(sprite->getContentSize(), Size(12, 12));
  EXPECT_TRUE(sprite->getCapInsets().equals(Rect::ZERO));
  EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 4);
  EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 4);
  sprite->setInsetLeft(2);
  EXPECT_TRUE(sprite->getCapInsets().equals(Rect(2, 4, 6, 4)));
  sprite->setCapInsets(Rect(1, 2, 8, 7));
  EXPECT_FLOAT_EQ(sprite->getInsetRight(), 3);
  EXPECT_FLOAT_EQ(sprite->getInsetBottom(), 3);
}

TEST_F(Scale9SpriteTest, ASizeSmallerThanTheCornersShrinksThemAlike)
{
  Texture2D* patch = sharp("patch", 12, 12, ninePatch);
  ui::Scale9Sprite* sprite =
      ui::Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(patch, Rect(0, 0, 12, 12)));
  sprite->setPreferredSize(Size(4, 48));  // corners 2 wide each, no centre column
  sprite->setPosition(32, 32);
  show(sprite);
  EXPECT_EQ(rgbAt(30, 9), Color3B::RED);
  EXPECT_EQ(rgbAt(33, 9), Color3B::RED);
  EXPECT_EQ(rgbAt(35, 9), Color3B::BLACK);
}

TEST_F(Scale9SpriteTest, ColourAndOpacityCascade)
{
  Texture2D* white = solid("white12", Color4B::WHITE, 12);
  ui::Scale9Sprite* sprite =
      ui::Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(white, Rect(0, 0, 12, 12)));
  Sprite* child = square(Color4B::WHITE, 0, 0, 4);
  sprite->addChild(child);
  sprite->setColor(Color3B::RED);
  EXPECT_EQ(child->getDisplayedColor(), Color3B::RED);
  sprite->setOpacity(100);
  EXPECT_EQ(child->getDisplayedOpacity(), 100);
  sprite->setPosition(32, 32);
  show(sprite);
  EXPECT_NEAR(rgbAt(32, 32).r, 100, 2);
  EXPECT_EQ(rgbAt(32, 32).g, 0);
}

// Without any sheet the engine's own fallback frame stands in; a missing file gives nothing.
TEST_F(Scale9SpriteTest, AMissingFrameNameShowsTheEnginesFallbackFrame)
{
  const cocos2d::testing::LogAllowance noFrame("'no_such_frame.png' not found");
  const cocos2d::testing::LogAllowance noFile("'no_such_file.png'");  // not found, so it cannot load
  auto* missing = ui::Scale9Sprite::createWithSpriteFrameName("no_such_frame.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_GT(missing->getContentSize().width, 0.0f);
  EXPECT_EQ(ui::Scale9Sprite::create("no_such_file.png"), nullptr);
  EXPECT_NE(ui::Scale9Sprite::create(), nullptr);
}

}  // namespace
