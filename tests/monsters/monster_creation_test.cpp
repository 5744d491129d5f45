// Monsters of the per-grade tables: values, tables per mode and difficulty, lists and skeleton files.
#include "MonsterTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"
#include "../support/PlainApplication.h"

#include "actors/MonsterBase.h"
#include "monsters/MonsterManager.h"
#include "ui/LocalString.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/String.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <set>

using namespace monstertest;

namespace {

// The fixture's three grade rows of "monstersAttribute_2.plist", in the 17 per-grade keys' order.
constexpr std::array<std::array<int, 17>, 3> kGradeRows = {{
    {2, 20, 3, 6, 1, 4, 2, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25},
    {3, 35, 5, 9, 2, 6, 3, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45},
    {4, 50, 7, 12, 3, 8, 4, 51, 52, 53, 54, 55, 61, 62, 63, 64, 65},
}};

// The order must match the columns of kGradeRows and the index values of the range test, where 1
// is health, 3 the upper attack and 16 the defence against dark.
std::array<int, 17> valuesOf(const MonsterBase* m)
{
  return {m->level,    m->maxHp,     m->atkMin,   m->atkMax,    m->defence,  m->exp,
          m->gold,     m->atk_fire,  m->atk_water, m->atk_wood, m->atk_light, m->atk_dark,
          m->def_fire, m->def_water, m->def_wood, m->def_light, m->def_dark};
}

class MonsterCreation : public MonsterTest {
 protected:
  static MonsterManager* manager() { return MonsterManager::getInstance(); }
};

TEST_F(MonsterCreation, EveryGradeTakesItsOwnElementOfEachArrayAndTheSameTexts)
{
  for (int grade = 0; grade < 3; ++grade) {
    SCOPED_TRACE(grade);
    MonsterBase* monster = manager()->createMonster(1, 1002, 2, grade);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->grade, grade);
    EXPECT_EQ(monster->monsterId, 1002);
    EXPECT_EQ(valuesOf(monster), kGradeRows[static_cast<size_t>(grade)]);
    // Column 1 is health. A fresh monster has current, base and maximum health equal, and its
    // fight attack equals its plain attack: grade 1 gives 35 for all three health values and 5 to
    // 9 for both attack ranges.
    const int hp = kGradeRows[static_cast<size_t>(grade)][1];
    EXPECT_EQ(monster->hp, hp);
    EXPECT_EQ(monster->baseHp, hp);
    EXPECT_EQ(monster->fightAtkMin, monster->atkMin);
    EXPECT_EQ(monster->fightAtkMax, monster->atkMax);
    EXPECT_FLOAT_EQ(monster->speed, 0.8f);
    EXPECT_EQ(monster->weakPoint, 4);
    EXPECT_EQ(monster->award, 0);
    EXPECT_EQ(textOf(monster->getMonsterIcon()), "icon_monster_1002.png");
    EXPECT_EQ(textOf(monster->getMonsterName()), LocalString::getLocalString("600002"));
    // If the lookup handed back the key for a missing text, the line above would still hold, with
    // the key on both sides. This check rules that out.
    EXPECT_NE(textOf(monster->getMonsterName()), "600002") << "the name is the text of the id, not the id";
    EXPECT_EQ(textOf(monster->getMonsterDescription()), LocalString::getLocalString("601002"));
  }
}

TEST_F(MonsterCreation, ModesDifficultiesAndIdsWithoutATableCreateNothing)
{
  EXPECT_EQ(manager()->getMonsterDictionary(1, 5), nullptr);
  EXPECT_EQ(manager()->getMonsterDictionary(2, 3), nullptr);
  EXPECT_EQ(manager()->createMonster(1, 1001, 5, 0), nullptr);
  EXPECT_EQ(manager()->createMonster(2, 1001, 3, 0), nullptr);
  EXPECT_EQ(manager()->createMonster(1, 4242, 2, 0), nullptr);
  // A row with one grade asked for its second: nothing, no crash.
  EXPECT_EQ(manager()->createMonster(1, 1009, 2, 1), nullptr);
  // A missing table gives a null monster but an empty list, so callers can count the list without
  // a null check.
  EXPECT_EQ(manager()->createMonsterList(1, 5)->count(), 0);
  // Mode 3 reads the event attribute table whatever the difficulty; the same object is kept.
  cocos2d::__Dictionary* event = manager()->getMonsterDictionary(3, 1);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(manager()->getMonsterDictionary(3, 4), event);
  EXPECT_NE(event->objectForKey("101"), nullptr);
  // The same pointer twice shows that a table is kept once it has been read. The range test
  // depends on this: its hand-made table has to be in place before the first read.
  EXPECT_EQ(manager()->getMonsterDictionary(1, 2), manager()->getMonsterDictionary(1, 2));
}

