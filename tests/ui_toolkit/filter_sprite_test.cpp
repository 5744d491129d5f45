/*
 * Draws the same sprite frame twice side by side, once as a plain sprite and once as a filtered
 * one, and compares pixels read back from the rendered scene. The plain sprite supplies the
 * expected colour, so the cases hold no fixed colour values of the picture. A new matrix shows
 * only after the driver has stepped, which is why each change is followed by a step before the
 * next reading. The off-screen case looks at queued commands instead of pixels.
 */
#include "ui/FilterSprite.h"
#include "state/GameController.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class FilterSpriteTest : public ToolkitSceneTest {
 public:
  void SetUp() override
  {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
    // The second pair also assigns the filtered member, so both sprites get identical scale and
    // height and differ only in x.
    for (auto [sprite, x] : {std::pair<Sprite*, float>{Sprite::createWithSpriteFrameName(kFrame), 200},
                             std::pair<Sprite*, float>{filtered = FilterSprite::createWithSpriteFrameName(kFrame), 440}}) {
      ASSERT_NE(sprite, nullptr);
      sprite->setScale(4);
      sprite->setPosition(x, 568);
      scene->addChild(sprite);
    }
    driver.step();
  }

  // Inside the coin, beside its caption.
  Color4B plainPixel() const { return driver.readPixel(Vec2(160, 568)); }
  // Both reading points lie 40 units left of their sprite's centre (200 - 160 and 440 - 400), so
  // they hit the same spot of the picture. Moving a sprite in SetUp means moving its point too.
  Color4B filteredPixel() const { return driver.readPixel(Vec2(400, 568)); }

  static constexpr const char* kFrame = "symbol_gaming_money.png";
  FilterSprite* filtered = nullptr;
};

// Allows two steps of difference per channel for rounding; alpha is not compared.
void expectNear(const Color4B& actual, const Color4B& expected)
{
  EXPECT_NEAR(actual.r, expected.r, 2);
  EXPECT_NEAR(actual.g, expected.g, 2);
  EXPECT_NEAR(actual.b, expected.b, 2);
}

// A plain sprite wholly off screen queues nothing; a filtered one is drawn every frame it is visited.
TEST_F(FilterSpriteTest, AFilteredSpriteOffScreenIsStillDrawn)
{
  Sprite* plain = Sprite::createWithSpriteFrameName(kFrame);
  FilterSprite* off = FilterSprite::createWithSpriteFrameName(kFrame);
  for (Sprite* sprite : {plain, static_cast<Sprite*>(off)}) {
    sprite->setPosition(-2000, -2000);
    scene->addChild(sprite);
  }
  driver.step();
  EXPECT_EQ(plain->getQueuedCommand(), nullptr);
  EXPECT_NE(off->getQueuedCommand(), nullptr);
}

TEST_F(FilterSpriteTest, NewSpriteDrawsLikePlainSprite)
{
  const Color4B plain = plainPixel();
  // Guards the other cases: on a nearly grey frame, the grey matrix and the red and blue swap
  // would hardly change the pixel and could pass without any filtering.
  ASSERT_GT(plain.r, plain.b + 100) << "the fixture frame is a strongly coloured one";
  expectNear(filteredPixel(), plain);
}

TEST_F(FilterSpriteTest, GreyMatrixTurnsPictureGreyAndIdentityRestoresIt)
{
  const Color4B plain = plainPixel();
  filtered->setFilterMat(FilterSprite::greyMatrix());
  driver.step();
  const Color4B grey = filteredPixel();
  saveScreenshot("filter_sprite_grey");
  // The weights add up to 1, so brightness is kept: a pixel of 200, 150, 50 gives 60 + 88.5 + 5.5
  // = 154 in all three channels.
  const float luminance = 0.3f * plain.r + 0.59f * plain.g + 0.11f * plain.b;
  EXPECT_NEAR(grey.r, luminance, 3);
  EXPECT_NEAR(grey.g, luminance, 3);
  EXPECT_NEAR(grey.b, luminance, 3);
  // The neighbour must keep its colour, which shows that the matrix stays with the one sprite it
  // was set on.
  expectNear(plainPixel(), plain);

  filtered->setFilterMat(FilterSprite::identityMatrix());
  driver.step();
  expectNear(filteredPixel(), plain);
}

// Each group of four values tells where one input channel goes, so a pixel of 200, 150, 50 should
// come out as 50, 150, 200. A matrix read row by row would give the same result here, since this
// one is symmetric.
TEST_F(FilterSpriteTest, MatrixRowsMixChannels)
{
  // Red output takes the blue input, blue output the red input (column-major).
  filtered->setFilterMat({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1});
  driver.step();
  const Color4B plain = plainPixel();
  expectNear(filteredPixel(), Color4B(plain.b, plain.g, plain.r, 255));
}

TEST_F(FilterSpriteTest, PlainSpriteGivenTheProgramDrawsInItsPlace)
{
  // The program as the game state hands it out, on an ordinary sprite the renderer batches.
  Sprite* plain = Sprite::createWithSpriteFrameName(kFrame);
  GLProgramState* state = GLProgramState::create(GameController::getInstance()->getFilterProgram());
  // The uniform is found by this exact string, so the spelling has to match the one in the shader.
  state->setUniformMat4("fiterMat", Mat4(FilterSprite::greyMatrix().data()));
  plain->setGLProgramState(state);
  plain->setScale(4);
  plain->setPosition(200, 300);
  scene->addChild(plain);
  driver.step();
  const Color4B colour = plainPixel();
  // Again 40 units left of the sprite's centre, now at the height of the added sprite.
  const Color4B grey = driver.readPixel(Vec2(160, 300));
  const float luminance = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
  EXPECT_NEAR(grey.r, luminance, 3);
  EXPECT_NEAR(grey.g, luminance, 3);
  EXPECT_NEAR(grey.b, luminance, 3);
}

TEST(FilterSpriteCreate, NullFrameGivesNull)
{
  EXPECT_EQ(FilterSprite::createWithSpriteFrame(nullptr), nullptr);
  EXPECT_EQ(GameController::getInstance()->createOrGetPszFragSource(),
            GameController::getInstance()->getFilterProgram());
}

}  // namespace
