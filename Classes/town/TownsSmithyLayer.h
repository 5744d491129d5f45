#pragma once

#include "town/TownsBuildingLayer.h"

#include <functional>
#include <string>

namespace spine {
class SkeletonAnimation;
}

// The smithy on the town ring: a tap on the building opens a four-button menu that leads to
// reforming, strengthening, smelting and analysis; the second smith's task area opens his task,
// or the card book when he has none; his task mark hangs over him.
class TownsSmithyLayer : public TownsBuildingLayer {
 public:
  static constexpr int kSkeletonTag = 2;
  static constexpr int kMarkTag = 666;
  static constexpr int kMenuZ = 999;
  static constexpr int kScreenZ = 999;
  static constexpr int kTaskNpc = 4;
  static constexpr int kButtonTrack = 2;
  static constexpr float kZoomSeconds = 0.3f;
  static constexpr const char* kGuidepostKey = "2";

  // The screens the menu opens; the game installs them (a null screen opens nothing).
  struct Screens {
    std::function<cocos2d::Node*(int smithType)> smith;
    std::function<cocos2d::Node*()> smelting;
    std::function<cocos2d::Node*()> analysis;
    std::function<void(int taskId)> task;
    std::function<void()> cards;
  };
  static void setScreens(Screens screens);

  static TownsSmithyLayer* create(ClickHandler onClick);
  ~TownsSmithyLayer() override;

  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  bool closePopup() override { return closeOptionMenu(); }
  bool closeOptionMenu();
  void onBoundClick(const std::string& name) override;
  void refreshTaskMark();

  spine::SkeletonAnimation* getOptionMenu() const { return _optionMenu; }
  int getTaskId() const { return _taskId; }
  // A press at a point of this layer's space: a menu button opens its screen (true).
  bool pressAt(const cocos2d::Vec2& point);
  // A tap at a point of this layer's space that did not move.
  void tapAreas(const cocos2d::Vec2& point);

 private:
  explicit TownsSmithyLayer(ClickHandler onClick);
  void openOptionMenu();
  void openScreen(cocos2d::Node* screen);
  cocos2d::Rect areaOf(const char* name) const;

  spine::SkeletonAnimation* _optionMenu = nullptr;
  std::string _firstNameId = "299902";
  std::string _secondNameId = "299911";
  std::string _taskMark;
  int _taskId = 0;
  cocos2d::EventListenerCustom* _taskListener = nullptr;
};
