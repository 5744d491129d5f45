// The shop screens as a player sees and uses them: each passes the screen check in English and
// Chinese, goods are bought by dragging them with the mouse and sold several at once.
#include "ShopTestSupport.h"

#include "../support/LanguageFolder.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "actors/Hero.h"
#include "battle/Skill.h"
#include "dungeon/runtime/GameLogic.h"
#include "battle/RunesData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "items/BagBox.h"
#include "items/GoodsView.h"
#include "items/ItemsGoodsSource.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "services/EventAnalytics.h"
#include "shop/CampShopLayer.h"
#include "shop/DLShopLayer.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/ShopFrameLayer.h"
#include "shop/ShopIds.h"
#include "shop/ExplorerSupplyLayer.h"
#include "shop/SupplyInfoCell.h"
#include "shop/IapShopLayer.h"
#include "shop/PotionCounter.h"
#include "shop/ShopDialogLayer.h"
#include "shop/ShopDialogListener.h"
#include "shop/ShopRefreshPanel.h"
#include "shop/ShopScrollLayer.h"
#include "shop/VornShopLayer.h"
#include "story/NoviceGuideLayer.h"
#include "ui/GoodsInfoSource.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "ui/SoundController.h"
#include "ui/WealthStatusBar.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"
#include "../support/ScreenCheck.h"
#include "../support/HeldDrag.h"

#include <filesystem>

using namespace shoptest;
USING_NS_CC;

namespace {

// The readability rules on; the refresh button's free word is drawn at the size its button sets.
cocos2d::testing::ScreenCheck::Expect readable()
{
  cocos2d::testing::ScreenCheck::Expect expect;
  expect.readability = true;
  expect.smallLabels = {{"refreshFree",
                         "the refresh button's free word is drawn at scale 0.45 of the text font (0.4 in German and "
                         "Russian) on the button's number mount"}};
  return expect;
}

class ShopScreenTest : public ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  void show(Node* screen)
  {
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 999);
    driver.step(40);
  }
  static Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
  bool press(const std::string& name) const
  {
    auto* item = dynamic_cast<MenuItem*>(driver.findNode(name));
    if (!item || !item->isEnabled()) return false;
    item->activate();
    return true;
  }
  // Drags with the mouse from one point to another, holding past the long press first.
  void drag(const Vec2& from, const Vec2& to)
  { test_support::heldDrag(driver, from, to, 20); }

  // The camp shop on screen with money to spare: the first goods of its stock row.
  GoodsView* firstCampGoods()
  {
    setBalances(100000, 100000, 0, 0);
    shops()->createCampShop();
    CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
    if (!shop) return nullptr;
    scene->addChild(shop, 999);
    driver.step(40);
    const auto& views = shop->getGoodsList()->getGoodsViews();
    return views.empty() ? nullptr : views.at(0);
  }

  // A town shop screen by name: "dream", "camp" or "potions".
  static ShopFrameLayer* open(const std::string& name)
  {
    if (name == "dream") return DLShopLayer::create();
    return CampShopLayer::create(name == "camp" ? CampShopLayer::kCampShop : CampShopLayer::kPotionCounter);
  }

  void clearScene()
  {
    const Vector<Node*> children = scene->getChildren();
    for (Node* child : children) child->removeFromParent();
    driver.step(2);
  }

  Scene* scene = nullptr;
};

TEST_F(ShopScreenTest, DraggingACampGoodsOntoTheBagBuysItAndTheRowLosesIt)
{
  setBalances(100000, 100000, 0, 0);
  shops()->createCampShop();
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
  show(shop);
  ASSERT_FALSE(shop->getGoodsList()->getGoodsViews().empty());
  GoodsView* first = shop->getGoodsList()->getGoodsViews().at(0);
  GoodsData* goods = first->getGoodsData();
  const int goodsId = goods->getGoodsId();
  const int before = ownedCount(goodsId);
  const int rows = queryInt("select count(*) from camp_shop");
  const bool paidInGold = goods->price > 0;
  const int price = paidInGold ? goods->price : shops()->getCampGoodsList().priceOf(goods).diamond;
  const std::string haveId = std::to_string(goods->getHaveId());
  // The camp keeps the goods' own record at its location until the goods is sold.
  const auto keptRecords = [&haveId] {
    return queryInt("select count(*) from equip_base4 where have_id = " + haveId) +
           queryInt("select count(*) from item_base4 where have_id = " + haveId);
  };
  ASSERT_EQ(keptRecords(), 1);
  const Vec2 bagCentre = worldOf(shop->getBagBox());
  drag(worldOf(first), bagCentre);
  EXPECT_EQ(shop->getLastResult(), TradeResult::Done);
  EXPECT_EQ(ownedCount(goodsId), before + 1);
  EXPECT_EQ(queryInt("select count(*) from camp_shop"), rows - 1);
  EXPECT_EQ(keptRecords(), 0) << "the sold goods leaves the camp's records";
  EXPECT_EQ(shop->getGoodsList()->getGoodsViews().size(), static_cast<size_t>(rows - 1));
  if (paidInGold) {
    EXPECT_EQ(storedGold(), 100000 - price);
  } else {
    EXPECT_EQ(storedDiamonds(), 100000 - price);
  }
}

class SaleVideos : public RewardVideoPort {
 public:
  bool canPlay(int) override { return true; }
  void play(int adType, const std::string& name, std::function<void()> onReward) override
  {
    lastAdType = adType;
    lastName = name;
    if (onReward) onReward();
  }
  int lastAdType = 0;
  std::string lastName;
};

TEST_F(ShopScreenTest, TheSaleVideoPutsTheCampStockOnSaleThroughTheVideoService)
{
  DataController::setIsFinishGuide(CampShopLayer::kCampGuide, true);
  shops()->createCampShop();
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
  show(shop);
  // The stand-in service has no videos: no free button, and a press changes nothing.
  EXPECT_EQ(driver.findNode("adMU"), nullptr);
  shop->handleADRefresh();
  driver.step(10);
  EXPECT_EQ(driver.findNode("discountSprite"), nullptr);
  shop->removeFromParent();
  driver.step(2);
  auto owned = std::make_unique<SaleVideos>();
  SaleVideos* videos = owned.get();
  RewardVideoPort::install(std::move(owned));
  shop = CampShopLayer::create(CampShopLayer::kCampShop);
  show(shop);
  ASSERT_NE(driver.findNode("adMU"), nullptr);
  shop->handleADRefresh();
  driver.step(10);
  EXPECT_EQ(videos->lastAdType, CampShopLayer::kSaleVideoAdType);
  EXPECT_EQ(videos->lastName, "ad_video_shop");
  const ShopStock& camp = shops()->getCampGoodsList();
  ASSERT_FALSE(camp.goods.empty());
  const ShopPrice* price = camp.findPrice(camp.goods.at(0));
  ASSERT_NE(price, nullptr);
  EXPECT_GE(price->discount, 5);
  EXPECT_LE(price->discount, 9);
  Node* banner = driver.findNode("discountSprite");
  ASSERT_NE(banner, nullptr) << "the sale shows at once";
  auto* label = dynamic_cast<Label*>(banner->getChildren().at(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), std::to_string(price->discount * 10) + "%");
  RewardVideoPort::install(nullptr);
}

TEST_F(ShopScreenTest, TheFirstVisitGuidesHoldTheCampListUntilBothAreDone)
{
  struct Shown {
    int id;
    std::function<void()> done;
  };
  std::vector<Shown> shown;
  GuideHooks::setFinishingGuide([&shown](int id, const Vec2&, std::function<void()> done) { shown.push_back({id, done}); });
  game()->setUnlockDifficulty(1, 3);
  game()->setMaxFloor(1, 0, 3);
  shops()->createPointShop();
  shops()->createCampShop();
  // The camp shop and the dream shop share the first visit's two guides.
  for (const std::string name : {"camp", "dream"}) {
    SCOPED_TRACE(name);
    DataController::setIsFinishGuide(CampShopLayer::kCampGuide, false);
    DataController::setIsFinishGuide(CampShopLayer::kMultiSellGuide, false);
    shown.clear();
    ShopFrameLayer* shop = open(name);
    show(shop);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, CampShopLayer::kCampGuide);
    EXPECT_TRUE(shop->getGoodsScrollView()->isVisible()) << "the guide rings the list";
    shown[0].done();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].id, CampShopLayer::kMultiSellGuide);
    EXPECT_FALSE(shop->getGoodsScrollView()->isVisible()) << "the list waits under the multi-sell guide";
    shown[1].done();
    EXPECT_TRUE(shop->getGoodsScrollView()->isVisible());
    shop->removeFromParent();
    driver.step(2);
    // Both done: the next visit shows no guide.
    DataController::setIsFinishGuide(CampShopLayer::kCampGuide, true);
    shown.clear();
    show(open(name));
    EXPECT_TRUE(shown.empty());
    clearScene();
  }
  // The ghost shop has its own, the potion counter none.
  shown.clear();
  clearScene();
  DataController::setIsFinishGuide(CampShopLayer::kGhostGuide, false);
  show(CampShopLayer::create(CampShopLayer::kGhostShop));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, CampShopLayer::kGhostGuide);
  clearScene();
  show(CampShopLayer::create(CampShopLayer::kPotionCounter));
  EXPECT_EQ(shown.size(), 1u);
  GuideHooks::setFinishingGuide(nullptr);
}

