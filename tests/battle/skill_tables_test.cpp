// Statements and round trips of the skill, rune and running-skill tables; rune levels; the
// running skill's end states.
#include "SkillTestSupport.h"
#include "../support/LogCapture.h"
#include "../support/KillChild.h"

#include "battle/Skill.h"
#include "battle/SkillEffect.h"

#include <algorithm>
#include <unistd.h>

using namespace battletest;

namespace {

// Checks the records for skills, runes and running skills twice over: the SQL text they build, and
// the state that comes back after that SQL has run. Most tests hand rows to install, change
// records reached through skills(), and compare getters, statements or log messages. The round
// trips save through the manager and then call reloadForMode, so what they compare was read from
// the tables. A child process that is killed while saving checks that skills and runes change
// together. The last tests cover when a rune counts as active and what happens when its first
// level is absent.
class SkillTables : public SkillTest {};

TEST_F(SkillTables, StatementsNameTheTableOfTheMode)
{
  install({{2011, 11, 0, 0, 5, 1, {{1, 0, 0}}}}, {{3001, 2011, 1, {{{1}, {1}}}}});
  SkillData* skill = skills().getSkillData(2011);
  skill->setLevel(3);
  // The first argument is the mode and the second picks the working copy. A save is two
  // statements, a delete by id and then an insert, so saving the same skill again replaces its
  // row.
  const SqlBatch main = skill->getSaveSql(1, false);
  ASSERT_EQ(main.size(), 2u);
  EXPECT_EQ(main[0].sql, "delete from skill where skill_id = ? ;");
  EXPECT_EQ(main[1].sql, "insert into skill values (?,?) ;");
  EXPECT_EQ(main[1].values, (std::vector<SqlValue>{2011LL, 3LL}));
  // Modes 3, 4 and 5 write to the same table as mode 1. Mode 2 has tables of its own and saves
  // only to the working copy, so its main-table batch is empty. Mode 7 has no table, even with the
  // working copy asked for.
  for (int mode : {3, 4, 5}) {
    EXPECT_EQ(skill->getSaveSql(mode, false)[1].sql, main[1].sql);
  }
  EXPECT_TRUE(skill->getSaveSql(2, false).empty());
  EXPECT_EQ(skill->getSaveSql(2, true)[0].sql, "delete from skill_dl_temp where skill_id = ? ;");
  EXPECT_TRUE(skill->getSaveSql(7, true).empty());
  EXPECT_EQ(SkillData::getCreateTableSql(1, true)[0].sql,
            "create table if not exists skill_temp (skill_id integer primary key,skill_level integer ) ;");
  EXPECT_EQ(SkillData::getDropTableSql(2, false)[0].sql, "drop table  if exists skill_dl ;");
  // The flags name source and target: true, false copies the working copy into the main table.
  // Mode 2 refuses that direction, and a copy from a table onto itself gives no statements.
  EXPECT_TRUE(SkillData::getCopyTableSql(2, true, false).empty());
  EXPECT_TRUE(SkillData::getCopyTableSql(1, true, true).empty());
  const SqlBatch back = SkillData::getCopyTableSql(1, true, false);
  ASSERT_EQ(back.size(), 2u);
  // The target is emptied before the rows are copied in, so rows that exist only in the target do
  // not survive the copy.
  EXPECT_EQ(back[0].sql, "delete from skill ;");
  EXPECT_NE(back[1].sql.find("from skill_temp"), std::string::npos);

  RunesData* rune = skills().getRunes().at(0);
  // Runes follow the skills' rule for mode 2: they are saved to the working copy only, and copied
  // from the main table into it but not back.
  EXPECT_TRUE(rune->getSaveSql(2, false).empty());
  EXPECT_EQ(rune->getSaveSql(2, true)[1].sql, "insert into runes_dl_temp values (?,?,?) ;");
  EXPECT_TRUE(RunesData::getCopyTableSql(2, true, false).empty());
  EXPECT_FALSE(RunesData::getCopyTableSql(2, false, true).empty());
}

TEST_F(SkillTables, LevelsSurviveSaveCopyAndReload)
{
  install({{2010, 11, 0, 0, 5, 1, {{1, 0, 0}}}, {1001, 10, 0, 0, 5, 2, {{1, 0, 0}}}},
          {{3001, 2010, 1, {{{1}, {1}}, {{1}, {2}}}}});
  // Hero level 5 pays for the upgrades below. Skill 1001 ends at level 3, and the 2 points
  // expected after the last working-copy reload are 5 less those 3.
  testHero.level = 5;
  skills().refreshSkillPoints();
  ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(1001)));
  ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(1001)));
  RunesData* rune = skills().getRunes().at(0);
  // Unlocking takes the rune from level 0 to 1 and the upgrade takes it to 2, which is why the
  // value expected after the reload is the 2 of its second row.
  skills().unlockRune(1, rune);
  skills().upgradeRune(1, rune);
  skills().selectRune(1, rune, 2010);
  // A run starts: the main tables are copied into the working copies, and the run writes there.
  ASSERT_TRUE(skills().copySkillTables(1, false, true));
  // The switch comes after the copy and before the third upgrade, so that upgrade reaches only the
  // working copy. Skill 1001 then stands at 2 in the main table and at 3 in the copy, which lets
  // the two reloads be told apart.
  skills().setUseTempTable(true);
  ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(1001)));
  ASSERT_TRUE(skills().saveAll(1));
  // Reloading replaces the levels held in memory with those of the chosen table. Without it the
  // checks would see the values just set and prove nothing about the save.
  skills().reloadForMode(1, false);
  EXPECT_EQ(skills().getSkillData(1001)->getLevel(), 2);
  EXPECT_EQ(skills().getRunes().at(0)->getLevel(), 2);
  EXPECT_TRUE(skills().getRunes().at(0)->isInUse());
  EXPECT_EQ(skills().getRunes().at(0)->getValues(), std::vector<int>{2});
  skills().reloadForMode(1, true);
  EXPECT_EQ(skills().getSkillData(1001)->getLevel(), 3);
  EXPECT_EQ(skills().getSkillPoints(), 2);
  // The working copy goes back into the main tables in one transaction.
  ASSERT_TRUE(skills().copySkillTables(1, true, false));
  skills().reloadForMode(1, false);
  EXPECT_EQ(skills().getSkillData(1001)->getLevel(), 3);
  // Source and target are both the working copy here, and the manager reports that as a failure
  // instead of as an empty success.
  EXPECT_FALSE(skills().copySkillTables(1, true, true));
}

