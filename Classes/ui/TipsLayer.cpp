/*
 * Builds modal dialogs in two steps: a static creator makes the layer and fills its members, then
 * show() turns those members into nodes and adds the layer to the running scene. Pictures, scales,
 * positions and button flags are read while the nodes are built, so they must be set before
 * show(). Button presses and an accepted back key meet in close(), which runs the chosen callback
 * and then exitTips(). One control switch serves the dialogs: it gets false when a goods dialog
 * with a warning is created, and true when a dialog closes with restoreControlOnClose set.
 */
#include "ui/TipsLayer.h"

#include "ui/LocalString.h"
#include "ui/SoundController.h"

USING_NS_CC;

namespace {

const Color3B kTextColour(254, 252, 231);
const char* const kFont = "font_text_content.fnt";
constexpr int kClickSound = 140;
// Must match the length of currencyAmounts, because makeGoods uses it as the bound before writing
// into that array.
constexpr int kCurrencyKinds = 13;
constexpr int kButtonZ = 3;
constexpr int kTextZ = 22;
constexpr float kButtonSpread = 110;
constexpr float kMessageWidth = 550;
constexpr float kMessageHeight = 300;
constexpr float kMessageScale = 0.95f;
constexpr float kButtonDrop = 80;
constexpr float kGoodsPanelScale = 0.82f;
constexpr float kDotInterval = 0.2f;
const char* const kFullTitle = "700050";
const char* const kNotFullTitle = "700067";

const char* const kSheets[] = {
    "ui_tips.plist",         "ui_tips_btn.plist",           "box_quality_sheet.plist",
    "general_icon_item.plist", "general_icon_equipment.plist", "general_icon_equipment_2.plist",
    "general_icon_misc.plist", "general_ui_symbol.plist",     "pet_icon_equipment.plist",
};

struct ButtonImages {
  const char* confirm;
  const char* cancel;
};

// Indexed by the enumBtImage values, so the order of the rows must follow that enum.
const ButtonImages kStyles[] = {
    {"ui_tips_btn_ok.png", "ui_tips_btn_cancel.png"},
    {"ui_tips_btn_go.png", "ui_tips_btn_refuse.png"},
    {"ui_tips_btn_clean.png", "ui_tips_btn_discard.png"},
    {"ui_tips_btn_close.png", "ui_tips_btn_close.png"},
    {"ui_tips_btn_retry.png", "ui_tips_btn_close.png"},
};

// Any name other than CENTER or RIGHT, the empty one included, aligns left.
TextHAlignment alignmentFor(const std::string& name)
{
  if (name == "CENTER") return TextHAlignment::CENTER;
  if (name == "RIGHT") return TextHAlignment::RIGHT;
  return TextHAlignment::LEFT;
}

// Vertical panel scale and message raise for a message of some lines; false leaves both.
bool panelForLines(int lines, bool titled, double& scaleY, double& offsetY)
{
  // A titled panel changes only its height scale; offsetY keeps the value the caller passed in.
  if (titled) {
    if (lines == 1) scaleY = 0.85;
    else if (lines == 0) scaleY = 0.75;
    else return false;
    return true;
  }
  static const double kScales[] = {0.55, 0.68, 0.75, 0.8};
  static const double kOffsets[] = {28, 37, 55, 65};
  if (lines < 1 || lines > 4) return false;
  // Lines count from 1 and the tables from 0: two untitled lines give scale 0.68 and raise 37.
  scaleY = kScales[lines - 1];
  offsetY = kOffsets[lines - 1];
  return true;
}

TipsLayer::ControlSwitch& controlSwitch()
{
  // A local static is built on first use, so the handler can be installed or tested at any time,
  // even before the first dialog exists.
  static TipsLayer::ControlSwitch handler;
  return handler;
}

}  // namespace

void TipsLayer::setControlSwitch(ControlSwitch handler)
{
  controlSwitch() = std::move(handler);
}

