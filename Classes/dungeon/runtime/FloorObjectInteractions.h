#pragma once

#include "actors/FloorInteractions.h"

// The floor's object calls of a hero step: map event objects and the story objects.
class FloorObjectInteractions : public FloorInteractions {
 public:
  bool triggerDrama(const cocos2d::Vec2& cell) override;
  bool trigerEventObject(EventObject* object) override;
};
