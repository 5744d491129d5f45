// Fight fixture with the hero's skills and runes installed: a fixed attack of 12, magic 20 and
// the skill levels below; the runes are switched on per case.
#pragma once

#include "ActorTestSupport.h"

#include "../battle/BattleTestSupport.h"

#include "battle/SkillManager.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <functional>
#include <initializer_list>
#include <map>

namespace actortest {

struct SkillLevel {
  int id, a1, a2, mpCost;
};

// a1, a2 and mana cost of each skill at level 1.
const std::vector<SkillLevel> kSkillLevels = {
    {2001, 5, 50, 10},  {2002, 3, 40, 10}, {2003, 30, 0, 0},  {2005, 4, 120, 10}, {2006, 0, 150, 10},
    {2009, 200, 10, 10}, {2010, 7, 3, 10}, {2011, 50, 3, 0},  {2012, 10, 0, 0},   {2013, 50, 0, 10},
    {2014, 100, 10, 10}, {2017, 250, 0, 10}, {2018, 6, 50, 10},
    // Passives of the blow: the weakness skill and the two strikes that always fire at 100.
    {2008, 50, 0, 0},    {2015, 100, 0, 0}, {2016, 100, 0, 0},
    // Critical stacks: 50 % of the rolled attack a stack.
    {2007, 50, 0, 0},
};

struct RuneFixture {
  int id, skillId;
  std::vector<int> kinds, values;
};

const std::vector<RuneFixture> kRunes = {
    {9001, 2006, {1012}, {5000}},         {9002, 2013, {1131}, {1000}},
    {9003, 2017, {1171}, {10000}},        {9004, 2001, {1012}, {2000}},
    {9005, 2002, {1021}, {1000}},         {9006, 2010, {1021, 1101}, {2500, 100}},
    {9007, 2013, {1063, 1142}, {10000, 2010}},
    {9008, 2006, {1061}, {0}},            {9009, 2006, {1061, 1062}, {0, 0}},
    {9010, 2008, {1082, 1083}, {2500, 1000}},
    {9011, 2015, {1151, 1152}, {5000, 5000}},
    {9012, 2014, {1063, 1142}, {0, 2010}},
    {9013, 2007, {1064, 1025}, {2500, 5000450}},
    {9014, 2018, {1181, 1181}, {2000, 500}},
    // The shield's buff instead: 2 s, 25 (2550 x 100 / 10000 truncated) as its value.
    {9015, 2018, {1023, 1025, 1182}, {20000, 5941001, 2550}},
    {9016, 2010, {1053}, {-5000}},
    {9017, 2013, {1025, 1132}, {5001900, 500}},
};

class SkillFightTest : public FightTest {
 protected:
  void SetUp() override
  {
    FightTest::SetUp();
    cocos2d::ValueMap skill, levels, runes;
    for (const SkillLevel& row : kSkillLevels) {
      skill[std::to_string(row.id)] =
          cocos2d::ValueMap{{"type", cocos2d::Value("1")}, {"maxlv", cocos2d::Value("1")}, {"name", cocos2d::Value("skill")}};
      levels[std::to_string(row.id)] = cocos2d::ValueMap{
          {"1", cocos2d::Value(cocos2d::ValueMap{{"attribute1", cocos2d::Value(row.a1)},
                                                 {"attribute2", cocos2d::Value(row.a2)},
                                                 {"mpcost", cocos2d::Value(row.mpCost)}})}};
    }
    for (const RuneFixture& row : kRunes) {
      runes[std::to_string(row.id)] = cocos2d::ValueMap{
          {"skill_id", cocos2d::Value(std::to_string(row.skillId))},
          {"order", cocos2d::Value("1")},
          {"1", cocos2d::Value(cocos2d::ValueMap{{"value_type", cocos2d::Value(battletest::ints(row.kinds))},
                                                 {"value", cocos2d::Value(battletest::ints(row.values))}})}};
    }
    SkillManager* skills = SkillManager::getInstance();
    skills->overridePlist("skill.plist", skill);
    skills->overridePlist("skilllvup.plist", levels);
    skills->overridePlist("rune.plist", runes);
    ASSERT_TRUE(skills->createTables());
    skills->reloadForMode(1, false);
    HeroData* data = HeroManager::getInstance()->getUseData();
    data->atk_min = 12;
    data->atk_max = 12;
    data->mage = 20;
  }

  void TearDown() override
  {
    FightTest::TearDown();
    SkillManager* skills = SkillManager::getInstance();
    skills->clearPlistOverrides();
    skills->reloadForMode(1, false);
    BuffTables::clearOverrides();
  }

  static SkillData* skill(int id) { return SkillManager::getInstance()->getSkillData(id); }

  // Learns the skills and switches on exactly the runes given.
  static void learn(std::initializer_list<int> skillIds, const std::vector<int>& runeIds = {})
  {
    SkillManager* skills = SkillManager::getInstance();
    for (SkillData* data : skills->getSkills()) data->setLevel(0);
    for (int id : skillIds) {
      if (SkillData* data = skills->getSkillData(id)) data->setLevel(1);
    }
    for (RunesData* rune : skills->getRunes()) {
      const bool on = std::find(runeIds.begin(), runeIds.end(), rune->getRuneId()) != runeIds.end();
      rune->setLevel(on ? 1 : 0);
      rune->setInUse(on);
    }
    skills->refreshSkillCosts();
  }

  // Steps until done() holds, at most maxFrames; the frames taken.
  int stepUntil(const std::function<bool()>& done, int maxFrames)
  {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      step(1);
      ++frames;
    }
    return frames;
  }

  static std::string trackAnimation(spine::SkeletonAnimation* skeleton, int track)
  {
    spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
    return entry && entry->animation ? entry->animation->name : "";
  }

  // The monster physical ratio of the fixture: level 1 hero against defence 4.
  static float ratio() { return 1.0f / (1.0f + 4.0f / 31.0f); }
};

}  // namespace actortest
