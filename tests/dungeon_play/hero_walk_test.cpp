// The play hero on a seeded floor, moved by touches on the dungeon screen's touch control: tap
// paths, a fight started by a step, walls, the stairs and the long press on a monster.
#include "DungeonTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/StoryScreens.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "app/GhostWiring.h"
#include "app/PortWiring.h"
#include "app/ScreenWiring.h"
#include "bag/BagSettingLayer.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TriggerObjectData.h"
#include "hero/EquipmentHeroSource.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"
#include "battle/BattleLayer.h"
#include "battle/BattlePort.h"
#include "battle/Skill.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/EquipmentSuitData.h"
#include "monsters/MonsterIdLists.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>

using cocos2d::Vec2;

namespace {

constexpr unsigned long long kSeed = 25;
constexpr int kStepFrames = 15;  // one 0.25 s step at 60 frames a second

int manhattan(const Vec2& a, const Vec2& b) { return static_cast<int>(std::abs(a.x - b.x) + std::abs(a.y - b.y)); }

class HeroWalk : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    // The town's nodes and the frame's screens, as the loading screen installs them.
    ScreenWiring::install();
    GhostWiring::install();
    GameController* game = GameController::getInstance();
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(1);
    GameController::setControlPanel(1);
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(kSeed);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    ui = layer->getUiLayer();
    ASSERT_NE(ui, nullptr);
    hero = GameLogic::getInstance()->getHero();
    ASSERT_NE(hero, nullptr);
    model = MapManager::getInstance();
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
  }

  // A cell the hero may walk onto: no wall, no occupant the step would stop at.
  bool walkable(const Vec2& cell) const
  {
    const TileData* tile = model->getTileData(cell);
    return tile && !AStarFindPath::isObstacleKind(tile->type, tile->occupyType) && !GameLogic::getInstance()->getMonsterAtCell(cell);
  }

  // Breadth-first over walkable cells (the target may be anything); start first, empty when none.
  std::vector<Vec2> plan(const Vec2& from, const Vec2& to) const
  {
    std::map<std::pair<int, int>, Vec2> cameFrom;
    std::deque<Vec2> open{from};
    cameFrom[{int(from.x), int(from.y)}] = from;
    while (!open.empty()) {
      const Vec2 cell = open.front();
      open.pop_front();
      if (cell == to) {
        std::vector<Vec2> path{cell};
        while (path.back() != from) path.push_back(cameFrom[{int(path.back().x), int(path.back().y)}]);
        return {path.rbegin(), path.rend()};
      }
      for (int d = 0; d < 4; ++d) {
        const Vec2 next = MapManager::stepCell(cell, d, 1);
        if ((next == to || walkable(next)) && !cameFrom.count({int(next.x), int(next.y)})) {
          cameFrom[{int(next.x), int(next.y)}] = cell;
          open.push_back(next);
        }
      }
    }
    return {};
  }

  // The monster of the shortest walk (two steps or more) and its cell; null when none is reachable.
  MonsterBase* nearestMonster(Vec2& cell)
  {
    GameLogic* logic = GameLogic::getInstance();
    MonsterBase* monster = nullptr;
    size_t best = 1000;
    for (MonsterBase* m : logic->getMonsterVec()) {
      Vec2 c;
      if (!logic->getCellOf(m, c)) {
        ADD_FAILURE() << "a monster off the grid";
        return nullptr;
      }
      const size_t length = plan(hero->getVec(), c).size();
      if (length >= 2 && length < best) {
        best = length;
        monster = m;
        cell = c;
      }
    }
    return monster;
  }

  void tapCell(const Vec2& cell) { driver.tap(ui->cellToScreen(cell)); }

  // Frames until the hero stands still (not walking, no step running); false after the limit.
  bool settle(int frames = 180)
  {
    for (int i = 0; i < frames; ++i) {
      driver.step();
      if (hero->getHeroStatus() != Hero::kMoving && !hero->isMoving() && ui->getPath().empty()) return true;
    }
    return false;
  }

  // Taps cells at most three steps ahead until the hero stands beside the target.
  bool walkBeside(const Vec2& target)
  {
    for (int taps = 0; taps < 40; ++taps) {
      const std::vector<Vec2> path = plan(hero->getVec(), target);
      if (path.size() < 2) return false;
      if (path.size() == 2) return true;
      tapCell(path[std::min<size_t>(3, path.size() - 2)]);
      if (!settle()) return false;
    }
    return false;
  }

  cocos2d::testing::TestDriver driver;
  GameLayer* layer = nullptr;
  GameUiLayer* ui = nullptr;
  Hero* hero = nullptr;
  MapManager* model = nullptr;
};

}  // namespace

