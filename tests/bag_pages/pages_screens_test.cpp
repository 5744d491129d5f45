// The rune stones page and every documents tab as a player sees them, in English and Chinese.
#include "../bag/BagTestSupport.h"

#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "bag/BagDocumentDramaLayer.h"
#include "bag/BagDocumentLayer.h"
#include "bag/BagRootLayer.h"
#include "bag/BagRunesLayer.h"
#include "bag/MainTitleEntry.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "monsters/MonsterManager.h"

#include "StoryFixture.h"

#include <filesystem>

using namespace bagtest;
using pagestest::FixtureStories;
USING_NS_CC;

namespace {

// Each case runs once per entry of kAllLanguages. SetUp chooses the locale and resets LocalString
// before BagTest::SetUp, so whatever the base fixture builds already reads its texts in the
// language under test.
class PageScreens : public BagTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    BagTest::SetUp();
    // Monsters met by earlier cases of this process are forgotten.
    MonsterManager::getInstance()->recreateMonsterTable();
    MonsterManager::getInstance()->loadMonsters();
  }
  void TearDown() override
  {
    // The story source is installed by address and lives in the body of a case, which has ended by
    // now. Clearing the pointer here, which also happens after a failed ASSERT, keeps later code
    // from reading a destroyed object.
    DocumentStorySource::install(nullptr);
    LocalString::reset();
  }

  // fixtureTexts: the test's own data, written in English whatever the language.
  void check(const std::string& name, const std::vector<std::string>& fixtureTexts = {})
  {
    driver.step(30);
    const std::string folder = VORN_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    // The picture is saved before the check, so a failing screen can still be looked at. The
    // language code in the name keeps the runs from overwriting each other.
    driver.saveFrame(folder + "/" + name + "_" + GetParam().code + ".png");
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.foreignTexts = fixtureTexts;
    std::string faults;
    // Faults are gathered into one message and reported with EXPECT, so a bad tab does not stop
    // the tabs after it from being checked.
    for (const std::string& fault : driver.checkScreen(expect)) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << name << ":" << faults;
  }

  AppDelegate app;
};

TEST_P(PageScreens, TheRuneStonesPagePassesTheScreenCheck)
{
  SkillManager* skills = SkillManager::getInstance();
  ASSERT_TRUE(skills->createTables());
  skills->reloadForMode(1, false);
  SkillData* skill = skills->getSkillData(2011);
  ASSERT_NE(skill, nullptr);
  skill->setLevel(1);
  game()->addRunesScore(1, 250);
  ASSERT_NE(BagRunesLayer::open(skill), nullptr);
  check("rune_stones");
}

TEST_P(PageScreens, EveryDocumentsTabPassesTheScreenCheck)
{
  game()->setChooseDifficulty(1, 1);
  MonsterManager::getInstance()->addKnownMonsterId(1, 1001, 1);
  MonsterManager::getInstance()->addKnownMonsterId(1, 1004, 1);
  BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  bag->selectTab(BagRootLayer::kTabDocument);
  auto* documents = dynamic_cast<BagDocumentLayer*>(bag->getPage());
  ASSERT_NE(documents, nullptr);
  // No tab has been activated yet, so this is the one the documents page opens on.
  check("documents_reward");
  documents->getStoryTab()->activate();
  // No story source is installed at this point, which is the state this picture covers.
  check("documents_story_missing");
  documents->getMonsterTab()->activate();
  check("documents_monsters");

  FixtureStories stories;
  stories.book.push_back(FixtureStories::chapter(DocumentChapter::Kind::Story, true, "The first descent",
                                                 {FixtureStories::page(11, true, true), FixtureStories::page(12, false, false)}));
  stories.book.push_back(FixtureStories::chapter(DocumentChapter::Kind::Story, false, "A side path",
                                                 {FixtureStories::page(21, false, false)}));
  DocumentStorySource::install(&stories);
  // The tab is activated again after the install so that it shows the new stories. The cast then
  // proves that the page is the chapter list.
  documents->getStoryTab()->activate();
  auto* list = dynamic_cast<BagDocumentDramaLayer*>(documents->getStoryPage());
  ASSERT_NE(list, nullptr);
  list->selectMainTitleAtIndex(0);
  std::vector<std::string> fixtureTexts = {"The first descent", "A side path"};
  // Titles and contents are taken from the same factory by page id, so the list of exempted texts
  // follows the fixture's wording.
  for (int id : {11, 12, 21}) {
    fixtureTexts.push_back(FixtureStories::page(id, true, true).title);
    fixtureTexts.push_back(FixtureStories::page(id, true, true).content);
  }
  check("documents_story", fixtureTexts);
}

INSTANTIATE_TEST_SUITE_P(Languages, PageScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
