#pragma once

#include "cocos2d/spine/SkeletonData.h"

#include <string>

namespace spine {

// Skeleton data read from its files and kept with its atlas, for skeletons that many nodes show at
// once. Nodes borrow it: SkeletonAnimation::createWithData(data, false). An entry is read again
// when the texture cache no longer serves its page textures (a director reset for a new GL context
// drops them all); the entries it replaces stay alive for the process, as nodes made from them may
// still draw.
class SkeletonDataCache {
 public:
  // The data of a skeleton file read with an atlas file at a scale; read on the first call and
  // whenever its pages' textures are gone. nullptr when either file is missing or unreadable (the
  // failure is kept too).
  static spSkeletonData* get(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
  // How many times these files were read at this scale (for the checks of the cache).
  static int reads(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
};

}  // namespace spine
