// The adventurer supply: the claim rule, the list order, the stored row and the purchase that needs
// the pay server's order.
#include "ShopTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"
#include "../save/SaveSafetySupport.h"

#include "shop/ExploreSupplyManager.h"
#include "shop/ExplorerSupplyLayer.h"
#include "shop/IapShopDataManage.h"
#include "shop/PayStatusLayer.h"
#include "../support/StorePurchase.h"
#include "items/MultifunctionControlManager.h"
#include "shop/ShopWiring.h"
#include "shop/SupplyInfoCell.h"
#include "state/GameReset.h"
#include "ui/LocalString.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <map>

using namespace shoptest;

namespace {

class SupplyTest : public ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    // Progress of the normal mode as a new save has it.
    game()->setUnlockDifficulty(1, 1);
    game()->setMaxFloor(1, 0, 1);
    game()->setMaxFloor(1, 0, 2);
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_explore_supply", {}}}));
    ExploreSupplyManager::resetData();
    supply()->createTable();
  }
  void TearDown() override { ExploreSupplyManager::resetData(); }
  static ExploreSupplyManager* supply() { return ExploreSupplyManager::getInstance(); }
  static std::vector<int> order()
  {
    std::vector<int> ids;
    for (SupplyDataRef* entry : supply()->getSupplyList()) ids.push_back(entry->getId());
    return ids;
  }
};

TEST(SupplyRecord, ClaimedIdsAreReadAndAppendedAtTheirSeparator)
{
  EXPECT_FALSE(ExploreSupplyManager::recordHas("", 2));
  EXPECT_TRUE(ExploreSupplyManager::recordHas("2_5", 2));
  EXPECT_TRUE(ExploreSupplyManager::recordHas("2_5", 5));
  EXPECT_FALSE(ExploreSupplyManager::recordHas("2_15", 5));
  EXPECT_EQ(ExploreSupplyManager::appendClaim("", 3), "3");
  EXPECT_EQ(ExploreSupplyManager::appendClaim("3_1", 7), "3_1_7");
  EXPECT_TRUE(ExploreSupplyManager::getDropTableSqlVec(2, false).empty());
  EXPECT_EQ(ExploreSupplyManager::getDropTableSqlVec(1, false).size(), 1u);
}

TEST_F(SupplyTest, NothingIsClaimableBeforePaymentAndTheRowKeepsTheState)
{
  game()->setMaxFloor(1, 12, 1);
  supply()->refreshSupplyList();
  EXPECT_FALSE(supply()->hasClaimableSupply());
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_TRUE(supply()->setUnlockValue(1));
  supply()->refreshSupplyList();
  // Entry 1 asks floor 10 of difficulty 1: reached, so it leads.
  EXPECT_TRUE(supply()->hasClaimableSupply());
  EXPECT_EQ(order().front(), 1);
  ASSERT_TRUE(supply()->setRewardRecord("1"));
  ExploreSupplyManager::resetData();
  ASSERT_TRUE(supply()->loadSavedRow(1));
  EXPECT_EQ(supply()->getUnlockValue(), 1);
  EXPECT_EQ(supply()->getRewardRecord(), "1");
  supply()->refreshSupplyList();
  // Claimed entries go last.
  EXPECT_EQ(order().back(), 1);
  EXPECT_FALSE(supply()->isAllClaimed());
  EXPECT_FALSE(supply()->hasClaimableSupply()) << "the one reached entry is claimed";
}

TEST_F(SupplyTest, AClaimMovesTheEntryBehindTheUnclaimedAndAFreshListIsBuiltOnDemand)
{
  ASSERT_TRUE(supply()->setUnlockValue(1));
  game()->setMaxFloor(1, 12, 1);
  supply()->refreshSupplyList();
  ASSERT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5})) << "entry 1 alone is reached";
  supply()->markRewardClaimed(1);
  EXPECT_EQ(order(), (std::vector<int>{2, 3, 4, 5, 1}));
  // A fresh manager builds its list when asked, before any refresh.
  ExploreSupplyManager::resetData();
  ASSERT_TRUE(supply()->loadSavedRow(1));
  ASSERT_TRUE(supply()->getSupplyList().empty());
  EXPECT_FALSE(supply()->isAllClaimed());
  ExploreSupplyManager::resetData();
  ASSERT_TRUE(supply()->loadSavedRow(1));
  EXPECT_TRUE(supply()->hasClaimableSupply());
  EXPECT_EQ(supply()->getSupplyList().size(), 5u);
}

