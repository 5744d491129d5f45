/*
 * Lays out one reward entry with its goods, name and pick count, and turns taps on plus and minus
 * into calls of the change callback. The cell does not decide whether a pick is allowed:
 * pressButton only reports the wish, and the count moves when addCount is called. A touch arms one
 * button, a drag disarms it, and the release fires whatever is still armed.
 */
#include "bag/ToolPackageCell.h"

#include "bag/ToolPackageGrant.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "ui/LabelFit.h"
#include "ui/SoundController.h"

#include "cocos2d/extension/ScrollView.h"

USING_NS_CC;

namespace {

const Color3B kCountColour(236, 230, 200);
const Color3B kNameColour(54, 41, 10);
constexpr float kIconScale = 0.7f;
constexpr float kScrollSlop = 10.0f;

}  // namespace

ToolPackageCell* ToolPackageCell::create(const std::string& entry, Change change, extension::ScrollView* scroll)
{
  auto* cell = new (std::nothrow) ToolPackageCell();
  if (cell && cell->init(entry, std::move(change), scroll)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

bool ToolPackageCell::init(const std::string& entry, Change change, extension::ScrollView* scroll)
{
  if (!Node::init()) return false;
  _entry = entry;
  _change = std::move(change);
  // A plain pointer that the touch handler uses later, so the scroll view must live as long as the
  // cell takes touches.
  _scroll = scroll;
  setContentSize(Size(kWidth, kHeight));
  // Anchored at its middle, so the cell's position is its centre; the children are still placed
  // from the lower left corner.
  setAnchorPoint(Vec2(0.5f, 0.5f));
  auto* back = Sprite::createWithSpriteFrameName("ui_toolpackage_list.png");
  back->setPosition(kWidth / 2, kHeight / 2);
  addChild(back);
  auto* frame = Sprite::createWithSpriteFrameName("ui_toolpackage_frame.png");
  frame->setPosition(kWidth - 88, kHeight / 2);
  addChild(frame);
  _plus = Sprite::createWithSpriteFrameName("ui_toolpackage_plus.png");
  _plus->setPosition(kWidth - 38, kHeight / 2);
  addChild(_plus);
  _minus = Sprite::createWithSpriteFrameName("ui_toolpackage_less.png");
  _minus->setPosition(kWidth - 142, kHeight / 2);
  addChild(_minus);
  _countLabel = Label::createWithBMFont("font_title.fnt", "0", TextHAlignment::CENTER);
  _countLabel->setColor(kCountColour);
  _countLabel->setScale(0.7f);
  // The label is a child of the frame, so its position counts from the frame's corner, not the
  // cell's.
  _countLabel->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
  frame->addChild(_countLabel);

  // Goods id and count come from the parsed entry, but a missing count also parses as 0. The comma
  // tells the two apart: "1001,0" shows its goods, "1001" leaves the row without icon and name.
  const std::vector<toolpackage::Entry> entries = toolpackage::entriesOf(entry);
  // An entry with a goods id and a count shows its goods, a count of none included.
  if (!entries.empty() && entries.front().goodsId > 0 && entries.front().text.find(',') != std::string::npos) {
    GoodsData* goods =
        EquipmentManager::getInstance()->createGoodsData(1, entries.front().goodsId, true, false);
    if (goods) {
      // Only goods that are not equipment are given the entry's count.
      if (!goods->isEquipment()) {
        goods->setHaveNumRaw(entries.front().count);
        goods->setGoldPoint(true);
      }
      if (GoodsView* view = GoodsView::create(goods, scroll)) {
        view->setScale(kIconScale);
        view->setPosition(50, back->getContentSize().height / 2);
        back->addChild(view);
        view->registerTouchListener();
      }
      Label* name = Label::createWithBMFont("font_text_content.fnt", goods->getName(), TextHAlignment::CENTER);
      name->setName("ToolPackageRowName");
      name->setColor(kNameColour);
      name->setScale(kIconScale);
      name->setPosition(152, back->getContentSize().height / 2);
      // Wrapped at its words, smaller where a long word would not fit the line.
      LabelFit::wrapInto(name, Size(134, 42), kIconScale);
      back->addChild(name);
    }
  }

  auto* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    _start = touch->getLocation();
    _armed = 0;
    if (_scroll) {
      const Vec2 inView = _scroll->convertToNodeSpace(_start);
      const Size view = _scroll->getViewSize();
      // Rows scrolled out of the view still exist there, so a touch outside the visible area is
      // refused before the buttons are tested.
      if (inView.x < 0 || inView.y < 0 || inView.x > view.width || inView.y > view.height) return false;
    }
    const Vec2 local = convertToNodeSpace(_start);
    if (_plus->getBoundingBox().containsPoint(local)) _armed = 1;
    else if (_minus->getBoundingBox().containsPoint(local)) _armed = -1;
    // Returning false for a touch on neither button means no move or end event follows for it.
    return _armed != 0;
  };
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    // Ten points of movement count as scrolling. The press stays disarmed even if the finger comes
    // back, since only a new touch arms it.
    if (touch->getLocation().distance(_start) >= kScrollSlop) _armed = 0;
  };
  touches->onTouchEnded = [this](Touch*, Event*) {
    if (_armed != 0) pressButton(_armed);
  };
  // Bound to the background sprite, so touch order follows that sprite's place in the scene.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, back);
  return true;
}

void ToolPackageCell::addCount(int delta)
{
  // Stops at 0: a count of 1 with a delta of -3 gives 0. There is no upper limit here, so the
  // caller has to keep one.
  _count = std::max(0, _count + delta);
  _countLabel->setString(std::to_string(_count));
}

void ToolPackageCell::pressButton(int delta)
{
  // Without a callback the press is ignored, click sound included.
  if (!_change) return;
  SoundController::PlaySoundWithType(kClickSound);
  _change(this, delta);
}
