/*
 * Keeps the lists of what stands on the current floor in step with the nodes on screen and the
 * tile model, and reacts to each new hero cell. Placed objects are held in per-kind lists, in
 * triggerObjects and in elementMap, the last two keyed by cell string. Removals take an object off
 * these lists, mark or strip its tile in MapManager and, for treasures and monsters, save the map
 * at once. A hero move goes through the model, then the sight, whose fog openings come back
 * through FogForwarder, then the exit checks, cell triggers and object visibility.
 */
#include "dungeon/runtime/GameLogic.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "data/SaveAction.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/runtime/FloorHiddenMonsters.h"
#include "dungeon/runtime/GameLogicForActors.h"
#include "dungeon/events/EventObject.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "dungeon/model/GameControllerFloorState.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapBackgroundLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/MiniMap.h"
#include "dungeon/views/StoryDecorations.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/views/WarShadowLayer.h"
#include "dungeon/runtime/FloorNpc.h"
#include "hero/ZevuziDodOrazeru.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/FadeOut.h"
#include "cocos2d/action/Sequence.h"

#include <algorithm>

// Set by getInstance and again by init, and cleared by the destructor only when it still points at
// the object being destroyed.
GameLogic* GameLogic::s_instance = nullptr;

namespace {
// Floors of this map kind keep their objects visible at every distance; see hidesFarObjects.
constexpr int kBossMapKind = 1;
}

// Fog openings of the floor's sight go to the dungeon screen's fog layer.
class GameLogic::FogForwarder : public FloorSightListener {
 public:
  // The fog layer is opened in each scene, while the minimaps follow only on ordinary floors.
  void openFogCells(const std::vector<cocos2d::Vec2>& cells) override
  {
    if (WarShadowLayer* fog = fogLayer()) {
      fog->openCells(cells);
    }
    // The tavern's and the ghost island's sight leaves the minimaps as they are.
    const FloorGameState& state = MapManager::getInstance()->gameState();
    if (state.inTavernScene() || state.inSpecialFloorScene()) return;
    if (GameLayer* layer = GameLayer::getInstance()) layer->openMiniMapsFogCells(cells);
  }
  void openFogAround(const cocos2d::Vec2& cell, int radius) override
  {
    if (WarShadowLayer* fog = fogLayer()) {
      fog->openAround(cell, radius);
    }
    if (GameLayer* layer = GameLayer::getInstance()) layer->openMiniMapsFog(cell, radius);
  }
  // Moves only the small minimap's fog window. Each link, from screen to minimap to fog layer, may
  // be null, and then nothing happens.
  void revealEnded(const cocos2d::Vec2& heroCell) override
  {
    GameLayer* layer = GameLayer::getInstance();
    MiniMap* small = layer ? layer->getSmallMiniMap() : nullptr;
    if (WarShadowLayer* fog = small ? small->getFogLayer() : nullptr) fog->updateWindow(heroCell);
  }

 private:
  // Null while no dungeon screen exists, and the opening is then not kept here. setupMap has the
  // sight replay its openings once the screen shows the floor.
  static WarShadowLayer* fogLayer()
  {
    GameLayer* layer = GameLayer::getInstance();
    return layer ? layer->getFogLayer() : nullptr;
  }
};

namespace {

// The tile forgets the trap records bound to a monster, so re-posting the tile brings none back.
void dropBoundRecords(TileData* tile, int monsterId)
{
  // Runs from the back so that an erase moves only records already checked: with three records,
  // erasing index 1 slides the last one into its place, and the loop goes on to 0. The signed
  // index starts at -1 for an empty list, which ends the loop at once.
  for (ssize_t i = tile->triggerObjects.size() - 1; i >= 0; --i) {
    const TriggerObjectData* record = tile->triggerObjects.at(i);
    if (record->relation != monsterId) continue;
    // The id list is searched while the record is still in the tile, because the erase below may
    // release it. An id that is not listed is no obstacle; the record goes all the same.
    const auto id = std::find(tile->triggerObjectID.begin(), tile->triggerObjectID.end(), record->id);
    if (id != tile->triggerObjectID.end()) tile->triggerObjectID.erase(id);
    tile->triggerObjects.erase(i);
  }
}

}  // namespace

