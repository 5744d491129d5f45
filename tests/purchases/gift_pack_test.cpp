// The shop's gift packs: the daily list and its counts, the free-pack prompt, each buy path and the
// claims of the first-purchase and refill gifts, from fixture catalogues.
#include "PurchaseFixture.h"
#include "../save/SaveSafetySupport.h"

#include "data/DataController.h"
#include "items/MultifunctionControlManager.h"
#include "pets/PetManager.h"
#include "services/IronSourceViewController.h"
#include "services/RewardedAdClient.h"
#include "shop/GiftPackPurchase.h"
#include "web/GiftPackageManager.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

using namespace purchasetest;
using shoptest::kPotion;
using shoptest::kSword;

namespace {

using Shop = IapShopDataManage;

constexpr long long kDay = 86400;
constexpr long long kNoon = 1767182400;  // 2025-12-31 12:00 UTC

cocos2d::Value ints(std::initializer_list<int> values)
{
  cocos2d::ValueVector list;
  for (int v : values) list.emplace_back(v);
  return cocos2d::Value(list);
}

// Builds a catalogue entry that is offered at any progress from 1 to 9999 and is not hidden. items
// and nums run in parallel, so {kPotion, kSword} with {4, 1} means four potions and one sword. By
// the cases below, price type 1 is paid in diamonds, 2 in money, 4 is free and 5 is paid in
// coupons.
cocos2d::ValueMap pack(int packType, int tag, int priceType, int price, int limit, int weight = 0,
                       std::initializer_list<int> items = {kPotion}, std::initializer_list<int> nums = {2})
{
  return {{"pack_type", cocos2d::Value(packType)}, {"tag_type", cocos2d::Value(tag)}, {"price_type", cocos2d::Value(priceType)},
          {"price", cocos2d::Value(price)}, {"limit_num", cocos2d::Value(limit)}, {"weight", cocos2d::Value(weight)},
          {"min", cocos2d::Value(1)}, {"max", cocos2d::Value(9999)}, {"hide", cocos2d::Value(0)},
          {"item", ints(items)}, {"num", ints(nums)}};
}

// Starts each case with no packs on offer, no web packages, no due rewards, an empty catalogue and
// the clock at noon, so a case has to fill in the catalogue before it offers or buys anything.
class GiftPackTest : public PurchaseTest {
 protected:
  void SetUp() override
  {
    PurchaseTest::SetUp();
    ASSERT_TRUE(grants()->ensureDueTable());
    ASSERT_TRUE(DataController::excSqlVec({{"delete from table_reward_due", {}}}));
    grants()->reset();
    game()->setAllPackagesId("");
    game()->setPurchasedNumber("");
    game()->setRefreshCrossDaysTime(0);
    GiftPackageManager::getInstance()->clearPackages();
    game()->setWebPackagesIdAndLimitNum("");
    DataController::setNetWorkTime(kNoon);
    shop()->payConfig.clear();
  }
  void TearDown() override
  {
    shop()->payConfig.clear();
    GiftPackageManager::getInstance()->clearPackages();
    PurchaseTest::TearDown();
  }
  static Shop* shop() { return Shop::getInstance(); }
  static MultifunctionControlManager* grants() { return MultifunctionControlManager::getInstance(); }
  // A logged-in player with 100 coupons and pack "2" on offer for 40 of them (three allowed).
  void offerCouponPack()
  {
    logIn();
    // Coupons are kept by the server, so the helper waits until the new balance has come back
    // before it offers the pack.
    web()->addCoupon(100, "", nullptr, nullptr);
    ASSERT_TRUE(stepUntil([this] { return web()->getCoupon() == 100; }));
    // The price is stored as -40 and still costs 40: a case that buys this pack sees the balance
    // go from 100 to 60.
    shop()->payConfig = {{"2", cocos2d::Value(pack(1, 1, 5, -40, 3))}};
    offer("2", "0");
  }
  // A list of packs on offer, with counts.
  static void offer(const std::string& ids, const std::string& counts)
  {
    // Ids and counts are joined by "_" and matched by position: "1_3" with "0_1" means pack 3 was
    // bought once.
    game()->setAllPackagesId(ids);
    game()->setPurchasedNumber(counts);
    // Marks the list as drawn at noon today, so getPackList(false) keeps it instead of drawing a
    // new one.
    game()->setRefreshCrossDaysTime(kNoon);
  }
  // Runs a buy, counting how often done reported and with what.
  struct Outcome {
    // The immediate answer; Started says nothing yet about the goods, which granted reports.
    GiftPackPurchase::Result result;
    int calls = 0;
    bool granted = false;
  };
  template <typename Buy>
  static Outcome run(Buy buy)
  {
    // The flags are shared with the callback, which may be kept and called after run() has
    // returned; plain locals would be gone by then.
    auto calls = std::make_shared<int>(0);
    auto granted = std::make_shared<bool>(false);
    Outcome out{buy([calls, granted](bool ok) {
      ++*calls;
      *granted = ok;
    })};
    settle();
    out.calls = *calls;
    out.granted = *granted;
    return out;
  }
};

// --- The shop list ---

TEST_F(GiftPackTest, AFirstListDrawsFourDailyPacksThenEveryListedPackWithCountsAtZero)
{
  // Packs 1 and 2 are of type 1, from which the daily draw is made; the two packs of type 5 are
  // listed once each, and type 6 stays off the list. That makes 4 draws + 2 packs = 6 ids.
  shop()->payConfig = {{"1", cocos2d::Value(pack(1, 1, 1, 10, 1, 5))},
                       {"2", cocos2d::Value(pack(1, 1, 1, 10, 1, 7))},
                       {"3", cocos2d::Value(pack(5, 2, 4, 0, 1))},
                       {"4", cocos2d::Value(pack(5, 4, 4, 0, 1))},
                       {"9", cocos2d::Value(pack(6, 3, 0, 0, 1))}};
  shop()->getPackList(false);
  const std::vector<std::string> ids = GameController::split(game()->getAllPackagesId(), "_");
  ASSERT_EQ(ids.size(), 6u) << game()->getAllPackagesId();
  // Each pair of draws holds both daily packs once: a pack comes back only when the pool is empty.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.begin() + 2), (std::set<std::string>{"1", "2"}));
  EXPECT_EQ(std::set<std::string>(ids.begin() + 2, ids.begin() + 4), (std::set<std::string>{"1", "2"}));
  EXPECT_EQ(ids[4], "3");
  EXPECT_EQ(ids[5], "4");
  EXPECT_EQ(game()->getPurchasedNumber(), "0_0_0_0_0_0");
  EXPECT_EQ(shop()->getTagList(1).size(), 4u);
  EXPECT_EQ(shop()->getTagList(2), (std::vector<std::string>{"3"}));
  EXPECT_EQ(shop()->getTagList(4), (std::vector<std::string>{"4"}));
  EXPECT_TRUE(shop()->getTagList(3).empty()) << "the first-purchase pack never joins the list";
  EXPECT_EQ(game()->getRefreshCrossDaysTime(), kNoon);
}

TEST_F(GiftPackTest, AZeroWeightLeftInThePoolEndsTheWholeDraw)
{
  shop()->payConfig = {{"1", cocos2d::Value(pack(1, 1, 1, 10, 1, 5))},
                       {"2", cocos2d::Value(pack(1, 1, 1, 10, 1, 0))},
                       {"3", cocos2d::Value(pack(5, 2, 4, 0, 1))}};
  // Pack 2 weighs nothing, so once pack 1 is drawn the pool cannot yield another; the result then
  // holds no daily pack at all, not even pack 1. Repeated because the draw is random.
  for (int round = 0; round < 5; ++round) {
    shop()->getPackList(true);
    EXPECT_EQ(game()->getAllPackagesId(), "3");
  }
}

TEST_F(GiftPackTest, TheListIsKeptOnTheSameUtcDayAndRenewedWithZeroCountsOnTheNext)
{
  shop()->payConfig = {{"1", cocos2d::Value(pack(1, 1, 1, 10, 1, 5))}, {"3", cocos2d::Value(pack(5, 2, 4, 0, 3))}};
  // 43200 s after noon less 60 s is 23:59, so + 30 below is still the same UTC day and + 120 is
  // 00:01 of the next, a renewal after just 90 s: the calendar day counts, not the time passed.
  const long long lateEvening = kNoon + 12 * 3600 - 60;  // 23:59 UTC
  offer("3_3", "2_1");
  game()->setRefreshCrossDaysTime(lateEvening);
  DataController::setNetWorkTime(lateEvening + 30);
  shop()->getPackList(false);
  EXPECT_EQ(game()->getAllPackagesId(), "3_3");
  EXPECT_EQ(game()->getPurchasedNumber(), "2_1");
  EXPECT_EQ(shop()->getPackPurchasedCount("3"), 1) << "the later position counts";

  DataController::setNetWorkTime(lateEvening + 120);  // 00:01 UTC
  // With a single daily pack the pool is refilled for each of the four draws, so pack 1 is listed
  // four times, and the counts start over for the new positions.
  shop()->getPackList(false);
  EXPECT_EQ(game()->getAllPackagesId(), "1_1_1_1_3");
  EXPECT_EQ(game()->getPurchasedNumber(), "0_0_0_0_0");
  EXPECT_EQ(game()->getRefreshCrossDaysTime(), lateEvening + 120);
}

TEST_F(GiftPackTest, PacksOutsideTheirProgressWindowOrHiddenAreNotOffered)
{
  cocos2d::ValueMap deep = pack(5, 2, 4, 0, 1);
  // The fresh save has progress 1: a window from 150 up excludes it, while the window 1 to 1
  // includes it, so both ends belong to the window.
  deep["min"] = 150;
  cocos2d::ValueMap hidden = pack(5, 2, 4, 0, 1);
  hidden["hide"] = 1;
  cocos2d::ValueMap first = pack(5, 2, 4, 0, 1);
  first["max"] = 1;
  shop()->payConfig = {{"5", cocos2d::Value(deep)}, {"6", cocos2d::Value(hidden)}, {"7", cocos2d::Value(first)}};
  ASSERT_EQ(Shop::shopProgress(), 1) << "a fresh save at floor 0 counts as progress 1";
  shop()->getPackList(true);
  EXPECT_EQ(game()->getAllPackagesId(), "7");
}

TEST_F(GiftPackTest, TheShopProgressIsTheDeepestFloorOfTheUnlockedDifficultyPlusAHundredPerDifficulty)
{
  struct Case {
    int unlocked;
    int floor;  // deepest floor at the unlocked difficulty
    int progress;
  };
  // progress = floor + 100 * d - 100 with d the unlocked difficulty (2..4, else 1); 0 counts as 1.
  for (const Case& c : {Case{1, 0, 1}, Case{1, 7, 7}, Case{2, 0, 100}, Case{2, 5, 105}, Case{3, 1, 201},
                        Case{4, 10, 310}}) {
    // Clears the floors of the previous row, so the decoy at difficulty 1 and the row's own floor
    // are the ones set.
    for (int difficulty = 1; difficulty <= 4; ++difficulty) game()->setMaxFloor(1, 0, difficulty);
    // Another difficulty's floor does not count.
    if (c.unlocked != 1) game()->setMaxFloor(1, 9, 1);
    game()->setMaxFloor(1, c.floor, c.unlocked);
    game()->setUnlockDifficulty(1, c.unlocked);
    // For {2, 5}: 5 + 200 - 100 = 105. For {1, 0}: 0 + 100 - 100 = 0, which is raised to 1.
    EXPECT_EQ(Shop::shopProgress(), c.progress) << "difficulty " << c.unlocked << " floor " << c.floor;
  }
}

TEST_F(GiftPackTest, TheFreePackPromptFollowsTheCountsOfVideoAndFreePacks)
{
  shop()->payConfig = {{"1", cocos2d::Value(pack(1, 1, 1, 10, 5))}, {"3", cocos2d::Value(pack(5, 2, 3, 0, 2))}};
  // Pack 3 allows two and one is used, so one claim is left; the next offer uses up both. Pack 1
  // still has five left but costs diamonds.
  offer("1_3", "0_1");
  EXPECT_TRUE(shop()->hasClaimableFreePack());
  offer("1_3", "0_2");
  EXPECT_FALSE(shop()->hasClaimableFreePack()) << "a diamond pack is no free pack";
  GiftPackageData package;
  package.id = 77;
  package.soldtype = "free";
  package.limitnum = 1;
  // A free web package raises the prompt on its own, although the shop's list has nothing left,
  // until its one purchase is counted.
  GiftPackageManager::getInstance()->addPackage(package);
  EXPECT_TRUE(shop()->hasClaimableFreePack());
  GiftPackageManager::getInstance()->addPackagePurchasedNumberById(77);
  EXPECT_FALSE(shop()->hasClaimableFreePack());
}

// --- Buy paths ---

TEST_F(GiftPackTest, ADiamondPackSpendsAndGrantsInOneStepAndStopsAtItsLimit)
{
  shop()->payConfig = {{"1", cocos2d::Value(pack(1, 1, 1, 30, 2))}};
  offer("1", "0");
  setBalances(0, 70, 0, 0);
  const int potions = ownedCount(kPotion);
  // The diamonds go 70, 40, 10 and the potions rise by two each time.
  for (int bought = 1; bought <= 2; ++bought) {
    const Outcome out = run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("1", done); });
    ASSERT_EQ(out.result, GiftPackPurchase::Result::Started);
    EXPECT_TRUE(out.granted);
    EXPECT_EQ(storedDiamonds(), 70 - 30 * bought);
    EXPECT_EQ(storedBagCount(kPotion), potions + 2 * bought);
    EXPECT_EQ(shop()->getPackPurchasedCount("1"), bought);
  }
  // The 10 diamonds left would not pay for a third pack either, so the answer SoldOut shows that
  // the limit is checked before the balance.
  EXPECT_EQ(GiftPackPurchase::buyPack("1", nullptr), GiftPackPurchase::Result::SoldOut);
  EXPECT_EQ(storedDiamonds(), 10);
}

