// The dungeon shopkeeper's screen: its first-visit guides, the diamond purchases' analytics, the
// multi-sell selection and its back key, and selling rubbish.
#include "ShopTestSupport.h"

#include "../support/HostileTables.h"

#include "items/BagBox.h"
#include "items/GoodsView.h"
#include "services/AnalyticsSink.h"
#include "shop/ShopScrollLayer.h"
#include "shop/VornShopLayer.h"
#include "ui/GuideHooks.h"

#include <rapidjson/document.h>
#include "cocos2d/testing/TestDriver.h"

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
  void tapBag(VornShopLayer* shop, const GoodsData* goods)
  {
    GoodsView* view = bagView(shop, goods);
    ASSERT_NE(view, nullptr);
    driver.tap(worldOf(view));
    driver.step(1);
  }

  Scene* scene = nullptr;
};

// The analytics' "use" lines as "item amount price".
std::vector<std::string> purchaseEvents()
{
  std::vector<std::string> events;
  std::ifstream in(AnalyticsSink::filePath());
  for (std::string line; std::getline(in, line);) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    if (d.HasParseError() || !d.HasMember("call") || std::string(d["call"].GetString()) != "use") continue;
    const auto& p = d["properties"];
    events.push_back(std::string(p["item"].GetString()) + " " + std::to_string(p["amount"].GetInt64()) + " " +
                     std::to_string(static_cast<int>(p["price"].GetDouble())));
  }
  return events;
}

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
  EXPECT_EQ(purchaseEvents(), (std::vector<std::string>{"buy_hight_equip 1 8", "buy_chuji_life_drug 2 4"}));
  ASSERT_NE(stockView(shop, 10001), nullptr);
  shop->buyGoodsView(stockView(shop, 10001), 1);
  ASSERT_NE(stockView(shop, kPotion), nullptr);
  shop->buyGoodsView(stockView(shop, kPotion), 1);
  EXPECT_EQ(purchaseEvents(),
            (std::vector<std::string>{"buy_hight_equip 1 8", "buy_chuji_life_drug 2 4", "buy_hight_equip 1 6"}))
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
      EXPECT_FALSE(shop->getGoodsList()->isVisible()) << "the row waits under guide " << shown[i].id;
      if (shown[i].id == 1000003) {
        EXPECT_EQ(shown[i].at, worldOf(shop->getMultiSellMenu())) << "at the multi-sell button";
      }
      shown[i].done();
    }
    EXPECT_EQ(ids, c.guides);
    EXPECT_EQ(shown.size(), c.guides.size());
    EXPECT_TRUE(shop->getGoodsList()->isVisible());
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

}  // namespace
