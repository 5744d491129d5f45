#pragma once

#include <memory>
#include <string>
#include <vector>

// One monster card, owned or not. Made only by the card manager's rebuild; screens keep the
// shared pointer so a record stays valid across later rebuilds.
struct CardData {
  int mosaicPage = 0;
  int mosaicPosition = 0;
  int cardId = 0;
  int level = 1;
  bool isNew = false;
  bool isOwned = false;
  bool isElite = false;
  std::vector<std::string> attributeIds;
  std::vector<std::string> attributeDesIds;
  std::vector<std::string> attributeTexts;
  int quality = 2;
  std::vector<std::string> attributeValues;

  bool isPlaced() const { return mosaicPage != 0 && mosaicPosition != 0; }
  bool isFree() const { return mosaicPage == 0 && mosaicPosition == 0; }
};

// One casting slot.
struct CastingData {
  int slot = 0;
  int cardId = 0;
  long long endTime = 0;
  bool isUnlocked = false;
};

using CardPtr = std::shared_ptr<CardData>;
using CastingPtr = std::shared_ptr<CastingData>;

// What a card picker offers.
enum class MONSTER_CARD_MOSAIC_SELECT_TYPE { ORDINARY_FREE = 1, ANY_FREE = 2, NOT_CASTING = 3 };

// Results of the card rules.
namespace CardResult {
constexpr int kDone = 0;
constexpr int kNoGold = 1;
constexpr int kNoDiamond = 2;
constexpr int kDailyLimit = 3;
constexpr int kNotPossible = 4;
}  // namespace CardResult

namespace CardLimits {
constexpr int kMaxBookLevel = 20;
constexpr int kCastingSlots = 5;
constexpr int kMosaicPages = 5;
constexpr int kMosaicPositions = 5;
constexpr int kRefinesPerDay = 10;
// The network time before any server answer.
constexpr long long kNoNetworkTime = 1400000000;
}  // namespace CardLimits
