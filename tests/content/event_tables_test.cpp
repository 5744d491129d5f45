// The dungeon event tables as the event manager and its dialog read them: every event placed on a
// floor has its dialog, every option its weighted results, and every result names texts, buffs,
// monsters and award indexes that exist.
#include "cocos2d/testing/TestDriver.h"
#include "dungeon/events/VornEventManager.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Cross-checks the event tables against one another and against the text tables, so that a broken
// link between rows fails here. A fixture reads the tables afresh for each test, and its small
// lookup helpers turn an absent or wrongly typed entry into a null pointer or an empty list. The
// tests follow the chain from a placed event to its options, their results and the rows those
// name. ASSERT guards what later lines dereference or index and ends the test; EXPECT records a
// failure and goes on to the next check.
USING_NS_CC;

namespace {

// Members are built in declaration order, so the driver exists before the first table is read and
// outlives them all. SetUp runs after that and only has the buff ids left to gather. No test sees
// another's tables, as gtest builds a new fixture for each.
class EventContent : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The ids of the four buff tables go into one set, so a step may name a buff from any of them;
    // an id found in two tables counts once.
    for (const char* file : {"vornEventBuff.plist", "vornEventBuffTwo.plist", "vornEventBuffThree.plist", "vornEventBuffFour.plist"}) {
      for (const auto& [id, row] : load(file)) buffs.insert(id);
    }
  }
  static ValueMap load(const char* file) { return FileUtils::getInstance()->getValueMapFromFile(file); }
  // Null stands both for a missing key and for an entry that is not a map. The pointer leads into
  // the map passed in, so that map must outlive it: pass a member or a named local, not the result
  // of load() directly.
  static const ValueMap* mapAt(const ValueMap& map, const std::string& key)
  {
    const auto found = map.find(key);
    return found != map.end() && found->second.getType() == Value::Type::MAP ? &found->second.asValueMap() : nullptr;
  }
  // A missing key and a value that is not a list both give an empty list, so comparing two lists'
  // sizes alone lets a row through that lacks both.
  static std::vector<int> ints(const ValueMap& row, const std::string& key)
  {
    std::vector<int> out;
    const auto found = row.find(key);
    if (found == row.end() || found->second.getType() != Value::Type::VECTOR) return out;
    for (const Value& value : found->second.asValueVector()) out.push_back(value.asInt());
    return out;
  }
  // False for a null id, an id without a row and a row with empty text. The order matters: the
  // count comes before at(), which throws on an unknown key.
  bool hasText(const Value* id) const { return id && texts.count(id->asString()) && !texts.at(id->asString()).asString().empty(); }
  static const Value* at(const ValueMap& row, const char* key)
  {
    const auto found = row.find(key);
    return found == row.end() ? nullptr : &found->second;
  }

  cocos2d::testing::TestDriver driver;
  ValueMap texts = load("ResourcesEN/LocalString_en.plist");
  ValueMap events = load("vornEvent.plist");
  ValueMap create = load("vornEventCreate.plist");
  ValueMap trends = load("vornPlotTrend.plist");
  ValueMap results = load("vornPlotResult.plist");
  ValueMap buffIndex = load("vornEventBuffIndex.plist");
  ValueMap awardIndex = load("vornEventAwardIndex.plist");
  ValueMap goldPrizes = load("goldPrize.plist");
  ValueMap prizePools = load("prizePoolAttribute.plist");
  ValueMap monsters = load("vornEventMonster.plist");
  std::set<std::string> buffs;
};

