// The dungeon scene on a seeded floor: set-up, objects under the fog, re-posted tiles, the exit
// button, the back key, the camera, the minimap icons of hidden monsters and one floor down.
#include "DungeonTestSupport.h"
#include "../battle/BattleTestSupport.h"

#include <tuple>
#include <unordered_map>

#include "actors/ActorDeeds.h"
#include "actors/DamageLayer.h"
#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "dungeon/events/PlotStepHost.h"
#include "items/GoodsData.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "actors/MonsterBase.h"
#include "actors/TaskEvents.h"
#include "app/ScreenWiring.h"
#include "data/DataController.h"
#include "cocos2d/io/UserDefault.h"
#include "ui/SceneRoute.h"
#include "data/RandomSource.h"
#include "dungeon/views/CameraLayer.h"
#include "dungeon/views/ClippedLayer.h"
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/runtime/FloorNpc.h"
#include "dungeon/runtime/FloorShop.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "../support/HeroPlacement.h"
#include "../support/PlainApplication.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "dungeon/views/WarShadowLayer.h"
#include "dungeon/model/FloorServices.h"
#include "dungeon/views/GameHazeLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapBackgroundLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/MapObjectNode.h"
#include "dungeon/views/MiniMap.h"
#include "dungeon/views/MiniMapLayer.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/dialogs/ItemSkillUsageLayer.h"
#include "dungeon/events/EventObject.h"
#include "ui/BillhintLayer.h"
#include "ui/SoundController.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TriggerObjectData.h"
#include "monsters/MonsterIdLists.h"
#include "state/GameController.h"
#include "state/GameStateLinks.h"
#include "data/HeaderStringConstants.h"
#include "town/NPCNode.h"
#include "town/TownsRootLayer.h"
#include "quests/AchieveEntity.h"
#include "quests/AchievementManager.h"
#include "services/AnalyticsSink.h"
#include "ui/TopBanners.h"
#include "ui/RecordManager.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/UnicodeText.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

using cocos2d::Vec2;

namespace {

constexpr unsigned long long kSeed = 24;

bool isMonsterTile(const TileData* tile)
{
  return tile->occupyType == OCCUPY_MONSTER || tile->occupyType == OCCUPY_BOSS || tile->occupyType == OCCUPY_EVENT_MONSTER;
}

int colourDistance(const cocos2d::Color4B& a, const cocos2d::Color4B& b)
{
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class DungeonScene : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    // The town's nodes and the frame's screens, as the loading screen installs them.
    ScreenWiring::install();
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(false);
    game->setUseTempTable(false);
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(1);
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(kSeed);
    GameLogic::getInstance()->installGameState();
    beforeScene();
    scene = GameLayer::createScene();
    driver.runWithScene(scene);
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    data = MapManager::getInstance()->enterFloor(0);
    ASSERT_NE(data, nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
  }
  // What a case owns before the dungeon screen is made.
  virtual void beforeScene() {}
  // The batch of the dungeon fog's pieces; null without one.
  cocos2d::SpriteBatchNode* fogPieces() const
  {
    WarShadowLayer* fog = layer->getFogLayer();
    cocos2d::Sprite* first = fog ? fog->getShadowSprite(Vec2(0, 0)) : nullptr;
    return first ? dynamic_cast<cocos2d::SpriteBatchNode*>(first->getParent()) : nullptr;
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  GameLayer* layer = nullptr;
  MapData* data = nullptr;
};

// The cell of the visible terrain piece cut under the fog farthest from the entrance; (-1, -1) for none.
Vec2 farthestCutTerrain(MapLayer* map, const MapData* data, const Vec2& entrance)
{
  Vec2 edge(-1, -1);
  for (TileData* tile : data->tiles) {
    for (MapTileTerrain* piece : map->getTerrainAt(tile->getCell())) {
      if (piece->isVisible() && piece->hasDrawnPart() &&
          (edge.x < 0 || tile->getCell().distanceSquared(entrance) > edge.distanceSquared(entrance))) {
        edge = tile->getCell();
      }
    }
  }
  return edge;
}

}  // namespace

// A level-up's burst and a potion's glow end and leave the hero after their animations, also when
// the hero stops all its actions in between (as it does when a fight ends).
TEST_F(DungeonScene, TheHerosEffectsEndWhenTheHeroStopsItsActions)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  const auto effects = [hero] {
    return std::count_if(hero->getChildren().begin(), hero->getChildren().end(),
                         [](cocos2d::Node* child) { return dynamic_cast<spine::SkeletonAnimation*>(child) != nullptr; });
  };
  const auto before = effects();
  hero->runLevelUpBuff();
  hero->runHpOrMpBuff(true);
  ASSERT_EQ(effects(), before + 3) << "the burst, and the glow's back and cover";
  hero->stopAllActions();
  // The longest of them, the burst, lasts a second.
  driver.step(90, 1.0f / 60.0f);
  EXPECT_EQ(effects(), before);
}

// The hero's floating numbers are drawn on the dungeon screen just above the map, a third of the
// shown figure's height over the hero, and follow it when it moves.
TEST_F(DungeonScene, TheHerosNumbersHangOnTheScreenOverTheHero)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->getDamageLayer(), nullptr);
  EXPECT_EQ(hero->beAttack(1, RoleBase::kNoDamage, 2, 0, false), 4);
  DamageLayer* numbers = hero->getDamageLayer();
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->getParent(), layer);
  EXPECT_EQ(numbers->getLocalZOrder(), 2);
  const auto over = [hero] {
    const cocos2d::Vec2 at = hero->getParent()->convertToWorldSpace(hero->getPosition());
    return at + cocos2d::Vec2(0, hero->getCurrentSkeleton()->getBoundingBox().size.height / 3);
  };
  EXPECT_LT(layer->convertToWorldSpace(numbers->getPosition()).distance(over()), 0.01f);
  hero->setPosition(hero->getPosition() + cocos2d::Vec2(30, -20));
  EXPECT_LT(layer->convertToWorldSpace(numbers->getPosition()).distance(over()), 0.01f);
}

TEST_F(DungeonScene, HeroAtTheEntranceMapCentredAndEveryObjectHasItsNode)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  Hero* hero = logic->getHero();
  ASSERT_NE(hero, nullptr);
  const Vec2 entrance = model->getEntrance();
  EXPECT_EQ(hero->getVec(), entrance);
  EXPECT_EQ(hero->getParent(), layer->getMapLayer());
  EXPECT_EQ(hero->getPosition(), model->cellToPosition(entrance) - Vec2(0, 20));
  // Its depth on arrival is the cell centre's, 20 above what its standing point would give.
  EXPECT_EQ(hero->getLocalZOrder(), static_cast<int>(100000 - model->cellToPosition(entrance).y));
  // The entrance's centre is at the window centre.
  const Vec2 onScreen = layer->getMapLayer()->convertToWorldSpace(model->cellToPosition(entrance));
  const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
  EXPECT_NEAR(onScreen.x, window.width / 2, 0.5f);
  EXPECT_NEAR(onScreen.y, window.height / 2, 0.5f);

  int monsterTiles = 0;
  for (TileData* tile : data->tiles) {
    const Vec2 cell = tile->getCell();
    if (isMonsterTile(tile)) {
      ++monsterTiles;
      MonsterBase* monster = logic->getMonsterAtCell(cell);
      ASSERT_NE(monster, nullptr) << cell.x << "," << cell.y;
      EXPECT_EQ(monster->getParent(), layer->getMapLayer());
      EXPECT_EQ(monster->getLocalZOrder(), static_cast<int>(100000 - monster->getPositionY()));
    }
    if (!tile->triggerObjects.empty()) {
      EXPECT_EQ(logic->getTriggerObjectsAtCell(cell).size(), tile->triggerObjects.size());
    }
    const int occupy = tile->occupyType;
    if (occupy == 2 || occupy == 8 || occupy == 11 || (occupy >= 62 && occupy <= 68) || occupy == 30 || occupy == 31 || occupy == 70 ||
        occupy == 72) {
      EXPECT_NE(logic->getEventObjectAtCell(cell), nullptr) << occupy;
    }
  }
  EXPECT_GT(monsterTiles, 0) << "the seeded floor has monsters";
  EXPECT_EQ(logic->getMonsterVec().size(), static_cast<size_t>(monsterTiles));
  // An empty cell answers absent and an empty trigger list.
  EXPECT_EQ(logic->getMonsterAtCell(Vec2(-3, -3)), nullptr);
  EXPECT_TRUE(logic->getTriggerObjectsAtCell(Vec2(-3, -3)).empty());
}

TEST_F(DungeonScene, NothingShowsThroughUnexploredFog)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  int hidden = 0;
  int shown = 0;
  MonsterBase* fogged = nullptr;
  Vec2 foggedCell;
  for (MonsterBase* monster : logic->getMonsterVec()) {
    Vec2 cell;
    ASSERT_TRUE(logic->getCellOf(monster, cell));
    // Only what stands within one cell beyond the hero's sight is shown.
    const bool near = logic->getSight().isCellInHeroSight(cell);
    EXPECT_EQ(monster->isVisible(), near) << cell.x << "," << cell.y;
    near ? ++shown : ++hidden;
    if (!near && !logic->getSight().isCellExplored(cell) && !fogged) {
      fogged = monster;
      foggedCell = cell;
    }
  }
  for (auto& [key, nodes] : logic->getTriggerObjectsMap()) {
    for (TriggerObjectNode* node : nodes) {
      EXPECT_EQ(node->isVisible(), logic->getSight().isCellInHeroSight(node->getVec())) << key;
    }
  }
  ASSERT_GT(hidden, 0);
  ASSERT_NE(fogged, nullptr);

  // Read back: with the fogged monster's cell at the window centre, the fog's colour shows there.
  layer->getMapLayer()->stopAllActions();
  layer->getMapLayer()->setPosition(model->getCenteringOffset(foggedCell));
  driver.step();
  // A point of the monster's body, just above the node's origin.
  const Vec2 probe = fogged->convertToWorldSpace(Vec2(0, 8));
  const cocos2d::Color4B pixel = driver.readPixel(probe);

  // Once the hero stands next to it, the fog opens and the monster's skeleton is drawn there: the
  // pixel differs from the same pixel with the monster hidden, and from the fog.
  logic->updateHeroCell(foggedCell + Vec2(1, 0));
  EXPECT_TRUE(fogged->isVisible());
  driver.step();
  const cocos2d::Color4B seen = driver.readPixel(probe);
  fogged->setVisible(false);
  driver.step();
  const cocos2d::Color4B floor = driver.readPixel(probe);
  fogged->setVisible(true);
  EXPECT_GT(colourDistance(seen, floor), 40) << int(seen.r) << "/" << int(seen.g) << "/" << int(seen.b);
  EXPECT_GT(colourDistance(seen, pixel), 40) << int(pixel.r) << "/" << int(pixel.g) << "/" << int(pixel.b);
}

// Entering a cell: the wall object on the cell above plays its trigger, only nodes near the hero
// stay shown, the backdrop's blocks outside the window stop; the same cell again does nothing, and
// a boss floor hides nothing by distance.
TEST_F(DungeonScene, EnteringACellTriggersTheObjectAboveAndShowsOnlyWhatIsNearTheHero)
{
  GameLogic* logic = GameLogic::getInstance();
  MapLayer* map = layer->getMapLayer();
  ASSERT_NE(map, nullptr);
  const Vec2 start = logic->getSight().getHeroCell();
  TileData* step = nullptr;
  TileData* above = nullptr;
  for (TileData* tile : data->tiles) {
    TileData* up = data->tileAt(tile->x, tile->y + 1);
    if (tile->type == TILE_GROUND && tile->getCell() != start && up && up->type == TILE_WALL && up->mapObjectID.empty() &&
        tile->getCell().distance(start) > 12) {
      step = tile;
      above = up;
      break;
    }
  }
  ASSERT_NE(step, nullptr);
  constexpr int kTorch = 201;  // a repeatable wall object that plays "trigger"
  above->mapObjectID = {kTorch};
  map->updateMapObject(above, true);
  MapObjectNode* torch = map->getObjectNodeAt(above->getCell());
  ASSERT_NE(torch, nullptr);
  ASSERT_FALSE(torch->isTriggering());

  MapBackgroundLayer* background = layer->getMapBackground();
  ASSERT_NE(background, nullptr);
  layer->showBackground(background->getBackgroundType());
  const cocos2d::Rect mapBox = map->getBoundingBox();
  EXPECT_EQ(background->getPosition(), Vec2(mapBox.getMidX(), mapBox.getMidY()));
  EXPECT_EQ(background->getAnchorPoint(), Vec2(0.5f, 0.5f));
  for (MapBackgroudBlock* block : background->getBlocks()) block->setVisible(true);

  logic->updateHeroCell(step->getCell());
  EXPECT_TRUE(torch->isTriggering());
  int near = 0;
  int far = 0;
  for (MonsterBase* monster : logic->getMonsterVec()) {
    Vec2 cell;
    ASSERT_TRUE(logic->getCellOf(monster, cell));
    const bool inSight = logic->getSight().isCellInHeroSight(cell);
    EXPECT_EQ(monster->isVisible(), inSight) << cell.x << "," << cell.y;
    inSight ? ++near : ++far;
  }
  EXPECT_GT(far, 0);
  const long shownBlocks = std::count_if(background->getBlocks().begin(), background->getBlocks().end(),
                                         [](MapBackgroudBlock* block) { return block->isVisible(); });
  EXPECT_GT(shownBlocks, 0);
  // Every block under the window around the hero (the map follows the hero) stays shown.
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const Vec2 heroAt = map->convertToWorldSpace(MapManager::getInstance()->cellToPosition(step->getCell()));
  const cocos2d::Rect window(heroAt.x - win.width / 2, heroAt.y - win.height / 2, win.width, win.height);
  for (MapBackgroudBlock* block : background->getBlocks()) {
    const cocos2d::Rect box = cocos2d::RectApplyTransform(cocos2d::Rect(Vec2::ZERO, block->getContentSize()), block->getNodeToWorldTransform());
    if (box.intersectsRect(window)) {
      EXPECT_TRUE(block->isVisible()) << box.origin.x << "," << box.origin.y;
    }
  }
  EXPECT_LT(shownBlocks, MapBackgroundLayer::kColumns * MapBackgroundLayer::kRows);

  // The same cell again: no visibility pass.
  for (MonsterBase* monster : logic->getMonsterVec()) monster->setVisible(true);
  logic->updateHeroCell(step->getCell());
  for (MonsterBase* monster : logic->getMonsterVec()) EXPECT_TRUE(monster->isVisible());

  // On a boss floor every node keeps its visibility whatever its distance.
  GameController::getInstance()->setCurrentFloor(1001);
  logic->updateHeroCell(start);
  for (MonsterBase* monster : logic->getMonsterVec()) EXPECT_TRUE(monster->isVisible());
  GameController::getInstance()->setCurrentFloor(1);
}

// Setting a floor up applies every buff's effect again: a stale sum is replaced by the sum the
// buffs give.
TEST_F(DungeonScene, SettingAFloorUpSumsTheBuffsAgain)
{
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->setCritical(999);  // a stale sum
  ASSERT_TRUE(GameLogic::getInstance()->setupMap(1));
  const int afterSetUp = buffs->getCritical();
  buffs->updateBuffAttribute(false, nullptr);
  EXPECT_EQ(afterSetUp, buffs->getCritical());
  EXPECT_NE(afterSetUp, 999);
}

