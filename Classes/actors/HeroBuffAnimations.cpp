// The hero's small reactions: the health and mana glow, the level-up burst, the cheer, floating
// attribute gains, the trap reveal, the tavern poses, its tint, race change and face parts.
#include "actors/FightScene.h"
#include "actors/FloorView.h"
#include "actors/Hero.h"
#include "actors/PetCompanion.h"
#include "data/GameSettings.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/AUtils.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/FadeOut.h"
#include "cocos2d/action/FadeTo.h"
#include "cocos2d/action/MoveBy.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/RepeatForever.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/action/Spawn.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include "cocos2d/base/Director.h"
#include <cstdlib>
#include <cstdio>

namespace {

constexpr int kEffectTrack = 1;
constexpr int kHappyTrack = 4;
constexpr int kIdleTrack = 2;
constexpr int kSitState = 9;
constexpr int kSipTrack = 10;
constexpr int kDanceState = 13;
constexpr int kRevealSound = 101;
constexpr int kLabelZ = 100000;
constexpr double kLabelStagger = 0.25;

bool isChinese() { return GameSettings::language() == 1; }

// The game's own clock (frames run), so labels stagger the same way in every run of a seed.
double gameSeconds()
{
  // 120 frames at an interval of 1/60 give 2 seconds.
  const cocos2d::Director* director = cocos2d::Director::getInstance();
  return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
}

// Plays once on track 1 under the owner and removes itself after its length.
void playOnce(cocos2d::Node* owner, spine::SkeletonAnimation* effect, const char* animation, int z)
{
  spine::spTrackEntry* entry = effect->setAnimation(kEffectTrack, animation, false);
  owner->addChild(effect, z);
  // Without an entry the length is 0, so the effect is removed as soon as its action runs.
  const float length = entry ? entry->endTime : 0.0f;
  // The effect ends itself: the hero stops all its own actions when a fight ends.
  effect->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length), cocos2d::RemoveSelf::create(), nullptr));
}

struct AttrSymbol {
  const char* image;
  const char* chineseImage;
  bool longRise;
};

// Kinds count from 1 and the table from 0, so kind 6 reads index 5, the money symbol with the
// short rise. A kind outside 1 to 7 gives null, on which runAddAttrBuff shows nothing.
const AttrSymbol* attrSymbolOf(int kind)
{
  static const AttrSymbol kSymbols[] = {
      {"symbol_gaming_maxhp.png", "symbol_gaming_hp.png", true}, {"symbol_gaming_maxmp.png", "symbol_gaming_mp.png", true},
      {"symbol_gaming_atk.png", "symbol_gaming_atk.png", true},   {"symbol_gaming_def.png", "symbol_gaming_def.png", true},
      {"symbol_gaming_int.png", "symbol_gaming_int.png", true},   {"symbol_gaming_money.png", "symbol_gaming_money.png", false},
      {"symbol_gaming_xp.png", "symbol_gaming_xp_cn.png", false}};
  return kind >= 1 && kind <= 7 ? &kSymbols[kind - 1] : nullptr;
}

}  // namespace

void Hero::runHpOrMpBuff(bool isHp)
{
  const char* skin = isHp ? "blood" : "magic";
  // Two copies play at the same time, at z 0 and z 2, so a child of the hero with an order between
  // them is drawn between the back and the cover.
  const struct {
    const char* animation;
    int z;
  } copies[] = {{"fx_buff_blood_back", 0}, {"fx_buff_blood_cover", 2}};
  for (const auto& copy : copies) {
    auto* glow = spine::SkeletonAnimation::createWithFile("fx_buff_hp.json", "fx_hero_buff_hp.atlas", _heroScale);
    if (!glow) return;
    (void)glow->setSkin(skin);
    // A new skin's attachments show up only after the slots return to the setup pose.
    glow->setToSetupPose();
    playOnce(this, glow, copy.animation, copy.z);
  }
}

void Hero::runLevelUpBuff()
{
  auto* burst = spine::SkeletonAnimation::createWithFile("fx_buff_levelup.json", "fx_hero_buff_leveup.atlas", _heroScale);
  if (!burst) return;
  (void)burst->setSkin(isChinese() ? "2" : "1");
  burst->setToSetupPose();
  playOnce(this, burst, "fx_buff_levelup", 2);
}

