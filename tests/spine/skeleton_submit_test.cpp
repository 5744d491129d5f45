// What a skeleton hands to the renderer frame by frame.
#include "SpineTestSupport.h"

#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Renderer.h"

#include <cmath>

using cocos2d::Vec2;

namespace {

constexpr ssize_t kQuadVertices = 4;

ssize_t drawnVertices()
{
  return cocos2d::Director::getInstance()->getRenderer()->getDrawnVertices();
}

class SkeletonSubmitTest : public spine_test::SpineSceneTest {};

// The fighter shows two regions, body and arm. Its arm at zero alpha gives zero colour, which
// only leaves the pixels untouched when the shader takes the vertex colour and the blend keeps
// the destination.
TEST_F(SkeletonSubmitTest, ASlotOfZeroAlphaIsLeftOutOnlyWhereItCouldNotShow)
{
  struct Case {
    const char* name;
    float armAlpha;
    cocos2d::BlendFunc blend;
    const char* program;
    ssize_t vertices;
  };
  const char* const colour = cocos2d::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
  const char* const gray = cocos2d::GLProgram::SHADER_NAME_POSITION_GRAYSCALE;
  const cocos2d::BlendFunc premultiplied = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
  const cocos2d::BlendFunc overwrite{GL_ONE, GL_ZERO};
  const cocos2d::BlendFunc additive{GL_ONE, GL_ONE};
  const Case cases[] = {
      {"both seen", 1, premultiplied, colour, 2 * kQuadVertices},
      {"arm invisible", 0, premultiplied, colour, kQuadVertices},
      {"arm invisible, additive", 0, additive, colour, kQuadVertices},
      {"arm would clear what is behind", 0, overwrite, colour, 2 * kQuadVertices},
      {"shader ignores the colour", 0, premultiplied, gray, 2 * kQuadVertices},
  };
  for (const Case& c : cases) {
    spine::SkeletonAnimation* fighter = addFighter();
    ASSERT_NE(fighter, nullptr);
    fighter->findSlot("arm")->a = c.armAlpha;
    fighter->setBlendFunc(c.blend);
    fighter->setGLProgramState(cocos2d::GLProgramState::getOrCreateWithGLProgramName(c.program));
    driver.step();
    EXPECT_EQ(drawnVertices(), c.vertices) << c.name;
    fighter->removeFromParent();
  }
}

// A frame with fewer vertices than the last draws its own, not the start of the last one's.
TEST_F(SkeletonSubmitTest, AFrameAfterALargerOneDrawsOnlyItsOwnSkeletons)
{
  spine::SkeletonAnimation* first = addFighter();
  spine::SkeletonAnimation* second = addFighter();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  second->setPosition(40, 20);
  // Bodies are white 40 x 40 squares around (x, 70).
  const Vec2 firstBody(110, 60);
  const Vec2 secondBody(30, 60);
  driver.step();
  EXPECT_EQ(driver.readPixel(firstBody).r, 255);
  EXPECT_EQ(driver.readPixel(secondBody).r, 255);

  first->removeFromParent();
  driver.step();
  EXPECT_EQ(drawnVertices(), 2 * kQuadVertices);
  EXPECT_LT(driver.readPixel(firstBody).r, 8);
  EXPECT_EQ(driver.readPixel(secondBody).r, 255);
}

// The view is 200 x 200; a fighter's body is 40 x 40 around (x, y + 50), its arm 16 x 32
// around (x, y + 70).
TEST_F(SkeletonSubmitTest, ASkeletonWhollyOffTheScreenHandsTheRendererNothing)
{
  struct Case {
    const char* name;
    Vec2 position;
    ssize_t vertices;
  };
  const Case cases[] = {
      {"inside", {100, 20}, 2 * kQuadVertices},
      {"across the left edge", {0, 20}, 2 * kQuadVertices},
      {"only the arm's tip inside at the bottom", {100, -85}, 2 * kQuadVertices},
      {"a point past the left edge", {-21, 20}, 0},
      {"above the top", {100, 181}, 0},
      {"far right", {500, 20}, 0},
  };
  for (const Case& c : cases) {
    spine::SkeletonAnimation* fighter = addFighter();
    ASSERT_NE(fighter, nullptr);
    fighter->setPosition(c.position);
    driver.step();
    EXPECT_EQ(drawnVertices(), c.vertices) << c.name;
    fighter->removeFromParent();
  }
}

// The body alone (arm cleared) turned 45 degrees: a diamond around (x, y + 50) whose left and right
// tips are its top-left and bottom-right corners, 20 x sqrt(2) from its middle. Each tip alone
// keeps it on the screen.
TEST_F(SkeletonSubmitTest, ATurnedRegionIsDrawnWhileAnyCornerIsOnTheScreen)
{
  const float tip = 20 * std::sqrt(2.0f);
  struct Case {
    const char* name;
    Vec2 position;
    ssize_t vertices;
  };
  const Case cases[] = {
      {"left tip inside the right edge", {200 + tip - 1, 50}, kQuadVertices},
      {"left tip past the right edge", {200 + tip + 1, 50}, 0},
      {"right tip inside the left edge", {1 - tip, 50}, kQuadVertices},
      {"right tip past the left edge", {-1 - tip, 50}, 0},
      {"top tip inside the bottom edge", {100, 1 - tip - 50}, kQuadVertices},
      {"top tip past the bottom edge", {100, -1 - tip - 50}, 0},
  };
  for (const Case& c : cases) {
    spine::SkeletonAnimation* fighter = addFighter();
    ASSERT_NE(fighter, nullptr);
    ASSERT_TRUE(fighter->setAttachment("arm", ""));
    fighter->findBone("body")->rotation += 45;
    fighter->setPosition(c.position);
    driver.step();
    EXPECT_EQ(drawnVertices(), c.vertices) << c.name;
    fighter->removeFromParent();
  }
}

// A fighter hidden under its parent walks on (root from x 0 to 100 in 1 s) without being
// drawn; shown again, or asked for a bone, it stands where its twin that stayed shown does.
TEST_F(SkeletonSubmitTest, AHiddenSkeletonIsPosedWhenShownOrAsked)
{
  auto* holder = cocos2d::Node::create();
  scene->addChild(holder);
  auto* hidden = spine::SkeletonAnimation::createWithFile("fighter.json", "fighter.atlas");
  spine::SkeletonAnimation* twin = addFighter();
  ASSERT_NE(hidden, nullptr);
  ASSERT_NE(twin, nullptr);
  holder->addChild(hidden);
  hidden->setPosition(20, 20);
  twin->setPosition(20, 120);
  for (spine::SkeletonAnimation* node : {hidden, twin}) node->setAnimation(0, "walk", false);
  holder->setVisible(false);
  driver.step(30, 1.0f / 60);

  const spine::spBone* root = hidden->findBone("root");
  const spine::spBone* twinRoot = twin->findBone("root");
  ASSERT_NE(root, nullptr);
  EXPECT_NEAR(root->worldX, 50, 0.5f);
  EXPECT_FLOAT_EQ(root->worldX, twinRoot->worldX);
  EXPECT_FLOAT_EQ(root->worldScaleX, twinRoot->worldScaleX);

  // Shown by a timer (its first tick only starts it), which runs after the frame's skeleton
  // updates: the draw poses it at 32 frames, not where it was last posed at 30. The twin goes.
  twin->removeFromParent();
  scene->scheduleOnce([holder](float) { holder->setVisible(true); }, 0, "show");
  driver.step(2, 1.0f / 60);
  const float bodyX = 20 + 100 * 32.0f / 60;
  EXPECT_EQ(driver.readPixel(Vec2(bodyX, 70)).r, 255);
  EXPECT_LT(driver.readPixel(Vec2(bodyX - 22, 70)).r, 8);
}

}  // namespace
