// The home scene and the outside and room frame as the player taps them, in English and Chinese.
#include "../road/RoadDriver.h"
#include "../support/TestLanguages.h"

#include "home/HeroHomeLayer.h"
#include "home/HeroHomeOutSideRoomRootLayer.h"
#include "home/HomeIds.h"
#include "home/HomeManager.h"
#include "home/HomeWiring.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <filesystem>
#include <string>
#include <vector>

using cocos2d::Vec2;

namespace {

// A null skeleton, an idle track and an entry without an animation all read as an empty string.
// Comparing with "" therefore asks that nothing plays on the track, and a missing skeleton shows
// up as a wrong name instead of a crash.
std::string animationOn(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : "";
}

// Fixture for one language at a time. SetUp leaves a running start scene and a freshly loaded
// house. A test then changes the house data if it needs to, calls enter(), taps points from
// boxCentre() and steps frames before it looks at the result.
class HomeScene : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    RoadDriver::useLanguage(GetParam().locale);
    road = std::make_unique<RoadDriver>();
    // A failed assertion in SetUp keeps the test body from running, so the tests can take the
    // start scene and the home tables for granted.
    ASSERT_TRUE(road->reachStartScreen());
    HomeManager::resetInstance();
    home()->setHomeBuffsRefresh({});
    ASSERT_TRUE(home()->createAndUpgradeTable());
    home()->loadFromDatabase();
    // Both callbacks hold this fixture's pointer but are stored statically on the layer class, so
    // TearDown must replace them with empty ones before the fixture goes.
    HeroHomeLayer::setScreens({[this](int tab) { roomTabs.push_back(tab); }, [this] { ++records; }});
  }
  void TearDown() override
  {
    HeroHomeLayer::setScreens({});
    HomeManager::resetInstance();
  }
  static HomeManager* home() { return HomeManager::getInstance(); }

  // Opens the scene as the shop street's door does and lets the door light show the room.
  HeroHomeLayer* enter()
  {
    TownsShopLayer::Screens street;
    HomeWiring::addStreetScreens(street);
    // The call opens the home at once. The callback passed in is what the home runs on leaving,
    // and exits counts how often that happens.
    street.homeInside([this] { ++exits; });
    auto* layer = dynamic_cast<HeroHomeLayer*>(road->driver().findNode("HeroHomeLayer"));
    if (!layer) return nullptr;
    EXPECT_FALSE(layer->getHomeSkeleton()->isVisible()) << "only the light shows at first";
    // The wait gives up after 180 frames without failing, so a test that needs the room itself
    // must check that the skeleton is visible.
    for (int frame = 0; frame < 180 && !layer->getHomeSkeleton()->isVisible(); ++frame) road->driver().step();
    return layer;
  }

  // The box is measured in the skeleton's own space, while the driver taps world points, hence the
  // conversion. It needs a layer that is not null.
  Vec2 boxCentre(HeroHomeLayer* layer, const char* box) const
  {
    const cocos2d::Rect rect = layer->getHomeSkeleton()->getAttachmentBoundingBox(box);
    return layer->getHomeSkeleton()->convertToWorldSpace(Vec2(rect.getMidX(), rect.getMidY()));
  }

  // The frame on the running scene, if one is open.
  HeroHomeOutSideRoomRootLayer* frame() const
  {
    return dynamic_cast<HeroHomeOutSideRoomRootLayer*>(road->driver().findNode("HeroHomeOutSideRoomRootLayer"));
  }

  // Gives up quietly after 180 frames. A caller that depends on the hero having arrived has to
  // check isHeroRunning() afterwards.
  void settleHero(HeroHomeLayer* layer)
  {
    for (int frame = 0; frame < 180 && layer->isHeroRunning(); ++frame) road->driver().step();
  }

  // Saves the frame as NAME_CODE.png and expects a clean screen (the start scene stays below).
  void checkShot(const std::string& name)
  {
    road->driver().step(10);
    // The door light fades over the room first.
    for (int frame = 0; frame < 240; ++frame) {
      // The layer is looked up anew on each pass, so a layer removed while stepping is not touched
      // again. Without a home layer, as in the frame test, the loop ends at once.
      auto* layer = dynamic_cast<HeroHomeLayer*>(road->driver().findNode("HeroHomeLayer"));
      if (!layer || !layer->getLightSkeleton() || !layer->getLightSkeleton()->isVisible()) break;
      road->driver().step();
    }
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    // The language code in the name keeps one language's picture from overwriting another's.
    road->driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + GetParam().code + ".png");
    road->expectCleanScreen(name);
  }

  std::unique_ptr<RoadDriver> road;
  // Tabs in the order they were asked for, so a test can check the sequence as well as the count.
  std::vector<int> roomTabs;
  int records = 0;
  int exits = 0;
};

}  // namespace

