/*
 * Picks one of two slide-in screens by entry number and sets its removal and callbacks before
 * handing it over; an unknown entry returns null with neither callback passed on.
 */
#include "hero/TrainerScreens.h"

#include "hero/AttributeStoneLayer.h"
#include "hero/RaceAttributeTrainLayer.h"

namespace TrainerScreens {

SlideInUILayer* create(int entry, std::function<void()> onClosed, std::function<void()> onAction)
{
  SlideInUILayer* screen = nullptr;
  if (entry == kStoneUpgrade) screen = AttributeStoneLayer::create();
  if (entry == kRaceTraining) screen = RaceAttributeTrainLayer::create();
  if (!screen) return nullptr;
  screen->setRemoveOnHide(true);
  screen->setCloseCallback(std::move(onClosed));
  screen->setActionCallback(std::move(onAction));
  return screen;
}

}  // namespace TrainerScreens