// An equipment dropped on the bag but not paid for, or locked, ends as a purchase does: the
// dragged view goes and the row is built again from the stock, which still holds the goods.
TEST_F(ShopScreenTest, AnEquipmentNotPaidForOrLockedGivesWayToTheRebuiltRow)
{
  game()->setUnlockDifficulty(1, 3);
  game()->setMaxFloor(1, 0, 3);
  shops()->createPointShop();
  shops()->createCampShop();
  for (const std::string name : {"camp", "dream"}) {
    for (const bool locked : {false, true}) {
      SCOPED_TRACE(name + (locked ? " locked" : " too little money"));
      setBalances(locked ? 100000 : 0, locked ? 100000 : 0, locked ? 100000 : 0, 0);
      ShopFrameLayer* shop = open(name);
      show(shop);
      GoodsView* view = nullptr;
      for (GoodsView* offered : shop->getGoodsList()->getGoodsViews()) {
        if (!view && offered->getGoodsData() && offered->getGoodsData()->isEquipment()) view = offered;
      }
      ASSERT_NE(view, nullptr) << "the stock offers an equipment";
      GoodsData* goods = view->getGoodsData();
      const int haveId = goods->getHaveId();
      if (locked) goods->updateLock(true);
      view->retain();
      drag(worldOf(view), worldOf(shop->getBagBox()));
      EXPECT_EQ(shop->getLastResult(), locked ? TradeResult::Locked : TradeResult::NotEnough);
      EXPECT_EQ(view->getParent(), nullptr) << "the dragged view is gone";
      bool again = false;
      for (GoodsView* offered : shop->getGoodsList()->getGoodsViews()) {
        again = again || (offered != view && offered->getGoodsData() && offered->getGoodsData()->getHaveId() == haveId);
      }
      EXPECT_TRUE(again) << "the rebuilt row offers it again";
      view->release();
      if (locked) goods->updateLock(false);
      clearScene();
    }
  }
}

TEST_F(ShopScreenTest, DroppingAStockGoodsBackOnTheStockBuysNothing)
{
  GoodsView* first = firstCampGoods();
  ASSERT_NE(first, nullptr);
  const Vec2 start = worldOf(first);
  drag(start, start + Vec2(60, 20));
  EXPECT_EQ(queryInt("select count(*) from camp_shop"), 7);
  EXPECT_EQ(storedGold(), 100000);
  EXPECT_EQ(storedDiamonds(), 100000);
}

TEST_F(ShopScreenTest, AStockGoodsIsPickedUpOnlyPastTwelvePointsOfVerticalTravel)
{
  GoodsView* first = firstCampGoods();
  ASSERT_NE(first, nullptr);
  const Vec2 start = worldOf(first);
  // Well before the long press.
  driver.touchDown(start);
  driver.step(1);
  driver.touchMove(start + Vec2(0, ShopFrameLayer::kPickTravel));
  driver.step(1);
  EXPECT_FALSE(first->raised) << "exactly 12 points is no pick-up";
  driver.touchMove(start + Vec2(0, ShopFrameLayer::kPickTravel + 0.5f));
  driver.step(1);
  EXPECT_TRUE(first->raised);
  driver.touchUp(start);
  driver.step(2);
  EXPECT_EQ(queryInt("select count(*) from camp_shop"), 7) << "dropped back on the stock";
}

TEST_F(ShopScreenTest, TheDreamShopShowsItsEmptyNoteOnlyForAnEmptyStock)
{
  struct Case {
    int difficulty;  // 1 with deepest floor 0 opens no stage, 3 opens six
    bool empty;
  };
  for (const Case& c : {Case{1, true}, Case{3, false}}) {
    SCOPED_TRACE(c.difficulty);
    game()->setUnlockDifficulty(1, c.difficulty);
    game()->setMaxFloor(1, 0, c.difficulty);
    shops()->createPointShop();
    ASSERT_EQ(shops()->getPointGoodsList().goods.empty(), c.empty);
    DLShopLayer* shop = DLShopLayer::create();
    show(shop);
    auto* note = dynamic_cast<Label*>(driver.findNode("emptyLabel"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getString(), LocalString::getLocalString("521067"));
    EXPECT_EQ(note->isVisible(), c.empty);
    clearScene();
  }
}

TEST_F(ShopScreenTest, ADreamStockGoodsWithNoneLeftIsNotPickedUp)
{
  game()->setUnlockDifficulty(1, 3);
  game()->setMaxFloor(1, 0, 3);
  shops()->createPointShop();
  DLShopLayer* shop = DLShopLayer::create();
  show(shop);
  ASSERT_GE(shop->getGoodsList()->getGoodsViews().size(), 2u);
  GoodsView* none = shop->getGoodsList()->getGoodsViews().at(0);
  GoodsView* one = shop->getGoodsList()->getGoodsViews().at(1);
  none->getGoodsData()->setHaveNumRaw(0);
  ASSERT_EQ(one->getGoodsData()->getHaveNum(), 1);
  for (GoodsView* view : {none, one}) {
    const bool left = view->getGoodsData()->getHaveNum() > 0;
    SCOPED_TRACE(left ? "one left" : "none left");
    const Vec2 start = worldOf(view);
    driver.touchDown(start);
    driver.step(1);
    driver.touchMove(start + Vec2(0, ShopFrameLayer::kPickTravel + 5));
    driver.step(1);
    EXPECT_EQ(view->raised, left) << "by vertical travel";
    driver.touchUp(start + Vec2(0, ShopFrameLayer::kPickTravel + 5));
    driver.step(2);
    // And by the long press.
    driver.touchDown(start);
    driver.step(40);
    EXPECT_EQ(view->raised, left) << "by a long press";
    driver.touchUp(start);
    driver.step(2);
  }
}

// The dream shop puts back only a lifted goods: a stack dropped on the stock stays lifted while its
// amount is asked and goes back on a cancel, and a tap leaves the tapped goods as it stands. The
// camp shop, like the dungeon's, puts back whatever was held.
TEST_F(ShopScreenTest, TheDreamShopPutsBackOnlyALiftedGoods)
{
  game()->setUnlockDifficulty(1, 3);
  game()->setMaxFloor(1, 0, 3);
  shops()->createPointShop();
  shops()->createCampShop();
  setBalances(100000, 100000, 0, 0);
  add(kScroll, 2);
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 onStock(win.width / 2, win.height - 250);
  for (const bool dream : {true, false}) {
    SCOPED_TRACE(dream ? "dream" : "camp");
    ShopFrameLayer* shop = open(dream ? "dream" : "camp");
    show(shop);
    GoodsView* stack = nullptr;
    for (GoodsView* view : shop->getBagBox()->getAdapter()) {
      if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == kScroll) stack = view;
    }
    ASSERT_NE(stack, nullptr);
    const Vec2 place = stack->getPosition();
    drag(worldOf(stack), onStock);
    ASSERT_NE(shop->getAmountDialog(), nullptr) << "two pieces ask for the amount";
    EXPECT_EQ(stack->raised, dream) << "lifted while the amount is asked";
    shop->handleShopDialogCancel();
    EXPECT_FALSE(stack->raised);
    EXPECT_EQ(stack->getPosition(), place) << "back in its place";
    shop->getAmountDialog()->removeFromParent();

    ASSERT_FALSE(shop->getGoodsList()->getGoodsViews().empty());
    GoodsView* offered = shop->getGoodsList()->getGoodsViews().at(0);
    const int depth = offered->getLocalZOrder();
    ASSERT_NE(depth, 999);
    driver.tap(worldOf(offered));
    driver.step(2);
    EXPECT_FALSE(offered->raised);
    EXPECT_EQ(offered->getLocalZOrder(), dream ? 999 : depth) << "a tapped goods keeps the touch's depth only in the dream shop";
    clearScene();
  }
}

// After a refresh the dream row slides: the old goods in sight slide out, the new ones come in
// from 2000 points right of their places (37 + 80 i) and end there.
TEST_F(ShopScreenTest, TheDreamRowSlidesInItsNewStockAfterARefresh)
{
  game()->setUnlockDifficulty(1, 3);
  game()->setMaxFloor(1, 0, 3);
  shops()->createPointShop();
  DLShopLayer* shop = DLShopLayer::create();
  show(shop);
  ShopScrollLayer* row = shop->getGoodsList();
  ASSERT_FALSE(row->getGoodsViews().empty());
  ASSERT_EQ(row->getPositionX(), 0);
  GoodsView* old = row->getGoodsViews().at(0);
  old->retain();  // watched after it leaves the row
  shop->getRefreshPanel()->handleRefresh(true);
  ASSERT_GE(row->getGoodsViews().size(), 2u);
  EXPECT_EQ(old->getParent(), row) << "the old goods in sight slide out";
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(row->getGoodsViews().at(i)->getPositionX(), 37 + 80 * static_cast<float>(i) + 2000) << i;
  }
  driver.step(150);  // 2.5 s: past every slide of the row
  EXPECT_EQ(old->getParent(), nullptr);
  old->release();
  for (size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(row->getGoodsViews().at(i)->getPositionX(), 37 + 80 * static_cast<float>(i)) << i;
}

TEST_F(ShopScreenTest, MultiSellSellsTheSelectedBagGoodsTogether)
{
  setBalances(0, 0, 0, 0);
  GoodsData* a = add(kSword);
  GoodsData* b = add(kSword);
  add(kScroll, 2);
  const int expected = a->sell_price + b->sell_price;
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
  show(shop);
  shop->clickMultiSell();
  EXPECT_EQ(shop->getMultiSellState(), 1);
  for (GoodsView* view : shop->getBagBox()->getAdapter()) {
    if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == kSword) driver.tap(worldOf(view));
    driver.step(1);
  }
  ASSERT_EQ(shop->getSelectedGoods().size(), 2u);
  EXPECT_EQ(shop->getMultiSellState(), 2);
  shop->clickMultiSell();
  EXPECT_EQ(ownedCount(kSword), 0);
  EXPECT_EQ(ownedCount(kScroll), 2);
  EXPECT_EQ(storedGold(), expected);
  EXPECT_EQ(shop->getMultiSellState(), 0);
}

