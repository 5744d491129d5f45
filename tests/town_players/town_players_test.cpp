// Other players' heroes in the town reached through the loading screen: one node per record on the
// ring, hidden on the way to the pond, and the taps that open (or do not open) a player's details.
#include "../road/RoadDriver.h"

#include "actors/Hero.h"
#include "bag/HeroPanel.h"
#include "app/LoadingLayer.h"
#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/GamePlayerDetailLayer.h"
#include "hero/HeroUserNode.h"
#include "state/GameController.h"
#include "hero/GamePlayer.h"
#include "net/CloudStorageManager.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <filesystem>

USING_NS_CC;

namespace {

TownsRootLayer* reachTown(RoadDriver& road)
{
  if (!road.reachStartScreen()) return nullptr;
  GameController::getInstance()->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setIsCrash(false);
  DataController::setNeedShowBlackText(false);  // the opening story has its own test
  // A player-list callback left by the screen before must not reach the town.
  CloudStorageManager::getInstance()->setPendingCallback([](const std::vector<GamePlayer*>&) {});
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  if (!road.waitFor("TownsRootLayer", 12)) return nullptr;
  road.driver().step(40);
  return TownsRootLayer::getInstance();
}

std::vector<HeroUserNode*> playerNodes()
{
  std::vector<HeroUserNode*> nodes;
  for (Node* node : GameLogic::getInstance()->getObjectArray()) nodes.push_back(static_cast<HeroUserNode*>(node));
  return nodes;
}

// Turns a node so that its hero stands at a world angle (degrees from straight up) on the ring.
void placeAt(TownsRootLayer* town, HeroUserNode* node, float angle)
{
  node->setRotation(angle - town->getWheel()->getRotation());
}

// The tapped hero at its base height, between the gate and the building to its right, clear of
// their tap areas (which it leaves to them); the others out of the way.
HeroUserNode* standClear(TownsRootLayer* town, const std::vector<HeroUserNode*>& nodes)
{
  HeroUserNode* node = nodes.at(0);
  node->getHero()->figureNode()->setPositionY(HeroUserNode::kHeroBaseY);
  for (HeroUserNode* other : nodes) placeAt(town, other, other == node ? 40 : -40);
  return node;
}

GamePlayerDetailLayer* openDetails(TownsRootLayer* town)
{
  for (Node* child : town->getChildren()) {
    if (auto* details = dynamic_cast<GamePlayerDetailLayer*>(child)) return details;
  }
  return nullptr;
}

void closeDetails(RoadDriver& road, TownsRootLayer* town)
{
  while (GamePlayerDetailLayer* details = openDetails(town)) details->removeFromParent();
  road.driver().step(1);
}

// Taps that miss a hero would reach the buildings and the ring behind it (a gate tap leaves the
// town); the rule cases keep those still.
void stillBuildingsAndRing(TownsRootLayer* town)
{
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  using Kind = TownsBuildingLayer::Kind;
  for (Kind kind : {Kind::Vorn, Kind::DreamVorn, Kind::Shop, Kind::Smithy, Kind::Warehouse, Kind::Mission,
                    Kind::InfiniteVorn}) {
    if (TownsBuildingLayer* building = town->getBuilding(kind)) dispatcher->pauseEventListenersForTarget(building, true);
  }
  dispatcher->pauseEventListenersForTarget(town, false);
}

class TownPlayers : public ::testing::Test {
 protected:
  void SetUp() override
  {
    town = reachTown(road);
    ASSERT_NE(town, nullptr);
    // The road driver keeps them aside for the building taps of other tests.
    town->setPlayerNodesVisible(true);
  }
  RoadDriver road;
  TownsRootLayer* town = nullptr;
};

TEST_F(TownPlayers, TheTownShowsOneNodePerRecordOnItsRing)
{
  EXPECT_FALSE(CloudStorageManager::getInstance()->hasPendingCallback()) << "the loading screen empties the slot";
  const auto nodes = playerNodes();
  ASSERT_EQ(nodes.size(), 4u) << "one per record of the players' table";
  for (HeroUserNode* node : nodes) {
    ASSERT_NE(node->getHero(), nullptr);
    EXPECT_EQ(node->getParent(), town->getWheel());
    EXPECT_EQ(node->getLocalZOrder(), static_cast<int>(999 - node->getHero()->figureNode()->getPositionY()));
    EXPECT_TRUE(node->isVisible());
  }
  town->moveToFishPond();
  for (HeroUserNode* node : nodes) EXPECT_FALSE(node->isVisible()) << "hidden with the ring's walk to the pond";
  town->exitFishPond();
  road.driver().step(120);
  for (HeroUserNode* node : nodes) EXPECT_TRUE(node->isVisible()) << "shown again back on the ring";

  const float angles[] = {-24, -9, 9, 24};
  for (size_t i = 0; i < nodes.size(); ++i) placeAt(town, nodes[i], angles[i]);
  road.driver().step(3);
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  road.driver().saveFrame(folder + "/town_players.png");
  // Set down on the townspeople, the walkers step off them and their name plates within seconds
  // and stand clear of every place they keep off.
  road.driver().step(240);
  for (HeroUserNode* node : nodes) {
    const Rect box = node->tapRectAt(node->getRotation());
    for (const Rect& area : town->walkerKeepOffAreas()) {
      EXPECT_FALSE(box.intersectsRect(area)) << node->getPlayer()->getNickName() << " at " << node->getRotation();
    }
  }
  road.driver().saveFrame(folder + "/town_players_settled.png");
}

TEST_F(TownPlayers, OnlyAStillTapOnAVisibleUnlockedHeroOpensItsPlayer)
{
  const auto nodes = playerNodes();
  ASSERT_FALSE(nodes.empty());
  HeroUserNode* node = standClear(town, nodes);
  stillBuildingsAndRing(town);
  road.driver().step(1);

  struct Case {
    const char* what;
    Vec2 start;  // from the rectangle's lower left corner
    Vec2 move;
    bool opens;
  };
  // The rectangle is 100 wide and 160 high from the hero's x - 50 and its feet.
  const Case cases[] = {
      {"still", {50, 40}, {0, 0}, true},
      {"5 points on x", {50, 40}, {5, 0}, true},
      {"5 points on y", {50, 40}, {0, -5}, true},
      {"6 points on x", {50, 40}, {6, 0}, false},
      {"6 points on y", {50, 40}, {0, 6}, false},
      {"on the left edge", {0, 40}, {0, 0}, true},
      {"just left of the edge", {-1, 40}, {0, 0}, false},
      {"just above the top", {50, 161}, {0, 0}, false},
  };
  for (const Case& c : cases) {
    const Rect rect = node->tapRect();
    const Vec2 start = rect.origin + c.start;
    ASSERT_FALSE(town->hasBuildingTapAreaAt(start)) << c.what << ": no building's tap area under the hero";
    road.driver().touchDown(start);
    road.driver().touchMove(start + c.move);
    road.driver().touchUp(start + c.move);
    GamePlayerDetailLayer* details = openDetails(town);
    EXPECT_EQ(details != nullptr, c.opens) << c.what;
    if (details) {
      EXPECT_EQ(details->getGamePlayer(), node->getPlayer()) << c.what;
      EXPECT_EQ(details->getLocalZOrder(), 999);
      for (HeroUserNode* other : nodes) EXPECT_TRUE(other->isTouchMoved()) << "the town's taps are locked";
    }
    closeDetails(road, town);
  }
}

TEST_F(TownPlayers, LockedOrHiddenHeroesOpenNothing)
{
  const auto nodes = playerNodes();
  HeroUserNode* node = standClear(town, nodes);
  stillBuildingsAndRing(town);
  road.driver().step(1);
  const Vec2 onHero = node->tapRect().origin + Vec2(50, 40);

  road.driver().touchDown(onHero);
  town->lockTownTouches();
  road.driver().touchUp(onHero);
  EXPECT_EQ(openDetails(town), nullptr) << "a dialog opened during the touch";
  road.driver().tap(onHero);
  EXPECT_NE(openDetails(town), nullptr) << "a new touch clears the lock";
  closeDetails(road, town);

  node->setVisible(false);
  road.driver().tap(onHero);
  EXPECT_EQ(openDetails(town), nullptr) << "a hidden hero";
  node->setVisible(true);
}

TEST_F(TownPlayers, TheDetailsOpenOverTheTownAndATapOutsideClosesThem)
{
  const auto nodes = playerNodes();
  HeroUserNode* node = standClear(town, nodes);
  road.driver().step(1);
  road.driver().tap(node->tapRect().origin + Vec2(50, 40));
  road.driver().step(5);
  GamePlayerDetailLayer* details = openDetails(town);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->getHeroPanel()->getAdapter().size(), node->getPlayer()->getEquipments().size());
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  road.driver().saveFrame(folder + "/town_player_details.png");
  const Rect paper = details->getPaper()->getBoundingBox();
  road.driver().tap(Vec2(paper.getMidX(), paper.getMinY() - 5));
  road.driver().step(1);
  EXPECT_EQ(openDetails(town), nullptr);
}

