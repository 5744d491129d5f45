#pragma once

#include "cocos2d/sprite/Sprite.h"

#include <string>
#include <vector>

class TriggerObjectData;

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

// A map event object of a cell: its kind (the tile's occupy type) and the cells it covers.
class EventObject : public cocos2d::Sprite {
 public:
  static EventObject* create(int kind, const cocos2d::Vec2& cell, const std::vector<cocos2d::Vec2>& cells);
  int getKind() const { return kind; }
  const cocos2d::Vec2& getVec() const { return cell; }
  const std::vector<cocos2d::Vec2>& getCells() const { return cells; }

 private:
  int kind = 0;
  cocos2d::Vec2 cell;
  std::vector<cocos2d::Vec2> cells;
};

// A trap or range object on a cell, backed by its record of the floor model. Its cell list holds
// the cells whose related cells include its own.
class TriggerObjectNode : public cocos2d::Sprite {
 public:
  static TriggerObjectNode* create(TriggerObjectData* data);
  ~TriggerObjectNode() override;
  TriggerObjectData* getData() const { return data; }
  const cocos2d::Vec2& getVec() const { return cell; }
  void setCell(const cocos2d::Vec2& value) { cell = value; }
  std::vector<cocos2d::Vec2>& getCells() { return cells; }

 private:
  TriggerObjectData* data = nullptr;
  cocos2d::Vec2 cell;
  std::vector<cocos2d::Vec2> cells;
};