TEST_F(ShopScreenTest, TheRunePotionIsPaidForWithoutRaisedRunesAndABuffPotionOnlyOnce)
{
  setBalances(0, 1000, 0, 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  ASSERT_EQ(shop->getPotionViews().size(), 5u);
  // The rune potion on a hero without raised runes: drunk and charged, nothing refunded, no dialog.
  for (RunesData* rune : SkillManager::getInstance()->getRunes()) ASSERT_EQ(rune->getLevel(), 0);
  const int runesScore = GameController::getInstance()->getRunesScore(GameController::getInstance()->getChooseVornMode());
  GoodsView* runes = shop->getPotionViews().at(1);
  driver.tap(worldOf(runes));
  driver.step(2);
  EXPECT_TRUE(shop->getDrinkButton()->isEnabled());
  shop->handleDrink();
  EXPECT_EQ(storedDiamonds(), 1000 - 300);
  EXPECT_EQ(GameController::getInstance()->getRunesScore(GameController::getInstance()->getChooseVornMode()), runesScore);
  for (Node* child : scene->getChildren()) {
    EXPECT_EQ(dynamic_cast<TipsLayer*>(child), nullptr) << "no reward dialog for nothing refunded";
  }
  driver.step(1);
  // A buff potion with exactly its price: drunk, and then it would do nothing more.
  setBalances(0, 100, 0, 0);
  GoodsView* buff = shop->getPotionViews().at(2);
  driver.tap(worldOf(buff));
  driver.step(2);
  ASSERT_TRUE(shop->getDrinkButton()->isEnabled());
  shop->handleDrink();
  EXPECT_EQ(storedDiamonds(), 0);
  EXPECT_FALSE(shop->getDrinkButton()->isEnabled());
  driver.step(1);
  EXPECT_NE(driver.findNode(TipsFlutterManager::kNodeName), nullptr) << "the buff's floating tip";
  // The drink's effect leaves with the end of its animation.
  Node* effect = nullptr;
  for (Node* child : buff->getChildren()) {
    if (dynamic_cast<spine::SkeletonAnimation*>(child)) effect = child;
  }
  ASSERT_NE(effect, nullptr);
  spine::spTrackEntry* played = static_cast<spine::SkeletonAnimation*>(effect)->getCurrent(1);
  ASSERT_NE(played, nullptr);
  const int frames = static_cast<int>(played->animation->duration * 60.0f);
  effect->retain();
  driver.step(std::max(1, frames - 3));
  EXPECT_NE(effect->getParent(), nullptr) << "still playing";
  driver.step(6);
  EXPECT_EQ(effect->getParent(), nullptr);
  effect->release();
}

TEST_F(ShopScreenTest, TheRunePotionRefundsTheRaisedRunesUnlockPricesAsRunesScore)
{
  setBalances(0, 1000, 0, 0);
  SkillManager* skills = SkillManager::getInstance();
  skills->loadRuneList();
  RunesData* raised = nullptr;
  for (RunesData* rune : skills->getRunes()) {
    if (rune->getRuneId() < 4000) raised = rune;  // the ordinary races' runes
  }
  ASSERT_NE(raised, nullptr);
  raised->setLevel(2);
  // The unlock prices of its first two levels.
  const ValueMap& levels = skills->getRunePlist().at(std::to_string(raised->getRuneId())).asValueMap();
  const int refund = levels.at("1").asValueMap().at("unlock_price").asInt() + levels.at("2").asValueMap().at("unlock_price").asInt();
  ASSERT_GT(refund, 0);
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const int score = game->getRunesScore(mode);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  GoodsView* view = shop->getPotionViews().at(1);
  ASSERT_EQ(view->getGoodsData()->getItemType(), PotionCounter::kResetRunes);
  driver.tap(worldOf(view));
  driver.step(2);
  shop->handleDrink();
  EXPECT_EQ(game->getRunesScore(mode), score + refund);
  // The reward dialog shows the refund in the runes score's slot.
  Node* dialog = driver.findNode(CampShopLayer::kRefundDialogName);
  ASSERT_NE(dialog, nullptr);
  Node* icon = dialog->getChildByName("currency" + std::to_string(CampShopLayer::kRunesScoreSlot));
  ASSERT_NE(icon, nullptr);
  bool shown = false;
  for (Node* child : dialog->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) shown = shown || label->getString() == "x" + std::to_string(refund);
  }
  EXPECT_TRUE(shown) << "the refund's amount";
  EXPECT_EQ(raised->getLevel(), 0);
  EXPECT_EQ(storedDiamonds(), 1000 - 300);
}

// Analytics: a buff potion is reported as it is drunk, also when it then does nothing; the skill
// potion after its reset; the rune potion never.
TEST_F(ShopScreenTest, PotionsAreReportedByTheirOwnCodesAndTheRunePotionNot)
{
  setBalances(0, 1000, 0, 0);
  VornBuffManager::getInstance()->removeBuff(5090001, 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  const auto potion = [shop](int goodsId) -> GoodsData* {
    for (GoodsView* view : shop->getPotionViews()) {
      if (view->getGoodsData()->getGoodsId() == goodsId) return view->getGoodsData();
    }
    return nullptr;
  };
  ASSERT_NE(potion(110010), nullptr);
  ASSERT_EQ(potion(110010)->getItemType(), 7);
  EXPECT_EQ(PotionCounter::drink(potion(110010)).result, PotionCounter::Result::Drunk);
  EXPECT_EQ(PotionCounter::drink(potion(110010)).result, PotionCounter::Result::Useless) << "its buff is on";
  ASSERT_NE(potion(110050), nullptr);
  ASSERT_EQ(potion(110050)->getItemType(), PotionCounter::kResetRunes);
  EXPECT_EQ(PotionCounter::drink(potion(110050)).result, PotionCounter::Result::Drunk);
  const std::string buffName = AnalyticsCodes::propBuyName(9);
  EXPECT_EQ(purchaseEvents(), (std::vector<std::string>{buffName + " 1 100", buffName + " 1 100"}));
  EXPECT_EQ(storedDiamonds(), 1000 - 100 - 300) << "the useless drink was not paid";
  AnalyticsSink::setEnabled(false);
}

// Each reported potion type has its own code: 8 for type 8, 10 for type 9 and 11 for the skill reset
// (type 10), each with count 1 and its price, drunk from the counter as a player drinks it.
TEST_F(ShopScreenTest, EachReportedPotionTypeHasItsOwnCode)
{
  setBalances(0, 1000, 0, 0);
  for (int buff : {5090002, 5090003}) VornBuffManager::getInstance()->removeBuff(buff, 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  const struct {
    size_t position;
    int itemType;
    int code;
    int price;
  } rows[] = {{3, 8, 8, 100}, {4, 9, 10, 100}, {0, 10, 11, 300}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.itemType);
    GoodsView* view = shop->getPotionViews().at(row.position);
    ASSERT_EQ(view->getGoodsData()->getItemType(), row.itemType);
    driver.tap(worldOf(view));
    driver.step(2);
    std::filesystem::remove(AnalyticsSink::filePath());
    AnalyticsSink::setEnabled(true);
    shop->handleDrink();
    AnalyticsSink::setEnabled(false);
    EXPECT_EQ(purchaseEvents(), std::vector<std::string>{AnalyticsCodes::propBuyName(row.code) + " 1 " + std::to_string(row.price)});
    driver.step(2);
  }
}

TEST_F(ShopScreenTest, ThePotionsStandInTheirOrderAtTheirPricesAndEachGivesItsOwnBuff)
{
  setBalances(0, 1000, 0, 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  const struct {
    int goodsId;
    int price;
    int buff;
  } rows[] = {{110040, 300, 0}, {110050, 300, 0}, {110010, 100, 5090001}, {110020, 100, 5090002}, {110030, 100, 5090003}};
  for (const auto& row : rows) {
    if (row.buff != 0) VornBuffManager::getInstance()->removeBuff(row.buff, 0);  // drunk by an earlier case
  }
  ASSERT_EQ(shop->getPotionViews().size(), 5u);
  int diamonds = 1000;
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].goodsId);
    GoodsView* view = shop->getPotionViews().at(i);
    GoodsData* potion = view->getGoodsData();
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->getGoodsId(), rows[i].goodsId);
    EXPECT_EQ(PotionCounter::getPotionPrice(rows[i].goodsId), rows[i].price);
    EXPECT_FLOAT_EQ(view->getPositionX() - shop->getPotionViews().at(0)->getPositionX(), 81.0f * static_cast<float>(i));
    ASSERT_NE(view->getCountLabel(), nullptr);
    EXPECT_TRUE(view->getCountLabel()->isVisible()) << "a goods view shows its count";
    if (rows[i].buff == 0) continue;
    EXPECT_EQ(VornBuffManager::getInstance()->findBuff(rows[i].buff), nullptr);
    ASSERT_EQ(PotionCounter::drink(potion).result, PotionCounter::Result::Drunk);
    diamonds -= rows[i].price;
    EXPECT_NE(VornBuffManager::getInstance()->findBuff(rows[i].buff), nullptr) << "its own buff";
    EXPECT_EQ(storedDiamonds(), diamonds);
  }
}

// The camp's amount dialog opens over its screen at 9990; a camp goods paid in diamonds is reported
// with the purchase code, count 1 and the total, one paid in gold not at all.
TEST_F(ShopScreenTest, TheCampAsksTheAmountAboveItsScreenAndReportsADiamondPurchase)
{
  setBalances(100000, 100000, 0, 0);
  shops()->createCampShop();
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
  show(shop);
  const auto& views = shop->getGoodsList()->getGoodsViews();
  ASSERT_GE(views.size(), 2u);
  // One goods of several units, priced in diamonds; another paid in gold.
  GoodsView* diamondView = nullptr;  // not equipment: it asks for its amount
  for (GoodsView* view : views) {
    if (!diamondView && view->getGoodsData()->getGoodsKind() != 0) diamondView = view;
  }
  ASSERT_NE(diamondView, nullptr);
  GoodsView* goldView = views.at(0) == diamondView ? views.at(1) : views.at(0);
  GoodsData* goods = diamondView->getGoodsData();
  goods->price = 0;
  shops()->getCampGoodsList().priceOf(goods).diamond = 9;
  goods->setHaveNumRaw(3);
  goldView->getGoodsData()->price = 40;
  shops()->getCampGoodsList().priceOf(goldView->getGoodsData()).diamond = 0;
  shop->tradeGoodsView(diamondView, true);
  ShopDialogLayer* dialog = nullptr;
  for (Node* child : shop->getChildren()) {
    if (auto* found = dynamic_cast<ShopDialogLayer*>(child)) dialog = found;
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getLocalZOrder(), 9990);
  dialog->removeFromParent();
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  shop->buyGoodsView(diamondView, 2);
  shop->buyGoodsView(goldView, 1);
  AnalyticsSink::setEnabled(false);
  EXPECT_EQ(shop->getLastResult(), TradeResult::Done);
  EXPECT_EQ(purchaseEvents(), (std::vector<std::string>{AnalyticsCodes::propBuyName(2) + " 1 18"}));
}

