// The pet skill page: which skill each slot shows, the filled descriptions, and unlocking and
// raising skills with pet books, saved with the books in one transaction (also when killed).
#include "PetScreensSupport.h"
#include "cocos2d/testing/LogGuard.h"

#include "../support/HostileTables.h"
#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include "pets/PetSkillLayer.h"
#include "pets/PetSkillRules.h"

#include <tuple>

using namespace pettest;
USING_NS_CC;

namespace {

// Reads the table anew on each call and returns it by value, so a test can add or change rows in
// its own copy without touching what the next test sees.
ValueMap upgradeTable() { return petskill::readUpgradeTable(); }

// Slots 2 and up take skills 0, 1, 2 from the front of the list, while slots 0 and 1 take the last
// and the one before it.
TEST(PetSkillSlots, TheLastTwoSkillsSitAtTheBottomAndShortListsLeaveSlotsEmpty)
{
  struct Case {
    int slot;
    int listSize;
    // -1 means the slot stays empty, either because the list is too short or because the slot does
    // not exist.
    int skillIndex;
    // The place of the slot's level in the pet's record. It depends on the slot alone, not on how
    // many skills the list holds.
    int levelIndex;
  };
  // With 7 skills slot 0 shows skill 6, yet its level still sits at index 4. With 3 skills slot 0
  // is empty: the last skill, index 2, already stands in slot 4 and must not appear twice. Slot 5
  // is past the end, so both indexes are -1.
  const Case cases[] = {{0, 5, 4, 4}, {1, 5, 3, 3}, {2, 5, 0, 0}, {3, 5, 1, 1}, {4, 5, 2, 2},
                        {0, 7, 6, 4}, {1, 7, 5, 3}, {2, 7, 0, 0}, {4, 7, 2, 2},
                        {0, 3, -1, 4}, {3, 3, 1, 1}, {4, 3, 2, 2}, {1, 2, -1, 3}, {5, 5, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " of " + std::to_string(c.listSize));
    EXPECT_EQ(petskill::skillIndexOfSlot(c.slot, c.listSize), c.skillIndex);
    EXPECT_EQ(petskill::levelIndexOfSlot(c.slot), c.levelIndex);
  }
}

// Mode 2 is the one whose payment depends on the second argument: with 1 there it is paid as mode
// 1, with 2 it stays 2. Modes 1 and 3 come back unchanged.
TEST(PetSkillSlots, TheDreamModePaysWithModeOneOutsideTheDungeon)
{
  EXPECT_EQ(petskill::spendMode(2, 1), 1);
  EXPECT_EQ(petskill::spendMode(2, 2), 2);
  EXPECT_EQ(petskill::spendMode(1, 2), 1);
  EXPECT_EQ(petskill::spendMode(3, 1), 3);
}

// Language 1 is the one that gets the Chinese prefix; 0, 2 and 5 all fall back to LV.
TEST(PetSkillLevels, OnlySimplifiedChineseReadsTheChineseLevelFormat)
{
  const struct {
    int language;
    const char* shown;
  } cases[] = {{0, "LV.7"}, {1, "等级.7"}, {2, "LV.7"}, {5, "LV.7"}};
  for (const auto& c : cases) EXPECT_EQ(PetSkillLayer::levelText(7, c.language), c.shown) << c.language;
}

class PetSkillPage : public PetScreenTest {
 protected:
  // The base set-up runs first, then the mode is put back to 1, because a test here switches it to
  // 2 and the book counts below depend on it.
  void SetUp() override
  {
    PetScreenTest::SetUp();
    game()->setChooseVornMode(1);
  }
  static int books(int mode = 1) { return game()->getPetBook(mode); }
  // addPetBook takes a change, not a total, so the difference is passed: from 30 books to 100 it
  // adds 70, and from 100 to 30 it adds -70.
  static void setBooks(int mode, int amount) { game()->addPetBook(mode, amount - game()->getPetBook(mode)); }
};

TEST_F(PetSkillPage, DescriptionsTakeTheAbsoluteValueAtTheFirstPlaceholderOnly)
{
  PetSkillData* pounce = fox()->getPetSkillData(1001);
  ASSERT_NE(pounce, nullptr);
  // The table rule of skill 1001: value 1 is 150 + 10 per level above the first.
  pounce->setLevel(3);
  // Level 3 gives 150 + 2 * 10 = 170. The second |value1 stays in the text as it is, while |value2
  // is a placeholder of its own and is still filled.
  EXPECT_EQ(petskill::fillDescription("a |value1 b |value1 c |value2", *pounce), "a 170 b |value1 c 10");
  EXPECT_EQ(petskill::fillDescription("none here", *pounce), "none here");
  EXPECT_EQ(PetSkillLayer::getSkillDescription(nullptr), "");
}

// The root stands 120 above the bottom; a window more than 1136 + 120 high lifts it by half of the
// rest plus 30.
TEST_F(PetSkillPage, ATallWindowLiftsTheRootByHalfOfItsExtraHeight)
{
  // The view is shared by the whole process, so its design size, frame and policy are noted here
  // to be put back after each page is made.
  GLView* view = Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  const Size design = view->getDesignResolutionSize();
  const Size frame = view->getFrameSize();
  const ResolutionPolicy policy = view->getResolutionPolicy();
  // 1256 is the edge: 1136 + 120 is not more than 1136 + 120.
  for (const float frameHeight : {1136.0f, 1256.0f, 1400.0f}) {
    SCOPED_TRACE(frameHeight);
    view->setFrameSize(640, frameHeight);
    // With the width fixed at 640 on a frame 640 wide, the scale is 1 and the design height equals
    // the frame height.
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_WIDTH);
    const float height = Director::getInstance()->getWinSize().height;
    const Rect safe = Director::getInstance()->getSafeAreaRect();
    const float top = height - (safe.origin.y + safe.size.height);
    auto* page = PetSkillLayer::create();
    // The frame is restored before the assertion, since a failed ASSERT returns at once and would
    // leave the tall window to the tests that follow. The page has already been laid out by
    // create().
    view->setFrameSize(frame.width, frame.height);
    view->setDesignResolutionSize(design.width, design.height, policy);
    ASSERT_NE(page, nullptr);
    const float rest = height - top - 120 - 1136;
    // At 1400 with no unsafe strip on top, rest is 1400 - 120 - 1136 = 144 and the root stands at
    // 120 + (144 + 180) / 2 = 282. At 1256 rest is 0 and it stays at 120, so the lift starts with
    // a jump of 90 and does not grow from zero.
    EXPECT_FLOAT_EQ(page->getRoot()->getPositionY(), rest > 0 ? 120 + (rest + 120 + 60) / 2 : 120);
  }
}

