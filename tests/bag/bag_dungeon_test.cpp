// The item bar's bag button in the dungeon: the bag covers the paused dungeon screen, and closing
// it gives the screen back; nothing of the screen it covers is drawn.
#include "../dungeon_play/DungeonTestSupport.h"
#include "../support/GuideSteps.h"
#include "../support/PixelImage.h"

#include "app/GameWiring.h"
#include "bag/BagEquipLayer.h"
#include "bag/BagRootLayer.h"
#include "items/GoodsView.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "state/GameController.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/MiniMap.h"
#include "actors/Hero.h"
#include "battle/BuffData.h"
#include "battle/BuffLayer.h"
#include "battle/Skill.h"
#include "battle/VornBuffManager.h"
#include "items/EquipmentManager.h"
#include "dungeon/views/GameStatusLayer.h"
#include "hero/HeroManager.h"
#include "hero/HeroSources.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapManager.h"
#include "data/RandomSource.h"
#include "items/GoodsData.h"
#include "quests/AchievementManager.h"
#include "shop/RedeemManageLayer.h"
#include "ui/GetGoodsLayer.h"
#include "web/WebReply.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/app/GLView.h"

#include <functional>
#include <memory>
#include <set>

USING_NS_CC;

namespace {

constexpr int kShownBuff = 5000101;

class DungeonBag : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    // The bag reached from the floor, as the loading screen wires it.
    GameWiring::install();
    dungeontest::openFirstFloor(driver, 34);
    driver.step();
    ASSERT_NE(GameLayer::getInstance(), nullptr);
    ASSERT_NE(MapManager::getInstance()->enterFloor(0), nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
  }

  cocos2d::testing::TestDriver driver;
};

TEST_F(DungeonBag, TheBagButtonPausesTheDungeonUntilTheBagCloses)
{
  GameLayer* layer = GameLayer::getInstance();
  ASSERT_NE(layer->getGameItemLayer(), nullptr);
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_EQ(status->getParent(), layer);
  // The bag button sits 20 points from the right edge, 10 above the bottom (84 x 84).
  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  auto* bag = dynamic_cast<BagRootLayer*>(driver.findNode("BagRootLayer"));
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(status->getParent(), driver.findNode("BagEquipLayer")) << "the equipment page shows the HUD";
  EXPECT_EQ(bag->getLocalZOrder(), BagRootLayer::kDungeonZOrder);
  EXPECT_FALSE(layer->isRunning()) << "the dungeon screen waits under the bag";
  EXPECT_FALSE(driver.logContains("not available yet: the bag"));
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_EQ(driver.findNode("BagRootLayer"), nullptr);
  EXPECT_TRUE(layer->isRunning());
  // The dungeon takes its HUD back in its own look, at its corner.
  EXPECT_EQ(status->getParent(), layer);
  EXPECT_EQ(status->getLocalZOrder(), GameLayer::kStatusZ);
  EXPECT_EQ(status->getDisplayMode(), GameStatusLayer::kDungeonLook);
  EXPECT_EQ(status->getPosition(), Vec2::ZERO);
  EXPECT_EQ(driver.findNode("LeaveDialog"), nullptr) << "the key that closed the bag does not reach the dungeon";
}

