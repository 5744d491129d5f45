// The shop street, the warehouse and the crack as the player taps them in town.
#include "BuildingFixture.h"

#include "../support/TestLanguages.h"
#include "../support/WerewolfBuff.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/BuffTableNames.h"
#include "data/DataController.h"
#include "dungeon/events/VornEventManager.h"
#include "town/TownTaskMarks.h"
#include "town/TownsInfiniteVornLayer.h"
#include "town/TownsShopLayer.h"
#include "town/TownsWarehouseLayer.h"
#include "ui/TipsFlutterManager.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Plays the town as a player would: a test reaches it through RoadDriver, usually turns to a
// building with face, taps boxes of its skeleton and steps a few frames, then reads animation
// tracks, pop-ups, dialogs and counters. The screen openers, fireworks hooks, panel opener, task
// marks and sound listener are static slots that outlive a test. They are therefore filled after
// reachTown, so that the game's own wiring does not replace them, and emptied again at the end.
// Unlock flags, floors and task states are shared in the same way, so a test sets the ones it
// depends on before tapping.
USING_NS_CC;
using namespace town_buildings;
using Kind = TownsBuildingLayer::Kind;

namespace {

// Only direct children of the running scene are looked at, which is where the street hangs its
// dialogs. A scene must be running, so call this after reachTown.
bool dialogShown()
{
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<TipsLayer*>(child)) return true;
  }
  return false;
}

// The text of the dialog shown over the street; empty without one.
std::string dialogText()
{
  // With several dialogs open, the first in child order decides the answer.
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* tip = dynamic_cast<TipsLayer*>(child)) {
      auto* content = dynamic_cast<Label*>(findNamed(tip, "Content"));
      // A dialog without a "Content" label also gives the empty string, so comparing with an
      // expected text fails in both cases.
      return content ? content->getString() : std::string();
    }
  }
  return std::string();
}

// Every numbered sound the street asks for while it lives.
struct HeardSounds {
  // The listener holds this object's address, so a HeardSounds must stay where it was built and
  // must not be copied. The destructor empties the slot, also when a failed ASSERT leaves the test
  // early.
  HeardSounds()
  {
    SoundController::setRequestListener([this](int sound) { sounds.push_back(sound); });
  }
  ~HeardSounds() { SoundController::setRequestListener({}); }
  bool heard(int sound) const { return std::find(sounds.begin(), sounds.end(), sound) != sounds.end(); }
  std::vector<int> sounds;
};

// Clears the scene of dialogs without pressing their buttons, so that the next check sees only a
// dialog opened after this point.
void closeDialogs()
{
  // The dialogs are collected first because removeFromParent changes the child list that the loop
  // is walking.
  std::vector<Node*> dialogs;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (dynamic_cast<TipsLayer*>(child)) dialogs.push_back(child);
  }
  for (Node* dialog : dialogs) dialog->removeFromParent();
}

// The world point of a named box of a pop-up that hangs on a building.
Vec2 popupBox(spine::SkeletonAnimation* popup, const char* box)
{
  // The middle of the box counts as an offset from the pop-up's position in its parent's space. A
  // pop-up at (100, 50) with a box centred on (20, 30) gives (120, 80), which the parent then
  // turns into a world point. The pop-up must still hang on its parent, so the tests check
  // getPopup before calling this.
  const Rect rect = popup->getAttachmentBoundingBox(box);
  return popup->getParent()->convertToWorldSpace(popup->getPosition() + Vec2(rect.getMidX(), rect.getMidY()));
}

// The parameter supplies the locale to play in and the code that names the saved frame.
class ShopStreetTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

}  // namespace

