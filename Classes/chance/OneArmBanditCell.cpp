/*
 * Builds one ring place from its row in the manager's treasure list and drives the selection frame
 * over it. showOnce gives a short fade as the light passes, and showFlashing blinks the frame and
 * reports back when done. Once a cell has flashed, _flashing stays set, so later passes only play
 * the step sound and leave the frame lit. Taps matter on the jackpot place alone, which calls an
 * opener shared by all cells.
 */
#include "chance/OneArmBanditCell.h"

#include "chance/OneArmBanditManager.h"
#include "data/ValueLookup.h"
#include "chance/PrizeIcon.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

constexpr float kTapSlop = 10.0f;
constexpr int kClickSound = 140;

// The function's static is built on first use, so the opener can be set before a cell exists.
// Setter and tap handler reach the same object through the reference.
std::function<void()>& shopOpener()
{
  static std::function<void()> opener;
  return opener;
}

}  // namespace

void OneArmBanditCell::setShopOpener(std::function<void()> opener) { shopOpener() = std::move(opener); }

OneArmBanditCell* OneArmBanditCell::create(const std::string& id)
{
  auto* cell = new (std::nothrow) OneArmBanditCell();
  if (!cell) return nullptr;
  cell->init(id);
  cell->autorelease();
  return cell;
}

OneArmBanditCell::~OneArmBanditCell() = default;

bool OneArmBanditCell::init(const std::string& id)
{
  Node::init();
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _id = id;
  const cocos2d::ValueMap& reels = OneArmBanditManager::getInstance()->getTreasureList();
  // Without a row the numbers stay 0 and the rare mark stays off, and the cell is still built.
  if (const cocos2d::ValueMap* row = ValueLookup::findMap(&reels, id)) {
    _itemId = ValueLookup::intAt(*row, "itemID");
    _amount = ValueLookup::intAt(*row, "amount");
    _rareMark = ValueLookup::intAt(*row, "rareMark") != 0;
    _rate = ValueLookup::intAt(*row, "rate");
  }
  const bool jackpot = id == OneArmBanditManager::kJackpotId;
  _background = Sprite::createWithSpriteFrameName(jackpot ? "ui_turntable_bg_03.png" : "ui_turntable_bg_02.png");
  const Size size = _background->getContentSize();
  setContentSize(size);
  _background->setPosition(size / 2);
  addChild(_background);
  if (jackpot) {
    Sprite* gold = Sprite::createWithSpriteFrameName("ui_turntable_gold_02.png");
    gold->setPosition(size / 2);
    addChild(gold);
    Label* caption = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(kJackpotText)));
    caption->setScale(0.65f);
    caption->setColor(Color3B(249, 241, 214));
    caption->setPosition(size.width / 2, 20);
    addChild(caption);
    _jackpot = true;
  } else if (Node* icon = PrizeIcon::create(_itemId, _amount)) {
    icon->setPosition(size / 2);
    addChild(icon);
  }
  if (_rareMark) {
    Sprite* rare = Sprite::createWithSpriteFrameName("ui_turntable_btn_rare.png");
    // Half its own size from the left and top edges puts the mark flush in the corner: 40 by 30 in
    // a cell 100 high stands at (20, 85).
    rare->setPosition(rare->getContentSize().width / 2, size.height - rare->getContentSize().height / 2);
    addChild(rare);
  }
  _selection = Sprite::createWithSpriteFrameName(jackpot ? "ui_turntable_selected_03.png" : "ui_turntable_selected_02.png");
  _selection->setPosition(size / 2);
  _selection->setVisible(false);
  addChild(_selection);

  auto* listener = EventListenerTouchOneByOne::create();
  // A touch taken here still travels on, so the wheel layer behind can handle it too.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = CC_CALLBACK_2(OneArmBanditCell::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(OneArmBanditCell::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(OneArmBanditCell::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

bool OneArmBanditCell::contains(const Vec2& world) const
{
  // The bounding box is in the parent's space, so the point is converted there; without a parent
  // nothing is hit.
  return getParent() && getBoundingBox().containsPoint(getParent()->convertToNodeSpace(world));
}

bool OneArmBanditCell::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  _tapArmed = contains(touch->getLocation());
  // Returning false means no moved or ended call follows for this touch.
  return _tapArmed;
}

void OneArmBanditCell::onTouchMoved(Touch* touch, Event*)
{
  // A drag of 10 or more disarms for good; sliding back does not arm the tap again.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tapArmed = false;
}

void OneArmBanditCell::onTouchEnded(Touch* touch, Event*)
{
  if (!_tapArmed) return;
  _tapArmed = false;
  // Tested again at the end, since a finger can leave the cell within the slop.
  if (_jackpot && contains(touch->getLocation())) {
    SoundController::PlaySoundWithType(kClickSound);
    if (shopOpener()) shopOpener()();
  }
}

void OneArmBanditCell::setSelected(bool lit)
{
  // showOnce's fade ends at opacity 0, so lighting must restore it or the frame would stay
  // invisible.
  if (lit) _selection->setOpacity(255);
  _selection->setVisible(lit);
}

void OneArmBanditCell::showOnce()
{
  if (!_flashing) {
    setSelected(true);
    _selection->runAction(Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this] { setSelected(false); }), nullptr));
  }
  SoundController::PlaySoundWithType(kStepSound);
}

void OneArmBanditCell::showFlashing(std::function<void()> callback)
{
  _flashing = true;
  stopAllActions();
  // A fade left from showOnce would dim the frame and hide it in the middle of the blinking.
  _selection->stopAllActions();
  _selection->setOpacity(255);
  auto show = [this] { setSelected(true); };
  auto hide = [this] { _selection->setVisible(false); };
  // Hides at 0.1, 0.3 and 0.5 s and shows at 0.2, 0.4 and 0.6 s, where the frame stays lit.
  runAction(Sequence::create(DelayTime::create(kFlashStep), CallFunc::create(hide), DelayTime::create(kFlashStep),
                             CallFunc::create(show), DelayTime::create(kFlashStep), CallFunc::create(hide),
                             DelayTime::create(kFlashStep), CallFunc::create(show), DelayTime::create(kFlashStep),
                             CallFunc::create(hide), DelayTime::create(kFlashStep),
                             CallFunc::create([show, callback] {
                               // The frame is lit before the callback, which can rebuild the ring
                               // and drop this cell.
                               show();
                               if (callback) callback();
                             }),
                             nullptr));
  SoundController::PlaySoundWithType(_jackpot ? kJackpotFlashSound : kFlashSound);
}
