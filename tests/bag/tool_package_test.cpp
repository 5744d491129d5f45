// Tool packages: the grant texts, the amount dialog of fixed packages and the choice dialog.
#include "BagTestSupport.h"

#include "bag/BagEquipLayer.h"
#include "bag/ToolPackageCell.h"
#include "bag/ToolPackageGrant.h"
#include "bag/ToolPackageLayer.h"
#include "bag/ToolPackageSelectLayer.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/testing/LogGuard.h"

#include <functional>

using namespace bagtest;
USING_NS_CC;

namespace {

// A choice package of the test's own reward list, N packages opened.
struct ListedPackage : GoodsData {
  // Two constants share a name here: the unqualified one is the goods id from the test support
  // namespace, toolpackage::kChoicePackage the item type written into the fields. Taking the
  // member pointer through ListedPackage meets the access rule for a protected member, and the
  // pointer still applies to a plain GoodsData. Returns null when the goods cannot be created, so
  // callers assert before use.
  static GoodsData* make(const std::string& rewards, int opened)
  {
    GoodsData* package = EquipmentManager::getInstance()->createGoodsData(1, kChoicePackage, true, false);
    if (!package) return nullptr;
    (package->*(&ListedPackage::setItemFields))(toolpackage::kChoicePackage, 0, rewards);
    package->setHaveNumRaw(opened);
    return package;
  }
  // Rewrites type and reward list of a goods that already exists, in place. A package the bag
  // holds therefore stays the bag's own object and is still counted there after its list has
  // changed.
  static void relist(GoodsData* package, int itemType, const std::string& rewards)
  {
    (package->*(&ListedPackage::setItemFields))(itemType, 0, rewards);
  }
};

// Fixture for both package dialogs. GoogleTest builds a new object for each test, so the recorded
// uses start out empty every time.
class ToolPackages : public BagTest {
 protected:
  // Null when the goods was not added or is not an ItemData. use() dereferences the result without
  // a check, so a test that may get null has to assert first.
  ItemData* package(int goodsId, int count) { return dynamic_cast<ItemData*>(add(goodsId, count)); }
  // Uses a package as the bag's double tap does and returns the dialog it opened.
  ToolPackageLayer* use(ItemData* item)
  {
    // The callback writes into the fixture, so a report that comes frames later is recorded as
    // well. The step lets a frame run before the lookup; without an open dialog the cast of the
    // missing node gives null.
    item->use([this](bool used) { uses.push_back(used); }, false);
    driver.step(1);
    return dynamic_cast<ToolPackageLayer*>(driver.findNode("ToolPackageLayer"));
  }
  // One entry for each report of a use, whether true or false. An empty vector therefore proves
  // that nothing was reported, not merely that no use succeeded.
  std::vector<bool> uses;
};

TEST_F(ToolPackages, GrantTextsMultiplyEachEntryAndSkipEntriesWithoutACount)
{
  using namespace toolpackage;
  // Each count is multiplied by the number of packages and the ids stay as they are: 100 x 3 = 300
  // and 2 x 3 = 6.
  EXPECT_EQ(multiplied("90001,100;90002,2", 3), "90001,300;90002,6");
  // "90001" has no count and the text between the two semicolons is empty. Both drop out, and the
  // remaining entry gives 2 x 2 = 4.
  EXPECT_EQ(multiplied("90001;;90002,2", 2), "90002,4");
  // A list of "0" stands for no rewards: it multiplies to an empty text and splits into no
  // entries.
  EXPECT_EQ(multiplied("0", 5), "");
  EXPECT_EQ(entriesOf("0").size(), 0u);
  // The second list holds the picks of each entry by position. An entry picked 0 times is left out
  // of the text, one picked twice has its count doubled: 3 x 2 = 6.
  EXPECT_EQ(picked({"90001,5", "90002,3", "90003,1"}, {1, 1, 0}), "90001,5;90002,3");
  EXPECT_EQ(picked({"90001,5", "90002,3"}, {0, 2}), "90002,6");
}

TEST_F(ToolPackages, AFixedPackageOpensTheChosenCountAndConsumesIt)
{
  ItemData* item = package(kFixedPackage, 3);
  ASSERT_NE(item, nullptr);
  ToolPackageLayer* dialog = use(item);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getOwnedCount(), 3);
  EXPECT_EQ(dialog->getChosenAmount(), 1);
  // The dialog starts at 1, so the amount has to be chosen before the click. Opening 2 of 3
  // separates "the chosen count" from both "one" and "all".
  dialog->setChosenAmount(2);
  dialog->clickDetermine();
  driver.step(1);
  // Two packages of 90001 x3 and 90002 x2.
  EXPECT_EQ(goodsModel()->getItemCount(90001), 6);
  EXPECT_EQ(goodsModel()->getItemCount(90002), 4);
  EXPECT_EQ(goodsModel()->getItemCount(kFixedPackage), 1);
  EXPECT_TRUE(uses.empty()) << "a package's use never reports: the bag follows the update event";
  EXPECT_EQ(driver.findNode("ToolPackageLayer"), nullptr);
  EXPECT_NE(driver.findNode("RewardDialog"), nullptr);
  // Reloads the goods before counting again, so a grant or a consumption that had changed the
  // counts in memory alone would show up here.
  goodsModel()->updateData(1, false);
  EXPECT_EQ(goodsModel()->getItemCount(90001), 6) << "the grant is in the save";
  EXPECT_EQ(goodsModel()->getItemCount(kFixedPackage), 1);
}

