/*
 * Runs the shop street on one spine skeleton and turns touches on its named boxes into a pop-up,
 * task events, home screens and fireworks. What lies outside is reached through function objects
 * held in file-level statics, shared by all streets and tested for being empty before each call. A
 * press goes to pressAt, which serves the pop-up and may claim the touch for it; the release goes
 * to tapAreas, which tries the street's own boxes in a fixed order. After a house upgrade,
 * onHouseUnlocked takes the view lock and onUpgradeEvent gives it back, restarts the level tracks
 * and opens the show whose close leads to the guides. The states of house and tasks are cached in
 * members, so refreshHomeLevel and refreshTaskMarks must run before a change counts.
 */
#include "town/TownsShopLayer.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "pets/PetPerformLayer.h"
#include "state/GameController.h"
#include "town/EventLayer.h"
#include "town/TownNamePlate.h"
#include "town/TownScreens.h"
#include "town/TownTaskMarks.h"
#include "town/TownsRootLayer.h"
#include "ui/AUtils.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>
#include <string>

USING_NS_CC;

namespace {

constexpr int kSkeletonTag = 1;
constexpr int kClickSound = 140;
constexpr int kChickenSound = 206;
constexpr int kDoorSound = 205;
constexpr int kFireworksSound = 2065;
// The figure's, the fireworks' and the door's animations share this track, so a new one replaces
// whichever still plays.
constexpr int kSceneTrack = 102;

// A static inside a function is built on first use, so setScreens works even when called during
// another file's static initialisation. The same holds for the two holders below.
TownsShopLayer::Screens& screens()
{
  static TownsShopLayer::Screens installed;
  return installed;
}

TownsShopLayer::Fireworks& fireworks()
{
  static TownsShopLayer::Fireworks installed;
  return installed;
}

// With no activity installed this gives false, and the street treats the fireworks as closed.
bool fireworksRunning()
{
  return fireworks().running && fireworks().running();
}

std::function<bool()>& houseSource()
{
  static std::function<bool()> source;
  return source;
}

bool tigerTaskDone()
{
  return DataController::getTigerTaskCompleteType();
}

void showTip(int textId)
{
  TipsLayer::createSingle(LocalString::getLocalString(std::to_string(textId)), "", nullptr, "CENTER")->show();
}

}  // namespace

void TownsShopLayer::setScreens(Screens installed)
{
  screens() = std::move(installed);
}

void TownsShopLayer::setFireworks(Fireworks installed)
{
  fireworks() = std::move(installed);
}

const char* TownsShopLayer::displayOf(int outcome)
{
  static const char* const kDisplays[] = {"level_1_0", "level_1_1", "level_1_2", "level_1_3",
                                          "level_1_4", "level_2_1", "level_2_2", "level_3_4"};
  // The outcome is the index into the table: 5 gives "level_2_1", while -1 or 8 gives null and no
  // display.
  return outcome >= 0 && outcome < 8 ? kDisplays[outcome] : nullptr;
}

void TownsShopLayer::showFireworksDisplay()
{
  const char* display = displayOf(_fireworksOutcome);
  // The outcome is used up here, before the checks that may return early. Since 0 is itself a
  // valid outcome, another call without a new launch shows "level_1_0".
  _fireworksOutcome = 0;
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!display || !scene) return;
  auto* show = spine::SkeletonAnimation::createWithFile("effect_ui_anniversary_fireworks2.json",
                                                        "effect_ui_anniversary_fireworks2.atlas", 1);
  if (!show) return;
  const Size size = Director::getInstance()->getWinSize();
  show->setName("TownFireworksDisplay");
  show->setPosition(size.width / 2, size.height / 2 + 300);
  show->setAnimation(0, display, false);
  // Each "sound_N" event of a burst plays sound N.
  show->setEventListener([](int, spine::spEvent* event) {
    if (!event || !event->data) return;
    const std::string name = event->data->name;
    if (name.find("sound_") == std::string::npos) return;
    // find_last_of looks for any single character of the set, not for the whole word. In
    // "sound_206" the last match is the underscore at index 5, so the text from index 6, "206", is
    // converted.
    SoundController::PlaySoundWithType(std::atoi(name.substr(name.find_last_of("sound_") + 1).c_str()));
  });
  show->setCompleteListener([show](int, int) { show->removeFromParent(); });
  scene->addChild(show, kDisplayZ);
}

void TownsShopLayer::setHouseSource(std::function<bool()> houseUnlocked)
{
  houseSource() = std::move(houseUnlocked);
}

