#pragma once

#include "app/devmenu/TestHelperBlockCell.h"

// A row with an on/off switch; its value is "1" or "0".
class TestHelperSwitchCell : public TestHelperBlockCell {
 public:
  CREATE_FUNC(TestHelperSwitchCell);

  bool init() override;
  // On when the text reads as true (a leading "1"-"9", "y", "Y", "t" or "T").
  void setTestValue(const std::string& value) override;
  bool isOn() const { return _on; }
  // The user flips the switch.
  void toggle();

 private:
  void showState();

  cocos2d::MenuItemFont* _switch = nullptr;
  bool _on = false;
};
