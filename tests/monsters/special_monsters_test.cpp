// Event and ghost-island monsters from their coefficients, and the AI sheets bound to monsters.
#include "../battle/BattleTestSupport.h"
#include "MonsterTestSupport.h"

#include "actors/MonsterBase.h"
#include "monsters/MonsterAIData.h"
#include "monsters/MonsterManager.h"
#include "ui/LocalString.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"
#include "actors/MonsterSkillData.h"
#include "state/GameController.h"

#include <memory>

using namespace monstertest;

namespace {

class SpecialMonsters : public MonsterTest {
 protected:
  // The manager is shared by the whole program, so the rows source that the ghost boss test sets
  // would outlive that test. Clearing it here also covers a test that an ASSERT ended early.
  void TearDown() override { manager()->setGhostDungeonRowsSource(nullptr); }
  static MonsterManager* manager() { return MonsterManager::getInstance(); }
};

// Rounding up turns the tiny excess of a single-precision fraction into a whole point, and the two
// functions meet it on different rows. The expected values follow if the event side divides the
// base by 100 first and the ghost side the percentage: 15 at 100 percent is 0.15 x 100, just over
// 15, so 16, against 1.0 x 15 = 15. For 25 at 60 percent it is 0.25 x 60 = 15 against 0.6 x 25,
// just over 15, so 16.
TEST_F(SpecialMonsters, PercentagesAreTakenInSinglePrecisionAndRoundedUp)
{
  struct Case {
    int base;
    int percent;
    int event;
    int ghost;
  };
  // 0.15 and 0.6 are a little above themselves in single precision; 101 x 0.33 is 33.33.
  const Case cases[] = {{100, 100, 100, 100}, {101, 33, 34, 34}, {0, 150, 0, 0}, {15, 100, 16, 15},
                        {25, 60, 15, 16},      {7, 150, 11, 11}};
  for (const Case& c : cases) {
    // The two functions take their arguments in opposite order: percentage first here, base first
    // for the ghost value. Swapping them would still compile.
    EXPECT_EQ(MonsterManager::scaleEventValue(c.percent, c.base), c.event) << c.base << " at " << c.percent;
    EXPECT_EQ(MonsterManager::scaleGhostValue(c.base, c.percent), c.ghost) << c.base << " at " << c.percent;
  }
}

TEST_F(SpecialMonsters, AnEventMonsterScalesTheRowOfItsFloorByItsCoefficients)
{
  // Arguments are the monster id, the difficulty, the floor, a flag and the grade. The row number
  // fits difficulty x 100 plus the block of ten floors: floor 10 lies in block 1, so row 101, and
  // floor 11 in block 2, so row 102.
  MonsterBase* monster = manager()->createEventMonster(300001, 1, 10, false, 1);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->level, 1) << "floors 1-10 of difficulty 1 use row 101";
  EXPECT_EQ(monster->grade, 1);
  EXPECT_EQ(monster->maxHp, 0);
  EXPECT_EQ(monster->atkMin, 16);  // 15 at 100 percent
  EXPECT_EQ(monster->atkMax, 100);
  // The exact value is 10.5, so this also shows that a half goes up.
  EXPECT_EQ(monster->defence, 11);  // 7 at 150 percent
  EXPECT_EQ(monster->exp, 3);
  EXPECT_EQ(monster->gold, 2);
  // element_atk 100 at 100, 0, 150, 100 and 33 percent; element_def 101 at 33 and four times 100.
  EXPECT_EQ((std::array<int, 5>{monster->atk_fire, monster->atk_water, monster->atk_wood, monster->atk_light,
                                monster->atk_dark}),
            (std::array<int, 5>{100, 0, 150, 100, 33}));
  EXPECT_EQ((std::array<int, 5>{monster->def_fire, monster->def_water, monster->def_wood, monster->def_light,
                                monster->def_dark}),
            (std::array<int, 5>{34, 101, 101, 101, 101}));
  EXPECT_FLOAT_EQ(monster->speed, 1.25f);
  EXPECT_EQ(monster->weakPoint, 2);
  EXPECT_EQ(monster->award, 93001);
  EXPECT_EQ(monster->getMonsterDescription(), nullptr);
  EXPECT_EQ(textOf(monster->getMonsterName()), LocalString::getLocalString("600004"));
  // A fixed-model id keeps "model1" as it is; an empty "model2" sets no second skeleton.
  EXPECT_EQ(textOf(monster->getSkeletonJsonFile()), "monster_ghostfire.json");
  EXPECT_EQ(monster->getSecondSkeletonJsonFile(), nullptr);
  EXPECT_EQ(textOf(monster->getThirdSkeletonAtlasFile()), "fx_room_a.atlas");