TownsShopLayer::TownsShopLayer(ClickHandler onClick) : TownsBuildingLayer(Kind::Shop, std::move(onClick))
{
  _skeletonFile = "camp_shop.json";
  _atlasFile = "camp_shop.atlas";
  _defaultCount = 7;
  _beginCount = 0;
  _boundCount = 3;
  _onceBoundCount = 0;
  _layerName = "TownsShopLayer";
  _tigerTaskDone = tigerTaskDone();
  // Without an installed source the house counts as locked. The answer is kept, and after this
  // only refreshHomeLevel asks again.
  _houseUnlocked = houseSource() && houseSource()();
  if (_houseUnlocked) {
    _levelPartCount = 5;
    _levelBeginCount = 0;
    _boundCount = 0;
  }
}

TownsShopLayer* TownsShopLayer::create(ClickHandler onClick)
{
  auto* layer = new (std::nothrow) TownsShopLayer(std::move(onClick));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  // The destructor copes with a layer whose init failed, since the listener pointers start as null
  // and are tested.
  delete layer;
  return nullptr;
}

// Custom event listeners are not bound to a node, so cocos2d does not drop them with the layer.
// Their lambdas hold this, and one left registered would be called on a deleted street.
TownsShopLayer::~TownsShopLayer()
{
  if (_taskListener) _eventDispatcher->removeEventListener(_taskListener);
  if (_decorationListener) _eventDispatcher->removeEventListener(_decorationListener);
  if (_houseUnlockListener) _eventDispatcher->removeEventListener(_houseUnlockListener);
}

