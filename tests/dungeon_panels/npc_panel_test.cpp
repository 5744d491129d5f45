// The NPC option panels beside the NPC, the scripted move to a cell and the tap-to-move guide.
#include "PanelsTestSupport.h"

#include "cocos2d/base/Director.h"

#include "actors/FloorInteractions.h"
#include "dungeon/model/FloorConstants.h"
#include "dungeon/runtime/DungeonNpcInteractions.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/dialogs/NpcScreens.h"
#include "state/GameController.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

namespace {

using panelstest::PanelsTest;

int manhattan(const cocos2d::Vec2& a, const cocos2d::Vec2& b) { return static_cast<int>(std::abs(a.x - b.x) + std::abs(a.y - b.y)); }

// A screen an NPC button opens; it remembers its close callback.
class TestScreen : public SlideInUILayer {
 public:
  static TestScreen* make(NpcScreens::Screen kind, std::function<void()> onClosed)
  {
    auto* screen = new TestScreen();
    screen->init();
    screen->autorelease();
    screen->kind = kind;
    screen->closed = std::move(onClosed);
    screen->setName("TestNpcScreen");
    return screen;
  }
  NpcScreens::Screen kind = NpcScreens::Screen::Tavern;
  std::function<void()> closed;
};

// The floor's two groups of interaction calls have their own handlers: installing the people's
// leaves the objects' in place, and the other way round.
TEST(FloorInteractionGroups, EachGroupKeepsItsOwnHandler)
{
  struct Objects : FloorInteractions {
    bool triggerDrama(const cocos2d::Vec2&) override { return ++dramas, true; }
    int dramas = 0;
  } objects;
  FloorInteractions::install(FloorInteractions::Group::Objects, &objects);
  DungeonNpcInteractions::install();
  EXPECT_TRUE(FloorInteractions::get().triggerDrama(cocos2d::Vec2(1, 1)));
  EXPECT_EQ(objects.dramas, 1);
  // Without a dungeon screen the people's handler finds no NPC and says so.
  EXPECT_FALSE(FloorInteractions::get().triggerNpc(cocos2d::Vec2(1, 1), 2));
  FloorInteractions::install(FloorInteractions::Group::Objects, nullptr);
  EXPECT_FALSE(FloorInteractions::get().triggerDrama(cocos2d::Vec2(1, 1))) << "not available yet again";
  EXPECT_EQ(objects.dramas, 1);
}

class NpcPanel : public PanelsTest {
 protected:
  // The guide step over the floor, read and acknowledged as a player does.
  void passGuideStep()
  {
    for (int i = 0; i < 30 && !driver.findNode("NoviceGuideButton"); ++i) driver.step();
    ASSERT_TRUE(tapNamed("NoviceGuideButton"));
    driver.step(25);
    ASSERT_EQ(driver.findNode("NoviceGuideLayer"), nullptr);
  }
  void SetUp() override
  {
    PanelsTest::SetUp();
    ui = layer->getUiLayer();
    NpcScreens::install([this](NpcScreens::Screen kind, std::function<void()> onClosed) -> SlideInUILayer* {
      made.push_back(kind);
      lastScreen = TestScreen::make(kind, std::move(onClosed));
      return lastScreen;
    });
  }
  void TearDown() override
  {
    NpcScreens::install(nullptr);
    PanelsTest::TearDown();
  }
  // The centre of a button's touch area on the screen.
  cocos2d::Vec2 areaCentre(const char* area) const
  {
    spine::SkeletonAnimation* panel = ui->getNpcPanel();
    const cocos2d::Rect box = panel->getAttachmentBoundingBox(area);
    return panel->getParent()->getPosition() + cocos2d::Vec2(box.getMidX(), box.getMidY()) * panel->getScale();
  }
  std::string trackAnimation(int track) const
  {
    spine::spTrackEntry* entry = ui->getNpcPanel()->getCurrent(track);
    return entry && entry->animation ? entry->animation->name : std::string();
  }
  GameUiLayer* ui = nullptr;
  std::vector<NpcScreens::Screen> made;
  TestScreen* lastScreen = nullptr;
};

TEST_F(NpcPanel, EachPanelKindStandsAtItsOffsetWithItsSkinAndOnlyAButtonsEndClosesIt)
{
  const cocos2d::Vec2 cell = hero()->getVec() + cocos2d::Vec2(1, 1);
  struct Case {
    int id;
    cocos2d::Vec2 offset;
    const char* skin;
  };
  const Case cases[] = {{GameUiLayer::kBarKeeperPanel, cocos2d::Vec2(-30, 50), "bar_keeper"},
                        {GameUiLayer::kForgingPanel, cocos2d::Vec2(38, 0), "shop"},
                        {9600, cocos2d::Vec2::ZERO, "bar_keeper"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ui->openNpcOptions(c.id, cell, nullptr);
    spine::SkeletonAnimation* panel = ui->getNpcPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent()->getPosition(), ui->cellToScreen(cell) + c.offset);
    ASSERT_NE(panel->getSkeleton()->skin, nullptr);
    EXPECT_EQ(panel->getSkeleton()->skin->name, c.skin);
    EXPECT_EQ(panel->getName(), std::to_string(c.id));
  }
  // The opening animation ending on its own track leaves the panel open.
  driver.step(90);
  EXPECT_NE(ui->getNpcPanel(), nullptr);
  ui->closeNpcOptions();
}

TEST_F(NpcPanel, TheBarKeepersFirstButtonOpensTheTavernAndItsClosingGivesTheHeroBack)
{
  const cocos2d::Vec2 npc = hero()->getVec() + cocos2d::Vec2(2, 0);
  ui->openNpcOptions(GameUiLayer::kBarKeeperPanel, npc, nullptr);
  ASSERT_NE(ui->getNpcPanel(), nullptr);
  EXPECT_EQ(ui->getNpcPanel()->getName(), "9500");
  driver.step();
  driver.tap(areaCentre("toucharea_left01"));
  EXPECT_EQ(trackAnimation(2), "rightbtn_trigger");
  EXPECT_FALSE(ui->isControlEnabled());
  ASSERT_EQ(made, std::vector<NpcScreens::Screen>{NpcScreens::Screen::Tavern});
  EXPECT_NE(driver.findNode("TestNpcScreen"), nullptr);
  driver.step(30);
  EXPECT_EQ(ui->getNpcPanel(), nullptr) << "closed when the trigger animation ended";
  hero()->setStatus(Hero::kPaused);
  lastScreen->closed();
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kReady);
  EXPECT_TRUE(ui->isControlEnabled());