TEST_P(ShopStreetTest, TheKeepersPopupOpensBothCampShopsAndTheFaceChange)
{
  // The language is chosen before the driver is built and the town is reached.
  RoadDriver::useLanguage(GetParam().locale);
  std::vector<int> shops;
  int faces = 0;
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // Installed once the town is reached: the game's wiring installs its own on the way.
  TownsShopLayer::setScreens({[&](int kind, TownsShopLayer::CloseCallback onClose) {
                                // The kind is recorded and the shop reported closed at once, so
                                // the street is ready for the next tap without a real shop screen.
                                shops.push_back(kind);
                                onClose();
                              },
                              [&] { ++faces; }, nullptr, nullptr, nullptr});
  // getBuilding hands back a general building, so the cast fails with null if the slot holds
  // another type, and the ASSERT stops the test there.
  auto* street = dynamic_cast<TownsShopLayer*>(town->getBuilding(Kind::Shop));
  ASSERT_NE(street, nullptr);
  face(road, town, 1);
  // The flag picks the pop-up's opening animation: "show" while the home is locked, "show_home"
  // once it is unlocked. It has to be set before the tap that creates the pop-up.
  GameController::getInstance()->setUnlockHome(false);
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(2);
  EXPECT_EQ(animationOn(street->getSkeleton(), 51), "trigger_1");
  ASSERT_NE(street->getPopup(), nullptr);
  EXPECT_EQ(animationOn(street->getPopup(), 0), "show") << "three buttons while the home is locked";
  // The opening animation gets 30 frames to play before the screen is checked and saved.
  road.driver().step(30);
  road.expectCleanScreen("shop street pop-up");
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/shop_street_" + GetParam().code + ".png");

  road.driver().tap(popupBox(street->getPopup(), "toucharea_middle"));
  road.driver().step(2);
  // The braces make a list holding the single value 2, not a list of two zeros. The middle button
  // asks for kind 2 and the left one for kind 1, hence {2, 1} further down.
  EXPECT_EQ(shops, std::vector<int>{2});
  // The shop has already been asked for while the button's animation still plays on track 2, so
  // the pop-up outlives the press for a while.
  EXPECT_EQ(animationOn(street->getPopup(), 2), "middlebtn_trigger");
  road.driver().step(30);
  EXPECT_EQ(street->getPopup(), nullptr) << "the pop-up goes once its button's animation ended";

  // Each press uses its pop-up up, so the keeper has to be tapped again before another button can
  // be tried.
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(2);
  ASSERT_NE(street->getPopup(), nullptr);
  road.driver().tap(popupBox(street->getPopup(), "toucharea_left"));
  road.driver().step(2);
  EXPECT_EQ(shops, (std::vector<int>{2, 1}));
  // These frames let the old pop-up go; otherwise the next tap on the keeper would meet it instead
  // of opening a new one.
  road.driver().step(30);
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(2);
  ASSERT_NE(street->getPopup(), nullptr);
  road.driver().tap(popupBox(street->getPopup(), "toucharea_right"));
  road.driver().step(2);
  EXPECT_EQ(faces, 1);
  // The installed callbacks refer to the locals shops and faces, so they must be gone before the
  // test returns.
  TownsShopLayer::setScreens({});
}

// Runs the test once for each entry of kAllLanguages. The language code in the picture's name
// keeps one run from overwriting another's frame.
INSTANTIATE_TEST_SUITE_P(Languages, ShopStreetTest, ::testing::ValuesIn(test_support::kAllLanguages));

TEST(ShopStreetScreenTest, WithoutTheCampShopsThePopupSaysNotAvailableAndATapElsewhereClosesIt)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // Installed once the town is reached: the game's wiring installs its own on the way.
  TownsShopLayer::setScreens({});
  auto* street = dynamic_cast<TownsShopLayer*>(town->getBuilding(Kind::Shop));
  ASSERT_NE(street, nullptr);
  face(road, town, 1);
  GameController::getInstance()->setUnlockHome(true);
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(2);
  ASSERT_NE(street->getPopup(), nullptr);
  EXPECT_EQ(animationOn(street->getPopup(), 0), "show_home") << "the home is unlocked, the house not yet";
  road.driver().tap(popupBox(street->getPopup(), "toucharea_left"));
  road.driver().step(2);
  // With no shop opener installed, the press is answered by a fluttering tip instead of a screen.
  EXPECT_NE(road.driver().findNode(TipsFlutterManager::kNodeName), nullptr);
  EXPECT_EQ(animationOn(street->getPopup(), 2), "leftbtn_home_trigger");
  road.driver().step(30);
  road.driver().tap(boxCentre(street, "bound_1"));
  road.driver().step(2);
  ASSERT_NE(street->getPopup(), nullptr);
  // Listening starts only now, so sounds from the earlier presses cannot count towards the checks
  // below.
  HeardSounds heard;
  // One tap does two things here: it closes the open pop-up and it also reaches the fireworks spot
  // underneath.
  road.driver().tap(boxCentre(street, "bound_boom"));
  road.driver().step(2);
  EXPECT_EQ(street->getPopup(), nullptr);
  EXPECT_EQ(dialogText(), LocalString::getLocalString("5192268")) << "the fireworks wait for the tiger's task";
  // A refused launch plays "trigger_6" with sound 2065; a real one plays "trigger_5" with sound
  // 2064, as the fireworks tests show.
  EXPECT_EQ(animationOn(street->getSkeleton(), 102), "trigger_6");
  EXPECT_TRUE(heard.heard(2065));
  EXPECT_FALSE(heard.heard(2064));
  closeDialogs();
}

