// The dungeon shopkeeper's screen: its first-visit guides, the diamond purchases' analytics, the
// multi-sell selection and its back key, and selling rubbish.
#include "ShopTestSupport.h"

#include "../support/HostileTables.h"

#include "actors/Hero.h"
#include "hero/HeroManager.h"
#include "items/EquipmentData.h"
#include "quests/NewTaskManager.h"
#include "items/BagBox.h"
#include "items/GoodsView.h"
#include "services/AnalyticsSink.h"
#include "shop/ShopDialogLayer.h"
#include "shop/ShopScrollLayer.h"
#include "shop/VornShopLayer.h"
#include "town/NPCNode.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <rapidjson/document.h>
#include "cocos2d/testing/TestDriver.h"
#include "../support/HeldDrag.h"
#include "../support/ArrowPointing.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace cocos2d;
using namespace shoptest;

namespace {

class DungeonShop : public ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    // A diamond purchase writes the run's data; the tasks' table is one the launch makes.
    ASSERT_TRUE(NewTaskManager::getInstance()->createTable());
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  VornShopLayer* open()
  {
    shops()->loadShop(kShopkeeper);
    VornShopLayer* shop = VornShopLayer::create();
    EXPECT_NE(shop, nullptr);
    if (!shop) return nullptr;
    scene->addChild(shop, 999);
    driver.step(40);
    return shop;
  }
  static Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
  static GoodsView* stockView(VornShopLayer* shop, int goodsId)
  {
    for (GoodsView* view : shop->getGoodsList()->getGoodsViews()) {
      if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == goodsId) return view;
    }
    return nullptr;
  }
  static GoodsView* bagView(VornShopLayer* shop, const GoodsData* goods)
  {
    for (GoodsView* view : shop->getBagBox()->getAdapter()) {
      if (view->getGoodsData() && view->getGoodsData()->getHaveId() == goods->getHaveId()) return view;
    }
    return nullptr;
  }
  // Held past the long press, then moved to the drop point and let go.
  void drag(const Vec2& from, const Vec2& to)
  { test_support::heldDrag(driver, from, to, 20); }
  // The amount dialog stands over the whole dungeon: on the running scene at 999.
  static ShopDialogLayer* amountDialog(VornShopLayer* shop)
  {
    ShopDialogLayer* dialog = shop->getAmountDialog();
    if (!dialog) return nullptr;
    EXPECT_EQ(dialog->getParent(), Director::getInstance()->getRunningScene());
    EXPECT_EQ(dialog->getLocalZOrder(), 999);
    return dialog;
  }
  void tapBag(VornShopLayer* shop, const GoodsData* goods)
  {
    GoodsView* view = bagView(shop, goods);
    ASSERT_NE(view, nullptr);
    driver.tap(worldOf(view));
    driver.step(1);
  }

  Scene* scene = nullptr;
};

