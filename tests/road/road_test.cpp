// The whole road from a first launch through town and dungeon and back, with restarts and a kill,
// in both languages.
#include "RoadSessions.h"

namespace {

using namespace roadsession;

// Each case runs once per locale, and SetUp selects the language before any session starts.
// Sessions run in processes of their own and hand back only a wait status, so whatever a later
// session must compare travels through small text files in VORN_DATA_DIR, beside the save under
// test.
class RoadTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam()); }
};

TEST_P(RoadTest, FirstLaunchToDungeonAndBackIsKeptAcrossARestart)
{
  // "en_US.UTF-8" is cut to "en", which only names the screenshot, so the two languages do not
  // overwrite each other's picture.
  const int session = runSession([lang = std::string(GetParam()).substr(0, 2)](RoadDriver& road) {
    createHero(road);
    const int floor = descend(road, 2);
    // The back key asks first; a second press cancels and the run goes on.
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(30);
    EXPECT_NE(road.driver().findNode("LeaveDialog"), nullptr);
    if (const char* folder = std::getenv("VORN_ROAD_SHOT_DIR")) {
      road.driver().saveFrame(std::string(folder) + "/leave_" + lang + ".png");
    }
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(30);
    EXPECT_EQ(road.driver().findNode("LeaveDialog"), nullptr);
    EXPECT_EQ(currentFloor(), floor);
    returnToTown(road);
    EXPECT_EQ(currentFloor(), floor);
    EXPECT_EQ(GameController::getInstance()->getLocation(), 1);
    // With this flag still set, the next start would go back into the run instead of to the town
    // the second session waits for.
    EXPECT_FALSE(DataController::getIsCrash());
    // Assigning to a captured variable would not reach the parent process. The temporary stream is
    // flushed and closed at the end of this statement.
    std::ofstream(std::string(std::getenv("VORN_DATA_DIR")) + "/floor.txt") << floor;
  });
  ASSERT_TRUE(exitedCleanly(session));

  int floor = 0;
  std::ifstream(std::string(std::getenv("VORN_DATA_DIR")) + "/floor.txt") >> floor;
  const int restart = runSession([floor](RoadDriver& road) {
    startFromTitle(road);
    ASSERT_TRUE(road.waitFor("TownsRootLayer"));
    EXPECT_EQ(currentFloor(), floor);
    std::string created;
    std::getline(std::ifstream(std::string(std::getenv("VORN_DATA_DIR")) + "/name.txt"), created);
    // Checked before the comparison, so that a missing name file and an empty stored name cannot
    // pass as equal.
    EXPECT_FALSE(created.empty());
    EXPECT_EQ(DataController::getKTPlayUserNickName(), created);
    EXPECT_NE(road.driver().findNode("TownWealth"), nullptr);
    // The chapter's story text comes over the town first: it keeps the back key, and the town
    // does not ask beneath it.
    ASSERT_TRUE(road.waitFor("BlackTextLayer", 3));
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(30);
    EXPECT_NE(road.driver().findNode("BlackTextLayer"), nullptr);
    EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr);
    // The story screens hold the back key, so they must be read through before the town can answer
    // it.
    EXPECT_TRUE(test_support::passStoryScreens(road.driver()));
    // Read through, the back key asks before it leaves the camp.
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    ASSERT_TRUE(road.waitFor("TownExitQuestion", 1));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    EXPECT_TRUE(road.waitFor("MainScene"));
    EXPECT_EQ(GameController::getInstance()->getLocation(), 0);
  });
  EXPECT_TRUE(exitedCleanly(restart));
}

// On floor 1 (the check point floor before it shows no stairs button), by the exit: the stairs
// button is offered with the rest of the screen.
TEST_P(RoadTest, TheStairsButtonIsOfferedByTheExit)
{
  const int session = runSession([](RoadDriver& road) {
    createHero(road);
    EXPECT_EQ(descend(road, 1), 1);
    EXPECT_TRUE(standByTheExit());
    cocos2d::Node* exit = road.driver().findNode("ExitNode");
    EXPECT_TRUE(exit && exit->isVisible());
    auto* stairs = dynamic_cast<cocos2d::MenuItem*>(road.driver().findNode("ExitButton"));
    ASSERT_NE(stairs, nullptr);
    // The parent is checked too, because cocos2d does not draw a visible node under a hidden
    // parent.
    EXPECT_TRUE(stairs->isVisible() && stairs->isEnabled() && stairs->getParent()->isVisible()) << "judged by the check";
    road.driver().step(2);
    if (const char* folder = std::getenv("VORN_ROAD_SHOT_DIR")) {
      road.driver().saveFrame(std::string(folder) + "/exit_" + std::to_string(GameController::getLanguage()) + ".png");
    }
    road.expectCleanScreen("dungeon by the exit", road.dungeonExpect());
  });
  EXPECT_TRUE(exitedCleanly(session));
}

