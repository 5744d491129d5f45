// The record of monsters met: per difficulty, normal mode only, saved, reloaded and upgraded.
#include "MonsterTestSupport.h"
#include "../support/KillChild.h"

#include "monsters/MonsterManager.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/String.h"

#include <unistd.h>

using namespace monstertest;
using statetest::queryValue;

namespace {

// The table is emptied first and loaded afterwards, so a test starts with no monster known in the
// table or in memory.
class KnownMonsters : public MonsterTest {
 protected:
  void SetUp() override
  {
    MonsterTest::SetUp();
    manager()->recreateMonsterTable();
    manager()->loadMonsters();
  }
  static MonsterManager* manager() { return MonsterManager::getInstance(); }

  // Copies the cocos2d strings out of the Ref array as std::string, so that lists compare by
  // content and order instead of by pointer.
  static std::vector<std::string> ids(int mode, int difficulty)
  {
    std::vector<std::string> out;
    for (cocos2d::Ref* id : *manager()->getKnownMonsterIds(mode, difficulty)) {
      out.push_back(static_cast<cocos2d::__String*>(id)->getCString());
    }
    return out;
  }
};

TEST_F(KnownMonsters, OneRecordPerMonsterCarriesAFlagPerDifficultyAndSurvivesAReload)
{
  manager()->addKnownMonsterId(1, 1005, 2);
  manager()->addKnownMonsterId(3, 1005, 1);  // other modes record nothing
  manager()->addKnownMonsterId(1, 1005, 4);
  manager()->addKnownMonsterId(1, 1005, 7);  // no such difficulty: no flag
  ASSERT_EQ(manager()->getKnownMonsters()->count(), 1);
  ASSERT_TRUE(manager()->saveMonsters(1));
  ASSERT_TRUE(manager()->saveMonsters(1));
  EXPECT_EQ(queryValue("select count(*) from table_Monsters"), "1") << "the second save updates the first's row";
  manager()->loadMonsters();
  for (const auto& [difficulty, known] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, false}, {4, true}}) {
    EXPECT_EQ(manager()->isKnownMonster(1, 1005, difficulty), known) << difficulty;
    EXPECT_FALSE(manager()->isKnownMonster(2, 1005, difficulty)) << "mode 2 knows no monster";
  }
  // In SQLite || gives NULL as soon as one operand is NULL, so "0101" also shows that flags never
  // set are stored as 0.
  EXPECT_EQ(queryValue("select _monster_diffculty1 || _monster_diffculty2 || _monster_diffculty3 || "
                       "_monster_diffculty4 from table_Monsters"),
            "0101");
  EXPECT_TRUE(ids(2, 1).empty());
}

TEST_F(KnownMonsters, EachDifficultyListsItsIdRangeInCodexOrder)
{
  for (const int id : {1014, 5001, 1012, 1002}) {
    manager()->addKnownMonsterId(1, id, 1);
  }
  manager()->addKnownMonsterId(1, 1050, 2);  // difficulty 1 and 2 share 1001-1099
  for (const int id : {1100, 5100, 1101, 5101}) {
    manager()->addKnownMonsterId(1, id, 3);
  }
  // The list goes by id range and not by the difficulty's own flag, which is why 1050, met on
  // difficulty 2, appears here too. Boss 5001 counts as 1 x 12 + 1 = 13 and so falls between 1012
  // and 1014.
  EXPECT_EQ(ids(1, 1), (std::vector<std::string>{"1002", "1012", "5001", "1014", "1050"}));
  EXPECT_EQ(ids(1, 2), ids(1, 1));
  EXPECT_EQ(ids(1, 4), ids(1, 3));
  EXPECT_TRUE(ids(3, 1).empty());
  EXPECT_EQ(ids(1, 3), (std::vector<std::string>{"1101", "5101"}));
  EXPECT_TRUE(ids(1, 5).empty());
  // Boss 5002 sits at 25, between monsters 1024 and 1026.
  cocos2d::__Array* order = cocos2d::__Array::create();
  // 1013 and 5001 both come to position 13. The expected order settles the tie in favour of the
  // plain monster, although the input has the boss first.
  for (const char* id : {"1026", "5002", "1024", "5001", "1013"}) {
    order->addObject(cocos2d::__String::create(id));
  }
  sortStringArrayByCodexOrder(order);
  std::vector<std::string> sorted;
  for (cocos2d::Ref* id : *order) {
    sorted.push_back(static_cast<cocos2d::__String*>(id)->getCString());
  }
  EXPECT_EQ(sorted, (std::vector<std::string>{"1013", "5001", "1024", "5002", "1026"}));
  // Bosses are the ids 5000 to 9999: a boss at position (id mod 100) x 12 + 1, any other id at id mod 100.
  struct OrderCase {
    int first;
    int second;
    bool before;
  };
  // Boss 9901 stands at 1 x 12 + 1 = 13, ahead of 1050 at 50, and boss 5000 at 1, so 1050 does not
  // come before it. 10001 and 4901 lie outside the boss range, and in those two pairs the smaller
  // id is expected first.
  const OrderCase edges[] = {{9901, 1050, true}, {1050, 10001, true}, {1050, 5000, false}, {1050, 4901, true}};
  for (const OrderCase& c : edges) {
    EXPECT_EQ(compareCodexOrder(c.first, c.second), c.before) << c.first << " before " << c.second;
  }
}

