// Pet records and the pet manager on the real keyed save: defaults, level rows, skill values, the
// battle pet, obtaining (also while a run holds single saves back), run copies and a killed copy.
#include "../state/StateTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include "data/DBUtil.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "pets/PetSkillData.h"
#include "pets/PetRun.h"

#include <gtest/gtest.h>

namespace {

// The experience a level without a usable row asks for: no experience reaches it.
constexpr int kNoLevelUp = 1410065408;

using statetest::queryValue;

// The table rules of the pets (tools/tables/pet_tables.py): level L of a pet.
int minAtk(int level) { return 4 + 2 * (level - 1); }
int maxAtk(int level) { return 6 + 3 * (level - 1); }
int defence(int level) { return 2 + (level - 1); }
int health(int level) { return 40 + 12 * (level - 1); }

// A statement on the save through the game's keyed connection.
void rawExecOnSave(const std::string& sql)
{
  ASSERT_EQ(DBUtil::initDB(statetest::savePath()), DBUtil::OK);
  EXPECT_TRUE(DBUtil::excSql({sql, {}})) << sql;
  DBUtil::closeDB();
}

class PetStore : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    statetest::useFixtureFolder("state");
    makeFreshSave();
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    game()->setLocation(1);
  }

  void TearDown() override
  {
    pets()->resetForTests();
    game()->setLocation(3);
  }

  static PetManager* pets() { return PetManager::getInstance(); }
  static int rows(const std::string& table) { return std::atoi(queryValue("select count(*) from " + table).c_str()); }
};

TEST_F(PetStore, ANewRecordHasTheDefaultsAndKeepsItsSkins)
{
  PetData* record = PetData::create();
  EXPECT_EQ(record->nowLevel, 1);
  EXPECT_EQ(record->usingSkin, "normal");
  EXPECT_EQ(record->beanLimit, 1);
  EXPECT_EQ(record->atkType, 1);
  EXPECT_EQ(std::vector<int>(std::begin(record->skillLevels), std::end(record->skillLevels)), (std::vector<int>{1, 0, 0, 1, 1}));

  record->addSkinId("3");
  EXPECT_EQ(record->skinIds, "3");
  record->addSkinId("5");
  record->addSkinId("");
  EXPECT_EQ(record->skinIds, "3_5");
  EXPECT_EQ(record->getSkinIdList(), (std::vector<std::string>{"3", "5"}));
  record->setUsingSkinId("");
  EXPECT_EQ(record->usingSkin, "normal");
  PetData::setColumnValue(record, "pet_using_skin_id", "");
  EXPECT_EQ(record->usingSkin, "normal") << "an empty stored skin reads as normal";

  // A reset through the base record resets the attribute block and the pet's own fields.
  record->nowLevel = 7;
  record->beanLimit = 3;
  record->base_hp = 40;
  static_cast<BaseData*>(record)->resetData();
  EXPECT_EQ(record->nowLevel, 1);
  EXPECT_EQ(record->beanLimit, 1);
  EXPECT_EQ(record->skinIds, "");
  EXPECT_EQ(record->base_hp, 0);
}

TEST_F(PetStore, LevelRowsSkillLevelsAndTheExperienceTableFollowTheirRules)
{
  Pet* pet = pets()->createPet(102);
  ASSERT_NE(pet, nullptr);
  PetData* record = pet->getPetData();
  for (int level : {1, 5, 30}) {
    SCOPED_TRACE(level);
    PetData::applyLevel(record, level);
    EXPECT_EQ(record->atk_min, minAtk(level));
    EXPECT_EQ(record->atk_max, maxAtk(level));
    EXPECT_EQ(record->defence, defence(level));
    EXPECT_EQ(record->hp, health(level));
    EXPECT_EQ(record->atk_water, 3 + level - 1) << "the ice spirit's element";
    EXPECT_EQ(record->atk_fire, 0);
  }
  PetData::applyLevel(record, 31);
  EXPECT_EQ(record->nowLevel, 31);
  EXPECT_EQ(record->atk_min, minAtk(30)) << "a level without a row keeps the values";
  EXPECT_EQ(pets()->createPet(999), nullptr) << "no pet-list entry";

  // Skill 1011: value 1 is 120 + 10 per level above 1; max level 10; level 0 shows level 1.
  PetSkillData* skill = pet->getPetSkillData(1011);
  ASSERT_NE(skill, nullptr);
  const struct {
    int set, level, value1;
  } cases[] = {{0, 0, 120}, {1, 1, 120}, {3, 3, 140}, {12, 10, 210}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    skill->setLevel(c.set);
    EXPECT_EQ(skill->getLevel(), c.level);
    EXPECT_EQ(skill->value(1), c.value1);
  }
  EXPECT_EQ(PetData::getLevelUpExp(5), 20 * 4);
  EXPECT_EQ(PetData::getLevelUpExp(1), kNoLevelUp) << "no row for level 1";
  EXPECT_EQ(PetData::getLevelUpExp(31), kNoLevelUp);
}

