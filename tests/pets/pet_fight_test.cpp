// The battle pet in the one-fight harness: it follows the hero's track, joins the fight, attacks
// on its own timer, hits by the damage rules, fires its skills, counts beans and energy, changes
// into its demon form and back, and grows in levels.
#include "../actors/ActorTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "battle/Skill.h"
#include "battle/SkillEffect.h"
#include "battle/SkillManager.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentData.h"
#include "items/EquipmentSuitData.h"
#include "items/EquipmentManager.h"
#include "pets/CherubData.h"
#include "pets/CherubDataManager.h"
#include "ui/SoundController.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "data/BuffTableNames.h"

#include "cocos2d/label/Label.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

using namespace actortest;

namespace {

// Frames of a countdown from t that ticks one frame per step and fires once it is no longer above 0.
int framesToExpiry(float t)
{
  int frames = 0;
  do {
    t -= kFrame;
    ++frames;
  } while (t > 0.0f);
  return frames;
}

// Frames a skeleton needs to reach an event at eventTime, advancing from the frame after its start.
int framesToEvent(float eventTime)
{
  float time = 0.0f;
  int frames = 0;
  while (time < eventTime) {
    time += kFrame;
    ++frames;
  }
  return frames;
}

// The hero stands still: its own blows would mix with the pet's.
class QuietScene : public RecordingScene {
 public:
  bool isDungeonPlayed() const override { return false; }
};

class PetFightTest : public FightTest {
 protected:
  void SetUp() override
  {
    FightTest::SetUp();
    FightScene::install(&quiet);
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    game()->setLocation(1);
  }

  void TearDown() override
  {
    pets()->resetForTests();
    game()->setLocation(3);
    FightTest::TearDown();
  }

  static PetManager* pets() { return PetManager::getInstance(); }

  // Hero and monster placed, the pet obtained in town (so it goes to war) and put beside the hero.
  void placeWithPet(int petId, int monsterHp = 100000)
  {
    placeActors(monsterHp, 1, 1);
    ASSERT_NE(pets()->obtainPet(petId, false), nullptr);
    game()->setLocation(2);
    pet = pets()->placePetOnMap(scene, hero);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->getSideSkeleton(), nullptr);
    // A fixed attack: every roll gives 20.
    pet->getPetData()->atk_min = pet->getPetData()->atk_max = 20;
    pet->getPetData()->crit = 0;
    step(1);
  }

  // int(a x 1 / (1 + 4 / 31)): the monster's defence 4 against a level-1 pet without penetrate.
  static int reduced(int attack, bool crit)
  {
    const float factor = 1.0f / (1.0f + 4.0f / static_cast<float>(1 * 1 + 10 * 1 + 20));
    return std::max(1, static_cast<int>(static_cast<float>(attack) * factor * (crit ? 1.5f : 1.0f)));
  }

  QuietScene quiet;
  Pet* pet = nullptr;
};

TEST_F(PetFightTest, ThePetWalksTheHerosTrackTwelveUpdatesBehind)
{
  placeWithPet(101);
  const cocos2d::Vec2 start = pet->getPosition();
  std::vector<cocos2d::Vec2> track;
  for (int i = 1; i <= 12; ++i) {
    hero->setDirection(i % 2 == 0 ? 3 : 1);
    track.emplace_back(100.0f + 4.0f * static_cast<float>(i), 100.0f);
    hero->setPosition(track.back());
  }
  EXPECT_EQ(pet->getPosition(), start) << "twelve updates: not yet";
  hero->setPosition(cocos2d::Vec2(200.0f, 100.0f));
  EXPECT_EQ(pet->getPosition(), track[0]);
  EXPECT_EQ(pet->getViewDirection(), 1) << "the first step's facing";
  EXPECT_EQ(pet->getCurrentSkeleton(), pet->getFrontSkeleton());
  hero->setPosition(cocos2d::Vec2(204.0f, 100.0f));
  EXPECT_EQ(pet->getPosition(), track[1]);
  EXPECT_EQ(pet->getCurrentSkeleton(), pet->getSideSkeleton());
  EXPECT_GT(pet->getSideSkeleton()->getScaleX(), 0.0f) << "facing right: unmirrored";
  pet->clearMovePath();
  hero->setPosition(cocos2d::Vec2(208.0f, 100.0f));
  EXPECT_EQ(pet->getPosition(), track[1]) << "a cleared path waits for thirteen more";
}

// The track takes only real moves of the hero, and only while the battle pet is enabled: a hero
// put on its own spot, or moving while the pet is held back, leaves the pet where it is.
TEST_F(PetFightTest, ThePetTracksOnlyRealMovesWhileItIsEnabled)
{
  placeWithPet(101);
  const cocos2d::Vec2 start = pet->getPosition();
  hero->setPosition(cocos2d::Vec2(150.0f, 100.0f));
  for (int i = 0; i < 13; ++i) hero->setPosition(cocos2d::Vec2(150.0f, 100.0f));
  EXPECT_EQ(pet->getPosition(), start) << "one step queued, thirteen that moved nothing";

  pets()->setBattlePetEnabled(false);
  for (int i = 1; i <= 13; ++i) hero->setPosition(cocos2d::Vec2(150.0f + 4.0f * static_cast<float>(i), 100.0f));
  EXPECT_EQ(pet->getPosition(), start) << "a held pet queues nothing";
  pets()->setBattlePetEnabled(true);

  for (int i = 1; i <= 11; ++i) hero->setPosition(cocos2d::Vec2(150.0f, 100.0f + 4.0f * static_cast<float>(i)));
  EXPECT_EQ(pet->getPosition(), start) << "twelve real steps queued";
  hero->setPosition(cocos2d::Vec2(150.0f, 200.0f));
  EXPECT_EQ(pet->getPosition(), cocos2d::Vec2(150.0f, 100.0f)) << "the first real step";
}

// Each step of the hero lets the pet follow again; a step out of a fight also empties its track.
TEST_F(PetFightTest, AHerosStepEnablesThePetAndAStepOutOfAFightEmptiesItsTrack)
{
  const struct {
    int before;
    size_t trackLeft;
  } cases[] = {{Hero::kReady, 5u}, {Hero::kFighting, 0u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    placeWithPet(101);
    for (int i = 1; i <= 5; ++i) hero->setPosition(cocos2d::Vec2(100.0f + static_cast<float>(i), 100.0f));
    ASSERT_EQ(pet->getMovePathSize(), 5u);
    hero->setStatus(c.before);
    pets()->setBattlePetEnabled(false);
    hero->setStatus(Hero::kMoving);
    EXPECT_TRUE(pets()->isBattlePetEnabled());
    EXPECT_EQ(pet->getMovePathSize(), c.trackLeft);
    hero->setStatus(Hero::kReady);
    pets()->resetForTests();
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    game()->setLocation(1);
    hero->removeFromParent();
    monster->removeFromParent();
  }
}

TEST_F(PetFightTest, ThePetJoinsTheFightAndAttacksOnItsOwnTimer)
{
  placeWithPet(101);
  const int hpBefore = monster->getHp();
  hero->handleAttack(fightCell, 2, monster);
  EXPECT_EQ(pet->getPetStatus(), Pet::kFighting);
  // The hero's attack point on the left is 13 right of it; the pet stands 20 left and 28 below.
  EXPECT_EQ(pet->getStandPoint(), cocos2d::Vec2(113.0f - 20.0f, 100.0f - 28.0f));
  EXPECT_FALSE(pets()->isBattlePetEnabled()) << "held while it fights";

  // Attack turns: the first 0.2 s after the start, then every 1.2 s (the fox's speed); the hurt
  // event comes 0.3 s into the 0.6 s "attack".
  std::vector<int> expected;
  int turn = framesToExpiry(0.2f);
  for (int k = 0; k < 3; ++k) {
    expected.push_back(turn);
    turn += framesToExpiry(1.2f);
  }
  std::vector<int> starts;
  spine::spTrackEntry* last = nullptr;
  for (int frame = 1; frame <= expected.back() + 30; ++frame) {
    step(1);
    spine::spTrackEntry* entry = pet->getSideSkeleton()->getCurrent(Pet::kAttackTrack);
    if (entry && entry != last && entry->animation->name == "attack") starts.push_back(frame);
    last = entry;
  }
  EXPECT_EQ(starts, expected);
  EXPECT_NEAR(pet->getPositionX(), pet->getStandPoint().x, 0.01f);
  EXPECT_NEAR(pet->getPositionY(), pet->getStandPoint().y, 0.01f);
  EXPECT_EQ(monster->getHp(), hpBefore - 3 * reduced(20, false)) << "three hits, no element, no crit";
  EXPECT_EQ(pet->getHitCounter(), 3);
}

TEST_F(PetFightTest, NormalHitsFollowThePhysicalElementAndCriticalRules)
{
  // Fox: no element (magic none). Ice spirit: water 3 against none. Candle: fire 3 - 2, doubled on
  // the monster's fire weak point. A crit raises the physical part only.
  const struct {
    int petId;
    int crit;
    int magic;
  } cases[] = {{101, 0, 0}, {101, 100, 0}, {102, 0, 3}, {102, 100, 3}, {104, 0, (3 - 2) * 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.petId << " crit " << c.crit);
    placeWithPet(c.petId);
    pet->getPetData()->crit = c.crit;
    hero->handleAttack(fightCell, 2, monster);
    const int before = monster->getHp();
    pet->hitMonster();
    EXPECT_EQ(monster->getHp(), before - reduced(20, c.crit >= 1) - c.magic);
    if (c.petId == 102) {
      // Skill 1145 at level 1: energy += damage x 10 / 100, at most 200 / 100 x the maximum attack.
      EXPECT_EQ(pet->getPetData()->energy, (reduced(20, c.crit >= 1) + c.magic) * 10 / 100);
      EXPECT_EQ(pet->getEnergyLimit(), 200 * 20 / 100);
    }
    pets()->resetForTests();
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    game()->setLocation(1);
    hero->removeFromParent();
    monster->removeFromParent();
    step(1);
  }
}

TEST_F(PetFightTest, ARunningKind16SuitSkillTakesTheMagicOutOfTheNormalHit)
{
  placeWithPet(102);
  hero->handleAttack(fightCell, 2, monster);
  EquipmentSuitData* silence = EquipmentSuitData::create(501);
  ASSERT_NE(silence, nullptr);
  silence->type = 16;
  silence->heroEffect = 0;
  silence->monsterEffect = 0;
  pet->addSkill(Skill::create(Skill::kSuitSource, silence));
  const int before = monster->getHp();
  pet->hitMonster();
  EXPECT_EQ(monster->getHp(), before - reduced(20, false)) << "the ice spirit's water 3 is not dealt";
}

TEST_F(PetFightTest, ASkillCostsBeansHitsAtItsEventAndKillsGiveBeans)
{
  placeWithPet(104);
  PetData* data = pet->getPetData();
  data->skillBeans = 1;
  EXPECT_FALSE(pet->useSkill(1031, false)) << "not fighting yet";
  hero->handleAttack(fightCell, 2, monster);
  EXPECT_FALSE(pet->useSkill(1032, false)) << "slot 2 is not learnt";
  ASSERT_TRUE(pet->useSkill(1031, false));
  EXPECT_EQ(data->skillBeans, 0);
  EXPECT_TRUE(pet->isSkillRunning());
  EXPECT_FALSE(pet->useSkill(1031, false)) << "no beans left";
  const int before = monster->getHp();
  // The hurt event of "attack1" at 0.45 s; attack x 130 / 100, then its fire part on the weak point.
  step(framesToEvent(0.45f) + 1);
  const int physical = reduced(20 * 130 / 100, false);
  EXPECT_EQ(monster->getHp(), before - physical - (3 - 2) * 2);
  step(40);
  EXPECT_FALSE(pet->isSkillRunning()) << "the animation ended";

  // Beans stay within 0 and the candle's 4.
  pet->addSkillBean(10);
  EXPECT_EQ(data->skillBeans, 4);
  data->skillBeans = 3;
  pet->addSkillBean(-5);
  EXPECT_EQ(data->skillBeans, 0);
  // The monster dies: one bean.
  (void)monster->beAttack(999999, RoleBase::kNoDamage, 1, 0, false);
  EXPECT_EQ(data->skillBeans, 1);
}

// The battle screen's skill button: learnt, beans at least the cost, a free pet, no special floor.
TEST_F(PetFightTest, ASkillButtonIsUsableOnlyWithItsBeansWhileThePetIsFree)
{
  placeWithPet(104);
  PetData* data = pet->getPetData();
  PetSkillData* fireBall = pet->getPetSkillData(1031);
  PetSkillData* unlearnt = pet->getPetSkillData(1032);
  ASSERT_NE(fireBall, nullptr);
  ASSERT_NE(unlearnt, nullptr);
  const int cost = fireBall->getValues().skillCost;
  ASSERT_GT(cost, 0);
  data->skillBeans = cost - 1;
  EXPECT_FALSE(fireBall->canUse());
  data->skillBeans = cost;
  EXPECT_TRUE(fireBall->canUse()) << "exactly the cost is enough";
  data->skillBeans = data->beanLimit;
  EXPECT_FALSE(unlearnt->canUse()) << "level 0";
  const int status = pet->getPetStatus();
  for (int busy = 0; busy <= 7; ++busy) {
    pet->setPetStatus(busy);
    const bool free = busy == 0 || busy == 2;
    EXPECT_EQ(fireBall->canUse(), free) << "status " << busy;
    // The battle screen's question: the same without the beans, and the fight's status 3 allowed.
    EXPECT_EQ(fireBall->isAllowedInFight(), free || busy == Pet::kFighting) << "status " << busy;
  }
  pet->setPetStatus(status);
  const int floor = game()->getCurrentFloor();
  for (const auto& [at, usable] : {std::pair{999, true}, std::pair{1000, false}, std::pair{1999, false}, std::pair{2000, true}}) {
    game()->setCurrentFloor(at);
    EXPECT_EQ(fireBall->canUse(), usable) << "floor " << at;
    EXPECT_EQ(fireBall->isAllowedInFight(), usable) << "floor " << at;
  }
  game()->setCurrentFloor(floor);
  data->skillBeans = 0;
  EXPECT_TRUE(fireBall->isAllowedInFight()) << "the screen weighs the beans itself";
  EXPECT_FALSE(unlearnt->isAllowedInFight()) << "level 0";
}

TEST_F(PetFightTest, StrengthenedTurnsAreFreeFlaresUntilTheTimeRunsOut)
{
  placeWithPet(104);
  PetData* data = pet->getPetData();
  pet->getPetSkillData(1033)->setLevel(1);  // 30 % fire for 5 s
  data->skillBeans = 2;
  data->atk_fire = 41;  // a ratio off by a point shows in the ceiling of 12.3
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(pet->useSkill(1033, false));
  step(framesToEvent(0.45f) + 1);
  ASSERT_TRUE(pet->isStrengthened());
  EXPECT_EQ(data->skillBeans, 0);
  // While strengthened every turn is skill 1031, free; its fire part adds ceil(41 x 0.3).
  const int before = monster->getHp();
  int flares = 0;
  spine::spTrackEntry* last = nullptr;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    step(1);
    spine::spTrackEntry* entry = pet->getSideSkeleton()->getCurrent(Pet::kSkillTrack);
    if (entry && entry != last && entry->animation->name == "attack1") ++flares;
    last = entry;
  }
  EXPECT_GE(flares, 2);
  EXPECT_EQ(data->skillBeans, 0) << "never paid";
  const int perFlare = reduced(20 * 130 / 100, false) + (41 + 13 - 2) * 2;
  EXPECT_EQ((before - monster->getHp()) % perFlare, 0);
  EXPECT_GE(before - monster->getHp(), perFlare);
  step(3 * 60);
  EXPECT_FALSE(pet->isStrengthened()) << "five seconds are over";
}