  EXPECT_EQ(manager()->createEventMonster(300001, 1, 11, false, 0)->level, 2) << "floor 11 uses row 102";
  MonsterBase* other = manager()->createEventMonster(300100, 1, 1, true, 0);
  ASSERT_NE(other, nullptr);
  // This id's model name comes back with its %s still unfilled, unlike the fixed-model ids above
  // and below. It also has a second skeleton and no third, the reverse of 300001.
  EXPECT_EQ(textOf(other->getSkeletonJsonFile()), "monster_rock%s.json");
  EXPECT_EQ(textOf(other->getSecondSkeletonJsonFile()), "fx_rock_b.json");
  EXPECT_EQ(other->getThirdSkeletonJsonFile(), nullptr);
  MonsterBase* chest = manager()->createEventMonster(300009, 1, 1, false, 0);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(textOf(chest->getSkeletonJsonFile()), "monster_box_a.json") << "a chest keeps its model as it is";
  // An id without coefficients and a difficulty without a floor row both give a null monster, so
  // callers have to check the result.
  EXPECT_EQ(manager()->createEventMonster(4242, 1, 1, false, 0), nullptr);
  EXPECT_EQ(manager()->createEventMonster(300001, 3, 1, false, 0), nullptr) << "no row 301";
  // The sound is looked up by monster id alone, with no monster needed; an unknown id gives 0.
  EXPECT_EQ(manager()->getAttackSoundEffect(300001), 321);
  EXPECT_EQ(manager()->getAttackSoundEffect(4242), 0);
}

TEST_F(SpecialMonsters, EndlessModesTakeTheRowOfTheEndlessDifficultyRaisedForRareMonsters)
{
  struct Case {
    int mode;
    int endless;
    int rarity;
    int level;  // the fixture rows' level tells which row was used
  };
  // The expected rows count ten endless steps to a hundred: 9 is row 109, 11 is row 201 and 20 is
  // row 210. Rarity 1 adds 2 before the lookup. If the raised row is missing, the unraised one is
  // used instead of giving null.
  const Case cases[] = {
      {5, 9, 1, 11},   // raised to 11: row 201
      {3, 9, 0, 9},    // row 109
      {3, 20, 0, 20},  // row 210
      {5, 19, 1, 19},  // raised to 21: row 301 is missing, row 209 without the raise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endless);
    // Mode and endless difficulty come from the game state, not from the arguments, so both must
    // be set before the monster is made. Difficulty 1 and floor 1 stay fixed below; by themselves
    // they would pick row 101 and level 1 in every case.
    game()->setChooseVornMode(c.mode);
    game()->setEndlessDifficulty(c.endless);
    MonsterBase* monster = manager()->createEventMonster(300001, 1, 1, false, c.rarity);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->level, c.level);
  }
}

