// Story papers and back-room decorations on a seeded floor: the hero walks onto a paper, a story
// event triggers the furniture that holds one, the furniture's looks and triggers, the carpets.
#include "../floor_objects/FloorObjectsSupport.h"

#include "actors/FloorInteractions.h"
#include "app/StoryWiring.h"
#include "data/RandomSource.h"
#include "dungeon/generation/FloorGenerator.h"
#include "dungeon/runtime/FloorObjectInteractions.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/StoryDecorations.h"
#include "dungeon/events/EventObject.h"
#include "story/DecorationNode.h"
#include "story/DramaContentLayer.h"
#include "story/DramaManager.h"
#include "story/DramaObject.h"
#include "story/SubDramaData.h"

#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/LogGuard.h"

#include <filesystem>
#include <optional>

namespace {

// ---- A story paper on a floor ----

class PaperOnFloor : public floorobjects::FloorObjectsTest {
 protected:
  void SetUp() override
  {
    floorobjects::FloorObjectsTest::SetUp();
    StoryWiring::install();
    static FloorObjectInteractions objects;
    FloorInteractions::install(FloorInteractions::Group::Objects, &objects);
    DramaManager* story = DramaManager::getInstance();
    story->dropTables();
    story->createTables();
    story->setUseTemp(false);
    story->loadFromDatabase(false);
  }
  void TearDown() override
  {
    FloorInteractions::install(FloorInteractions::Group::Objects, nullptr);
    floorobjects::FloorObjectsTest::TearDown();
  }
};

TEST_F(PaperOnFloor, TheHeroWalkingOntoAPaperOpensItAndCollectsItsStory)
{
  constexpr int kPaper = 160002;
  int direction = 0;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_STORY;
  tile->objectID = kPaper;
  GameLogic::getInstance()->createTileObjects({tile}, false, 0);
  ASSERT_FALSE(DramaManager::getInstance()->getSubDramaData(kPaper)->isCollected());
  stepHero(direction);
  DramaContentLayer* screen = nullptr;
  for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* found = dynamic_cast<DramaContentLayer*>(child)) screen = found;
  }
  ASSERT_NE(screen, nullptr) << "the paper screen opened";
  // The paper flies from its cell to the hero's, both on the map layer as it lies on the screen.
  const cocos2d::Vec2 offset = layer->getMapLayer()->getPosition();
  EXPECT_EQ(screen->getStart(), model->cellToPosition(tile->getCell()) + offset);
  EXPECT_EQ(screen->getEnd(), model->cellToPosition(hero->getVec()) + offset);
  EXPECT_NE(offset, cocos2d::Vec2::ZERO) << "the camera has moved the map";
  EXPECT_TRUE(DramaManager::getInstance()->getSubDramaData(kPaper)->isCollected());
  EXPECT_TRUE(DramaManager::getInstance()->getSubDramaData(kPaper)->isNew());
  EXPECT_NE(model->getTileData(tile->getCell())->occupyType, OCCUPY_STORY) << "the paper left the floor";
  ASSERT_TRUE(DramaManager::getInstance()->saveAll());
}

// A story tile gets its paper whether it is marked triggered or not: 10 below the cell's centre,
// at the depth of that point.
TEST_F(PaperOnFloor, AStoryTileIsLaidWhetherMarkedTriggeredOrNot)
{
  constexpr int kPaper = 160003;
  int direction = 0;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  GameLogic* logic = GameLogic::getInstance();
  for (const bool triggered : {false, true}) {
    SCOPED_TRACE(triggered);
    tile->occupyType = OCCUPY_STORY;
    tile->objectID = kPaper;
    tile->isTriggered = triggered;
    logic->createTileObjects({tile}, false, 0);
    cocos2d::Node* paper = logic->getDramaObjectAtCell(tile->getCell());
    ASSERT_NE(paper, nullptr);
    const cocos2d::Vec2 at = model->cellToPosition(tile->getCell()) - cocos2d::Vec2(0, 10);
    EXPECT_EQ(paper->getPosition(), at);
    EXPECT_EQ(paper->getLocalZOrder(), static_cast<int>(100000 - at.y));
  }
  tile->occupyType = OCCUPY_NONE;
  tile->objectID = 0;
  tile->isTriggered = false;
  logic->createTileObjects({tile}, false, 0);
  EXPECT_EQ(logic->getDramaObjectAtCell(tile->getCell()), nullptr);
}