// In the dungeon bag two taps on a potion inside half a second drink one; a third tap inside the
// same window drinks nothing, and the next window's double tap drinks again.
TEST_F(DungeonBag, AThirdTapOnAPotionInsideTheDoubleTapWindowDrinksNothing)
{
  constexpr int kPotion = 90001;  // restores 50 hit points
  EquipmentManager* goods = EquipmentManager::getInstance();
  GoodsData* made = goods->createGoodsData(1, kPotion, true, false);
  ASSERT_NE(made, nullptr);
  made->setHaveNumRaw(3);
  ASSERT_TRUE(goods->addGoods(1, made, true));
  HeroManager* heroes = HeroManager::getInstance();
  ASSERT_GT(heroes->getMaxHp(), 1 + 50) << "the second drink still has something to restore";
  heroes->nowHp = 1;
  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  auto* page = dynamic_cast<BagEquipLayer*>(driver.findNode("BagEquipLayer"));
  ASSERT_NE(page, nullptr);
  Vec2 at;
  bool found = false;
  for (GoodsView* view : page->getBagBox()->getAdapter()) {
    if (view->getGoodsData()->getGoodsId() != kPotion) continue;
    at = page->getBagBox()->getPosition() + view->getPosition();
    found = true;
  }
  ASSERT_TRUE(found);
  auto tap = [this](const Vec2& point) {
    driver.touchDown(point);
    driver.touchUp(point);
    driver.step(3);
  };
  tap(at);
  tap(at);
  ASSERT_EQ(goods->getItemCount(kPotion), 2) << "the double tap drank one";
  const int hp = heroes->nowHp;
  EXPECT_GT(hp, 1);
  tap(at);  // 6 frames after the first tap
  EXPECT_EQ(goods->getItemCount(kPotion), 2);
  EXPECT_EQ(heroes->nowHp, hp);
  driver.step(40);
  tap(at);
  tap(at);
  EXPECT_EQ(goods->getItemCount(kPotion), 1) << "a new window, a new double tap";
}

// Closing the bag gives the shared status panel back to the dungeon screen, over the item bar, in
// its dungeon look at the screen's origin, whatever held it while the bag was up.
TEST_F(DungeonBag, ClosingTheBagTakesTheStatusPanelBackToTheScreen)
{
  GameLayer* layer = GameLayer::getInstance();
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_EQ(status->getParent(), layer);
  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  ASSERT_NE(driver.findNode("BagRootLayer"), nullptr);
  // Another screen over the dungeon takes the panel on into a holder of its own.
  Node* holder = Node::create();
  Director::getInstance()->getRunningScene()->addChild(holder, 1000);
  status->retain();
  status->removeFromParentAndCleanup(false);
  holder->addChild(status);
  status->release();
  status->setDisplayMode(GameStatusLayer::kBagLook);
  status->setPosition(100, 200);
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  ASSERT_EQ(driver.findNode("BagRootLayer"), nullptr);
  EXPECT_EQ(status->getParent(), layer);
  EXPECT_EQ(status->getLocalZOrder(), 997);
  EXPECT_EQ(status->getDisplayMode(), 1);
  EXPECT_EQ(status->getPosition(), Vec2::ZERO);
  layer->sortAllChildren();
  EXPECT_LT(layer->getChildren().getIndex(layer->getGameItemLayer()), layer->getChildren().getIndex(status)) << "drawn over the item bar";
  holder->removeFromParent();
}