TEST(ShopStreetScreenTest, AWerewolfIsRefusedTheFaceChangeWithItsTip)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  int faces = 0;
  // Only the face change has an opener here, so the counter moves for nothing but an accepted
  // press on the right button.
  TownsShopLayer::setScreens({nullptr, [&faces] { ++faces; }, nullptr, nullptr, nullptr});
  auto* street = dynamic_cast<TownsShopLayer*>(town->getBuilding(Kind::Shop));
  ASSERT_NE(street, nullptr);
  face(road, town, 1);
  test_support::becomeWerewolf();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Makes sure the buff really took hold; without it the refusal below would prove nothing.
  ASSERT_TRUE(buffs->getTransformIntoWerewolf());
  // Opens the keeper's pop-up and presses its right button. A failed ASSERT in here leaves only
  // the lambda, so the test itself carries on after it.
  const auto pressFaceChange = [&] {
    road.driver().tap(boxCentre(street, "bound_1"));
    road.driver().step(2);
    ASSERT_NE(street->getPopup(), nullptr);
    road.driver().tap(popupBox(street->getPopup(), "toucharea_right"));
    road.driver().step(2);
  };
  pressFaceChange();
  EXPECT_EQ(faces, 0);
  TipsLayer* tip = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* each = dynamic_cast<TipsLayer*>(child)) tip = each;
  }
  // Finding the dialog and its label in separate steps lets a failure tell a missing dialog from a
  // wrong text, which dialogText cannot do.
  ASSERT_NE(tip, nullptr);
  auto* content = dynamic_cast<Label*>(findNamed(tip, "Content"));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->getString(), LocalString::getLocalString("700158"));
  closeDialogs();
  // The refused press still used its pop-up up; it needs these frames to vanish before the second
  // press.
  road.driver().step(30);
  // The same press is repeated with the buff as the only difference, so the count going from 0 to
  // 1 ties the refusal to the werewolf form.
  buffs->removeBuff(test_support::kWerewolfBuff, 208);
  ASSERT_FALSE(buffs->getTransformIntoWerewolf());
  pressFaceChange();
  EXPECT_EQ(faces, 1);
  EXPECT_FALSE(dialogShown());
  // The buff table overrides are shared as well and would otherwise reach the next test.
  BuffTables::clearOverrides();
  TownsShopLayer::setScreens({});
}