// The demon apostle's Dark Pact (1131) gives the pet its buff 2, the demon buff of the table (the
// form, +20 % of the pet's attack a stack, and its grant to the hero: the attack buff 5071132).
TEST_F(PetFightTest, TheDemonFormStartsWithItsChangeAndEnds)
{
  constexpr int kDemonBuff = 5071131, kDemonGrant = 5071132;
  placeWithPet(113);
  PetData* data = pet->getPetData();
  data->skillBeans = 3;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const auto heroHas = [buffs](int id) {
    for (const BuffPtr& buff : buffs->getHeroBuffs()) {
      if (buff->id == id) return true;
    }
    return false;
  };
  hero->handleAttack(fightCell, 2, monster);
  step(framesToExpiry(0.2f) + 2);
  spine::SkeletonAnimation* sideBefore = pet->getSideSkeleton();
  sideBefore->retain();  // its address stays taken
  ASSERT_FALSE(pet->hasDemonForm());
  ASSERT_TRUE(pet->useSkill(1131, false));
  EXPECT_EQ(data->skillBeans, 1);
  step(framesToEvent(0.45f) + 1);
  ASSERT_TRUE(pet->hasDemonForm()) << "the hit gave the demon buff";
  ASSERT_EQ(buffs->getPetBuffs().size(), 1u);
  EXPECT_EQ(buffs->getPetBuffs().front()->id, kDemonBuff);
  EXPECT_EQ(pet->getDemonStacks(), 1);
  EXPECT_TRUE(heroHas(kDemonGrant)) << "the demon form's grant to the hero";
  EXPECT_EQ(buffs->getPetCherubMinAtk(), 20 * 20 / 100) << "a fifth of the fixed attack of 20";
  EXPECT_EQ(pet->getPetStatus(), Pet::kChanging);
  step(framesToExpiry(0.05f) + 1);
  EXPECT_EQ(pet->getPetStatus(), Pet::kFighting) << "the saved status returns";
  EXPECT_FALSE(pet->isSkillRunning()) << "the skill ended with the view it ran on";
  EXPECT_NE(pet->getSideSkeleton(), sideBefore) << "the views were rebuilt";
  EXPECT_EQ(sideBefore->getParent(), nullptr);
  sideBefore->release();
  EXPECT_EQ(pet->viewFileBase("side"), "pet_demon_apostle_transform_side");
  // Its end changes the pet back.
  buffs->removePetBuff(kDemonBuff);
  EXPECT_FALSE(pet->hasDemonForm());
  EXPECT_EQ(pet->viewFileBase("side"), "pet_demon_apostle_side");

  // With the demon buff the side view is the demon's; at three stacks it only grows.
  BuffPtr demon = std::make_shared<BuffData>();
  demon->id = 990001;
  demon->target_type = {Pet::kDemonEffect};
  demon->target_value = {0};
  demon->stackCount = 1;
  VornBuffManager::getInstance()->addPetBuff(0, demon);
  ASSERT_TRUE(pet->hasDemonForm());
  EXPECT_EQ(pet->viewFileBase("side"), "pet_demon_apostle_transform_side");
  EXPECT_EQ(pet->viewFileBase("front"), "pet_demon_apostle_front");
  demon->stackCount = 3;
  pet->transformIntoDemon();
  EXPECT_FLOAT_EQ(pet->getTargetScale(), 1.0f + 2 * 0.5f);
  int frames = 0;
  while (frames < 200 && std::fabs(pet->getCurrentSkeleton()->getScaleY()) < 1.99f) {
    step(1);
    ++frames;
  }
  EXPECT_GT(frames, 90) << "0.01 a tick";
  VornBuffManager::getInstance()->removePetBuff(990001);
  pet->revertFromDemon();
  EXPECT_FLOAT_EQ(pet->getTargetScale(), 1.0f);
  EXPECT_EQ(pet->viewFileBase("side"), "pet_demon_apostle_side");
}

TEST_F(PetFightTest, ExperienceRaisesLevelsOnlyBelowTheHerosLevel)
{
  placeWithPet(101);
  PetData* data = pet->getPetData();
  HeroManager::getInstance()->nowLevel = 10;
  PetData::applyLevel(data, 9);
  data->nowExp = 0;
  EXPECT_FALSE(pet->addExp(0));
  EXPECT_FALSE(pet->addExp(-3));
  // Levels 10, 11 and 12 cost 20 x 9, 20 x 10 and 20 x 11: one gain carries it past the hero.
  ASSERT_TRUE(pet->addExp(20 * 9 + 20 * 10 + 20 * 11 + 7));
  EXPECT_EQ(pet->getPetData()->nowLevel, 12);
  EXPECT_EQ(pet->getPetData()->nowExp, 7);
  EXPECT_EQ(pet->getPetData()->atk_min, 4 + 2 * 11) << "the new level's row";
  EXPECT_FALSE(pet->addExp(5)) << "at or above the hero's level";
}

TEST_F(PetFightTest, ALevelUpsBurstAndTheWayHomeEndWhenThePetStopsItsActions)
{
  placeWithPet(101);
  const auto effects = [this] {
    return std::count_if(pet->getChildren().begin(), pet->getChildren().end(), [this](cocos2d::Node* child) {
      return dynamic_cast<spine::SkeletonAnimation*>(child) && child != pet->getSideSkeleton() &&
             child != pet->getBackSkeleton() && child != pet->getFrontSkeleton();
    });
  };
  const auto before = effects();
  pet->runLevelUpBuff();
  pet->backTown();
  ASSERT_EQ(effects(), before + 2);
  // A death or a revival stops the pet's actions in the middle of them.
  pet->playDead();
  step(180);
  EXPECT_EQ(effects(), before);
}

}  // namespace

namespace {

TEST_F(PetFightTest, TheShortMoveDropsTheTrackAndTheFreeMoveKeepsIt)
{
  const struct {
    int usage;
    bool keepsTrack;
  } cases[] = {{Pet::kShortMoveSkill, false}, {Pet::kFreeMoveSkill, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usage);
    placeWithPet(101);
    // Five real steps from the hero's place at (100, 100).
    for (int i = 1; i <= 5; ++i) hero->setPosition(cocos2d::Vec2(100.0f + static_cast<float>(i), 100.0f));
    ASSERT_EQ(pet->getMovePathSize(), 5u);
    const cocos2d::Vec2 cell(3.0f, 4.0f);
    pet->handleSkillEffect(cell, c.usage);
    step(70);  // "trigger" and "trigger2", half a second each
    EXPECT_EQ(pet->getCell(), cell);
    EXPECT_EQ(pet->getStandPosition(cell), FightScene::get().cellStandPosition(cell) + cocos2d::Vec2(0.0f, -20.0f))
        << "20 points below the cell's stand point";
    EXPECT_EQ(pet->getPosition(), pet->getStandPosition(cell) - cocos2d::Vec2(20.0f, 0.0f));
    EXPECT_EQ(pet->getMovePathSize(), c.keepsTrack ? 5u : 0u);
    pets()->resetForTests();
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    game()->setLocation(1);
    hero->removeFromParent();
    monster->removeFromParent();
  }
}

}  // namespace

namespace {

TEST_F(PetFightTest, TheBombArmsAfterItsStartAndExplodesForAtLeastItsTopPercent)
{
  placeWithPet(104);
  pet->getPetSkillData(1032)->setLevel(1);  // explodes 3 s after arming, 50 to 150 percent
  pet->getPetData()->skillBeans = 2;
  pet->getPetData()->speed = 10.0f;  // one normal turn after the skill, the next long after the bomb
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(pet->useSkill(1032, false));
  EXPECT_FALSE(pet->isBombArmed());
  step(framesToEvent(0.3f) + 1);  // the start effect's "begin"
  ASSERT_TRUE(pet->isBombArmed());
  // Until then one normal hit of 17 + 2 lands: far below ((h + 20) / 2) x 3 x 1.5, so k is 1
  // and the bomb deals 20 x ((150 - 50) x 1 + 50) / 100 = 30 before the monster's defence.
  int frames = 0;
  int drop = 0;
  while (pet->isBombArmed() && frames < 4 * 60) {
    const int before = monster->getHp();
    step(1);
    ++frames;
    drop = before - monster->getHp();
  }
  ASSERT_FALSE(pet->isBombArmed());
  EXPECT_NEAR(frames, 3 * 60, 2);
  EXPECT_EQ(drop, reduced(20 * 150 / 100, false));
}

}  // namespace

