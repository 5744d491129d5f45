/*
 * Puts blood stains on the hero's two skeleton views and lets them fade after a kill. refreshBlood
 * picks the attachments and starts a timed fade on a separate node, whose opacity syncBloodAlpha
 * must keep copying into the slots for the fade to show. The level drops to 0 when the fade ends
 * or clearBlood cuts it short.
 */
#include "actors/Hero.h"

#include "state/GameController.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/FadeOut.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/StringUtils.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kMaxBloodLevel = 4;
constexpr float kBloodStays = 8.0f;
constexpr float kBloodFades = 1.0f;
constexpr const char* kHeadSlot = "fx_blood_head";
constexpr const char* kBodySlot = "fx_blood_body";

bool chineseBlood() { return GameController::getLanguage() == 1; }

std::string bloodAttachment(const char* part, int level)
{
  // One shared attachment serves both parts and every level here; otherwise "head" at level 3
  // gives "blood/fx-blood-head-side-3".
  if (chineseBlood()) return "blood/fx-blood-harmonious";
  return cocos2d::StringUtils::format("blood/fx-blood-%s-side-%d", part, level);
}

}  // namespace

void Hero::refreshBlood(bool afterKill)
{
  if (afterKill) {
    _bloodLevel = std::min(_bloodLevel, kMaxBloodLevel);
  } else if (_bloodLevel < 1) {
    return;
  }
  setBloodLevel(_bloodLevel);
  _shownBloodLevel = _bloodLevel;
  if (!afterKill || !_bloodFadeNode) return;
  // A countdown left from an earlier kill would otherwise reset the level in the middle of this
  // one.
  _bloodFadeNode->stopAllActions();
  // Differs from the opacity of 255 set next, so the next syncBloodAlpha writes the slots again.
  _bloodAlpha = 0;
  _bloodFadeNode->setOpacity(255);
  _bloodFadeNode->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(kBloodStays), cocos2d::FadeOut::create(kBloodFades),
                                                      cocos2d::CallFunc::create([this] { _bloodLevel = 0; }), nullptr));
}

void Hero::setBloodLevel(int level)
{
  for (spine::SkeletonAnimation* view : {_sideSkeleton, _frontSkeleton}) {
    if (!view) continue;
    (void)view->setAttachment(kHeadSlot, bloodAttachment("head", level));
    (void)view->setAttachment(kBodySlot, bloodAttachment("body", level));
  }
}

void Hero::setBloodAlpha(float alpha)
{
  for (spine::SkeletonAnimation* view : {_sideSkeleton, _frontSkeleton}) {
    if (!view) continue;
    for (const char* slotName : {kHeadSlot, kBodySlot}) {
      spine::spSlot* slot = view->findSlot(slotName);
      if (!slot || !slot->attachment) continue;
      const std::string shown = bloodAttachment(slotName == kHeadSlot ? "head" : "body", _shownBloodLevel);
      // A slot that holds some other attachment keeps its own alpha.
      if (slot->attachment->name == shown) slot->a = alpha;
    }
  }
}

void Hero::syncBloodAlpha()
{
  if (!_bloodFadeNode || _bloodFadeNode->getOpacity() == _bloodAlpha) return;
  _bloodAlpha = _bloodFadeNode->getOpacity();
  setBloodAlpha(static_cast<float>(_bloodAlpha) / 255.0f);
}

void Hero::clearBlood()
{
  if (_bloodFadeNode) {
    _bloodFadeNode->stopAllActions();
    _bloodFadeNode->setOpacity(0);
  }
  setBloodAlpha(0.0f);
  // Stopping the fade also dropped the callback that resets the level.
  _bloodLevel = 0;
}