// A buff potion drunk while a hero exists gives that hero the item skills of the pluses in use again.
TEST_F(ShopScreenTest, ABuffPotionDrunkWithAHeroRebuildsItsItemSkills)
{
  setBalances(0, 1000, 0, 0);
  VornBuffManager::getInstance()->removeBuff(5090001, 0);
  Hero* hero = Hero::create();
  ASSERT_NE(hero, nullptr);
  GameLogic::getInstance()->setHero(hero);
  // A plus of another type than the potion's is in use; the hero has not taken its skill yet.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"delete from " + EquipmentManager::itemPlusTableName(), {}},
       {"insert into " + EquipmentManager::itemPlusTableName() + " (id, one) values (0, ?)", {110020LL}}}));
  EquipmentManager::getInstance()->loadItemPlusUse(1);
  ASSERT_EQ(EquipmentManager::getInstance()->getGoodsVec(3).size(), 1u);
  const auto itemSkills = [hero] {
    int count = 0;
    for (Skill* skill : hero->getSkills()) count += skill->getSkillType() == 4 && !skill->remove ? 1 : 0;
    return count;
  };
  ASSERT_EQ(itemSkills(), 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  GoodsView* potion = shop->getPotionViews().at(2);
  ASSERT_EQ(potion->getGoodsData()->getGoodsId(), 110010);
  driver.tap(worldOf(potion));
  driver.step(2);
  ASSERT_TRUE(shop->getDrinkButton()->isEnabled());
  shop->handleDrink();
  EXPECT_NE(VornBuffManager::getInstance()->findBuff(5090001), nullptr);
  EXPECT_EQ(itemSkills(), 1) << "the plus in use is the hero's item skill";
  GameLogic::getInstance()->setHero(nullptr);
  ASSERT_TRUE(EquipmentManager::getInstance()->clearItemPlusUse());
}

// A buff potion whose type an item plus in use already gives would do nothing: its drink button
// stays off and a drink neither charges nor adds the buff.
TEST_F(ShopScreenTest, ABuffPotionOfAPlusInUseIsNeitherDrunkNorPaid)
{
  setBalances(0, 1000, 0, 0);
  VornBuffManager::getInstance()->removeBuff(5090001, 0);
  // Potion 110010 is of item type 7; the plus in use is of that type too.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"delete from " + EquipmentManager::itemPlusTableName(), {}},
       {"insert into " + EquipmentManager::itemPlusTableName() + " (id, one) values (0, ?)", {110010LL}}}));
  EquipmentManager::getInstance()->loadItemPlusUse(1);
  ASSERT_EQ(EquipmentManager::getInstance()->getGoodsVec(3).size(), 1u);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  GoodsView* potion = shop->getPotionViews().at(2);
  ASSERT_EQ(potion->getGoodsData()->getGoodsId(), 110010);
  ASSERT_EQ(potion->getGoodsData()->getItemType(), 7);
  // Its mark: the icon greyed with the picture on it; the others keep their colours.
  for (GoodsView* view : shop->getPotionViews()) {
    const Color3B tint = view == potion ? Color3B(101, 101, 101) : Color3B::WHITE;
    ASSERT_NE(view->getIcon(), nullptr);
    EXPECT_EQ(view->getIcon()->getColor(), tint);
    ASSERT_FALSE(view->getIcon()->getChildren().empty());
    for (Node* part : view->getIcon()->getChildren()) EXPECT_EQ(part->getColor(), tint) << view->getGoodsData()->getGoodsId();
  }
  driver.tap(worldOf(potion));
  driver.step(2);
  EXPECT_FALSE(shop->getDrinkButton()->isEnabled());
  shop->handleDrink();
  driver.step(2);
  EXPECT_EQ(diamonds(), 1000);
  EXPECT_EQ(storedDiamonds(), 1000);
  EXPECT_EQ(VornBuffManager::getInstance()->findBuff(5090001), nullptr);
  for (Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<TipsLayer*>(child), nullptr) << "the drink ends silently";
  ASSERT_TRUE(EquipmentManager::getInstance()->clearItemPlusUse());
}

// The counter sells item types 7 to 18, 24, 25, 28 to 30, 101 to 106, 108 to 115, 500, 600, 800 and
// 900. A listed type with no effect of its own is paid for and shows the drink; another type keeps
// the drink button off. The item table's type of the last potion is changed for the cases.
TEST_F(ShopScreenTest, EveryListedPotionTypeIsSoldAndPaidForAndNoOther)
{
  auto& items = const_cast<ValueMap&>(bag()->getItemsAttributeDict(1));
  ASSERT_TRUE(items.count("110030"));
  ValueMap& entry = items.at("110030").asValueMap();
  struct Restore {
    ValueMap& entry;
    Value type;
    ~Restore() { entry["type"] = type; }
  } restore{entry, entry.at("type")};
  struct Case {
    int type;
    bool sold;
  };
  const Case cases[] = {{12, true},  {18, true},  {24, true},  {25, true},   {28, true},   {30, true},
                        {101, true}, {106, true}, {108, true}, {115, true},  {500, true},  {600, true},
                        {800, true}, {900, true}, {19, false}, {23, false},  {26, false},  {27, false},
                        {31, false}, {100, false}, {107, false}, {116, false}, {501, false}, {901, false}};
  for (const Case& c : cases) {
    entry["type"] = Value(std::to_string(c.type));
    GoodsData* potion = bag()->createGoodsData(1, 110030, true, false);
    ASSERT_NE(potion, nullptr);
    ASSERT_EQ(potion->getItemType(), c.type);
    EXPECT_EQ(PotionCounter::wouldWork(potion), c.sold) << "type " << c.type;
  }
  // Type 12 at the counter: its button is on, the drink costs its 100 diamonds and plays.
  entry["type"] = Value("12");
  VornBuffManager::getInstance()->removeBuff(5090003, 0);  // drunk by an earlier case
  setBalances(0, 1000, 0, 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  GoodsView* potion = shop->getPotionViews().at(4);
  ASSERT_EQ(potion->getGoodsData()->getItemType(), 12);
  driver.tap(worldOf(potion));
  driver.step(2);
  EXPECT_TRUE(shop->getDrinkButton()->isEnabled());
  shop->clickDrinkMenu();
  driver.step(1);
  EXPECT_EQ(storedDiamonds(), 1000 - 100);
  EXPECT_EQ(VornBuffManager::getInstance()->findBuff(5090003), nullptr) << "no buff of its own";
  bool played = false;
  for (Node* child : potion->getChildren()) played = played || dynamic_cast<spine::SkeletonAnimation*>(child) != nullptr;
  EXPECT_TRUE(played) << "the drink's effect";
}

class ShopScreens : public ShopScreenTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ShopScreenTest::SetUp();
  }
  void TearDown() override { LocalString::reset(); }
  void check(const std::string& name)
  {
    test_support::checkShot(driver, name, GetParam().code, 30, readable());
  }
  void clear()
  {
    for (Node* child : scene->getChildren()) child->removeFromParent();
    driver.step(2);
  }
  AppDelegate app;
};

TEST_P(ShopScreens, EveryShopPassesTheScreenCheck)
{
  setBalances(500, 300, 40, 20);
  add(kSword);
  add(kPotion, 3);
  for (GoodsData* goods : bag()->getGoodsVec(1000)) goods->updateWasNew(false);
  shops()->loadShop(kShopkeeper);
  VornShopLayer* dungeonShop = VornShopLayer::create();
  show(dungeonShop);
  check("dungeon_shop");
  // A stock goods tapped: its detail panel clears the shop's title and its own buy button.
  ASSERT_FALSE(dungeonShop->getGoodsList()->getGoodsViews().empty());
  driver.tap(worldOf(dungeonShop->getGoodsList()->getGoodsViews().at(0)));
  driver.step(2);
  ASSERT_NE(dungeonShop->getDetailBox(), nullptr);
  check("dungeon_shop_detail");
  clear();
  for (int kind : {CampShopLayer::kPotionCounter, CampShopLayer::kCampShop, CampShopLayer::kGhostShop}) {
    show(CampShopLayer::create(kind));
    check("camp_shop_" + std::to_string(kind));
    clear();
  }
  game()->setMaxFloor(1, 20, 1);
  shops()->createPointShop();
  show(DLShopLayer::create());
  check("dream_shop");
  clear();
  ExploreSupplyManager::resetData();
  ExploreSupplyManager::getInstance()->createTable();
  show(ExplorerSupplyLayer::create(nullptr));
  check("adventurer_supply");
  ExploreSupplyManager::resetData();
}

