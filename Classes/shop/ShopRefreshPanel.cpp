#include "shop/ShopRefreshPanel.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "shop/ShopIds.h"
#include "ui/FrameButton.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

USING_NS_CC;

namespace {

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

void tip(int id)
{
  if (auto* dialog = TipsLayer::createSingle(text(id), "", nullptr, "CENTER")) dialog->show();
}

}  // namespace

ShopRefreshPanel::ShopRefreshPanel(ShopRefresh::Stock stock, std::function<void()> onRefreshed, ShopRefresh::Clock clock)
    : _rule(stock, std::move(clock)), _onRefreshed(std::move(onRefreshed))
{
}

ShopRefreshPanel::~ShopRefreshPanel() { WebRequestController::getInstance()->removeTimeServerListener(this); }

ShopRefreshPanel* ShopRefreshPanel::create(ShopRefresh::Stock stock, std::function<void()> onRefreshed,
                                           ShopRefresh::Clock clock)
{
  auto* panel = new ShopRefreshPanel(stock, std::move(onRefreshed), std::move(clock));
  if (!panel->init()) {
    delete panel;
    return nullptr;
  }
  panel->autorelease();
  return panel;
}

bool ShopRefreshPanel::init()
{
  if (!Node::init()) return false;
  const Size win = Director::getInstance()->getWinSize();
  setContentSize(Size(win.width, 448));
  _button = FrameButton::create("ui_vornshop_btn_refresh.png", [](Ref*) {});
  _button->setName("refreshButton");
  auto* menu = Menu::createWithItem(_button);
  menu->setPosition(win.width / 2 + 161, 363);
  menu->setEnabled(false);  // presses are resolved by the screen's touches
  addChild(menu, 3);
  const Size button = _button->getContentSize();
  _priceLabel = Label::createWithBMFont("font-gaming.fnt", std::to_string(shop::kRefreshPrice));
  _priceLabel->setScale(0.45f);
  _priceLabel->setColor(Color3B(248, 239, 205));
  _priceLabel->setPosition(button.width * 0.62f, button.height * 0.3f);
  _button->addChild(_priceLabel, 2);
  _freeLabel = Label::createWithBMFont("font_text_content.fnt", text(shop::kTextFreeRefresh));
  _freeLabel->setScale(0.45f);
  _freeLabel->setColor(Color3B(67, 50, 34));
  _freeLabel->setPosition(button.width / 2, button.height * 0.3f);
  _freeLabel->setVisible(false);
  _button->addChild(_freeLabel, 2);
  _countdownLabel = Label::createWithBMFont("font_title.fnt", "00:00:00");
  _countdownLabel->setColor(Color3B(254, 125, 64));
  _countdownLabel->setScale(0.55f);
  _countdownLabel->setPosition(win.width / 2 + 161, 448 - 116 - 18 + 9 - 127);
  _countdownLabel->setName("countdown");
  addChild(_countdownLabel, 3);
  _blackCover = Sprite::createWithSpriteFrameName("ui_vornshop_banner_blackcover.png");
  _blackCover->setPosition(win.width / 2, 160);
  _blackCover->setVisible(false);
  addChild(_blackCover, 2);
  _loadingCircle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  _loadingCircle->setPosition(win.width / 2, 130);
  _loadingCircle->setVisible(false);
  _loadingCircle->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
  addChild(_loadingCircle, 3);
  schedule(CC_SCHEDULE_SELECTOR(ShopRefreshPanel::updateCountdown), 1.0f);
  _elapsed = static_cast<float>(_rule.elapsed());
  if (_elapsed < ShopRefresh::kIntervalSeconds()) WebRequestController::getInstance()->httpRequestTimeServer(this);
  updateCountdown(0);
  return true;
}

