// Map event objects of a seeded floor: the boss-floor rule, the trap release that fires only the
// armed traps of its cells and ends, the boss music event that ends without music off the boss
// floors, and the hero-step calls that reach them whatever else is installed.
#include "FloorObjectsSupport.h"

#include "actors/FloorInteractions.h"
#include "data/DataController.h"
#include "dungeon/events/EventObject.h"
#include "dungeon/runtime/FloorObjectInteractions.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/views/StoryDecorations.h"
#include "dungeon/views/TriggerObjectNode.h"
#include "actors/MonsterBase.h"
#include "dungeon/views/MapLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/FrameDrawing.h"

#include <algorithm>
#include <cmath>

using cocos2d::Vec2;
using namespace floorobjects;

namespace {

// A handler of the other call group, which must leave the object calls alone.
class CountingPeople : public FloorInteractions {
 public:
  bool triggerNpc(const Vec2&, int) override { return ++npcs > 0; }
  int npcs = 0;
};

class EventObjects : public FloorObjectsTest {
 protected:
  void SetUp() override
  {
    FloorObjectsTest::SetUp();
    FloorInteractions::install(FloorInteractions::Group::Objects, &objects);
  }
  void TearDown() override
  {
    FloorInteractions::install(FloorInteractions::Group::Objects, nullptr);
    FloorInteractions::install(FloorInteractions::Group::People, nullptr);
    FloorObjectsTest::TearDown();
  }
  TriggerObjectNode* placeTrap(TileData* tile, int id)
  {
    tile->triggerObjectID.push_back(id);
    tile->triggerObjects.pushBack(model->getTriggerObjectData(id));
    std::vector<TileData*> tiles{tile};
    model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
    return GameLogic::getInstance()->getTriggerObjectsAtCell(tile->getCell()).front();
  }
  // An event tile of the kind linked both ways to the cells, placed by the floor set-up.
  EventObject* placeEvent(TileData* tile, int kind, const std::vector<Vec2>& cells)
  {
    tile->occupyType = kind;
    for (const Vec2& c : cells) model->linkCells(tile->getCell(), c);
    std::vector<TileData*> tiles{tile};
    model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
    return GameLogic::getInstance()->getEventObjectAtCell(tile->getCell());
  }

