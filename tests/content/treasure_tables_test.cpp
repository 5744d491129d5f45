// The floor treasure tables as the treasure manager reads them: every floor of the level table has
// its boxes, coin bag, monster drops and wall treasure, and every prize resolves to goods that the
// goods tables know.
#include "cocos2d/testing/TestDriver.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

USING_NS_CC;

namespace {

constexpr int kFirstAwardPool = 8000000;
constexpr int kLastAwardPool = 8999999;
const char* const kBoxes[] = {"2001", "2002", "2003", "2004", "2005", "2006", "2007"};

class TreasureTables : public ::testing::Test {
 protected:
  void SetUp() override
  {
    for (const char* file : {"equipmentAttribute.plist", "itemsAttribute.plist"}) {
      for (const auto& [id, row] : files->getValueMapFromFile(file)) goods.insert(id);
    }
    ASSERT_FALSE(goods.empty());
  }

  static const ValueMap* mapAt(const ValueMap& map, const std::string& key)
  {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::MAP ? &found->second.asValueMap() : nullptr;
  }
  static const ValueVector* listAt(const ValueMap& map, const std::string& key)
  {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::VECTOR ? &found->second.asValueVector() : nullptr;
  }

  // A prize id pays known goods: a threshold pool with ascending thresholds on 1..1000, or an
  // award pool whose groups list known goods. With mustPay the pool never pays nothing.
  void expectPrize(const std::string& prizeId, bool mustPay, const std::string& where)
  {
    const int id = std::stoi(prizeId);
    if (id >= kFirstAwardPool && id <= kLastAwardPool) {
      const ValueMap* pool = mapAt(awardPools, prizeId);
      ASSERT_NE(pool, nullptr) << where << ": no award pool " << prizeId;
      const ValueVector* keys = listAt(*pool, "award_pool");
      const ValueVector* weights = listAt(*pool, "weight");
      ASSERT_TRUE(keys && weights && keys->size() == weights->size() && !keys->empty()) << where << " " << prizeId;
      for (const Value& key : *keys) {
        const ValueMap* group = mapAt(awardGroups, key.asString());
        ASSERT_NE(group, nullptr) << where << ": no award group " << key.asString();
        const ValueVector* ids = listAt(*group, "award_id");
        const ValueVector* groupWeights = listAt(*group, "weight");
        ASSERT_TRUE(ids && groupWeights && ids->size() == groupWeights->size() && !ids->empty()) << key.asString();
        for (const Value& goodsId : *ids) EXPECT_TRUE(goods.count(goodsId.asString())) << key.asString() << " " << goodsId.asString();
      }
      return;
    }
    const ValueMap* pool = mapAt(prizePools, prizeId);
    ASSERT_NE(pool, nullptr) << where << ": no prize pool " << prizeId;
    const ValueVector* thresholds = listAt(*pool, "KEY_PROBABILITY");
    const ValueVector* ids = listAt(*pool, "KEY_TREASURE_ID");
    ASSERT_TRUE(thresholds && ids && thresholds->size() == ids->size() && !ids->empty()) << where << " " << prizeId;
    int previous = 0;
    for (size_t i = 0; i < ids->size(); ++i) {
      const int threshold = (*thresholds)[i].asInt();
      EXPECT_GT(threshold, previous) << prizeId;
      EXPECT_LE(threshold, 1000) << prizeId;
      previous = threshold;
      EXPECT_TRUE(goods.count((*ids)[i].asString())) << prizeId << " " << (*ids)[i].asString();
    }
    if (mustPay) {
      EXPECT_EQ((*thresholds)[0].asInt(), 1) << where << ": " << prizeId << " can pay nothing";
    }
  }

