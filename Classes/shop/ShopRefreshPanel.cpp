/*
 * Shows the refresh button with its countdown and turns a press into a refresh of the stock.
 * pressBegan and pressEnded recognise the press, requestRefresh asks the time server, and the
 * callback lets ShopRefresh choose between a free refresh, a paid offer and a refusal.
 * handleRefresh then carries it out and tells the owner through _onRefreshed. _elapsed drives only
 * the display; what a refresh costs is decided by _rule. _waiting marks that a press is awaiting
 * its answer.
 */
#include "shop/ShopRefreshPanel.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "shop/ShopIds.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

USING_NS_CC;

namespace {

constexpr const char* kCrystalSlot = "ui_vornshop_btn_refresh_crystal";
constexpr const char* kFirstCrystal = "ui-vornshop-btn-refresh-crystal-0";
constexpr const char* kSecondCrystal = "ui-vornshop-btn-refresh-crystal-1";
constexpr int kWaitCoverZ = 2;
constexpr int kLoadingCircleZ = 3;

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

// The time server may answer after the screen has closed, so the panel withdraws as listener
// before it goes.
ShopRefreshPanel::~ShopRefreshPanel() { WebRequestController::getInstance()->removeTimeServerListener(this); }

// Returns null when init fails. The panel is autoreleased, so the caller has to add it to a parent
// or retain it.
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
  // German and Russian hang the free label on the second number node.
  const int language = GameSettings::language();
  const bool longWords = language == shop::kGerman || language == shop::kRussian;
  _effect = spine::SkeletonAnimation::createWithFile("fx_refresh.json", "fx_refresh.atlas", 1.0f);
  // Everything below hangs on or animates the skeleton, so without it the panel is not created.
  if (!_effect) return false;
  _effect->setName("refreshButton");
  _effect->setPosition(win.width / 2 + 161, 363);
  _effect->setAnimation(0, "normal", true);
  addChild(_effect, 3);
  _priceLabel = Label::createWithBMFont("font-gaming.fnt", std::to_string(shop::kRefreshPrice));
  _priceLabel->setScale(0.45f);
  _priceLabel->setColor(Color3B(248, 239, 205));
  if (Node* number = _effect->getMountNode("number")) number->addChild(_priceLabel, 2);
  _freeLabel = Label::createWithBMFont("font_text_content.fnt", text(shop::kTextFreeRefresh));
  _freeLabel->setScale(longWords ? 0.4f : 0.45f);
  _freeLabel->setColor(Color3B(67, 50, 34));
  _freeLabel->setName("refreshFree");
  _freeLabel->setVisible(false);
  if (Node* number = _effect->getMountNode(longWords ? "number2" : "number")) number->addChild(_freeLabel, 2);
  _countdownLabel = Label::createWithBMFont("font_title.fnt", "00:00:00");
  _countdownLabel->setColor(Color3B(254, 125, 64));
  _countdownLabel->setScale(0.55f);
  _countdownLabel->setPosition(win.width / 2 + 161, 448 - 116 - 18 + 9 - 127);
  _countdownLabel->setName("countdown");
  addChild(_countdownLabel, 3);
  _blackCover = Sprite::createWithSpriteFrameName("ui_vornshop_banner_blackcover.png");
  _blackCover->setPosition(win.width / 2, 160);
  _blackCover->setVisible(false);
  addChild(_blackCover, kWaitCoverZ);
  _loadingCircle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  _loadingCircle->setPosition(win.width / 2, 130);
  _loadingCircle->setVisible(false);
  // The circle turns once a second from the start, even while hidden; setWaiting only switches its
  // visibility.
  _loadingCircle->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
  addChild(_loadingCircle, kLoadingCircleZ);
  schedule(CC_SCHEDULE_SELECTOR(ShopRefreshPanel::updateCountdown), 1.0f);
  _elapsed = static_cast<float>(_rule.elapsed());
  // While the countdown still runs, the server is asked without a press. The callback then finds
  // no press waiting and only corrects the time shown.
  if (_elapsed < ShopRefresh::kIntervalSeconds()) WebRequestController::getInstance()->httpRequestTimeServer(this);
  // Draws the right state at once instead of leaving the placeholder until the first tick a second
  // later.
  updateCountdown(0);
  return true;
}