TEST_F(KnownMonsters, ATableFromBeforeTheFourthDifficultyGainsItsColumnAtZero)
{
  manager()->dropMonsterTable();
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create table table_Monsters (_monsterId integer, _monster_diffculty1 integer, _monster_diffculty2 integer, "
        "_monster_diffculty3 integer)",
        {}},
       {"insert into table_Monsters values (1003, 1, 0, 1)", {}},
       {"insert into table_Monsters values (1001, 0, 1, 0)", {}}}));
  manager()->addMissingMonsterColumns();
  // NULL would not match "= 0", so a count of 2 shows that the rows already there got a real zero.
  EXPECT_EQ(queryValue("select count(*) from table_Monsters where _monster_diffculty4 = 0"), "2");
  manager()->loadMonsters();
  ASSERT_EQ(manager()->getKnownMonsters()->count(), 2);
  // 1003 was inserted before 1001, so loading in insertion order would put the wrong record at
  // index 0.
  EXPECT_EQ(static_cast<Struct_KnownMonster*>(manager()->getKnownMonsters()->getObjectAtIndex(0))->monsterId, 1001)
      << "rows load in id order";
  EXPECT_TRUE(manager()->isKnownMonster(1, 1003, 3));
}

// Child: records ever more monsters in blocks of fifty and saves after each block, until killed.
[[noreturn]] void saveForever(int readyPipe)
{
  for (int block = 0;; ++block) {
    for (int i = 0; i < 50; ++i) {
      // No id repeats from one block to the next, so each completed save adds exactly fifty rows.
      // The difficulty cycles through 1 to 4.
      MonsterManager::getInstance()->addKnownMonsterId(1, 100000 + block * 50 + i, 1 + i % 4);
    }
    if (!MonsterManager::getInstance()->saveMonsters(1)) {
      _exit(2);
    }
    // Sent only after the first save has succeeded, which is why the parent can expect at least
    // fifty rows.
    if (block == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) {
        _exit(3);
      }
    }
  }
}

TEST_F(KnownMonsters, AKilledSaveLeavesWholeSavesBehind)
{
  for (const int delayMs : {3, 17, 40}) {
    SCOPED_TRACE(delayMs);
    manager()->recreateMonsterTable();
    ASSERT_TRUE(killWriterAfter(delayMs, saveForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    const int rows = std::atoi(queryValue("select count(*) from table_Monsters").c_str());
    EXPECT_GE(rows, 50);
    // Every save adds fifty rows, so a remainder would mean that part of one was kept. This holds
    // only while a save is committed as a whole.
    EXPECT_EQ(rows % 50, 0) << "a half-written save survived";
    EXPECT_EQ(queryValue("select count(distinct _monsterId) from table_Monsters"), std::to_string(rows));
    manager()->loadMonsters();
    EXPECT_EQ(manager()->getKnownMonsters()->count(), rows);
  }
}

} // namespace
