#include "actors/Hero.h"
#include "bag/BagBox.h"
#include "bag/BagEquipLayer.h"
#include "bag/BagRootLayer.h"
#include "bag/BagTouchRules.h"
#include "bag/HeroPanel.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kRaisedZOrder = 999;
// The full-bag refusal of a take-off.
constexpr const char* kBagFullText = "905020";

Rect centredRect(const Vec2& centre, const Size& size)
{
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

// What a double tap on an item does, by its item type.
enum class TapUse { Nothing, UseAndClose, Potion, AskSkillReset, AskRuneReset, Use };

TapUse tapUseOf(int type)
{
  if (type == 2 || type == 3 || type == 6) return TapUse::UseAndClose;
  if (type == 4) return TapUse::Potion;
  if (type == 10) return TapUse::AskSkillReset;
  if (type == 11) return TapUse::AskRuneReset;
  if ((type >= 7 && type <= 9) || (type >= 12 && type <= 18) || type == 24 || type == 25 || (type >= 28 && type <= 30) ||
      (type >= 101 && type <= 106) || (type >= 108 && type <= 115) || type == 500 || type == 600 || type == 800 ||
      type == 900) {
    return TapUse::Use;
  }
  return TapUse::Nothing;
}

}  // namespace

void BagEquipLayer::setTouchedView(GoodsView* view)
{
  if (view) view->retain();
  if (_touchedView) _touchedView->release();
  _touchedView = view;
}

void BagEquipLayer::setLastClickView(GoodsView* view)
{
  if (view == _lastClickView) return;
  if (view) view->retain();
  if (_lastClickView) _lastClickView->release();
  _lastClickView = view;
}

GoodsView* BagEquipLayer::findBagViewAt(const Vec2& point) const
{
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (centredRect(_bagBox->getPosition() + view->getPosition(), view->getIcon()->getContentSize()).containsPoint(point)) {
      return view;
    }
  }
  return nullptr;
}

GoodsView* BagEquipLayer::findPanelViewAt(const Vec2& point) const
{
  for (GoodsView* view : _heroPanel->getAdapter()) {
    if (!view->getParent()) continue;
    if (iconRect(view).containsPoint(point)) return view;
  }
  if (_exclusivePanel && _exclusivePanel->isVisible()) {
    for (GoodsView* view : _exclusiveViews) {
      if (view->getParent() && iconRect(view).containsPoint(point)) return view;
    }
  }
  return nullptr;
}

Rect BagEquipLayer::iconRect(GoodsView* view) const
{
  const Vec2 world = view->getParent()->convertToWorldSpace(view->getPosition());
  const Size size = view->getIcon()->getBoundingBox().size * view->getScale();
  return centredRect(world, size);
}

Rect BagEquipLayer::heroPanelRect() const { return centredRect(_heroPanel->getPosition(), _heroPanel->getContentSize()); }
Rect BagEquipLayer::bagBoxRect() const { return centredRect(_bagBox->getPosition(), _bagBox->getContentSize()); }

bool BagEquipLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _touchMove = _touchStart;
  _largestVertical = 0.0f;
  _firstMove = true;
  _dragging = false;
  setTouchedView(nullptr);
  if (!_destroyMode) {
    GoodsView* view = findBagViewAt(_touchStart);
    _touchFromBag = view != nullptr;
    if (!view) view = findPanelViewAt(_touchStart);
    setTouchedView(view);
  }
  if (_touchedView && !_touchedView->isDisable()) {
    _touchedView->savedPosition = _touchedView->getPosition();
    _touchedView->savedZOrder = _touchedView->getLocalZOrder();
    _touchedView->setLocalZOrder(kRaisedZOrder);
    _bagBox->setLocalZOrder(_touchFromBag ? 2 : 1);
    _heroPanel->setLocalZOrder(_touchFromBag ? 1 : 2);
  }
  scheduleOnce([this](float dt) { onLongPress(dt); }, bagtouch::kLongPress, "BagLongPress");
  return true;
}

void BagEquipLayer::onLongPress(float /*dt*/)
{
  if (!_touchedView || _touchedView->isDisable() || _touchedView->getGoodsData()->getEquipType() == bagtouch::kNeverLifted) {
    return;
  }
  _dragging = true;
  _touchedView->setPositionY(_touchedView->getPositionY() + bagtouch::kLongPressLift);
  showDragHint();
  _firstMove = false;
}

void BagEquipLayer::showDragHint()
{
  unschedule("BagLongPress");
  removeSelectEffect();
  GoodsData* goods = _touchedView->getGoodsData();
  const int slot = HeroPanel::slotOfPart(goods->getPart());
  if (!goods->isWorn() && slot >= 0) {
    Sprite* frame = _heroPanel->getViewArr().at(slot);
    const Vec2 world = frame->getParent()->convertToWorldSpace(frame->getPosition());
    showPointArrow(Vec2(world.x, world.y + frame->getContentSize().height / 2 + 10));
  }
  previewGoodsAttributes(_touchedView);
  showDetail(goods);
}

