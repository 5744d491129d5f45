#pragma once

#include "home/HomeUnlockDeliverData.h"

#include "cocos2d.h"

#include <functional>
#include <memory>

// The modal dialog that hands an amount of one resource to a delivery of the home: the villa's or
// the dock's unlock, or a building's progress points. A slider chooses 1 to the most that can be
// given now; the deliver button pays and records it, then the caller's callback runs.
class HomeDonateLayer : public cocos2d::Layer {
 public:
  // Kinds of delivery (the outside screen's views).
  static constexpr int kVillaUnlock = 1;
  static constexpr int kBuilding = 2;
  static constexpr int kDockUnlock = 5;
  static constexpr float kBarWidth = 326;

  static HomeDonateLayer* create(std::shared_ptr<HomeUnlockDeliverData> record, int buildKind, int outsideKind,
                                 std::function<void()> callback);
  bool init(std::shared_ptr<HomeUnlockDeliverData> record, int buildKind, int outsideKind, std::function<void()> callback);
  void refreshView();
  void refreshDeliverProgress();
  void closeView();
  // The slider's report of a value.
  void onSlider(int value);
  // The deliver button.
  void deliver();
  // Where the amount label stands on the bar for a value of the slider of maximum m.
  static float amountOffset(int value, int maximum);

  int getMaximum() const { return _maximum; }
  int getNewTotal() const { return _newTotal; }
  cocos2d::Sprite* getPanel() const { return _panel; }
  cocos2d::Node* getSlider() const { return _slider; }
  cocos2d::Node* getProgressRow() const { return _progressRow; }

 private:
  HomeDonateLayer() = default;

  int _itemId = 0;
  bool _delivered = false;
  int _newTotal = 0;
  int _maximum = 0;
  cocos2d::Sprite* _panel = nullptr;
  std::function<void()> _callback;
  cocos2d::Node* _progressRow = nullptr;
  std::shared_ptr<HomeUnlockDeliverData> _record;
  cocos2d::Node* _slider = nullptr;
  int _outsideKind = 0;
  int _buildKind = 0;
};