TEST_F(DungeonShop, ADiamondPurchaseIsReportedAndAPotionAlsoByItsOwnCode)
{
  // The keeper sells potion 90030 at 4 diamonds, the sword at 6 and potion 90001 for gold.
  test_support::HostileTables stock("dungeon_potions");
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  setBalances(100000, 100, 0, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(stockView(shop, 90030), nullptr);
  shop->buyGoodsView(stockView(shop, 90030), 2);
  // The potion's own code at once, the diamond purchase's with the charge a moment later.
  EXPECT_EQ(purchaseEvents(), (std::vector<std::string>{"buy_chuji_life_drug 2 4"}));
  driver.step(2);
  EXPECT_EQ(purchaseEvents(), (std::vector<std::string>{"buy_chuji_life_drug 2 4", "buy_hight_equip 1 8"}));
  ASSERT_NE(stockView(shop, 10001), nullptr);
  shop->buyGoodsView(stockView(shop, 10001), 1);
  ASSERT_NE(stockView(shop, kPotion), nullptr);
  shop->buyGoodsView(stockView(shop, kPotion), 1);
  driver.step(2);
  EXPECT_EQ(purchaseEvents(),
            (std::vector<std::string>{"buy_chuji_life_drug 2 4", "buy_hight_equip 1 8", "buy_hight_equip 1 6"}))
      << "the sword only as a diamond purchase, the gold potion not at all";
  EXPECT_EQ(storedDiamonds(), 100 - 8 - 6);
  AnalyticsSink::setEnabled(false);
  // Each potion has its code; other goods none.
  const std::pair<int, int> codes[] = {{90030, 12}, {90040, 13}, {90050, 14}, {90060, 15}, {90070, 16}, {90080, 17},
                                       {90110, 18}, {90120, 19}, {90130, 20}, {90090, 0},  {90001, 0}};
  for (const auto& [goodsId, code] : codes) EXPECT_EQ(VornShopLayer::potionPurchaseCode(goodsId), code) << goodsId;
}

TEST_F(DungeonShop, TheFirstVisitGuidesHoldTheRowUntilBothAreDone)
{
  struct Shown {
    int id;
    Vec2 at;
    std::function<void()> done;
  };
  std::vector<Shown> shown;
  GuideHooks::setFinishingGuide([&shown](int id, const Vec2& at, std::function<void()> done) {
    if (!DataController::getIsFinishGuide(id)) shown.push_back({id, at, done});
  });
  struct Case {
    bool firstDone, secondDone;
    std::vector<int> guides;
  };
  for (const Case& c : {Case{false, false, {1000002, 1000003}}, Case{false, true, {1000002}}, Case{true, false, {}}}) {
    SCOPED_TRACE(std::to_string(c.firstDone) + std::to_string(c.secondDone));
    DataController::setIsFinishGuide(VornShopLayer::kFirstVisitGuide, c.firstDone);
    DataController::setIsFinishGuide(VornShopLayer::kMultiSellGuide, c.secondDone);
    shown.clear();
    VornShopLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    std::vector<int> ids;
    for (size_t i = 0; i < c.guides.size(); ++i) {
      ASSERT_EQ(shown.size(), i + 1);
      ids.push_back(shown[i].id);
      // The first step rings the row; the row waits hidden under the second.
      EXPECT_EQ(shop->getGoodsScrollView()->isVisible(), shown[i].id == 1000002) << "guide " << shown[i].id;
      if (shown[i].id == 1000003) {
        EXPECT_EQ(shown[i].at, worldOf(shop->getMultiSellMenu())) << "at the multi-sell button";
      }
      shown[i].done();
    }
    EXPECT_EQ(ids, c.guides);
    EXPECT_EQ(shown.size(), c.guides.size());
    EXPECT_TRUE(shop->getGoodsScrollView()->isVisible());
    shop->removeFromParent();
    driver.step(2);
  }
  GuideHooks::setFinishingGuide(nullptr);
}

TEST_F(DungeonShop, MultiSellMarksByTapLeavesOnTheBackKeyOrATapOffTheBagAndSellsTheMarkedOnly)
{
  setBalances(0, 0, 0, 0);
  GoodsData* a = add(kSword);
  GoodsData* b = add(kSword);
  GoodsData* locked = add(kDagger);
  locked->updateLock(true);
  add(kScroll, 2);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  shop->clickMultiSell();
  ASSERT_TRUE(shop->isMultiSelect());
  tapBag(shop, locked);
  EXPECT_TRUE(shop->getSelectedGoods().empty()) << "a locked goods is never marked";
  EXPECT_EQ(shop->getMultiSellState(), 1);
  tapBag(shop, a);
  EXPECT_EQ(shop->getMultiSellState(), 2);
  tapBag(shop, a);
  EXPECT_TRUE(shop->getSelectedGoods().empty());
  EXPECT_EQ(shop->getMultiSellState(), 1) << "the last unmark goes back to the empty state";
  // The back key only leaves the selection; the shop stays.
  tapBag(shop, a);
  shop->onKeyReleased(EventKeyboard::KeyCode::KEY_BACK, nullptr);
  EXPECT_FALSE(shop->isMultiSelect());
  EXPECT_EQ(shop->getMultiSellState(), 0);
  EXPECT_TRUE(shop->getSelectedGoods().empty());
  EXPECT_NE(shop->getParent(), nullptr);
  EXPECT_TRUE(shop->isShown());
  // A tap off the bag leaves it too, selling nothing.
  shop->clickMultiSell();
  tapBag(shop, a);
  const Size win = Director::getInstance()->getWinSize();
  driver.tap(Vec2(win.width / 2, win.height - 100));
  driver.step(1);
  EXPECT_FALSE(shop->isMultiSelect());
  EXPECT_EQ(ownedCount(kSword), 2);
  // Two marked, sold at once for their sell prices in the chosen mode.
  shop->clickMultiSell();
  tapBag(shop, a);
  tapBag(shop, b);
  const int expected = a->sell_price + b->sell_price;
  shop->clickMultiSell();
  EXPECT_EQ(ownedCount(kSword), 0);
  EXPECT_EQ(ownedCount(kDagger), 1);
  EXPECT_EQ(ownedCount(kScroll), 2);
  EXPECT_EQ(storedGold(), expected);
  EXPECT_FALSE(shop->isMultiSelect());
}

TEST_F(DungeonShop, TheMarksFollowTheSelectionAcrossPagesAndAPressWithNoneMarkedLeaves)
{
  for (int i = 0; i < 22; ++i) add(kSword);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  // The marks are the shop's children above its panels, tagged by the goods they mark.
  const auto marks = [shop] {
    int n = 0;
    for (const Node* child : shop->getChildren()) {
      for (const GoodsData* goods : shop->getSelectedGoods()) n += child->getLocalZOrder() == 999 && child->getTag() == goods->getHaveId();
    }
    return n;
  };
  shop->clickMultiSell();
  // A press with nothing marked leaves the mode.
  shop->clickMultiSell();
  EXPECT_FALSE(shop->isMultiSelect());
  EXPECT_EQ(shop->getMultiSellState(), 0);
  shop->clickMultiSell();
  GoodsData* first = shop->getBagBox()->getAdapter().at(0)->getGoodsData();
  tapBag(shop, first);
  ASSERT_EQ(marks(), 1);
  BagBox* box = shop->getBagBox();
  ASSERT_GE(box->getPageButtons().size(), 2u);
  box->clickPage(box->getPageButtons().at(1)->getChildren().front());
  driver.step(1);
  EXPECT_EQ(marks(), 0) << "the marked sword is not on page 2";
  box->clickPage(box->getPageButtons().at(0)->getChildren().front());
  driver.step(1);
  EXPECT_EQ(marks(), 1);
  EXPECT_EQ(shop->getSelectedGoods().size(), 1u);
  EXPECT_TRUE(shop->isMultiSelect());
}

TEST_F(DungeonShop, SellingRubbishSellsUnwornUnlockedEquipmentBelowRarityThree)
{
  setBalances(0, 0, 0, 0);
  GoodsData* plain = add(kDagger);
  plain->setRare(2);
  GoodsData* fine = add(kDagger);
  fine->setRare(3);
  GoodsData* locked = add(kDagger);
  locked->setRare(1);
  locked->updateLock(true);
  add(kPotion, 2);
  const int expected = plain->sell_price;
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  shop->handleShopDialogSellAll();
  EXPECT_EQ(ownedCount(kDagger), 2) << "rarity 3 and the locked piece stay";
  EXPECT_EQ(ownedCount(kPotion), 2) << "items are no rubbish";
  EXPECT_EQ(storedGold(), expected);
}

// A stack dropped on the hero or the stock asks for the amount; the dialog's answers trade exactly
// the chosen count, and a cancel or an amount below 1 puts the goods back where it was.
TEST_F(DungeonShop, TheAmountDialogsAnswersTradeTheChosenCountOrPutTheGoodsBack)
{
  // The keeper sells three potions 90030 at 4 diamonds each.
  test_support::HostileTables stock("dungeon_potions");
  setBalances(0, 100, 0, 0);
  GoodsData* potions = add(kPotion, 5);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 onHero(40, win.height / 2);
  ASSERT_FALSE(shop->isPointInUIs(onHero)) << "outside the three panels";
  enum class Answer { Cancel, Zero, Two };
  for (const Answer answer : {Answer::Cancel, Answer::Zero, Answer::Two}) {
    SCOPED_TRACE(static_cast<int>(answer));
    GoodsView* view = stockView(shop, 90030);
    ASSERT_NE(view, nullptr);
    view->retain();
    const Vec2 rowPlace = view->getPosition();
    drag(worldOf(view), onHero);
    ShopDialogLayer* dialog = amountDialog(shop);
    ASSERT_NE(dialog, nullptr) << "three units ask for the amount";
    EXPECT_EQ(shop->getHeldView(), view);
    EXPECT_EQ(ownedCount(90030), 0) << "nothing bought before the answer";
    if (answer == Answer::Cancel) shop->handleShopDialogCancel();
    if (answer == Answer::Zero) shop->handleShopDialogConfirm(0, true);
    if (answer == Answer::Two) shop->handleShopDialogConfirm(2, true);
    dialog->removeFromParent();
    driver.step(2);
    if (answer == Answer::Two) {
      EXPECT_EQ(ownedCount(90030), 2);
      EXPECT_EQ(storedDiamonds(), 100 - 2 * 4);
      ASSERT_NE(stockView(shop, 90030), nullptr);
      EXPECT_EQ(stockView(shop, 90030)->getGoodsData()->getHaveNum(), 1) << "one left for sale";
    } else {
      EXPECT_EQ(ownedCount(90030), 0);
      EXPECT_EQ(storedDiamonds(), 100);
      EXPECT_EQ(view->getParent(), shop->getGoodsList()) << "back in the row";
      EXPECT_EQ(view->getPosition(), rowPlace);
      EXPECT_EQ(stockView(shop, 90030)->getGoodsData()->getHaveNum(), 3);
    }
    view->release();
  }
  // Selling the potions dropped on the stock strip: an amount of 0 sells nothing, then three of
  // the five go for their sell price each.
  const int unit = potions->sell_price;
  ASSERT_GT(unit, 0);
  for (const int amount : {0, 3}) {
    SCOPED_TRACE(amount);
    GoodsView* own = bagView(shop, potions);
    ASSERT_NE(own, nullptr);
    drag(worldOf(own), Vec2(win.width / 2, win.height - 250));
    ShopDialogLayer* dialog = amountDialog(shop);
    ASSERT_NE(dialog, nullptr);
    shop->handleShopDialogConfirm(amount, false);
    dialog->removeFromParent();
    driver.step(2);
    EXPECT_EQ(ownedCount(kPotion), 5 - amount);
    EXPECT_EQ(storedGold(), amount * unit);
  }
}

// The stock panel rests 127 points above where the slide base puts a top panel (nothing of this
// window is hidden above its visible area): H - 448 + 10 + 127. A bag goods dropped between the
// panel's bottom and the bag is outside every panel, on the keeper, and sold. The two sale buttons
// share the bag's top row, 173 and 107 points left of its right half's middle.
TEST_F(DungeonShop, TheStockPanelRestsLiftedSoAGoodsDroppedBelowItIsSoldOnTheKeeper)
{
  GoodsData* potion = add(kPotion, 1);
  ASSERT_NE(potion, nullptr);
  const int price = potion->sell_price;
  ASSERT_GT(price, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->isShown());
  const Size win = Director::getInstance()->getWinSize();
  Node* stock = shop->getNodesMap().at(UIDirection::TOP);
  EXPECT_FLOAT_EQ(stock->getPositionY(), win.height - 448 + 10 + 127);
  BagBox* bag = shop->getBagBox();
  Node* rubbish = nullptr;
  for (Node* child : bag->getChildren()) {
    if (child->getChildByName("sellRubbishButton")) rubbish = child;
  }
  ASSERT_NE(rubbish, nullptr);
  EXPECT_EQ(rubbish->getTag(), 1);
  const float buttonHeight = rubbish->getChildByName("sellRubbishButton")->getContentSize().height;
  const Size box = bag->getContentSize();
  EXPECT_EQ(rubbish->getPosition(), Vec2(box.width / 2 - 173, box.height / 2 - buttonHeight / 2 - 14));
  EXPECT_EQ(shop->getMultiSellMenu()->getPosition(), Vec2(box.width / 2 - 107, rubbish->getPositionY()));

  const Vec2 drop(100, 756);
  ASSERT_FALSE(shop->isPointInUIs(shop->convertToNodeSpace(drop))) << "outside the three panels";
  GoodsView* view = bagView(shop, potion);
  ASSERT_NE(view, nullptr);
  drag(worldOf(view), drop);
  EXPECT_EQ(ownedCount(kPotion), 0);
  EXPECT_EQ(storedGold(), price);
}

// The stock row's two arrows, either side of the row, point outwards: the left one left, the right one right.
TEST_F(DungeonShop, TheStockRowsArrowsPointOutwards)
{
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_vornshop_arrow.png");
  ASSERT_NE(frame, nullptr);
  std::vector<Sprite*> arrows;
  for (Node* child : shop->getNodesMap().at(UIDirection::TOP)->getChildren()) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite && sprite->isFrameDisplayed(frame)) arrows.push_back(sprite);
  }
  ASSERT_EQ(arrows.size(), 2u);
  std::sort(arrows.begin(), arrows.end(), [](Sprite* a, Sprite* b) { return worldOf(a).x < worldOf(b).x; });
  EXPECT_EQ(test_support::arrowPointing(driver, arrows[0]), -1);
  EXPECT_EQ(test_support::arrowPointing(driver, arrows[1]), 1);
}