// The dungeon shop's first visit: its guide ("tap a good") rings the stock's top row of goods and
// its pointer stands by the ring, inside the window.
TEST_P(ShopScreens, TheFirstVisitGuideRingsTheStocksTopRowOfGoods)
{
  GuideHooks::setFinishingGuide([](int id, const Vec2& at, std::function<void()> done) {
    if (NoviceGuideLayer* step = NoviceGuideLayer::create(id, at, done, false)) step->show();
  });
  DataController::setIsFinishGuide(VornShopLayer::kFirstVisitGuide, false);
  DataController::setIsFinishGuide(VornShopLayer::kMultiSellGuide, true);
  shops()->loadShop(kShopkeeper);
  VornShopLayer* shop = VornShopLayer::create();
  show(shop);
  GuideHooks::setFinishingGuide(nullptr);
  NoviceGuideLayer* guide = nullptr;
  for (Node* child : scene->getChildren()) {
    if (auto* found = dynamic_cast<NoviceGuideLayer*>(child)) guide = found;
  }
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getGuideId(), VornShopLayer::kFirstVisitGuide);
  ASSERT_NE(guide->getFrame(), nullptr);
  ASSERT_NE(guide->getPointer(), nullptr);
  const auto worldBox = [](Node* node) {
    const Rect local = node->getBoundingBox();
    return Rect(node->getParent()->convertToWorldSpace(local.origin), local.size);
  };
  const Rect ring = worldBox(guide->getFrame());
  const Rect pointer = worldBox(guide->getPointer());
  ASSERT_TRUE(shop->getGoodsScrollView()->isVisible()) << "the goods show under the ring";
  const auto& views = shop->getGoodsList()->getGoodsViews();
  ASSERT_FALSE(views.empty());
  // The goods of the top row (the first good's row) stand in the ring, the lower rows outside it.
  // A good's view is drawn round its position.
  const Vec2 first = worldOf(views.at(0));
  int inRing = 0;
  for (GoodsView* view : views) {
    const Vec2 at = worldOf(view);
    const bool topRow = std::abs(at.y - first.y) < 1;
    const bool ringed = ring.containsPoint(at);
    if (topRow && at.x <= first.x + ring.size.width / 2) {
      EXPECT_TRUE(ringed) << "a good of the top row at " << at.x << "," << at.y;
    }
    if (!topRow) {
      EXPECT_FALSE(ringed) << "a lower good at " << at.x << "," << at.y;
    }
    inRing += ringed;
  }
  EXPECT_GE(inRing, 3) << "the ring holds the row";
  // Each good of the top row shown in the list's window stands whole inside the ring's oval.
  ShopScrollView* list = shop->getGoodsScrollView();
  const Rect shown = Rect(list->getParent()->convertToWorldSpace(list->getBoundingBox().origin), list->getViewSize());
  int whole = 0;
  for (GoodsView* view : views) {
    // A good's view is drawn round its position: its box is its pictures'.
    Rect box(worldOf(view), Size::ZERO);
    for (Node* part : view->getChildren()) {
      if (part->isVisible()) box = box.unionWithRect(RectApplyAffineTransform(part->getBoundingBox(), view->getNodeToWorldAffineTransform()));
    }
    if (std::abs(worldOf(view).y - first.y) >= 1 || !shown.containsPoint(Vec2(box.getMidX(), box.getMidY()))) continue;
    for (const Vec2 corner : {box.origin, Vec2(box.getMaxX(), box.getMinY()), Vec2(box.getMinX(), box.getMaxY()),
                              Vec2(box.getMaxX(), box.getMaxY())}) {
      const float dx = (corner.x - ring.getMidX()) / (ring.size.width / 2);
      const float dy = (corner.y - ring.getMidY()) / (ring.size.height / 2);
      EXPECT_LE(dx * dx + dy * dy, 1.0f) << "a corner of the good at " << box.getMidX() << "," << box.getMidY()
                                         << " (" << box.size.width << "x" << box.size.height << ") is outside the ring "
                                         << ring.size.width << "x" << ring.size.height;
    }
    ++whole;
  }
  EXPECT_GE(whole, 3) << "goods of the top row in the window";
  // The pointer stands over or under the ring, on its width, within a pointer's height of it.
  const Rect window(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  EXPECT_TRUE(window.containsPoint(pointer.origin) &&
              window.containsPoint(Vec2(pointer.getMaxX(), pointer.getMaxY())))
      << "the pointer leaves the window";
  EXPECT_TRUE(pointer.getMidX() >= ring.getMinX() && pointer.getMidX() <= ring.getMaxX());
  const float gap = std::max(pointer.getMinY() - ring.getMaxY(), ring.getMinY() - pointer.getMaxY());
  EXPECT_LE(gap, pointer.size.height) << "the pointer stands away from the ring";
  EXPECT_GE(gap, -pointer.size.height / 2) << "the pointer lies on the ring";
  test_support::checkShot(driver, "dungeon_shop_guide", GetParam().code, 2);
  guide->callbackFun(nullptr);
  driver.step(30);
  EXPECT_TRUE(shop->getGoodsScrollView()->isVisible());
}

// The refresh button is no empty frame: its price, and in the free look its free word, stand out
// from the button's face.
TEST_P(ShopScreens, TheRefreshButtonsWordsStandOutFromItsFace)
{
  setBalances(500, 300, 40, 20);
  game()->setRefreshShopTime(-20000);
  shops()->createCampShop();
  auto* camp = CampShopLayer::create(CampShopLayer::kCampShop);
  show(camp);
  ShopRefreshPanel* panel = camp->getRefreshPanel();
  ASSERT_NE(panel, nullptr);
  const auto lightness = [](const Color3B& c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; };
  const auto expectReadable = [&](Label* label, const char* look) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(label->isVisible());
    driver.step(2);
    spine::SkeletonAnimation* effect = panel->getEffect();
    const Rect face = effect->getAttachmentBoundingBox("toucharea");
    const Rect box(effect->convertToWorldSpace(face.origin), face.size);
    const Rect words(label->getParent()->convertToWorldSpace(label->getBoundingBox().origin), label->getBoundingBox().size);
    EXPECT_TRUE(box.containsPoint(Vec2(words.getMidX(), words.getMidY()))) << "the words sit on the button";
    // The face's colour along its upper band, clear of the crystal and the words.
    int sum = 0, samples = 0;
    for (float x = box.getMinX() + 12; x < box.getMaxX() - 12; x += 4) {
      const Color4B pixel = driver.readPixel(Vec2(x, box.getMaxY() - 14));
      sum += lightness(Color3B(pixel.r, pixel.g, pixel.b));
      ++samples;
    }
    ASSERT_GT(samples, 0);
    EXPECT_GE(std::abs(lightness(label->getColor()) - sum / samples), 60) << "the words are lost on the face";
  };
  ASSERT_TRUE(panel->showsFree());
  expectReadable(panel->getFreeLabel(), "free");
  // Refreshed a minute ago: the paid look.
  const long long now = panel->rule().elapsed() - 20000;
  clear();
  game()->setRefreshShopTime(static_cast<int>(now - 60));
  camp = CampShopLayer::create(CampShopLayer::kCampShop);
  show(camp);
  panel = camp->getRefreshPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->showsFree());
  expectReadable(panel->getPriceLabel(), "paid");
  clear();
}

TEST_P(ShopScreens, TheSupplyShowsItsPriceLevelAndAClaimShowsWhatItGave)
{
  ExploreSupplyManager::resetData();
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  supply->createTable();
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
  show(screen);
  // Price level 4 of the language's currency: 68 yuan, 9.99 dollars.
  const bool chinese = std::string(GetParam().code) == "zh";
  EXPECT_EQ(screen->getPriceLabel()->getString(), chinese ? "￥68" : "$9.99");
  // The offer's title reads at a size a player reads (lines of 18 points at least, letters of about
  // 14) and ends before the time left begins.
  auto* title = dynamic_cast<Label*>(driver.findNode("supplyTitle"));
  ASSERT_NE(title, nullptr);
  const Rect titleBox = RectApplyAffineTransform(title->getBoundingBox(), title->getParent()->getNodeToWorldAffineTransform());
  Node* time = screen->getTimeLabel();
  const Rect timeBox = RectApplyAffineTransform(time->getBoundingBox(), time->getParent()->getNodeToWorldAffineTransform());
  EXPECT_GE(title->getLineHeight() * title->getNodeToWorldAffineTransform().a, 18) << title->getString();
  EXPECT_LT(titleBox.getMaxX(), timeBox.getMinX()) << title->getString();
  // Each row's goal ends before its progress.
  int rows = 0;
  for (Node* child : screen->getScrollView()->getContainer()->getChildren()) {
    auto* row = dynamic_cast<SupplyInfoCell*>(child);
    if (!row) continue;
    ++rows;
    const Rect goal = RectApplyAffineTransform(row->getGoalLabel()->getBoundingBox(),
                                               row->getGoalLabel()->getParent()->getNodeToWorldAffineTransform());
    const Rect progress = RectApplyAffineTransform(row->getProgressLabel()->getBoundingBox(),
                                                   row->getProgressLabel()->getParent()->getNodeToWorldAffineTransform());
    EXPECT_LT(goal.getMaxX(), progress.getMinX()) << row->getGoalLabel()->getString();
  }
  EXPECT_EQ(rows, 5);
  clear();
  setBalances(0, 0, 0, 0);
  game()->setUnlockDifficulty(1, 1);
  game()->setMaxFloor(1, 12, 1);
  ASSERT_TRUE(supply->setUnlockValue(1));
  supply->refreshSupplyList();
  screen = ExplorerSupplyLayer::create(nullptr);
  show(screen);
  GoodsInfoSource::setDefault(ItemsGoodsSource::getInstance());  // the icons, as the game wires them
  screen->claim(1);
  // Entry 1: 50 diamonds and five potions, granted and shown together.
  auto* dialog = dynamic_cast<TipsLayer*>(driver.findNode("RewardDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(storedDiamonds(), 50);
  EXPECT_EQ(dialog->goodsContent.amounts[1], 50);
  EXPECT_EQ(dialog->goodsContent.goods, std::vector<int>{kPotion});
  // The banner holds its title, in either language.
  check("supply_reward");
  ExploreSupplyManager::resetData();
}

// Each shop's title is scaled and placed by the language: the dungeon shop 0.8 in German, 0.7 in
// Russian and raised to 237 in English; the dream shop 0.9 in German and 0.8 in Russian and
// English; the camp's three kinds 0.8 in English and German and 0.7 in Russian; Chinese keeps 1.
TEST_F(ShopScreenTest, EachShopsTitleTakesItsLanguagesScale)
{
  struct Look {
    float scale, y;
  };
  struct Case {
    test_support::TestLanguage language;
    Look dungeon, dream, camp;
  };
  const Case cases[] = {
      {test_support::kEnglish, {1, 237}, {0.8f, 235}, {0.8f, 235}},
      {test_support::kGerman, {0.8f, 235}, {0.9f, 235}, {0.8f, 235}},
      {test_support::kRussian, {0.7f, 235}, {0.8f, 235}, {0.7f, 235}},
      {test_support::kChinese, {1, 235}, {1, 235}, {1, 235}},
  };
  AppDelegate app;  // the language comes from the application's locale
  setBalances(500, 300, 40, 20);
  game()->setMaxFloor(1, 20, 1);
  const char* lang = std::getenv("LANG");
  const std::string before = lang ? lang : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language.code);
    test_support::useLocale(c.language.locale);
    const test_support::LanguageFolder folder;
    const auto expectTitle = [this](Node* screen, const Look& look, const char* name) {
      show(screen);
      auto* title = dynamic_cast<Label*>(driver.findNode("title"));
      ASSERT_NE(title, nullptr) << name;
      EXPECT_FLOAT_EQ(title->getScale(), look.scale) << name;
      EXPECT_FLOAT_EQ(title->getPositionY(), look.y) << name;
      test_support::checkShot(driver, std::string("shop_title_") + name, "any", 2, readable());
      clearScene();
    };
    shops()->loadShop(kShopkeeper);
    expectTitle(VornShopLayer::create(), c.dungeon, "dungeon");
    shops()->createPointShop();
    expectTitle(DLShopLayer::create(), c.dream, "dream");
    for (int kind : {CampShopLayer::kPotionCounter, CampShopLayer::kCampShop, CampShopLayer::kGhostShop}) {
      expectTitle(CampShopLayer::create(kind), c.camp, ("camp " + std::to_string(kind)).c_str());
    }
  }
  if (before.empty()) {
    unsetenv("LANG");
  } else {
    setenv("LANG", before.c_str(), 1);
  }
  LocalString::reset();
}

