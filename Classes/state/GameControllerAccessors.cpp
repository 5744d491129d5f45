/*
 * Gives GameController its named getters and setters, many of them generated by macros that tie
 * one name to one column of the root table or the game controller table. A setter hands its value
 * to a write helper, and the matching getter reads the same column back, so both halves of a pair
 * share a single column definition. The max-have id and the sound and music switches also live in
 * memory, and their setters update that copy before the stored one. saveNpcTaskTexts groups
 * several columns in one batch, which is kept or dropped as a whole.
 */
#include "state/GameController.h"

#include "ui/RecordManager.h"
#include "ui/SoundController.h"

#include "data/DataController.h"
#include "state/GameControllerColumns.h"

#include "state/TimeFunctions.h"

using namespace GameColumns;

namespace {

// Widens int arguments to long long, so that the int and the 64-bit setters hand write the same
// argument type.
long long number(long long value) { return value; }

} // namespace

// Accessor families: a flag, an integer, a full 64-bit time or a text in one column.
#define FLAG_ACCESSORS(Name, column, fallback)                                  \
  void GameController::set##Name(bool on) { writeFlag(column, on); }            \
  bool GameController::get##Name() { return readFlag(column, fallback); }
// The value is widened for write but comes back through readInt, so this family is for values that
// fit an int. The fallback is chosen per column: page counts use 1, while counters such as
// RevivalTimes use 0.
#define INT_ACCESSORS(Name, column, fallback)                                                 \
  void GameController::set##Name(int value) { write(column, number(value)); }               \
  int GameController::get##Name() { return readInt(column, fallback); }
// Both directions stay 64-bit here. The fallback goes to readLong and becomes part of the getter's
// behaviour, so changing a 0, 1 or 1400000000 below changes what callers see when it applies.
#define TIME_ACCESSORS(Name, column, fallback)                                                        \
  void GameController::set##Name(long long time) { write(column, number(time)); }                   \
  long long GameController::get##Name() { return readLong(column, fallback); }
// Takes no fallback, unlike the other numeric families. writeTime32 and readTime32 belong
// together: a column written by one has to be read by the other, so don't move a column between
// this family and TIME_ACCESSORS on one side only.
#define TIME32_ACCESSORS(Name, column)                                               \
  void GameController::set##Name(long long time) { writeTime32(column, time); }      \
  long long GameController::get##Name() { return readTime32(column); }
// The text getter has no fallback argument either. Where a Column is spelled out with braces, the
// argument needs its own parentheses, because the preprocessor would otherwise split it at the
// commas inside the braces.
#define TEXT_ACCESSORS(Name, column)                                                      \
  void GameController::set##Name(const std::string& text) { write(column, text); }        \
  std::string GameController::get##Name() { return readText(column); }

// table_root_table
TIME_ACCESSORS(IcloudDownloadTime, rootColumn(_icloud_download_time), 1)
TIME_ACCESSORS(PreviousPayGiftTime, rootColumn(COL_NAME_PREVIOUS_PAY_GIFT_TIME), 1400000000)
TIME_ACCESSORS(CurrentPayGiftTime, rootColumn(COL_NAME_CURRENT_PAY_GIFT_TIME), 1400000000)
TIME_ACCESSORS(TimeReset, rootColumn(COL_NAME_TIME_RESET), 1)
FLAG_ACCESSORS(IsFirstPay, rootColumn(COL_NAME_ISFIRST_PAY), false)
FLAG_ACCESSORS(IsGivenIsFirstPayGift, rootColumn(COL_NAME_ISGIVEN_ISFIRST_PAY_GIFT), true)
FLAG_ACCESSORS(IsGotGiveCommentFlag, rootColumn(COL_NAME_ISGOT_GIVECOMMENT_FLAG), true)
INT_ACCESSORS(MoreGameFlag, rootColumn(COL_NAME_MOREGAME_FLAG), 1)
INT_ACCESSORS(RechargeCumulativeAmount, rootColumn(COL_NAME_RECHARGE_CUMULATIVE_AMOUNT), 0)

