/*
 * Sets up the warehouse building on the town ring and routes taps on it. init dresses the skeleton
 * for the language and the switches, then hangs the name plates on its bones. A finished touch
 * goes through tapAreas, which lets the base react first and then starts at most one action,
 * chosen by the skeleton area under the point. The panel, fashion screen and notice board are
 * reached through openers in function-local statics, shared by the whole class and replaceable by
 * the static setters.
 */
#include "town/TownsWarehouseLayer.h"

#include "state/GameController.h"
#include "town/TownNamePlate.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "ui/DeviceFunctions.h"
#include "ui/LocalString.h"
#include "ui/SceneRoute.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kSkeletonTag = 3;

// The slot is returned by reference, so the setter assigns to the same object that openPanel tests
// and calls. An empty function means no panel has been installed.
std::function<void(TownsWarehouseLayer::CloseCallback)>& panelOpener()
{
  static std::function<void(TownsWarehouseLayer::CloseCallback)> opener;
  return opener;
}

std::function<void()>& fashionOpener()
{
  static std::function<void()> opener;
  return opener;
}

// The greedy bar is a dungeon-screen visit of the tavern floor.
void enterBar()
{
  // The floor is set before the loading scene is requested, so it is already in place when that
  // scene starts.
  GameController::getInstance()->setCurrentFloor(TownsWarehouseLayer::kTavernFloor);
  SceneRoute::goToLoading(TownsWarehouseLayer::kBarLoadingType);
}

std::function<std::string()>& noticeUrl()
{
  static std::function<std::string()> source;
  return source;
}

std::function<void(const std::string&)>& noticeOpen()
{
  static std::function<void(const std::string&)> open;
  return open;
}

// The board's page: the jump address the function server named (only a web address is kept).
void openNoticeBoard()
{
  // An installed source has the last word: if it returns an empty string the board does nothing,
  // and the switch's address is not tried as a second choice.
  const std::string url = noticeUrl() ? noticeUrl()() : WebRequestController::getInstance()->getSwitches().pubUrl;
  // No link came from the function server: the board is inert.
  if (url.empty()) return;
  if (noticeOpen()) {
    noticeOpen()(url);
  } else {
    openURL(url.c_str());
  }
}

}  // namespace

void TownsWarehouseLayer::setPanelOpener(std::function<void(CloseCallback onClose)> opener)
{
  panelOpener() = std::move(opener);
}

void TownsWarehouseLayer::setFashionOpener(std::function<void()> opener)
{
  fashionOpener() = std::move(opener);
}

void TownsWarehouseLayer::setNoticeBoardSource(std::function<std::string()> url, std::function<void(const std::string&)> open)
{
  noticeUrl() = std::move(url);
  noticeOpen() = std::move(open);
}

const char* TownsWarehouseLayer::boardAttachment(int language)
{
  switch (language) {
    case 1: return "warehouse-bbsborad_cn";
    case 2: return "warehouse-bbsborad_ft";
    case 5: return "warehouse-bbsborad_de";
    case 8: return "warehouse-bbsborad_ru";
    case 9: return "warehouse-bbsborad_kr";
    case 10: return "warehouse-bbsborad_jp";
    default: return "warehouse-bbsborad_en";
  }
}

// Example: a door at (100, 200) sized 50 x 80 becomes (90, 190) sized 70 x 180, so it spans x 90
// to 160 and y 190 to 370, where the plain door ended at 280.
Rect TownsWarehouseLayer::widenedDoor(const Rect& box)
{
  return Rect(box.origin.x - 10, box.origin.y - 10, box.size.width + 20, box.size.height + 100);
}

// The members are filled here because create() calls init() only after construction, and init()
// goes straight to the base's init.
TownsWarehouseLayer::TownsWarehouseLayer(ClickHandler onClick) : TownsBuildingLayer(Kind::Warehouse, std::move(onClick))
{
  _skeletonFile = "camp_warehouse.json";
  _atlasFile = "camp_warehouse.atlas";
  _defaultCount = 5;
  _beginCount = 1;
  _boundCount = 4;
  _onceBoundCount = 0;
  _layerName = "TownsWarehouseLayer";
}

