// The town ring: drags, the spring, the hero's walk on the ring and the sky behind it.
#include "town/TownsRootLayer.h"

#include "net/ScreenKind.h"

#include "actors/Hero.h"
#include "data/DataController.h"
#include "dungeon/runtime/WeatherSystemManager.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "town/TownSky.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>

// Turns the wheel of buildings under the finger, springs it to the chosen building and lets hero,
// pet and sky follow. _ring holds the angles and the index, and the nodes get their rotation from
// it. A touch goes through ringTouchBegan, ringTouchMoved and ringTouchEnded; the release calls
// turnToBuilding, which rebuilds the sky if needed and schedules stepSpring. updateWalk then moves
// the hero's pivot towards the ring's target and passes his direction on to the pet.
USING_NS_CC;

namespace {

using Kind = TownsBuildingLayer::Kind;

}  // namespace

bool TownsRootLayer::ringTouchBegan(const Vec2& point)
{
  if (!_campRole || _leaving || _heroPlace != 0) return false;
  if (!_ring.beginTouch(point.x)) return false;
  // A spring still running would turn the wheel against the finger. It is stopped only once the
  // ring has accepted the touch, so a refused touch leaves it running.
  unschedule("updateRingSpring");
  letterTouchBegan(point);
  return true;
}

void TownsRootLayer::ringTouchMoved(const Vec2& point)
{
  if (_heroPlace != 0 || !_wheel) return;
  _idleTime = 0;
  _ring.moveTouch(point.x);
  _wheel->setRotation(_ring.rotation());
  // This works one way: a finger that strays past the slop and comes back no longer counts as a
  // tap on the letter.
  if (std::fabs(point.x - _letterTouchX) > kLetterTapSlop) _letterPressed = false;
}

void TownsRootLayer::ringTouchEnded()
{
  if (_heroPlace != 0 || !_wheel) return;
  turnToBuilding(_ring.releaseIndex(GameController::getInstance()->getChooseVornMode() == 2));
  _eventDispatcher->dispatchCustomEvent("UPDATE_TASK_GUIDEPOST");
  letterTouchEnded();
}

void TownsRootLayer::releaseAfterGuide()
{
  // Ring touches are refused while this is not 0, so clearing it gives the ring back to the
  // player.
  _heroPlace = 0;
  _ring.markSettled();
}

void TownsRootLayer::turnToBuilding(int index)
{
  if (!_wheel) return;
  _ring.setRotation(_wheel->getRotation());
  // turnTo stands first in the condition because it must run even when no slide guide is shown.
  if (_ring.turnTo(index) && _slideGuide) {
    _slideGuide->removeFromParent();
    _slideGuide = nullptr;
    DataController::setIsDoneTheSlideGuide(true);
  }
  buildSky(index);
  // A small nudge plays no turn-end animation: a drag angle of 3 is ignored, 8 or -8 is not.
  if (std::fabs(_ring.dragAngle()) > 5) playBuildingAnimations(true);
  schedule([this](float dt) { stepSpring(dt); }, "updateRingSpring");
}

void TownsRootLayer::stepSpring(float dt)
{
  // The wheel takes the angle before the schedule ends, so the last step of the spring is shown
  // too.
  const bool running = _ring.stepSpring(dt);
  _wheel->setRotation(_ring.rotation());
  if (!running) unschedule("updateRingSpring");
}

// Jumps straight to a building with no spring, and passes false so that no turn-end animation
// plays.
void TownsRootLayer::setBuildingIndex(int index)
{
  if (!_wheel) return;
  _ring.setIndex(index);
  buildSky(index);
  _wheel->setRotation(_ring.rotation());
  if (_heroPivot) _heroPivot->setRotation(_ring.rotation());
  playBuildingAnimations(false);
}

