#include "actors/MonsterBase.h"

#include "monsters/MonsterAIData.h"
#include "state/GameController.h"

#include "base/String.h"
#include "base/Value.h"

#include <cstdlib>
#include <new>

MonsterBase* MonsterBase::create()
{
  auto* monster = new (std::nothrow) MonsterBase();
  if (monster && monster->init()) {
    monster->autorelease();
    return monster;
  }
  delete monster;
  return nullptr;
}

MonsterBase::~MonsterBase()
{
  for (cocos2d::__String* text : {_name, _icon, _description, _json, _atlas, _secondJson, _secondAtlas, _thirdJson,
                                  _thirdAtlas}) {
    if (text) {
      text->release();
    }
  }
}

bool MonsterBase::init() { return cocos2d::Node::init(); }

void MonsterBase::retainText(cocos2d::__String*& member, cocos2d::__String* value)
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

void MonsterBase::setMonsterData(std::unique_ptr<MonsterAIData> data)
{
  _aiData = std::move(data);
  _passiveBuffIds.clear();
  _skillIds.clear();
  if (!_aiData) {
    return;
  }
  const cocos2d::ValueMap& skills = GameController::getInstance()->getConfigTable("monsterSkill.plist");
  for (const std::string& passive : _aiData->passiveSkillIds) {
    const auto entry = skills.find(passive);
    if (entry == skills.end() || entry->second.getType() != cocos2d::Value::Type::MAP) {
      continue;
    }
    const auto group = entry->second.asValueMap().find("buffIDGroup");
    if (group == entry->second.asValueMap().end()) {
      continue;
    }
    for (const std::string& buff : GameController::split(group->second.asString(), ";")) {
      _passiveBuffIds.push_back(std::atoi(buff.c_str()));
    }
  }
  for (const std::string& skill : _aiData->skillIds) {
    if (skills.count(skill)) {
      _skillIds.push_back(skill);
    }
  }
}
