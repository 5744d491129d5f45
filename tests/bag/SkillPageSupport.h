// The bag's skill pages over a fresh save with a small skill tree: two attributes, twelve rows of
// two active skills (rows 0-8 red, opened by 3 red points each; rows 9-11 blue, 5 blue points each)
// and one rune of skill 2001.
#pragma once

#include "BagTestSupport.h"

#include "actors/Hero.h"
#include "ui/FilterSprite.h"
#include "battle/RunesData.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/HeroManager.h"

namespace bagtest {

constexpr int kRedAttribute = 1001;
constexpr int kBlueAttribute = 1003;
constexpr int kFirstActive = 2001;
constexpr int kRune = 3001;
constexpr const char* kNagaSkillIcon = "icon_naga_skill_1.png";  // a naga skill row's icon

// The page's skill table: a red and a blue attribute (and as many more red ones as asked), then 24
// actives, nine red rows needing 3 points a row and three blue rows needing 5.
inline cocos2d::ValueMap skillTable(int moreRedAttributes = 0)
{
  using cocos2d::Value;
  using cocos2d::ValueMap;
  ValueMap skills;
  skills[std::to_string(kRedAttribute)] = ValueMap{{"type", Value("10")}, {"maxlv", Value("10")}, {"name", Value("830001")},
                                                  {"icon", Value("icon_skill_1001.png")}};
  skills[std::to_string(kBlueAttribute)] = ValueMap{{"type", Value("20")}, {"maxlv", Value("10")}, {"name", Value("830003")},
                                                   {"icon", Value("icon_skill_1003.png")}};
  for (int i = 0; i < 24; ++i) {
    const int row = i / 2;
    const bool red = row < 9;
    skills[std::to_string(kFirstActive + i)] =
        ValueMap{{"type", Value(red ? "11" : "21")},
                 {"require", Value(red ? "10" : "20")},
                 {"requirepoint", Value(std::to_string(red ? 3 * (row + 1) : 5 * (row - 8)))},
                 {"maxlv", Value("1")},
                 {"name", Value("830020")},
                 {"icon", Value("icon_skill_2001.png")}};
  }
  for (int k = 0; k < moreRedAttributes; ++k) {
    skills[std::to_string(kRedAttribute + 10 + k)] = ValueMap{{"type", Value("10")}, {"maxlv", Value("10")}, {"name", Value("830001")},
                                                             {"icon", Value("icon_skill_1001.png")}};
  }
  return skills;
}

class SkillPageTest : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    using cocos2d::Value;
    using cocos2d::ValueMap;
    ValueMap skills = skillTable();
    ValueMap runes;
    ValueMap rune{{"skill_id", Value(std::to_string(kFirstActive))}, {"order", Value("1")}, {"icon", Value("icon_rune_3001")}};
    for (int level = 1; level <= 3; ++level) rune[std::to_string(level)] = Value(ValueMap{{"des", Value("830020")}});
    runes[std::to_string(kRune)] = rune;
    SkillManager* manager = SkillManager::getInstance();
    manager->overridePlist("skill.plist", skills);
    manager->overridePlist("rune.plist", runes);
    // Each case starts from unlearned skills, locked runes and no rune score.
    ASSERT_TRUE(manager->dropTables());
    ASSERT_TRUE(manager->createTables());
    manager->reloadForMode(1, false);
    GameController* game = GameController::getInstance();
    game->addRunesScore(1, -game->getRunesScore(1));
    game->setUnlockRunes(false);
    setHeroLevel(6);
  }
  void TearDown() override
  {
    if (fighter) {
      GameLogic::getInstance()->removeHero();
      fighter = nullptr;
    }
    SkillManager* manager = SkillManager::getInstance();
    manager->clearPlistOverrides();
    manager->reloadForMode(1, false);
    BagTest::TearDown();
  }

  static SkillManager* skills() { return SkillManager::getInstance(); }
  static SkillData* skill(int id) { return skills()->getSkillData(id); }
  // Free points are the hero's level less the spent attribute levels.
  static void setHeroLevel(int level)
  {
    HeroManager::getInstance()->nowLevel = level;
    skills()->refreshSkillPoints();
  }
  static void setLevels(int red, int blue)
  {
    skill(kRedAttribute)->setLevel(red);
    skill(kBlueAttribute)->setLevel(blue);
    skills()->refreshSkillPoints();
  }
  static int savedLevel(int skillId)
  {
    return queryInt("select skill_level from skill where skill_id = " + std::to_string(skillId));
  }
  // A dungeon hero in a fight (status 3) or breaking away (4).
  void startFight(int status = Hero::kFighting)
  {
    fighter = Hero::createForDisplay(nullptr, 1.0f);
    GameLogic::getInstance()->setHero(fighter);
    fighter->setStatus(status);
  }
  // A tap at the middle of a node, as the touch listener would see it end.
  static cocos2d::Vec2 middleOf(cocos2d::Node* node)
  {
    const cocos2d::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(cocos2d::Vec2(box.getMidX(), box.getMidY()));
  }
  // Whether a sprite shows the frame of that name.
  static bool showsFrame(cocos2d::Sprite* sprite, const std::string& name)
  {
    cocos2d::SpriteFrame* frame = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return sprite && frame && sprite->getTexture() == frame->getTexture() && sprite->getTextureRect().equals(frame->getRect());
  }
  static int countNamed(cocos2d::Node* parent, const std::string& name)
  {
    int count = 0;
    for (cocos2d::Node* child : parent->getChildren()) count += child->getName() == name ? 1 : 0;
    return count;
  }

  Hero* fighter = nullptr;
};

}  // namespace bagtest
