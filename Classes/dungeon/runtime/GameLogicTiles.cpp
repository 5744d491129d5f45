// Floor objects made from the tiles of the floor model, and their trigger objects.
#include "dungeon/runtime/GameLogic.h"
#include "actors/Hero.h"

#include "actors/MonsterBase.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/events/EventObject.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/StoryDecorations.h"
#include "dungeon/model/MapManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"
#include "dungeon/runtime/FloorNpc.h"

#include "cocos2d/action/FadeIn.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

namespace {

// Subtracting y from this base gives a node lower on the screen a larger z order, so it is drawn
// over nodes above it. Fixed values such as kLowTreasureZ lie far below the results for ordinary
// map positions.
constexpr int kDepthBase = 100000;
constexpr int kNpcRaisedOccupy = 16;
constexpr int kNpcRaisedDepth = 50;
constexpr int kNpcPondOccupy = 57;
constexpr int kNpcPondDepth = 200;
constexpr int kPondFishings = 5;
constexpr int kLowTreasureZ = 10;
constexpr float kActorDrop = 20;
constexpr float kBossShift = 50;
constexpr int kDirectionLeft = 3;

bool isOneOf(int value, std::initializer_list<int> values)
{
  return std::find(values.begin(), values.end(), value) != values.end();
}

// placeTile tries these groups in a fixed order: monsters, treasures, events, NPCs, then story
// pieces, decorations and the furniture tables. The first match wins, so a code listed in two
// groups is handled by the earlier one.
bool isMonsterType(int occupy) { return occupy == OCCUPY_MONSTER || occupy == OCCUPY_BOSS || occupy == OCCUPY_EVENT_MONSTER; }
bool isTreasureType(int occupy) { return isOneOf(occupy, {OCCUPY_ITEM, OCCUPY_COIN, OCCUPY_RUNE, OCCUPY_ESSENCE}); }
bool isEventType(int occupy)
{
  return isOneOf(occupy, {2, OCCUPY_NPC_SECOND, OCCUPY_BOSS_PART, 30, 31, 62, 63, 64, 65, 66, 67, 68, 70, 72});
}

// The main cells of NPCs (the hero's collision triggers them).
bool isNpcType(int occupy)
{
  return isOneOf(occupy, {OCCUPY_NPC, 16, 35, 36, 38, 41, 45, 47, 49, 54, 55, 56, 57, OCCUPY_EVENT_DIALOGUE, 69, 71, 101});
}

// Reads the node's current y, so the node has to be positioned first. For example y 300 gives
// 99700 and y 340 gives 99660, which puts the first node in front.
void setDepth(cocos2d::Node* node) { node->setLocalZOrder(static_cast<int>(kDepthBase - node->getPositionY())); }

// FadeIn runs from the present opacity up to full, so the opacity is zeroed first; otherwise an
// opaque node would show no change. A null node or a false flag leaves everything as it is.
void startFadeIn(cocos2d::Node* node, bool fade, float duration)
{
  if (node && fade) {
    node->setOpacity(0);
    node->runAction(cocos2d::FadeIn::create(duration));
  }
}

cocos2d::Vec2 centreOf(const cocos2d::Vec2& cell) { return MapManager::getInstance()->cellToPosition(cell); }

// The tag of a tile's decoration containers.
int cellTag(const TileData& tile) { return static_cast<int>((tile.x + 1) * (tile.y + 1)); }

// The tavern's furniture: skeletons in a container whose footprint's lower-left tile is the cell.
struct PubDecoration {
  // The tile code that selects the row. The search stops at the first match, so a second row with
  // the same code would not be reached.
  int occupy;
  const char* file;
  // Footprint in tiles, counted rightwards and upwards from the tile's own cell.
  int width, height;
  const char* animation;  // the stage's is "idle<level>"
  // Moves the skeleton inside its container, on top of the footprint placing.
  cocos2d::Vec2 offset;
  int z;
};

constexpr int kPubStage = 33;
constexpr int kPubTable = 19;
constexpr int kPubFloorZ = 11;
constexpr int kPubStandingZ = 99000;  // 100000 less the 1000 the container is lifted by before it is placed

// The stage row alone may leave the animation null, because placePubDecoration builds that name
// from the level. In the other rows the field is turned into a std::string, which must not be made
// from null.
const PubDecoration kPubDecorations[] = {
    {18, "pub-lamp", 1, 1, "animation", {0, 0}, kPubStandingZ},
    {kPubTable, "pub-tableandstool", 2, 2, "idle", {0, -10}, kPubStandingZ},
    {21, "pub-tonneau", 2, 2, "animation", {0, -50}, kPubFloorZ},
    {23, "pub-piano", 2, 2, "animation", {-95, -50}, kPubFloorZ},
    {kPubStage, "pub_stage", 4, 4, nullptr, {-95, -153}, kPubStandingZ},
    {40, "pub-tonneau", 1, 1, "animation2", {50, -25}, kPubFloorZ},
};

const std::pair<int, const char*> kPubFloorSprites[] = {
    {29, "pub-carpet.png"}, {32, "pub-carpet2.png"}, {51, "ground.png"}, {52, "wall.png"}};

// Returns null when the skeleton cannot be created, so callers test the result before positioning
// or adding it.
spine::SkeletonAnimation* loopedSkeleton(const std::string& file, const std::string& animation)
{
  auto* skeleton = spine::SkeletonAnimation::createWithFile(file + ".json", file + ".atlas", 1.0f);
  if (skeleton) skeleton->setAnimation(0, animation, true);
  return skeleton;
}

// A tile posted again replaces its furniture instead of stacking a second piece.
void replaceNamed(cocos2d::Node* map, const std::string& name, cocos2d::Node* node)
{
  // The old node goes first, since getChildByName would otherwise find two candidates under one
  // name. The new node is only named here; the caller still has to add it to the map.
  if (cocos2d::Node* old = map->getChildByName(name)) old->removeFromParent();
  node->setName(name);
}

// True means that the tile's code belongs to this table, even if its skeleton could not be
// created. placeTile then stops instead of trying the ghost island and floor sprite tables.
bool placePubDecoration(cocos2d::Node* map, const TileData& tile)
{
  const auto* found = std::find_if(std::begin(kPubDecorations), std::end(kPubDecorations),
                                   [&](const PubDecoration& d) { return d.occupy == tile.occupyType; });
  if (found == std::end(kPubDecorations)) return false;
  const PubDecoration& decoration = *found;
  const bool stage = decoration.occupy == kPubStage;
  const std::string animation = stage ? "idle" + std::to_string(GameLogic::getStageLevel()) : decoration.animation;
  spine::SkeletonAnimation* skeleton = loopedSkeleton(decoration.file, animation);
  if (!skeleton) return true;
  auto* container = cocos2d::Node::create();
  // The stage has one fixed name so that refreshStageAnimation can find it without knowing its
  // cell; placing a stage on another cell therefore replaces the first. Other pieces carry their
  // cell key and are replaced cell by cell.
  replaceNamed(map, stage ? std::string("stageNode") : "pubDecoration_" + MapLayer::cellKey(tile.getCell()), container);
  // Tags are not unique: cells (1,2) and (2,1) both give 6. Replacement therefore goes by name and
  // not by tag.
  container->setTag(cellTag(tile));
  skeleton->setPosition(decoration.offset);
  if (stage) skeleton->setName("stageAnimation");
  container->addChild(skeleton);
  if (decoration.occupy == kPubTable) {
    const struct {
      const char* animation;
      cocos2d::Vec2 position;
      int z;
    } stools[] = {{"cemian", {-76, -26}, -1}, {"cemian", {76, -26}, -1}, {"zhengmian", {0, -56}, 10}, {"zhengmian", {0, 56}, -1}};
    // The table's own skeleton sits at z 0 in the container, so stools at -1 are drawn behind it
    // and the one at 10 in front.
    for (const auto& stool : stools) {
      if (auto* piece = loopedSkeleton("pub-stool1", stool.animation)) {
        piece->setPosition(stool.position);
        container->addChild(piece, stool.z);
      }
    }
  }
  const cocos2d::Size tileSize = MapManager::getInstance()->getTileSize();
  const cocos2d::Vec2 centre = centreOf(tile.getCell());
  // Steps from the cell's centre to its left or lower edge, then half the footprint back in. With
  // tiles 100 wide, a centre at x 150 and a width of 2, x becomes 150 - 50 + 100 = 200, the middle
  // of both tiles; a width of 1 stays at 150.
  container->setPosition(centre.x - tileSize.width / 2 + decoration.width * tileSize.width / 2,
                         centre.y - tileSize.height / 2 + decoration.height * tileSize.height / 2);
  map->addChild(container, decoration.z);
  return true;
}

bool placePubFloorSprite(cocos2d::Node* map, const TileData& tile)
{
  const auto* found = std::find_if(std::begin(kPubFloorSprites), std::end(kPubFloorSprites),
                                   [&](const auto& entry) { return entry.first == tile.occupyType; });
  if (found == std::end(kPubFloorSprites)) return false;
  auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(found->second);
  if (!sprite) return true;
  const cocos2d::Size tileSize = MapManager::getInstance()->getTileSize();
  constexpr float kGroundDrop = 320;
  sprite->setAnchorPoint(cocos2d::Vec2::ZERO);
  // With its anchor at the lower-left corner, the sprite starts at the tile's lower-left corner
  // and extends right and up. Code 51 is lowered by a further kGroundDrop.
  sprite->setPosition(-tileSize.width / 2, -tileSize.height / 2 - (tile.occupyType == 51 ? kGroundDrop : 0));
  auto* container = cocos2d::Node::create();
  replaceNamed(map, "pubFloor_" + MapLayer::cellKey(tile.getCell()), container);
  container->setTag(cellTag(tile));
  container->addChild(sprite);
  container->setPosition(centreOf(tile.getCell()));
  map->addChild(container, kPubFloorZ);
  return true;
}

// The ghost island's hub map: skeletons placed like the tavern's furniture, drawn above the floor.
struct GhostDecoration {
  int occupy;
  const char* file;
  int width, height;
  float shiftX, shiftY;  // in tiles, after the footprint placing
};

constexpr int kGhostDecorationZ = 100000;
const GhostDecoration kGhostDecorations[] = {
    {44, "ghostisland_thorn01", 9, 1, 0.0f, 0.0f},
    {43, "ghostisland_thorn02", 1, 1, 0.0f, -0.5f},
    {53, "map_ghostisland_cloud", 1, 1, 0.5f, 0.0f},
};

bool placeGhostDecoration(cocos2d::Node* map, const TileData& tile)
{
  const auto* found = std::find_if(std::begin(kGhostDecorations), std::end(kGhostDecorations),
                                   [&](const GhostDecoration& d) { return d.occupy == tile.occupyType; });
  if (found == std::end(kGhostDecorations)) return false;
  spine::SkeletonAnimation* skeleton = loopedSkeleton(found->file, "idle");
  if (!skeleton) return true;
  auto* container = cocos2d::Node::create();
  replaceNamed(map, "ghostDecoration_" + MapLayer::cellKey(tile.getCell()), container);
  container->setTag(cellTag(tile));
  container->addChild(skeleton);
  const cocos2d::Size tileSize = MapManager::getInstance()->getTileSize();
  const cocos2d::Vec2 centre = centreOf(tile.getCell());
  // With tiles 100 wide, code 44 on a cell centred at x 150 lands at 150 - 50 + 450 = 550, the
  // middle of its nine tiles. Code 53 has a width of 1 and a shift of 0.5, so it goes to 200, the
  // tile's right edge.
  container->setPosition(centre.x - tileSize.width / 2 + found->width * tileSize.width / 2 + found->shiftX * tileSize.width,
                         centre.y - tileSize.height / 2 + found->height * tileSize.height / 2 + found->shiftY * tileSize.height);
  map->addChild(container, kGhostDecorationZ);
  return true;
}

}  // namespace

