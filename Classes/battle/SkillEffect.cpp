/*
 * Shows a running skill on its actor, as a skeleton animation or as an icon with a counter.
 * SkillEffectData holds the settings of an effect id, and SkillEffect::create builds the child
 * nodes from them according to the kind. The link back to the skill is _finished, which
 * Skill::update polls through isFinished: a play-once skeleton sets it when its time is up, while
 * looping skeletons and icons wait for prepareRemove.
 */
#include "battle/SkillEffect.h"

#include "battle/SkillManager.h"
#include "data/GameSettings.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/label/Label.h"

#include <algorithm>
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/spine/Animation.h"
#include "cocos2d/spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

constexpr int kChineseEffect = 203;

bool isSimplifiedChinese() { return GameSettings::language() == 1; }

// A name the skeleton lacks counts as 0 seconds, so the timers built on it fire at once and no
// null pointer is read.
float animationLength(spine::SkeletonAnimation* skeleton, const std::string& name)
{
  const spine::spAnimation* animation = skeleton->findAnimation(name);
  return animation == nullptr ? 0.0f : animation->duration;
}

}  // namespace

SkillEffectData* SkillEffectData::create(int effectId)
{
  auto* data = new SkillEffectData();
  data->init();
  data->autorelease();
  data->loadData(effectId);
  // Set again because loadData returns early for an unknown id. The caller still gets an object,
  // with that id and default settings, not null.
  data->_effectId = effectId;
  return data;
}

void SkillEffectData::loadData(int effectId)
{
  const ValueMap& table = SkillManager::getInstance()->getSkillEffectPlist();
  const auto found = table.find(std::to_string(effectId));
  if (found == table.end() || found->second.getType() != Value::Type::MAP) {
    cocos2d::log("SkillEffectData  no data effectId=%d", effectId);
    return;
  }
  _effectId = effectId;
  const ValueMap& entry = found->second.asValueMap();
  if (const auto f = entry.find("icon"); f != entry.end()) _icon = f->second.asString();
  if (const auto f = entry.find("spine"); f != entry.end()) _spine = f->second.asString();
  if (const auto f = entry.find("role_node"); f != entry.end()) _roleNode = f->second.asInt();
  if (const auto f = entry.find("repeat"); f != entry.end()) _repeat = f->second.asInt();
  if (const auto f = entry.find("buff_type"); f != entry.end()) _buffType = f->second.asInt();
}

SkillEffect* SkillEffect::create(SkillEffectData* data, int kind)
{
  if (data == nullptr) return nullptr;
  auto* effect = new SkillEffect();
  effect->init();
  effect->autorelease();
  effect->initWithData(data, kind);
  return effect;
}

SkillEffect::~SkillEffect()
{
  if (_effectData != nullptr) _effectData->release();
}

std::string SkillEffect::animationName(const char* base) const
{
  // Both conditions are needed: effect 203 under language 1 plays "trigger_harmonious", while
  // under another language, or with another id, it is "trigger".
  const bool harmonious = isSimplifiedChinese() && _effectData->getEffectId() == kChineseEffect;
  return harmonious ? std::string(base) + "_harmonious" : std::string(base);
}

void SkillEffect::initWithData(SkillEffectData* data, int kind)
{
  if (data == nullptr) return;
  _effectKind = kind;
  // Retained before the old data is released, so passing the data already held does not free it in
  // between.
  data->retain();
  if (_effectData != nullptr) _effectData->release();
  _effectData = data;
  if (kind >= 1 && kind <= 3) {
    buildSkeleton();
  } else if (kind == 4) {
    buildIcon();
  }
}

void SkillEffect::buildSkeleton()
{
  const std::string& name = _effectData->getSpine();
  // Without a skeleton no timer is started, so _finished stays false until prepareRemove is
  // called.
  if (name.empty()) return;
  _skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
  if (_skeleton == nullptr) return;
  addChild(_skeleton);
  const std::string trigger = animationName("trigger");
  const float length = animationLength(_skeleton, trigger);
  if (_effectData->getRepeat() == 1) {
    _skeleton->setAnimation(0, trigger, false);
    // The delay runs beside the animation and lasts as long as it does. It is an action of this
    // node, the object the lambda captures.
    runAction(Sequence::create(DelayTime::create(length), CallFunc::create([this] {
                                 _finished = true;
                                 setVisible(false);
                               }),
                               nullptr));
  } else if (_effectData->getRepeat() == 2) {
    _skeleton->setAnimation(0, trigger, false);
    // The loop is queued on the same track with the length of the trigger as its delay: after a
    // trigger of 0.8 seconds, idle starts at 0.8. It goes on until prepareRemove replaces it.
    _skeleton->addAnimation(0, animationName("idle"), true, length);
  }
}

void SkillEffect::buildIcon()
{
  const std::string& icon = _effectData->getIcon();
  if (icon.empty()) return;
  const std::string frame = (isSimplifiedChinese() && icon == "icon_effect_301.png") ? "icon_effect_301_cn.png" : icon;
  _iconSprite = Sprite::createWithSpriteFrameName(frame);
  if (_iconSprite == nullptr) {
    // Neither the frame nor the fallback frame is loaded: the effect shows no icon.
    return;
  }
  _iconSprite->setScale(0.4875f);
  addChild(_iconSprite);
  _counterLabel = Label::createWithBMFont("font-gaming.fnt", std::to_string(_count), TextHAlignment::LEFT);
  if (_counterLabel != nullptr) {
    _counterLabel->setAdditionalKerning(1.0f);
    const Size size = _iconSprite->getContentSize();
    // The label is a child of this node, not of the scaled sprite, so the sprite's scale is
    // multiplied in by hand. A frame 100 wide puts it 100 * 0.4 * 0.4875 = 19.5 right of the
    // icon's centre.
    _counterLabel->setPosition(size.width * 0.4f * 0.4875f, size.height * 0.4f * 0.4875f);
    _counterLabel->setScale(0.4f);
    _counterLabel->setVisible(false);
    addChild(_counterLabel);
  }
  refreshCounter();
}

void SkillEffect::setCount(int count)
{
  _count = count;
  refreshCounter();
}

void SkillEffect::refreshCounter()
{
  // Skeleton effects have no label; setCount on them just stores the number.
  if (_counterLabel == nullptr) return;
  // Effect ids whose icon shows its count. With a count of 3, effect 203 shows "3" and effect 204
  // hides the label.
  static const int kCounting[] = {201, 202, 203, 209, 210, 211, 217, 218, 219};
  const int id = _effectData->getEffectId();
  const bool counts = std::find(std::begin(kCounting), std::end(kCounting), id) != std::end(kCounting);
  if (counts) _counterLabel->setString(std::to_string(_count));
  _counterLabel->setVisible(counts);
}

void SkillEffect::prepareRemove()
{
  if (_skeleton != nullptr && _effectData->getRepeat() == 2) {
    // Actions do not advance on a node outside a running scene, so without a parent the end
    // animation would never report that it is done.
    if (getParent() == nullptr) {
      _finished = true;
      return;
    }
    const std::string end = animationName("end");
    // setAnimation drops the looping idle from the track, and the flag is set once the end
    // animation has had its time.
    _skeleton->setAnimation(0, end, false);
    runAction(Sequence::create(DelayTime::create(animationLength(_skeleton, end)),
                               CallFunc::create([this] { _finished = true; }), nullptr));
    return;
  }
  _finished = true;
}