// Difficulty 2 of every mode but 1 and 3 reads "monstersAttribute_2_dl.plist" (difficulty 1 is
// the hand-made table of the range test below, read at its first use).
TEST_F(MonsterCreation, EveryModeButOneAndThreeReadsTheDreamTableOfDifficultyTwo)
{
  cocos2d::__Dictionary* dream = manager()->getMonsterDictionary(2, 2);
  ASSERT_NE(dream, nullptr);
  // The dream table is an object apart from the normal mode's, while modes 4 and 5 share the very
  // object that mode 2 gets.
  EXPECT_NE(dream, manager()->getMonsterDictionary(1, 2));
  for (int mode : {4, 5}) {
    EXPECT_EQ(manager()->getMonsterDictionary(mode, 2), dream) << mode;
    EXPECT_NE(manager()->createMonster(mode, 1001, 2, 0), nullptr) << mode;
  }
}

TEST_F(MonsterCreation, AWholeTableComesInNumericIdOrderSkippingRowsThatFail)
{
  cocos2d::__Array* monsters = manager()->createMonsterList(1, 2);
  std::vector<int> ids;
  for (cocos2d::Ref* object : *monsters) {
    ids.push_back(static_cast<MonsterBase*>(object)->monsterId);
  }
  // 999 leads only in numeric order; sorted as text it would come after 5005.
  EXPECT_EQ(ids, (std::vector<int>{999, 1002, 1009, 1010, 1019, 1100, 5005}));

  cocos2d::__Array* texts = cocos2d::__Array::create();
  for (const char* id : {"1010", "1002", "1100"}) {
    texts->addObject(cocos2d::__String::create(id));
  }
  sortStringArrayByIntValue(texts);
  EXPECT_EQ(textOf(static_cast<cocos2d::__String*>(texts->getObjectAtIndex(0))), "1002");
  EXPECT_EQ(textOf(static_cast<cocos2d::__String*>(texts->getObjectAtIndex(2))), "1100");
  // Null is accepted; the check is simply that the call returns.
  sortStringArrayByIntValue(nullptr);
}

// The files expected for one monster id on one floor. "<null>" is how textOf shows a name that was
// not set.
struct ModelCase {
  int id;
  int floor;
  const char* json;
  const char* atlas;
  const char* secondJson;
  const char* thirdJson;
};

