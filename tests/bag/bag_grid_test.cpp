// The bag root's tabs and closing, the paged grid with its page buttons and page purchases, and
// the hero panel's slots, power and equipment sets.
#include "BagTestSupport.h"

#include "actors/Hero.h"
#include "app/AppDelegate.h"
#include "dungeon/runtime/GameLogic.h"

#include "items/BagBox.h"
#include "bag/BagEquipLayer.h"
#include "bag/BagRootLayer.h"
#include "ui/SoundController.h"
#include "bag/BagSettingLayer.h"
#include "bag/HeroPanel.h"
#include "ui/GuideHooks.h"
#include "../support/WindowFrame.h"
#include "../support/GuideSteps.h"
#include "ui/SafeFormat.h"

#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <tuple>
#include <vector>

using namespace bagtest;
USING_NS_CC;

namespace {

// Counts callbacks so a test can tell a page change reported once from one reported twice or not
// at all. A box takes a pointer to it, or nullptr when the test does not care about the reports.
class CountingPages : public BagBoxListener {
 public:
  void onBagBoxPageChanged() override { ++changes; }
  int changes = 0;
};

class CountingClose : public BagRootLayerListener {
 public:
  void onBagRootLayerClosed() override { ++closed; }
  int closed = 0;
};

class CountingSets : public EquipLayerListener {
 public:
  void onFaceliftChanged() override { ++switches; }
  int switches = 0;
};

// Shared helpers for all the tests below. The tests set pages, money, mode and place on the one
// game() object before they build a box, panel or bag, because the built nodes are expected to
// reflect the state found at creation.
class BagGrid : public BagTest {
 protected:
  // addGold takes a change, not a total, so the difference to the present amount is added. With
  // 800 in the purse and 500 wanted, it adds -300, so the helper can lower an amount as well as
  // raise it.
  static void setGold(int mode, int amount) { game()->addGold(mode, amount - game()->getGold(mode)); }
  static void setDiamonds(int amount) { game()->setGems(amount); }
  // Each page button is a Menu whose first child is the item that can be enabled, disabled or
  // clicked. The index counts from 0, so page 1 is index 0. The cast is unchecked, and the index
  // must be below the number of page buttons.
  static MenuItem* pageItem(BagBox* box, int index)
  {
    return static_cast<MenuItem*>(box->getPageButtons().at(index)->getChildren().front());
  }
};

// 22 is one more than a page holds, the smallest list that needs a second page. The overflowing
// goods must land on the same spot as the first one, which shows that the cell position comes from
// the index within the page and not from the index in the whole list.
TEST_F(BagGrid, TwentyTwoGoodsFillPageOneAndStartPageTwoAtTheTopLeft)
{
  Vector<GoodsData*> goods;
  for (int i = 0; i < 22; ++i) goods.pushBack(add(kSword));
  CountingPages pages;
  BagBox* box = BagBox::create(&pages, 0, 1);
  scene->addChild(box);
  box->setGoodsList(goods);
  // The adapter holds the views of the shown page only, so it has 21 entries here and not 22.
  ASSERT_EQ(box->getAdapter().size(), 21);
  const Vec2 topLeft = box->getAdapter().at(0)->getPosition();
  EXPECT_EQ(box->getAdapter().at(7)->getPositionX(), topLeft.x) << "the eighth goods starts the second row";
  EXPECT_LT(box->getAdapter().at(7)->getPositionY(), topLeft.y);
  EXPECT_EQ(pages.changes, 0) << "filling the grid tells nobody";

  // clickPage takes the button's item, not a page number. Index 1 is page 2, which starts at goods
  // index 21, the last of the 22.
  box->clickPage(pageItem(box, 1));
  ASSERT_EQ(box->getAdapter().size(), 1);
  EXPECT_EQ(box->getAdapter().at(0)->getGoodsData(), goods.at(21));
  EXPECT_EQ(box->getAdapter().at(0)->getPosition(), topLeft);
  // Page numbers count from 1, while the button indexes count from 0.
  EXPECT_EQ(box->getCurrentPage(), 2);
  EXPECT_EQ(pages.changes, 1);
  EXPECT_FALSE(pageItem(box, 1)->isEnabled()) << "the shown page's button shows as selected";
  EXPECT_TRUE(pageItem(box, 0)->isEnabled());
}

// The shop's worn page: every worn goods, more than a page of them too, its button disabled,
// and the first numbered button one button width and 5 points right of it.
TEST_F(BagGrid, TheWornPageShowsEveryWornGoodsAndThePageButtonsFollowItsButton)
{
  Vector<GoodsData*> goods;
  // 23 worn goods, two more than a numbered page can show, so a worn page that stopped at the
  // grid's 21 cells would fail the size check below.
  for (int i = 0; i < BagBox::kPerPage + 2; ++i) {
    GoodsData* worn = add(kSword);
    ASSERT_NE(worn, nullptr);
    worn->setWorn(true, 0);
    goods.pushBack(worn);
  }
  // One goods that is not worn. It must be missing from the worn page and be the only one on page
  // 1, so both filters are checked with one list.
  goods.pushBack(add(kSword));
  // The second argument is 1 in each test here that reads the worn button, and 0 in the others.
  // The third is the page shown first.
  BagBox* box = BagBox::create(nullptr, 1, BagBox::kWornPage);
  ASSERT_NE(box, nullptr);
  scene->addChild(box);
  box->setGoodsList(goods);
  EXPECT_EQ(box->getAdapter().size(), static_cast<ssize_t>(BagBox::kPerPage + 2)) << "the worn goods only, all of them";
  ASSERT_NE(box->getWornButton(), nullptr);
  EXPECT_FALSE(box->getWornButton()->isEnabled());
  // The menus carry the layout positions, so the distance is measured between the worn item's
  // parent menu and the first page menu, not between the items inside them.
  Node* wornMenu = box->getWornButton()->getParent();
  Node* first = box->getPageButtons().at(0);
  EXPECT_FLOAT_EQ(first->getPositionX(), wornMenu->getPositionX() + pageItem(box, 0)->getContentSize().width + 5);
  EXPECT_FLOAT_EQ(first->getPositionY(), wornMenu->getPositionY());
  box->clickPage(pageItem(box, 0));
  EXPECT_EQ(box->getAdapter().size(), 1) << "page 1 holds the goods in the bag";
  EXPECT_TRUE(box->getWornButton()->isEnabled());
}

// The page of all goods holds worn and unworn goods in the order given, as many as the grid has
// cells; no numbered button is selected, and the numbered and worn pages still show them apart.
TEST_F(BagGrid, TheAllGoodsPageListsWornAndUnwornGoodsInTheirOrderOnTheGrid)
{
  Vector<GoodsData*> goods;
  // 24 goods, alternating and starting with a worn one at index 0. The alternation makes a page
  // that groups worn and unworn goods fail the order check, and the three extra goods must be cut
  // off because the grid has 21 cells.
  for (int i = 0; i < BagBox::kPerPage + 3; ++i) {
    GoodsData* each = add(kSword);
    ASSERT_NE(each, nullptr);
    if (i % 2 == 0) each->setWorn(true, 0);
    goods.pushBack(each);
  }
  CountingPages pages;
  BagBox* box = BagBox::create(&pages, 1, BagBox::kAllGoodsPage);
  ASSERT_NE(box, nullptr);
  scene->addChild(box);
  box->setGoodsList(goods);
  EXPECT_EQ(box->getCurrentPage(), BagBox::kAllGoodsPage);
  ASSERT_EQ(box->getAdapter().size(), static_cast<ssize_t>(BagBox::kPerPage));
  for (int k = 0; k < BagBox::kPerPage; ++k) EXPECT_EQ(box->getAdapter().at(k)->getGoodsData(), goods.at(k)) << k;
  const Vec2 firstCell = box->getAdapter().at(0)->getPosition();
  const Vec2 lastCell = box->getAdapter().at(BagBox::kPerPage - 1)->getPosition();
  // Index 0 is the top left cell and index 20 the bottom right one, so the last cell must lie both
  // lower and further right.
  EXPECT_LT(lastCell.y, firstCell.y);
  EXPECT_GT(lastCell.x, firstCell.x);
  ASSERT_NE(box->getWornButton(), nullptr);
  EXPECT_TRUE(box->getWornButton()->isEnabled());
  EXPECT_TRUE(pageItem(box, 0)->isEnabled());
  // 12 worn and 12 unworn goods: page 1 shows the unworn ones only, the worn page the worn ones.
  box->clickPage(pageItem(box, 0));
  // (21 + 3) / 2 = 12. The integer division fits the even total; the worn count further down adds
  // 1 first, so it would round up in favour of the worn goods, which start the list.
  EXPECT_EQ(box->getAdapter().size(), (BagBox::kPerPage + 3) / 2);
  for (GoodsView* view : box->getAdapter()) EXPECT_FALSE(view->getGoodsData()->isWorn());
  // activate() runs the item's own callback, as a tap would, and does nothing on a disabled item.
  // That is why the button was checked to be enabled beforehand.
  box->getWornButton()->activate();
  EXPECT_EQ(box->getAdapter().size(), (BagBox::kPerPage + 3 + 1) / 2);
  for (GoodsView* view : box->getAdapter()) EXPECT_TRUE(view->getGoodsData()->isWorn());
  // One change for page 1 and one for the worn page. Opening on the page of all goods and filling
  // it are not reported.
  EXPECT_EQ(pages.changes, 2);
}

// Runs through every possible number of owned pages, so both ends are covered: a single page
// followed by locks only, and all pages owned with no lock left.
TEST_F(BagGrid, PageButtonsAreTheOwnedPagesThenLocksOfWhichOnlyTheFirstResponds)
{
  for (int owned = 1; owned <= BagBox::kMaxPages; ++owned) {
    SCOPED_TRACE(::testing::Message() << owned << " pages");
    game()->setBagPageCount(owned);
    BagBox* box = BagBox::create(nullptr, 0, 1);
    ASSERT_EQ(box->getPageButtons().size(), BagBox::kMaxPages);
    for (int i = 0; i < BagBox::kMaxPages; ++i) {
      const bool lock = i >= owned;
      // An owned page has tag -1, and the locks count up from 1. With two pages owned, index 1 has
      // -1, index 2 has 1 and index 3 has 2. Only the lock with tag 1 may be enabled, since pages
      // are bought in order.
      EXPECT_EQ(box->getPageButtons().at(i)->getTag(), lock ? i - owned + 1 : -1) << i;
      // Page 1 is shown: its button is the selected one; owned pages and the first lock respond.
      EXPECT_EQ(pageItem(box, i)->isEnabled(), i != 0 && i <= owned) << i;
    }
  }
}

// Each price is tried with the exact amount and with one less, and the refusals have plenty of the
// other currency where that could hide a mistake: 499 gold with 9999 diamonds must still fail.
// With five pages owned, no amount buys another.
TEST_F(BagGrid, PagesCostGoldThenDiamondsAndARefusalChangesNothing)
{
  struct Case {
    int owned;
    int gold;
    int diamonds;
    bool bought;
  };
  // The second page costs 500 gold; the third 1000 diamonds; the fourth and fifth 3000 each.
  const Case cases[] = {{1, 500, 0, true},      {1, 499, 9999, false}, {2, 0, 1000, true},
                        {2, 9999, 999, false},  {3, 0, 3000, true},    {4, 0, 2999, false},
                        {4, 0, 3000, true},     {5, 9999, 9999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.owned << " pages, " << c.gold << " gold, " << c.diamonds << " diamonds");
    game()->setBagPageCount(c.owned);
    setGold(1, c.gold);
    setDiamonds(c.diamonds);
    BagBox* box = BagBox::create(nullptr, 0, 1);
    // The box has to be in the scene, because the refusal messages are looked for among the texts
    // the scene shows.
    scene->addChild(box);
    // The expected price is written out here and not read from pagePrice, whose result goes into
    // buyPage. A change to the price list therefore shows up as a failure in the amounts left.
    const int price = c.owned == 1 ? 500 : (c.owned == 2 ? 1000 : 3000);
    EXPECT_EQ(box->buyPage(c.owned, BagBox::pagePrice(c.owned)), c.bought);
    EXPECT_EQ(game()->getBagPageCount(), c.bought ? c.owned + 1 : c.owned);
    const bool paysGold = c.owned == 1;
    // A refusal takes 0, and a purchase takes the price from one currency only. Buying the third
    // page with 1000 diamonds leaves 0 diamonds and the gold untouched.
    EXPECT_EQ(game()->getGold(1), c.gold - (c.bought && paysGold ? price : 0));
    EXPECT_EQ(game()->getDiamond("VornMaster.db"), c.diamonds - (c.bought && !paysGold ? price : 0));
    if (c.bought) {
      // The first lock became the next numbered page; page 1 stays selected.
      EXPECT_EQ(box->getPageButtons().at(c.owned)->getTag(), -1);
      EXPECT_FALSE(pageItem(box, 0)->isEnabled());
    } else if (c.owned < 5) {
      // Too little gold is told; too few diamonds offer the store.
      driver.step(1);
      EXPECT_TRUE(sceneShowsText(LocalString::getLocalString(c.owned == 1 ? "700019" : "700028")));
    }
    // The children are copied first, because removeFromParent changes the scene's own list while
    // the loop runs. Everything goes, dialogs included, so that a message from this case cannot
    // satisfy the text check of the next one.
    const Vector<Node*> shown = scene->getChildren();
    for (Node* child : shown) child->removeFromParent();
  }
}

// Rebuilds the layout from the sizes of the images instead of fixed coordinates, so the checks
// hold for art of another size as long as the margins stay the same.
TEST_F(BagGrid, CellsHangEightyFivePointsBelowTheTopAndPageButtonsStandFivePointsApart)
{
  Vector<GoodsData*> goods;
  goods.pushBack(add(kSword));
  BagBox* box = BagBox::create(nullptr, 0, 1);
  scene->addChild(box);
  box->setGoodsList(goods);
  const Sprite* background = box->getBackground();
  const Size back = background->getContentSize();
  const Size cell = SpriteFrameCache::getInstance()->getSpriteFrameByName("banner_itemlist_item.png")->getOriginalSize();
  ASSERT_EQ(box->getAdapter().size(), 1);
  const Vec2 first = box->getAdapter().at(0)->getPosition();
  // Seven cells are centred on the background: 3.5 cell widths to the left is the row's edge, and
  // half a width back is the middle of the first cell. With cells 80 wide, the first one stands
  // 240 left of the centre.
  EXPECT_FLOAT_EQ(first.x, background->getPositionX() - cell.width * 7 / 2 + cell.width / 2);
  EXPECT_FLOAT_EQ(first.y, background->getPositionY() + back.height / 2 - 85 - cell.height / 2);
  const Size whole = box->getContentSize();
  for (ssize_t i = 0; i < box->getPageButtons().size(); ++i) {
    const Menu* menu = box->getPageButtons().at(i);
    const Size button = pageItem(box, static_cast<int>(i))->getContentSize();
    if (i == 0) {
      EXPECT_FLOAT_EQ(menu->getPositionX(), background->getPositionX() - whole.width / 2 + button.width / 2 + 30);
      EXPECT_FLOAT_EQ(menu->getPositionY(), background->getPositionY() + whole.height / 2 - button.height / 2 - 17);
      continue;
    }
    // Each later button is measured from the one before it, so a wrong gap is reported at the
    // button where it occurs.
    const Menu* before = box->getPageButtons().at(i - 1);
    EXPECT_FLOAT_EQ(menu->getPositionX(), before->getPositionX() + button.width + 5) << i;
    EXPECT_FLOAT_EQ(menu->getPositionY(), before->getPositionY()) << i;
  }
}

// A tablet widens the list by 1.15 (its front, highlight and destroy effect with it) and the page
// buttons move with its wider edge; the cells keep their places.
TEST_F(BagGrid, ATabletWidensTheListAndItsEffectsButNotTheCells)
{
  test_support::WindowFrame frames;
  // The atlas is loaded before the frames are asked for by name, since getSpriteFrameByName gives
  // nullptr for a frame that is not in the cache, and no box has been built yet in this test to
  // load it.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_general_bag.plist");
  const Size back = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_itemlist_back.png")->getOriginalSize();
  const Size cell = SpriteFrameCache::getInstance()->getSpriteFrameByName("banner_itemlist_item.png")->getOriginalSize();
  for (const auto& [screen, frame, scaleX] : {std::tuple{"a phone", frames.frame(), 1.0f},
                                              std::tuple{"an iPad", Size(768, 1024), 1.15f}}) {
    SCOPED_TRACE(screen);
    // The window size is changed before the box is built, as the box must pick its width for the
    // screen at creation. The box is removed at the end of each pass, so the next pass measures a
    // new one.
    frames.use(frame);
    Vector<GoodsData*> goods;
    goods.pushBack(add(kSword));
    BagBox* box = BagBox::create(nullptr, 1, 1);
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    box->setGoodsList(goods);
    EXPECT_FLOAT_EQ(box->getBackground()->getScaleX(), scaleX);
    EXPECT_FLOAT_EQ(box->getBackground()->getScaleY(), 1.0f);
    Node* front = box->getChildByName(BagBox::kFrontName);
    ASSERT_NE(front, nullptr);
    EXPECT_FLOAT_EQ(front->getScaleX(), scaleX);
    EXPECT_EQ(front->getPosition(), box->getBackground()->getPosition());
    EXPECT_FLOAT_EQ(box->getHighlight()->getScaleX(), scaleX);
    EXPECT_EQ(box->getHighlight()->getPosition(), box->getBackground()->getPosition());
    EXPECT_FALSE(box->getHighlight()->isVisible());
    // The box reports the widened width, and the buttons' left edge follows from it. The cell
    // check below uses the plain cell width without the 1.15.
    EXPECT_FLOAT_EQ(box->getContentSize().width, back.width * scaleX);
    ASSERT_EQ(box->getAdapter().size(), 1);
    EXPECT_FLOAT_EQ(box->getAdapter().at(0)->getPositionX(), -cell.width * 7 / 2 + cell.width / 2) << "cells stay put";
    // The worn-goods button stands 86 points in from the widened left edge, 17 under the top.
    Node* worn = box->getWornButton()->getParent();
    const Size wornSize = box->getWornButton()->getContentSize();
    EXPECT_FLOAT_EQ(worn->getPositionX(), -back.width * scaleX / 2 + wornSize.width / 2 + 86);
    EXPECT_FLOAT_EQ(worn->getPositionY(), back.height / 2 - wornSize.height / 2 - 17);

    box->showDestroyEffect();
    spine::SkeletonAnimation* effect = box->getDestroyEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), box);
    EXPECT_EQ(effect->getLocalZOrder(), 999);
    EXPECT_FLOAT_EQ(effect->getTimeScale(), 2.0f);
    EXPECT_FLOAT_EQ(effect->getScaleX(), scaleX);
    EXPECT_EQ(effect->getPosition(), box->getBackground()->getPosition());
    // Track 0 is where the effect's animation is expected. The entry is nullptr when nothing plays
    // there, so it is checked before its animation is read.
    spine::spTrackEntry* playing = effect->getCurrent(0);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->animation->name, "fx_itemdestroy_line");
    EXPECT_TRUE(playing->loop);
    box->showDestroyEffect();
    int effects = 0;
    // Counts the children by type, not by getDestroyEffect, which would return one effect even if
    // an older one were still attached to the box.
    for (Node* child : box->getChildren()) effects += dynamic_cast<spine::SkeletonAnimation*>(child) ? 1 : 0;
    EXPECT_EQ(effects, 1) << "a second effect replaces the first";
    box->removeDestroyEffect();
    EXPECT_FALSE(box->hasDestroyEffect());
    box->removeFromParent();
  }
}

