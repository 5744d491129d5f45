// The hero's idle on its shown view (the walk animations come with the hero's movement).
#include "actors/Hero.h"

#include "cocos2d/spine/SkeletonAnimation.h"

void Hero::runIdle()
{
  if (_animationState == 2) return;
  if (_currentSkeleton) {
    _currentSkeleton->stopAllActions();
    _currentSkeleton->clearTracks();
  }
  _animationState = 2;
  if (_currentSkeleton) _currentSkeleton->setAnimation(2, "idle", true);
}