TEST(ShopStreetScreenTest, WhileTheFireworksRunTheSpotLaunchesAndTheFigureOpensTheirScreen)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  bool running = false;
  int launches = 0;
  int screens = 0;
  // The first hook reads the local running, so flipping that variable later opens the show without
  // installing anything again. The third one counts launches and returns the drawn outcome: the
  // first launch gives 1 % 8 = 1, the eighth 8 % 8 = 0.
  TownsShopLayer::setFireworks({[&running] { return running; }, [] { return std::string("1d 02:03:04"); },
                                [&launches] { return ++launches % 8; }, nullptr});
  TownsShopLayer::Screens installed;
  installed.fireworks = [&screens] { ++screens; };
  TownsShopLayer::setScreens(installed);
  auto* street = dynamic_cast<TownsShopLayer*>(town->getBuilding(Kind::Shop));
  ASSERT_NE(street, nullptr);
  face(road, town, 1);
  GameController::getInstance()->setUnlockHome(false);
  // With the tiger's task done, the spot gets past the refusal "5192268" and on to the question
  // whether the fireworks are running. The marks are refreshed after the change so that the street
  // takes it in.
  DataController::setTigerTaskCompleteType(true);
  street->refreshTaskMarks();

  HeardSounds heard;
  road.driver().tap(boxCentre(street, "bound_boom"));
  road.driver().step(2);
  EXPECT_EQ(dialogText(), LocalString::getLocalString("5192270")) << "no fireworks activity: the show is closed";
  // A closed show draws no outcome and plays neither the launch sound nor the refusal sound.
  EXPECT_EQ(launches, 0);
  EXPECT_FALSE(heard.heard(2064));
  EXPECT_FALSE(heard.heard(2065));
  closeDialogs();
  road.driver().tap(boxCentre(street, "bound_ns"));
  road.driver().step(2);
  EXPECT_EQ(dialogText(), LocalString::getLocalString("5192270")) << "nor does the figure open their screen";
  EXPECT_EQ(screens, 0);
  closeDialogs();

  running = true;
  road.driver().tap(boxCentre(street, "bound_boom"));
  road.driver().step(2);
  EXPECT_TRUE(heard.heard(2064));
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(street->getFireworksOutcome(), 1);
  EXPECT_EQ(animationOn(street->getSkeleton(), 102), "trigger_5");
  // Shows the display directly instead of waiting for the animation to reach it; the outcome drops
  // from 1 to 0, so one draw is shown once.
  street->showFireworksDisplay();
  EXPECT_EQ(street->getFireworksOutcome(), 0) << "the display uses the outcome up";
  EXPECT_NE(road.driver().findNode("TownFireworksDisplay"), nullptr);
  road.driver().tap(boxCentre(street, "bound_ns"));
  road.driver().step(2);
  EXPECT_EQ(screens, 1);
  // Outcome 7, the highest that % 8 can give, has a display, while 8 has none and yields null.
  // Comparing with a std::string compares the letters, not the addresses.
  EXPECT_EQ(TownsShopLayer::displayOf(7), std::string("level_3_4"));
  EXPECT_EQ(TownsShopLayer::displayOf(8), nullptr);
  DataController::setTigerTaskCompleteType(false);
  TownsShopLayer::setFireworks({});
  TownsShopLayer::setScreens({});
}

TEST(WarehouseScreenTest, TheDoorAndTheSpaceAboveOpenThePanelAndTheBarWaitsForFloor31)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // Set after the game's wiring, which installs the real panel.
  int panels = 0;
  TownsWarehouseLayer::CloseCallback close;
  TownsWarehouseLayer::setPanelOpener([&](TownsWarehouseLayer::CloseCallback onClose) {
    ++panels;
    // The callback is kept instead of called, so the test decides when the panel closes and can
    // look at the door on either side of that moment.
    close = std::move(onClose);
  });
  auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(Kind::Warehouse));
  ASSERT_NE(warehouse, nullptr);
  face(road, town, 3);
  // The box is measured in the skeleton and used as a point of the warehouse's own space. With the
  // door's top at 200 the tap lands at 280, and convertToWorldSpace takes care of the building's
  // turn.
  const Rect door = warehouse->getSkeleton()->getAttachmentBoundingBox("bound_1");
  // 80 points above the door's top, in the building's own (turned) space.
  road.driver().tap(warehouse->convertToWorldSpace(Vec2(door.getMidX(), door.getMaxY() + 80)));
  road.driver().step(2);
  EXPECT_EQ(panels, 1);
  EXPECT_NE(animationOn(warehouse->getSkeleton(), 51), "trigger_1") << "the widened part opens without the trigger";
  // Calling an empty std::function throws, so the test first makes sure that the opener received a
  // callback.
  ASSERT_TRUE(close);
  close();
  EXPECT_EQ(animationOn(warehouse->getSkeleton(), TownsWarehouseLayer::kCloseTrack), "default_5");
  // A tap on the door itself opens the panel too, but this time with "trigger_1" on track 51.
  road.driver().tap(boxCentre(warehouse, "bound_1"));
  road.driver().step(2);
  EXPECT_EQ(panels, 2);
  EXPECT_EQ(animationOn(warehouse->getSkeleton(), 51), "trigger_1");

  // The greedy bar needs floor 31 counted as (unlocked difficulty - 1) * 100 + its deepest floor:
  // with difficulty 1 unlocked, 20 floors there and 15 on difficulty 2 count as 20.
  GameController* game = GameController::getInstance();
  // The sum is (1 - 1) * 100 + 20 = 20, below 31, so the bar answers with a dialog. The 15 floors
  // on difficulty 2 add nothing while that difficulty is locked.
  game->setUnlockDifficulty(1, 1);
  game->setMaxFloor(1, 20, 1);
  game->setMaxFloor(1, 15, 2);
  road.driver().tap(boxCentre(warehouse, "bound_3"));
  road.driver().step(2);
  EXPECT_TRUE(dialogShown());
  closeDialogs();
  // (1 - 1) * 100 + 30 = 30, the largest count that is still refused.
  game->setMaxFloor(1, 30, 1);
  road.driver().tap(boxCentre(warehouse, "bound_3"));
  road.driver().step(2);
  EXPECT_TRUE(dialogShown()) << "floor 30 is one short";
  closeDialogs();
  // Difficulty 2 unlocked with no floor there yet counts as 100.
  game->setMaxFloor(1, 0, 1);
  // Both floors are now 0, so only the unlocked difficulty can open the bar: (2 - 1) * 100 + 0 =
  // 100, well over 31.
  game->setMaxFloor(1, 0, 2);
  game->setUnlockDifficulty(1, 2);
  road.driver().tap(boxCentre(warehouse, "bound_3"));
  road.driver().step(10);
  EXPECT_FALSE(dialogShown());
  EXPECT_NE(road.driver().findNode("DoorLight"), nullptr) << "the door opens onto the bar";
  // The bar's door must not open the warehouse panel as well, so the count stays at 2.
  EXPECT_EQ(panels, 2);
  // The opener refers to the locals panels and close, so it is taken out before they go.
  TownsWarehouseLayer::setPanelOpener(nullptr);
}

