#pragma once

#include "battle/ForwardingFeatureSource.h"

// The battle pet's skills for the buff manager: id, type, level and the value list, which holds
// the five values and then the three buff ids (index 5 is the first buff id). Every other
// feature is answered by the source it wraps.
class PetSkillBuffSource : public ForwardingFeatureSource {
 public:
  explicit PetSkillBuffSource(FeatureBuffSource* others) : ForwardingFeatureSource(others) {}

  std::vector<PetSkillValues> battlePetSkills() const override;

  // Wraps the buff manager's features source once.
  static void install();
};
