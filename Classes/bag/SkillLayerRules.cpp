/*
 * Holds the state checks and drawing helpers that skill and rune pages share. The checks read the
 * hero and the game controller afresh on each call and keep nothing, so an answer holds only for
 * that moment.
 */
#include "bag/SkillLayerRules.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/LayerColor.h"

bool SkillLayerRules::heroFighting()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  // Without a hero the answer is false, so pages opened with none count as not fighting.
  return hero && hero->getHeroStatus() == Hero::kFighting;
}

bool SkillLayerRules::heroBusy()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  return hero && (hero->getHeroStatus() == Hero::kFighting || hero->getHeroStatus() == Hero::kEscaping);
}

int SkillLayerRules::saveMode()
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  return mode == 2 && game->getLocation() != kDungeonLocation ? 1 : mode;
}

FilterSprite::Matrix SkillLayerRules::greyMatrix()
{
  // Each group of four is what one source channel adds to red, green, blue and alpha. Pure red
  // thus becomes 0.3 in all three colours.
  return {0.3f, 0.3f, 0.3f, 0.0f, 0.59f, 0.59f, 0.59f, 0.59f, 0.11f, 0.11f, 0.11f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

void SkillLayerRules::setGrey(FilterSprite* sprite, bool grey)
{
  if (!sprite) return;
  sprite->setFilterMat(grey ? greyMatrix() : FilterSprite::identityMatrix());
  sprite->setOpacity(grey ? 127 : 255);
}

std::string SkillLayerRules::runeFrame(const std::string& icon, bool locked)
{
  std::string base = icon;
  // Strips the ending first so it is not doubled: "a.png" and "a" both give "a_locked.png" when
  // locked.
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
  return base + (locked ? "_locked.png" : ".png");
}

namespace {
constexpr GLubyte kVeil = 150;  // the dialogs' veil
}

void SkillLayerRules::veil(cocos2d::Node* page)
{
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  auto* veil = cocos2d::LayerColor::create(cocos2d::Color4B(0, 0, 0, kVeil), win.width, win.height);
  veil->setName("RunePageVeil");
  // The negative order draws the veil beneath the page's other content.
  page->addChild(veil, -1);
}
