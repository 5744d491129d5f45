// The race figures on the tavern map: who drinks on which seat, who performs on the stage, the
// stage light's three animations and the figures' depth.
#include "../dungeon_play/DungeonTestSupport.h"

#include "actors/Hero.h"
#include "data/RandomSource.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameController.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cocos2d::Vec2;

namespace {

// SetUp makes this the current floor, but the tavern is also marked by two flags set separately:
// the controller's bar floor and the race manager's inBar.
constexpr int kTavernFloor = 100000;

// Race services for the tests: an unlock shows no popup, while a change of race still reaches the
// hero. With no hero in the dungeon the change is dropped.
class QuietRaces : public RaceServices {
 public:
  void showUnlockedPopup(const RaceData&) override {}
  void changeHeroRace(int id) override
  {
    if (Hero* hero = GameLogic::getInstance()->getHero()) hero->changeRace(id);
  }
};

// A stage whose two answers a test sets directly. The base class reports its song as over; this
// one starts with the song running, so performers dance unless a test sets `over`.
class FixtureVenue : public StageSongs {
 public:
  bool hasSongWithCode100() const override { return song100; }
  bool isCurrentSongOver() const override { return over; }
  bool song100 = false;
  bool over = false;
};

// Every animation a skeleton plays now, on any track.
std::vector<std::string> playing(spine::SkeletonAnimation* skeleton)
{
  std::vector<std::string> names;
  // The skeleton is tested in the loop condition, so a null one gives an empty list. A track
  // without an entry is skipped and does not end the search, since tracks may be used with gaps.
  for (int track = 0; skeleton && track < 20; ++track) {
    if (spine::spTrackEntry* entry = skeleton->getCurrent(track); entry && entry->animation) names.push_back(entry->animation->name);
  }
  return names;
}

bool plays(spine::SkeletonAnimation* skeleton, const std::string& name)
{
  const std::vector<std::string> names = playing(skeleton);
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Counts direct children only. A lookup by name returns one child even when several share the
// name, so figures added twice show up only here.
int countNamed(cocos2d::Node* map, const std::string& name)
{
  int count = 0;
  for (cocos2d::Node* child : map->getChildren()) count += child->getName() == name ? 1 : 0;
  return count;
}

// Opens the tavern floor on a real dungeon screen, with the fixture's own services and stage in
// place of the game's. Tests then change the race manager's state and look up the resulting
// figures by name among the map's children.
class TavernFigures : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    Hero::installAsDisplayFigures();
    dungeontest::readyHero();
    statetest::useFixtureFolder("tavern");
    GameController* game = GameController::getInstance();
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(kTavernFloor);
    game->setIsBarFloor(true);
    ZevuziDodOrazeru::resetInstance();
    // Set before the screen is built, because the map set-up places figures only while inBar
    // holds.
    ZevuziDodOrazeru::getInstance()->inBar = true;
    MapManager::destroyInstance();
    // A fixed seed keeps random choices in the floor's set-up the same on every run.
    RandomSource::getInstance()->seed(7);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    driver.step();
    ASSERT_NE(GameLayer::getInstance(), nullptr);
    // After the game's own wiring, which the dungeon screen installs (it may renew the manager).
    ZevuziDodOrazeru::setServices(&services);
    ZevuziDodOrazeru::setStageSongs(&venue);
    // Taken again and marked as in the bar, so that the flag holds for the manager the tests will
    // use even if the screen's wiring replaced the earlier one.
    races = ZevuziDodOrazeru::getInstance();
    races->inBar = true;
    ASSERT_TRUE(races->createTables());
    ASSERT_TRUE(races->loadRaces());
    map = GameLayer::getInstance()->getMapLayer();
    ASSERT_NE(map, nullptr);
    tile = MapManager::getInstance()->getTileSize();
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
    // Both pointers lead to members of this fixture. They are withdrawn here, before those members
    // are destroyed, so nothing later calls into a dead object.
    ZevuziDodOrazeru::setServices(nullptr);
    ZevuziDodOrazeru::setStageSongs(nullptr);
    ZevuziDodOrazeru::getInstance()->inBar = false;
    GameController::getInstance()->setIsBarFloor(false);
  }

