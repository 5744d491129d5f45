// The crack's two keepers and its town events as the player taps them: the pet keeper's pop-up
// follows the expeditions, a keeper with a task opens its event with the camera on him, the crack
// itself opens the day's town event or counts down, and the plot's event waits at the crack.
#include "../support/WindowFrame.h"
#include "BuildingFixture.h"

#include "data/DataController.h"
#include "town/TownTaskMarks.h"
#include "town/TownsInfiniteVornLayer.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

USING_NS_CC;
using namespace town_buildings;

namespace {

TownsInfiniteVornLayer* crackOf(TownsRootLayer* town)
{
  return dynamic_cast<TownsInfiniteVornLayer*>(town->getBuilding(TownsBuildingLayer::Kind::InfiniteVorn));
}

// The town reached and turned to the crack; null when either is missing.
TownsInfiniteVornLayer* facedCrack(RoadDriver& road)
{
  TownsRootLayer* town = reachTown(road);
  TownsInfiniteVornLayer* crack = town ? crackOf(town) : nullptr;
  if (crack) face(road, town, 5);
  return crack;
}

// A point of a pop-up's box in the space of the building it hangs on.
Vec2 popupPoint(spine::SkeletonAnimation* popup, const char* box)
{
  const Rect rect = popup->getAttachmentBoundingBox(box);
  return popup->getPosition() + Vec2(rect.getMidX(), rect.getMidY());
}

}  // namespace

TEST(CrackKeepersTest, ThePetKeepersPopupFollowsTheExpeditionsAndStaysUntilItsButtonEnds)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  int preparations = 0;
  int expeditions = 0;
  std::vector<int> guides;
  // Installed once the town is reached: the game's wiring installs its own on the way.
  TownsInfiniteVornLayer::setScreens({nullptr, [&] { ++preparations; }, [&] { ++expeditions; }});
  GuideHooks::setNoviceGuide([&guides](int id, const Vec2&) { guides.push_back(id); });
  DataController::setIsFinishGuide(TownsInfiniteVornLayer::kPetGuide, false);
  TownsInfiniteVornLayer* crack = crackOf(town);
  ASSERT_NE(crack, nullptr);
  face(road, town, 5);
  GameController* game = GameController::getInstance();
  game->setUnlockPet(false);
  road.driver().tap(boxCentre(crack, "bound_2"));
  road.driver().step(2);
  EXPECT_EQ(crack->getPetPopup(), nullptr) << "the pets are still locked";
  EXPECT_EQ(animationOn(crack->getSkeleton(), 52), "trigger_2") << "the base still plays the trigger";
  EXPECT_EQ(road.driver().findNode(TipsFlutterManager::kNodeName), nullptr) << "no other screen answers the keeper";

  game->setUnlockPet(true);
  game->setUnlockPetExplore(false);
  road.driver().tap(boxCentre(crack, "bound_2"));
  road.driver().step(2);
  spine::SkeletonAnimation* popup = crack->getPetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(animationOn(popup, 0), "show1");
  EXPECT_TRUE(guides.empty()) << "the guide waits for the show animation";
  road.driver().step(30);
  EXPECT_EQ(guides, std::vector<int>{TownsInfiniteVornLayer::kPetGuide});
  // Without expeditions their button is not shown and cannot be hit.
  const Vec2 expedition = popupPoint(popup, "toucharea_left01");
  EXPECT_TRUE(crack->pressAt(expedition));
  EXPECT_EQ(expeditions, 0);
  EXPECT_EQ(crack->getPetPopup(), nullptr) << "a touch outside the crack closes it";

  road.driver().tap(boxCentre(crack, "bound_2"));
  road.driver().step(2);
  popup = crack->getPetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(crack->pressAt(popupPoint(popup, "toucharea_left02"))) << "the button leaves the touch unclaimed";
  EXPECT_EQ(preparations, 1);
  EXPECT_EQ(animationOn(popup, TownsInfiniteVornLayer::kButtonTrack), "btn_trigger");
  road.driver().step(5);
  EXPECT_EQ(crack->getPetPopup(), popup) << "open until its button's animation ends";
  road.driver().step(30);
  EXPECT_EQ(crack->getPetPopup(), nullptr);

  game->setUnlockPetExplore(true);
  road.driver().tap(boxCentre(crack, "bound_2"));
  road.driver().step(2);
  popup = crack->getPetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(animationOn(popup, 0), "show2");
  EXPECT_FALSE(crack->pressAt(popupPoint(popup, "toucharea_left02")));
  EXPECT_EQ(animationOn(popup, TownsInfiniteVornLayer::kButtonTrack), "leftbtn_trigger");
  EXPECT_EQ(preparations, 2);
  road.driver().step(40);
  road.driver().tap(boxCentre(crack, "bound_2"));
  road.driver().step(2);
  popup = crack->getPetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(crack->pressAt(popupPoint(popup, "toucharea_left01")));
  EXPECT_EQ(animationOn(popup, TownsInfiniteVornLayer::kButtonTrack), "rightbtn_trigger");
  EXPECT_EQ(expeditions, 1);
  GuideHooks::setNoviceGuide(nullptr);
  TownsInfiniteVornLayer::setScreens({});
}

