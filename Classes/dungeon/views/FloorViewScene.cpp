/*
 * Turns a MODE:DIFFICULTY:FLOOR:SEED text into a checked request and builds one floor from it as a
 * scene. init seeds the shared random source, has the map manager enter the floor, then stacks
 * backdrop, map and fog at one scale and position. Map and fog are tied both ways: the map asks
 * the fog how far a cell is covered, and the fog reports changed cells to the map. The hero's
 * sight is run once from the entrance and reaches the fog through a forwarder.
 */
#include "dungeon/views/FloorViewScene.h"

#include "data/RandomSource.h"
#include "dungeon/views/MapBackgroundLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/WarShadowLayer.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/LayerColor.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace {

constexpr float kFogMargin = 5;

}  // namespace

// Passes the sight's reports on to the fog layer, which it only borrows: the scene graph keeps the
// layer alive.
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
  // Styles above 10 fall back to backdrop 1: style 11 becomes 1, style 10 stays 10.
  background = MapBackgroundLayer::create(style > 10 ? 1 : style);
  background->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
  background->ignoreAnchorPointForPosition(false);
  background->setScale(scale);
  // The map must be placed before this runs, and added after it so that the backdrop is drawn
  // behind.
  background->setPosition(mapLayer->getPosition());
  addChild(background);
}

bool FloorViewRequest::parseNumber(const std::string& text, int lowest, int highest, int& out)
{
  // from_chars would accept a leading minus by itself, so the first character has to be a digit.
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return false;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: 12a reads as 12 but stops early and is refused. A number too
  // long for long long comes back as an error. out is written only on success.
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool FloorViewRequest::parseSeed(const std::string& text, unsigned long long& out)
{
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return false;
  }
  // Read as unsigned, since the upper half of the seed range would not fit the long long used by
  // parseNumber.
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return false;
  }
  out = value;
  return true;
}

bool FloorViewRequest::parse(const std::string& text, FloorViewRequest& request) { return parseFault(text, request).empty(); }

std::string FloorViewRequest::parseFault(const std::string& text, FloorViewRequest& request)
{
  // Starts with one empty part and every colon opens another, so 1:2:3: has four parts, the last
  // one empty and refused by the seed check.
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == ':') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  if (parts.size() != 4) {
    return "needs MODE:DIFFICULTY:FLOOR:SEED, four parts, has " + std::to_string(parts.size());
  }
  constexpr int kMax = std::numeric_limits<int>::max();
  // Filled aside and copied out at the end, so a fault in a later part leaves the caller's request
  // untouched.
  FloorViewRequest read;
  const auto partFault = [&parts](size_t index, const char* name, const std::string& range) {
    return std::string(name) + " '" + parts[index] + "' needs a whole number " + range;
  };
  if (!parseNumber(parts[0], 1, kModes, read.mode)) return partFault(0, "MODE", "from 1 to " + std::to_string(kModes));
  if (!parseNumber(parts[1], 1, kMax, read.difficulty)) return partFault(1, "DIFFICULTY", "from 1 to " + std::to_string(kMax));
  if (!parseNumber(parts[2], 1, kMax, read.floor)) return partFault(2, "FLOOR", "from 1 to " + std::to_string(kMax));
  if (!parseSeed(parts[3], read.seed)) return partFault(3, "SEED", "from 0 to 18446744073709551615");
  request = read;
  return "";
}

std::string FloorViewRequest::difficultyFault(int mode, int difficulty)
{
  const int count = MapManager::tableDifficulties(mode);
  if (difficulty >= 1 && difficulty <= count) return "";
  if (count == 0) return "mode " + std::to_string(mode) + " has no floor tables";
  return "mode " + std::to_string(mode) + " has difficulties 1 to " + std::to_string(count);
}

bool FloorViewRequest::hasFloorTables(int mode) { return MapManager::tableDifficulties(mode) > 0; }

FloorViewScene* FloorViewScene::create(const FloorViewRequest& request)
{
  return cocos2d::autoreleaseIfInit(new FloorViewScene(), [&](FloorViewScene* object) { return object->init(request); });
}

