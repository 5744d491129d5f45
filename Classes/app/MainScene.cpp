#include "app/MainScene.h"

#include "shop/IapShopDataManage.h"

#include "app/GlobalSchedule.h"
#include "app/PlatformServices.h"
#include "app/StartScreenConnection.h"
#include "app/SaveWriteNotice.h"
#include "data/DBUtil.h"

#include "ui/DeviceFunctions.h"
#include "app/HealthNotices.h"
#include "app/LoadingLayer.h"
#include "app/StartScreenNotices.h"
#include "app/UpdatePrompt.h"
#include "data/DataController.h"
#include "data/SaveAtLaunch.h"
#include "hero/CreateCharacter.h"
#include "net/ScreenKind.h"
#include "services/PublisherPlayerCheck.h"
#include "services/PublisherReports.h"
#include "services/ShareManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "quests/AnnouncementLayer.h"
#include "web/AgeReminder.h"
#include "web/AnnouncementDataManager.h"
#include "web/PrivacyLayer.h"
#include "web/UserAgreementLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d/render/TextureLoader.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <set>

#include <random>

USING_NS_CC;

namespace {

const char* const kSheets[] = {"ui_icon_loadingcircle.plist", "ui_mainScene_sheet.plist",
                               "ui_main_btn_startgame.plist", "ui_main_btn_logout.plist"};

// The front background's slot that shows the game's name, drawn in the language.
const char* const kTitleSlot = "title";
constexpr int kConsentZOrder = 1000;
// The age notice's button, on both backgrounds.
constexpr const char* kAgeNoticeFrame = "ui_login_button_prompt_1.png";
constexpr const char* kAgeNoticePressedFrame = "ui_login_button_prompt_0.png";
constexpr float kConsentFollowDelay = 0.1f;
// The share kind the start screen's own share buttons send (the share bar sends 0).
constexpr int kShareFromStartScreen = 1;
// The publisher's answers to a returning player's report: another name, or a name it masks.
constexpr int kPublisherRenamed = 2;
constexpr const char* kMaskedNickName = "***";

// The background skeleton of a layer (1 behind, 2 in front) in the language.
std::string backgroundName(int layer, int language)
{
  return "main_bg_" + std::to_string(layer) + (language == 1 ? "_cn" : "");
}

int skinForLanguage(int language)
{
  return language == 1 ? 2 : (language == 2 ? 3 : 1);
}

// A button whose pressed image is kept centred on its normal one.
MenuItemSprite* centredButton(Sprite* normal, Sprite* pressed, const ccMenuCallback& callback)
{
  if (!normal || !pressed) {
    return nullptr;
  }
  const Size base = normal->getContentSize();
  const Size other = pressed->getBoundingBox().size;
  pressed->setPosition((base.width - other.width) / 2, (base.height - other.height) / 2);
  return MenuItemSprite::create(normal, pressed, callback);
}

// A frame button whose pressed image is the same frame at 1.1.
MenuItemSprite* frameButton(const char* frame, const ccMenuCallback& callback)
{
  Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
  if (pressed) pressed->setScale(1.1f);
  return centredButton(Sprite::createWithSpriteFrameName(frame), pressed, callback);
}

// A button of two frames, both at scale 1.
MenuItemSprite* pairedFrameButton(const char* frame, const char* pressedFrame, const ccMenuCallback& callback)
{
  return centredButton(Sprite::createWithSpriteFrameName(frame), Sprite::createWithSpriteFrameName(pressedFrame), callback);
}

}  // namespace

void MainScene::prefetchTextures(TextureLoader& loader)
{
  // Each sheet's picture is named after it; each background's atlas has one page of its name.
  for (const std::string sheet : kSheets) (void)loader.prefetch(sheet.substr(0, sheet.rfind('.')) + ".png");
  const int language = GameController::getLanguage();
  for (int layer : {1, 2}) (void)loader.prefetch(backgroundName(layer, language) + ".png");
  // The privacy consent opens over the first frame until the player agrees.
  if (language == 1 && !DataController::getPrivacyAgree()) PrivacyLayer::prefetchTextures(loader);
}

Scene* MainScene::createScene()
{
  Scene* scene = Scene::create();
  if (auto* layer = MainScene::create()) {
    layer->setName("MainScene");
    scene->addChild(layer);
  }
  return scene;
}

MainScene::~MainScene()
{
  GameController::getInstance()->setLocation(3);
}

