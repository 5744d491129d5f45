/*
 * Checks how MapConfig turns a level row into element rules and corridor settings, and which table
 * files MapManager loads for a mode. A rule's id picks both a list and an occupy type, and its
 * bounds decide whether it is kept; settings that are absent or out of range fall back to the
 * defaults of a new MapConfig. The mode tests follow the manager's load counter as mode and
 * difficulty change.
 */
#include "FloorModelTestSupport.h"

using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

// The bounds are strings here, while mapBlock uses numbers; the parser has to take both.
ValueMap rule(const char* min, const char* max) { return ValueMap{{"min", Value(min)}, {"max", Value(max)}}; }

ValueMap mapBlock()
{
  return ValueMap{{"basicTurningChance", Value(30)}, {"increasingTurningChance", Value(5)}, {"extendingTime", Value(7)},
                  {"min", Value(20)},                {"max", Value(40)}};
}

} // namespace

TEST(MapConfig, LevelRowRulesGoToTheirListAndOccupyType)
{
  const ValueMap row{{"element", Value(ValueMap{{"2001", Value(rule("1", "3"))},
                                                {"0", Value(rule("1", "1"))},
                                                {"4101", Value(rule("0", "0"))},
                                                {"9150", Value(rule("1", "1"))},
                                                {"150000", Value(rule("2", "2"))},
                                                {"3001", Value(rule("0", "2"))},
                                                {"3002", Value(rule("2", "0"))}})},
                     {"map", Value(mapBlock())}};
  const MapConfig config = MapConfig::parseLevelRow(row);
  // A rule is stored twice, under different keys: 2001 goes to list 1 and to occupy type 3. Id
  // 150000 has no list of its own and is found only by its type, 61.
  ASSERT_EQ(config.elementLists[1].size(), 1u);
  EXPECT_EQ(config.elementLists[1][0].id, 2001);
  EXPECT_EQ(config.elementLists[1][0].min, 1);
  EXPECT_EQ(config.elementLists[1][0].max, 3);
  EXPECT_EQ(config.elementRules.at(3).size(), 1u);
  EXPECT_TRUE(config.elementLists[4].empty());
  EXPECT_EQ(config.elementLists[10].front().id, 9150);
  EXPECT_EQ(config.elementRules.at(57).size(), 1u);
  EXPECT_EQ(config.elementRules.at(61).front().id, 150000);
  // A rule is kept when either bound is above 0.
  ASSERT_EQ(config.elementLists[2].size(), 2u);
  // The order is part of the check: 3001 comes before 3002 although a ValueMap keeps no order.
  EXPECT_EQ(config.elementLists[2][0].id, 3001);
  EXPECT_EQ(config.elementLists[2][0].max, 2);
  EXPECT_EQ(config.elementLists[2][1].id, 3002);
  EXPECT_EQ(config.elementRules.at(4).size(), 2u);
  EXPECT_EQ(config.basicTurningChance, 30);
  EXPECT_EQ(config.increasingTurningChance, 5);
  EXPECT_EQ(config.extendingTime, 7);
  EXPECT_EQ(config.pathLengthMin, 20);
  EXPECT_EQ(config.pathLengthMax, 40);
  // The row does not name these settings, so the values are the defaults.
  EXPECT_EQ(config.categoryLevel, 1);
  EXPECT_EQ(config.backRoomCategory, 1);
  EXPECT_EQ(config.widthMin, 50);
}