TEST_F(SupplyTest, TheEntrysOwnFloorIsEnough)
{
  ASSERT_TRUE(supply()->setUnlockValue(1));
  // Entry 1 asks floor 10 of difficulty 1.
  for (const auto& [deepest, claimable] : {std::pair{9, false}, std::pair{10, true}}) {
    SCOPED_TRACE(deepest);
    game()->setMaxFloor(1, deepest, 1);
    supply()->refreshSupplyList();
    bool found = false;
    for (SupplyDataRef* entry : supply()->getSupplyList()) {
      if (entry->getId() != 1) continue;
      found = true;
      EXPECT_EQ(entry->canReceive(), claimable);
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(SupplyTest, AHigherDifficultyUnlockedCountsAsTheLowerOneCleared)
{
  ASSERT_TRUE(supply()->setUnlockValue(1));
  game()->setMaxFloor(1, 12, 1);
  game()->setUnlockDifficulty(1, 2);
  supply()->refreshSupplyList();
  std::map<int, bool> claimable;
  for (SupplyDataRef* entry : supply()->getSupplyList()) claimable[entry->getId()] = entry->canReceive();
  // Entries 1 to 3 ask difficulty 1 (below the unlocked 2); 4 and 5 ask difficulty 2 itself.
  EXPECT_TRUE(claimable[1] && claimable[2] && claimable[3]);
  EXPECT_FALSE(claimable[4] || claimable[5]);
}

TEST_F(SupplyTest, AClaimGrantsTheRewardAndRecordsItOnce)
{
  setBalances(0, 0, 0, 0);
  ASSERT_TRUE(supply()->setUnlockValue(1));
  game()->setMaxFloor(1, 12, 1);
  supply()->refreshSupplyList();
  EXPECT_EQ(supply()->claim(2), ExploreSupplyManager::ClaimResult::NotClaimable);
  ASSERT_EQ(supply()->claim(1), ExploreSupplyManager::ClaimResult::Claimed);
  // Entry 1: 50 diamonds and 5 potions.
  EXPECT_EQ(diamonds(), 50);
  EXPECT_EQ(storedDiamonds(), 50);
  EXPECT_EQ(storedBagCount(kPotion), 5);
  EXPECT_EQ(query("select COL_NAME_ADVENTURER_SUPPLY_REWARD_RECORD from table_explore_supply where id = 1"), "1");
  EXPECT_EQ(supply()->claim(1), ExploreSupplyManager::ClaimResult::AlreadyClaimed);
  EXPECT_EQ(diamonds(), 50);
}

// Hand-made supply rows: one asking a difficulty, a floor or an id out of range is left out; a
// reward out of range gives nothing; each refusal names the table, the row and the key.
TEST_F(SupplyTest, SupplyRowsOutOfRangeAreLeftOutOrGiveNothing)
{
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  ExploreSupplyManager::resetData();
  setBalances(0, 0, 0, 0);
  ASSERT_TRUE(supply()->setUnlockValue(1));
  game()->setMaxFloor(1, 12, 1);
  supply()->refreshSupplyList();
  EXPECT_EQ(order(), (std::vector<int>{1, 5}));
  for (const char* refused : {"row 2, key mode: 9 is outside 1..4", "row 3, key layer: -1 is outside 0..400",
                              "row 4, key layer: \"deep\" is not a whole number", "row 5000: the key 5000 is outside 1..1000",
                              "row 1, key diamonds: 2147483647 is outside 0..100000",
                              "row 1, key value1: 100000000 is outside 0..999", "row 1, key value2: -5 is outside 0..999"}) {
    EXPECT_TRUE(log.contains(std::string("table explorerSupply.plist, ") + refused)) << refused;
  }
  ASSERT_EQ(supply()->claim(1), ExploreSupplyManager::ClaimResult::Claimed);
  EXPECT_EQ(storedDiamonds(), 0);
  EXPECT_EQ(storedBagCount(kPotion), 0);
  // Row 5 as written: 50 diamonds and 5 potions.
  ASSERT_EQ(supply()->claim(5), ExploreSupplyManager::ClaimResult::Claimed);
  EXPECT_EQ(storedDiamonds(), 50);
  EXPECT_EQ(storedBagCount(kPotion), 5);
}

TEST_F(SupplyTest, TheRealMoneyProductIsNotPaidWithoutAnOrderFromThePayServer)
{
  // No pay server is configured: the order gets no answer, the store is never asked.
  std::vector<test_support::PurchaseOutcome> answers;
  test_support::purchaseProduct(test_support::kExplorerSupplyProduct, [&answers](test_support::PurchaseOutcome outcome) { answers.push_back(outcome); });
  for (int i = 0; i < 5 && answers.empty(); ++i) cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
  EXPECT_EQ(answers, std::vector<test_support::PurchaseOutcome>{test_support::PurchaseOutcome::Failed});
  EXPECT_EQ(supply()->getUnlockValue(), 0);
  EXPECT_EQ(queryInt("select count(*) from table_explore_supply where COL_NAME_ADVENTURER_SUPPLY_IS_PAY = 1"), 0);
}

// The rows of the open supply screen, by entry id.
std::map<int, SupplyInfoCell*> rowsOf(ExplorerSupplyLayer* screen)
{
  std::map<int, SupplyInfoCell*> rows;
  cocos2d::Node* content = screen->getScrollView()->getContainer();
  for (cocos2d::Node* child : content->getChildren()) {
    if (auto* row = dynamic_cast<SupplyInfoCell*>(child)) rows[row->getSupplyData()->getId()] = row;
  }
  return rows;
}

std::string chestPose(SupplyInfoCell* row)
{
  spine::spTrackEntry* track = row->getChest() ? row->getChest()->getCurrent(0) : nullptr;
  return track && track->animation ? track->animation->name : "(none)";
}

TEST_F(SupplyTest, TheRowsShowProgressAndTheChestsOnlyOnceTheSupplyIsPaid)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  // Floor 12 of difficulty 1 reached: entry 1 (floor 10) is met, entry 2 (floor 30) is not.
  game()->setMaxFloor(1, 12, 1);
  game()->setMaxFloor(1, 7, 2);
  struct Expect {
    int id;
    const char* progress;
    const char* paidPose;
  };
  const Expect expects[] = {{1, "(10/10)", "idle"}, {2, "(12/30)", "begin"}, {4, "(7/20)", "begin"}};
  for (const bool paid : {false, true}) {
    SCOPED_TRACE(paid ? "paid" : "not paid");
    ASSERT_TRUE(supply()->setUnlockValue(paid ? 1 : 0));
    ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 999);
    // Five rows, 0.1 s apart; the buy button acts once they are all in, at 0.6 s.
    driver.step(50, 0.01f);
    EXPECT_LT(rowsOf(screen).size(), 5u);
    driver.step(5, 0.01f);
    EXPECT_EQ(rowsOf(screen).size(), 5u);
    EXPECT_FALSE(screen->canBuy());
    driver.step(15, 0.01f);
    EXPECT_TRUE(screen->canBuy());
    auto rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), 5u);
    for (const Expect& e : expects) {
      SupplyInfoCell* row = rows[e.id];
      EXPECT_EQ(row->getProgressLabel()->getString(), e.progress) << e.id;
      ASSERT_NE(row->getChest(), nullptr);
      EXPECT_EQ(row->getChest()->isVisible(), paid) << e.id;
      EXPECT_EQ(chestPose(row), paid ? e.paidPose : "begin") << e.id;
    }
    // The offer shows until the supply is paid.
    EXPECT_EQ(screen->getBuyMenu()->isVisible(), !paid);
    EXPECT_EQ(screen->getPriceLabel()->isVisible(), !paid);
    EXPECT_EQ(screen->getTimeLabel()->isVisible(), !paid);
    // Rows stand 114 points apart from the top of the list.
    EXPECT_FLOAT_EQ(rows[1]->getPositionY() - rows[2]->getPositionY(), 114);
    screen->removeFromParent();
    driver.step(2);
  }
  // A claimed entry shows the opened chest.
  ASSERT_EQ(supply()->claim(1), ExploreSupplyManager::ClaimResult::Claimed);
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  EXPECT_EQ(chestPose(rowsOf(screen)[1]), "end");
  EXPECT_EQ(rowsOf(screen)[1]->getProgressLabel()->getString(), "(10/10)");
  screen->removeFromParent();
  driver.step(2);
  // Difficulty 2 unlocked: the entries of difficulty 1 are claimable below their floor and read
  // (floor/floor); an entry of difficulty 2 itself still reads its deepest floor.
  game()->setUnlockDifficulty(1, 2);
  supply()->refreshSupplyList();
  screen = ExplorerSupplyLayer::create(nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  auto rows = rowsOf(screen);
  for (SupplyDataRef* entry : supply()->getSupplyList()) {
    if (entry->getId() != 2 && entry->getId() != 4) continue;
    SCOPED_TRACE(entry->getId());
    ASSERT_EQ(entry->canReceive(), entry->getId() == 2);
    const int layer = entry->getLayer();
    const int shown = entry->getId() == 2 ? layer : 7;
    ASSERT_NE(rows[entry->getId()], nullptr);
    EXPECT_EQ(rows[entry->getId()]->getProgressLabel()->getString(),
              "(" + std::to_string(shown) + "/" + std::to_string(layer) + ")");
  }
}

