/*
 * Turns touches into hero steps through one of three controls: a tap that walks a found path, a
 * floating pad of four arrows, or a fixed pad used while the hero is confused. The touch handlers
 * record where the finger is and what it aims at, while updateControl repeats steps through the
 * owner's moveHero whenever the hold timer passes the step time. _configuredMode keeps the chosen
 * control and _currentMode the one in force, which confusion can replace until a step finds it
 * over. A long press on a monster is timed alongside and opens the monster's box, and once it has
 * fired the end of that touch is not taken as a command.
 */
#include "dungeon/views/GameUiLayer.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/VornBuffManager.h"
#include "dungeon/model/AStarFindPath.h"
#include "dungeon/model/FloorPathGrid.h"
#include "dungeon/events/EventObject.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/runtime/FloorHiddenMonsters.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kPadJson = "fx_controlpad.json";
constexpr const char* kPadAtlas = "fx_controlpad.atlas";
constexpr const char* kMarkerJson = "fx_map_point.json";
constexpr const char* kMarkerAtlas = "fx_map_point.atlas";
constexpr const char* kLongPressKey = "GameUiLayer_longPress";
// Lets the fade of an arrow be replaced without stopping the move and scale actions that
// placeArrows runs on the same arrow.
constexpr int kFadeTag = 1000000;
constexpr int kMarkerTrack = 1;
constexpr float kDegrees = 57.29578f;
constexpr float kPadSize = 360.0f;
// Together with the top and bottom margins, this keeps the pad's centre far enough inside the
// window for its arrows.
constexpr float kSideMargin = 140.0f;
constexpr float kTopMargin = 300.0f;
constexpr float kBottomMargin = 240.0f;
// How far below the hero the fixed pad is placed.
constexpr float kConfusedPadDrop = 200.0f;

// Place of each direction's arrow and the rotation of an arrow pointing that way.
const Vec2 kArrowPlace[4] = {Vec2(0, GameUiLayer::kArrowOffset), Vec2(0, -GameUiLayer::kArrowOffset), Vec2(GameUiLayer::kArrowOffset, 0),
                             Vec2(-GameUiLayer::kArrowOffset, 0)};
// Directions are numbered 0 up, 1 down, 2 right and 3 left in these tables, in directionAt and in
// moveAlongPath. Rotation is in clockwise degrees, so the arrow to the right is turned by 90.
constexpr float kArrowRotation[4] = {0.0f, 180.0f, 90.0f, 270.0f};
constexpr int kOpposite[4] = {1, 0, 3, 2};
constexpr int kUp = 0;
constexpr int kRight = 2;

// Can be null, so each caller tests the result before using it.
Hero* hero() { return GameLogic::getInstance()->getHero(); }

MapLayer* mapLayer()
{
  GameLayer* layer = GameLayer::getInstance();
  return layer ? layer->getMapLayer() : nullptr;
}

}  // namespace

GameUiLayer* GameUiLayer::create(GameUiInterface* owner)
{
  auto* layer = new (std::nothrow) GameUiLayer();
  if (!layer || !layer->Layer::init()) {
    delete layer;
    return nullptr;
  }
  // The owner is set before initUi, which may already call its stopHero when the hero is confused
  // at that moment.
  layer->_owner = owner;
  layer->initUi();
  layer->autorelease();
  return layer;
}

GameUiLayer::~GameUiLayer()
{
  *_alive = false;
  // Cleared only while it still names this layer, so that a newer layer registered in the meantime
  // keeps its place.
  if (itembar::touchControls() == this) itembar::setTouchControls(nullptr);
  // The marker is a child of the map layer, not of this one, and its timed action captures this,
  // so it has to be taken down by hand.
  removeTapMarker();
  removeGuidePoint();
}

