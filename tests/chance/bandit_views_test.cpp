// The bandit's small views on the scheduler's clock: a reel cell's flash and highlight step, the
// weekly box preview's lines, grid and counts, and the outside tap that closes the box preview and
// the treasure shop's purchase popup.
#include "ChanceTestSupport.h"

#include "chance/OneArmBanditCell.h"
#include "chance/OneArmBanditRewardPreviewLayer.h"
#include "chance/OneArmBanditShopLayer.h"
#include "chance/OneArmBanditShopProductDetailsLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/ui/RichText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace chancetest;
USING_NS_CC;

namespace {

// Adds the picture sheets and the helpers for time and touch. The driver steps frames by hand, so
// a check at a given time depends on the number of frames and not on how fast the test runs.
class BanditViews : public ChanceTest {
 protected:
  void SetUp() override
  {
    ChanceTest::SetUp();
    // The sheets the bandit screen loads for its cells.
    for (const char* sheet : {"turntable.plist", "turntable_btn.plist", "general_icon_item.plist", "general_ui_symbol.plist", "ui_tips.plist"}) {
      // Sprite frames are looked up by name in this cache, so the sheets must be in it before a
      // test creates a cell or a preview.
      SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
  }
  // Frames of 1/60 s up to a time after the start, in seconds.
  void stepTo(float& now, float target)
  {
    // Adding 0.5 rounds to the nearest whole frame: from 0 to 0.05 s is 3 frames, from there to
    // 0.15 s another 6.
    const int frames = static_cast<int>((target - now) * 60.0f + 0.5f);
    if (frames > 0) driver.step(frames);
    // Advances by the frames really run and not to the target, so rounding does not add up over a
    // long timeline.
    now += static_cast<float>(frames) / 60.0f;
  }
  // The touch sequence of a finger from one point to another.
  void swipe(const Vec2& from, const Vec2& to)
  {
    // With both points the same this is a plain tap. The frame at the end lets whatever the touch
    // set off take effect before the test looks.
    driver.touchDown(from);
    driver.touchMove(to);
    driver.touchUp(to);
    driver.step(1);
  }
  void pressItem(const std::string& name)
  {
    auto* item = dynamic_cast<MenuItem*>(driver.findNode(name));
    ASSERT_NE(item, nullptr) << name;
    // Calls the item's callback directly, without a touch. A failed assert above leaves just this
    // helper, and the test that called it goes on.
    item->activate();
    driver.step(1);
  }
  // Looks at the scene's direct children and no deeper, which is where the shop and the popups are
  // added.
  template <typename T>
  bool onTheScene() const
  {
    for (Node* child : scene->getChildren()) {
      if (dynamic_cast<T*>(child)) return true;
    }
    return false;
  }
  // The texts and colours of a rich line, run by run.
  static std::vector<std::pair<std::string, Color3B>> runsOf(ui::RichText* line)
  {
    std::vector<std::pair<std::string, Color3B>> runs;
    // The labels are made when the line is laid out; asked for here, they exist without waiting
    // for a frame to be drawn.
    line->formatText();
    std::vector<Label*> labels;
    // A std::function and not a plain lambda, because it calls itself to reach labels at any
    // depth.
    std::function<void(Node*)> collect = [&](Node* node) {
      for (Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) labels.push_back(label);
        collect(child);
      }
    };
    collect(line);
    // Children need not stand in reading order, so the runs are sorted by x. That x is relative to
    // the parent, which is enough for a single line whose labels share one.
    std::sort(labels.begin(), labels.end(), [](Label* a, Label* b) { return a->getPositionX() < b->getPositionX(); });
    for (Label* label : labels) runs.emplace_back(label->getString(), label->getColor());
    return runs;
  }
};

TEST_F(BanditViews, AFlashBlinksForSixTenthsOfASecondAtFullOpacityAndEndsLit)
{
  OneArmBanditCell* cell = OneArmBanditCell::create("3");
  ASSERT_NE(cell, nullptr);
  scene->addChild(cell);
  Sprite* frame = cell->getSelectionFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->isVisible()) << "hidden until lit";
  // A highlight step that has half faded when the flash begins.
  cell->showOnce();
  EXPECT_TRUE(frame->isVisible());
  // Six frames are 0.1 s, half of the 0.2 s fade. The flash therefore starts on a dimmed frame and
  // has to stop the fade and restore the opacity itself.
  driver.step(6);
  EXPECT_LT(frame->getOpacity(), 255);
  int calls = 0;
  cell->showFlashing([&calls] { ++calls; });
  EXPECT_TRUE(cell->isFlashing());
  // (time, shown) sampled in the middle of each 0.1 s step.
  const std::pair<float, bool> timeline[] = {{0.05f, true}, {0.15f, false}, {0.25f, true}, {0.35f, false},
                                             {0.45f, true}, {0.55f, false}, {0.65f, true}, {1.0f, true}};
  float now = 0;
  for (const auto& [at, shown] : timeline) {
    stepTo(now, at);
    EXPECT_EQ(frame->isVisible(), shown) << "at " << at << " s";
    EXPECT_EQ(frame->getOpacity(), 255) << "at " << at << " s";
    // The callback comes once, when the blinking ends: still 0 calls at 0.55 s, 1 at 0.65 s, and
    // no second one by 1.0 s.
    EXPECT_EQ(calls, at > 0.6f ? 1 : 0) << "at " << at << " s";
  }
  // A flashed cell stays lit: a later highlight step only plays its sound.
  cell->showOnce();
  // Half a second is longer than the 0.2 s fade, so a frame that wrongly began to fade would be
  // hidden by now.
  driver.step(30);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->getOpacity(), 255);

  // An unflashed step fades out over 0.2 s and then hides the frame.
  OneArmBanditCell* other = OneArmBanditCell::create("2");
  ASSERT_NE(other, nullptr);
  scene->addChild(other);
  other->showOnce();
  driver.step(9);
  EXPECT_TRUE(other->getSelectionFrame()->isVisible()) << "0.15 s: still fading";
  // 13 frames in all, about 0.217 s, just past the end of the fade.
  driver.step(4);
  EXPECT_FALSE(other->getSelectionFrame()->isVisible()) << "0.22 s: out";
}

