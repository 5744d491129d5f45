// The dungeon of a save with every feature open, walked in every language by the player's taps:
// the golden touch and, where the plan places events, the events whose games (flip cards, the
// wheel, the jigsaw) the seeded run puts on floors 11 to 15. A program of its own, so the floor plan its seed draws does not
// hang on what other walks drew before it.
#include "UnlockedWalkSupport.h"

#include "../descent/DescentBot.h"

#include "data/RandomSource.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "minigames/FlipPokerGameLayer.h"
#include "minigames/GoldenTouchLayer.h"
#include "minigames/JigsawPuzzleGameLayer.h"
#include "minigames/SpinnerGameLayer.h"
#include "town/EventLayer.h"

#include <cmath>
#include <functional>
#include <string>

USING_NS_CC;
using namespace unlockedwalk;

namespace {

// The golden touch's NPC ids, the stage floor the walk starts from (the second stage button) and
// the last floor of its band, the seed whose plan puts a golden touch on the stage floor, and the
// rest floors a descent to floor 100 passes.
constexpr int kGoldenTouchFirst = 7000;
constexpr int kGoldenTouchLast = 7999;
constexpr int kGoldenStage = 11;
constexpr int kGoldenBandEnd = 20;
constexpr uint64_t kGoldenTouchSeed = 9;
// The plan places events only in the first three languages (English and both Chinese); without
// them it draws fewer numbers, and this seed puts the golden touch on the stage floor.
constexpr uint64_t kGoldenTouchSeedWithoutEvents = 11;
constexpr int kLastLanguageWithEvents = 2;
constexpr int kRestFloorsPassed = 10;
// The events whose "play" opens a game, their options' texts and the outcome's leave.
constexpr int kFlipCardsEvent = 2000101;
constexpr int kWheelEvent = 2000102;
constexpr int kJigsawEvent = 2000103;
constexpr const char* kPlayText = "907201";
constexpr const char* kLeaveText = "700044";
constexpr int kMovesPerFloor = 600;

constexpr auto& kWalkLanguages = test_support::kAllLanguages;

// The first floor of the stage's band that the run's plan gives a golden touch, 0 for none.
int plannedGoldenFloor()
{
  int golden = 0;
  for (const MapElementMaker& maker : MapManager::getInstance()->getElementMakers()) {
    if (maker.name != "goldenTouch") continue;
    for (int level : maker.levels) {
      if (level >= kGoldenStage && level <= kGoldenBandEnd && (!golden || level < golden)) golden = level;
    }
  }
  return golden;
}

// The floor the run's plan gives an event, 0 for none.
int plannedEventFloor(int event)
{
  for (const MapEventMaker& maker : MapManager::getInstance()->getContentPlan().eventMakers) {
    for (const std::string& id : maker.eventIds) {
      if (id == std::to_string(event)) return maker.floor;
    }
  }
  return 0;
}

// The cell of the floor that holds an event's figure, (-1, -1) when none does.
Vec2 eventCell(int event)
{
  const MapData* data = MapManager::getInstance()->enterFloor(0);
  for (const TileData* tile : data ? data->tiles : std::vector<TileData*>{}) {
    if (tile->occupyType == OCCUPY_EVENT_DIALOGUE && tile->objectID == event) return Vec2(tile->x, tile->y);
  }
  return Vec2(-1, -1);
}

const TileData* tileOf(const Vec2& cell)
{
  const MapData* data = MapManager::getInstance()->enterFloor(0);
  return data ? data->tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y)) : nullptr;
}

constexpr Vec2 kSides[] = {Vec2(0, -1), Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0)};

// The floor's cells beside CELL that the hero may stand on.
int reachableSides(const Vec2& cell)
{
  int sides = 0;
  for (const Vec2& side : kSides) {
    const TileData* tile = tileOf(cell + side);
    if (tile && tile->reachable()) ++sides;
  }
  return sides;
}

