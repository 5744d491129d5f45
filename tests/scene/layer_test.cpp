/*
 * Checks how layers and scenes are placed, which values LayerColor keeps, and what it draws. The
 * first tests need no view and only read getters. The drawing test uses a fixture that gives the
 * director an offscreen view, captures one rendered frame and compares single pixels found by
 * design point.
 */
#include "SceneTestSupport.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/scene/Layer.h"
#include "cocos2d/scene/LayerColor.h"

#include <gmock/gmock.h>

USING_NS_CC;
using namespace scene_test;

class LayerTest : public DirectorTest {};

TEST_F(LayerTest, LayersAndScenesArePlacedByTheirCorner)
{
  for (Node* node : {static_cast<Node*>(Layer::create()), static_cast<Node*>(Scene::createWithSize(Size(40, 20)))}) {
    EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    node->setPosition(5, 5);
    // If the anchor counted, the 40 by 20 scene would start at (-15, -5) instead of (5, 5).
    EXPECT_EQ(node->getBoundingBox().origin, Vec2(5, 5));
  }
}

TEST_F(LayerTest, LayerColorKeepsColourOpacityAndSize)
{
  LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
  EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
  EXPECT_EQ(layer->getOpacity(), 40);
  EXPECT_EQ(layer->getContentSize(), Size(100, 50));
  EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  layer->changeWidth(70);
  layer->changeHeight(30);
  EXPECT_EQ(layer->getContentSize(), Size(70, 30));
  layer->changeWidthAndHeight(1, 2);
  EXPECT_EQ(layer->getContentSize(), Size(1, 2));
  layer->setBlendFunc(BlendFunc::ADDITIVE);
  EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ADDITIVE);

  LayerColor* plain = LayerColor::create();
  EXPECT_EQ(plain->getOpacity(), 0);
  EXPECT_EQ(plain->getContentSize(), director->getWinSize());
}

// Draws through a real (offscreen) view of 64 x 64 design points.
class LayerColorDrawTest : public DirectorTest {
 protected:
  void SetUp() override
  {
    DirectorTest::SetUp();
    view = GLView::createWithRect("layer-color-test", Rect(0, 0, 64, 64));
    ASSERT_NE(view, nullptr);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(64, 64, ResolutionPolicy::EXACT_FIT);
  }
  void TearDown() override
  {
    // Resets first, so the running scene is torn down while its view is still set.
    DirectorTest::TearDown();
    director->setOpenGLView(nullptr);
  }

  // The rendered frame's pixel at a design point (origin bottom left).
  static const uint8_t* pixelAt(const PixelRows& frame, int x, int y)
  {
    // Rows are stored from the top while y counts from the bottom, four bytes to a pixel. In a 64
    // x 64 frame, point (10, 50) is in row 13, at byte (13 * 64 + 10) * 4 = 3368.
    return &frame.rgba[static_cast<size_t>(((frame.height - 1 - y) * frame.width + x) * 4)];
  }

  GLView* view = nullptr;
};

TEST_F(LayerColorDrawTest, FillsItsRectWithTheDisplayedColour)
{
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 32, 64));
  Node* faded = Node::create();
  faded->setCascadeOpacityEnabled(true);
  faded->setOpacity(128);
  faded->setPosition(32, 0);
  faded->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 32, 32));
  scene->addChild(faded);
  director->runWithScene(scene);

  PixelRows frame;
  // Has to be asked for before the step that renders the frame.
  view->captureNextFrame([&](const PixelRows& rows) { frame = rows; });
  step();
  ASSERT_EQ(frame.width, 64);
  ASSERT_EQ(frame.height, 64);

  const uint8_t* red = pixelAt(frame, 10, 50);
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[2], 0);
  const uint8_t* halfBlue = pixelAt(frame, 48, 10);
  EXPECT_EQ(halfBlue[0], 0);
  // The parent's opacity of 128 cascades to the blue layer, which blends over black to about 128.
  // The tolerance covers rounding.
  EXPECT_NEAR(halfBlue[2], 128, 2);
  // Above the blue layer, which is only 32 points high, so the background shows.
  const uint8_t* empty = pixelAt(frame, 48, 50);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(empty[2], 0);
}