TEST_F(MonsterCreation, AValueOutOfItsRangeIsRefusedByNameAndTheDefaultUsed)
{
  // Hand-made rows of the second mode's first table, each with one value out of range; the row of
  // 1008 is whole. Defaults: level 1, health 1, every other value 0.
  test_support::HostileTables hostile;
  // The capture has to exist before the first createMonster, because a refused value is reported
  // while the monster is being created.
  test_support::LogCapture log;
  const auto plain = valuesOf(manager()->createMonster(2, 1008, 1, 0));
  EXPECT_EQ(plain, kGradeRows[0]);
  const struct {
    int id;
    size_t index;  // in the 17 keys' order
    const char* key;
    int fallback;
    const char* refused;
  } cases[] = {{1001, 5, "exp", 0, "2147483647"}, {1002, 1, "hp", 1, "-20"},     {1003, 0, "level", 1, "0"},
               {1004, 6, "coin", 0, "99999999"},  {1005, 3, "atk_max", 0, "-1"}, {1007, 16, "def_dark", 0, "100001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    MonsterBase* monster = manager()->createMonster(2, c.id, 1, 0);
    ASSERT_NE(monster, nullptr);
    // Starts from the whole row and changes one element, so the other sixteen are checked as
    // untouched. For 1002 the health of 20 becomes 1, while level 2 and experience 4 stay.
    auto expected = kGradeRows[0];
    expected[c.index] = c.fallback;
    EXPECT_EQ(valuesOf(monster), expected);
    EXPECT_TRUE(log.contains("table monstersAttribute_1_dl.plist, row " + std::to_string(c.id) + ", key " + c.key + ": " +
                             c.refused + " is outside"));
  }
  MonsterBase* health = manager()->createMonster(2, 1002, 1, 0);
  EXPECT_EQ(health->hp, 1);
  EXPECT_EQ(health->baseHp, 1);
  EXPECT_EQ(manager()->createMonster(2, 1006, 1, 0)->weakPoint, 0) << "weak points are 0 to 5";
  EXPECT_EQ(manager()->createMonster(2, 1008, 1, 0)->weakPoint, 1);
}

TEST_F(MonsterCreation, SkeletonFilesFollowTheModelTable)
{
  // A "%s" stays in the name here and is filled in later by whoever opens the file. 1100 gets the
  // mouse, which the floor test below takes as the sign of an id without a model of its own. 5005
  // has a third file but no second, so neither may be inferred from the other.
  const ModelCase cases[] = {
      {1002, 12, "monster_bat.json", "monster_bat.atlas", "<null>", "<null>"},
      {1012, 12, "monster_ghost%s.json", "monster_ghost%s.atlas", "<null>", "<null>"},
      {1019, 12, "monster_walking_bird.json", "monster_walking_bird.atlas", "<null>", "<null>"},
      {1100, 12, "monster_mouse.json", "monster_mouse.atlas", "<null>", "<null>"},
      {999, 9999, "<null>", "<null>", "<null>", "<null>"},
      {5001, 12, "monster_boss_idolum.json", "monster_boss_idolum.atlas", "fx_idolum_rockfall.json", "fx_idolum_room.json"},
      {5005, 12, "monster_boss_nobody.json", "monster_boss_nobody.atlas", "<null>", "fx_nobody_room.json"},
      {5201, 12, "boss_naga.json", "boss_naga.atlas", "fx_naga_rockfall.json", "fx_naga_room.json"},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.id);
    // The floor is part of the input, so it is set before setMonsterModel. The monster gets
    // nothing but its id, so choosing a model does not need one created from a table.
    game()->setCurrentFloor(c.floor);
    MonsterBase* monster = MonsterBase::create();
    monster->monsterId = c.id;
    manager()->setMonsterModel(monster);
    EXPECT_EQ(textOf(monster->getSkeletonJsonFile()), c.json);
    EXPECT_EQ(textOf(monster->getSkeletonAtlasFile()), c.atlas);
    EXPECT_EQ(textOf(monster->getSecondSkeletonJsonFile()), c.secondJson);
    EXPECT_EQ(textOf(monster->getThirdSkeletonJsonFile()), c.thirdJson);
  }
  // These ids share the box model and count as hiding. Hiding does not depend on being in this
  // list: 1015, checked below, hides as well.
  for (int box : {1009, 1023, 1031, 1040, 1055, 1112, 1123, 1128, 1145, 1151}) {
    MonsterBase* monster = MonsterBase::create();
    monster->monsterId = box;
    manager()->setMonsterModel(monster);
    EXPECT_EQ(textOf(monster->getSkeletonJsonFile()), "monster_box_a.json") << box;
    EXPECT_TRUE(MonsterManager::isHidingMonster(box)) << box;
  }
  manager()->setMonsterModel(nullptr);
  EXPECT_TRUE(MonsterManager::isHidingMonster(1015));
  EXPECT_FALSE(MonsterManager::isHidingMonster(1016));
  // The ids from 300000 up follow their counterparts by the last two digits: 300018 is special
  // like 1018, and 300019 is not, like 1019.
  for (int id : {1018, 1034, 1060, 300018, 300034, 300060}) EXPECT_TRUE(MonsterManager::isSpecialMonster(id)) << id;
  for (int id : {1012, 1019, 300019}) EXPECT_FALSE(MonsterManager::isSpecialMonster(id)) << id;
}

