// The difficulty select over a plain scene: what each mode's panel shows and covers, what a tap
// stores and tells the entrance, the refusals and the ways it closes; screen checks in both languages.
#include "../support/FreshGameTables.h"
#include "../support/ScreenCheck.h"
#include "ModesScreenSupport.h"

#include "modes/SelectModeLayer.h"
#include "state/GameController.h"
#include "town/GameModeInfer.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <cmath>

// Drives the difficulty select layer through a headless driver and checks both what it shows and
// what it writes to the game state. A test first sets the progress and the chosen difficulty, then
// opens the layer, because these values decide its covers, disabled entries and scroll position.
// Taps then travel through the driver, and the results are read from GameController, from the
// layer itself and from an entrance that counts its refreshes. Layers stay retained until
// teardown, so a test can still question one that has closed itself. The language tests reuse the
// same fixture for screenshots and label geometry.
USING_NS_CC;

namespace {

// Replaces the entrance's refresh with a counter, so a test can tell one notification from none or
// from a repeat.
struct CountingEntrance : GameModeInfer {
  void refreshDifficultySign() override { ++calls; }
  int calls = 0;
};

class SelectMode : public ::testing::Test {
 protected:
  // The tables are opened before any layer exists, and one frame is stepped with the still empty
  // scene running.
  void SetUp() override
  {
    openFreshGameTables();
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step();
  }
  // Game state: the normal descent's unlocked and finished difficulty, the dream's unlocked one.
  void progress(int chosenMode, int normalUnlocked, int normalFinished, int dreamUnlocked)
  {
    // The chosen difficulty is not touched here: a test that depends on it sets it separately,
    // before opening the layer.
    GameController* game = GameController::getInstance();
    game->setChooseVornMode(chosenMode);
    game->setUnlockDifficulty(1, normalUnlocked);
    game->updateFinishDifficulty(1, normalFinished);
    game->setUnlockDifficulty(2, dreamUnlocked);
  }
  // Returns the layer with an extra reference on top of the scene's. The caller owes a release,
  // which openKept arranges by recording the layer.
  SelectModeLayer* open()
  {
    SelectModeLayer* layer = SelectModeLayer::create(&entrance);
    layer->retain();
    scene->addChild(layer, SelectModeLayer::kZOrder);
    driver.step(60);  // slid in and settled
    return layer;
  }
  void TearDown() override
  {
    // Balances the retain made in open; a layer that has already left the scene is held by this
    // reference until now.
    for (SelectModeLayer* layer : opened) layer->release();
  }
  SelectModeLayer* openKept()
  {
    SelectModeLayer* layer = open();
    opened.push_back(layer);
    return layer;
  }
  void tapItem(SelectModeLayer* layer, int difficulty) { modes_test::tapCentre(driver, layer->getItem(difficulty), 30); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  CountingEntrance entrance;
  std::vector<SelectModeLayer*> opened;
};

TEST_F(SelectMode, ANormalTapStoresTheDifficultyTellsTheEntranceOnceAndSlidesOut)
{
  // Unlocked up to 3, so entry 4 alone is covered. Entry 1 is disabled for another reason: it is
  // the current choice.
  progress(1, 3, 2, 1);
  GameController::getInstance()->setChooseDifficulty(1, 1);
  SelectModeLayer* layer = openKept();
  ASSERT_NE(layer->getPanel(), nullptr);
  EXPECT_FALSE(layer->getItem(1)->isEnabled()) << "the chosen difficulty wears the chosen look";
  EXPECT_TRUE(layer->getItem(2)->isEnabled());
  EXPECT_TRUE(layer->getItem(3)->isEnabled());
  EXPECT_FALSE(layer->getItem(4)->isEnabled()) << "purgatory is locked";
  EXPECT_NE(layer->getCover(4), nullptr);
  EXPECT_EQ(layer->getCover(3), nullptr);

  tapItem(layer, 3);
  EXPECT_EQ(GameController::getInstance()->getChooseDifficulty(1), 3);
  EXPECT_EQ(entrance.calls, 1);
  EXPECT_EQ(layer->getPanel(), nullptr) << "the panel slid out";
  // Reading the parent after the layer has removed itself relies on the reference taken in open.
  EXPECT_EQ(layer->getParent(), nullptr) << "the emptied layer left the scene";
}

TEST_F(SelectMode, LockedAndRefusedEntriesStoreNothing)
{
  progress(1, 1, 1, 1);
  GameController::getInstance()->setChooseDifficulty(1, 1);
  SelectModeLayer* normal = openKept();
  for (int k = 2; k <= 4; ++k) EXPECT_NE(normal->getCover(k), nullptr) << k;
  tapItem(normal, 2);
  EXPECT_EQ(GameController::getInstance()->getChooseDifficulty(1), 1);
  EXPECT_EQ(entrance.calls, 0);
  EXPECT_NE(normal->getPanel(), nullptr) << "a covered entry is not a tap outside";

  // The dream's nightmare is refused with a tip until the normal descent's infernal is finished,
  // even once the dream itself has unlocked it.
  normal->dismissSelectModeNode();
  // Gives the dismissed layer time to go before the next one opens at the same z-order.
  driver.step(20);
  // The dream has unlocked 2, so its second entry has no cover, but the normal descent has
  // finished only 2. The tap therefore gets a tip instead of storing 2.
  progress(2, 4, 2, 2);
  GameController::getInstance()->setChooseDifficulty(2, 1);
  SelectModeLayer* dream = openKept();
  EXPECT_EQ(dream->getShownMode(), 2);
  EXPECT_EQ(dream->getItem(3), nullptr) << "the dream has two difficulties";
  EXPECT_EQ(dream->getCover(2), nullptr);
  tapItem(dream, 2);
  EXPECT_TRUE(modes_test::tipShown());
  EXPECT_EQ(GameController::getInstance()->getChooseDifficulty(2), 1);
  // The counter runs over the whole test, so zero here covers the locked tap and the refused one.
  EXPECT_EQ(entrance.calls, 0);

  // A chosen difficulty that is covered now still wears the chosen look and cannot be tapped.
  dream->dismissSelectModeNode();
  driver.step(20);
  progress(2, 4, 2, 1);
  GameController::getInstance()->setChooseDifficulty(2, 2);
  SelectModeLayer* covered = openKept();
  EXPECT_NE(covered->getCover(2), nullptr);
  EXPECT_FALSE(covered->getItem(2)->isEnabled());
  EXPECT_TRUE(covered->getItem(1)->isEnabled());
}

TEST_F(SelectMode, TheDreamsNightmareOpensOnceTheNormalInfernalIsFinished)
{
  // The dream's own unlocked value stays at 1; the normal descent's finished 3 is what lifts the
  // cover. With finished 2 and the same unlocked value, the entry is covered.
  progress(2, 4, 3, 1);
  GameController::getInstance()->setChooseDifficulty(2, 1);
  SelectModeLayer* dream = openKept();
  EXPECT_EQ(dream->getCover(2), nullptr);
  tapItem(dream, 2);
  EXPECT_FALSE(modes_test::tipShown());
  EXPECT_EQ(GameController::getInstance()->getChooseDifficulty(2), 2);
  EXPECT_EQ(entrance.calls, 1);
}

TEST_F(SelectMode, OtherModesShowTheNormalDescentAndPurgatoryOpensScrolled)
{
  // Mode 3 has no panel of its own here: it shows mode 1's entries, and mode 1's chosen 4 decides
  // that the second page opens first.
  progress(3, 4, 4, 1);
  GameController::getInstance()->setChooseDifficulty(1, 4);
  SelectModeLayer* layer = openKept();
  EXPECT_EQ(layer->getShownMode(), 1);
  EXPECT_TRUE(layer->isScrolledDown());
  EXPECT_TRUE(layer->getSecondPage()->isVisible());
  EXPECT_FALSE(layer->getFirstPage()->isVisible());
  EXPECT_TRUE(layer->getUpMenu()->isVisible());
  EXPECT_FALSE(layer->getDownMenu()->isVisible());

  // Scrolling back shows entries 1 to 3 and the down button.
  const Vec2 up = layer->getUpMenu()->getPosition();
  // The menu's position is a point in the panel's space, while the driver taps in world space.
  driver.tap(layer->getPanel()->convertToWorldSpace(up));
  driver.step(30);
  EXPECT_FALSE(layer->isScrolledDown());
  EXPECT_TRUE(layer->getFirstPage()->isVisible());
  EXPECT_TRUE(layer->getDownMenu()->isVisible());
  EXPECT_FALSE(layer->getUpMenu()->isVisible());

  tapItem(layer, 2);
  EXPECT_EQ(GameController::getInstance()->getChooseDifficulty(1), 2) << "stored under the normal descent";
  EXPECT_EQ(GameController::getInstance()->getChooseVornMode(), 3) << "the mode itself is not changed";
}

TEST_F(SelectMode, TheTopBandAndAKeyCloseWithoutAChange)
{
  progress(1, 4, 4, 1);
  GameController::getInstance()->setChooseDifficulty(1, 2);
  SelectModeLayer* layer = openKept();
  Node* background = layer->getPanel()->getChildByTag(SelectModeLayer::kBackgroundTag);
  const Vec2 centre = background->getPosition();
  const Size size = background->getContentSize();
  // 79 points below the top edge still counts as outside; 81 is inside.
  driver.tap(Vec2(centre.x, centre.y + size.height / 2 - 81));
  driver.step(30);
  EXPECT_NE(layer->getPanel(), nullptr);
  driver.tap(Vec2(centre.x, centre.y + size.height / 2 - 79));
  driver.step(30);
  EXPECT_EQ(layer->getPanel(), nullptr);
  EXPECT_EQ(GameController::getInstance()->getChooseDifficulty(1), 2);

  SelectModeLayer* again = openKept();
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  // One frame is enough for the key, whereas the tap outside is given 30 for the slide.
  driver.step();
  EXPECT_EQ(again->getPanel(), nullptr) << "removed at once";
  EXPECT_EQ(entrance.calls, 0);
}

using SelectModeLanguages = modes_test::InLanguages<SelectMode>;

TEST_P(SelectModeLanguages, BothPanelsPassTheScreenCheck)
{
  progress(1, 3, 2, 1);
  openKept();
  test_support::checkShot(driver, "select_mode_normal", GetParam().code);
  // Clears the first panel so that the second picture holds the dream's alone; the fixture's
  // reference keeps the removed layer valid until teardown.
  Director::getInstance()->getRunningScene()->removeAllChildren();
  progress(2, 3, 2, 1);
  openKept();
  test_support::checkShot(driver, "select_mode_dream", GetParam().code);
}

// The chosen look of an entry (its disabled picture) has a gold side an eighth of the banner wide
// at either end: every line of every entry lies on the paper between them. The second line, under
// the title, reads at 0.55 of the text font, at 0.45 in German.
TEST_P(SelectModeLanguages, NoLineOfTheNormalDescentLiesOnAChosenBannersGoldSides)
{
  progress(1, 4, 3, 1);
  SelectModeLayer* layer = openKept();
  int lines = 0;
  int subtitles = 0;
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    MenuItemSprite* item = layer->getItem(difficulty);
    ASSERT_NE(item, nullptr);
    Node* menu = item->getParent();
    Node* page = menu->getParent();
    // The banner's box is in the menu's space and the labels' boxes are in the page's, so both are
    // brought to world space before they are compared.
    const Rect banner = RectApplyAffineTransform(item->getBoundingBox(), menu->getNodeToWorldAffineTransform());
    const float side = banner.size.width / 8;
    for (Node* child : page->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      if (!label || label->getString().empty()) continue;
      const Rect box = RectApplyAffineTransform(label->getBoundingBox(), page->getNodeToWorldAffineTransform());
      // A page can hold the labels of several entries; a label belongs to the banner that contains
      // its middle.
      if (!banner.containsPoint(Vec2(box.getMidX(), box.getMidY()))) continue;
      ++lines;
      const float titleY = item->getParent()->convertToWorldSpace(item->getPosition()).y + item->getContentSize().height / 2 - 28;
      if (std::abs(box.getMidY() - (titleY - 30)) < 4) {
        ++subtitles;
        const float second = GameController::getLanguage() == 5 ? 0.45f : 0.55f;
        EXPECT_FLOAT_EQ(label->getScale(), second) << "the second line: " << label->getString();
      }
      EXPECT_GE(box.getMinX(), banner.getMinX() + side) << "starts on the left gold side: " << label->getString();
      EXPECT_LE(box.getMaxX(), banner.getMaxX() - side) << "ends on the right gold side: " << label->getString();
    }
  }
  // Without these totals the test would pass even if no label had been matched to a banner.
  EXPECT_EQ(lines, 12) << "three lines on each of the four entries";
  EXPECT_EQ(subtitles, 4) << "a second line on each entry";
}

// Runs both language tests once for each entry of kAllLanguages; without it their bodies would not
// run.
INSTANTIATE_TEST_SUITE_P(Languages, SelectModeLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