// An ad network whose video is always ready and always earns its reward.
class RewardingAdClient : public RewardedAdClient {
 public:
  bool initialise(const InitRequest&, std::string&) override { return true; }
  void setListener(const std::string& placement, Listener* listener) override { listeners[placement] = listener; }
  bool isReady(const std::string&) const override { return true; }
  void load(const std::string&) override {}
  void show(const std::string& placement) override
  {
    Listener* listener = listeners[placement];
    if (!listener) return;
    // The four events arrive inside show() and in this order, so any delay of the goods comes from
    // the code behind the listener, not from the network.
    listener->adStarted(placement, "{}");
    listener->adRewarded(placement, "{}");
    listener->adPlayEnded(placement, "{}");
    listener->adClosed(placement, true, "{}");
  }
  std::map<std::string, Listener*> listeners;
};

// A video pack's goods come 0.1 s after the video earned them, not with the reward itself.
TEST_F(GiftPackTest, AVideoPacksGoodsComeATenthOfASecondAfterTheReward)
{
  RewardingAdClient ads;
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&ads);
  network->viewDidLoad();
  shop()->payConfig = {{"8", cocos2d::Value(pack(1, 1, Shop::PRICE_VIDEO, 0, 2))}};
  offer("8", "0");
  const int potions = ownedCount(kPotion);
  std::optional<bool> told;
  ASSERT_EQ(GiftPackPurchase::buyPack("8", [&told](bool ok) { told = ok; }), GiftPackPurchase::Result::Started);
  EXPECT_EQ(ownedCount(kPotion), potions) << "nothing with the reward itself";
  cocos2d::Director* director = cocos2d::Director::getInstance();
  director->mainLoop(0);  // the frame the wait starts in
  director->mainLoop(0.05f);
  EXPECT_EQ(ownedCount(kPotion), potions) << "nothing at 0.05 s";
  EXPECT_FALSE(told.has_value());
  // 0.05 + 0.06 = 0.11 s, just past the tenth of a second. run() is not used here, because its
  // settle() would advance the frames by itself.
  director->mainLoop(0.06f);
  EXPECT_EQ(told, std::optional<bool>(true)) << "granted by 0.11 s";
  EXPECT_EQ(ownedCount(kPotion), potions + 2);
  EXPECT_EQ(shop()->getPackPurchasedCount("8"), 1);
  // The client is a local of this case, so the controller must let go of it before the case ends.
  network->setClient(nullptr);
  network->viewDidLoad();
}

