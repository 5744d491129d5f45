/*
 * Builds one reward cell and turns a tap on it into a claim. init lays out the goods icons, then
 * settles one of three states: locked, receivable or neither; touches are listened for only when
 * there are goods to show. The touch methods share isPressed, which a drag clears, and a claim
 * reports back through LicenseCellTouch::sendRefresh, not by changing the cell itself.
 */
#include "modes/AdventureLicenseEquipCell.h"

#include "modes/AdventureLicenseManager.h"
#include "modes/LicenseCellTouch.h"
#include "modes/LicenseGoods.h"
#include "ui/LocalString.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <new>

USING_NS_CC;

const Rect AdventureLicenseEquipCell::kListWindow(20, 75, 470, 444);

AdventureLicenseEquipCell* AdventureLicenseEquipCell::create(AdventureLicenseData* data, bool isPaidTrack,
                                                             extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) AdventureLicenseEquipCell();
  if (!cell) return nullptr;
  cell->init(data, isPaidTrack, scrollView);
  cell->autorelease();
  return cell;
}

bool AdventureLicenseEquipCell::init(AdventureLicenseData* data, bool paid, extension::ScrollView* view)
{
  Node::init();
  licenseData = data;
  isPaidTrack = paid;
  scrollView = view;
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  bgSprite = Sprite::createWithSpriteFrameName("ui_license_list_bg.png");
  // Icons and marks are children of the scaled sprite, so their positions use its unscaled size g
  // and shrink or grow with it.
  bgSprite->setScale(kWidth / bgSprite->getContentSize().width);
  bgSprite->setPosition(kWidth / 2, kHeight / 2);
  addChild(bgSprite);
  // A cell without goods stays a bare background: it gets no touch listener and can't become
  // receivable.
  if (!data || data->rewards.empty()) return true;
  const Size g = bgSprite->getContentSize();
  int k = 0;
  for (const auto& [goodsId, count] : LicenseGoods::parse(data->rewards, ",", ";")) {
    cocos2d::Node* icon = LicenseGoods::icon(goodsId, count, 0.8f, scrollView);
    if (!icon) continue;
    // k advances only for icons that were made, so a failed one leaves no gap: x runs 48, 112,
    // 176.
    const Vec2 at(48 + 64.0f * static_cast<float>(k++), g.height / 2);
    icon->setPosition(at);
    bgSprite->addChild(icon);
    if (data->received) {
      auto* select = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 0.8f);
      if (select) {
        select->setAnimation(0, "mutiselect", true);
        select->setPosition(at);
        select->setName("ReceivedMark");
        bgSprite->addChild(select);
      }
    }
  }
  AdventureLicenseManager* licence = AdventureLicenseManager::getInstance();
  const Vec2 centre(g.width / 2, g.height / 2);
  // The lock is tested first, so a paid cell isn't receivable while the track is locked, however
  // much experience there is.
  if (paid && licence->getUnlockState() == 0) {
    Sprite* lock = Sprite::createWithSpriteFrameName("ui_license_up_02.png");
    lock->setPosition(centre);
    bgSprite->addChild(lock);
    Label* caption = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(kLockedText)));
    caption->setScale(0.75f);
    caption->setColor(Color3B(255, 241, 211));
    caption->setPosition(centre);
    bgSprite->addChild(caption);
    lockShown = true;
  } else if (licence->exp >= data->exp && !data->received) {
    isReceivable = true;
    Sprite* mark = Sprite::createWithSpriteFrameName("ui_license_up_03.png");
    mark->setPosition(centre);
    bgSprite->addChild(mark);
  }
  LicenseCellTouch::listen(this, bgSprite);
  return true;
}

bool AdventureLicenseEquipCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchBeganPos = touch->getLocation();
  isPressed = LicenseCellTouch::beganInside(this, bgSprite, kListWindow, touchBeganPos);
  return isPressed;
}

void AdventureLicenseEquipCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // Moving back doesn't restore the press; a new touch is needed.
  if (touch->getLocation().distance(touchBeganPos) >= LicenseCellTouch::kMoveLimit) isPressed = false;
}

void AdventureLicenseEquipCell::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!isPressed || !isReceivable) return;
  isPressed = false;
  // The first argument is true for the normal track, hence the negation.
  AdventureLicenseManager::getInstance()->receiveRewardByID(!isPaidTrack, licenseData->level, LicenseCellTouch::sendRefresh);
}
