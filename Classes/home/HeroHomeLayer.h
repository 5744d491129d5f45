#pragma once

#include "cocos2d.h"

#include <functional>

namespace spine {
class SkeletonAnimation;
}
class Hero;

// The inside of the hero's home: the room skeleton "home.json" dressed by the home's state, the
// hero on one of two floors, the shown racks, and the furniture taps that open the home's screens.
// It enters and leaves through the door light.
class HeroHomeLayer : public cocos2d::Layer {
 public:
  // What a tap on the furniture acts on, in the order the taps are tested.
  enum class Hotspot { None, Door, EquipmentStand, WeaponBoard, Sofa, Table, Bed, Rat, Bag, RecordPlayer };

  // The screens the furniture opens (each says "not available yet" until its owner installs it).
  struct Screens {
    std::function<void(int roomTab)> inRoom;  // 1 weapons, 2 equipment
    std::function<void()> recordPlayer;
  };
  static void setScreens(Screens screens);

  static constexpr int kLightZ = 99999;
  static constexpr int kDisplayZ = 20;
  static constexpr int kHeroZ = 21;
  static constexpr int kScreenZ = 999;
  static constexpr float kTapPoints = 10;
  static constexpr int kMaxShownRacks = 4;
  static constexpr int kGuideBoard = 1000054;
  static constexpr int kGuideStand = 1000055;
  static constexpr int kGuideSpot = 1000056;
  static constexpr const char* kStandBone = "indoor-level0-zhuangbeitai";
  static constexpr const char* kBoardBone = "indoor-level0-banzi";
  static constexpr const char* kRecordBone = "ecord_player";

  static HeroHomeLayer* create(std::function<void()> onExit);
  ~HeroHomeLayer() override;
  bool init(std::function<void()> onExit);

  void refreshHomeView();
  void heroRunning(bool downstairs);
  // The first guide step not yet shown (0 when all were), given which steps are done.
  static int firstGuideStep(const std::function<bool(int)>& done);
  void checkGuide();
  // Where a guide step points: the board's bone, the stand's bone raised 70, or the fixed spot.
  cocos2d::Vec2 guidePoint(int step) const;
  bool canTriggerRat() const;
  bool canTriggerBag() const;
  void startLeaving();

  // The hotspot that acts on a tap at a point of the room skeleton's space, given the state.
  Hotspot hotspotAt(const cocos2d::Vec2& point) const;
  // A tap at a point of the room skeleton's space.
  void tapAt(const cocos2d::Vec2& point);

  spine::SkeletonAnimation* getHomeSkeleton() const { return _homeSkeleton; }
  spine::SkeletonAnimation* getLightSkeleton() const { return _lightSkeleton; }
  cocos2d::Node* getDisplayNode() const { return _displayNode; }
  Hero* getHero() const { return _hero; }
  bool isHeroRunning() const { return _heroRunning; }
  bool isHeroDownstairs() const { return _heroDownstairs; }
  bool isRatTriggered() const { return _ratTriggered; }
  const cocos2d::Vec2& downstairsSpot() const { return _downstairsSpot; }
  const cocos2d::Vec2& upstairsSpot() const { return _upstairsSpot; }

 private:
  HeroHomeLayer();
  void onLightComplete(int track);
  // The town's music again, once the player is out.
  static void leaveMusic();
  void onLightEvent(int track, const std::string& name);
  void showMannequins();
  void showWeaponBoard();
  void showRecordPlayer();
  bool inBox(const char* name, const cocos2d::Vec2& point) const;
  cocos2d::Vec2 boneInDisplay(const char* bone) const;

  std::function<void()> _onExit;
  cocos2d::Vec2 _touchStart;
  bool _isTap = false;
  bool _ratTriggered = false;
  bool _bagTriggered = false;
  bool _heroRunning = false;
  bool _heroDownstairs = true;
  spine::SkeletonAnimation* _lightSkeleton = nullptr;
  spine::SkeletonAnimation* _homeSkeleton = nullptr;
  cocos2d::EventListenerCustom* _decorationListener = nullptr;
  cocos2d::EventListenerCustom* _unlockListener = nullptr;
  cocos2d::EventListenerCustom* _rackListener = nullptr;
  cocos2d::Node* _displayNode = nullptr;
  Hero* _hero = nullptr;
  cocos2d::Vec2 _downstairsSpot;
  cocos2d::Vec2 _upstairsSpot;
};
