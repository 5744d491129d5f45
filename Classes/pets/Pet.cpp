/*
 * Drives the pet that walks behind the hero and fights beside him. It keeps a back, a front and a
 * side skeleton, shows one at a time through showSkeleton, and gives each a cherub figure while
 * the first cherub slot is filled. _animationState holds the track now playing and decides whether
 * a walk or idle has to be started, so code that wants a restart sets it to -1 first. The hero's
 * steps arrive through followHero, and updateRole runs the fight each tick; both need pet data
 * marked as at war. The views must be built from that data before anything can be shown.
 */
#include "pets/Pet.h"

#include "actors/DungeonHud.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/VornBuffManager.h"
#include "items/Retained.h"
#include "pets/CherubData.h"
#include "pets/CherubDataManager.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/FadeIn.h"
#include "cocos2d/action/FadeOut.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/RepeatForever.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>

namespace {

constexpr int kDungeon = 2;
constexpr int kSilverPet = 108;

bool onDungeonFloor() { return GameController::getInstance()->getLocation() == kDungeon; }

// Foot events make a sound only on the dungeon floor; elsewhere the same animations play silently.
void playStepSound(const std::string& left, const std::string& right, const std::string& name)
{
  if (!onDungeonFloor()) return;
  if (name == left) (void)SoundController::PlaySoundWithType(9);
  else if (name == right) (void)SoundController::PlaySoundWithType(88);
}

}  // namespace

Pet* Pet::create()
{
  auto* pet = new (std::nothrow) Pet();
  if (pet && pet->init()) {
    pet->autorelease();
    return pet;
  }
  delete pet;
  return nullptr;
}

bool Pet::init() { return true; }

// Gives back the references that createView and initCherub took with retain(); those held by the
// parent node end separately with the children.
Pet::~Pet()
{
  for (spine::SkeletonAnimation* view : {_backSkeleton, _frontSkeleton, _sideSkeleton}) {
    if (view) view->release();
  }
  for (spine::SkeletonAnimation* cherub : {_cherubBack, _cherubFront, _cherubSide}) {
    if (cherub) cherub->release();
  }
  setRetained<PetData>(_petData, nullptr);
  setRetained<spine::SkeletonAnimation>(_bombEffect, nullptr);
}

void Pet::setPetData(PetData* data) { setRetained(_petData, data); }

// Returns null both without pet data and for a skill the pet does not have, so callers must check.
PetSkillData* Pet::getPetSkillData(int skillId) const
{
  if (!_petData) return nullptr;
  for (PetSkillData* skill : _petData->skills) {
    if (skill->getSkillId() == skillId) return skill;
  }
  return nullptr;
}

void Pet::refreshData()
{
  PetManager::getInstance()->refreshPetData(this);
  refreshSuits();
  applyHeroAttackShare();
  VornBuffManager::getInstance()->refreshPetBuffs();
}

void Pet::updatePetData()
{
  if (!_petData) return;
  refreshData();
  // The refresh may have changed the speed, so the cooldown is loaded from it afterwards and a
  // full wait begins again.
  _attackCooldown = _petData->speed;
}

// --- Views ---

std::string Pet::viewFileBase(const std::string& view) const
{
  // Without data or a spine name the result is empty, which createView turns into a null view.
  if (!_petData || _petData->spine.empty()) return {};
  // The demon form replaces the side view only. Back and front fall through to the names below, so
  // a spine of "x" still gives "x_back" and "x_front".
  if (view == "side" && hasDemonForm()) return "pet_demon_apostle_transform_side";
  if (_petData->id == kSilverPet && _petData->usingSkin == "10801") return "pet_silver_seasa_" + view;
  return _petData->spine + "_" + view;
}

// Returns a view that is already a child of the pet and carries one extra reference. The caller
// stores it in a member, and removeSkeletons or the destructor releases it.
spine::SkeletonAnimation* Pet::createView(const std::string& view)
{
  const std::string base = viewFileBase(view);
  if (base.empty()) return nullptr;
  spine::SkeletonAnimation* skeleton = spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", _baseScale);
  if (!skeleton) return nullptr;
  const bool silver = base.rfind("pet_silver_seasa_", 0) == 0;
  const bool demonSide = base == "pet_demon_apostle_transform_side";
  // The demon side file keeps its default skin and the silver one uses "normal"; other files take
  // the skin id from the pet data.
  if (!demonSide) (void)skeleton->setSkin(silver ? "normal" : _petData->usingSkin);
  skeleton->retain();
  addChild(skeleton, 1);
  // Each started animation reports its track here, so _animationState follows the views even when
  // an animation is set without touching it directly.
  skeleton->setStartListener([this](int track) { _animationState = track; });
  return skeleton;
}

