/*
 * Drives one purchase, or one restore run, up to the dialogs that report its outcome. For a
 * purchase PayLimits decides whether to pay at once, to refuse, or to go through the player card
 * and the spending limits first; a restore starts straight away. PayUtil's reports arrive in
 * handleBack(), which queues them, and showNextTips() shows them one at a time until the queue is
 * empty and the layer closes. Steps that wait for an answer hold the layer with retain() and give
 * it back with release().
 */
#include "shop/PayStatusLayer.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "shop/IapShopDataManage.h"
#include "shop/MonthlyRecharge.h"
#include "shop/PayLimits.h"
#include "shop/PayUtil.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/IdentityBindingLayer.h"
#include "web/PlayerCard.h"

#include "cocos2d/base/Log.h"

USING_NS_CC;

namespace {

constexpr const char* kUnderSixteen = "16周岁以下的玩家无法充值";
constexpr const char* kOverMonthly = "由于你是未成年用户，购买此商品后已超过本月累积限额%d元，请尝试购买其他商品";
constexpr const char* kOverSingle = "由于你是未成年用户，单次购买商品不能超过%d元，请尝试购买其他商品";
constexpr const char* kNotBound = "根据国家政策规定，未绑定身份信息或未成年用户无法购买此档位商品";
constexpr const char* kBound = "身份信息绑定成功";
constexpr int kCardFound = 0;
constexpr int kCardMissing = PlayerCard::kNoCardStatus;
constexpr int kBindingZOrder = 1000;
constexpr int kBackKey = 6;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

}  // namespace

PayStatusLayer* PayStatusLayer::createForProduct(ProductTypeTemp type)
{
  auto* layer = new (std::nothrow) PayStatusLayer();
  if (!layer) return nullptr;
  // The caller gets a layer even when the age rule refused the purchase or the card is still being
  // read; initUi() has not run in those cases.
  layer->initPay(type, DataController::getWebUserID());
  layer->autorelease();
  return layer;
}

PayStatusLayer* PayStatusLayer::create()
{
  auto* layer = new (std::nothrow) PayStatusLayer();
  if (!layer) return nullptr;
  layer->initRestore();
  layer->autorelease();
  return layer;
}

// The callback set in initUi() captures this, so it must not outlive the layer.
PayStatusLayer::~PayStatusLayer() { PayUtil::getInstance()->setPayStatusCallback(nullptr); }

bool PayStatusLayer::initPay(ProductTypeTemp type, const std::string& userId)
{
  setName(kName);
  _productType = type;
  _userId = userId;
  PlayerCard* card = PlayerCard::getInstance();
  switch (PayLimits::entry(GameSettings::language(), card->getAge())) {
    case PayLimits::Gate::Pay:
      startPayStep();
      break;
    case PayLimits::Gate::ReadCard: {
      // The autorelease pool could free the layer before the card arrives. The matching release()
      // comes last in the callback, since it may destroy the layer.
      retain();
      card->getPlayerCardInfo([this](int status) {
        onCardInfo(status);
        release();
      }, true);
      break;
    }
    default:
      message(kUnderSixteen);
      break;
  }
  return true;
}

void PayStatusLayer::onCardInfo(int status)
{
  PlayerCard* card = PlayerCard::getInstance();
  if (status == kCardFound) {
    // The caller drops its own reference as soon as this method returns, so each branch that goes
    // on waiting takes a new one.
    retain();
    card->verifyIdentityInformation(card->getName(), card->getIdCard(), [this] {
      checkLimits();
      release();
    });
  } else if (status == kCardMissing) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    // Given back at the end of onBound(), or right below when the binding dialog cannot be
    // created.
    retain();
    if (auto* binding = IdentityBindingLayer::create([this] { onBound(); }, false)) {
      running->addChild(binding, kBindingZOrder);
    } else {
      release();
    }
  }
}

void PayStatusLayer::onBound()
{
  checkLimits();
  // An age still 0 means the binding brought none; checkLimits() has then already shown the
  // refusal, so no success notice follows.
  if (PlayerCard::getInstance()->getAge() != 0) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, kBound);
  }
  release();
}