TEST_F(DungeonScene, ARepostedTileReplacesItsNodeAndSetUpAgainKeepsOneMapLayer)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  TileData* monsterTile = nullptr;
  for (TileData* tile : data->tiles) {
    if (isMonsterTile(tile) && logic->getMonsterAtCell(tile->getCell())) {
      monsterTile = tile;
      break;
    }
  }
  ASSERT_NE(monsterTile, nullptr);
  const size_t before = logic->getMonsterVec().size();
  const auto countAt = [&](const Vec2& position) {
    int n = 0;
    for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
      n += child->getName() == "FloorMonster" && child->getPosition() == position ? 1 : 0;
    }
    return n;
  };
  const Vec2 position = logic->getMonsterAtCell(monsterTile->getCell())->getPosition();
  std::vector<TileData*> tiles{monsterTile};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  EXPECT_EQ(countAt(position), 1);
  EXPECT_EQ(logic->getMonsterVec().size(), before);

  // A trap on a re-posted tile is replaced too, never doubled.
  auto* trap = new TriggerObjectData();
  trap->autorelease();
  trap->type = 7;
  monsterTile->triggerObjects.pushBack(trap);
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  ASSERT_EQ(logic->getTriggerObjectsAtCell(monsterTile->getCell()).size(), 1u);
  TriggerObjectNode* node = logic->getTriggerObjectsAtCell(monsterTile->getCell()).front();
  EXPECT_EQ(node->getParent(), layer->getMapLayer());
  int trapNodes = 0;
  for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
    trapNodes += child->getName() == "FloorTriggerObject" && child->getPosition() == node->getPosition() ? 1 : 0;
  }
  EXPECT_EQ(trapNodes, 1);
  // Taken off the floor at once: gone from the registry and the map.
  EXPECT_TRUE(logic->removeTriggerObject(node, true, false));
  EXPECT_TRUE(logic->getTriggerObjectsAtCell(monsterTile->getCell()).empty());
  monsterTile->triggerObjects.clear();

  // A second set-up of the same floor reuses the map layer, its holder and the background.
  MapLayer* map = layer->getMapLayer();
  cocos2d::Node* background = layer->getMapBackground();
  Hero* hero = logic->getHero();
  std::string look = "armour_05";
  hero->setSkin(look);
  ASSERT_TRUE(logic->setupMap(1));
  EXPECT_EQ(layer->getMapLayer(), map);
  EXPECT_EQ(layer->getMapBackground(), background);
  EXPECT_EQ(countAt(position), 1);
  EXPECT_EQ(hero->getParent(), map);
  const auto skin = [hero] {
    const spine::spSkin* shown = hero->getSideSkeleton()->getSkeleton()->skin;
    return shown ? std::string(shown->name) : std::string();
  };
  EXPECT_EQ(skin(), look) << "a hero still on the map keeps its look";
  // Placed anew, the hero wears its worn goods: the last armour's skin, else "default".
  std::string worn = "default";
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(1001)) {
    if (goods->getPart() == 3) worn = goods->getSkin();
  }
  ASSERT_NE(worn, look);
  hero->retain();
  hero->removeFromParent();
  ASSERT_TRUE(logic->setupMap(1));
  hero->release();
  EXPECT_EQ(hero->getParent(), map);
  EXPECT_EQ(skin(), worn);
}

// The backdrop takes the floor's style up to 10 (a style above 10 shows backdrop 1). In mode 1 at
// difficulty 3 the style is (floor - 1) / 20 + 6: floor 80 has style 9, floor 81 style 10.
TEST_F(DungeonScene, TheBackdropShowsTheFloorsStyleUpToTen)
{
  // The deep styles' lit objects load with their floors (the log guard fails a missing one).
  GameLogic* logic = GameLogic::getInstance();
  GameController::getInstance()->setChooseDifficulty(1, 3);
  MapBackgroundLayer* background = layer->getMapBackground();
  ASSERT_NE(background, nullptr);
  for (const int floor : {80, 81}) {
    SCOPED_TRACE(floor);
    const int style = (floor - 1) / 20 + 6;
    ASSERT_EQ(MapManager::getInstance()->getMapStyleForFloor(floor, 3, 1), style);
    ASSERT_TRUE(logic->setupMap(floor));
    EXPECT_EQ(background->getBackgroundType(), style);
  }
  GameController::getInstance()->setChooseDifficulty(1, 1);
}

// An NPC's depth follows its own height, less 50 for occupant 16 and 200 for the fish pond (57);
// it carries its cell's tag; a pond fished five times or more stands at its trigger pose.
TEST_F(DungeonScene, NpcsStandAtTheirDepthAndAFishedPondAtItsTriggerPose)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  TileData* free = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->getCell() != model->getHeroCoord()) {
      free = tile;
      break;
    }
  }
  ASSERT_NE(free, nullptr);
  struct Case {
    int occupy;
    int fishings;
    int lowered;
    const char* animation;
  };
  const Case cases[] = {{OCCUPY_NPC, 0, 0, nullptr}, {16, 0, 50, nullptr}, {57, 4, 200, "idle_1"}, {57, 5, 200, "trigger"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.occupy * 10 + c.fishings);
    free->occupyType = c.occupy;
    free->objectID = 9100;
    free->fishingNumber = c.fishings;
    std::vector<TileData*> tiles{free};
    model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
    auto* npc = dynamic_cast<NPCNode*>(logic->getNpcAtCell(free->getCell()));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->getLocalZOrder(), static_cast<int>(100000 - npc->getPositionY()) - c.lowered);
    EXPECT_EQ(npc->getTag(), (free->x + 1) * (free->y + 1)) << "the cell's tag";
    if (c.animation) {
      ASSERT_NE(npc->getSkeleton(), nullptr);
      spine::spTrackEntry* entry = npc->getSkeleton()->getCurrent(1);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->animation->name, c.animation);
    }
  }
  free->occupyType = OCCUPY_NONE;
  free->objectID = 0;
  free->fishingNumber = 0;
  std::vector<TileData*> tiles{free};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  EXPECT_EQ(logic->getNpcAtCell(free->getCell()), nullptr);
}

// Clearing the floor's objects takes every monster, treasure and NPC off the map and out of the
// lists and empties the element map.
TEST_F(DungeonScene, ClearingTheFloorsObjectsTakesTheNpcsMonstersAndTreasuresAway)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  TileData* free = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->getCell() != model->getHeroCoord()) free = tile;
  }
  ASSERT_NE(free, nullptr);
  free->occupyType = OCCUPY_NPC;
  free->objectID = 9100;
  std::vector<TileData*> tiles{free};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  cocos2d::Node* npc = logic->getNpcAtCell(free->getCell());
  ASSERT_NE(npc, nullptr);
  ASSERT_FALSE(logic->getMonsterVec().empty());
  std::vector<cocos2d::Node*> held{npc, logic->getMonsterVec().front()};
  if (!logic->getTreasureVec().empty()) held.push_back(logic->getTreasureVec().front());
  for (cocos2d::Node* node : held) node->retain();
  logic->clearFloorObjects();
  EXPECT_EQ(logic->getNpcAtCell(free->getCell()), nullptr);
  EXPECT_TRUE(logic->getNpcVec().empty());
  EXPECT_TRUE(logic->getMonsterVec().empty());
  EXPECT_TRUE(logic->getTreasureVec().empty());
  EXPECT_TRUE(logic->getElementMap().empty());
  for (cocos2d::Node* node : held) {
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
  }
  free->occupyType = OCCUPY_NONE;
  free->objectID = 0;
}

// A floor's shopkeeper stands behind his counter: down the middle of the pair, what he draws is
// one piece from his head to the counter's foot, with no floor showing between figure and desk.
TEST_F(DungeonScene, TheFloorsShopkeeperStandsBehindHisCounter)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  TileData* free = nullptr;
  for (int direction = 0; direction < 4 && !free; ++direction) {
    TileData* tile = model->getTileData(MapManager::stepCell(model->getHeroCoord(), direction, 1));
    if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && !logic->getMonsterAtCell(tile->getCell())) free = tile;
  }
  ASSERT_NE(free, nullptr) << "a free cell beside the hero, in its light";
  free->occupyType = OCCUPY_NPC;
  free->objectID = 6001;
  std::vector<TileData*> tiles{free};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  auto* npc = dynamic_cast<NPCNode*>(logic->getNpcAtCell(free->getCell()));
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(npc->getChildByName("ShopDesk"), nullptr);
  driver.step(2);
  const Vec2 root = npc->getParent()->convertToWorldSpace(npc->getPosition());
  const cocos2d::Rect column(std::round(root.x) - 8, std::round(root.y) - 80, 16, 240);
  const auto drawn = [&](bool shown) {
    npc->setVisible(shown);
    cocos2d::Director::getInstance()->redraw();
    return cocos2d::Director::getInstance()->getOpenGLView()->readPixels(column).rgba;
  };
  const std::vector<uint8_t> without = drawn(false);
  const std::vector<uint8_t> with = drawn(true);
  const size_t row = static_cast<size_t>(column.size.width) * 4;
  ASSERT_EQ(with.size(), row * static_cast<size_t>(column.size.height));
  int first = -1, last = -1, gap = 0, run = 0;
  for (size_t y = 0; y * row < with.size(); ++y) {
    const bool changed = !std::equal(with.begin() + y * row, with.begin() + (y + 1) * row, without.begin() + y * row);
    if (!changed) {
      ++run;
      continue;
    }
    if (first >= 0) gap = std::max(gap, run);
    first = first < 0 ? static_cast<int>(y) : first;
    last = static_cast<int>(y);
    run = 0;
  }
  ASSERT_GE(first, 0) << "the shopkeeper is drawn";
  EXPECT_GT(last - first, 60) << "figure and counter";
  EXPECT_LE(gap, 2) << "the floor shows between the shopkeeper and his counter";
  free->occupyType = OCCUPY_NONE;
  free->objectID = 0;
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
}

TEST_F(DungeonScene, ExitButtonShowsWhenTheExitIsSightedAndLeadsDown)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  TileData* exitTile = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_EXIT) {
      exitTile = tile;
      break;
    }
  }
  ASSERT_NE(exitTile, nullptr);
  // Far from the exit and before it was seen, the button is hidden.
  if (!logic->getSight().isCellExplored(exitTile->getCell())) {
    EXPECT_FALSE(layer->getExitNode()->isVisible());
  }
  Vec2 near = exitTile->getCell();
  for (int direction = 0; direction < 4; ++direction) {
    TileData* next = model->getTileData(MapManager::stepCell(exitTile->getCell(), direction, 1));
    if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE) {
      near = next->getCell();
      break;
    }
  }
  logic->updateHeroCell(near);
  EXPECT_TRUE(logic->isExitSighted());
  EXPECT_TRUE(layer->getExitNode()->isVisible());

  // A busy hero only gets a tip; an idle one is offered the floor's stair cards first.
  logic->getHero()->setStatus(2);
  layer->onExitClicked();
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
  logic->getHero()->setStatus(0);
  layer->onExitClicked();
  EXPECT_EQ(logic->getHero()->getHeroStatus(), 5);
  cocos2d::Node* goDown = driver.findNode("DownstairsGoDown");
  ASSERT_NE(goDown, nullptr);
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  driver.tap(goDown->getParent()->convertToWorldSpace(goDown->getPosition()));
  // The hero leaves the floor: controls off until it arrives on the next one.
  EXPECT_EQ(logic->getHero()->getHeroStatus(), 5);
  EXPECT_FALSE(layer->getUiLayer()->isControlEnabled());
  driver.step(2);
  EXPECT_NE(layer->getChildByName("SceneSwitchNode"), nullptr);
  EXPECT_FALSE(layer->getExitNode()->isVisible());
  for (int frame = 0; frame < 180 && GameController::getInstance()->getCurrentFloor() == 1; ++frame) {
    driver.step();
  }
  EXPECT_EQ(GameController::getInstance()->getCurrentFloor(), 2);
  for (int frame = 0; frame < 180 && layer->isSwitchingFloor(); ++frame) {
    driver.step();
  }
  // The visit of the new floor is the one user action the floor change reports.
  AnalyticsSink::setEnabled(false);
  std::vector<std::string> events;
  std::ifstream sink(AnalyticsSink::filePath());
  for (std::string line; std::getline(sink, line);) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    if (!d.HasParseError() && d.HasMember("call") && std::string(d["call"].GetString()) == "event") {
      events.push_back(d["properties"]["name"].GetString());
    }
  }
  EXPECT_EQ(events, std::vector<std::string>{"useact_enter_vorn"});
  EXPECT_EQ(logic->getHero()->getHeroStatus(), 0);
  EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());

  // The new floor is set up and saved: a fresh floor model restores it with the hero's cell.
  MapData* second = model->enterFloor(0);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, data);
  EXPECT_EQ(logic->getHero()->getVec(), model->getEntrance());
  FloorStateValues state;
  state.currentFloor = 2;
  MapManager restored(&state);
  restored.restoreFloor();
  ASSERT_NE(restored.enterFloor(0), nullptr);
  EXPECT_EQ(restored.getEntrance(), logic->getHero()->getVec());
}

namespace {

// The game state's dungeon services, as the game's wiring installs them.
class RunSaveServices : public GameStateLinks::Services {
 public:
  int floorGameMode() override { return MapManager::getInstance()->getGameMode(); }
  bool saveRunData(int what) override { return GameLogic::getInstance()->reloadAllData(what); }
  bool isFreePacks() override { return false; }
  std::string digestOf(const std::string&) override { return {}; }
};

}  // namespace

// Going down from a special floor of the main mode takes the archive point that a later death
// may go back to; a busy hero's click takes nothing.
TEST_F(DungeonScene, GoingDownFromASpecialFloorTakesTheArchivePoint)
{
  RunSaveServices services;
  GameStateLinks::install(nullptr, &services);
  const std::string archive = DataController::getWritableFilePath(kArchivePointName);
  std::filesystem::remove(archive);
  GameLogic* logic = GameLogic::getInstance();
  TileData* exitTile = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_EXIT) exitTile = tile;
  }
  ASSERT_NE(exitTile, nullptr);
  logic->updateHeroCell(exitTile->getCell());
  ASSERT_TRUE(layer->getExitNode()->isVisible());
  GameController* game = GameController::getInstance();
  game->setCurrentFloor(2005);
  logic->getHero()->setStatus(2);
  layer->onExitClicked();
  EXPECT_FALSE(std::filesystem::exists(archive));

  // The cards are those of floor 1; the way down is taken from floor 2005.
  game->setCurrentFloor(1);
  logic->getHero()->setStatus(0);
  layer->onExitClicked();
  cocos2d::Node* goDown = driver.findNode("DownstairsGoDown");
  ASSERT_NE(goDown, nullptr);
  game->setCurrentFloor(2005);
  EXPECT_FALSE(std::filesystem::exists(archive)) << "only going down takes it";
  driver.tap(goDown->getParent()->convertToWorldSpace(goDown->getPosition()));
  EXPECT_TRUE(std::filesystem::exists(archive));
  EXPECT_TRUE(GameController::getInstance()->verifyDBFileCorrectness(kArchivePointName));
  GameStateLinks::install(nullptr, nullptr);
  std::filesystem::remove(archive);
}

