// The bag's room, stacking, the adding, splitting and removing operations, wearing and suits.
#include "ItemsTestSupport.h"
#include "../support/LogCapture.h"
#include "cocos2d/testing/LogGuard.h"

#include "items/SuitStateLink.h"
#include "ui/LocalString.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace itemstest;

namespace {

// Fixture for the cases that start from an empty bag. Removing the start pieces also clears their
// wearing, so slot counts, list positions such as at(0) and row counts in the cases begin at zero.
class Bag : public ItemsTest {
 protected:
  void SetUp() override
  {
    // Has to come first: the loop below empties the bag that the base set-up leaves behind. Run
    // the other way round, the start pieces would still be there when the case begins.
    ItemsTest::SetUp();
    // The two start pieces are in the bag and worn by the start wearer; start each case empty.
    for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->removeGoods(goods));
  }

  // Takes up exactly count slots, because equipment does not stack. The bag must have that much
  // room beforehand. A failed ASSERT leaves only this helper, not the calling test, so a refused
  // add shows up as a failure here while the test body runs on.
  static void fillWithEquipment(int count)
  {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(add(10001));
  }
};

// Checks three answers against one table: the room query, the overflow count and the full check.
// Worked through for the first row: 40 held + 5 asked - 3 worn = 42, which is not below 2 * 21, so
// there is no room, yet nothing lies above 42, so the overflow is 0. With 6 asked the sum is 43
// and the overflow 1.
TEST_F(Bag, RoomIsPagesOfTwentyOneLessTheWornPieces)
{
  struct Case {
    int pages;
    int held;
    int worn;
    int asked;
    bool room;
    int overflow;
  };
  // capacity = pages * 21; room while held + asked - worn < capacity, so the last slot of a page
  // stays free; overflow = held + asked - worn - capacity when positive.
  const Case cases[] = {{2, 40, 3, 5, false, 0}, {2, 40, 3, 4, true, 0}, {2, 40, 3, 6, false, 1},
                        {1, 21, 0, 1, false, 1}, {1, 20, 0, 1, false, 0}, {1, 19, 0, 1, true, 0},
                        {1, 21, 1, 1, false, 0}, {1, 21, 2, 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pages << " pages " << c.held << " held " << c.worn << " worn " << c.asked);
    // The bag changes while the loop runs, so the list being walked has to be one that a removal
    // does not shorten. The worn pieces of the last round go here too, which keeps their wearers
    // from leaking into the next round.
    for (GoodsData* goods : manager()->getGoodsVec(1000)) manager()->removeGoods(goods);
    // Raised for the filling only. The round before may have left a single page, in which forty
    // pieces could not be added; the page count under test is set after the bag is filled and the
    // pieces are worn.
    game()->setBagPageCount(100);
    fillWithEquipment(c.held);
    const auto bag = manager()->getGoodsVec(0);
    // A different wearer for each piece: the pieces are all of one part, and a wearer who puts on
    // a second piece of a part loses the first. With one shared wearer the worn count would stay
    // at 1.
    for (int i = 0; i < c.worn; ++i) manager()->wearEquipment(dynamic_cast<EquipmentData*>(bag.at(i)), 100 + i);
    game()->setBagPageCount(c.pages);
    EXPECT_EQ(manager()->hasBagSpace(c.asked), c.room);
    EXPECT_EQ(manager()->getBagOverflowCount(c.asked), c.overflow);
    // The full check keeps no slot free, unlike the room query. With one page and 20 held, a
    // question for one more is answered with no room, but the bag is not full; it is full at 21
    // held and, with one of those worn, is back at 20 of 21.
    EXPECT_EQ(manager()->isBagFull(), c.held - c.worn >= c.pages * 21);
  }
}

TEST_F(Bag, AFullBagRefusesNewGoodsButStacksOwnedItems)
{
  // One page is 21 slots. The potion stack and nineteen pieces use 20 of them, so one slot is left
  // for the checks that follow.
  game()->setBagPageCount(1);
  ASSERT_TRUE(add(90001, 3));
  fillWithEquipment(19);
  EXPECT_FALSE(manager()->hasBagSpace(1)) << "a count query keeps the last slot free";
  EXPECT_TRUE(add(10001)) << "a goods added takes the last free slot";
  EXPECT_TRUE(manager()->isBagFull());
  EXPECT_FALSE(add(10001)) << "equipment never stacks";
  EXPECT_FALSE(add(90002)) << "a new item needs a slot";
  EXPECT_FALSE(add(90001, 1, true)) << "the other gold-point mark is another stack";
  // Accepted although no slot is free: the unmarked stack of 3 already exists and grows by 5 to 8,
  // in memory as well as in its table row.
  EXPECT_TRUE(add(90001, 5));
  EXPECT_EQ(manager()->getItemCount(90001), 8);
  EXPECT_EQ(queryInt("select have_num from item_base2 where goods_id = 90001"), 8);
  // A null template is refused with false instead of being read.
  EXPECT_TRUE(manager()->addGoods(1, nullptr, true) == false);
}

// A list fits while each goods that needs a slot finds one free, the last free slot included; goods
// of the list do not stack onto each other.
TEST_F(Bag, AListFitsIntoEveryFreeSlotUpToTheLast)
{
  game()->setBagPageCount(1);
  ASSERT_TRUE(add(90001, 3));
  // Eighteen pieces and the potion stack make 19 of 21.
  fillWithEquipment(18);  // two slots free
  const auto listOf = [](std::initializer_list<int> ids) {
    cocos2d::Vector<GoodsData*> list;
    // Builds the goods without adding them to the bag, so the list under question does not change
    // the number of free slots. The list holds a reference to each of them while it is being asked
    // about.
    for (int id : ids) list.pushBack(manager()->createGoodsData(1, id, true, false));
    return list;
  };
  struct Case {
    const char* what;
    // The arrays behind these lists live as long as the cases table, because brace initialisation
    // of an aggregate extends them. If Case were given a constructor, they would end with the
    // initialising expression and the loop would read dead memory.
    std::initializer_list<int> ids;
    bool fits;
  };
  // Slots needed against two free ones: the owned potion costs none, so the third row needs 2. In
  // the fourth row the two 90002 do not share a slot, which makes 3.
  const Case cases[] = {
      {"two pieces into two free slots", {10001, 10001}, true},
      {"three pieces into two", {10001, 10001, 10001}, false},
      {"an owned item stacks and needs none", {10001, 90001, 10001}, true},
      {"two new items of one id need two", {90002, 90002, 10001}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager()->hasBagSpaceFor(listOf(c.ids)), c.fits) << c.what;
  }
  // Now 20 of 21 slots are used. Unlike the count query, the list query may use up the last one.
  fillWithEquipment(1);
  EXPECT_TRUE(manager()->hasBagSpaceFor(listOf({10001}))) << "the last free slot";
  EXPECT_TRUE(manager()->hasBagSpaceFor(listOf({90001}))) << "a stack onto an owned item";
  // With 21 of 21 used, a list passes only if it needs no slot of its own, as the potion does by
  // joining its owned stack.
  fillWithEquipment(1);
  EXPECT_FALSE(manager()->hasBagSpaceFor(listOf({10001})));
  EXPECT_TRUE(manager()->hasBagSpaceFor(listOf({90001})));
}

// Moves a whole bag over and back, checking that memory and the tables agree: rows of the
// warehouse are in the tables ending in 1, rows of the bag in those ending in 2.
TEST_F(Bag, WarehouseRoomIsPagesOfTenAndStacksByGoodsId)
{
  ASSERT_TRUE(add(90001, 2));
  fillWithEquipment(20);
  // Twenty pieces and one stack go in, one more than the twenty places. The move itself does not
  // refuse the 21st, so a caller that wants the limit kept has to ask hasWarehouseSpaceFor first.
  for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->switchWarehouse(1, goods));
  EXPECT_EQ(manager()->getGoodsVec(1004).size(), 21);
  EXPECT_FALSE(manager()->hasWarehouseSpaceFor(goodsOf(10001))) << "21 of 20 places used";
  EXPECT_TRUE(manager()->hasWarehouseSpaceFor(goodsOf(90001))) << "it stacks";
  EXPECT_FALSE(manager()->hasWarehouseSpaceFor(goodsOf(90002)));
  EXPECT_EQ(queryInt("select count(*) from equip_base1"), 20);
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), 0);
  // Back to the bag, the item onto an owned stack whatever its mark.
  ASSERT_TRUE(add(90001, 1, true));
  // The stored stack of 2 is unmarked and the bag's stack of 1 is marked. Moving back matches by
  // goods id alone, so they join to 3, where adding a new goods would have kept the marks apart.
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->findWarehouseGoods(90001)));
  EXPECT_EQ(manager()->getItemCount(90001), 3);
  EXPECT_EQ(queryInt("select count(*) from item_base1"), 0);
  EXPECT_EQ(queryInt("select count(*) from item_base2 where goods_id = 90001"), 1) << "one stack";
}

// Covers the merge on the way into the warehouse. Two stacks of one id meet there, and the one
// that moves has to disappear from the bag's list and from the bag's table, or its count would
// exist twice after the next load.
TEST_F(Bag, AnItemMovedOntoAWarehouseStackAddsItsCountAndLeavesNoRowBehind)
{
  ASSERT_TRUE(add(90001, 2));
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->findBagItem(90001, false)));
  ASSERT_TRUE(add(90001, 3));
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->findBagItem(90001, false)));
  EXPECT_EQ(manager()->findBagItem(90001, false), nullptr);
  ASSERT_EQ(manager()->getGoodsVec(1004).size(), 1u);
  // The first move stores 2 and opens the stack; the second finds it and adds 3.
  EXPECT_EQ(manager()->findWarehouseGoods(90001)->getHaveNum(), 2 + 3);
  EXPECT_EQ(queryInt("select count(*) from item_base2"), 0) << "the moving stack's row is deleted";
  EXPECT_EQ(queryInt("select count(*) from item_base1"), 1);
  EXPECT_EQ(queryInt("select have_num from item_base1 where goods_id = 90001"), 5);
}

// Wearing is tied to the bag: both ways out of it, into the warehouse and onto a display, have to
// clear the wearer. The record itself stays the same object, which is why the old pointers can be
// asked afterwards.
TEST_F(Bag, AWornPieceIsTakenOffWhenItIsStoredOrDisplayed)
{
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(20001));
  // Counts on the equipment list giving the pieces in the order they were added. The casts show
  // only that both are equipment, not which is which.
  auto* blade = dynamic_cast<EquipmentData*>(manager()->getGoodsVec(0).at(0));
  auto* cap = dynamic_cast<EquipmentData*>(manager()->getGoodsVec(0).at(1));
  ASSERT_TRUE(blade && cap);
  manager()->wearEquipment(blade, 0);
  manager()->wearEquipment(cap, 0);
  // Two pieces of different parts can be on one wearer together; pieces of one part would have
  // left a single entry.
  ASSERT_EQ(manager()->getWearEquipments(0).size(), 2);
  ASSERT_TRUE(manager()->switchWarehouse(1, blade));
  EXPECT_FALSE(blade->isWorn());
  ASSERT_TRUE(manager()->switchHomeDisplay(cap, false));
  EXPECT_FALSE(cap->isWorn());
  EXPECT_TRUE(manager()->getWearEquipments(0).empty()) << "a stored piece is worn by nobody";
}

