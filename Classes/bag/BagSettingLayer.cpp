/*
 * Builds the bag's option tab: four switches, two control tabs, and buttons for leaving, resetting
 * and cloud saves. Most taps come in through clickFunction as a tag, and clickTag sends them to
 * the right action. Saving, loading and resetting run in steps across dialogs and callbacks, with
 * a waiting dialog while a reply is due. Loading and resetting share the time-server callback, and
 * _pending tells it which of them asked. Whether the page is in the dungeon and whether the cloud
 * is available are settled once in init and decide which controls are live.
 */
#include "bag/BagSettingLayer.h"

#include "ui/DeviceFunctions.h"
#include "bag/BagRootLayer.h"
#include "bag/BagSettingRules.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/events/VornEventManager.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "net/CloudStorageManager.h"
#include "services/RAVazuDedozav.h"
#include "services/ShareLayer.h"
#include "state/GameController.h"
#include "state/GameStateLinks.h"
#include "state/GameReset.h"
#include "ui/FrameButton.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SafeFormat.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/GuideHooks.h"
#include "ui/TipsLayer.h"
#include "web/PrivacyLayer.h"
#include "web/WebRequestController.h"

USING_NS_CC;

namespace {

const Color3B kTextColour(106, 84, 46);
// The save note's largest scale: lines of about 19 points.
constexpr float kCloudCaptionScale = 0.65f;


// The waiting dialog of a text id: the game's loading note over the message panel, modal.
Node* showWait(const std::string& name, const std::string& textId)
{
  TipsLayer* wait = TipsLayer::createProgress(textId);
  if (!wait) return nullptr;
  wait->setName(name);
  wait->show();
  // A dialog that show did not attach would leave the caller with a pointer that nothing keeps
  // alive, so null is returned; dropNode accepts that.
  return wait->getParent() ? wait : nullptr;
}

// A blank modal dialog: a dim veil and the turning circle at the window's centre, no panel.
Node* showBlankWait(const std::string& name)
{
  TipsLayer* wait = TipsLayer::createBasis(0, Vec2(1, 1), true);
  if (!wait) return nullptr;
  wait->setName(name);
  const Size size = Director::getInstance()->getWinSize();
  wait->addChild(LayerColor::create(Color4B(0, 0, 0, 175)));
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_icon_loadingcircle.plist");
  auto* circle = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  circle->setName("BagWaitCircle");
  circle->setPosition(size.width / 2, size.height / 2);
  circle->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
  wait->addChild(circle, 30);
  wait->setBgImageIsVisible(false);
  wait->show();
  return wait->getParent() ? wait : nullptr;
}

// Takes the pointer by reference so that the member itself is cleared; a second drop then does
// nothing.
void dropNode(Node*& node)
{
  if (node) node->removeFromParent();
  node = nullptr;
}

}  // namespace

BagSettingLayer::BagSettingLayer()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"game_ui_package_option.plist", ShareLayer::kSheet, "ui_icon_loadingcircle.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

BagSettingLayer* BagSettingLayer::create()
{
  auto* page = new (std::nothrow) BagSettingLayer();
  if (page && page->init()) {
    page->autorelease();
    return page;
  }
  delete page;
  return nullptr;
}

// A time reply that arrives later must not reach a dead page, so the listener is removed. The
// waiting dialogs are not added as children of this page and would otherwise stay on the screen
// after it.
BagSettingLayer::~BagSettingLayer()
{
  WebRequestController::getInstance()->removeTimeServerListener(this);
  dropNode(_saveWait);
  dropNode(_loadWait);
  dropNode(_resetWait);
}

// Turns a point of the 640 by 1136 design into window coordinates, each axis by itself. In a 768
// by 1024 window (320, 568) becomes (384, 512).
Vec2 BagSettingLayer::design(float x, float y) const
{
  const Size size = Director::getInstance()->getWinSize();
  return Vec2(size.width * x / 640.0f, size.height * y / 1136.0f);
}

