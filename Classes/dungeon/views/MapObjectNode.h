#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>

class MapObjectData;

namespace cocos2d {
class Sprite;
}
namespace spine {
class SkeletonAnimation;
}

// The view of one map object: a still picture the map layer puts in an object batch, or a looping
// animation that the hero can trigger once (or again and again for repeating objects).
class MapObjectNode : public cocos2d::Node {
 public:
  using TriggerHandler = std::function<void(MapObjectNode*)>;

  static MapObjectNode* create(MapObjectData* data);
  static MapObjectNode* create(const std::string& file, const std::string& animation);
  ~MapObjectNode() override;

  virtual bool init(MapObjectData* data);
  virtual bool init(const std::string& file, const std::string& animation);

  // Plays "trigger" once; false (and nothing changes) when the object cannot be triggered now.
  bool trigger(TriggerHandler onDone);

  cocos2d::Sprite* getSprite() const { return sprite; }
  spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
  MapObjectData* getData() const { return data; }
  bool isTriggered() const { return triggered; }
  bool isTriggering() const { return triggering; }

 private:
  // Makes the picture (a "png" name) or else the looping animation named by the text before the first ".".
  // A picture by its frame name, else the skeleton of the base name playing the animation.
  void makeView(bool picture, const std::string& file, const std::string& base, const std::string& animation, bool flipX,
                bool flipY);
  void onAnimationComplete(int trackIndex);

  TriggerHandler onTriggered;
  MapObjectData* data = nullptr;
  bool triggered = false;
  bool triggering = false;
  cocos2d::Sprite* sprite = nullptr;
  spine::SkeletonAnimation* skeleton = nullptr;
};