TEST_F(GiftPackTest, TooFewDiamondsOrCouponsBuyNothing)
{
  // A limit of 0 means no limit here, or both packs would answer SoldOut before the balance is
  // looked at.
  shop()->payConfig = {{"1", cocos2d::Value(pack(1, 1, 1, 30, 0))}, {"2", cocos2d::Value(pack(1, 1, 5, 40, 0))}};
  offer("1_2", "0_0");
  setBalances(0, 29, 0, 0);
  EXPECT_EQ(GiftPackPurchase::buyPack("1", nullptr), GiftPackPurchase::Result::NotEnoughDiamonds);
  EXPECT_EQ(GiftPackPurchase::buyPack("2", nullptr), GiftPackPurchase::Result::NotEnoughCoupons);
  settle();
  EXPECT_EQ(storedDiamonds(), 29);
  EXPECT_EQ(game()->getPurchasedNumber(), "0_0");
  EXPECT_EQ(GiftPackPurchase::buyPack("404", nullptr), GiftPackPurchase::Result::NoPack);
}

TEST_F(GiftPackTest, ACouponPackIsGrantedOnlyAfterTheServerTookTheCoupons)
{
  // The helper's fatal assertions end just the helper; this macro ends the case too.
  ASSERT_NO_FATAL_FAILURE(offerCouponPack());
  const int potions = ownedCount(kPotion);

  prompter->confirmAnswer = false;  // the player refuses the spending
  Outcome out = run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("2", done); });
  // A refusal still reports once through done, so a caller waiting for it is released.
  EXPECT_EQ(out.calls, 1);
  EXPECT_FALSE(out.granted);
  EXPECT_EQ(storedBagCount(kPotion), potions);

  prompter->confirmAnswer = true;
  out = run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("2", done); });
  ASSERT_TRUE(stepUntil([this] { return web()->getCoupon() == 60; }));
  settle();
  // run() takes its snapshot after settle(), and a slower server answer can land after that; the
  // goods in the bag are then accepted in place of the report.
  EXPECT_TRUE(out.granted || ownedCount(kPotion) == potions + 2);
  EXPECT_EQ(storedBagCount(kPotion), potions + 2);
  EXPECT_EQ(shop()->getPackPurchasedCount("2"), 1);
  EXPECT_TRUE(grants()->dueRewards().empty());

  // The balance asked with the buy and the change are both refused.
  services->addFault({services::FaultMode::Refused, "vorn/v1/client/coupon", 2, -1});
  out = run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("2", done); });
  settle();
  services->clearFaults();
  EXPECT_FALSE(out.granted) << "a refused change grants nothing";
  EXPECT_EQ(storedBagCount(kPotion), potions + 2);
  EXPECT_EQ(shop()->getPackPurchasedCount("2"), 1);
}