TEST(CrackKeepersTest, AKeeperWithATaskOpensItsEventWithTheCameraOnHim)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownTaskMarks::install({[](int npc) { return npc == TownsInfiniteVornLayer::kPetNpc ? 2810005 : 0; },
                          [](const std::string&) { return std::string("ui_task_new.png"); }, nullptr, nullptr});
  TownsInfiniteVornLayer* crack = crackOf(town);
  ASSERT_NE(crack, nullptr);
  face(road, town, 5);
  crack->refreshTaskMarks();
  GameController::getInstance()->setUnlockPet(true);
  GameController::getInstance()->setUnlockDailyDuplicate(true);
  road.driver().tap(boxCentre(crack, "bound_2"));
  road.driver().step(2);
  EXPECT_EQ(crack->getPetPopup(), nullptr) << "the task wins over the pop-up";
  EventLayer* dialog = eventDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getEventId(), 2810005);
  expectRingAt(road, town, 100, 50, 1.2f);
  dialog->removeFromParent();

  // The endless keeper has no task: his pop-up, and its guide once shown.
  std::vector<int> guides;
  GuideHooks::setNoviceGuide([&guides](int id, const Vec2&) { guides.push_back(id); });
  DataController::setIsFinishGuide(TownsInfiniteVornLayer::kEndlessGuide, false);
  road.driver().tap(boxCentre(crack, "bound_1"));
  road.driver().step(40);
  EXPECT_NE(crack->getEndlessPopup(), nullptr);
  EXPECT_EQ(guides, std::vector<int>{TownsInfiniteVornLayer::kEndlessGuide});
  EXPECT_EQ(eventDialog(), nullptr);
  GuideHooks::setNoviceGuide(nullptr);
  TownTaskMarks::install({});
}

TEST(CrackKeepersTest, TheCrackOpensTheFirstTownEventThenCountsDownOnceTheDayIsUsed)
{
  RoadDriver road;
  TownsInfiniteVornLayer* crack = facedCrack(road);
  ASSERT_NE(crack, nullptr);
  TownsRootLayer* town = TownsRootLayer::getInstance();
  DataController::setIsFirstTownsEvent(true);
  DataController::setTownsEventObjectID(0);
  DataController::setTownsEventNum(0);
  road.driver().tap(boxCentre(crack, "bound_3"));
  road.driver().step(2);
  EXPECT_NE(animationOn(crack->getSkeleton(), 53), "trigger_3") << "a tap on the crack skips the base's trigger";
  EventLayer* dialog = eventDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getEventId(), 2990001) << "the first town event";
  EXPECT_EQ(DataController::getTownsEventNum(), 1);
  expectRingAt(road, town, 0, 0, 1.2f);
  dialog->close();
  road.driver().step(40);

  // The day's three events used and none pending: the count-down to the next day.
  DataController::setTownsEventObjectID(0);
  DataController::setTownsEventNum(3);
  road.driver().tap(boxCentre(crack, "bound_3"));
  road.driver().step(2);
  EXPECT_EQ(eventDialog(), nullptr);
  EXPECT_NE(road.driver().findNode("CrackCountdown"), nullptr);
  EXPECT_EQ(DataController::getTownsEventObjectID(), 0);
}

