/*
 * Forwards guide requests to installed handlers, held in function-local statics so that installing
 * them does not depend on initialisation order across source files. Both showNoviceGuide overloads
 * check the finished flag first; the one with a callback then continues in showGuideStep, which
 * does not check it.
 */
#include "ui/GuideHooks.h"

#include "data/DataController.h"

#include "cocos2d/base/Log.h"

namespace {
GuideHooks::NoviceGuide& noviceGuide()
{
  static GuideHooks::NoviceGuide handler;
  return handler;
}

GuideHooks::FinishingGuide& finishingGuide()
{
  static GuideHooks::FinishingGuide handler;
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
void GuideHooks::setFinishingGuide(const FinishingGuide& handler) { finishingGuide() = handler; }

void GuideHooks::showNoviceGuide(int guideId, const cocos2d::Vec2& worldPoint)
{
  if (DataController::getIsFinishGuide(guideId)) return;
  if (noviceGuide()) noviceGuide()(guideId, worldPoint);
}

bool GuideHooks::showNoviceGuide(int guideId, const cocos2d::Vec2& worldPoint, std::function<void()> finished)
{
  // The callback is dropped here, so a caller that gets false must carry on by itself.
  if (DataController::getIsFinishGuide(guideId)) return false;
  showGuideStep(guideId, worldPoint, std::move(finished));
  return true;
}

void GuideHooks::showGuideStep(int guideId, const cocos2d::Vec2& worldPoint, std::function<void()> finished)
{
  // This handler receives the callback by move and becomes responsible for running it; the return
  // keeps the code below from using the moved-from function.
  if (finishingGuide()) {
    finishingGuide()(guideId, worldPoint, std::move(finished));
    return;
  }
  if (noviceGuide()) {
    noviceGuide()(guideId, worldPoint);
  } else {
    cocos2d::log("guides: no guide screen is installed (guide %d)", guideId);
  }
  if (finished) finished();
}

void GuideHooks::triggerItemBarGuide(int guideType)
{
  if (itemBarGuide()) itemBarGuide()(guideType);
}
