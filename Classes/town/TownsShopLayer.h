#pragma once

#include "town/TownsBuildingLayer.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}

// The shop street of the town ring: the keeper's pop-up leads to the two camp shops, the paid
// face change and (before the house is built) the hero home's outside; the keeper's task, the
// tiger-task figure and the fireworks spot open their events. Once the hero's house is unlocked
// the street shows its front, whose door, sign, lamp, fence and house open the home's screens.
class TownsShopLayer : public TownsBuildingLayer {
 public:
  static constexpr int kKeeperNpc = 3;
  static constexpr int kKeeperMarkTag = 666;
  static constexpr int kThirdMarkTag = 667;
  static constexpr int kTigerEvent = 2990421;
  static constexpr int kWerewolfText = 700158;
  static constexpr int kFireworksClosedText = 5192270;
  static constexpr int kTigerFirstText = 5192268;
  static constexpr int kPopupZ = 999;
  static constexpr int kButtonTrack = 2;
  static constexpr float kZoomSeconds = 0.3f;
  static constexpr float kHomeBackSeconds = 0.1f;
  static constexpr int kTurnEndTrack = 99;
  static constexpr int kDoorGuide = 1000045;
  static constexpr int kFrontGuide = 1000046;
  static constexpr const char* kDecorationEvent = "HOUSE_CHAGE_DECORATION";
  static constexpr const char* kHouseUnlockEvent = "HOUSE_UNLOCK_LISTENER";
  static constexpr int kUpgradeTrack = 999;
  static constexpr int kUpgradeSound = 207;
  // The street's level parts after an upgrade (a street built with the house up shows 5).
  static constexpr int kUpgradedPartCount = 3;
  // The upgrade's show is the performance of this id plus the house level.
  static constexpr int kUpgradePerformBase = 1000;
  static constexpr const char* kGuidepostKey = "1";
  static constexpr const char* kPopupName = "ShopKeeperPopup";

  using CloseCallback = std::function<void()>;
  // The screens the street opens; each says "not available yet" until its owner installs it.
  struct Screens {
    std::function<void(int kind, CloseCallback onClose)> campShop;
    std::function<void()> faceChange;
    std::function<void(int part, int item)> homeOutside;
    std::function<void(CloseCallback onClose)> homeInside;
    std::function<void()> fireworks;
  };
  // The fireworks activity (activity 5), installed by its owner; without it the show is closed.
  struct Fireworks {
    std::function<bool()> running;            // the activity is listed
    std::function<std::string()> timeLeft;    // until its end on server time; empty once ended
    std::function<int()> launch;              // one firework: the outcome 0-7
    std::function<bool()> taskReceivable;     // one of its tasks can be received
  };
  static void setFireworks(Fireworks fireworks);
  static constexpr const char* kThirdNameId = "5192266";
  static constexpr int kFireworksLaunchSound = 2064;
  static constexpr int kDisplayZ = 2997;
  // The display animation of each outcome.
  static const char* displayOf(int outcome);
  static void setScreens(Screens screens);
  // Whether the hero's house is unlocked; until the home installs it, it is not.
  static void setHouseSource(std::function<bool()> houseUnlocked);

  static TownsShopLayer* create(ClickHandler onClick);
  ~TownsShopLayer() override;

  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  bool closePopup() override;
  void onBoundClick(const std::string& name) override;

  // Touches at points of the layer's space (the handlers convert first).
  bool pressAt(const cocos2d::Vec2& point);
  void tapAreas(const cocos2d::Vec2& point);
  void refreshTaskMarks();
  void chickenDancing();
  // The house was unlocked or raised: the lock while "upgrade_level" plays, whose "upgrade" event
  // switches the street to the level animations and shows the new house.
  void onHouseUnlocked();
  void onUpgradeEvent();
  // Restarts the level animations after a house upgrade.
  void refreshHomeLevel();
  // The home front's guides, once the street faces the player with the house built.
  void checkGuide();

  spine::SkeletonAnimation* getPopup() const { return _popup; }
  bool isHouseUnlocked() const { return _houseUnlocked; }
  int getFireworksOutcome() const { return _fireworksOutcome; }
  // The scene skeleton's "boom": the display of the last outcome, over the running scene.
  void showFireworksDisplay();

 private:
  explicit TownsShopLayer(ClickHandler onClick);
  void openPopup();
  void removePopup();
  bool popupVariantHome() const;
  void openTaskEvent(int eventId);
  void openHomeOutside(int part, int item);
  void openDoor();
  cocos2d::Rect areaOf(spine::SkeletonAnimation* skeleton, const char* name) const;

  bool _houseUnlocked = false;
  spine::SkeletonAnimation* _popup = nullptr;
  int _keeperTaskId = 0;
  bool _tigerTaskDone = false;
  int _fireworksOutcome = 0;
  std::string _keeperNameId = "299901";
  std::string _secondTitleId = "5192267";
  cocos2d::EventListenerCustom* _taskListener = nullptr;
  cocos2d::EventListenerCustom* _decorationListener = nullptr;
  cocos2d::EventListenerCustom* _houseUnlockListener = nullptr;
};