bool GameUiLayer::initUi()
{
  _touching = _tapArmed = _longPressPending = _longPressFired = _hasLongPressMonster = false;
  _stepTimer = _holdTimer = 0.0f;
  _path.clear();
  _pad = nullptr;
  _highlighted = -1;
  // Follows the resets above because it may create the pad, which a later reset of _pad would
  // lose.
  setOperationType(GameController::getControlPanel());
  // The item bar switches the controls around item use.
  itembar::setTouchControls(this);
  auto* listener = EventListenerTouchOneByOne::create();
  // Touches are not swallowed, so other listeners still receive them.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
  listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  schedule([this](float dt) { updateControl(dt); }, "GameUiLayer_update");
  return true;
}

float GameUiLayer::stepTime() { return Hero::getMoveTime(); }

bool GameUiLayer::heroConfused() const
{
  Hero* h = hero();
  return h && h->hasPendingCountSkill();
}

bool GameUiLayer::heroBusy() const
{
  Hero* h = hero();
  return h && h->isBusy();
}

// --- Modes and switches ---

void GameUiLayer::setOperationType(int mode)
{
  // Anything but kFloatingPad counts as tap to move. The fixed pad can't be chosen here;
  // applyConfuseStatus is what switches to it.
  _configuredMode = _currentMode = mode == kFloatingPad ? kFloatingPad : kTapToMove;
  if (heroConfused()) {
    applyConfuseStatus();
  } else {
    refreshControlPanel();
  }
}

void GameUiLayer::enableControl()
{
  _controlEnabled = true;
  showTouchControls();
}

void GameUiLayer::disableControl()
{
  _controlEnabled = false;
  resetTouchControls();
}

void GameUiLayer::showTouchControls()
{
  // In tap mode there is no pad, so there is nothing to show.
  if (!_controlEnabled || !_pad) return;
  if (_currentMode == kFloatingPad) {
    _pad->setVisible(true);
    _pad->stopAllActions();
    // Starts the fade cycle afresh, so the floating pad is shown for its full time again.
    refreshRockerNewStatus();
  } else if (_currentMode == kFixedPad) {
    _pad->setVisible(true);
  }
}

void GameUiLayer::resetTouchControls()
{
  cancelLongPress();
  removeTapMarker();
  // In the pad modes the touch stays marked as held, so a finger that is still down can steer
  // again once the pad is visible.
  if (_currentMode == kTapToMove) _touching = false;
  _holdTimer = 0.0f;
  if (_pad) {
    _pad->stopAllActions();
    _pad->setVisible(false);
  }
  if (_owner) _owner->stopHero();
}

void GameUiLayer::clearMovePath()
{
  _path.clear();
  if (_owner) _owner->stopHero();
}

void GameUiLayer::onExit()
{
  Layer::onExit();
  resetTouchControls();
  // Leaving the scene ends the touch in the pad modes too, which resetTouchControls leaves marked
  // as held.
  _touching = false;
  _holdTimer = 0.0f;
}

void GameUiLayer::resume()
{
  Layer::resume();
  resetTouchControls();
}

// --- Cells and paths ---

std::vector<Vec2> GameUiLayer::findPath(const Vec2& from, const Vec2& to) const
{
  const MapData* data = MapManager::getInstance()->enterFloor(0);
  // Missing floor data gives an empty path, which callers treat like an unreachable cell.
  if (!data) return {};
  // The grid gets a pointer to the monsters and the search gets the grid, so the three are
  // declared in this order and each outlives its user.
  const FloorHiddenMonsters monsters(*GameLogic::getInstance());
  const FloorPathGrid grid(*data, &monsters);
  AStarFindPath search(grid);
  return search.findPathCells(from, to, true);
}

Vec2 GameUiLayer::touchToCell(const Vec2& screenPoint) const
{
  MapLayer* map = mapLayer();
  // Without a map the cell is (-1, -1); callers look the tile up and test it for null before
  // acting on it.
  if (!map) return Vec2(-1, -1);
  return MapManager::getInstance()->positionToCell(map->convertToNodeSpace(screenPoint));
}

Vec2 GameUiLayer::cellToScreen(const Vec2& cell) const
{
  MapLayer* map = mapLayer();
  const Vec2 point = MapManager::getInstance()->cellToPosition(cell);
  return map ? map->convertToWorldSpace(point) : point;
}

