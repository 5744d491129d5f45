/*
 * Turns touches on the crack building into events, keeper pop-ups or a countdown, and keeps its
 * task marks current. A press goes first to the buttons of an open pop-up in pressAt; a release
 * goes to tapAreas, which picks one of three skeleton areas. What a keeper's area does depends on
 * the task ids cached by refreshTaskMarks, which runs in init and again on each "NPC_TASK_UPDATE"
 * event. Pop-ups are children of the layer, and the raw pointer to each must be cleared when its
 * node goes. The screens behind their buttons are one set shared by all layers.
 */
#include "town/TownsInfiniteVornLayer.h"

#include "data/DataController.h"
#include "dungeon/events/VornEventManager.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "town/EventLayer.h"
#include "town/TownNamePlate.h"
#include "town/TownScreens.h"
#include "town/TownTaskMarks.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/GuideHooks.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

constexpr int kSkeletonTag = 5;

// Built on first use, so setScreens may run before any layer exists.
TownsInfiniteVornLayer::Screens& screens()
{
  static TownsInfiniteVornLayer::Screens installed;
  return installed;
}

void openOrSay(const std::function<void()>& opener, const char* what)
{
  if (opener) {
    opener();
  } else {
    TownScreens::notAvailable(what);
  }
}

// Depth-first search that tests a node before its children. A null root or no match gives nullptr.
Node* findNamed(Node* root, const std::string& name)
{
  if (!root) return nullptr;
  if (root->getName() == name) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void TownsInfiniteVornLayer::setScreens(Screens installed)
{
  screens() = std::move(installed);
}

// The daily task is looked for anywhere in the saved text, and it wins even over an empty icon, so
// the keeper can have a mark when taskIcon named none.
std::string TownsInfiniteVornLayer::endlessMark(const std::string& icon, const std::string& savedTask)
{
  return savedTask.find(kDailyTask) != std::string::npos ? "ui_task_everyday.png" : icon;
}

TownsInfiniteVornLayer::TownsInfiniteVornLayer(ClickHandler onClick) : TownsBuildingLayer(Kind::InfiniteVorn, std::move(onClick))
{
  _skeletonFile = "camp_crack.json";
  _atlasFile = "camp_crack.atlas";
  _defaultCount = 4;
  _beginCount = 3;
  _boundCount = 3;
  _onceBoundCount = 0;
  _layerName = "TownsInfiniteVornLayer";
}

TownsInfiniteVornLayer* TownsInfiniteVornLayer::create(ClickHandler onClick)
{
  auto* layer = new (std::nothrow) TownsInfiniteVornLayer(std::move(onClick));
  if (layer && layer->init()) {
    // The layer goes to the autorelease pool only after init succeeded; a failed one is deleted
    // below instead, and deleting null does nothing.
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

TownsInfiniteVornLayer::~TownsInfiniteVornLayer()
{
  // The dispatcher does not tie a custom event listener to a node, and its callback holds this
  // layer, so it has to go before the layer does.
  if (_taskListener) _eventDispatcher->removeEventListener(_taskListener);
}

bool TownsInfiniteVornLayer::init()
{
  if (!TownsBuildingLayer::init()) return false;
  if (_skeleton) _skeleton->setTag(kSkeletonTag);
  refreshTaskMarks();
  _taskListener = _eventDispatcher->addCustomEventListener("NPC_TASK_UPDATE", [this](EventCustom*) { refreshTaskMarks(); });
  // A step of zero time poses the bones without advancing the animation, so the two plates below
  // are placed from a computed pose.
  if (_skeleton) _skeleton->update(0);
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_1", "299904", "299804");
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_2", "299905", "299805");
  return true;
}

// x counts from the right edge of the window and y from 450 above its middle. In a 640 x 960
// window (-420, -130) gives (220, 800), and (150, 860) on an iPad screen.
Vec2 TownsInfiniteVornLayer::markPlace(float x, float y) const
{
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 shift = isIPadScreen() ? kIPadShift : Vec2::ZERO;
  return Vec2(win.width + x, win.height / 2 + y + 450) + shift;
}

// Rebuilds everything from the current task state: the old guidepost and marks go first, so
// repeated calls never stack marks. The ids stored here also decide what tapAreas opens.
void TownsInfiniteVornLayer::refreshTaskMarks()
{
  _endlessTaskId = TownTaskMarks::taskId(kEndlessNpc);
  const std::string endlessIcon = TownTaskMarks::taskIcon(_endlessTaskId);
  TownTaskMarks::removeGuidepost(kGuidepostKey);
  const std::string saved = DataController::getSartosTaskID();
  for (int tag : {kEndlessMarkTag, kPetMarkTag, kCrackMarkTag}) {
    if (Node* mark = getChildByTag(tag)) mark->removeFromParent();
  }
  const auto addMark = [this](const std::string& icon, int tag, const Vec2& at) {
    if (auto* mark = Sprite::createWithSpriteFrameName(icon)) {
      mark->setTag(tag);
      mark->setPosition(at);
      addChild(mark, kPopupZ);
    }
    // Set even when the sprite could not be made. The endless, pet and crack marks all write the
    // same key, in that order.
    TownTaskMarks::setGuidepost(kGuidepostKey, TownTaskMarks::stateOf(icon));
  };
  const std::string endless = endlessMark(endlessIcon, saved);
  if (!endless.empty()) addMark(endless, kEndlessMarkTag, markPlace(-420, -130));
  _petTaskId = TownTaskMarks::taskId(kPetNpc);
  const std::string petIcon = TownTaskMarks::taskIcon(_petTaskId);
  if (!petIcon.empty()) addMark(petIcon, kPetMarkTag, markPlace(-765, -130));
  // An event the plot left at the crack becomes its pending event.
  const std::string left = DataController::getCrackEventID();
  // Text that does not start with a number becomes 0, which openCrack takes for no pending event.
  if (!left.empty()) DataController::setTownsEventObjectID(std::atoi(left.c_str()));
  // Read after the step above, so an event that was just moved over is seen in the same refresh.
  if (DataController::getTownsEventObjectID() == kFinishedCrackEvent) {
    addMark("ui_task_complete.png", kCrackMarkTag, markPlace(-592.5f, 110));
  }
}

bool TownsInfiniteVornLayer::inArea(const char* name, const Vec2& point) const
{
  if (!_skeleton) return false;
  Rect box = _skeleton->getAttachmentBoundingBox(name);
  box.origin += getPosition();
  return box.size.width > 0 && box.containsPoint(point);
}

bool TownsInfiniteVornLayer::onTouchBegan(Touch* touch, Event* event)
{
  TownsBaseLayer::onTouchBegan(touch, event);
  return pressAt(convertToNodeSpace(touch->getLocation()));
}

bool TownsInfiniteVornLayer::pressAt(const Vec2& point)
{
  // The box is relative to the pop-up, so the point is moved into its space: with the pop-up at
  // (220, 780), a press at (250, 800) is tested as (30, 20). A box without width counts as no hit.
  const auto hit = [&point](spine::SkeletonAnimation* popup, const char* name) {
    const Rect box = popup->getAttachmentBoundingBox(name);
    return box.size.width > 0 && box.containsPoint(point - popup->getPosition());
  };
  if (_endlessPopup && hit(_endlessPopup, "toucharea_left")) {
    _endlessPopup->setAnimation(kButtonTrack, "topbtn01_trigger", false);
    openOrSay(screens().endlessEntry, "endless entry");
  }
  if (_petPopup) {
    if (hit(_petPopup, "toucharea_left02")) {
      _petPopup->setAnimation(kButtonTrack, GameController::getInstance()->getUnlockPetExplore() ? "leftbtn_trigger" : "btn_trigger",
                              false);
      openOrSay(screens().petPreparation, "pet preparation");
      // Declining the touch means no release follows for it, so tapAreas does not also act on the
      // area behind the button.
      return false;
    }
    if (hit(_petPopup, "toucharea_left01")) {
      _petPopup->setAnimation(kButtonTrack, "rightbtn_trigger", false);
      openOrSay(screens().petExpedition, "pet expedition");
      return false;
    }
  }
  // A press outside the crack closes both pop-ups; the release may then open a fresh one.
  if (!inArea("bound_3", point)) removePopups();
  return true;
}

void TownsInfiniteVornLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  tapAreas(convertToNodeSpace(touch->getLocation()));
}

// Where areas overlap the crack wins, then the pet keeper, then the endless one. A touch that
// moved opens nothing.
void TownsInfiniteVornLayer::tapAreas(const Vec2& point)
{
  // A tap on the crack skips the base's trigger animation.
  const bool crack = inArea("bound_3", point);
  if (!crack && !isMoved()) tapAt(point);
  if (isMoved()) return;
  GameController* game = GameController::getInstance();
  if (crack) {
    openCrack();
  } else if (inArea("bound_2", point)) {
    // A waiting task comes before the pop-up. With no task and the feature still locked, the tap
    // opens nothing here.
    if (_petTaskId != 0) {
      openEvent(_petTaskId, Vec2(100, 50));
    } else if (game->getUnlockPet()) {
      _petPopup = openPopup(true);
    }
  } else if (inArea("bound_1", point)) {
    if (_endlessTaskId != 0) {
      openEvent(_endlessTaskId, Vec2(-100, 50));
    } else if (game->getUnlockDailyDuplicate()) {
      _endlessPopup = openPopup(false);
    }
  }
}

void TownsInfiniteVornLayer::openCrack()
{
  VornEventManager* events = VornEventManager::getInstance();
  // New events are picked only while none is pending, so a pending one is not replaced. The id is
  // read again below because picking may have set it.
  if (events->canRefreshTownsEvent() && DataController::getTownsEventObjectID() == 0) events->pickEventsForInfiniteMode();
  if (DataController::getTownsEventObjectID() != 0) {
    openEvent(0, Vec2::ZERO);
  } else {
    showCountdown();
  }
}

// A device clock set back counts as no time passed, and the result stops at 0. With 100 left at
// 1000, the time 1030 gives 70, 990 gives 100 and 1200 gives 0.
int TownsInfiniteVornLayer::secondsToDayEnd(int leftAtAnswer, long long answeredAt, long long now)
{
  const long long since = std::max(0LL, now - answeredAt);
  return static_cast<int>(std::max(0LL, leftAtAnswer - since));
}

void TownsInfiniteVornLayer::showCountdown()
{
  // Works out the remaining time from the clock on each call instead of counting down, so late or
  // missed ticks add no error.
  const auto text = [] {
    const int left = secondsToDayEnd(GameController::calculationAfterWebTime(), DataController::getNetworkLocalTime(),
                                     MyUtil::getCurrentTimeLong());
    return LocalString::getLocalString(std::to_string(kCountdownText)) + GameController::formatClock(left);
  };
  TipsLayer* tips = TipsLayer::createSingle(text(), LocalString::getLocalString(std::to_string(kCountdownTitle)), nullptr, "CENTER");
  tips->setName("CrackCountdown");
  tips->show();
  // The action belongs to the tip and ends with it, so the captured pointer is not used after the
  // tip is gone.
  tips->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1), CallFunc::create([tips, text] {
                                                           if (auto* label = dynamic_cast<Label*>(findNamed(tips, "Content"))) {
                                                             label->setString(text());
                                                           }
                                                         }),
                                                         nullptr)));
}