void GameLogic::removeCellNodes(const cocos2d::Vec2& cell, const std::string& key)
{
  // Story pieces are taken down through StoryDecorations. They are recorded in elementMap too, but
  // match none of the casts below, so the code there only drops their entry.
  StoryDecorations::get().removeDrama(cell);
  StoryDecorations::get().removeDecoration(cell);
  cocos2d::Ref* old = elementMap.at(key);
  if (!old) {
    return;
  }
  // Keeps the object alive while the map, its list and its parent let go of it in turn; the
  // release at the end balances this.
  old->retain();
  elementMap.erase(key);
  bool listed = false;
  // Each kind has its own list besides elementMap, and both entries must go together. The node is
  // detached only when its list still held it.
  if (auto* monster = dynamic_cast<MonsterBase*>(old)) {
    listed = monsters.erase(monster);
  } else if (auto* treasure = dynamic_cast<TreasureItem*>(old)) {
    listed = treasures.erase(treasure);
  } else if (auto* event = dynamic_cast<EventObject*>(old)) {
    if (eventObjects.erase(event)) {
      event->removeFromParentAndCleanup(true);
    }
  } else if (auto* npc = dynamic_cast<FloorNpc*>(old)) {
    listed = npcs.erase(npc);
  }
  if (auto* node = dynamic_cast<cocos2d::Node*>(old); node && listed) {
    node->removeFromParentAndCleanup(true);
  }
  old->release();
}

