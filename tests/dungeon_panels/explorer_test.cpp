// The explorer panel: its price formula, the purchase into the run's hero data, and what the
// hired explorer brings back when the hero returns to town.
#include "PanelsTestSupport.h"

#include "dungeon/dialogs/ExplorerLayer.h"
#include "dungeon/runtime/FloorChecks.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/views/MapLayer.h"
#include "town/NPCNode.h"
#include "actors/ExplorerReward.h"
#include "data/RandomSource.h"
#include "data/HeaderStringConstants.h"
#include "hero/HeroData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"

namespace {

using panelstest::PanelsTest;

TEST(ExplorerPrice, TheTiersCostASixthHalfAndAllOfTheBase)
{
  struct Case {
    int difficulty;
    int level;
    int tier1, tier2, tier3;
  };
  // base = difficulty x 150 x (2 x level + 1)
  const Case cases[] = {
      {1, 10, 525, 1575, 3150},
      {2, 1, 150, 450, 900},
      {1, 0, 25, 75, 150},
      {3, 7, 1125, 3375, 6750},
      {4, 2, 500, 1500, 3000},
      {1, 1, 75, 225, 450},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExplorerLayer::getExplorerPrice(1, c.difficulty, c.level), c.tier1) << c.difficulty << "/" << c.level;
    EXPECT_EQ(ExplorerLayer::getExplorerPrice(2, c.difficulty, c.level), c.tier2) << c.difficulty << "/" << c.level;
    EXPECT_EQ(ExplorerLayer::getExplorerPrice(3, c.difficulty, c.level), c.tier3) << c.difficulty << "/" << c.level;
    EXPECT_EQ(ExplorerLayer::getExplorerPrice(0, c.difficulty, c.level), 0);
    EXPECT_EQ(ExplorerLayer::getExplorerPrice(4, c.difficulty, c.level), 0);
  }
  // Levels 2 and 3 at difficulty 1: bases 750 and 1050.
  EXPECT_EQ(ExplorerLayer::getExplorerPrice(1, 1, 2), 125);
  EXPECT_EQ(ExplorerLayer::getExplorerPrice(1, 1, 3), 175);  // 1050 / 6
  EXPECT_EQ(ExplorerLayer::getExplorerPrice(2, 1, 3), 525);  // 1050 / 2
}

