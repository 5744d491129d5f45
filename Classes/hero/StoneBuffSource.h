#pragma once

#include "battle/ForwardingFeatureSource.h"

// The buffs of the attribute stones set in the slots of the race in use; every other feature is
// answered by the source it wraps.
class StoneBuffSource : public ForwardingFeatureSource {
 public:
  // Puts a stone source in front of the buff manager's features source unless it is there.
  static void install();

  explicit StoneBuffSource(FeatureBuffSource* others) : ForwardingFeatureSource(others) {}

  std::vector<BuffPtr> attributeStoneBuffs() const override;
};
