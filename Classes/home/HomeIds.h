#pragma once

// Ids, kinds and event names of the hero home.
namespace HomeIds {

// Resources paid by id: game-state values; every other id is the goods id of an owned item.
constexpr int kGold = 93001;
constexpr int kDiamond = 93002;
constexpr int kEndlessScore = 93003;
constexpr int kErmn = 93004;
constexpr int kErms = 93005;
constexpr int kRunesScore = 93006;
constexpr int kPetBook = 93007;
constexpr int kSlotMachineMoney = 93008;
constexpr int kHugeGoldCoin = 93009;
constexpr int kStrengtheningStone = 93010;
constexpr int kModificationHammer = 93011;
// The game-state accessors that take a mode are asked for the normal game's values.
constexpr int kResourceMode = 1;

// Build kinds.
constexpr int kBuildHouse = 1;
constexpr int kBuildStage = 2;
constexpr int kMaxLevel = 5;

// Display kinds of "villaShow.plist".
constexpr int kWeaponRack = 1;
constexpr int kEquipmentRack = 2;
constexpr int kMaxShownRacks = 3;
// Rack limit when the house level is not positive.
constexpr int kShowNumWithoutLevel = 9;

// Decoration (furniture) types.
constexpr int kHouseNumber = 1;
constexpr int kStreetLamp = 2;
constexpr int kFence = 3;
constexpr int kSofa = 11;
constexpr int kTable = 12;
constexpr int kBed = 13;

// Delivery groups of "donateGroup.plist".
constexpr const char* kHouseUnlockGroup = "1";
constexpr const char* kDockUnlockGroup = "3";

// The network time a clock reads before the time server ever answered.
constexpr long long kNoNetworkTime = 1400000000;

constexpr const char* kDefaultFurnitureShowView = "1,1,1;2,1,1;3,1,1;11,1,1;12,1,1;13,1,1";

// Posted without user data.
constexpr const char* kHouseUnlockEvent = "HOUSE_UNLOCK_LISTENER";
constexpr const char* kDockUnlockEvent = "HOUSE_DOCK_UNLOCK_LISTENER";
constexpr const char* kDecorationEvent = "HOUSE_CHAGE_DECORATION";
constexpr const char* kRackEvent = "HOUSE_CHAGE_RACK";
constexpr const char* kExitEvent = "HOUSE_EXIT_LISTENER";

}  // namespace HomeIds
