/*
 * Keeps the player's progress for each mode and difficulty, along with the current floor, the
 * chosen mode and the equipment id. As a rule a value lives twice, in a member and in a column of
 * the save: the setter updates the member and, while _writeToDb is set, the column too, and the
 * getter then reads the column instead of the member. The small functions at the top turn a mode
 * and a difficulty into a column name, or null where there is none. The unlocked mode and the
 * equipment id are written to the save whatever _writeToDb says.
 */
#include "state/GameController.h"

#include "data/DataController.h"
#include "state/GameControllerColumns.h"

using namespace GameColumns;

namespace {

const char* const kMaxFloorColumns[] = {_maxFloor_diffculty1, _maxFloor_diffculty2, _maxFloor_diffculty3,
                                        _maxFloor_diffculty4};
const char* const kCheckPointColumns[] = {_checkPoint_1, _checkPoint_2, _checkPoint_3, _checkPoint_4};
const char* const kDreamMaxFloorColumns[] = {COL_NAME_MAX_FLOOR_DREAM_DIFFCULTY1, COL_NAME_MAX_FLOOR_DREAM_DIFFCULTY2};

bool isMainDifficulty(int difficulty) { return difficulty >= 1 && difficulty <= 4; }
bool isDreamDifficulty(int difficulty) { return difficulty == 1 || difficulty == 2; }

// Mode 1 accepts difficulties 1 to 4 and gives null outside them. Every other mode uses the dream
// pair, and a difficulty outside 1 and 2 falls back to the first main column: mode 2 with
// difficulty 2 gives the second dream column, mode 3 with difficulty 4 gives _maxFloor_diffculty1.
// getMaxFloor makes the same choice in memory, so the two must change together.
const char* maxFloorColumn(int mode, int difficulty)
{
  if (mode == 1) {
    return isMainDifficulty(difficulty) ? kMaxFloorColumns[difficulty - 1] : nullptr;
  }
  return isDreamDifficulty(difficulty) ? kDreamMaxFloorColumns[difficulty - 1] : _maxFloor_diffculty1;
}

// Difficulties below 3 share one column and those from 3 up share the other, matching the two
// slots of _visitMaxFloor. Other modes have no column: the read then yields 0 and the write does
// nothing.
const char* visitColumn(int mode, int difficulty)
{
  if (mode != 1) {
    return nullptr;
  }
  return difficulty >= 3 ? COL_NAME_VISIT_MAX_FLOOR_DIFFCULTY3 : COL_NAME_VISIT_MAX_FLOOR;
}

const char* checkPointColumn(int mode, int difficulty)
{
  return mode == 1 && isMainDifficulty(difficulty) ? kCheckPointColumns[difficulty - 1] : nullptr;
}

} // namespace

int GameController::getChooseVornMode()
{
  return _writeToDb ? getChooseVornModeFromDb() : _chooseVornMode;
}

void GameController::setChooseVornMode(int mode)
{
  _chooseVornMode = mode;
  if (_writeToDb) {
    setChooseVornModeToDb(mode);
  }
}

int GameController::getChooseVornModeFromDb()
{
  return readInt(gameColumn(COL_NAME_CHOOSE_VORN_MODE), 1);
}

void GameController::setChooseVornModeToDb(int mode)
{
  write(gameColumn(COL_NAME_CHOOSE_VORN_MODE), static_cast<long long>(mode));
  // The event is sent after the write. With _writeToDb off, setChooseVornMode does not get here
  // and no event goes out.
  dispatchValue("CHANGE_MODE_EVENT", mode);
}

int GameController::getChooseDifficulty(int mode)
{
  // Modes 3 to 5 are answered with 1 before member or column is consulted, whatever was stored.
  if (mode >= 3 && mode <= 5) {
    return 1;
  }
  if (_writeToDb) {
    return getChooseDifficultyFromDb(mode);
  }
  return mode == 1 ? _chooseDifficulty : _dreamChooseDifficulty;
}

void GameController::setChooseDifficulty(int mode, int difficulty)
{
  (mode == 1 ? _chooseDifficulty : _dreamChooseDifficulty) = difficulty;
  if (_writeToDb) {
    setChooseDifficultyToDb(mode, difficulty);
  }
}

int GameController::getChooseDifficultyFromDb(int mode)
{
  return readInt(gameColumn(mode == 2 ? COL_NAME_CHOOSE_DIFFICULTY_DREAM : _choose_difficulty), 1);
}

void GameController::setChooseDifficultyToDb(int mode, int difficulty)
{
  write(gameColumn(mode == 2 ? COL_NAME_CHOOSE_DIFFICULTY_DREAM : _choose_difficulty), static_cast<long long>(difficulty));
}

int GameController::getUnlockDifficulty(int mode)
{
  if (_writeToDb) {
    return getUnlockDifficultyFromDb(mode, _useTemp);
  }
  return mode == 1 ? _unlockDifficulty : _dreamUnlockDifficulty;
}