// Where the window is cropped above its visible area the stock panel rests that much lower: a
// 640 x 1236 design shown on a 640 x 1136 frame without borders hides 50 points at the top.
TEST_F(DungeonShop, TheStockPanelRestsLowerByWhatIsHiddenAboveTheVisibleArea)
{
  GLView* view = Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  struct RestoreDesign {
    GLView* view;
    Size design;
    ResolutionPolicy policy;
    ~RestoreDesign() { view->setDesignResolutionSize(design.width, design.height, policy); }
  } restore{view, view->getDesignResolutionSize(), view->getResolutionPolicy()};
  ASSERT_EQ(view->getFrameSize(), Size(640, 1136));
  view->setDesignResolutionSize(640, 1236, ResolutionPolicy::NO_BORDER);
  Director* director = Director::getInstance();
  const float hiddenAbove = director->getWinSize().height - director->getVisibleOrigin().y - director->getVisibleSize().height;
  ASSERT_FLOAT_EQ(hiddenAbove, 50);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  EXPECT_FLOAT_EQ(shop->getNodesMap().at(UIDirection::TOP)->getPositionY(), 1236 - 448 + 10 + 127 - 50);
  shop->removeFromParent();
  driver.step(2);
}

// A dialog left standing over the dungeon would answer a screen that is gone.
TEST_F(DungeonShop, AnAmountDialogLeavesWithItsScreen)
{
  test_support::HostileTables stock("dungeon_potions");
  setBalances(0, 100, 0, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  GoodsView* view = stockView(shop, 90030);
  ASSERT_NE(view, nullptr);
  drag(worldOf(view), Vec2(40, Director::getInstance()->getWinSize().height / 2));
  ASSERT_NE(amountDialog(shop), nullptr);
  shop->removeFromParent();
  driver.step(2);
  for (Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<ShopDialogLayer*>(child), nullptr);
}

// The detail box stands at the right, at its art's scale, from the start and under the stock row.
TEST_F(DungeonShop, TheDetailBoxStandsUnderTheStockRowAtItsOwnSize)
{
  test_support::HostileTables stock("dungeon_potions");
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  GoodsDetailBox* box = shop->getDetailBox();
  ASSERT_NE(box, nullptr);
  Node* panel = box->getParent();
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
  EXPECT_EQ(panel->getContentSize(), box->getContentSize()) << "the panel takes the box's size";
  EXPECT_EQ(panel->getAnchorPoint(), Vec2(1, 0));
  EXPECT_FLOAT_EQ(panel->getPositionY(), 330);
  EXPECT_TRUE(panel->isVisible()) << "shown while empty too";
  // What the box draws (its pictures, not the menus spanning the window), in world points.
  const auto drawn = [box] {
    Rect all;
    for (Node* part : box->getChildren()) {
      if (dynamic_cast<Menu*>(part) || !part->isVisible()) continue;
      const Rect own = RectApplyTransform(part->getBoundingBox(), box->getNodeToWorldTransform());
      all = all.size.width > 0 ? all.unionWithRect(own) : own;
    }
    return all;
  };
  // The row's lowest picture or price: the goods shown in the scroll view's window.
  ShopScrollView* row = shop->getGoodsScrollView();
  const Rect shown(row->convertToWorldSpace(Vec2::ZERO), row->getViewSize());
  std::vector<GoodsView*> inView;
  for (GoodsView* goods : shop->getGoodsList()->getGoodsViews()) {
    if (shown.containsPoint(worldOf(goods))) inView.push_back(goods);
  }
  ASSERT_FALSE(inView.empty());
  std::function<float(Node*)> lowest = [&lowest](Node* node) {
    float low = 1e9f;
    if ((dynamic_cast<Sprite*>(node) || dynamic_cast<Label*>(node)) && node->isVisible()) {
      low = RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform()).getMinY();
    }
    for (Node* child : node->getChildren()) low = std::min(low, lowest(child));
    return low;
  };
  float rowBottom = 1e9f;
  for (GoodsView* goods : inView) rowBottom = std::min(rowBottom, lowest(goods));
  ASSERT_LT(rowBottom, win.height);
  ASSERT_GT(drawn().size.height, 0);
  EXPECT_LE(drawn().getMaxY(), rowBottom) << "the empty box's top clears the row";
  for (GoodsView* goods : inView) {
    driver.tap(worldOf(goods));
    driver.step(2);
    EXPECT_LE(drawn().getMaxY(), rowBottom) << "the box's top clears the row";
  }
  EXPECT_TRUE(panel->isVisible());
}