GameLogic* GameLogic::getInstance()
{
  if (!s_instance) {
    // The pointer is stored before install and init run, so a getInstance call made from inside
    // either gets this object instead of building a second one.
    auto* logic = new GameLogic();
    s_instance = logic;
    GameLogicForActors::install();
    logic->init();
  }
  return s_instance;
}

GameLogic::GameLogic() : fogForwarder(std::make_unique<FogForwarder>())
{
  // The hero screens dress the hero in play through its figure; the tavern's race figures stand
  // on the dungeon screen's map.
  HeroFigure::setPlayHeroReader([]() -> HeroFigure* { return s_instance ? s_instance->getHero() : nullptr; });
  // Both callbacks look up the screen and the model when they are called, so they can be handed
  // over before any dungeon screen exists.
  ZevuziDodOrazeru::setTavernMap({[]() -> cocos2d::Node* {
                                    GameLayer* layer = GameLayer::getInstance();
                                    return layer ? layer->getMapLayer() : nullptr;
                                  },
                                  [](const cocos2d::Vec2& cell) { return MapManager::getInstance()->cellToPosition(cell); }});
}

// The floor listener added by setupMap captures this object, so it has to be removed before the
// object is gone.
GameLogic::~GameLogic()
{
  if (s_instance == this) {
    s_instance = nullptr;
  }
  MapManager::getInstance()->removeFloorEventListener(this);
  removeHero();
}

bool GameLogic::init()
{
  if (!cocos2d::Node::init()) {
    return false;
  }
  s_instance = this;
  // The sight gets a plain pointer; the forwarder itself is owned by this object, which made it in
  // the constructor.
  sight.setListener(fogForwarder.get());
  return true;
}

// Repeated calls hand the model the same state object. Ownership stays here, and the model gets
// only a plain pointer.
void GameLogic::installGameState()
{
  if (!gameState) {
    gameState = std::make_unique<GameControllerFloorState>();
  }
  MapManager::getInstance()->setGameState(gameState.get());
}

// Takes its own reference on the hero, which removeHero gives back. Passing null just removes the
// current hero.
void GameLogic::setHero(Hero* newHero)
{
  if (newHero == hero) {
    return;  // keeps the hero already held alive
  }
  removeHero();
  hero = newHero;
  if (hero) {
    hero->retain();
    // The hero of the floors and the camp wears its costumes; one already dressed is dressed again.
    hero->setShowFashion(true);
    hero->dressAgain();
  }
}

void GameLogic::removeHero()
{
  if (!hero) {
    return;
  }
  // The hero is still referenced through these calls; the reference from setHero is released only
  // after it has left its parent.
  hero->removeSkeletons();
  hero->removeDamageLayer();
  hero->removeFromParentAndCleanup(true);
  hero->release();
  hero = nullptr;
}

cocos2d::Node* GameLogic::mapLayerNode() const
{
  GameLayer* layer = GameLayer::getInstance();
  return layer ? layer->getMapLayer() : nullptr;
}

std::vector<TriggerObjectNode*> GameLogic::getTriggerObjectsAtCell(const cocos2d::Vec2& cell)
{
  // Indexing the map adds an empty list for a cell without one, so an entry in triggerObjects does
  // not prove that the cell has a trigger. The caller gets a copy of the list.
  return triggerObjects[MapLayer::cellKey(cell)];
}

bool GameLogic::getCellOf(const MonsterBase* monster, cocos2d::Vec2& cell) const
{
  // The output cell is written only when the monster is listed; otherwise the caller's value stays
  // as it was.
  const auto* entry = monsters.find(monster);
  if (entry) {
    cell = entry->cell;
  }
  return entry != nullptr;
}

bool GameLogic::getCellOf(const TreasureItem* treasure, cocos2d::Vec2& cell) const
{
  const auto* entry = treasures.find(treasure);
  if (entry) {
    cell = entry->cell;
  }
  return entry != nullptr;
}

