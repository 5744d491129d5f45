/*
 * Draws a polygon, a rectangle, a dot and a segment into the test window and reads single pixels
 * back to check fill, border, blending and radius. Each test builds one node, and where pixels
 * matter it is passed to show() before the first rgbAt().
 */
#include "EffectsTestSupport.h"
#include "cocos2d/effects/DrawNode.h"

using namespace cocos2d;

namespace {

class DrawNodeTest : public effects_test::EffectsTest {};

TEST_F(DrawNodeTest, PolygonFillsItsInsideAndOutlinesItsEdges)
{
  DrawNode* node = DrawNode::create();
  const Vec2 triangle[3] = {Vec2(8, 8), Vec2(56, 8), Vec2(32, 56)};
  node->drawPolygon(triangle, 3, Color4F(0, 0, 1, 1), 2, Color4F(1, 0, 0, 1));
  show(node);
  EXPECT_EQ(rgbAt(32, 24), Color3B::BLUE);
  EXPECT_EQ(rgbAt(32, 8), Color3B::RED);    // on the bottom edge
  EXPECT_EQ(rgbAt(32, 5), Color3B::BLACK);  // past the border
  EXPECT_EQ(rgbAt(10, 50), Color3B::BLACK);
}

TEST_F(DrawNodeTest, ColoursBlendAsStraightAlphaAndClearRemovesEverything)
{
  DrawNode* node = DrawNode::create();
  node->drawSolidRect(Vec2(0, 0), Vec2(64, 64), Color4F(1, 1, 1, 0.5f));
  show(node);
  const Color3B half = rgbAt(32, 32);
  // White at alpha 0.5 over black gives 0.5 x 255, about 128; the tolerance absorbs rounding.
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_EQ(half.r, half.b);
  node->clear();
  driver.step();
  EXPECT_EQ(rgbAt(32, 32), Color3B::BLACK);
}

TEST_F(DrawNodeTest, TooFewPolygonVerticesDrawNothing)
{
  DrawNode* node = DrawNode::create();
  const Vec2 line[2] = {Vec2(0, 0), Vec2(64, 64)};
  node->drawPolygon(line, 2, Color4F(1, 0, 0, 1), 1, Color4F(1, 0, 0, 1));
  EXPECT_EQ(node->getVertexCount(), 0);
}

TEST_F(DrawNodeTest, DotsAndSegmentsCoverTheirRadius)
{
  DrawNode* node = DrawNode::create();
  node->drawDot(Vec2(16, 16), 6, Color4F(0, 1, 0, 1));
  node->drawSegment(Vec2(30, 48), Vec2(60, 48), 3, Color4F(1, 0, 0, 1));
  show(node);
  // The dot reaches from x 10 to 22, so 20 is inside and 24 outside. The segment covers y 45 to
  // 51, so 50 is inside and 53 outside.
  EXPECT_EQ(rgbAt(20, 16), Color3B::GREEN);
  EXPECT_EQ(rgbAt(24, 16), Color3B::BLACK);
  EXPECT_EQ(rgbAt(45, 50), Color3B::RED);
  EXPECT_EQ(rgbAt(45, 53), Color3B::BLACK);
}

}  // namespace
