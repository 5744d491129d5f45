// Buff records: the table an id reads, filling a record from its row, copies.
#include "BattleTestSupport.h"

using namespace battletest;

namespace {

class BuffRecord : public BuffTest {};

TEST_F(BuffRecord, EachIdReadsTheTableOfItsRange)
{
  const std::pair<int, const char*> cases[] = {
      {5000001, "vornEventBuff.plist"},     {5100007, "vornEventBuff.plist"},     {5100008, "vornEventBuff.plist"},
      {5910021, "vornEventBuffTwo.plist"},  {5940000, "vornEventBuffTwo.plist"},  {5940001, "vornEventBuffThree.plist"},
      {5940540, "vornEventBuffThree.plist"}, {5940541, "vornEventBuffFour.plist"}, {5942000, "vornEventBuffFour.plist"},
      {5942001, "vornEventBuff.plist"},     {6000001, "monsterBuff.plist"},       {6002012, "monsterBuff.plist"},
      {6002013, "vornEventBuff.plist"},     {17, "vornEventBuff.plist"}};
  for (const auto& [id, table] : cases) {
    EXPECT_STREQ(BuffTables::tableNameForId(id), table) << id;
  }
  // The lookup goes to that table: the same id text in another table is not found.
  BuffTables::overrideTable("vornEventBuffThree.plist", {{"5940000", cocos2d::Value(toValueMap(Row{}))}});
  EXPECT_EQ(BuffTables::findRow(5940000), nullptr);
}

TEST_F(BuffRecord, FillsFromItsRowAndKeepsTheListsParallel)
{
  Row full{3, 12, 5, 10, {54, 55}, {5, 6}, {1, 2}, {7, 8}, 4, true};
  Row uneven{0, 0, 0, 0, {54, 55, 56}, {1, 2}, {1, 2, 3}, {1, 2, 3}};
  putRows({{5000010, full}, {5000011, uneven}, {5000012, Row{0, 0, 0, 0, {54}, {}, {}, {}, 1}}});

  BuffData record;
  record.setBuffData(5000010, true);
  EXPECT_EQ(record.id, 5000010);
  EXPECT_EQ(record.timer_type, 3);
  EXPECT_EQ(record.timer_value, 12);
  EXPECT_EQ(record.stacking_time, 5);
  EXPECT_EQ(record.source, 10);
  EXPECT_EQ(record.stackCount, 1);
  EXPECT_EQ(record.target_type, (std::vector<int>{54, 55}));
  EXPECT_EQ(record.target_value3, (std::vector<int>{7, 8}));
  EXPECT_TRUE(record.notStored);
  EXPECT_TRUE(record.battle_empty);
  EXPECT_TRUE(record.hasCooldown);
  EXPECT_FLOAT_EQ(record.cooldown, 4.0f);
  EXPECT_EQ(record.icon, "icon_buff.png");

  // Filled again from another id: only that id's entries, one neutral entry for uneven arrays.
  record.stackCount = 3;
  record.setBuffData(5000011, false);
  EXPECT_EQ(record.id, 5000011);
  EXPECT_EQ(record.stackCount, 1);
  for (const auto* list : {&record.target_type, &record.target_value, &record.target_value2, &record.target_value3}) {
    EXPECT_EQ(*list, std::vector<int>{0});
  }
  EXPECT_FALSE(record.hasCooldown);
  EXPECT_FLOAT_EQ(record.cooldown, 0.0f);

  // "cd" 1 is a cooldown of one second.
  record.setBuffData(5000012, false);
  EXPECT_TRUE(record.hasCooldown);
  EXPECT_FLOAT_EQ(record.cooldown, 1.0f);

  // An unknown id changes nothing but the stored flag.
  record.setBuffData(5099999, true);
  EXPECT_EQ(record.id, 5000012);
  EXPECT_TRUE(record.notStored);
  EXPECT_EQ(makeBuff(5099999)->target_type.size(), 0u);
}

// The display keys: read when present, their defaults when not (also over an earlier fill).
TEST_F(BuffRecord, DisplayKeysReadTheirValuesOrTheirDefaults)
{
  cocos2d::ValueMap shown = toValueMap(Row{0, 0, 0, 0, {54}});
  shown["is_icon"] = true;
  shown["updown"] = 1;
  shown["effect"] = "effect_poison_1";
  BuffTables::overrideTable("vornEventBuff.plist", {{"5000020", cocos2d::Value(shown)},
                                                    {"5000021", cocos2d::Value(toValueMap(Row{0, 0, 0, 0, {54}}))}});
  BuffData record;
  record.setBuffData(5000020, false);
  EXPECT_EQ(record.is_icon, 1);
  EXPECT_EQ(record.updown, 1);
  EXPECT_EQ(record.effect, "effect_poison_1");
  record.setBuffData(5000021, false);
  EXPECT_EQ(record.is_icon, 0);
  EXPECT_EQ(record.updown, 0);
  EXPECT_EQ(record.effect, "");
}

TEST_F(BuffRecord, CloneIsAnIndependentCopy)
{
  putRows({{5000010, Row{4, 12, 5, 0, {54}, {5}}}});
  BuffPtr original = makeBuff(5000010);
  original->stackCount = 3;
  original->cooldownLeft = 1.5f;
  BuffPtr copy = original->clone();
  EXPECT_EQ(copy->stackCount, 3);
  EXPECT_EQ(copy->timer_value, 12);
  EXPECT_FLOAT_EQ(copy->cooldownLeft, 1.5f);
  copy->target_value[0] = 99;
  EXPECT_EQ(original->target_value[0], 5);
}

}  // namespace
