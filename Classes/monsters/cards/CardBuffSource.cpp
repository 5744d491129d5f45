/*
 * Answers the buff manager's questions about cards and decks from the card manager. Each query
 * asks that manager again and keeps no copy, so there is nothing here to refresh when the
 * collection changes.
 */
#include "monsters/cards/CardBuffSource.h"

#include "battle/VornBuffManager.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/MonsterCardManager.h"

#include <cstdlib>

void CardBuffSource::install()
{
  static CardBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Compares with the source now in use: a repeated call does nothing, so the source is not
  // wrapped around itself, but if another one has taken its place, a new card source wraps that.
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new CardBuffSource(&buffs->features());
  BuffSourceSet sources{&buffs->equipment(), &buffs->heroData(), installed};
  buffs->setSources(sources);
}

std::vector<CardInEffect> CardBuffSource::cardsInEffect() const
{
  std::vector<CardInEffect> cards;
  for (const CardPtr& card : MonsterCardManager::getInstance()->getMosaicCards()) {
    CardInEffect effect;
    effect.cardId = card->cardId;
    effect.level = card->level;
    for (const std::string& id : card->attributeIds) effect.buffIds.push_back(std::atoi(id.c_str()));
    cards.push_back(effect);
  }
  return cards;
}

const cocos2d::ValueMap* CardBuffSource::cardAttributeRow(int cardId) const
{
  return cardtables::rowOf(MonsterCardManager::getInstance()->attributeMap, cardId);
}

std::vector<std::string> CardBuffSource::completeDeckBuffTexts() const
{
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  std::vector<std::string> texts;
  for (const std::string& key : cards->getActiveDeckKeys()) {
    // A deck key without a row still adds an empty text, keeping one entry per active deck.
    texts.push_back(cardtables::textOf(cardtables::rowOf(cards->deckMap, key), "buffID"));
  }
  return texts;
}
