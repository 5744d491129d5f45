/*
 * Looks up the scheduler and the folder through the engine's singletons on every call and caches
 * neither.
 */
#include "cocos2d/network/HttpClientEngine.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"

NS_CC_BEGIN
namespace network {

Scheduler* httpReplyScheduler() { return Director::getInstance()->getScheduler(); }

std::string httpWritableFolder() { return FileUtils::getInstance()->getWritablePath(); }

}  // namespace network
NS_CC_END
