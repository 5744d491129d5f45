// The pet's side of the buffs: the effect skeletons a buff names on each view, and its cheer.
#include "pets/Pet.h"

#include "battle/BuffData.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <string>

namespace {

// Holders are found again by this name, so adding and removing an effect must use the same string.
constexpr const char* kBuffHolder = "showBuff";
constexpr int kLastingTimer = 3;
constexpr float kEffectDelay = 0.1f;

}  // namespace

// The mount is checked before the owner is chosen, so a lasting buff also gets null when the view
// has no "mount_bottom", although its holder hangs on the pet itself.
cocos2d::Node* Pet::buffEffectHolder(spine::SkeletonAnimation* view, int timerType, bool create)
{
  const bool lasting = timerType == kLastingTimer;
  cocos2d::Node* mount = view ? view->getMountNode(lasting ? "mount_bottom" : "mount_center") : nullptr;
  if (!mount) return nullptr;
  // Lasting buffs share one holder behind the skeletons; the others ride each view's mount.
  cocos2d::Node* owner = lasting ? static_cast<cocos2d::Node*>(this) : mount;
  cocos2d::Node* holder = owner->getChildByName(kBuffHolder);
  if (!holder && create) {
    holder = cocos2d::Node::create();
    holder->setName(kBuffHolder);
    holder->setPosition(cocos2d::Vec2::ZERO);
    if (lasting) addChild(holder, -1);
    else mount->addChild(holder);
  }
  return holder;
}

// The buff is copied because the callback runs 0.1 s later, when the caller's reference may be
// gone. The views are read from the pet at that moment, so views replaced during the delay are
// picked up in their new form.
void Pet::addBuffEffectOffData(const BuffData& buff)
{
  if (buff.effect.empty()) return;
  const BuffData record = buff;
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kEffectDelay), cocos2d::CallFunc::create([this, record] {
                                        for (spine::SkeletonAnimation* view : {_sideSkeleton, _backSkeleton, _frontSkeleton}) {
                                          attachBuffEffect(view, record);
                                        }
                                      }),
                                      nullptr));
}

void Pet::attachBuffEffect(spine::SkeletonAnimation* view, const BuffData& buff)
{
  cocos2d::Node* holder = buffEffectHolder(view, buff.timer_type, true);
  if (!holder) return;
  spine::SkeletonAnimation* effect = spine::SkeletonAnimation::createWithFile(buff.effect + ".json", buff.effect + ".atlas", 1.0f);
  if (!effect) return;
  effect->setAnimation(0, "begin", false);
  const std::string name = std::to_string(buff.id);
  effect->setName(name);
  const bool lasting = buff.timer_type == kLastingTimer;
  // A non-lasting effect leaves after one "begin". It goes through an action, so the skeleton is
  // not taken down in the middle of its own callback. A lasting one moves on to a looping "idle".
  effect->setCompleteListener([effect, lasting](int track, int) {
    if (!lasting) effect->runAction(cocos2d::RemoveSelf::create());
    else if (track == 0) effect->setAnimation(0, "idle", true);
  });
  // The buff id is the effect's name, so adding the same buff again replaces the old effect
  // instead of stacking. For a lasting buff all views share one holder, so this step also leaves a
  // single effect after the loop over the views.
  if (cocos2d::Node* old = holder->getChildByName(name)) old->removeFromParent();
  holder->addChild(effect);
}

// Holders are looked up without being created. For a lasting buff the first view with a mount
// clears the shared holder and the later passes find nothing.
void Pet::removeBuffEffect(const BuffData& buff)
{
  const std::string name = std::to_string(buff.id);
  for (spine::SkeletonAnimation* view : {_sideSkeleton, _backSkeleton, _frontSkeleton}) {
    cocos2d::Node* holder = buffEffectHolder(view, buff.timer_type, false);
    if (cocos2d::Node* shown = holder ? holder->getChildByName(name) : nullptr) shown->removeFromParent();
  }
}

void Pet::runHappy()
{
  // The flora call stands before the status test, so it is made even when the pet is not
  // following.
  if (!_currentSkeleton || playFloraAnimation(kHappyTrack) || _status != kFollowing) return;
  spine::SkeletonAnimation* skeleton = _currentSkeleton;
  skeleton->clearTracks();
  spine::spTrackEntry* entry = skeleton->addAnimation(kHappyTrack, "happy", false);
  // A view without a cheer goes back to its idle.
  if (!entry) {
    skeleton->setAnimation(kIdleTrack, "idle1", true);
    return;
  }
  const float interval = _petData ? _petData->speed : 0.0f;
  const float duration = entry->animation ? entry->animation->duration : entry->endTime;
  // An interval of 0 or less takes this branch too, which keeps it out of the division below.
  if (duration < interval || interval <= 0.0f) {
    skeleton->addAnimation(kIdleTrack, "idle1", true, entry->endTime);
  } else {
    // A cheer longer than the pet's speed value is squeezed into it: 1.5 s at speed 1.0 plays at
    // scale 1.5, and the idle is queued with a delay of 1.0. The skeleton runs the reset action
    // itself, so the captured pointer cannot outlive it.
    skeleton->setTimeScale(duration / interval);
    skeleton->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(entry->endTime),
                                                  cocos2d::CallFunc::create([skeleton] { skeleton->setTimeScale(1.0f); }), nullptr));
    skeleton->addAnimation(kIdleTrack, "idle1", true, interval);
  }
}