// Goods whose item type the configuration trades for soul fire are greyed in the dungeon bag and
// cannot be sold by a drag; other goods can.
TEST_F(DungeonShop, SoulFireGoodsAreGreyedAndStayUnsold)
{
  setBalances(0, 0, 0, 0);
  GoodsData* stone = add(kStone, 1);
  GoodsData* potion = add(kPotion, 1);
  ASSERT_TRUE(stone && potion);
  ASSERT_EQ(stone->getItemType(), 600);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(bagView(shop, stone) && bagView(shop, potion));
  EXPECT_TRUE(bagView(shop, stone)->isDisable());
  EXPECT_FALSE(bagView(shop, potion)->isDisable());
  const Size win = Director::getInstance()->getWinSize();
  drag(worldOf(bagView(shop, stone)), Vec2(win.width / 2, win.height - 250));
  EXPECT_EQ(ownedCount(kStone), 1);
  ASSERT_NE(bagView(shop, stone), nullptr) << "not sold";
  EXPECT_TRUE(bagView(shop, stone)->isDisable()) << "still greyed after the bag is rebuilt";
  const int potionPrice = potion->sell_price;
  drag(worldOf(bagView(shop, potion)), Vec2(win.width / 2, win.height - 250));
  EXPECT_EQ(ownedCount(kPotion), 0);
  EXPECT_EQ(storedGold(), potionPrice);
  EXPECT_TRUE(bagView(shop, stone)->isDisable());
}