// A paper the player has collected is not laid again on a later floor; one not collected is, and an
// id the catalogue does not hold is not.
TEST_F(PaperOnFloor, ALaterFloorLaysOnlyPapersNotYetCollected)
{
  constexpr int kCollected = 160002;
  constexpr int kOpen = 160003;
  constexpr int kUnknown = 169999;
  int direction = 0;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_STORY;
  tile->objectID = kCollected;
  GameLogic::getInstance()->createTileObjects({tile}, false, 0);
  stepHero(direction);
  ASSERT_TRUE(DramaManager::getInstance()->getSubDramaData(kCollected)->isCollected());
  ASSERT_FALSE(DramaManager::getInstance()->getSubDramaData(kOpen)->isCollected());

  MapConfig next = model->getCurrentConfig();
  next.subDramaID = {kCollected, kOpen, kUnknown};
  RandomSource random(5);
  const BuiltFloor built = FloorGenerator(model->getBuildInputs(), random).generateRandomFloor(next);
  ASSERT_NE(built.mapData, nullptr);
  std::vector<int> laid;
  for (const TileData* t : built.mapData->tiles) {
    if (t->occupyType == OCCUPY_STORY) laid.push_back(t->objectID);
  }
  EXPECT_EQ(laid, std::vector<int>{kOpen});
  ASSERT_EQ(built.lists.dramaTiles.size(), 1u);
  EXPECT_EQ(built.lists.dramaTiles.front()->objectID, kOpen);
  ASSERT_TRUE(DramaManager::getInstance()->saveAll());
}

// ---- Back-room decorations ----

constexpr int kPaper = 160004;

std::string trackAnimation(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

DramaContentLayer* openPaperScreen()
{
  for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* found = dynamic_cast<DramaContentLayer*>(child)) return found;
  }
  return nullptr;
}

class Decorations : public PaperOnFloor {
 protected:
  // A free ground tile within a few cells of the hero (in the camera's view), none of the avoided.
  TileData* nearTile(const std::vector<cocos2d::Vec2>& avoid) const
  {
    for (int reach = 2; reach <= 4; ++reach) {
      for (TileData* tile : model->enterFloor(0)->tiles) {
        const cocos2d::Vec2 d = tile->getCell() - hero->getVec();
        if (std::abs(d.x) + std::abs(d.y) > static_cast<float>(reach) || (d.x == 0 && d.y == 0)) continue;
        if (tile->type != TILE_GROUND || tile->occupyType != OCCUPY_NONE || !tile->triggerObjects.empty()) continue;
        if (std::find(avoid.begin(), avoid.end(), tile->getCell()) == avoid.end()) return tile;
      }
    }
    return nullptr;
  }
};

