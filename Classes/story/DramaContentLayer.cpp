/*
 * Shows a story paper as a screen whose steps are driven by its skeleton animation. onEnter starts
 * the "trigger" animation, whose events move the paper to the end point and create the text, and
 * whose completion sets _ready. Touches count only after that, while the back key works at any
 * time. Both ways out go through dismiss(), which runs the handler and removes the layer.
 */
#include "story/DramaContentLayer.h"

#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "story/DramaContentNode.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/spine-cocos2dx.h"

#include <new>

USING_NS_CC;

namespace {
constexpr int kPaperZ = 999;
constexpr int kTextSound = 127;
constexpr int kPaperTrack = 1;

// Gives null when no dungeon layer exists, so the screen can also be used outside a dungeon.
GameUiLayer* dungeonHud()
{
  GameLayer* dungeon = GameLayer::getInstance();
  return dungeon ? dungeon->getUiLayer() : nullptr;
}
}  // namespace

DramaContentLayer* DramaContentLayer::create(const std::string& title, const std::string& content)
{
  auto* layer = new (std::nothrow) DramaContentLayer();
  if (layer && layer->init(title, content)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

DramaContentLayer::~DramaContentLayer()
{
  // Balances the retain made when the text was created.
  if (_text) _text->release();
  log("destruction of DramaContentLayer");
}

bool DramaContentLayer::init(const std::string& title, const std::string& content)
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "DramaContentLayer";
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Returning true claims the touch, and with swallowing on it does not reach the layers below,
  // even before the paper is ready.
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    _beganOutside = _ready && outsideText(touch->getLocation());
    return true;
  };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    if (_ready && _beganOutside && outsideText(touch->getLocation())) dismiss();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  _paper = spine::SkeletonAnimation::createWithFile("fx_map_storypaper.json", "fx_map_storypaper.atlas", 1);
  // Without its animation the paper never becomes ready: only the back key closes the screen.
  if (!_paper) return true;
  addChild(_paper, kPaperZ);
  _paper->setCompleteListener([this](int track, int /*loops*/) {
    if (track == kPaperTrack) _ready = true;
  });
  // Title and content are captured by value because the text is built later, when the caller's
  // strings may be gone.
  _paper->setEventListener([this, title, content](int track, spine::spEvent* event) {
    if (track != kPaperTrack || !event) return;
    // The event's own string comes first; with an empty string the event's name is used, so an
    // event named "showtext" works without one.
    const std::string name = event->stringValue.empty() && event->data ? event->data->name : event->stringValue;
    if (name == "showpaper") {
      // _end is read when the event fires, so setEnd may still be called after the layer was added
      // to the scene.
      _paper->runAction(MoveTo::create(0.5f, _end));
    } else if (name == "showtext" && !_text) {
      SoundController::PlaySoundWithType(kTextSound);
      _text = DramaContentNode::create(title, content);
      if (Node* slot = _paper->getMountNode("text")) {
        slot->addChild(_text);
      } else {
        log("paper: the slot \"text\" is not found; the text stands on the paper");
        _paper->addChild(_text);
      }
      _text->setOpacity(0);
      _text->runAction(FadeIn::create(0));
      _text->setAnchorPoint(Vec2(0.5f, 0.5f));
      // The extra reference keeps _text valid even if its parent lets go of it; outsideText checks
      // for a missing parent.
      _text->retain();
    }
  });
  return true;
}

void DramaContentLayer::setStart(const Vec2& start)
{
  _start = start;
  if (_paper) _paper->setPosition(start);
}

bool DramaContentLayer::outsideText(const Vec2& point) const
{
  // No text to tap beside yet: the touch is taken and ignored.
  if (!_text || !_text->getParent()) return false;
  Rect box = _text->getBoundingBox();
  box.origin = _text->getParent()->convertToWorldSpace(box.origin);
  return !box.containsPoint(point);
}

void DramaContentLayer::onEnter()
{
  BaseLayer::onEnter();
  // Entering the scene a second time does not replay the paper.
  if (!_firstEnter) return;
  _firstEnter = false;
  if (GameUiLayer* hud = dungeonHud()) hud->disableControl();
  if (!_paper) return;
  _paper->clearTrack(kPaperTrack);
  _paper->setAnimation(kPaperTrack, "trigger", false);
}

void DramaContentLayer::onExit()
{
  // Stands here and not in dismiss(), so the controls come back however the layer leaves the
  // scene.
  if (GameUiLayer* hud = dungeonHud()) hud->enableControl();
  BaseLayer::onExit();
}

void DramaContentLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
  // Keeps the same key press from reaching further listeners.
  if (event) event->stopPropagation();
  dismiss();
}

void DramaContentLayer::dismiss()
{
  // Removal can drop the last reference while this method is still running, so the layer holds
  // itself until the end. The handler runs first, before onExit turns the HUD controls back on.
  retain();
  if (_dismiss) _dismiss();
  removeFromParent();
  release();
}