// The offer stands on the panel above the list: the title at the figure's foot, the buy button
// 65 left of and 35 under the time's corner, the list of 480 x 508 at (58, 180) with its edge
// picture at (53, 179) reaching over its top; nothing of it leaves the panel.
TEST_F(SupplyTest, TheOfferAndTheListKeepTheirPlacesInsideThePanel)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  ASSERT_TRUE(supply()->setUnlockValue(0));
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  auto* list = dynamic_cast<cocos2d::extension::ScrollView*>(driver.findNode("supplyList"));
  ASSERT_NE(list, nullptr);
  cocos2d::Node* panel = screen->getPanel();
  const cocos2d::Size room = panel->getContentSize();
  EXPECT_EQ(list->getPosition(), cocos2d::Vec2(58, 180));
  EXPECT_EQ(list->getViewSize(), cocos2d::Size(480, 508));
  EXPECT_LE(58 + 480, room.width) << "the rows stay inside the panel";
  cocos2d::Node* title = driver.findNode("supplyTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getPosition(), cocos2d::Vec2(15, 23));
  cocos2d::Node* time = screen->getTimeLabel();
  EXPECT_EQ(time->getPosition(), cocos2d::Vec2(room.width - 73, room.height - 262));
  EXPECT_EQ(screen->getBuyMenu()->getPosition(), time->getPosition() - cocos2d::Vec2(65, 35));
  cocos2d::Node* edge = driver.findNode("supplyListEdge");
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->getPosition(), cocos2d::Vec2(53, 179));
  EXPECT_GT(edge->getBoundingBox().getMaxY(), 180 + 508) << "over the list's top edge";
  // The buy button, the time and the details picture stand above the list, inside the panel.
  const auto onPanel = [panel](cocos2d::Node* node) {
    const cocos2d::Rect box = node->getBoundingBox();
    const cocos2d::Vec2 low = panel->convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin));
    const cocos2d::Vec2 high = panel->convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin + cocos2d::Vec2(box.size.width, box.size.height)));
    return cocos2d::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
  };
  cocos2d::Node* buy = screen->getBuyMenu()->getChildren().front();
  for (cocos2d::Node* node : {buy, time, driver.findNode("supplyDetails")}) {
    ASSERT_NE(node, nullptr);
    const cocos2d::Rect box = onPanel(node);
    EXPECT_GT(box.getMinY(), 180 + 508) << node->getName();
    EXPECT_LE(box.getMaxX(), room.width) << node->getName();
    EXPECT_LE(box.getMaxY(), room.height) << node->getName();
  }
  screen->removeFromParent();
  driver.step(2);
}

