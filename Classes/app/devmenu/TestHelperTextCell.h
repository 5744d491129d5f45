#pragma once

#include "app/devmenu/TestHelperBlockCell.h"

#include "cocos2d/ui/EditBox.h"

// A row with a text field for numbers and punctuation, aligned right, placeholder "Value".
class TestHelperTextCell : public TestHelperBlockCell, public cocos2d::ui::EditBoxDelegate {
 public:
  CREATE_FUNC(TestHelperTextCell);

  bool init() override;
  void setTitle(const std::string& title) override;
  void setTestValue(const std::string& value) override;
  cocos2d::ui::EditBox* getTextField() const { return _textField; }

  void editBoxTextChanged(cocos2d::ui::EditBox* editBox, const std::string& text) override;
  void editBoxEditingDidEnd(cocos2d::ui::EditBox* editBox) override;
  void editBoxReturn(cocos2d::ui::EditBox* editBox) override;

 protected:
  // What the user typed into the field.
  virtual void typed(const std::string& text) { edited(text); }
  // Room kept right of the field.
  virtual float fieldRightMargin() const { return 10; }
  void layoutField();

 private:
  cocos2d::ui::EditBox* _textField = nullptr;
};
