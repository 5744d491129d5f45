#include "monsters/cards/CardDrops.h"

#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/GetMonsterCardLayer.h"
#include "monsters/cards/MonsterCardManager.h"
#include "state/GameController.h"

namespace {
constexpr int kHeroWaitsForPopup = 5;
constexpr int kHeroFree = 0;
}  // namespace

namespace CardDrops {

void onMonsterKilled(MonsterBase* monster)
{
  if (monster == nullptr) return;
  const int mode = GameController::getInstance()->getChooseVornMode();
  const int cardId = MonsterCardManager::getInstance()->rollCardDrop(monster->monsterId, mode, monster->isBoss(),
                                                                     monster->grade, *RandomSource::getInstance());
  if (cardId == 0) return;
  if (Hero* hero = FightScene::hero()) hero->setStatus(kHeroWaitsForPopup);
  auto* popup = GetMonsterCardLayer::create(cardId, [] {
    if (Hero* hero = FightScene::hero()) {
      hero->setStatus(kHeroFree);
      hero->runIdle();
    }
    itembar::refreshItems();
  });
  cardui::addToRunningScene(popup);
}

}  // namespace CardDrops
