/*
 * Shows the target in update at any progress; with no settings to copy, clone is a plain create,
 * and reverse gives a Hide.
 */
#include "action/Show.h"

#include "action/ActionCreate.h"
#include "action/Hide.h"
#include "scene/Node.h"

NS_CC_BEGIN

Show* Show::create()
{
  return createAutoreleased<Show>([](Show*) { return true; });
}

Show* Show::clone() const
{
  return create();
}

ActionInstant* Show::reverse() const
{
  return Hide::create();
}

void Show::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (_target) {
    _target->setVisible(true);
  }
}

NS_CC_END
