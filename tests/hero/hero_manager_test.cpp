// The hero data in use: one recomputation over every source, levels, hit and magic points, gold.
#include "HeroTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "actors/MonsterBase.h"
#include "data/BaseData.h"
#include "hero/ZevuziDodOrazeru.h"
#include "monsters/MonsterManager.h"

#include "cocos2d/base/String.h"

#include <cmath>
#include <map>

using namespace herotest;

namespace {

BaseData* attributes(const std::map<std::string, int>& values)
{
  BaseData* record = BaseData::create();
  record->retain();
  for (const auto& [key, value] : values) {
    record->caseKeyToAttr(cocos2d::__String::create(key), cocos2d::__String::create(std::to_string(value)));
  }
  return record;
}

// Two pieces of suit 7 and one piece without a suit; two pieces of suit 7 give hp +30 and
// defence +4, and a buff-manager effect (type 201) that the sum skips.
class FixtureEquipment : public HeroEquipmentSource {
 public:
  FixtureEquipment()
  {
    worn.push_back(piece(1, 7, {{"atk_min", 3}, {"atk_max", 4}, {"defence", 6}, {"crit", 2}}));
    worn.push_back(piece(2, 7, {{"hp", 20}, {"def_fire", 10}, {"atk_fire", 8}}));
    worn.push_back(piece(3, 0, {{"mage", 4}, {"luck", 1}}));
  }
  static HeroWornPiece piece(int part, int suit, const std::map<std::string, int>& values)
  {
    HeroWornPiece p;
    p.attributes = attributes(values);
    p.part = part;
    p.suitId = suit;
    p.hasSuitEffects = suit != 0;
    return p;
  }
  std::vector<HeroWornPiece> getWornPieces(int kind) const override { return kind == kHeroWorn ? worn : pet; }
  int getSuitPieceCount(const HeroWornPiece& piece, const std::vector<HeroWornPiece>& list) const override
  {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& p) { return p.suitId == piece.suitId; }));
  }
  std::vector<HeroSuitEffect> getSuitDataForCount(const HeroWornPiece& piece, int count) const override
  {
    ++suitLookups;
    if (piece.suitId != 7 || count < 2) {
      return {};
    }
    return {{103, 30}, {104, 4}, {201, 99}};
  }
  std::vector<HeroItemPlus> getItemPluses() const override { return {{9, 3}, {5, 50}}; }

  std::vector<HeroWornPiece> worn;
  std::vector<HeroWornPiece> pet;
  mutable int suitLookups = 0;
};

// Skill 1007 learnt at value 10, skill 1002 not learnt, skill 2003 learnt with one rune (1024: 15 percent).
class FixtureSkills : public HeroSkillSource {
 public:
  std::vector<HeroSkillLevel> getSkills() const override { return {{1007, 1, 10}, {1002, 0, 50}, {2003, 1, 0}}; }
  std::optional<HeroSkillLevel> getSkillData(int id) const override
  {
    for (const HeroSkillLevel& skill : getSkills()) {
      if (skill.id == id) {
        return skill;
      }
    }
    return std::nullopt;
  }
  std::vector<HeroRuneValues> getRunesByType(int id) const override
  {
    return id == 2003 ? std::vector<HeroRuneValues>{{{1024, 7}, {1500, 300}}} : std::vector<HeroRuneValues>{};
  }
};

class FixtureBuffs : public HeroBuffSource {
 public:
  float getMaxHp() const override { return 9.0f; }
  float getMaxMp() const override { return 0.0f; }
};

class FixtureRun : public HeroRunSource {
 public:
  bool isDungeonScene() const override { return dungeon; }
  void onLevelReached(int level) override { reported.push_back(level); }
  bool dungeon = false;
  std::vector<int> reported;
};

class HeroRecomputation : public HeroTest {
 protected:
  void SetUp() override
  {
    HeroTest::SetUp();
    heroes()->setSources({&equipment, &skills, &buffs, nullptr, &run});
    heroes()->setWhriteToDb(true);
    heroes()->resetUseData(1, false);  // the fresh save's empty bonus
    ASSERT_TRUE(heroes()->addHeroPlus(1, 5));
    ASSERT_TRUE(heroes()->addHeroPlus(3, 2));
    heroes()->resetUseData(1, false);
  }
  void TearDown() override { heroes()->setSources({}); }

