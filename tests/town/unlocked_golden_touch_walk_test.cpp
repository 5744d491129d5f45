// The golden touch of a save with every feature open, walked in English and Chinese: a program of
// its own, so the floor plan its seed draws does not hang on what other walks drew before it.
#include "UnlockedWalkSupport.h"

#include "../descent/DescentBot.h"

#include "data/RandomSource.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "minigames/GoldenTouchLayer.h"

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
constexpr int kRestFloorsPassed = 10;

constexpr test_support::TestLanguage kWalkLanguages[] = {test_support::kEnglish, test_support::kChinese};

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

// Whether the HUD's path finder leads the hero to a cell beside the NPC.
bool pathBeside(const NPCNode* npc)
{
  GameLayer* dungeon = GameLayer::getInstance();
  GameUiLayer* hud = dungeon ? dungeon->getUiLayer() : nullptr;
  if (!hud) return false;
  const Vec2 from = descent::DescentBot::hero()->getVec();
  for (const Vec2& side : {Vec2(0, -1), Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0)}) {
    if (!hud->findPath(from, npc->getVec() + side).empty()) return true;
  }
  return false;
}

// The floor's cells beside the NPC that the hero may stand on.
int reachableSides(const NPCNode* npc)
{
  const MapData* data = MapManager::getInstance()->enterFloor(0);
  int sides = 0;
  for (const Vec2& side : {Vec2(0, -1), Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0)}) {
    const Vec2 cell = npc->getVec() + side;
    const TileData* tile = data ? data->tileAt(static_cast<int>(cell.x), static_cast<int>(cell.y)) : nullptr;
    if (tile && tile->reachable()) ++sides;
  }
  return sides;
}

class UnlockedGoldenTouch : public UnlockedWalkFixture {};

}  // namespace

// The save's rest floors wrote its check point; the run starts at the rest floor before floor 11
// and the player takes its stairs to the golden touch and opens its panel.
TEST_P(UnlockedGoldenTouch, ThePanelOfAPlannedFloorLooksFinished)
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
  RandomSource::getInstance()->seed(kGoldenTouchSeed);
  ASSERT_TRUE(road.tap("StageButton2")) << "the stage of floor 11";
  ASSERT_TRUE(road.waitFor("DungeonMapLayer", 20));
  const int golden = plannedGoldenFloor();
  ASSERT_EQ(golden, kGoldenStage) << "the seed's plan puts a golden touch on the stage's floor";
  // The rest floor played as a careful player does, down its stairs.
  descent::DescentBot bot(driver);
  for (int move = 0; move < 400 && descent::DescentBot::floor() != golden; ++move) {
    if (bot.decide() == descent::Move::Left) break;
  }
  ASSERT_EQ(descent::DescentBot::floor(), golden);
  driver.step(60);
  (void)test_support::passStoryScreens(driver);
  auto* npc = dynamic_cast<NPCNode*>(driver.findNodeWhere([](Node* node) {
    auto* found = dynamic_cast<NPCNode*>(node);
    return found && found->getNpcId() >= kGoldenTouchFirst && found->getNpcId() <= kGoldenTouchLast;
  }));
  ASSERT_NE(npc, nullptr) << "the golden touch stands on the floor";
  checkShot(road, "unlocked_golden_floor", code);
  const int id = npc->getNpcId();
  // It stands in an alcove of a wall, open to a cell the hero can stand on.
  ASSERT_GT(reachableSides(npc), 0) << "no cell beside the golden touch at " << npc->getVec().x << "," << npc->getVec().y;
  if (pathBeside(npc)) {
    ASSERT_TRUE(walkToNpc(road, id)) << "the player's taps lead the hero to the golden touch";
  } else {
    // Its way lies under the fog, past the floor's monsters: the hero's arrival beside it.
    ASSERT_TRUE(reachNpc(road, id));
  }
  auto* panel = waitForScreen<GoldenTouchLayer>(road);
  ASSERT_NE(panel, nullptr) << "its tap opens the golden touch";
  driver.step(40);
  checkShot(road, "unlocked_golden_touch", code, {}, true);
}

INSTANTIATE_TEST_SUITE_P(Languages, UnlockedGoldenTouch, ::testing::ValuesIn(kWalkLanguages),
                         [](const auto& info) { return std::string(info.param.code); });
