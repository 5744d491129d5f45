// The race looks (race parts, the naga's orbs) and the werewolf's change of form with the day cycle.
#include "actors/DayCycle.h"
#include "actors/Hero.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int kPlainRace = 1;
constexpr int kWolfTransformTrack = 11;
constexpr int kHeroTransformTrack = 12;
constexpr int kTransformSound = 1162;
constexpr int kTransformEffectZ = 9999;
constexpr float kMinTransformTime = 0.1f;
constexpr float kEndLead = 0.05f;
constexpr float kResumeDelay = 0.05f;

const char* const kBackParts[] = {"head", "01a", "08a", "09a", "02a", "05a", "03a", "06a",
                                  "04a", "07a", "n-upleg", "w-upleg", "n-leg", "w-leg", "n-foot", "w-foot"};
// Differs from the back list by "mouth4" alone. The side view is dressed from the back list too.
const char* const kFrontParts[] = {"head", "01a", "08a", "09a", "mouth4", "02a", "05a", "03a", "06a",
                                   "04a", "07a", "n-upleg", "w-upleg", "n-leg", "w-leg", "n-foot", "w-foot"};

// A missing pearl or a type outside 1-4 gives the caller's fallback, so each hand keeps its own
// default orb.
const char* orbOfPearl(const NagaBallData* pearl, const char* fallback)
{
  if (!pearl) return fallback;
  switch (pearl->type) {
    case 1: return "ice-01";
    case 2: return "thunder-01";
    case 3: return "poison-01";
    case 4: return "wind-01";
    default: return fallback;
  }
}

// Slot names carry no race, attachment names do: view "back", race "elf" and part "head" put
// "race-back-elf-head" into slot "race-back-head". The array comes by reference so that N is
// deduced and both lists, of different lengths, can be walked.
template <size_t N>
void setRaceParts(spine::SkeletonAnimation* skeleton, const char* view, const std::string& race, const char* const (&parts)[N])
{
  for (const char* part : parts) {
    const std::string slot = std::string("race-") + view + "-" + part;
    (void)skeleton->setAttachment(slot, std::string("race-") + view + "-" + race + "-" + part);
  }
}

}  // namespace

// Empty for no race data, the plain race and an unknown number; applyFaceParts then builds its
// names without a race suffix.
std::string Hero::getRaceName() const
{
  if (!_raceData || _raceData->race == kPlainRace) return {};
  switch (_raceData->race) {
    case 2: return "huanxiong";
    case 3: return "goblin";
    case 4: return "werewolf";
    case 5: return "elf";
    case 6: return "naga";
    case 7: return "monkey";
    default: return {};
  }
}

// applyFaceParts calls this last, so each redressing sets the race parts again. The plain race
// returns before any slot is touched; the other races get "wuqiu-01" in both orb slots unless they
// are the naga.
void Hero::updateRaceView()
{
  if (!_raceData || _raceData->race == kPlainRace) return;
  const std::string name = getRaceName();
  const bool naga = _raceData->race == ZevuziDodOrazeru::kNagaRace;
  const char* left = "ice-01";
  const char* right = "thunder-01";
  if (naga) {
    const NagaSkillManager* pearls = NagaSkillManager::getInstance();
    left = orbOfPearl(pearls->getLeftPearl(), left);
    right = orbOfPearl(pearls->getRightPearl(), right);
  }
  const struct {
    spine::SkeletonAnimation* skeleton;
    const char* view;
  } views[] = {{_backSkeleton, "back"}, {_frontSkeleton, "front"}, {_sideSkeleton, "side"}};
  for (const auto& v : views) {
    if (!v.skeleton) continue;
    if (std::string(v.view) == "front") setRaceParts(v.skeleton, v.view, name, kFrontParts);
    else setRaceParts(v.skeleton, v.view, name, kBackParts);
    (void)v.skeleton->setAttachment("faqiu_left", naga ? left : "wuqiu-01");
    (void)v.skeleton->setAttachment("faqiu_right", naga ? right : "wuqiu-01");
  }
}

// Compares the time of day with the buff manager's transform flag and starts a change only when
// the two disagree, so it can be called repeatedly. The drawing buffs are refreshed even if
// startTransform refuses.
void Hero::checkWerewolfTransform()
{
  if (_heroStatus == kLedByTown) return;
  if (!_raceData || _raceData->race != ZevuziDodOrazeru::kWerewolfRace) return;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const bool night = DayCycle::get().isNight();
  const bool transformed = buffs->getTransformIntoWerewolf();
  if (night && !transformed) {
    transformIntoWerewolf();
    buffs->refreshDrawingBuffs();
  } else if (!night && transformed) {
    transformIntoHero();
    buffs->refreshDrawingBuffs();
  }
}

void Hero::transformIntoWerewolf() { startTransform(true); }

void Hero::transformIntoHero() { startTransform(false); }

