// The mission building, the NPC figures with their menus and what reaching them opens, and the
// event dialog of a camp NPC's task, as the player meets them in every language.
#include "TownScreenSupport.h"
#include "../support/LogCapture.h"
#include "../support/TestLanguages.h"

#include "app/LoadingLayer.h"
#include "chance/GachaLayer.h"
#include "minigames/SpinnerLayer.h"
#include "quests/NotesRootLayer.h"
#include "data/DataController.h"
#include "dungeon/model/MapManager.h"
#include "hero/AttributeStoneLayer.h"
#include "hero/HeroData.h"
#include "quests/AchievementManager.h"
#include "dungeon/events/VornEventManager.h"
#include "state/GameController.h"
#include "town/EventLayer.h"
#include "town/NPCMenuLayer.h"
#include "town/NPCNode.h"
#include "town/NPCTrainMenuLayer.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownScreens.h"
#include "town/TownsMissionLayer.h"
#include "ui/SoundController.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>

// Drives the running game to the town or its start screen with a RoadDriver, then taps, drags or
// calls handlers on live nodes and checks the scene tree, the managers and the animation tracks.
// The TownNpcScreens tests run once per language and pick the locale before the driver is built,
// while the plain tests run once. A few NpcNodeTest cases need no game and check only the id,
// placement and idle rules of NPCNode. Progress, the sound listener and installed screens live in
// shared singletons, so a test sets what it depends on before the call that reads it, and
// callbacks that write to its locals must be taken out before those locals go.
USING_NS_CC;
using namespace townscreen;

namespace {

// The centre comes back in the coordinates getAttachmentBoundingBox uses. Callers add the
// building's position for tapAt and tapBuildingAt, or pass it through convertToWorldSpace for a
// tap sent by the driver. Mixing the two up aims at another place.
Vec2 boxCentre(spine::SkeletonAnimation* skeleton, const std::string& box)
{
  const Rect rect = skeleton->getAttachmentBoundingBox(box);
  return Vec2(rect.getMidX(), rect.getMidY());
}

// Walks the tree depth first and counts the root too, so a tip is found at whatever depth it was
// added. The root must not be null. Tests compare the count before and after an action, which
// keeps tips already on screen from mattering.
int countTips(Node* root)
{
  int count = dynamic_cast<TipsLayer*>(root) ? 1 : 0;
  for (Node* child : root->getChildren()) count += countTips(child);
  return count;
}

using test_support::showsText;

// Looks at direct children only and returns the first one that is a Screen or derives from it, or
// null. Since deeper nodes are ignored, a hit also proves that the screen was added to this very
// parent.
template <typename Screen>
Screen* childOf(Node* parent)
{
  for (Node* child : parent->getChildren()) {
    if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
  }
  return nullptr;
}

// Creates the output folder first so the picture has somewhere to go; an existing folder is no
// error. The name "mission" and a code "xx" give "mission_xx.png" in that folder, so languages do
// not overwrite each other.
std::string output(const std::string& name, const char* code)
{
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  return std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + code + ".png";
}

// Holds no state of its own: the parameter supplies the locale for the game and the code for
// picture names.
class TownNpcScreens : public ::testing::TestWithParam<test_support::TestLanguage> {};

}  // namespace

