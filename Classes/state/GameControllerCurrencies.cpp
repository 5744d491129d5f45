/*
 * Reads and changes currencies, diamonds and scores, and moves the values of a run between memory,
 * the main table and its temporary twin. While _writeToDb is on, a currency change reads the
 * stored value, clamps the sum at 0 and writes it within one session; while it is off, the change
 * stays in memory until saveCachedValues stores it. Progress reports and change events for
 * currencies follow once the change has succeeded. Reward grants work in two steps: grantSql
 * builds the statement, and noteGranted brings cache and listeners up to date after it has been
 * stored.
 */
#include "state/GameController.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "state/GameControllerColumns.h"
#include "state/GameStateLinks.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cstdlib>

using namespace GameColumns;

namespace {

// Ties a currency to its column and to the event that carries its new value.
struct CurrencyInfo {
  const char* column;
  const char* event;  // nullptr: changes are not announced
};

// Indexed by the numeric value of Currency, so the rows must stand in the order of that enum. A
// row in the wrong place would send one currency's changes to another's column, and a new enum
// value needs its row at the same position.
const CurrencyInfo kCurrencies[] = {
    {_gold, "SET_GOLD_EVENT"},
    {_ermn, "SET_ERMN_EVENT"},
    {_erms, "SET_ERMS_EVENT"},
    {COL_NAME_RUNES_SCORE, nullptr},
    {COL_NAME_PET_BOOK, nullptr},
    {COL_NAME_SLOT_MACHINE_MONEY, "SET_SLOT_MACHINE"},
    {COL_NAME_HUGE_GOLD_COIN, "SET_HUGE_GOLD_COIN"},
    {COL_NAME_STRENGTHENING_STONE, "SET_STRENGTHENING_STONE"},
    {COL_NAME_MODIFICATION_HAMMER, "SET_MODIFICATION_HAMMER"},
    {COL_NAME_SOUL_CURRENCY, "SET_SOUL_CURRENCY"},
};

// Drives the loops that load, save and copy. Order does not matter here, but a currency left out
// would silently keep its old value in all of them.
constexpr GameController::Currency kAllCurrencies[] = {
    GameController::Currency::Gold,        GameController::Currency::Ermn,
    GameController::Currency::Erms,        GameController::Currency::RunesScore,
    GameController::Currency::PetBook,     GameController::Currency::SlotMachine,
    GameController::Currency::HugeGoldCoin, GameController::Currency::SoulCurrency,
    GameController::Currency::StrengtheningStone, GameController::Currency::ModificationHammer,
};

const CurrencyInfo& infoOf(GameController::Currency currency)
{
  return kCurrencies[static_cast<size_t>(currency)];
}

// Gold alone depends on the mode: in mode 2 it uses COL_NAME_GOLD_DREAM, otherwise _gold. The
// other currencies share one column across modes, so Ermn in mode 2 is still _ermn.
const char* currencyColumn(GameController::Currency currency, int mode)
{
  if (currency == GameController::Currency::Gold && mode == 2) {
    return COL_NAME_GOLD_DREAM;
  }
  return infoOf(currency).column;
}

// Activity ids of spending gold, diamonds, endless score and slot machine coins.
constexpr int kActivitySpendGold = 93001;
constexpr int kActivitySpendDiamonds = 93002;
constexpr int kActivitySpendEndlessScore = 93003;
constexpr int kActivitySpendSlotMachine = 93008;
constexpr int kReportKind = 2;

// Passes a currency change on to the progress counters, which take positive amounts: spending 50
// gold arrives as -50 and is reported as 50. Gold counts in both directions, slot machine coins
// only when spent; other currencies and a change of 0 report nothing.
void reportSpending(GameController::Currency currency, int amount)
{
  GameStateLinks::ProgressReports* reports = GameStateLinks::reports();
  // Without a registered receiver the report is dropped; the currency change itself doesn't depend
  // on it.
  if (!reports) {
    return;
  }
  if (currency == GameController::Currency::Gold) {
    if (amount < 0) {
      reports->addActivityProgress(kReportKind, kActivitySpendGold, -amount);
      reports->addLicenceTaskProgress(kReportKind, -amount);
    } else if (amount > 0) {
      reports->addGoldProgress(amount);
    }
  } else if (currency == GameController::Currency::SlotMachine && amount < 0) {
    reports->runTaskAction(kReportKind, kActivitySpendSlotMachine, -amount);
  }
}

} // namespace

