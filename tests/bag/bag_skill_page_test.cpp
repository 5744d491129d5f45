// The bag's skill page: raising attributes and learning skills with taps, the tree's progress
// lines and row unlocks, and the detail panel.
#include "SkillPageSupport.h"

#include "ui/FilterSprite.h"
#include "bag/AttributeEntry.h"
#include "bag/BagRootLayer.h"
#include "bag/BagRunesLayer.h"
#include "bag/BagSkillLayer.h"
#include "bag/SkillEntry.h"
#include "bag/SkillLayerRules.h"
#include "battle/SkillData.h"
#include "battle/RunesData.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/SharedApi.h"
#include "data/DataController.h"

#include "../support/PlainApplication.h"
#include "../support/TestLanguages.h"

#include <cmath>
#include <set>

using namespace bagtest;
USING_NS_CC;

namespace {

class SkillPage : public SkillPageTest {
 protected:
  BagSkillLayer* open()
  {
    if (page) page->removeFromParent();
    page = BagSkillLayer::create();
    scene->addChild(page);
    driver.step(1);
    return page;
  }
  SkillEntry* entry(int index) const { return page->getSkillEntries().at(index); }
  AttributeEntry* attribute(int index) const { return page->getAttributeEntries().at(index); }
  void tapEntry(int index) { entry(index)->tapAt(middleOf(entry(index))); }
  void tapAttribute(int index) { attribute(index)->tapAt(middleOf(attribute(index))); }
  int effects(const std::string& animation) const { return countNamed(page->getLinesNode(), animation); }
  std::vector<Sprite*> named(const std::string& name) const
  {
    std::vector<Sprite*> out;
    for (Node* child : page->getLinesNode()->getChildren()) {
      if (child->getName() == name) out.push_back(static_cast<Sprite*>(child));
    }
    return out;
  }