// Whether the hero stands beside CELL.
bool standsBeside(const Vec2& cell)
{
  const Vec2 hero = descent::DescentBot::hero()->getVec();
  return std::abs(hero.x - cell.x) + std::abs(hero.y - cell.y) == 1;
}

// The player taps his way through the fog to a cell beside CELL, fighting what stands on the way;
// false when the bot is stuck or the run ends.
bool exploreTo(descent::DescentBot& bot, const Vec2& cell)
{
  for (const Vec2& side : kSides) {
    const TileData* tile = tileOf(cell + side);
    if (tile && tile->reachable()) {
      bot.headFor(cell + side);
      break;
    }
  }
  for (int move = 0; move < kMovesPerFloor && !standsBeside(cell); ++move) {
    const descent::Move made = bot.decide();
    if (made == descent::Move::Left || made == descent::Move::Dead) return false;
  }
  return standsBeside(cell);
}

// Down the floors' stairs as a careful player goes, to FLOOR.
bool descendTo(descent::DescentBot& bot, int floor)
{
  bot.headFor(Vec2(-1, -1));
  for (int move = 0; move < kMovesPerFloor * 2 && descent::DescentBot::floor() != floor; ++move) {
    const descent::Move made = bot.decide();
    if (made == descent::Move::Left || made == descent::Move::Dead) return false;
  }
  return descent::DescentBot::floor() == floor;
}

class UnlockedGoldenTouch : public UnlockedWalkFixture {};

}  // namespace

