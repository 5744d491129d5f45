#pragma once

#include "battle/ForwardingFeatureSource.h"

// The buff texts of the cherubs at war for the buff manager; every other feature is answered by
// the source it wraps.
class CherubBuffSource : public ForwardingFeatureSource {
 public:
  explicit CherubBuffSource(FeatureBuffSource* others) : ForwardingFeatureSource(others) {}

  std::vector<std::vector<std::string>> battleCherubBuffTexts() const override;
};
