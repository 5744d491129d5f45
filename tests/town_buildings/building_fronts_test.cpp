// What the stage select, the shop street, the money banner and the warehouse lay out and decide
// beyond their main paths: the rows' places and captions, the tiger's mark and event, the
// privilege button's floor, the diamond strip's lock and the warehouse's switches and doors.
#include "BuildingFixture.h"

#include "../support/TestLanguages.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "hero/CompetenceLayer.h"
#include "home/HomeManager.h"
#include "modes/AdventureLicenseLayer.h"
#include "modes/AdventureRewardPreviewLayer.h"
#include "town/TownTaskMarks.h"
#include "town/TownsShopLayer.h"
#include "town/TownsVornLayer.h"
#include "town/TownsWarehouseLayer.h"
#include "town/WealthStatusLayer.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"

#include "data/DataController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Checks the layout and the rules of the town's building fronts by comparing node positions,
// skeleton tracks, opened screens and requested sounds with expected values. Most tests reach the
// town, take a building or banner from it or create a fresh one, and then tap, set state or
// refresh. Task marks, fireworks, the house, the shop opener and the warehouse's openers are
// replaced through static setters, so a test can decide what the building is told. Those
// replacements often capture locals by reference and outlive the test body, which is why they are
// put back at its end. Frames are stepped by hand, 60 to the second, so animation times can be
// checked exactly.
USING_NS_CC;
using namespace town_buildings;
using Kind = TownsBuildingLayer::Kind;

namespace {

// Three results are kept apart: a missing skeleton or slot reads "<no slot>", a slot that shows
// nothing reads as an empty string, and otherwise the attachment's name is returned. A misspelt
// slot name therefore can't pass for an empty slot.
std::string attachmentOf(spine::SkeletonAnimation* skeleton, const std::string& slot)
{
  const spine::spSlot* found = skeleton ? skeleton->findSlot(slot) : nullptr;
  if (!found) return "<no slot>";
  return found->attachment ? found->attachment->name : "";
}

// Sounds asked for while it lives.
struct SoundLog {
  // The listener captures this, so the log must not be copied or moved while it listens. The
  // destructor takes the listener away before the vector is gone. There is one listener at a time,
  // so a second log would replace the first.
  SoundLog() { SoundController::setRequestListener([this](int sound) { sounds.push_back(sound); }); }
  ~SoundLog() { SoundController::setRequestListener(nullptr); }
  bool has(int sound) const { return std::find(sounds.begin(), sounds.end(), sound) != sounds.end(); }
  std::vector<int> sounds;
};

}  // namespace

TEST(StageSelectLayoutTest, RowsStepDownFromTheBoardsTopAndEachButtonNamesItsFirstFloor)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto* entrance = dynamic_cast<TownsVornLayer*>(town->getBuilding(Kind::Vorn));
  ASSERT_NE(entrance, nullptr);
  // The first argument is the number of stages offered: with 4, the fourth button exists and a
  // fifth doesn't, as the end of the test checks.
  entrance->showSelectStageNode(4, 3);
  Node* panel = entrance->getStagePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getParent(), town);
  EXPECT_EQ(panel->getLocalZOrder(), 999) << "the panel sits just under the town's full screens";
  EXPECT_FLOAT_EQ(panel->getScaleX(), 0) << "the panel grows from nothing";
  // Six frames are 0.1 s, the middle of the growth, so the scale has to lie strictly between 0 and
  // 1.
  road.driver().step(6);
  EXPECT_GT(panel->getScaleX(), 0);
  EXPECT_LT(panel->getScaleX(), 1);
  // Sixteen frames in all are about 0.27 s, safely past the end of the growth. The positions below
  // are read only after the panel has its full size.
  road.driver().step(10);
  EXPECT_FLOAT_EQ(panel->getScaleX(), 1) << "in 0.2 s";
  Node* board = panel->getChildByTag(TownsVornLayer::kPanelBackgroundTag);
  ASSERT_NE(board, nullptr);
  const Vec2 b = board->getPosition();
  // The board's position is taken as its centre, so half its height leads to the top edge that the
  // rows are measured from.
  const float top = b.y + board->getContentSize().height / 2;
  for (int row = 1; row <= 10; ++row) {
    Node* node = findNamed(panel, "StageRow" + std::to_string(row));
    ASSERT_NE(node, nullptr) << row;
    EXPECT_FLOAT_EQ(node->getPositionX(), b.x) << row;
    // Row 1 lies 140 below the top and each further row 63 lower: row 2 at 203, row 10 at 140 + 63
    // * 9 = 707.
    EXPECT_FLOAT_EQ(node->getPositionY(), top - 140 - 63 * (row - 1)) << row;
  }
  Node* icon = findNamed(panel, "StageSelectIcon");
  ASSERT_NE(icon, nullptr);
  // The icon is 170 below the top, which is 30 lower than the first row's 140, and 140 to the
  // right of the board's centre.
  EXPECT_EQ(icon->getPosition(), Vec2(b.x + 140, top - 170));
  EXPECT_EQ(icon->getLocalZOrder(), 999);
  // The fourth stage starts on floor 31; its caption says so.
  auto* button = dynamic_cast<MenuItemSprite*>(findNamed(panel, "StageButton4"));
  ASSERT_NE(button, nullptr);
  // The caption is the first child of the button's normal picture, so the list must not be empty
  // before at(0) is called.
  ASSERT_FALSE(button->getNormalImage()->getChildren().empty());
  auto* caption = dynamic_cast<Label*>(button->getNormalImage()->getChildren().at(0));
  ASSERT_NE(caption, nullptr);
  // Ten floors to a stage make the fourth begin at 3 * 10 + 1 = 31. The expected text is built
  // from the same localized pattern, so the check doesn't depend on the language.
  EXPECT_EQ(caption->getString(), SafeFormat::fill(LocalString::getLocalString("521009"), {"31"}));
  // All ten rows are laid out, but a button stands only on the stages offered.
  EXPECT_EQ(findNamed(panel, "StageButton5"), nullptr);
}

