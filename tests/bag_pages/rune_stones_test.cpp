// The rune stones page: the row, the buttons, and every change made through them reaching the save.
#include "../bag/BagTestSupport.h"

#include "bag/BagRunesLayer.h"
#include "bag/RunesEntry.h"
#include "battle/RunesData.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "../support/KillChild.h"
#include "../support/RuneRaiseKill.h"
#include "PagesTestSupport.h"

using namespace bagtest;
USING_NS_CC;

namespace {

// Skill 2011 (kind 12, shown without its mana line) has runes 3002 and 3003; skill 2010 (kind 11)
// has rune 3004. Prices per level come from "rune.plist": 100, 200, 400 for 3002.
constexpr int kTwoRuneSkill = 2011;
constexpr int kManaSkill = 2010;

// Drives the page against the process-wide SkillManager and the save database. A case sets score
// or levels, opens the page, taps an entry of the row and presses a button, then compares the rune
// in memory, the score and the row read back by SQL. Each case starts with the runes locked and
// unused, and with both skills at level 1.
class RuneStones : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    ASSERT_TRUE(skills()->createTables());
    // Saving has to be on before the writes below, since the reset must reach the database as well
    // as the objects in memory.
    skills()->setSaveEnabled(true);
    skills()->reloadForMode(1, false);
    // Runes raised by earlier cases of this process start locked again.
    for (RunesData* each : skills()->getRunes()) {
      each->setLevel(0);
      each->setInUse(false);
    }
    // Resetting the objects alone would leave old levels in the table that savedLevel and
    // savedInUse read.
    ASSERT_TRUE(skills()->saveRuneRows(1, false));
    learn(kTwoRuneSkill);
    learn(kManaSkill);
  }
  // One case switches saving off. Restoring it here works even when that case stops early, and the
  // manager outlives the fixture.
  void TearDown() override { skills()->setSaveEnabled(true); }

  static SkillManager* skills() { return SkillManager::getInstance(); }
  // ASSERT macros need a void function and leave just this helper. A failure during SetUp still
  // stops the case, because googletest skips the body after a fatal failure there.
  static void learn(int skillId)
  {
    SkillData* skill = skills()->getSkillData(skillId);
    ASSERT_NE(skill, nullptr);
    skill->setLevel(1);
    ASSERT_TRUE(skills()->saveSkill(1, skill, false));
  }
  static RunesData* rune(int runeId)
  {
    for (RunesData* each : skills()->getRunes()) {
      if (each->getRuneId() == runeId) return each;
    }
    return nullptr;
  }
  // The score can only be added to, so the difference is added: going from 250 to 100 adds -150.
  static void setScore(int score) { game()->addRunesScore(1, score - game()->getRunesScore(1)); }
  // Reads the runes table instead of the RunesData object, so a match proves that the change was
  // written. The dream mode's rows are in runes_dl and are not seen here.
  static int savedLevel(int runeId) { return queryInt("select runes_level from runes where runes_id = " + std::to_string(runeId)); }
  static int savedInUse(int runeId) { return queryInt("select runes_judge_use from runes where runes_id = " + std::to_string(runeId)); }

  BagRunesLayer* open(int skillId)
  {
    BagRunesLayer* page = BagRunesLayer::open(skills()->getSkillData(skillId));
    driver.step(20);  // the opening animation
    return page;
  }
  // Sends a real touch to the middle of the entry. Index 0 is the empty rune, so the skill's own
  // runes start at 1.
  void tapEntry(BagRunesLayer* page, int index)
  {
    RunesEntry* entry = page->getEntries().at(index);
    driver.tap(worldOf(entry) + Vec2(entry->getContentSize() / 2));
    driver.step();
  }
  static bool slotShows(BagRunesLayer* page, const std::string& frame)
  {
    return pagestest::showsFrame(page->getUsedRuneSlot()->getChildByName("usedIcon"), frame);
  }
};

