// The home's outside screens as the player uses them: the donation dialog with each payment
// answer, the build and unlock views and their last payment, the level list and the decoration
// cards and pages, in English and Chinese.
#include "HomeScreenFixture.h"

#include "../support/LogCapture.h"

#include "cocos2d/testing/LogGuard.h"

#include "data/DataController.h"
#include "home/HeroHomeOutSideRoomRootLayer.h"
#include "home/HomeBuildLayer.h"
#include "home/HomeDecorationPageLayer.h"
#include "home/HomeDonateLayer.h"
#include "home/HomeFurnitureViewLayer.h"
#include "home/HomeListViewLayer.h"
#include "home/HomeOutSideViewCell.h"
#include "home/HomeOutSideViewLayer.h"
#include "home/HomeScreenKit.h"
#include "home/HomeWiring.h"
#include "home/UnlockHeroHomeLayer.h"
#include "home/HomeBuildCell.h"
#include "home/SongStageLayer.h"
#include "home/UnlockHeroHomeCell.h"

#include <cstdio>
#include <filesystem>
#include <memory>

using cocos2d::Label;
using cocos2d::Node;
using hometest::HomeScreenFixture;

namespace {

constexpr int kGold = HomeIds::kGold;

// Every test on this fixture starts the game in the English locale and stops it afterwards.
// Expected strings are looked up with text(id) instead of being spelled out, so a reworded text
// does not break a test, while a screen that uses the wrong id does.
class OutsideScreens : public ::testing::Test, public HomeScreenFixture {
 protected:
  void SetUp() override { startGame(test_support::kEnglish.locale); }
  void TearDown() override { stopGame(); }

