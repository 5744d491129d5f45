#pragma once

#include "cocos2d/menu/MenuItem.h"

#include <string>

NS_CC_BEGIN

// An item showing any node as its label (usually a Label). It zooms to 1.2x while pressed and
// tints the label with the disabled colour while disabled.
class MenuItemLabel : public MenuItem {
 public:
  static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
  static MenuItemLabel* create(Node* label);
  CC_DEPRECATED_ATTRIBUTE static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);

  // Sets the label's string (when it is a LabelProtocol) and resizes the item to it.
  void setString(const std::string& label);
  std::string getString() const;
  const Color3B& getDisabledColor() const { return _disabledColor; }
  void setDisabledColor(const Color3B& color) { _disabledColor = color; }
  Node* getLabel() const { return _label; }
  void setLabel(Node* label);

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  bool initWithLabel(Node* label, const ccMenuCallback& callback);

 protected:
  MenuItemLabel() = default;
  ~MenuItemLabel() override = default;

 private:
  static const int kZoomActionTag = 0xc0c05002;

  void zoomTo(float scale);

  Color3B _colorBackup = Color3B::WHITE;
  float _originalScale = 1.0f;
  Color3B _disabledColor = Color3B(126, 126, 126);
  Node* _label = nullptr;
};

NS_CC_END
