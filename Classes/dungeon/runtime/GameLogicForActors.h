#pragma once

#include "actors/DungeonRun.h"
#include "actors/HeroFloor.h"

// The dungeon's rules and floor as the actors reach them (the run's save, leaving, a killed
// monster's trigger objects, the treasure draws, and the floor the hero walks on); each call goes
// to the current rules object and floor model. Installed when the first rules object is made.
class GameLogicForActors : public DungeonRun, public HeroFloor {
 public:
  [[nodiscard]] bool reloadAllData(int what) override;
  void leaveDungeon() override;
  void removeMonsterTriggers(MonsterBase* monster) override;
  int rollTreasureGoods(int mode, int poolId) override;
  Hero* heldHero() const override;

  cocos2d::Vec2 stepCell(const cocos2d::Vec2& cell, int direction) const override;
  TileData* tileAt(const cocos2d::Vec2& cell) const override;
  FloorCell cellOf(const TileData* tile) const override;
  bool areRelictsTriggered() const override;
  bool openBackRoom() override;
  int normalizedFloor(int floor) const override;
  cocos2d::Vec2 cellCentre(const cocos2d::Vec2& cell) const override;
  MonsterBase* monsterAt(const cocos2d::Vec2& cell) const override;
  bool hasMonsters() const override;
  void applySensitiveSmell() override;
  MonsterBase* monsterOfPartAt(const cocos2d::Vec2& cell) const override;
  EventObject* eventObjectAt(const cocos2d::Vec2& cell) const override;
  TreasureItem* treasureAt(const cocos2d::Vec2& cell) const override;
  int treasureKind(const TreasureItem* treasure) const override;
  void openTreasure(TreasureItem* treasure, std::function<void(bool)> onOpened) override;
  bool offerDownstairs(std::function<void()> onDescend, std::function<void()> onClose) override;

  static void install();
};