// Arguments are the monster id, the difficulty and the grade. Levels are cut down to a whole
// number while the other scaled values round up: level 7 at 150 percent is 10.5 and gives 10, but
// health 57.75 gives 58.
TEST_F(SpecialMonsters, AGhostIslandMonsterScalesItsOwnValuesAndGivesNothingOnDeath)
{
  MonsterBase* monster = manager()->createGhostIslandMonster(1005, 1, 2);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->grade, 2);
  EXPECT_EQ(monster->level, 45);  // 30 x 150 / 100
  EXPECT_EQ(monster->maxHp, 15);  // 15 at 100 percent
  EXPECT_EQ(monster->atkMin, 16);  // 25 at 60 percent
  EXPECT_EQ(monster->atkMax, 34);  // 101 at 33 percent
  EXPECT_EQ(monster->defence, 0);
  EXPECT_EQ((std::array<int, 5>{monster->atk_fire, monster->atk_water, monster->atk_wood, monster->atk_light,
                                monster->atk_dark}),
            (std::array<int, 5>{11, 100, 15, 16, 34}));
  EXPECT_EQ(monster->exp, 0);
  EXPECT_EQ(monster->gold, 0);
  // Here -1 stands for no award, where the event monster carries an award id.
  EXPECT_EQ(monster->award, -1);
  EXPECT_FLOAT_EQ(monster->speed, 0.9f);
  EXPECT_EQ(textOf(monster->getSkeletonJsonFile()), "monster_rock.json");
  // A monster that is no boss still gets a sheet, only an empty one, so the pointer is not null.
  ASSERT_NE(monster->getMonsterData(), nullptr);
  EXPECT_TRUE(monster->getMonsterData()->skillIds.empty()) << "no dungeon row names it its boss";
  EXPECT_EQ(manager()->createGhostIslandMonster(1006, 1, 0)->level, 10);  // 7 x 150 / 100
  // Difficulty 8 scales by 385 percent: level 30 becomes 115 and health 15 becomes 58 (57.75 up),
  // above the bounds of a table's own row.
  MonsterBase* strong = manager()->createGhostIslandMonster(1005, 8, 0);
  ASSERT_NE(strong, nullptr);
  EXPECT_EQ(strong->level, 115);
  EXPECT_EQ(strong->maxHp, 58);
  // Difficulty 2 gives null for an id that works at 1 and 8; the next line does the same with an
  // unknown id at a valid difficulty.
  EXPECT_EQ(manager()->createGhostIslandMonster(1005, 2, 0), nullptr);
  EXPECT_EQ(manager()->createGhostIslandMonster(4242, 1, 0), nullptr);
}

TEST_F(SpecialMonsters, CoefficientsAndBaseValuesOutOfRangeAreRefusedBeforeTheyScale)
{
  // Event 300999 is 300001 with a health coefficient of 2147483647 and an attack one of -50 (both
  // refused: 0 percent); ghost 1099 is 1005 with level 2147483647, health -15 (refused: 1) and the
  // speed -3 (refused: the normal pace).
  test_support::LogCapture log;
  MonsterBase* event = manager()->createEventMonster(300999, 1, 11, false, 0);
  ASSERT_NE(event, nullptr);
  // A refused value is replaced by its default before the multiplication, so the largest int never
  // enters it. Only the refused coefficients fall to 0 percent; defence and level below still
  // scale as usual.
  EXPECT_EQ(event->maxHp, 0);
  EXPECT_EQ(event->atkMin, 0);
  EXPECT_EQ(event->atkMax, 0);
  EXPECT_EQ(event->defence, 11);  // row 102: 7 at 150 percent
  EXPECT_EQ(event->level, 2);
  MonsterBase* ghost = manager()->createGhostIslandMonster(1099, 1, 0);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->level, 1);  // 1 x 150 / 100
  EXPECT_EQ(ghost->maxHp, 1);  // 1 at 100 percent
  EXPECT_EQ(ghost->atkMin, 16);
  EXPECT_FLOAT_EQ(ghost->speed, 1.0f);
  // The message carries the table, row, key and raw text, so a bad cell can be found from the log
  // alone.
  EXPECT_TRUE(log.contains("table GhostIslandMonsterGenerate.plist, row 1099, key spd: \"-3\" is no speed in 0.1..10"));
}

