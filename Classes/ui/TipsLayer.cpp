#include "ui/TipsLayer.h"

#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

const Color3B kTextColour(254, 252, 231);

TextHAlignment alignmentFor(const std::string& name)
{
  if (name == "CENTER") {
    return TextHAlignment::CENTER;
  }
  return name == "RIGHT" ? TextHAlignment::RIGHT : TextHAlignment::LEFT;
}

}  // namespace

TipsLayer* TipsLayer::make(const std::string& content, const std::string& title, Callback onConfirm,
                           Callback onCancel, const std::string& alignment)
{
  auto* layer = new (std::nothrow) TipsLayer();
  if (!layer || !layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->_LAYER_ID = "TipsLayer";
  layer->_content = content;
  layer->_title = title;
  layer->_alignment = alignment;
  layer->_confirmCallback = std::move(onConfirm);
  layer->_cancelCallback = std::move(onCancel);
  layer->autorelease();
  return layer;
}

TipsLayer* TipsLayer::createSingle(const std::string& content, const std::string& title, Callback onConfirm,
                                   const std::string& alignment)
{
  TipsLayer* layer = make(content, title, std::move(onConfirm), nullptr, alignment);
  if (layer) {
    layer->hasCancel = false;
  }
  return layer;
}

TipsLayer* TipsLayer::createNormal(const std::string& content, const std::string& title, Callback onConfirm,
                                   Callback onCancel, const std::string& alignment)
{
  return make(content, title, std::move(onConfirm), std::move(onCancel), alignment);
}

void TipsLayer::setBtVisible(int mode)
{
  hasConfirm = mode == 1 || mode >= 3;
  hasCancel = mode >= 2;
}

void TipsLayer::setButtonStyle(int style)
{
  if (style == kStyleConfirm) {
    _confirmFrame = "ui_tips_btn_ok.png";
    _cancelFrame = "ui_tips_btn_cancel.png";
    _cancelInCorner = false;
  } else if (style == kStyleRetry) {
    _confirmFrame = "ui_tips_btn_retry.png";
    _cancelFrame = "ui_tips_btn_close.png";
    _cancelInCorner = true;
  }
}

void TipsLayer::show()
{
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running) {
    return;
  }
  if (layoutKind == 1) {
    buildMessageLayout();
  } else if (layoutKind == 2) {
    buildGoodsLayout();
  }
  running->addChild(this, kZOrder);
}

void TipsLayer::addVeil()
{
  auto* veil = LayerColor::create(Color4B(0, 0, 0, 150));
  addChild(veil, 0);
  auto* blocker = EventListenerTouchOneByOne::create();
  blocker->setSwallowTouches(true);
  blocker->onTouchBegan = [](Touch*, Event*) { return true; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, veil);
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips_btn.plist");
}

MenuItem* TipsLayer::makeButton(const char* frame, const char* name, const Callback& callback)
{
  auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(frame),
                                      [this, callback](Ref*) { press(callback); });
  item->setName(name);
  return item;
}

void TipsLayer::buildGoodsLayout()
{
  addVeil();
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  GoodsDialogContent content = goodsContent;
  content.hasConfirm = hasConfirm;
  content.hasCancel = hasCancel;
  content.title = _title;
  Menu* confirm = Menu::create(makeButton("ui_tips_btn_ok.png", "ConfirmButton", _confirmCallback), nullptr);
  Menu* cancel = Menu::create(makeButton("ui_tips_btn_cancel.png", "CancelButton", _cancelCallback), nullptr);
  GoodsDialogLayout::build(this, content, confirm, cancel);
}

void TipsLayer::buildMessageLayout()
{
  const Size size = Director::getInstance()->getWinSize();
  addVeil();
  // The large banner holds a title, the message and the buttons; the article strip is the floating tip's.
  auto* panel = Sprite::createWithSpriteFrameName("ui_tips_banner_01.png");
  if (panel) {
    panel->setPosition(size.width / 2, size.height / 2);
    addChild(panel, 2);
  }
  auto* content = Label::createWithBMFont("font_text_content.fnt", _content, alignmentFor(_alignment), 520);
  content->setName("Content");
  content->setColor(kTextColour);
  content->setPosition(size.width / 2, size.height / 2 + 30);
  addChild(content, 22);
  if (!_title.empty()) {
    auto* title = Label::createWithBMFont("font_title.fnt", _title, TextHAlignment::CENTER);
    title->setColor(kTextColour);
    title->setPosition(size.width / 2, size.height / 2 + 150);
    addChild(title, 22);
  }

  Vector<MenuItem*> items;
  auto addButton = [&](const char* frame, const char* name, const Callback& callback) {
    items.pushBack(makeButton(frame, name, callback));
  };
  if (hasConfirm) {
    addButton(_confirmFrame.c_str(), "ConfirmButton", _confirmCallback);
  }
  if (hasCancel && !_cancelInCorner) {
    addButton(_cancelFrame.c_str(), "CancelButton", _cancelCallback);
  }
  auto* menu = Menu::createWithArray(items);
  menu->alignItemsHorizontallyWithPadding(40);
  menu->setPosition(size.width / 2, size.height / 2 - 120);
  addChild(menu, 23);
  if (hasCancel && _cancelInCorner) {
    // A close mark in the panel's top right corner, inside its rim.
    const Size panelSize = panel ? panel->getContentSize() : Size(560, 420);
    MenuItem* close = makeButton(_cancelFrame.c_str(), "CancelButton", _cancelCallback);
    const Size closeSize = close->getContentSize();
    auto* corner = Menu::create(close, nullptr);
    corner->setPosition(size.width / 2 + panelSize.width / 2 - closeSize.width / 2 - 16,
                        size.height / 2 + panelSize.height / 2 - closeSize.height / 2 - 16);
    addChild(corner, 23);
  }
}

void TipsLayer::press(const Callback& callback)
{
  if (_closing) {
    return;
  }
  SoundController::PlaySoundWithType(140);
  setVisible(false);
  if (callback) {
    callback();
  }
  exitTips();
}

void TipsLayer::exitTips()
{
  _closing = true;
  runAction(RemoveSelf::create());
}

void TipsLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("TipsLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) {
    BaseLayer::onKeyReleased(keyCode, event);
    return;
  }
  if (!hasCancel || backKeyDisabled || _closing) {
    return;
  }
  setVisible(false);
  if (_cancelCallback) {
    _cancelCallback();
  }
  exitTips();
}
