#pragma once

#include "battle/ForwardingFeatureSource.h"

#include <functional>

// The race in use, its talents and the time of day for the buff manager; every other feature is
// answered by the source it wraps (the one installed before it).
class RaceBuffSource : public ForwardingFeatureSource {
 public:
  // Puts a race source in front of the buff manager's features source; once per process.
  // isNight answers the day cycle.
  static void install(std::function<bool()> isNight);

  RaceBuffSource(FeatureBuffSource* others, std::function<bool()> isNight)
      : ForwardingFeatureSource(others), _isNight(std::move(isNight))
  {
  }

  int raceInUse() const override;
  std::string raceTalentText() const override;
  const cocos2d::ValueMap* raceTalent(const std::string& key) const override;
  bool isNight() const override { return _isNight ? _isNight() : false; }
  // The naga skills active now and the buffs of the carried pearls (refreshed first).
  std::vector<NagaSkillEffect> activeNagaSkills() const override;
  std::vector<BuffPtr> carriedPearlBuffs() override;

 private:
  std::function<bool()> _isNight;
};