void GameController::setVersion(const std::string& version) { write(rootColumn(_version), version); }
std::string GameController::getVersion(const std::string& file)
{
  // A new save has no root table yet, so no version: nothing to read (and no failure to log).
  int rc = DBUtil::OK;
  // rc starts as OK and is filled in by the open, so the table check below runs only if opening
  // reported no error.
  const bool opened = openDatabase(file, &rc);
  const bool exists = rc == DBUtil::OK && DBUtil::tableIsExist(TABLE_ROOT);
  // Hands back what openDatabase returned, and does so on the failure path too. It comes before
  // readText, which is given the file name and does its own read.
  closeDatabase(opened);
  return exists ? readText(rootColumn(_version), file) : std::string();
}
void GameController::setAccountId(const std::string& id) { write(rootColumn(_account_id), id); }
std::string GameController::getAccountId(const std::string& file) { return readText(rootColumn(_account_id), file); }
bool GameController::getIsInBlackList() { return readFlag(rootColumn(COL_NAME_IS_IN_BLACKLIST), false); }
// Keeps only the lowest bit of the argument, so the column holds 0 or 1: passing 3 stores 1, but
// passing 2 stores 0. An int that merely means "not zero" must be turned into 1 before the call.
void GameController::setIsRefillGiftPack(int on) { write(rootColumn(COL_NAME_IS_REFILL_GIFT_PACK), number(on & 1)); }
bool GameController::getIsRefillGiftPack() { return readFlag(rootColumn(COL_NAME_IS_REFILL_GIFT_PACK), false); }
void GameController::setIsRefillGiftPackTwo(int on)
{
  // The same lowest-bit rule as for setIsRefillGiftPack, on a column of its own; the two flags
  // don't affect each other.
  write(rootColumn(COL_NAME_IS_REFILL_GIFT_PACK_TWO), number(on & 1));
}
bool GameController::getIsRefillGiftPackTwo() { return readFlag(rootColumn(COL_NAME_IS_REFILL_GIFT_PACK_TWO), false); }

// table_GameController, outside any run
INT_ACCESSORS(BagPageCount, gameColumn(_bagPageCount), 1)
INT_ACCESSORS(WarehousePageCount, gameColumn(_warehousePageCount), 1)
INT_ACCESSORS(RefreshShopTime, gameColumn(_refresh_shop_time), 1)
INT_ACCESSORS(RevivalTimes, gameColumn(COL_NAME_REVIVAL_TIMES), 0)
FLAG_ACCESSORS(ShowNextFloorStage, gameColumn(COL_NAME_SHOW_NEXT_FLOOR_STAGE), true)
TIME_ACCESSORS(ShareTime, gameColumn(COL_NAME_SHARE_TIME), 0)
TIME_ACCESSORS(GiveCommentTime, gameColumn(COL_NAME_GIVECOMMENT_TIME), 0)
FLAG_ACCESSORS(IsCreateCharacter, gameColumn(COL_NAME_IS_CREATE_CHARACTER), false)
TEXT_ACCESSORS(OneTimePackagesId, gameColumn(COL_NAME_ONE_TIME_PACKAGES_ID))
TEXT_ACCESSORS(AllPackagesId, (Column{TABLE_GAME_CONTROLLER, COL_NAME_ALL_PACKAGES_ID, false}))
TEXT_ACCESSORS(WebPackagesIdAndLimitNum, gameColumn(COL_NAME_WEB_PACKAGES_ID_AND_LIMIT_NUM))
TEXT_ACCESSORS(PurchasedNumber, gameColumn(COL_NAME_PURCHASED_NUMBER))
TEXT_ACCESSORS(GashaponOnceOwned, gameColumn(COL_NAME_GASHAPON_ONCE_OWNED))

void GameController::setControlPanel(int panel)
{
  // Works on the object that getInstance() returns, for the column as well as for the write;
  // getControlPanel does the same, with 1 as its fallback.
  getInstance()->write(getInstance()->gameColumn(COL_NAME_CONTROL_PANEL), number(panel));
}

int GameController::getControlPanel()
{
  return getInstance()->readInt(getInstance()->gameColumn(COL_NAME_CONTROL_PANEL), 1);
}

void GameController::setPelmoraInvestigation(int value)
{
  write(gameColumn(COL_NAME_PELMORA_INVESTIGATION), number(value));
}