TipsLayer::TipsLayer() : visibleSize(Director::getInstance()->getVisibleSize())
{
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

// The result is autoreleased and has no owner yet: the caller must show() it, add it to a parent
// or retain it before the pool drains, or it is freed.
TipsLayer* TipsLayer::make()
{
  auto* layer = new (std::nothrow) TipsLayer();
  if (!layer) return nullptr;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->_LAYER_ID = "TipsLayer";
  layer->autorelease();
  return layer;
}

TipsLayer* TipsLayer::createSingle(const std::string& content, const std::string& title, Callback onConfirm,
                                   const std::string& alignment)
{
  TipsLayer* layer = make();
  if (!layer) return nullptr;
  layer->content = content;
  layer->title = title;
  layer->alignment = alignment;
  layer->confirmCallback = std::move(onConfirm);
  // Besides hiding the button, this makes onKeyReleased ignore the back key.
  layer->hasCancel = false;
  return layer;
}

TipsLayer* TipsLayer::createNormal(const std::string& content, const std::string& title, Callback onConfirm,
                                   Callback onCancel, const std::string& alignment)
{
  TipsLayer* layer = make();
  if (!layer) return nullptr;
  layer->content = content;
  layer->title = title;
  layer->alignment = alignment;
  layer->confirmCallback = std::move(onConfirm);
  layer->cancelCallback = std::move(onCancel);
  return layer;
}

TipsLayer* TipsLayer::createBasis(int buttonMode, const Vec2& scale, bool swallow)
{
  TipsLayer* layer = make();
  if (!layer) return nullptr;
  layer->setBtVisible(buttonMode);
  layer->setBgScale(scale);
  layer->swallowBool(swallow);
  return layer;
}

TipsLayer* TipsLayer::createProgress(const std::string& textId)
{
  TipsLayer* layer = createBasis(0, Vec2(1, 1), true);
  if (!layer) return nullptr;
  const Size window = Director::getInstance()->getWinSize();
  Node* note = layer->makeTipsNode(textId);
  note->setPosition(window.width / 2, window.height / 2);
  // The note is added before show() builds the rest; its z-order of 3 keeps it above the panel,
  // which uiInit adds at 2.
  layer->addChild(note, 3);
  return layer;
}

TipsLayer* TipsLayer::makeGoods(const std::vector<int>& goods, const std::vector<int>& kinds,
                                const std::vector<int>& amounts, const char* titleId)
{
  TipsLayer* layer = make();
  if (!layer) return nullptr;
  layer->layoutKind = 2;
  layer->goods = goods;
  layer->title = LocalString::getLocalString(titleId);
  // Stops at the shorter list. A repeated kind overwrites instead of adding up: kinds {0, 0} with
  // amounts {5, 7} leave 7 for kind 0.
  for (size_t i = 0; i < kinds.size() && i < amounts.size(); ++i) {
    if (kinds[i] >= 0 && kinds[i] < kCurrencyKinds) layer->currencyAmounts[static_cast<size_t>(kinds[i])] = amounts[i];
  }
  layer->backgroundScaleY = kGoodsPanelScale;
  layer->swallowTouches = true;
  return layer;
}

TipsLayer* TipsLayer::createProductShotFull(const std::vector<int>& goods, int gold, int diamonds, Callback onConfirm,
                                            Callback onCancel)
{
  // Gold is currency kind 0 and diamonds kind 1.
  return createNewProductShotFull(goods, {0, 1}, {gold, diamonds}, std::move(onConfirm), std::move(onCancel));
}

TipsLayer* TipsLayer::createNewProductShotFull(const std::vector<int>& goods, const std::vector<int>& kinds,
                                               const std::vector<int>& amounts, Callback onConfirm, Callback onCancel)
{
  // Controls go off as soon as the dialog is created, not when it is shown; exitTips gives them
  // back.
  if (controlSwitch()) controlSwitch()(false);
  TipsLayer* layer = makeGoods(goods, kinds, amounts, kFullTitle);
  if (!layer) return nullptr;
  layer->showWarning = true;
  // Neither branch lets the back key close this dialog: the clean style is not style 0, and the
  // confirm-only mode has no cancel.
  if (onCancel) {
    layer->setBtVisible(4);
    layer->switchBtImage(kStyleClean);
  } else {
    layer->setBtVisible(1);
    layer->switchBtImage(kStyleConfirm);
  }
  layer->setBtCallBack(std::move(onConfirm), std::move(onCancel));
  return layer;
}

TipsLayer* TipsLayer::createNewProductShotNotFull(const std::vector<int>& goods, const std::vector<int>& kinds,
                                                  const std::vector<int>& amounts, Callback onConfirm)
{
  TipsLayer* layer = makeGoods(goods, kinds, amounts, kNotFullTitle);
  if (!layer) return nullptr;
  layer->showWarning = false;
  layer->setBtVisible(1);
  layer->confirmCallback = std::move(onConfirm);
  return layer;
}

TipsLayer* TipsLayer::createProductShotNotFull(const std::vector<int>& goods, int gold, int diamonds,
                                               Callback onConfirm)
{
  return createNewProductShotNotFull(goods, {0, 1}, {gold, diamonds}, std::move(onConfirm));
}

Node* TipsLayer::makeTipsNode(const std::string& textId)
{
  Node* node = Node::create();
  if (auto* circle = spine::SkeletonAnimation::createWithFile("fx_loadingcircle.json", "fx_loadingcircle.atlas", 1)) {
    circle->setAnimation(0, "fx_loadingcircle", true);
    circle->setPosition(0, 70);
    node->addChild(circle);
  }
  waitingText = LocalString::getLocalString(textId);
  Label* label = Label::createWithBMFont(kFont, waitingText, TextHAlignment::LEFT);
  // The width is fixed once from the text without dots, plus 50 for them. With left alignment the
  // words then stay still while the dots come and go.
  label->setWidth(label->getContentSize().width + 50);
  label->setPosition(0, -50);
  // The tag serves as the dot counter: it runs 0, 1, 2, 3 and back to 0, so a full cycle takes 0.8
  // s.
  label->setTag(0);
  label->setName("waitingText");
  node->addChild(label);
  static const char* const kDots[] = {"", ".", "..", "..."};
  // The action holds plain pointers to the dialog and the label. It runs on the label, so it ends
  // with it, but the note must not outlive the dialog that made it.
  auto tick = CallFunc::create([this, label, textId] {
    waitingText = LocalString::getLocalString(textId);
    label->setTag((label->getTag() + 1) % 4);
    label->setString(waitingText + kDots[label->getTag()]);
  });
  label->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kDotInterval), tick, nullptr)));
  return node;
}