TEST_P(TownNpcScreens, TheMissionBuildingShowsItsNpcsAndOpensItsBoardsMachinesAndTip)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  auto* mission = dynamic_cast<TownsMissionLayer*>(town->getBuilding(Kind::Mission));
  ASSERT_NE(mission, nullptr) << "the ring's mission sector is the mission building";
  // The plate and tap checks below need the mission building facing the player, so the page is
  // shown first and 120 steps give the ring time to settle.
  town->showPage(4);
  road.driver().step(120);
  EXPECT_EQ(mission->getSkeleton()->getTag(), TownsMissionLayer::kSkeletonTag);
  Scene* scene = Director::getInstance()->getRunningScene();
  EXPECT_TRUE(showsText(mission, LocalString::getLocalString("299907")));
  EXPECT_TRUE(showsText(mission, "<" + LocalString::getLocalString("299806") + ">"));
  // The two plates at their bones, the second leaning by 16.5 degrees.
  Node* firstPlate = mission->getChildByName("npc_name_node_1");
  Node* secondPlate = mission->getChildByName("npc_name_node_2");
  ASSERT_NE(firstPlate, nullptr);
  ASSERT_NE(secondPlate, nullptr);
  EXPECT_FLOAT_EQ(firstPlate->getRotation(), 0);
  EXPECT_FLOAT_EQ(secondPlate->getRotation(), 16.5f);
  spine::spBone* secondBone = mission->getSkeleton()->findBone("npc_name_node_2");
  ASSERT_NE(secondBone, nullptr);
  // The comparison is exact: the plate takes the bone's world coordinates as its own position,
  // with no offset added.
  EXPECT_EQ(secondPlate->getPosition(), Vec2(secondBone->worldX, secondBone->worldY));
  EXPECT_TRUE(secondPlate->isVisible()) << "the building faces the player";
  // Each plate names its own NPC over its own title.
  struct PlateText {
    Node* plate;
    const char* name;
    const char* title;
  };
  // The earlier showsText checks search the whole building and would pass with the two plates
  // swapped. Here each label is read from its own plate, so text 299907 must stand over 299807 on
  // the first and 299906 over 299806 on the second.
  for (const PlateText p : {PlateText{firstPlate, "299907", "299807"}, PlateText{secondPlate, "299906", "299806"}}) {
    SCOPED_TRACE(p.plate->getName());
    auto* name = dynamic_cast<Label*>(p.plate->getChildByName("title"));
    auto* title = dynamic_cast<Label*>(p.plate->getChildByName("subtitle"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(name->getString(), LocalString::getLocalString(p.name));
    EXPECT_EQ(title->getString(), "<" + LocalString::getLocalString(p.title) + ">");
  }
  // If a translation gave both titles the same words, the loop above could not notice swapped
  // titles, so the texts themselves must differ.
  ASSERT_NE(LocalString::getLocalString("299807"), LocalString::getLocalString("299806")) << "the titles tell the plates apart";
  road.expectCleanScreen("mission building");
  road.driver().saveFrame(output("mission", GetParam().code));

  // Each notes board opened lies on the town's root layer at 999; counted, it is closed.
  int boards = 0;
  // Adds to a running total that is not reset between taps. Removing each board lets childOf find
  // the next one and ends the loop; it also clears the town for the following tap.
  const auto countBoards = [&boards, town] {
    while (NotesRootLayer* notes = childOf<NotesRootLayer>(town)) {
      EXPECT_EQ(notes->getLocalZOrder(), 999);
      ++boards;
      notes->removeFromParent();
    }
  };
  // The bell: its trigger and sound 133 play, nothing opens.
  std::vector<int> sounds;
  // The listener writes into the local vector by reference, so it has to be replaced before this
  // test returns.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  const int tipsBefore = countTips(scene);
  mission->tapAt(boxCentre(mission->getSkeleton(), "bound_1") + mission->getPosition());
  // Read before the bell is tapped a second time, since that tap may request the sound again and
  // the list would no longer hold one entry.
  EXPECT_EQ(sounds, std::vector<int>{133});
  // tapBuildingAt returns the name of the box that opens something, and the bell's box gives an
  // empty name although its animation plays.
  EXPECT_EQ(mission->tapBuildingAt(boxCentre(mission->getSkeleton(), "bound_1") + mission->getPosition()), "");
  EXPECT_EQ(currentAnimation(mission->getSkeleton(), 51), "trigger_1");
  countBoards();
  EXPECT_EQ(boards, 0);
  EXPECT_EQ(countTips(scene), tipsBefore);

  // The notes board, through a real tap; a drag that ends on it opens nothing.
  const Vec2 board = mission->convertToWorldSpace(boxCentre(mission->getSkeleton(), "bound_2"));
  road.driver().tap(board);
  road.driver().step(2);
  countBoards();
  EXPECT_EQ(boards, 1);
  EXPECT_EQ(currentAnimation(mission->getSkeleton(), 52), "trigger_2");
  road.driver().touchDown(board);
  road.driver().touchMove(board + Vec2(0, 30));
  road.driver().touchUp(board + Vec2(0, 30));
  road.driver().step(2);
  countBoards();
  EXPECT_EQ(boards, 1) << "a drag is no tap";
  // Five points on each axis is still a tap; a hundredth more on one axis is a drag.
  const std::pair<Vec2, int> moves[] = {{Vec2(5, 5), 2}, {Vec2(5.01f, 0), 2}, {Vec2(0, -5.01f), 2}, {Vec2(-5, -5), 3}};
  // The second number is the running total, not the boards opened by that move. From 1, the move
  // (5, 5) makes 2, the two moves of 5.01 leave it at 2, and (-5, -5) makes 3. The move (5, 5) is
  // about 7.07 long, so the limit holds for each axis separately and not for the distance.
  for (const auto& [move, opened] : moves) {
    road.driver().touchDown(board);
    road.driver().touchMove(board + move);
    road.driver().touchUp(board + move);
    road.driver().step(2);
    countBoards();
    EXPECT_EQ(boards, opened) << move.x << ", " << move.y;
  }

  // The capsule machine: a tip while pets are locked, the machine once they open; the wheel spot opens the spinner.
  const Vec2 gacha = boxCentre(mission->getSkeleton(), "bound_06") + mission->getPosition();
  GameController::getInstance()->setUnlockPet(false);
  // The board taps above may have left sounds in the list, and the check that the tip is silent
  // needs it empty.
  sounds.clear();
  // The same name comes back whether pets are locked or not: it tells which box was hit, while the
  // tip count and the child search tell what opened.
  EXPECT_EQ(mission->tapBuildingAt(gacha), "bound_06");
  road.driver().step(30);
  EXPECT_TRUE(sounds.empty()) << "the tip plays no sound";
  EXPECT_EQ(countTips(scene), tipsBefore + 1);
  EXPECT_TRUE(showsText(scene, LocalString::getLocalString("5192223")));
  // The tip lies over the town's notes, so the screen check is told which label may be covered and
  // why. Another covered label is not excused by this entry.
  cocos2d::testing::ScreenCheck::Expect underTip;
  underTip.readability = true;
  underTip.coveredLabels = {{"TownTaskNote/NotesContent/NotesScrollView/#0/#0/NotesLine",
                             "the message dialog's touch layer is clear, its panel centred on the window over the "
                             "town's mission notes"}};
  road.expectCleanScreen("locked capsule machine tip", underTip);
  GameController::getInstance()->setUnlockPet(true);
  sounds.clear();
  // The tip is still up, but tapBuildingAt is called on the building directly and skips touch
  // handling, so nothing lying above can take the tap. The same holds for the wheel spot below,
  // tapped while the capsule machine is open.
  EXPECT_EQ(mission->tapBuildingAt(gacha), "bound_06");
  road.driver().step(10);
  EXPECT_NE(road.driver().findNode("GachaLayer"), nullptr) << "the capsule machine opens";
  GachaLayer* machine = childOf<GachaLayer>(town);
  ASSERT_NE(machine, nullptr) << "on the town's root layer";
  EXPECT_EQ(machine->getLocalZOrder(), 999);
  EXPECT_EQ(mission->tapBuildingAt(boxCentre(mission->getSkeleton(), "bound_05") + mission->getPosition()), "bound_05");
  road.driver().step(10);
  EXPECT_NE(road.driver().findNode("SpinnerWheel"), nullptr) << "the wheel spot opens the spinner";
  SpinnerLayer* spinner = childOf<SpinnerLayer>(town);
  ASSERT_NE(spinner, nullptr) << "on the town's root layer";
  EXPECT_EQ(spinner->getLocalZOrder(), 999);
  // One sound 140 for each of the two machines opened since the list was cleared; opening the
  // spinner twice or silently would change the list.
  EXPECT_EQ(sounds, (std::vector<int>{140, 140}));
  // Takes out the listener that refers to the local vector, which is gone once the test returns.
  SoundController::setRequestListener({});

  // Placed once, the plates keep their places however far the ring turns the building, and a
  // plate whose middle is on the screen is drawn at every turn.
  const Vec2 placed = secondPlate->getPosition();
  Node* ring = mission->getParent();
  ASSERT_NE(ring, nullptr);
  const Rect screen(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  int shownBeyondThirty = 0;
  for (float turn : {0.0f, 20.0f, 35.0f, 45.0f, -35.0f, -45.0f, 90.0f, 180.0f}) {
    SCOPED_TRACE(turn);
    // The building carries its own rotation inside the ring, so that is subtracted to make the sum
    // equal the wanted turn. A building at 90 degrees with a turn of 20 needs the ring at -70.
    ring->setRotation(turn - mission->getRotation());
    road.driver().step(1);
    EXPECT_EQ(secondPlate->getPosition(), placed);
    for (Node* plate : {firstPlate, secondPlate}) {
      const Vec2 middle = plate->convertToWorldSpace(Vec2::ZERO);
      // A plate whose middle has left the screen is not judged, since it may be shown or hidden
      // there. This also means that a turn can pass with no plate checked.
      if (!screen.containsPoint(middle)) continue;
      EXPECT_TRUE(plate->isVisible()) << plate->getName();
      if (std::fabs(turn) > 30) ++shownBeyondThirty;
    }
  }
  // Keeps the loop from passing with nothing checked at the wide turns. Turns of 0 and 20 do not
  // count towards this number; those from 35 upwards and their negatives do.
  EXPECT_GT(shownBeyondThirty, 0) << "turned past thirty degrees a plate still stands on the screen";
}

TEST_P(TownNpcScreens, ACampNpcsTaskEventIsTakenThroughTheEventDialog)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  // Set before the dialog opens, so the task string read at the end comes from the option chosen
  // here.
  game->setNewTaskString("");
  EventLayer* dialog = EventLayer::create(Vec2::ZERO, 2800101);
  ASSERT_NE(dialog, nullptr);
  // Makes the dialog leave its parent when it hides, which the getParent check after closing
  // relies on.
  dialog->setRemoveOnHide(true);
  Director::getInstance()->getRunningScene()->addChild(dialog, 999);
  road.driver().step(60);
  EXPECT_EQ(dialog->getShownOptions(), (std::vector<int>{2820001, 2820002}));
  EXPECT_TRUE(showsText(dialog, LocalString::getLocalString("907011")));
  road.expectCleanScreen("camp task event");
  road.driver().saveFrame(output("town_event", GetParam().code));

  // The dialog drops out of the scene while this test still holds the pointer. Without the extra
  // reference the scene's release could free it before getParent is read; the matching release
  // follows that read.
  dialog->retain();
  ASSERT_TRUE(dialog->chooseOption(2820001));
  road.driver().step(40);
  // The outcome's text and the leave button; leaving carries the result out.
  EXPECT_TRUE(showsText(dialog, LocalString::getLocalString("907013")));
  EXPECT_TRUE(dialog->hasLeaveButton());
  // The dialog is closed only if it still has a parent, so one that has already left the scene is
  // not closed again.
  if (dialog->getParent()) dialog->close();
  road.driver().step(40);
  EXPECT_EQ(dialog->getParent(), nullptr);
  dialog->release();
  // Three places must agree after the option is taken: the game holds task 1001, the opening
  // chain's value is 0, and NPC 1 has no first task left to offer.
  EXPECT_EQ(game->getNewTaskString(), "1001") << "the mission is taken";
  EXPECT_EQ(VornEventManager::getInstance()->chainValueOf(2800101), 0) << "its opening chain is closed";
  EXPECT_EQ(TownsNPCManager::getInstance()->getNpcFirstTask(1), 0) << "no longer offered";
}

TEST_P(TownNpcScreens, TheSmithyMenuReportsOneEntryOrItsDismissal)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  Scene* scene = Director::getInstance()->getRunningScene();
  const Size visible = Director::getInstance()->getVisibleSize();
  // For the cancelled case the entry still picks a point, but touchCancelled takes none, so an aim
  // at a valid entry must not count as a choice.
  struct Case {
    const char* what;
    int entry;     // box to aim at, -1 for a point far away
    bool edge;     // the box's lower left corner instead of its centre
    bool cancel;   // the touch is cancelled
    int reported;  // index reported, -1 for the dismissal
  };
  const Case cases[] = {
      {"entry 0", 0, false, false, 0},     {"entry 1", 1, false, false, 1}, {"entry 0's edge", 0, true, false, 0},
      {"elsewhere", -1, false, false, -1}, {"cancelled", 0, false, true, -1},
  };
  // Only the first menu is checked and saved, which gives one picture per language instead of five
  // of the same menu.
  bool screenshot = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NPCMenuLayer* menu = NPCMenuLayer::create();
    ASSERT_NE(menu, nullptr);
    std::vector<int> chosen;
    int dismissed = 0;
    // The handlers write to locals of this pass. The menu is released before the pass ends, and
    // each case gets a new menu with fresh counters.
    menu->setMenuHandler([&chosen](int index) { chosen.push_back(index); });
    menu->setDismissHandler([&dismissed] { ++dismissed; });
    menu->setMenuPosition(Vec2(visible.width / 2, visible.height / 2));
    scene->addChild(menu, 999);
    road.driver().step(20);
    if (screenshot) {
      road.expectCleanScreen("smithy menu");
      road.driver().saveFrame(output("npc_menu", GetParam().code));
      screenshot = false;
    }
    // The menu removes itself as the touch ends, and this reference keeps it valid for the
    // getParent check that follows.
    menu->retain();
    // The order here is the order of reported indices, which runs against the numbers in the
    // names: entry 0 is "toucharea_left02" and entry 1 is "toucharea_left01".
    const char* areas[] = {"toucharea_left02", "toucharea_left01"};
    Vec2 point(-500, -500);
    if (c.entry >= 0) {
      const Rect box = menu->getSkeleton()->getAttachmentBoundingBox(areas[c.entry]);
      // The box's origin is its lower left corner, and a touch exactly there must still report the
      // entry.
      point = c.edge ? box.origin : Vec2(box.getMidX(), box.getMidY());
    }
    if (c.cancel) {
      menu->touchCancelled();
    } else {
      menu->touchEndedAt(point);
    }
    EXPECT_EQ(menu->getParent(), nullptr) << "the menu goes in every case";
    menu->release();
    // Exactly one of the two handlers runs, and once: a choice must not also count as a dismissal.
    if (c.reported >= 0) {
      EXPECT_EQ(chosen, std::vector<int>{c.reported});
      EXPECT_EQ(dismissed, 0);
    } else {
      EXPECT_TRUE(chosen.empty());
      EXPECT_EQ(dismissed, 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TownNpcScreens, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

// The camp NPCs' offers read the player's own progress: a mission of each test kind is offered once
// the progress reaches its premise and not one short of it; an accepted boss mission completes once
// its boss is recorded; the daily event waits for a later UTC day of the network time.
TEST(TownNpcTaskScreenTest, EachTestKindReadsThePlayersOwnProgress)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  // Builds one mission row. event_0 is the event offered when the premise is met and event_1 the
  // one shown when the accepted mission is complete. One id is given as text and the other as a
  // number, yet both are compared as strings later.
  const auto mission = [](int premiseType, int premise, int type, int condition) {
    return Value(ValueMap{{"event_0", Value("2899101")}, {"event_1", Value(2899102)}, {"premise_type", Value(premiseType)},
                          {"premise", Value(premise)}, {"type", Value(type)}, {"condition", Value(condition)}});
  };
  // Replaces the whole mission index with a single mission 1001 for NPC 1 and recomputes the
  // offers, so each call is independent of the one before. The refresh must come after the new
  // index, or the old offer would be read.
  const auto offered = [&](int premiseType, int premise) {
    npcs->setMissionIndex(ValueMap{{"1", Value(ValueMap{{"1001", mission(premiseType, premise, 0, 0)}})}});
    npcs->refreshAllNpcTasks();
    return game->getSartosTaskId() == "2899101";
  };
  // The daily event also shows up as NPC 1's task, so it stays switched off until its own part at
  // the end and cannot stand in for the mission being tested.
  game->setUnlockDailyDuplicate(false);
  game->setNewTaskString("");

  // The progress of each kind, set as the game keeps it.
  game->setUnlockDifficulty(1, 2);
  // Floor 12 of the second difficulty counts as 112: one hundred for the difficulty already passed
  // plus the 12 floors. Kind 1 is therefore offered at 112 and withheld at 113.
  game->setMaxFloor(1, 12, 2);
  ASSERT_NE(HeroManager::getInstance()->getUseData(), nullptr);
  HeroManager::getInstance()->getUseData()->level = 7;
  DataController::setEndlessAchievementsDifficulty(3);
  VornEventManager* events = VornEventManager::getInstance();
  // Copies are taken before the lists are changed, because the cleanup below puts these back.
  const std::vector<int> keys = events->getChainKeys();
  const std::vector<int> values = events->getChainValues();
  const std::vector<int> conditions = events->getEventConditions();
  const std::vector<int> triggers = events->getOptionTriggers();
  std::vector<int> withChains = keys;
  std::vector<int> withStates = values;
  // Keys and states pair up by index, so the states are first padded to the length of the keys.
  // With 3 keys and 2 states, appending straight away would put 0 and 7 at positions 2 and 3 while
  // the new keys sit at 3 and 4, and chain 2899500 would read 7 instead of 0.
  withStates.resize(withChains.size(), 0);
  withChains.insert(withChains.end(), {2899500, 2899501});
  withStates.insert(withStates.end(), {0, 7});
  events->setLists(withChains, withStates, conditions, triggers);
  AchievementManager* achievements = AchievementManager::getInstance();
  const auto& all = achievements->getAchievementDict(true);
  ASSERT_FALSE(all.empty());
  // Marking one achievement as got makes the total positive. The total is then read back rather
  // than written as a fixed number, since it depends on the achievement table and on progress
  // already there.
  ASSERT_TRUE(achievements->setAchieveGot(all.begin()->first, true));
  const int points = achievements->getTotalAchievementPoints();
  ASSERT_GT(points, 0);
  ASSERT_NE(PetManager::getInstance()->obtainPet(101, false), nullptr);
  // A shared_ptr runs its deleter even when it holds null, so this serves as a scope guard: it
  // also runs when a later ASSERT returns early. The capture is by value, so the saved lists are
  // kept inside the deleter. It restores the chain lists and the pets, not the other progress set
  // above.
  const std::shared_ptr<void> undo(nullptr, [=](void*) {
    events->setLists(keys, values, conditions, triggers);
    PetManager::getInstance()->resetForTests();
  });

  // For kinds 1, 2, 3 and 5, missed is one above what the player has. For kinds 4 and 6 the
  // numbers are ids: a chain still in progress and a pet not owned.
  struct Case {
    const char* what;
    int kind, reached, missed;
  };
  const Case cases[] = {
      {"floor 12 of the second difficulty scores 112", 1, 112, 113},
      {"the hero in use is at level 7", 2, 7, 8},
      {"endless difficulty 3 counted", 3, 3, 4},
      {"chain 2899500 finished, 2899501 in progress", 4, 2899500, 2899501},
      {"the achievement points got", 5, points, points + 1},
      {"pet 101 owned", 6, 101, 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(offered(c.kind, c.reached));
    EXPECT_FALSE(offered(c.kind, c.missed));
  }

  // Accepted, a boss mission completes once its boss is recorded.
  npcs->setMissionIndex(ValueMap{{"1", Value(ValueMap{{"1001", mission(1, 999, 2, 5003)}})}});
  game->setNewTaskString("1001");
  npcs->refreshAllNpcTasks();
  // Checked before the boss is recorded, so the completion event that follows is shown to come
  // from the kill.
  EXPECT_EQ(game->getSartosTaskId(), "");
  npcs->addKilledBoss("5003");
  npcs->refreshAllNpcTasks();
  EXPECT_EQ(game->getSartosTaskId(), "2899102");
  game->setNewTaskString("");

  // The daily event: completed at 23:59 UTC, offered again from 00:00 of the next network day.
  constexpr long long kLateEvening = 1'700'006'340;  // 2023-11-14 23:59:00 UTC
  game->setUnlockDailyDuplicate(true);
  DataController::setDailyDuplicateTime(kLateEvening);
  // Thirty seconds later is 23:59:30 of the same day, so the event is not due. Two minutes later
  // is 00:01:00 of the next day, so it is. A rule that waited a full 24 hours would fail the
  // second case.
  for (const auto& [now, due] : {std::pair{kLateEvening + 30, false}, std::pair{kLateEvening + 120, true}}) {
    SCOPED_TRACE(now);
    DataController::setNetWorkTime(now);
    npcs->refreshAllNpcTasks();
    EXPECT_EQ(npcs->getNpcFirstTask(1) == NpcTaskRules::kDailyEvent, due);
  }
  game->setUnlockDailyDuplicate(false);
}

TEST(NpcNodeTest, IdRangesPickTheKindAndIdsOutsideThemAreNoNpc)
{
  using K = NPCNode::Kind;
  struct Case {
    int id;
    K kind;
  };
  // Ids sit at the edges of ranges: 6000 is no NPC while 6001 is the shopkeeper, and 9099 is still
  // the smithy while 9100 is the fish pond. The two open stretches end at 109999 and 2999999, with
  // nothing beyond either.
  const Case cases[] = {
      {6000, K::None},           {6001, K::Shopkeeper},     {7999, K::AngelLight},   {8000, K::MagicDesk},
      {8999, K::Explorer},       {9099, K::Smithy},         {9100, K::FishPond},     {9250, K::RebirthPool},
      {9300, K::Relic},          {9499, K::Quiet},          {9500, K::TavernKeeper}, {9650, K::GhostBoat},
      {9700, K::PierSign},       {9899, K::Ghost},          {9999, K::GhostDoor},    {10001, K::RecordPlayer},
      {10101, K::TrainingDummy}, {10201, K::SecondTable},   {10300, K::RuinsDoor},   {109999, K::RuinsDoor},
      {110000, K::None},         {2000000, K::None},        {2000001, K::EventNpc},  {2999999, K::EventNpc},
      {3000000, K::None},
  };
  for (const Case& c : cases) EXPECT_EQ(NPCNode::kindOf(c.id), c.kind) << c.id;
  // create returns null for an id outside the ranges and also for one in the quiet range, which
  // has a kind but nothing to draw. Callers have to check the result in both cases.
  EXPECT_EQ(NPCNode::create(6000, Vec2(1, 1)), nullptr);
  EXPECT_EQ(NPCNode::create(110000, Vec2(1, 1)), nullptr);
  EXPECT_EQ(NPCNode::create(9400, Vec2(1, 1)), nullptr) << "the quiet range has no figure";
  // Only the first id of each named kind carries its name label.
  EXPECT_EQ(NPCNode::lookOf(10000).nameTextId, 5193026);
  for (int id : {10001, 10101, 10201, 10301}) EXPECT_EQ(NPCNode::lookOf(id).nameTextId, 0) << id;
}

TEST(NpcNodeTest, TheFishPondIsNamedByDifficultyPairAndTwentyFloorBand)
{
  struct Case {
    int difficulty, floor;
    const char* base;
  };
  // The first number is the difficulty pair, the second the band of twenty floors. Difficulty 3 on
  // floor 21 gives pair 2, band 2; floor 40 is still band 2 and 41 starts band 3; floor 100 is
  // band 5.
  for (const Case& c : {Case{1, 1, "fishpond_1_1"}, Case{3, 21, "fishpond_2_2"}, Case{4, 40, "fishpond_2_2"},
                        Case{4, 41, "fishpond_2_3"}, Case{2, 100, "fishpond_1_5"}}) {
    EXPECT_EQ(NPCNode::fishPondBase(c.difficulty, c.floor), c.base) << c.difficulty << " " << c.floor;
  }
}

TEST(NpcNodeTest, TheIdleCycleDrawsItsNextAnimationAtTheStatedEdgesOfTheRoll)
{
  struct Case {
    int id, finishedTrack, r;
    int track;
    const char* name;
    bool loop;
  };
  // The roll decides by lower bounds: for 8000 a 29 gives "idle2" and a 30 "idle1", and for 8500
  // each quarter of the roll has its own animation, starting at 0, 25, 50 and 75. The finished
  // track matters too, as 9500 goes on after track 1 but not after track 0.
  const Case cases[] = {
      {6001, 1, 50, 0, "idle", true},        {6999, 0, 50, 0, "", false},         {7000, 1, 50, 2, "end", false},
      {8000, 0, 29, 0, "idle2", false},      {8000, 0, 30, 0, "idle1", false},    {8001, 0, 0, 0, "", false},
      {8500, 0, 24, 0, "idle2", false},      {8500, 0, 25, 0, "idle3", false},    {8500, 0, 49, 0, "idle3", false},
      {8500, 0, 50, 0, "begin", false},      {8500, 0, 74, 0, "begin", false},    {8500, 0, 75, 0, "idle1", false},
      {9000, 1, 0, 0, "idle", true},         {9001, 1, 0, 0, "", false},          {9500, 1, 19, 1, "idle2", false},
      {9500, 1, 20, 1, "idle", false},       {9500, 0, 0, 0, "", false},          {2000001, 1, 0, 0, "event_idle1", true},
      {2999999, 1, 99, 0, "event_idle1", true}, {10000, 1, 0, 0, "", false},
  };
  for (const Case& c : cases) {
    const NPCNode::IdleStep step = NPCNode::idleStepAfter(c.id, c.finishedTrack, c.r);
    EXPECT_EQ(step.name, c.name) << c.id << " track " << c.finishedTrack << " r " << c.r;
    // An empty name means nothing is to be played, so track and loop carry no meaning and are not
    // compared.
    if (step.name.empty()) continue;
    EXPECT_EQ(step.track, c.track) << c.id;
    EXPECT_EQ(step.loop, c.loop) << c.id;
  }
}

TEST(NpcNodeTest, AnNpcStandsAtItsAnchorInsideItsFootprintLessItsOffset)
{
  const Size tile(96, 96);
  const Vec2 centre(480, 288);
  // The corner is half a tile down and left of the centre: (480, 288) less (48, 48) is (432, 240).
  // The expected places add footprint times tile times anchor to it and subtract the offset.
  const Vec2 corner = centre - Vec2(48, 48);
  const NPCNode::Look shop = NPCNode::lookOf(6001);
  EXPECT_EQ(NPCNode::placement(centre, tile, shop.footprint, shop.anchor, shop.offset), corner + Vec2(96, 28.8f));
  const NPCNode::Look event = NPCNode::lookOf(2000001);
  EXPECT_EQ(NPCNode::placement(centre, tile, event.footprint, event.anchor, event.offset), centre - Vec2(0, 20));
  const NPCNode::Look keeper = NPCNode::lookOf(9500);
  // 6 x 3 cells, anchor (0.18, -0.6), offset (10, 0): below the cell's corner.
  EXPECT_EQ(NPCNode::placement(centre, tile, keeper.footprint, keeper.anchor, keeper.offset),
            corner + Vec2(576 * 0.18f - 10, 288 * -0.6f));
}

TEST(NpcNodeScreenTest, FiguresMirrorTriggerOnceAndRestWhileHidden)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  Scene* scene = Director::getInstance()->getRunningScene();
  NPCNode* shop = NPCNode::create(6001, Vec2(3, 2));
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->getSkeleton(), nullptr);
  scene->addChild(shop);
  struct Turn {
    int direction;
    float scaleX;
  };
  // The shopkeeper's art faces side 2: side 3 mirrors it, 0, 1 and -1 leave it as it was.
  for (const Turn t : {Turn{3, -1}, Turn{0, -1}, Turn{2, 1}, Turn{1, 1}, Turn{-1, 1}, Turn{3, -1}}) {
    shop->setDirection(t.direction);
    EXPECT_FLOAT_EQ(shop->getSkeleton()->getScaleX(), t.scaleX) << t.direction;
  }
  shop->setTriggered(true);
  EXPECT_EQ(currentAnimation(shop->getSkeleton(), 1), "trigger");
  // The track is emptied first; otherwise the animation from the first call would still be there
  // and a second start could not be told from it.
  shop->getSkeleton()->clearTrack(1);
  shop->setTriggered(true);
  EXPECT_EQ(currentAnimation(shop->getSkeleton(), 1), "") << "a second rise plays nothing";

  NPCNode* event = NPCNode::create(2000001, Vec2(5, 5));
  ASSERT_NE(event, nullptr);
  EXPECT_FLOAT_EQ(event->getScale(), NPCNode::kEventNpcScale) << "the event NPC's skin \"normal\"";
  scene->addChild(event);
  road.driver().step(2);
  spine::spTrackEntry* idle = event->getSkeleton()->getCurrent(0);
  ASSERT_NE(idle, nullptr);
  event->setVisible(false);
  // The time is copied as a number, because the entry behind the pointer moves on. Later checks
  // fetch the current entry again, since the old one may have been replaced.
  const float hiddenAt = idle->time;
  road.driver().step(30);
  EXPECT_FLOAT_EQ(event->getSkeleton()->getCurrent(0)->time, hiddenAt) << "a hidden NPC does not animate";
  event->setVisible(true);
  road.driver().step(30);
  EXPECT_GT(event->getSkeleton()->getCurrent(0)->time, hiddenAt);
}

TEST(NpcNodeScreenTest, ReachingAnNpcOpensItsDialogMenuOrScreen)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  Scene* scene = Director::getInstance()->getRunningScene();
  // Counts direct children of the scene by name, the level at which the event dialogs are looked
  // up here.
  const auto countNamed = [scene](const std::string& name) {
    int count = 0;
    for (Node* child : scene->getChildren()) count += child->getName() == name ? 1 : 0;
    return count;
  };

  // An event NPC shows the camp's saved event.
  DataController::setTownsEventObjectID(2800201);
  NPCNode* eventNpc = NPCNode::create(2000001, Vec2(4, 4));
  ASSERT_NE(eventNpc, nullptr);
  scene->addChild(eventNpc);
  eventNpc->trigger(3);
  EXPECT_TRUE(eventNpc->isTriggered());
  EXPECT_EQ(eventNpc->getTriggerDirection(), 3);
  auto* dialog = dynamic_cast<EventLayer*>(scene->getChildByName(EventLayer::kName));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getEventId(), 2800201);
  EXPECT_EQ(dialog->getNpcNode(), eventNpc);
  // getChildByName returns the first match, so a dialog left here would be found again and taken
  // for the rebirth pool's.
  dialog->removeFromParent();

  // The rebirth pool has its own event.
  NPCNode* pool = NPCNode::create(9200, Vec2(6, 4));
  ASSERT_NE(pool, nullptr);
  scene->addChild(pool);
  pool->trigger(2);
  dialog = dynamic_cast<EventLayer*>(scene->getChildByName(EventLayer::kName));
  ASSERT_NE(dialog, nullptr);
  // The camp's saved event is still 2800201 at this point, so 2800501 shows that the pool does not
  // read it.
  EXPECT_EQ(dialog->getEventId(), 2800501);
  road.driver().step(40);
  EXPECT_EQ(dialog->getShownOptions(), (std::vector<int>{2820501, 2820502}));
  dialog->removeFromParent();

  // The smithy opens one menu at a time; its entries open the smithy screens.
  std::vector<int> opened;
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::CampSmithDecompose, [&opened](int npcId, std::function<void(bool)>) {
    opened.push_back(npcId);
    return static_cast<Node*>(nullptr);
  });
  NPCNode* smithy = NPCNode::create(9000, Vec2(2, 2));
  ASSERT_NE(smithy, nullptr);
  scene->addChild(smithy);
  smithy->trigger(2);
  NPCMenuLayer* menu = smithy->getNpcMenu();
  ASSERT_NE(menu, nullptr);
  smithy->trigger(2);
  EXPECT_EQ(smithy->getNpcMenu(), menu) << "no second menu";
  const Rect entry1 = menu->getSkeleton()->getAttachmentBoundingBox("toucharea_left01");
  // "toucharea_left01" is the menu's entry 1, which leads to the decompose screen. The menu is
  // gone after this call, so its pointer is not used again.
  menu->touchEndedAt(Vec2(entry1.getMidX(), entry1.getMidY()));
  EXPECT_EQ(opened, std::vector<int>{9000});
  EXPECT_EQ(smithy->getNpcMenu(), nullptr);
  EXPECT_EQ(currentAnimation(smithy->getSkeleton(), 1), "trigger");
  // The opener refers to the local vector, so it is taken out before the test ends.
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::CampSmithDecompose, nullptr);

  // The training dummy's stones open the stone upgrade screen.
  NPCNode* dummy = NPCNode::create(10100, Vec2(8, 2));
  ASSERT_NE(dummy, nullptr);
  scene->addChild(dummy);
  // The dummy's menu opens without a real direction: -1 is enough.
  dummy->trigger(-1);
  ASSERT_NE(dummy->getTrainMenu(), nullptr);
  const Rect stones = dummy->getTrainMenu()->getSkeleton()->getAttachmentBoundingBox("toucharea_left02");
  dummy->getTrainMenu()->touchEndedAt(Vec2(stones.getMidX(), stones.getMidY()));
  EXPECT_EQ(dummy->getTrainMenu(), nullptr);
  AttributeStoneLayer* stoneScreen = nullptr;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (auto* shown = dynamic_cast<AttributeStoneLayer*>(child)) stoneScreen = shown;
  }
  ASSERT_NE(stoneScreen, nullptr);
  stoneScreen->removeFromParent();

  // The pier sign and the quiet range open nothing.
  const size_t children = scene->getChildrenCount();
  NPCNode* sign = NPCNode::create(9700, Vec2(9, 9));
  ASSERT_NE(sign, nullptr);
  sign->trigger(2);
  EXPECT_TRUE(sign->isTriggered());
  EXPECT_EQ(scene->getChildrenCount(), children);
  EXPECT_EQ(countNamed(EventLayer::kName), 0);
}

