#pragma once

#include "ui/BaseLayer.h"
#include "ui/DetailLayerListener.h"

#include <array>

// A full-screen viewer that pages through entries one at a time over a darkened screen, with
// arrows at the sides. Three page nodes form a ring (previous, current, next); the current one
// slides to the centre and its neighbours fade by their distance from it. A tap outside the
// centre card, or the back key, closes it.
class DetailLayer : public BaseLayer {
 public:
  // The listener is not retained and must outlive the viewer.
  static DetailLayer* createWithAdapter(cocos2d::__Array* entries, int startIndex, DetailLayerListener* listener);

  bool myInit(cocos2d::__Array* entries, int startIndex, DetailLayerListener* listener);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

  void switchToLeft(cocos2d::Ref* sender);
  void switchToRight(cocos2d::Ref* sender);
  void updateView(float dt);
  // Opacity by the page's x: full within W/2 - 100 of the centre, 0 at W - 100 from it.
  static uint8_t opacityForX(float x, float windowWidth);

  int getIndex() const { return _index; }
  cocos2d::Node* getPage(int slot) const { return _pages[slot]; }
  int getCentreSlot() const { return _centreSlot; }
  cocos2d::Menu* getPrevMenu() const { return _prevMenu; }
  cocos2d::Menu* getNextMenu() const { return _nextMenu; }

 protected:
  DetailLayer() = default;
  ~DetailLayer() override;

 private:
  void createView();
  cocos2d::Node* createItemView(int index);
  void updateScrollView();
  void switchToPage(int slot, bool notify);
  void changeTransparency(cocos2d::Node* page);
  void replacePage(int slot, int index);
  bool isOutsideCard(const cocos2d::Vec2& point) const;

  DetailLayerListener* _listener = nullptr;
  cocos2d::__Array* _entries = nullptr;
  int _index = 0;
  int _centreSlot = 1;
  std::array<cocos2d::Node*, 3> _pages{};
  cocos2d::Vec2 _touchStart;
  float _dragX = 0;
  cocos2d::Menu* _prevMenu = nullptr;
  cocos2d::Menu* _nextMenu = nullptr;
};
