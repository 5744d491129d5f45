// Cherub tests run on small tables of their own:
// - templates: 1 (quality 2, keys "a;b"), 2 (quality 3, type 7, key "a"), 3 (quality 4, key "a"),
//   4 (quality 0, no keys), all with level limit 8; template 3 has the key "c";
// - stars: rising to 1 star asks for level 3, eats 1, costs 100; to 2 stars level 5, eats 2, costs 200;
// - level L costs 10L (quality 2), 20L (3), 30L (4) to the next; gives L, 2L, 3L when eaten, or 100L,
//   200L, 300L for type 7; keys "a" = "5941101,L", "b" = "5941104,2L", "c" = "5941103,3L".
#pragma once

#include "../state/StateTestSupport.h"

#include "pets/CherubDataManager.h"

#include "cocos2d/base/Value.h"

#include <string>

namespace cherubtest {

constexpr int kLevelLimit = 8;

inline int cost(int quality, int level) { return (quality == 3 ? 20 : quality == 4 ? 30 : 10) * level; }

inline cocos2d::ValueMap templateRow(int quality, int type, const std::string& keys)
{
  return {{"name", cocos2d::Value("909000")}, {"recourse", cocos2d::Value("cherub_bell")},
          {"quality", cocos2d::Value(quality)},  {"icon", cocos2d::Value("icon_cherub_1.png")},
          {"attributeBuffTemplate", cocos2d::Value(keys)}, {"levelLimit", cocos2d::Value(kLevelLimit)},
          {"type", cocos2d::Value(type)}};
}

struct CherubTables {
  cocos2d::ValueMap templates;
  cocos2d::ValueMap levels;
  cocos2d::ValueMap stars;
};

inline CherubTables fixtureTables()
{
  cocos2d::ValueMap templates{{"1", cocos2d::Value(templateRow(2, 1, "a;b"))},
                              {"2", cocos2d::Value(templateRow(3, 7, "a"))},
                              {"3", cocos2d::Value(templateRow(4, 1, "c"))},
                              {"4", cocos2d::Value(templateRow(0, 1, ""))}};
  cocos2d::ValueMap levels;
  for (int level = 1; level <= kLevelLimit; ++level) {
    cocos2d::ValueMap row;
    for (int q = 1; q <= 3; ++q) {
      row["expToNextlevel" + std::to_string(q)] = cost(q + 1, level);
      row["expGive" + std::to_string(q)] = q * level;
      row["expGive" + std::to_string(q + 3)] = 100 * q * level;
    }
    row["a"] = "5941101," + std::to_string(level);
    row["b"] = "5941104," + std::to_string(2 * level);
    row["c"] = "5941103," + std::to_string(3 * level);
    levels[std::to_string(level)] = cocos2d::Value(row);
  }
  cocos2d::ValueMap stars{
      {"1", cocos2d::Value(cocos2d::ValueMap{{"levelCondition", cocos2d::Value(3)}, {"consume", cocos2d::Value(1)},
                                            {"recourse", cocos2d::Value(100)}})},
      {"2", cocos2d::Value(cocos2d::ValueMap{{"levelCondition", cocos2d::Value(5)}, {"consume", cocos2d::Value(2)},
                                            {"recourse", cocos2d::Value(200)}})}};
  return {templates, levels, stars};
}

inline void useTables(CherubDataManager* store)
{
  CherubTables tables = fixtureTables();
  store->useTables(tables.templates, tables.levels, tables.stars);
}

class CherubTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    makeFreshSave();
    CherubDataManager::resetInstance();
    useTables(store());
    game()->setLocation(1);
  }
  void TearDown() override
  {
    CherubDataManager::resetInstance();
    game()->setLocation(3);
  }

  static CherubDataManager* store() { return CherubDataManager::getInstance(); }
  // A cherub as a saved row gives it (its template fields filled), added to the list and saved.
  static CherubData* put(int id, int level, int exp, int star, int slot = 0)
  {
    CherubData* cherub = store()->addCherub(id);
    EXPECT_NE(cherub, nullptr);
    if (!cherub) return nullptr;
    cherub->level = level;
    cherub->exp = exp;
    cherub->star = star;
    cherub->gotoWar = slot;
    EXPECT_TRUE(store()->saveToDb());
    return cherub;
  }
  static std::string column(const char* name, int haveId)
  {
    return statetest::queryValue(std::string("select ") + name + " from cherub_table where cherub_hava_id = " +
                                 std::to_string(haveId));
  }
  static int rows() { return std::atoi(statetest::queryValue("select count(*) from cherub_table").c_str()); }
};

}  // namespace cherubtest
