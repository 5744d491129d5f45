/*
 * Tests how computer players are made from a table: entries are picked from overlapping windows,
 * each picked entry becomes a player record, and its equipment is created from goods ids. The
 * choice of a number and the making of equipment are passed in as callables, so most cases replace
 * them with recorders that give fixed answers. The last two cases load through the regular entry
 * point, once with a table of bad values and once with the bundle's table, and can therefore rely
 * only on ranges, defaults and log lines.
 */
#include "app/NpcPlayers.h"
#include "items/EquipmentData.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

USING_NS_CC;

namespace {

// Records every window asked for and answers with its upper end.
struct WindowRecorder {
  // Stands in for the choice of a number between two limits and makes every pick predictable.
  int operator()(int from, int to)
  {
    windows->emplace_back(from, to);
    return to;
  }
  // Held by pointer so that copies of the recorder still write into the case's own list.
  std::vector<std::pair<int, int>>* windows;
};

// Makes a plain goods record for the listed ids and remembers every id asked for.
struct Pieces {
  GoodsData* operator()(int id)
  {
    // The id is noted before it is looked up, so unknown ids show up in the list too.
    asked->push_back(id);
    if (std::find(known.begin(), known.end(), id) == known.end()) return nullptr;
    return EquipmentData::create(1, id, false, true);
  }
  std::vector<int> known;
  std::vector<int>* asked;
};

// Builds one table row. Numbers are stored as text, so the code under test has to convert them.
ValueMap entry(int bestPlay, std::vector<std::pair<const char*, int>> more = {})
{
  ValueMap values{{"bestplay", Value(std::to_string(bestPlay))}};
  for (auto [key, value] : more) {
    values[key] = Value(std::to_string(value));
  }
  return values;
}

TEST(NpcPlayers, OneEntryFromEachOverlappingWindow)
{
  std::vector<std::pair<int, int>> windows;
  EXPECT_EQ(NpcPlayers::pickEntries(20, WindowRecorder{&windows}), (std::vector<int>{6, 11, 16, 20}));
  // Each window starts where the one before ended and reaches 5 further, cut off at the number of
  // entries: the last one is 16 to 20 rather than 16 to 21.
  EXPECT_EQ(windows, (std::vector<std::pair<int, int>>{{1, 6}, {6, 11}, {11, 16}, {16, 20}}));
  // A window needs at least two entries, so a count of 1 gives none. Six entries fill just the
  // first window, and a seventh opens another from 6 to 7.
  for (auto [count, picks] : {std::pair{0, 0u}, std::pair{1, 0u}, std::pair{6, 1u}, std::pair{7, 2u}}) {
    windows.clear();
    EXPECT_EQ(NpcPlayers::pickEntries(count, WindowRecorder{&windows}).size(), picks) << count;
  }
}

// Each difficulty takes up to 100 before the next gets anything: 250 becomes 100, 100, 50, 0. What
// goes beyond 400 is dropped, so 450 fills all four.
TEST(NpcPlayers, BestPlaySplitsIntoHundredsPerDifficulty)
{
  EXPECT_EQ(NpcPlayers::splitBestPlay(250), (std::array<int, 4>{100, 100, 50, 0}));
  EXPECT_EQ(NpcPlayers::splitBestPlay(450), (std::array<int, 4>{100, 100, 100, 100}));
  EXPECT_EQ(NpcPlayers::splitBestPlay(0), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(NpcPlayers, BestPlayAboveFourHundredIsKeptFromTheTable)
{
  test_support::LogCapture log;
  // The row goes through the table check first and only then into a record, so the case shows that
  // the check lets 450 through instead of putting a default in its place.
  const ValueMap table = NpcPlayers::checkedTable(ValueMap{{"1", Value(entry(450))}});
  std::vector<std::pair<int, int>> windows;
  std::vector<int> asked;
  // With no known ids every slot comes back empty, which keeps equipment out of this case.
  GamePlayer* record = NpcPlayers::buildRecord(table.at("1").asValueMap(), WindowRecorder{&windows}, Pieces{{}, &asked});
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->getMaxGameFloorDevil(), 100);
  EXPECT_EQ(record->getMaxGameFloorPurgatory(), 100);
  EXPECT_FALSE(log.contains("bestplay")) << "450 is a whole run of every difficulty, no fault";
}

TEST(NpcPlayers, RecordTakesTheEntryAndMadeUpFace)
{
  std::vector<std::pair<int, int>> windows;
  std::vector<int> asked;
  GamePlayer* record = NpcPlayers::buildRecord(
      entry(130, {{"level", 12}, {"gold", 5000}, {"kill", 77}, {"weapon", 10000}, {"helm", 999}, {"ring", 80001}}),
      WindowRecorder{&windows}, Pieces{{10000, 80001}, &asked});
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->getCharacterLevel(), 12);
  // A best play of 130 fills the first difficulty with 100 and leaves 30 for the second.
  EXPECT_EQ(record->getMaxGameFloorNormal(), 100);
  EXPECT_EQ(record->getMaxGameFloorNightmare(), 30);
  EXPECT_EQ(record->getMaxGameFloorDevil(), 0);
  EXPECT_EQ(record->getMaxGameFloorPurgatory(), 0);
  EXPECT_EQ(record->getWealth(), 5000);
  EXPECT_EQ(record->getMonsterKillCount(), 77);
  EXPECT_EQ(record->getTotalGameFloor(), 0) << "a missing key reads as 0";
  EXPECT_EQ(record->getModelEye(), 1010);
  // The same upper answer that gives the highest eye model, 1010, gives the lowest helm model,
  // 2990, of the ranges that the bundle case below accepts.
  EXPECT_EQ(record->getModelHelm(), 2990);
  EXPECT_EQ(record->getModelMouth(), 2010);
  // One request each for eye, helm and mouth; the nickname and the equipment ask for none.
  EXPECT_EQ(windows.size(), 3u);
  EXPECT_TRUE(record->getNickName().empty());
  EXPECT_TRUE(record->isHelmetVisible());
  // The eight slots are asked for in slot order; a missing slot reads as id 0.
  EXPECT_EQ(asked, (std::vector<int>{10000, 999, 0, 0, 0, 0, 0, 80001}));
  // Id 999 was asked for but is unknown, and the zeros are empty slots, so only the first and the
  // last slot remain, still in slot order.
  const auto worn = record->getEquipments();
  ASSERT_EQ(worn.size(), 2u) << "ids without equipment are skipped";
  EXPECT_EQ(worn.at(0)->getGoodsId(), 10000);
  EXPECT_EQ(worn.at(1)->getGoodsId(), 80001);
  for (GoodsData* piece : worn) EXPECT_TRUE(piece->wasGoldPoint());
}

TEST(NpcPlayers, TableGivesOneRecordPerPickAndSkipsMissingEntries)
{
  ValueMap table;
  // Twelve ids without number 6 leave eleven entries. The windows go by that count, so entry 12 is
  // out of reach.
  for (int i = 1; i <= 12; ++i) {
    if (i != 6) {
      table[std::to_string(i)] = Value(entry(i));
    }
  }
  // 11 entries: windows [1, 6] (entry 6 is missing) and [6, 11].
  std::vector<int> asked;
  // The picks are 6 and 11. Entry 6 does not exist and is skipped without a substitute, which
  // leaves one record with a best play of 11.
  const auto records = NpcPlayers::buildFromTable(table, [](int, int to) { return to; }, Pieces{{}, &asked});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.at(0)->getMaxGameFloorNormal(), 11);
  EXPECT_TRUE(records.at(0)->getEquipments().empty());
}