  // The centre of a cell plus an offset, from the tile size.
  Vec2 spot(float x, float y, float dx, float dy) const
  {
    // Half a tile is added to reach the cell's middle. With tiles 80 points high, row 17 and no
    // offset give y = 17.5 * 80 = 1400.
    return Vec2((x + 0.5f) * tile.width + dx, (y + 0.5f) * tile.height + dy);
  }
  Vec2 seat(int number) const
  {
    // Seats come in pairs measured from one cell: the even seat lies 32.5 points left of its
    // centre and the odd one 111.5 points right, 144 points apart. The number must be 0 to 3, as
    // the index is not checked.
    const Vec2 spots[] = {spot(8, 3, -32.5f, 20), spot(8, 3, 111.5f, 20), spot(12, 5, -32.5f, 20), spot(12, 5, 111.5f, 20)};
    return spots[number];
  }
  Vec2 place(int number) const
  {
    // Three places only, so callers must keep the number within 0 to 2.
    const Vec2 spots[] = {spot(10, 16, 20, 0), spot(10, 17, -20, 0), spot(11, 17, -20, 0)};
    return spots[number];
  }
  // Gives null both for a missing name and for a child that is not a Hero, so one lookup serves
  // the checks for presence and for absence.
  Hero* figure(const std::string& name) const { return dynamic_cast<Hero*>(map->getChildByName(name)); }
  // A hero without race data counts as the default race.
  static int raceIdOf(const Hero* hero) { return hero->getRaceData() ? hero->getRaceData()->id : ZevuziDodOrazeru::kDefaultRaceId; }

  QuietRaces services;
  FixtureVenue venue;
  ZevuziDodOrazeru* races = nullptr;
  cocos2d::testing::TestDriver driver;
  cocos2d::Node* map = nullptr;
  cocos2d::Size tile;
};