TEST_F(Bag, ACodexPageNeverStacksInTheWarehouse)
{
  // One page is ten places, filled exactly by the codex page and the nine pieces added next.
  game()->setWarehousePageCount(1);
  ASSERT_TRUE(add(90011));
  fillWithEquipment(9);
  for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->switchWarehouse(1, goods));
  ASSERT_EQ(manager()->getGoodsVec(1004).size(), 10u);
  ASSERT_NE(manager()->findWarehouseGoods(90011), nullptr);
  // The stored page of the same id does not help here, while a potion in that position would be
  // accepted as a stack.
  EXPECT_FALSE(manager()->hasWarehouseSpaceFor(goodsOf(90011))) << "a full warehouse, and a codex page needs its own place";
  // Moved in all the same, a second page stands beside the first.
  ASSERT_TRUE(add(90011));
  // As with other goods, the move does not check the room. The result is eleven entries in ten
  // places and two separate rows for the id, not one row with a count of 2.
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->findBagItem(90011, false)));
  EXPECT_EQ(manager()->getGoodsVec(1004).size(), 11u);
  EXPECT_EQ(queryInt("select count(*) from item_base1 where goods_id = 90011"), 2);
}

// Puts a type 9 and a type 10 potion into use and asks for goods of types 9, 7 and 10. The answer
// depends on two things at once: the type must be one of the plus types, and a plus of that same
// type must be in use.
TEST_F(Bag, OnlyThePlusTypesSevenToNineAskForAPlusOfTheirType)
{
  // The potions of each item type, from the item table.
  std::map<int, int> idOfType;
  // Picks the ids by the type the item table gives them, so the test does not tie an id to a type.
  // The later checks index this map, and the assertion below makes sure the three types they use
  // were found.
  for (int id : {110010, 110020, 110030, 110040, 110050}) {
    if (GoodsData* goods = goodsOf(id)) idOfType[goods->getItemType()] = id;
  }
  for (int type : {7, 9, 10}) ASSERT_TRUE(idOfType.count(type)) << "no potion of type " << type;
  // Writes the row directly and then loads it, which sets the list in use without going through
  // the adding of items. The zero in the third column is an empty place and yields no entry, hence
  // the two goods in kind 3.
  ASSERT_TRUE(DataController::excSqlVec({{"delete from " + EquipmentManager::itemPlusTableName() + " ;", {}},
                                         {"insert into " + EquipmentManager::itemPlusTableName() +
                                              " (one, two, three) values (?, ?, 0) ;",
                                          {std::to_string(idOfType[9]), std::to_string(idOfType[10])}}}));
  manager()->loadItemPlusUse(1);
  ASSERT_EQ(manager()->getGoodsVec(3).size(), 2u);
  EXPECT_TRUE(manager()->hasSameTypeItem(dynamic_cast<ItemData*>(goodsOf(idOfType[9]))));
  // Type 7 is a plus type, but none of that type is in use.
  EXPECT_FALSE(manager()->hasSameTypeItem(dynamic_cast<ItemData*>(goodsOf(idOfType[7]))));
  EXPECT_FALSE(manager()->hasSameTypeItem(dynamic_cast<ItemData*>(goodsOf(idOfType[10])))) << "type 10 is no plus";
  // A full save writes the pluses in use only into a run's tables; outside a run their table is emptied.
  const std::string plusRow = "select one || ',' || two || ',' || three from " + EquipmentManager::itemPlusTableName();
  // Outside a run the save empties the table and leaves the list in memory as it is. That is what
  // lets the second save, made under a run's flags, write the same two ids back.
  ASSERT_TRUE(manager()->saveAllGoods(1));
  EXPECT_EQ(queryValue(plusRow), "");
  // These two flags together make up a run's state: the temporary tables are in use and changes
  // are not written through. Both are set back before the plus list is cleared and loaded again.
  manager()->setUseTempTable(true);
  manager()->setWhriteToDb(false);
  ASSERT_TRUE(manager()->saveAllGoods(1));
  manager()->setUseTempTable(false);
  manager()->setWhriteToDb(true);
  EXPECT_EQ(queryValue(plusRow), std::to_string(idOfType[9]) + "," + std::to_string(idOfType[10]) + ",0");
  ASSERT_TRUE(manager()->clearItemPlusUse());
  manager()->loadItemPlusUse(1);
}

// The first half shows what joins a stack; the second half shows that equipment is copied from its
// template, with a have id of its own but the same random attributes.
TEST_F(Bag, ItemsStackByIdAndMarkWhileEquipmentAndCodexPagesStandAlone)
{
  ASSERT_TRUE(add(90001, 3));
  ASSERT_TRUE(add(90001, 5));
  ASSERT_TRUE(add(90001, 2, true));
  // The asked count of 4 is not kept: a codex page is added as a single piece, so two calls give
  // two records of count 1.
  ASSERT_TRUE(add(90011, 4));
  ASSERT_TRUE(add(90011, 4));
  EXPECT_EQ(manager()->findBagItem(90001, false)->getHaveNum(), 8);
  EXPECT_EQ(manager()->findBagItem(90001, true)->getHaveNum(), 2);
  int codexPages = 0;
  for (GoodsData* goods : manager()->getGoodsVec(1002)) {
    if (goods->getGoodsId() == 90011) {
      ++codexPages;
      EXPECT_EQ(goods->getHaveNum(), 1);
      EXPECT_EQ(dynamic_cast<ItemData*>(goods)->getNewSuitId(), 1) << "the codex drop list has one entry";
    }
  }
  EXPECT_EQ(codexPages, 2);
  // Two stacks of the id are in the bag here, and the unmarked one is the one to be used up.
  EXPECT_EQ(manager()->findUsableItem(90001), manager()->findBagItem(90001, false));

  // Serves as a template. The bag builds its own record from it, so changing the sample later
  // would not change the owned piece.
  GoodsData* sample = goodsOf(210004);
  ASSERT_TRUE(manager()->addGoods(1, sample, true));
  GoodsData* owned = manager()->getGoodsVec(0).at(0);
  EXPECT_NE(owned, sample);
  EXPECT_NE(owned->getHaveId(), sample->getHaveId());
  EXPECT_EQ(owned->getHaveNum(), 1);
  ASSERT_EQ(dynamic_cast<EquipmentData*>(owned)->getRandAttrs().size(), 3);
  for (ssize_t i = 0; i < 3; ++i) {
    // Compares the attribute values, not the records. They would differ if the bag rolled new
    // random attributes instead of taking over those of the template.
    EXPECT_EQ(dynamic_cast<EquipmentData*>(owned)->getRandAttrs().at(i)->getAttrsMap(),
              dynamic_cast<EquipmentData*>(sample)->getRandAttrs().at(i)->getAttrsMap())
        << "the random records pass over";
  }
  EXPECT_TRUE(owned->getWasNew());
  // A template with a count of 0 is refused.
  EXPECT_TRUE(manager()->addGoods(1, goodsOf(90001, 0), true) == false);
}

// The start lists: equipment the bag lacks, items as gold-point stacks (joining the bag's gold-point
// stack of the id), item pluses only; empty entries are skipped, other kinds left out.
TEST_F(Bag, StartListsAddWhatTheBagLacksAndStackGoldPointItems)
{
  ASSERT_TRUE(add(90001, 4));
  // Four entries between the semicolons: two empty ones and the same id twice. The first 210004 is
  // added; by the second the bag has it, so one piece comes out.
  manager()->addStartEquipments(";210004;;210004");
  int pieces = 0;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() != 210004) continue;
    ++pieces;
    EXPECT_EQ(goods->getHaveNum(), 1);
    EXPECT_TRUE(goods->getWasNew());
  }
  EXPECT_EQ(pieces, 1) << "an owned piece is not given again";

  // 90001 appears twice with an empty entry between: 3 opens the gold-point stack and 2 more join
  // it, while the unmarked 4 are not touched. 210005 is equipment and so has no place in an item
  // list.
  manager()->addStartItems("90001:3;;90001:2;210005:2");
  ItemData* marked = manager()->findBagItem(90001, true);
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->getHaveNum(), 5) << "3, then 2 more on the gold-point stack";
  EXPECT_TRUE(marked->getWasNew());
  EXPECT_EQ(queryInt("select have_num from item_base2 where have_id = " + std::to_string(marked->getHaveId())), 5);
  EXPECT_EQ(manager()->findBagItem(90001, false)->getHaveNum(), 4) << "the unmarked stack is left alone";
  // pieces is still 1 from the count above, so an equipment list of the same size means that
  // 210005 was not added.
  EXPECT_EQ(pieces, static_cast<int>(manager()->getGoodsVec(0).size())) << "no equipment from the item list";

  manager()->addStartItemPluses("110010;90003");
  EXPECT_EQ(manager()->getItemCount(110010), 1);
  EXPECT_EQ(manager()->getItemCount(90003), 0) << "not an item plus";

  // The bad count is logged, and this object permits that text for as long as it lives. It has to
  // be a named variable: a temporary would be gone before the call below logs.
  const cocos2d::testing::LogAllowance bad("is not a whole number");
  // Two malformed entries: one whose count is not a number and one with no count. Neither adds an
  // item, and neither is read as a count of 1.
  manager()->addStartItems("90003:x;90003");
  EXPECT_EQ(manager()->getItemCount(90003), 0);
}

// Adding a list is all or nothing, for two different reasons to refuse: not enough slots, and an
// id that cannot be created. In both cases neither memory nor the tables may show the part that
// would have worked.
TEST_F(Bag, AListGoesInWholeOrNotAtAll)
{
  game()->setBagPageCount(1);
  fillWithEquipment(19);  // two slots free
  cocos2d::Vector<GoodsData*> list;
  // Three slots needed and two free. The first two would fit by themselves, so a bag that filled
  // up entry by entry would end at 21 instead of staying at 19.
  for (int id : {10001, 90002, 10001}) list.pushBack(goodsOf(id));
  EXPECT_FALSE(manager()->addGoodsList(1, list, true));
  EXPECT_EQ(bagSize(), 19);
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), 19);
  // Leaves one piece and one potion, which fit exactly. They are added at the end to show that the
  // refusals left the bag usable.
  list.popBack();
  // A goods id of an item class with no table row refuses the whole list too.
  cocos2d::Vector<GoodsData*> unknown;
  unknown.pushBack(goodsOf(10001));
  GoodsData* stray = goodsOf(90001);
  // The id is changed after creation, since an id without a table entry cannot be used to create
  // goods. Its class still says item, so the refusal comes from the table lookup and not from the
  // kind of goods.
  stray->setGoodsId(99999);
  unknown.pushBack(stray);
  ASSERT_TRUE(manager()->hasBagSpaceFor(unknown)) << "refused for its id, not for room";
  // The valid piece stands before the stray one in the list, so an unchanged bag size shows that
  // the ids are checked before the first goods goes in.
  EXPECT_FALSE(manager()->addGoodsList(1, unknown, true));
  EXPECT_EQ(bagSize(), 19);
  EXPECT_TRUE(manager()->addGoodsList(1, list, true));
  EXPECT_EQ(bagSize(), 21);
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), 20);
  EXPECT_EQ(queryInt("select count(*) from item_base2"), 1);
}

