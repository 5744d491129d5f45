// Aimed item skills on the seeded floor: the wall-break item, remote open, short jump, cancel and
// a targeting request that replaces an open one.
#include "ItemBarTestSupport.h"

#include "dungeon/events/EventObject.h"
#include "actors/FloorInteractions.h"
#include "actors/PetCompanion.h"
#include "data/RandomSource.h"
#include "dungeon/views/HighlightGridLayer.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/dialogs/ItemSkillUsageLayer.h"
#include "dungeon/model/MapData.h"
#include "services/AnalyticsSink.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <filesystem>
#include <fstream>

using namespace itembartest;
using cocos2d::Vec2;

namespace {

// Each call appends its name and a space to one string, so a single comparison checks which calls
// came, how often and in what order. An aim that opens and then closes reads "reset clear show ".
class RecordingControls : public itembar::TouchControls {
 public:
  void resetTouchControls() override { calls += "reset "; }
  void clearMovePath() override { calls += "clear "; }
  void showTouchControls() override { calls += "show "; }
  std::string calls;
};

// Fixture for the aimed skills. It starts each test with full mana, so that a skill's cost can be
// paid, and listens to the touch controls through the recorder.
class ItemTargeting : public ItemBarTest {
 protected:
  void SetUp() override
  {
    ItemBarTest::SetUp();
    // The pointer refers to a member of this fixture, so TearDown takes it back before the fixture
    // is destroyed.
    itembar::setTouchControls(&controls);
    heroes()->nowMp = heroes()->getMaxMp();
  }
  void TearDown() override
  {
    itembar::setTouchControls(nullptr);
    ItemBarTest::TearDown();
  }

  static MapManager* model() { return MapManager::getInstance(); }
  ItemSkillUsageLayer* aiming() const { return layer->getItemSkillUsageLayer(); }

  // A cell counts when it is a wall, its backRoomType is not 1, it passes isCellOnFloor with 1,
  // and at least one of its four direct neighbours is reachable. A wall enclosed by other walls is
  // therefore left out.
  static bool breakable(const Vec2& cell)
  {
    const TileData* tile = model()->getTileData(cell);
    if (!tile || tile->type != TILE_WALL || tile->backRoomType == 1 || !model()->isCellOnFloor(cell, 1)) return false;
    for (int d = 0; d < 4; ++d) {
      const TileData* n = model()->getTileData(MapManager::stepCell(cell, d, 1));
      if (n && n->reachable()) return true;
    }
    return false;
  }
  static bool freeGround(const TileData* tile)
  {
    return tile && tile->reachable() && tile->occupyType == OCCUPY_NONE;
  }
  // Cells of the target area around a cell, without the hero's own.
  static std::vector<Vec2> areaAround(const Vec2& centre)
  {
    std::vector<Vec2> cells;
    // The loops span the 7 by 7 square and isInTargetArea drops its corners, so at most 44 cells
    // come back: 45 less the centre. Cells past the floor's edge are not filtered here, so callers
    // must cope with a null tile. The order is fixed, dx first and then dy, which makes "the first
    // match" repeatable.
    for (int dx = -3; dx <= 3; ++dx) {
      for (int dy = -3; dy <= 3; ++dy) {
        const Vec2 c = centre + Vec2(static_cast<float>(dx), static_cast<float>(dy));
        if ((dx || dy) && ItemSkillUsageLayer::isInTargetArea(centre, c)) cells.push_back(c);
      }
    }
    return cells;
  }
  // A free ground cell whose area holds at least `walls` breakable walls away from the cancel button.
  bool placeHeroNearWalls(size_t walls, std::vector<Vec2>& found)
  {
    for (TileData* tile : model()->enterFloor(0)->tiles) {
      if (!freeGround(tile)) continue;
      // Cleared for each candidate, so that on success the list holds only the walls around the
      // chosen cell. After a false return it may still hold the too few walls of the last
      // candidate.
      found.clear();
      for (const Vec2& c : areaAround(tile->getCell())) {
        if (breakable(c) && c.y >= tile->getCell().y - 1) found.push_back(c);
      }
      if (found.size() >= walls) {
        putHeroOn(tile->getCell());
        return true;
      }
    }
    return false;
  }
  // The first seed whose first 0-99 draw is (or is not) below the wall-treasure chance.
  // A treasure hides behind a draw below 8 of 0..99: the edge draws 7 and 8.
  static uint64_t seedWhoseDrawIs(bool hidden)
  {
    const int wanted = hidden ? 7 : 8;
    // The search uses its own generator and leaves the shared one untouched. The loop has no upper
    // bound and ends at the first seed that gives the wanted draw. The seed helps only if the
    // shared source is seeded with it and the treasure draw is the first one taken afterwards.
    for (uint64_t seed = 1;; ++seed) {
      RandomSource mirror(seed);
      if (mirror.getRandomNum(0, 99) == wanted) return seed;
    }
  }
  // Finds the effect among the map layer's children as the first skeleton at z-order 1001 with an
  // animation on track 0. An empty string means no such effect is present, which fails a
  // comparison instead of crashing.
  std::string wallEffectAnimation() const
  {
    for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
      auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(child);
      if (skeleton && child->getLocalZOrder() == 1001 && skeleton->getCurrent(0)) return skeleton->getCurrent(0)->animation->name;
    }
    return {};
  }