TEST(CrackKeepersTest, TheCountDownReadsTheTimeLeftOfTheUtcDayAndIsRewrittenEverySecond)
{
  RoadDriver road;
  TownsInfiniteVornLayer* crack = facedCrack(road);
  ASSERT_NE(crack, nullptr);
  constexpr long long kMidnight = 1767225600;  // a UTC midnight
  // 3725 s of the server's day left; a stored local time ahead of the clock counts as none elapsed.
  DataController::setNetWorkTime(kMidnight - 1 - 3725);
  DataController::setNetworkLocalTime(MyUtil::getCurrentTimeLong() + 1000);
  DataController::setTownsEventTime(kMidnight - 1 - 3725);  // the day's three events were used today
  DataController::setTownsEventObjectID(0);
  DataController::setTownsEventNum(3);
  road.driver().tap(boxCentre(crack, "bound_3"));
  road.driver().step(2);
  Node* tips = road.driver().findNode("CrackCountdown");
  ASSERT_NE(tips, nullptr);
  auto* content = dynamic_cast<Label*>(findNamed(tips, "Content"));
  ASSERT_NE(content, nullptr);
  // "700038" and the clock of the seconds left.
  const std::string prefix = LocalString::getLocalString("700038");
  const auto shownSeconds = [&]() -> int {
    const std::string text = content->getString();
    if (text.size() != prefix.size() + 8 || text.compare(0, prefix.size(), prefix) != 0) return -1;
    int h = 0, m = 0, sec = 0;
    if (std::sscanf(text.c_str() + prefix.size(), "%2d:%2d:%2d", &h, &m, &sec) != 3) return -1;
    return h * 3600 + m * 60 + sec;
  };
  EXPECT_EQ(shownSeconds(), 3725) << content->getString();
  // A minute left now: the text follows within the second. Each new server time keeps its stored
  // local time ahead of the clock, so only the scheduler's seconds count, however slow the run.
  DataController::setNetWorkTime(kMidnight - 1 - 60);
  DataController::setNetworkLocalTime(MyUtil::getCurrentTimeLong() + 1000);
  road.driver().step(50);
  EXPECT_EQ(shownSeconds(), 3725) << "not before the second is up";
  road.driver().step(12);
  EXPECT_EQ(shownSeconds(), 60) << content->getString();
  DataController::setNetWorkTime(kMidnight - 1 - 1000);
  DataController::setNetworkLocalTime(MyUtil::getCurrentTimeLong() + 1000);
  road.driver().step(60);
  EXPECT_EQ(shownSeconds(), 1000) << "and again every second: " << content->getString();
}

TEST(CrackKeepersTest, APendingCrackEventOpensAgainAndNoNewOneIsPickedOverIt)
{
  RoadDriver road;
  TownsInfiniteVornLayer* crack = facedCrack(road);
  ASSERT_NE(crack, nullptr);
  // The first town event is pending and a pick is still allowed today.
  DataController::setIsFirstTownsEvent(false);
  DataController::setTownsEventObjectID(2990001);
  DataController::setTownsEventNum(0);
  road.driver().tap(boxCentre(crack, "bound_3"));
  road.driver().step(2);
  EventLayer* dialog = eventDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getEventId(), 2990001);
  EXPECT_EQ(DataController::getTownsEventObjectID(), 2990001);
  EXPECT_EQ(DataController::getTownsEventNum(), 0) << "no event of the day was used by a pick";
}

TEST(CrackKeepersTest, AnEventThePlotLeftAtTheCrackBecomesItsPendingEvent)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsInfiniteVornLayer* crack = crackOf(town);
  ASSERT_NE(crack, nullptr);
  DataController::setTownsEventObjectID(0);
  DataController::setCrackEventID(std::to_string(TownsInfiniteVornLayer::kFinishedCrackEvent));
  crack->refreshTaskMarks();
  EXPECT_EQ(DataController::getTownsEventObjectID(), TownsInfiniteVornLayer::kFinishedCrackEvent);
  EXPECT_NE(crack->getChildByTag(TownsInfiniteVornLayer::kCrackMarkTag), nullptr);
  DataController::setCrackEventID("");
  DataController::setTownsEventObjectID(0);
  crack->refreshTaskMarks();
  EXPECT_EQ(DataController::getTownsEventObjectID(), 0) << "nothing left: nothing pending";
  EXPECT_EQ(crack->getChildByTag(TownsInfiniteVornLayer::kCrackMarkTag), nullptr);
}

