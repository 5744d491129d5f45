// The hero's three views (back, front, side), which one is shown, and their dressing from worn
// goods, face parts, weapons and helmets.
#include "actors/DamageLayer.h"
#include "actors/DayCycle.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/PetCompanion.h"
#include "battle/VornBuffManager.h"
#include "data/GameSettings.h"
#include "hero/FashionManager.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWornList = 1001;
constexpr int kPartWeapon = 1;
constexpr int kPartHelmet = 2;
constexpr int kPartArmour = 3;
constexpr int kIdleTrack = 2;
constexpr int kSoundStepLeft = 9;
constexpr int kSoundStepRight = 88;

// The dressing methods ask this first and leave the wolf's look alone. It reads the buff flag,
// whereas createView goes by the time of day.
bool isWerewolfActive(const RaceData* race)
{
  return race && race->race == ZevuziDodOrazeru::kWerewolfRace && VornBuffManager::getInstance()->getTransformIntoWerewolf();
}

// The pattern must hold exactly one %s. Results longer than 159 characters are cut.
std::string format(const char* pattern, const std::string& a)
{
  char text[160];
  std::snprintf(text, sizeof text, pattern, a.c_str());
  return text;
}

// The step sounds of the back and front views, only on the dungeon floor.
void playStepSound(spine::spEvent* event)
{
  if (!event || !event->data || !FightScene::get().isDungeonPlayed()) return;
  if (event->data->name == "hero_move_left") (void)SoundController::PlaySoundWithType(kSoundStepLeft);
  else if (event->data->name == "hero_move_right") (void)SoundController::PlaySoundWithType(kSoundStepRight);
}

}  // namespace

// Builds the three views, then dresses them. Views from an earlier build must already be gone
// through removeSkeletons, or their retained references would be lost.
void Hero::initSkeletons()
{
  // Lets a fade of the hero reach its views and effects as well.
  setCascadeOpacityEnabled(true);
  if (_bloodFadeNode) _bloodFadeNode->removeFromParent();
  _bloodFadeNode = cocos2d::Node::create();
  addChild(_bloodFadeNode);
  // The side view comes last because initSide shows it, and showSkeleton hides whichever other
  // views exist by then.
  initBack(true);
  initFront(true);
  initSide(false, true);
  // Dresses with the face ids the hero already holds; setAppearance below dresses again only if
  // the manager's values differ from them.
  updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornList));
  const HeroManager* heroes = HeroManager::getInstance();
  setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
}

// Picks the file by form, then race, then plain hero: a werewolf at night gets "wolf_back" where
// the wolf is allowed, otherwise its race's prefix. A null result leaves that view missing, which
// the other methods here allow for.
spine::SkeletonAnimation* Hero::createView(const char* view, bool allowWolf)
{
  // Set from race and time of day even when allowWolf is false, so the flag can be true while the
  // view shows the race's ordinary look.
  _isWolfForm = _raceData && _raceData->race == ZevuziDodOrazeru::kWerewolfRace && DayCycle::get().isNight();
  std::string prefix = "hero";
  if (_isWolfForm && allowWolf) prefix = "wolf";
  else if (_raceData) prefix = _raceData->spine;
  const std::string base = prefix + "_" + view;
  // The side view carries its scale on the node; the others carry it in their data. The plain
  // hero's side data is read once by the hero manager, a race's and the wolf's at every build.
  if (std::string(view) == "side") {
    if (_raceData) return spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
    spine::spSkeletonData* data = HeroManager::getInstance()->getSideSkeletonData(prefix);
    return data ? spine::SkeletonAnimation::createWithData(data) : nullptr;
  }
  return spine::SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", _heroScale);
}

