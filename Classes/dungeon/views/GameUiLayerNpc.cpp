// The touch control's NPC option panels, its scripted moves and the tap-to-move guide.
#include "dungeon/views/GameUiLayer.h"

#include "actors/Hero.h"
#include "data/DataController.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/dialogs/NpcScreens.h"
#include "dungeon/model/TileData.h"
#include "ui/GuideHooks.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <array>

USING_NS_CC;

namespace {

constexpr int kButtonTrack = 2;
// Screens go on the running scene at this z order, so they are drawn above its children with lower
// values.
constexpr int kScreenZ = 999;

struct PanelKind {
  const char* json;
  const char* atlas;
  const char* skin;
  Vec2 offset;
};

// An id that matches neither constant still gets a panel, drawn with the bar keeper's art and no
// offset. touchNpcOptions has no button table for such an id, so a touch while that panel is open
// only closes it.
PanelKind panelKind(int objectId)
{
  if (objectId == GameUiLayer::kBarKeeperPanel) return {"fx_btn_vorn.json", "fx_btn_vorn.atlas", "bar_keeper", Vec2(-30, 50)};
  if (objectId == GameUiLayer::kForgingPanel) return {"fx_btn_town_forging.json", "fx_btn_town_forging.atlas", "shop", Vec2(38, 0)};
  return {"fx_btn_vorn.json", "fx_btn_vorn.atlas", "bar_keeper", Vec2::ZERO};
}

// One touch area of a panel: the skeleton attachment whose box is tested, the animation a hit
// plays on kButtonTrack, and the screen it opens. Rows are tested in table order and the first hit
// wins.
struct PanelButton {
  const char* area;
  const char* animation;
  NpcScreens::Screen screen;
};

constexpr std::array<PanelButton, 2> kBarKeeperButtons{{{"toucharea_left01", "rightbtn_trigger", NpcScreens::Screen::Tavern},
                                                        {"toucharea_left02", "leftbtn_trigger", NpcScreens::Screen::PictureAlbum}}};
constexpr std::array<PanelButton, 4> kForgingButtons{{{"toucharea_left01", "leftbtn01_trigger", NpcScreens::Screen::Forging},
                                                      {"toucharea_left02", "leftbtn02_trigger", NpcScreens::Screen::SuitSet},
                                                      {"toucharea_right01", "rightbtn01_trigger", NpcScreens::Screen::SuitRecast},
                                                      {"toucharea_right02", "rightbtn02_trigger", NpcScreens::Screen::CampShop}}};

// A screen of the bar keeper closed: the hero stands idle and the controls come back.
void barKeeperScreenClosed()
{
  if (Hero* hero = GameLogic::getInstance()->getHero()) {
    hero->setStatus(Hero::kReady);
    hero->runIdle();
  }
  GameLayer* layer = GameLayer::getInstance();
  if (GameUiLayer* ui = layer ? layer->getUiLayer() : nullptr) ui->enableControl();
}

}  // namespace

void GameUiLayer::openNpcOptions(int objectId, const Vec2& cell, std::function<void(SlideInUILayer*)> callback)
{
  // Stored before the old panel goes, which works because closeNpcOptions leaves the callback
  // alone.
  _npcCallback = std::move(callback);
  closeNpcOptions();
  const PanelKind kind = panelKind(objectId);
  _npcAnchor = Node::create();
  _npcAnchor->setName("NpcPanelAnchor");
  _npcAnchor->setPosition(cellToScreen(cell) + kind.offset);
  addChild(_npcAnchor);
  _npcPanel = spine::SkeletonAnimation::createWithFile(kind.json, kind.atlas, 1.0f);
  // The anchor is already a child here, so a skeleton that fails to load must go through the close
  // to take the empty anchor away again.
  if (!_npcPanel) {
    closeNpcOptions();
    return;
  }
  if (kind.skin[0]) _npcPanel->setSkin(kind.skin);
  _npcPanel->setAnimation(0, "show", false);
  _npcAnchor->addChild(_npcPanel);
  // A zero step poses the skeleton at the start of "show" without waiting for the next frame.
  _npcPanel->update(0.0f);
  // The id is kept as the node's name; touchNpcOptions compares that text to choose the button
  // table, so the name must not be changed.
  _npcPanel->setName(std::to_string(objectId));
  spine::SkeletonAnimation* panel = _npcPanel;
  // The listener hears every track: the end of "show" on track 0 is ignored, and only a finished
  // button animation closes the panel. The close is put off by a short action so that the skeleton
  // is not removed from inside its own callback.
  _npcPanel->setCompleteListener([this, panel](int track, int) {
    if (track != kButtonTrack) return;
    panel->runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([this, panel] {
                                        // Another panel may have been opened in the meantime;
                                        // comparing pointers keeps this close from taking that one
                                        // away.
                                        if (_npcPanel == panel) closeNpcOptions();
                                      }),
                                      nullptr));
  });
}

// Works from any state, including an anchor without a panel. Both pointers are cleared because a
// null _npcPanel is what marks the panel as closed.
void GameUiLayer::closeNpcOptions()
{
  if (_npcPanel) _npcPanel->removeFromParent();
  if (_npcAnchor) _npcAnchor->removeFromParent();
  _npcPanel = nullptr;
  _npcAnchor = nullptr;
}

