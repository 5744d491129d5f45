/*
 * Passes every feature query on to another source, so that a derived class needs to override just
 * the queries it answers itself. Such wrappers can be stacked: a call moves inwards until one of
 * them overrides it, and the result travels back unchanged through the rest.
 */
#pragma once

#include "battle/BuffSources.h"

// A features source that answers every feature by the source it wraps; a feature's own source
// derives from it and overrides what it knows.
class ForwardingFeatureSource : public FeatureBuffSource {
 public:
  // The pointer must not be null and must outlive this object, since each call goes through it
  // unchecked.
  explicit ForwardingFeatureSource(FeatureBuffSource* others) : _others(others) {}

  std::vector<int> ownedFashionBuffIds() const override { return _others->ownedFashionBuffIds(); }
  std::vector<int> homeBuffIds() const override { return _others->homeBuffIds(); }
  int raceInUse() const override { return _others->raceInUse(); }
  std::string raceTalentText() const override { return _others->raceTalentText(); }
  // The returned pointer comes straight from the wrapped source, which also decides how long it
  // stays valid.
  const cocos2d::ValueMap* raceTalent(const std::string& key) const override { return _others->raceTalent(key); }
  std::vector<CardInEffect> cardsInEffect() const override { return _others->cardsInEffect(); }
  const cocos2d::ValueMap* cardAttributeRow(int cardId) const override { return _others->cardAttributeRow(cardId); }
  std::vector<std::string> completeDeckBuffTexts() const override { return _others->completeDeckBuffTexts(); }
  std::vector<int> albumBuffIds() const override { return _others->albumBuffIds(); }
  std::vector<std::vector<std::string>> battleCherubBuffTexts() const override
  {
    return _others->battleCherubBuffTexts();
  }
  std::vector<NagaSkillEffect> activeNagaSkills() const override { return _others->activeNagaSkills(); }
  // Not const, unlike the other queries, so it can't be called through a const source.
  std::vector<BuffPtr> carriedPearlBuffs() override { return _others->carriedPearlBuffs(); }
  std::vector<BuffPtr> attributeStoneBuffs() const override { return _others->attributeStoneBuffs(); }
  std::vector<DrawingGrant> activeDrawings() const override { return _others->activeDrawings(); }
  std::vector<PetSkillValues> battlePetSkills() const override { return _others->battlePetSkills(); }
  bool isNight() const override { return _others->isNight(); }

 private:
  // Not owned. Calls run one way: when the wrapped source calls its own methods, it doesn't reach
  // overrides in the wrapper.
  FeatureBuffSource* _others;
};
