/*
 * Keeps the hand-drawn floors as text, chooses one by mode, difficulty and floor, and translates
 * its characters into cell changes. Texts run from the top row down while cells count y from the
 * bottom, so withRows and the cell tables depend on the number of rows. Variants are built from a
 * base map by swapping rows, and the tables of ids and links refer to fixed positions in those
 * maps, so a map and its tables must be edited together. The constants are initialised in the
 * order written, which is why each base stands above its variants.
 */
#include "dungeon/generation/FloorTemplates.h"

#include <algorithm>

using cocos2d::Vec2;

namespace {

std::string join(std::initializer_list<const char*> rows)
{
  std::string text;
  for (const char* row : rows) {
    // The separator is added once text has content, so the first row must not be empty or its line
    // would be lost and the rows would no longer match rows().
    if (!text.empty()) {
      text += '\n';
    }
    text += row;
  }
  return text;
}

// rowsTopDown with the rows at the given y values replaced.
std::string withRows(const std::string& base, const std::map<int, const char*>& replaced)
{
  auto lines = FloorTemplates::rows(base);
  const int n = static_cast<int>(lines.size());
  for (const auto& [y, row] : replaced) {
    // y counts from the bottom: in a ten-row map y 5 is index 4. Neither y nor the length of the
    // new row is checked, so y must lie inside the map and the row should keep the width of the
    // old one.
    lines[n - 1 - y] = row;
  }
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) {
      text += '\n';
    }
    text += line;
  }
  return text;
}

constexpr const char* kNpcRow5 = "x...Y.............Ox";
constexpr const char* kGuardedRow3 = "xxxxxxxxxxxSSS..SSSx";
constexpr const char* kPortalRow5 = "x.................px";
// Fits both y 7 and y 2 of the basic boss map, which are identical there, and removes their 'T'
// cells.
constexpr const char* kOpenRow = "----------x.S....S.x";

LegendEntry cell(int type, int occupyType = LegendEntry::kKeep)
{
  LegendEntry entry;
  entry.type = type;
  entry.occupyType = occupyType;
  return entry;
}

LegendEntry fixed(int occupyType, int objectId)
{
  // Type 1 is the same as for '.', so the object stands on an ordinary open cell.
  LegendEntry entry = cell(1, occupyType);
  entry.object = LegendObject::Fixed;
  entry.objectId = objectId;
  return entry;
}

LegendEntry withFootprint(LegendEntry entry, std::vector<Vec2> offsets, int occupyType,
                          LegendFootprint rule = LegendFootprint::Always)
{
  // Offsets are relative to the character's own cell, with positive y pointing up. 'B' at (14, 4)
  // of the basic boss map also covers (15, 4), (14, 5) and (15, 5), which get 11 while its own
  // cell gets 10.
  entry.footprint = std::move(offsets);
  entry.footprintOccupyType = occupyType;
  entry.footprintRule = rule;
  return entry;
}

LegendEntry fromSource(int occupyType, LegendObject source)
{
  LegendEntry entry = cell(1, occupyType);
  entry.object = source;
  return entry;
}

LegendEntry marker(int type, bool entrance)
{
  LegendEntry entry = cell(type);
  entry.isEntrance = entrance;
  entry.isExit = !entrance;
  return entry;
}