// Every highlight step sounds 203, lit or flashed; a flash sounds 201 on the jackpot, 202 elsewhere.
TEST_F(BanditViews, StepsAndFlashesPlayTheirSounds)
{
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  OneArmBanditCell* jackpot = OneArmBanditCell::create("1");
  OneArmBanditCell* plain = OneArmBanditCell::create("2");
  ASSERT_NE(jackpot, nullptr);
  ASSERT_NE(plain, nullptr);
  scene->addChild(jackpot);
  scene->addChild(plain);
  // Drops whatever sounded while the cells were made and added, so that the four calls below
  // account for the whole list.
  sounds.clear();
  plain->showOnce();
  plain->showFlashing(nullptr);
  plain->showOnce();
  jackpot->showFlashing(nullptr);
  // A full second outlasts the 0.6 s flashes, so a sound repeated on each blink or played at the
  // end would show up in the list.
  driver.step(60);
  // The listener holds a reference to the local vector and must be taken off before that goes out
  // of scope.
  SoundController::setRequestListener({});
  EXPECT_EQ(sounds, (std::vector<int>{203, 202, 203, 201}));
}

TEST_F(BanditViews, TheRareMarkFollowsTheRowAndOnlyTheJackpotOpensTheShop)
{
  OneArmBanditCell* rare = OneArmBanditCell::create("3");
  OneArmBanditCell* plain = OneArmBanditCell::create("2");
  OneArmBanditCell* jackpot = OneArmBanditCell::create("1");
  ASSERT_TRUE(rare && plain && jackpot);
  for (OneArmBanditCell* cell : {rare, plain, jackpot}) scene->addChild(cell);
  EXPECT_TRUE(rare->hasRareMark()) << "rareMark 1";
  EXPECT_FALSE(plain->hasRareMark()) << "rareMark 0";
  // Compared with a plain cell and not with a fixed number, so other pictures added to both kinds
  // of cell do not break the check.
  EXPECT_EQ(rare->getChildrenCount(), plain->getChildrenCount() + 1) << "the mark is one more picture";
  EXPECT_EQ(rare->getChildren().back(), rare->getSelectionFrame()) << "the frame draws over everything";
  EXPECT_TRUE(jackpot->isJackpot());
  EXPECT_FALSE(plain->isJackpot());

  plain->setPosition(200, 300);
  driver.tap(plain->getPosition());
  driver.step(1);
  EXPECT_FALSE(onTheScene<OneArmBanditShopLayer>()) << "an ordinary place opens nothing itself";

  jackpot->setPosition(400, 600);
  // The cell sits directly in the scene, so its bounding box can be used for the touch points as
  // it is.
  const Rect box = jackpot->getBoundingBox();
  swipe(Vec2(box.getMidX(), box.getMidY()), Vec2(box.getMidX() + 10, box.getMidY()));
  EXPECT_FALSE(onTheScene<OneArmBanditShopLayer>()) << "a move of 10 points that ends on it is no tap";
  // Less than 10 points, but it ends outside the place.
  swipe(Vec2(box.getMaxX() - 3, box.getMidY()), Vec2(box.getMaxX() + 5, box.getMidY()));
  EXPECT_FALSE(onTheScene<OneArmBanditShopLayer>()) << "a touch that ends outside opens nothing";
  // 9 points, one less than the move refused above, and it still ends on the place.
  swipe(Vec2(box.getMidX(), box.getMidY()), Vec2(box.getMidX() + 9, box.getMidY()));
  EXPECT_TRUE(onTheScene<OneArmBanditShopLayer>()) << "a move under 10 points that ends on it is a tap";
}

