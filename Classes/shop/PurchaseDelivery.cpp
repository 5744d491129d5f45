/*
 * Works out what a bought product gives and splits it into database writes and steps to run once
 * they are saved. plan() finds the price level, collects the flag and total writes, then adds the
 * writes of the product's own kind; its caller has to commit them before running afterSaved.
 * Coupons and packs first leave a row in a due table: a coupon row goes when the server confirms
 * the credit, a pack row through settlePackSql(). resendCoupons() and duePacks() pick up the rows
 * still waiting. ensureTables() has to succeed before the writes can run.
 */
#include "shop/PurchaseDelivery.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "data/HeaderStringConstants.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/IapShopDataManage.h"
#include "shop/MonthlyRecharge.h"
#include "services/AnalyticsManager.h"
#include "services/EventAnalytics.h"
#include "services/PublisherReports.h"
#include "state/GameController.h"
#include "ui/SoundController.h"
#include "web/GiftPackageManager.h"
#include "web/PlayerCard.h"
#include "web/WebRequestController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/base/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using Getter = bool (GameController::*)();
using Setter = void (GameController::*)(bool);
struct Offer {
  Getter get;
  Setter set;
};

// Indexed by the type minus kCrystalsFirst. Each price must also stand in kLevelPrices, or the
// product gets level 0 and counts towards no total.
constexpr std::array<int, 6> kDiamondPrices = {6, 18, 30, 68, 128, 328};
constexpr std::array<int, 6> kDiamondPositions = {0, 1, 2, 3, 4, 5};
// The pay report's price position of each diamond product: 50006 gives the amount of position 5
// and is reported at its own price, 328, position 6.
constexpr std::array<int, 6> kDiamondPayPositions = {0, 1, 2, 3, 4, 6};
constexpr int kPaySourceStore = 1;
constexpr std::array<int, 8> kCouponPrices = {6, 18, 30, 68, 128, 198, 328, 648};
// A price's level is its index plus one, so inserting a price shifts the level of the prices after
// it.
constexpr std::array<int, 9> kLevelPrices = {6, 18, 30, 68, 102, 128, 198, 328, 648};
// The gift packs of the catalogue whose pack id is their product type; every other pack bought is
// a web gift package.
constexpr std::array<ProductTypeTemp, 8> kCataloguePacks = {102001, 104006, 102002, 102003, 102004, 102005, 104007, 104050};

bool isCataloguePack(ProductTypeTemp type)
{
  return std::find(kCataloguePacks.begin(), kCataloguePacks.end(), type) != kCataloguePacks.end();
}

// The order matters: the product's offset from the first diamond type picks its row.
const std::array<Offer, 6> kDiamondOffers = {{
    {&GameController::getIsFirstPayOne, &GameController::setIsFirstPayOne},
    {&GameController::getIsFirstPayTwo, &GameController::setIsFirstPayTwo},
    {&GameController::getIsFirstPayThree, &GameController::setIsFirstPayThree},
    {&GameController::getIsFirstPayFour, &GameController::setIsFirstPayFour},
    {&GameController::getIsFirstPayFive, &GameController::setIsFirstPayFive},
    {&GameController::getIsFirstPaySix, &GameController::setIsFirstPaySix},
}};
const std::array<Offer, 8> kCouponOffers = {{
    {&GameController::getIsFirstCouponPayOne, &GameController::setIsFirstCouponPayOne},
    {&GameController::getIsFirstCouponPayTwo, &GameController::setIsFirstCouponPayTwo},
    {&GameController::getIsFirstCouponPayThree, &GameController::setIsFirstCouponPayThree},
    {&GameController::getIsFirstCouponPayFour, &GameController::setIsFirstCouponPayFour},
    {&GameController::getIsFirstCouponPayFive, &GameController::setIsFirstCouponPayFive},
    {&GameController::getIsFirstCouponPaySix, &GameController::setIsFirstCouponPaySix},
    {&GameController::getIsFirstCouponPaySeven, &GameController::setIsFirstCouponPaySeven},
    {&GameController::getIsFirstCouponPayEight, &GameController::setIsFirstCouponPayEight},
}};

// The installed licence unlock: writes is asked for its statements while planning, saved runs
// after the commit and may be empty.
struct Licence {
  std::function<SqlBatch()> writes;
  std::function<void()> saved;
};

Licence& licence()
{
  static Licence installed;
  return installed;
}