void PayStatusLayer::checkLimits()
{
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  const int monthly = shop->getMonthlyRechargeLimit();
  const int single = shop->getSingleRechargeLimit();
  // Spending that cannot be read uses up a limited month.
  const std::optional<MonthlyRecharge::Month> month = MonthlyRecharge::read();
  // With a monthly limit of 400 an unreadable month counts as 400 spent, leaving nothing for a
  // price above 0. A limit of kNoLimit or more counts 0 instead, so that a read failure does not
  // block a player without a limit.
  const int spent = month ? month->spent : (monthly < IapShopDataManage::kNoLimit ? monthly : 0);
  switch (PayLimits::limitCheck(PlayerCard::getInstance()->getAge(), monthly, single, spent, PayUtil::getProductPrice(_productType))) {
    case PayLimits::Gate::Pay:
      startPayStep();
      return;
    case PayLimits::Gate::OverMonthly:
      message(SafeFormat::fill(kOverMonthly, {std::to_string(monthly)}));
      break;
    case PayLimits::Gate::OverSingle:
      message(SafeFormat::fill(kOverSingle, {std::to_string(single)}));
      break;
    default:
      message(kNotBound);
      break;
  }
  // Only refusals get here. The Pay case returned earlier, because the layer must stay to receive
  // the report.
  closeLayer();
}

void PayStatusLayer::message(const std::string& content)
{
  if (TipsLayer* tips = TipsLayer::createSingle(content, "", nullptr, "CENTER")) {
    tips->setName(kTipsName);
    tips->show();
  }
}

// Mode 0 is a single purchase. initUi() sets the status callback, so it has to run before
// startPay() for a report sent during buyProduct() to arrive.
void PayStatusLayer::startPayStep()
{
  _mode = 0;
  initUi();
  _receivedCount = 0;
  _expectedCount = 1;
  startPay();
}

// When buyProduct() returns false there is no report to wait for, so the layer closes at once.
void PayStatusLayer::startPay()
{
  if (PayUtil::getInstance()->buyProduct(_productType, _userId)) {
    showLoading();
  } else {
    closeLayer();
  }
}

bool PayStatusLayer::initRestore()
{
  setName(kName);
  _mode = 1;
  initUi();
  showLoading();
  _receivedCount = 0;
  // The count is taken before restoreAll(), because handleBack() measures the incoming reports
  // against it and the first may come during that call.
  _expectedCount = PayUtil::getInstance()->getRestoreCount();
  refreshRestoreStatus(_expectedCount);
  PayUtil::getInstance()->restoreAll();
  return true;
}

bool PayStatusLayer::initUi()
{
  if (!BaseLayer::init()) return false;
  _uiBuilt = true;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_icon_loadingcircle.plist");
  _tipsShowing = false;
  const Size size = Director::getInstance()->getWinSize();
  LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, 128), size.width, size.height);
  addChild(backdrop);
  _loadingCircle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  if (_loadingCircle) {
    _loadingCircle->setAnchorPoint(Vec2(0.5f, 0.5f));
    _loadingCircle->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(_loadingCircle, kCircleZ);
    _loadingCircle->runAction(RepeatForever::create(RotateBy::create(1.0f, 180.0f)));
  }
  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  touches->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, backdrop);
  PayUtil::getInstance()->setPayStatusCallback([this](const PayStatusData& report) { handleBack(report); });
  return true;
}

void PayStatusLayer::showLoading()
{
  _finished = false;
  if (_loadingCircle) _loadingCircle->setVisible(true);
}

void PayStatusLayer::refreshRestoreStatus(int count)
{
  // The shown count, if any, goes; its tag counts the dots, so it is found by name.
  if (Node* shown = getChildByName("PayStatusWaiting")) shown->removeFromParent();
  const std::string waiting = SafeFormat::fill(text(kWaitingText), {std::to_string(count)});
  Label* label = Label::createWithBMFont("font_text_content.fnt", waiting);
  if (!label) return;
  const Size size = Director::getInstance()->getWinSize();
  const float circle = _loadingCircle ? _loadingCircle->getContentSize().height : 0.0f;
  label->setAlignment(TextHAlignment::LEFT);
  // Left alignment and 50 units of spare width keep the text in place while the dots come and go.
  label->setWidth(label->getContentSize().width + 50);
  label->setPosition(Vec2(size.width / 2, size.height / 2 - circle / 2 - label->getContentSize().height / 2 - 20));
  label->setTag(kWaitingLabelTag);
  label->setScale(0.9f);
  label->setColor(Color3B(248, 239, 205));
  addChild(label);
  // From 0 the label shows one, two, three and then no dots, a step every 0.2 seconds. The action
  // belongs to the label and ends with it, so the captured label pointer stays valid.
  label->setTag(0);
  label->setName("PayStatusWaiting");
  label->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(0.2f), CallFunc::create([label, waiting] {
        // The dot counter lives in the label's tag.
        const int dots = (label->getTag() + 1) % 4;
        label->setTag(dots);
        label->setString(waiting + std::string(static_cast<size_t>(dots), '.'));
      }),
      nullptr)));
}