// The empty-stock note and the refresh button's free look differ by language: the note's scale and
// width, the free label's mount and the price crystal. A refresh request hides the note.
TEST_F(ShopScreenTest, TheEmptyNoteAndTheFreeLookTakeTheirLanguagesLook)
{
  struct Note {
    float scale, width;
  };
  struct Case {
    test_support::TestLanguage language;
    Note dream, camp;
    bool longWords;  // the free label on "number2" and the second crystal
  };
  const Case cases[] = {
      {test_support::kEnglish, {0.9f, 0}, {0.9f, 0}, false},
      {test_support::kGerman, {1, 500}, {0.9f, 500}, true},
      {test_support::kRussian, {1, 500}, {0.9f, 500}, true},
      {test_support::kChinese, {1, 0}, {1, 0}, false},
  };
  AppDelegate app;
  setBalances(500, 300, 40, 20);
  // Both stocks were last refreshed long ago: the next refresh is free.
  game()->setDreamShopTime(-20000);
  game()->setRefreshShopTime(-20000);
  game()->setUnlockDifficulty(1, 1);
  game()->setMaxFloor(1, 0, 1);
  const char* lang = std::getenv("LANG");
  const std::string before = lang ? lang : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language.code);
    test_support::useLocale(c.language.locale);
    const test_support::LanguageFolder folder;
    const auto expectLook = [&](ShopRefreshPanel* panel, const Note& note, const char* name) {
      SCOPED_TRACE(name);
      auto* label = dynamic_cast<Label*>(driver.findNode("emptyLabel"));
      ASSERT_NE(label, nullptr);
      EXPECT_FLOAT_EQ(label->getScale(), note.scale);
      EXPECT_FLOAT_EQ(label->getMaxLineWidth(), note.width);
      ASSERT_NE(panel, nullptr);
      ASSERT_TRUE(panel->showsFree());
      spine::SkeletonAnimation* effect = panel->getEffect();
      EXPECT_EQ(panel->getFreeLabel()->getParent(), effect->getMountNode(c.longWords ? "number2" : "number"));
      spine::spSlot* crystal = effect->findSlot("ui_vornshop_btn_refresh_crystal");
      ASSERT_TRUE(crystal && crystal->attachment);
      EXPECT_EQ(crystal->attachment->name,
                c.longWords ? "ui-vornshop-btn-refresh-crystal-1" : "ui-vornshop-btn-refresh-crystal-0");
    };
    shops()->createPointShop();
    ASSERT_TRUE(shops()->getPointGoodsList().goods.empty()) << "no stage open yet";
    auto* dream = DLShopLayer::create();
    show(dream);
    expectLook(dream->getRefreshPanel(), c.dream, "dream");
    auto* note = driver.findNode("emptyLabel");
    ASSERT_TRUE(note && note->isVisible());
    dream->getRefreshPanel()->requestRefresh();
    EXPECT_TRUE(dream->getRefreshPanel()->isWaiting());
    EXPECT_FALSE(note->isVisible()) << "the cover shows in its place";
    clearScene();
    shops()->createCampShop();
    // Everything bought: the stored stock is empty.
    ASSERT_TRUE(DataController::excSqlVec({{"delete from camp_shop", {}}}));
    ASSERT_TRUE(EquipmentManager::getInstance()->clearShopGoods(shop::kCampLocation));
    auto* camp = CampShopLayer::create(CampShopLayer::kCampShop);
    show(camp);
    expectLook(camp->getRefreshPanel(), c.camp, "camp");
    auto* campNote = driver.findNode("emptyLabel");
    ASSERT_TRUE(campNote && campNote->isVisible()) << "an empty camp stock";
    camp->getRefreshPanel()->requestRefresh();
    EXPECT_TRUE(camp->getRefreshPanel()->isWaiting());
    EXPECT_FALSE(campNote->isVisible()) << "the camp's cover shows in its place";
    clearScene();
    // The dungeon's and the ghost's stocks have no such note.
    shops()->loadShop(kShopkeeper);
    show(VornShopLayer::create());
    EXPECT_EQ(driver.findNode("emptyLabel"), nullptr) << "dungeon";
    clearScene();
    show(CampShopLayer::create(CampShopLayer::kGhostShop));
    EXPECT_EQ(driver.findNode("emptyLabel"), nullptr) << "ghost";
    clearScene();
  }
  if (before.empty()) {
    unsetenv("LANG");
  } else {
    setenv("LANG", before.c_str(), 1);
  }
  LocalString::reset();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

namespace {

class DialogAnswers : public ShopDialogListener {
 public:
  void handleShopDialogSellAll() override { ++sellAll; }
  void handleShopDialogCancel() override { ++cancels; }
  void handleShopDialogConfirm(int count, bool isBuy) override { confirms.emplace_back(count, isBuy); }
  int sellAll = 0;
  int cancels = 0;
  std::vector<std::pair<int, bool>> confirms;
};

Node* taggedBelow(Node* root, int tag)
{
  if (root->getTag() == tag) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = taggedBelow(child, tag)) return found;
  }
  return nullptr;
}

TEST_F(ShopScreenTest, AnAmountDialogShowsTheSoulFireIconForItsListedItemTypesOnly)
{
  struct Case {
    int goodsId;
    const char* given;  // the icon the screen passes
    const char* shown;
  };
  const Case cases[] = {{kStone, "symbol_gaming_money.png", "symbol_soulfire.png"},
                        {kStone, "symbol_gaming_diamond.png", "symbol_soulfire.png"},
                        {kPotion, "symbol_gaming_money.png", "symbol_gaming_money.png"},
                        {kPotion, "symbol_gaming_diamond.png", "symbol_gaming_diamond.png"}};
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.goodsId << " " << c.given);
    GoodsData* goods = add(c.goodsId, 3);
    ASSERT_NE(goods, nullptr);
    GoodsView* view = GoodsView::create(goods, nullptr);
    scene->addChild(view);
    DialogAnswers answers;
    auto* dialog = ShopDialogLayer::create(view, true, ShopDialogLayer::kAmountDialog, &answers, 7, c.given);
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 999);
    driver.step(1);
    auto* icon = dynamic_cast<Sprite*>(taggedBelow(dialog, 222));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(c.shown)));
    EXPECT_EQ(dynamic_cast<Label*>(taggedBelow(dialog, 223))->getString(), "-7") << "the icon leaves the price alone";
    dialog->retain();
    dialog->clickCancel();
    dialog->release();
    view->removeFromParent();
  }
}

