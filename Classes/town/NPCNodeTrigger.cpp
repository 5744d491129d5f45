/*
 * Decides by id range what reaching an NPC opens, and moves the dungeon camera to it and back.
 * trigger() makes the screen: slide-in screens pass through presentLayer(), which turns the hero,
 * disables the HUD controls and zooms in, while other nodes go straight onto the running scene.
 * The smithy and training dummy show a menu first, whose choice afterMenu() turns into a screen.
 * Closing a presented screen runs zoomBack(), which reverses the zoom and enables the controls.
 * _busy is shared by the directly added screens and the camera's return, and _focusPoint must stay
 * unchanged between the two camera moves.
 */
#include "town/NPCNode.h"

#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "dungeon/dialogs/ExplorerLayer.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "town/EventLayer.h"
#include "town/NPCMenuLayer.h"
#include "town/NPCTrainMenuLayer.h"
#include "town/NpcTriggerScreens.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/SlideInUILayer.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <memory>

USING_NS_CC;

namespace {

constexpr int kScreenZ = 999;
constexpr float kZoomScale = 1.5f;
constexpr float kZoomSeconds = 0.3f;
constexpr int kRebirthPoolEvent = 2800501;
constexpr int kGhostBoatEvent = 2990401;
constexpr int kRecordPlayer = 10000;
constexpr int kCentredFishPond = 9100;
constexpr int kWerewolfTip = 700158;

using Screen = NpcTriggerScreens::Screen;

// Both ends count, so 6999 and 7000 fall into adjoining ranges with no gap or overlap.
bool in(int id, int from, int to) { return id >= from && id <= to; }

// Null while there is no dungeon layer, so callers test the result before using it.
GameUiLayer* hud()
{
  GameLayer* layer = GameLayer::getInstance();
  return layer ? layer->getUiLayer() : nullptr;
}

Hero* hero() { return GameLogic::getInstance()->getHero(); }

void idleHero(int status)
{
  if (Hero* h = hero()) {
    h->setStatus(status);
    h->runIdle();
  }
}

void resetHudTouches()
{
  if (GameUiLayer* ui = hud()) ui->resetTouchControls();
}

// The camp's task note panel ends folded: opened first, so that a fold by the player is undone.
void foldTownNote()
{
  TownsRootLayer* town = TownsRootLayer::getInstance();
  if (DungeonNotesPanel* note = town ? town->getTaskNote() : nullptr) {
    note->unfoldPanel();
    note->foldPanel();
  }
}

// Screens an NPC adds itself go on the running scene.
void addToScene(Node* screen)
{
  if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(screen, kScreenZ);
}

Vec2 visibleCentre()
{
  const Size size = Director::getInstance()->getVisibleSize();
  return Vec2(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace

// Branches either leave their screen in shown for the common ending or handle everything
// themselves and leave it null. An id in no range, such as 9450, only records the trigger and its
// direction.
void NPCNode::trigger(int direction)
{
  _triggered = true;
  _triggerDirection = direction;
  // With a visible width of 640 this gives x = 175, left of the centre at 320. presentLayer()
  // replaces it with the centre for event screens and for NPC 9100.
  _focusPoint = Vec2(Director::getInstance()->getVisibleSize().width * 0.5f - 145, 550);
  const int id = _npcId;
  Node* shown = nullptr;
  // Track 0 is cleared so that a looping idle does not go on beneath the one-shot animation on
  // track 1.
  const auto playOnce = [this](const char* name) {
    if (!_skeleton) return;
    _skeleton->clearTrack(0);
    _skeleton->setAnimation(1, name, false);
  };
  if (in(id, 6001, 6999)) {
    // A map event passes -1, which leaves the NPC facing as it was.
    if (direction == 2 || direction == 3) setDirection(direction);
    playOnce("trigger");
    shown = NpcTriggerScreens::create(Screen::VornShop, id);
  } else if (in(id, 7000, 7999)) {
    shown = NpcTriggerScreens::create(Screen::GoldenTouch, id);
  } else if (in(id, 8000, 8499)) {
    shown = NpcTriggerScreens::create(Screen::Enchantment, id);
  } else if (in(id, 8500, 8999)) {
    shown = ExplorerLayer::create();
  } else if (in(id, 9000, 9099)) {
    openSmithyMenu();
  } else if (in(id, 9100, 9199)) {
    Hero* h = hero();
    // Leaves before the hero's status changes or a screen is made, so the tip is the sole result.
    if (VornBuffManager::getInstance()->getTransformIntoWerewolf()) {
      if (TipsLayer* tip = TipsLayer::createSingle(LocalString::getLocalString(std::to_string(kWerewolfTip)), "", nullptr, "CENTER")) {
        tip->show();
      }
      return;
    }
    if (h) h->setStatus(8);
    shown = NpcTriggerScreens::create(Screen::FishPond, id, [](bool) {
      // The hero is looked up again on closing, so no hero pointer has to stay valid while the
      // screen is open.
      if (Hero* fisher = hero()) fisher->setStatus(0);
    });
    GameLayer* layer = GameLayer::getInstance();
    if (layer && layer->getGameItemLayer()) layer->getGameItemLayer()->setVisible(false);
  } else if (in(id, 9200, 9299)) {
    shown = EventLayer::create(_cell, kRebirthPoolEvent);
  } else if (in(id, 9300, 9399)) {
    TileData* tile = MapManager::getInstance()->getTileData(_cell);
    // _busy stops a second relic screen while one is open; the tile's flag stops a relic that was
    // already used.
    if (!_busy && tile && !tile->isTriggered) {
      resetHudTouches();
      if (Hero* h = hero()) {
        h->setStatus(5);
        h->runIdle();
      }
      const Vec2 cell = _cell;
      Node* relic = NpcTriggerScreens::createKeyed(Screen::Relic, id, tile->expandField, [this, cell](bool used) {
        _busy = false;
        idleHero(0);
        // Closing without using the relic leaves the tile untriggered, so the NPC can be reached
        // and opened again.
        if (!used) return;
        // The tile is fetched again by its cell, so no tile pointer is held while the screen is
        // open.
        if (TileData* relicTile = MapManager::getInstance()->getTileData(cell)) relicTile->isTriggered = true;
        if (_skeleton) {
          _skeleton->clearTrack(0);
          _skeleton->setAnimation(1, "trigger", false);
        }
      });
      if (relic) addToScene(relic);
    }
    _busy = true;
  } else if (in(id, 9500, 9599)) {
    idleHero(0);
    if (GameUiLayer* ui = hud()) {
      ui->resetTouchControls();
      ui->openNpcOptions(id, _cell + Vec2(1, -1), nullptr);
    }
    foldTownNote();
  } else if (in(id, 9600, 9699)) {
    idleHero(0);
    foldTownNote();
    shown = EventLayer::create(_cell, kGhostBoatEvent);
  } else if (in(id, 9700, 9799)) {
    idleHero(0);
    foldTownNote();
  } else if (in(id, 9800, 9899)) {
    idleHero(0);
    foldTownNote();
    if (GameUiLayer* ui = hud()) {
      ui->resetTouchControls();
      // Screens handed to this callback get the same camera move and closing hooks as those opened
      // directly.
      ui->openNpcOptions(id, _cell + Vec2(0, 1), [this](SlideInUILayer* screen) { presentLayer(screen); });
    }
  } else if (in(id, 9900, 9999) || in(id, 10300, 109999)) {
    idleHero(0);
    foldTownNote();
    if (!_busy) {
      resetHudTouches();
      // Two id ranges share this branch: 9950 opens GhostManor, 10350 opens GhostRelic.
      Node* door = NpcTriggerScreens::create(in(id, 9900, 9999) ? Screen::GhostManor : Screen::GhostRelic, id, [this](bool) {
        _busy = false;
        idleHero(0);
      });
      if (door) addToScene(door);
    }
    _busy = true;
  } else if (in(id, 10000, 10099)) {
    shown = NpcTriggerScreens::create(Screen::SongVenue, id);
    foldTownNote();
  } else if (in(id, 10100, 10199)) {
    // With the menu already open nothing new appears, and the note panel is left alone.
    if (openTrainMenu()) foldTownNote();
  } else if (in(id, 10200, 10299)) {
    idleHero(0);
    if (GameUiLayer* ui = hud()) ui->disableControl();
    foldTownNote();
    Node* stage = NpcTriggerScreens::create(Screen::SongStage, id, [this](bool) {
      _busy = false;
      idleHero(0);
      if (GameUiLayer* ui = hud()) ui->enableControl();
    });
    if (stage) addToScene(stage);
    _busy = true;
  } else if (in(id, 2000000, 2999999)) {
    // Event NPCs show the event the camp has saved.
    shown = EventLayer::create(_cell, 0);
  }
  if (auto* screen = dynamic_cast<SlideInUILayer*>(shown)) {
    // The name must be set before presentLayer(), which compares it to choose the centred focus
    // point.
    if (dynamic_cast<EventLayer*>(screen)) screen->setName(EventLayer::kName);
    presentLayer(screen);
  } else if (shown) {
    addToScene(shown);
  }
}

void NPCNode::openSmithyMenu()
{
  // The pointer doubles as the "menu is open" mark; if creation fails it stays null and the next
  // trigger tries again.
  if (!_npcMenu) _npcMenu = presentMenu(NPCMenuLayer::create(), false);
}

bool NPCNode::openTrainMenu()
{
  if (_trainMenu) return false;
  // The cast holds because presentMenu() returns the very pointer it was given, or null.
  _trainMenu = static_cast<NPCTrainMenuLayer*>(presentMenu(NPCTrainMenuLayer::create(), true));
  return _trainMenu != nullptr;
}

// Shows a menu over the NPC with the controls off until it is dismissed.
NPCMenuLayer* NPCNode::presentMenu(NPCMenuLayer* menu, bool training)
{
  if (GameUiLayer* ui = hud()) ui->disableControl();
  if (!menu) return nullptr;
  menu->setMenuHandler([this, training](int index) { afterMenu(index, training); });
  // Clearing the pointer lets the next trigger open a new menu, and also avoids keeping the
  // address of a dismissed one.
  menu->setDismissHandler([this, training] {
    if (training) {
      _trainMenu = nullptr;
    } else {
      _npcMenu = nullptr;
    }
    if (GameUiLayer* ui = hud()) ui->enableControl();
  });
  const Size tile = MapManager::getInstance()->getTileSize();
  const Size visible = Director::getInstance()->getVisibleSize();
  const Vec2 heroCell = hero() ? hero()->getVec() : _cell;
  // The hero's cell is taken to be at the screen centre. With 100 by 100 tiles and a 640 by 1136
  // view, an NPC one cell to the right gets its menu at (420, 618). Without a hero the offset
  // between cells is zero.
  menu->setMenuPosition(Vec2(visible.width * 0.5f + (_cell.x - heroCell.x) * tile.width,
                             visible.height * 0.5f + (_cell.y - heroCell.y) * tile.height + tile.height * 0.5f));
  if (GameLayer* layer = GameLayer::getInstance()) {
    layer->addChild(menu, kScreenZ);
  } else {
    addToScene(menu);
  }
  return menu;
}

// Entries are 0 and 1; another index returns before the animation, the menu pointers or the
// controls are touched.
void NPCNode::afterMenu(int index, bool training)
{
  if (index != 0 && index != 1) return;
  if (_skeleton) {
    _skeleton->clearTrack(0);
    _skeleton->setAnimation(1, "trigger", false);
  }
  const Screen screen = training ? (index == 0 ? Screen::AttributeStone : Screen::RaceAttributeTrain)
                                 : (index == 0 ? Screen::CampSmithSmelt : Screen::CampSmithDecompose);
  Node* opened = NpcTriggerScreens::create(screen, _npcId);
  if (training) {
    _trainMenu = nullptr;
  } else {
    _npcMenu = nullptr;
  }
  if (auto* layer = dynamic_cast<SlideInUILayer*>(opened)) {
    presentLayer(layer);
  } else if (opened) {
    addToScene(opened);
  } else if (GameUiLayer* ui = hud()) {
    // Nothing opened: the controls come back.
    ui->enableControl();
  }
}

// For id 10000 alone the camera aims four cells to the left: cell (10, 3) gives (6, 3).
Vec2 NPCNode::focusCell() const { return _npcId == kRecordPlayer ? _cell - Vec2(4, 0) : _cell; }

void NPCNode::focusCamera(const Vec2& fromCell, const Vec2& toCell, const Vec2& fromPoint, const Vec2& toPoint,
                          std::function<void()> done, float scale, float seconds)
{
  GameLayer* layer = GameLayer::getInstance();
  Node* container = layer ? layer->getMapLayer() : nullptr;
  // Without a map there is nothing to move, yet done must still run: zoomBack() enables the
  // controls and drops its references there.
  if (!container || !MapManager::getInstance()->getMapData()) {
    if (done) done();
    return;
  }
  MapManager* map = MapManager::getInstance();
  // Shifts the container by the difference between the two point-to-cell offsets. Going from point
  // x 320 to 175, with the target cell 100 further right, moves it by (175 - 100) - 320 = -245.
  // Swapping both pairs gives +245, which is how zoomBack() returns to the start.
  const Vec2 target = container->getPosition() +
                      ((toPoint - map->cellToPosition(toCell)) - (fromPoint - map->cellToPosition(fromCell)));
  auto* moves = Spawn::create(MoveTo::create(seconds, target), ScaleTo::create(seconds, scale), nullptr);
  if (done) {
    // The callback waits for both the move and the scaling, which run side by side for the same
    // time.
    container->runAction(Sequence::create(moves, CallFunc::create(done), nullptr));
  } else {
    container->runAction(moves);
  }
}

void NPCNode::presentLayer(SlideInUILayer* screen)
{
  if (!screen) return;
  GameLayer* layer = GameLayer::getInstance();
  if (layer) {
    layer->addChild(screen, kScreenZ);
  } else {
    addToScene(screen);
  }
  // Settled before the zoom is scheduled, since zooming in and zooming back both read this point.
  if (_npcId == kCentredFishPond || screen->getName() == EventLayer::kName) _focusPoint = visibleCentre();
  Hero* h = hero();
  const Vec2 heroCell = h ? h->getVec() : _cell;
  if (h) {
    // Columns are compared before rows, so a diagonal NPC makes the hero turn sideways. Greater x
    // gives 2, smaller x 3, greater y 0, smaller y 1; on the same cell 2 stays.
    int facing = 2;
    if (_cell.x > heroCell.x) facing = 2;
    else if (_cell.x < heroCell.x) facing = 3;
    else if (_cell.y > heroCell.y) facing = 0;
    else if (_cell.y < heroCell.y) facing = 1;
    h->setDirection(facing);
    h->runIdle();
  }
  // The zoom starts on the next frame: the step that reached the NPC still re-centres the map
  // after this and would stop a move begun now.
  scheduleOnce(
      [this, heroCell](float) {
        // Fetched anew, because a frame has passed since the screen was presented.
        GameLayer* dungeon = GameLayer::getInstance();
        Node* container = dungeon ? dungeon->getMapLayer() : nullptr;
        // A map already at 1.5 is not moved again; the 0.01 margin absorbs rounding in the scale.
        if (container && container->getScale() < kZoomScale - 0.01f) {
          focusCamera(heroCell, focusCell(), visibleCentre(), _focusPoint, nullptr, kZoomScale, kZoomSeconds);
        }
      },
      0, "npcZoomIn");
  if (GameUiLayer* ui = hud()) ui->disableControl();
  // Reacts for ids 7000 to 7999, which play their trigger and leave the floor, and for exactly
  // 10100, which trains once and has its idle loop queued on track 0. Other NPCs do nothing here.
  screen->setActionCallback([this] {
    if (in(_npcId, 7000, 7999) && _skeleton) {
      _skeleton->clearTrack(0);
      _skeleton->setAnimation(1, "trigger", false);
      GameLogic::getInstance()->removeNpc(this, true);
    } else if (_npcId == 10100 && _skeleton) {
      _skeleton->clearTrack(0);
      _skeleton->setAnimation(1, "train", false);
      _skeleton->addAnimation(0, "idle", true);
    }
  });
  // The screen keeps the NPC for its close callback: the action may take it off the floor and
  // the screen lets go of its owner before it calls back.
  retain();
  // Takes over the retain() above. Copies of the callback share this one pointer, so release()
  // runs exactly once, when the last copy is destroyed.
  const std::shared_ptr<NPCNode> kept(this, [](NPCNode* npc) { npc->release(); });
  screen->setCloseCallback([kept, screen] { kept->zoomBack(screen); });
  screen->setOwner(this);
  if (h) screen->setVisiter(h);
}

void NPCNode::zoomBack(SlideInUILayer* screen)
{
  // A second close while the camera is still returning is ignored.
  if (_busy) return;
  _busy = true;
  // Kept until the camera is back: removing the screen may release it.
  screen->retain();
  retain();
  Hero* h = hero();
  const Vec2 heroCell = h ? h->getVec() : _cell;
  focusCamera(focusCell(), heroCell, _focusPoint, visibleCentre(), [this, screen] {
    // Screens of ids 7000 to 7999 are not removed here.
    if (in(_npcId, 6001, 6999) || _npcId >= 8000) screen->removeFromParent();
    if (GameUiLayer* ui = hud()) ui->enableControl();
    _busy = false;
    screen->release();
    // Must stay last: it may free this NPC, so no member can be touched after it.
    release();
  }, 1, kZoomSeconds);
}
