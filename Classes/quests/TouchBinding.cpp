/*
 * Wraps three handlers in a listener that passes on only the touch's location. The result of began
 * decides whether moved and ended follow; none may be empty, as they are called unchecked.
 */
#include "quests/TouchBinding.h"

USING_NS_CC;

namespace TouchBinding {

EventListenerTouchOneByOne* bind(Node* node, bool swallow, Began began, Step moved, Step ended)
{
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(swallow);
  touches->onTouchBegan = [began](Touch* touch, Event*) { return began(touch->getLocation()); };
  touches->onTouchMoved = [moved](Touch* touch, Event*) { moved(touch->getLocation()); };
  touches->onTouchEnded = [ended](Touch* touch, Event*) { ended(touch->getLocation()); };
  node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, node);
  return touches;
}

}  // namespace TouchBinding