TEST_F(PetSkillPage, ThePageOpensOnTheFirstSkillAndLocksWhatTheRecordHoldsAtZero)
{
  auto* page = PetSkillLayer::create();
  ASSERT_NE(page, nullptr);
  scene->addChild(page);
  driver.step(2);
  EXPECT_EQ(page->getSelectedSlot(), 2);
  // Levels 1, 0, 0, 1, 1: slots 0, 1 and 2 open, 3 and 4 locked; the fox is level 1 and its
  // second skill unlocks at level 5, so slot 2 can be raised and slot 3 not yet unlocked.
  ASSERT_NE(driver.findNode("PetSkillUpgrade"), nullptr);
  ASSERT_NE(dynamic_cast<Label*>(driver.findNode("PetSkillPrice")), nullptr);
  // priceOf takes the level being reached: raising from 1 to 2 costs priceOf(2), and unlocking,
  // from 0 to 1, costs priceOf(1).
  EXPECT_EQ(dynamic_cast<Label*>(driver.findNode("PetSkillPrice"))->getString(), std::to_string(priceOf(2)));
  page->refreshView(3);
  EXPECT_EQ(driver.findNode("PetSkillUpgrade"), nullptr);
  EXPECT_EQ(driver.findNode("PetSkillUnlock"), nullptr);
  auto* needs = dynamic_cast<Label*>(driver.findNode("PetSkillNeedsLevel"));
  ASSERT_NE(needs, nullptr);
  EXPECT_NE(needs->getString().find('5'), std::string::npos);
  // While the pet's level is too low there is no menu at all, so callers of getUpgradeMenu() must
  // expect null.
  EXPECT_EQ(page->getUpgradeMenu(), nullptr);

  // A locked skill shows the level-1 values now and the level-2 values next.
  PetSkillData* cheer = fox()->getPetSkillData(1002);
  // A separate skill object carries level 2, so the fox's own skill keeps its level while the
  // expected text is built.
  PetSkillData* two = PetSkillData::create(1002);
  two->setLevel(2);
  ASSERT_NE(driver.findNode("PetSkillNow"), nullptr);
  ASSERT_NE(driver.findNode("PetSkillNext"), nullptr);
  EXPECT_EQ(dynamic_cast<Label*>(driver.findNode("PetSkillNow"))->getString(), PetSkillLayer::getSkillDescription(cheer));
  EXPECT_EQ(dynamic_cast<Label*>(driver.findNode("PetSkillNext"))->getString(), PetSkillLayer::getSkillDescription(two));
  // Both wrap at 288 of their own points, drawn at 0.8 (a short text is not shrunk).
  for (const char* name : {"PetSkillNow", "PetSkillNext"}) {
    auto* words = dynamic_cast<Label*>(driver.findNode(name));
    EXPECT_FLOAT_EQ(words->getMaxLineWidth(), 288) << name;
    EXPECT_FLOAT_EQ(words->getScale(), 0.8f) << name;
  }
  // The same for 1003 in slot 4, whose text shows its growing value 1.
  page->refreshView(4);
  PetSkillData* mendOne = PetSkillData::create(1003);
  mendOne->setLevel(1);
  PetSkillData* mendTwo = PetSkillData::create(1003);
  mendTwo->setLevel(2);
  // Guards the two checks below: if both levels read the same, a page showing one text twice would
  // pass unnoticed.
  ASSERT_NE(PetSkillLayer::getSkillDescription(mendOne), PetSkillLayer::getSkillDescription(mendTwo));
  ASSERT_NE(driver.findNode("PetSkillNext"), nullptr);
  EXPECT_EQ(dynamic_cast<Label*>(driver.findNode("PetSkillNow"))->getString(), PetSkillLayer::getSkillDescription(mendOne));
  EXPECT_EQ(dynamic_cast<Label*>(driver.findNode("PetSkillNext"))->getString(), PetSkillLayer::getSkillDescription(mendTwo));
  page->refreshView(3);

  // Level 5 is exactly the unlock level, so the edge itself must already offer the button. The
  // page is refreshed afterwards to draw the new state.
  PetData::applyLevel(fox()->getPetData(), 5);
  page->refreshView(3);
  ASSERT_NE(driver.findNode("PetSkillUnlock"), nullptr);
  ASSERT_NE(dynamic_cast<Label*>(driver.findNode("PetSkillPrice")), nullptr);
  EXPECT_EQ(dynamic_cast<Label*>(driver.findNode("PetSkillPrice"))->getString(), std::to_string(priceOf(1)));
}