// The goods of a list that the bag did not hold before.
template <typename T>
T* newcomer(const cocos2d::Vector<GoodsData*>& before, const cocos2d::Vector<GoodsData*>& after)
{
  // Compares pointers, so goods that merely grew on an owned stack do not count as new. It returns
  // the first one found, and null if that one is not of type T.
  for (GoodsData* goods : after) {
    if (!before.contains(goods)) return dynamic_cast<T*>(goods);
  }
  // Reached when the add stacked or was refused. Callers therefore check the result before they
  // rely on the goods being a new record.
  return nullptr;
}

// The snapshot fixes what the run starts with; kind 1003 then lists what came later with a quality
// of 3 or more. Equipment is recognised by its have id, items by goods id and mark, so a second
// 10001 is new while more of a known stack is not.
TEST_F(Bag, TheRunsGoodGoodsAreTheNewOnesAboveQualityTwo)
{
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(90001));
  ItemData* keptItem = manager()->findBagItem(90001, false);
  ASSERT_NE(keptItem, nullptr);
  // Taken before anything else is added. Goods added earlier count as known from here on, whatever
  // quality they are given afterwards.
  manager()->snapshotBagGoods(1, false);
  auto before = manager()->getGoodsVec(1000);
  ASSERT_TRUE(add(10001));
  GoodsData* gained = newcomer<GoodsData>(before, manager()->getGoodsVec(1000));
  ASSERT_NE(gained, nullptr);
  gained->setRare(3);
  before = manager()->getGoodsVec(1000);
  ASSERT_TRUE(add(10010));
  // Quality 2 is the highest that is still left out. The piece is new, so its quality alone keeps
  // it off the list.
  newcomer<GoodsData>(before, manager()->getGoodsVec(1000))->setRare(2);
  before = manager()->getGoodsVec(1000);
  ASSERT_TRUE(add(90001, 1, true));
  GoodsData* marked = newcomer<GoodsData>(before, manager()->getGoodsVec(1000));
  ASSERT_NE(marked, nullptr);
  marked->setRare(3);
  // Raised after the snapshot, so the stack would qualify by quality. It stays out because its
  // goods id and mark were already known.
  keptItem->setRare(3);
  ASSERT_GT(manager()->getGoodsVec(0).at(0)->getRare(), 2) << "the held piece counts by quality, is known by its have id";
  const auto good = manager()->getGoodsVec(1003);
  // The held piece (known), the quality-2 piece, the held stack (same id and mark) stay out.
  ASSERT_EQ(good.size(), 2u);
  EXPECT_EQ(good.at(0), gained);
  EXPECT_EQ(good.at(1), marked) << "the other gold-point mark is a new stack";
}

// Kind 1005 walks the owned pets: the battle pet's own piece stays, pet equipment worn by a pet
// other than the one at hand goes; unworn pieces, other equipment and items always stay.
TEST_F(Bag, TheShopsBagListLeavesOutPetEquipmentThatOtherPetsWear)
{
  // Goods id of a piece of pet equipment; the three copies differ only in who wears them.
  constexpr int kCollar = 120001;
  auto before = manager()->getGoodsVec(1000);
  // Uses EXPECT because the lambda returns a value, and ASSERT would need a function returning
  // void. A failed add gives null, which the assertion on the four pointers catches.
  const auto addOne = [&](int goodsId) {
    before = manager()->getGoodsVec(1000);
    EXPECT_TRUE(add(goodsId));
    return newcomer<EquipmentData>(before, manager()->getGoodsVec(1000));
  };
  EquipmentData* first = addOne(kCollar);
  EquipmentData* second = addOne(kCollar);
  EquipmentData* loose = addOne(kCollar);
  EquipmentData* blade = addOne(10001);
  ASSERT_TRUE(first && second && loose && blade);
  ASSERT_TRUE(add(90001));
  manager()->wearEquipment(first, 7);
  manager()->wearEquipment(second, 8);
  // The blade is on pet 8 as well but is not pet equipment, so it has to appear in each of the
  // lists below, whichever pets are walked.
  manager()->wearEquipment(blade, 8);
  const auto shown = [&](std::optional<int> battle, std::vector<int> pets) {
    // Captures copies, because the manager keeps the source after this call has returned and the
    // parameters are gone.
    manager()->setPetWearersSource([=] { return EquipmentManager::PetWearers{battle, pets}; });
    std::vector<GoodsData*> out;
    for (GoodsData* goods : manager()->getGoodsVec(1005)) out.push_back(goods);
    std::sort(out.begin(), out.end());
    return out;
  };
  ItemData* potion = manager()->findBagItem(90001, false);
  // Compared as sets: the bag's own sort order is another test's matter.
  const auto List = [](std::vector<GoodsData*> goods) {
    std::sort(goods.begin(), goods.end());
    return goods;
  };
  // The battle pet 7 wears the first collar, which stays; the second is on pet 8 and goes. The
  // loose collar has no wearer to exclude it.
  EXPECT_EQ(shown(7, {7, 8}), List({first, loose, blade, potion})) << "the battle pet's piece stays";
  EXPECT_EQ(shown(8, {7, 8}), List({second, loose, blade, potion})) << "decided at the first pet";
  // Without a battle pet there is no exception. The first collar is not worn by 8 and the second
  // is not worn by 7, so each is dropped at one of the two pets.
  EXPECT_EQ(shown(std::nullopt, {7, 8}), List({loose, blade, potion})) << "each piece meets a pet that does not wear it";
  // Pet 7 is the only one walked. It wears the first collar, which stays, but not the second,
  // which goes.
  EXPECT_EQ(shown(std::nullopt, {7}), List({first, loose, blade, potion})) << "its own wearer is the only pet";
  // With an empty pet list there is no step at which a piece could be dropped, so all five goods
  // remain.
  EXPECT_EQ(shown(7, {}), List({first, second, loose, blade, potion})) << "no pets to walk";
  // Clearing the source gives the same full list as having no pets, and leaves no callback of this
  // test in the manager.
  manager()->setPetWearersSource(nullptr);
  EXPECT_EQ(manager()->getGoodsVec(1005).size(), 5u);
  EXPECT_EQ(manager()->getGoodsVec(1000).size(), 5u) << "kind 1000 leaves nothing out";
}

// The order of the keys matters as much as their directions. Each pair of neighbours is decided by
// a single key, so a swapped key or a wrong direction changes the string at a place that points to
// the cause.
TEST_F(Bag, TheBagSortsEachKeyInItsOwnDirection)
{
  struct Row {
    char name;
    int part, rare, level, goodsId, haveId;
  };
  // In the expected order: each row differs from the one before it in one key; the id's class is the part.
  const Row rows[] = {{'A', 1, 4, 9, 10010, 50}, {'B', 1, 3, 9, 10001, 60}, {'C', 1, 3, 2, 10001, 70},
                      {'D', 1, 3, 2, 10001, 40}, {'E', 1, 3, 2, 10010, 90}, {'F', 2, 5, 9, 20001, 10}};
  // Have ids are unique in the table, so they can carry the row's letter through the sort.
  std::map<int, char> nameOfHaveId;
  // Adds E, A, F, C, B, D. An unsorted list could therefore not pass by chance.
  for (int i : {4, 0, 5, 2, 1, 3}) {
    const Row& row = rows[i];
    const auto before = manager()->getGoodsVec(0);
    ASSERT_TRUE(add(row.goodsId));
    GoodsData* goods = newcomer<GoodsData>(before, manager()->getGoodsVec(0));
    ASSERT_NE(goods, nullptr);
    // The part is not set by the test but comes with the goods id, so it is checked against the
    // table instead.
    ASSERT_EQ(goods->getPart(), row.part);
    // Written after the add, replacing what the goods table and the id counter supplied, so the
    // sort sees exactly the row's values.
    goods->setRare(row.rare);
    goods->level = row.level;
    goods->setHaveId(row.haveId);
    nameOfHaveId[row.haveId] = row.name;
  }
  // Traced: A has quality 4 against 3; B has level 9 against 2; C has have id 70 against 40; D has
  // the lower goods id although its have id is the smaller one; F has the best quality but part 2,
  // so it comes last.
  manager()->sortBagEquipments();
  std::string order;
  for (GoodsData* goods : manager()->getGoodsVec(0)) order += nameOfHaveId[goods->getHaveId()];
  EXPECT_EQ(order, "ABCDEF") << "part up, quality down, level down, goods id up, have id down";

  // Items: goods kind first, then the same keys without the part.
  const Row items[] = {{'a', 0, 4, 1, 90002, 20}, {'b', 0, 3, 5, 90001, 21}, {'c', 0, 3, 1, 90001, 22},
                       {'d', 0, 3, 1, 90002, 23}, {'e', 0, 5, 9, 90030, 24}};
  // Adds d, b, e, a, c. The letters go into the same map as above, which works because the have
  // ids 20 to 24 do not occur among the equipment rows.
  for (int i : {3, 1, 4, 0, 2}) {
    const Row& row = items[i];
    const auto before = manager()->getGoodsVec(1002);
    // Odd indices are added with the gold-point mark, which makes b and d marked and a and c
    // unmarked. Each id with two rows thus gets two stacks; with equal marks the second add would
    // join the first and newcomer would return null.
    ASSERT_TRUE(add(row.goodsId, 1, i % 2 == 1));
    GoodsData* goods = newcomer<GoodsData>(before, manager()->getGoodsVec(1002));
    ASSERT_NE(goods, nullptr) << row.name;
    goods->setRare(row.rare);
    goods->level = row.level;
    goods->setHaveId(row.haveId);
    nameOfHaveId[row.haveId] = row.name;
  }
  // Traced: a leads by quality 4, b follows with level 5, c and d tie on quality and level and are
  // parted by the goods id, and e is last for its kind in spite of quality 5 and level 9.
  manager()->sortBagItems();
  order.clear();
  for (GoodsData* goods : manager()->getGoodsVec(1002)) order += nameOfHaveId[goods->getHaveId()];
  EXPECT_EQ(order, "abcde") << "goods kind 2 (item type 1) after kind 1 whatever its quality";
}

