/*
 * Builds the small cocos2d pieces the home's screens are put together from: labels, tips, buttons,
 * scroll lists, resource icons and guide steps. The functions keep no state of their own. A list
 * takes two steps: makeList creates the scroll view and its content layer, and fitList sizes both
 * once the height of the rows is known. resourceIcon and resourceName split ids by the same test,
 * so a picture and its name come from the same source.
 */
#include "home/HomeScreenKit.h"

#include "data/DataController.h"
#include "home/HomeIds.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>

using namespace cocos2d;

namespace HomeScreenKit {

Label* label(const char* font, const std::string& value, const Color3B& colour, float scale)
{
  Label* made = Label::createWithBMFont(font, value);
  made->setColor(colour);
  made->setScale(scale);
  return made;
}

void fitWidth(Label* made, float width, float cap)
{
  // The content size leaves the scale out, so repeated calls do not add up. For width 100 and cap
  // 0.8, a label 200 wide gets 0.5 and one 50 wide gets 0.8; a label of width 0 takes cap, which
  // avoids a division by zero.
  const float natural = made->getContentSize().width;
  made->setScale(natural > 0 ? std::min(cap, width / natural) : cap);
}

std::string text(int textId) { return LocalString::getLocalString(std::to_string(textId)); }
std::string text(const std::string& textId) { return LocalString::getLocalString(textId); }

void tip(int textId)
{
  if (TipsLayer* tips = TipsLayer::createSingle(text(textId), "", nullptr, "CENTER")) tips->show();
}

void confirm(int textId, std::function<void()> onConfirm)
{
  if (TipsLayer* tips = TipsLayer::createNormal(text(textId), "", std::move(onConfirm), nullptr, "CENTER")) tips->show();
}

void playButtonSound() { SoundController::PlaySoundWithType(kButtonSound); }

bool addToScene(Node* node)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  // On false the node has gained no parent, so an autoreleased one is freed unless the caller
  // retains it.
  if (!node || !scene) return false;
  scene->addChild(node, kDialogZ);
  return true;
}

MenuItemSprite* frameButton(const std::string& frame, const std::string& disabledFrame, std::function<void()> onTap)
{
  // A node can have only one parent, so the shared frame needs a separate sprite for each state.
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                Sprite::createWithSpriteFrameName(disabledFrame), [onTap](Ref*) {
                                  if (onTap) onTap();
                                });
}

LayerColor* veil() { return LayerColor::create(Color4B(0, 0, 0, 150)); }

extension::ScrollView* makeList(Node* parent, const Size& view, const Vec2& position, extension::ScrollViewDelegate* delegate,
                                Layer*& content)
{
  // The list holds the layer from addChild on; the caller's content pointer is borrowed and lasts
  // no longer than the layer stays in the list.
  content = Layer::create();
  content->setContentSize(view);
  content->setAnchorPoint(Vec2(0, 1));
  extension::ScrollView* list = extension::ScrollView::create(view);
  list->setDirection(extension::ScrollView::Direction::VERTICAL);
  list->addChild(content);
  list->setAnchorPoint(Vec2::ZERO);
  list->setPosition(position);
  list->setDelegate(delegate);
  parent->addChild(list);
  return list;
}

float fitList(extension::ScrollView* list, Layer* content, float height, const Vec2& saved)
{
  const Size view = list->getViewSize();
  // A short list is stretched to the view, so its rows start at the top edge instead of the
  // bottom.
  if (height < view.height) height = view.height;
  content->setContentSize(Size(content->getContentSize().width, height));
  content->setPosition(0, height);
  list->setContentSize(Size(content->getContentSize().width, height));
  if (height > view.height) list->setContentOffset(Vec2(0, view.height - height), false);
  // With a view of 300 and a height of 500, the top is at offset -200. A saved -50 is restored,
  // while -350 from a formerly longer list is dropped and the top stays. When the height equals
  // the view's, no offset passes.
  if (saved.y <= 0 && saved.y > view.height - height) list->setContentOffset(saved, false);
  return height;
}

namespace {

bool isCounter(int resourceId) { return resourceId >= HomeIds::kGold && resourceId <= HomeIds::kModificationHammer; }
// The counters' names: texts 5260601 to 5260611.
constexpr int kCounterNames = 5260601;

}  // namespace

Node* resourceIcon(int resourceId, extension::ScrollView* scrollView)
{
  if (isCounter(resourceId)) {
    return Sprite::createWithSpriteFrameName(StringUtils::format("icon_home_res_%d.png", resourceId));
  }
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, resourceId, true, false);
  if (!goods) return nullptr;
  goods->setGoldPoint(true);
  GoodsView* view = GoodsView::create(goods, scrollView);
  if (view) view->registerTouchListener();
  return view;
}

std::string resourceName(int resourceId)
{
  // Counter ids and name texts run in parallel: 93001 gives 5260601 and 93003 gives 5260603, so a
  // new counter needs its text at the matching place.
  if (isCounter(resourceId)) return text(kCounterNames + resourceId - HomeIds::kGold);
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, resourceId, true, false);
  return goods ? goods->getName() : "";
}

bool guideDone(int guideId) { return DataController::getIsFinishGuide(guideId); }

void showGuide(int guideId, const Vec2& worldPoint, std::function<void()> finished)
{
  // An empty function is not handed on; the overload without a callback is called instead.
  if (finished) {
    (void)GuideHooks::showNoviceGuide(guideId, worldPoint, std::move(finished));
  } else {
    GuideHooks::showNoviceGuide(guideId, worldPoint);
  }
}

void afterGuideDelay(Node* node, std::function<void()> step)
{
  // The delay is an action of the node: it pauses while the node is off the stage and is dropped
  // when the node is cleaned up, so the step does not run after that.
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(std::move(step)), nullptr));
}

}  // namespace HomeScreenKit