// Moves the cover and the circle onto the stock panel with their z orders, so they are sorted
// among its children. A null panel leaves them here.
void ShopRefreshPanel::placeWaitCover(Node* stockPanel)
{
  if (!stockPanel) return;
  for (const auto& [sprite, z] : {std::pair{_blackCover, kWaitCoverZ}, std::pair{_loadingCircle, kLoadingCircleZ}}) {
    // This panel lies at the stock panel's origin, so the places stay.
    sprite->retain();
    // The retain keeps the sprite alive while it has no parent. Passing false leaves its actions
    // in place; a cleanup would stop the circle's rotation.
    sprite->removeFromParentAndCleanup(false);
    stockPanel->addChild(sprite, z);
    sprite->release();
  }
}

// Runs every second with the time passed, and with 0 where only a redraw is wanted. At 3600
// seconds elapsed, 14400 - 3600 = 10800 remain and the label reads 03:00:00.
void ShopRefreshPanel::updateCountdown(float dt)
{
  _elapsed += dt;
  updateRefreshButton();
  const bool running = _elapsed < ShopRefresh::kIntervalSeconds();
  _countdownLabel->setString(running ? ShopRefresh::formatCountdown(static_cast<long long>(static_cast<float>(ShopRefresh::kIntervalSeconds()) - _elapsed))
                                     : text(shop::kTextRefreshDue));
  _countdownLabel->setVisible(running);
}

void ShopRefreshPanel::loop(const char* animation)
{
  spine::spTrackEntry* playing = _effect->getCurrent(0);
  // updateRefreshButton calls this on every tick, and setting the same animation again would
  // restart it each second. The std::string makes this a comparison of the names' text, not of
  // pointers.
  if (playing && playing->animation && playing->animation->name == std::string(animation)) return;
  _effect->clearTrack(0);
  _effect->setAnimation(0, animation, true);
}

// Switches price, free label, crystal and animation together, so the button never shows a mix of
// both states. The second crystal goes with the free label's place in German and Russian.
void ShopRefreshPanel::updateRefreshButton()
{
  const bool free = _elapsed > ShopRefresh::kIntervalSeconds();
  _priceLabel->setVisible(!free);
  _freeLabel->setVisible(free);
  const int language = GameSettings::language();
  const bool second = free && (language == shop::kGerman || language == shop::kRussian);
  (void)_effect->setAttachment(kCrystalSlot, second ? kSecondCrystal : kFirstCrystal);
  loop(free ? "refresh" : "normal");
}

bool ShopRefreshPanel::onButton(const Vec2& worldPoint) const
{
  // The box is in the skeleton's own coordinates, so the touch point is converted before the test.
  // An empty box counts as no hit.
  const Rect box = _effect->getAttachmentBoundingBox("toucharea");
  return box.size.width > 0 && box.containsPoint(_effect->convertToNodeSpace(worldPoint));
}

// Returns whether the press landed on the button; pressEnded acts only after such a start.
bool ShopRefreshPanel::pressBegan(const Vec2& worldPoint)
{
  _pressed = onButton(worldPoint);
  if (_pressed) _effect->setAnimation(0, "trigger", false);
  return _pressed;
}

bool ShopRefreshPanel::pressEnded(const Vec2& worldPoint)
{
  if (!_pressed) return false;
  _pressed = false;
  // Released off the button: the screen's ordinary touch end.
  if (!onButton(worldPoint)) return false;
  requestRefresh();
  // Ends the one-shot press animation. If the refresh is free, the next updateRefreshButton
  // changes the loop to "refresh".
  _effect->setAnimation(0, "normal", true);
  return true;
}

