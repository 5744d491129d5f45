/*
 * Settles what follows a death: a revival or the end of the run. init starts a countdown animation
 * whose end calls toExitGame, as giving up does. Paying and watching a video both pass through
 * menuReviveClick and handleRivive to reviveHero. The flags _ending and _reviving are set once and
 * not cleared, and the click handlers test them first, so one outcome shuts out the other. Steps
 * that wait for a shop, a payment or a video hold a retain() on the layer, which their callbacks
 * must release.
 */
#include "dungeon/dialogs/GameReviveLayer.h"
#include "data/HeaderStringConstants.h"
#include "services/AnalyticsManager.h"
#include "services/EventAnalytics.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"
#include "ui/BlackTextLayer.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SceneRoute.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <new>

USING_NS_CC;

namespace {

constexpr int kCountdownTrack = 1;
// The run's end on the revive dialog, as the analytics count dungeon exits.
constexpr int kExitByDeath = 4;
constexpr int kDreamMode = 2;

// The slot is a static inside the function, so it exists from its first use on. It is returned by
// reference to let installPayments replace its content; while it is empty, payments() falls back
// to the standard object.
std::unique_ptr<GameReviveLayer::Payments>& installedPayments()
{
  static std::unique_ptr<GameReviveLayer::Payments> payments;
  return payments;
}

// A button whose pressed look is the same frame enlarged by a tenth about its centre.
MenuItemSprite* pressButton(const std::string& frame, const ccMenuCallback& callback)
{
  auto* normal = Sprite::createWithSpriteFrameName(frame);
  auto* selected = Sprite::createWithSpriteFrameName(frame);
  const Size size = normal->getContentSize();
  selected->setScale(1.1f);
  // With the anchor at the corner, the enlarged sprite moves back by half its growth: a button 200
  // wide becomes 220 and starts at -10, so both looks share one centre.
  selected->setPosition((size.width - 1.1f * size.width) / 2, (size.height - 1.1f * size.height) / 2);
  selected->setAnchorPoint(Vec2::ZERO);
  return MenuItemSprite::create(normal, selected, callback);
}

void logDeathAction() { logUserAction(AnalyticsCodes::kUserActionGiveUpAfterDeath); }

// The way out shared by the dream mode and endRun. The run's boosters, skills and runes are
// cleared before the loading scene is asked for; a failed clearing of the boosters is logged and
// does not hold the player back.
void leaveRun(int mode)
{
  if (!EquipmentManager::getInstance()->clearItemPlusUse()) cocos2d::log("revive: the boosters of the run were not cleared");
  HeroManager::getInstance()->clearSkillAndRunes(mode);
  GameLogic::getInstance()->leaveToLoadingType3();
}

}  // namespace

int GameReviveLayer::Payments::couponBalance() { return WebRequestController::getInstance()->getCoupon(); }

void GameReviveLayer::Payments::spendCoupons(int amount, std::function<void(bool)> onResult, std::function<void()> onCancel)
{
  // The amount is passed on unchanged as a change to the balance, so a caller spends by giving a
  // negative number: a price of 30 arrives here as -30.
  WebRequestController::getInstance()->addCoupon(amount, "", std::move(onResult), std::move(onCancel));
}

void GameReviveLayer::Payments::openShop(std::function<void()> onClosed)
{
  IapShopPresenter::openTab(IapShopPresenter::kCouponTab, onClosed);
}

GameReviveLayer::Payments& GameReviveLayer::payments()
{
  static Payments standard;
  // Chosen anew on each call, so a newly installed object takes effect at once. Do not keep the
  // reference: installing another object destroys the one before it.
  return installedPayments() ? *installedPayments() : standard;
}

void GameReviveLayer::installPayments(std::unique_ptr<Payments> payments) { installedPayments() = std::move(payments); }

// Retained because toExitGame asks the killer for its state much later, when the floor may have
// let go of it. The destructor gives the reference back; both macros accept null.
GameReviveLayer::GameReviveLayer(MonsterBase* killer) : _killer(killer) { CC_SAFE_RETAIN(_killer); }

GameReviveLayer::~GameReviveLayer() { CC_SAFE_RELEASE(_killer); }

GameReviveLayer* GameReviveLayer::create(MonsterBase* killer)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) GameReviveLayer(killer), [](GameReviveLayer* object) { return object->init(); });
}

