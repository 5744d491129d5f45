// The costume screen against the local services server: the filters read from and written to the
// settings, the grid's cells and height, trying on and taking off, wearing, each answer of the
// coupon payment, closing outside the panel and the screen in English and Chinese.
#include "CollectionTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"
#include "../web/ServicesFixture.h"

#include "ServicesServer.h"

#include "app/AppDelegate.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "dungeon/runtime/HeroRecords.h"
#include "town/FashionEquipCell.h"
#include "town/FashionLayer.h"
#include "ui/GuideHooks.h"
#include "ui/TipsFlutterManager.h"
#include "web/WebRequestController.h"
#include "web/WebRequestFrame.h"

#include <chrono>
#include <thread>

using namespace collectiontest;
using craftingtest::drawsOwnPicture;
// Drives a live FashionLayer in a running scene and compares what it shows with three other
// records: the try-on state in the FashionManager, the costume row in the database and the coupon
// balance held by the test server. A test usually prepares the costumes first, then calls open(),
// then acts through driver touches or by activating menu items directly. Web answers arrive in
// real time, so steps that depend on them wait with stepUntil, while purely visual steps use a
// fixed number of driver frames. The manager's worn ids change with each try-on, but the stored
// row changes only after a successful wear or buy, and many checks rest on that difference.
USING_NS_CC;