// The warehouse sorts by goods kind, part, quality down, level down, goods id up, have id down.
TEST_F(Bag, TheWarehouseSortsEachKeyInItsOwnDirection)
{
  struct Row {
    char name;
    int goodsId, rare, level, haveId;
  };
  // In the expected order: each row differs from the one before it in its first differing key.
  const Row rows[] = {{'A', 10001, 4, 1, 50}, {'B', 10001, 3, 9, 60}, {'C', 10001, 3, 2, 80}, {'D', 10001, 3, 2, 30},
                      {'E', 10010, 3, 2, 90}, {'F', 20001, 5, 1, 70}, {'G', 90001, 5, 1, 10}, {'H', 90030, 5, 1, 20}};
  std::map<int, char> nameOfHaveId;
  // Adds H, D, A, F, B, G, E, C, so both goods kinds and both parts arrive mixed.
  for (int i : {7, 3, 0, 5, 1, 6, 4, 2}) {
    const Row& row = rows[i];
    const auto before = manager()->getGoodsVec(1000);
    ASSERT_TRUE(add(row.goodsId)) << row.name;
    GoodsData* goods = newcomer<GoodsData>(before, manager()->getGoodsVec(1000));
    ASSERT_NE(goods, nullptr) << row.name;
    goods->setRare(row.rare);
    goods->level = row.level;
    goods->setHaveId(row.haveId);
    nameOfHaveId[row.haveId] = row.name;
    // The keys are set while the goods is still in the bag, and it is moved out before the next
    // add. The bag is therefore empty again each round and newcomer has a single candidate.
    ASSERT_TRUE(manager()->switchWarehouse(1, goods)) << row.name;
  }
  manager()->sortWarehouseGoods();
  std::string order;
  for (GoodsData* goods : manager()->getGoodsVec(1004)) order += nameOfHaveId[goods->getHaveId()];
  // The equipment comes before the items: F leads G although both have quality 5. G comes before H
  // by goods kind, although H has the higher have id.
  EXPECT_EQ(order, "ABCDEFGH") << "kind up, part up, quality down, level down, goods id up, have id down";
}

// Score setter of the test's own, for goods whose attribute score would be worked out elsewhere.
struct ScoredGoods : GoodsData {
  // Naming the member through the derived class is the form that the access rules allow for a
  // protected member. The resulting pointer still belongs to GoodsData, so it can be applied to
  // goods that are not a ScoredGoods, without a cast.
  static void set(GoodsData* goods, int score) { (goods->*(&ScoredGoods::setScore))(score); }
};

// Kinds 1 and 2 part the bag items by goods kind; kind 1008 holds what wearer 9999 wears; the score
// sum counts equipment only; a warehouse page holds ten.
TEST_F(Bag, KindsOfTheGoodsListsScoreSumAndWarehousePages)
{
  ASSERT_TRUE(add(90001));  // goods kind 1
  ASSERT_TRUE(add(90030));  // item type 1: goods kind 2
  const auto ids = [](int kind) {
    std::vector<int> out;
    for (GoodsData* goods : manager()->getGoodsVec(kind)) out.push_back(goods->getGoodsId());
    return out;
  };
  EXPECT_EQ(ids(1), std::vector<int>{90001});
  EXPECT_EQ(ids(2), std::vector<int>{90030});

  auto before = manager()->getGoodsVec(0);
  ASSERT_TRUE(add(10001));
  auto* extra = newcomer<EquipmentData>(before, manager()->getGoodsVec(0));
  before = manager()->getGoodsVec(0);
  ASSERT_TRUE(add(20001));
  auto* own = newcomer<EquipmentData>(before, manager()->getGoodsVec(0));
  ASSERT_TRUE(extra && own);
  // The two pieces get different wearers, which is what lets kind 1008 tell them apart: it shows
  // the pet's 10001 and not the 20001 worn by wearer 0.
  ASSERT_TRUE(manager()->wearEquipment(extra, goods::kPetWearer));
  ASSERT_TRUE(manager()->wearEquipment(own, 0));
  EXPECT_EQ(ids(1008), std::vector<int>{10001});

  cocos2d::Vector<GoodsData*> scored;
  ScoredGoods::set(extra, 40);
  ScoredGoods::set(own, 2);
  ItemData* potion = manager()->findBagItem(90001, false);
  // Large enough to be unmistakable in the sum. With the potion left out, 40 + 2 gives 42.
  ScoredGoods::set(potion, 1000);
  scored.pushBack(extra);
  scored.pushBack(potion);
  scored.pushBack(own);
  EXPECT_EQ(EquipmentManager::getGoodsScoreSum(scored), 42);

  // Two pages: the 20th goods fits, the 21st does not.
  game()->setWarehousePageCount(2);
  for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->switchWarehouse(1, goods));
  // Four goods were moved in above: two items and two pieces. Fifteen blades follow one at a time,
  // so at(0) is the blade just added and the loop ends at 19 stored.
  while (manager()->getGoodsVec(1004).size() < 19u) {
    ASSERT_TRUE(add(10001));
    ASSERT_TRUE(manager()->switchWarehouse(1, manager()->getGoodsVec(0).at(0)));
  }
  EXPECT_TRUE(manager()->hasWarehouseSpaceFor(goodsOf(10001))) << "19 of 20 places";
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->getGoodsVec(0).at(0)));
  // Full at exactly 20: the warehouse query accepts the last place, where the bag's count query
  // would keep one free.
  EXPECT_FALSE(manager()->hasWarehouseSpaceFor(goodsOf(10001))) << "20 of 20 places";
}

// The usable stack is the unmarked one wherever it stands; with marked stacks only, the last one.
// A codex page always needs a place of its own, even beside an owned page.
TEST_F(Bag, TheUsableStackIsTheUnmarkedOneAndACodexPageAlwaysNeedsAPlace)
{
  for (const bool markedFirst : {true, false}) {
    SCOPED_TRACE(markedFirst);
    for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->removeGoods(goods));
    ASSERT_TRUE(add(90001, 1, true));
    ASSERT_TRUE(add(90001, 1, false));
    ASSERT_EQ(manager()->getGoodsVec(1002).size(), 2u);
    // The higher have id sorts first (the mark raises the quality: made equal here).
    manager()->findBagItem(90001, false)->setRare(manager()->findBagItem(90001, true)->getRare());
    // With the quality made equal, the higher have id decides the order. 600 against 500 puts the
    // marked stack first in one round and last in the other.
    manager()->findBagItem(90001, true)->setHaveId(markedFirst ? 600 : 500);
    manager()->findBagItem(90001, false)->setHaveId(markedFirst ? 500 : 600);
    manager()->sortBagItems();
    // Confirms the set-up before the real check. If the sort left the wrong stack in front, the
    // lookup would pass in both rounds without having been tested.
    ASSERT_EQ(manager()->getGoodsVec(1002).at(0)->wasGoldPoint(), markedFirst) << "the order the case needs";
    ItemData* usable = manager()->findUsableItem(90001);
    ASSERT_NE(usable, nullptr);
    EXPECT_FALSE(usable->wasGoldPoint());
  }
  for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->removeGoods(goods));
  ASSERT_TRUE(add(90011, 1, true));
  ASSERT_TRUE(add(90011, 1, true));
  ASSERT_EQ(manager()->getGoodsVec(1002).size(), 2u);
  // With no unmarked record to prefer, the lookup ends on the last match, here the second of two
  // pages that share id and mark but did not stack.
  EXPECT_EQ(manager()->findUsableItem(90011), manager()->getGoodsVec(1002).at(1)) << "the last marked page";

  // A bag with one free place: an owned potion stacks, a codex page takes the place, two do not fit.
  ASSERT_TRUE(add(90001));
  // Three slots are taken already, by two codex pages and one potion. The 38 pieces bring the bag
  // to 41 of 42.
  fillWithEquipment(42 - 4);
  ASSERT_EQ(bagSize(), 41) << "one free place";
  cocos2d::Vector<GoodsData*> pages;
  pages.pushBack(goodsOf(90011, 1, true));
  pages.pushBack(goodsOf(90001));
  // The codex page needs one place, although pages of its id are owned, and the potion needs none:
  // 1 needed, 1 free.
  EXPECT_TRUE(manager()->hasBagSpaceFor(pages));
  pages.pushBack(goodsOf(90011, 1, true));
  EXPECT_FALSE(manager()->hasBagSpaceFor(pages)) << "each codex page needs its own place";
}

// The run's snapshot of the dream mode reads the dream bag (location 8): its stored piece is known.
TEST_F(Bag, TheDreamSnapshotReadsTheDreamBag)
{
  // Loads the dream mode, which brings its own start equipment; this is removed so that the added
  // piece is the only one the snapshot can find.
  manager()->updateData(2, false);
  for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->removeGoods(goods));
  ASSERT_TRUE(manager()->addGoods(2, goodsOf(10001), true));
  ASSERT_EQ(manager()->getGoodsVec(0).size(), 1u);
  GoodsData* held = manager()->getGoodsVec(0).at(0);
  // High enough for the good-goods list, so an empty list later can only mean that the piece was
  // recognised. It is set before the insert statement is built from the record.
  held->setRare(3);
  // The dream bag's rows, as a run's tables hold them.
  const SqlBatch insert = held->getInsertSql(true);
  // An empty batch would leave the table without the row, and the check below would then fail for
  // a reason that has nothing to do with the snapshot.
  ASSERT_FALSE(insert.empty());
  ASSERT_TRUE(DataController::excSqlVec(insert));
  manager()->snapshotBagGoods(2, true);
  EXPECT_TRUE(manager()->getGoodsVec(1003).empty()) << "the held piece is known";
  // Goes back to mode 1, which the fixture works in.
  manager()->updateData(1, false);
}

