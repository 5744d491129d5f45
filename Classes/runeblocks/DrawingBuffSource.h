#pragma once

#include "battle/ForwardingFeatureSource.h"

// The drawings in effect, as the buff manager reads them; every other feature is answered by the
// source it wraps.
class DrawingBuffSource : public ForwardingFeatureSource {
 public:
  // Puts a drawing source in front of the buff manager's features source unless it is there.
  static void install();

  explicit DrawingBuffSource(FeatureBuffSource* others) : ForwardingFeatureSource(others) {}

  std::vector<DrawingGrant> activeDrawings() const override;
};