void BagEquipLayer::showPointArrow(const Vec2& point)
{
  removePointArrow();
  auto* arrow = Sprite::createWithSpriteFrameName("ui_icon_equipment_pointarrow.png");
  arrow->setPosition(point);
  arrow->runAction(RepeatForever::create(Sequence::create(MoveTo::create(0.25f, Vec2(point.x, point.y + 10)),
                                                          MoveTo::create(0.25f, Vec2(point.x, point.y - 10)), nullptr)));
  arrow->setName("BagPointArrow");
  addChild(arrow, kEffectZOrder);
  _pointArrow = arrow;
}

void BagEquipLayer::removePointArrow()
{
  if (!_pointArrow) return;
  _pointArrow->removeFromParent();
  _pointArrow = nullptr;
}

void BagEquipLayer::showSelectEffect(const Vec2& point)
{
  removeSelectEffect();
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
  if (!effect) return;
  effect->setAnimation(0, "equipmentchange", false);
  effect->setPosition(point);
  effect->setName("BagSelectEffect");
  addChild(effect, kEffectZOrder);
  _selectEffect = effect;
}

void BagEquipLayer::removeSelectEffect()
{
  if (!_selectEffect) return;
  _selectEffect->removeFromParent();
  _selectEffect = nullptr;
}

void BagEquipLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  _touchMove = touch->getLocation();
  const float distance = std::abs(_touchStart.y - _touchMove.y);
  _largestVertical = std::max(_largestVertical, distance);
  if (!_touchedView || _touchedView->isDisable()) return;
  if (!_dragging && bagtouch::startsDrag(distance)) _dragging = true;
  if (!_dragging) return;
  GoodsData* goods = _touchedView->getGoodsData();
  if (_firstMove && goods->getEquipType() != bagtouch::kNeverLifted) {
    showDragHint();
    _firstMove = false;
  }
  if (_touchedView->getParent()) {
    _touchedView->setPosition(_touchedView->getParent()->convertToNodeSpace(_touchMove));
  }
  if (_restricted || !goods->isEquipment()) return;
  const Rect icon = iconRect(_touchedView);
  if (!goods->isWorn() && goods->getEquipType() != bagtouch::kNeverLifted) {
    _equipHighlight->setVisible(icon.intersectsRect(_equipHighlight->getBoundingBox()));
    if (_exclusiveHighlight && bagtouch::isExclusivePart(goods->getPart())) {
      _exclusiveHighlight->setVisible(icon.intersectsRect(exclusiveRect()));
    }
  } else if (goods->isWorn()) {
    _bagBox->setHighlightVisible(icon.intersectsRect(bagBoxRect()));
  }
}

void BagEquipLayer::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void BagEquipLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // A used item may close the bag, and this page with it, before the tap is done.
  retain();
  unschedule("BagLongPress");
  removePointArrow();
  _equipHighlight->setVisible(false);
  if (_exclusiveHighlight) _exclusiveHighlight->setVisible(false);
  _bagBox->setHighlightVisible(false);
  if (_touchedView && !_touchedView->isDisable() && _dragging) endDrag(touch);
  _dragging = false;
  if (bagtouch::isTap(_largestVertical)) handleTap(touch->getLocation());
  release();
}

void BagEquipLayer::endDrag(Touch* /*touch*/)
{
  SoundController::PlaySoundWithType(bagtouch::kDropSound);
  GoodsView* view = _touchedView;
  GoodsData* goods = view->getGoodsData();
  auto* equipment = dynamic_cast<EquipmentData*>(goods);
  bagtouch::Drop drop = bagtouch::Drop::Return;
  if (equipment && view->getParent()) {
    bagtouch::DropCase at;
    at.equipment = true;
    at.worn = goods->isWorn();
    at.part = goods->getPart();
    at.equipType = goods->getEquipType();
    Vector<GoodsData*> one;
    one.pushBack(goods);
    at.bagHasRoom = EquipmentManager::getInstance()->hasBagSpaceFor(one);
    at.icon = iconRect(view);
    at.heroPanel = heroPanelRect();
    at.bagBox = bagBoxRect();
    at.exclusiveRow = exclusiveRect();
    at.exclusiveVisible = _exclusivePanel && _exclusivePanel->isVisible();
    drop = bagtouch::decideDrop(at);
  }
  EquipmentManager* manager = EquipmentManager::getInstance();
  switch (drop) {
    case bagtouch::Drop::Equip: {
      const int haveId = goods->getHaveId();
      manager->wearEquipment(equipment, 0);
      saveWorn();
      refreshEquipments();
      refreshBag();
      for (GoodsView* worn : _heroPanel->getAdapter()) {
        if (worn->getGoodsData()->getHaveId() == haveId && worn->getParent()) {
          showSelectEffect(worn->getParent()->convertToWorldSpace(worn->getPosition()));
          showDetail(worn->getGoodsData());
          break;
        }
      }
      setTouchedView(nullptr);
      return;
    }
    case bagtouch::Drop::Exclusive:
      manager->wearEquipment(equipment, bagtouch::kExclusiveWearer);
      saveWorn();
      refreshEquipments();
      refreshBag();
      setTouchedView(nullptr);
      return;
    case bagtouch::Drop::Unequip:
      manager->takeOffEquipment(equipment);
      saveWorn();
      refreshEquipments();
      refreshBag();
      view->removeFromParent();
      setTouchedView(nullptr);
      previewGoodsAttributes(nullptr);
      showDetail(nullptr);
      removeSelectEffect();
      return;
    case bagtouch::Drop::BagFull:
      TipsLayer::createSingle(LocalString::getLocalString(kBagFullText), "", nullptr, "CENTER")->show();
      break;
    default: break;
  }
  view->setPosition(view->savedPosition);
  view->setLocalZOrder(view->savedZOrder);
  if (view->getParent()) showSelectEffect(view->getParent()->convertToWorldSpace(view->getPosition()));
}