  // A distance of 2 rules out the eight direct neighbours, as a diagonal step is only about 1.41.
  // Returns (-1, -1) when nothing fits, which is why callers assert x >= 0 before using the cell.
  Vec2 freeCellAtLeastTwoAway(const Vec2& from) const
  {
    for (const Vec2& c : areaAround(from)) {
      if (freeGround(model()->getTileData(c)) && c.distance(from) >= 2) return c;
    }
    return Vec2(-1, -1);
  }
  // The short jump from the item bar, aimed at a cell.
  void jumpTo(const Vec2& cell)
  {
    slot(3)->setItem(skill(2023), ItemGame::kKindSkill);
    bar->refreshItems();
    driver.tap(screenOf(slot(3)));
    driver.step();
    ASSERT_NE(aiming(), nullptr);
    driver.tap(screenOfCell(cell));
    driver.step();
    ASSERT_EQ(aiming(), nullptr);
  }
  // A missing skeleton, an empty track or an entry without an animation gives an empty string, so
  // a test reports a mismatch rather than reading through null.
  static std::string animationOn(spine::SkeletonAnimation* skeleton, int track)
  {
    spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
    return entry && entry->animation ? entry->animation->name : "";
  }

  RecordingControls controls;
};

}  // namespace

TEST(ItemTargetArea, SevenBySevenWithoutTheCornersIsFortyFiveCells)
{
  const Vec2 hero(10, 10);
  struct Case {
    Vec2 offset;
    bool inside;
  };
  // The inside cases touch the edges and the cells right beside a corner, such as (3, 2). The
  // outside ones are the four corners and a cell one step past an edge.
  const Case cases[] = {{{0, 0}, true},  {{3, 0}, true},   {{0, -3}, true}, {{3, 2}, true},  {{-2, 3}, true},
                        {{3, 3}, false}, {{-3, 3}, false}, {{3, -3}, false}, {{-3, -3}, false}, {{4, 0}, false}, {{0, -4}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ItemSkillUsageLayer::isInTargetArea(hero, hero + c.offset), c.inside) << c.offset.x << "," << c.offset.y;
  }
  // The scan goes two cells beyond the square on every side, 121 cells in all, so a cell wrongly
  // accepted outside the 7 by 7 would push the count above 45.
  int count = 0;
  for (int dx = -5; dx <= 5; ++dx) {
    for (int dy = -5; dy <= 5; ++dy) count += ItemSkillUsageLayer::isInTargetArea(hero, hero + Vec2(dx, dy)) ? 1 : 0;
  }
  EXPECT_EQ(count, 7 * 7 - 4);
}