// Feature unlocks and mode settings
FLAG_ACCESSORS(UnlockDailyDuplicate, gameColumn(COL_NAME_UNLOCK_DAILY_DUPLICATE), false)
FLAG_ACCESSORS(UnlockRunes, gameColumn(COL_NAME_UNLOCK_RUNES), false)
FLAG_ACCESSORS(UnlockPet, gameColumn(COL_NAME_UNLOCK_PET), false)
FLAG_ACCESSORS(UnlockPetExplore, gameColumn(COL_NAME_UNLOCK_PET_EXPLORE), false)
FLAG_ACCESSORS(UnlockHome, gameColumn(COL_NAME_UNLOCK_HOME), false)
FLAG_ACCESSORS(UnlockCard, gameColumn(COL_NAME_UNLOCK_CARD), false)
FLAG_ACCESSORS(UnlockTetris, gameColumn(COL_NAME_UNLOCK_TETRIS), false)
TIME32_ACCESSORS(DailyDuplicateTime, gameColumn(COL_NAME_DAILY_DUPLICATE_TIME))
INT_ACCESSORS(EndlessAchievementsDifficulty, gameColumn(COL_NAME_ENDLESS_ACHIEVEMENTS_DIFFICULTY), 0)
INT_ACCESSORS(EndlessDifficulty, gameColumn(COL_NAME_ENDLESS_DIFFICULTY), 0)
INT_ACCESSORS(DailyDungeonStyleIndex, gameColumn(COL_NAME_DAILY_DUNGEON_STYLE_INDEX), 0)
long long GameController::getEndlessEquipmentTime() { return readTime32(gameColumn(COL_NAME_ENDLESS_EQUIPMENT_TIME)); }
long long GameController::getEndlessGoldTime() { return readTime32(gameColumn(COL_NAME_ENDLESS_GOLD_TIME)); }

// Tasks, events, relics and bosses
TEXT_ACCESSORS(NewTaskString, gameColumn(COL_NAME_NEW_TASK_STRING))
TEXT_ACCESSORS(SartosTaskId, gameColumn(COL_NAME_SARTOS_TASK_ID))
TEXT_ACCESSORS(AmandaTaskId, gameColumn(COL_NAME_AMANDA_TASK_ID))
TEXT_ACCESSORS(LaotaipoTaskId, gameColumn(COL_NAME_LAOTAIPO_TASK_ID))
TEXT_ACCESSORS(MerlinTaskId, gameColumn(COL_NAME_MERLIN_TASK_ID))
TEXT_ACCESSORS(FindRelicIds, gameColumn(COL_NAME_FIND_RELIC_IDS))
TEXT_ACCESSORS(IsKillBossIds, gameColumn(COL_NAME_IS_KILL_BOSS_IDS))

bool GameController::saveNpcTaskTexts(const std::array<std::string, 4>& npcLists, const std::string& accepted,
                                      const std::string& killedBosses)
{
  // The order fixes the meaning of npcLists: index 0 is Sartos, 1 Amanda, 2 Laotaipo and 3 Merlin.
  // The array type holds four entries, so this list must keep four as well, or the loop below
  // would index past it or leave a list unsaved.
  static const char* const kLists[] = {COL_NAME_SARTOS_TASK_ID, COL_NAME_AMANDA_TASK_ID, COL_NAME_LAOTAIPO_TASK_ID,
                                       COL_NAME_MERLIN_TASK_ID};
  beginBatch();
  bool queued = true;
  // write stands to the left of && so that it still runs after an earlier column has failed;
  // queued stays false once any of the six writes returned false.
  for (size_t npc = 0; npc < npcLists.size(); ++npc) queued = write(gameColumn(kLists[npc]), npcLists[npc]) && queued;
  queued = write(gameColumn(COL_NAME_NEW_TASK_STRING), accepted) && queued;
  queued = write(gameColumn(COL_NAME_IS_KILL_BOSS_IDS), killedBosses) && queued;
  // A column that cannot be written leaves the whole change unsaved.
  if (!queued) {
    // Drops the collected statements in place of finishBatch, so the columns that were accepted
    // are not stored without the rejected one.
    _batch.reset();
    return false;
  }
  // The result covers the storing itself: true from the writes above means no more than that each
  // statement was taken into the batch.
  return finishBatch();
}
// This flag is not part of the batch in saveNpcTaskTexts, which stores the boss ids text but
// leaves the flag alone.
FLAG_ACCESSORS(IsKillBoss, gameColumn(COL_NAME_IS_KILL_BOSS), false)
TEXT_ACCESSORS(CrackEventId, gameColumn(COL_NAME_CRACK_EVETN_ID))