// Each difficulty of the normal mode reads its own file; the fourth is no copy of the third (the
// second is the fixture's, tested above).
TEST_F(MonsterCreation, EachNormalDifficultyReadsItsOwnTable)
{
  for (const int difficulty : {1, 3, 4}) {
    SCOPED_TRACE(difficulty);
    cocos2d::__Dictionary* table = manager()->getMonsterDictionary(1, difficulty);
    ASSERT_NE(table, nullptr);
    const std::string file = "monstersAttribute_" + std::to_string(difficulty) + ".plist";
    cocos2d::__Dictionary* own = cocos2d::__Dictionary::createWithContentsOfFile(file.c_str());
    ASSERT_NE(own, nullptr);
    // Reads the first grade's health of monster 1001, or -1 if the row or its array is missing.
    // Two missing rows would agree on -1, but the created monster must then have this health as
    // well, and the lowest it falls back to is 1.
    auto hpOf = [](cocos2d::__Dictionary* from) {
      auto* entry = dynamic_cast<cocos2d::__Dictionary*>(from->objectForKey("1001"));
      auto* grades = entry ? dynamic_cast<cocos2d::__Array*>(entry->objectForKey("hp")) : nullptr;
      return grades ? static_cast<cocos2d::__String*>(grades->getObjectAtIndex(0))->intValue() : -1;
    };
    EXPECT_EQ(table->count(), own->count());
    EXPECT_EQ(hpOf(table), hpOf(own));
    MonsterBase* monster = manager()->createMonster(1, 1001, difficulty, 0);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->maxHp, hpOf(own));
  }
  EXPECT_NE(manager()->createMonster(1, 1001, 4, 0)->maxHp, manager()->createMonster(1, 1001, 3, 0)->maxHp);
}

// In simplified Chinese the walking bird and the eye demon take their own models; nothing else changes.
TEST_F(MonsterCreation, SimplifiedChineseTakesTheTwoChineseModels)
{
  std::unique_ptr<test_support::PlainApplication> app;
  // Made only when no application exists yet, and held by the unique_ptr until the test ends, so
  // that one is there for all the cases.
  if (!cocos2d::Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  // Copied at once, because setenv may invalidate the pointer that getenv returned. Afterwards the
  // old pointer is only tested for null.
  const std::string kept = old ? old : "";
  struct LanguageCase {
    const char* language;
    int id;
    const char* json;
  };
  const LanguageCase cases[] = {
      {"zh", 1019, "monster_walking_bird_cn.json"},   {"zh", 1041, "monster_eye_demon_cn%s.json"},
      {"zh", 1018, "monster_wood_elf%s.json"},        {"en", 1019, "monster_walking_bird.json"},
      {"en", 1041, "monster_eye_demon%s.json"},       {"zh-Hant", 1019, "monster_walking_bird.json"},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.id));
    // Changes the whole process, so the loop must reach the restoring lines at the end. The checks
    // below are therefore EXPECT; an ASSERT would return early and leave the language set for
    // later tests.
    setenv("VORN_LANGUAGE", c.language, 1);
    MonsterBase* monster = MonsterBase::create();
    monster->monsterId = c.id;
    manager()->setMonsterModel(monster);
    EXPECT_EQ(textOf(monster->getSkeletonJsonFile()), c.json);
    // Swaps the last ".json", five characters, for ".atlas": monster_eye_demon_cn%s.json gives
    // monster_eye_demon_cn%s.atlas.
    const std::string atlas = std::string(c.json).replace(std::string(c.json).rfind(".json"), 5, ".atlas");
    EXPECT_EQ(textOf(monster->getSkeletonAtlasFile()), atlas);
  }
  // A variable that was not set before is removed again instead of being set to an empty text,
  // since getenv tells the two apart.
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

// A skeleton name formatted as the monster view does (a "%s" in it takes the variant).
std::string skeletonFile(const cocos2d::__String* name, const std::string& variant = "")
{
  // Only the first "%s" is replaced. monster_ghost%s.json becomes monster_ghost.json with the
  // default variant and monster_ghost_branch.json with "_branch"; a name without the mark ignores
  // the variant.
  std::string text = textOf(name);
  const size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, variant);
}

void expectSkeletonFiles(const MonsterBase* monster)
{
  auto* files = cocos2d::FileUtils::getInstance();
  for (const cocos2d::__String* name : {monster->getSkeletonJsonFile(), monster->getSkeletonAtlasFile(),
                                        monster->getSecondSkeletonJsonFile(), monster->getThirdSkeletonJsonFile()}) {
    // The second and third skeletons are optional, so a null name is skipped and not counted as a
    // missing file.
    if (name) {
      EXPECT_TRUE(files->isFileExist(skeletonFile(name))) << monster->monsterId << ": " << skeletonFile(name);
    }
  }
  // A special monster needs a second skeleton beside the plain one: for 1018,
  // monster_wood_elf%s.json must also exist as monster_wood_elf_branch.json.
  if (MonsterManager::isSpecialMonster(monster->monsterId)) {
    EXPECT_TRUE(files->isFileExist(skeletonFile(monster->getSkeletonJsonFile(), "_branch"))) << monster->monsterId;
  }
}