  FixtureEquipment equipment;
  FixtureSkills skills;
  FixtureBuffs buffs;
  FixtureRun run;
};

TEST_F(HeroRecomputation, TheSumFollowsTheLevelRowBonusEquipmentSuitSkillRuneAndItemPlus)
{
  // Level row 1: hp 100, mp 20, atk 5-9, mage 3, defence 10, speed 1.5. Bonus: hp 5, atk 2 (both ends).
  // Pieces: atk 3-4, defence 6, crit 2; hp 20, fire 8/10; mage 4, luck 1. Two suit pieces: hp 30, defence 4.
  // Skill 1007: hp + ceil(155 x 10 / 100) = 16. Rune: defence trunc(20 x 1.15) = 23. Item plus 9: luck 3.
  HeroData* use = heroes()->getUseData();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->level, 1);
  EXPECT_EQ(use->hp, 171);
  EXPECT_EQ(use->mp, 20);
  EXPECT_EQ(use->atk_min, 10);
  EXPECT_EQ(use->atk_max, 15);
  EXPECT_EQ(use->defence, 23);
  EXPECT_EQ(use->mage, 7);
  EXPECT_EQ(use->crit, 2);
  EXPECT_EQ(use->luck, 4);
  EXPECT_EQ(use->atk_fire, 8);
  EXPECT_EQ(use->def_fire, 10);
  EXPECT_FLOAT_EQ(use->speed, 1.5f);
  EXPECT_EQ(heroes()->getMaxHp(), 180) << "the buff bonus counts for the maximum";
  EXPECT_EQ(heroes()->nowHp, 180) << "a fresh load starts at full health";
  EXPECT_EQ(equipment.suitLookups > 0, true);
  EXPECT_EQ(heroes()->getActiveSuits().size(), 3u) << "one suit, looked up once for both its pieces";

  // A bonus gain changes the bonus and its row only; the sum and the current points take it at the
  // next recomputation (the hero's own update after the gain): defence (10 + 3 + 6 + 4) x 1.15.
  ASSERT_TRUE(heroes()->addHeroPlus(4, 3));
  ASSERT_TRUE(heroes()->addHeroPlus(1, 5));
  EXPECT_EQ(statetest::queryValue("select hp || ',' || defence from hero_plus"), "10,3");
  EXPECT_EQ(heroes()->getUseData()->defence, 23);
  EXPECT_EQ(heroes()->nowHp, 180);
  heroes()->updateHeroAttribute(false);
  EXPECT_EQ(heroes()->getUseData()->defence, 26);
  EXPECT_EQ(heroes()->getUseData()->hp, 176);
  ASSERT_TRUE(heroes()->addHeroPlus(4, -3));
  ASSERT_TRUE(heroes()->addHeroPlus(1, -5));

  // A recomputation starts from zero: doing it again gives the same sum.
  heroes()->updateHeroAttribute(false);
  EXPECT_EQ(heroes()->getUseData()->hp, 171);
  EXPECT_EQ(heroes()->getUseData()->defence, 23);
}

TEST_F(HeroRecomputation, APreviewReplacesThePieceOfItsPartAndAPetPieceChangesNothing)
{
  HeroWornPiece sword = FixtureEquipment::piece(1, 0, {{"atk_min", 1}});
  HeroData* preview = HeroData::create();
  preview->level = 1;
  heroes()->calcAttributes(preview, &sword);
  EXPECT_EQ(preview->atk_min, 8);  // 7 and the previewed 1 instead of 3
  EXPECT_EQ(preview->atk_max, 11);
  EXPECT_EQ(preview->defence, 16);  // (10 + 4) x 1.15
  EXPECT_EQ(preview->crit, 0);

  HeroWornPiece petPiece = FixtureEquipment::piece(1, 0, {{"atk_min", 50}});
  petPiece.wearerId = 9999;
  HeroData* petPreview = HeroData::create();
  petPreview->level = 1;
  heroes()->calcAttributes(petPreview, &petPiece);
  EXPECT_EQ(petPreview->getAttrsMap(), heroes()->getUseData()->getAttrsMap());
}