// Opening the second refill gift pack marks that pack as taken; closing its dialog does not, nor
// does opening another package.
TEST_F(ToolPackages, OpeningTheSecondRefillPackMarksItTaken)
{
  constexpr int kSecondRefillPack = 93026;
  // The ordinary fixed package goes through the same steps as the counter-example: its opening
  // must leave the flag down.
  for (const int goodsId : {kFixedPackage, kSecondRefillPack}) {
    SCOPED_TRACE(goodsId);
    // Cleared in each round, so that the checks below see what this round did and not a value left
    // from before.
    game()->setIsRefillGiftPackTwo(0);
    ItemData* item = package(goodsId, 2);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(use(item), nullptr);
    // This point lies outside the panel, so the tap closes the dialog. The same goods is then used
    // a second time, which works because closing consumed nothing.
    driver.tap(Vec2(20, 20));
    driver.step(1);
    EXPECT_FALSE(game()->getIsRefillGiftPackTwo()) << "closed without opening";
    ToolPackageLayer* dialog = use(item);
    ASSERT_NE(dialog, nullptr);
    dialog->clickDetermine();
    driver.step(1);
    // Two packages less the one opened by default. A count of 0 would mean that the closed dialog
    // had consumed one too.
    EXPECT_EQ(goodsModel()->getItemCount(goodsId), 1);
    EXPECT_EQ(game()->getIsRefillGiftPackTwo(), goodsId == kSecondRefillPack);
  }
  // The last round ends with the flag set; it belongs to the game data and not to this fixture, so
  // it is put back.
  game()->setIsRefillGiftPackTwo(0);
}

TEST_F(ToolPackages, OnePackageTakesTheSliderToItsEndAndATouchOutsideOpensNothing)
{
  ItemData* item = package(kFixedPackage, 1);
  ToolPackageLayer* dialog = use(item);
  ASSERT_NE(dialog, nullptr);
  Node* amount = dialog->getCountLine()->getChildByName("ToolPackageAmount");
  ASSERT_NE(amount, nullptr);
  // With several packages the amount stands at 119 + 326 x (chosen - 1) / (owned - 1). A single
  // package would make that 0 / 0, so the right end is used instead: 119 + 326 = 445.
  EXPECT_FLOAT_EQ(amount->getPositionX(), 119 + 326);
  driver.tap(Vec2(20, 20));
  driver.step(1);
  EXPECT_EQ(driver.findNode("ToolPackageLayer"), nullptr);
  EXPECT_TRUE(uses.empty());
  EXPECT_EQ(goodsModel()->getItemCount(kFixedPackage), 1);
  EXPECT_EQ(goodsModel()->getItemCount(90001), 0);
}

