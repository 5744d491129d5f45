/*
 * Copies a hero's profile between the string-keyed cloud user and the typed player record, one
 * function for each direction. Both functions use the same key names, so a key renamed in one has
 * to be renamed in the other, or its value no longer survives a save and a load. The reading side
 * also takes objectId and username, which the writing side does not send.
 */
#include "hero/CloudPlayerRecords.h"

#include "hero/GamePlayer.h"
#include "net/AVGameUser.h"

void fillPlayerFromCloudUser(const CloudObject& user, GamePlayer* player)
{
  // A null record is ignored and the cloud user is then not read at all.
  if (!player) return;
  player->setAttachedUserId(user.text("attachedUserId"));
  player->setObjectId(user.text("objectId"));
  player->setUsername(user.text("username"));
  player->setNickName(user.text("nickName"));
  player->setCharacterLevel(user.number("characterLevel"));
  // The deepest floor is kept per difficulty: the key without a digit is normal, 2 is nightmare
  // and 3 is devil.
  player->setMaxGameFloorNormal(user.number("maxGameFloor"));
  player->setMaxGameFloorNightmare(user.number("maxGameFloor2"));
  player->setMaxGameFloorDevil(user.number("maxGameFloor3"));
  player->setTotalGameFloor(user.number("totalGameFloor"));
  player->setAchievementPoint(user.number("achievementPoint"));
  player->setWealth(user.number("wealth"));
  player->setMonsterKillCount(user.number("monsterKillingCount"));
  player->setModelEye(user.number("modelEye"));
  player->setModelHelm(user.number("modelHelm"));
  player->setModelMouth(user.number("modelMouth"));
  player->setHelmetVisible(user.truth("helmetVisible"));
}

void writeCloudUserFromPlayer(const GamePlayer& player, AVGameUser& user)
{
  using cocos2d::Value;
  user.set("attachedUserId", Value(player.getAttachedUserId()));
  user.set("nickName", Value(player.getNickName()));
  user.set("characterLevel", Value(player.getCharacterLevel()));
  user.set("achievementPoint", Value(player.getAchievementPoint()));
  user.set("wealth", Value(player.getWealth()));
  user.set("monsterKillingCount", Value(player.getMonsterKillCount()));
  user.set("totalGameFloor", Value(player.getTotalGameFloor()));
  user.set("maxGameFloor", Value(player.getMaxGameFloorNormal()));
  user.set("maxGameFloor2", Value(player.getMaxGameFloorNightmare()));
  user.set("maxGameFloor3", Value(player.getMaxGameFloorDevil()));
  user.set("modelEye", Value(player.getModelEye()));
  user.set("modelHelm", Value(player.getModelHelm()));
  user.set("modelMouth", Value(player.getModelMouth()));
  user.set("helmetVisible", Value(player.isHelmetVisible()));
}
