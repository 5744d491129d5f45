// The battle tables as the game reads them: buff rows in the table of their id range, skills
// with every level, runes of existing skills, effects whose skeletons have their animations.
#include "battle/BuffData.h"
#include "battle/SkillManager.h"
#include "cocos2d/testing/TestDriver.h"

#include "cocos2d.h"
#include "cocos2d/spine/Animation.h"
#include "cocos2d/spine/spine-cocos2dx.h"

#include <gtest/gtest.h>

// Checks the battle plists by reading them through the same singletons and factories that the
// battle code offers, then holding their rows against each other. A fixture supplies the English
// and Chinese text tables, and its text check is shared by the tests on buffs, skills and runes.
// Icons are looked up in the global sprite frame cache, so a test loads the icon sheets before it
// asks for frames. ASSERT guards what later lines dereference, while EXPECT lets a loop go on and
// report further bad rows.
USING_NS_CC;

namespace {

// Compared by spelling with what tableForBuffId returns, so a name here must match that function's
// result exactly.
const char* const kBuffTables[] = {"vornEventBuff.plist", "vornEventBuffTwo.plist", "vornEventBuffThree.plist",
                                   "vornEventBuffFour.plist", "monsterBuff.plist"};

class BattleTables : public ::testing::Test {
 protected:
  // A text key the English and the simplified Chinese tables both hold, with a Chinese text of its own.
  void expectText(const std::string& key, const std::string& where)
  {
    // Both lookups are kept as iterators so that the ASSERTs below can stop before a missing entry
    // is dereferenced. A failing ASSERT returns from this helper only; the calling test carries on
    // with its next check.
    const auto en = english.find(key);
    const auto zh = chinese.find(key);
    ASSERT_TRUE(en != english.end() && !en->second.asString().empty()) << where << ": no English text " << key;
    ASSERT_TRUE(zh != chinese.end()) << where << ": no Chinese text " << key;
    EXPECT_NE(zh->second.asString(), en->second.asString()) << where << ": text " << key << " is not translated";
  }
  // Hands back a reference into the value, so the value must outlive it.
  static const ValueMap& mapOf(const Value& value) { return value.asValueMap(); }

