// Strengthening, reforming and forging equipment, with their prices and refunds.
#include "ItemsTestSupport.h"

#include "data/BaseData.h"
#include "data/RandomSource.h"

#include <utility>
#include <vector>

using namespace itemstest;

namespace {

// The attributes a strengthen bonus can touch, by name.
std::vector<std::pair<const char*, int BaseData::*>> bonusFields()
{
  return {{"hp", &BaseData::hp},
          {"mp", &BaseData::mp},
          {"atk", &BaseData::atk},
          {"atk_min", &BaseData::atk_min},
          {"atk_max", &BaseData::atk_max},
          {"defence", &BaseData::defence},
          {"dodge", &BaseData::dodge},
          {"mage", &BaseData::mage},
          {"reply_hp", &BaseData::reply_hp},
          {"reply_mp", &BaseData::reply_mp},
          {"atk_fire", &BaseData::atk_fire},
          {"atk_water", &BaseData::atk_water},
          {"atk_wood", &BaseData::atk_wood},
          {"atk_light", &BaseData::atk_light},
          {"atk_dark", &BaseData::atk_dark},
          {"def_fire", &BaseData::def_fire},
          {"def_water", &BaseData::def_water},
          {"def_wood", &BaseData::def_wood},
          {"def_light", &BaseData::def_light},
          {"def_dark", &BaseData::def_dark},
          {"crit", &BaseData::crit},
          {"penetrate", &BaseData::penetrate},
          {"luck", &BaseData::luck},
          {"exp_extra", &BaseData::exp_extra},
          {"coin_extra", &BaseData::coin_extra},
          {"exp_percent", &BaseData::exp_percent},
          {"coin_percent", &BaseData::coin_percent},
          {"steal_hp", &BaseData::steal_hp},
          {"atk_speed", &BaseData::atk_speed}};
}

// The bonus fields of a record, in the order of bonusFields().
std::vector<int> fieldsOf(const BaseData* record)
{
  std::vector<int> values;
  for (const auto& field : bonusFields()) values.push_back(record->*field.second);
  return values;
}

// Expects record == rolled plus the bonus on the attributes rolled holds (those above 0).
void expectRolledPlusBonus(const BaseData* record, const std::vector<int>& rolled, const BaseData* bonus)
{
  ASSERT_NE(bonus, nullptr);
  int touched = 0;
  size_t i = 0;
  for (const auto& [name, field] : bonusFields()) {
    const int was = rolled.at(i++);
    EXPECT_EQ(record->*field, was + (was > 0 ? bonus->*field : 0)) << name;
    if (was > 0 && bonus->*field > 0) ++touched;
  }
  EXPECT_GT(touched, 0) << "the fixture must roll an attribute the bonus raises";
}

class Smithy : public ItemsTest {
 protected:
  static EquipmentData* bagPiece(int goodsId)
  {
    for (GoodsData* goods : manager()->getGoodsVec(0)) {
      if (goods->getGoodsId() == goodsId) return dynamic_cast<EquipmentData*>(goods);
    }
    return nullptr;
  }
};

TEST_F(Smithy, StrengthenCostsAndRefundsFollowTheLevelAndTheSteps)
{
  auto* piece = manager()->createGoodsData(1, 10001, true, false);
  struct Cost {
    int level;
    int step;
    int cost;
  };
  // round((4 * (level - 1) + 10) * (1 + step / 2))
  for (const Cost& c : {Cost{1, 0, 10}, Cost{1, 1, 15}, Cost{5, 3, 65}, Cost{0, 0, 6}}) {
    piece->level = c.level;
    EXPECT_EQ(EquipmentManager::getStrengthenCost(piece, c.step), c.cost) << c.level << " " << c.step;
  }
  piece->level = 1;
  EXPECT_EQ(EquipmentManager::getStrengthenRefund(piece), 4) << "ceil(0.7 * (0 + 5))";
  piece->setStrengthenLevel(2);
  EXPECT_EQ(EquipmentManager::getStrengthenRefund(piece), 21) << "ceil(0.7 * (10 + 15 + 5))";
  EXPECT_EQ(EquipmentManager::getStrengthenCost(piece, -1), 20) << "the current level's step";

  // upGrade row 1 (hp 3, atk_min 1, crit 5, dodge 1) scaled by the strengthen level: s times,
  // crit and dodge a tenth of the row times s, rounded up.
  struct Bonus {
    int s;
    int hp;
    int atkMin;
    int crit;
    int dodge;
  };
  for (const Bonus& b : {Bonus{0, 0, 0, 0, 0}, Bonus{1, 3, 1, 1, 1}, Bonus{3, 9, 3, 2, 1}, Bonus{10, 30, 10, 5, 1}}) {
    BaseData* bonus = manager()->getStrengthenBonus(b.s, 1, false);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(std::vector<int>({bonus->hp, bonus->atk_min, bonus->crit, bonus->dodge}),
              std::vector<int>({b.hp, b.atkMin, b.crit, b.dodge}))
        << "level " << b.s;
  }
  EXPECT_EQ(manager()->getStrengthenBonus(1, 0, false), nullptr) << "goods level 0 has no row";
}

TEST_F(Smithy, StrengthenSpendsTheMaterialAndGrowsOnlyHeldAttributes)
{
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(10000));
  ASSERT_TRUE(add(10000));
  EquipmentData* piece = bagPiece(10001);
  auto materials = [] {
    int n = 0;
    for (GoodsData* goods : manager()->getGoodsVec(0)) n += goods->getGoodsId() == 10000 ? 1 : 0;
    return n;
  };
  const int startMaterials = materials();
  const int atkMin = piece->getBaseAttr()->atk_min;
  const int baseHp = piece->getBaseAttr()->hp;
  // The rolled records hold what the seed gave; one life value for the bonus rows to follow.
  ASSERT_FALSE(piece->getRandAttrs().empty());
  piece->getRandAttrs().at(0)->hp = 5;
  std::vector<std::map<std::string, int>> held;
  for (BaseData* record : piece->getRandAttrs()) {
    std::map<std::string, int> values;
    for (const auto& [key, value] : record->getAttrsMap()) {
      if (value.getType() == cocos2d::Value::Type::INTEGER && value.asInt() != 0) values[key] = value.asInt();
    }
    held.push_back(values);
  }

