/*
 * Moves the dungeon camera by running actions on the map holder, for boss introductions and for
 * events. An introduction is a chain: black bars fade in, the view pans to the boss, shakes and
 * pans back to the hero, then the bars fade out and control returns. Events use a shorter chain of
 * two pans without bars. Each step starts the next from a callback, so when a pan cannot start,
 * its caller has to hand control back itself. The flag _introducingBoss marks a running
 * introduction.
 */
#include "dungeon/views/CameraLayer.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "data/DataController.h"
#include "ui/RecordManager.h"

#include "cocos2d.h"

USING_NS_CC;

namespace {

constexpr float kShakeStep = 0.04f;
constexpr float kBarFade = 0.8f;
constexpr float kTopBarExtra = 200;
constexpr float kBottomBarExtra = 170;

// Resumes only a hero that is still paused, so one that has gone into another state during the pan
// is left alone.
void releaseEventHero()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (hero && hero->getHeroStatus() == Hero::kPaused) hero->resumeAfterEvent();
}

void showPetButton(bool visible)
{
  GameLayer* layer = GameLayer::getInstance();
  if (layer && layer->getGameItemLayer()) layer->getGameItemLayer()->setPetButtonVisible(visible);
}

Node* mapHolder()
{
  GameLayer* layer = GameLayer::getInstance();
  return layer ? layer->getMapHolder() : nullptr;
}

// The floor's boss, which the introduction shows; none on a floor without one.
MonsterBase* floorBoss()
{
  GameLogic* logic = GameLogic::getInstance();
  if (!logic) return nullptr;
  for (MonsterBase* monster : logic->getMonsterVec()) {
    if (monster && monster->isBoss() && monster->isAlive()) return monster;
  }
  return nullptr;
}

}  // namespace

CameraLayer* CameraLayer::s_instance = nullptr;

CameraLayer* CameraLayer::create()
{
  return cocos2d::autoreleaseIfInit(new CameraLayer(), [](CameraLayer* object) { return object->init(); });
}

CameraLayer::~CameraLayer()
{
  // init makes the newest layer the shared instance, so an older layer destroyed later must not
  // clear a pointer that already belongs to its successor.
  if (s_instance == this) {
    s_instance = nullptr;
  }
}

bool CameraLayer::init()
{
  if (!Node::init()) {
    return false;
  }
  s_instance = this;
  setName("CameraLayer");
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Claims a touch only when it lands on a black bar. As the listener swallows what it claims, such
// a touch goes no further, while one between the bars passes on to the listeners behind.
bool CameraLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  const Vec2 at = touch->getLocation();
  return (_topBar && _topBar->getBoundingBox().containsPoint(at)) || (_bottomBar && _bottomBar->getBoundingBox().containsPoint(at));
}

void CameraLayer::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void CameraLayer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

// Builds one sequence of short moves around the resting point p and ends on p, so the map is not
// left displaced. Five cycles make 5 * 4 + 1 = 21 moves of 0.04 seconds, 0.84 seconds in all. Zero
// cycles, or a negative count other than -1, leave just the last move. A count of -1 repeats four
// cycles without end and returns before the follow-up action is added.
void CameraLayer::shakeScreen(int cycles, float amplitude, FiniteTimeAction* then)
{
  Node* holder = mapHolder();
  if (!holder) {
    return;
  }
  const Vec2 p = holder->getPosition();
  Vector<FiniteTimeAction*> steps;
  const int count = cycles == -1 ? 4 : std::max(cycles, 0);
  for (int i = 0; i < count; ++i) {
    steps.pushBack(MoveTo::create(kShakeStep, Vec2(p.x + amplitude, p.y)));
    steps.pushBack(MoveTo::create(kShakeStep, Vec2(p.x, p.y + amplitude)));
    steps.pushBack(MoveTo::create(kShakeStep, Vec2(p.x - amplitude, p.y)));
    steps.pushBack(MoveTo::create(kShakeStep, Vec2(p.x, p.y - amplitude)));
  }
  steps.pushBack(MoveTo::create(kShakeStep, p));
  if (cycles == -1) {
    holder->runAction(RepeatForever::create(Sequence::create(steps)));
    return;
  }
  if (then) {
    steps.pushBack(then);
  }
  holder->runAction(Sequence::create(steps));
}

Vec2 CameraLayer::heroOffset()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  const Vec2 cell = hero ? hero->getVec() : MapManager::getInstance()->getHeroCoord();
  return MapManager::getInstance()->getCenteringOffset(cell);
}

// Waits for the delay, slides the holder, then runs the callback. A result of false means that
// nothing was started and the callback will not run, so the caller must do the finishing work.
bool CameraLayer::pan(const Vec2& target, float moveTime, float delay, std::function<void()> then)
{
  Node* holder = mapHolder();
  GameLayer* layer = GameLayer::getInstance();
  if (!holder || !layer->getMapLayer()) {
    return false;
  }
  // The holder is what moves, so the map layer's own position is taken off: a target of (-300,
  // 200) with the layer at (50, 0) sends the holder to (-350, 200).
  const Vec2 to = target - layer->getMapLayer()->getPosition();
  holder->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(moveTime, to), CallFunc::create(std::move(then)), nullptr));
  return true;
}