TEST(ShopStreetRulesTest, TheTigersMarkWaitsForHisTaskThenForAFireworksTaskAndHisFigureOpensHisEvent)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  std::vector<std::string> guideposts;
  bool receivable = false;
  // Only the third hook is given; it records the guidepost entries the street sends. The others
  // stay empty, so no keeper task takes part here.
  TownTaskMarks::install({nullptr, nullptr, [&](const std::string& entry) { guideposts.push_back(entry); }, nullptr});
  TownsShopLayer::Fireworks fireworks;
  fireworks.running = [] { return false; };
  // The flag is captured by reference, so changing the local between the cases changes the answer
  // without installing the hooks again.
  fireworks.taskReceivable = [&receivable] { return receivable; };
  TownsShopLayer::setFireworks(fireworks);
  auto* street = dynamic_cast<TownsShopLayer*>(town->getBuilding(Kind::Shop));
  ASSERT_NE(street, nullptr);
  face(road, town, 1);
  struct Case {
    bool tigerDone;
    bool taskReceivable;
    bool marked;
  };
  // The mark shows when the tiger's own task is still open or a fireworks task can be received.
  // With his task done, the second flag alone decides: false gives no mark, true brings it back.
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    DataController::setTigerTaskCompleteType(c.tigerDone);
    receivable = c.taskReceivable;
    // The record is emptied before each refresh, so that the comparison below sees the entries of
    // this refresh alone.
    guideposts.clear();
    street->refreshTaskMarks();
    EXPECT_EQ(street->getChildByTag(TownsShopLayer::kThirdMarkTag) != nullptr, c.marked) << c.tigerDone << c.taskReceivable;
    // A mark and its guidepost entry go together: one entry with the mark and none without it. The
    // whole vector is compared, so an entry sent twice would fail as well.
    EXPECT_EQ(guideposts, c.marked ? std::vector<std::string>{"1|complete"} : std::vector<std::string>{});
  }

  // Before his task is done the tiger's figure opens his event, the camera on him.
  DataController::setTigerTaskCompleteType(false);
  // The last case left the task done, so the state is set back and the street refreshed before the
  // figure is tapped.
  street->refreshTaskMarks();
  road.driver().tap(boxCentre(street, "bound_ns"));
  road.driver().step(2);
  EXPECT_EQ(animationOn(street->getSkeleton(), 102), "trigger_4");
  EventLayer* dialog = eventDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getEventId(), TownsShopLayer::kTigerEvent);
  expectRingAt(road, town, 100, 50, 1.2f);
  // The dialog is taken down before the hooks are reset, so it doesn't stay over the town at the
  // end.
  dialog->removeFromParent();
  TownsShopLayer::setFireworks({});
  TownTaskMarks::install({});
}

