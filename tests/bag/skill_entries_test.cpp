// The skill tree's entries on their own: an active skill's looks by its row and level, and an
// attribute row's plus button sliding in and out.
#include "SkillPageSupport.h"

#include "bag/AttributeEntry.h"
#include "bag/BagSkillLayer.h"
#include "bag/SkillEntry.h"
#include "cocos2d/testing/LogGuard.h"

#include "../support/LanguageFolder.h"
#include "../support/PlainApplication.h"
#include "../support/TestLanguages.h"

#include <algorithm>
#include <optional>
#include <set>

using namespace bagtest;
USING_NS_CC;

namespace {

class SkillEntries : public SkillPageTest {
 protected:
  void SetUp() override
  {
    SkillPageTest::SetUp();
    BagSkillLayer::loadSheets();  // the entries live in the open skill page
  }
  template <class Entry>
  Entry* place(Entry* entry)
  {
    entry->setPosition(100, 100);
    scene->addChild(entry);
    return entry;
  }
  // The level's place with the plus shown: 176, or, for words that would reach the plus at 196
  // from there, clear of it.
  static float besidePlus(Label* level)
  {
    const float half = level->getContentSize().width * level->getScaleX() / 2;
    return 176.0f + half <= 196.0f - AttributeEntry::kPlusGap ? 176.0f : 196.0f - AttributeEntry::kPlusGap - half;
  }
};

// The banner by type and state, the icon's look and the effects, for a row closed, open and
// learnable, and learned.
TEST_F(SkillEntries, AnActiveSkillLooksAsItsRowAndLevelSay)
{
  struct Case {
    int red;  // red points: 3 open row 0
    int level;
    int skill;
    const char* banner;
    bool locked, canLearn, bright, addable;
  };
  const Case cases[] = {
      {0, 0, kFirstActive, "ui_skill_banner_skill_red_unable.png", true, false, false, false},
      {3, 0, kFirstActive, "ui_skill_banner_skill_red_unable.png", false, true, false, true},
      {3, 1, kFirstActive, "ui_skill_banner_skill_red_enable.png", false, true, true, false},
      {30, 1, kFirstActive + 18, "ui_skill_banner_skill_blue_unable.png", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.red) + " red, level " + std::to_string(c.level) + ", skill " + std::to_string(c.skill));
    setLevels(c.red, 0);
    skill(c.skill)->setLevel(c.level);
    SkillEntry* entry = place(SkillEntry::create(skill(c.skill)));
    EXPECT_EQ(entry->getBannerFrame(), c.banner);
    EXPECT_EQ(entry->isLocked(), c.locked);
    EXPECT_EQ(entry->canLearn(), c.canLearn);
    EXPECT_EQ(entry->getIcon()->getOpacity(), c.bright ? 255 : 127);
    EXPECT_EQ(entry->getLockEffect()->isVisible(), c.locked);
    EXPECT_EQ(entry->getAddableEffect()->isVisible(), c.addable);
    skill(c.skill)->setLevel(0);
  }
}

// A closed row leaves the can-learn flag as it was; selecting a learnable unlearned skill shows
// the frame, but not during a fight.
TEST_F(SkillEntries, AClosedRowKeepsItsLearnFlagAndAFightHidesTheFrame)
{
  SkillEntry* entry = place(SkillEntry::create(skill(kFirstActive)));
  ASSERT_TRUE(entry->isLocked());
  entry->setSelected(true);
  EXPECT_FALSE(entry->getSelectFrame()->isVisible()) << "a closed row shows no frame";
  entry->setSelected(false);
  entry->setCanLearn(true);
  entry->setData(skill(kFirstActive));
  EXPECT_TRUE(entry->canLearn()) << "the row is still closed";

  setLevels(3, 0);
  entry->setData(skill(kFirstActive));
  entry->setSelected(true);
  EXPECT_TRUE(entry->getSelectFrame()->isVisible());
  entry->setSelected(false);
  EXPECT_FALSE(entry->getSelectFrame()->isVisible());
  startFight();
  entry->setData(skill(kFirstActive));
  EXPECT_FALSE(entry->getAddableEffect()->isVisible()) << "no hint during a fight";
  entry->setSelected(true);
  EXPECT_FALSE(entry->getSelectFrame()->isVisible());
}

