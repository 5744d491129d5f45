// The skill pages and their dialogs as a player sees them, in English and Chinese.
#include "SkillPageSupport.h"

#include "../support/LayoutAllowances.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "bag/BagNagaSkillIllustratedBook.h"
#include "bag/BagNagaSkillLayer.h"
#include "bag/BagNagaSkillUpgradeLayer.h"
#include "bag/BagRootLayer.h"
#include "bag/BagSkillLayer.h"
#include "hero/NagaSkillManager.h"

#include <filesystem>

using namespace bagtest;
USING_NS_CC;

namespace {

// Each test runs once per language: SetUp, check and the picture's file name read that language
// from GetParam().
class SkillScreens : public SkillPageTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The locale is set and LocalString reset before the base fixture is set up, so that texts read
  // from then on are in the tested language.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    SkillPageTest::SetUp();
  }
  // The strings are reset last, so a later test does not start with this language's texts.
  void TearDown() override
  {
    SkillPageTest::TearDown();
    LocalString::reset();
  }

  // Lets 30 frames pass, then saves the picture before judging the screen, so there is one to look
  // at even when the check fails. Faults are joined into one non-fatal expectation, so the later
  // screens of a test are still checked.
  void check(const std::string& name)
  {
    driver.step(30);
    const std::string folder = VORN_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    driver.saveFrame(folder + "/" + name + "_" + GetParam().code + ".png");
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.readability = true;
    test_support::allowBagCaptionsOnPictures(expect);
    std::string faults;
    for (const std::string& fault : driver.checkScreen(expect)) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << name << ":" << faults;
  }

  // The town's root layer: the bag opens on it, the bag's dialogs over it on the scene.
  cocos2d::Node* hub()
  {
    auto* layer = cocos2d::Layer::create();
    scene->addChild(layer);
    return layer;
  }

  // As a member it is built before SetUp runs and outlives TearDown.
  AppDelegate app;  // the language is the application's
};

class NagaHero : public SkillHeroSource {
 public:
  int heroLevel() const override { return HeroManager::getInstance()->nowLevel; }
  int raceInUse() const override { return 6; }
};

TEST_P(SkillScreens, TheSkillPagePassesTheScreenCheck)
{
  GameController::getInstance()->setUnlockRunes(true);
  // With a row every 3 red and every 5 blue points, 7 red reach two rows and a third of the next
  // segment, and 5 blue reach one row exactly. Level 15 then leaves 15 - 12 = 3 points free.
  setLevels(7, 5);
  setHeroLevel(15);
  skill(kFirstActive)->setLevel(1);
  BagRootLayer* bag = BagRootLayer::openOn(hub(), nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  bag->selectTab(BagRootLayer::kTabSkill);
  check("skill_page");
  auto* page = dynamic_cast<BagSkillLayer*>(bag->getPage());
  ASSERT_NE(page, nullptr);
  page->selectSkillAtIndex(0);
  check("skill_page_skill");
}

TEST_P(SkillScreens, TheRaceSkillPageAndItsDialogsPassTheScreenCheck)
{
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  naga->setUseTempTable(false);
  naga->setWhriteToDb(true);
  naga->dropTables();
  ASSERT_TRUE(naga->createTables());
  HeroManager::getInstance()->nowLevel = 12;
  naga->updateData(1, false);
  SkillHeroSource* before = &skills()->hero();
  NagaHero nagaHero;
  // The bag picks its skill page by the hero's race, so the source must be swapped before the tab
  // is selected.
  skills()->setHeroSource(&nagaHero);
  BagRootLayer* bag = BagRootLayer::openOn(hub(), nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  bag->selectTab(BagRootLayer::kTabSkill);
  auto* page = dynamic_cast<BagNagaSkillLayer*>(bag->getPage());
  // Put back before the assertion: a failed ASSERT leaves the function, and the manager would keep
  // a pointer to the destroyed local nagaHero.
  skills()->setHeroSource(before);
  ASSERT_NE(page, nullptr);
  check("race_skill_page");
  page->openBallSelection(0);
  check("race_skill_choose_pearl");
  // Each dialog is removed before the next one opens, so that every check sees one dialog over the
  // page.
  if (Node* open = driver.findNode("BagNagaSelectBallLayer")) open->removeFromParent();
  page->openUpgrade(naga->getPearls()[0].get());
  check("race_skill_upgrade");
  if (Node* open = driver.findNode("BagNagaSkillUpgradeLayer")) open->removeFromParent();
  page->openRunesPage();
  check("race_runes_page");
  if (Node* open = driver.findNode("BagNagaRunesLayer")) open->removeFromParent();
  page->openBook();
  auto* book = dynamic_cast<BagNagaSkillIllustratedBook*>(driver.findNode("BagNagaSkillIllustratedBook"));
  ASSERT_NE(book, nullptr);
  book->selectPage(3);
  check("race_skill_book");
}

INSTANTIATE_TEST_SUITE_P(Languages, SkillScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
