/*
 * Wraps the engine, dialog, event and sound calls that the small games have in common. Nothing
 * here keeps state between calls: results go to the cell VornEventManager holds at that moment,
 * and the event dialog hears of its visibility through a custom event. Both wheel layers call veil
 * and then listenTouches while they build themselves.
 */
#include "minigames/MiniGameKit.h"

#include "dungeon/events/EventDialogEvents.h"
#include "dungeon/events/VornEventManager.h"
#include "monsters/cards/CardUi.h"
#include "town/CampDragLayer.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <memory>

USING_NS_CC;

namespace minigame {

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// The type is tested before asValueVector, so a plain number or string under the key counts as no
// list. The result is a copy, which callers may keep or change without touching the table.
ValueVector listOf(const ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  if (found == map.end() || found->second.getType() != Value::Type::VECTOR) return {};
  return found->second.asValueVector();
}

Label* boardLabel(const std::string& words, const Color3B& colour, const Size& box, float lineWidth)
{
  Label* label = Label::createWithBMFont(kFont, words, TextHAlignment::CENTER, static_cast<int>(lineWidth));
  if (!label) return nullptr;
  label->setColor(colour);
  // The fitting follows the wrap, so that it works on the size the broken lines really take.
  LabelFit::shrinkInto(label, cocos2d::Size(box.width, box.height), 1);
  return label;
}

void grantPlotResult(int resultId)
{
  VornEventManager* events = VornEventManager::getInstance();
  events->analysisPlotResult(events->getEventCell(), resultId);
}

void applyEventResult(int resultId)
{
  VornEventManager* events = VornEventManager::getInstance();
  events->applyEventResult(events->getEventCell(), resultId);
}

void setEventDialogVisible(bool visible)
{
  // Listeners receive the address of the local flag. It is valid only because the dispatch runs
  // them before it returns, so a listener has to copy the bool and not keep the pointer.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EventDialogEvents::kSetVisible, &visible);
}

void askToQuit(Node* game, const std::function<void()>& onQuit)
{
  // The question holds the game until it goes, so a game that ended under it is not quit again.
  game->retain();
  // The deleter pairs with the retain above and runs once, when the last copy of held is
  // destroyed. Cancelling therefore frees the game just as confirming does.
  const std::shared_ptr<Node> held(game, [](Node* node) { node->release(); });
  auto quit = [held, onQuit] {
    if (held->getParent()) onQuit();
  };
  if (TipsLayer* ask = TipsLayer::createNormal(text(kQuitText), "", quit, nullptr, "CENTER")) ask->show();
}

spine::SkeletonAnimation* playOnce(const std::string& file, const std::string& animation, const std::function<void()>& done)
{
  auto* skeleton = spine::SkeletonAnimation::createWithFile(file + ".json", file + ".atlas", 1);
  if (!skeleton) return nullptr;
  skeleton->setAnimation(0, animation, false);
  skeleton->setCompleteListener([skeleton, done](int track, int) {
    if (track != 0) return;
    skeleton->setCompleteListener(nullptr);
    // Kept alive until the frame ends: done may remove the layer that holds it.
    skeleton->retain();
    skeleton->removeFromParent();
    if (done) done();
    skeleton->autorelease();
  });
  return skeleton;
}

Rect worldBox(Node* node) { return CampDragLayer::worldBox(node); }

// The lambdas keep a bare layer pointer. The scene graph priority ties the listener to the layer,
// so it is removed when the layer is destroyed and cannot call a dead one. Touches are swallowed
// only when onTouchBegan returns true.
void listenTouches(Layer* layer)
{
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [layer](Touch* touch, Event* event) { return layer->onTouchBegan(touch, event); };
  listener->onTouchMoved = [layer](Touch* touch, Event* event) { layer->onTouchMoved(touch, event); };
  listener->onTouchEnded = [layer](Touch* touch, Event* event) { layer->onTouchEnded(touch, event); };
  listener->onTouchCancelled = [layer](Touch* touch, Event* event) { layer->onTouchCancelled(touch, event); };
  layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

void veil(Layer* layer)
{
  constexpr GLubyte kVeilOpacity = 150;
  const Size win = Director::getInstance()->getWinSize();
  auto* shade = LayerColor::create(Color4B(0, 0, 0, kVeilOpacity), win.width, win.height);
  shade->setName("GameVeil");
  layer->addChild(shade, -1);
}

void playSound(int id) { (void)SoundController::PlaySoundWithType(id); }

}  // namespace minigame
