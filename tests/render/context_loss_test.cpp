/*
 * Draws one scene, replaces its GL context through the view's recreateContext and compares the
 * frames read back before and after the director's restoreAfterContextLoss. The fixture writes the
 * pictures, builds the scene and hands it to the test driver; drawFrame then steps that driver and
 * returns the framebuffer's bytes, so whole frames compare with ==. Each test takes its reference
 * frame first, because it must come from the context about to be lost.
 */
#include "RenderTestSupport.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/effects/RenderTexture.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"

#include <cstdio>
#include <vector>

using namespace cocos2d;

namespace {

// View side in points and pixels alike. The scene is laid out to fit: the checker covers 8 * 3 =
// 24 points, from 2 to 26 across.
constexpr int kSide = 64;

// A scene of every kind of texture: a picture file drawn magnified with nearest filtering, a
// mipmapped picture drawn shrunk, a text, a tinted sprite on the built-in white texture and an
// offscreen target filled each frame.
class ContextLossTest : public render_test::SpriteSheetTest {
 protected:
  void SetUp() override
  {
    // Must run first: it adds the data folder to the search paths, which lets the sprites below be
    // created by bare file name.
    render_test::SpriteSheetTest::SetUp();
    ASSERT_TRUE(gl.ready());
    // Every texel differs from its neighbours, so a wrong filter or a lost texel shows.
    render_test::writePng("checker.png", 8, 8, [](int x, int y) {
      // The largest value is 7 * 32 = 224, so the casts to GLubyte lose nothing.
      return Color4B(static_cast<GLubyte>(x * 32), static_cast<GLubyte>(y * 32), (x + y) % 2 ? 255 : 0, 255);
    });
    render_test::writePng("stripes.png", 32, 32, [](int x, int) {
      return x % 4 < 2 ? Color4B::YELLOW : Color4B::BLUE;
    });
    Scene* scene = Scene::create();
    Sprite* checker = Sprite::create("checker.png");
    ASSERT_NE(checker, nullptr);
    checker->getTexture()->setAliasTexParameters();
    checker->setScale(3);
    checker->setPosition(Vec2(14, 50));
    scene->addChild(checker);

    Sprite* stripes = Sprite::create("stripes.png");
    ASSERT_NE(stripes, nullptr);
    // The levels must exist before a mipmap filter is set, or GLES2 treats the texture as
    // incomplete and samples black.
    stripes->getTexture()->generateMipmap();
    stripes->getTexture()->setTexParameters({GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    stripes->setScale(0.3f);
    stripes->setPosition(Vec2(50, 50));
    scene->addChild(stripes);

    Label* text = Label::createWithSystemFont("Ag", "", 18);
    ASSERT_NE(text, nullptr);
    text->setPosition(Vec2(20, 16));
    scene->addChild(text);

    Sprite* tinted = Sprite::create();
    tinted->setTextureRect(Rect(0, 0, 12, 12));
    tinted->setColor(Color3B::MAGENTA);
    tinted->setPosition(Vec2(50, 10));
    scene->addChild(tinted);

    target = RenderTexture::create(12, 12);
    ASSERT_NE(target, nullptr);
    target->setPosition(Vec2(50, 26));
    scene->addChild(target);
    target->clear(0, 1, 0, 1);
    gl.driver().runWithScene(scene);
  }

  // Fills the offscreen target as its owner would and draws a frame.
  std::vector<unsigned char> drawFrame()
  {
    // The target's pixels live only in the context, so they are filled again before the step that
    // shows them.
    target->clear(0, 1, 0, 1);
    gl.driver().step();
    std::vector<unsigned char> pixels(size_t(kSide) * kSide * 4);
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  // Looks up just the two textures loaded from files; the text, the white texture and the target
  // are checked through the pixels of the frame. An entry is null when the cache lacks the key, so
  // callers assert first.
  static std::vector<Texture2D*> cachedTextures()
  {
    std::vector<Texture2D*> textures;
    for (const char* file : {"checker.png", "stripes.png"}) {
      textures.push_back(Director::getInstance()->getTextureCache()->getTextureForKey(file));
    }
    return textures;
  }

  render_test::OffscreenGL gl{kSide, kSide};
  // Borrowed: the scene holds the reference.
  RenderTexture* target = nullptr;
};

}  // namespace

TEST_F(ContextLossTest, ANewContextDrawsTheSameFrameOnceEveryTextureAndProgramIsMadeAgain)
{
  const std::vector<unsigned char> before = drawFrame();
  // Taken before the loss to show that the restore neither leaks a texture nor counts one twice.
  const size_t liveBytes = Texture2D::getLiveTextureBytes();
  const size_t liveCount = Texture2D::getLiveTextureCount();
  std::vector<GLuint> oldNames;
  for (Texture2D* texture : cachedTextures()) {
    ASSERT_NE(texture, nullptr);
    oldNames.push_back(texture->getName());
  }

  ASSERT_TRUE(gl.driver().getView()->recreateContext());
  // The loss is real: the old names mean nothing in the new context.
  for (GLuint name : oldNames) EXPECT_FALSE(glIsTexture(name)) << name;

  EXPECT_EQ(Director::getInstance()->restoreAfterContextLoss(), 0u);
  EXPECT_EQ(Texture2D::getLiveTextureBytes(), liveBytes);
  EXPECT_EQ(Texture2D::getLiveTextureCount(), liveCount);
  for (Texture2D* texture : cachedTextures()) EXPECT_TRUE(glIsTexture(texture->getName()));
  EXPECT_EQ(drawFrame(), before);
  // And the frame after, with nothing left to make.
  EXPECT_EQ(drawFrame(), before);
}

TEST_F(ContextLossTest, WithoutTheRestoreTheFrameIsLost)
{
  const std::vector<unsigned char> before = drawFrame();
  ASSERT_TRUE(gl.driver().getView()->recreateContext());
  render_test::LogCapture log;
  // Shows that the frame comparison does notice a loss, and that a frame drawn too early does not
  // spoil a later restore.
  EXPECT_NE(drawFrame(), before);
  EXPECT_EQ(Director::getInstance()->restoreAfterContextLoss(), 0u);
  EXPECT_EQ(drawFrame(), before);
}

TEST_F(ContextLossTest, ATextureWhoseFileIsGoneIsReportedAndStaysDrawable)
{
  const std::vector<unsigned char> before = drawFrame();
  // The checker comes first in cachedTextures. The same object is asked for its name again after
  // the restore.
  Texture2D* checker = cachedTextures().front();
  ASSERT_NE(checker, nullptr);
  // Deleted before the restore so that reading it again has to fail; SetUp writes it anew for the
  // next test.
  ASSERT_EQ(std::remove((render_test::dataDir() + "checker.png").c_str()), 0);
  ASSERT_TRUE(gl.driver().getView()->recreateContext());
  render_test::LogCapture log;
  // One file is gone, so the count is 1, where the other tests expect 0.
  EXPECT_EQ(Director::getInstance()->restoreAfterContextLoss(), 1u);
  EXPECT_TRUE(log.contains("could not be reloaded"));
  EXPECT_TRUE(glIsTexture(checker->getName()));
  const std::vector<unsigned char> after = drawFrame();
  EXPECT_NE(after, before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
