/*
 * Puts the game state, the stores and the settings back to their starting values under a mark kept
 * in the settings. run sets the mark and finishPending picks up one left behind. Both end in
 * runMarked, which resets the game state and then runs the drops registered through addDrop in two
 * groups, with the first-launch settings between them.
 */
#include "state/GameReset.h"

#include "data/DataController.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"

namespace GameReset {
namespace {

OrderedSteps& registry()
{
  // Built at the first call, so a drop can be added even while another file's statics are being
  // initialised.
  static OrderedSteps list;
  return list;
}

void resetGameState(long long networkTime)
{
  GameController* game = GameController::getInstance();
  game->setTimeReset(networkTime);
  game->setVersion("");
  game->dropGameControllerTable();
  game->setGems(0);
}

void resetFirstLaunchSettings()
{
  DataController::setIsFirstPlayGame(true);
  DataController::setNeedShowBlackText(true);
  DataController::setShowBattleInfo(true);
}

void resetAccountSettings()
{
  DataController::setIsDoneTheSlideGuide(false);
  DataController::setIsFirstTownsEvent(true);
  DataController::setTownsEventObjectID(0);
  DataController::setTownsEventNum(0);
  DataController::setWebUserID("");
}

void runMarked(long long networkTime)
{
  resetGameState(networkTime);
  for (const OrderedSteps::Step& step : registry().steps()) {
    // steps() comes sorted, so the first order of 400 or more ends this group: 399 runs here, 400
    // waits for the second loop.
    if (step.order >= kSecondGroup) break;
    if (step.run) step.run();
  }
  resetFirstLaunchSettings();
  for (const OrderedSteps::Step& step : registry().steps()) {
    if (step.order >= kSecondGroup && step.run) step.run();
  }
  resetAccountSettings();
  // Cleared last: a kill before this line leaves the mark, and finishPending then repeats the
  // whole sequence.
  DataController::setResetPendingTime(0);
  cocos2d::log("game reset: done");
}

}  // namespace

void addDrop(int order, const std::string& name, std::function<void()> drop) { registry().add(order, name, std::move(drop)); }

std::vector<OrderedSteps::Step> drops() { return registry().steps(); }

void run(long long networkTime)
{
  // A clock of 0 would read as "no reset pending": the mark keeps at least 1.
  DataController::setResetPendingTime(networkTime > 0 ? networkTime : 1);
  runMarked(networkTime);
}

bool isPending() { return DataController::getResetPendingTime() != 0; }

bool finishPending()
{
  const long long marked = DataController::getResetPendingTime();
  if (marked == 0) return false;
  cocos2d::log("game reset: finishing the reset an earlier launch began");
  runMarked(marked);
  return true;
}

}  // namespace GameReset