// Coupons taken for a pack that cannot be saved go back to the account, and nothing is granted.
TEST_F(GiftPackTest, ACouponPackThatCannotBeSavedGivesTheCouponsBack)
{
  ASSERT_NO_FATAL_FAILURE(offerCouponPack());
  const int potions = ownedCount(kPotion);
  ASSERT_TRUE(MultifunctionControlManager::getInstance()->ensureDueTable());
  // Every insert into the due table now aborts, so the local save fails at a point where the
  // server has already taken the coupons.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create trigger refuse_due before insert on table_reward_due begin select raise(abort, 'refused'); end", {}}}));
  prompter->confirmAnswer = true;
  int changes = 0;
  const Outcome out = run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("2", done); });
  // The balance is 100 before the charge as well as after the return, so it proves nothing alone;
  // the request count is asked for along with it.
  ASSERT_TRUE(stepUntil([this, &changes] {
    changes = static_cast<int>(services->requestsTo("vorn/v1/client/coupon").size());
    return changes >= 2 && web()->getCoupon() == 100;
  })) << "the charge and its return";
  settle();
  EXPECT_FALSE(out.granted);
  EXPECT_EQ(storedBagCount(kPotion), potions);
  EXPECT_EQ(shop()->getPackPurchasedCount("2"), 0);
  EXPECT_TRUE(grants()->dueRewards().empty());
  // The trigger is part of the save database and would make later due rewards fail.
  ASSERT_TRUE(DataController::excSqlVec({{"drop trigger refuse_due", {}}}));
}

TEST_F(GiftPackTest, AFreePackGrantsOnceAndAMoneyPackOnlyOpensThePayDialog)
{
  shop()->payConfig = {{"3", cocos2d::Value(pack(5, 2, 4, 0, 1))}, {"102001", cocos2d::Value(pack(1, 1, 2, 1, 1))}};
  offer("3_102001", "0_0");
  const int potions = ownedCount(kPotion);
  EXPECT_TRUE(run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("3", done); }).granted);
  EXPECT_EQ(GiftPackPurchase::buyPack("3", nullptr), GiftPackPurchase::Result::SoldOut);
  EXPECT_EQ(storedBagCount(kPotion), potions + 2);

  int opened = 0;
  bool callbackRan = false;
  // The third argument is kept as pendingPurchaseCallback and the fourth runs at once to open the
  // pay dialog. done is not called, because no goods are given at this point.
  const Outcome out = run([&](GiftPackPurchase::Done done) {
    return GiftPackPurchase::buyPack("102001", done, [&] { callbackRan = true; }, [&] { ++opened; });
  });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(out.calls, 0) << "the goods come with the delivery";
  EXPECT_EQ(storedBagCount(kPotion), potions + 2);
  // An empty std::function would throw when called, so the case stops here if none was stored.
  ASSERT_TRUE(shop()->pendingPurchaseCallback);
  shop()->pendingPurchaseCallback();
  EXPECT_TRUE(callbackRan);
}

TEST_F(GiftPackTest, ABoughtMoneyPackIsGrantedFromItsDueRowOnce)
{
  shop()->payConfig = {{"102001", cocos2d::Value(pack(1, 1, 2, 1, 1, 0, {kPotion, kSword}, {4, 1}))}};
  ASSERT_TRUE(PurchaseDelivery::ensureTables());
  // plan() returns the SQL writes and leaves it to the caller to run them; once they are executed,
  // pack 102001 has a due row, which stands for goods paid for but not yet given.
  ASSERT_TRUE(DataController::excSqlVec({PurchaseDelivery::plan(102001, kNoon, "t-1", 41, 2).writes}));
  const int potions = ownedCount(kPotion);
  ASSERT_EQ(PurchaseDelivery::duePacks().size(), 1u);
  int granted = 0;
  GiftPackPurchase::grantDuePacks([&](bool ok) { granted += ok; });
  // The first call takes the row away with the grant, so this one finds nothing; granted adds up
  // the true reports and stays at 1.
  GiftPackPurchase::grantDuePacks([&](bool ok) { granted += ok; });
  settle();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(storedBagCount(kPotion), potions + 4);
  EXPECT_EQ(storedBagCount(kSword), 1);
  EXPECT_TRUE(PurchaseDelivery::duePacks().empty());
}

