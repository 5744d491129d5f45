#pragma once

#include "battle/BuffSources.h"

#include <functional>

// The race in use, its talents and the time of day for the buff manager; every other feature is
// answered by the source it wraps (the one installed before it).
class RaceBuffSource : public FeatureBuffSource {
 public:
  // Puts a race source in front of the buff manager's features source; once per process.
  // isNight answers the day cycle.
  static void install(std::function<bool()> isNight);

  RaceBuffSource(FeatureBuffSource* others, std::function<bool()> isNight)
      : _others(others), _isNight(std::move(isNight))
  {
  }

  int raceInUse() const override;
  std::string raceTalentText() const override;
  const cocos2d::ValueMap* raceTalent(const std::string& key) const override;
  bool isNight() const override { return _isNight ? _isNight() : false; }

  std::vector<int> ownedFashionBuffIds() const override { return _others->ownedFashionBuffIds(); }
  std::vector<int> homeBuffIds() const override { return _others->homeBuffIds(); }
  std::vector<CardInEffect> cardsInEffect() const override { return _others->cardsInEffect(); }
  const cocos2d::ValueMap* cardAttributeRow(int cardId) const override { return _others->cardAttributeRow(cardId); }
  std::vector<std::string> completeDeckBuffTexts() const override { return _others->completeDeckBuffTexts(); }
  std::vector<int> albumBuffIds() const override { return _others->albumBuffIds(); }
  std::vector<std::vector<std::string>> battleCherubBuffTexts() const override
  {
    return _others->battleCherubBuffTexts();
  }
  std::vector<NagaSkillEffect> activeNagaSkills() const override { return _others->activeNagaSkills(); }
  std::vector<BuffPtr> carriedPearlBuffs() override { return _others->carriedPearlBuffs(); }
  std::vector<BuffPtr> attributeStoneBuffs() const override { return _others->attributeStoneBuffs(); }
  std::vector<DrawingGrant> activeDrawings() const override { return _others->activeDrawings(); }
  std::vector<PetSkillValues> battlePetSkills() const override { return _others->battlePetSkills(); }

 private:
  FeatureBuffSource* _others;
  std::function<bool()> _isNight;
};
