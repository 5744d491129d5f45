// Fishing at a dungeon pond: the pond NPC opens the screen, five catches fish it out, the tips
// panel buys the casts back for 50 diamonds, a refreshed pond that is fished out again only says
// so, and closing gives the item bar and the hero back.
#include "../item_bar/ItemBarTestSupport.h"

#include "SandboxAdClient.h"
#include "app/VideoWiring.h"
#include "data/HeaderStringConstants.h"
#include "services/IronSourceViewController.h"
#include "services/UPManager.h"
#include "dungeon/model/TileData.h"
#include "fishing/FishManager.h"
#include "fishing/FishPondLayer.h"
#include "fishing/FishTipsLayer.h"
#include "town/NPCNode.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "ui/TipsLayer.h"

#include <optional>

namespace {

constexpr int kPond = 9100;
constexpr int kFish = 30002;

// Sets a pond NPC beside the hero in a running dungeon and drives the fishing screen by its
// buttons. Tests write the catch counters straight into the tile and read the outcome from the
// tile, the FishManager state, the NPC's animation and the count of pond events.
class FishPond : public itembartest::ItemBarTest {
 protected:
  void SetUp() override
  {
    itembartest::ItemBarTest::SetUp();
    // The location lives in a singleton that outlasts the test, so TearDown sets it back to 1.
    GameController::getInstance()->setLocation(FishManager::kDungeonScene);
    DataController::setVornFishingPrizeClear(true);
    // Starts from a fresh manager, so no state or tables from an earlier test remain. The fish
    // tables have to be set after this, because they belong to the instance.
    FishManager::resetInstance();
    useSureFish();
    cell = heroCell() + cocos2d::Vec2(1, 0);
    // The NPC and this pointer share one cell, so changes made to the tile here are what the pond
    // sees when it is used.
    tile = MapManager::getInstance()->getTileData(cell);
    ASSERT_NE(tile, nullptr);
    npc = NPCNode::create(kPond, cell);
    ASSERT_NE(npc, nullptr);
    layer->getMapLayer()->addChild(npc);
    listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        FishPondLayer::kPondNpcEvent, [this](cocos2d::EventCustom*) { ++pondEvents; });
  }
  void TearDown() override
  {
    // The callback captures this fixture, so it must be gone before the fixture is destroyed.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    GameController::getInstance()->setLocation(1);
    itembartest::ItemBarTest::TearDown();
  }
  // Every cast at this depth draws one fish that is caught at the first reel tick; without an
  // award kind it gives coins.
  void useSureFish(std::optional<int> awardType = std::nullopt)
  {
    cocos2d::ValueMap ponds;
    cocos2d::ValueVector pool{cocos2d::Value(std::to_string(kFish))};
    cocos2d::ValueMap listed;
    listed["award_pool"] = cocos2d::Value(pool);
    // Tables are looked up by a key that includes the cast number and the floor, so the same
    // one-fish pool is stored under all four cast keys.
    for (int cast = 1; cast <= 4; ++cast) ponds[std::to_string(FishManager::pondKey(true, cast, 1, startFloor()))] = cocos2d::Value(listed);
    cocos2d::ValueMap sure;
    sure["weight"] = cocos2d::Value(1);
    // In milliseconds, so a bite comes 2.4 s after the cast.
    sure["wait_time"] = cocos2d::Value(2400);
    // The catch zone spans the whole track, which takes timing and luck out of the attempt.
    sure["green_bar"] = cocos2d::Value(10000);
    if (awardType) sure["award_type"] = cocos2d::Value(*awardType);
    cocos2d::ValueMap fishes;
    fishes[std::to_string(kFish)] = cocos2d::Value(sure);
    FishManager::getInstance()->setTables(ponds, fishes, {});
  }
  // The pond NPC's looping look.
  std::string pondLook() const
  {
    // The look plays on animation track 1. Without a skeleton or a current animation the result is
    // an empty string, so a comparison fails instead of crashing.
    spine::spTrackEntry* track = npc->getSkeleton() ? npc->getSkeleton()->getCurrent(1) : nullptr;
    return track && track->animation ? track->animation->name : "";
  }
  FishPondLayer* screen() const { return dynamic_cast<FishPondLayer*>(findUnder(layer)); }
  // Searches direct children only and returns the first match of either type. screen() looks under
  // the dungeon layer and panel() under the running scene; each then casts to its own type and
  // gives null when the match is of the other one.
  static cocos2d::Node* findUnder(cocos2d::Node* node)
  {
    for (cocos2d::Node* child : node->getChildren()) {
      if (dynamic_cast<FishPondLayer*>(child) || dynamic_cast<FishTipsLayer*>(child)) return child;
    }
    return nullptr;
  }
  FishTipsLayer* panel() const { return dynamic_cast<FishTipsLayer*>(findUnder(cocos2d::Director::getInstance()->getRunningScene())); }
  // Activates the menu item directly instead of sending a touch. A missing, non-menu or disabled
  // item gives false, so the result tells whether the player could have pressed it.
  bool press(const std::string& name)
  {
    auto* item = dynamic_cast<cocos2d::MenuItem*>(driver.findNode(name));
    if (!item || !item->isEnabled()) return false;
    item->activate();
    return true;
  }
  // One whole attempt with the sure fish, from the swing to the return to none.
  void catchOne()
  {
    // The first press swings the rod and the second one casts, which leads to the waiting state. A
    // failed assertion here leaves only this helper, not the calling test.
    ASSERT_TRUE(press("FishPondButton"));
    ASSERT_TRUE(press("FishPondButton"));
    ASSERT_EQ(FishManager::getInstance()->fishType, FishManager::FISH_WAIT);
    // The step limit keeps a stuck attempt from hanging the test. At 60 steps a second, 400 steps
    // are about 6.7 s, well beyond the 2.4 s wait.
    for (int i = 0; i < 400 && FishManager::getInstance()->fishType != FishManager::FISH_NONE; ++i) driver.step();
    ASSERT_EQ(FishManager::getInstance()->fishType, FishManager::FISH_NONE);
    seconds(1.1f);
  }

