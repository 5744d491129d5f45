/*
 * Turns a drag on the wheel into a spin, and a later touch into dismissing the result.
 * onTouchBegan() notes the start, onTouchMoved() turns the wheel with the finger and feeds _drag,
 * and onTouchEnded() closes the layer, starts a spin or dismisses a result. startSpin() settles
 * the prize before the wheel moves; _isRotating and then _blackCover keep further drags out.
 */
#include "minigames/SpinnerLayer.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "minigames/LampLayer.h"
#include "minigames/MiniGameKit.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr int kFreeSpinAction = 8;
constexpr float kLampDelay = 0.05f;

}  // namespace

bool SpinnerLayer::onTouchBegan(Touch* touch, Event*)
{
  _touchBeganPos = touch->getLocation();
  if (!_isRotating && !_blackCover) {
    _drag = WheelSpin::Drag();
    _startRotation = _turntable ? _turntable->getRotation() : 0;
  }
  return true;
}

void SpinnerLayer::onTouchMoved(Touch* touch, Event*)
{
  // The test is on where the touch began, so a drag may leave the wheel but not enter it from
  // outside.
  if (_isRotating || _blackCover || !_turntable || _touchBeganPos.distance(_centerPos) > getWheelRadius()) return;
  const float angle = WheelSpin::calculateAngle(_centerPos, _touchBeganPos, touch->getLocation(), true);
  _turntable->setRotation(WheelSpin::foldRotation(_startRotation + angle));
  _drag.move(angle);
}

void SpinnerLayer::onTouchEnded(Touch* touch, Event*)
{
  if (_isRotating) return;
  const Vec2 end = touch->getLocation();
  const Rect bg = _background->getBoundingBox();
  // The area ends 75 below the background's top edge (15 + 60), so a tap on that strip closes the
  // layer too.
  const Rect tapArea(bg.getMinX(), bg.getMinY() - 15, bg.size.width, bg.size.height - 60);
  if (!tapArea.containsPoint(end) && end.distance(_touchBeganPos) < minigame::kTapSlop) {
    removeFromParent();
    return;
  }
  if (!_blackCover && _drag.flicked()) {
    startSpin();
    return;
  }
  if (!_resultNode) return;
  const int kind = _resultArea >= 1 && _resultArea <= static_cast<int>(_blocks.size()) ? _blocks[_resultArea - 1]->getTag() : 0;
  dismissResult();
  // With the cover gone, the next flick can start another spin.
  if (kind == kAgain) {
    removeBlackCover();
    createRotateButtons(false);
  }
  if (_lampLayer) _lampLayer->checkSignReward();
}

void SpinnerLayer::startSpin()
{
  if (_lampLayer) {
    LampLayer* lamp = _lampLayer;
    runAction(Sequence::create(DelayTime::create(kLampDelay), CallFunc::create([lamp] { lamp->addSignLamp(); }), nullptr));
  }
  const int area = randomResultArea();
  // The kind is read back from the block, so the prize is the one shown even when the rolled kind
  // has no block.
  const int kind = _blocks[area - 1]->getTag();
  if (getSpinnerTimes() == 0 && _hooks.userAction) _hooks.userAction(kFreeSpinAction);
  _rotateSpeed = WheelSpin::speedOf(_drag.lastStep);
  const int jitter = static_cast<int>(RandomSource::getInstance()->nextUInt32() % (2 * WheelSpin::kJitter + 1)) - WheelSpin::kJitter;
  _targetAngle = WheelSpin::targetAngle(area - 1, _drag.direction, jitter);
  _isRotating = true;
  // The spin is used and its prize granted together; the wheel only shows it.
  DBUtil::beginAction(DataController::getSavePath());
  setCanRotate(false);
  if (_hooks.spinning) _hooks.spinning();
  grantResult(kind);
  if (_hooks.spun) _hooks.spun();
  if (!DBUtil::endAction()) log("spinner: the spin's result was not saved");
  const float angle = WheelSpin::finalAngle(_targetAngle, _rotateSpeed, _drag.direction);
  // RotateTo aims at an absolute rotation, so where the drag left the wheel does not alter its
  // resting place.
  _turntable->runAction(Sequence::create(EaseExponentialOut::create(RotateTo::create(WheelSpin::kSpinSeconds, angle)),
                                         CallFunc::create([this] {
                                           // _isRotating is cleared last, so the cover is up
                                           // before touches count again.
                                           getReward();
                                           addBlackCover();
                                           _isRotating = false;
                                         }),
                                         nullptr));
}

void SpinnerLayer::updateTickSound(float)
{
  if (!_turntable) return;
  // At most one tick sounds per call, however far the wheel has turned since the last one.
  if (std::fabs(_turntable->getRotation() - _lastTickRotation) > WheelSpin::kTickDegrees) {
    minigame::playSound(minigame::kTickSound);
    _lastTickRotation = _turntable->getRotation();
  }
}