TEST_F(GiftPackTest, ADuePackBringsItsPetAndTheFirstPurchasePackMarksItsGiftGivenWithTheGoods)
{
  constexpr int kPet = 101;
  struct Case {
    int packType;
    int pet;
    bool marksGiftGiven;
  };
  int mid = 70;
  PetManager::dropTables();
  ASSERT_TRUE(PetManager::getInstance()->createTables());  // a made character's tables, no pet in them
  ASSERT_EQ(PetManager::getInstance()->getPetById(kPet), nullptr);
  // The row without a pet comes first, since the check for its absence would fail once pet 101
  // exists.
  for (const Case& c : {Case{1, 0, false}, Case{6, kPet, true}}) {
    cocos2d::ValueMap entry = pack(c.packType, 1, 2, 1, 1, 0, {kPotion}, {3});
    entry["petid"] = cocos2d::Value(c.pet);
    shop()->payConfig = {{"102001", cocos2d::Value(entry)}};
    game()->setIsGivenIsFirstPayGift(false);
    ASSERT_TRUE(PurchaseDelivery::ensureTables());
    // Each purchase gets a mid of its own, so the second row is a new purchase and not a repeat of
    // the first.
    ASSERT_TRUE(DataController::excSqlVec({PurchaseDelivery::plan(102001, kNoon, "t", ++mid, 2).writes}));
    // The sink's file is removed and the sink switched on just around the grant, so the text read
    // below belongs to this row.
    std::filesystem::remove(AnalyticsSink::filePath());
    AnalyticsSink::setEnabled(true);
    int granted = 0;
    GiftPackPurchase::grantDuePacks([&](bool ok) { granted += ok; });
    settle();
    AnalyticsSink::setEnabled(false);
    EXPECT_EQ(granted, 1) << c.packType;
    EXPECT_EQ(PetManager::getInstance()->getPetById(kPet) != nullptr, c.pet != 0) << c.packType;
    EXPECT_EQ(game()->getIsGivenIsFirstPayGift(), c.marksGiftGiven) << c.packType;
    const std::string log = analyticsText();
    EXPECT_NE(log.find("abi_resource_change_item"), std::string::npos) << "the goods are reported once granted";
    EXPECT_EQ(log.find("draw_first_Easy") != std::string::npos, c.marksGiftGiven) << c.packType;
  }
  PetManager::dropTables();
}

// A pack the shop grants itself is reported with its goods once granted, as a delivered one is;
// the first-purchase pack also logs its claim. Nothing is reported for a refused buy.
TEST_F(GiftPackTest, EachPackTheShopGrantsIsReportedWithItsGoods)
{
  struct Case {
    int id;
    int packType;
    int priceType;
    bool logsFirstPayGift;
  };
  // Set once for all three rows: only the first costs diamonds, 30 of the 100.
  setBalances(0, 100, 0, 0);
  // False says a purchase has been made, which the first-purchase pack of the third row needs.
  game()->setIsFirstPay(false);
  for (const Case c : {Case{105001, 5, 1, false}, Case{105003, 5, 4, false}, Case{106001, 6, 0, true}}) {
    SCOPED_TRACE(c.id);
    const std::string id = std::to_string(c.id);
    shop()->payConfig = {{id, cocos2d::Value(pack(c.packType, 1, c.priceType, 30, 1, 0, {kPotion}, {3}))}};
    offer(id, "0");
    game()->setIsGivenIsFirstPayGift(false);
    std::filesystem::remove(AnalyticsSink::filePath());
    AnalyticsSink::setEnabled(true);
    const Outcome out = run([id](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack(id, done); });
    ASSERT_TRUE(out.granted);
    // Tried again while the sink is still on, so a refused buy that reported its goods would raise
    // the counts below above 1.
    EXPECT_EQ(GiftPackPurchase::buyPack(id, nullptr) == GiftPackPurchase::Result::Started, false) << "sold out or claimed";
    settle();
    AnalyticsSink::setEnabled(false);
    int items = 0;
    int deliveries = 0;
    for (const rapidjson::Document& line : analyticsLines()) {
      if (!line.IsObject() || std::string(line["call"].GetString()) != "track") continue;
      const rapidjson::Value& properties = line["properties"];
      const std::string event = properties["event"].GetString();
      if (event == "abi_resource_change_item") {
        ++items;
        EXPECT_EQ(std::string(properties["abi_resource_name"].GetString()), std::to_string(kPotion));
        EXPECT_EQ(properties["abi_resource_change"].GetInt64(), 3);
      }
      if (event == "vorn_pay_delivery") {
        ++deliveries;
        EXPECT_EQ(properties["productid"].GetInt64(), c.id);
      }
    }
    EXPECT_EQ(items, 1);
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(analyticsText().find("draw_first_Easy") != std::string::npos, c.logsFirstPayGift);
  }
  std::filesystem::remove(AnalyticsSink::filePath());
}

