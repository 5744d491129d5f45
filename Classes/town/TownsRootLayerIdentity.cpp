#include "town/TownsRootLayer.h"

#include "web/IdentityBindingLayer.h"

void TownsRootLayer::showIdentityBinding(std::function<void()> onAgeKnown, std::function<void()> onMinor)
{
  // A card that arrives after the town closed opens nothing.
  IdentityBindingLayer::checkPlayerCard([] { return getInstance() != nullptr; }, std::move(onAgeKnown), std::move(onMinor));
}