TEST_F(HeroRecomputation, ExperienceRaisesLevelsOnlyPastTheRowsThreshold)
{
  HeroManager* hero = heroes();
  ASSERT_TRUE(hero->addExp(50));
  EXPECT_EQ(hero->nowLevel, 1) << "reaching the threshold exactly is not enough";
  hero->checkLevelUp(1, true);
  EXPECT_EQ(hero->nowLevel, 2) << "but the next check, as a load makes, counts it";
  ASSERT_TRUE(hero->addExp(80));  // 130: past 50 and 120, short of 200
  EXPECT_EQ(hero->nowLevel, 3);
  EXPECT_EQ(hero->levelStartExp, 120);
  EXPECT_EQ(hero->getUseData()->level, 3);
  EXPECT_EQ(hero->nowHp, hero->getUseData()->hp) << "a level-up heals to the new row's sum";
  EXPECT_EQ(run.reported, std::vector<int>{3}) << "loading is silent; the gain reports once";
  EXPECT_EQ(statetest::queryValue("select now_exp || ',' || now_level from hero_attr"), "130,3");
  hero->resetUseData(1, false);
  EXPECT_EQ(hero->levelStartExp, 120) << "a reload starts the bar where level 3 began";
  ASSERT_TRUE(hero->addExp(2147483600));
  EXPECT_EQ(hero->nowExp, 2147483647) << "experience saturates";
  EXPECT_EQ(hero->nowLevel, 3) << "no row 4: the top level";
  EXPECT_EQ(hero->levelStartExp, hero->getBaseData()->exp) << "at the top level the bar starts at the top row";
  EXPECT_GT(hero->levelStartExp, 120);
}

// Every level check that is not silent reports the level to the analytics, a gain or not.
TEST_F(HeroRecomputation, EveryLoudLevelCheckReportsTheLevel)
{
  AnalyticsOn analytics;
  HeroManager* hero = heroes();
  hero->checkLevelUp(1, true);
  EXPECT_TRUE(reportedUserLevels().empty()) << "a silent check reports nothing";
  hero->checkLevelUp(1, false);
  EXPECT_EQ(reportedUserLevels(), std::vector<long long>{1}) << "no gain, still reported";
  ASSERT_TRUE(hero->addExp(80));  // 80: past level 1's 50, short of 120
  EXPECT_EQ(reportedUserLevels(), (std::vector<long long>{1, 2}));
}

// A killed run whose last kill brought the experience exactly to the threshold comes back with the
// level the load counts, but with the hit and magic points its copy holds: a resume heals nothing.
TEST_F(HeroRecomputation, AResumedRunAtTheThresholdKeepsItsStoredHitAndMagicPoints)
{
  HeroManager* hero = heroes();
  ASSERT_TRUE(hero->copyHeroTables(1, false, true));
  hero->setUseTempTable(true);
  ASSERT_TRUE(hero->addExp(50));
  ASSERT_EQ(hero->nowLevel, 1);
  ASSERT_TRUE(hero->changeHp(30 - hero->nowHp));
  ASSERT_TRUE(hero->changeMp(7 - hero->nowMp));
  hero->resetUseData(1, true);
  EXPECT_EQ(hero->nowLevel, 2) << "the load counts the threshold";
  EXPECT_EQ(hero->nowHp, 30);
  EXPECT_EQ(hero->nowMp, 7);
  hero->setUseTempTable(false);
}

TEST_F(HeroRecomputation, OneRatKillFromADamagedTableGivesNoLevels)
{
  // The rat of the hand-made table gives 2147483647 experience: refused, so its kill gives none.
  test_support::HostileTables hostile;
  MonsterBase* rat = MonsterManager::getInstance()->createMonster(2, 1001, 1, 0);
  ASSERT_NE(rat, nullptr);
  const int hp = heroes()->nowHp;
  ASSERT_TRUE(heroes()->addExp(rat->exp));
  EXPECT_EQ(heroes()->nowLevel, 1);
  EXPECT_EQ(heroes()->nowHp, hp);
  EXPECT_TRUE(run.reported.empty());
}