void GameLogic::createTileObjects(const std::vector<TileData*>& tiles, bool fadeIn, float fadeDuration)
{
  for (TileData* tile : tiles) {
    if (tile) {
      placeTile(tile, fadeIn, fadeDuration);
    }
  }
  // Runs once after the loop, so the objects just recorded are covered as well as the older ones.
  applyFogToObjects();
  // The tavern's race figures are placed again over the new objects.
  ZevuziDodOrazeru* racesManager = ZevuziDodOrazeru::getInstance();
  if (racesManager->inBar) {
    racesManager->refreshDrinkingHero();
    racesManager->refreshSongingHero();
  }
}

void GameLogic::placeTile(TileData* tile, bool fadeIn, float fadeDuration)
{
  const cocos2d::Vec2 cell = tile->getCell();
  const std::string key = MapLayer::cellKey(cell);
  const int occupy = tile->occupyType;
  // A tile posted again replaces its node; a treasure already there stays (it may be open).
  const bool keepTreasure = isTreasureType(occupy) && getTreasureAtCell(cell);
  // The treasure lookup has to come before this call, which would empty the cell. A kept treasure
  // also keeps its entries in elementMap and in the treasure list.
  if (!keepTreasure) {
    removeCellNodes(cell, key);
  }
  if (isMonsterType(occupy)) {
    placeMonster(tile);
  } else if (isTreasureType(occupy) && !keepTreasure) {
    placeTreasure(tile, fadeIn, fadeDuration);
  } else if (isEventType(occupy)) {
    placeEventObject(tile, fadeIn, fadeDuration);
  } else if (isNpcType(occupy)) {
    placeNpc(tile, fadeIn, fadeDuration);
  } else if (occupy == OCCUPY_STORY) {
    if (cocos2d::Node* map = mapLayerNode()) placeStoryPiece(StoryDecorations::get().placeDrama(map, tile->objectID, cell), key, fadeIn, fadeDuration);
  } else if (occupy == OCCUPY_DECORATION && !StoryDecorations::isCarpet(tile->objectID)) {
    if (cocos2d::Node* map = mapLayerNode()) placeStoryPiece(StoryDecorations::get().placeDecoration(map, cell), key, fadeIn, fadeDuration);
  } else if (cocos2d::Node* map = mapLayerNode()) {
    // The three placers are tried in turn until one claims the code; a code that none knows places
    // nothing. These pieces are not entered in elementMap, so an earlier one is cleared by
    // replaceNamed and not by removeCellNodes.
    if (!placePubDecoration(map, *tile) && !placeGhostDecoration(map, *tile)) (void)placePubFloorSprite(map, *tile);
  }
  // Runs for every tile type, a kept treasure included, so a posted tile also renews or clears its
  // triggers.
  placeTriggerObjects(tile, fadeIn, fadeDuration);
}

