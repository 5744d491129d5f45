/*
 * Connects the item bar and item skills with the hero, mana and stored slot assignment held
 * elsewhere. Queries go through GameLogic's floor hero and cope with there being none, while bar
 * updates look up the current GameLayer on each call and do nothing without a bar. The one state
 * kept here is a plain pointer to the installed touch controls, which this code does not own. A
 * newly offered skill is first written to the stored assignment, from which the bar then rebuilds
 * itself.
 */
#include "dungeon/runtime/ItemBarHero.h"

#include "actors/Hero.h"
#include "battle/CombatPort.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/ItemGame.h"
#include "dungeon/runtime/GameLogic.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"

namespace itembar {

namespace {
TouchControls* installedControls = nullptr;
}

// Passing null uninstalls the controls, which must be done before the installed object is
// destroyed.
void setTouchControls(TouchControls* controls) { installedControls = controls; }
TouchControls* touchControls() { return installedControls; }

int heroStatus()
{
  const auto* hero = GameLogic::getInstance()->getHero();
  return hero ? hero->getHeroStatus() : -1;
}

bool heroCell(cocos2d::Vec2& cell)
{
  const auto* hero = GameLogic::getInstance()->getHero();
  if (!hero) return false;
  cell = hero->getVec();
  return true;
}

int heroMana() { return VornBuffManager::getInstance()->combat().heroMp(); }

// A cost of 0 or less succeeds without looking at the hero. A cost equal to the mana is still
// paid; without a floor hero HeroManager takes it.
bool payMana(int cost)
{
  if (cost <= 0) return true;
  if (heroMana() < cost) return false;
  // The floor hero's own change also refreshes the status panel.
  if (Hero* hero = GameLogic::getInstance()->getHero()) return hero->changeMp(-cost, false, false);
  return HeroManager::getInstance()->changeMp(-cost);
}

std::vector<SkillData*> heroItemSkills()
{
  std::vector<SkillData*> skills;
  for (SkillData* skill : SkillManager::getInstance()->getSkills()) {
    if (SkillManager::isUsableKind21Skill(skill)) skills.push_back(skill);
  }
  return skills;
}

bool offerSkill(int skillId)
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  int freeChoice = 0;
  // The scan does not stop at the first free slot, since the skill may sit in a later one. With
  // slot 1 taken and 2 and 3 empty, slot 2 is chosen; 0 stands for none found.
  for (const ItemChoiceData* row : goods->getItemChoices()) {
    if (row->goodsId == skillId && row->type == ItemGame::kKindSkill) return false;
    if (freeChoice == 0 && row->goodsId == 0) freeChoice = row->choice;
  }
  if (freeChoice == 0) return false;
  goods->setItemChoice(freeChoice, skillId, ItemGame::kKindSkill);
  reloadItems();
  return true;
}

void onSkillsReset()
{
  GameLayer* scene = GameLayer::getInstance();
  GameItemLayer* bar = scene ? scene->getGameItemLayer() : nullptr;
  if (!bar) return;
  bar->updateSkillButtons();
  refreshItems();
}

void refreshItems()
{
  GameLayer* scene = GameLayer::getInstance();
  if (GameItemLayer* bar = scene ? scene->getGameItemLayer() : nullptr) bar->refreshItems();
}

void reloadItems()
{
  GameLayer* scene = GameLayer::getInstance();
  if (GameItemLayer* bar = scene ? scene->getGameItemLayer() : nullptr) bar->reloadItems();
}

void triggerGuide(int type)
{
  GameLayer* scene = GameLayer::getInstance();
  if (GameItemLayer* bar = scene ? scene->getGameItemLayer() : nullptr) bar->triggerGuide(static_cast<GAME_ITEM_GUIDE_TYPE>(type));
}

}  // namespace itembar