TEST_F(SkillTables, RuneShowsItsLevelValuesAndTheNextPrice)
{
  // Rune 3001 has values 10, 20, 30 and prices 5, 6, 7 for its levels 1 to 3. Rune 3002 names
  // skill 0 and must be dropped when the list is built.
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}},
          {{3001, 2010, 1, {{{1053}, {10}}, {{1053}, {20}}, {{1053}, {30}}}, {5, 6, 7}}, {3002, 0, 1, {{{1}, {1}}}}});
  ASSERT_EQ(skills().getRunes().size(), 1u);  // an entry without a skill is no rune
  RunesData* rune = skills().getRunes().at(0);
  EXPECT_EQ(rune->getLevel(), 0);
  // A locked rune at level 0 shows the values of level 1, so the player sees what unlocking would
  // give.
  EXPECT_EQ(rune->getValues(), std::vector<int>{10});
  EXPECT_EQ(rune->getUnlockPrice(), 5);
  rune->setLevel(2);
  EXPECT_EQ(rune->getValues(), std::vector<int>{20});
  // The price is that of the next level: at level 2 it is level 3's 7. At level 3 there is no next
  // row, so the last price stays.
  EXPECT_EQ(rune->getUnlockPrice(), 7);
  rune->setLevel(3);
  EXPECT_EQ(rune->getValues(), std::vector<int>{30});
  EXPECT_EQ(rune->getUnlockPrice(), 7);
  // Going back to 0 must restore both the first values and the first price, so neither may be left
  // over from level 3.
  rune->setLevel(0);
  EXPECT_EQ(rune->getValues(), std::vector<int>{10});
  EXPECT_EQ(rune->getUnlockPrice(), 5);
  EXPECT_EQ(RunesData::create(9999), nullptr);
}