Label* BagSettingLayer::makeLabel(const std::string& text) const
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", text, TextHAlignment::LEFT);
  label->setColor(kTextColour);
  const int language = GameController::getLanguage();
  if (language == 5 || language == 8) label->setScale(0.9f);
  return label;
}

// The order is binding: _inDungeon is read by createFunctionButton, which sets _cloudAvailable,
// and scheduleSaveGuide depends on both.
bool BagSettingLayer::init()
{
  if (!Layer::init()) return false;
  setName("BagSettingLayer");
  _rowHeights = {954, 872, 790, 708};
  _inDungeon = EquipmentManager::inDungeon();
  auto* top = Sprite::createWithSpriteFrameName("ui_option_line_top.png");
  top->setPosition(design(320, 1023));
  addChild(top);
  createSwitchRow(kMusic, "ui_option_icon_music.png", "513008", static_cast<float>(_rowHeights[0]));
  createSwitchRow(kSound, "ui_option_icon_sound.png", "513009", static_cast<float>(_rowHeights[1]));
  createSwitchRow(kNextFloor, nullptr, "513010", static_cast<float>(_rowHeights[2]));
  createSwitchRow(kEquipLook, nullptr, "521075", static_cast<float>(_rowHeights[3]));
  createControlRow(626);
  auto* bottom = Sprite::createWithSpriteFrameName("ui_option_line_bottom.png");
  bottom->setPosition(design(320, 580));
  addChild(bottom);
  createFunctionButton();
  scheduleSaveGuide();
  return true;
}

void BagSettingLayer::scheduleSaveGuide()
{
  if (!BagRootLayer::getOpenOnOptionTab()) return;
  // In the dungeon the request waits for the town; otherwise it ends here.
  if (!_cloudAvailable && _inDungeon) return;
  if (!_cloudAvailable || DataController::getIsFinishGuide(kSaveGuide)) {
    // Nothing to show: the request must not keep the bag on this tab.
    BagRootLayer::setOpenOnOptionTab(false);
    return;
  }
  // Scheduled on the page, so closing the bag before the delay ends cancels it and leaves the
  // request standing. The button is looked up when the time comes, and its position is converted
  // from page to world coordinates for the guide.
  scheduleOnce([this](float) {
    BagRootLayer::setOpenOnOptionTab(false);
    Node* upload = getChildByName("uploadBtn");
    if (upload) GuideHooks::showNoviceGuide(kSaveGuide, convertToWorldSpace(upload->getPosition()));
  }, kSaveGuideDelay, "saveGuide");
}

// The tag ties a row together: clickTag receives it, and switchValue and flipSwitch choose the
// setting by it. Without an icon the label is centred at 190; with one it begins at the icon's
// right edge.
void BagSettingLayer::createSwitchRow(int tag, const char* icon, const char* textId, float y)
{
  Label* label = makeLabel(LocalString::getLocalString(textId));
  if (icon) {
    auto* picture = Sprite::createWithSpriteFrameName(icon);
    picture->setPosition(design(143, y));
    addChild(picture);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(picture->getPositionX() + picture->getContentSize().width / 2, picture->getPositionY());
  } else {
    label->setPosition(design(190, y));
  }
  addChild(label);
  auto* button = FrameButton::create("ui_option_btn_tick_0.png", [this](Ref* sender) { clickFunction(sender); });
  button->setTag(tag);
  button->setName("BagSwitch" + std::to_string(tag));
  auto* menu = Menu::create(button, nullptr);
  menu->setPosition(design(452, y));
  addChild(menu);
  auto* tick = Sprite::createWithSpriteFrameName("ui_option_btn_tick_1.png");
  tick->setPosition(menu->getPosition());
  addChild(tick, 1);
  // The tag minus kMusic is the array index, so the switch tags must follow one another from
  // kMusic on.
  _ticks[static_cast<size_t>(tag - kMusic)] = tick;
  refreshTick(tag);
}