TEST_F(ItemTargeting, TheWallBreakerBreaksAWallAndTheSeededDrawDecidesTheHiddenTreasure)
{
  std::vector<Vec2> walls;
  ASSERT_TRUE(placeHeroNearWalls(2, walls)) << "the seeded floor has walls to break";
  addItem(kWallBreaker, 3);
  slot(1)->setItem(owned(kWallBreaker), ItemGame::kKindGoods);
  bar->refreshItems();
  ASSERT_TRUE(slot(1)->getUseStatus());
  // An old log is removed before logging starts, so that the lines counted at the end come from
  // this test alone.
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "treasure" : "no treasure");
    // The first round turns its wall into ground, so the second needs another one. This is why the
    // hero was placed near two walls.
    const Vec2 wall = hidden ? walls[0] : walls[1];
    // Inside the loop this number hides the owned() helper used above.
    const int owned = goods()->getItemCount(kWallBreaker);
    controls.calls.clear();
    driver.tap(screenOf(slot(1)));
    driver.step();
    ASSERT_NE(aiming(), nullptr);
    EXPECT_EQ(aiming()->getType(), ItemSkillUsageLayer::kBreakWall);
    EXPECT_EQ(aiming()->getLocalZOrder(), 998);
    EXPECT_EQ(aiming()->getHintLabel()->getString(), "Tap a highlighted cell.");
    EXPECT_EQ(controls.calls, "reset clear ");
    // The highlight's centre lies on the hero's cell.
    HighlightGridLayer* grid = aiming()->getHighlightGrid();
    ASSERT_NE(grid, nullptr);
    // Closing the aim drops the grid, so the test holds its own reference to ask for the parent
    // afterwards. The release further down balances it.
    grid->retain();
    const cocos2d::Size win = cocos2d::Director::getInstance()->getVisibleSize();
    // The grid's position is its lower left corner, half a window away from the highlight's
    // centre. With a window of 800 by 600 and the hero at (1000, 700), the grid has to be at (600,
    // 400).
    EXPECT_EQ(grid->getPosition() + Vec2(win.width / 2, win.height / 2), model()->cellToPosition(heroCell()));

    // A corner of the square is ignored; the hero's own ground cell is rejected with a blink.
    driver.tap(screenOfCell(heroCell() + Vec2(3, 3)));
    driver.step();
    ASSERT_NE(aiming(), nullptr);
    EXPECT_EQ(grid->getDisabledMarkA()->getNumberOfRunningActions(), 0);
    driver.tap(screenOfCell(heroCell()));
    driver.step();
    ASSERT_NE(aiming(), nullptr);
    EXPECT_GT(grid->getDisabledMarkA()->getNumberOfRunningActions(), 0) << "the rejected cell blinks";
    EXPECT_EQ(goods()->getItemCount(kWallBreaker), owned) << "nothing is used before a wall broke";

    // Seeded right before the deciding tap, so that no draw made by the earlier taps and frames
    // shifts the sequence. Draw 7 hides a treasure and draw 8 does not.
    RandomSource::getInstance()->seed(seedWhoseDrawIs(hidden));
    driver.tap(screenOfCell(wall));
    driver.step();
    EXPECT_EQ(aiming(), nullptr);
    EXPECT_EQ(grid->getParent(), nullptr);
    grid->release();
    EXPECT_EQ(model()->getTileData(wall)->type, TILE_GROUND);
    EXPECT_EQ(goods()->getItemCount(kWallBreaker), owned - 1);
    EXPECT_EQ(wallEffectAnimation(), hidden ? "fx_wallbreak_item" : "fx_wallbreak");
    EXPECT_EQ(layer->getMapLayer()->getChildByName("WallTreasure") != nullptr, hidden);
    EXPECT_FALSE(slot(1)->isReady()) << "the wall breaker cools down for 2 s";
    EXPECT_EQ(controls.calls, "reset clear show ");
    // Waits just past the 2 s cool-down, since the next round taps the same slot. That round also
    // looks through the same map layer, where the first round's effect and treasure must be gone
    // by then.
    seconds(2.1f);
    EXPECT_TRUE(slot(1)->isReady());
  }
  // Each broken wall logs the item-skill user action once (none for the rejected taps).
  AnalyticsSink::setEnabled(false);
  int logged = 0;
  std::ifstream sink(AnalyticsSink::filePath());
  for (std::string line; std::getline(sink, line);) logged += line.find("\"useact_tiegao\"") != std::string::npos ? 1 : 0;
  // One entry for each of the two rounds. The four rejected taps, two a round, must add nothing.
  EXPECT_EQ(logged, 2);
}

