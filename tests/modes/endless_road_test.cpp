// The endless dungeon as the player reaches it: from the town's crack through the keeper's pop-up,
// the entry screen and a stage into a real run of the endless mode, back to town by a return
// scroll and through the settlement's box, with the ticket and the rewards saved.
#include "../descent/DescentBot.h"
#include "../town_buildings/BuildingFixture.h"

#include "data/DataController.h"
#include "dungeon/model/MapManager.h"
#include "items/EquipmentManager.h"
#include "modes/DifficultBtnCell.h"
#include "modes/EndlessCell.h"
#include "modes/EndlessGameOverLayer.h"
#include "modes/EndlessLoginInformLayer.h"
#include "state/GameController.h"
#include "town/TownsInfiniteVornLayer.h"
#include "ui/TipsLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <gtest/gtest.h>

// One test walks the whole route, and each stop sets up the next, so a missing screen or node ends
// it at once while the checks on values mostly let it go on. Progress is written straight into
// GameController; the screens are then worked by taps at world positions taken from live nodes.
// The scroll home is the exception: it is put into the bag and read by the bot.
USING_NS_CC;
using namespace town_buildings;
using Kind = TownsBuildingLayer::Kind;

namespace {

constexpr int kReturnScroll = 90003;

// The middle is taken in the node's own space and then converted, so the offsets and scales of its
// parents, such as a scrolled list, are included.
Vec2 centreOf(Node* node)
{
  const Size size = node->getContentSize();
  return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// The box's middle counts as an offset from the popup's position: a popup at (100, 50) with a box
// centred on (-20, 10) gives (80, 60) in the parent's space, which is then converted.
Vec2 popupBox(spine::SkeletonAnimation* popup, const char* box)
{
  const Rect rect = popup->getAttachmentBoundingBox(box);
  return popup->getParent()->convertToWorldSpace(popup->getPosition() + Vec2(rect.getMidX(), rect.getMidY()));
}

}  // namespace

TEST(EndlessRoad, ATicketBuysARealEndlessRunThatEndsInItsSettlement)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  game->setUnlockDailyDuplicate(true);
  // Adding the difference gives exactly 2 tickets whatever was held: with 5 it adds -3.
  game->addEndlessScore(2 - game->getEndlessScore());
  game->setUnlockDifficulty(1, 2);
  const int runes = game->getRunesScore(1);

  auto* crack = dynamic_cast<TownsInfiniteVornLayer*>(town->getBuilding(Kind::InfiniteVorn));
  ASSERT_NE(crack, nullptr);
  face(road, town, 5);
  road.driver().tap(boxCentre(crack, "bound_1"));
  road.driver().step(2);
  ASSERT_NE(crack->getEndlessPopup(), nullptr);
  road.driver().tap(popupBox(crack->getEndlessPopup(), "toucharea_left"));
  ASSERT_TRUE(road.waitFor(EndlessLoginInformLayer::kName, 2));
  // The board scales while it pops in, so tap positions are worked out after it has settled.
  road.driver().step(40);
  auto* entry = dynamic_cast<EndlessLoginInformLayer*>(road.driver().findNode(EndlessLoginInformLayer::kName));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getTicketLabel()->getString(), "2");

  EndlessCell* normal = nullptr;
  for (Node* node : entry->getEntries()) {
    if (auto* cell = dynamic_cast<EndlessCell*>(node); cell && cell->getType() == ENDLESS_CELL_NORMAL) normal = cell;
  }
  ASSERT_NE(normal, nullptr);
  road.driver().tap(centreOf(normal->getBanner()));
  road.driver().step(5);
  ASSERT_NE(entry->getStageNode(), nullptr);
  // Rows run from the top, and a locked row is a placeholder of another type, so the cast also
  // proves that stage 1 is open.
  auto* stageOne = dynamic_cast<DifficultBtnCell*>(entry->getStageRows()->getChildren().at(0));
  ASSERT_NE(stageOne, nullptr) << "the passed first difficulty opens ten stages";
  road.driver().tap(centreOf(stageOne));

  ASSERT_TRUE(road.waitFor("GameLayer", 20)) << "the endless run loads";
  road.driver().step(60);
  EXPECT_EQ(game->getChooseVornMode(), 3);
  EXPECT_EQ(game->getCurrentFloor(), 1);
  EXPECT_EQ(game->getEndlessScore(), 1) << "one ticket a run";
  EXPECT_EQ(DataController::getEndlessDifficulty(), 1);
  ASSERT_NE(GameLogic::getInstance()->getHero(), nullptr);

  // Home by a return scroll, as a player leaves with what was found.
  EquipmentManager* goods = EquipmentManager::getInstance();
  // The Vector retains the scroll, which keeps it alive until the bag has taken it.
  Vector<GoodsData*> scroll;
  scroll.pushBack(goods->createGoodsData(3, kReturnScroll, true, false));
  ASSERT_TRUE(goods->addGoodsList(3, scroll, true));
  descent::DescentBot bot(road.driver());
  ASSERT_TRUE(bot.readReturnScroll());
  ASSERT_TRUE(road.waitFor(EndlessGameOverLayer::kName, 10)) << "the town opens the endless settlement";
  road.driver().step(40);
  // The town's first arrival past floor 1 tells the prologue first: read, as a player would.
  (void)test_support::passStoryScreens(road.driver());
  auto* over = dynamic_cast<EndlessGameOverLayer*>(road.driver().findNode(EndlessGameOverLayer::kName));
  ASSERT_NE(over, nullptr);
  const Rect box = over->boxRect();
  road.driver().tap(Vec2(box.getMidX(), box.getMidY()));
  ASSERT_TRUE(road.waitFor("EndlessRewardDialog", 4));
  EXPECT_GE(game->getCurrencyFromDb(GameController::Currency::RunesScore, 1, false), runes + 1)
      << "every settlement row gives at least one book";
  // Settling takes the saved mode from the run's 3 back to 1.
  EXPECT_EQ(game->getChooseVornModeFromDb(), 1);
  EXPECT_FALSE(game->getNeedShowEndlessModeGameOver());
}
