/*
 * Builds a modal question on a dark panel and reports the answer to a ShopDialogListener. For an
 * amount, touches go through handleSlider to sliderValueAt, which sets the count, and
 * refreshSlider then redraws block, number and price from it. For selling all rubbish the sum is
 * worked out once, while the dialog is built. Each answer closes the panel first, then calls the
 * listener, then takes the layer off its parent.
 */
#include "shop/ShopDialogLayer.h"

#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "shop/ShopDialogListener.h"
#include "shop/ShopIds.h"
#include "shop/ShopTrade.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr int kPanelZ = 10001;
constexpr float kBeginMargin = 40.0f;
constexpr float kDragMarginX = 1000.0f;
constexpr float kDragMarginY = 20000.0f;

Label* numberLabel(const std::string& text) { return Label::createWithBMFont("font-gaming.fnt", text); }

}  // namespace

ShopDialogLayer::ShopDialogLayer(GoodsView* view, bool isBuy, int dialogType, ShopDialogListener* listener,
                                 int unitPrice, std::string priceIcon)
    : _view(view), _isBuy(isBuy), _dialogType(dialogType), _listener(listener), _unitPrice(unitPrice),
      _priceIcon(std::move(priceIcon))
{
}

ShopDialogLayer* ShopDialogLayer::create(GoodsView* view, bool isBuy, int dialogType, ShopDialogListener* listener,
                                         int unitPrice, const std::string& priceIcon)
{
  auto* layer = new ShopDialogLayer(view, isBuy, dialogType, listener, unitPrice, priceIcon);
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool ShopDialogLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "ShopDialogLayer";
  // A type other than kAmountDialog builds the sell-all question; addButtons splits the OK button
  // the same way.
  if (_dialogType == kAmountDialog) {
    initAmountDialog();
  } else {
    initSellAllDialog();
  }
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

ShopDialogLayer::SliderValue ShopDialogLayer::sliderValueAt(float offset, float width, int minCount, int maxCount)
{
  // With one unit to choose from there is no step to divide by, so the minimum is the answer
  // wherever the finger is.
  if (maxCount <= minCount || width <= 0) return {minCount, static_cast<float>(minCount)};
  const float step = width / static_cast<float>(maxCount - minCount);
  float value = std::max(0.0f, offset) / step + static_cast<float>(minCount);
  int count = static_cast<int>(value);
  // An exact half stays down: 2.5 gives 2, and a little more gives 3.
  if (value - static_cast<float>(count) > 0.5f) ++count;
  // Offsets past the ends are normal during a drag, whose touch area is far wider than the line,
  // so count and value are both held at the maximum.
  if (count < minCount) count = minCount;
  if (count > maxCount) count = maxCount;
  value = std::min(value, static_cast<float>(maxCount));
  return {count, value};
}

int ShopDialogLayer::getTotalPrice() const { return _count * _unitPrice; }

void ShopDialogLayer::initAmountDialog()
{
  // Without goods nothing is built, and _panel and _sliderLine stay null, which the touch and
  // slider code tests for.
  if (!_view || !_view->getGoodsData()) return;
  const Size win = Director::getInstance()->getVisibleSize();
  _panel = Node::create();
  _panel->setContentSize(win);
  addChild(_panel, kPanelZ);
  _panel->addChild(LayerColor::create(Color4B(0, 0, 0, 170), win.width, win.height));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  // Its buttons are drawn from the dialogs' button sheet.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
  _banner = Sprite::createWithSpriteFrameName("ui_tips_banner_01.png");
  _banner->setPosition(win.width / 2, win.height / 2);
  _panel->addChild(_banner, 0, 100);
  const float width = _banner->getContentSize().width;

  _sliderLine = Sprite::createWithSpriteFrameName("ui_tips_slide_line.png");
  _sliderLine->setPosition(width / 2, 292);
  _banner->addChild(_sliderLine, 0, 340);
  _sliderBlock = Sprite::createWithSpriteFrameName("ui_tips_slide_block.png");
  // A provisional place in the middle; refreshSlider at the end moves the block to the left end,
  // where the count is 1.
  _sliderBlock->setPosition(_sliderLine->getPosition());
  _banner->addChild(_sliderBlock, 2);
  _minCount = 1;
  _maxCount = _view->getGoodsData()->getHaveNum();
  // The box is in the banner's coordinates, the same space handleSlider converts touches into.
  const Rect line = _sliderLine->getBoundingBox();
  Label* low = numberLabel("1");
  low->setPosition(line.getMinX() - low->getContentSize().width, line.getMidY());
  _banner->addChild(low);
  Label* high = numberLabel(std::to_string(_maxCount));
  high->setPosition(line.getMaxX() + high->getContentSize().width, line.getMidY());
  _banner->addChild(high);

  _amountBox = Sprite::createWithSpriteFrameName("ui_tips_slide_info.png");
  _amountBox->setPosition(width / 2, 350);
  _banner->addChild(_amountBox, 1, 240);
  _amountLabel = numberLabel("1");
  _amountLabel->setPosition(_amountBox->getContentSize().width / 2, _amountBox->getContentSize().height / 2);
  _amountBox->addChild(_amountLabel, 1, 241);

  // Soul fire goods replace the icon the caller passed, while the unit price stays as given.
  if (ShopTrade::isSoulFireGoods(_view->getGoodsData())) _priceIcon = "symbol_soulfire.png";
  _priceIconSprite = Sprite::createWithSpriteFrameName(_priceIcon);
  _banner->addChild(_priceIconSprite, 1, 222);
  _priceLabel = numberLabel("");
  _banner->addChild(_priceLabel, 1, 223);
  addButtons();
  // Has to come last, since it writes to the labels, box and icon made above.
  refreshSlider();
}

void ShopDialogLayer::initSellAllDialog()
{
  const Size win = Director::getInstance()->getVisibleSize();
  _panel = Node::create();
  _panel->setContentSize(win);
  addChild(_panel);
  _panel->addChild(LayerColor::create(Color4B(0, 0, 0, 170), win.width, win.height));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  // Its buttons are drawn from the dialogs' button sheet.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
  _banner = Sprite::createWithSpriteFrameName("ui_tips_banner_01.png");
  _banner->setPosition(win.width / 2, win.height / 2);
  _panel->addChild(_banner, 0, 100);
  const float width = _banner->getContentSize().width;
  // Serves the display alone: handleShopDialogSellAll carries no amount, so the listener gathers
  // its own list. One piece at 30 and four at 5 show +50.
  for (const auto& sale : ShopTrade::rubbish()) _sellAllSum += sale.goods->sell_price * sale.goods->getHaveNum();
  auto* question = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(shop::kTextSellAllQuestion)),
                                           TextHAlignment::CENTER, 550);
  question->setName("question");
  question->setPosition(width / 2, 312);
  _banner->addChild(question);
  _priceIconSprite = Sprite::createWithSpriteFrameName("symbol_gaming_money.png");
  _banner->addChild(_priceIconSprite, 1, 222);
  _priceLabel = numberLabel("+" + std::to_string(_sellAllSum));
  _banner->addChild(_priceLabel, 1, 223);
  placePrice(222);
  addButtons();
}