TEST_F(ItemTargeting, CancellingTheWallBreakerKeepsTheItemAndStartsNoCoolDown)
{
  addItem(kWallBreaker, 1);
  slot(1)->setItem(owned(kWallBreaker), ItemGame::kKindGoods);
  bar->refreshItems();
  driver.tap(screenOf(slot(1)));
  driver.step();
  ASSERT_NE(aiming(), nullptr);
  HighlightGridLayer* grid = aiming()->getHighlightGrid();
  grid->retain();
  cocos2d::Node* button = aiming()->getCancelMenu()->getChildren().at(0);
  std::vector<int> sounds;
  // The listener writes to a local vector by reference, so it is removed before the vector goes
  // out of scope.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  // The point lies 20 above the button's own position. That position is in the parent's
  // coordinates, so the parent converts it to world space for the tap.
  driver.tap(button->getParent()->convertToWorldSpace(button->getPosition() + Vec2(0, 20)));
  driver.step();
  SoundController::setRequestListener(nullptr);
  // Comparing the whole list also rules out a second sound, such as a general button click on top
  // of 140.
  EXPECT_EQ(sounds, std::vector<int>{140}) << "the cancel's own sound";
  EXPECT_EQ(aiming(), nullptr);
  EXPECT_EQ(grid->getParent(), nullptr);
  grid->release();
  EXPECT_EQ(goods()->getItemCount(kWallBreaker), 1);
  EXPECT_TRUE(slot(1)->isReady());
  EXPECT_EQ(controls.calls, "reset clear show ");
}

TEST_F(ItemTargeting, RemoteOpenOpensAnUnopenedChestOnceAndTheCancelCostsNoMana)
{
  // A chest two cells from the hero.
  const Vec2 hero = heroCell();
  TileData* chestTile = nullptr;
  for (const Vec2& c : areaAround(hero)) {
    TileData* tile = model()->getTileData(c);
    if (freeGround(tile) && c.distance(hero) >= 2) {
      chestTile = tile;
      break;
    }
  }
  ASSERT_NE(chestTile, nullptr);
  // The tile is marked first, because createTileObjects is then handed this tile to build the
  // chest from. The assertion below confirms that the chest exists before the skill is aimed at
  // it.
  chestTile->occupyType = OCCUPY_ITEM;
  chestTile->objectID = kBoxObject;
  GameLogic::getInstance()->createTileObjects({chestTile}, false, 0);
  const Vec2 chest = chestTile->getCell();
  ASSERT_NE(GameLogic::getInstance()->getTreasureAtCell(chest), nullptr);

  slot(2)->setItem(skill(2019), ItemGame::kKindSkill);
  bar->refreshItems();
  const int mana = heroes()->nowMp;
  const int cost = skill(2019)->getCost();
  driver.tap(screenOf(slot(2)));
  driver.step();
  ASSERT_NE(aiming(), nullptr);
  EXPECT_EQ(aiming()->getType(), 2019);
  driver.tap(screenOfCell(chest));
  driver.step();
  EXPECT_EQ(aiming(), nullptr);
  EXPECT_TRUE(model()->getTileData(chest)->isTriggered);
  EXPECT_EQ(heroes()->nowMp, mana - cost);
  EXPECT_FALSE(slot(2)->isReady());

  // The successful use started the cool-down, so the second attempt has to wait for it to pass.
  seconds(2.1f);
  driver.tap(screenOf(slot(2)));
  driver.step();
  ASSERT_NE(aiming(), nullptr);
  driver.tap(screenOfCell(chest));
  driver.step();
  ASSERT_NE(aiming(), nullptr) << "an opened chest is refused";
  EXPECT_GT(aiming()->getHighlightGrid()->getDisabledMarkA()->getNumberOfRunningActions(), 0);
  aiming()->cancel();
  driver.step();
  EXPECT_EQ(aiming(), nullptr);
  // Still a single cost below the starting mana: neither the refused tap nor the cancel took a
  // second one. The slot also stays ready, as only a completed use starts the cool-down.
  EXPECT_EQ(heroes()->nowMp, mana - cost);
  EXPECT_TRUE(slot(2)->isReady());
}

