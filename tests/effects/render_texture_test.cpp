/*
 * Records drawing into off-screen textures, reads the result back as images or shows it in the
 * window, and compares it with known colours. The usual path is a clear or begin, a visit of the
 * nodes and an end, then a driver step that renders the queued commands, and only then newImage().
 * Targets that no scene holds yet are retained across that step and released at the end of the
 * test.
 */
#include <filesystem>

#include "EffectsTestSupport.h"
#include "cocos2d/effects/ClippingNode.h"
#include "cocos2d/effects/RenderTexture.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/GL.h"

using namespace cocos2d;

namespace {

class RenderTextureTest : public effects_test::EffectsTest {
 protected:
  // Red top half, blue bottom half, a green square at the bottom left: nothing symmetric.
  Node* markedScene()
  {
    // The X scale widens each 32-pixel square to 64, so the two halves fill the window. The green
    // square is added last to lie over the blue one.
    Node* root = Node::create();
    Sprite* top = square(Color4B::RED, 32, 48, 32);
    top->setScaleX(2.0f);
    Sprite* bottom = square(Color4B::BLUE, 32, 16, 32);
    bottom->setScaleX(2.0f);
    root->addChild(top);
    root->addChild(bottom);
    root->addChild(square(Color4B::GREEN, 8, 8, 16));
    return root;
  }

  // The image's pixel at a design point (its rows are top-down).
  static Color3B imageRgb(Image* image, int x, int y)
  {
    // Four bytes per pixel: in a 64x64 image the point (40, 50) is in row 64 - 1 - 50 = 13, at
    // byte (13 x 64 + 40) x 4 = 3488.
    const unsigned char* p = image->getData() + ((image->getHeight() - 1 - y) * image->getWidth() + x) * 4;
    return Color3B(p[0], p[1], p[2]);
  }

  static unsigned imageAlpha(Image* image, int x, int y)
  {
    return image->getData()[((image->getHeight() - 1 - y) * image->getWidth() + x) * 4 + 3];
  }

  // Upside down, all four points fail, for example (4, 60) would read green. Mirrored left to
  // right, (4, 4) would read blue.
  void expectMarked(const char* what)
  {
    EXPECT_EQ(rgbAt(40, 50), Color3B::RED) << what;
    EXPECT_EQ(rgbAt(40, 10), Color3B::BLUE) << what;
    EXPECT_EQ(rgbAt(4, 4), Color3B::GREEN) << what;
    EXPECT_EQ(rgbAt(4, 60), Color3B::RED) << what;
  }
};

TEST_F(RenderTextureTest, ASnapshotOfTheSceneShowsTheSceneTheStockWayUp)
{
  show(markedScene());
  expectMarked("scene");

  RenderTexture* snapshot = RenderTexture::create(64, 64, Texture2D::PixelFormat::RGBA8888);
  ASSERT_NE(snapshot, nullptr);
  snapshot->retain();
  snapshot->beginWithClear(0, 0, 0, 1);
  // Visited between begin and end, the scene's draw commands go to the texture instead of the
  // window.
  Director::getInstance()->getRunningScene()->visit();
  snapshot->end();
  driver.step();

  Image* image = snapshot->newImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(imageRgb(image, 40, 50), Color3B::RED);
  EXPECT_EQ(imageRgb(image, 40, 10), Color3B::BLUE);
  EXPECT_EQ(imageRgb(image, 4, 4), Color3B::GREEN);
  image->release();

  // Its own sprite, centred on the node, is flipped for display.
  snapshot->setPosition(32, 32);
  show(snapshot);
  expectMarked("getSprite");

  // A sprite of the bare texture is upside down; callers set scale Y -1.
  Sprite* copy = Sprite::createWithTexture(snapshot->getSprite()->getTexture());
  copy->setPosition(32, 32);
  show(copy);
  // Without the flip the blue bottom half appears on top.
  EXPECT_EQ(rgbAt(40, 50), Color3B::BLUE);
  copy->setScaleY(-1);
  driver.step();
  expectMarked("scale Y -1");
  snapshot->release();
}

TEST_F(RenderTextureTest, ClearFillsTheTextureAndTheWindowIsDrawnWholeAfterIt)
{
  RenderTexture* target = RenderTexture::create(16, 16);
  target->retain();
  target->clear(0, 1, 0, 1);
  show(backdrop(Color4B::RED));            // the same frame draws the texture, then the window
  // A viewport left at the target's 16x16 would not reach this point.
  EXPECT_EQ(rgbAt(60, 60), Color3B::RED);  // viewport and projection were restored
  EXPECT_EQ(rgbAt(2, 2), Color3B::RED);

  Image* image = target->newImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 16);
  EXPECT_EQ(imageRgb(image, 0, 0), Color3B::GREEN);
  EXPECT_EQ(imageRgb(image, 15, 15), Color3B::GREEN);
  image->release();

  target->clear(0, 0, 1, 0.5f);
  driver.step();
  image = target->newImage();
  // 0.5 x 255 = 127.5, rounded up.
  EXPECT_EQ(imageAlpha(image, 8, 8), 128u);
  image->release();
  target->release();
}

TEST_F(RenderTextureTest, ASmallTargetMapsWorldPointsOntoItsTexels)
{
  RenderTexture* target = RenderTexture::create(16, 16);
  target->retain();
  target->beginWithClear(0, 0, 0, 1);
  square(Color4B::RED, 4, 12, 8)->visit();  // covers texels 0..7 across, 8..15 up
  target->end();
  driver.step();
  Image* image = target->newImage();
  EXPECT_EQ(imageRgb(image, 2, 14), Color3B::RED);
  EXPECT_EQ(imageRgb(image, 12, 14), Color3B::BLACK);
  EXPECT_EQ(imageRgb(image, 2, 2), Color3B::BLACK);
  image->release();
  target->release();
}

