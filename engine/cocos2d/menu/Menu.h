#pragma once

#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Layer.h"

#include <cstdarg>

NS_CC_BEGIN

class MenuItem;
class Touch;
class Event;

// A window-sized layer of MenuItems, placed at the window centre with its anchor ignored, so items
// are positioned relative to the centre. It swallows the touches that land on an enabled, visible
// item: the item shows selected while pressed and activates when released over it.
class Menu : public Layer {
 public:
  enum class State { WAITING, TRACKING_TOUCH };

  static Menu* create();
  // The items end with nullptr.
  static Menu* create(MenuItem* item, ...) __attribute__((sentinel));
  static Menu* createWithArray(const Vector<MenuItem*>& arrayOfItems);
  static Menu* createWithItem(MenuItem* item);
  static Menu* createWithItems(MenuItem* firstItem, va_list args);

  // Items stacked top to bottom (left to right) around the menu's origin.
  void alignItemsVertically();
  void alignItemsVerticallyWithPadding(float padding);
  void alignItemsHorizontally();
  void alignItemsHorizontallyWithPadding(float padding);

  virtual bool isEnabled() const { return _enabled; }
  virtual void setEnabled(bool enabled) { _enabled = enabled; }

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

  using Layer::addChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void addChild(Node* child, int zOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void onExit() override;

  std::string getDescription() const override;

  bool init() override;
  bool initWithArray(const Vector<MenuItem*>& arrayOfItems);

 protected:
  Menu() = default;
  ~Menu() override = default;

  // The topmost visible, enabled item under the touch.
  MenuItem* getItemForTouch(Touch* touch);

  bool _enabled = false;
  State _state = State::WAITING;
  MenuItem* _selectedItem = nullptr;  // the pressed item, while the touch is over it

 private:
  void releaseTouch();

  MenuItem* _pressedItem = nullptr;  // the item the tracked touch began on
};

NS_CC_END