// The time left reads in days, hours and minutes: two units at most.
TEST_F(SupplyTest, TheOfferShowsItsTimeLeftInDaysHoursAndMinutes)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  const long long now = DataController::getNetworkTime();
  struct Case {
    long long left;
    std::string shown;
  };
  const std::string day = LocalString::getLocalString("521178"), hour = LocalString::getLocalString("521179"),
                    minute = LocalString::getLocalString("700073");
  const Case cases[] = {{3 * 86400 + 5 * 3600 + 7 * 60, "3" + day + "5" + hour},
                        {2 * 3600 + 9 * 60, "2" + hour + "9" + minute},
                        {-50, "0" + minute}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    ASSERT_TRUE(supply()->setSupplyString(std::to_string(now + c.left)));
    ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen, 999);
    EXPECT_EQ(screen->getTimeLabel()->getString(), LocalString::getLocalString("260018") + c.shown);
    screen->removeFromParent();
    driver.step(1);
  }
}

TEST_F(SupplyTest, AChestOpensOnATapOnlyUnderTenPointsOfTravel)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  game()->setMaxFloor(1, 12, 1);  // entry 1 (floor 10) is met
  ASSERT_TRUE(supply()->setUnlockValue(1));
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  for (const auto& [travel, opens] : {std::pair{10.0f, false}, std::pair{9.9f, true}}) {
    SCOPED_TRACE(travel);
    auto rows = rowsOf(screen);
    ASSERT_EQ(rows.count(1), 1u);
    const cocos2d::Vec2 chest = rows[1]->getChest()->convertToWorldSpace(cocos2d::Vec2::ZERO);
    driver.touchDown(chest);
    driver.step(1);
    driver.touchMove(chest + cocos2d::Vec2(0, travel));
    driver.step(1);
    driver.touchUp(chest + cocos2d::Vec2(0, travel));
    driver.step(10, 0.01f);
    EXPECT_EQ(game()->isLockViewShown(), opens) << "the lock view swallows touches while the chest opens";
    if (opens) {
      // A second tap and a tap outside during the opening reach nothing.
      driver.tap(chest);
      driver.tap(cocos2d::Vec2(5, 5));
    }
    driver.step(80, 0.01f);  // past the chest's 0.6 s opening
    EXPECT_EQ(supply()->getRewardRecord(), opens ? "1" : "");
    EXPECT_FALSE(game()->isLockViewShown());
    EXPECT_NE(screen->getParent(), nullptr) << "the screen stays open";
  }
}