TEST_F(RenderTextureTest, KeepMatrixFitsTheWindowsProjectionIntoTheTexture)
{
  RenderTexture* target = RenderTexture::create(32, 32);
  target->retain();
  // With the window's projection kept, the 64x64 view shrinks into 32x32 texels: a square over
  // 40..55 lands on texels 20..27, around (24, 24).
  target->setKeepMatrix(true);
  target->beginWithClear(0, 0, 0, 1);
  square(Color4B::RED, 48, 48, 16)->visit();  // the window's top right quarter
  target->end();
  driver.step();
  Image* image = target->newImage();
  EXPECT_EQ(imageRgb(image, 24, 24), Color3B::RED);
  EXPECT_EQ(imageRgb(image, 8, 8), Color3B::BLACK);
  image->release();
  target->release();
}

TEST_F(RenderTextureTest, TheEraseBlendCutsAHole)
{
  RenderTexture* veil = RenderTexture::create(64, 64);
  veil->retain();
  Sprite* hole = square(Color4B::WHITE, 32, 32, 16);
  // The source adds nothing and the destination is multiplied by 1 - source alpha. Under the
  // opaque square the veil's alpha becomes 0.8 x 0 = 0; elsewhere it stays 0.8 x 255 = 204.
  hole->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
  veil->beginWithClear(0, 0, 0, 0.8f);
  hole->visit();
  veil->end();
  driver.step();
  Image* image = veil->newImage();
  EXPECT_EQ(imageAlpha(image, 32, 32), 0u);
  EXPECT_EQ(imageAlpha(image, 5, 5), 204u);
  image->release();

  // Shown over red: the red comes through the hole only.
  Node* root = Node::create();
  root->addChild(backdrop(Color4B::RED));
  veil->setPosition(32, 32);
  root->addChild(veil);
  show(root);
  EXPECT_EQ(rgbAt(32, 32), Color3B::RED);
  // The veil lets 0.2 of the red through: 0.2 x 255 = 51.
  EXPECT_LT(rgbAt(5, 5).r, 60);
  veil->release();
}

TEST_F(RenderTextureTest, SaveToFileWritesIntoTheWritablePathOnceDrawn)
{
  RenderTexture* target = RenderTexture::create(8, 8);
  target->retain();
  target->clear(1, 0, 0, 1);
  std::string savedPath;
  // The callback writes to a local captured by reference, so savedPath must live until the
  // callback has run. That happens during the next step, which is why the path is checked only
  // after it.
  EXPECT_TRUE(target->saveToFile("shot.png", Image::Format::PNG, true,
                                 [&](RenderTexture*, const std::string& path) { savedPath = path; }));
  // Both calls are refused: a JPG format under a .png name, and a .bmp name.
  EXPECT_FALSE(target->saveToFile("shot.png", Image::Format::JPG));
  EXPECT_FALSE(target->saveToFile("shot.bmp"));
  driver.step();
  EXPECT_EQ(savedPath, FileUtils::getInstance()->getWritablePath() + "shot.png");
  Image* loaded = new Image();
  ASSERT_TRUE(loaded->initWithImageFile(savedPath));
  EXPECT_EQ(loaded->getWidth(), 8);
  EXPECT_EQ(loaded->getData()[0], 255);
  EXPECT_EQ(loaded->getData()[1], 0);
  loaded->release();
  target->release();
}

TEST_F(RenderTextureTest, AClippingNodeClipsInsideTheTarget)
{
  // The target has a stencil buffer of its own.
  RenderTexture* target = RenderTexture::create(64, 64);
  target->retain();
  ClippingNode* clip = ClippingNode::create(square(Color4B::WHITE, 16, 16, 8));
  clip->addChild(backdrop(Color4B::RED));
  // The clipping node gets no parent here, so this reference keeps it alive through the step that
  // runs its queued commands.
  clip->retain();
  target->beginWithClear(0, 0, 0, 1);
  clip->visit();
  target->end();
  driver.step();
  Image* image = target->newImage();
  EXPECT_EQ(imageRgb(image, 16, 16), Color3B::RED);
  EXPECT_EQ(imageRgb(image, 40, 40), Color3B::BLACK);
  image->release();
  clip->release();
  target->release();
}

TEST_F(RenderTextureTest, AutoDrawRedrawsTheChildrenEveryFrame)
{
  RenderTexture* target = RenderTexture::create(64, 64);
  // No begin or end is needed: with auto draw on, the target draws its own children each frame,
  // after clearing with the flags and colour set below. Without that clear, (4, 4) would stay
  // green after the child has moved away.
  target->setAutoDraw(true);
  target->setClearFlags(GL_COLOR_BUFFER_BIT);
  target->setClearColor(Color4F(0, 0, 0, 1));
  Sprite* child = square(Color4B::GREEN, 8, 8, 16);
  target->addChild(child);
  // The running scene now holds the target, so this test neither retains nor releases it.
  show(target);  // at (0, 0): the texture's sprite is centred there, the children are not moved
  Image* image = target->newImage();
  EXPECT_EQ(imageRgb(image, 4, 4), Color3B::GREEN);
  image->release();
  child->setPosition(40, 40);
  driver.step();
  image = target->newImage();
  EXPECT_EQ(imageRgb(image, 4, 4), Color3B::BLACK);
  EXPECT_EQ(imageRgb(image, 40, 40), Color3B::GREEN);
  image->release();
}

}  // namespace