namespace {

// Faults are attached to this path. A charge and the return of coupons both go through it, so a
// test that wants only one of them to fail has to order its faults.
constexpr const char* kCouponPath = "vorn/v1/client/coupon";

// Searches the tree depth first and stops at the first label containing the part. A null node
// gives false, and an empty part matches any label. Visibility is not looked at, so a hidden label
// counts as well.
bool hasText(Node* node, const std::string& part)
{
  if (!node) return false;
  if (auto* label = dynamic_cast<Label*>(node); label && label->getString().find(part) != std::string::npos) return true;
  for (Node* child : node->getChildren()) {
    if (hasText(child, part)) return true;
  }
  return false;
}

// Gives each test a logged-in player with 100 coupons and empty filter settings. The helpers look
// cells up again on each call instead of keeping them, because the list's content changes with the
// tab.
class FashionScreen : public CollectionTest {
 protected:
  void SetUp() override
  {
    CollectionTest::SetUp();
    services = web_test::startTestServices();
    ASSERT_TRUE(services);
    prompter = web_test::useWebServer(services->baseUrl());
    // The id is emptied first so that the wait below can end only on the id this login brings, not
    // on one left from before.
    DataController::setWebUserID("");
    web()->httpRequestPlayerLogin(4);
    ASSERT_TRUE(stepUntil([] { return !DataController::getWebUserID().empty(); }));
    // The server's balance is asked for by number, so the id string is converted once here, after
    // the login has filled it.
    pk = std::atoi(DataController::getWebUserID().c_str());
    web()->addCoupon(100, "", nullptr, nullptr);
    // The tests compute with a start of 100, for example 100 - 25 = 75 after a buy, so none may
    // begin before the client has seen the full balance.
    ASSERT_TRUE(stepUntil([] { return WebRequestController::getInstance()->getCoupon() == 100; }));
    // Empty settings are the state of a first opening. A test that needs other filters sets them
    // before open().
    DataController::setFashionFilterRare("");
    DataController::setFashionFilterPossessCondition("");
  }
  void TearDown() override
  {
    // Requests still running are allowed to finish before the controller is reset and the server
    // stopped, so no answer arrives in the middle of the teardown.
    EXPECT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
    web()->reset();
    services->stop();
    CollectionTest::TearDown();
  }
  static WebRequestController* web() { return WebRequestController::getInstance(); }
  // Runs the main loop until the condition holds and returns false after 8 seconds, so a missing
  // answer fails the test instead of hanging it. The condition is tested before the first frame,
  // so one that already holds costs no frame. The short sleep leaves real time for the server to
  // answer.
  static bool stepUntil(const std::function<bool()>& condition)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Director::getInstance()->mainLoop(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Returns the screen with one extra reference that the caller must release. That reference keeps
  // the pointer usable after the screen has removed itself from the scene. Costumes and settings
  // have to be prepared before this call, and the 20 frames let the opening run before anything is
  // checked.
  FashionLayer* open()
  {
    HeroRecords::loadForTown();  // the town the screen opens in: the costume list and its flags
    FashionLayer* screen = FashionLayer::create();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    screen->retain();
    scene->addChild(screen, FashionLayer::kZOrder);
    driver.step(20);
    return screen;
  }
  // Keeps the order of the container's children, which is what the order checks in listed() rely
  // on. Children that are not cells are skipped.
  std::vector<FashionEquipCell*> cells(FashionLayer* screen) const
  {
    std::vector<FashionEquipCell*> list;
    for (Node* child : screen->getListContainer()->getChildren()) {
      if (auto* cell = dynamic_cast<FashionEquipCell*>(child)) list.push_back(cell);
    }
    return list;
  }
  std::vector<int> listed(FashionLayer* screen) const
  {
    std::vector<int> out;
    for (FashionEquipCell* cell : cells(screen)) out.push_back(cell->getData()->id);
    return out;
  }
  // Finds only cells of the tab now shown. An id from another tab, or one the filters hide, gives
  // null.
  FashionEquipCell* cellOf(FashionLayer* screen, int id) const
  {
    for (FashionEquipCell* cell : cells(screen)) {
      if (cell->getData()->id == id) return cell;
    }
    return nullptr;
  }
  // Taps through real touches, so the cell's position is first converted from its parent's space
  // to the world's. A tap toggles: it tries a costume on, or takes it off when it is already worn.
  // The assertion leaves only this helper, and the calling test goes on.
  void tapCell(FashionLayer* screen, int id)
  {
    FashionEquipCell* cell = cellOf(screen, id);
    ASSERT_NE(cell, nullptr) << id;
    driver.tap(cell->getParent()->convertToWorldSpace(cell->getPosition()));
    driver.step(2);
  }
  static std::string slotName(FashionLayer* screen, int slot)
  {
    auto* label = dynamic_cast<Label*>(screen->getSlotNode(slot)->getChildByName("SlotName"));
    return label ? label->getString() : std::string();
  }

  std::unique_ptr<services::ServicesServer> services;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
  // The player's number at the server, used to read the balance there and not the client's own
  // copy of it.
  int pk = 0;
};

TEST_F(FashionScreen, TheFirstOpeningWritesTheDefaultFiltersAndListsOwnedAndSoldCostumes)
{
  // The owned ids need not be costume ids: owning 10001 is what makes costume 103 owned, while a
  // bought costume is entered under its own id.
  fixtureFashions()->addOwnedIds("10001");
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(DataController::getFashionFilterRare(), "1;1;1");
  EXPECT_EQ(DataController::getFashionFilterPossessCondition(), "1;1");
  // Rarity 99 sold first (higher id first), then the owned orange 103; 105 (opened by goods, not
  // owned) and 106 (rarity 5) never show.
  EXPECT_EQ(listed(screen), (std::vector<int>{102, 101, 103}));
  // The note stands in the top bar, 138 below the top, 187 from the right edge.
  Node* note = driver.findNode("CostumeNote");
  ASSERT_NE(note, nullptr);
  const Size board = note->getParent()->getContentSize();
  EXPECT_EQ(note->getPosition(), Vec2(board.width - 187, board.height - 138));
  EXPECT_EQ(dynamic_cast<Label*>(note)->getString(), LocalString::getLocalString("521188"));
  // The shade over the list's lower edge is a picture file of its own, over the list.
  auto* gradient = dynamic_cast<Sprite*>(driver.findNode("ListGradient"));
  ASSERT_NE(gradient, nullptr);
  EXPECT_TRUE(drawsOwnPicture(gradient->getTexture(), "ui_transmogrify_gradient.png"));
  EXPECT_EQ(gradient->getLocalZOrder(), 10);
  EXPECT_EQ(gradient->getAnchorPoint(), Vec2::ZERO);
  // Looks a mark up inside the rarity frame of a cell. It gives null when the frame or the mark is
  // absent.
  const auto mark = [&](int id, const char* name) {
    Node* frame = cellOf(screen, id)->getChildren().at(0)->getChildByName("RarityFrame");
    return frame ? frame->getChildByName(name) : nullptr;
  };
  EXPECT_NE(mark(101, "LockMark"), nullptr);
  EXPECT_EQ(mark(103, "LockMark"), nullptr);
  // Nothing worn: the wear group shows, its button disabled; no slot shows a costume.
  EXPECT_TRUE(screen->getActionNode()->getChildByName("node_2")->isVisible());
  EXPECT_FALSE(screen->getActionNode()->getChildByName("node_1")->isVisible());
  EXPECT_FALSE(screen->getWearItem()->isEnabled());
  EXPECT_TRUE(screen->getSlotNode(1)->getChildren().empty());
  EXPECT_FALSE(screen->getTab(1)->isEnabled()) << "the current tab is disabled";
  // Tab numbers are slot positions, so tab 2 lists the costumes of slot 2, here only 201.
  screen->getTab(2)->activate();
  driver.step(1);
  EXPECT_EQ(screen->getSelectedPosition(), 2);
  EXPECT_EQ(listed(screen), (std::vector<int>{201}));
  screen->release();
}

TEST_F(FashionScreen, TheFilterRulesRefuseTheLastMarkAndAreNotWrittenBack)
{
  fixtureFashions();
  // The three fields are golden, orange and fashion in that order, so this value starts with
  // golden alone.
  DataController::setFashionFilterRare("1;0;0");
  DataController::setFashionFilterPossessCondition("1;1");
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->mark(FashionLayer::kGolden));
  ASSERT_FALSE(screen->mark(FashionLayer::kOrange));
  // Golden alone: the owned row is dimmed and disabled (only costumes are ever not owned).
  EXPECT_FALSE(screen->getOwnedToggle()->isEnabled());
  screen->onFilterClicked("ClickGold");
  EXPECT_TRUE(screen->mark(FashionLayer::kGolden)) << "the last rarity mark stays";
  EXPECT_TRUE(hasText(scene, LocalString::getLocalString("521206")));
  struct Step {
    const char* key;
    std::array<bool, 5> marks;  // golden, orange, fashion, owned, not owned
  };
  // The steps build on one another, each starting from the marks the previous one left. The first
  // starts from golden, owned and not owned. Turning fashion on makes owned free to change, so the
  // second step can clear it, and the third is refused because it would clear the last possession
  // mark. The empty key at the end changes nothing.
  const std::vector<Step> steps{
      {"ClickFashion", {true, false, true, true, true}},
      {"ClickOwned", {true, false, true, false, true}},
      {"ClickNotOwned", {true, false, true, false, true}},  // refused: owned is off
      {"ClickFashion", {true, false, false, true, true}},   // fashion off turns owned on
      {"ClickOrange", {true, true, false, true, true}},
      {"", {true, true, false, true, true}},
  };
  for (const Step& step : steps) {
    screen->onFilterClicked(step.key);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(screen->mark(static_cast<FashionLayer::Mark>(i)), step.marks[i]) << step.key << " mark " << i;
  }
  auto* rareLabel = dynamic_cast<Label*>(screen->getFilterNode()->getChildByName("fDesLabel"));
  EXPECT_EQ(rareLabel->getString(), LocalString::getLocalString("521201"));
  EXPECT_NE(screen->getFilterNode()->getChildByName("goldenSp"), nullptr);
  EXPECT_EQ(screen->getFilterNode()->getChildByName("fashionSp"), nullptr);
  EXPECT_EQ(DataController::getFashionFilterRare(), "1;0;0") << "marks changed on the screen are not stored";
  // Golden and orange on: icons in the order fashion, orange, golden, 30 apart from x 201.
  Node* filters = screen->getFilterNode();
  ASSERT_NE(filters->getChildByName("orangeSp"), nullptr);
  // Icons fill the places from x 201 leftwards and leave no gap for a rarity that is off. With
  // fashion off, orange takes 201 and golden 201 - 30 = 171.
  EXPECT_FLOAT_EQ(filters->getChildByName("orangeSp")->getPositionX(), 201);
  EXPECT_FLOAT_EQ(filters->getChildByName("goldenSp")->getPositionX(), 171);
  EXPECT_FLOAT_EQ(filters->getChildByName("goldenSp")->getPositionY(), -20);
  const auto possession = [filters] { return dynamic_cast<Label*>(filters->getChildByName("hDesLabel"))->getString(); };
  const std::string any = LocalString::getLocalString("521201");
  EXPECT_EQ(possession(), any + LocalString::getLocalString("521205"));
  // The handler is called directly, so the click counts although the owned row is disabled while
  // fashion is off. That is how owned can be cleared here, leaving not owned alone.
  screen->onFilterClicked("ClickOwned");
  EXPECT_EQ(possession(), any + LocalString::getLocalString("521203")) << "not owned only";
  // Orange is still on, so golden is not the last rarity mark and may be cleared. Turning a rarity
  // off leaves the possession marks alone, while turning golden on again sets owned.
  screen->onFilterClicked("ClickGold");
  EXPECT_FALSE(screen->mark(FashionLayer::kOwned)) << "golden turned off leaves owned off";
  screen->onFilterClicked("ClickGold");
  EXPECT_TRUE(screen->mark(FashionLayer::kOwned)) << "golden turned on turns owned on";
  screen->onFilterClicked("ClickNotOwned");
  EXPECT_EQ(possession(), any + LocalString::getLocalString("521202")) << "owned only";
  // All three rarities: no icon and the "all" text.
  screen->onFilterClicked("ClickFashion");
  EXPECT_EQ(filters->getChildByName("goldenSp"), nullptr);
  EXPECT_EQ(filters->getChildByName("fashionSp"), nullptr);
  EXPECT_EQ(rareLabel->getString(), any + LocalString::getLocalString("521204"));
  screen->release();
}

TEST_F(FashionScreen, ACellShowsItsRarityFrameAndItsLockAndWornMarks)
{
  const struct {
    int rare;
    const char* frame;
  } frames[] = {{3, "box_quality_3.png"}, {4, "box_quality_4.png"}, {5, "box_quality_5.png"},
                {99, "box_quality_transmogrify.png"}, {6, "box_quality_3.png"}, {0, "box_quality_3.png"}};
  // Rarities without a picture of their own, here 6 and 0, fall back to the frame of rarity 3.
  for (const auto& f : frames) EXPECT_STREQ(FashionEquipCell::rarityFrame(f.rare), f.frame) << f.rare;
  const struct {
    bool owned;
    int unlock;
    bool worn;
    bool lock;
  } marks[] = {{false, 1, false, true}, {true, 1, false, false}, {false, 2, false, false}, {false, 0, true, false},
               {true, 2, true, false}};
  FashionLayer::loadSheets();  // the cells live in the open screen
  // The lock shows only for a costume that is not owned and has unlock 1. Owning it or another
  // unlock value removes the lock. The worn mark follows isWorn alone, even for a costume that is
  // not owned.
  for (const auto& m : marks) {
    SCOPED_TRACE(::testing::Message() << "owned " << m.owned << " unlock " << m.unlock << " worn " << m.worn);
    FashionData data;
    data.icon = "icon_fashion_1001.png";
    data.isOwned = m.owned;
    data.unlock = m.unlock;
    data.isWorn = m.worn;
    FashionEquipCell* cell = FashionEquipCell::create(&data, nullptr);
    ASSERT_NE(cell, nullptr);
    Node* frame = cell->getChildren().at(0)->getChildByName("RarityFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getChildByName("LockMark") != nullptr, m.lock);
    EXPECT_EQ(frame->getChildByName("WornMark") != nullptr, m.worn);
  }
}

TEST_F(FashionScreen, TheGridIsAtLeastTheViewHighAndAFullLastRowAddsARow)
{
  struct Case {
    int cells;
    float height;
  };
  // The values fit 14 plus 78 for each row, with six cells to a row. Five cells need one row, 14 +
  // 78 = 92. Six fill that row and already count a second, 14 + 2 * 78 = 170. Eighteen and
  // nineteen both give four rows, 326, and an empty list keeps just the 14.
  for (const Case& c : {Case{0, 14}, Case{5, 92}, Case{6, 170}, Case{17, 248}, Case{18, 326}, Case{19, 326}}) {
    EXPECT_EQ(FashionLayer::listHeight(c.cells), c.height) << c.cells;
  }
}

// After the pop-in the three guide steps follow one another, each after the previous one is over;
// a step already done passes to the next at once.
TEST_F(FashionScreen, TheGuideStepsFollowOneAnotherFromTheFirstNotDone)
{
  fixtureFashions();
  std::vector<int> shown;
  std::vector<Vec2> points;
  // Stands in for the guide and ends each step at once: the step is marked done before finished()
  // is called, so the screen moves on to the next one within the same frames.
  GuideHooks::setFinishingGuide([&](int id, const Vec2& at, std::function<void()> finished) {
    shown.push_back(id);
    points.push_back(at);
    DataController::setIsFinishGuide(id, true);
    if (finished) finished();
  });
  // The flags are settings that outlast a screen, so all three are cleared for the run to begin at
  // the first step.
  for (int id : {1000042, 1000043, 1000044}) DataController::setIsFinishGuide(id, false);
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(shown, (std::vector<int>{1000042, 1000043, 1000044}));
  ASSERT_EQ(points.size(), 3u);
  const Size win = Director::getInstance()->getWinSize();
  Node* helmet = screen->getSlotNode(2);
  const Vec2 helmetCentre = helmet->convertToWorldSpace(Vec2(helmet->getContentSize() / 2));
  EXPECT_FLOAT_EQ(points[0].x, win.width / 2);
  extension::ScrollView* list = screen->getScrollView();
  ASSERT_NE(list, nullptr);
  const Vec2 listCorner = list->getParent()->convertToWorldSpace(list->getBoundingBox().origin);
  EXPECT_FLOAT_EQ(points[0].y, listCorner.y + list->getViewSize().height / 2) << "the middle of the list's view";
  EXPECT_EQ(points[1], helmetCentre) << "the helmet slot's centre";
  // The third step points beside the slot, not at it: 135 left of the window's centre, at the
  // height of the helmet slot.
  EXPECT_EQ(points[2], Vec2(win.width / 2 - 135, helmetCentre.y));
  screen->release();

  shown.clear();
  DataController::setIsFinishGuide(1000044, false);
  screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(shown, std::vector<int>{1000044}) << "the first two are done";
  screen->release();
  // The hook captures shown and points by reference, so it is taken out before these locals go
  // away.
  GuideHooks::setFinishingGuide({});
}

TEST_F(FashionScreen, TryingOnTakingOffAndWearingTheSet)
{
  FashionManager* store = fixtureFashions();
  store->addOwnedIds("10001;10010");
  // Putting on alone is only a try-on. The save below makes 104 the stored look, against which the
  // screen decides whether the wear button is enabled.
  store->changeWornFashion(FashionManager::kPutOn, 104);
  ASSERT_TRUE(store->saveAndRefresh());
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->getWearItem()->isEnabled()) << "the stored look";
  // Trying on 103 replaces 104 in the arms slot: an owned costume costs nothing.
  tapCell(screen, 103);
  EXPECT_EQ(store->getWornIds(), "103");
  EXPECT_NE(screen->getSlotNode(1)->getChildByName("SlotOwned"), nullptr);
  EXPECT_TRUE(screen->getWearItem()->isEnabled());
  // A tap on a worn cell takes it off; clearing leaves nothing worn, which differs from the store.
  tapCell(screen, 103);
  EXPECT_EQ(store->getWornIds(), "");
  EXPECT_TRUE(screen->getSlotNode(1)->getChildren().empty());
  EXPECT_TRUE(screen->getWearItem()->isEnabled());
  // A drag over a cell tries nothing on.
  FashionEquipCell* cell = cellOf(screen, 103);
  const Vec2 at = cell->getParent()->convertToWorldSpace(cell->getPosition());
  driver.touchDown(at);
  driver.touchMove(at + Vec2(10, 0));
  driver.touchUp(at + Vec2(10, 0));
  driver.step(2);
  EXPECT_EQ(store->getWornIds(), "") << "a drag of 10 points is no click";
  screen->getWearItem()->activate();
  driver.step(1);
  // The row reads as owned ids, a bar, then worn ids. Nothing after the bar means the cleared look
  // was stored in place of 104.
  EXPECT_EQ(storedRow(), "10001;10010|");
  EXPECT_FALSE(screen->getWearItem()->isEnabled());
  EXPECT_TRUE(hasText(scene, LocalString::getLocalString("521209")));
  screen->release();
}

// Equipment that joined the bag on a run's copies opens its costume at the town's next load, not
// when the screen opens.
TEST_F(FashionScreen, OpeningTheScreenCountsNoEquipmentTheTownHasNotCounted)
{
  FashionManager* store = fixtureFashions();
  HeroRecords::loadForTown();
  bag()->setUseTempTable(true);
  ASSERT_NE(add(craftingtest::kSword), nullptr);
  bag()->setUseTempTable(false);
  // The screen is built by hand here because open() loads the town's records first, and that load
  // would count the sword this test wants left uncounted.
  FashionLayer* screen = FashionLayer::create();
  ASSERT_NE(screen, nullptr);
  screen->retain();
  scene->addChild(screen, FashionLayer::kZOrder);
  driver.step(20);
  EXPECT_EQ(store->getOwnedIds(), "");
  EXPECT_FALSE(store->findFashion(103)->isOwned);
  screen->removeFromParent();
  screen->release();
  // This load counts the sword: the bag item enters the owned ids as 10001, which opens costume
  // 103.
  HeroRecords::loadForTown();
  EXPECT_EQ(store->getOwnedIds(), "10001");
  EXPECT_TRUE(store->findFashion(103)->isOwned);
}

TEST_F(FashionScreen, BuyingAsksTheCouponServiceAndOnlyAYesOwnsAndWears)
{
  FashionManager* store = fixtureFashions();
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  tapCell(screen, 101);
  screen->getTab(2)->activate();
  driver.step(1);
  tapCell(screen, 201);
  EXPECT_EQ(store->getWornIds(), "101;201");
  // Two sold costumes tried on: the buy group with their summed price.
  ASSERT_TRUE(screen->getActionNode()->getChildByName("node_1")->isVisible());
  auto* spend = dynamic_cast<Label*>(screen->getActionNode()->getChildByName("node_1")->getChildByName("spendNumLabel"));
  // Costume 101 costs 10 and 201 costs 15, and the label shows the sum for both slots.
  EXPECT_EQ(spend->getString(), "25");
  EXPECT_NE(screen->getSlotNode(2)->getChildByName("PriceTag"), nullptr);

  // One complete press of the buy button. When the player declines there is no charge to wait for,
  // and the same helper still serves.
  const auto attempt = [&] {
    screen->getBuyItem()->activate();
    ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
    driver.step(2);
  };
  // Three ways to get no yes: the player declines, the service refuses, and the request fails with
  // an HTTP error. Faults are cleared after each use so that none reaches the next attempt. The
  // checks after the third cover all of them, since any one could have spent coupons or stored a
  // row.
  prompter->confirmAnswer = false;
  attempt();
  prompter->confirmAnswer = true;
  services->addFault({services::FaultMode::Refused, kCouponPath, 2, -1});
  attempt();
  services->clearFaults();
  services->addFault({services::FaultMode::HttpError, kCouponPath, 500, -1});
  attempt();
  services->clearFaults();
  EXPECT_EQ(services->coupon(pk), 100);
  EXPECT_EQ(store->getOwnedIds(), "");
  EXPECT_EQ(storedRow(), "|") << "nothing stored before a yes";
  EXPECT_EQ(store->getWornIds(), "101;201") << "the try-ons stay";

  attempt();
  EXPECT_EQ(services->coupon(pk), 75);
  // Both costumes enter the owned and the worn half together, so one buy pays for, owns and wears
  // the whole try-on.
  EXPECT_EQ(storedRow(), "101;201|101;201");
  EXPECT_TRUE(store->findFashion(101)->isOwned);
  EXPECT_TRUE(store->findFashion(201)->isWorn);
  EXPECT_TRUE(screen->getActionNode()->getChildByName("node_2")->isVisible());
  EXPECT_FALSE(screen->getWearItem()->isEnabled());
  EXPECT_NE(VornBuffManager::getInstance()->findBuff(kAttackBuff), nullptr);
  screen->release();
}

// A buy whose costume row was stored (owned and worn) is worn, even when the saves after it fail.
TEST_F(FashionScreen, ABuyStoredBeforeLaterSavesFailIsCalledWorn)
{
  FashionManager* store = fixtureFashions();
  store->addOwnedIds("10001");
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  tapCell(screen, 101);
  ASSERT_EQ(store->getWornIds(), "101");
  // The buy's first insert goes through; every insert after it is refused.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create table fashion_inserts (n integer)", {}},
       {"insert into fashion_inserts values (0)", {}},
       {"create trigger count_fashion after insert on table_fashion begin update fashion_inserts set n = n + 1; end", {}},
       {"create trigger refuse_later before insert on table_fashion when (select n from fashion_inserts) >= 1 "
        "begin select raise(abort, 'refused'); end",
        {}}}));
  screen->getBuyItem()->activate();
  // Waiting for ownership comes first, because an idle request count would also be true if no
  // charge had ever been sent.
  ASSERT_TRUE(stepUntil([this, store] { return store->findFashion(101)->isOwned; })) << "the charge answered";
  ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  driver.step(2);
  EXPECT_EQ(services->coupon(pk), 90);
  EXPECT_EQ(storedRow(), "10001;101|101");
  EXPECT_TRUE(store->findFashion(101)->isOwned);
  EXPECT_TRUE(store->findFashion(101)->isWorn);
  EXPECT_EQ(driver.findNode("Content"), nullptr) << "no failure message";
  EXPECT_TRUE(hasText(Director::getInstance()->getRunningScene(), LocalString::getLocalString(std::to_string(FashionLayer::kWornText))));
  // Triggers stay in the database until dropped. Both use fashion_inserts, so they go before the
  // table does.
  ASSERT_TRUE(DataController::excSqlVec({{"drop trigger refuse_later", {}}, {"drop trigger count_fashion", {}}, {"drop table fashion_inserts", {}}}));
  screen->release();
}