int GameController::getCurrencyFromDb(Currency currency, int mode, bool useTemp)
{
  return readInt(gameColumn(currencyColumn(currency, mode), useTemp), 0);
}

bool GameController::setCurrencyToDb(Currency currency, int mode, int value, bool useTemp)
{
  // Mode 2 does not write currencies to the main table. It returns true because the skip is
  // intended and must not look like a failed write to callers. It also means that
  // copyValuesFromTemp(2) leaves the currencies in the main table as they are.
  if (mode == 2 && !useTemp) {
    return true;
  }
  return write(gameColumn(currencyColumn(currency, mode), useTemp), static_cast<long long>(value));
}

int GameController::getCurrency(Currency currency, int mode)
{
  // The cache holds one value per currency, so mode and _useTemp count only when the table is
  // read. With _writeToDb off, the answer belongs to whichever mode was loaded last.
  return _writeToDb ? getCurrencyFromDb(currency, mode, _useTemp) : currencyCache(currency);
}

// Applies a signed change and keeps table, cache and listeners in step. Reports and the event come
// last, so a failed read or write returns before anyone is told of a change.
void GameController::addCurrency(Currency currency, int mode, int amount)
{
  int& cache = currencyCache(currency);
  if (_writeToDb) {
    // A value that failed to read is never written back changed.
    const auto stored = beginSession() ? tryReadInt(gameColumn(currencyColumn(currency, mode), _useTemp), 0)
                                       : std::nullopt;
    // Empty when the session did not open or the read failed. Going on with the fallback 0 would
    // replace the player's real balance with just the amount.
    if (!stored) {
      endSession();
      cocos2d::log("addCurrency: the save could not be read; the change of %d is not made", amount);
      return;
    }
    // Spending more than there is ends at 0: 30 stored and -50 give max(0, -20) = 0. A further -50
    // leaves 0 unchanged, so nothing is written, yet the event is still sent.
    const int changed = std::max(0, *stored + amount);
    // An unchanged value is not written again: a change of 0 only reads and announces.
    const bool written = changed == *stored || setCurrencyToDb(currency, mode, changed, _useTemp);
    // endSession stands first so that it runs even if the write failed; swapping the two tests
    // would leave the session open in that case.
    if (!endSession() || !written) {
      cache = *stored;  // the last good state stays what the game shows
      return;
    }
    cache = changed;
  } else {
    cache = std::max(0, cache + amount);
  }
  reportSpending(currency, amount);
  if (const char* event = infoOf(currency).event) {
    dispatchValue(event, cache);
  }
}

// Only feeds the progress counters, for a change already made elsewhere. Cache, table and event
// are left alone.
void GameController::noteCurrencyChanged(Currency currency, int amount) { reportSpending(currency, amount); }

// Makes a currency change together with other statements, so that, for example, a price and the
// thing bought are stored together or not at all. False means that the currency cache shows no
// change and no report or event went out.
bool GameController::addCurrencyWith(Currency currency, int mode, int amount, const SqlBatch& alsoWrite)
{
  int& cache = currencyCache(currency);
  if (!_writeToDb) {
    // Runs before the cache is touched, so a failing batch leaves the balance as it was. An empty
    // batch skips the database altogether.
    if (!alsoWrite.empty() && !DataController::excSqlVec(alsoWrite)) return false;
    cache = std::max(0, cache + amount);
  } else {
    const auto stored = beginSession() ? tryReadInt(gameColumn(currencyColumn(currency, mode), _useTemp), 0)
                                       : std::nullopt;
    if (!stored) {
      endSession();
      return false;
    }
    const int changed = std::max(0, *stored + amount);
    // The currency goes first, and the extra statements run only if it was written. When clamping
    // leaves the balance unchanged, its write is skipped but the extra statements still run.
    if ((changed != *stored && !setCurrencyToDb(currency, mode, changed, _useTemp)) || !DBUtil::excSqlBatch(alsoWrite)) {
      // Takes the place of endSession, which must not run here after part of the work was done.
      // The rollback needs the connection still open, and _sessionOpen is cleared by hand so that
      // a later beginSession doesn't count on a closed database.
      DBUtil::rollbackTransaction();
      DBUtil::closeDB();
      _sessionOpen = false;
      cache = *stored;
      return false;
    }
    if (!endSession()) {
      cache = *stored;
      return false;
    }
    cache = changed;
  }
  reportSpending(currency, amount);
  if (const char* event = infoOf(currency).event) dispatchValue(event, cache);
  return true;
}

