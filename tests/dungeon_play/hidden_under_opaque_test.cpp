// What the floor's opaque pieces (the ground, closed fog, the mission notes panel's banner) cover
// wholly is handed to the renderer but not drawn; see-through fog over nothing drawn is left out.
#include "DungeonTestSupport.h"

#include "app/GameWiring.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/MapTileTerrain.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/WarShadowLayer.h"
#include "data/RandomSource.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include "../support/GuideSteps.h"
#include "../support/PixelImage.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

USING_NS_CC;

namespace {

// Texels of a sheet frame that are not fully opaque.
int seeThroughTexels(SpriteFrame* frame)
{
  static std::map<std::string, std::unique_ptr<Image>> sheets;
  const std::string file = Director::getInstance()->getTextureCache()->getTextureFilePath(frame->getTexture());
  std::unique_ptr<Image>& loaded = sheets[file];
  if (!loaded) {
    loaded = std::make_unique<Image>();
    if (!loaded->initWithImageFile(file)) return -1;
  }
  const Image& sheet = *loaded;
  if (!sheet.hasAlpha()) return -1;
  return test_support::seeThroughTexels(sheet, *frame);
}

struct DrawnTextures : DrawObserver {
  void batchDrawn(const DrawnBatch& batch) override { textures.insert(batch.texture); }
  std::set<GLuint> textures;
};

// Floor 15 at its entrance, as a player this deep sees it (past the novice guide). The seed gives
// a floor whose view at the entrance has a piece lying wholly under closed fog (most layouts have
// none: the terrain is one batch the fog never covers whole).
class HiddenUnderOpaque : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    GameWiring::install();
    test_support::markGuideStepsShown();
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(false);
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(15);
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(6);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    driver.step(2);
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(MapManager::getInstance()->enterFloor(0), nullptr);
  }
  void TearDown() override
  {
    test_support::markGuideStepsShown(false);
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
  }

  struct Frame {
    std::vector<uint8_t> pixels;
    ssize_t hidden = 0;
    ssize_t leftOut = 0;
    float coverage = 0;
    std::set<GLuint> textures;
  };
  Frame draw(bool hide, bool leaveOut = true)
  {
    Renderer* renderer = Director::getInstance()->getRenderer();
    DrawnTextures drawn;
    renderer->setHidingUnderOpaque(hide);
    renderer->setLeavingOutUntouchedFills(leaveOut);
    renderer->setCoverageCounting(true);
    renderer->setDrawObserver(&drawn);
    Director::getInstance()->redraw();
    renderer->setDrawObserver(nullptr);
    renderer->setCoverageCounting(false);
    renderer->setHidingUnderOpaque(true);
    renderer->setLeavingOutUntouchedFills(true);
    return {Director::getInstance()->getOpenGLView()->readPixels().rgba, renderer->getHiddenUnderOpaque(), renderer->getLeftOutFills(),
            renderer->getDrawnCoverage(), drawn.textures};
  }

  std::vector<Sprite*> terrainPieces() const
  {
    std::vector<Sprite*> pieces;
    for (TileData* tile : MapManager::getInstance()->enterFloor(0)->tiles) {
      for (MapTileTerrain* piece : layer->getMapLayer()->getTerrainAt(tile->getCell())) pieces.push_back(piece);
    }
    return pieces;
  }

  cocos2d::testing::TestDriver driver;
  GameLayer* layer = nullptr;
};

}  // namespace

// Each cover said to be opaque is so in every texel of its frame.
TEST_F(HiddenUnderOpaque, EveryCoverIsOpaqueInEveryTexel)
{
  std::vector<SpriteFrame*> frames;
  std::set<std::tuple<GLuint, float, float>> seen;
  for (Sprite* piece : terrainPieces()) {
    if (seen.insert({piece->getTexture()->getName(), piece->getTextureRect().origin.x, piece->getTextureRect().origin.y}).second) {
      frames.push_back(piece->getSpriteFrame());
    }
  }
  ASSERT_GT(frames.size(), 3u);
  SpriteFrame* banner = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_gaming_banner_missoninfo.png");
  ASSERT_NE(banner, nullptr);
  frames.push_back(banner);
  SpriteFrame* closed = layer->getFogLayer()->getShadowFrame(0);
  ASSERT_NE(closed, nullptr);
  frames.push_back(closed);
  for (SpriteFrame* frame : frames) EXPECT_EQ(seeThroughTexels(frame), 0) << "a see-through cover in " << frame->getTexture()->getName();
}