  cocos2d::Vec2 cell;
  TileData* tile = nullptr;
  NPCNode* npc = nullptr;
  cocos2d::EventListenerCustom* listener = nullptr;
  int pondEvents = 0;
};

TEST_F(FishPond, FiveCatchesFishThePondOutAndItsCastsAreBoughtBackOnce)
{
  // Three catches already made leave two before the limit of five. The first brings the count to 4
  // without an event, and the second brings it to 5 and marks the pond spent.
  tile->fishingNumber = 3;
  tile->fishPondRefreshNumber = 0;
  npc->trigger(2);
  driver.step();
  ASSERT_NE(screen(), nullptr);
  EXPECT_FALSE(bar->isVisible()) << "the item bar makes way for the screen";
  EXPECT_EQ(GameLogic::getInstance()->getHero()->getHeroStatus(), 8);
  seconds(0.7f);
  catchOne();
  EXPECT_EQ(tile->fishingNumber, 4);
  EXPECT_EQ(pondEvents, 0);
  catchOne();
  EXPECT_EQ(tile->fishingNumber, 5);
  EXPECT_EQ(pondEvents, 1) << "the fifth catch turns the pond spent";
  EXPECT_EQ(pondLook(), "trigger");
  EXPECT_EQ(FishManager::getInstance()->fishPoint, cell);
  // Fished out and never refreshed: the tips panel, at the dungeon's price.
  EXPECT_TRUE(press("FishPondButton"));
  driver.step();
  EXPECT_EQ(FishManager::getInstance()->fishType, FishManager::FISH_NONE);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(FishTipsLayer::price(), FishTipsLayer::kDungeonPrice);
  GameController* game = GameController::getInstance();
  // Adds the difference between the price and the current balance, leaving exactly the price: with
  // 20 diamonds held and a price of 50 it adds 30. A balance of 0 after buying then proves that
  // the full price was taken, once.
  game->addDiamond(FishTipsLayer::kDungeonPrice - game->getDiamond(kSaveDatabaseName));
  ASSERT_TRUE(press("FishTipsBuy"));
  driver.step();
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), 0);
  EXPECT_EQ(tile->fishingNumber, 0);
  EXPECT_EQ(tile->fishPondRefreshNumber, 1);
  EXPECT_EQ(pondEvents, 2);
  EXPECT_EQ(pondLook(), "idle_1") << "a refreshed pond has fish again";
  EXPECT_EQ(panel(), nullptr);
  // A refreshed pond fished out again only says so.
  tile->fishingNumber = 5;
  // The count is back at 5, but the refresh number is now 1 and no longer 0. That difference alone
  // turns the same press from an offer to buy into a plain tip.
  EXPECT_TRUE(press("FishPondButton"));
  driver.step();
  EXPECT_EQ(panel(), nullptr);
  auto* tip = dynamic_cast<TipsLayer*>(driver.findNode("FishPondTip"));
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->restoreControlOnClose) << "closing the tip keeps the fishing screen in charge";
  EXPECT_EQ(FishManager::getInstance()->fishType, FishManager::FISH_NONE);
}

