// The hero manager on the dungeon screen the game wires: its view of the scene, the floor hero and
// the bar (mana cap, recomputation, the run's save rows, level-ups), and the bar's guide steps.
#include "ItemBarTestSupport.h"

#include "actors/TriggerEffect.h"
#include "dungeon/model/TriggerObjectData.h"
#include "battle/Skill.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "hero/HeroData.h"
#include "ui/GuideHooks.h"
#include "app/PetScreenSet.h"
#include "pets/PetRootLayer.h"

using namespace itembartest;
using cocos2d::Vec2;

namespace {

class ManaBonus : public HeroBuffSource {
 public:
  float getMaxMp() const override { return 7.0f; }
};

class HeroRunTest : public ItemBarTest {
 protected:
  void TearDown() override
  {
    heroes()->setBuffSource(saved.buffs);
    ItemBarTest::TearDown();
    test_support::markGuideStepsShown();
  }
  static cocos2d::Node* guideLayer()
  {
    cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
    return running ? running->getChildByName("NoviceGuideLayer") : nullptr;
  }
  static void closeGuide()
  {
    if (cocos2d::Node* guide = guideLayer()) guide->removeFromParent();
  }
  HeroSources saved = heroes()->getSources();
};

TEST_F(HeroRunTest, TheWiredRunSourceSeesTheDungeonSceneItsHeroItsStatusAndItsEssence)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  HeroRunSource* run = heroes()->getSources().run;
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->isDungeonScene());
  EXPECT_TRUE(run->hasDungeonHero());
  EXPECT_FALSE(run->isQuittingRun());
  hero->setStatus(Hero::kFighting);
  EXPECT_EQ(run->getHeroStatus(), Hero::kFighting);
  hero->setStatus(Hero::kReady);
  EXPECT_EQ(run->getHeroStatus(), Hero::kReady);
  ASSERT_TRUE(hero->addDreamEssence(4));
  EXPECT_EQ(run->getDreamEssenceType(), 4);
  GameController::getInstance()->setLocation(1);
  EXPECT_FALSE(run->isDungeonScene());
  GameController::getInstance()->setLocation(2);
  GameController::getInstance()->setSuppressDungeonSave(true);
  EXPECT_TRUE(run->isQuittingRun());
  GameController::getInstance()->setSuppressDungeonSave(false);
  hero->removeDreamEssence();
}

TEST_F(HeroRunTest, OnTheFloorManaFillsUpToTheBuffBonusAndARecomputationOnlyCaps)
{
  ManaBonus bonus;
  heroes()->setBuffSource(&bonus);
  const int bare = heroes()->getUseData()->mp;
  heroes()->nowMp = 0;
  ASSERT_TRUE(heroes()->changeMp(1000));
  EXPECT_EQ(heroes()->nowMp, bare + 7) << "the dungeon hero's maximum counts the bonus";
  // In the dungeon a recomputation moves nothing up: a raised maximum leaves the current values.
  heroes()->nowMp = 3;
  heroes()->nowHp = 10;
  heroes()->updateHeroAttribute(true);
  EXPECT_EQ(heroes()->nowMp, 3);
  EXPECT_EQ(heroes()->nowHp, 10);
  // And a lowered one only caps them.
  heroes()->nowMp = bare + 7;
  heroes()->setBuffSource(saved.buffs);
  heroes()->updateHeroAttribute(true);
  EXPECT_EQ(heroes()->nowMp, bare);
}

