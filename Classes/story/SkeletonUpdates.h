#pragma once

#include "cocos2d/spine/SkeletonAnimation.h"

// A hidden story node's skeleton costs no animation time: its per-frame update stops while the
// node is hidden and runs again once it is shown.
inline void setSkeletonUpdating(spine::SkeletonAnimation* skeleton, bool updating)
{
  if (!skeleton) return;
  if (updating) {
    skeleton->scheduleUpdate();
  } else {
    skeleton->unscheduleUpdate();
  }
}