TEST_F(BanditViews, ThePreviewCountsThePullsAndLaysTheRewardsFiveARow)
{
  std::string eleven;
  // Eleven single potions with ";" between them: two full rows of five and one more, which forces
  // a third row and the scrolling.
  for (int i = 0; i < 11; ++i) eleven += (i ? ";" : "") + std::to_string(shoptest::kPotion) + ",1";
  bandit()->useTables(fixtureReels(), {},
                      {{"4", box(20, std::to_string(shoptest::kSword) + ",3;" + std::to_string(shoptest::kPotion) + ",3;" +
                                         std::to_string(shoptest::kSword) + ",1;")},
                       {"5", box(7, "")},
                       {"6", box(9, eleven)}});
  // Box "4" asks for 20 pulls, so with 12 made the second line must say 8.
  bandit()->getRecord()->weekOrder = 12;
  auto* preview = OneArmBanditRewardPreviewLayer::create("4");
  ASSERT_NE(preview, nullptr);
  scene->addChild(preview, 999);
  auto* week = dynamic_cast<ui::RichText*>(preview->getPaper()->getChildByName("weekLine"));
  auto* need = dynamic_cast<ui::RichText*>(preview->getPaper()->getChildByName("needLine"));
  ASSERT_TRUE(week && need);
  const Color3B black(0, 0, 0);
  const Color3B red(201, 0, 0);
  using Runs = std::vector<std::pair<std::string, Color3B>>;
  // Each line has three runs, and the number in the middle alone is red. Colours are compared with
  // the texts, so a number in the wrong colour fails as well.
  EXPECT_EQ(runsOf(week), (Runs{{LocalString::getLocalString("513097"), black}, {"12", red}, {LocalString::getLocalString("513098"), black}}));
  EXPECT_EQ(runsOf(need), (Runs{{LocalString::getLocalString("513099"), black}, {"8", red}, {LocalString::getLocalString("513100"), black}}))
      << "20 - 12 pulls still needed";

  // The rewards come one after another, 0.05 s apart; a trailing ";" adds none.
  Node* grid = preview->getGrid();
  ASSERT_NE(grid, nullptr);
  driver.step(1);
  EXPECT_EQ(grid->getChildrenCount(), 1u) << "the first at the first frame";
  // Frame 4 is at about 0.067 s: past the second reward at 0.05 s and before the third at 0.1 s.
  // Four frames more reach 0.133 s and the third.
  driver.step(3);
  EXPECT_EQ(grid->getChildrenCount(), 2u) << "the second from 0.05 s";
  driver.step(4);
  ASSERT_EQ(grid->getChildrenCount(), 3u);
  // Finds the label that the preview puts on equipment. Potions draw their count in their own
  // view, under no such name, so null is right for them.
  const auto countLabel = [](Node* view) { return dynamic_cast<Label*>(view->getChildByName("count")); };
  Label* swords = countLabel(grid->getChildren().at(0));
  ASSERT_NE(swords, nullptr) << "three pieces of equipment show their count";
  EXPECT_EQ(swords->getString(), "3");
  EXPECT_EQ(swords->getPosition(), Vec2(34, -34));
  EXPECT_EQ(countLabel(grid->getChildren().at(1)), nullptr) << "items show their count themselves";
  EXPECT_EQ(countLabel(grid->getChildren().at(2)), nullptr) << "one piece shows none";
  // Cells are 82 wide with a margin of 3, and a view is placed by its centre, 41 further. The grid
  // hangs down from its top left corner, so the second reward sits at (126, -44).
  EXPECT_EQ(grid->getChildren().at(1)->getPosition(), Vec2(82 + 3 + 41, -(3 + 41)));

  auto* empty = OneArmBanditRewardPreviewLayer::create("5");
  ASSERT_NE(empty, nullptr);
  // getGrid() is null for a box without rewards, so a caller has to check it; the two text lines
  // are there all the same.
  EXPECT_EQ(empty->getGrid(), nullptr) << "no rewards, no grid";
  EXPECT_NE(empty->getPaper()->getChildByName("needLine"), nullptr);

  auto* three = OneArmBanditRewardPreviewLayer::create("6");
  ASSERT_NE(three, nullptr);
  scene->addChild(three, 999);
  // The eleventh reward is due at 10 x 0.05 = 0.5 s, or 30 frames; 40 leave some room.
  driver.step(40);
  auto* scroll = dynamic_cast<extension::ScrollView*>(three->getPaper()->getChildByName("rewardScroll"));
  ASSERT_NE(scroll, nullptr);
  // Eleven at five a row round up to three rows: 3 * 82 + 6 = 252.
  EXPECT_FLOAT_EQ(scroll->getContentSize().height, 3 * 82 + 6) << "eleven rewards fill three rows";
  // The offset moves the content's bottom edge: 220 - 252 = -32 pushes 32 points below the view
  // and leaves the top row showing. At 0 the view would open on the last row.
  EXPECT_FLOAT_EQ(scroll->getContentOffset().y, 220 - (3 * 82 + 6)) << "opened at the top row";
  // Index 10 is the first column of the third row: x = 44 and y = -(164 + 44) = -208.
  EXPECT_EQ(three->getGrid()->getChildren().at(10)->getPosition(), Vec2(3 + 41, -(2 * 82 + 3 + 41)));
}

