#include "EffectsTestSupport.h"
#include "cocos2d/action/MoveBy.h"
#include "cocos2d/effects/ClippingNode.h"
#include "cocos2d/effects/DrawNode.h"

using namespace cocos2d;

namespace {

class ClippingNodeTest : public effects_test::EffectsTest {
 protected:
  // A clipping node over a full-window red backdrop.
  ClippingNode* clipRed(Node* stencil)
  {
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(backdrop(Color4B::RED));
    return clip;
  }
};

struct InvertCase {
  bool inverted;
  Color3B inside;
  Color3B outside;
};

class ClippingNodeInvertTest : public ClippingNodeTest, public ::testing::WithParamInterface<InvertCase> {};

TEST_P(ClippingNodeInvertTest, ContentShowsOnlyOnItsSideOfTheStencil)
{
  // Stencil: 16x16 around (32, 32), pixels 24..39.
  ClippingNode* clip = clipRed(square(Color4B::WHITE, 32, 32, 16));
  clip->setInverted(GetParam().inverted);
  show(clip);
  EXPECT_EQ(rgbAt(32, 32), GetParam().inside);
  EXPECT_EQ(rgbAt(24, 24), GetParam().inside);
  EXPECT_EQ(rgbAt(39, 39), GetParam().inside);
  EXPECT_EQ(rgbAt(23, 32), GetParam().outside);
  EXPECT_EQ(rgbAt(40, 32), GetParam().outside);
  EXPECT_EQ(rgbAt(5, 60), GetParam().outside);
}

INSTANTIATE_TEST_SUITE_P(Sides, ClippingNodeInvertTest,
                         ::testing::Values(InvertCase{false, Color3B::RED, Color3B::BLACK},
                                           InvertCase{true, Color3B::BLACK, Color3B::RED}),
                         [](const auto& info) { return info.param.inverted ? "Inverted" : "Plain"; });

TEST_F(ClippingNodeTest, TheStencilItselfIsNeverDrawn)
{
  // Without children nothing may show, not even the white stencil.
  show(ClippingNode::create(square(Color4B::WHITE, 32, 32, 16)));
  EXPECT_EQ(rgbAt(32, 32), Color3B::BLACK);
}

TEST_F(ClippingNodeTest, AlphaThresholdLeavesTransparentStencilTexelsOut)
{
  // Left half opaque, right half fully transparent: 16x16 around (32, 32).
  Texture2D* halves =
      texture("halves", 16, 16, [](int x, int) { return x < 8 ? Color4B::WHITE : Color4B(0, 0, 0, 0); });
  for (const float threshold : {1.0f, 0.5f}) {
    Sprite* stencil = Sprite::createWithTexture(halves);
    stencil->setPosition(32, 32);
    ClippingNode* clip = clipRed(stencil);
    clip->setAlphaThreshold(threshold);
    show(clip);
    EXPECT_EQ(rgbAt(28, 32), Color3B::RED) << threshold;
    // Without a threshold the whole quad counts, transparent or not.
    EXPECT_EQ(rgbAt(36, 32), threshold < 1.0f ? Color3B::BLACK : Color3B::RED) << threshold;
  }
  // Back to no threshold: the stencil sprite draws whole again.
  auto* clip = static_cast<ClippingNode*>(Director::getInstance()->getRunningScene()->getChildren().at(0));
  clip->setAlphaThreshold(1.0f);
  driver.step();
  EXPECT_EQ(rgbAt(36, 32), Color3B::RED);
  EXPECT_EQ(rgbAt(28, 32), Color3B::RED);
}

TEST_F(ClippingNodeTest, AMovingStencilTakesTheClipWithIt)
{
  Sprite* stencil = square(Color4B::WHITE, 16, 32, 8);  // pixels 12..19 across
  ClippingNode* clip = clipRed(stencil);
  show(clip);
  EXPECT_EQ(rgbAt(16, 32), Color3B::RED);
  stencil->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
  driver.step(40);
  EXPECT_EQ(rgbAt(16, 32), Color3B::BLACK);
  EXPECT_EQ(rgbAt(46, 32), Color3B::RED);
  // Removed with cleanup, the stencil's actions stop with the clipping node's.
  stencil->runAction(MoveBy::create(1.0f, Vec2(-30, 0)));
  clip->retain();
  clip->removeFromParentAndCleanup(true);
  EXPECT_EQ(stencil->getNumberOfRunningActions(), 0);
  clip->release();
}

TEST_F(ClippingNodeTest, TheStencilFollowsTheClippingNodesTransform)
{
  ClippingNode* clip = clipRed(square(Color4B::WHITE, 0, 0, 8));  // pixels -4..3 around the node
  clip->getChildren().at(0)->setPosition(0, 0);                   // the backdrop around the node too
  clip->setPosition(32, 32);
  clip->setScale(2.0f);
  show(clip);
  EXPECT_EQ(rgbAt(32, 32), Color3B::RED);
  EXPECT_EQ(rgbAt(25, 25), Color3B::RED);
  EXPECT_EQ(rgbAt(22, 32), Color3B::BLACK);
}

TEST_F(ClippingNodeTest, NestedClippingShowsOnlyWhereBothStencilsCover)
{
  // Outer: the left half of the window; inner: the bottom half.
  Sprite* left = square(Color4B::WHITE, 16, 32, 32);
  left->setScaleY(2.0f);
  Sprite* bottom = square(Color4B::WHITE, 32, 16, 32);
  bottom->setScaleX(2.0f);
  ClippingNode* outer = ClippingNode::create(left);
  ClippingNode* inner = clipRed(bottom);
  outer->addChild(inner);
  Sprite* blue = backdrop(Color4B::BLUE);
  blue->setLocalZOrder(1);
  Node* root = Node::create();
  root->addChild(outer);
  root->addChild(blue, -1);  // under everything: marks what no clipping node drew
  show(root);
  EXPECT_EQ(rgbAt(10, 10), Color3B::RED);
  EXPECT_EQ(rgbAt(10, 50), Color3B::BLUE);
  EXPECT_EQ(rgbAt(50, 10), Color3B::BLUE);
  EXPECT_EQ(rgbAt(50, 50), Color3B::BLUE);
}

TEST_F(ClippingNodeTest, NestingPastTheStencilBitsDrawsUnclippedAndSaysSo)
{
  Node* root = Node::create();
  Node* parent = root;
  for (int level = 0; level < 9; ++level) {
    ClippingNode* clip = ClippingNode::create(square(Color4B::WHITE, 32, 32, 40));
    parent->addChild(clip);
    parent = clip;
  }
  parent->addChild(backdrop(Color4B::RED));
  show(root);
  EXPECT_TRUE(driver.logContains("more than 8 nested clipping nodes"));
  EXPECT_EQ(rgbAt(32, 32), Color3B::RED);
  EXPECT_EQ(rgbAt(5, 5), Color3B::BLACK);  // the eight outer levels still clip
  driver.step();                           // the layer count is balanced again: the next frame draws the same
  EXPECT_EQ(rgbAt(32, 32), Color3B::RED);
}

TEST_F(ClippingNodeTest, ADrawNodeRectangleWorksAsStencil)
{
  DrawNode* rect = DrawNode::create();
  const Vec2 corners[4] = {Vec2(10, 10), Vec2(30, 10), Vec2(30, 20), Vec2(10, 20)};
  rect->drawPolygon(corners, 4, Color4F(1, 1, 1, 1), 0, Color4F(0, 0, 0, 0));
  show(clipRed(rect));
  EXPECT_EQ(rgbAt(15, 15), Color3B::RED);
  EXPECT_EQ(rgbAt(15, 25), Color3B::BLACK);
  EXPECT_EQ(rgbAt(35, 15), Color3B::BLACK);
}

}  // namespace