TEST_F(FashionScreen, CostumesThatCannotBeSavedGiveTheCouponsBackAndAreNotCalledWorn)
{
  FashionManager* store = fixtureFashions();
  store->addOwnedIds("10001");
  // Each insert into the costume table is refused from here on, so a charge can succeed while its
  // costume cannot be stored.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create trigger refuse_fashion before insert on table_fashion begin select raise(abort, 'refused'); end", {}}}));
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  const auto message = [&] {
    auto* label = dynamic_cast<Label*>(driver.findNode("Content"));
    return label ? label->getString() : std::string();
  };
  // The message must be gone before the next buy: buy101 waits for a Content node, and an old one
  // would end that wait at once.
  const auto dismiss = [&] {
    auto* item = dynamic_cast<MenuItem*>(driver.findNode("ConfirmButton"));
    ASSERT_NE(item, nullptr);
    item->activate();
    ASSERT_TRUE(stepUntil([this] { return driver.findNode("Content") == nullptr; }));
  };
  const std::string worn = LocalString::getLocalString(std::to_string(FashionLayer::kWornText));
  // Costume 101 costs 10 of the 100 coupons.
  const auto buy101 = [&] {
    tapCell(screen, 101);
    // A tap toggles, so on the second buy this also shows that the failed first one dropped its
    // try-on. Had 101 still been worn, the tap would have taken it off.
    ASSERT_EQ(store->getWornIds(), "101");
    screen->getBuyItem()->activate();
    ASSERT_TRUE(stepUntil([this] { return driver.findNode("Content") != nullptr; }));
    // The message alone does not prove the traffic is over, so the balance is read only once no
    // request is left.
    ASSERT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
    driver.step(2);
  };

  // Charged, not saved: the coupons come back, nothing is owned or worn and the screen says so.
  buy101();
  EXPECT_EQ(message(), LocalString::getLocalString(std::to_string(FashionLayer::kBuyNotSavedText)));
  EXPECT_EQ(services->coupon(pk), 100);
  EXPECT_FALSE(store->findFashion(101)->isOwned);
  EXPECT_FALSE(store->findFashion(101)->isWorn);
  EXPECT_EQ(store->getOwnedIds(), "10001");
  EXPECT_FALSE(hasText(scene, worn));
  dismiss();

  // The return failing as well (the charge takes a short delay, the return an error).
  services->addFault({services::FaultMode::Slow, kCouponPath, 1, 1});
  services->addFault({services::FaultMode::HttpError, kCouponPath, 500, -1});
  buy101();
  services->clearFaults();
  EXPECT_EQ(message(), LocalString::getLocalString(std::to_string(FashionLayer::kNotReturnedText)));
  EXPECT_EQ(services->coupon(pk), 100 - 10);
  EXPECT_FALSE(store->findFashion(101)->isOwned);
  EXPECT_FALSE(hasText(scene, worn));
  dismiss();

  // An owned costume worn: the failed save is told, not the worn tip.
  tapCell(screen, 103);
  ASSERT_EQ(store->getWornIds(), "103");
  Node* slot = screen->getSlotNode(store->findFashion(103)->position);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->getChildren().empty()) << "tried on";
  screen->getWearItem()->activate();
  driver.step(1);
  EXPECT_EQ(message(), LocalString::getLocalString(std::to_string(FashionLayer::kNotSavedText)));
  EXPECT_FALSE(store->findFashion(103)->isWorn);
  EXPECT_TRUE(slot->getChildren().empty()) << "the slot shows the stored look again";
  EXPECT_FALSE(hasText(scene, worn));
  dismiss();
  ASSERT_TRUE(DataController::excSqlVec({{"drop trigger refuse_fashion", {}}}));
  screen->release();
}