// Each type's look, footprint, foot anchor and trigger rule, and its place from its cell: the
// footprint starts at the cell's lower left corner and the node sits at the foot anchor in it.
TEST_F(Decorations, EachTypeTakesItsLookFootprintAndPlace)
{
  constexpr int kUnknownCarpet = 250000;
  const struct {
    int type;
    const char* name;
    bool skeletal;
    float width;
    cocos2d::Vec2 anchor;
    bool repeatable;
  } cases[] = {
      {DecorationNode::kFireplace, "backroom_fireplace_1", true, 2, {0.5f, 0.25f}, true},
      {DecorationNode::kBookrack, "backroom_bookrack_1", true, 1, {0.5f, 0.25f}, true},
      {DecorationNode::kBed, "backroom_bed_1", true, 2, {0.5f, 0}, true},
      {DecorationNode::kDesk, "backroom_desk_1", true, 2, {0.5f, 0}, false},
      {DecorationNode::kCarpetFirst, "backroom-carpet-3", false, 1, {0.5f, 0}, false},
      {kUnknownCarpet, "3", false, 1, {0.5f, 0}, false},  // a carpet type the prefix table lacks
      {DecorationNode::kEventCarpet, "event_backroom_carpet1_1", false, 1, {0.5f, 0}, false},
      {DecorationNode::kEventBookrack, "event_backroom_bookrack1_1", true, 1, {0.5f, 0.25f}, true},
      {123, "", false, 1, {0.5f, 0}, false},
  };
  const cocos2d::Vec2 cell(4, 6);
  const cocos2d::Size tile = model->getTileSize();
  const cocos2d::Vec2 centre = model->cellToPosition(cell);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    std::optional<cocos2d::testing::LogAllowance> noFrame;  // the unknown type's look has no picture
    if (c.type == kUnknownCarpet) noFrame.emplace("'3.png' not found");  // the frame, then the file
    DecorationNode* piece = DecorationNode::create(3, c.type, 1, 0);
    ASSERT_NE(piece, nullptr);
    piece->setCell(cell);
    EXPECT_EQ(piece->getFileName(), c.name);
    EXPECT_EQ(piece->isSkeletal(), c.skeletal);
    EXPECT_EQ(piece->getFootprint(), cocos2d::Size(c.width, 1));
    EXPECT_EQ(piece->getFootAnchor(), c.anchor);
    EXPECT_EQ(piece->isRepeatable(), c.repeatable);
    EXPECT_EQ(piece->getDrawOrder(), c.skeletal ? 20 : 1);
    EXPECT_FLOAT_EQ(piece->getPositionX(), centre.x - tile.width / 2 + c.width * tile.width * c.anchor.x);
    EXPECT_FLOAT_EQ(piece->getPositionY(), centre.y - tile.height / 2 + tile.height * c.anchor.y);
    EXPECT_EQ(piece->getVec(), cell);
    if (c.skeletal) {
      ASSERT_NE(piece->getSkeleton(), nullptr) << "the skeleton files are authored";
      EXPECT_EQ(trackAnimation(piece->getSkeleton(), 0), c.type == DecorationNode::kDesk ? "idle2" : "idle");
    } else if (*c.name && c.type != 250000) {
      ASSERT_NE(piece->getSprite(), nullptr);
      EXPECT_EQ(piece->getSprite()->getAnchorPoint(), cocos2d::Vec2(0, 0.5f));
    }
  }
}

// A one-shot desk plays "trigger" once and then keeps its used look; a second trigger while the
// first still plays starts it again. A repeatable bed goes back to "idle" after every trigger.
TEST_F(Decorations, FurnitureTriggersOnceOrAgainByItsRule)
{
  DecorationNode* desk = DecorationNode::create(1, DecorationNode::kDesk, 2, 0);
  DecorationNode* bed = DecorationNode::create(1, DecorationNode::kBed, 1, 0);
  ASSERT_TRUE(desk && bed);
  layer->getMapLayer()->addChild(desk);
  layer->getMapLayer()->addChild(bed);
  EXPECT_EQ(trackAnimation(desk->getSkeleton(), 0), "idle") << "the desk of variant 2 holds no paper";
  int ended = 0;
  desk->trigger([&] { ++ended; });
  EXPECT_EQ(trackAnimation(desk->getSkeleton(), 1), "trigger");
  EXPECT_EQ(trackAnimation(desk->getSkeleton(), 0), "");
  driver.step(10);
  desk->trigger([&] { ++ended; });
  EXPECT_EQ(trackAnimation(desk->getSkeleton(), 1), "trigger") << "a trigger before the end starts it again";
  driver.step(90);
  EXPECT_TRUE(desk->isTriggered());
  EXPECT_EQ(trackAnimation(desk->getSkeleton(), 0), "idle2");
  EXPECT_EQ(ended, 1) << "the second trigger's handler replaced the first";
  desk->trigger([&] { ++ended; });
  driver.step(90);
  EXPECT_EQ(ended, 1) << "a triggered desk does nothing";
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    bed->trigger([&] { ++ended; });
    EXPECT_EQ(trackAnimation(bed->getSkeleton(), 1), "trigger");
    driver.step(90);
    EXPECT_EQ(trackAnimation(bed->getSkeleton(), 0), "idle");
    EXPECT_EQ(trackAnimation(bed->getSkeleton(), 1), "");
    EXPECT_FALSE(bed->isTriggered());
  }
  EXPECT_EQ(ended, 3);
  // A saved trigger comes back with the used look of a one-shot piece only.
  DecorationNode* restored = DecorationNode::create(1, DecorationNode::kDesk, 2, 0);
  restored->setTriggered(true);
  EXPECT_EQ(trackAnimation(restored->getSkeleton(), 0), "idle2");
  DecorationNode* restoredBed = DecorationNode::create(1, DecorationNode::kBed, 1, 0);
  restoredBed->setTriggered(true);
  EXPECT_EQ(trackAnimation(restoredBed->getSkeleton(), 0), "idle");
}