namespace {

TEST_F(PetFightTest, AFightFrameDrawsThePetAtItsStandPoint)
{
  cocos2d::testing::TestDriver driver(cocos2d::Size(480, 320), cocos2d::Size(480, 320));
  scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  placeActors(5000, 1, 1);
  hero->setPosition(cocos2d::Vec2(200.0f, 140.0f));
  monster->setPosition(cocos2d::Vec2(330.0f, 140.0f));
  ASSERT_NE(pets()->obtainPet(104, false), nullptr);
  game()->setLocation(2);
  pet = pets()->placePetOnMap(scene, hero);
  ASSERT_NE(pet, nullptr);
  hero->handleAttack(fightCell, 2, monster);
  driver.step(40);
  const cocos2d::Vec2 at = pet->getStandPoint();
  ASSERT_NEAR(pet->getPositionX(), at.x, 0.01f);
  // The candle's body (64 x 48 at the pet's 0.65) sits above its feet.
  bool drawn = false;
  for (float dy = 4.0f; dy <= 40.0f && !drawn; dy += 2.0f) {
    const cocos2d::Color4B c = driver.readPixel(cocos2d::Vec2(at.x, at.y + dy));
    drawn = c.r > 200 && c.g > 120 && c.b < 120;  // its orange
  }
  EXPECT_TRUE(drawn) << "the pet beside the hero";
  const auto path = std::filesystem::temp_directory_path() / "vorn_pet_fight_frame.png";
  EXPECT_TRUE(driver.saveFrame(path.string()));
}

}  // namespace

namespace {

// Two pet buffs (effect type 236) with the shield's effect skeleton: one lasting (timer type 3),
// one that ends with its animation; and a hero buff with the same skeleton.
constexpr int kLastingPetBuff = 5000901;
constexpr int kShortPetBuff = 5000902;
constexpr int kHeroBuff = 5000903;

cocos2d::ValueMap buffRow(int effectType, int timerType)
{
  using cocos2d::Value;
  using cocos2d::ValueVector;
  return {{"source", Value(1)},
          {"timer_type", Value(timerType)},
          {"timer_value", Value(100)},
          {"stacking_time", Value(0)},
          {"effect", Value("effect_shield")},
          {"target_type", Value(ValueVector{Value(effectType)})},
          {"target_value", Value(ValueVector{Value(10)})},
          {"target_value2", Value(ValueVector{Value(0)})},
          {"target_value3", Value(ValueVector{Value(0)})}};
}

class PetBuffEffects : public PetFightTest {
 protected:
  void SetUp() override
  {
    PetFightTest::SetUp();
    BuffTables::overrideTable(bufftables::tableForBuffId(kLastingPetBuff),
                              cocos2d::ValueMap{{std::to_string(kLastingPetBuff), cocos2d::Value(buffRow(236, 3))},
                                                {std::to_string(kShortPetBuff), cocos2d::Value(buffRow(236, 0))},
                                                {std::to_string(kHeroBuff), cocos2d::Value(buffRow(71, 3))}});
  }
  void TearDown() override
  {
    BuffTables::clearOverrides();
    PetFightTest::TearDown();
  }
  // Effects named id in the holder of a node, or 0 without a holder.
  static int effectsIn(cocos2d::Node* owner, int id)
  {
    cocos2d::Node* holder = owner ? owner->getChildByName("showBuff") : nullptr;
    if (!holder) return 0;
    int count = 0;
    for (cocos2d::Node* child : holder->getChildren()) count += child->getName() == std::to_string(id) ? 1 : 0;
    return count;
  }
  static int heroEffects(Hero* hero, int id)
  {
    int count = 0;
    for (const char* mount : {"mount_bottom", "mount_center"}) count += effectsIn(hero->getSideSkeleton()->getMountNode(mount), id);
    return count + effectsIn(hero, id);
  }
};

TEST_F(PetBuffEffects, ALastingPetBuffShowsOnceBehindThePetAndLeavesWithTheBuff)
{
  placeWithPet(101);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(kLastingPetBuff);
  EXPECT_EQ(effectsIn(pet, kLastingPetBuff), 0) << "nothing before 0.1 s";
  step(10);
  EXPECT_EQ(effectsIn(pet, kLastingPetBuff), 1) << "the three views share the actor's holder";
  EXPECT_EQ(pet->getChildByName("showBuff")->getLocalZOrder(), -1);
  EXPECT_EQ(heroEffects(hero, kLastingPetBuff), 0) << "a pet buff never shows on the hero";
  step(60);
  EXPECT_EQ(effectsIn(pet, kLastingPetBuff), 1) << "a lasting effect stays after its start";

  buffs->addBuff(kLastingPetBuff);
  step(10);
  EXPECT_EQ(effectsIn(pet, kLastingPetBuff), 1) << "a second show replaces the first";

  buffs->removeBuff(kLastingPetBuff, 0);
  EXPECT_EQ(effectsIn(pet, kLastingPetBuff), 0);
}

TEST_F(PetBuffEffects, AShortPetBuffRidesEachViewAndEndsWithItsAnimation)
{
  placeWithPet(101);
  VornBuffManager::getInstance()->addBuff(kShortPetBuff);
  step(10);
  int views = 0;
  for (spine::SkeletonAnimation* view : {pet->getSideSkeleton(), pet->getBackSkeleton(), pet->getFrontSkeleton()}) {
    if (!view) continue;
    ++views;
    EXPECT_EQ(effectsIn(view->getMountNode("mount_center"), kShortPetBuff), 1);
  }
  EXPECT_GT(views, 1);
  EXPECT_EQ(effectsIn(pet, kShortPetBuff), 0);
  // "begin" lasts 0.3 s; the effect then removes itself.
  step(40);
  for (spine::SkeletonAnimation* view : {pet->getSideSkeleton(), pet->getBackSkeleton(), pet->getFrontSkeleton()}) {
    if (view) {
      EXPECT_EQ(effectsIn(view->getMountNode("mount_center"), kShortPetBuff), 0);
    }
  }
}

TEST_F(PetBuffEffects, OtherBuffsStayOnTheHeroAndWithoutAPetABuffOfThePetShowsNowhere)
{
  placeActors(100000, 1, 1);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(kLastingPetBuff);
  buffs->addBuff(kHeroBuff);
  step(10);
  EXPECT_EQ(heroEffects(hero, kLastingPetBuff), 0);
  EXPECT_EQ(heroEffects(hero, kHeroBuff), 1);
}

// The flora buffs' own rows beside the fixture's.
void putFloraRows(int flower, int bud)
{
  cocos2d::ValueMap rows{{std::to_string(kLastingPetBuff), cocos2d::Value(buffRow(236, 3))},
                         {std::to_string(kShortPetBuff), cocos2d::Value(buffRow(236, 0))},
                         {std::to_string(kHeroBuff), cocos2d::Value(buffRow(71, 3))},
                         {std::to_string(flower), cocos2d::Value(buffRow(238, 3))},
                         {std::to_string(bud), cocos2d::Value(buffRow(239, 3))}};
  BuffTables::overrideTable(bufftables::tableForBuffId(kLastingPetBuff), rows);
}

// A flora buff makes the pet play its flower once after its delay; the pet then idles, and while
// the state holds that idle is the flower's loop.
TEST_F(PetBuffEffects, AFloraBuffPlaysItsFlowerOnceAfterItsDelay)
{
  constexpr int kFlowerBuff = 5000904;
  constexpr int kBudBuff = 5000905;
  putFloraRows(kFlowerBuff, kBudBuff);
  placeWithPet(113);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const struct {
    int buff;
    const char* animation;
    float delay;
  } cases[] = {{kFlowerBuff, "attack2_flower", 0.2f}, {kBudBuff, "attack3_flower", 1.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.animation);
    buffs->addBuff(c.buff);
    spine::SkeletonAnimation* side = pet->getSideSkeleton();
    step(framesToEvent(c.delay) - 2);
    const spine::spTrackEntry* early = side->getCurrent(Pet::kAttackTrack);
    EXPECT_FALSE(early && early->animation && early->animation->name == c.animation) << "not before the delay";
    step(3);
    const spine::spTrackEntry* once = side->getCurrent(Pet::kAttackTrack);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(once->animation, nullptr);
    EXPECT_EQ(once->animation->name, c.animation);
    EXPECT_FALSE(once->loop);
    step(framesToEvent(once->animation->duration) + 2);
    EXPECT_EQ(side->getCurrent(Pet::kAttackTrack), nullptr) << "played once";
    const spine::spTrackEntry* idle = side->getCurrent(Pet::kIdleTrack);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->animation->name, c.animation) << "the state's idle";
    buffs->removeBuff(c.buff, 0);
  }
}

// Taking a flora buff off sends the pet to idle only when its record is not at war (act state 2),
// whatever its animation: the battle pet, at war, walks on.
TEST_F(PetBuffEffects, AFloraBuffsEndLeavesAPetAtWarInItsAnimation)
{
  constexpr int kFlowerBuff = 5000904;
  putFloraRows(kFlowerBuff, 5000905);
  placeWithPet(113);
  ASSERT_EQ(pet->getPetData()->actStatus, PetData::kAtWar);
  pet->playMove(1.0f);
  ASSERT_EQ(pet->getAnimationState(), Pet::kMoveTrack);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(kFlowerBuff);
  buffs->removeBuff(kFlowerBuff, 0);
  spine::SkeletonAnimation* view = pet->getCurrentSkeleton();
  EXPECT_EQ(view->getCurrent(Pet::kIdleTrack), nullptr);
  const spine::spTrackEntry* walk = view->getCurrent(Pet::kMoveTrack);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->animation->name, "move");
}

TEST_F(PetBuffEffects, TheHerosCheerMakesThePetCheer)
{
  placeWithPet(101);
  ASSERT_EQ(pet->getPetStatus(), Pet::kFollowing);
  hero->runHappy();
  spine::SkeletonAnimation* view = pet->getCurrentSkeleton();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->getCurrent(Pet::kHappyTrack), nullptr);
  EXPECT_EQ(view->getCurrent(Pet::kHappyTrack)->animation->name, "happy");
}

// A pet's level-up recomputes the hero the whole way, so the shield buff keeps its 1.5 times magic.
TEST_F(PetBuffEffects, APetsLevelUpKeepsTheShieldsMagicOnTheHero)
{
  constexpr int kShieldBuff = 5070003;
  cocos2d::ValueMap shield = buffRow(999, 3);
  shield["source"] = cocos2d::Value(0);  // not a suit buff, which a recompute drops
  shield["target_value"] = cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)});
  BuffTables::overrideTable(bufftables::tableForBuffId(kShieldBuff),
                            cocos2d::ValueMap{{std::to_string(kShieldBuff), cocos2d::Value(shield)}});
  placeWithPet(101);
  HeroManager* heroes = HeroManager::getInstance();
  heroes->nowLevel = 10;
  heroes->getBaseData()->mage += 10;
  heroes->updateHeroAttribute(false);
  const int plain = hero->useDataValue(&BaseData::mage);
  ASSERT_GE(plain, 10);
  VornBuffManager::getInstance()->addBuff(kShieldBuff);
  ASSERT_TRUE(VornBuffManager::getInstance()->hasBuff5070003());
  hero->updateAttributes(false);
  const int shielded = static_cast<int>(static_cast<double>(plain) * 1.5);
  ASSERT_EQ(hero->useDataValue(&BaseData::mage), shielded);
  PetData::applyLevel(pet->getPetData(), 1);
  pet->getPetData()->nowExp = 0;
  ASSERT_TRUE(pet->addExp(20));  // level 2 costs 20 x 1
  ASSERT_EQ(pet->getPetData()->nowLevel, 2);
  EXPECT_EQ(hero->useDataValue(&BaseData::mage), shielded);
  heroes->getBaseData()->mage -= 10;
}

