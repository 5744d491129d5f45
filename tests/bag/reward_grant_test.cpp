// Reward texts become goods and currencies through the one granting path, saved in one
// transaction, with the bag-full choices of the reward view.
#include "BagTestSupport.h"
#include "cocos2d/testing/LogGuard.h"

#include "data/HeaderStringConstants.h"
#include "app/ScreenWiring.h"
#include "app/WebWiring.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/events/VornEventManager.h"
#include "ui/TipsLayer.h"
#include "items/MultifunctionControlManager.h"
#include "shop/RedeemManageLayer.h"
#include "web/WebRequestController.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

using namespace bagtest;

namespace {

constexpr int kGold = 93001;
constexpr int kDiamond = 93002;

class RewardGrant : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    rewards()->reset();
    ASSERT_TRUE(rewards()->ensureDueTable());
    (void)DataController::excSqlVec({{std::string("delete from ") + MultifunctionControlManager::kDueTable, {}}});
  }
  void TearDown() override { rewards()->reset(); }

  static MultifunctionControlManager* rewards() { return MultifunctionControlManager::getInstance(); }
  static int diamonds() { return game()->getDiamond(kSaveDatabaseName); }
  static int gold() { return game()->getGold(1); }
  static int goodsCount(int goodsId)
  {
    int count = 0;
    for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) {
      if (goods->getGoodsId() == goodsId) count += goods->getHaveNum();
    }
    return count;
  }
  static int records(int goodsId)
  {
    int count = 0;
    for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) count += goods->getGoodsId() == goodsId ? 1 : 0;
    return count;
  }
  static void fillBag()
  {
    while (!goodsModel()->isBagFull()) ASSERT_NE(add(kHelmet), nullptr);
  }
  // Granted, refused or not told (yet): the callback keeps writing to told.
  std::optional<bool> grant(const std::string& text, MultifunctionControlManager::MultifunctionRewardType type,
                            bool tip = false)
  {
    told.reset();
    rewards()->getRewardAndView(text, [this](bool granted) { told = granted; }, false, type, tip);
    return told;
  }
  std::optional<bool> told;
};

TEST_F(RewardGrant, ItemsAreSummedStackedAndSplitAsTheTextSays)
{
  const int gemsBefore = diamonds();
  const int goldBefore = gold();
  // Diamonds twice, a negative gold, a stack, equipment, an unknown id and two malformed items.
  const std::string text = "93002,50;93002,25;93001,-10;90001,5;20001,3;424242,1;93001;93001,1,1;";
  EXPECT_EQ(grant(text, MultifunctionControlManager::kGrantAndView), std::optional<bool>(true));
  EXPECT_EQ(diamonds(), gemsBefore + 75);
  EXPECT_EQ(gold(), goldBefore) << "sums of 0 or less are not granted";
  EXPECT_EQ(records(kPotion), 1);
  EXPECT_EQ(goodsCount(kPotion), 5);
  EXPECT_EQ(records(kHelmet), 3) << "equipment comes one record a piece";
  // A codex item does not stack: three of them are three records.
  constexpr int kCodex = 90011;
  EXPECT_EQ(grant(std::to_string(kCodex) + ",3", MultifunctionControlManager::kGrantOnly), std::optional<bool>(true));
  EXPECT_EQ(records(kCodex), 3);
  EXPECT_EQ(goodsCount(kCodex), 3);
  EXPECT_TRUE(rewards()->getSavedRewardText().empty());
  EXPECT_NE(driver.findNode("RewardDialog"), nullptr);

  // The swapped form reads "," between items and ";" inside them.
  rewards()->getRewardAndView("93001;7,93002;1", nullptr, true, MultifunctionControlManager::kGrantOnly, false);
  EXPECT_EQ(gold(), goldBefore + 7);
  EXPECT_EQ(diamonds(), gemsBefore + 76);

  // Each currency id lands in its own store.
  struct Store {
    int id;
    std::function<int()> read;
  };
  const Store stores[] = {
      {93003, [] { return game()->getEndlessScore(); }}, {93004, [] { return game()->getErmn(1); }},
      {93005, [] { return game()->getErms(1); }},        {93006, [] { return game()->getRunesScore(1); }},
      {93007, [] { return game()->getPetBook(1); }},     {93009, [] { return game()->getHugeGoldCoin(1); }},
      {93028, [] { return game()->getSoulCurrency(1); }},
  };
  for (const Store& store : stores) {
    SCOPED_TRACE(store.id);
    const int before = store.read();
    EXPECT_EQ(grant(std::to_string(store.id) + ",6", MultifunctionControlManager::kGrantOnly), std::optional<bool>(true));
    EXPECT_EQ(store.read(), before + 6);
  }

  EXPECT_EQ(grant("", MultifunctionControlManager::kGrantAndView), std::optional<bool>(false));
  EXPECT_EQ(grant("93002,9", MultifunctionControlManager::kViewOnly), std::optional<bool>(false));
  EXPECT_EQ(diamonds(), gemsBefore + 76) << "the view alone grants nothing";
}

