// The suit thresholds: which effects a worn count turns on, and the piece counts the suit lines name.
#include "items/EquipmentSuitData.h"
#include "items/GoodsData.h"
#include "items/SuitRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Effect records numbered 1 to n, described "e1" to "en".
cocos2d::Vector<EquipmentSuitData*> effects(int n)
{
  cocos2d::Vector<EquipmentSuitData*> out;
  for (int i = 1; i <= n; ++i) {
    auto* record = new EquipmentSuitData();
    record->autorelease();
    record->suitId = i;
    record->setDes("e" + std::to_string(i));
    out.pushBack(record);
  }
  return out;
}

std::vector<int> ids(const cocos2d::Vector<EquipmentSuitData*>& records)
{
  std::vector<int> out;
  for (EquipmentSuitData* record : records) out.push_back(record->suitId);
  return out;
}

TEST(SuitRules, AWornCountTurnsOnTheEffectsWhoseThresholdItReaches)
{
  struct Case {
    int suitNum;
    int records;
    int count;
    std::vector<int> on;
    std::vector<int> off;
  };
  // Five pieces: 2, 4 and 5; three: 3; two: 2; counts above five count as five.
  const Case cases[] = {
      {5, 3, 1, {}, {1, 2, 3}}, {5, 3, 2, {1}, {2, 3}},   {5, 3, 3, {1}, {2, 3}}, {5, 3, 4, {1, 2}, {3}},
      {5, 3, 5, {1, 2, 3}, {}}, {5, 3, 9, {1, 2, 3}, {}}, {3, 1, 2, {}, {1}},     {3, 1, 3, {1}, {}},
      {3, 3, 3, {1}, {}},       {2, 1, 1, {}, {1}},       {2, 1, 2, {1}, {}},     {4, 3, 4, {}, {}},
      {5, 2, 5, {}, {}},  // fewer effects than thresholds: the record is faulty and turns nothing on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("suit of " + std::to_string(c.suitNum) + ", " + std::to_string(c.count) + " worn");
    const auto list = effects(c.records);
    EXPECT_EQ(ids(suitrules::effectsForCount(list, c.suitNum, true, c.count, 7)), c.on);
    EXPECT_EQ(ids(suitrules::effectsForCount(list, c.suitNum, false, c.count, 7)), c.off);
  }
}

TEST(SuitRules, SuitLinesNameThePiecesEachEffectNeeds)
{
  const auto list = effects(3);
  const auto lines = GoodsData::buildSuitLines("Set", 4, 5, suitrules::effectsForCount(list, 5, true, 4, 1),
                                               suitrules::effectsForCount(list, 5, false, 4, 1));
  EXPECT_EQ(lines.active, (std::vector<std::string>{"Set (4/5)", "e1 (2)", "e2 (4)"}));
  EXPECT_EQ(lines.inactive, std::vector<std::string>{"e3 (5)"});
  const auto two = GoodsData::buildSuitLines("Pair", 1, 2, {}, effects(1));
  EXPECT_EQ(two.inactive, std::vector<std::string>{"e1 (2)"});
}

}  // namespace