TEST_P(HomeScene, FurnitureTapsOpenTheirScreensAndSendTheHeroToTheirFloor)
{
  HeroHomeLayer* layer = enter();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(layer->getHomeSkeleton()->isVisible());
  EXPECT_EQ(animationOn(layer->getHomeSkeleton(), 0), "default_level1_2");
  EXPECT_EQ(animationOn(layer->getHomeSkeleton(), 41), "default_level1_shuzuo1");
  ASSERT_NE(road->driver().findNode("RecordPlayer"), nullptr);
  checkShot("home_scene");

  // A drag of 10 points opens nothing.
  const Vec2 table = boxCentre(layer, "bound-shuzuo");
  // Down, move and up are sent separately because tap() could not express the distance. Ten points
  // is the exact length that must already count as a drag.
  road->driver().touchDown(table);
  road->driver().touchMove(table + Vec2(10, 0));
  road->driver().touchUp(table + Vec2(10, 0));
  road->driver().step(2);
  EXPECT_EQ(frame(), nullptr);

  // The table is upstairs: its furniture list opens and the hero runs up.
  road->driver().tap(table);
  road->driver().step(2);
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(frame()->getViewType(), HeroHomeOutSideRoomRootLayer::kFurnitureView);
  EXPECT_EQ(frame()->getItemType(), HomeIds::kTable);
  EXPECT_TRUE(layer->isHeroRunning());
  // The hero is still running here, so isHeroDownstairs() already tells the floor he is heading
  // for, not the one he has reached.
  EXPECT_FALSE(layer->isHeroDownstairs());
  checkShot("home_frame_furniture");

  // While the hero runs, the sofa opens nothing.
  frame()->removeFromParent();
  // The table's frame was removed first. Otherwise frame() would still find it, and the null check
  // could not show that the sofa was ignored.
  road->driver().tap(boxCentre(layer, "bound-shafa"));
  road->driver().step(2);
  EXPECT_EQ(frame(), nullptr);
  settleHero(layer);
  ASSERT_FALSE(layer->isHeroRunning());
  // Half a point of tolerance: the hero has to end his run on the upstairs spot, not merely stop
  // somewhere.
  EXPECT_NEAR(layer->getHero()->getPositionY(), layer->upstairsSpot().y, 0.5);

  // The bed is upstairs too: it opens and the hero stays.
  road->driver().tap(boxCentre(layer, "bound-chuang"));
  road->driver().step(2);
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(frame()->getItemType(), HomeIds::kBed);
  EXPECT_FALSE(layer->isHeroRunning());
  frame()->removeFromParent();

  // The stand opens the equipment tab (upstairs), the board the weapons tab (downstairs).
  road->driver().tap(boxCentre(layer, "bound-zhuangbeitai"));
  road->driver().step(2);
  EXPECT_FALSE(layer->isHeroRunning());
  road->driver().tap(boxCentre(layer, "bound-banzi"));
  road->driver().step(2);
  // The stand gave 2 and the board 1, in tap order. Only the board sends the hero running, since
  // he already stood upstairs for the stand.
  EXPECT_EQ(roomTabs, (std::vector<int>{2, 1}));
  EXPECT_TRUE(layer->isHeroRunning());
  EXPECT_TRUE(layer->isHeroDownstairs());
  settleHero(layer);

  // The record player's spot (the bone's 100 x 150 above it).
  const spine::spBone* bone = layer->getHomeSkeleton()->findBone(HeroHomeLayer::kRecordBone);
  ASSERT_NE(bone, nullptr);
  // The spot reaches 50 points to either side of the bone and 150 above it. An offset of 40 across
  // and 140 up is inside; the later tap at 55 across is outside by 5, at the same height.
  road->driver().tap(layer->getHomeSkeleton()->convertToWorldSpace(Vec2(bone->x + 40, bone->y + 140)));
  road->driver().step(2);
  EXPECT_EQ(records, 1);
  road->driver().tap(layer->getHomeSkeleton()->convertToWorldSpace(Vec2(bone->x + 55, bone->y + 140)));
  road->driver().step(2);
  EXPECT_EQ(records, 1) << "outside the spot";
}