// The plus button comes after the level slides left (0.125 s each) and goes before it slides
// back; a request for the state it is already in starts nothing.
TEST_F(SkillEntries, ThePlusFadesInAfterTheLevelSlidesAndOutBeforeItSlidesBack)
{
  AttributeEntry* row = place(AttributeEntry::create(skill(kRedAttribute)));
  const float h = row->getContentSize().height;
  Label* level = row->getLevelLabel();
  MenuItemSprite* plus = row->getUpgradeItem();
  EXPECT_EQ(level->getString(), "LV 0");
  EXPECT_EQ(level->getPosition(), Vec2(196, h / 2));
  EXPECT_EQ(row->getNameLabel()->getPosition(), Vec2(80, h / 2));
  EXPECT_FALSE(plus->isVisible());

  row->setSelected(true);
  EXPECT_TRUE(row->getSelectFrame()->isVisible());
  EXPECT_TRUE(plus->isVisible());
  EXPECT_EQ(plus->getPosition(), Vec2(196, h / 2));
  driver.step(6);  // 0.1 s
  EXPECT_GT(level->getPositionX(), besidePlus(level));
  EXPECT_EQ(plus->getOpacity(), 0);
  driver.step(12);  // 0.3 s
  EXPECT_EQ(level->getPosition(), Vec2(besidePlus(level), h / 2));
  EXPECT_EQ(plus->getOpacity(), 255);

  row->setLevel(1, 10);
  EXPECT_EQ(level->getString(), "LV 1");
  EXPECT_EQ(row->getNumberOfRunningActions(), 0) << "already shown";
  EXPECT_EQ(plus->getOpacity(), 255);

  row->setSelected(false);
  driver.step(6);
  EXPECT_TRUE(plus->isVisible());
  EXPECT_LT(plus->getOpacity(), 255);
  EXPECT_FLOAT_EQ(level->getPositionX(), besidePlus(level));
  driver.step(12);
  EXPECT_FALSE(plus->isVisible());
  EXPECT_EQ(level->getPosition(), Vec2(196, h / 2));
  row->setLevel(1, 10);
  EXPECT_EQ(row->getNumberOfRunningActions(), 0) << "already hidden";

  // During a fight selecting changes only the frame.
  startFight();
  row->setSelected(true);
  EXPECT_TRUE(row->getSelectFrame()->isVisible());
  EXPECT_FALSE(row->isUpgradeItemVisible());
}

// The selected row shows its plus only while a point is free (above 0; spent points beyond the
// hero's level leave fewer than none) and its level is below the maximum.
TEST_F(SkillEntries, ThePlusNeedsAFreePointAndALevelBelowTheMaximum)
{
  struct Case {
    int heroLevel;  // 3 points are spent: free = heroLevel - 3
    int level, maxLevel;
    bool plus;
  };
  for (const Case c : {Case{2, 2, 10, false}, Case{3, 2, 10, false}, Case{4, 2, 10, true}, Case{4, 9, 10, true},
                       Case{4, 10, 10, false}}) {
    SCOPED_TRACE(::testing::Message() << c.heroLevel << " " << c.level << "/" << c.maxLevel);
    setLevels(2, 1);
    setHeroLevel(c.heroLevel);
    ASSERT_EQ(skills()->getSkillPoints(), c.heroLevel - 3);
    AttributeEntry* row = place(AttributeEntry::create(skill(kRedAttribute)));
    row->setLevel(c.level, c.maxLevel);
    row->setSelected(true);
    EXPECT_EQ(row->isUpgradeItemVisible(), c.plus);
    driver.step(18);
    EXPECT_EQ(row->getUpgradeItem()->isVisible(), c.plus);
    EXPECT_EQ(row->getLevelLabel()->getPositionX() == 196, !c.plus);
    row->removeFromParent();
  }
}

