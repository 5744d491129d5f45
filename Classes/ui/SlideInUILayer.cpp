/*
 * Moves up to four edge panels in and out as one animation over a fading backdrop. init asks the
 * derived screen for a panel per side and files it in _nodesMap; createUIActionAtDirection works
 * out a panel's slide, and runPanelMoves joins the slides and calls back once when they are over.
 * _isShown turns true only in that callback, but is cleared as soon as hide starts. The backdrop
 * and panels are owned by the node tree, while the two nodes set from outside are retained here.
 */
#include "ui/SlideInUILayer.h"

#include "ui/GuideHooks.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {
const char* kCommonSheet = "ui_function_common.plist";

void replaceRetained(Node*& slot, Node* node)
{
  // Retaining first keeps the node alive when the slot already holds the same one.
  CC_SAFE_RETAIN(node);
  CC_SAFE_RELEASE(slot);
  slot = node;
}
}  // namespace

// The order panels are created in; as they share a z-order at first, later ones are drawn above
// earlier ones.
const std::array<UIDirection, 4> SlideInUILayer::DIRECTIONS = {UIDirection::TOP, UIDirection::LEFT,
                                                               UIDirection::RIGHT, UIDirection::BOTTOM};
float SlideInUILayer::rightPanelY = 330.f;

SlideInUILayer::SlideInUILayer()
    : _slideOvershoot{{UIDirection::TOP, 10.f}, {UIDirection::LEFT, 10.f}, {UIDirection::BOTTOM, 10.f},
                      {UIDirection::RIGHT, 10.f}},
      _panelOffset{{UIDirection::TOP, Vec2(0, 10)}, {UIDirection::LEFT, Vec2(0, 0)},
                   {UIDirection::BOTTOM, Vec2(0, -50)}, {UIDirection::RIGHT, Vec2(0, 0)}}
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCommonSheet);
  rightPanelY = SharedApi::IsIPad() ? 310.f : 330.f;
}

SlideInUILayer::~SlideInUILayer()
{
  CC_SAFE_RELEASE(_npcNode);
  CC_SAFE_RELEASE(_heroNode);
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kCommonSheet);
}

bool SlideInUILayer::init()
{
  if (!BaseLayer::init()) return false;
  const Size win = Director::getInstance()->getWinSize();
  _backdrop = Sprite::createWithSpriteFrameName("ui_function_blackback.png");
  _backdrop->setAnchorPoint(Vec2(0.5f, 1.f));
  _backdrop->setPosition(win.width * 0.5f, win.height);
  // Starts transparent because show fades it in.
  _backdrop->setOpacity(0);
  addChild(_backdrop, -1);

  const bool tablet = SharedApi::IsIPad();
  for (UIDirection direction : DIRECTIONS) {
    Node* panel = createNodeAtDirection(direction);
    if (!panel) continue;
    addChild(panel);
    // Only panels that exist get an entry, so a missing side is skipped by the slides and hit
    // tests.
    _nodesMap[direction] = panel;
    if (tablet) {
      const float scale = direction == UIDirection::BOTTOM ? 0.95f : direction == UIDirection::LEFT ? 1.f : 0.9f;
      // The slide positions follow this scale, since they are computed from the scaled bounding
      // box.
      panel->setScale(scale);
    }
  }
  return true;
}

void SlideInUILayer::onEnter()
{
  BaseLayer::onEnter();
  if (_autoShow) {
    // Cleared before showing, so a layer that enters the scene again does not slide in a second
    // time.
    _autoShow = false;
    show();
  }
}

void SlideInUILayer::onExit() { BaseLayer::onExit(); }

void SlideInUILayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
  // Only the top panel screen answers the key; while it slides in it keeps the key unanswered.
  if ((_isShown || _sliding) && event) event->stopPropagation();
  if (!_isShown) return;
  // hide clears _isShown at once, so a second press during the slide out does not run the close
  // callback again.
  hide();
  if (_closeCallback) _closeCallback();
}

Node* SlideInUILayer::createNodeAtDirection(UIDirection /*direction*/) { return nullptr; }

