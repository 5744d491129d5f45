#pragma once

#include "cocos2d.h"

#include <functional>

// The button at the right edge with a badge counting the purchases that still need restoring;
// hidden while there are none. A tap asks for confirmation, then runs the owner's callback.
class BillhintLayer : public cocos2d::Layer {
 public:
  using Callback = std::function<void()>;
  using RestoreCounter = std::function<int()>;

  static BillhintLayer* create(const Callback& callback);
  bool init(const Callback& callback);

  void refresh();
  void pacakageClick(cocos2d::Ref* sender);

  // The purchases subsystem installs where the count comes from; without it the count is 0.
  static void setRestoreCounter(const RestoreCounter& counter);

  cocos2d::Menu* getMenu() const { return _menu; }
  cocos2d::Sprite* getBadge() const { return _badge; }
  cocos2d::Label* getCountLabel() const { return _countLabel; }

 protected:
  BillhintLayer() = default;
  ~BillhintLayer() override = default;

 private:
  static int restoreCount();

  Callback _callback;
  cocos2d::Menu* _menu = nullptr;
  cocos2d::Sprite* _badge = nullptr;
  cocos2d::Label* _countLabel = nullptr;
};