// A reward that does not fit while a floor is played: the clean-up pauses the dungeon under its
// bag, and discarding the goods also sends the floor's obtained-goods card away.
TEST_F(DungeonBag, AQueuedRewardCleansUpInTheDungeonBagAndItsDiscardHidesTheGoodsCard)
{
  GameLayer* layer = GameLayer::getInstance();
  // The goods card opens no item-bar guide; the guide steps are given back as they were.
  std::vector<std::pair<int, bool>> guides;
  for (int id = 1000001; id <= 1000085; ++id) guides.emplace_back(id, DataController::getIsFinishGuide(id));
  test_support::markGuideStepsShown();
  EquipmentManager* bag = EquipmentManager::getInstance();
  const auto sword = [bag] {
    GoodsData* goods = bag->createGoodsData(1, 10001, true, false);
    goods->setHaveNumRaw(1);
    return goods;
  };
  std::set<GoodsData*> had;
  for (GoodsData* goods : bag->getGoodsVec(1000)) had.insert(goods);
  for (int i = 0; i < 200; ++i) {
    cocos2d::Vector<GoodsData*> one;
    one.pushBack(sword());
    if (!bag->hasBagSpaceFor(one)) break;
    ASSERT_TRUE(bag->addGoods(1, one.front(), true));
  }
  layer->showGoodsLayerWithGoods(sword(), false);
  auto* reward = new Struct_ZembraReward();
  reward->autorelease();
  reward->goods.pushBack(sword());
  RedeemManageLayer* queue = RedeemManageLayer::getInstance();
  queue->grantRewards(reward);
  driver.step(2);
  ASSERT_NE(driver.findNode(RedeemManageLayer::kBagFullDialogName), nullptr);
  dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))->activate();  // clean up
  driver.step(2);
  auto* bagScreen = dynamic_cast<BagRootLayer*>(driver.findNode("BagRootLayer"));
  ASSERT_NE(bagScreen, nullptr);
  EXPECT_EQ(bagScreen->getLocalZOrder(), BagRootLayer::kDungeonZOrder);
  EXPECT_FALSE(layer->isRunning()) << "the dungeon screen waits under the bag";
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(30);
  EXPECT_EQ(driver.findNode("BagRootLayer"), nullptr);
  EXPECT_TRUE(layer->isRunning());
  ASSERT_NE(driver.findNode(RedeemManageLayer::kBagFullDialogName), nullptr) << "still full: the choice again";
  ASSERT_NE(layer->getChildByName(GetGoodsLayer::kName), nullptr) << "the card stays until the goods are given up";
  layer->getUiLayer()->disableControl();
  dynamic_cast<MenuItem*>(driver.findNode("CancelButton"))->activate();  // discard
  driver.step(30);
  EXPECT_EQ(layer->getChildByName(GetGoodsLayer::kName), nullptr) << "the card slid away";
  EXPECT_FALSE(layer->getUiLayer()->isControlEnabled()) << "discarding left the dungeon controls off";
  EXPECT_EQ(queue->pendingCount(), 0u);
  RedeemManageLayer::resetInstance();
  const cocos2d::Vector<GoodsData*> now = bag->getGoodsVec(1000);
  for (GoodsData* goods : now) {
    if (!had.count(goods)) {
      EXPECT_TRUE(bag->removeGoods(goods));
    }
  }
  for (const auto& [id, shown] : guides) DataController::setIsFinishGuide(id, shown);
}