TEST_P(HomeScene, TheDoorLeavesEvenWhileTheHeroRunsAndTheExitRunsOnce)
{
  HeroHomeLayer* layer = enter();
  ASSERT_NE(layer, nullptr);
  // This tap only serves to set the hero running, the state in which furniture taps are ignored
  // but the door must still work.
  road->driver().tap(boxCentre(layer, "bound-zhuangbeitai"));
  road->driver().step(2);
  ASSERT_TRUE(layer->isHeroRunning());
  road->driver().tap(boxCentre(layer, "bound-door"));
  road->driver().step(2);
  EXPECT_EQ(animationOn(layer->getHomeSkeleton(), 20), "trigger_level1_door");
  EXPECT_EQ(animationOn(layer->getLightSkeleton(), 2), "trigger-lightup");
  // Two bounded waits follow, one for the exit callback and one for the layer's removal. Keeping
  // them apart lets the test see the layer still present when the callback has run.
  int frames = 0;
  while (exits == 0 && frames++ < 240) road->driver().step();
  EXPECT_EQ(exits, 1);
  EXPECT_NE(road->driver().findNode("HeroHomeLayer"), nullptr) << "the exit comes before the layer goes";
  for (int i = 0; i < 240 && road->driver().findNode("HeroHomeLayer"); ++i) road->driver().step();
  EXPECT_EQ(road->driver().findNode("HeroHomeLayer"), nullptr);
  // Counted again after the removal, because the layer's going must not run the exit a second
  // time.
  EXPECT_EQ(exits, 1);
}

TEST_P(HomeScene, TheRatPlaysOncePerVisitAndTheBagAtHouseLevelTwo)
{
  // Two raises are needed: the first brings the house to level 1, the second to level 2, where the
  // bag appears. They come before enter() so that the room opens in this state.
  ASSERT_TRUE(home()->levelUp(1));
  ASSERT_TRUE(home()->levelUp(1));
  ASSERT_TRUE(home()->addDecorationLevel(HomeIds::kTable));
  // The arguments are item, level and style: level 2 with style 1 gives "default_level2_shuzuo1"
  // on track 41. The table's level is raised just before, so that level 2 is there to choose.
  ASSERT_TRUE(home()->changeDecoration(HomeIds::kTable, 2, 1));
  HeroHomeLayer* layer = enter();
  ASSERT_NE(layer, nullptr);
  spine::SkeletonAnimation* room = layer->getHomeSkeleton();
  EXPECT_EQ(animationOn(room, 21), "idle_level2_rat");
  EXPECT_EQ(animationOn(room, 22), "idle_level2_bag");
  EXPECT_EQ(animationOn(room, 41), "default_level2_shuzuo1");
  road->driver().tap(boxCentre(layer, "bound-rat"));
  road->driver().step(2);
  EXPECT_EQ(animationOn(room, 21), "trigger_level2_rat");
  // A refresh sets the room's loops again. The bag's idle comes back, but the tapped rat's track
  // stays empty.
  layer->refreshHomeView();
  EXPECT_EQ(animationOn(room, 21), "") << "no idle rat again this visit";
  EXPECT_EQ(animationOn(room, 22), "idle_level2_bag");
}