void TownsInfiniteVornLayer::openEvent(int eventId, const Vec2& cameraOffset)
{
  if (TownsRootLayer* hub = TownsRootLayer::getInstance()) hub->zoomInBuildingBy(0.3f, cameraOffset.x, cameraOffset.y, 1.2f);
  EventLayer* layer = EventLayer::create(Vec2::ZERO, eventId);
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!layer || !scene) return;
  scene->addChild(layer, kPopupZ);
  layer->setRemoveOnHide(true);
  // Looks the hub up again on closing instead of capturing it, since the town may be gone by then.
  layer->setCloseCallback([] {
    if (TownsRootLayer* hub = TownsRootLayer::getInstance()) hub->resetRingView(0.3f);
  });
}

spine::SkeletonAnimation* TownsInfiniteVornLayer::openPopup(bool pet)
{
  // A reference to the keeper's own pointer, so clearing it here clears the member. An older
  // pop-up of the same keeper is removed first, leaving at most one for each; if loading then
  // fails, the member stays null.
  spine::SkeletonAnimation*& slot = pet ? _petPopup : _endlessPopup;
  if (slot) {
    slot->removeFromParent();
    slot = nullptr;
  }
  auto* popup = pet ? spine::SkeletonAnimation::createWithFile("fx_btn_town_amanda.json", "fx_btn_town_amanda.atlas", 1)
                    : spine::SkeletonAnimation::createWithFile("fx_btn_town_sartos.json", "fx_btn_town_sartos.atlas", 1);
  if (!popup) return nullptr;
  popup->setName(pet ? kPetPopupName : kEndlessPopupName);
  popup->setSkin(pet ? "shop" : "daily");
  const bool explore = GameController::getInstance()->getUnlockPetExplore();
  popup->setAnimation(0, pet ? (explore ? "show2" : "show1") : "show", false);
  popup->setPosition(markPlace(pet ? -765 : -420, -150));
  addChild(popup, kPopupZ);
  // The end of the opening animation on track 0 shows the guide; the end of a button animation on
  // kButtonTrack takes the pop-up away.
  popup->setCompleteListener([this, popup, pet](int track, int) {
    if (track == 0) {
      showPopupGuide(popup, pet);
      return;
    }
    if (track != kButtonTrack) return;
    popup->setCompleteListener(nullptr);
    // Removal waits a moment so that the skeleton is not destroyed from inside its own animation
    // callback.
    popup->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create(), nullptr));
    spine::SkeletonAnimation*& open = pet ? _petPopup : _endlessPopup;
    // The member may already point to a newer pop-up, which must not be forgotten.
    if (open == popup) open = nullptr;
  });
  return popup;
}

