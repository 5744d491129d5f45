#include "ui/GuideHooks.h"

#include "data/DataController.h"

namespace {
GuideHooks::NoviceGuide& noviceGuide()
{
  static GuideHooks::NoviceGuide handler;
  return handler;
}

GuideHooks::ItemBarGuide& itemBarGuide()
{
  static GuideHooks::ItemBarGuide handler;
  return handler;
}
}  // namespace

void GuideHooks::setNoviceGuide(const NoviceGuide& handler) { noviceGuide() = handler; }
void GuideHooks::setItemBarGuide(const ItemBarGuide& handler) { itemBarGuide() = handler; }

void GuideHooks::showNoviceGuide(int guideId, const cocos2d::Vec2& worldPoint)
{
  if (DataController::getIsFinishGuide(guideId)) return;
  if (noviceGuide()) noviceGuide()(guideId, worldPoint);
}

void GuideHooks::triggerItemBarGuide(int guideType)
{
  if (itemBarGuide()) itemBarGuide()(guideType);
}