// Remote open on a paid box opens it the box's own way, with its price question: the skill is
// used and the targeting closes at once.
TEST_F(ItemTargeting, RemoteOpenOnAPaidBoxAsksItsPriceAndClosesAsUsed)
{
  const Vec2 hero = heroCell();
  TileData* boxTile = nullptr;
  for (const Vec2& c : areaAround(hero)) {
    TileData* tile = model()->getTileData(c);
    if (freeGround(tile) && c.distance(hero) >= 2) {
      boxTile = tile;
      break;
    }
  }
  ASSERT_NE(boxTile, nullptr);
  boxTile->occupyType = OCCUPY_ITEM;
  boxTile->objectID = TreasureItem::kPaidBox;
  GameLogic::getInstance()->createTileObjects({boxTile}, false, 0);
  const Vec2 box = boxTile->getCell();
  ASSERT_NE(GameLogic::getInstance()->getTreasureAtCell(box), nullptr);

  slot(2)->setItem(skill(2019), ItemGame::kKindSkill);
  bar->refreshItems();
  const int mana = heroes()->nowMp;
  driver.tap(screenOf(slot(2)));
  driver.step();
  ASSERT_NE(aiming(), nullptr);
  driver.tap(screenOfCell(box));
  driver.step();
  // The use counts as done when the box is triggered, not when its question is answered. Mana is
  // spent and the cool-down runs while the dialog is still open.
  EXPECT_EQ(aiming(), nullptr) << "reported used and closed";
  EXPECT_NE(driver.findNode("PaidBoxDialog"), nullptr) << "the box asks its price";
  EXPECT_EQ(heroes()->nowMp, mana - skill(2019)->getCost());
  EXPECT_FALSE(slot(2)->isReady());
}

TEST_F(ItemTargeting, AShortJumpLandsOnAFreeReachableCellAndRefusesAMonster)
{
  const Vec2 hero = heroCell();
  Vec2 landing(-1, -1);
  Vec2 guarded(-1, -1);
  Vec2 eventCell(-1, -1);
  // The else-if chain gives each free cell a single role, so the three cells are distinct. The
  // first one at distance 2 or more becomes the landing; the others may be at any distance.
  for (const Vec2& c : areaAround(hero)) {
    TileData* tile = model()->getTileData(c);
    if (!freeGround(tile)) continue;
    if (landing.x < 0 && c.distance(hero) >= 2) landing = c;
    else if (guarded.x < 0) guarded = c;
    else if (eventCell.x < 0) eventCell = c;
  }
  ASSERT_GE(landing.x, 0);
  ASSERT_GE(guarded.x, 0);
  ASSERT_GE(eventCell.x, 0);
  // Only the occupancy of the two tiles changes and no monster is created, so the refusal has to
  // come from the tile data. This is done after the cells are picked, because freeGround accepts
  // only unoccupied ones.
  model()->getTileData(guarded)->occupyType = OCCUPY_MONSTER;
  model()->getTileData(eventCell)->occupyType = OCCUPY_EVENT_MONSTER;
  slot(3)->setItem(skill(2023), ItemGame::kKindSkill);
  bar->refreshItems();
  const int mana = heroes()->nowMp;
  driver.tap(screenOf(slot(3)));
  driver.step();
  ASSERT_NE(aiming(), nullptr);
  // A refused tap leaves the aim open, so one targeting serves both refusals and the valid landing
  // that follows.
  for (const Vec2& refused : {guarded, eventCell}) {
    driver.tap(screenOfCell(refused));
    driver.step();
    ASSERT_NE(aiming(), nullptr);
    EXPECT_EQ(heroCell(), hero);
  }
  driver.tap(screenOfCell(landing));
  driver.step();
  EXPECT_EQ(aiming(), nullptr);
  seconds(1.1f);  // the jump's effect
  EXPECT_EQ(heroCell(), landing);
  EXPECT_EQ(model()->getHeroCoord(), landing);
  EXPECT_EQ(heroes()->nowMp, mana - skill(2023)->getCost());
  EXPECT_EQ(controls.calls, "reset clear show ");
}