TEST(ShopStreetRulesTest, AStreetBuiltWithTheHouseRunsFiveLevelPartsAndAnUpgradeLeavesThree)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  // The source is replaced before the street is created, because the number of level parts is
  // settled while it is built.
  TownsShopLayer::setHouseSource([] { return true; });
  TownsShopLayer* street = TownsShopLayer::create(nullptr);
  ASSERT_NE(street, nullptr);
  // The street has no parent to hold it. Without the retain, the autorelease pool could free it
  // while it is still being checked; the release near the end balances this.
  street->retain();
  spine::SkeletonAnimation* skeleton = street->getSkeleton();
  ASSERT_NE(skeleton, nullptr);
  const auto endsWith = [](const std::string& text, const std::string& tail) {
    // The length is compared first, since the subtraction on the unsigned size would wrap around
    // for a text shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  // Parts on tracks 11 to 10 + n, the decorations from track n + 12.
  EXPECT_TRUE(endsWith(animationOn(skeleton, 15), "_5")) << animationOn(skeleton, 15);
  // With n = 5 the parts fill tracks 11 to 15 and the decorations start at 17, so track 16 between
  // them has to stay empty.
  EXPECT_EQ(animationOn(skeleton, 16), "");
  EXPECT_NE(animationOn(skeleton, 17).find("ludeng"), std::string::npos) << animationOn(skeleton, 17);
  // The house source still answers true, yet the refresh goes down to n = 3: parts on 11 to 13,
  // nothing on 14, decorations from 15. Track 15 thus changes from a level part to a decoration,
  // which would fail if the old tracks were left running.
  street->refreshHomeLevel();
  EXPECT_TRUE(endsWith(animationOn(skeleton, 13), "_3")) << animationOn(skeleton, 13);
  EXPECT_EQ(animationOn(skeleton, 14), "");
  EXPECT_NE(animationOn(skeleton, 15).find("ludeng"), std::string::npos) << animationOn(skeleton, 15);
  street->release();
  // The source goes back to asking the home manager, so that later streets follow the real state
  // again.
  TownsShopLayer::setHouseSource([] { return HomeManager::getInstance()->isUnlockHouse(); });
}

TEST(ShopStreetRulesTest, AKeeperWithATaskOpensItAndATapOnHimReopensHisPopup)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  int task = 2810003;
  std::vector<std::string> guideposts;
  // The first hook answers with a task for the keeper alone and with 0, meaning none, for anybody
  // else. It reads the local by reference, so setting that to 0 later on takes his task away.
  TownTaskMarks::install({[&task](int npc) { return npc == TownsShopLayer::kKeeperNpc ? task : 0; },
                          [](const std::string&) { return std::string("ui_task_new.png"); },
                          [&](const std::string& entry) { guideposts.push_back(entry); }, nullptr});
  auto* street = dynamic_cast<TownsShopLayer*>(town->getBuilding(Kind::Shop));
  ASSERT_NE(street, nullptr);
  face(road, town, 1);
  DataController::setTigerTaskCompleteType(false);
  street->refreshTaskMarks();
  // The keeper's mark hangs 210 points over his name bone, the tiger's 160 over the third one.
  const auto bone = [street](const char* name) {
    const spine::spBone* found = street->getSkeleton()->findBone(name);
    // A missing bone gives (-1, -1) instead of a null access, so the comparison of positions fails
    // with a readable value.
    return found ? Vec2(found->worldX, found->worldY) : Vec2(-1, -1);
  };
  Node* keeperMark = street->getChildByTag(TownsShopLayer::kKeeperMarkTag);
  ASSERT_NE(keeperMark, nullptr);
  EXPECT_EQ(keeperMark->getPosition(), bone("npc_name_node_1") + Vec2(0, 210));
  Node* tigerMark = street->getChildByTag(TownsShopLayer::kThirdMarkTag);
  ASSERT_NE(tigerMark, nullptr);
  EXPECT_EQ(tigerMark->getPosition(), bone("npc_name_node_3") + Vec2(0, 160));
  // The order counts too: the keeper's entry is sent before the tiger's. "receive" stands for the
  // task he has to offer and "complete" for the tiger's open one.
  EXPECT_EQ(guideposts, (std::vector<std::string>{"1|receive", "1|complete"}));
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(2);
  // While he has a task, the tap goes straight to its event and no pop-up may appear.
  EXPECT_EQ(street->getPopup(), nullptr);
  EventLayer* dialog = eventDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getEventId(), task);
  dialog->removeFromParent();
  task = 0;
  // The marks are refreshed after the task is gone, so the next tap finds a keeper without one and
  // opens his pop-up.
  street->refreshTaskMarks();
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(20);
  ASSERT_NE(street->getPopup(), nullptr);
  // Twenty frames are about 0.33 s. The track has to be clearly past 0.25 s here, so that a time
  // under 0.1 s after the second tap can only come from a fresh start.
  ASSERT_GT(street->getPopup()->getCurrent(0)->time, 0.25f);
  // The keeper's box keeps the open pop-up through the touch; the tap then opens it afresh.
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(1);
  ASSERT_NE(street->getPopup(), nullptr);
  EXPECT_EQ(animationOn(street->getPopup(), 0), "show");
  EXPECT_LT(street->getPopup()->getCurrent(0)->time, 0.1f) << "its show animation starts again";
  // The hooks hold references to task and guideposts, so they are removed before those locals go
  // out of scope.
  TownTaskMarks::install({});
}

