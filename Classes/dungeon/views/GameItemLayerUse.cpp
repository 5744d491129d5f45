/*
 * Uses what a slot or list entry holds, either goods or an item skill. useItem checks the node and
 * picks the path by kind; the use then reports through a callback that may run after the method
 * has returned, so the node and the layer are retained until then. Cool-downs start and mana is
 * paid only on a report of success.
 */
#include "dungeon/views/GameItemLayer.h"

#include "battle/SkillData.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/runtime/ItemGame.h"
#include "dungeon/dialogs/ItemSkillUsageLayer.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "ui/SoundController.h"

#include "cocos2d.h"

#include <memory>

USING_NS_CC;

namespace {

constexpr int kJumpSound = 103;
constexpr int kDisarmSound = 100;

bool playsUseEffectFirst(int type)
{
  // No value here is also in hasShortCoolDown, so useGoods plays the use effect at most once: for
  // type 12 before the use, for type 8 after it has succeeded.
  return type == 2 || type == 3 || type == 6 || (type >= 10 && type <= 18) || (type >= 101 && type <= 106);
}

bool hasShortCoolDown(int type) { return type == 4 || (type >= 7 && type <= 9); }

// Whether the bar can use the skill, and whether it aims a target first.
bool isBarSkill(int skillId, bool& aimed)
{
  // Written before the result is known, so the caller gets a valid value even for a skill the bar
  // cannot use.
  aimed = skillId == ItemSkillUsageLayer::kOpenTreasure || skillId == ItemSkillUsageLayer::kShortJump;
  return aimed || skillId == ItemSkillUsageLayer::kLocateTreasure || skillId == ItemSkillUsageLayer::kDisarmTrap ||
         skillId == ItemSkillUsageLayer::kFreeMove;
}

void resetControls()
{
  if (auto* controls = itembar::touchControls()) controls->resetTouchControls();
}

void showControls()
{
  if (auto* controls = itembar::touchControls()) controls->showTouchControls();
}

void clearPath()
{
  if (auto* controls = itembar::touchControls()) controls->clearMovePath();
}

}  // namespace

void GameItemLayer::useItem(ItemGame* node)
{
  if (!node || !node->isReady()) return;
  node->showClickEffect();
  // The click effect has played by now, so a tap on an item that cannot be used still gets an
  // answer.
  if (!node->getUseStatus()) return;
  if (node->getItemKind() == ItemGame::kKindGoods) useGoods(node);
  else if (node->getItemKind() == ItemGame::kKindSkill) useSkill(node);
}

void GameItemLayer::useGoods(ItemGame* node)
{
  ItemData* held = node->getItem();
  if (!held) return;
  const int type = held->getItemType();
  if (type == 3) resetControls();
  if (playsUseEffectFirst(type) && held->getHaveNum() > 0) node->showUseEffect();
  node->updateState();
  if (ItemData* stack = EquipmentManager::getInstance()->findUsableItem(held->getGoodsId())) {
    node->retain();
    retain();
    // Held until the use reports, or until it drops its callback without a report.
    const std::shared_ptr<void> held(nullptr, [this, node](void*) {
      // A shared_ptr made from a null pointer and a deleter still runs the deleter when its last
      // copy goes. The callback owns a copy, so both releases happen once, with the layer last
      // because that may delete it.
      node->release();
      release();
    });
    stack->use(
        [this, node, type, held](bool used) {
          if (!used) {
            node->updateState();
          } else {
            node->updateCount();
            resetTapPending();
            updateItemCounts();
            const float seconds = hasShortCoolDown(type) ? kShortCoolDown : kCoolDown;
            if (hasShortCoolDown(type)) node->showUseEffect();
            node->startCoolDown(seconds);
            // The same item can sit in the bar and in the list; both have to cool down, or the
            // other one could be used at once.
            if (ItemGame* twin = findTwin(node)) twin->startCoolDown(seconds);
          }
          if (type == 3) showControls();
        },
        true);
  }
  node->updateCount();
  if (type != 4 && _isUnfolded) clickFold();
  clearPath();
}

void GameItemLayer::useSkill(ItemGame* node)
{
  SkillData* skill = node->getSkill();
  // A cost equal to the mana left still passes.
  if (!skill || node->getEffectiveCost() > itembar::heroMana()) return;
  node->updateState();
  const int skillId = skill->getSkillId();
  bool aimed = false;
  if (!isBarSkill(skillId, aimed)) return;
  if (aimed) resetControls();
  if (_isUnfolded && _listPanel->isVisible()) clickFold();
  clearPath();
  // The bar sounds the disarm at once; the floor's trap-removal effect sounds it again.
  if (skillId == ItemSkillUsageLayer::kDisarmTrap) SoundController::PlaySoundWithType(kDisarmSound);
  GameLayer* scene = GameLayer::getInstance();
  if (!scene) return;
  // The matching releases sit inside the callback, so useItemSkill has to run it exactly once for
  // the counts to balance.
  node->retain();
  retain();
  scene->useItemSkill(skillId, [this, node, skillId, aimed](bool used) {
    if (!used) {
      node->updateState();
    } else {
      if (skillId == ItemSkillUsageLayer::kShortJump || skillId == ItemSkillUsageLayer::kFreeMove) {
        SoundController::PlaySoundWithType(kJumpSound);
      }
      node->updateCount();
      resetTapPending();
      node->startCoolDown(kCoolDown);
      // Paid on success only, so a use that reports false costs nothing. The cost is read again at
      // this moment, not kept from the check at the start.
      if (itembar::payMana(node->getEffectiveCost())) refreshItems();
      startSkillCoolDowns();
    }
    if (aimed) showControls();
    node->release();
    release();
  });
  node->showUseEffect();
}