void BagSettingLayer::createControlRow(float y)
{
  Label* label = makeLabel(LocalString::getLocalString("513011"));
  label->setPosition(design(190, y));
  addChild(label);
  // The three frames are normal, pressed and disabled. The disabled one marks the chosen tab, as
  // refreshControlTabs disables the tab already in force.
  auto tab = [this](const std::string& base, int tag) {
    auto* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(base + "0.png"),
                                        Sprite::createWithSpriteFrameName(base + "1.png"),
                                        Sprite::createWithSpriteFrameName(base + "2.png"),
                                        [this](Ref* sender) { clickFunction(sender); });
    item->setTag(tag);
    item->setName("BagControl" + std::to_string(tag));
    return item;
  };
  _tapTab = tab("ui_option_tab_control_click_", kTapControl);
  _joystickTab = tab("ui_option_tab_control_joystick_", kJoystickControl);
  auto* menu = Menu::create(_tapTab, _joystickTab, nullptr);
  menu->setPosition(Vec2::ZERO);
  _tapTab->setPosition(design(392, y));
  _joystickTab->setPosition(design(513, y));
  addChild(menu);
  refreshControlTabs();
}

void BagSettingLayer::createFunctionButton()
{
  createFunctionBottomSectionIOS();
  GameController* state = GameController::getInstance();
  // Settled before the cloud controls are built. clickTag checks it again, and scheduleSaveGuide
  // uses it to tell whether there is an upload button.
  _cloudAvailable = !_inDungeon && !state->getIsInBlackList();
  auto* banner = Sprite::createWithSpriteFrameName("ui_option_banner_savegame.png");
  banner->setPosition(design(320, 498));
  addChild(banner);
  const Size size = Director::getInstance()->getWinSize();
  const float y = design(0, 509).y;
  const Vec2 saveAt(size.width / 2 - 109, y);
  const Vec2 loadAt(size.width / 2 + 113, y);
  if (_cloudAvailable) {
    auto* save = FrameButton::create("ui_option_btn_savegame.png", [this](Ref* sender) { clickFunction(sender); });
    save->setTag(kCloudSave);
    save->setName("BagCloudSave");
    auto* saveMenu = Menu::create(save, nullptr);
    // scheduleSaveGuide searches for this name. The menu carries it because the menu's position is
    // the button's place on the page.
    saveMenu->setName("uploadBtn");
    saveMenu->setPosition(saveAt);
    addChild(saveMenu);
    auto* load = FrameButton::create("ui_option_btn_loadgame.png", [this](Ref* sender) { clickFunction(sender); });
    load->setTag(kCloudLoad);
    load->setName("BagCloudLoad");
    auto* loadMenu = Menu::create(load, nullptr);
    loadMenu->setPosition(loadAt);
    addChild(loadMenu);
  } else {
    auto* save = Sprite::createWithSpriteFrameName("ui_option_btn_savegame_unable.png");
    save->setPosition(saveAt);
    addChild(save);
    auto* load = Sprite::createWithSpriteFrameName("ui_option_btn_loadgame_unable.png");
    load->setPosition(loadAt);
    addChild(load);
  }
  Label* caption = makeLabel(LocalString::getLocalString(_inDungeon ? "513012" : "513019"));
  // Under the two buttons, within the banner: as large as fits there, up to a size read at a glance.
  caption->setAlignment(TextHAlignment::CENTER);
  caption->setName("BagCloudCaption");
  LabelFit::wrapInto(caption, Size(design(520, 0).x, design(0, 40).y), kCloudCaptionScale);
  caption->setPosition(design(320, 457));
  addChild(caption);

  if (auto* share = ShareLayer::create(false)) {
    share->setName("BagShareBar");
    share->setPosition(0, design(0, GameController::getLanguage() == 1 ? 148 : 178).y);
    addChild(share);
  }
}