int GameController::getDiamond(const std::string& databaseFileName)
{
  // Diamonds live in the root table and have neither a Currency value nor a cache, so each call
  // reads the database file named by the caller.
  return readInt(rootColumn(_gems), 0, databaseFileName);
}

void GameController::setGems(int value)
{
  // Stores the value as given, with no lower limit and no event; addDiamond is the path that
  // clamps and announces.
  write(rootColumn(_gems), static_cast<long long>(value));
}

void GameController::addDiamond(int amount)
{
  GameStateLinks::ProgressReports* reports = GameStateLinks::reports();
  if (amount < 0 && reports) {
    reports->addActivityProgress(kReportKind, kActivitySpendDiamonds, -amount);
  }
  const auto stored = beginSession() ? tryReadInt(rootColumn(_gems), 0, kSaveDatabaseName) : std::nullopt;
  if (!stored) {
    endSession();
    cocos2d::log("addDiamond: the save could not be read; the change of %d is not made", amount);
    return;
  }
  // With 5 stored, a change of -8 gives 0 rather than -3. As in addCurrency, an unchanged value
  // isn't written but is still announced.
  const int value = std::max(0, *stored + amount);
  const bool written = value == *stored || write(rootColumn(_gems), static_cast<long long>(value));
  if (!endSession() || !written) {
    return;
  }
  dispatchValue("SET_DIAMOND_EVENT", value);
}

int GameController::getPurchasedGems()
{
  return readInt({TABLE_GAME_CONTROLLER, COL_NAME_PURCHASED_GEMS, false}, 0);
}

// Shared by the score methods: reads, adds, clamps at 0 and writes in one session, whatever
// _writeToDb says. Unlike addCurrency it also writes an unchanged value. A null eventName makes
// the change silent.
void GameController::addScore(const char* column, int amount, const char* eventName)
{
  const auto stored = beginSession() ? tryReadInt(gameColumn(column), 0) : std::nullopt;
  if (!stored) {
    endSession();
    cocos2d::log("addScore: the save could not be read; %s is not changed", column);
    return;
  }
  const int value = std::max(0, *stored + amount);
  const bool written = write(gameColumn(column), static_cast<long long>(value));
  if (!endSession() || !written) {
    return;
  }
  if (eventName) {
    dispatchValue(eventName, value);
  }
}

void GameController::addDreamScore(int amount)
{
  addScore(COL_NAME_DREAM_SCORE, amount, "SET_DREAMSCORE_EVENT");
}

void GameController::addMaxDreamScore(int amount)
{
  addScore(COL_NAME_MAX_DREAM_SCORE, amount, nullptr);
}

void GameController::addEndlessScore(int amount)
{
  GameStateLinks::ProgressReports* reports = GameStateLinks::reports();
  if (amount < 0 && reports) {
    reports->runTaskAction(kReportKind, kActivitySpendEndlessScore, -amount);
  }
  addScore(COL_NAME_ENDLESS_SCORE, amount, "SET_ENDLESSSCORE_EVENT");
}

// Fills the cache from the main table or its twin. Floors and difficulties are loaded for modes 1
// and 2 only; the current floor, currencies, max-have id and switches are loaded for any mode.
// Values inside the _writeToDb tests keep what memory held when it is off.
void GameController::loadCachedValues(int mode, bool useTemp)
{
  if (mode == 1) {
    // The two slots stand for difficulties 1 and 3, not 1 and 2; saveCachedValues writes them back
    // by the same mapping. In mode 2 the slots are difficulties 1 and 2.
    _visitMaxFloor = {getVisitMaxFloorFromDb(1, 1), getVisitMaxFloorFromDb(1, 3)};
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      _maxFloor[difficulty - 1] = getMaxFloorFromDb(1, difficulty, useTemp);
      _checkPoint[difficulty - 1] = getCheckPointFromDb(1, difficulty, useTemp);
    }
    if (_writeToDb) {
      _chooseDifficulty = getChooseDifficulty(1);
      _finishDifficulty = getFinishDifficulty(1);
    }
  } else if (mode == 2) {
    _dreamVisitMaxFloor = {getVisitMaxFloorFromDb(2, 1), getVisitMaxFloorFromDb(2, 2)};
    _dreamMaxFloor = {getMaxFloorFromDb(2, 1, useTemp), getMaxFloorFromDb(2, 2, useTemp)};
    _dreamCheckPoint = {getCheckPointFromDb(2, 1, useTemp), getCheckPointFromDb(2, 2, useTemp)};
    if (_writeToDb) {
      _dreamChooseDifficulty = getChooseDifficulty(2);
      _dreamFinishDifficulty = getFinishDifficulty(2);
    }
  }
  if (_writeToDb) {
    _unlockDifficulty = getUnlockDifficulty(1);
    _dreamUnlockDifficulty = getUnlockDifficulty(2);
  }
  _currentFloor = getCurrentFloorFromDb(useTemp);
  for (const Currency currency : kAllCurrencies) {
    currencyCache(currency) = getCurrencyFromDb(currency, mode, useTemp);
  }
  if (_writeToDb) {
    _chooseVornMode = getChooseVornMode();
  }
  _maxHaveId = getMaxHaveIdFromDb();
  GameSettings::shared().setCached(GameSettings::Switch::Sound, getSoundFlagFromDb());
  GameSettings::shared().setCached(GameSettings::Switch::Music, getMusicFlagFromDb());
}

