// The dream settlement and the dream stage select on a fresh save: the score and the floor record
// are stored with the goods that fit, the boxes open one by one, the survival bonus follows a run
// that came home, a full bag ends in the clean-or-discard dialog; the stage select spends exactly
// its price or offers the purchase shop.
#include "../support/FreshGameTables.h"
#include "../support/ScreenCheck.h"
#include "ModesScreenSupport.h"

#include "actors/ActorDeeds.h"
#include "app/GameWiring.h"
#include "data/DBUtil.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "services/RAVazuDedozav.h"
#include "shop/IapShopLayer.h"
#include "items/GoodsRun.h"
#include "modes/DreamGameOverLayerM.h"
#include "modes/DreamRules.h"
#include "modes/LoginInformLayer.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Plays a finished dream run, or a fresh choice of stage, into the game's shared controller and
// then works the screens by touch. In the settlement tests runEnded writes the run's values first
// and open() then creates the layer, which stores the result while it opens; balances, bag and
// commit counts are therefore read before open() and compared after it. Later taps just walk
// through the presentation: boxes, then the bonus or the bag dialog, then closing. The stage
// select tests set gems and difficulty on the same controller before they create the panel.
USING_NS_CC;

namespace {

// The mode key under which the controller keeps difficulty, deepest floor and equipment set; a
// value written under another key would not reach the dream screens.
constexpr int kDream = 2;

// Counts the dream clears the settlement reports.
class ClearSpy : public ActorDeeds {
 public:
  // Keeps the difficulty of every report, so one comparison checks both how often and for what:
  // {2} means a single clear at difficulty 2, and an empty list means no report.
  void dreamLandCleared(int difficulty) override { cleared.push_back(difficulty); }
  std::vector<int> cleared;
};

// Gives each test fresh tables, a running scene and at most one settlement layer. The layer is
// retained from open() to TearDown, so tests may still question it after it has left the scene.
class DreamScreens : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The tables come first because loadForTown and the screens rely on them; the scene is started
    // last, when records and wiring are in place.
    openFreshGameTables();
    HeroRecords::createTables();
    // A fatal failure here skips the test body, but TearDown still runs; its checks on spying and
    // layer keep it working on a fixture that is half set up.
    ASSERT_TRUE(goodsrun::openTables());
    HeroRecords::loadForTown();
    GameWiring::install();
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step();
  }
  void TearDown() override
  {
    // The spy is a member and dies with the fixture, so it has to be uninstalled first. Tests that
    // did not install it leave the wired receiver alone.
    if (spying) ActorDeeds::install(nullptr);
    // Balances the retain in open(); the pointer stays null in the stage select tests, which open
    // no settlement.
    if (layer) layer->release();
  }
  static GameController* game() { return GameController::getInstance(); }
  // Writes what a run leaves behind without creating any screen, so it must come before open().
  // The last flag marks the settlement as due, and opening the layer is expected to clear it.
  void runEnded(int floor, int difficulty, bool cleared, bool home)
  {
    game()->setChooseVornMode(kDream);
    game()->setChooseDifficulty(kDream, difficulty);
    game()->setReachDreamLandFloor(floor);
    game()->setCompleteDreamLand(cleared);
    game()->setDreamModeIsSuccessToTown(home);
    game()->setNeedShowDreamModeGameOver(true);
  }
  // Meant for one call per test: a second would overwrite the pointer and lose the first layer's
  // retain.
  DreamGameOverLayerM* open()
  {
    layer = DreamGameOverLayerM::create();
    // Without this reference the layer could be freed when it closes itself, and the later
    // getParent() checks would read a dead object.
    layer->retain();
    scene->addChild(layer, DreamGameOverLayerM::kZOrder);
    driver.step(30);
    return layer;
  }
  // Taps the middle of the box's touch area, converted from layer to world coordinates. Where
  // areas overlap the same tap may open a neighbour, so the test that expects the other box to
  // stay shut uses the two-box layout.
  void tapBox(int index)
  {
    const Rect box = layer->boxRect(index);
    driver.tap(layer->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
    driver.step(2);
  }
  // Touches near the lower-left corner, away from the boxes. While boxes are shut this does
  // nothing; once the layer is ready it moves on to the bonus, the dialog or the closing.
  void tapAside()
  {
    driver.tap(Vec2(5, 5));
    driver.step(2);
  }
  // The goods in the bag.
  int bagCount() const { return static_cast<int>(EquipmentManager::getInstance()->getGoodsVec(1000).size()); }

  // How many of each of the goods' kinds the bag holds.
  template <typename Goods>
  static std::map<int, int> heldOfEach(const Goods& goods)
  {
    // Starting each kind at zero keeps kinds the bag lacks in the map, so two results can be
    // compared directly. Two goods of the same kind share one key.
    std::map<int, int> held;
    for (GoodsData* one : goods) held[one->getGoodsId()] = 0;
    for (GoodsData* inBag : EquipmentManager::getInstance()->getGoodsVec(1000)) {
      // Adds the amount in the cell rather than counting cells, so a stack of 3 counts as 3. Other
      // kinds, such as the swords that fill the bag, are skipped.
      if (held.count(inBag->getGoodsId())) held[inBag->getGoodsId()] += inBag->getHaveNum();
    }
    return held;
  }

  // Has to be called before open(), because the clear is reported while the layer opens.
  void spyOnClears()
  {
    ActorDeeds::install(&spy);
    spying = true;
  }

  ClearSpy spy;
  bool spying = false;
  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  DreamGameOverLayerM* layer = nullptr;
};

