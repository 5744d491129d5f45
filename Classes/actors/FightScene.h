#pragma once

#include "cocos2d/math/Vec2.h"

#include <functional>
#include <string>
#include <vector>

class Hero;
class TriggerEffect;
class MonsterBase;
namespace cocos2d {
class Node;
}

// What the fighting actors need of the dungeon screen. The screen installs its own; until then
// every answer is "not available": no battle view, no revive dialog, no drop, no tile flags.
class FightScene {
 public:
  virtual ~FightScene() = default;

  // The dungeon is being played (the hero's fight tick runs only then).
  virtual bool isDungeonPlayed() const { return false; }
  // The screen node the hero's floating numbers are drawn on, kept over the hero; none without a
  // dungeon screen (the hero then carries them itself).
  virtual cocos2d::Node* heroNumbersHost() { return nullptr; }
  // A boss introduction holds every fight: no timer runs and no blow lands until it has ended.
  virtual bool isFightHeld() const { return false; }
  virtual void showBattleLayer(MonsterBase* /*monster*/) {}
  virtual void removeBattleLayer() {}
  virtual void showReviveLayer(MonsterBase* /*monster*/) {}
  // The floor's drop for a killed monster (award 0) or its event award (award > 0), placed and
  // opened at the monster; false when nothing was made.
  virtual bool dropTreasure(MonsterBase* /*monster*/, int /*award*/) { return false; }
  // What the tile under a killed monster asks of the kill: the hero steps back instead of taking
  // the cell (and turns round when the monster was placed during play), and the NPC or event
  // object the monster leaves on its cell.
  struct KilledTile {
    bool needBack = false;
    bool placedMonster = false;
    int npcObject = 0;
    int eventObject = 0;
  };
  virtual KilledTile killedTile(const cocos2d::Vec2& /*cell*/) const { return {}; }
  // When the floor's events wait for a killed monster to go, sets that wait to half a second and
  // answers true.
  virtual bool armKilledMonsterRemoval() { return false; }
  virtual void leaveNpcObject(const cocos2d::Vec2& /*cell*/, int /*objectId*/) {}
  virtual void leaveEventObject(const cocos2d::Vec2& /*cell*/, int /*eventId*/) {}
  // Node position the hero stands on in a cell.
  virtual cocos2d::Vec2 cellStandPosition(const cocos2d::Vec2& cell) const { return cell; }
  virtual void heroTookCell(const cocos2d::Vec2& /*cell*/) {}
  // The floor takes the cell as the hero's (its sight, the minimaps' marker, the object above it)
  // without saving it as the place to resume.
  virtual void heroEnteredCell(const cocos2d::Vec2& /*cell*/) {}
  // Trigger objects of a cell whose nodes are switched on, in node order; hasTile is false
  // outside the floor.
  virtual bool hasTile(const cocos2d::Vec2& /*cell*/) const { return false; }
  virtual std::vector<TriggerEffect*> triggerObjectsAt(const cocos2d::Vec2& /*cell*/) const { return {}; }
  // The node of the object on the cell fires.
  virtual void triggerNode(const cocos2d::Vec2& /*cell*/, TriggerEffect* /*object*/) {}
  virtual void showViewReduce() {}
  virtual void removeViewReduce() {}
  virtual void startReversedControls() {}
  virtual void heroSteppedBack(const cocos2d::Vec2& /*cell*/) {}
  // A black story-text screen of a text and its hint, fading in over the given seconds; closed runs
  // when the player has read it (at once without a screen).
  virtual void showStoryText(const std::string& /*first*/, const std::string& /*second*/, float /*seconds*/,
                             std::function<void()> closed)
  {
    if (closed) closed();
  }
  // The map back at its place; a shake of the map in a direction, then the follow-up (if any).
  virtual void resetMapPosition() {}
  virtual void shakeScreen(int /*direction*/, float /*amplitude*/, std::function<void()> /*then*/) {}

  // The installed screen, or the "not available" default. Not owned.
  static FightScene& get();
  static void install(FightScene* scene);
  // The dungeon hero while one is in play (GameLogic's hero), or null.
  static Hero* hero();
  static void setHero(Hero* hero);
};

// Developer switches, read from the user settings ("setHeroATKMax", "setHeroInvincible",
// "setMonsterInvincible") at every blow; nothing in the game writes them.
struct FightCheats {
  static bool heroAttackMaxOn();
  static bool heroInvincibleOn();
  static bool monsterInvincibleOn();
};
