/*
 * Shows one generated floor, fitted to the screen, from a request parsed out of text. create()
 * runs init(), which fills the state, builds the floor through the scene's own MapManager and then
 * stacks backdrop, map and fog. Cells opened by the sight model pass through FogForwarder to the
 * fog layer, a child of the map layer so that both scale together.
 */
#include "dungeon/FloorViewScene.h"

#include "data/RandomSource.h"
#include "dungeon/MapBackgroundLayer.h"
#include "dungeon/MapLayer.h"
#include "dungeon/MapManager.h"
#include "dungeon/WarShadowLayer.h"

#include "base/Director.h"
#include "scene/LayerColor.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr float kFogMargin = 5;

}  // namespace

class FloorViewScene::FogForwarder : public FloorSightListener {
 public:
  explicit FogForwarder(WarShadowLayer* layer) : fog(layer) {}
  void openFogCells(const std::vector<cocos2d::Vec2>& cells) override { fog->openCells(cells); }
  void openFogAround(const cocos2d::Vec2& cell, int radius) override { fog->openAround(cell, radius); }

 private:
  WarShadowLayer* fog;
};

void FloorViewScene::addBackground(int style, float scale)
{
  // Styles above 10 fall back to background 1: 10 stays 10, 11 becomes 1. mapLayer must already be
  // placed, since its position is read below.
  background = MapBackgroundLayer::create(style > 10 ? 1 : style);
  background->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
  background->ignoreAnchorPointForPosition(false);
  background->setScale(scale);
  background->setPosition(mapLayer->getPosition());
  addChild(background);
}

bool FloorViewRequest::parse(const std::string& text, FloorViewRequest& request)
{
  std::istringstream in(text);
  // Parsing fills a local request, so the caller's stays untouched on failure. "1:2:15:99" is
  // accepted; anything after the seed, even a space, is refused.
  FloorViewRequest read;
  char a = 0;
  char b = 0;
  char c = 0;
  if (!(in >> read.mode >> a >> read.difficulty >> b >> read.floor >> c >> read.seed) || a != ':' || b != ':' || c != ':' ||
      !in.eof() || read.mode < 1 || read.mode > 5 || read.difficulty < 1 || read.floor < 1) {
    return false;
  }
  request = read;
  return true;
}

FloorViewScene* FloorViewScene::create(const FloorViewRequest& request)
{
  auto* scene = new FloorViewScene();
  if (!scene->init(request)) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

FloorViewScene::~FloorViewScene() = default;

bool FloorViewScene::init(const FloorViewRequest& request)
{
  if (!cocos2d::Scene::init()) {
    return false;
  }
  state.mode = request.mode;
  state.difficulty = request.difficulty;
  state.currentFloor = request.floor;
  // The MapManager constructor picks its tables by the mode and difficulty in state, so both are
  // set first. The seed has to precede enterFloor() for the floor to repeat.
  manager = std::make_unique<MapManager>(&state);
  RandomSource::getInstance()->seed(request.seed);
  MapData* floor = manager->enterFloor(request.floor);
  if (!floor) {
    return false;
  }

  const cocos2d::Size screen = cocos2d::Director::getInstance()->getVisibleSize();
  addChild(cocos2d::LayerColor::create(cocos2d::Color4B(12, 12, 16, 255), screen.width, screen.height));
  mapLayer = MapLayer::create(floor, manager.get());
  const cocos2d::Size mapSize = mapLayer->getContentSize();
  // The smaller ratio fits the whole map: 2000x1500 on a 1000x600 screen gives min(0.5, 0.4) = 0.4
  // and leaves 100 free at each side.
  const float scale = std::min(screen.width / mapSize.width, screen.height / mapSize.height);
  mapLayer->setAnchorPoint(cocos2d::Vec2::ZERO);  // scale from the lower-left corner
  mapLayer->setScale(scale);
  mapLayer->setPosition(cocos2d::Vec2((screen.width - mapSize.width * scale) / 2, (screen.height - mapSize.height * scale) / 2));
  addBackground(floor->style, scale);
  addChild(mapLayer);

  const cocos2d::Size tile(static_cast<float>(floor->tileWidth), static_cast<float>(floor->tileHeight));
  // The margin counts on both sides: a floor 40 cells wide gets a fog grid of 50 that starts at
  // cell -5.
  const cocos2d::Size grid(static_cast<float>(floor->width) + 2 * kFogMargin, static_cast<float>(floor->height) + 2 * kFogMargin);
  fogLayer = WarShadowLayer::create("war_shadow_big", grid, tile, cocos2d::Vec2(-kFogMargin, -kFogMargin), cocos2d::Size::ZERO);
  fogLayer->setPosition(cocos2d::Vec2(-0.5f * tile.width, -0.5f * tile.height));
  mapLayer->addChild(fogLayer, 5000);
  for (const auto& [radius, centres] : floor->openedShadows) {
    for (const auto& centre : centres) {
      fogLayer->openAround(centre, radius);
    }
  }
  forwarder = std::make_unique<FogForwarder>(fogLayer);
  sight.setMapData(floor);
  // The listener is set before the hero's cell, so fog openings reported by that update reach the
  // layer. The lights follow, as they need the resulting sight cells.
  sight.setListener(forwarder.get());
  sight.updateHeroCell(cocos2d::Vec2(static_cast<float>(floor->entranceX), static_cast<float>(floor->entranceY)));
  mapLayer->updateLightVisibility(sight.getOuterSightCells());
  return true;
}
