/*
 * Copies and destroys records by hand because their texts are reference-counted cocos2d objects:
 * numbers are copied by value, while texts are shared, with one retain per record holding them.
 * The copy constructor leaves its work to the assignment, and the destructor gives the retains
 * back.
 */
#include "monsters/MonsterRecord.h"

#include "cocos2d/base/String.h"

// The members' default initialisers have already run, so the assignment finds null texts and has
// nothing to release.
MonsterRecord::MonsterRecord(const MonsterRecord& other)
{
  *this = other;
}

// A field added to the class is copied only once it is listed here; a new text must go through
// retainText and into the destructor's list, or its retain count goes wrong.
MonsterRecord& MonsterRecord::operator=(const MonsterRecord& other)
{
  if (this == &other) {
    return *this;
  }
  grade = other.grade;
  monsterId = other.monsterId;
  level = other.level;
  maxHp = other.maxHp;
  hp = other.hp;
  baseHp = other.baseHp;
  atkMin = other.atkMin;
  fightAtkMin = other.fightAtkMin;
  atkMax = other.atkMax;
  fightAtkMax = other.fightAtkMax;
  defence = other.defence;
  exp = other.exp;
  gold = other.gold;
  atk_fire = other.atk_fire;
  atk_water = other.atk_water;
  atk_wood = other.atk_wood;
  atk_light = other.atk_light;
  atk_dark = other.atk_dark;
  def_fire = other.def_fire;
  def_water = other.def_water;
  def_wood = other.def_wood;
  def_light = other.def_light;
  def_dark = other.def_dark;
  speed = other.speed;
  weakPoint = other.weakPoint;
  award = other.award;
  modelScale = other.modelScale;
  retainText(_name, other._name);
  retainText(_icon, other._icon);
  retainText(_description, other._description);
  retainText(_json, other._json);
  retainText(_atlas, other._atlas);
  retainText(_secondJson, other._secondJson);
  retainText(_secondAtlas, other._secondAtlas);
  retainText(_thirdJson, other._thirdJson);
  retainText(_thirdAtlas, other._thirdAtlas);
  return *this;
}

MonsterRecord::~MonsterRecord()
{
  for (cocos2d::__String* text : {_name, _icon, _description, _json, _atlas, _secondJson, _secondAtlas, _thirdJson,
                                  _thirdAtlas}) {
    if (text) {
      text->release();
    }
  }
}

// Either side may be null: setting null just gives up the held text.
void MonsterRecord::retainText(cocos2d::__String*& member, cocos2d::__String* value)
{
  if (member == value) {
    return;
  }
  if (value) {
    value->retain();
  }
  if (member) {
    member->release();
  }
  member = value;
}
