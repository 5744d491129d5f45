// The dungeon screen's minimaps, its status panel and the buff bar.
#include "dungeon/views/GameLayer.h"
#include "battle/BuffLayer.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/MiniMap.h"
#include "ui/BillhintLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Director.h"

namespace {

constexpr int kOpenSound = 140;
// At these sizes the small view spans 150 / 10 = 15 cells each way and the big one 640 / 20 = 32.
const cocos2d::Size kSmallView(150, 150);
const cocos2d::Size kSmallCell(10, 10);
const cocos2d::Size kBigView(640, 640);
const cocos2d::Size kBigCell(20, 20);

// The floor model's direct tile redraws go to the minimaps of the dungeon screen shown now.
class MiniMapViewHost : public FloorViewHost {
 public:
  void updateMiniMapTile(TileData* tile) override
  {
    if (GameLayer* layer = GameLayer::getInstance()) layer->refreshMiniMapsTiles({tile});
  }
};

// The host is static and looks up the screen on each redraw, so the floor model can keep the
// pointer it gets in initMiniMaps after that screen is gone.
MiniMapViewHost& viewHost()
{
  static MiniMapViewHost host;
  return host;
}

GameLayer::PayStatusMaker& payStatusMaker()
{
  static GameLayer::PayStatusMaker maker;
  return maker;
}

}  // namespace

void GameLayer::setPayStatusMaker(PayStatusMaker maker) { payStatusMaker() = std::move(maker); }

// Without a maker the answer is null and the closing callback does not run, so the caller has to
// undo its own preparations, as initBillhintLayer does.
cocos2d::Node* GameLayer::createPayStatus(std::function<void()> closed)
{
  return payStatusMaker() ? payStatusMaker()(std::move(closed)) : nullptr;
}

void GameLayer::initBillhintLayer()
{
  _billhint = BillhintLayer::create([this] {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    // Both needs are tested before the pause, so this early return leaves nothing to resume.
    if (!payStatusMaker() || !scene) {
      cocos2d::log("dungeon: restoring purchases is not available");
      return;
    }
    pauseForDialog();
    cocos2d::Node* status = createPayStatus([this] { onPayStatusClosed(); });
    // onPayStatusClosed normally lifts the pause, but without a panel nothing will call it, so it
    // is lifted here.
    if (!status) {
      resumeFromDialog();
      return;
    }
    scene->addChild(status);
  });
  if (!_billhint) {
    cocos2d::log("dungeon: the bill hint not found");
    return;
  }
  _billhint->setName(kBillHintName);
  addChild(_billhint, kBillHintZ);
}

void GameLayer::onPayStatusClosed()
{
  resumeFromDialog();
  if (_billhint) _billhint->refresh();
}

void GameLayer::initMiniMaps()
{
  MapManager* model = MapManager::getInstance();
  MapData* data = model->enterFloor(0);
  if (!data) {
    cocos2d::log("dungeon: the floor of the minimaps not found");
    return;
  }
  const cocos2d::Vec2 heroCell = model->getHeroCoord();
  const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Vec2 visibleOrigin = cocos2d::Director::getInstance()->getVisibleOrigin();
  const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
  // The part of the window above the visible area. With a window 1136 high and a visible area 960
  // high starting at y 88, it is 1136 - (88 + 960) = 88, and the small map moves down by that
  // much.
  const float topInset = window.height - (visibleOrigin.y + visible.height);
  if (!_smallMiniMap) {
    _smallMiniMap = MiniMap::create(data, kSmallView, kSmallCell, MINIMAP_SMALL);
    if (_smallMiniMap) {
      // With the anchor in use and set to the middle, the position below means the map's centre,
      // hence the half sizes.
      _smallMiniMap->ignoreAnchorPointForPosition(false);
      _smallMiniMap->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
      const cocos2d::Size size = _smallMiniMap->getContentSize();
      _smallMiniMap->setPosition(window.width - size.width / 2, window.height - size.height / 2 - topInset);
      addChild(_smallMiniMap, kSmallMiniMapZ);
      _smallMiniMap->refreshMap(data, true);
      _smallMiniMap->setHeroCell(heroCell);
    }
  }
  // Set even when the small map already existed or could not be made. Without it the floor model's
  // direct tile changes would not reach the maps.
  model->setViewHost(&viewHost());
}

