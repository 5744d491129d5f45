/*
 * Runs a modal dialog in which a slider picks how much of one resource goes towards a delivery
 * record. init builds the frame and refreshView fills it; after that each slider report passes
 * through onSlider to refreshDeliverProgress, which rebuilds just the row of numbers. The methods
 * share _newTotal, the progress the record would reach, and deliver subtracts the record's
 * progress from it to get the amount to pay. Unless the manager refuses, deliver sets _delivered
 * and closes, and closeView runs the callback only when that flag is set.
 */
#include "home/HomeDonateLayer.h"

#include "home/HomeManager.h"
#include "home/HomeScreenKit.h"
#include "state/GameController.h"
#include "ui/BackKey.h"

#include <algorithm>

using namespace cocos2d;
namespace kit = HomeScreenKit;

namespace {

const Color3B kBrown(105, 84, 49);
const Color3B kGreen(0, 201, 0);
constexpr int kDeliveredTip = 514018;
constexpr int kRefusedTip = 700048;
const char* const kSheets[] = {"home_btn_ui.plist", "home_global_ui.plist", "home_outer_ui.plist", "general_icon_item.plist",
                               "general_ui_symbol.plist"};

}  // namespace

HomeDonateLayer* HomeDonateLayer::create(std::shared_ptr<HomeUnlockDeliverData> record, int buildKind, int outsideKind,
                                         std::function<void()> callback)
{
  auto* layer = new (std::nothrow) HomeDonateLayer();
  if (!layer || !layer->init(std::move(record), buildKind, outsideKind, std::move(callback))) {
    // The layer is not in the autorelease pool yet, so a failed init has to be cleaned up by hand;
    // the caller then gets null.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool HomeDonateLayer::init(std::shared_ptr<HomeUnlockDeliverData> record, int buildKind, int outsideKind,
                           std::function<void()> callback)
{
  if (!Layer::init()) return false;
  setName("HomeDonateLayer");
  // The frames must be in the cache before the panel sprite is created by frame name below.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  _record = std::move(record);
  // A null record is accepted: the item id becomes 0, refreshView stops after the heading, and
  // there is neither a slider nor a deliver button.
  _itemId = _record ? _record->itemID : 0;
  _outsideKind = outsideKind;
  _callback = std::move(callback);
  _buildKind = buildKind;
  const Size win = Director::getInstance()->getWinSize();
  addChild(kit::veil());
  _panel = Sprite::createWithSpriteFrameName("ui_outer_build_bg.png");
  _panel->setPosition(win.width / 2, win.height / 2);
  addChild(_panel);

  auto* touches = EventListenerTouchOneByOne::create();
  // Claiming and swallowing every touch keeps the nodes beneath the dialog from reacting while it
  // is open.
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    // The panel's position is in its parent's space, so the touch is converted there before the
    // comparison. Where the finger lifts decides: a release outside the panel closes the dialog
    // without delivering.
    const Vec2 at = _panel->getParent()->convertToNodeSpace(touch->getLocation());
    const Size size = _panel->getContentSize();
    const Rect rect(_panel->getPosition() - Vec2(size.width / 2, size.height / 2), size);
    if (!rect.containsPoint(at)) closeView();
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  BackKey::bind(this, [this] { closeView(); });
  refreshView();
  return true;
}

void HomeDonateLayer::refreshView()
{
  const Size size = _panel->getContentSize();
  if (Node* icon = kit::resourceIcon(_itemId, nullptr)) {
    icon->setScale(0.9f);
    icon->setPosition(175, size.height - 70);
    _panel->addChild(icon);
  }
  Label* name = kit::label(kit::kTextFont, kit::resourceName(_itemId), kit::kDark, 0.85f);
  name->setName("GoodsName");
  name->setAnchorPoint(Vec2(0, 0.5f));
  name->setPosition(226, size.height - 54);
  _panel->addChild(name);
  Label* heading = kit::label(kit::kTextFont, kit::text(514017), kit::kDark, 0.85f);
  heading->setPosition(size.width / 2, size.height - 138);
  _panel->addChild(heading);
  if (!_record) return;

  // Starts one above the recorded progress, matching the slider's lowest value of 1, so the first
  // row already shows a gift of 1.
  _newTotal = _record->progress + 1;
  // Capped by both what is still needed and what is owned: value 100, progress 40 and 25 owned
  // give min(60, 25) = 25. At 0 or below no slider is made, as its range from 1 would be empty.
  _maximum = std::min(_record->value - _record->progress, HomeManager::getInstance()->getResourceCount(_itemId));
  if (_maximum > 0) {
    _slider = GameController::createControlSlider(1, _maximum, [this](int value) { onSlider(value); });
    _slider->setName("DonateSlider");
    _slider->setPosition(size.width / 2, 200);
    _panel->addChild(_slider);
  }
  Label* low = kit::label(kit::kTextFont, "1", kBrown, 0.75f);
  low->setAnchorPoint(Vec2(0, 0.5f));
  low->setPosition(122, 165);
  _panel->addChild(low);
  Label* high = kit::label(kit::kTextFont, std::to_string(_maximum), kBrown, 0.75f);
  high->setName("MaximumLabel");
  high->setAnchorPoint(Vec2(1, 0.5f));
  high->setPosition(444, 162);
  _panel->addChild(high);

  MenuItemSprite* button = kit::frameButton("ui_btn_outer_deliver.png", "ui_btn_outer_deliver.png", [this] { deliver(); });
  button->setName("DeliverButton");
  Menu* menu = Menu::create(button, nullptr);
  menu->setPosition(size.width / 2, 72);
  _panel->addChild(menu);
  // Comes after _maximum is set, because the amount label's place depends on it.
  refreshDeliverProgress();
}

void HomeDonateLayer::onSlider(int value)
{
  // The slider reports the amount given, not the total: with progress 40, a value of 25 makes
  // _newTotal 65.
  _newTotal = value + (_record ? _record->progress : 0);
  refreshDeliverProgress();
}

// Maps 1..maximum linearly onto 0..kBarWidth: for a maximum of 25, value 1 gives 0, 13 gives 12/24
// * 326 = 163 and 25 gives 326. A maximum of 1 would divide by zero that way, so it uses
// value/maximum and puts the value 1 at the full width.
float HomeDonateLayer::amountOffset(int value, int maximum)
{
  if (maximum <= 0) return 0;
  if (maximum > 1) return float(value - 1) / float(maximum - 1) * kBarWidth;
  return float(value) / float(maximum) * kBarWidth;
}

void HomeDonateLayer::refreshDeliverProgress()
{
  // The old row goes with all its labels, so repeated slider reports don't pile them up. The
  // pointer owns nothing; the panel keeps the row alive.
  if (_progressRow) _progressRow->removeFromParent();
  _progressRow = Node::create();
  _progressRow->setName("ProgressRow");
  _panel->addChild(_progressRow);
  if (!_record) return;
  const Size size = _panel->getContentSize();
  std::string heading;
  if (_outsideKind == kBuilding) heading = kit::text(514019) + ":";
  if (_outsideKind == kVillaUnlock || _outsideKind == kDockUnlock) heading = kit::text(514020) + ":";
  Label* a = kit::label(kit::kTextFont, heading, kit::kDark, 0.75f);
  a->setName("Heading");
  a->setAnchorPoint(Vec2(0, 0.5f));
  a->setPosition(226, size.height - 85);
  Label* b = kit::label(kit::kTextFont, std::to_string(_newTotal), _record->progress < _newTotal ? kGreen : kit::kDark, 0.75f);
  b->setName("NewTotal");
  b->setAnchorPoint(Vec2(0, 0.5f));
  // The content size ignores the label's scale, so it is multiplied in: a heading 100 wide at
  // scale 0.75 puts the next label at 226 + 75 + 2 = 303.
  b->setPosition(a->getPositionX() + a->getContentSize().width * a->getScale() + 2, a->getPositionY());
  Label* c = kit::label(kit::kTextFont, "/" + std::to_string(_record->value), kit::kDark, 0.75f);
  c->setAnchorPoint(Vec2(0, 0.5f));
  c->setPosition(b->getPositionX() + b->getContentSize().width * b->getScale() + 2, a->getPositionY());
  const int amount = _newTotal - _record->progress;
  Label* amountLabel = kit::label(kit::kTextFont, std::to_string(amount), kBrown, 0.75f);
  amountLabel->setName("AmountLabel");
  // The offset runs from 0 to 326, so the label moves between x 119 and 445.
  amountLabel->setPosition(119 + amountOffset(amount, _maximum), 238);
  for (Label* label : {a, b, c, amountLabel}) _progressRow->addChild(label);
}

void HomeDonateLayer::deliver()
{
  kit::playButtonSound();
  // Keeps a zero or negative amount from reaching the manager; the dialog then stays open.
  if (!_record || _record->progress >= _newTotal) return;
  const int amount = _newTotal - _record->progress;
  HomeManager* home = HomeManager::getInstance();
  // The decoration and furniture kinds deliver nothing and close as a delivery does.
  bool paid = true;
  switch (_outsideKind) {
    case kBuilding: paid = home->donateExp(_buildKind, _itemId, amount); break;
    case kVillaUnlock: paid = home->donateHouseUnlock(_itemId, amount); break;
    case kDockUnlock: paid = home->donateDockUnlock(_itemId, amount); break;
    default: break;
  }
  // A payment the manager refused records nothing: it is told, and the dialog stays.
  if (!paid) {
    kit::tip(kRefusedTip);
    return;
  }
  kit::tip(kDeliveredTip);
  // Must be set before closeView, which reads it to decide on the callback.
  _delivered = true;
  closeView();
}

void HomeDonateLayer::closeView()
{
  // The callback may rebuild the caller's list; keep this dialog alive until it is removed.
  retain();
  // If the callback has already taken the dialog off its parent, the removeFromParent below finds
  // no parent and does nothing.
  if (_delivered && _callback) _callback();
  removeFromParent();
  release();
}