bool GameReviveLayer::init()
{
  if (!BaseLayer::init()) return false;
  setName("GameReviveLayer");
  GameController* game = GameController::getInstance();
  // In this mode init ends here with an empty layer: no countdown, buttons or touch listener, so
  // those pointers stay null. The action starts once the layer is in the running scene and leaves
  // the run 0.2 seconds later.
  if (game->getChooseVornMode() == kDreamMode) {
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([] {
                                 logDeathAction();
                                 leaveRun(kDreamMode);
                               }),
                               nullptr));
    return true;
  }
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui_dead.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_ui_symbol.plist");
  // Runs before any button exists. If the animation cannot be loaded, toExitGame is called from
  // inside init, which is why it checks _videoButton for null.
  initTimeOut();

  const Size win = Director::getInstance()->getWinSize();
  auto* revive = pressButton("ui_btn_gaming_dead_revival.png", [this](Ref*) { menuReviveClick(); });
  revive->setName("ReviveButton");
  revive->setPosition(0.25f * win.width, 0.1637324f * win.height);
  auto* giveUp = pressButton("ui_btn_gaming_dead_giveup.png", [this](Ref*) {
    SoundController::PlaySoundWithType(140);
    toExitGame();
  });
  giveUp->setName("GiveUpButton");
  giveUp->setPosition(0.75f * win.width, 0.1637324f * win.height);
  auto* menu = Menu::create(revive, giveUp, nullptr);
  menu->setPosition(Vec2::ZERO);
  addChild(menu, 2, kMenuTag);

  const bool firstRevival = DataController::getFirstRebirth();
  auto* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_reel.png");
  symbol->setScale(0.8f);
  // The first revival shows a plain "0" and a note, and does not ask for the price here.
  auto* price = Label::createWithBMFont(firstRevival ? "font_title.fnt" : "font-gaming.fnt",
                                        firstRevival ? "0" : std::to_string(game->getRevivePrice()));
  price->setName("RevivePrice");
  price->setScale(0.8f);
  price->setAdditionalKerning(1);
  if (firstRevival) {
    // Divided by the note's scale so that the wrapped text comes out as wide as the button: 200 /
    // 0.8 = 250, drawn at 0.8 as 200.
    const float width = revive->getContentSize().width / 0.8f;
    auto* note = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString("700030"), TextHAlignment::CENTER,
                                         static_cast<int>(width));
    note->setName("FirstRevivalNote");
    note->setScale(0.8f);
    note->setAnchorPoint(Vec2(0.5f, 0.0f));
    note->setVerticalAlignment(TextVAlignment::CENTER);
    note->setPosition(revive->getPositionX(), revive->getPositionY() + 30);
    addChild(note, 0);
  }
  const float c = revive->getPositionX() + 32;
  // The price stands on the button's right half; its words keep to the left.
  const float priceY = revive->getPositionY();
  // Centres the symbol and price as a pair on c. With c at 200, a symbol drawn 30 wide and a price
  // drawn 40 wide, their centres are 180 and 215 and the pair spans 165 to 235.
  symbol->setPosition(c - price->getScale() * price->getContentSize().width / 2, priceY);
  price->setPosition(c + symbol->getScale() * symbol->getContentSize().width / 2, priceY);
  // The symbol and the price are children of the layer, not of the button, so reviveHero has to
  // remove them by their own tags.
  addChild(symbol, 3, kSymbolTag);
  addChild(price, 3, kPriceTag);

  // Makes the dialog modal: each touch that the menus above leave over is claimed and dropped, so
  // none reaches the dungeon below.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

  _videoButton = pressButton("ui_btn_gaming_dead_free.png", [this](Ref*) { adReviveCallback(); });
  _videoButton->setName("VideoReviveButton");
  auto* videoMenu = Menu::create(_videoButton, nullptr);
  videoMenu->setPosition(0.5f * win.width, 0.09330986f * win.height);
  addChild(videoMenu, 999);
  // The button is built in any case and only hidden when no video can play; a menu skips its
  // hidden items. Availability is asked once, as the dialog opens.
  _videoButton->setVisible(RewardVideoPort::get().canPlay(kVideoAdType));
  return true;
}

bool GameReviveLayer::onTouchBegan(Touch*, Event*) { return true; }
void GameReviveLayer::onTouchMoved(Touch*, Event*) {}
void GameReviveLayer::onTouchEnded(Touch*, Event*) {}

void GameReviveLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  // The key is the dialog's: the screen below opens no quit dialog over the dead hero.
  if (event) event->stopPropagation();
  cocos2d::log("GameReviveLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
}