// The pressed look of every page button is its frame 1.1 times as large around the same centre.
TEST_F(BagGrid, PressedPageButtonsGrowAroundTheirCentre)
{
  // Two owned pages give every kind of button at once: the selected page, another owned page, and
  // the locks.
  game()->setBagPageCount(2);
  BagBox* box = BagBox::create(nullptr, 1, 1);
  ASSERT_NE(box, nullptr);
  std::vector<MenuItemSprite*> buttons{box->getWornButton()};
  for (Menu* menu : box->getPageButtons()) buttons.push_back(static_cast<MenuItemSprite*>(menu->getChildren().front()));
  for (MenuItemSprite* button : buttons) {
    SCOPED_TRACE(button->getName());
    Node* pressed = button->getSelectedImage();
    ASSERT_NE(pressed, nullptr);
    const Size size = button->getContentSize();
    EXPECT_FLOAT_EQ(pressed->getScale(), 1.1f);
    // The bounding box is the pressed image as drawn, in the button's space. An image 100 wide
    // that grew from its left edge would have its middle at 55; growing around the centre keeps it
    // at 50. The small tolerance allows for float rounding.
    const Rect drawn = pressed->getBoundingBox();
    EXPECT_NEAR(drawn.getMidX(), size.width / 2, 1e-3f);
    EXPECT_NEAR(drawn.getMidY(), size.height / 2, 1e-3f);
  }
}

