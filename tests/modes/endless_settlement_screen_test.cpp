// The endless settlement: the draw of a settlement row (won and lost runs, award pools and prize
// pools, boxes that yield nothing), and the screen whose box opens once and grants the rewards and
// settles the run in one commit.
#include "../support/FreshGameTables.h"
#include "../support/ScreenCheck.h"
#include "ModesScreenSupport.h"

#include "app/GameWiring.h"
#include "bag/BagRootLayer.h"
#include "data/DBUtil.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsIds.h"
#include "items/GoodsRun.h"
#include "data/DataController.h"
#include "modes/EndlessGameOverLayer.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

// The rules test hands drawRow a made-up row and its own draw and roll functions, so it can expect
// exact results. The fixture's tests draw from the real table instead, and so compare balances
// with the amounts the layer reports. There, open() writes the state of a finished run and shows
// the layer, tapBox() opens the box, and the rewards follow some frames later. Balances are noted
// before the box is tapped, because the grant shows only as a difference.
USING_NS_CC;

namespace {

// The AC_ half is for a won run and the FA_ half for a lost one. Their ranges differ, so drawing
// from the wrong half shows up in the recorded calls, and a FA_num of 0 covers a row without
// boxes.
ValueMap settlementRow()
{
  ValueMap row;
  row["AC_book"] = ValueVector{Value(3), Value(7)};
  row["AC_Petbook"] = ValueVector{Value(1), Value(2)};
  row["AC_num"] = 3;
  row["AC_box"] = 8000001;
  row["FA_book"] = ValueVector{Value(1), Value(2)};
  row["FA_Petbook"] = ValueVector{Value(0), Value(0)};
  row["FA_num"] = 0;
  row["FA_box"] = 111;
  return row;
}

TEST(EndlessSettlementRules, TheBossDecidesWhichHalfOfTheRowIsDrawn)
{
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> sources;
  // Returning the upper end makes the result predictable: the range 3 to 7 gives 7 books. The
  // recorded pairs also fix the order, books before pet books.
  const auto draw = [&ranges](int from, int to) {
    ranges.emplace_back(from, to);
    return to;
  };
  int boxes = 0;
  // The second box yields nothing and is skipped; the others keep their goods.
  const auto roll = [&sources, &boxes](int source) {
    sources.push_back(source);
    // Three rolls give 10001, 0 and 10003, so a skipped box must neither leave a 0 in the goods
    // nor end the drawing early.
    return ++boxes == 2 ? 0 : 10000 + boxes;
  };
  const EndlessGameOverLayer::Draw won = EndlessGameOverLayer::drawRow(settlementRow(), true, draw, roll);
  EXPECT_EQ(won.books, 7);
  EXPECT_EQ(won.petBooks, 2);
  EXPECT_EQ(won.goods, (std::vector<int>{10001, 10003}));
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{3, 7}, {1, 2}}));
  EXPECT_EQ(sources, (std::vector<int>{8000001, 8000001, 8000001}));

  ranges.clear();
  sources.clear();
  const EndlessGameOverLayer::Draw lost = EndlessGameOverLayer::drawRow(settlementRow(), false, draw, roll);
  // Pet books are drawn even from the range 0 to 0, so two calls are expected here as well.
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 2}, {0, 0}}));
  EXPECT_TRUE(lost.goods.empty()) << "no box is drawn for a num of 0";
  EXPECT_TRUE(sources.empty());

  // Both ends of the award pool range, 8000000 and 8999999, belong to it; their outer neighbours
  // do not.
  for (const auto& [source, pool] :
       std::vector<std::pair<int, bool>>{{7999999, false}, {8000000, true}, {8999999, true}, {9000000, false}}) {
    EXPECT_EQ(EndlessGameOverLayer::isAwardPool(source), pool) << source;
  }
}