void ShopRefreshPanel::updateCountdown(float dt)
{
  _elapsed += dt;
  updateRefreshButton();
  const bool running = _elapsed < ShopRefresh::kIntervalSeconds();
  _countdownLabel->setString(running ? ShopRefresh::formatCountdown(ShopRefresh::kIntervalSeconds() - static_cast<long long>(_elapsed))
                                     : text(shop::kTextRefreshDue));
  _countdownLabel->setVisible(running);
}

void ShopRefreshPanel::updateRefreshButton()
{
  const bool free = _elapsed > ShopRefresh::kIntervalSeconds();
  _priceLabel->setVisible(!free);
  _freeLabel->setVisible(free);
}

bool ShopRefreshPanel::pressBegan(const Vec2& worldPoint)
{
  const Rect box = _button->getBoundingBox();
  const Vec2 local = _button->getParent()->convertToNodeSpace(worldPoint);
  _pressed = box.containsPoint(local);
  if (_pressed) _button->selected();
  return _pressed;
}

bool ShopRefreshPanel::pressEnded(const Vec2& worldPoint)
{
  if (!_pressed) return false;
  _pressed = false;
  _button->unselected();
  if (_button->getBoundingBox().containsPoint(_button->getParent()->convertToNodeSpace(worldPoint))) requestRefresh();
  return true;
}

void ShopRefreshPanel::setWaiting(bool waiting)
{
  _waiting = waiting;
  _blackCover->setVisible(waiting);
  _loadingCircle->setVisible(waiting);
}

void ShopRefreshPanel::requestRefresh()
{
  if (_waiting) return;
  SoundController::PlaySoundWithType(shop::kButtonSound);
  setWaiting(true);
  WebRequestController::getInstance()->removeTimeServerListener(this);
  WebRequestController::getInstance()->httpRequestTimeServer(this);
}

void ShopRefreshPanel::httpRequestTimeServerCallback(bool succeeded)
{
  if (!_waiting) {
    if (succeeded) {
      _elapsed = static_cast<float>(_rule.elapsed());
      updateCountdown(0);
    }
    return;
  }
  setWaiting(false);
  const bool chinese = GameSettings::language() == 1;
  switch (_rule.answer(succeeded, chinese)) {
    case ShopRefresh::Answer::TimeServerDown: tip(shop::kTextTimeServerDown); break;
    case ShopRefresh::Answer::Free: handleRefresh(true); break;
    case ShopRefresh::Answer::NoneLeft: TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, text(shop::kTextNoRefreshesLeft)); break;
    case ShopRefresh::Answer::OfferPaid: {
      std::string question = text(shop::kTextRefreshQuestion);
      const auto at = question.find("%d");
      if (at != std::string::npos) question.replace(at, 2, std::to_string(shop::kRefreshPrice));
      if (chinese) {
        std::string left = text(shop::kTextRefreshesLeft);
        const auto mark = left.find("%d");
        if (mark != std::string::npos) left.replace(mark, 2, std::to_string(ShopRefresh::refreshesLeft()));
        question += left;
      }
      auto* dialog = TipsLayer::createNormal(question, "", [this] { handleRefresh(_rule.isDue()); }, nullptr, "CENTER");
      if (dialog) dialog->show();
      break;
    }
  }
}

void ShopRefreshPanel::handleRefresh(bool free)
{
  switch (_rule.refresh(free)) {
    case ShopRefresh::Outcome::NotEnoughDiamonds: {
      auto* dialog = TipsLayer::createNormal(text(shop::kTextNoDiamonds), "", [] { IapShopPresenter::open(nullptr); },
                                             nullptr, "CENTER");
      if (dialog) dialog->show();
      break;
    }
    case ShopRefresh::Outcome::SaveFailed: tip(shop::kTextSaveFailed); break;
    case ShopRefresh::Outcome::Refreshed:
      if (_onRefreshed) _onRefreshed();
      break;
  }
  _elapsed = static_cast<float>(_rule.elapsed());
  updateRefreshButton();
  updateCountdown(0);
}
