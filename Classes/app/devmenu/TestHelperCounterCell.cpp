/*
 * Keeps a clamped number beside the text field: a step rewrites the text from the number, while
 * typing or setTestValue derives the number from the text.
 */
#include "app/devmenu/TestHelperCounterCell.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

bool TestHelperCounterCell::init()
{
  if (!TestHelperTextCell::init()) {
    return false;
  }
  auto* minus = MenuItemFont::create("-", [this](Ref*) { step(-1); });
  auto* plus = MenuItemFont::create("+", [this](Ref*) { step(1); });
  minus->setName("minus");
  plus->setName("plus");
  Menu* stepper = Menu::create(minus, plus, nullptr);
  stepper->alignItemsHorizontallyWithPadding(kStepperWidth / 2);
  stepper->setPosition(kWidth - 50, kHeight / 2);
  stepper->setName("stepper");
  addChild(stepper);
  return true;
}

void TestHelperCounterCell::setStepperFromText(const std::string& text)
{
  // A stepper holds only values of its range.
  _stepperValue = std::clamp(static_cast<double>(std::atoi(text.c_str())), kMinimum, kMaximum);
}

// Only the number is clamped, not the text: "250" stays in the field with the stepper at 100, and
// a press on minus then writes "99". Text without a leading number counts as 0.
void TestHelperCounterCell::setTestValue(const std::string& value)
{
  TestHelperTextCell::setTestValue(value);
  setStepperFromText(value);
}

void TestHelperCounterCell::step(int direction)
{
  _stepperValue = std::clamp(_stepperValue + direction * kStep, kMinimum, kMaximum);
  const std::string text = std::to_string(static_cast<int>(_stepperValue));
  getTextField()->setText(text.c_str());
  edited(text);
}

void TestHelperCounterCell::typed(const std::string& text)
{
  // The stepper is updated first, so block already sees the new number.
  setStepperFromText(text);
  edited(text);
}