TEST_F(SkillTables, RuneValuesOutOfRangeAreRefusedByNameWhenTheTableIsRead)
{
  // Rune 3001's hand-made levels: level 1 priced -5 with a value of -20000000, level 2 priced
  // "cheap" with a kind "x", level 3 giving buff 5000360 (kind 1025), a level keyed 2147483647
  // (levels 1 to 100, prices 0 to 1000000, values -10000000 to 10000000, kinds 0 to 100000).
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}}, {});
  // Prices are passed as text and kinds and values as lists, so one helper can build good rows as
  // well as rows whose entries are not numbers.
  const auto level = [](const char* price, cocos2d::ValueVector kinds, cocos2d::ValueVector values) {
    return cocos2d::Value(cocos2d::ValueMap{{"unlock_price", cocos2d::Value(price)},
                                            {"value_type", cocos2d::Value(kinds)},
                                            {"value", cocos2d::Value(values)}});
  };
  cocos2d::ValueMap rune{{"skill_id", cocos2d::Value("2010")}, {"order", cocos2d::Value("1")},
                         {"1", level("-5", {cocos2d::Value(1053)}, {cocos2d::Value(-20000000)})},
                         {"2", level("cheap", {cocos2d::Value("x")}, {cocos2d::Value(20)})},
                         {"3", level("7", {cocos2d::Value(1025)}, {cocos2d::Value(5000360)})},
                         {"2147483647", level("1", {cocos2d::Value(1053)}, {cocos2d::Value(1)})}};
  test_support::LogCapture log;
  // The rune list is rebuilt by the reload, so the override has to be in place first. Only then
  // does the list hold the hand-made rune, as install was given none.
  skills().overridePlist("rune.plist", {{"3001", cocos2d::Value(rune)}});
  skills().reloadForMode(1, false);
  ASSERT_EQ(skills().getRunes().size(), 1u);
  RunesData* read = skills().getRunes().at(0);
  // A refused entry reads as 0 and the rest of its row is kept. At level 0 this shows level 1's
  // row, whose value and price were both out of range.
  EXPECT_EQ(read->getValues(), std::vector<int>{0});
  EXPECT_EQ(read->getUnlockPrice(), 0) << "level 1's price -5 would pay the player";
  read->setLevel(1);
  // At level 1 the price comes from row 2, where "cheap" was refused and became 0. At level 2 it
  // comes from row 3, whose 7 is valid.
  EXPECT_EQ(read->getUnlockPrice(), 0);
  read->setLevel(2);
  EXPECT_EQ(read->getValueTypes(), std::vector<int>{0});
  EXPECT_EQ(read->getUnlockPrice(), 7);
  read->setLevel(3);
  EXPECT_EQ(read->getValues(), std::vector<int>{5000360}) << "a buff id is a value in range";
  for (const char* refused : {"row 3001/1, key unlock_price: -5 is outside 0..1000000; 0 is used",
                              "row 3001/1, key value, element 1: -20000000 is outside -10000000..10000000",
                              "row 3001/2, key unlock_price: \"cheap\" is not a whole number",
                              "row 3001/2, key value_type, element 1: \"x\" is not a whole number",
                              ", rune 3001, row 2147483647: the key 2147483647 is outside 1..100"}) {
    // Most messages follow the table name after a comma and a space. The one about a bad level key
    // already starts with its comma, so none is added for it.
    EXPECT_TRUE(log.contains(std::string("table rune.plist") + (refused[0] == ',' ? "" : ", ") + refused)) << refused;
  }
}