// A dungeon event caught closes the screen inside the catch; the attempt still returns to none
// 0.1 s later, posted once.
TEST_F(FishPond, ADungeonEventCatchClosesTheScreenAndStillEndsTheAttemptAtNone)
{
  // Replaces the coin fish tables from SetUp before anything is cast.
  useSureFish(FishManager::kAwardEvent);
  int noneEvents = 0;
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  auto* none = dispatcher->addCustomEventListener(FishManager::eventOf(FishManager::FISH_NONE),
                                                  [&noneEvents](cocos2d::EventCustom*) { ++noneEvents; });
  tile->fishingNumber = 0;
  npc->trigger(2);
  driver.step();
  ASSERT_NE(screen(), nullptr);
  seconds(0.7f);
  ASSERT_TRUE(press("FishPondButton"));
  ASSERT_TRUE(press("FishPondButton"));
  // Stops at the victory state, before the delayed return to none, so the next check can show that
  // the event has not been posted yet.
  for (int i = 0; i < 400 && FishManager::getInstance()->fishType != FishManager::FISH_VICTORY; ++i) driver.step();
  ASSERT_EQ(FishManager::getInstance()->fishType, FishManager::FISH_VICTORY);
  EXPECT_EQ(noneEvents, 0);
  // Long enough to cover the 0.1 s return to none and to expose a second post, should closing the
  // screen and ending the attempt both send one.
  seconds(0.5f);
  EXPECT_EQ(screen(), nullptr) << "the event's close took the screen away";
  EXPECT_EQ(FishManager::getInstance()->fishType, FishManager::FISH_NONE);
  EXPECT_EQ(noneEvents, 1);
  dispatcher->removeEventListener(none);
}

// The video takes five off the catch counter and stops at zero: 7 becomes 2, while 3 becomes 0 and
// not -2. Each video also counts as one refresh and posts one pond event.
TEST_F(FishPond, AVideoGivesThePondFiveCastsBackNotBelowNone)
{
  SandboxAdClient sandbox(SandboxAdClient::Mode::kAtOnce);
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&sandbox);
  network->viewDidLoad();
  UPManager::getInstance()->setMediationClient(&sandbox);
  VideoWiring::install();
  cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
  ASSERT_NE(running, nullptr);
  // Fished 7 and 3 times: 2 and 0 left to count, one refresh more each time.
  for (const auto& [before, after] : std::vector<std::pair<int, int>>{{7, 2}, {3, 0}}) {
    SCOPED_TRACE(before);
    tile->fishingNumber = before;
    // The tile and the event counter carry over from the first pass to the second, so each pass
    // compares with the values it started from.
    const int refreshes = tile->fishPondRefreshNumber;
    const int events = pondEvents;
    network->loadAds();
    // Loads an ad for every placement on each pass, so the video button has one to show whichever
    // placement the panel uses.
    for (int placement = 0; placement < UPManager::kPlacementCount; ++placement) sandbox.load(UPManager::getInstance()->placementId(placement));
    FishTipsLayer* tips = FishTipsLayer::create();
    ASSERT_NE(tips, nullptr);
    // The panel is created directly here and not opened from the pond screen, so it has to be told
    // which cell's pond to refill.
    tips->setFishPoint(cell);
    running->addChild(tips, FishTipsLayer::kZOrder);
    ASSERT_TRUE(press("FishTipsVideo"));
    seconds(0.3f);
    EXPECT_EQ(tile->fishingNumber, after);
    EXPECT_EQ(tile->fishPondRefreshNumber, refreshes + 1);
    EXPECT_EQ(pondEvents, events + 1);
    EXPECT_EQ(panel(), nullptr);
  }
  // The sandbox client is a local object, so both singletons must let go of its address before it
  // is destroyed.
  network->setClient(nullptr);
  UPManager::getInstance()->setMediationClient(nullptr);
}

TEST_F(FishPond, ClosingGivesTheItemBarAndTheHeroBack)
{
  npc->trigger(2);
  driver.step();
  ASSERT_NE(screen(), nullptr);
  seconds(0.7f);
  // A single press leaves the rod swung but not cast, so the back key closes the screen in the
  // middle of an attempt.
  ASSERT_TRUE(press("FishPondButton"));
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  seconds(1.0f);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_TRUE(bar->isVisible());
  // The hero's status is 8 while the screen is open and must be 0 again once it has closed.
  EXPECT_EQ(GameLogic::getInstance()->getHero()->getHeroStatus(), 0);
  EXPECT_EQ(FishManager::getInstance()->fishType, FishManager::FISH_SWING_ROD) << "closing leaves the state as it was";
}

}  // namespace