// Mode 2 pays the second page with the gold of mode 1 in town and with its own in the dungeon.
TEST_F(BagGrid, TheLockAsksItsPriceAndTheConfirmPaysWithTheGoldOfItsPlace)
{
  game()->setChooseVornMode(2);
  for (const bool inDungeon : {false, true}) {
    SCOPED_TRACE(inDungeon ? "dungeon" : "town");
    game()->setLocation(inDungeon ? 2 : kTown);  // 2: the dungeon scene
    game()->setUseTempTable(inDungeon);           // a run keeps mode 2's gold in the run's copy
    game()->setBagPageCount(1);
    // The two purses hold different amounts, so the remainder tells which one paid: in town the
    // first goes from 800 to 300, in the dungeon the second goes from 700 to 200. They are set
    // after the place and the table, so that the amounts go where the purchase will look.
    setGold(1, 800);
    setGold(2, 700);
    BagBox* box = BagBox::create(nullptr, 0, 1);
    scene->addChild(box);
    // The click on the lock only asks; the page count and the gold are checked after the confirm
    // button has been pressed. The steps in between let the dialog appear and then act.
    box->clickBuyBagPage();
    driver.step(2);
    const std::string question = SafeFormat::fill(LocalString::getLocalString("700054"), {"500"});
    EXPECT_TRUE(sceneShowsText(question)) << question;
    ASSERT_TRUE(press("ConfirmButton"));
    driver.step(2);
    EXPECT_EQ(game()->getBagPageCount(), 2);
    EXPECT_EQ(game()->getGold(1), inDungeon ? 800 : 300);
    if (inDungeon) {
      EXPECT_EQ(game()->getGold(2), 200);
    }
    box->removeFromParent();
    driver.step(1);
  }
  // The place, mode and table live in game() and not in the box, so removing the box does not
  // reset them.
  game()->setUseTempTable(false);
  game()->setLocation(kTown);
  game()->setChooseVornMode(1);
}