// The exit's shadow pulses once when the button shows (0.3 s up to full, 0.1 s back), not on
// each later step of the hero while the exit stays reachable.
TEST_F(DungeonScene, TheExitShadowPulsesOnceEachTimeTheButtonShows)
{
  GameLogic* logic = GameLogic::getInstance();
  TileData* exitTile = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_EXIT) exitTile = tile;
  }
  ASSERT_NE(exitTile, nullptr);
  layer->getExitNode()->setVisible(false);
  logic->updateHeroCell(exitTile->getCell());
  ASSERT_TRUE(layer->getExitNode()->isVisible());
  cocos2d::Node* shadow = layer->getExitNode()->getChildByName("exitShadowSp");
  ASSERT_NE(shadow, nullptr);
  EXPECT_FLOAT_EQ(shadow->getScale(), 0.9f);
  EXPECT_EQ(shadow->getOpacity(), 178);
  driver.step(18);  // 0.3 s: the first half has ended
  EXPECT_NEAR(shadow->getScale(), 1.0f, 0.01f);
  EXPECT_GT(shadow->getNumberOfRunningActions(), 0);
  driver.step(7);
  EXPECT_EQ(shadow->getNumberOfRunningActions(), 0);
  EXPECT_FLOAT_EQ(shadow->getScale(), 0.9f);
  EXPECT_EQ(shadow->getOpacity(), 178);

  logic->updateHeroCell(exitTile->getCell());
  EXPECT_TRUE(layer->getExitNode()->isVisible());
  EXPECT_EQ(shadow->getNumberOfRunningActions(), 0) << "no pulse while it stays shown";
}

// Once the hero has stood near the exit, the exit stays found and reachable on that floor: six
// cells away again, with every way to it walled off, the button stays. Clearing the floor's
// flags finds it anew.
TEST_F(DungeonScene, TheExitStaysFoundAndReachableOnceTheHeroWasNearIt)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  const TileData* exitTile = data->firstExit();
  ASSERT_NE(exitTile, nullptr);
  const Vec2 exitCell = exitTile->getCell();
  logic->updateHeroCell(exitCell);
  ASSERT_TRUE(logic->isExitSighted());
  ASSERT_TRUE(logic->isExitReachable());
  ASSERT_TRUE(layer->getExitNode()->isVisible());

  // A ground cell 6 cells from the exit in x or in y, no farther in the other.
  Vec2 far(-1, -1);
  for (const TileData* tile : data->tiles) {
    const float dx = std::fabs(tile->getCell().x - exitCell.x);
    const float dy = std::fabs(tile->getCell().y - exitCell.y);
    if (tile->type == TILE_GROUND && std::max(dx, dy) == 6.0f) {
      far = tile->getCell();
      break;
    }
  }
  ASSERT_GE(far.x, 0.0f) << "the floor has a cell 6 cells from the exit";
  for (int direction = 0; direction < 4; ++direction) {
    TileData* side = model->getTileData(MapManager::stepCell(exitCell, direction, 1));
    if (side) side->type = TILE_WALL;
  }
  ASSERT_FALSE(FloorChecks::isExitReachable(*data, far, nullptr)) << "no way leads to the exit";
  logic->updateHeroCell(far);
  EXPECT_TRUE(logic->isExitSighted());
  EXPECT_TRUE(logic->isExitReachable());
  EXPECT_TRUE(layer->getExitNode()->isVisible());

  logic->clearFloorFlags();
  layer->refreshExitNode();
  EXPECT_FALSE(logic->isExitSighted());
  EXPECT_FALSE(logic->isExitReachable());
  EXPECT_FALSE(layer->getExitNode()->isVisible());
}

// The only way to the exit passes a hidden monster's cell: while the monster hides, the exit
// counts as reachable.
TEST_F(DungeonScene, AHiddenMonsterThatHasNotShownItselfLeavesTheExitReachable)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  const Vec2 exitCell = data->firstExit()->getCell();
  const auto freeGround = [&](const Vec2& c) {
    const TileData* tile = model->getTileData(c);
    return tile && tile->getCell() == c && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && !logic->getMonsterAtCell(c);
  };
  int way = -1;
  for (int d = 0; d < 4 && way < 0; ++d) {
    if (freeGround(MapManager::stepCell(exitCell, d, 1)) && freeGround(MapManager::stepCell(exitCell, d, 2))) way = d;
  }
  ASSERT_GE(way, 0) << "two free cells in a row beside the exit";
  const Vec2 lairCell = MapManager::stepCell(exitCell, way, 1);
  const Vec2 stand = MapManager::stepCell(exitCell, way, 2);
  for (const Vec2& c : {exitCell, lairCell}) {
    for (int d = 0; d < 4; ++d) {
      const Vec2 side = MapManager::stepCell(c, d, 1);
      TileData* tile = model->getTileData(side);
      if (side != exitCell && side != lairCell && side != stand && tile && tile->getCell() == side) tile->type = TILE_WALL;
    }
  }
  TileData* lair = model->getTileData(lairCell);
  lair->occupyType = OCCUPY_MONSTER;
  lair->objectID = MonsterIdLists::kHiddenMonsterIds.front();
  logic->createTileObjects({lair}, false, 0.0f);
  ASSERT_NE(logic->getMonsterAtCell(lairCell), nullptr);
  ASSERT_EQ(logic->getMonsterAtCell(lairCell)->getMonsterState(), MonsterBase::kStateHidden);
  logic->clearFloorFlags();
  logic->updateHeroCell(stand);
  ASSERT_TRUE(logic->isExitSighted());
  EXPECT_TRUE(logic->isExitReachable());
}

// The second mode's floor: its exit is never sighted, so the downstairs button never shows,
// even beside an explored exit a way leads to.
class DungeonSceneSecondMode : public DungeonScene {
 protected:
  void beforeScene() override
  {
    GameController::getInstance()->setChooseVornMode(2);
    GameController::getInstance()->setChooseDifficulty(2, 1);
  }
};

TEST_F(DungeonSceneSecondMode, TheExitButtonStaysHiddenBesideAReachableExit)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  ASSERT_EQ(model->getVornMode(), 2);
  const TileData* exitTile = data->firstExit();
  ASSERT_NE(exitTile, nullptr);
  const Vec2 exitCell = exitTile->getCell();
  Vec2 beside(-1, -1);
  for (int direction = 0; direction < 4 && beside.x < 0; ++direction) {
    const TileData* next = model->getTileData(MapManager::stepCell(exitCell, direction, 1));
    if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE) beside = next->getCell();
  }
  ASSERT_GE(beside.x, 0.0f);
  logic->updateHeroCell(beside);
  ASSERT_TRUE(logic->getSight().isCellExplored(exitCell));
  ASSERT_TRUE(FloorChecks::isExitReachable(*data, beside, nullptr));
  EXPECT_FALSE(logic->isExitSighted());
  EXPECT_FALSE(logic->isExitReachable());
  EXPECT_FALSE(layer->getExitNode()->isVisible());
}

TEST_F(DungeonScene, BackKeyAsksBeforeLeavingAndCancelResumes)
{
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  auto* dialog = dynamic_cast<TipsLayer*>(driver.findNode("LeaveDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->hasCancel);
  // The back key on the dialog cancels it; the dungeon stays.
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  EXPECT_EQ(driver.findNode("LeaveDialog"), nullptr);
  EXPECT_EQ(GameLayer::getInstance(), layer);
}

// An event's shake moves the map in the dungeon; on a hub map (the dungeon layer under the town's
// buttons) the town view shakes instead, five times by 5 points.
TEST_F(DungeonScene, AnEventShakesTheMapInTheDungeonAndTheTownViewElsewhere)
{
  cocos2d::Node* holder = layer->getMapHolder();
  const Vec2 start = holder->getPosition();
  std::vector<std::pair<int, float>> townShakes;
  PlotStepHost::setCampView({[&townShakes](int times, float amplitude) { townShakes.emplace_back(times, amplitude); }, [] {}});
  GameController* game = GameController::getInstance();
  PlotStepHost host;
  game->setLocation(2);
  host.shakeView();
  driver.step(3);
  EXPECT_NE(holder->getPosition(), start);
  EXPECT_TRUE(townShakes.empty());
  driver.step(60);
  EXPECT_EQ(holder->getPosition(), start);

  game->setLocation(1);
  host.shakeView();
  driver.step(3);
  EXPECT_EQ(holder->getPosition(), start) << "the map stays";
  EXPECT_EQ(townShakes, (std::vector<std::pair<int, float>>{{5, 5.0f}}));
  game->setLocation(2);
  ScreenWiring::install();
}

TEST_F(DungeonScene, CameraPanReturnsToTheHeroAndShakeComesBack)
{
  MapManager* model = MapManager::getInstance();
  CameraLayer* camera = CameraLayer::getInstance();
  ASSERT_NE(camera, nullptr);
  cocos2d::Node* holder = layer->getMapHolder();
  const Vec2 heroOffset = model->getCenteringOffset(GameLogic::getInstance()->getHero()->getVec());
  const Vec2 target = heroOffset + Vec2(240, -160);
  // The event holds the hero; the camera's way back gives control again.
  Hero* hero = GameLogic::getInstance()->getHero();
  PlotStepHost host;
  host.pauseHeroForEvent();
  ASSERT_EQ(hero->getHeroStatus(), Hero::kPaused);
  camera->moveCameraToEventTarget(target, 0.2f, 0);
  driver.step(14);  // 0.23 s: at the target
  EXPECT_NEAR((holder->getPosition() + layer->getMapLayer()->getPosition()).x, target.x, 1);
  EXPECT_NEAR((holder->getPosition() + layer->getMapLayer()->getPosition()).y, target.y, 1);
  driver.step(60);  // 1.23 s: the way back not yet ended
  EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused);
  driver.step(30);  // 1.0 s wait and 0.2 s back
  EXPECT_NEAR((holder->getPosition() + layer->getMapLayer()->getPosition()).x, heroOffset.x, 1);
  EXPECT_NEAR((holder->getPosition() + layer->getMapLayer()->getPosition()).y, heroOffset.y, 1);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());

  // Five cycles of four 0.04 s moves and the way back end where the shake began.
  const Vec2 start = holder->getPosition();
  camera->shakeScreen(5, 5, nullptr);
  driver.step(3);
  EXPECT_NE(holder->getPosition(), start);
  driver.step(60);
  EXPECT_EQ(holder->getPosition(), start);
  // An endless shake stops when the holder is reset.
  camera->shakeScreen(-1, 5, nullptr);
  driver.step(20);
  layer->resetMapPosition();
  driver.step(5);
  EXPECT_EQ(holder->getPosition(), Vec2::ZERO);
}

namespace {

// A mission notes panel that counts how often it was unfolded.
class UnfoldCounter : public DungeonNotesPanel {
 public:
  void keepAbove(float) override {}
  static UnfoldCounter* create(int* unfolds)
  {
    auto* panel = new UnfoldCounter();
    panel->_unfolds = unfolds;
    if (!panel->init()) {
      delete panel;
      return nullptr;
    }
    panel->autorelease();
    return panel;
  }
  void foldPanel() override {}
  void unfoldPanel() override { ++*_unfolds; }
  void refreshTaskList() override {}

 private:
  int* _unfolds = nullptr;
};

class DungeonSceneWithNotes : public DungeonScene {
 protected:
  void beforeScene() override
  {
    DungeonNotesPanel::setMaker([this]() -> DungeonNotesPanel* { return UnfoldCounter::create(&unfolds); });
  }
  void TearDown() override
  {
    DungeonScene::TearDown();
    DungeonNotesPanel::setMaker(nullptr);
  }
  int unfolds = 0;
};

}  // namespace

// The pan back of a boss introduction ends with the haze renewed, the bars fading and the notes
// panel unfolded at once; the bars are gone 0.8 s later.
TEST_F(DungeonSceneWithNotes, TheBossIntroductionUnfoldsTheNotesWhenThePanBackEnds)
{
  ASSERT_NE(layer->getNotesPanel(), nullptr);
  CameraLayer* camera = CameraLayer::getInstance();
  ASSERT_NE(camera, nullptr);
  const Vec2 target = MapManager::getInstance()->getCenteringOffset(GameLogic::getInstance()->getHero()->getVec()) + Vec2(200, 0);
  GameHazeLayer* haze = layer->getHazeLayer();
  haze->retain();  // kept, so that the fresh one cannot take its address
  // Wait 0.5 s, pan 0.5 s; the callback's pan back waits 4.5 s and takes 1.0 s: it ends at 6.5 s.
  camera->moveCameraToBoss(target, 0.5f, 0.5f);
  driver.step(static_cast<int>(6.4f * 60));
  EXPECT_EQ(unfolds, 0) << "still on the way back at 6.4 s";
  EXPECT_EQ(layer->getHazeLayer(), haze);
  driver.step(static_cast<int>(0.2f * 60));
  EXPECT_EQ(unfolds, 1) << "unfolded as the pan back ended";
  EXPECT_NE(layer->getHazeLayer(), haze) << "a fresh haze";
  EXPECT_NE(camera->getTopBar(), nullptr) << "the bars are still fading";
  driver.step(60);
  EXPECT_EQ(camera->getTopBar(), nullptr);
  EXPECT_EQ(camera->getBottomBar(), nullptr);
  EXPECT_EQ(unfolds, 1) << "once";
  haze->release();
}

// The item bar and the status panel share depth 997; the panel, added after the bar, draws over it.
TEST_F(DungeonScene, TheStatusPanelDrawsOverTheItemBar)
{
  GameItemLayer* items = layer->getGameItemLayer();
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_TRUE(items && status->getParent() == layer);
  EXPECT_EQ(items->getLocalZOrder(), 997);
  EXPECT_EQ(status->getLocalZOrder(), 997);
  layer->sortAllChildren();
  const auto& children = layer->getChildren();
  EXPECT_LT(children.getIndex(items), children.getIndex(status));
}

// The hidden big map stays paused when the screen comes back from a dialog; opened it runs.
TEST_F(DungeonScene, TheHiddenBigMapStaysPausedWhenTheScreenResumes)
{
  cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
  layer->openBigMap();
  MiniMap* big = layer->getBigMiniMap();
  ASSERT_NE(big, nullptr);
  int ticks = 0;
  big->schedule([&ticks](float) { ++ticks; }, "pauseProbe");
  driver.step(2);
  EXPECT_GT(ticks, 0);
  layer->updateMiniMap();
  ASSERT_TRUE(scheduler->isTargetPaused(big));
  layer->onExitTransitionDidStart();
  layer->onExit();
  layer->onEnter();
  layer->onEnterTransitionDidFinish();
  EXPECT_TRUE(scheduler->isTargetPaused(big)) << "hidden, it stays paused";
  const int hidden = ticks;
  driver.step(3);
  EXPECT_EQ(ticks, hidden);
  layer->openBigMap();
  driver.step(2);
  EXPECT_GT(ticks, hidden) << "opened, it runs";
  big->unschedule("pauseProbe");
  layer->updateMiniMap();
}

TEST_F(DungeonScene, AMonstersBoxGoesWhenTheBigMapOpens)
{
  GameLayer::setMonsterBoxMaker([](MonsterBase*) -> cocos2d::Node* { return cocos2d::Node::create(); });
  ASSERT_FALSE(GameLogic::getInstance()->getMonsterVec().empty());
  layer->showMonsterBoxLayerWithMonster(GameLogic::getInstance()->getMonsterVec().front());
  GameLayer::setMonsterBoxMaker(nullptr);
  ASSERT_NE(layer->getChildByName(GameLayer::kMonsterBoxName), nullptr);
  driver.step(2);
  cocos2d::Sprite* frame = layer->getSmallMiniMap()->getFrame();
  ASSERT_NE(frame, nullptr);
  driver.tap(frame->convertToWorldSpace(Vec2(frame->getContentSize() / 2)));
  driver.step();
  ASSERT_TRUE(layer->getBigMiniMap()->isVisible());
  EXPECT_EQ(layer->getChildByName(GameLayer::kMonsterBoxName), nullptr);
}