// Each row sets up a fresh race manager, then compares every figure on the map with the row's
// lists. Names absent from the lists must have no figure.
TEST_F(TavernFigures, TheFreeRacesDrinkOnTheirSeatsAndThePerformersStandOnTheStage)
{
  struct Drinker {
    std::string name;
    int raceId;
    // Independent of the number in the name: drinkhero_4 sits on seat 1 while race 200 is in use,
    // but on seat 0 while the default race is.
    int seat;
  };
  struct Case {
    const char* what;
    std::vector<int> unlocked;
    int inUse;  // 0: the default race
    std::vector<int> singing;
    bool song100;
    std::vector<Drinker> drinkers;
    // The default race comes first when song100 is set. With 200, 300 and 400 singing that makes
    // four, so places 0 to 2 go to 100, 200 and 300, and 400 is left out.
    std::vector<int> performers;  // race ids on places 0, 1, 2
  };
  const Case cases[] = {
      {"no race unlocked", {}, 0, {}, false, {}, {}},
      {"the listed default race in use is the hero", {100, 300}, 100, {}, false, {{"drinkhero_2", 300, 2}}, {}},
      {"race 200 in use", {200}, 200, {}, false, {{"drinkhero_0", 100, 0}}, {}},
      {"the default race performs instead of drinking", {200}, 200, {}, true, {}, {100}},
      {"race 500 on the seat of the race in use", {200, 500}, 200, {}, false,
       {{"drinkhero_0", 100, 0}, {"drinkhero_4", 500, 1}}, {}},
      {"race 500 on seat 0 beside the default race", {300, 500}, 0, {}, false,
       {{"drinkhero_2", 300, 2}, {"drinkhero_4", 500, 0}}, {}},
      {"four performers, three shown", {200, 300, 400, 500}, 0, {200, 300, 400, 500}, false, {}, {200, 300, 400}},
      {"the default race leads the performers", {200, 300, 400}, 0, {200, 300, 400}, true, {}, {100, 200, 300}},
      {"the naga never drinks", {300, 600}, 0, {}, false, {{"drinkhero_2", 300, 2}}, {}},
      {"a race without a seat takes the first seat left", {200, 700}, 200, {}, false,
       {{"drinkhero_0", 100, 0}, {"drinkhero_1", 700, 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping the table forgets the manager: the next one starts empty.
    races->dropRaceTable();
    races = ZevuziDodOrazeru::getInstance();
    // The new manager does not carry over the flag set on the previous one.
    races->inBar = true;
    races->createRaceTable();
    (void)races->loadRaces();
    for (int id : c.unlocked) races->unlockRace(id);
    races->setRaceInUse(c.inUse ? c.inUse : ZevuziDodOrazeru::kDefaultRaceId);
    // Must precede setSingingRaces, the last call before the figures are checked; a flag set after
    // it would not be seen by that rebuild.
    venue.song100 = c.song100;
    races->setSingingRaces(c.singing);

    // Goes one past the highest number expected in the table, 4, so a surplus figure is caught
    // too.
    for (int number = 0; number <= 5; ++number) {
      const std::string name = "drinkhero_" + std::to_string(number);
      const auto expected = std::find_if(c.drinkers.begin(), c.drinkers.end(), [&](const Drinker& d) { return d.name == name; });
      Hero* hero = figure(name);
      if (expected == c.drinkers.end()) {
        EXPECT_EQ(hero, nullptr) << name;
        continue;
      }
      ASSERT_NE(hero, nullptr) << name;
      // Figures of the previous row must have been replaced, not left beneath the new ones.
      EXPECT_EQ(countNamed(map, name), 1) << name;
      EXPECT_EQ(raceIdOf(hero), expected->raceId) << name;
      EXPECT_EQ(hero->getPosition(), seat(expected->seat)) << name;
      // Even seats face direction 2 and odd seats 3, so the two drinkers of a pair differ.
      EXPECT_EQ(hero->getDirection(), expected->seat % 2 == 0 ? 2 : 3) << name;
      EXPECT_FLOAT_EQ(hero->getHeroScale(), 0.87f);
      EXPECT_TRUE(plays(hero->getSideSkeleton(), "sit_idle")) << name;
      // Eyes, mouth and helmet are the same for every race. Comparing them as one list prints all
      // three on a failure.
      EXPECT_EQ(std::vector<int>({hero->getEyeId(), hero->getMouthId(), hero->getHelmId()}),
                (std::vector<int>{1001, 2001, 2983}))
          << name;
    }
    // Number 3 has no place on the stage. It is checked for absence only, and the `continue` keeps
    // place() from being called with it.
    for (int number = 0; number <= 3; ++number) {
      const std::string name = "songinghero_" + std::to_string(number);
      Hero* hero = figure(name);
      if (number >= static_cast<int>(c.performers.size())) {
        EXPECT_EQ(hero, nullptr) << name;
        continue;
      }
      ASSERT_NE(hero, nullptr) << name;
      EXPECT_EQ(raceIdOf(hero), c.performers[static_cast<size_t>(number)]) << name;
      EXPECT_EQ(hero->getPosition(), place(number)) << name;
      EXPECT_EQ(hero->getDirection(), 1);
      EXPECT_FLOAT_EQ(hero->getHeroScale(), 1.0f) << name;
      EXPECT_TRUE(plays(hero->getFrontSkeleton(), "dance1")) << name;
      EXPECT_EQ(std::vector<int>({hero->getEyeId(), hero->getMouthId(), hero->getHelmId()}),
                (std::vector<int>{1001, 2001, 2983}))
          << name;
    }
    // The light stands exactly when somebody performs.
    EXPECT_EQ(map->getChildByName("songlight") != nullptr, !c.performers.empty());
  }
}

TEST_F(TavernFigures, ARebuildReplacesTheFiguresAndTheyStandInDepthOrder)
{
  races->unlockRace(200);
  races->unlockRace(300);
  races->setRaceInUse(200);
  races->setSingingRaces({300});
  // Again: the figures are rebuilt, not added twice.
  races->refreshDrinkingHero();
  races->refreshSongingHero();
  EXPECT_EQ(countNamed(map, "drinkhero_0"), 1);
  EXPECT_EQ(countNamed(map, "songinghero_0"), 1);
  EXPECT_EQ(countNamed(map, "songlight"), 1);

  Hero* drinker = figure("drinkhero_0");
  Hero* performer = figure("songinghero_0");
  ASSERT_NE(drinker, nullptr);
  ASSERT_NE(performer, nullptr);
  // Seat 0 lies at y = 3.5 tiles + 20: with 80-point tiles y = 300, so 100000 + 300 + 100.
  ASSERT_FLOAT_EQ(tile.height, 80);
  EXPECT_FLOAT_EQ(drinker->getPositionY(), 300);
  EXPECT_EQ(drinker->getLocalZOrder(), 100400);
  // Stage place 0 lies at y = 16.5 tiles = 1320: 100000 - 1320 + 10000.
  EXPECT_FLOAT_EQ(performer->getPositionY(), 1320);
  EXPECT_EQ(performer->getLocalZOrder(), 108680);
  cocos2d::Node* light = map->getChildByName("songlight");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->getLocalZOrder(), 200000);
  // Place 0 has y 1320, so the light lies at y 1200, and 20 points to the right of the performer.
  EXPECT_EQ(light->getPosition(), place(0) + Vec2(20, -120));

  // The tavern's own map set-up places them again at its end.
  for (const char* name : {"drinkhero_0", "songinghero_0"}) map->getChildByName(name)->removeFromParent();
  GameLogic::getInstance()->createTileObjects({}, false, 0);
  EXPECT_NE(figure("drinkhero_0"), nullptr);
  EXPECT_NE(figure("songinghero_0"), nullptr);
  races->inBar = false;
  // The drinker is taken away by hand because clearing inBar does not itself remove figures; only
  // then does its absence say something about the set-up.
  map->getChildByName("drinkhero_0")->removeFromParent();
  GameLogic::getInstance()->createTileObjects({}, false, 0);
  EXPECT_EQ(figure("drinkhero_0"), nullptr) << "outside the tavern the map set-up places no figures";
}

TEST_F(TavernFigures, TheStageLightPlaysStartIdleAndEndThenGoes)
{
  races->unlockRace(300);
  races->setSingingRaces({});
  EXPECT_EQ(map->getChildByName("songlight"), nullptr) << "no light without a performer";
  races->setSingingRaces({300});
  auto* light = dynamic_cast<spine::SkeletonAnimation*>(map->getChildByName("songlight"));
  ASSERT_NE(light, nullptr);
  // Compares the whole list, so "start" must be the only animation on any track at this moment.
  EXPECT_EQ(playing(light), std::vector<std::string>{"start"});
  // Counts 60 frames to a second and adds two to get past the boundary: half a second is 32 steps,
  // two seconds 122.
  const auto runFor = [this](float seconds) { driver.step(static_cast<int>(seconds * 60) + 2); };
  runFor(0.5f);
  // The same node must still be there: this shows the light was not rebuilt, and that the pointer
  // may be used below.
  ASSERT_EQ(map->getChildByName("songlight"), light);
  EXPECT_TRUE(plays(light, "idle"));
  EXPECT_FALSE(plays(light, "end"));
  runFor(2.0f);
  ASSERT_EQ(map->getChildByName("songlight"), light);
  EXPECT_TRUE(plays(light, "end"));
  runFor(0.5f);
  // The light has removed itself by now, so `light` must not be followed any more; only the map is
  // asked.
  EXPECT_EQ(map->getChildByName("songlight"), nullptr);
  EXPECT_NE(figure("songinghero_0"), nullptr) << "the performer stays on the stage";
}

TEST_F(TavernFigures, PerformersIdleOnceTheSongIsOver)
{
  races->unlockRace(200);
  races->unlockRace(300);
  races->setSingingRaces({200, 300});
  for (const char* name : {"songinghero_0", "songinghero_1"}) {
    ASSERT_NE(figure(name), nullptr) << name;
    EXPECT_TRUE(plays(figure(name)->getFrontSkeleton(), "dance1")) << name;
  }
  // Changes the standing performers from dancing to idle while the venue still reports a running
  // song.
  races->stopSongingHero();
  for (const char* name : {"songinghero_0", "songinghero_1"}) {
    EXPECT_FALSE(plays(figure(name)->getFrontSkeleton(), "dance1")) << name;
    EXPECT_TRUE(plays(figure(name)->getFrontSkeleton(), "idle")) << name;
  }
  // A rebuild after the song's end starts them idle.
  venue.over = true;
  races->refreshSongingHero();
  EXPECT_TRUE(plays(figure("songinghero_0")->getFrontSkeleton(), "idle"));
  EXPECT_FALSE(plays(figure("songinghero_0")->getFrontSkeleton(), "dance1"));
}

// Uses no fixture, so there is neither a dungeon screen nor a map. The three calls must simply
// return.
TEST(TavernFiguresOutside, WithoutADungeonScreenNothingHappensAndWithoutAVenueNoSongRuns)
{
  // Guards the premise: a screen left open by an earlier test would make the calls below prove
  // nothing.
  ASSERT_EQ(GameLayer::getInstance(), nullptr);
  ZevuziDodOrazeru::getInstance()->refreshDrinkingHero();
  ZevuziDodOrazeru::getInstance()->refreshSongingHero();
  ZevuziDodOrazeru::getInstance()->stopSongingHero();
  const StageSongs none;
  EXPECT_FALSE(none.hasSongWithCode100());
  EXPECT_TRUE(none.isCurrentSongOver());
}

}  // namespace
