#pragma once

#include "cocos2d/menu/MenuItemLabel.h"

#include <string>

NS_CC_BEGIN

// A MenuItemLabel that makes its own label. The font name and size default to global values that
// stay for every item created later; a name ending in ".fnt" makes a BMFont label, any other a
// system font label.
class MenuItemFont : public MenuItemLabel {
 public:
  static MenuItemFont* create();
  static MenuItemFont* create(const std::string& value);
  static MenuItemFont* create(const std::string& value, const ccMenuCallback& callback);
  CC_DEPRECATED_ATTRIBUTE static MenuItemFont* create(const std::string& value, Ref* target,
                                                      SEL_MenuHandler selector);

  static void setFontSize(int size);
  static int getFontSize();
  static void setFontName(const std::string& name);
  static const std::string& getFontName();

  // This item only.
  void setFontSizeObj(int size);
  int getFontSizeObj() const { return _fontSize; }
  void setFontNameObj(const std::string& name);
  const std::string& getFontNameObj() const { return _fontName; }

  bool initWithString(const std::string& value, const ccMenuCallback& callback);

 protected:
  MenuItemFont() = default;
  ~MenuItemFont() override = default;

 private:
  Node* makeLabel(const std::string& value) const;
  void rebuildLabel();

  int _fontSize = 0;
  std::string _fontName;
};

NS_CC_END