bool TownsShopLayer::init()
{
  if (!TownsBuildingLayer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("shop_sheet.plist");
  if (_skeleton) {
    _skeleton->setTag(kSkeletonTag);
    // Poses the bones once before the name plates and task marks below read their positions.
    _skeleton->update(0);
  }
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_1", _keeperNameId, "299801");
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_2", "299909", _secondTitleId);
  // The fireworks keeper shows the time the activity has left.
  if (fireworksRunning() && fireworks().timeLeft) {
    const std::string left = fireworks().timeLeft();
    if (!left.empty()) TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_3", kThirdNameId, left, true);
  }
  if (_skeleton) {
    _skeleton->setEventListener([this](int, spine::spEvent* event) {
      if (!event || !event->data) return;
      if (event->data->name == "boom") showFireworksDisplay();
      if (event->data->name == "upgrade") onUpgradeEvent();
    });
    _skeleton->setCompleteListener([this](int track, int) {
      // A looping track reports completion on every round, so without the track test the guides
      // would be asked for again and again.
      if (track == kTurnEndTrack) checkGuide();
    });
  }
  _houseUnlockListener = _eventDispatcher->addCustomEventListener(kHouseUnlockEvent, [this](EventCustom*) { onHouseUnlocked(); });
  // A changed entry of the home shows on the front at once.
  _decorationListener =
      _eventDispatcher->addCustomEventListener(kDecorationEvent, [this](EventCustom*) { animDecorations(); });
  if (_houseUnlocked && homeLooks().level == 1) chickenDancing();
  refreshTaskMarks();
  _taskListener = _eventDispatcher->addCustomEventListener("NPC_TASK_UPDATE", [this](EventCustom*) { refreshTaskMarks(); });
  return true;
}

// Plays one dance after a random wait of 10 to 15 seconds, then calls itself for the next. The
// wait is an action of the skeleton, so stopping the skeleton's actions ends the chain. Call it
// once per chain, as a second call would run a second one alongside.
void TownsShopLayer::chickenDancing()
{
  if (!_skeleton) return;
  const int delay = AUtils::getRandomInt(10, 15);
  _skeleton->runAction(Sequence::create(DelayTime::create(static_cast<float>(delay)), CallFunc::create([this] {
                                          _skeleton->setAnimation(101, "idle_level1_chicken_2", false);
                                          chickenDancing();
                                        }),
                                        nullptr));
}

void TownsShopLayer::onHouseUnlocked()
{
  // Input stays locked past the end of this method; onUpgradeEvent removes the lock.
  GameController::getInstance()->showLockView(false, true);
  if (_skeleton) _skeleton->setAnimation(kUpgradeTrack, "upgrade_level", false);
  SoundController::PlaySoundWithType(kUpgradeSound);
}

void TownsShopLayer::onUpgradeEvent()
{
  GameController::getInstance()->removeLockView();
  refreshHomeLevel();
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  // The street may be gone when the show closes; the hub's street is asked then.
  const auto guide = [] {
    TownsRootLayer* hub = TownsRootLayer::getInstance();
    if (auto* street = dynamic_cast<TownsShopLayer*>(hub ? hub->getBuilding(Kind::Shop) : nullptr)) street->checkGuide();
  };
  // A house of level 2 asks for performance 1002. If no show can be made, the guide callback isn't
  // called from here either.
  if (PetPerformLayer* show = PetPerformLayer::create(0, kUpgradePerformBase + homeLooks().level, guide)) {
    scene->addChild(show, kDisplayZ);
  }
}

void TownsShopLayer::refreshHomeLevel()
{
  if (!_skeleton) return;
  // Ends the chicken's pending wait, so the call to chickenDancing below does not leave two chains
  // running.
  _skeleton->stopAllActions();
  _houseUnlocked = houseSource() && houseSource()();
  if (!_houseUnlocked) return;
  _levelPartCount = kUpgradedPartCount;
  _levelBeginCount = 0;
  _boundCount = 0;
  _onceBoundCount = 0;
  // The range takes in the level parts, the chicken's tracks 100 and 101 and the scene track 102.
  // kUpgradeTrack, 999, lies outside it, so "upgrade_level" is not cut off by this loop.
  for (int track = 0; track <= 110; ++track) _skeleton->clearTrack(track);
  const int level = homeLooks().level;
  if (level == 1) {
    _skeleton->setAnimation(100, "idle_level1_chicken_1", true);
    chickenDancing();
  }
  for (int n = 1; n <= _levelPartCount; ++n) {
    // Part n plays on track 10 + n: at level 2, part 3 loops "default_level2_3" on track 13.
    _skeleton->setAnimation(10 + n, StringUtils::format("default_level%d_%d", level, n), true);
  }
  animDecorations();
  // These loops belong to the street and not to the house level, but the clearing above stopped
  // their tracks as well, so they are started again.
  _skeleton->setAnimation(18, "default_1", true);
  _skeleton->setAnimation(19, "default_3", true);
  _skeleton->setAnimation(20, "default_fish", true);
}

// Does nothing unless the hub is on page 1, the house is unlocked and the keeper's bone exists, so
// callers need no checks of their own.
void TownsShopLayer::checkGuide()
{
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  if (!hub || hub->getPage() != 1 || !_houseUnlocked || !_skeleton) return;
  spine::spBone* keeper = _skeleton->findBone("npc_name_node_1");
  if (!keeper) return;
  const Vec2 p = convertToWorldSpace(Vec2(keeper->worldX, keeper->worldY));
  // Each guide's end gives the hub back its ring and walks.
  const auto release = [] {
    if (TownsRootLayer* town = TownsRootLayer::getInstance()) town->releaseAfterGuide();
  };
  // The door's guide first, then the pieces'; the second alone stands a little lower.
  if (!DataController::getIsFinishGuide(kDoorGuide)) {
    // The callbacks run after this method has returned, so they take the point and the release
    // function by value. The front guide is opened from the door guide's end, which keeps the two
    // from showing together.
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([p, release] {
                                 GuideHooks::showNoviceGuide(kDoorGuide, p + Vec2(116, 359), [p, release] {
                                   release();
                                   GuideHooks::showNoviceGuide(kFrontGuide, p + Vec2(126, 178), release);
                                 });
                               }),
                               nullptr));
  } else {
    GuideHooks::showNoviceGuide(kFrontGuide, p + Vec2(133, 180), release);
  }
}