  FloorObjectInteractions objects;
};

TEST_F(EventObjects, TheBossFloorRuleByModeDifficultyAndFloor)
{
  GameController* game = GameController::getInstance();
  const struct {
    int mode, difficulty, floor;
    bool boss;
  } cases[] = {{1, 1, 1005, true},  {1, 2, 1005, true},  {1, 3, 1005, false}, {1, 1, 1004, false}, {2, 1, 1005, true},
               {2, 2, 1005, false}, {3, 4, 1005, true},  {5, 1, 1005, true},  {5, 1, 1010, false}, {4, 1, 1005, false}};
  for (const auto& c : cases) {
    game->setChooseVornMode(c.mode);
    game->setChooseDifficulty(c.mode, c.difficulty);
    game->setCurrentFloor(c.floor);
    EXPECT_EQ(EventObject::isBossFloorCondition(), c.boss) << c.mode << " " << c.difficulty << " " << c.floor;
  }
  game->setChooseVornMode(1);
  game->setChooseDifficulty(1, 1);
  game->setCurrentFloor(1);
}

TEST_F(EventObjects, ATrapReleaseFiresTheArmedTrapsOfItsCellsAndEndsOnce)
{
  TileData* spikeTile = freeTile();
  TriggerObjectNode* spike = placeTrap(spikeTile, 11001);
  TileData* fireTile = freeTile({spikeTile->getCell()});
  TriggerObjectNode* fire = placeTrap(fireTile, 11002);
  ASSERT_TRUE(fire->trigger());
  ASSERT_EQ(fire->getStatus(), TriggerObjectNode::kCountingDown);
  TileData* eventTile = freeTile({spikeTile->getCell(), fireTile->getCell()});
  ASSERT_NE(eventTile, nullptr);
  EventObject* release = placeEvent(eventTile, EventObject::kTrapRelease, {spikeTile->getCell(), fireTile->getCell()});
  ASSERT_NE(release, nullptr);
  ASSERT_EQ(release->getCells().size(), 2u);

  // The hero's step reaches the event through the installed handler, whatever the other group has.
  CountingPeople people;
  FloorInteractions::install(FloorInteractions::Group::People, &people);
  EXPECT_TRUE(FloorInteractions::get().trigerEventObject(release));
  EXPECT_TRUE(FloorInteractions::get().triggerNpc(Vec2(1, 1), 2));
  EXPECT_EQ(people.npcs, 1);

  EXPECT_EQ(spike->getStatus(), TriggerObjectNode::kFired) << "the armed trap fired";
  EXPECT_EQ(fire->getStatus(), TriggerObjectNode::kCountingDown) << "a trap counting down is left alone";
  EXPECT_EQ(GameLogic::getInstance()->getEventObjectAtCell(eventTile->getCell()), nullptr) << "the event ended";
  EXPECT_TRUE(spikeTile->relatedCoordinates.empty());
  EXPECT_TRUE(fireTile->relatedCoordinates.empty());
  EXPECT_TRUE(eventTile->relatedCoordinates.empty());
}

TEST_F(EventObjects, BossMusicPlaysOnTheBossFloorsAndAlwaysEndsAndFreesItsCell)
{
  GameController* game = GameController::getInstance();
  // The boss floor 1005 by its rule; 1010 only in modes 3 and 5.
  const struct {
    int mode, floor;
    bool music;
  } cases[] = {{1, 1010, false}, {3, 1010, true}, {5, 1010, true}, {1, 1005, true}, {4, 1010, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 10000 + c.floor);
    game->setChooseVornMode(c.mode);
    game->setChooseDifficulty(c.mode, 1);
    game->setCurrentFloor(c.floor);
    DataController::setIsPlayingBossBGM(false);
    TileData* tile = freeTile();
    EventObject* music = placeEvent(tile, EventObject::kBossMusic, {});
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(FloorInteractions::get().trigerEventObject(music));
    EXPECT_EQ(DataController::getIsPlayingBossBGM(), c.music);
    EXPECT_EQ(GameLogic::getInstance()->getEventObjectAtCell(tile->getCell()), nullptr);
    EXPECT_EQ(tile->occupyType, OCCUPY_NONE);
  }
  DataController::setIsPlayingBossBGM(false);
  game->setChooseVornMode(1);
  game->setCurrentFloor(1);
}

// The looks on the map layer: the pub door at the cell's centre moved by (43, -15) over everything
// (z 100000); the flying boss (boss floors only) at the centre of the cell to the right lowered by
// 20 and the transfer door at its own centre lowered by 20, both at z 1001; each loops "idle1".
// The hidden pub door and the story events have none.
TEST_F(EventObjects, EachLookStandsAtItsPlaceAndDepth)
{
  GameController* game = GameController::getInstance();
  game->setChooseVornMode(1);
  game->setChooseDifficulty(1, 1);
  const int floor = game->getCurrentFloor();
  game->setCurrentFloor(EventObject::kBossFloor);
  const struct {
    int kind;
    const char* look;
    Vec2 offset;  // from the centre of the event's cell
    int z;
  } cases[] = {{EventObject::kPubDoor, "fx_pub_door", {43, -15}, 100000},
               {EventObject::kFlyingBoss, "monster_boss_nobody_fly", {0, -20}, 1001},
               {EventObject::kTransferDoor, "fx_transfer_door", {0, -20}, 1001},
               {EventObject::kPubDoorHidden, nullptr, {}, 0},
               {EventObject::kStoryDelayed, nullptr, {}, 0}};
  std::vector<Vec2> used;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TileData* tile = freeTile(used);
    ASSERT_NE(tile, nullptr);
    used.push_back(tile->getCell());
    EventObject* event = placeEvent(tile, c.kind, {});
    ASSERT_NE(event, nullptr);
    spine::SkeletonAnimation* look = event->getSkeleton();
    if (!c.look) {
      EXPECT_EQ(look, nullptr);
      continue;
    }
    ASSERT_NE(look, nullptr);
    const Vec2 cell = c.kind == EventObject::kFlyingBoss ? tile->getCell() + Vec2(1, 0) : tile->getCell();
    EXPECT_EQ(look->getPosition(), model->cellToPosition(cell) + c.offset);
    EXPECT_EQ(look->getLocalZOrder(), c.z);
    EXPECT_EQ(look->getParent(), GameLayer::getInstance()->getMapLayer());
    spine::spTrackEntry* entry = look->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation->name, "idle1");
    EXPECT_TRUE(entry->loop);
  }
  game->setCurrentFloor(floor);
}

