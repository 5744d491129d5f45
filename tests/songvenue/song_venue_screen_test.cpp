// The song venue as the player reaches it: the tavern's record player opens the venue, a slot
// shows its song in the detail box, the performer panel starts the song on the local services
// server's clock, the bar counts down, judges the end on a fresh time and hands out the stones;
// the stage table opens the home's stage view. Every face is checked in English and Chinese.
#include "../town_buildings/BuildingFixture.h"

#include "../support/LayoutAllowances.h"
#include "../support/TestLanguages.h"
#include "ServicesFixture.h"

#include "ServicesServer.h"

#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "hero/AttributeStoneManager.h"
#include "hero/BarCell.h"
#include "hero/UnlockHeroesLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "home/HomeBuildLayer.h"
#include "home/SongStageLayer.h"
#include "songvenue/SelectSongLayer.h"
#include "songvenue/SongVenueBottomView.h"
#include "songvenue/SongVenueDetailBox.h"
#include "songvenue/SongVenueLayer.h"
#include "songvenue/SongVenueManager.h"
#include "state/GameController.h"
#include "town/NPCNode.h"
#include "town/TownsWarehouseLayer.h"
#include "web/WebRequestFrame.h"
#include "web/WebSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

USING_NS_CC;
using namespace town_buildings;

namespace {

// 2027-01-04 12:00:00 UTC.
constexpr long long kNoon = 1799064000;
constexpr int kWerewolf = 104;
constexpr const char* kServerNames[] = {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"};

template <typename Predicate>
bool waitUntil(RoadDriver& road, Predicate holds, float seconds = 12.0f)
{
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    if (holds()) return true;
    road.driver().step();
  }
  return holds();
}

template <typename T>
T* findOf(Node* root)
{
  if (!root) return nullptr;
  if (auto* found = dynamic_cast<T*>(root)) return found;
  for (Node* child : root->getChildren()) {
    if (T* found = findOf<T>(child)) return found;
  }
  return nullptr;
}

// Activates the item of a named one-button menu; false when it is missing or disabled.
bool press(Node* root, const std::string& name)
{
  auto* menu = dynamic_cast<Menu*>(findNamed(root, name));
  if (!menu || menu->getChildren().empty()) return false;
  auto* item = dynamic_cast<MenuItem*>(menu->getChildren().front());
  if (!item || !item->isEnabled()) return false;
  item->activate();
  return true;
}

// The bar rests with its foot 24 below the window's and its buttons 66 up the bar; a button
// pressed grows by a tenth about its centre and must still stay whole inside the window.
bool buttonInWindow(Node* root, const std::string& name)
{
  auto* menu = dynamic_cast<Menu*>(findNamed(root, name));
  if (!menu || menu->getChildren().empty()) return false;
  Node* item = menu->getChildren().front();
  const Size size = item->getContentSize();
  const Vec2 grow(size.width * 0.05f, size.height * 0.05f);
  const Vec2 low = item->convertToWorldSpace(Vec2::ZERO - grow);
  const Vec2 high = item->convertToWorldSpace(Vec2(size) + grow);
  const Rect window(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  return window.containsPoint(low) && window.containsPoint(high);
}

constexpr unsigned kDrawSeed = 7;

class SongVenueScreens : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    services = web_test::startTestServices();
    ASSERT_TRUE(services);
    services->setClock(kNoon);
    RoadDriver::useLanguage(GetParam().locale);
    road = std::make_unique<RoadDriver>();
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
  }
  void TearDown() override
  {
    if (road) waitUntil(*road, [] { return WebRequestFrame::requestsInFlight() == 0; }, 5);
    road.reset();
    services->stop();
    for (const char* name : kServerNames) unsetenv((std::string("VORN_WEB_") + name).c_str());
    WebSettings::getInstance()->reload();
  }
  // The tavern floor through the warehouse's side door, with the werewolf owned and idle.
  GameLayer* enterTavern()
  {
    TownsRootLayer* town = reachTown(*road);
    if (!town) {
      ADD_FAILURE() << "the town was not reached";
      return nullptr;
    }
    DataController::setNetWorkTime(kNoon);
    // A venue that has not played today, whatever an earlier launch left.
    SongVenueManager::getInstance()->dropTables();
    SongVenueManager::resetInstance();
    (void)SongVenueManager::getInstance()->createTable();
    // The day's draw from a seed of its own, so the songs do not hang on what ran before.
    RandomSource::getInstance()->seed(kDrawSeed);
    GameController::getInstance()->setMaxFloor(1, 31, 1);
    ZevuziDodOrazeru::getInstance()->unlockRace(kWerewolf);
    std::vector<Node*> popups;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (dynamic_cast<UnlockHeroesLayer*>(child)) popups.push_back(child);
    }
    for (Node* popup : popups) popup->removeFromParent();
    GameController::getInstance()->removeLockView();
    auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(TownsBuildingLayer::Kind::Warehouse));
    if (!warehouse) {
      ADD_FAILURE() << "no warehouse";
      return nullptr;
    }
    face(*road, town, 3);
    road->driver().tap(boxCentre(warehouse, "bound_3"));
    if (!waitUntil(*road, [] { return GameLayer::getInstance() && GameLayer::getInstance()->getMapLayer(); })) {
      ADD_FAILURE() << "the tavern floor did not open";
      return nullptr;
    }
    road->driver().step(60);
    // A first visit opens the tavern's comics after their text; the player reads them through.
    for (int frame = 0; frame < 300 && !test_support::passStoryScreens(road->driver()); ++frame) road->driver().step();
    // The venue asks the local services server for the time from here on.
    for (const char* name : kServerNames) setenv((std::string("VORN_WEB_") + name).c_str(), services->baseUrl().c_str(), 1);
    web_test::useTestSigning();
    WebSettings::getInstance()->reload();
    return GameLayer::getInstance();
  }
  NPCNode* npc(int id) const
  {
    for (FloorNpc* each : GameLogic::getInstance()->getNpcVec()) {
      auto* node = dynamic_cast<NPCNode*>(each);
      if (node && node->getNpcId() == id) return node;
    }
    return nullptr;
  }
  void frame(const std::string& name)
  {
    // The tavern hides none of its figures by distance: the names of those beyond the window stay
    // on the room, which scrolls under the screen.
    cocos2d::testing::ScreenCheck::Expect inRoom;
    test_support::allowHomeNamesOnPictures(inRoom);
    GameLayer* dungeon = GameLayer::getInstance();
    if (cocos2d::Node* map = dungeon ? dungeon->getMapLayer() : nullptr) {
      const cocos2d::Rect room = cocos2d::RectApplyTransform(cocos2d::Rect(cocos2d::Vec2::ZERO, map->getContentSize()), map->getNodeToWorldTransform());
      const cocos2d::Director* director = cocos2d::Director::getInstance();
      inRoom.bounds = room.unionWithRect(cocos2d::Rect(director->getVisibleOrigin(), director->getVisibleSize()));
    }
    road->expectCleanScreen(name, inRoom);
    EXPECT_TRUE(road->driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + GetParam().code + ".png"));
  }

  std::unique_ptr<services::ServicesServer> services;
  std::unique_ptr<RoadDriver> road;
};