namespace {

// The layers of a kind anywhere under root.
template <typename T>
std::vector<T*> layersUnder(cocos2d::Node* root)
{
  // The search is depth first and puts a matching child ahead of the matches inside it. Root
  // itself isn't tested, only what hangs under it, and a root without children gives an empty
  // list.
  std::vector<T*> found;
  for (cocos2d::Node* child : root->getChildren()) {
    if (auto* layer = dynamic_cast<T*>(child)) found.push_back(layer);
    for (T* inner : layersUnder<T>(child)) found.push_back(inner);
  }
  return found;
}

}  // namespace

// The banner's privilege button opens the competence screen over the running scene at z 999; its
// get button opens the licence screen there, shows the reward preview 0.3 s later and closes the
// competence screen. Both taps sound 140.
TEST(MoneyBannerRulesTest, ThePrivilegeButtonOpensTheCompetenceScreenWhoseGetButtonOpensTheLicence)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  game->setUnlockDifficulty(1, 1);
  // The top floor is raised to 31 before the banner is created, because the privilege button is
  // decided while the banner is built.
  game->setMaxFloor(1, 31, 1);
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  // The town's own banner was built before the floor was raised, so a second one is made. The
  // button is then searched under this banner only, not through the whole scene.
  WealthStatusLayer* banner = WealthStatusLayer::create(1);
  ASSERT_NE(banner, nullptr);
  // Order 900 puts the banner over the town but under the screens it opens at 999.
  scene->addChild(banner, 900);
  road.driver().step(2);
  // Half the content size is the centre in the node's own space whatever its anchor is, and the
  // conversion then gives the point to tap.
  const auto centre = [](cocos2d::Node* node) { return node->convertToWorldSpace(cocos2d::Vec2(node->getContentSize() / 2)); };
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  cocos2d::Node* privilege = findNamed(banner, "WealthPrivilegeButton");
  ASSERT_NE(privilege, nullptr);
  road.driver().tap(centre(privilege));
  road.driver().step(2);
  const auto competence = layersUnder<CompetenceLayer>(scene);
  // Exactly one screen may exist, so a tap that opened it twice would fail here. The count also
  // makes the access to element 0 valid.
  ASSERT_EQ(competence.size(), 1u);
  EXPECT_EQ(competence[0]->getParent(), scene);
  EXPECT_EQ(competence[0]->getLocalZOrder(), 999);
  EXPECT_EQ(sounds, std::vector<int>{140});

  ASSERT_NE(competence[0]->getGetMenu(), nullptr) << "the paid track is not unlocked";
  cocos2d::Node* get = competence[0]->getGetMenu()->getChildren().at(0);
  road.driver().tap(centre(get));
  road.driver().step(2);
  // The listener refers to the local vector, so it is removed as soon as the second tap has been
  // heard.
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(sounds, (std::vector<int>{140, 140}));
  EXPECT_TRUE(layersUnder<CompetenceLayer>(scene).empty()) << "the competence screen closes";
  const auto licence = layersUnder<AdventureLicenseLayer>(scene);
  ASSERT_EQ(licence.size(), 1u);
  EXPECT_EQ(licence[0]->getParent(), scene);
  EXPECT_EQ(licence[0]->getLocalZOrder(), 999);
  // Only a few frames have passed since the tap, far less than the 0.3 s delay.
  EXPECT_TRUE(layersUnder<AdventureRewardPreviewLayer>(scene).empty()) << "the preview waits 0.3 s";
  road.driver().step(24);  // 0.4 s
  EXPECT_EQ(layersUnder<AdventureRewardPreviewLayer>(scene).size(), 1u);
}