TEST_P(RoadTest, KilledRunResumesInTheDungeonOnItsLastFloor)
{
  const std::string floorFile = std::string(std::getenv("VORN_DATA_DIR")) + "/floor.txt";
  const int killed = runSession([floorFile](RoadDriver& road) {
    createHero(road);
    const int floor = descend(road, 3);
    ASSERT_NE(GameLogic::getInstance()->getHero(), nullptr);
    const Vec2 cell = GameLogic::getInstance()->getHero()->getVec();
    EXPECT_EQ(cell, MapManager::getInstance()->getEntrance());
    // The line holds floor, x and y, and is on disk once the statement ends. A stream still open
    // at the kill below could lose its buffered text.
    std::ofstream(floorFile) << floor << " " << cell.x << " " << cell.y;
    if (const char* shot = std::getenv("VORN_ROAD_SHOT")) {
      road.driver().saveFrame(shot);
    }
    // SIGKILL cannot be caught: no destructor or exit handler runs, so the next session finds only
    // what the game had already stored.
    raise(SIGKILL);
  });
  // The signal number means something only if a signal ended the process. The next check then
  // tells the intended kill from a crash such as SIGSEGV.
  ASSERT_TRUE(WIFSIGNALED(killed));
  ASSERT_EQ(WTERMSIG(killed), SIGKILL) << "the session crashed before its kill";

  int floor = 0;
  Vec2 cell;
  std::ifstream(floorFile) >> floor >> cell.x >> cell.y;
  const int resumed = runSession([floor, cell](RoadDriver& road) {
    resumeFromTitle(road);
    EXPECT_EQ(currentFloor(), floor);
    // The floor the game state names comes back with the hero on its cell.
    ASSERT_NE(GameLogic::getInstance()->getHero(), nullptr);
    EXPECT_EQ(GameLogic::getInstance()->getHero()->getVec(), cell);
    returnToTown(road);
    EXPECT_EQ(currentFloor(), floor);
  });
  EXPECT_TRUE(exitedCleanly(resumed));
}

TEST_P(RoadTest, AWalkedRunKilledResumesOnTheCellTheHeroWalkedTo)
{
  // A walked.txt left by an earlier case would otherwise be read below as this run's result.
  clearDataFolder();
  const std::string cellFile = std::string(std::getenv("VORN_DATA_DIR")) + "/walked.txt";
  const bool killed = killWriterAfter(100, [cellFile](int readyFd) {
    RoadDriver road;
    createHero(road);
    EXPECT_TRUE(road.enterDungeon());
    EXPECT_TRUE(road.waitFor("GameLayer"));
    road.driver().step(30);
    GameUiLayer* ui = GameLayer::getInstance() ? GameLayer::getInstance()->getUiLayer() : nullptr;
    Hero* hero = GameLogic::getInstance()->getHero();
    if (ui && hero) {
      // A cell three steps of searched path away.
      const Vec2 start = hero->getVec();
      Vec2 target = start;
      // Tries offsets from -3 to 3 on both axes. While target equals start nothing has been found,
      // and the first match ends both loops.
      for (int dx = -3; dx <= 3 && target == start; ++dx) {
        for (int dy = -3; dy <= 3 && target == start; ++dy) {
          const std::vector<Vec2> path = ui->findPath(start, start + Vec2(dx, dy));
          const TileData* tile = MapManager::getInstance()->getTileData(start + Vec2(dx, dy));
          // The path counts the start cell, so three steps give a size of 4. The tile may be null,
          // and an occupied one is passed over.
          if (path.size() == 4 && tile && tile->occupyType == OCCUPY_NONE) target = path.back();
        }
      }
      road.driver().tap(ui->cellToScreen(target));
      // Reaching the cell is not enough: the hero must also be ready and standing still. The wait
      // gives up after 240 frames.
      for (int frame = 0; frame < 240 && !(hero->getVec() == target && hero->getHeroStatus() == Hero::kReady && !hero->isMoving());
           ++frame) {
        road.driver().step();
      }
      // Without a target, or if the hero stopped elsewhere, no cell file is written and the floor
      // check after the kill fails.
      if (target != start && hero->getVec() == target) {
        std::ofstream(cellFile) << currentFloor() << " " << target.x << " " << target.y;
      }
      // The steps and everything else the walk played, each with its sound file.
      std::ofstream soundsNotFound(cellFile + ".sounds");
      for (const std::string& name : experimental::AudioEngine::getFilesNotFound()) soundsNotFound << name << " ";
    }
    (void)!write(readyFd, "r", 1);
    // Never returns: the game keeps stepping until the kill, which therefore strikes a running
    // game.
    for (;;) {
      road.driver().step();
    }
  });
  ASSERT_TRUE(killed);
  int floor = 0;
  Vec2 cell(-1, -1);
  std::ifstream(cellFile) >> floor >> cell.x >> cell.y;
  ASSERT_GT(floor, 0) << "the hero walked three cells by a tap before the kill";
  // If the list cannot be opened, getline leaves this text in place and the check fails. An empty
  // list clears it to "", the passing result.
  std::string soundsNotFound = "(no list)";
  std::getline(std::ifstream(cellFile + ".sounds"), soundsNotFound);
  EXPECT_EQ(soundsNotFound, "");
  const int resumed = runSession([floor, cell](RoadDriver& road) {
    resumeFromTitle(road);
    EXPECT_EQ(currentFloor(), floor);
    ASSERT_NE(GameLogic::getInstance()->getHero(), nullptr);
    EXPECT_EQ(GameLogic::getInstance()->getHero()->getVec(), cell);
    // The map keeps its own record of the hero's cell, which must agree with the hero's after
    // resuming.
    EXPECT_EQ(MapManager::getInstance()->getHeroCoord(), cell);
    returnToTown(road);
  });
  EXPECT_TRUE(exitedCleanly(resumed));
  clearDataFolder();
}

INSTANTIATE_TEST_SUITE_P(Languages, RoadTest, ::testing::Values("en_US.UTF-8", "zh_CN.UTF-8"));

}  // namespace