TownsWarehouseLayer* TownsWarehouseLayer::create(ClickHandler onClick)
{
  auto* layer = new (std::nothrow) TownsWarehouseLayer(std::move(onClick));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// Without a skeleton the layer still counts as created, only without boards and name plates; the
// later methods therefore test _skeleton themselves.
bool TownsWarehouseLayer::init()
{
  if (!TownsBuildingLayer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("warehouse_sheet.plist");
  if (!_skeleton) return true;
  _skeleton->setTag(kSkeletonTag);
  const int language = GameController::getLanguage();
  _skeleton->setAttachment("warehouse-bbsborad", boardAttachment(language));
  // Language 1 swaps the more-games picture for the empty one; the other languages keep it.
  _skeleton->setAttachment("warehouse-moregame-2", language == 1 ? "warehouse-moregame-none" : "warehouse-moregame-2");
  // The community corner follows the game state's answer (off); the more-games house its switch.
  if (!GameController::getInstance()->judgeKtShow()) _skeleton->setAnimation(1, "disable_1", false);
  // This uses track 2 while the corner above uses track 1, so both disabling animations can hold
  // at once instead of one replacing the other.
  if (GameController::getInstance()->getMoreGameFlag() == 0) _skeleton->setAnimation(2, "disable_2", false);
  // A zero step applies the animations without moving time on, so the bones are posed before the
  // name plates are attached to them.
  _skeleton->update(0);
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_1", _firstNameId, "299809");
  TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_2", _secondNameId, "299808");
  return true;
}

void TownsWarehouseLayer::onBoundClick(const std::string& name)
{
  if (name == "bound_2") SoundController::PlaySoundWithType(kBellSound);
}

void TownsWarehouseLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // A touch that dragged the ring is not a tap and must not open anything.
  if (isMoved()) return;
  tapAreas(convertToNodeSpace(touch->getLocation()));
}

// Without a skeleton this gives an empty box, which the width tests in tapAreas turn into a miss.
Rect TownsWarehouseLayer::areaOf(const char* name) const
{
  if (!_skeleton) return Rect::ZERO;
  Rect box = _skeleton->getAttachmentBoundingBox(name);
  box.origin += getPosition();
  return box;
}

void TownsWarehouseLayer::tapAreas(const Vec2& point)
{
  tapAt(point);
  // Asked again here because tapAreas is public and can be entered without passing through
  // onTouchEnded.
  if (isMoved() || !_skeleton) return;
  const auto inside = [&point](const Rect& box) { return box.size.width > 0 && box.containsPoint(point); };
  // The order decides overlaps: the bar door is tested before the widened warehouse door, so a
  // point in both goes to the bar.
  if (inside(areaOf("bound_3"))) {
    openBarDoor();
  } else if (Rect door = areaOf("bound_1"); door.size.width > 0 && widenedDoor(door).containsPoint(point)) {
    openPanel();
  } else if (inside(areaOf("bound_4"))) {
    if (fashionOpener()) {
      fashionOpener()();
    } else {
      TownScreens::notAvailable("fashion");
    }
  } else if (inside(areaOf("warehouse-bbsborad"))) {
    openNoticeBoard();
  }
}

void TownsWarehouseLayer::openBarDoor()
{
  // With kBarFloor at 31, a player whose deepest level is 30 gets the tip and one at 31 goes in.
  // The refusal comes before the zoom and the lock, so nothing has to be undone.
  if (GameController::getInstance()->getCompleteMaxVornLevel() < kBarFloor) {
    TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kBarClosedText)), "", nullptr, "CENTER")->show();
    return;
  }
  SoundController::PlaySoundWithType(kBarSound);
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  if (hub) hub->zoomInBuildingBy(kZoomSeconds, 0, -550, 1.7f);
  // The lock view goes up before the delayed step is queued. Both ways out of that step, with or
  // without the light, take it down again before entering the bar.
  GameController::getInstance()->showLockView(false, true);
  // The light starts after 0.4 of the zoom, 0.12 seconds with kZoomSeconds at 0.3, so it begins
  // while the building is still growing.
  runAction(Sequence::create(DelayTime::create(0.4f * kZoomSeconds), CallFunc::create([] {
                               auto* light =
                                   spine::SkeletonAnimation::createWithFile("effect_opendoor_light.json", "effect_opendoor_light.atlas", 1);
                               TownsRootLayer* root = TownsRootLayer::getInstance();
                               // The light is only decoration: if it cannot be loaded or the root
                               // is gone, the visit goes ahead at once.
                               if (!light || !root) {
                                 GameController::getInstance()->removeLockView();
                                 enterBar();
                                 return;
                               }
                               light->setName("DoorLight");
                               light->setCompleteListener([light](int track, int) {
                                 // Only the end of track 0, which plays the light-up, may start
                                 // the scene change.
                                 if (track != 0) return;
                                 light->setCompleteListener(nullptr);
                                 GameController::getInstance()->removeLockView();
                                 enterBar();
                               });
                               light->setAnimation(0, "trigger-lightup", false);
                               const Size win = Director::getInstance()->getWinSize();
                               light->setPosition(win.width / 2, win.height / 2);
                               root->addChild(light, TownsRootLayer::kHudZ);
                             }),
                             nullptr));
}

void TownsWarehouseLayer::openPanel()
{
  if (!panelOpener()) {
    TownScreens::notAvailable("warehouse panel");
    return;
  }
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  if (hub) hub->zoomInBuilding(kZoomSeconds);
  // The callback undoes the zoom when the panel closes. It asks for the root again instead of
  // keeping the earlier pointer, since the root may have changed while the panel was open.
  panelOpener()([this] {
    if (TownsRootLayer* root = TownsRootLayer::getInstance()) root->zoomOutBuilding(kZoomSeconds);
    if (_skeleton) _skeleton->setAnimation(kCloseTrack, "default_5", false);
  });
}
