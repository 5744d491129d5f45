// Where the floor puts what its tiles hold: actors and treasures by kind, their drawing order,
// the fade of a re-posted tile and a treasure cell posted twice.
#include "FloorObjectsSupport.h"

#include "actors/MonsterBase.h"
#include "dungeon/runtime/FloorSight.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/StoryDecorations.h"
#include "dungeon/views/TreasureItem.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/LogGuard.h"

using cocos2d::Vec2;
using namespace floorobjects;

namespace {

class TilePlacement : public FloorObjectsTest {
 protected:
  // Puts one occupant on a free cell the way the floor model announces it.
  TileData* post(int occupy, int objectId, bool fadeIn)
  {
    TileData* tile = freeTile(used);
    if (!tile) return nullptr;
    used.push_back(tile->getCell());
    tile->occupyType = occupy;
    tile->objectID = objectId;
    tile->isTriggered = false;
    std::vector<TileData*> tiles{tile};
    model->postFloorEvent("TileOccupyUpdate", &tiles, fadeIn, 0.5f);
    return tile;
  }
  cocos2d::Node* nodeAt(const Vec2& cell) const
  {
    GameLogic* logic = GameLogic::getInstance();
    if (MonsterBase* monster = logic->getMonsterAtCell(cell)) return monster;
    return logic->getTreasureAtCell(cell);
  }
  std::vector<Vec2> used;
};

TEST_F(TilePlacement, EachKindStandsAtItsOffsetAndDrawsAtItsDepth)
{
  constexpr int kDepth = -1;  // 100000 - the node's own y
  // The boss cell holds floor monster 1001, whose figure has no boss entrance.
  const cocos2d::testing::LogAllowance noEntrance("Animation not found: begin1");
  const struct {
    int occupy;
    int objectId;
    Vec2 offset;
    int z;
  } cases[] = {
      {OCCUPY_MONSTER, 1001, {0, -20}, kDepth}, {OCCUPY_BOSS, 1001, {50, 0}, kDepth},
      {OCCUPY_ITEM, 2003, {0, -20}, kDepth},    {OCCUPY_COIN, 3001, {0, -20}, 10},
      {OCCUPY_RUNE, 4003, {0, -20}, 10},        {OCCUPY_ESSENCE, 4103, {0, -20}, kDepth},
  };
  for (const auto& c : cases) {
    TileData* tile = post(c.occupy, c.objectId, false);
    ASSERT_NE(tile, nullptr);
    cocos2d::Node* node = nodeAt(tile->getCell());
    ASSERT_NE(node, nullptr) << c.occupy;
    EXPECT_EQ(node->getPosition(), model->cellToPosition(tile->getCell()) + c.offset) << c.occupy;
    const int z = c.z == kDepth ? static_cast<int>(100000 - node->getPositionY()) : c.z;
    EXPECT_EQ(node->getLocalZOrder(), z) << c.occupy;
  }
}

TEST_F(TilePlacement, TreasuresFadeInMonstersShowAtOnceAndATreasureCellPostedTwiceKeepsOne)
{
  TileData* box = post(OCCUPY_ITEM, 2003, true);
  TileData* monster = post(OCCUPY_MONSTER, 1001, true);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(nodeAt(box->getCell())->getOpacity(), 0) << "a treasure fades in";
  EXPECT_EQ(nodeAt(monster->getCell())->getOpacity(), 255) << "a monster shows at once";

  TreasureItem* first = GameLogic::getInstance()->getTreasureAtCell(box->getCell());
  const size_t treasures = GameLogic::getInstance()->getTreasureVec().size();
  std::vector<TileData*> again{box};
  model->postFloorEvent("TileOccupyUpdate", &again, false, 0);
  EXPECT_EQ(GameLogic::getInstance()->getTreasureVec().size(), treasures);
  EXPECT_EQ(GameLogic::getInstance()->getTreasureAtCell(box->getCell()), first);
}

// The ghost island's thorns and mist: placed by footprint and shifted by half a tile, drawn above
// the floor's actors and not taken for an object of the floor.
TEST_F(TilePlacement, GhostIslandDecorationsStandByTheirFootprintAboveTheActors)
{
  const cocos2d::Size tile = model->getTileSize();
  const struct {
    int occupy;
    Vec2 offset;  // from the cell's centre
  } cases[] = {
      {44, {4 * tile.width, 0}},       // nine tiles wide from the cell on
      {43, {0, -tile.height / 2}},     // half a tile down
      {53, {tile.width / 2, 0}},       // half a tile right
  };
  for (const auto& c : cases) {
    TileData* placed = post(c.occupy, 0, false);
    ASSERT_NE(placed, nullptr);
    cocos2d::Node* node = layer->getMapLayer()->getChildByName("ghostDecoration_" + MapLayer::cellKey(placed->getCell()));
    ASSERT_NE(node, nullptr) << c.occupy;
    EXPECT_EQ(node->getPosition(), model->cellToPosition(placed->getCell()) + c.offset) << c.occupy;
    EXPECT_EQ(node->getLocalZOrder(), 100000) << c.occupy;
    EXPECT_EQ(nodeAt(placed->getCell()), nullptr) << "no floor object: " << c.occupy;
  }
}

// The story area's pieces, as plain nodes placed where asked.
class PlainStoryPieces : public StoryDecorations {
 public:
  cocos2d::Node* placeDecoration(cocos2d::Node* map, const Vec2& cell) override { return place(map, cell); }
  cocos2d::Node* placeDrama(cocos2d::Node* map, int /*dramaId*/, const Vec2& cell) override { return place(map, cell); }
  std::vector<cocos2d::Node*> placed;