TEST_F(HeroWalk, TapsWalkToAMonsterItsCellStartsTheFightAndTheHeroTakesItsCell)
{
  GameLogic* logic = GameLogic::getInstance();
  Vec2 cell;
  MonsterBase* monster = nearestMonster(cell);
  ASSERT_NE(monster, nullptr) << "the seeded floor has a reachable monster";
  EXPECT_EQ(monster->getVec(), cell);
  ASSERT_NE(monster->getSkeleton(), nullptr) << "the floor's monster shows its skeleton";
  ASSERT_TRUE(walkBeside(cell));
  const Vec2 before = hero->getVec();
  EXPECT_EQ(manhattan(before, cell), 1);
  // One blow ends it: any landed blow takes at least 1.
  monster->hp = monster->maxHp = monster->baseHp = 1;
  const int gold = GameController::getInstance()->getGold(1);
  cocos2d::Node* bag = layer->getGameItemLayer()->getBagMenu();
  ASSERT_TRUE(bag && bag->isVisible());
  // The floor-exit button: its image and its menu.
  cocos2d::Node* exitImage = layer->getExitNode()->getChildByName("exitShadowSp");
  cocos2d::Node* exitMenu = driver.findNode("ExitButton") ? driver.findNode("ExitButton")->getParent() : nullptr;
  ASSERT_TRUE(exitImage && exitMenu);

  tapCell(cell);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting) << "the step into the monster's cell starts the fight";
  EXPECT_FALSE(bag->isVisible()) << "no bag in a fight";
  EXPECT_FALSE(exitImage->isVisible()) << "no way down in a fight";
  EXPECT_FALSE(exitMenu->isVisible());
  EXPECT_EQ(hero->getFightMonster(), monster);
  EXPECT_TRUE(ui->getPath().empty()) << "a step that became a fight drops the path";
  EXPECT_EQ(hero->getVec(), before) << "the hero fights from its own cell";
  driver.step(12);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/fight.png");

  monster->retain();
  int frames = 0;
  while (frames < 240 && !(hero->getHeroStatus() == Hero::kReady && hero->getVec() == cell && !hero->getNumberOfRunningActions())) {
    driver.step();
    ++frames;
  }
  EXPECT_EQ(monster->getMonsterState(), MonsterBase::kStateDead);
  EXPECT_EQ(hero->getVec(), cell) << "the kill gives the hero the monster's cell";
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_EQ(hero->getPosition(), model->cellToPosition(cell) - Vec2(0, 20));
  EXPECT_EQ(model->getHeroCoord(), cell);
  EXPECT_EQ(logic->getMonsterAtCell(cell), nullptr);
  EXPECT_EQ(model->getTileData(cell)->occupyType, OCCUPY_NONE);
  EXPECT_EQ(GameController::getInstance()->getGold(1), gold + monster->gold);
  EXPECT_TRUE(bag->isVisible()) << "the won fight gives the bag back";
  EXPECT_TRUE(exitImage->isVisible());
  EXPECT_TRUE(exitMenu->isVisible());
  EXPECT_TRUE(static_cast<cocos2d::Menu*>(exitMenu)->isEnabled());
  // The dead monster plays its death where it fell, then leaves the floor.
  EXPECT_EQ(monster->getParent(), layer->getMapLayer());
  monster->release();

  // The cell is walkable now: the next step from it is an ordinary one.
  for (int d = 0; d < 4; ++d) {
    if (walkable(MapManager::stepCell(cell, d, 1))) {
      EXPECT_EQ(layer->moveHero(d, 1), 1);
      EXPECT_EQ(hero->getVec(), MapManager::stepCell(cell, d, 1));
      break;
    }
  }
  // The exit a fight hid stays hidden through a walk (status 2); only the ready status shows it.
  hero->setStatus(Hero::kFighting);
  ASSERT_FALSE(exitImage->isVisible());
  hero->setStatus(Hero::kMoving);
  EXPECT_FALSE(exitImage->isVisible()) << "walking after a fight";
  EXPECT_FALSE(exitMenu->isVisible());
  hero->setStatus(Hero::kReady);
  EXPECT_TRUE(exitImage->isVisible());
  EXPECT_TRUE(exitMenu->isVisible());
}

// A corridor of two cells from the hero whose first cell holds a hidden monster: while it hides,
// the tap finds the way through its cell; once it has shown itself, the way is closed.
TEST_F(HeroWalk, AHiddenMonsterClosesATapsWayOnlyOnceItHasShownItself)
{
  GameLogic* logic = GameLogic::getInstance();
  const Vec2 start = hero->getVec();
  const auto freeGround = [&](const Vec2& c) {
    const TileData* tile = model->getTileData(c);
    return tile && tile->getCell() == c && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty() &&
           logic->getSight().isCellExplored(c) && !logic->getMonsterAtCell(c);
  };
  int way = -1;
  for (int d = 0; d < 4 && way < 0; ++d) {
    if (freeGround(MapManager::stepCell(start, d, 1)) && freeGround(MapManager::stepCell(start, d, 2))) way = d;
  }
  ASSERT_GE(way, 0) << "two explored free cells in a row beside the entrance";
  const Vec2 middle = MapManager::stepCell(start, way, 1);
  const Vec2 target = MapManager::stepCell(start, way, 2);
  // Walls round the three cells: the only way to the target is through the middle.
  for (const Vec2& c : {start, middle, target}) {
    for (int d = 0; d < 4; ++d) {
      const Vec2 side = MapManager::stepCell(c, d, 1);
      TileData* tile = model->getTileData(side);
      if (side == start || side == middle || side == target || !tile || tile->getCell() != side) continue;
      tile->type = TILE_WALL;
      tile->occupyType = OCCUPY_NONE;
    }
  }
  TileData* lair = model->getTileData(middle);
  lair->occupyType = OCCUPY_MONSTER;
  lair->objectID = MonsterIdLists::kHiddenMonsterIds.front();
  logic->createTileObjects({lair}, false, 0.0f);
  MonsterBase* monster = logic->getMonsterAtCell(middle);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->getMonsterState(), MonsterBase::kStateHidden) << "a hiding monster is placed hidden";
  const auto markerAnimation = [&] {
    spine::SkeletonAnimation* marker = ui->getTapMarker();
    spine::spTrackEntry* entry = marker ? marker->getCurrent(1) : nullptr;
    return entry ? std::string(entry->animation->name) : std::string();
  };

  // The press finds the way through the hidden monster's cell.
  driver.touchDown(ui->cellToScreen(target));
  EXPECT_EQ(markerAnimation(), "point");
  EXPECT_EQ(ui->findPath(start, target), (std::vector<Vec2>{start, middle, target}));
  // It shows itself before the finger lifts: the release finds no way and nothing walks.
  monster->runTrigger();
  ASSERT_NE(monster->getMonsterState(), MonsterBase::kStateHidden);
  driver.touchUp(ui->cellToScreen(target));
  EXPECT_TRUE(ui->getPath().empty());
  EXPECT_TRUE(ui->findPath(start, target).empty());
  driver.step(kStepFrames);
  EXPECT_EQ(hero->getVec(), start);
  tapCell(target);
  EXPECT_EQ(markerAnimation(), "pointdisable");
  EXPECT_TRUE(ui->getPath().empty());
}

// An event armed the one-shot deferral and marked a monster's cell with the golden touch it
// leaves: the kill places the object's tile at once, but its node and the cover wait 0.5 s (the
// monster has left); the deferral is spent, so the next object a kill leaves shows at once.
TEST_F(HeroWalk, AnArmedDeferralShowsAKilledMonstersObjectHalfASecondLaterUnderTheCover)
{
  GameLogic* logic = GameLogic::getInstance();
  VornEventManager* events = VornEventManager::getInstance();
  Vec2 cell;
  MonsterBase* monster = nearestMonster(cell);
  ASSERT_NE(monster, nullptr);
  ASSERT_TRUE(walkBeside(cell));
  TileData* tile = model->getTileData(cell);
  tile->transmitNPCObject = 7000;
  tile->needBack = true;
  events->setDelayNextTransmit(true);
  monster->hp = monster->maxHp = monster->baseHp = 1;
  const auto covers = [&] {
    int count = 0;
    for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) count += child->getName() == "EventCover";
    return count;
  };
  const int coversBefore = covers();

  tapCell(cell);
  int frames = 0;
  while (frames < 240 && model->getTileData(cell)->occupyType != OCCUPY_GOLDEN_TOUCH) {
    driver.step();
    ++frames;
  }
  ASSERT_EQ(model->getTileData(cell)->occupyType, OCCUPY_GOLDEN_TOUCH) << "the kill leaves the golden touch";
  EXPECT_EQ(logic->getNpcAtCell(cell), nullptr) << "no node before the deferral ends";
  EXPECT_FALSE(events->getDelayNextTransmit());
  EXPECT_FLOAT_EQ(events->getTransmitDelay(), 0.0f);
  driver.step(27);  // 0.45 s
  EXPECT_EQ(logic->getNpcAtCell(cell), nullptr);
  EXPECT_EQ(covers(), coversBefore);
  driver.step(4);  // past 0.5 s
  EXPECT_NE(logic->getNpcAtCell(cell), nullptr);
  EXPECT_EQ(covers(), coversBefore + 1);

  // The next kill's object, with the deferral spent: at once and without the cover.
  Vec2 other(-1, -1);
  for (TileData* t : model->enterFloor(0)->tiles) {
    if (t->type == TILE_GROUND && t->occupyType == OCCUPY_NONE && t->getCell() != hero->getVec() && t->getCell() != cell) {
      other = t->getCell();
      break;
    }
  }
  ASSERT_GE(other.x, 0.0f);
  layer->leaveNpcObject(other, 7000);
  EXPECT_NE(logic->getNpcAtCell(other), nullptr);
  EXPECT_EQ(covers(), coversBefore + 1);
}