  manager()->strengthenEquipment(piece, bagPiece(10000), false);
  EXPECT_EQ(materials(), startMaterials - 1) << "a failed attempt spends the material";
  EXPECT_EQ(piece->getStrengthenLevel(), 0);

  manager()->strengthenEquipment(piece, bagPiece(10000), true);
  EXPECT_EQ(materials(), startMaterials - 2);
  EXPECT_EQ(piece->getStrengthenLevel(), 1);
  // upGrade_base row 1: atk_min 1 + 1 / 2 = 1; hp 7 only where the record had hp.
  EXPECT_EQ(piece->getBaseAttr()->atk_min, atkMin + 1);
  EXPECT_EQ(piece->getBaseAttr()->hp, baseHp);
  // upGrade row 1 adds hp 3, atk_min 1, atk_max 1, defence 1, crit ceil(5 / 10), dodge ceil(1 / 10), mage 1.
  // Each held value of the random records has grown by the gain of its key, the others not at all.
  const auto expectGains = [&](const std::map<std::string, int>& gain, int level) {
    for (size_t i = 0; i < held.size(); ++i) {
      const cocos2d::ValueMap now = piece->getRandAttrs().at(static_cast<ssize_t>(i))->getAttrsMap();
      for (const auto& [key, value] : held[i]) {
        const int expected = value + (value > 0 && gain.count(key) ? gain.at(key) : 0);
        EXPECT_EQ(now.at(key).asInt(), expected) << key << " at level " << level;
      }
    }
  };
  expectGains({{"hp", 3}, {"atk_min", 1}, {"atk_max", 1}, {"defence", 1}, {"crit", 1}, {"dodge", 1}, {"mage", 1}}, 1);
  EXPECT_EQ(queryInt("select strengthen_level from equip_base2 where have_id = " + std::to_string(piece->getHaveId())), 1);

