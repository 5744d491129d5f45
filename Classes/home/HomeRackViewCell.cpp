/*
 * Draws one rack's card and turns taps on it into the owner's callback. init stores the rack,
 * builds three lasting sprites and calls refreshView, which clears the card sprite and draws its
 * content anew from the rack. The subclass picks the goods in displayedGoods and draws them in
 * drawContent. The callback can lead back to setRack and refreshView, so one redraw can run inside
 * another. setRack alone changes nothing on screen until refreshView follows.
 */
#include "home/HomeRackViewCell.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"

#include <algorithm>

using namespace cocos2d;
namespace kit = HomeScreenKit;

const Color3B HomeRackViewCell::kDarkBrown(57, 41, 10);
const Color3B HomeRackViewCell::kBrown(105, 84, 49);

HomeRackViewCell::HomeRackViewCell()
{
  setContentSize(Size(213, 307));
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

HomeRackViewCell::~HomeRackViewCell() = default;

// equipMap leads from goods id to the piece on display, 0 for none: the values 0, 17 and 42 count
// as 2.
int HomeRackViewCell::displayedOf(const HomeEquipmentDisplayRackData& rack)
{
  return int(std::count_if(rack.equipMap.begin(), rack.equipMap.end(), [](const auto& piece) { return piece.second != 0; }));
}

bool HomeRackViewCell::init(HomeManager::RackPtr rack, Callback callback)
{
  setName("RackCard");
  // Rack and callback must be set before refreshView, which reads the one and may call the other.
  _rack = std::move(rack);
  _callback = std::move(callback);
  _cardSprite = Sprite::createWithSpriteFrameName("ui_inside_equipment_card02.png");
  const Size size = _cardSprite->getContentSize();
  setContentSize(size);
  _cardSprite->setPosition(size.width / 2, size.height / 2);
  addChild(_cardSprite);
  _highlight = Sprite::createWithSpriteFrameName("ui_inside_equipment_card03.png");
  _highlight->setPosition(size.width / 2, size.height / 2);
  // Lies behind the card sprite, the cover on top. Both are its siblings, not children, so the
  // clearing in refreshView leaves them in place.
  addChild(_highlight, -1);
  _cover = Sprite::createWithSpriteFrameName("ui_inside_equipment_black.png");
  _cover->setPosition(size.width / 2, size.height / 2);
  addChild(_cover, 9999);
  refreshView();
  setSelectState(_selectState);
  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = CC_CALLBACK_2(HomeRackViewCell::onTouchBegan, this);
  touches->onTouchMoved = CC_CALLBACK_2(HomeRackViewCell::onTouchMoved, this);
  touches->onTouchEnded = CC_CALLBACK_2(HomeRackViewCell::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

std::vector<GoodsData*> HomeRackViewCell::pieces(bool& preview) const
{
  std::vector<GoodsData*> list;
  for (const auto& [goodsId, haveId] : _rack->equipMap) {
    if (GoodsData* goods = displayedGoods(goodsId)) list.push_back(goods);
  }
  // Preview means no piece came back as displayed; the second pass then lists a goods for each id,
  // leaving out those that could not be created.
  preview = list.empty();
  if (preview) {
    for (const auto& [goodsId, haveId] : _rack->equipMap) {
      if (GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, goodsId, true, true)) list.push_back(goods);
    }
  }
  return list;
}

void HomeRackViewCell::refreshView()
{
  _cardSprite->removeAllChildren();
  // The old button went with the children, so its pointer is dropped before anything can use it.
  _hangButton = nullptr;
  bool preview = false;
  const std::vector<GoodsData*> shown = pieces(preview);
  _preview = preview;
  const int guide = drawContent(shown, preview);
  const Size size = _cardSprite->getContentSize();
  _hangButton = Sprite::createWithSpriteFrameName("ui_home_up_02.png");
  _hangButton->setName("HangButton");
  _hangButton->setAnchorPoint(Vec2::ZERO);
  _hangButton->setPosition(143, 120);
  _cardSprite->addChild(_hangButton);
  Sprite* hook = Sprite::createWithSpriteFrameName("ui_home_hook.png");
  hook->setName("hookSp");
  hook->setPosition(_hangButton->getContentSize().width / 2, _hangButton->getContentSize().height / 2);
  _hangButton->addChild(hook);
  _hangButton->setVisible(!preview);
  hook->setVisible(!preview);
  if (_rack->isShow) {
    if (preview) {
      // A hung rack with nothing left on it is taken down.
      if (_callback) _callback(this, true);
      // The callback may already have redrawn this card and replaced the button, so this pass must
      // stop here.
      return;
    }
    hook->setVisible(true);
  } else {
    hook->setVisible(false);
  }
  if (_hangButton->isVisible()) {
    Sprite* button = _hangButton;
    // init gets here before the layer has placed the card, so the world position is worked out 0.1
    // seconds later.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this, button, guide] {
                                 const Vec2 at = convertToWorldSpace(Vec2::ZERO) + button->getPosition() +
                                                 Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2);
                                 kit::showGuide(guide, at);
                               }),
                               nullptr));
  }
  if (_rack->canPlace) {
    Sprite* mark = Sprite::createWithSpriteFrameName("fx-firstchargeget-hint2.png");
    mark->setName("NewMark");
    mark->setPosition(size.width - 30, size.height - 30);
    _cardSprite->addChild(mark);
  }
}

void HomeRackViewCell::setSelectState(int state)
{
  _selectState = state;
  _highlight->setVisible(state == kSelected);
  _cover->setVisible(state == kDimmed);
}

bool HomeRackViewCell::onTouchBegan(Touch* touch, Event*) { return _tap.beginOn(this, touch->getLocation()); }

void HomeRackViewCell::onTouchMoved(Touch* touch, Event*) { _tap.move(touch->getLocation()); }

void HomeRackViewCell::onTouchEnded(Touch* touch, Event*)
{
  if (!_tap.end()) return;
  // card, container, scroll container, scroll view
  Node* scroll = getParent() ? getParent()->getParent() : nullptr;
  scroll = scroll ? scroll->getParent() : nullptr;
  auto* list = dynamic_cast<extension::ScrollView*>(scroll);
  // The layer switches the grid off during a touch that began on its open panel, so a card beneath
  // the panel ignores the tap.
  if (!list || !list->isTouchEnabled()) return;
  const Vec2 inList = list->getParent()->convertToNodeSpace(touch->getLocation());
  // Cards scrolled out of view keep their boxes, so the tap must also fall inside the visible part
  // of the list.
  if (!Rect(list->getPosition(), list->getViewSize()).containsPoint(inList)) return;
  const Vec2 at = getParent()->convertToNodeSpace(touch->getLocation());
  if (_hangButton && _hangButton->isVisible()) {
    Rect button = _hangButton->getBoundingBox();
    // The button's box is in card coordinates, the tap in the container's: a card box starting at
    // (14, -314) moves the button's corner from (143, 120) to (157, -194).
    button.origin += getBoundingBox().origin;
    if (button.containsPoint(at)) {
      kit::playButtonSound();
      if (_callback) _callback(this, true);
      return;
    }
  }
  // Reached only when no visible button was hit, so one tap gives one callback.
  if (getBoundingBox().containsPoint(at)) {
    kit::playButtonSound();
    if (_callback) _callback(this, false);
  }
}