// A walk whose hero is put on a later cell of the path by other means (as a kill puts it on the
// monster's cell) goes on from where the hero stands and ends on the tapped cell, not beyond it.
TEST_F(HeroWalk, AWalkGoesOnFromWhereTheHeroWasPutAndEndsOnTheTappedCell)
{
  std::vector<Vec2> path;
  for (int dx = -6; dx <= 6 && path.size() < 5; ++dx) {
    for (int dy = -6; dy <= 6 && path.size() < 5; ++dy) {
      const Vec2 cell = hero->getVec() + Vec2(dx, dy);
      if (walkable(cell)) path = plan(hero->getVec(), cell);
    }
  }
  ASSERT_GE(path.size(), 5u) << "the seeded floor has a cell four steps away";
  const Vec2 tapped = path.back();
  tapCell(tapped);
  ASSERT_EQ(hero->getVec(), path[1]) << "the first step is taken at once";
  // The hero is carried two cells on, mid-walk.
  hero->stopAllActions();
  hero->setVec(path[3]);
  hero->setPosition(model->cellToPosition(path[3]) - Vec2(0, 20));
  hero->setStatus(Hero::kReady);
  ASSERT_TRUE(settle(240));
  EXPECT_EQ(hero->getVec(), tapped);
}

// A tap confirms while its marker lives (2 s after the last move of the finger) and while the
// lift stays within 15 points of where it came down, even on the next cell.
TEST_F(HeroWalk, ATapConfirmsWithinTheMarkersLifeAndFifteenPointsOfTheFinger)
{
  const cocos2d::Size tile = model->getTileSize();
  // A free cell two steps away whose right neighbour lies on the floor too.
  Vec2 target(-1, -1);
  for (int d = 0; d < 4 && target.x < 0; ++d) {
    for (int e = 0; e < 4 && target.x < 0; ++e) {
      const Vec2 cell = MapManager::stepCell(MapManager::stepCell(hero->getVec(), d, 1), e, 1);
      if (cell != hero->getVec() && walkable(cell) && plan(hero->getVec(), cell).size() == 3 && model->getTileData(cell + Vec2(1, 0))) {
        target = cell;
      }
    }
  }
  ASSERT_GE(target.x, 0) << "the seeded floor has a free cell two steps away";
  const Vec2 start = hero->getVec();
  const struct {
    int heldFrames;  // at 60 frames a second
    float slide;     // from a point one point inside the cell's right edge
    bool walks;
  } cases[] = {
      {1, 0, true},
      {114, 0, true},    // 1.9 s
      {126, 0, false},   // 2.1 s: the marker is gone
      {1, 14, true},     // lifted on the next cell, 14 points away
      {1, 15, false},    // 15 points away on the next cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heldFrames << "/" << c.slide);
    const Vec2 down = ui->cellToScreen(target) + Vec2(tile.width / 2 - 1, 0);
    driver.touchDown(down);
    driver.step(c.heldFrames);
    driver.touchUp(down + Vec2(c.slide, 0));
    ASSERT_TRUE(settle());
    EXPECT_EQ(hero->getVec() == target, c.walks);
    // Back to the start for the next case.
    if (hero->getVec() != start) {
      tapCell(start);
      ASSERT_TRUE(settle());
    }
    ASSERT_EQ(hero->getVec(), start);
  }
}

// The option page switches the control of the running dungeon at once: with the pad chosen a tap
// on a cell only shows the pad; back on taps the pad goes and the same tap walks there.
TEST_F(HeroWalk, TheOptionPageSwitchesTheRunningDungeonsControlAtOnce)
{
  Vec2 target(-1, -1);
  for (int d = 0; d < 4 && target.x < 0; ++d) {
    const Vec2 cell = MapManager::stepCell(MapManager::stepCell(hero->getVec(), d, 1), d, 1);
    if (walkable(cell) && plan(hero->getVec(), cell).size() == 3) target = cell;
  }
  ASSERT_GE(target.x, 0) << "the seeded floor has a free cell two steps straight ahead";
  const Vec2 start = hero->getVec();
  const auto choose = [&](int tag) {
    BagSettingLayer* page = BagSettingLayer::create();
    ASSERT_NE(page, nullptr);
    cocos2d::Director::getInstance()->getRunningScene()->addChild(page, 999);
    driver.step();
    cocos2d::Node* tab = tag == BagSettingLayer::kTapControl ? page->getTapTab() : page->getJoystickTab();
    driver.tap(tab->getParent()->convertToWorldSpace(tab->getPosition()));
    driver.step();
    page->removeFromParent();
    driver.step();
  };
  choose(BagSettingLayer::kJoystickControl);
  EXPECT_EQ(GameController::getControlPanel(), GameUiLayer::kFloatingPad);
  EXPECT_EQ(ui->getOperationType(), GameUiLayer::kFloatingPad);
  EXPECT_EQ(ui->getCurrentMode(), GameUiLayer::kFloatingPad);
  ASSERT_NE(ui->getPad(), nullptr);
  tapCell(target);
  ASSERT_TRUE(settle());
  EXPECT_EQ(hero->getVec(), start) << "the first tap on the pad only shows it";

  choose(BagSettingLayer::kTapControl);
  EXPECT_EQ(ui->getOperationType(), GameUiLayer::kTapToMove);
  EXPECT_EQ(ui->getCurrentMode(), GameUiLayer::kTapToMove);
  EXPECT_EQ(ui->getPad(), nullptr);
  tapCell(target);
  ASSERT_TRUE(settle());
  EXPECT_EQ(hero->getVec(), target);
}