TEST_F(SkillTables, SkillAndEffectValuesOutOfRangeAreRefusedByNameWhenTheTablesAreRead)
{
  // Hand-made skills (levels 1 to 100, kinds 0 to 1000, points 0 to 1000), their level rows (values
  // within ten million either way, mana 0 to 100000) and running effects (mounts 0 to 5, plays 0 to
  // 2, bar rows 0 to 2).
  using cocos2d::Value;
  using cocos2d::ValueMap;
  const auto skill = [](const char* maxLevel, const char* kind, const char* points) {
    return Value(ValueMap{{"maxlv", Value(maxLevel)}, {"type", Value(kind)}, {"requirepoint", Value(points)},
                          {"minlv", Value("1")}, {"order", Value("1")}});
  };
  const auto level = [](Value attribute, Value mana) {
    return Value(ValueMap{{"attribute1", attribute}, {"attribute2", Value(0)}, {"mpcost", mana}});
  };
  test_support::LogCapture log;
  skills().overridePlist("skill.plist", {{"1001", skill("10", "10", "0")},
                                         {"1002", skill("2147483647", "10", "-5")},
                                         {"1003", skill("-1", "many", "0")}});
  skills().overridePlist("skilllvup.plist",
                         {{"1001", Value(ValueMap{{"1", level(Value(5), Value(2))},
                                                  {"2", level(Value(2147483647), Value(-4))},
                                                  {"0", level(Value(1), Value(1))},
                                                  {"2147483647", level(Value(1), Value(1))}})}});
  // A refused maximum level falls back to 1, the lowest level allowed, while a refused kind or
  // point count falls back to 0. Row 1001 is valid and must come through unchanged.
  const struct {
    int id;
    int maxLevel, kind, points;
  } skillCases[] = {{1001, 10, 10, 0}, {1002, 1, 10, 0}, {1003, 1, 0, 0}};
  for (const auto& c : skillCases) {
    SCOPED_TRACE(c.id);
    SkillData* read = SkillData::create(c.id);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getMaxLevel(), c.maxLevel);
    EXPECT_EQ(read->getKind(), c.kind);
    EXPECT_EQ(read->getRequirePoint(), c.points);
  }
  SkillData* levels = SkillData::create(1001);
  ASSERT_NE(levels, nullptr);
  // The record has had no setLevel call yet and already shows the attributes of level row 1.
  EXPECT_EQ(levels->getAttribute1(), 5);
  EXPECT_EQ(levels->getMpCost(), 2);
  // Both numbers in row 2 are refused, 2147483647 as too large and -4 as negative. Each must read
  // 0 and must not keep the 5 and 2 of row 1.
  levels->setLevel(2);
  EXPECT_EQ(levels->getAttribute1(), 0);
  EXPECT_EQ(levels->getMpCost(), 0) << "a negative mana cost would give mana";
  const ValueMap& rows = skills().getSkillLevelPlist().at("1001").asValueMap();
  // Level rows with a key outside 1 to 100 are removed from the loaded table itself, so code that
  // walks the rows does not meet them.
  EXPECT_EQ(rows.count("0") + rows.count("2147483647"), 0u);

  skills().overridePlist("skillEffect.plist",
                         {{"107", Value(ValueMap{{"role_node", Value("1")}, {"repeat", Value("1")}, {"buff_type", Value("0")}})},
                          {"108", Value(ValueMap{{"role_node", Value("9")}, {"repeat", Value("-1")}, {"buff_type", Value("top")}})}});
  EXPECT_EQ(SkillEffectData::create(107)->getRoleNode(), 1);
  EXPECT_EQ(SkillEffectData::create(107)->getRepeat(), 1);
  SkillEffectData* refused = SkillEffectData::create(108);
  EXPECT_EQ(refused->getRoleNode(), 0);
  EXPECT_EQ(refused->getRepeat(), 0);
  EXPECT_EQ(refused->getBuffType(), 0);
  // A missing row still gives a record, with a repeat of 0, and not a null pointer.
  EXPECT_EQ(SkillEffectData::create(109)->getRepeat(), 0) << "an effect no row has plays nothing";

  for (const char* refusal : {"table skill.plist, row 1002, key maxlv: 2147483647 is outside 1..100; 1 is used",
                              "table skill.plist, row 1002, key requirepoint: -5 is outside 0..1000",
                              "table skill.plist, row 1003, key maxlv: -1 is outside",
                              "table skill.plist, row 1003, key type: \"many\" is not a whole number",
                              "table skilllvup.plist, row 1001/2, key attribute1: 2147483647 is outside",
                              "table skilllvup.plist, row 1001/2, key mpcost: -4 is outside 0..100000",
                              "table skilllvup.plist, skill 1001, row 0: the key 0 is outside 1..100",
                              "table skillEffect.plist, row 108, key role_node: 9 is outside 0..5",
                              "table skillEffect.plist, row 108, key repeat: -1 is outside 0..2",
                              "table skillEffect.plist, row 108, key buff_type: \"top\" is not a whole number"}) {
    EXPECT_TRUE(log.contains(refusal)) << refusal;
  }
}

