/*
 * Runs the inside of the hero's home as a layer that opens and closes behind a light animation.
 * init builds the light, a hidden room skeleton, an empty display node and a hidden hero; the
 * light's callbacks then drive the rest, calling refreshHomeView to reveal the room and, on the
 * way out, the exit callback and the layer's removal. refreshHomeView redraws everything from
 * HomeManager's state and runs again whenever one of three home events arrives. Taps pass through
 * hotspotAt, which picks the target, and tapAt, which acts on it. The flag _heroRunning links the
 * two: while the hero runs between floors, the furniture does not answer.
 */
#include "home/HeroHomeLayer.h"

#include "ui/BackKey.h"
#include "ui/GuideHooks.h"

#include "actors/Hero.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "home/HeroHomeOutSideRoomRootLayer.h"
#include "home/HomeEquipmentViewCell.h"
#include "home/HomeManager.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "town/TownScreens.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"

#include "cocos2d/io/UserDefault.h"
#include "cocos2d/spine/SkeletonAnimation.h"

using namespace cocos2d;

namespace {

constexpr int kDoorSound = 205;
constexpr int kFurnitureSound = 140;
constexpr int kRatSound = 208;
constexpr int kBagSound = 209;
constexpr int kWornGoods = 1001;
constexpr int kWeaponPart = 1;
constexpr int kHelmPart = 2;
constexpr int kArmourPart = 3;
// These two must agree with kWeaponTab and kEquipmentTab of HeroHomeInTheRoomRootLayer and with
// the numbers that Screens::inRoom takes.
constexpr int kRoomTabWeapons = 1;
constexpr int kRoomTabEquipment = 2;
constexpr float kRunSeconds = 0.75f;

// One set for the whole program, built on first use. Both functions start out empty, so tapAt
// tests each before calling it.
HeroHomeLayer::Screens& screens()
{
  static HeroHomeLayer::Screens installed;
  return installed;
}

Size winSize() { return Director::getInstance()->getWinSize(); }

// A step counts as done when UserDefault holds true under its number as text, such as "1000054"; a
// missing key reads as not done.
bool guideDone(int step) { return UserDefault::getInstance()->getBoolForKey(std::to_string(step).c_str(), false); }

// The node goes on the scene, not on the home layer, so it is not a child of the home. A null
// node, or no running scene, makes this do nothing.
void addToRunningScene(Node* node)
{
  if (!node) return;
  if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(node, HeroHomeLayer::kScreenZ);
}

}  // namespace

// Replaces both functions together: a caller that fills in only one empties the other.
void HeroHomeLayer::setScreens(Screens installed) { screens() = std::move(installed); }

// The spots are fractions of the window, so they follow its size. At 640 x 1136 the hero stands
// near (270, 208) downstairs and (292, 634) upstairs.
HeroHomeLayer::HeroHomeLayer()
    : _downstairsSpot(0.422f * winSize().width, 0.183f * winSize().height),
      _upstairsSpot(0.456f * winSize().width, 0.5577f * winSize().height)
{
}