// Language 1 gets one button more, so the leave and reset buttons stand higher there: at 381 and
// 307 instead of 371 and 282.
void BagSettingLayer::createFunctionBottomSectionIOS()
{
  const bool chinese = GameController::getLanguage() == 1;
  if (chinese) {
    auto* privacy = FrameButton::create("ui_option_btn_privacy.png", [](Ref*) {
      Scene* running = Director::getInstance()->getRunningScene();
      if (PrivacyLayer* policy = running ? PrivacyLayer::create() : nullptr) running->addChild(policy, kPrivacyZOrder);
    });
    privacy->setTag(kPrivacy);
    privacy->setName("BagPrivacy");
    auto* menu = Menu::create(privacy, nullptr);
    menu->setPosition(design(320, 233));
    addChild(menu);
  }
  const int mode = GameController::getInstance()->getChooseVornMode();
  // Picks just the picture. leave decides the action through bagsetting::leaveGoesToTown, so the
  // two rules must agree, or the button would promise something else than the question asks.
  const bool toTown = _inDungeon && mode >= 2 && mode <= 5;
  auto* leave = FrameButton::create(toTown ? "ui_option_btn_town.png" : "ui_option_btn_totitle.png",
                                    [this](Ref* sender) { clickFunction(sender); });
  leave->setTag(kLeave);
  leave->setName("BagLeave");
  auto* leaveMenu = Menu::create(leave, nullptr);
  leaveMenu->setPosition(design(320, chinese ? 381 : 371));
  addChild(leaveMenu);
  const Vec2 resetAt = design(320, chinese ? 307 : 282);
  if (_inDungeon) {
    auto* reset = Sprite::createWithSpriteFrameName("ui_option_btn_resetgame_unable.png");
    reset->setPosition(resetAt);
    addChild(reset);
  } else {
    auto* reset = FrameButton::create("ui_option_btn_resetgame.png", [this](Ref* sender) { clickFunction(sender); });
    reset->setTag(kReset);
    reset->setName("BagReset");
    auto* resetMenu = Menu::create(reset, nullptr);
    resetMenu->setPosition(resetAt);
    addChild(resetMenu);
  }
}

// A tag other than the first three falls to the equipment look, so callers must pass a switch tag.
bool BagSettingLayer::switchValue(int tag) const
{
  GameController* state = GameController::getInstance();
  switch (tag) {
    case kMusic: return state->isMusicOn();
    case kSound: return state->isSoundOn();
    case kNextFloor: return state->getShowNextFloorStage();
    default: return HeroManager::getInstance()->equipSwitch;
  }
}

void BagSettingLayer::flipSwitch(int tag)
{
  GameController* state = GameController::getInstance();
  // The new state comes from the stored value, not from the tick on screen. refreshTick reads the
  // value back afterwards, so the tick shows what was really taken over.
  const bool on = !switchValue(tag);
  switch (tag) {
    case kMusic: state->setMusicFlag(on); break;
    case kSound: state->setSoundFlag(on); break;
    case kNextFloor: state->setShowNextFloorStage(on); break;
    default:
      if (!HeroManager::getInstance()->setEquipSwitch(on)) cocos2d::log("bag: the equipment look was not saved");
      break;
  }
}

void BagSettingLayer::refreshTick(int tag) { getTick(tag)->setVisible(switchValue(tag)); }

void BagSettingLayer::refreshControlTabs()
{
  // Panel 1 is tap control and 0 the joystick. The chosen tab is disabled, which gives it its
  // marked look and stops a second tap: with 1, the tap tab is off and the joystick tab can be
  // pressed.
  const int panel = GameController::getControlPanel();
  _tapTab->setEnabled(panel != 1);
  _joystickTab->setEnabled(panel != 0);
}

void BagSettingLayer::chooseControl(int panel)
{
  GameController::setControlPanel(panel);
  refreshControlTabs();
  // A dungeon screen under the bag switches its HUD at once.
  if (GameLayer* dungeon = GameLayer::getInstance()) {
    if (GameUiLayer* hud = dungeon->getUiLayer()) hud->setOperationType(panel);
  }
}

void BagSettingLayer::clickFunction(Ref* sender)
{
  if (!sender) return;
  clickTag(static_cast<Node*>(sender)->getTag());
}