// Purchase offers
TIME32_ACCESSORS(RefreshCrossDaysTime, gameColumn(COL_NAME_REFRESH_CROSS_DAYS_TIME))
TIME32_ACCESSORS(RefreshEveryWeekTime, gameColumn(COL_NAME_REFRESH_EVERY_WEEK_TIME))
TIME32_ACCESSORS(LimitedTime, gameColumn(COL_NAME_LIMITED_TIME))
TIME32_ACCESSORS(LifelongLimitedTime, gameColumn(COL_NAME_LIFELONG_LIMITED_TIME))
TEXT_ACCESSORS(LifelongLimitedPackagesId, gameColumn(COL_NAME_LIFELONG_LIMITED_PACKAGES_ID))

FLAG_ACCESSORS(IsFirstPayOne, gameColumn(COL_NAME_IS_FIRST_PAY_ONE), false)
FLAG_ACCESSORS(IsFirstPayTwo, gameColumn(COL_NAME_IS_FIRST_PAY_TWO), false)
FLAG_ACCESSORS(IsFirstPayThree, gameColumn(COL_NAME_IS_FIRST_PAY_THREE), false)
FLAG_ACCESSORS(IsFirstPayFour, gameColumn(COL_NAME_IS_FIRST_PAY_FOUR), false)
FLAG_ACCESSORS(IsFirstPayFive, gameColumn(COL_NAME_IS_FIRST_PAY_FIVE), false)
FLAG_ACCESSORS(IsFirstPaySix, gameColumn(COL_NAME_Is_First_Pay_Six), false)
FLAG_ACCESSORS(IsFirstCouponPayOne, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_ONE), false)
FLAG_ACCESSORS(IsFirstCouponPayTwo, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_TWO), false)
FLAG_ACCESSORS(IsFirstCouponPayThree, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_THREE), false)
FLAG_ACCESSORS(IsFirstCouponPayFour, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_FOUR), false)
FLAG_ACCESSORS(IsFirstCouponPayFive, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_FIVE), false)
FLAG_ACCESSORS(IsFirstCouponPaySix, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_SIX), false)
FLAG_ACCESSORS(IsFirstCouponPaySeven, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_SEVEN), false)
FLAG_ACCESSORS(IsFirstCouponPayEight, gameColumn(COL_NAME_IS_FIRST_COUPON_PAY_EIGHT), false)

// Dream and endless modes
TIME_ACCESSORS(DreamShopTime, (Column{TABLE_GAME_CONTROLLER, COL_NAME_DREAM_SHOP_TIME, false}), 1400000000)
FLAG_ACCESSORS(DreamModeIsSuccessToTown, (Column{TABLE_GAME_CONTROLLER, COL_NAME_DREAM_ISSUCCESS_TO_TOWN, false}), false)
FLAG_ACCESSORS(NeedShowDreamModeGameOver, (Column{TABLE_GAME_CONTROLLER, COL_NAME_NEED_SHOW_DREAM_GAMEOVER, false}),
               false)
INT_ACCESSORS(ReachDreamLandFloor, gameColumn(COL_NAME_REACH_DREAMLAND_FLOOR), 0)
FLAG_ACCESSORS(CompleteDreamLand, gameColumn(COL_NAME_COMPLETE_DREAMLAND_FLOOR), false)
FLAG_ACCESSORS(NeedShowEndlessModeGameOver, (Column{TABLE_GAME_CONTROLLER, COL_NAME_NEED_SHOW_ENDLESS_GAMEOVER, false}),
               false)