// A refresh that rebuilds the list while a chest opens takes the lock view with the row: no touch
// stays swallowed, and the chest is still there to claim.
TEST_F(SupplyTest, ARebuildWhileAChestOpensLeavesNoLockAndTheChestToClaim)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  game()->setMaxFloor(1, 12, 1);
  ASSERT_TRUE(supply()->setUnlockValue(1));
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  auto rows = rowsOf(screen);
  ASSERT_EQ(rows.count(1), 1u);
  driver.tap(rows[1]->getChest()->convertToWorldSpace(cocos2d::Vec2::ZERO));
  driver.step(10, 0.01f);
  ASSERT_TRUE(game()->isLockViewShown());
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ExploreSupplyManager::kRefreshEvent);
  driver.step(80, 0.01f);
  EXPECT_FALSE(game()->isLockViewShown()) << "the lock went with its row";
  EXPECT_EQ(supply()->getRewardRecord(), "");
  rows = rowsOf(screen);
  ASSERT_EQ(rows.count(1), 1u);
  driver.tap(rows[1]->getChest()->convertToWorldSpace(cocos2d::Vec2::ZERO));
  driver.step(80, 0.01f);
  EXPECT_EQ(supply()->getRewardRecord(), "1") << "the chest opens again";
  EXPECT_FALSE(game()->isLockViewShown());
}