bool MainScene::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  _LAYER_ID = "MainScene";
  GameController* game = GameController::getInstance();
  game->setSoundFlagCache(-1);
  game->setLocation(0);
  DataController::setIsFirstPlayGame(false);
  createMainBg();

  addTouchListenerFor(this, false);

  SoundController::StopBGM();
  RecordManager::getInstance()->playSceneMusic(RecordManager::kTown, true);
  _agreeTick = StartScreenNotices::addTo(
      this, [] { return UserAgreementLayer::create(); }, [] { return PrivacyLayer::create(); },
      [this] {
        PublisherReports::pelmoraReportRegisterOnce();
        addVersionLabel();
      });
  return true;
}

// A background that cannot be read leaves an empty node in its place, so that its buttons still
// stand and answer; the file is tried (and named in the log) once a launch.
Node* MainScene::createBackground(const std::string& name, int skin)
{
  static std::set<std::string> unreadable;
  const Size size = Director::getInstance()->getWinSize();
  Node* background = nullptr;
  if (!unreadable.count(name)) {
    auto* skeleton = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
    if (skeleton) {
      skeleton->setAnimation(0, "idle", true);
      skeleton->setSkin(std::to_string(skin));
      background = skeleton;
    } else {
      unreadable.insert(name);
      log("start screen: %s.json could not be read; its buttons stand without it", name.c_str());
    }
  }
  if (!background) {
    background = Node::create();
  }
  // The picture is 1136 points high: phones fit it to their height, tablets show it unscaled.
  if (!isIPadScreen()) background->setScaleY(size.height / 1136.0f);
  background->setPosition(size.width / 2, size.height / 2);
  return background;
}

void MainScene::createMainBg()
{
  for (const char* sheet : kSheets) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  const Size size = Director::getInstance()->getWinSize();
  const int language = GameController::getLanguage();
  const int skin = skinForLanguage(language);

  Node* back = createBackground(backgroundName(1, language), skin);
  back->setName("BackBackground");
  addChild(back, 1);
  _bgMask = Sprite::createWithSpriteFrameName("main_bg_mask.png");
  _bgMaskEdge = Sprite::createWithSpriteFrameName("main_bg_mask2.png");
  _bgMask->setScale(0);
  _bgMaskEdge->setScale(0);
  _bgMaskEdge->setName("RevealRim");
  _bgMaskEdge->setPosition(size.width / 2, size.height / 2);
  addChild(_bgMaskEdge, 999);

  _bgClipper = ClippingNode::create();
  Node* front = createBackground(backgroundName(2, language), skin);
  front->setName("FrontBackground");
  _bgClipper->addChild(front);
  _bgClipper->setStencil(_bgMask);
  _bgClipper->setInverted(true);
  _bgClipper->setAlphaThreshold(0);
  addChild(_bgClipper, 100);

  float backY = 0;
  float frontY = 0;
  addButtonColumn(back, false, &backY);
  _startMenu = addStartButton(back, "ui_main_btn_startgame.png", backY);
  _startMenu->setName("StartMenu");
  addButtonColumn(front, true, &frontY);
  _startMenu2 = addStartButton(front, "ui_main_btn_startgame2.png", frontY);
  _startMenu2->setName("StartMenu2");
}

