/*
 * Keeps the chosen goods and a looping spine mark for those on the shown page, both matched by
 * have id and not by view. attach has to come first, since setState does nothing without an owner
 * and a grid. add and remove change choice and marks together and switch the button's state, while
 * markPage rebuilds the marks alone, so a choice outlives a page turn.
 */
#include "items/DestroySelection.h"

#include "items/BagBox.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

USING_NS_CC;

namespace {

const char* const kButtonFrames[] = {"ui_btn_equipment_destroyitem.png", "ui_btn_equipment_destroyenable.png",
                                     "ui_btn_equipment_destroyconfirm.png"};

}  // namespace

DestroySelection::DestroySelection(std::string buttonName, int markZOrder)
    : _buttonName(std::move(buttonName)), _markZOrder(markZOrder)
{
}

void DestroySelection::attach(Node* owner, BagBox* box, std::function<void()> onClicked)
{
  _owner = owner;
  _box = box;
  _onClicked = std::move(onClicked);
}

void DestroySelection::setState(int state)
{
  if (!_owner || !_box) return;
  if (_menu) _menu->removeFromParent();
  // Only the frame index is clamped to 0..2; the menu's tag, which state() reads back, keeps the
  // value as given.
  const char* frame = kButtonFrames[std::clamp(state, kOff, kMarked)];
  auto* pressed = Sprite::createWithSpriteFrameName(frame);
  pressed->setScale(1.1f);
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), pressed, [this](Ref*) {
    if (_onClicked) _onClicked();
  });
  const Size normal = item->getContentSize();
  // The pressed sprite is 1.1 times as large and is shifted to stay centred: for a frame 100 wide
  // the offset is (100 - 110) / 2 = -5.
  pressed->setPosition(Vec2((normal.width - pressed->getBoundingBox().size.width) / 2,
                            (normal.height - pressed->getBoundingBox().size.height) / 2));
  item->setName(_buttonName);
  _menu = Menu::create(item, nullptr);
  const Size box = _box->getContentSize();
  _menu->setPosition(_box->getPositionX() + box.width / 2 - normal.width / 2 - 10,
                     _box->getPositionY() + box.height / 2 - normal.height / 2 - 10);
  _menu->setTag(state);
  _owner->addChild(_menu, 1);
}

bool DestroySelection::contains(const GoodsData* goods) const
{
  return std::any_of(_choice.begin(), _choice.end(),
                     [goods](GoodsData* chosen) { return chosen->getHaveId() == goods->getHaveId(); });
}

void DestroySelection::add(GoodsView* view)
{
  addMark(view);
  _choice.pushBack(view->getGoodsData());
  setState(kMarked);
}

void DestroySelection::remove(GoodsView* view)
{
  const int haveId = view->getGoodsData()->getHaveId();
  for (Node* mark : _marks) {
    if (mark->getTag() == haveId) {
      // _marks still retains the mark after it leaves its parent, so the pointer stays valid for
      // eraseObject. Erasing invalidates the loop's iterators, which is why the break must follow.
      mark->removeFromParent();
      _marks.eraseObject(mark);
      break;
    }
  }
  for (GoodsData* chosen : _choice) {
    if (chosen->getHaveId() == haveId) {
      _choice.eraseObject(chosen);
      break;
    }
  }
  if (_choice.empty()) setState(kEmpty);
}

void DestroySelection::markPage()
{
  for (Node* mark : _marks) mark->removeFromParent();
  _marks.clear();
  if (!_box) return;
  for (GoodsView* view : _box->getAdapter()) {
    if (contains(view->getGoodsData())) addMark(view);
  }
}

void DestroySelection::clear()
{
  for (Node* mark : _marks) mark->removeFromParent();
  _marks.clear();
  _choice.clear();
}

void DestroySelection::addMark(GoodsView* view)
{
  if (!_owner) return;
  auto* mark = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
  // If the effect can't be loaded the goods is still chosen, just without a mark.
  if (!mark) return;
  mark->setAnimation(0, "mutiselect", true);
  mark->setPosition(view->getParent()->convertToWorldSpace(view->getPosition()));
  mark->setTag(view->getGoodsData()->getHaveId());
  _marks.pushBack(mark);
  _owner->addChild(mark, _markZOrder);
}