TEST(NpcNodeScreenTest, EveryKindHasAFigureThatPlaysItsStartAnimation)
{
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("MainScene"));  // the launch has made the save's tables
  GameController::getInstance()->setCurrentFloor(1);  // the pond's look follows the run's floor
  struct Case {
    int id;
    int track;
    const char* animation;
    float skeletonScale = 1.0f;  // the explorer's figure is drawn at three quarters
  };
  // The second number is the track the start animation plays on. Only 8500 overrides the default
  // scale, and since both scales are compared with a positive number, a figure mirrored before it
  // is given a direction would fail too.
  const Case cases[] = {
      {6001, 0, "idle"},          {7000, 0, "idle"},         {8000, 0, "idle1"},  {8500, 0, "begin", 0.75f},
      {9000, 0, "idle"},          {9101, 0, "idle_1"},       {9200, 0, "idle"},   {9300, 0, "idle"},
      {9500, 0, "idle3"},         {9600, 0, "idle1"},        {9700, 0, "idle1"},  {9800, 0, "idle1"},
      {9900, 0, "idle1"},         {10000, 0, "idle"},        {10100, 0, "idle"},  {10200, 0, "idle"},
      {10300, 0, "idle1"},        {2000001, 0, "event_idle1"},
  };
  for (const Case& c : cases) {
    NPCNode* npc = NPCNode::create(c.id, Vec2(2, 2));
    ASSERT_NE(npc, nullptr) << c.id;
    ASSERT_NE(npc->getSkeleton(), nullptr) << c.id << " " << NPCNode::lookOf(c.id).base;
    EXPECT_EQ(currentAnimation(npc->getSkeleton(), c.track), c.animation) << c.id;
    EXPECT_FLOAT_EQ(npc->getSkeleton()->getScaleX(), c.skeletonScale) << c.id;
    EXPECT_FLOAT_EQ(npc->getSkeleton()->getScaleY(), c.skeletonScale) << c.id;
  }
  // The named NPCs carry their label over the bone "npc_name".
  NPCNode* player = NPCNode::create(10000, Vec2(2, 2));
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->getChildByName("NpcNameLabel"), nullptr);
  EXPECT_TRUE(showsText(player, "<" + LocalString::getLocalString("5193026") + ">"));
}