void Pet::initBack()
{
  // An existing view is kept, so repeated calls of refreshSkins are harmless; a new skin needs
  // removeSkeletons first.
  if (_backSkeleton || !_petData) return;
  _backSkeleton = createView("back");
  if (!_backSkeleton) return;
  _backSkeleton->setEventListener([](int, spine::spEvent* event) {
    if (event && event->data) playStepSound("pet_move_left", "pet_move_right", event->data->name);
  });
  // A view that is not shown need not tick; showSkeleton schedules it when its turn comes.
  _backSkeleton->unscheduleUpdate();
}

void Pet::initFront()
{
  if (_frontSkeleton || !_petData) return;
  _frontSkeleton = createView("front");
  if (!_frontSkeleton) return;
  _frontSkeleton->addAnimation(kIdleTrack, "idle", true, 0.0f);
  _frontSkeleton->setEventListener([](int, spine::spEvent* event) {
    if (event && event->data) playStepSound("hero_move_left", "hero_move_right", event->data->name);
  });
  _frontSkeleton->unscheduleUpdate();
}

void Pet::initSide()
{
  if (_sideSkeleton || !_petData) return;
  _sideSkeleton = createView("side");
  if (!_sideSkeleton) return;
  // The side view is the one shown first. This call makes it current and resets _animationState to
  // -1, so the idle track is recorded again after the animation is set.
  showSkeleton(_sideSkeleton);
  _sideSkeleton->setAnimation(kIdleTrack, "idle1", true);
  _animationState = kIdleTrack;
  _sideSkeleton->setEventListener([this](int, spine::spEvent* event) {
    if (event && event->data) onSideEvent(event->data->name);
  });
  _sideSkeleton->unscheduleUpdate();
}

void Pet::refreshSkins()
{
  if (!_petData) return;
  // Lets the fades run on the pet itself reach its skeletons, which are children.
  setCascadeOpacityEnabled(true);
  initBack();
  initFront();
  initSide();
  initCherubSide();
  initCherubBack();
  initCherubFront();
  playCherubIdle();
}

void Pet::removeSkeletons()
{
  // Works on the addresses of the members so that each is set to null; the init methods build a
  // view only when its member is null.
  for (spine::SkeletonAnimation** view : {&_backSkeleton, &_frontSkeleton, &_sideSkeleton}) {
    if (!*view) continue;
    (*view)->removeFromParentAndCleanup(true);
    (*view)->release();
    *view = nullptr;
  }
  for (spine::SkeletonAnimation** cherub : {&_cherubBack, &_cherubFront, &_cherubSide}) forgetCherub(*cherub);
  setCurrentSkeleton(nullptr);
}

// --- The cherub beside the pet ---

void Pet::forgetCherub(spine::SkeletonAnimation*& cherub)
{
  // The argument is the member itself, so the null written at the end lands there. _currentCherub
  // is cleared first, or it would keep pointing at a released figure.
  if (!cherub) return;
  if (_currentCherub == cherub) _currentCherub = nullptr;
  cherub->removeFromParentAndCleanup(true);
  cherub->release();
  cherub = nullptr;
}

// Both skeletons come in as references to members because the completion callback outlives this
// call and must see their values at that later time. An old figure is removed first, so an empty
// slot also clears what was shown.
void Pet::initCherub(spine::SkeletonAnimation*& cherub, spine::SkeletonAnimation* const& petView, const std::string& view)
{
  forgetCherub(cherub);
  const CherubData* first = CherubDataManager::getInstance()->getFirstSlotCherub();
  if (!first || first->recourse.empty() || !_petData) return;
  const std::string base = first->recourse + "_" + view;
  cherub = spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
  if (!cherub) return;
  cherub->setName("cherub_" + view);
  cherub->setScale(_baseScale);
  (void)cherub->setSkin(_petData->usingSkin);
  cherub->retain();
  addChild(cherub, 1);
  // Behind the pet, then in front of it: the cherub circles it while slot 1 holds one.
  spine::SkeletonAnimation** self = &cherub;
  // Each idle runs once and its end starts the other. With the pet at z-order 1, the end of track
  // 0 starts track 1 with the figure at 0, and the end of track 1 starts track 0 with it at 2.
  cherub->setCompleteListener([this, self, &petView, view](int track, int) {
    spine::SkeletonAnimation* figure = *self;
    CherubDataManager* cherubs = CherubDataManager::getInstance();
    const CherubData* now = cherubs->getFirstSlotCherub();
    if (!figure) return;
    if (!now) {
      // Gone from slot 1: the figure leaves after its own callback has returned.
      figure->setVisible(false);
      // The key contains the view's name, so the three figures can leave independently without
      // sharing one timer.
      scheduleOnce([this, self](float) { forgetCherub(*self); }, 0.0f, "cherubGone_" + view);
      return;
    }
    if (track == 0) {
      figure->setAnimation(1, cherubs->getIdleAnimationName(now, false), false);
      if (petView) figure->setLocalZOrder(petView->getLocalZOrder() - 1);
    } else if (track == 1) {
      figure->setAnimation(0, cherubs->getIdleAnimationName(now, true), false);
      if (petView) figure->setLocalZOrder(petView->getLocalZOrder() + 1);
    }
  });
}

