// Buying and selling: what is paid, what the bag gets, what the stock and the save keep.
#include "ShopTestSupport.h"
#include "shop/ShopWallet.h"
#include "services/EventAnalytics.h"

#include <filesystem>

#include "shop/ShopDialogLayer.h"
#include "shop/ShopFrameLayer.h"
#include "shop/ShopRefresh.h"
#include "shop/ShopRefreshPanel.h"
#include "shop/ShopTrade.h"

using namespace shoptest;

namespace {

class ShopTradeTest : public ShopTest {};

// A stock goods as the camp stock would hold it.
GoodsData* stockGoods(int goodsId, int count, int goldPrice)
{
  // The count is written straight onto the new goods, so a test can ask for a stock of 0 as easily
  // as a stack. Goods made here do not count as owned: refused purchases below still expect an
  // owned count of 0.
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, false);
  goods->setHaveNumRaw(count);
  goods->price = goldPrice;
  return goods;
}

TEST_F(ShopTradeTest, APurchasePaysItsCurrencyAndFillsTheBagOrChangesNothing)
{
  using Wallet = ShopWallet::Kind;
  struct Case {
    const char* name;
    Wallet wallet;
    int unit, count, balance;
    TradeResult result;
  };
  // Each row is built so that one thing decides the result. Gold at 30 x 2 costs 60, so 60 is just
  // enough and 59 is one short. Six of a stock of five would cost only 6 of the 100 gold, so it is
  // the amount that is refused and not the balance.
  const Case cases[] = {
      {"gold, enough", Wallet::Gold, 30, 2, 100, TradeResult::Done},
      {"gold, exactly", Wallet::Gold, 30, 2, 60, TradeResult::Done},
      {"gold, short", Wallet::Gold, 30, 2, 59, TradeResult::NotEnough},
      {"diamonds", Wallet::Diamond, 20, 3, 60, TradeResult::Done},
      {"diamonds, short", Wallet::Diamond, 20, 3, 10, TradeResult::NotEnough},
      {"dream crystals", Wallet::DreamScore, 5, 4, 25, TradeResult::Done},
      {"soul fire", Wallet::SoulFire, 7, 1, 7, TradeResult::Done},
      {"more than the stock", Wallet::Gold, 1, 6, 100, TradeResult::BadAmount},
      {"none", Wallet::Gold, 1, 0, 100, TradeResult::BadAmount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts below are absolute, so potions bought in an earlier case have to leave the bag
    // first.
    for (GoodsData* goods : bag()->getGoodsVec(1000)) ASSERT_TRUE(bag()->removeGoods(goods));
    // All wallets go to zero before the case's own one is filled. A purchase charged to a
    // different currency would then find nothing to pay with.
    setBalances(0, 0, 0, 0);
    const auto balance = [&c] { return ShopWallet::balance(c.wallet, 1); };
    game()->addGold(1, c.wallet == Wallet::Gold ? c.balance : 0);
    game()->addDiamond(c.wallet == Wallet::Diamond ? c.balance : 0);
    game()->addDreamScore(c.wallet == Wallet::DreamScore ? c.balance : 0);
    game()->addSoulCurrency(1, c.wallet == Wallet::SoulFire ? c.balance : 0);
    GoodsData* goods = stockGoods(kPotion, 5, c.unit);
    int rowsAsked = 0;
    int soldCalls = 0;
    // The first callback is asked for the statements that store the stock's row, the second is
    // told of the sale. Both only count their calls here, and the empty batch adds nothing to the
    // save.
    const StockSide side{[&rowsAsked](GoodsData*) {
                           ++rowsAsked;
                           return SqlBatch{};
                         },
                         [&soldCalls](GoodsData*) { ++soldCalls; }};
    const TradeResult result = ShopTrade::buy(goods, c.count, {c.wallet, 1, c.unit}, 1, side);
    EXPECT_EQ(result, c.result);
    const bool done = c.result == TradeResult::Done;
    // With 100 gold, two at 30 leave 40; a refused purchase leaves the balance as it was, 59 in
    // the short case.
    EXPECT_EQ(balance(), done ? c.balance - c.unit * c.count : c.balance);
    EXPECT_EQ(ownedCount(kPotion), done ? c.count : 0);
    // The bag in memory and the bag in the save are checked apart, since a purchase must change
    // both or neither.
    EXPECT_EQ(storedBagCount(kPotion), done ? c.count : 0);
    EXPECT_EQ(goods->getHaveNum(), done ? 5 - c.count : 5);
    EXPECT_EQ(soldCalls, done ? 1 : 0);
    // A refusal has to come before either callback: the stock's row is asked for once per
    // completed purchase and not at all otherwise.
    EXPECT_EQ(rowsAsked, done ? 1 : 0);
  }
}

TEST_F(ShopTradeTest, AFullBagOrALockedOrSoldOutGoodsIsNotPaidFor)
{
  // The gold covers every gold price below, so no refusal there can come from a lack of money. The
  // loop asserts on each sword because an add that failed without filling the bag would keep it
  // running forever.
  setBalances(1000, 0, 0, 0);
  while (!bag()->isBagFull()) ASSERT_NE(add(kSword), nullptr);
  GoodsData* sword = stockGoods(kSword, 1, 10);
  // The ghost offer is paid in soul fire, of which there is none here. The expected answer is
  // still BagFull, so the full bag is reported ahead of the missing money.
  EXPECT_EQ(ShopTrade::buy(sword, 1, ShopTrade::ghostOffer(sword), 1, {}), TradeResult::BagFull);
  // The bag is still full from here on, yet the expected answers name the state of the goods
  // itself: sold out, then locked.
  GoodsData* soldOut = stockGoods(kPotion, 0, 10);
  EXPECT_EQ(ShopTrade::buy(soldOut, 1, {ShopWallet::Kind::Gold, 1, 10}, 1, {}), TradeResult::SoldOut);
  GoodsData* locked = stockGoods(kPotion, 3, 10);
  // The third of these four marks is the one that makes the purchase answer Locked.
  locked->setStoredMarks(false, false, true, false);
  EXPECT_EQ(ShopTrade::buy(locked, 1, {ShopWallet::Kind::Gold, 1, 10}, 1, {}), TradeResult::Locked);
  EXPECT_EQ(game()->getGold(1), 1000);
  EXPECT_EQ(storedGold(), 1000);
}

TEST_F(ShopTradeTest, APriceThatOverflowsIsRefused)
{
  setBalances(1000, 0, 0, 0);
  // 1 << 30 is 1073741824, and four of them make 4294967296, which is 0 when cut to 32 bits. A
  // wrapped total would look free and pass a plain balance check. The stock of 5 covers the amount
  // of 4, so only the total can be at fault.
  GoodsData* goods = stockGoods(kPotion, 5, 1 << 30);
  EXPECT_EQ(ShopTrade::buy(goods, 4, {ShopWallet::Kind::Gold, 1, 1 << 30}, 1, {}), TradeResult::BadAmount);
  EXPECT_EQ(game()->getGold(1), 1000);
}

TEST_F(ShopTradeTest, TheOffersFollowEachShopsPriceRules)
{
  // The potion keeps its gold price of 50 while the diamond price changes. In the dungeon a
  // diamond price above 0 wins over gold, and at 0 the gold price counts again.
  GoodsData* potion = stockGoods(kPotion, 1, 50);
  ShopPrice price;
  price.diamond = 20;
  EXPECT_EQ(ShopTrade::dungeonOffer(potion, price, 1).wallet, ShopWallet::Kind::Diamond);
  EXPECT_EQ(ShopTrade::dungeonOffer(potion, price, 1).unitPrice, 20);
  price.diamond = 0;
  EXPECT_EQ(ShopTrade::dungeonOffer(potion, price, 1).wallet, ShopWallet::Kind::Gold);
  EXPECT_EQ(ShopTrade::dungeonOffer(potion, price, 1).unitPrice, 50);
  // The camp asks diamonds only of goods without a gold price.
  price.diamond = 15;
  EXPECT_EQ(ShopTrade::campOffer(potion, price).wallet, ShopWallet::Kind::Gold);
  // The same 15 diamonds were ignored while the potion cost 50 gold; taking the gold price away is
  // what brings them into play.
  potion->price = 0;
  EXPECT_EQ(ShopTrade::campOffer(potion, price).wallet, ShopWallet::Kind::Diamond);
  EXPECT_EQ(ShopTrade::campOffer(potion, price).unitPrice, 15);
  // The price still carries 15 diamonds and the stone has a price of 30, yet the camp asks for
  // soul fire: the kind of goods is decided before the gold and diamond rule.
  GoodsData* stone = stockGoods(kStone, 1, 30);
  EXPECT_EQ(ShopTrade::campOffer(stone, price).wallet, ShopWallet::Kind::SoulFire);
  EXPECT_EQ(ShopTrade::ghostOffer(stone).unitPrice, 30);
}

TEST_F(ShopTradeTest, SellingCreditsTheSellPriceAndMultiSellPaysEachCurrencyOnce)
{
  setBalances(0, 0, 0, 0);
  GoodsData* potions = add(kPotion, 4);
  GoodsData* sword = add(kSword);
  GoodsData* stones = add(kStone, 2);
  // The prices are read before any sale, because the sales take these goods out of the bag and the
  // checks afterwards should not reach through their pointers.
  const int potionPrice = potions->sell_price;
  const int swordPrice = sword->sell_price;
  const int stonePrice = stones->sell_price;
  ASSERT_GT(potionPrice, 0);
  // Part of a stack.
  ASSERT_EQ(ShopTrade::sell({{potions, 3}}, 1, false), TradeResult::Done);
  // Selling 3 of 4 leaves the stack in place with 1, in memory and in the save alike.
  EXPECT_EQ(ownedCount(kPotion), 1);
  EXPECT_EQ(storedBagCount(kPotion), 1);
  EXPECT_EQ(game()->getGold(1), 3 * potionPrice);
  // Multi-sell in the ghost shop: gold for the sword and the potion, soul fire for the stones.
  ASSERT_EQ(ShopTrade::sell({{owned(kPotion), 0}, {sword, 0}, {stones, 0}}, 1, true), TradeResult::Done);
  // A count of 0 sells the whole stack. The potion left over adds one price to the three already
  // paid, which makes four, and the sword adds its own.
  EXPECT_EQ(game()->getGold(1), 4 * potionPrice + swordPrice);
  EXPECT_EQ(storedGold(), 4 * potionPrice + swordPrice);
  // Both stones go for their count of 0, so the soul fire is twice the price of one.
  EXPECT_EQ(game()->getSoulCurrency(1), 2 * stonePrice);
  EXPECT_EQ(bag()->getGoodsVec(1000).size(), 0u);
  EXPECT_EQ(storedBagCount(kSword) + storedBagCount(kPotion) + storedBagCount(kStone), 0);
}

TEST_F(ShopTradeTest, LockedOrWornGoodsAreNotSoldAndRubbishLeavesThemOut)
{
  setBalances(0, 0, 0, 0);
  GoodsData* locked = add(kDagger);
  locked->updateLock(true);
  GoodsData* plain = add(kDagger);
  // One locked piece refuses the whole list: the plain dagger is not sold either, and no gold is
  // paid.
  EXPECT_EQ(ShopTrade::sell({{locked, 0}, {plain, 0}}, 1, false), TradeResult::Locked);
  EXPECT_EQ(ownedCount(kDagger), 2);
  EXPECT_EQ(game()->getGold(1), 0);
  // Rubbish is rarity 2 or below: a piece of rarity 3 stays.
  plain->setRare(2);
  add(kDagger)->setRare(3);
  const auto rubbish = ShopTrade::rubbish();
  ASSERT_EQ(rubbish.size(), 1u);
  EXPECT_EQ(rubbish.front().goods, plain);
}

TEST_F(ShopTradeTest, EachStockIsPaidInItsOwnCurrency)
{
  using Wallet = ShopWallet::Kind;
  // The diamond price, the point price and the gold prices below all differ, so an offer that read
  // the wrong field would show a wrong unit price.
  ShopPrice price;
  price.diamond = 7;
  price.point = 11;
  // The diamond price is left at its default, which has to count as no diamond price for the
  // dungeon to fall back to gold.
  ShopPrice noDiamonds;
  noDiamonds.point = 11;
  struct Case {
    const char* name;
    ShopOffer offer;
    Wallet wallet;
    int mode, unit;
  };
  // The dungeon rows use modes 2 and 3 to show that the mode passed in reaches the offer; the
  // other stocks answer mode 1. A gold price of 1 is the smallest that keeps camp goods on gold.
  const Case cases[] = {
      {"camp, no gold price", ShopTrade::campOffer(stockGoods(kPotion, 1, 0), price), Wallet::Diamond, 1, 7},
      {"camp, gold price 1", ShopTrade::campOffer(stockGoods(kPotion, 1, 1), price), Wallet::Gold, 1, 1},
      {"camp, soul-fire goods", ShopTrade::campOffer(stockGoods(kStone, 1, 30), price), Wallet::SoulFire, 1, 30},
      {"dungeon, diamond price", ShopTrade::dungeonOffer(stockGoods(kPotion, 1, 40), price, 2), Wallet::Diamond, 2, 7},
      {"dungeon, no diamond price", ShopTrade::dungeonOffer(stockGoods(kPotion, 1, 40), noDiamonds, 3), Wallet::Gold, 3, 40},
      {"dream stock", ShopTrade::pointOffer(price), Wallet::DreamScore, 1, 11},
      {"ghost stock", ShopTrade::ghostOffer(stockGoods(kPotion, 1, 25)), Wallet::SoulFire, 1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.offer.wallet, c.wallet);
    EXPECT_EQ(c.offer.mode, c.mode);
    EXPECT_EQ(c.offer.unitPrice, c.unit);
  }
}

TEST_F(ShopTradeTest, SoulFireGoodsSellForSoulFireOnlyWhereTheShopTradesIt)
{
  GoodsData* stone = stockGoods(kStone, 3, 0);
  GoodsData* potion = stockGoods(kPotion, 2, 0);
  // Two of the three stones are sold by an explicit count, while the potion's 0 stands for its
  // whole stack of 2. Both values are therefore twice the sell price.
  const std::vector<ShopTrade::Sale> sales{{stone, 2}, {potion, 0}};
  const int stoneValue = stone->sell_price * 2;
  const int potionValue = potion->sell_price * 2;
  ASSERT_GT(stoneValue, 0);
  const ShopTrade::Proceeds ghost = ShopTrade::proceedsOf(sales, true);
  EXPECT_EQ(ghost.soulFire, stoneValue);
  EXPECT_EQ(ghost.gold, potionValue);
  // The sale is the same and only the flag differs: where soul fire is not traded, the stones'
  // value moves into the gold and nothing is lost.
  const ShopTrade::Proceeds camp = ShopTrade::proceedsOf(sales, false);
  EXPECT_EQ(camp.soulFire, 0);
  EXPECT_EQ(camp.gold, stoneValue + potionValue);
}

TEST(ShopRefreshRules, CountdownsReadAsHoursMinutesAndSeconds)
{
  struct Case {
    long long seconds;
    const char* text;
  };
  // 3 x 3600 + 5 x 60 + 9 is 11109 seconds, read as 03:05:09. Time already overrun, such as -5,
  // reads as zero and not as a negative clock.
  for (const Case& c : {Case{3 * 3600 + 5 * 60 + 9, "03:05:09"}, Case{600, "00:10:00"}, Case{0, "00:00:00"},
                        Case{-5, "00:00:00"}, Case{14400, "04:00:00"}}) {
    EXPECT_EQ(ShopRefresh::formatCountdown(c.seconds), c.text) << c.seconds;
  }
}

// Reads the animation on track 0. With nothing playing it answers an empty string, so a comparison
// fails cleanly instead of following a null entry.
std::string playing(ShopRefreshPanel* panel)
{
  spine::spTrackEntry* entry = panel->getEffect()->getCurrent(0);
  return entry && entry->animation ? entry->animation->name : std::string();
}

// Holds a clock the tests move by hand. The refresh asks for the time through a callback that
// reads the member, so changing it takes effect at the next question without building a new
// object.
class ShopRefreshTest : public ShopTest {
 protected:
  long long now = 1700000000;
  // The first callback gives the server's time, the second the seconds passed on the device since
  // that answer. Here the second stays 0, so the elapsed time is simply the clock minus the stored
  // refresh time.
  ShopRefresh camp{ShopRefresh::Stock::Camp, {[this] { return now; }, [] { return 0LL; }}};
};

TEST_F(ShopRefreshTest, AFreeRefreshIsDueAfterFourHoursAndOnlyChineseIsCapped)
{
  // 14390 seconds have passed, ten short of the 14400 a free refresh needs. Moving the clock by 10
  // lands exactly on the limit, which already counts as free.
  game()->setRefreshShopTime(static_cast<int>(now - (4 * 3600 - 10)));
  EXPECT_EQ(camp.elapsed(), 4 * 3600 - 10);
  EXPECT_EQ(camp.answer(true, false), ShopRefresh::Answer::OfferPaid);
  // The first argument tells whether the server's time is known, the second whether the language
  // is Chinese. Without the time no refresh is offered, not even a paid one.
  EXPECT_EQ(camp.answer(false, false), ShopRefresh::Answer::TimeServerDown);
  now += 10;
  EXPECT_EQ(camp.answer(true, false), ShopRefresh::Answer::Free);
  // 40 refreshes today: Chinese is stopped, other languages are not.
  now -= 10;
  // 40 is the first count that stops a Chinese player and 39 the last that does not.
  DataController::setShopRefreshNumber(40);
  EXPECT_EQ(camp.answer(true, true), ShopRefresh::Answer::NoneLeft);
  EXPECT_EQ(camp.answer(true, false), ShopRefresh::Answer::OfferPaid);
  DataController::setShopRefreshNumber(39);
  EXPECT_EQ(camp.answer(true, true), ShopRefresh::Answer::OfferPaid);
}

TEST_F(ShopRefreshTest, RefreshesAreStoredCountedAndPaidOnlyWhenNotFree)
{
  game()->setRefreshShopTime(static_cast<int>(now - 100));
  DataController::setShopRefreshNumber(0);
  // Events of earlier runs are removed, since the list compared at the end must hold this test's
  // two refreshes alone.
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  // One diamond short of the price of 150. The refusal must leave the day's count and the refresh
  // time untouched, or the player would lose the wait without getting new goods.
  setBalances(0, 149, 0, 0);
  EXPECT_EQ(camp.refresh(false), ShopRefresh::Outcome::NotEnoughDiamonds);
  EXPECT_EQ(DataController::getShopRefreshNumber(), 0);
  EXPECT_EQ(game()->getRefreshShopTime(), now - 100);
  setBalances(0, 150, 0, 0);
  ASSERT_EQ(camp.refresh(false), ShopRefresh::Outcome::Refreshed);
  EXPECT_EQ(diamonds(), 0);
  EXPECT_EQ(storedDiamonds(), 0);
  EXPECT_EQ(game()->getRefreshShopTime(), now);
  EXPECT_EQ(DataController::getShopRefreshNumber(), 1);
  EXPECT_EQ(queryInt("select count(*) from camp_shop"), 7);
  // A free refresh counts toward the day too, and costs nothing.
  now += 14400;
  ASSERT_EQ(camp.refresh(true), ShopRefresh::Outcome::Refreshed);
  EXPECT_EQ(DataController::getShopRefreshNumber(), 2);
  EXPECT_EQ(diamonds(), 0);
  AnalyticsSink::setEnabled(false);
  // Each refresh is reported with its price; the one refused is not.
  const std::string refreshName = AnalyticsCodes::propBuyName(1);
  EXPECT_EQ(purchaseEvents(), (std::vector<std::string>{refreshName + " 1 150", refreshName + " 1 0"}));
}

TEST_F(ShopRefreshTest, TheConfirmedRefreshIsFreeByTheServerTimeOfTheAnswer)
{
  // Five seconds have passed on the device since the server's answer; only the answer counts.
  ShopRefresh late{ShopRefresh::Stock::Camp, {[this] { return now; }, [] { return 5LL; }}};
  game()->setRefreshShopTime(static_cast<int>(now - 14400));
  EXPECT_TRUE(late.isDue());
  game()->setRefreshShopTime(static_cast<int>(now - 14399));
  // The elapsed time adds the five device seconds, 14399 + 5 = 14404, and is past four hours. The
  // refresh is still not due, because that question leaves them out.
  EXPECT_EQ(late.elapsed(), 14404);
  EXPECT_FALSE(late.isDue());
}

TEST_F(ShopRefreshTest, TheCountdownEndsAtFourHoursAndTheFreeLookComesOnlyAfter)
{
  ShopFrameLayer::loadSheets();  // the panel stands on a shop screen, which holds its sheets
  driver.runWithScene(cocos2d::Scene::create());
  // Ten seconds remain. The clock stands still in this test, so the countdown moves only by the
  // seconds handed to updateCountdown.
  game()->setRefreshShopTime(static_cast<int>(now - (4 * 3600 - 10)));
  ShopRefreshPanel* panel = ShopRefreshPanel::create(ShopRefresh::Stock::Camp, nullptr, {[this] { return now; }, [] { return 0LL; }});
  ASSERT_NE(panel, nullptr);
  cocos2d::Director::getInstance()->getRunningScene()->addChild(panel);
  EXPECT_EQ(panel->getCountdownLabel()->getString(), "00:00:10");
  EXPECT_TRUE(panel->getCountdownLabel()->isVisible());
  EXPECT_FALSE(panel->showsFree());
  // Half a second on, nine whole seconds are left.
  panel->updateCountdown(0.5f);
  EXPECT_EQ(panel->getCountdownLabel()->getString(), "00:00:09");
  panel->updateCountdown(8.5f);
  EXPECT_EQ(panel->getCountdownLabel()->getString(), "00:00:01");
  EXPECT_TRUE(panel->getCountdownLabel()->isVisible());
  // At four hours the countdown goes; the free look waits for the next second.
  panel->updateCountdown(1);
  EXPECT_FALSE(panel->getCountdownLabel()->isVisible());
  EXPECT_FALSE(panel->showsFree());
  EXPECT_EQ(playing(panel), "normal") << "the paid look";
  panel->updateCountdown(1);
  EXPECT_TRUE(panel->showsFree());
  EXPECT_EQ(playing(panel), "refresh") << "the free look";
}

// The refresh button is the effect: a press on its tap area plays "trigger", a release there asks
// the time server and plays "normal" again; a press ending off the area asks nothing.
TEST_F(ShopRefreshTest, ThePressOnTheEffectsTapAreaAsksForARefresh)
{
  ShopFrameLayer::loadSheets();  // the panel stands on a shop screen, which holds its sheets
  driver.runWithScene(cocos2d::Scene::create());
  // Only 100 seconds have passed, so the panel shows its paid look, with the price and the
  // "normal" animation.
  game()->setRefreshShopTime(static_cast<int>(now - 100));
  ShopRefreshPanel* panel = ShopRefreshPanel::create(ShopRefresh::Stock::Camp, nullptr, {[this] { return now; }, [] { return 0LL; }});
  ASSERT_NE(panel, nullptr);
  cocos2d::Director::getInstance()->getRunningScene()->addChild(panel);
  spine::SkeletonAnimation* effect = panel->getEffect();
  ASSERT_NE(effect, nullptr);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  EXPECT_EQ(effect->getPosition(), cocos2d::Vec2(win.width / 2 + 161, 363));
  // The price label hangs on the node of the slot "number".
  cocos2d::Node* number = effect->getMountNode("number");
  ASSERT_NE(number, nullptr);
  bool priced = false;
  for (cocos2d::Node* child : number->getChildren()) {
    if (auto* label = dynamic_cast<cocos2d::Label*>(child)) priced = priced || label->getString() == "150";
  }
  EXPECT_TRUE(priced);
  // The box is in the effect's own coordinates, while presses are given in world coordinates,
  // hence the conversions below. An empty box would leave no inside to press.
  const cocos2d::Rect area = effect->getAttachmentBoundingBox("toucharea");
  ASSERT_GT(area.size.width, 0);
  const cocos2d::Vec2 inside = effect->convertToWorldSpace(cocos2d::Vec2(area.getMidX(), area.getMidY()));
  // Two points past the right edge at middle height: just outside, so a tap area taken too wide
  // would be noticed.
  const cocos2d::Vec2 outside = effect->convertToWorldSpace(cocos2d::Vec2(area.getMaxX() + 2, area.getMidY()));
  EXPECT_FALSE(panel->pressBegan(outside));
  ASSERT_TRUE(panel->pressBegan(inside));
  EXPECT_EQ(playing(panel), "trigger");
  EXPECT_FALSE(panel->pressEnded(outside)) << "a release off the button is the screen's";
  EXPECT_FALSE(panel->isWaiting()) << "released off the button";
  ASSERT_TRUE(panel->pressBegan(inside));
  EXPECT_TRUE(panel->pressEnded(inside));
  EXPECT_TRUE(panel->isWaiting());
  EXPECT_EQ(playing(panel), "normal");
}

TEST_F(ShopRefreshTest, TheDreamStockCountsFromItsOwnRefreshTime)
{
  // Floor 20 is the first that opens a point stage at difficulty 1. At floor 19 the draw would
  // store no rows and the check on dl_shop would fail.
  game()->setMaxFloor(1, 20, 1);
  ShopRefresh dream{ShopRefresh::Stock::Dream, {[this] { return now; }, [] { return 0LL; }}};
  // The camp is due while the dream stock has waited only 100 seconds. The two times are swapped
  // further down, so a stock that read the other's time would fail in both halves.
  game()->setRefreshShopTime(static_cast<int>(now - 14400));
  game()->setDreamShopTime(now - 100);
  EXPECT_EQ(dream.elapsed(), 100);
  EXPECT_EQ(dream.answer(true, false), ShopRefresh::Answer::OfferPaid);
  EXPECT_EQ(camp.answer(true, false), ShopRefresh::Answer::Free);
  game()->setDreamShopTime(now - 14400);
  game()->setRefreshShopTime(static_cast<int>(now - 100));
  EXPECT_EQ(dream.answer(true, false), ShopRefresh::Answer::Free);
  ASSERT_EQ(dream.refresh(true), ShopRefresh::Outcome::Refreshed);
  EXPECT_EQ(game()->getDreamShopTime(), now);
  // The dream refresh moves its own time and leaves the camp's alone, but it does go into the
  // shared daily count checked below.
  EXPECT_EQ(game()->getRefreshShopTime(), now - 100);
  EXPECT_GT(queryInt("select count(*) from dl_shop"), 0);
  EXPECT_EQ(DataController::getShopRefreshNumber(), 1);
}

}  // namespace

namespace {

TEST(ShopDialogSlider, TheAmountFollowsTheFingerAndRoundsAboveHalf)
{
  // Five units on a line 400 wide: a unit every 100 points from 1.
  struct Case {
    float offset;
    int count;
  };
  // Offset 149 gives 1 + 1.49 = 2.49 and so 2, and 151 gives 2.51 and so 3. Exactly half, 2.5 at
  // 150, stays at 2, where usual rounding would give 3. Offsets before or past the line are held
  // at 1 and 5.
  for (const Case& c : {Case{149, 2}, Case{151, 3}, Case{150, 2}, Case{-10, 1}, Case{0, 1}, Case{400, 5}, Case{900, 5}}) {
    EXPECT_EQ(ShopDialogLayer::sliderValueAt(c.offset, 400, 1, 5).count, c.count) << c.offset;
  }
  EXPECT_FLOAT_EQ(ShopDialogLayer::sliderValueAt(149, 400, 1, 5).value, 2.49f);
  // A single unit never moves.
  EXPECT_EQ(ShopDialogLayer::sliderValueAt(300, 400, 1, 1).count, 1);
}

}  // namespace