int GameController::getDreamScore() { return readInt(gameColumn(COL_NAME_DREAM_SCORE), 0); }
// Kept in its own column, apart from the dream score. addMaxDreamScore changes it by an amount and
// sends no event, so a display has to read it again.
int GameController::getMaxDreamScore() { return readInt(gameColumn(COL_NAME_MAX_DREAM_SCORE), 0); }
int GameController::getEndlessScore() { return readInt(gameColumn(COL_NAME_ENDLESS_SCORE), 0); }
void GameController::setReachEndlessLandFloor(int floor)
{
  write(gameColumn(COL_NAME_REACH_ENDLESSLAND_FLOOR), number(floor));
}

// Cached switches and ids
int GameController::getMaxHaveIdFromDb() { return readInt(gameColumn(COL_NAME_MAX_HAVEID), 0); }
// Reads the stored switch and bypasses the copy in GameSettings. loadCachedValues uses this getter
// and the music one to fill that copy.
int GameController::getSoundFlagFromDb() { return readInt(gameColumn(COL_NAME_SOUND_FLAG), 0); }
int GameController::getMusicFlagFromDb() { return readInt(gameColumn(COL_NAME_MUSIC_FLAG), 0); }

int GameController::getMaxHaveId()
{
  // -1 marks the id as not loaded yet, so the first call reads the table and later calls use
  // memory. A stored -1 would be read again on every call.
  if (_maxHaveId == -1) {
    _maxHaveId = getMaxHaveIdFromDb();
  }
  return _maxHaveId;
}

void GameController::setMaxHaveId(int id)
{
  _maxHaveId = id;
  // Memory takes the new id in either case, but the table only while _writeToDb is on. With it
  // off, getMaxHaveId returns an id that the table does not have, and loadCachedValues replaces it
  // with the stored one.
  if (_writeToDb) {
    write(gameColumn(COL_NAME_MAX_HAVEID), number(id));
  }
}

void GameController::setSoundFlag(bool on)
{
  // Four places learn of the switch: the cached setting, the sound controller, the table and
  // DataController. A new path that flips the sound should go through here, or they drift apart.
  // The write does not depend on _writeToDb.
  GameSettings::shared().setCached(GameSettings::Switch::Sound, on ? 1 : 0);
  on ? SoundController::OpenEFFECT() : SoundController::StopEFFECT();
  write(gameColumn(COL_NAME_SOUND_FLAG), number(on ? 1 : 0));
  DataController::setIncredibleMazeSoundFlag(on);
}

void GameController::setMusicFlag(bool on)
{
  GameSettings::shared().setCached(GameSettings::Switch::Music, on ? 1 : 0);
  // The cache is set first: the music manager asks it before it plays.
  if (!on) {
    SoundController::StopBGM();
  } else if (_location == 2) {
    // In location 2 the chosen mode picks the music: 1 gives kMainRun, 2 kDreamRun, and 3 to 5
    // kEndlessRun. Mode 4, for example, fails the first two tests and lands in the range test.
    const int mode = getChooseVornMode();
    const int kind = mode == 1 ? RecordManager::kMainRun : mode == 2 ? RecordManager::kDreamRun
                     : (mode >= 3 && mode <= 5) ? RecordManager::kEndlessRun : 0;
    // 0 stands for a mode without scene music, such as 6: nothing is started, but the switch is
    // still saved below.
    if (kind != 0) {
      RecordManager::getInstance()->playSceneMusic(kind, false);
    }
  } else if (_barFloor) {
    // The tests run from specific to general: location 2 wins over _barFloor, which wins over
    // _specialFloor, and the town music is what remains.
    RecordManager::getInstance()->playSceneMusic(RecordManager::kTavern, false);
  } else if (_specialFloor) {
    RecordManager::getInstance()->playRecordMusic(RecordManager::kGhostIslandRecord);
  } else {
    RecordManager::getInstance()->playSceneMusic(RecordManager::kTown, false);
  }
  write(gameColumn(COL_NAME_MUSIC_FLAG), number(on ? 1 : 0));
  DataController::setIncredibleMusicSoundFlag(on);
}

int GameController::getSecondsSinceNetworkTime() const
{
  // Subtracts as double and then cuts off the fraction, so 10.9 seconds become 10. The result is
  // negative when the current time lies a second or more before _networkTime, so callers can't
  // assume a value of 0 or above.
  return static_cast<int>(getCurrentTimeSeconds() - static_cast<double>(_networkTime));
}
