#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <initializer_list>
#include <string>

// The frame of the full-screen package screens (the bag, the pets): the package backdrop, the
// bottom bar with its back strip, a back button at the bar's right and four tab places left of
// it, and no touch passing below. A screen builds its own tabs and pages into it.
class PackageRootLayer : public BaseLayer {
 public:
  static constexpr int kClickSound = 140;
  static constexpr int kDungeonZOrder = 999;
  static constexpr int kTownZOrder = 1000;
  static constexpr int kRowZOrder = 999;
  static constexpr int kTabPlaces = 4;
  static constexpr float kTabGap = 3.0f;
  static constexpr float kTabletTabGap = 15.0f;
  static constexpr float kTabletBannerScaleX = 1.2f;

  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  cocos2d::Menu* getBackMenu() const { return _backMenu; }
  cocos2d::Sprite* getBottomBanner() const { return _bottomBanner; }
  static constexpr const char* kBackgroundName = "PackageBackground";

 protected:
  PackageRootLayer() = default;

  // Names the layer, loads the sprite sheets and lays the backdrop and the bottom bar. A tablet
  // screen keeps the backdrop unscaled, widens the bottom bar and spaces the tabs further apart.
  bool initFrame(const std::string& name, std::initializer_list<const char*> sheets, bool tabletScreen);
  // The back button (not placed yet: the tab places depend on its width).
  cocos2d::MenuItem* createBackButton(const std::string& name, std::function<void()> onBack);
  void placeBackButton(float y);
  // The centre of tab place 0 to 3 for a tab width.
  float tabPlaceX(int place, float tabWidth) const;
  // Every touch that reaches the screen stops here.
  void swallowTouches();
  // Tells whoever waits, then takes the screen off its parent.
  void closeFrame(const std::function<void()>& tell);
  // The back key: a page may take it (true), else the screen closes.
  virtual bool pageTakesBack() { return false; }
  virtual void closeScreen() = 0;

  cocos2d::Sprite* _bottomBanner = nullptr;
  cocos2d::Menu* _backMenu = nullptr;

 private:
  float _backWidth = 0.0f;
  float _tabGap = kTabGap;
};
