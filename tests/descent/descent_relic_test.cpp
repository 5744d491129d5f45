// A seeded relic run played by the bot: the ruins door's screen takes the day from the local time
// server and starts relic 1 in mode 5 in the dungeon scene, the run ends (a fall or a return
// scroll) back on the island, and the arrival settles it once into rune-block pieces.
#include "DescentBot.h"

#include "../town_buildings/BuildingFixture.h"
#include "../web/ServicesFixture.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "ghost/GhostRelicLayer.h"
#include "ghost/GhostRelicManager.h"
#include "runeblocks/TetrisManager.h"
#include "town/NpcTriggerScreens.h"

#include <gtest/gtest.h>

USING_NS_CC;
using namespace town_buildings;

namespace {

constexpr int kDecisions = 1500;
constexpr int kRuinsDoor = 10300;
constexpr int kIslandFloor = 200000;
// 2027-01-04 12:00:00 UTC.
constexpr long long kNoon = 1799064000;

TEST(DescentRelic, ASeededRelicRunFromTheRuinsDoorBackToItsSettlement)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  std::unique_ptr<services::ServicesServer> services = web_test::startServicesAt(kNoon);
  ASSERT_TRUE(services);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  RandomSource::getInstance()->seed(43);
  GameController* game = GameController::getInstance();
  GhostRelicManager* relics = GhostRelicManager::getInstance();
  const int blocksBefore = TetrisManager::getInstance()->getBagTetrisCount();

  Node* ruins = NpcTriggerScreens::create(NpcTriggerScreens::Screen::GhostRelic, kRuinsDoor, nullptr);
  ASSERT_NE(ruins, nullptr);
  Director::getInstance()->getRunningScene()->addChild(ruins, GhostRelicLayer::kScreenZ);
  for (int i = 0; i < 600 && !road.driver().findNode("GhostRelicStart"); ++i) road.driver().step();
  auto* start = dynamic_cast<MenuItem*>(road.driver().findNode("GhostRelicStart"));
  ASSERT_NE(start, nullptr) << "the list came with the time server's answer";
  ASSERT_EQ(relics->runsLeft(), 2);
  start->activate();
  ASSERT_TRUE(road.waitFor("GameLayer", 30)) << "the relic run loads";
  road.driver().step(60);
  ASSERT_EQ(game->getChooseVornMode(), GhostRelicManager::kMode);
  EXPECT_EQ(descent::DescentBot::floor(), 1);
  EXPECT_EQ(relics->playTimes, 1);

  descent::DescentBot bot(road.driver());
  bool left = false;
  for (int i = 0; i < kDecisions && !left && descent::DescentBot::floor() == 1; ++i) {
    const descent::Move move = bot.decide();
    if (move == descent::Move::Dead || move == descent::Move::Left) left = true;
  }
  if (!left && descent::DescentBot::floor() == 1) {
    for (int i = 0; i < 900 && !bot.onDungeonScreen(); ++i) road.driver().step();
    ASSERT_TRUE(bot.settle());
    EquipmentManager* goods = EquipmentManager::getInstance();
    Vector<GoodsData*> scroll;
    scroll.pushBack(goods->createGoodsData(GhostRelicManager::kMode, descent::kReturnScroll, true, false));
    ASSERT_TRUE(goods->addGoodsList(GhostRelicManager::kMode, scroll, true));
    (void)bot.readReturnScroll();
  }
  // A fallen hero gives up when the revive dialog asks; the run ends back on the island's floor.
  for (int i = 0; i < 2400 && !(descent::DescentBot::floor() == kIslandFloor && road.driver().findNode("GameLayer")); ++i) {
    auto* giveUp = dynamic_cast<MenuItem*>(road.driver().findNode("GiveUpButton"));
    if (giveUp && giveUp->isEnabled() && giveUp->isVisible()) giveUp->activate();
    road.driver().step();
  }
  ASSERT_EQ(descent::DescentBot::floor(), kIslandFloor) << "the run ends back on the island";
  road.driver().step(120);
  // Settled once: at least the loss's piece of rarity 1, the run's end saved, normal mode again.
  EXPECT_EQ(relics->gameOver, 0);
  EXPECT_EQ(game->getChooseVornMode(), GhostRelicManager::kNormalMode);
  EXPECT_GE(TetrisManager::getInstance()->getBagTetrisCount(), blocksBefore + 1);
  const int settled = TetrisManager::getInstance()->getBagTetrisCount();
  road.driver().step(120);
  EXPECT_EQ(TetrisManager::getInstance()->getBagTetrisCount(), settled) << "not settled again";
  services->stop();
}

}  // namespace
