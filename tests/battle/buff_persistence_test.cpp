// "table_Vorn_Buff": save, clear and load of the hero list; a writer killed mid-save.
#include "BattleTestSupport.h"
#include "../support/KillChild.h"

#include <unistd.h>

using namespace battletest;

namespace {

// The tests read the table back through rows(), past the manager, so checks on stored text do not
// depend on loadFromTable.
class BuffPersistence : public BuffTest {
 protected:
  static std::vector<SqlRow> rows()
  {
    return DataController::selectExc({"select * from table_Vorn_Buff", {}}, "VornMaster.db");
  }
};

// The fight end stores the list it shortened: the battle buff is gone from the table too.
TEST_F(BuffPersistence, TheFightEndStoresTheListWithoutItsBattleBuffs)
{
  putRows({{5000510, Row{0, 0, 0, 0, {54}, {1}}}, {5000511, Row{0, 0, 0, 10, {54}, {2}}}});
  manager().addBuff(5000510);
  manager().addBuff(5000511);
  ASSERT_TRUE(manager().saveBuffs());
  ASSERT_EQ(rows().size(), 2u);
  // No saveBuffs follows, so the single row read below was left by the trigger itself. 5000511
  // goes for its source 10; 5000510 has source 0 and stays.
  manager().onTrigger(2);
  const auto saved = rows();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].at("vorn_buff_id"), "5000510");
}

TEST_F(BuffPersistence, SaveClearLoadRestoresTheStoredBuffs)
{
  putRows({{5000500, Row{0, 0, 0, 0, {54, 55}, {1, 1}}}, {5000501, Row{3, 9, 3, 0, {54}, {2}}},
           {5000502, Row{0, 0, 0, 0, {54}, {3}}}});
  BuffPtr values = makeBuff(5000500);
  // These values differ from the row's {1, 1}, so finding 100 and 20 after the load shows that
  // they came from the stored text.
  values->target_value = {100, 20};
  manager().addBuff(0, values);
  manager().addBuff(5000501);
  manager().addBuff(5000501);
  // The flag true marks this buff as notStored, so saveBuffs writes two rows, not three.
  manager().addBuff(0, makeBuff(5000502, true));
  ASSERT_TRUE(manager().saveBuffs());
  const auto saved = rows();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].at("vorn_buff_taget_value"), "100,20");
  EXPECT_EQ(saved[1].at("vorn_buff_have_stacking_time"), "2");

  // 5000502 has one target in its row, while the text '1,2' gives two values.
  ASSERT_TRUE(DataController::excSqlVec({{"insert into table_Vorn_Buff values (0, '', 0, 1)", {}},
                                         {"insert into table_Vorn_Buff values (5000502, '1,2', 0, 1)", {}}}));
  manager().resetForTests();
  manager().loadFromTable();
  // The id-0 row and the row whose value count no longer matches are dropped.
  ASSERT_EQ(manager().getHeroBuffs().size(), 2u);
  EXPECT_EQ(manager().getHeroBuffs()[0]->target_value, (std::vector<int>{100, 20}));
  EXPECT_EQ(manager().getHeroBuffs()[1]->stackCount, 2);
  ASSERT_EQ(manager().getSecondsBuffs().size(), 1u);
  // Compared by pointer: the timed buff must be one record shared by both lists, not two copies.
  EXPECT_EQ(manager().getSecondsBuffs()[0], manager().getHeroBuffs()[1]);
  manager().updateBuffAttribute(false, nullptr);
  // Type 54 feeds the critical: 100 from the first buff plus 2 stacks times 2 from 5000501. The 20
  // belongs to type 55 and does not count here.
  EXPECT_EQ(manager().getCritical(), 100 + 4);

  manager().setBuffAddShield4(12);
  ASSERT_TRUE(manager().clearAll());
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(manager().getHeroBuffs().empty());
  EXPECT_TRUE(manager().getSecondsBuffs().empty());
  EXPECT_EQ(manager().getCritical(), 0);
  EXPECT_EQ(manager().getBuffAddShield4(), 12);
}

TEST_F(BuffPersistence, EmptyValueListIsStoredAsEmptyText)
{
  putRows({{5000510, Row{0, 0, 0, 0, {}}}});
  manager().addBuff(5000510);
  ASSERT_TRUE(manager().saveBuffs());
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].at("vorn_buff_taget_value"), "");
  // No values against no targets is a match, so the load must neither drop this row nor list the
  // buff twice.
  manager().loadFromTable();
  EXPECT_EQ(manager().getHeroBuffs().size(), 1u);
}

// Child process: saves two alternating hero lists until it is killed.
[[noreturn]] void saveForever(int readyPipe)
{
  std::map<int, Row> fixture;
  for (int i = 0; i < 7; ++i) {
    fixture[5000530 + i] = Row{0, 0, 0, 0, {54}, {1}};
    fixture[5000540 + i] = Row{0, 0, 0, 0, {55}, {1}};
  }
  putRows(fixture);
  VornBuffManager& m = *VornBuffManager::getInstance();
  // Odd generations store seven buffs from 5000540 on, even ones three from 5000530 on. The lists
  // differ in length and ids, so a mix of two saves shows.
  for (long long generation = 1;; ++generation) {
    m.resetForTests();
    const bool even = generation % 2 == 0;
    for (int i = 0; i < (even ? 3 : 7); ++i) m.addBuff((even ? 5000530 : 5000540) + i);
    if (!m.saveBuffs()) _exit(2);
    // The byte goes out once, after the first save has succeeded, so its reader knows that a whole
    // list is stored.
    if (generation == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(BuffPersistence, KilledSaverLeavesAWholeList)
{
  for (const int delayMs : {3, 17, 41}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, saveForever));

    const auto saved = rows();
    // An empty table fails as well: a save must not expose the moment between removing the old
    // list and writing the new one.
    ASSERT_TRUE(saved.size() == 3u || saved.size() == 7u) << saved.size();
    for (size_t i = 0; i < saved.size(); ++i) {
      EXPECT_EQ(saved[i].at("vorn_buff_id"), std::to_string((saved.size() == 3u ? 5000530 : 5000540) + i));
    }
  }
}

}  // namespace