// Works out both marks and the guidepost afresh, so it can be called at any time. It also
// refreshes _keeperTaskId and _tigerTaskDone, which tapAreas uses to choose what a tap opens.
void TownsShopLayer::refreshTaskMarks()
{
  _tigerTaskDone = tigerTaskDone();
  _keeperTaskId = TownTaskMarks::taskId(kKeeperNpc);
  const std::string icon = TownTaskMarks::taskIcon(_keeperTaskId);
  TownTaskMarks::removeGuidepost(kGuidepostKey);
  // The old marks go first; otherwise each "NPC_TASK_UPDATE" would lay another sprite over the
  // last.
  for (int tag : {kKeeperMarkTag, kThirdMarkTag}) {
    if (Node* mark = getChildByTag(tag)) mark->removeFromParent();
  }
  spine::spBone* keeper = _skeleton ? _skeleton->findBone("npc_name_node_1") : nullptr;
  if (!icon.empty()) {
    // The guidepost points here whether or not the mark has its bone to stand on.
    TownTaskMarks::setGuidepost(kGuidepostKey, TownTaskMarks::stateOf(icon));
    if (!keeper) {
      log("shop street: bone npc_name_node_1 not found for the keeper's mark");
    } else if (auto* mark = Sprite::createWithSpriteFrameName(icon)) {
      mark->setTag(kKeeperMarkTag);
      mark->setName("ShopKeeperMark");
      mark->setPosition(Vec2(keeper->worldX, keeper->worldY) + Vec2(0, 210));
      addChild(mark, kPopupZ);
    }
  }
  // The third name node is marked until the tiger task is done, then while a fireworks task waits.
  if (_tigerTaskDone && !(fireworks().taskReceivable && fireworks().taskReceivable())) return;
  spine::spBone* third = _skeleton ? _skeleton->findBone("npc_name_node_3") : nullptr;
  if (!third) return;
  if (auto* mark = Sprite::createWithSpriteFrameName("ui_task_complete.png")) {
    mark->setTag(kThirdMarkTag);
    mark->setName("ShopTigerMark");
    mark->setPosition(Vec2(third->worldX, third->worldY) + Vec2(0, 160));
    addChild(mark, kPopupZ);
  }
  // Uses the same key as the keeper's state and is set after it. Unlike the keeper's, it needs the
  // bone, though not the sprite.
  TownTaskMarks::setGuidepost(kGuidepostKey, "complete");
}

Rect TownsShopLayer::areaOf(spine::SkeletonAnimation* skeleton, const char* name) const
{
  // Callers must test the width before containsPoint, because a zero rectangle still contains the
  // point (0, 0).
  if (!skeleton || !skeleton->getParent()) return Rect::ZERO;
  Rect box = skeleton->getAttachmentBoundingBox(name);
  box.origin += skeleton->getParent() == this ? getPosition() : skeleton->getPosition();
  return box;
}

// True between two steps: the home feature is open but the house is not yet unlocked. It chooses
// the "_home" set of pop-up animations; once the house is unlocked the pop-up goes back to the
// plain set.
bool TownsShopLayer::popupVariantHome() const
{
  return GameController::getInstance()->getUnlockHome() && !_houseUnlocked;
}

bool TownsShopLayer::onTouchBegan(Touch* touch, Event* event)
{
  TownsBaseLayer::onTouchBegan(touch, event);
  // False means the touch is not claimed, so cocos2d sends no release for it. That keeps a press
  // on a pop-up button from also reaching the street behind it through tapAreas.
  return pressAt(convertToNodeSpace(touch->getLocation()));
}

// The pop-up's boxes are tried before the street. A hit on one gives false whatever it opens; any
// other point gives true and lets the touch go on.
bool TownsShopLayer::pressAt(const Vec2& point)
{
  if (_popup) {
    // The pop-up's boxes are in its own space; it hangs on this layer.
    const Vec2 local = point - _popup->getPosition();
    const auto hit = [&](const char* name) {
      const Rect box = _popup->getAttachmentBoundingBox(name);
      return box.size.width > 0 && box.containsPoint(local);
    };
    const bool home = popupVariantHome();
    if (hit("toucharea_left") || hit("toucharea_middle")) {
      // Where the left and middle boxes overlap, left wins and the shop of kind 1 opens.
      const int kind = hit("toucharea_left") ? 1 : 2;
      // Playing on kButtonTrack is also what closes the pop-up: the listener set in openPopup
      // removes it when this animation completes.
      _popup->setAnimation(kButtonTrack, kind == 1 ? (home ? "leftbtn_home_trigger" : "leftbtn_trigger")
                                                  : (home ? "middlebtn_home_trigger" : "middlebtn_trigger"),
                           false);
      // Tested before the zoom, because the zoom out comes from the shop's close callback. With no
      // shop to close, the camera would stay near.
      if (!screens().campShop) {
        TownScreens::notAvailable("camp shop");
        return false;
      }
      if (TownsRootLayer* hub = TownsRootLayer::getInstance()) hub->zoomInBuilding(kZoomSeconds);
      screens().campShop(kind, [] {
        if (TownsRootLayer* hub = TownsRootLayer::getInstance()) hub->zoomOutBuilding(kZoomSeconds);
      });
      return false;
    }
    if (hit("toucharea_right")) {
      _popup->setAnimation(kButtonTrack, home ? "rightbtn_home_trigger" : "rightbtn_trigger", false);
      if (VornBuffManager::getInstance()->getTransformIntoWerewolf()) {
        showTip(kWerewolfText);
      } else if (screens().faceChange) {
        screens().faceChange();
      } else {
        TownScreens::notAvailable("face change");
      }
      return false;
    }
    if (hit("toucharea_soleft")) {
      // With the house unlocked the box still takes the press, but nothing opens and the pop-up
      // stays.
      if (!_houseUnlocked) {
        SoundController::PlaySoundWithType(kClickSound);
        _popup->setAnimation(kButtonTrack, "soleftbtn_home_trigger", false);
        openHomeOutside(1, 1);
      }
      return false;
    }
  }
  const Rect keeper = areaOf(_skeleton, "bound_1");
  // A press elsewhere closes the pop-up. One on the keeper leaves it, since the release there can
  // reach openPopup, which replaces the old pop-up itself.
  if (_popup && !(keeper.size.width > 0 && keeper.containsPoint(point))) removePopup();
  return true;
}

void TownsShopLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // A touch that turned into a drag is not a tap.
  if (isMoved()) return;
  tapAreas(convertToNodeSpace(touch->getLocation()));
}

void TownsShopLayer::tapAreas(const Vec2& point)
{
  tapAt(point);
  if (isMoved() || !_skeleton) return;
  const auto hit = [&](const char* name) {
    const Rect box = areaOf(_skeleton, name);
    return box.size.width > 0 && box.containsPoint(point);
  };
  const int level = homeLooks().level;
  // The first box hit wins, so the order matters: a point inside both the door's and the house's
  // box opens the door. The house boxes also need _houseUnlocked, and without it the chain goes on
  // to the later ones.
  if (_houseUnlocked && level == 1 && hit("bound_level1_chicken")) {
    // The tap shares track 101 with the idle dance, so it replaces a dance in progress.
    _skeleton->setAnimation(101, "trigger_level1_chicken", false);
    onBoundClick("bound_level1_chicken");
  } else if (hit("bound_1")) {
    // A waiting task goes before the shop: the pop-up opens only when the id is 0.
    if (_keeperTaskId != 0) {
      openTaskEvent(_keeperTaskId);
    } else {
      openPopup();
    }
  } else if (_houseUnlocked && hit("bound_level_door")) {
    openDoor();
  } else if (_houseUnlocked && hit("bound_level_lupai")) {
    SoundController::PlaySoundWithType(kClickSound);
    // Sign, lamp and fence are items 1, 2 and 3 of part 3, and both fence halves give item 3. The
    // house itself is part 2, and the pop-up's button uses part 1.
    openHomeOutside(3, 1);
  } else if (_houseUnlocked && hit("bound_level_ludeng")) {
    SoundController::PlaySoundWithType(kClickSound);
    openHomeOutside(3, 2);
  } else if (_houseUnlocked && (hit("bound_level_zhalanl") || hit("bound_level_zhalanr"))) {
    SoundController::PlaySoundWithType(kClickSound);
    openHomeOutside(3, 3);
  } else if (_houseUnlocked && hit("bound_level_house")) {
    SoundController::PlaySoundWithType(kClickSound);
    openHomeOutside(2, 1);
  } else if (hit("bound_ns")) {
    removePopup();
    _skeleton->setAnimation(kSceneTrack, "trigger_4", false);
    // The tiger task comes first: until it is done a tap opens his event, even while the fireworks
    // run. After that it opens the fireworks screen, or the closed tip when the activity isn't
    // running.
    if (_tigerTaskDone && fireworksRunning()) {
      if (screens().fireworks) {
        screens().fireworks();
      } else {
        TownScreens::notAvailable("the fireworks screen");
      }
    } else if (_tigerTaskDone) {
      showTip(kFireworksClosedText);
    } else {
      openTaskEvent(kTigerEvent);
    }
  } else if (hit("bound_boom")) {
    removePopup();
    if (_tigerTaskDone && fireworksRunning() && fireworks().launch) {
      // The outcome is stored before "trigger_5" starts, because showFireworksDisplay reads it
      // later to pick the display.
      _fireworksOutcome = fireworks().launch();
      _skeleton->setAnimation(kSceneTrack, "trigger_5", false);
      SoundController::PlaySoundWithType(kFireworksLaunchSound);
      // A launch may change whether a fireworks task can be received, so the marks are worked out
      // again.
      refreshTaskMarks();
    } else if (_tigerTaskDone) {
      // An activity that runs but has no launch function installed ends here too.
      showTip(kFireworksClosedText);
    } else {
      showTip(kTigerFirstText);
      _skeleton->setAnimation(kSceneTrack, "trigger_6", false);
      SoundController::PlaySoundWithType(kFireworksSound);
    }
  }
  setMoved(false);
}