// The corner column, stacked upwards from 20 points above the bottom edge with no gap: the
// social-network and chat-app share buttons (hidden and disabled while the share switch is off,
// taking no room), then the announcement button. Returns the menu and gives back the y of the
// social-network button's place, shown or not, in the skeleton's space.
Menu* MainScene::addButtonColumn(Node* background, bool front, float* buttonY)
{
  auto* social = frameButton(front ? "ui_main_btn_facebook2.png" : "ui_main_btn_facebook.png",
                             [this](Ref*) { onShareFacebook(); });
  auto* chat = frameButton(front ? "ui_main_btn_weixin2.png" : "ui_main_btn_weixin.png", [this](Ref*) { onShareWeChat(); });
  auto* item = frameButton(front ? "ui_main_btn_announcement2.png" : "ui_main_btn_announcement.png",
                           [this](Ref*) { onAnnouncement(); });
  const Size socialSize = social ? social->getContentSize() : item->getContentSize();
  const Size window = Director::getInstance()->getWinSize();
  const Vec2 world(window.width - socialSize.width / 2 - 20, socialSize.height / 2 + 20);
  const Vec2 lowest = background->convertToNodeSpace(world);
  auto* menu = Menu::create();
  menu->setPosition(Vec2::ZERO);
  background->addChild(menu, 999);
  *buttonY = lowest.y;
  const bool shareOn = ShareManager::getInstance()->isShareSwitchOn();
  float top = background->convertToNodeSpace(Vec2(0, 20)).y;
  if (social) {
    social->setPosition(lowest);
    social->setName("ShareSocialButton");
    social->setVisible(shareOn);
    social->setEnabled(shareOn);
    menu->addChild(social);
    if (shareOn) top = lowest.y + socialSize.height / 2;
  }
  // Each button's centre sits half its height above the top of the one below.
  auto stack = [&](MenuItemSprite* button, const char* name, bool shown) {
    const float half = button->getContentSize().height / 2;
    button->setPosition(lowest.x, top + half);
    button->setName(name);
    button->setVisible(shown);
    button->setEnabled(shown);
    menu->addChild(button);
    if (shown) top += 2 * half;
  };
  if (chat) stack(chat, "ShareChatButton", shareOn);
  stack(item, "AnnouncementButton", true);
  if (GameController::getLanguage() == 1) {
    // Above the announcement button: the privacy policy, then the age notice; each opens its page
    // over the start screen.
    auto opener = [this](const std::function<Node*()>& make) {
      return [this, make](Ref*) {
        if (Node* layer = make()) addChild(layer, kConsentZOrder);
      };
    };
    if (auto* privacy = frameButton(front ? "ui_main_btn_privacy2.png" : "ui_main_btn_privacy.png",
                                    opener([] { return PrivacyLayer::create(); }))) {
      stack(privacy, "PrivacyButton", true);
    }
    const ccMenuCallback openAgeNotice = opener([] { return AgeReminder::create(); });
    if (auto* age = pairedFrameButton(kAgeNoticeFrame, kAgeNoticePressedFrame, openAgeNotice)) {
      stack(age, "AgeNoticeButton", true);
    }
  }
  return menu;
}

Menu* MainScene::addStartButton(Node* background, const char* frame, float buttonY)
{
  const Size size = Director::getInstance()->getWinSize();
  auto* item = frameButton(frame, [this](Ref*) { startGame(); });
  item->setName("StartButton");
  const float x = background->convertToNodeSpace(Vec2(size.width / 2, 0)).x;
  const float lift = GameController::getLanguage() == 1 ? 25.0f : 0.0f;
  item->setPosition(x, buttonY + lift + Director::getInstance()->getVisibleOrigin().y);
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(Vec2::ZERO);
  background->addChild(menu);
  return menu;
}

void MainScene::addVersionLabel()
{
  const Size size = Director::getInstance()->getWinSize();
  auto* label = Label::createWithSystemFont(getAppVersion(), "Helvetica", 30);
  label->setName("VersionLabel");
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(size.width * 30 / 640, size.height * 1100 / 1136);
  label->setTextColor(Color4B::WHITE);
  label->enableShadow(Color4B::BLACK, Size(2, -2), 0);
  label->enableOutline(Color4B::BLACK);
  addChild(label, 999);
}

void MainScene::onEnterTransitionDidFinish()
{
  BaseLayer::onEnterTransitionDidFinish();
  UpdatePrompt::getInstance()->judgeUpdateVersion(false);
  const int onlineMode = GameController::getInstance()->getOnlineMode();
  if (onlineMode == StartScreenConnection::kLeaderboardMode) {
    if (!_connection) {
      _connection = StartScreenConnection::create();
      addChild(_connection, 999);
    }
    _connection->start(onlineMode);
  }
  HealthNotices::getInstance()->showViolationTips();
  if (SaveAtLaunch::isUnreadable()) {
    showUnreadableSave();
    return;
  }
  // The first screen the player sees: a save that cannot be written is told here, once, whether the
  // launch check found it or a write of the loading did.
  if (SaveWriteWatch* watch = DBUtil::writeWatch()) {
    if (SaveAtLaunch::writeProblem() != SaveWriteWatch::Problem::None) {
      watch->saveCannotBeWritten(SaveAtLaunch::writeProblem());
    }
    if (auto* notice = dynamic_cast<SaveWriteNotice*>(watch)) {
      notice->screenIsUp();
    }
  }
  const bool chinese = GameController::getLanguage() == 1;
  if (chinese && !DataController::getPrivacyAgree()) {
    showPrivacyConsent(true);
    return;
  }
  PlatformServices::getInstance()->registerPushNotifications(nullptr);
  afterConsent();
}

// The privacy consent over the start screen; on the automatic opening the rest of the consent
// order follows a moment after it closes.
void MainScene::showPrivacyConsent(bool continueAfter)
{
  if (getChildByName("PrivacyConsent")) {
    return;
  }
  PrivacyLayer* privacy = PrivacyLayer::create();
  if (!privacy) {
    return;
  }
  if (continueAfter) {
    privacy->setExitCallback([] { followConsent(); });
  }
  addChild(privacy, kConsentZOrder);
}

