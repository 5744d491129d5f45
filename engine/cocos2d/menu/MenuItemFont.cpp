#include "cocos2d/menu/MenuItemFont.h"

#include "cocos2d/label/Label.h"

NS_CC_BEGIN

namespace {

int s_fontSize = 32;

std::string& globalFontName()
{
  static std::string name = "Marker Felt";
  return name;
}

bool isBMFontName(const std::string& name)
{
  return name.size() >= 4 && name.compare(name.size() - 4, 4, ".fnt") == 0;
}

}  // namespace

void MenuItemFont::setFontSize(int size)
{
  s_fontSize = size;
}

int MenuItemFont::getFontSize()
{
  return s_fontSize;
}

void MenuItemFont::setFontName(const std::string& name)
{
  globalFontName() = name;
}

const std::string& MenuItemFont::getFontName()
{
  return globalFontName();
}

MenuItemFont* MenuItemFont::create()
{
  return create("", ccMenuCallback());
}

MenuItemFont* MenuItemFont::create(const std::string& value)
{
  return create(value, ccMenuCallback());
}

MenuItemFont* MenuItemFont::create(const std::string& value, Ref* target, SEL_MenuHandler selector)
{
  return create(value, bindSelector(target, selector));
}

MenuItemFont* MenuItemFont::create(const std::string& value, const ccMenuCallback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MenuItemFont(), [&](MenuItemFont* object) { return object->initWithString(value, callback); });
}

bool MenuItemFont::initWithString(const std::string& value, const ccMenuCallback& callback)
{
  _fontName = globalFontName();
  _fontSize = s_fontSize;
  return initWithLabel(makeLabel(value), callback);
}

Node* MenuItemFont::makeLabel(const std::string& value) const
{
  if (isBMFontName(_fontName)) {
    return Label::createWithBMFont(_fontName, value);
  }
  return Label::createWithSystemFont(value, _fontName, float(_fontSize));
}

void MenuItemFont::setFontSizeObj(int size)
{
  _fontSize = size;
  rebuildLabel();
}

void MenuItemFont::setFontNameObj(const std::string& name)
{
  _fontName = name;
  rebuildLabel();
}

void MenuItemFont::rebuildLabel()
{
  setLabel(makeLabel(getString()));
}

NS_CC_END
