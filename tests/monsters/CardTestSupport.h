// Card tests run on the small card tables of tests/data/cards: cards 11 (ordinary, quality 2,
// flat attack and critical), 12 (ordinary, quality 3), 13 (elite, quality 5), 14 (quality 7).
#pragma once

#include "../state/StateTestSupport.h"

#include "monsters/cards/MonsterCardManager.h"

namespace cardtest {

constexpr long long kMonday = 1767571200;  // 2026-01-05 00:00:00 UTC

class CardTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::useFixtureFolder("cards");
    statetest::SaveTest::SetUp();
    makeFreshSave();
    game()->setChooseVornMode(1);
    MonsterCardManager::resetInstance();
    clock = kMonday + 3600;
    cards()->setClock([this] { return clock; });
    cards()->setDeviceClock([this] { return clock; });
    cards()->createCardTable();
    cards()->refreshCardData();
  }
  void TearDown() override { MonsterCardManager::resetInstance(); }

  static MonsterCardManager* cards() { return MonsterCardManager::getInstance(); }
  static std::string stored(const std::string& column)
  {
    return statetest::queryValue("select " + column + " from card_table where id = 1");
  }
  // Stores a collection as the save holds it and loads it.
  void storeAndLoad(const std::string& cardData, const std::string& casting, int level = 1)
  {
    ASSERT_TRUE(DataController::excSqlVec(
        {{"delete from card_table", {}},
         {"insert into card_table (id, level, exp, refineTime, ordinaryNumber, specialNumber, casting, cardData) "
          "values (1, ?, 0, ?, 0, 0, ?, ?)",
          {static_cast<long long>(level), std::to_string(clock), casting, cardData}}}));
    ASSERT_TRUE(cards()->loadCardTable());
  }

  long long clock = 0;
};

}  // namespace cardtest