// The hero holds a reference of its own besides the parent's, given back in removeSkeletons. The
// start listener keeps _animationState equal to the track that last started, which runIdle and
// playTransform compare to avoid restarting it.
void Hero::initBack(bool allowWolf)
{
  _backSkeleton = createView("back", allowWolf);
  if (!_backSkeleton) return;
  _backSkeleton->retain();
  addChild(_backSkeleton, 1);
  _backSkeleton->setStartListener([this](int track) { _animationState = track; });
  _backSkeleton->setEventListener([](int, spine::spEvent* event) { playStepSound(event); });
  // Stays still until showSkeleton schedules the view that is shown.
  _backSkeleton->unscheduleUpdate();
}

void Hero::initFront(bool allowWolf)
{
  _frontSkeleton = createView("front", allowWolf);
  if (!_frontSkeleton) return;
  _frontSkeleton->retain();
  addChild(_frontSkeleton, 1);
  // Waits on the track while the view is hidden, as nothing updates it until it is shown.
  _frontSkeleton->addAnimation(kIdleTrack, "idle", true, 0.0f);
  _frontSkeleton->setStartListener([this](int track) { _animationState = track; });
  _frontSkeleton->setEventListener([](int, spine::spEvent* event) { playStepSound(event); });
  _frontSkeleton->unscheduleUpdate();
}

void Hero::initSide(bool noListeners, bool allowWolf)
{
  _sideSkeleton = createView("side", allowWolf);
  if (!_sideSkeleton) return;
  // createView gave the side view no hero scale, so it is set on the node. Its x scale also
  // carries the mirroring, hence the absolute values taken in setDirection.
  _sideSkeleton->setScale(_heroScale);
  _sideSkeleton->retain();
  addChild(_sideSkeleton, 1);
  // Shown before the idle is set, because a change of view resets _animationState to -1.
  showSkeleton(_sideSkeleton);
  _sideSkeleton->setAnimation(kIdleTrack, "idle", true);
  // Written by hand since no start listener is attached yet.
  _animationState = kIdleTrack;
  if (!noListeners) {
    _sideSkeleton->setStartListener([this](int track) { _animationState = track; });
    _sideSkeleton->setEventListener([this](int track, spine::spEvent* event) {
      if (event && event->data) onSideEvent(track, event->data->name);
    });
    _sideSkeleton->setCompleteListener([this](int track, int loops) { onSideComplete(track, loops); });
  }
  _sideSkeleton->unscheduleUpdate();
}

// Makes one view visible and updating and stops the others. Null keeps the current view and only
// applies visibility and updates again, as onEnter needs.
void Hero::showSkeleton(spine::SkeletonAnimation* skeleton)
{
  spine::SkeletonAnimation* previous = _currentSkeleton;
  if (skeleton) setCurrentSkeleton(skeleton);
  for (spine::SkeletonAnimation* view : {_sideSkeleton, _frontSkeleton, _backSkeleton}) {
    if (!view) continue;
    view->setVisible(false);
    view->unscheduleUpdate();
    // Only the view being left loses its tracks, so it does not resume an old animation when shown
    // again.
    if (view != _currentSkeleton && view == previous) view->clearTracks();
  }
  if (_currentSkeleton) {
    _currentSkeleton->setVisible(true);
    _currentSkeleton->scheduleUpdate();
  }
  // Showing the same view again must not reset the state, or the next runIdle would restart a
  // running idle.
  if (_currentSkeleton == previous) return;
  // No track has this number, so the next animation request is not taken for one already playing.
  _animationState = -1;
  // The effects on the mount nodes follow the shown view.
  refreshMountIcons();
  remountBottomEffect();
}

void Hero::remountBottomEffect()
{
  cocos2d::Node* bottom = getMountNode("mount_bottom");
  if (bottom && _dreamEssenceNode && _dreamEssenceNode->getParent() != bottom) {
    // The extra reference keeps the node alive between its two parents, and removal without
    // cleanup keeps its actions running.
    _dreamEssenceNode->retain();
    _dreamEssenceNode->removeFromParentAndCleanup(false);
    bottom->addChild(_dreamEssenceNode);
    _dreamEssenceNode->release();
  }
}