TEST_F(HeroWalk, WallsOnlyTurnTheHero)
{
  const Vec2 start = hero->getVec();
  int wall = -1;
  for (int d = 0; d < 4 && wall < 0; ++d) {
    const TileData* tile = model->getTileData(MapManager::stepCell(start, d, 1));
    if (tile && tile->type == TILE_WALL) wall = d;
  }
  ASSERT_GE(wall, 0) << "the entrance has a wall beside it";
  struct Case {
    int status;
    int facing;
  };
  // Idle facing elsewhere, idle facing the wall, walking: each ends idle on the same cell facing it.
  for (const Case c : {Case{Hero::kReady, (wall + 1) % 4}, Case{Hero::kReady, wall}, Case{Hero::kMoving, (wall + 2) % 4}}) {
    hero->setDirection(c.facing);
    hero->setStatus(c.status);
    EXPECT_EQ(layer->moveHero(wall, 1), 0) << c.status << "/" << c.facing;
    EXPECT_EQ(hero->getVec(), start);
    EXPECT_EQ(hero->getDirection(), wall);
    EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
    driver.step(kStepFrames);
    EXPECT_EQ(hero->getPosition(), model->cellToPosition(start) - Vec2(0, 20));
  }
}

// A step reveals the back room only onto a cell marked as its entrance (back-room type 1), once a
// floor; the door cell of the room, of type 2, reveals nothing.
TEST_F(HeroWalk, OnlyAStepOntoTheBackRoomEntranceRevealsTheRoom)
{
  const Vec2 start = hero->getVec();
  int open = -1;
  for (int d = 0; d < 4 && open < 0; ++d) {
    const TileData* tile = model->getTileData(MapManager::stepCell(start, d, 1));
    if (tile && tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && walkable(tile->getCell())) open = d;
  }
  ASSERT_GE(open, 0) << "the entrance has open ground beside it";
  MapData* data = model->getMapData();
  ASSERT_NE(data, nullptr);
  data->backRoomHasShown = false;
  TileData* door = model->getTileData(MapManager::stepCell(start, open, 1));
  data->backRoomDoor = door->getCell();
  door->backRoomType = 2;
  tapCell(door->getCell());
  ASSERT_TRUE(settle());
  EXPECT_EQ(hero->getVec(), door->getCell());
  EXPECT_FALSE(data->backRoomHasShown) << "the room's door revealed it";

  model->getTileData(start)->backRoomType = 1;
  tapCell(start);
  ASSERT_TRUE(settle());
  EXPECT_EQ(hero->getVec(), start);
  EXPECT_TRUE(data->backRoomHasShown) << "the entrance did not reveal the room";
}

TEST_F(HeroWalk, ATapWalksTheSearchedPathAroundWallsAndABlockedTapMovesNothing)
{
  // A target on screen whose searched way bends round a wall (longer than the straight distance);
  // the hero walks on towards the monsters until it sees one.
  const auto findTarget = [&] {
    const Vec2 from = hero->getVec();
    for (int dx = -3; dx <= 3; ++dx) {
      for (int dy = -6; dy <= 6; ++dy) {
        const Vec2 c(from.x + dx, from.y + dy);
        if (!walkable(c) || !GameLogic::getInstance()->getSight().isCellExplored(c)) continue;
        const std::vector<Vec2> path = ui->findPath(from, c);
        if (!path.empty() && static_cast<int>(path.size()) - 1 > manhattan(from, c)) return c;
      }
    }
    return Vec2(-1, -1);
  };
  Vec2 target = findTarget();
  for (MonsterBase* m : GameLogic::getInstance()->getMonsterVec()) {
    if (target.x >= 0) break;
    if (walkBeside(m->getVec())) target = findTarget();
  }
  ASSERT_GE(target.x, 0) << "the seeded floor has a cell behind a wall";
  const Vec2 start = hero->getVec();
  const std::vector<Vec2> expected = ui->findPath(start, target);
  ASSERT_EQ(expected.front(), start);
  for (size_t i = 1; i < expected.size(); ++i) {
    EXPECT_EQ(manhattan(expected[i - 1], expected[i]), 1);
    EXPECT_FALSE(AStarFindPath::isBlockingTile(*model->getTileData(expected[i])));
  }

  tapCell(target);
  ASSERT_NE(ui->getTapMarker(), nullptr);
  EXPECT_NE(ui->getTapMarker()->getCurrent(1), nullptr);
  std::vector<Vec2> walked{start};
  for (int frame = 0; frame < 300 && walked.back() != target; ++frame) {
    driver.step();
    if (hero->getVec() != walked.back()) walked.push_back(hero->getVec());
  }
  EXPECT_EQ(walked, expected);
  ASSERT_TRUE(settle());
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_EQ(model->getHeroCoord(), target);

  // A wall: the marker says so and the hero stays.
  for (int d = 0; d < 4; ++d) {
    const Vec2 c = MapManager::stepCell(target, d, 1);
    const TileData* tile = model->getTileData(c);
    if (!tile || !AStarFindPath::isBlockingTile(*tile)) continue;
    tapCell(c);
    ASSERT_NE(ui->getTapMarker(), nullptr);
    spine::spTrackEntry* entry = ui->getTapMarker()->getCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->animation->name), "pointdisable");
    EXPECT_TRUE(ui->getPath().empty());
    driver.step(kStepFrames * 2);
    EXPECT_EQ(hero->getVec(), target);
    break;
  }
}