  // Members are built in the order of their declaration: the driver exists before the two text
  // tables are loaded, and is destroyed after them.
  cocos2d::testing::TestDriver driver;
  ValueMap english = FileUtils::getInstance()->getValueMapFromFile("ResourcesEN/LocalString_en.plist");
  ValueMap chinese = FileUtils::getInstance()->getValueMapFromFile("ResourcesCN/LocalString_zh.plist");
};

TEST_F(BattleTables, BuffRowsSitInTheTableOfTheirIdAndKeepTheirListsParallel)
{
  // Counts the rows visited, so the test cannot pass by looping over nothing.
  size_t rows = 0;
  for (const char* name : kBuffTables) {
    const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(name);
    EXPECT_FALSE(table.empty()) << name;
    for (const auto& [key, value] : table) {
      const std::string where = std::string(name) + " " + key;
      // The id decides which table a row belongs in. A key that is no number turns into 0 here.
      const int id = std::atoi(key.c_str());
      EXPECT_STREQ(bufftables::tableForBuffId(id), name) << where;
      const ValueMap& row = mapOf(value);
      // target_type sets the length for the parallel lists: with two entries in it, each of the
      // three value lists must hold two as well, since entry i of every list describes the same
      // target. A missing column makes at() throw, which ends the test as failed.
      const size_t entries = row.at("target_type").asValueVector().size();
      EXPECT_GT(entries, 0u) << where;
      for (const char* list : {"target_value", "target_value2", "target_value3"}) {
        EXPECT_EQ(row.at(list).asValueVector().size(), entries) << where << " " << list;
      }
      const BuffPtr record = makeBuff(id);
      EXPECT_EQ(record->id, id) << where;
      // Only a buff with an icon needs texts: one for its timer, and one description and one
      // des_type per target entry. Rows without an icon skip these checks.
      if (!record->icon.empty()) {
        expectText(row.at("timer_des").asString(), where);
        const ValueVector& descriptions = row.at("target_des").asValueVector();
        EXPECT_EQ(descriptions.size(), entries) << where;
        EXPECT_EQ(row.at("des_type").asValueVector().size(), entries) << where;
        for (const Value& text : descriptions) expectText(text.asString(), where);
      }
      ++rows;
    }
  }
  EXPECT_GT(rows, 0u);
}

TEST_F(BattleTables, EverySkillHasEveryLevelAndItsTexts)
{
  SkillManager* skills = SkillManager::getInstance();
  const ValueMap& levels = skills->getSkillLevelPlist();
  ASSERT_FALSE(skills->getSkillPlist().empty());
  for (const auto& [key, value] : skills->getSkillPlist()) {
    // Built through the game's own factory, so the level limit used below is the one the skill
    // object reports and not a column read here.
    SkillData* skill = SkillData::create(std::atoi(key.c_str()));
    ASSERT_NE(skill, nullptr) << key;
    const ValueMap& entry = mapOf(value);
    expectText(entry.at("name").asString(), "skill " + key);
    expectText(entry.at("des1").asString(), "skill " + key);
    // Must stop the test here, because levels.at(key) in the loop below would throw for a skill
    // without levels.
    ASSERT_TRUE(levels.count(key)) << "skill " << key << " has no levels";
    // Levels count from 1 and include the maximum: a skill with a maximum of 3 needs the keys "1",
    // "2" and "3". Rows above the maximum are not looked at.
    for (int level = 1; level <= skill->getMaxLevel(); ++level) {
      EXPECT_TRUE(mapOf(levels.at(key)).count(std::to_string(level))) << "skill " << key << " level " << level;
    }
  }
}

TEST_F(BattleTables, EveryBattleSkillOfTheHeroHasItsRowLevelsTextsAndIcon)
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("general_icon_skill.plist");
  frames->addSpriteFramesWithFile("general_icon_effect.plist");
  SkillManager* skills = SkillManager::getInstance();
  const ValueMap& table = skills->getSkillPlist();
  const ValueMap& levels = skills->getSkillLevelPlist();
  // Walks a fixed range of 18 ids instead of the table's rows, so a skill that is absent fails
  // rather than going unnoticed.
  for (int id = 2001; id <= 2018; ++id) {
    const std::string key = std::to_string(id);
    SCOPED_TRACE(key);
    ASSERT_TRUE(table.count(key)) << "no skill row";
    const ValueMap& entry = mapOf(table.at(key));
    // Kind 11 is cast from the battle bar and costs mana; kind 12 works by itself.
    const int kind = entry.at("type").asInt();
    EXPECT_TRUE(kind == 11 || kind == 12) << "kind " << kind;
    expectText(entry.at("name").asString(), "skill " + key);
    expectText(entry.at("des1").asString(), "skill " + key);
    EXPECT_NE(frames->getSpriteFrameByName(entry.at("icon").asString()), nullptr) << "no icon frame " << entry.at("icon").asString();
    // At least 1 is demanded because a limit of 0 would let the level loop below pass without
    // checking a row.
    const int maxLevel = entry.at("maxlv").asInt();
    EXPECT_GE(maxLevel, 1);
    ASSERT_TRUE(levels.count(key)) << "no levels";
    for (int level = 1; level <= maxLevel; ++level) {
      // mapOf returns a reference, so this iterator and the end() it is compared with belong to
      // the same map. Returning a copy there would make the comparison invalid.
      const auto found = mapOf(levels.at(key)).find(std::to_string(level));
      ASSERT_TRUE(found != mapOf(levels.at(key)).end()) << "level " << level;
      for (const char* column : {"attribute1", "attribute2", "mpcost"}) {
        EXPECT_TRUE(mapOf(found->second).count(column)) << "level " << level << " " << column;
      }
      // Both kinds must have the mpcost column, but only kind 11 must have a cost above zero.
      if (kind == 11) {
        EXPECT_GT(mapOf(found->second).at("mpcost").asInt(), 0) << "level " << level;
      }
    }
  }
}