// Only the selected, learnable and unlearned entry learns on a tap; every other tap selects. While
// the unlock runs, taps and highlights change nothing.
TEST_F(SkillEntries, ASecondTapLearnsOnlyBelowLevelOneAndTheUnlockIgnoresTapsAndHighlights)
{
  setLevels(3, 0);
  SkillEntry* entry = place(SkillEntry::create(skill(kFirstActive)));
  int selects = 0;
  int learns = 0;
  entry->setSelectCallback([&](Node*) { ++selects; });
  entry->setUpgradeCallback([&](Node*) { ++learns; });
  const auto tap = [&] { entry->tapAt(middleOf(entry)); };
  tap();
  EXPECT_EQ(selects, 1) << "not selected yet";
  entry->setSelected(true);
  ASSERT_TRUE(entry->getSelectFrame()->isVisible());
  tap();
  EXPECT_EQ(learns, 1);
  EXPECT_EQ(selects, 1);
  EXPECT_FALSE(entry->getSelectFrame()->isVisible());
  EXPECT_TRUE(entry->getLearnEffect()->isVisible());
  skill(kFirstActive)->setLevel(1);
  entry->setData(skill(kFirstActive));
  tap();
  EXPECT_EQ(learns, 1) << "level 1 is learned";
  EXPECT_EQ(selects, 2);
  entry->setSelected(false);
  entry->setSelected(true);
  EXPECT_FALSE(entry->getSelectFrame()->isVisible()) << "a learned skill shows no frame";

  setLevels(0, 0);
  skill(kFirstActive)->setLevel(0);
  SkillEntry* closed = place(SkillEntry::create(skill(kFirstActive)));
  ASSERT_TRUE(closed->isLocked());
  int unlocked = 0;
  int closedTaps = 0;
  closed->setSelectCallback([&](Node*) { ++closedTaps; });
  closed->unlock([&] { ++unlocked; });
  ASSERT_TRUE(closed->isUnlocking());
  closed->tapAt(middleOf(closed));
  closed->setHighlight(true, true);
  EXPECT_EQ(closedTaps, 0);
  EXPECT_EQ(closed->getIcon()->getOpacity(), 127);
  EXPECT_FALSE(closed->getAddableEffect()->isVisible());
  driver.step(120);
  EXPECT_FALSE(closed->isUnlocking());
  EXPECT_EQ(unlocked, 1);
  closed->setHighlight(true, true);
  EXPECT_EQ(closed->getIcon()->getOpacity(), 255);
  EXPECT_TRUE(closed->getAddableEffect()->isVisible());
}