TEST_F(HeroRunTest, TheRunsSaveKeepsTheDreamEssenceAndTheFloorChangingTrapSkillsAndANewHeroTakesThemBack)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->addDreamEssence(5));
  // Traps by effect type: 3 and 5 go with the hero across a save, 2 (area) and 4 (haze) do not.
  std::vector<TriggerEffect*> traps;
  for (const int effectType : {2, 3, 4, 5}) {
    auto* trap = new TriggerObjectData();
    trap->autorelease();
    trap->id = 700 + effectType;
    trap->effect_type = effectType;
    traps.push_back(trap);
  }
  cocos2d::Vector<Skill*> running;
  for (TriggerEffect* trap : traps) running.pushBack(Skill::create(Skill::kTriggerObjectSource, trap));
  running.at(3)->triggerNum = 2;
  hero->restoreTriggerSkills(running);
  heroes()->setUseTempTable(true);
  ASSERT_TRUE(heroes()->saveInVornStatus(1));
  heroes()->setUseTempTable(false);
  EXPECT_EQ(queryInt("select count(*) from game_invorn_status_temp"), 1);
  EXPECT_EQ(queryInt("select dream_essence_type from game_invorn_status_temp"), 5);
  EXPECT_EQ(queryValue("select group_concat(data_id) from (select data_id from hero_skill order by id)"), "703,705");
  EXPECT_EQ(queryInt("select trigger_num from hero_skill where data_id = 705"), 2);
  hero->removeDreamEssence();

  // A saved row of a trap of the floor comes back on the next hero; one of a lost trap is dropped.
  const int trapId = 11002;
  ASSERT_NE(MapManager::getInstance()->getTriggerObjectData(trapId), nullptr);
  ASSERT_TRUE(DataController::excSqlVec({{"delete from hero_skill", {}},
                                         {"insert into hero_skill (skill_type, data_id, trigger_num) values (2, ?, 1)", {trapId}},
                                         {"insert into hero_skill (skill_type, data_id, trigger_num) values (2, 99999, 1)", {}}}));
  Hero* next = Hero::create();
  ASSERT_NE(next, nullptr);
  int restored = 0;
  for (Skill* skill : next->getSkills()) {
    restored += skill->getSkillType() == Skill::kTriggerObjectSource &&
                skill->getSource() == MapManager::getInstance()->getTriggerObjectData(trapId);
  }
  EXPECT_EQ(next->getSkills().size(), 1u);
  EXPECT_EQ(restored, 1);
}

// The dungeon's progress save writes the wings flag with the run, and nothing once the run is quit.
TEST_F(HeroRunTest, TheProgressSaveKeepsTheWingsFlagUnlessTheRunIsQuit)
{
  TreasureItemManager* treasure = TreasureItemManager::getInstance();
  GameController* game = GameController::getInstance();
  treasure->initTreasureWingsTable();
  treasure->DB_setCanGetWings(false);
  treasure->setCanGetWings(true);
  heroes()->saveRunProgress();
  EXPECT_TRUE(treasure->DB_isCanGetWings());
  treasure->setCanGetWings(false);
  game->setSuppressDungeonSave(true);
  heroes()->saveRunProgress();
  game->setSuppressDungeonSave(false);
  EXPECT_TRUE(treasure->DB_isCanGetWings()) << "a quit run saves nothing";
  game->setLocation(1);
  heroes()->saveRunProgress();
  game->setLocation(2);
  EXPECT_TRUE(treasure->DB_isCanGetWings()) << "nor does one outside the dungeon";
  heroes()->saveRunProgress();
  EXPECT_FALSE(treasure->DB_isCanGetWings());
}

TEST_F(HeroRunTest, GuideStepsOverTheBarOpenOnceForTheirTypesAtTheirPoints)
{
  const struct {
    int type;
    int guideId;
    bool atBag;
  } cases[] = {{1, 1000008, false}, {2, 1000009, true}, {3, 1000012, true}, {4, 1000017, false}, {5, 1000022, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GameItemLayer::guideIdOf(c.type), c.guideId);
    const Vec2 expected = c.atBag ? screenOf(bar->getBagMenu()->getChildren().front()) : bar->getBarBanner()->getPosition();
    EXPECT_EQ(bar->guidePointOf(c.type), expected);
    DataController::setIsFinishGuide(c.guideId, false);
    GuideHooks::triggerItemBarGuide(c.type);
    EXPECT_EQ(guideLayer(), nullptr) << "shown a moment later";
    seconds(0.1f);
    EXPECT_NE(guideLayer(), nullptr);
    EXPECT_TRUE(DataController::getIsFinishGuide(c.guideId));
    closeGuide();
    driver.step();
    // Once had, the step stays away.
    GuideHooks::triggerItemBarGuide(c.type);
    seconds(0.1f);
    EXPECT_EQ(guideLayer(), nullptr);
  }
  EXPECT_EQ(GameItemLayer::guideIdOf(6), 0);
}