TEST_F(PetFightTest, AWalkGoesOnInTheNewViewAndATurnRestartsIt)
{
  placeWithPet(101);
  pet->setDirection(3);
  pet->playMove(1.0f);
  ASSERT_EQ(pet->getAnimationState(), Pet::kMoveTrack);
  // Another view: the walk starts again on it.
  pet->setDirection(1);
  spine::SkeletonAnimation* front = pet->getFrontSkeleton();
  ASSERT_EQ(pet->getCurrentSkeleton(), front);
  EXPECT_EQ(pet->getAnimationState(), Pet::kMoveTrack);
  ASSERT_NE(front->getCurrent(Pet::kMoveTrack), nullptr);
  EXPECT_EQ(front->getCurrent(Pet::kMoveTrack)->animation->name, "move");
  // Turning in the same view: a new direction restarts the walk, the same one lets it run on.
  pet->turnAndWalk(3);
  spine::SkeletonAnimation* side = pet->getSideSkeleton();
  step(10);
  ASSERT_GT(side->getCurrent(Pet::kMoveTrack)->time, 0.0f);
  pet->turnAndWalk(3);
  EXPECT_GT(side->getCurrent(Pet::kMoveTrack)->time, 0.0f) << "the same direction: walking on";
  pet->turnAndWalk(2);
  ASSERT_EQ(pet->getCurrentSkeleton(), side);
  EXPECT_FLOAT_EQ(side->getCurrent(Pet::kMoveTrack)->time, 0.0f) << "a new direction: started again";
}

TEST_F(PetFightTest, TheStandingHerosTurnsTurnTheEnabledPetAtOnce)
{
  placeWithPet(101);
  hero->setStatus(Hero::kReady);
  hero->setDirection(0);
  EXPECT_EQ(pet->getViewDirection(), 0);
  EXPECT_EQ(pet->getCurrentSkeleton(), pet->getBackSkeleton());
  // Facing a new way also restarts the pet's walk.
  hero->faceDirection(2);
  EXPECT_EQ(pet->getViewDirection(), 2);
  EXPECT_LT(pet->getSideSkeleton()->getScaleX(), 0.0f) << "facing left: mirrored";
  EXPECT_EQ(pet->getAnimationState(), Pet::kMoveTrack);
  // A walking hero's turns come to the pet along its track, twelve updates later.
  hero->setStatus(Hero::kMoving);
  hero->setDirection(1);
  EXPECT_EQ(pet->getViewDirection(), 2);
  hero->setStatus(Hero::kReady);
  pets()->setBattlePetEnabled(false);
  hero->setDirection(3);
  EXPECT_EQ(pet->getViewDirection(), 2) << "a pet kept out is not turned";
  pets()->setBattlePetEnabled(true);
}

TEST_F(PetFightTest, TheTownWalkAndIdleTakeTheEnabledPetAlong)
{
  placeWithPet(101);
  hero->setDirection(3);
  pet->setDirection(3);
  spine::SkeletonAnimation* side = pet->getSideSkeleton();
  ASSERT_EQ(pet->getCurrentSkeleton(), side);
  hero->runTownMove(2.5f);
  EXPECT_EQ(pet->getAnimationState(), Pet::kMoveTrack);
  EXPECT_FLOAT_EQ(side->getTimeScale(), 2.5f) << "at the hero's pace";
  ASSERT_NE(side->getCurrent(Pet::kMoveTrack), nullptr);
  EXPECT_EQ(side->getCurrent(Pet::kMoveTrack)->animation->name, "move");
  // Already walking: the hero's pace changes, the pet's stays.
  hero->runTownMove(1.5f);
  EXPECT_FLOAT_EQ(side->getTimeScale(), 2.5f);
  hero->runTownIdle();
  EXPECT_EQ(pet->getAnimationState(), Pet::kIdleTrack);
  EXPECT_FLOAT_EQ(side->getTimeScale(), 1.0f);
  // A cast idle after a walk idles the pet again; a pet kept out (in a fight) is left alone.
  hero->runTownMove(2.0f);
  hero->runTownCastIdle();
  EXPECT_EQ(pet->getAnimationState(), Pet::kIdleTrack);
  pets()->setBattlePetEnabled(false);
  hero->runTownMove(3.0f);
  EXPECT_EQ(pet->getAnimationState(), Pet::kIdleTrack);
  EXPECT_FLOAT_EQ(side->getTimeScale(), 1.0f);
  pets()->setBattlePetEnabled(true);
}

// Walking away (back view) or toward the player (front view) on a dungeon floor, the pet's left
// step sounds 9 and its right step 88 (the move's events at 0.06 s and 0.24 s); in town it is silent.
TEST_F(PetFightTest, ThePetsStepsSoundNineThenEightyEightOnlyOnTheDungeonFloor)
{
  placeWithPet(101);
  std::vector<int> steps;
  SoundController::setRequestListener([&steps](int sound) {
    if (sound == 9 || sound == 88) steps.push_back(sound);
  });
  struct Case {
    int direction;
    int place;
    std::vector<int> first, both;  // after 0.15 s, after 0.3 s
  };
  const Case cases[] = {{0, 2, {9}, {9, 88}}, {1, 2, {9}, {9, 88}}, {0, 1, {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction) + " at " + std::to_string(c.place));
    game()->setLocation(c.place);
    pet->setDirection(c.direction == 0 ? 1 : 0);
    pet->runIdle();
    steps.clear();
    pet->turnAndWalk(c.direction);
    step(9);
    EXPECT_EQ(steps, c.first);
    step(9);
    EXPECT_EQ(steps, c.both);
  }
  game()->setLocation(2);
  SoundController::setRequestListener({});
}

TEST_F(PetFightTest, TheSlotOneCherubCirclesThePetInTheViewItFacesAndLeavesWithIt)
{
  CherubDataManager::resetInstance();
  CherubData* cherub = CherubDataManager::getInstance()->addCherub(1);  // quality 2: idle 1
  ASSERT_NE(cherub, nullptr);
  cherub->gotoWar = 1;
  placeWithPet(101);
  const auto animation = [](spine::SkeletonAnimation* view, int track) -> std::string {
    spine::spTrackEntry* entry = view ? view->getCurrent(track) : nullptr;
    return entry && entry->animation ? entry->animation->name : "";
  };
  const std::pair<int, const char*> views[] = {{1, "cherub_front"}, {0, "cherub_back"}, {3, "cherub_side"}};
  for (const auto& [direction, name] : views) {
    SCOPED_TRACE(direction);
    pet->setDirection(direction);
    spine::SkeletonAnimation* shown = pet->getCurrentCherub();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getName(), name);
    EXPECT_TRUE(shown->isVisible());
    int visible = 0;
    for (cocos2d::Node* child : pet->getChildren()) {
      auto* view = dynamic_cast<spine::SkeletonAnimation*>(child);
      if (view && view != pet->getCurrentSkeleton() && view->isVisible()) ++visible;
    }
    EXPECT_EQ(visible, 1) << "one cherub view at a time";
  }
  // New cherub skeletons, then a view forced on the pet (its death): one cherub still shows, the
  // one of the view it faced.
  pet->refreshSkins();
  pet->playDead();
  int shownCherubs = 0;
  for (cocos2d::Node* child : pet->getChildren()) {
    auto* view = dynamic_cast<spine::SkeletonAnimation*>(child);
    if (view && view != pet->getCurrentSkeleton() && view->isVisible()) ++shownCherubs;
  }
  EXPECT_LE(shownCherubs, 1) << "the forced view re-chooses the cherub";
  pet->playRevive();
  pet->setDirection(1);
  pet->setDirection(3);
  spine::SkeletonAnimation* side = pet->getCurrentCherub();
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->getName(), "cherub_side");
  EXPECT_EQ(animation(side, 0), "center_idle1");
  // In front, then behind once the centred idle ends.
  step(framesToEvent(1.25f));
  EXPECT_EQ(animation(side, 1), "centerdown_idle1");
  EXPECT_EQ(side->getLocalZOrder(), pet->getSideSkeleton()->getLocalZOrder() - 1);
  step(framesToEvent(1.25f));
  EXPECT_EQ(side->getLocalZOrder(), pet->getSideSkeleton()->getLocalZOrder() + 1);
  // Out of slot 1: the figure goes at its next turn.
  cherub->gotoWar = 0;
  step(framesToEvent(1.3f));
  EXPECT_EQ(pet->getCurrentCherub(), nullptr);
  CherubDataManager::resetInstance();
}

}  // namespace