// Story events fire the decorations of their untriggered cells: the delayed kind after the hero's
// step time (0.25 s without a buff) and then ends, the other at once and stays for another step.
TEST_F(EventObjects, StoryEventsFireTheUntriggeredDecorationsOfTheirCells)
{
  // One decoration node kept for each cell asked about.
  struct Firings : StoryDecorations {
    cocos2d::Node* decorationAt(const Vec2& cell) const override
    {
      for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == cell) return nodes.at(i);
      }
      cells.push_back(cell);
      nodes.pushBack(cocos2d::Node::create());
      return nodes.back();
    }
    bool fireDecoration(cocos2d::Node* decoration, float delay) override
    {
      for (size_t i = 0; i < cells.size(); ++i) {
        if (nodes.at(i) == decoration) fired.emplace_back(cells[i], delay);
      }
      return true;
    }
    mutable std::vector<Vec2> cells;
    mutable cocos2d::Vector<cocos2d::Node*> nodes;
    std::vector<std::pair<Vec2, float>> fired;
  } firings;
  StoryDecorations::install(&firings);
  TileData* open = freeTile();
  TileData* done = freeTile({open->getCell()});
  done->isTriggered = true;
  const struct {
    int kind;
    float delay;
    bool ends;
  } cases[] = {{EventObject::kStoryDelayed, 0.25f, true}, {EventObject::kStoryNow, 0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    firings.fired.clear();
    TileData* tile = freeTile({open->getCell(), done->getCell()});
    EventObject* story = placeEvent(tile, c.kind, {open->getCell(), done->getCell()});
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(FloorInteractions::get().trigerEventObject(story));
    ASSERT_EQ(firings.fired.size(), 1u) << "the triggered cell's decoration is left alone";
    EXPECT_EQ(firings.fired[0].first, open->getCell());
    EXPECT_FLOAT_EQ(firings.fired[0].second, c.delay);
    EXPECT_EQ(GameLogic::getInstance()->getEventObjectAtCell(tile->getCell()) == nullptr, c.ends);
  }
  StoryDecorations::install(nullptr);
  done->isTriggered = false;
}

TEST_F(EventObjects, TheHeroSteppingOnAnEventCellRunsItsEvent)
{
  int direction = -1;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(placeEvent(tile, EventObject::kBossMusic, {}), nullptr);
  stepHero(direction);
  EXPECT_EQ(hero->getVec(), tile->getCell());
  EXPECT_EQ(GameLogic::getInstance()->getEventObjectAtCell(tile->getCell()), nullptr) << "the event ran and ended";
  EXPECT_EQ(tile->occupyType, OCCUPY_NONE);
}

// Off a boss floor the flying boss event pans the camera, after 2 s and over 1.8 s, to a monster's
// centring offset moved 40 points right; the view shakes there and goes back to the hero 4.5 s
// after it arrived.
TEST_F(EventObjects, TheFlyingBossEventPansToAMonsterAndBackFourAndAHalfSecondsAfterArriving)
{
  cocos2d::frame_drawing::setDrawEvery(10);
  ASSERT_FALSE(EventObject::isBossFloorCondition());
  EventObject* event = placeEvent(freeTile(), EventObject::kFlyingBoss, {});
  ASSERT_NE(event, nullptr);
  std::vector<Vec2> targets;
  for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) {
    Vec2 cell;
    ASSERT_TRUE(GameLogic::getInstance()->getCellOf(monster, cell));
    targets.push_back(model->getCenteringOffset(cell) + Vec2(40, 0));
  }
  ASSERT_FALSE(targets.empty());
  cocos2d::Node* holder = layer->getMapHolder();
  const auto view = [&] { return holder->getPosition() + layer->getMapLayer()->getPosition(); };
  const auto nearestTarget = [&] {
    float best = 1e9f;
    for (const Vec2& target : targets) best = std::min(best, view().distance(target));
    return best;
  };
  const Vec2 start = view();
  constexpr float kArrival = 2.0f + 1.8f;
  constexpr float kShake = 21 * 0.04f;
  constexpr float kBack = kArrival + 4.5f;
  constexpr float kMargin = 0.05f;
  float now = 0;
  const auto stepTo = [&](float seconds) {
    const int frames = static_cast<int>(std::lround((seconds - now) * 60));
    driver.step(frames);
    now += frames / 60.0f;
  };
  ASSERT_TRUE(FloorInteractions::get().trigerEventObject(event));
  stepTo(2.0f - kMargin);
  EXPECT_EQ(view(), start) << "the camera waits 2 s";
  stepTo(kArrival - kMargin);
  EXPECT_NE(view(), start);
  EXPECT_GT(nearestTarget(), 0.5f) << "still on its way at 3.75 s";
  stepTo(kArrival + kShake + kMargin);
  EXPECT_LT(nearestTarget(), 0.5f) << "arrived and shaken by 4.69 s";
  const Vec2 arrived = view();
  stepTo(kBack - kMargin);
  EXPECT_EQ(view(), arrived) << "the view rests until 8.25 s";
  stepTo(kBack + 3 * kMargin);
  EXPECT_NE(view(), arrived) << "on its way back at 8.45 s";
}

TEST_F(EventObjects, WithoutAnInstalledHandlerTheObjectCallsSayNotAvailable)
{
  FloorInteractions::install(FloorInteractions::Group::Objects, nullptr);
  TileData* tile = freeTile();
  EventObject* music = placeEvent(tile, EventObject::kBossMusic, {});
  ASSERT_NE(music, nullptr);
  driver.clearLog();
  EXPECT_FALSE(FloorInteractions::get().trigerEventObject(music));
  EXPECT_TRUE(driver.logContains("not available yet"));
  EXPECT_NE(GameLogic::getInstance()->getEventObjectAtCell(tile->getCell()), nullptr) << "nothing happened";
}

}  // namespace

