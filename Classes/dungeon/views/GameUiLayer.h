#pragma once

#include "dungeon/runtime/ItemBarHero.h"

#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Layer.h"

#include <functional>
#include <memory>
#include <vector>

class GameUiInterface;
class MonsterBase;
class SlideInUILayer;
namespace spine {
class SkeletonAnimation;
}

// The dungeon screen's touch control: a floating direction pad (mode 0), tap to move along an A*
// path (mode 1), or a fixed pad while the hero's controls are reversed (mode 2); a monster held for
// 0.4 s opens its box. Every step is asked of the owner; the layer never moves the hero itself.
class GameUiLayer : public cocos2d::Layer, public itembar::TouchControls {
 public:
  static constexpr int kFloatingPad = 0;
  static constexpr int kTapToMove = 1;
  static constexpr int kFixedPad = 2;
  static constexpr float kPadReach = 180.0f;
  static constexpr float kArrowOffset = 80.0f;
  static constexpr float kLongPressTime = 0.4f;
  static constexpr float kLongPressSlop = 10.0f;
  static constexpr float kTapSlop = 15.0f;
  static constexpr float kMarkerLife = 2.0f;
  static constexpr float kMaxFrame = 0.033f;
  static constexpr int kMarkerZ = 20;

  // The owner is not retained: it owns this layer.
  static GameUiLayer* create(GameUiInterface* owner);
  ~GameUiLayer() override;
  virtual bool initUi();

  void onExit() override;
  void resume() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

  // --- NPC option panels, scripted moves and the tap guide (GameUiLayerNpc.cpp) ---
  static constexpr int kBarKeeperPanel = 9500;
  static constexpr int kForgingPanel = 9800;
  static constexpr int kTapGuide = 1000007;
  // The panel of an NPC beside a cell; the callback gets the screens of the forging panel.
  void openNpcOptions(int objectId, const cocos2d::Vec2& cell, std::function<void(SlideInUILayer*)> callback);
  void closeNpcOptions();
  spine::SkeletonAnimation* getNpcPanel() const { return _npcPanel; }
  // Walks the hero to a cell after a delay, as a tap there would.
  void gotoPosition(const cocos2d::Vec2& cell, float delay);
  // The tap-to-move guide, once, until it has been completed.
  void translateEnd();
  spine::SkeletonAnimation* getGuideMarker() const { return _guideMarker; }
  void removeGuidePoint();

  int getOperationType() const { return _configuredMode; }
  void setOperationType(int mode);
  int getCurrentMode() const { return _currentMode; }
  bool isControlEnabled() const { return _controlEnabled; }
  void enableControl();
  void disableControl();
  void showTouchControls() override;
  void resetTouchControls() override;
  void clearMovePath() override;
  void applyConfuseStatus();

  // Start cell first; empty when there is no path.
  std::vector<cocos2d::Vec2> findPath(const cocos2d::Vec2& from, const cocos2d::Vec2& to) const;
  cocos2d::Vec2 touchToCell(const cocos2d::Vec2& screenPoint) const;
  cocos2d::Vec2 cellToScreen(const cocos2d::Vec2& cell) const;
  // Direction 0-3 for a point in pad space (origin at the centre), -1 beyond the pad's reach.
  static int directionAt(const cocos2d::Vec2& padPoint);

  void updateControl(float dt);
  const std::vector<cocos2d::Vec2>& getPath() const { return _path; }
  cocos2d::Node* getPad() const { return _pad; }
  spine::SkeletonAnimation* getTapMarker() const { return _tapMarker; }
  bool isLongPressPending() const { return _longPressPending; }
  bool isLongPressFired() const { return _longPressFired; }

 private:
  GameUiLayer() = default;

  static float stepTime();
  bool touchRocker(const cocos2d::Vec2& point, bool act);
  bool touchConfuseRocker(const cocos2d::Vec2& point, bool act);
  int selectArrow(const cocos2d::Vec2& point);
  bool endConfusionAfterStep();
  void handleTouchEnd(const cocos2d::Vec2& location);
  void createRocker();
  void removeRocker();
  void refreshControlPanel();
  void refreshRockerNewStatus();
  void keepRockerShown();
  void resetRockerScale();
  void moveRockerTo(const cocos2d::Vec2& point);
  void startClickRocker(const cocos2d::Vec2& point);
  void startClickConfuse();
  void placeArrows(const cocos2d::Vec2& point);
  void playArrowStart(int arrow);
  void playArrowEnd(int arrow);
  void releaseHighlight();
  void clickStart();
  void clickMoved();
  void clickEnd(const cocos2d::Vec2& location);
  void removeTapMarker();
  bool moveAlongPath();
  bool checkLongPressMonster();
  void onLongPress(float dt);
  void cancelLongPress();
  MonsterBase* monsterForLongPress(const cocos2d::Vec2& cell) const;
  bool heroConfused() const;
  bool heroBusy() const;

  // True when the touch hit a button of the open panel; any other touch closes it.
  bool touchNpcOptions(const cocos2d::Vec2& location);
  void showGuidePoint(const cocos2d::Vec2& point);

  std::function<void(SlideInUILayer*)> _npcCallback;
  cocos2d::Node* _npcAnchor = nullptr;
  spine::SkeletonAnimation* _npcPanel = nullptr;
  spine::SkeletonAnimation* _guideMarker = nullptr;
  // Cleared when the layer goes: a guide finishing later leaves it alone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  GameUiInterface* _owner = nullptr;
  bool _controlEnabled = true;
  int _configuredMode = kTapToMove;
  int _currentMode = kTapToMove;
  bool _confusionOverride = false;
  float _stepTimer = 0.0f;
  float _holdTimer = 0.0f;
  bool _touching = false;
  bool _tapArmed = false;
  cocos2d::Vec2 _touchStart;
  cocos2d::Vec2 _touchNow;
  cocos2d::Vec2 _tapCell;
  std::vector<cocos2d::Vec2> _path;
  cocos2d::Vec2 _pathDestination;
  cocos2d::Vec2 _previousCell;
  cocos2d::Node* _pad = nullptr;
  // By the direction of the place they stand on; they exist exactly while the pad does.
  spine::SkeletonAnimation* _arrows[4] = {nullptr, nullptr, nullptr, nullptr};
  int _highlighted = -1;
  spine::SkeletonAnimation* _tapMarker = nullptr;
  bool _longPressPending = false;
  bool _longPressFired = false;
  // The held monster's cell: it is looked up again when the press fires, so a monster that died
  // in the meantime is never touched.
  cocos2d::Vec2 _longPressCell;
  bool _hasLongPressMonster = false;
};