void Pet::initCherubSide() { initCherub(_cherubSide, _sideSkeleton, "side"); }
void Pet::initCherubBack() { initCherub(_cherubBack, _backSkeleton, "back"); }
void Pet::initCherubFront() { initCherub(_cherubFront, _frontSkeleton, "front"); }

void Pet::playCherubIdle()
{
  CherubDataManager* cherubs = CherubDataManager::getInstance();
  const CherubData* first = cherubs->getFirstSlotCherub();
  if (!first) return;
  for (spine::SkeletonAnimation* cherub : {_cherubSide, _cherubFront, _cherubBack}) {
    // Starting track 0 once is enough: the completion callback from initCherub keeps the two idles
    // alternating.
    if (cherub) cherub->setAnimation(0, cherubs->getIdleAnimationName(first, true), false);
  }
}

void Pet::chooseCherubView(int direction)
{
  // The figures are switched as a set, so nothing changes until all three exist.
  if (!_cherubBack || !_cherubFront || !_cherubSide) return;
  for (spine::SkeletonAnimation* cherub : {_cherubBack, _cherubFront, _cherubSide}) cherub->setVisible(false);
  // 0 is the back, 1 the front, 2 and 3 the side. With -1 none of these applies, and the figure
  // chosen last is shown again.
  if (direction == 0) _currentCherub = _cherubBack;
  if (direction == 1) _currentCherub = _cherubFront;
  if (direction == 2 || direction == 3) _currentCherub = _cherubSide;
  if (_currentCherub) {
    _currentCherub->setVisible(true);
    _currentCherub->scheduleUpdate();
  }
}

void Pet::changeSkin(const std::string& name)
{
  if (_petData) _petData->setUsingSkinId(name);
  // The init methods leave existing views alone, so the old ones are dropped here for the new skin
  // to be used at the next build.
  removeSkeletons();
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PetManager::kRefreshGoToWarEvent);
}

void Pet::showSkeleton(spine::SkeletonAnimation* skeleton)
{
  spine::SkeletonAnimation* previous = _currentSkeleton;
  // A null argument keeps the current view, so a view that could not be loaded does not leave the
  // pet invisible.
  if (skeleton) setCurrentSkeleton(skeleton);
  for (spine::SkeletonAnimation* view : {_sideSkeleton, _frontSkeleton, _backSkeleton}) {
    if (!view) continue;
    view->setVisible(false);
    view->unscheduleUpdate();
    // The view being left loses its tracks, so it does not carry on with a stale animation when it
    // is shown again.
    if (view != _currentSkeleton && view == previous) view->clearTracks();
  }
  if (_currentSkeleton) {
    _currentSkeleton->setVisible(true);
    _currentSkeleton->scheduleUpdate();
  }
  // The cherub goes with the view the pet faces; a forced view (direction -1) keeps its choice.
  chooseCherubView(_viewDirection);
  if (_currentSkeleton != previous) {
    // The state described the old view, so it is saved and reset; otherwise playMove would see
    // kMoveTrack and return without starting the walk on the new view. A pet that was walking thus
    // keeps walking through a turn.
    const int saved = _animationState;
    _animationState = -1;
    // The running skills' effects follow the shown view.
    refreshMountIcons();
    if (saved == kMoveTrack) playMove(1.0f);
  }
}

// --- Walking ---