// Splits the circle around the pad's centre into four quarters, with -1 beyond the pad's reach.
// Within reach, (30, 10) lies at about 18 degrees and gives 2, right; (-10, -40) lies at about
// -104 and gives 1, down. The exact centre has angle 0 and so counts as right.
int GameUiLayer::directionAt(const Vec2& padPoint)
{
  if (padPoint.length() > kPadReach) return -1;
  const float a = std::atan2(padPoint.y, padPoint.x) * kDegrees;
  if (a > -45.0f && a <= 45.0f) return 2;
  if (a > 45.0f && a <= 135.0f) return 0;
  if (a > 135.0f || a < -135.0f) return 3;
  return 1;
}

// --- Per frame ---

void GameUiLayer::updateControl(float dt)
{
  if (!_controlEnabled) return;
  // A long stall counts as one frame of limited length, so it can't fill the timers at once.
  dt = std::min(dt, kMaxFrame);
  // Runs without a touch as well, because onTouchBegan uses it to tell whether a step time has
  // passed since the last step.
  _stepTimer += dt;
  // The pads need the finger held, while a tapped path goes on after the finger is lifted.
  if (_currentMode != kTapToMove && !_touching) return;
  _holdTimer += dt;
  if (_holdTimer <= stepTime()) return;
  bool stepped = false;
  if (_currentMode == kFloatingPad) {
    stepped = touchRocker(_touchNow, true);
  } else if (_currentMode == kFixedPad) {
    stepped = touchConfuseRocker(_touchNow, true);
  } else {
    stepped = moveAlongPath();
  }
  // After a refused step the timers stay above the limit, so the step is tried again on the next
  // frame.
  if (stepped) {
    _holdTimer = 0.0f;
    _stepTimer = 0.0f;
  }
}

// --- Touches ---

bool GameUiLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // Refusing the touch here also means that no move or end arrives for it.
  if (!_controlEnabled) return false;
  const Vec2 location = touch->getLocation();
  _touchNow = _touchStart = location;
  _touching = true;
  cancelLongPress();
  if (GameLayer* layer = GameLayer::getInstance()) layer->removeMonsterBoxLayer();
  if (_currentMode == kFloatingPad) {
    _holdTimer = 0.0f;
    // Quick taps can't outrun the walking speed: the pad reacts at once only if a full step time
    // has passed since the last step.
    if (_pad && _pad->isVisible() && _stepTimer > stepTime()) {
      touchRocker(location, false);
      // The call above merely aims. Filling the hold timer makes the next frame take the step:
      // with a step time of 0.2, adding a frame of 0.016 gives 0.216, which passes the limit.
      _holdTimer = stepTime();
    }
  } else if (_currentMode == kTapToMove) {
    // Armed first, since clickStart does nothing otherwise.
    _tapArmed = true;
    clickStart();
  } else {
    _holdTimer = 0.0f;
    // The fixed pad steps within this very call, unlike the floating one.
    if (_pad && _pad->isVisible() && _stepTimer > stepTime()) touchConfuseRocker(location, true);
  }
  _hasLongPressMonster = false;
  checkLongPressMonster();
  // A touch on an open NPC panel's button is the panel's, any other touch closes the panel.
  if (_npcPanel && touchNpcOptions(location)) return false;
  return true;
}

void GameUiLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (!_controlEnabled) return;
  const Vec2 location = touch->getLocation();
  _touchNow = location;
  if (_currentMode == kFloatingPad) {
    // Moving the finger only changes the aim; the steps come from updateControl.
    touchRocker(location, false);
  } else if (_currentMode == kTapToMove) {
    clickMoved();
  } else {
    touchConfuseRocker(location, false);
  }
  // Small drift of the finger is tolerated, while a larger one means it is not a long press.
  if (_longPressPending && location.distance(_touchStart) > kLongPressSlop) cancelLongPress();
}

void GameUiLayer::onTouchEnded(Touch* touch, Event* /*event*/) { handleTouchEnd(touch->getLocation()); }

