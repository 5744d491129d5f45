// Traps of a seeded floor: the spike fires at once and re-arms, the fire trap warns, burns the
// hero in its area and leaves the floor, the damage area and the sounds follow their tables, and
// a repeating delayed trap is still on its tile after a save and a restore.
#include "FloorObjectsSupport.h"

#include "actors/MonsterBase.h"
#include "dungeon/model/FloorServices.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "hero/HeroManager.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <filesystem>

using cocos2d::Vec2;
using namespace floorobjects;

namespace {

constexpr int kSpike = 11001;  // kind 1: repeats, no delay
constexpr int kFire = 11002;   // kind 2: 1 s warning, 3x3 damage of 12, once
constexpr int kBlade = 11004;  // kind 4: 0.5 s warning, 3x3 damage of 10, repeats

std::string trackName(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : std::string();
}

class TrapNodes : public FloorObjectsTest {
 protected:
  // Puts the record of a trap id on a tile the way the floor set-up does, and returns its node.
  // A delay of 0 or more replaces the table's warning time on a copy of the record.
  TriggerObjectNode* placeTrap(TileData* tile, int id, float delay = -1.0f)
  {
    TriggerObjectData* record = model->getTriggerObjectData(id);
    if (!record || !tile) return nullptr;
    if (delay >= 0.0f) {
      record = TriggerObjectData::clone(record);
      record->triggerDelay = delay;
    }
    tile->triggerObjectID.push_back(id);
    tile->triggerObjects.pushBack(record);
    std::vector<TileData*> tiles{tile};
    model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
    const auto nodes = GameLogic::getInstance()->getTriggerObjectsAtCell(tile->getCell());
    return nodes.empty() ? nullptr : nodes.front();
  }
  // A free tile with a free neighbour (one of the given directions), where the hero then stands.
  TileData* trapBesideHero(int firstDirection = 0, int lastDirection = 3)
  {
    for (TileData* tile : model->enterFloor(0)->tiles) {
      if (tile->type != TILE_GROUND || tile->occupyType != OCCUPY_NONE || !tile->triggerObjects.empty()) continue;
      for (int d = firstDirection; d <= lastDirection; ++d) {
        TileData* next = model->getTileData(MapManager::stepCell(tile->getCell(), d, 1));
        if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE && next->triggerObjects.empty()) {
          GameLogic::getInstance()->updateHeroCell(next->getCell());
          return tile;
        }
      }
    }
    return nullptr;
  }
  static bool tileHas(const TileData* tile, int type)
  {
    return std::any_of(tile->triggerObjects.begin(), tile->triggerObjects.end(),
                       [type](const TriggerObjectData* record) { return record->type == type; });
  }
  void seconds(float s) { driver.step(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(TrapNodes, TheSpikeFiresAtOnceAndReArms)
{
  int direction = -1;
  TileData* tile = besideHero(direction);  // in sight: hidden traps do not animate
  ASSERT_NE(tile, nullptr);
  TriggerObjectNode* spike = placeTrap(tile, kSpike);
  ASSERT_NE(spike, nullptr);
  ASSERT_NE(spike->getSkeleton(), nullptr);
  EXPECT_EQ(spike->getLocalZOrder(), TriggerObjectNode::kGroundZ);
  EXPECT_EQ(trackName(spike->getSkeleton(), 0), "idle");
  driver.step(2);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/vorn_spike_trap.png"));

  // The hero stepping on it fires it.
  stepHero(direction);
  ASSERT_EQ(hero->getVec(), tile->getCell());
  EXPECT_EQ(spike->getStatus(), TriggerObjectNode::kFired);
  seconds(0.8f);
  ASSERT_EQ(spike->getStatus(), TriggerObjectNode::kArmed);

  EXPECT_TRUE(spike->trigger());
  EXPECT_EQ(spike->getStatus(), TriggerObjectNode::kFired);
  EXPECT_EQ(trackName(spike->getSkeleton(), 1), "trigger");
  EXPECT_TRUE(spike->trigger()) << "a repeating trap fires again while its firing runs";
  EXPECT_TRUE(tileHas(tile, 1)) << "a repeating trap keeps its record";
  seconds(0.8f);
  EXPECT_EQ(spike->getStatus(), TriggerObjectNode::kArmed);
  EXPECT_EQ(trackName(spike->getSkeleton(), 0), "idle");
  EXPECT_EQ(trackName(spike->getSkeleton(), 1), "");
  EXPECT_EQ(GameLogic::getInstance()->getTriggerObjectsAtCell(tile->getCell()).size(), 1u);
}

TEST_F(TrapNodes, TheFireTrapWarnsThenBurnsTheHeroInItsAreaAndLeavesTheFloor)
{
  TileData* tile = trapBesideHero();
  TriggerObjectNode* fire = placeTrap(tile, kFire);
  ASSERT_NE(fire, nullptr);
  HeroManager* heroes = HeroManager::getInstance();
  const int hp = heroes->nowHp;

  EXPECT_TRUE(fire->trigger());
  EXPECT_EQ(fire->getStatus(), TriggerObjectNode::kCountingDown);
  EXPECT_EQ(trackName(fire->getSkeleton(), 2), "warning");
  EXPECT_FALSE(fire->trigger()) << "a non-repeating trap counting down does not fire twice";
  EXPECT_TRUE(tileHas(tile, 2)) << "the record stays until the wait ends";
  seconds(0.5f);
  EXPECT_EQ(fire->getStatus(), TriggerObjectNode::kCountingDown);
  EXPECT_EQ(heroes->nowHp, hp);

  seconds(0.55f);
  EXPECT_EQ(fire->getStatus(), TriggerObjectNode::kFired);
  EXPECT_EQ(trackName(fire->getSkeleton(), 1), "trigger");
  EXPECT_LT(heroes->nowHp, hp) << "the hero beside the trap is in its 3x3 area";
  EXPECT_FALSE(tileHas(tile, 2)) << "a fired trap leaves its tile";
  seconds(1.0f);
  EXPECT_TRUE(GameLogic::getInstance()->getTriggerObjectsAtCell(tile->getCell()).empty());
}

TEST_F(TrapNodes, DamageAreasAndSoundsFollowTheirTables)
{
  const struct {
    float w, h;
    Vec2 hero;
    bool hit;
  } cases[] = {
      {3, 3, {9, 9}, true},    {3, 3, {11, 11}, true},  {3, 3, {12, 10}, false}, {3, 3, {10, 8}, false},
      {3, 1, {9, 10}, true},   {3, 1, {11, 10}, true},  {3, 1, {10, 9}, false},  {1, 1, {10, 10}, true},
      {1, 1, {11, 10}, false}, {2, 2, {9, 9}, true},    {2, 2, {10, 10}, true},  {2, 2, {11, 10}, false},
      {3.9f, 3.9f, {12, 10}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TriggerObjectNode::inDamageArea(Vec2(10, 10), c.w, c.h, c.hero), c.hit) << c.w << "x" << c.h << " at " << c.hero.x << ","
                                                                                         << c.hero.y;
  }
  const int sounds[][2] = {{1, 114}, {2, 115}, {4, 116}, {20, 157}, {19, 158}, {31, 192}, {3, 0}, {10, 0}, {32, 0}};
  for (const auto& [type, sound] : sounds) EXPECT_EQ(TriggerObjectNode::soundOf(type), sound) << type;
}

// An area one cell wide and three high is an area too: it burns the hero on the cell above or below.
TEST_F(TrapNodes, AColumnShapedAreaBurnsTheHeroAboveIt)
{
  TileData* tile = trapBesideHero(0, 1);  // directions 0 and 1: up and down
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(hero->getVec().x, tile->getCell().x);
  TriggerObjectData* column = TriggerObjectData::clone(model->getTriggerObjectData(kFire));
  ASSERT_NE(column, nullptr);
  column->triggerDelay = 0.0f;
  column->damageRange = cocos2d::Size(1, 3);
  tile->triggerObjectID.push_back(kFire);
  tile->triggerObjects.pushBack(column);
  std::vector<TileData*> tiles{tile};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  const auto nodes = GameLogic::getInstance()->getTriggerObjectsAtCell(tile->getCell());
  ASSERT_FALSE(nodes.empty());
  const int hp = HeroManager::getInstance()->nowHp;
  EXPECT_TRUE(nodes.front()->trigger());
  EXPECT_LT(HeroManager::getInstance()->nowHp, hp);
}

TEST_F(TrapNodes, ARepeatingDelayedTrapSurvivesSaveAndRestore)
{
  TileData* tile = trapBesideHero();
  TriggerObjectNode* blade = placeTrap(tile, kBlade);
  ASSERT_NE(blade, nullptr);
  const Vec2 cell = tile->getCell();
  const int hp = HeroManager::getInstance()->nowHp;
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(blade->trigger()) << round;
    EXPECT_EQ(blade->getStatus(), TriggerObjectNode::kCountingDown);
    seconds(0.55f);
    EXPECT_EQ(blade->getStatus(), TriggerObjectNode::kFired) << round;
    seconds(0.7f);
    EXPECT_EQ(blade->getStatus(), TriggerObjectNode::kArmed) << "armed again, round " << round;
    EXPECT_TRUE(tileHas(tile, 4)) << round;
  }
  EXPECT_LT(HeroManager::getInstance()->nowHp, hp);

  // Saved and read back by a fresh floor model: the trap is still on its tile.
  ASSERT_TRUE(model->saveMapData(false));
  FloorStateValues state;
  state.currentFloor = 1;
  MapManager restored(&state);
  restored.restoreFloor();
  ASSERT_NE(restored.enterFloor(0), nullptr);
  const TileData* back = restored.getTileData(cell);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(std::find(back->triggerObjectID.begin(), back->triggerObjectID.end(), kBlade), back->triggerObjectID.end());
  EXPECT_TRUE(tileHas(back, 4));
}

}  // namespace

TEST_F(TrapNodes, AOneShotTrapWithoutWarningLeavesItsTileAsItFires)
{
  TileData* tile = trapBesideHero();
  TriggerObjectNode* fire = placeTrap(tile, kFire, 0.0f);
  ASSERT_NE(fire, nullptr);
  ASSERT_TRUE(tileHas(tile, 2));
  EXPECT_TRUE(fire->trigger());
  EXPECT_EQ(fire->getStatus(), TriggerObjectNode::kFired);
  EXPECT_FALSE(tileHas(tile, 2)) << "a used one-shot trap keeps no record on its tile";
  EXPECT_FALSE(fire->trigger()) << "and fires once";
}

TEST_F(TrapNodes, AKilledMonsterTakesOnlyTheTrapsBoundToItWithIt)
{
  TileData* tile = freeTile();
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_MONSTER;
  tile->objectID = 1001;
  tile->isTriggered = false;
  TriggerObjectData* bound = TriggerObjectData::clone(model->getTriggerObjectData(kSpike));
  TriggerObjectData* other = TriggerObjectData::clone(model->getTriggerObjectData(kBlade));
  ASSERT_NE(bound, nullptr);
  ASSERT_NE(other, nullptr);
  bound->relation = 1001;
  other->relation = 1002;
  tile->triggerObjects.pushBack(bound);
  tile->triggerObjects.pushBack(other);
  std::vector<TileData*> tiles{tile};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  GameLogic* logic = GameLogic::getInstance();
  MonsterBase* monster = logic->getMonsterAtCell(tile->getCell());
  ASSERT_NE(monster, nullptr);
  ASSERT_EQ(logic->getTriggerObjectsAtCell(tile->getCell()).size(), 2u);
  // Kept alive over the kill, so a node made anew cannot take a freed node's address.
  TriggerObjectNode* boundNode = nullptr;
  TriggerObjectNode* otherNode = nullptr;
  for (TriggerObjectNode* node : logic->getTriggerObjectsAtCell(tile->getCell())) {
    (node->getData()->relation == 1001 ? boundNode : otherNode) = node;
  }
  ASSERT_NE(boundNode, nullptr);
  ASSERT_NE(otherNode, nullptr);
  boundNode->retain();
  otherNode->retain();

  // The kill's own step, before the cell is built again: only the bound node goes, the other stays
  // the node it was.
  logic->removeBoundTriggers(tile->getCell(), tile->objectID);
  {
    const auto kept = logic->getTriggerObjectsAtCell(tile->getCell());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front(), otherNode);
    EXPECT_TRUE(!boundNode->getParent() || boundNode->getNumberOfRunningActions() > 0) << "the bound trap fades out";
  }
  boundNode->release();
  otherNode->release();

  EXPECT_TRUE(logic->removeMonsterTriggers(monster));
  const auto left = logic->getTriggerObjectsAtCell(tile->getCell());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front()->getData()->relation, 1002);
  EXPECT_EQ(logic->getMonsterAtCell(tile->getCell()), nullptr);
  // The tile keeps only the other record: posting it again brings the bound trap back nowhere.
  ASSERT_EQ(tile->triggerObjects.size(), 1u);
  EXPECT_EQ(tile->triggerObjects.at(0)->relation, 1002);
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  EXPECT_EQ(logic->getTriggerObjectsAtCell(tile->getCell()).size(), 1u);
}