// The save could not be read: the file stays as it is until the player starts a new save (it is
// then kept aside under another name) or quits.
void MainScene::showUnreadableSave()
{
  if (SaveAtLaunch::cannotPlay()) {
    const char* text = SaveWriteNotice::quitTextIdOf(SaveAtLaunch::writeProblem(), SaveAtLaunch::saveWasThere());
    auto* noFolder = TipsLayer::createSingle(LocalString::getLocalString(text), "", [] { Director::getInstance()->end(); },
                                             "CENTER");
    noFolder->setName("UnreadableSave");
    noFolder->setShieldBackStatus(true);
    noFolder->show();
    return;
  }
  if (SaveAtLaunch::isInUse()) {
    auto* busy = TipsLayer::createSingle(LocalString::getLocalString("730103"), "",
                                         [] { Director::getInstance()->end(); }, "CENTER");
    busy->setName("UnreadableSave");
    busy->setShieldBackStatus(true);
    busy->show();
    return;
  }
  auto* dialog = TipsLayer::createNormal(
      LocalString::getLocalString("730101"), "",
      [] {
        if (SaveAtLaunch::setAsideAndStartNew()) {
          GameController::getInstance()->initRootTable();  // as the launch does before the loading
          Director::getInstance()->replaceScene(LoadingLayer::createScene(0));
        } else {
          // Said in a dialog the player closes: the game ends only once it was read.
          auto* notSetAside = TipsLayer::createSingle(LocalString::getLocalString("730102"), "",
                                                      [] { Director::getInstance()->end(); }, "CENTER");
          notSetAside->setName("UnreadableSaveNotSetAside");
          notSetAside->setShieldBackStatus(true);
          notSetAside->show();
        }
      },
      [] { Director::getInstance()->end(); }, "CENTER");
  dialog->setName("UnreadableSave");
  dialog->setShieldBackStatus(true);
  dialog->show();
}

// The announcement board (when the announcement request brought any) and then, once per
// installation in Chinese, the user agreement.
void MainScene::afterConsent()
{
  // The board offers the agreement itself as it closes.
  if (AnnouncementDataManager::getInstance()->hasAny()) {
    onAnnouncement();
    return;
  }
  offerUserAgreement();
}

// After the consent: the board when the announcements brought any, else the agreement once in
// Chinese (offered as soon as it is chosen), a moment later over the whole running scene.
void MainScene::followConsent()
{
  Scene* running = Director::getInstance()->getRunningScene();
  if (!running) {
    log("consent: the running scene for the board or the agreement was not found");
    return;
  }
  const bool board = AnnouncementDataManager::getInstance()->hasAny();
  if (!board) {
    if (GameController::getLanguage() != 1 || DataController::getAgreeAgreement()) return;
    DataController::setAgreeAgreement(true);
    UserDefault::getInstance()->flush();
  }
  running->runAction(Sequence::create(DelayTime::create(kConsentFollowDelay), CallFunc::create([board] {
                                        Scene* scene = Director::getInstance()->getRunningScene();
                                        if (!scene) return;
                                        Node* layer = board ? static_cast<Node*>(AnnouncementLayer::create())
                                                            : static_cast<Node*>(UserAgreementLayer::create());
                                        if (layer) scene->addChild(layer, kConsentZOrder);
                                      }),
                                      nullptr));
}

void MainScene::offerUserAgreement()
{
  if (GameController::getLanguage() != 1 || DataController::getAgreeAgreement() || getChildByName("UserAgreement")) {
    return;
  }
  DataController::setAgreeAgreement(true);
  UserDefault::getInstance()->flush();  // offered once, even when the answer ends the process
  if (UserAgreementLayer* agreement = UserAgreementLayer::create()) {
    addChild(agreement, kConsentZOrder);
  }
}

void MainScene::onShareFacebook()
{
  ShareManager::getInstance()->shareGame(ShareManager::kSocialNetwork, kShareFromStartScreen);
  SoundController::PlaySoundWithType(140);
}

void MainScene::onShareWeChat()
{
  ShareManager::getInstance()->shareGame(ShareManager::kChatApp, kShareFromStartScreen);
  SoundController::PlaySoundWithType(140);
}

void MainScene::onAnnouncement()
{
  if (AnnouncementLayer* board = AnnouncementLayer::create()) addChild(board, AnnouncementLayer::kZOrder);
}

bool MainScene::isStartEnabled() const
{
  return _startMenu && _startMenu->isEnabled();
}