// Switches the race buffs, plays the change and leaves the hero in kTransforming until
// finishTransform runs. The toWolf flag picks the buffs and the animation only; the new skeletons
// are chosen by createView from the time of day.
void Hero::startTransform(bool toWolf)
{
  // kTransforming is among the refused states so that a second call cannot save it as the status
  // to return to.
  for (int refused : {kEscaping, kLeaving, kDead, kReturning, kTransforming}) {
    if (_heroStatus == refused) return;
  }
  if (!_raceData || _raceData->race != ZevuziDodOrazeru::kWerewolfRace) return;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  if (toWolf) buffs->refreshRaceBuffs();
  else buffs->removeRaceBuffs();
  spine::spTrackEntry* entry = toWolf ? playWerewolfTransform() : playHeroTransform();
  _statusBeforeTransform = _heroStatus;
  _heroStatus = kTransforming;
  // Without an entry the timer keeps its earlier value, and the next line replaces it only when it
  // is not positive.
  if (entry) _attackTimer = entry->endTime;
  if (!(_attackTimer > 0.0f)) _attackTimer = kMinTransformTime;
  // Copied now, so a turn during the change does not alter the view that finishTransform shows.
  const int direction = _direction;
  // The views are swapped 0.05 s before the animation ends: an end time of 1.2 gives a delay of
  // 1.15, and the 0.1 minimum gives 0.05. The sequence runs on the hero itself, so stopping all
  // the hero's actions would also drop the return to the saved status.
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(_attackTimer - kEndLead),
                                      cocos2d::CallFunc::create([this, direction] { finishTransform(direction); }), nullptr));
}

spine::spTrackEntry* Hero::playWerewolfTransform() { return playTransform(kWolfTransformTrack, true); }

spine::spTrackEntry* Hero::playHeroTransform() { return playTransform(kHeroTransformTrack, false); }

// Returns null when this track is already the current state or no view is shown; startTransform
// then has no end time to read. Old tracks are cleared first because the change plays on a track
// of its own, and an idle left on track 2 would go on beneath it.
spine::spTrackEntry* Hero::playTransform(int track, bool withSound)
{
  if (_animationState == track) return nullptr;
  if (_currentSkeleton) {
    _currentSkeleton->stopAllActions();
    _currentSkeleton->clearTracks();
  }
  _animationState = track;
  if (withSound) (void)SoundController::PlaySoundWithType(kTransformSound);
  // One burst at a time: the pointer stays set until finishTransform removes the effect.
  if (!_transformEffect) {
    if (auto* effect = spine::SkeletonAnimation::createWithFile("fx_transform.json", "fx_transform.atlas", 1.0f)) {
      effect->setAnimation(0, "transform", false);
      addChild(effect, kTransformEffectZ);
      _transformEffect = effect;
    }
  }
  return _currentSkeleton ? _currentSkeleton->setAnimation(track, "transform", false) : nullptr;
}

void Hero::removeSkeletons()
{
  // Walks the addresses of the members so that each can be nulled. The release pairs with the
  // retain made when the view was built.
  for (spine::SkeletonAnimation** view : {&_backSkeleton, &_frontSkeleton, &_sideSkeleton}) {
    if (!*view) continue;
    (*view)->removeFromParentAndCleanup(true);
    (*view)->release();
    *view = nullptr;
  }
  // The current skeleton was one of the views just released, so it must not be kept.
  setCurrentSkeleton(nullptr);
}

void Hero::finishTransform(int direction)
{
  // A status set during the change, such as kDead, is left alone.
  if (_heroStatus == kTransforming) _heroStatus = _statusBeforeTransform;
  // The burst has played out: it leaves with the old form instead of staying on the hero.
  if (_transformEffect) {
    _transformEffect->removeFromParentAndCleanup(true);
    _transformEffect = nullptr;
  }
  // The shields hang on the old form's mount: they go with it and show again on the new one.
  for (int i = 0; i < 3; ++i) {
    if (_shieldAnim[i]) _shieldAnim[i]->removeFromParentAndCleanup(true);
    _shieldAnim[i] = nullptr;
    _shieldAnimEnding[i] = false;
  }
  // The old views go first, because initSkeletons overwrites the three pointers without releasing
  // what they held.
  removeSkeletons();
  initSkeletons();
  // In a fight the hero is shown from the side even when facing direction 0 or 1, mirrored as for
  // direction 2; _direction itself is not changed.
  if (_statusBeforeTransform == kFighting && (direction == 0 || direction == 1) && _sideSkeleton) {
    showSkeleton(_sideSkeleton);
    _sideSkeleton->setScaleX(-std::fabs(_sideSkeleton->getScaleX()));
  } else {
    setDirection(direction);
  }
  // If setDirection switched to another view, the state is -1 and the idle starts here. If the
  // side view stayed, initSide already started its idle, the state is 2 and this call does
  // nothing.
  runIdle();
  _attackTimer = kResumeDelay;
}

cocos2d::Vector<SkillData*> Hero::getBattleSkillArray() const
{
  cocos2d::Vector<SkillData*> list;
  for (SkillData* skill : SkillManager::getInstance()->getSkills()) {
    if (SkillManager::isBattleSkill(skill)) list.pushBack(skill);
  }
  return list;
}

// Like getBattleSkillArray, builds a new list on each call that retains its skills, so changing
// the list leaves the skill manager's own untouched.
cocos2d::Vector<SkillData*> Hero::getSkillArray() const
{
  cocos2d::Vector<SkillData*> list;
  for (SkillData* skill : SkillManager::getInstance()->getSkills()) {
    if (SkillManager::isUsableKind21Skill(skill)) list.pushBack(skill);
  }
  return list;
}