void TipsLayer::setBtVisible(int mode)
{
  // Mode 1 gives confirm alone, mode 2 cancel alone, mode 4 both; 0 and negative modes give
  // neither.
  hasConfirm = mode == 1 || mode >= 3;
  hasCancel = mode >= 2;
}

void TipsLayer::switchBtImage(int style)
{
  // Stored even when the style is out of range. Style 9 keeps the current pictures, yet it stops
  // the back key, which works only with style 0.
  buttonStyle = style;
  if (style >= 0 && style < static_cast<int>(std::size(kStyles))) {
    confirmImage = kStyles[style].confirm;
    cancelImage = kStyles[style].cancel;
  }
}

void TipsLayer::setBgScale(const Vec2& scale)
{
  backgroundScaleX = scale.x;
  backgroundScaleY = scale.y;
}

void TipsLayer::setBtCallBack(Callback onConfirm, Callback onCancel)
{
  confirmCallback = std::move(onConfirm);
  cancelCallback = std::move(onCancel);
}

// Call it once per dialog, since each call builds the nodes again. With no running scene the
// dialog gets no parent and goes when its last reference does.
void TipsLayer::show()
{
  if (layoutKind == 1) {
    uiInit();
  } else if (layoutKind == 2) {
    uiInitProductShot();
  }
  if (Scene* running = Director::getInstance()->getRunningScene()) {
    running->addChild(this, kZOrder);
  }
}