TEST_F(DreamScreens, AMiddleRunStoresItsScoreRecordAndItemAndItsTwoBoxesOpenInAnyOrder)
{
  spyOnClears();
  // Neither cleared nor home: no clear may be reported, and the closing touch must not lead to a
  // bonus.
  runEnded(50, 1, false, false);
  const int balance = game()->getDreamScore();
  const int total = game()->getMaxDreamScore();
  const int bag = bagCount();
  // Read just before opening, so that commits made by the setup above are left out of the
  // difference.
  const long commits = DBUtil::commitCount();
  open();
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "score, record, goods and the settled flag: one commit";
  // 50/5 × 5² + 100
  EXPECT_EQ(layer->getScore(), 350);
  EXPECT_EQ(game()->getDreamScore(), balance + 350);
  EXPECT_EQ(game()->getMaxDreamScore(), total + 350);
  EXPECT_EQ(game()->getMaxFloor(kDream, 1), 50);
  // The community's dream boards get the records (nothing leaves the game).
  EXPECT_EQ(RAVazuDedozav::getInstance()->lastReportedScore(20000), 50);
  // The second board takes the running total, not this run's 350 alone; the first takes the
  // deepest floor.
  EXPECT_EQ(RAVazuDedozav::getInstance()->lastReportedScore(20001), total + 350);
  EXPECT_FALSE(game()->getNeedShowDreamModeGameOver());
  EXPECT_TRUE(spy.cleared.empty());
  ASSERT_EQ(layer->getRewards().size(), 1u) << "floors 41 to 60 give one item";
  const int item = layer->getRewards().at(0)->getGoodsId();
  EXPECT_TRUE(item == 90001 || item == 90002 || item == 90004 || item == 90005) << "band 2: " << item;
  EXPECT_TRUE(layer->getRewards().at(0)->wasGoldPoint());
  EXPECT_TRUE(layer->isGoodsAdded());
  EXPECT_EQ(bagCount(), bag + 1);

  // The score has a box of its own and each reward adds one: 1 + 1 = 2 here.
  ASSERT_EQ(layer->getBoxes().size(), 2u);
  const Size size = layer->getContentSize();
  EXPECT_EQ(layer->getBoxes()[0]->getPosition(), Vec2(0.3f * size.width, 0.4f * size.height));
  EXPECT_EQ(layer->getBoxes()[1]->getPosition(), Vec2(0.7f * size.width, 0.4f * size.height));

  // A touch beside the boxes must neither open one nor close the settlement while they are shut.
  tapAside();
  EXPECT_FALSE(layer->isOpened(0));
  EXPECT_FALSE(layer->isOpened(1));
  // The second box goes first, which shows that the boxes do not depend on being opened in index
  // order.
  tapBox(1);
  EXPECT_TRUE(layer->isOpened(1));
  EXPECT_FALSE(layer->isOpened(0));
  tapBox(0);
  EXPECT_TRUE(layer->isOpened(0));
  // Each box's icon rises 50 over the box's place.
  for (int box : {0, 1}) {
    Node* icon = layer->getChildByName("DreamRewardIcon" + std::to_string(box));
    ASSERT_NE(icon, nullptr) << box;
    EXPECT_EQ(icon->getPosition(), Vec2((box == 0 ? 0.3f : 0.7f) * size.width, 0.4f * size.height + 50)) << box;
  }
  // Box 0 is the score box, so its icon carries the digits. The cast yields null for a node of
  // another type, which the assertion below reports.
  auto* digits = dynamic_cast<Label*>(scene->getChildByName(DreamGameOverLayerM::kName)
                                          ->getChildByName("DreamRewardIcon0")
                                          ->getChildByName("DreamScoreDigits"));
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->getString(), "350");
  // The opening animations need time before the layer counts as ready to take the closing touch.
  driver.step(100);
  EXPECT_TRUE(layer->isReady());
  tapAside();
  driver.step(40);
  EXPECT_EQ(layer->getParent(), nullptr) << "the last touch closes the settlement";
  // The goods entered the bag when the layer opened; closing must not add them again.
  EXPECT_EQ(bagCount(), bag + 1) << "granted once";
}