TEST_F(BagGrid, TheHeroPanelPutsEachPartOnItsSlotAndSumsThePower)
{
  // part -> slot: weapon at the left of the middle row, helm at the top.
  EXPECT_EQ(HeroPanel::slotOfPart(1), 6);
  EXPECT_EQ(HeroPanel::slotOfPart(2), 0);
  EXPECT_EQ(HeroPanel::slotOfPart(8), 7);
  EXPECT_EQ(HeroPanel::slotOfPart(7), 1);
  // A part without a slot gives -1, which must not be used as an index into the slot views.
  EXPECT_EQ(HeroPanel::slotOfPart(11), -1);
  GoodsData* sword = add(kSword);
  GoodsData* helmet = add(kHelmet);
  ASSERT_TRUE(sword && helmet);
  Vector<GoodsData*> worn;
  worn.pushBack(sword);
  worn.pushBack(helmet);
  // Starts with nothing worn, so the power can be seen going from 0 to the sum of both scores when
  // updateEquipments is called. The other way, passing the worn goods to create, is used in the
  // next test.
  HeroPanel* panel = HeroPanel::create({}, nullptr, nullptr);
  scene->addChild(panel);
  EXPECT_EQ(panel->getPower(), 0);
  EXPECT_EQ(panel->getPowerLabel()->getString(), "0");
  panel->updateEquipments(worn);
  EXPECT_EQ(panel->getPower(), sword->getScore() + helmet->getScore());
  EXPECT_EQ(panel->getPowerLabel()->getString(), std::to_string(sword->getScore() + helmet->getScore()));
  ASSERT_EQ(panel->getAdapter().size(), 2);
  // A worn goods is found by the name "equip" followed by its slot, so the sword is "equip6". Its
  // place must be that of the empty slot's view with the same index.
  Node* weapon = panel->getChildByName("equip" + std::to_string(HeroPanel::slotOfPart(sword->getPart())));
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->getPosition(), panel->getViewArr().at(HeroPanel::slotOfPart(sword->getPart()))->getPosition());
  EXPECT_FALSE(panel->getSetMenu()->isVisible()) << "a panel without a listener has no set button";
  // The power frame lies on the background; the power stands 58 points in and 10 above the frame.
  Label* power = panel->getPowerLabel();
  Node* frame = panel->getChildByName("lineSp");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(power->getParent(), frame);
  EXPECT_EQ(frame->getPosition(), panel->getChildByName("_heroBg")->getPosition());
  EXPECT_FLOAT_EQ(power->getPositionX(), 58);
  // Its place is set while its text is still empty (no height), and kept when the power is shown.
  EXPECT_FLOAT_EQ(Label::createWithBMFont("font_text_content.fnt", "")->getBoundingBox().size.height, 0);
  EXPECT_FLOAT_EQ(power->getPositionY(), frame->getBoundingBox().size.height + 10);
  EXPECT_FLOAT_EQ(power->getScale(), 0.75f);
  EXPECT_EQ(power->getColor(), Color3B(57, 42, 0));
  // The rank symbol touches the power label's left edge.
  Sprite* rank = nullptr;
  // The rank symbol is looked up by its type among the children of the frame. If the frame got a
  // second sprite, the last one would be taken, and this search would need a name instead.
  for (Node* child : power->getParent()->getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && child != power) rank = sprite;
  }
  ASSERT_NE(rank, nullptr);
  // Both nodes are centred on their positions, so half of each width lies between them. A label
  // drawn 40 wide at 58 and a symbol 20 wide put the symbol at 58 - 20 - 10 = 28. The label's
  // bounding box is used because it includes the 0.75 scale.
  EXPECT_FLOAT_EQ(rank->getPositionX(),
                  power->getPositionX() - power->getBoundingBox().size.width / 2 - rank->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(rank->getPositionY(), power->getPositionY());
}