void GameLogic::placeStoryPiece(cocos2d::Node* piece, const std::string& key, bool fadeIn, float fadeDuration)
{
  // Without a piece nothing is recorded, and the cell has no elementMap entry.
  if (!piece) return;
  startFadeIn(piece, fadeIn, fadeDuration);
  // Kept under its cell, as every object of the floor: it shows only near the hero.
  record(key, piece);
}

void GameLogic::placeNpc(TileData* tile, bool fadeIn, float fadeDuration)
{
  cocos2d::Node* map = mapLayerNode();
  const cocos2d::Vec2 cell = tile->getCell();
  FloorNpc* npc = map ? FloorNpc::create(tile->objectID, cell) : nullptr;
  if (!npc) {
    return;
  }
  npc->setName("FloorNpc");
  setDepth(npc);
  // These two stand on cells drawn in front of them.
  if (tile->occupyType == kNpcRaisedOccupy) npc->setLocalZOrder(npc->getLocalZOrder() - kNpcRaisedDepth);
  // Lowers the value setDepth has just given, so it must follow that call. At y 400 an ordinary
  // NPC has 99600, a raised one 99550 and a pond 99400.
  if (tile->occupyType == kNpcPondOccupy) npc->setLocalZOrder(npc->getLocalZOrder() - kNpcPondDepth);
  npc->setTriggered(tile->isTriggered);
  npc->setTag(cellTag(*tile));
  map->addChild(npc, npc->getLocalZOrder());
  npcs.add(npc, cell);
  startFadeIn(npc, fadeIn, fadeDuration);
  record(MapLayer::cellKey(cell), npc);
  // An event's speaker is mirrored by the hero's facing, as an event monster is.
  if (tile->occupyType == OCCUPY_EVENT_DIALOGUE) {
    if (Hero* hero = getHero()) npc->setFlip(hero->getDirection() != kDirectionLeft);
  }
  // A fishingNumber of 4 still plays the idle animation; from 5 on the pond takes the trigger pose
  // as soon as it is placed.
  if (tile->occupyType == kNpcPondOccupy) {
    // A pond fished out stays at its trigger pose.
    if (tile->fishingNumber < kPondFishings) {
      npc->playIdle();
    } else {
      npc->playTrigger();
    }
  }
}

