/*
 * Places an edit box to the right of the title and sends its changes through typed, which
 * subclasses override to react before the edit is stored and reported.
 */
#include "app/devmenu/TestHelperTextCell.h"

#include "cocos2d/ui/Scale9Sprite.h"

USING_NS_CC;
using cocos2d::ui::EditBox;

bool TestHelperTextCell::init()
{
  if (!TestHelperBlockCell::init()) {
    return false;
  }
  _textField = EditBox::create(Size(100, 30), ui::Scale9Sprite::create());
  _textField->setPlaceHolder("Value");
  _textField->setTextHorizontalAlignment(TextHAlignment::RIGHT);
  _textField->setFontColor(Color3B(33, 33, 33));
  _textField->setInputMode(EditBox::InputMode::DECIMAL);
  _textField->setDelegate(this);
  _textField->setAnchorPoint(Vec2::ZERO);
  addChild(_textField);
  layoutField();
  return true;
}

void TestHelperTextCell::setTitle(const std::string& title)
{
  TestHelperBlockCell::setTitle(title);
  layoutField();
}

// The field fills what the title leaves: a title ending at 110 puts it at x 120 with a width of
// 600 - 120 - 10 = 470. It never gets narrower than 40, even beside a long title.
void TestHelperTextCell::layoutField()
{
  const float x = titleRight() + 10;
  _textField->setPosition(x, 10);
  _textField->setContentSize(Size(std::max(kWidth - x - fieldRightMargin(), 40.0f), 30));
}

void TestHelperTextCell::setTestValue(const std::string& value)
{
  TestHelperBlockCell::setTestValue(value);
  _textField->setText(value.c_str());
}

void TestHelperTextCell::editBoxTextChanged(EditBox* /*editBox*/, const std::string& text)
{
  typed(text);
}

// Ending or returning reports the text again, so block can run repeatedly for one value.
void TestHelperTextCell::editBoxEditingDidEnd(EditBox* editBox)
{
  typed(editBox->getText());
}

void TestHelperTextCell::editBoxReturn(EditBox* editBox)
{
  typed(editBox->getText());
}
