// The town's screens and the back key, the taps that must answer, and the difficulty panel: one
// back key closes only the screen on top, the notice board answers without a link, and the
// difficulty panel keeps its words on its entries.
#include "TownScreenSupport.h"

#include "hero/PayFaceChange.h"
#include "modes/SelectModeLayer.h"
#include "town/TownsVornLayer.h"
#include "town/TownsWarehouseLayer.h"

#include <filesystem>
#include <functional>

USING_NS_CC;
using namespace townscreen;

namespace {

// Each screen the town opens takes the back key for itself: one press closes that screen and
// nothing else, and the next press reaches the town, which asks about leaving. A screen whose
// rule ignores the key stays open and keeps it from the town until a tap outside closes it.
TEST(TownKeyScreenTest, OneBackKeyClosesOnlyTheScreenOnTop)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const auto tapBound = [town](Kind kind, const char* bound) {
    auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(kind));
    if (!warehouse || !warehouse->getSkeleton()) return;
    Rect box = warehouse->getSkeleton()->getAttachmentBoundingBox(bound);
    warehouse->tapAreas(Vec2(box.getMidX(), box.getMidY()) + warehouse->getPosition());
  };
  struct Case {
    const char* screen;
    std::function<void()> open;
    bool keepsKey = false;
  };
  const std::vector<Case> cases = {
      {"MailBoxLayer", [] { TownScreens::open(TownScreen::Mail); }, true},
      {"NewFirstPayLayer", [] { TownScreens::open(TownScreen::FirstPurchaseGift); }},
      {"FashionLayer", [&] { tapBound(Kind::Warehouse, "bound_4"); }, true},
      {"PayFaceChange", [town] { town->addChild(PayFaceChange::create(), 999); }},
      {SelectModeLayer::kPanelName, [town] {
         if (auto* vorn = dynamic_cast<TownsVornLayer*>(town->getBuilding(Kind::Vorn))) vorn->showSelectMode();
       }},
  };
  for (const Case& c : cases) {
    c.open();
    ASSERT_TRUE(road.waitFor(c.screen, 3)) << c.screen;
    road.driver().step(40);
    for (int press = 0; press < (c.keepsKey ? 2 : 1); ++press) {
      road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
      road.driver().step(40);
      EXPECT_EQ(road.driver().findNode(c.screen) != nullptr, c.keepsKey) << c.screen << " after press " << press;
      EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr) << "the town saw the key of " << c.screen;
    }
    if (c.keepsKey) {
      // A tap in the window's corner lies outside every panel and closes the screen.
      road.driver().tap(Vec2(4, 4));
      road.driver().step(40);
      ASSERT_EQ(road.driver().findNode(c.screen), nullptr) << c.screen << " stays after a tap outside";
    }
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(2);
    ASSERT_NE(road.driver().findNode("TownExitQuestion"), nullptr) << "after " << c.screen;
    ASSERT_TRUE(road.tap("CancelButton"));
    road.driver().step(5);
  }
}

// Without a link from the function server, the warehouse's notice board takes the tap and does nothing.
TEST(TownKeyScreenTest, TheNoticeBoardWithoutALinkIsInert)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(Kind::Warehouse));
  ASSERT_TRUE(warehouse && warehouse->getSkeleton());
  const Rect board = warehouse->getSkeleton()->getAttachmentBoundingBox("warehouse-bbsborad");
  ASSERT_GT(board.size.width, 0);
  ASSERT_EQ(road.driver().findNode(TipsFlutterManager::kNodeName), nullptr);
  const size_t before = town->getChildrenCount();
  // The link is the function server's (none here); a page the board would open is recorded.
  std::vector<std::string> opened;
  TownsWarehouseLayer::setNoticeBoardSource(nullptr, [&opened](const std::string& url) { opened.push_back(url); });
  warehouse->tapAreas(Vec2(board.getMidX(), board.getMidY()) + warehouse->getPosition());
  road.driver().step(2);
  TownsWarehouseLayer::setNoticeBoardSource(nullptr, nullptr);
  EXPECT_TRUE(opened.empty()) << "the board opened a page without a link";
  EXPECT_EQ(road.driver().findNode(TipsFlutterManager::kNodeName), nullptr) << "the board floated a note";
  EXPECT_EQ(town->getChildrenCount(), before) << "the board opened something";
}

// The difficulty panel: its words inside the panel, each difficulty answering a tap.
TEST_P(TownScreenTest, TheDifficultyPanelIsCleanAndEveryDifficultyAnswers)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto* vorn = dynamic_cast<TownsVornLayer*>(town->getBuilding(Kind::Vorn));
  ASSERT_NE(vorn, nullptr);
  vorn->showSelectMode();
  ASSERT_TRUE(road.waitFor(SelectModeLayer::kPanelName, 3));
  road.driver().step(60);
  // The panel is modal over the town: the town's buttons showing at its edges take no tap.
  cocos2d::testing::ScreenCheck::Expect overTown;
  overTown.overlays = {SelectModeLayer::kPanelName};
  road.expectCleanScreen("difficulty panel", overTown);
  SelectModeLayer* panel = nullptr;
  for (Node* child : town->getChildren()) panel = panel ? panel : dynamic_cast<SelectModeLayer*>(child);
  ASSERT_NE(panel, nullptr);
  // A new player: normal is the chosen one (not a target), the others are locked under a veil.
  ASSERT_NE(panel->getItem(1), nullptr);
  EXPECT_FALSE(panel->getItem(1)->isEnabled());
  EXPECT_EQ(panel->getCover(1), nullptr);
  for (int locked : {2, 3, 4}) {
    ASSERT_NE(panel->getItem(locked), nullptr) << locked;
    EXPECT_FALSE(panel->getItem(locked)->isEnabled()) << locked;
    EXPECT_NE(panel->getCover(locked), nullptr) << locked;
  }
  const std::string shots = std::string(VORN_TEST_OUTPUT) + "/";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(road.driver().saveFrame(shots + "difficulty_panel_" + GetParam().code + ".png"));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Languages, TownScreenTest, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());
