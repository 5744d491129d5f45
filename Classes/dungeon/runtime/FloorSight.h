#pragma once

#include "cocos2d/math/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class MapData;
class TileData;

// Told when the floor's fog opens, so the minimaps can follow.
class FloorSightListener {
 public:
  virtual ~FloorSightListener() = default;
  virtual void openFogCells(const std::vector<cocos2d::Vec2>& cells) = 0;
  virtual void openFogAround(const cocos2d::Vec2& cell, int radius) = 0;
  // A runtime reveal is over (whatever it opened): the views follow around the hero's cell.
  virtual void revealEnded(const cocos2d::Vec2& /*heroCell*/) {}
};

// The hero's sight and the fog reveals on a floor record: explored cells, their bounding box and
// the opened-fog record (radius -> centres) that the floor save stores and the restore replays.
class FloorSight {
 public:
  static constexpr int kSightRadius = 5;
  static constexpr int kNarrowSightRadius = 2;

  // Not owned; the hero cell starts anew.
  void setMapData(MapData* data);
  void setListener(FloorSightListener* sightListener) { listener = sightListener; }

  // The hero is now on the cell; false (and nothing done) when it already was.
  bool updateHeroCell(const cocos2d::Vec2& cell);
  // 2 on a cell holding a non-origin trigger object of effect type 4, else 5.
  int getSightRadius(const cocos2d::Vec2& cell) const;
  // Records the centre under the radius and marks the cells explored; false when it was recorded.
  bool openSight(const cocos2d::Vec2& cell, int radius, const std::vector<cocos2d::Vec2>& cells);
  // openSight with the sight shape, announced as a disc; false when it was recorded.
  bool openFog(const cocos2d::Vec2& cell, int radius);
  void markCellsExplored(const cocos2d::Vec2& cell, int radius);
  // Marks every recorded opening again (a restored floor).
  void replayOpenings();

  // Some radius-5 opening is centred within 5 cells in x and y.
  bool isCovered(const cocos2d::Vec2& cell) const;
  bool isCellExplored(const cocos2d::Vec2& cell) const;
  bool isCellInHeroSight(const cocos2d::Vec2& cell) const;
  // A fog opening of any radius is centred on the cell.
  bool isOpeningCentre(const cocos2d::Vec2& cell) const;

  // Runtime reveals; each returns the number of openings it made.
  int revealExit();
  int revealObjectsById(int count, int objectID);
  // Golden-touch and enchant objects and back-room cells (the caller checks the smell buff).
  int revealBySmell();
  int revealFloor();

  const cocos2d::Vec2& getHeroCell() const { return heroCell; }
  const std::vector<cocos2d::Vec2>& getSightCells() const { return sightCells; }
  const std::vector<cocos2d::Vec2>& getOuterSightCells() const { return outerSightCells; }

 private:
  bool recordOpening(const cocos2d::Vec2& cell, int radius);
  // Whether the centre is recorded under the radius, through an index of the record's centres that
  // follows the record (rebuilt when its length changed behind our back, as a restore does).
  bool isRecordedCentre(const cocos2d::Vec2& cell, int radius) const;
  static std::uint64_t centreKey(const cocos2d::Vec2& cell);
  void markExplored(const cocos2d::Vec2& cell);
  TileData* tileAt(const cocos2d::Vec2& cell) const;
  int endReveal(int opened) const;

  MapData* mapData = nullptr;
  FloorSightListener* listener = nullptr;
  cocos2d::Vec2 heroCell = cocos2d::Vec2(-1, -1);
  std::vector<cocos2d::Vec2> sightCells;
  std::vector<cocos2d::Vec2> outerSightCells;
  struct CentreIndex {
    std::size_t indexed = 0;  // how many of the record's centres the keys hold
    std::unordered_set<std::uint64_t> keys;
  };
  mutable std::unordered_map<int, CentreIndex> centreIndex;
};