void Pet::setDirection(int direction)
{
  // An unchanged direction returns early, so the view and its tracks are not touched at every
  // step.
  if (!_currentSkeleton || direction == _viewDirection) return;
  _viewDirection = direction;
  if (direction == 0) {
    showSkeleton(_backSkeleton);
  } else if (direction == 1) {
    showSkeleton(_frontSkeleton);
  } else if ((direction == 2 || direction == 3) && _sideSkeleton) {
    showSkeleton(_sideSkeleton);
    // The side view serves both ways and is mirrored by the sign of its x scale. Taking the
    // absolute value first keeps the size: at -0.8, a turn to 3 gives 0.8, and 2 gives -0.8 again.
    const float a = std::fabs(_sideSkeleton->getScaleX());
    _sideSkeleton->setScaleX(direction == 2 ? -a : a);
  }
}

void Pet::turnAndWalk(int direction)
{
  const int previous = _requestedDirection;
  _requestedDirection = direction;
  spine::SkeletonAnimation* previousSkeleton = _currentSkeleton;
  setDirection(direction);
  // The walk restarts only if it was not running, the view changed or another direction was asked
  // for; repeated calls for the same direction let the animation run on. The -1 gets past
  // playMove's own check.
  if (canWalk() && (_animationState != kMoveTrack || _currentSkeleton != previousSkeleton || direction != previous)) {
    _animationState = -1;
    playMove(1.0f);
  }
}

bool Pet::playFlowerAnimation(int track)
{
  // The result tells whether the flower state is on, not whether something was played: a negative
  // track, or no view, only asks. Callers stop their own animation when it is true.
  const bool on = VornBuffManager::getInstance()->getFloraFlowerState();
  if (on && track >= 0 && _currentSkeleton) {
    _currentSkeleton->clearTracks();
    _currentSkeleton->setAnimation(track, "attack2_flower", true);
  }
  return on;
}

bool Pet::playBudAnimation(int track)
{
  const bool on = VornBuffManager::getInstance()->getFloraBudState();
  if (on && track >= 0 && _currentSkeleton) {
    _currentSkeleton->clearTracks();
    _currentSkeleton->setAnimation(track, "attack3_flower", true);
  }
  return on;
}

// The flower comes first; the bud is asked only when the flower state is off.
bool Pet::playFloraAnimation(int track) { return playFlowerAnimation(track) || playBudAnimation(track); }

void Pet::playMove(float timeScale)
{
  if (!_currentSkeleton || playFloraAnimation(kMoveTrack)) return;
  // The speed is set before the check below, so a pet that is already walking changes pace without
  // restarting its animation.
  _currentSkeleton->setTimeScale(timeScale);
  if (_animationState == kMoveTrack) return;
  // Ends the idle sequence, which runs as an action on the skeleton and would otherwise set its
  // idles again during the walk.
  _currentSkeleton->stopAllActions();
  _currentSkeleton->clearTracks();
  _animationState = kMoveTrack;
  _currentSkeleton->setToSetupPose();
  _currentSkeleton->setAnimation(kMoveTrack, "move", true);
}

void Pet::runIdle()
{
  if (_animationState == kIdleTrack || !_currentSkeleton || playFloraAnimation(kIdleTrack)) return;
  _currentSkeleton->stopAllActions();
  _currentSkeleton->clearTracks();
  _animationState = kIdleTrack;
  // The sequence runs on this very skeleton, so the captured pointer is used only while the
  // skeleton exists, and it stays right when another view becomes current.
  spine::SkeletonAnimation* skeleton = _currentSkeleton;
  // "idle1" for 5.5 s, then "idle2" once and 1.5 s more, for ever.
  skeleton->runAction(cocos2d::RepeatForever::create(cocos2d::Sequence::create(
      cocos2d::CallFunc::create([skeleton] { skeleton->setAnimation(kIdleTrack, "idle1", true); }),
      cocos2d::DelayTime::create(5.5f),
      cocos2d::CallFunc::create([skeleton] { skeleton->setAnimation(kIdleTrack, "idle2", false); }),
      cocos2d::DelayTime::create(1.5f), nullptr)));
}

void Pet::playMoveWithTimeScale(float timeScale)
{
  // The side view gets the pace too, even when another view is current; resumeIdle sets it back to
  // 1.
  if (_sideSkeleton) _sideSkeleton->setTimeScale(timeScale);
  playMove(timeScale);
}

void Pet::resumeIdle()
{
  if (_sideSkeleton) _sideSkeleton->setTimeScale(1.0f);
  runIdle();
}

void Pet::playLoopAnimation(const std::string& name)
{
  (void)playOnSide(name, true);
}

