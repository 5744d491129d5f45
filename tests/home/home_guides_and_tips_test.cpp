// The home's novice-guide steps and the answers of its build and room screens: each pair of guide
// steps waits a tenth of a second after the screen is built and the second follows the first; the
// build view's tips for a short delivery, a full level and a missing material; the room's tip for
// a full bag and its save on closing.
#include "HomeScreenFixture.h"

#include "data/DataController.h"
#include "home/HeroHomeInTheRoomRootLayer.h"
#include "home/HeroHomeOutSideRoomRootLayer.h"
#include "home/HeroHomeLayer.h"
#include "home/HomeBuildCell.h"
#include "home/HomeBuildLayer.h"
#include "home/HomeDonateLayer.h"
#include "home/HomeEquipmentViewLayer.h"
#include "home/HomeFurnitureViewLayer.h"
#include "home/HomeListRect.h"
#include "home/HomeOutSideViewLayer.h"
#include "home/HomeRackViewCell.h"
#include "home/HomeRackViewLayer.h"
#include "home/HomeWiring.h"
#include "home/UnlockHeroHomeLayer.h"
#include "items/BagBox.h"
#include "items/GoodsIds.h"
#include "items/GoodsView.h"
#include "ui/GuideHooks.h"

#include <functional>
#include <vector>

using cocos2d::Node;
using cocos2d::Vec2;
using hometest::HomeScreenFixture;

namespace {

// One guide as it reached a hook: its id and the point it was asked to show at.
struct ShownGuide {
  int id;
  Vec2 at;
};

// The two hooks stand in for the drawing of guides and write down each request in order. A guide
// with a follow-up also leaves its callback behind, so a test decides when that step is over and
// can look at the state in between.
class HomeGuides : public ::testing::Test, public HomeScreenFixture {
 protected:
  void SetUp() override
  {
    startGame(test_support::kEnglish.locale);
    HomeWiring::install();
    // Showing a guide marks it done; the finishing ones wait for the test to finish them.
    GuideHooks::setNoviceGuide([this](int id, const Vec2& at) {
      // The screens ask these flags which step is still due. If the hook didn't set them, a step
      // already shown would be due again at the next check.
      DataController::setIsFinishGuide(id, true);
      shown.push_back({id, at});
    });
    GuideHooks::setFinishingGuide([this](int id, const Vec2& at, std::function<void()> finished) {
      DataController::setIsFinishGuide(id, true);
      shown.push_back({id, at});
      pending.push_back(std::move(finished));
    });
  }
  void TearDown() override
  {
    // Both hooks capture this test object, so they are removed before it goes away. A guide shown
    // later would otherwise write into a destroyed object.
    GuideHooks::setNoviceGuide(nullptr);
    GuideHooks::setFinishingGuide(nullptr);
    stopGame();
  }
  static void setDone(int id, bool done) { DataController::setIsFinishGuide(id, done); }
  std::vector<int> shownIds() const
  {
    std::vector<int> ids;
    for (const ShownGuide& guide : shown) ids.push_back(guide.id);
    return ids;
  }
  // Runs the finish of the guide shown last with one.
  void finishLast()
  {
    // This ASSERT leaves only the helper. The calling test continues and will then fail on the ids
    // it expects.
    ASSERT_FALSE(pending.empty());
    // The callback is copied out and removed before it runs, because running it may show the next
    // guide, which adds to the same vector.
    auto finished = pending.back();
    pending.pop_back();
    if (finished) finished();
  }
  // Forgets what was recorded but leaves the done flags alone, so a guide shown earlier still
  // counts as done afterwards.
  void reset()
  {
    shown.clear();
    pending.clear();
  }