void SlideInUILayer::setIndicatorVisible(bool visible)
{
  if (_touchable != visible) _touchable = visible;
}

bool SlideInUILayer::isTouchable() { return _touchable; }

void SlideInUILayer::runPanelMoves(bool isShow, const std::function<void()>& then)
{
  Vector<FiniteTimeAction*> moves;
  for (UIDirection direction : DIRECTIONS) {
    if (FiniteTimeAction* move = createUIActionAtDirection(direction, isShow)) moves.pushBack(move);
  }
  // A screen without panels still finishes its show or hide.
  FiniteTimeAction* together = moves.empty() ? static_cast<FiniteTimeAction*>(DelayTime::create(0))
                                             : static_cast<FiniteTimeAction*>(Spawn::create(moves));
  // The layer itself runs the sequence, so `then` waits for the longest slide; the base's slides
  // take 0.4 seconds each.
  runAction(Sequence::create(together, CallFunc::create(then), nullptr));
}

void SlideInUILayer::show()
{
  if (_isShown) return;
  nodeWillShow();
  if (_backdrop) _backdrop->runAction(FadeIn::create(0.3f));
  _sliding = true;
  runPanelMoves(true, [this]() {
    _sliding = false;
    _isShown = true;
    // Both the callback and nodeDidShow already see isShown() as true.
    if (_showCallback) _showCallback();
    nodeDidShow();
  });
  SoundController::PlaySoundWithType(138);
}

void SlideInUILayer::hide()
{
  if (_backdrop) _backdrop->runAction(FadeOut::create(0.3f));
  // Runs before the hide callback and nodeWillHide, so both find the owner and visiter already
  // null.
  clearIndicatorNodes();
  _isShown = false;
  _sliding = false;
  if (_hideCallback) _hideCallback();
  nodeWillHide();
  runPanelMoves(false, [this]() {
    nodeDidHide();
    // Has to stay the last step: removal can drop the last reference and delete this layer.
    if (_removeOnHide) removeFromParent();
  });
  SoundController::PlaySoundWithType(139);
}

void SlideInUILayer::setActionCallback(const Callback& callback) { _actionCallback = callback; }
void SlideInUILayer::setCloseCallback(const Callback& callback) { _closeCallback = callback; }
void SlideInUILayer::setShowCallback(const Callback& callback) { _showCallback = callback; }
void SlideInUILayer::setHideCallback(const Callback& callback) { _hideCallback = callback; }
void SlideInUILayer::setOwner(Node* npc) { replaceRetained(_npcNode, npc); }
Node* SlideInUILayer::getNpcNode() { return _npcNode; }
void SlideInUILayer::setVisiter(Node* hero) { replaceRetained(_heroNode, hero); }
Node* SlideInUILayer::getHeroNode() { return _heroNode; }
void SlideInUILayer::setRemoveOnHide(bool remove) { _removeOnHide = remove; }

FiniteTimeAction* SlideInUILayer::createRaisedTopAction(bool isShow, const Vec2& raise)
{
  const Vec2 base = _panelOffset[UIDirection::TOP];
  // The offset is changed only while the action is built; the action keeps the computed positions,
  // so it can be restored before the slide runs.
  _panelOffset[UIDirection::TOP] = base + raise;
  // The qualified call skips a derived override, which can therefore use this helper without
  // calling itself.
  FiniteTimeAction* action = SlideInUILayer::createUIActionAtDirection(UIDirection::TOP, isShow);
  _panelOffset[UIDirection::TOP] = base;
  return action;
}

