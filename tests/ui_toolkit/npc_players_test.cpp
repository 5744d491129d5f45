#include "app/NpcPlayers.h"
#include "ui/GoodsInfoSource.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

USING_NS_CC;

namespace {

// Records every window asked for and answers with its upper end.
struct WindowRecorder {
  int operator()(int from, int to)
  {
    windows->emplace_back(from, to);
    return to;
  }
  std::vector<std::pair<int, int>>* windows;
};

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
  EXPECT_EQ(windows, (std::vector<std::pair<int, int>>{{1, 6}, {6, 11}, {11, 16}, {16, 20}}));
  for (auto [count, picks] : {std::pair{0, 0u}, std::pair{1, 0u}, std::pair{6, 1u}, std::pair{7, 2u}}) {
    windows.clear();
    EXPECT_EQ(NpcPlayers::pickEntries(count, WindowRecorder{&windows}).size(), picks) << count;
  }
}

TEST(NpcPlayers, BestPlaySplitsIntoHundredsPerDifficulty)
{
  EXPECT_EQ(NpcPlayers::splitBestPlay(250), (std::array<int, 4>{100, 100, 50, 0}));
  EXPECT_EQ(NpcPlayers::splitBestPlay(450), (std::array<int, 4>{100, 100, 100, 100}));
  EXPECT_EQ(NpcPlayers::splitBestPlay(0), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(NpcPlayers, RecordTakesTheEntryAndMadeUpFace)
{
  std::vector<std::pair<int, int>> windows;
  const auto record = NpcPlayers::buildRecord(
      entry(130, {{"level", 12}, {"gold", 5000}, {"kill", 77}, {"weapon", 10300}, {"helm", 999}, {"ring", 80110}}),
      WindowRecorder{&windows}, [](int id) { return id == 10300 || id == 80110; });
  EXPECT_EQ(record.characterLevel, 12);
  EXPECT_EQ(record.maxGameFloor, (std::array<int, 4>{100, 30, 0, 0}));
  EXPECT_EQ(record.wealth, 5000);
  EXPECT_EQ(record.monsterKillCount, 77);
  EXPECT_EQ(record.totalGameFloor, 0) << "a missing key reads as 0";
  EXPECT_EQ(record.modelEye, 1010);
  EXPECT_EQ(record.modelHelm, 2990);
  EXPECT_EQ(record.modelMouth, 2010);
  EXPECT_EQ(windows.size(), 3u);
  EXPECT_TRUE(record.nickName.empty());
  EXPECT_TRUE(record.helmetVisible);
  EXPECT_EQ(record.equipmentIds, (std::vector<int>{10300, 80110})) << "ids without equipment are skipped";
}

TEST(NpcPlayers, TableGivesOneRecordPerPickAndSkipsMissingEntries)
{
  ValueMap table;
  for (int i = 1; i <= 12; ++i) {
    if (i != 6) {
      table[std::to_string(i)] = Value(entry(i));
    }
  }
  // 11 entries: windows [1, 6] (entry 6 is missing) and [6, 11].
  const auto records = NpcPlayers::buildFromTable(table, [](int, int to) { return to; }, [](int) { return false; });
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].maxGameFloor[0], 11);
}

TEST(NpcPlayers, BundleTableGivesFourPlayersOutsideTheTown)
{
  const auto records = NpcPlayers::loadNpcPlayers();
  EXPECT_EQ(records.size(), 4u);
  for (const auto& record : records) {
    EXPECT_GE(record.modelEye, 1001);
    EXPECT_LE(record.modelEye, 1010);
    EXPECT_GE(record.modelHelm, 2990);
    EXPECT_LE(record.modelHelm, 2999);
  }
  EXPECT_TRUE(NpcPlayers::shouldInstall(records, 2));
  EXPECT_FALSE(NpcPlayers::shouldInstall(records, 1)) << "coming from the town keeps its players";
  EXPECT_FALSE(NpcPlayers::shouldInstall({}, 2));
}

}  // namespace
