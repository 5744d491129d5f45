// The effect nodes that show an actor's running skills on its skeleton's mount nodes and in its
// buff bar, and the ends and removals that take them down with their skills.
#include "actors/RoleBase.h"

#include "battle/BuffLayer.h"
#include "battle/SkillEffect.h"

#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>

namespace {

constexpr int kBottom = 1;
constexpr int kCenter = 2;
constexpr int kIcon = 3;
constexpr int kBar = 4;
// Effect ids from here show an icon in the buff bar, but for the one below.
constexpr int kFirstBarEffect = 200;
constexpr int kBodyOnlyEffect = 207;
constexpr const char* kEffectIconSheet = "general_icon_effect.plist";

const char* mountOf(int position)
{
  switch (position) {
    case kBottom: return "mount_bottom";
    case kCenter: return "mount_center";
    case kIcon: return "mount_icon";
    default: return nullptr;
  }
}

// The body position a data's node kind asks for; 0 for none.
int bodyPositionOf(int roleNode)
{
  switch (roleNode) {
    case 1:
    case 3: return kCenter;
    case 2: return kIcon;
    case 5: return kBottom;
    default: return 0;
  }
}

}  // namespace

RoleBase::RoleBase() { cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kEffectIconSheet); }

RoleBase::~RoleBase()
{
  for (Skill* skill : _skills) skill->remove = true;
  flushRemovedSkills();
}

void RoleBase::attachSkillEffect(Skill* skill, SkillEffectData* data)
{
  if (!skill || !data) return;
  const auto attach = [this, skill, data](int position) {
    SkillEffect* effect = SkillEffect::create(data, position);
    if (!effect) return;
    // An effect with nowhere to hang is done at once, so its skill can still end.
    if (!attachEffectNode(effect) || !effect->getParent()) effect->prepareRemove();
    skill->getEffects().pushBack(effect);
  };
  if (data->getEffectId() >= kFirstBarEffect && data->getEffectId() != kBodyOnlyEffect) attach(kBar);
  if (const int position = bodyPositionOf(data->getRoleNode())) attach(position);
}

bool RoleBase::attachEffectNode(SkillEffect* effect)
{
  if (!effect) return false;
  const int position = effect->getEffectKind();
  if (position == kBar) {
    BuffLayer* bar = getBuffLayer();
    if (!bar) return false;
    _barEffects.pushBack(effect);
    bar->addSkillEffect(effect);
    return true;
  }
  const char* slot = mountOf(position);
  cocos2d::Node* mount = slot ? getMountNode(slot) : nullptr;
  if (!mount) return false;
  (position == kBottom ? _bottomEffects : position == kCenter ? _centerEffects : _iconEffects).pushBack(effect);
  mount->addChild(effect);
  return true;
}

void RoleBase::removeSkillEffects(Skill* skill)
{
  if (!skill) return;
  for (SkillEffect* effect : skill->getEffects()) {
    switch (effect->getEffectKind()) {
      case kBottom: _bottomEffects.eraseObject(effect); break;
      case kCenter: _centerEffects.eraseObject(effect); break;
      case kIcon: _iconEffects.eraseObject(effect); break;
      case kBar:
        if (_barEffects.contains(effect)) {
          _barEffects.eraseObject(effect);
          if (BuffLayer* bar = getBuffLayer()) bar->removeSkillEffect(effect);
        }
        break;
      default: break;
    }
    effect->removeFromParent();
  }
  skill->getEffects().clear();
}

void RoleBase::refreshMountIcons()
{
  const std::pair<const char*, cocos2d::Vector<SkillEffect*>*> lists[] = {
      {"mount_icon", &_iconEffects}, {"mount_center", &_centerEffects}, {"mount_bottom", &_bottomEffects}};
  for (const auto& [slot, effects] : lists) {
    cocos2d::Node* mount = getMountNode(slot);
    if (!mount) continue;
    for (SkillEffect* effect : *effects) {
      if (effect->getParent() == mount) continue;
      effect->retain();
      effect->removeFromParentAndCleanup(false);
      mount->addChild(effect);
      effect->release();
    }
  }
}

void RoleBase::endSkills(const std::vector<Skill*>& skills)
{
  for (Skill* skill : skills) {
    if (!skill) continue;
    if (skill->getEffects().empty()) {
      skill->remove = true;
      continue;
    }
    skill->prepareRemove = true;
    for (SkillEffect* effect : skill->getEffects()) effect->prepareRemove();
  }
}

void RoleBase::flushRemovedSkills()
{
  // A skill with effects waits for them; one without any has nothing to wait for once over.
  for (ssize_t i = _skills.size() - 1; i >= 0; --i) {
    Skill* skill = _skills.at(i);
    if (!skill->remove && !(skill->isOver() && skill->getEffects().empty())) continue;
    removeSkillEffects(skill);
    _skills.erase(i);
  }
}

void RoleBase::cancelSkills(int type, int mode)
{
  for (Skill* skill : _skills) {
    if (skill->getSkillType() != type || skill->remove) continue;
    switch (mode) {
      case 0: skill->remove = true; break;
      case 1: skill->remove = skill->isOwn; break;
      case 2: skill->remove = !skill->isOwn; break;
      case 3: {
        const cocos2d::Vector<SkillEffect*>& effects = skill->getEffects();
        const bool barIcon = std::any_of(effects.begin(), effects.end(), [](SkillEffect* effect) {
          return effect->getEffectData() && effect->getEffectData()->getEffectId() > kFirstBarEffect;
        });
        if (effects.empty() || barIcon) {
          skill->remove = true;
        } else {
          skill->running = false;
        }
        break;
      }
      default: break;
    }
  }
}

void RoleBase::cancelSuitSkills(int mode) { cancelSkills(Skill::kSuitSource, mode); }

void RoleBase::cancelSkillDataSkills(int mode) { cancelSkills(Skill::kSkillSource, mode); }

void RoleBase::removeTriggerSkills()
{
  for (Skill* skill : _skills) {
    if (skill->getSkillType() == Skill::kTriggerObjectSource) skill->remove = true;
  }
}

void RoleBase::removeType4Skills()
{
  // They leave the list too, so a rebuild does not pile up the skills of the same goods.
  for (Skill* skill : _skills) {
    if (skill->getSkillType() != 4) continue;
    removeSkillEffects(skill);
    skill->remove = true;
  }
}