// Plays the cheer on the current skeleton and queues the idle behind it. It needs the ready state,
// so a fight or another activity is not interrupted. The pet cheers along for the played hero,
// even when the view has no "happy" animation.
void Hero::runHappy()
{
  if (_heroStatus != kReady || !_currentSkeleton) return;
  spine::SkeletonAnimation* skeleton = _currentSkeleton;
  skeleton->clearTracks();
  spine::spTrackEntry* entry = skeleton->addAnimation(kHappyTrack, "happy", false);
  // A view without a cheer goes back to its idle.
  if (!entry) {
    skeleton->setAnimation(kIdleTrack, "idle", true);
    if (_isPlayHero) PetCompanion::get().heroCheers();
    return;
  }
  const HeroData* data = HeroManager::getInstance()->getUseData();
  const float speed = data ? data->speed : 0.0f;
  const float duration = entry->animation ? entry->animation->duration : entry->endTime;
  // A cheer longer than the speed value is sped up to fit: a duration of 1.2 against a speed of
  // 0.8 gives a time scale of 1.5. A speed of 0, which missing use data also yields, takes the
  // first branch and so is never a divisor.
  if (duration < speed || speed <= 0.0f) {
    skeleton->addAnimation(kIdleTrack, "idle", true, entry->endTime);
  } else {
    skeleton->setTimeScale(duration / speed);
    // The time scale belongs to the whole skeleton, so later animations would stay fast without
    // this reset. The callback keeps a raw pointer, which holds because the action runs on that
    // same skeleton.
    skeleton->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(entry->endTime),
                                                  cocos2d::CallFunc::create([skeleton] { skeleton->setTimeScale(1.0f); }), nullptr));
    skeleton->addAnimation(kIdleTrack, "idle", true, speed);
  }
  if (_isPlayHero) PetCompanion::get().heroCheers();
}

// Builds a fresh action on each call, because an action can drive only one node and the icon and
// the label each need their own. Without the delay the long form takes about 1.85 seconds (0.5 +
// 1.0 + 0.35) and rises 20; the short form takes 0.7 seconds and rises 25.
cocos2d::FiniteTimeAction* Hero::createAttrLabelAction(bool longRise, float delay)
{
  cocos2d::Vector<cocos2d::FiniteTimeAction*> steps;
  if (delay > 0.0f) {
    // Hides the node while it waits, since it is already in the scene by then.
    steps.pushBack(cocos2d::FadeTo::create(0.001f, 0));
    steps.pushBack(cocos2d::DelayTime::create(delay));
  }
  steps.pushBack(cocos2d::FadeTo::create(0.001f, 255));
  if (longRise) {
    steps.pushBack(cocos2d::MoveBy::create(0.5f, cocos2d::Vec2(0.0f, 20.0f)));
    steps.pushBack(cocos2d::DelayTime::create(1.0f));
    steps.pushBack(cocos2d::FadeOut::create(0.35f));
  } else {
    steps.pushBack(cocos2d::MoveBy::create(0.35f, cocos2d::Vec2(0.0f, 20.0f)));
    steps.pushBack(cocos2d::Spawn::createWithTwoActions(cocos2d::FadeOut::create(0.35f),
                                                        cocos2d::MoveBy::create(0.35f, cocos2d::Vec2(0.0f, 5.0f))));
  }
  return cocos2d::Sequence::create(steps);
}

// Floats a symbol and a signed number above the hero's cell. Both nodes hang on the hero's parent,
// so they stay where they started when the hero moves, and a hero without a parent shows nothing.
void Hero::runAddAttrBuff(int kind, int amount)
{
  const AttrSymbol* symbol = attrSymbolOf(kind);
  if (!symbol || !getParent()) return;
  char text[24];
  // The sign is printed apart from the absolute value: -15 gives "-15" and 0 gives "+0".
  std::snprintf(text, sizeof text, "%s%d", amount < 0 ? "-" : "+", std::abs(amount));
  const float lift = (_currentSkeleton ? _currentSkeleton->getBoundingBox().size.height : 0.0f) + 10.0f;
  const cocos2d::Vec2 base = FightScene::get().cellStandPosition(_heroStatus == kFighting ? _fightCell : _vec);
  const double now = gameSeconds();
  float delay = 0.0f;
  // With a first label at 10.0 the mark becomes 10.25; a label asked for at 10.1 then waits 0.15 +
  // 0.25 = 0.4 seconds.
  if (now < _attrBuffTime) {
    delay = static_cast<float>(_attrBuffTime - now + kLabelStagger);
  } else {
    _attrBuffTime = now + kLabelStagger;
  }
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  auto* icon = cocos2d::Sprite::createWithSpriteFrameName(isChinese() ? symbol->chineseImage : symbol->image);
  auto* label = cocos2d::Label::createWithBMFont("font-gaming.fnt", text);
  if (!icon || !label) return;
  getParent()->addChild(icon, kLabelZ);
  getParent()->addChild(label, kLabelZ);
  // Each node is shifted by half the other's width, which centres the pair on base.x. With an icon
  // 20 wide and a label 30 wide, the icon covers -25 to -5 and the label -5 to 25.
  icon->setPosition(base.x - label->getContentSize().width / 2.0f, base.y + lift);
  label->setPosition(base.x + icon->getContentSize().width / 2.0f, base.y + lift);
  for (cocos2d::Node* node : {static_cast<cocos2d::Node*>(icon), static_cast<cocos2d::Node*>(label)}) {
    node->runAction(cocos2d::Sequence::create(createAttrLabelAction(symbol->longRise, delay), cocos2d::RemoveSelf::create(), nullptr));
  }
}