// Monster ids (1000-1999) and bosses (5000-5999) the first floor table places on floors 1-20 and 1001-1005.
std::set<int> placedMonsterIds()
{
  std::set<int> ids;
  const cocos2d::ValueMap floors = cocos2d::FileUtils::getInstance()->getValueMapFromFile("level_1.plist");
  std::vector<std::string> keys;
  for (int floor = 1; floor <= 20; ++floor) {
    keys.push_back(std::to_string(floor));
  }
  for (int boss = 1001; boss <= 1005; ++boss) {
    keys.push_back(std::to_string(boss));
  }
  for (const std::string& key : keys) {
    const auto row = floors.find(key);
    // EXPECT with a continue, because the ASSERT macros return without a value and so cannot stand
    // in a function that returns a set.
    EXPECT_NE(row, floors.end()) << "floor " << key;
    if (row == floors.end()) {
      continue;
    }
    const auto elements = row->second.asValueMap().find("element");
    if (elements == row->second.asValueMap().end()) {
      continue;
    }
    for (const auto& [id, rule] : elements->second.asValueMap()) {
      // A key that is no number becomes 0 and falls outside both ranges. The set keeps an id once,
      // however many floors place it.
      const int number = std::atoi(id.c_str());
      if ((number >= 1000 && number <= 1999) || (number >= 5000 && number <= 5999)) {
        ids.insert(number);
      }
    }
  }
  return ids;
}

TEST_F(MonsterCreation, EveryMonsterTheFirstFloorsPlaceIsCreatedAtEveryGradeTheFloorsUse)
{
  const std::set<int> placed = placedMonsterIds();
  // With an empty set the loop below would pass without checking anything.
  ASSERT_FALSE(placed.empty());
  for (const int id : placed) {
    for (int grade = 0; grade <= 2; ++grade) {
      MonsterBase* monster = manager()->createMonster(1, id, 1, grade);
      ASSERT_NE(monster, nullptr) << id << " grade " << grade;
      EXPECT_GT(monster->maxHp, 0) << id;
      EXPECT_LE(monster->atkMin, monster->atkMax) << id;
      // The mouse is the proper model of 1001, so only for other ids does it mean that none was
      // found.
      if (id != 1001) {
        EXPECT_NE(textOf(monster->getSkeletonJsonFile()), "monster_mouse.json") << id << " has no model of its own";
      }
    }
  }
  // The first content set: twenty monsters whose health and attack rise with the id, five bosses above them.
  int previousHp = 0;
  // Both start at 0, so 1001 must have positive values, and the strict comparisons also fail on
  // equal neighbours. The health runs on into the boss loop, where 5001 has to exceed 1020; attack
  // is compared for the twenty monsters only.
  int previousAtk = 0;
  for (int id = 1001; id <= 1020; ++id) {
    MonsterBase* monster = manager()->createMonster(1, id, 1, 0);
    ASSERT_NE(monster, nullptr) << id;
    EXPECT_GT(monster->maxHp, previousHp) << id;
    EXPECT_GT(monster->atkMax, previousAtk) << id;
    EXPECT_GT(manager()->createMonster(1, id, 1, 2)->maxHp, monster->maxHp) << "an elite is stronger: " << id;
    // The text id is 600000 plus the monster's number, 600001 for 1001. A name equal to that id
    // means that no text was found.
    EXPECT_NE(textOf(monster->getMonsterName()), std::to_string(600000 + id - 1000)) << id << " has no name text";
    expectSkeletonFiles(monster);
    previousHp = monster->maxHp;
    previousAtk = monster->atkMax;
  }
  for (int boss = 5001; boss <= 5005; ++boss) {
    MonsterBase* monster = manager()->createMonster(1, boss, 1, 0);
    ASSERT_NE(monster, nullptr) << boss;
    EXPECT_GT(monster->maxHp, previousHp) << boss;
    // The third skeleton is required of each boss here, unlike the second, which 5005 does
    // without.
    EXPECT_NE(textOf(monster->getThirdSkeletonJsonFile()), "<null>") << boss;
    expectSkeletonFiles(monster);
    previousHp = monster->maxHp;
  }
}

} // namespace