void BagSettingLayer::clickTag(int tag)
{
  SoundController::PlaySoundWithType(kClickSound);
  switch (tag) {
    case kMusic:
    case kSound:
    case kNextFloor:
    case kEquipLook:
      flipSwitch(tag);
      refreshTick(tag);
      break;
    case kTapControl: chooseControl(1); break;
    case kJoystickControl: chooseControl(0); break;
    case kLeave: leave(); break;
    case kReset:
      // Has to be set before handleReset, whose request for the server time is answered through
      // the shared callback.
      _pending = kPendingReset;
      handleReset(false);
      break;
    case kCloudSave:
      if (_cloudAvailable) saveGate();
      break;
    case kCloudLoad:
      if (_cloudAvailable) loadGate();
      break;
    default: break;
  }
}

void BagSettingLayer::showMessage(const std::string& text)
{
  auto* dialog = TipsLayer::createSingle(text, "", nullptr, "CENTER");
  dialog->setName("BagSettingMessage");
  dialog->show();
}

void BagSettingLayer::saveGate() { askAfterFiveMinutes("700087", "BagSaveQuestion", [this] { startSave(); }); }

void BagSettingLayer::loadGate() { askAfterFiveMinutes("700025", "BagLoadQuestion", [this] { startLoad(); }); }

// Five minutes after the last cloud save, the question; before, how many minutes are left.
void BagSettingLayer::askAfterFiveMinutes(const char* questionId, const char* name, const std::function<void()>& onYes)
{
  // Saving and loading share this wait. confirmLoad stamps the last save time too, so a finished
  // load starts the five minutes anew for both. A result of 1 or more blocks the question.
  const int wait = bagsetting::minutesUntilFiveMinutesPassed(DataController::getLastSaveTime(),
                                                              MyUtil::getCurrentTimeLong());
  if (wait >= 1) {
    showMessage(SafeFormat::fill(LocalString::getLocalString("1200015"), {std::to_string(wait)}));
    return;
  }
  // The dialog can outlast the page, and onYes uses the page. The reference taken here is given
  // back when the dialog leaves, so the two calls must stay paired.
  retain();
  auto* ask = TipsLayer::createNormal(LocalString::getLocalString(questionId), "", onYes, nullptr, "CENTER");
  ask->setOnExitCallback([this] { release(); });
  ask->setName(name);
  ask->show();
}

void BagSettingLayer::startSave()
{
  dropNode(_saveWait);
  _saveWait = showWait("BagSaveWait", "700005");
  // Written before the save is sent, so the stored copy carries the version that checkDownload
  // compares after a later load.
  GameController::getInstance()->setVersion(getAppVersion());
  ICloudBridge::getInstance()->saveToICloud(this);
}

void BagSettingLayer::saveToiCloudCallback(const char* error)
{
  dropNode(_saveWait);
  // Null means success, an empty text a failure without a message, other text a failure to show. A
  // failure returns before the last save time is stamped, so it does not start the five minutes.
  if (error) {
    if (*error) showMessage(error);
    return;
  }
  showMessage(LocalString::getLocalString("700010"));
  DataController::setLastSaveTime(MyUtil::getCurrentTimeLong());
}

void BagSettingLayer::startLoad()
{
  dropNode(_loadWait);
  _loadWait = showWait("BagLoadWait", "700006");
  _pending = kPendingLoad;
  WebRequestController::getInstance()->httpRequestTimeServer(this);
}

// Serves both flows. A reset needs the server's time and ends with a message if the request fails;
// a load goes on without it, using the device's clock.
void BagSettingLayer::httpRequestTimeServerCallback(bool succeeded)
{
  if (_pending == kPendingReset) {
    dropNode(_resetWait);
    if (succeeded) handleReset(true);
    else showMessage(LocalString::getLocalString("700053"));
    return;
  }
  if (_pending != kPendingLoad) return;
  int minutes = 0;
  if (succeeded) {
    minutes = bagsetting::downloadWaitMinutes(DataController::getNetworkTime(),
                                              GameController::getInstance()->getIcloudDownloadTime());
  } else {
    // Without a server reply, the device's clock is measured against a time that confirmLoad
    // stamps after a load.
    minutes = bagsetting::minutesUntilHourPassed(DataController::getLastOnHourSaveTime(), MyUtil::getCurrentTimeLong());
  }
  if (minutes >= 1) {
    const std::string text = SafeFormat::fill(LocalString::getLocalString("700014"), {std::to_string(minutes)});
    // A wait is reported like a cloud error, because that callback also takes down the waiting
    // dialog. The text is a local that outlives the call.
    loadFromiCloudCallback(text.c_str());
    return;
  }
  ICloudBridge::getInstance()->loadFromICloud(this);
}

