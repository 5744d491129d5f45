#pragma once

#include "ui/FilterSprite.h"

#include "cocos2d/scene/Node.h"

#include <string>

// Shared rules of the skill pages: when the hero counts as fighting, which save mode a change
// is written to, and the grey look of skills that cannot be used.
class SkillLayerRules {
 public:
  static constexpr int kClickSound = 140;
  static constexpr int kRaiseSound = 141;
  static constexpr int kDungeonLocation = 2;

  // The dungeon hero exists and fights (status 3).
  static bool heroFighting();
  // The dungeon hero fights or breaks away from a fight (status 3 or 4).
  static bool heroBusy();
  // The chosen game mode, where mode 2 counts as 1 outside the dungeon.
  static int saveMode();
  // The skill pages' grey: its alpha row also takes 0.59 of the green.
  static FilterSprite::Matrix greyMatrix();
  // Grey at half opacity, or full colour.
  static void setGrey(FilterSprite* sprite, bool grey);
  // A rune's icon frame: the table's icon name (with or without ".png") for an unlocked rune,
  // its "_locked" twin for a locked one.
  static std::string runeFrame(const std::string& icon, bool locked);
  // Lays a dark veil over the whole window under a rune page's paper, so the skill page beneath
  // does not show at the paper's edges.
  static void veil(cocos2d::Node* page);
};