// The payload is lent to the listeners for the length of the call, so a pointer to a local is
// enough.
void dispatch(const char* name, int* payload = nullptr)
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

// The server credits a coupon pay id once: the store's transaction id, or the order's mid for a
// transaction that came without one.
std::string payIdOf(const std::string& transactionId, int mid)
{
  // Order 42 without a transaction id gets "pay:42", and the same again on a retry.
  return transactionId.empty() ? "pay:" + std::to_string(mid) : transactionId;
}

// Asks the server for the credit and deletes the due row only when it is confirmed. Otherwise the
// row stays, and resendCoupons() sends it again under the same pay id, which the server credits
// once.
void sendCoupon(const std::string& payId, int amount)
{
  WebRequestController::getInstance()->addCoupon(amount, payId, [payId](bool confirmed) {
    if (!confirmed) {
      cocos2d::log("purchase: a coupon credit was not confirmed; it is sent again later");
      return;
    }
    if (!DataController::excSqlVec({{std::string("delete from ") + PurchaseDelivery::kCouponDueTable + " where pay_id = ?", {payId}}})) {
      cocos2d::log("purchase: a confirmed coupon credit could not be settled; it is sent again later");
    }
  }, nullptr);
}

}  // namespace

namespace PurchaseDelivery {

// The recharge table comes first because plan() may add a write for it; if that fails, the due
// tables are not tried. The two create statements skip a table that exists, so the call can be
// repeated.
bool ensureTables()
{
  return MonthlyRecharge::ensureTable() && DataController::excSqlVec(
      {{std::string("create table if not exists ") + kCouponDueTable + " (pay_id text primary key, amount integer)", {}},
       {std::string("create table if not exists ") + kPackDueTable + " (mid integer primary key, product_type integer)", {}}});
}

int levelOfPrice(int price)
{
  for (size_t i = 0; i < kLevelPrices.size(); ++i) {
    // Only an exact match counts: 102 is at index 4 and gives level 5, while 100 gives 0.
    if (kLevelPrices[i] == price) return static_cast<int>(i) + 1;
  }
  return 0;
}

void setLicenceUnlock(std::function<SqlBatch()> writes, std::function<void()> saved)
{
  licence() = {std::move(writes), std::move(saved)};
}

DeliveryPlan plan(ProductTypeTemp type, long long time, const std::string& transactionId, int mid, int environment,
                  std::function<void(int)> packCallback)
{
  DeliveryPlan plan;
  GameController* game = GameController::getInstance();
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  const bool diamonds = type >= product_type::kCrystalsFirst && type <= product_type::kCrystalsLast;
  const bool coupons = type >= product_type::kCouponFirst && type <= product_type::kCouponLast;
  // Filled in while the writes are collected below; the diamond and coupon branches read it after
  // that.
  int amount = 0;
  std::vector<std::function<void()>> after;

  // Checked before any setter runs, so a refused licence leaves the flags and totals untouched.
  if (type == product_type::kAdventureLicence && !licence().writes) {
    cocos2d::log("purchase: the adventure licence cannot be delivered here yet; the purchase stays restorable");
    plan.deliverable = false;
    return plan;
  }

  // Flags and totals: the setters' writes join the purchase's transaction.
  const int level = [&] {
    // The price is looked up by the product's place in its table: 50006 has offset 5, price 328
    // and so level 8.
    if (diamonds) return levelOfPrice(kDiamondPrices[static_cast<size_t>(type - product_type::kCrystalsFirst)]);
    if (coupons) return levelOfPrice(kCouponPrices[static_cast<size_t>(type - product_type::kCouponFirst)]);
    // Gift packs and the two unlocks have their table price; a web gift package its grade.
    const bool listed = !IapProductIds::getInstance()->packIdOf(type).empty() && IapProductIds::priceOf(type, true) > 0;
    if (listed) return levelOfPrice(IapProductIds::priceOf(type, true));
    const GiftPackageData* web = GiftPackageManager::getInstance()->getPackageDataById(type);
    // A grade outside 1..9 gives 0, because level - 1 later indexes kLevelPrices.
    return web && web->grade >= 1 && web->grade <= static_cast<int>(kLevelPrices.size()) ? web->grade : 0;
  }();
  // Level 0 means no known price: nothing is added to the totals and no pay report goes out.
  const int levelAmount = level > 0 ? shop->getPriceLevelAmount(level) : 0;
  plan.writes = game->collectWrites([&] {
    if (game->getIsFirstPay()) game->setIsFirstPay(false);
    int multiplier = 1;
    const Offer* offer = nullptr;
    if (diamonds) offer = &kDiamondOffers[static_cast<size_t>(type - product_type::kCrystalsFirst)];
    if (coupons) offer = &kCouponOffers[static_cast<size_t>(type - product_type::kCouponFirst)];
    // The offer is read and then closed among the collected writes, so a product is doubled once:
    // an amount of 60 becomes 120, and stays 60 the next time.
    if (offer && (game->*(offer->get))()) {
      multiplier = 2;
      (game->*(offer->set))(false);
    }
    if (diamonds) {
      const size_t index = static_cast<size_t>(type - product_type::kCrystalsFirst);
      amount = shop->couponAmounts[static_cast<size_t>(kDiamondPositions[index])] * multiplier;
    } else if (coupons) {
      amount = shop->couponAmounts[static_cast<size_t>(type - product_type::kCouponFirst)] * multiplier;
    }
    if (type == product_type::kOneTimePack) {
      const std::string once = game->getOneTimePackagesId();
      game->setOneTimePackagesId(once.empty() ? std::to_string(type) : once + "_" + std::to_string(type));
    }
    if (level > 0) game->setRechargeCumulativeAmount(game->getRechargeCumulativeAmount() + levelAmount);
    // A purchase on a later UTC day than the last claim opens the day's pay gift.
    shop->recordPayGiftTime(time);
  });

  if (diamonds) {
    // Diamonds are granted by a statement in the purchase's own transaction. Without one the
    // purchase is marked undeliverable, as its goods could not be saved with it.
    const std::optional<SqlStatement> grant = game->grantSql(GameController::GrantKind::Diamond, amount);
    if (!grant) {
      plan.deliverable = false;
      return plan;
    }
    plan.writes.push_back(*grant);
    const int position = kDiamondPayPositions[static_cast<size_t>(type - product_type::kCrystalsFirst)];
    // Captured by value, since plan() has returned by the time this runs. The game is told of the
    // diamonds only after the grant is saved.
    after.push_back([game, amount, position, type, transactionId] {
      logPay(transactionId, position, kPaySourceStore, amount, type);
      game->noteGranted(GameController::GrantKind::Diamond, amount);
    });
  } else if (coupons) {
    const std::string payId = payIdOf(transactionId, mid);
    // The due row is saved with the purchase and the server is asked afterwards, so a crash
    // between the two loses no coupon. Planning the same pay id again replaces the row instead of
    // adding a second.
    plan.writes.push_back(
        {std::string("insert or replace into ") + kCouponDueTable + " (pay_id, amount) values (?, ?)", {payId, static_cast<long long>(amount)}});
    const int position = type - product_type::kCouponFirst;
    after.push_back([payId, amount, position, type, environment, transactionId] {
      AnalyticsManager::getInstance()->trackPurchaseItems(type, environment, AnalyticsManager::kDeliveryCoupon, std::to_string(amount));
      logPay(transactionId, position, kPaySourceStore, amount, type);
      sendCoupon(payId, amount);
    });
  } else if (type == product_type::kExplorerSupply) {
    const SqlBatch supply = ExploreSupplyManager::getInstance()->purchaseSqlVec();
    plan.writes.insert(plan.writes.end(), supply.begin(), supply.end());
    after.push_back([type, environment] {
      AnalyticsManager::getInstance()->trackPurchaseItems(type, environment, AnalyticsManager::kDeliveryNoGoods, "");
      ExploreSupplyManager::getInstance()->notePurchaseSaved();
    });
  } else if (type == product_type::kAdventureLicence) {
    // The check at the top of plan() guarantees that writes is set; calling an empty std::function
    // would throw.
    const SqlBatch unlock = licence().writes();
    plan.writes.insert(plan.writes.end(), unlock.begin(), unlock.end());
    after.push_back([type, environment] {
      AnalyticsManager::getInstance()->trackPurchaseItems(type, environment, AnalyticsManager::kDeliveryNoGoods, "");
      if (licence().saved) licence().saved();
    });
  } else if (const bool pack = isCataloguePack(type); pack || GiftPackageManager::getInstance()->getPackageDataById(type)) {
    // Gift packs and web gift packages: their goods are the shop screen's, granted from the due row;
    // the bought count rises with the credit.
    plan.writes.push_back({std::string("insert or replace into ") + kPackDueTable + " (mid, product_type) values (?, ?)",
                           {static_cast<long long>(mid), static_cast<long long>(type)}});
    // A catalogue pack is counted by the shop's own statement; a web package is counted by a
    // manager call whose writes are collected.
    const SqlBatch count = pack ? shop->addPackPurchasedCountSql(std::to_string(type))
                                : game->collectWrites([type] { GiftPackageManager::getInstance()->addPackagePurchasedNumberById(type); });
    plan.writes.insert(plan.writes.end(), count.begin(), count.end());
    after.push_back([type, pack, packCallback] {
      if (packCallback) {
        packCallback(type);
        return;
      }
      int payload = type;
      dispatch(pack ? kSentRewardEvent : kWebPackageSentEvent, &payload);
    });
  }
  std::function<void()> payReport;
  if (level > 0) {
    // The publisher's pay report: the price with the amount of its price position.
    const int position = diamonds ? kDiamondPositions[static_cast<size_t>(type - product_type::kCrystalsFirst)]
                                  : coupons ? type - product_type::kCouponFirst : 0;
    const int price = kLevelPrices[static_cast<size_t>(level - 1)];
    const int positionAmount = shop->couponAmounts[static_cast<size_t>(position)];
    payReport = [price, positionAmount, transactionId] {
      PublisherReports::pelmoraReportPay(price, positionAmount, transactionId);
      cocos2d::log("IapShopDataManage   playSuccess end dispatcher   1");
    };
  }
  // The supply and the licence count here too: a product other than diamonds and coupons refreshes
  // the shop layer.
  const bool packProduct = !diamonds && !coupons;
  // A minor's spending of the month is raised with the credit.
  const bool minor = GameSettings::language() == 1 && PlayerCard::getInstance()->getAge() < IapShopDataManage::kAdultAge;
  if (level > 0 && minor) plan.writes.push_back(MonthlyRecharge::addSql(levelAmount, DataController::getNetworkTime()));
  // Must run only after the writes are committed: it tells the server, the analytics and the
  // screens about goods that have to be on record by then. The plan's values are copied in, so it
  // may outlive the plan.
  plan.afterSaved = [after, packProduct, transactionId, payReport] {
    cocos2d::log("IapShopDataManage   playSuccess start dispatcher   0");
    cocos2d::log("purchase: delivered (transaction %zu characters)", transactionId.size());
    SoundController::PlaySoundWithType(kPurchaseSound);
    // The first purchase's doubling was settled with the saved writes.
    cocos2d::log("IapShopDataManage   playSuccess start dispatcher   1");
    for (const auto& step : after) step();
    if (packProduct) dispatch(kRefreshLayerEvent);
    dispatch(kTipsCloseEvent);
    if (payReport) payReport();
    IapShopDataManage* shop = IapShopDataManage::getInstance();
    if (shop->pendingPurchaseCallback) {
      // Moved out and cleared before the call, so it runs once, and a new pending callback that it
      // installs is not wiped afterwards.
      auto callback = std::move(shop->pendingPurchaseCallback);
      shop->pendingPurchaseCallback = nullptr;
      callback();
    }
    if (shop->iconPromptCallback) shop->iconPromptCallback(true);
  };
  return plan;
}

void resendCoupons()
{
  if (!DataController::tableIsExist(kCouponDueTable)) return;
  for (const SqlRow& row : DataController::selectExc({std::string("select pay_id, amount from ") + kCouponDueTable, {}},
                                                     kSaveDatabaseName)) {
    // sendCoupon() deletes the row itself on confirmation, so the loop leaves the table alone.
    sendCoupon(row.at("pay_id"), std::atoi(row.at("amount").c_str()));
  }
}

std::vector<std::pair<int, ProductTypeTemp>> duePacks()
{
  std::vector<std::pair<int, ProductTypeTemp>> due;
  if (!DataController::tableIsExist(kPackDueTable)) return due;
  // Order ids stand in for age: the lowest mid comes first.
  for (const SqlRow& row : DataController::selectExc(
           {std::string("select mid, product_type from ") + kPackDueTable + " order by mid", {}}, kSaveDatabaseName)) {
    due.emplace_back(std::atoi(row.at("mid").c_str()), std::atoi(row.at("product_type").c_str()));
  }
  return due;
}

// Returned rather than run, so the caller can put it in one transaction with the grant of the
// goods.
SqlStatement settlePackSql(int mid)
{
  return {std::string("delete from ") + kPackDueTable + " where mid = ?", {static_cast<long long>(mid)}};
}

}  // namespace PurchaseDelivery
