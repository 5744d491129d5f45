// The item bar's bag button in the dungeon: the bag covers the paused dungeon screen, and closing
// it gives the screen back; nothing of the screen it covers is drawn.
#include "../dungeon_play/DungeonTestSupport.h"
#include "../support/PixelImage.h"

#include "app/GameWiring.h"
#include "bag/BagRootLayer.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapManager.h"
#include "data/RandomSource.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/app/GLView.h"

#include <set>

USING_NS_CC;

namespace {

class DungeonBag : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    // The bag reached from the floor, as the loading screen wires it.
    GameWiring::install();
    dungeontest::openFirstFloor(driver, 34);
    driver.step();
    ASSERT_NE(GameLayer::getInstance(), nullptr);
    ASSERT_NE(MapManager::getInstance()->enterFloor(0), nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
  }

  cocos2d::testing::TestDriver driver;
};

TEST_F(DungeonBag, TheBagButtonPausesTheDungeonUntilTheBagCloses)
{
  GameLayer* layer = GameLayer::getInstance();
  ASSERT_NE(layer->getGameItemLayer(), nullptr);
  // The bag button sits 20 points from the right edge, 10 above the bottom (84 x 84).
  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  auto* bag = dynamic_cast<BagRootLayer*>(driver.findNode("BagRootLayer"));
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->getLocalZOrder(), BagRootLayer::kDungeonZOrder);
  EXPECT_FALSE(layer->isRunning()) << "the dungeon screen waits under the bag";
  EXPECT_FALSE(driver.logContains("not available yet: the bag"));
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_EQ(driver.findNode("BagRootLayer"), nullptr);
  EXPECT_TRUE(layer->isRunning());
  EXPECT_EQ(driver.findNode("LeaveDialog"), nullptr) << "the key that closed the bag does not reach the dungeon";
}

}  // namespace

namespace {
// The textures of the batches a frame draws.
struct DrawnTextures : cocos2d::DrawObserver {
  void batchDrawn(const cocos2d::DrawnBatch& batch) override { textures.insert(batch.texture); }
  std::set<GLuint> textures;
};
}  // namespace

// The bag's background is opaque in every texel, so the dungeon screen under it is handed to the
// renderer but not drawn (the ground pieces reaching past the screen's edge neither), and the
// frame is the same byte for byte as with everything drawn.
TEST_F(DungeonBag, NothingOfTheDungeonUnderTheBagIsDrawnAndTheFrameStaysTheSame)
{
  GameLayer* layer = GameLayer::getInstance();
  cocos2d::Renderer* renderer = Director::getInstance()->getRenderer();
  DrawnTextures dungeon;
  renderer->setDrawObserver(&dungeon);
  Director::getInstance()->redraw();
  renderer->setDrawObserver(nullptr);
  const GLuint ground = layer->getMapLayer()->getTerrainAt(MapManager::getInstance()->getEntrance()).at(0)->getTexture()->getName();
  ASSERT_TRUE(dungeon.textures.count(ground)) << "the ground is drawn without the bag";

  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  ASSERT_NE(driver.findNode("BagRootLayer"), nullptr);
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("bg_package.png");
  ASSERT_NE(frame, nullptr);
  Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile(Director::getInstance()->getTextureCache()->getTextureFilePath(frame->getTexture())));
  ASSERT_TRUE(sheet.hasAlpha());
  const int seeThrough = test_support::seeThroughTexels(sheet, *frame);
  EXPECT_EQ(seeThrough, 0) << "texels of the bag's background that let the screen under it show";

  const auto drawFrame = [&](bool hide, DrawnTextures& drawn) {
    renderer->setHidingUnderOpaque(hide);
    renderer->setDrawObserver(&drawn);
    Director::getInstance()->redraw();
    renderer->setDrawObserver(nullptr);
    renderer->setHidingUnderOpaque(true);
    return Director::getInstance()->getOpenGLView()->readPixels().rgba;
  };
  DrawnTextures everything;
  const std::vector<uint8_t> allDrawn = drawFrame(false, everything);
  EXPECT_EQ(renderer->getHiddenUnderOpaque(), 0);
  EXPECT_TRUE(everything.textures.count(ground));
  DrawnTextures shown;
  const std::vector<uint8_t> someHidden = drawFrame(true, shown);
  EXPECT_GT(renderer->getHiddenUnderOpaque(), 0);
  EXPECT_FALSE(shown.textures.count(ground)) << "ground under the bag was drawn";
  EXPECT_TRUE(allDrawn == someHidden) << "the frame changed";
}