void BagEquipLayer::handleTap(const Vec2& point)
{
  GoodsView* tapped = findPanelViewAt(point);
  if (!tapped) tapped = findBagViewAt(point);
  if (tapped) tapped->retain();
  bool closing = false;
  if (tapped && !_destroyMode) {
    showSelectEffect(tapped->getParent()->convertToWorldSpace(tapped->getPosition()));
    previewGoodsAttributes(tapped);
    showDetail(tapped->getGoodsData());
    if (_tapCount == 0) {
      scheduleOnce([this](float) { _tapCount = 0; }, bagtouch::kDoubleTapWindow, "BagTapWindow");
    }
    ++_tapCount;
    if (_lastClickView && _lastClickView->getGoodsData()->getHaveId() == tapped->getGoodsData()->getHaveId() &&
        !tapped->isDisable() && _tapCount == 2) {
      auto* item = dynamic_cast<ItemData*>(tapped->getGoodsData());
      closing = item && tapUseOf(item->getItemType()) == TapUse::UseAndClose;
      useTapped(tapped);
    }
  } else if (tapped) {
    GoodsData* goods = tapped->getGoodsData();
    if (isGoodsSelected(goods)) {
      unselectGoods(tapped);
      previewGoodsAttributes(nullptr);
      showDetail(nullptr);
    } else if (!goods->getLock()) {
      selectGoods(tapped);
      previewGoodsAttributes(tapped);
      showDetail(goods);
    }
  }
  if (!closing) {
    setLastClickView(tapped);
    if (_destroyMode && !bagBoxRect().containsPoint(point)) exitDestroyMode();
  }
  if (tapped) tapped->release();
}

void BagEquipLayer::useTapped(GoodsView* view)
{
  auto* item = dynamic_cast<ItemData*>(view->getGoodsData());
  if (!item) return;
  switch (tapUseOf(item->getItemType())) {
    case TapUse::UseAndClose:
      playUseEffect(view, false);
      item->use([](bool) {}, false);
      closeBag();
      break;
    case TapUse::Potion:
    case TapUse::Use: useTappedItem(view); break;
    case TapUse::AskSkillReset:
    case TapUse::AskRuneReset: {
      view->retain();
      auto* ask = TipsLayer::createNormal(
          LocalString::getLocalString(tapUseOf(item->getItemType()) == TapUse::AskSkillReset ? "700018" : "700127"), "",
          [this, view] { useTappedItem(view); }, nullptr, "CENTER");
      ask->setOnExitCallback([view] { view->release(); });
      ask->setName("BagUseQuestion");
      ask->show();
      break;
    }
    default: break;
  }
}

void BagEquipLayer::useTappedItem(GoodsView* view)
{
  auto* item = dynamic_cast<ItemData*>(view->getGoodsData());
  if (!item) return;
  retain();
  view->retain();
  item->use(
      [this, view](bool used) {
        if (used) {
          view->refreshView();
          playUseEffect(view, false);
          // The count the bag shows comes from the goods model, after the use is saved.
          refreshEquipments();
          refreshBag();
        }
        view->release();
        release();
      },
      false);
}

void BagEquipLayer::playUseEffect(GoodsView* view, bool /*refreshAfter*/)
{
  if (!view->getParent()) return;
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_gaming_itemuse.json", "fx_gaming_itemuse.atlas", 1.0f);
  if (!effect) return;
  effect->setAnimation(0, "animation", false);
  effect->setPosition(view->getParent()->convertToWorldSpace(view->getPosition()));
  effect->setCompleteListener([effect](int, int) { effect->runAction(RemoveSelf::create()); });
  addChild(effect, kEffectZOrder);
}

void BagEquipLayer::closeBag()
{
  if (auto* root = dynamic_cast<BagRootLayer*>(getParent())) root->clickBack();
}