void TownsRootLayer::playBuildingAnimations(bool turnEnded)
{
  GameController* game = GameController::getInstance();
  if (game->getIsBarFloor() || game->getIsSpecialFloor()) return;
  const int n = _ring.index();
  const auto isCurrent = [n](Kind kind) {
    // Index 0 belongs to two kinds, Vorn and DreamVorn. Any other index matches the kind with the
    // same number, so index 3 picks the kind whose value is 3.
    return n == 0 ? (kind == Kind::Vorn || kind == Kind::DreamVorn) : static_cast<int>(kind) == n;
  };
  for (TownsBuildingLayer* building : _buildings) {
    if (!building) continue;
    if (isCurrent(building->getKind())) {
      if (turnEnded) building->animEnd(_ring.turnDirectionFlag());
      // Without this check, letting go on the same building would restart its animations.
      if (_ring.indexChanged()) {
        building->animDefault();
        building->animBeginDuring();
      }
    } else if (_ring.indexChanged()) {
      building->animStop();
    }
  }
  if (!_fishMenuItem) return;
  auto* spineChild = dynamic_cast<spine::SkeletonAnimation*>(_fishMenuItem->getChildByName("spine"));
  if (spineChild) spineChild->setAnimation(0, n == 0 ? "idle2" : "idle", true);
  if (auto* item = dynamic_cast<MenuItemSprite*>(_fishMenuItem)) {
    const char* frame = fishArrowFrame(n == 0);
    if (auto* normal = dynamic_cast<Sprite*>(item->getNormalImage())) normal->setSpriteFrame(frame);
    if (auto* selected = dynamic_cast<Sprite*>(item->getSelectedImage())) selected->setSpriteFrame(frame);
  }
}

void TownsRootLayer::updateWalk(float dt)
{
  _ring.tickTouch(dt);
  if (!_heroPivot || !_hero) return;
  // The target is negated because a child of a turned wheel stands upright at the opposite angle:
  // with the wheel at 60 degrees that is -60.
  const float target = -_ring.target();
  float heroAngle = _heroPivot->getRotation();
  const float speed = TownRing::followSpeedFactor(heroAngle, target, 6);
  // The step is in degrees per call and does not depend on dt: a factor of 4 turns the hero by 2
  // degrees.
  const float step = speed * 0.5f;
  if (heroAngle != target) {
    _hero->runTownMove(1.0f);
    _idleTime = 0;
  }
  // Direction 0 raises the angle and 2 lowers it. Any other result puts the hero exactly on the
  // target, which ends the walk and lets the idle time grow.
  const int heroTurn = TownRing::turnDirection(heroAngle, target);
  switch (heroTurn) {
    case 0:
      _hero->setDirection(2);
      _hero->runTownMove(speed);
      _idleTime = 0;
      heroAngle += step;
      break;
    case 2:
      _hero->setDirection(3);
      _hero->runTownMove(speed);
      _idleTime = 0;
      heroAngle -= step;
      break;
    default: heroAngle = target; break;
  }
  heroAngle = TownRing::wrapWholeDegrees(heroAngle);
  _heroPivot->setRotation(heroAngle);
  updatePetWalk(target, heroTurn);
}

void TownsRootLayer::updatePetWalk(float target, int heroTurn)
{
  Pet* pet = PetManager::getInstance()->getBattlePet();
  // The pet sets off later than the hero, once the ring's touch time has passed the wait. A battle
  // pet that is not on the town's pet pivot is left alone.
  if (!pet || !_petPivot || pet->getParent() != _petPivot || _ring.touchTime() <= kPetWaitSeconds) return;
  // Behind the walking hero, on the hero's target when he has arrived.
  const float petTarget = heroTurn == 2 ? target + kPetLag : heroTurn == 0 ? target - kPetLag : target;
  float petAngle = _petPivot->getRotation();
  // Close to the hero's target the pet stays put: with the same numbers a pet at 52 stops here,
  // while one at exactly 50 goes on.
  if (-kPetLag < petAngle - target && petAngle - target < kPetLag) return;
  const float speed = TownRing::followSpeedFactor(petAngle, petTarget, 6);
  const float step = speed * 0.5f;
  if (petAngle != petTarget) pet->playMoveWithTimeScale(1.0f);
  switch (TownRing::turnDirection(petAngle, petTarget)) {
    case 0:
      pet->setDirection(2);
      pet->playMoveWithTimeScale(speed * 0.8f);
      petAngle += step;
      break;
    case 2:
      pet->setDirection(3);
      pet->playMoveWithTimeScale(speed * 0.8f);
      petAngle -= step;
      break;
    default: petAngle = petTarget; break;
  }
  petAngle = TownRing::wrapWholeDegrees(petAngle);
  _petPivot->setRotation(petAngle);
}

