/*
 * Builds the column of currency strips at the top left of the town screen and hangs the
 * free-diamond button, the mail and privilege buttons and the task note below it. init() reads the
 * current amounts once; after that, custom events carry new values to the setters and trigger the
 * refresh methods. Positions depend on each other from top to bottom: the strips place the
 * free-diamond button, and that button, even while hidden, places the mail node. A tap on the
 * free-diamond button leads through a question and a video to the reward, which may hide the
 * button and so move the mail node.
 */
#include "town/WealthStatusLayer.h"

#include "data/HeaderStringConstants.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "hero/CompetenceLayer.h"
#include "shop/GiftPackActions.h"
#include "shop/IapShopDataManage.h"
#include "state/GameController.h"
#include "town/TownScreens.h"
#include "ui/ExtendedRectMenuItemSprite.h"
#include "ui/IapShopPresenter.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/MailManager.h"
#include "web/WebRequestController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kClickSound = 140;
constexpr float kStripX = 10;
constexpr float kGap = 5;
// The open animation has its own track, so the complete listener can tell from the track number
// which animation has ended.
constexpr int kIdleTrack = 0;
constexpr int kOpenTrack = 1;
const Color3B kCaptionColour(238, 233, 210);
constexpr const char* kBannerSheet = "ui_camp_banner_money.plist";
// Banners alive: the last one to go takes the sheet's frames with it.
int s_liveBanners = 0;

// The services' rewarded-video switch.
bool videoSwitchOn() { return WebRequestController::getInstance()->getSwitches().video; }

// The result is the attachment name for the button's text; a language without a case gets the
// English one.
const char* freeGemText(int language)
{
  switch (language) {
    case 1: return "fx-freegem-text_cn";
    case 2: return "fx-freegem-text_ft";
    case 5: return "fx-freegem-text_de";
    case 8: return "fx-freegem-text_ru";
    case 10: return "fx-freegem-text_jp";
    default: return "fx-freegem-text_en";
  }
}

// A button of one frame whose pressed look is the frame 1.1 times as large, kept centred.
MenuItemSprite* frameButton(const char* frame, const ccMenuCallback& callback)
{
  auto* normal = Sprite::createWithSpriteFrameName(frame);
  auto* pressed = Sprite::createWithSpriteFrameName(frame);
  // A missing frame gives null instead of a button, so callers test the result before using it.
  if (!normal || !pressed) return nullptr;
  const Size size = normal->getContentSize();
  pressed->setScale(1.1f);
  // Menu item images are placed by their lower left corner, so the larger one must be shifted back
  // by half its growth. For a width of 100 that is (100 - 110) / 2 = -5, an overhang of 5 on each
  // side.
  pressed->setPosition((size.width - size.width * 1.1f) / 2, (size.height - size.height * 1.1f) / 2);
  return MenuItemSprite::create(normal, pressed, callback);
}

Label* caption(int textId, const Vec2& at)
{
  auto* label = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(std::to_string(textId)));
  label->setScale(0.65f);
  label->setColor(kCaptionColour);
  label->setPosition(at);
  return label;
}

}  // namespace

WealthStatusLayer* WealthStatusLayer::create(Type type)
{
  auto* layer = new (std::nothrow) WealthStatusLayer();
  if (layer && layer->init(type)) {
    layer->autorelease();
    return layer;
  }
  // The destructor also runs after a failed init, which keeps the count of live banners balanced.
  delete layer;
  return nullptr;
}

WealthStatusLayer::~WealthStatusLayer()
{
  *_self = nullptr;
  // Custom listeners are not bound to a node, so they would outlive the banner and call into it
  // after its deletion. They are therefore collected in _listeners and removed by hand.
  for (EventListenerCustom* listener : _listeners) _eventDispatcher->removeEventListener(listener);
  _eventDispatcher->removeEventListenersForTarget(this);
  if (--s_liveBanners == 0) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kBannerSheet);
}