bool GameController::saveCachedValues(int mode)
{
  // The setters below are collected and stored together by finishBatch, whose result tells the
  // caller whether the save succeeded.
  beginBatch();
  if (mode == 1) {
    setVisitMaxFloorToDb(1, 1, _visitMaxFloor[0]);
    setVisitMaxFloorToDb(1, 3, _visitMaxFloor[1]);
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      setMaxFloorToDb(1, _maxFloor[difficulty - 1], difficulty, _useTemp);
      setCheckPointToDb(1, difficulty, _checkPoint[difficulty - 1], _useTemp);
    }
    setChooseDifficultyToDb(1, _chooseDifficulty);
    setFinishDifficultyToDb(1, _finishDifficulty, _useTemp);
  } else if (mode == 2) {
    for (int difficulty = 1; difficulty <= 2; ++difficulty) {
      setVisitMaxFloorToDb(2, difficulty, _dreamVisitMaxFloor[difficulty - 1]);
      setMaxFloorToDb(2, _dreamMaxFloor[difficulty - 1], difficulty, _useTemp);
      setCheckPointToDb(2, difficulty, _dreamCheckPoint[difficulty - 1], _useTemp);
    }
    setChooseDifficultyToDb(2, _dreamChooseDifficulty);
    setFinishDifficultyToDb(2, _dreamFinishDifficulty, _useTemp);
  }
  // Unlocked difficulties of both modes are saved whichever mode is passed, just as loading reads
  // both.
  setUnlockDifficultyToDb(1, _unlockDifficulty, _useTemp);
  setUnlockDifficultyToDb(2, _dreamUnlockDifficulty, _useTemp);
  setCurrentFloorToDb(_currentFloor, _useTemp);
  setChooseVornModeToDb(_chooseVornMode);
  for (const Currency currency : kAllCurrencies) {
    setCurrencyToDb(currency, mode, currencyCache(currency), _useTemp);
  }
  if (_writeToDb) {
    write(gameColumn(COL_NAME_MAX_HAVEID), static_cast<long long>(_maxHaveId));
  }
  return finishBatch();
}

// Copies the run values of a mode between the main table and its twin in one transaction.
// Every currency moves, not only gold: a finished run keeps all that it earned.
bool GameController::copyValuesToTemp(int mode)
{
  beginBatch();
  for (const Currency currency : kAllCurrencies) {
    // The last argument picks the table: false reads from the main one, true writes to the twin.
    // copyValuesFromTemp swaps the two.
    setCurrencyToDb(currency, mode, getCurrencyFromDb(currency, mode, false), true);
  }
  setCurrentFloorToDb(getCurrentFloorFromDb(false), true);
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    setMaxFloorToDb(mode, getMaxFloorFromDb(mode, difficulty, false), difficulty, true);
  }
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    setCheckPointToDb(mode, difficulty, getCheckPointFromDb(mode, difficulty, false), true);
  }
  setUnlockDifficultyToDb(mode, getUnlockDifficultyFromDb(mode, false), true);
  setFinishDifficultyToDb(mode, getFinishDifficultyFromDb(mode, false), true);
  return finishBatch();
}

