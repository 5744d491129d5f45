/*
 * Draws one achievement tile out of a banner, a corner icon, a title and a selection effect. The
 * tile holds a reference on its entity and rebuilds the banner whenever setAchieveEntity is
 * called, so a tile can be reused for another achievement. It copies what it shows at that moment:
 * later changes to the entity appear after the next call.
 */
#include "quests/AchieveView.h"

#include "quests/AchieveEntity.h"
#include "state/GameController.h"

#include "cocos2d/label/Label.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"

#include <new>

namespace {

constexpr const char* kFinishFrame = "ui_noticeboard_banner_achievement_finish.png";
constexpr const char* kNormalFrame = "ui_noticeboard_banner_achievement_normal.png";
constexpr float kIconInset = 6.0f;
constexpr int kIconZOrder = 999;
const cocos2d::Color3B kTitleColour(248, 239, 205);
// The title wraps at this share of the plain banner's width.
constexpr float kTitleWidthShare = 0.84f;

}  // namespace

AchieveView* AchieveView::create()
{
  auto* view = new (std::nothrow) AchieveView();
  if (view && view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

AchieveView::~AchieveView()
{
  if (entity) entity->release();
}

// Reports the finished banner's size whatever the tile shows, so a blank tile still has a size. If
// the frame cannot be made, the last measured size is returned.
const cocos2d::Size& AchieveView::getContentSize() const
{
  if (cocos2d::Sprite* sample = cocos2d::Sprite::createWithSpriteFrameName(kFinishFrame)) tileSize = sample->getContentSize();
  return tileSize;
}

void AchieveView::setAchieveEntity(AchieveEntity* e)
{
  // Retaining before releasing keeps the entity alive when the same one is set again.
  if (e) e->retain();
  if (entity) entity->release();
  entity = e;
  if (banner) {
    banner->removeFromParent();
    banner = nullptr;
  }
  // A null entity leaves the tile blank, as in the unused places of a last row.
  if (!e) return;
  const bool finished = e->curValue >= e->goal;
  banner = cocos2d::Sprite::createWithSpriteFrameName(finished ? kFinishFrame : kNormalFrame);
  addChild(banner, 1);
  const cocos2d::Size size = banner->getContentSize();
  if (finished) {
    auto* icon = cocos2d::Sprite::createWithSpriteFrameName(e->got ? "ui_noticeboard_achievement_icon_finish.png"
                                                                   : "ui_noticeboard_achievement_getreward.png");
    icon->setName("AchieveIcon");
    icon->setPosition(cocos2d::Vec2(size.width - kIconInset, size.height - kIconInset));
    banner->addChild(icon, kIconZOrder);
  }
  auto* title = cocos2d::Label::createWithBMFont("font_text_content.fnt", e->getName(), cocos2d::TextHAlignment::CENTER);
  const int language = GameController::getLanguage();
  // The scale must be set before the wrap width, which is divided by it. A 300 point plain banner
  // at scale 0.5 gives 300 * 0.84 / 0.5 = 504 label units, drawn as 252 points.
  if (language == 0) {
    title->setScale(0.54f);
  } else if (language == 5 || language == 8) {
    title->setScale(0.5f);
    title->setScaleY(0.45f);
  } else {
    title->setScale(0.6f);
  }
  // The share is of the banner as drawn: the label's width is in its own, unscaled points, and the
  // bundle's font is wide enough that an unscaled share breaks words apart.
  title->setWidth(cocos2d::Sprite::createWithSpriteFrameName(kNormalFrame)->getContentSize().width * kTitleWidthShare /
                  title->getScaleX());
  title->setColor(kTitleColour);
  title->setPosition(cocos2d::Vec2(size.width / 2, size.height / 2));
  title->setName("AchieveTitle");
  banner->addChild(title);
}

void AchieveView::setSelected(bool on)
{
  if (selectEffect) {
    selectEffect->removeFromParent();
    selectEffect = nullptr;
  }
  if (!on) return;
  // Played once without looping, and added at order 0 so that it lies behind the banner at order
  // 1.
  selectEffect = spine::SkeletonAnimation::createWithFile("fx_achievementselect.json", "fx_achievementselect.atlas", 1.0f);
  if (!selectEffect) return;
  selectEffect->setAnimation(0, "equipmentchange", false);
  addChild(selectEffect, 0);
}
