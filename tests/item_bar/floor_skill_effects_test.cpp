// The chest-search and trap-removal items on the seeded floor: their effects on the hero's mount
// icon, the chest's marker on the large minimap, the traps' break effects and the late redraw.
#include "ItemBarTestSupport.h"

#include "dungeon/model/MapData.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/views/MiniMap.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/spine/SkeletonData.h"

#include <algorithm>
#include <set>
#include <utility>

using namespace itembartest;
using cocos2d::Vec2;

namespace {

constexpr int kLocateTreasure = 2020;
constexpr int kDisarmTrap = 2022;
// Child tag of the marker in the large minimap's map layer. The chest-search test looks it up
// before the event, after it and after a refresh.
constexpr int kMarkerTag = 77;
// Part of the filter in breakEffects(): a skeleton in the map layer counts as a trap's break only
// at this z order.
constexpr int kBreakZ = 1001;
// Both effects send their event half a second in (the skeletons' manifests).
constexpr float kEffectEvent = 0.5f;
// Counted from the use of the skill, not from the effect's event.
constexpr float kRedrawDelay = 1.3f;

// Records each requested sound and lets the tests read the scene at chosen moments. A test uses a
// skill, checks what happened at once, then moves the clock with seconds() to either side of the
// effect's event or the redraw.
class FloorSkillEffects : public ItemBarTest {
 protected:
  void SetUp() override
  {
    ItemBarTest::SetUp();
    // Installed after the base set-up, so sounds requested while the scene is built are not in the
    // list and a test starts from an empty one.
    SoundController::setRequestListener([this](int sound) { sounds.push_back(sound); });
  }
  void TearDown() override
  {
    // Both listeners go before the base tear-down. The sound listener writes into this fixture,
    // and the floor listeners write into vectors local to a test body that has already returned,
    // so an event raised during tear-down must not reach them.
    SoundController::setRequestListener(nullptr);
    MapManager::getInstance()->removeFloorEventListener(&listenerKey);
    ItemBarTest::TearDown();
  }

  static MapManager* model() { return MapManager::getInstance(); }
  // Needs a floor hero, as the result of getHero() is used unchecked; the test that removes the
  // hero therefore never calls it or triggerEffectsOnMount().
  static cocos2d::Node* mountIcon() { return GameLogic::getInstance()->getHero()->getMountNode("mount_icon"); }

  // The effects on the mount icon now playing their "trigger" once.
  static int triggerEffectsOnMount()
  {
    int count = 0;
    for (cocos2d::Node* child : mountIcon()->getChildren()) {
      auto* effect = dynamic_cast<spine::SkeletonAnimation*>(child);
      spine::spTrackEntry* entry = effect ? effect->getCurrent(0) : nullptr;
      if (entry && entry->animation && entry->animation->name == "trigger" && !entry->loop) ++count;
    }
    return count;
  }
  // The pointers are borrowed from the map layer, which drops the effects when their animations
  // end. Use them before time moves on.
  std::vector<spine::SkeletonAnimation*> breakEffects() const
  {
    std::vector<spine::SkeletonAnimation*> found;
    for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
      auto* effect = dynamic_cast<spine::SkeletonAnimation*>(child);
      spine::spTrackEntry* entry = effect ? effect->getCurrent(0) : nullptr;
      if (entry && entry->animation && entry->animation->name == "fx_wallbreak" && effect->getLocalZOrder() == kBreakZ) {
        found.push_back(effect);
      }
    }
    return found;
  }
  // Puts a trap on a tile as a record and as an id, since the tests read both lists. The tile's
  // vector retains the record, which is why it can be autoreleased here.
  static TriggerObjectData* addTrap(TileData* tile, int id, bool removable)
  {
    auto* record = new TriggerObjectData();
    record->autorelease();
    record->id = id;
    record->removable = removable;
    tile->triggerObjects.pushBack(record);
    tile->triggerObjectID.push_back(id);
    return record;
  }

  // Only the address matters: it is the key under which floor listeners are added and later
  // removed. A subclass is needed because the constructor of cocos2d::Ref is protected.
  struct ListenerKey : cocos2d::Ref {};
  std::vector<int> sounds;
  ListenerKey listenerKey;
};