// The paper holder (the bed of variant 2, else the desk) shows an uncollected paper above it at
// its place; ids up to 110000 and collected papers add none, and a collected id keeps one shown.
TEST_F(Decorations, TheHolderShowsAnUncollectedPaperAtItsPlace)
{
  DramaManager* story = DramaManager::getInstance();
  const struct {
    int type, variant;
    cocos2d::Vec2 at;
  } holders[] = {{DecorationNode::kBed, 2, {35, 50}}, {DecorationNode::kDesk, 1, {0, 70}}};
  for (const auto& c : holders) {
    SCOPED_TRACE(c.type);
    DecorationNode* piece = DecorationNode::create(1, c.type, c.variant, kPaper);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(trackAnimation(piece->getSkeleton(), 0), "idle2");
    ASSERT_NE(piece->getPaperEffect(), nullptr);
    EXPECT_EQ(piece->getPaperEffect()->getPosition(), c.at);
  }
  // No floor table gives variant 6 and no bed of it is drawn: the case reads its paper's place.
  std::optional<cocos2d::testing::LogAllowance> noBed6;
  noBed6.emplace("backroom_bed_6.atlas");
  DecorationNode* bed = DecorationNode::create(1, DecorationNode::kBed, 6, 0);
  noBed6.reset();
  EXPECT_EQ(bed->getPaperEffect(), nullptr);
  bed->setDramaId(110000);
  EXPECT_EQ(bed->getDramaId(), 110000);
  EXPECT_EQ(bed->getPaperEffect(), nullptr);
  bed->setDramaId(kPaper);
  ASSERT_NE(bed->getPaperEffect(), nullptr);
  EXPECT_EQ(bed->getPaperEffect()->getPosition(), cocos2d::Vec2(35, 70));
  EXPECT_EQ(DecorationNode::paperPosition(DecorationNode::kBed, 5), cocos2d::Vec2(35, 80));
  spine::SkeletonAnimation* shown = bed->getPaperEffect();
  story->collectSubDrama(kPaper);
  bed->setDramaId(kPaper);
  EXPECT_EQ(bed->getPaperEffect(), shown) << "a collected id keeps the paper shown";
  EXPECT_EQ(DecorationNode::create(1, DecorationNode::kDesk, 1, kPaper)->getPaperEffect(), nullptr);
}

// A bed of variant 2 holds its paper and may be triggered again: each trigger opens the paper, the
// first collects it, the next ones collect nothing.
TEST_F(Decorations, ARepeatableHolderOpensItsPaperEachTimeAndCollectsItOnce)
{
  DramaManager* story = DramaManager::getInstance();
  ASSERT_FALSE(story->getSubDramaData(kPaper)->isCollected());
  DecorationNode* bed = DecorationNode::create(1, DecorationNode::kBed, 2, kPaper);
  ASSERT_NE(bed, nullptr);
  layer->getMapLayer()->addChild(bed);
  ASSERT_TRUE(story->saveAll());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    int ended = 0;
    bed->trigger([&] { ++ended; });
    DramaContentLayer* screen = openPaperScreen();
    ASSERT_NE(screen, nullptr) << "the paper opens on every trigger";
    EXPECT_EQ(ended, 1) << "the callback runs at once";
    EXPECT_TRUE(story->getSubDramaData(kPaper)->isCollected());
    EXPECT_EQ(story->getSubDramaData(kPaper)->isNew(), round == 1) << "the second trigger collects nothing";
    EXPECT_EQ(story->changedCount(), 1u) << "queued once";
    screen->dismiss();
    driver.step(2);
    EXPECT_EQ(openPaperScreen(), nullptr);
    story->markSubDramaSeen(kPaper);
  }
}