// The box of a long-pressed monster closes on a key, and that key is its own: the back key that
// closes it opens no quit dialog; the next one does.
TEST_F(DungeonScene, AMonstersBoxClosesOnAKeyThatAsksNothingElse)
{
  GameLayer::setMonsterBoxMaker([](MonsterBase*) -> cocos2d::Node* { return cocos2d::Node::create(); });
  ASSERT_FALSE(GameLogic::getInstance()->getMonsterVec().empty());
  layer->showMonsterBoxLayerWithMonster(GameLogic::getInstance()->getMonsterVec().front());
  GameLayer::setMonsterBoxMaker(nullptr);
  ASSERT_NE(layer->getChildByName(GameLayer::kMonsterBoxName), nullptr);
  driver.step();
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  EXPECT_EQ(layer->getChildByName(GameLayer::kMonsterBoxName), nullptr);
  EXPECT_EQ(driver.findNode("LeaveDialog"), nullptr);
  driver.step();
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  EXPECT_NE(driver.findNode("LeaveDialog"), nullptr) << "with the box gone the back key asks again";
}

// The quit dialog marks the screen as paused under another screen until it is answered; the
// screen's end clears the mark and leaves no top-level screen kind set.
TEST_F(DungeonScene, TheQuitDialogMarksTheScreenPausedAndTheScreensEndLeavesNoSceneKind)
{
  GameController* game = GameController::getInstance();
  EXPECT_EQ(game->getLocation(), 2);
  EXPECT_FALSE(game->getIsBagOpened());
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  ASSERT_NE(driver.findNode("LeaveDialog"), nullptr);
  EXPECT_TRUE(game->getIsBagOpened());
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  ASSERT_EQ(driver.findNode("LeaveDialog"), nullptr);
  EXPECT_FALSE(game->getIsBagOpened()) << "cancelled, the screen runs again";
  driver.step();
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  ASSERT_NE(driver.findNode("LeaveDialog"), nullptr);
  ASSERT_TRUE(game->getIsBagOpened());
  // The dungeon screen goes with its scene, the dialog still open.
  cocos2d::Director::getInstance()->replaceScene(cocos2d::Scene::create());
  driver.step(2);
  ASSERT_EQ(GameLayer::getInstance(), nullptr);
  layer = nullptr;
  EXPECT_FALSE(game->getIsBagOpened());
  EXPECT_EQ(game->getLocation(), 3);
}

// The map scrolls over the buffs' move time only when that is above 0.000001 s, else over 0.25 s:
// a buff sum slowing the step past a standstill gives a negative time, which the scroll does not take.
TEST_F(DungeonScene, AScrollTakesTheBuffsMoveTimeOnlyWhenItIsPositive)
{
  struct Restore {
    ~Restore()
    {
      (void)VornBuffManager::getInstance()->clearAll();
      BuffTables::clearOverrides();
    }
  } restore;
  constexpr int kFaster = 5000440;
  constexpr int kStandstill = 5000441;
  // Move speed +25: 100 / 125 x 0.25 = 0.2 s. With -225 more: 100 / (100 - 200) x 0.25 = -0.25 s.
  battletest::putRows({{kFaster, battletest::Row(0, 0, 0, 0, {21}, {25})},
                       {kStandstill, battletest::Row(0, 0, 0, 0, {21}, {-225})}});
  MapManager* model = MapManager::getInstance();
  Hero* hero = GameLogic::getInstance()->getHero();
  const Vec2 start = hero->getVec();
  Vec2 beside(-1, -1);
  for (int direction = 0; direction < 4 && beside.x < 0; ++direction) {
    if (model->getTileData(MapManager::stepCell(start, direction, 1))) beside = MapManager::stepCell(start, direction, 1);
  }
  ASSERT_GE(beside.x, 0);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const struct {
    int addedBuff;
    float moveTime;
    float scroll;
  } cases[] = {{0, 0.0f, 0.25f}, {kFaster, 0.2f, 0.2f}, {kStandstill, -0.25f, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scroll);
    if (c.addedBuff) buffs->addBuff(c.addedBuff);
    ASSERT_NEAR(buffs->getMoveTime(), c.moveTime, 1e-6f);
    for (const Vec2& cell : {beside, start}) {
      hero->setVec(cell);
      const Vec2 before = layer->getMapLayer()->getPosition();
      const Vec2 target = model->getCenteringOffset(cell);
      ASSERT_GT(before.distance(target), 1.0f);
      layer->moveMaps();
      // Frames of 10 ms: the action's first frame starts it, each later one advances it.
      const int frames = static_cast<int>(std::lround(c.scroll * 100));
      driver.step(frames - 1, 0.01f);
      EXPECT_GT(layer->getMapLayer()->getPosition().distance(target), 0.5f) << "still on its way";
      driver.step(3, 0.01f);
      EXPECT_LT(layer->getMapLayer()->getPosition().distance(target), 0.01f);
    }
  }
}

// The switch sound rings when the big map opens; the floor-change transition does not ring it.
TEST_F(DungeonScene, TheBigMapRingsTheSwitchSoundAndTheFloorChangeDoesNot)
{
  constexpr int kSwitchSound = 140;
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  layer->showSceneSwitch();
  for (int frame = 0; frame < 240 && layer->isSwitchingFloor(); ++frame) driver.step();
  EXPECT_FALSE(layer->isSwitchingFloor());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kSwitchSound), 0);
  sounds.clear();
  layer->openBigMap();
  SoundController::setRequestListener({});
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kSwitchSound), 1);
  layer->updateMiniMap();
}

// An item skill of a kind the screen does not run itself is aimed on the targeting layer, which
// answers; nothing is reported before.
TEST_F(DungeonScene, AnItemSkillOfAnyOtherKindIsAimedOnTheTargetingLayer)
{
  constexpr int kOtherKind = 2025;
  std::vector<bool> reports;
  layer->useItemSkill(kOtherKind, [&reports](bool done) { reports.push_back(done); });
  EXPECT_TRUE(reports.empty());
  ItemSkillUsageLayer* aiming = layer->getItemSkillUsageLayer();
  ASSERT_NE(aiming, nullptr);
  EXPECT_EQ(aiming->getParent(), layer);
  EXPECT_EQ(aiming->getLocalZOrder(), GameLayer::kItemSkillUsageZ);
  EXPECT_EQ(aiming->getType(), kOtherKind);
  aiming->cancel();
  EXPECT_EQ(reports, std::vector<bool>{false});
}

// The rules object's removals: an opened treasure's cell is handled also when the treasure is not
// on the current list (which it then reports); removing an event object or an NPC that is not
// listed succeeds, the NPC's cell handled too.
TEST_F(DungeonScene, RemovalsFromTheFloorMarkTheCellAlsoForObjectsNotListed)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  std::vector<TileData*> free;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && !tile->isTriggered &&
        tile->getCell() != model->getHeroCoord()) {
      free.push_back(tile);
    }
  }
  ASSERT_GE(free.size(), 3u);
  TreasureItem* foreign = TreasureItem::create();
  ASSERT_NE(foreign, nullptr);
  foreign->setVec(free[0]->getCell());
  EXPECT_FALSE(logic->markTreasureOpened(foreign));
  EXPECT_TRUE(free[0]->isTriggered) << "marked although it is not listed";
  EXPECT_FALSE(free[1]->isTriggered);
  if (!logic->getTreasureVec().empty()) {
    TreasureItem* listed = logic->getTreasureVec().front();
    EXPECT_TRUE(logic->markTreasureOpened(listed));
    EXPECT_TRUE(model->getTileData(listed->getVec())->isTriggered);
  }
  auto* absent = new EventObject(1, free[1]->getCell(), {}, 0);
  EXPECT_TRUE(logic->removeEventObject(absent));
  absent->release();
  // An NPC that is not listed: its own cell is handled, and the removal succeeds.
  FloorNpc* stranger = FloorNpc::create(9100, free[2]->getCell());
  ASSERT_NE(stranger, nullptr);
  ASSERT_EQ(logic->getNpcAtCell(free[2]->getCell()), nullptr);
  EXPECT_TRUE(logic->removeNpc(stranger, false));
  EXPECT_TRUE(free[2]->isTriggered);
}

// The hero leaves the rules object without its three views: a hero still held elsewhere shows nothing.
TEST_F(DungeonScene, RemovingTheHeroTakesItsViewsOff)
{
  GameLogic* logic = GameLogic::getInstance();
  Hero* hero = logic->getHero();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->getFrontSkeleton(), nullptr);
  hero->retain();
  logic->removeHero();
  EXPECT_EQ(logic->getHero(), nullptr);
  EXPECT_EQ(hero->getParent(), nullptr);
  EXPECT_EQ(hero->getFrontSkeleton(), nullptr);
  EXPECT_EQ(hero->getBackSkeleton(), nullptr);
  EXPECT_EQ(hero->getSideSkeleton(), nullptr);
  hero->release();
  logic->removeHero();  // without a hero: nothing
  EXPECT_EQ(logic->getHero(), nullptr);
}

// The ghost island's hub map: walked under the town's buttons, without the dungeon's own.
class DungeonSceneOnTheGhostHub : public DungeonScene {
 protected:
  void beforeScene() override
  {
    GameController* game = GameController::getInstance();
    game->setChooseVornMode(4);
    game->setIsSpecialFloor(true);
    game->setCurrentFloor(200000);
  }
  void TearDown() override
  {
    DungeonScene::TearDown();
    GameController::getInstance()->setIsSpecialFloor(false);
  }
};

TEST_F(DungeonSceneOnTheGhostHub, TheTownsButtonsLieOnTopAndTheDungeonsOwnAreHidden)
{
  driver.step(2);
  ASSERT_EQ(GameController::getInstance()->getCurrentFloor(), 200000);
  const cocos2d::Node* parts[] = {layer->getSmallMiniMap(), layer->getBigMiniMap(), layer->getExitNode(), layer->getGameItemLayer()};
  for (const cocos2d::Node* hidden : parts) {
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible()) << hidden->getName();
  }
  EXPECT_TRUE(layer->getNotesPanel() == nullptr || !layer->getNotesPanel()->isVisible());
  EXPECT_NE(GameStatusLayer::getInstance()->getParent(), layer) << "the status panel stays where it was";
  auto* town = dynamic_cast<TownsRootLayer*>(layer->getChildByName("TownsRootLayer"));
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->getLocalZOrder(), 999);
  EXPECT_FALSE(town->isCampRole()) << "the buttons only: no ring, no town hero";
  EXPECT_EQ(driver.findNode("TownHero"), nullptr);
  EXPECT_NE(GameLogic::getInstance()->getHero(), nullptr);
  // The big map, opened, stays hidden.
  layer->openBigMap();
  EXPECT_FALSE(layer->getBigMiniMap()->isVisible());
  // One back key asks one question.
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step();
  int dialogs = 0;
  for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) dialogs += dynamic_cast<TipsLayer*>(child) ? 1 : 0;
  EXPECT_EQ(dialogs, 1);
}

// The hub keeps the dungeon's bill hint: the town's buttons laid over it bring none of their own.
TEST_F(DungeonSceneOnTheGhostHub, TheBillHintStandsOnTheHubToo)
{
  driver.step(2);
  BillhintLayer* hint = layer->getBillhint();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getParent(), layer);
  EXPECT_EQ(hint->getLocalZOrder(), GameLayer::kBillHintZ);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(driver.findNode("TownBillHint"), nullptr);
}

// On the hub a step's sight marks its cells explored but opens no fog on the small minimap.
TEST_F(DungeonSceneOnTheGhostHub, AStepsSightOpensNoFogOnTheSmallMinimap)
{
  MiniMap* small = layer->getSmallMiniMap();
  ASSERT_TRUE(small && small->getFogLayer());
  const WarShadowLayer* fog = small->getFogLayer();
  FloorSight& sight = GameLogic::getInstance()->getSight();
  const auto fogTotal = [fog](const Vec2& cell) { return fog->getShadowTileData(cell - fog->getOrigin()).getTotal(); };
  // A cell of the hub the hero has not seen yet.
  const TileData* far = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->type == TILE_GROUND && !sight.isCellExplored(tile->getCell()) && fog->isInGrid(tile->getCell() - fog->getOrigin())) {
      far = tile;
      break;
    }
  }
  ASSERT_NE(far, nullptr);
  ASSERT_EQ(fogTotal(far->getCell()), 0);
  GameLogic::getInstance()->updateHeroCell(far->getCell());
  EXPECT_TRUE(sight.isCellExplored(far->getCell()));
  EXPECT_EQ(fogTotal(far->getCell()), 0) << "the minimap's fog stays closed";
}

// The hub draws no terrain: its ground and back wall are the island's two pictures on the "&" and
// "*" cells. The walkable cells in the window round the hero show ground, not the black behind.
TEST_F(DungeonSceneOnTheGhostHub, TheGroundRoundTheHeroIsDrawn)
{
  driver.step(30);
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  MapLayer* map = layer->getMapLayer();
  const cocos2d::Size window = cocos2d::Director::getInstance()->getVisibleSize();
  const cocos2d::Size tile = map->getTileSize();
  constexpr float kHazeEdge = 160;
  int seen = 0;
  std::vector<std::string> black;
  for (TileData* cell : data->tiles) {
    if (cell->type != 1 && cell->type != 2) continue;
    const Vec2 centre((cell->x + 0.5f) * tile.width, (cell->y + 0.5f) * tile.height);
    const Vec2 at = map->convertToWorldSpace(centre);
    // The haze darkens the window's top and bottom edges on purpose.
    if (at.x < 0 || at.y < kHazeEdge || at.x >= window.width || at.y >= window.height - kHazeEdge) continue;
    ++seen;
    const cocos2d::Color4B pixel = driver.readPixel(at);
    if (pixel.r + pixel.g + pixel.b < 24) black.push_back(MapLayer::cellKey(cell->getCell()));
  }
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/ghost_hub_ground.png");
  ASSERT_GT(seen, 20) << "the island's walkable cells in the window";
  // The town's buttons over the map may be dark where they stand; the ground is everywhere else.
  EXPECT_LE(black.size() * 10, static_cast<size_t>(seen)) << black.size() << " of " << seen << " cells black, the first "
                                                          << black.front();
}

// With a pet owned the item bar has its pet button; the black bars hide it until they have faded.
class DungeonSceneWithPet : public DungeonScene {
 protected:
  void beforeScene() override { ASSERT_NE(PetManager::getInstance()->obtainPet(101, false), nullptr); }
  void TearDown() override
  {
    DungeonScene::TearDown();
    PetManager::dropTables();
  }
};

TEST_F(DungeonSceneWithPet, ThePetArrivesBesideTheHeroOneDepthBehindTheEntranceCentre)
{
  Pet* pet = PetManager::getInstance()->getBattlePet();
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_TRUE(pet && hero);
  const Vec2 centre = MapManager::getInstance()->cellToPosition(MapManager::getInstance()->getEntrance());
  EXPECT_EQ(pet->getParent(), layer->getMapLayer());
  EXPECT_EQ(pet->getPosition(), Vec2(centre.x - 20, centre.y - 20));
  EXPECT_EQ(pet->getLocalZOrder(), static_cast<int>(100000 - centre.y - 1));
  EXPECT_FLOAT_EQ(pet->getScale(), 0.5f) << "pet 101 is drawn at half size";
  // Any other companion is drawn at 0.65.
  PetManager* pets = PetManager::getInstance();
  Pet* other = pets->obtainPet(102, false);
  ASSERT_NE(other, nullptr);
  pets->toggleBattlePet(other, false);
  ASSERT_EQ(pets->getBattlePet(), other);
  ASSERT_EQ(pets->placePetOnMap(layer->getMapLayer(), hero), other);
  EXPECT_FLOAT_EQ(other->getScale(), 0.65f);
}