HeroHomeLayer* HeroHomeLayer::create(std::function<void()> onExit)
{
  auto* layer = new HeroHomeLayer();
  if (!layer->init(std::move(onExit))) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Custom event listeners are not tied to a node, and these capture this layer, so they have to be
// removed by hand. The touch listener was added with the layer's scene graph priority and goes
// with it. The pointers are still null if init stopped early.
HeroHomeLayer::~HeroHomeLayer()
{
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  for (EventListenerCustom* listener : {_decorationListener, _unlockListener, _rackListener}) {
    if (listener) events->removeEventListener(listener);
  }
}

bool HeroHomeLayer::init(std::function<void()> onExit)
{
  if (!Layer::init()) return false;
  setName("HeroHomeLayer");
  _onExit = std::move(onExit);
  const Size win = winSize();

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](Touch* touch, Event*) {
    _touchStart = touch->getLocation();
    _isTap = true;
    return true;
  };
  // Once the finger has strayed 10 points the touch stays a drag, even if it comes back to where
  // it began.
  touches->onTouchMoved = [this](Touch* touch, Event*) {
    if (touch->getLocation().distance(_touchStart) >= kTapPoints) _isTap = false;
  };
  // Nothing can be tapped before refreshHomeView has shown the room. Converting to the skeleton's
  // space also undoes its vertical scale, so the point can be compared directly with the
  // skeleton's boxes.
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    if (!_isTap || !_homeSkeleton || !_homeSkeleton->isVisible()) return;
    tapAt(_homeSkeleton->convertToNodeSpace(touch->getLocation()));
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  // The back key leaves the home as its door does, once.
  BackKey::bind(this, [this] {
    if (!GameController::getInstance()->isLockViewShown()) startLeaving();
  });

  // The track number tells the callbacks which phase is playing: 0 and 1 are light up and light
  // off on entry, 2 and 3 the same pair on leaving. Reusing a number would mix up the two chains.
  _lightSkeleton = spine::SkeletonAnimation::createWithFile("effect_opendoor_light.json", "effect_opendoor_light.atlas", 1);
  if (_lightSkeleton) {
    _lightSkeleton->setAnimation(0, "trigger-lightup", false);
    _lightSkeleton->setCompleteListener([this](int track, int) { onLightComplete(track); });
    _lightSkeleton->setEventListener([this](int track, spine::spEvent* event) {
      if (event && event->data) onLightEvent(track, event->data->name);
    });
    _lightSkeleton->setPosition(win.width / 2, win.height / 2);
    addChild(_lightSkeleton, kLightZ);
  }

  _homeSkeleton = spine::SkeletonAnimation::createWithFile("home.json", "home.atlas", 1);
  if (_homeSkeleton) {
    _homeSkeleton->setName("HomeSkeleton");
    _homeSkeleton->setPosition(win.width / 2, win.height / 2);
    _homeSkeleton->setVisible(false);
    // Squeezes or stretches the room from its 1136-point height to the window's: a window 960 high
    // gives a scale of about 0.845.
    if (!isIPadScreen()) _homeSkeleton->setScaleY(win.height / 1136);
    addChild(_homeSkeleton);
  }

  // All three events cause the same full redraw, so no handler has to know what changed.
  const auto refresh = [this](EventCustom*) { refreshHomeView(); };
  _decorationListener = _eventDispatcher->addCustomEventListener(HomeIds::kDecorationEvent, refresh);
  _unlockListener = _eventDispatcher->addCustomEventListener(HomeIds::kHouseUnlockEvent, refresh);
  _rackListener = _eventDispatcher->addCustomEventListener(HomeIds::kRackEvent, refresh);

  // Holds the mannequins, weapon icons and record player between the room (z 0) and the hero (z
  // 21). Keeping them on their own node lets a refresh drop them all without touching the hero.
  _displayNode = Node::create();
  _displayNode->setPosition(Vec2::ZERO);
  addChild(_displayNode, kDisplayZ);

  _hero = Hero::createForDisplay(ZevuziDodOrazeru::getInstance()->getSetOffRace(), 1.2f);
  if (_hero) {
    _hero->initSide(false, true);
    _hero->setShowFashion(true);
    _hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornGoods));
    HeroManager* heroes = HeroManager::getInstance();
    _hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
    _hero->setPosition(_downstairsSpot);
    // The hero stays hidden with the room until the first refreshHomeView.
    _hero->setVisible(false);
    addChild(_hero, kHeroZ);
  }
  RecordManager::getInstance()->playSceneMusic(RecordManager::kHome, false);
  return true;
}

// Moves the light along its chain. On entry track 0 starts 1, whose end hides the light and starts
// the guide; on leaving track 2 starts 3, whose end removes the layer.
void HeroHomeLayer::onLightComplete(int track)
{
  switch (track) {
    case 0: _lightSkeleton->setAnimation(1, "trigger-lightoff", false); break;
    case 1:
      // The door light waits, unseen, for the way out.
      _lightSkeleton->setVisible(false);
      checkGuide();
      break;
    case 2: _lightSkeleton->setAnimation(3, "trigger-lightoff", false); break;
    case 3: {
      spine::SkeletonAnimation* light = _lightSkeleton;
      _lightSkeleton = nullptr;
      light->removeFromParent();
      // The layer's removal waits in an action, so it runs from the action manager and not inside
      // the light's own callback. removeFromParent comes last because it can destroy the layer.
      runAction(CallFunc::create([this] {
        leaveMusic();
        GameController::getInstance()->removeLockView();
        removeFromParent();
      }));
      break;
    }
    default: break;
  }
}