TEST_F(SpecialMonsters, AGhostBossTakesTheAIOfItsFirstRowsRarity)
{
  // Each row is a rarity followed by a boss id. Monster 1005 stands in two rows, with rarity 2 and
  // then 1; the first match decides, so its sheet is the one for rarity 2.
  manager()->setGhostDungeonRowsSource([] {
    return std::vector<GhostBossRow>{{2, 1006}, {2, 1005}, {1, 1005}};
  });
  // "2;;3" gives the pieces 2 and 3; rarity 2 takes the second: sheet 3, one passive skill of two buffs.
  battletest::putRows({{6000012, battletest::Row(0, 0, 0, 0, {46}, {1})}, {6000013, battletest::Row(0, 0, 0, 0, {46}, {1})}});
  // The buff rows have to exist before this call, because a passive buff id that the buff tables
  // lack is left out.
  MonsterBase* boss = manager()->createGhostIslandMonster(1005, 1, 0);
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(boss->getMonsterData(), nullptr);
  EXPECT_EQ(boss->getMonsterData()->passiveSkillIds, std::vector<std::string>{"7102"});
  EXPECT_EQ(boss->getPassiveBuffIds(), (std::vector<int>{6000012, 6000013}));
  BuffTables::clearOverrides();
  // "1" has no second piece: the boss keeps an empty sheet.
  MonsterBase* short_list = manager()->createGhostIslandMonster(1006, 1, 0);
  EXPECT_TRUE(short_list->getMonsterData()->passiveSkillIds.empty());
}

TEST_F(SpecialMonsters, AIRecordsSplitTheirListsAndKeepOnlyTheLastFilling)
{
  MonsterAIData data;
  // These two are set before any filling, so the checks further down can tell that a refill does
  // not touch them.
  data.skillChosen = 1;
  data.chosenSkill = "7001";
  data.setMonsterAIData("1");
  EXPECT_EQ(data.attackSequence, (std::vector<int>{100, 0}));
  // A condition keeps its own comma: "102,50" stays one string and is not split into two pieces.
  EXPECT_EQ(data.conditions, (std::vector<std::string>{"1", "102,50"}));
  EXPECT_EQ(data.skillIds, (std::vector<std::string>{"7001", "7002"}));
  EXPECT_EQ(data.passiveSkillIds, std::vector<std::string>{"7101"});
  // The same object is filled again. If the lists were appended to, the sequence would read 100,
  // 0, 30, 60 and the passive skill of sheet 1 would remain.
  data.setMonsterAIData("2");
  EXPECT_EQ(data.attackSequence, (std::vector<int>{30, 60}));
  EXPECT_EQ(data.skillIds, (std::vector<std::string>{"7001", "7003"}));
  EXPECT_TRUE(data.passiveSkillIds.empty());
  EXPECT_EQ(data.skillChosen, 1) << "filling leaves the turn's state";
  EXPECT_EQ(data.chosenSkill, "7001");
  data.setMonsterAIData("3");
  // Sheet 3 has a passive skill but no active ones, so these lists must end up empty and not keep
  // the content of sheet 2.
  EXPECT_TRUE(data.skillIds.empty());
  EXPECT_TRUE(data.attackSequence.empty());

  // A passive buff id the buff tables lack is left out; once defined it is taken.
  auto sheet = std::make_unique<MonsterAIData>();
  sheet->setMonsterAIData("1");
  MonsterBase* monster = MonsterBase::create();
  // The monster takes over the sheet, which leaves the local pointer null; the second binding
  // below therefore needs a new sheet.
  monster->setMonsterData(std::move(sheet));
  EXPECT_TRUE(monster->getPassiveBuffIds().empty());
  battletest::putRows({{6000011, battletest::Row(0, 0, 0, 0, {46}, {1})}});
  sheet = std::make_unique<MonsterAIData>();
  sheet->setMonsterAIData("1");
  monster->setMonsterData(std::move(sheet));
  EXPECT_EQ(monster->getPassiveBuffIds(), std::vector<int>{6000011});
  BuffTables::clearOverrides();
  // The sheet itself still lists 7002, as checked above; the filter against the skill table
  // applies to what the monster reports.
  EXPECT_EQ(monster->getSkillIds(), std::vector<std::string>{"7001"}) << "7002 is no skill of the skill table";
}