class EndlessSettlement : public ::testing::Test {
 protected:
  // The tables are created before the records are loaded. If the assertion fails, the test body is
  // skipped but TearDown still runs, which is why it checks the layer for null.
  void SetUp() override
  {
    openFreshGameTables();
    HeroRecords::createTables();
    ASSERT_TRUE(goodsrun::openTables());
    HeroRecords::loadForTown();
    GameWiring::install();
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step();
  }
  void TearDown() override
  {
    if (layer) layer->release();
  }
  // The run's state is written before the layer is created, so the layer finds it whenever it
  // reads it. The extra retain keeps the layer readable even after it leaves the scene; TearDown
  // gives it back. A second call in one test would lose the first reference.
  EndlessGameOverLayer* open(int stage, bool bossKilled)
  {
    GameController* game = GameController::getInstance();
    game->setChooseVornMode(3);
    game->setNeedShowEndlessModeGameOver(true);
    DataController::setEndlessDifficulty(stage);
    game->setIsKillBoss(bossKilled);
    layer = EndlessGameOverLayer::create();
    layer->retain();
    scene->addChild(layer, EndlessGameOverLayer::kZOrder);
    driver.step(40);
    return layer;
  }
  void tapBox()
  {
    const Rect box = layer->boxRect();
    driver.tap(Vec2(box.getMidX(), box.getMidY()));
  }
  // Steps until the box has opened and the rewards are shown.
  TipsLayer* waitForRewards()
  {
    // Gives up after 120 frames and returns null, so callers have to check the result.
    for (int frame = 0; frame < 120; ++frame) {
      driver.step();
      if (auto* dialog = dynamic_cast<TipsLayer*>(scene->getChildByName("EndlessRewardDialog"))) return dialog;
    }
    return nullptr;
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  EndlessGameOverLayer* layer = nullptr;
};

TEST_F(EndlessSettlement, TheBoxOpensOnceAndItsRewardsAndTheSettledRunAreSaved)
{
  GameController* game = GameController::getInstance();
  const int runes = game->getRunesScore(1);
  const int petBooks = game->getPetBook(1);
  open(12, true);
  // A touch beside the box does nothing.
  const Rect box = layer->boxRect();
  driver.tap(Vec2(box.getMaxX() + 20, box.getMidY()));
  driver.step(5);
  EXPECT_FALSE(layer->isBoxOpened());

  tapBox();
  EXPECT_TRUE(layer->isBoxOpened());
  // Counted after the tap, so the single commit has to fall within the frames waited for, while
  // the box opens.
  const long commits = DBUtil::commitCount();
  TipsLayer* dialog = waitForRewards();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the rewards and the settled run are one commit";

  // Stage 12 of the table: books in [3, 6], pet books in [0, 1], one award-pool box for a won run.
  const std::vector<int>& amounts = layer->getCurrencyAmounts();
  EXPECT_GE(amounts[0], 3);
  EXPECT_LE(amounts[0], 6);
  EXPECT_GE(amounts[1], 0);
  EXPECT_LE(amounts[1], 1);
  EXPECT_EQ(layer->getRewardGoods().size(), 1u);
  EXPECT_EQ(game->getCurrencyFromDb(GameController::Currency::RunesScore, 1, false), runes + amounts[0]);
  EXPECT_EQ(game->getPetBook(1), petBooks + amounts[1]);
  EXPECT_EQ(game->getChooseVornModeFromDb(), 1);
  EXPECT_FALSE(game->getNeedShowEndlessModeGameOver());
  EXPECT_EQ(DataController::getEndlessDifficulty(), 1);

  // A second touch does not open the box again.
  tapBox();
  driver.step(60);
  // At least 3 books were drawn, so a second grant would change this balance.
  EXPECT_EQ(game->getRunesScore(1), runes + amounts[0]);
}

// A full bag: the rewards wait behind the clear-bag dialog while the run is settled all the same;
// agreeing opens the bag screen, and its closing grants the rewards only once they all fit.
TEST_F(EndlessSettlement, GoodsThatDoNotFitWaitForRoomWhileTheRunIsSettled)
{
  GameController* game = GameController::getInstance();
  EquipmentManager* bag = EquipmentManager::getInstance();
  game->setBagPageCount(1);
  int added = 0;
  // A reward that stacks onto goods already held needs no slot: hold nothing but the filler.
  const cocos2d::Vector<GoodsData*> held0 = bag->getGoodsVec(1000);
  for (GoodsData* one : held0) {
    if (one->getGoodsKind() != goods::kKindEquipment) {
      ASSERT_TRUE(bag->removeGoods(one));
    }
  }
  while (added < 40 && bag->addGoods(1, bag->createGoodsData(1, 10000, true, false), true)) ++added;
  // Stopping short of 40 proves that the bag refused an item and is full, not that the loop ran
  // out.
  ASSERT_LT(added, 40);
  const int runes = game->getRunesScore(1);
  const int petBooks = game->getPetBook(1);
  // Any value other than -1 would do: it makes the reset checked below visible.
  DataController::setDailyDungeonStyleIndex(2);
  open(12, true);
  tapBox();
  const auto clearBagDialog = [this] { return dynamic_cast<TipsLayer*>(scene->getChildByName("EndlessClearBagDialog")); };
  TipsLayer* ask = nullptr;
  for (int frame = 0; frame < 120 && !ask; ++frame) {
    driver.step();
    ask = clearBagDialog();
  }
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(scene->getChildByName("EndlessRewardDialog"), nullptr);
  ASSERT_EQ(layer->getRewardGoods().size(), 1u);
  GoodsData* reward = layer->getRewardGoods().at(0);
  // Adds up the amounts instead of counting entries, since a reward may join a stack: stacks of 2
  // and 3 count as 5.
  const auto held = [bag, reward] {
    int count = 0;
    for (GoodsData* one : bag->getGoodsVec(1000)) {
      if (one->getGoodsId() == reward->getGoodsId()) count += one->getHaveNum();
    }
    return count;
  };
  const int heldBefore = held();
  // A copy, so the later checks compare with the amounts first drawn.
  const std::vector<int> amounts = layer->getCurrencyAmounts();
  EXPECT_EQ(game->getRunesScore(1), runes) << "nothing granted yet";
  EXPECT_EQ(ask->goods, std::vector<int>{reward->getGoodsId()});
  EXPECT_EQ(ask->currencyAmounts[EndlessGameOverLayer::kBooksKind], amounts[0]);
  EXPECT_EQ(ask->currencyAmounts[EndlessGameOverLayer::kPetBooksKind], 0) << "the books alone are listed";
  // The run is already settled here although nothing has been granted, so the waiting rewards do
  // not hold it open.
  EXPECT_EQ(game->getChooseVornModeFromDb(), 1);
  EXPECT_FALSE(game->getNeedShowEndlessModeGameOver());
  EXPECT_EQ(DataController::getEndlessDifficulty(), 1);
  EXPECT_EQ(DataController::getDailyDungeonStyleIndex(), -1);

  auto* agree = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
  ASSERT_NE(agree, nullptr);
  driver.tap(agree->getParent()->convertToWorldSpace(agree->getPosition()));
  driver.step(30);
  Node* bagScreen = nullptr;
  for (Node* child : scene->getChildren()) {
    if (dynamic_cast<BagRootLayer*>(child)) bagScreen = child;
  }
  ASSERT_NE(bagScreen, nullptr) << "agreeing opens the bag";
  EXPECT_EQ(bagScreen->getLocalZOrder(), EndlessGameOverLayer::kBagZ);
  bagScreen->removeFromParent();

  // The bag screen was removed by hand, so its closing is reported by hand too. The bag is still
  // full, and the same question has to come back.
  layer->closeBagCallback();
  driver.step(2);
  ask = clearBagDialog();
  ASSERT_NE(ask, nullptr) << "still no room: asked again";
  // The dialog is looked up by name, so an old one left in the scene would make the last check of
  // this test fail.
  ask->removeFromParent();
  EXPECT_EQ(held(), heldBefore);
  EXPECT_EQ(game->getRunesScore(1), runes);

  // A second page makes room without removing any goods, so the held count can rise by the reward
  // alone.
  game->setBagPageCount(2);
  layer->closeBagCallback();
  TipsLayer* shown = waitForRewards();
  ASSERT_NE(shown, nullptr);
  // The closing was reported twice, yet the reward must arrive exactly once.
  EXPECT_EQ(held(), heldBefore + reward->getHaveNum());
  EXPECT_EQ(game->getRunesScore(1), runes + amounts[0]);
  EXPECT_EQ(game->getPetBook(1), petBooks + amounts[1]);
  EXPECT_EQ(clearBagDialog(), nullptr);
}

using EndlessSettlementLanguages = modes_test::InLanguages<EndlessSettlement>;

TEST_P(EndlessSettlementLanguages, TheBoxAndTheRewardsPassTheScreenCheck)
{
  // A lost run, so the screens show the other half of the row than the tests above.
  open(45, false);
  test_support::checkShot(driver, "endless_settlement", GetParam().code);
  tapBox();
  // The second shot needs the reward dialog on screen, so a timeout ends the test here.
  ASSERT_NE(waitForRewards(), nullptr);
  test_support::checkShot(driver, "endless_settlement_rewards", GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Languages, EndlessSettlementLanguages,
                         ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
