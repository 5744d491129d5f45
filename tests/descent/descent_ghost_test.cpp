// A seeded ghost-island run played by the bot: the manor counts the entry on the local services
// server, the run plays the first boss level in mode 4 in the dungeon scene, a return scroll takes
// the hero back, and the arrival settles the run once.
#include "DescentBot.h"

#include "../town_buildings/BuildingFixture.h"
#include "../web/ServicesFixture.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "ghost/GhostManorLayer.h"
#include "ghost/GhostVornManager.h"
#include "items/MultifunctionControlManager.h"
#include "town/NpcTriggerScreens.h"

#include <gtest/gtest.h>

// Plays one whole run through the real scenes in a single test: log in, open the manor, play, come
// home, settle. Almost everything advances by stepping the road driver, so each wait is a loop
// with a step limit followed by an assertion. The game's state lives in singletons that the test
// and the scenes share, so values to compare later are read before the step that may change them.
// The two ways a run can end, a fall or a return scroll, meet again in one wait for the island.
USING_NS_CC;
using namespace town_buildings;

namespace {

constexpr int kDecisions = 1500;
// 2027-01-04 12:00:00 UTC.
constexpr long long kNoon = 1799064000;

// Depth-first search that tests a node before its children, so the first match in child order
// wins. A null root gives null, which lets the result go straight into a dynamic_cast.
Node* findUnder(Node* root, const std::string& name)
{
  if (!root) return nullptr;
  if (root->getName() == name) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findUnder(child, name)) return found;
  }
  return nullptr;
}

TEST(DescentGhost, ASeededGhostRunFromTheManorBackToItsSettlement)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  // Declared before the driver, so an early return from a failed assertion destroys the driver
  // first and the server after it.
  std::unique_ptr<services::ServicesServer> services = web_test::startServicesAt(kNoon);
  ASSERT_TRUE(services);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  RandomSource::getInstance()->seed(41);
  for (int i = 0; i < 600 && DataController::getWebUserID().empty(); ++i) road.driver().step();
  ASSERT_FALSE(DataController::getWebUserID().empty()) << "the game logged in";
  // The same instant the server was started with, so both sides agree on the day.
  DataController::setNetWorkTime(kNoon);
  GameController* game = GameController::getInstance();
  game->setMaxFloor(1, 20, 1);

  Node* manor = NpcTriggerScreens::create(NpcTriggerScreens::Screen::GhostManor, 9900, nullptr);
  ASSERT_NE(manor, nullptr);
  Director::getInstance()->getRunningScene()->addChild(manor, GhostManorLayer::kScreenZ);
  for (int i = 0; i < 600 && !findUnder(manor, "GhostManorChallenge"); ++i) road.driver().step();
  auto* challenge = dynamic_cast<MenuItem*>(findUnder(manor, "GhostManorChallenge"));
  ASSERT_NE(challenge, nullptr);
  GhostVornManager* ghosts = GhostVornManager::getInstance();
  ASSERT_FALSE(ghosts->getLevels().empty());
  // Kept by id because settling may replace the levels; the front entry need not be this boss
  // afterwards.
  const int firstBoss = ghosts->getLevels().front()->bossId;
  const int soulBefore = game->getSoulCurrency(1);
  challenge->activate();
  ASSERT_TRUE(road.waitFor("GameLayer", 30)) << "the ghost run loads";
  road.driver().step(60);
  ASSERT_EQ(game->getChooseVornMode(), GhostVornManager::kMode);
  EXPECT_EQ(services->value(services->pkOf(game->getPlayerMarkId()), GhostVornManager::kPlayKey), "1");
  EXPECT_EQ(descent::DescentBot::floor(), GhostVornManager::kFirstLevel);

  descent::DescentBot bot(road.driver());
  bool left = false;
  // Ends on a fall, on leaving, on a floor change or after 1500 decisions. The last two leave the
  // flag false and go home by scroll.
  for (int i = 0; i < kDecisions && !left && descent::DescentBot::floor() == GhostVornManager::kFirstLevel; ++i) {
    const descent::Move move = bot.decide();
    if (move == descent::Move::Dead || move == descent::Move::Left) left = true;
  }
  // Read before the wait for the island, while the run's levels are still in place. A level that
  // is already gone counts as no kill.
  const bool bossDied = ghosts->getLevelByBossId(firstBoss) && ghosts->getLevelByBossId(firstBoss)->bossIsDead;
  if (!left) {
    for (int i = 0; i < 900 && !bot.onDungeonScreen(); ++i) road.driver().step();
    ASSERT_TRUE(bot.settle());
    EquipmentManager* goods = EquipmentManager::getInstance();
    // The cocos2d Vector retains the new scroll, keeping it alive until it has been handed over.
    Vector<GoodsData*> scroll;
    scroll.pushBack(goods->createGoodsData(GhostVornManager::kMode, descent::kReturnScroll, true, false));
    ASSERT_TRUE(goods->addGoodsList(GhostVornManager::kMode, scroll, true));
    (void)bot.readReturnScroll();
  }
  // A fallen hero gives up when the revive dialog asks; the run ends back on the island's floor.
  constexpr int kIslandFloor = 200000;
  // Both conditions are needed: the floor number alone does not show that the scene is there.
  for (int i = 0; i < 2400 && !(descent::DescentBot::floor() == kIslandFloor && road.driver().findNode("GameLayer")); ++i) {
    auto* giveUp = dynamic_cast<MenuItem*>(road.driver().findNode("GiveUpButton"));
    if (giveUp && giveUp->isEnabled() && giveUp->isVisible()) giveUp->activate();
    road.driver().step();
  }
  ASSERT_EQ(descent::DescentBot::floor(), kIslandFloor) << "the run ends back on the island";
  road.driver().step(120);
  // Settled once: with a kill the reward was granted and nothing stays due; without, new levels.
  EXPECT_EQ(ghosts->gameOver, 0);
  EXPECT_FALSE(ghosts->hasDeadBoss());
  for (const auto& [source, text] : MultifunctionControlManager::getInstance()->dueRewards()) {
    EXPECT_NE(source, GhostVornManager::kDueSource) << text;
  }
  if (bossDied) {
    EXPECT_GT(game->getSoulCurrency(1), soulBefore) << "the kill paid its soul currency";
  }
  EXPECT_EQ(game->getChooseVornMode(), 1);
  services->stop();
}

}  // namespace