TEST_F(SkillTables, RunningHeroSkillsRoundTrip)
{
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}}, {});
  ASSERT_TRUE(DataController::excSqlVec(Skill::getCreateTableSql()));
  Skill* skill = Skill::create(1, SkillData::create(2010));
  // The fractions are chosen to show how times are stored: 2.7 comes back as 2 and 0.9 as 0, so
  // they are cut off and not rounded.
  skill->duration = 2.7f;
  skill->triggerInterval = 1.0f;
  skill->atkNum = 12;
  skill->triggerNum = 2;
  skill->positionNum = 7;
  skill->waitingTime = 0.9f;
  skill->prepareRemove = true;
  const SqlBatch insert = skill->getInsertSql(1);
  ASSERT_EQ(insert.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix of the statement
  // and leaves the remaining columns open.
  EXPECT_EQ(insert[0].sql.rfind("insert into hero_skill  (skill_type,data_id,", 0), 0u);
  EXPECT_EQ(skill->getInsertSql(2)[0].sql.rfind("insert into hero_skill_dl  (", 0), 0u);
  // Skill type 4 and a skill without data have no row to write, so their batch is empty and
  // running it would change nothing.
  EXPECT_TRUE(Skill::create(4, SkillData::create(2010))->getInsertSql(1).empty());
  EXPECT_TRUE(Skill::create(1, nullptr)->getInsertSql(1).empty());
  ASSERT_TRUE(DataController::excSqlVec(insert));
  // These two rows must be skipped on loading: one has a skill type of 9, the other names skill
  // 777, which has no data. Only the row saved above may come back.
  ASSERT_TRUE(DataController::excSqlVec({{"insert into hero_skill (skill_type, data_id) values (9, 1)", {}},
                                         {"insert into hero_skill (skill_type, data_id) values (1, 777)", {}}}));

  cocos2d::Vector<Skill*> loaded = Skill::loadFromTable(1);
  ASSERT_EQ(loaded.size(), 1u);
  Skill* back = loaded.at(0);
  EXPECT_EQ(back->getSkillType(), 1);
  EXPECT_FLOAT_EQ(back->duration, 2.0f);
  EXPECT_FLOAT_EQ(back->waitingTime, 0.0f);
  EXPECT_EQ(back->atkNum, 12);
  EXPECT_EQ(back->triggerNum, 2);
  EXPECT_EQ(back->positionNum, 7) << "read back from psition_num";
  EXPECT_TRUE(back->prepareRemove);
  EXPECT_TRUE(back->isOver());
  EXPECT_TRUE(back->isOwn);
  EXPECT_TRUE(back->getEffects().empty());
  ASSERT_TRUE(Skill::deleteAllRows(1));
  EXPECT_TRUE(Skill::loadFromTable(1).empty());
}

TEST_F(SkillTables, RunningSkillEndsOnlyWhenItsEffectsHaveFinished)
{
  Skill* bare = Skill::create(1, nullptr);
  // The waiting time still grows by the step, here from 0 to 1.0, even though nothing ends the
  // skill.
  bare->update(1.0f);
  EXPECT_FALSE(bare->remove);  // no effects: the actor ends it
  EXPECT_FLOAT_EQ(bare->waitingTime, 1.0f);

  Skill* skill = Skill::create(1, nullptr);
  SkillEffectData* data = SkillEffectData::create(209);
  SkillEffect* first = SkillEffect::create(data, 4);
  SkillEffect* second = SkillEffect::create(data, 4);
  skill->getEffects().pushBack(first);
  skill->getEffects().pushBack(second);
  skill->update(0.1f);
  EXPECT_FALSE(skill->remove);
  // One finished effect out of two is not enough. The skill's flag is checked after a further
  // update, since update is where it looks at its effects.
  first->prepareRemove();
  skill->update(0.1f);
  EXPECT_FALSE(skill->remove);
  second->prepareRemove();
  skill->update(0.1f);
  EXPECT_TRUE(skill->remove);
  // An actor's end is never taken back.
  Skill* ended = Skill::create(1, nullptr);
  // The effect added here has not finished, so an update that simply assigned the result of its
  // check would clear the flag again.
  ended->getEffects().pushBack(SkillEffect::create(data, 4));
  ended->remove = true;
  ended->update(0.1f);
  EXPECT_TRUE(ended->remove);
}