TEST_F(RewardGrant, AFullBagGrantsNothingOfTheRewardAndOffersTheBag)
{
  fillBag();
  const int gemsBefore = diamonds();
  const std::string text = "93002,10;90001,2;20001,1";
  struct Case {
    MultifunctionControlManager::MultifunctionRewardType type;
    bool tip;
    std::optional<bool> heard;
    const char* dialog;
  };
  const Case cases[] = {
      {MultifunctionControlManager::kGrantOnly, false, std::nullopt, nullptr},
      {MultifunctionControlManager::kGrantAndView, true, false, nullptr},
      {MultifunctionControlManager::kGrantAndView, false, std::nullopt, "RewardBagFullDialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.tip ? " with tip" : ""));
    EXPECT_EQ(grant(text, c.type, c.tip), c.heard);
    EXPECT_EQ(diamonds(), gemsBefore) << "goods and currencies go together or not at all";
    EXPECT_EQ(goodsCount(kPotion), 0);
    if (c.dialog) {
      EXPECT_NE(driver.findNode(c.dialog), nullptr);
    }
  }
  // The offer's buttons are the clean and discard pictures.
  driver.step(2);
  for (const auto& [button, picture] : {std::pair<const char*, const char*>{"ConfirmButton", "ui_tips_btn_clean.png"},
                                        {"CancelButton", "ui_tips_btn_discard.png"}}) {
    auto* item = dynamic_cast<cocos2d::MenuItemSprite*>(driver.findNode(button));
    ASSERT_NE(item, nullptr) << button;
    auto* image = dynamic_cast<cocos2d::Sprite*>(item->getNormalImage());
    cocos2d::SpriteFrame* frame = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture);
    ASSERT_NE(frame, nullptr) << picture;
    ASSERT_NE(image, nullptr) << button;
    EXPECT_TRUE(image->isFrameDisplayed(frame)) << button;
  }
  EXPECT_EQ(rewards()->getSavedRewardText(), text) << "the reward waits";

  // Discard: the reward is gone and the caller hears false.
  ASSERT_TRUE(press("CancelButton"));
  driver.step(30);
  EXPECT_EQ(told, std::optional<bool>(false));
  EXPECT_TRUE(rewards()->getSavedRewardText().empty());

  // Clean: the bag opens; closed with room made, the same reward is granted.
  std::optional<bool> heard;
  rewards()->getRewardAndView(text, [&heard](bool granted) { heard = granted; });
  driver.step(30);
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(30);
  EXPECT_NE(driver.findNode("BagTab_equipment"), nullptr) << "the clean button opens the bag";
  int removed = 0;
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) {
    if (removed == 2) break;
    if (goods->getGoodsId() != kHelmet) continue;
    ASSERT_TRUE(goodsModel()->removeGoods(goods));
    ++removed;
  }
  rewards()->onBagRootLayerClosed();
  EXPECT_EQ(heard, std::optional<bool>(true));
  EXPECT_EQ(diamonds(), gemsBefore + 10);
  EXPECT_EQ(goodsCount(kPotion), 2);
}