TEST_F(ShopScreenTest, TheAmountDialogMovesFromNearItsLineOnlyAndAnswersOnce)
{
  ShopFrameLayer::loadSheets();  // the dialog opens over a shop screen, which holds its sheets
  GoodsData* potions = add(kPotion, 5);
  GoodsView* view = GoodsView::create(potions, nullptr);
  scene->addChild(view);
  DialogAnswers answers;
  auto* dialog = ShopDialogLayer::create(view, true, ShopDialogLayer::kAmountDialog, &answers, 20, "symbol_gaming_diamond.png");
  ASSERT_NE(dialog, nullptr);
  scene->addChild(dialog, 999);
  driver.step(2);
  Node* banner = taggedBelow(dialog, 100);
  ASSERT_NE(banner, nullptr);
  auto* price = dynamic_cast<Label*>(banner->getChildByTag(223));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->getString(), "-20");
  const Rect line = banner->getChildByTag(340)->getBoundingBox();
  const float unit = line.size.width / 4;  // five units
  const auto at = [&](float units, float y) { return banner->convertToWorldSpace(Vec2(line.getMinX() + units * unit, y)); };
  driver.touchDown(at(1.49f, line.getMidY()));
  driver.touchUp(at(1.49f, line.getMidY()));
  driver.step(1);
  EXPECT_EQ(dialog->getCount(), 2);
  EXPECT_EQ(price->getString(), "-40");
  // A touch that begins 41 points above the line does nothing; 39 points above it moves the
  // slider, and the drag then goes on far from the line.
  driver.touchDown(at(3.6f, line.getMaxY() + 41));
  driver.touchUp(at(3.6f, line.getMaxY() + 41));
  driver.step(1);
  EXPECT_EQ(dialog->getCount(), 2);
  driver.touchDown(at(3.6f, line.getMaxY() + 39));
  driver.step(1);
  EXPECT_EQ(dialog->getCount(), 5);
  driver.touchMove(at(2.2f, line.getMaxY() + 300));
  driver.touchUp(at(2.2f, line.getMaxY() + 300));
  driver.step(1);
  EXPECT_EQ(dialog->getCount(), 3);
  EXPECT_EQ(price->getString(), "-60");
  dialog->retain();
  dialog->clickConfirm();
  EXPECT_EQ(answers.confirms, (std::vector<std::pair<int, bool>>{{3, true}}));
  EXPECT_EQ(dialog->getParent(), nullptr);
  dialog->release();

  // Selling shows a gain; the back key answers as the cancel button.
  auto* selling = ShopDialogLayer::create(view, false, ShopDialogLayer::kAmountDialog, &answers, 5);
  scene->addChild(selling, 999);
  driver.step(1);
  EXPECT_EQ(dynamic_cast<Label*>(taggedBelow(selling, 223))->getString(), "+5");
  selling->clickConfirm();
  EXPECT_EQ(answers.confirms.back(), (std::pair<int, bool>{1, false}));
  auto* leaving = ShopDialogLayer::create(view, false, ShopDialogLayer::kAmountDialog, &answers, 5);
  scene->addChild(leaving, 999);
  driver.step(1);
  leaving->retain();
  leaving->onKeyReleased(EventKeyboard::KeyCode::KEY_BACK, nullptr);
  EXPECT_EQ(answers.cancels, 1);
  EXPECT_EQ(answers.confirms.size(), 2u);
  EXPECT_EQ(leaving->getParent(), nullptr);
  leaving->release();
}

}  // namespace

namespace {

TEST_F(ShopScreenTest, ABagGoodsDroppedOnTheStocksStripIsSold)
{
  setBalances(1000, 0, 0, 0);
  add(kPotion, 1);
  shops()->createCampShop();
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
  show(shop);
  GoodsView* potion = nullptr;
  for (GoodsView* view : shop->getBagBox()->getAdapter()) {
    if (view->getGoodsData()->getGoodsId() == kPotion) potion = view;
  }
  ASSERT_NE(potion, nullptr);
  // The stock strip is the top 321 points of the screen; 250 below the top lies inside it.
  const Size win = Director::getInstance()->getWinSize();
  drag(worldOf(potion), Vec2(win.width / 2, win.height - 250));
  EXPECT_EQ(ownedCount(kPotion), 0);
  EXPECT_EQ(storedGold(), 1000 + 5);
}

// The detail box shows what the shop asks: a dream goods its crystals, a camp goods without a gold
// price its diamonds, a potion the counter's price; a camp goods with a gold price its gold.
TEST_F(ShopScreenTest, EachShopsDetailBoxShowsThePriceItsStockAsks)
{
  std::function<Node*(Node*, const std::string&)> named = [&named](Node* node, const std::string& name) -> Node* {
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren()) {
      if (Node* found = named(child, name)) return found;
    }
    return nullptr;
  };
  const auto shownPrice = [&](ShopFrameLayer* shop, GoodsView* view) {
    driver.tap(worldOf(view));
    driver.step(2);
    auto* label = dynamic_cast<Label*>(named(shop->getDetailBox(), "price"));
    return label ? label->getString() : std::string("no price");
  };
  // A dream stock goods whose gold price differs from its crystal price.
  game()->setUnlockDifficulty(1, 3);
  game()->setMaxFloor(1, 0, 3);
  shops()->createPointShop();
  DLShopLayer* dream = DLShopLayer::create();
  show(dream);
  GoodsView* dreamGoods = dream->getGoodsList()->getGoodsViews().at(0);
  ShopPrice& crystals = shops()->getPointGoodsList().priceOf(dreamGoods->getGoodsData());
  crystals.point = dreamGoods->getGoodsData()->price + 17;
  EXPECT_EQ(shownPrice(dream, dreamGoods), std::to_string(crystals.point));
  clearScene();
  // A camp goods sold for diamonds only, and one with a gold price.
  GoodsView* camp = firstCampGoods();
  ASSERT_NE(camp, nullptr);
  auto* campShop = dynamic_cast<CampShopLayer*>(scene->getChildren().back());
  ASSERT_NE(campShop, nullptr);
  GoodsData* campGoods = camp->getGoodsData();
  const int gold = campGoods->price;
  campGoods->price = 0;
  shops()->getCampGoodsList().priceOf(campGoods).diamond = 37;
  EXPECT_EQ(shownPrice(campShop, camp), "37");
  campGoods->price = gold + 3;
  EXPECT_EQ(shownPrice(campShop, camp), std::to_string(gold + 3));
  clearScene();
  // The potions at the counter's prices, not their goods' gold prices.
  CampShopLayer* counter = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(counter);
  for (GoodsView* potion : counter->getPotionViews()) {
    GoodsData* goods = potion->getGoodsData();
    SCOPED_TRACE(goods->getGoodsId());
    goods->price = PotionCounter::getPotionPrice(goods->getGoodsId()) + 1;
    EXPECT_EQ(shownPrice(counter, potion), std::to_string(PotionCounter::getPotionPrice(goods->getGoodsId())));
  }
}

// The bag's currency bar is the chosen mode's (the dream mode's shows its crystals); the ghost-island
// shop's shows soul fire.
TEST_F(ShopScreenTest, TheBagsBarIsTheChosenModesAndTheGhostShopsShowsSoulFire)
{
  const auto barOf = [](ShopFrameLayer* shop) -> WealthStatusBar* {
    for (Node* child : shop->getBagBox()->getChildren()) {
      if (auto* bar = dynamic_cast<WealthStatusBar*>(child)) return bar;
    }
    return nullptr;
  };
  shops()->createCampShop();
  shops()->createPointShop();
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    game()->setChooseVornMode(mode);
    for (const char* name : {"dream", "camp", "potions"}) {
      SCOPED_TRACE(name);
      ShopFrameLayer* shop = open(name);
      show(shop);
      WealthStatusBar* bar = barOf(shop);
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->getBanner(WealthStatusBar::DREAM)->isVisible(), mode == 2);
      EXPECT_EQ(bar->getBanner(WealthStatusBar::DIAMOND)->isVisible(), mode == 1);
      clearScene();
    }
    CampShopLayer* ghost = CampShopLayer::create(CampShopLayer::kGhostShop);
    show(ghost);
    ASSERT_NE(barOf(ghost), nullptr);
    EXPECT_TRUE(barOf(ghost)->getBanner(WealthStatusBar::SOUL)->isVisible());
    clearScene();
  }
  game()->setChooseVornMode(1);
}

// At the potion counter nothing is lifted: a bag goods held long or dragged onto the stock's strip
// stays in the bag unsold.
TEST_F(ShopScreenTest, NothingIsLiftedAtThePotionCounter)
{
  setBalances(1000, 0, 0, 0);
  add(kPotion, 1);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  GoodsView* potion = nullptr;
  for (GoodsView* view : shop->getBagBox()->getAdapter()) {
    if (view->getGoodsData()->getGoodsId() == kPotion) potion = view;
  }
  ASSERT_NE(potion, nullptr);
  driver.touchDown(worldOf(potion));
  driver.step(30);
  EXPECT_FALSE(potion->raised) << "a long press lifts nothing";
  driver.touchUp(worldOf(potion));
  driver.step(2);
  const Size win = Director::getInstance()->getWinSize();
  drag(worldOf(potion), Vec2(win.width / 2, win.height - 250));
  EXPECT_EQ(ownedCount(kPotion), 1);
  EXPECT_EQ(storedGold(), 1000);
}

// A tap on a potion selects it where it stands: each keeps its place in the row and its drawing order.
TEST_F(ShopScreenTest, ATappedPotionKeepsItsPlaceInTheRow)
{
  setBalances(0, 1000, 0, 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  ASSERT_EQ(shop->getPotionViews().size(), 5u);
  const float width = Director::getInstance()->getVisibleSize().width;
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    GoodsView* view = shop->getPotionViews().at(i);
    const Vec2 place(width / 2 - 225 + 81 * static_cast<float>(i), 135);
    ASSERT_EQ(view->getPosition(), place);
    const int z = view->getLocalZOrder();
    driver.tap(worldOf(view));
    driver.step(2);
    EXPECT_EQ(shop->getHeldView(), view) << "the tap selected the potion";
    EXPECT_EQ(view->getPosition(), place);
    EXPECT_EQ(view->getLocalZOrder(), z);
  }
}

// A tap outside the panels closes the dream and camp shops: each leaves its parent half a second later.
TEST_F(ShopScreenTest, AShopClosedByATapOutsideLeavesHalfASecondLater)
{
  shops()->createCampShop();
  shops()->createPointShop();
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 outside(40, win.height / 2);
  for (const char* name : {"dream", "camp"}) {
    SCOPED_TRACE(name);
    ShopFrameLayer* shop = open(name);
    bool closed = false;
    shop->setCloseCallback([&closed] { closed = true; });
    show(shop);
    ASSERT_FALSE(shop->isPointInUIs(outside));
    shop->retain();
    driver.tap(outside);
    driver.step(1);
    EXPECT_TRUE(closed);
    driver.step(26);  // 0.45 s after the tap
    EXPECT_NE(shop->getParent(), nullptr);
    driver.step(6);
    EXPECT_EQ(shop->getParent(), nullptr);
    shop->release();
    clearScene();
  }
}

// A drink plays its own sound, 111 (the skill and rune resets: drinkable whatever buffs are active).
TEST_F(ShopScreenTest, ADrinkPlaysTheDrinkingSound)
{
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  setBalances(0, 1000, 0, 0);
  CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(shop);
  for (int position : {0, 1}) {
    SCOPED_TRACE(position);
    driver.tap(worldOf(shop->getPotionViews().at(position)));
    driver.step(2);
    sounds.clear();
    shop->handleDrink();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), shop::kDrinkSound), sounds.end());
    driver.step(2);
  }
  SoundController::setRequestListener(nullptr);
}

