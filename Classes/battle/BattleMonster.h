#pragma once

#include <array>
#include <string>

namespace cocos2d {
class Ref;
}

// The fought monster as the battle screen shows it; the monster actor implements it.
class BattleMonster {
 public:
  virtual ~BattleMonster() = default;

  // The object the screen keeps retained while it shows the monster.
  virtual cocos2d::Ref* battleObject() = 0;
  // The monster's name as its record holds it; empty for none.
  virtual std::string battleName() const = 0;
  // 0 ordinary, 1 and above elite.
  virtual int battleGrade() const = 0;
  virtual int getAtkMin() const = 0;
  virtual int getAtkMax() const = 0;
  virtual int battleDefence() const = 0;
  virtual float battleSpeed() const = 0;
  // Fire, water, wood, light, dark.
  virtual std::array<int, 5> getMageAttacks() const = 0;
  virtual std::array<int, 5> getMageDefences() const = 0;
  // 0 none, 1 fire, 2 water, 3 wood, 4 light, 5 dark.
  virtual int battleWeakPoint() const = 0;
  virtual int getHp() const = 0;
  virtual int getMaxHp() const = 0;
};