// On a dream run the rubbish is paid into the run's own gold, not the main game's.
// In the dungeon scene every trade that went through also writes the hero's run state; a refused
// one, one while the run is being quit and one outside the dungeon write nothing of it.
TEST_F(DungeonShop, ATradeInTheDungeonSavesTheHerosRunState)
{
  constexpr int kDungeonLocation = 2;
  HeroManager* hero = HeroManager::getInstance();
  GoodsData* dagger = add(kDagger);
  ASSERT_NE(dagger, nullptr);
  setBalances(1000, 0, 0, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  auto storedHp = [] { return queryInt("select now_hp from hero_attr"); };
  const int hpBefore = storedHp();
  struct Case {
    const char* what;
    int location;
    bool quitting;
    int gold;
    bool saved;
  } cases[] = {{"outside the dungeon", 1, false, 1000, false},
               {"while quitting", kDungeonLocation, true, 1000, false},
               {"a refused purchase", kDungeonLocation, false, 0, false},
               {"a purchase", kDungeonLocation, false, 1000, true}};
  int hp = hpBefore;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game()->setLocation(c.location);
    game()->setSuppressDungeonSave(c.quitting);
    setBalances(c.gold, 0, 0, 0);
    hero->nowHp = ++hp + 100;  // changed in memory only
    GoodsView* potion = stockView(shop, kPotion);
    ASSERT_NE(potion, nullptr);
    shop->buyGoodsView(potion, 1);
    EXPECT_EQ(storedHp(), c.saved ? hp + 100 : hpBefore);
  }
  // A sale saves it whether or not anything was sold: here a locked dagger dragged onto the stock.
  hero->nowHp = 444;
  dagger->updateLock(true);
  const Size win = Director::getInstance()->getWinSize();
  drag(worldOf(bagView(shop, dagger)), Vec2(win.width / 2, win.height - 250));
  EXPECT_EQ(ownedCount(kDagger), 1);
  EXPECT_EQ(storedHp(), 444) << "a refused sale saves it too";
  dagger->updateLock(false);
  hero->nowHp = 555;
  shop->sellGoodsView(bagView(shop, dagger), 1);
  EXPECT_EQ(ownedCount(kDagger), 0);
  EXPECT_EQ(storedHp(), 555) << "a sale saves it too";
  game()->setLocation(1);
  game()->setSuppressDungeonSave(false);
}

TEST_F(DungeonShop, RubbishSoldOnADreamRunIsPaidIntoTheRunsGold)
{
  GoodsData* plain = add(kDagger);
  ASSERT_NE(plain, nullptr);
  plain->setRare(1);
  const int price = plain->sell_price;
  ASSERT_GT(price, 0);
  game()->setChooseVornMode(2);
  ASSERT_TRUE(game()->copyValuesToTemp(2));
  game()->setUseTempTable(true);
  const int mainGold = game()->getGold(1);
  const int dreamGold = game()->getGold(2);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  shop->handleShopDialogSellAll();
  EXPECT_EQ(ownedCount(kDagger), 0);
  EXPECT_EQ(game()->getGold(2), dreamGold + price);
  EXPECT_EQ(game()->getGold(1), mainGold);
  game()->setUseTempTable(false);
  game()->setChooseVornMode(1);
}

}  // namespace