// The save's rest floors wrote its check point; the run starts at the rest floor before floor 11
// and the player takes its stairs to the golden touch, walks up to it and opens its panel; then
// he meets the events whose games the plan puts on the next floors and plays each.
TEST_P(UnlockedGoldenTouch, ThePanelOfAPlannedFloorAndTheEventsGamesLookFinished)
{
  RoadDriver road;
  ASSERT_NE(unlockedTown(road), nullptr);
  auto& driver = road.driver();
  const char* const code = GetParam().code;
  GameController* game = GameController::getInstance();
  game->setCheckPoint(test_support::UnlockedSave::kNormalMode, game->getChooseDifficulty(test_support::UnlockedSave::kNormalMode),
                      kRestFloorsPassed);
  ASSERT_TRUE(road.tap("DungeonEntrance"));
  ASSERT_TRUE(road.waitFor("StageSelectPanel", 5));
  driver.step(20);
  const bool withEvents = game->getLanguage() <= kLastLanguageWithEvents;
  RandomSource::getInstance()->seed(withEvents ? kGoldenTouchSeed : kGoldenTouchSeedWithoutEvents);
  ASSERT_TRUE(road.tap("StageButton2")) << "the stage of floor 11";
  ASSERT_TRUE(road.waitFor("DungeonMapLayer", 20));
  const int golden = plannedGoldenFloor();
  ASSERT_EQ(golden, kGoldenStage) << "the seed's plan puts a golden touch on the stage's floor";
  // The rest floor played as a careful player does, down its stairs.
  descent::DescentBot bot(driver);
  ASSERT_TRUE(descendTo(bot, golden));
  driver.step(60);
  (void)test_support::passStoryScreens(driver);
  auto* npc = dynamic_cast<NPCNode*>(driver.findNodeWhere([](Node* node) {
    auto* found = dynamic_cast<NPCNode*>(node);
    return found && found->getNpcId() >= kGoldenTouchFirst && found->getNpcId() <= kGoldenTouchLast;
  }));
  ASSERT_NE(npc, nullptr) << "the golden touch stands on the floor";
  checkShot(road, "unlocked_golden_floor", code);
  const int id = npc->getNpcId();
  const Vec2 at = npc->getVec();
  // It stands in an alcove of a wall, open to a cell the hero can stand on; its way lies under
  // the fog, past the floor's monsters.
  ASSERT_GT(reachableSides(at), 0) << "no cell beside the golden touch at " << at.x << "," << at.y;
  ASSERT_TRUE(exploreTo(bot, at)) << "the player's taps open the way to the golden touch";
  ASSERT_TRUE(walkToNpc(road, id)) << "the player's taps lead the hero to the golden touch";
  auto* panel = waitForScreen<GoldenTouchLayer>(road);
  ASSERT_NE(panel, nullptr) << "its tap opens the golden touch";
  driver.step(40);
  checkShot(road, "unlocked_golden_touch", code, {}, true);
  closeWithBackKey(road);
  ASSERT_EQ(shownScreen<GoldenTouchLayer>(), nullptr);
  if (!withEvents) {
    EXPECT_TRUE(MapManager::getInstance()->getContentPlan().eventMakers.empty()) << "no event is planned in this language";
    return;
  }

  const struct {
    int event;
    const char* name;
    std::function<Node*()> shown;
  } games[] = {{kFlipCardsEvent, "flip_poker", [] { return shownScreen<FlipPokerGameLayer>(); }},
               {kWheelEvent, "wheel_game", [] { return shownScreen<SpinnerGameLayer>(); }},
               {kJigsawEvent, "jigsaw", [] { return shownScreen<JigsawPuzzleGameLayer>(); }}};
  for (const auto& played : games) {
    SCOPED_TRACE(played.name);
    const int floor = plannedEventFloor(played.event);
    ASSERT_GE(floor, golden) << "the seed's plan puts the event on the walk's floors";
    ASSERT_TRUE(descendTo(bot, floor));
    driver.step(60);
    (void)test_support::passStoryScreens(driver);
    const Vec2 cell = eventCell(played.event);
    ASSERT_GE(cell.x, 0) << "the event stands on its floor";
    ASSERT_TRUE(exploreTo(bot, cell)) << "the player's taps open the way to the event";
    ASSERT_TRUE(walkToCell(road, cell, played.name)) << "the player's taps lead the hero to the event";
    ASSERT_TRUE(road.waitFor(EventLayer::kName, 8)) << "the event's dialog";
    driver.step(60);
    checkShot(road, std::string("unlocked_event_") + played.name, code, {}, true);
    ASSERT_TRUE(tapText(road, LocalString::getLocalString(kPlayText))) << "the event offers its game";
    driver.step(60);
    Node* shown = played.shown();
    ASSERT_NE(shown, nullptr) << "its option opens the game";
    checkShot(road, std::string("unlocked_") + played.name, code, {}, true);
    if (played.event == kWheelEvent) {
      // The wheel is dragged round; its frame holds no button.
    } else {
      Sweep sweep;
      // The jigsaw's pieces are tapped to be swapped.
      sweep.pictures = [](Node* node) { return node->getParent() && node->getParent()->getName() == "JigsawField" && node->getTag() >= 0; };
      sweepButtons(road, std::string("unlocked_") + played.name, code, shown, nullptr, sweep);
    }
    // The player gives the game up by a tap beside it: the outcome's text, then its leave.
    ASSERT_NE(played.shown(), nullptr) << "the game stays through the sweep";
    driver.tap(Vec2(Director::getInstance()->getVisibleSize().width / 2, 40));
    driver.step(20);
    ASSERT_TRUE(road.tap("ConfirmButton")) << "the game's give-up question";
    driver.step(60);
    ASSERT_EQ(played.shown(), nullptr);
    ASSERT_TRUE(tapText(road, LocalString::getLocalString(kLeaveText))) << "the outcome's leave button";
    for (int frame = 0; frame < 300 && driver.findNode(EventLayer::kName); frame += 10) driver.step(10);
    EXPECT_EQ(driver.findNode(EventLayer::kName), nullptr);
    EXPECT_EQ(tileOf(cell)->occupyType, OCCUPY_NONE) << "the event's figure leaves its cell";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, UnlockedGoldenTouch, ::testing::ValuesIn(kWalkLanguages),
                         test_support::LanguageName());