// Six hand-made entries, each out of range on every key read: the one player drawn takes the
// defaults, and each refusal names the table, the entry and the key.
TEST(NpcPlayers, EntryValuesOutOfRangeTakeTheirDefaultsByName)
{
  // Has to exist before the load below, which is meant to read the prepared table.
  test_support::HostileTables hostile("hostile_npc");
  test_support::LogCapture log;
  const auto records = NpcPlayers::loadNpcPlayers();
  ASSERT_EQ(records.size(), 1u);
  GamePlayer* record = records.at(0);
  // The level falls back to 1 because its range starts there; the other numbers fall back to 0.
  EXPECT_EQ(record->getCharacterLevel(), 1);
  EXPECT_EQ(record->getMaxGameFloorNormal(), 0);
  EXPECT_EQ(record->getMaxGameFloorPurgatory(), 0);
  EXPECT_EQ(record->getTotalGameFloor(), 0);
  EXPECT_EQ(record->getAchievementPoint(), 0);
  EXPECT_EQ(record->getWealth(), 0);
  EXPECT_EQ(record->getMonsterKillCount(), 0);
  EXPECT_TRUE(record->getEquipments().empty());
  // The list covers values below the range, values above it and text that is no number.
  // 99999999999 does not fit into 32 bits, so it has to be refused before it is narrowed to an
  // int. The check relies on row 3 being examined whether or not it is the entry drawn.
  for (const char* refused : {"key level: -5 is outside 1..1000", "key bestplay: 2147483647 is outside 0..2000000000",
                              "key totalplay: -1 is outside 0..2000000000", "key achievementpoint: \"lots\" is not a whole number",
                              "key gold: 99999999999 is outside 0..2000000000", "key kill: -7 is outside 0..2000000000",
                              "key weapon: -3 is outside 0..99999999"}) {
    EXPECT_TRUE(log.contains(std::string("table npcdate.plist, row 3, ") + refused)) << refused;
  }
}

TEST(NpcPlayers, BundleTableGivesFourPlayersInRealEquipmentOutsideTheTown)
{
  test_support::LogCapture log;
  // No chooser is passed in, so the picks are not known here and the models are checked against
  // ranges instead of exact values.
  const auto records = NpcPlayers::loadNpcPlayers();
  EXPECT_FALSE(log.contains("npcdate.plist")) << "every row of the bundle's table is in range";
  EXPECT_EQ(records.size(), 4u);
  for (GamePlayer* record : records) {
    EXPECT_GE(record->getModelEye(), 1001);
    EXPECT_LE(record->getModelEye(), 1010);
    EXPECT_GE(record->getModelHelm(), 2990);
    EXPECT_LE(record->getModelHelm(), 2999);
    for (GoodsData* piece : record->getEquipments()) EXPECT_TRUE(piece->wasGoldPoint()) << piece->getGoodsId();
  }
  EXPECT_TRUE(NpcPlayers::shouldInstall(records, 2));
  EXPECT_FALSE(NpcPlayers::shouldInstall(records, 1)) << "coming from the town keeps its players";
  // An empty list is refused even with the value that lets a filled one through, so existing
  // players are not replaced by nothing.
  EXPECT_FALSE(NpcPlayers::shouldInstall({}, 2));
}

}  // namespace
