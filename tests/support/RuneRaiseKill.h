#pragma once

#include "KillChild.h"

#include "battle/RunesData.h"
#include "battle/SkillManager.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>

// A rune raised to its top level through its page, then taken back to level 1 and the start score
// in one commit, over and over in a child killed at 40 moments: each time, the saved runes score
// has paid for exactly the saved level.
struct RuneRaiseKill {
  RunesData* rune = nullptr;
  int topLevel = 0;
  int startScore = 0;
  std::function<void()> raiseOnce;
  std::function<int()> savedLevel;
  std::function<int()> score;
  std::function<int(int level)> paidUpTo;
  std::function<std::string(const std::string& sql)> query;
};

inline void expectKilledRaisesPayForTheirLevels(const RuneRaiseKill& test)
{
  auto raiseForever = [&test](int readyPipe) {
    for (int round = 0;; ++round) {
      while (test.rune->getLevel() < test.topLevel) test.raiseOnce();
      if (round == 0) {
        const char ready = 'r';
        if (write(readyPipe, &ready, 1) != 1) _exit(3);
      }
      // The take-back writes the score itself, so a read the child's game state missed cannot
      // leave its level reset without its score.
      SaveAction back;
      test.rune->setLevel(1);
      if (!SkillManager::getInstance()->saveRuneRows(1, false)) _exit(2);
      if (!DataController::excSqlVec({{"update table_GameController set COL_NAME_RUNES_SCORE = ? where _id = 1",
                                       {static_cast<long long>(test.startScore)}}})) {
        _exit(5);
      }
      if (!back.commit()) _exit(4);
    }
  };
  for (int delayMs = 1; delayMs <= 40; ++delayMs) {  // many moments, so some land between writes
    SCOPED_TRACE(delayMs);
    DBUtil::closeAll();
    ASSERT_TRUE(killWriterAfter(delayMs, raiseForever));
    EXPECT_EQ(test.query("pragma integrity_check"), "ok");
    const int level = test.savedLevel();
    ASSERT_GE(level, 1);
    EXPECT_EQ(test.startScore - test.score(), test.paidUpTo(level)) << "level " << level;
  }
}
