// The suit thresholds: which effects a worn count turns on, and the piece counts the suit lines name.
#include "items/EquipmentSuitData.h"
#include "items/GoodsData.h"
#include "items/SuitRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

namespace {

struct Piece {
  int suit;
  std::optional<int> own;
  bool hasEffects;
};

TEST(SuitRules, ActiveSuitsComePieceByPieceAndASuitOnce)
{
  // Two pieces of suit 7 worn: their effect at count 2 once, the second piece's own record passed over.
  const std::vector<Piece> worn = {{7, 1, true}, {0, 2, false}, {7, 3, true}, {8, std::nullopt, true}, {0, 4, false}};
  const auto count = [&](int suit) {
    return static_cast<int>(std::count_if(worn.begin(), worn.end(), [&](const Piece& p) { return p.suit == suit; }));
  };
  const std::vector<int> active = suitrules::activeSuits(
      worn, [](const Piece& p) { return p.own; }, [](const Piece& p) { return p.hasEffects; },
      [](const Piece& p) { return p.suit; }, [&](const Piece& p) { return std::vector<int>{p.suit * 10 + count(p.suit)}; });
  EXPECT_EQ(active, (std::vector<int>{1, 72, 2, 81, 4}));
  EXPECT_TRUE(suitrules::activeSuits(
                  std::vector<Piece>{}, [](const Piece& p) { return p.own; }, [](const Piece&) { return true; },
                  [](const Piece& p) { return p.suit; }, [](const Piece&) { return std::vector<int>{9}; })
                  .empty());
}

}  // namespace
