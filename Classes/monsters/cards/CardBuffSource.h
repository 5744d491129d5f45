#pragma once

#include "battle/BuffSources.h"

// The card and deck grants for the buff manager; every other feature is answered by the source
// it wraps (the one installed before it).
class CardBuffSource : public FeatureBuffSource {
 public:
  // Puts a card source in front of the buff manager's features source; once per process.
  static void install();

  explicit CardBuffSource(FeatureBuffSource* others) : _others(others) {}

  std::vector<CardInEffect> cardsInEffect() const override;
  const cocos2d::ValueMap* cardAttributeRow(int cardId) const override;
  std::vector<std::string> completeDeckBuffTexts() const override;

  std::vector<int> ownedFashionBuffIds() const override { return _others->ownedFashionBuffIds(); }
  std::vector<int> homeBuffIds() const override { return _others->homeBuffIds(); }
  int raceInUse() const override { return _others->raceInUse(); }
  std::string raceTalentText() const override { return _others->raceTalentText(); }
  const cocos2d::ValueMap* raceTalent(const std::string& key) const override { return _others->raceTalent(key); }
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
  bool isNight() const override { return _others->isNight(); }

 private:
  FeatureBuffSource* _others;
};