TEST_F(RuneStones, TheRowIsHeadedByTheEmptyRuneAndSpacedByTheRowWidth)
{
  BagRunesLayer* page = open(kTwoRuneSkill);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->getEntries().size(), 3);
  EXPECT_EQ(page->getEntries().at(0)->getData()->getRuneId(), BagRunesLayer::kEmptyRuneId);
  EXPECT_EQ(page->getEntries().at(1)->getData()->getRuneId(), 3002);
  EXPECT_EQ(page->getEntries().at(2)->getData()->getRuneId(), 3003);
  const float W = page->getPaper()->getContentSize().width;
  // The divisor counts the empty rune too: three entries give a spacing of 150.
  const int spacing = 450 / 3;
  for (int i = 0; i < 3; ++i) {
    // The two real runes are centred as a pair with one gap between them, and the empty rune hangs
    // one spacing to their left. On a paper 600 wide the entries would stand at 87, 237 and 387.
    EXPECT_FLOAT_EQ(page->getEntries().at(i)->getPositionX(), (W - (2 - 1) * spacing) / 2 + (i - 1) * spacing + 12) << i;
    EXPECT_FLOAT_EQ(page->getEntries().at(i)->getPositionY(), 395) << i;
  }
  EXPECT_TRUE(page->getEntries().at(0)->isSelected());
  EXPECT_TRUE(slotShows(page, "icon_rune_none.png"));
  // An active skill with no rune in use: nothing to switch off.
  EXPECT_FALSE(page->getUseItem()->isEnabled());
  EXPECT_FALSE(page->getUpgradeItem()->isEnabled());
  EXPECT_TRUE(page->getNoMpLabel()->isVisible());
  EXPECT_FALSE(page->getMpLine()->isVisible());
  EXPECT_EQ(page->getUseItem()->getParent()->getPosition(), Vec2(W * 0.5f, 62));
  EXPECT_EQ(page->getUpgradeItem()->getParent()->getPosition(), Vec2(W * 0.82f, 183));
}

// The rule depends on the skill id alone, so this runs without the fixture's scene or tables.
TEST(RuneStonesRules, NineSkillsShowNoManaLine)
{
  for (const int id : {2003, 2004, 2007, 2008, 2011, 2012, 2015, 2016, 2021}) EXPECT_TRUE(BagRunesLayer::hidesMpLine(id)) << id;
  for (const int id : {2001, 2002, 2005, 2010, 2017, 2020, 2022}) EXPECT_FALSE(BagRunesLayer::hidesMpLine(id)) << id;
}

// The skill's text wraps at 396 and the rune's at 404 of their own points before their 0.6.
TEST_F(RuneStones, TheDescriptionsWrapAt396And404BeforeTheirScale)
{
  BagRunesLayer* page = open(kTwoRuneSkill);
  ASSERT_NE(page, nullptr);
  tapEntry(page, 1);
  Label* skillText = nullptr;
  const std::string description = skills()->getSkillData(kTwoRuneSkill)->getSkillDescription();
  for (Node* child : page->getPaper()->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    // The label is recognised by its text, so the comparison needs the exact description of the
    // skill.
    if (label && label->getString() == description) skillText = label;
  }
  ASSERT_NE(skillText, nullptr);
  for (auto [label, width] : {std::pair{skillText, 396.0f}, std::pair{page->getDescriptionLabel(), 404.0f}}) {
    SCOPED_TRACE(label->getString());
    // The wrap width is in the label's unscaled points. On the paper the texts take at most 237.6
    // and 242.4 points, which is 0.6 of 396 and 404.
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), width);
    EXPECT_FLOAT_EQ(label->getScale(), 0.6f);
    EXPECT_LE(label->getContentSize().width, width + 0.5f);
  }
}