// Defaulted here because the unique_ptr members need MapManager and FogForwarder as complete types
// to delete them.
FloorViewScene::~FloorViewScene() = default;

bool FloorViewScene::init(const FloorViewRequest& request)
{
  if (!cocos2d::Scene::init()) {
    return false;
  }
  state.mode = request.mode;
  state.difficulty = request.difficulty;
  state.currentFloor = request.floor;
  manager = std::make_unique<MapManager>(&state);
  // Seeded just before the floor is entered, so that draws made from this source while building it
  // repeat for the same seed.
  RandomSource::getInstance()->seed(request.seed);
  MapData* floor = manager->enterFloor(request.floor);
  if (!floor) {
    return false;
  }

  const cocos2d::Size screen = cocos2d::Director::getInstance()->getVisibleSize();
  addChild(cocos2d::LayerColor::create(cocos2d::Color4B(12, 12, 16, 255), screen.width, screen.height));
  mapLayer = MapLayer::create(floor, manager.get());
  const cocos2d::Size mapSize = mapLayer->getContentSize();
  // The smaller ratio fits the whole map: 1280 by 640 on a 640 by 1136 screen gives min(0.5,
  // 1.775) = 0.5, leaving 408 free above and below.
  const float scale = std::min(screen.width / mapSize.width, screen.height / mapSize.height);
  mapLayer->setAnchorPoint(cocos2d::Vec2::ZERO);  // scale from the lower-left corner
  mapLayer->setScale(scale);
  mapLayer->setPosition(cocos2d::Vec2((screen.width - mapSize.width * scale) / 2, (screen.height - mapSize.height * scale) / 2));
  addBackground(floor->style, scale);
  addChild(mapLayer);

  const cocos2d::Size tile(static_cast<float>(floor->tileWidth), static_cast<float>(floor->tileHeight));
  // The fog reaches kFogMargin cells past each edge: a 20 by 30 floor gets a 30 by 40 grid
  // starting at cell (-5, -5).
  const cocos2d::Size grid(static_cast<float>(floor->width) + 2 * kFogMargin, static_cast<float>(floor->height) + 2 * kFogMargin);
  fogLayer = WarShadowLayer::create("war_shadow_big", grid, tile, cocos2d::Vec2(-kFogMargin, -kFogMargin), cocos2d::Size::ZERO);
  fogLayer->setPosition(cocos2d::Vec2(-0.5f * tile.width, -0.5f * tile.height));
  // Above the whole map layer, whose animated objects sort by depth far above any fixed z-order:
  // the fog gets the map's place and scale in a holder of its own, drawn after the map.
  auto* fogHolder = cocos2d::Node::create();
  fogHolder->setScale(scale);
  fogHolder->setPosition(mapLayer->getPosition());
  fogHolder->addChild(fogLayer);
  addChild(fogHolder);
  // Terrain under solid fog is not drawn.
  WarShadowLayer* fog = fogLayer;
  MapLayer* map = mapLayer;
  mapLayer->setCoverTest([fog](const cocos2d::Vec2& cell) { return fog->closedCornersOf(cell); });
  fogLayer->setCoverListener([map](const std::vector<cocos2d::Vec2>& cells) { map->coverChanged(cells); });
  mapLayer->coverChangedEverywhere();
  for (const auto& [radius, centres] : floor->openedShadows) {
    for (const auto& centre : centres) {
      fogLayer->openAround(centre, radius);
    }
  }
  forwarder = std::make_unique<FogForwarder>(fogLayer);
  sight.setMapData(floor);
  // Set before the hero's cell is given, so that what this first update opens can reach the fog.
  sight.setListener(forwarder.get());
  sight.updateHeroCell(cocos2d::Vec2(static_cast<float>(floor->entranceX), static_cast<float>(floor->entranceY)));
  mapLayer->updateLightVisibility(sight.getOuterSightCells());
  return true;
}
