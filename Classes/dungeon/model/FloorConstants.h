#pragma once

// Floor numbers and id ranges of the floor model.
namespace FloorConstants {

// Floors 1 to 100 are ordinary; the special ones:
constexpr int kFirstBossFloor = 1001;    // boss floors: 1001 .. 1000 + their count
constexpr int kFirstRestFloor = 2001;    // rest floors: 2001 .. 2000 + their count
constexpr int kFixedFloor = 9999;        // the fixed floor
constexpr int kFirstSpecialRandomFloor = 10000;  // special random floors: 10000 .. 10004
constexpr int kLastSpecialRandomFloor = 10004;
constexpr int kTavernFloor = 100000;
constexpr int kGhostIslandFloor = 200000;

// Event ids of dialogue events (the others are event monsters); the chain dialogues of rooms too.
constexpr int kFirstDialogueEventId = 2000001;
constexpr int kLastDialogueEventId = 2999999;

}  // namespace FloorConstants