// Both menus, each entry hit at its centre and its two far corners and missed just past its right
// edge: the index, the entry's animation on track 2, the skin and the files of the mode.
TEST(NpcMenuTest, EachMenuReadsItsOwnAreasPlaysItsOwnEntryAndSkin)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController::getInstance()->createDefaultTable();
  Scene* scene = Director::getInstance()->getRunningScene();
  GameController* game = GameController::getInstance();
  struct Menu {
    const char* what;
    int mode;
    bool training;
    const char* skin;
    const char* page;  // atlas page of the pictures
    const char* areas[2];
    const char* animations[2];
  };
  // The two smithies share skin, boxes and animations and differ only in the atlas page. In the
  // training menu, names and indices do not line up: entry 0 is hit through "toucharea_left02" but
  // plays "leftbtn01_trigger", and entry 1 lies on the right.
  const Menu menus[] = {
      {"smithy", 1, false, "smith", "fx_btn_town", {"toucharea_left02", "toucharea_left01"}, {"leftbtn02_trigger", "leftbtn01_trigger"}},
      {"dream smithy", 2, false, "smith", "fx_btm_dream_smith", {"toucharea_left02", "toucharea_left01"},
       {"leftbtn02_trigger", "leftbtn01_trigger"}},
      {"training", 1, true, "pub", "fx_btn_pub", {"toucharea_left02", "toucharea_right01"}, {"leftbtn01_trigger", "rightbtn01_trigger"}},
  };
  enum class Spot { Centre, LowCorner, HighCorner, PastRight };
  for (const Menu& m : menus) {
    for (int entry = 0; entry < 2; ++entry) {
      for (const Spot spot : {Spot::Centre, Spot::LowCorner, Spot::HighCorner, Spot::PastRight}) {
        SCOPED_TRACE(std::string(m.what) + " entry " + std::to_string(entry) + " spot " + std::to_string(static_cast<int>(spot)));
        game->setChooseVornMode(m.mode);
        // The mode is read while the menu is created, so it has to be set before. It goes back to
        // 1 straight after, ahead of the first ASSERT, so that a failure does not leave the dream
        // mode on for later tests.
        NPCMenuLayer* menu = m.training ? NPCTrainMenuLayer::create() : NPCMenuLayer::create();
        game->setChooseVornMode(1);
        ASSERT_NE(menu, nullptr);
        spine::SkeletonAnimation* skeleton = menu->getSkeleton();
        ASSERT_NE(skeleton, nullptr);
        ASSERT_NE(skeleton->getSkeleton()->skin, nullptr);
        EXPECT_EQ(skeleton->getSkeleton()->skin->name, m.skin);
        EXPECT_EQ(currentAnimation(skeleton, 0), "show");
        spine::spSlot* picture = skeleton->findSlot("button01");
        ASSERT_TRUE(picture && picture->attachment);
        // static_cast checks nothing, so the slot "button01" must hold a region attachment in
        // every one of these skins.
        auto* region = static_cast<spine::spRegionAttachment*>(picture->attachment)->region;
        ASSERT_TRUE(region && region->page);
        // rfind with start 0 can match only at the beginning, so this is a prefix test that
        // ignores what follows the page name.
        EXPECT_EQ(region->page->name.rfind(m.page, 0), 0u) << region->page->name;
        std::vector<int> chosen;
        int dismissed = 0;
        menu->setMenuHandler([&chosen](int index) { chosen.push_back(index); });
        menu->setDismissHandler([&dismissed] { ++dismissed; });
        scene->addChild(menu, 999);
        menu->retain();
        const Rect box = skeleton->getAttachmentBoundingBox(m.areas[entry]);
        ASSERT_GT(box.size.width, 0);
        // The order must match Spot, whose value is the index here. Both corners lie exactly on
        // the box's edge and count as inside; half a point beyond the right edge is a miss.
        const Vec2 points[] = {Vec2(box.getMidX(), box.getMidY()), box.origin, Vec2(box.getMaxX(), box.getMaxY()),
                               Vec2(box.getMaxX() + 0.5f, box.getMidY())};
        menu->touchEndedAt(points[static_cast<int>(spot)]);
        EXPECT_EQ(menu->getParent(), nullptr);
        if (spot == Spot::PastRight) {
          EXPECT_TRUE(chosen.empty());
          EXPECT_EQ(dismissed, 1);
          EXPECT_EQ(currentAnimation(skeleton, 2), "");
        } else {
          EXPECT_EQ(chosen, std::vector<int>{entry});
          EXPECT_EQ(dismissed, 0);
          // The skeleton is still readable after the menu has left the scene because the menu is
          // retained until the end of this pass.
          EXPECT_EQ(currentAnimation(skeleton, 2), m.animations[entry]);
        }
        menu->release();
      }
    }
  }
}