TEST(MoneyBannerRulesTest, ThePrivilegeButtonComesAtFloor31AndTheDiamondStripWaitsForItsShop)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  game->setUnlockDifficulty(1, 1);
  struct Case {
    int floor;
    bool privilege;
  };
  // The two cases sit on either side of the limit: a top floor of 30 gives no button and 31 does.
  for (const Case& c : {Case{30, false}, Case{31, true}}) {
    // The floor is set before each banner is created. These banners get no parent and no frame is
    // stepped in the loop, so the autorelease pool doesn't free them before they are checked.
    game->setMaxFloor(1, c.floor, 1);
    WealthStatusLayer* banner = WealthStatusLayer::create(1);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(findNamed(banner, "WealthPrivilegeButton") != nullptr, c.privilege) << c.floor;
    // The button and its point appear together or not at all.
    EXPECT_EQ(findNamed(banner, "privilegePoint") != nullptr, c.privilege) << c.floor;
  }

  // Only the dream mode (2) adds its strip.
  auto* town = dynamic_cast<WealthStatusLayer*>(road.driver().findNode("TownWealth"));
  ASSERT_NE(town, nullptr);
  // Mode 1 comes last, so the town's banner is back in its normal mode for the shop checks below.
  for (int mode : {2, 3, 4, 5, 1}) {
    town->setType(mode);
    EXPECT_EQ(town->getDreamStrip()->isVisible(), mode == 2) << mode;
  }

  int opened = 0;
  IapShopPresenter::CloseCallback close;
  // The opener stands in for the shop: it counts the calls and keeps the close callback, so the
  // test decides when the shop closes. No screen opens over the strip, so the second tap tests the
  // lock itself.
  IapShopPresenter::setOpener([&](int, int, const IapShopPresenter::CloseCallback& onClose) {
    ++opened;
    close = onClose;
  });
  Node* diamonds = road.driver().findNode("WealthDiamondStripButton");
  auto* item = dynamic_cast<MenuItem*>(diamonds);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(road.tap("WealthDiamondStripButton"));
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(item->isEnabled()) << "pressed once until the shop closes";
  // The tap helper may or may not report success on a disabled button; either way, the count must
  // not reach 2.
  EXPECT_FALSE(road.tap("WealthDiamondStripButton") && opened == 2);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(close);
  // Calling the kept callback plays the part of the shop closing, and this is what makes the strip
  // usable again.
  close();
  EXPECT_TRUE(item->isEnabled());
  // The opener refers to the locals opened and close, so it is removed before they go away.
  IapShopPresenter::setOpener(nullptr);
}

