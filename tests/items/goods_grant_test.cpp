// Treasures and run rewards read the bag, and the widgets read the goods model.
#include "ItemsTestSupport.h"

#include "dungeon/views/TreasureItem.h"
#include "items/GoodsGrant.h"
#include "items/ItemsGoodsSource.h"
#include "ui/GoodsInfoSource.h"
#include "ui/LocalString.h"

using namespace itemstest;

namespace {

// Checks three readers of the goods model: a treasure without a prize, the list of goods gained in
// a run and the goods source behind the widgets. The run list depends on order, since the snapshot
// marks the start and goods added after it count as gained.
class GoodsGrant : public ItemsTest {};

// A treasure without a prize opens empty and calls back nothing.
TEST_F(GoodsGrant, ATreasureWithoutAPrizeOpensEmpty)
{
  TreasureItem* empty = TreasureItem::create();
  empty->setType(TreasureItem::MONSTER);
  bool called = false;
  empty->openIt([&called](bool) { called = true; });
  EXPECT_TRUE(empty->isOpened());
  EXPECT_FALSE(empty->hasPendingGoods());
  EXPECT_FALSE(called);
}

TEST_F(GoodsGrant, RunRewardsListTheGoodGoodsGainedSinceTheRunBegan)
{
  manager()->snapshotBagGoods(1, false);
  ASSERT_TRUE(add(10001));   // rarity 3
  ASSERT_TRUE(add(210001));  // rarity 1
  ASSERT_TRUE(add(90011));   // codex page, rarity 4
  std::vector<int> ids;
  for (const RunRewardInfo::Goods& goods : goodsgrant::gainedGoods()) {
    ids.push_back(goods.goodsId);
    EXPECT_TRUE(goods.makeView) << "shown as its goods view";
  }
  // Sorted so that the order of the gained list does not matter. 210001 with rarity 1 is left out,
  // while rarities 3 and 4 are listed.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{10001, 90011}));
}

TEST_F(GoodsGrant, TheWidgetsSeeTheTablesAndTheBag)
{
  GoodsInfoSource* source = GoodsInfoSource::getInstance();
  EXPECT_EQ(source, ItemsGoodsSource::getInstance());
  const auto blade = source->findGoods(10010);
  ASSERT_TRUE(blade.has_value());
  EXPECT_EQ(blade->name, LocalString::getLocalString("620010"));
  EXPECT_EQ(blade->iconFrame, "icon_equip_sword_4.png");
  EXPECT_EQ(blade->equipmentPart, 1);
  EXPECT_EQ(blade->atkMin, 5);
  EXPECT_EQ(blade->atkMax, 9);
  EXPECT_FLOAT_EQ(blade->speed, 1.0f);
  const auto potion = source->findGoods(90001);
  ASSERT_TRUE(potion.has_value());
  EXPECT_EQ(potion->goodsType, 1);
  EXPECT_EQ(potion->itemTableType, 4);
  EXPECT_FALSE(source->findGoods(424242).has_value());

  ASSERT_TRUE(add(90001, 2));
  ASSERT_TRUE(add(90001, 2, true));
  EXPECT_EQ(source->countOf(90001), 4);
  // A use is all or nothing: 5 of the 4 held is refused and takes none.
  EXPECT_FALSE(source->useGoods(90001, 5));
  EXPECT_EQ(source->countOf(90001), 4);
  // Using 3 takes both unmarked pieces and 1 of the 2 marked ones. The stored sum must then also
  // be 1, so the tables follow the change in memory.
  EXPECT_TRUE(source->useGoods(90001, 3));
  EXPECT_EQ(manager()->findBagItem(90001, false), nullptr) << "the unmarked stack goes first";
  EXPECT_EQ(manager()->findBagItem(90001, true)->getHaveNum(), 1);
  EXPECT_EQ(queryInt("select sum(have_num) from item_base2"), 1);
}

}  // namespace
