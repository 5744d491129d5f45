#pragma once

#include "cocos2d.h"

// One guide step of "guide.plist": its id, its picture set (0: none) and its text number.
class NoviceGuideEntity : public cocos2d::Ref {
 public:
  static NoviceGuideEntity* create(int guideId, int picId, int locId)
  {
    auto* entity = new (std::nothrow) NoviceGuideEntity();
    if (!entity) return nullptr;
    entity->guideId = guideId;
    entity->picId = picId;
    entity->locId = locId;
    entity->autorelease();
    return entity;
  }

  int guideId = 0;
  int picId = 0;
  int locId = 0;
};