TEST_F(FloorSkillEffects, DisarmBreaksTheTrapsAtTheEffectsEventAndRedrawsTheCellsLater)
{
  const Vec2 hero = heroCell();
  std::vector<TileData*> trapped;
  for (const Vec2& offset : {Vec2(0, 1), Vec2(1, 0)}) {
    TileData* tile = model()->getTileData(hero + offset);
    ASSERT_NE(tile, nullptr);
    addTrap(tile, 97001, true);
    trapped.push_back(tile);
  }
  std::vector<std::vector<TileData*>> posted;
  model()->addFloorEventListener(
      "TileOccupyUpdate",
      [&posted](MapEventUserData* event) {
        ASSERT_NE(event, nullptr);
        ASSERT_NE(event->tiles, nullptr);
        EXPECT_FALSE(event->fadeIn);
        EXPECT_EQ(event->fadeDuration, 0.0f);
        // Copies the list, so the later checks do not depend on how long the event's own vector
        // lives.
        posted.push_back(*event->tiles);
      },
      &listenerKey);

  std::vector<bool> reports;
  layer->useItemSkill(kDisarmTrap, [&reports](bool done) { reports.push_back(done); });
  // No time has passed yet: the skill reports success at once, before a trap visibly breaks.
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(sounds, std::vector<int>{100});
  EXPECT_EQ(triggerEffectsOnMount(), 1);
  EXPECT_TRUE(layer->isScheduled("DisarmTrap"));
  EXPECT_TRUE(breakEffects().empty());

  seconds(kEffectEvent + 0.1f);
  EXPECT_EQ(sounds, (std::vector<int>{100, 102})) << "one break sound for all the traps";
  const auto broken = breakEffects();
  // Two effects for two traps. With this count, equal position sets below also rule out two
  // effects on one cell.
  ASSERT_EQ(broken.size(), trapped.size());
  // One break effect on each cleared cell, in the order the sight area lists them.
  std::set<std::pair<float, float>> expected, shown;
  for (const TileData* tile : trapped) {
    const Vec2 p = model()->cellToPosition(tile->getCell());
    expected.insert({p.x, p.y});
  }
  for (const auto* fx : broken) shown.insert({fx->getPosition().x, fx->getPosition().y});
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(posted.empty()) << "the cells are drawn again only after the delay";

  // Stops just short of the redraw: 0.6 s have passed, 1.3 - 0.05 - 0.6 = 0.65 s more makes 1.25
  // s. The next 0.1 s crosses the mark at 1.35 s.
  seconds(kRedrawDelay - 0.05f - (kEffectEvent + 0.1f));
  EXPECT_TRUE(posted.empty());
  seconds(0.1f);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(std::set<TileData*>(posted[0].begin(), posted[0].end()), std::set<TileData*>(trapped.begin(), trapped.end()));
  // The sets above would hide a cell posted twice; the plain size does not.
  EXPECT_EQ(posted[0].size(), trapped.size());
  EXPECT_FALSE(layer->isScheduled("DisarmTrap"));

  // The effects go once their animations have run.
  seconds(1.0f);
  EXPECT_EQ(triggerEffectsOnMount(), 0);
  EXPECT_TRUE(breakEffects().empty());
}

TEST_F(FloorSkillEffects, DisarmWithNoTrapNearPlaysTheEffectButBreaksAndPostsNothing)
{
  std::vector<std::vector<TileData*>> posted;
  model()->addFloorEventListener(
      "TileOccupyUpdate", [&posted](MapEventUserData* event) { posted.push_back(*event->tiles); }, &listenerKey);
  // Makes every trap on the seeded floor unremovable, so the result does not depend on what lies
  // near the hero.
  for (TileData* tile : model()->getMapData()->tiles) {
    for (TriggerObjectData* record : tile->triggerObjects) record->removable = false;
  }
  layer->useItemSkill(kDisarmTrap, nullptr);
  EXPECT_EQ(triggerEffectsOnMount(), 1);
  EXPECT_FALSE(layer->isScheduled("DisarmTrap"));
  // Runs to 1.5 s, past the moment a redraw would have come, so an empty list means none was
  // posted.
  seconds(kRedrawDelay + 0.2f);
  EXPECT_EQ(sounds, std::vector<int>{100});
  EXPECT_TRUE(breakEffects().empty());
  EXPECT_TRUE(posted.empty());
}