bool GameLogic::removeNpc(FloorNpc* npc, bool removeNode)
{
  if (!npc) {
    return true;
  }
  const auto* entry = npcs.find(npc);
  // The cell is copied out now, because posting the tile or erasing the NPC can end the list entry
  // that this pointer refers to. An NPC missing from the list falls back on its own cell.
  const cocos2d::Vec2 cell = entry ? entry->cell : npc->getVec();
  // The posted tile may take the NPC's node away already (a cleared event speaker's cell).
  npc->retain();
  MapManager::getInstance()->setTileOccupied(cell, true);
  if (removeNode) {
    (void)npcs.erase(npc);
    // RemoveSelf detaches the node when the action is next stepped, not within this call. A node
    // that has already lost its parent is skipped.
    if (npc->getParent()) npc->runAction(cocos2d::RemoveSelf::create());
  }
  npc->release();
  return true;
}

cocos2d::Node* GameLogic::getDecorationAtCell(const cocos2d::Vec2& cell) const { return StoryDecorations::get().decorationAt(cell); }

cocos2d::Node* GameLogic::getDramaObjectAtCell(const cocos2d::Vec2& cell) const { return StoryDecorations::get().dramaAt(cell); }

// Returns true on every path, also for a null or unknown paper, which is only logged. The cell is
// fetched before the tile is posted and the paper forgotten.
bool GameLogic::removeDramaObject(cocos2d::Node* paper)
{
  StoryDecorations& story = StoryDecorations::get();
  cocos2d::Vec2 cell;
  if (!paper || !story.dramaCell(paper, cell)) {
    cocos2d::log("dungeon: the picked-up paper is not found as a story paper");
    return true;
  }
  MapManager::getInstance()->setTileOccupied(cell, true);
  (void)story.forgetDrama(paper);
  return true;
}