  BagSkillLayer* page = nullptr;
};

TEST_F(SkillPage, RaisingAnAttributeWithTapsSpendsAPointAndIsSavedBeforeItShows)
{
  open();
  ASSERT_EQ(page->getAttributeEntries().size(), 2);
  EXPECT_EQ(page->getPointsLabel()->getString(), "6");
  // The first attribute starts selected: its plus button shows while points are free.
  EXPECT_TRUE(attribute(0)->isSelected());
  EXPECT_TRUE(attribute(0)->isUpgradeItemVisible());
  tapAttribute(1);
  EXPECT_FALSE(attribute(0)->isSelected());
  EXPECT_TRUE(attribute(1)->isUpgradeItemVisible());
  attribute(1)->getUpgradeItem()->activate();
  EXPECT_EQ(skill(kBlueAttribute)->getLevel(), 1);
  EXPECT_EQ(savedLevel(kBlueAttribute), 1);
  EXPECT_EQ(page->getPointsLabel()->getString(), "5");
  EXPECT_EQ(page->getShownSkill(), skill(kBlueAttribute));

  // Spending the last points hides the plus button and slides the level back.
  setHeroLevel(2);
  attribute(1)->getUpgradeItem()->activate();
  EXPECT_EQ(skills()->getSkillPoints(), 0);
  EXPECT_FALSE(attribute(1)->isUpgradeItemVisible());
  driver.step(30);
  EXPECT_FLOAT_EQ(attribute(1)->getLevelLabel()->getPositionX(), AttributeEntry::kLevelX);
  // A refused raise changes nothing.
  page->upgradeAttributeAtIndex(1);
  EXPECT_EQ(skill(kBlueAttribute)->getLevel(), 2);
  EXPECT_EQ(savedLevel(kBlueAttribute), 2);
}

// Skill entries stand in pairs 56 points plus half their width either side of the line, rows 75
// apart up from 250 for the first nine and down for the last three; attributes stack from y 610
// with 10 more points after the sixth; the two panels stand 24 points apart about the middle.
TEST_F(SkillPage, EntriesPairAboutTheLineAndAttributesStackWithAGapAfterTheSixth)
{
  // Eight attributes: the two of the fixture and six more red ones.
  SkillManager* manager = SkillManager::getInstance();
  manager->overridePlist("skill.plist", skillTable(6));
  ASSERT_TRUE(manager->dropTables());
  ASSERT_TRUE(manager->createTables());
  manager->reloadForMode(1, false);
  open();
  ASSERT_EQ(page->getSkillEntries().size(), 24);
  const float cx = std::floor(page->getLinesNode()->getContentSize().width / 2);
  for (int i = 0; i < 24; ++i) {
    const int r = i / 2;
    const float d = 56 + std::floor(entry(i)->getBoundingBox().size.width / 2);
    const float y = r <= 8 ? 250 + (r + 1) * 75.0f : 250 - (r - 8) * 75.0f;
    EXPECT_EQ(entry(i)->getPosition(), Vec2(i % 2 == 0 ? cx - d : cx + d, y)) << i;
  }
  ASSERT_GE(page->getAttributeEntries().size(), 7);
  float y = 610;
  for (int j = 0; j < static_cast<int>(page->getAttributeEntries().size()); ++j) {
    EXPECT_EQ(attribute(j)->getPosition(), Vec2(-3, y)) << j;
    y -= attribute(j)->getBoundingBox().size.height + (j == 5 ? 10 : 0);
  }
  ASSERT_FALSE(SharedApi::IsIPad());
  const float middle = Director::getInstance()->getWinSize().width / 2;
  EXPECT_FLOAT_EQ(entry(0)->getParent()->getPositionX(), middle - 12);
  EXPECT_FLOAT_EQ(attribute(0)->getParent()->getPositionX(), middle + 12);
}

TEST_F(SkillPage, AnAttributeAtItsMaximumOrWithoutPointsOffersNoPlus)
{
  setLevels(10, 0);
  setHeroLevel(20);
  open();
  EXPECT_TRUE(attribute(0)->isSelected());
  EXPECT_FALSE(attribute(0)->isUpgradeItemVisible()) << "level 10 of 10";
  setHeroLevel(10);
  tapAttribute(1);
  EXPECT_FALSE(attribute(1)->isUpgradeItemVisible()) << "no free point";
  EXPECT_TRUE(attribute(1)->getSelectFrame()->isVisible());
}

TEST_F(SkillPage, TheTreeDrawsWholeAndPartSegmentsAndReachedRows)
{
  struct Case {
    int red, blue;
    int redSegments;
    float lastRedScale;
    int blueSegments;
    float lastBlueScale;
    int redRows, blueRows;
  };
  // Every 3 red points reach the next upper row, every 5 blue the next lower one.
  const Case cases[] = {
      {0, 0, 1, 0.0f, 1, 0.0f, 0, 0},
      {4, 0, 2, 1.0f / 3, 1, 0.0f, 1, 0},
      {27, 15, 10, 0.0f, 4, 0.0f, 9, 3},
      {30, 7, 10, 0.0f, 2, 2.0f / 5, 9, 1},
  };
  for (const Case& c : cases) {
    setLevels(c.red, c.blue);
    open();
    SCOPED_TRACE(std::to_string(c.red) + " red, " + std::to_string(c.blue) + " blue");
    const auto red = named("RedSegment");
    const auto blue = named("BlueSegment");
    ASSERT_EQ(static_cast<int>(red.size()), c.redSegments);
    ASSERT_EQ(static_cast<int>(blue.size()), c.blueSegments);
    EXPECT_NEAR(red.back()->getScaleY(), c.lastRedScale, 1e-5);
    EXPECT_NEAR(blue.back()->getScaleY(), c.lastBlueScale, 1e-5);
    for (size_t k = 0; k + 1 < red.size(); ++k) EXPECT_FLOAT_EQ(red[k]->getScaleY(), 1.0f);
    // At opening the reached rows show their settled effect.
    EXPECT_EQ(effects("skillpoint_red_end"), c.redRows);
    EXPECT_EQ(effects("skillpoint_blue_end"), c.blueRows);
    EXPECT_EQ(effects("skillpoint_red") + effects("skillpoint_blue"), 0);
    for (int r = 0; r < 12; ++r) {
      const bool reached = r < 9 ? r < c.redRows : r - 9 < c.blueRows;
      EXPECT_EQ(entry(2 * r)->isLocked(), !reached) << "row " << r;
    }
  }
}

TEST_F(SkillPage, ReachingARowPlaysItsUnlockOnceAndTheOldRowsStaySettled)
{
  setLevels(5, 0);
  setHeroLevel(10);
  open();
  EXPECT_TRUE(entry(2)->isLocked());
  page->upgradeAttributeAtIndex(0);
  EXPECT_EQ(effects("skillpoint_red"), 1) << "row 1 is newly reached";
  EXPECT_EQ(effects("skillpoint_red_end"), 1) << "row 0 was reached before";
  EXPECT_TRUE(entry(2)->isUnlocking());
  EXPECT_TRUE(entry(3)->isUnlocking());
  // Taps are ignored while the unlock runs.
  tapEntry(2);
  EXPECT_FALSE(entry(2)->isSelected());
  driver.step(60);
  EXPECT_FALSE(entry(2)->isUnlocking());
  EXPECT_FALSE(entry(2)->isLocked());
  EXPECT_TRUE(entry(2)->canLearn());
  // A redraw or a reopening plays no unlock again.
  page->updateSkillLines();
  EXPECT_EQ(effects("skillpoint_red_end"), 2);
  open();
  EXPECT_EQ(effects("skillpoint_red_end"), 2);
  EXPECT_FALSE(entry(2)->isUnlocking());
}

TEST_F(SkillPage, TheFirstTapSelectsTheSecondLearnsAndTheOtherOfThePairCloses)
{
  setLevels(3, 0);
  open();
  tapEntry(1);
  EXPECT_TRUE(entry(1)->isSelected());
  EXPECT_EQ(page->getSelectedSkillIndex(), 1);
  EXPECT_EQ(countNamed(page->getLinesNode(), "BranchRight"), 1) << "the branch points at the selected skill";
  tapEntry(0);
  EXPECT_EQ(countNamed(page->getLinesNode(), "BranchLeft"), 1);
  EXPECT_EQ(countNamed(page->getLinesNode(), "BranchRight"), 0);
  EXPECT_EQ(entry(0)->getIcon()->getOpacity(), 255) << "the selected one of an open pair is bright";
  EXPECT_EQ(entry(1)->getIcon()->getOpacity(), 127) << "the other gets its normal look back";
  EXPECT_TRUE(entry(0)->getSelectFrame()->isVisible());

  tapEntry(0);
  EXPECT_EQ(skill(kFirstActive)->getLevel(), 1);
  EXPECT_EQ(savedLevel(kFirstActive), 1);
  EXPECT_EQ(skills()->getSkillPoints(), 3) << "learning costs no points";
  EXPECT_EQ(entry(0)->getBannerFrame(), "ui_skill_banner_skill_red_enable.png");
  EXPECT_FALSE(entry(1)->canLearn()) << "one skill of a pair";
  EXPECT_EQ(entry(1)->getBannerFrame(), "ui_skill_banner_skill_red_unable.png");
  // A tap on the other one now only selects it.
  tapEntry(1);
  tapEntry(1);
  EXPECT_EQ(skill(kFirstActive + 1)->getLevel(), 0);
  EXPECT_EQ(savedLevel(kFirstActive + 1), 0);
}

TEST_F(SkillPage, DuringAFightTheTreeShowsAndSelectsButLearnsNothing)
{
  setLevels(3, 0);
  open();
  startFight();
  tapEntry(0);
  EXPECT_TRUE(entry(0)->isSelected());
  EXPECT_EQ(page->getSelectedSkillIndex(), -1) << "the pair's bookkeeping waits for the fight's end";
  tapEntry(0);
  EXPECT_EQ(skill(kFirstActive)->getLevel(), 0);
  EXPECT_EQ(savedLevel(kFirstActive), 0);
}

// The description hangs from the top of its scroll view: a long one opens on its first line, a
// short one stands at the view's top.
TEST_F(SkillPage, TheDescriptionHangsFromTheTopOfItsView)
{
  ValueMap table = skillTable();
  table[std::to_string(kFirstActive)].asValueMap()["des1"] = Value("750301");
  table[std::to_string(kFirstActive + 1)].asValueMap()["des1"] = Value("830001");
  skills()->overridePlist("skill.plist", table);
  skills()->reloadForMode(1, false);
  open();
  for (int index : {0, 1}) {
    tapEntry(index);
    Label* text = page->getDescriptionLabel();
    ASSERT_FALSE(text->getString().empty()) << index;
    auto* view = dynamic_cast<extension::ScrollView*>(text->getParent()->getParent()->getParent());
    ASSERT_NE(view, nullptr);
    const float viewTop = view->convertToWorldSpace(Vec2(0, view->getViewSize().height)).y;
    const float textTop = text->convertToWorldSpace(Vec2(0, text->getContentSize().height)).y;
    EXPECT_NEAR(textTop, viewTop, 0.5f) << "the first line at the top, entry " << index;
    EXPECT_EQ(text->getContentSize().height > view->getViewSize().height, index == 0) << "one long, one short";
  }
}

TEST_F(SkillPage, TheDetailPanelShowsCostsPassivesAndTheFittedRune)
{
  GameController::getInstance()->setUnlockRunes(true);
  setLevels(3, 0);
  skill(kFirstActive)->setLevel(1);
  RunesData* rune = skills()->getRunes().at(0);
  ASSERT_EQ(rune->getRuneId(), kRune);
  rune->setLevel(3);
  rune->setInUse(true);
  open();
  // An attribute: the point icon, neither mana nor rune.
  EXPECT_EQ(page->getShownSkill(), skill(kRedAttribute));
  EXPECT_FALSE(page->getManaNode()->isVisible());
  EXPECT_FALSE(page->getRuneNode()->isVisible());
  EXPECT_TRUE(showsFrame(page->getInfoIcon(), "ui_skill_icon_point.png"));

  tapEntry(0);
  EXPECT_TRUE(page->getManaNode()->isVisible());
  EXPECT_EQ(page->getManaLabel()->getString(), std::to_string(skill(kFirstActive)->getMpCost()));
  ASSERT_TRUE(page->getRuneNode()->isVisible());
  auto* level = dynamic_cast<Label*>(page->getRuneBox()->getChildByName("RuneLevel"));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getString(), "+2") << "level 3 is marked +2";
  EXPECT_NE(page->getDescriptionLabel()->getString().find('\n'), std::string::npos) << "the rune's text follows";