TEST(CrackKeepersTest, OneTapOnTheCrackReachedByTurningTheRingOpensItsEvent)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  TownsInfiniteVornLayer* crack = crackOf(town);
  ASSERT_NE(crack, nullptr);
  DataController::setIsFirstTownsEvent(true);
  DataController::setTownsEventObjectID(0);
  DataController::setTownsEventNum(0);
  // A quick flick to the right turns the ring back one building, from the gate round to the crack.
  road.driver().touchDown(Vec2(200, 600));
  road.driver().step(3);
  road.driver().touchMove(Vec2(320, 600));
  road.driver().touchUp(Vec2(320, 600));
  road.driver().step(120);
  ASSERT_EQ(town->ring().index(), 5);
  // Pressed for a few frames, as a mouse click is.
  const Vec2 at = boxCentre(crack, "bound_3");
  road.driver().touchDown(at);
  road.driver().step(6);
  road.driver().touchUp(at);
  road.driver().step(2);
  EventLayer* dialog = eventDialog();
  ASSERT_NE(dialog, nullptr) << "the first tap opens the crack's event";
  EXPECT_EQ(dialog->getEventId(), 2990001);
  EXPECT_FALSE(dialog->getDescriptionText().empty()) << "the first event says what it is";
  ASSERT_EQ(dialog->getShownOptions().size(), 1u);
  // Its one option, then the leave button, ends the pending event: the crack is free again.
  road.driver().step(60);
  ASSERT_TRUE(dialog->chooseOption(dialog->getShownOptions().front()));
  road.driver().step(60);
  EXPECT_NE(DataController::getTownsEventObjectID(), 2990001) << "the result waits for the leave button";
  dialog->close();
  road.driver().step(60);
  EXPECT_EQ(DataController::getTownsEventObjectID(), 0);
  EXPECT_EQ(eventDialog(), nullptr);
}

// The marks and pop-ups hang above the keepers and the crack; an iPad screen moves them all by
// (-70, 60). The back key's pop-up close takes the endless keeper's pop-up only.
TEST(CrackKeepersTest, MarksAndPopupsHangAboveTheKeepersAndMoveOnAnIPadScreen)
{
  RoadDriver road;
  TownsInfiniteVornLayer* crack = facedCrack(road);
  ASSERT_NE(crack, nullptr);
  TownsInfiniteVornLayer::setScreens({[] {}, [] {}, [] {}});
  GameController* game = GameController::getInstance();
  game->setUnlockDailyDuplicate(true);
  game->setUnlockPet(true);
  DataController::setSartosTaskID("2810001_1");
  DataController::setTownsEventObjectID(TownsInfiniteVornLayer::kFinishedCrackEvent);
  test_support::WindowFrame window;
  struct Case {
    const char* screen;
    Size frame;
    Vec2 shift;
  };
  for (const Case& c : {Case{"a phone", window.frame(), Vec2::ZERO}, Case{"an iPad", Size(768, 1024), Vec2(-70, 60)}}) {
    window.use(c.frame, window.design(), window.policy());
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    crack->refreshTaskMarks();
    Node* endless = crack->getChildByTag(TownsInfiniteVornLayer::kEndlessMarkTag);
    Node* finished = crack->getChildByTag(TownsInfiniteVornLayer::kCrackMarkTag);
    ASSERT_TRUE(endless && finished) << c.screen;
    EXPECT_EQ(endless->getPosition(), Vec2(W - 420, H / 2 - 130 + 450) + c.shift) << c.screen;
    EXPECT_EQ(finished->getPosition(), Vec2(W - 592.5f, H / 2 + 110 + 450) + c.shift) << c.screen;
    EXPECT_EQ(endless->getLocalZOrder(), 999);

    crack->tapAreas(crack->convertToNodeSpace(boxCentre(crack, "bound_2")));
    spine::SkeletonAnimation* pet = crack->getPetPopup();
    ASSERT_NE(pet, nullptr) << c.screen;
    EXPECT_EQ(pet->getPosition(), Vec2(W - 765, H / 2 - 150 + 450) + c.shift) << c.screen;
    EXPECT_FALSE(crack->closePopup()) << "the pet keeper's pop-up is not the key's to close";
    EXPECT_EQ(crack->getPetPopup(), pet);
    crack->tapAreas(crack->convertToNodeSpace(boxCentre(crack, "bound_1")));
    spine::SkeletonAnimation* endlessPopup = crack->getEndlessPopup();
    ASSERT_NE(endlessPopup, nullptr) << c.screen;
    EXPECT_EQ(endlessPopup->getPosition(), Vec2(W - 420, H / 2 - 150 + 450) + c.shift) << c.screen;
    EXPECT_EQ(endlessPopup->getLocalZOrder(), 999);
    EXPECT_TRUE(crack->closePopup());
    EXPECT_EQ(crack->getEndlessPopup(), nullptr);
    EXPECT_EQ(endlessPopup->getParent(), nullptr);
    EXPECT_EQ(crack->getPetPopup(), pet) << "the other pop-up stays";
    EXPECT_FALSE(crack->closePopup());
    crack->pressAt(Vec2(-5000, -5000));
    EXPECT_EQ(crack->getPetPopup(), nullptr) << "a touch outside the crack closes the rest";
  }
  DataController::setSartosTaskID("");
  DataController::setTownsEventObjectID(0);
  TownsInfiniteVornLayer::setScreens({});
}
