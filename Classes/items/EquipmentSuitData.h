#pragma once

#include "cocos2d/scene/Node.h"

#include <string>

// One entry of the suit table "suitSkill.plist": a numbered effect with a name, a description,
// an effect kind, three values, a buff id and two visual effect ids (0 none).
class EquipmentSuitData : public cocos2d::Node {
 public:
  // A new record filled from the table; null (after a log line) when the id has no entry.
  static EquipmentSuitData* create(int suitId);
  bool initWithSuitId(int suitId);

  const std::string& getName() const { return _name; }
  void setName(const std::string& name) { _name = name; }
  const std::string& getDes() const { return _description; }
  void setDes(const std::string& text) { _description = text; }

  int suitId = 0;
  int type = 0;
  // Effect ids of the skill-effect table; the battle rules build the effects from them.
  int heroEffect = 0;
  int monsterEffect = 0;
  int value1 = 0;
  int value2 = 0;
  int value3 = 0;
  int buffId = 0;

 private:
  std::string _name;
  std::string _description;
};