// A hero walking in front of the dungeon gate keeps what the gate's tap area leaves it: a tap on
// the gate goes through the hero to the gate, one on the hero below it opens its player.
TEST_F(TownPlayers, AHeroInFrontOfTheGateLetsTheGateTakeItsTaps)
{
  const auto nodes = playerNodes();
  ASSERT_FALSE(nodes.empty());
  HeroUserNode* node = nodes.front();
  for (HeroUserNode* other : nodes) placeAt(town, other, other == node ? 0 : -40);
  node->getHero()->figureNode()->setPositionY(HeroUserNode::kHeroBaseY);
  road.driver().step(1);
  Node* entrance = road.driver().findNode("DungeonEntrance");
  ASSERT_NE(entrance, nullptr);
  const Vec2 gateOrigin = entrance->getParent()->convertToWorldSpace(entrance->getPosition());
  const Rect gate(gateOrigin, entrance->getContentSize());
  const Rect hero = node->tapRect();
  ASSERT_LT(hero.getMinY(), gate.getMinY()) << "the hero's feet stand below the gate's area";
  ASSERT_GT(hero.getMaxY(), gate.getMinY() + 20) << "and its body in front of it";
  ASSERT_TRUE(gate.containsPoint(Vec2(hero.getMidX(), gate.getMinY() + 10)));

  road.driver().tap(Vec2(hero.getMidX(), (hero.getMinY() + gate.getMinY()) / 2));
  GamePlayerDetailLayer* details = openDetails(town);
  ASSERT_NE(details, nullptr) << "the hero's feet are its own";
  EXPECT_EQ(details->getGamePlayer(), node->getPlayer());
  closeDetails(road, town);

  road.driver().tap(Vec2(hero.getMidX(), gate.getMinY() + 10));
  EXPECT_EQ(openDetails(town), nullptr) << "a tap on the gate opens no player";
  EXPECT_TRUE(road.waitFor("LoadingLayer", 3)) << "the gate leaves for the dungeon";
}

