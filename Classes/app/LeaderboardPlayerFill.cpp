/*
 * Copies the hero's state from the game's managers into one retained player record and hands it to
 * the network session as wire-form detail, scores by board and a changed mark. The mark is left
 * standing when the record is handed over and is cleared separately once the session reports the
 * save. The record is kept between fills, so values a fill skips stay as an earlier one left them.
 */
#include "app/LeaderboardPlayerFill.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "hero/GamePlayer.h"
#include "hero/HeroManager.h"
#include "hero/LeaderboardPlayers.h"
#include "items/EquipmentManager.h"
#include "quests/AchievementManager.h"
#include "services/RAVazuDedozav.h"
#include "state/GameController.h"

namespace {
constexpr int kWornEquipment = 1001;
constexpr int kNormalMode = 1;
constexpr int kDreamMode = 2;
}  // namespace

LeaderboardPlayerFill& LeaderboardPlayerFill::shared()
{
  // Kept to the end of the process, like the session it serves.
  static auto* current = new LeaderboardPlayerFill();
  return *current;
}

LeaderboardPlayerFill::~LeaderboardPlayerFill()
{
  if (_current) _current->release();
}

GamePlayer* LeaderboardPlayerFill::getCurrentPlayer(bool renew)
{
  // Renewing invalidates pointers handed out earlier unless their holders retained the record
  // themselves.
  if (renew && _current) {
    _current->release();
    _current = nullptr;
  }
  if (!_current) {
    _current = GamePlayer::create();
    // The retain keeps the record past the current frame's autorelease. If creation fails the
    // pointer stays null and the next call tries again.
    if (_current) _current->retain();
  }
  return _current;
}

void LeaderboardPlayerFill::fill(GamePlayer& player, bool hasLoginAccount)
{
  GameController* game = GameController::getInstance();
  HeroManager* hero = HeroManager::getInstance();
  player.setNickName(DataController::getKTPlayUserNickName());
  player.setCharacterLevel(hero->nowLevel);
  AchievementManager* achievements = AchievementManager::getInstance();
  player.setAchievementPoint(achievements->getTotalAchievementPoints());
  player.setWealth(game->getGold(kNormalMode));
  player.setMonsterKillCount(achievements->getAchievement206005Value());
  player.setTotalGameFloor(achievements->getAchievement205005Value());
  player.setMaxGameFloorNormal(game->getMaxFloor(kNormalMode, 1));
  player.setMaxGameFloorNightmare(game->getMaxFloor(kNormalMode, 2));
  player.setMaxGameFloorDevil(game->getMaxFloor(kNormalMode, 3));
  player.setMaxGameFloorPurgatory(game->getMaxFloor(kNormalMode, 4));
  player.setModelEye(hero->modelEye);
  player.setModelHelm(hero->modelHelm);
  player.setModelMouth(hero->modelMouth);
  player.setHelmetVisible(hero->equipSwitch);
  player.setEquipments(EquipmentManager::getInstance()->getGoodsVec(kWornEquipment));
  // With a login account only the values above are refreshed; the scores, equipment score, dream
  // floors and gems keep what the record already held.
  if (hasLoginAccount) return;
  player.setEquipScore(EquipmentManager::getInstance()->getWornEquipmentScore());
  // The scores are read back from the record, so each one must come after the setter of its value,
  // as with the equipment score just above.
  player.setScore(GamePlayer::kBoardLevel, player.getCharacterLevel());
  player.setScore(GamePlayer::kBoardAchievement, player.getAchievementPoint());
  player.setScore(GamePlayer::kBoardEquipScore, player.getEquipScore());
  player.setScore(GamePlayer::kBoardWealth, player.getWealth());
  player.setIconURL(RAVazuDedozav::getInstance()->getAvatarIconURL());
  player.setMaxDreamFloor1(game->getMaxFloor(kDreamMode, 1));
  player.setMaxDreamFloor2(game->getMaxFloor(kDreamMode, 2));
  player.setScore(GamePlayer::kBoardDreamFloor1, player.getMaxDreamFloor1());
  player.setScore(GamePlayer::kBoardDreamFloor2, player.getMaxDreamFloor2());
  player.setMaxDreamScore(game->getMaxDreamScore());
  player.setScore(GamePlayer::kBoardDreamScore, player.getMaxDreamScore());
  player.setAchievementStat(achievements->getAchievement212005Value());
  player.setDiamond(game->getDiamond(kSaveDatabaseName));
  player.setPurchasedGems(game->getPurchasedGems());
}

LeaderboardPlayerFill::Current LeaderboardPlayerFill::fillCurrentPlayer(std::uint32_t playerId, bool hasLoginAccount)
{
  Current current;
  GamePlayer* player = getCurrentPlayer(false);
  // Without a record the caller gets an empty result that is not marked as changed.
  if (!player) return current;
  player->setPlayerId(playerId);
  fill(*player, hasLoginAccount);
  current.detail = LeaderboardPlayers::toDetail(*player);
  // With a login account these are the scores of an earlier fill, since this one did not set them.
  for (const auto& [board, score] : player->getScores()) current.scores[board] = static_cast<std::uint32_t>(score);
  // Read after the id and all values are set, and not cleared here, so a save that fails leaves
  // the change to be reported again.
  current.changed = player->isDirty();
  return current;
}

void LeaderboardPlayerFill::markCurrentPlayerSaved()
{
  if (_current) _current->setDirty(false);
}
