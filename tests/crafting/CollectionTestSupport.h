// A fresh town save for the costume and album stores, with small fixture tables.
#pragma once

#include "CraftingTestSupport.h"

#include "hero/FashionManager.h"
#include "hero/PicturealbumManager.h"

#include "cocos2d.h"

#include <string>
#include <vector>

namespace collectiontest {

constexpr int kAttackBuff = 5941401;  // attack +3, a costume buff of the bundle's buff table
constexpr int kDefenceBuff = 5941402; // defence +2

// The unlock kind and its price or goods go together: a sold costume has unlock 1 and a price (101
// costs 10), one opened by goods has unlock 2, price 0 and the goods' ids. Without goods the
// openValue key is still there, holding an empty list.
inline cocos2d::ValueMap costume(int rare, int position, int unlock, int price, int buff,
                                 const std::vector<std::string>& goods = {}, const std::string& skin = "")
{
  // This list fills the openValue column; the column named open is 2 in each row.
  cocos2d::ValueVector open;
  for (const std::string& id : goods) open.emplace_back(id);
  return {{"rare", cocos2d::Value(rare)},       {"position", cocos2d::Value(position)}, {"name", cocos2d::Value("524101")},
          {"skin", cocos2d::Value(skin)},       {"icon", cocos2d::Value("icon_fashion_1001.png")},
          {"unlock", cocos2d::Value(unlock)},   {"unlockValue", cocos2d::Value(price)},  {"open", cocos2d::Value(2)},
          {"buff", cocos2d::Value(buff)},       {"openValue", cocos2d::Value(open)}};
}

// 101, 102 sold costumes of the arms; 103, 104 opened by the swords 10001 and 10010; 105 a costume
// opened by goods; 106 of rarity 5; 201 a sold helmet; 301 a golden sold armour.
inline cocos2d::ValueMap fixtureCatalogue()
{
  return {{"101", cocos2d::Value(costume(99, 1, 1, 10, kAttackBuff, {}, "sword_05"))},
          {"102", cocos2d::Value(costume(99, 1, 1, 20, 0, {}, "sword_04"))},
          {"103", cocos2d::Value(costume(4, 1, 2, 0, 0, {"10001"}))},
          {"104", cocos2d::Value(costume(3, 1, 2, 0, 0, {"10010"}))},
          {"105", cocos2d::Value(costume(99, 1, 2, 0, 0, {"10000"}))},
          {"106", cocos2d::Value(costume(5, 1, 1, 5, 0))},
          {"201", cocos2d::Value(costume(99, 2, 1, 15, kDefenceBuff, {}, "helm-2989"))},
          {"301", cocos2d::Value(costume(3, 3, 1, 8, 0, {}, "armour_05"))}};
}

// Base class for cases on the costume and album stores. Both are singletons that outlive a case,
// so they are reset on the way in and on the way out.
class CollectionTest : public craftingtest::CraftingTest {
 protected:
  void SetUp() override
  {
    CraftingTest::SetUp();
    // The stores drop their memory before the tables go, so nothing held from an earlier case
    // meets the dropped tables.
    FashionManager::resetData();
    PicturealbumManager::clearInstance();
    // A save without these tables passes as well, because of "if exists". A failed ASSERT leaves
    // this SetUp only; a derived SetUp goes on after it.
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_fashion", {}}, {"drop table if exists picture_album_table", {}}}));
  }
  void TearDown() override
  {
    FashionManager::resetData();
    PicturealbumManager::clearInstance();
    CraftingTest::TearDown();
  }
  static FashionManager* fashions() { return FashionManager::getInstance(); }
  static PicturealbumManager* album() { return PicturealbumManager::getInstance(); }
  // Gives the fixture rows to the singleton, so later calls of fashions() in the same case work on
  // them too.
  static FashionManager* fixtureFashions()
  {
    fashions()->useCatalogue(fixtureCatalogue());
    return fashions();
  }
  // Keeps the list's order, so comparing the result checks order as well as content. The entries
  // must not be null.
  static std::vector<int> ids(const std::vector<FashionData*>& list)
  {
    std::vector<int> out;
    for (const FashionData* fashion : list) out.push_back(fashion->id);
    return out;
  }
  // Reads the table itself, not the store's memory, and so shows what was really saved. In SQL a
  // null column would make the whole joined text null.
  static std::string storedRow() { return query("select fashionIds || '|' || fashionWears from table_fashion where id = 1"); }
};

}  // namespace collectiontest