// The jump's effect: "trigger" (0.5 s) fades the hero out on its cell, its end puts the hero on
// the target, "trigger2" (0.5 s) fades it in, and only its end frees the hero.
TEST_F(ItemTargeting, AShortJumpHoldsTheHeroUntilItsEffectEndsAndMovesItWhenTheFirstPartEnds)
{
  const Vec2 start = heroCell();
  const Vec2 landing = freeCellAtLeastTwoAway(start);
  ASSERT_GE(landing.x, 0);
  Hero* hero = GameLogic::getInstance()->getHero();
  jumpTo(landing);
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(hero->getChildByName("HeroSkillMoveEffect"));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getLocalZOrder(), 100);
  EXPECT_EQ(animationOn(effect, 0), "trigger");
  EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused);
  // The checks fall at about 0.4, 0.6, 0.9 and 1.1 s, on either side of the two changes at 0.5 s
  // and 1.0 s. A different length for either animation means moving these waits.
  seconds(0.4f);
  EXPECT_EQ(heroCell(), start) << "the cell changes only when the first part ends";
  EXPECT_EQ(model()->getHeroCoord(), start);
  seconds(0.2f);
  EXPECT_EQ(heroCell(), landing);
  EXPECT_EQ(model()->getHeroCoord(), landing);
  EXPECT_EQ(hero->getPosition(), model()->cellToPosition(landing) - Vec2(0, 20)) << "the cell's centre lowered by 20";
  // The fade-out ends at 0.2 + 0.3 = 0.5 s, together with the first part. At 0.6 s the fade-in has
  // not begun, so the hero is on its new cell but still invisible.
  EXPECT_EQ(hero->getOpacity(), 0) << "faded out from hero_disappear (0.2 s) for 0.3 s";
  // The second part plays on track 1, while "trigger" was read from track 0.
  EXPECT_EQ(animationOn(effect, 1), "trigger2");
  EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused);
  seconds(0.3f);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused) << "held until trigger2 ends";
  seconds(0.2f);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
  EXPECT_EQ(hero->getChildByName("HeroSkillMoveEffect"), nullptr);
  EXPECT_EQ(hero->getOpacity(), 255) << "faded in from hero_appear";
}

// The landing cell's trigger runs: a town portal starts the return as soon as the hero lands.
TEST_F(ItemTargeting, AJumpOntoTheTownPortalStartsTheReturnAsTheHeroLands)
{
  constexpr int kTownPortal = 67;
  HeroManager::getInstance()->wasExplorer = false;
  const Vec2 landing = freeCellAtLeastTwoAway(heroCell());
  ASSERT_GE(landing.x, 0);
  // Set only after the cell was chosen, since a portal tile would no longer pass as free ground.
  model()->getTileData(landing)->occupyType = kTownPortal;
  Hero* hero = GameLogic::getInstance()->getHero();
  jumpTo(landing);
  seconds(0.4f);
  EXPECT_EQ(hero->getHeroStatus(), Hero::kPaused);
  seconds(0.2f);
  EXPECT_EQ(heroCell(), landing);
  // At 0.6 s the second part of the effect would normally still hold the hero paused. The return
  // takes over at the landing and does not wait for the hero to become ready.
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReturning);
  // Steps until the summary appears, for 120 frames at most, so a return that never finishes fails
  // the check below instead of hanging the test.
  for (int frame = 0; frame < 120 && !driver.findNode("TotalLayer"); ++frame) driver.step();
  EXPECT_NE(driver.findNode("TotalLayer"), nullptr) << "mode 1 ends the return on the summary";
}