// The opening's length as the chest's own animation has it.
float triggerLength(SupplyInfoCell* row)
{
  auto* trigger = spSkeletonData_findAnimation(row->getChest()->getSkeletonData(), "trigger");
  return trigger ? trigger->duration : 0;
}

cocos2d::Vec2 chestPoint(SupplyInfoCell* row) { return row->getChest()->convertToWorldSpace(cocos2d::Vec2::ZERO); }

// The chest pays when its opening has played, through the reward dialog; a full bag leaves the
// claim to the goods dialog, and a claim already recorded only says so.
TEST_F(SupplyTest, AnOpenedChestGrantsThroughTheRewardDialogAndAFullBagWaits)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  setBalances(0, 0, 0, 0);
  game()->setMaxFloor(1, 12, 1);  // entry 1 (floor 10): 50 diamonds and 5 potions
  ASSERT_TRUE(supply()->setUnlockValue(1));
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  auto rows = rowsOf(screen);
  ASSERT_EQ(rows.count(1), 1u);
  const float opening = triggerLength(rows[1]);
  ASSERT_GT(opening, 0.2f);

  // A full bag: the opening plays, then the goods dialog holds the reward and nothing is recorded.
  while (!bag()->isBagFull()) ASSERT_TRUE(bag()->addGoods(1, bag()->createGoodsData(1, kSword, true, false), true));
  driver.tap(chestPoint(rows[1]));
  driver.step(static_cast<int>((opening - 0.1f) / 0.01f), 0.01f);
  EXPECT_TRUE(game()->isLockViewShown()) << "still opening";
  EXPECT_EQ(driver.findNode("RewardBagFullDialog"), nullptr);
  driver.step(30, 0.01f);
  EXPECT_FALSE(game()->isLockViewShown());
  EXPECT_NE(driver.findNode("RewardBagFullDialog"), nullptr);
  EXPECT_EQ(MultifunctionControlManager::getInstance()->getSavedRewardText(), "93002,50;" + std::to_string(kPotion) + ",5");
  EXPECT_EQ(supply()->getRewardRecord(), "");
  EXPECT_EQ(storedDiamonds(), 0);
  // Discarded: nothing is granted and the claim stays open.
  auto* discard = dynamic_cast<cocos2d::MenuItem*>(driver.findNode("CancelButton"));
  ASSERT_NE(discard, nullptr);
  discard->activate();
  driver.step(30);
  EXPECT_EQ(driver.findNode("RewardBagFullDialog"), nullptr);
  EXPECT_EQ(supply()->getRewardRecord(), "");
  for (GoodsData* goods : bag()->getGoodsVec(1000)) ASSERT_TRUE(bag()->removeGoods(goods));

  // Room again: the same chest opens once more and pays with the reward dialog.
  driver.tap(chestPoint(rows[1]));
  driver.step(static_cast<int>((opening + 0.1f) / 0.01f), 0.01f);
  EXPECT_NE(driver.findNode("RewardDialog"), nullptr);
  EXPECT_EQ(supply()->getRewardRecord(), "1");
  EXPECT_EQ(storedDiamonds(), 50);
  EXPECT_EQ(storedBagCount(kPotion), 5);
  EXPECT_EQ(query("select COL_NAME_ADVENTURER_SUPPLY_REWARD_RECORD from table_explore_supply where id = 1"), "1");
  // The list is rebuilt one second after the grant: the claimed row goes last, opened.
  driver.step(80, 0.01f);
  EXPECT_EQ(rowsOf(screen)[1], rows[1]) << "not yet rebuilt";
  driver.step(40, 0.01f);
  EXPECT_EQ(chestPose(rowsOf(screen)[1]), "end");
  EXPECT_EQ(order().back(), 1);
  screen->removeFromParent();
  driver.step(2);
}

