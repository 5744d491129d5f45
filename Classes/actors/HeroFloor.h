#pragma once

#include "actors/InstalledPort.h"

#include "cocos2d/math/Vec2.h"

#include <functional>

class EventObject;
class MonsterBase;
class TileData;
class TreasureItem;

// What the hero's step reads of one floor cell.
struct FloorCell {
  // The ground the hero can take (ground or entrance), the stairs down, or neither.
  enum class Ground { Walkable, Exit, Blocked };

  cocos2d::Vec2 cell;
  Ground ground = Ground::Blocked;
  int occupant = 0;
  bool triggered = false;
  // The cell's back-room type opens the back room here: an entrance, or the floor's back-room door.
  bool opensBackRoom = false;
  // The first of the cell's related cells (the main cell of a multi-cell NPC), when it lists one.
  bool hasRelated = false;
  cocos2d::Vec2 firstRelated;
};

// The floor the hero walks on as its steps ask for it: the cells, what stands on them and the
// dialogs and rooms a step opens. The dungeon's rules install their own when they are made;
// until then there is no floor (no cell, no occupant) and nothing opens.
class HeroFloor : public InstalledPort<HeroFloor> {
 public:
  virtual ~HeroFloor() = default;

  // The cell one step from a cell in a direction.
  virtual cocos2d::Vec2 stepCell(const cocos2d::Vec2& cell, int /*direction*/) const { return cell; }
  virtual TileData* tileAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  // The tile's values; a null tile reads as a blocked empty cell.
  virtual FloorCell cellOf(const TileData* /*tile*/) const { return {}; }
  // Every relict of the floor has been triggered (also when there is none).
  virtual bool areRelictsTriggered() const { return true; }
  virtual bool openBackRoom() { return false; }

  // The plain floor 1-100 (1-5 in mode 3) a floor number counts as: a boss or rest floor as the
  // depth it follows, the fixed and special random floors as the deepest. Without a floor the
  // number stands as it is.
  virtual int normalizedFloor(int floor) const { return floor; }
  // The centre of a cell on the map; without a floor the cell reads as its own point.
  virtual cocos2d::Vec2 cellCentre(const cocos2d::Vec2& cell) const { return cell; }
  virtual MonsterBase* monsterAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  virtual bool hasMonsters() const { return false; }
  // While the sensitive-smell buff holds, the floor's hidden treasures and back-room entrance show.
  virtual void applySensitiveSmell() {}
  // The monster of a multi-cell monster's part on the cell (the monster on the part's first cell).
  virtual MonsterBase* monsterOfPartAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  virtual EventObject* eventObjectAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  virtual TreasureItem* treasureAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  // The treasure's id: 2001-2007 for the floor's boxes.
  virtual int treasureKind(const TreasureItem* /*treasure*/) const { return 0; }
  // Opens the treasure; granted tells the callback whether its goods went into the bag.
  virtual void openTreasure(TreasureItem* /*treasure*/, std::function<void(bool)> /*onOpened*/) {}
  // The stairs' reward choice; false when none is offered (the hero goes on at once).
  virtual bool offerDownstairs(std::function<void()> /*onDescend*/, std::function<void()> /*onClose*/) { return false; }
};