TEST_F(HeroRecomputation, HitAndMagicPointsStayWithinTheirLimits)
{
  HeroManager* hero = heroes();
  hero->nowHp = 30;
  ASSERT_TRUE(hero->changeHp(-1000));
  EXPECT_EQ(hero->nowHp, 0);
  ASSERT_TRUE(hero->changeHp(5000));
  EXPECT_EQ(hero->nowHp, 180);
  hero->nowMp = 5;
  EXPECT_FALSE(hero->changeMp(-10));
  EXPECT_EQ(hero->nowMp, 5);
  EXPECT_TRUE(hero->changeMp(-5)) << "a cost of every point left is paid";
  EXPECT_EQ(hero->nowMp, 0);
  hero->nowMp = 5;
  EXPECT_TRUE(hero->changeMp(100));
  EXPECT_EQ(hero->nowMp, 20);

  // An unchanged sum leaves hit points alone: the buff bonus is on both sides of the difference.
  hero->nowHp = 170;
  hero->updateHeroAttribute(true);
  EXPECT_EQ(hero->nowHp, 170);

  // Outside the dungeon a recomputation lifts 0 magic points to 1 and leaves a dead hero dead.
  hero->nowHp = 0;
  hero->nowMp = 0;
  hero->updateHeroAttribute(true);
  EXPECT_EQ(hero->nowHp, 0);
  EXPECT_EQ(hero->nowMp, 1);

  // In the dungeon a lower maximum only caps the current values.
  run.dungeon = true;
  hero->nowHp = 180;
  hero->nowMp = 20;
  equipment.worn.pop_back();
  equipment.worn.erase(equipment.worn.begin() + 1);  // piece with hp 20 gone, and the suit with it
  hero->updateHeroAttribute(true);
  EXPECT_EQ(hero->getUseData()->hp, 116);  // 105 + ceil(105 x 10 / 100)
  EXPECT_EQ(hero->nowHp, 125);
  EXPECT_EQ(hero->nowMp, 20);
}

TEST_F(HeroRecomputation, OutsideTheDungeonALowerMaximumLeavesTheLastHitPoint)
{
  // The maximum falls from 180 to 125 (the hp piece and its suit come off): 55 hit points would
  // drop to 0, so they stop at 1.
  HeroManager* hero = heroes();
  hero->nowHp = 55;
  equipment.worn.pop_back();
  equipment.worn.erase(equipment.worn.begin() + 1);
  hero->updateHeroAttribute(true);
  EXPECT_EQ(hero->getMaxHp(), 125);
  EXPECT_EQ(hero->nowHp, 1);
}

TEST_F(HeroRecomputation, GoldPaymentsNeverGoBelowZero)
{
  game()->addGold(1, 40 - game()->getGold(1));
  EXPECT_FALSE(heroes()->addGold(1, -50));
  EXPECT_EQ(game()->getGold(1), 40);
  game()->addGold(1, 10);
  EXPECT_TRUE(heroes()->addGold(1, -50));
  EXPECT_EQ(game()->getGold(1), 0);
}

TEST_F(HeroRecomputation, TheCrystalBoxValueOfTheFloorAndDifficulty)
{
  struct Case {
    int floor;
    int difficulty;
    int value;
  };
  for (const Case& c : {Case{0, 1, 11}, Case{5, 2, 22}, Case{5, 3, 33}, Case{10, 4, 44}, Case{11, 1, 55}, Case{11, 2, 0},
                        Case{25, 1, 0}}) {
    game()->setCurrentFloor(c.floor);
    game()->setChooseDifficulty(1, c.difficulty);
    EXPECT_EQ(heroes()->getCrystalBoxValue(), c.value) << c.floor << "/" << c.difficulty;
  }
}