// A full bag still takes goods that only add to a stack of rewarded goods it holds; a stack of
// bought ones is not theirs.
TEST_F(RewardGrant, AFullBagTakesGoodsThatStackOntoItsStack)
{
  ASSERT_NE(add(kPotion), nullptr);  // bought, not rewarded
  fillBag();
  EXPECT_EQ(grant("90001,3", MultifunctionControlManager::kGrantOnly), std::nullopt) << "no rewarded stack yet";
  EXPECT_EQ(goodsCount(kPotion), 1);

  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) {
    if (goods->getGoodsId() != kHelmet) continue;
    ASSERT_TRUE(goodsModel()->removeGoods(goods));
    break;
  }
  ASSERT_EQ(grant("90001,1", MultifunctionControlManager::kGrantOnly), std::optional<bool>(true));
  ASSERT_FALSE(goodsModel()->hasBagSpace(1)) << "the rewarded stack took the freed slot";
  EXPECT_EQ(grant("90001,3", MultifunctionControlManager::kGrantOnly), std::optional<bool>(true));
  EXPECT_EQ(goodsCount(kPotion), 5);
  EXPECT_EQ(records(kPotion), 2) << "it stacks onto the rewarded stack";
  EXPECT_EQ(grant("90001,1;20001,1", MultifunctionControlManager::kGrantOnly), std::nullopt)
      << "a piece of equipment beside it needs a slot";
  EXPECT_EQ(goodsCount(kPotion), 5);
}