  // The second button plays its own animation and opens the picture album.
  ui->openNpcOptions(GameUiLayer::kBarKeeperPanel, npc, nullptr);
  driver.step();
  driver.tap(areaCentre("toucharea_left02"));
  EXPECT_EQ(trackAnimation(2), "leftbtn_trigger");
  EXPECT_EQ(made.back(), NpcScreens::Screen::PictureAlbum);
}

TEST_F(NpcPanel, TheForgingButtonsHandTheirScreensToTheCallbackOnlyWhenOneIsGiven)
{
  const cocos2d::Vec2 npc = hero()->getVec() + cocos2d::Vec2(0, 2);
  struct Case {
    const char* area;
    const char* animation;
    NpcScreens::Screen screen;
  };
  const Case cases[] = {{"toucharea_left01", "leftbtn01_trigger", NpcScreens::Screen::Forging},
                        {"toucharea_left02", "leftbtn02_trigger", NpcScreens::Screen::SuitSet},
                        {"toucharea_right01", "rightbtn01_trigger", NpcScreens::Screen::SuitRecast},
                        {"toucharea_right02", "rightbtn02_trigger", NpcScreens::Screen::CampShop}};
  for (const Case& c : cases) {
    std::vector<SlideInUILayer*> handed;
    ui->openNpcOptions(GameUiLayer::kForgingPanel, npc, [&handed](SlideInUILayer* screen) { handed.push_back(screen); });
    driver.step();
    driver.tap(areaCentre(c.area));
    EXPECT_EQ(trackAnimation(2), c.animation) << c.area;
    ASSERT_EQ(handed.size(), 1u) << c.area;
    EXPECT_EQ(made.back(), c.screen) << c.area;
    driver.step(30);
    EXPECT_EQ(ui->getNpcPanel(), nullptr) << c.area;
  }
  // Without a callback the animation plays and nothing is made.
  made.clear();
  ui->openNpcOptions(GameUiLayer::kForgingPanel, npc, nullptr);
  driver.step();
  driver.tap(areaCentre("toucharea_left01"));
  EXPECT_EQ(trackAnimation(2), "leftbtn01_trigger");
  EXPECT_TRUE(made.empty());
}