void GameUiLayer::onTouchCancelled(Touch* touch, Event* /*event*/) { handleTouchEnd(touch->getLocation()); }

void GameUiLayer::handleTouchEnd(const Vec2& location)
{
  _longPressPending = false;
  _hasLongPressMonster = false;
  unschedule(kLongPressKey);
  _touching = false;
  if (_currentMode == kFloatingPad) resetRockerScale();
  // A long press that has opened the monster box has used up this touch, so its end neither starts
  // a walk nor places the pad.
  if (!_longPressFired) {
    if (_currentMode == kFloatingPad) {
      // Lifting the finger is what brings the floating pad to that spot, provided the hero is idle
      // and control is enabled.
      if (!heroBusy() && _controlEnabled) moveRockerTo(location);
      releaseHighlight();
    } else if (_currentMode == kTapToMove) {
      if (_controlEnabled) clickEnd(location);
    } else {
      if (!heroBusy() && _controlEnabled && _pad) {
        _pad->setVisible(true);
        cancelLongPress();
      }
      releaseHighlight();
    }
  }
  // Letting go of a pad stops the hero; a tapped path keeps walking.
  if (_currentMode != kTapToMove) {
    if (_owner) _owner->stopHero();
    _holdTimer = 0.0f;
  }
}

// --- The direction pad ---

int GameUiLayer::selectArrow(const Vec2& point)
{
  // Both callers have already checked that _pad exists. A point beyond its reach stops the hero
  // and drops the highlight.
  const int direction = directionAt(_pad->convertToNodeSpace(point));
  if (direction < 0) {
    if (_owner) _owner->stopHero();
    releaseHighlight();
  }
  return direction;
}

bool GameUiLayer::endConfusionAfterStep()
{
  if (!_confusionOverride || heroConfused()) return false;
  _currentMode = _configuredMode;
  // refreshControlPanel rebuilds a floating pad with unreversed arrows only while
  // _confusionOverride is still set, so the flag is cleared after the call.
  refreshControlPanel();
  _confusionOverride = false;
  return true;
}

bool GameUiLayer::touchRocker(const Vec2& point, bool act)
{
  if (!_pad || !_pad->isVisible()) return false;
  resetRockerScale();
  // Kept because selectArrow may reset the highlight. The comparison below then plays the start
  // and end animations once per change instead of on every touch move; an index of -1 plays
  // nothing.
  const int before = _highlighted;
  const int direction = selectArrow(point);
  if (direction >= 0) {
    _highlighted = direction;
    cancelLongPress();
  }
  if (_highlighted != before) {
    playArrowStart(_highlighted);
    playArrowEnd(before);
  }
  // Each touch restarts the fade cycle, so the pad doesn't disappear while it is in use.
  refreshRockerNewStatus();
  if (!act || direction < 0 || !_owner) return false;
  // A result of 0 means that no step was made. Returning false leaves the hold timer running, so
  // updateControl tries again.
  if (_owner->moveHero(direction, _currentMode) == 0) return false;
  _stepTimer = 0.0f;
  endConfusionAfterStep();
  return true;
}

bool GameUiLayer::touchConfuseRocker(const Vec2& point, bool act)
{
  if (!_pad || !_pad->isVisible()) return false;
  const int direction = selectArrow(point);
  if (direction >= 0) _highlighted = direction;
  if (!act || direction < 0 || !_owner) return false;
  if (_owner->moveHero(direction, _currentMode) == 0) return false;
  _stepTimer = 0.0f;
  // When confusion ends with this step the fixed pad may be gone and the mode changed, so the hero
  // is stopped and _pad is not used after this point.
  if (endConfusionAfterStep() && _owner) _owner->stopHero();
  return true;
}

