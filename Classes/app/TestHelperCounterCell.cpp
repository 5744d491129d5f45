/*
 * Keeps a text field and a minus/plus stepper in step on one menu row. Presses go through step,
 * which writes the new number into the field, and typing goes through typed, which moves the
 * stepper; both then pass the text to edited. setTestValue fills both controls without calling
 * edited itself. The stepper's number is clamped, but typed text is passed on as it was entered.
 */
#include "app/TestHelperCounterCell.h"

#include "cocos2d/ui/Scale9Sprite.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;
using cocos2d::ui::EditBox;

bool TestHelperCounterCell::init()
{
  if (!TestHelperBlockCell::init()) {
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

  _textField = EditBox::create(Size(100, 30), ui::Scale9Sprite::create());
  _textField->setPlaceHolder("Value");
  _textField->setFontColor(Color3B(33, 33, 33));
  _textField->setInputMode(EditBox::InputMode::DECIMAL);
  _textField->setDelegate(this);
  _textField->setAnchorPoint(Vec2::ZERO);
  addChild(_textField);
  layoutField();
  return true;
}

// The field starts where the title ends, so a new title needs a new layout.
void TestHelperCounterCell::setTitle(const std::string& title)
{
  TestHelperBlockCell::setTitle(title);
  layoutField();
}

void TestHelperCounterCell::layoutField()
{
  const float x = titleRight() + 10;
  _textField->setPosition(x, 10);
  // The field takes the width left between title and stepper, less 20 for gaps; a long title
  // cannot squeeze it below 40.
  _textField->setContentSize(Size(std::max(kWidth - x - kStepperWidth - 20, 40.0f), 30));
}

void TestHelperCounterCell::setStepperFromText(const std::string& text)
{
  // A stepper holds only values of its range.
  _stepperValue = std::clamp(static_cast<double>(std::atoi(text.c_str())), kMinimum, kMaximum);
}

// The field gets the original text, so "250" stays visible while the stepper holds 100; text that
// is no number, such as "abc", puts the stepper at 0.
void TestHelperCounterCell::setTestValue(const std::string& value)
{
  TestHelperBlockCell::setTestValue(value);
  setStepperFromText(value);
  _textField->setText(value.c_str());
}

void TestHelperCounterCell::step(int direction)
{
  // Stepping starts from the clamped number, not the field's text: after "250" is typed, minus
  // gives 99. At either limit the value stays put, yet edited is still called.
  _stepperValue = std::clamp(_stepperValue + direction * kStep, kMinimum, kMaximum);
  const std::string text = std::to_string(static_cast<int>(_stepperValue));
  _textField->setText(text.c_str());
  edited(text);
}

void TestHelperCounterCell::typed(const std::string& text)
{
  setStepperFromText(text);
  edited(text);
}

void TestHelperCounterCell::editBoxTextChanged(EditBox* /*editBox*/, const std::string& text)
{
  typed(text);
}

// The end of editing and the return key report the field's text again, so edited can receive the
// same text more than once.
void TestHelperCounterCell::editBoxEditingDidEnd(EditBox* editBox)
{
  typed(editBox->getText());
}

void TestHelperCounterCell::editBoxReturn(EditBox* editBox)
{
  typed(editBox->getText());
}