namespace {

// A record given straight to a list; updown 1 marks a debuff.
BuffPtr listedBuff(int id, int effect, int updown)
{
  BuffPtr buff = std::make_shared<BuffData>();
  buff->id = id;
  buff->target_type = {effect};
  buff->target_value = {0};
  buff->target_value2 = {0};
  buff->target_value3 = {0};
  buff->updown = updown;
  buff->stackCount = 1;
  return buff;
}

TEST_F(PetFightTest, TheCritRollIsMetAtItsValueAndPenetrateCutsTheDefence)
{
  placeWithPet(101);
  hero->handleAttack(fightCell, 2, monster);
  RandomSource::getInstance()->seed(kSeed);
  Mirror mirror;
  const int roll = mirror.roll100();  // the hit's first draw is its crit roll
  ASSERT_GT(roll, 1);
  // The monster's defence 4 against the level-1 pet: penetrate 3 leaves 1 of it, 10 leaves none.
  const struct {
    int crit;
    int penetrate;
    int physical;
  } cases[] = {{roll, 0, reduced(20, true)},
               {roll - 1, 0, reduced(20, false)},
               {0, 3, static_cast<int>(20.0f / (1.0f + 1.0f / 31.0f))},
               {0, 10, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "crit " << c.crit << " penetrate " << c.penetrate);
    pet->getPetData()->crit = c.crit;
    pet->getPetData()->penetrate = c.penetrate;
    RandomSource::getInstance()->seed(kSeed);
    const int before = monster->getHp();
    pet->hitMonster();
    EXPECT_EQ(before - monster->getHp(), c.physical);
  }
  // A pet without attack still hits for 1.
  pet->getPetData()->crit = 0;
  pet->getPetData()->atk_min = 0;
  pet->getPetData()->atk_max = 0;
  const int before = monster->getHp();
  pet->hitMonster();
  EXPECT_EQ(before - monster->getHp(), 1);
}

TEST_F(PetFightTest, ADebuffedMonsterRaisesTheFightPassiveAndAMarkedOneThe1015Bonus)
{
  // The fox's 1035 at level 1: ten percent more on every hit while the monster carries a debuff,
  // a buff with effect 1002, 2004 or 1004, whichever row it is listed in.
  placeWithPet(101);
  hero->handleAttack(fightCell, 2, monster);
  const int ratio = pet->getPetSkillData(1035)->value(1);
  ASSERT_GT(ratio, 0);
  VornBuffManager::getInstance()->addMonsterBuff(0, listedBuff(990101, 71, 1));
  int before = monster->getHp();
  pet->hitMonster();
  EXPECT_EQ(before - monster->getHp(), reduced(20, false)) << "a lower-row buff of another effect is no debuff";
  VornBuffManager::getInstance()->addMonsterBuff(0, listedBuff(990102, 1002, 0));
  before = monster->getHp();
  pet->hitMonster();
  EXPECT_EQ(before - monster->getHp(), static_cast<int>(static_cast<float>(reduced(20, false)) * (1.0f + ratio / 100.0f)));
}

// The dream essence that doubles the hero's blows doubles the pet's too.
TEST_F(PetFightTest, ThePetsHitTakesTheHerosDamageFactor)
{
  placeWithPet(101);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(hero->addDreamEssence(3));
  ASSERT_FLOAT_EQ(hero->getDamageFactor(), 2.0f);
  const int before = monster->getHp();
  test_support::LogCapture log;
  pet->hitMonster();
  EXPECT_EQ(before - monster->getHp(), 2 * reduced(20, false));
  // The monster's defence 4 against the level-1 pet.
  EXPECT_TRUE(log.contains(cocos2d::StringUtils::format("monster 物理免伤比=%f", 1.0f / (1.0f + 4.0f / 31.0f))));
}

TEST_F(PetFightTest, A2001MarkOnTheMonsterRaisesBothKindsOfTheIceSpiritsHit)
{
  placeWithPet(102);
  hero->handleAttack(fightCell, 2, monster);
  const int v = pet->getPetSkillData(1015)->value(1);
  ASSERT_GT(v, 0);
  VornBuffManager::getInstance()->addMonsterBuff(0, listedBuff(990103, 2001, 0));
  const int before = monster->getHp();
  pet->hitMonster();
  const float f = 1.0f + static_cast<float>(v) / 100.0f;
  EXPECT_EQ(before - monster->getHp(), static_cast<int>(reduced(20, false) * f) + static_cast<int>(3 * f)) << "water 3";
}

TEST_F(PetFightTest, AnAttackSpeedBonusShortensThePetsTurns)
{
  placeWithPet(101);
  EXPECT_FLOAT_EQ(pet->getAttackInterval(2.0f), 2.0f);
  BuffPtr haste = listedBuff(990104, 236, 0);
  haste->target_value = {25};
  haste->target_value2 = {0};
  VornBuffManager::getInstance()->addBuff(0, haste);
  ASSERT_FLOAT_EQ(VornBuffManager::getInstance()->getPetAtkSpeed(), 0.25f);
  EXPECT_FLOAT_EQ(pet->getAttackInterval(2.0f), 1.6f);
}

// The ice spirit's normal-attack effect (its "begin" lasts 0.4 s) is played to fit the turn: a
// base interval of 1 s with a 25 % attack-speed bonus gives 0.8 s turns, so it plays at 0.4 / 0.8.
// It is taken off after its unscaled 0.4 s.
TEST_F(PetFightTest, TheNormalAttackEffectIsPlayedToFitTheTurnAndLeavesAfterItsOwnLength)
{
  placeWithPet(102);
  BuffPtr haste = listedBuff(990104, 236, 0);
  haste->target_value = {25};
  haste->target_value2 = {0};
  VornBuffManager::getInstance()->addBuff(0, haste);
  const float interval = 1.0f / (1.0f + 0.25f);
  ASSERT_FLOAT_EQ(pet->getAttackInterval(pet->getPetData()->speed), interval);
  cocos2d::Node* mount = monster->getMountNode("mount_center");
  ASSERT_NE(mount, nullptr);
  const auto shownEffect = [mount]() -> spine::SkeletonAnimation* {
    for (cocos2d::Node* child : mount->getChildren()) {
      auto* effect = dynamic_cast<spine::SkeletonAnimation*>(child);
      if (effect && effect->getCurrent(0) && effect->getCurrent(0)->animation->name == "begin") return effect;
    }
    return nullptr;
  };
  hero->handleAttack(fightCell, 2, monster);
  step(framesToExpiry(0.2f));
  spine::SkeletonAnimation* effect = shownEffect();
  ASSERT_NE(effect, nullptr) << "the first turn comes 0.2 s after the start";
  ASSERT_FLOAT_EQ(effect->getCurrent(0)->animation->duration, 0.4f);
  EXPECT_FLOAT_EQ(effect->getTimeScale(), 0.4f / interval);
  step(framesToEvent(0.4f) - 3);
  EXPECT_EQ(shownEffect(), effect) << "still shown before its own length";
  step(4);
  EXPECT_EQ(shownEffect(), nullptr) << "gone after 0.4 s";
}

// A running skill's effect on the centre mount follows the shown view: into the back view when the
// pet turns up, and back to the side view when it faces the monster at the end of its approach.
TEST_F(PetFightTest, ARunningSkillsEffectFollowsThePetsViewIntoTheFight)
{
  placeWithPet(101);
  Skill* skill = Skill::create(1, SkillManager::getInstance()->getSkillData(2015));
  ASSERT_NE(skill, nullptr);
  skill->retain();
  pet->attachSkillEffect(skill, SkillEffectData::create(108));
  ASSERT_EQ(skill->getEffects().size(), 1u) << "effect 108 rides the centre mount";
  SkillEffect* effect = skill->getEffects().at(0);
  const auto centreOf = [](spine::SkeletonAnimation* view) { return view ? view->getMountNode("mount_center") : nullptr; };
  ASSERT_EQ(pet->getCurrentSkeleton(), pet->getSideSkeleton());
  EXPECT_EQ(effect->getParent(), centreOf(pet->getSideSkeleton()));
  pet->setDirection(0);
  ASSERT_EQ(pet->getCurrentSkeleton(), pet->getBackSkeleton());
  ASSERT_NE(centreOf(pet->getBackSkeleton()), nullptr);
  EXPECT_EQ(effect->getParent(), centreOf(pet->getBackSkeleton()));
  pet->handleAttack(fightCell, cocos2d::Vec2(100.0f, 100.0f), 0, monster);
  EXPECT_EQ(pet->getCurrentSkeleton(), pet->getBackSkeleton()) << "it walks up in its back view";
  step(framesToExpiry(0.2f) + 1);
  ASSERT_EQ(pet->getCurrentSkeleton(), pet->getSideSkeleton());
  EXPECT_EQ(effect->getParent(), centreOf(pet->getSideSkeleton()));
  pet->removeSkillEffects(skill);
  skill->release();
}

TEST_F(PetFightTest, TheFightingAttackBonusReachesThePetsTotals)
{
  placeWithPet(101);
  PetData* data = pet->getPetData();
  BuffPtr rage = listedBuff(990105, 236, 0);
  rage->target_value = {0};
  rage->target_value2 = {50};
  VornBuffManager::getInstance()->addBuff(0, rage);
  // ceil(20 / 100 x 50) on both ends of the fixed attack of 20.
  EXPECT_EQ(data->getMinAtkWithBuff(), 20);
  EXPECT_EQ(data->getTotalMinAtk(), 30);
  EXPECT_EQ(data->getTotalMaxAtk(), 30);
}

TEST_F(PetFightTest, WornLifeStealHealsTheHeroAndEffect235AddsItsFollowUp)
{
  constexpr int kSpur = 5000911;
  constexpr int kSure = 5000912;
  cocos2d::ValueMap spur{{"source", cocos2d::Value(1)},
                         {"timer_type", cocos2d::Value(1)},
                         {"timer_value", cocos2d::Value(100)},
                         {"target_type", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(235)})},
                         {"target_value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})},
                         {"target_value2", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(7)})},
                         {"target_value3", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(9)})}};
  cocos2d::ValueMap sure = spur;
  sure["target_value"] = cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(100)});
  cocos2d::ValueMap follow = spur;
  follow["target_type"] = cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(71)});
  BuffTables::overrideTable(bufftables::tableForBuffId(kSpur),
                            cocos2d::ValueMap{{std::to_string(kSpur), cocos2d::Value(spur)},
                                              {std::to_string(kSure), cocos2d::Value(sure)},
                                              {std::to_string(Pet::kFollowUpBuff), cocos2d::Value(follow)}});
  placeWithPet(101);
  EquipmentData* collar = EquipmentData::create(1, 120001, false, false);
  ASSERT_NE(collar, nullptr);
  collar->steal_hp = -3;
  ASSERT_TRUE(EquipmentManager::getInstance()->putOnEquipment(collar, 101));
  hero->handleAttack(fightCell, 2, monster);
  auto* b = VornBuffManager::getInstance();
  b->addBuff(kSpur);
  (void)hero->changeHp(-30.0f, false, false);
  const int hp = hero->getHp();
  pet->hitMonster();
  EXPECT_EQ(hero->getHp(), hp) << "only positive steals count";
  collar->steal_hp = 4;
  pet->hitMonster();
  EXPECT_EQ(hero->getHp(), hp + 4) << "the collar's steal";
  EXPECT_EQ(b->findBuff(Pet::kFollowUpBuff), nullptr) << "a chance of 0 never adds it";
  b->addBuff(kSure);
  pet->hitMonster();
  const BuffPtr added = b->findBuff(Pet::kFollowUpBuff);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->target_value.at(0), 7);
  EXPECT_EQ(added->target_value2.at(0), 9);
  (void)EquipmentManager::getInstance()->takeOffEquipment(collar);
  BuffTables::clearOverrides();
}

}  // namespace

namespace {

TEST_F(PetFightTest, EachDirectionHasItsStandPointAndFacingAndTheFightEndsOnTheHerosCell)
{
  const struct {
    int direction;
    cocos2d::Vec2 offset;
    bool mirrored;
  } cases[] = {{0, {-20.0f, 70.0f}, true}, {1, {-20.0f, -28.0f}, true}, {2, {-20.0f, -28.0f}, true},
               {3, {20.0f, -28.0f}, false}, {7, {-20.0f, -28.0f}, false}};
  placeWithPet(101);
  const cocos2d::Vec2 stand(100.0f, 100.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    const cocos2d::Vec2 cell(2.0f + static_cast<float>(c.direction), 3.0f);
    pet->handleAttack(cell, stand, c.direction, monster);
    EXPECT_EQ(pet->getStandPoint(), stand + c.offset);
    step(framesToExpiry(0.2f) + 2);
    EXPECT_EQ(pet->getCurrentSkeleton(), pet->getSideSkeleton());
    EXPECT_EQ(pet->getSideSkeleton()->getScaleX() < 0.0f, c.mirrored);
    pet->resetPosition();
    EXPECT_EQ(pet->getCell(), cell) << "back to the hero's cell of the start";
  }
  // Dodge stops at 42.
  for (const auto& [dodge, shown] : {std::pair{41, 41}, std::pair{42, 42}, std::pair{60, 42}}) {
    pet->getPetData()->dodge = dodge;
    EXPECT_EQ(pet->getAttributeByType(8), shown) << dodge;
  }
}

}  // namespace

namespace {

// One skill hit dealt at once: the skill started free, then its hurt event.
int skillHitDrop(Pet* pet, MonsterBase* monster, int skillId)
{
  EXPECT_TRUE(pet->useSkill(skillId, true));
  const int before = monster->getHp();
  pet->hitMonster();
  return before - monster->getHp();
}

TEST_F(PetFightTest, SkillHitsFollowTheirRows)
{
  // The fox's 1001: attack x value 1 / 100 before the defence; 1003 heals by value 1 percent of
  // the pet's hit points and deals nothing.
  placeWithPet(101);
  hero->handleAttack(fightCell, 2, monster);
  const int strike = pet->getPetSkillData(1001)->value(1);
  EXPECT_EQ(skillHitDrop(pet, monster, 1001), reduced(20 * strike / 100, false));
  PetSkillData* mend = pet->getPetSkillData(1003);
  mend->setLevel(1);
  pet->getPetData()->nowHp = 50.0f;
  (void)hero->changeHp(-40.0f, false, false);
  const int hp = hero->getHp();
  EXPECT_EQ(skillHitDrop(pet, monster, 1003), 0);
  EXPECT_EQ(hero->getHp(), hp + mend->value(1) * 50 / 100);
}

TEST_F(PetFightTest, TheIceSpiritsSnowballGrowsOnAMarkedMonsterAndItsEnergyStopsAtTheLimit)
{
  placeWithPet(102);
  hero->handleAttack(fightCell, 2, monster);
  const PetSkillData* ball = pet->getPetSkillData(1011);
  const int water = 3;
  const int plain = water * ball->value(1) / 100 + ball->value(3);
  EXPECT_EQ(skillHitDrop(pet, monster, 1011), plain) << "water only, against no water defence";
  VornBuffManager::getInstance()->addMonsterBuff(0, listedBuff(990105, 2001, 0));
  // The mark adds value 2 percent and value 4, and the passive 1015 raises the sum.
  const int marked = plain + water * ball->value(2) / 100 + ball->value(4);
  const float f = 1.0f + static_cast<float>(pet->getPetSkillData(1015)->value(1)) / 100.0f;
  EXPECT_EQ(skillHitDrop(pet, monster, 1011), static_cast<int>(static_cast<float>(marked) * f));
  const int limit = pet->getEnergyLimit();
  pet->getPetData()->energy = limit - 1;
  pet->getPetData()->atk_water = 300;  // a gain of several points
  pet->hitMonster();
  EXPECT_EQ(pet->getPetData()->energy, limit);
}

TEST_F(PetFightTest, TheConservationChanceMakesASkillFreeUpToItsPercent)
{
  placeWithPet(101);
  hero->handleAttack(fightCell, 2, monster);
  RandomSource::getInstance()->seed(kSeed);
  Mirror mirror;
  const int roll = static_cast<int>(static_cast<float>(mirror.raw() / 4294967296.0) * 100.0f);
  ASSERT_GT(roll, 0);
  const int cost = pet->getPetSkillData(1001)->getValues().skillCost;
  for (const auto& [percent, paid] : {std::pair{roll, false}, std::pair{roll - 1, true}}) {
    SCOPED_TRACE(percent);
    BuffPtr saver = listedBuff(990106, 244, 0);
    saver->target_value = {percent};
    VornBuffManager::getInstance()->addPetBuff(0, saver);
    pet->getPetData()->skillBeans = cost;
    RandomSource::getInstance()->seed(kSeed);
    ASSERT_TRUE(pet->useSkill(1001, false));
    EXPECT_EQ(pet->getPetData()->skillBeans, paid ? 0 : cost);
    VornBuffManager::getInstance()->removePetBuff(990106);
    step(60);
  }
}

}  // namespace

