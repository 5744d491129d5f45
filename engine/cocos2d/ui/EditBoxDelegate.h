#pragma once

#include "cocos2d/base/Macros.h"

#include <string>

NS_CC_BEGIN
namespace ui {

class EditBox;

// Told about an edit box's editing. When editing ends (Return, or a tap outside the box) the
// box calls editBoxEditingDidEnd and then editBoxReturn.
class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  virtual void editBoxEditingDidBegin(EditBox* editBox) { CC_UNUSED_PARAM(editBox); }
  virtual void editBoxEditingDidEnd(EditBox* editBox) { CC_UNUSED_PARAM(editBox); }
  // After each change the user made to the text.
  virtual void editBoxTextChanged(EditBox* editBox, const std::string& text)
  {
    CC_UNUSED_PARAM(editBox);
    CC_UNUSED_PARAM(text);
  }
  virtual void editBoxReturn(EditBox* editBox) = 0;
};

}  // namespace ui
NS_CC_END
