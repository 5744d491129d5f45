/*
 * Implements Ref's counting: retain() and release() change the count directly, while autorelease()
 * leaves one later release() to the current pool.
 */
#include "cocos2d/base/Ref.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Log.h"

NS_CC_BEGIN

Ref::~Ref() = default;

void Ref::retain()
{
  ++_referenceCount;
}

void Ref::release()
{
  if (_referenceCount == 0) {
    log("Ref: release of an object that is already freed");
    return;
  }
  if (--_referenceCount == 0) {
    delete this;
  }
}

Ref* Ref::autorelease()
{
  PoolManager::getInstance()->getCurrentPool()->addObject(this);
  return this;
}

NS_CC_END
