// A fresh save with the goods tables, and a home manager over small tables made in the test.
#pragma once

#include "../support/GuideSteps.h"

#include "../state/StateTestSupport.h"

#include "data/RandomSource.h"
#include "home/HomeManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsRun.h"
#include "items/ItemData.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"

#include <map>
#include <string>
#include <vector>

namespace hometest {

// Builds a small home configuration in memory and a test base that runs a home manager on it over
// a fresh save. The row helpers make nested value maps, smallTables() joins them by their ids, and
// HomeTest hands the result to the manager along with a fake goods source and a settable network
// time. Tests change the fakes, gold or goods, act on the manager, and compare its state with what
// saved() reads back from the database.
inline cocos2d::ValueMap row(std::initializer_list<std::pair<const std::string, cocos2d::Value>> values)
{
  return cocos2d::ValueMap(values);
}

// The ids are comma-separated strings. Keys and weights are parallel lists: "203,204" with "3,1"
// gives 203 the weight 3 and 204 the weight 1. Count, keys and weights sit one map deeper, under
// donateParameter.
inline cocos2d::ValueMap group(const std::string& fixed, int count, const std::string& keys, const std::string& weights)
{
  return row({{"donateId", cocos2d::Value(fixed)},
              {"donateParameter", cocos2d::Value(row({{"donateNum", cocos2d::Value(count)},
                                                      {"donateIdRate", cocos2d::Value(keys)},
                                                      {"donateRate", cocos2d::Value(weights)}}))}});
}

// The description comes from the item id, not from the row's key, so rows 101 and 103 both read
// "d93001".
inline cocos2d::ValueMap donate(int itemId, int value, int completion)
{
  return row({{"itemID", cocos2d::Value(itemId)}, {"value", cocos2d::Value(value)},
              {"describe", cocos2d::Value("d" + std::to_string(itemId))}, {"type", cocos2d::Value(1)},
              {"completion", cocos2d::Value(completion)}});
}

// Levels 1-5 whose tasks come from group 10 (house) and 20 (stage); racks 1 (weapons) and 2, 3
// (equipment); fence and bed levels cost gold.
inline HomeTables smallTables()
{
  HomeTables t;
  for (int level = 1; level <= 5; ++level) {
    // Values grow with the level so that a test can tell levels apart: level 3 has completion 300,
    // 3 equipment and 4 weapons.
    t.villaLevel[std::to_string(level)] = cocos2d::Value(row(
        {{"completion", cocos2d::Value(100 * level)}, {"itemID", cocos2d::Value(93001)}, {"number", cocos2d::Value(10)},
         {"donateGroupID", cocos2d::Value(10)}, {"equipmentShowNum", cocos2d::Value(level)},
         {"weaponShowNum", cocos2d::Value(level + 1)}}));
    t.songVenue[std::to_string(level)] = cocos2d::Value(row({{"completion", cocos2d::Value(50)}, {"itemID", cocos2d::Value(93001)},
                                                             {"number", cocos2d::Value(5)}, {"donateGroupID", cocos2d::Value(20)}}));
  }
  // Keys are type * 10 + level, so type 3 takes 32 to 35 and type 13 takes 132 to 135 without
  // overlap. Rows start at level 2, with numbers from 200 to 500.
  for (int type : {3, 13}) {
    for (int level = 2; level <= 5; ++level) {
      t.villaDecoration[std::to_string(type * 10 + level)] = cocos2d::Value(
          row({{"type", cocos2d::Value(type)}, {"level", cocos2d::Value(level)}, {"unlockItem", cocos2d::Value(93001)},
               {"number", cocos2d::Value(100 * level)}}));
    }
  }
  // Groups 1 and 3 have fixed ids only: their count is 0 and their lists are empty. Each id named
  // in a group needs a row in t.donate below.
  t.donateGroup["1"] = cocos2d::Value(group("101,102,103", 0, "", ""));
  t.donateGroup["3"] = cocos2d::Value(group("104", 0, "", ""));
  t.donateGroup["10"] = cocos2d::Value(group("201,202", 3, "203,204", "3,1"));
  t.donateGroup["20"] = cocos2d::Value(group("301", 1, "302", "1"));
  t.donate["101"] = cocos2d::Value(donate(93001, 1000, 0));
  t.donate["102"] = cocos2d::Value(donate(93004, 20, 0));
  t.donate["103"] = cocos2d::Value(donate(93001, 500, 0));
  t.donate["104"] = cocos2d::Value(donate(93010, 10, 0));
  t.donate["201"] = cocos2d::Value(donate(93001, 50, 20));
  t.donate["202"] = cocos2d::Value(donate(93004, 5, 15));
  t.donate["203"] = cocos2d::Value(donate(93005, 2, 10));
  t.donate["204"] = cocos2d::Value(donate(93001, 30, 25));
  t.donate["301"] = cocos2d::Value(donate(93001, 40, 30));
  t.donate["302"] = cocos2d::Value(donate(93004, 1, 5));
  // Pieces and buffs are separated by semicolons here, unlike the commas of the groups. Rack 3
  // covers a rack with no pieces.
  const auto rack = [](int type, const std::string& pieces, const std::string& buffs) {
    return cocos2d::Value(row({{"type", cocos2d::Value(type)}, {"equipID", cocos2d::Value(pieces)},
                               {"name", cocos2d::Value("r")}, {"AttributeDes", cocos2d::Value("x")},
                               {"showAttribute", cocos2d::Value(buffs)}}));
  };
  t.villaShow["1"] = rack(1, "10000", "7001");
  t.villaShow["2"] = rack(2, "10;11", "7002;7003");
  t.villaShow["3"] = rack(2, "", "7004");
  return t;
}

// Display places and bag as the test sets them.
class FakeGoods : public HomeGoodsSource {
 public:
  std::map<std::pair<int, int>, int> displayed;  // (kind, goods id) -> have id
  std::vector<int> unworn;
  // A pair that was never set reads as 0; find() is used so that a lookup adds no entry.
  int displayedHaveId(int kind, int goodsId) const override
  {
    const auto found = displayed.find({kind, goodsId});
    return found == displayed.end() ? 0 : found->second;
  }
  std::vector<int> unwornGoodsIds() const override { return unworn; }
};

// Counts the posts of one event while it lives.
class EventCount {
 public:
  explicit EventCount(const std::string& name)
  {
    _listener = dispatcher()->addCustomEventListener(name, [this](cocos2d::EventCustom*) { ++count; });
  }
  // The listener's callback captures this, so it must be unregistered before the counter goes
  // away, or a later post would write to a dead object.
  ~EventCount() { dispatcher()->removeEventListener(_listener); }
  int count = 0;