// Every way of paying for a pack gives its pet with the goods; a pet that cannot be saved takes
// the payment and the goods back with it.
TEST_F(GiftPackTest, APackBoughtWithoutMoneyBringsItsPetInThePaymentsTransaction)
{
  constexpr int kPet = 101;
  RewardingAdClient ads;
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&ads);
  network->viewDidLoad();
  struct Case {
    const char* how;
    int packType;
    int priceType;
    int price;
  };
  for (const Case& c : {Case{"free", 5, Shop::PRICE_FREE, 0}, Case{"diamonds", 1, Shop::PRICE_DIAMOND, 30},
                        Case{"coupons", 1, Shop::PRICE_COUPON, -40}, Case{"video", 1, Shop::PRICE_VIDEO, 0},
                        Case{"pay gift", Shop::PAY_GIFT_PACK, 0, 0}}) {
    SCOPED_TRACE(c.how);
    // A pet left by the previous row would satisfy the check below, so each way of paying starts
    // with empty pet tables.
    PetManager::dropTables();
    ASSERT_TRUE(PetManager::getInstance()->createTables());
    ASSERT_TRUE(PetManager::getInstance()->loadPets(false));
    ASSERT_EQ(PetManager::getInstance()->getPetById(kPet), nullptr);
    // offerCouponPack() fills the catalogue with its own pack 2, so it runs before the entry with
    // the pet replaces it.
    if (c.priceType == Shop::PRICE_COUPON) {
      ASSERT_NO_FATAL_FAILURE(offerCouponPack());
      prompter->confirmAnswer = true;
    }
    cocos2d::ValueMap entry = pack(c.packType, 1, c.priceType, c.price, 3, 0, {kPotion}, {3});
    entry["petid"] = cocos2d::Value(kPet);
    shop()->payConfig = {{"2", cocos2d::Value(entry)}};
    offer("2", "0");
    setBalances(0, 70, 0, 0);
    game()->setIsGivenIsFirstPayGift(false);
    game()->setIsFirstPay(false);
    const int potions = ownedCount(kPotion);
    const Outcome out = run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("2", done); });
    ASSERT_EQ(out.result, GiftPackPurchase::Result::Started);
    // Video and coupon goods can arrive after run() has returned, so this waits for the stored
    // potions instead of relying on out.granted.
    ASSERT_TRUE(stepUntil([&] { return storedBagCount(kPotion) == potions + 3; })) << "the goods";
    EXPECT_NE(PetManager::getInstance()->getPetById(kPet), nullptr);
    // Loading again from the table tells a saved pet from one held in memory alone.
    ASSERT_TRUE(PetManager::getInstance()->loadPets(false));
    EXPECT_NE(PetManager::getInstance()->getPetById(kPet), nullptr) << "the pet is in its table";
    if (c.priceType == Shop::PRICE_DIAMOND) {
      EXPECT_EQ(storedDiamonds(), 70 - 30);
    }
  }

  // The pet's save refused: the diamonds and the goods stay where they were.
  PetManager::dropTables();
  ASSERT_TRUE(PetManager::getInstance()->createTables());
  ASSERT_TRUE(PetManager::getInstance()->loadPets(false));
  const std::string table = PetData::tableName(false);
  // Just the insert of the pet is refused. The payment and the goods could be saved by themselves,
  // so they stay out only if all these writes share one transaction.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create trigger refuse_pet before insert on " + table + " begin select raise(abort, 'refused'); end", {}}}));
  cocos2d::ValueMap entry = pack(1, 1, Shop::PRICE_DIAMOND, 30, 3, 0, {kPotion}, {3});
  entry["petid"] = cocos2d::Value(kPet);
  shop()->payConfig = {{"2", cocos2d::Value(entry)}};
  offer("2", "0");
  setBalances(0, 70, 0, 0);
  const int potions = storedBagCount(kPotion);
  EXPECT_FALSE(run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("2", done); }).granted);
  EXPECT_EQ(storedDiamonds(), 70);
  EXPECT_EQ(storedBagCount(kPotion), potions);
  EXPECT_EQ(shop()->getPackPurchasedCount("2"), 0);
  EXPECT_EQ(PetManager::getInstance()->getPetById(kPet), nullptr);
  ASSERT_TRUE(DataController::excSqlVec({{"drop trigger refuse_pet", {}}}));
  PetManager::dropTables();
  network->setClient(nullptr);
  network->viewDidLoad();
}

TEST_F(GiftPackTest, AWebPackageRaisesTheTotalsByItsGradeAndTheOneTimePackIsListedAtEachPurchase)
{
  GiftPackageData graded;
  graded.id = 503;
  graded.soldtype = "direct";
  graded.grade = 5;
  GiftPackageData ungraded = graded;
  ungraded.id = 504;
  // A grade of 10 has no price, so row 504 expects the total to stay.
  ungraded.grade = 10;
  GiftPackageManager::getInstance()->addPackage(graded);
  GiftPackageManager::getInstance()->addPackage(ungraded);
  ASSERT_TRUE(PurchaseDelivery::ensureTables());
  struct Case {
    ProductTypeTemp type;
    int level;  // 0: no price, the totals stay
  };
  int mid = 60;
  // 50011's table price (98) is no level, and without a web package of its id it has no price.
  for (const Case& c : {Case{503, 5}, Case{504, 0}, Case{50011, 0}, Case{104050, 4}}) {
    const int before = game()->getRechargeCumulativeAmount();
    ASSERT_TRUE(DataController::excSqlVec(PurchaseDelivery::plan(c.type, kNoon, "t", ++mid, 1).writes));
    // The level is 5 for 503, so its total rises by the amount of price level 5; a level of 0
    // leaves the total as it was.
    EXPECT_EQ(game()->getRechargeCumulativeAmount(), before + (c.level ? shop()->getPriceLevelAmount(c.level) : 0))
        << c.type;
  }
  EXPECT_EQ(game()->getOneTimePackagesId(), "104050");
  // The same product bought again is added again, so the list records purchases and may hold an id
  // twice.
  ASSERT_TRUE(DataController::excSqlVec(PurchaseDelivery::plan(104050, kNoon, "t", ++mid, 1).writes));
  EXPECT_EQ(game()->getOneTimePackagesId(), "104050_104050");
}

TEST_F(GiftPackTest, AWebPackageBuysThroughItsSoldType)
{
  GiftPackageData diamond;
  diamond.id = 501;
  diamond.soldtype = "diamond";
  diamond.price = 20;
  diamond.limitnum = 0;
  diamond.content = {MailRewardData{kPotion, 3}};
  GiftPackageData freePackage = diamond;
  freePackage.id = 502;
  freePackage.soldtype = "free";
  freePackage.limitnum = 0;
  GiftPackageManager::getInstance()->addPackage(diamond);
  GiftPackageManager::getInstance()->addPackage(freePackage);
  setBalances(0, 45, 0, 0);
  const int potions = ownedCount(kPotion);
  // Two buys at 20 take 45 diamonds down to 5 and bring 2 * 3 = 6 potions.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyWebPackage(501, done); }).granted)
        << "a diamond package with no limit is never sold out";
  }
  EXPECT_EQ(storedDiamonds(), 5);
  EXPECT_EQ(GiftPackageManager::getInstance()->getPackagePurchasedNumberById(501), 2);
  EXPECT_EQ(GiftPackPurchase::buyWebPackage(502, nullptr), GiftPackPurchase::Result::SoldOut)
      << "a free package with no limit is always sold out";
  EXPECT_EQ(storedBagCount(kPotion), potions + 6);
}