// On the floor: the story event's cell is linked to the desk that holds its paper; the hero steps
// on the cell, and after the step the desk opens the paper screen and collects the story. The
// floor's carpet is the map layer's. The frame shows the furniture.
TEST_F(Decorations, AStoryEventOpensThePaperTheDeskHolds)
{
  int direction = 0;
  TileData* storyCell = besideHero(direction);
  ASSERT_NE(storyCell, nullptr);
  TileData* deskTile = nearTile({storyCell->getCell()});
  ASSERT_NE(deskTile, nullptr);
  TileData* carpetTile = nearTile({storyCell->getCell(), deskTile->getCell()});
  ASSERT_NE(carpetTile, nullptr);
  deskTile->occupyType = OCCUPY_DECORATION;
  deskTile->objectID = DecorationNode::kDesk;
  storyCell->occupyType = OCCUPY_BACKROOM_STORY;
  storyCell->objectID = kPaper;
  carpetTile->occupyType = OCCUPY_WALKABLE_DECORATION;
  carpetTile->objectID = DecorationNode::kCarpetFirst;
  model->linkCells(storyCell->getCell(), deskTile->getCell());
  std::vector<TileData*> tiles{deskTile, storyCell, carpetTile};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  layer->getMapLayer()->updateTiles(tiles, false, 0, true);
  DecorationNode* desk = nullptr;
  int carpets = 0;
  for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
    auto* piece = dynamic_cast<DecorationNode*>(child);
    if (!piece) continue;
    if (piece->getType() == DecorationNode::kDesk) desk = piece;
    if (piece->getType() == DecorationNode::kCarpetFirst) {
      ++carpets;
      EXPECT_EQ(piece->getLocalZOrder(), 11);
      EXPECT_EQ(piece->getVec(), carpetTile->getCell());
      // The map layer stands it at its cell's left edge, halfway up.
      const cocos2d::Size tile = model->getTileSize();
      EXPECT_EQ(piece->getPosition(), model->cellToPosition(carpetTile->getCell()) - cocos2d::Vec2(0.5f * tile.width, 0));
    }
  }
  ASSERT_NE(desk, nullptr) << "the floor logic put the desk on the map";
  EXPECT_EQ(carpets, 1) << "one carpet, the map layer's";
  EXPECT_EQ(desk->getLocalZOrder(), 100000 - static_cast<int>(desk->getPositionY()));
  EXPECT_EQ(desk->getDramaId(), kPaper);
  ASSERT_NE(desk->getPaperEffect(), nullptr);
  driver.step(5);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/decorations.png"));

  stepHero(direction);
  driver.step(30);
  DramaContentLayer* screen = openPaperScreen();
  ASSERT_NE(screen, nullptr) << "the desk opened its paper";
  // From where the paper lies on the desk to the window's centre.
  spine::SkeletonAnimation* effect = desk->getPaperEffect();
  EXPECT_EQ(screen->getStart(), effect->getParent()->convertToWorldSpace(effect->getPosition()));
  EXPECT_EQ(screen->getEnd(), cocos2d::Vec2(cocos2d::Director::getInstance()->getWinSize() * 0.5f));
  EXPECT_TRUE(DramaManager::getInstance()->getSubDramaData(kPaper)->isCollected());
  EXPECT_FALSE(desk->getPaperEffect()->isVisible());
  EXPECT_TRUE(desk->isTriggered());
  screen->dismiss();
  driver.step(30);
  EXPECT_NE(hero->getHeroStatus(), Hero::kPaused) << "closing the paper ends the hero's pause";
  // A one-shot desk opens its paper once.
  EXPECT_EQ(GameLogic::getInstance()->getDecorationAtCell(storyCell->getCell()), nullptr) << "the event's own cell has no decoration";
  EXPECT_EQ(GameLogic::getInstance()->getDecorationAtCell(deskTile->getCell()), desk);
  EXPECT_TRUE(StoryDecorations::get().fireDecoration(desk, 0));
  driver.step(5);
  EXPECT_EQ(openPaperScreen(), nullptr);
}

