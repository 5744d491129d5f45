// The product table, prices, price levels and the minors' spending rules at their edges.
#include "PurchaseFixture.h"
#include "LanguageSetting.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "data/GameSettings.h"
#include "shop/ExplorerSupplyLayer.h"
#include "shop/IapShopDataManage.h"
#include "shop/MonthlyRecharge.h"
#include "shop/PayLimits.h"
#include "web/GiftPackageManager.h"
#include "web/PlayerCard.h"

#include "cocos2d/io/UserDefault.h"

#include <optional>
#include <set>

using namespace purchasetest;

namespace {


// Checks the fixed product table first, then the price in two kinds of Chinese, then products that
// gift packages add while the program runs.
TEST(ProductTable, TwentyNineTypesShareTwentyTwoStoreIdsAndPricesFollowTheLanguage)
{
  IapProductIds* ids = IapProductIds::getInstance();
  std::set<std::string> distinct;
  int listed = 0;
  for (const auto& [type, id] : ids->productIds) {
    // The table is shared by the whole process, so ids from 300000 up, which the gift packages
    // below use, must not enter the counts.
    if (type >= 300000) continue;  // run-time additions of other cases
    ++listed;
    distinct.insert(id);
  }
  EXPECT_EQ(listed, 29);
  EXPECT_EQ(distinct.size(), 22u);
  struct Price {
    ProductTypeTemp type;
    int yuan;
    int dollars;
  };
  // The last row is a type the table does not know: its price is 0 in both currencies, not an
  // error.
  for (const Price& p : {Price{50011, 98, 15}, Price{50108, 648, 100}, Price{50006, 328, 50}, Price{200001, 68, 10},
                         Price{104006, 6, 1}, Price{99999, 0, 0}}) {
    EXPECT_EQ(IapProductIds::priceOf(p.type, true), p.yuan) << p.type;
    EXPECT_EQ(IapProductIds::priceOf(p.type, false), p.dollars) << p.type;
  }
  EXPECT_EQ(ids->productIdOf(50011), "IAP_package_102");
  EXPECT_EQ(ids->productIdOf(99999), "");
  {
    // Each language lives in its own block, so that one setting has ended before the next begins.
    // The same product 50003 costs 5 here and 30 below.
    LanguageSetting chinese("zh-Hant");
    EXPECT_EQ(PayUtil::getProductPrice(50003), 5) << "traditional Chinese pays in dollars";
  }
  {
    LanguageSetting chinese("zh_CN.UTF-8");
    EXPECT_EQ(PayUtil::getProductPrice(50003), 30);
  }
  // A server "direct" gift package, as the package list hands it on, gets a store id and a pack id,
  // but no price; a level without a price has nothing after the prefix.
  const auto direct = [](int id, int grade) {
    // Adding the package is the step that makes its id known to the product table; the lookups
    // after it rely on that.
    GiftPackageData package;
    package.id = id;
    package.soldtype = GiftPackageData::kDirect;
    package.grade = grade;
    GiftPackageManager::getInstance()->addPackage(package);
  };
  direct(300007, 5);
  EXPECT_EQ(ids->productIdOf(300007), "IAP_package_102");
  EXPECT_EQ(ids->packIdOf(300007), "300007");
  EXPECT_EQ(IapProductIds::priceOf(300007, true), 0);
  // Grades 0 and 10 lie just outside the price levels 1 to 9. Their ids, 300008 and 300018,
  // differ, so the second package does not replace the first.
  for (const int grade : {0, 10}) {
    direct(300008 + grade, grade);
    EXPECT_EQ(ids->productIdOf(300008 + grade), "IAP_package_") << grade;
    EXPECT_EQ(ids->packIdOf(300008 + grade), std::to_string(300008 + grade)) << grade;
  }
  // The package list is shared, so it is emptied for the tests that follow.
  GiftPackageManager::getInstance()->clearPackages();
}

// Two mappings are compared: a store price gives its level, and a level gives the amount counted
// in yuan. They agree except at level 5, where the store price is 102 and the amount 98.
TEST(PriceLevels, EachStorePriceHasItsLevelAndTheTableItsAmount)
{
  const int prices[] = {6, 18, 30, 68, 102, 128, 198, 328, 648};
  for (int level = 1; level <= 9; ++level) EXPECT_EQ(PurchaseDelivery::levelOfPrice(prices[level - 1]), level);
  // 98 is an amount but not a store price, so it has no level; 0 is the answer for such prices.
  EXPECT_EQ(PurchaseDelivery::levelOfPrice(98), 0);
  EXPECT_EQ(PurchaseDelivery::levelOfPrice(0), 0);
  LanguageSetting chinese("zh");
  // The shop data is rebuilt after the language is set, so that its amounts come from the currency
  // of that language and not from an earlier one.
  IapShopDataManage::resetInstance();
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  for (int level = 1; level <= 9; ++level) {
    const int amount = shop->getPriceLevelAmount(level);
    EXPECT_EQ(amount, level == 5 ? 98 : prices[level - 1]) << "yuan of level " << level;
  }
  EXPECT_EQ(shop->getPriceLevelAmount(10), 0);
}

// A hand-made price table: a price that is no number, negative or above 100000 leaves its level
// without a price (no amount, "--" shown), named with the table, the currency and the level; the
// other levels keep their places. A currency that is no list is left out whole.
TEST(PriceLevels, PricesOutOfRangeLeaveTheirLevelWithoutAPrice)
{
  // The hostile tables and the log capture must be in place before the shop data is rebuilt,
  // because the refusals are reported while the table is read.
  test_support::HostileTables hostile("hostile_prices");
  test_support::LogCapture log;
  {
    LanguageSetting chinese("zh");
    IapShopDataManage::resetInstance();
    IapShopDataManage* shop = IapShopDataManage::getInstance();
    struct Case {
      int level;
      int amount;
    };
    // Level 9 holds exactly 100000 and is accepted, while 100000.5 at level 8 is refused, so the
    // upper bound is part of the range. A refused level reads as 0 and does not move its
    // neighbours.
    for (const Case c : {Case{1, 6}, Case{2, 0}, Case{3, 30}, Case{4, 0}, Case{5, 0}, Case{6, 128}, Case{7, 0},
                         Case{8, 0}, Case{9, 100000}}) {
      EXPECT_EQ(shop->getPriceLevelAmount(c.level), c.amount) << "level " << c.level;
    }
    EXPECT_EQ(ExplorerSupplyLayer::priceText(), "--") << "the supply's level 4 is refused";
    for (const char* refused : {"row CNY, key 2: -18 is no price in 0..100000", "row CNY, key 4: 1000000000000 is no price",
                                "row CNY, key 5: \"abc\" is no price", "row CNY, key 7: a list is no price",
                                "row CNY, key 8: 100000.5 is no price"}) {
      EXPECT_TRUE(log.contains(std::string("table priceLevel.plist, ") + refused)) << refused;
    }
    EXPECT_TRUE(log.contains("table priceLevel.plist, row USD: a currency that is no list"));
  }
  LanguageSetting english("en");
  IapShopDataManage::resetInstance();
  // In English the amounts come from the dollar row, which is refused as a whole, so even level 1
  // has none.
  EXPECT_EQ(IapShopDataManage::getInstance()->getPriceLevelAmount(1), 0);
  EXPECT_EQ(ExplorerSupplyLayer::priceText(), "--");
  IapShopDataManage::resetInstance();
}

TEST(PriceLevels, TheSupplyShowsLevelFourInTheLanguagesCurrency)
{
  {
    LanguageSetting chinese("zh");
    IapShopDataManage::resetInstance();
    // The bytes are the full-width yen sign in UTF-8. The literal is split because a hex escape
    // takes in all hex digits after it, and the 6 of 68 would become part of the last byte.
    EXPECT_EQ(ExplorerSupplyLayer::priceText(), "\xef\xbf\xa5" "68");
  }
  LanguageSetting english("en");
  IapShopDataManage::resetInstance();
  EXPECT_EQ(ExplorerSupplyLayer::priceText(), "$9.99");
}

TEST(MinorLimits, LimitsFollowTheAgeAtItsEdges)
{
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  struct Row {
    int age;
    int monthly;
    int single;
  };
  // The rules change between 15 and 16 and between 17 and 18. An age of 0, which stands for
  // unknown, gets the same limits of 0 as a child.
  for (const Row& r : {Row{0, 0, 0}, Row{15, 0, 0}, Row{16, 200, 50}, Row{17, 200, 50}, Row{18, 9999999, 9999999}}) {
    PlayerCard::getInstance()->setAge(r.age);
    EXPECT_EQ(shop->getMonthlyRechargeLimit(), r.monthly) << r.age;
    EXPECT_EQ(shop->getSingleRechargeLimit(), r.single) << r.age;
  }
  PlayerCard::getInstance()->reset();
}

TEST(MinorLimits, ThePurchaseGateAtTheMonthlyAndSingleEdges)
{
  using PayLimits::Gate;
  // Of the first arguments tried here only 1 looks at the age: with 2 even a twelve-year-old goes
  // straight to paying.
  EXPECT_EQ(PayLimits::entry(0, 0), Gate::Pay) << "no rule outside simplified Chinese";
  EXPECT_EQ(PayLimits::entry(2, 12), Gate::Pay);
  EXPECT_EQ(PayLimits::entry(1, 18), Gate::Pay);
  EXPECT_EQ(PayLimits::entry(1, 17), Gate::ReadCard);
  EXPECT_EQ(PayLimits::entry(1, 16), Gate::ReadCard);
  EXPECT_EQ(PayLimits::entry(1, 15), Gate::UnderSixteen);
  EXPECT_EQ(PayLimits::entry(1, 0), Gate::UnderSixteen);
  struct Row {
    int age;
    int spent;
    int price;
    Gate gate;
  };
  const int monthly = IapShopDataManage::kLimitedMonthly;
  const int single = IapShopDataManage::kLimitedSingle;
  // Both limits are inclusive. With 30 still free in the month a price of 30 passes, and with 29
  // free it does not; a price equal to the single limit passes and one more is refused. A price of
  // 0 passes even when the month is used up.
  for (const Row& r : {Row{17, 0, 68, Gate::OverSingle}, Row{16, 180, 30, Gate::OverMonthly},
                       Row{16, 0, 30, Gate::Pay}, Row{16, monthly - 30, 30, Gate::Pay},
                       Row{16, monthly - 29, 30, Gate::OverMonthly}, Row{17, 0, single, Gate::Pay},
                       Row{17, 0, single + 1, Gate::OverSingle}, Row{17, monthly, 0, Gate::Pay},
                       Row{0, 0, 6, Gate::NotBound}}) {
    EXPECT_EQ(PayLimits::limitCheck(r.age, monthly, single, r.spent, r.price), r.gate)
        << "age " << r.age << " spent " << r.spent << " price " << r.price;
  }
}

MonthlyRecharge::Month month()
{
  const std::optional<MonthlyRecharge::Month> read = MonthlyRecharge::read();
  EXPECT_TRUE(read.has_value());
  // A failed read gives -1 for both values, which no expectation here accepts, so the test goes on
  // and fails with a clear number.
  return read.value_or(MonthlyRecharge::Month{-1, -1});
}

TEST_F(PurchaseTest, AMinorsPurchaseCountsTowardsTheMonthOnlyInSimplifiedChinese)
{
  constexpr long long kNow = 1767225599;
  constexpr int kYuan = 30;  // 50003 is price level 3
  DataController::setNetWorkTime(kNow);
  // Starts from an empty month, so the sums below count only the purchases made here.
  ASSERT_TRUE(MonthlyRecharge::store({}));
  PlayerCard::getInstance()->setAge(16);
  // The store's answer is queued before the purchase asks for it; each purchase below needs its
  // own.
  store->queue(*SandboxStore::parse("purchased"));
  buy(50003);
  EXPECT_EQ(month().spent, 0) << "English: not counted";
  {
    LanguageSetting chinese("zh");
    store->queue(*SandboxStore::parse("purchased"));
    buy(50003);
    EXPECT_EQ(month().spent, kYuan);
    EXPECT_EQ(month().started, kNow) << "the month started at the server time";
    // The clock passes the end of a month in UTC, yet the total goes on and keeps its start: a
    // purchase does not itself forget the spending. MonthlyReset rebuilds the shop data to get
    // that effect.
    DataController::setNetWorkTime(kNow + 60);
    store->queue(*SandboxStore::parse("purchased"));
    buy(50003);
    EXPECT_EQ(month().spent, 2 * kYuan);
    EXPECT_EQ(month().started, kNow) << "a running month keeps its start";
    PlayerCard::getInstance()->setAge(18);
    store->queue(*SandboxStore::parse("purchased"));
    buy(50003);
    EXPECT_EQ(month().spent, 2 * kYuan) << "adults are not counted";
  }
  PlayerCard::getInstance()->reset();
}

struct MonthCase {
  const char* name;
  const char* language;
  long long started;
  long long now;
  bool reset;
};

class MonthlyReset : public PurchaseTest, public ::testing::WithParamInterface<MonthCase> {};

// Only the number of the month counts, not the year: the same month a year later keeps its 120.
// Outside simplified Chinese nothing is forgotten, even across the end of a month.
TEST_P(MonthlyReset, AnotherMonthNumberOfTheServerTimeForgetsTheSpending)
{
  const MonthCase& c = GetParam();
  LanguageSetting language(c.language);
  ASSERT_TRUE(MonthlyRecharge::store({120, c.started}));
  DataController::setNetWorkTime(c.now);
  // Building the shop data anew is the step that compares the two months, so the stored month and
  // the server time must be set before it.
  IapShopDataManage::resetInstance();
  EXPECT_EQ(month().spent, c.reset ? 0 : 120);
  EXPECT_EQ(month().started, c.reset ? MonthlyRecharge::kNotStarted : c.started);
}

// UTC: 2026-03-31 23:59:59, 2026-04-01 00:00:00, 2024-03-10, 2025-03-20.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthlyReset,
    ::testing::Values(MonthCase{"march_to_april", "zh", 1775001599, 1775001600, true},
                      MonthCase{"same_month", "zh", 1775001599 - 86400 * 20, 1775001599, false},
                      MonthCase{"march_a_year_later", "zh", 1710028800, 1742428800, false},
                      MonthCase{"english_keeps_it", "en", 1775001599, 1775001600, false}),
    [](const ::testing::TestParamInfo<MonthCase>& info) { return std::string(info.param.name); });