TEST_F(EventContent, EveryPlacedEventHasADialogWithOptionsThatLeadSomewhere)
{
  // An empty table would run the loop below zero times, so it is refused first.
  ASSERT_FALSE(create.empty());
  int dialogs = 0;
  for (const auto& [key, value] : create) {
    ASSERT_EQ(value.getType(), Value::Type::MAP) << key;
    const ValueVector& list = value.asValueMap().at("event_list").asValueVector();
    ASSERT_FALSE(list.empty()) << key;
    // Only the head of event_list is followed.
    const int eventId = list.front().asInt();
    if (eventId < 2000000 || eventId > 2999999) continue;  // a back room, not a dialog
    const ValueMap* event = mapAt(events, std::to_string(eventId));
    ASSERT_NE(event, nullptr) << "event " << eventId << " of row " << key << " has no dialog";
    EXPECT_TRUE(hasText(at(*event, "description"))) << eventId;
    const std::vector<int> options = ints(*event, "option_list");
    EXPECT_GE(options.size(), 2u) << eventId;
    for (int option : options) {
      const ValueMap* trend = mapAt(trends, std::to_string(option));
      ASSERT_NE(trend, nullptr) << "option " << option;
      EXPECT_TRUE(hasText(at(*trend, "description"))) << option;
      const std::vector<int> weights = ints(*trend, "probability_list");
      const std::vector<int> outcomes = ints(*trend, "result_list");
      ASSERT_EQ(weights.size(), outcomes.size()) << option;
      // Weights 30 and 70 total 100 and pass; an option with no weights, or with zeros only,
      // totals 0 and fails.
      int total = 0;
      for (int w : weights) total += w;
      EXPECT_GT(total, 0) << option;
      for (int result : outcomes) {
        // An outcome is either a further event or a result row, and its number decides which table
        // must hold it: 2000001 is sought among the events, 2000000 among the results.
        const bool isEvent = result >= 2000001 && result <= 2999999;
        EXPECT_TRUE(isEvent ? mapAt(events, std::to_string(result)) != nullptr : mapAt(results, std::to_string(result)) != nullptr)
            << "option " << option << " leads to " << result;
      }
    }
    ++dialogs;
  }
  // Rows outside the dialog range are skipped without a failure, so this floor keeps the test from
  // passing when nearly all were skipped.
  EXPECT_GE(dialogs, 4);
}

TEST_F(EventContent, EveryResultsStepsNameWhatExists)
{
  ASSERT_FALSE(results.empty());
  // The step types a result may use, kept by hand: a row with a new type fails until its number is
  // added here.
  const std::set<int> known = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46,
                               47, 48, 51, 52, 53, 54, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68, 105, 111, 112, 130,
                               101, 102, 103, 104, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 150, 151};
  for (const auto& [id, value] : results) {
    const ValueMap& row = value.asValueMap();
    EXPECT_TRUE(hasText(at(row, "description"))) << id;
    ASSERT_NE(at(row, "refresh_type"), nullptr) << id;
    ASSERT_NE(at(row, "button_type"), nullptr) << id;
    const std::vector<int> types = ints(row, "result_type_list");
    const std::vector<int> values = ints(row, "result_value_list");
    // Step i is types[i] with values[i], so unequal lists must stop the test before the loop reads
    // past the shorter one. Two empty lists pass: a result may have no steps.
    ASSERT_EQ(types.size(), values.size()) << id;
    for (size_t i = 0; i < types.size(); ++i) {
      const int type = types[i];
      const std::string v = std::to_string(values[i]);
      EXPECT_TRUE(known.count(type)) << id << " step " << type;
      // These steps carry a buff id itself, while 47 and 48 below carry the key of an index row
      // that lists several buffs, each paired with a weight. A 0 in that list is accepted without
      // a buff row.
      if (type == 41 || type == 42) {
        EXPECT_TRUE(buffs.count(v)) << id << " buff " << v;
      }
      if (type == 47 || type == 48) {
        const ValueMap* index = mapAt(buffIndex, v);
        ASSERT_NE(index, nullptr) << id;
        for (int buff : ints(*index, "buff_id")) EXPECT_TRUE(buff == 0 || buffs.count(std::to_string(buff))) << id << " " << buff;
        EXPECT_EQ(ints(*index, "buff_id").size(), ints(*index, "weight").size()) << id;
      }
      if ((type >= 16 && type <= 23) || type == 62 || type == 64 || type == 67) {
        EXPECT_NE(mapAt(monsters, v), nullptr) << id << " monster " << v;
      }
      // The value leads through two tables: an index row holds award1 to award4, one list per
      // difficulty, and each of a list's ten keys must name a prize row. Type 34 finds its keys
      // among the gold prizes, 31 to 33 among the prize pools.
      if (type >= 31 && type <= 34) {
        const ValueMap* index = mapAt(awardIndex, v);
        ASSERT_NE(index, nullptr) << id << " award index " << v;
        for (int difficulty = 1; difficulty <= 4; ++difficulty) {
          const auto found = index->find("award" + std::to_string(difficulty));
          ASSERT_NE(found, index->end()) << id << " difficulty " << difficulty;
          const ValueVector& keys = found->second.asValueVector();
          EXPECT_EQ(keys.size(), 10u) << "one key per ten floors";
          for (const Value& key : keys) {
            const ValueMap& pool = type == 34 ? goldPrizes : prizePools;
            EXPECT_NE(mapAt(pool, key.asString()), nullptr) << id << " key " << key.asString();
          }
        }
      }
    }
  }
}

