/*
 * Queues achievement banners and plays them one at a time over the running scene. showAchieveView
 * only prepares a view and appends it to _queue; doShowAchieveFunc first clears out finished
 * views, then starts the front one if it has not started yet. The flags started and finished on
 * each view carry its state from one call to the next, and kPopupTag lets the later call find the
 * animation again.
 */
#include "quests/AchievementManager.h"
#include "quests/ShowAchieveView.h"
#include "ui/SoundController.h"
#include "ui/TopBanners.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"

namespace {

constexpr int kBannerZOrder = 999;
constexpr int kGuideSound = 109;
const cocos2d::Color3B kNameColour(235, 201, 110);
constexpr const char* kNameSlot = "text_achievement";

}  // namespace

void AchievementManager::showAchieveView(AchieveEntity* entity)
{
  if (!entity) return;
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_checkpoint.json", "fx_checkpoint.atlas", 1.0f);
  ShowAchieveView* view = ShowAchieveView::create();
  if (!view) return;
  if (effect) {
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    effect->setPosition(cocos2d::Vec2(window.width / 2, window.height / 2 + TopBanners::kRise));
    effect->setName(TopBanners::kAchievementName);
    // The slot's node follows its bone, colour and alpha as the banner plays.
    if (cocos2d::Node* slot = effect->getMountNode(kNameSlot)) {
      auto* name = cocos2d::Label::createWithBMFont("font_text_content.fnt", entity->getName(), cocos2d::TextHAlignment::LEFT);
      name->setName("AchievementName");
      name->setScale(0.8f);
      name->setColor(kNameColour);
      slot->addChild(name);
    }
    effect->setTag(kPopupTag);
    view->addChild(effect);
  }
  _queue.pushBack(view);
}

void AchievementManager::removeFinishedViews()
{
  // Collected first, because erasing from _queue while looping over it would break the iteration.
  std::vector<ShowAchieveView*> done;
  for (ShowAchieveView* view : _queue) {
    // A started view without a parent has lost its scene and may never complete; counting it as
    // done keeps it from blocking the queue.
    if (view->finished || (view->started && !view->getParent())) done.push_back(view);
  }
  for (ShowAchieveView* view : done) {
    view->removeFromParentAndCleanup(true);
    _queue.eraseObject(view);
  }
}

void AchievementManager::doShowAchieveFunc(float)
{
  removeFinishedViews();
  if (_queue.empty()) return;
  ShowAchieveView* view = _queue.front();
  if (view->started) return;
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  // The view is not marked as started yet, so a later call tries it again.
  if (!scene) return;
  view->started = true;
  auto* effect = dynamic_cast<spine::SkeletonAnimation*>(view->getChildByTag(kPopupTag));
  if (effect && effect->setAnimation(0, "achievement", false)) {
    effect->setEventListener([](int, spine::spEvent* event) {
      if (event && event->data && event->data->name == "guide") SoundController::PlaySoundWithType(kGuideSound);
    });
    effect->setCompleteListener([view](int, int) { view->finished = true; });
  } else {
    // With no animation running no complete listener will fire, so the view is finished at once
    // and the next call removes it.
    view->finished = true;
  }
  scene->addChild(view, kBannerZOrder);
  // Below a check-point banner that is still showing.
  if (effect) TopBanners::place(effect);
}