// The function-local static is built on first use, so a source can be installed at any point of
// start-up. Until then it is empty, and placeMonster uses difficulty 1.
std::function<int(int)>& GameLogic::ghostDifficultySource()
{
  static std::function<int(int)> source;
  return source;
}

void GameLogic::setGhostDifficultySource(std::function<int(int monsterId)> source) { ghostDifficultySource() = std::move(source); }

std::function<int()>& GameLogic::stageLevelSource()
{
  static std::function<int()> source;
  return source;
}

void GameLogic::setStageLevelSource(std::function<int()> source) { stageLevelSource() = std::move(source); }

// No source, or a source giving 0 or less, counts as level 1. There is no upper limit here, so
// each level the source can return needs its own \"idle<level>\" animation.
int GameLogic::getStageLevel() { return std::max(stageLevelSource() ? stageLevelSource()() : 1, 1); }

// Finds the stage through the two names set in placePubDecoration, so those strings must stay
// equal. Without a game layer, map or stage it does nothing; otherwise it replaces the loop on
// track 0 with the current level's.
void GameLogic::refreshStageAnimation()
{
  GameLayer* layer = GameLayer::getInstance();
  cocos2d::Node* map = layer ? layer->getMapLayer() : nullptr;
  cocos2d::Node* stage = map ? map->getChildByName("stageNode") : nullptr;
  auto* animation = stage ? dynamic_cast<spine::SkeletonAnimation*>(stage->getChildByName("stageAnimation")) : nullptr;
  if (animation) {
    animation->setAnimation(0, "idle" + std::to_string(getStageLevel()), true);
  }
}

void GameLogic::placeMonster(TileData* tile)
{
  cocos2d::Node* map = mapLayerNode();
  GameController* game = GameController::getInstance();
  MonsterManager* factory = MonsterManager::getInstance();
  const int mode = game->getChooseVornMode();
  const int difficulty = game->getChooseDifficulty(mode);
  const int floor = game->getCurrentFloor();
  MonsterBase* monster = nullptr;
  // The tile's type is tested before the mode, so an event monster is made the same way in every
  // mode and passes 0 where the others pass the tile's rare value. Modes 3 and 5 share its factory
  // call but pass false instead of needBack.
  if (tile->occupyType == OCCUPY_EVENT_MONSTER) {
    monster = factory->createEventMonster(tile->objectID, difficulty, floor, tile->needBack, 0);
  } else if (mode == 3 || mode == 5) {
    monster = factory->createEventMonster(tile->objectID, difficulty, floor, false, tile->rare);
  } else if (mode == 4) {
    monster = factory->createGhostIslandMonster(tile->objectID, ghostDifficultySource() ? ghostDifficultySource()(tile->objectID) : 1,
                                                tile->rare);
  } else {
    monster = factory->createMonster(mode, tile->objectID, difficulty, tile->rare);
  }
  if (!monster || !map) {
    return;
  }
  const cocos2d::Vec2 cell = tile->getCell();
  const cocos2d::Vec2 centre = centreOf(cell);
  monster->setName("FloorMonster");
  // A boss stands kBossShift right of the cell's centre and is not lowered; the others stand
  // kActorDrop below it. setDepth follows because it reads this y.
  monster->setPosition(tile->occupyType == OCCUPY_BOSS ? cocos2d::Vec2(centre.x + kBossShift, centre.y)
                                                       : cocos2d::Vec2(centre.x, centre.y - kActorDrop));
  setDepth(monster);
  monster->setVec(cell);
  monster->setBoss(tile->occupyType == OCCUPY_BOSS);
  map->addChild(monster);
  // The view is built after the monster has joined the map. If that fails the monster stays in
  // play with a placeholder look, and is still listed and recorded below.
  if (!monster->initView()) {
    // A monster whose skeleton files are missing still shows where it stands.
    if (auto* look = FloorPlaceholders::makeLook(FloorPlaceholders::kMonsterFrame)) {
      look->setAnchorPoint(cocos2d::Vec2(0.5f, 0.2f));
      monster->addChild(look);
    }
  }
  // An event monster faces the hero: it looks left only when the hero looks left.
  if (tile->occupyType == OCCUPY_EVENT_MONSTER && hero) monster->setFlip(hero->getDirection() != kDirectionLeft);
  monsters.add(monster, cell);
  record(MapLayer::cellKey(cell), monster);
}