  std::vector<ShownGuide> shown;
  std::vector<std::function<void()>> pending;
};

TEST_F(HomeGuides, EachOutsideScreenShowsItsTwoStepsATenthOfASecondAfterItIsBuilt)
{
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const float cx = win.width / 2;
  const float cy = win.height / 2;
  // Each case holds a function and not a finished screen, as every screen is built three times,
  // once for each state of its two guides.
  const struct {
    const char* what;
    std::function<Node*()> make;
    int first, second;
    Vec2 firstAt, secondAt;
  } cases[] = {
      {"room furniture", [] { return HomeFurnitureViewLayer::create(HomeIds::kSofa); }, 1000050, 1000051, {cx, cy + 308}, {cx, cy - 124}},
      {"outside decorations", [] { return HomeOutSideViewLayer::create(HomeIds::kHouseNumber); }, 1000052, 1000053, {cx, cy + 308},
       {cx, cy - 124}},
      {"house build", [] { return HomeBuildLayer::create(HomeIds::kBuildHouse); }, 1000049, 1000057, {cx + 90, cy + 250}, {cx, cy - 124}},
      {"villa unlock", [] { return UnlockHeroHomeLayer::create(1); }, 1000047, 1000048, {cx - 176, cy + 310}, {cx, cy - 124}},
  };
  HeroHomeOutSideRoomRootLayer::loadSheets();  // the screens are bodies of the outside frame
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Neither step done: the first after 0.1 s, the second when the first is over.
    setDone(c.first, false);
    setDone(c.second, false);
    reset();
    Node* screen = c.make();
    ASSERT_NE(screen, nullptr);
    scene()->addChild(screen);
    // 5 frames are 0.083 s and 7 are 0.117 s, one check on each side of the 0.1 s wait.
    road->driver().step(5);
    EXPECT_TRUE(shown.empty()) << "0.083 s";
    road->driver().step(2);
    ASSERT_EQ(shownIds(), std::vector<int>{c.first}) << "0.117 s";
    EXPECT_EQ(shown[0].at, c.firstAt);
    // No frame passes between this and the next check: the second step comes directly from the
    // first one's callback, without a wait of its own.
    finishLast();
    ASSERT_EQ(shownIds(), (std::vector<int>{c.first, c.second}));
    EXPECT_EQ(shown[1].at, c.secondAt);
    screen->removeFromParent();

    // Only the second not done: it alone, after the same wait.
    setDone(c.second, false);
    // Only the second flag had to be set back. The first is still done from the showing above.
    reset();
    screen = c.make();
    scene()->addChild(screen);
    road->driver().step(5);
    EXPECT_TRUE(shown.empty());
    road->driver().step(2);
    ASSERT_EQ(shownIds(), std::vector<int>{c.second});
    EXPECT_EQ(shown[0].at, c.secondAt);
    screen->removeFromParent();

    // Both done: nothing.
    reset();
    // Both flags are done because the hook set them. The 12 frames below are 0.2 s, twice the
    // wait, so a late guide would be seen as well.
    screen = c.make();
    scene()->addChild(screen);
    road->driver().step(12);
    EXPECT_TRUE(shown.empty());
    screen->removeFromParent();
  }
}