  // A skill without runes hides the rune box; skill 2021 shows the passive text, never a cost.
  tapEntry(20);
  EXPECT_FALSE(page->getRuneNode()->isVisible());
  EXPECT_TRUE(page->getPassiveLabel()->isVisible());
  EXPECT_FALSE(page->getManaNode()->isVisible());
  // Past the end of the list the panel stays.
  page->updateInfoForSkillAtIndex(99);
  EXPECT_EQ(page->getShownSkill(), skill(kFirstActive + 20));
}

// In German and Russian the panel's name is drawn at 0.75, or smaller to fit 120 points.
TEST_F(SkillPage, InGermanAndRussianThePanelsNameFitsIn120AtMostAt075)
{
  test_support::PlainApplication app;  // the language is the application's
  for (const char* locale : {"de_DE.UTF-8", "ru_RU.UTF-8"}) {
    SCOPED_TRACE(locale);
    test_support::useLocale(locale);
    open();
    // Six skills, then the two attributes.
    for (int index = 0; index < 8; ++index) {
      SCOPED_TRACE(index);
      if (index < 6) page->updateInfoForSkillAtIndex(index);
      else page->updateInfoForAttributeAtIndex(index - 6);
      Label* name = page->getNameLabel();
      const float width = name->getContentSize().width;
      EXPECT_FLOAT_EQ(name->getScale(), width > 120 ? std::min(120 / width, 0.75f) : 0.75f) << width;
    }
  }
  test_support::useLocale("en_US.UTF-8");
}