namespace {

// A finger dragging a potion off the row: vertical travel past 12 points picks it up, but a move
// sideways first is the row's scroll, which lets the potion go; a long press picks it up for any
// direction.
TEST_F(DungeonShop, AFingerDragPicksUpOnlyWhenItsVerticalTravelComesBeforeTheRowScrolls)
{
  test_support::HostileTables stock("dungeon_potions");
  setBalances(0, 100, 0, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 onHero(40, win.height / 2);
  struct Case {
    const char* name;
    Vec2 perFrame;
    int heldFrames;
    bool picked;
  };
  const Case cases[] = {{"steep, at once", Vec2(-1, -5), 0, true},
                        {"diagonal, at once", Vec2(-5, -5), 0, false},
                        {"diagonal after the long press", Vec2(-5, -5), 14, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoodsView* view = stockView(shop, 90030);
    ASSERT_NE(view, nullptr);
    Vec2 at = worldOf(view);
    driver.touchDown(at);
    driver.step(1 + c.heldFrames);
    for (int i = 0; i < 8; ++i) {
      at += c.perFrame;
      driver.touchMove(at);
      driver.step(1);
    }
    EXPECT_EQ(shop->getHeldView() != nullptr && shop->getHeldView()->raised, c.picked);
    driver.touchMove(onHero);
    driver.step(1);
    driver.touchUp(onHero);
    driver.step(2);
    ShopDialogLayer* dialog = amountDialog(shop);
    EXPECT_EQ(dialog != nullptr, c.picked) << "three units ask for the amount";
    if (dialog) {
      shop->handleShopDialogCancel();
      dialog->removeFromParent();
    }
    driver.step(30);
    ASSERT_NE(stockView(shop, 90030), nullptr);
    EXPECT_EQ(stockView(shop, 90030)->getParent(), shop->getGoodsList()) << "back in the row";
    EXPECT_EQ(ownedCount(90030), 0);
  }
}

std::string weaponOf(Hero* hero)
{
  const spine::spSlot* slot = hero->getSideSkeleton() ? hero->getSideSkeleton()->findSlot("hero-weapon") : nullptr;
  return slot && slot->attachment ? slot->attachment->name : "";
}

// A worn sword dragged from the bag's worn page onto the keeper is sold for its sell price: it
// leaves the bag and the worn pieces in the save, and the hero standing by wears the plain weapon.
TEST_F(DungeonShop, AWornPieceSoldOnTheKeeperIsPaidTakenOffAndTheHeroDressedAgain)
{
  setBalances(0, 0, 0, 0);
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  ASSERT_TRUE(bag()->wearEquipment(sword, 0));
  ASSERT_TRUE(bag()->saveWornEquipment(1));
  const std::string haveId = std::to_string(sword->getHaveId());
  const auto wornRows = [haveId] { return queryInt("select count(*) from equip_wear where have_id = " + haveId); };
  ASSERT_EQ(wornRows(), 1);
  const int price = sword->sell_price * 1;
  ASSERT_GT(price, 0);
  Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
  ASSERT_NE(hero, nullptr);
  hero->initSkeletons();
  scene->addChild(hero);
  ASSERT_EQ(weaponOf(hero), "weapon/hero-side-sword_02") << "the sword is drawn in its hand";
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  shop->setVisiter(hero);
  BagBox* box = shop->getBagBox();
  ASSERT_NE(box->getWornButton(), nullptr);
  driver.tap(worldOf(box->getWornButton()));
  driver.step(2);
  GoodsView* view = bagView(shop, sword);
  ASSERT_NE(view, nullptr) << "on the worn page";
  const Vec2 onKeeper(100, 756);
  ASSERT_FALSE(shop->isPointInUIs(shop->convertToNodeSpace(onKeeper)));
  drag(worldOf(view), onKeeper);
  EXPECT_EQ(ownedCount(kSword), 0);
  EXPECT_EQ(storedBagCount(kSword), 0);
  EXPECT_EQ(wornRows(), 0);
  EXPECT_EQ(storedGold(), price);
  EXPECT_TRUE(bag()->getGoodsVec(1001).empty());
  EXPECT_EQ(weaponOf(hero), "weapon/hero-side-sword_01") << "dressed again without it";
}

// While a goods is held, the one who would take it shows it: the keeper a bag goods, the hero a
// stock goods; letting go ends that show.
TEST_F(DungeonShop, TheKeeperAwaitsAHeldBagGoodsAndTheHeroAHeldStockGoods)
{
  GoodsData* sword = add(kSword);
  NPCNode* keeper = NPCNode::create(6001, Vec2::ZERO);
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(keeper->getSkeleton(), nullptr);
  scene->addChild(keeper);
  Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
  ASSERT_NE(hero, nullptr);
  hero->initSkeletons();
  ASSERT_NE(hero->getCurrentSkeleton(), nullptr);
  scene->addChild(hero);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  shop->setOwner(keeper);
  shop->setVisiter(hero);
  const auto shown = [](spine::SkeletonAnimation* skeleton, int track) {
    spine::spTrackEntry* entry = skeleton->getCurrent(track);
    return entry && entry->animation ? std::string(entry->animation->name) : std::string();
  };
  const auto keeperShows = [&] { return shown(keeper->getSkeleton(), 2); };
  const auto heroShows = [&] { return shown(hero->getCurrentSkeleton(), 100); };
  struct Case {
    const char* what;
    GoodsView* view;
    bool keeperWaits;
  };
  const Case cases[] = {{"a bag goods", bagView(shop, sword), true}, {"a stock goods", stockView(shop, kPotion), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.view, nullptr);
    const Vec2 at = worldOf(c.view);
    driver.touchDown(at);
    driver.step(20);
    driver.touchMove(at + Vec2(0, 30));
    driver.step(1);
    EXPECT_EQ(keeperShows() == "touchable", c.keeperWaits);
    EXPECT_EQ(heroShows() == "touchable", !c.keeperWaits);
    // Let go where it was picked: nothing is traded.
    driver.touchMove(at);
    driver.step(1);
    driver.touchUp(at);
    driver.step(2);
    EXPECT_EQ(c.keeperWaits ? keeperShows() : heroShows(), "touchable_end") << "the one who waited";
    EXPECT_NE(c.keeperWaits ? heroShows() : keeperShows(), "touchable");
  }
  EXPECT_EQ(ownedCount(kSword), 1);
}

// A diamond purchase writes the whole run a moment after it, in town as on a floor; a gold one
// does not.
TEST_F(DungeonShop, ADiamondPurchaseSavesTheRunAMomentLater)
{
  test_support::HostileTables stock("dungeon_potions");
  setBalances(100000, 100, 0, 0);
  game()->setLocation(1);
  HeroManager* hero = HeroManager::getInstance();
  auto storedHp = [] { return queryInt("select now_hp from hero_attr"); };
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  const int before = storedHp();
  hero->nowHp = before + 7;  // changed in memory only
  ASSERT_NE(stockView(shop, kPotion), nullptr);
  shop->buyGoodsView(stockView(shop, kPotion), 1);
  driver.step(3);
  EXPECT_EQ(storedHp(), before) << "a gold purchase";
  ASSERT_NE(stockView(shop, 90030), nullptr);
  shop->buyGoodsView(stockView(shop, 90030), 1);
  EXPECT_EQ(storedHp(), before) << "not at once";
  driver.step(3);
  EXPECT_EQ(storedHp(), before + 7);
}

// In multi-select mode the bag's rectangle laid from the screen's corner, (0, 0, bag width, bag
// height), keeps the selection: a tap off it leaves, even on the bag panel, and a tap on it stays.
TEST_F(DungeonShop, MultiSelectIsLeftByATapOffTheBagsRectangleFromTheScreensCorner)
{
  add(kSword);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  const Size bag = shop->getBagBox()->getContentSize();
  const Rect panel = shop->getNodesMap().at(UIDirection::BOTTOM)->getBoundingBox();
  const Rect corner(0, 0, bag.width, bag.height);
  const float y = bag.height / 3;
  // Just right of the rectangle but on the panel; just left of the panel but on the rectangle.
  const Vec2 right(bag.width + 5, y);
  const Vec2 left(panel.getMinX() / 2, y);
  ASSERT_GT(panel.getMaxX(), right.x) << "the panel reaches past the rectangle";
  ASSERT_GT(panel.getMinX(), 0) << "and begins right of the screen's edge";
  for (const auto& [point, stays] : {std::pair{left, true}, std::pair{right, false}, std::pair{Vec2(bag.width / 2, y), true}}) {
    SCOPED_TRACE(point.x);
    ASSERT_EQ(corner.containsPoint(point), stays);
    shop->clickMultiSell();
    ASSERT_TRUE(shop->isMultiSelect());
    driver.tap(point);
    driver.step(1);
    EXPECT_EQ(shop->isMultiSelect(), stays);
    if (shop->isMultiSelect()) shop->clickMultiSell();
  }
}

// A long press lifts a stock goods onto the screen 15 points above where the finger went down,
// a sold-out one too; a sold-out one dropped on the hero buys nothing.
TEST_F(DungeonShop, ALongPressLiftsAStockGoodsFifteenPointsAboveTheFingerEvenWhenSoldOut)
{
  test_support::HostileTables stock("dungeon_potions");
  setBalances(0, 100, 0, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  for (const int left : {3, 0}) {
    SCOPED_TRACE(left);
    GoodsView* view = stockView(shop, 90030);
    ASSERT_NE(view, nullptr);
    view->getGoodsData()->setHaveNumRaw(left);
    const Vec2 at = worldOf(view) + Vec2(3, -4);
    driver.touchDown(at);
    driver.step(20);
    ASSERT_TRUE(view->raised);
    EXPECT_EQ(view->getParent(), shop);
    EXPECT_EQ(view->getPosition(), shop->convertToNodeSpace(at) + Vec2(0, 15));
    driver.touchUp(at);
    driver.step(2);
    // Lifted by a vertical move as well, and dropped on the hero.
    GoodsView* again = stockView(shop, 90030);
    ASSERT_NE(again, nullptr);
    again->getGoodsData()->setHaveNumRaw(left);
    const Vec2 from = worldOf(again);
    driver.touchDown(from);
    driver.step(1);
    driver.touchMove(from + Vec2(0, -13));
    driver.step(1);
    EXPECT_TRUE(again->raised);
    if (left > 0) {
      driver.touchUp(from);
      driver.step(2);
      continue;
    }
    driver.touchMove(Vec2(40, win.height / 2));
    driver.step(1);
    driver.touchUp(Vec2(40, win.height / 2));
    driver.step(2);
    EXPECT_EQ(ownedCount(90030), 0);
    EXPECT_EQ(storedDiamonds(), 100);
  }
}

// A scroll of the row puts back whatever goods is held, a bag goods or one being dragged, and
// forgets it.
TEST_F(DungeonShop, AScrollOfTheRowPutsBackAnyHeldGoods)
{
  test_support::HostileTables stock("dungeon_potions");
  GoodsData* potion = add(kPotion, 1);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  ShopScrollView* row = shop->getGoodsScrollView();
  struct Case {
    const char* what;
    bool fromBag;
    int heldFrames;
  } cases[] = {{"a bag goods held", true, 1}, {"a bag goods dragged", true, 20}, {"a stock goods dragged", false, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoodsView* view = c.fromBag ? bagView(shop, potion) : stockView(shop, 90030);
    ASSERT_NE(view, nullptr);
    Node* home = view->getParent();
    const Vec2 place = view->getPosition();
    driver.touchDown(worldOf(view));
    driver.step(c.heldFrames);
    ASSERT_EQ(shop->getHeldView(), view);
    row->setContentOffset(row->getContentOffset() + Vec2(-30, 0));
    EXPECT_EQ(shop->getHeldView(), nullptr);
    EXPECT_FALSE(view->raised);
    EXPECT_EQ(view->getParent(), home);
    EXPECT_EQ(view->getPosition(), place);
    driver.touchUp(Vec2(40, 600));
    driver.step(2);
    EXPECT_EQ(ownedCount(kPotion), 1);
    EXPECT_EQ(ownedCount(90030), 0);
    row->setContentOffset(Vec2::ZERO);
  }
}

// The tip of a purchase without gold holds the screen while it shows and never after.
TEST_F(DungeonShop, TheNotEnoughGoldTipTakesTheTapsOnlyWhileItShows)
{
  test_support::HostileTables stock("dungeon_potions");
  setBalances(0, 100, 0, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  GoodsView* potion = stockView(shop, 90001);
  ASSERT_NE(potion, nullptr);
  drag(worldOf(potion), Vec2(40, win.height / 2));
  ShopDialogLayer* dialog = amountDialog(shop);
  ASSERT_NE(dialog, nullptr);
  shop->handleShopDialogConfirm(1, true);
  dialog->removeFromParent();
  driver.step(2);
  EXPECT_EQ(ownedCount(90001), 0) << "nothing bought without gold";
  Node* ok = driver.findNode("ConfirmButton");
  ASSERT_NE(ok, nullptr) << "the tip shows";
  auto* content = dynamic_cast<Label*>(driver.findNode("Content"));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->getString(), LocalString::getLocalString("700019"));
  // A tap on a goods of the row makes it the shop's held goods, shown in the detail box.
  const auto tapOther = [&]() -> GoodsView* {
    GoodsView* view = stockView(shop, 90030);
    if (!view) return nullptr;
    driver.tap(worldOf(view));
    driver.step(2);
    return view;
  };
  GoodsView* other = tapOther();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(shop->getHeldView(), other) << "the tip took the tap";
  driver.tap(worldOf(ok));
  driver.step(3);
  ASSERT_EQ(driver.findNode("ConfirmButton"), nullptr) << "the tip is gone";
  other = tapOther();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(shop->getHeldView(), other) << "the shop takes taps again";
  EXPECT_TRUE(shop->getDetailBox()->getParent()->isVisible());
}

}  // namespace

// The detail box asks diamonds for a stock goods from a diamond price of 1, gold below it.
TEST_F(DungeonShop, AStockGoodsShowsItsDiamondPriceFromOneDiamond)
{
  test_support::HostileTables stock("dungeon_potions");
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  std::function<Node*(Node*)> priceLabel = [&priceLabel](Node* node) -> Node* {
    if (node->getName() == "price") return node;
    for (Node* child : node->getChildren()) {
      if (Node* found = priceLabel(child)) return found;
    }
    return nullptr;
  };
  GoodsView* view = stockView(shop, kPotion);
  ASSERT_NE(view, nullptr);
  GoodsData* goods = view->getGoodsData();
  goods->price = 23;
  for (const auto& [diamonds, shown] : {std::pair{0, "23"}, std::pair{1, "1"}, std::pair{2, "2"}}) {
    SCOPED_TRACE(diamonds);
    shops()->getGoodsList().priceOf(goods).diamond = diamonds;
    driver.tap(worldOf(view));
    driver.step(2);
    auto* label = dynamic_cast<Label*>(priceLabel(shop->getDetailBox()));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), shown);
  }
}

// A completed trade sounds 142; the amount dialog's answers sound 140, a cancel too.
TEST_F(DungeonShop, ATradeSoundsItsCompletionAndTheDialogsCancelItsButton)
{
  test_support::HostileTables stock("dungeon_potions");
  setBalances(0, 100, 0, 0);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  const Vec2 onHero(40, Director::getInstance()->getWinSize().height / 2);
  ASSERT_NE(stockView(shop, 90030), nullptr);
  sounds.clear();
  drag(worldOf(stockView(shop, 90030)), onHero);
  ShopDialogLayer* dialog = amountDialog(shop);
  ASSERT_NE(dialog, nullptr);
  const size_t before = sounds.size();
  dialog->clickCancel();
  driver.step(2);
  EXPECT_EQ(std::count(sounds.begin() + before, sounds.end(), 140), 1) << "the cancel";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 142), 0) << "nothing bought";
  ASSERT_NE(stockView(shop, 10001), nullptr);
  sounds.clear();
  drag(worldOf(stockView(shop, 10001)), onHero);
  EXPECT_EQ(ownedCount(10001), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 142), 1) << "the sword bought";
  SoundController::setRequestListener({});
}

