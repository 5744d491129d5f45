#include "battle/BuffLayer.h"
#include "battle/VornBuffManager.h"

#include "cocos2d/base/Director.h"
#include "state/GameController.h"

namespace {
constexpr float kHeroBarX = 260.0f;
constexpr int kHeroBarZ = 997;
constexpr int kTownLocation = 1;
constexpr int kDungeonLocation = 2;
}  // namespace

BuffLayer* VornBuffManager::showBuffBar()
{
  // In town the hero's own bar shows the buffs, laid out afresh.
  if (GameController::getInstance()->getLocation() == kTownLocation) {
    BuffLayer* bar = _townBuffBarHost ? _townBuffBarHost() : nullptr;
    if (bar) bar->refreshIcons();
    return bar;
  }
  // Elsewhere (no dungeon floor, no town) the kept bar stands as it is.
  if (GameController::getInstance()->getLocation() != kDungeonLocation) return _buffBar;
  cocos2d::Node* layer = _buffBarHost ? _buffBarHost() : nullptr;
  // A bar left from an earlier dungeon screen is dropped.
  if (_buffBar && (!layer || _buffBar->getParent() != layer)) {
    _buffBar->removeFromParent();
    _buffBar->release();
    _buffBar = nullptr;
  }
  if (!layer) return nullptr;
  if (!_buffBar) {
    _buffBar = BuffLayer::create(cocos2d::Size(200.0f, 0.0f), 1);
    _buffBar->retain();
    const cocos2d::Rect safe = cocos2d::Director::getInstance()->getSafeAreaRect();
    const float top = safe.size.height > 0.0f ? safe.origin.y + safe.size.height
                                               : cocos2d::Director::getInstance()->getWinSize().height;
    _buffBar->setPosition(kHeroBarX, top);
    layer->addChild(_buffBar, kHeroBarZ);
    _buffBar->refreshIcons();
  }
  return _buffBar;
}

void VornBuffManager::resetForLayerExit()
{
  resetHeroValues();
  if (_buffBar) {
    _buffBar->removeFromParent();
    _buffBar->release();
    _buffBar = nullptr;
  }
}
