#pragma once

#include "town/TownsBuildingLayer.h"

#include <functional>
#include <string>

// The warehouse on the town ring: its door opens the warehouse panel (a little above the door
// counts too), the side door leads to the greedy bar once the player has been deep enough, and
// the fashion corner and the notice board open their screens. Its sign and boards follow the
// language.
class TownsWarehouseLayer : public TownsBuildingLayer {
 public:
  static constexpr int kBarFloor = 31;
  static constexpr int kTavernFloor = 100000;
  static constexpr int kBarLoadingType = 7;
  static constexpr int kBarClosedText = 540012;
  static constexpr int kBarSound = 205;
  static constexpr int kBellSound = 154;
  static constexpr int kCloseTrack = 15;
  static constexpr float kZoomSeconds = 0.3f;

  using CloseCallback = std::function<void()>;
  // The warehouse panel and the fashion screen; until their owners install them they say
  // "not available yet". The panel calls onClose when it has closed.
  static void setPanelOpener(std::function<void(CloseCallback onClose)> opener);
  static void setFashionOpener(std::function<void()> opener);
  // The notice board's page and how it opens; without them, the function server's jump address
  // in the device's browser. An empty address leaves the board inert.
  static void setNoticeBoardSource(std::function<std::string()> url, std::function<void(const std::string&)> open);

  static TownsWarehouseLayer* create(ClickHandler onClick);
  static const char* boardAttachment(int language);
  // The panel's area: the door's box 10 points wider on each side and below, 90 above.
  static cocos2d::Rect widenedDoor(const cocos2d::Rect& box);

  bool init() override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onBoundClick(const std::string& name) override;
  // A tap at a point of the layer's space: the base's trigger animations, then the areas' actions.
  void tapAreas(const cocos2d::Vec2& point);

 private:
  explicit TownsWarehouseLayer(ClickHandler onClick);
  void openBarDoor();
  void openPanel();
  cocos2d::Rect areaOf(const char* name) const;

  std::string _firstNameId = "299909";
  std::string _secondNameId = "299908";
};