TEST(ExplorerReward, PoolsAndDiamondsFollowTheFloorAndTheDifficulty)
{
  // Kind 1: one pool per twenty floors from 95001 (difficulty 1) .. 98001 (difficulty 4).
  EXPECT_EQ(ExplorerReward::poolId(1, 1, 1, 1), 95001);
  EXPECT_EQ(ExplorerReward::poolId(1, 41, 1, 2), 95003);
  EXPECT_EQ(ExplorerReward::poolId(1, 100, 4, 1), 98005);
  // The floor the return started from counts as its plain floor: boss floor 1000 + n as 20 n,
  // rest floor 2000 + n as 10 n (in modes 1 and 2), as the floor rules give it.
  EXPECT_EQ(ExplorerReward::poolId(1, FloorChecks::getFloorLevel(1, 1002, 0), 2, 1), 96002) << "1002 counts as floor 40";
  EXPECT_EQ(ExplorerReward::poolId(1, FloorChecks::getFloorLevel(1, 2001, 0), 1, 1), 95001) << "2001 counts as floor 10";
  EXPECT_EQ(ExplorerReward::diamonds(FloorChecks::getFloorLevel(1, 2002, 0), 1), 25) << "2002 counts as floor 20";
  EXPECT_EQ(ExplorerReward::poolId(1, FloorChecks::getFloorLevel(1, 2010, 0), 1, 1), 95005) << "2010 counts as floor 100";
  // Other kinds: one of two pools per ten floors, 91000 + 2k + 1 or + 2.
  EXPECT_EQ(ExplorerReward::poolId(2, 15, 2, 1), 92003);
  EXPECT_EQ(ExplorerReward::poolId(2, 15, 2, 2), 92004);
  EXPECT_EQ(ExplorerReward::poolId(2, 1, 1, 1), 91001);
  EXPECT_EQ(ExplorerReward::poolId(2, 100, 4, 2), 94020);
  // Kind 3: diamonds by floor band and difficulty.
  struct Case {
    int floor, difficulty, diamonds;
  };
  const Case cases[] = {{40, 4, 100}, {41, 4, 230}, {71, 4, 400}, {1, 1, 25}, {70, 2, 65}, {99, 3, 300}, {40, 5, 0}, {50, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ExplorerReward::diamonds(c.floor, c.difficulty), c.diamonds) << c.floor << "/" << c.difficulty;
}

// The explorer NPC beside the hero, reached: its panel as the NPC presents it.
ExplorerLayer* openExplorer(GameLayer* layer, const cocos2d::Vec2& heroCell, cocos2d::testing::TestDriver& driver)
{
  NPCNode* npc = NPCNode::create(8500, heroCell + cocos2d::Vec2(1, 0));
  if (!npc) return nullptr;
  layer->getMapLayer()->addChild(npc);
  npc->trigger(2);
  driver.step(40);
  for (cocos2d::Node* child : layer->getChildren()) {
    if (auto* panel = dynamic_cast<ExplorerLayer*>(child)) return panel;
  }
  return nullptr;
}

class ExplorerPanel : public PanelsTest {
 protected:
  void SetUp() override
  {
    PanelsTest::SetUp();
    HeroManager::getInstance()->wasExplorer = false;
    HeroManager::getInstance()->explorerLevel = 1;
  }
  void TearDown() override
  {
    HeroManager::getInstance()->wasExplorer = false;
    PanelsTest::TearDown();
  }
  ExplorerLayer* open() { return openExplorer(layer, heroCell(), driver); }
  int price(int tier) const
  {
    HeroData* base = HeroManager::getInstance()->getBaseData();
    return ExplorerLayer::getExplorerPrice(tier, 1, base ? base->level : 1);
  }
  static int dialogueId(const std::string& text)
  {
    for (int id = 521168; id <= 521174; ++id) {
      if (LocalString::getLocalString(std::to_string(id)) == text) return id;
    }
    return 0;
  }
};

TEST_F(ExplorerPanel, GoldEqualToThePriceHiresTheExplorerOnce)
{
  ExplorerLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(layer->getUiLayer()->isControlEnabled()) << "the hero waits while the panel is up";
  const int first = dialogueId(panel->getDialogueLabel()->getString());
  EXPECT_GE(first, 521168);
  EXPECT_LE(first, 521171);
  EXPECT_EQ(driver.findNode("ExplorerBuy"), nullptr) << "no tier chosen yet";
  EXPECT_EQ(dynamic_cast<cocos2d::Label*>(driver.findNode("ExplorerPrice2"))->getString(), std::to_string(price(2)));
  ASSERT_TRUE(tapNamed("ExplorerTier2"));
  EXPECT_EQ(panel->getTier(), 2);
  // One gold short: refused with the dialog, nothing changes.
  GameController* game = GameController::getInstance();
  game->addGold(1, price(2) - 1 - game->getGold(1));
  ASSERT_TRUE(tapNamed("ExplorerBuy"));
  EXPECT_NE(driver.findNode("ConfirmButton"), nullptr);
  EXPECT_FALSE(HeroManager::getInstance()->wasExplorer);
  EXPECT_EQ(game->getGold(1), price(2) - 1);
  ASSERT_TRUE(tapNamed("ConfirmButton"));
  // Exactly the price: hired, paid, and the button spent.
  game->addGold(1, 1);
  ASSERT_TRUE(tapNamed("ExplorerBuy"));
  EXPECT_TRUE(HeroManager::getInstance()->wasExplorer);
  EXPECT_EQ(HeroManager::getInstance()->explorerLevel, 2);
  EXPECT_EQ(game->getGold(1), 0);
  EXPECT_EQ(panel->getGoldLabel()->getString(), "0");
  const int after = dialogueId(panel->getDialogueLabel()->getString());
  EXPECT_GE(after, 521172);
  EXPECT_LE(after, 521174);
  auto* change = dynamic_cast<cocos2d::Label*>(driver.findNode("ExplorerGoldChange"));
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->getString(), "-" + std::to_string(price(2)));
  ASSERT_TRUE(tapNamed("ExplorerBuy"));
  EXPECT_EQ(game->getGold(1), 0) << "bought once";
  // A tap outside every panel dismisses it and gives the hero back.
  driver.tap(cocos2d::Vec2(20, 560));
  driver.step(40);
  EXPECT_EQ(driver.findNode("ExplorerLayer"), nullptr);
  EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
}