  // The next step trades the level-1 bonus for the level-2 one: twice the row, crit and dodge ceil(2 / 10 of it).
  ASSERT_TRUE(add(10000));
  manager()->strengthenEquipment(piece, bagPiece(10000), true);
  ASSERT_EQ(piece->getStrengthenLevel(), 2);
  expectGains({{"hp", 6}, {"atk_min", 2}, {"atk_max", 2}, {"defence", 2}, {"crit", 1}, {"dodge", 1}, {"mage", 2}}, 2);

  piece->setStrengthenLevel(goods::kMaxStrengthenLevel);
  ASSERT_TRUE(add(10000));
  manager()->strengthenEquipment(piece, bagPiece(10000), true);
  EXPECT_EQ(materials(), startMaterials - 1) << "at the top level the material is kept";
}

// A bonus row scaled by the strengthen level: attack and its ends s times, crit and dodge a tenth
// of the row times s, rounded up; a refund whose 0.7 share has a fraction below a half rounds up.
TEST_F(Smithy, ScaledBonusesAndARefundThatRoundsUp)
{
  BaseData* row = BaseData::create();
  row->hp = 3;
  row->atk = 4;
  row->atk_min = 2;
  row->atk_max = 6;
  row->crit = 5;
  row->dodge = 1;
  BaseData* scaled = EquipmentManager::scaleBonusRecord(row, 3);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(std::vector<int>({scaled->hp, scaled->atk, scaled->atk_min, scaled->atk_max, scaled->crit, scaled->dodge}),
            std::vector<int>({9, 12, 6, 18, 2, 1}));

  auto* piece = manager()->createGoodsData(1, 10001, true, false);
  piece->level = 2;
  piece->setStrengthenLevel(2);
  // Steps 14 and 21, half of 14 is 7: t = 42, 0.7 * 42 = 29.4, up to 30.
  EXPECT_EQ(EquipmentManager::getStrengthenRefund(piece), 30);
}

// Rolled with the same seed, a reformed record and a new record of a raised quality carry the
// bonus of the strengthen level on the attributes they rolled; unstrengthened ones carry none.
TEST_F(Smithy, RerolledAndAddedRecordsCarryTheStrengthenBonus)
{
  constexpr unsigned kSeed = 10;  // rolls an attribute the bonus raises in both records
  ASSERT_TRUE(add(10001));
  EquipmentData* piece = bagPiece(10001);
  ASSERT_EQ(piece->getRandAttrs().size(), 2);
  RandomSource::getInstance()->seed(kSeed);
  manager()->reformAttribute(piece, 1, true);
  const std::vector<int> rolled = fieldsOf(piece->getRandAttrs().at(1));
  piece->setStrengthenLevel(2);
  RandomSource::getInstance()->seed(kSeed);
  manager()->reformAttribute(piece, 1, true);
  expectRolledPlusBonus(piece->getRandAttrs().at(1), rolled, manager()->getStrengthenBonus(2, piece->level, false));

  ASSERT_TRUE(add(10010));
  ASSERT_TRUE(add(10010));
  cocos2d::Vector<EquipmentData*> pair;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 10010) pair.pushBack(dynamic_cast<EquipmentData*>(goods));
  }
  ASSERT_EQ(pair.size(), 2);
  pair.at(1)->setStrengthenLevel(3);
  RandomSource::getInstance()->seed(kSeed);
  manager()->upgradeEquipmentQuality(pair.at(0)->getHaveId());
  RandomSource::getInstance()->seed(kSeed);
  manager()->upgradeEquipmentQuality(pair.at(1)->getHaveId());
  ASSERT_EQ(pair.at(0)->getRandAttrs().size(), 3);
  ASSERT_EQ(pair.at(1)->getRandAttrs().size(), 3);
  expectRolledPlusBonus(pair.at(1)->getRandAttrs().back(), fieldsOf(pair.at(0)->getRandAttrs().back()),
                        manager()->getStrengthenBonus(3, pair.at(1)->level, false));

  // A codex entry id of 0 gives no suit; the flag says whether the pet step is below 6.
  const int suit = pair.at(0)->getSuit();
  manager()->changeEquipmentSuit(pair.at(0)->getHaveId(), 0);
  EXPECT_EQ(pair.at(0)->getSuit(), suit);
  bool below6 = false;
  (void)manager()->getPetUpgradePrice(2, 5, below6);
  EXPECT_TRUE(below6);
  (void)manager()->getPetUpgradePrice(2, 6, below6);
  EXPECT_FALSE(below6);
}

