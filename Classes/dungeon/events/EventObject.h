#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/math/Vec2.h"

#include <vector>

namespace spine {
class SkeletonAnimation;
}

// The rules-side record of an event cell: doors, the flying boss, story triggers, ambushes, boss
// music and trap releases. Triggered by the hero on its cell; finishEvent unlinks it so that the
// event happens once.
class EventObject : public cocos2d::Ref {
 public:
  static constexpr int kPubDoor = 30;
  static constexpr int kPubDoorHidden = 31;
  static constexpr int kFlyingBoss = 62;
  static constexpr int kStoryDelayed = 63;
  static constexpr int kStoryNow = 64;
  static constexpr int kAmbush = 65;
  static constexpr int kBossMusic = 66;
  static constexpr int kTransferDoor = 67;
  static constexpr int kTrapRelease = 68;
  static constexpr int kBossFloor = 1005;
  static constexpr int kLastBossFloor = 1010;
  static constexpr int kPubLoadingMode = 8;
  static constexpr const char* kDramaDelayKey = "DramaTriggerDelaySchedule";

  EventObject(int type, const cocos2d::Vec2& cell, const std::vector<cocos2d::Vec2>& relatedCells, int index);
  ~EventObject() override;

  void initView();
  void trigerEventObject();
  void finishEvent();

  int getKind() const { return type; }
  int getIndex() const { return index; }
  const cocos2d::Vec2& getVec() const { return vec; }
  void setVec(const cocos2d::Vec2& cell) { vec = cell; }
  const std::vector<cocos2d::Vec2>& getCells() const { return relatedCells; }
  std::vector<cocos2d::Vec2>& getCells() { return relatedCells; }
  spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
  // Takes the look off the map (the floor's lists call it when the object leaves them).
  void removeFromParentAndCleanup(bool cleanup);

  // Boss floors of types 62 and 66: floor 1005 in mode 1 at difficulty 1 or 2, mode 2 at 1, modes 3 and 5.
  static bool isBossFloorCondition();

 private:
  void fireStoryDecorations(bool delayed);
  void wakeAmbush();
  void releaseTraps();
  void panToMonster();
  void unlinkRelationCells();
  void unlinkPlainCells();

  int index = 0;
  std::vector<cocos2d::Vec2> relatedCells;
  cocos2d::Vec2 vec;
  int type = 0;
  spine::SkeletonAnimation* skeleton = nullptr;
};