// What the run's end pays: diamonds for the diamond kind with an amount, else the goods into the
// bag, marked as bought with gold; nothing for an explorer never hired or a bag without room.
TEST_F(ExplorerPanel, TheRunsEndPaysTheExplorersDiamondsOrGoodsOnce)
{
  GameController* game = GameController::getInstance();
  HeroManager* heroes = HeroManager::getInstance();
  EquipmentManager* bag = EquipmentManager::getInstance();
  constexpr int kGoods = 10001;
  const struct {
    bool hired;
    int kind, diamonds, goodsId;
    bool fullBag;
    int diamondsGiven, goodsGiven;
  } cases[] = {
      {true, ExplorerReward::kDiamondKind, 50, kGoods, false, 50, 0},  // diamonds only, whatever the goods
      {true, ExplorerReward::kDiamondKind, 0, kGoods, false, 0, 1},    // no amount: the goods
      {true, 2, 50, kGoods, false, 0, 1},                              // not the diamond kind
      {true, 2, 0, 0, false, 0, 0},                                    // nothing reckoned
      {false, ExplorerReward::kDiamondKind, 50, kGoods, false, 0, 0},  // never hired
      {true, 2, 0, kGoods, true, 0, 0},                                // no room
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hired << "/" << c.kind << "/" << c.diamonds << "/" << c.goodsId << "/" << c.fullBag);
    while (c.fullBag && !bag->isBagFull()) ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, kGoods, true, false), true));
    heroes->wasExplorer = c.hired;
    heroes->explorerLevel = c.kind;
    heroes->explorerDiamonds = c.diamonds;
    heroes->explorerGoodsId = c.goodsId;
    const int diamonds = game->getDiamond(kSaveDatabaseName);
    const auto count = [&] {
      int n = 0;
      for (GoodsData* g : bag->getGoodsVec(1000)) n += g->getGoodsId() == kGoods && g->wasGoldPoint();
      return n;
    };
    const int goods = count();
    GameLogic::getInstance()->grantExplorerReward();
    EXPECT_EQ(game->getDiamond(kSaveDatabaseName) - diamonds, c.diamondsGiven);
    EXPECT_EQ(count() - goods, c.goodsGiven);
  }
  heroes->explorerDiamonds = 0;
  heroes->explorerGoodsId = 0;
}

// The answer is true exactly when nothing was given: no goods, or a bag without room.
TEST_F(ExplorerPanel, GivingGoodsAnswersTrueExactlyWhenNothingWasGiven)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  constexpr int kGoods = 10001;
  const auto count = [&] {
    int n = 0;
    for (GoodsData* g : bag->getGoodsVec(1000)) n += g->getGoodsId() == kGoods;
    return n;
  };
  EXPECT_TRUE(GameLogic::getInstance()->giveGoodsToHero(nullptr));
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full);
    while (full && !bag->isBagFull()) ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, kGoods, true, false), true));
    ASSERT_EQ(bag->isBagFull(), full);
    GoodsData* goods = bag->createGoodsData(1, kGoods, true, false);
    ASSERT_NE(goods, nullptr);
    goods->retain();
    const int before = count();
    EXPECT_EQ(GameLogic::getInstance()->giveGoodsToHero(goods), full);
    EXPECT_EQ(count() - before, full ? 0 : 1);
    goods->release();
  }
}

// The return to town reckons the explorer's find on the plain floor: from rest floor 2002 (after
// floor 10, counted as floor 20) the diamond explorer brings 25 at difficulty 1, not the 80 of the
// floors past 70.
TEST_F(ExplorerPanel, TheReturnFromARestFloorReckonsTheFindOnItsPlainFloor)
{
  GameController* game = GameController::getInstance();
  HeroManager* heroes = HeroManager::getInstance();
  ASSERT_EQ(game->getChooseDifficulty(1), 1);
  game->setCurrentFloor(2002);
  heroes->wasExplorer = true;
  heroes->explorerLevel = ExplorerReward::kDiamondKind;
  heroes->explorerDiamonds = 0;
  ASSERT_TRUE(hero()->backTown(nullptr, false));
  for (int frame = 0; frame < 120 && !driver.findNode("TotalLayer"); ++frame) driver.step();
  ASSERT_NE(driver.findNode("TotalLayer"), nullptr);
  EXPECT_EQ(heroes->explorerDiamonds, 25);
  heroes->explorerDiamonds = 0;
  game->setCurrentFloor(1);
}

// A treasure explorer of a kind other than 1 picks one of its band's two pools at every return,
// also while an earlier find is still pending (which stays); kind 1 has one pool and draws nothing.
class ExplorerFind : public ExplorerPanel {
 protected:
  // The draws the return made after the seed, checked against a twin source that makes `draws`.
  void returnWithAPendingFind(int kind, int draws)
  {
    HeroManager* heroes = HeroManager::getInstance();
    heroes->wasExplorer = true;
    heroes->explorerLevel = kind;
    heroes->explorerGoodsId = 91003;  // pending from an earlier return
    constexpr uint64_t kSeed = 4711;
    RandomSource::getInstance()->seed(kSeed);
    RandomSource twin{kSeed};
    ASSERT_TRUE(hero()->backTown(nullptr, false));
    for (int frame = 0; frame < 120 && !driver.findNode("TotalLayer"); ++frame) driver.step();
    ASSERT_NE(driver.findNode("TotalLayer"), nullptr);
    EXPECT_EQ(heroes->explorerGoodsId, 91003);
    for (int i = 0; i < draws; ++i) (void)twin.getRandomInt(1, 2);
    EXPECT_EQ(RandomSource::getInstance()->getRandomInt(1, 1000000), twin.getRandomInt(1, 1000000)) << "draws made";
    heroes->explorerGoodsId = 0;
  }
};