TEST(WarehouseScreenTest, TheBarDoorOpensAtFloor31OfTheFirstDifficulty)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // An opener that does nothing keeps the real panel out of this test.
  TownsWarehouseLayer::setPanelOpener([](TownsWarehouseLayer::CloseCallback) {});
  auto* warehouse = dynamic_cast<TownsWarehouseLayer*>(town->getBuilding(Kind::Warehouse));
  ASSERT_NE(warehouse, nullptr);
  face(road, town, 3);
  GameController* game = GameController::getInstance();
  game->setUnlockDifficulty(1, 1);
  // (1 - 1) * 100 + 31 = 31, the smallest count that opens the bar; together with the refusal at
  // 30 it pins the limit from both sides.
  game->setMaxFloor(1, 31, 1);
  road.driver().tap(boxCentre(warehouse, "bound_3"));
  road.driver().step(10);
  EXPECT_FALSE(dialogShown()) << "31 floors are enough";
  EXPECT_NE(road.driver().findNode("DoorLight"), nullptr);
  TownsWarehouseLayer::setPanelOpener(nullptr);
}

// The spot's boom shows the drawn display; each of its "sound_N" bursts plays sound N.
TEST(ShopStreetScreenTest, TheFireworksDisplayPlaysTheSoundEachBurstNames)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // The draw is fixed at 7, so the display is known beforehand to be "level_3_4" and its bursts
  // can be counted.
  TownsShopLayer::setFireworks({[] { return true; }, [] { return std::string("1d 02:03:04"); }, [] { return 7; }, nullptr});
  auto* street = dynamic_cast<TownsShopLayer*>(town->getBuilding(Kind::Shop));
  ASSERT_NE(street, nullptr);
  face(road, town, 1);
  GameController::getInstance()->setUnlockHome(false);
  DataController::setTigerTaskCompleteType(true);
  street->refreshTaskMarks();
  // The destructor takes the listener out even if an ASSERT ends the test early. It is declared
  // after road, so it goes first, while the driver still exists.
  struct Sounds {
    Sounds() { SoundController::setRequestListener([this](int sound) { heard.push_back(sound); }); }
    ~Sounds() { SoundController::setRequestListener(nullptr); }
    std::vector<int> heard;
  } log;
  std::vector<int>& sounds = log.heard;
  road.driver().tap(boxCentre(street, "bound_boom"));
  road.driver().step(2);
  EXPECT_EQ(animationOn(street->getSkeleton(), 102), "trigger_5");
  // The spot's "boom" event shows the display of the drawn outcome.
  ASSERT_TRUE(road.waitFor("TownFireworksDisplay", 3));
  Node* display = road.driver().findNode("TownFireworksDisplay");
  EXPECT_EQ(animationOn(dynamic_cast<spine::SkeletonAnimation*>(display), 0), "level_3_4");
  // Stops as soon as the display is gone; the limit of 300 frames turns a display that never ends
  // into a failed check instead of an endless loop.
  for (int frame = 0; frame < 300 && road.driver().findNode("TownFireworksDisplay"); ++frame) road.driver().step(1);
  EXPECT_EQ(road.driver().findNode("TownFireworksDisplay"), nullptr) << "the display removes itself at its end";
  // level_3_4 bursts "sound_2066" once and "sound_2067" twice.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 2066), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 2067), 2);
  DataController::setTigerTaskCompleteType(false);
  TownsShopLayer::setFireworks({});
}