// Goods the queue grants outside the dungeon carry the gold-point mark, equipment aside; a hub floor
// keeps its dungeon screen but is not the dungeon.
TEST_F(DungeonBag, AQueuedItemIsMarkedGoldPointByTheGamesLocationNotByTheDungeonScreen)
{
  GameController* game = GameController::getInstance();
  const int location = game->getLocation();
  ASSERT_NE(GameLayer::getInstance(), nullptr);
  RedeemManageLayer* queue = RedeemManageLayer::getInstance();
  for (const auto& [where, marked] : {std::pair{1, true}, std::pair{2, false}}) {
    game->setLocation(where);
    auto* reward = new Struct_ZembraReward();
    reward->autorelease();
    GoodsData* potion = EquipmentManager::getInstance()->createGoodsData(1, 90001, true, false);
    ASSERT_NE(potion, nullptr);
    potion->setHaveNumRaw(1);
    reward->goods.pushBack(potion);
    queue->grantRewards(reward);
    driver.step(2);
    EXPECT_EQ(potion->wasGoldPoint(), marked) << "location " << where;
    if (auto* ok = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"))) ok->activate();
    driver.step(2);
  }
  game->setLocation(location);
  RedeemManageLayer::resetInstance();
}

// The reward dialog and the redeem error notice of the queue close over the floor without giving
// the dungeon controls back.
TEST_F(DungeonBag, TheQueuesRewardDialogAndErrorNoticeLeaveTheDungeonControlsOff)
{
  GameUiLayer* hud = GameLayer::getInstance()->getUiLayer();
  ASSERT_NE(hud, nullptr);
  RedeemManageLayer* queue = RedeemManageLayer::getInstance();
  struct Case {
    const char* what;
    std::function<void()> open;
    const char* dialog;
  };
  // Goods granted in the dungeon carry no gold-point mark.
  GoodsData* potion = EquipmentManager::getInstance()->createGoodsData(1, 90001, true, false);
  ASSERT_NE(potion, nullptr);
  potion->retain();
  const std::shared_ptr<void> keep(nullptr, [potion](void*) { potion->release(); });
  potion->setHaveNumRaw(1);
  const Case cases[] = {
      {"the reward dialog",
       [queue, potion] {
         auto* reward = new Struct_ZembraReward();
         reward->autorelease();
         reward->gold = 3;
         reward->goods.pushBack(potion);
         queue->grantRewards(reward);
         EXPECT_FALSE(potion->wasGoldPoint());
       },
       RedeemManageLayer::kRewardDialogName},
      {"the error notice", [queue] { queue->onRedeemReply(WebReply::none()); }, "RedeemErrorNotice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hud->disableControl();
    c.open();
    driver.step(2);
    Node* dialog = driver.findNode(c.dialog);
    ASSERT_NE(dialog, nullptr);
    auto* confirm = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
    ASSERT_NE(confirm, nullptr);
    confirm->activate();
    driver.step(5);
    EXPECT_EQ(driver.findNode(c.dialog), nullptr) << "closed";
    EXPECT_FALSE(hud->isControlEnabled()) << "closing gave the dungeon controls back";
  }
  EXPECT_EQ(queue->pendingCount(), 0u);
  RedeemManageLayer::resetInstance();
  hud->enableControl();
}

// The option tab over the dungeon: a control tab switches the HUD under the bag at once.
TEST_F(DungeonBag, TheOptionTabsControlChoiceSwitchesTheHudUnderTheBagAtOnce)
{
  GameLayer* layer = GameLayer::getInstance();
  ASSERT_NE(layer->getUiLayer(), nullptr);
  GameController::setControlPanel(1);
  layer->getUiLayer()->setOperationType(1);
  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  auto* bag = dynamic_cast<BagRootLayer*>(driver.findNode("BagRootLayer"));
  ASSERT_NE(bag, nullptr);
  bag->selectTab(BagRootLayer::kTabOption);
  driver.step(2);
  auto* joystick = dynamic_cast<MenuItem*>(driver.findNode("BagControl111"));
  auto* tap = dynamic_cast<MenuItem*>(driver.findNode("BagControl110"));
  ASSERT_TRUE(joystick && tap);
  joystick->activate();
  EXPECT_EQ(GameController::getControlPanel(), 0);
  EXPECT_EQ(layer->getUiLayer()->getOperationType(), GameUiLayer::kFloatingPad);
  tap->activate();
  EXPECT_EQ(layer->getUiLayer()->getOperationType(), GameUiLayer::kTapToMove);
}

// The buff bar stands on the dungeon screen from its start, holding the buffs the run has.
TEST_F(DungeonBag, TheBuffBarShowsTheRunsBuffsAsTheScreenOpens)
{
  // The next floor's screen comes after the loading screen, when the one before has gone.
  driver.runWithScene(Scene::create());
  driver.step();
  auto shown = std::make_shared<BuffData>();
  shown->id = kShownBuff;
  shown->icon = "icon_buff_crit.png";
  shown->is_icon = 1;
  VornBuffManager::getInstance()->addBuff(kShownBuff, shown);
  driver.runWithScene(GameLayer::createScene());
  driver.step();
  GameLayer* layer = GameLayer::getInstance();
  ASSERT_NE(layer, nullptr);
  BuffLayer* bar = nullptr;
  for (Node* child : layer->getChildren()) {
    if (auto* found = dynamic_cast<BuffLayer*>(child)) bar = found;
  }
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->findIcon(kShownBuff), nullptr);
}

// A worn piece whose own suit record has the reveal effect.
class RevealingSuit : public HeroEquipmentSource {
 public:
  std::vector<HeroWornPiece> getWornPieces(int wearerKind) const override
  {
    if (wearerKind != kHeroWorn) return {};
    HeroWornPiece piece;
    piece.ownSuit = HeroSuitEffect{401, 0, nullptr};
    return {piece};
  }
};

// Closing the bag gives the hero the boosters in use as item skills and sets the minimaps' show-all
// from the worn suits, else from the developer switch.
TEST_F(DungeonBag, ClosingTheBagReloadsTheItemSkillsAndShowsEveryMonsterOnlyForTheRevealSuitOrTheSwitch)
{
  GameLayer* layer = GameLayer::getInstance();
  MiniMap* maps[] = {layer->getSmallMiniMap(), layer->getBigMiniMap()};
  const auto openAndClose = [this] {
    driver.tap(Vec2(640 - 42 - 20, 42 + 10));
    driver.step(2);
    ASSERT_NE(driver.findNode("BagRootLayer"), nullptr);
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    driver.step(2);
    ASSERT_EQ(driver.findNode("BagRootLayer"), nullptr);
  };
  for (const bool on : {true, false}) {
    DataController::setMonsterInvincible(on);
    openAndClose();
    for (MiniMap* map : maps) EXPECT_EQ(map->getShowAll(), on) << "switch " << on;
  }
  // The boosters in use when the bag closes are the hero's item skills.
  Hero* hero = GameLogic::getInstance()->getHero();
  const auto itemSkills = [hero] {
    int count = 0;
    for (Skill* skill : hero->getSkills()) count += skill->getSkillType() == 4 ? 1 : 0;
    return count;
  };
  ASSERT_EQ(itemSkills(), 0);
  ASSERT_TRUE(DataController::excSqlVec(
      {{"delete from " + EquipmentManager::itemPlusTableName(), {}},
       {"insert into " + EquipmentManager::itemPlusTableName() + " (id, one, two) values (0, ?, ?)", {110010LL, 110020LL}}}));
  EquipmentManager::getInstance()->loadItemPlusUse(1);
  ASSERT_EQ(EquipmentManager::getInstance()->getGoodsVec(3).size(), 2);
  openAndClose();
  EXPECT_EQ(itemSkills(), 2);
  // Closing it again takes the old item skills off before the new ones come.
  openAndClose();
  int live = 0;
  for (Skill* skill : hero->getSkills()) live += skill->getSkillType() == 4 && !skill->remove ? 1 : 0;
  EXPECT_EQ(live, 2);
  ASSERT_TRUE(EquipmentManager::getInstance()->clearItemPlusUse());
  // The hero's own check, with the reveal suit worn.
  HeroManager* heroes = HeroManager::getInstance();
  const HeroSources before = heroes->getSources();
  RevealingSuit suit;
  HeroSources worn = before;
  worn.equipment = &suit;
  heroes->setSources(worn);
  GameLogic::getInstance()->getHero()->refreshMiniMapFlag();
  heroes->setSources(before);
  for (MiniMap* map : maps) EXPECT_TRUE(map->getShowAll());
}

}  // namespace

