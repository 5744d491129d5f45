#pragma once

#include "cocos2d/base/Macros.h"

#include <string>

NS_CC_BEGIN
namespace experimental {

// The name a playing instance of the audio engine was started with; empty once it ended or for an
// unknown id.
std::string audioFilePath(int audioID);

}  // namespace experimental
NS_CC_END
