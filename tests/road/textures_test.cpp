// The road's screens once the pictures nothing holds are let go: drawn the same, pixel for pixel.
#include "RoadDriver.h"

#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// Redraws the screen, lets go of every picture no node holds, redraws it: the same pixels, no
// drawn texture gone, and no more texture bytes alive.
void expectSameOnceUnheldPicturesGo(const char* screen)
{
  SCOPED_TRACE(screen);
  Director* director = Director::getInstance();
  Renderer* renderer = director->getRenderer();
  renderer->clearDrawnTextures();
  director->redraw();
  const std::vector<uint8_t> before = director->getOpenGLView()->readPixels().rgba;
  const size_t drawnBefore = renderer->getDrawnTextureBytes();
  const size_t liveBefore = Texture2D::getLiveTextureBytes();
  ASSERT_GT(drawnBefore, 0u);

  SpriteFrameCache::getInstance()->releaseUnusedTextures();
  director->getTextureCache()->removeUnusedTextures();
  renderer->clearDrawnTextures();
  director->redraw();
  EXPECT_TRUE(director->getOpenGLView()->readPixels().rgba == before);
  EXPECT_EQ(renderer->getDrawnTextureBytes(), drawnBefore);
  EXPECT_LE(Texture2D::getLiveTextureBytes(), liveBefore);
}

}  // namespace

TEST(RoadTextures, StartScreenTownAndFirstFloorDrawTheSameOnceUnheldPicturesGo)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  road.driver().step(30);
  expectSameOnceUnheldPicturesGo("start screen");

  ASSERT_TRUE(road.acceptConsents());
  if (road.driver().findNode("agreeTick")) {
    ASSERT_TRUE(road.tap("agreeTick"));
  }
  ASSERT_TRUE(road.tap("StartButton"));
  ASSERT_TRUE(road.waitFor("CreateCharacter", 1));
  road.driver().step(30);
  ASSERT_TRUE(road.tap("RandomNameButton"));
  ASSERT_TRUE(road.tap("ConfirmButton"));
  ASSERT_TRUE(road.waitFor("TownsRootLayer"));
  road.driver().step(60);
  expectSameOnceUnheldPicturesGo("town");

  ASSERT_TRUE(road.enterDungeon());
  ASSERT_TRUE(road.waitFor("GameLayer"));
  road.driver().step(60);
  expectSameOnceUnheldPicturesGo("first floor");
}
