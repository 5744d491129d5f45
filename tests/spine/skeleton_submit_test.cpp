// What a skeleton hands to the renderer frame by frame.
#include "SpineTestSupport.h"

#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Renderer.h"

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

}  // namespace