void GameUiLayer::createRocker()
{
  // An existing pad is kept with the arrow directions it was built with, so a caller that needs
  // them turned round removes the pad first.
  if (_pad) return;
  _pad = Node::create();
  _pad->setName("ControlPad");
  _pad->setVisible(false);
  _pad->setContentSize(Size(kPadSize, kPadSize));
  // With a zero anchor the pad's node origin is its position, so points converted to its space are
  // measured from the middle of the arrows.
  _pad->setAnchorPoint(Vec2::ZERO);
  addChild(_pad);
  const bool confused = heroConfused();
  for (int d = 0; d < 4; ++d) {
    auto* arrow = spine::SkeletonAnimation::createWithFile(kPadJson, kPadAtlas, 1.0f);
    // A failed load leaves the slot null, which the loops over the arrows allow for.
    if (!arrow) continue;
    // Reversed controls: each arrow stands on the opposite side, pointing inward.
    arrow->setRotation(kArrowRotation[confused ? kOpposite[d] : d]);
    arrow->setPosition(kArrowPlace[d]);
    _pad->addChild(arrow);
    _arrows[d] = arrow;
  }
}

void GameUiLayer::removeRocker()
{
  if (!_pad) return;
  _pad->removeFromParent();
  _pad = nullptr;
  // The arrows go with the pad as its children, so their pointers are cleared along with it.
  for (auto& arrow : _arrows) arrow = nullptr;
  _highlighted = -1;
}

void GameUiLayer::refreshControlPanel()
{
  bool removed = false;
  Vec2 oldPosition;
  if (_currentMode == kFloatingPad) {
    // A floating pad is kept unless confusion has just ended; then it is rebuilt to turn the
    // arrows back, and its place is remembered for the new one.
    if (_pad && _confusionOverride && !heroConfused()) {
      oldPosition = _pad->getPosition();
      removeRocker();
      removed = true;
    }
  } else {
    removeRocker();
  }
  if (_currentMode != kTapToMove) createRocker();
  if (removed && _currentMode == kFloatingPad) {
    resetRockerScale();
    if (!heroBusy() && _controlEnabled) moveRockerTo(oldPosition);
    releaseHighlight();
  }
}

void GameUiLayer::applyConfuseStatus()
{
  _confusionOverride = true;
  if (_configuredMode == kTapToMove) {
    // Tap to move has no arrows to reverse, so the walk is dropped and a fixed pad stands in until
    // the confusion ends.
    _currentMode = kFixedPad;
    _path.clear();
    if (_owner) _owner->stopHero();
    refreshControlPanel();
    startClickConfuse();
    if (_pad) _pad->setVisible(true);
    return;
  }
  const bool hadPad = _pad != nullptr;
  const Vec2 oldPosition = hadPad ? _pad->getPosition() : Vec2::ZERO;
  // Removed first so that createRocker builds the arrows anew, now reversed; the new pad then
  // returns to the old place if the hero is idle and control is enabled.
  removeRocker();
  refreshControlPanel();
  if (hadPad && !heroBusy() && _controlEnabled) moveRockerTo(oldPosition);
  releaseHighlight();
}

void GameUiLayer::refreshRockerNewStatus()
{
  for (int d = 0; d < 4; ++d) {
    spine::SkeletonAnimation* arrow = _arrows[d];
    if (!arrow) continue;
    // Stops a running cycle, so a fade begun earlier can't hide the pad in the middle of the new
    // one.
    arrow->stopActionByTag(kFadeTag);
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(FadeTo::create(0.25f, 255));
    steps.pushBack(DelayTime::create(4.0f));
    steps.pushBack(FadeOut::create(1.0f));
    // All four cycles last 0.25 + 4 + 1 = 5.25 seconds, so one callback is enough to hide the
    // whole pad. The arrow that runs it is the pad's own child, so the captured pointer doesn't
    // outlast the pad.
    if (d == kUp) {
      Node* pad = _pad;
      steps.pushBack(CallFunc::create([pad] { pad->setVisible(false); }));
    }
    auto* cycle = Sequence::create(steps);
    cycle->setTag(kFadeTag);
    arrow->runAction(cycle);
  }
}

// Uses the same tag as the fade cycle and so replaces it, which leaves the arrows at full opacity
// with nothing to hide the pad.
void GameUiLayer::keepRockerShown()
{
  for (spine::SkeletonAnimation* arrow : _arrows) {
    if (!arrow) continue;
    arrow->stopActionByTag(kFadeTag);
    auto* show = FadeTo::create(0.25f, 255);
    show->setTag(kFadeTag);
    arrow->runAction(show);
  }
}

