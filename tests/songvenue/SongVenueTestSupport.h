// A fresh save with the tavern races, the stone bag and a song venue over small tables made in
// the test, a clock the test sets and draws it scripts (or a seeded random).
#pragma once

#include "../state/StateTestSupport.h"

#include "data/RandomSource.h"
#include "hero/AttributeStoneManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "songvenue/SongVenueManager.h"

#include <deque>
#include <string>
#include <vector>

namespace songtest {

// 2027-01-04 12:00:00 UTC.
constexpr long long kNoon = 1799064000;
constexpr long long kDay = 86400;
// Songs of the fixture: 11 and 12 in group 1 of every level, 13 in group 2; 11 grants two stones
// 1001 for 3600 s, 12 grants stone 1002 with a chance of 1004; both carry condition 22, which grants
// nothing; 13 draws condition 21 or 22 (5000 of 10000) or 23.
constexpr int kPlain = 11;
constexpr int kChancy = 12;
constexpr int kBonusSong = 13;
constexpr int kShowTime = 3600;
// The owned races: 104 quality 3 kind 4, 106 quality 4 kind 6 (raceHero.plist); 100 quality 1.
constexpr int kWerewolf = 104;
constexpr int kNaga = 106;

inline cocos2d::ValueMap row(std::initializer_list<std::pair<const std::string, cocos2d::Value>> values)
{
  return cocos2d::ValueMap(values);
}

inline cocos2d::ValueMap song(int quality, int showTime, int limit, const std::string& must, const std::string& pro,
                              const std::string& interval, const std::string& conditions)
{
  return row({{"name", cocos2d::Value("5193090")}, {"quality", cocos2d::Value(quality)}, {"showTime", cocos2d::Value(showTime)},
              {"peopleLimit", cocos2d::Value(limit)}, {"mustAward", cocos2d::Value(must)}, {"proAward", cocos2d::Value(pro)},
              {"conditionalInterval", cocos2d::Value(interval)}, {"bonusCondition", cocos2d::Value(conditions)}});
}

inline SongVenueTables smallTables()
{
  SongVenueTables t;
  t.songs["11"] = cocos2d::Value(song(1, kShowTime, 2, "1001,2", "0", "10000", "22"));
  t.songs["12"] = cocos2d::Value(song(2, kShowTime, 3, "1002,1", "1004,3,30", "10000", "22"));
  t.songs["13"] = cocos2d::Value(song(3, kShowTime, 3, "1003,1", "", "5000;10000", "21,22;23"));
  t.bonusConditions["21"] = cocos2d::Value(row({{"conditionType", cocos2d::Value("1,2")}, {"parameter", cocos2d::Value("3,4")},
                                                {"description", cocos2d::Value("5193083,5193084")},
                                                {"conditionAward", cocos2d::Value("1099,2")}}));
  t.bonusConditions["22"] = cocos2d::Value(row({{"conditionType", cocos2d::Value("3")}, {"parameter", cocos2d::Value("4")},
                                                {"description", cocos2d::Value("5193082")}, {"conditionAward", cocos2d::Value("0")}}));
  t.bonusConditions["23"] = cocos2d::Value(row({{"conditionType", cocos2d::Value("9")}, {"parameter", cocos2d::Value("1")},
                                                {"description", cocos2d::Value("")}, {"conditionAward", cocos2d::Value("1099,1")}}));
  for (int level = 1; level <= 5; ++level) {
    t.venues[std::to_string(level)] =
        cocos2d::Value(row({{"songProbability", cocos2d::Value("5000;10000")}, {"songLibrary", cocos2d::Value("11,12;13")}}));
  }
  return t;
}

inline cocos2d::ValueMap config(int performances = 3, const std::string& refresh = "20", int ratio = 50,
                                const std::string& slots = "1;1;2;3;4;5")
{
  return row({{"slotUnlock", cocos2d::Value(slots)}, {"refreshConsumption", cocos2d::Value(refresh)},
              {"performancesNumber", cocos2d::Value(std::to_string(performances))},
              {"rewardIncreaseRatio", cocos2d::Value(std::to_string(ratio))}});
}

// Draws handed out in order; an empty script is a fault of the test (the draw gives "from").
class Script {
 public:
  void push(std::initializer_list<int> values) { queue.insert(queue.end(), values); }
  int next(int from, int to)
  {
    asked.push_back({from, to});
    if (queue.empty()) {
      ADD_FAILURE() << "an unscripted draw in [" << from << ", " << to << "]";
      return from;
    }
    const int value = queue.front();
    queue.pop_front();
    EXPECT_GE(value, from);
    EXPECT_LE(value, to);
    return value;
  }
  std::deque<int> queue;
  std::vector<std::pair<int, int>> asked;
};

// Races 104 and 106 owned and idle; the default race in use by nobody.
class SongTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    makeFreshSave();
    ZevuziDodOrazeru::setServices(&quiet);
    ZevuziDodOrazeru::resetInstance();
    races()->createRaceTable();
    races()->unlockRace(kWerewolf);
    races()->unlockRace(kNaga);
    AttributeStoneManager::resetInstance();
    stones()->loadFromDb();
    now = kNoon;
    SongVenueManager::resetInstance();
    makeVenue();
  }
  void TearDown() override
  {
    SongVenueManager::resetInstance();
    AttributeStoneManager::resetInstance();
    ZevuziDodOrazeru::setServices(nullptr);
  }
  // Every store reads the save again, as a new launch does.
  void relaunch()
  {
    ZevuziDodOrazeru::resetInstance();
    races()->loadRaces();
    AttributeStoneManager::resetInstance();
    stones()->loadFromDb();
    makeVenue();
  }
  // A manager as a launch makes it: the fixture tables, the test's clock and draws, its saved state.
  SongVenueManager* makeVenue()
  {
    venue = std::make_unique<SongVenueManager>(smallTables());
    venue->setClock([this] { return now; });
    venue->setDraw([this](int from, int to) { return script.next(from, to); });
    venue->setConfig(config());
    EXPECT_TRUE(venue->createTable());
    venue->loadFromDatabase();
    return venue.get();
  }
  static ZevuziDodOrazeru* races() { return ZevuziDodOrazeru::getInstance(); }
  static AttributeStoneManager* stones() { return AttributeStoneManager::getInstance(); }
  std::vector<int> songIds() const
  {
    std::vector<int> ids;
    for (const auto& s : venue->songs()) ids.push_back(s->id);
    return ids;
  }
  std::vector<int> slots() const
  {
    std::vector<int> list;
    for (const auto& s : venue->songs()) list.push_back(s->pos);
    return list;
  }
  int stoneCount(int id) const
  {
    int n = 0;
    for (const AttributeStoneData* s : stones()->getStones()) n += s->id == id;
    return n;
  }
  int setOff(int raceId) const
  {
    const RaceData* race = races()->getRaceById(raceId);
    return race ? race->setOff : -1;
  }

  class Quiet : public RaceServices {
    void showUnlockedPopup(const RaceData&) override {}
  } quiet;
  long long now = kNoon;
  Script script;
  std::unique_ptr<SongVenueManager> venue;
};

}  // namespace songtest