TEST_F(HomeGuides, TheRackGridsPointAtTheFirstCardThenAtTheBagAndThePanel)
{
  for (int guide = 1000058; guide <= 1000065; ++guide) setDone(guide, false);
  addGoods(20001);  // a piece of rack 3
  auto* room = HeroHomeInTheRoomRootLayer::create(HeroHomeInTheRoomRootLayer::kEquipmentTab);
  ASSERT_NE(room, nullptr);
  scene()->addChild(room, 999);
  HomeRackViewLayer* grid = room->getEquipmentView();
  // Card 0 at 0.15 s, its guide 0.1 s later.
  road->driver().step(14);
  EXPECT_TRUE(shown.empty()) << "0.233 s";
  // The guide is due at 0.15 + 0.1 = 0.25 s, which lies between frame 14 and frame 16.
  road->driver().step(2);
  ASSERT_EQ(shownIds(), std::vector<int>{1000058}) << "0.267 s";
  const Vec2 list = grid->getScrollView()->getPosition();
  // The expected point is counted from the list's position: 120.5 across and 160.5 below the top
  // edge of a view 620 high.
  EXPECT_EQ(shown[0].at, grid->convertToWorldSpace(list + Vec2(120.5f, 620 - 160.5f)));
  // Gives the next card time to appear, so that the search for rack 3 below finds it.
  road->driver().step(20);
  ASSERT_GE(grid->getCells().size(), 1u);

  reset();
  grid->onCard(grid->getCells()[0], 0, false);
  road->driver().step(5);
  EXPECT_TRUE(shown.empty());
  road->driver().step(2);
  ASSERT_EQ(shownIds(), std::vector<int>{1000059});
  Node* bag = room->getBagBox();
  // The bag box and the panel have different parents, so each point is turned into world space
  // through its own one before it is compared.
  EXPECT_EQ(shown[0].at, bag->getParent()->convertToWorldSpace(bag->getPosition()));
  finishLast();
  ASSERT_EQ(shownIds(), (std::vector<int>{1000059, 1000060}));
  EXPECT_EQ(shown[1].at, grid->convertToWorldSpace(grid->getSuitNode()->getPosition()));

  // A piece on the rack: the card's redraw shows its hang button, whose guide follows 0.1 s later.
  reset();
  HomeRackViewCell* card = nullptr;
  for (size_t i = 0; i < grid->getCells().size(); ++i) {
    if (grid->getCells()[i]->getRack()->id == 3) card = grid->getCells()[i];
  }
  ASSERT_NE(card, nullptr);
  // Called only if the card isn't selected yet, since a call on the selected card would cancel the
  // selection and leave no rack for the helmet.
  if (card->getSelectState() != HomeRackViewCell::kSelected) grid->onCard(card, card == grid->getCells()[0] ? 0 : 1, false);
  GoodsView* helmet = nullptr;
  for (GoodsView* view : room->getBagBox()->getAdapter()) {
    if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == 20001) helmet = view;
  }
  ASSERT_NE(helmet, nullptr);
  room->putOnDisplay(helmet, false);
  road->driver().step(5);
  EXPECT_TRUE(shown.empty());
  road->driver().step(2);
  ASSERT_EQ(shownIds(), std::vector<int>{1000061});
  cocos2d::Sprite* hang = card->getHangButton();
  ASSERT_NE(hang, nullptr);
  // The guide points at the hang button plus half its size on both axes, counted from the card's
  // lower left corner in world space.
  EXPECT_EQ(shown[0].at, card->convertToWorldSpace(Vec2::ZERO) + hang->getPosition() +
                             Vec2(hang->getContentSize().width / 2, hang->getContentSize().height / 2));

  // Weapons: card 0 at 0.05 s, its guide 0.1 s later.
  reset();
  room->clickArmsTab();
  // 8 frames are 0.133 s, still before the guide's 0.05 + 0.1 = 0.15 s, and two more pass it.
  road->driver().step(8);
  EXPECT_TRUE(shown.empty()) << "0.133 s";
  road->driver().step(2);
  EXPECT_EQ(shownIds(), std::vector<int>{1000062}) << "0.167 s";
}