// The paid refresh's question names its price, in simplified Chinese followed by the refreshes left
// today; its confirm decides free or paid by the server time of that moment.
TEST_F(ShopScreenTest, ThePaidRefreshsQuestionCountsTheDayAndItsConfirmLooksAtTheClockAgain)
{
  AppDelegate app;  // the language comes from the application's locale
  const char* lang = std::getenv("LANG");
  const std::string before = lang ? lang : "";
  struct Case {
    test_support::TestLanguage language;
    bool counted;
  };
  for (const Case& c : {Case{test_support::kEnglish, false}, Case{test_support::kChinese, true}}) {
    SCOPED_TRACE(c.language.code);
    test_support::useLocale(c.language.locale);
    const test_support::LanguageFolder folder;
    const long long now = DataController::getNetworkTime();
    game()->setRefreshShopTime(static_cast<int>(now - 100));
    DataController::setShopRefreshNumber(3);
    setBalances(0, 1000, 0, 0);
    shops()->createCampShop();
    CampShopLayer* shop = CampShopLayer::create(CampShopLayer::kCampShop);
    show(shop);
    ShopRefreshPanel* panel = shop->getRefreshPanel();
    ASSERT_NE(panel, nullptr);
    panel->requestRefresh();
    panel->httpRequestTimeServerCallback(true);
    driver.step(2);
    auto* dialog = dynamic_cast<TipsLayer*>(driver.findNodeWhere([](Node* node) { return dynamic_cast<TipsLayer*>(node) != nullptr; }));
    ASSERT_NE(dialog, nullptr);
    std::string question = LocalString::getLocalString("700029");
    ASSERT_NE(question.find("%d"), std::string::npos);
    question.replace(question.find("%d"), 2, "150");
    if (c.counted) question += "剩余刷新次数:" + std::to_string(40 - 3);
    EXPECT_EQ(dialog->content, question);
    // The four hours pass before the player confirms: the refresh is free.
    game()->setRefreshShopTime(static_cast<int>(now - 14400));
    ASSERT_TRUE(press("ConfirmButton"));
    driver.step(2);
    EXPECT_EQ(storedDiamonds(), 1000);
    EXPECT_EQ(game()->getRefreshShopTime(), now);
    EXPECT_EQ(DataController::getShopRefreshNumber(), 4);
    clearScene();
  }
  if (before.empty()) {
    unsetenv("LANG");
  } else {
    setenv("LANG", before.c_str(), 1);
  }
  LocalString::reset();
}

// Too few diamonds for a paid refresh or a potion: the dialog's confirm opens the purchase shop on the
// shop's own screen, above its panels.
TEST_F(ShopScreenTest, TooFewDiamondsOfferThePurchaseShopOnTheShopsScreen)
{
  setBalances(0, 0, 0, 0);
  const auto purchaseShopOn = [](Node* screen) -> Node* {
    for (Node* child : screen->getChildren()) {
      if (dynamic_cast<IapShopLayer*>(child)) return child;
    }
    return nullptr;
  };
  const auto expectOffer = [&](Node* screen) {
    driver.step(2);
    auto* dialog = dynamic_cast<TipsLayer*>(driver.findNodeWhere([](Node* node) { return dynamic_cast<TipsLayer*>(node) != nullptr; }));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->content, LocalString::getLocalString(std::to_string(shop::kTextNoDiamonds)));
    ASSERT_TRUE(press("ConfirmButton"));
    driver.step(2);
    Node* purchase = purchaseShopOn(screen);
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->getLocalZOrder(), shop::kPurchaseShopZ);
  };
  shops()->createCampShop();
  CampShopLayer* camp = CampShopLayer::create(CampShopLayer::kCampShop);
  show(camp);
  camp->getRefreshPanel()->handleRefresh(false);
  expectOffer(camp);
  clearScene();
  CampShopLayer* counter = CampShopLayer::create(CampShopLayer::kPotionCounter);
  show(counter);
  driver.tap(worldOf(counter->getPotionViews().at(2)));
  driver.step(2);
  counter->handleDrink();
  expectOffer(counter);
  clearScene();
}

// A press on the refresh button released off it asks for nothing and ends like any other touch:
// in multi-sell an end point off the bag leaves the selection. Released on the button, the press
// asks the time server and the touch ends there, the selection kept.
TEST_F(ShopScreenTest, ARefreshPressReleasedOffTheButtonIsAnOrdinaryTouchEnd)
{
  const long long now = DataController::getNetworkTime();
  game()->setRefreshShopTime(static_cast<int>(now - 100));
  game()->setDreamShopTime(now - 100);
  game()->setMaxFloor(1, 20, 1);
  for (const std::string name : {"camp", "dream"}) {
    SCOPED_TRACE(name);
    ShopFrameLayer* shop = open(name);
    show(shop);
    auto* camp = dynamic_cast<CampShopLayer*>(shop);
    auto* dream = dynamic_cast<DLShopLayer*>(shop);
    ShopRefreshPanel* panel = camp ? camp->getRefreshPanel() : dream ? dream->getRefreshPanel() : nullptr;
    ASSERT_NE(panel, nullptr);
    spine::SkeletonAnimation* effect = panel->getEffect();
    const Rect area = effect->getAttachmentBoundingBox("toucharea");
    ASSERT_GT(area.size.width, 0);
    const Vec2 on = effect->convertToWorldSpace(Vec2(area.getMidX(), area.getMidY()));
    const Vec2 off = effect->convertToWorldSpace(Vec2(area.getMaxX() + 30, area.getMidY()));
    const auto pressAndRelease = [&](const Vec2& end) {
      driver.touchDown(on);
      driver.step(1);
      driver.touchUp(end);
      driver.step(1);
    };
    // A request is waiting for its answer, or its answer's dialog stands.
    const auto asked = [&] {
      return panel->isWaiting() ||
             driver.findNodeWhere([](Node* node) { return dynamic_cast<TipsLayer*>(node) != nullptr; }) != nullptr;
    };
    shop->clickMultiSell();
    ASSERT_TRUE(shop->isMultiSelect());
    pressAndRelease(off);
    EXPECT_FALSE(shop->isMultiSelect()) << "the end point off the bag left multi-sell";
    driver.step(10);
    EXPECT_FALSE(asked()) << "no refresh asked";
    shop->clickMultiSell();
    ASSERT_TRUE(shop->isMultiSelect());
    pressAndRelease(on);
    EXPECT_TRUE(asked()) << "the time server asked";
    EXPECT_TRUE(shop->isMultiSelect()) << "the button's release ends the touch";
    clearScene();
  }
}

// Nodes in the order a frame draws them: children below zero, the node, then the rest.
void collectDrawOrder(Node* node, std::vector<Node*>& order)
{
  node->sortAllChildren();
  const Vector<Node*>& children = node->getChildren();
  ssize_t i = 0;
  for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) collectDrawOrder(children.at(i), order);
  order.push_back(node);
  for (; i < children.size(); ++i) collectDrawOrder(children.at(i), order);
}

// While a refresh waits, the black cover and the loading circle lie over the stock row and under
// the banner's cover, at 2 and 3 beside it; the answer hides them again.
TEST_F(ShopScreenTest, TheWaitingCoverHidesTheRowUnderTheBannersCover)
{
  const long long now = DataController::getNetworkTime();
  game()->setRefreshShopTime(static_cast<int>(now - 100));
  game()->setDreamShopTime(now - 100);
  shops()->createCampShop();
  for (const std::string name : {"camp", "dream"}) {
    SCOPED_TRACE(name);
    ShopFrameLayer* shop = open(name);
    show(shop);
    auto* camp = dynamic_cast<CampShopLayer*>(shop);
    auto* dream = dynamic_cast<DLShopLayer*>(shop);
    ShopRefreshPanel* panel = camp ? camp->getRefreshPanel() : dream ? dream->getRefreshPanel() : nullptr;
    ASSERT_NE(panel, nullptr);
    Node* stockPanel = panel->getParent();
    ASSERT_NE(stockPanel, nullptr);
    SpriteFrame* bannerCover = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_vornshop_banner_cover.png");
    ASSERT_NE(bannerCover, nullptr);
    Node* cover = nullptr;
    for (Node* child : stockPanel->getChildren()) {
      auto* sprite = dynamic_cast<Sprite*>(child);
      if (sprite && sprite->isFrameDisplayed(bannerCover)) cover = sprite;
    }
    ASSERT_NE(cover, nullptr);
    Sprite* black = panel->getWaitCover();
    Sprite* circle = panel->getLoadingCircle();
    EXPECT_EQ(black->getParent(), stockPanel);
    EXPECT_EQ(circle->getParent(), stockPanel);
    EXPECT_EQ(black->getLocalZOrder(), 2);
    EXPECT_EQ(circle->getLocalZOrder(), 3);
    EXPECT_EQ(cover->getLocalZOrder(), 4);
    const float width = Director::getInstance()->getWinSize().width;
    EXPECT_EQ(black->getPosition(), Vec2(width / 2, 160));
    EXPECT_EQ(circle->getPosition(), Vec2(width / 2, 130));
    std::vector<Node*> order;
    collectDrawOrder(scene, order);
    const auto at = [&](Node* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
    EXPECT_LT(at(shop->getGoodsList()), at(black)) << "over the row";
    EXPECT_LT(at(black), at(circle));
    EXPECT_LT(at(circle), at(cover)) << "under the banner's cover";
    EXPECT_FALSE(black->isVisible());
    panel->requestRefresh();
    EXPECT_TRUE(black->isVisible());
    EXPECT_TRUE(circle->isVisible());
    panel->httpRequestTimeServerCallback(false);
    EXPECT_FALSE(black->isVisible());
    EXPECT_FALSE(circle->isVisible());
    clearScene();
  }
}

}  // namespace