void Pet::playAnimationOnce(const std::string& name)
{
  spine::spTrackEntry* entry = playOnSide(name, false);
  if (!entry) return;  // the skeleton has logged the missing animation
  // runIdle does nothing while the state is kIdleTrack, so the state has to move to the attack
  // track for the completion to bring the idle back.
  _animationState = kAttackTrack;
  _sideSkeleton->setTrackCompleteListener(entry, [this](int, int) { runIdle(); });
}

spine::spTrackEntry* Pet::playOnSide(const std::string& name, bool loop)
{
  // Stops the idle sequence on the view still current, before showSkeleton may switch to another
  // one.
  if (_currentSkeleton) _currentSkeleton->stopAllActions();
  showSkeleton(_sideSkeleton);
  if (!_sideSkeleton) return nullptr;
  _sideSkeleton->setTimeScale(1.0f);
  // A one-off animation replaces whatever the side view was doing, so a running skill is forgotten
  // along with its track.
  _skillRunning = false;
  _currentSkill = nullptr;
  _sideSkeleton->clearTracks();
  return _sideSkeleton->setAnimation(kAttackTrack, name, loop);
}

void Pet::playDead()
{
  // While a flower or bud state is on, its animation plays in place of the death and the view
  // stays as it is.
  if (!_currentSkeleton || playFloraAnimation(kDeadFloraTrack)) return;
  stopAllActions();
  // -1 marks a forced view: the cherub keeps its figure, and the next setDirection with a real
  // direction is not taken for an unchanged one.
  _viewDirection = -1;
  showSkeleton(_sideSkeleton);
  if (!_sideSkeleton) return;
  _sideSkeleton->stopAllActions();
  _sideSkeleton->clearTracks();
  _sideSkeleton->setAnimation(kIdleTrack, "dead", false);
}

void Pet::playRevive()
{
  // Follows the same path as playDead, with a track of its own for the animation.
  if (!_currentSkeleton || playFloraAnimation(kReviveTrack)) return;
  stopAllActions();
  _viewDirection = -1;
  showSkeleton(_sideSkeleton);
  if (!_sideSkeleton) return;
  _sideSkeleton->stopAllActions();
  _sideSkeleton->clearTracks();
  _sideSkeleton->setAnimation(kReviveTrack, "revive", false);
}

void Pet::followHero(Hero* hero)
{
  if (!hero || !_petData || _petData->actStatus != PetData::kAtWar) return;
  // The hero's steps in a fight are not a track: fed to the path they would pull the pet off its
  // stand point onto the hero. The fight's end clears the path anyway.
  if (hero->getFightMonster()) return;
  _movePath.push_back({hero->getPosition(), hero->getDirection()});
  // The pet trails by kFollowSteps entries. If that were 3, the first three calls would only fill
  // the path, and the fourth would move the pet to the first recorded step, leaving three.
  if (_movePath.size() <= kFollowSteps) return;
  const MovePath step = _movePath.front();
  _movePath.pop_front();
  setPosition(step.position);
  setDirection(step.direction);
}

cocos2d::Vec2 Pet::getStandPosition(const cocos2d::Vec2& cell) const
{
  // The pet stands 20 points below the cell's own stand position.
  return FightScene::get().cellStandPosition(cell) + cocos2d::Vec2(0.0f, -20.0f);
}

void Pet::setPetStatus(int status)
{
  const int old = _status;
  _status = status;
  // Comparing with the old status as well refreshes the item bar both on entering a fight and on
  // leaving it; _status is already new at that point.
  if (status == kFighting || old == kFighting) {
    DungeonHud::get().refreshItemBar();
  }
  if (status == kFighting) {
    applyFightPassive();
    VornBuffManager::getInstance()->restartEffect3015Cooldowns();
  }
}

void Pet::backTown()
{
  if (spine::SkeletonAnimation* effect = playEffect("effect_imove_2023", "trigger", this, 100, false, -1.0f)) {
    effect->setEventListener([this](int, spine::spEvent*) { runAction(cocos2d::FadeOut::create(0.15f)); });
  }
}