// 0 shows the back, 1 the front, 2 the side mirrored and 3 the side as drawn. If the needed view
// is missing, the direction is still stored and the shown view stays.
void Hero::setDirection(int direction)
{
  _direction = direction;
  if (direction == 0 && _backSkeleton) {
    showSkeleton(_backSkeleton);
  } else if (direction == 1 && _frontSkeleton) {
    showSkeleton(_frontSkeleton);
  } else if ((direction == 2 || direction == 3) && _sideSkeleton) {
    showSkeleton(_sideSkeleton);
    // The absolute value makes repeated turns harmless: a scale of 0.5 becomes -0.5 for direction
    // 2 and 0.5 again for 3, never flipping by itself.
    const float scale = std::fabs(_sideSkeleton->getScaleX());
    _sideSkeleton->setScaleX(direction == 2 ? -scale : scale);
  }
  if (_isPlayHero && _heroStatus != kMoving) PetCompanion::get().heroTurned(direction, false);
}

// Dresses in a fixed order: skin, face parts, weapons and helmets, each costume after the
// equipment of its position. The skin must come first because setSkin resets the slots to the
// setup pose and would wipe attachments made before it. While the wolf form is active nothing
// happens, and the remembered list stays as it was.
void Hero::updateEquipView(const cocos2d::Vector<GoodsData*>& worn)
{
  if (isWerewolfActive(_raceData)) return;
  // A copy first: the list may be our own.
  const cocos2d::Vector<GoodsData*> list = worn;
  _wornItems.clear();
  _wornItems.pushBack(list);
  bool skinSet = false;
  // A worn costume dresses its position over the equipment there, when costumes are shown.
  std::vector<FashionData*> costumes;
  if (_showFashion) costumes = FashionManager::getInstance()->getWornFashionList();
  const auto costumesAt = [&costumes](int position) {
    std::vector<const FashionData*> found;
    for (const FashionData* costume : costumes) {
      if (costume->position == position) found.push_back(costume);
    }
    return found;
  };
  for (GoodsData* goods : _wornItems) {
    if (goods->getPart() != kPartArmour) continue;
    // A local copy, since setSkin takes a reference it may write to.
    std::string skin = goods->getSkin();
    setSkin(skin);
    skinSet = true;
  }
  for (const FashionData* armour : costumesAt(kPartArmour)) {
    std::string skin = armour->skin;
    setSkin(skin);
    skinSet = true;
  }
  // Without armour or an armour costume the default skin replaces whatever was worn before.
  if (!skinSet) {
    std::string skin = "default";
    setSkin(skin);
  }
  // The hero's own helm id and a worn helmet share the slot "hero-helm", so the helmets below, put
  // on later, win.
  applyFaceParts();
  for (GoodsData* goods : _wornItems) {
    if (goods->getPart() == kPartWeapon) {
      setWeaponAttachment(goods->getSkin());
      const int type = goods->getEquipType();
      // Types outside 1-3 count as 1: both 0 and 5 give 1, while 3 stays 3.
      _weaponType = type < 1 || type > 3 ? 1 : type;
    } else if (goods->getPart() == kPartHelmet && _helmetVisible) {
      setHelmAttachment(goods->getSkin());
    }
  }
  // A costume changes the weapon's look only; _weaponType stays that of the equipment.
  for (const FashionData* weapon : costumesAt(kPartWeapon)) setWeaponAttachment(weapon->skin);
  if (_helmetVisible) {
    for (const FashionData* helmet : costumesAt(kPartHelmet)) setHelmAttachment(helmet->skin);
  }
  refreshBlood(false);
}

// Passes the hero's own list, which updateEquipView copies before clearing it.
void Hero::dressAgain() { updateEquipView(_wornItems); }

// Sets the skin on all three views and returns their slots to the setup pose, so weapon and helmet
// have to be attached again afterwards. A replaced name is written back to the caller's string.
void Hero::setSkin(std::string& name)
{
  if (GameSettings::language() == 1 && name == "3306") name = "3019";
  for (spine::SkeletonAnimation* view : {_sideSkeleton, _frontSkeleton, _backSkeleton}) {
    if (!view) continue;
    (void)view->setSkin(name);
    view->setToSetupPose();
  }
}