// --- The pay gift, the first-purchase gift and the refill gifts ---

struct PayGiftCase {
  const char* name;
  bool given;
  // Goes to setIsFirstPay(): true means that no purchase has been made so far.
  bool noPurchaseYet;
  bool newDayPurchase;
  bool claimable;
};

class PayGiftRule : public GiftPackTest, public ::testing::WithParamInterface<PayGiftCase> {};

TEST_P(PayGiftRule, ThePayGiftIsClaimedByTheFirstPurchaseOrAPurchaseOnALaterDay)
{
  const PayGiftCase& c = GetParam();
  shop()->payConfig = {{"8", cocos2d::Value(pack(8, 3, 0, 0, 1))}};
  game()->setIsGivenIsFirstPayGift(c.given);
  game()->setIsFirstPay(c.noPurchaseYet);
  // Equal times mean no purchase on a later day; recordPayGiftTime() with kNoon + 86400 s then
  // stands for a purchase one day after the previous one.
  game()->setPreviousPayGiftTime(kNoon);
  game()->setCurrentPayGiftTime(kNoon);
  if (c.newDayPurchase) shop()->recordPayGiftTime(kNoon + kDay);
  const int potions = ownedCount(kPotion);
  const Outcome out = run([](GiftPackPurchase::Done done) { return GiftPackPurchase::buyPack("8", done); });
  if (!c.claimable) {
    EXPECT_EQ(out.result, GiftPackPurchase::Result::NotClaimable);
    EXPECT_EQ(storedBagCount(kPotion), potions);
    return;
  }
  EXPECT_TRUE(out.granted);
  EXPECT_EQ(storedBagCount(kPotion), potions + 2);
  EXPECT_FALSE(shop()->isPayGiftAvailable()) << "the claim is saved with the goods";
}