bool WealthStatusLayer::init(Type type)
{
  // Counted before anything can fail: the destructor counts every banner out.
  ++s_liveBanners;
  if (!Layer::init()) return false;
  setName("WealthStatusLayer");
  _type = type;
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {kBannerSheet, "general_ui_symbol.plist", "camp_general_right_btn.plist"}) {
    // The frames must be in the cache before the first addStrip, since sprites are looked up there
    // by frame name.
    frames->addSpriteFramesWithFile(sheet);
  }
  Director* director = Director::getInstance();
  const float top = director->getVisibleOrigin().y + director->getVisibleSize().height - kGap;
  Sprite* gold = addStrip("WealthGoldStrip", "symbol_gaming_money.png", top, _goldLabel);
  // Without the background frame the banner stays up but empty, and init still succeeds. The
  // setters and refresh methods test their pointers because of this case.
  if (!gold) return true;
  // Each strip starts 5 below the lower edge of the one above. With a gold strip from 635 down to
  // 595, the diamond strip's top is at 590. All strips share one background frame, so the later
  // ones are not tested again.
  _diamondStrip = addStrip("WealthDiamondStrip", "symbol_gaming_diamond.png", gold->getBoundingBox().getMinY() - kGap, _diamondLabel);
  _couponStrip = addStrip("WealthCouponStrip", "symbol_gaming_reel.png", _diamondStrip->getBoundingBox().getMinY() - kGap, _couponLabel);
  _dreamStrip = addStrip("WealthDreamStrip", "symbol_gaming_dreamcrystal.png", _couponStrip->getBoundingBox().getMinY() - kGap, _dreamLabel);
  // The dream strip is built in every mode and merely hidden, so that setType can switch it
  // without rebuilding the banner.
  _dreamStrip->setVisible(_type == kDreamType);
  addStripButton(_diamondStrip, [this](Ref* sender) {
    auto* item = static_cast<MenuItem*>(sender);
    // The item stays disabled until the shop runs the callback, so a second press cannot open the
    // shop again. The retain keeps the item valid for that callback even if the banner has gone by
    // then; the release there is its counterpart.
    item->setEnabled(false);
    item->retain();
    IapShopPresenter::open(
        [item] {
          item->setEnabled(true);
          item->release();
        },
        IapShopPresenter::kBannerZOrder);
    SoundController::PlaySoundWithType(kClickSound);
    removeIconPrompt();
    drawIconPromptCallBackLogic();
  });
  addStripButton(_couponStrip, [](Ref*) {
    IapShopPresenter::openTab(IapShopPresenter::kCouponTab, nullptr, IapShopPresenter::kBannerZOrder);
    SoundController::PlaySoundWithType(kClickSound);
  });

  _listeners.push_back(_eventDispatcher->addCustomEventListener(GiftPackActions::kRefreshIconPromptEvent, [this](EventCustom*) { removeIconPrompt(); }));
  removeIconPrompt();
  drawIconPromptCallBackLogic();
  // Comes after the removal above, because showIconPrompt does nothing while a prompt exists.
  showIconPrompt();

  // Has to come before the mail node is refreshed, which takes its position from this button.
  buildFreeDiamondButton();
  GameController* game = GameController::getInstance();
  // The events report later changes only, so the amounts at the time of opening are fetched here.
  setGold(game->getGold(1));
  setDiamond(game->getDiamond(kSaveDatabaseName));
  setCoupon(WebRequestController::getInstance()->getCoupon());
  setDreamScore(game->getDreamScore());
  // Binds an event whose user data points to an int to one of the setters. An event without data
  // is ignored, and the value is read during the dispatch, so the pointer is not kept.
  const auto onInt = [this](const char* event, void (WealthStatusLayer::*apply)(int)) {
    _listeners.push_back(_eventDispatcher->addCustomEventListener(event, [this, apply](EventCustom* custom) {
      if (auto* value = static_cast<int*>(custom->getUserData())) (this->*apply)(*value);
    }));
  };
  onInt("SET_GOLD_EVENT", &WealthStatusLayer::setGold);
  onInt("SET_DIAMOND_EVENT", &WealthStatusLayer::setDiamond);
  onInt(WebRequestController::kSetCouponEvent, &WealthStatusLayer::setCoupon);
  onInt("SET_DREAMSCORE_EVENT", &WealthStatusLayer::setDreamScore);
  // The mode travels as an int like the amounts, which works because Type is an alias of int.
  onInt("CHANGE_MODE_EVENT", &WealthStatusLayer::setType);

  auto* touches = EventListenerTouchOneByOne::create();
  // The free-diamond button is a skeleton and not a menu item, so its taps are found here. The
  // listener claims every touch in order to get the end of it, but does not swallow it, so
  // whatever lies below still reacts.
  touches->setSwallowTouches(false);
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) { tapFreeDiamond(touch->getLocation()); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);

  buildMailNode();
  // The first event is also sent by the banner itself, after a mode change or once the
  // free-diamond button disappears, since both can move the mail node.
  for (const char* event : {CompetenceLayer::kRefreshEvent, WebRequestController::kMailRefreshEvent}) {
    _listeners.push_back(_eventDispatcher->addCustomEventListener(event, [this](EventCustom*) { refreshMailNode(); }));
  }
  refreshMailNode();
  _listeners.push_back(_eventDispatcher->addCustomEventListener(kTasksChangedEvent, [this](EventCustom*) { refreshTaskNote(); }));
  refreshTaskNote();
  return true;
}