// An event's reward popup is the reward dialog alone: the event granted the amount already.
TEST_F(RewardGrant, AnEventPopupShowsItsCurrencyWithoutGrantingIt)
{
  const int gemsBefore = diamonds();
  PlotStepHost host;
  host.showRewardPopup(1, 300);
  driver.step(1);
  auto* dialog = dynamic_cast<TipsLayer*>(driver.findNode("RewardDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->goodsContent.amounts[1], 300) << "kind 1 is the diamonds' place";
  EXPECT_EQ(diamonds(), gemsBefore);
  dialog->removeFromParent();
  host.showRewardPopup(MultifunctionControlManager::kCurrencyKinds, 5);
  driver.step(1);
  EXPECT_EQ(driver.findNode("RewardDialog"), nullptr) << "a kind outside the dialog's places shows nothing";
}

// A camp event's pet-book and gold steps are rewards of the reward queue: credited to the main
// game's mode whatever mode was chosen, and shown by the queue's dialog. The pet books are the gold
// prize of the deepest floor's band.
TEST_F(RewardGrant, ACampEventsPetBooksAndGoldComeThroughTheRewardQueue)
{
  constexpr int kPetBookResult = 3000996;
  constexpr int kGoldResult = 3000997;
  constexpr int kGoldPrizeIndex = 2;  // lists the gold prizes "1" to "10"; prize n pays 20n to 40n
  ScreenWiring::install();
  VornEventManager* events = VornEventManager::getInstance();
  cocos2d::ValueMap results = events->getPlotResultMap();
  const auto row = [](int step, int value) {
    return cocos2d::Value(cocos2d::ValueMap{
        {"button_type", cocos2d::Value(1)},
        {"result_type_list", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(step)})},
        {"result_value_list", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(value)})}});
  };
  results[std::to_string(kPetBookResult)] = row(39, kGoldPrizeIndex);
  results[std::to_string(kGoldResult)] = row(36, 50);
  events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), results, {});
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  const int difficulty = game()->getUnlockDifficulty(1);
  const int deepest = game()->getMaxFloor(1, difficulty);
  game()->setMaxFloor(1, 35, difficulty);  // band 3: prize "4", 80 to 160
  const int booksBefore = game()->getPetBook(1);
  ASSERT_NE(game()->getLocation(), 2) << "the camp";

  events->analysisPlotResult(cocos2d::Vec2(0, 0), kPetBookResult);
  driver.step(1);
  game()->setMaxFloor(1, deepest, difficulty);
  const int paid = game()->getPetBook(1) - booksBefore;
  EXPECT_GE(paid, 80);
  EXPECT_LE(paid, 160);
  auto* dialog = dynamic_cast<TipsLayer*>(driver.findNode(RedeemManageLayer::kRewardDialogName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->goodsContent.amounts.at(6), paid) << "the pet books' place";
  EXPECT_EQ(dialog->goodsContent.amounts.at(0), 0);
  cocos2d::Node* confirm = driver.findNode("ConfirmButton");
  ASSERT_NE(confirm, nullptr);
  driver.tap(confirm->convertToWorldSpace(cocos2d::Vec2(confirm->getContentSize() / 2)));
  driver.step(2);
  ASSERT_EQ(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr);

  // Gold with another mode chosen still goes to the main game's gold.
  game()->setChooseVornMode(2);
  const int mainGold = game()->getGoldFromDb(1, false);
  const int dreamGold = game()->getGoldFromDb(2, false);
  events->analysisPlotResult(cocos2d::Vec2(0, 0), kGoldResult);
  driver.step(1);
  game()->setChooseVornMode(1);
  EXPECT_EQ(game()->getGoldFromDb(1, false), mainGold + 50);
  EXPECT_EQ(game()->getGoldFromDb(2, false), dreamGold);
  dialog = dynamic_cast<TipsLayer*>(driver.findNode(RedeemManageLayer::kRewardDialogName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->goodsContent.amounts.at(0), 50);
  confirm = driver.findNode("ConfirmButton");
  ASSERT_NE(confirm, nullptr);
  driver.tap(confirm->convertToWorldSpace(cocos2d::Vec2(confirm->getContentSize() / 2)));
  driver.step(2);
  EXPECT_EQ(driver.findNode(RedeemManageLayer::kRewardDialogName), nullptr) << "the queue is empty again";
}

TEST_F(RewardGrant, AGrantIsSavedWithWhatItPaysForOrNotAtAll)
{
  const int gemsBefore = diamonds();
  std::optional<bool> heard;
  // The paid-for write fails: the transaction takes nothing of the reward either.
  const cocos2d::testing::LogAllowance failedWrite("no such table: no_such_table");
  rewards()->getRewardAndViewWith("93002,5;90001,1", [&heard](bool granted) { heard = granted; }, false,
                                  MultifunctionControlManager::kGrantAndView, false,
                                  {{"insert into no_such_table values (1)", {}}});
  EXPECT_EQ(heard, std::optional<bool>(false));
  EXPECT_EQ(diamonds(), gemsBefore);
  EXPECT_EQ(goodsCount(kPotion), 0);
  EXPECT_EQ(queryInt("select count(*) from item_base2 where goods_id = 90001"), 0);
}

TEST_F(RewardGrant, ADueRewardIsGrantedOnceAndSettledInTheSameSave)
{
  const int gemsBefore = diamonds();
  ASSERT_TRUE(rewards()->addDueReward("mail:7", "93002,4;90001,3"));
  ASSERT_TRUE(rewards()->addDueReward("mail:7", "93002,4;90001,3")) << "recorded once";
  ASSERT_EQ(rewards()->dueRewards().size(), 1u);

  fillBag();
  rewards()->grantDue("mail:7", nullptr, MultifunctionControlManager::kGrantOnly, false);
  EXPECT_EQ(rewards()->dueRewards().size(), 1u) << "a full bag keeps it due";

  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) {
    if (goods->getGoodsId() == kHelmet) {
      ASSERT_TRUE(goodsModel()->removeGoods(goods));
      break;
    }
  }
  std::optional<bool> heard;
  rewards()->grantDue("mail:7", [&heard](bool granted) { heard = granted; }, MultifunctionControlManager::kGrantOnly,
                      false);
  EXPECT_EQ(heard, std::optional<bool>(true));
  EXPECT_TRUE(rewards()->dueRewards().empty());
  EXPECT_EQ(diamonds(), gemsBefore + 4);
  EXPECT_EQ(goodsCount(kPotion), 3);

  heard.reset();
  rewards()->grantDue("mail:7", [&heard](bool granted) { heard = granted; }, MultifunctionControlManager::kGrantOnly,
                      false);
  EXPECT_EQ(heard, std::optional<bool>(false)) << "never twice";
  EXPECT_EQ(diamonds(), gemsBefore + 4);
}

WebMail mailWith(int id, std::vector<MailRewardData> rewards, bool received)
{
  WebMail mail;
  mail.id = id;
  mail.rewards = std::move(rewards);
  mail.hasReceivedReward = received;
  return mail;
}