TEST_F(HeroRunTest, ALevelUpOnTheFloorShowsTheBagHintAndItsGuideAndRefreshesTheBar)
{
  DataController::setIsFinishGuide(1000012, false);
  HeroData* levelOne = heroes()->getBaseData();
  ASSERT_NE(HeroData::createForLevel(1, levelOne->level + 1), nullptr) << "the fixture has a next level";
  const int level = heroes()->nowLevel;
  // A skill the hero cannot pay for yet: the level-up's full mana greys it no more.
  slot(1)->setItem(skill(2023), ItemGame::kKindSkill);
  heroes()->nowMp = 0;
  bar->refreshItems();
  ASSERT_FALSE(slot(1)->getUseStatus());
  ASSERT_TRUE(heroes()->addExp(levelOne->exp - heroes()->nowExp + 1));
  ASSERT_EQ(heroes()->nowLevel, level + 1);
  EXPECT_TRUE(slot(1)->getUseStatus()) << "the bar was refreshed after the level-up";
  seconds(0.1f);
  EXPECT_NE(guideLayer(), nullptr);
  EXPECT_TRUE(DataController::getIsFinishGuide(1000012));
  closeGuide();
}

// Back from the bag: the bar is rebuilt and, when the hero has item skills, guide 4 (1000017) shows.
TEST_F(HeroRunTest, BackFromTheBagTheSkillGuideShowsOnlyWithItemSkills)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  const int learned[] = {2019, 2020, 2022, 2023, 2024};
  for (const bool withSkills : {false, true}) {
    SCOPED_TRACE(withSkills);
    for (int id : learned) skill(id)->setLevel(withSkills ? 1 : 0);
    ASSERT_EQ(hero->getSkillArray().empty(), !withSkills);
    DataController::setIsFinishGuide(1000017, false);
    ItemGame* before = slot(1);
    before->retain();
    layer->closeBagCallback();
    EXPECT_NE(slot(1), before) << "the bar was rebuilt";
    before->release();
    seconds(0.1f);
    EXPECT_EQ(guideLayer() != nullptr, withSkills);
    EXPECT_EQ(DataController::getIsFinishGuide(1000017), withSkills);
    closeGuide();
    driver.step();
  }
}

// Back from the pet screen the dungeon does what it does back from the bag: the bar is rebuilt and
// the skill guide (4, 1000017) shows for a hero with item skills.
TEST_F(HeroRunTest, BackFromThePetScreenTheBarIsRebuiltAsFromTheBag)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  ASSERT_NE(hero, nullptr);
  skill(2019)->setLevel(1);
  ASSERT_FALSE(hero->getSkillArray().empty());
  DataController::setIsFinishGuide(1000017, false);
  PetScreenSet screens;
  screens.openPetRoot();  // what the item bar's pet button opens
  driver.step();
  auto* root = dynamic_cast<PetRootLayer*>(driver.findNode("PetRootLayer"));
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(layer->isRunning()) << "the dungeon waits under the pet screen";
  EXPECT_TRUE(GameController::getInstance()->getIsBagOpened());
  ItemGame* before = slot(1);
  before->retain();
  root->close();
  seconds(1.0f);
  EXPECT_EQ(driver.findNode("PetRootLayer"), nullptr);
  EXPECT_TRUE(layer->isRunning());
  EXPECT_FALSE(GameController::getInstance()->getIsBagOpened());
  EXPECT_NE(slot(1), before) << "the bar was rebuilt";
  before->release();
  EXPECT_NE(guideLayer(), nullptr);
  EXPECT_TRUE(DataController::getIsFinishGuide(1000017));
  closeGuide();
  skill(2019)->setLevel(0);
}

TEST_F(HeroRunTest, FoldingTheListClosesTheMonsterBox)
{
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* box = cocos2d::Node::create();
    box->setName(GameLayer::kMonsterBoxName);
    layer->addChild(box, GameLayer::kMonsterBoxZ);
    bar->clickFold();
    EXPECT_EQ(layer->getChildByName(GameLayer::kMonsterBoxName), nullptr);
    driver.step(20);
  }
}

}  // namespace
