/*
 * Translates between the game's player records and the cloud bridge, which AppDelegate gives the
 * shared object as its player port. Filling runs in two stages: the steps shared with the
 * leaderboard session, then scores and first-save values when fillCloudPlayer finds the
 * leaderboard mode on and no login account. Cached leaderboard rows take a separate path and
 * become player records with their equipment.
 */
#include "app/CloudPlayerFill.h"

#include "app/LeaderboardPlayerFill.h"
#include "data/HeaderStringConstants.h"
#include "hero/CloudPlayerRecords.h"
#include "hero/GamePlayer.h"
#include "hero/LeaderboardPlayers.h"
#include "items/EquipmentManager.h"
#include "net/CloudStorageManager.h"
#include "net/NetworkManager.h"
#include "quests/AchievementManager.h"
#include "services/RAVazuDedozav.h"
#include "state/GameController.h"

namespace {
constexpr int kDreamMode = 2;
}  // namespace

CloudPlayerFill& CloudPlayerFill::shared()
{
  // Created on first use and never deleted, so pointers handed out, such as the bridge's port,
  // stay valid until the process ends.
  static auto* fill = new CloudPlayerFill();
  return *fill;
}

GamePlayer* CloudPlayerFill::playerFromCloudUser(const CloudObject& user)
{
  GamePlayer* player = GamePlayer::create();
  fillPlayerFromCloudUser(user, player);
  return player;
}

void CloudPlayerFill::fill(GamePlayer& player, bool leaderboardFirstSave)
{
  // Steps shared with the session's fill; the scores and first-save values only on the mode-2 path.
  LeaderboardPlayerFill::fill(player, true);
  // Past this point the record gets values read from the live game, so it must stand for the
  // current player.
  if (!leaderboardFirstSave) return;
  GameController* game = GameController::getInstance();
  // Must come before the board scores: the equipment board below reads this value back from the
  // player.
  player.setEquipScore(EquipmentManager::getInstance()->getWornEquipmentScore());
  player.setScore(GamePlayer::kBoardLevel, player.getCharacterLevel());
  player.setScore(GamePlayer::kBoardAchievement, player.getAchievementPoint());
  player.setScore(GamePlayer::kBoardEquipScore, player.getEquipScore());
  player.setScore(GamePlayer::kBoardWealth, player.getWealth());
  player.setIconURL(RAVazuDedozav::getInstance()->getAvatarIconURL());
  player.setMaxDreamFloor1(game->getMaxFloor(kDreamMode, 1));
  player.setMaxDreamFloor2(game->getMaxFloor(kDreamMode, 2));
  player.setMaxDreamScore(game->getMaxDreamScore());
  player.setAchievementStat(AchievementManager::getInstance()->getAchievement212005Value());
  player.setDiamond(game->getDiamond(kSaveDatabaseName));
  player.setPurchasedGems(game->getPurchasedGems());
}

void CloudPlayerFill::fillCloudPlayer(GamePlayer& player)
{
  // Both conditions are needed: in the leaderboard mode a player who already has a login account
  // gets only the shared steps.
  const bool firstSave = GameController::getInstance()->getOnlineMode() == CloudStorageManager::kLeaderboardMode &&
                         !NetworkManager::getInstance()->hasLoginAccount();
  fill(player, firstSave);
}

std::string CloudPlayerFill::usernameOf(const GamePlayer& player) { return player.getUsername(); }

void CloudPlayerFill::writeCloudUser(const GamePlayer& player, AVGameUser& user) { writeCloudUserFromPlayer(player, user); }

TopPlayerRecords CloudPlayerFill::playersFromCache(const TopPlayersCache::Rows& rows)
{
  TopPlayerRecords records;
  for (GamePlayer* player : LeaderboardPlayers::fromCache(rows, LeaderboardPlayers::makeCacheEquipment)) {
    // Each player goes into both lists in the same order.
    records.players.push_back(player);
    records.held.pushBack(player);
  }
  return records;
}