namespace {

// Records where the hero stands, by its own cell and by the floor's, when a cell's event object goes off.
class LandingWitness : public FloorInteractions {
 public:
  // Both cells are stored in the same call, so equal indexes describe the same moment. The base
  // version is not called: the event is only recorded and reported as handled.
  bool trigerEventObject(EventObject* /*object*/) override
  {
    heroCells.push_back(GameLogic::getInstance()->getHero()->getVec());
    floorCells.push_back(MapManager::getInstance()->getHeroCoord());
    return true;
  }
  std::vector<Vec2> heroCells;
  std::vector<Vec2> floorCells;
};

}  // namespace

// The free move sets off the landing cell's event before the hero and the floor take the cell:
// its trigger still sees the hero on the cell it left.
TEST_F(ItemTargeting, TheFreeMoveSetsOffTheLandingCellWhileTheHeroStillStandsOnTheOldOne)
{
  const Vec2 start = heroCell();
  const Vec2 landing = freeCellAtLeastTwoAway(start);
  ASSERT_GE(landing.x, 0);
  TileData* tile = model()->getTileData(landing);
  tile->occupyType = EventObject::kBossMusic;
  std::vector<TileData*> tiles{tile};
  model()->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  ASSERT_NE(GameLogic::getInstance()->getEventObjectAtCell(landing), nullptr);
  // The free move lands on the floor's random free cell: the first seed that draws the event's.
  uint64_t seed = 1;
  // The search runs after the event was placed, so it draws from the same floor as the real move.
  // If no seed below 50000 leads to the landing cell, the assertion after the loop stops the test.
  for (; seed < 50000; ++seed) {
    RandomSource::getInstance()->seed(seed);
    if (model()->findRandomFreeCell() == landing) break;
  }
  ASSERT_LT(seed, 50000u);
  LandingWitness witness;
  FloorInteractions::install(FloorInteractions::Group::Objects, &witness);
  slot(3)->setItem(skill(2024), ItemGame::kKindSkill);
  bar->refreshItems();
  // The search itself used up draws, so the winning seed is set again. The move must then take its
  // landing cell from the very first draw.
  RandomSource::getInstance()->seed(seed);
  driver.tap(screenOf(slot(3)));
  driver.step();
  seconds(1.1f);  // the move's effect
  // The witness lives on the stack, so it is removed before the first assertion that could end the
  // test early.
  FloorInteractions::install(FloorInteractions::Group::Objects, nullptr);
  EXPECT_EQ(heroCell(), landing);
  EXPECT_EQ(model()->getHeroCoord(), landing);
  ASSERT_EQ(witness.heroCells.size(), 1u) << "the landing cell's event went off once";
  EXPECT_EQ(witness.heroCells[0], start) << "the hero had not taken the cell yet";
  EXPECT_EQ(witness.floorCells[0], start) << "nor had the floor";
}

namespace {

// Records what the battle pet is told of the hero's skill moves.
class MoveWitness : public PetCompanion {
 public:
  void heroSkillMove(const Vec2& cell, int usageType) override { moves.emplace_back(cell, usageType); }
  std::vector<std::pair<Vec2, int>> moves;
};

}  // namespace