TEST_F(HeroRecomputation, CrystalBoxPricesOutOfRangeAreOnesNoPlayerPays)
{
  // Hand-made floor 1 to 10 prices: -50, 2147483647 and "lots" (0 to 100000; a refused price is
  // the top one, so a box is neither free nor paying), and a row keyed 99999 (decades 0 to 1000).
  {
    test_support::HostileTables hostile;
    test_support::LogCapture log;
    heroes()->forgetCrystalBoxes();
    game()->setCurrentFloor(1);
    for (const auto& [difficulty, price] : {std::pair{1, 100000}, {2, 100000}, {3, 100000}, {4, 44}}) {
      game()->setChooseDifficulty(1, difficulty);
      EXPECT_EQ(heroes()->getCrystalBoxValue(), price) << difficulty;
    }
    for (const char* refused : {"row 0, key normal: -50 is outside 0..100000; 100000 is used",
                                "row 0, key nightmare: 2147483647 is outside", "row 0, key hell: \"lots\" is not a whole number",
                                "row 99999: the key 99999 is outside 0..1000"}) {
      EXPECT_TRUE(log.contains(std::string("table crystalBox.plist, ") + refused)) << refused;
    }
  }
  heroes()->forgetCrystalBoxes();
}

} // namespace

namespace {

// Skill 2004 at value 50 with three runes: attack +10 percent, conversion 25 percent, defence 50 percent.
class ElementSkills : public HeroSkillSource {
 public:
  std::optional<HeroSkillLevel> getSkillData(int id) const override
  {
    return id == 2004 ? std::optional<HeroSkillLevel>(HeroSkillLevel{2004, 1, 50}) : std::nullopt;
  }
  std::vector<HeroRuneValues> getRunesByType(int id) const override
  {
    if (id != 2004) {
      return {};
    }
    return {{{1041}, {1000}}, {{1042}, {2500}}, {{1043, 1043}, {5000}}};
  }
};

class OnePiece : public HeroEquipmentSource {
 public:
  std::vector<HeroWornPiece> getWornPieces(int kind) const override
  {
    if (kind != kHeroWorn) {
      return {};
    }
    static BaseData* elements = attributes({{"atk_fire", 10}, {"def_fire", 7}, {"atk_water", 3}});
    HeroWornPiece p;
    p.attributes = elements;
    p.part = 1;
    return {p};
  }
};

// A battle pet with a share skill (1134: second value for the naga race) and a buff-only skill.
class SharingPet : public HeroPetSource {
 public:
  std::optional<HeroBattlePet> getBattlePet() const override
  {
    static BaseData* values = attributes({{"hp", 200}, {"atk_min", 30}, {"crit", 9}, {"mage", 50}});
    return HeroBattlePet{{{1134, 1, 10, 50}, {2000, 2, 0, 0}}, values};
  }
};

class CountingBuffs : public HeroBuffSource {
 public:
  void applyPetSkillBuffs(int id, int /*level*/) override { applied.push_back(id); }
  void removeSkillSourceBuffs() override { ++removals; }
  std::vector<int> applied;
  int removals = 0;
};

class HeroSpecialSources : public HeroTest {
 protected:
  void TearDown() override { heroes()->setSources({}); }
};

TEST_F(HeroSpecialSources, ElementRunesRaiseDefenceFirstThenAttackWithTheConvertedDefence)
{
  OnePiece equipment;
  ElementSkills skills;
  heroes()->setSources({&equipment, &skills, nullptr, nullptr, nullptr});
  heroes()->resetUseData(1, false);
  const HeroData* use = heroes()->getUseData();
  // Defence: 7 + round(7 x 0.5) = 11. Attack rate 0.6: fire 10 + round(6) + 11 x 0.25 = 18;
  // water 3 + round(1.8) + 0 = 5.
  EXPECT_EQ(use->def_fire, 11);
  EXPECT_EQ(use->def_water, 0);
  EXPECT_EQ(use->atk_fire, 18);
  EXPECT_EQ(use->atk_water, 5);
}

TEST_F(HeroSpecialSources, TheBattlePetLendsItsShareSkillsPercentageOfItsValues)
{
  SharingPet pet;
  CountingBuffs buffs;
  heroes()->setSources({nullptr, nullptr, &buffs, &pet, nullptr});
  heroes()->resetUseData(1, false);
  // No race in use: 1134 takes its first value, 10 percent of hp 200, attack 30 and crit 9; mage is not lent.
  EXPECT_EQ(heroes()->getUseData()->hp, 120);
  EXPECT_EQ(heroes()->getUseData()->atk_min, 8);
  EXPECT_EQ(heroes()->getUseData()->crit, 0);  // trunc(0.9)
  EXPECT_EQ(heroes()->getUseData()->mage, 3);
  // Outside a fight every recomputation takes the skill buffs off and puts every pet skill's back.
  buffs.applied.clear();
  buffs.removals = 0;
  heroes()->updateHeroAttribute(false);
  EXPECT_EQ(buffs.applied, (std::vector<int>{1134, 2000}));
  EXPECT_EQ(buffs.removals, 1);
  // A dungeon hero in a fight (status 3) keeps them as they are; the share still counts.
  class Fighting : public HeroRunSource {
   public:
    bool hasDungeonHero() const override { return true; }
    int getHeroStatus() const override { return status; }
    int status = 3;
  } run;
  heroes()->setSources({nullptr, nullptr, &buffs, &pet, &run});
  for (const int status : {3, 2, 4}) {
    SCOPED_TRACE(status);
    run.status = status;
    buffs.applied.clear();
    buffs.removals = 0;
    heroes()->updateHeroAttribute(false);
    EXPECT_EQ(buffs.removals, status == 3 ? 0 : 1);
    EXPECT_EQ(buffs.applied.size(), status == 3 ? 0u : 2u);
    EXPECT_EQ(heroes()->getUseData()->hp, 120);
  }
}

// Every skill bonus, suit attribute and item plus lands on its own attribute.
class EverySkill : public HeroSkillSource {
 public:
  std::vector<HeroSkillLevel> getSkills() const override
  {
    return {{1001, 1, 50}, {1002, 1, 10}, {1003, 1, 50}, {1004, 1, 4}, {1005, 1, 5},
            {1006, 1, 25}, {1008, 1, 8},  {1009, 1, 9},  {1010, 1, 10}};
  }
  std::optional<HeroSkillLevel> getSkillData(int) const override { return std::nullopt; }
  std::vector<HeroRuneValues> getRunesByType(int) const override { return {}; }
};

class SuitAndPluses : public HeroEquipmentSource {
 public:
  std::vector<HeroWornPiece> getWornPieces(int kind) const override
  {
    if (kind != kHeroWorn) {
      return {};
    }
    static BaseData* none = attributes({});
    HeroWornPiece p;
    p.attributes = none;
    p.part = 1;
    p.suitId = 5;
    p.hasSuitEffects = true;
    return {p};
  }
  int getSuitPieceCount(const HeroWornPiece&, const std::vector<HeroWornPiece>& list) const override
  {
    return static_cast<int>(list.size());
  }
  std::vector<HeroSuitEffect> getSuitDataForCount(const HeroWornPiece&, int) const override
  {
    return {{100, 50}, {101, 1}, {102, 2}, {103, 3}, {104, 4}, {105, 5}, {106, 6}, {107, 7}, {108, 50}};
  }
  std::vector<HeroItemPlus> getItemPluses() const override { return {{7, 11}, {8, 12}, {9, 13}, {10, 50}}; }
};

TEST_F(HeroSpecialSources, EachSkillSuitTypeAndItemPlusRaisesItsOwnAttribute)
{
  SuitAndPluses equipment;
  EverySkill skills;
  heroes()->setSources({&equipment, &skills, nullptr, nullptr, nullptr});
  heroes()->resetUseData(1, false);
  const HeroData* row = heroes()->getBaseData();
  const HeroData* use = heroes()->getUseData();
  auto percentUp = [](int value, int percent) { return static_cast<int>(std::ceil(value * percent / 100.0)); };
  // Suits first (types 100 and 108 are the buff manager's), then the skills' percentages of that sum.
  const int defence = row->defence + 4;
  const int mage = row->mage + 2;
  EXPECT_EQ(use->hp, row->hp + 3);
  EXPECT_EQ(use->defence, defence + percentUp(defence, 10));
  EXPECT_EQ(use->mage, mage + percentUp(mage, 50));
  EXPECT_EQ(use->penetrate, row->penetrate + 6);
  const int atkMin = row->atk_min + 1;  // a record's "atk" adds to both ends
  const int atkMax = row->atk_max + 1;
  EXPECT_EQ(use->atk_min, atkMin + percentUp(atkMin, 50));
  EXPECT_EQ(use->atk_max, atkMax + percentUp(atkMax, 50));
  EXPECT_EQ(use->mp, row->mp + percentUp(row->mp, 25));
  EXPECT_EQ(use->crit, row->crit + 4);
  EXPECT_EQ(use->dodge, row->dodge + 5 + 5);
  EXPECT_EQ(use->coin_extra, row->coin_extra + 8);
  EXPECT_EQ(use->exp_extra, row->exp_extra + 9);
  // Item pluses: 7 experience, 8 gold, 9 luck; type 10 adds nothing.
  EXPECT_EQ(use->exp_percent, row->exp_percent + 11);
  EXPECT_EQ(use->coin_percent, row->coin_percent + 12);
  EXPECT_EQ(use->luck, row->luck + 7 + 10 + 13);
}

// Outside the dungeon magic points stop at the sum's bare "mp"; with a dungeon hero at the maximum
// with the buff bonus.
TEST_F(HeroSpecialSources, MagicPointsStopAtTheBareSumWithoutADungeonHeroAndAtTheMaximumWithOne)
{
  class ManaBuffs : public HeroBuffSource {
   public:
    float getMaxMp() const override { return 5.0f; }
  } buffs;
  class DungeonHero : public HeroRunSource {
   public:
    bool hasDungeonHero() const override { return present; }
    bool present = false;
  } run;
  heroes()->setSources({nullptr, nullptr, &buffs, nullptr, &run});
  heroes()->resetUseData(1, false);
  const int bare = heroes()->getUseData()->mp;
  heroes()->nowMp = 0;
  ASSERT_TRUE(heroes()->changeMp(1000));
  EXPECT_EQ(heroes()->nowMp, bare);
  run.present = true;
  ASSERT_TRUE(heroes()->changeMp(1000));
  EXPECT_EQ(heroes()->nowMp, bare + 5);
}

// A share skill takes its second value with its own race in use: 1134 with the naga race.
TEST_F(HeroSpecialSources, AShareSkillTakesItsSecondValueWithItsRaceInUse)
{
  SharingPet pet;
  CountingBuffs buffs;
  heroes()->setSources({nullptr, nullptr, &buffs, &pet, nullptr});
  ZevuziDodOrazeru::resetInstance();
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  races->createRaceTable();
  races->unlockRace(104);
  races->unlockRace(106);
  // Level row hp 100 and 10 or 50 percent of the pet's 200.
  for (const auto& [raceId, hp] : {std::pair{104, 120}, std::pair{106, 200}}) {
    races->setRaceInUse(raceId);
    heroes()->resetUseData(1, false);
    EXPECT_EQ(heroes()->getUseData()->hp, hp) << "race " << raceId;
  }
  races->setRaceInUse(ZevuziDodOrazeru::kDefaultRaceId);
  ZevuziDodOrazeru::resetInstance();
}

// The pet's equipment counts for the hero only under master of equipment, and then at its share.
TEST_F(HeroSpecialSources, ThePetsEquipmentCountsOnlyUnderMasterOfEquipmentAtItsShare)
{
  class PetPieces : public HeroEquipmentSource {
   public:
    std::vector<HeroWornPiece> getWornPieces(int kind) const override
    {
      static BaseData* values = attributes({{"defence", 40}});
      if (kind != kPetWorn) {
        return {};
      }
      HeroWornPiece p;
      p.attributes = values;
      p.part = 1;
      p.wearerId = 9999;
      return {p};
    }
  } equipment;
  class Master : public HeroBuffSource {
   public:
    bool getMasterOfEquipment() const override { return on; }
    float getEquipProportionValue() const override { return 0.25f; }
    bool on = false;
  } buffs;
  heroes()->setSources({&equipment, nullptr, &buffs, nullptr, nullptr});
  heroes()->resetUseData(1, false);
  const int defence = heroes()->getBaseData()->defence;
  EXPECT_EQ(heroes()->getUseData()->defence, defence);
  buffs.on = true;
  heroes()->updateHeroAttribute(false);
  EXPECT_EQ(heroes()->getUseData()->defence, defence + 10);
}

} // namespace