// What a template passes on: equipment takes the goods id and the gold-point mark (count 1, no
// lock); a new item also the count and the lock; both the new mark from the caller. Quality 3 and
// 4 templates report their quality; a goods of a class the bag does not keep is taken as nothing.
TEST_F(Bag, ATemplatePassesOnlyItsStatedValues)
{
  std::vector<int> qualities;
  EquipmentManager::AchievementReports reports;
  reports.equipmentAdded = [&](int quality) { qualities.push_back(quality); };
  manager()->setAchievementReports(reports);
  for (const int quality : {2, 3, 4}) {
    // Count 3 and the gold-point mark: the owned piece has to show the mark but a count of 1.
    GoodsData* blade = goodsOf(10001, 3, true);
    blade->setRare(quality);
    blade->setStoredMarks(true, false, true, false);
    ASSERT_TRUE(blade->getLock());
    // The new mark is true for qualities 2 and 4 and false for 3, which gives the two fresh pieces
    // counted below.
    ASSERT_TRUE(manager()->addGoods(1, blade, quality != 3));
  }
  // The report callback refers to a local vector, so it has to be taken out of the manager before
  // the test ends.
  manager()->setAchievementReports({});
  // Quality 2 was added like the others but stays below the qualities that are reported.
  EXPECT_EQ(qualities, (std::vector<int>{3, 4}));
  ASSERT_EQ(manager()->getGoodsVec(0).size(), 3u);
  int fresh = 0;
  for (GoodsData* piece : manager()->getGoodsVec(0)) {
    EXPECT_EQ(piece->getHaveNum(), 1);
    EXPECT_TRUE(piece->wasGoldPoint());
    EXPECT_FALSE(piece->getLock()) << "equipment takes no lock";
    fresh += piece->getWasNew() ? 1 : 0;
  }
  EXPECT_EQ(fresh, 2) << "the new mark is the caller's";

  GoodsData* potions = goodsOf(90001, 2);
  potions->setStoredMarks(false, false, true, false);
  ASSERT_TRUE(manager()->addGoods(1, potions, true));
  ItemData* potion = manager()->findBagItem(90001, false);
  ASSERT_NE(potion, nullptr);
  // The bag held no stack of this id, yet it still builds a new record instead of keeping the
  // caller's object.
  EXPECT_NE(potion, potions);
  EXPECT_EQ(potion->getHaveNum(), 2);
  EXPECT_TRUE(potion->getLock());
  EXPECT_TRUE(potion->getWasNew());

  const int bag = bagSize();
  GoodsData* other = goodsOf(90001);
  other->setGoodsId(100001);  // id class 10
  // The call answers true although the bag stays the same size, so true from addGoods does not by
  // itself mean that there is a new record to look up.
  EXPECT_TRUE(manager()->addGoods(1, other, true));
  EXPECT_EQ(bagSize(), bag);
}

// A split-off part keeps its source's place; the new mark is written to the run's copy and the
// plain row; a choice slot is written only while the write-through flag is set.
TEST_F(Bag, SplitsKeepThePlaceAndMarksAndSlotsWriteWhereStated)
{
  ASSERT_TRUE(add(90001, 3));
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->findBagItem(90001, false)));
  GoodsData* stored = manager()->findWarehouseGoods(90001);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->getLocation(), goods::kWarehouse);
  // Leaves 2 in the stored stack and puts 1 in the new record, which takes over the warehouse as
  // its location instead of falling back to the bag.
  GoodsData* part = manager()->splitGoods(stored, 1);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getLocation(), goods::kWarehouse);
  EXPECT_EQ(part->getHaveNum(), 1);
  EXPECT_EQ(stored->getHaveNum(), 2);

  ASSERT_TRUE(add(90002, 1));
  ItemData* potion = manager()->findBagItem(90002, false);
  // Creates the run's copy of the bag table and fills in the potion's row, so that the update has
  // a row to change in both tables.
  ASSERT_TRUE(DataController::excSqlVec(ItemData::getCreateTableSql(true, goods::kBag)));
  ASSERT_TRUE(DataController::excSqlVec(potion->getInsertSql(true)));
  const std::string row = " where have_id = " + std::to_string(potion->getHaveId());
  const bool wasNew = potion->getWasNew();
  // Sets the opposite of the current value, so both rows must really change for the queries to
  // match, whatever the mark was to begin with.
  potion->updateWasNew(!wasNew);
  EXPECT_EQ(queryInt("select new_goods from item_base2_temp" + row), wasNew ? 0 : 1);
  EXPECT_EQ(queryInt("select new_goods from item_base2" + row), wasNew ? 0 : 1);

  // The write-through flag is off for this one call. The slot is set in memory while the stored
  // row keeps its 0, and the flag is back before the query.
  manager()->setWhriteToDb(false);
  manager()->setItemChoice(4, 90002, 1);
  manager()->setWhriteToDb(true);
  EXPECT_EQ(queryInt("select goods_id from item_choice where choice = 4"), 0) << "kept in memory";
}

// Goes through the ways a count shrinks: split, delete and reduce. A count that reaches zero
// removes the record and its row; a request for more than there is changes nothing.
TEST_F(Bag, SplittingGivesANewUniqueIdAndReducingAndDeletingKeepTheTablesInStep)
{
  ASSERT_TRUE(add(90001, 5));
  ItemData* stack = manager()->findBagItem(90001, false);
  // From 5 the new record takes 2 and the source keeps 3. The query finds the 3, so the source's
  // row is updated by the split itself.
  GoodsData* part = manager()->splitGoods(stack, 2);
  ASSERT_NE(part, nullptr);
  EXPECT_NE(part->getHaveId(), stack->getHaveId());
  EXPECT_EQ(part->getHaveNum(), 2);
  EXPECT_EQ(stack->getHaveNum(), 3);
  EXPECT_EQ(queryInt("select have_num from item_base2"), 3);
  // Splitting off the full count is allowed. The 3 pieces live on in the returned record, and the
  // source leaves the bag instead of staying with a count of 0.
  GoodsData* rest = manager()->splitGoods(stack, 3);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(manager()->findBagItem(90001, false), nullptr) << "a stack split whole leaves the bag";
  EXPECT_EQ(manager()->splitGoods(nullptr, 1), nullptr);

  ASSERT_TRUE(add(90002, 2));
  ItemData* mana = manager()->findBagItem(90002, false);
  // 3 asked of 2: refused as a whole, not cut down to what is there.
  EXPECT_FALSE(manager()->deleteGoods(mana, 3));
  EXPECT_EQ(mana->getHaveNum(), 2);
  // Asking for more than there is fails from a single piece too; only an empty record goes.
  ASSERT_TRUE(add(90004, 1));
  ItemData* single = manager()->findBagItem(90004, false);
  ASSERT_NE(single, nullptr);
  EXPECT_FALSE(manager()->deleteGoods(single, 3));
  EXPECT_EQ(manager()->findBagItem(90004, false), single);
  EXPECT_EQ(single->getHaveNum(), 1);
  EXPECT_FALSE(manager()->deleteGoods(single, 0)) << "a count below 1";
  // Makes an empty record on purpose. Such a record can be deleted with a count of 1, although 1
  // is more than it holds, so leftovers of this kind can be cleared away.
  single->changeHaveNum(0);
  EXPECT_TRUE(manager()->deleteGoods(single, 1));
  EXPECT_EQ(manager()->findBagItem(90004, false), nullptr);
  EXPECT_FALSE(manager()->reduceItem(mana, 3));
  // Taking exactly the remaining 2 empties the stack, so both the record and its row go.
  EXPECT_TRUE(manager()->reduceItem(mana, 2));
  EXPECT_EQ(manager()->findBagItem(90002, false), nullptr);
  EXPECT_EQ(queryInt("select count(*) from item_base2 where goods_id = 90002"), 0);

  ASSERT_TRUE(add(10010));
  auto* blade = dynamic_cast<EquipmentData*>(manager()->getGoodsVec(0).at(0));
  manager()->wearEquipment(blade, 0);
  // Deleting a worn piece must take it off as well, or the worn list of kind 1001 would go on
  // naming goods that the bag no longer has. The test asks blade afterwards, so it counts on the
  // record outliving its removal from the bag.
  EXPECT_TRUE(manager()->deleteGoods(blade, 1));
  EXPECT_FALSE(blade->isWorn());
  EXPECT_TRUE(manager()->getGoodsVec(1001).empty());
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), 0);
}

// Stands in for the side that listens to suit changes. It counts the reports, and it answers the
// question for the decreased effect with a flag that the test sets, so the effect can be switched
// without any hero state.
class RecordingLink : public SuitStateLink {
 public:
  void setSuitsChanged() override { ++changes; }
  bool getSuitsIsDecreased() const override { return decreased; }
  int changes = 0;
  bool decreased = false;
};

TEST_F(Bag, BothPiecesOfATwoPieceSuitActivateItsRecord)
{
  RecordingLink link;
  // The manager keeps this pointer to a local object, so it is set back to null at the end of the
  // test.
  manager()->setSuitStateLink(&link);
  ASSERT_TRUE(add(10010));
  ASSERT_TRUE(add(30010));
  auto* blade = dynamic_cast<EquipmentData*>(manager()->getGoodsVec(0).at(0));
  auto* mail = dynamic_cast<EquipmentData*>(manager()->getGoodsVec(0).at(1));
  ASSERT_EQ(blade->getPart(), 1);
  manager()->wearEquipment(blade, 0);
  EXPECT_TRUE(manager()->getActiveSuitRecords(0).empty()) << "one of two pieces";
  manager()->wearEquipment(mail, 0);
  const auto active = manager()->getActiveSuitRecords(0);
  ASSERT_EQ(active.size(), 1);
  // The record comes from the complete suit: with one of its two pieces worn the list was empty.
  EXPECT_EQ(active.at(0)->suitId, 504);
  EXPECT_EQ(manager()->countSuitPieces(blade, true), 2);
  // Under the decreased effect a count can gain one piece. For a suit of two the answer has to
  // stay at 2 and not become 3.
  link.decreased = true;
  cocos2d::Vector<EquipmentData*> pair;
  pair.pushBack(blade);
  pair.pushBack(mail);
  EXPECT_EQ(manager()->getSuitPieceCount(blade, pair), 2) << "a suit of two never gets the extra piece";
  link.decreased = false;
  // One report for each of the two wearings so far; the queries in between report nothing.
  EXPECT_EQ(link.changes, 2);
  EXPECT_EQ(manager()->getGoodsVec(1001).size(), 2);
  // Wearer 0 stands for the hero chosen at the moment, so asking with that hero's own number finds
  // the same two pieces.
  EXPECT_EQ(manager()->getWearEquipments(game()->getChooseEquipID(1)).size(), 2);

  // Another blade on the same part takes the first one off; both stay in the bag.
  ASSERT_TRUE(add(10001));
  EquipmentData* iron = nullptr;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 10001) iron = dynamic_cast<EquipmentData*>(goods);
  }
  // The new blade has the part of the old one, so wearing it frees the old one without a call to
  // take it off. That breaks the suit again, and the active list is empty.
  manager()->wearEquipment(iron, 0);
  EXPECT_FALSE(blade->isWorn());
  EXPECT_EQ(blade->getWearerId(), 0);
  // Three pieces, since a piece that is taken off stays in the bag.
  EXPECT_EQ(manager()->getGoodsVec(0).size(), 3);
  EXPECT_TRUE(manager()->getActiveSuitRecords(0).empty());
  manager()->setSuitStateLink(nullptr);
}