void GameUiLayer::resetRockerScale()
{
  for (spine::SkeletonAnimation* arrow : _arrows) {
    if (arrow) arrow->setScale(1.0f);
  }
}

void GameUiLayer::moveRockerTo(const Vec2& point)
{
  if (!_pad) return;
  resetRockerScale();
  // A point within reach of a visible pad leaves it where it is, so ordinary steering doesn't drag
  // the pad about.
  const bool near = _pad->isVisible() && point.distance(_pad->getPosition()) <= kPadReach;
  if (!near) {
    const Size window = Director::getInstance()->getWinSize();
    Vec2 at = point;
    // The place is kept inside the margins: a touch at (50, 60) in a large enough window puts the
    // pad at (140, 240).
    if (at.x > window.width - kSideMargin) {
      at.x = window.width - kSideMargin;
    } else if (at.x < kSideMargin) {
      at.x = kSideMargin;
    }
    if (at.y > window.height - kTopMargin) {
      at.y = window.height - kTopMargin;
    } else if (at.y < kBottomMargin) {
      at.y = kBottomMargin;
    }
    _pad->setPosition(at);
    refreshRockerNewStatus();
    startClickRocker(at);
  }
  if (!_pad->isVisible()) _pad->setVisible(true);
  cancelLongPress();
}

void GameUiLayer::placeArrows(const Vec2& point)
{
  for (spine::SkeletonAnimation* arrow : _arrows) {
    if (!arrow) continue;
    arrow->stopAllActions();
    // Starts the arrows from the pad's centre, from where they spread out to their places while
    // growing.
    arrow->setPosition(Vec2::ZERO);
  }
  _pad->setPosition(point);
  for (int d = 0; d < 4; ++d) {
    spine::SkeletonAnimation* arrow = _arrows[d];
    if (!arrow) continue;
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(ScaleTo::create(0.0001f, 0.2f));
    steps.pushBack(Spawn::create(MoveTo::create(0.2f, kArrowPlace[d]), ScaleTo::create(0.2f, 1.0f), nullptr));
    // The four sequences take the same time, so a single callback starts the appearing animation
    // on all the arrows together.
    if (d == kRight) {
      steps.pushBack(CallFunc::create([this] {
        for (spine::SkeletonAnimation* a : _arrows) {
          if (a) a->setAnimation(1, "showup", false);
        }
      }));
    }
    arrow->runAction(Sequence::create(steps));
  }
}

void GameUiLayer::startClickRocker(const Vec2& point)
{
  if (!_pad) return;
  placeArrows(point);
  // Comes after placeArrows, which stops every action on the arrows and would end a fade cycle
  // started earlier.
  refreshRockerNewStatus();
}

void GameUiLayer::startClickConfuse()
{
  if (!_pad) return;
  // The window's middle is used when there is no hero or no map to measure from.
  Vec2 point = Director::getInstance()->getWinSize() / 2;
  MapLayer* map = mapLayer();
  if (Hero* h = hero(); h && map) point = map->convertToWorldSpace(h->getPosition());
  placeArrows(point - Vec2(0, kConfusedPadDrop));
  keepRockerShown();
}

void GameUiLayer::playArrowStart(int arrow)
{
  if (arrow < 0 || !_arrows[arrow]) return;
  _arrows[arrow]->setAnimation(1, "start", false);
  // Queued behind "start", so the loop begins when that animation has finished.
  _arrows[arrow]->addAnimation(1, "loop", true);
}

void GameUiLayer::playArrowEnd(int arrow)
{
  if (arrow < 0 || !_arrows[arrow]) return;
  _arrows[arrow]->setAnimation(1, "end", false);
}

void GameUiLayer::releaseHighlight()
{
  playArrowEnd(_highlighted);
  _highlighted = -1;
}

// --- Tap to move ---

