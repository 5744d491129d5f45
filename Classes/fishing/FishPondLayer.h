#pragma once

#include "fishing/FishManager.h"
#include "ui/SlideInUILayer.h"

#include <array>
#include <functional>
#include <string>

class NPCNode;
namespace spine {
class SkeletonAnimation;
}
namespace cocos2d {
class ProgressTimer;
}

// The fishing screen over the town's pond or a dungeon fishing pond: a top panel with a tip (the
// reel board while a fish is hooked), a dark strip, two clouds and the fishing button. It listens
// to the fishing state events and runs the cast gauge and the reel.
class FishPondLayer : public SlideInUILayer {
 public:
  static constexpr int kListenerCount = 12;
  static constexpr const char* kExitEvent = "EXIT_FISH_EVENT_LAYER";
  static constexpr const char* kPondNpcEvent = "FISH_VORN_NPC_EVENT_LAYER";
  static constexpr const char* kGaugeName = "hero_fish_box";
  static constexpr const char* kClipName = "fishClippingNode";
  static constexpr const char* kMenuName = "FishPondMenu";
  static constexpr int kGotAwayText = 700033;
  static constexpr int kLineBrokeText = 700034;
  static constexpr int kPondEmptyText = 700039;
  static constexpr int kFirstTip = 720001;
  static constexpr int kVictoryHoldTag = 1707;
  static constexpr int kLastTip = 720012;
  static constexpr int kButtonGuide = 1000026;
  static constexpr int kBoardGuide = 1000027;
  static constexpr int kReelGuide = 1000028;
  static constexpr int kButtonSound = 140;
  static constexpr int kCatchSound = 148;
  static constexpr int kWaitSound = 193;
  static constexpr int kFirstSplashSound = 194;
  static constexpr int kLastSplashSound = 199;
  static constexpr int kPondCasts = 5;
  static constexpr float kReelAreaHeight = 388;
  static constexpr float kTrackWidth = 516;
  static constexpr float kPullShare = 0.15f;
  static constexpr float kPullSeconds = 0.075f;
  static constexpr float kSlipMargin = 30;
  static constexpr float kButtonLockSeconds = 1.0f;

  static FishPondLayer* create(std::function<void()> exitCallback);
  bool init(std::function<void()> exitCallback);

  void initFishListener();
  void createFishMenu();
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void show() override;
  void hide() override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  void onExit() override;

  void onFishButton();
  bool checkCanFish();
  void setHeroFishAnimation(FishManager::FishType type);
  void createSplash(const std::string& animation);
  void rechargeTopPanel();
  void giveVictoryReward();
  cocos2d::Node* createTipDialogue();
  std::string getFishTipText();
  void createClouds();
  void cloudMoveIn(cocos2d::Node* cloud, const cocos2d::Vec2& target);
  void cloudMoveOut(cocos2d::Node* cloud, const cocos2d::Vec2& target);
  static bool isInReelArea(const cocos2d::Vec2& point);

  // The cast gauge and the reel.
  void createHeroFishBox();
  void runSwingRodGroove(cocos2d::ProgressTimer* gauge, bool backward);
  cocos2d::Node* createFishBoard();
  void startFishing();
  void updateFishing(float);
  void perTimeFishHookMove();
  void perTimePullFishHookMove();
  void resetFishing();
  // What a reel tick at marker x decides: victory first, then a broken line on the left, then the
  // fish getting away on the right; FISH_FISHING when the reel goes on.
  static FishManager::FishType reelOutcome(float progress, int needIngress, float x, float windowWidth, float trackWidth);
  // The gauge zone's colour.
  static cocos2d::Color3B zoneColour(int zone);

  int getSwingZone() const { return swingZone; }
  float getReelProgress() const { return reelProgress; }
  float getGreenLeft() const { return greenLeft; }
  float getGreenRight() const { return greenRight; }
  cocos2d::Sprite* getFishMarker() const { return fishMarker; }
  cocos2d::ProgressTimer* getReelProgressBar() const { return reelProgressBar; }
  cocos2d::Node* getTopPanelContent() const { return topPanelContent; }
  cocos2d::Menu* getFishMenu() const { return fishMenu; }
  // The place duration: 0.5 s in the town, 0.3 s in the dungeon.
  static float placeDuration();

 protected:
  FishPondLayer();
  ~FishPondLayer() override;

 private:
  bool onTouchBegan(cocos2d::Touch* touch);
  void onTouchEnded(cocos2d::Touch* touch);
  void showTip(int textId);
  void runLater(float seconds, std::function<void()> call);
  // Ends a caught attempt a moment after the catch; hiding the screen keeps it running.
  void holdVictory();
  void closeFromDungeon(bool withCallback);
  void showItemBar();
  void replaceTopPanel(cocos2d::Node* content);
  void finishExit();
  // The pond NPC of a dungeon screen; null in the town.
  NPCNode* pondNpc();

  std::array<cocos2d::EventListenerCustom*, kListenerCount> fishListeners{};
  bool buttonLocked = false;
  cocos2d::Menu* fishMenu = nullptr;
  cocos2d::MenuItemSprite* fishButton = nullptr;
  cocos2d::Sprite* blackBackground = nullptr;
  int swingZone = 1;
  float greenLeft = 0;
  float greenRight = 0;
  float trackWidth = 0;
  float reelProgress = 0;
  cocos2d::Sprite* fishMarker = nullptr;
  cocos2d::ProgressTimer* reelProgressBar = nullptr;
  spine::SkeletonAnimation* leftCloud = nullptr;
  spine::SkeletonAnimation* rightCloud = nullptr;
  cocos2d::Node* topPanelContent = nullptr;
  spine::SkeletonAnimation* activeEffect = nullptr;
  spine::SkeletonAnimation* bubbleEffect = nullptr;
  std::function<void()> exitCallback;
  bool _hiding = false;
  bool _exited = false;
};