void TownsInfiniteVornLayer::showPopupGuide(spine::SkeletonAnimation* popup, bool pet)
{
  // The keeper's first pop-up points at its button; the endless one waits for the daily duplicate.
  if (!pet && !GameController::getInstance()->getUnlockDailyDuplicate()) return;
  const Rect box = popup->getAttachmentBoundingBox(pet ? "toucharea_left02" : "toucharea_left");
  // The box is in the pop-up's own space, while the guide is given a world position.
  const Vec2 centre = popup->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
  GuideHooks::showNoviceGuide(pet ? kPetGuide : kEndlessGuide, centre);
}

void TownsInfiniteVornLayer::removePopups()
{
  // Pointers to the members, so that the loop can clear them as well as remove the nodes.
  for (spine::SkeletonAnimation** popup : {&_endlessPopup, &_petPopup}) {
    if (*popup) (*popup)->removeFromParent();
    *popup = nullptr;
  }
}

// Closes one pop-up per key press, the endless keeper's first; false means neither was open.
bool TownsInfiniteVornLayer::closePopupForBackKey()
{
  if (closePopup()) return true;
  if (!_petPopup) return false;
  _petPopup->removeFromParent();
  _petPopup = nullptr;
  return true;
}

bool TownsInfiniteVornLayer::closePopup()
{
  if (!_endlessPopup) return false;
  _endlessPopup->removeFromParent();
  _endlessPopup = nullptr;
  return true;
}