 private:
  cocos2d::Node* place(cocos2d::Node* map, const Vec2& cell)
  {
    auto* node = cocos2d::Node::create();
    node->setPosition(MapManager::getInstance()->cellToPosition(cell));
    map->addChild(node);
    placed.push_back(node);
    return node;
  }
};

// A story decoration and a story paper fade in with the tile's fade, over its duration.
TEST_F(TilePlacement, StoryDecorationsAndPapersFadeInWithTheirTile)
{
  PlainStoryPieces pieces;
  StoryDecorations::install(&pieces);
  for (const bool fade : {true, false}) {
    for (const int occupy : {int(OCCUPY_DECORATION), int(OCCUPY_STORY)}) {
      SCOPED_TRACE(occupy);
      const size_t before = pieces.placed.size();
      ASSERT_NE(post(occupy, 1, fade), nullptr);
      ASSERT_EQ(pieces.placed.size(), before + 1);
      cocos2d::Node* node = pieces.placed.back();
      EXPECT_EQ(node->getOpacity(), fade ? 0 : 255);
      EXPECT_EQ(node->getNumberOfRunningActions(), fade ? 1 : 0);
    }
  }
  driver.step(31);  // 0.5 s
  for (cocos2d::Node* node : pieces.placed) EXPECT_EQ(node->getOpacity(), 255);
  StoryDecorations::install(nullptr);
}

// Story decorations and papers are kept under their cell with the floor's other objects: one far
// from the hero is hidden, one near it shown, and a new hero cell shows or hides them again.
TEST_F(TilePlacement, StoryPiecesAreKeptByTheirCellAndShowOnlyNearTheHero)
{
  PlainStoryPieces pieces;
  StoryDecorations::install(&pieces);
  GameLogic* logic = GameLogic::getInstance();
  const FloorSight& sight = logic->getSight();
  // A free ground cell in the hero's sight, or out of it.
  const auto freeCell = [&](bool near) -> TileData* {
    for (TileData* tile : model->enterFloor(0)->tiles) {
      const Vec2 cell = tile->getCell();
      if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty() &&
          cell != hero->getVec() && sight.isCellInHeroSight(cell) == near) {
        return tile;
      }
    }
    return nullptr;
  };
  for (const int occupy : {int(OCCUPY_DECORATION), int(OCCUPY_STORY)}) {
    for (const bool near : {false, true}) {
      SCOPED_TRACE(occupy * 10 + near);
      TileData* tile = freeCell(near);
      ASSERT_NE(tile, nullptr);
      tile->occupyType = occupy;
      tile->objectID = 1;
      tile->isTriggered = false;
      std::vector<TileData*> tiles{tile};
      model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
      cocos2d::Node* node = pieces.placed.back();
      EXPECT_EQ(logic->getElementMap().at(MapLayer::cellKey(tile->getCell())), node);
      EXPECT_EQ(node->isVisible(), near);
      if (!near) {
        // The hero's sight comes up to it and goes back.
        const Vec2 home = hero->getVec();
        logic->updateHeroCell(tile->getCell() + Vec2(1, 0));
        EXPECT_TRUE(node->isVisible());
        logic->updateHeroCell(home);
        EXPECT_FALSE(node->isVisible());
      }
    }
  }
  StoryDecorations::install(nullptr);
}

// The tavern's furniture and floor pieces carry their cell's tag, (x + 1) (y + 1).
TEST_F(TilePlacement, TavernPiecesAreTaggedByTheirCell)
{
  const struct {
    int occupy;
    const char* prefix;
  } cases[] = {{18, "pubDecoration_"}, {21, "pubDecoration_"}, {29, "pubFloor_"}, {51, "pubFloor_"}};
  for (const auto& c : cases) {
    TileData* placed = post(c.occupy, 0, false);
    ASSERT_NE(placed, nullptr);
    cocos2d::Node* node = layer->getMapLayer()->getChildByName(c.prefix + MapLayer::cellKey(placed->getCell()));
    ASSERT_NE(node, nullptr) << c.occupy;
    EXPECT_EQ(node->getTag(), (placed->x + 1) * (placed->y + 1)) << c.occupy;
  }
}