// Elsewhere the name wraps at 120 and is drawn at 0.8 (smaller where one word is wider than 120):
// no line reaches past 130 + 120 x 0.8 in the panel, and a name too long for one line takes two.
TEST_F(SkillPage, ThePanelsNameWrapsAt120BeforeItsScale)
{
  test_support::PlainApplication app;
  for (const char* locale : {"en_US.UTF-8", "zh_CN.UTF-8"}) {
    SCOPED_TRACE(locale);
    test_support::useLocale(locale);
    open();
    Label* name = page->getNameLabel();
    const float lineHeight = name->getLineHeight();
    bool wrapped = false;
    for (int index = 0; index < 24; ++index) {
      page->updateInfoForSkillAtIndex(index);
      SCOPED_TRACE(name->getString());
      EXPECT_LE(name->getScale(), 0.8f + 1e-6f);
      EXPECT_LE(name->getBoundingBox().getMaxX(), 130 + 120 * 0.8f + 0.5f);
      wrapped = wrapped || name->getContentSize().height > 1.5f * lineHeight;
    }
    if (std::string(locale) == "en_US.UTF-8") {
      EXPECT_TRUE(wrapped) << "some English name is wider than 120";
    }
  }
  test_support::useLocale("en_US.UTF-8");
}

TEST_F(SkillPage, TheReplaceButtonOpensTheRuneStonesPageOfTheShownSkill)
{
  GameController::getInstance()->setUnlockRunes(true);
  setLevels(3, 0);
  open();
  tapEntry(0);
  page->openRunesPage();
  driver.step(1);
  BagRunesLayer* runes = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* shown = dynamic_cast<BagRunesLayer*>(child)) runes = shown;
  }
  ASSERT_NE(runes, nullptr);
  EXPECT_EQ(runes->getSkill(), skill(kFirstActive));
}