// A tap on the package's icon opens its detail panel over the dialog, which stays open.
TEST_F(ToolPackages, TheIconsTapShowsThePackagesDetails)
{
  ToolPackageLayer* dialog = use(package(kFixedPackage, 2));
  ASSERT_NE(dialog, nullptr);
  GoodsView* icon = nullptr;
  // Walks the tree depth first and keeps the first GoodsView it meets. It is a std::function
  // because a lambda held in an auto variable cannot call itself by name.
  std::function<void(Node*)> find = [&](Node* node) {
    if (auto* view = dynamic_cast<GoodsView*>(node)) icon = icon ? icon : view;
    for (Node* child : node->getChildren()) find(child);
  };
  find(dialog);
  ASSERT_NE(icon, nullptr);
  Scene* running = Director::getInstance()->getRunningScene();
  // The detail panel is added to the running scene and not to the dialog, so it is recognised
  // among the scene's direct children by its Z order. Counting before and after the tap shows that
  // the tap brought it.
  const auto panels = [running] {
    int count = 0;
    for (Node* child : running->getChildren()) count += child->getLocalZOrder() == GoodsView::kPanelZOrder ? 1 : 0;
    return count;
  };
  ASSERT_EQ(panels(), 0);
  // The icon's position is given in its parent's coordinates, so the parent converts it to the
  // world point the touch needs.
  driver.tap(icon->getParent()->convertToWorldSpace(icon->getPosition()));
  driver.step(1);
  EXPECT_EQ(panels(), 1);
  EXPECT_NE(driver.findNode("ToolPackageLayer"), nullptr);
}

TEST_F(ToolPackages, AFullBagGrantsNothingAndKeepsTheDialogOpen)
{
  // The two packages share one slot and each sword takes its own, so 1 + 19 = 20 goods are in the
  // bag. That is enough for the grant to be refused as a whole, with the packages left unspent.
  game()->setBagPageCount(1);
  ItemData* item = package(kFixedPackage, 2);
  // With the package, 20 goods fill a one-page bag: its last slot stays free.
  for (int i = 0; i < 19; ++i) add(kSword);
  ToolPackageLayer* dialog = use(item);
  ASSERT_NE(dialog, nullptr);
  dialog->clickDetermine();
  driver.step(1);
  EXPECT_NE(driver.findNode("ToolPackageLayer"), nullptr);
  EXPECT_EQ(goodsModel()->getItemCount(90001), 0);
  EXPECT_EQ(goodsModel()->getItemCount(kFixedPackage), 2);
  EXPECT_TRUE(uses.empty());
}