// The caption beside the upgrade button: 513077 for a locked rune, 513073 with the rune symbol and
// the price while it can be raised, 513076 above level 10; the empty rune has none.
TEST_F(RuneStones, TheUpgradeCaptionFollowsTheRunesLevel)
{
  // Flattens the caption into a list in child order, so comparing lists also checks that price,
  // symbol and word follow each other. A missing caption gives an empty list, as expected for the
  // empty rune.
  auto captions = [](BagRunesLayer* page) {
    std::vector<std::string> shown;
    Node* caption = page->getPaper()->getChildByTag(BagRunesLayer::kCaptionTag);
    if (!caption) return shown;
    for (Node* child : caption->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child)) shown.push_back(label->getString());
      if (pagestest::showsFrame(child, "symbol_gaming_rune.png")) shown.push_back("symbol");
    }
    return shown;
  };
  auto word = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  RunesData* first = rune(3002);
  ASSERT_NE(first, nullptr);
  // These levels are the edges of the rule: locked, the first and last that can be raised, and the
  // highest.
  for (const int level : {0, 1, 10, 11}) {
    SCOPED_TRACE(level);
    first->setLevel(level);
    BagRunesLayer* page = open(kTwoRuneSkill);
    ASSERT_NE(page, nullptr);
    tapEntry(page, 0);
    EXPECT_TRUE(captions(page).empty()) << "the empty rune";
    tapEntry(page, 1);
    ASSERT_EQ(page->getSelectedEntry()->getData()->getRuneId(), 3002);
    if (level == 0) {
      EXPECT_EQ(captions(page), std::vector<std::string>{word(513077)});
    } else if (level > 10) {
      EXPECT_EQ(captions(page), std::vector<std::string>{word(513076)});
    } else {
      EXPECT_EQ(captions(page), (std::vector<std::string>{std::to_string(first->getUnlockPrice()), "symbol", word(513073)}));
    }
    // The page goes before the next round, so the next tap meets a single page opened with the new
    // level.
    page->removeFromParent();
    driver.step();
  }
}

TEST_F(RuneStones, ASkillWithItsManaLineShowsTheCurrentCost)
{
  BagRunesLayer* page = open(kManaSkill);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->getMpLine()->isVisible());
  EXPECT_FALSE(page->getNoMpLabel()->isVisible());
  EXPECT_EQ(page->getEntries().size(), 2);
}

TEST_F(RuneStones, UnlockingWithExactlyThePriceSpendsItAllAndSavesTheRune)
{
  // Exactly the first price of 3002, so the comparison with the price has to accept equality. The
  // case with 99 covers the other side.
  setScore(100);
  BagRunesLayer* page = open(kTwoRuneSkill);
  tapEntry(page, 1);
  std::vector<int> sounds;
  // The listener is set after the tap, so the list holds the sounds of the press alone. It is
  // removed again because it refers to a local vector.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  ASSERT_TRUE(page->getEntries().at(1)->isSelected());
  EXPECT_FALSE(page->getEntries().at(0)->isSelected());
  EXPECT_EQ(page->getUseItem()->getNormalImage()->getChildren().size(), 1u) << "the price rides on the unlock button";
  EXPECT_FALSE(page->getUpgradeItem()->isEnabled()) << "a locked rune cannot be raised";
  page->pressUse();
  SoundController::setRequestListener({});
  EXPECT_EQ(sounds, std::vector<int>{148}) << "paying plays the gain sound";
  EXPECT_EQ(game()->getRunesScore(1), 0);
  EXPECT_EQ(rune(3002)->getLevel(), 1);
  EXPECT_EQ(savedLevel(3002), 1);
  EXPECT_EQ(page->getScoreLabel()->getString(), "0");
  EXPECT_TRUE(pagestest::showsFrame(page->getEntries().at(1)->getIcon(), "icon_rune_3002.png"));
}

// The dream mode (2) keeps its own tables for the dungeon; in town the page pays and unlocks in
// those of mode 1.
TEST_F(RuneStones, TheDreamModeInTownUnlocksInTheTablesOfModeOne)
{
  // Writes a known 0 into the dream mode's table first. The query at the end can then tell an
  // untouched row from one the page unlocked.
  rune(3002)->setLevel(0);
  ASSERT_TRUE(skills()->saveRuneRows(2, false));
  game()->setChooseVornMode(2);
  setScore(100);
  BagRunesLayer* page = open(kTwoRuneSkill);
  ASSERT_NE(page, nullptr);
  tapEntry(page, 1);
  page->pressUse();
  EXPECT_EQ(savedLevel(3002), 1);
  EXPECT_EQ(queryInt("select runes_level from runes_dl where runes_id = 3002"), 0);
  EXPECT_EQ(game()->getRunesScore(1), 0);
}

