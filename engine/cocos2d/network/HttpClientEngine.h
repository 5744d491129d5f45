#pragma once

#include "cocos2d/base/Macros.h"

#include <string>

NS_CC_BEGIN
class Scheduler;
namespace network {

// The HTTP client's two ties to the rest of the engine, in a file of their own so that the
// thread-checked build can take the client without the engine: the scheduler that hands replies
// to the main thread (the director's) and the writable folder the default cookie file lives in.
Scheduler* httpReplyScheduler();
std::string httpWritableFolder();

}  // namespace network
NS_CC_END