// The same event name has two meanings, told apart by track: on 1 the room appears, on 3 the owner
// is told of the exit. The layer still exists at that point, as onLightComplete removes it only
// when track 3 ends.
void HeroHomeLayer::onLightEvent(int track, const std::string& name)
{
  if (name != "event_ui") return;
  if (track == 1) refreshHomeView();
  if (track == 3 && _onExit) _onExit();
}

void HeroHomeLayer::leaveMusic() { RecordManager::getInstance()->playSceneMusic(RecordManager::kTown, false); }

// Rebuilds the whole view and can be called any number of times. The order matters: old tracks and
// children go first, then the animations are set and posed, and only then are the racks placed,
// since they read bone positions.
void HeroHomeLayer::refreshHomeView()
{
  if (!_homeSkeleton) return;
  if (_hero) _hero->setVisible(true);
  _homeSkeleton->setVisible(true);
  // Without this, a rat or bag track whose condition no longer holds would go on playing, because
  // those tracks are set below only when they can still be triggered.
  _homeSkeleton->clearTracks();
  _displayNode->removeAllChildren();
  const HomeManager* home = HomeManager::getInstance();
  const int level = home->state().level;
  // Builds an animation name from the piece's two stored values: a table entry with values 2 and 1
  // gives "default_level2_shuzuo1".
  const auto furniture = [home](const char* piece, int key) {
    return StringUtils::format("default_level%d_%s%d", home->getEntryValue1(key), piece, home->getEntryValue2(key));
  };
  // Each part has its own track so that all play together. Spine applies tracks in rising order,
  // so the furniture on 40 to 42 goes over the base room on 0.
  _homeSkeleton->setAnimation(0, StringUtils::format("default_level%d_2", level), true);
  _homeSkeleton->setAnimation(40, furniture("shafa", HomeIds::kSofa), true);
  _homeSkeleton->setAnimation(41, furniture("shuzuo", HomeIds::kTable), true);
  _homeSkeleton->setAnimation(42, furniture("chaung", HomeIds::kBed), true);
  _homeSkeleton->setAnimation(30, "default_black", true);
  if (canTriggerRat()) _homeSkeleton->setAnimation(21, "idle_level2_rat", true);
  if (canTriggerBag()) _homeSkeleton->setAnimation(22, "idle_level2_bag", true);
  // Advances no time but applies the new animations to the bones, so that boneInDisplay reads this
  // pose and not the last one.
  _homeSkeleton->update(0);
  showMannequins();
  showWeaponBoard();
  showRecordPlayer();
}

// Takes a bone's position through world space into the display node's space, which carries the
// skeleton's offset and scale along. An unknown bone gives the zero point, and the room skeleton
// must exist.
Vec2 HeroHomeLayer::boneInDisplay(const char* name) const
{
  const spine::spBone* bone = _homeSkeleton->findBone(name);
  if (!bone) return Vec2::ZERO;
  return _displayNode->convertToNodeSpace(_homeSkeleton->convertToWorldSpace(Vec2(bone->worldX, bone->worldY)));
}

