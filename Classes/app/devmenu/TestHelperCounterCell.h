#pragma once

#include "app/devmenu/TestHelperTextCell.h"

// A row with a stepper (minus and plus, 0 to 100 by 1) beside a text field; both show one value.
class TestHelperCounterCell : public TestHelperTextCell {
 public:
  static constexpr double kMinimum = 0;
  static constexpr double kMaximum = 100;
  static constexpr double kStep = 1;
  static constexpr float kStepperWidth = 94;

  CREATE_FUNC(TestHelperCounterCell);

  bool init() override;
  // The stepper takes the text's integer value; the field shows the text.
  void setTestValue(const std::string& value) override;
  double getStepperValue() const { return _stepperValue; }
  // The user presses minus (-1) or plus (+1).
  void step(int direction);

 protected:
  void typed(const std::string& text) override;
  float fieldRightMargin() const override { return kStepperWidth + 20; }

 private:
  void setStepperFromText(const std::string& text);

  double _stepperValue = kMinimum;
};