namespace {
// The textures of the batches a frame draws.
struct DrawnTextures : cocos2d::DrawObserver {
  void batchDrawn(const cocos2d::DrawnBatch& batch) override { textures.insert(batch.texture); }
  std::set<GLuint> textures;
};
}  // namespace

// The bag's background is opaque in every texel, so the dungeon screen under it is handed to the
// renderer but not drawn (the ground pieces reaching past the screen's edge neither), and the
// frame is the same byte for byte as with everything drawn.
TEST_F(DungeonBag, NothingOfTheDungeonUnderTheBagIsDrawnAndTheFrameStaysTheSame)
{
  GameLayer* layer = GameLayer::getInstance();
  cocos2d::Renderer* renderer = Director::getInstance()->getRenderer();
  DrawnTextures dungeon;
  renderer->setDrawObserver(&dungeon);
  Director::getInstance()->redraw();
  renderer->setDrawObserver(nullptr);
  const GLuint ground = layer->getMapLayer()->getTerrainAt(MapManager::getInstance()->getEntrance()).at(0)->getTexture()->getName();
  ASSERT_TRUE(dungeon.textures.count(ground)) << "the ground is drawn without the bag";

  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  ASSERT_NE(driver.findNode("BagRootLayer"), nullptr);
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("bg_package.png");
  ASSERT_NE(frame, nullptr);
  Image sheet;
  ASSERT_TRUE(sheet.initWithImageFile(Director::getInstance()->getTextureCache()->getTextureFilePath(frame->getTexture())));
  ASSERT_TRUE(sheet.hasAlpha());
  const int seeThrough = test_support::seeThroughTexels(sheet, *frame);
  EXPECT_EQ(seeThrough, 0) << "texels of the bag's background that let the screen under it show";

  const auto drawFrame = [&](bool hide, DrawnTextures& drawn) {
    renderer->setHidingUnderOpaque(hide);
    renderer->setDrawObserver(&drawn);
    Director::getInstance()->redraw();
    renderer->setDrawObserver(nullptr);
    renderer->setHidingUnderOpaque(true);
    return Director::getInstance()->getOpenGLView()->readPixels().rgba;
  };
  DrawnTextures everything;
  const std::vector<uint8_t> allDrawn = drawFrame(false, everything);
  EXPECT_EQ(renderer->getHiddenUnderOpaque(), 0);
  EXPECT_TRUE(everything.textures.count(ground));
  DrawnTextures shown;
  const std::vector<uint8_t> someHidden = drawFrame(true, shown);
  EXPECT_GT(renderer->getHiddenUnderOpaque(), 0);
  EXPECT_FALSE(shown.textures.count(ground)) << "ground under the bag was drawn";
  EXPECT_TRUE(allDrawn == someHidden) << "the frame changed";
}