// The score line is 0.6 of its three parts' widths plus 18 wide and centred on the paper, for
// every score shown.
TEST_F(RuneStones, TheScoreLineIsCentredByItsRuleForEveryScore)
{
  // One digit and six digits make the score label differ in width, which a line centred for one
  // fixed width would not survive.
  for (const int score : {7, 123456}) {
    SCOPED_TRACE(score);
    setScore(score);
    BagRunesLayer* page = open(kTwoRuneSkill);
    ASSERT_NE(page, nullptr);
    Node* line = page->getScoreNode();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(page->getScoreLabel()->getString(), std::to_string(score));
    float parts = 0;
    for (Node* part : line->getChildren()) parts += part->getContentSize().width;
    ASSERT_EQ(line->getChildrenCount(), 3u);
    const float width = 0.6f * parts + 18;
    EXPECT_FLOAT_EQ(line->getContentSize().width, width);
    EXPECT_FLOAT_EQ(line->getContentSize().height, 50);
    EXPECT_FLOAT_EQ(line->getPositionX(), (page->getPaper()->getContentSize().width - width) / 2);
    page->removeFromParent();
  }
}

TEST_F(RuneStones, TooLittleScoreShowsTheTipAndChangesNothing)
{
  setScore(99);
  BagRunesLayer* page = open(kTwoRuneSkill);
  tapEntry(page, 1);
  page->pressUse();
  driver.step();
  EXPECT_EQ(game()->getRunesScore(1), 99);
  EXPECT_EQ(rune(3002)->getLevel(), 0);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("513067")));
}

TEST_F(RuneStones, UsingAndRaisingARuneShowsItInTheSlotWithItsMark)
{
  // Enough for the unlock and one raise, so the score must end at exactly 0.
  setScore(100 + 200);
  BagRunesLayer* page = open(kTwoRuneSkill);
  tapEntry(page, 1);
  page->pressUse();  // unlock: 100
  // The same button does both steps: the first press pays for the unlock, and the second finds the
  // rune unlocked and puts it to use.
  page->pressUse();  // put to use
  EXPECT_TRUE(rune(3002)->isInUse());
  EXPECT_EQ(savedInUse(3002), 1);
  EXPECT_TRUE(slotShows(page, "icon_rune_3002.png"));
  EXPECT_EQ(page->getUsedRuneSlot()->getChildByName("usedLevel"), nullptr) << "level 1 carries no mark";
  EXPECT_FALSE(page->getUseItem()->isEnabled()) << "the rune in use cannot be used again";
  ASSERT_TRUE(page->getUpgradeItem()->isEnabled());
  page->pressUpgrade();  // level 2: 200
  EXPECT_EQ(game()->getRunesScore(1), 0);
  EXPECT_EQ(savedLevel(3002), 2);
  auto* mark = dynamic_cast<Label*>(page->getUsedRuneSlot()->getChildByName("usedLevel"));
  ASSERT_NE(mark, nullptr);
  // The mark is the level minus one, so level 2 reads "+1". The slot and the entry in the row must
  // agree.
  EXPECT_EQ(mark->getString(), "+1");
  EXPECT_EQ(page->getEntries().at(1)->getLevelLabel()->getString(), "+1");

  // The empty rune switches it off again.
  tapEntry(page, 0);
  ASSERT_TRUE(page->getUseItem()->isEnabled());
  page->pressUse();
  EXPECT_FALSE(rune(3002)->isInUse());
  EXPECT_EQ(savedInUse(3002), 0);
  EXPECT_TRUE(slotShows(page, "icon_rune_none.png"));
}

TEST_F(RuneStones, ARuneInUseIsSelectedWhenThePageOpens)
{
  RunesData* second = rune(3003);
  // The rune is prepared through the manager, without the page's buttons, so the page has to find
  // the selection by itself when it opens.
  skills()->unlockRune(1, second);
  skills()->selectRune(1, second, kTwoRuneSkill);
  BagRunesLayer* page = open(kTwoRuneSkill);
  EXPECT_FALSE(page->getEntries().at(0)->isSelected());
  EXPECT_TRUE(page->getEntries().at(2)->isSelected());
  RunesEntry* entry = page->getEntries().at(2);
  // An entry's position is its left edge, so half its width is added to reach the middle the arrow
  // points at.
  EXPECT_FLOAT_EQ(page->getArrow()->getPositionX(), entry->getPositionX() + entry->getContentSize().width / 2);
  EXPECT_TRUE(slotShows(page, "icon_rune_3003.png"));
}