// Plays the trap reveal on the hero's icon mount. The haze flashes when the animation reaches its
// "remove_trap" event, so the moment is set in the animation data. The sound starts before the
// check and is heard even if the mount or the effect is missing.
void Hero::runISeeDeadPeople()
{
  cocos2d::Node* mount = getMountNode("mount_icon");
  auto* effect = spine::SkeletonAnimation::createWithFile("effect_allmap_111.json", "effect_allmap_111.atlas", _heroScale);
  (void)SoundController::PlaySoundWithType(kRevealSound);
  if (!mount || !effect) return;
  effect->setEventListener([](int, spine::spEvent* event) {
    if (!event || !event->data || event->data->name != "remove_trap") return;
    FloorView::get().flashHaze();
  });
  effect->setCompleteListener([effect](int track, int) {
    // Removal goes through an action because this listener is called from the effect's own update,
    // which must finish before the node can go.
    if (track == kEffectTrack) effect->runAction(cocos2d::RemoveSelf::create());
  });
  effect->setAnimation(kEffectTrack, "trigger", false);
  mount->addChild(effect, 2);
}

// Starts the sitting loop with an occasional sip. The state check makes repeated calls harmless:
// they would otherwise restart the pose and the sip timer.
void Hero::drinkIdle()
{
  if (_animationState == kSitState || !_currentSkeleton) return;
  spine::SkeletonAnimation* skeleton = _currentSkeleton;
  skeleton->stopAllActions();
  skeleton->clearTracks();
  _animationState = kSitState;
  skeleton->setAnimation(kSitState, "sit_idle", true);
  // Drawn once per call, so every round of the repeating action waits the same time.
  const auto pause = static_cast<float>(AUtils::getRandomInt(5, 10));
  skeleton->runAction(cocos2d::RepeatForever::create(cocos2d::Sequence::create(
      cocos2d::DelayTime::create(pause), cocos2d::CallFunc::create([skeleton] {
        // A draw of 49 or more skips the sip for this round.
        if (AUtils::getRandomInt(0, 99) >= 49) return;
        skeleton->clearTracks();
        skeleton->setAnimation(kSipTrack, "sit_drink", false);
      }),
      nullptr)));
  // Returns to the sitting loop after a sip. The sip has its own track number, so the completed
  // rounds of the loop itself are ignored.
  skeleton->setCompleteListener([skeleton](int track, int) {
    if (track == kSipTrack) skeleton->setAnimation(kSitState, "sit_idle", true);
  });
}

void Hero::runDance()
{
  if (_animationState == kDanceState || !_currentSkeleton) return;
  // Ends the sip timer of drinkIdle, whose callback would clear the dance's track.
  _currentSkeleton->stopAllActions();
  _currentSkeleton->clearTracks();
  _animationState = kDanceState;
  _currentSkeleton->setAnimation(kDanceState, "dance1", true);
}


void Hero::setSkeletonColor(const cocos2d::Color3B& color)
{
  if (_currentSkeleton) _currentSkeleton->setColor(color);
}

// Rebuilds the skeletons for another race. The facing is kept in a local across the rebuild and
// put back on the new skeletons, and the new face parts are stored through HeroManager as well.
void Hero::changeRace(int raceId)
{
  _raceData = ZevuziDodOrazeru::getInstance()->getRaceById(raceId);
  const int direction = _direction;
  removeSkeletons();
  if (_dieEffect) {
    _dieEffect->removeFromParent();
    // The removed node may be freed, so the pointer must not outlive it.
    _dieEffect = nullptr;
  }
  initSkeletons();
  (void)refreshUseData();
  setDirection(direction);
  setFaceParts(1001, 2001, 2983);
  saveFaceParts();
}

void Hero::setFaceParts(int eye, int mouth, int helm)
{
  if (eye == _eyeId && mouth == _mouthId && helm == _helmId) return;
  _eyeId = eye;
  _mouthId = mouth;
  _helmId = helm;
  applyFaceParts();
}

// setHeroModel takes the helm before the mouth, unlike setFaceParts.
void Hero::saveFaceParts() { (void)HeroManager::getInstance()->setHeroModel(_eyeId, _helmId, _mouthId); }