void GameUiLayer::removeTapMarker()
{
  if (!_tapMarker) return;
  // Cancels the marker's timed removal, so it can't run later on a marker that is already gone.
  _tapMarker->stopAllActions();
  _tapMarker->removeFromParent();
  // Gives back the reference that clickStart took.
  _tapMarker->release();
  _tapMarker = nullptr;
}

void GameUiLayer::clickStart()
{
  if (!_tapArmed || !_controlEnabled) return;
  Hero* h = hero();
  MapLayer* map = mapLayer();
  if (!h || !map) return;
  _touchStart = _touchNow;
  _tapCell = touchToCell(_touchStart);
  removeTapMarker();
  auto* marker = spine::SkeletonAnimation::createWithFile(kMarkerJson, kMarkerAtlas, 1.0f);
  if (!marker) return;
  MapManager* model = MapManager::getInstance();
  const TileData* tile = model->getTileData(_tapCell);
  // The conditions run from cheap to costly, so the path search is made only for another cell with
  // an open tile. The hero's own cell counts as reachable.
  const bool unreachable = _tapCell != h->getVec() && (!tile || AStarFindPath::isBlockingTile(*tile) || findPath(h->getVec(), _tapCell).empty());
  marker->setName("TapMarker");
  marker->setAnimation(kMarkerTrack, unreachable ? "pointdisable" : "point", false);
  map->addChild(marker, kMarkerZ);
  // Applies the first pose and then freezes the animation; clickEnd lets it run when the finger is
  // lifted.
  marker->update(0.0f);
  marker->setTimeScale(0.0f);
  marker->setPosition(model->cellToPosition(_tapCell));
  // The map can destroy its children before this layer lets go of the marker; the reference keeps
  // the pointer valid for removeTapMarker.
  marker->retain();
  _tapMarker = marker;
  marker->runAction(Sequence::create(DelayTime::create(kMarkerLife), CallFunc::create([this] {
                                       // A finger held for longer than the marker's life disarms
                                       // the tap, so lifting it then starts no walk.
                                       _tapArmed = false;
                                       removeTapMarker();
                                     }),
                                     nullptr));
}

void GameUiLayer::clickMoved()
{
  if (touchToCell(_touchStart) != touchToCell(_touchNow)) removeTapMarker();
  // Aims again at the cell under the finger, with a new marker and a new life for it.
  clickStart();
}

void GameUiLayer::clickEnd(const Vec2& location)
{
  Hero* h = hero();
  if (!_tapArmed || !h) return;
  // The tap is given up only if the finger is both on another cell and far enough from its start;
  // a slight slip over a cell border still counts for _tapCell.
  if (touchToCell(location) != _tapCell && location.distance(_touchStart) >= kTapSlop) {
    removeTapMarker();
    return;
  }
  if (_tapMarker) {
    // The marker's animation is released where it stands.
    _tapMarker->setPosition(MapManager::getInstance()->cellToPosition(_tapCell));
    _tapMarker->setTimeScale(1.0f);
  }
  // A tap on the hero's own cell ends a walk in progress.
  if (_tapCell == h->getVec()) {
    _path.clear();
    if (_owner) _owner->stopHero();
    return;
  }
  const TileData* tile = MapManager::getInstance()->getTileData(_tapCell);
  if (!tile || AStarFindPath::isBlockingTile(*tile)) return;
  std::vector<Vec2> path = findPath(h->getVec(), _tapCell);
  // A path that doesn't end on the tapped cell is not walked.
  if (path.empty() || path.back() != _tapCell) return;
  // Judged before _path is replaced. A hero already on the way takes the new path at the next
  // timed step, which keeps the walking rhythm.
  const bool startNow = _path.empty() && h->getHeroStatus() != Hero::kMoving;
  _path = std::move(path);
  _pathDestination = _tapCell;
  _previousCell = h->getVec();
  if (startNow) {
    _stepTimer = 0.0f;
    _holdTimer = 0.0f;
    moveAlongPath();
  }
  cancelLongPress();
}