void GameController::setUnlockDifficulty(int mode, int difficulty)
{
  (mode == 1 ? _unlockDifficulty : _dreamUnlockDifficulty) = difficulty;
  if (_writeToDb) {
    setUnlockDifficultyToDb(mode, difficulty, _useTemp);
  }
}

int GameController::getUnlockDifficultyFromDb(int mode, bool useTemp)
{
  return readInt(gameColumn(mode == 2 ? COL_NAME_UNLOCK_DIFFICULTY_DREAM : _unlock_difficulty, useTemp), 1);
}

void GameController::setUnlockDifficultyToDb(int mode, int difficulty, bool useTemp)
{
  write(gameColumn(mode == 2 ? COL_NAME_UNLOCK_DIFFICULTY_DREAM : _unlock_difficulty, useTemp),
        static_cast<long long>(difficulty));
}

int GameController::getFinishDifficulty(int mode)
{
  if (_writeToDb) {
    return getFinishDifficultyFromDb(mode, _useTemp);
  }
  return mode == 1 ? _finishDifficulty : _dreamFinishDifficulty;
}

void GameController::updateFinishDifficulty(int mode, int difficulty)
{
  // Progress only goes up: with 2 finished, a call with 1 returns here and a call with 3 is
  // stored. An equal value passes and is written again.
  if (difficulty < getFinishDifficulty(mode)) {
    return;
  }
  (mode == 1 ? _finishDifficulty : _dreamFinishDifficulty) = difficulty;
  if (_writeToDb) {
    setFinishDifficultyToDb(mode, difficulty, _useTemp);
  }
}

bool GameController::isDifficultyFinished(int mode, int difficulty)
{
  return getFinishDifficulty(mode) >= difficulty;
}

int GameController::getFinishDifficultyFromDb(int mode, bool useTemp)
{
  return readInt(gameColumn(mode == 2 ? COL_NAME_FINISH_DIFFICULTY_DREAM : COL_NAME_FINISH_DIFFICULTY, useTemp), 0);
}

void GameController::setFinishDifficultyToDb(int mode, int difficulty, bool useTemp)
{
  // Modes 3 to 5 have no column of their own; without this return the choice below would put their
  // result in the mode 1 column.
  if (mode >= 3 && mode <= 5) {
    return;
  }
  write(gameColumn(mode == 2 ? COL_NAME_FINISH_DIFFICULTY_DREAM : COL_NAME_FINISH_DIFFICULTY, useTemp),
        static_cast<long long>(difficulty));
}

int GameController::getMaxFloor(int mode, int difficulty)
{
  if (_writeToDb) {
    return getMaxFloorFromDb(mode, difficulty, _useTemp);
  }
  if (mode == 1) {
    return isMainDifficulty(difficulty) ? _maxFloor[difficulty - 1] : 0;
  }
  return isDreamDifficulty(difficulty) ? _dreamMaxFloor[difficulty - 1] : _maxFloor[0];
}

// The floor comes before the difficulty here, while setVisitMaxFloor and setCheckPoint take the
// difficulty first. All are ints, so the compiler does not notice a swap.
void GameController::setMaxFloor(int mode, int floor, int difficulty)
{
  // Tested before indexing: mode 1 may use slots 0 to 3, the other modes slots 0 and 1. A pair
  // outside that changes neither member nor column, so this setter never writes through the
  // fallback of maxFloorColumn.
  if (mode == 1 ? !isMainDifficulty(difficulty) : !isDreamDifficulty(difficulty)) {
    return;
  }
  (mode == 1 ? _maxFloor[difficulty - 1] : _dreamMaxFloor[difficulty - 1]) = floor;
  if (_writeToDb) {
    setMaxFloorToDb(mode, floor, difficulty, _useTemp);
  }
}

int GameController::getMaxFloorFromDb(int mode, int difficulty, bool useTemp)
{
  const char* column = maxFloorColumn(mode, difficulty);
  return column ? readInt(gameColumn(column, useTemp), 0) : 0;
}

void GameController::setMaxFloorToDb(int mode, int floor, int difficulty, bool useTemp)
{
  if (const char* column = maxFloorColumn(mode, difficulty)) {
    write(gameColumn(column, useTemp), static_cast<long long>(floor));
  }
}

int GameController::getVisitMaxFloor(int mode, int difficulty)
{
  if (_writeToDb) {
    return getVisitMaxFloorFromDb(mode, difficulty);
  }
  if (mode == 1) {
    return _visitMaxFloor[difficulty >= 3 ? 1 : 0];
  }
  return isDreamDifficulty(difficulty) ? _dreamVisitMaxFloor[difficulty - 1] : 0;
}