TEST_F(HomeGuides, TheHomeSceneGuidesToTheBoardTheStandAndTheSpotOnceTheDoorLightIsOut)
{
  for (int guide : {HeroHomeLayer::kGuideBoard, HeroHomeLayer::kGuideStand, HeroHomeLayer::kGuideSpot}) setDone(guide, false);
  auto* home = HeroHomeLayer::create({});
  ASSERT_NE(home, nullptr);
  scene()->addChild(home, 999);
  // Runs until the first guide appears and gives up after 900 frames, 15 s at 60 a second, so a
  // guide that never comes fails the next check and doesn't hang the test.
  for (int frame = 0; frame < 900 && shown.empty(); ++frame) road->driver().step();
  ASSERT_EQ(shownIds(), std::vector<int>{HeroHomeLayer::kGuideBoard});
  // The light may be gone altogether or just hidden, and either counts as out.
  EXPECT_FALSE(home->getLightSkeleton() && home->getLightSkeleton()->isVisible()) << "only after the entry light is out";
  spine::SkeletonAnimation* room = home->getHomeSkeleton();
  ASSERT_NE(room, nullptr);
  const auto boneAt = [room](const char* name) {
    const spine::spBone* bone = room->findBone(name);
    // The bone's coordinates are in the skeleton's space and are converted to the scene's. An
    // unknown bone gives the zero point, so the comparison fails with a readable value where a
    // null pointer would crash.
    return bone ? room->convertToWorldSpace(Vec2(bone->worldX, bone->worldY)) : Vec2::ZERO;
  };
  EXPECT_EQ(shown[0].at, boneAt(HeroHomeLayer::kBoardBone));
  finishLast();
  ASSERT_EQ(shownIds(), (std::vector<int>{HeroHomeLayer::kGuideBoard, HeroHomeLayer::kGuideStand}));
  EXPECT_EQ(shown[1].at, boneAt(HeroHomeLayer::kStandBone) + Vec2(0, 70));
  finishLast();
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  ASSERT_EQ(shownIds(), (std::vector<int>{HeroHomeLayer::kGuideBoard, HeroHomeLayer::kGuideStand, HeroHomeLayer::kGuideSpot}));
  EXPECT_EQ(shown[2].at, Vec2(win.width / 2 + 213, win.height / 2 - 201));
  finishLast();
  // The last callback finds no step left to show, so the count stays at three.
  EXPECT_EQ(shown.size(), 3u) << "all three done";

  // The stand's step done alone: the board's, then the spot's.
  setDone(HeroHomeLayer::kGuideBoard, false);
  setDone(HeroHomeLayer::kGuideSpot, false);
  reset();
  // checkGuide shows the first step due at once, with no wait, so no frame is stepped here. The
  // stand's flag is still set, and the chain has to pass over it to the spot.
  home->checkGuide();
  ASSERT_EQ(shownIds(), std::vector<int>{HeroHomeLayer::kGuideBoard});
  finishLast();
  EXPECT_EQ(shownIds(), (std::vector<int>{HeroHomeLayer::kGuideBoard, HeroHomeLayer::kGuideSpot}));
  reset();
  // The hook marked both steps done again while showing them, so a further check has nothing to
  // offer.
  home->checkGuide();
  EXPECT_TRUE(shown.empty());
}

// Here the guides of the build view and the equipment grid are marked done beforehand, so that the
// only answers to a tap or call are the tips under test.
class HomeAnswers : public ::testing::Test, public HomeScreenFixture {
 protected:
  void SetUp() override
  {
    startGame(test_support::kEnglish.locale);
    HomeWiring::install();
    for (int guide : {1000049, 1000057, 1000058, 1000059, 1000060, 1000061}) DataController::setIsFinishGuide(guide, true);
  }
  void TearDown() override { stopGame(); }

  static constexpr int kGoldTask = 201;  // 200 gold for 20 points; the first level needs 100
  // The house's build view on a fixed server day, and its gold task's row as the view now lists it.
  HomeBuildLayer* openBuildView()
  {
    home()->setNetworkTime([] { return std::optional<long long>(1700000000); });
    home()->refreshBuildTask();
    return open(HomeBuildLayer::create(HomeIds::kBuildHouse));
  }
  static HomeBuildCell* goldRowOf(HomeBuildLayer* view)
  {
    // Task ids are kept as text, hence the conversion of the number. Null means that the view
    // lists no such task at present.
    for (HomeBuildCell* cell : view->getCells()) {
      if (cell->getTask().donateId == std::to_string(kGoldTask)) return cell;
    }
    return nullptr;
  }
};