std::map<char, LegendEntry> makeFloorLegend()
{
  // '.' sets the type and keeps occupyType, so a '.' inside the footprint of another character
  // does not wipe what that footprint wrote, whichever is applied first.
  std::map<char, LegendEntry> legend = {
      {'x', cell(0)},
      {'.', cell(1)},
      {'I', marker(2, true)},
      {'O', marker(3, false)},
      {'L', cell(1, 6)},
      {'m', fromSource(1, LegendObject::BossMonster)},
      {'B', withFootprint(fromSource(10, LegendObject::LastBoss), {{1, 0}, {0, 1}, {1, 1}}, 11)},
      {'T', fromSource(3, LegendObject::Treasure)},
      {'u', withFootprint(cell(1, 66), {{0, 1}}, 66)},
      {'p', cell(1, 67)},
      {'b', withFootprint(cell(1, 62), {{0, 1}}, 62, LegendFootprint::TallPillarRule)},
      {'d', cell(1)},
      {'e', cell(1, 64)},
      {'S', cell(1, 9)},
      {'N', withFootprint(fromSource(7, LegendObject::LastNpc), {{1, 0}}, 8, LegendFootprint::NpcShop)},
      {'G', fixed(54, 7000)},
      {'M', fixed(55, 8000)},
      {'Y', fixed(7, 9000)},
      {'J', fixed(56, 8500)},
      {'i', fixed(57, 9100)},
      {'Q', withFootprint(fixed(69, 9200), {{1, 0}}, 70)},
      {'g', fixed(15, 9400)},
      {'h', withFootprint(fixed(16, 9500), {{1, 0}, {0, -1}, {1, -1}}, 17)},
      {'4', fixed(35, 10000)},
      {'5', withFootprint(fixed(36, 10200), {{-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {2, 0}, {2, 1}}, 37)},
      {'7', withFootprint(fixed(38, 10100), {{-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 39)},
  };
  // Characters without an object. Some repeat the occupyType of a footprint, such as '6' for '5'
  // and '8' for '7', so a map can spell out the covered cells and get the same values from either
  // source.
  const std::pair<char, int> plain[] = {{'r', 17}, {'j', 18}, {'k', 19}, {'U', 20}, {'l', 21}, {'n', 22},
                                        {'o', 23}, {'q', 24}, {'s', 25}, {'t', 26}, {'V', 27}, {'v', 29},
                                        {'w', 30}, {'X', 31}, {'2', 32}, {'3', 33}, {'9', 34}, {'6', 37},
                                        {'0', 40}, {'8', 39}};
  for (const auto& [c, occupy] : plain) {
    legend[c] = cell(1, occupy);
  }
  return legend;
}

std::map<char, LegendEntry> makeSpecialSceneLegend()
{
  // Shares some characters with the floor legend but not their meaning: 'r' places object 10300
  // here and is a plain cell there. A map must therefore be read with its own legend.
  std::map<char, LegendEntry> legend = {
      {'.', cell(1)},
      {'I', marker(2, true)},
      {'O', marker(3, false)},
      {'p', cell(1, 67)},
      {'x', cell(0)},
      {'z', withFootprint(fixed(41, 9600), {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}, 42)},
      {'~', withFootprint(fixed(45, 9700), {{1, 0}}, 46)},
      {'@', withFootprint(fixed(47, 9800), {{1, 0}}, 48)},
      {'$', withFootprint(fixed(49, 9900), {{1, 0}, {2, 0}}, 50)},
      {'r', fixed(101, 10300)},
  };
  const std::pair<char, int> plain[] = {{'Z', 42}, {'y', 43}, {'`', 44}, {'!', 46}, {'#', 48},
                                        {'^', 50}, {'&', 51}, {'*', 52}, {'1', 53}};
  for (const auto& [c, occupy] : plain) {
    legend[c] = cell(1, occupy);
  }
  return legend;
}

const LegendEntry* lookup(const std::map<char, LegendEntry>& legend, char c)
{
  const auto it = legend.find(c);
  // A null result stands for a character that changes nothing, such as '-' in both legends.
  return it == legend.end() ? nullptr : &it->second;
}

} // namespace

const std::string FloorTemplates::BOSS_MAP_BASIC = join({
    "----------xxxxxxxxxx",
    "----------xL......Lx",
    "----------x.S..T.S.x",
    "xxxxxxxxxxxS.S..S.Sx",
    "x.................Ox",
    "xI......b.....B....x",
    "xxxxxxxxxxxS.S..S.Sx",
    "----------x.S..T.S.x",
    "----------xL......Lx",
    "----------xxxxxxxxxx",
});
// Only the listed rows differ from the base, so a change to another row of the basic map reaches
// all its variants.
const std::string FloorTemplates::BOSS_MAP_NPC = withRows(BOSS_MAP_BASIC, {{5, kNpcRow5}});
const std::string FloorTemplates::BOSS_MAP_GUARDED = withRows(BOSS_MAP_BASIC, {{3, kGuardedRow3}});
const std::string FloorTemplates::BOSS_MAP_GUARDED_NPC =
    withRows(BOSS_MAP_BASIC, {{5, kNpcRow5}, {3, kGuardedRow3}});
// The new row has 'p' where the base has 'O', so this map contains no exit character.
const std::string FloorTemplates::BOSS_MAP_PORTAL = withRows(BOSS_MAP_BASIC, {{5, kPortalRow5}});
const std::string FloorTemplates::BOSS_MAP_OPEN = withRows(BOSS_MAP_BASIC, {{7, kOpenRow}, {2, kOpenRow}});
const std::string FloorTemplates::BOSS_MAP_OPEN_PORTAL =
    withRows(BOSS_MAP_BASIC, {{7, kOpenRow}, {2, kOpenRow}, {5, kPortalRow5}});
const std::string FloorTemplates::BOSS_MAP_LONG = join({
    "-----------------------------------xxxxxxxxxx",
    "-----------------------------------xL......Lx",
    "-----------------------------------xSS..T.SSx",
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxS.S..S.Sx",
    "x.........L........mb.......L..............px",
    "xI........mb.......L........mb.....u...B....x",
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxS.S..S.Sx",
    "-----------------------------------xSS..T.SSx",
    "-----------------------------------xL......Lx",
    "-----------------------------------xxxxxxxxxx",
});
// The new row keeps the 'm' at x 19, because BOSS_MAP_MONSTERS looks it up by position.
const std::string FloorTemplates::BOSS_MAP_LONG_NPC =
    withRows(BOSS_MAP_LONG, {{5, "x...Y.....L........mb.......L..............px"}});
const std::string FloorTemplates::NPC_MAP = join({
    "---xxxxxxxx",
    "---xL....Lx",
    "xxxx..N...xxxx",
    "xI..........Ox",
    "x............x",
    "xxxx..Q...xxxx",
    "---xL....Lx",
    "---xxxxxxxx",
});
// Row y 2 is the one with 'Q'; the replacement drops it and sets a 'Y' one cell further right.
const std::string FloorTemplates::NPC_MAP_MODE2 = withRows(NPC_MAP, {{2, "xxxx...Y..xxxx"}});
const std::string FloorTemplates::FLOOR_100000_MAP = join({
    "------------------", "-----xxxxxxxxxxxx-", "-----xj6666.0888x-", "-----x.6566..878x-",
    "-----x..........x-", "-----x...9999...x-", "-----x...99994..x-", "-----x...9999...x-",
    "-----x...9399...x-", "-----x.2.......jx-", "-----x.xxxxxxxxxx-", "-----x.x----------",
    "-----x.x----------", "-----x.xxxxxxxxxx-", "-----x..tthrttqqx-", "-----x..ttrrttoqx-",
    "-----xj.tt.....jx-", "-----x......UU..x-", "-----xg.....kU..x-", "-----x..UU......x-",
    "-----x..kU......x-", "-----xjv.......jx-", "-----xxxxxI.xxxxx-", "---------xwXx-----",
});
// Written for specialSceneLegend. The cells around a large object are spelled out, as with 'z' and
// the 'Z' cells that its footprint covers.
const std::string FloorTemplates::FLOOR_200000_MAP = join({
    "----------^^^----------",
    "----------$^^----------",
    "----------...----------",
    "----*...@#...----r-----",
    "----...............----",
    "-1------...........-1--",
    "--------.~!..y.....----",
    "--------`--.IZ---------",
    "-------------ZZZ-------",
    "-------------zZZ-------",
    "----&------------------",
});
const std::string FloorTemplates::BACK_ROOM_MAP_A = join({
    "xxxxWxxxx",
    "xLDH.DTLx",
    "x.e.....x",
    "xPT.O.T.x",
    "x....d..x",
    "xLDH.DHLx",
    "xxxxxxxxx",
});
// Row y 4 loses its 'e', and the 'd' in row y 2 moves from x 5 to x 3. BACK_ROOM_LINKS_B follows
// that move.
const std::string FloorTemplates::BACK_ROOM_MAP_B =
    withRows(BACK_ROOM_MAP_A, {{4, "x.......x"}, {2, "x..d....x"}});
// Drops the 'e' like the map before it but leaves 'd' at x 5, hence a link table of its own.
const std::string FloorTemplates::BACK_ROOM_MAP_C = withRows(BACK_ROOM_MAP_A, {{4, "x.......x"}});
const std::string FloorTemplates::SMALL_ROOM_MAP = join({
    "xxWxx",
    "xT.ax",
    "xfc.x",
    "x...x",
    "xxxxx",
});

// Each key is the cell of an 'm' in the long boss map, for instance x 10 in row y 4. Moving an 'm'
// means moving its key too, or the lookup misses.
const FloorTemplates::CellTable FloorTemplates::BOSS_MAP_MONSTERS = {
    {Vec2(10, 4), 1058}, {Vec2(19, 5), 1059}, {Vec2(28, 4), 1060}};
// The keys are the 'D', 'P' and 'T' cells of the back-room maps. They lie in rows 1, 3 and 5,
// which the variants leave alone, so one table serves all three maps.
const FloorTemplates::CellTable FloorTemplates::BACK_ROOM_OBJECTS = {
    {Vec2(2, 5), 100001}, {Vec2(5, 5), 100002}, {Vec2(2, 1), 100003}, {Vec2(5, 1), 100004},
    {Vec2(1, 3), 200001}, {Vec2(6, 5), 2001},   {Vec2(2, 3), 2004},   {Vec2(6, 3), 2006}};
const FloorTemplates::CellTable FloorTemplates::BACK_ROOM_OBJECTS_MODE2 = [] {
  auto table = BACK_ROOM_OBJECTS;
  // Only the object at (6, 3) changes, from 2006 to 2004; the copy is made after BACK_ROOM_OBJECTS
  // has been initialised above.
  table[Vec2(6, 3)] = 2004;
  return table;
}();
const FloorTemplates::CellTable FloorTemplates::SMALL_ROOM_OBJECTS = {
    {Vec2(1, 2), 300001}, {Vec2(1, 3), 2004}, {Vec2(3, 3), 400001}};
// Each pair is entered in both directions, so either end finds the other. Here (2, 4) is the 'e'
// and (2, 5) the 'D' above it.
const FloorTemplates::LinkTable FloorTemplates::BACK_ROOM_LINKS_A = {
    {Vec2(2, 4), Vec2(2, 5)}, {Vec2(2, 5), Vec2(2, 4)}, {Vec2(5, 1), Vec2(5, 2)}, {Vec2(5, 2), Vec2(5, 1)}};
const FloorTemplates::LinkTable FloorTemplates::BACK_ROOM_LINKS_B = {{Vec2(2, 1), Vec2(3, 2)},
                                                                     {Vec2(3, 2), Vec2(2, 1)}};
const FloorTemplates::LinkTable FloorTemplates::BACK_ROOM_LINKS_C = {{Vec2(5, 1), Vec2(5, 2)},
                                                                     {Vec2(5, 2), Vec2(5, 1)}};

int FloorTemplates::getLastBossFloor(int difficulty) { return difficulty >= 1 && difficulty <= 4 ? 1005 : 0; }

const std::string& FloorTemplates::getBossFloorTemplate(int mode, int difficulty, int floor, int ghostLastFloor)
{
  const int last = getLastBossFloor(difficulty);
  switch (mode) {
  case 3:
    return BOSS_MAP_PORTAL;
  case 5:
    return BOSS_MAP_OPEN_PORTAL;
  case 4:
    return floor >= ghostLastFloor ? BOSS_MAP_OPEN_PORTAL : BOSS_MAP_OPEN;
  case 2:
    if (difficulty >= 2) {
      return floor == last ? BOSS_MAP_PORTAL : BOSS_MAP_NPC;
    }
    // The test for the last floor must come before the one for 1004. At difficulty 1, floor 1003
    // gives the NPC map, 1004 the guarded one and 1005 the long one; at difficulty 0 the last
    // floor is 0, so 1004 gives the long map.
    return floor >= last ? BOSS_MAP_LONG_NPC : floor == 1004 ? BOSS_MAP_GUARDED_NPC : BOSS_MAP_NPC;
  default:
    // The change to the portal map starts at difficulty 3 here, but already at 2 in mode 2.
    if (difficulty >= 3) {
      return floor == last ? BOSS_MAP_PORTAL : BOSS_MAP_BASIC;
    }
    return floor >= last ? BOSS_MAP_LONG : floor == 1004 ? BOSS_MAP_GUARDED : BOSS_MAP_BASIC;
  }
}

const std::string& FloorTemplates::getRestFloorTemplate(int mode) { return mode == 2 ? NPC_MAP_MODE2 : NPC_MAP; }

const std::string& FloorTemplates::getBackRoomTemplate(bool isEventRoom, int difficulty, int style)
{
  if (isEventRoom) {
    return SMALL_ROOM_MAP;
  }
  if (difficulty < 3) {
    return BACK_ROOM_MAP_A;
  }
  return style == 7 ? BACK_ROOM_MAP_C : BACK_ROOM_MAP_B;
}

const FloorTemplates::LinkTable& FloorTemplates::getBackRoomLinks(int difficulty, int style)
{
  // These tests must stay the same as in getBackRoomTemplate, or the links would point at cells of
  // a different map.
  if (difficulty < 3) {
    return BACK_ROOM_LINKS_A;
  }
  return style == 7 ? BACK_ROOM_LINKS_C : BACK_ROOM_LINKS_B;
}

const FloorTemplates::CellTable& FloorTemplates::getBackRoomObjects(bool isEventRoom, int mode)
{
  if (isEventRoom) {
    return SMALL_ROOM_OBJECTS;
  }
  return mode == 2 ? BACK_ROOM_OBJECTS_MODE2 : BACK_ROOM_OBJECTS;
}

bool FloorTemplates::allowsTallPillar(int mode, int difficulty, int floor)
{
  switch (mode) {
  case 1:
    // Floor 1005 is the special case: mode 1 allows the upper cell there at difficulties 3 and 4,
    // mode 2 at 2, and mode 3 at none.
    return floor != 1005 || difficulty == 3 || difficulty == 4;
  case 2:
    return floor != 1005 || difficulty == 2;
  case 3:
    return floor != 1005;
  case 4:
  case 5:
    return true;
  default:
    return false;
  }
}

const LegendEntry* FloorTemplates::floorLegend(char c)
{
  // Built on the first call and kept until the program ends, so the returned pointer may be
  // stored.
  static const auto legend = makeFloorLegend();
  return lookup(legend, c);
}

const LegendEntry* FloorTemplates::specialSceneLegend(char c)
{
  static const auto legend = makeSpecialSceneLegend();
  return lookup(legend, c);
}

std::vector<std::string> FloorTemplates::rows(const std::string& text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    // The last row has no line break after it and takes the rest of the text. An empty text gives
    // one empty row, and a trailing line break would add an empty row at y 0 and shift the others
    // up.
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) {
      return lines;
    }
    start = end + 1;
  }
}

Vec2 FloorTemplates::measure(const std::string& text)
{
  const auto lines = rows(text);
  size_t width = 0;
  for (const auto& line : lines) {
    // Rows may differ in length, so the longest one counts: the NPC map has rows of 11 and 14
    // characters and measures (14, 8).
    width = std::max(width, line.size());
  }
  return Vec2(static_cast<float>(width), static_cast<float>(lines.size()));
}