bool GameUiLayer::moveAlongPath()
{
  // The hero may have left the path's last cell by other means (a kill takes the monster's cell):
  // the walk goes on from where it stands, or ends when that cell is not on the path.
  if (Hero* h = hero(); h && !_path.empty() && h->getVec() != _previousCell) {
    const auto at = std::find(_path.begin(), _path.end(), h->getVec());
    if (at == _path.end()) {
      _path.clear();
      if (_owner) _owner->stopHero();
      return false;
    }
    // Drops the cells up to and including the hero's own: on path B, C, D with the hero on B, the
    // next step goes to C.
    _path.erase(_path.begin(), at + 1);
    _previousCell = h->getVec();
    if (_path.empty()) {
      if (_owner) _owner->stopHero();
      return false;
    }
  }
  while (!_path.empty()) {
    const Vec2 next = _path.front();
    // Skips the cell the hero already stands on, which has no direction to step in.
    if (next == _previousCell) {
      _path.erase(_path.begin());
      continue;
    }
    int direction = 0;
    // Consecutive path cells are taken as neighbours in a straight line, so a difference in x
    // decides between right and left, and otherwise a larger y means up.
    if (next.x != _previousCell.x) {
      direction = next.x > _previousCell.x ? 2 : 3;
    } else {
      direction = next.y > _previousCell.y ? 0 : 1;
    }
    const int result = _owner ? _owner->moveHero(direction, _currentMode) : 0;
    // A refused step keeps the path, so updateControl tries the same cell again.
    if (result == 0) return false;
    // A result of 2 abandons the rest of the path; any other step moves on by one cell.
    if (result == 2) {
      _path.clear();
    } else {
      _previousCell = next;
      _path.erase(_path.begin());
    }
    if (_path.empty() && _owner) _owner->stopHero();
    return true;
  }
  return false;
}

// --- Long press ---

MonsterBase* GameUiLayer::monsterForLongPress(const Vec2& cell) const
{
  const TileData* tile = MapManager::getInstance()->getTileData(cell);
  if (!tile) return nullptr;
  GameLogic* logic = GameLogic::getInstance();
  const int occupy = tile->occupyType;
  if (occupy == OCCUPY_MONSTER || occupy == OCCUPY_BOSS || occupy == OCCUPY_EVENT_MONSTER) return logic->getMonsterAtCell(cell);
  if (occupy == 2 || occupy == OCCUPY_BOSS_PART) {
    // A cell covered by a part is traced to the monster through the first cell of the event object
    // found there.
    EventObject* part = logic->getEventObjectAtCell(cell);
    if (part && !part->getCells().empty()) return logic->getMonsterAtCell(part->getCells().front());
  }
  return nullptr;
}

bool GameUiLayer::checkLongPressMonster()
{
  const Vec2 cell = touchToCell(_touchStart);
  if (!monsterForLongPress(cell)) return false;
  _longPressCell = cell;
  _hasLongPressMonster = true;
  _longPressPending = true;
  // Scheduled under a key so that cancelLongPress and the touch's end can call it off.
  scheduleOnce([this](float dt) { onLongPress(dt); }, kLongPressTime, kLongPressKey);
  return true;
}

void GameUiLayer::onLongPress(float /*dt*/)
{
  _longPressPending = false;
  if (!_hasLongPressMonster || !MapManager::getInstance()->getTileData(touchToCell(_touchNow))) return;
  // Looked up again by cell instead of keeping a pointer from the start of the press, since the
  // monster may have moved or died meanwhile.
  MonsterBase* monster = monsterForLongPress(_longPressCell);
  if (!monster || monster->getMonsterState() == 0 || !monster->isAlive()) return;
  if (GameLayer* layer = GameLayer::getInstance()) layer->showMonsterBoxLayerWithMonster(monster);
  // Tells handleTouchEnd to ignore the rest of this touch; the next touch clears it through
  // cancelLongPress.
  _longPressFired = true;
}

void GameUiLayer::cancelLongPress()
{
  _longPressPending = false;
  _longPressFired = false;
  _hasLongPressMonster = false;
  unschedule(kLongPressKey);
}