// Returns true also for an object that was not listed; the result of the erase is dropped on
// purpose.
bool GameLogic::removeEventObject(EventObject* object)
{
  (void)eventObjects.erase(object);
  return true;
}

bool GameLogic::markTreasureOpened(TreasureItem* treasure)
{
  if (!treasure) {
    return false;
  }
  // The cell is handled also for a treasure that is no longer listed.
  const auto* entry = treasures.find(treasure);
  MapManager* model = MapManager::getInstance();
  // The tile is marked before the save below, so that the saved map already holds the handled
  // cell.
  model->setTileOccupied(entry ? entry->cell : treasure->getVec(), true);
  // The opened box is saved with the goods it gave: a resume never offers it again.
  if (!model->saveMapData(false)) {
    cocos2d::log("floor: the opened treasure was not saved");
  }
  return entry && treasures.hasIndex(entry->index);
}

void GameLogic::removeBoundTriggers(const cocos2d::Vec2& cell, int monsterId)
{
  const auto it = triggerObjects.find(MapLayer::cellKey(cell));
  if (it == triggerObjects.end()) return;
  // The matches are collected first because removeTriggerObject erases from the same list that
  // this loop walks.
  std::vector<TriggerObjectNode*> related;
  for (TriggerObjectNode* node : it->second) {
    if (node->getData()->relation == monsterId) {
      related.push_back(node);
    }
  }
  for (TriggerObjectNode* node : related) {
    (void)removeTriggerObject(node, true, true);
  }
}

int GameLogic::renewMonsters(const std::function<void(const cocos2d::Vec2&)>& cover)
{
  MapManager* model = MapManager::getInstance();
  const MapData* data = model->getMapData();
  if (!data) return 0;
  std::vector<TileData*> tiles;
  // The floor's monster tiles in their painted order; one without its monster node is left alone.
  const std::vector<TileData*> painted = data->paintedTiles;
  // Walks a copy of the painted order, so the model calls in the body cannot disturb the
  // iteration.
  for (TileData* tile : painted) {
    if (!tile || tile->occupyType != OCCUPY_MONSTER || !getMonsterAtCell(tile->getCell())) continue;
    if (cover) cover(tile->getCell());
    const int objectId = tile->objectID;
    removeBoundTriggers(tile->getCell(), objectId);
    model->placeRerolledMonster(tile->getCell(), objectId);
    tiles.push_back(tile);
    model->refreshMiniMapTile(tile->getCell());
  }
  // Each tile posted again replaces its monster by a fresh one of the chosen difficulty.
  createTileObjects(tiles, false, 0.0f);
  return static_cast<int>(tiles.size());
}

// The order matters: the trap nodes and the tile's trap records go before the cell is marked
// handled, because marking posts the tile again and would bring back whatever it still lists. The
// map is saved last, with all of this in it.
bool GameLogic::removeMonsterTriggers(MonsterBase* monster)
{
  cocos2d::Vec2 cell;
  if (!getCellOf(monster, cell)) {
    return false;
  }
  MapManager* model = MapManager::getInstance();
  TileData* tile = model->getTileData(cell);
  if (!tile) {
    return false;
  }
  removeBoundTriggers(cell, tile->objectID);
  dropBoundRecords(tile, tile->objectID);
  monster->retain();  // the occupancy event below may reach the element map
  // Off the list first: the cell's re-post then leaves the node to play its death and go by itself.
  monsters.erase(monster);
  model->setTileOccupied(cell, true);
  monster->release();
  // Saved with the kill's payout: a resume never brings the monster back.
  if (!model->saveMapData(false)) {
    cocos2d::log("floor: the killed monster's cell was not saved");
  }
  return true;
}

// Callers take the node off its triggerObjects list first, so the fog code no longer changes its
// visibility. With fade it stays on the map for 0.3 seconds while it fades, then removes itself.
void GameLogic::takeOffFloor(TriggerObjectNode* node, bool fade)
{
  if (fade) {
    node->runAction(cocos2d::Sequence::create(cocos2d::FadeOut::create(0.3f), cocos2d::CallFunc::create([node] {
                                                node->stopAllActions();
                                                node->removeFromParent();
                                              }),
                                              nullptr));
    return;
  }
  node->stopAllActions();
  node->removeFromParent();
}

