#pragma once

// What the goods model needs of the buff manager's suit state. The buff manager implements it and
// installs itself with EquipmentManager::setSuitStateLink; until then suits count without the
// suits-decreased effect and no one hears of changes.
class SuitStateLink {
 public:
  virtual ~SuitStateLink() = default;
  // The worn set of some wearer changed: suit buffs are stale.
  virtual void setSuitsChanged() = 0;
  // The suits-decreased effect: suits of more than two pieces need one piece less.
  virtual bool getSuitsIsDecreased() const = 0;
};