// A stored wearer of -1 is settled while loading. A piece taken off needs a slot, because worn
// pieces do not count towards the bag, so the load does it only if there is room and otherwise
// leaves the piece worn.
TEST_F(Bag, AWearRowOfWearerMinusOneIsTakenOffOnLoadWhileTheBagHasRoom)
{
  ASSERT_TRUE(add(20001));
  EquipmentData* cap = nullptr;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 20001) cap = dynamic_cast<EquipmentData*>(goods);
  }
  ASSERT_NE(cap, nullptr);
  // Kept as a number because the reload builds the bag from the tables; the piece is looked up
  // again by this id instead of through the old pointer.
  const int haveId = cap->getHaveId();
  ASSERT_TRUE(manager()->wearEquipment(cap, -1));
  ASSERT_TRUE(manager()->saveWornEquipment(1));
  ASSERT_EQ(queryInt("select wear_number from equip_wear where have_id = " + std::to_string(haveId)), -1);
  manager()->updateData(1, false);
  GoodsData* loaded = manager()->findBagEquipmentByHaveId(haveId);
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(loaded->isWorn());
  EXPECT_EQ(loaded->getWearerId(), 0);
  // With the bag full it stays on its wearer -1.
  ASSERT_TRUE(manager()->wearEquipment(dynamic_cast<EquipmentData*>(loaded), -1));
  ASSERT_TRUE(manager()->saveWornEquipment(1));
  // One page is filled until the full check says so. The worn cap is not counted in that, so
  // taking it off on load would need a slot that is not there.
  game()->setBagPageCount(1);
  while (!manager()->isBagFull()) ASSERT_TRUE(add(10001));
  manager()->updateData(1, false);
  loaded = manager()->findBagEquipmentByHaveId(haveId);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->isWorn());
  EXPECT_EQ(loaded->getWearerId(), -1);
}

// A new suit-quality piece reports its suit once the bag holds every piece; with the decreased
// effect the extra piece a counted suit of three gets is taken off again first.
TEST_F(Bag, ANewSuitPieceReportsItsSuitOnlyWhenTheBagHoldsEveryPiece)
{
  RecordingLink link;
  manager()->setSuitStateLink(&link);
  std::vector<int> reported;
  EquipmentManager::AchievementReports reports;
  reports.suitCompleted = [&](int suitId) { reported.push_back(suitId); };
  manager()->setAchievementReports(reports);
  // Quality 5 is set on the template before the add, since the report is decided while the piece
  // goes in.
  const auto addSuitPiece = [](int goodsId) {
    GoodsData* piece = goodsOf(goodsId, 1, false);
    piece->setRare(5);
    return manager()->addGoods(1, piece, true);
  };
  // The same steps with and without the effect have to give the same reports. The round starts
  // with an empty bag and an empty report list.
  for (bool decreased : {false, true}) {
    SCOPED_TRACE(decreased);
    for (GoodsData* goods : manager()->getGoodsVec(1000)) ASSERT_TRUE(manager()->removeGoods(goods));
    link.decreased = decreased;
    reported.clear();
    ASSERT_TRUE(addSuitPiece(10010));
    EXPECT_TRUE(reported.empty()) << "one of two";
    auto* blade = dynamic_cast<EquipmentData*>(manager()->getGoodsVec(0).at(0));
    ASSERT_NE(blade, nullptr);
    ASSERT_EQ(blade->getSuitNum(), 2);
    ASSERT_TRUE(addSuitPiece(30010));
    // The second piece completes the suit of two and brings one report, with the suit's id.
    EXPECT_EQ(reported, std::vector<int>{blade->getSuit()}) << "a suit of two gets no extra piece to take off";
    ASSERT_TRUE(addSuitPiece(210005));
    ASSERT_TRUE(addSuitPiece(230005));
    // Two pieces of a suit of three. Under the effect the count would read 3, so without taking
    // off the extra piece the second round would report a suit that the bag does not hold.
    EXPECT_EQ(reported, std::vector<int>{blade->getSuit()}) << "two of three, whatever the effect";
  }
  // The callback and the link both point at locals of this test, so both are removed from the
  // manager.
  manager()->setAchievementReports({});
  manager()->setSuitStateLink(nullptr);
}

TEST_F(Bag, ThreePieceSuitsCountDistinctPiecesAndTheDecreasedEffect)
{
  RecordingLink link;
  manager()->setSuitStateLink(&link);
  ASSERT_TRUE(add(210005));
  ASSERT_TRUE(add(230005));
  // Builds the set anew from the bag at each call. The bag was empty before, so it holds just the
  // two pieces of the suit.
  auto wornSet = [] {
    cocos2d::Vector<EquipmentData*> set;
    for (GoodsData* goods : manager()->getGoodsVec(0)) set.pushBack(dynamic_cast<EquipmentData*>(goods));
    return set;
  };
  for (EquipmentData* piece : wornSet()) manager()->wearEquipment(piece, 0);
  EquipmentData* blade = wornSet().at(0);
  EXPECT_EQ(manager()->getSuitPieceCount(blade, wornSet()), 2);
  // The same pieces once more as a list of the base type, which getSuitLines asks for.
  cocos2d::Vector<GoodsData*> worn;
  for (EquipmentData* piece : wornSet()) worn.pushBack(piece);
  const auto lines = blade->getSuitLines(worn);
  ASSERT_TRUE(lines.has_value());
  // Two pieces worn of three: the two-piece line is active and shows the count reached, while the
  // three-piece line is inactive and shows only what it needs.
  EXPECT_EQ(lines->active, std::vector<std::string>{LocalString::getLocalString("620016") + " (2/3)"});
  EXPECT_EQ(lines->inactive, std::vector<std::string>{LocalString::getLocalString("620082") + " (3)"});
  EXPECT_EQ(blade->getSpecialSkillDes(), LocalString::getLocalString("620083"));
  auto active = manager()->getActiveSuitRecords(0);
  ASSERT_EQ(active.size(), 1) << "the special skill of the blade; the suit needs three";
  EXPECT_EQ(active.at(0)->suitId, 503);
  // With the effect 2 + 1 = 3. The active records then rise from one to two, though nothing new is
  // put on, so they are worked out when asked for and not stored at the time of wearing.
  link.decreased = true;
  EXPECT_EQ(manager()->getSuitPieceCount(blade, wornSet()), 3);
  cocos2d::Vector<EquipmentData*> alone;
  alone.pushBack(blade);
  EXPECT_EQ(manager()->getSuitPieceCount(blade, alone), 1) << "one piece alone gets no extra piece";
  EXPECT_EQ(manager()->getActiveSuitRecords(0).size(), 2);
  manager()->setSuitStateLink(nullptr);
}

// Separates three counts: pieces in a given list, pieces owned, and pieces worn by the current
// hero. In each the goods id decides, so two copies of a blade are one piece of the suit.
TEST_F(Bag, TwoCopiesOfASuitPieceCountOnceAndTheOwnedCountReadsTheWholeBag)
{
  RecordingLink link;
  manager()->setSuitStateLink(&link);
  ASSERT_TRUE(add(210005));
  ASSERT_TRUE(add(210005));
  const cocos2d::Vector<GoodsData*> bag = manager()->getGoodsVec(0);
  ASSERT_EQ(bag.size(), 2);
  auto* blade = dynamic_cast<EquipmentData*>(bag.at(0));
  ASSERT_NE(blade, nullptr);
  ASSERT_EQ(blade->getSuitNum(), 3);
  cocos2d::Vector<EquipmentData*> copies;
  for (GoodsData* goods : bag) copies.pushBack(dynamic_cast<EquipmentData*>(goods));
  EXPECT_EQ(manager()->getSuitPieceCount(blade, copies), 1) << "the same goods id counts once";
  EXPECT_EQ(manager()->countSuitPieces(blade, false), 1);
  // An empty list and a missing piece both count as 0 and are not errors.
  EXPECT_EQ(manager()->getSuitPieceCount(blade, {}), 0);
  EXPECT_EQ(manager()->getSuitPieceCount(nullptr, copies), 0);
  EXPECT_EQ(manager()->countSuitPieces(nullptr, false), 0);
  EXPECT_EQ(manager()->countSuitPieces(blade, true), 0) << "nothing worn yet";
  ASSERT_TRUE(add(230005));
  EXPECT_EQ(manager()->countSuitPieces(blade, false), 2) << "owned, worn or not";
  link.decreased = true;
  // Two distinct pieces are owned, and the effect lifts them to 3. The two copies of the blade
  // still count once, or the number would be higher before the effect.
  EXPECT_EQ(manager()->countSuitPieces(blade, false), 3);
  manager()->wearEquipment(blade, 0);
  EXPECT_EQ(manager()->countSuitPieces(blade, true), 1) << "the worn count takes no extra piece";
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    // Worn by a hero other than the current one. The piece is worn and still owned, but it must
    // not raise the current hero's count.
    if (goods->getGoodsId() == 230005) manager()->wearEquipment(dynamic_cast<EquipmentData*>(goods), game()->getChooseEquipID(1) + 1);
  }
  EXPECT_EQ(manager()->countSuitPieces(blade, true), 1) << "a piece another hero wears is not counted";
  manager()->setSuitStateLink(nullptr);
}

TEST_F(Bag, TheWornScoreAndTheWearTableFollowTheWornList)
{
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(20001));
  ASSERT_TRUE(add(30010));
  // This copy holds a reference to each piece, so blade, cap and mail can still be read after the
  // reload further down has rebuilt the bag.
  const cocos2d::Vector<GoodsData*> bag = manager()->getGoodsVec(0);
  ASSERT_EQ(bag.size(), 3);
  auto* blade = dynamic_cast<EquipmentData*>(bag.at(0));
  auto* cap = dynamic_cast<EquipmentData*>(bag.at(1));
  auto* mail = dynamic_cast<EquipmentData*>(bag.at(2));
  ASSERT_TRUE(blade && cap && mail);
  const int hero = game()->getChooseEquipID(1);
  const int otherHero = hero + 1;
  EXPECT_FALSE(manager()->wearEquipment(nullptr, 0));
  ASSERT_TRUE(manager()->wearEquipment(mail, 0));
  ASSERT_TRUE(manager()->wearEquipment(cap, otherHero));
  ASSERT_TRUE(manager()->wearEquipment(blade, hero));
  // The mail is on wearer 0 and the blade on the hero's own number, and both are summed as the
  // same wearer. The cap belongs to the other hero and adds nothing.
  EXPECT_EQ(manager()->getWornEquipmentScore(), mail->getScore() + blade->getScore()) << "the current hero's only";

  ASSERT_TRUE(manager()->saveWornEquipment(1));
  ASSERT_EQ(queryInt("select count(*) from equip_wear"), 3);
  EXPECT_EQ(queryInt("select wear_number from equip_wear where have_id = " + std::to_string(cap->getHaveId())), otherHero);
  // Wearer 0 is written as the hero's own number, so the table names a definite hero even if
  // another one is chosen later.
  EXPECT_EQ(queryInt("select wear_number from equip_wear where have_id = " + std::to_string(mail->getHaveId())), hero);
  // Taking off changes memory only; without the write-through flag the table keeps its rows.
  EXPECT_FALSE(manager()->takeOffEquipment(nullptr));
  ASSERT_TRUE(manager()->takeOffEquipment(mail));
  EXPECT_EQ(queryInt("select count(*) from equip_wear"), 3);
  manager()->setWhriteToDb(false);
  // The save is called but has no effect on the table while writing through is off. The same call
  // two lines later drops the mail's row and leaves 2.
  manager()->saveWornEquipment(1);
  manager()->setWhriteToDb(true);
  EXPECT_EQ(queryInt("select count(*) from equip_wear"), 3);
  ASSERT_TRUE(manager()->saveWornEquipment(1));
  EXPECT_EQ(queryInt("select count(*) from equip_wear"), 2);
  // Loads from the two remaining rows: the cap is back on the other hero, and the mail is unworn
  // because no row names it.
  manager()->updateData(1, false);
  ASSERT_NE(manager()->findBagEquipmentByHaveId(cap->getHaveId()), nullptr);
  EXPECT_EQ(manager()->findBagEquipmentByHaveId(cap->getHaveId())->getWearerId(), otherHero);
  EXPECT_FALSE(manager()->findBagEquipmentByHaveId(mail->getHaveId())->isWorn());
}

}  // namespace