FiniteTimeAction* SlideInUILayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  const auto found = _nodesMap.find(direction);
  if (found == _nodesMap.end()) return nullptr;
  Node* panel = found->second;
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 anchor = panel->getAnchorPoint();
  const Rect box = panel->getBoundingBox();
  const float w = box.size.width;
  const float h = box.size.height;
  const float d = _slideOvershoot[direction];
  const Vec2 offset = _panelOffset[direction];

  // rest is the docked position, start lies one panel length outside the edge, and overshoot a
  // little further in than rest. For a top panel 100 high with anchor 0.5, offset 10 and overshoot
  // 10 in a window 640 high: rest 600, start 700, overshoot 590. Showing moves 700, 590, 600;
  // hiding moves 600, 590, 700.
  Vec2 rest, start, overshoot;
  switch (direction) {
    case UIDirection::TOP:
      // Along the edge the offset is added to the panel's current position, so a nonzero x here
      // would add up with each slide; the default is 0. The same holds for the other sides.
      rest = Vec2(box.origin.x + w * anchor.x + offset.x, win.height - h * (1 - anchor.y) + offset.y);
      start = rest + Vec2(0, h);
      overshoot = rest - Vec2(0, d);
      break;
    case UIDirection::LEFT:
      rest = Vec2(w * anchor.x + offset.x, box.origin.y + h * anchor.y + offset.y);
      start = rest - Vec2(w, 0);
      overshoot = rest + Vec2(d, 0);
      break;
    case UIDirection::BOTTOM:
      rest = Vec2(box.origin.x + w * anchor.x + offset.x, h * anchor.y + offset.y);
      start = rest - Vec2(0, h);
      overshoot = rest + Vec2(0, d);
      break;
    case UIDirection::RIGHT:
      rest = Vec2(win.width - w * (1 - anchor.x) + offset.x, box.origin.y + h * anchor.y + offset.y);
      start = rest + Vec2(w, 0);
      overshoot = rest - Vec2(d, 0);
      break;
  }
  const Vec2 first = isShow ? start : rest;
  const Vec2 last = isShow ? rest : start;
  const float firstDuration = isShow ? 0.3f : 0.1f;
  const float secondDuration = isShow ? 0.1f : 0.3f;
  // Takes effect when the action is built, not when it runs; the relative moves below count from
  // this position.
  panel->setPosition(first);
  auto* moves = Sequence::create(EaseIn::create(MoveBy::create(firstDuration, overshoot - first), 1.2f),
                                 EaseOut::create(MoveBy::create(secondDuration, last - overshoot), 1.2f), nullptr);
  return TargetedAction::create(panel, moves);
}

bool SlideInUILayer::isPointInUIs(const Vec2& point) const
{
  for (UIDirection direction : DIRECTIONS) {
    const auto found = _nodesMap.find(direction);
    // Bounding boxes are in the layer's coordinates, so the point must be too.
    if (found != _nodesMap.end() && found->second->getBoundingBox().containsPoint(point)) return true;
  }
  return false;
}

void SlideInUILayer::clearIndicatorNodes()
{
  setOwner(nullptr);
  setVisiter(nullptr);
}

void SlideInUILayer::bringNodeToFront(UIDirection direction)
{
  // Both values stay between the backdrop at -1 and the selection effect at 999.
  for (auto& [side, panel] : _nodesMap) panel->setLocalZOrder(side == direction ? 1 : 0);
}

void SlideInUILayer::showGuide(int guideId, const Vec2& point) { GuideHooks::showNoviceGuide(guideId, point); }

void SlideInUILayer::showSelectSpine(const Vec2& point)
{
  // Keeps to one effect at a time, as _selectedEffect can track only one.
  dismissSelectSpine();
  float scale = 1.f;
  // The effect takes the scale of the panel under the point, so it matches panels shrunk on
  // tablets; outside them it stays at 1.
  for (const auto& [side, panel] : _nodesMap) {
    if (panel->getBoundingBox().containsPoint(point)) {
      scale = panel->getScale();
      break;
    }
  }
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", scale);
  if (!effect) return;
  effect->setAnimation(0, "equipmentchange", false);
  effect->setPosition(point);
  addChild(effect, 999);
  _selectedEffect = effect;
}

void SlideInUILayer::dismissSelectSpine()
{
  if (!_selectedEffect) return;
  _selectedEffect->removeFromParentAndCleanup(true);
  // The layer held the node as its child, so the pointer must not outlive the removal.
  _selectedEffect = nullptr;
}
