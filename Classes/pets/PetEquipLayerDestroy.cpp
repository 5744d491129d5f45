#include "bag/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "pets/PetEquipLayer.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const char* const kDestroyFrames[] = {"ui_btn_equipment_destroyitem.png", "ui_btn_equipment_destroyenable.png",
                                      "ui_btn_equipment_destroyconfirm.png"};

Node* makeMark(GoodsView* view)
{
  auto* mark = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
  if (!mark) return nullptr;
  mark->setAnimation(0, "mutiselect", true);
  mark->setPosition(view->getParent()->convertToWorldSpace(view->getPosition()));
  mark->setTag(view->getGoodsData()->getHaveId());
  return mark;
}

}  // namespace

void PetEquipLayer::createDestroyButton(int state)
{
  if (_destroyMenu) _destroyMenu->removeFromParent();
  const char* frame = kDestroyFrames[std::clamp(state, 0, 2)];
  auto* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), pressed, [this](Ref*) { onDestroyClicked(); });
  const Size normal = item->getContentSize();
  pressed->setPosition(Vec2((normal.width - pressed->getBoundingBox().size.width) / 2,
                            (normal.height - pressed->getBoundingBox().size.height) / 2));
  item->setName("PetDestroyButton");
  _destroyMenu = Menu::create(item, nullptr);
  const Size box = _bagBox->getContentSize();
  _destroyMenu->setPosition(_bagBox->getPositionX() + box.width / 2 - normal.width / 2 - 10,
                            _bagBox->getPositionY() + box.height / 2 - normal.height / 2 - 10);
  _destroyMenu->setTag(state);
  addChild(_destroyMenu, 1);
}

void PetEquipLayer::onDestroyClicked()
{
  SoundController::PlaySoundWithType(kClickSound);
  switch (_destroyMenu->getTag()) {
    case kDestroyOff: enterDestroyMode(); break;
    case kDestroyEmpty: exitDestroyMode(); break;
    default: {
      EquipmentManager* manager = EquipmentManager::getInstance();
      const Vector<GoodsData*> chosen = _destroyChoice;
      for (GoodsData* goods : chosen) {
        if (!manager->removeGoods(goods)) cocos2d::log("pets: goods %d was not destroyed", goods->getHaveId());
      }
      if (!chosen.empty()) {
        refreshPetEquipment();
        refreshBag();
      }
      exitDestroyMode();
      break;
    }
  }
}

void PetEquipLayer::enterDestroyMode()
{
  removeSelectEffect();
  _bagBox->showDestroyEffect();
  createDestroyButton(kDestroyEmpty);
  showPetAttributes(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(false);
  _destroyMode = true;
  // Every bag icon can be marked, usable or not.
  for (GoodsView* view : _bagBox->getAdapter()) view->setDisable(false);
}

void PetEquipLayer::exitDestroyMode()
{
  refreshBagDisable();
  _destroyMode = false;
  createDestroyButton(kDestroyOff);
  showPetAttributes(nullptr);
  _detailBox->showGoods(nullptr, 0);
  _detailBox->setClickEnabled(true);
  _bagBox->removeDestroyEffect();
  for (Node* mark : _destroyMarks) mark->removeFromParent();
  _destroyMarks.clear();
  _destroyChoice.clear();
}

bool PetEquipLayer::isGoodsSelected(GoodsData* goods) const
{
  for (GoodsData* chosen : _destroyChoice) {
    if (chosen->getHaveId() == goods->getHaveId()) return true;
  }
  return false;
}

void PetEquipLayer::selectGoods(GoodsView* view)
{
  if (Node* mark = makeMark(view)) {
    _destroyMarks.pushBack(mark);
    addChild(mark, kEffectZOrder);
  }
  _destroyChoice.pushBack(view->getGoodsData());
  createDestroyButton(kDestroyMarked);
}

void PetEquipLayer::unselectGoods(GoodsView* view)
{
  const int haveId = view->getGoodsData()->getHaveId();
  for (Node* mark : _destroyMarks) {
    if (mark->getTag() == haveId) {
      mark->removeFromParent();
      _destroyMarks.eraseObject(mark);
      break;
    }
  }
  for (GoodsData* chosen : _destroyChoice) {
    if (chosen->getHaveId() == haveId) {
      _destroyChoice.eraseObject(chosen);
      break;
    }
  }
  if (_destroyChoice.empty()) createDestroyButton(kDestroyEmpty);
}

void PetEquipLayer::markSelectedOnPage()
{
  for (Node* mark : _destroyMarks) mark->removeFromParent();
  _destroyMarks.clear();
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (!isGoodsSelected(view->getGoodsData())) continue;
    if (Node* mark = makeMark(view)) {
      _destroyMarks.pushBack(mark);
      addChild(mark, kEffectZOrder);
    }
  }
}