TEST_F(SupplyTest, AChestWhoseClaimIsAlreadyRecordedSaysSoWithoutOpening)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  game()->setMaxFloor(1, 12, 1);
  ASSERT_TRUE(supply()->setUnlockValue(1));
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create(nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  auto rows = rowsOf(screen);
  ASSERT_EQ(rows.count(1), 1u);
  // Recorded since the rows were made: the row still offers the chest.
  ASSERT_TRUE(supply()->setRewardRecord("1"));
  driver.tap(chestPoint(rows[1]));
  driver.step(2);
  EXPECT_FALSE(game()->isLockViewShown()) << "the chest does not open";
  auto* content = dynamic_cast<cocos2d::Label*>(driver.findNode("Content"));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->getString(), LocalString::getLocalString("521181"));
  EXPECT_EQ(chestPose(rows[1]), "idle");
}

// Keeps a screen alive past its removal, to read it afterwards.
struct Held {
  explicit Held(cocos2d::Ref* held) : ref(held) { ref->retain(); }
  ~Held() { ref->release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  cocos2d::Ref* ref;
};

// The screen's ways out: a tap outside its panel area (520 x 800 from the window's centre less
// 267 and 418) and the back key; each runs the close callback once.
TEST_F(SupplyTest, ATapOutsideThePanelAreaOrTheBackKeyClosesTheScreen)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Vec2 corner(win.width / 2 - 267, win.height / 2 - 418);
  struct Case {
    const char* what;
    cocos2d::Vec2 point;
    bool closes;
  };
  const Case cases[] = {{"just inside the bottom edge", corner + cocos2d::Vec2(260, 2), false},
                        {"just inside the left edge", corner + cocos2d::Vec2(2, 400), false},
                        {"just inside the top edge", corner + cocos2d::Vec2(260, 798), false},
                        {"under the area", corner + cocos2d::Vec2(260, -3), true},
                        {"right of the area", corner + cocos2d::Vec2(523, 400), true},
                        {"the back key", cocos2d::Vec2(-1, -1), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int closed = 0;
    ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create([&closed] { ++closed; });
    Held held(screen);
    scene->addChild(screen, 999);
    driver.step(80, 0.01f);
    if (c.point.x < 0) {
      driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    } else {
      driver.tap(c.point);
    }
    driver.step(2);
    EXPECT_EQ(screen->getParent() == nullptr, c.closes);
    EXPECT_EQ(closed, c.closes ? 1 : 0);
    if (screen->getParent()) screen->removeFromParent();
    driver.step(2);
  }
}

ExplorerSupplyLayer* openSupplyIn(cocos2d::Scene* scene)
{
  for (cocos2d::Node* child : scene->getChildren()) {
    if (auto* screen = dynamic_cast<ExplorerSupplyLayer*>(child)) return screen;
  }
  return nullptr;
}

// Buying runs the purchase status layer over everything; once the purchase is delivered the
// screen closes (its callback runs) and a fresh one without a callback takes its place.
TEST_F(SupplyTest, TheBuyButtonStartsThePurchaseStatusAndADeliveryOpensAFreshScreen)
{
  cocos2d::Scene* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  ASSERT_TRUE(supply()->setUnlockValue(0));
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  shop->setPurchaseCallback(nullptr);
  int closed = 0;
  ExplorerSupplyLayer* screen = ExplorerSupplyLayer::create([&closed] { ++closed; });
  Held held(screen);
  scene->addChild(screen, 999);
  cocos2d::Node* buy = screen->getBuyMenu()->getChildren().front();
  const auto buyPoint = [&screen] {
    cocos2d::Node* button = screen->getBuyMenu()->getChildren().front();
    return button->convertToWorldSpace(cocos2d::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
  };
  ASSERT_NE(buy, nullptr);
  // Five rows: the button acts from 0.6 s on.
  driver.step(50, 0.01f);
  driver.tap(buyPoint());
  driver.step(2);
  EXPECT_EQ(driver.findNode(PayStatusLayer::kName), nullptr) << "before the rows are in";
  EXPECT_FALSE(shop->pendingPurchaseCallback);
  driver.step(30, 0.01f);
  driver.tap(buyPoint());
  driver.step(2);
  cocos2d::Node* status = driver.findNode(PayStatusLayer::kName);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->getParent(), scene);
  EXPECT_EQ(status->getLocalZOrder(), 1001);
  status->removeFromParent();
  driver.step(2);
  ASSERT_TRUE(shop->pendingPurchaseCallback);

  // The delivery marked the supply paid, then calls back.
  ASSERT_TRUE(supply()->setUnlockValue(1));
  auto delivered = std::move(shop->pendingPurchaseCallback);
  shop->pendingPurchaseCallback = nullptr;
  delivered();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(screen->getParent(), nullptr);
  ExplorerSupplyLayer* fresh = openSupplyIn(scene);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->getLocalZOrder(), 999);
  EXPECT_FALSE(fresh->getBuyMenu()->isVisible()) << "paid";
  fresh->removeFromParent();
  driver.step(2);
  EXPECT_EQ(closed, 1) << "the fresh screen has no close callback";