// Skill 1990's value 1 is 0 + 5 per level above 1: level 3 gives 10, and level 1's computed 0
// leaves the 10 in place. A row without a top level reads it as 0.
TEST_F(PetStore, ASkillValueComputedAsZeroKeepsTheValueItHad)
{
  {
    test_support::HostileTables rows("pet_skill_rows");
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    PetSkillData* skill = PetSkillData::create(1990);
    ASSERT_NE(skill, nullptr);
    skill->setLevel(1);
    EXPECT_EQ(skill->value(1), 0);
    skill->setLevel(3);
    EXPECT_EQ(skill->value(1), 10);
    skill->setLevel(1);
    EXPECT_EQ(skill->value(1), 10);
    // Skill 1991 is 1990 without a top level: it reads as 0, so no level sticks, and the skill
    // still shows its first level's values.
    PetSkillData* topless = PetSkillData::create(1991);
    ASSERT_NE(topless, nullptr);
    topless->setLevel(3);
    EXPECT_EQ(topless->getLevel(), 0);
    EXPECT_EQ(topless->value(1), 0);
  }
  PetManager::dropTables();
  ASSERT_TRUE(pets()->createAndUpgradeTables());
}

TEST_F(PetStore, PetLevelRowsOutOfRangeAreRefusedByNameWhenTheManagerReadsThem)
{
  // The fox's hand-made rows: level 2 with health -40, level 3 an attack "strong", level 4 a
  // defence of 2147483647, level 5 without its maximum attack, a row keyed 2147483647, skill energy
  // 1000, a skill 9999 that no table has and skill 1001 with a top level of -3; experience rows of -5, 10 (below level 3's 40), "lots",
  // 2147483647 and one keyed 1000 (health 1 to 1000000, blows 0 to 100000, energy 1 to 100,
  // experience 1 to 1000000000 rising level by level, levels 1 to 100).
  {
    test_support::HostileTables hostile;
    test_support::LogCapture log;
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    Pet* pet = pets()->createPet(101);
    ASSERT_NE(pet, nullptr);
    PetData* record = pet->getPetData();
    EXPECT_EQ(record->beanLimit, 1);
    ASSERT_EQ(record->skills.size(), 2) << "skills keep their places";
    PetSkillData* unknown = record->skills.at(1);
    unknown->setLevel(3);
    EXPECT_EQ(unknown->value(1), 0) << "a skill no table has does nothing";
    record->skills.at(0)->setLevel(5);
    EXPECT_EQ(record->skills.at(0)->getLevel(), 1) << "skill 1001's top level of -3 reads as 1";
    EXPECT_TRUE(log.contains("table petSkill.plist, row 1001, key maxlevel: -3 is outside 1..100; 1 is used"));
    const struct {
      int level;
      int hp, atkMin, atkMax, defence;
      const char* refused;
    } cases[] = {{2, 1, minAtk(2), maxAtk(2), defence(2), "row 101/2, key hp_base: -40 is outside 1..1000000; 1 is used"},
                 {3, health(3), 0, maxAtk(3), defence(3), "row 101/3, key min_atk_base: \"strong\" is not a whole number"},
                 {4, health(4), minAtk(4), maxAtk(4), 0, "row 101/4, key def_base: 2147483647 is outside 0..100000"},
                 {5, health(5), minAtk(5), 0, defence(5), nullptr}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.level);
      PetData::applyLevel(record, c.level);
      EXPECT_EQ(record->hp, c.hp);
      EXPECT_EQ(record->atk_min, c.atkMin);
      EXPECT_EQ(record->atk_max, c.atkMax);
      EXPECT_EQ(record->defence, c.defence);
      if (c.refused) {
        EXPECT_TRUE(log.contains(std::string("table petList.plist, ") + c.refused));
      }
    }
    EXPECT_TRUE(log.contains("table petList.plist, row 101, key skillenergy: 1000 is outside 1..100"));
    EXPECT_TRUE(log.contains("table petList.plist, pet 101, row 2147483647: the key 2147483647 is outside 1..100"));
    EXPECT_FALSE(log.contains("key max_atk_base")) << "a missing value takes its default silently";

    EXPECT_EQ(PetData::getLevelUpExp(3), 40);
    for (int level : {4, 5, 6, 7, 1000}) {
      EXPECT_EQ(PetData::getLevelUpExp(level), kNoLevelUp) << level;
    }
    for (const char* refused : {"row 4, key exp: -5 is outside", "row 5, key exp: 10 is no more than",
                                "row 6, key exp: \"lots\" is not", "row 7, key exp: 2147483647 is outside",
                                "row 1000: the key 1000 is outside"}) {
      EXPECT_TRUE(log.contains(std::string("table petExp.plist, ") + refused)) << refused;
    }
  }
  PetManager::dropTables();
  ASSERT_TRUE(pets()->createAndUpgradeTables());
}