// Needs an open panel, since the name is read without a check. A hit leaves the panel up until its
// button animation completes; a miss closes it at once.
bool GameUiLayer::touchNpcOptions(const Vec2& location)
{
  const std::string name = _npcPanel->getName();
  const auto hit = [this, &location](const char* area) {
    Rect box = _npcPanel->getAttachmentBoundingBox(area);
    if (box.size.width < 0) return false;
    const float scale = _npcPanel->getScale();
    // The attachment box is in skeleton space, so it is scaled and moved by the anchor's position
    // to match the touch. With scale 1 and the anchor at (300, 200), a box at (-40, 10) is tested
    // at (260, 210).
    box = Rect(box.origin.x * scale + _npcAnchor->getPositionX(), box.origin.y * scale + _npcAnchor->getPositionY(),
               box.size.width * scale, box.size.height * scale);
    return box.containsPoint(location);
  };
  if (name == std::to_string(kBarKeeperPanel)) {
    for (const PanelButton& button : kBarKeeperButtons) {
      if (!hit(button.area)) continue;
      _npcPanel->setAnimation(kButtonTrack, button.animation, false);
      // Controls go off before the screen is created and come back through barKeeperScreenClosed,
      // so each way out of this branch has to reach that function.
      disableControl();
      SlideInUILayer* screen = NpcScreens::create(button.screen, barKeeperScreenClosed);
      Scene* running = Director::getInstance()->getRunningScene();
      if (screen && running) {
        running->addChild(screen, kScreenZ);
      } else {
        // Nothing opened: the hero gets its controls back at once.
        barKeeperScreenClosed();
      }
      return true;
    }
  } else if (name == std::to_string(kForgingPanel)) {
    for (const PanelButton& button : kForgingButtons) {
      if (!hit(button.area)) continue;
      _npcPanel->setAnimation(kButtonTrack, button.animation, false);
      // Forging screens are handed to the opener's callback and not added to the scene here.
      // Without a callback the button still animates and counts as hit, but no screen is made.
      if (_npcCallback) {
        SlideInUILayer* screen = NpcScreens::create(button.screen, nullptr);
        if (screen && button.screen == NpcScreens::Screen::CampShop) screen->setRemoveOnHide(true);
        if (screen) _npcCallback(screen);
      }
      return true;
    }
  }
  closeNpcOptions();
  return false;
}

// Plays a tap by hand: it switches to tap-to-move, arms a tap whose start and current point are
// the same, then runs the normal release handling. The delay runs as an action on the hero, and
// without a hero the call does nothing.
void GameUiLayer::gotoPosition(const Vec2& cell, float delay)
{
  Hero* h = GameLogic::getInstance()->getHero();
  if (!h) return;
  h->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, cell] {
                                  // Read when the delay is over, not when the call is made, so a
                                  // mode chosen during the wait is the one restored at the end.
                                  const int configured = getOperationType();
                                  _configuredMode = _currentMode = kTapToMove;
                                  refreshControlPanel();
                                  _tapArmed = true;
                                  _touchStart = _touchNow = cellToScreen(cell);
                                  _controlEnabled = true;
                                  _tapCell = touchToCell(_touchStart);
                                  handleTouchEnd(_touchStart);
                                  setOperationType(configured);
                                }),
                                nullptr));
}

void GameUiLayer::translateEnd()
{
  if (DataController::getIsFinishGuide(kTapGuide)) return;
  const Size win = Director::getInstance()->getWinSize();
  // One tile width to the right of the screen's centre: a 960 by 640 window with tiles 80 wide
  // gives (560, 320).
  const Vec2 guide(win.width / 2 + MapManager::getInstance()->getTileSize().width, win.height / 2);
  // A touch already down keeps its own start and cell: its release still walks.
  if (!_touching) {
    _touchStart = guide;
    _tapArmed = true;
    _tapCell = touchToCell(guide);
  }
  showGuidePoint(guide);
  const Vec2 point = _guideMarker ? guide : Vec2::ZERO;
  // The guide's end takes the marker away.
  runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this, point] {
                               // The lambda holds its own share of the flag, so the flag can still
                               // be read after the layer is gone.
                               GuideHooks::showNoviceGuide(kTapGuide, point, [this, alive = _alive] {
                                 if (*alive) removeGuidePoint();
                               });
                             }),
                             nullptr));
}

void GameUiLayer::showGuidePoint(const Vec2& point)
{
  Hero* h = GameLogic::getInstance()->getHero();
  GameLayer* layer = GameLayer::getInstance();
  MapLayer* map = layer ? layer->getMapLayer() : nullptr;
  if (!h || !map) return;
  const Vec2 cell = touchToCell(point);
  removeGuidePoint();
  auto* marker = spine::SkeletonAnimation::createWithFile("fx_map_point.json", "fx_map_point.atlas", 1.0f);
  if (!marker) return;
  MapManager* model = MapManager::getInstance();
  const TileData* tile = model->getTileData(cell);
  // The hero's own cell counts as reachable without a search. Otherwise a missing tile, a blocking
  // tile or an empty path selects the disabled look, and the path search runs only when the first
  // two tests pass.
  const bool unreachable = cell != h->getVec() && (!tile || AStarFindPath::isBlockingTile(*tile) || findPath(h->getVec(), cell).empty());
  marker->setName("GuideMarker");
  marker->setAnimation(1, unreachable ? "pointdisable" : "point", true);
  map->addChild(marker, kMarkerZ);
  // Advances the animation to 0.1 s, then the zero time scale freezes it on that pose. The order
  // matters, because a step taken at time scale 0 would not move it.
  marker->update(0.1f);
  marker->setTimeScale(0.0f);
  marker->setPosition(model->cellToPosition(cell));
  // Held: a new floor clears the map layer's children while the layer still points at it.
  marker->retain();
  _guideMarker = marker;
}

void GameUiLayer::removeGuidePoint()
{
  if (!_guideMarker) return;
  // Detach first, release second: if the map has already dropped the marker, the layer's reference
  // may be the last and the release may destroy it.
  _guideMarker->removeFromParent();
  _guideMarker->release();
  _guideMarker = nullptr;
}
