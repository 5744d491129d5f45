// The dream mode's two saves killed at each of their writes: the stage select's price and the run
// it starts, and the settlement's score and settled flag, are kept whole or not at all.
#include "../save/SaveSafetySupport.h"
#include "../support/FreshGameTables.h"

#include "app/GameWiring.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/GoodsRun.h"
#include "modes/DreamGameOverLayerM.h"
#include "modes/LoginInformLayer.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <unistd.h>

// Repeats one saving step again and again, killing it at its first write, then its second and so
// on, and checks after each kill that the save holds the old state or the new one. Each round
// restores the kept save, runs the step until it is killed, reopens the database and reads two
// linked values. The starting values must be written before keepSave, because restore brings back
// what was kept then.
USING_NS_CC;

namespace {

class DreamKill : public ::testing::Test {
 protected:
  // The tables are made before the hero's records are loaded from them, and the scene runs last,
  // when the save and the wiring are ready.
  void SetUp() override
  {
    openFreshGameTables();
    HeroRecords::createTables();
    ASSERT_TRUE(goodsrun::openTables());
    HeroRecords::loadForTown();
    GameWiring::install();
    driver.runWithScene(Scene::create());
    driver.step();
  }
  static GameController* game() { return GameController::getInstance(); }
  // Closes the connection and opens the file again, so the values read next are those the killed
  // run left on disk.
  void reopen()
  {
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
  }

  cocos2d::testing::TestDriver driver;
};

TEST_F(DreamKill, TheStartKilledAtEachWritePaysForTheRunOrForNothing)
{
  savesafety::installWriteCounter();
  game()->setGems(150);
  game()->setCurrentFloor(5);
  const auto restore = savesafety::keepSave();
  // Finding the floor unchanged after the call means the run did not start; status 2 tells that
  // from a normal end.
  const auto start = [] {
    if (LoginInformLayer* panel = LoginInformLayer::create()) panel->enterVorn(0);
    if (GameController::getInstance()->getCurrentFloor() != LoginInformLayer::kStartFloor) _exit(2);
  };
  // Declared outside the loop because its final value is checked below. The loop has no limit of
  // its own and ends when the step gets through without being killed.
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    if (!savesafety::runKilledAtWrite(write, start)) break;
    reopen();
    const int gems = game()->getDiamond(kSaveDatabaseName);
    const int floor = game()->getCurrentFloor();
    // The price is 100 diamonds, so 150 with floor 5 is the untouched save and 50 with the start
    // floor the finished one. Paid without a run, or a run without payment, fails.
    EXPECT_TRUE((gems == 150 && floor == 5) || (gems == 50 && floor == LoginInformLayer::kStartFloor))
        << "diamonds " << gems << " floor " << floor;
  }
  // At least one write must have been hit, or the loop would have ended at once without checking
  // anything.
  EXPECT_GE(write, 2);
  restore();
}

TEST_F(DreamKill, TheSettlementKilledAtEachWriteKeepsTheScoreAndTheSettledFlagTogether)
{
  savesafety::installWriteCounter();
  game()->setChooseVornMode(2);
  game()->setChooseDifficulty(2, 1);
  game()->setReachDreamLandFloor(50);
  game()->setCompleteDreamLand(false);
  game()->setDreamModeIsSuccessToTown(false);
  game()->setNeedShowDreamModeGameOver(true);
  // Read before any run, since the expected result is this score plus the settlement's 350.
  const int score = game()->getDreamScore();
  const auto restore = savesafety::keepSave();
  // Creating the layer is enough to settle; no button is pressed.
  const auto settle = [] {
    if (!DreamGameOverLayerM::create()) _exit(2);
  };
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    if (!savesafety::runKilledAtWrite(write, settle)) break;
    reopen();
    const int stored = game()->getDreamScore();
    const bool pending = game()->getNeedShowDreamModeGameOver();
    // 50/5 × 5² + 100 = 350
    EXPECT_TRUE((stored == score && pending) || (stored == score + 350 && !pending))
        << "score " << stored << " pending " << pending;
  }
  EXPECT_GE(write, 2);
  restore();
}

}  // namespace