TEST_F(EventObjects, ATrapRemovedWithRelatedCellsTakesOffOnlyTheNodesThatCoverNothingElse)
{
  TileData* c = freeTile();
  TileData* r1 = freeTile({c->getCell()});
  TileData* r2 = freeTile({c->getCell(), r1->getCell()});
  TileData* d = freeTile({c->getCell(), r1->getCell(), r2->getCell()});
  ASSERT_NE(d, nullptr);
  // c is related to r1 and r2; r2 also covers d.
  MapData* floor = model->enterFloor(0);
  floor->triggerGroups[c->getCell()] = {r1->getCell(), r2->getCell()};
  floor->triggerGroups[d->getCell()] = {r2->getCell()};
  TriggerObjectNode* first = placeTrap(r1, 11001);
  TriggerObjectNode* second = placeTrap(r2, 11001);
  TriggerObjectNode* n = placeTrap(c, 11001);
  ASSERT_EQ(first->getCells().size(), 1u);
  ASSERT_EQ(second->getCells().size(), 2u);
  // Held here: a node taken off the floor is freed with its parent's reference.
  first->retain();
  n->retain();
  GameLogic* logic = GameLogic::getInstance();
  const auto registered = [&](TileData* tile, TriggerObjectNode* node) {
    const auto nodes = logic->getTriggerObjectsAtCell(tile->getCell());
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
  };

  EXPECT_TRUE(logic->removeTriggerObject(n, false, false));
  EXPECT_TRUE(registered(r1, first)) << "nothing without the apply flag";
  EXPECT_FALSE(model->getTriggerGroupCells(c->getCell()).empty());

  EXPECT_TRUE(logic->removeTriggerObject(n, true, false));
  EXPECT_FALSE(registered(r1, first));
  EXPECT_EQ(first->getParent(), nullptr) << "gone at once without the fade";
  EXPECT_TRUE(r1->triggerObjects.empty());
  EXPECT_TRUE(r1->triggerObjectID.empty());
  EXPECT_TRUE(registered(r2, second)) << "it still covers d";
  EXPECT_EQ(second->getCells(), std::vector<Vec2>{d->getCell()});
  EXPECT_EQ(r2->triggerObjects.size(), 1u);
  EXPECT_TRUE(registered(c, n)) << "the node itself stays";
  EXPECT_TRUE(model->getTriggerGroupCells(c->getCell()).empty()) << "its related cells are forgotten";

  // Without related cells now, the node leaves the registry at once and the floor after a 0.3 s fade.
  EXPECT_TRUE(logic->removeTriggerObject(n, true, true));
  EXPECT_FALSE(registered(c, n));
  driver.step(15);
  EXPECT_NE(n->getParent(), nullptr) << "a quarter of a second in";
  driver.step(10);
  EXPECT_EQ(n->getParent(), nullptr);
  first->release();
  n->release();
}

// On a related cell only the node of the removed node's type loses the cell; a node of another
// type there keeps its cell and its record.
TEST_F(EventObjects, ARelatedCellLosesOnlyTheNodeOfTheRemovedNodesType)
{
  TileData* c = freeTile();
  TileData* r = freeTile({c->getCell()});
  ASSERT_NE(r, nullptr);
  ASSERT_NE(model->getTriggerObjectData(11001)->type, model->getTriggerObjectData(11002)->type);
  model->enterFloor(0)->triggerGroups[c->getCell()] = {r->getCell()};
  placeTrap(r, 11002);
  placeTrap(r, 11001);
  TriggerObjectNode* n = placeTrap(c, 11001);
  GameLogic* logic = GameLogic::getInstance();
  const auto nodes = logic->getTriggerObjectsAtCell(r->getCell());
  ASSERT_EQ(nodes.size(), 2u);
  TriggerObjectNode* other = nodes[0]->getData()->id == 11002 ? nodes[0] : nodes[1];
  ASSERT_EQ(other->getCells(), std::vector<Vec2>{c->getCell()});

  EXPECT_TRUE(logic->removeTriggerObject(n, true, false));
  const auto left = logic->getTriggerObjectsAtCell(r->getCell());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front(), other);
  EXPECT_EQ(other->getCells(), std::vector<Vec2>{c->getCell()});
  ASSERT_EQ(r->triggerObjects.size(), 1u);
  EXPECT_EQ(r->triggerObjects.at(0)->id, 11002);
  EXPECT_EQ(r->triggerObjectID, std::vector<int>{11002});
}