void GameLogic::placeTreasure(TileData* tile, bool fadeIn, float fadeDuration)
{
  cocos2d::Node* map = mapLayerNode();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  TreasureItem* treasure = TreasureItemManager::getInstance()->createTreasureItem(
      mode, game->getChooseDifficulty(mode), game->getCurrentFloor(), tile->objectID, tile->occupyType, !tile->isTriggered);
  if (!treasure || !map) {
    return;
  }
  const cocos2d::Vec2 cell = tile->getCell();
  const cocos2d::Vec2 centre = centreOf(cell);
  treasure->setName("FloorTreasure");
  treasure->setPosition(centre.x, centre.y - kActorDrop);
  // Coins and runes lie flat at z 10, under the standing actors; items and essences are sorted by
  // their y like them.
  if (tile->occupyType == OCCUPY_COIN || tile->occupyType == OCCUPY_RUNE) {
    treasure->setLocalZOrder(kLowTreasureZ);
  } else {
    setDepth(treasure);
  }
  // The treasure shows its own look (its skeleton, or a placeholder when the art is missing).
  startFadeIn(treasure, fadeIn, fadeDuration);
  treasure->setVec(cell);
  map->addChild(treasure);
  // The index comes from the list itself, so it can be set only after the treasure has been added.
  treasure->setListIndex(treasures.add(treasure, cell));
  record(MapLayer::cellKey(cell), treasure);
}

void GameLogic::placeEventObject(TileData* tile, bool /*fadeIn*/, float /*fadeDuration*/)
{
  const cocos2d::Vec2 cell = tile->getCell();
  // The index is the list's size before this object joins it: with two objects listed, the new one
  // gets 2. The fade arguments are ignored for this kind.
  auto* object = new EventObject(tile->occupyType, cell, tile->relatedCoordinates, static_cast<int>(eventObjects.objects().size()));
  object->autorelease();
  object->initView();
  eventObjects.add(object, cell);
  record(MapLayer::cellKey(cell), object);
}

void GameLogic::placeTriggerObjects(TileData* tile, bool fadeIn, float fadeDuration)
{
  const cocos2d::Vec2 cell = tile->getCell();
  const std::string key = MapLayer::cellKey(cell);
  const auto old = triggerObjects.find(key);
  // Old trigger nodes go before the checks below, so a tile posted with no triggers still loses
  // those it had.
  if (old != triggerObjects.end()) {
    for (TriggerObjectNode* node : old->second) {
      node->removeFromParent();
    }
    triggerObjects.erase(old);
  }
  cocos2d::Node* map = mapLayerNode();
  if (!map || tile->triggerObjects.empty()) {
    return;
  }
  MapManager* model = MapManager::getInstance();
  // Indexing creates the entry, which is why the empty case has returned already: cells without
  // triggers get no empty list.
  auto& entry = triggerObjects[key];
  for (TriggerObjectData* data : tile->triggerObjects) {
    TriggerObjectNode* node = TriggerObjectNode::create(data);
    if (!node) {
      continue;
    }
    node->setName("FloorTriggerObject");
    node->setCell(cell);
    map->addChild(node, node->getLocalZOrder());
    entry.push_back(node);
    // Each node also collects the cells of the trigger groups that cover its own cell, in addition
    // to the cell set above.
    for (const cocos2d::Vec2& covering : model->getTriggerGroupsCovering(cell)) {
      node->getCells().push_back(covering);
    }
    startFadeIn(node, fadeIn, fadeDuration);
  }
}
