#pragma once

#include "hero/HeroSources.h"

// The battle pet as the hero manager reads it: its skills (the hero's share skills) and its values.
class PetHeroSource : public HeroPetSource {
 public:
  std::optional<HeroBattlePet> getBattlePet() const override;
};