  std::string label(Node* parent, const std::string& name)
  {
    auto* found = dynamic_cast<Label*>(parent ? road->driver().findNode(name) : nullptr);
    return found ? found->getString() : "";
  }
  // Builds a task by hand. The required figure is the whole demand and the delivered one the part
  // already handed in, so what can still be given is their difference: task(kGold, 40, 100) leaves
  // 60.
  static std::shared_ptr<HomeUnlockDeliverData> task(int item, int delivered, int required)
  {
    auto record = std::make_shared<HomeUnlockDeliverData>();
    record->itemID = item;
    record->progress = delivered;
    record->value = required;
    return record;
  }
  // Raises the house to a level, paying nothing.
  void houseAt(int level)
  {
    // Both conditions are needed: the house may be locked, and once open it may still be below the
    // wanted level. The ASSERT leaves this helper at the first refused step, so the loop cannot
    // spin forever. It ends only the helper, though, and the calling test goes on.
    while (!home()->isUnlockHouse() || home()->getLevel(HomeIds::kBuildHouse) < level) {
      ASSERT_TRUE(home()->levelUp(HomeIds::kBuildHouse));
    }
  }
  // Reads one item's amount out of a delivery record kept as text. It looks for the id followed by
  // a comma and parses the digits after it, and atoi stops at the first character that is no
  // digit. For item 7, "7,25" gives 25. A record without the item counts as 0, which lets a still
  // empty record serve as the starting value.
  static int deliveredOf(const std::string& rate, int item)
  {
    const std::string key = std::to_string(item) + ",";
    const size_t at = rate.find(key);
    return at == std::string::npos ? 0 : std::atoi(rate.c_str() + at + key.size());
  }
};

TEST_F(OutsideScreens, TheDonationSliderOffersWhatIsLeftOrOwnedAndTheAmountFollowsTheBar)
{
  // The purse is the tighter limit here: 60 are still missing but 25 are owned, so the slider ends
  // at 25. Further down the purse holds 500, and the 60 missing become the limit.
  setGold(25);
  int callbacks = 0;
  HomeDonateLayer* dialog = open(HomeDonateLayer::create(task(kGold, 40, 100), 1, HomeDonateLayer::kVillaUnlock, [&] { ++callbacks; }));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getMaximum(), 25) << "25 owned of 60 left";
  EXPECT_EQ(road->labelText("MaximumLabel"), "25");
  // The new total is the 40 already delivered plus the amount chosen. The slider starts at 1,
  // which gives 41, and moving it to 25 gives 65.
  EXPECT_EQ(road->labelText("NewTotal"), "41");
  EXPECT_EQ(road->labelText("Heading"), text(514020) + ":");
  auto* amount = dynamic_cast<Label*>(road->driver().findNode("AmountLabel"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getString(), "1");
  EXPECT_FLOAT_EQ(amount->getPositionX(), 119) << "the first value stands at the bar's start";
  dialog->onSlider(25);
  // The label is looked up again after the slider has moved, so the checks read the one on screen
  // now and do not depend on the earlier pointer.
  amount = dynamic_cast<Label*>(road->driver().findNode("AmountLabel"));
  EXPECT_EQ(road->labelText("NewTotal"), "65");
  EXPECT_FLOAT_EQ(amount->getPositionX(), 119 + 326) << "the last value at its end";
  dialog->removeFromParent();

  setGold(500);
  dialog = open(HomeDonateLayer::create(task(kGold, 40, 100), 2, HomeDonateLayer::kBuilding, {}));
  EXPECT_EQ(dialog->getMaximum(), 60) << "no more than the 60 left";
  EXPECT_EQ(road->labelText("Heading"), text(514019) + ":");
  dialog->removeFromParent();

  // One unit: the slider stays at 1 and the label at the bar's end.
  EXPECT_FLOAT_EQ(HomeDonateLayer::amountOffset(1, 1), 326);
  // The first unit stands at offset 0, so 25 units make 24 steps along the bar. Amount 13 lies 12
  // steps in, which is 12 / 24 * 326 = 163, the middle of the bar.
  EXPECT_FLOAT_EQ(HomeDonateLayer::amountOffset(13, 25), 13.0f / 24 * 326 - 1.0f / 24 * 326);
  // Opening the dialog, moving the slider and removing the dialog from outside must not call back.
  // The callback belongs to a delivery.
  EXPECT_EQ(callbacks, 0);
}

// Each case opens the dialog with 25 gold, chooses all 25 and only then changes the purse. The
// refusal therefore comes from the payment itself and not from the slider's limit, which was
// worked out when the dialog opened.
TEST_F(OutsideScreens, ADeliveryIsReportedOnlyWhenThePaymentWentThrough)
{
  struct Case {
    const char* what;
    // The kind of place and the building type. HomeDonateLayer::create takes them in the other
    // order, building first, so take care when adding a case.
    int outside, build;
    // The gold set after the slider has been moved. 25 covers the chosen amount exactly, while 3
    // and 0 are both too little: a part payment has to be refused just like an empty purse.
    int ownedAtDelivery;
    bool paid;
  };
  const Case cases[] = {
      {"villa, paid", HomeDonateLayer::kVillaUnlock, 1, 25, true},
      {"dock, paid", HomeDonateLayer::kDockUnlock, 1, 25, true},
      {"stage progress, paid", HomeDonateLayer::kBuilding, HomeIds::kBuildStage, 25, true},
      {"villa, gold spent meanwhile", HomeDonateLayer::kVillaUnlock, 1, 3, false},
      {"stage, gold spent meanwhile", HomeDonateLayer::kBuilding, HomeIds::kBuildStage, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setGold(25);
    // The game keeps running from case to case, so earlier deliveries stay in the records. By the
    // fourth case the villa already holds 25 from the first one. That is why each case compares
    // with the values read here and not with fixed totals.
    const std::string unlockBefore = home()->state().unlockRate;
    const std::string dockBefore = home()->state().dockUnlockRate;
    const int stageBefore = home()->getExp(HomeIds::kBuildStage);
    int callbacks = 0;
    HomeDonateLayer* dialog = open(HomeDonateLayer::create(task(kGold, 40, 100), c.build, c.outside, [&] { ++callbacks; }));
    dialog->onSlider(25);
    setGold(c.ownedAtDelivery);
    dialog->deliver();
    road->driver().step(2);
    const std::string tip = takeTip();
    if (c.paid) {
      EXPECT_EQ(tip, text(514018));
      EXPECT_EQ(callbacks, 1);
      EXPECT_EQ(road->driver().findNode("HomeDonateLayer"), nullptr) << "closed";
      EXPECT_EQ(gold(), 0) << "the 25 were paid";
    } else {
      EXPECT_EQ(tip, text(700048)) << "a refused payment is told";
      EXPECT_EQ(callbacks, 0) << "and the caller is not refreshed over it";
      EXPECT_NE(road->driver().findNode("HomeDonateLayer"), nullptr) << "the dialog stays";
      EXPECT_EQ(gold(), c.ownedAtDelivery) << "nothing paid";
      // A dialog that stayed open has to go before the next case, or the next search by name could
      // find this one.
      if (auto* still = road->driver().findNode("HomeDonateLayer")) still->removeFromParent();
    }
    const int paid = c.paid ? 25 : 0;
    // All three records are checked in every case, so a payment booked to the wrong place shows up
    // as well as a missing one. Only the record that belongs to the case's kind may grow, and by
    // 25. For the stage that means one progress point for each gold paid.
    EXPECT_EQ(deliveredOf(home()->state().unlockRate, kGold),
              deliveredOf(unlockBefore, kGold) + (c.outside == HomeDonateLayer::kVillaUnlock ? paid : 0));
    EXPECT_EQ(deliveredOf(home()->state().dockUnlockRate, kGold),
              deliveredOf(dockBefore, kGold) + (c.outside == HomeDonateLayer::kDockUnlock ? paid : 0));
    EXPECT_EQ(home()->getExp(HomeIds::kBuildStage), stageBefore + (c.outside == HomeDonateLayer::kBuilding ? paid : 0));
  }
  // The decoration and furniture kinds (3, 4) deliver nothing, yet tell 514018 and close with
  // the callback.
  for (const int outside : {3, 4}) {
    SCOPED_TRACE(outside);
    setGold(25);
    const std::string unlockBefore = home()->state().unlockRate;
    const std::string dockBefore = home()->state().dockUnlockRate;
    const int houseBefore = home()->getExp(HomeIds::kBuildHouse);
    int callbacks = 0;
    HomeDonateLayer* dialog = open(HomeDonateLayer::create(task(kGold, 40, 100), 1, outside, [&] { ++callbacks; }));
    dialog->onSlider(25);
    dialog->deliver();
    road->driver().step(2);
    EXPECT_EQ(takeTip(), text(514018));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(road->driver().findNode("HomeDonateLayer"), nullptr) << "closed";
    EXPECT_EQ(gold(), 25) << "nothing paid";
    EXPECT_EQ(home()->state().unlockRate, unlockBefore);
    EXPECT_EQ(home()->state().dockUnlockRate, dockBefore);
    EXPECT_EQ(home()->getExp(HomeIds::kBuildHouse), houseBefore);
  }
  // A touch outside the panel closes without the callback.
  int callbacks = 0;
  open(HomeDonateLayer::create(task(kGold, 0, 10), 1, HomeDonateLayer::kVillaUnlock, [&] { ++callbacks; }));
  road->driver().tap(cocos2d::Vec2(5, 5));
  road->driver().step(2);
  EXPECT_EQ(road->driver().findNode("HomeDonateLayer"), nullptr);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(OutsideScreens, TheUnlockViewAsksForEveryDeliveryThenPaysItsPriceWithTheUnlock)
{
  // The price comes from the layer, so a changed table does not break the test. It must be in gold
  // and above zero, because the test later fills the purse with price - 1 and with price.
  const auto [priceItem, price] = UnlockHeroHomeLayer::price(UnlockHeroHomeLayer::kVilla);
  ASSERT_EQ(priceItem, kGold);
  ASSERT_GT(price, 0);
  UnlockHeroHomeLayer* view = open(UnlockHeroHomeLayer::create(UnlockHeroHomeLayer::kVilla));
  ASSERT_FALSE(view->getCells().empty());
  EXPECT_EQ(view->getUnlockMenu(), nullptr) << "deliveries are still open";
  view->removeFromParent();

  // Every delivery made (paid from the bag and the purse), the unlock is offered.
  for (const HomeUnlockDeliverData& delivery : home()->getHouseUnlockDeliverVec()) {
    // Ids from kGold to kModificationHammer are counters and do not lie in the bag, so they are
    // filled through their own calls. Everything else is added as goods. Each delivery receives
    // just the amount it asks for.
    if (delivery.itemID >= HomeIds::kGold && delivery.itemID <= HomeIds::kModificationHammer) {
      if (delivery.itemID == kGold) setGold(delivery.value);
      if (delivery.itemID == HomeIds::kErmn) game()->addErmn(1, delivery.value);
    } else {
      addGoods(delivery.itemID, delivery.value);
    }
    // The whole demand is handed in at once. A refused delivery ends the test here and names the
    // item, so it does not surface later as a missing unlock menu.
    ASSERT_TRUE(home()->donateHouseUnlock(delivery.itemID, delivery.value)) << delivery.itemID;
  }
  view = open(UnlockHeroHomeLayer::create(UnlockHeroHomeLayer::kVilla));
  ASSERT_NE(view->getUnlockMenu(), nullptr);
  EXPECT_EQ(road->labelText("UnlockPrice"), std::to_string(price));
  // The cells belong to the view opened after the deliveries, so this also shows that a new view
  // reads the finished state from the stored progress.
  for (auto* cell : view->getCells()) EXPECT_TRUE(cell->isFinished());

  hometest::EventCount exits(HomeIds::kExitEvent);
  // One gold short is the largest purse that must be refused, and the exact price below is the
  // smallest that must do. Together they pin the comparison from both sides.
  setGold(price - 1);
  view->unlock();
  EXPECT_EQ(takeTip(), text(700048));
  EXPECT_FALSE(home()->isUnlockHouse());
  EXPECT_EQ(gold(), price - 1) << "nothing paid";
  EXPECT_EQ(exits.count, 0);

  setGold(price);
  // The same view is used for the second attempt, so a refused payment must leave it open and able
  // to unlock.
  view->unlock();
  EXPECT_TRUE(home()->isUnlockHouse());
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(exits.count, 1) << "the host closes";
  // A second manager loads its state from the database. Asking home() again would only show what
  // is held in memory, and a payment that was never saved would go unnoticed.
  HomeManager reread(HomeTables::load());
  reread.setHomeBuffsRefresh({});
  reread.loadFromDatabase();
  EXPECT_TRUE(reread.isUnlockHouse()) << "saved with the payment";
}

TEST_F(OutsideScreens, TheDockViewHasItsOwnTextsDeliveriesAndPrice)
{
  // "unlockDock" of the general table: item id, then amount.
  const std::string entry = game()->getConfigTable("generalConfig.plist").at("unlockDock").asString();
  // atoi stops at the semicolon, so the start of the entry gives the item id and the text after
  // the semicolon gives the amount. An entry "3;500" would read as item 3 and price 500.
  const int priceItem = std::atoi(entry.c_str());
  const int price = std::atoi(entry.c_str() + entry.find(';') + 1);
  ASSERT_GT(price, 0);
  ASSERT_EQ(priceItem, kGold);
  EXPECT_EQ(UnlockHeroHomeLayer::price(UnlockHeroHomeLayer::kDock), std::make_pair(priceItem, price));
  // The list is kept as a local copy taken before anything is delivered. It serves both for the
  // number of cells and as the list of what to hand in below.
  const std::vector<HomeUnlockDeliverData> deliveries = home()->getDockUnlockDeliverVec();
  ASSERT_FALSE(deliveries.empty());
  UnlockHeroHomeLayer* view = open(UnlockHeroHomeLayer::create(UnlockHeroHomeLayer::kDock));
  EXPECT_EQ(road->labelText("UnlockTitle"), text(5192195));
  EXPECT_EQ(road->labelText("PlaceName"), text(5010124));
  // The picture's parent is what gets hidden. The node can still be found by name, so its mere
  // presence says nothing about what the player sees.
  EXPECT_FALSE(road->driver().findNode("VillaPicture")->getParent()->isVisible()) << "the boat stands in its place";
  EXPECT_EQ(view->getCells().size(), deliveries.size());
  EXPECT_EQ(view->getUnlockMenu(), nullptr);
  view->removeFromParent();

  for (const HomeUnlockDeliverData& delivery : deliveries) {
    if (delivery.itemID == kGold) {
      setGold(delivery.value);
    } else if (delivery.itemID == HomeIds::kStrengtheningStone) {
      game()->addStrengtheningStone(1, delivery.value);
    } else if (delivery.itemID >= HomeIds::kGold && delivery.itemID <= HomeIds::kModificationHammer) {
      // FAIL leaves the test at once. If the table one day asks for another counter, the message
      // names that item, where otherwise an unfunded delivery would merely look like a refused
      // one.
      FAIL() << "a counter this test does not fill: " << delivery.itemID;
    } else {
      addGoods(delivery.itemID, delivery.value);
    }
    ASSERT_TRUE(home()->donateDockUnlock(delivery.itemID, delivery.value)) << delivery.itemID;
  }
  EXPECT_TRUE(home()->state().unlockRate.empty()) << "the villa's deliveries are its own";
  view = open(UnlockHeroHomeLayer::create(UnlockHeroHomeLayer::kDock));
  ASSERT_NE(view->getUnlockMenu(), nullptr);
  EXPECT_EQ(road->labelText("UnlockPrice"), std::to_string(price));

  hometest::EventCount exits(HomeIds::kExitEvent);
  // Unlocking the dock has to send two events, its own and the exit event. Both counters are
  // created after the views are open, so they count only what the two attempts below send.
  hometest::EventCount docks(HomeIds::kDockUnlockEvent);
  setGold(price - 1);
  view->unlock();
  EXPECT_EQ(takeTip(), text(700048));
  EXPECT_FALSE(home()->isUnlockDockHouse());
  EXPECT_EQ(docks.count, 0);
  setGold(price);
  view->unlock();
  EXPECT_TRUE(home()->isUnlockDockHouse());
  EXPECT_FALSE(home()->isUnlockHouse()) << "the dock does not build the house";
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(docks.count, 1);
  // The counter is not reset between the attempts, so a total of 1 also shows that the refused
  // attempt did not close the host.
  EXPECT_EQ(exits.count, 1);
}

TEST_F(OutsideScreens, TheBuildButtonAppearsAtTheLevelsPointsAndPaysWithTheNewLevel)
{
  houseAt(1);
  HomeBuildLayer* view = open(HomeBuildLayer::create(HomeIds::kBuildHouse));
  EXPECT_NE(road->driver().findNode("ProgressBar"), nullptr);
  EXPECT_EQ(road->driver().findNode("BuildButton"), nullptr);
  view->removeFromParent();

  const cocos2d::ValueMap table = home()->getLevelConfig(HomeIds::kBuildHouse);
  // The row of the present level describes the step to the next one: "completion" is the number of
  // points needed and "number" the gold for building. Row 1 therefore leads from level 1 to level
  // 2.
  const cocos2d::ValueMap& row = table.at("1").asValueMap();
  const int need = row.at("completion").asInt();
  const int price = row.at("number").asInt();
  setGold(need);
  // Gold turns into points one for one here, so a purse of need fills the level exactly. This is
  // the edge case: reaching the need must already be enough, without going over it.
  ASSERT_TRUE(home()->donateExp(HomeIds::kBuildHouse, kGold, need));
  ASSERT_EQ(home()->getExp(HomeIds::kBuildHouse), need);
  view = open(HomeBuildLayer::create(HomeIds::kBuildHouse));
  EXPECT_NE(road->driver().findNode("BuildButton"), nullptr) << "points equal to the need show the button, not a full bar";
  EXPECT_EQ(road->driver().findNode("ProgressBar"), nullptr);
  EXPECT_EQ(road->labelText("BuildCost"), std::to_string(price));

  setGold(price - 1);
  view->build(1);
  EXPECT_EQ(takeTip(), text(700048));
  // The refused build must take neither the level nor any part of the gold.
  EXPECT_EQ(home()->getLevel(HomeIds::kBuildHouse), 1);
  EXPECT_EQ(gold(), price - 1);

  // Built inside its host, which closes.
  auto* host = Node::create();
  // The build takes the host off the scene, which drops the scene's reference. This extra one
  // keeps the host alive for the getParent check and is given back at the end of the test.
  host->retain();
  scene()->addChild(host);
  // Moving a node between parents needs a reference of its own. removeFromParent may drop the last
  // one and destroy the view before the host has taken it. Once addChild has retained it, the
  // extra reference is released.
  view->retain();
  view->removeFromParent();
  host->addChild(view);
  view->release();
  setGold(price);
  view->build(1);
  road->driver().step();
  EXPECT_EQ(home()->getLevel(HomeIds::kBuildHouse), 2);
  // The points belong to the level just completed, so the new level starts from 0 and nothing
  // carries over.
  EXPECT_EQ(home()->getExp(HomeIds::kBuildHouse), 0);
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(host->getParent(), nullptr);
  host->release();
}

TEST_F(OutsideScreens, AtTheHighestLevelTheViewOffersNoBuildAndAStoredHigherLevelShowsAsFive)
{
  const cocos2d::ValueMap table = home()->getLevelConfig(HomeIds::kBuildHouse);
  // The "name" column holds a text id stored as a string, which is why it is converted to a number
  // before the text is looked up.
  const std::string fifthName = text(std::atoi(table.at("5").asValueMap().at("name").asString().c_str()));
  houseAt(4);
  HomeBuildLayer* view = open(HomeBuildLayer::create(HomeIds::kBuildHouse));
  EXPECT_EQ(road->driver().findNode("HighestLevel"), nullptr) << "level 4 is not the top";
  EXPECT_NE(road->driver().findNode("ProgressBar"), nullptr);
  view->removeFromParent();

  for (int level : {5, 6}) {
    SCOPED_TRACE(level);
    // The level is written straight into the saved row and loaded back, which allows a 6 although
    // the house has five levels. Both passes must show the name of level 5. The large number of
    // points makes the level the only reason left for the missing build button.
    HomeState row = home()->state();
    row.level = level;
    row.exp = 100000;
    ASSERT_TRUE(DataController::excSqlVec(row.saveSql()));
    home()->loadFromDatabase();
    view = open(HomeBuildLayer::create(HomeIds::kBuildHouse));
    EXPECT_EQ(road->labelText("HighestLevel"), text(514022));
    EXPECT_EQ(road->labelText("BuildingName"), fifthName);
    EXPECT_EQ(road->driver().findNode("BuildButton"), nullptr) << "however many points";
    EXPECT_EQ(road->driver().findNode("ProgressBar"), nullptr);
    view->removeFromParent();
  }
}

// This is a plain TEST without the fixture, because Tap works on coordinates alone and needs no
// running game.
TEST(HomeRowTouch, ATouchStaysATapWithinTenPointsOfItsStart)
{
  const struct {
    cocos2d::Vec2 moved;
    bool claimed, tap;
  } cases[] = {
      {{9.9f, 0}, true, true}, {{10, 0}, true, false}, {{6, -8}, true, false}, {{0, 0}, false, false},
  };
  // The limit is a straight distance and excludes ten itself. A move of 9.9 is still a tap, while
  // (10, 0) is not. (6, -8) is also exactly 10 long, since 36 + 64 = 100, although neither axis
  // reaches ten. A touch that was not claimed at the start is no tap even if it never moves.
  for (const auto& c : cases) {
    HomeScreenKit::Tap tap;
    tap.begin(cocos2d::Vec2(100, 200), c.claimed);
    tap.move(cocos2d::Vec2(100, 200) + c.moved);
    tap.move(cocos2d::Vec2(100, 200));  // coming back does not make it a tap again
    EXPECT_EQ(tap.end(), c.tap) << c.moved.x << "," << c.moved.y;
    // end() gives its answer once and clears the touch, so a second end without a new begin cannot
    // trigger the row again.
    EXPECT_FALSE(tap.end()) << "an ended touch is no tap";
  }
}

TEST_F(OutsideScreens, BuildRowsPutOpenDeliverableTasksFirstThenByResource)
{
  // The keys are compared in turn: unfinished before finished, then deliverable before short, then
  // the lower item id. The second key counts only among unfinished rows. In the fourth case both
  // rows are finished, so item 1 goes before item 9 although it is the short one.
  struct Row {
    bool finished, isShort;
    int item;
  };
  const struct {
    Row a, b;
    bool aFirst;
  } cases[] = {
      {{false, true, 9}, {true, false, 1}, true},    // unfinished before finished
      {{true, false, 1}, {false, true, 9}, false},
      {{false, false, 9}, {false, true, 1}, true},   // deliverable before short
      {{true, true, 1}, {true, false, 9}, true},     // finished rows: by resource only
      {{false, true, 2}, {false, true, 5}, true},
      {{false, true, 5}, {false, true, 2}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HomeBuildCell::comesBefore(c.a.finished, c.a.isShort, c.a.item, c.b.finished, c.b.isShort, c.b.item), c.aFirst)
        << c.a.item << " vs " << c.b.item;
  }
  EXPECT_FALSE(UnlockHeroHomeCell::isShortRow(5, 10, 1)) << "one owned: still deliverable";
  // The arguments are delivered, required and owned. With 5 of 10 delivered, five are still
  // missing, and a single owned unit is enough to hand something in. Only an empty stock makes the
  // row short.
  EXPECT_TRUE(UnlockHeroHomeCell::isShortRow(5, 10, 0));
  EXPECT_TRUE(UnlockHeroHomeCell::isShortRow(12, 10, 99)) << "more than asked";
  EXPECT_FALSE(UnlockHeroHomeCell::isShortRow(10, 10, 0)) << "complete";
}

TEST_F(OutsideScreens, TheLevelListLocksTheLevelsAboveTheBuildingsAndNamesTheLevelBefore)
{
  houseAt(2);
  HomeListViewLayer* list = open(HomeListViewLayer::create(HomeIds::kBuildHouse));
  const cocos2d::ValueMap table = home()->getLevelConfig(HomeIds::kBuildHouse);
  int cards = 0;
  // The scroll container's first child holds the cards, and each card carries its level as its
  // tag. The checks go by that tag, so they do not depend on the order of the cards.
  for (Node* card : list->getScrollView()->getContainer()->getChildren().at(0)->getChildren()) {
    const int level = card->getTag();
    ++cards;
    auto* note = dynamic_cast<Label*>(card->getChildByName("LockNote"));
    EXPECT_EQ(note != nullptr, level > 2) << "level " << level;
    if (note) {
      // The note names the level that has to be reached first. With the house at 2, the card of
      // level 3 must mention the name of level 2, and the card of level 5 that of level 4.
      const std::string before = text(std::atoi(table.at(std::to_string(level - 1)).asValueMap().at("name").asString().c_str()));
      EXPECT_NE(note->getString().find(before), std::string::npos) << "level " << level;
    }
  }
  EXPECT_EQ(cards, 5);
  // A scroll view shows the top of its content at view height minus content height. Here that is
  // 658 - 1024 = -366, while an offset of 0 would show the bottom.
  EXPECT_FLOAT_EQ(list->getScrollView()->getContentOffset().y, 658 - 1024) << "five levels open at level 1";
  // A tap in the panel's top 60 points closes it; one lower on the panel does not.
  const cocos2d::Vec2 centre = list->getPanel()->getPosition();
  // The panel's position is taken as its centre, so half its height leads to the upper edge. A tap
  // 20 points below that edge lies within the closing strip, and the centre lies well outside it.
  const float top = centre.y + list->getPanel()->getContentSize().height / 2;
  road->driver().tap(cocos2d::Vec2(centre.x, centre.y));
  road->driver().step(2);
  EXPECT_NE(road->driver().findNode("HomeListViewLayer"), nullptr);
  road->driver().tap(cocos2d::Vec2(centre.x, top - 20));
  road->driver().step(2);
  EXPECT_EQ(road->driver().findNode("HomeListViewLayer"), nullptr);
  // The arguments are the card's level, the building's level and the highest level. Level 3 is
  // locked for a building at 2, and a building at the top has nothing locked.
  EXPECT_TRUE(HomeListViewLayer::isLocked(3, 2, 5));
  EXPECT_FALSE(HomeListViewLayer::isLocked(5, 5, 5));
}

// The stage's list: its own title, the stage's pictures level by level and its descriptions as written.
TEST_F(OutsideScreens, TheStageListShowsTheStagesTitlePicturesAndPlainDescriptions)
{
  houseAt(1);
  // The stage's level is read and not assumed, so the lock check below holds whatever level the
  // stage starts at.
  const int current = home()->getLevel(HomeIds::kBuildStage);
  HomeListViewLayer* list = open(HomeListViewLayer::create(HomeIds::kBuildStage));
  ASSERT_NE(list, nullptr);
  auto* title = dynamic_cast<Label*>(list->getPanel()->getChildByName("ListTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), text(5193137));
  const cocos2d::ValueMap table = home()->getLevelConfig(HomeIds::kBuildStage);
  int cards = 0;
  for (Node* card : list->getScrollView()->getContainer()->getChildren().at(0)->getChildren()) {
    const int level = card->getTag();
    ++cards;
    cocos2d::SpriteFrame* picture = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        "ui_outer_build_stage0" + std::to_string(level) + ".png");
    ASSERT_NE(picture, nullptr) << "level " << level;
    // The picture has no name to look it up by, so any sprite child that displays the expected
    // frame counts. The frame names end in the level, which makes a card with another level's
    // picture fail.
    bool pictured = false;
    for (Node* child : card->getChildren()) {
      auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
      pictured = pictured || (sprite && sprite->isFrameDisplayed(picture));
    }
    EXPECT_TRUE(pictured) << "level " << level;
    auto* des = dynamic_cast<Label*>(card->getChildByName("LevelDescription"));
    ASSERT_NE(des, nullptr) << "level " << level;
    EXPECT_EQ(des->getString(), text(std::atoi(table.at(std::to_string(level)).asValueMap().at("des").asString().c_str())))
        << "level " << level;
    EXPECT_EQ(card->getChildByName("LockNote") != nullptr, level > current) << "level " << level;
  }
  EXPECT_EQ(cards, 5);
}

// A downloaded copy of the house levels, ahead of the game's copy on the search path, while alive.
class DownloadedLevels {
 public:
  // The order matters. The file must exist before its folder goes to the front of the search path.
  // The cached lookups must then be dropped, or FileUtils would keep returning the path it
  // resolved earlier. The manager is reset last, so that its tables are read again from the new
  // copy.
  explicit DownloadedLevels(const cocos2d::ValueMap& table)
      : folder(std::filesystem::path(cocos2d::FileUtils::getInstance()->getWritablePath()) / "level-list-download")
  {
    std::filesystem::create_directories(folder);
    // A fatal ASSERT cannot be used in a constructor, because it returns from the function. A
    // failed write is therefore recorded as an ordinary failure and construction goes on.
    EXPECT_TRUE(cocos2d::FileUtils::getInstance()->writeToFile(table, (folder / HomeTables::kVillaLevel).string()));
    cocos2d::FileUtils::getInstance()->addSearchPath(folder.string() + "/", true);
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    HomeManager::resetInstance();
  }
  // Undoes the constructor: search path, cached lookups, folder, manager. The objects are locals
  // of a test body, so this runs before TearDown, and also when an ASSERT leaves the test early.
  ~DownloadedLevels()
  {
    std::vector<std::string> paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    // The entry is recognised by the folder's name within the path, so it is found whatever form
    // the stored path has.
    std::erase_if(paths, [](const std::string& path) { return path.find("level-list-download") != std::string::npos; });
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    std::filesystem::remove_all(folder);
    HomeManager::resetInstance();
  }

 private:
  std::filesystem::path folder;
};

TEST_F(OutsideScreens, AHouseLevelsTextNamesItsWeaponsThenItsSetsThenTheLevelWithinTheCardsWidths)
{
  // Weapon and set counts that differ on every level, so their order shows.
  cocos2d::ValueMap levels = HomeTables::loadTable(HomeTables::kVillaLevel);
  ASSERT_EQ(levels.size(), 5u);
  for (auto& [key, row] : levels) {
    // The level 3 row gets 13 weapons and 23 sets, so its text must contain 13, 23 and 3 in that
    // order. Equal counts would hide a swapped pair.
    row.asValueMap()["weaponShowNum"] = cocos2d::Value(10 + std::atoi(key.c_str()));
    row.asValueMap()["equipmentShowNum"] = cocos2d::Value(20 + std::atoi(key.c_str()));
  }
  const DownloadedLevels download(levels);
  HomeListViewLayer* list = open(HomeListViewLayer::create(HomeIds::kBuildHouse));
  int described = 0;
  for (Node* card : list->getScrollView()->getContainer()->getChildren().at(0)->getChildren()) {
    const int level = card->getTag();
    const std::string format = text(std::atoi(levels.at(std::to_string(level)).asValueMap().at("des").asString().c_str()));
    char expected[256];
    // The text serves as the format and takes three whole numbers. snprintf cuts the result at 255
    // characters, so a longer text would fail the comparison and not overrun the buffer.
    std::snprintf(expected, sizeof expected, format.c_str(), 10 + level, 20 + level, level);
    auto* des = dynamic_cast<Label*>(card->getChildByName("LevelDescription"));
    ASSERT_NE(des, nullptr) << "level " << level;
    EXPECT_EQ(des->getString(), expected) << "level " << level;
    EXPECT_FLOAT_EQ(des->getMaxLineWidth(), 230) << "level " << level;
    if (auto* note = dynamic_cast<Label*>(card->getChildByName("LockNote"))) {
      EXPECT_FLOAT_EQ(note->getMaxLineWidth(), 196) << "level " << level;
    }
    ++described;
  }
  // The checks above sit inside a loop over the cards, so a list without cards would pass them
  // all. The count rules that out.
  EXPECT_EQ(described, 5);
}

TEST_F(OutsideScreens, ALevelListWhoseTableLacksALevelSaysSo)
{
  cocos2d::ValueMap levels = HomeTables::loadTable(HomeTables::kVillaLevel);
  levels.erase("5");
  // The shortened table must be in place before the list is created, since the list is built from
  // it. The allowance and the capture come before create as well, because that is when the message
  // is logged. The list must still be created despite the gap.
  const DownloadedLevels download(levels);
  const cocos2d::testing::LogAllowance missing("level 5 of the level list not found");
  test_support::LogCapture log;
  ASSERT_NE(HomeListViewLayer::create(HomeIds::kBuildHouse), nullptr);
  EXPECT_TRUE(log.contains("home: level 5 of the level list not found"));
}

TEST_F(OutsideScreens, ADecorationCardIsReachedUpgradableOrLockedAndBuysItsLevelWithTheExactPrice)
{
  using State = HomeOutSideViewCell::State;
  // The columns are the card's level, the decoration's level and the house's level. A level up to
  // the present one is reached. The next one is open only if the house is high enough: 4 after 3
  // needs house 4. With 3 reached, level 5 stays locked even in a level 5 house, because 4 would
  // be skipped.
  const struct {
    int level, current, house;
    State state;
  } states[] = {{1, 3, 3, State::Reached}, {3, 3, 3, State::Reached}, {4, 3, 3, State::Locked}, {5, 3, 3, State::Locked},
                {4, 3, 4, State::Upgradable}, {5, 3, 5, State::Locked}, {5, 5, 5, State::Reached}};
  for (const auto& c : states) {
    EXPECT_EQ(HomeOutSideViewCell::stateOf(c.level, c.current, c.house), c.state) << c.level << "/" << c.current << "/" << c.house;
  }

  houseAt(2);
  HeroHomeOutSideRoomRootLayer::loadSheets();  // the cards live in the open outside frame
  auto* card = HomeOutSideViewCell::create(HomeIds::kFence, 2, [] {});
  // The fence starts at level 1 and the house stands at 2, so level 2 is both the next step and
  // allowed by the house.
  ASSERT_EQ(card->getState(), State::Upgradable);
  const int price = card->getPriceAmount();
  ASSERT_EQ(card->getPriceItem(), kGold);
  scene()->addChild(card);
  setGold(price - 1);
  card->offerUpgrade();
  EXPECT_EQ(takeTip(), text(700048));
  EXPECT_EQ(home()->getDecorationLevel(HomeIds::kFence), 1);
  card->removeFromParent();

  // The purse is filled before the card is created, because the price colour is checked without
  // any refresh in between. Owning exactly the price must already count as enough.
  setGold(price);
  int refreshed = 0;
  card = HomeOutSideViewCell::create(HomeIds::kFence, 2, [&] { ++refreshed; });
  scene()->addChild(card);
  auto* amount = dynamic_cast<Label*>(card->getBackground()->getChildByName("Overlay")->getChildByName("PriceAmount"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getColor(), HomeOutSideViewCell::kPriceColour) << "exactly the price owned";
  card->offerUpgrade();
  // With enough gold the upgrade waits for the player's answer. The level, the payment and the
  // refresh callback are checked only after the dialog has been confirmed.
  ASSERT_TRUE(confirmDialog());
  EXPECT_EQ(home()->getDecorationLevel(HomeIds::kFence), 2);
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(refreshed, 1);
  card->removeFromParent();

  // A reached card marks the shown look; choosing the other one keeps it.
  card = HomeOutSideViewCell::create(HomeIds::kFence, 2, {});
  EXPECT_EQ(card->getState(), State::Reached);
  EXPECT_EQ(card->getRightFrame()->getChildByName("Hook"), nullptr);
  card->chooseLook(2);
  EXPECT_EQ(home()->getEntryValue1(HomeIds::kFence), 2);
  EXPECT_EQ(home()->getEntryValue2(HomeIds::kFence), 2);
  // A new card is created so that the hook comes from the stored choice and not from anything
  // chooseLook did to the old card.
  card = HomeOutSideViewCell::create(HomeIds::kFence, 2, {});
  EXPECT_NE(card->getRightFrame()->getChildByName("Hook"), nullptr);
  EXPECT_EQ(card->getLeftFrame()->getChildByName("Hook"), nullptr);
  // Another reached level of the same decoration marks neither look.
  card = HomeOutSideViewCell::create(HomeIds::kFence, 1, {});
  ASSERT_EQ(card->getState(), State::Reached);
  EXPECT_EQ(card->getRightFrame()->getChildByName("Hook"), nullptr);
  EXPECT_EQ(card->getLeftFrame()->getChildByName("Hook"), nullptr);
}

TEST_F(OutsideScreens, TheDecorationPageShowsItsTabsDecorationAndKeepsItsScrollOnRefresh)
{
  HeroHomeOutSideRoomRootLayer::loadSheets();  // the page is a body of the outside frame
  HomeOutSideViewLayer* page = open(HomeOutSideViewLayer::create(HomeIds::kHouseNumber));
  EXPECT_EQ(page->getSubtitle()->getString(), text(514013) + text(514024));
  EXPECT_FALSE(page->getTabButton(0)->isEnabled()) << "the current tab cannot be tapped again";
  page->getTabButton(1)->activate();
  EXPECT_EQ(page->getTabType(), HomeIds::kStreetLamp);
  // The subtitle joins a common prefix with the decoration's own text. The text ids do not follow
  // the order of the tabs: the middle tab uses 514026 and the right one 514025.
  EXPECT_EQ(page->getSubtitle()->getString(), text(514013) + text(514026));
  page->getTabButton(2)->activate();
  EXPECT_EQ(page->getTabType(), HomeIds::kFence);
  EXPECT_EQ(page->getSubtitle()->getString(), text(514013) + text(514025));
  EXPECT_EQ(page->getScrollView()->getContainer()->getChildren().at(0)->getChildrenCount(), 5u);
  // The offsets run from 428 - 810 = -382 at the top to 0 at the bottom. The three refreshes try a
  // value in between and then both ends, since the ends are where a range check most easily goes
  // wrong.
  page->getScrollView()->setContentOffset(cocos2d::Vec2(0, -200));
  page->refreshView();
  EXPECT_FLOAT_EQ(page->getScrollView()->getContentOffset().y, -200) << "kept while it fits";
  page->getScrollView()->setContentOffset(cocos2d::Vec2(0, 428 - 810));
  page->refreshView();
  EXPECT_FLOAT_EQ(page->getScrollView()->getContentOffset().y, 428 - 810) << "the top itself is no offset to keep";
  page->getScrollView()->setContentOffset(cocos2d::Vec2(0, 0));
  page->refreshView();
  EXPECT_FLOAT_EQ(page->getScrollView()->getContentOffset().y, 0) << "the bottom is kept";

  // An unknown id still yields a page, only without a list, so code that uses getScrollView has to
  // allow for null.
  auto* empty = HomeOutSideViewLayer::create(7);
  EXPECT_EQ(empty->getScrollView(), nullptr) << "an unknown decoration has no list";
  EXPECT_EQ(empty->getSubtitle()->getString(), "");
}

TEST_F(OutsideScreens, BothDecorationPagesStandTheirTitleTabsNamesAndSubtitleAtTheirPlaces)
{
  HeroHomeOutSideRoomRootLayer::loadSheets();
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const float cx = win.width / 2;
  const float cy = win.height / 2;
  // The casts give both pages the common base type, without which the braces could not form one
  // list. The same positions are then checked on each page.
  for (HomeDecorationPageLayer* page : {static_cast<HomeDecorationPageLayer*>(HomeOutSideViewLayer::create(HomeIds::kStreetLamp)),
                                        static_cast<HomeDecorationPageLayer*>(HomeFurnitureViewLayer::create(HomeIds::kTable))}) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getChildByName("PageTitle")->getPosition(), cocos2d::Vec2(cx, cy + 463)) << page->getName();
    EXPECT_EQ(page->getSubtitle()->getPosition(), cocos2d::Vec2(cx, cy + 106.5f)) << page->getName();
    EXPECT_FLOAT_EQ(page->getSubtitle()->getScale(), 0.75f);
    int tabs = 0;
    for (Node* child : page->getChildren()) {
      // Labels share one name, so they are matched to buttons by the order in which they appear
      // among the children. For labels 0, 1 and 2 the expected x is cx - 168, cx and cx + 168.
      if (child->getName() != "TabLabel") continue;
      // Left, middle and right: 168 apart, 49 below their buttons.
      const cocos2d::Vec2 button = page->getTabButton(tabs)->getParent()->getPosition();
      EXPECT_EQ(button, cocos2d::Vec2(cx - 168 + 168 * tabs, cy + 308)) << page->getName() << " tab " << tabs;
      EXPECT_EQ(child->getPosition(), cocos2d::Vec2(button.x, button.y - 49)) << page->getName() << " tab " << tabs;
      EXPECT_EQ(child->getLocalZOrder(), 999);
      ++tabs;
    }
    EXPECT_EQ(tabs, 3) << page->getName();
    EXPECT_EQ(page->getScrollView()->getPosition(), cocos2d::Vec2(cx - 256, cy - 348)) << page->getName();
  }
}

// Where a node and everything under it draws, in the window.
cocos2d::Rect drawnBox(Node* node)
{
  cocos2d::Rect box;
  // A node without a size adds no box of its own, but its children are still measured. Plain
  // container nodes would otherwise be lost together with everything in them.
  if (node->getContentSize().width > 0 && node->getContentSize().height > 0) {
    box = cocos2d::RectApplyTransform(cocos2d::Rect(cocos2d::Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform());
  }
  for (Node* child : node->getChildren()) {
    if (!child->isVisible()) continue;
    const cocos2d::Rect inner = drawnBox(child);
    if (inner.size.width <= 0) continue;
    // The first real box replaces the empty one. Uniting with an empty rectangle at the origin
    // would stretch the result to the window's corner: a child from 300 to 350 would come out as 0
    // to 350.
    box = box.size.width <= 0 ? inner : box.unionWithRect(inner);
  }
  return box;
}

// A build task's description stays clear of the task's icon and its deliver button, inside its row.
void expectTaskTextsClear(cocos2d::testing::TestDriver& driver, const std::string& screen)
{
  int rows = 0;
  // The search serves as a walk over the whole tree. The predicate returns false for every node,
  // so nothing counts as found and each task row gets its checks.
  driver.findNodeWhere([&](Node* node) {
    auto* row = dynamic_cast<HomeBuildCell*>(node);
    if (!row || row->getChildren().empty()) return false;
    Node* background = row->getChildren().front();
    auto* text = dynamic_cast<Label*>(background->getChildByName("DescriptionLabel"));
    if (!text) return false;
    ++rows;
    const cocos2d::Rect words = drawnBox(text);
    const cocos2d::Rect inside = drawnBox(background);
    // Both rectangles are upright, so two opposite corners of the text are enough to show that all
    // of it lies inside the row.
    EXPECT_TRUE(inside.containsPoint(words.origin) && inside.containsPoint(cocos2d::Vec2(words.getMaxX(), words.getMaxY())))
        << screen << ": '" << text->getString() << "' leaves its row";
    for (Node* other : background->getChildren()) {
      // Other labels and hidden nodes are left out, so the comparison covers the visible icon, the
      // button and whatever else is drawn in the row.
      if (other == text || dynamic_cast<Label*>(other) || !other->isVisible()) continue;
      EXPECT_FALSE(words.intersectsRect(drawnBox(other)))
          << screen << ": '" << text->getString() << "' runs into " << (other->getName().empty() ? "the icon" : other->getName());
    }
    return false;
  });
  // Without this count, a screen that shows no tasks would pass every check above.
  EXPECT_GT(rows, 0) << screen << ": no task rows";
  // The building's name stays on its plate.
  Node* name = driver.findNode("BuildingName");
  Node* plate = driver.findNode("BuildingBase");
  ASSERT_TRUE(name && plate) << screen;
  const cocos2d::Rect words = drawnBox(name);
  const cocos2d::Rect base = drawnBox(plate);
  // Only the left and right edges are compared, because a long translation makes the name wider
  // and not taller.
  EXPECT_TRUE(words.getMinX() >= base.getMinX() && words.getMaxX() <= base.getMaxX())
      << screen << ": '" << static_cast<Label*>(name)->getString() << "' is wider than its plate";
}

// The outside frame with each body, as the player sees it.
class OutsideShots : public ::testing::TestWithParam<test_support::TestLanguage>, public HomeScreenFixture {
 protected:
  void SetUp() override { startGame(GetParam().locale); }
  void TearDown() override { stopGame(); }
};

// Runs once per language. It opens each body in the outside frame and saves a picture of it. On
// the build screens it also measures the task texts, since a translation can be longer than the
// room left for it.
TEST_P(OutsideShots, EveryBodyOfTheOutsideFrameAndItsDialogsShowsItsTexts)
{
  HomeWiring::install();
  // The order of the rows matters. The unlock views come first, while the house is still locked.
  // The build row then raises the house once, and the decoration and furniture rows after it run
  // with the house standing.
  const struct {
    int view, item;
    const char* name;
  } bodies[] = {{1, 0, "home_unlock"}, {5, 0, "home_dock_unlock"}, {2, 0, "home_build"}, {3, 2, "home_decorations"},
                {4, 12, "home_furniture"}};
  setGold(900);
  // The day's build tasks are drawn once the server's time is known.
  home()->setNetworkTime([] { return std::optional<long long>(1700000000); });
  for (const auto& body : bodies) {
    if (body.view == 2 && !home()->isUnlockHouse()) {
      ASSERT_TRUE(home()->levelUp(HomeIds::kBuildHouse));
    }
    auto* frame = open(HeroHomeOutSideRoomRootLayer::create(body.view, body.item, {}));
    ASSERT_NE(frame->getSubScreen(), nullptr) << body.name;
    road->driver().step(30);
    saveShot(body.name, GetParam().code);
    if (body.view == 2) expectTaskTextsClear(road->driver(), body.name);
    if (body.view == 1) {
      // The dialog takes a shared record while the list holds plain values, so the first delivery
      // is copied into a record of its own.
      open(HomeDonateLayer::create(std::make_shared<HomeUnlockDeliverData>(home()->getHouseUnlockDeliverVec().front()), 1, 1, {}));
      saveShot("home_donate", GetParam().code);
      // The dialog is removed before the level list opens, so that it does not appear in the next
      // picture.
      road->driver().findNode("HomeDonateLayer")->removeFromParent();
      open(HomeListViewLayer::create(HomeIds::kBuildHouse));
      saveShot("home_levels", GetParam().code);
      road->driver().findNode("HomeListViewLayer")->removeFromParent();
    }
    frame->removeFromParent();
    road->driver().step(2);
  }
  // The stage's build tasks ask for other goods, with longer names.
  Node* stage = open(SongStageLayer::create(nullptr));
  ASSERT_NE(stage, nullptr);
  road->driver().step(30);
  saveShot("home_stage_build", GetParam().code);
  expectTaskTextsClear(road->driver(), "home_stage_build");
  stage->removeFromParent();
  road->driver().step(2);
}

// Creates one run of the suite for each supported language, so a language added to the shared list
// is covered here without further changes.
INSTANTIATE_TEST_SUITE_P(Languages, OutsideShots, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