void TownsRootLayer::updateIdle(float dt)
{
  _idleTime += dt;
  // Drags and the hero's walk reset the time. Past the limit this branch runs on every call until
  // they do, but the idle poses need _heroPlace to be 0.
  if (_idleTime > kIdleSeconds) {
    if (_hero && _heroPlace == 0) {
      _hero->runTownIdle();
      Pet* pet = PetManager::getInstance()->getBattlePet();
      if (pet && _petPivot && pet->getParent() == _petPivot) pet->resumeIdle();
    }
    fishMenuInSide();
  } else {
    fishMenuOutSide();
  }
}

void TownsRootLayer::zoomInBuilding(float duration)
{
  zoomInBuildingBy(duration, 0, 50, 1.2f);
}

void TownsRootLayer::zoomInBuildingBy(float duration, float dx, float dy, float scale)
{
  if (!_wheel) return;
  const Size size = Director::getInstance()->getWinSize();
  // Any running zoom is stopped and the wheel put back to its base place and scale, so repeated
  // zooms do not add up.
  _wheel->stopAllActions();
  _wheel->setPosition(size.width / 2, kRingY);
  _wheel->setScale(1);
  _wheel->runAction(Spawn::create(MoveTo::create(duration, Vec2(size.width / 2 - 60 + dx, kRingY + 100 + dy)),
                                  ScaleTo::create(duration, scale), nullptr));
}

void TownsRootLayer::zoomOutBuilding(float duration)
{
  if (!_wheel) return;
  const Size size = Director::getInstance()->getWinSize();
  // Unlike zooming in, this starts from wherever the wheel stands, so an interrupted zoom turns
  // back without a jump.
  _wheel->stopAllActions();
  _wheel->runAction(
      Spawn::create(MoveTo::create(duration, Vec2(size.width / 2, kRingY)), ScaleTo::create(duration, 1), nullptr));
}

void TownsRootLayer::shake(int times, float distance)
{
  const Vec2 p = getPosition();
  Vector<FiniteTimeAction*> moves;
  for (int i = 0; i < times; ++i) {
    for (const Vec2& offset : {Vec2(distance, 0), Vec2(0, distance), Vec2(-distance, 0), Vec2(0, -distance)}) {
      moves.pushBack(MoveTo::create(0.04f, p + offset));
    }
  }
  // The last move returns to the starting point. Three rounds make 13 moves of 0.04 seconds, 0.52
  // seconds in total.
  moves.pushBack(MoveTo::create(0.04f, p));
  runAction(Sequence::create(moves));
}