void HeroHomeLayer::showMannequins()
{
  HomeManager* home = HomeManager::getInstance();
  if (home->equipmentRackVec.empty()) return;
  // Sorting comes before the loop because only the first four shown racks get a place.
  home->sortEquipmentRackVec();
  const Vec2 base = boneInDisplay(kStandBone);
  const bool chinese = GameController::getLanguage() == 1;
  int shown = 0;
  for (const HomeManager::RackPtr& rack : home->equipmentRackVec) {
    if (!rack->isShow) continue;
    if (shown >= kMaxShownRacks) break;
    auto* mannequin = spine::SkeletonAnimation::createWithFile("hero_front.json", "hero_front.atlas", 1);
    // The place is used up before the mannequin is checked, so one that fails to load leaves a gap
    // and the others keep their positions.
    const int at = shown++;
    if (!mannequin) continue;
    mannequin->setName("Mannequin");
    mannequin->setAnimation(0, "model", true);
    // Places are 87 apart, with the second one nearly at the bone: the offsets from it are -79.5,
    // 7.5, 94.5 and 181.5.
    mannequin->setPosition(base.x + (at - 1) * 87 + 7.5f, base.y - 2.5f);
    _displayNode->addChild(mannequin);
    std::vector<EquipmentData*> pieces;
    for (const auto& [goodsId, haveId] : rack->equipMap) {
      if (EquipmentData* piece = EquipmentManager::getInstance()->findHomeDisplayGoods(goodsId)) pieces.push_back(piece);
    }
    // Armour gets its own pass before weapon and helm: setToSetupPose resets every slot, so it
    // would wipe out attachments set earlier, whatever order the rack lists its goods in.
    for (EquipmentData* piece : pieces) {
      if (piece->getPart() != kArmourPart) continue;
      const std::string skin = HomeEquipmentViewCell::armourSkin(piece->getSkin(), chinese);
      mannequin->setSkin(skin);
      mannequin->setToSetupPose();
    }
    for (EquipmentData* piece : pieces) {
      if (piece->getPart() == kWeaponPart) mannequin->setAttachment("hero-weapon", "weapon/hero-front-" + piece->getSkin());
      if (piece->getPart() == kHelmPart) mannequin->setAttachment("hero-helm", "helm/hero-front-" + piece->getSkin());
    }
  }
}

void HeroHomeLayer::showWeaponBoard()
{
  HomeManager* home = HomeManager::getInstance();
  if (home->weaponRackVec.empty()) return;
  home->sortWeaponRackVec();
  const Vec2 base = boneInDisplay(kBoardBone);
  int shown = 0;
  for (const HomeManager::RackPtr& rack : home->weaponRackVec) {
    if (!rack->isShow) continue;
    if (shown >= kMaxShownRacks) break;
    // A rack takes its place even if it turns out to have no icon, so the board then shows a gap.
    const int at = shown++;
    EquipmentData* first = nullptr;
    // One weapon stands for the whole rack: the first in the map's order that findRackEquipment
    // knows.
    for (const auto& [goodsId, haveId] : rack->equipMap) {
      if ((first = EquipmentManager::getInstance()->findRackEquipment(goodsId))) break;
    }
    if (!first || first->getIcon().empty()) continue;
    Sprite* icon = Sprite::createWithSpriteFrameName(first->getIcon());
    icon->setName("WeaponIcon");
    // Brings each icon to a height of 80 whatever its frame size: one 100 high is scaled by 0.8.
    icon->setScale(80 / icon->getContentSize().height);
    icon->setPosition(base.x + (at - 1) * 86, base.y + 5);
    _displayNode->addChild(icon);
  }
}

void HeroHomeLayer::showRecordPlayer()
{
  if (!_homeSkeleton->findBone(kRecordBone)) return;
  auto* player = spine::SkeletonAnimation::createWithFile("ecord_player.json", "ecord_player.atlas", 1);
  if (!player) return;
  player->setName("RecordPlayer");
  player->setAnimation(0, "idle", true);
  player->setPosition(boneInDisplay(kRecordBone));
  _displayNode->addChild(player);
}

// Both the idle animation and the tap test ask this, so they agree on whether the rat is there.
// The flag lives in the layer, so a newly created home starts with the rat untriggered.
bool HeroHomeLayer::canTriggerRat() const
{
  return HomeManager::getInstance()->getEntryValue1(HomeIds::kTable) == 2 && !_ratTriggered;
}

bool HeroHomeLayer::canTriggerBag() const { return HomeManager::getInstance()->state().level == 2 && !_bagTriggered; }