TEST_F(SpecialMonsters, AISheetAndSkillValuesOutOfRangeAreRefusedByNameWhenTheGameStateReadsThem)
{
  // Hand-made sheet 1: turn chances -5, 2147483647 and "lots", conditions with the value -50 and the
  // type 2147483647 (chances 0 to 100, condition numbers 0 to 100000); skills with the cooldowns -3,
  // 2.5 and 1e400 seconds (0 to 3600), a buff id -1 and a target "lots".
  {
    // Order matters here: the replaced tables and the log capture come first, then the controller
    // is destroyed, so that the next getInstance() builds one that reads these tables while the
    // log is being captured.
    test_support::HostileTables hostile;
    test_support::LogCapture log;
    GameController::destroyInstance();
    MonsterAIData sheet;
    sheet.setMonsterAIData("1");
    // A refused chance becomes 0 but keeps its place, so the later entries do not move up.
    EXPECT_EQ(sheet.attackSequence, (std::vector<int>{100, 0, 0, 0}));
    // Only the bad half of a condition is replaced: the value -50 becomes 0 beside type 102, and
    // the oversized type becomes 0 beside its value 5.
    EXPECT_EQ(sheet.conditions, (std::vector<std::string>{"1", "102,0", "0,5"}));
    const cocos2d::ValueMap& skills = GameController::getInstance()->getConfigTable("monsterSkill.plist");
    // A bad piece in a buff list drops the whole skill row, whereas a bad cooldown only has its
    // value replaced. That is why 7003 and 7005 are gone and 7001 stays.
    EXPECT_EQ(skills.count("7003"), 0u);
    EXPECT_EQ(skills.count("7005"), 0u);
    auto bound = std::make_unique<MonsterAIData>(sheet);
    MonsterBase* monster = MonsterBase::create();
    monster->setMonsterData(std::move(bound));
    EXPECT_EQ(monster->getSkillIds(), (std::vector<std::string>{"7001", "7004"}));
    // A refused cooldown becomes 3600 seconds, the longest one allowed, so a broken cell cannot
    // make a skill come faster. The valid 2.5 passes through unchanged.
    const struct {
      const char* id;
      float cd;
    } cooldowns[] = {{"7001", 3600.0f}, {"7004", 2.5f}, {"7101", 3600.0f}};
    for (const auto& c : cooldowns) {
      MonsterSkillData skill;
      skill.setMonsterSkillData(c.id);
      skill.setSkillCD();
      EXPECT_FLOAT_EQ(skill.cd, c.cd) << c.id;
    }
    // Pieces count from 1, and in conditions the commas count as separators too: 1 is piece 1, 102
    // is piece 2, -50 is piece 3 and 2147483647 is piece 4. Some texts stop early because only a
    // part of the message has to match.
    for (const char* refused :
         {"monsterAIAI.plist, row 1, key attackSequenceProb, piece 2: -5 is outside 0..100; 0 is used",
          "monsterAIAI.plist, row 1, key attackSequenceProb, piece 3: 2147483647 is outside",
          "monsterAIAI.plist, row 1, key attackSequenceProb, piece 4: \"lots\" is not a whole number",
          "monsterAIAI.plist, row 1, key monsterAICondition, piece 3: -50 is outside 0..100000",
          "monsterAIAI.plist, row 1, key monsterAICondition, piece 4: 2147483647 is outside",
          "monsterSkill.plist, row 7001, key CD: \"-3\" is not a number of seconds in 0..3600; 3600 is used",
          "monsterSkill.plist, row 7101, key CD: \"1e400\"",
          "monsterSkill.plist, row 7003, key buffIDGroup, piece 2: -1 is outside 1..99999999; the row is left out",
          "monsterSkill.plist, row 7005, key buffAddTarget, piece 2: \"lots\" is not"}) {
      EXPECT_TRUE(log.contains(std::string("table ") + refused)) << refused;
    }
  }
  // The controller still holds what it read from the replaced tables. Destroying it after the
  // block, when those tables are gone, makes the next test load its own.
  GameController::destroyInstance();
}

} // namespace