Sprite* WealthStatusLayer::addStrip(const char* name, const char* icon, float top, Label*& label)
{
  auto* strip = Sprite::createWithSpriteFrameName("ui_camp_banner_money.png");
  if (!strip) return nullptr;
  strip->setName(name);
  // Anchored at the upper left corner, so the top passed in is the strip's upper edge. This is
  // what lets init stack the strips by their bounding boxes.
  strip->setAnchorPoint(Vec2(0, 1));
  strip->setPosition(kStripX, top);
  addChild(strip);
  const float half = strip->getContentSize().height / 2;
  if (auto* symbol = Sprite::createWithSpriteFrameName(icon)) {
    symbol->setAnchorPoint(Vec2(0, 0.5f));
    symbol->setPosition(0, half);
    strip->addChild(symbol, 3);
  }
  // The label goes back through the reference parameter; if the strip could not be made, the
  // caller's pointer is left as it was.
  label = Label::createWithBMFont("font-gaming.fnt", "9999999", TextHAlignment::LEFT);
  label->setName(std::string(name) + "Amount");
  label->setScale(0.75f);
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(45, half);
  label->setAdditionalKerning(1);
  strip->addChild(label, 2);
  return strip;
}

void WealthStatusLayer::addStripButton(Sprite* strip, const ccMenuCallback& callback)
{
  if (!strip) return;
  auto* normal = Sprite::createWithSpriteFrameName("ui_camp_banner_money_plus.png");
  auto* pressed = Sprite::createWithSpriteFrameName("ui_camp_banner_money_plus.png");
  if (!normal || !pressed) return;
  pressed->setScale(1.1f);
  auto* item = ExtendedRectMenuItemSprite::create(normal, pressed, nullptr, callback);
  const Size size = strip->getContentSize();
  item->setName(strip->getName() + "Button");
  // The touch area covers the whole strip although only the plus sign is drawn, so a tap on the
  // amount works too.
  item->setExtendedSize(size);
  item->setAnchorPoint(Vec2::ZERO);
  item->setPosition(Vec2::ZERO);
  item->setSpriteAnchorPoint(Vec2(0.5f, 0.5f));
  // Puts the plus sign 3 from the right edge, centred in height: on a strip 150 wide, a sign 30
  // wide has its centre at 150 - 3 - 15 = 132.
  item->setSpritePosition(Vec2(size.width - 3 - normal->getContentSize().width / 2, size.height / 2));
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(Vec2::ZERO);
  strip->addChild(menu, 4);
}

void WealthStatusLayer::setGold(int amount)
{
  // The label is null if init stopped at the first strip; the other setters have the same test.
  if (_goldLabel) _goldLabel->setString(MyUtil::getAdjustedNumberStringB(amount));
}

void WealthStatusLayer::setDiamond(int amount)
{
  if (_diamondLabel) _diamondLabel->setString(MyUtil::getAdjustedNumberStringB(amount));
}

void WealthStatusLayer::setCoupon(int amount)
{
  if (_couponLabel) _couponLabel->setString(MyUtil::getAdjustedNumberStringB(amount));
}

void WealthStatusLayer::setDreamScore(int amount)
{
  if (_dreamLabel) _dreamLabel->setString(MyUtil::getAdjustedNumberStringB(amount));
}