// The fog's see-through pieces are black in every texel: over nothing drawn they change nothing,
// and the renderer is handed them but leaves them out; the frame stays the same byte for byte.
TEST_F(HiddenUnderOpaque, SeeThroughFogOverNothingDrawnIsLeftOutAndTheFrameStaysTheSame)
{
  WarShadowLayer* fog = layer->getFogLayer();
  for (int total = 1; total < 15; ++total) {
    SpriteFrame* frame = fog->getShadowFrame(total);
    ASSERT_NE(frame, nullptr) << total;
    Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(Director::getInstance()->getTextureCache()->getTextureFilePath(frame->getTexture())));
    ASSERT_TRUE(sheet.hasAlpha());
    const Rect rect = frame->getRectInPixels();
    int coloured = 0;
    for (int y = static_cast<int>(rect.origin.y); y < rect.getMaxY(); ++y) {
      for (int x = static_cast<int>(rect.origin.x); x < rect.getMaxX(); ++x) {
        const unsigned char* texel = sheet.getData() + (static_cast<size_t>(y) * static_cast<size_t>(sheet.getWidth()) + static_cast<size_t>(x)) * 4;
        coloured += texel[0] != 0 || texel[1] != 0 || texel[2] != 0;
      }
    }
    EXPECT_EQ(coloured, 0) << "piece " << total;
  }
  std::vector<Sprite*> seeThrough;
  for (Node* piece : fog->getChildren().front()->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(piece);
    if (sprite && sprite->isVisible() && sprite->hasFlatColour() && !sprite->isFrameDisplayed(fog->getShadowFrame(0))) seeThrough.push_back(sprite);
  }
  ASSERT_FALSE(seeThrough.empty());
  const Frame everything = draw(true, false);
  EXPECT_EQ(everything.leftOut, 0);
  const Frame some = draw(true);
  EXPECT_TRUE(some.pixels == everything.pixels) << "the frame changed";
  // Forgetting that they are flat (a new frame forgets it) leaves fewer out.
  for (Sprite* sprite : seeThrough) sprite->setSpriteFrame(sprite->getSpriteFrame());
  const Frame closedOnly = draw(true);
  EXPECT_LT(closedOnly.leftOut, some.leftOut) << "no see-through piece was left out";
  EXPECT_TRUE(closedOnly.pixels == everything.pixels) << "the frame changed";
}

// With every cover the frame hides more than with any one of them not said to be opaque, and the
// frame is the same byte for byte as with everything drawn.
TEST_F(HiddenUnderOpaque, WhatTheCoversHideIsNotDrawnAndTheFrameStaysTheSame)
{
  auto* panel = layer->getChildByName("NotesTaskVorn");
  ASSERT_NE(panel, nullptr) << "the mission notes panel";
  ui::Scale9Sprite* banner = nullptr;
  for (Node* child : panel->getChildByName("NotesContent")->getChildren()) {
    banner = banner ? banner : dynamic_cast<ui::Scale9Sprite*>(child);
  }
  ASSERT_NE(banner, nullptr);

  const Frame everything = draw(false);
  EXPECT_EQ(everything.hidden, 0);
  const Frame hidden = draw(true);
  EXPECT_TRUE(hidden.pixels == everything.pixels) << "the frame changed";

  // Each cover taken away in turn: it hid something of its own, and the frame stays the same.
  std::vector<Sprite*> closedFog;
  for (Node* piece : layer->getFogLayer()->getChildren().front()->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(piece);
    if (sprite && sprite->isVisible() && sprite->isFrameDisplayed(layer->getFogLayer()->getShadowFrame(0))) closedFog.push_back(sprite);
  }
  ASSERT_FALSE(closedFog.empty());
  const auto opaque = [](const std::vector<Sprite*>& sprites, bool on) {
    for (Sprite* sprite : sprites) sprite->setOpaque(on);
  };
  struct Case {
    const char* cover;
    std::function<void(bool)> mark;
  } cases[] = {
      {"closed fog", [&](bool on) { opaque(closedFog, on); }},
      {"the notes banner", [&](bool on) { banner->setOpaque(on); }},
  };
  for (const Case& c : cases) {
    c.mark(false);
    const Frame without = draw(true);
    c.mark(true);
    EXPECT_LT(without.hidden, hidden.hidden) << c.cover << " hides nothing";
    EXPECT_GT(without.coverage, hidden.coverage) << c.cover;
    EXPECT_TRUE(without.pixels == everything.pixels) << c.cover << ": the frame changed";
  }
}