// The width test matters because Rect::containsPoint counts the edges as inside: an empty box at
// the origin would otherwise match a tap at exactly (0, 0).
bool HeroHomeLayer::inBox(const char* name, const Vec2& point) const
{
  const Rect box = _homeSkeleton->getAttachmentBoundingBox(name);
  return box.size.width > 0 && box.containsPoint(point);
}

// The first match wins, so this order settles overlapping boxes. The door, rat and bag answer even
// while the hero runs; the furniture and the record player wait until he stands.
HeroHomeLayer::Hotspot HeroHomeLayer::hotspotAt(const Vec2& point) const
{
  if (!_homeSkeleton) return Hotspot::None;
  if (inBox("bound-door", point)) return Hotspot::Door;
  if (!_heroRunning) {
    if (inBox("bound-zhuangbeitai", point)) return Hotspot::EquipmentStand;
    if (inBox("bound-banzi", point)) return Hotspot::WeaponBoard;
    if (inBox("bound-shafa", point)) return Hotspot::Sofa;
    if (inBox("bound-shuzuo", point)) return Hotspot::Table;
    if (inBox("bound-chuang", point)) return Hotspot::Bed;
  }
  if (canTriggerRat() && inBox("bound-rat", point)) return Hotspot::Rat;
  if (canTriggerBag() && inBox("bound-bag", point)) return Hotspot::Bag;
  if (!_heroRunning) {
    if (const spine::spBone* bone = _homeSkeleton->findBone(kRecordBone)) {
      // The player's tap area is built around its bone, 50 to either side and 150 up: a bone at
      // (200, 300) takes x 150 to 250 and y 300 to 450.
      if (Rect(bone->x - 50, bone->y, 100, 150).containsPoint(point)) return Hotspot::RecordPlayer;
    }
  }
  return Hotspot::None;
}

// Each piece of furniture opens its screen and also sends the hero to its floor: the board and
// sofa downstairs, the stand, table and bed upstairs.
void HeroHomeLayer::tapAt(const Vec2& point)
{
  const auto openInRoom = [](int tab) {
    if (screens().inRoom) {
      screens().inRoom(tab);
    } else {
      TownScreens::notAvailable("hero home room");
    }
  };
  // The close callback is left empty because the room does not wait for this screen: it redraws
  // when a home event arrives.
  const auto openFurniture = [](int type) {
    addToRunningScene(HeroHomeOutSideRoomRootLayer::create(HeroHomeOutSideRoomRootLayer::kFurnitureView, type, {}));
  };
  switch (hotspotAt(point)) {
    case Hotspot::Door:
      SoundController::PlaySoundWithType(kDoorSound);
      _homeSkeleton->setAnimation(20, StringUtils::format("trigger_level%d_door", HomeManager::getInstance()->state().level), false);
      startLeaving();
      break;
    case Hotspot::EquipmentStand:
      SoundController::PlaySoundWithType(kFurnitureSound);
      openInRoom(kRoomTabEquipment);
      heroRunning(false);
      break;
    case Hotspot::WeaponBoard:
      SoundController::PlaySoundWithType(kFurnitureSound);
      openInRoom(kRoomTabWeapons);
      heroRunning(true);
      break;
    case Hotspot::Sofa:
      SoundController::PlaySoundWithType(kFurnitureSound);
      openFurniture(HomeIds::kSofa);
      heroRunning(true);
      break;
    case Hotspot::Table:
      SoundController::PlaySoundWithType(kFurnitureSound);
      openFurniture(HomeIds::kTable);
      heroRunning(false);
      break;
    case Hotspot::Bed:
      SoundController::PlaySoundWithType(kFurnitureSound);
      openFurniture(HomeIds::kBed);
      heroRunning(false);
      break;
    case Hotspot::Rat:
      SoundController::PlaySoundWithType(kRatSound);
      // The looping idle is cleared and replaced on the same track by a single run. With the flag
      // set, hotspotAt no longer reports the rat, so this plays once per layer.
      _homeSkeleton->clearTrack(21);
      _ratTriggered = true;
      _homeSkeleton->setAnimation(21, "trigger_level2_rat", false);
      break;
    case Hotspot::Bag:
      SoundController::PlaySoundWithType(kBagSound);
      _homeSkeleton->clearTrack(22);
      _bagTriggered = true;
      _homeSkeleton->setAnimation(22, "trigger_level2_bag", false);
      break;
    case Hotspot::RecordPlayer:
      if (screens().recordPlayer) {
        screens().recordPlayer();
      } else {
        TownScreens::notAvailable("record player");
      }
      break;
    case Hotspot::None: break;
  }
}