TEST(MoneyBannerRulesTest, TheTaskNoteHangsBelowTheStripsAndIsRebuiltWhenTasksChangeButNotInTheDungeon)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  // The note's top: 5 below the coupon strip, less 95, and the dream strip's height and gap in mode 2.
  const auto noteTop = [](WealthStatusLayer* banner) {
    float y = findNamed(banner, "WealthCouponStrip")->getBoundingBox().getMinY() - 5;
    if (banner->getDreamStrip()->isVisible()) y -= banner->getDreamStrip()->getContentSize().height + 5;
    // In mode 1 the note lies 5 + 95 = 100 below the coupon strip's lower edge. In mode 2 the
    // dream strip's height and another 5 are added; for a strip 60 high, say, that makes 165.
    return y - 95;
  };
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // The mode is given at creation here, so this covers the place worked out during the build and
    // not a later change of mode.
    WealthStatusLayer* banner = WealthStatusLayer::create(mode);
    ASSERT_NE(banner, nullptr);
    DungeonNotesPanel* note = banner->getTaskNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getParent(), banner);
    EXPECT_FLOAT_EQ(note->getPositionX(), 10);
    EXPECT_FLOAT_EQ(note->getPositionY(), noteTop(banner));
  }
  auto* banner = dynamic_cast<WealthStatusLayer*>(road.driver().findNode("TownWealth"));
  ASSERT_NE(banner, nullptr);
  DungeonNotesPanel* first = banner->getTaskNote();
  ASSERT_NE(first, nullptr);
  // The town returns the banner's note itself and keeps no copy. The same is checked again after
  // the rebuild, where a stored pointer would be out of date.
  EXPECT_EQ(town->getTaskNote(), first) << "the hub hands out its banner's note";
  // The event drops the old note, which could destroy it. The extra reference keeps it alive long
  // enough to see that it has lost its parent.
  first->retain();
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CHANGE_TOWNS_TASK_EVENT");
  EXPECT_EQ(first->getParent(), nullptr) << "the old note goes";
  first->release();
  ASSERT_NE(banner->getTaskNote(), nullptr);
  EXPECT_EQ(banner->getTaskNote()->getParent(), banner);
  EXPECT_EQ(town->getTaskNote(), banner->getTaskNote());
  // In the dungeon the banner keeps no note.
  const int place = game->getLocation();
  // Location 2 means the dungeon. The same event that rebuilt the note a moment ago now has to
  // remove it without making a new one.
  game->setLocation(2);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CHANGE_TOWNS_TASK_EVENT");
  EXPECT_EQ(banner->getTaskNote(), nullptr);
  // The getter being null isn't enough; no node of that name may be left under the banner either.
  EXPECT_EQ(findNamed(banner, "TownTaskNote"), nullptr);
  // The location is shared game state, so the value found before is put back for the tests that
  // follow.
  game->setLocation(place);
}

class WarehouseLanguageTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

TEST_P(WarehouseLanguageTest, TheSignsFollowTheLanguageAndTheMoreGamesSwitch)
{
  // The language is set before the town is built, and the warehouses created in the loop read the
  // same setting.
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const bool chinese = std::string(GetParam().code) == "zh";
  // A new warehouse is created for each flag after the flag is set, so the checks cover how the
  // front is dressed when it is built.
  for (int flag : {0, 1}) {
    GameController::getInstance()->setMoreGameFlag(flag);
    TownsWarehouseLayer* warehouse = TownsWarehouseLayer::create(nullptr);
    ASSERT_NE(warehouse, nullptr);
    spine::SkeletonAnimation* skeleton = warehouse->getSkeleton();
    // In Chinese the sign shows the attachment named as none; in other languages it shows its
    // normal picture. The flag plays no part in this.
    EXPECT_EQ(attachmentOf(skeleton, "warehouse-moregame-2"), chinese ? "warehouse-moregame-none" : "warehouse-moregame-2");
    // The board shows the picture with its words in the language played (the game's own table of them).
    EXPECT_EQ(attachmentOf(skeleton, "warehouse-bbsborad"), TownsWarehouseLayer::boardAttachment(GameController::getLanguage()));
    // For these two languages the names are also spelled out, because the check above takes its
    // expected value from the same table the layer offers and would follow a wrong entry in it.
    if (chinese || std::string(GetParam().code) == "en") {
      EXPECT_EQ(attachmentOf(skeleton, "warehouse-bbsborad"), chinese ? "warehouse-bbsborad_cn" : "warehouse-bbsborad_en");
    }
    EXPECT_EQ(animationOn(skeleton, 1), "disable_1") << "the community corner is always off";
    // A flag of 0 runs the disabling animation on track 2. With 1 the track stays empty, which
    // leaves the corner in its normal state.
    EXPECT_EQ(animationOn(skeleton, 2), flag == 0 ? "disable_2" : "") << flag;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WarehouseLanguageTest, ::testing::ValuesIn(test_support::kAllLanguages));

// A touch that travels 5 points or less on each axis is still a tap and rings the bell; 5.01
// points on either axis makes it a drag that rings nothing.
TEST(WarehouseRulesTest, ATouchIsATapUpToFivePointsOfTravelOnEachAxis)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(Kind::Warehouse));
  ASSERT_NE(warehouse, nullptr);
  face(road, town, 3);
  const cocos2d::Vec2 centre = boxCentre(warehouse, "bound_2");
  // Whole points, so that the travel is exact.
  const cocos2d::Vec2 bell(std::round(centre.x), std::round(centre.y));
  struct Case {
    cocos2d::Vec2 travel;
    bool rings;
  };
  // The limit holds for each axis by itself: (5, 5) is still a tap although the distance is about
  // 7.07, while (5.01, 0) is a drag although it is shorter. The negative cases show that the sign
  // doesn't matter.
  for (const Case& c : {Case{{5, 5}, true}, Case{{-5, -5}, true}, Case{{5.01f, 0}, false}, Case{{0, -5.01f}, false}}) {
    SCOPED_TRACE(std::to_string(c.travel.x) + "," + std::to_string(c.travel.y));
    // The track is emptied first, so that the animation of an earlier ring can't be mistaken for a
    // new one.
    warehouse->getSkeleton()->clearTrack(52);
    road.driver().touchDown(bell);
    // A frame passes between touch down, move and up, so they arrive as separate steps of one
    // gesture.
    road.driver().step();
    road.driver().touchMove(bell + c.travel);
    road.driver().step();
    road.driver().touchUp(bell + c.travel);
    road.driver().step(2);
    EXPECT_EQ(animationOn(warehouse->getSkeleton(), 52), c.rings ? "trigger_2" : "");
    // A full second is left before the next case begins.
    road.driver().step(60);
  }
}