// The determine button sounds 140 whatever it then does: a fixed package listing "0" opens nothing
// and keeps the dialog, and a choice package whose goods cannot be made again closes the dialog
// with nothing opened and no report.
TEST_F(ToolPackages, TheDetermineButtonSoundsAndAListOfNothingOrAMissingChoiceOpensNothing)
{
  std::vector<int> sounds;
  // The listener is static and holds a reference to a local vector. It has to be replaced before
  // the vector goes out of scope, which the last line of the test does.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  ItemData* fixed = package(kFixedPackage, 2);
  ASSERT_NE(fixed, nullptr);
  std::vector<int> reports;
  // Builds the dialog directly instead of through use(), so that the test's own callback receives
  // the opened count. The null check comes before addChild, and the caller asserts on the returned
  // pointer.
  const auto open = [&](GoodsData* item) {
    ToolPackageLayer* dialog = ToolPackageLayer::create(item, [&reports](int opened) { reports.push_back(opened); });
    if (dialog) scene->addChild(dialog, ToolPackageLayer::kZOrder);
    driver.step(1);
    return dialog;
  };
  ListedPackage::relist(fixed, toolpackage::kFixedPackage, "0");
  ToolPackageLayer* nothing = open(fixed);
  ASSERT_NE(nothing, nullptr);
  // Opening a dialog may request sounds of its own. Clearing here leaves just those that follow
  // the click.
  sounds.clear();
  nothing->clickDetermine();
  driver.step(1);
  EXPECT_EQ(sounds, std::vector<int>{ToolPackageLayer::kClickSound});
  // Compares the pointer itself: the very dialog that was clicked is still there, not a second one
  // opened in its place.
  EXPECT_EQ(driver.findNode("ToolPackageLayer"), nothing) << "the dialog stays";
  EXPECT_EQ(driver.findNode("RewardDialog"), nullptr);
  EXPECT_EQ(goodsModel()->getItemCount(kFixedPackage), 2);
  EXPECT_TRUE(reports.empty());
  // Taken away by hand since it stayed open. Otherwise the later search by name could find this
  // dialog and hide that the second one closed.
  nothing->removeFromParent();

  GoodsData* missing = ListedPackage::make("90001,1", 2);
  ASSERT_NE(missing, nullptr);
  // The goods was created with a valid id and gets the unknown one afterwards. The first dialog
  // can thus be built from it, while making a new goods from its id fails at the click.
  missing->setGoodsId(kChoicePackage * 10 + 9);  // no goods of this id
  // The failed lookup is expected to write a log line with these words, so the allowance is set up
  // before the dialog opens and lasts to the end of the test.
  const cocos2d::testing::LogAllowance notFound("not found");
  ToolPackageLayer* choice = open(missing);
  ASSERT_NE(choice, nullptr);
  sounds.clear();
  choice->clickDetermine();
  driver.step(1);
  EXPECT_EQ(sounds, std::vector<int>{ToolPackageLayer::kClickSound});
  EXPECT_EQ(driver.findNode("ToolPackageLayer"), nullptr) << "it gave way";
  EXPECT_EQ(driver.findNode("ToolPackageSelectLayer"), nullptr);
  EXPECT_TRUE(reports.empty());
  // Drops the lambda that refers to the local vector.
  SoundController::setRequestListener({});
}