// The three views have art of their own under one slot name: "weapon-1001" becomes
// "weapon/hero-side-weapon-1001" on the side view.
void Hero::setWeaponAttachment(const std::string& name)
{
  if (_sideSkeleton) (void)_sideSkeleton->setAttachment("hero-weapon", format("weapon/hero-side-%s", name));
  if (_frontSkeleton) (void)_frontSkeleton->setAttachment("hero-weapon", format("weapon/hero-front-%s", name));
  if (_backSkeleton) (void)_backSkeleton->setAttachment("hero-weapon", format("weapon/hero-back-%s", name));
}

void Hero::setHelmAttachment(const std::string& name)
{
  if (_sideSkeleton) (void)_sideSkeleton->setAttachment("hero-helm", format("helm/hero-side-%s", name));
  if (_frontSkeleton) (void)_frontSkeleton->setAttachment("hero-helm", format("helm/hero-front-%s", name));
  if (_backSkeleton) (void)_backSkeleton->setAttachment("hero-helm", format("helm/hero-back-%s", name));
}

// An id of 0 leaves its slot untouched. With eye 3 the front view takes "hero-front-elf-eye-3" for
// an elf and "hero-front-eye-3" for the plain race. The back view has no eyes or mouth, so only
// its helm is set.
void Hero::applyFaceParts()
{
  const std::string raceName = getRaceName();
  const std::string suffix = raceName.empty() ? std::string() : "-" + raceName;
  char name[160];
  if (_backSkeleton && _helmId != 0) {
    std::snprintf(name, sizeof name, "helm/hero-back-helm%s-%d", suffix.c_str(), _helmId);
    (void)_backSkeleton->setAttachment("hero-helm", name);
  }
  const struct {
    spine::SkeletonAnimation* skeleton;
    const char* view;
  } faces[] = {{_frontSkeleton, "front"}, {_sideSkeleton, "side"}};
  for (const auto& face : faces) {
    if (!face.skeleton) continue;
    if (_eyeId != 0) {
      std::snprintf(name, sizeof name, "hero-%s%s-eye-%d", face.view, suffix.c_str(), _eyeId);
      (void)face.skeleton->setAttachment("hero-eye", name);
    }
    if (_helmId != 0) {
      std::snprintf(name, sizeof name, "helm/hero-%s-helm%s-%d", face.view, suffix.c_str(), _helmId);
      (void)face.skeleton->setAttachment("hero-helm", name);
    }
    if (_mouthId != 0) {
      std::snprintf(name, sizeof name, "hero-%s%s-mouth-%d", face.view, suffix.c_str(), _mouthId);
      (void)face.skeleton->setAttachment("hero-mouth", name);
    }
  }
  updateRaceView();
}

// Dresses again only when a value differs, since each dressing resets the pose of all views. In
// wolf form the new values are stored but not shown until a later dressing.
void Hero::setAppearance(int eye, int mouth, int helm, bool helmetVisible)
{
  bool changed = false;
  if (helmetVisible != _helmetVisible) {
    _helmetVisible = helmetVisible;
    changed = true;
  }
  if (eye != _eyeId || mouth != _mouthId || helm != _helmId) {
    _eyeId = eye;
    _mouthId = mouth;
    _helmId = helm;
    changed = true;
  }
  if (changed) updateEquipView(cocos2d::Vector<GoodsData*>(_wornItems));
}

// With apply false the goods are ignored and the equipment really worn is shown again. With apply
// true only armour is previewed; null or other goods change nothing.
void Hero::tryOnEquipment(GoodsData* goods, bool apply)
{
  if (isWerewolfActive(_raceData)) return;
  if (!apply) {
    updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornList));
    return;
  }
  if (!goods || goods->getPart() != kPartArmour) return;
  std::string skin = goods->getSkin();
  setSkin(skin);
  // setSkin has just reset the slots, so the worn weapon and helmet go back over the previewed
  // armour.
  for (GoodsData* worn : EquipmentManager::getInstance()->getGoodsVec(kWornList)) {
    if (worn->getPart() == kPartWeapon) {
      setWeaponAttachment(worn->getSkin());
      _weaponType = worn->getEquipType();
    } else if (worn->getPart() == kPartHelmet) {
      setHelmAttachment(worn->getSkin());
    }
  }
}