TEST_F(NpcPanel, ATouchBesideThePanelClosesItAndIsAnOrdinaryTouch)
{
  const cocos2d::Vec2 start = hero()->getVec();
  ui->openNpcOptions(GameUiLayer::kBarKeeperPanel, start + cocos2d::Vec2(2, 0), nullptr);
  driver.step();
  // Far from the panel: the panel goes and the touch still reaches the touch control.
  const cocos2d::Vec2 away = ui->cellToScreen(start + cocos2d::Vec2(-3, -3));
  driver.touchDown(away);
  EXPECT_EQ(ui->getNpcPanel(), nullptr);
  driver.touchUp(away);
  driver.step();
  EXPECT_TRUE(made.empty());
  // A panel of any other NPC has no buttons: the first touch, even on its middle, closes it.
  ui->openNpcOptions(9600, start, nullptr);
  driver.step();
  driver.tap(ui->getNpcPanel()->getParent()->getPosition());
  EXPECT_EQ(ui->getNpcPanel(), nullptr);
  EXPECT_TRUE(made.empty());
}

// The hero setting off on the tavern map or the ghost-island hub closes an open panel; on a
// dungeon floor the panel stays.
TEST_F(NpcPanel, WalkingOnTheTavernMapOrTheHubClosesThePanel)
{
  GameController* game = GameController::getInstance();
  const bool writes = game->getWhriteToDb();
  const int floor = game->getCurrentFloor();
  game->setWhriteToDb(false);
  for (const auto& [at, closes] : {std::pair{floor, false}, {FloorConstants::kTavernFloor, true}, {FloorConstants::kGhostIslandFloor, true}}) {
    SCOPED_TRACE(at);
    game->setCurrentFloor(at);
    ui->openNpcOptions(GameUiLayer::kBarKeeperPanel, hero()->getVec() + cocos2d::Vec2(2, 0), nullptr);
    ASSERT_NE(ui->getNpcPanel(), nullptr);
    hero()->setStatus(Hero::kMoving);
    EXPECT_EQ(ui->getNpcPanel() == nullptr, closes);
    hero()->setStatus(Hero::kReady);
    ui->closeNpcOptions();
  }
  game->setCurrentFloor(floor);
  game->setWhriteToDb(writes);
}