TEST(MapConfig, ElementIdRanges)
{
  // List and occupy type are separate mappings. 8500 and 9199 share list 10 but have types 56 and
  // 57, while 6500 and 9050 share type 7 from lists 6 and 9. Id 300000 goes back to list 0
  // although 110000 has no list, and 9500 and 10000 fall in gaps, with list -1 and type 0.
  const struct {
    int id;
    int list;
    int occupy;
  } cases[] = {{1000, 0, 1},   {1999, 0, 1},   {300000, 0, 1}, {2000, 1, 3},   {3999, 2, 4},  {4099, 3, 5},
               {4100, 4, 100}, {5000, 5, 10},  {6500, 6, 7},   {7000, 7, 54},  {8499, 8, 55}, {9050, 9, 7},
               {8500, 10, 56}, {9199, 10, 57}, {11000, 11, 60}, {109999, 11, 60}, {110000, -1, 61}, {9500, -1, 0},
               {10000, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(MapConfig::elementListOf(c.id), c.list) << c.id;
    EXPECT_EQ(MapConfig::occupyTypeOf(c.id), c.occupy) << c.id;
  }
}

TEST(MapConfig, MalformedRowKeepsWhatItCouldRead)
{
  // Rule 2001 has no max, so it is left out, but the rule and settings beside it are still read.
  // The turning chance is absent and keeps its default of 20.
  const ValueMap row{{"element", Value(ValueMap{{"2001", Value(ValueMap{{"min", Value("1")}})}, {"3001", Value(rule("2", "4"))}})},
                     {"map", Value(ValueMap{{"extendingTime", Value(3)}, {"categoryLevel", Value(2)}})}};
  const MapConfig config = MapConfig::parseLevelRow(row);
  EXPECT_TRUE(config.elementLists[1].empty());
  EXPECT_EQ(config.elementLists[2].size(), 1u);
  EXPECT_EQ(config.extendingTime, 3);
  EXPECT_EQ(config.basicTurningChance, 20);
  EXPECT_EQ(config.categoryLevel, 2);
  EXPECT_EQ(MapConfig::parseLevelRow(ValueMap()).pathLengthMax, 50);
}

TEST(MapConfig, PerModeTableFiles)
{
  // The order of the four files is fixed, and the checks by index below depend on it: level rows
  // are at 2 and triggers at 3. Difficulty 2 adds _dl to three names but not to the rare monster
  // file.
  EXPECT_EQ(MapManager::modeTableFiles(2, 2),
            (std::vector<std::string>{"rareMonster_2.plist", "mapObject_2_dl.plist", "level_2_dl.plist", "triggerObject_dl.plist"}));
  EXPECT_EQ(MapManager::modeTableFiles(1, 1),
            (std::vector<std::string>{"rareMonster_1.plist", "mapObject_1.plist", "level_1.plist", "triggerObject.plist"}));
  EXPECT_EQ(MapManager::modeTableFiles(5, 1)[2], "ruinsExplorationLevel.plist");
  EXPECT_EQ(MapManager::modeTableFiles(3, 1)[3], "triggerObject_el.plist");
}

class ModeTablesTest : public FloorModelTest {};

TEST_F(ModeTablesTest, TablesReloadOnlyWhenModeOrDifficultyChangeExceptInTheDailyDungeon)
{
  // The count is already 1 because the fixture has loaded the tables. A call without a change
  // keeps it there, and the new difficulty makes it 2. Of the two calls in mode 3, the first
  // follows a change and the second does not, yet both load, which gives 4.
  EXPECT_EQ(manager->getModeTableLoads(), 1);
  manager->loadModeTables();
  EXPECT_EQ(manager->getModeTableLoads(), 1);
  EXPECT_FALSE(manager->getTables().level.empty());
  state.difficulty = 2;
  manager->loadModeTables();
  EXPECT_EQ(manager->getModeTableLoads(), 2);
  state.mode = 3;
  manager->loadModeTables();
  manager->loadModeTables();
  EXPECT_EQ(manager->getModeTableLoads(), 4);
  EXPECT_EQ(manager->getVornMode(), 3);
}

// A damaged or hand-edited level row can neither hang the corridor walk nor place a negative or
// huge count: each value out of its range keeps its default (and is named in the log), and an
// element rule out of range is left out.
TEST(MapConfig, ValuesOutOfRangeKeepTheirDefaultsAndBadRulesAreLeftOut)
{
  const MapConfig defaults;
  // The pointer to member lets one loop check a different field in each row, read through
  // config.*c.field.
  struct Case {
    const char* key;
    int value;
    int MapConfig::*field;
    int expected;
  };
  const Case cases[] = {
      {"max", 2147483647, &MapConfig::pathLengthMax, defaults.pathLengthMax},
      {"max", 0, &MapConfig::pathLengthMax, defaults.pathLengthMax},
      {"min", -17, &MapConfig::pathLengthMin, defaults.pathLengthMin},
      {"min", 100000000, &MapConfig::pathLengthMin, defaults.pathLengthMin},
      {"basicTurningChance", 101, &MapConfig::basicTurningChance, defaults.basicTurningChance},
      {"increasingTurningChance", -1, &MapConfig::increasingTurningChance, defaults.increasingTurningChance},
      {"extendingTime", 0, &MapConfig::extendingTime, defaults.extendingTime},
      {"extendingTime", 101, &MapConfig::extendingTime, defaults.extendingTime},
      // The edges of the ranges are taken.
      {"basicTurningChance", 100, &MapConfig::basicTurningChance, 100},
      {"extendingTime", 100, &MapConfig::extendingTime, 100},
      {"min", 1, &MapConfig::pathLengthMin, 1},
  };
  for (const Case& c : cases) {
    // The block starts with valid path lengths and only one key is overwritten, so a fallback can
    // be put down to that value. For example, a chance of 101 gives 20 again, while 100 is taken.
    ValueMap block = {{"min", Value(defaults.pathLengthMin)}, {"max", Value(defaults.pathLengthMax)}};
    block[c.key] = Value(c.value);
    const MapConfig config = MapConfig::parseLevelRow(ValueMap{{"map", Value(block)}}, "level_1.plist", "1");
    EXPECT_EQ(config.*c.field, c.expected) << c.key << " " << c.value;
  }
  // A minimum above the maximum: both keep their defaults.
  const MapConfig crossed =
      MapConfig::parseLevelRow(ValueMap{{"map", Value(ValueMap{{"min", Value(45)}, {"max", Value(40)}})}});
  // 45 and 40 are both in range by themselves. Only the pair is refused, and then neither value is
  // kept, so the range cannot mix a value from the row with a default.
  EXPECT_EQ(crossed.pathLengthMin, defaults.pathLengthMin);
  EXPECT_EQ(crossed.pathLengthMax, defaults.pathLengthMax);

  // One bad bound is enough to drop a rule: 2001 has a huge maximum and 2002 a negative minimum,
  // although their other bounds are fine. Only 2003 is left.
  const ValueMap row{{"element", Value(ValueMap{{"2001", Value(rule("1", "2147483647"))},
                                                {"2002", Value(rule("-3", "2"))},
                                                {"2003", Value(rule("1", "2"))}})}};
  const MapConfig config = MapConfig::parseLevelRow(row);
  ASSERT_EQ(config.elementLists[1].size(), 1u);
  EXPECT_EQ(config.elementLists[1][0].id, 2003);
}
