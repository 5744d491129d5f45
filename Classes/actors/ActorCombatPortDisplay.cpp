/*
 * Passes buff icon changes and skill cost refreshes to the bars and the battle view. These are
 * fetched on each call and not kept, so a change that arrives while none exists is dropped.
 */
#include "actors/ActorCombatPort.h"

#include "battle/BattleLayer.h"
#include "battle/BuffLayer.h"
#include "battle/VornBuffManager.h"

namespace {

constexpr int kAdded = 0;
constexpr int kUpdated = 1;

void applyIconChange(BuffLayer* bar, int change, const BuffData& buff)
{
  if (!bar) return;
  if (change == kAdded) {
    bar->addBuffIcon(&buff);
  } else if (change == kUpdated) {
    bar->updateBuffIcon(&buff);
  } else {
    // Any change other than 0 or 1 is taken as a removal.
    bar->removeBuffIcon(buff.id);
  }
}

}  // namespace

void ActorCombatPort::heroBuffIcon(int change, const BuffData& buff)
{
  applyIconChange(VornBuffManager::getInstance()->showBuffBar(), change, buff);
}

void ActorCombatPort::monsterBuffIcon(int change, const BuffData& buff)
{
  if (BattleLayer* view = BattleLayer::current()) applyIconChange(view->getBuffBar(), change, buff);
}

void ActorCombatPort::refreshSkillBarCosts()
{
  if (BattleLayer* view = BattleLayer::current()) view->refreshSkillCosts();
}
