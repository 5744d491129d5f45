/*
 * Reports the start, win and loss of a fight to the analytics, reading the difficulty anew at each
 * call.
 */
#include "actors/FightAnalytics.h"

#include "services/EventAnalytics.h"
#include "state/GameController.h"

#include <string>

namespace {

int chosenDifficulty()
{
  // The difficulty is asked for by mode, so the mode in play is looked up first.
  GameController* game = GameController::getInstance();
  return game->getChooseDifficulty(game->getChooseVornMode());
}

}  // namespace

namespace FightAnalytics {

void started(int monsterId) { logLevelStart(std::to_string(monsterId), chosenDifficulty()); }
void won(int monsterId) { logLevelFinish(std::to_string(monsterId), chosenDifficulty()); }
void lost(int monsterId) { logLevelFail(std::to_string(monsterId), chosenDifficulty()); }

}  // namespace FightAnalytics
