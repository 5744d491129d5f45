#pragma once

// The skeletal animation runtime: data loaders and the SkeletonAnimation node.
#include "cocos2d/spine/Animation.h"
#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/Skeleton.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/spine/SkeletonData.h"
#include "cocos2d/spine/SkeletonDataCache.h"
#include "cocos2d/spine/SkeletonJson.h"
#include "cocos2d/spine/SkeletonRenderer.h"