bool GameController::copyValuesFromTemp(int mode)
{
  beginBatch();
  for (const Currency currency : kAllCurrencies) {
    setCurrencyToDb(currency, mode, getCurrencyFromDb(currency, mode, true), false);
  }
  setCurrentFloorToDb(getCurrentFloorFromDb(true), false);
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    setMaxFloorToDb(mode, getMaxFloorFromDb(mode, difficulty, true), difficulty, false);
  }
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    setCheckPointToDb(mode, difficulty, getCheckPointFromDb(mode, difficulty, true), false);
  }
  // Unlock and finish difficulties come back for modes 1 and 2 alike, while floors, checkpoints
  // and currencies follow the mode passed in.
  for (const int each : {1, 2}) {
    setUnlockDifficultyToDb(each, getUnlockDifficultyFromDb(each, true), false);
    setFinishDifficultyToDb(each, getFinishDifficultyFromDb(each, true), false);
  }
  return finishBatch();
}

// --- Reward grants ---

namespace {

// Empty for diamonds and endless score, which are not kept as a Currency. A new GrantKind needs a
// case here or its own branch in grantSql, since grantSql otherwise falls back to the diamond
// column.
std::optional<GameController::Currency> currencyOf(GameController::GrantKind kind)
{
  using G = GameController::GrantKind;
  using C = GameController::Currency;
  switch (kind) {
    case G::Gold: return C::Gold;
    case G::Ermn: return C::Ermn;
    case G::Erms: return C::Erms;
    case G::RunesScore: return C::RunesScore;
    case G::PetBook: return C::PetBook;
    case G::SlotMachine: return C::SlotMachine;
    case G::HugeGoldCoin: return C::HugeGoldCoin;
    case G::StrengtheningStone: return C::StrengtheningStone;
    case G::ModificationHammer: return C::ModificationHammer;
    case G::SoulCurrency: return C::SoulCurrency;
    case G::Diamond:
    case G::EndlessScore: return std::nullopt;
  }
  return std::nullopt;
}

// With mode 1, currencyColumn picks _gold for granted gold and not the column of mode 2.
constexpr int kGrantMode = 1;

} // namespace

// Builds the update without running it, so a caller can put several grants into one batch. An
// empty result means that this grant can't be made, and the caller has to handle it.
std::optional<SqlStatement> GameController::grantSql(GrantKind kind, int amount) const
{
  Column column = rootColumn(_gems);
  if (kind == GrantKind::EndlessScore) {
    column = gameColumn(COL_NAME_ENDLESS_SCORE, _useTemp);
  } else if (const auto currency = currencyOf(kind)) {
    column = gameColumn(currencyColumn(*currency, kGrantMode), _useTemp);
  }
  // The key is table and column joined by a dot, so the main table and its twin are listed
  // separately.
  if (_unreadColumns.count(column.table + "." + column.name)) {
    return std::nullopt;
  }
  const std::string name = column.name;
  // The database does the adding, so no earlier read is needed and the value can't be stale: 20
  // stored and -50 bound give max(0, -30) = 0. Only the amount is a bound parameter, because SQL
  // does not accept table or column names as parameters.
  return SqlStatement{"update " + column.table + " set " + name + " = max(0, " + name + " + ?)" +
                          (column.byId ? " where _id = 1" : ""),
                      {static_cast<long long>(amount)}};
}

// To be called after the statement from grantSql has been stored: it reads the value back, so an
// earlier call would announce the old balance.
void GameController::noteGranted(GrantKind kind, int amount)
{
  if (kind == GrantKind::Diamond) {
    dispatchValue("SET_DIAMOND_EVENT", getDiamond(kSaveDatabaseName));
    return;
  }
  if (kind == GrantKind::EndlessScore) {
    dispatchValue("SET_ENDLESSSCORE_EVENT", readInt(gameColumn(COL_NAME_ENDLESS_SCORE), 0));
    return;
  }
  // The dereference relies on the two returns above, which take out the kinds for which currencyOf
  // is empty.
  const Currency currency = *currencyOf(kind);
  int& cache = currencyCache(currency);
  // With _writeToDb off the cache is not reloaded but moved by the same clamped sum, so a cached
  // 10 and a grant of 5 give 15.
  cache = _writeToDb ? getCurrencyFromDb(currency, kGrantMode, _useTemp) : std::max(0, cache + amount);
  reportSpending(currency, amount);
  if (const char* event = infoOf(currency).event) {
    dispatchValue(event, cache);
  }
}
