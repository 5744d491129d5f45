#include "RenderTestSupport.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrame.h"

using namespace cocos2d;

namespace {

// sheet2's frames on a red 64x32 atlas, drawn on a 64x64 view.
class TextureReleaseTest : public render_test::SpriteSheetTest {
 protected:
  static constexpr size_t kAtlasBytes = 64 * 32 * 4;

  void SetUp() override
  {
    render_test::SpriteSheetTest::SetUp();
    ASSERT_TRUE(gl.ready());
    render_test::writeSolidPng("atlas.png", 64, 32, Color4B::RED);
    loadSheet("sheet2.plist");
    PoolManager::getInstance()->getCurrentPool()->clear();
  }

  static Texture2D* atlas() { return Director::getInstance()->getTextureCache()->getTextureForKey("atlas.png"); }

  // A scene with the frame's sprite in the middle of the view (none for an empty name), run and drawn.
  void show(const std::string& frameName)
  {
    Scene* scene = Scene::create();
    if (!frameName.empty()) {
      Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
      ASSERT_NE(sprite, nullptr);
      sprite->setPosition(Vec2(32, 32));
      scene->addChild(sprite);
    }
    render_test::OffscreenGL::renderer()->clearDrawnTextures();
    gl.driver().runWithScene(scene);
  }

  render_test::OffscreenGL gl{64, 64};
};

}  // namespace

TEST_F(TextureReleaseTest, ASheetsPictureGoesWithItsLastUserAndIsDrawnAgainAfterASceneChange)
{
  const size_t sheetLoaded = Texture2D::getLiveTextureBytes();
  show("plain.png");
  EXPECT_EQ(gl.pixel(32, 32), Color4B::RED);
  Renderer* renderer = render_test::OffscreenGL::renderer();
  EXPECT_EQ(renderer->getDrawnTextureCount(), 1u);
  EXPECT_EQ(renderer->getDrawnTextureBytes(), kAtlasBytes);

  // The change leaves nothing that draws the sheet: its picture goes, its frames stay.
  show("");
  EXPECT_EQ(atlas(), nullptr);
  EXPECT_EQ(Texture2D::getLiveTextureBytes(), sheetLoaded - kAtlasBytes);
  EXPECT_EQ(renderer->getDrawnTextureBytes(), 0u);
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("plain.png");
  ASSERT_NE(frame, nullptr);

  show("plain.png");
  EXPECT_EQ(gl.pixel(32, 32), Color4B::RED);
  ASSERT_NE(atlas(), nullptr);
  EXPECT_EQ(frame->getTexture(), atlas());
  EXPECT_EQ(Texture2D::getLiveTextureBytes(), sheetLoaded);
  EXPECT_EQ(renderer->getDrawnTextureBytes(), kAtlasBytes);
}

TEST_F(TextureReleaseTest, APictureStaysWhileAnyUserOfItsSheetDoes)
{
  // A sprite of the sheet carried into the next scene, and a frame held elsewhere (an animation's).
  Sprite* carried = Sprite::createWithSpriteFrameName("trimmed.png");
  carried->retain();
  SpriteFrame* held = SpriteFrameCache::getInstance()->getSpriteFrameByName("rotated.png");
  held->retain();
  show("plain.png");
  Scene* next = Scene::create();
  next->addChild(carried);
  carried->release();
  gl.driver().runWithScene(next);
  EXPECT_NE(atlas(), nullptr);

  show("");
  ASSERT_NE(atlas(), nullptr);
  EXPECT_EQ(held->getTexture(), atlas());
  held->release();
  show("");
  EXPECT_EQ(atlas(), nullptr);
}
