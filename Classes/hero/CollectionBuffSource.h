#pragma once

#include "battle/ForwardingFeatureSource.h"

// The buffs of the worn costumes and of the picture album's current seals; every other feature
// is answered by the source it wraps.
class CollectionBuffSource : public ForwardingFeatureSource {
 public:
  // Puts the source in front of the buff manager's features source unless it is there.
  static void install();

  explicit CollectionBuffSource(FeatureBuffSource* others) : ForwardingFeatureSource(others) {}

  std::vector<int> ownedFashionBuffIds() const override;
  std::vector<int> albumBuffIds() const override;
};