void MainScene::startGame()
{
  if (!isStartEnabled()) {
    return;
  }
  if (SaveAtLaunch::isUnreadable()) {
    showUnreadableSave();
    return;
  }
  SoundController::PlaySoundWithType(140);
  if (_agreeTick && !_agreeTick->isVisible()) {
    showConsentTip();
    return;
  }
  // The play-time login report goes out on its own; the start does not wait for it.
  if (!DataController::getWebUserID().empty()) IapShopDataManage::getInstance()->playerOfficialLoginout(true, nullptr);
  if (!GlobalSchedule::runStartGate()) {
    return;
  }
  runStartSteps();
}

void MainScene::reportReturningPlayer()
{
  // The reply may come after the start screen has gone: it touches only the settings.
  PublisherPlayerCheck::pelmoraReportPlayer(DataController::getKTPlayUserNickName(), [](int status, const std::string& name) {
    if (status == kPublisherRenamed) {
      DataController::setKTPlayUserNickName(name);
    } else if (status != PublisherPlayerCheck::kAccepted) {
      DataController::setKTPlayUserNickName(kMaskedNickName);
    }
  });
}

void MainScene::showConsentTip()
{
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, "请勾选同意下方用户及隐私协议即可开始游戏");
}

void MainScene::runStartSteps()
{
  Director* director = Director::getInstance();
  if (GameController::getInstance()->getIsCreateCharacter()) {
    PublisherReports::pelmoraReportEnterGame();
    // The town asks whether a run cut short by a kill resumes.
    director->replaceScene(LoadingLayer::createScene(4));
    if (GameController::getLanguage() == 1) reportReturningPlayer();
  } else {
    const Size size = director->getWinSize();
    auto* veil = LayerColor::create(Color4B(0, 0, 0, 185), size.width, size.height);
    addChild(veil, 999);
    // The creation's own heading takes the title's place.
    auto* front = _bgClipper ? dynamic_cast<spine::SkeletonAnimation*>(_bgClipper->getChildByName("FrontBackground")) : nullptr;
    // An unreadable front background was named when it was made; a readable one has the slot.
    if (front && !front->setAttachment(kTitleSlot, "")) log("start screen: the front background's title slot not found");
    if (auto* creation = CreateCharacter::create()) {
      addChild(creation, 999);
    }
  }
  if (_startMenu) {
    _startMenu->setEnabled(false);
  }
  if (_startMenu2) {
    _startMenu2->setEnabled(false);
  }
}

bool MainScene::onTouchBegan(Touch* touch, Event* /*event*/)
{
  const Vec2 location = touch->getLocation();
  _bgMask->stopAllActions();
  _bgMaskEdge->stopAllActions();
  const Size size = Director::getInstance()->getWinSize();
  const Size stencil = _bgMask->getContentSize();
  _revealScale = static_cast<float>(2.5 * size.width * size.height / (double(stencil.width) * stencil.height));
  _revealDuration = 3.0f;
  const Size box = _bgMask->getBoundingBox().size * 0.64f;
  const Rect centre(_bgMask->getPositionX() - box.width / 2, _bgMask->getPositionY() - box.height / 2, box.width,
                    box.height);
  if (!centre.containsPoint(location)) {
    std::random_device device;
    const float angle = static_cast<float>(device() % 360 + 1);
    for (Sprite* sprite : {_bgMaskEdge, _bgMask}) {
      sprite->setPosition(location);
      sprite->setScale(0.5f);
      sprite->setRotation(angle);
    }
  }
  _bgMask->runAction(ScaleTo::create(_revealDuration, _revealScale));
  _bgMaskEdge->runAction(ScaleTo::create(_revealDuration, _revealScale));
  return true;
}

void MainScene::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void MainScene::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  closeReveal(0);
}

void MainScene::onTouchCancelled(Touch* /*touch*/, Event* /*event*/)
{
  closeReveal(0);
}

void MainScene::closeReveal(float /*dt*/)
{
  _bgMask->stopAllActions();
  _bgMaskEdge->stopAllActions();
  const float rate = (_revealScale / _revealDuration) * 0.5f;
  const float time = std::clamp(_bgMask->getScale() / rate, 1.3f, 4.8f);
  _bgMask->runAction(EaseExponentialOut::create(ScaleTo::create(time, 0)));
  _bgMaskEdge->runAction(EaseExponentialOut::create(ScaleTo::create(time, 0)));
}

void MainScene::onKeyPressed(EventKeyboard::KeyCode /*keyCode*/, Event* /*event*/) {}

void MainScene::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  log("MainScene Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
}