// A locked stock goods is not bought: dropped on the bag, its own view goes back to its place.
TEST_F(DungeonShop, ALockedStockGoodsDroppedOnTheBagGoesBackToItsPlace)
{
  test_support::HostileTables stock("dungeon_potions");
  setBalances(0, 100, 0, 0);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  GoodsView* view = stockView(shop, 10001);
  ASSERT_NE(view, nullptr);
  view->getGoodsData()->updateLock(true);
  const Vec2 place = view->getPosition();
  view->retain();
  drag(worldOf(view), worldOf(shop->getBagBox()));
  EXPECT_EQ(ownedCount(10001), 0);
  EXPECT_EQ(storedDiamonds(), 100);
  EXPECT_EQ(view->getParent(), shop->getGoodsList()) << "the same view, back in the row";
  EXPECT_EQ(view->getPosition(), place);
  view->release();
}

// A touch holds a goods only on its icon: a rectangle of the icon's size about the view's centre.
TEST_F(DungeonShop, ATouchHoldsAGoodsOnlyOnItsIconsSquare)
{
  test_support::HostileTables stock("dungeon_potions");
  GoodsData* potion = add(kPotion, 1);
  VornShopLayer* shop = open();
  ASSERT_NE(shop, nullptr);
  for (GoodsView* view : {stockView(shop, 90030), bagView(shop, potion)}) {
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getIcon(), nullptr);
    const float half = view->getIcon()->getBoundingBox().size.height * view->getScale() / 2;
    ASSERT_GT(half, 30);
    for (const auto& [offset, held] : {std::pair{half - 2, true}, std::pair{half + 2, false}}) {
      SCOPED_TRACE(offset);
      const Vec2 at = worldOf(view) + Vec2(0, -offset);
      driver.touchDown(at);
      driver.step(1);
      EXPECT_EQ(shop->getHeldView() == view, held);
      driver.touchUp(at);
      driver.step(2);
    }
  }
}
