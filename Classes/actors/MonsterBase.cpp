#include "actors/MonsterBase.h"

#include "actors/DamageLayer.h"
#include "battle/VornBuffManager.h"
#include "monsters/MonsterAIData.h"
#include "state/GameController.h"

#include "cocos2d/base/String.h"
#include "cocos2d/base/Value.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>
#include <algorithm>
#include <new>

MonsterBase* MonsterBase::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterBase(), [](MonsterBase* object) { return object->init(); });
}

MonsterBase::~MonsterBase()
{
  if (_damageLayer) {
    _damageLayer->removeFromParent();
    _damageLayer->release();
  }
}

bool MonsterBase::init() { return cocos2d::Node::init(); }

std::string MonsterBase::battleName() const { return getMonsterName() ? getMonsterName()->getCString() : ""; }

namespace {

// A "%s" in a model's file name takes the skin variant; the plain model has none.
std::string plainModel(const cocos2d::__String* name)
{
  std::string file = name->getCString();
  const size_t mark = file.find("%s");
  return mark == std::string::npos ? file : file.erase(mark, 2);
}

}  // namespace

bool MonsterBase::initView()
{
  if (_skeleton || !getSkeletonJsonFile() || !getSkeletonAtlasFile()) return _skeleton != nullptr;
  _skeleton = spine::SkeletonAnimation::createWithFile(plainModel(getSkeletonJsonFile()), plainModel(getSkeletonAtlasFile()),
                                                       modelScale);
  if (!_skeleton) return false;
  addChild(_skeleton);
  setCurrentSkeleton(_skeleton);
  _skeleton->setCompleteListener([this](int track, int loops) { onAnimationComplete(track, loops); });
  _skeleton->setEventListener([this](int track, spine::spEvent* event) {
    if (event && event->data) onAnimationEvent(track, event->data->name);
  });
  runIdle();
  return true;
}

void MonsterBase::runIdle()
{
  _monsterState = kStateShown;
  if (!_skeleton) return;
  _skeleton->clearTracks();
  _skeleton->setAnimation(kIdleTrack, "idle1", true);
}

void MonsterBase::runFightIdle()
{
  if (!_skeleton) return;
  _skeleton->clearTracks();
  _skeleton->setAnimation(0, "idle3", true);
}

int MonsterBase::getAtkMin() const { return atkMin + VornBuffManager::getInstance()->getMonsterAtkMin(); }
int MonsterBase::getAtkMax() const { return atkMax + VornBuffManager::getInstance()->getMonsterAtkMax(); }

std::array<int, 5> MonsterBase::getMageAttacks() const
{
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  return {atk_fire + buffs->getMonsterMageAtkFireAttr(), atk_water + buffs->getMonsterMageAtkWaterAttr(),
          atk_wood + buffs->getMonsterMageAtkWoodAttr(), atk_light + buffs->getMonsterMageAtkOpticalAttr(),
          atk_dark + buffs->getMonsterMageAtkDarkAttr()};
}

std::array<int, 5> MonsterBase::getMageDefences() const
{
  const VornBuffManager* buffs = VornBuffManager::getInstance();
  const float keep = 1.0f - buffs->getRuneDefenceReduction();
  const auto scaled = [keep](int own, int buff) { return static_cast<int>((own + buff) * keep); };
  return {scaled(def_fire, buffs->getMonsterMageDefenceFireAttr()),
          scaled(def_water, buffs->getMonsterMageDefenceWaterAttr()),
          scaled(def_wood, buffs->getMonsterMageDefenceWoodAttr()),
          scaled(def_light, buffs->getMonsterMageDefenceOpticalAttr()),
          scaled(def_dark, buffs->getMonsterMageDefenceDarkAttr())};
}

int MonsterBase::getDefenceByType(int kind) const
{
  return kind == 2 ? std::max(0, defence + VornBuffManager::getInstance()->getMonsterDef()) : 0;
}

void MonsterBase::initSkills()
{
  _monsterSkills.clear();
  for (const std::string& id : _skillIds) {
    MonsterSkillData record;
    record.setMonsterSkillData(id);
    _monsterSkills[id] = record;
  }
}

void MonsterSkillData::setMonsterSkillData(const std::string& id)
{
  buffIds.clear();
  buffTargets.clear();
  skillName = id;
  const cocos2d::ValueMap& table = GameController::getInstance()->getConfigTable("monsterSkill.plist");
  const auto row = table.find(id);
  if (row == table.end() || row->second.getType() != cocos2d::Value::Type::MAP) return;
  const cocos2d::ValueMap& values = row->second.asValueMap();
  const auto text = [&values](const char* key) {
    const auto entry = values.find(key);
    return entry == values.end() ? std::string() : entry->second.asString();
  };
  animation = text("animation");
  for (const std::string& piece : GameController::split(text("buffIDGroup"), ";")) {
    if (!piece.empty()) buffIds.push_back(piece);
  }
  for (const std::string& piece : GameController::split(text("buffAddTarget"), ";")) {
    if (!piece.empty()) buffTargets.push_back(piece);
  }
}

void MonsterSkillData::setSkillCD()
{
  const cocos2d::ValueMap& table = GameController::getInstance()->getConfigTable("monsterSkill.plist");
  const auto row = table.find(skillName);
  if (row == table.end() || row->second.getType() != cocos2d::Value::Type::MAP) return;
  const auto entry = row->second.asValueMap().find("CD");
  if (entry != row->second.asValueMap().end()) cd = entry->second.asFloat();
}

void MonsterBase::setMonsterData(std::unique_ptr<MonsterAIData> data)
{
  _aiData = std::move(data);
  _passiveBuffIds.clear();
  _skillIds.clear();
  _monsterSkills.clear();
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
  initSkills();
}