// The paper is the tips sheet's, as wide as the rectangle a tap must leave to close the preview:
// a tap on its edge keeps it. Two pieces of equipment already show their count.
TEST_F(BanditViews, ThePreviewsPaperIsTheCloseRectangleAndTwoPiecesShowTheirCount)
{
  bandit()->useTables(fixtureReels(), {}, {{"7", box(9, std::to_string(shoptest::kSword) + ",2")}});
  auto* preview = OneArmBanditRewardPreviewLayer::create("7");
  ASSERT_NE(preview, nullptr);
  // Closing takes the layer out of the scene, which could free it. The test's own reference keeps
  // getParent() valid until the release at the end.
  preview->retain();
  scene->addChild(preview, 999);
  SpriteFrame* paper = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_tips_paper_01.png");
  ASSERT_NE(paper, nullptr);
  EXPECT_TRUE(preview->getPaper()->isFrameDisplayed(paper));
  EXPECT_FLOAT_EQ(preview->getPaper()->getContentSize().width, 565);
  driver.step(2);
  ASSERT_EQ(preview->getGrid()->getChildrenCount(), 1u);
  auto* count = dynamic_cast<Label*>(preview->getGrid()->getChildren().at(0)->getChildByName("count"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->getString(), "2");

  const Size win = Director::getInstance()->getWinSize();
  const Rect box = preview->getPaper()->getBoundingBox();
  // Both points lie 2 points inside the paper, on the right and on the left, so a close rectangle
  // narrower than the picture or off centre would be caught.
  for (const Vec2& edge : {Vec2(box.getMaxX() - 2, win.height / 2), Vec2(box.getMinX() + 2, win.height / 2)}) {
    driver.tap(edge);
    driver.step(1);
    EXPECT_EQ(preview->getParent(), scene) << "a tap on the paper at x " << edge.x;
  }
  driver.tap(Vec2(box.getMaxX() + 2, win.height / 2));
  driver.step(1);
  EXPECT_EQ(preview->getParent(), nullptr) << "a tap just past it";
  preview->release();
}

// The purchase's two dialogs carry their text as the message, with no heading: one coin short the
// tip 700153 alone, else the question 700152 with the price and a cancel button.
TEST_F(BanditViews, ThePurchaseDialogsSayTheirTextAsTheMessage)
{
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, shoptest::kPotion, false, false);
  ASSERT_NE(goods, nullptr);
  // Held by the test because both dialogs run over several frames, and an object with no owner
  // would be freed at the end of one.
  goods->retain();
  goods->changeHaveNum(2);
  auto* popup = OneArmBanditShopProductDetailsLayer::create(goods, 5);
  ASSERT_NE(popup, nullptr);
  scene->addChild(popup, 999);
  const auto takeDialog = [this]() -> TipsLayer* {
    for (Node* child : scene->getChildren()) {
      if (auto* tips = dynamic_cast<TipsLayer*>(child)) return tips;
    }
    return nullptr;
  };
  // A balance of 4 is one short of the price, and 5 is exactly enough: having just the price must
  // lead to the question.
  const struct {
    int balance;
    std::string message;
    bool cancel;
  } cases[] = {{4, LocalString::getLocalString("700153"), false},
               {5, SafeFormat::fill(LocalString::getLocalString("700152"), {"5"}), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    // Adds the difference, so the balance is set outright whatever the case before left.
    game()->addHugeGoldCoin(1, c.balance - game()->getHugeGoldCoin(1));
    popup->buy();
    driver.step(1);
    TipsLayer* dialog = takeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->content, c.message);
    EXPECT_EQ(dialog->title, "");
    EXPECT_EQ(dialog->getChildByName("title"), nullptr) << "no heading over the message";
    EXPECT_EQ(driver.findNode("CancelButton") != nullptr, c.cancel);
    // Taken away before the next case, or takeDialog() would find this one first. The popup itself
    // stays open for both.
    dialog->removeFromParent();
  }
  // The last case ended at the question without a confirmation, so its 5 coins must still be in
  // the save.
  EXPECT_EQ(storedHugeGold(), 5) << "asking buys nothing";
  // The popup leaves before the test gives up its hold on the goods it was made with.
  popup->removeFromParent();
  goods->release();
}