  // A screen closed before the delivery is not opened again.
  ASSERT_TRUE(supply()->setUnlockValue(0));
  screen = ExplorerSupplyLayer::create(nullptr);
  scene->addChild(screen, 999);
  driver.step(80, 0.01f);
  screen->switchBuy();
  if (cocos2d::Node* again = driver.findNode(PayStatusLayer::kName)) again->removeFromParent();
  screen->removeFromParent();
  driver.step(2);
  ASSERT_TRUE(shop->pendingPurchaseCallback);
  delivered = std::move(shop->pendingPurchaseCallback);
  shop->pendingPurchaseCallback = nullptr;
  delivered();
  EXPECT_EQ(openSupplyIn(scene), nullptr);
}

}  // namespace

// A restored save or a return to the start screen forgets the managers; the town column that
// follows reads the paid supply again and never writes it back as unpaid.
TEST_F(SupplyTest, APaidSupplyAndItsClaimsOutliveTheManagersBeingForgotten)
{
  DataController::setNetWorkTime(1700000000);
  ShopWiring::loadSupply();
  const std::string deadline = supply()->getSupplyString();
  ASSERT_FALSE(deadline.empty());
  ASSERT_TRUE(supply()->setUnlockValue(1));
  ASSERT_TRUE(supply()->setRewardRecord("1"));

  GameController::getInstance()->clearManagerCache();
  EXPECT_TRUE(ShopWiring::supplyOffered()) << "paid and not all claimed";
  EXPECT_EQ(supply()->getUnlockValue(), 1);
  EXPECT_EQ(supply()->getRewardRecord(), "1");
  EXPECT_EQ(supply()->getSupplyString(), deadline);

  ExploreSupplyManager::resetData();
  ASSERT_TRUE(supply()->loadSavedRow(1));
  EXPECT_EQ(supply()->getUnlockValue(), 1) << "the stored row still says paid";
  EXPECT_EQ(supply()->getRewardRecord(), "1");
}

// Erasing the game: a new game inherits neither the paid supply nor the camp's stored stock.
TEST_F(SupplyTest, AGameResetLeavesTheSupplyUnpaidAndTheCampShopToBeDrawnAgain)
{
  DataController::setNetWorkTime(1700000000);
  ShopWiring::loadSupply();
  ASSERT_TRUE(supply()->setUnlockValue(1));
  ASSERT_TRUE(supply()->setRewardRecord("1"));
  shops()->loadCampShop();
  ASSERT_TRUE(DataController::tableIsExist("camp_shop"));

  GameReset::run(1700000000);
  EXPECT_FALSE(DataController::tableIsExist("camp_shop"));
  EXPECT_FALSE(DataController::tableIsExist("table_explore_supply")) << "no saved row is left";
  // The reset goes on to the launch, which makes a first game's tables and opens the bag's.
  ASSERT_TRUE(savesafety::runLaunch());
  ASSERT_TRUE(goodsrun::openTables());
  EXPECT_EQ(supply()->getUnlockValue(), 0);
  ShopWiring::loadSupply();
  EXPECT_EQ(supply()->getUnlockValue(), 0);
  EXPECT_EQ(supply()->getRewardRecord(), "");
  EXPECT_FALSE(ShopWiring::supplyHasClaimable());

  shops()->loadCampShop();
  EXPECT_EQ(shops()->getCampGoodsList().goods.size(), 7u) << "a new stock of three, two and two";
  EXPECT_EQ(queryInt("select count(*) from camp_shop"), 7);
}