TEST_F(Smithy, ReformRerollsOneRecordAndCountsUnlessKept)
{
  ASSERT_TRUE(add(10001));
  EquipmentData* piece = bagPiece(10001);
  ASSERT_EQ(piece->getRandAttrs().size(), 2);
  manager()->reformAttribute(piece, 1, false);
  EXPECT_TRUE(piece->getRandAttrs().at(1)->reform);
  const auto lines = piece->getExtraAttributeLines();
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->markers.size(), 2) << "one attribute per random record";
  EXPECT_EQ(lines->markers, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(piece->getReformNum(), 1);
  manager()->reformAttribute(piece, 0, true);
  EXPECT_EQ(piece->getReformNum(), 1);
  manager()->reformAttribute(piece, 2, false);
  EXPECT_EQ(piece->getReformNum(), 1) << "no record at index 2";
  EXPECT_EQ(queryInt("select count(*) from equip_add2 where reform = 1 and have_id = " + std::to_string(piece->getHaveId())), 2);
}

// A reform rolls its record afresh over every attribute of the zone row: the attribute another
// record of the equipment holds may come again.
TEST_F(Smithy, AReformMayRollTheAttributeOfAnotherRecord)
{
  ASSERT_TRUE(add(10001));
  EquipmentData* piece = bagPiece(10001);
  ASSERT_EQ(piece->getRandAttrs().size(), 2);
  BaseData* other = piece->getRandAttrs().at(0);
  other->resetData();
  other->hp = 5;  // the first index of the draw
  int hpRolls = 0;
  for (int i = 0; i < 200; ++i) {
    manager()->reformAttribute(piece, 1, true);
    hpRolls += piece->getRandAttrs().at(1)->hp != 0 ? 1 : 0;
  }
  // One draw in 25 is hp; 200 reforms without one happen about three times in ten thousand.
  EXPECT_GT(hpRolls, 0);
}

TEST_F(Smithy, ForgingRaisesTheQualityAndAMissingPriceIsNoPrice)
{
  ASSERT_TRUE(add(10010));
  EquipmentData* piece = bagPiece(10010);
  ASSERT_EQ(piece->getRare(), 4);
  ASSERT_TRUE(piece->getRandAttrs().empty()) << "type 3 rolls nothing";
  manager()->changeEquipmentSuit(piece->getHaveId(), 1);
  EXPECT_EQ(piece->getSuit(), 3) << "an unforged piece keeps its table's suit";
  EXPECT_EQ(piece->getNewSuitId(), 0);
  manager()->upgradeEquipmentQuality(piece->getHaveId());
  EXPECT_EQ(piece->getRare(), 7);
  EXPECT_EQ(piece->getNewQuality(), 7);
  EXPECT_EQ(piece->getRandAttrs().size(), 3);
  EXPECT_EQ(queryInt("select new_quality from equip_base2 where have_id = " + std::to_string(piece->getHaveId())), 7);
  manager()->changeEquipmentSuit(piece->getHaveId(), 1);
  EXPECT_EQ(piece->getSuit(), 4) << "the codex entry's suit";
  ASSERT_NE(piece->getSpSkill(), nullptr);
  EXPECT_EQ(piece->getSpSkill()->suitId, 503);

  auto* collar = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 120001, true, false));
  collar->setRare(3);
  collar->getBaseAttr()->base_hp = 1000;
  collar->getBaseAttr()->hp = 100;
  collar->upgradeQuality();
  EXPECT_EQ(collar->getRare(), 4);
  EXPECT_EQ(collar->getBaseAttr()->base_hp, 1050);
  EXPECT_EQ(collar->getBaseAttr()->hp, 104) << "100 * 1.05 in single precision, truncated";

  bool below6 = false;
  EXPECT_EQ(manager()->getPetUpgradePrice(2, 3, below6), 600);
  EXPECT_TRUE(below6);
  EXPECT_EQ(manager()->getPetUpgradePrice(99, 7, below6), std::nullopt);
  EXPECT_FALSE(below6);
  EXPECT_EQ(manager()->getPetUpgradePrice(2, 16, below6), std::nullopt);
}

}  // namespace