TEST_F(PurchaseTest, TheSettingsSpendingIsTakenOverOnceThenRemoved)
{
  cocos2d::UserDefault* settings = cocos2d::UserDefault::getInstance();
  const auto remembered = [settings](const char* key) { return settings->getStringForKey(key, "none"); };
  // The settings are taken over only while the table is missing, so it is dropped to bring that
  // state back.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists vorn_pay_monthly", {}}}));
  settings->setIntegerForKey(MonthlyRecharge::kSpentSetting, 120);
  settings->setStringForKey(MonthlyRecharge::kStartSetting, "1775001599");
  // This first read does the take-over itself; the removed keys checked below are its result.
  EXPECT_EQ(month().spent, 120);
  EXPECT_EQ(month().started, 1775001599);
  EXPECT_EQ(remembered(MonthlyRecharge::kSpentSetting), "none");
  EXPECT_EQ(remembered(MonthlyRecharge::kStartSetting), "none");
  // Settings left behind by a stop after the take-over are removed, not counted again.
  settings->setIntegerForKey(MonthlyRecharge::kSpentSetting, 50);
  // The table exists by now, so it wins: the 50 left in the settings is neither added to the 120
  // nor put in its place.
  EXPECT_EQ(month().spent, 120);
  EXPECT_EQ(remembered(MonthlyRecharge::kSpentSetting), "none");
  // A start that is no number is no month.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists vorn_pay_monthly", {}}}));
  settings->setStringForKey(MonthlyRecharge::kStartSetting, "abc");
  // The spending key was removed by the read before, so only the bad start is left: nothing spent,
  // and a month that has not started.
  EXPECT_EQ(month().spent, 0);
  EXPECT_EQ(month().started, MonthlyRecharge::kNotStarted);
}

}  // namespace