void ShopDialogLayer::addButtons()
{
  const float width = _banner->getContentSize().width;
  auto* ok = FrameButton::create("ui_tips_btn_ok.png", [this](Ref*) {
    if (_dialogType == kAmountDialog) {
      clickConfirm();
    } else {
      clickSellAllConfirm();
    }
  });
  ok->setName("okButton");
  auto* okMenu = Menu::createWithItem(ok);
  okMenu->setPosition(width / 3, 112);
  _banner->addChild(okMenu, 3);
  auto* cancel = FrameButton::create("ui_tips_btn_cancel.png", [this](Ref*) { clickCancel(); });
  cancel->setName("cancelButton");
  auto* cancelMenu = Menu::createWithItem(cancel);
  cancelMenu->setPosition(width * 2 / 3, 112);
  _banner->addChild(cancelMenu, 3);
}

// Centres icon and price as one group. With a banner 600 wide, a label of 80 and an icon of 40,
// the icon spans 240 to 280 and the label 280 to 360, which is centred on 300. The label's text
// must be set before, as its width decides both places.
void ShopDialogLayer::placePrice(float y)
{
  const float width = _banner->getContentSize().width;
  _priceIconSprite->setPosition(width / 2 - _priceLabel->getContentSize().width / 2, y);
  _priceLabel->setPosition(width / 2 + _priceIconSprite->getContentSize().width / 2, y);
}