TEST_F(DreamScreens, AClearedRunCountsItsAchievementAndAHomecomingAddsATenth)
{
  spyOnClears();
  // The record already stands at the last floor, so this run does not raise it.
  game()->setMaxFloor(kDream, 100, 2);
  runEnded(100, 2, true, true);
  const int balance = game()->getDreamScore();
  open();
  // 100/2.5 × 10² + 100 + 400, a tenth of it on top
  EXPECT_EQ(layer->getScore(), 4500);
  EXPECT_EQ(layer->getBonus(), 450);
  // 4500 + 450 = 4950 is credited as soon as the layer opens, although the bonus is not shown
  // until a later touch.
  EXPECT_EQ(game()->getDreamScore(), balance + 4950);
  EXPECT_EQ(spy.cleared, std::vector<int>{2});
  ASSERT_EQ(layer->getRewards().size(), 2u) << "an item of band 5 and a piece of equipment";
  EXPECT_EQ(layer->getBoxes().size(), 3u);
  const int item = layer->getRewards().at(0)->getGoodsId();
  EXPECT_TRUE(item == 90008 || item == 90010 || item == 90021) << item;

  for (int box : {0, 1, 2}) tapBox(box);
  driver.step(100);
  // With every box open the bonus still waits for a touch of its own.
  EXPECT_FALSE(layer->isBonusShown());
  tapAside();
  EXPECT_TRUE(layer->isBonusShown());
  driver.step(120);
  ASSERT_NE(layer->getBonusNode(), nullptr);
  auto* label = dynamic_cast<Label*>(layer->getBonusNode()->getChildByName("DreamBonusLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), " + 450");
  // The next touch closes the layer only from this state, hence the long run of steps before it.
  EXPECT_TRUE(layer->isFinished());
  tapAside();
  driver.step(40);
  EXPECT_EQ(layer->getParent(), nullptr);
}

// A box answers a touch over its "bound_01" box laid from 75 left and 25 below the box's place.
TEST_F(DreamScreens, ABoxOpensOnlyInsideItsBoundLaidFromItsLowerLeftOffset)
{
  runEnded(20, 1, false, false);
  open();
  ASSERT_EQ(layer->getBoxes().size(), 1u) << "a shallow run gives the score box alone";
  spine::SkeletonAnimation* box = layer->getBoxes()[0];
  const Rect bound = box->getAttachmentBoundingBox("bound_01");
  // The bounding box is in the skeleton's own units, so the box's scale is applied to get its
  // extent in the layer.
  const float w = bound.size.width * box->getScaleX();
  const float h = bound.size.height * box->getScaleY();
  // The probes below lie 3 units from an edge; a bound of more than 8 keeps a point near one edge
  // well clear of the opposite one.
  ASSERT_GT(w, 8.0f);
  ASSERT_GT(h, 8.0f);
  const Vec2 at = box->getPosition();
  const auto tapAt = [this, at](float dx, float dy) {
    driver.tap(layer->convertToWorldSpace(at + Vec2(dx, dy)));
    driver.step(2);
  };
  struct Miss { float dx, dy; const char* where; };
  // Each point breaks one edge and keeps to the other axis: −78 is 3 left of the edge at −75,
  // while −22 is 3 above the lower edge at −25.
  const Miss misses[] = {
      {-78, -22, "left of the origin"},
      {-72, -28, "below the origin"},
      {-75 + w + 3, -22, "right of the far edge"},
      {-72, -25 + h + 3, "above the top edge"},
  };
  // The misses come before the hit, because a box once opened stays open and would hide a wrong
  // answer.
  for (const Miss& miss : misses) {
    tapAt(miss.dx, miss.dy);
    EXPECT_FALSE(layer->isOpened(0)) << miss.where;
  }
  tapAt(-72, -22);
  EXPECT_TRUE(layer->isOpened(0)) << "just inside the lower-left corner";
}

// Every box whose bound holds the touch opens, in index order: where two bounds overlap, one tap
// opens both.
TEST_F(DreamScreens, ATapWhereTwoBoundsOverlapOpensBothBoxes)
{
  // Floor 70 earns an item and a piece of equipment, which with the score box makes three.
  runEnded(70, 1, false, false);
  open();
  ASSERT_EQ(layer->getBoxes().size(), 3u);
  const Rect first = layer->boxRect(0);
  const Rect second = layer->boxRect(1);
  ASSERT_TRUE(first.intersectsRect(second)) << "the three-box layout's first two bounds overlap";
  // Carries just the lower-left corner of the overlap, with no size; the upper edges follow
  // separately, and the tap goes to the midpoint between them.
  const Rect both(std::max(first.getMinX(), second.getMinX()), std::max(first.getMinY(), second.getMinY()), 0, 0);
  const float right = std::min(first.getMaxX(), second.getMaxX());
  const float top = std::min(first.getMaxY(), second.getMaxY());
  driver.tap(layer->convertToWorldSpace(Vec2((both.origin.x + right) / 2, (both.origin.y + top) / 2)));
  driver.step(2);
  EXPECT_TRUE(layer->isOpened(0));
  EXPECT_TRUE(layer->isOpened(1));
  // The third box staying shut shows that the tap opened what it hit and not everything.
  EXPECT_FALSE(layer->isOpened(2));
  EXPECT_EQ(layer->getChildByName("DreamRewardIcon0") != nullptr, true);
  EXPECT_EQ(layer->getChildByName("DreamRewardIcon1") != nullptr, true);
}

TEST_F(DreamScreens, GoodsThatDoNotFitWaitBehindTheDialogAndAreLostWhenDiscarded)
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  game()->setBagPageCount(1);
  // Swords until the bag refuses one.
  int added = 0;
  while (added < 40 && goods->addGoods(1, goods->createGoodsData(1, 10000, true, false), true)) ++added;
  // Stopping below 40 proves that the bag refused a sword; at 40 the loop would have ended by its
  // own limit, with room perhaps left.
  ASSERT_LT(added, 40);
  const int bag = bagCount();
  runEnded(70, 1, false, false);
  open();
  EXPECT_EQ(layer->getRewards().size(), 2u);
  EXPECT_FALSE(layer->isGoodsAdded());
  // 70/5 × 7² + 100 = 786: the score is granted whether or not the goods fit.
  EXPECT_EQ(layer->getScore(), 786);
  // The floor record, like the score, does not wait for the goods to fit.
  EXPECT_EQ(game()->getMaxFloor(kDream, 1), 70);
  ASSERT_EQ(layer->getBoxes().size(), 3u);
  for (int box : {0, 1, 2}) tapBox(box);
  driver.step(100);
  tapAside();
  driver.step(5);
  auto* dialog = dynamic_cast<TipsLayer*>(scene->getChildByName("DreamClearBagDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(layer->isVisible());
  EXPECT_EQ(dialog->confirmImage, "ui_tips_btn_clean.png");
  EXPECT_EQ(dialog->cancelImage, "ui_tips_btn_discard.png");
  EXPECT_EQ(dialog->title, LocalString::getLocalString(DreamGameOverLayerM::kClearBagTitle));
  EXPECT_EQ(dialog->goods.size(), 2u) << "both rewards listed";
  // The dialog shows the reward objects themselves, an equipment with the quality it rolled.
  std::vector<GoodsData*> shown;
  // Goods views may sit at any depth in the dialog, so the whole tree is walked.
  std::function<void(Node*)> collect = [&](Node* node) {
    if (auto* view = dynamic_cast<GoodsView*>(node)) shown.push_back(view->getGoodsData());
    for (Node* child : node->getChildren()) collect(child);
  };
  collect(dialog);
  ASSERT_EQ(shown.size(), 2u);
  for (GoodsData* reward : layer->getRewards()) {
    // Compares pointers, not ids: a newly made object of the same kind would fail here.
    EXPECT_NE(std::find(shown.begin(), shown.end(), reward), shown.end()) << reward->getGoodsId();
  }
  Node* discard = driver.findNode("CancelButton");
  ASSERT_NE(discard, nullptr);
  modes_test::tapCentre(driver, discard, 60);
  EXPECT_EQ(layer->getParent(), nullptr);
  EXPECT_EQ(bagCount(), bag) << "discarded goods are not granted";
}

// Back from the bag screen: goods that still do not fit bring the dialog back; once there is room
// they are all granted and the settlement closes.
TEST_F(DreamScreens, ClosingTheBagGrantsTheGoodsOnlyWhenAllFit)
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  game()->setBagPageCount(1);
  int added = 0;
  while (added < 40 && goods->addGoods(1, goods->createGoodsData(1, 10000, true, false), true)) ++added;
  ASSERT_LT(added, 40);
  const int bag = bagCount();
  runEnded(70, 1, false, false);
  open();
  ASSERT_EQ(layer->getRewards().size(), 2u);
  ASSERT_FALSE(layer->isGoodsAdded());
  // Reports whether the dialog was up and takes it away, so that the next callback is judged on
  // its own. After the removal the pointer is only compared with null.
  const auto dropDialog = [this] {
    Node* dialog = scene->getChildByName("DreamClearBagDialog");
    if (dialog) dialog->removeFromParent();
    return dialog != nullptr;
  };
  // Calls the bag screen's closing callback directly, with the bag still full.
  layer->closeBagCallback();
  driver.step(2);
  EXPECT_TRUE(dropDialog()) << "still no room: the dialog again";
  // A partial grant would show here: the goods go in together or not at all.
  EXPECT_EQ(bagCount(), bag);
  EXPECT_EQ(layer->getParent(), scene);

  // Two rewards of one stacking kind share a cell: count what the bag holds of each reward's kind.
  std::map<int, int> expected = heldOfEach(layer->getRewards());
  // Worked out while the rewards are still outside the bag; after the grant this sum would count
  // them twice.
  for (GoodsData* reward : layer->getRewards()) expected[reward->getGoodsId()] += reward->getHaveNum();
  // A second page makes the room that the first attempt lacked.
  game()->setBagPageCount(2);
  layer->closeBagCallback();
  driver.step(40);
  EXPECT_FALSE(dropDialog());
  EXPECT_EQ(heldOfEach(layer->getRewards()), expected) << "both goods, none split off";
  EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(DreamScreens, TheStageSelectSpendsItsPriceOrOffersTheShop)
{
  game()->setChooseDifficulty(kDream, 2);
  game()->setMaxFloor(kDream, 37, 2);
  game()->setCompleteDreamLand(false);
  // One below the price of 100, the nearest amount that must be refused.
  game()->setGems(99);
  auto* panel = LoginInformLayer::create();
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel, LoginInformLayer::kZOrder);
  driver.step(5);
  EXPECT_EQ(panel->getDifficultyLabel()->getString(), LocalString::getLocalString("521093"));
  EXPECT_EQ(panel->getProgressLabel()->getString(), LocalString::getLocalString("521094") + "  37/100");
  // Once the dream land is cleared, a fixed text replaces the floor count, whatever the floor
  // passed in.
  EXPECT_EQ(LoginInformLayer::progressText(true, 37), LocalString::getLocalString("521096"));
  // The title's text stands at the top left of a 260 × 450 box centred a tenth of the panel right.
  auto* title = dynamic_cast<Label*>(panel->getChildByName("DreamStageTitle"));
  ASSERT_NE(title, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(title->getDimensions(), Size(260, 450));
  EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::LEFT);
  EXPECT_EQ(title->getVerticalAlignment(), TextVAlignment::TOP);
  EXPECT_EQ(title->getPosition(), Vec2(win.width / 2 + panel->getBackground()->getContentSize().width / 10, win.height / 2));
  EXPECT_FLOAT_EQ(title->getScale(), 0.65f);

  game()->setChooseDifficulty(kDream, 0);
  // This panel and the next are not added to the scene; their labels are read at once, before a
  // step could release them.
  auto* odd = LoginInformLayer::create();
  EXPECT_EQ(odd->getDifficultyLabel()->getString(), LocalString::getLocalString("521093"))
      << "any difficulty but 1 shows as the nightmare";
  game()->setChooseDifficulty(kDream, 1);
  auto* normal = LoginInformLayer::create();
  EXPECT_EQ(normal->getDifficultyLabel()->getString(), LocalString::getLocalString("521092"));

  panel->enterVorn(0);
  driver.step(3);
  auto* ask = dynamic_cast<TipsLayer*>(Director::getInstance()->getRunningScene()->getChildByName("DreamDiamondsShort"));
  ASSERT_NE(ask, nullptr) << "99 diamonds are one short";
  // Asking must not take anything: the 99 stay untouched.
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 99);
  std::string asked = LocalString::getLocalString("700017");
  const size_t count = asked.find("%d");
  ASSERT_NE(count, std::string::npos);
  // Replaces the two characters of the placeholder, so the expected text holds in whatever
  // language is loaded.
  asked.replace(count, 2, "99");
  EXPECT_EQ(ask->content, asked) << "the question names the diamonds held";
  // Agreeing opens the purchase shop over the panel.
  auto* agree = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
  ASSERT_NE(agree, nullptr);
  // A node's position is given in its parent's space, so the parent does the conversion to world
  // coordinates.
  driver.tap(agree->getParent()->convertToWorldSpace(agree->getPosition()));
  driver.step(30);
  Node* shop = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<IapShopLayer*>(child)) shop = child;
  }
  ASSERT_NE(shop, nullptr) << "the shop is offered";
  EXPECT_EQ(shop->getLocalZOrder(), LoginInformLayer::kZOrder);
  EXPECT_NE(panel->getParent(), nullptr) << "the panel stays under the shop";
  shop->removeFromParent();

  // A touch inside the panel keeps it; one outside closes it after 0.2 s.
  const Rect inside = panel->getBackground()->getBoundingBox();
  panel->touchEndedAt(Vec2(inside.getMidX(), inside.getMidY()));
  driver.step(30);
  EXPECT_NE(panel->getParent(), nullptr);
  // The panel removes itself below; the extra reference keeps it alive for the getParent() check
  // and is given back at the end.
  panel->retain();
  panel->touchEndedAt(Vec2(2, 2));
  driver.step(6);
  EXPECT_NE(panel->getParent(), nullptr) << "not before 0.2 s";
  driver.step(20);
  EXPECT_EQ(panel->getParent(), nullptr);
  panel->release();
}