// Builds and starts a new countdown, both from init and from restartCountdown. It plays once
// without looping, and its completion ends the run.
void GameReviveLayer::initTimeOut()
{
  _countdown = spine::SkeletonAnimation::createWithFile("fx_dead_shadow.json", "fx_dead_shadow.atlas", 1.0f);
  if (!_countdown) {
    cocos2d::log("revive: no countdown animation; the run ends");
    toExitGame();
    return;
  }
  _countdown->setName("ReviveCountdown");
  spine::spTrackEntry* entry = _countdown->setAnimation(kCountdownTrack, "fx-dead-shadow", false);
  const Size win = Director::getInstance()->getWinSize();
  // The animation is stretched to the screen's height, with 1136 as the measure: a height of 1136
  // gives 1, and 1334 gives about 1.17.
  if (!SharedApi::IsIPad()) _countdown->setScaleY(win.height / 1136);
  _countdown->setEventListener([](int, spine::spEvent* event) {
    if (event && event->data && event->data->name == "sound") SoundController::PlaySoundWithType(107);
  });
  spine::SkeletonAnimation* countdown = _countdown;
  // The pointer is captured by value and only compared, not followed, so a countdown that has been
  // replaced can still report its end without effect.
  const auto ended = [this, countdown](int track, int) {
    // Only the running countdown's own end counts: a restarted one replaced it.
    if (track == kCountdownTrack && _countdown == countdown && !_reviving) toExitGame();
  };
  // Without a track entry there is nothing to attach the listener to, so the same handler listens
  // to the whole skeleton and filters by track itself.
  if (entry) {
    _countdown->setTrackCompleteListener(entry, ended);
  } else {
    _countdown->setCompleteListener(ended);
  }
  _countdown->setPosition(win.width / 2, win.height / 2);
  addChild(_countdown, 0);
}

void GameReviveLayer::pauseCountdown()
{
  // A time scale of 0 freezes the animation where it stands, and resumeCountdown goes on from that
  // frame. restartCountdown gives the full time again.
  if (_countdown) _countdown->setTimeScale(0.0f);
}

void GameReviveLayer::resumeCountdown()
{
  if (_countdown) _countdown->setTimeScale(1.0f);
}

void GameReviveLayer::restartCountdown()
{
  if (_ending || _reviving) return;
  if (_countdown) {
    _countdown->removeFromParent();
    // Cleared at once because initTimeOut may fail and end the run, and pauseCountdown would then
    // use the removed node.
    _countdown = nullptr;
  }
  initTimeOut();
}

// Serves the revive button and, after a rewarded video, adReviveCallback. The countdown is stopped
// first so that it cannot run out while a payment is being settled.
void GameReviveLayer::menuReviveClick()
{
  if (_ending || _reviving) return;
  SoundController::PlaySoundWithType(140);
  pauseCountdown();
  GameController* game = GameController::getInstance();
  // Set before the price is read below. A revival by video leaves this flag alone.
  if (!game->getReviveByVideo() && DataController::getFirstRebirth()) game->setFreeRevival(true);
  if (game->getReviveByVideo()) {
    handleRivive();
    return;
  }
  const int price = game->getRevivePrice();
  // A balance equal to the price is enough: at a price of 30, 30 goes on to the payment and 29
  // brings up the shop offer.
  if (payments().couponBalance() >= price) {
    handleRivive();
    return;
  }
  // Held while the offer and the shop are up: the countdown may end the run under them.
  retain();
  auto* offer = TipsLayer::createNormal(
      LocalString::getLocalString("700145"), "",
      [this, price] {
        // The order matters: restarting builds a new animation at normal speed, so the pause has
        // to follow it. The fresh countdown then waits at its start behind the shop.
        restartCountdown();
        pauseCountdown();
        payments().openShop([this, price] {
          if (payments().couponBalance() < price) {
            // Still short after the shop: the countdown starts moving with its full time.
            // Otherwise it stays frozen while the revival goes through.
            resumeCountdown();
          } else {
            handleRivive();
          }
          // Gives back the retain() from before the offer. Each of the two answers releases once,
          // and as the last step, since the layer may be destroyed by it.
          release();
        });
      },
      [this] {
        restartCountdown();
        release();
      },
      "CENTER");
  offer->setName("ReviveShopOffer");
  offer->show();
}

void GameReviveLayer::handleRivive()
{
  if (_ending || _reviving) return;
  GameController* game = GameController::getInstance();
  int price = game->getRevivePrice();
  int balance = payments().couponBalance();
  // Too few coupons end the attempt quietly, unless a video has already earned the revival.
  if (balance - price < 0 && !game->getReviveByVideo()) return;
  if (game->getReviveByVideo()) {
    reviveHero();
    return;
  }
  price = game->getRevivePrice();
  balance = payments().couponBalance();
  if (balance < price) return;
  // A price of zero revives directly, without sending a payment request.
  if (price == 0) {
    reviveHero();
    return;
  }
  // The answer may arrive after the dialog has left the scene, so the layer is held until one of
  // the two callbacks has run. Exactly one of them must run, or the count no longer balances.
  retain();
  payments().spendCoupons(
      -price,
      [this](bool success) {
        if (success) reviveHero();
        release();
      },
      [this] {
        restartCountdown();
        release();
      });
}