// A tap on the jackpot place clicks once as it opens the shop.
TEST_F(BanditViews, AJackpotTapClicksAsItOpensTheShop)
{
  OneArmBanditCell* jackpot = OneArmBanditCell::create("1");
  ASSERT_NE(jackpot, nullptr);
  scene->addChild(jackpot);
  jackpot->setPosition(300, 500);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  driver.tap(jackpot->getPosition());
  driver.step(1);
  SoundController::setRequestListener({});
  EXPECT_TRUE(onTheScene<OneArmBanditShopLayer>());
  // Counts sound 140 alone, since opening the shop may ask for other sounds too.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 140), 1);
}

TEST_F(BanditViews, APlainTapOutsideClosesThePreviewAndThePurchasePopup)
{
  const Size win = Director::getInstance()->getWinSize();
  // A corner point, clear of the paper and the panel that stand around the centre.
  const Vec2 outside(10, 10);
  const Vec2 centre(win.width / 2, win.height / 2);

  // Kept alive by the test, so a wrong close shows as a failure, not a freed layer.
  auto* preview = OneArmBanditRewardPreviewLayer::create("2");
  ASSERT_NE(preview, nullptr);
  preview->retain();
  scene->addChild(preview, 999);
  // A move of exactly 10 points already counts as a drag; the 9 points tried further down still
  // count as a tap.
  swipe(outside, outside + Vec2(0, 10));
  EXPECT_EQ(preview->getParent(), scene) << "a drag of 10 points does not close";
  swipe(centre, centre);
  EXPECT_EQ(preview->getParent(), scene) << "a tap on the paper does not close";
  swipe(outside, outside + Vec2(0, 9));
  EXPECT_EQ(preview->getParent(), nullptr) << "a tap outside closes";
  preview->release();

  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, shoptest::kPotion, false, false);
  ASSERT_NE(goods, nullptr);
  goods->retain();
  // The number held by the goods is what one purchase grants, which the bag count of 5 at the end
  // confirms.
  goods->changeHaveNum(5);
  auto* popup = OneArmBanditShopProductDetailsLayer::create(goods, 0);
  ASSERT_NE(popup, nullptr);
  popup->retain();
  scene->addChild(popup, 999);
  swipe(outside, outside + Vec2(10, 0));
  EXPECT_EQ(popup->getParent(), scene) << "a drag does not close";
  // Where the finger lifts matters as well as where it went down, so a touch begun outside can be
  // called off by ending it on the panel.
  swipe(outside, centre);
  EXPECT_EQ(popup->getParent(), scene) << "a touch ending on the panel does not close";
  swipe(outside, outside);
  EXPECT_EQ(popup->getParent(), nullptr) << "a tap outside closes";
  // Released before the pointer is used again for a new popup below; afterwards the first layer
  // could no longer be reached to let it go.
  popup->release();

  // Price 0 with no coins: the confirmation opens and the purchase grants the five potions free.
  game()->addHugeGoldCoin(1, -game()->getHugeGoldCoin(1));
  popup = OneArmBanditShopProductDetailsLayer::create(goods, 0);
  ASSERT_NE(popup, nullptr);
  scene->addChild(popup, 999);
  popup->buy();
  driver.step(1);
  ASSERT_NE(driver.findNode("CancelButton"), nullptr) << "the two-button confirmation";
  // Buying takes two steps: buy() opens the question, and the goods change hands once it is
  // confirmed.
  pressItem("ConfirmButton");
  driver.step(2);
  // A price of 0 passes the balance check with 0 coins and takes nothing, so the stored balance
  // stays at 0.
  EXPECT_EQ(storedHugeGold(), 0);
  EXPECT_EQ(storedBagCount(shoptest::kPotion), 5);
  // A completed purchase closes the popup by itself, with no tap outside.
  EXPECT_FALSE(onTheScene<OneArmBanditShopProductDetailsLayer>());
  goods->release();
}

}  // namespace
