/*
 * Shows one drawing as a card with a quality frame, icon, name, selection frame and, while the
 * drawing is not activated, a cover telling how to unlock it. The touch handlers work as a chain:
 * onTouchBegan records where the touch landed, onTouchMoved cancels it after too much travel, and
 * onTouchEnded acts on what is left. Depending on the drawing's state, a tap offers a purchase,
 * points to the shop or calls the owner's callback. The card keeps a plain pointer to the drawing
 * record, which must outlive it.
 */
#include "runeblocks/TetrisDrawingView.h"

#include "data/HeaderStringConstants.h"
#include "runeblocks/DrawingData.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/RuneFrames.h"
#include "state/GameController.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <cstdlib>

USING_NS_CC;

namespace {

const Color3B kLight(255, 251, 216);

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* coverLabel(const std::string& caption)
{
  Label* label = Label::createWithBMFont("font_title.fnt", caption);
  label->setColor(kLight);
  label->setScale(0.6f);
  return label;
}

}  // namespace

TetrisDrawingView* TetrisDrawingView::create(DrawingData* drawing, TapCallback onTap, extension::ScrollView* clipView)
{
  auto* view = new (std::nothrow) TetrisDrawingView();
  if (view && view->init(drawing, std::move(onTap), clipView)) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

// Qualities outside 1 to 7 fall back to the first frame, so 0 and 8 both give "box_quality_1.png".
std::string TetrisDrawingView::qualityFrame(int rare)
{
  return "box_quality_" + std::to_string(rare >= 1 && rare <= 7 ? rare : 1) + ".png";
}

bool TetrisDrawingView::init(DrawingData* drawing, TapCallback onTap, extension::ScrollView* clipView)
{
  if (!Node::init()) return false;
  // These sheets must be in the cache before the sprites below are created by frame name.
  for (const char* sheet : {runeframes::kSheet, "general_ui_symbol.plist", "box_quality_sheet.plist", "general_icon_misc.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  _drawing = drawing;
  _onTap = std::move(onTap);
  _clipView = clipView;
  setContentSize(Size(kSide, kSide));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_runeblock_box2.png");
  addChild(_background);
  showView();
  // A card created without a callback gets no listener and is for display only, so the touch
  // handlers can rely on _onTap being set.
  if (_onTap) {
    auto* listener = EventListenerTouchOneByOne::create();
    // The scroll view around the card must also see the touch, or a drag that starts on a card
    // could not scroll it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = CC_CALLBACK_2(TetrisDrawingView::onTouchBegan, this);
    listener->onTouchMoved = CC_CALLBACK_2(TetrisDrawingView::onTouchMoved, this);
    listener->onTouchEnded = CC_CALLBACK_2(TetrisDrawingView::onTouchEnded, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  }
  return true;
}

// Runs once from init. The layers depend on the z orders: the cover (3) hides the name (2), and
// the selection frame (4) stays visible above the cover.
void TetrisDrawingView::showView()
{
  if (!_drawing) return;
  Sprite* quality = Sprite::createWithSpriteFrameName(qualityFrame(_drawing->rare));
  quality->setName("TetrisDrawingQuality");
  quality->setPosition(kSide / 2, kSide / 2 + 7.5f);
  _background->addChild(quality);
  Sprite* icon = Sprite::createWithSpriteFrameName(_drawing->icon);
  icon->setPosition(quality->getContentSize() / 2);
  quality->addChild(icon);
  Label* name = Label::createWithBMFont("font_text_content.fnt", _drawing->name);
  name->setName("TetrisDrawingName");
  name->setColor(Color3B(57, 42, 0));
  name->setScale(0.6f);
  runeframes::fitWidth(name, kSide - 8);
  name->setPosition(_background->getContentSize().width / 2, 15);
  _background->addChild(name, 2);
  _cover = Sprite::createWithSpriteFrameName("ui_runeblock_box3.png");
  _cover->setName("TetrisDrawingCover");
  _cover->setPosition(kSide / 2, kSide / 2);
  _background->addChild(_cover, 3);
  const Size cover = _cover->getContentSize();
  const Vec2 middle(cover.width / 2, cover.height / 2 + 7.5f);
  // Type 1 shows a caption filled with unlockValue, type 3 a fixed caption, and type 2 a diamond
  // with unlockValue as the price. Other types leave the cover blank.
  if (_drawing->unlockType == 1 || _drawing->unlockType == 3) {
    const std::string caption = _drawing->unlockType == 1
                                    ? SafeFormat::fill(text(5193181), {std::to_string(_drawing->unlockValue)})
                                    : text(5193182);
    Label* label = coverLabel(caption);
    label->setName("TetrisDrawingHint");
    runeframes::fitWidth(label, cover.width - 8);
    label->setPosition(middle);
    _cover->addChild(label);
  } else if (_drawing->unlockType == 2) {
    Sprite* diamond = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png");
    diamond->setPosition(middle.x - 18, middle.y);
    _cover->addChild(diamond);
    Label* price = coverLabel(std::to_string(_drawing->unlockValue));
    price->setName("TetrisDrawingPrice");
    price->setAnchorPoint(Vec2(0, 0.5f));
    price->setPosition(diamond->getPositionX() + 25, diamond->getPositionY());
    _cover->addChild(price);
  }
  // The activation state is read only here, so a card made before a purchase keeps its cover until
  // it is replaced.
  _cover->setVisible(_drawing->isActivation == 0);
  _selection = Sprite::createWithSpriteFrameName("ui_runeblock_box5.png");
  _selection->setName("TetrisDrawingSelection");
  _selection->setPosition(kSide / 2, kSide / 2);
  _selection->setVisible(false);
  _background->addChild(_selection, 4);
}

void TetrisDrawingView::setSelected(bool selected)
{
  if (_selection) _selection->setVisible(selected);
}

bool TetrisDrawingView::isSelected() const { return _selection && _selection->isVisible(); }

bool TetrisDrawingView::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // The flags are reset before any early return, so nothing is left over from an earlier touch.
  _touchStart = touch->getLocation();
  _onCard = false;
  _inBand = false;
  if (!getParent()) return false;
  // The bounding box already starts half a side left of and below the position. The background is
  // centred on the node's own origin, another half side further, so the box is shifted to match
  // what is drawn.
  Rect card = getBoundingBox();
  card.origin.x -= getContentSize().width / 2;
  card.origin.y -= getContentSize().height / 2;
  // The band starts at the card's vertical middle and reaches kBandHeight upwards. Only a tap
  // inside it triggers an action; the rest of the card just clicks.
  const Rect band(card.origin.x, card.origin.y + card.size.height / 2, card.size.width, kBandHeight);
  const Vec2 local = getParent()->convertToNodeSpace(touch->getLocation());
  Rect clip;
  if (_clipView) {
    // Clipping affects drawing, not touches, so the visible rectangle is checked by hand. It is in
    // world coordinates and is compared with the raw touch location, while the card's box is in
    // its parent's space.
    const Vec2 origin = _clipView->getParent() ? _clipView->getParent()->convertToWorldSpace(_clipView->getPosition())
                                               : _clipView->getPosition();
    clip = Rect(origin.x, origin.y, _clipView->getViewSize().width, _clipView->getViewSize().height);
  } else {
    const Size win = Director::getInstance()->getWinSize();
    clip = Rect(0, 0, win.width, win.height);
  }
  if (!card.containsPoint(local) || !clip.containsPoint(touch->getLocation())) return false;
  _onCard = true;
  _inBand = band.containsPoint(local);
  return true;
}

void TetrisDrawingView::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // Travel is measured from the starting point, and the flags are not set again if the finger
  // returns, so a scroll drag does not end as a tap.
  if (touch->getLocation().distance(_touchStart) >= runeframes::kTapTravel) {
    _onCard = false;
    _inBand = false;
  }
}

void TetrisDrawingView::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (_onCard) {
    _onCard = false;
    SoundController::PlaySoundWithType(runeframes::kClickSound);
  }
  if (!_inBand || !_drawing) return;
  _inBand = false;
  // The two locked cases return early and so keep the callback from running. A locked type 1
  // drawing has no dialog and goes on to the callback like an unlocked one.
  if (_drawing->isActivation == 0 && _drawing->unlockType == 2) {
    const int price = std::abs(_drawing->unlockValue);
    if (GameController::getInstance()->getDiamond(kSaveDatabaseName) < _drawing->unlockValue) {
      openDialog(text(700028), [] { IapShopPresenter::open(nullptr); });
    } else {
      // The lambda captures the drawing rather than this, because the dialog can outlast the card.
      openDialog(SafeFormat::fill(text(5193183), {std::to_string(price)}), [drawing = _drawing] { buy(drawing); });
    }
    return;
  }
  if (_drawing->isActivation == 0 && _drawing->unlockType == 3) {
    openDialog(text(5193184), [] { IapShopPresenter::openTab(IapShopPresenter::kGiftTab, nullptr); });
    return;
  }
  // The copy keeps the callable alive if the callback removes this card, and for the same reason
  // no member is touched after the call.
  TapCallback onTap = _onTap;
  onTap(this);
}

void TetrisDrawingView::openDialog(const std::string& caption, std::function<void()> confirm)
{
  TipsLayer* dialog = TipsLayer::createNormal(caption, "", std::move(confirm), nullptr, "CENTER");
  if (dialog) dialog->show();
}

// The event goes out only after a successful purchase; the details page listens for it and
// rebuilds its cards.
void TetrisDrawingView::buy(DrawingData* drawing)
{
  // The card may be gone when the dialog is confirmed: the drawing record is the manager's and stays.
  if (!DrawingManager::getInstance()->buyDrawing(drawing, drawing->unlockValue)) return;
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kBoughtEvent);
}