void WealthStatusLayer::buildFreeDiamondButton()
{
  _freeDiamond = spine::SkeletonAnimation::createWithFile("fx-freegem.json", "fx-freegem.atlas", 1);
  if (!_freeDiamond) return;
  _freeDiamond->setName("FreeDiamondButton");
  addChild(_freeDiamond, 1);
  placeFreeDiamondButton();
  _freeDiamond->setAnimation(kIdleTrack, "fx-freegem-normal", true);
  // The looping idle animation also reports each completed round, so only the end of the open
  // track may start it again. It has to be restarted because tapFreeDiamond clears it.
  _freeDiamond->setCompleteListener([this](int track, int) {
    if (track == kOpenTrack) _freeDiamond->setAnimation(kIdleTrack, "fx-freegem-normal", true);
  });
  // Shown only with the video switch on and while a video can still be played today.
  _freeDiamond->setVisible(false);
  // With the switch off the skeleton stays as a hidden child; it is still needed as the reference
  // point of the mail node.
  if (!videoSwitchOn()) return;
  _freeDiamond->setVisible(RewardVideoPort::get().canPlay(kVideoAdType));
  _freeDiamond->setAttachment("fx-freegem-text", freeGemText(GameController::getLanguage()));
}

void WealthStatusLayer::placeFreeDiamondButton()
{
  if (!_freeDiamond || !_couponStrip || !_dreamStrip) return;
  // The lowest strip in use decides the height. The mode is asked and not the strip's visibility,
  // so _type must be up to date before this runs.
  Sprite* above = _type == kDreamType ? _dreamStrip : _couponStrip;
  _freeDiamond->setPosition(kStripX + 40, above->getBoundingBox().getMinY() - 40);
}

void WealthStatusLayer::setType(Type type)
{
  _type = type;
  if (_dreamStrip) _dreamStrip->setVisible(_type == kDreamType);
  if (videoSwitchOn()) placeFreeDiamondButton();
  // Sent last, because the mail node is then placed from the button's new position.
  _eventDispatcher->dispatchCustomEvent(CompetenceLayer::kRefreshEvent);
}

void WealthStatusLayer::tapFreeDiamond(const Vec2& point)
{
  if (!videoSwitchOn() || !_freeDiamond || !_freeDiamond->isVisible()) return;
  // The button's position is relative to this layer while the touch is in world coordinates, so it
  // is converted before the comparison.
  const Vec2 centre = convertToWorldSpace(_freeDiamond->getPosition());
  // The touch square has a fixed side of 85 around the button's position, whatever the animation
  // draws. A button at x = 50 takes taps from 7.5 to 92.5.
  const Rect square(centre.x - kFreeButtonSide / 2, centre.y - kFreeButtonSide / 2, kFreeButtonSide, kFreeButtonSide);
  if (!square.containsPoint(point)) return;
  SoundController::PlaySoundWithType(kClickSound);
  // The video starts only from the confirming callback; the other callback is null, so declining
  // runs nothing of the banner.
  TipsLayer::createNormal(LocalString::getLocalString(std::to_string(kVideoAskText)), "", [this] { playVideo(); }, nullptr,
                          "CENTER")
      ->show();
  // The idle loop is stopped first so that the two tracks do not animate the skeleton together.
  // The open animation plays at once, without waiting for the answer.
  _freeDiamond->clearTrack(kIdleTrack);
  _freeDiamond->setAnimation(kOpenTrack, "fx-freegem-open", false);
}

void WealthStatusLayer::playVideo()
{
  // The port checks the day's limit itself and rewards only a watched video.
  retain();
  RewardVideoPort::get().play(kVideoAdType, kVideoPlacement, [this] { rewardVideo(); });
  release();
}

void WealthStatusLayer::rewardVideo()
{
  // The reward is an action of this layer, so it comes 0.1 seconds later and only while the
  // layer's actions run.
  runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                               GameController::getInstance()->addDiamond(kVideoDiamonds);
                               if (Scene* scene = Director::getInstance()->getRunningScene()) {
                                 // The message is run by the scene and captures nothing from the
                                 // banner, so it still appears if the banner is removed in the
                                 // meantime.
                                 scene->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([] {
                                   const std::string text = SafeFormat::fill(
                                       LocalString::getLocalString(std::to_string(kVideoRewardText)),
                                       {std::to_string(kVideoDiamonds)});
                                   TipsLayer::createSingle(text, "", nullptr, "CENTER")->show();
                                 }),
                                                                   nullptr));
                               }
                               // While another video is allowed the button stays. Otherwise it is
                               // hidden first and the event sent afterwards, so that
                               // refreshMailNode finds it invisible and moves the mail node into
                               // its place.
                               if (RewardVideoPort::get().canPlay(kVideoAdType)) return;
                               if (_freeDiamond) _freeDiamond->setVisible(false);
                               _eventDispatcher->dispatchCustomEvent(CompetenceLayer::kRefreshEvent);
                             }),
                             nullptr));
}