namespace {

// The achievements of a run's start on the launched dungeon screen, over the installed wiring.
class DungeonEntry : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    GameWiring::install();
    AchievementManager::destroyInstance();
    AchievementManager* achievements = AchievementManager::getInstance();
    achievements->dropTables();
    ASSERT_TRUE(achievements->initDatabase());
    achievements->setUseTempTable(false);
    achievements->setReadFromDatabase(true);
    achievements->reloadData(false);
  }
  void TearDown() override
  {
    leave();
    GameController::getInstance()->setIsResumedRun(false);
    GameController::getInstance()->setIsSpecialFloor(false);
    AchievementManager::destroyInstance();
    dungeontest::dropHero();
  }
  // Floor 1 of the mode, its screen made and run as the loading screen hands it over.
  void enter(int mode)
  {
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(false);
    game->setChooseVornMode(mode);
    game->setChooseDifficulty(mode, 1);
    game->setCurrentFloor(1);
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(34);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    driver.step(2);
  }
  void leave()
  {
    driver.runWithScene(Scene::create());
    driver.step(2);
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
  }
  static int entries()
  {
    const AchieveEntity* e = AchievementManager::getInstance()->findAchievement(204001);
    return e ? e->curValue : -1;
  }

  cocos2d::testing::TestDriver driver;
};

// The screen's first finished entry counts a run started anew once (modes 1, 3 and 5 count; the
// dream mode does not while its dungeon screen is on show): coming back from the bag counts nothing
// more, and neither a run resumed after an unclean exit nor the ghost island's hub map counts.
TEST_F(DungeonEntry, TheFirstEntryOfARunStartedAnewCountsOnce)
{
  struct Case {
    const char* what;
    int mode;
    bool resumed;
    bool hub;
    int counted;
  };
  const Case cases[] = {
      {"a new run of the main descent", 1, false, false, 1},
      {"a resumed run", 1, true, false, 0},
      {"the dream mode", 2, false, false, 0},
      {"the ghost island's hub map", 1, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameController::getInstance()->setIsResumedRun(c.resumed);
    GameController::getInstance()->setIsSpecialFloor(c.hub);
    const int before = entries();
    ASSERT_GE(before, 0);
    enter(c.mode);
    GameLayer* layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(entries(), before + c.counted);
    layer->pauseUnderScreen();
    driver.step();
    layer->resumeFromScreen();
    driver.step();
    EXPECT_EQ(entries(), before + c.counted) << "the screen resumed counts nothing more";
    leave();
  }
}

}  // namespace
