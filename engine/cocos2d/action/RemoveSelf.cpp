/*
 * Takes the target out of its parent on update, passing on the stored cleanup choice.
 */
#include "cocos2d/action/RemoveSelf.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp)
{
  return createAutoreleased<RemoveSelf>([&](RemoveSelf* remove) { return remove->init(isNeedCleanUp); });
}

bool RemoveSelf::init(bool isNeedCleanUp)
{
  _isNeedCleanUp = isNeedCleanUp;
  return true;
}

RemoveSelf* RemoveSelf::clone() const
{
  return create(_isNeedCleanUp);
}

RemoveSelf* RemoveSelf::reverse() const
{
  // Removal cannot be undone here: the parent is not remembered, so the reverse is the same
  // removal.
  return create(_isNeedCleanUp);
}

void RemoveSelf::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (_target) {
    _target->removeFromParentAndCleanup(_isNeedCleanUp);
  }
}

NS_CC_END