void GameController::setVisitMaxFloor(int mode, int difficulty, int floor)
{
  if (mode == 1) {
    _visitMaxFloor[difficulty >= 3 ? 1 : 0] = floor;
  } else if (isDreamDifficulty(difficulty)) {
    _dreamVisitMaxFloor[difficulty - 1] = floor;
  } else {
    return;
  }
  if (_writeToDb) {
    setVisitMaxFloorToDb(mode, difficulty, floor);
  }
}

int GameController::getVisitMaxFloorFromDb(int mode, int difficulty)
{
  const char* column = visitColumn(mode, difficulty);
  return column ? readInt(gameColumn(column), 0) : 0;
}

void GameController::setVisitMaxFloorToDb(int mode, int difficulty, int floor)
{
  if (const char* column = visitColumn(mode, difficulty)) {
    write(gameColumn(column), static_cast<long long>(floor));
  }
}

int GameController::getCheckPoint(int mode, int difficulty)
{
  if (_writeToDb) {
    return getCheckPointFromDb(mode, difficulty, _useTemp);
  }
  if (mode == 1) {
    return isMainDifficulty(difficulty) ? _checkPoint[difficulty - 1] : 0;
  }
  // Only mode 2 reaches the dream slots; higher modes get 0, unlike in getMaxFloor, which treats
  // every mode but 1 as dream.
  return mode == 2 && isDreamDifficulty(difficulty) ? _dreamCheckPoint[difficulty - 1] : 0;
}

void GameController::setCheckPoint(int mode, int difficulty, int floor)
{
  if (mode == 1 && isMainDifficulty(difficulty)) {
    _checkPoint[difficulty - 1] = floor;
  } else if (mode == 2 && isDreamDifficulty(difficulty)) {
    _dreamCheckPoint[difficulty - 1] = floor;
  }
  // A pair that matched neither branch needs no early return: checkPointColumn gives null for it
  // and nothing is written.
  if (_writeToDb) {
    setCheckPointToDb(mode, difficulty, floor, _useTemp);
  }
}

int GameController::getCheckPointFromDb(int mode, int difficulty, bool useTemp)
{
  const char* column = checkPointColumn(mode, difficulty);
  return column ? readInt(gameColumn(column, useTemp), 0) : 0;
}

void GameController::setCheckPointToDb(int mode, int difficulty, int floor, bool useTemp)
{
  if (const char* column = checkPointColumn(mode, difficulty)) {
    write(gameColumn(column, useTemp), static_cast<long long>(floor));
  }
}

int GameController::getCurrentFloor()
{
  return _writeToDb ? getCurrentFloorFromDb(_useTemp) : _currentFloor;
}

void GameController::setCurrentFloor(int floor)
{
  _currentFloor = floor;
  if (_writeToDb) {
    setCurrentFloorToDb(floor, _useTemp);
  }
}

int GameController::getCurrentFloorFromDb(bool useTemp)
{
  // The qualifier is needed: inside a member function the bare name would find the int member
  // _currentFloor, not the column name.
  return readInt(gameColumn(GameColumns::_currentFloor, useTemp), 0);
}

void GameController::setCurrentFloorToDb(int floor, bool useTemp)
{
  write(gameColumn(GameColumns::_currentFloor, useTemp), static_cast<long long>(floor));
}

int GameController::getUnlockVornMode()
{
  return readInt(gameColumn(COL_NAME_UNLOCK_VORN_MODE), 1);
}

void GameController::setUnlockVornMode(int mode)
{
  write(gameColumn(COL_NAME_UNLOCK_VORN_MODE), static_cast<long long>(mode));
}

int GameController::getChooseEquipID(int mode)
{
  const size_t slot = mode == 2 ? 1 : 0;
  // -1 marks a slot without an id. Once a slot holds one, calls are served from it and the save is
  // not read.
  if (_equipIds[slot] != -1) {
    return _equipIds[slot];
  }
  const char* column = mode == 2 ? COL_NAME_SAVE_EQUIPMENTS_ID_DREAM : COL_NAME_EQUIP_ID;
  // The fallback -1 tells an absent value from a stored id. If it comes back, the id is taken as 1
  // and the column is added with default 1 to both game tables, so a later read finds the same id.
  _equipIds[slot] = readInt(gameColumn(column), -1);
  if (_equipIds[slot] != -1) {
    return _equipIds[slot];
  }
  _equipIds = {1, 1, 1};
  const std::vector<AlterData> added = {{column, "integer", "1"}};
  DataController::alterColumnVec(added, DataController::makeTableName(TABLE_GAME_CONTROLLER, true));
  DataController::alterColumnVec(added, TABLE_GAME_CONTROLLER);
  return 1;
}

void GameController::setChooseEquipID(int mode, int id)
{
  // Slot and column change together, since getChooseEquipID would otherwise keep returning the old
  // id from the slot.
  _equipIds[mode == 2 ? 1 : 0] = id;
  write(gameColumn(mode == 2 ? COL_NAME_SAVE_EQUIPMENTS_ID_DREAM : COL_NAME_EQUIP_ID), static_cast<long long>(id));
}
