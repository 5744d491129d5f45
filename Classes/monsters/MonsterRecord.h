#pragma once

namespace cocos2d {
class __String;
}

// The values a monster is made from, as its table row gives them: numbers, names and skeleton
// files. The monster actor holds one; the tables fill one before the actor is made.
class MonsterRecord {
 public:
  MonsterRecord() = default;
  MonsterRecord(const MonsterRecord& other);
  MonsterRecord& operator=(const MonsterRecord& other);
  ~MonsterRecord();

  int grade = 0;
  int monsterId = 0;
  int level = 0;
  int maxHp = 0;
  int hp = 0;
  int baseHp = 0;
  int atkMin = 0;
  int fightAtkMin = 0;
  int atkMax = 0;
  int fightAtkMax = 0;
  int defence = 0;
  int exp = 0;
  int gold = 0;
  int atk_fire = 0;
  int atk_water = 0;
  int atk_wood = 0;
  int atk_light = 0;
  int atk_dark = 0;
  int def_fire = 0;
  int def_water = 0;
  int def_wood = 0;
  int def_light = 0;
  int def_dark = 0;
  float speed = 0.0f;
  int weakPoint = 0;  // 0 none, 1 fire, 2 water, 3 wood, 4 light, 5 dark
  int award = 0;      // below 0 no drop, 0 the floor's ordinary drop, above 0 that award item
  float modelScale = 1.0f;

  // Retaining text properties: setting the object already held changes nothing.
#define VORN_MONSTER_TEXT(Name, member)                                   \
  void set##Name(cocos2d::__String* value) { retainText(member, value); } \
  cocos2d::__String* get##Name() const { return member; }
  VORN_MONSTER_TEXT(MonsterName, _name)
  VORN_MONSTER_TEXT(MonsterIcon, _icon)
  VORN_MONSTER_TEXT(MonsterDescription, _description)
  VORN_MONSTER_TEXT(SkeletonJsonFile, _json)
  VORN_MONSTER_TEXT(SkeletonAtlasFile, _atlas)
  VORN_MONSTER_TEXT(SecondSkeletonJsonFile, _secondJson)
  VORN_MONSTER_TEXT(SecondSkeletonAtlasFile, _secondAtlas)
  VORN_MONSTER_TEXT(ThirdSkeletonJsonFile, _thirdJson)
  VORN_MONSTER_TEXT(ThirdSkeletonAtlasFile, _thirdAtlas)
#undef VORN_MONSTER_TEXT

 private:
  static void retainText(cocos2d::__String*& member, cocos2d::__String* value);

  cocos2d::__String* _name = nullptr;
  cocos2d::__String* _icon = nullptr;
  cocos2d::__String* _description = nullptr;
  cocos2d::__String* _json = nullptr;
  cocos2d::__String* _atlas = nullptr;
  cocos2d::__String* _secondJson = nullptr;
  cocos2d::__String* _secondAtlas = nullptr;
  cocos2d::__String* _thirdJson = nullptr;
  cocos2d::__String* _thirdAtlas = nullptr;
};