TEST(WarehouseRulesTest, TheBellRingsTheBoardOpensItsPageAndTheBarDoorLeadsToTheTavernFloor)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(Kind::Warehouse));
  ASSERT_NE(warehouse, nullptr);
  face(road, town, 3);
  int fashions = 0;
  std::string page;
  std::vector<std::string> opened;
  TownsWarehouseLayer::setFashionOpener([&fashions] { ++fashions; });
  // The first function gives the page's address and the second receives the one to open. The
  // address is read through a reference, so filling the local later on changes what the board
  // finds on the next tap.
  TownsWarehouseLayer::setNoticeBoardSource([&page] { return page; }, [&opened](const std::string& url) { opened.push_back(url); });
  SoundLog log;
  road.driver().tap(boxCentre(warehouse, "bound_2"));
  road.driver().step(2);
  EXPECT_EQ(animationOn(warehouse->getSkeleton(), 52), "trigger_2");
  EXPECT_TRUE(log.has(TownsWarehouseLayer::kBellSound));
  road.driver().tap(boxCentre(warehouse, "bound_4"));
  road.driver().step(2);
  EXPECT_EQ(fashions, 1);
  EXPECT_EQ(animationOn(warehouse->getSkeleton(), 54), "trigger_4");
  road.driver().tap(boxCentre(warehouse, "warehouse-bbsborad"));
  road.driver().step(2);
  // With an empty address the opener must not be called at all, not even with an empty text.
  EXPECT_TRUE(opened.empty()) << "no page: the board is inert";
  page = "https://example.org/board";
  road.driver().tap(boxCentre(warehouse, "warehouse-bbsborad"));
  road.driver().step(2);
  EXPECT_EQ(opened, std::vector<std::string>{page});

  GameController* game = GameController::getInstance();
  // The difficulty is unlocked and the top floor raised to 31 before the door is used, and the
  // current floor is set to a known 5, so the floor read at the end can be traced to the door.
  game->setUnlockDifficulty(1, 1);
  game->setMaxFloor(1, 31, 1);
  game->setCurrentFloor(5);
  road.driver().tap(boxCentre(warehouse, "bound_3"));
  road.driver().step(2);
  EXPECT_TRUE(log.has(TownsWarehouseLayer::kBarSound));
  // The camera has to close in on the door at the given offset and zoom before the scene changes.
  expectRingAt(road, town, 0, -550, 1.7f);
  EXPECT_TRUE(road.waitFor("LoadingLayer", 5)) << "the door's light ends in the loading screen";
  // The floor is checked once the loading screen is up, since it has to be set by then for the
  // right floor to load.
  EXPECT_EQ(game->getCurrentFloor(), TownsWarehouseLayer::kTavernFloor);
  // Both hooks hold references to locals of this test, so they are cleared before it returns.
  TownsWarehouseLayer::setFashionOpener(nullptr);
  TownsWarehouseLayer::setNoticeBoardSource(nullptr, nullptr);
}
