#pragma once

#include "hero/GamePlayer.h"
#include "net/LeaderboardMessages.h"
#include "net/TopPlayersCache.h"

#include "cocos2d/base/Vector.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class BaseData;

// Player records to and from the leaderboard's wire form, and the records of the local cache.
class LeaderboardPlayers {
 public:
  // An equipment piece of an id, or null for an id that makes none.
  using MakeEquipment = std::function<GoodsData*(int goodsId)>;
  using Pairs = std::vector<std::pair<std::string, double>>;

  // The record as it is sent: the name cut, the floors packed, at most 8 pieces.
  static Zembra::Vorn::Msg::PlayerDetail toDetail(const GamePlayer& player);
  // A new record of a received detail (its icon address is not taken); empty slots make no piece.
  static GamePlayer* fromDetail(const Zembra::Vorn::Msg::PlayerDetail& detail, const MakeEquipment& make);
  static Zembra::Vorn::Msg::PlayerEquipment toEquipment(const GoodsData& goods);

  // The first attribute of a record with a key, a value of at least 1 and not "reform", in key order.
  static bool firstAttribute(const BaseData& record, std::pair<std::string, double>& out);
  // [["key",value],...]; the reader takes any array of such pairs and nothing else.
  static std::string writePairs(const Pairs& pairs);
  [[nodiscard]] static bool readPairs(const std::string& text, Pairs& out);

  // The records of the cache's rows, in the row order of "TopPlayer".
  static cocos2d::Vector<GamePlayer*> fromCache(const TopPlayersCache::Rows& rows, const MakeEquipment& make);
  // Equipment slot 1-8 column names; empty for any other number.
  static const std::string& getEquipSlotName(int slot);
  // Leading decimal digits (0 without), and false only for "0" and "false".
  static int cacheInteger(const std::string& text);
  static bool cacheTruth(const std::string& text) { return !(text == "0" || text == "false"); }

  // Makes pieces of the normal mode for display (no new have id, nothing saved).
  static GoodsData* makeDisplayEquipment(int goodsId);
  // Makes pieces of the normal mode in full (level, base and fixed attributes, texts, suits) with
  // no new have id and nothing saved: the cache's pieces.
  static GoodsData* makeCacheEquipment(int goodsId);
};