TEST_P(SongVenueScreens, ASongIsChosenPerformedOnServerTimeAndRewarded)
{
  GameLayer* tavern = enterTavern();
  ASSERT_NE(tavern, nullptr);
  NPCNode* player = npc(10000);
  ASSERT_NE(player, nullptr) << "the tavern's record player";
  player->trigger(2);
  road->driver().step(60);
  auto* screen = findOf<SongVenueLayer>(tavern);
  ASSERT_NE(screen, nullptr) << "the record player opens the song venue";
  SongVenueManager* venue = SongVenueManager::getInstance();
  ASSERT_GE(venue->songs().size(), 2u) << "the day's refresh filled the open slots";
  SongVenueBottomView* bar = screen->bottomView();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->viewType, SongVenueBottomView::kIdle);
  const std::string speech = screen->speechLabel()->getString();
  EXPECT_FALSE(speech.empty());
  EXPECT_NE(speech, "0");
  EXPECT_FALSE(press(bar, "SongSlot6")) << "slot 6 opens at venue level 5: grey and disabled";
  frame("venue_idle");
  // Six slots in rows of three, 188 apart from 188 left of the middle, the rows at 163 and 93.
  // A slot's place in the bar's frame: its menu's place and its button's.
  const auto placeOf = [bar](int slot) {
    Node* menu = findNamed(bar, "SongSlot" + std::to_string(slot));
    return menu && !menu->getChildren().empty() ? menu->getPosition() + menu->getChildren().at(0)->getPosition()
                                                : Vec2(-1e6f, -1e6f);
  };
  ASSERT_NE(findNamed(bar, "SongSlot1"), nullptr);
  const float middle = findNamed(bar, "SongSlot1")->getParent()->getContentSize().width / 2;
  for (int slot = 1; slot <= 6; ++slot) {
    EXPECT_EQ(placeOf(slot), Vec2(middle - 188 + 188.0f * static_cast<float>((slot - 1) % 3),
                                        163 - 70.0f * static_cast<float>((slot - 1) / 3)))
        << slot;
  }

  ASSERT_TRUE(press(bar, "SongSlot1"));
  road->driver().step(2);
  Node* chosen = findNamed(bar, "SongChooseBox");
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->isVisible());
  EXPECT_EQ(chosen->getPosition(), placeOf(1) - Vec2(0, 4)) << "4 below the chosen slot";
  SongVenueData* shown = screen->selectedSong();
  ASSERT_EQ(shown, venue->getSongAt(1));
  EXPECT_EQ(screen->detailBox()->song(), shown);
  EXPECT_NE(findNamed(screen->detailBox(), "SongSelect"), nullptr);
  {
    // The rewards hang 329 below the banner's top, clear of the select button (two rows shrink,
    // their top kept); the time is a duration.
    Node* awards = findNamed(screen->detailBox(), "SongDetailAwards");
    ASSERT_NE(awards, nullptr);
    Node* banner = awards->getParent();
    EXPECT_FLOAT_EQ(awards->getPositionX(), 58);
    if (awards->getChildrenCount() <= 4) {
      EXPECT_FLOAT_EQ(awards->getScale(), 1.0f);
      EXPECT_FLOAT_EQ(awards->getPositionY(), banner->getContentSize().height - 329);
    } else {
      EXPECT_LT(awards->getScale(), 1.0f);
      EXPECT_GT(awards->getPositionY(), banner->getContentSize().height - 329);
    }
    auto* selectMenu = dynamic_cast<Menu*>(findNamed(screen->detailBox(), "SongSelect"));
    ASSERT_TRUE(selectMenu && !selectMenu->getChildren().empty());
    Node* button = selectMenu->getChildren().front();
    const Rect buttonBox(button->convertToWorldSpace(Vec2::ZERO), button->getContentSize());
    for (Node* icon : awards->getChildren()) {
      const Rect box = icon->getBoundingBox();
      const Vec2 low = awards->convertToWorldSpace(box.origin);
      const Vec2 high = awards->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
      const Rect world(low, Size(high.x - low.x, high.y - low.y));
      EXPECT_FALSE(world.intersectsRect(buttonBox)) << icon->getName();
    }
    bool timeShown = false;
    for (Node* child : banner->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child)) timeShown |= label->getString() == GameController::formatDuration(shown->showTime);
    }
    EXPECT_TRUE(timeShown) << GameController::formatDuration(shown->showTime);
  }
  frame("venue_detail");

  ASSERT_TRUE(press(screen->detailBox(), "SongSelect"));
  road->driver().step(30);
  auto* select = findOf<SelectSongLayer>(Director::getInstance()->getRunningScene());
  ASSERT_NE(select, nullptr);
  BarCell* werewolf = nullptr;
  for (BarCell* cell : select->cells()) {
    if (cell->getRaceId() == kWerewolf) werewolf = cell;
  }
  ASSERT_NE(werewolf, nullptr) << "an idle owned race may perform";
  ASSERT_NE(werewolf->chooseButton, nullptr);
  road->driver().tap(werewolf->chooseButton->convertToWorldSpace(werewolf->chooseButton->getContentSize() / 2));
  road->driver().step(2);
  EXPECT_EQ(select->chosenRaceIds(), std::vector<int>{kWerewolf});
  frame("venue_performers");

  ASSERT_TRUE(press(select->panel(), "SongPerform"));
  ASSERT_TRUE(waitUntil(*road, [] { return !findOf<SelectSongLayer>(Director::getInstance()->getRunningScene()); }))
      << "the start closes the panel once the time server answered";
  ASSERT_TRUE(waitUntil(*road, [bar] { return bar->viewType == SongVenueBottomView::kPerforming && bar->countdownLabel(); }));
  const SongVenueData* performed = venue->getPerformingSong();
  ASSERT_NE(performed, nullptr);
  EXPECT_EQ(performed->endTime, kNoon + performed->showTime) << "the end is the server's time plus the show time";
  EXPECT_EQ(screen->selectedSong(), nullptr);
  EXPECT_EQ(screen->detailBox()->song(), nullptr);
  EXPECT_EQ(bar->countdownLabel()->getString(), SongVenueBottomView::formatTime(performed->showTime - 1));
  EXPECT_EQ(ZevuziDodOrazeru::getInstance()->getRaceById(kWerewolf)->setOff, 2);
  EXPECT_TRUE(buttonInWindow(bar, "SongStop"));
  // The host's speech follows the bar's face: a line of its own range for each.
  const auto speaks = [screen](int first, int last) {
    for (int id = first; id <= last; ++id) {
      if (screen->speechLabel()->getString() == LocalString::getLocalString(std::to_string(id))) return true;
    }
    return false;
  };
  EXPECT_TRUE(speaks(5193061, 5193065)) << screen->speechLabel()->getString();
  frame("venue_performing");

  // The server's clock passes the end: the next look judges it over.
  services->setClock(kNoon + performed->showTime);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(SelectSongLayer::kActionEvent);
  ASSERT_TRUE(waitUntil(*road, [bar] { return bar->viewType == SongVenueBottomView::kFinished && findNamed(bar, "SongReceive"); }));
  Node* awards = findNamed(bar, "SongAwards");
  ASSERT_NE(awards, nullptr);
  {
    // Its lower left corner 33 right and 25 up of the centred place on the frame.
    const Size fs = awards->getParent()->getContentSize();
    const Size as = awards->getContentSize();
    EXPECT_EQ(awards->getAnchorPoint(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(awards->getPositionX(), fs.width / 2 - as.width / 2 + 33);
    EXPECT_FLOAT_EQ(awards->getPositionY(), fs.height / 2 - as.height / 2 + 25);
  }
  EXPECT_TRUE(buttonInWindow(bar, "SongReceive"));
  EXPECT_TRUE(speaks(5193066, 5193070)) << screen->speechLabel()->getString();
  frame("venue_finished");

  const size_t stonesBefore = AttributeStoneManager::getInstance()->getStones().size();
  ASSERT_TRUE(press(bar, "SongReceive"));
  road->driver().step(2);
  EXPECT_GT(AttributeStoneManager::getInstance()->getStones().size(), stonesBefore);
  EXPECT_EQ(venue->getPerformingSong(), nullptr);
  EXPECT_EQ(bar->viewType, SongVenueBottomView::kIdle);
  EXPECT_TRUE(speaks(5193050, 5193060)) << screen->speechLabel()->getString();
  EXPECT_EQ(ZevuziDodOrazeru::getInstance()->getRaceById(kWerewolf)->setOff, 0);

  // The paid refresh replaces the songs: the detail box lets go of the one it showed.
  GameController* game = GameController::getInstance();
  game->setGems(100);
  ASSERT_TRUE(press(bar, "SongSlot1"));
  road->driver().step(2);
  ASSERT_NE(screen->detailBox()->song(), nullptr);
  ASSERT_TRUE(press(bar, "SongRefresh"));
  road->driver().step(2);
  auto* confirm = dynamic_cast<MenuItem*>(road->driver().findNode("ConfirmButton"));
  ASSERT_NE(confirm, nullptr);
  confirm->activate();
  road->driver().step(2);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), 100 - std::abs(venue->configInt("refreshConsumption")));
  EXPECT_EQ(screen->detailBox()->song(), nullptr);
  EXPECT_EQ(screen->selectedSong(), nullptr);
}

TEST_P(SongVenueScreens, TheStageTableOpensTheHomeStageAndATapOutsideClosesIt)
{
  GameLayer* tavern = enterTavern();
  ASSERT_NE(tavern, nullptr);
  NPCNode* table = npc(10200);
  ASSERT_NE(table, nullptr);
  table->trigger(2);
  road->driver().step(10);
  auto* stage = findOf<SongStageLayer>(Director::getInstance()->getRunningScene());
  ASSERT_NE(stage, nullptr);
  EXPECT_NE(findOf<HomeBuildLayer>(stage), nullptr) << "the stage's building view";
  frame("song_stage");
  road->driver().tap(Vec2(4, 4));
  road->driver().step(2);
  EXPECT_EQ(findOf<SongStageLayer>(Director::getInstance()->getRunningScene()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, SongVenueScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
