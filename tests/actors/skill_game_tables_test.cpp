// The hero's battle skills cast with the game's own skill tables, not the test ones.
#include "SkillFightSupport.h"

#include <cmath>

namespace {

using namespace actortest;

class GameSkillTablesTest : public SkillFightTest {
 protected:
  void SetUp() override
  {
    SkillFightTest::SetUp();
    SkillManager* skills = SkillManager::getInstance();
    skills->clearPlistOverrides();
    skills->reloadForMode(1, false);
    HeroManager::getInstance()->getUseData()->crit = 0;
  }

  // Casts the skill in a fight against a 5000-health monster and waits for its attack to end.
  void cast(int skillId)
  {
    learn({skillId});
    placeActors(5000, 8, 10);
    hero->handleAttack(fightCell, 2, monster);
    ASSERT_TRUE(hero->useSkill(skillId, true, false));
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
    ASSERT_FALSE(hero->isSkillAttack());
  }
};

TEST_F(GameSkillTablesTest, BloodStrikeAndEnergyBallDealTheirTableDamageAndManaAtLevelOne)
{
  // Level 1 of the game's table: 2009 a1 155 (% of attack), a2 10 (% of max health paid), mana 5;
  // 2010 a1 6 (added to magic x 1.25), a2 2 (mana restored), mana 5.
  SkillData* blood = skill(2009);
  SkillData* ball = skill(2010);
  ASSERT_NE(blood, nullptr);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(blood->getAttribute1(), 155);
  EXPECT_EQ(blood->getAttribute2(), 10);
  EXPECT_EQ(ball->getAttribute1(), 6);
  EXPECT_EQ(ball->getAttribute2(), 2);
  ASSERT_EQ(hero->getCritical(), 0);

  HeroManager::getInstance()->nowHp = 100;
  HeroManager::getInstance()->nowMp = 15;
  cast(2009);
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 15 - 5) << "its mana cost";
  // A = int(12 x 155 / 100) = 18 against defence 4; health cost int(100 x 10 / 100).
  EXPECT_EQ(monster->getHp(), 5000 - static_cast<int>(18.0f * ratio()));
  EXPECT_EQ(heroHp(), 100 - 10);
  EXPECT_GT(5000 - monster->getHp(), static_cast<int>(12.0f * ratio())) << "more than a normal blow";
  hero->removeFromParent();
  monster->removeFromParent();

  HeroManager::getInstance()->nowMp = 10;
  const int maxMp = hero->getMaxMp();
  cast(2010);
  // Magic int(20 x 1.25 + 6) = 31 less the monster's elemental defences (2) / 5 = 0.
  EXPECT_EQ(monster->getHp(), 5000 - 31);
  const int gain = static_cast<int>(2.0f + std::ceil(static_cast<float>(maxMp) * 0.02f));
  EXPECT_EQ(HeroManager::getInstance()->nowMp, std::min(maxMp, 10 - 5 + gain));
  hero->removeFromParent();
  monster->removeFromParent();
}

}  // namespace
