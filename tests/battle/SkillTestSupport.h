// Fixture tables and a hero for the skill and rune tests.
#pragma once

#include "BattleTestSupport.h"

#include "battle/SkillManager.h"

namespace battletest {

// The numbers describe one skill, and levels[0] holds the values of level 1.
struct SkillRow {
  int id, kind, requireKind, requirePoint, maxLevel, order;
  std::vector<std::array<int, 3>> levels;  // attribute1, attribute2, mpcost per level
};

// Each level pairs a list of value types with a list of values, matched by position. The price
// list may be shorter than the level list.
struct RuneRow {
  using Levels = std::vector<std::pair<std::vector<int>, std::vector<int>>>;  // value types, values per level
  RuneRow(int runeId, int skill, int runeOrder, Levels runeLevels, std::vector<int> levelPrices = {})
      : id(runeId), skillId(skill), order(runeOrder), levels(std::move(runeLevels)), prices(std::move(levelPrices))
  {
  }
  int id, skillId, order;
  Levels levels;
  std::vector<int> prices;  // unlock price per level; 0 leaves the key out
};

class TestHero : public SkillHeroSource {
 public:
  int level = 1;
  int race = 0;
  // Skill ids in the order they were offered, repeats included.
  std::vector<int> offered;
  int heroLevel() const override { return level; }
  int raceInUse() const override { return race; }
  void offerOnItemBar(int skillId) override { offered.push_back(skillId); }
};

// Extends the buff fixture to the skill manager, also a singleton, so every setting changed here
// is put back afterwards. A test calls install with its rows before it uses the skills.
class SkillTest : public BuffTest {
 protected:
  void SetUp() override
  {
    // The base fixture goes first, so the buff manager and the random seed are ready before the
    // skill manager gets its hero.
    BuffTest::SetUp();
    skills().setHeroSource(&testHero);
    skills().setUseTempTable(false);
    skills().setSaveEnabled(true);
  }
  void TearDown() override
  {
    BuffTest::TearDown();
    // Overrides, hero and switches are put back before the reload, so the reload does not run on
    // this test's tables or on a hero about to be destroyed.
    skills().clearPlistOverrides();
    skills().setHeroSource(nullptr);
    skills().setSaveEnabled(true);
    skills().setUseTempTable(false);
    skills().reloadForMode(1, false);
  }
  static SkillManager& skills() { return *SkillManager::getInstance(); }

  // Turns the rows into the three plist tables, puts them in place and rebuilds the manager from
  // them. Calling it again replaces all three tables.
  void install(const std::vector<SkillRow>& skillRows, const std::vector<RuneRow>& runeRows)
  {
    cocos2d::ValueMap skill, levels, runes;
    for (const SkillRow& row : skillRows) {
      cocos2d::ValueMap entry;
      // Numbers of the skill table are written as text, whereas the level attributes below are
      // written as integers.
      entry["type"] = std::to_string(row.kind);
      entry["require"] = std::to_string(row.requireKind);
      entry["requirepoint"] = std::to_string(row.requirePoint);
      entry["maxlv"] = std::to_string(row.maxLevel);
      entry["order"] = std::to_string(row.order);
      entry["name"] = "skill name";
      skill[std::to_string(row.id)] = entry;
      cocos2d::ValueMap perLevel;
      for (size_t i = 0; i < row.levels.size(); ++i) {
        // Level keys count from 1, so row.levels[0] is stored under "1".
        perLevel[std::to_string(i + 1)] = cocos2d::ValueMap{{"attribute1", cocos2d::Value(row.levels[i][0])},
                                                            {"attribute2", cocos2d::Value(row.levels[i][1])},
                                                            {"mpcost", cocos2d::Value(row.levels[i][2])}};
      }
      levels[std::to_string(row.id)] = perLevel;
    }
    for (const RuneRow& row : runeRows) {
      cocos2d::ValueMap entry{{"skill_id", cocos2d::Value(std::to_string(row.skillId))},
                              {"order", cocos2d::Value(std::to_string(row.order))}};
      for (size_t i = 0; i < row.levels.size(); ++i) {
        cocos2d::ValueMap level{{"value_type", cocos2d::Value(ints(row.levels[i].first))},
                                {"value", cocos2d::Value(ints(row.levels[i].second))}};
        // With prices {0, 50}, level 1 gets no unlock_price key and level 2 gets "50"; levels past
        // the end of the list get none either.
        if (i < row.prices.size() && row.prices[i] != 0) level["unlock_price"] = std::to_string(row.prices[i]);
        // Levels sit beside "skill_id" and "order" in the same map, told apart by their numeric
        // keys.
        entry[std::to_string(i + 1)] = level;
      }
      runes[std::to_string(row.id)] = entry;
    }
    skills().overridePlist("skill.plist", skill);
    skills().overridePlist("skilllvup.plist", levels);
    skills().overridePlist("rune.plist", runes);
    // Removed before the reload, so no stored progress mixes with the fixture rows.
    std::filesystem::remove(DataController::getSavePath());
    // The tables are built only after all three overrides are in place. A failure here leaves
    // install without the reload, but the calling test carries on, because ASSERT returns from the
    // current function only.
    ASSERT_TRUE(skills().createTables());
    skills().reloadForMode(1, false);
  }

  TestHero testHero;
};

}  // namespace battletest