TEST_F(ExplorerFind, AnExplorerOfKindTwoDrawsItsPoolWhileAFindIsPending) { returnWithAPendingFind(2, 1); }

TEST_F(ExplorerFind, AnExplorerOfKindOneDrawsNoPool) { returnWithAPendingFind(1, 0); }

TEST_F(ExplorerPanel, ReopenedAsAnExplorerTheTiersStillTellButNothingIsSoldAgain)
{
  HeroManager::getInstance()->wasExplorer = true;
  ExplorerLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  const int greeting = dialogueId(panel->getDialogueLabel()->getString());
  EXPECT_GE(greeting, 521172);
  EXPECT_LE(greeting, 521173);
  ASSERT_TRUE(tapNamed("ExplorerTier1"));
  auto* description = dynamic_cast<cocos2d::Label*>(driver.findNode("ExplorerDescription"));
  ASSERT_NE(description, nullptr);
  const std::string first = description->getString();
  ASSERT_TRUE(tapNamed("ExplorerTier3"));
  EXPECT_EQ(panel->getTier(), 3);
  description = dynamic_cast<cocos2d::Label*>(driver.findNode("ExplorerDescription"));
  ASSERT_NE(description, nullptr);
  EXPECT_NE(description->getString(), first);
  GameController* game = GameController::getInstance();
  game->addGold(1, price(3) * 2);
  const int gold = game->getGold(1);
  ASSERT_TRUE(tapNamed("ExplorerBuy"));
  EXPECT_EQ(game->getGold(1), gold);
  EXPECT_EQ(HeroManager::getInstance()->explorerLevel, 1);
}

// Slid in, the panels rest where they are placed: the bubble hangs from the top edge, the info
// panel stands 10 in from the right edge at the side height, the banner sinks 24 below the bottom.
// A touch that began inside a panel does not dismiss it when it ends outside.
TEST_F(ExplorerPanel, ThePanelsRestInPlaceAndOnlyATouchFromOutsideDismisses)
{
  ExplorerLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  for (int frame = 0; frame < 120 && !panel->isShown(); ++frame) driver.step();
  ASSERT_TRUE(panel->isShown());
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  cocos2d::Node* top = panel->getDialogueLabel()->getParent();
  cocos2d::Node* right = panel->getInfoPanel()->getParent();
  cocos2d::Node* tier = driver.findNode("ExplorerTier1");
  ASSERT_NE(tier, nullptr);
  cocos2d::Node* bottom = tier->getParent()->getParent()->getParent();
  EXPECT_EQ(top->getPosition(), cocos2d::Vec2(win.width / 2, win.height));
  EXPECT_EQ(right->getPosition(), cocos2d::Vec2(win.width - 10, 330));
  EXPECT_EQ(bottom->getPosition(), cocos2d::Vec2(win.width / 2, -24));
  EXPECT_EQ(panel->getDialogueLabel()->getMaxLineWidth(),
            static_cast<float>(static_cast<int>(top->getContentSize().width - 100)))
      << "the bubble's width less 100, before the label's 0.7 scale";
  ASSERT_TRUE(tapNamed("ExplorerTier1"));
  auto* description = dynamic_cast<cocos2d::Label*>(driver.findNode("ExplorerDescription"));
  ASSERT_NE(description, nullptr);
  const cocos2d::Size info = panel->getInfoPanel()->getContentSize();
  EXPECT_EQ(description->getDimensions(), cocos2d::Size(info.width - 60, info.height - 72)) << "before its 0.8 scale";

  // Down on the info panel, up on the open map: the panel stays.
  const cocos2d::Vec2 inside = right->getParent()->convertToWorldSpace(right->getBoundingBox().origin + cocos2d::Vec2(20, 20));
  const cocos2d::Vec2 outside(20, 560);
  driver.touchDown(inside);
  driver.step();
  driver.touchUp(outside);
  driver.step(40);
  EXPECT_EQ(driver.findNode("ExplorerLayer"), panel);
  EXPECT_TRUE(panel->isShown());
  // Down and up outside: dismissed.
  driver.tap(outside);
  driver.step(40);
  EXPECT_EQ(driver.findNode("ExplorerLayer"), nullptr);
}

class ExplorerScreen : public panelstest::PanelsLanguageTest {};

TEST_P(ExplorerScreen, ThePanelReadsInEveryLanguage)
{
  HeroManager::getInstance()->wasExplorer = false;
  ASSERT_NE(openExplorer(layer, heroCell(), driver), nullptr);
  ASSERT_TRUE(tapNamed("ExplorerTier3"));
  driver.step(20);
  EXPECT_EQ(screenFaults("explorer"), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, ExplorerScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