void ShopRefreshPanel::setWaiting(bool waiting)
{
  _waiting = waiting;
  _blackCover->setVisible(waiting);
  _loadingCircle->setVisible(waiting);
}

// Further presses are ignored until the server has answered, so one answer leads to one refresh or
// one question.
void ShopRefreshPanel::requestRefresh()
{
  if (_waiting) return;
  if (_onRequest) _onRequest();
  SoundController::PlaySoundWithType(shop::kButtonSound);
  // Set before the request, so that even an immediate answer is taken as the answer to this press.
  setWaiting(true);
  // Takes back the registration an earlier request, such as the one in init, may have left, before
  // asking again.
  WebRequestController::getInstance()->removeTimeServerListener(this);
  WebRequestController::getInstance()->httpRequestTimeServer(this);
}

// Serves two cases. Without a waiting press a successful answer just renews the countdown and a
// failed one changes nothing; with one, the answer decides what the press leads to.
void ShopRefreshPanel::httpRequestTimeServerCallback(bool succeeded)
{
  if (!_waiting) {
    if (succeeded) {
      _elapsed = static_cast<float>(_rule.elapsed());
      updateCountdown(0);
    }
    return;
  }
  // Lifts the cover before a dialog or refresh follows, so the button can be used again whatever
  // the outcome.
  setWaiting(false);
  const bool chinese = GameSettings::language() == 1;
  switch (_rule.answer(succeeded, chinese)) {
    case ShopRefresh::Answer::TimeServerDown: tip(shop::kTextTimeServerDown); break;
    case ShopRefresh::Answer::Free: handleRefresh(true); break;
    case ShopRefresh::Answer::NoneLeft: TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, text(shop::kTextNoRefreshesLeft)); break;
    case ShopRefresh::Answer::OfferPaid: {
      std::string question = text(shop::kTextRefreshQuestion);
      const auto at = question.find("%d");
      // The price is put in by hand for the two characters of "%d"; a translation without the mark
      // is shown unchanged.
      if (at != std::string::npos) question.replace(at, 2, std::to_string(shop::kRefreshPrice));
      // Only simplified Chinese has the daily cap, so only there is the number of refreshes left
      // added to the question.
      if (chinese) {
        std::string left = text(shop::kTextRefreshesLeft);
        const auto mark = left.find("%d");
        if (mark != std::string::npos) left.replace(mark, 2, std::to_string(ShopRefresh::refreshesLeft()));
        question += left;
      }
      // Whether the refresh is due is asked again on confirmation, so one that became free while
      // the dialog was open costs nothing.
      auto* dialog = TipsLayer::createNormal(question, "", [this] { handleRefresh(_rule.isDue()); }, nullptr, "CENTER");
      if (dialog) dialog->show();
      break;
    }
  }
}

// Refreshes the stock and reports the outcome. _onRefreshed is called only after a saved refresh,
// so the owner never redraws for a failed one.
void ShopRefreshPanel::handleRefresh(bool free)
{
  switch (_rule.refresh(free)) {
    case ShopRefresh::Outcome::NotEnoughDiamonds:
      if (_offerPurchaseShop) {
        _offerPurchaseShop();
      } else {
        log("shop refresh: no purchase shop to offer");
      }
      break;
    case ShopRefresh::Outcome::SaveFailed: tip(shop::kTextSaveFailed); break;
    case ShopRefresh::Outcome::Refreshed:
      if (_onRefreshed) _onRefreshed();
      break;
  }
  // Read again after every outcome. After a refresh only the seconds since the stored server time
  // remain: with 2 of them the countdown starts at 03:59:58.
  _elapsed = static_cast<float>(_rule.elapsed());
  updateRefreshButton();
  updateCountdown(0);
}