TEST_P(HomeScene, ShownRacksStandOnTheStandAtMostFour)
{
  HeroHomeLayer* layer = enter();
  ASSERT_NE(layer, nullptr);
  home()->equipmentRackVec.clear();
  for (int id = 1; id <= 5; ++id) {
    auto rack = std::make_shared<HomeEquipmentDisplayRackData>();
    rack->id = id;
    // Racks 1 to 3 are shown and 4 and 5 hidden, so the first refresh must skip the hidden ones
    // and place three.
    rack->isShow = id <= 3;
    home()->equipmentRackVec.push_back(rack);
  }
  const spine::spBone* stand = layer->getHomeSkeleton()->findBone(HeroHomeLayer::kStandBone);
  ASSERT_NE(stand, nullptr);
  // The bone's position is in skeleton space and the mannequins' in the display node's. Going
  // through world space makes the two comparable.
  const Vec2 base = layer->getDisplayNode()->convertToNodeSpace(
      layer->getHomeSkeleton()->convertToWorldSpace(Vec2(stand->worldX, stand->worldY)));
  // Reads the children afresh on each call, since a refresh replaces the mannequins and pointers
  // kept from before would be stale.
  const auto mannequinsX = [layer] {
    std::vector<float> xs;
    for (cocos2d::Node* child : layer->getDisplayNode()->getChildren()) {
      if (child->getName() == "Mannequin") xs.push_back(child->getPositionX());
    }
    return xs;
  };
  layer->refreshHomeView();
  const std::vector<float> three = mannequinsX();
  ASSERT_EQ(three.size(), 3u);
  // Neighbours stand 87 points apart, and the row is centred 7.5 to the right of the bone: 7.5 -
  // 87 = -79.5, then 7.5, then 7.5 + 87 = 94.5.
  EXPECT_FLOAT_EQ(three[0], base.x - 79.5f);
  EXPECT_FLOAT_EQ(three[1], base.x + 7.5f);
  EXPECT_FLOAT_EQ(three[2], base.x + 94.5f);
  for (const auto& rack : home()->equipmentRackVec) rack->isShow = true;
  layer->refreshHomeView();
  EXPECT_EQ(mannequinsX().size(), 4u);
  // The rack event rebuilds the view.
  home()->equipmentRackVec.clear();
  // No refreshHomeView() call here: the mannequins can only disappear if the layer answers the
  // event itself.
  home()->refreshRackData(HomeIds::kEquipmentRack);
  EXPECT_TRUE(mannequinsX().empty());
}