// Three slots down each side, a hundred points apart and level with the background's centre in
// the middle; the helm above and the boots below the figure.
// From the background's centre and size: the helm 10 under the top edge, the boots 15 over the
// bottom, the two columns 10 in from the sides in rows 100 points apart; the worn goods on them.
TEST_F(BagGrid, TheSlotsStandOnTheBackgroundsRimsInThreeRowsAHundredPointsApart)
{
  GoodsData* sword = add(kSword);
  GoodsData* helmet = add(kHelmet);
  ASSERT_TRUE(sword && helmet);
  Vector<GoodsData*> worn;
  worn.pushBack(sword);
  worn.pushBack(helmet);
  HeroPanel* panel = HeroPanel::create(worn, nullptr, nullptr);
  scene->addChild(panel);
  Node* background = panel->getChildByName("_heroBg");
  ASSERT_NE(background, nullptr);
  const Vec2 c = background->getPosition();
  const Size b = background->getContentSize();
  // The slots run clockwise from the top: 0 is the helm, 1 to 3 go down the right side, 4 is the
  // boots, and 5 to 7 go up the left side. The order must match slotOfPart, which returns indexes
  // into it.
  const Vec2 expected[] = {{c.x, c.y + b.height / 2 - 10},
                           {c.x + b.width / 2 - 10, c.y + 100},
                           {c.x + b.width / 2 - 10, c.y},
                           {c.x + b.width / 2 - 10, c.y - 100},
                           {c.x, c.y - b.height / 2 + 15},
                           {c.x - b.width / 2 + 10, c.y - 100},
                           {c.x - b.width / 2 + 10, c.y},
                           {c.x - b.width / 2 + 10, c.y + 100}};
  ASSERT_EQ(panel->getViewArr().size(), HeroPanel::kSlotCount);
  for (int i = 0; i < HeroPanel::kSlotCount; ++i) EXPECT_EQ(panel->getViewArr().at(i)->getPosition(), expected[i]) << i;
  // The sword on the weapon slot (6), the helmet on the helm (0), added after the frames at the
  // default z-order.
  for (const auto& [name, slot] : {std::pair{"equip6", 6}, std::pair{"equip0", 0}}) {
    Node* view = panel->getChildByName(name);
    ASSERT_NE(view, nullptr) << name;
    EXPECT_EQ(view->getPosition(), expected[slot]) << name;
    EXPECT_EQ(view->getLocalZOrder(), 0) << name;
    // Nodes with the same z-order are drawn in order of arrival, so the worn goods appear over the
    // slot frame only because they were added later.
    EXPECT_GT(view->getOrderOfArrival(), panel->getViewArr().at(slot)->getOrderOfArrival()) << name;
  }
}

