#pragma once

#include "cocos2d/spine/SkeletonData.h"

#include <string>

namespace spine {

// Skeleton data read from its files once per process and kept with its atlas, for skeletons that
// many nodes show at once. Nodes borrow it: SkeletonAnimation::createWithData(data, false).
class SkeletonDataCache {
 public:
  // The data of a skeleton file read with an atlas file at a scale; read on the first call.
  // nullptr when either file is missing or unreadable (the failure is kept too).
  static spSkeletonData* get(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
};

}  // namespace spine