void CameraLayer::moveCameraToBoss(const Vec2& target, float moveTime, float delay)
{
  // The hero and every fight wait until the camera is back and the bars are gone.
  _introducingBoss = true;
  Hero* hero = GameLogic::getInstance()->getHero();
  // A hero who is not fighting is stopped and paused; with a fighting hero, or none, just the
  // controls are disabled. resumeHero has a matching branch for each case.
  if (hero && hero->getHeroStatus() != Hero::kFighting) {
    hero->stopMoving();
    hero->pauseForEvent();
  } else if (GameLayer* layer = GameLayer::getInstance(); layer && layer->getUiLayer()) {
    layer->getUiLayer()->disableControl();
  }
  showUpBottomBlackBar();
  if (MonsterBase* boss = floorBoss()) boss->runRoomTrigger();
  const bool panned = pan(target, moveTime, delay, [this] {
    shakeScreen(5, 5, nullptr);
    // The boss is looked up again on arrival instead of being held across the pan, so one that has
    // died meanwhile is skipped.
    if (MonsterBase* boss = floorBoss()) boss->runAppear2();
    // The shake moves the same holder for 0.84 seconds, so the 4.5-second delay lets it finish
    // before the way back begins.
    moveCameraToHero(heroOffset(), 1.0f, 4.5f);
  });
  if (!panned) {
    unfoldNotes();
    endBossIntroduction();
  }
}

void CameraLayer::moveCameraToHero(const Vec2& target, float moveTime, float delay)
{
  const bool panned = pan(target, moveTime, delay, [this] {
    if (GameLayer* layer = GameLayer::getInstance()) {
      layer->initHazeLayer();
    }
    // This only starts the fade of 0.8 seconds; _introducingBoss stays set until the second bar
    // has gone.
    dismissUpBottomBlackBar();
    RecordManager::getInstance()->playSceneMusic(RecordManager::kBoss, false);
    DataController::setIsPlayingBossBGM(true);
    resumeHero();
    unfoldNotes();
  });
  if (!panned) {
    unfoldNotes();
    endBossIntroduction();
  }
}

void CameraLayer::unfoldNotes()
{
  if (GameLayer* layer = GameLayer::getInstance(); layer && layer->getNotesPanel()) layer->getNotesPanel()->unfoldPanel();
}

void CameraLayer::endBossIntroduction()
{
  // Reached from the bars' fade callbacks and from failed pans; the flag makes a repeated call do
  // nothing.
  if (!_introducingBoss) return;
  _introducingBoss = false;
  resumeHero();
}

void CameraLayer::resumeHero()
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (hero && hero->getHeroStatus() == Hero::kPaused) {
    hero->resumeAfterEvent();
    return;
  }
  // A hero already fighting keeps its fight and gets the controls back.
  GameLayer* layer = GameLayer::getInstance();
  if (layer && layer->getUiLayer()) layer->getUiLayer()->enableControl();
  if (layer && layer->getGameItemLayer()) layer->getGameItemLayer()->refreshItems();
}

void CameraLayer::moveCameraToEventTarget(const Vec2& target, float moveTime, float delay)
{
  // The way back takes the same moveTime after a stay of one second at the target. If this first
  // pan fails there is no way back to release the hero, so it happens at once.
  if (!pan(target, moveTime, delay, [this, moveTime] { moveCameraToEventHero(heroOffset(), moveTime, 1.0f); })) releaseEventHero();
}

void CameraLayer::moveCameraToEventHero(const Vec2& target, float moveTime, float delay)
{
  // Control comes back with the camera, to a hero the event still holds.
  if (!pan(target, moveTime, delay, [] { releaseEventHero(); })) releaseEventHero();
}

void CameraLayer::showUpBottomBlackBar()
{
  const Size window = Director::getInstance()->getWinSize();
  const Rect visible = Director::getInstance()->getOpenGLView()->getVisibleRect();
  // Cleanup also stops a fade-out still running on the old bar. Its callback works through the
  // member and would otherwise remove the new bar.
  if (_topBar) {
    _topBar->removeFromParentAndCleanup(true);
  }
  // Covers the strip above the visible area plus 200. With a window 1280 high and a visible area
  // from 100 to 1180, the bar is 1280 - 1180 + 200 = 300 high and the bottom one 100 + 170 = 270.
  const float topHeight = window.height - (visible.origin.y + visible.size.height) + kTopBarExtra;
  _topBar = LayerColor::create(Color4B(0, 0, 0, 255), window.width, topHeight);
  _topBar->setPosition(0, window.height - topHeight);
  _topBar->setOpacity(0);
  _topBar->runAction(FadeIn::create(kBarFade));
  addChild(_topBar);
  if (_bottomBar) {
    _bottomBar->removeFromParentAndCleanup(true);
  }
  _bottomBar = LayerColor::create(Color4B(0, 0, 0, 255), window.width, visible.origin.y + kBottomBarExtra);
  _bottomBar->setPosition(0, 0);
  _bottomBar->setOpacity(0);
  _bottomBar->runAction(FadeIn::create(kBarFade));
  addChild(_bottomBar);
  showPetButton(false);
}

void CameraLayer::dismissUpBottomBlackBar()
{
  // Without bars no fade callback will come, so the introduction is closed directly.
  if (!_topBar && !_bottomBar) endBossIntroduction();
  if (_topBar) {
    _topBar->runAction(Sequence::create(FadeOut::create(kBarFade), CallFunc::create([this] {
                                          _topBar->removeFromParentAndCleanup(true);
                                          _topBar = nullptr;
                                          // Both fades last equally long, and whichever callback
                                          // finds the other bar gone ends the introduction, so
                                          // their order does not matter.
                                          if (!_bottomBar) endBossIntroduction();
                                        }),
                                        nullptr));
  }
  if (_bottomBar) {
    _bottomBar->runAction(Sequence::create(FadeOut::create(kBarFade), CallFunc::create([this] {
                                             _bottomBar->removeFromParentAndCleanup(true);
                                             _bottomBar = nullptr;
                                             showPetButton(true);
                                             if (!_topBar) endBossIntroduction();
                                           }),
                                           nullptr));
  }
}
