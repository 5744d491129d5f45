// A camp event's outcome moves the camp's own view: refresh type 3 shakes it, and the step that
// leaves for the ghost island stops its ring first.
#include "TownScreenSupport.h"

#include "dungeon/events/VornEventManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "shop/RedeemManageLayer.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <gtest/gtest.h>

namespace {

using namespace townscreen;

constexpr int kOption = 2100990;
constexpr int kShakingResult = 3000991;
constexpr int kIslandResult = 3000992;
constexpr int kHandInResult = 3000993;
constexpr int kAwardOption = 2100994;
constexpr int kAwardResult = 3000994;
constexpr int kAwardIndex = 9;
constexpr int kRewardSound = 148;
constexpr int kBagList = 1000;
constexpr int kHelmet = 20001;
// A shake is five rounds of four 0.04 s moves of 5 points, and one move back.
constexpr float kShakeStep = 0.04f;
constexpr int kShakeMoves = 5 * 4 + 1;
constexpr float kAmplitude = 5.0f;

ValueVector ints(std::initializer_list<int> values)
{
  ValueVector out;
  for (int value : values) out.push_back(Value(value));
  return out;
}

ValueMap resultRow(int refresh, std::initializer_list<int> types, std::initializer_list<int> values)
{
  return ValueMap{{"refresh_type", Value(refresh)},          {"description", Value("900200")},
                  {"button_type", Value(1)},                 {"result_type_list", Value(ints(types))},
                  {"result_value_list", Value(ints(values))}};
}

TEST(CampEventView, AShakingOutcomeShakesTheCampAndLeavingForTheIslandStopsTheRing)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  ASSERT_TRUE(town->isCampRole());
  VornEventManager* events = VornEventManager::getInstance();
  ValueMap trends = events->getPlotTrendMap();
  trends[std::to_string(kOption)] = Value(ValueMap{{"probability_list", Value(ints({100}))}, {"result_list", Value(ints({kShakingResult}))}});
  ValueMap results = events->getPlotResultMap();
  results[std::to_string(kShakingResult)] = Value(resultRow(3, {11}, {1}));
  results[std::to_string(kIslandResult)] = Value(resultRow(0, {150}, {0}));
  events->setTables(events->getEventCreateMap(), events->getEventMap(), std::move(trends), std::move(results), {});

  const Vec2 rest = town->getPosition();
  events->applyEventResult(Vec2::ZERO, kOption);
  float farthest = 0;
  int frames = 0;
  const float frame = 1.0f / 60;
  for (; frames < 120 && (frames == 0 || town->getNumberOfRunningActions() > 0); ++frames) {
    road.driver().step();
    const Vec2 moved = town->getPosition() - rest;
    farthest = std::max({farthest, std::fabs(moved.x), std::fabs(moved.y)});
  }
  EXPECT_NEAR(farthest, kAmplitude, 0.01f);
  EXPECT_NEAR(frames * frame, kShakeMoves * kShakeStep, 3 * frame) << frames << " frames";
  EXPECT_EQ(town->getPosition(), rest);

  // Before the step the ring turns under a drag; once the camp is being left it does not.
  ASSERT_TRUE(town->ringTouchBegan(Vec2(300, 600)));
  town->ringTouchEnded();
  road.driver().step(60);
  events->analysisPlotResult(Vec2::ZERO, kIslandResult);
  EXPECT_EQ(GameController::getInstance()->getCurrentFloor(), 200000);
  EXPECT_FALSE(town->ringTouchBegan(Vec2(300, 600)));
}

// A mission handed in without a feature of its own still shows an unlock popup that waits in the
// queue and builds the town's column again; taking a mission does neither.
TEST(CampEventView, AHandInWithoutAFeatureShowsAQueuedPopupAndRebuildsTheColumn)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  VornEventManager* events = VornEventManager::getInstance();
  npcs->setMissionIndex(ValueMap{});
  game->setIsGivenIsFirstPayGift(true);
  game->setIsRefillGiftPack(false);
  struct Case {
    int stepType;
    bool handIn;
  };
  for (const Case c : {Case{132, true}, Case{134, true}, Case{131, false}}) {
    SCOPED_TRACE(c.stepType);
    npcs->reset();
    game->setUnlockPet(false);
    town->createRightTopNode();
    ASSERT_EQ(road.driver().findNode(TownsRootLayer::kGiftFrame), nullptr) << "no refill pack before pets";
    game->setUnlockPet(true);  // the column is not built again by this
    npcs->pushUnlock(UNLOCK_HOME);
    ValueMap results = events->getPlotResultMap();
    results[std::to_string(kHandInResult)] = Value(resultRow(0, {c.stepType}, {1005}));
    events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), std::move(results), {});
    events->analysisPlotResult(Vec2::ZERO, kHandInResult);
    EXPECT_EQ(road.driver().findNode(TownsNPCManager::kPopupName) != nullptr, c.handIn);
    EXPECT_EQ(npcs->unlockQueue().empty(), c.handIn);
    EXPECT_EQ(road.driver().findNode(TownsRootLayer::kGiftFrame) != nullptr, c.handIn);
    road.driver().step(TownsNPCManager::kPopupSeconds * 60 + 2);
  }
}