void PayStatusLayer::handleBack(const PayStatusData& report)
{
  _pendingReports.push_back(report);
  // A restore shows nothing until all its reports are in: of three expected, the first two are
  // only queued and the third schedules the dialogs. A single purchase goes on at its first
  // report.
  if (_mode == 1) {
    ++_receivedCount;
    if (_receivedCount < _expectedCount) return;
  }
  // The short delay lets the reporting call return before a dialog opens, and the key keeps a
  // second report from scheduling twice.
  if (!isScheduled(kScheduleKey)) {
    scheduleOnce([this](float) { showNextTips(); }, 0.1f, kScheduleKey);
  }
}

void PayStatusLayer::showNextTips()
{
  if (_pendingReports.empty()) {
    closeLayer();
    return;
  }
  // The open dialog calls this method again when it is dismissed, so the queue moves on from
  // there.
  if (_tipsShowing) return;
  // A copy is needed, as the erase below destroys the queued element.
  const PayStatusData report = _pendingReports.front();
  // Both counts fall with each report taken, from 3 of 3 to 2 of 2, so the comparison in
  // handleBack() still holds for a later one.
  if (_mode == 1) {
    --_expectedCount;
    --_receivedCount;
  }
  _pendingReports.erase(_pendingReports.begin());
  showTips(report);
}

std::string PayStatusLayer::getTipsText(int textId, int restoreIndex) const
{
  const std::string base = text(textId);
  if (_mode != 1) return base;
  return base + "\n" + SafeFormat::fill(text(kRestoreSuffixText), {std::to_string(restoreIndex)});
}

void PayStatusLayer::showTips(const PayStatusData& report)
{
  int style = TipsLayer::kStyleConfirm;
  TipsLayer* tips = nullptr;
  // Keeps the layer alive while the dialog is open; whichever button is pressed must lead to
  // exactly one release().
  retain();
  // The flag has to fall first, or showNextTips() would return at once. release() comes last
  // because the layer may have closed in between.
  auto next = [this] {
    _tipsShowing = false;
    showNextTips();
    release();
  };
  if (report.status == PayStatusData::kCredited) {
    tips = TipsLayer::createSingle(getTipsText(kCreditedText, report.restoreIndex), "", next, "CENTER");
  } else if (report.status == PayStatusData::kOrderFailed && report.reason == PayStatusData::kNoAnswer) {
    style = TipsLayer::kStyleRetry;
    // A purchase that starts again keeps the layer open for its new report and releases here. In
    // restore mode, or when it does not start, next() takes over and does the releasing, so the
    // two never add up.
    auto retry = [this, next] {
      _tipsShowing = false;
      if (_mode == 0 && PayUtil::getInstance()->buyProduct(_productType, _userId)) {
        release();
        return;
      }
      next();
    };
    tips = TipsLayer::createNormal(getTipsText(kRetryText, report.restoreIndex), "", retry, next, "CENTER");
  } else if (report.status == PayStatusData::kOrderFailed) {
    const int id = report.reason == PayStatusData::kRefused ? kRefusedText : kOrderFailedText;
    tips = TipsLayer::createSingle(getTipsText(id, report.restoreIndex), "", next, "CENTER");
  }
  // A status without a dialog, such as kStoreFailed, closes the layer silently. No button callback
  // will run, so the reference is given back here.
  if (!tips) {
    release();
    closeLayer();
    return;
  }
  tips->switchBtImage(style);
  tips->setName(kTipsName);
  tips->show();
  _tipsShowing = true;
}

// The listener is told while the layer still exists; removal may destroy it and therefore comes
// last.
void PayStatusLayer::closeLayer()
{
  _finished = true;
  if (_loadingCircle) _loadingCircle->setVisible(false);
  if (_listener) _listener->onPayStatusLayerClosed();
  removeFromParent();
}

// Until closeLayer() runs, each touch is claimed and, as the listener swallows it, kept from what
// lies beneath.
bool PayStatusLayer::onTouchBegan(Touch*, Event*) { return !_finished; }

void PayStatusLayer::onTouchEnded(Touch*, Event*) {}

void PayStatusLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  cocos2d::log("PayStatusLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode),
               _LAYER_ID.c_str());
  // The payment's dialog cannot be closed with the back key, and what lies beneath does not see it.
  if (static_cast<int>(keyCode) == kBackKey) {
    if (event) event->stopPropagation();
    return;
  }
  BaseLayer::onKeyReleased(keyCode, event);
}