// A claim is noted before it is sent: a kill after the server took it leaves it to the next list.
TEST_F(RewardGrant, MailClaimsAreNotedSoAKillLosesNoAttachment)
{
  const int gemsBefore = diamonds();
  const WebMail taken = mailWith(7, {{93002, 3}}, false);
  const WebMail lost = mailWith(8, {{93002, 40}}, false);
  WebWiring::noteClaimsSent({taken, lost});
  WebWiring::grantDueRewards();
  EXPECT_EQ(diamonds(), gemsBefore) << "a claim the server has not confirmed grants nothing";
  ASSERT_EQ(rewards()->dueRewards().size(), 2u);

  // The next launch's list: the server took mail 7's claim, never saw mail 8's.
  WebWiring::settleClaimsLeftBehind({mailWith(7, taken.rewards, true), mailWith(8, lost.rewards, false)});
  EXPECT_EQ(diamonds(), gemsBefore + 3);
  EXPECT_TRUE(rewards()->dueRewards().empty());
  WebWiring::settleClaimsLeftBehind({mailWith(7, taken.rewards, true)});
  EXPECT_EQ(diamonds(), gemsBefore + 3) << "granted once";

  // The usual path: confirmed claims become one due reward and are granted together.
  WebWiring::noteClaimsSent({mailWith(9, {{93002, 1}}, false), mailWith(10, {{90001, 2}}, false)});
  WebWiring::grantMailRewards({mailWith(9, {{93002, 1}}, true), mailWith(10, {{90001, 2}}, true)});
  EXPECT_EQ(diamonds(), gemsBefore + 4);
  EXPECT_EQ(goodsCount(kPotion), 2);
  EXPECT_TRUE(rewards()->dueRewards().empty());
}

// A camp event's award step draws from the prize pool that the award index names for the band of
// the deepest floor reached, and the goods go to the bag.
TEST_F(RewardGrant, ACampEventAwardDrawsFromThePrizePoolOfItsFloorBand)
{
  constexpr int kAwardIndex = 1;
  constexpr int kAwardResult = 3000021;  // the plot result whose first step is award step 31 of index 1
  game()->setChooseDifficulty(1, 1);
  const int difficulty = game()->getUnlockDifficulty(1);
  const int deepest = game()->getMaxFloor(1, difficulty);
  game()->setMaxFloor(1, 35, difficulty);
  // Floors 31 to 40 are entry 3 of the index's list; that entry names a prize pool.
  auto* files = cocos2d::FileUtils::getInstance();
  const cocos2d::ValueMap awards = files->getValueMapFromFile("vornEventAwardIndex.plist");
  const cocos2d::ValueVector& bands = awards.at(std::to_string(kAwardIndex)).asValueMap().at("award1").asValueVector();
  const std::string pool = bands.at((35 - 1) / 10).asString();
  const cocos2d::ValueMap pools = files->getValueMapFromFile("prizePoolAttribute.plist");
  ASSERT_EQ(pools.count(pool), 1u) << "the award index names prize pools";
  std::set<int> poolGoods;
  for (const cocos2d::Value& id : pools.at(pool).asValueMap().at("KEY_TREASURE_ID").asValueVector()) {
    poolGoods.insert(id.asInt());
  }
  std::multiset<int> before;
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) before.insert(goods->getGoodsId());

  VornEventManager::getInstance()->analysisPlotResult(cocos2d::Vec2(0, 0), kAwardResult);

  std::vector<int> gained;
  std::multiset<int> after;
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) after.insert(goods->getGoodsId());
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
  game()->setMaxFloor(1, deepest, difficulty);  // the later cases' screens start from the save as it was
  ASSERT_EQ(gained.size(), 1u) << "one award of the prize pool";
  EXPECT_EQ(poolGoods.count(gained.front()), 1u) << gained.front();
}

TEST(UtcDays, CalendarDaysAreUtcDays)
{
  struct Case {
    long long a, b;
    bool same, later;
  };
  const long long lastSecond2025 = 1767225599;  // 2025-12-31 23:59:59 UTC
  const Case cases[] = {
      {lastSecond2025, lastSecond2025 + 1, false, true},   // into the new year
      {lastSecond2025 + 1, lastSecond2025, false, false},  // backwards
      {lastSecond2025, lastSecond2025, true, false},
      {lastSecond2025 - 86399, lastSecond2025, true, false},  // first and last second of one day
      {lastSecond2025 + 1 - 366LL * 86400, lastSecond2025 + 1, false, true},  // same day of the year, a year on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    EXPECT_EQ(MultifunctionControlManager::isSameDay(c.a, c.b), c.same);
    EXPECT_EQ(MultifunctionControlManager::isLaterDay(c.a, c.b), c.later);
  }
}

}  // namespace