TEST_F(FashionScreen, AnOutsideTapClosesAndRestoresTheStoredLook)
{
  FashionManager* store = fixtureFashions();
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  tapCell(screen, 102);
  ASSERT_EQ(store->getWornIds(), "102");
  // The panel: 580 wide and as tall as the background, centred on the window.
  const Size win = Director::getInstance()->getWinSize();
  const float height = screen->getBackground()->getContentSize().height;
  EXPECT_TRUE(screen->panelRect().equals(Rect(win.width / 2 - 290, win.height / 2 - height / 2, 580, height)));
  // Half the panel is 290 wide, so this point lies 15 beyond its right edge.
  const Vec2 outside(win.width / 2 + 290 + 15, win.height / 2);
  // Just inside the panel's edge a tap keeps the screen.
  driver.tap(Vec2(win.width / 2 + 289, win.height / 2 - height / 2 + 1));
  driver.step(30);
  EXPECT_EQ(screen->getParent(), scene);
  // A drag of 10 points that starts outside does not close.
  driver.touchDown(outside);
  // The move of 6 and 8 is exactly 10 points long, the same distance that counts as a drag on a
  // cell.
  driver.touchMove(outside + Vec2(6, 8));
  driver.touchUp(outside + Vec2(6, 8));
  driver.step(30);  // past the 0.2 s close
  EXPECT_EQ(screen->getParent(), scene);
  // A tap on a tab while the rarity panel is open does nothing.
  Node* left = screen->getFilterNode()->getChildByName("leftPanel");
  // The open rarity panel blocks the tabs, so the selection stays at 1. It is hidden again
  // afterwards so that the outside tap is tested on its own.
  left->setVisible(true);
  screen->getTab(3)->activate();
  EXPECT_EQ(screen->getSelectedPosition(), 1);
  left->setVisible(false);
  driver.tap(outside);
  driver.step(30);
  // The closed screen has left the scene, and only the reference taken in open() still allows this
  // call.
  EXPECT_EQ(screen->getParent(), nullptr);
  EXPECT_EQ(store->getWornIds(), "") << "the try-on is dropped";
  screen->release();
}

