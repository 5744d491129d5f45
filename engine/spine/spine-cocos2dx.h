#pragma once

// The skeletal animation runtime: data loaders and the SkeletonAnimation node.
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonAnimation.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/SkeletonRenderer.h"