// With the other skill of its pair learned, an open row's skill is grey with no hint; the select
// effect shows only while selected; during a fight a second tap neither learns nor selects, and a
// tap ending outside the entry does nothing.
TEST_F(SkillEntries, TheOtherOfALearnedPairIsGreyAndAFightOrAMissedTapDoesNothing)
{
  setLevels(3, 0);
  skill(kFirstActive)->setLevel(1);
  SkillEntry* other = place(SkillEntry::create(skill(kFirstActive + 1)));
  EXPECT_FALSE(other->isLocked());
  EXPECT_FALSE(other->canLearn());
  EXPECT_EQ(other->getBannerFrame(), "ui_skill_banner_skill_red_unable.png");
  EXPECT_EQ(other->getIcon()->getOpacity(), 127);
  EXPECT_FALSE(other->getAddableEffect()->isVisible());
  skill(kFirstActive)->setLevel(0);

  SkillEntry* entry = place(SkillEntry::create(skill(kFirstActive)));
  int selects = 0;
  int learns = 0;
  entry->setSelectCallback([&](Node*) { ++selects; });
  entry->setUpgradeCallback([&](Node*) { ++learns; });
  EXPECT_FALSE(entry->getSelectEffect()->isVisible()) << "not at creation";
  entry->setSelected(true);
  EXPECT_TRUE(entry->getSelectEffect()->isVisible());
  const Rect box = entry->getBoundingBox();
  entry->tapAt(entry->getParent()->convertToWorldSpace(Vec2(box.getMaxX() + 1, box.getMidY())));
  EXPECT_EQ(selects + learns, 0) << "a tap ending outside";
  startFight();
  entry->tapAt(middleOf(entry));
  EXPECT_EQ(learns, 0);
  EXPECT_EQ(selects, 0);
  EXPECT_FALSE(entry->getLearnEffect()->isVisible());
  entry->setSelected(false);
  EXPECT_FALSE(entry->getSelectEffect()->isVisible());
}

// Red for types 11 and 12, blue for 21 and 22, no colour for any other type.
TEST_F(SkillEntries, TheBannerColourFollowsTheType)
{
  SkillEntry* entry = place(SkillEntry::create(skill(kFirstActive)));
  const std::pair<int, const char*> cases[] = {{11, "ui_skill_banner_skill_red_unable.png"},
                                               {12, "ui_skill_banner_skill_red_unable.png"},
                                               {21, "ui_skill_banner_skill_blue_unable.png"},
                                               {22, "ui_skill_banner_skill_blue_unable.png"},
                                               {10, "ui_skill_banner_skill__unable.png"}};
  for (const auto& [type, frame] : cases) {
    // Type 10 is a passive's: no entry has it, and its banner is looked for in vain.
    std::optional<cocos2d::testing::LogAllowance> noBanner;
    if (type == 10) noBanner.emplace(std::string("frame '") + frame + "' not found");
    entry->setType(type);
    EXPECT_EQ(entry->getBannerFrame(), frame) << type;
  }
}

// A learned skill whose row closes again (its points taken back) keeps its learn flag, yet its
// banner is "unable" while the row is closed.
TEST_F(SkillEntries, ALearnedSkillInAClosedRowShowsTheUnableBanner)
{
  setLevels(3, 0);
  skill(kFirstActive)->setLevel(1);
  SkillEntry* entry = place(SkillEntry::create(skill(kFirstActive)));
  ASSERT_EQ(entry->getBannerFrame(), "ui_skill_banner_skill_red_enable.png");
  setLevels(0, 0);
  entry->setData(skill(kFirstActive));
  ASSERT_TRUE(entry->isLocked());
  ASSERT_TRUE(entry->canLearn());
  EXPECT_EQ(entry->getBannerFrame(), "ui_skill_banner_skill_red_unable.png");
  skill(kFirstActive)->setLevel(0);
}

// The slide and the fade take 0.125 s each. An action's first frame counts no time, so after n
// frames (n - 1) / 60 s have passed.
TEST_F(SkillEntries, ThePlusSlidesAndFadesAnEighthOfASecondEach)
{
  AttributeEntry* row = place(AttributeEntry::create(skill(kRedAttribute)));
  Label* level = row->getLevelLabel();
  MenuItemSprite* plus = row->getUpgradeItem();
  row->setSelected(true);
  driver.step(8);  // 7/60 s
  EXPECT_GT(level->getPositionX(), besidePlus(level));
  EXPECT_EQ(plus->getOpacity(), 0);
  driver.step(1);  // 8/60 s
  EXPECT_FLOAT_EQ(level->getPositionX(), besidePlus(level));
  driver.step(5);  // 13/60 s
  EXPECT_LT(plus->getOpacity(), 255);
  driver.step(3);  // 16/60 s
  EXPECT_EQ(plus->getOpacity(), 255);

  row->setSelected(false);
  driver.step(8);
  EXPECT_TRUE(plus->isVisible()) << "still fading out";
  driver.step(1);
  EXPECT_FALSE(plus->isVisible());
  EXPECT_LT(level->getPositionX(), 196.0f);
  driver.step(8);
  EXPECT_FLOAT_EQ(level->getPositionX(), 196.0f);
}