TEST_F(HeroWalk, TheStairsAskFirstCancelKeepsTheHeroAndConfirmLeavesTheFloor)
{
  const MapData* data = model->enterFloor(0);
  const auto exitTile = std::find_if(data->tiles.begin(), data->tiles.end(), [](const TileData* t) { return t->type == TILE_EXIT; });
  ASSERT_NE(exitTile, data->tiles.end());
  const Vec2 stairs = (*exitTile)->getCell();
  int towards = -1;
  Vec2 beside;
  for (int d = 0; d < 4 && towards < 0; ++d) {
    const Vec2 c = MapManager::stepCell(stairs, d, 1);
    if (walkable(c)) {
      beside = c;
      towards = (d == 0 ? 1 : d == 1 ? 0 : d == 2 ? 3 : 2);
    }
  }
  ASSERT_GE(towards, 0);
  GameLogic::getInstance()->updateHeroCell(beside);
  hero->setPosition(model->cellToPosition(beside) - Vec2(0, 20));

  // With every relic found: the floor's stair cards, and closing them stays.
  EXPECT_EQ(layer->moveHero(towards, 1), 1) << "the stairs step reports a step to the touch control";
  EXPECT_EQ(hero->getHeroStatus(), Hero::kLeaving);
  ASSERT_NE(driver.findNode("DownstairsChoiceLayer"), nullptr);
  cocos2d::Node* close = driver.findNode("DownstairsClose");
  ASSERT_NE(close, nullptr);
  driver.tap(close->getParent()->convertToWorldSpace(close->getPosition()));
  driver.step();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_EQ(hero->getVec(), beside);
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);

  // A relic not yet found: the stairs dialog; confirm walks onto the stairs and down.
  TileData* relic = nullptr;
  for (TileData* tile : model->enterFloor(0)->tiles) {
    if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->getCell() != beside) {
      relic = tile;
      break;
    }
  }
  ASSERT_NE(relic, nullptr);
  relic->occupyType = OCCUPY_RELICT;
  relic->isTriggered = false;
  EXPECT_EQ(layer->moveHero(towards, 1), 1);
  ASSERT_NE(driver.findNode("StairsDialog"), nullptr);
  auto* text = dynamic_cast<cocos2d::Label*>(driver.findNode("StairsDialog")->getChildByName("Content"));
  if (!text) text = dynamic_cast<cocos2d::Label*>(driver.findNode("Content"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), LocalString::getLocalString("521252"));
  driver.step(10);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/stairs_dialog_" + LocalString::getSuffixPath() + ".png");
  EXPECT_TRUE(driver.checkScreen().empty());
  cocos2d::Node* confirm = driver.findNode("ConfirmButton");
  ASSERT_NE(confirm, nullptr);
  driver.tap(confirm->getParent()->convertToWorldSpace(confirm->getPosition()));
  EXPECT_EQ(hero->getVec(), stairs);
  EXPECT_FALSE(ui->isControlEnabled());
  for (int frame = 0; frame < 240 && GameController::getInstance()->getCurrentFloor() == 1; ++frame) driver.step();
  EXPECT_EQ(GameController::getInstance()->getCurrentFloor(), 2);
  for (int frame = 0; frame < 240 && layer->isSwitchingFloor(); ++frame) driver.step();
  EXPECT_EQ(hero->getVec(), model->getEntrance());
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_TRUE(ui->isControlEnabled());
}

TEST_F(HeroWalk, ALongPressOnAMonsterAsksForItsBoxOnlyWhileTheMonsterLives)
{
  GameLogic* logic = GameLogic::getInstance();
  const auto onScreen = [&](const Vec2& p) {
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    return p.x > 40 && p.y > 40 && p.x < window.width - 40 && p.y < window.height - 40;
  };
  // Two shown monsters on screen (walk towards the nearest ones first when needed).
  std::vector<Vec2> cells;
  for (MonsterBase* m : logic->getMonsterVec()) {
    if (m->isVisible() && onScreen(ui->cellToScreen(m->getVec()))) cells.push_back(m->getVec());
  }
  if (cells.size() < 2) {
    for (MonsterBase* m : logic->getMonsterVec()) {
      if (plan(hero->getVec(), m->getVec()).size() > 2 && walkBeside(m->getVec())) break;
    }
    cells.clear();
    for (MonsterBase* m : logic->getMonsterVec()) {
      if (m->isVisible() && onScreen(ui->cellToScreen(m->getVec()))) cells.push_back(m->getVec());
    }
  }
  ASSERT_GE(cells.size(), 1u);
  const Vec2 heroCell = hero->getVec();
  const Vec2 point = ui->cellToScreen(cells[0]);

  driver.clearLog();
  driver.touchDown(point);
  EXPECT_TRUE(ui->isLongPressPending());
  driver.step(20);  // 0.33 s: not yet
  EXPECT_FALSE(ui->isLongPressFired());
  driver.step(10);  // past 0.4 s
  EXPECT_TRUE(ui->isLongPressFired());
  ASSERT_NE(GameLayer::getInstance(), nullptr);
  EXPECT_NE(GameLayer::getInstance()->getChildByName(GameLayer::kMonsterBoxName), nullptr) << "the box of the pressed monster";
  driver.touchUp(point);
  driver.step(kStepFrames * 2);
  EXPECT_TRUE(ui->getPath().empty()) << "the press's end confirms no tap";
  EXPECT_EQ(hero->getVec(), heroCell);

  // The monster goes while the finger is down: nothing is asked for it.
  MonsterBase* monster = logic->getMonsterAtCell(cells[0]);
  ASSERT_NE(monster, nullptr);
  driver.clearLog();
  driver.touchDown(point);
  EXPECT_TRUE(ui->isLongPressPending());
  EXPECT_TRUE(logic->removeMonsterTriggers(monster));
  monster->removeFromParent();
  driver.step(30);
  EXPECT_FALSE(ui->isLongPressFired());
  EXPECT_EQ(GameLayer::getInstance()->getChildByName(GameLayer::kMonsterBoxName), nullptr) << "the touch took the last box away";
  driver.touchUp(point);
  driver.step();
}