void WealthStatusLayer::buildMailNode()
{
  // The node's origin is the centre of the mail icon, and all offsets below are counted from
  // there.
  _mailNode = Node::create();
  _mailNode->setName("WealthMailNode");
  addChild(_mailNode, 2);
  MenuItemSprite* mail = frameButton("ui_mail_icon.png", [](Ref*) {
    SoundController::PlaySoundWithType(kClickSound);
    TownScreens::open(TownScreen::Mail);
  });
  // The node remains without children in this case, which is why refreshMailNode tests each child
  // it looks up.
  if (!mail) return;
  mail->setName("WealthMailButton");
  const Size icon = mail->getContentSize();
  auto* menu = Menu::createWithItem(mail);
  menu->setPosition(Vec2::ZERO);
  _mailNode->addChild(menu);
  if (auto* pin = Sprite::createWithSpriteFrameName("ui_mail_icon_pin.png")) {
    pin->setName("WealthMailPin");
    pin->setPosition(Vec2::ZERO);
    pin->setVisible(false);
    _mailNode->addChild(pin, 1);
  }
  if (auto* hint = Sprite::createWithSpriteFrameName("fx-firstchargeget-hint2.png")) {
    hint->setName("fSp1");
    hint->setScale(0.8f);
    const Size h = hint->getContentSize();
    // Sets the hint at the icon's upper left corner, moved out by 5 each way. With an icon of 80
    // by 80 and a hint of 30 by 30, the centre is at (-30, 30).
    hint->setPosition(h.width / 2 - icon.width / 2 - 5, icon.height / 2 - h.height / 2 + 5);
    hint->setVisible(false);
    _mailNode->addChild(hint, 2);
  }
  Label* mailCaption = caption(kMailText, Vec2(5, 6.5f - icon.height / 2));
  _mailNode->addChild(mailCaption, 3);
  // The level is read only while the node is being built, so a player who reaches 31 later gets
  // the privilege button with the next banner.
  if (GameController::getInstance()->getCompleteMaxVornLevel() < kPrivilegeFloor) return;
  MenuItemSprite* privilege = frameButton("ui_btn_privilege.png", [](Ref*) {
    SoundController::PlaySoundWithType(kClickSound);
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
      if (CompetenceLayer* layer = CompetenceLayer::create()) scene->addChild(layer, CompetenceLayer::kZOrder);
    }
  });
  if (!privilege) return;
  privilege->setName("WealthPrivilegeButton");
  const Size p = privilege->getContentSize();
  // Both buttons are placed by their centres: two icons 80 wide end at 40 and begin at 45, leaving
  // a gap of 5.
  privilege->setPosition(icon.width + 5, 0);
  menu->addChild(privilege);
  if (auto* hint = Sprite::createWithSpriteFrameName("fx-firstchargeget-hint2.png")) {
    hint->setName("privilegePoint");
    hint->setScale(0.8f);
    hint->setPosition(icon.width + p.width / 2, p.height / 2 - 5);
    hint->setVisible(false);
    _mailNode->addChild(hint, 2);
  }
  Label* privilegeCaption = caption(kPrivilegeText, Vec2(icon.width + 10, 12.5f - p.height / 2));
  // A longer word (German, Russian) shrinks so that it keeps clear of the mail caption on its left.
  const float mailRight = mailCaption->getPositionX() + mailCaption->getBoundingBox().size.width / 2;
  // The caption grows equally to both sides of its centre, so the free distance on its left is
  // doubled. With its centre at 90 and the mail caption ending at 35, the room is 2 * (90 - 35 -
  // 5) = 100.
  const float room = 2 * (privilegeCaption->getPositionX() - mailRight - kGap);
  LabelFit::shrinkInto(privilegeCaption, Size(room, privilegeCaption->getContentSize().height), privilegeCaption->getScale());
  _mailNode->addChild(privilegeCaption, 3);
}