// Slot k's button stands in the column at (column width / 2 + 2, 160 k) and the glow of the
// selected slot at (column width / 2, 160 k).
TEST_F(PetSkillPage, TheSlotsStand160ApartFromTheColumnsFootAndTheGlowMarksTheSelectedOne)
{
  auto* page = PetSkillLayer::create();
  ASSERT_NE(page, nullptr);
  scene->addChild(page);
  driver.step(1);
  // Begins with the slot the page opens on, then goes to both ends of the column, where the glow
  // stands at 320, 0 and 640.
  for (const int selected : {2, 0, 4}) {
    SCOPED_TRACE(selected);
    page->refreshView(selected);
    Node* glow = driver.findNode("PetSkillGlow");
    ASSERT_NE(glow, nullptr);
    Node* column = glow->getParent();
    const float width = column->getContentSize().width;
    EXPECT_EQ(glow->getPosition(), Vec2(width / 2, 160.0f * selected));
    for (int k = 0; k < 5; ++k) {
      Node* button = driver.findNode("PetSkillSlot" + std::to_string(k));
      ASSERT_NE(button, nullptr) << k;
      // The button sits inside a parent of its own, and it is that parent which is placed in the
      // column, so the position is read there.
      ASSERT_EQ(button->getParent()->getParent(), column);
      EXPECT_EQ(button->getParent()->getPosition(), Vec2(width / 2 + 2, 160.0f * k)) << k;
    }
  }
}