TEST_F(DungeonSceneWithPet, TheBlackBarsHideThePetButtonUntilTheyHaveFaded)
{
  CameraLayer* camera = CameraLayer::getInstance();
  GameItemLayer* items = layer->getGameItemLayer();
  ASSERT_TRUE(camera && items);
  ASSERT_TRUE(items->isPetButtonVisible());
  camera->showUpBottomBlackBar();
  EXPECT_FALSE(items->isPetButtonVisible());
  camera->showUpBottomBlackBar();  // the bars are replaced, the button stays hidden
  EXPECT_FALSE(items->isPetButtonVisible());
  camera->dismissUpBottomBlackBar();
  driver.step(36);  // 0.6 s of the 0.8 s fade
  EXPECT_FALSE(items->isPetButtonVisible());
  driver.step(24);
  EXPECT_EQ(camera->getBottomBar(), nullptr);
  EXPECT_TRUE(items->isPetButtonVisible());
}

// The top bar reaches 200 points below the visible top, the bottom bar 170 above the visible
// bottom; both are black and fade in over 0.8 s; only touches on them are swallowed.
TEST_F(DungeonScene, TheBlackBarsCoverTheirBandsFadeInAndSwallowOnlyTheirTouches)
{
  CameraLayer* camera = CameraLayer::getInstance();
  ASSERT_NE(camera, nullptr);
  const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Rect visible = cocos2d::Director::getInstance()->getOpenGLView()->getVisibleRect();
  camera->showUpBottomBlackBar();
  cocos2d::LayerColor* top = camera->getTopBar();
  cocos2d::LayerColor* bottom = camera->getBottomBar();
  ASSERT_TRUE(top && bottom);
  const float topHeight = window.height - (visible.origin.y + visible.size.height) + 200;
  EXPECT_EQ(top->getContentSize(), cocos2d::Size(window.width, topHeight));
  EXPECT_EQ(top->getPosition(), Vec2(0, window.height - topHeight));
  EXPECT_EQ(bottom->getContentSize(), cocos2d::Size(window.width, visible.origin.y + 170));
  EXPECT_EQ(bottom->getPosition(), Vec2::ZERO);
  for (cocos2d::LayerColor* bar : {top, bottom}) {
    EXPECT_EQ(bar->getColor(), cocos2d::Color3B::BLACK);
    EXPECT_EQ(bar->getOpacity(), 0);
  }
  driver.step(24);  // 0.4 s: half way
  EXPECT_NEAR(top->getOpacity(), 128, 6);
  driver.step(30);
  EXPECT_EQ(top->getOpacity(), 255);
  EXPECT_EQ(bottom->getOpacity(), 255);
  cocos2d::Touch touch;
  touch.setTouchInfo(0, window.width / 2, window.height - (top->getPositionY() + topHeight / 2));
  EXPECT_TRUE(camera->onTouchBegan(&touch, nullptr)) << "on the top bar";
  touch.setTouchInfo(0, window.width / 2, window.height - 85);
  EXPECT_TRUE(camera->onTouchBegan(&touch, nullptr)) << "on the bottom bar";
  touch.setTouchInfo(0, window.width / 2, window.height / 2);
  EXPECT_FALSE(camera->onTouchBegan(&touch, nullptr)) << "between the bars";
  camera->dismissUpBottomBlackBar();
  driver.step(60);
  EXPECT_EQ(camera->getTopBar(), nullptr);
}

TEST_F(DungeonScene, AShakeVisitsItsFourSidesEachCycleAndRunsItsActionAfterTheWayBack)
{
  CameraLayer* camera = CameraLayer::getInstance();
  ASSERT_NE(camera, nullptr);
  cocos2d::Node* holder = layer->getMapHolder();
  holder->setPosition(Vec2(30, -20));
  const Vec2 p = holder->getPosition();
  const float a = 7;
  int done = 0;
  camera->shakeScreen(2, a, cocos2d::CallFunc::create([&done] { ++done; }));
  driver.step(1, 0.0f);  // an action's first frame starts its clock
  const Vec2 sides[] = {p + Vec2(a, 0), p + Vec2(0, a), p + Vec2(-a, 0), p + Vec2(0, -a)};
  for (int move = 0; move < 8; ++move) {
    driver.step(1, 0.04f);
    EXPECT_NEAR(holder->getPosition().x, sides[move % 4].x, 0.3f) << move;
    EXPECT_NEAR(holder->getPosition().y, sides[move % 4].y, 0.3f) << move;
    EXPECT_EQ(done, 0) << move;
  }
  driver.step(1, 0.04f);
  EXPECT_NEAR(holder->getPosition().distance(p), 0, 0.3f);
  driver.step(1, 0.001f);
  EXPECT_EQ(done, 1);

  // No cycles: one 0.04 s move back to where the holder stands, then the action.
  camera->shakeScreen(0, a, cocos2d::CallFunc::create([&done] { ++done; }));
  driver.step(1, 0.0f);
  driver.step(1, 0.03f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(holder->getPosition(), p);
  driver.step(1, 0.02f);
  EXPECT_EQ(done, 2);
}

// The passing shadow comes back every 5 to 15 s, about half of the passes mirrored.
// The haze stands in the window's centre, stretched to the window's height on a phone only.
TEST(HazeCycle, ThePhoneStretchesTheHazeToTheWindowHeightATabletDoesNot)
{
  struct Case {
    const char* what;
    cocos2d::Size frame;
    bool tablet;
  };
  const Case cases[] = {{"a tall phone", cocos2d::Size(1125, 2436), false}, {"a tablet", cocos2d::Size(768, 1024), true}};
  cocos2d::testing::TestDriver driver;
  cocos2d::GLView* view = driver.getView();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(640, 1136, cocos2d::ResolutionPolicy::FIXED_WIDTH);
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    ASSERT_NE(window.height, 1136.0f) << "the case tells the two rules apart";
    GameHazeLayer* haze = GameHazeLayer::create();
    ASSERT_TRUE(haze && haze->getHaze());
    EXPECT_EQ(haze->getHaze()->getPosition(), Vec2(window.width / 2, window.height / 2));
    EXPECT_FLOAT_EQ(haze->getHaze()->getScaleY(), c.tablet ? 1.0f : window.height / 1136.0f);
  }
  view->setFrameSize(640, 1136);
  view->setDesignResolutionSize(640, 1136, cocos2d::ResolutionPolicy::EXACT_FIT);
}

// A flash thins the haze (and a narrowed view) to 100 within 0.11 s, holds it 1 s, and brings it
// back to 255 over 2 s.
TEST(HazeCycle, AFlashThinsTheHazeAndTheNarrowedViewAndBringsThemBack)
{
  RandomSource::getInstance()->seed(kSeed);
  cocos2d::testing::TestDriver driver;
  auto* scene = cocos2d::Scene::create();
  GameHazeLayer* haze = GameHazeLayer::create();
  ASSERT_NE(haze, nullptr);
  scene->addChild(haze);
  driver.runWithScene(scene);
  haze->showViewReduce();
  ASSERT_TRUE(haze->getHaze() && haze->getViewReduce());
  haze->flashHaze();
  driver.step(1, 0.0f);
  const auto both = [&](float expected, float within, const char* when) {
    EXPECT_NEAR(haze->getHaze()->getOpacity(), expected, within) << when;
    EXPECT_NEAR(haze->getViewReduce()->getOpacity(), expected, within) << when;
  };
  driver.step(1, 0.2f);
  both(100, 1, "thinned");
  driver.step(1, 0.8f);
  both(100, 1, "held at 1.0 s");
  driver.step(1, 1.11f);  // 2.11 s: half way back
  both(177.5f, 3, "half way back");
  driver.step(1, 1.2f);
  both(255, 0, "back at 3.31 s");
}

TEST(HazeCycle, PassesComeFiveToFifteenSecondsApartAndAboutHalfAreMirrored)
{
  RandomSource::getInstance()->seed(kSeed);
  cocos2d::testing::TestDriver driver;
  auto* scene = cocos2d::Scene::create();
  GameHazeLayer* haze = GameHazeLayer::create();
  ASSERT_NE(haze, nullptr);
  scene->addChild(haze);
  driver.runWithScene(scene);
  spine::SkeletonAnimation* skeleton = haze->getHaze();
  ASSERT_NE(skeleton, nullptr);
  constexpr float kDt = 0.2f;
  std::vector<float> starts;
  int mirrored = 0;
  spine::spTrackEntry* last = skeleton->getCurrent(0);
  float t = 0;
  for (int frame = 0; frame < 3000 && starts.size() < 31; ++frame) {
    driver.step(1, kDt);
    t += kDt;
    spine::spTrackEntry* entry = skeleton->getCurrent(0);
    if (entry != last && entry && std::string(entry->animation->name) == "fx-shadow2") {
      starts.push_back(t);
      if (skeleton->getScaleX() < 0) ++mirrored;
    }
    last = entry;
  }
  ASSERT_EQ(starts.size(), 31u);
  EXPECT_GE(starts[0], 5 - kDt);
  EXPECT_LE(starts[0], 15 + kDt);
  float shortest = 100, longest = 0;
  for (size_t i = 1; i < starts.size(); ++i) {
    const float gap = starts[i] - starts[i - 1];
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
    EXPECT_GE(gap, 5 - 1.5f * kDt) << i;
    EXPECT_LE(gap, 15 + 1.5f * kDt) << i;
  }
  EXPECT_LT(shortest, 7) << "the pauses spread over the whole range";
  EXPECT_GT(longest, 13);
  // 31 passes at 50 in 101: well inside 7 to 24 for a fair draw.
  EXPECT_GE(mirrored, 7);
  EXPECT_LE(mirrored, 24);
}

TEST_F(DungeonScene, HazePassesUnmirrorAndTheNarrowedViewGoesAfterItsEnd)
{
  GameHazeLayer* haze = layer->getHazeLayer();
  ASSERT_NE(haze, nullptr);
  ASSERT_NE(haze->getHaze(), nullptr);
  EXPECT_EQ(haze->getParent(), layer);
  EXPECT_EQ(haze->getLocalZOrder(), GameLayer::kHazeZ);
  // Several passes, mirrored or not: each ends with the haze facing right again.
  for (int pass = 0; pass < 6; ++pass) {
    haze->runShadow();
    haze->getHaze()->stopAllActions();
    haze->runShadow();
    driver.step(100);  // the 1.5 s pass is over, the next one is at least 5 s away
    EXPECT_GT(haze->getHaze()->getScaleX(), 0) << pass;
  }
  haze->showViewReduce();
  spine::SkeletonAnimation* view = haze->getViewReduce();
  ASSERT_NE(view, nullptr);
  haze->showViewReduce();
  EXPECT_EQ(haze->getViewReduce(), view);
  haze->removeViewReduce();
  haze->showViewReduce();  // still ending: nothing new
  EXPECT_EQ(haze->getViewReduce(), view);
  driver.step(40);  // 0.5 s end, then the deferred removal
  EXPECT_EQ(haze->getViewReduce(), nullptr);
  EXPECT_EQ(haze->getChildByName("ViewReduce"), nullptr);
}

// A disguised or hidden monster's icon follows its actor's state; an id on both lists is a chest.
TEST_F(DungeonScene, HiddenMonstersShowAChestOrNothingUntilTheyAreRevealed)
{
  TileData* lair = nullptr;
  MonsterBase* monster = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->occupyType != OCCUPY_MONSTER || tile->isTriggered) continue;
    monster = GameLogic::getInstance()->getMonsterAtCell(tile->getCell());
    if (monster) {
      lair = tile;
      break;
    }
  }
  ASSERT_NE(lair, nullptr);
  const int savedId = lair->objectID;
  const int savedState = monster->getMonsterState();
  struct Case {
    int id;
    int state;
    const char* icon;
  };
  const Case cases[] = {{1009, 0, "ui_icon_minimap_goldenchest.png"}, {1009, 1, "ui_icon_minimap_monster.png"},
                        {1015, 0, ""},  {1015, 1, "ui_icon_minimap_monster.png"},
                        {300112, 0, "ui_icon_minimap_goldenchest.png"}, {300063, 0, ""}};
  for (const Case& c : cases) {
    lair->objectID = c.id;
    monster->setMonsterState(c.state);
    EXPECT_EQ(MiniMapLayer::iconOfTile(*lair), c.icon) << c.id << " in state " << c.state;
  }
  lair->objectID = savedId;
  monster->setMonsterState(savedState);
}

TEST_F(DungeonScene, AStepMovesTheHeroAndOpensTheFog)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  Hero* hero = logic->getHero();
  const Vec2 start = hero->getVec();
  int moved = -1;
  for (int direction = 0; direction < 4 && moved < 0; ++direction) {
    TileData* next = model->getTileData(MapManager::stepCell(start, direction, 1));
    if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE && !logic->getMonsterAtCell(next->getCell())) {
      moved = direction;
    }
  }
  ASSERT_GE(moved, 0);
  const Vec2 target = MapManager::stepCell(start, moved, 1);
  ASSERT_NE(layer->getMapBackground(), nullptr);
  const Vec2 mapBefore = layer->getMapLayer()->getPosition();
  const Vec2 backBefore = layer->getMapBackground()->getPosition();
  EXPECT_EQ(layer->moveHero(moved, 0), 1);
  EXPECT_EQ(hero->getVec(), target);
  layer->stopHero();
  driver.step(20);  // one step of 0.25 s
  EXPECT_EQ(hero->getHeroStatus(), 0);
  EXPECT_EQ(hero->getPosition(), model->cellToPosition(target) - Vec2(0, 20));
  EXPECT_EQ(model->getHeroCoord(), target);
  EXPECT_TRUE(logic->getSight().isCellExplored(target));
  const Vec2 onScreen = layer->getMapLayer()->convertToWorldSpace(model->cellToPosition(target));
  EXPECT_NEAR(onScreen.x, 320, 1);
  EXPECT_NEAR(onScreen.y, 568, 1);
  // The background scrolls 0.7 of the map's way; a hero already centred starts no scroll.
  const Vec2 mapShift = layer->getMapLayer()->getPosition() - mapBefore;
  const Vec2 backShift = layer->getMapBackground()->getPosition() - backBefore;
  ASSERT_GT(mapShift.length(), 1.0f);
  EXPECT_NEAR(backShift.x, 0.7f * mapShift.x, 0.01f);
  EXPECT_NEAR(backShift.y, 0.7f * mapShift.y, 0.01f);
  layer->moveMaps();
  EXPECT_EQ(layer->getMapLayer()->getNumberOfRunningActions(), 0);
  EXPECT_EQ(layer->getMapBackground()->getNumberOfRunningActions(), 0);
  // A busy hero does not step; a wall refuses the step.
  hero->setStatus(5);
  EXPECT_EQ(layer->moveHero(moved, 0), 0);
  hero->setStatus(0);
  for (int direction = 0; direction < 4; ++direction) {
    TileData* next = model->getTileData(MapManager::stepCell(target, direction, 1));
    if (next && next->type == TILE_WALL) {
      EXPECT_EQ(layer->moveHero(direction, 0), 0);
      EXPECT_EQ(hero->getVec(), target);
      break;
    }
  }
}

