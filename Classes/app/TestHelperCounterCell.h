#pragma once

#include "app/TestHelperBlockCell.h"

#include "cocos2d/ui/EditBox.h"

// A row with a stepper (minus and plus, 0 to 100 by 1) beside a text field; both show one value.
class TestHelperCounterCell : public TestHelperBlockCell, public cocos2d::ui::EditBoxDelegate {
 public:
  static constexpr double kMinimum = 0;
  static constexpr double kMaximum = 100;
  static constexpr double kStep = 1;
  static constexpr float kStepperWidth = 94;

  CREATE_FUNC(TestHelperCounterCell);

  bool init() override;
  void setTitle(const std::string& title) override;
  // The stepper takes the text's integer value; the field shows the text.
  void setTestValue(const std::string& value) override;
  double getStepperValue() const { return _stepperValue; }
  cocos2d::ui::EditBox* getTextField() const { return _textField; }
  // The user presses minus (-1) or plus (+1).
  void step(int direction);

  void editBoxTextChanged(cocos2d::ui::EditBox* editBox, const std::string& text) override;
  void editBoxEditingDidEnd(cocos2d::ui::EditBox* editBox) override;
  void editBoxReturn(cocos2d::ui::EditBox* editBox) override;

 private:
  void layoutField();
  void setStepperFromText(const std::string& text);
  void typed(const std::string& text);

  cocos2d::ui::EditBox* _textField = nullptr;
  double _stepperValue = kMinimum;
};