TEST_F(PetStore, PetSkillValuesOutOfRangeAreRefusedByNameWhenTheManagerReadsThem)
{
  // Skill 1002's hand-made values: -20 and 2147483647 at level 1, growing 2147483647 a level (which
  // would overflow at level 2), buff id -4, unlock level "lots", kind 7 (values 0 to 100000, growth
  // 0 to 10000, buff ids 0 to 99999999, unlock levels 0 to 100 or the top one, kinds 0 and 1).
  {
    test_support::HostileTables hostile;
    test_support::LogCapture log;
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    PetSkillData* skill = PetSkillData::create(1002);
    ASSERT_NE(skill, nullptr);
    skill->setLevel(3);
    EXPECT_EQ(skill->value(1), 0);
    EXPECT_EQ(skill->value(2), 0);
    EXPECT_EQ(skill->buff(1), 0);
    EXPECT_EQ(skill->getValues().unlockLevel, 100);
    EXPECT_EQ(skill->getType(), PetSkillData::kPassive);
    for (const char* refused : {"row 1002, key skillvalue_1: -20 is outside 0..100000; 0 is used",
                                "row 1002, key skillvalue_2: 2147483647 is outside",
                                "row 1002, key skillgrowvalue_1: 2147483647 is outside 0..10000",
                                "row 1002, key buffid_1: -4 is outside", "row 1002, key unlocklevel: \"lots\" is not a whole number; 100 is used",
                                "row 1002, key type: 7 is outside 0..1"}) {
      EXPECT_TRUE(log.contains(std::string("table petSkill.plist, ") + refused)) << refused;
    }
  }
  PetManager::dropTables();
  ASSERT_TRUE(pets()->createAndUpgradeTables());
}

TEST_F(PetStore, TheFirstPetObtainedInTownGoesToWarAndASecondOneDoesNot)
{
  Pet* fox = pets()->obtainPet(101, false);
  ASSERT_NE(fox, nullptr);
  ASSERT_NE(pets()->getBattlePet(), nullptr);
  EXPECT_EQ(pets()->getBattlePet()->getPetId(), 101);
  EXPECT_TRUE(game()->getUnlockPet());
  EXPECT_EQ(queryValue("select now_act_status from pet_attr where id = 101"), "2");

  Pet* spirit = pets()->obtainPet(102, false);
  ASSERT_NE(spirit, nullptr);
  EXPECT_EQ(pets()->getBattlePet()->getPetId(), 101) << "a second pet never changes the battle pet";
  EXPECT_EQ(rows("pet_attr"), 2);

  // Owned already: the owned actor, nothing added or written.
  rawExecOnSave("update pet_attr set now_level = 7 where id = 102");
  EXPECT_EQ(pets()->obtainPet(102, false), pets()->getPetById(102));
  EXPECT_EQ(queryValue("select now_level from pet_attr where id = 102"), "7");
  EXPECT_EQ(pets()->getPetCount(), 2);
  EXPECT_EQ(pets()->getPetAt(-1), nullptr);
  EXPECT_EQ(pets()->getPetAt(2), nullptr);
}

// Pets 111 and 115 never go to war by being obtained, not even as the first pet in town.
TEST_F(PetStore, PetsOneElevenAndOneFifteenStayAtRestAsTheFirstPet)
{
  const cocos2d::ValueMap* fox = pets()->getPetEntry(101);
  ASSERT_NE(fox, nullptr);
  const cocos2d::ValueMap kept = pets()->getPetListValues();
  const cocos2d::ValueMap list{{"101", cocos2d::Value(*fox)}, {"111", cocos2d::Value(*fox)}, {"115", cocos2d::Value(*fox)}};
  for (const int petId : {111, 115, 101}) {
    SCOPED_TRACE(petId);
    pets()->resetForTests();
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    pets()->setPetList(list);
    Pet* pet = pets()->obtainPet(petId, false);
    ASSERT_NE(pet, nullptr);
    const bool toWar = petId == 101;
    EXPECT_EQ(pet->getPetData()->actStatus, toWar ? PetData::kAtWar : PetData::kAtRest);
    EXPECT_EQ(pets()->getBattlePet() != nullptr, toWar);
  }
  pets()->setPetList(kept);
}

TEST_F(PetStore, AFirstPetObtainedInTheDungeonStaysAtRest)
{
  game()->setLocation(2);
  Pet* fox = pets()->obtainPet(101, false);
  ASSERT_NE(fox, nullptr);
  EXPECT_EQ(fox->getPetData()->actStatus, PetData::kAtRest);
  EXPECT_EQ(pets()->getBattlePet(), nullptr);
}