TEST_F(NpcPanel, AScriptedMoveWalksTheHeroAsATapAndKeepsTheConfiguredMode)
{
  for (const int configured : {GameUiLayer::kTapToMove, GameUiLayer::kFloatingPad}) {
    SCOPED_TRACE(configured);
    ui->setOperationType(configured);
    ui->disableControl();
    const cocos2d::Vec2 start = hero()->getVec();
    // A free cell two steps away.
    cocos2d::Vec2 target = start;
    for (const cocos2d::Vec2& offset : {cocos2d::Vec2(2, 0), cocos2d::Vec2(-2, 0), cocos2d::Vec2(0, 2), cocos2d::Vec2(0, -2),
                                        cocos2d::Vec2(1, 1), cocos2d::Vec2(1, -1), cocos2d::Vec2(-1, 1), cocos2d::Vec2(-1, -1)}) {
      const std::vector<cocos2d::Vec2> path = ui->findPath(start, start + offset);
      if (!path.empty() && path.back() == start + offset && path.size() <= 3) {
        target = start + offset;
        break;
      }
    }
    ASSERT_NE(target, start);
    ui->gotoPosition(target, 0.2f);
    driver.step(6);
    EXPECT_EQ(hero()->getVec(), start) << "after its delay only";
    driver.step(10);
    EXPECT_NE(hero()->getVec(), start) << "the first step is taken at once";
    EXPECT_TRUE(ui->isControlEnabled());
    EXPECT_EQ(ui->getOperationType(), configured);
    driver.step(40);
    if (configured == GameUiLayer::kTapToMove) {
      EXPECT_EQ(hero()->getVec(), target) << "the whole path";
    } else {
      EXPECT_EQ(manhattan(hero()->getVec(), start), 1) << "one step, then the pad again";
    }
  }
}

TEST_F(NpcPanel, TheTapGuideShowsOnceUntilItIsCompleted)
{
  // The screen starts the guide itself once it is up (here again, with the step not yet shown).
  DataController::setIsFinishGuide(GameUiLayer::kTapGuide, false);
  ui->translateEnd();
  driver.step(2);
  ASSERT_NE(ui->getGuideMarker(), nullptr);
  EXPECT_EQ(ui->getGuideMarker()->getTimeScale(), 0.0f) << "frozen";
  // It marks the cell under the screen point half a window across plus one tile, half a window up.
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  MapManager* model = MapManager::getInstance();
  const cocos2d::Vec2 guide(win.width / 2 + model->getTileSize().width, win.height / 2);
  const cocos2d::Vec2 cell = model->positionToCell(layer->getMapLayer()->convertToNodeSpace(guide));
  EXPECT_EQ(ui->getGuideMarker()->getPosition(), model->cellToPosition(cell));
  // A touch before the guide has ended leaves the marker standing.
  driver.tap(cocos2d::Vec2(win.width / 2, win.height / 4));
  EXPECT_NE(ui->getGuideMarker(), nullptr) << "only the guide's end takes it";
  passGuideStep();
  EXPECT_EQ(ui->getGuideMarker(), nullptr) << "the guide's end takes the marker away";
  // A completed guide shows nothing.
  DataController::setIsFinishGuide(GameUiLayer::kTapGuide, true);
  ui->translateEnd();
  EXPECT_EQ(ui->getGuideMarker(), nullptr);
  DataController::setIsFinishGuide(GameUiLayer::kTapGuide, false);
}

// A new floor clears the map layer the guide marker stands on; the screen still holds the marker
// until the guide ends.
TEST_F(NpcPanel, TheTapGuideMarkerOutlivesTheFloorItStoodOn)
{
  struct Sentinel : cocos2d::Node {
    bool* gone = nullptr;
    ~Sentinel() override { *gone = true; }
  };
  DataController::setIsFinishGuide(GameUiLayer::kTapGuide, false);
  ui->translateEnd();
  driver.step(2);
  ASSERT_NE(ui->getGuideMarker(), nullptr);
  bool gone = false;
  auto* sentinel = new Sentinel();
  sentinel->gone = &gone;
  sentinel->autorelease();
  ui->getGuideMarker()->addChild(sentinel);
  layer->getMapLayer()->loadMap(MapManager::getInstance()->getMapData());
  driver.step();
  EXPECT_FALSE(gone) << "the marker is still the screen's";
  passGuideStep();
  EXPECT_EQ(ui->getGuideMarker(), nullptr);
  driver.step();
  EXPECT_TRUE(gone) << "ended with the guide";
}

}  // namespace