void BagSettingLayer::loadFromiCloudCallback(const char* error)
{
  dropNode(_loadWait);
  if (error) {
    showMessage(error);
    return;
  }
  checkDownload();
}

// Asks three things in turn: is the download a complete save, does its version suit this app, and
// whose account is it. The live save is not replaced here; that takes the player's yes and
// confirmLoad.
void BagSettingLayer::checkDownload()
{
  GameController* state = GameController::getInstance();
  // A save has both game-state tables and the twin; its pages must also read whole.
  if (!state->verifyDBFileCorrectness(ICloudBridge::kDownloadName) || !ICloudBridge::isWholeSave(ICloudBridge::downloadPath())) {
    std::remove(ICloudBridge::downloadPath().c_str());
    state->removeVornArchivePoint();
    showMessage(LocalString::getLocalString("700108"));
    return;
  }
  if (!bagsetting::checkToLoadIcloudData(state->getVersion(ICloudBridge::kDownloadName), getAppVersion())) {
    showMessage(LocalString::getLocalString("700057"));
    return;
  }
  // Compares the account id in the download with the one in the live database. For the same
  // account the question names the download's hero level and diamonds; for another, a different
  // text without numbers is used. The flag goes on to confirmLoad.
  const bool foreign = state->getAccountId(ICloudBridge::kDownloadName) != state->getAccountId(kSaveDatabaseName);
  const std::string question =
      foreign ? LocalString::getLocalString("700055")
              : SafeFormat::fill(LocalString::getLocalString("700062"),
                                 {std::to_string(HeroManager::readHeroLevel(ICloudBridge::kDownloadName)),
                                  std::to_string(state->getDiamond(ICloudBridge::kDownloadName))});
  retain();
  auto* ask = TipsLayer::createNormal(
      question, "", [this, foreign] { confirmLoad(foreign); }, [this] { cancelLoad(); }, "CENTER");
  ask->setOnExitCallback([this] { release(); });
  ask->setName("BagLoadConfirm");
  ask->show();
}

// Shared by a no from the player and by a failed confirmLoad, so both paths clear away the
// download file and the archive point.
void BagSettingLayer::cancelLoad()
{
  std::remove(ICloudBridge::downloadPath().c_str());
  GameController::getInstance()->removeVornArchivePoint();
}

void BagSettingLayer::confirmLoad(bool foreign)
{
  GameController* state = GameController::getInstance();
  // The month's spending belongs to this device, not to the save brought back.
  const std::string download = ICloudBridge::downloadPath();
  GameStateLinks::Services* services = GameStateLinks::services();
  // The order of the three tests counts. The file is checked once more, since time has passed
  // while the question was open; then the device's values are carried into the download, and the
  // replacement comes last. A failed test stops the chain before that. Without services the middle
  // step is skipped.
  if (!ICloudBridge::isWholeSave(download) || (services && !services->carryDeviceValues(download)) ||
      !ICloudBridge::replaceSaveWithDownload()) {
    // The live save is untouched: the download was not a whole save.
    cancelLoad();
    showMessage(LocalString::getLocalString("700108"));
    return;
  }
  RAVazuDedozav::getInstance()->onSaveRestored();
  // Another account's save: the cloud player follows the loaded account.
  if (foreign) CloudStorageManager::getInstance()->reload();
  state->removeVornArchivePoint();
  state->setIcloudDownloadTime(DataController::getNetworkTime());
  DataController::setWebUserID("");
  DataController::setLastSaveTime(MyUtil::getCurrentTimeLong());
  auto* done = TipsLayer::createSingle(
      LocalString::getLocalString("700012"), "",
      [] {
        // Stamped when the player answers, together with the reload. The callback captures
        // nothing, so the page may be gone by then and no retain is needed.
        DataController::setLastOnHourSaveTime(MyUtil::getCurrentTimeLong());
        // Every feature reloads from the new save through the loading screen.
        SceneRoute::goToLoading(SceneRoute::kLaunch);
        GameController::getInstance()->clearManagerCache();
      },
      "CENTER");
  done->setName("BagLoadDone");
  done->show();
}