TEST_F(RuneStones, WriteFlagsThatDisagreeChangeNeitherScoreNorRune)
{
  setScore(500);
  // With saving off the payment and the unlock must both be refused. The 500 points cover the
  // price of 100, so the refusal cannot come from a lack of score.
  skills()->setSaveEnabled(false);
  BagRunesLayer* page = open(kTwoRuneSkill);
  tapEntry(page, 1);
  page->pressUse();
  EXPECT_EQ(game()->getRunesScore(1), 500);
  EXPECT_EQ(rune(3002)->getLevel(), 0);
  rune(3002)->setLevel(1);
  // The level was set behind the page's back, so the page must read it again before the upgrade is
  // tried. The raise would cost 200, which the score also covers.
  page->refreshData();
  page->pressUpgrade();
  EXPECT_EQ(game()->getRunesScore(1), 500) << "an upgrade waits for the flags too";
  EXPECT_EQ(rune(3002)->getLevel(), 1);
}

TEST_F(RuneStones, AnUnlearnedSkillOffersNoButton)
{
  SkillData* skill = skills()->getSkillData(kTwoRuneSkill);
  // Undoes in memory what SetUp learned. The entries can still be tapped, and each of them, the
  // empty rune included, must leave both buttons off.
  skill->setLevel(0);
  BagRunesLayer* page = open(kTwoRuneSkill);
  for (int i = 0; i < 3; ++i) {
    tapEntry(page, i);
    EXPECT_FALSE(page->getUseItem()->isEnabled()) << i;
    EXPECT_FALSE(page->getUpgradeItem()->isEnabled()) << i;
  }
}

TEST_F(RuneStones, TheNextLevelIsDescribedUpToLevelTen)
{
  BagRunesLayer* page = open(kTwoRuneSkill);
  tapEntry(page, 0);
  EXPECT_EQ(page->getDescriptionLabel()->getString(), "\n" + LocalString::getLocalString("450001"));
  RunesData* third = rune(3003);
  third->setLevel(1);
  tapEntry(page, 2);
  const std::string next = LocalString::getLocalString("513075");
  EXPECT_NE(page->getDescriptionLabel()->getString().find(next), std::string::npos);
  // Level 10 is the last one that can be raised, so the text must still announce a next level. At
  // 11 the announcement has to disappear.
  third->setLevel(10);
  page->refreshData();
  EXPECT_NE(page->getDescriptionLabel()->getString().find(next), std::string::npos) << "level 10 still has a next level";
  third->setLevel(11);
  page->refreshData();
  EXPECT_EQ(page->getDescriptionLabel()->getString().find(next), std::string::npos);
  EXPECT_TRUE(pagestest::showsFrame(page->getUpgradeItem()->getNormalImage(), "ui_rune_btn_arrow1.png"));
  EXPECT_FALSE(page->getUpgradeItem()->isEnabled()) << "level 11 is the highest";
  setScore(100000);
  // Calling the handler directly gets past the disabled button, so this tests the handler's own
  // limit. The large score rules out price as the reason nothing changes.
  page->pressUpgrade();
  EXPECT_EQ(third->getLevel(), 11) << "a press that still arrives changes nothing";
  EXPECT_EQ(game()->getRunesScore(1), 100000);
}