void Pet::handleSkillEffect(const cocos2d::Vec2& cell, int usageType)
{
  const bool shortMove = usageType == kShortMoveSkill;
  // Other usage types have no movement effect and are ignored.
  if (!shortMove && usageType != kFreeMoveSkill) return;
  const std::string base = shortMove ? "effect_imove_2023" : "effect_freemove_2024";
  // Captures the cell by value because this usually runs later, when the first animation ends. The
  // short move also clears the path, so old steps of the hero do not pull the pet back.
  const auto arrive = [this, cell, shortMove] {
    const cocos2d::Vec2 p = getStandPosition(cell);
    _petCell = cell;
    setPosition(p.x - 20.0f, p.y);
    if (shortMove) _movePath.clear();
  };
  spine::SkeletonAnimation* effect = spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
  if (!effect) {
    arrive();  // without the effect the pet arrives at once
    return;
  }
  effect->setAnimation(0, "trigger", false);
  effect->setEventListener([this](int, spine::spEvent* event) {
    if (!event || !event->data) return;
    if (event->data->name == "hero_disappear") runAction(cocos2d::FadeOut::create(0.3f));
    else if (event->data->name == "hero_appear") runAction(cocos2d::FadeIn::create(0.3f));
  });
  // The pet arrives between the two animations: the end of "trigger" moves it and starts
  // "trigger2" on track 1. The effect is its child and so moves with it.
  effect->setCompleteListener([effect, arrive](int track, int) {
    if (track == 0) {
      effect->clearTracks();
      effect->setAnimation(1, "trigger2", false);
      arrive();
    } else if (track == 1) {
      // Removal goes through an action, so the effect is not taken away inside its own callback.
      effect->runAction(cocos2d::RemoveSelf::create());
    }
  });
  addChild(effect, 100);
}

// --- Scene and tick ---

void Pet::onEnter()
{
  RoleBase::onEnter();
  // A pet that enters the scene in the middle of a fight keeps its fighting status; any other
  // status becomes following.
  if (_status != kFighting) setPetStatus(kFollowing);
  // After the base call the views that are not shown are stopped, so only the current one goes on
  // ticking.
  for (spine::SkeletonAnimation* view : {_backSkeleton, _frontSkeleton}) {
    if (view && view != _currentSkeleton) view->unscheduleUpdate();
  }
  if (_sideSkeleton && _sideSkeleton != _currentSkeleton) _sideSkeleton->unscheduleUpdate();
}

void Pet::updateRole(float dt)
{
  GameController* game = GameController::getInstance();
  Hero* hero = FightScene::hero();
  const bool onTrip = PetManager::isOnDungeonTrip();
  if (!_petData || !_currentSkeleton || _petData->actStatus != PetData::kAtWar ||
      (game->getLocation() != kDungeon && !onTrip) || !hero) {
    return;
  }
  // Counted before the monster check, so the strengthening also runs out between fights, though
  // not while the conditions above fail.
  if (_strengthenTimeLeft > 0.0f) {
    _strengthenTimeLeft -= dt;
    if (_strengthenTimeLeft <= 0.0f) {
      _strengthenFireRatio = 0.0f;
      _strengthened = false;
    }
  }
  MonsterBase* monster = hero->getFightMonster();
  // Without a monster the tick ends here: no growth, no base update and no attack.
  if (!monster || monster->getReferenceCount() == 0) return;
  growToTargetScale();
  // The monster died while the pet was not in its fighting status, so its pending skills are
  // cancelled.
  if (_status != kFighting && !monster->isAlive()) {
    cancelSkillDataSkills(3);
    cancelSuitSkills(3);
  }
  RoleBase::updateRole(dt);
  if (!(_status == kFighting && _skillRunning)) {
    // Whoever stands lower on the screen is drawn in front, and the pet takes the higher of the
    // two y values: at 300, with the hero at 340, it gets 100000 - 340 = 99660. During a fighting
    // skill the order is left alone.
    setLocalZOrder(static_cast<int>(100000.0f - std::max(getPositionY(), hero->getPositionY())));
  }
  attackStep(dt, monster);
}

void Pet::growToTargetScale()
{
  if (!_currentSkeleton) return;
  const float sx = _currentSkeleton->getScaleX();
  const float sy = _currentSkeleton->getScaleY();
  // Grows by 0.01 a tick, whatever the tick's length, until one axis reaches the target. The sign
  // is kept, so a mirrored view goes from -0.80 to -0.81 and does not flip.
  if (std::fabs(sx) < _targetScale && std::fabs(sy) < _targetScale) {
    _currentSkeleton->setScaleX(sx < 0.0f ? sx - 0.01f : sx + 0.01f);
    _currentSkeleton->setScaleY(sy < 0.0f ? sy - 0.01f : sy + 0.01f);
  }
}

// The pet takes no damage: each hit is ignored and reported as 0.
int Pet::beAttack(int /*physical*/, int /*magic*/, int /*type*/, int /*little*/, bool /*critical*/) { return 0; }
