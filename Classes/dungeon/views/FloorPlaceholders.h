#pragma once

#include "cocos2d/sprite/Sprite.h"

#include <string>
#include <vector>

// Looks of floor objects whose own classes come with the actor and object work: one frame of the
// "dungeon_placeholders" sheet each, so the floor shows where every object stands.
namespace FloorPlaceholders {
constexpr const char* kSheet = "dungeon_placeholders.plist";
constexpr const char* kHeroFrame = "placeholder_hero.png";
constexpr const char* kMonsterFrame = "placeholder_monster.png";
constexpr const char* kTreasureFrame = "placeholder_treasure.png";
constexpr const char* kCoinBagFrame = "placeholder_coin_bag.png";
constexpr const char* kEventFrame = "placeholder_event.png";
constexpr const char* kTriggerFrame = "placeholder_trigger.png";
// Loads the sheet once; true when its frames are in the cache.
bool loadSheet();
// A sprite of the frame (the engine's fallback frame when it is missing).
cocos2d::Sprite* makeLook(const std::string& frame);
}  // namespace FloorPlaceholders
