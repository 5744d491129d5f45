#pragma once

#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Node.h"

#include <string>
#include <vector>

namespace spine {
class SkeletonAnimation;
}
class TriggerObjectData;

// The living form of one trap or device record of a cell: idles, warns during its delay, fires
// (sound, ranged effect, ranged damage to the hero) and then re-arms or leaves the floor.
class TriggerObjectNode : public cocos2d::Node {
 public:
  enum Status { kArmed = 0, kFired = 1, kCountingDown = 2 };
  static constexpr const char* kWarningAnimation = "warning";
  static constexpr const char* kTriggerAnimation = "trigger";
  static constexpr const char* kRangeAnimation = "trigger_effect";
  static constexpr int kGroundZ = 11;

  static TriggerObjectNode* create(TriggerObjectData* data);
  ~TriggerObjectNode() override;

  void onEnter() override;
  void setVisible(bool visible) override;

  void setUpSprites();
  // Stores the cell and places the node (and its range effect) on the map.
  void setCell(const cocos2d::Vec2& cell);
  bool hasRangeEffect() const;
  // Fires the object; true when it fired or started its countdown.
  bool trigger();

  int getStatus() const { return status; }
  TriggerObjectData* getData() const { return data; }
  const cocos2d::Vec2& getVec() const { return vec; }
  std::vector<cocos2d::Vec2>& getCells() { return cells; }
  spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
  const std::string& getIdleAnimation() const { return idleAnimation; }

  // The sound of a kind, 0 for a silent one.
  static int soundOf(int type);
  // Whether a hero cell lies in the damage area of a range centred on a cell.
  static bool inDamageArea(const cocos2d::Vec2& centre, float width, float height, const cocos2d::Vec2& heroCell);

 private:
  TriggerObjectNode() = default;
  bool initWithData(TriggerObjectData* record);
  bool isRelationCopy() const;
  void onTrackComplete(int track, int loopCount);
  void fireDelayed();
  void showRangeEffect();
  void hurtHeroInRange();
  void removeRecordFromTile();
  int depthZ() const;

  std::vector<cocos2d::Vec2> cells;
  spine::SkeletonAnimation* skeleton = nullptr;
  spine::SkeletonAnimation* rangeSkeleton = nullptr;
  cocos2d::Vec2 vec;
  bool onGround = true;
  std::string jsonFile;
  std::string atlasFile;
  std::string triggerAnimation = kTriggerAnimation;
  std::string idleAnimation = "idle";
  std::string warningAnimation = kWarningAnimation;
  TriggerObjectData* data = nullptr;
  int status = kArmed;
};