void BagSettingLayer::leave()
{
  if (!_inDungeon) {
    GameController::getInstance()->clearManagerCache();
    SceneRoute::goToLoading(SceneRoute::kBackToStart);
    return;
  }
  const int mode = GameController::getInstance()->getChooseVornMode();
  // Both this value and the mode are copied into the callback, so it works without the page; that
  // is why this dialog has no retain and release pair.
  const bool toTown = bagsetting::leaveGoesToTown(mode);
  auto* ask = TipsLayer::createNormal(
      LocalString::getLocalString(toTown ? "700015" : "700009"), "",
      [toTown, mode] {
        // An abandoned run: nothing of it is saved from here on, its clearing included.
        if (!toTown) GameController::getInstance()->setSuppressDungeonSave(true);
        // A step that fails is logged and the leaving goes on; the player is not held back.
        if (!EquipmentManager::getInstance()->clearItemPlusUse()) cocos2d::log("bag: the item pluses in use stay");
        HeroManager::getInstance()->clearSkillAndRunes(mode);
        // The way to town ends here without touching the explorer or the events. An abandoned run
        // clears them too before it leaves.
        if (toTown) {
          GameLogic::getInstance()->leaveToLoadingType3();
          return;
        }
        if (!HeroManager::getInstance()->resetHeroExplorer(mode)) cocos2d::log("bag: the explorer was not reset");
        if (!VornEventManager::getInstance()->clearEventTable(mode)) cocos2d::log("bag: the events were not cleared");
        GameController::getInstance()->clearManagerCache();
        GameLogic::getInstance()->leaveToLoadingType5();
        GameController::getInstance()->setDailyDungeonStyleIndex(-1);
      },
      nullptr, "CENTER");
  ask->setName("BagLeaveQuestion");
  ask->show();
}

// May run twice for one tap. The first pass, with timeFetched false, uses the network time already
// known; if that does not allow the reset, the server is asked and a good reply calls again with
// true. The flag ends the loop: a second refusal shows the remaining wait instead of asking once
// more.
void BagSettingLayer::handleReset(bool timeFetched)
{
  GameController* state = GameController::getInstance();
  const long long now = DataController::getNetworkTime();
  if (bagsetting::resetAllowed(now, state->getTimeReset())) {
    retain();
    auto* ask = TipsLayer::createNormal(
        LocalString::getLocalString("700027"), "",
        [this] {
          // The first dialog gives back its own reference when it leaves, so the second question
          // takes another for its lifetime.
          retain();
          auto* again = TipsLayer::createNormal(LocalString::getLocalString("700064"), "", [this] { runReset(); }, nullptr,
                                                "CENTER");
          again->setOnExitCallback([this] { release(); });
          again->setName("BagResetQuestion2");
          again->show();
        },
        nullptr, "CENTER");
    ask->setOnExitCallback([this] { release(); });
    ask->setName("BagResetQuestion");
    ask->show();
    return;
  }
  if (!timeFetched) {
    dropNode(_resetWait);
    _resetWait = showBlankWait("BagResetWait");
    WebRequestController::getInstance()->httpRequestTimeServer(this);
    return;
  }
  const bagsetting::ResetWait wait = bagsetting::resetWait(now, state->getTimeReset());
  showMessage(SafeFormat::fill(LocalString::getLocalString("700071"),
                               {std::to_string(wait.amount) + " " + LocalString::getLocalString(wait.unitId)}));
}

void BagSettingLayer::runReset()
{
  // The data is reset first; the loading screen then starts the game anew, by the same route as
  // after a restored save.
  GameReset::run(DataController::getNetworkTime());
  SceneRoute::goToLoading(SceneRoute::kLaunch);
}