// A story event that waits for the hero's step fires the decoration once, after the delay, from a
// one-shot callback under its own key on the decoration.
TEST_F(Decorations, ADelayedStoryTriggerWaitsOnTheDecorationUnderItsKey)
{
  DecorationNode* desk = DecorationNode::create(1, DecorationNode::kDesk, 2, 0);
  ASSERT_NE(desk, nullptr);
  layer->getMapLayer()->addChild(desk);
  ASSERT_TRUE(StoryDecorations::get().fireDecoration(desk, 0.25f));
  EXPECT_TRUE(desk->isScheduled(EventObject::kDramaDelayKey));
  driver.step(12);  // 0.2 s
  EXPECT_EQ(trackAnimation(desk->getSkeleton(), 1), "");
  driver.step(6);
  EXPECT_EQ(trackAnimation(desk->getSkeleton(), 1), "trigger");
  EXPECT_FALSE(desk->isScheduled(EventObject::kDramaDelayKey)) << "once";
  desk->removeFromParent();
}

// A node of another class handed as a decoration or a paper is refused with a line the log guard sees.
TEST_F(Decorations, ANodeOfAnotherClassIsRefusedAndLogged)
{
  cocos2d::Node* plain = cocos2d::Node::create();
  layer->getMapLayer()->addChild(plain);
  std::vector<std::string> faults;
  auto before = cocos2d::testing::LogGuard::setHandler([&](const std::string& line) { faults.push_back(line); });
  const bool fired = StoryDecorations::get().fireDecoration(plain, 0);
  const bool picked = StoryDecorations::get().triggerDrama(plain);
  cocos2d::testing::LogGuard::setHandler(before);
  EXPECT_FALSE(fired);
  EXPECT_FALSE(picked);
  EXPECT_EQ(faults.size(), 2u);
  plain->removeFromParent();
}

// Clearing a floor's objects takes the decorations away but keeps the papers: a paper is still
// found on its cell and still picked up there, and then it is gone for good.
TEST_F(Decorations, APaperOutlivesTheFloorsObjectsAndADecorationDoesNot)
{
  constexpr int kLoosePaper = 160002;
  int direction = 0;
  TileData* paperTile = besideHero(direction);
  ASSERT_NE(paperTile, nullptr);
  TileData* deskTile = nearTile({paperTile->getCell()});
  ASSERT_NE(deskTile, nullptr);
  paperTile->occupyType = OCCUPY_STORY;
  paperTile->objectID = kLoosePaper;
  deskTile->occupyType = OCCUPY_DECORATION;
  deskTile->objectID = DecorationNode::kDesk;
  GameLogic* logic = GameLogic::getInstance();
  logic->createTileObjects({paperTile, deskTile}, false, 0);
  cocos2d::Node* paper = logic->getDramaObjectAtCell(paperTile->getCell());
  cocos2d::Node* desk = logic->getDecorationAtCell(deskTile->getCell());
  ASSERT_NE(paper, nullptr);
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(logic->getDramaObjectAtCell(deskTile->getCell()), nullptr);
  EXPECT_EQ(logic->getDecorationAtCell(paperTile->getCell()), nullptr);
  desk->retain();

  logic->clearFloorObjects();
  EXPECT_EQ(logic->getDecorationAtCell(deskTile->getCell()), nullptr);
  EXPECT_EQ(desk->getParent(), nullptr) << "the decoration left the map";
  desk->release();
  EXPECT_EQ(logic->getDramaObjectAtCell(paperTile->getCell()), paper) << "the paper is kept";

  stepHero(direction);
  EXPECT_NE(openPaperScreen(), nullptr) << "the kept paper opened";
  EXPECT_TRUE(DramaManager::getInstance()->getSubDramaData(kLoosePaper)->isCollected());
  EXPECT_EQ(logic->getDramaObjectAtCell(paperTile->getCell()), nullptr) << "a picked-up paper is forgotten";
  EXPECT_NE(model->getTileData(paperTile->getCell())->occupyType, OCCUPY_STORY) << "its cell is handled";
}

}  // namespace