// The back key closes the panel as a touch outside it does, and goes no further.
TEST_F(DreamScreens, TheBackKeyClosesTheStageSelectAlone)
{
  auto* panel = LoginInformLayer::create();
  ASSERT_NE(panel, nullptr);
  panel->retain();
  scene->addChild(panel, LoginInformLayer::kZOrder);
  driver.step(2);
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(30);
  EXPECT_EQ(panel->getParent(), nullptr);
  // The panel was the scene's sole child, so a count of zero also rules out a dialog or another
  // screen opened by the same key press.
  EXPECT_EQ(scene->getChildrenCount(), 0u) << "nothing else is opened by the key";
  panel->release();
}

TEST_F(DreamScreens, StartingADreamRunSpendsExactlyOneHundredAndResetsTheDreamValues)
{
  game()->setChooseVornMode(kDream);
  // Exactly the price, the smallest amount that is accepted: 100 − 100 leaves 0.
  game()->setGems(100);
  // This and the next three lines plant leftovers of an earlier run, all different from the values
  // expected after the start, so a reset that was missed shows up.
  game()->setReachDreamLandFloor(64);
  game()->setCompleteDreamLand(true);
  game()->setRevivalTimes(2);
  game()->setChooseEquipID(kDream, 2);
  auto* panel = LoginInformLayer::create();
  scene->addChild(panel, LoginInformLayer::kZOrder);
  driver.step(2);
  // Taken after the panel exists, so that only the commits of enterVorn are counted.
  const long commits = DBUtil::commitCount();
  panel->enterVorn(0);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the price and the run's values: one commit";
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 0);
  EXPECT_EQ(game()->getCurrentFloor(), 2001);
  EXPECT_EQ(game()->getReachDreamLandFloor(), 1);
  EXPECT_FALSE(game()->getCompleteDreamLand());
  EXPECT_EQ(game()->getRevivalTimes(), 0);
  EXPECT_EQ(game()->getChooseEquipID(kDream), 1) << "a dream run starts in the first equipment set";
}