// Sends the hero to the other floor, or does nothing if he is already on the one asked for.
// _heroDownstairs changes as the run starts, not when it ends.
void HeroHomeLayer::heroRunning(bool downstairs)
{
  if (downstairs == _heroDownstairs) return;
  _heroRunning = true;
  _heroDownstairs = downstairs;
  const Vec2 target = downstairs ? _downstairsSpot : _upstairsSpot;
  // With no hero there is no action to clear the flag later, and leaving it set would keep the
  // furniture from answering.
  if (!_hero) {
    _heroRunning = false;
    return;
  }
  _hero->runMove(1.0f);
  _hero->setDirection(3);
  // He runs out to the left, changes height unseen and runs back in. At 640 wide the first leg
  // moves him by about -492, from x 270 to -222 or from 292 to -200, both beyond the left edge.
  _hero->runAction(Sequence::create(MoveBy::create(kRunSeconds, Vec2(-_upstairsSpot.x - 200, 0)),
                                    CallFunc::create([this, target] {
                                      _hero->setDirection(2);
                                      _hero->setPositionY(target.y);
                                    }),
                                    MoveTo::create(kRunSeconds, target), CallFunc::create([this] {
                                      _heroRunning = false;
                                      _hero->runIdle();
                                    }),
                                    nullptr));
}

// The steps have a fixed order and the earliest gap wins: with the board done and the stand not,
// the answer is 1000055, even if the last step is done.
int HeroHomeLayer::firstGuideStep(const std::function<bool(int)>& done)
{
  for (int step : {kGuideBoard, kGuideStand, kGuideSpot}) {
    if (!done(step)) return step;
  }
  return 0;
}

Vec2 HeroHomeLayer::guidePoint(int step) const
{
  const Size win = Director::getInstance()->getWinSize();
  // The fixed spot is also the fallback when there is no room skeleton. At 640 x 1136 it is (533,
  // 367).
  if (step == kGuideSpot || !_homeSkeleton) return Vec2(win.width / 2 + 213, win.height / 2 - 201);
  spine::spBone* bone = _homeSkeleton->findBone(step == kGuideBoard ? "indoor-level0-banzi" : "indoor-level0-zhuangbeitai");
  if (!bone) return Vec2(win.width / 2, win.height / 2);
  const Vec2 point = _homeSkeleton->convertToWorldSpace(Vec2(bone->worldX, bone->worldY));
  return step == kGuideStand ? point + Vec2(0, 70) : point;
}

void HeroHomeLayer::checkGuide()
{
  // The first step not done, then each later one not done as the one before finishes.
  const int step = firstGuideStep(guideDone);
  if (!step) return;
  // The callback looks for the next step from scratch, so the finished step must be marked done by
  // then or it would be shown again.
  GuideHooks::showNoviceGuide(step, guidePoint(step), [this] { checkGuide(); });
}

// Locks the screen, then leaves by one of two ways. With the light, this only starts track 2 and
// the callbacks do the rest; both ways end with the town's music, the exit callback called, the
// lock removed and the layer gone.
void HeroHomeLayer::startLeaving()
{
  GameController::getInstance()->showLockView(false, true);
  if (_lightSkeleton) {
    // The light was hidden when the entry finished, so it has to be made visible before it plays
    // again.
    _lightSkeleton->setVisible(true);
    _lightSkeleton->setAnimation(2, "trigger-lightup", false);
    return;
  }
  // No light to play through: leave at once.
  leaveMusic();
  if (_onExit) _onExit();
  GameController::getInstance()->removeLockView();
  removeFromParent();
}