// Child process: stores every skill and rune at one level, then at another, until killed.
[[noreturn]] void saveLevelsForever(int readyPipe)
{
  SkillManager& skills = *SkillManager::getInstance();
  for (int generation = 1;; ++generation) {
    // Generation 1 saves level 3, generation 2 level 2, and so on. Neighbouring saves differ in
    // every row, so a mixture of two saves can be seen in the levels.
    const int level = generation % 2 == 0 ? 2 : 3;
    for (SkillData* skill : skills.getSkills()) skill->setLevel(level);
    for (RunesData* rune : skills.getRunes()) rune->setLevel(level);
    // _exit ends the child without running exit handlers or flushing stream buffers that it shares
    // with the test process by copy.
    if (!skills.saveAll(1)) _exit(2);
    // The byte is sent once and only after the first save has succeeded, so whoever reads it knows
    // that the tables already hold one complete state.
    if (generation == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(SkillTables, KilledSaveLeavesOneWholeState)
{
  std::vector<SkillRow> rows;
  std::vector<RuneRow> runes;
  // Each of the 30 skills gets one rune: i = 0 gives skill 1100 with rune 3100. With 60 records
  // per save, a kill has many places to fall between two writes.
  for (int i = 0; i < 30; ++i) {
    rows.push_back({1100 + i, 10, 0, 0, 5, i, {{1, 0, 0}}});
    runes.push_back(RuneRow{3100 + i, 1100 + i, 1, {{{1}, {1}}}});
  }
  install(rows, runes);
  // Different delays let the kill land at different points of the saving loop.
  for (const int delayMs : {2, 11, 29}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, saveLevelsForever));

    skills().reloadForMode(1, false);
    // Either level is a valid outcome, as the kill may come before or after a commit. The first
    // skill's level becomes the reference, and every other skill and every rune must match it, so
    // both tables have to change in one transaction.
    const int level = skills().getSkills().at(0)->getLevel();
    EXPECT_TRUE(level == 2 || level == 3) << level;
    for (SkillData* skill : skills().getSkills()) EXPECT_EQ(skill->getLevel(), level) << skill->getSkillId();
    for (RunesData* rune : skills().getRunes()) EXPECT_EQ(rune->getLevel(), level) << rune->getRuneId();
  }
}

}  // namespace