TEST(GameUiPad, TheDirectionUnderTheFingerFollowsTheAngleWithinTheReach)
{
  const auto at = [](float degrees, float length = 100.0f) {
    const float a = degrees / 57.29578f;
    return Vec2(std::cos(a) * length, std::sin(a) * length);
  };
  const struct {
    Vec2 point;
    int direction;
  } cases[] = {
      {at(0), 2},     {at(45), 2},     {at(45.01f), 0}, {at(135), 0},   {at(135.01f), 3}, {at(180), 3},
      {at(-135), 1},  {at(-45), 1},    {at(-44.99f), 2}, {at(90, 180.0f), 0}, {at(90, 180.01f), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GameUiLayer::directionAt(c.point), c.direction) << c.point.x << "," << c.point.y;
}

TEST_F(HeroWalk, AReversedControlsTrapSwitchesTapsToAFixedPadThatWalksTheOtherWay)
{
  ASSERT_EQ(ui->getCurrentMode(), GameUiLayer::kTapToMove);
  const Vec2 start = hero->getVec();
  int towards = -1;
  for (int d = 0; d < 4 && towards < 0; ++d) {
    if (walkable(MapManager::stepCell(start, d, 1))) towards = d;
  }
  ASSERT_GE(towards, 0);
  // A reversed-controls trap lasting three new cells on the next cell.
  const Vec2 trapCell = MapManager::stepCell(start, towards, 1);
  auto* trap = new TriggerObjectData();
  trap->autorelease();
  trap->type = 7;
  trap->effect_type = 5;
  trap->value1 = 3;
  TileData* tile = model->getTileData(trapCell);
  tile->triggerObjects.pushBack(trap);
  std::vector<TileData*> posted{tile};
  model->postFloorEvent("TileOccupyUpdate", &posted, false, 0);
  ASSERT_EQ(GameLogic::getInstance()->getTriggerObjectsAtCell(trapCell).size(), 1u);

  tapCell(trapCell);
  ASSERT_TRUE(settle());
  EXPECT_EQ(hero->getVec(), trapCell);
  EXPECT_TRUE(hero->hasPendingCountSkill());
  EXPECT_EQ(ui->getCurrentMode(), GameUiLayer::kFixedPad);
  EXPECT_EQ(ui->getOperationType(), GameUiLayer::kTapToMove);
  ASSERT_NE(ui->getPad(), nullptr);
  EXPECT_TRUE(ui->getPad()->isVisible());
  driver.step(20);  // the arrows fly out
  const Vec2 heroOnScreen = layer->getMapLayer()->convertToWorldSpace(hero->getPosition());
  EXPECT_NEAR(ui->getPad()->getPosition().x, heroOnScreen.x, 40) << "the fixed pad stands below the hero";
  EXPECT_LT(ui->getPad()->getPosition().y, heroOnScreen.y - 100);

  // A touch on the pad's side of direction d walks the opposite way (or turns that way at a wall).
  const int opposite[] = {1, 0, 3, 2};
  const Vec2 sideOf[] = {Vec2(0, 100), Vec2(0, -100), Vec2(100, 0), Vec2(-100, 0)};
  const int pressed = towards;  // pressing towards the trap walks back off it
  const Vec2 point = ui->getPad()->convertToWorldSpace(sideOf[pressed]);
  driver.touchDown(point);
  driver.step();
  driver.touchUp(point);
  EXPECT_EQ(hero->getDirection(), opposite[pressed]);
  ASSERT_TRUE(settle());
  EXPECT_EQ(hero->getVec(), start) << "the reversed step went back to the start";
  EXPECT_TRUE(hero->hasPendingCountSkill()) << "one new cell of three";

  // Once the trap's count ran out, the next accepted pad step brings tap to move back.
  for (Skill* skill : hero->getSkills()) skill->remove = true;
  EXPECT_FALSE(hero->hasPendingCountSkill());
  driver.step(kStepFrames);
  const Vec2 back = ui->getPad()->convertToWorldSpace(sideOf[towards]);
  driver.touchDown(back);
  driver.step();
  driver.touchUp(back);
  EXPECT_EQ(hero->getVec(), trapCell) << "not reversed any more";
  EXPECT_EQ(ui->getCurrentMode(), GameUiLayer::kTapToMove);
  EXPECT_EQ(ui->getPad(), nullptr);
}

// A step runs the per-step effects (here a reversed-controls trap counting its new cells) only on
// a plain floor: the tavern and the event maps walk without them.
TEST_F(HeroWalk, TheTavernAndTheEventMapsWalkWithoutThePerStepEffects)
{
  const Vec2 start = hero->getVec();
  int towards = -1;
  for (int d = 0; d < 4 && towards < 0; ++d) {
    if (walkable(MapManager::stepCell(start, d, 1))) towards = d;
  }
  ASSERT_GE(towards, 0);
  const int back[] = {1, 0, 3, 2};
  GameController* game = GameController::getInstance();
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  const struct {
    const char* map;
    bool tavern, event;
    int counted;
  } cases[] = {{"plain floor", false, false, 1}, {"tavern", true, false, 0}, {"event map", false, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    auto* trap = new TriggerObjectData();
    trap->autorelease();
    trap->type = 7;
    trap->effect_type = 5;
    trap->value1 = 10;
    cocos2d::Vector<Skill*> running;
    Skill* counting = Skill::create(Skill::kTriggerObjectSource, trap);
    running.pushBack(counting);
    hero->restoreTriggerSkills(running);
    races->inBar = c.tavern;
    game->setIsSpecialFloor(c.event);
    // Mode 1 walks as pressed, whatever the trap reverses.
    const int direction = hero->getVec() == start ? towards : back[towards];
    ASSERT_EQ(hero->tryStep(direction, 1), 1);
    hero->stopMoving();  // the pad has no more steps
    ASSERT_TRUE(settle());
    races->inBar = false;
    game->setIsSpecialFloor(false);
    EXPECT_EQ(counting->triggerNum, c.counted);
    counting->remove = true;
    driver.step();
  }
}

TEST_F(HeroWalk, TheHeroDiesOnTheFloorAndWithoutARevivalTheRunEnds)
{
  HeroManager::getInstance()->nowHp = 0;
  driver.clearLog();
  driver.step();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kDead);
  EXPECT_EQ(layer->moveHero(0, 1), 0) << "a dead hero takes no step";
  // "dead" reaches its ghost, the ghost its countdown: the revive dialog.
  for (int frame = 0; frame < 300 && !driver.findNode("GameReviveLayer"); ++frame) driver.step();
  ASSERT_NE(driver.findNode("GameReviveLayer"), nullptr);
  EXPECT_EQ(GameLayer::getInstance(), layer) << "the floor stays while the dialog counts down";
  // Nobody revives: the countdown and the death text, read to its end, end the run.
  for (int frame = 0; frame < 1200 && !driver.findNode("LoadingLayer"); ++frame) {
    if (!test_support::passStoryScreens(driver)) driver.step();
  }
  EXPECT_NE(driver.findNode("LoadingLayer"), nullptr);
}

// The bag button leaves with the fight and comes back when the hero has fled through the battle
// view's escape.
TEST_F(HeroWalk, TheBagButtonIsHiddenInAFightAndBackAfterTheEscape)
{
  Vec2 cell;
  MonsterBase* monster = nearestMonster(cell);
  ASSERT_NE(monster, nullptr);
  ASSERT_TRUE(walkBeside(cell));
  monster->hp = monster->maxHp = monster->baseHp = 100000000;
  HeroManager::getInstance()->getUseData()->hp = HeroManager::getInstance()->nowHp = 100000000;
  cocos2d::Node* bag = layer->getGameItemLayer()->getBagMenu();
  // The battle view reaches the hero as the launch wires it.
  BattlePort* before = BattlePort::installed();
  PortWiring::install();
  tapCell(cell);
  ASSERT_EQ(hero->getHeroStatus(), Hero::kFighting);
  EXPECT_FALSE(bag->isVisible());
  driver.step();
  BattleLayer* view = BattleLayer::current();
  ASSERT_NE(view, nullptr) << "the fight shows the battle view";
  driver.tap(view->getEscapeMenu()->getParent()->convertToWorldSpace(view->getEscapeMenu()->getPosition()));
  ASSERT_TRUE(view->isEscaping());
  EXPECT_FALSE(bag->isVisible()) << "still hidden while the gauge runs";
  EXPECT_EQ(hero->getHeroStatus(), Hero::kEscaping);
  for (int frame = 0; frame < 600 && BattleLayer::current(); ++frame) driver.step();
  EXPECT_EQ(BattleLayer::current(), nullptr);
  EXPECT_NE(hero->getHeroStatus(), Hero::kFighting);
  EXPECT_TRUE(bag->isVisible());
  BattlePort::install(before);
}

// A wound of ten times the hero's health, every half second: the damage intake kills it.
void woundHero(Hero* hero)
{
  auto* wound = new TriggerObjectData();
  wound->autorelease();
  wound->type = 2;
  wound->effect_type = 2;
  wound->damage_type = 7;
  wound->value1 = static_cast<float>(10 * hero->getMaxHp());
  wound->value2 = 0.5f;
  hero->addSkill(Skill::create(Skill::kTriggerObjectSource, wound));
}

// A wound ticking on the floor kills the hero whichever way it faces: the fall plays on the side
// view, shown in place of the front or back one, its ghost counts down and the revive dialog
// opens; the music pauses with the death.
class HeroDeathFacing : public HeroWalk, public ::testing::WithParamInterface<int> {};

TEST_P(HeroDeathFacing, AWoundKillsTheHeroAndTheReviveDialogOpens)
{
  const int facing = GetParam();
  hero->setDirection(facing);
  cocos2d::Node* faced = facing == 0 ? hero->getBackSkeleton() : facing == 1 ? hero->getFrontSkeleton() : hero->getSideSkeleton();
  ASSERT_TRUE(faced && faced->isVisible()) << "the hero shows the view it faces";
  const int music = SoundController::getMusicTrack();
  DataController::setFirstRebirth(true);  // the free revival: no coupons asked for
  woundHero(hero);
  for (int frame = 0; frame < 120 && hero->getHeroStatus() != Hero::kDead; ++frame) driver.step();
  ASSERT_EQ(hero->getHeroStatus(), Hero::kDead);
  EXPECT_EQ(hero->getCurrentSkeleton(), hero->getSideSkeleton());
  EXPECT_TRUE(hero->getSideSkeleton()->isVisible());
  for (cocos2d::Node* view : {static_cast<cocos2d::Node*>(hero->getFrontSkeleton()), static_cast<cocos2d::Node*>(hero->getBackSkeleton())}) {
    if (view) {
      EXPECT_FALSE(view->isVisible());
    }
  }
  if (music != cocos2d::experimental::AudioEngine::INVALID_AUDIO_ID && cocos2d::experimental::AudioEngine::getState(music) != cocos2d::experimental::AudioEngine::AudioState::ERROR) {
    EXPECT_EQ(cocos2d::experimental::AudioEngine::getState(music), cocos2d::experimental::AudioEngine::AudioState::PAUSED);
  }
  // The ghost faces as the fall does: mirrored with the side view and at (-10, 20) for 0-2.
  const bool mirrored = facing <= 2;
  for (int frame = 0; frame < 300 && !hero->getChildByName("HeroGhost"); ++frame) driver.step();
  cocos2d::Node* ghost = hero->getChildByName("HeroGhost");
  ASSERT_NE(ghost, nullptr) << "the fall starts the ghost";
  EXPECT_EQ(ghost->getPosition(), Vec2(mirrored ? -10.0f : 10.0f, 20.0f)) << "facing " << facing;
  if (mirrored) {
    EXPECT_EQ(std::signbit(ghost->getScaleX()), std::signbit(hero->getSideSkeleton()->getScaleX())) << "facing " << facing;
  } else {
    EXPECT_GT(ghost->getScaleX(), 0.0f);
  }
  // The hero's scale is in the ghost's data: its node keeps its proportions, not the side view's 0.87.
  EXPECT_FLOAT_EQ(std::fabs(ghost->getScaleX()), ghost->getScaleY()) << "facing " << facing;
  for (int frame = 0; frame < 600 && !driver.findNode("GameReviveLayer"); ++frame) driver.step();
  EXPECT_NE(driver.findNode("GameReviveLayer"), nullptr) << "facing " << facing;
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/death_facing_" + std::to_string(facing) + ".png");
  // The free revival's light is mirrored at (15, 15) for 0-2 and plain at (-15, 15) for 3.
  cocos2d::Node* button = driver.findNode("ReviveButton");
  ASSERT_TRUE(button && button->getParent());
  const cocos2d::Size size = button->getContentSize();
  driver.tap(button->getParent()->convertToWorldSpace(
      button->getPosition() + Vec2(size.width * (0.5f - button->getAnchorPoint().x), size.height * (0.5f - button->getAnchorPoint().y))));
  cocos2d::Node* light = nullptr;
  for (int frame = 0; frame < 120 && !(light = hero->getChildByName("HeroRevivalLight")); ++frame) driver.step();
  ASSERT_NE(light, nullptr) << "the revival shows its light";
  EXPECT_EQ(light->getPosition(), Vec2(mirrored ? 15.0f : -15.0f, 15.0f)) << "facing " << facing;
  EXPECT_EQ(light->getScaleX() < 0.0f, mirrored) << "facing " << facing;
}

INSTANTIATE_TEST_SUITE_P(EveryFacing, HeroDeathFacing, ::testing::Values(0, 1, 2, 3));

// A worn piece whose own skill revives (codex 2 of the fixture, suit row 2601 of kind 26): the
// hero killed by a wound comes back at the ghost's countdown without the dialog, the piece is
// spent and the revival is not counted; the next death, the piece gone, opens the dialog.
TEST_F(HeroWalk, ARevivingSuitPieceIsSpentOnTheFreeRevivalAndTheNextDeathAsks)
{
  auto fixture = std::make_unique<test_support::HostileTables>("reviving_suit");
  EquipmentManager* bag = EquipmentManager::getInstance();
  bag->reloadTables();
  EquipmentData* piece = EquipmentData::create(1, 10001, true, false);
  ASSERT_NE(piece, nullptr);
  piece->setRare(4);
  (void)piece->upgradeQuality();
  piece->setSuit(2);
  ASSERT_TRUE(piece->getSpSkill() && piece->getSpSkill()->type == 26) << "the fixture's reviving suit";
  piece->retain();
  ASSERT_TRUE(bag->wearEquipment(piece, 0));
  // The hero's suits come from the worn goods, as the launch wires them.
  HeroManager::getInstance()->setEquipmentSource(EquipmentHeroSource::getInstance());
  hero->updateAttributes(false);
  ASSERT_NE(hero->findDeathSuit(), nullptr);
  GameController* game = GameController::getInstance();
  const int revivals = game->getRevivalTimes();

  woundHero(hero);
  for (int frame = 0; frame < 120 && hero->getHeroStatus() != Hero::kDead; ++frame) driver.step();
  ASSERT_EQ(hero->getHeroStatus(), Hero::kDead);
  bool dialog = false;
  for (int frame = 0; frame < 900 && hero->getHeroStatus() == Hero::kDead; ++frame) {
    driver.step();
    dialog = dialog || driver.findNode("GameReviveLayer");
  }
  EXPECT_FALSE(dialog) << "the suit revives without the dialog";
  ASSERT_NE(hero->getHeroStatus(), Hero::kDead);
  EXPECT_EQ(hero->getHp(), hero->getMaxHp());
  EXPECT_EQ(game->getRevivalTimes(), revivals) << "a suit revival is not counted";
  const cocos2d::Vector<GoodsData*> worn = bag->getGoodsVec(1001);
  EXPECT_EQ(std::find(worn.begin(), worn.end(), piece), worn.end()) << "the piece is spent";
  EXPECT_EQ(hero->findDeathSuit(), nullptr) << "its suit is gone with it";
  EXPECT_FALSE(hero->isReviveBySuit());

  for (int frame = 0; frame < 60 && hero->getHeroStatus() != Hero::kReady; ++frame) driver.step();
  woundHero(hero);
  for (int frame = 0; frame < 120 && hero->getHeroStatus() != Hero::kDead; ++frame) driver.step();
  ASSERT_EQ(hero->getHeroStatus(), Hero::kDead);
  for (int frame = 0; frame < 600 && !driver.findNode("GameReviveLayer"); ++frame) driver.step();
  EXPECT_NE(driver.findNode("GameReviveLayer"), nullptr) << "without the piece the dialog asks";
  piece->release();
  fixture.reset();
  bag->reloadTables();
}

// A hero killed in a fight and revived steps back to the cell it fought from, and only then may
// act: taps on the monster while it comes back start nothing, and the next tap fights again.
TEST_F(HeroWalk, AHeroRevivedInAFightStepsBackAndFightsAgain)
{
  GameLogic* logic = GameLogic::getInstance();
  Vec2 cell;
  MonsterBase* monster = nearestMonster(cell);
  ASSERT_NE(monster, nullptr) << "the seeded floor has a reachable monster";
  ASSERT_TRUE(walkBeside(cell));
  const Vec2 own = hero->getVec();
  DataController::setFirstRebirth(true);  // the free revival: no coupons asked for
  tapCell(cell);
  ASSERT_EQ(hero->getHeroStatus(), Hero::kFighting);
  driver.step(6);
  HeroManager::getInstance()->nowHp = 0;
  driver.step();
  ASSERT_EQ(hero->getHeroStatus(), Hero::kDead);
  for (int frame = 0; frame < 300 && !driver.findNode("ReviveButton"); ++frame) driver.step();
  cocos2d::Node* button = driver.findNode("ReviveButton");
  ASSERT_TRUE(button && button->getParent());
  const cocos2d::Size size = button->getContentSize();
  driver.tap(button->getParent()->convertToWorldSpace(
      button->getPosition() + Vec2(size.width * (0.5f - button->getAnchorPoint().x), size.height * (0.5f - button->getAnchorPoint().y))));
  // A player tapping on while the hero comes back: the taps wait for its way back to end.
  int frames = 0;
  bool bagWithHealth = false;  // the bag button is back when the revival heals
  for (; frames < 240 && hero->getHeroStatus() == Hero::kDead; ++frames) {
    if (frames % 4 == 0) tapCell(cell);
    driver.step();
    if (!bagWithHealth && hero->getHp() == hero->getMaxHp()) bagWithHealth = layer->getGameItemLayer()->getBagMenu()->isVisible();
  }
  ASSERT_NE(hero->getHeroStatus(), Hero::kDead);
  EXPECT_EQ(hero->getHp(), hero->getMaxHp());
  EXPECT_TRUE(bagWithHealth) << "the revival gives the bag back";
  EXPECT_EQ(hero->getVec(), own) << "back on the cell it fought from";
  EXPECT_EQ(logic->getMonsterAtCell(cell), monster);
  monster->hp = monster->maxHp = monster->baseHp = 1;
  if (hero->getHeroStatus() == Hero::kReady) {
    EXPECT_LT(hero->getPosition().distance(hero->getCellStandPosition(own)), 0.5f);
    // The taps made while it came back still stand for the step into the monster.
    if (ui->getPath().empty()) tapCell(cell);
    driver.step(2);
  }
  monster->retain();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting) << "the revived hero fights again";
  for (frames = 0; frames < 240 && monster->getMonsterState() != MonsterBase::kStateDead; ++frames) driver.step();
  EXPECT_EQ(monster->getMonsterState(), MonsterBase::kStateDead) << "the fight runs to its end";
  monster->release();
}