TEST_F(DungeonScene, ADeadMonsterLeavesTheListsAndItsCell)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  ASSERT_FALSE(logic->getMonsterVec().empty());
  MonsterBase* monster = logic->getMonsterVec().front();
  monster->retain();
  Vec2 cell;
  ASSERT_TRUE(logic->getCellOf(monster, cell));
  const size_t before = logic->getMonsterVec().size();
  EXPECT_TRUE(logic->removeMonsterTriggers(monster));
  EXPECT_EQ(logic->getMonsterAtCell(cell), nullptr);
  EXPECT_EQ(logic->getMonsterVec().size(), before - 1);
  EXPECT_EQ(model->getTileData(cell)->occupyType, OCCUPY_NONE);
  EXPECT_EQ(logic->getElementMap().at(MapLayer::cellKey(cell)), nullptr);
  // Not listed any more: nothing to remove.
  EXPECT_FALSE(logic->removeMonsterTriggers(monster));
  monster->release();
}

// The run's save writes the floor model only when asked with 1; a floor change (2) and the end of
// a run (3) leave the saved floor as it was.
TEST_F(DungeonScene, TheRunsSaveWritesTheFloorOnlyWhenAskedWithOne)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  DataController::setIsCrash(true);
  const Vec2 first = model->getHeroCoord();
  ASSERT_TRUE(logic->reloadAllData(1));
  TileData* other = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->reachable() && tile->getCell() != first) other = tile;
  }
  ASSERT_NE(other, nullptr);
  const auto savedHeroCell = [] {
    FloorStateValues state;
    state.currentFloor = 1;
    MapManager restored(&state);
    restored.restoreFloor();
    return restored.enterFloor(0) ? restored.getEntrance() : Vec2(-1, -1);
  };
  ASSERT_EQ(savedHeroCell(), first);
  model->setHeroCoord(other->getCell());
  for (const int what : {2, 3}) {
    SCOPED_TRACE(what);
    (void)logic->reloadAllData(what);
    EXPECT_EQ(savedHeroCell(), first);
  }
  ASSERT_TRUE(logic->reloadAllData(1));
  EXPECT_EQ(savedHeroCell(), other->getCell());
  model->setHeroCoord(first);
  DataController::setIsCrash(false);
}

// The save asked with 1 writes the floor as it stands, whether or not a run is marked as under way.
TEST_F(DungeonScene, TheRunsSaveWithOneWritesTheFloorWithoutTheCrashMarkToo)
{
  MapManager* model = MapManager::getInstance();
  DataController::setIsCrash(false);
  const Vec2 first = model->getHeroCoord();
  TileData* other = nullptr;
  for (TileData* tile : data->tiles) {
    if (tile->reachable() && tile->getCell() != first) other = tile;
  }
  ASSERT_NE(other, nullptr);
  model->setHeroCoord(other->getCell());
  ASSERT_TRUE(GameLogic::getInstance()->reloadAllData(1));
  FloorStateValues state;
  state.currentFloor = 1;
  MapManager restored(&state);
  restored.restoreFloor();
  ASSERT_NE(restored.enterFloor(0), nullptr);
  EXPECT_EQ(restored.getEntrance(), other->getCell());
  model->setHeroCoord(first);
}

TEST_F(DungeonScene, ANewCheckPointIsStoredOnceAndItsBannerGoesAfterItPlays)
{
  GameController* game = GameController::getInstance();
  GameLogic* logic = GameLogic::getInstance();
  game->setCheckPoint(1, 1, 2);
  game->setCurrentFloor(2003);
  EXPECT_TRUE(logic->updateCheckPoint());
  EXPECT_EQ(game->getCheckPoint(1, 1), 3);
  EXPECT_FALSE(logic->updateCheckPoint());
  EXPECT_EQ(game->getCheckPoint(1, 1), 3);
  game->setCurrentFloor(1);

  layer->showCheckPoint();
  cocos2d::Node* banner = driver.findNode("CheckPointBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->getLocalZOrder(), GameLayer::kCameraZ);
  driver.step(130);  // the 2 s animation and the deferred removal
  EXPECT_EQ(driver.findNode("CheckPointBanner"), nullptr);
}

// In simplified Chinese the banner plays its plain look and carries the check-point words on its
// text slot, so they move with the slot's bone; other languages play the look with its own words.
TEST_F(DungeonScene, TheCheckPointWordsRideOnTheBannersTextSlotInSimplifiedChinese)
{
  std::unique_ptr<test_support::PlainApplication> app;
  if (!cocos2d::Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  const std::string kept = old ? old : "";
  for (const char* language : {"zh", "en"}) {
    SCOPED_TRACE(language);
    setenv("VORN_LANGUAGE", language, 1);
    const bool chinese = std::string(language) == "zh";
    layer->showCheckPoint();
    auto* banner = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode("CheckPointBanner"));
    ASSERT_NE(banner, nullptr);
    spine::spTrackEntry* entry = banner->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation->name, chinese ? "achievement" : "checkpoint");
    cocos2d::Node* label = banner->getChildByName("CheckPointLabel");
    cocos2d::Node* slot = banner->getChildByName("text_achievement");
    if (!chinese) {
      EXPECT_EQ(label, nullptr);
      EXPECT_TRUE(slot == nullptr || slot->getChildByName("CheckPointLabel") == nullptr);
    } else {
      EXPECT_EQ(label, nullptr) << "not pinned to the banner";
      ASSERT_NE(slot, nullptr);
      auto* words = dynamic_cast<cocos2d::Label*>(slot->getChildByName("CheckPointLabel"));
      ASSERT_NE(words, nullptr);
      EXPECT_EQ(words->getString(), LocalString::getLocalString("700151"));
      EXPECT_FLOAT_EQ(words->getScale(), 0.8f);
      EXPECT_EQ(words->getColor(), cocos2d::Color3B(235, 201, 110));
      // The slot's bone lies 20 points under the banner's root: the words stand there.
      EXPECT_NEAR(slot->getPositionX(), 0, 0.01f);
      EXPECT_NEAR(slot->getPositionY(), -20, 0.01f);
      EXPECT_EQ(words->getPosition(), Vec2::ZERO);
    }
    banner->removeFromParent();
  }
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

// A check-point banner and an achievement banner showing at once, whichever came first: neither
// box meets the other, and the first keeps its place at the top middle of the window.
TEST_F(DungeonScene, TheCheckPointAndAnAchievementBannerDoNotMeet)
{
  const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Vec2 top(window.width / 2, window.height / 2 + TopBanners::kRise);
  AchievementManager* achievements = AchievementManager::getInstance();
  auto* entity = AchieveEntity::create();
  entity->setName("Delver I");
  entity->retain();  // kept over the frames of both rounds
  for (bool checkPointFirst : {true, false}) {
    SCOPED_TRACE(checkPointFirst ? "check point first" : "achievement first");
    if (checkPointFirst) layer->showCheckPoint();
    achievements->showAchieveView(entity);
    achievements->doShowAchieveFunc(0);
    if (!checkPointFirst) layer->showCheckPoint();
    cocos2d::Node* checkPoint = driver.findNode(TopBanners::kCheckPointName);
    cocos2d::Node* achievement = driver.findNode(TopBanners::kAchievementName);
    ASSERT_NE(checkPoint, nullptr);
    ASSERT_NE(achievement, nullptr);
    const cocos2d::Rect a = TopBanners::windowBox(checkPoint);
    const cocos2d::Rect b = TopBanners::windowBox(achievement);
    ASSERT_GT(a.size.height, 0);
    ASSERT_GT(b.size.height, 0);
    EXPECT_FALSE(a.intersectsRect(b)) << "check point " << a.getMinY() << ".." << a.getMaxY() << ", achievement "
                                      << b.getMinY() << ".." << b.getMaxY();
    cocos2d::Node* first = checkPointFirst ? checkPoint : achievement;
    const cocos2d::Vec2 firstAt = first->getParent()->convertToWorldSpace(first->getPosition());
    EXPECT_FLOAT_EQ(firstAt.x, top.x);
    EXPECT_FLOAT_EQ(firstAt.y, top.y);
    driver.step(40);
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    driver.saveFrame(std::string(VORN_TEST_OUTPUT) + (checkPointFirst ? "/banners_checkpoint_first.png" : "/banners_achievement_first.png"));
    driver.step(90);  // both 2 s animations and their removal
    achievements->doShowAchieveFunc(0);
    EXPECT_EQ(driver.findNode(TopBanners::kCheckPointName), nullptr);
    EXPECT_EQ(driver.findNode(TopBanners::kAchievementName), nullptr);
  }
  entity->release();
}

// Inside the dungeon the second mode's gold row shows that mode's own gold.
TEST_F(DungeonScene, TheStatusPanelShowsTheSecondModesOwnGoldInItsRun)
{
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(true);
  game->setChooseVornMode(2);
  ASSERT_TRUE(game->copyValuesToTemp(2));
  game->setUseTempTable(true);
  game->addGold(2, 77);
  ASSERT_NE(game->getGold(1), game->getGold(2));
  GameStatusLayer* status = GameStatusLayer::getInstance();
  status->refreshMoney();
  EXPECT_EQ(status->getGoldLabel()->getString(), std::to_string(game->getGold(2)));
  game->setUseTempTable(false);
  game->setChooseVornMode(1);
  game->setWhriteToDb(false);
}

TEST_F(DungeonScene, TheCrashMarkLastsFromTheRunsStartToItsEnd)
{
  GameLogic* logic = GameLogic::getInstance();
  DataController::setIsCrash(false);
  EXPECT_EQ(logic->prepareDungeon(1), nullptr);
  EXPECT_TRUE(DataController::getIsCrash()) << "an unclean exit from here on resumes the run";
  logic->finishRun();
  EXPECT_FALSE(DataController::getIsCrash());
}

// A login that expired during a purchase ends the run like the back key and leaves for the
// loading screen of its own kind, which stays.
TEST_F(DungeonScene, AnExpiredLoginEndsTheRunForItsOwnLoadingScreen)
{
  GameLogic* logic = GameLogic::getInstance();
  DataController::setIsCrash(false);
  EXPECT_EQ(logic->prepareDungeon(1), nullptr);
  ASSERT_TRUE(GameController::getInstance()->getUseTempTable());
  std::vector<int> asked;
  SceneRoute::install([&asked](int type) -> cocos2d::Scene* {
    asked.push_back(type);
    return nullptr;  // the dungeon scene stays for the fixture
  });
  logic->leaveToLoadingType6();
  SceneRoute::install(nullptr);
  EXPECT_EQ(asked, std::vector<int>{6});
  EXPECT_FALSE(DataController::getIsCrash());
  EXPECT_FALSE(GameController::getInstance()->getUseTempTable()) << "the run's flags end with it";
}

namespace {

// Every element rule of a floor's configuration, list by list.
std::vector<std::tuple<size_t, int, int, int>> elementRulesOf(const MapConfig& c)
{
  std::vector<std::tuple<size_t, int, int, int>> rules;
  for (size_t list = 0; list < c.elementLists.size(); ++list) {
    for (const OccupyConfig& r : c.elementLists[list]) rules.emplace_back(list, r.id, r.min, r.max);
  }
  return rules;
}

class ResumedRun : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
  }
  void TearDown() override
  {
    DataController::setIsCrash(false);
    game()->setUseTempTable(false);
    game()->setChooseDifficulty(1, 1);
    MapManager::destroyInstance();
    dungeontest::dropHero();
  }
};

}  // namespace

// A run of the third difficulty left on floor 15, resumed after a launch that made the shared
// floor model before the run's state was installed: its group comes back with that difficulty's
// rules.
TEST_F(ResumedRun, TheRestoredGroupKeepsTheRulesOfTheRunsDifficulty)
{
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(false);
  game->setChooseVornMode(1);
  game->setChooseDifficulty(1, 3);
  game->setCurrentFloor(15);
  MapManager::destroyInstance();
  RandomSource::getInstance()->seed(kSeed);
  GameLogic::getInstance()->installGameState();
  MapManager* left = MapManager::getInstance();
  ASSERT_NE(left->enterFloor(15), nullptr);
  left->setHeroCoord(left->getEntrance());
  ASSERT_TRUE(left->saveMapData(false));
  const std::unordered_map<int, MapConfig> built = left->getFloorConfigs();
  ASSERT_TRUE(built.count(16));

  MapManager::destroyInstance();
  (void)MapManager::getInstance();  // the launch's shared model, before any run state
  DataController::setIsCrash(true);
  EXPECT_EQ(GameLogic::getInstance()->prepareDungeon(1), nullptr);
  MapManager* resumed = MapManager::getInstance();
  EXPECT_EQ(resumed->getCurrentFloor(), 15);
  for (const auto& [floor, config] : built) {
    const MapConfig* restored = resumed->findFloorConfig(floor);
    ASSERT_NE(restored, nullptr) << floor;
    EXPECT_EQ(elementRulesOf(*restored), elementRulesOf(config)) << "floor " << floor;
  }
}

// A run that starts afresh (no crash mark) finds none of the floors an earlier run saved.
TEST_F(ResumedRun, ANewRunStartsWithoutTheFloorsAnEarlierRunSaved)
{
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(false);
  game->setChooseVornMode(1);
  game->setCurrentFloor(15);
  MapManager::destroyInstance();
  RandomSource::getInstance()->seed(kSeed);
  GameLogic::getInstance()->installGameState();
  MapManager* left = MapManager::getInstance();
  ASSERT_NE(left->enterFloor(15), nullptr);
  left->setHeroCoord(left->getEntrance());
  ASSERT_TRUE(left->saveMapData(false));
  const auto savedFloor = [] {
    FloorStateValues state;
    state.currentFloor = 15;
    MapManager restored(&state);
    restored.restoreFloor();
    return restored.enterFloor(0) != nullptr;
  };
  ASSERT_TRUE(savedFloor());
  DataController::setIsCrash(false);
  EXPECT_EQ(GameLogic::getInstance()->prepareDungeon(1), nullptr);
  EXPECT_FALSE(savedFloor());
  GameLogic::getInstance()->finishRun();
}

TEST_F(DungeonScene, TheDailyDungeonKeepsItsStoredStyleAndItsFirstVisitTakesStyleSix)
{
  GameController* game = GameController::getInstance();
  game->setChooseVornMode(3);
  // A stored style stands, whatever the first-visit key says; the key, never written, reads true.
  game->setDailyDungeonStyleIndex(4);
  cocos2d::UserDefault::getInstance()->deleteValueForKey("IS_FRIST_DAILY_DUPLICATE");
  game->setNeedShowEndlessModeGameOver(true);
  EXPECT_NE(GameLogic::getInstance()->prepareDungeon(2), nullptr);
  EXPECT_FALSE(game->getNeedShowEndlessModeGameOver()) << "a new daily run owes no game-over screen";
  EXPECT_EQ(game->getDailyDungeonStyleIndex(), 4);
  EXPECT_TRUE(DataController::getFristDailyDuplicate());
  // None stored: the first visit takes style 6 and spends the key.
  game->setDailyDungeonStyleIndex(-1);
  EXPECT_NE(GameLogic::getInstance()->prepareDungeon(2), nullptr);
  EXPECT_EQ(game->getDailyDungeonStyleIndex(), 6);
  EXPECT_FALSE(DataController::getFristDailyDuplicate());
  // Later visits draw from the shipped index's style list: the ten styles, not one fallback.
  RandomSource::getInstance()->seed(7);
  std::set<int> drawn;
  for (int visit = 0; visit < 20; ++visit) {
    game->setDailyDungeonStyleIndex(-1);
    EXPECT_NE(GameLogic::getInstance()->prepareDungeon(2), nullptr);
    drawn.insert(game->getDailyDungeonStyleIndex());
  }
  EXPECT_GT(drawn.size(), 1u) << "every visit took the fallback";
  EXPECT_GE(*drawn.begin(), 1);
  EXPECT_LE(*drawn.rbegin(), 10);
  game->setChooseVornMode(1);
}