// The portal to the dream mode takes the other players' heroes off the ring with the normal gate,
// and the dream gate's portal back brings them again.
// The town takes its players' nodes along as it goes; the loading screen back to the town, which
// enters only once the old town is gone, draws the next town's players.
TEST_F(TownPlayers, LeavingTheTownEmptiesItsPlayersAndTheWayBackDrawsNewOnes)
{
  const auto old = playerNodes();
  ASSERT_EQ(old.size(), 4u);
  // Into a run: that loading draws no players.
  Director::getInstance()->replaceScene(LoadingLayer::createScene(1));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  EXPECT_EQ(TownsRootLayer::getInstance(), nullptr) << "the town is gone";
  EXPECT_EQ(GameLogic::getInstance()->getObjectArrayCount(), 0) << "its players went with it";

  // Straight from the town to the loading back to it.
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  TownsRootLayer* next = TownsRootLayer::getInstance();
  ASSERT_NE(next, nullptr);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  EXPECT_EQ(GameLogic::getInstance()->getObjectArrayCount(), 4) << "the old town's going did not empty the new list";
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  road.driver().step(5);
  const auto drawn = playerNodes();
  ASSERT_EQ(drawn.size(), 4u);
  for (HeroUserNode* node : drawn) EXPECT_EQ(node->getParent(), TownsRootLayer::getInstance()->getWheel());
}

TEST_F(TownPlayers, TheDreamModeHidesThemAndTheWayBackShowsThemAgain)
{
  const auto nodes = playerNodes();
  ASSERT_FALSE(nodes.empty());
  // Out of the way of the gates' tap areas.
  for (HeroUserNode* node : nodes) placeAt(town, node, -40);
  GameController* game = GameController::getInstance();
  game->setUnlockVornMode(1);
  game->setUnlockDifficulty(1, 2);  // the portal opens the dream mode from the second difficulty
  const auto boxCentre = [](TownsBuildingLayer* building, const char* box) {
    const Rect rect = building->getSkeleton()->getAttachmentBoundingBox(box);
    return building->convertToWorldSpace(Vec2(rect.getMidX(), rect.getMidY()));
  };
  TownsBuildingLayer* gate = town->getBuilding(TownsBuildingLayer::Kind::Vorn);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->getLocalZOrder(), 1) << "the descent's gate on the ring";
  road.driver().tap(boxCentre(gate, "bound_5"));
  road.driver().step(90);
  ASSERT_EQ(game->getChooseVornMode(), 2);
  for (HeroUserNode* node : nodes) EXPECT_FALSE(node->isVisible()) << "no other player in the dream";

  TownsBuildingLayer* dream = town->getBuilding(TownsBuildingLayer::Kind::DreamVorn);
  ASSERT_NE(dream, nullptr);
  EXPECT_EQ(dream->getLocalZOrder(), 3) << "the dream's gate over the ring's other buildings";
  EXPECT_EQ(town->getBuilding(TownsBuildingLayer::Kind::Vorn), nullptr);
  // The switch's veil keeps every touch until it has played.
  for (int frame = 0; frame < 600 && road.driver().findNode("TownTranslateEffect"); ++frame) road.driver().step(1);
  ASSERT_EQ(road.driver().findNode("TownTranslateEffect"), nullptr);
  road.driver().tap(boxCentre(dream, "bound_01"));
  road.driver().step(90);
  ASSERT_EQ(game->getChooseVornMode(), 1);
  for (HeroUserNode* node : nodes) EXPECT_TRUE(node->isVisible()) << "back with the normal descent";
  ASSERT_NE(town->getBuilding(TownsBuildingLayer::Kind::Vorn), nullptr);
  EXPECT_EQ(town->getBuilding(TownsBuildingLayer::Kind::Vorn)->getLocalZOrder(), 1);
}

}  // namespace
