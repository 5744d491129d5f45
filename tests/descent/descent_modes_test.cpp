// The side modes played by the bot from town: a short seeded endless run and a short seeded dream
// run, each bought at its entrance, played down one floor of its own dungeon, taken home by a
// return scroll and ended at its settlement, with what the settlement gives saved.
#include "DescentBot.h"

#include "../town_buildings/BuildingFixture.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "modes/DifficultBtnCell.h"
#include "modes/DreamGameOverLayerM.h"
#include "modes/EndlessCell.h"
#include "modes/EndlessGameOverLayer.h"
#include "modes/EndlessLoginInformLayer.h"
#include "modes/LoginInformLayer.h"
#include "town/TownsDreamVornLayer.h"
#include "town/TownsInfiniteVornLayer.h"
#include "town/TownsVornLayer.h"

#include <gtest/gtest.h>

USING_NS_CC;
using namespace town_buildings;
using Kind = TownsBuildingLayer::Kind;

namespace {

constexpr int kDecisions = 1500;

Vec2 centreOf(Node* node)
{
  const Size size = node->getContentSize();
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// The bot plays until the run leaves its first floor: down to the next one, from where a return
// scroll takes it home, or straight home when the stage ends there.
void descendOneFloorAndGoHome(RoadDriver& road, int mode)
{
  descent::DescentBot bot(road.driver());
  const int first = descent::DescentBot::floor();
  bool home = false;
  for (int i = 0; i < kDecisions && !home && descent::DescentBot::floor() == first; ++i) {
    const descent::Move move = bot.decide();
    ASSERT_NE(move, descent::Move::Dead) << "the first floor of the mode is not deadly";
    // Between two floors the dungeon screen is being built again.
    if (move == descent::Move::Left) {
      road.driver().step(30);
      home = road.driver().findNode("TownsRootLayer") != nullptr;
    }
  }
  ASSERT_TRUE(home || descent::DescentBot::floor() != first) << "the bot went down a floor";
  if (home) return;
  for (int i = 0; i < 900 && !bot.onDungeonScreen(); ++i) road.driver().step();
  ASSERT_TRUE(bot.settle());
  EquipmentManager* goods = EquipmentManager::getInstance();
  Vector<GoodsData*> scroll;
  scroll.pushBack(goods->createGoodsData(mode, descent::kReturnScroll, true, false));
  ASSERT_TRUE(goods->addGoodsList(mode, scroll, true));
  // The scroll leads home through the run's summary, or straight to town.
  if (!bot.readReturnScroll()) {
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 15)) << "the scroll took the hero home";
  }
}

class DescentModes : public ::testing::Test {
 protected:
  void SetUp() override { RoadDriver::useLanguage("en_US.UTF-8"); }
};

TEST_F(DescentModes, ASeededEndlessRunFromTheCrackToItsSettlement)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  RandomSource::getInstance()->seed(31);
  GameController* game = GameController::getInstance();
  game->setUnlockDailyDuplicate(true);
  game->addEndlessScore(1 - game->getEndlessScore());
  game->setUnlockDifficulty(1, 2);
  const int runes = game->getRunesScore(1);

  auto* crack = dynamic_cast<TownsInfiniteVornLayer*>(town->getBuilding(Kind::InfiniteVorn));
  ASSERT_NE(crack, nullptr);
  face(road, town, 5);
  road.driver().tap(boxCentre(crack, "bound_1"));
  road.driver().step(2);
  ASSERT_NE(crack->getEndlessPopup(), nullptr);
  spine::SkeletonAnimation* popup = crack->getEndlessPopup();
  const Rect left = popup->getAttachmentBoundingBox("toucharea_left");
  road.driver().tap(popup->getParent()->convertToWorldSpace(popup->getPosition() + Vec2(left.getMidX(), left.getMidY())));
  ASSERT_TRUE(road.waitFor(EndlessLoginInformLayer::kName, 2));
  road.driver().step(40);
  auto* entry = dynamic_cast<EndlessLoginInformLayer*>(road.driver().findNode(EndlessLoginInformLayer::kName));
  ASSERT_NE(entry, nullptr);
  EndlessCell* normal = nullptr;
  for (Node* node : entry->getEntries()) {
    if (auto* cell = dynamic_cast<EndlessCell*>(node); cell && cell->getType() == ENDLESS_CELL_NORMAL) normal = cell;
  }
  ASSERT_NE(normal, nullptr);
  road.driver().tap(centreOf(normal->getBanner()));
  road.driver().step(5);
  ASSERT_NE(entry->getStageNode(), nullptr);
  auto* stageOne = dynamic_cast<DifficultBtnCell*>(entry->getStageRows()->getChildren().at(0));
  ASSERT_NE(stageOne, nullptr);
  road.driver().tap(centreOf(stageOne));
  ASSERT_TRUE(road.waitFor("GameLayer", 20)) << "the endless run loads";
  road.driver().step(60);
  ASSERT_EQ(game->getChooseVornMode(), 3);
  EXPECT_EQ(game->getEndlessScore(), 0) << "the ticket paid for the run";

  descendOneFloorAndGoHome(road, 3);
  ASSERT_TRUE(road.waitFor(EndlessGameOverLayer::kName, 10)) << "the town opens the endless settlement";
  road.driver().step(40);
  // The town's first arrival past floor 1 tells the prologue first: read, as a player would.
  (void)test_support::passStoryScreens(road.driver());
  auto* over = dynamic_cast<EndlessGameOverLayer*>(road.driver().findNode(EndlessGameOverLayer::kName));
  ASSERT_NE(over, nullptr);
  const Rect box = over->boxRect();
  road.driver().tap(Vec2(box.getMidX(), box.getMidY()));
  ASSERT_TRUE(road.waitFor("EndlessRewardDialog", 4));
  EXPECT_GE(game->getCurrencyFromDb(GameController::Currency::RunesScore, 1, false), runes + 1);
  EXPECT_EQ(game->getChooseVornModeFromDb(), 1);
  EXPECT_FALSE(game->getNeedShowEndlessModeGameOver());
}

