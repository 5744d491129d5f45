/*
 * Shows one map object either as a still sprite, which its owner must place, or as a skeleton
 * added as a child. Both init forms choose between them through makeView. A skeleton loops on the
 * idle track until trigger moves it to the trigger track; onAnimationComplete then marks it used
 * or sends it back to idle, and calls the stored handler.
 */
#include "dungeon/views/MapObjectNode.h"

#include "dungeon/model/MapObjectData.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"

#include <utility>

namespace {

constexpr int kIdleTrack = 0;
constexpr int kTriggerTrack = 1;

template <typename... Args>
MapObjectNode* makeNode(Args&&... args)
{
  return cocos2d::autoreleaseIfInit(new MapObjectNode(), [&](MapObjectNode* object) { return object->init(std::forward<Args>(args)...); });
}

}  // namespace

MapObjectNode* MapObjectNode::create(MapObjectData* data) { return makeNode(data); }

MapObjectNode* MapObjectNode::create(const std::string& file, const std::string& animation) { return makeNode(file, animation); }

MapObjectNode::~MapObjectNode()
{
  CC_SAFE_RELEASE(data);
  CC_SAFE_RELEASE(sprite);
}

bool MapObjectNode::init(MapObjectData* record)
{
  if (!cocos2d::Node::init()) {
    return false;
  }
  CC_SAFE_RETAIN(record);
  data = record;
  if (record) {
    makeView(record->isPicture(), record->name, record->getSkeletonName(), "idle", record->flipX, record->flipY);
  }
  if (skeleton) {
    // A node made from a file name gets no listener; it has no data either, so trigger refuses it.
    skeleton->setCompleteListener([this](int trackIndex, int) { onAnimationComplete(trackIndex); });
  }
  return true;
}

bool MapObjectNode::init(const std::string& file, const std::string& animation)
{
  if (!cocos2d::Node::init()) {
    return false;
  }
  const size_t dot = file.find('.');
  // The text after the first dot decides: "door.png" is a picture, "torch.json" loads the skeleton
  // "torch". A name without a dot serves as both extension and base.
  const std::string extension = dot == std::string::npos ? file : file.substr(dot + 1);
  makeView(extension == "png", file, file.substr(0, dot), animation, false, false);
  return true;
}

void MapObjectNode::makeView(bool picture, const std::string& file, const std::string& base, const std::string& animation,
                             bool flipX, bool flipY)
{
  if (picture) {
    sprite = cocos2d::Sprite::createWithSpriteFrameName(file);
    if (sprite) {
      // The sprite is not added as a child, so the node needs its own reference, released in the
      // destructor.
      sprite->retain();
      sprite->setFlippedX(flipX);
      sprite->setFlippedY(flipY);
    }
    return;
  }
  skeleton = spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
  if (skeleton) {
    addChild(skeleton);
    skeleton->setAnimation(kIdleTrack, animation, true);
  }
}

bool MapObjectNode::trigger(TriggerHandler onDone)
{
  // Pictures, objects without a trigger, and those running or used up are refused, and the handler
  // is dropped.
  if (!skeleton || !data || !data->trigger || triggering || triggered) {
    return false;
  }
  triggering = true;
  skeleton->clearTrack(kIdleTrack);
  skeleton->setAnimation(kTriggerTrack, "trigger", false);
  onTriggered = std::move(onDone);
  return true;
}

void MapObjectNode::onAnimationComplete(int trackIndex)
{
  if (trackIndex != kTriggerTrack) {
    return;
  }
  triggering = false;
  if (data->repeat) {
    skeleton->clearTrack(kTriggerTrack);
    skeleton->setAnimation(kIdleTrack, "idle", true);
  } else {
    triggered = true;
  }
  if (onTriggered) {
    // The handler runs from a copy because it may trigger a repeating object again, which replaces
    // onTriggered during the call.
    TriggerHandler handler = onTriggered;
    handler(this);
  }
}