using DreamScreenLanguages = modes_test::InLanguages<DreamScreens>;

// Runs once per language, because the length of the translated texts changes how the screens fill.
TEST_P(DreamScreenLanguages, TheStageSelectAndTheSettlementPassTheScreenCheck)
{
  game()->setChooseDifficulty(kDream, 1);
  game()->setMaxFloor(kDream, 12, 1);
  game()->setCompleteDreamLand(false);
  auto* panel = LoginInformLayer::create();
  scene->addChild(panel, LoginInformLayer::kZOrder);
  test_support::checkShot(driver, "dream_stage_select", GetParam().code);
  // Removed so that the panel does not appear in the settlement's shots.
  panel->removeFromParent();

  // An uncleared run that came home from floor 80 shows the most: three boxes and then a bonus.
  // The score is 80/5 × 8² + 100 = 1124, and the bonus a tenth of it, 112.
  runEnded(80, 1, false, true);
  open();
  test_support::checkShot(driver, "dream_settlement", GetParam().code);
  for (int box : {0, 1, 2}) tapBox(box);
  driver.step(100);
  test_support::checkShot(driver, "dream_settlement_open", GetParam().code);
  // After a homecoming this touch brings up the bonus instead of closing, so the last shot still
  // has the layer in it.
  tapAside();
  driver.step(120);
  test_support::checkShot(driver, "dream_settlement_bonus", GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Languages, DreamScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