// The floor change drops the floor shop's stock once, within its commit, so the next floor's keeper
// draws anew.
TEST_F(DungeonScene, GoingDownDropsTheFloorShopsStockOnce)
{
  struct Shop : FloorShop {
    void discardFloorStock() override { ++discards; }
    int discards = 0;
  } shop;
  GameController* game = GameController::getInstance();
  game->setCurrentFloor(4);
  FloorShop::install(&shop);
  const bool down = GameLogic::getInstance()->goDownstairs();
  FloorShop::install(nullptr);
  ASSERT_TRUE(down);
  EXPECT_EQ(game->getCurrentFloor(), 5);
  EXPECT_EQ(shop.discards, 1);
}

TEST_F(DungeonScene, GoingDownRecordsTheShownFloorAndNeverLowersADeeperRecord)
{
  GameController* game = GameController::getInstance();
  GameLogic* logic = GameLogic::getInstance();
  game->setReachDreamLandFloor(0);
  TreasureItemManager::getInstance()->initTreasureWingsTable();
  const auto wingFloors = [] {
    return statetest::queryValue("select _treasure_appear1 || ',' || _treasure_appear2 || ',' || _treasure_appear3 from table_treasure");
  };
  const auto clearWingFloors = [] {
    DataController::excSqlVec({{"update table_treasure set _treasure_appear1 = 0, _treasure_appear2 = 0, _treasure_appear3 = 0", {}}});
  };
  clearWingFloors();
  RecordManager::getInstance()->playSceneMusic(RecordManager::kTown, false);
  // Floor 10 leads to the check-point floor 2002, shown as 10.
  game->setCurrentFloor(10);
  game->setMaxFloor(1, 3, 1);
  game->setVisitMaxFloor(1, 1, 3);
  ASSERT_TRUE(logic->goDownstairs());
  EXPECT_EQ(game->getCurrentFloor(), 2002);
  EXPECT_EQ(game->getMaxFloor(1, 1), 10);
  EXPECT_EQ(game->getVisitMaxFloor(1, 1), 10);
  EXPECT_EQ(RecordManager::getInstance()->getCurrentScene(), RecordManager::kMainRun) << "the main run's floor music";
  // The check-point floor draws one wing floor from each of 1-4, 5-7 and 8-10.
  int first = 0, second = 0, third = 0;
  ASSERT_EQ(std::sscanf(wingFloors().c_str(), "%d,%d,%d", &first, &second, &third), 3);
  EXPECT_TRUE(first >= 1 && first <= 4 && second >= 5 && second <= 7 && third >= 8 && third <= 10) << wingFloors();
  clearWingFloors();
  // From 2002 to 11 with deeper records: they stay.
  game->setMaxFloor(1, 50, 1);
  game->setVisitMaxFloor(1, 1, 50);
  ASSERT_TRUE(logic->goDownstairs());
  EXPECT_EQ(game->getCurrentFloor(), 11);
  EXPECT_EQ(game->getMaxFloor(1, 1), 50);
  EXPECT_EQ(game->getVisitMaxFloor(1, 1), 50);
  EXPECT_EQ(wingFloors(), "0,0,0") << "an ordinary floor draws no wing floors";
  EXPECT_EQ(game->getReachDreamLandFloor(), 0) << "only the second descent records the dreamland floor";
}

// Rerolling the floor's monsters walks its painted tiles: each monster tile (content 1) that holds
// its monster is covered in that order and gets a fresh event monster of the chosen difficulty.
TEST_F(DungeonScene, RerollingTheMonstersRenewsEachMonsterTileInPaintedOrder)
{
  GameLogic* logic = GameLogic::getInstance();
  const int difficulty = GameController::getInstance()->getChooseDifficulty(1);
  std::vector<Vec2> expected;
  cocos2d::Vector<MonsterBase*> old;
  for (TileData* tile : data->paintedTiles) {
    MonsterBase* monster = logic->getMonsterAtCell(tile->getCell());
    if (tile->occupyType != OCCUPY_MONSTER || !monster) continue;
    expected.push_back(tile->getCell());
    old.pushBack(monster);
  }
  ASSERT_GE(expected.size(), 2u) << "the seeded floor has monsters to reroll";
  // Posted again last to first, the monsters stand in the rules' list against the painted order.
  for (auto cell = expected.rbegin(); cell != expected.rend(); ++cell) {
    std::vector<TileData*> tiles{MapManager::getInstance()->getTileData(*cell)};
    MapManager::getInstance()->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  }
  old.clear();
  for (const Vec2& cell : expected) old.pushBack(logic->getMonsterAtCell(cell));
  const std::vector<MonsterBase*> listed = logic->getMonsterVec();
  ASSERT_LT(std::find(listed.begin(), listed.end(), old.back()), std::find(listed.begin(), listed.end(), old.front()))
      << "the list runs against the painted order";
  std::vector<Vec2> covered;
  EXPECT_EQ(logic->renewMonsters([&covered](const Vec2& cell) { covered.push_back(cell); }), static_cast<int>(expected.size()));
  EXPECT_EQ(covered, expected);
  for (size_t i = 0; i < expected.size(); ++i) {
    const TileData* tile = MapManager::getInstance()->getTileData(expected[i]);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->occupyType, OCCUPY_MONSTER);
    EXPECT_EQ(tile->rare, difficulty);
    EXPECT_TRUE(tile->isEventMonster);
    MonsterBase* renewed = logic->getMonsterAtCell(expected[i]);
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(renewed, old.at(static_cast<ssize_t>(i))) << "a fresh monster";
    EXPECT_EQ(renewed->getParent(), layer->getMapLayer());
  }
}

// A runtime reveal redraws the small minimap's fog window round the hero's cell.
TEST_F(DungeonScene, ARevealRedrawsTheSmallMinimapsFogWindowRoundTheHero)
{
  MiniMap* small = layer->getSmallMiniMap();
  ASSERT_TRUE(small && small->getFogLayer());
  WarShadowLayer* fog = small->getFogLayer();
  ASSERT_TRUE(fog->isWindowMode());
  const Vec2 heroCell = MapManager::getInstance()->getHeroCoord();
  const Vec2 aroundHero = fog->windowFirstCell();
  FloorSight& sight = GameLogic::getInstance()->getSight();
  const struct {
    const char* what;
    std::function<void()> reveal;
  } reveals[] = {{"exit", [&sight] { (void)sight.revealExit(); }},
                 {"objects", [&sight] { (void)sight.revealObjectsById(1, 2003); }},
                 {"smell", [&sight] { (void)sight.revealBySmell(); }},
                 {"floor", [&sight] { (void)sight.revealFloor(); }}};
  for (const auto& r : reveals) {
    fog->updateWindow(heroCell + Vec2(9, 9));
    ASSERT_NE(fog->windowFirstCell(), aroundHero);
    r.reveal();
    EXPECT_EQ(fog->windowFirstCell(), aroundHero) << r.what;
  }
}

// A descent counts the floor for the tasks and the achievements once the next floor is set up,
// and the run's data is saved after that, all inside the floor change's one commit.
TEST_F(DungeonScene, GoingDownCountsTheFloorOnceTheNextOneIsSetUp)
{
  std::vector<std::string> order;
  struct Deeds : ActorDeeds {
    std::vector<std::string>* order = nullptr;
    void floorLeft() override { order->push_back("left"); }
    void floorReached() override { order->push_back("achievements"); }
  } deeds;
  struct Tasks : TaskEvents {
    std::vector<std::string>* order = nullptr;
    void taskEvent(int kind, MonsterBase*, TreasureItem*) override { order->push_back("task " + std::to_string(kind)); }
  } tasks;
  deeds.order = &order;
  tasks.order = &order;
  ActorDeeds* installedDeeds = &ActorDeeds::get();
  TaskEvents* installedTasks = &TaskEvents::get();
  ActorDeeds::install(&deeds);
  TaskEvents::install(&tasks);
  GameLogic* logic = GameLogic::getInstance();
  logic->setRunPointHook([&order](GameLogic::RunPoint point) {
    static const char* const names[] = {"copies", "number set", "run data", "built", "floor written", "committed"};
    order.push_back(names[static_cast<int>(point)]);
  });
  const bool down = logic->goDownstairs();
  logic->setRunPointHook(nullptr);
  ActorDeeds::install(installedDeeds);
  TaskEvents::install(installedTasks);
  ASSERT_TRUE(down);
  EXPECT_EQ(order, (std::vector<std::string>{"number set", "built", "floor written", "task 2", "achievements", "run data", "committed"}));
}