// A row deselected and selected again while its plus is still fading out ends with the plus
// shown beside the level, and deselected again while the plus fades in ends with it hidden.
TEST_F(SkillEntries, AReselectionDuringTheFadeOutEndsWithThePlusShown)
{
  AttributeEntry* row = place(AttributeEntry::create(skill(kRedAttribute)));
  const float h = row->getContentSize().height;
  Label* level = row->getLevelLabel();
  MenuItemSprite* plus = row->getUpgradeItem();
  row->setSelected(true);
  driver.step(30);
  ASSERT_EQ(plus->getOpacity(), 255);
  row->setSelected(false);
  driver.step(6);  // 0.083 s into the fade-out
  ASSERT_TRUE(plus->isVisible());
  row->setSelected(true);
  driver.step(30);
  EXPECT_TRUE(row->isUpgradeItemVisible());
  EXPECT_TRUE(plus->isVisible());
  EXPECT_EQ(plus->getOpacity(), 255);
  EXPECT_EQ(level->getPosition(), Vec2(besidePlus(level), h / 2));

  row->setSelected(false);
  driver.step(6);
  row->setSelected(true);
  driver.step(3);
  row->setSelected(false);
  driver.step(30);
  EXPECT_FALSE(row->isUpgradeItemVisible());
  EXPECT_FALSE(plus->isVisible());
  EXPECT_EQ(level->getPosition(), Vec2(196, h / 2));
}

// The name is drawn at 0.85, or 0.65 in German and Russian.
TEST_F(SkillEntries, TheNameIsSmallerInGermanAndRussian)
{
  test_support::PlainApplication app;  // the language is the application's
  const std::pair<const char*, float> cases[] = {{"en_US.UTF-8", 0.85f}, {"de_DE.UTF-8", 0.65f}, {"ru_RU.UTF-8", 0.65f}};
  for (const auto& [locale, scale] : cases) {
    test_support::useLocale(locale);
    AttributeEntry* row = place(AttributeEntry::create(skill(kRedAttribute)));
    EXPECT_FLOAT_EQ(row->getNameLabel()->getScale(), scale) << locale;
  }
  test_support::useLocale("en_US.UTF-8");
}

// The level is written in the player's language, and with the plus shown it keeps clear of it:
// at 176 where its words fit, further left where they are wider; the last level below the top is
// the widest that shows the plus.
TEST_F(SkillEntries, TheLevelSpeaksThePlayersLanguageAndKeepsClearOfThePlus)
{
  test_support::PlainApplication app;  // the language is the application's
  struct Case {
    const char* locale;
    const char* word;  // the level's words before the number
  };
  const Case cases[] = {{"en_US.UTF-8", "LV "}, {"zh_CN.UTF-8", "等级 "}, {"de_DE.UTF-8", "Stf. "}, {"ru_RU.UTF-8", "Ур. "}};
  for (const Case& c : cases) {
    test_support::useLocale(c.locale);
    const test_support::LanguageFolder folder;
    for (int level : {7, skill(kRedAttribute)->getMaxLevel() - 1}) {
      SCOPED_TRACE(std::string(c.locale) + " level " + std::to_string(level));
      setHeroLevel(level + 1);
      setLevels(level, 0);
      AttributeEntry* row = place(AttributeEntry::create(skill(kRedAttribute)));
      Label* label = row->getLevelLabel();
      EXPECT_EQ(label->getString(), c.word + std::to_string(level));
      row->setSelected(true);
      if (!row->getUpgradeItem()->isVisible()) {
        ADD_FAILURE() << "no plus";
        continue;
      }
      driver.step(12);
      const float half = label->getContentSize().width * label->getScaleX() / 2;
      const float plusLeft = row->getUpgradeItem()->getPositionX();
      EXPECT_LE(label->getPositionX() + half, plusLeft - AttributeEntry::kPlusGap) << label->getString();
      if (176.0f + half <= plusLeft - AttributeEntry::kPlusGap) {
        EXPECT_FLOAT_EQ(label->getPositionX(), 176.0f) << label->getString();
      } else {
        EXPECT_FLOAT_EQ(label->getPositionX() + half, plusLeft - AttributeEntry::kPlusGap) << label->getString();
      }
    }
  }
  setLevels(0, 0);
  setHeroLevel(6);
  test_support::useLocale("en_US.UTF-8");
}