void ShopDialogLayer::refreshSlider()
{
  if (!_sliderLine) return;
  _amountLabel->setString(std::to_string(_count));
  const Rect line = _sliderLine->getBoundingBox();
  // With a single unit the step is 0, which keeps the block at the left end.
  const float step = _maxCount > _minCount ? line.size.width / static_cast<float>(_maxCount - _minCount) : 0;
  // Uses the unrounded value, so the block follows the finger instead of jumping between units:
  // value 2.6 with a step of 100 stands 160 from the left end while the number reads 3.
  const float x = line.getMinX() + step * (_countValue - 1);
  _amountBox->setPositionX(x);
  _sliderBlock->setPosition(x, _sliderLine->getPositionY());
  _priceLabel->setString((_isBuy ? "-" : "+") + std::to_string(getTotalPrice()));
  placePrice(222);
}

// A touch has to begin within 40 points of the line to take hold of the slider. Once it has, the
// margins are so large that the finger may wander off the line and still move the block.
void ShopDialogLayer::handleSlider(Touch* touch, bool began)
{
  if (!_sliderLine) return;
  const Rect line = _sliderLine->getBoundingBox();
  const Vec2 point = _banner->convertToNodeSpace(touch->getLocation());
  const float mx = began ? kBeginMargin : kDragMarginX;
  const float my = began ? kBeginMargin : kDragMarginY;
  const Rect wide(line.origin.x - mx, line.origin.y - my, line.size.width + 2 * mx, line.size.height + 2 * my);
  if (!wide.containsPoint(point)) return;
  const SliderValue value = sliderValueAt(point.x - line.origin.x, line.size.width, _minCount, _maxCount);
  _count = value.count;
  // The value is kept at or above the minimum, or the block would be drawn left of the line.
  _countValue = std::max(static_cast<float>(_minCount), value.value);
  refreshSlider();
  if (began) _isDragging = true;
}

bool ShopDialogLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _isDragging = false;
  if (_panel) handleSlider(touch, true);
  // Claims the touch wherever it lands; as the listener swallows claimed touches, what lies
  // beneath the dialog does not react.
  return true;
}

void ShopDialogLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (_panel && _isDragging) handleSlider(touch, false);
}

void ShopDialogLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // The lifting point is applied too, so the count matches where the finger left and not the last
  // move event.
  if (_panel && _isDragging) handleSlider(touch, false);
}

// The count stays as the last move left it, and the next touch clears _isDragging.
void ShopDialogLayer::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) { log("touch cancelled "); }

void ShopDialogLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("ShopDialogLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
    // Stopped here so that the screen underneath does not answer the same key press.
    if (event) event->stopPropagation();
    clickCancel();
    return;
  }
  BaseLayer::onKeyReleased(keyCode, event);
}

// Clearing _sliderLine makes handleSlider and refreshSlider return at once, so a late touch cannot
// reach the removed nodes.
void ShopDialogLayer::close()
{
  if (_panel) _panel->removeFromParent();
  _panel = nullptr;
  _sliderLine = nullptr;
}

void ShopDialogLayer::clickConfirm()
{
  // The listener may take this dialog off its parent or drop its own reference during the call;
  // the extra reference keeps the object valid until release.
  retain();
  close();
  if (_listener) _listener->handleShopDialogConfirm(_count, _isBuy);
  removeFromParent();
  release();
}

void ShopDialogLayer::clickSellAllConfirm()
{
  retain();
  close();
  if (_listener) _listener->handleShopDialogSellAll();
  removeFromParent();
  release();
}

// Cancel button and back key both end here, for either kind of dialog.
void ShopDialogLayer::clickCancel()
{
  retain();
  close();
  if (_listener) _listener->handleShopDialogCancel();
  removeFromParent();
  release();
}