TEST_F(EventContent, TheGoldPrizesAndTheDialogsButtonsHaveTheirValues)
{
  for (const auto& [key, value] : goldPrizes) {
    const ValueMap& row = value.asValueMap();
    ASSERT_TRUE(at(row, "coin_main") && at(row, "coin_max")) << key;
    // Compared as numbers, and equal bounds are allowed.
    EXPECT_LE(at(row, "coin_main")->asInt(), at(row, "coin_max")->asInt()) << key;
  }
  for (const char* id : {"700015", "700019", "700041", "700042", "700043", "700044", "700045", "700046", "700047"}) {
    EXPECT_TRUE(texts.count(id)) << id;
  }
}

}  // namespace

TEST_F(EventContent, EveryCampMissionHasItsTestsAndTheDialogsOfItsTwoEvents)
{
  const ValueMap index = load("missionIndex.plist");
  int missions = 0;
  for (const char* npc : {"1", "2", "3", "4"}) {
    // The entries point into index, which is why the table is held in a local for the whole test.
    const ValueMap* entries = mapAt(index, npc);
    ASSERT_NE(entries, nullptr) << "NPC " << npc;
    for (const auto& [key, value] : *entries) {
      const ValueMap& mission = value.asValueMap();
      for (const char* field : {"event_0", "event_1", "premise_type", "premise", "type", "condition"}) {
        EXPECT_NE(at(mission, field), nullptr) << key << " " << field;
      }
      for (const char* kind : {"premise_type", "type"}) {
        const Value* test = at(mission, kind);
        EXPECT_TRUE(test && test->asInt() >= 1 && test->asInt() <= 6) << key << " " << kind << " never holds";
      }
      for (const char* event : {"event_0", "event_1"}) {
        const Value* id = at(mission, event);
        // A missing id becomes a null row, so the assertion below reports it instead of the lookup
        // dereferencing null.
        const ValueMap* row = id ? mapAt(events, id->asString()) : nullptr;
        ASSERT_NE(row, nullptr) << key << " " << event;
        EXPECT_TRUE(hasText(at(*row, "description"))) << key << " " << event;
        EXPECT_FALSE(ints(*row, "option_list").empty()) << key << " " << event;
      }
      ++missions;
    }
  }
  // An NPC with an empty map passes the loop above, so the total is checked too: one mission for
  // each of the four gives 4.
  EXPECT_GE(missions, 4);
}

// Events the game opens by their own id, not by a draw: the camp's first crack event and the dock's.
TEST_F(EventContent, TheEventsOpenedByTheirOwnIdSayWhatTheyAreInEnglishAndChinese)
{
  const ValueMap zh = load("ResourcesCN/LocalString_zh.plist");
  // Holds only when the same id has non-empty text in both languages.
  const auto said = [&](const Value* id) {
    return hasText(id) && zh.count(id->asString()) && !zh.at(id->asString()).asString().empty();
  };
  for (const int id : {VornEventManager::kFirstCampEvent, 2990391}) {
    const ValueMap* event = mapAt(events, std::to_string(id));
    ASSERT_NE(event, nullptr) << "event " << id << " opens an empty dialog";
    EXPECT_TRUE(said(at(*event, "description"))) << id;
    for (int option : ints(*event, "option_list")) {
      const ValueMap* trend = mapAt(trends, std::to_string(option));
      ASSERT_NE(trend, nullptr) << "option " << option;
      EXPECT_TRUE(said(at(*trend, "description"))) << option;
      // Stricter than the check on placed events: each outcome must be a result row here, so an
      // option leading on to another event fails.
      for (int result : ints(*trend, "result_list")) {
        const ValueMap* row = mapAt(results, std::to_string(result));
        ASSERT_NE(row, nullptr) << "option " << option << " leads to " << result;
        EXPECT_TRUE(said(at(*row, "description"))) << result;
      }
    }
  }
}
