/*
 * Pins down the floor templates as plain text data, the rules that choose between them and the
 * legends that give their characters a meaning. The first tests compare sizes, whole texts and
 * single cells, where charAt turns a cell with y counted from the bottom into a position in rows
 * listed from the top. The next ones call the choice functions with fixed arguments and mostly
 * compare addresses, so the caller has to receive the shared constant itself. The last ones look
 * characters up in two separate legends and compare what each entry writes.
 */
#include "dungeon/generation/FloorTemplates.h"

#include <gtest/gtest.h>

using cocos2d::Vec2;

namespace {

// Gives the character at cell (x, y), with y = 0 on the last row of the text. Rows can be shorter
// than the template is wide, so an x past the end of its row gives a null character: the top row
// of NPC_MAP has 11 characters, and (11, 7) falls just behind it. Callers pass x and y from 0 up,
// with y below the number of rows.
char charAt(const std::string& text, int x, int y)
{
  const auto rows = FloorTemplates::rows(text);
  // With 7 rows, y = 6 gives index 0, the top row, and y = 0 gives index 6. The reference points
  // into the local rows, so that variable has to live until the character is read.
  const std::string& row = rows[rows.size() - 1 - y];
  return x < static_cast<int>(row.size()) ? row[x] : '\0';
}

// The width is that of the longest row, not of the first: NPC_MAP opens with 11 characters but has
// to measure 14 by 8. The height is the number of rows.
TEST(FloorTemplates, EveryTemplateHasItsSize)
{
  // The cases are listed by hand, so a new template is covered only once it has a line here and
  // one in the text table of the next test.
  const struct {
    const std::string* text;
    int width;
    int height;
  } cases[] = {
      {&FloorTemplates::BOSS_MAP_BASIC, 20, 10},   {&FloorTemplates::BOSS_MAP_NPC, 20, 10},
      {&FloorTemplates::BOSS_MAP_GUARDED, 20, 10}, {&FloorTemplates::BOSS_MAP_GUARDED_NPC, 20, 10},
      {&FloorTemplates::BOSS_MAP_LONG, 45, 10},    {&FloorTemplates::BOSS_MAP_LONG_NPC, 45, 10},
      {&FloorTemplates::BOSS_MAP_PORTAL, 20, 10},  {&FloorTemplates::BOSS_MAP_OPEN, 20, 10},
      {&FloorTemplates::BOSS_MAP_OPEN_PORTAL, 20, 10}, {&FloorTemplates::NPC_MAP, 14, 8},
      {&FloorTemplates::NPC_MAP_MODE2, 14, 8},     {&FloorTemplates::FLOOR_100000_MAP, 18, 24},
      {&FloorTemplates::FLOOR_200000_MAP, 23, 11}, {&FloorTemplates::BACK_ROOM_MAP_A, 9, 7},
      {&FloorTemplates::BACK_ROOM_MAP_B, 9, 7},    {&FloorTemplates::BACK_ROOM_MAP_C, 9, 7},
      {&FloorTemplates::SMALL_ROOM_MAP, 5, 5},
  };
  for (const auto& c : cases) {
    // The template text goes into the failure message because a case carries no name of its own.
    EXPECT_EQ(FloorTemplates::measure(*c.text), Vec2(c.width, c.height)) << *c.text;
  }
}

// Each template holds exactly its rows, top row first.
TEST(FloorTemplates, EveryTemplateHoldsItsRows)
{
  // Rows are joined by one newline with none after the last, so an extra newline at the end of a
  // template fails. Short rows stay short: padding those of NPC_MAP to 14 would also change what
  // charAt gives for them.
  const struct {
    const std::string* text;
    const char* rows;
  } cases[] = {
      {&FloorTemplates::BACK_ROOM_MAP_A, "xxxxWxxxx\nxLDH.DTLx\nx.e.....x\nxPT.O.T.x\nx....d..x\nxLDH.DHLx\nxxxxxxxxx"},
      {&FloorTemplates::BACK_ROOM_MAP_B, "xxxxWxxxx\nxLDH.DTLx\nx.......x\nxPT.O.T.x\nx..d....x\nxLDH.DHLx\nxxxxxxxxx"},
      {&FloorTemplates::BACK_ROOM_MAP_C, "xxxxWxxxx\nxLDH.DTLx\nx.......x\nxPT.O.T.x\nx....d..x\nxLDH.DHLx\nxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_BASIC, "----------xxxxxxxxxx\n----------xL......Lx\n----------x.S..T.S.x\nxxxxxxxxxxxS.S..S.Sx\nx.................Ox\nxI......b.....B....x\nxxxxxxxxxxxS.S..S.Sx\n----------x.S..T.S.x\n----------xL......Lx\n----------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_GUARDED, "----------xxxxxxxxxx\n----------xL......Lx\n----------x.S..T.S.x\nxxxxxxxxxxxS.S..S.Sx\nx.................Ox\nxI......b.....B....x\nxxxxxxxxxxxSSS..SSSx\n----------x.S..T.S.x\n----------xL......Lx\n----------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_GUARDED_NPC, "----------xxxxxxxxxx\n----------xL......Lx\n----------x.S..T.S.x\nxxxxxxxxxxxS.S..S.Sx\nx...Y.............Ox\nxI......b.....B....x\nxxxxxxxxxxxSSS..SSSx\n----------x.S..T.S.x\n----------xL......Lx\n----------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_LONG, "-----------------------------------xxxxxxxxxx\n-----------------------------------xL......Lx\n-----------------------------------xSS..T.SSx\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxS.S..S.Sx\nx.........L........mb.......L..............px\nxI........mb.......L........mb.....u...B....x\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxS.S..S.Sx\n-----------------------------------xSS..T.SSx\n-----------------------------------xL......Lx\n-----------------------------------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_LONG_NPC, "-----------------------------------xxxxxxxxxx\n-----------------------------------xL......Lx\n-----------------------------------xSS..T.SSx\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxS.S..S.Sx\nx...Y.....L........mb.......L..............px\nxI........mb.......L........mb.....u...B....x\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxS.S..S.Sx\n-----------------------------------xSS..T.SSx\n-----------------------------------xL......Lx\n-----------------------------------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_NPC, "----------xxxxxxxxxx\n----------xL......Lx\n----------x.S..T.S.x\nxxxxxxxxxxxS.S..S.Sx\nx...Y.............Ox\nxI......b.....B....x\nxxxxxxxxxxxS.S..S.Sx\n----------x.S..T.S.x\n----------xL......Lx\n----------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_OPEN, "----------xxxxxxxxxx\n----------xL......Lx\n----------x.S....S.x\nxxxxxxxxxxxS.S..S.Sx\nx.................Ox\nxI......b.....B....x\nxxxxxxxxxxxS.S..S.Sx\n----------x.S....S.x\n----------xL......Lx\n----------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_OPEN_PORTAL, "----------xxxxxxxxxx\n----------xL......Lx\n----------x.S....S.x\nxxxxxxxxxxxS.S..S.Sx\nx.................px\nxI......b.....B....x\nxxxxxxxxxxxS.S..S.Sx\n----------x.S....S.x\n----------xL......Lx\n----------xxxxxxxxxx"},
      {&FloorTemplates::BOSS_MAP_PORTAL, "----------xxxxxxxxxx\n----------xL......Lx\n----------x.S..T.S.x\nxxxxxxxxxxxS.S..S.Sx\nx.................px\nxI......b.....B....x\nxxxxxxxxxxxS.S..S.Sx\n----------x.S..T.S.x\n----------xL......Lx\n----------xxxxxxxxxx"},
      {&FloorTemplates::FLOOR_100000_MAP, "------------------\n-----xxxxxxxxxxxx-\n-----xj6666.0888x-\n-----x.6566..878x-\n-----x..........x-\n-----x...9999...x-\n-----x...99994..x-\n-----x...9999...x-\n-----x...9399...x-\n-----x.2.......jx-\n-----x.xxxxxxxxxx-\n-----x.x----------\n-----x.x----------\n-----x.xxxxxxxxxx-\n-----x..tthrttqqx-\n-----x..ttrrttoqx-\n-----xj.tt.....jx-\n-----x......UU..x-\n-----xg.....kU..x-\n-----x..UU......x-\n-----x..kU......x-\n-----xjv.......jx-\n-----xxxxxI.xxxxx-\n---------xwXx-----"},
      {&FloorTemplates::FLOOR_200000_MAP, "----------^^^----------\n----------$^^----------\n----------...----------\n----*...@#...----r-----\n----...............----\n-1------...........-1--\n--------.~!..y.....----\n--------`--.IZ---------\n-------------ZZZ-------\n-------------zZZ-------\n----&------------------"},
      {&FloorTemplates::NPC_MAP, "---xxxxxxxx\n---xL....Lx\nxxxx..N...xxxx\nxI..........Ox\nx............x\nxxxx..Q...xxxx\n---xL....Lx\n---xxxxxxxx"},
      {&FloorTemplates::NPC_MAP_MODE2, "---xxxxxxxx\n---xL....Lx\nxxxx..N...xxxx\nxI..........Ox\nx............x\nxxxx...Y..xxxx\n---xL....Lx\n---xxxxxxxx"},
      {&FloorTemplates::SMALL_ROOM_MAP, "xxWxx\nxT.ax\nxfc.x\nx...x\nxxxxx"},
  };
  for (const auto& c : cases) {
    // The left side is a std::string, so this compares the characters and not two addresses.
    EXPECT_EQ(*c.text, c.rows);
  }
}

TEST(FloorTemplates, LastRowIsYZeroAndVariantsReplaceTheirRows)
{
  // Shows which way up the text is read. The W stands in the first row of 7 and must be found at y
  // = 6; read upside down, the same cell would give x.
  EXPECT_EQ(charAt(FloorTemplates::BACK_ROOM_MAP_A, 4, 6), 'W');
  EXPECT_EQ(charAt(FloorTemplates::BACK_ROOM_MAP_A, 4, 3), 'O');
  EXPECT_EQ(charAt(FloorTemplates::NPC_MAP, 11, 7), '\0');
  EXPECT_EQ(charAt(FloorTemplates::NPC_MAP_MODE2, 7, 2), 'Y');
  EXPECT_EQ(charAt(FloorTemplates::BOSS_MAP_PORTAL, 18, 5), 'p');
  // BOSS_MAP_BASIC has a T at x = 15 on y = 7 and again on y = 2. The open variant has to clear
  // both, hence the two checks.
  EXPECT_EQ(charAt(FloorTemplates::BOSS_MAP_OPEN, 15, 7), '.');
  EXPECT_EQ(charAt(FloorTemplates::BOSS_MAP_OPEN, 15, 2), '.');
  // The guarded variant closes the gap at x = 12 on y = 3, where its row has SSS..SSS against
  // S.S..S.S in BOSS_MAP_BASIC. The matching row at y = 6 keeps its gaps.
  EXPECT_EQ(charAt(FloorTemplates::BOSS_MAP_GUARDED, 12, 3), 'S');
  EXPECT_EQ(charAt(FloorTemplates::BACK_ROOM_MAP_B, 3, 2), 'd');
  // BACK_ROOM_MAP_A has an e at (2, 4), the only cell in which C differs from it.
  EXPECT_EQ(charAt(FloorTemplates::BACK_ROOM_MAP_C, 2, 4), '.');
  EXPECT_EQ(charAt(FloorTemplates::FLOOR_200000_MAP, 13, 1), 'z');
}

// Mode, difficulty and floor decide together. In mode 1, floors 1004 and 1005 give the guarded and
// the long template at difficulty 1, but the basic and the portal one at difficulty 3. Mode 2 at
// difficulty 1 gives the NPC variants of the guarded and long templates on those floors.
TEST(FloorTemplates, BossTemplateChoice)
{
  const struct {
    int mode;
    int difficulty;
    int floor;
    const std::string* expected;
  } cases[] = {
      {1, 1, 1001, &FloorTemplates::BOSS_MAP_BASIC}, {1, 1, 1004, &FloorTemplates::BOSS_MAP_GUARDED},
      {1, 1, 1005, &FloorTemplates::BOSS_MAP_LONG},  {1, 3, 1005, &FloorTemplates::BOSS_MAP_PORTAL},
      {1, 3, 1004, &FloorTemplates::BOSS_MAP_BASIC}, {1, 0, 1001, &FloorTemplates::BOSS_MAP_LONG}, {1, 7, 1001, &FloorTemplates::BOSS_MAP_BASIC},
      {2, 1, 1004, &FloorTemplates::BOSS_MAP_GUARDED_NPC}, {2, 1, 1005, &FloorTemplates::BOSS_MAP_LONG_NPC},
      {2, 2, 1005, &FloorTemplates::BOSS_MAP_PORTAL}, {2, 2, 1002, &FloorTemplates::BOSS_MAP_NPC},
      {3, 1, 1001, &FloorTemplates::BOSS_MAP_PORTAL}, {5, 1, 1001, &FloorTemplates::BOSS_MAP_OPEN_PORTAL},
      {4, 1, 1002, &FloorTemplates::BOSS_MAP_OPEN},  {4, 1, 1003, &FloorTemplates::BOSS_MAP_OPEN_PORTAL},
  };
  for (const auto& c : cases) {
    // The fourth argument is 1003 in all cases. In mode 4, floor 1002 gives the open template,
    // while floor 1003, equal to that argument, gives the open portal one. Addresses are compared,
    // so a copy with the same text would fail.
    EXPECT_EQ(&FloorTemplates::getBossFloorTemplate(c.mode, c.difficulty, c.floor, 1003), c.expected)
        << "mode " << c.mode << " difficulty " << c.difficulty << " floor " << c.floor;
  }
  // Argument 2 selects the variant that has Y at (7, 2) instead of Q at (6, 2).
  EXPECT_EQ(&FloorTemplates::getRestFloorTemplate(2), &FloorTemplates::NPC_MAP_MODE2);
  EXPECT_EQ(&FloorTemplates::getRestFloorTemplate(1), &FloorTemplates::NPC_MAP);
}

// With true as first argument the small room is expected. With false, a second argument of 2 gives
// A, while for 3 the third argument decides: 6 gives B and 7 gives C.
TEST(FloorTemplates, BackRoomChoice)
{
  EXPECT_EQ(&FloorTemplates::getBackRoomTemplate(true, 5, 7), &FloorTemplates::SMALL_ROOM_MAP);
  EXPECT_EQ(&FloorTemplates::getBackRoomTemplate(false, 2, 7), &FloorTemplates::BACK_ROOM_MAP_A);
  EXPECT_EQ(&FloorTemplates::getBackRoomTemplate(false, 3, 7), &FloorTemplates::BACK_ROOM_MAP_C);
  EXPECT_EQ(&FloorTemplates::getBackRoomTemplate(false, 3, 6), &FloorTemplates::BACK_ROOM_MAP_B);
  // Objects are keyed by cell. Read with charAt, (6, 3) is a T and (2, 5) a D in all three back
  // room layouts, so these ids belong to cells that exist in each. The second argument changes the
  // id at the T: 2004 for 2, 2006 for 1.
  EXPECT_EQ(FloorTemplates::getBackRoomObjects(false, 2).at(Vec2(6, 3)), 2004);
  EXPECT_EQ(FloorTemplates::getBackRoomObjects(false, 1).at(Vec2(6, 3)), 2006);
  EXPECT_EQ(FloorTemplates::getBackRoomObjects(false, 1).at(Vec2(2, 5)), 100001);
}

// Floor 1005 is the exception: in mode 1 at difficulty 1 it is refused while 1004 and 1006 are
// allowed. In modes 1 and 2 the refused cases are those for which the boss test expects a long
// template; a higher difficulty allows the pillar again. Mode 3 is refused on 1005 too, and modes
// 4 and 5 are allowed there.
TEST(FloorTemplates, TallPillarRule)
{
  const struct {
    int mode;
    int difficulty;
    int floor;
    bool allowed;
  } cases[] = {{1, 1, 1004, true}, {1, 1, 1005, false}, {1, 3, 1005, true}, {1, 1, 1006, true},
               {2, 1, 1005, false}, {2, 2, 1005, true}, {3, 1, 1005, false}, {4, 1, 1005, true},
               {5, 2, 1005, true}, {6, 1, 1001, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(FloorTemplates::allowsTallPillar(c.mode, c.difficulty, c.floor), c.allowed)
        << "mode " << c.mode << " difficulty " << c.difficulty << " floor " << c.floor;
  }
}

// The same character can differ between the legends, so a cell must be looked up in the legend of
// its own scene: r has occupy type 17 in one, and 101 with object 10300 in the other.
TEST(FloorTemplates, LegendsOfBothScenes)
{
  const LegendEntry* boss = FloorTemplates::floorLegend('B');
  // Fatal on failure, because the following lines read through the pointer.
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->occupyType, 10);
  EXPECT_EQ(boss->footprint.size(), 3u);
  EXPECT_EQ(boss->footprintOccupyType, 11);
  EXPECT_EQ(FloorTemplates::floorLegend('r')->occupyType, 17);
  EXPECT_EQ(FloorTemplates::specialSceneLegend('r')->occupyType, 101);
  EXPECT_EQ(FloorTemplates::specialSceneLegend('r')->objectId, 10300);
  EXPECT_EQ(FloorTemplates::specialSceneLegend('z')->footprint.size(), 6u);
  // Null is the normal answer for a character without an entry, such as the dashes that pad the
  // boss maps, so code that walks a template has to expect it.
  EXPECT_EQ(FloorTemplates::floorLegend('-'), nullptr);
  EXPECT_EQ(FloorTemplates::specialSceneLegend('T'), nullptr);
}

// Every row of the two legends: the kinds a character writes, its fixed object and the linked cells
// it also writes. K leaves a field as it is; 0 as object means the character sets no fixed id.
TEST(FloorTemplates, EveryLegendRowWritesItsKinds)
{
  constexpr int K = LegendEntry::kKeep;
  // Expected values for one character. The footprint holds offsets from the character's own cell,
  // which is not listed itself. B with {1, 0}, {0, 1} and {1, 1} therefore covers two by two
  // cells: 10 in its own, 11 in the other three.
  struct Row {
    char c;
    int type;
    int occupyType;
    int objectId;
    std::vector<Vec2> footprint;
    int footprintOccupyType;
  };
  // Some rows depend on each other: 5 writes 37 into its footprint and 6 writes 37 for itself, and
  // 7 and 8 share 39 the same way. Change such numbers together.
  const std::vector<Row> floorRows = {
      {'x', 0, K, 0, {}, 0},        {'.', 1, K, 0, {}, 0},        {'I', 2, K, 0, {}, 0},        {'O', 3, K, 0, {}, 0},
      {'L', 1, 6, 0, {}, 0},        {'m', 1, 1, 0, {}, 0},        {'B', 1, 10, 0, {{1, 0}, {0, 1}, {1, 1}}, 11},
      {'T', 1, 3, 0, {}, 0},        {'u', 1, 66, 0, {{0, 1}}, 66}, {'p', 1, 67, 0, {}, 0},      {'b', 1, 62, 0, {{0, 1}}, 62},
      {'d', 1, K, 0, {}, 0},        {'e', 1, 64, 0, {}, 0},       {'S', 1, 9, 0, {}, 0},        {'N', 1, 7, 0, {{1, 0}}, 8},
      {'G', 1, 54, 7000, {}, 0},    {'M', 1, 55, 8000, {}, 0},    {'Y', 1, 7, 9000, {}, 0},     {'J', 1, 56, 8500, {}, 0},
      {'i', 1, 57, 9100, {}, 0},    {'Q', 1, 69, 9200, {{1, 0}}, 70}, {'g', 1, 15, 9400, {}, 0},
      {'h', 1, 16, 9500, {{1, 0}, {0, -1}, {1, -1}}, 17},
      {'r', 1, 17, 0, {}, 0},       {'j', 1, 18, 0, {}, 0},       {'k', 1, 19, 0, {}, 0},       {'U', 1, 20, 0, {}, 0},
      {'l', 1, 21, 0, {}, 0},       {'n', 1, 22, 0, {}, 0},       {'o', 1, 23, 0, {}, 0},       {'q', 1, 24, 0, {}, 0},
      {'s', 1, 25, 0, {}, 0},       {'t', 1, 26, 0, {}, 0},       {'V', 1, 27, 0, {}, 0},       {'v', 1, 29, 0, {}, 0},
      {'w', 1, 30, 0, {}, 0},       {'X', 1, 31, 0, {}, 0},       {'2', 1, 32, 0, {}, 0},       {'3', 1, 33, 0, {}, 0},
      {'9', 1, 34, 0, {}, 0},       {'4', 1, 35, 10000, {}, 0},
      {'5', 1, 36, 10200, {{-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 0}, {2, 1}}, 37},
      {'6', 1, 37, 0, {}, 0},       {'0', 1, 40, 0, {}, 0},
      {'7', 1, 38, 10100, {{-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 39},
      {'8', 1, 39, 0, {}, 0},
  };
  // The footprint of z matches the drawn map. In FLOOR_200000_MAP z stands at (13, 1), and its six
  // offsets land on the six Z cells, up to {0, 2} at (13, 3). Both ways of writing those cells
  // give 42.
  const std::vector<Row> sceneRows = {
      {'.', 1, K, 0, {}, 0},        {'I', 2, K, 0, {}, 0},        {'O', 3, K, 0, {}, 0},        {'p', 1, 67, 0, {}, 0},
      {'x', 0, K, 0, {}, 0},        {'z', 1, 41, 9600, {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}, 42},
      {'Z', 1, 42, 0, {}, 0},       {'y', 1, 43, 0, {}, 0},       {'`', 1, 44, 0, {}, 0},
      {'~', 1, 45, 9700, {{1, 0}}, 46}, {'!', 1, 46, 0, {}, 0},   {'@', 1, 47, 9800, {{1, 0}}, 48},
      {'#', 1, 48, 0, {}, 0},       {'$', 1, 49, 9900, {{1, 0}, {2, 0}}, 50}, {'^', 1, 50, 0, {}, 0},
      {'&', 1, 51, 0, {}, 0},       {'*', 1, 52, 0, {}, 0},       {'1', 1, 53, 0, {}, 0},       {'r', 1, 101, 10300, {}, 0},
  };
  // Takes the lookup as a function pointer so both legends go through the same checks. A missing
  // entry ends only the current call, as ASSERT_NE returns from the lambda; the other legend is
  // still checked.
  const auto check = [](const std::vector<Row>& rows, const LegendEntry* (*legend)(char), const char* name) {
    for (const Row& row : rows) {
      const LegendEntry* entry = legend(row.c);
      ASSERT_NE(entry, nullptr) << name << " " << row.c;
      EXPECT_EQ(entry->type, row.type) << name << " " << row.c;
      EXPECT_EQ(entry->occupyType, row.occupyType) << name << " " << row.c;
      // An object id counts only when the entry is marked Fixed. For other kinds 0 is compared,
      // whatever the entry holds in objectId.
      EXPECT_EQ(entry->object == LegendObject::Fixed ? entry->objectId : 0, row.objectId) << name << " " << row.c;
      EXPECT_EQ(entry->footprint, row.footprint) << name << " " << row.c;
      // Without a footprint the linked type has no use, so the 0 in those rows is a filler and is
      // not compared.
      if (!row.footprint.empty()) {
        EXPECT_EQ(entry->footprintOccupyType, row.footprintOccupyType) << name << " " << row.c;
      }
      EXPECT_EQ(entry->isEntrance, row.c == 'I') << name << " " << row.c;
      EXPECT_EQ(entry->isExit, row.c == 'O') << name << " " << row.c;
    }
  };
  check(floorRows, &FloorTemplates::floorLegend, "floor");
  check(sceneRows, &FloorTemplates::specialSceneLegend, "scene");
  // Characters of the other legends only.
  for (char c : {'W', 'D', 'a', 'P', 'f', 'H', 'c', 'z'}) EXPECT_EQ(FloorTemplates::floorLegend(c), nullptr) << c;
  // All four have rows in the floor list, so a scene lookup that fell back to the floor legend
  // would fail here.
  for (char c : {'L', 'S', 'T', 'G'}) EXPECT_EQ(FloorTemplates::specialSceneLegend(c), nullptr) << c;
}

} // namespace