// The price stands at (button x - 44, button y), anchored at its left middle, and ends before the
// button's word begins, for the raise and the unlock button alike.
TEST_F(PetSkillPage, ThePriceIsWrittenFrom44LeftOfTheButtonsMiddleClearOfItsWord)
{
  // Level 10 and 1000 books make sure that both the raise button of slot 2 and the unlock button
  // of slot 3 are offered.
  PetData::applyLevel(fox()->getPetData(), 10);
  setBooks(1, 1000);
  auto* page = PetSkillLayer::create();
  ASSERT_NE(page, nullptr);
  scene->addChild(page);
  driver.step(1);
  // Gives a node's rectangle in world space, because nodes with different parents cannot be
  // compared by their own coordinates.
  const auto box = [](Node* node) {
    return RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform());
  };
  // std::tuple deduces the literals as const char*, so entries with names of different lengths
  // share one type and can stand in one braced list.
  for (const auto& [slot, button, word] : {std::tuple{2, "PetSkillUpgrade", "910001"}, std::tuple{3, "PetSkillUnlock", "910000"}}) {
    SCOPED_TRACE(button);
    page->refreshView(slot);
    Menu* menu = page->getUpgradeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->getChildByName(button), nullptr);
    auto* price = dynamic_cast<Label*>(driver.findNode("PetSkillPrice"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getPosition(), menu->getPosition() - Vec2(44.0f, 0.0f));
    EXPECT_EQ(price->getAnchorPoint(), Vec2(0.0f, 0.5f));
    auto* shown = dynamic_cast<Label*>(driver.findNode("PetSkillButtonWord"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), LocalString::getLocalString(word));
    EXPECT_LT(box(price).getMaxX(), box(shown).getMinX()) << "the word stays readable";
    EXPECT_LE(box(shown).getMaxX(), box(menu->getChildByName(button)).getMaxX()) << "on the button";
  }
}

TEST_F(PetSkillPage, ExactlyThePriceRaisesTheSkillSavesBothAndPlaysTheEffectOnce)
{
  // Holding exactly the price tests the edge: an amount equal to the cost must be enough and must
  // leave 0 books.
  setBooks(1, priceOf(2));
  auto* page = PetSkillLayer::create();
  scene->addChild(page);
  driver.step(1);
  ASSERT_TRUE(press("PetSkillUpgrade"));
  EXPECT_EQ(books(), 0);
  EXPECT_EQ(fox()->getPetData()->skillLevels[0], 2);
  EXPECT_EQ(fox()->getPetSkillData(1001)->getLevel(), 2);
  EXPECT_EQ(foxColumn("skill_one_level"), "2");
  EXPECT_NE(driver.findNode("PetSkillUpgradeEffect"), nullptr);
  // Drawing the effect uses up the pending mark, so a later refresh does not start it again.
  EXPECT_FALSE(page->isEffectPending());
  page->refreshView(0);
  EXPECT_EQ(driver.findNode("PetSkillUpgradeEffect"), nullptr) << "another slot does not play it again";

  // One book short: the tip, and nothing changes.
  ASSERT_TRUE(press("PetSkillSlot2"));
  ASSERT_TRUE(press("PetSkillUpgrade"));
  EXPECT_EQ(fox()->getPetData()->skillLevels[0], 2);
  EXPECT_EQ(foxColumn("skill_one_level"), "2");
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("731014")));
}

