#pragma once

#include "battle/ForwardingFeatureSource.h"

// The card and deck grants for the buff manager; every other feature is answered by the source
// it wraps (the one installed before it).
class CardBuffSource : public ForwardingFeatureSource {
 public:
  // Puts a card source in front of the buff manager's features source; once per process.
  static void install();

  explicit CardBuffSource(FeatureBuffSource* others) : ForwardingFeatureSource(others) {}

  std::vector<CardInEffect> cardsInEffect() const override;
  const cocos2d::ValueMap* cardAttributeRow(int cardId) const override;
  std::vector<std::string> completeDeckBuffTexts() const override;
};