// The free move from the item bar takes the pet along: it is sent to the hero's landing cell with
// the skill's own type, once.
TEST_F(ItemTargeting, TheFreeMoveSendsThePetToTheHerosLandingCell)
{
  const Vec2 start = heroCell();
  MoveWitness witness;
  PetCompanion* before = &PetCompanion::get();
  PetCompanion::install(&witness);
  slot(3)->setItem(skill(2024), ItemGame::kKindSkill);
  bar->refreshItems();
  driver.tap(screenOf(slot(3)));
  driver.step();
  seconds(1.1f);  // the move's effect
  // The previous companion is put back before any assertion can leave the test, because the
  // witness is a local object.
  PetCompanion::install(before);
  ASSERT_NE(heroCell(), start) << "the hero moved";
  ASSERT_EQ(witness.moves.size(), 1u);
  // No seed is chosen here, so the landing cell is not known in advance. The pet's cell is
  // compared with wherever the hero ended up.
  EXPECT_EQ(witness.moves[0].first, heroCell());
  EXPECT_EQ(witness.moves[0].second, 2024);
}

// Only the two moving skills take the hero: any other type leaves it as it was.
TEST_F(ItemTargeting, OtherItemSkillTypesDoNotHoldOrMoveTheHero)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  const Vec2 start = heroCell();
  const Vec2 target = freeCellAtLeastTwoAway(start);
  ASSERT_GE(target.x, 0);
  for (int type : {0, 2019, 2020, 2022, 2025}) {
    SCOPED_TRACE(type);
    // Calls the hero directly, without the item bar, so that each type reaches the effect code
    // with a valid target cell.
    hero->handleSkillEffect(target, type);
    EXPECT_EQ(hero->getHeroStatus(), Hero::kReady);
    EXPECT_EQ(hero->getChildByName("HeroSkillMoveEffect"), nullptr);
    // Longer than the 0.5 s first part, after which a real move would already have put the hero on
    // the target.
    seconds(0.6f);
    EXPECT_EQ(heroCell(), start);
  }
}

TEST_F(ItemTargeting, ANewTargetingRequestCancelsTheOpenOneSoItsUserLetsGo)
{
  std::vector<std::string> reports;
  layer->useItemSkill(2023, [&reports](bool done) { reports.push_back(done ? "first true" : "first false"); });
  ItemSkillUsageLayer* first = aiming();
  ASSERT_NE(first, nullptr);
  // The reference keeps the first layer readable after it is replaced. It also keeps its memory in
  // use, so the new layer cannot get the same address and the comparison of the two pointers means
  // something.
  first->retain();
  HighlightGridLayer* firstGrid = first->getHighlightGrid();
  firstGrid->retain();
  layer->useItemSkill(2019, [&reports](bool done) { reports.push_back(done ? "second true" : "second false"); });
  // No frame is stepped in between: the first user hears false within the second request itself.
  EXPECT_EQ(reports, std::vector<std::string>{"first false"});
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(firstGrid->getParent(), nullptr);
  ASSERT_NE(aiming(), nullptr);
  EXPECT_NE(aiming(), first);
  EXPECT_EQ(aiming()->getType(), 2019);
  aiming()->cancel();
  EXPECT_EQ(reports, (std::vector<std::string>{"first false", "second false"}));
  first->release();
  firstGrid->release();

  // The wall breaker waiting for its aim gets its item back and the controls shown again.
  addItem(kWallBreaker, 1);
  slot(1)->setItem(owned(kWallBreaker), ItemGame::kKindGoods);
  bar->refreshItems();
  driver.tap(screenOf(slot(1)));
  driver.step();
  ASSERT_NE(aiming(), nullptr);
  // Drops the "reset clear " written when the slot was tapped, so that only the effect of the
  // replacing request is left to compare.
  controls.calls.clear();
  // A request without a callback is accepted. Made straight on the layer, it does not reset or
  // clear the controls, so the single "show " comes from the wall breaker letting go.
  layer->useItemSkill(2023, nullptr);
  EXPECT_EQ(controls.calls, "show ");
  EXPECT_EQ(goods()->getItemCount(kWallBreaker), 1);
  EXPECT_TRUE(slot(1)->isReady());
  // Closes the last aim, so that the test does not end with a targeting still open.
  aiming()->cancel();
}