// Follows one switch through all it touches: the visible button, the chosen set of the mode, the
// listener and the save. Then it checks which mode's set is changed in each place, and when the
// buttons are locked.
TEST_F(BagGrid, TheSetButtonSwitchesBetweenTheModesTwoSetsAndTellsTheListener)
{
  CountingSets sets;
  HeroPanel* panel = HeroPanel::create({}, nullptr, &sets);
  scene->addChild(panel);
  ASSERT_TRUE(panel->getSetMenu()->isVisible());
  // One and a half button widths right of the background's centre, 10 under its top.
  Node* background = panel->getChildByName("_heroBg");
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(panel->getSetMenu()->getPosition(),
            background->getPosition() + Vec2(panel->getSetButtonA()->getContentSize().width * 1.5f,
                                             background->getContentSize().height / 2 - 10));
  EXPECT_TRUE(panel->getSetButtonA()->isVisible());
  EXPECT_FALSE(panel->getSetButtonB()->isVisible());
  panel->clickFacelift();
  EXPECT_EQ(game()->getChooseEquipID(1), 2);
  EXPECT_TRUE(panel->getSetButtonB()->isVisible());
  EXPECT_FALSE(panel->getSetButtonA()->isVisible());
  panel->clickFacelift();
  EXPECT_EQ(game()->getChooseEquipID(1), 1);
  EXPECT_EQ(sets.switches, 2);
  // Read from the database with a query, not from game(), so a switch that changed only the value
  // in memory would fail.
  EXPECT_EQ(queryInt("select COL_NAME_EQUIP_ID from table_GameController"), 1) << "the set is in the save";

  // The dream mode wears the normal mode's sets outside the dungeon and its own inside it.
  const int location = game()->getLocation();
  game()->setChooseVornMode(2);
  // Mode 1 was left on set 1 above, so both modes start level. In town the click moves mode 1 to
  // set 2 and leaves mode 2 on 1. In the dungeon it then moves mode 2 to set 2, while mode 1 still
  // has the 2 from the first pass. The expected values depend on this order.
  game()->setChooseEquipID(2, 1);
  for (const bool inDungeon : {false, true}) {
    game()->setLocation(inDungeon ? 2 : 1);  // 2: the dungeon scene
    HeroPanel* dream = HeroPanel::create({}, nullptr, &sets);
    scene->addChild(dream);
    dream->clickFacelift();
    EXPECT_EQ(game()->getChooseEquipID(inDungeon ? 2 : 1), 2) << inDungeon;
    EXPECT_EQ(game()->getChooseEquipID(inDungeon ? 1 : 2), inDungeon ? 2 : 1) << inDungeon;
  }
  game()->setLocation(location);
  game()->setChooseVornMode(1);

  // A hero fighting or breaking away cannot change sets; any other status can.
  for (const int status : {Hero::kFighting, Hero::kEscaping, Hero::kDead}) {
    Hero* fighter = Hero::createForDisplay(nullptr, 1.0f);
    GameLogic::getInstance()->setHero(fighter);
    // The status is set before the panel is created, so the panel finds it when it decides whether
    // its buttons respond.
    fighter->setStatus(status);
    HeroPanel* locked = HeroPanel::create({}, nullptr, &sets);
    scene->addChild(locked);
    const bool free = status == Hero::kDead;
    // Both buttons are checked though only one is visible, since the hidden one takes over after a
    // switch.
    EXPECT_EQ(locked->getSetButtonA()->isEnabled(), free) << status;
    EXPECT_EQ(locked->getSetButtonB()->isEnabled(), free) << status;
    GameLogic::getInstance()->removeHero();
  }
}

// The goods are greyed for a dead hero too, unlike the set buttons above, which stay usable then.
// The page must remember what it found on opening and not ask the hero again.
TEST_F(BagGrid, AHeroFightingEscapingOrDeadWhenTheEquipmentPageOpensGreysItsGoodsForThePagesLife)
{
  add(kSword);
  for (const int status : {Hero::kFighting, Hero::kEscaping, Hero::kDead, 0}) {
    SCOPED_TRACE(status);
    Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
    GameLogic::getInstance()->setHero(hero);
    hero->setStatus(status);
    BagEquipLayer* page = BagEquipLayer::create();
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    driver.step(1);
    const bool restricted = status != 0;
    EXPECT_EQ(page->isRestricted(), restricted);
    // The hero becomes free and the bag is filled again. If the views took the live status, they
    // would no longer be greyed after this refresh.
    hero->setStatus(0);
    page->refreshBag();
    // An empty grid would let the loop below pass without checking anything.
    ASSERT_FALSE(page->getBagBox()->getAdapter().empty());
    for (GoodsView* view : page->getBagBox()->getAdapter()) {
      EXPECT_EQ(view->isDisable(), restricted) << "the status read on opening holds";
    }
    page->removeFromParent();
    GameLogic::getInstance()->removeHero();
  }
}