// The replace button is built disabled while the hero fights (3) or breaks away (4).
TEST_F(SkillPage, TheReplaceButtonIsOffWhileTheHeroFightsOrBreaksAway)
{
  GameController::getInstance()->setUnlockRunes(true);
  setLevels(3, 0);
  for (const auto& [status, enabled] : {std::pair{Hero::kReady, true}, std::pair{Hero::kMoving, true}, std::pair{Hero::kFighting, false},
                                        std::pair{Hero::kEscaping, false}, std::pair{Hero::kLeaving, true}}) {
    if (fighter) GameLogic::getInstance()->removeHero();
    startFight(status);
    open();
    MenuItem* replace = nullptr;
    for (Node* child : page->getRuneNode()->getChildren()) {
      if (auto* item = dynamic_cast<MenuItem*>(child->getChildByName("SkillRuneReplace"))) replace = item;
    }
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->isEnabled(), enabled) << "hero status " << status;
  }
}

TEST_F(SkillPage, TheBagsSkillTabIsThisPageForEveryRaceButTheNaga)
{
  BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  bag->clickSkillTab();
  driver.step(1);
  EXPECT_NE(dynamic_cast<BagSkillLayer*>(bag->getPage()), nullptr);
  bag->removeFromParent();
  driver.step(1);
}

// The first visit shows the points guide; the runes guide follows once it is over, or at once when
// the points guide was shown before; without runes it never comes.
TEST_F(SkillPage, ThePointsGuideComesFirstAndTheRunesGuideAfterIt)
{
  GameController::getInstance()->setUnlockRunes(true);
  std::vector<int> shown;
  std::function<void()> finish;
  GuideHooks::setNoviceGuide([&shown](int id, const Vec2&) { shown.push_back(id); });
  GuideHooks::setFinishingGuide([&](int id, const Vec2&, std::function<void()> done) {
    shown.push_back(id);
    finish = std::move(done);
  });
  DataController::setIsFinishGuide(BagSkillLayer::kPointsGuide, false);
  DataController::setIsFinishGuide(BagSkillLayer::kRunesGuide, false);
  open();
  EXPECT_EQ(shown, std::vector<int>{BagSkillLayer::kPointsGuide}) << "one guide at a time";
  ASSERT_TRUE(finish);
  finish();
  EXPECT_EQ(shown, (std::vector<int>{BagSkillLayer::kPointsGuide, BagSkillLayer::kRunesGuide}));

  shown.clear();
  DataController::setIsFinishGuide(BagSkillLayer::kPointsGuide, true);
  open();
  EXPECT_EQ(shown, std::vector<int>{BagSkillLayer::kRunesGuide}) << "the points guide was shown before";
  shown.clear();
  GameController::getInstance()->setUnlockRunes(false);
  open();
  EXPECT_TRUE(shown.empty());
  GuideHooks::setNoviceGuide({});
  GuideHooks::setFinishingGuide({});
}

// Raising an attribute plays "addred" for a red one and "addblue" for a blue one on track 1 of the
// start point.
TEST_F(SkillPage, RaisingAnAttributeLightsTheStartPointInItsColour)
{
  setHeroLevel(10);
  open();
  ASSERT_NE(page->getStartPointEffect(), nullptr);
  for (const auto& [index, animation] : {std::pair{0, "addred"}, std::pair{1, "addblue"}}) {
    page->upgradeAttributeAtIndex(index);
    spine::spTrackEntry* track = page->getStartPointEffect()->getCurrent(1);
    ASSERT_NE(track, nullptr) << animation;
    EXPECT_EQ(track->animation->name, animation);
  }
}