TEST_P(HomeScene, TheFrameSwitchesTabsAndClosesOutsideItsPanel)
{
  // The frame brings its seven sheets, from this language's folders, and drops only the outer and global ones.
  const char* const sheets[] = {"home_btn_ui.plist", "home_global_ui.plist", "home_outer_ui.plist", "home_inside_ui.plist",
                                "general_icon_item.plist", "general_ui_symbol.plist", "home_stage_ui.plist"};
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  // Sheets left in the cache by earlier screens would make the loaded check pass for nothing, so
  // they are dropped before the frame is created.
  for (const char* sheet : sheets) cache->removeSpriteFramesFromFile(sheet);
  int closed = 0;
  auto* scene = cocos2d::Director::getInstance()->getRunningScene();
  auto* decorations = HeroHomeOutSideRoomRootLayer::create(3, 2, [&closed] { ++closed; });
  ASSERT_NE(decorations, nullptr);
  for (const char* sheet : sheets) EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  scene->addChild(decorations, 999);
  road->driver().step(2);
  EXPECT_FALSE(decorations->getDecorationButton()->isEnabled()) << "the current tab is marked";
  EXPECT_TRUE(decorations->getFurnitureButton()->isEnabled());
  checkShot("home_frame_decoration");
  decorations->onFurnitureButton();
  // A tab switch picks the tab's own starting item. The frame was opened on decoration item 2, yet
  // returning to decorations gives the house number.
  EXPECT_EQ(decorations->getItemType(), HomeIds::kSofa);
  decorations->onDecorationButton();
  EXPECT_EQ(decorations->getItemType(), HomeIds::kHouseNumber) << "not back to the lamp";
  EXPECT_EQ(decorations->getViewType(), 3);

  // The inner area: 570 points about the window's centre, and from 70 points above the centred
  // panel's lower edge to 70 points below its upper edge.
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const float panel = cache->getSpriteFrameByName("ui_home_bg_big.png")->getOriginalSize().height;
  const float left = win.width / 2 - 320 + 35;
  const float right = left + 570;
  // This reduces to the window's middle minus half the panel plus 70. For example, with a window
  // 1136 high and a panel of 800, bottom is 0 + 168 + 70 = 238 and top is 238 + 800 - 140 = 898.
  const float bottom = win.height / 2 - 568 + (1136 - panel) / 2 + 70;
  const float top = bottom + panel - 140;
  const float midX = win.width / 2;
  const float midY = win.height / 2;
  ASSERT_GT(bottom - 35, midY - panel / 2) << "the band below the area is on the panel";
  struct Tap {
    Vec2 at;
    bool closes;
    const char* where;
  };
  // Each edge is tapped 3 points to either side, so a shift of the area by more than that fails.
  // Points are in the frame's own space and are converted when tapped.
  const Tap taps[] = {
      {{midX, midY}, false, "the centre"},
      {{left + 3, midY}, false, "inside the left edge"},
      {{left - 3, midY}, true, "outside the left edge"},
      {{right - 3, midY}, false, "inside the right edge"},
      {{right + 3, midY}, true, "outside the right edge"},
      {{midX, bottom + 3}, false, "inside the lower edge"},
      {{midX, bottom - 3}, true, "outside the lower edge"},
      {{midX, top - 3}, false, "inside the upper edge"},
      {{midX, top + 3}, true, "outside the upper edge"},
      {{midX, bottom - 35}, true, "on the panel's lowest 70 points"},
  };
  int closes = 0;
  for (const Tap& tap : taps) {
    // A tap that closed the frame leaves none for the next row, so a new one is opened; after a
    // tap inside, the same frame is used again.
    if (!frame()) {
      decorations = HeroHomeOutSideRoomRootLayer::create(3, 1, [&closed] { ++closed; });
      scene->addChild(decorations, 999);
      road->driver().step(2);
    }
    road->driver().tap(decorations->convertToWorldSpace(tap.at));
    road->driver().step(2);
    EXPECT_EQ(frame() == nullptr, tap.closes) << tap.where;
    closes += tap.closes ? 1 : 0;
  }
  EXPECT_EQ(closed, closes) << "each close calls back once";
  // The last row closes its frame, so none is open when the cache is checked.
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("home_outer_ui.plist"));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("home_global_ui.plist"));
  for (const char* sheet : {"home_btn_ui.plist", "home_inside_ui.plist", "general_ui_symbol.plist", "home_stage_ui.plist"}) {
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet << " stays";
  }

  // A drag that starts inside and ends outside moving 10 points or more does not close it.
  decorations = HeroHomeOutSideRoomRootLayer::create(3, 1, [&closed] { ++closed; });
  scene->addChild(decorations, 999);
  road->driver().step(2);
  // Starts 5 points inside the corner and moves 20 each way, ending 15 points outside both edges.
  // A plain tap at that end point would have closed the frame.
  const Vec2 inside = decorations->convertToWorldSpace(Vec2(left + 5, bottom + 5));
  road->driver().touchDown(inside);
  road->driver().touchMove(inside - Vec2(20, 20));
  road->driver().touchUp(inside - Vec2(20, 20));
  road->driver().step(2);
  EXPECT_EQ(frame(), decorations);
  decorations->removeFromParent();
  road->driver().step(1);
  ASSERT_EQ(frame(), nullptr);

  // The unlock views hide the tabs; the exit event closes without the callback.
  for (const auto& [view, help] : {std::pair{1, 7}, std::pair{5, 6}}) {
    auto* unlock = HeroHomeOutSideRoomRootLayer::create(view, 1, [&closed] { ++closed; });
    scene->addChild(unlock, 999);
    EXPECT_FALSE(unlock->getBuildMenu()->isVisible());
    EXPECT_EQ(unlock->getHelpKind(), help);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomeIds::kExitEvent);
    road->driver().step(1);
    EXPECT_EQ(frame(), nullptr);
  }
  // The count still equals the closing taps, so neither the drag, the direct removal nor the exit
  // event has run the callback.
  EXPECT_EQ(closed, closes);
}

// Runs every HomeScene test once for each entry of kAllLanguages; GetParam() returns that entry.
INSTANTIATE_TEST_SUITE_P(Languages, HomeScene, ::testing::ValuesIn(test_support::kAllLanguages));