TEST_F(HomeAnswers, TheBuildViewRefusesAShortDeliveryAFullLevelAndAMissingMaterial)
{
  HomeBuildLayer* view = openBuildView();
  ASSERT_NE(view, nullptr);
  // The row is looked up on every use and not kept, because the list changes with a delivery and
  // the finished row moves to its end.
  const auto goldRow = [&view] { return goldRowOf(view); };
  ASSERT_NE(goldRow(), nullptr);
  const int value = goldRow()->getTask().value;
  const int completion = goldRow()->getTask().completion;
  // One gold below the price is the tightest refusal, and the exact price further down is the
  // tightest acceptance. Together they fix the limit at "at least the price".
  setGold(value - 1);
  EXPECT_TRUE(goldRow()->isShort());
  goldRow()->deliver();
  EXPECT_EQ(takeTip(), text(514014));
  EXPECT_EQ(gold(), value - 1);
  // A refusal must leave both sides alone: no gold taken and no points given.
  EXPECT_EQ(home()->getExp(HomeIds::kBuildHouse), 0);

  setGold(value);
  view->refreshView();
  EXPECT_FALSE(goldRow()->isShort()) << "exactly the amount owned";
  goldRow()->deliver();
  EXPECT_EQ(takeTip(), text(514018));
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(home()->getExp(HomeIds::kBuildHouse), completion);
  ASSERT_NE(goldRow(), nullptr);
  EXPECT_TRUE(goldRow()->isFinished());
  EXPECT_EQ(view->getCells().back(), goldRow()) << "a finished task after the open ones";
  EXPECT_FALSE(goldRow()->getDeliverButton()->isVisible());

  // The plus button without the material.
  ASSERT_EQ(home()->getResourceCount(HomeBuildLayer::kDonationItem), 0);
  view->donate(1, completion);
  EXPECT_EQ(takeTip(), text(514036));
  // Besides the tip, the layer for choosing an amount must not open.
  EXPECT_EQ(road->driver().findNode("HomeDonateLayer"), nullptr);

  // Points at the level's need: an open task answers 514021 and nothing is paid.
  const int need = home()->getLevelConfig(HomeIds::kBuildHouse).at("1").asValueMap().at("completion").asInt();
  setGold(need);
  // The delivery already earned part of the points, so only the rest is given: with 20 points for
  // the task and a need of 100, that is 80. The total then stands exactly at the need.
  ASSERT_TRUE(home()->donateExp(HomeIds::kBuildHouse, HomeIds::kGold, need - completion));
  view->refreshView();
  // Open tasks come before finished ones, so the front row is one that could still be delivered.
  HomeBuildCell* open = view->getCells().front();
  ASSERT_FALSE(open->isFinished());
  // With this much gold a shortage can't be the reason for the refusal, which leaves only the full
  // level.
  setGold(100000);
  open->deliver();
  EXPECT_EQ(takeTip(), text(514021));
  EXPECT_EQ(gold(), 100000);
  EXPECT_EQ(home()->getExp(HomeIds::kBuildHouse), need);
}