// A monster or a brazier in the cell above the hero stands behind it: nothing of the map is drawn
// over the hero's head, on the screen check and on the saved frame.
TEST_F(DungeonScene, WhatStandsInTheCellAboveTheHeroIsDrawnBehindItsHead)
{
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  Hero* hero = logic->getHero();
  ASSERT_NE(hero, nullptr);
  // The free ground cell under a cell, drawn one tile lower.
  auto freeCellBelow = [&](const Vec2& cell, Vec2& below) {
    for (int direction = 0; direction < 4; ++direction) {
      const Vec2 next = MapManager::stepCell(cell, direction, 1);
      TileData* tile = model->getTileData(next);
      const Vec2 shift = model->cellToPosition(cell) - model->cellToPosition(next);
      if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && !logic->getMonsterAtCell(next) &&
          shift.x == 0 && shift.y > 0) {
        below = next;
        return true;
      }
    }
    return false;
  };
  struct Case {
    const char* what;
    bool (*matches)(const TileData*);
  };
  const Case cases[] = {{"monster", [](const TileData* tile) { return tile->occupyType == OCCUPY_MONSTER; }},
                        {"brazier", [](const TileData* tile) { return tile->occupyType == OCCUPY_PILLAR && tile->type == TILE_GROUND; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 below;
    const TileData* above = nullptr;
    for (const TileData* tile : data->tiles) {
      if (c.matches(tile) && freeCellBelow(tile->getCell(), below)) {
        above = tile;
        break;
      }
    }
    ASSERT_NE(above, nullptr) << "the seeded floor has a " << c.what << " over a free cell";
    test_support::placeHeroOn(below);
    driver.step(30);
    ASSERT_EQ(hero->getVec(), below);
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.figure = hero;
    expect.figureLayer = layer->getMapLayer();
    std::string faults;
    for (const std::string& fault : driver.checkScreen(expect)) {
      if (fault.find("drawn over the head") != std::string::npos) faults += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << faults;
    if (std::string(c.what) == "brazier") {
      // The brazier's bowl stands above the hero's head: the head covers at most its flame.
      const std::vector<Vec2>& coords = *layer->getMapLayer()->getLightCoords();
      const auto found = std::find(coords.begin(), coords.end(), above->getCell());
      ASSERT_NE(found, coords.end()) << "the brazier is lit";
      auto* light = dynamic_cast<spine::SkeletonAnimation*>(layer->getMapLayer()->getLights()->at(found - coords.begin()));
      ASSERT_NE(light, nullptr);
      spine::spSlot* flame = light->findSlot("flame");
      ASSERT_NE(flame, nullptr);
      spine::spAttachment* burning = flame->attachment;
      flame->attachment = nullptr;
      const cocos2d::Rect bowl = light->getBoundingBox();
      flame->attachment = burning;
      const auto world = [](cocos2d::Node* node, const cocos2d::Rect& box) {
        const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const Vec2 high = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
        return cocos2d::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
      };
      float headTop = -FLT_MAX;
      for (spine::SkeletonAnimation* view : {hero->getFrontSkeleton(), hero->getBackSkeleton(), hero->getSideSkeleton()}) {
        if (view && view->isVisible()) headTop = std::max(headTop, world(view, view->getBoundingBox()).getMaxY());
      }
      ASSERT_GT(headTop, -FLT_MAX) << "the hero shows a view";
      EXPECT_GE(world(light, bowl).getMinY(), headTop) << "the hero's head covers the brazier's bowl";
    }
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/under_" + c.what + ".png"));
  }
}

// The map and the haze are drawn only above the item bar's banner, less its see-through rim;
// the bar's black cover stays under the banner all the while. A hidden or faded bar hides nothing.
TEST_F(DungeonScene, WhatTheItemBarHidesIsNotDrawn)
{
  GameItemLayer* bar = layer->getGameItemLayer();
  ASSERT_NE(bar, nullptr);
  auto* holder = dynamic_cast<ClippedLayer*>(layer->getMapHolder());
  ASSERT_NE(holder, nullptr);
  cocos2d::SpriteFrame* banner = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_gaming_itembar.png");
  ASSERT_NE(banner, nullptr);
  const Vec2 origin = cocos2d::Director::getInstance()->getVisibleOrigin();
  const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
  const float bandTop = origin.y + GameItemLayer::kBarY + banner->getOriginalSize().height / 2 - GameItemLayer::kBannerRim;
  const cocos2d::Rect above(origin.x, bandTop, visible.width, origin.y + visible.height - bandTop);
  cocos2d::Node* cover = bar->getChildByName("ItemBarCover");
  ASSERT_NE(cover, nullptr);

  driver.step();
  EXPECT_EQ(holder->getClip(), above);
  EXPECT_EQ(layer->getHazeLayer()->getClip(), above);
  EXPECT_TRUE(cover->isVisible());

  bar->setVisible(false);
  driver.step();
  EXPECT_EQ(holder->getClip(), cocos2d::Rect::ZERO);
  EXPECT_TRUE(cover->isVisible());
  bar->setVisible(true);

  cocos2d::Node* bannerSprite = bar->getChildByName("ItemBarBanner");
  ASSERT_NE(bannerSprite, nullptr);
  bannerSprite->setOpacity(254);
  driver.step();
  EXPECT_EQ(holder->getClip(), cocos2d::Rect::ZERO);
  EXPECT_TRUE(cover->isVisible());
  bannerSprite->setOpacity(255);
  driver.step();
  EXPECT_EQ(holder->getClip(), above);
}

namespace {
// The triangles drawn with one texture, in world points.
struct TextureTriangles : cocos2d::DrawObserver {
  explicit TextureTriangles(GLuint texture) : texture(texture) {}
  void batchDrawn(const cocos2d::DrawnBatch& batch) override
  {
    if (batch.texture != texture) return;
    for (ssize_t i = 0; i < batch.indexCount; ++i) {
      const cocos2d::Vec3& p = batch.vertices[batch.indices[i]].vertices;
      corners.emplace_back(p.x, p.y);
    }
  }
  bool covers(const Vec2& point) const
  {
    const auto side = [](const Vec2& a, const Vec2& b, const Vec2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
      const float s1 = side(corners[i], corners[i + 1], point);
      const float s2 = side(corners[i + 1], corners[i + 2], point);
      const float s3 = side(corners[i + 2], corners[i], point);
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
  }
  GLuint texture;
  std::vector<Vec2> corners;
};
}  // namespace

// Closed fog over ground that is itself left out under it would repaint the clear colour over
// pixels nothing drew on: the renderer is handed none of those pieces, every open or half-open
// piece is still drawn, and the frame is the same byte for byte as with every piece drawn.
TEST_F(DungeonScene, ClosedFogOverGroundLeftOutIsNotDrawnAndTheFrameStaysTheSame)
{
  cocos2d::Director* director = cocos2d::Director::getInstance();
  cocos2d::Renderer* renderer = director->getRenderer();
  WarShadowLayer* fog = layer->getFogLayer();
  ASSERT_NE(fog, nullptr);
  cocos2d::Sprite* first = fog->getShadowSprite(Vec2(0, 0));
  ASSERT_NE(first, nullptr);
  // The view on the edge of the explored ground farthest from the hero: terrain cut to its
  // uncovered half or quarter on one side, closed fog beyond.
  MapLayer* map = layer->getMapLayer();
  const Vec2 entrance = MapManager::getInstance()->getEntrance();
  const Vec2 edge = farthestCutTerrain(map, data, entrance);
  ASSERT_GE(edge.x, 0) << "no terrain cut under the fog";
  map->stopAllActions();
  map->setPosition(MapManager::getInstance()->getCenteringOffset(edge));
  driver.step(2);
  const cocos2d::Rect shown = dynamic_cast<ClippedLayer*>(layer->getMapHolder())->getClip();
  ASSERT_GT(shown.size.height, 0);

  const auto drawFrame = [&](bool leaveOut, TextureTriangles& fogDrawn) {
    renderer->setLeavingOutUntouchedFills(leaveOut);
    renderer->setDrawObserver(&fogDrawn);
    director->redraw();
    renderer->setDrawObserver(nullptr);
    renderer->setLeavingOutUntouchedFills(true);
    return director->getOpenGLView()->readPixels().rgba;
  };
  TextureTriangles everyPiece(first->getTexture()->getName());
  const std::vector<uint8_t> allDrawn = drawFrame(false, everyPiece);
  EXPECT_EQ(renderer->getLeftOutFills(), 0);
  TextureTriangles somePieces(first->getTexture()->getName());
  const std::vector<uint8_t> someLeftOut = drawFrame(true, somePieces);
  const ssize_t leftOut = renderer->getLeftOutFills();
  EXPECT_GT(leftOut, 20);
  EXPECT_TRUE(allDrawn == someLeftOut) << "the frame changed";
  // Nor does the terrain left out, or cut to its uncovered half or quarter, under closed fog.
  int cutInView = 0;
  for (TileData* tile : data->tiles) {
    for (MapTileTerrain* piece : map->getTerrainAt(tile->getCell())) {
      cutInView += piece->isVisible() && piece->hasDrawnPart() && shown.containsPoint(piece->getParent()->convertToWorldSpace(piece->getPosition()));
    }
  }
  EXPECT_GT(cutInView, 0);
  map->setCoverTest(nullptr);
  map->coverChangedEverywhere();
  TextureTriangles uncovered(first->getTexture()->getName());
  EXPECT_TRUE(drawFrame(false, uncovered) == someLeftOut) << "the frame changed with the terrain cut";
  map->setCoverTest([fog](const Vec2& cell) { return fog->closedCornersOf(cell); });
  map->coverChangedEverywhere();

  // Every piece well inside the shown area: drawn with every piece drawn; left out only when
  // closed; and left out where its four map cells are wholly under closed fog.
  int deepLeftOut = 0;
  int deepDrawn = 0;
  int missing = 0;
  for (int y = 0; fog->isInGrid(Vec2(0, static_cast<float>(y))); ++y) {
    for (int x = 0; fog->isInGrid(Vec2(static_cast<float>(x), 0)); ++x) {
      const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      cocos2d::Sprite* piece = fog->getShadowSprite(cell);
      if (!piece || !piece->isVisible()) continue;
      const Vec2 centre = piece->getParent()->convertToWorldSpace(piece->getPosition());
      const float reach = piece->getBoundingBox().size.width;
      if (!cocos2d::Rect(shown.origin.x + reach, shown.origin.y + reach, shown.size.width - 2 * reach, shown.size.height - 2 * reach).containsPoint(centre)) continue;
      EXPECT_TRUE(everyPiece.covers(centre)) << x << "," << y;
      const bool drawn = somePieces.covers(centre);
      if (!drawn) {
        ++missing;
        // Closed, or see-through black over nothing drawn.
        EXPECT_TRUE(piece->hasFlatColour()) << x << "," << y << " left out, not flat";
      }
      bool deep = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Vec2 around = cell + Vec2(static_cast<float>(dx), static_cast<float>(dy));
          deep = deep && fog->isInGrid(around) && fog->getShadowTileData(around).getTotal() == 0;
        }
      }
      if (deep) (drawn ? deepDrawn : deepLeftOut) += 1;
    }
  }
  EXPECT_GT(deepLeftOut, 0);
  EXPECT_GT(missing, 0);
  EXPECT_LE(missing, leftOut);
  // Under a deep closed piece only what sits on its cells (an object, a light) may be drawn.
  EXPECT_LT(deepDrawn, deepLeftOut) << deepDrawn << " deep closed pieces drawn";
}

// Around the hero closed and see-through fog pieces alternate: they take a draw per kind, and
// the frame is the same byte for byte as with the pieces drawn in their order.
TEST_F(DungeonScene, TheFogsPiecesTakeADrawPerKindAndTheFrameStaysTheSame)
{
  cocos2d::Director* director = cocos2d::Director::getInstance();
  cocos2d::Renderer* renderer = director->getRenderer();
  cocos2d::SpriteBatchNode* pieces = fogPieces();
  ASSERT_NE(pieces, nullptr);
  EXPECT_TRUE(pieces->doChildrenTile());
  driver.step(2);
  struct Drawn {
    int fogDraws = 0;
    std::vector<uint8_t> pixels;
  };
  const auto drawFrame = [&](bool tile) {
    struct FogDraws : cocos2d::DrawObserver {
      GLuint texture = 0;
      int count = 0;
      void batchDrawn(const cocos2d::DrawnBatch& batch) override { count += batch.texture == texture; }
    } counted;
    counted.texture = pieces->getTexture()->getName();
    pieces->setChildrenTile(tile);
    renderer->setDrawObserver(&counted);
    director->redraw();
    renderer->setDrawObserver(nullptr);
    pieces->setChildrenTile(true);
    return Drawn{counted.count, director->getOpenGLView()->readPixels().rgba};
  };
  const Drawn inOrder = drawFrame(false);
  const Drawn tiled = drawFrame(true);
  EXPECT_GT(inOrder.fogDraws, 2) << "no alternating pieces in view";
  EXPECT_LE(tiled.fogDraws, 2);
  EXPECT_TRUE(tiled.pixels == inOrder.pixels) << "the frame changed";
}

// A frame that queues the floor's kept commands again shows what a fresh visit shows, on the edge
// of the explored ground: standing still, after a tile under the fog changed, and after the fog
// over it opened.
TEST_F(DungeonScene, AFrameOfKeptCommandsShowsWhatAFreshVisitShows)
{
  cocos2d::Director* director = cocos2d::Director::getInstance();
  MapLayer* map = layer->getMapLayer();
  WarShadowLayer* fog = layer->getFogLayer();
  ASSERT_NE(fog, nullptr);
  const Vec2 entrance = MapManager::getInstance()->getEntrance();
  // The cut piece farthest from the entrance, and a piece of other ground.
  const Vec2 edge = farthestCutTerrain(map, data, entrance);
  TileData* other = nullptr;
  ASSERT_GE(edge.x, 0) << "no terrain cut under the fog";
  TileData* changed = MapManager::getInstance()->getTileData(edge);
  ASSERT_NE(changed, nullptr);
  for (TileData* tile : data->tiles) {
    if (!other && !tile->terrainIds.empty() && tile->terrainIds != changed->terrainIds && !map->getTerrainAt(tile->getCell()).empty()) {
      other = tile;
    }
  }
  ASSERT_NE(other, nullptr);
  map->stopAllActions();
  map->setPosition(MapManager::getInstance()->getCenteringOffset(edge));
  driver.step(3);
  auto* terrain = dynamic_cast<cocos2d::SpriteBatchNode*>(map->getTerrainAt(edge).at(0)->getParent());
  cocos2d::SpriteBatchNode* fogBatch = fogPieces();
  ASSERT_NE(terrain, nullptr);
  ASSERT_NE(fogBatch, nullptr);
  // A frame, one that queues the kept commands again, the change, the frame that shows it, and
  // the same state drawn again by batches that kept nothing.
  const auto check = [&](const char* what, const std::function<void()>& change) {
    driver.step();
    const uint64_t terrainKept = terrain->getRequeuedFrames();
    const uint64_t fogKept = fogBatch->getRequeuedFrames();
    driver.step();
    EXPECT_GT(terrain->getRequeuedFrames(), terrainKept) << what;
    EXPECT_GT(fogBatch->getRequeuedFrames(), fogKept) << what;
    change();
    driver.step();
    const std::vector<uint8_t> stepped = director->getOpenGLView()->readPixels().rgba;
    for (cocos2d::SpriteBatchNode* batch : {terrain, fogBatch}) batch->setCullGrid(batch->getCullGrid());
    director->redraw();
    EXPECT_TRUE(stepped == director->getOpenGLView()->readPixels().rgba) << what;
  };
  check("standing still", [] {});
  check("a tile changed under the fog", [&] {
    changed->terrainIds = other->terrainIds;
    changed->category = other->category;
    map->updateTerrain(changed, false, 0);
    ASSERT_FALSE(map->getTerrainAt(edge).empty());
    EXPECT_EQ(map->getTerrainAt(edge).at(0)->getTerrainId(), other->terrainIds.front());
  });
  check("the fog opened", [&] { fog->openAround(edge, 1); });
}

// The dream run's shadow lies over every other child at the window's centre, looping "idle",
// stretched to a tall phone's height or set to the tablet's own scale; the main descent has none.
TEST_F(DungeonScene, TheDreamModeLaysItsShadowOverTheWholeScreen)
{
  EXPECT_EQ(layer->getChildByName(GameLayer::kDreamShadowName), nullptr) << "the main descent";
  struct Case {
    const char* what;
    cocos2d::Size frame;
    cocos2d::Size winSize;
    float scaleX;
    float scaleY;
  };
  const Case cases[] = {
      {"a tall phone", cocos2d::Size(1125, 2436), cocos2d::Size(640, 1386), 1.0f, 1386.0f / 1136.0f},
      {"a tablet", cocos2d::Size(768, 1024), cocos2d::Size(640, 1136), 1.2f, 0.9014084f},
  };
  cocos2d::GLView* view = driver.getView();
  GameController* game = GameController::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(640, 1136, c.winSize.height > 1136 ? cocos2d::ResolutionPolicy::FIXED_WIDTH : cocos2d::ResolutionPolicy::EXACT_FIT);
    ASSERT_FLOAT_EQ(cocos2d::Director::getInstance()->getWinSize().height, c.winSize.height);
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    game->setChooseVornMode(2);
    driver.runWithScene(GameLayer::createScene());
    driver.step();
    GameLayer* dream = GameLayer::getInstance();
    ASSERT_NE(dream, nullptr);
    auto* shadow = dynamic_cast<spine::SkeletonAnimation*>(dream->getChildByName(GameLayer::kDreamShadowName));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getLocalZOrder(), 1000);
    for (cocos2d::Node* child : dream->getChildren()) {
      EXPECT_LE(child->getLocalZOrder(), shadow->getLocalZOrder()) << child->getName();
    }
    EXPECT_EQ(shadow->getPosition(), Vec2(c.winSize.width / 2, c.winSize.height / 2));
    EXPECT_FLOAT_EQ(shadow->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(shadow->getScaleY(), c.scaleY);
    ASSERT_NE(shadow->getCurrent(0), nullptr);
    EXPECT_EQ(shadow->getCurrent(0)->animation->name, "idle");
    EXPECT_TRUE(shadow->getCurrent(0)->loop);
    EXPECT_EQ(dream->getChildByName("NotesTaskVorn"), nullptr);
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/dungeon_dream_shadow_" + std::to_string(int(c.frame.width)) + ".png"));
  }
  view->setFrameSize(640, 1136);
  view->setDesignResolutionSize(640, 1136, cocos2d::ResolutionPolicy::EXACT_FIT);
  game->setChooseVornMode(1);
}

// The stair dialog's pictures are decoded off the main thread once a way to the floor's exit is
// found, and on the next floor, whose change lets the last floor's textures go, once its own is.
TEST_F(DungeonScene, TheStairDialogsPicturesAreDecodedOnceTheExitIsFoundOnEachFloor)
{
  cocos2d::TextureCache* cache = cocos2d::Director::getInstance()->getTextureCache();
  cocos2d::BMFontConfiguration* font = cocos2d::BMFontConfiguration::create("font_title.fnt");
  ASSERT_NE(font, nullptr);
  const std::u32string title = cocos2d::utf8ToCodePoints(LocalString::getLocalString("700141"));
  ASSERT_FALSE(title.empty());
  const cocos2d::BMFontGlyph* glyph = font->getData().findGlyph(static_cast<uint32_t>(title[0]));
  ASSERT_NE(glyph, nullptr);
  // The title font's page: only the stair dialog draws it on a floor.
  const std::string titlePage = font->getPagePath(glyph->page);
  // Its background sheet and the title font's page.
  const std::vector<std::string> pictures = {cocos2d::FileUtils::getInstance()->fullPathForFilename("ui_downstairs.png"),
                                             titlePage};
  const auto ready = [&] {
    for (int frame = 0; frame < 300; ++frame) {
      if (std::all_of(pictures.begin(), pictures.end(), [&](const std::string& p) { return cache->getTextureForKey(p); })) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      driver.step();
    }
    return false;
  };
  // Stands the hero on the floor's exit, which finds it.
  const auto findExit = [] {
    MapData* floor = MapManager::getInstance()->enterFloor(0);
    ASSERT_NE(floor, nullptr);
    const TileData* exit = floor->firstExit();
    ASSERT_NE(exit, nullptr);
    GameLogic::getInstance()->updateHeroCell(exit->getCell());
    ASSERT_TRUE(GameLogic::getInstance()->isExitReachable());
  };
  GameLogic* logic = GameLogic::getInstance();
  if (!logic->isExitReachable()) {
    driver.step(5);
    EXPECT_EQ(cache->getTextureForKey(titlePage), nullptr) << "before the exit is found";
  }
  findExit();
  EXPECT_TRUE(ready()) << "on the first floor";
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);

  ASSERT_TRUE(logic->goDownstairs());
  driver.step(3);
  if (!logic->isExitReachable()) {
    EXPECT_EQ(cache->getTextureForKey(titlePage), nullptr) << "released with the last floor";
  }
  findExit();
  EXPECT_TRUE(ready()) << "on the next floor, after its release of unused textures";
}

// The objects under the fog are found by the cell their key begins with.
TEST(MapLayerCellKeys, AKeyGivesTheCellItBeginsWith)
{
  struct Case {
    const char* key;
    bool read;
    Vec2 cell;
  };
  const Case cases[] = {
      {"(3,4)", true, Vec2(3, 4)},     {"(-2,-17)", true, Vec2(-2, -17)}, {"(+5, 6)", true, Vec2(5, 6)},
      {"( 7,\t8)", true, Vec2(7, 8)},  {"(9,10)_2", true, Vec2(9, 10)},   {"(11,12", true, Vec2(11, 12)},
      {"", false, Vec2()},             {"3,4", false, Vec2()},            {" (3,4)", false, Vec2()},
      {"(3 ,4)", false, Vec2()},       {"(3;4)", false, Vec2()},          {"(a,4)", false, Vec2()},
      {"(3,)", false, Vec2()},         {"(+-3,4)", false, Vec2()},        {"(3", false, Vec2()},
  };
  for (const Case& c : cases) {
    Vec2 cell(99, 99);
    EXPECT_EQ(MapLayer::cellOfKey(c.key, cell), c.read) << c.key;
    EXPECT_EQ(cell, c.read ? c.cell : Vec2(99, 99)) << c.key;
  }
  for (const Vec2 cell : {Vec2(0, 0), Vec2(41, 7), Vec2(-3, 120)}) {
    Vec2 back;
    ASSERT_TRUE(MapLayer::cellOfKey(MapLayer::cellKey(cell), back));
    EXPECT_EQ(back, cell);
  }
}