namespace {

// A hero whose active naga skills are a plain list set by the test, so the naga rule can be tried
// apart from skill levels.
class NagaHero : public TestHero {
 public:
  std::vector<int> nagaSkills;
  bool isActiveNagaSkill(int skillId) const override
  {
    return std::find(nagaSkills.begin(), nagaSkills.end(), skillId) != nagaSkills.end();
  }
};

class RuneRecord : public SkillTest {};

TEST_F(RuneRecord, ARuneIsActiveOnlyAboveLevelZeroOnALearnedSkillOrAnActiveNagaSkill)
{
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}}, {{3001, 2010, 1, {{{1}, {1}}, {{1}, {2}}}}});
  RunesData* rune = skills().getRunes().at(0);
  SkillData* skill = skills().getSkillData(2010);
  ASSERT_TRUE(rune && skill);
  struct Case {
    int runeLevel, skillLevel;
    bool inUse, ignoreInUse, active;
  };
  // Each row is rune level, skill level, in use, ignore in use, and the expected answer. The row
  // 1, 1, false, true gives true because the flag is ignored, while 0, 1, true, true stays false
  // because no argument makes up for a locked rune.
  for (const Case& c : std::vector<Case>{{0, 1, true, true, false},
                                         {1, 0, true, true, false},
                                         {1, 1, false, false, false},
                                         {1, 1, true, false, true},
                                         {1, 1, false, true, true},
                                         {2, 3, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << "rune " << c.runeLevel << ", skill " << c.skillLevel << ", in use " << c.inUse
                                    << ", ignoring it " << c.ignoreInUse);
    rune->setLevel(c.runeLevel);
    rune->setInUse(c.inUse);
    skill->setLevel(c.skillLevel);
    EXPECT_EQ(rune->isActive(c.ignoreInUse), c.active);
  }
  // The naga race asks its own skill list and not the skill's level.
  NagaHero naga;
  naga.race = 6;
  skills().setHeroSource(&naga);
  // Level 0 would make the rune inactive for other races, so a true answer below can come only
  // from the naga list.
  skill->setLevel(0);
  rune->setLevel(1);
  rune->setInUse(true);
  EXPECT_FALSE(rune->isActive(true)) << "not among the active naga skills";
  naga.nagaSkills = {2010};
  EXPECT_TRUE(rune->isActive(false));
  rune->setInUse(false);
  EXPECT_FALSE(rune->isActive(false));
  EXPECT_TRUE(rune->isActive(true));
  rune->setLevel(0);
  EXPECT_FALSE(rune->isActive(true));
  // Skill 2010 is still in the naga list, but race 5 does not consult it, and the skill's level is
  // still 0.
  naga.race = 5;
  rune->setLevel(1);
  EXPECT_FALSE(rune->isActive(true)) << "another race reads the skill's level";
  // The manager was pointed at a local object, so the fixture's hero must be put back before naga
  // goes out of scope.
  skills().setHeroSource(&testHero);
}

TEST_F(RuneRecord, ARuneWithoutAFirstLevelKeepsThePriceOfNineHundredNinetyNineAndSavesItsFlagAsOne)
{
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}}, {});
  const cocos2d::ValueMap second{{"unlock_price", cocos2d::Value("40")},
                                 {"value_type", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(1)})},
                                 {"value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(8)})}};
  // The rune has a row for level 2 but none for level 1, and no order either. It must still be
  // listed.
  skills().overridePlist("rune.plist", {{"3001", cocos2d::Value(cocos2d::ValueMap{{"skill_id", cocos2d::Value("2010")},
                                                                                  {"2", cocos2d::Value(second)}})}});
  skills().reloadForMode(1, false);
  ASSERT_EQ(skills().getRunes().size(), 1u);
  RunesData* rune = skills().getRunes().at(0);
  EXPECT_EQ(rune->getUnlockPrice(), 999);
  EXPECT_TRUE(rune->getValues().empty());
  rune->setLevel(1);
  EXPECT_EQ(rune->getLevel(), 1) << "the level is stored without its table";
  // Row 2 offers a price of 40, but with row 1 absent the starting price of 999 stays at level 0
  // and at level 1.
  EXPECT_EQ(rune->getUnlockPrice(), 999);
  EXPECT_TRUE(rune->getValues().empty());
  rune->setInUse(true);
  const SqlBatch save = rune->getSaveSql(1, false);
  ASSERT_EQ(save.size(), 2u);
  EXPECT_EQ(save[0].values, std::vector<SqlValue>{3001LL});
  // The insert holds rune id, level and the in-use flag as 1 or 0. The delete before it needs the
  // id alone.
  EXPECT_EQ(save[1].values, (std::vector<SqlValue>{3001LL, 1LL, 1LL}));
  rune->setInUse(false);
  EXPECT_EQ(rune->getSaveSql(3, true)[1].values, (std::vector<SqlValue>{3001LL, 1LL, 0LL}));
  EXPECT_EQ(rune->getSaveSql(3, true)[1].sql, "insert into runes_temp values (?,?,?) ;");
  // Only modes 1 to 5 have rune tables. For those, a copy from the working copy onto itself gives
  // no statements in any mode.
  for (int mode : {0, 6, 7}) EXPECT_TRUE(rune->getSaveSql(mode, true).empty()) << mode;
  for (int mode : {1, 2, 3, 4, 5}) EXPECT_TRUE(RunesData::getCopyTableSql(mode, true, true).empty()) << mode;
}

}  // namespace