TEST(CrackScreenTest, TheKeepersDailyTaskMarksTheCrackAndAFinishedEventMarksItComplete)
{
  std::vector<std::string> guideposts;
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // Installed once the town is reached: the game's wiring installs its own on the way.
  TownTaskMarks::install({nullptr, nullptr, [&](const std::string& entry) { guideposts.push_back(entry); }, nullptr});
  auto* crack = dynamic_cast<TownsInfiniteVornLayer*>(town->getBuilding(Kind::InfiniteVorn));
  ASSERT_NE(crack, nullptr);
  DataController::setSartosTaskID("2810001_1");
  DataController::setTownsEventObjectID(TownsInfiniteVornLayer::kFinishedCrackEvent);
  // Drops whatever was reported before, so the list compared below comes from this one refresh.
  guideposts.clear();
  crack->refreshTaskMarks();
  auto* daily = dynamic_cast<Sprite*>(crack->getChildByTag(TownsInfiniteVornLayer::kEndlessMarkTag));
  ASSERT_NE(daily, nullptr);
  // Having a mark under the tag is not enough: it must also show the everyday-task picture.
  EXPECT_TRUE(daily->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_task_everyday.png")));
  EXPECT_NE(crack->getChildByTag(TownsInfiniteVornLayer::kCrackMarkTag), nullptr);
  // The comparison covers the order too: the daily mark is reported before the finished event.
  EXPECT_EQ(guideposts, (std::vector<std::string>{"5|dailyComplete", "5|complete"}));
  // Takes both reasons away and refreshes again, since a refresh has to remove old marks as well
  // as add new ones. It also resets the shared task state for later tests.
  DataController::setSartosTaskID("");
  DataController::setTownsEventObjectID(0);
  crack->refreshTaskMarks();
  EXPECT_EQ(crack->getChildByTag(TownsInfiniteVornLayer::kEndlessMarkTag), nullptr);
  EXPECT_EQ(crack->getChildByTag(TownsInfiniteVornLayer::kCrackMarkTag), nullptr);
  TownTaskMarks::install({});
}

TEST(CrackScreenTest, TheEndlessKeepersPopupOpensTheEntryAndClosesOnTheSameTouch)
{
  int entries = 0;
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // Installed once the town is reached: the game's wiring installs its own on the way.
  TownsInfiniteVornLayer::setScreens({[&] { ++entries; }, nullptr, nullptr});
  auto* crack = dynamic_cast<TownsInfiniteVornLayer*>(town->getBuilding(Kind::InfiniteVorn));
  ASSERT_NE(crack, nullptr);
  face(road, town, 5);
  // While the duplicate is locked, the tap brings up no pop-up; the same tap is repeated after
  // unlocking, so the flag alone makes the difference.
  GameController::getInstance()->setUnlockDailyDuplicate(false);
  road.driver().tap(boxCentre(crack, "bound_1"));
  road.driver().step(2);
  EXPECT_EQ(crack->getEndlessPopup(), nullptr) << "the daily duplicate is still locked";
  GameController::getInstance()->setUnlockDailyDuplicate(true);
  road.driver().tap(boxCentre(crack, "bound_1"));
  road.driver().step(2);
  ASSERT_NE(crack->getEndlessPopup(), nullptr);
  road.driver().tap(popupBox(crack->getEndlessPopup(), "toucharea_left"));
  road.driver().step(2);
  EXPECT_EQ(entries, 1);
  // Unlike the shop street's pop-up, which stays until its button's animation has ended, this one
  // is gone within the two frames after the touch.
  EXPECT_EQ(crack->getEndlessPopup(), nullptr);
  TownsInfiniteVornLayer::setScreens({});
}
