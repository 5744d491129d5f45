/*
 * Hides the target in update at any progress; with no settings to copy, clone is a plain create,
 * and reverse gives a Show.
 */
#include "action/Hide.h"

#include "action/ActionCreate.h"
#include "action/Show.h"
#include "scene/Node.h"

NS_CC_BEGIN

Hide* Hide::create()
{
  return createAutoreleased<Hide>([](Hide*) { return true; });
}

Hide* Hide::clone() const
{
  return create();
}

ActionInstant* Hide::reverse() const
{
  return Show::create();
}

void Hide::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (_target) {
    _target->setVisible(false);
  }
}

NS_CC_END
