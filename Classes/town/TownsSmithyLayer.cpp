/*
 * Runs the smithy building's touch flow and the option menu over it. A press goes through
 * onTouchBegan to pressAt, where an open menu gets the first chance at it; a release that was no
 * drag goes to tapAreas, which opens the menu or the task. The menu's screens come from one
 * installed set of functions, and openScreen pairs the town's zoom with them. The task id read by
 * refreshTaskMark decides what a tap on the second area opens, and it is read again on each
 * NPC_TASK_UPDATE event.
 */
#include "town/TownsSmithyLayer.h"

#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "town/TownNamePlate.h"
#include "town/TownTaskMarks.h"
#include "town/TownsRootLayer.h"
#include "ui/SlideInUILayer.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

USING_NS_CC;

namespace {

constexpr int kDreamMode = 2;
constexpr int kSkeletonSound = 135;
constexpr const char* kSheet = "smithy_sheet.plist";
// The task dialog looks at the NPC, left of the smithy menu.
constexpr float kTaskZoomDx = -100;
constexpr float kTaskZoomDy = 50;
constexpr float kTaskZoomScale = 1.2f;

TownsSmithyLayer::Screens& screens()
{
  // One set serves every smithy layer. The handlers look it up at the moment of a press, so
  // screens installed after a layer was created still take effect.
  static TownsSmithyLayer::Screens installed;
  return installed;
}

}  // namespace

void TownsSmithyLayer::setScreens(Screens installed) { screens() = std::move(installed); }

// The building's table row gives "camp_smithy" with four default and begin animations, six tap
// areas and two one-shot ones.
TownsSmithyLayer::TownsSmithyLayer(ClickHandler onClick) : TownsBuildingLayer(Kind::Smithy, std::move(onClick)) {}