TEST_F(BagGrid, TheBagOpensOnTheEquipmentTabUnlessTheTownAskedForTheOptions)
{
  CountingClose close;
  BagRootLayer* bag = BagRootLayer::openOn(scene, &close, BagRootLayer::kTownZOrder);
  // Closing takes the bag out of the scene, which may drop the last reference to it. The extra one
  // keeps the object alive for the getParent check and is given back by the release afterwards.
  bag->retain();
  driver.step(2);
  EXPECT_EQ(bag->getSelectedTab(), BagRootLayer::kTabEquipment);
  EXPECT_NE(dynamic_cast<BagEquipLayer*>(bag->getPage()), nullptr);
  // The selected tab is disabled, so a disabled tab item can mean either that it is shown or that
  // it is locked.
  EXPECT_FALSE(bag->getTabItem(BagRootLayer::kTabEquipment)->isEnabled());
  bag->clickSkillTab();
  EXPECT_EQ(bag->getPage()->getName(), "BagSkillLayer");
  // Coming back from a layer on top keeps the page the player chose.
  bag->onEnterTransitionDidFinish();
  EXPECT_EQ(bag->getSelectedTab(), BagRootLayer::kTabSkill);
  EXPECT_EQ(bag->getPage()->getName(), "BagSkillLayer");
  bag->clickBack();
  EXPECT_EQ(close.closed, 1);
  EXPECT_EQ(bag->getParent(), nullptr);
  bag->release();

  // The request is static and is set before any bag exists, so it must be in place before openOn.
  // It counts for one opening only and is expected to be cleared once the option page is shown.
  BagRootLayer::setOpenOnOptionTab(true);
  BagRootLayer* options = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  EXPECT_EQ(options->getSelectedTab(), BagRootLayer::kTabOption);
  EXPECT_NE(dynamic_cast<BagSettingLayer*>(options->getPage()), nullptr);
  EXPECT_FALSE(BagRootLayer::getOpenOnOptionTab()) << "the option page answered the request";
}

TEST_F(BagGrid, EveryTabClicksButTheDocumentTab)
{
  BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(2);
  std::vector<int> sounds;
  // The listener writes to a vector on this test's stack, so it is replaced by an empty one before
  // the test ends.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  // How many sounds a tap plays beyond those its new page makes itself.
  const auto extraSounds = [&](int tab, const std::function<void()>& tap) {
    // The bag is first moved to another tab, so that selecting the wanted one really opens its
    // page. selectTab alone gives the page's own sounds, and after moving away again the tap gives
    // the total. A page with 2 sounds of its own and a tap with 3 gives 1.
    bag->selectTab(tab == BagRootLayer::kTabOption ? BagRootLayer::kTabEquipment : BagRootLayer::kTabOption);
    sounds.clear();
    bag->selectTab(tab);
    const int page = static_cast<int>(sounds.size());
    bag->selectTab(tab == BagRootLayer::kTabOption ? BagRootLayer::kTabEquipment : BagRootLayer::kTabOption);
    sounds.clear();
    tap();
    return static_cast<int>(sounds.size()) - page;
  };
  EXPECT_EQ(extraSounds(BagRootLayer::kTabDocument, [&] { bag->clickDocumentTab(); }), 0);
  EXPECT_EQ(extraSounds(BagRootLayer::kTabSkill, [&] { bag->clickSkillTab(); }), 1);
  // The vector still holds the sounds of the skill tap, so this must come before the next call.
  // The tab's click is requested first, ahead of the sounds of the page it opens.
  EXPECT_EQ(sounds.front(), 140);
  EXPECT_EQ(extraSounds(BagRootLayer::kTabOption, [&] { bag->clickOptionTab(); }), 1);
  EXPECT_EQ(extraSounds(BagRootLayer::kTabEquipment, [&] { bag->clickEquipmentTab(); }), 1);
  SoundController::setRequestListener({});
  bag->removeFromParent();
}

TEST_F(BagGrid, TheDocumentTabIsLockedInModesTwoToFiveInsideTheDungeonOnly)
{
  struct Case {
    int mode;
    int place;
    bool locked;
  };
  // Mode 3 appears both in the dungeon and in town, and the dungeon with both mode 3 and mode 1,
  // so neither the mode nor the place can cause the lock alone.
  const Case cases[] = {{3, 2, true}, {2, 2, true}, {5, 2, true}, {1, 2, false}, {3, kTown, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " place " << c.place);
    game()->setChooseVornMode(c.mode);
    game()->setLocation(c.place);
    BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
    driver.step(2);
    // With the options selected, the document tab cannot be disabled for being the shown one, so
    // its state here speaks for the lock only. It also shows that the lock survives a change of
    // tab.
    bag->selectTab(BagRootLayer::kTabOption);
    EXPECT_EQ(bag->getTabItem(BagRootLayer::kTabDocument)->isEnabled(), !c.locked);
    bag->removeFromParent();
  }
}