void TownsShopLayer::onBoundClick(const std::string& name)
{
  if (name == "bound_level1_chicken") SoundController::PlaySoundWithType(kChickenSound);
}

void TownsShopLayer::openPopup()
{
  // At most one pop-up hangs on the street. The old one goes even if the new one then can't be
  // built.
  removePopup();
  auto* popup = spine::SkeletonAnimation::createWithFile("fx_btn_town_shop.json", "fx_btn_town_shop.atlas", 1);
  spine::spBone* keeper = _skeleton ? _skeleton->findBone("npc_name_node_1") : nullptr;
  if (!popup || !keeper) return;
  _popup = popup;
  popup->setName(kPopupName);
  popup->setAnimation(0, popupVariantHome() ? "show_home" : "show", false);
  popup->setPosition(Vec2(keeper->worldX, keeper->worldY) + Vec2(0, 120));
  addChild(popup, kPopupZ);
  popup->setCompleteListener([this, popup](int track, int) {
    // The opening animation on track 0 completes here as well and must leave the pop-up standing.
    if (track != kButtonTrack) return;
    popup->setCompleteListener(nullptr);
    // A newer pop-up may have taken the member's place by now, so it is cleared only while it
    // still points to this one.
    if (_popup == popup) _popup = nullptr;
    // Removal goes through an action, so the node isn't taken down inside its own completion
    // callback.
    popup->runAction(RemoveSelf::create());
  });
}

void TownsShopLayer::removePopup()
{
  if (!_popup) return;
  _popup->removeFromParent();
  _popup = nullptr;
}

// The result tells the caller whether there was a pop-up to close.
bool TownsShopLayer::closePopup()
{
  if (!_popup) return false;
  removePopup();
  return true;
}

void TownsShopLayer::openTaskEvent(int eventId)
{
  // The tiger's event moves the camera to his figure; the keeper's is the plain zoom.
  const bool tiger = eventId == kTigerEvent;
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  if (hub && tiger) {
    hub->zoomInBuildingBy(kZoomSeconds, 100, 50, 1.2f);
  } else if (hub) {
    hub->zoomInBuilding(kZoomSeconds);
  }
  EventLayer* layer = EventLayer::create(Vec2::ZERO, eventId);
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!layer || !scene) return;
  scene->addChild(layer, kPopupZ);
  layer->setRemoveOnHide(true);
  // Either zoom in is undone by the same zoom out. The hub is looked up at closing time, since the
  // event hangs on the scene and may outlast it.
  layer->setCloseCallback([] {
    if (TownsRootLayer* root = TownsRootLayer::getInstance()) root->zoomOutBuilding(kZoomSeconds);
  });
}

void TownsShopLayer::openHomeOutside(int part, int item)
{
  if (screens().homeOutside) {
    screens().homeOutside(part, item);
  } else {
    TownScreens::notAvailable("hero home outside");
  }
}

void TownsShopLayer::openDoor()
{
  // Checked before sound, zoom and lock, so a missing screen leaves the street as it was.
  if (!screens().homeInside) {
    TownScreens::notAvailable("hero home");
    return;
  }
  SoundController::PlaySoundWithType(kDoorSound);
  if (TownsRootLayer* hub = TownsRootLayer::getInstance()) hub->zoomInBuildingBy(kZoomSeconds, 0, -550, 1.7f);
  if (_skeleton) _skeleton->setAnimation(kSceneTrack, StringUtils::format("trigger_level%d_door", homeLooks().level), false);
  // The door opens under a lock; the home comes in once the camera is near.
  GameController::getInstance()->showLockView(false, true);
  // The wait is 0.4 of 0.3 seconds, 0.12, so the home is opened before the camera has finished its
  // move.
  runAction(Sequence::create(DelayTime::create(0.4f * kZoomSeconds), CallFunc::create([] {
                               GameController::getInstance()->removeLockView();
                               // The screens can be replaced during the wait, so the function is
                               // tested again before the call.
                               if (!screens().homeInside) return;
                               screens().homeInside([] {
                                 // Leaving the home resets the ring view, which undoes the door's
                                 // zoom.
                                 if (TownsRootLayer* hub = TownsRootLayer::getInstance()) hub->resetRingView(kHomeBackSeconds);
                               });
                             }),
                             nullptr));
}