bool TipsLayer::addTouchLayer()
{
  touchLayer = LayerColor::create(Color4B(255, 255, 255, 0), visibleSize.width, visibleSize.height);
  touchLayer->setName("touchLayer");
  addChild(touchLayer);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->setSwallowTouches(swallowTouches);
  // The listener is bound to touchLayer and goes away with it. That layer lies at z-order 0, below
  // the buttons, so they are offered a touch first. The swallow flag is copied here, so
  // swallowBool has no effect afterwards.
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, touchLayer);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

Menu* TipsLayer::makeButton(const std::string& frame, const char* name, bool confirm)
{
  Sprite* normal = Sprite::createWithSpriteFrameName(frame);
  Sprite* selected = Sprite::createWithSpriteFrameName(frame);
  if (normal && selected) {
    // The pressed picture grows around the normal one's centre.
    selected->setScale(1.1f);
    const Size size = normal->getContentSize();
    const Size grown = selected->getBoundingBox().size;
    // A 100 wide picture grows to 110 and moves by -5, so it sticks out 5 on each side.
    selected->setPosition((size.width - grown.width) / 2, (size.height - grown.height) / 2);
  }
  auto* item = MenuItemSprite::create(normal, selected, [this, confirm](Ref*) {
    if (confirm) okCallback();
    else cancelCallbackPressed();
  });
  item->setName(name);
  return Menu::create(item, nullptr);
}

void TipsLayer::uiInit()
{
  addTouchLayer();
  contentLabel = Label::createWithBMFont(kFont, content, alignmentFor(alignment));
  // The text starts at the top of a 550 x 300 box centred on its place; the label's own box is
  // only as tall as its lines, hung from that top edge.
  contentLabel->setAnchorPoint(Vec2(0.5f, 1));
  // The width must be set before the lines are counted below, because wrapping decides how many
  // there are. Height 0 lets the label grow with its text.
  contentLabel->setDimensions(kMessageWidth, 0);
  contentLabel->setColor(kTextColour);
  contentLabel->setScale(kMessageScale);
  contentLabel->setName("Content");
  addChild(contentLabel, kTextZ);

  // This must come before the panel is scaled. A matching line count replaces the vertical scale
  // given to setBgScale; other counts, such as five lines, keep it.
  panelForLines(contentLabel->getStringNumLines(), !title.empty(), backgroundScaleY, contentOffsetY);

  background = Sprite::createWithSpriteFrameName(backgroundImage);
  // Stays zero when the panel picture is not found, so dx and dy are zero too and the layout goes
  // by the screen centre alone.
  Size panel;
  if (background) {
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    background->setScale(static_cast<float>(backgroundScaleX), static_cast<float>(backgroundScaleY));
    background->setVisible(backgroundVisible);
    background->setName("background");
    addChild(background, 2);
    panel = background->getContentSize();
  }
  const Vec2 panelAt(visibleSize.width / 2, visibleSize.height / 2);
  const float dx = panel.width * static_cast<float>(1 - backgroundScaleX) / 4;
  // Moves the parts inward as the panel shrinks: at height 400 and scale 0.55, dy is 45, which
  // lifts the buttons from 80 to 35 below the centre and lowers the title by 45.
  const float dy = panel.height * static_cast<float>(1 - backgroundScaleY) / 4;
  // The last term, 142.5, is half the scaled text box and lifts the anchor from the box's centre
  // to its top edge. With dy 45 and one untitled line, the top lies at -45 - 60 + 15.4 + 142.5 =
  // 52.9 above the screen centre.
  contentLabel->setPosition(visibleSize.width / 2 - dx / 4 + 3,
                            visibleSize.height / 2 - dy - 60 + static_cast<float>(backgroundScaleY * contentOffsetY) +
                                kMessageHeight * kMessageScale / 2);

  if (hasConfirm) {
    Menu* confirm = makeButton(confirmImage, "ConfirmButton", true);
    // A lone confirm button is centred; beside a cancel button it moves 110 to the left.
    const float x = hasCancel ? panelAt.x + dx / 4 - kButtonSpread : panelAt.x + dx / 4;
    // Only x is compared with the marker, so a position of one's own needs both coordinates set.
    confirm->setPosition(confirmPosition.x != kAutoPosition ? confirmPosition : Vec2(x, panelAt.y - kButtonDrop + dy));
    addChild(confirm, kButtonZ);
  }
  if (hasCancel) {
    Menu* cancel = makeButton(cancelImage, "CancelButton", false);
    cancel->setPosition(cancelPosition.x != kAutoPosition
                            ? cancelPosition
                            : Vec2(panelAt.x + kButtonSpread - dx / 4, panelAt.y - kButtonDrop + dy));
    addChild(cancel, kButtonZ);
  }
  if (!title.empty()) {
    Label* heading = Label::createWithBMFont(kFont, title, TextHAlignment::CENTER);
    heading->setAnchorPoint(Vec2(0.5f, 0.5f));
    heading->setColor(kTextColour);
    heading->setPosition(visibleSize.width / 3 + dx + 110, panelAt.y - dy + 125);
    heading->setName("title");
    addChild(heading, kTextZ);
  }
}