 private:
  static cocos2d::EventDispatcher* dispatcher() { return cocos2d::Director::getInstance()->getEventDispatcher(); }
  cocos2d::EventListenerCustom* _listener = nullptr;
};

class HomeTest : public statetest::SaveTest {
 protected:
  // The order matters: the base and the fresh save come first, then the goods tables, then the
  // manager with its sources, and its own table last. A failed ASSERT here keeps the test body
  // from running.
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    makeFreshSave();
    test_support::markGuideStepsShown();
    game()->setChooseVornMode(1);
    EquipmentManager::getInstance()->setWhriteToDb(true);
    EquipmentManager::getInstance()->setUseTempTable(false);
    ASSERT_TRUE(EquipmentManager::getInstance()->createTables());
    ASSERT_TRUE(goodsrun::openTables());
    home = std::make_unique<HomeManager>(smallTables());
    home->setGoodsSource(&fakeGoods);
    home->setHomeBuffsRefresh({});
    // Reads the member at each call, so a test can assign networkTime after SetUp; until then it
    // is an empty optional.
    home->setNetworkTime([this] { return networkTime; });
    ASSERT_TRUE(home->createAndUpgradeTable());
  }

  // The saved row read back by a manager of its own.
  HomeState saved() const
  {
    // Loading into a second manager shows what was written, not what home holds in memory. The
    // state is returned by value, as the reader ends with this call.
    HomeManager reader(smallTables());
    reader.setGoodsSource(&fakeGoods);
    reader.setHomeBuffsRefresh({});
    reader.loadFromDatabase();
    return reader.state();
  }

  static int gold() { return game()->getGold(1); }
  // Adds the difference, which is negative when lowering: from 300, setGold(100) adds -200.
  static void setGold(int value) { game()->addGold(1, value - game()->getGold(1)); }

  static ItemData* addItem(int goodsId, int count)
  {
    EquipmentManager* goods = EquipmentManager::getInstance();
    GoodsData* item = goods->createGoodsData(1, goodsId, true, false);
    // The count is set before the item goes into the bag. The result is looked up again by id and
    // not taken from the created object.
    item->setHaveNumRaw(count);
    EXPECT_TRUE(goods->addGoods(1, item, true)) << goodsId;
    return goods->findItemData(1, goodsId, false);
  }

  FakeGoods fakeGoods;
  std::optional<long long> networkTime;
  // Declared last, so destroyed first, while the fakeGoods and networkTime it refers to still
  // exist.
  std::unique_ptr<HomeManager> home;
};

}  // namespace hometest