void TownsRootLayer::buildSky(int n)
{
  GameController* game = GameController::getInstance();
  if (!_wheel || game->getIsBarFloor() || game->getIsSpecialFloor()) return;
  // The same index keeps its skies, so letting go on the current building does not restart them.
  if (_skies[0] && _skyTag == n) return;
  for (Node*& sky : _skies) {
    if (sky) sky->removeFromParentAndCleanup(true);
    sky = nullptr;
  }
  for (int k = 0; k < TownRing::kBuildings; ++k) {
    // The sun and moon bodies are made once and stay on the wheel, unlike the skies. One that
    // failed to load is tried again at the next rebuild.
    if (_sunMoon[k]) continue;
    auto* body = spine::SkeletonAnimation::createWithFile("weather_sun_moon.json", "weather_sun_moon.atlas", 1);
    if (!body) continue;
    body->setName(StringUtils::format("SunMoon%d", k));
    body->setAnchorPoint(Vec2::ZERO);
    body->setRotation(static_cast<float>(TownRing::kStep * k));
    _wheel->addChild(body, 1);
    _sunMoon[k] = body;
  }
  const TownSky::Look look = TownSky::lookOf(WeatherSystemManager::getInstance()->getWeather());
  const Size size = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // The strip above the safe area: a height of 2400 with a safe area from 100 to 2300 leaves 100.
  const float topInset = size.height - (safe.origin.y + safe.size.height);
  // Counting down adds _skies[0] last, so it is drawn over the other two, which share its z order.
  for (int i = 2; i >= 0; --i) {
    auto* sky = spine::SkeletonAnimation::createWithFile("weather_sky.json", "weather_sky.atlas", 1);
    if (!sky) continue;
    sky->setName(StringUtils::format("TownSky%d", i + 1));
    sky->setSkin(std::to_string(WeatherSystemManager::getInstance()->getWeather()));
    sky->setAnimation(0, look.idle, true);
    // Tablets keep the sky's own height.
    if (!isIPadScreen()) sky->setScaleY(size.height / 1136);
    if (topInset > 10) {
      // Replaces the scale set above, on tablets too. The extra height goes with the lower
      // position.
      sky->setScaleY(size.height / 1136 * 1.4f);
      sky->setPosition(size.width / 2, size.height / 2 - 100);
    } else {
      sky->setPosition(size.width / 2, size.height / 2);
    }
    addChild(sky);
    _skies[i] = sky;
  }
  _skyTag = n;
  for (auto* body : _sunMoon) {
    if (body) body->setVisible(false);
  }
  // With the bodies all hidden, one comes back only if this weather's body belongs to the building
  // in front.
  if (look.building == n && _sunMoon[n]) {
    _sunMoon[n]->setSkin(look.body);
    _sunMoon[n]->setAnimation(0, std::string(look.body) + "_begin", false);
    _sunMoon[n]->addAnimation(0, std::string(look.body) + "_idle", true, 0);
    _sunMoon[n]->setVisible(true);
  }
}

// Plays the change on the skies already there instead of rebuilding them: the transform runs once
// and the new idle is queued behind it.
void TownsRootLayer::changeSkyOfWeather()
{
  const int phase = WeatherSystemManager::getInstance()->getWeather();
  const TownSky::Look look = TownSky::lookOf(phase);
  const int n = _ring.index();
  for (Node* node : _skies) {
    if (auto* sky = dynamic_cast<spine::SkeletonAnimation*>(node)) {
      sky->setSkin(std::to_string(phase));
      sky->setAnimation(0, look.transform, false);
      sky->addAnimation(0, look.idle, true, 0);
    }
  }
  spine::SkeletonAnimation* shown = nullptr;
  for (int k : {1, 2, 3, 4, 5, 0}) {
    if (_sunMoon[k] && _sunMoon[k]->isVisible()) {
      shown = _sunMoon[k];
      break;
    }
  }
  if (!shown) return;
  if (look.building != n) {
    shown->setAnimation(0, TownSky::endAnimation(phase), false);
    // The body stays visible for one second so that its end animation can be seen before it hides.
    shown->runAction(Sequence::create(DelayTime::create(1), Hide::create(), nullptr));
  } else {
    shown->setSkin(look.body);
    shown->setAnimation(0, std::string(look.body) + "_begin", false);
    shown->addAnimation(0, std::string(look.body) + "_idle", true, 0);
    shown->setVisible(true);
  }
}

void TownsRootLayer::updateSkyOpacity(float /*dt*/)
{
  if (!_wheel || !_skies[0]) return;
  // Uses the wheel's live angle rather than its target, so the skies fade along with a drag or the
  // spring. The values are cast to a byte and must lie within 0 to 255.
  const TownSky::Opacity opacity = TownSky::opacityAt(_wheel->getRotation(), _ring.index());
  _skies[0]->setOpacity(static_cast<uint8_t>(opacity.first));
  if (_skies[1]) _skies[1]->setOpacity(static_cast<uint8_t>(opacity.second));
  if (_skies[2]) _skies[2]->setOpacity(static_cast<uint8_t>(opacity.third));
}