// The big map is made on first request, and a failed try is repeated on the next. Until it exists
// the setters below skip it, so the two remembered flags are applied to it here.
MiniMap* GameLayer::getBigMiniMap()
{
  if (_bigMiniMap) return _bigMiniMap;
  MapManager* model = MapManager::getInstance();
  MapData* data = model->enterFloor(0);
  if (!data) return nullptr;
  _bigMiniMap = MiniMap::create(data, kBigView, kBigCell, MINIMAP_BIG);
  if (!_bigMiniMap) return nullptr;
  _bigMiniMap->ignoreAnchorPointForPosition(false);
  _bigMiniMap->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
  _bigMiniMap->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(_bigMiniMap, kBigMiniMapZ);
  // The floor's openings so far come from its records; what changed since the floor began is
  // in the floor's data it draws from.
  _bigMiniMap->refreshMap(data, true);
  _bigMiniMap->setHeroCell(model->getHeroCoord());
  _bigMiniMap->setShowAll(_miniMapsShowAll);
  _bigMiniMap->setBackRoomMarkerVisible(_miniMapsBackRoomMarker);
  // It starts hidden, so whoever wants it on screen has to call show, as openBigMap does.
  _bigMiniMap->hide();
  return _bigMiniMap;
}

void GameLayer::initBuffBar()
{
  if (BuffLayer* bar = VornBuffManager::getInstance()->showBuffBar()) bar->refreshIcons();
}

void GameLayer::initStatusLayer()
{
  GameStatusLayer* status = GameStatusLayer::getInstance();
  // The panel is shared and a node can have only one parent, so it is detached before being added
  // here. Cleanup is off so that its running actions and timers survive the move.
  if (status->getParent()) status->removeFromParentAndCleanup(false);
  status->setDisplayMode(1);
  addChild(status, kStatusZ);
}

void GameLayer::openBigMap()
{
  if (MiniMap* big = getBigMiniMap()) big->show();
  if (_smallMiniMap) _smallMiniMap->hide();
  removeMonsterBoxLayer();
  (void)SoundController::PlaySoundWithType(kOpenSound);
}

// Returns from the big map to the small one. A chest marker left by showTreasureMarker is taken
// off first, or it would still be there at the next opening.
void GameLayer::updateMiniMap()
{
  if (_bigMiniMap) {
    MiniMapLayer* drawn = _bigMiniMap->getMapLayer();
    if (drawn && drawn->getChildByTag(MiniMap::kEffectTag)) drawn->removeChildByTag(MiniMap::kEffectTag, true);
    _bigMiniMap->hide();
  }
  if (_smallMiniMap) _smallMiniMap->show();
}

// The result is remembered as well as applied, so a big map made later starts with the same
// setting. False does not necessarily switch the full view off: with the developer's switch on, it
// stays.
void GameLayer::setMiniMapsShowAll(bool force)
{
  // Unforced, the developer's switch decides.
  _miniMapsShowAll = force || DataController::getMonsterInvincible();
  for (MiniMap* map : {_bigMiniMap, _smallMiniMap}) {
    if (map) map->setShowAll(_miniMapsShowAll);
  }
}

void GameLayer::setMiniMapsBackRoomMarkerVisible(bool visible)
{
  _miniMapsBackRoomMarker = visible;
  for (MiniMap* map : {_smallMiniMap, _bigMiniMap}) {
    if (map) map->setBackRoomMarkerVisible(visible);
  }
}

void GameLayer::refreshMiniMaps(MapData* data)
{
  // The remembered flags are cleared along with the maps, or a big map first made on the new floor
  // would take over the old floor's settings.
  _miniMapsShowAll = false;
  _miniMapsBackRoomMarker = false;
  for (MiniMap* map : {_smallMiniMap, _bigMiniMap}) {
    if (!map) continue;
    map->refreshMap(data, true);
    map->setShowAll(false);
    map->setBackRoomMarkerVisible(false);
  }
}

void GameLayer::setMiniMapsHeroCell(const cocos2d::Vec2& cell)
{
  for (MiniMap* map : {_smallMiniMap, _bigMiniMap}) {
    if (map) map->setHeroCell(cell);
  }
}

// A big map not made yet misses this call and is drawn from the floor's data when getBigMiniMap
// makes it.
void GameLayer::openMiniMapsFog(const cocos2d::Vec2& cell, int radius)
{
  for (MiniMap* map : {_smallMiniMap, _bigMiniMap}) {
    if (map) map->openShadow(cell, radius);
  }
}

void GameLayer::openMiniMapsFogCells(const std::vector<cocos2d::Vec2>& cells)
{
  for (MiniMap* map : {_smallMiniMap, _bigMiniMap}) {
    if (map) map->openShadows(cells);
  }
}

void GameLayer::refreshMiniMapsTiles(const std::vector<TileData*>& tiles)
{
  for (MiniMap* map : {_smallMiniMap, _bigMiniMap}) {
    if (map) map->refreshTiles(tiles);
  }
}