namespace {

// Papers are kept in the order they were laid, across floors: the floor set up again takes the
// first paper's map away, a paper laid on the same cell joins it, the cell's lookup answers the
// first and the step onto the cell picks up the one lying on the map shown.
TEST_F(Decorations, APaperLeftOnAnEarlierMapStaysKeptBesideTheNewPaperOfItsCell)
{
  constexpr int kFirstPaper = 160002;
  constexpr int kSecondPaper = 160003;
  int direction = 0;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  const cocos2d::Vec2 cell = tile->getCell();
  const cocos2d::Vec2 start = hero->getVec();
  tile->occupyType = OCCUPY_STORY;
  tile->objectID = kFirstPaper;
  GameLogic* logic = GameLogic::getInstance();
  logic->createTileObjects({tile}, false, 0);
  cocos2d::Node* first = logic->getDramaObjectAtCell(cell);
  ASSERT_NE(first, nullptr);
  first->retain();

  ASSERT_TRUE(logic->setupMap(GameController::getInstance()->getCurrentFloor()));
  ASSERT_EQ(hero->getVec(), start) << "the hero is back at the entrance";
  EXPECT_EQ(first->getParent(), nullptr) << "the paper went with the map";
  tile = model->getTileData(cell);
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_STORY;
  tile->objectID = kSecondPaper;
  tile->triggerObjects.clear();
  logic->createTileObjects({tile}, false, 0);
  EXPECT_EQ(logic->getDramaObjectAtCell(cell), first) << "the paper laid first answers";

  stepHero(direction);
  EXPECT_NE(openPaperScreen(), nullptr);
  EXPECT_TRUE(DramaManager::getInstance()->getSubDramaData(kSecondPaper)->isCollected()) << "the paper on the map is picked up";
  EXPECT_FALSE(DramaManager::getInstance()->getSubDramaData(kFirstPaper)->isCollected());
  EXPECT_EQ(logic->getDramaObjectAtCell(cell), first) << "kept until it is picked up itself";
  first->release();
}

// Two decorations put on one cell are both kept; the cell's lookup answers the one put first, and
// clearing the floor's objects takes both away.
TEST_F(Decorations, TheFirstOfTwoDecorationsOnACellAnswers)
{
  TileData* tile = nearTile({});
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_DECORATION;
  tile->objectID = DecorationNode::kDesk;
  StoryDecorations& story = StoryDecorations::get();
  cocos2d::Node* first = story.placeDecoration(layer->getMapLayer(), tile->getCell());
  cocos2d::Node* second = story.placeDecoration(layer->getMapLayer(), tile->getCell());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->getParent(), nullptr);
  EXPECT_EQ(GameLogic::getInstance()->getDecorationAtCell(tile->getCell()), first);
  first->retain();
  second->retain();
  GameLogic::getInstance()->clearFloorObjects();
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_EQ(GameLogic::getInstance()->getDecorationAtCell(tile->getCell()), nullptr);
  first->release();
  second->release();
  tile->occupyType = OCCUPY_NONE;
  tile->objectID = 0;
}

// A paper given back as picked up marks its own cell handled, kept or not; a node that is no
// paper is logged.
TEST_F(Decorations, APickedUpPaperMarksItsCellWhetherKeptOrNot)
{
  constexpr int kLoosePaper = 160002;
  TileData* tile = nearTile({});
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_STORY;
  tile->objectID = kLoosePaper;
  DramaObject* paper = DramaManager::getInstance()->createDramaObject(kLoosePaper);
  ASSERT_NE(paper, nullptr);
  paper->setVec(tile->getCell());
  ASSERT_EQ(GameLogic::getInstance()->getDramaObjectAtCell(tile->getCell()), nullptr) << "not kept";
  EXPECT_TRUE(GameLogic::getInstance()->removeDramaObject(paper));
  EXPECT_NE(tile->occupyType, OCCUPY_STORY) << "its cell is handled";

  std::vector<std::string> faults;
  auto before = cocos2d::testing::LogGuard::setHandler([&](const std::string& line) { faults.push_back(line); });
  EXPECT_TRUE(GameLogic::getInstance()->removeDramaObject(cocos2d::Node::create()));
  cocos2d::testing::LogGuard::setHandler(before);
  EXPECT_EQ(faults.size(), 1u);
}

}  // namespace