TEST_F(PetSkillPage, UnlockingAndTheDreamModeInTownSpendModeOneBooks)
{
  PetData::applyLevel(fox()->getPetData(), 10);
  setBooks(1, 100);
  game()->setChooseVornMode(2);
  // Slot 4 keeps its level at index 2, hence skill_three_level; slot 0 below keeps its level at
  // index 4, hence skill_five_level. Mode 2 is chosen, yet the mode 1 books pay for both.
  ASSERT_EQ(petskill::raiseSkill(fox(), 4, upgradeTable()), petskill::Raise::Raised);
  EXPECT_EQ(books(1), 100 - priceOf(1));
  EXPECT_EQ(foxColumn("skill_three_level"), "1");
  ASSERT_EQ(petskill::raiseSkill(fox(), 0, upgradeTable()), petskill::Raise::Raised);
  EXPECT_EQ(foxColumn("skill_five_level"), "2");
  EXPECT_EQ(books(1), 100 - priceOf(1) - priceOf(2));

  // At the highest level nothing is offered or paid.
  fox()->getPetData()->skillLevels[1] = fox()->getPetSkillData(1002)->getMaxLevel();
  EXPECT_EQ(petskill::raiseSkill(fox(), 3, upgradeTable()), petskill::Raise::NotAllowed);
  // Even where the table prices the level past the highest.
  ValueMap beyond = upgradeTable();
  // Adds a row one level above the maximum for 1 book, a price within reach, so that the maximum
  // level itself has to cause the refusal.
  beyond[std::to_string(fox()->getPetSkillData(1002)->getMaxLevel() + 1)] = Value(ValueMap{{"levelupcost", Value(1)}});
  EXPECT_EQ(petskill::raiseSkill(fox(), 3, beyond), petskill::Raise::NotAllowed);
  EXPECT_EQ(books(1), 100 - priceOf(1) - priceOf(2));
  EXPECT_EQ(petskill::raiseSkill(nullptr, 2, upgradeTable()), petskill::Raise::NotAllowed);
}

TEST_F(PetSkillPage, UpgradePricesOutOfRangeAreRefusedByNameAndRaiseNothing)
{
  // Hand-made prices: "lots" books for level 1, -5 for 2, 2147483647 for 3, 20 for 4 and a row
  // keyed 1000 (levels 1 to 100, prices 0 to 1000000 books).
  test_support::HostileTables hostile;
  // The capture must be in place before the table is read, because the refusals checked at the end
  // are logged during that read.
  test_support::LogCapture log;
  const ValueMap table = petskill::readUpgradeTable();
  // A refused row is priced -1, which means not for sale and must not be taken as an amount to
  // pay. The good row 4 keeps its 20, so one bad row does not spoil the others.
  for (const auto& [level, price] : {std::pair{1, -1}, {2, -1}, {3, -1}, {4, 20}, {1000, -1}}) {
    EXPECT_EQ(petskill::priceOf(table, level), price) << level;
  }
  // Level and books are both ample, so the missing prices alone can be what stops the unlock in
  // slot 4 (row 1) and the raise in slot 2 (row 2).
  PetData::applyLevel(fox()->getPetData(), 10);
  setBooks(1, 100);
  EXPECT_EQ(petskill::raiseSkill(fox(), 4, table), petskill::Raise::NotAllowed) << "no free unlock";
  EXPECT_EQ(petskill::raiseSkill(fox(), 2, table), petskill::Raise::NotAllowed);
  EXPECT_EQ(books(1), 100);
  EXPECT_EQ(foxColumn("skill_three_level"), "0");
  for (const char* refused : {"row 1, key levelupcost: \"lots\" is not a whole number; the row is left out",
                              "row 2, key levelupcost: -5 is outside 0..1000000", "row 3, key levelupcost: 2147483647 is outside",
                              "row 1000: the key 1000 is outside 1..100"}) {
    EXPECT_TRUE(log.contains(std::string("table petskillupgrade.plist, ") + refused)) << refused;
  }
}