namespace {

TEST_F(PetFightTest, AGainSpendsExactLevelCostsIsSavedAndStopsAtTheHerosLevel)
{
  placeWithPet(101);
  PetData* data = pet->getPetData();
  HeroManager::getInstance()->nowLevel = 10;
  PetData::applyLevel(data, 8);
  data->nowExp = 0;
  // Levels 9 and 10 cost 20 x 8 and 20 x 9: exactly that reaches 10 with nothing left.
  ASSERT_TRUE(pet->addExp(20 * 8 + 20 * 9));
  // A level gained rebuilds the pet's data: read it again.
  data = pet->getPetData();
  EXPECT_EQ(data->nowLevel, 10);
  EXPECT_EQ(data->nowExp, 0);
  EXPECT_EQ(statetest::queryValue("select now_level from pet_attr where id = 101"), "10") << "saved with the gain";
  EXPECT_EQ(statetest::queryValue("select now_exp from pet_attr where id = 101"), "0");
  EXPECT_FALSE(pet->addExp(1)) << "level with the hero";
  EXPECT_EQ(data->nowExp, 0);
}

}  // namespace

namespace {

TEST_F(PetFightTest, TheTripleStrikeMarksOnItsThirdHitAndKeepsCountingBetweenCasts)
{
  placeWithPet(102);
  pet->getPetSkillData(1012)->setLevel(1);
  hero->handleAttack(fightCell, 2, monster);
  // The count passes 2 on every third hit, which marks the monster and starts again.
  for (const int expected : {1, 2, 0, 1, 2, 0}) {
    (void)skillHitDrop(pet, monster, 1012);
    EXPECT_EQ(pet->getComboCount(), expected);
  }
}

TEST_F(PetFightTest, OnlyAFightingPetStartsItsLearntActiveSkills)
{
  placeWithPet(101);
  // The fox's levels 1, 0, 0, 1, 1: of its active skills 1001 to 1003 only 1001 is learnt.
  std::vector<int> active;
  for (const PetSkillData* skill : pet->getActiveSkills()) active.push_back(skill->getSkillId());
  EXPECT_EQ(active, (std::vector<int>{1001}));
  hero->handleAttack(fightCell, 2, monster);
  for (const int status : {Pet::kFollowing, 1, 2, Pet::kChanging}) {
    pet->setPetStatus(status);
    EXPECT_FALSE(pet->useSkill(1001, true)) << "status " << status;
  }
  pet->setPetStatus(Pet::kFighting);
  EXPECT_TRUE(pet->useSkill(1001, true));
}

TEST_F(PetFightTest, OnlyABeanGainRisesAboveThePet)
{
  placeWithPet(104);
  auto popups = [this] {
    int n = 0;
    for (const cocos2d::Node* child : pet->getParent()->getChildren()) n += child->getLocalZOrder() == 1001 ? 1 : 0;
    return n;
  };
  pet->getPetData()->skillBeans = 3;
  pet->addSkillBean(-1);
  EXPECT_EQ(popups(), 0) << "a loss shows nothing";
  pet->addSkillBean(2);
  ASSERT_EQ(popups(), 1);
  cocos2d::Node* popup = nullptr;
  for (cocos2d::Node* child : pet->getParent()->getChildren()) {
    if (child->getLocalZOrder() == 1001) popup = child;
  }
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getPosition(), pet->getPosition() + cocos2d::Vec2(0.0f, 110.0f)) << "110 above the pet";
  const cocos2d::Sprite* bean = nullptr;
  const cocos2d::Label* count = nullptr;
  for (cocos2d::Node* child : popup->getChildren()) {
    if (auto* sprite = dynamic_cast<cocos2d::Sprite*>(child)) bean = sprite;
    if (auto* label = dynamic_cast<cocos2d::Label*>(child)) count = label;
  }
  ASSERT_NE(bean, nullptr);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(bean->getPosition(), cocos2d::Vec2(6.0f - bean->getContentSize().width / 2, 0.0f));
  EXPECT_EQ(count->getString(), "x2");
  EXPECT_EQ(count->getPosition(), cocos2d::Vec2(17.0f, 0.0f));
  EXPECT_FLOAT_EQ(count->getScale(), 0.55f);
  const cocos2d::Vec2 start = popup->getPosition();
  step(framesToEvent(0.35f) + 1);
  EXPECT_NEAR(popup->getPositionY(), start.y + 30.0f, 0.01f) << "up by 30, then the fade";
  step(60);
  EXPECT_EQ(popups(), 0) << "gone after its rise and fade";
}

TEST_F(PetFightTest, TwoDemonStacksOnlyGrowThePetAndAChangeRestoresTheFightingView)
{
  placeWithPet(113);
  hero->handleAttack(fightCell, 2, monster);
  step(framesToExpiry(0.2f) + 2);
  ASSERT_EQ(pet->getPetStatus(), Pet::kFighting);
  // Without the demon buff each change reloads the views: fighting up or down shows the side
  // view mirrored, left and right their own side view.
  const std::pair<int, float> views[] = {{0, -1.0f}, {1, -1.0f}, {2, -1.0f}, {3, 1.0f}};
  for (const auto& [direction, sign] : views) {
    SCOPED_TRACE(direction);
    pet->turnAndWalk(direction);
    pet->transformIntoDemon();
    EXPECT_EQ(pet->getPetStatus(), Pet::kChanging);
    step(framesToExpiry(0.05f) + 1);
    ASSERT_EQ(pet->getCurrentSkeleton(), pet->getSideSkeleton());
    EXPECT_EQ(pet->getSideSkeleton()->getScaleX() > 0.0f ? 1.0f : -1.0f, sign);
  }
  BuffPtr demon = listedBuff(990002, Pet::kDemonEffect, 0);
  demon->stackCount = 2;
  VornBuffManager::getInstance()->addPetBuff(0, demon);
  pet->transformIntoDemon();
  EXPECT_FLOAT_EQ(pet->getTargetScale(), 1.0f + 0.5f);
  EXPECT_EQ(pet->getPetStatus(), Pet::kFighting) << "no change at two stacks";
  VornBuffManager::getInstance()->removePetBuff(990002);
}

}  // namespace

namespace {

// Skills as no pet of the bundle carries them, from a hand-made table: values 30, 7, 5, 2 and buffs
// 5941101, 5941102 (effect 999, no effect of their own), each learnt by the fox. The fight-start
// passive 1035 gives buff 5941103.
constexpr int kV1 = 30, kV2 = 7, kV3 = 5, kV4 = 2;
constexpr int kBuff1 = 5941101, kBuff2 = 5941102, kStartBuff = 5941103;

class PetSkillRows : public PetFightTest {
 protected:
  void SetUp() override
  {
    PetFightTest::SetUp();
    rows = std::make_unique<test_support::HostileTables>("pet_skill_rows");
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    cocos2d::ValueMap table;
    for (int id : {kBuff1, kBuff2, kStartBuff}) {
      table[std::to_string(id)] = cocos2d::ValueMap{
          {"timer_type", cocos2d::Value(1)},
          {"timer_value", cocos2d::Value(9)},
          {"stacking_time", cocos2d::Value(0)},
          {"target_type", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(999)})},
          {"target_value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(1)})},
          {"target_value2", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})},
          {"target_value3", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})}};
    }
    BuffTables::overrideTable(bufftables::tableForBuffId(kBuff1), table);
    placeWithPet(101);
    PetData* data = pet->getPetData();
    data->atk_water = 40;
    data->atk_wood = 60;
    data->atk_light = 80;
    data->hp = 300;
    data->defence = 50;
    hero->handleAttack(fightCell, 2, monster);
  }

  void TearDown() override
  {
    BuffTables::clearOverrides();
    PetFightTest::TearDown();
    rows.reset();
  }

  // The skill learnt at level 1 beside the fox's own, started free and its hurt event dealt.
  int hit(int skillId)
  {
    if (!pet->getPetSkillData(skillId)) pet->getPetData()->skills.pushBack(PetSkillData::create(skillId));
    pet->getPetSkillData(skillId)->setLevel(1);
    return skillHitDrop(pet, monster, skillId);
  }

  static const BuffData* heroBuff(int id)
  {
    for (const auto* list : {&buffs()->getHeroBuffs(), &buffs()->getSecondsBuffs()}) {
      for (const BuffPtr& buff : *list) {
        if (buff->id == id) return buff.get();
      }
    }
    return nullptr;
  }

  static const BuffData* monsterBuff(int id)
  {
    for (const BuffPtr& buff : buffs()->getMonsterBuffs()) {
      if (buff->id == id) return buff.get();
    }
    return nullptr;
  }

  static int first(const BuffData* buff) { return buff && !buff->target_value.empty() ? buff->target_value[0] : -12345; }
  static VornBuffManager* buffs() { return VornBuffManager::getInstance(); }

  std::unique_ptr<test_support::HostileTables> rows;
};

// Pet 110 shares the hero's attack through its learnt skill 1105 (values 10 and 25 in the hand-made
// table): value 1 per cent of the hero's attack, value 2 per cent while the hero's active race is
// race 4. Unlearnt, the skill shares nothing.
TEST_F(PetFightTest, Pet110SharesTheHerosAttackByValueTwoOfSkill1105ForRaceFour)
{
  test_support::HostileTables rows("pet_skill_rows");
  PetManager::dropTables();
  ASSERT_TRUE(pets()->createAndUpgradeTables());
  const cocos2d::ValueMap* fox = pets()->getPetEntry(101);
  ASSERT_NE(fox, nullptr);
  cocos2d::ValueMap sharer = *fox;
  sharer["skills"] = cocos2d::ValueVector{cocos2d::Value(1105)};
  pets()->setPetList(cocos2d::ValueMap{{"101", cocos2d::Value(*fox)}, {"110", cocos2d::Value(sharer)}});
  ZevuziDodOrazeru::resetInstance();
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  races->createRaceTable();
  ASSERT_TRUE(races->loadRaces());
  races->unlockRace(104);
  races->setRaceInUse(104);
  RaceData* active = races->getSetOffRace();
  ASSERT_NE(active, nullptr);
  placeWithPet(110);
  // A stronger hero: the shares differ by whole points.
  HeroManager::getInstance()->getBaseData()->atk_min += 200;
  HeroManager::getInstance()->getBaseData()->atk_max += 300;
  PetSkillData* skill = pet->getPetSkillData(1105);
  ASSERT_NE(skill, nullptr);
  skill->setLevel(0);
  pet->refreshData();
  const int baseMin = pet->getPetData()->atk_min;
  const int baseMax = pet->getPetData()->atk_max;
  struct Case {
    int race;
    int percent;
  };
  for (const Case& c : {Case{2, 10}, Case{4, 25}, Case{6, 10}}) {
    SCOPED_TRACE(c.race);
    active->race = c.race;
    pet->getPetSkillData(1105)->setLevel(1);
    pet->refreshData();
    // The hero's attack as the share read it (the refresh recomputes the hero's values).
    const float heroMin = static_cast<float>(hero->useDataValue(&BaseData::atk_min));
    const float heroMax = static_cast<float>(hero->useDataValue(&BaseData::atk_max));
    EXPECT_GE(heroMin, 100.0f) << "enough attack to tell the two shares apart";
    const float share = static_cast<float>(c.percent) / 100.0f;
    EXPECT_EQ(pet->getPetData()->atk_min, baseMin + static_cast<int>(heroMin * share));
    EXPECT_EQ(pet->getPetData()->atk_max, baseMax + static_cast<int>(heroMax * share));
  }
  HeroManager::getInstance()->getBaseData()->atk_min -= 200;
  HeroManager::getInstance()->getBaseData()->atk_max -= 300;
  races->setRaceInUse(ZevuziDodOrazeru::kDefaultRaceId);
  ZevuziDodOrazeru::resetInstance();
}