TEST_F(DescentModes, ASeededDreamRunFromTheDreamGateToItsSettlement)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  RandomSource::getInstance()->seed(47);
  GameController* game = GameController::getInstance();
  game->setUnlockDifficulty(1, 2);
  game->setGems(130);
  const int dreamScore = game->getDreamScore();

  // Through the normal entrance's portal to the dream gate.
  auto* entrance = dynamic_cast<TownsVornLayer*>(town->getBuilding(Kind::Vorn));
  ASSERT_NE(entrance, nullptr);
  face(road, town, 0);
  road.driver().tap(boxCentre(entrance, "bound_5"));
  road.driver().step(90);
  ASSERT_EQ(game->getChooseVornMode(), 2);
  auto* gate = dynamic_cast<TownsDreamVornLayer*>(town->getBuilding(Kind::DreamVorn));
  ASSERT_NE(gate, nullptr);
  road.driver().step(40);
  road.driver().tap(boxCentre(gate, "bound_1"));
  ASSERT_TRUE(road.waitFor(LoginInformLayer::kName, 2)) << "the gate opens the dream stage select";
  road.driver().step(20);
  auto* select = dynamic_cast<LoginInformLayer*>(road.driver().findNode(LoginInformLayer::kName));
  ASSERT_NE(select, nullptr);
  road.driver().tap(centreOf(select->getStartItem()));
  ASSERT_TRUE(road.waitFor("GameLayer", 20)) << "the dream run loads";
  road.driver().step(60);
  EXPECT_EQ(game->getChooseVornMode(), 2);
  EXPECT_EQ(game->getCurrentFloor(), 2001);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), 30) << "the descent cost 100 diamonds";

  descendOneFloorAndGoHome(road, 2);
  ASSERT_TRUE(road.waitFor(DreamGameOverLayerM::kName, 10)) << "the town opens the dream settlement";
  road.driver().step(40);
  auto* over = dynamic_cast<DreamGameOverLayerM*>(road.driver().findNode(DreamGameOverLayerM::kName));
  ASSERT_NE(over, nullptr);
  over->retain();
  // One floor down from the rest floor 2001: dream floor 1 or 2, 100.002 or 100.016 points, and
  // no goods below floor 21.
  const int reached = game->getReachDreamLandFloor();
  EXPECT_GE(reached, 1);
  EXPECT_LE(reached, 2);
  EXPECT_EQ(over->getScore(), 100);
  EXPECT_EQ(over->getBoxes().size(), 1u);
  EXPECT_EQ(game->getDreamScore(), dreamScore + over->getScore() + over->getBonus()) << "saved when the settlement opens";
  EXPECT_EQ(game->getMaxFloor(2, 1), reached);
  EXPECT_FALSE(game->getNeedShowDreamModeGameOver());
  const Rect box = over->boxRect(0);
  road.driver().tap(over->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
  road.driver().step(120);
  for (int i = 0; i < 4 && over->getParent(); ++i) {
    road.driver().tap(Vec2(5, 5));
    road.driver().step(120);
  }
  EXPECT_EQ(over->getParent(), nullptr) << "the settlement closes";
  over->release();
}

}  // namespace