TEST_F(ToolPackages, TheChoiceDialogSpreadsExactlyTheOpenedCountOverItsEntries)
{
  ItemData* item = package(kChoicePackage, 3);
  ToolPackageLayer* dialog = use(item);
  ASSERT_NE(dialog, nullptr);
  // Two of the three packages are opened, so the choice dialog has exactly two picks to give away
  // and one package must remain at the end.
  dialog->setChosenAmount(2);
  dialog->clickDetermine();
  driver.step(1);
  auto* choice = dynamic_cast<ToolPackageSelectLayer*>(driver.findNode("ToolPackageSelectLayer"));
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(driver.findNode("ToolPackageLayer"), nullptr);
  ASSERT_EQ(choice->getRows().size(), 3);
  // The package's icon and the count line both name the two packages opened.
  auto* count = dynamic_cast<Label*>(driver.findNode("ToolPackageCount"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->getString(), SafeFormat::fill(LocalString::getLocalString("700164"), {"2"}));
  auto* icon = dynamic_cast<GoodsView*>(driver.findNode("ToolPackageIcon"));
  ASSERT_TRUE(icon && icon->getCountLabel());
  EXPECT_TRUE(icon->getCountLabel()->isVisible());
  EXPECT_EQ(icon->getCountLabel()->getString(), "2");
  ToolPackageCell* first = choice->getRows().at(0);
  ToolPackageCell* second = choice->getRows().at(1);
  ToolPackageCell* third = choice->getRows().at(2);
  // The button is enabled only while the picks add up to the opened count. Here it is off at 0 of
  // 2, on at 2 of 2, and off again after a minus brings the sum to 1.
  EXPECT_FALSE(choice->getDetermine()->isEnabled());
  third->pressButton(-1);  // a minus at 0 stays at 0
  EXPECT_EQ(third->getCount(), 0);
  first->pressButton(1);
  first->pressButton(1);
  EXPECT_TRUE(choice->getDetermine()->isEnabled());
  // The limit applies to the sum over the rows. The second row stands at 0, yet the first row
  // already holds both picks.
  second->pressButton(1);  // refused: two picks are all there are
  EXPECT_EQ(second->getCount(), 0);
  EXPECT_EQ(choice->getSelectedTotal(), 2);
  first->pressButton(-1);
  EXPECT_FALSE(choice->getDetermine()->isEnabled());
  second->pressButton(1);
  EXPECT_EQ(choice->getTotalLine()->getString(), LocalString::getLocalString("700165") + ": 2/2");
  // Called directly, without a tap on the button. The button's state was checked above, so this
  // part covers the grant itself.
  choice->receiveAward();
  driver.step(1);
  // One pick of 90001 x5 and one of 90002 x3; two packages consumed.
  EXPECT_EQ(goodsModel()->getItemCount(90001), 5);
  EXPECT_EQ(goodsModel()->getItemCount(90002), 3);
  EXPECT_EQ(goodsModel()->getItemCount(90003), 0);
  EXPECT_EQ(goodsModel()->getItemCount(kChoicePackage), 1);
  EXPECT_TRUE(uses.empty());
  EXPECT_EQ(driver.findNode("ToolPackageSelectLayer"), nullptr);
  auto* reward = dynamic_cast<TipsLayer*>(driver.findNode("RewardDialog"));
  ASSERT_NE(reward, nullptr) << "the grant shows what it gave";
  // The goods appear in row order, and the third entry, picked 0 times, is missing from the reward
  // as well as from the bag.
  EXPECT_EQ(reward->goodsContent.goods, (std::vector<int>{90001, 90002}));
}

TEST_F(ToolPackages, AShortListKeepsTheViewHeightWithItsFirstRowAtTheTop)
{
  // Three rows take 4 + 3 x 103 = 313 points, less than the 328-point view.
  GoodsData* copy = goodsModel()->createGoodsData(1, kChoicePackage, true, false);
  copy->setHaveNumRaw(1);
  auto* choice = ToolPackageSelectLayer::create(copy, nullptr);
  scene->addChild(choice);
  Node* list = choice->getList();
  // The content is stretched to the view's 328 points. At its own 313 points the list would not
  // reach the top of the window.
  EXPECT_FLOAT_EQ(list->getContentSize().height, ToolPackageSelectLayer::kViewHeight);
  ToolPackageCell* row = choice->getRows().at(0);
  // Adding half the row's height to its centre gives its top edge, 328 - 8 = 320. With rows of 95
  // points the centres lie at 272.5, 169.5 and 66.5.
  EXPECT_FLOAT_EQ(row->getPositionY() + ToolPackageCell::kHeight / 2, ToolPackageSelectLayer::kViewHeight - 8);
  // Each row hangs 95 + 8 points below the one above.
  ASSERT_EQ(choice->getRows().size(), 3);
  EXPECT_FLOAT_EQ(choice->getRows().at(1)->getPositionY(), row->getPositionY() - 103);
  EXPECT_FLOAT_EQ(choice->getRows().at(2)->getPositionY(), row->getPositionY() - 206);
}

TEST_F(ToolPackages, ARowShowsItsGoodsWhenTheEntryHasAnIdAndACountEvenACountOfNone)
{
  // The three entries differ in one respect each: a normal count, a count of 0, and no count at
  // all.
  GoodsData* copy = ListedPackage::make("90001,5;90002,0;90003", 1);
  ASSERT_NE(copy, nullptr);
  auto* choice = ToolPackageSelectLayer::create(copy, nullptr);
  ASSERT_NE(choice, nullptr);
  scene->addChild(choice);
  driver.step(1);
  // Rows are made per entry. The one without a count still takes its place in the list, as an
  // empty row, so the picks keep matching the entries by position.
  ASSERT_EQ(choice->getRows().size(), 3u);
  struct Case {
    int row;
    int goodsId;
    bool shown;
  };
  for (const Case c : {Case{0, 90001, true}, Case{1, 90002, true}, Case{2, 90003, false}}) {
    SCOPED_TRACE(c.row);
    ToolPackageCell* row = choice->getRows().at(c.row);
    GoodsView* icon = nullptr;
    Label* name = nullptr;
    // One walk collects both nodes: the first GoodsView and the label with the row's name. A row
    // without goods leaves both pointers null.
    std::function<void(Node*)> find = [&](Node* node) {
      if (auto* view = dynamic_cast<GoodsView*>(node)) icon = icon ? icon : view;
      if (node->getName() == "ToolPackageRowName") name = dynamic_cast<Label*>(node);
      for (Node* child : node->getChildren()) find(child);
    };
    find(row);
    EXPECT_EQ(icon != nullptr, c.shown);
    // An assertion rather than an expectation, because the lines below dereference the label.
    ASSERT_EQ(name != nullptr, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(icon->getGoodsData()->getGoodsId(), c.goodsId);
    GoodsData* same = goodsModel()->createGoodsData(1, c.goodsId, true, false);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(name->getString(), same->getName());
  }
}

TEST_F(ToolPackages, AListOfFourRowsStartsAtItsTopAndARowBelowTheWindowDoesNotCount)
{
  GoodsData* copy = ListedPackage::make("90001,5;90002,3;90003,1;90001,2", 2);
  ASSERT_NE(copy, nullptr);
  auto* choice = ToolPackageSelectLayer::create(copy, nullptr);
  ASSERT_NE(choice, nullptr);
  scene->addChild(choice);
  driver.step(1);
  ASSERT_EQ(choice->getRows().size(), 4u);
  // 4 + 4 x 103 points, scrolled so that the first row hangs 8 points below the window's top.
  const float height = 4 + 4 * 103.0f;
  EXPECT_FLOAT_EQ(choice->getList()->getContentSize().height, height);
  // A list of 416 points in a 328-point window is moved to 328 - 416 = -88, which brings its top
  // edge level with the window's top.
  EXPECT_FLOAT_EQ(choice->getList()->getPositionY(), ToolPackageSelectLayer::kViewHeight - height);
  ToolPackageCell* first = choice->getRows().at(0);
  EXPECT_FLOAT_EQ(choice->getList()->getPositionY() + first->getPositionY() + ToolPackageCell::kHeight / 2,
                  ToolPackageSelectLayer::kViewHeight - 8);

  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  // Down and up at the same point, so the touch is a tap and not a scroll. The position is read at
  // each call, after the list has been placed.
  const auto tap = [&](Node* button) {
    const Vec2 at = worldOf(button);
    driver.touchDown(at);
    driver.touchUp(at);
  };
  // The fourth row's centre lies 51.5 points above the list's bottom, 88 points scrolled below the window.
  ToolPackageCell* last = choice->getRows().at(3);
  // In window coordinates this button's row is centred at 51.5 - 88 = -36.5, under the lower edge.
  // The touch neither counts nor clicks there.
  tap(last->getPlus());
  EXPECT_EQ(last->getCount(), 0);
  EXPECT_TRUE(sounds.empty());
  tap(first->getMinus());  // a minus at 0 keeps the row at 0, with its click
  EXPECT_EQ(first->getCount(), 0);
  tap(first->getPlus());
  tap(first->getPlus());
  tap(choice->getRows().at(1)->getPlus());  // refused: both picks are made, but it clicks
  EXPECT_EQ(choice->getSelectedTotal(), 2);
  EXPECT_EQ(choice->getRows().at(1)->getCount(), 0);
  // Four clicks: the minus at 0, the two accepted pluses and the refused one. The sound follows
  // the tap on a visible button, not a change of the count.
  EXPECT_EQ(sounds, std::vector<int>(4, ToolPackageCell::kClickSound));
  SoundController::setRequestListener({});
}

TEST_F(ToolPackages, TheChoiceDialogClosesOnATapOutsideItsPanelButNotOnADrag)
{
  GoodsData* copy = goodsModel()->createGoodsData(1, kChoicePackage, true, false);
  ASSERT_NE(copy, nullptr);
  copy->setHaveNumRaw(1);
  std::vector<int> reports;
  auto* choice = ToolPackageSelectLayer::create(copy, [&reports](int opened) { reports.push_back(opened); });
  ASSERT_NE(choice, nullptr);
  scene->addChild(choice);
  driver.step(1);
  const Vec2 outside(5, 5);
  driver.touchDown(outside);
  driver.touchMove(outside + Vec2(10, 0));
  driver.touchUp(outside + Vec2(10, 0));
  ASSERT_NE(driver.findNode("ToolPackageSelectLayer"), nullptr) << "a drag of 10 points is no tap";
  driver.touchDown(outside);
  // 9.5 points still make a tap while 10 do not, so the limit itself belongs to the drags. The
  // second gesture needs the dialog that survived the first, hence the assertion before it.
  driver.touchMove(outside + Vec2(9.5f, 0));
  driver.touchUp(outside + Vec2(9.5f, 0));
  driver.step(1);
  EXPECT_EQ(driver.findNode("ToolPackageSelectLayer"), nullptr);
  // Closing without a choice leaves the owner uninformed, so an owner cannot wait for a report of
  // 0.
  EXPECT_TRUE(reports.empty());
}

TEST_F(ToolPackages, APlusCountsUnderTenPointsOfDragAndAnythingLongerIsAScroll)
{
  GoodsData* copy = goodsModel()->createGoodsData(1, kChoicePackage, true, false);
  // Three picks are available and the drags below add up to three. A refused plus can therefore
  // only come from the length of the drag.
  copy->setHaveNumRaw(3);
  auto* choice = ToolPackageSelectLayer::create(copy, nullptr);
  scene->addChild(choice);
  driver.step(1);
  ToolPackageCell* row = choice->getRows().at(0);
  const Vec2 plus = worldOf(row->getPlus());
  // The count is the running total after the drag and not what this drag added, since one row is
  // used throughout.
  struct Drag {
    Vec2 by;
    int count;
  };
  // Sideways, so the list itself never scrolls.
  for (const Drag& d : {Drag{{0, 0}, 1}, Drag{{9.5f, 0}, 2}, Drag{{10, 0}, 2}, Drag{{-10, 0}, 2}, Drag{{3, 0}, 3}}) {
    driver.touchDown(plus);
    driver.touchMove(plus + d.by);
    driver.touchUp(plus + d.by);
    EXPECT_EQ(row->getCount(), d.count) << d.by.x << "," << d.by.y;
  }
}

TEST_F(ToolPackages, TheAmountFollowsTheSliderThumbAndTheOwnedCountFollowsItsName)
{
  // Five packages give the slider four steps of 326 / 4 = 81.5 points. The third amount, for
  // example, stands at 119 + 163 = 282.
  ItemData* item = package(kFixedPackage, 5);
  ToolPackageLayer* dialog = use(item);
  ASSERT_NE(dialog, nullptr);
  for (int chosen = 1; chosen <= 5; ++chosen) {
    SCOPED_TRACE(chosen);
    dialog->setChosenAmount(chosen);
    Node* line = dialog->getCountLine();
    auto* amount = dynamic_cast<Label*>(line->getChildByName("ToolPackageAmount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), std::to_string(chosen));
    // The thumb runs 326 points over the slider's 1 to 5.
    EXPECT_FLOAT_EQ(amount->getPositionX(), 119 + 326.0f * static_cast<float>(chosen - 1) / 4);
    EXPECT_FLOAT_EQ(amount->getPositionY(), 238);
  }
  std::vector<Label*> labels;
  // Besides the amount, the line holds the caption and the owned number, in that child order. The
  // checks below index them as 0 and 1.
  for (Node* child : dialog->getCountLine()->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child); label && label->getName() != "ToolPackageAmount") labels.push_back(label);
  }
  ASSERT_EQ(labels.size(), 2u);
  // The icon is a fresh goods of the package marked gold: at least quality 3.
  GoodsView* icon = nullptr;
  for (Node* child : dialog->getBackground()->getChildren()) {
    if (auto* view = dynamic_cast<GoodsView*>(child)) icon = view;
  }
  ASSERT_NE(icon, nullptr);
  // The dialog shows a goods of its own, so marking it gold does not touch the package in the bag.
  EXPECT_NE(icon->getGoodsData(), item);
  EXPECT_TRUE(icon->getGoodsData()->wasGoldPoint());
  EXPECT_GE(icon->getGoodsData()->getRare(), 3);
  // The icon counts what the owned line says, never the fresh goods' one.
  ASSERT_NE(icon->getCountLabel(), nullptr);
  EXPECT_EQ(icon->getCountLabel()->getString(), "5");
  EXPECT_EQ(labels[0]->getString(), LocalString::getLocalString("513072") + ":");
  EXPECT_EQ(labels[1]->getString(), "5");
  // The number follows the caption's drawn width, its unscaled width times 0.75, plus a gap of 2.
  // A longer translation therefore pushes it to the right.
  EXPECT_FLOAT_EQ(labels[1]->getPositionX(), 226 + labels[0]->getContentSize().width * 0.75f + 2);
  EXPECT_FLOAT_EQ(labels[0]->getPositionY(), dialog->getBackground()->getContentSize().height - 85);
}

TEST_F(ToolPackages, TheDialogReportsTheOpenedCountToItsOwner)
{
  ItemData* item = package(kFixedPackage, 3);
  ASSERT_NE(item, nullptr);
  std::vector<int> reports;
  // Created here and not through use(), because the opened count goes to the callback passed to
  // create.
  ToolPackageLayer* dialog = ToolPackageLayer::create(item, [&reports](int opened) { reports.push_back(opened); });
  ASSERT_NE(dialog, nullptr);
  scene->addChild(dialog, ToolPackageLayer::kZOrder);
  driver.step(1);
  dialog->setChosenAmount(3);
  dialog->clickDetermine();
  driver.step(1);
  // A single report that carries the total: three packages give one 3 and not three times 1.
  EXPECT_EQ(reports, std::vector<int>{3});
  // Three packages of 90001 x3 and 90002 x2.
  EXPECT_EQ(goodsModel()->getItemCount(90001), 9);
  EXPECT_EQ(goodsModel()->getItemCount(90002), 6);
}

// The mode and difficulty keys (item types 14 to 18): the key is spent, its unlock saved, and the
// unlock notice shown on the running scene.
using UnlockItems = BagTest;

TEST_F(UnlockItems, AModeOrDifficultyKeyUnlocksAndShowsTheUnlockNotice)
{
  struct Case {
    int goodsId;
    int mode;
    int difficulty;
  };
  // 90021 (type 14) opens the dream mode's first difficulty, 90020 (type 16) the second of mode 1.
  for (const Case c : {Case{90021, 2, 1}, Case{90020, 1, 2}}) {
    SCOPED_TRACE(c.goodsId);
    auto* key = dynamic_cast<ItemData*>(add(c.goodsId, 1));
    ASSERT_NE(key, nullptr);
    int reports = 0;
    bool value = false;
    // The callback has run by the time use() returns: the checks follow without a frame in
    // between. That also lets it refer to locals of this round.
    key->use(
        [&](bool ok) {
          ++reports;
          value = ok;
        },
        false);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(value);
    // At least, not exactly, since a higher difficulty of this mode may already have been
    // unlocked.
    EXPECT_GE(game()->getUnlockDifficulty(c.mode), c.difficulty);
    EXPECT_EQ(goodsModel()->getItemCount(c.goodsId), 0);
    cocos2d::Node* note = scene->getChildByName("UnlockItemNote");
    ASSERT_NE(note, nullptr) << "the unlock notice";
    EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("513078")));
    // The notice is found by name among the scene's children. One left from the first key would
    // satisfy the check for the second.
    note->removeFromParent();
  }
}

}  // namespace