TEST_F(PetSkillRows, BuffRowsFillTheirBuffsFromTheirValues)
{
  const int attack = pet->getAttributeByType(1);
  const int defence = pet->getAttributeByType(2);
  const int heroAttack = hero->useDataValue(&BaseData::atk_max);
  struct Expect {
    int skill;
    std::function<void()> before;
    std::function<void()> check;
  };
  const Expect cases[] = {
      {1002, {},
       [&] {
         EXPECT_EQ(first(heroBuff(kBuff1)), kV1 * attack / 100);
         EXPECT_EQ(first(heroBuff(kBuff2)), kV1 * defence / 100);
         ASSERT_NE(heroBuff(kBuff2), nullptr);
         EXPECT_EQ(heroBuff(kBuff1)->timer_value, kV2);
         EXPECT_EQ(heroBuff(kBuff2)->timer_value, kV2);
       }},
      {1013, {},
       [&] {
         EXPECT_NE(monsterBuff(kBuff2), nullptr) << "buff 2 on the monster by its id";
         EXPECT_EQ(monsterBuff(kBuff1), nullptr);
         EXPECT_EQ(first(heroBuff(kBuff1)), kV1 * 40 / 100);
         ASSERT_NE(heroBuff(kBuff1), nullptr);
         EXPECT_EQ(heroBuff(kBuff1)->timer_value, kV2);
       }},
      {1023, {},
       [&] {
         EXPECT_EQ(first(heroBuff(kBuff1)), 60 * kV2 / 100 + kV3);
         ASSERT_NE(heroBuff(kBuff1), nullptr);
         EXPECT_EQ(heroBuff(kBuff1)->timer_value, kV1);
       }},
      {1043, {},
       [&] {
         ASSERT_NE(monsterBuff(kBuff2), nullptr);
         EXPECT_EQ(monsterBuff(kBuff2)->stacking_time, kV2);
         ASSERT_NE(heroBuff(kBuff1), nullptr);
         EXPECT_EQ(first(heroBuff(kBuff1)), kV1);
         EXPECT_EQ(heroBuff(kBuff1)->stacking_time, kV2);
       }},
      {1052, {},
       [&] {
         ASSERT_NE(monsterBuff(kBuff1), nullptr);
         EXPECT_EQ(monsterBuff(kBuff1)->stackCount, kV1);
       }},
      {1081, {},
       [&] {
         EXPECT_EQ(first(monsterBuff(kBuff1)), 1) << "buff 1 as its row has it";
         EXPECT_EQ(first(monsterBuff(kBuff2)), kV1);
       }},
      {1082, {},
       [&] {
         EXPECT_EQ(first(heroBuff(kBuff1)), kV2);
         EXPECT_EQ(first(heroBuff(kBuff2)), kV1);
       }},
      {1083, [&] {
         BuffPtr marks = listedBuff(6000006, 999, 0);
         marks->stackCount = 3;
         buffs()->addMonsterBuff(0, marks);
       },
       [&] {
         EXPECT_EQ(first(heroBuff(kBuff1)), heroAttack * (kV1 + kV2 * 3) / 100);
         EXPECT_EQ(monsterBuff(6000006), nullptr) << "the marks are taken";
       }},
      {1121, {},
       [&] {
         EXPECT_EQ(first(heroBuff(kBuff1)), kV2 * 60 / 100);
         EXPECT_EQ(first(monsterBuff(kBuff2)), 1 - kV1);
       }},
      {1122, {},
       [&] {
         EXPECT_EQ(first(heroBuff(kBuff1)), kV1 * 300 / 100);
         EXPECT_EQ(first(heroBuff(kBuff2)), 1) << "buff 2 as its row has it";
       }},
      // Last: the demon change reloads the pet's views.
      {1131, {},
       [&] {
         EXPECT_EQ(first(monsterBuff(kBuff1)), kV1);
         bool petBuff = false;
         for (const BuffPtr& buff : buffs()->getPetBuffs()) petBuff = petBuff || buff->id == kBuff2;
         EXPECT_TRUE(petBuff) << "buff 2 on the pet";
         EXPECT_EQ(heroBuff(kBuff1), nullptr);
       }},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.skill);
    buffs()->clearMonsterBuffs();
    ASSERT_TRUE(buffs()->clearAll());
    if (c.before) c.before();
    EXPECT_EQ(hit(c.skill), 0) << "no damage";
    c.check();
    step(90);
  }
}

TEST_F(PetSkillRows, TheDollsSprayTopsUpTheRotToFiveOrKeepsItsCount)
{
  // n marks of effect 2003: buff 1 gets 5 - n stacks while 2 x n < 5, else n; buff 2 on the hero
  // takes value 1 x n for value 2 seconds once there is a mark.
  const struct {
    int marks, stacks;
  } cases[] = {{0, 5}, {1, 4}, {2, 3}, {3, 3}, {4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marks);
    buffs()->clearMonsterBuffs();
    ASSERT_TRUE(buffs()->clearAll());
    if (c.marks > 0) {
      BuffPtr rot = listedBuff(990107, 2003, 0);
      rot->stackCount = c.marks;
      buffs()->addMonsterBuff(0, rot);
    }
    EXPECT_EQ(hit(1053), 0) << "no damage";
    ASSERT_NE(monsterBuff(kBuff1), nullptr);
    EXPECT_EQ(monsterBuff(kBuff1)->stackCount, c.stacks);
    if (c.marks == 0) {
      EXPECT_EQ(heroBuff(kBuff2), nullptr);
    } else {
      ASSERT_NE(heroBuff(kBuff2), nullptr);
      EXPECT_EQ(first(heroBuff(kBuff2)), kV1 * c.marks);
      EXPECT_EQ(heroBuff(kBuff2)->timer_value, kV2);
    }
    step(90);
  }
}

TEST_F(PetSkillRows, DamageRowsTakeTheirValuesAndTheMonstersMarks)
{
  // The fox's attack rolls 20; marks of buff 6000010 and of effect 2003 raise 1101 and 1051.
  BuffPtr marks = listedBuff(6000010, 999, 0);
  marks->stackCount = 2;
  buffs()->addMonsterBuff(0, marks);
  EXPECT_EQ(hit(1101), reduced(20 * (kV2 + kV1 * 2) / 100, false));
  BuffPtr rot = listedBuff(990107, 2003, 0);
  rot->stackCount = 3;
  buffs()->addMonsterBuff(0, rot);
  step(90);
  EXPECT_EQ(hit(1051), reduced(20 * (kV1 + 3 * kV2) / 100 + kV3, false));
  step(90);
  buffs()->clearMonsterBuffs();
  ASSERT_TRUE(buffs()->clearAll());
  EXPECT_EQ(hit(1102), reduced(20, false)) << "the attack unchanged";
  EXPECT_EQ(first(heroBuff(kBuff1)), kV1);
  ASSERT_NE(heroBuff(kBuff1), nullptr);
  ASSERT_FALSE(heroBuff(kBuff1)->target_value2.empty());
  EXPECT_EQ(heroBuff(kBuff1)->target_value2[0], kV2);
  step(90);
  // 1123: value 1 percent of the health the monster has lost, as magic.
  monster->hp = monster->getMaxHp() - 1000;
  EXPECT_EQ(hit(1123), 1000 * kV1 / 100);
  EXPECT_NE(heroBuff(kBuff1), nullptr);
  step(90);
  // 1021: wood of value 1 percent plus value 3; the hero's buff takes value 2 percent of it.
  buffs()->clearMonsterBuffs();
  ASSERT_TRUE(buffs()->clearAll());
  const int wood = hit(1021);
  EXPECT_EQ(wood, 60 * kV1 / 100 + kV3) << "wood only, against no wood defence";
  EXPECT_EQ(first(heroBuff(kBuff1)), std::max(1, static_cast<int>(kV2 / 100.0f * static_cast<float>(wood))));
}

TEST_F(PetSkillRows, TheDiamondLightsHealAndStrikeByTheMonstersLightWeakness)
{
  // The light ball (a stand-in skeleton of the fixture's folder) shows only on a light-weak monster.
  cocos2d::Node* mount = monster->getMountNode("mount_center");
  ASSERT_NE(mount, nullptr);
  (void)hero->changeHp(-200.0f, false, false);
  monster->weakPoint = 1;
  int hp = hero->getHp();
  size_t shown = mount->getChildrenCount();
  EXPECT_EQ(hit(1041), 0) << "no light damage without the weakness";
  EXPECT_EQ(hero->getHp(), hp + 80 * kV1 / 100 + kV3);
  EXPECT_EQ(mount->getChildrenCount(), shown);
  step(90);
  EXPECT_EQ(hit(1042), 80 * kV1 / 100 + kV3);
  step(90);
  monster->weakPoint = 4;
  const int weak1042 = hit(1042);
  step(90);
  hp = hero->getHp();
  shown = mount->getChildrenCount();
  EXPECT_EQ(hit(1041), weak1042) << "both take value 2 percent plus value 4";
  EXPECT_EQ(mount->getChildrenCount(), shown + 1);
  EXPECT_GT(weak1042, 0);
  EXPECT_NE(weak1042, 80 * kV1 / 100 + kV3) << "not values 1 and 3";
  EXPECT_EQ(hero->getHp(), hp + 80 * kV1 / 100 + kV3);
}

}  // namespace