int ownedCount(int goodsId)
{
  int count = 0;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kBagList)) {
    if (goods->getGoodsId() == goodsId) count += goods->getHaveNum();
  }
  return count;
}

// A camp event's goods award goes through the reward queue: into the bag under its popup, or,
// with the bag full, the queue's bag-full choice; the reward's sound plays in both cases.
TEST(CampEventView, AGoodsAwardShowsTheQueuedPopupOrTheBagFullChoiceWithItsSound)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // The bundle's award index names no pool of the bundle's award pools: this one names pool
  // 8000001 (potions, fine and rare goods) for every difficulty and depth.
  const std::string folder = std::string(std::getenv("VORN_DATA_DIR")) + "/campAward";
  std::filesystem::create_directories(folder);
  ValueVector pools;
  for (int band = 0; band < 10; ++band) pools.push_back(Value("8000001"));
  ValueMap row;
  for (int difficulty = 1; difficulty <= 4; ++difficulty) row["award" + std::to_string(difficulty)] = Value(pools);
  ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(ValueMap{{std::to_string(kAwardIndex), Value(row)}},
                                                            folder + "/vornEventAwardIndex.plist"));
  const std::vector<std::string> searchPaths = FileUtils::getInstance()->getSearchPaths();
  FileUtils::getInstance()->addSearchPath(folder, true);
  struct RestorePaths {
    std::vector<std::string> paths;
    ~RestorePaths() { FileUtils::getInstance()->setSearchPaths(paths); }
  } restorePaths{searchPaths};
  VornEventManager* events = VornEventManager::getInstance();
  // The option the player chooses leads to the award step.
  ValueMap trends = events->getPlotTrendMap();
  trends[std::to_string(kAwardOption)] = Value(ValueMap{{"probability_list", Value(ints({100}))}, {"result_list", Value(ints({kAwardResult}))}});
  ValueMap results = events->getPlotResultMap();
  results[std::to_string(kAwardResult)] = Value(resultRow(0, {31}, {kAwardIndex}));
  events->setTables(events->getEventCreateMap(), events->getEventMap(), std::move(trends), std::move(results), {});
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  const auto rewardSounds = [&sounds] { return std::count(sounds.begin(), sounds.end(), kRewardSound); };

  events->applyEventResult(Vec2::ZERO, kAwardOption);
  road.driver().step(2);
  auto* popup = dynamic_cast<TipsLayer*>(road.driver().findNode(RedeemManageLayer::kRewardDialogName));
  ASSERT_NE(popup, nullptr) << "the award shows the reward popup";
  ASSERT_EQ(popup->goodsContent.goods.size(), 1u);
  const int awarded = popup->goodsContent.goods[0];
  EXPECT_EQ(ownedCount(awarded), 1) << "one piece of goods " << awarded << " in the bag";
  EXPECT_EQ(rewardSounds(), 1);
  ASSERT_TRUE(road.tap("ConfirmButton"));
  EXPECT_EQ(road.driver().findNode(RedeemManageLayer::kRewardDialogName), nullptr);

  // A full bag: the queue offers to make room; the sound plays all the same. The first award
  // leaves first, so the second finds no stack of its own to join.
  EquipmentManager* bag = EquipmentManager::getInstance();
  const auto removeAll = [bag](int goodsId) {
    const cocos2d::Vector<GoodsData*> owned = bag->getGoodsVec(kBagList);
    for (GoodsData* goods : owned) {
      if (goods->getGoodsId() == goodsId) {
        ASSERT_TRUE(bag->removeGoods(goods));
      }
    }
  };
  removeAll(awarded);
  while (!bag->isBagFull()) {
    GoodsData* helmet = bag->createGoodsData(1, kHelmet, true, false);
    ASSERT_NE(helmet, nullptr);
    ASSERT_TRUE(bag->addGoods(1, helmet, true));
  }
  const ssize_t recordsBefore = bag->getGoodsVec(kBagList).size();
  events->applyEventResult(Vec2::ZERO, kAwardOption);
  road.driver().step(2);
  auto* choice = dynamic_cast<TipsLayer*>(road.driver().findNode(RedeemManageLayer::kBagFullDialogName));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->goodsContent.goods.size(), 1u);
  EXPECT_EQ(road.driver().findNode(RedeemManageLayer::kRewardDialogName), nullptr);
  EXPECT_EQ(rewardSounds(), 2);
  EXPECT_EQ(bag->getGoodsVec(kBagList).size(), recordsBefore) << "nothing enters a full bag";
  SoundController::setRequestListener({});
  ASSERT_TRUE(road.tap("CancelButton"));
  removeAll(kHelmet);
}

}  // namespace
