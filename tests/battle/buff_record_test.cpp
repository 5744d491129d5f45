// Buff records: the table an id reads, filling a record from its row, copies.
#include "BattleTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "state/GameController.h"

using namespace battletest;

namespace {

// These tests fill records directly with setBuffData or makeBuff and never go through the manager,
// so a failure here points at the record or its tables.
class BuffRecord : public BuffTest {};

TEST_F(BuffRecord, EachIdReadsTheTableOfItsRange)
{
  // The cases sit on both sides of the range ends: 5940000 is the last id of
  // vornEventBuffTwo.plist and 5940001 the first of vornEventBuffThree.plist. Ids outside the
  // special ranges, such as 17 or 6002013, fall back to vornEventBuff.plist.
  const std::pair<int, const char*> cases[] = {
      {5000001, "vornEventBuff.plist"},     {5100007, "vornEventBuff.plist"},     {5100008, "vornEventBuff.plist"},
      {5910021, "vornEventBuffTwo.plist"},  {5940000, "vornEventBuffTwo.plist"},  {5940001, "vornEventBuffThree.plist"},
      {5940540, "vornEventBuffThree.plist"}, {5940541, "vornEventBuffFour.plist"}, {5942000, "vornEventBuffFour.plist"},
      {5942001, "vornEventBuff.plist"},     {6000001, "monsterBuff.plist"},       {6002012, "monsterBuff.plist"},
      {6002013, "vornEventBuff.plist"},     {17, "vornEventBuff.plist"}};
  for (const auto& [id, table] : cases) {
    // STREQ compares the text; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(bufftables::tableForBuffId(id), table) << id;
  }
  // The lookup goes to that table: the same id text in another table is not found.
  BuffTables::overrideTable("vornEventBuffThree.plist", {{"5940000", cocos2d::Value(toValueMap(Row{}))}});
  EXPECT_EQ(BuffTables::findRow(5940000), nullptr);
}

TEST_F(BuffRecord, FillsFromItsRowAndKeepsTheListsParallel)
{
  Row full{3, 12, 5, 10, {54, 55}, {5, 6}, {1, 2}, {7, 8}, 4, true};
  // target_value has two entries where the other three lists have three.
  Row uneven{0, 0, 0, 0, {54, 55, 56}, {1, 2}, {1, 2, 3}, {1, 2, 3}};
  putRows({{5000010, full}, {5000011, uneven}, {5000012, Row{0, 0, 0, 0, {54}, {}, {}, {}, 1}}});

  BuffData record;
  record.setBuffData(5000010, true);
  EXPECT_EQ(record.id, 5000010);
  EXPECT_EQ(record.timer_type, 3);
  EXPECT_EQ(record.timer_value, 12);
  EXPECT_EQ(record.stacking_time, 5);
  EXPECT_EQ(record.source, 10);
  // A fresh fill is one stack; the 5 in the row is stacking_time, a separate field.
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
  // The record still holds 3 stacks and a cooldown of 4 from before. This row sets no cooldown, so
  // the checks below fail if the fill leaves any of that behind.
  record.setBuffData(5000011, false);
  EXPECT_EQ(record.id, 5000011);
  EXPECT_EQ(record.stackCount, 1);
  // The lists are not cut to the shortest length: two usable pairs are given up as well, and each
  // list becomes {0}.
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
  // The record keeps the id of its last successful fill, so a caller can tell a missed lookup only
  // by comparing the id. notStored was false after that fill and is now true.
  EXPECT_EQ(record.id, 5000012);
  EXPECT_TRUE(record.notStored);
  // makeBuff still returns a record for an unknown id, with empty lists rather than the neutral
  // {0}.
  EXPECT_EQ(makeBuff(5099999)->target_type.size(), 0u);
}

// Whichever list has another length, all four become one neutral target; a row without target
// arrays gives four empty lists.
TEST_F(BuffRecord, AnyListOfAnotherLengthGivesOneNeutralTarget)
{
  // The odd list is target_value2 in the first row, target_value3 in the second and target_type in
  // the third.
  const Row uneven[] = {Row{0, 0, 0, 0, {54, 55}, {1, 2}, {1}, {1, 2}}, Row{0, 0, 0, 0, {54, 55}, {1, 2}, {1, 2}, {1}},
                        Row{0, 0, 0, 0, {54}, {1, 2}, {1, 2}, {1, 2}}};
  for (const Row& row : uneven) {
    putRows({{5000030, row}});
    BuffData record;
    record.setBuffData(5000030, false);
    for (const auto* list : {&record.target_type, &record.target_value, &record.target_value2, &record.target_value3}) {
      EXPECT_EQ(*list, std::vector<int>{0});
    }
  }
  cocos2d::ValueMap bare = toValueMap(Row{});
  // Erasing the keys makes the row lack them altogether, whatever toValueMap writes for empty
  // lists.
  for (const char* key : {"target_type", "target_value", "target_value2", "target_value3"}) bare.erase(key);
  BuffTables::overrideTable("vornEventBuff.plist", {{"5000031", cocos2d::Value(bare)}});
  BuffData record;
  record.setBuffData(5000031, false);
  // A record that was never filled has empty lists too; the id shows that the row was found.
  EXPECT_EQ(record.id, 5000031);
  for (const auto* list : {&record.target_type, &record.target_value, &record.target_value2, &record.target_value3}) {
    EXPECT_TRUE(list->empty());
  }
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
  // The same record is filled again, so the 1, 1 and effect name of the first row must be
  // overwritten with defaults, not just left alone.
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
  // cooldownLeft and stackCount are set on the record, not read from the row, so a clone that only
  // filled itself again from the id would lose them.
  original->cooldownLeft = 1.5f;
  BuffPtr copy = original->clone();
  EXPECT_EQ(copy->stackCount, 3);
  EXPECT_EQ(copy->timer_value, 12);
  EXPECT_FLOAT_EQ(copy->cooldownLeft, 1.5f);
  // Writing 99 into the copy must leave the original's 5, which shows that the lists are not
  // shared.
  copy->target_value[0] = 99;
  EXPECT_EQ(original->target_value[0], 5);
}

TEST_F(BuffRecord, ValuesOutOfRangeAreRefusedByNameWhenTheGameStateReadsTheTables)
{
  // Hand-made buff rows (timer kinds 0 to 8, timers 0 to 1000000, stacks -100 to 100, sources 0 to
  // 100, cooldowns 0 to 86400 s, values within ten million either way): each refused value is 0.
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  // Dropping the instance makes the next getInstance build a new one. Both the hostile tables and
  // the log capture must be in place by then, or the refusals would be missed.
  GameController::destroyInstance();
  (void)GameController::getInstance();
  // The numbers are what the record must hold after refusal, and refused is a part of the expected
  // log line, or nullptr where none is looked for. In row 5000004 only timer_type falls to 0; its
  // timer_value stays 3.
  const struct {
    int id;
    int timerType, timerValue, stacking, source;
    std::vector<int> values, values3;
    const char* refused;
  } cases[] = {
      {5000001, 2, 3, 3, 10, {5}, {0}, nullptr},
      {5000002, 2, 0, 3, 10, {5}, {0}, "row 5000002, key timer_value: -1 is outside 0..1000000; 0 is used"},
      {5000003, 2, 3, 0, 10, {5}, {0}, "row 5000003, key stacking_time: 2147483647 is outside -100..100"},
      {5000004, 0, 3, 3, 10, {5}, {0}, "row 5000004, key timer_type: \"often\" is not a whole number"},
      {5000005, 2, 3, 3, 10, {5, 0}, {0, 0}, "row 5000005, key target_value, element 2: 2147483647 is outside"},
      {5000006, 2, 3, 3, 0, {5}, {0}, "row 5000006, key source: 999 is outside 0..100"},
      {5000007, 2, 0, 3, 10, {5}, {0}, nullptr},
      {6000001, 0, 0, 3, 10, {5}, {0}, "table monsterBuff.plist, row 6000001, key timer_type: 9 is outside 0..8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    BuffData record;
    record.setBuffData(c.id, false);
    EXPECT_EQ(record.id, c.id);
    EXPECT_EQ(record.timer_type, c.timerType);
    EXPECT_EQ(record.timer_value, c.timerValue);
    EXPECT_EQ(record.stacking_time, c.stacking);
    EXPECT_EQ(record.source, c.source);
    // A refused element becomes 0 in its place. Row 5000005 therefore gives {5, 0}, still as long
    // as its other lists, and does not collapse into one neutral target.
    EXPECT_EQ(record.target_value, c.values);
    EXPECT_EQ(record.target_value3, c.values3);
    if (c.refused) {
      EXPECT_TRUE(log.contains(c.refused)) << c.refused;
    }
  }
  // These rows each had another value refused above, so one refusal must not end the checking of a
  // row.
  EXPECT_TRUE(log.contains("row 5000005, key target_value3, element 2: -20000000 is outside"));
  EXPECT_TRUE(log.contains("row 5000006, key cd: -30 is outside 0..86400"));
  // 10000000000 does not fit in 32 bits; the message must name it in full, not a wrapped number.
  EXPECT_TRUE(log.contains("row 6000001, key timer_value: 10000000000 is outside"));
  EXPECT_FALSE(log.contains("row 5000007")) << "a missing value reads 0 silently";
  EXPECT_FALSE(log.contains("row 5000001,"));
  BuffData none;
  none.setBuffData(5000099, false);
  EXPECT_EQ(none.id, 0) << "an id no row has fills nothing";
  // Dropped again so that no later test gets the state built from the hostile tables.
  GameController::destroyInstance();
}

}  // namespace