// A hero that falls halfway through a step (a trap, a wound ticking) has reached the cell it was
// stepping onto: that cell is the one saved, so a run killed while the hero lies dead resumes
// with the hero dead there, not one cell back.
TEST_F(HeroWalk, AHeroFallingMidStepIsSavedOnTheCellItFellOn)
{
  const Vec2 start = hero->getVec();
  Vec2 next = start;
  for (int d = 0; d < 4 && next == start; ++d) {
    if (walkable(MapManager::stepCell(start, d, 1))) next = MapManager::stepCell(start, d, 1);
  }
  ASSERT_NE(next, start) << "the entrance has a free cell beside it";
  tapCell(next);
  for (int frame = 0; frame < 30 && hero->getVec() != next; ++frame) driver.step();
  ASSERT_EQ(hero->getVec(), next) << "the step has begun";
  ASSERT_EQ(model->getHeroCoord(), start) << "and has not ended yet: the cell it left is the one saved";
  HeroManager::getInstance()->nowHp = 0;
  driver.step();
  ASSERT_EQ(hero->getHeroStatus(), Hero::kDead);
  driver.step(kStepFrames);
  EXPECT_EQ(model->getHeroCoord(), next);
  const std::string where = " from map where mapID = " + std::to_string(GameController::getInstance()->getCurrentFloor());
  EXPECT_EQ(statetest::queryValue("select entranceX" + where), std::to_string(static_cast<int>(next.x)));
  EXPECT_EQ(statetest::queryValue("select entranceY" + where), std::to_string(static_cast<int>(next.y)));
}