// The first purchase opens the gift once, and after it was given a purchase on a later day opens
// it again. The last row shows that without a first purchase the recorded day does not help.
INSTANTIATE_TEST_SUITE_P(Cases, PayGiftRule,
                         ::testing::Values(PayGiftCase{"FirstPurchaseNotGiven", false, false, false, true},
                                           PayGiftCase{"GivenSameDay", true, false, false, false},
                                           PayGiftCase{"GivenLaterDayPurchase", true, false, true, true},
                                           PayGiftCase{"NoPurchaseYet", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GiftPackTest, TheFirstPurchaseGiftIsClaimedOnceAfterAPurchase)
{
  shop()->payConfig = {{"106001", cocos2d::Value(pack(6, 3, 0, 0, 1, 0, {kPotion, kSword}, {1, 3}))}};
  game()->setIsGivenIsFirstPayGift(false);
  game()->setIsFirstPay(true);
  EXPECT_FALSE(GiftPackPurchase::canClaimFirstPayGift());
  // The claim checks the rule itself and does not rely on the caller having asked
  // canClaimFirstPayGift().
  EXPECT_EQ(GiftPackPurchase::claimFirstPayGift(nullptr), GiftPackPurchase::Result::NotClaimable);
  game()->setIsFirstPay(false);
  ASSERT_TRUE(GiftPackPurchase::canClaimFirstPayGift());
  const int potions = ownedCount(kPotion);
  EXPECT_TRUE(run([](GiftPackPurchase::Done done) { return GiftPackPurchase::claimFirstPayGift(done); }).granted);
  EXPECT_EQ(storedBagCount(kPotion), potions + 1);
  EXPECT_EQ(storedBagCount(kSword), 3);
  EXPECT_TRUE(game()->getIsGivenIsFirstPayGift());
  EXPECT_FALSE(GiftPackPurchase::canClaimFirstPayGift());
}

struct RefillCase {
  const char* name;
  int type;
  int extra;  // cumulative amount relative to the level's price
  bool taken;
  bool claimable;
};

class RefillRule : public GiftPackTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillRule, ARefillGiftOpensAtItsLevelsPriceAndOnlyOnce)
{
  const RefillCase& c = GetParam();
  shop()->payConfig = {{"111001", cocos2d::Value(pack(11, 0, 0, 0, 1))}, {"112001", cocos2d::Value(pack(12, 0, 0, 0, 1))}};
  // Gift one opens at the amount of price level 3 and gift two at level 6; any other type is set
  // up like gift one, so it is refused for its type and not for the amount.
  const int level = c.type == Shop::REFILL_PACK_TWO ? 6 : 3;
  game()->setIsRefillGiftPack(c.type == Shop::REFILL_PACK_ONE && c.taken);
  game()->setIsRefillGiftPackTwo(c.type == Shop::REFILL_PACK_TWO && c.taken);
  game()->setRechargeCumulativeAmount(shop()->getPriceLevelAmount(level) + c.extra);
  // With an amount of 0 the rows at and below the price would say nothing about the threshold.
  ASSERT_GT(shop()->getPriceLevelAmount(level), 0);
  EXPECT_EQ(GiftPackPurchase::canClaimRefill(c.type), c.claimable);
  const int potions = ownedCount(kPotion);
  // Claimed even when the rule says no, so the refusal is tested in the claim as well.
  const Outcome out = run([&c](GiftPackPurchase::Done done) { return GiftPackPurchase::claimRefill(c.type, done); });
  EXPECT_EQ(out.granted, c.claimable);
  EXPECT_EQ(storedBagCount(kPotion), potions + (c.claimable ? 2 : 0));
  if (c.claimable) {
    EXPECT_FALSE(GiftPackPurchase::canClaimRefill(c.type)) << "the taken flag is saved with the goods";
    const int other = c.type == Shop::REFILL_PACK_ONE ? Shop::REFILL_PACK_TWO : Shop::REFILL_PACK_ONE;
    // Claiming one gift must not mark the other as taken.
    EXPECT_FALSE(other == Shop::REFILL_PACK_ONE ? game()->getIsRefillGiftPack() : game()->getIsRefillGiftPackTwo());
  }
}

// OneTaken and OtherType stand 500 above the price, so the amount cannot be what refuses them.
INSTANTIATE_TEST_SUITE_P(Cases, RefillRule,
                         ::testing::Values(RefillCase{"OneAtItsPrice", Shop::REFILL_PACK_ONE, 0, false, true},
                                           RefillCase{"OneBelow", Shop::REFILL_PACK_ONE, -1, false, false},
                                           RefillCase{"OneTaken", Shop::REFILL_PACK_ONE, 500, true, false},
                                           RefillCase{"TwoAtItsPrice", Shop::REFILL_PACK_TWO, 0, false, true},
                                           RefillCase{"OtherType", Shop::FIRST_PAY_PACK, 500, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --- Kills: each buy killed at each of its writes keeps its payment and its goods together ---

namespace {

class GiftPackKill : public shoptest::ShopTest {};

// One buy with the state it starts from. paid() is compared with unpaid after each kill: equal
// means not paid, and the goods must then be absent.
struct KillCase {
  const char* name;
  std::function<void()> prepare;
  std::function<void()> buy;  // _exit(2) when the buy does not go through
  std::function<std::string()> paid;  // what records the payment, as stored
  std::string unpaid;
};

void expectGranted(GiftPackPurchase::Result result)
{
  // _exit ends the process at once, without destructors or exit handlers, and the status 2 marks a
  // buy that was refused and not killed.
  if (result != GiftPackPurchase::Result::Started) _exit(2);
}

std::string stored(const std::string& sql) { return savesafety::queryValue(sql); }

TEST_F(GiftPackKill, EachBuyKilledAtEachWriteKeepsItsPaymentAndItsGoodsTogether)
{
  savesafety::installWriteCounter();
  // Filled again before each buy as well as in the case itself, because the catalogue lives in
  // memory and is no part of the restored save.
  const auto packs = [] {
    IapShopDataManage::getInstance()->payConfig = {{"1", cocos2d::Value(pack(1, 1, 1, 30, 2))},
                                                    {"106001", cocos2d::Value(pack(6, 3, 0, 0, 1))},
                                                    {"111001", cocos2d::Value(pack(11, 0, 0, 0, 1))},
                                                    {"102001", cocos2d::Value(pack(1, 1, 2, 1, 1))}};
  };
  // Each payment is given as text: diamonds and the bought count start as "50/0" and become "20/1"
  // after one pack at 30, the gifts turn from "open" to "given" or "taken", and the due pack
  // counts its row, 1 before and 0 after.
  const std::vector<KillCase> cases = {
      {"Diamonds", [] { game()->setAllPackagesId("1"); game()->setPurchasedNumber("0"); setBalances(0, 50, 0, 0); },
       [] { expectGranted(GiftPackPurchase::buyPack("1", nullptr)); },
       [] { return stored("select _gems from table_root_table") + "/" + GameController::getInstance()->getPurchasedNumber(); },
       "50/0"},
      {"FirstPurchaseGift", [] { game()->setIsGivenIsFirstPayGift(false); game()->setIsFirstPay(false); },
       [] { expectGranted(GiftPackPurchase::claimFirstPayGift(nullptr)); },
       [] { return std::string(GameController::getInstance()->getIsGivenIsFirstPayGift() ? "given" : "open"); }, "open"},
      {"RefillGift", [] { game()->setIsRefillGiftPack(0); game()->setRechargeCumulativeAmount(1000); },
       [] { expectGranted(GiftPackPurchase::claimRefill(IapShopDataManage::REFILL_PACK_ONE, nullptr)); },
       [] { return std::string(GameController::getInstance()->getIsRefillGiftPack() ? "taken" : "open"); }, "open"},
      {"DuePack", [] {
         ASSERT_TRUE(PurchaseDelivery::ensureTables());
         ASSERT_TRUE(DataController::excSqlVec({{"delete from vorn_pay_pack_due", {}},
                                                {"insert into vorn_pay_pack_due (mid, product_type) values (3, 102001)", {}}}));
       },
       [] { GiftPackPurchase::grantDuePacks(nullptr); },
       [] { return stored("select count(*) from vorn_pay_pack_due"); }, "1"},
  };
  const std::string path = DataController::getSavePath();
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    packs();
    c.prepare();
    // With an empty bag the potion count tells the outcome: 0 for no goods, 2 for one whole pack.
    ASSERT_TRUE(DataController::excSqlVec({{"delete from item_base2", {}}}));
    // Taken after prepare(), so restore() returns to the state just before the buy.
    const auto restore = savesafety::keepSave();
    long write = 1;
    int whole = 0;
    int absent = 0;
    // Kills at write 1, then 2, and so on, without knowing how many writes a buy makes; the first
    // run that gets through unkilled ends the loop.
    for (;; ++write) {
      SCOPED_TRACE("killed at write " + std::to_string(write));
      restore();
      const bool killed = savesafety::runKilledAtWrite(write, [&c, &packs] {
        packs();
        c.buy();
      });
      // Reopening the database makes the checks read what reached the file, after SQLite has
      // rolled back an unfinished transaction.
      DBUtil::closeAll();
      ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
      EXPECT_EQ(savesafety::queryValue("pragma integrity_check"), "ok");
      const int potions = storedBagCount(kPotion);
      const std::string payment = c.paid();
      // Goods and payment must agree both ways: no potions with an unpaid state, two potions with
      // a paid one.
      if (potions == 0) {
        ++absent;
        EXPECT_EQ(payment, c.unpaid) << "paid without the goods";
      } else {
        ++whole;
        EXPECT_EQ(potions, 2);
        EXPECT_NE(payment, c.unpaid) << "the goods without their payment";
      }
      // Stands after the checks, so the run that was not killed is checked and counted too.
      if (!killed) break;
    }
    // Both outcomes must have been seen, or the kills did not fall inside the buy or the buy did
    // not go through.
    EXPECT_GT(absent, 0);
    EXPECT_GT(whole, 0);
    // Puts back the unpaid state and reopens the database on it, so the next buy does not start
    // from the last run.
    restore();
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
  }
}

}  // namespace