// Repeats the set-up for one language at a time. The locale is chosen before LocalString is reset
// and before the shared set-up runs, so texts looked up from then on belong to that language. The
// reset after the shared teardown keeps them from reaching the next test.
class FashionScreenLanguages : public FashionScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    FashionScreen::SetUp();
  }
  void TearDown() override
  {
    FashionScreen::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

// Uses the costumes shipped with the game instead of the small fixture table, hence the ids 1001
// and 3001. The second picture is taken on tab 3 with two costumes tried on, so it covers the
// filled slots as well as the plain list of the first.
TEST_P(FashionScreenLanguages, TheScreenPassesTheScreenCheck)
{
  // The bundle's costumes: an owned golden sword and a sold costume tried on.
  fashions()->addOwnedIds("10001");
  FashionLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(cells(screen).empty());
  test_support::checkShot(driver, "fashion_screen", GetParam().code);
  tapCell(screen, 1001);
  screen->getTab(3)->activate();
  driver.step(1);
  tapCell(screen, 3001);
  test_support::checkShot(driver, "fashion_tryon", GetParam().code);
  screen->release();
}

// Without this line the parameterised test would have no languages to run with. Each entry of
// kAllLanguages makes a test of its own.
INSTANTIATE_TEST_SUITE_P(Languages, FashionScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