bool Hero::restoreEquipView(GoodsData* goods)
{
  tryOnEquipment(goods, false);
  return true;
}

// True is returned even when nothing was previewed, for instance in wolf form or for goods other
// than armour.
bool Hero::previewEquipment(GoodsData* goods)
{
  tryOnEquipment(goods, true);
  return true;
}

bool Hero::dressWornEquipment(GoodsData* goods) { return restoreEquipView(goods); }

// Dresses from bare goods ids without touching _wornItems, so the next updateEquipView replaces
// this look. An id's ten-thousands give the part and the id without its last digit names the art:
// 10234 is a weapon, "weapon-1023", and 20150 a helmet, "2015".
void Hero::updateWeaponView(const std::vector<int>& goodsIds)
{
  if (isWerewolfActive(_raceData)) return;
  // Armour gets a pass of its own before the rest, because setSkin would clear a weapon or helmet
  // attached earlier. Any armour id gives the same skin, so the first one ends the loop.
  for (int id : goodsIds) {
    if (id / 10000 == kPartArmour) {
      std::string skin = "3001";
      setSkin(skin);
      break;
    }
  }
  char name[32];
  for (int id : goodsIds) {
    if (id / 10000 == kPartWeapon) {
      std::snprintf(name, sizeof name, "weapon-%d", id / 10);
      setWeaponAttachment(name);
    } else if (id / 10000 == kPartHelmet) {
      std::snprintf(name, sizeof name, "%d", id / 10);
      setHelmAttachment(name);
    }
  }
}

void Hero::onEnter()
{
  // The base goes first because it enters the child views, and that scheduling is what
  // showSkeleton undoes below.
  RoleBase::onEnter();
  // A hero put back in a scene stands ready, unless paused, fighting, escaping, dead or changing form.
  switch (_heroStatus) {
    case kPaused: case kFighting: case kEscaping: case kDead: case kTransforming: break;
    default: setStatus(kReady); break;
  }
  // Entering the scene schedules every view again: only the shown one animates.
  showSkeleton(nullptr);
}

void Hero::setPosition(float x, float y)
{
  // Read before the base call overwrites it, for the comparison at the end. The drawing order is
  // 100000 - y, so y 300 gives 99700 and lies in front of y 500 with 99500; during a skill attack
  // in a fight the order is left as it is.
  const cocos2d::Vec2 old = getPosition();
  RoleBase::setPosition(x, y);
  // Lower heroes are drawn in front.
  if (!(_heroStatus == kFighting && _isSkillAttack)) setLocalZOrder(static_cast<int>(100000 - y));
  updateDamageLayerPosition();
  // The pet's track takes only real steps.
  if (_isPlayHero && (old.x != x || old.y != y)) PetCompanion::get().heroMoved(this);
}

void Hero::updateDamageLayerPosition()
{
  // A damage layer of the hero's own moves with it; one on the screen is kept over the hero.
  if (!_damageLayer || !_damageLayer->getParent() || _damageLayer->getParent() == this || !getParent() ||
      !_currentSkeleton) {
    return;
  }
  // The hero and the layer have different parents, so the point goes through world space and then
  // into the layer's parent.
  const cocos2d::Vec2 world = getParent()->convertToWorldSpace(getPosition());
  // The layer sits a third of the view's height above the hero's position: a height of 240 lifts
  // it by 80.
  const float height = _currentSkeleton->getBoundingBox().size.height;
  cocos2d::Node* screen = _damageLayer->getParent();
  _damageLayer->setPosition(screen->convertToNodeSpace(cocos2d::Vec2(world.x, world.y + height / 3.0f)));
}