void TipsLayer::uiInitProductShot()
{
  addTouchLayer();
  // Works on a copy, so goodsContent keeps its own values. The dialog's members win only where
  // they differ from their defaults, and a button must be enabled in both places.
  GoodsDialogContent shown = goodsContent;
  shown.hasConfirm = hasConfirm && goodsContent.hasConfirm;
  shown.hasCancel = hasCancel && goodsContent.hasCancel;
  if (!title.empty()) shown.title = title;
  if (confirmPosition.x != kAutoPosition) shown.confirmPosition = confirmPosition;
  if (cancelPosition.x != kAutoPosition) shown.cancelPosition = cancelPosition;
  if (backgroundScaleY != 1) shown.backgroundScaleY = static_cast<float>(backgroundScaleY);
  Menu* confirm = makeButton(confirmImage, "ConfirmButton", true);
  Menu* cancel = makeButton(cancelImage, "CancelButton", false);
  const GoodsDialogLayout::Result result = GoodsDialogLayout::build(this, shown, confirm, cancel);
  goodsContainer = result.goodsContainer;
  background = result.background;
  goodsOffsetY = result.goodsOffsetY;
  // The goods list tells the dialog of its scrolling; the panel's visibility is not this layout's.
  if (result.scrollView) result.scrollView->setDelegate(this);
}

bool TipsLayer::onTouchBegan(Touch*, Event*)
{
  // Claims each touch that reaches the layer; whether nodes below still get it depends on the
  // swallow flag.
  return true;
}

void TipsLayer::okCallback()
{
  if (_closing) return;
  SoundController::PlaySoundWithType(kClickSound);
  close(confirmCallback);
}

void TipsLayer::cancelCallbackPressed()
{
  if (_closing) return;
  SoundController::PlaySoundWithType(kClickSound);
  close(cancelCallback);
}

void TipsLayer::close(const Callback& callback)
{
  if (callback) {
    // Hidden first, so that this dialog does not cover what the callback opens.
    setVisible(false);
    // The callback may open the next dialog before this one goes.
    Callback run = callback;
    run();
  }
  exitTips();
}

void TipsLayer::exitTips()
{
  if (_closing) return;
  // Set before anything is torn down, so later presses and keys are ignored.
  _closing = true;
  if (restoreControlOnClose && controlSwitch()) controlSwitch()(true);
  // Kept until the frame ends: a button's or key's handler may still be running.
  retain();
  removeAllChildren();
  removeFromParent();
  // Hands the reference taken by retain() to the pool, which drops it later.
  autorelease();
}

void TipsLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("TipsLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode != EventKeyboard::KeyCode::KEY_BACK) {
    BaseLayer::onKeyReleased(keyCode, event);
    return;
  }
  // The dialog is modal: the key goes no further, whether it closes it or not.
  if (event) event->stopPropagation();
  // The back key stands for cancel only in the plain ok and cancel style: a createNormal dialog
  // closes, while a createSingle one or one in retry style stays open.
  if (!hasCancel || buttonStyle != 0 || backKeyDisabled || _closing) return;
  close(cancelCallback);
}