// A row's dot shows while neither of its skills is selected, always while both are locked, and goes
// once a skill of an open row is learned.
TEST_F(SkillPage, ARowsDotShowsUntilOneOfItsSkillsIsSelectedOrLearned)
{
  setLevels(3, 0);
  open();
  const auto dot = [this](int row) { return page->getRowDots().at(row)->isVisible(); };
  EXPECT_TRUE(dot(0));
  EXPECT_TRUE(dot(1));
  page->selectSkillAtIndex(2);  // row 1 is still locked
  ASSERT_TRUE(entry(2)->isSelected());
  EXPECT_TRUE(dot(1)) << "both locked";
  page->selectSkillAtIndex(0);
  EXPECT_FALSE(dot(0)) << "a skill of the open row is selected";
  page->learnSkillAtIndex(0);
  page->selectAttributeAtIndex(0);
  EXPECT_FALSE(dot(0)) << "a skill of the row is learned";
  EXPECT_TRUE(dot(1));
}

// The dream mode keeps its own skill tables only inside the dungeon; elsewhere it saves as mode 1.
TEST_F(SkillPage, TheDreamModeSavesAsTheMainModeOutsideTheDungeon)
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const int location = game->getLocation();
  struct Case {
    int mode, location, saved;
  };
  for (const Case c : {Case{2, 1, 1}, Case{2, SkillLayerRules::kDungeonLocation, 2}, Case{3, 1, 3}, Case{1, 2, 1}}) {
    game->setChooseVornMode(c.mode);
    game->setLocation(c.location);
    EXPECT_EQ(SkillLayerRules::saveMode(), c.saved) << c.mode << " at " << c.location;
  }
  game->setChooseVornMode(mode);
  game->setLocation(location);
}

// Only a fight (status 3) holds back the pair's bookkeeping; breaking away (4) does not.
TEST_F(SkillPage, BreakingAwayFromAFightLetsThePageSelectAndLearn)
{
  setLevels(3, 0);
  open();
  startFight(Hero::kEscaping);
  tapEntry(0);
  EXPECT_EQ(page->getSelectedSkillIndex(), 0);
  tapEntry(0);
  EXPECT_EQ(skill(kFirstActive)->getLevel(), 1);
}

// The rune box shows only while runes are open; a fitted rune of level 1 carries no mark.
TEST_F(SkillPage, TheRuneBoxWaitsForRunesAndMarksLevelsFromTwo)
{
  setLevels(3, 0);
  skill(kFirstActive)->setLevel(1);
  RunesData* rune = skills()->getRunes().at(0);
  rune->setLevel(1);
  rune->setInUse(true);
  GameController::getInstance()->setUnlockRunes(false);
  open();
  tapEntry(0);
  EXPECT_FALSE(page->getRuneNode()->isVisible()) << "runes are not open yet";
  GameController::getInstance()->setUnlockRunes(true);
  open();
  tapEntry(0);
  ASSERT_TRUE(page->getRuneNode()->isVisible());
  EXPECT_NE(page->getRuneBox()->getChildByName("RuneIcon"), nullptr);
  EXPECT_EQ(page->getRuneBox()->getChildByName("RuneLevel"), nullptr) << "level 1 is not marked";
}

// Nine active skills show the passive text in place of a mana cost; the others their cost.
TEST_F(SkillPage, NineActiveSkillsShowThePassiveTextInPlaceOfACost)
{
  open();
  const std::set<int> passive{2003, 2004, 2007, 2008, 2011, 2012, 2015, 2016, 2021};
  int checked = 0;
  for (SkillData* each : skills()->getActiveSkills()) {
    page->updateInfo(each);
    const bool listed = passive.count(each->getSkillId()) > 0;
    EXPECT_EQ(page->getPassiveLabel()->isVisible(), listed) << each->getSkillId();
    EXPECT_EQ(page->getManaNode()->isVisible(), !listed) << each->getSkillId();
    checked += listed;
  }
  EXPECT_EQ(checked, 9) << "all nine are in the skill table";
}

}  // namespace