  // Every floor of the level table has its seven boxes and its wall treasure, each paying known goods.
  void expectBoxesOnEveryFloor()
  {
    ASSERT_FALSE(levels.empty());
    for (const auto& [floor, level] : levels) {
      const ValueMap* entry = mapAt(treasure, floor);
      ASSERT_NE(entry, nullptr) << "floor " << floor << " has no treasure entry";
      const ValueMap* boxes = mapAt(*entry, "KEY_BOXES");
      ASSERT_NE(boxes, nullptr) << floor;
      for (const char* box : kBoxes) {
        const ValueMap* row = mapAt(*boxes, box);
        ASSERT_NE(row, nullptr) << "floor " << floor << " box " << box;
        EXPECT_TRUE(row->count("KEY_IMG_ID")) << floor << " " << box;
        expectPrize(row->at("KEY_PROBABILITY_PLIST_ID").asString(), true, "floor " + floor + " box " + box);
      }
      const ValueMap* wall = mapAt(*entry, "KEY_WALL");
      ASSERT_NE(wall, nullptr) << floor;
      expectPrize(wall->at("KEY_PROBABILITY_PLIST_ID").asString(), true, "floor " + floor + " wall");
    }
  }

  cocos2d::testing::TestDriver driver;
  FileUtils* files = FileUtils::getInstance();
  ValueMap levels = files->getValueMapFromFile("level_1.plist");
  ValueMap treasure = files->getValueMapFromFile("treasureAttribute_1.plist");
  ValueMap prizePools = files->getValueMapFromFile("prizePoolAttribute.plist");
  ValueMap awardPools = files->getValueMapFromFile("newAwardPoolList.plist");
  ValueMap awardGroups = files->getValueMapFromFile("newAwardList.plist");
  ValueMap monsters = files->getValueMapFromFile("monstersAttribute_1.plist");
  std::set<std::string> goods;
};

TEST_F(TreasureTables, EveryFloorHasBoxesThatAlwaysPayKnownGoods) { expectBoxesOnEveryFloor(); }

// The second mode reads its own level, treasure, prize-pool and goods tables.
TEST_F(TreasureTables, EveryFloorOfTheSecondModeHasBoxesThatAlwaysPayKnownGoods)
{
  for (const int difficulty : {1, 2}) {
    SCOPED_TRACE(difficulty);
    levels = files->getValueMapFromFile("level_" + std::to_string(difficulty) + "_dl.plist");
    treasure = files->getValueMapFromFile("treasureAttribute_" + std::to_string(difficulty) + "_dl.plist");
    prizePools = files->getValueMapFromFile("prizePoolAttribute_dl.plist");
    goods.clear();
    for (const char* file : {"equipmentAttribute_dl.plist", "itemsAttribute_dl.plist"}) {
      for (const auto& [id, row] : files->getValueMapFromFile(file)) goods.insert(id);
    }
    expectBoxesOnEveryFloor();
  }
}

TEST_F(TreasureTables, CoinBagsHoldGoldThatRisesWithTheFloor)
{
  int previousMin = 0;
  for (int floor = 1; floor <= 20; ++floor) {
    const ValueMap* entry = mapAt(treasure, std::to_string(floor));
    ASSERT_NE(entry, nullptr) << floor;
    const ValueMap* bag = mapAt(*entry, "KEY_COIN_BAG");
    ASSERT_NE(bag, nullptr) << floor;
    const int low = bag->at("KEY_COIN_MIN").asInt();
    const int high = bag->at("KEY_COIN_MAX").asInt();
    EXPECT_GT(low, 0) << floor;
    EXPECT_LE(low, high) << floor;
    EXPECT_GT(low, previousMin) << floor;
    previousMin = low;
  }
}

TEST_F(TreasureTables, EveryMonsterOfTheMonsterTableDropsFromEveryFloor)
{
  ASSERT_FALSE(monsters.empty());
  for (const auto& [floor, level] : levels) {
    const ValueMap* drops = mapAt(treasure.at(floor).asValueMap(), "KEY_MONSTERS");
    ASSERT_NE(drops, nullptr) << floor;
    for (const auto& [monster, row] : monsters) {
      const ValueMap* drop = mapAt(*drops, monster);
      ASSERT_NE(drop, nullptr) << "floor " << floor << " monster " << monster;
      const ValueVector* slots = listAt(*drop, "KEY_PROBABILITY_PLIST_ID");
      ASSERT_TRUE(slots && !slots->empty()) << floor << " " << monster;
      for (const Value& prize : *slots) expectPrize(prize.asString(), false, "floor " + floor + " monster " + monster);
    }
  }
}

}  // namespace