namespace {

// Keeps the base set-up as it is. Unlike in the Bag cases, the start pieces are in the bag and
// worn, so the tests here compare with them or search for their goods by id.
class Places : public ItemsTest {};

TEST_F(Places, ADisplayPlaceHoldsOneOfEachGoodsIdAndShopListsReplaceTheirStock)
{
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(10010));
  EquipmentData* first = nullptr;
  EquipmentData* second = nullptr;
  EquipmentData* other = nullptr;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    auto* piece = dynamic_cast<EquipmentData*>(goods);
    if (piece->getGoodsId() == 10010) other = piece;
    // The first match goes into first and later ones into second, which ends up holding the last
    // piece of that id.
    if (piece->getGoodsId() == 10001) (first ? second : first) = piece;
  }
  ASSERT_TRUE(manager()->switchHomeDisplay(first, true));
  ASSERT_TRUE(manager()->switchHomeDisplay(other, true));
  // The rack holds one piece for each goods id, so this one pushes the first 10001 back into the
  // bag and leaves the 10010 alone: two on the rack, not three.
  ASSERT_TRUE(manager()->switchHomeDisplay(second, true));
  const auto rack = manager()->getGoodsVec(1006);
  ASSERT_EQ(rack.size(), 2);
  EXPECT_EQ(first->getLocation(), goods::kBag) << "the older piece of the same id went back";
  EXPECT_EQ(second->getLocation(), goods::kRack);
  EXPECT_EQ(queryInt("select count(*) from equip_base12"), 2);
  EXPECT_FALSE(manager()->switchHomeDisplay(nullptr, true));

  cocos2d::Vector<GoodsData*> stock;
  stock.pushBack(goodsOf(90001, 3));
  stock.pushBack(goodsOf(10001));
  // Two kinds of goods, so the stock has a row in the item table and one in the equipment table of
  // location 5. The next stock holds an item only, which shows that the old equipment row is
  // cleared as well.
  ASSERT_TRUE(manager()->addShopGoods(5, stock));
  cocos2d::Vector<GoodsData*> next;
  next.pushBack(goodsOf(90002, 1));
  ASSERT_TRUE(manager()->addShopGoods(5, next));
  EXPECT_EQ(manager()->getShopGoodsList(5).size(), 1) << "the spinner keeps only its last stock";
  EXPECT_EQ(queryInt("select count(*) from item_base5") + queryInt("select count(*) from equip_base5"), 1);
  // Location 8 is the dream bag and not a shop, so the call is refused and its list stays empty.
  EXPECT_FALSE(manager()->addShopGoods(8, next));
  EXPECT_TRUE(manager()->getShopGoodsList(8).empty());
  cocos2d::Vector<GoodsData*> offer;
  offer.pushBack(goodsOf(90001, 2));
  offer.pushBack(goodsOf(90002, 1));
  ASSERT_TRUE(manager()->addShopGoods(3, offer));
  manager()->removeFromLocationList(nullptr);
  // The list to take it from is found through the goods' own location; the caller does not name
  // it. The offer vector still holds both goods, so they can be compared afterwards.
  manager()->removeFromLocationList(offer.at(0));
  ASSERT_EQ(manager()->getShopGoodsList(3).size(), 1);
  EXPECT_EQ(manager()->getShopGoodsList(3).at(0), offer.at(1));
  EXPECT_EQ(queryInt("select count(*) from item_base3"), 1);
  ASSERT_TRUE(manager()->clearShopGoods(5));
  EXPECT_EQ(queryInt("select count(*) from item_base5"), 0);
  EXPECT_TRUE(manager()->getShopGoodsList(5).empty());
}

// A shop goods taken off its list deletes its row only while the bag writes through.
TEST_F(Places, AShopGoodsTakenOffItsListKeepsItsRowWhileWritesAreHeld)
{
  for (const bool writes : {false, true}) {
    SCOPED_TRACE(writes);
    // Needed at the start of each round: the held write of the first round leaves a row behind
    // that has no goods in memory any more.
    ASSERT_TRUE(manager()->clearShopGoods(3));
    cocos2d::Vector<GoodsData*> offer;
    offer.pushBack(goodsOf(90001, 2));
    offer.pushBack(goodsOf(90002, 1));
    ASSERT_TRUE(manager()->addShopGoods(3, offer));
    ASSERT_EQ(queryInt("select count(*) from item_base3"), 2);
    // Switched only around the removal. The stock itself is added with writing on, so both rounds
    // start from two rows.
    manager()->setWhriteToDb(writes);
    manager()->removeFromLocationList(offer.at(0));
    manager()->setWhriteToDb(true);
    // The list in memory loses the goods in both rounds; only the row depends on the flag.
    EXPECT_EQ(manager()->getShopGoodsList(3).size(), 1);
    EXPECT_EQ(queryInt("select count(*) from item_base3"), writes ? 1 : 2);
  }
}

TEST_F(Places, StartEquipmentIsSeededOnlyWhileTheBagTableHoldsFewerRowsThanStartPieces)
{
  const int pieces = static_cast<int>(manager()->getInitialGoodsIds(1).size());
  // With a single start piece, deleting one row would leave an empty table, and a partly filled
  // table would not be tested.
  ASSERT_GT(pieces, 1);
  ASSERT_EQ(queryInt("select count(*) from equip_base2"), pieces);
  manager()->seedInitialEquipment(1);
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), pieces) << "as many rows as start pieces: no seeding";
  // Removes one bag row but leaves its wear row in place, which explains the wear count at the
  // end.
  ASSERT_TRUE(DataController::excSqlVec({{"delete from equip_base2 where have_id = (select min(have_id) from equip_base2) ;", {}}}));
  manager()->seedInitialEquipment(1);
  // Seeding adds the complete set, not just what is missing. With two start pieces: one row left
  // plus two new ones makes 3.
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), pieces - 1 + pieces);
  // The wear rows of the first set are still there in full, and the second set adds its own: 2 + 2
  // = 4 for two start pieces.
  EXPECT_EQ(queryInt("select count(*) from equip_wear where wear_number = 1"), pieces + pieces)
      << "each seeded piece has a wear row of the start wearer";
}

// A round trip through the plus row: gaps are skipped on loading and closed on saving, and the
// three places can all be filled.
TEST_F(Places, ThePlusRowNamesUpToThreePlusesInOrderAndSkipsEmptyPlaces)
{
  const std::string table = EquipmentManager::itemPlusTableName();
  ASSERT_EQ(table, "item_plus_temp");
  // The first and third places are filled and the second holds 0, so a loader that stopped at the
  // first empty place would return one plus instead of two.
  ASSERT_TRUE(DataController::excSqlVec({{"delete from " + table + " ;", {}},
                                         {"insert into " + table + " (id, one, two, three) values (0, ?, 0, ?) ;",
                                          {110010LL, 110020LL}}}));
  manager()->loadItemPlusUse(1);
  const auto inUse = manager()->getGoodsVec(3);
  ASSERT_EQ(inUse.size(), 2u) << "an empty second place does not end the row";
  EXPECT_EQ(inUse.at(0)->getGoodsId(), 110010);
  EXPECT_EQ(inUse.at(1)->getGoodsId(), 110020);
  EXPECT_EQ(inUse.at(1)->getHaveNum(), 1);
  SqlBatch statements = manager()->getItemPlusSql();
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0].sql, "delete from item_plus_temp ;");
  // The row's id 0 comes first, followed by the pluses one after the other. Only as many values
  // are bound as there are pluses, so a column without one is left to its default.
  EXPECT_EQ(statements[1].values, (std::vector<SqlValue>{0LL, 110010LL, 110020LL}));
  ASSERT_TRUE(manager()->saveItemPlusUse());
  // The plus that was read from the third place is now in the second: the order is kept, the gap
  // is not.
  EXPECT_EQ(queryInt("select two from " + table + " where id = 0"), 110020);
  EXPECT_EQ(queryInt("select three from " + table + " where id = 0"), 0) << "left at its default";

  ASSERT_TRUE(DataController::excSqlVec({{"update " + table + " set two = ?, three = ? ;", {110030LL, 110040LL}}}));
  manager()->loadItemPlusUse(1);
  ASSERT_EQ(manager()->getGoodsVec(3).size(), 3u);
  statements = manager()->getItemPlusSql();
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[1].values, (std::vector<SqlValue>{0LL, 110010LL, 110030LL, 110040LL})) << "three is no error";
}

TEST_F(Places, AFullSaveOfTheDreamModeOutsideARunRewritesOnlyItsWearChoiceAndPlusTables)
{
  const std::string plus = EquipmentManager::itemPlusTableName();
  // Marker rows that no goods in memory stands for. After the save, the ones still there show
  // which tables were left alone and which were rewritten.
  ASSERT_TRUE(DataController::excSqlVec({{"insert into equip_base8 (have_id, goods_id) values (9990, 10000) ;", {}},
                                         {"insert into item_base8 (have_id, goods_id) values (9991, 90001) ;", {}},
                                         {"insert or replace into equip_wear_dl values (9992, 7) ;", {}},
                                         {"insert or replace into " + plus + " (id, one) values (0, 110010) ;", {}}}));
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(90001, 2));
  EquipmentData* blade = nullptr;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 10001) blade = dynamic_cast<EquipmentData*>(goods);
  }
  ASSERT_NE(blade, nullptr);
  manager()->wearEquipment(blade, 0);
  // The bag in memory was loaded for mode 1 but is saved as mode 2. Its worn blade turns up in the
  // dream mode's wear table, while the goods themselves are not written to the dream bag's main
  // tables.
  ASSERT_TRUE(manager()->saveAllGoods(2));
  EXPECT_EQ(queryInt("select count(*) from equip_base8"), 1) << "the dream bag's main tables are not emptied";
  EXPECT_EQ(queryInt("select count(*) from item_base8"), 1);
  // The wear table is emptied before it is filled, so the row 9992, which belongs to no worn
  // piece, is gone.
  EXPECT_EQ(queryInt("select count(*) from equip_wear_dl where have_id = 9992"), 0) << "its wear table is rewritten";
  EXPECT_EQ(queryInt("select count(*) from equip_wear_dl where have_id = " + std::to_string(blade->getHaveId())), 1);
  EXPECT_EQ(queryInt("select count(*) from " + plus), 0) << "outside a run the plus table is left empty";
}