TownsSmithyLayer* TownsSmithyLayer::create(ClickHandler onClick)
{
  auto* layer = new (std::nothrow) TownsSmithyLayer(std::move(onClick));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

TownsSmithyLayer::~TownsSmithyLayer()
{
  // A custom event listener added this way is not bound to a node's lifetime. Its lambda holds
  // this layer, so without the removal a later NPC_TASK_UPDATE would call into a destroyed object.
  // The pointer is still null when init failed before adding it.
  if (_taskListener) _eventDispatcher->removeEventListener(_taskListener);
}

bool TownsSmithyLayer::init()
{
  if (!TownsBuildingLayer::init()) return false;
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
  if (_skeleton) {
    _skeleton->setTag(kSkeletonTag);
    _skeleton->setEventListener([](int, spine::spEvent* event) {
      if (event && event->data && event->data->name == "sound_2") SoundController::PlaySoundWithType(kSkeletonSound);
    });
    // Applies the pose once, before the name plates and the task mark look up their bones.
    _skeleton->update(0);
  }
  if (!_firstNameId.empty()) TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_1", _firstNameId, "299802");
  if (!_secondNameId.empty()) TownNamePlate::addAtBone(this, _skeleton, "npc_name_node_2", _secondNameId, "299811");
  refreshTaskMark();
  _taskListener = _eventDispatcher->addCustomEventListener("NPC_TASK_UPDATE", [this](EventCustom*) { refreshTaskMark(); });
  return true;
}

void TownsSmithyLayer::refreshTaskMark()
{
  _taskId = TownTaskMarks::taskId(kTaskNpc);
  _taskMark = TownTaskMarks::taskIcon(_taskId);
  // The old guidepost and mark go before the early return below, so a task that has ended leaves
  // neither behind and repeated events do not stack marks.
  TownTaskMarks::removeGuidepost(kGuidepostKey);
  if (Node* old = getChildByTag(kMarkTag)) old->removeFromParent();
  spine::spBone* bone = _skeleton ? _skeleton->findBone("npc_name_node_2") : nullptr;
  if (_taskMark.empty() || !bone) return;
  if (auto* mark = Sprite::createWithSpriteFrameName(_taskMark)) {
    mark->setTag(kMarkTag);
    mark->setName("SmithyTaskMark");
    mark->setPosition(bone->worldX, bone->worldY + 210);
    addChild(mark, kMenuZ);
  }
  TownTaskMarks::setGuidepost(kGuidepostKey, TownTaskMarks::stateOf(_taskMark));
}

Rect TownsSmithyLayer::areaOf(const char* name) const
{
  // Callers test for a positive width, so a layer without a skeleton has no tappable areas. That
  // test matters because cocos2d counts a rect's edges as inside: an empty rect would still
  // contain the point (0, 0).
  if (!_skeleton) return Rect::ZERO;
  Rect box = _skeleton->getAttachmentBoundingBox(name);
  box.origin += getPosition();
  return box;
}

bool TownsSmithyLayer::onTouchBegan(Touch* touch, Event* event)
{
  TownsBaseLayer::onTouchBegan(touch, event);
  // The result of pressAt decides whether this layer claims the touch. When a menu button was hit
  // it is false, so no move or end call follows and tapAreas does not run for the same press.
  return pressAt(convertToNodeSpace(touch->getLocation()));
}

bool TownsSmithyLayer::pressAt(const Vec2& point)
{
  if (_optionMenu) {
    // The menu is a direct child with no scale or rotation set here, so subtracting its position
    // is enough to reach its own space.
    const Vec2 local = point - _optionMenu->getPosition();
    struct Button {
      const char* area;
      const char* animation;
      int screen;  // 0 reform, 1 strengthen, 2 smelting, 3 analysis
    };
    static const Button kButtons[] = {{"toucharea_left02", "leftbtn02_trigger", 0},
                                      {"toucharea_left01", "leftbtn01_trigger", 1},
                                      {"toucharea_right01", "rightbtn01_trigger", 2},
                                      {"toucharea_right02", "rightbtn02_trigger", 3}};
    for (const Button& button : kButtons) {
      const Rect box = _optionMenu->getAttachmentBoundingBox(button.area);
      if (box.size.width <= 0 || !box.containsPoint(local)) continue;
      _optionMenu->setAnimation(kButtonTrack, button.animation, false);
      const Screens& made = screens();
      Node* screen = nullptr;
      // Values 0 and 1 share one function and are passed on as its smith type: a press on
      // toucharea_left01 calls smith(1).
      if (button.screen < 2) {
        if (made.smith) screen = made.smith(button.screen);
      } else if (button.screen == 2) {
        if (made.smelting) screen = made.smelting();
      } else if (made.analysis) {
        screen = made.analysis();
      }
      openScreen(screen);
      return false;
    }
  }
  const Rect menuArea = areaOf("bound_1");
  // A press on the building itself leaves the menu open; if it ends as a tap, openOptionMenu
  // replaces the menu. A press elsewhere closes it and still goes on as a normal touch.
  if (_optionMenu && !(menuArea.size.width > 0 && menuArea.containsPoint(point))) closeOptionMenu();
  return true;
}

void TownsSmithyLayer::openScreen(Node* screen)
{
  TownsRootLayer* root = TownsRootLayer::getInstance();
  // Tested before the zoom, so a button without a screen does not leave the town zoomed in.
  if (!screen || !root) return;
  root->zoomInBuilding(kZoomSeconds);
  root->addChild(screen, kScreenZ);
  if (auto* layer = dynamic_cast<SlideInUILayer*>(screen)) {
    layer->setRemoveOnHide(true);
    layer->setCloseCallback([] {
      // The town is looked up again when the screen closes, because it may be gone by then.
      if (TownsRootLayer* hub = TownsRootLayer::getInstance()) hub->zoomOutBuilding(kZoomSeconds);
    });
  }
}

void TownsSmithyLayer::onTouchMoved(Touch* touch, Event* event) { TownsBaseLayer::onTouchMoved(touch, event); }

void TownsSmithyLayer::onTouchEnded(Touch* touch, Event* event)
{
  // Read before the base handler runs, so nothing the base does on release can change this
  // decision.
  const bool moved = isMoved();
  TownsBaseLayer::onTouchEnded(touch, event);
  if (!moved) tapAreas(convertToNodeSpace(touch->getLocation()));
}

void TownsSmithyLayer::tapAreas(const Vec2& point)
{
  const auto inside = [&point](const Rect& box) { return box.size.width > 0 && box.containsPoint(point); };
  if (inside(areaOf("bound_1"))) openOptionMenu();
  if (inside(areaOf("bound_6"))) {
    const Screens& made = screens();
    if (_taskId == 0) {
      if (made.cards) made.cards();
    } else if (made.task) {
      if (TownsRootLayer* root = TownsRootLayer::getInstance()) root->zoomInBuildingBy(kZoomSeconds, kTaskZoomDx, kTaskZoomDy, kTaskZoomScale);
      made.task(_taskId);
    }
  }
}

void TownsSmithyLayer::openOptionMenu()
{
  // Keeps at most one menu alive, as _optionMenu can name just one.
  closeOptionMenu();
  const bool dream = GameController::getInstance()->getChooseVornMode() == kDreamMode;
  auto* menu = dream ? spine::SkeletonAnimation::createWithFile("fx_btm_dream_smith.json", "fx_btm_dream_smith.atlas", 1)
                     : spine::SkeletonAnimation::createWithFile("fx_btn_town.json", "fx_btn_town.atlas", 1);
  if (!menu) return;
  _optionMenu = menu;
  menu->setName("SmithyOptionMenu");
  menu->setSkin("shop");
  menu->setAnimation(0, "show", false);
  const Size win = Director::getInstance()->getWinSize();
  // The offsets add up to 300 above the middle: a window 960 high gives y = 780, or 840 on an iPad
  // screen.
  menu->setPosition(-105, win.height / 2 - 150 + 450 + (isIPadScreen() ? 60 : 0));
  addChild(menu, kMenuZ);
  menu->setCompleteListener([this, menu](int track, int) {
    // The end of "show" on track 0 also arrives here and must not close the menu. Only a finished
    // button animation does, and the node is removed by a short action rather than inside its own
    // callback.
    if (track != kButtonTrack) return;
    menu->setCompleteListener(nullptr);
    if (_optionMenu == menu) _optionMenu = nullptr;
    menu->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create(), nullptr));
  });
}

// The result tells whether a menu was open; closePopup hands it on to its caller.
bool TownsSmithyLayer::closeOptionMenu()
{
  if (!_optionMenu) return false;
  _optionMenu->removeFromParent();
  _optionMenu = nullptr;
  return true;
}

void TownsSmithyLayer::onBoundClick(const std::string& name)
{
  if (name == "bound_01" || name == "bound_02") {
    SoundController::PlaySoundWithType(130);
  } else if (name == "bound_3") {
    SoundController::PlaySoundWithType(132);
  } else if (name == "bound_5") {
    SoundController::PlaySoundWithType(155);
  }
}