// The tavern's furniture stands on its footprint from the cell on, its skeleton at its own offset;
// the lamp, the table and the stage draw among the actors (99000), the barrels and the piano under
// them (11). The table's four stools: the front one above the table, the other three under it.
TEST_F(TilePlacement, TavernFurnitureStandsOnItsFootprintAtItsDepth)
{
  GameLogic::setStageLevelSource(nullptr);  // the stage plays "idle1"
  const cocos2d::Size tile = model->getTileSize();
  struct Piece {
    const char* animation;
    Vec2 offset;
    int z;
  };
  const struct {
    int occupy;
    int width, height;
    std::vector<Piece> pieces;
    int z;
  } cases[] = {
      {18, 1, 1, {{"animation", {0, 0}, 0}}, 99000},
      {19, 2, 2,
       {{"idle", {0, -10}, 0}, {"cemian", {-76, -26}, -1}, {"cemian", {76, -26}, -1}, {"zhengmian", {0, -56}, 10},
        {"zhengmian", {0, 56}, -1}},
       99000},
      {21, 2, 2, {{"animation", {0, -50}, 0}}, 11},
      {23, 2, 2, {{"animation", {-95, -50}, 0}}, 11},
      {33, 4, 4, {{"idle1", {-95, -153}, 0}}, 99000},
      {40, 1, 1, {{"animation2", {50, -25}, 0}}, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.occupy);
    TileData* placed = post(c.occupy, 0, false);
    ASSERT_NE(placed, nullptr);
    const std::string name = c.occupy == 33 ? std::string("stageNode") : "pubDecoration_" + MapLayer::cellKey(placed->getCell());
    cocos2d::Node* container = layer->getMapLayer()->getChildByName(name);
    ASSERT_NE(container, nullptr);
    const Vec2 centre = model->cellToPosition(placed->getCell());
    EXPECT_EQ(container->getPosition(), Vec2(centre.x - tile.width / 2 + c.width * tile.width / 2,
                                             centre.y - tile.height / 2 + c.height * tile.height / 2));
    EXPECT_EQ(container->getLocalZOrder(), c.z);
    ASSERT_EQ(container->getChildrenCount(), c.pieces.size());
    // Drawing sorts the children by depth: each piece is looked for by what it is.
    for (const Piece& piece : c.pieces) {
      int found = 0;
      for (cocos2d::Node* child : container->getChildren()) {
        auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(child);
        spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(0) : nullptr;
        found += entry && entry->animation && entry->loop && std::string(entry->animation->name) == piece.animation &&
                         skeleton->getPosition() == piece.offset && skeleton->getLocalZOrder() == piece.z
                     ? 1
                     : 0;
      }
      EXPECT_EQ(found, 1) << piece.animation << " at " << piece.offset.x << "," << piece.offset.y << " z " << piece.z;
    }
  }
}

// The tavern's stage plays the idle of the home's stage level, at least 1.
TEST_F(TilePlacement, TheTavernStagePlaysTheIdleOfTheHomesStageLevel)
{
  const struct {
    bool installed;
    int level;
    const char* idle;
  } cases[] = {{false, 0, "idle1"}, {true, 3, "idle3"}, {true, 0, "idle1"}, {true, 5, "idle5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    if (c.installed) {
      GameLogic::setStageLevelSource([level = c.level] { return level; });
    } else {
      GameLogic::setStageLevelSource(nullptr);
    }
    ASSERT_NE(post(33, 0, false), nullptr);
    cocos2d::Node* stage = layer->getMapLayer()->getChildByName("stageNode");
    ASSERT_NE(stage, nullptr);
    auto* animation = dynamic_cast<spine::SkeletonAnimation*>(stage->getChildByName("stageAnimation"));
    ASSERT_NE(animation, nullptr);
    spine::spTrackEntry* entry = animation->getCurrent(0);
    ASSERT_TRUE(entry && entry->animation);
    EXPECT_EQ(std::string(entry->animation->name), c.idle);
  }
  GameLogic::setStageLevelSource(nullptr);
}

}  // namespace

namespace {

// A floor's list of one kind: a cell answers the object added there first, an object's index is
// the list's size when it came, and an erased object leaves the cell to the next one there.
TEST(FloorObjects, ACellAnswersItsFirstObjectAndAnErasedOneLeavesItToTheNext)
{
  FloorObjectList<cocos2d::Node> list;
  cocos2d::Node* first = cocos2d::Node::create();
  cocos2d::Node* elsewhere = cocos2d::Node::create();
  cocos2d::Node* second = cocos2d::Node::create();
  const Vec2 cell(4, 7);
  EXPECT_EQ(list.add(first, cell), 0);
  EXPECT_EQ(list.add(elsewhere, Vec2(7, 4)), 1);
  EXPECT_EQ(list.add(second, cell), 2);
  EXPECT_EQ(list.atCell(cell), first);
  EXPECT_EQ(list.atCell(Vec2(7, 4)), elsewhere);
  EXPECT_EQ(list.atCell(Vec2(4, 8)), nullptr);
  EXPECT_TRUE(list.erase(first));
  EXPECT_FALSE(list.erase(first));
  EXPECT_EQ(list.atCell(cell), second);
  EXPECT_TRUE(list.hasIndex(2));
  EXPECT_FALSE(list.hasIndex(0));
}

}  // namespace