TEST_F(RuneStones, ATapOutsideThePaperClosesThePageAndTellsTheSkillPage)
{
  int told = 0;
  auto* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      BagRunesLayer::kClosedEvent, [&told](EventCustom*) { ++told; });
  BagRunesLayer* page = open(kTwoRuneSkill);
  // Closing takes the page off its parent, which could free it. The extra reference keeps the
  // later getParent calls valid until the release below.
  page->retain();
  const Rect paper = page->getPaper()->getBoundingBox();
  // A touch that starts on the paper and ends outside it keeps the page.
  driver.touchDown(Vec2(paper.getMidX(), paper.getMidY()));
  driver.touchUp(Vec2(paper.getMidX(), paper.getMinY() - 40));
  driver.step(20);
  EXPECT_NE(page->getParent(), nullptr);
  driver.tap(Vec2(paper.getMidX(), paper.getMinY() - 40));
  // A cocos2d interval action counts its first tick as zero time, so this step merely starts the
  // shrinking. The next two bring it to 0.19 s and 0.21 s, on either side of its 0.2 s.
  driver.step(1, 0.0f);
  // The paper shrinks away for 0.2 s first.
  driver.step(1, 0.19f);
  EXPECT_NE(page->getParent(), nullptr);
  EXPECT_EQ(told, 0);
  driver.step(1, 0.02f);
  EXPECT_EQ(page->getParent(), nullptr);
  EXPECT_EQ(told, 1);
  page->release();
  // The listener holds a reference to a local counter, so it must be gone before the case returns.
  Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(RuneStones, ANullSkillMakesNoPage) { EXPECT_EQ(BagRunesLayer::create(nullptr), nullptr); }

}  // namespace

namespace {

// Switches skill 2011 between its two runes forever, each switch saved.
[[noreturn]] void switchRunesForever(int readyPipe)
{
  SkillManager* skills = SkillManager::getInstance();
  const cocos2d::Vector<RunesData*> runes = skills->getRunesOfSkill(kTwoRuneSkill);
  for (int round = 0;; ++round) {
    skills->selectRune(1, runes.at(round % 2), kTwoRuneSkill);
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

// The score a rune of runeId costs raised one level at a time from level 1 up to level.
int paidUpTo(int runeId, int level)
{
  RunesData* record = RunesData::create(runeId);
  record->setLevel(1);
  int paid = 0;
  for (int l = 1; l < level; ++l) {
    paid += record->getUnlockPrice();
    record->setLevel(l + 1);
  }
  return paid;
}

constexpr int kRaisedRune = 3002;
constexpr int kRaiseStartScore = 1000000;

// After a kill, the saved score must equal the start score minus paidUpTo of the saved level. A
// score saved without its level, or a level without its payment, breaks that equation.
TEST_F(RuneStones, AKilledRaiseLeavesTheScorePaidForExactlyTheLevelsSaved)
{
  setScore(kRaiseStartScore);
  BagRunesLayer* page = open(kTwoRuneSkill);
  ASSERT_NE(page, nullptr);
  tapEntry(page, 1);
  page->pressUse();
  ASSERT_EQ(savedLevel(kRaisedRune), 1);
  // The unlock has just cost 100. Setting the score back makes level 1 match the full start score,
  // as paidUpTo expects.
  setScore(kRaiseStartScore);
  RuneRaiseKill test;
  test.rune = rune(kRaisedRune);
  test.topLevel = 11;
  test.startScore = kRaiseStartScore;
  // Raising through the page's own handler puts the payment and the level change of a real press
  // under the kill.
  test.raiseOnce = [page] { page->pressUpgrade(); };
  test.savedLevel = [] { return savedLevel(kRaisedRune); };
  test.score = [] { return game()->getRunesScore(1); };
  test.paidUpTo = [](int level) { return paidUpTo(kRaisedRune, level); };
  test.query = query;
  expectKilledRaisesPayForTheirLevels(test);
}

TEST_F(RuneStones, AKilledSwitchLeavesExactlyOneRuneInUse)
{
  // Both runes are unlocked up front, so the writer does nothing but switch between them.
  for (RunesData* each : skills()->getRunesOfSkill(kTwoRuneSkill)) skills()->unlockRune(1, each);
  // Different delays stop the writer at different points of its work.
  for (const int delayMs : {3, 11, 29}) {
    SCOPED_TRACE(delayMs);
    // An SQLite connection must not be carried into a forked process. The queries at the end of a
    // round open the database again, so this is repeated every round.
    DBUtil::closeAll();
    ASSERT_TRUE(killWriterAfter(delayMs, switchRunesForever));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    // A count of 0 would mean the old rune was cleared without the new one being set, and 2 the
    // reverse. Exactly 1 shows that a switch is saved as a whole.
    EXPECT_EQ(queryInt("select count(*) from runes where runes_id in (3002, 3003) and runes_judge_use = 1"), 1);
  }
}

}  // namespace
