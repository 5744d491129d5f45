/*
 * Turns a kill into a card popup: the card manager rolls for the current mode, and a won card
 * holds the hero through the installed function until the popup calls back.
 */
#include "monsters/cards/CardDrops.h"

#include "data/RandomSource.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/GetMonsterCardLayer.h"
#include "monsters/cards/MonsterCardManager.h"
#include "state/GameController.h"

namespace {

std::function<void(bool)>& heroHold()
{
  static std::function<void(bool)> hold;
  return hold;
}

}  // namespace

namespace CardDrops {

void setHeroHold(std::function<void(bool waiting)> hold) { heroHold() = std::move(hold); }

void onMonsterKilled(const KilledMonster& monster)
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  const int cardId = MonsterCardManager::getInstance()->rollCardDrop(monster.monsterId, mode, monster.boss, monster.grade,
                                                                     *RandomSource::getInstance());
  // Id 0 means no card was won, so the hero is not held.
  if (cardId == 0) return;
  if (heroHold()) heroHold()(true);
  // The hold is looked up again when the popup calls back, so the function installed at that
  // moment gets the false.
  auto* popup = GetMonsterCardLayer::create(cardId, [] {
    if (heroHold()) heroHold()(false);
  });
  cardui::addToRunningScene(popup);
}

}  // namespace CardDrops