// Handles a trigger alone on its cell and one belonging to a group of cells. With apply false or a
// null node nothing changes, and the result is true on every path.
bool GameLogic::removeTriggerObject(TriggerObjectNode* node, bool apply, bool fade)
{
  if (!apply || !node) {
    return true;
  }
  MapManager* model = MapManager::getInstance();
  const cocos2d::Vec2 cell = node->getVec();
  const std::string key = MapLayer::cellKey(cell);
  const std::vector<cocos2d::Vec2> related = model->getTriggerGroupCells(cell);
  // Without a group only the node leaves its list and the map; the model's trigger data is not
  // touched on this path.
  if (related.empty()) {
    const auto it = triggerObjects.find(key);
    if (it != triggerObjects.end()) {
      auto& nodes = it->second;
      const auto at = std::find(nodes.begin(), nodes.end(), node);
      if (at != nodes.end()) {
        nodes.erase(at);
        takeOffFloor(node, fade);
      }
    }
    return true;
  }
  // Copied before the loop, since the node passed in may itself be taken off the floor and
  // released there.
  const int type = node->getData()->type;
  for (const cocos2d::Vec2& r : related) {
    const auto it = triggerObjects.find(MapLayer::cellKey(r));
    if (it == triggerObjects.end()) {
      continue;
    }
    auto& nodes = it->second;
    // Group members are matched by type, not by identity, so at most one node of that type is
    // handled for each related cell.
    const auto at = std::find_if(nodes.begin(), nodes.end(), [type](TriggerObjectNode* n) { return n->getData()->type == type; });
    if (at == nodes.end()) {
      continue;
    }
    TriggerObjectNode* m = *at;
    // A node can cover several cells and lasts until the last one is gone. With cells A and B, a
    // removal at A leaves B in the list and the node on the map; a later removal at B empties the
    // list and the node goes.
    auto& cells = m->getCells();
    const auto c = std::find(cells.begin(), cells.end(), cell);
    if (c != cells.end()) {
      cells.erase(c);
    }
    if (cells.empty()) {
      // Comes before takeOffFloor, which may free the node whose cell is read here.
      model->removeTriggerObjectOfType(m->getVec(), type);
      nodes.erase(at);
      takeOffFloor(m, fade);
    }
  }
  // Done after the loop, once every cell of the group has been handled.
  model->removeTriggerGroup(cell);
  return true;
}

void GameLogic::clearFloorObjects()
{
  treasures.clear(true);
  monsters.clear(true);
  // Only the pointers are forgotten; the nodes are not touched. When setupMap gets here, the map's
  // reload has already removed its children.
  triggerObjects.clear();
  // The story papers stay kept across floors until picked up.
  StoryDecorations::get().clearDecorations();
  eventObjects.clear(true);
  npcs.clear(true);
  elementMap.clear();
}

void GameLogic::rebuildTileObjects(const std::vector<TileData*>& tiles)
{
  // Cleared first because the keys are plain cells: an object of the last floor would otherwise be
  // found at the same cell of the new one.
  clearFloorObjects();
  createTileObjects(tiles, false, 0);
}

void GameLogic::record(const std::string& key, cocos2d::Ref* object)
{
  // The map retains the object and replaces an earlier entry under the same key, so the object
  // must not be null.
  elementMap.insert(key, object);
}

// The one test for distance hiding, used by both applyFogToObjects and updateHeroCell, so that the
// two agree on which floors show everything.
bool GameLogic::hidesFarObjects() const
{
  MapManager* model = MapManager::getInstance();
  const FloorGameState& state = model->gameState();
  if (state.inTavernScene() || state.inSpecialFloorScene()) {
    return false;
  }
  return model->getMapKind(state.getCurrentFloor()) != kBossMapKind;
}