// The bag lies over a node that counts the touches reaching it, so the count staying 0 proves that
// the bag keeps them. The back key is then pressed twice, and each press may undo one layer only.
TEST_F(BagGrid, TheBackKeyFirstLeavesDestroyModeThenClosesAndNoTouchReachesTheScreenBelow)
{
  int below = 0;
  auto* under = EventListenerTouchOneByOne::create();
  under->onTouchBegan = [&below](Touch*, Event*) {
    ++below;
    return true;
  };
  auto* ground = Node::create();
  scene->addChild(ground);
  ground->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, ground);
  CountingClose close;
  BagRootLayer* bag = BagRootLayer::openOn(scene, &close, BagRootLayer::kTownZOrder);
  // The second press of the back key removes the bag from the scene, and its parent is read after
  // that, so the test keeps its own reference.
  bag->retain();
  driver.step(2);
  driver.tap(Vec2(320, 1100));
  EXPECT_EQ(below, 0);

  BagEquipLayer* page = bag->getEquipPage();
  ASSERT_NE(page, nullptr);
  page->enterDestroyMode();
  // Destroy mode takes the first press: the mode ends, while the bag stays in the scene and the
  // listener hears nothing. A press handled by both the page and the bag would close it here.
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_FALSE(page->isDestroyMode());
  EXPECT_EQ(close.closed, 0);
  EXPECT_NE(bag->getParent(), nullptr);
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_EQ(close.closed, 1);
  EXPECT_EQ(bag->getParent(), nullptr);
  bag->release();
}

}  // namespace

namespace {

// The guides the bag shows, as the story subsystem's handler would hear them.
class BagGuides : public BagGrid {
 protected:
  void SetUp() override
  {
    BagGrid::SetUp();
    test_support::markGuideStepsShown(false);
    GuideHooks::setNoviceGuide([this](int id, const Vec2& point) { shown.push_back({id, point}); });
    // A guide with a next step ends as soon as it is shown.
    GuideHooks::setFinishingGuide([this](int id, const Vec2& point, std::function<void()> done) {
      shown.push_back({id, point});
      if (done) done();
    });
  }
  void TearDown() override
  {
    // Both hooks captured this fixture, so they are cleared while it still exists. A bag opened
    // later would otherwise call into a destroyed object.
    GuideHooks::setNoviceGuide(nullptr);
    GuideHooks::setFinishingGuide(nullptr);
    game()->setUnlockTetris(false);
  }
  // Each guide's id and the point it was shown at, in the order shown. The tests clear it before
  // opening the next bag.
  std::vector<std::pair<int, Vec2>> shown;
};

TEST_F(BagGuides, TheSkillTabGuideWaitsForRunesAndTheDestroyGuideForAFullBag)
{
  // The guides share one list, so the others are switched off to keep the expected counts exact.
  game()->setUnlockTetris(false);  // no rune-block guide
  game()->setUnlockRunes(false);
  BagRootLayer* plain = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(30);
  EXPECT_TRUE(shown.empty());
  plain->removeFromParent();

  game()->setUnlockRunes(true);
  BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(6);
  EXPECT_TRUE(shown.empty()) << "not before 0.2 s";
  driver.step(30);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, BagRootLayer::kSkillGuide);
  // The guide must point at the tab's own menu, so moving the tab moves the expected point as
  // well.
  EXPECT_EQ(shown[0].second, bag->getTabMenu(BagRootLayer::kTabSkill)->getPosition());
  bag->removeFromParent();

  game()->setUnlockRunes(false);
  // A bag that lost a page holds more than it has room for.
  for (int i = 0; i < 21; ++i) add(kSword);
  // The goods are added before the page count is set to 1. 21 goods fill the 21 cells of that
  // page, which makes isBagFull true.
  game()->setBagPageCount(1);
  ASSERT_TRUE(goodsModel()->isBagFull());
  shown.clear();
  BagRootLayer* full = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(10);
  // The destroy button first; at its end the first lock button of a bag of fewer than two pages.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, BagEquipLayer::kFullBagGuide);
  ASSERT_NE(full->getEquipPage(), nullptr);
  EXPECT_EQ(shown[0].second, full->getEquipPage()->getDestroyMenu()->getPosition());
  BagBox* box = full->getEquipPage()->getBagBox();
  // With one owned page, index 0 is page 1 and index 1 the first lock, the button that responds to
  // a purchase.
  Menu* lock = box->getPageButtons().at(1);
  EXPECT_EQ(shown[1].first, BagBox::kBuyPageGuide);
  // The lock's position is relative to the box, while the guide works in world coordinates, so it
  // is converted through the box.
  EXPECT_EQ(shown[1].second, box->convertToWorldSpace(lock->getPosition()));
  full->removeFromParent();

  // Two owned pages: no page-buying guide after the destroy guide.
  game()->setBagPageCount(2);
  // 21 more goods make 42, as many as two pages hold, so the bag is full again with the larger
  // count.
  for (int i = 0; i < 21; ++i) add(kSword);
  ASSERT_TRUE(goodsModel()->isBagFull());
  shown.clear();
  BagRootLayer* fuller = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  driver.step(10);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, BagEquipLayer::kFullBagGuide);
  fuller->removeFromParent();
}

// No goods are added here, so the bag has room and the full-bag guide stays out of the list. The
// button itself exists only when the puzzle is unlocked, and the guide must follow it.
TEST_F(BagGuides, ABagWithRoomPointsAtTheRuneBlockButtonOnlyWhenThePuzzleIsOpen)
{
  game()->setUnlockRunes(false);
  for (bool unlocked : {false, true}) {
    SCOPED_TRACE(unlocked);
    game()->setUnlockTetris(unlocked);
    shown.clear();
    BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
    driver.step(10);
    Node* button = driver.findNode("BagRuneBlockButton");
    ASSERT_EQ(button != nullptr, unlocked);
    if (unlocked) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].first, BagEquipLayer::kRuneBlockGuide);
      // The point is the origin of the button's parent in world coordinates, not the position of
      // the button inside that parent.
      EXPECT_EQ(shown[0].second, button->getParent()->convertToWorldSpace(Vec2::ZERO));
    } else {
      EXPECT_TRUE(shown.empty());
    }
    bag->removeFromParent();
    driver.step(1);
  }
}

}  // namespace