// A row delivers on a tap that ends on its deliver button inside the list window; a tap beside the
// button, on a hidden one or outside the window delivers nothing.
TEST_F(HomeAnswers, ATapDeliversOnlyOnTheRowsShownButtonInsideTheList)
{
  HomeBuildLayer* view = openBuildView();
  ASSERT_NE(view, nullptr);
  const auto goldRow = [&view] { return goldRowOf(view); };
  ASSERT_NE(goldRow(), nullptr);
  const int value = goldRow()->getTask().value;
  const int completion = goldRow()->getTask().completion;
  setGold(value);
  view->refreshView();
  road->driver().step();
  cocos2d::Sprite* button = goldRow()->getDeliverButton();
  cocos2d::Node* background = button->getParent();
  const cocos2d::Rect box = button->getBoundingBox();
  // The button's box is given in its parent's space, so the parent does the conversion. The button
  // itself would add its own offset a second time.
  const cocos2d::Vec2 onButton = background->convertToWorldSpace(cocos2d::Vec2(box.getMidX(), box.getMidY()));
  const cocos2d::Vec2 beside = background->convertToWorldSpace(cocos2d::Vec2(box.getMinX() - 30, box.getMidY()));
  // The later taps prove something only if this point does lie in the window. Otherwise a refusal
  // could come from a badly placed row.
  ASSERT_TRUE(HomeListRect::inListWindow(goldRow(), onButton)) << "the row stands in the list window";

  road->driver().tap(beside);
  EXPECT_EQ(takeTip(), "");
  EXPECT_EQ(gold(), value) << "a tap beside the button";
  EXPECT_EQ(home()->getExp(HomeIds::kBuildHouse), 0);

  cocos2d::Node* list = view->getScrollView();
  const cocos2d::Vec2 shown = list->getPosition();
  // List and tap move by the same distance, so the tap still lands on the button. Only the check
  // against the window is left to refuse it.
  list->setPosition(shown + cocos2d::Vec2(0, HomeListRect::kHeight + 40));
  road->driver().tap(onButton + cocos2d::Vec2(0, HomeListRect::kHeight + 40));
  EXPECT_EQ(takeTip(), "");
  EXPECT_EQ(gold(), value) << "a row moved out of the list window";
  // The list goes back to its place, so that the next tap differs from the refused one by nothing
  // but the window.
  list->setPosition(shown);

  road->driver().tap(onButton);
  EXPECT_EQ(takeTip(), text(514018));
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(home()->getExp(HomeIds::kBuildHouse), completion);

  // The gold is refilled, as a delivery from an empty purse would fail anyway and say nothing
  // about the hidden button.
  setGold(value);
  ASSERT_FALSE(goldRow()->getDeliverButton()->isVisible());
  // The point is worked out again because the finished row now stands elsewhere in the list.
  road->driver().tap(goldRow()->getDeliverButton()->getParent()->convertToWorldSpace(cocos2d::Vec2(box.getMidX(), box.getMidY())));
  EXPECT_EQ(takeTip(), "");
  EXPECT_EQ(gold(), value) << "a finished row's hidden button";
}

TEST_F(HomeAnswers, AFullBagKeepsThePieceOnItsRackAndClosingTheRoomSavesTheHome)
{
  addGoods(20001);
  auto* room = open(HeroHomeInTheRoomRootLayer::create(HeroHomeInTheRoomRootLayer::kEquipmentTab));
  HomeRackViewLayer* grid = room->getEquipmentView();
  grid->finishPendingCards();
  for (size_t i = 0; i < grid->getCells().size(); ++i) {
    if (grid->getCells()[i]->getRack()->id == 3) grid->onCard(grid->getCells()[i], int(i), false);
  }
  GoodsView* helmet = nullptr;
  for (GoodsView* view : room->getBagBox()->getAdapter()) {
    if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == 20001) helmet = view;
  }
  ASSERT_NE(helmet, nullptr);
  // The goods data is kept apart from its view, since the piece's location is still checked after
  // it has left the bag for the rack.
  GoodsData* piece = helmet->getGoodsData();
  room->putOnDisplay(helmet, false);
  ASSERT_EQ(piece->getLocation(), goods::kDisplay);
  ASSERT_EQ(grid->getGoodsViews().size(), 1u);

  EquipmentManager* bag = EquipmentManager::getInstance();
  while (!bag->isBagFull()) ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, 10001, true, false), true));
  // The bag was filled only after the helmet had moved to the rack, so the place it gave up is
  // taken too and it has nowhere to return to.
  room->takeOffDisplay(grid->getGoodsViews().front(), false);
  EXPECT_EQ(takeTip(), text(700050)) << "the bag is full";
  EXPECT_EQ(piece->getLocation(), goods::kDisplay) << "still on the rack";

  // A choice kept only in memory until the room closes.
  ASSERT_TRUE(home()->changeShowView(3, HomeIds::kEquipmentRack));
  room->clickClose();
  road->driver().step();
  EXPECT_EQ(road->driver().findNode("HeroHomeInTheRoomRootLayer"), nullptr);
  // Dropping the manager throws away the choice held in memory. The "3" read back below can
  // therefore come only from what closing the room wrote to the database.
  HomeManager::resetInstance();
  // The new instance gets an empty callback for the buffs before it loads, as this test is only
  // about the stored state.
  home()->setHomeBuffsRefresh({});
  home()->loadFromDatabase();
  EXPECT_EQ(home()->state().suitShowView, "3");
}

}  // namespace
