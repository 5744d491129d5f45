#pragma once

#include "cocos2d/base/Value.h"

#include <string>

class Pet;

// The pet skins of "petfashion.plist": what a skin card shows and the paid unlock of a skin.
namespace petskin {

constexpr const char* kTable = "petfashion.plist";
constexpr const char* kDefaultSkin = "normal";
constexpr int kAchievement = 222001;
// The costume goods a skin costs is one item; cost type 3 also opens with the achievement.
constexpr int kItemCost = 1;
constexpr int kItemOrAchievementCost = 3;
constexpr int kOtherItemCost = 4;

struct Skin {
  std::string skin = kDefaultSkin;  // the Spine skin name
  std::string nameId;
  int costType = 0;
  int goodsId = 0;
  bool complete = false;
};

enum class State { Worn, Owned, Unlockable, NeedsItem, NeedsItemOrAchievement, OutOfReach };

// The entry of a skin id; the skin id "" is the default skin.
Skin skinOf(const cocos2d::ValueMap& table, const std::string& skinId);
// What the card of a skin shows for the owned pet, its owned item count and the achievement.
State stateOf(const Skin& skin, const std::string& skinId, const std::string& ownedIds, const std::string& wornSkin,
              int itemCount, bool achievementGot);
// Unlocks the skin for the owned pet: one item paid (when one is owned) and the skin id added, in
// one transaction; false, with nothing changed, when it is not allowed or the save failed.
[[nodiscard]] bool unlock(Pet* pet, const std::string& skinId, const Skin& skin);

}  // namespace petskin