void WealthStatusLayer::refreshMailNode()
{
  if (!_mailNode || !_freeDiamond) return;
  const Vec2 button = _freeDiamond->getPosition();
  // Beside the free-diamond button while that is shown, otherwise in its place. This must
  // therefore run again after every move or change of visibility of the button.
  _mailNode->setPosition(_freeDiamond->isVisible() ? button + Vec2(90, 5) : button + Vec2(0, 5));
  // The pin while attachments wait, the glow while any mail wants the player.
  const MailManager* mail = MailManager::getInstance();
  if (Node* pin = _mailNode->getChildByName("WealthMailPin")) pin->setVisible(mail->hasUnreceivedReward());
  if (Node* hint = _mailNode->getChildByName("fSp1")) hint->setVisible(mail->hasUnhandledMail());
}

void WealthStatusLayer::refreshTaskNote()
{
  // The panel is replaced and not updated. The pointer is cleared as well, so it stays null when
  // the checks below end the method early.
  if (_taskNote) {
    _taskNote->removeFromParentAndCleanup(true);
    _taskNote = nullptr;
  }
  if (GameController::getInstance()->getLocation() == kDungeonLocation || !_couponStrip || !_dreamStrip) return;
  // Starts under the coupon strip and makes room for the dream strip if it is visible. With the
  // coupon strip's lower edge at 500 and strips 40 high, the note is placed at 500 - 5 - 45 - 95 =
  // 355, or at 400 without the dream strip.
  float y = _couponStrip->getBoundingBox().getMinY() - kGap;
  if (_dreamStrip->isVisible()) y -= _dreamStrip->getContentSize().height + kGap;
  y -= kNoteDrop;
  _taskNote = DungeonNotesPanel::make();
  if (!_taskNote) return;
  _taskNote->setName("TownTaskNote");
  _taskNote->setPosition(kStripX, y);
  addChild(_taskNote);
  // A new panel knows nothing of the limit given to the last one, so it is passed on after each
  // rebuild.
  if (_taskNoteFloor) _taskNote->keepAbove(*_taskNoteFloor);
}

void WealthStatusLayer::keepTaskNoteAbove(float worldY)
{
  // Stored even when there is no panel, for the next rebuild to apply; being optional, it can tell
  // a limit of 0 from none.
  _taskNoteFloor = worldY;
  if (_taskNote) _taskNote->keepAbove(worldY);
}

void WealthStatusLayer::showIconPrompt()
{
  // At most one prompt exists at a time, so repeated calls do not stack sprites.
  if (_iconPrompt || !_diamondStrip || !GameController::getInstance()->isRedMarket()) return;
  auto* prompt = Sprite::createWithSpriteFrameName("fx-firstchargeget-hint2.png");
  if (!prompt) return;
  prompt->setName("WealthIconPrompt");
  prompt->setScale(0.8f);
  const Size strip = _diamondStrip->getContentSize();
  prompt->setPosition(strip.width - kGap, strip.height - kGap);
  // Drawn at order 5, above the strip's own button menu at order 4.
  _diamondStrip->addChild(prompt, 5);
  _iconPrompt = prompt;
}

void WealthStatusLayer::removeIconPrompt()
{
  if (!_iconPrompt) return;
  _iconPrompt->removeFromParent();
  // Clearing the pointer makes repeated calls harmless, as several events can each ask for the
  // removal, and allows a later prompt.
  _iconPrompt = nullptr;
}

void WealthStatusLayer::drawIconPromptCallBackLogic()
{
  // The callback may be kept longer than the banner lives, so it holds a shared cell with the
  // banner's address and not the address itself. The destructor writes null into that cell, and
  // the callback then returns without touching the banner.
  std::shared_ptr<WealthStatusLayer*> self = _self;
  IapShopDataManage::getInstance()->setIconPromptCallback([self](bool) {
    WealthStatusLayer* banner = *self;
    if (!banner || !banner->_diamondStrip) return;
    // In the dungeon the prompt is left as it is.
    if (GameController::getInstance()->getLocation() == kDungeonLocation) return;
    banner->removeIconPrompt();
  });
}
