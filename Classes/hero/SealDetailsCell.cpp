/*
 * Draws one seal as a small touchable node and turns touches on it into a tooltip or an unlock
 * request. init picks the look once through lookOf and keeps only the ready flag for later, so a
 * change of the album's state needs a new cell. A touch that begins on the cell shows the tooltip
 * and, for a ready seal, arms the unlock. Dragging away disarms it, and a release while still
 * armed calls the callback given to create.
 */
#include "hero/SealDetailsCell.h"

#include "data/ValueLookup.h"
#include "hero/PicturealbumManager.h"
#include "hero/SealCell.h"
#include "state/GameController.h"
#include "ui/FilterSprite.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

constexpr float kDragDistance = 10;

}  // namespace

SealDetailsCell::SealDetailsCell()
{
  setContentSize(Size(44, 48));
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

SealDetailsCell::~SealDetailsCell() = default;

SealDetailsCell* SealDetailsCell::create(paSeal seal, int collected, std::function<void(int)> callback)
{
  auto* cell = new (std::nothrow) SealDetailsCell();
  if (cell && cell->init(seal, collected, std::move(callback))) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// Reaching the stage comes first: with stage 3 and 2 collected the seal is OutOfReach, whatever
// the album says about it. With 3 collected it is Unlocked if already unlocked, Ready if the album
// allows the unlock, and OutOfReach if the album refuses.
SealDetailsCell::Look SealDetailsCell::lookOf(const paSeal& seal, int collected)
{
  const PicturealbumManager* album = PicturealbumManager::getInstance();
  const std::string id = std::to_string(seal.sealId);
  const bool reached = collected >= seal.stage;
  if (reached && !album->isSealUnlocked(id) && album->canUnlockSeal(id)) return Look::Ready;
  if (reached && album->isSealUnlocked(id)) return Look::Unlocked;
  return Look::OutOfReach;
}

const char* SealDetailsCell::readySkin(int album)
{
  switch (album) {
    case 1: return "shoes";
    case 2: return "helmet";
    case 3: return "weapon";
    case 4: return "armor";
    // Entry 5 gets the ring, and so does an id outside 1 to 5.
    default: return "ring";
  }
}

bool SealDetailsCell::init(paSeal seal, int collected, std::function<void(int)> callback)
{
  collectedCount = collected;
  sealId = seal.sealId;
  albumId = seal.albumId;
  onUnlock = std::move(callback);
  std::string icon;
  if (const ValueMap* entry = PicturealbumManager::getInstance()->sealEntry(sealId)) {
    const Value* base = ValueLookup::find(entry, "icon");
    icon = (base ? base->asString() : std::string()) + "_2.png";
  }
  const Look look = lookOf(seal, collected);
  if (look == Look::Ready) {
    // Set before the animation is created, so the seal can still be unlocked by a tap when the
    // animation does not load.
    ready = true;
    auto* button = spine::SkeletonAnimation::createWithFile("ui_picturealbum_seal_button.json", "ui_picturealbum_seal_button.atlas", 1);
    if (button) {
      button->setName("SealReady");
      (void)button->setSkin(readySkin(albumId));
      button->setPosition(22, 24);
      button->setAnimation(0, "idle", true);
      addChild(button);
    }
  } else if (!icon.empty()) {
    FilterSprite* sprite = FilterSprite::createWithSpriteFrameName(icon);
    sprite->setName(look == Look::Unlocked ? "SealUnlocked" : "SealGrey");
    sprite->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2);
    if (look == Look::OutOfReach) sprite->setFilterMat(GameController::getInstance()->getColorMatrix());
    addChild(sprite);
  }
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool SealDetailsCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  touchStart = touch->getLocation();
  armed = false;
  // getBoundingBox is in the parent's space, so the touch must be converted there, and a cell
  // without a parent cannot be hit.
  if (getParent() == nullptr) return false;
  if (!getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()))) return false;
  // Only a ready seal is armed, but the tooltip opens for the other looks too.
  armed = ready;
  showSealTips();
  return true;
}

void SealDetailsCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // Once the finger is 10 or more from its start, the tooltip closes and the unlock is off for the
  // rest of this touch, even if the finger returns.
  if (touch->getLocation().distance(touchStart) >= kDragDistance) {
    armed = false;
    hideSealTips();
  }
}

void SealDetailsCell::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!armed) {
    hideSealTips();
    return;
  }
  // Everything that needs this cell is done before the callback; no member may be used after it.
  armed = false;
  (void)SoundController::PlaySoundWithType(kTapSound);
  // The unlock rebuilds the whole panel, this cell with it.
  if (onUnlock) onUnlock(sealId);
}

void SealDetailsCell::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) { hideSealTips(); }

void SealDetailsCell::showSealTips()
{
  // At most one tooltip exists at a time; a repeated call keeps the open one.
  if (tooltip) return;
  tooltip = Node::create();
  tooltip->setName("SealTips");
  // The tooltip is a child of this cell, so subtracting the cell's own x cancels it out: cells at
  // x 50 and x 200 use 239 and 89 and open their tooltips at the same horizontal place.
  tooltip->setPosition(289 - getPositionX(), getPositionY() + getContentSize().height / 2 + 15);
  addChild(tooltip, 20);
  Sprite* image = Sprite::createWithSpriteFrameName("ui_picturealbum_bg_7.png");
  const Size imageSize = image->getContentSize();
  auto* box = ui::Scale9Sprite::createWithSpriteFrame(
      image->getSpriteFrame(), Rect(10, 10, std::max(1.0f, imageSize.width - 10), std::max(1.0f, imageSize.height - 10)));
  box->setAnchorPoint(Vec2(0.5f, 0));
  tooltip->addChild(box);
  const PictureAlbumData* record = PicturealbumManager::getInstance()->getPictureAlbumDataById(albumId);
  if (record == nullptr) return;
  // SealCell describes the record's current seal, so it gets a copy whose current seal is this
  // one; the album's own record stays unchanged. The member owns the copy because SealCell keeps
  // just a pointer to it.
  tooltipRecord = std::make_unique<PictureAlbumData>(*record);
  tooltipRecord->unlockedSealId = sealId;
  SealCell* cell = SealCell::create(tooltipRecord.get(), true, Color3B(82, 68, 33), 320);
  cell->setName("SealTipsCell");
  cell->setPosition(10, 10);
  box->addChild(cell);
  // With the cell at (10, 10), the extra 20 leaves a margin of 10 on each side.
  box->setContentSize(cell->getContentSize() + Size(20, 20));
}

void SealDetailsCell::hideSealTips()
{
  if (!tooltip) return;
  // The parent holds the tooltip, so removal can free it; the pointer must be cleared for the next
  // showSealTips to build a new one.
  tooltip->removeFromParent();
  tooltip = nullptr;
}