// A new row shows no select frame; a touch selects it only when it ends on the row.
TEST_F(SkillEntries, AnAttributeRowIsSelectedOnlyByATouchEndedOnIt)
{
  AttributeEntry* row = place(AttributeEntry::create(skill(kRedAttribute)));
  EXPECT_FALSE(row->getSelectFrame()->isVisible());
  int selected = 0;
  row->setSelectCallback([&selected](Node*) { ++selected; });
  const Rect box(row->getParent()->convertToWorldSpace(row->getPosition()), row->getContentSize());
  const Vec2 on(box.getMinX() + 20, box.getMidY());
  const Vec2 off(box.getMinX() - 5, box.getMidY());
  driver.touchDown(on);
  driver.touchMove(off);
  driver.touchUp(off);
  driver.step(1);
  EXPECT_EQ(selected, 0) << "ended off the row";
  driver.touchDown(on);
  driver.touchUp(on);
  driver.step(1);
  EXPECT_EQ(selected, 1);
}

// A blue attribute (type 20) takes the blue banner, a red one (type 10) the red.
TEST_F(SkillEntries, AnAttributeTakesTheBannerOfItsColour)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_package_skill.plist");  // the page's sheet
  const std::pair<int, const char*> cases[] = {{kRedAttribute, "ui_skill_banner_attribute_red.png"},
                                               {kBlueAttribute, "ui_skill_banner_attribute_blue.png"}};
  for (const auto& [id, frame] : cases) {
    AttributeEntry* row = place(AttributeEntry::create(skill(id)));
    EXPECT_TRUE(showsFrame(row->getBanner(), frame)) << frame;
  }
}


// The skill tree's effects are read from their files once: every effect of every entry shows the
// same skeleton data, each with a pose of its own.
TEST_F(SkillEntries, EveryEffectOfEveryEntrySharesOneSkeletonRecord)
{
  setLevels(3, 0);
  SkillEntry* first = place(SkillEntry::create(skill(kFirstActive)));
  SkillEntry* second = place(SkillEntry::create(skill(kFirstActive + 1)));
  ASSERT_NE(first->getLockEffect(), nullptr);
  spine::spSkeletonData* shared = first->getLockEffect()->getSkeletonData();
  ASSERT_NE(shared, nullptr);
  std::set<spine::spSkeleton*> poses;
  for (SkillEntry* entry : {first, second}) {
    for (spine::SkeletonAnimation* effect :
         {entry->getLockEffect(), entry->getSelectEffect(), entry->getAddableEffect(), entry->getLearnEffect()}) {
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(effect->getSkeletonData(), shared);
      poses.insert(effect->getSkeleton());
    }
  }
  EXPECT_EQ(poses.size(), 8u) << "each effect plays on its own skeleton";
  // Each still plays its own animation: the second's select effect selected, the first's not.
  second->setSelected(true);
  EXPECT_TRUE(second->getSelectEffect()->isVisible());
  EXPECT_FALSE(first->getSelectEffect()->isVisible());
}

}  // namespace