TEST_F(BattleTables, EveryRuneBelongsToASkillAndPricesEachLevel)
{
  SkillManager* skills = SkillManager::getInstance();
  ASSERT_FALSE(skills->getRunePlist().empty());
  for (const auto& [key, value] : skills->getRunePlist()) {
    const ValueMap& entry = mapOf(value);
    // Kept as text because the skill table is keyed by text.
    const std::string skillId = entry.at("skill_id").asString();
    // Rune 3000 is the empty rune the rune stones page puts first: it belongs to no skill.
    if (key == "3000") EXPECT_EQ(skillId, "0");
    else EXPECT_TRUE(skills->getSkillPlist().count(skillId)) << "rune " << key << " of unknown skill " << skillId;
    expectText(entry.at("name").asString(), "rune " + key);
    // Stops at the first number without an entry: a rune with the keys "1", "2" and "4" has only
    // levels 1 and 2 checked, and one without "1" has none.
    for (int level = 1; entry.count(std::to_string(level)); ++level) {
      const ValueMap& values = mapOf(entry.at(std::to_string(level)));
      EXPECT_TRUE(values.count("unlock_price")) << "rune " << key << " level " << level;
      // The two lists are parallel: each value needs a type at the same index.
      EXPECT_EQ(values.at("value_type").asValueVector().size(), values.at("value").asValueVector().size()) << key;
      expectText(values.at("des").asString(), "rune " + key);
    }
    EXPECT_NE(RunesData::create(std::atoi(key.c_str())), nullptr) << key;
  }
}

TEST_F(BattleTables, EffectSkeletonsHaveTheAnimationsTheirRepeatPlays)
{
  const ValueMap& effects = SkillManager::getInstance()->getSkillEffectPlist();
  ASSERT_FALSE(effects.empty());
  for (const auto& [key, value] : effects) {
    const ValueMap& entry = mapOf(value);
    const std::string spineName = entry.at("spine").asString();
    // An effect without a skeleton name has no animations to check.
    if (spineName.empty()) continue;
    // One name serves both the skeleton and its atlas.
    auto* skeleton = spine::SkeletonAnimation::createWithFile(spineName + ".json", spineName + ".atlas", 1.0f);
    ASSERT_NE(skeleton, nullptr) << key << " " << spineName;
    EXPECT_NE(skeleton->findAnimation("trigger"), nullptr) << spineName;
    // Every skeleton needs "trigger"; a repeat of 2 also needs "idle" and "end".
    if (entry.at("repeat").asInt() == 2) {
      EXPECT_NE(skeleton->findAnimation("idle"), nullptr) << spineName;
      EXPECT_NE(skeleton->findAnimation("end"), nullptr) << spineName;
    }
  }
}

// The effects the running skills and item skills of the actors show: each has its row, and a bar
// icon its frame.
TEST_F(BattleTables, EveryRunningSkillEffectHasItsRowAndItsIconFrame)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_effect.plist");
  const ValueMap& effects = SkillManager::getInstance()->getSkillEffectPlist();
  for (const int id : {107, 108, 109, 110, 201, 202, 203, 209, 210, 212, 301, 302, 303}) {
    SCOPED_TRACE(id);
    const auto found = effects.find(std::to_string(id));
    ASSERT_TRUE(found != effects.end()) << "no effect row";
    const ValueMap& entry = mapOf(found->second);
    const std::string icon = entry.at("icon").asString();
    // Splits the list into two groups: 107 gives false, so its icon must be empty and its skeleton
    // named; 201 gives true, so it needs an icon whose frame is loaded and a buff_type of 1 or 2.
    const bool inBar = id >= 200 && id != 207;
    EXPECT_EQ(!icon.empty(), inBar);
    if (inBar) {
      EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(icon), nullptr) << icon;
      const int row = entry.at("buff_type").asInt();
      EXPECT_TRUE(row == 1 || row == 2) << "a bar row";
    } else {
      EXPECT_FALSE(entry.at("spine").asString().empty()) << "a body effect";
    }
  }
}

}  // namespace