void GameLogic::applyFogToObjects()
{
  // Boss floors, the tavern and the ghost-island map show everything; elsewhere only what is near the hero.
  if (!hidesFarObjects()) {
    return;
  }
  showElementsNearHero();
  showTriggerObjectsNearHero();
}

void GameLogic::showElementsNearHero()
{
  for (auto& [key, object] : elementMap) {
    // The map holds general references, so an entry that is not a node is skipped, as is one whose
    // key does not give a cell.
    auto* node = dynamic_cast<cocos2d::Node*>(object);
    cocos2d::Vec2 cell;
    if (node && MapLayer::cellOfKey(key, cell)) {
      // A node in sight but without a parent is set invisible, as it stands on no map.
      node->setVisible(sight.isCellInHeroSight(cell) && node->getParent() != nullptr);
    }
  }
}

void GameLogic::showTriggerObjectsNearHero()
{
  for (auto& [key, nodes] : triggerObjects) {
    cocos2d::Vec2 cell;
    // Unlike the elements above, trigger nodes whose key gives no cell are hidden rather than left
    // as they are.
    const bool near = MapLayer::cellOfKey(key, cell) && sight.isCellInHeroSight(cell);
    for (TriggerObjectNode* node : nodes) {
      node->setVisible(near);
    }
  }
}

// setupMap calls this before its updateHeroCell, so the new floor's first exit check starts with
// both flags false.
void GameLogic::clearFloorFlags() { exitSighted = exitReachable = false; }

void GameLogic::updateExitChecks()
{
  MapManager* model = MapManager::getInstance();
  MapData* data = model->enterFloor(0);
  if (!data) {
    return;
  }
  const cocos2d::Vec2 cell = hero ? hero->getVec() : model->getHeroCoord();
  // Both flags stay set until the floor's flags are cleared.
  if (!exitSighted) {
    exitSighted = FloorChecks::isExitSighted(*data, sight, cell, model->getVornMode(), [model] { return model->gameState().getCurrentFloor(); });
  }
  // The way is searched again on each call while the exit is sighted but not reachable. Once it is
  // reachable the method returns here, so the prefetch below is asked for at most once between two
  // flag resets.
  if (!exitSighted || exitReachable) {
    return;
  }
  const FloorHiddenMonsters hiddenMonsters(*this);
  exitReachable = FloorChecks::isExitReachable(*data, cell, &hiddenMonsters);
  // The stair dialog opens at the exit: its pictures are decoded once there is a way to it.
  GameLayer* layer = GameLayer::getInstance();
  if (exitReachable && layer) layer->prefetchStairDialog();
}

void GameLogic::updateHeroCell(const cocos2d::Vec2& cell)
{
  MapManager* model = MapManager::getInstance();
  // The model and the hero take the cell even when the sight reports false below and the rest is
  // skipped.
  model->setHeroCoord(cell);
  if (hero) {
    hero->setVec(cell);
  }
  if (!sight.updateHeroCell(cell)) {
    return;
  }
  const FloorGameState& state = model->gameState();
  const bool specialScene = state.inTavernScene() || state.inSpecialFloorScene();
  GameLayer* layer = GameLayer::getInstance();
  // Runs after the sight has taken the new cell, because the sighting test reads the sight, and
  // before showExitNode.
  updateExitChecks();
  if (layer && !specialScene) {
    layer->setMiniMapsHeroCell(cell);
    layer->showExitNode();
  }
  MapLayer* mapLayer = layer ? layer->getMapLayer() : nullptr;
  if (mapLayer) {
    // Cell triggers run in the tavern and special scenes and on boss floors too; only the distance
    // hiding below is skipped there.
    mapLayer->triggerAtCoordinate(cell, nullptr);
  }
  if (!hidesFarObjects()) {
    return;
  }
  showElementsNearHero();
  if (mapLayer) {
    mapLayer->updateLightVisibility(sight.getOuterSightCells());
  }
  if (MapBackgroundLayer* background = layer ? layer->getMapBackground() : nullptr; background && mapLayer) {
    background->updateVisibleBlocks(mapLayer, model->cellToPosition(cell));
  }
  showTriggerObjectsNearHero();
}