TEST_F(PetStore, TogglingKeepsAtMostOneBattlePet)
{
  (void)pets()->obtainPet(101, false);
  (void)pets()->obtainPet(102, false);
  Pet* fox = pets()->getPetById(101);
  Pet* spirit = pets()->getPetById(102);

  pets()->toggleBattlePet(fox, true);
  EXPECT_EQ(pets()->getBattlePet(), nullptr);
  EXPECT_EQ(pets()->getSelectPetId(), -1);
  EXPECT_FALSE(pets()->isBattlePetEnabled()) << "no battle pet, though the flag is set";

  pets()->toggleBattlePet(fox, true);
  const long commits = DBUtil::commitCount();
  pets()->toggleBattlePet(spirit, true);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the pet sent and the one called back are one commit";
  EXPECT_EQ(pets()->getBattlePet(), spirit);
  EXPECT_EQ(fox->getPetData()->actStatus, PetData::kAtRest);
  EXPECT_EQ(pets()->getSelectPetId(), 102);
  EXPECT_TRUE(pets()->isBattlePetEnabled());
  EXPECT_EQ(queryValue("select group_concat(id) from pet_attr where now_act_status = 2"), "102");
}

TEST_F(PetStore, HeldBackSavesCopiesAndTheRowsTheyReadBack)
{
  (void)pets()->obtainPet(101, false);
  Pet* fox = pets()->getPetById(101);
  fox->getPetData()->skillBeans = 2;
  fox->getPetData()->energy = 9;
  fox->getPetData()->nowHp = 13.0f;

  pets()->setWhriteToDb(false);
  EXPECT_TRUE(pets()->savePet(fox)) << "a held-back save counts as done";
  EXPECT_EQ(queryValue("select now_skillbean from pet_attr"), "0");
  ASSERT_TRUE(pets()->saveAllPets()) << "saving them all still writes";
  EXPECT_EQ(queryValue("select now_skillbean from pet_attr"), "2");
  pets()->setWhriteToDb(true);

  EXPECT_FALSE(pets()->copyTables(1, false, false));
  ASSERT_TRUE(pets()->copyTables(1, false, true));
  EXPECT_EQ(fox->getPetData()->skillBeans, 0);
  EXPECT_EQ(fox->getPetData()->energy, 0);

  // The copy keeps health and beans as written; the main table gives full base health and none.
  rawExecOnSave("update pet_attr_temp set now_skillbean = 3, now_energy = 4, now_hp = 13");
  rawExecOnSave("update pet_attr set now_skillbean = 3, now_energy = 4, now_hp = 13");
  rawExecOnSave("insert into pet_attr_temp (id, now_level) values (0, 1), (1000, 1)");
  ASSERT_TRUE(pets()->loadPets(true));
  ASSERT_EQ(pets()->getPetCount(), 1) << "rows with id 0 or 1000 are not loaded";
  EXPECT_EQ(pets()->getPetAt(0)->getPetData()->skillBeans, 3);
  EXPECT_EQ(pets()->getPetAt(0)->getPetData()->energy, 4);
  EXPECT_FLOAT_EQ(pets()->getPetAt(0)->getPetData()->nowHp, 13.0f);
  ASSERT_TRUE(pets()->loadPets(false));
  EXPECT_EQ(pets()->getPetAt(0)->getPetData()->skillBeans, 0);
  EXPECT_EQ(pets()->getPetAt(0)->getPetData()->energy, 0);
  EXPECT_FLOAT_EQ(pets()->getPetAt(0)->getPetData()->nowHp, static_cast<float>(health(1)));
}

// Child: raises every pet a level and copies the pets home from the run copy, until killed.
[[noreturn]] void copyForever(int readyPipe)
{
  PetManager* pets = PetManager::getInstance();
  for (int round = 1;; ++round) {
    for (Pet* pet : pets->getPets()) pet->getPetData()->nowLevel = 1 + round % 25;
    if (!pets->copyTables(1, true, false)) _exit(2);
    if (round == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(PetStore, AKilledCopyLeavesEveryPetOfOneRound)
{
  (void)pets()->obtainPet(101, false);
  (void)pets()->obtainPet(102, false);
  (void)pets()->obtainPet(104, false);
  for (const int delayMs : {3, 17, 40}) {
    SCOPED_TRACE(delayMs);
    DBUtil::closeAll();
    ASSERT_TRUE(killWriterAfter(delayMs, copyForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(rows("pet_attr"), 3);
    EXPECT_EQ(queryValue("select count(distinct now_level) from pet_attr"), "1") << "a half-copied round survived";
    ASSERT_TRUE(pets()->loadPets(false));
    EXPECT_EQ(pets()->getPetCount(), 3);
  }
}

}  // namespace