// Without a floor hero there is no effect and no sound, but the traps around the floor's hero
// cell still go and their cells are drawn again after the delay.
TEST_F(FloorSkillEffects, DisarmWithoutAHeroStillClearsTheTrapsAroundTheHeroCell)
{
  const Vec2 hero = heroCell();
  // Stores the cell in the model while the hero still exists; after removeHero() the skill has
  // only this coordinate to work from.
  model()->setHeroCoord(hero);
  TileData* tile = model()->getTileData(hero + Vec2(0, 1));
  ASSERT_NE(tile, nullptr);
  addTrap(tile, 97001, true);
  std::vector<std::vector<TileData*>> posted;
  model()->addFloorEventListener(
      "TileOccupyUpdate", [&posted](MapEventUserData* event) { posted.push_back(*event->tiles); }, &listenerKey);
  GameLogic::getInstance()->removeHero();

  std::vector<bool> reports;
  layer->useItemSkill(kDisarmTrap, [&reports](bool done) { reports.push_back(done); });
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_TRUE(sounds.empty());
  // Checked before the clock moves: the trap's id leaves the tile at once, and only the redraw
  // waits.
  EXPECT_TRUE(std::find(tile->triggerObjectID.begin(), tile->triggerObjectID.end(), 97001) == tile->triggerObjectID.end());
  seconds(kRedrawDelay + 0.1f);
  ASSERT_EQ(posted.size(), 1u);
  // Membership only, so further cells in the same post would not fail the test.
  EXPECT_NE(std::find(posted[0].begin(), posted[0].end(), tile), posted[0].end());
}

TEST_F(FloorSkillEffects, ChestSearchShowsTheMarkerOnTheLargeMinimapAtTheEffectsEvent)
{
  MapData* data = model()->getMapData();
  ASSERT_FALSE(data->cellsByObject.empty()) << "the fixture floor has a chest";
  std::vector<bool> reports;
  layer->useItemSkill(kLocateTreasure, [&reports](bool done) { reports.push_back(done); });
  ASSERT_EQ(reports, std::vector<bool>{true});
  // A negative x means no cell was found. The assertion after the loop stops the test before such
  // a cell reaches the query.
  Vec2 found(-1, -1);
  // The search does not report which chest it chose, so the cell is recovered from the sight:
  // among the cells of the map's last entry, the one that is now the centre of an opening.
  for (const Vec2& cell : data->cellsByObject.rbegin()->second) {
    if (GameLogic::getInstance()->getSight().isOpeningCentre(cell)) found = cell;
  }
  ASSERT_GE(found.x, 0);
  // The opening is stored at once, one row for its cell; storing it again replaces the row.
  const std::string rowsOfCell = "select count(*) from open_shadow where x=" + std::to_string(static_cast<int>(found.x)) +
                                 " and y=" + std::to_string(static_cast<int>(found.y));
  EXPECT_EQ(queryValue(rowsOfCell + " and radius=2"), "1");
  EXPECT_TRUE(model()->saveFogOpening(found, 2));
  // Counted without the radius, so a second row for the cell would show whatever its radius.
  EXPECT_EQ(queryValue(rowsOfCell), "1");
  EXPECT_EQ(sounds, std::vector<int>{100});
  EXPECT_EQ(triggerEffectsOnMount(), 1);
  MiniMap* big = layer->getBigMiniMap();
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->getMapLayer()->getChildByTag(kMarkerTag), nullptr);

  seconds(kEffectEvent + 0.1f);
  auto* marker = dynamic_cast<spine::SkeletonAnimation*>(big->getMapLayer()->getChildByTag(kMarkerTag));
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(big->getIconAtCell(found), nullptr);
  EXPECT_EQ(marker->getPosition(), big->getIconAtCell(found)->getPosition());
  spine::spTrackEntry* entry = marker->getCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animation->name, "trigger");
  // The marker keeps looping until a refresh, unlike the effect on the mount icon, which plays
  // once.
  EXPECT_TRUE(entry->loop);
  EXPECT_EQ(big->getScaleState(), MiniMap::kScaleOut);
  EXPECT_EQ(sounds.back(), 101);

  // The minimap's refresh takes the marker away.
  layer->updateMiniMap();
  EXPECT_EQ(big->getMapLayer()->getChildByTag(kMarkerTag), nullptr);
}

}  // namespace

// The bar sounds the disarm at once and the trap-removal effect on the hero sounds it again.
TEST_F(FloorSkillEffects, TheDisarmSkillTappedOnTheBarSoundsInTheBarAndInTheEffect)
{
  slot(1)->setItem(skill(kDisarmTrap), ItemGame::kKindSkill);
  heroes()->nowMp = heroes()->getMaxMp();
  ASSERT_GE(heroes()->nowMp, skill(kDisarmTrap)->getCost());
  // The slot keeps the usability it last read, so the mana set above counts for the tap only after
  // this refresh.
  bar->refreshItems();
  driver.tap(screenOf(slot(1)));
  driver.step();
  ASSERT_EQ(triggerEffectsOnMount(), 1) << "the skill was used";
  // One request comes from the bar and one from the effect. The tests that call useItemSkill()
  // directly bypass the bar and so hear 100 once.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 100), 2);
}