TEST_F(Places, DroppingTheTablesEmptiesTheWarehouseAndDisplaysButNotTheBag)
{
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(90001, 2));
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->findBagItem(90001, false)));
  auto* shown = dynamic_cast<EquipmentData*>(manager()->getGoodsVec(0).at(0));
  ASSERT_TRUE(manager()->switchHomeDisplay(shown, true));
  // Measured after the potion and one blade have left, so it is the size that the drop must
  // preserve.
  const size_t bag = manager()->getGoodsVec(1000).size();
  ASSERT_GT(bag, 0u);
  ASSERT_TRUE(manager()->dropTables());
  EXPECT_EQ(manager()->getGoodsVec(1000).size(), bag);
  EXPECT_TRUE(manager()->getGoodsVec(1004).empty());
  EXPECT_TRUE(manager()->getGoodsVec(1006).empty());
  // Asks the schema for the table itself. An empty answer means that the table is gone, not merely
  // that it has no rows.
  EXPECT_EQ(queryValue("select name from sqlite_master where name = 'equip_base2'"), "");
  EXPECT_EQ(queryValue("select name from sqlite_master where name = 'equip_wear'"), "");
  EXPECT_EQ(queryValue("select name from sqlite_master where name = 'item_plus_temp'"), "");
}

// The dream bag is built at load time and lives in memory. The main tables get no rows for it, so
// loading twice gives one pair again and not four pieces.
TEST_F(Places, TheDreamBagStartsWithItsOwnStartEquipmentWornByTheHero)
{
  manager()->updateData(2, false);
  const auto bag = manager()->getGoodsVec(0);
  ASSERT_EQ(bag.size(), 2) << "a new start pair on every dream load";
  EXPECT_EQ(manager()->getGoodsVec(1001).size(), 2);
  for (GoodsData* goods : bag) {
    EXPECT_EQ(goods->getLocation(), goods::kDreamBag);
    EXPECT_TRUE(goods->wasGoldPoint()) << "marked, so that a run's end keeps them";
  }
  manager()->updateData(2, false);
  EXPECT_EQ(manager()->getGoodsVec(0).size(), 2) << "the dream bag's main tables stay empty";
  // Loading mode 1 shows that the dream pair neither replaced nor joined the two start pieces of
  // the normal bag.
  manager()->updateData(1, false);
  EXPECT_EQ(manager()->getGoodsVec(0).size(), 2) << "mode 1 has its own bag";
}

// Follows a marked stack of 5 from the normal bag into the dream bag and back. The way home may
// lower the count in the normal bag but not raise it.
TEST_F(Places, TheCarriedItemJoinsTheDreamBagAndGoesHomeNeverMoreThanItWas)
{
  ASSERT_TRUE(add(goods::kCarriedItemId, 5, true));
  manager()->updateData(2, false);
  ItemData* carried = manager()->findBagItem(goods::kCarriedItemId, true);
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->getHaveNum(), 5);
  EXPECT_EQ(carried->getLocation(), goods::kDreamBag);
  const std::string home = "select have_num from item_base2 where goods_id = " + std::to_string(goods::kCarriedItemId);
  // The run uses three; its return lowers the bag of mode 1 to what is left.
  manager()->setUseTempTable(true);
  manager()->setWhriteToDb(false);
  // The outward copy fills the run's tables before the run changes anything; the last call in this
  // block, with the two flags the other way round, is the way home.
  ASSERT_TRUE(manager()->copyGoodsTables(2, false, true));
  // 5 - 3 = 2. With writing through switched off the table of mode 1 does not change here, so the
  // save and the copy home have to carry the result over.
  ASSERT_TRUE(manager()->reduceItem(carried, 3));
  ASSERT_TRUE(manager()->saveAllGoods(2));
  ASSERT_TRUE(manager()->copyGoodsTables(2, true, false));
  EXPECT_EQ(queryInt(home), 2);
  // More than the bag of mode 1 holds never raises it.
  carried->setHaveNumRaw(9);
  // The carried stack says 9 and the bag of mode 1 has 2; the smaller number stands.
  ASSERT_TRUE(manager()->copyGoodsTables(2, true, false));
  EXPECT_EQ(queryInt(home), 2);
  manager()->setUseTempTable(false);
  manager()->setWhriteToDb(true);
}

}  // namespace

namespace {

// Keeps the base set-up, with the choice slots loaded and empty.
class ChoiceSlots : public ItemsTest {};

// The item lookups of the bag: by goods id whatever the mark, or by goods id and mark; with create,
// a stand-in of count 0 that joins no list.
TEST_F(ChoiceSlots, ItemLookupsMatchTheMarkOnlyWhenAskedAndCreateAnEmptyStandIn)
{
  ASSERT_TRUE(add(90002, 2, true));
  // Finds the marked stack although no mark was asked for. The lookup by id and mark finds the
  // same record for true and nothing for false.
  ItemData* marked = manager()->findItemData(1, 90002, false);
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(manager()->findBagItem(90002, true), marked);
  EXPECT_EQ(manager()->findBagItem(90002, false), nullptr);
  EXPECT_EQ(manager()->findItemData(1, 90001, false), nullptr);
  ItemData* standIn = manager()->findItemData(1, 90001, true);
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(standIn->getGoodsId(), 90001);
  EXPECT_EQ(standIn->getHaveNum(), 0);
  EXPECT_EQ(manager()->findItemData(1, 90001, false), nullptr) << "the stand-in joins no list";
  test_support::LogCapture log;
  EXPECT_EQ(manager()->findItemData(1, 99999, true), nullptr) << "no table entry";
}

// Loading tops a mode's choice slots up to four, adding and storing only the numbers missing.
TEST_F(ChoiceSlots, LoadingRestoresOnlyTheMissingSlotNumbers)
{
  // A filled slot beside the missing one shows that restoring does not reset the slots that are
  // still stored.
  manager()->setItemChoice(3, 90004, 1);
  ASSERT_TRUE(DataController::excSqlVec({{"delete from item_choice where choice = 2", {}}}));
  ASSERT_EQ(queryInt("select count(*) from item_choice"), 3);
  manager()->updateData(1, false);
  std::vector<std::pair<int, int>> slots;
  for (ItemChoiceData* slot : manager()->getItemChoices()) slots.push_back({slot->choice, slot->goodsId});
  // Compared by number, since a restored slot need not stand at its own place in the list.
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 90004}, {4, 0}}));
  EXPECT_EQ(queryInt("select count(*) from item_choice"), 4);
  // The restored slot is stored empty as well, so the next load finds four rows and has nothing to
  // add.
  EXPECT_EQ(queryInt("select count(*) from item_choice where choice = 2 and goods_id = 0"), 1);
  manager()->updateData(1, false);
  EXPECT_EQ(manager()->getItemChoices().size(), 4);
  EXPECT_EQ(queryInt("select count(*) from item_choice"), 4) << "four stored slots add nothing";
}

TEST_F(ChoiceSlots, NewItemsTakeTheFirstFreeSlotExceptTheTypesThatNeverDo)
{
  ASSERT_EQ(manager()->getItemChoices().size(), 4);
  // Item types 1, 7, 8, 9, 10 and 300 never take a slot.
  for (int id : {90030, 90005, 90006, 90007, 90008, 90011}) ASSERT_TRUE(add(id)) << id;
  for (ItemChoiceData* slot : manager()->getItemChoices()) EXPECT_EQ(slot->goodsId, 0) << slot->choice;
  ASSERT_TRUE(add(90001));  // potion
  ASSERT_TRUE(add(90001));  // already in a slot
  ASSERT_TRUE(add(90003));  // scroll
  std::vector<int> slots;
  for (ItemChoiceData* slot : manager()->getItemChoices()) slots.push_back(slot->goodsId);
  // The second 90001 finds its id already in a slot and takes no other, so the scroll gets the
  // second slot and not the third.
  EXPECT_EQ(slots, (std::vector<int>{90001, 90003, 0, 0}));
  EXPECT_EQ(manager()->getItemChoices().at(0)->type, 2);
  manager()->setItemChoice(3, 90004, 1);
  EXPECT_EQ(queryInt("select goods_id from item_choice where choice = 3"), 90004);

  ASSERT_TRUE(add(90001, 2));
  ItemData* potions = manager()->findBagItem(90001, false);
  // Besides setting the mark, this raises the quality of the potion to 3.
  manager()->markGoldPoint(potions);
  EXPECT_TRUE(potions->wasGoldPoint());
  EXPECT_EQ(potions->getRare(), 3);
}

// Items of goods kind 2 take the gold-point mark only as a single piece; all other goods always.
TEST_F(ChoiceSlots, TheGoldPointMarkTakesKindTwoItemsOnlyOneAtATime)
{
  const struct {
    int goodsId;
    int count;
    bool marked;
  } cases[] = {{90030, 0, false}, {90030, 1, true}, {90030, 2, false}, {90001, 2, true}, {90001, 0, true}, {10001, 1, true}};
  int counted = 0;
  EquipmentManager::AchievementReports reports;
  // Counts through a reference to a local, so the reports are cleared again at the end of the
  // test.
  reports.goldPointMarked = [&counted] { ++counted; };
  manager()->setAchievementReports(std::move(reports));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.goodsId << " x" << c.count);
    GoodsData* goods = manager()->createGoodsData(1, c.goodsId, true, false);
    ASSERT_NE(goods, nullptr);
    // Set on the finished record, so that a count of 0 can be tried too, which adding to the bag
    // would refuse.
    goods->setHaveNumRaw(c.count);
    const int before = counted;
    manager()->markGoldPoint(goods);
    EXPECT_EQ(goods->wasGoldPoint(), c.marked);
    // The report comes even when the mark is refused, as for two pieces of 90030, so it counts
    // calls and not marks that were set.
    EXPECT_EQ(counted, before + 1) << "every marking counts for the achievements";
  }
  manager()->markGoldPoint(nullptr);
  // Six cases gave six reports; the call with null added none.
  EXPECT_EQ(counted, 6);
  manager()->setAchievementReports({});
}

}  // namespace