void GameReviveLayer::reviveHero()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  // Without a hero nothing changes and the dialog stays open; a second call while the first is
  // fading out is ignored.
  if (!hero || _reviving) return;
  // Set before anything else so that a countdown ending during the fade cannot end the run of a
  // living hero.
  _reviving = true;
  hero->revive(false, false);
  // The controls go at once while the shadow takes half a second to fade. Until then the layer is
  // still there and keeps swallowing touches.
  removeChildByTag(kPriceTag, true);
  removeChildByTag(kSymbolTag, true);
  removeChildByTag(kMenuTag, true);
  if (!_countdown) {
    removeFromParent();
    return;
  }
  // The fade is a node action, so it runs even though the paused countdown has a time scale of 0.
  // Removing the layer comes last because it may destroy it.
  _countdown->runAction(Sequence::create(FadeOut::create(0.5f), CallFunc::create([this] {
                                           _countdown = nullptr;
                                           removeFromParent();
                                         }),
                                         nullptr));
}

void GameReviveLayer::adReviveCallback()
{
  if (_ending || _reviving) return;
  pauseCountdown();
  // Kept until the request has ended; a video that earned nothing leaves the countdown paused.
  retain();
  RewardVideoPort::get().playUntilEnd(
      kVideoAdType, "ad_video_die",
      [this] {
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                     // The flag has to be set before menuReviveClick, which reads
                                     // it to skip the price, the coupons and the shop.
                                     GameController::getInstance()->setReviveByVideo(true);
                                     menuReviveClick();
                                   }),
                                   nullptr));
      },
      [this](bool) { release(); });
}

// The hard flag counts only on floors 1001 to 1005, and the second fight only on floor 1005 when
// it is not hard: there it gives 521041 instead of 521040. With hard set, 1005 gives 521111 either
// way.
std::string GameReviveLayer::deathTextId(int floor, bool hard, bool killerInSecondFight)
{
  switch (floor) {
    case 1001: return hard ? "521103" : "521036";
    case 1002: return hard ? "521104" : "521037";
    case 1003: return hard ? "521109" : "521038";
    case 1004: return hard ? "521110" : "521039";
    case 1005: return hard ? "521111" : (killerInSecondFight ? "521041" : "521040");
    default: return "521043";
  }
}

std::string GameReviveLayer::secondTextId() const
{
  auto* files = FileUtils::getInstance();
  // Both files must exist and the map must be in mode 1 for the archive text. This chooses words
  // only; whether the run is restored is decided in showDeathText.
  const bool archive = files->isFileExist(DataController::getWritableFilePath(kArchivePointName)) &&
                       files->isFileExist(DataController::getWritableFilePath(kSaveDatabaseName));
  return archive && MapManager::getInstance()->getVornMode() == 1 ? "521185" : "521022";
}

void GameReviveLayer::toExitGame()
{
  if (_ending || _reviving) return;
  // Set first, so that giving up just as the countdown ends shows one death text, not two.
  _ending = true;
  SoundController::PlaySoundWithType(136);
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  // Only mode 1 at difficulty 3 counts as hard; the same difficulty in another mode gets the
  // ordinary texts.
  const bool hard = mode == 1 && game->getChooseDifficulty(mode) == 3;
  const bool secondFight = _killer && _killer->isEnraged();
  showDeathText(deathTextId(game->getCurrentFloor(), hard, secondFight), secondTextId());
  pauseCountdown();
  if (_videoButton) _videoButton->setVisible(false);
}

void GameReviveLayer::showDeathText(const std::string& first, const std::string& second)
{
  // The run ends once the player has read the text, or goes back to the archive point.
  BlackTextLayer* text = BlackTextLayer::create(
      [this](bool) {
        logDeathAction();
        // When the files are read back, the dead hero and the floor's objects are removed before
        // the loading scene rebuilds the run, and the return skips endRun. Otherwise the run is
        // over.
        if (GameController::getInstance()->vornReadFiles()) {
          GameLogic::getInstance()->removeHero();
          GameLogic::getInstance()->clearFloorObjects();
          // Back into the dungeon: the run resumes from the restored copies.
          SceneRoute::goToLoading(SceneRoute::kEnterRun);
          return;
        }
        endRun();
      },
      first, second, true, false, kTextSeconds);
  // Placed above the video menu, which sits at 999.
  if (text) addChild(text, 1000);
}

void GameReviveLayer::endRun()
{
  // The exit kind is recorded before leaveRun, so it is in place when the run is left.
  AnalyticsManager::getInstance()->exitKind = kExitByDeath;
  leaveRun(GameController::getInstance()->getChooseVornMode());
}
