/*
 * Answers the floor model's questions by asking the game's singletons anew on each call, so
 * nothing is cached here and a changed mode, floor or hero level shows at once.
 * getChooseDifficulty() answers for the mode passed in, not the chosen one.
 */
#include "dungeon/GameControllerFloorState.h"

#include "hero/HeroManager.h"
#include "state/GameController.h"

int GameControllerFloorState::getChooseVornMode() const { return GameController::getInstance()->getChooseVornMode(); }

int GameControllerFloorState::getChooseDifficulty(int mode) const { return GameController::getInstance()->getChooseDifficulty(mode); }

int GameControllerFloorState::getCurrentFloor() const { return GameController::getInstance()->getCurrentFloor(); }

int GameControllerFloorState::getDailyDungeonStyleIndex() const { return GameController::getInstance()->getDailyDungeonStyleIndex(); }

int GameControllerFloorState::getLanguage() const { return GameController::getLanguage(); }

int GameControllerFloorState::getHeroLevel() const { return HeroManager::getInstance()->nowLevel; }