namespace {

TEST_F(PetFightTest, OnlyALearntEnergySkillStoresAShareOfEveryPositiveHit)
{
  placeWithPet(102);
  hero->handleAttack(fightCell, 2, monster);
  PetData* data = pet->getPetData();
  PetSkillData* energy = pet->getPetSkillData(1145);
  ASSERT_NE(energy, nullptr);
  ASSERT_GT(energy->getLevel(), 0);
  data->atk_water = 200;
  data->energy = 0;
  // The snowball deals water only: its physical part is none and must not cut the sum.
  const int drop = skillHitDrop(pet, monster, 1011);
  const int share = drop * energy->value(1) / 100;
  ASSERT_GT(share, 0);
  ASSERT_LT(share, pet->getEnergyLimit());
  EXPECT_EQ(data->energy, share);
  step(90);
  energy->setLevel(0);
  data->energy = 0;
  (void)skillHitDrop(pet, monster, 1011);
  pet->hitMonster();
  EXPECT_EQ(data->energy, 0) << "a skill at level 0 stores nothing";
}

TEST_F(PetFightTest, ABombArmedOutsideAFightNeverExplodesAndTheNextCountsFromItsOwnArming)
{
  placeWithPet(104);
  HeroData* heroData = HeroManager::getInstance()->getUseData();
  heroData->crit = 0;
  heroData->atk_min = heroData->atk_max = 20;
  PetSkillData* bomb = pet->getPetSkillData(1032);
  bomb->setLevel(1);  // explodes 3 s after arming, 50 to 150 percent
  PetData* data = pet->getPetData();
  data->speed = 10.0f;
  data->skillBeans = data->beanLimit;
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(pet->useSkill(1032, false));
  // The hero's fight monster is gone when the bomb arms: armed, it never explodes, not even once
  // the fight is back.
  hero->startFight(nullptr, 3);
  step(framesToEvent(0.3f) + 1);
  ASSERT_TRUE(pet->isBombArmed());
  hero->startFight(monster, 3);
  ASSERT_EQ(hero->getFightMonster(), monster);
  (void)monster->beAttack(500, RoleBase::kNoDamage, 1, 0, false);  // taken while the old bomb is armed
  step(4 * 60);
  EXPECT_TRUE(pet->isBombArmed()) << "no explosion without a fight monster at arming";

  // A second bomb counts from its arming only. Two divisors' worth makes k = 2, where the sum
  // kept from before, or a divisor without its 1.5, would give another k.
  data->skillBeans = data->beanLimit;
  ASSERT_TRUE(pet->useSkill(1032, false));
  step(framesToEvent(0.3f) + 1);
  const int armedHp = monster->getHp();
  step(2 * 60);  // the normal turn after the skill has landed meanwhile
  const int p = pet->getAttributeByType(1);
  const int h = hero->getAttackByType(1);
  const float divisor = static_cast<float>((h + p) / 2) * static_cast<float>(bomb->value(1)) * 1.5f;
  const int topUp = static_cast<int>(2.0f * divisor) - (armedHp - monster->getHp());
  ASSERT_GT(topUp, 0);
  (void)monster->beAttack(topUp, RoleBase::kNoDamage, 1, 0, false);
  int drop = 0;
  for (int frame = 0; frame < 2 * 60 && pet->isBombArmed(); ++frame) {
    const int before = monster->getHp();
    step(1);
    drop = before - monster->getHp();
  }
  ASSERT_FALSE(pet->isBombArmed());
  const int percent = (bomb->value(3) - bomb->value(2)) * 2 + bomb->value(2);
  EXPECT_EQ(drop, reduced(p * percent / 100, false));
}

}  // namespace

namespace {

TEST_F(PetSkillRows, TheFightStartPassiveBuffsTheHeroOnlyAgainstAFightMonster)
{
  // The fixture's fight start: value 1 of 1035 as the buff's first target value.
  const PetSkillData* passive = pet->getPetSkillData(1035);
  ASSERT_NE(passive, nullptr);
  ASSERT_GT(passive->getLevel(), 0);
  EXPECT_EQ(first(heroBuff(kStartBuff)), passive->value(1));
  ASSERT_TRUE(buffs()->clearAll());
  hero->startFight(nullptr, 3);
  ASSERT_EQ(hero->getFightMonster(), nullptr);
  pet->setPetStatus(Pet::kFighting);
  EXPECT_EQ(heroBuff(kStartBuff), nullptr) << "no fight monster, no buff";
}

}  // namespace

namespace {

TEST_F(PetFightTest, ABombThatKillsSendsThePetBackToTheHerosCellAtOnce)
{
  placeWithPet(104);
  const cocos2d::Vec2 away(9.0f, 9.0f);
  pet->handleSkillEffect(away, Pet::kFreeMoveSkill);
  step(70);
  ASSERT_EQ(pet->getCell(), away);
  PetSkillData* bomb = pet->getPetSkillData(1032);
  bomb->setLevel(1);
  pet->getPetData()->speed = 10.0f;
  pet->getPetData()->skillBeans = 2;
  const cocos2d::Vec2 heroCell = hero->getVec();
  ASSERT_NE(heroCell, away);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(pet->useSkill(1032, false));
  step(framesToEvent(0.3f) + 1 + 2 * 60);
  ASSERT_TRUE(pet->isBombArmed());
  monster->hp = 1;
  for (int frame = 0; frame < 2 * 60 && pet->isBombArmed(); ++frame) step(1);
  ASSERT_FALSE(pet->isBombArmed());
  EXPECT_FALSE(monster->isAlive());
  EXPECT_EQ(pet->getCell(), heroCell);
}

}  // namespace

namespace {

TEST_F(PetFightTest, JoiningAFightRestartsTheCooldownsOfThe3015PetBuffsEveryTime)
{
  placeWithPet(101);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const auto record = [](int id, int effect) {
    BuffPtr buff = std::make_shared<BuffData>();
    buff->id = id;
    buff->timer_type = 1;
    buff->timer_value = 99;
    buff->target_type = {999, effect};
    buff->target_value = {0, 50};
    buff->target_value2 = {0, 0};
    buff->target_value3 = {0, 0};
    buff->hasCooldown = true;
    buff->cooldown = 6.0f;
    buff->cooldownLeft = 1.0f;
    return buff;
  };
  const BuffPtr energy = record(5941190, 3015);
  const BuffPtr other = record(5941191, 3014);
  buffs->addPetBuff(0, energy);
  buffs->addPetBuff(0, other);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_EQ(pet->getPetStatus(), Pet::kFighting);
  EXPECT_FLOAT_EQ(energy->cooldownLeft, 6.0f) << "a second entry of 3015 counts";
  EXPECT_FLOAT_EQ(other->cooldownLeft, 1.0f) << "no 3015, no restart";
  energy->cooldownLeft = 2.0f;
  pet->setPetStatus(Pet::kFighting);
  EXPECT_FLOAT_EQ(energy->cooldownLeft, 6.0f) << "status 3 again restarts again";
  energy->cooldownLeft = 2.0f;
  pet->setPetStatus(Pet::kFollowing);
  EXPECT_FLOAT_EQ(energy->cooldownLeft, 2.0f) << "leaving the fight restarts nothing";
}

// The tick runs on a dungeon floor and on the two trips the loading screen marks, nowhere else.
TEST_F(PetFightTest, ThePetFightsOnTheFloorAndOnBothTripsOnly)
{
  struct Case {
    const char* name;
    int location;
    bool inBar;
    bool specialFloor;
    bool fights;
  };
  const Case cases[] = {{"dungeon", 2, false, false, true},
                        {"town, no trip", 1, false, false, false},
                        {"warehouse visit", 1, true, false, true},
                        {"ghost island", 3, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeWithPet(101);
    game()->setLocation(c.location);
    ZevuziDodOrazeru::getInstance()->inBar = c.inBar;
    game()->setIsSpecialFloor(c.specialFloor);
    const int before = monster->getHp();
    hero->handleAttack(fightCell, 2, monster);
    step(framesToExpiry(0.2f) + 60);
    EXPECT_EQ(monster->getHp() < before, c.fights);
    ZevuziDodOrazeru::getInstance()->inBar = false;
    game()->setIsSpecialFloor(false);
    hero->removeFromParent();
    monster->removeFromParent();
    pet->removeFromParent();
    pets()->resetForTests();
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    game()->setLocation(1);
  }
}

// "idle1" looped for 5.5 s, "idle2" once, 1.5 s more, round again; a second call changes nothing.
TEST_F(PetFightTest, TheIdleCycleHoldsIdle1ForFiveAndAHalfSecondsThenIdle2ForOneAndAHalf)
{
  placeWithPet(101);
  pet->playMove(1.0f);
  pet->runIdle();
  spine::SkeletonAnimation* side = pet->getSideSkeleton();
  ASSERT_EQ(pet->getCurrentSkeleton(), side);
  const auto idleName = [side]() -> std::string {
    spine::spTrackEntry* entry = side->getCurrent(Pet::kIdleTrack);
    return entry && entry->animation ? entry->animation->name : "";
  };
  const int second = 60;
  struct Mark {
    int frame;
    const char* name;
  };
  // Two frames either side of each edge: 5.5 s, 7 s, 12.5 s.
  const Mark marks[] = {{2, "idle1"},
                        {second * 11 / 2 - 2, "idle1"},
                        {second * 11 / 2 + 2, "idle2"},
                        {second * 7 - 2, "idle2"},
                        {second * 7 + 2, "idle1"},
                        {second * 25 / 2 - 2, "idle1"},
                        {second * 25 / 2 + 2, "idle2"}};
  int at = 0;
  for (const Mark& mark : marks) {
    step(mark.frame - at);
    at = mark.frame;
    EXPECT_EQ(idleName(), mark.name) << "frame " << mark.frame;
    if (mark.frame == second * 7 + 2) pet->runIdle();
  }
}

}  // namespace

namespace {

// The cheer fits the pet's attack interval: a longer "happy" plays faster until it ends, then the
// time scale is 1 again; a shorter one plays as it is. "idle1" follows on the idle track.
TEST_F(PetFightTest, ACheerLongerThanTheAttackIntervalPlaysFasterUntilItEnds)
{
  placeWithPet(101);
  spine::SkeletonAnimation* view = pet->getCurrentSkeleton();
  ASSERT_NE(view, nullptr);
  pet->runHappy();
  spine::spTrackEntry* probe = view->getCurrent(Pet::kHappyTrack);
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(probe->animation, nullptr);
  const float duration = probe->animation->duration;
  ASSERT_GT(duration, 0.1f);
  step(framesToExpiry(duration) + 2);

  struct Case {
    const char* name;
    float interval;
    float timeScale;
  };
  const Case cases[] = {{"longer interval", duration * 2.0f, 1.0f}, {"half the cheer", duration / 2.0f, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setTimeScale(1.0f);
    pet->getPetData()->speed = c.interval;
    pet->runHappy();
    spine::spTrackEntry* happy = view->getCurrent(Pet::kHappyTrack);
    ASSERT_NE(happy, nullptr);
    EXPECT_EQ(happy->animation->name, "happy");
    EXPECT_NEAR(view->getTimeScale(), c.timeScale, 1e-4f);
    spine::spTrackEntry* idle = view->getCurrent(Pet::kIdleTrack);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->animation->name, "idle1") << "idle1 follows on its own track";
    // The quicker play lasts the entry's end time on the scheduler's clock.
    step(framesToExpiry(happy->endTime) - 2);
    EXPECT_NEAR(view->getTimeScale(), c.timeScale, 1e-4f) << "still cheering";
    step(4);
    EXPECT_NEAR(view->getTimeScale(), 1.0f, 1e-4f);
  }
}

}  // namespace

namespace {

// On a warehouse visit or the ghost island (town place, a trip flag set) a first pet does not go
// to war by itself, and a pet obtained beside a battle pet leaves the battle pet's new actor on the
// floor beside the hero, the old one taken off.
TEST_F(PetFightTest, APetObtainedOnATripKeepsTheFloorsBattlePetBesideTheHero)
{
  placeActors(100000, 1, 1);
  ASSERT_EQ(FightScene::hero(), hero);
  ZevuziDodOrazeru::getInstance()->inBar = true;
  game()->setLocation(1);
  ASSERT_NE(pets()->obtainPet(101, false), nullptr);
  EXPECT_EQ(pets()->getBattlePet(), nullptr) << "no war by itself on a trip";

  // Sent to war, on the floor; then a second pet comes.
  pets()->toggleBattlePet(pets()->getPetById(101), true);
  Pet* before = pets()->placePetOnMap(scene, hero);
  ASSERT_NE(before, nullptr);
  before->retain();
  hero->setPosition(cocos2d::Vec2(150.0f, 120.0f));
  ASSERT_NE(pets()->obtainPet(102, false), nullptr);
  Pet* after = pets()->getBattlePet();
  ZevuziDodOrazeru::getInstance()->inBar = false;
  EXPECT_EQ(before->getParent(), nullptr) << "the old actor left the floor";
  before->release();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->getPetId(), 101);
  EXPECT_EQ(after->getParent(), scene);
  EXPECT_EQ(after->getPosition(), cocos2d::Vec2(130.0f, 120.0f));
  EXPECT_EQ(after->getLocalZOrder(), hero->getLocalZOrder() - 1);
}

}  // namespace