TEST_F(PetSkillPage, AFailedSaveLeavesTheSkillAndTheBooks)
{
  setBooks(1, 50);
  // Without its table the pet's row cannot be written, so the save fails after the raise has
  // passed its checks, which is why the result is NotSaved and not NotAllowed.
  query("drop table pet_attr");
  const cocos2d::testing::LogAllowance refused("no such table: pet_attr");
  EXPECT_EQ(petskill::raiseSkill(fox(), 2, upgradeTable()), petskill::Raise::NotSaved);
  // The level lives in two places, the pet's record and the skill object, and both must still show
  // 1 after the failure.
  EXPECT_EQ(fox()->getPetData()->skillLevels[0], 1);
  EXPECT_EQ(fox()->getPetSkillData(1001)->getLevel(), 1);
  EXPECT_EQ(books(), 50);
}

// Child: raises every skill of the fox one step at a time, until killed.
[[noreturn]] void raiseForever(int readyPipe)
{
  const ValueMap table = upgradeTable();
  Pet* pet = PetManager::getInstance()->getPetById(kFox);
  bool ready = false;
  for (;;) {
    for (int slot = 0; slot < petskill::kSlots; ++slot) {
      // Only a failed save ends the child. NotAllowed, as for a skill at its highest level, just
      // moves on to the next slot. _exit leaves without running exit handlers or static
      // destructors.
      if (petskill::raiseSkill(pet, slot, table) == petskill::Raise::NotSaved) _exit(2);
      if (!ready) {
        const char byte = 'r';
        // A single byte after the first attempt tells the reader of the pipe that the loop is
        // running; the flag keeps it from being sent again.
        if (write(readyPipe, &byte, 1) != 1) _exit(3);
        ready = true;
      }
    }
  }
}

TEST_F(PetSkillPage, AKilledRaiseKeepsTheBooksAndTheLevelsTogether)
{
  PetData::applyLevel(fox()->getPetData(), 10);
  // The row has to exist in pet_attr before the updates below, since an update of a missing row
  // changes nothing and reports no error.
  ASSERT_TRUE(pets()->savePet(fox()));
  const int start = 100000;
  const char* columns[] = {"skill_one_level", "skill_two_level", "skill_three_level", "skill_four_level", "skill_five_level"};
  const int startLevels[] = {1, 0, 0, 1, 1};
  // Different delays let the kill fall at different points of the writing.
  for (const int delayMs : {3, 17, 40}) {
    SCOPED_TRACE(delayMs);
    setBooks(1, start);
    for (int i = 0; i < 5; ++i) {
      query(std::string("update pet_attr set ") + columns[i] + " = " + std::to_string(startLevels[i]));
    }
    // SQLite connections must not be carried into a child process, so they are closed before it
    // starts.
    DBUtil::closeAll();
    ASSERT_TRUE(killWriterAfter(delayMs, raiseForever));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    int spent = 0;
    for (int i = 0; i < 5; ++i) {
      const int level = queryInt(std::string("select ") + columns[i] + " from pet_attr where id = 101");
      // Adds up the price of each level gained: from 1 to 4 that is priceOf(2) + priceOf(3) +
      // priceOf(4), and from 0 to 2 it is priceOf(1) + priceOf(2). A slot still at its start level
      // adds nothing.
      for (int l = startLevels[i] + 1; l <= level; ++l) spent += priceOf(l);
    }
    EXPECT_EQ(game()->getPetBook(1), start - spent) << "a raise was saved without its price, or the price without it";
  }
}

}  // namespace
