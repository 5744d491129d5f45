#include "cocos2d/menu/MenuItemToggle.h"

#include <cstdarg>

NS_CC_BEGIN

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback, MenuItem* item, ...)
{
  Vector<MenuItem*> items;
  va_list args;
  va_start(args, item);
  for (MenuItem* next = item; next; next = va_arg(args, MenuItem*)) {
    items.pushBack(next);
  }
  va_end(args);
  return createWithCallback(callback, items);
}

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback,
                                                   const Vector<MenuItem*>& menuItems)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MenuItemToggle(), [&](MenuItemToggle* object) { return object->initWithCallback(callback, menuItems); });
}

MenuItemToggle* MenuItemToggle::create()
{
  return createWithCallback(ccMenuCallback(), Vector<MenuItem*>());
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item)
{
  Vector<MenuItem*> items;
  if (item) {
    items.pushBack(item);
  }
  return createWithCallback(ccMenuCallback(), items);
}

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems)
{
  if (!MenuItem::initWithCallback(callback)) {
    return false;
  }
  _subItems = menuItems;
  _selectedIndex = UINT_MAX;
  setSelectedIndex(0);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
  _subItems.pushBack(item);
  if (_subItems.size() == 1) {
    _selectedIndex = UINT_MAX;
    setSelectedIndex(0);
  }
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items)
{
  if (getChildByTag(kCurrentItemTag)) removeChildByTag(kCurrentItemTag, true);
  _subItems = items;
  _selectedIndex = UINT_MAX;
  setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
  return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index)
{
  if (index == _selectedIndex || index >= _subItems.size()) {
    return;
  }
  _selectedIndex = index;
  if (getChildByTag(kCurrentItemTag)) removeChildByTag(kCurrentItemTag, false);
  MenuItem* item = _subItems.at(index);
  addChild(item, 0, kCurrentItemTag);
  const Size& size = item->getContentSize();
  setContentSize(size);
  item->setPosition(size.width / 2, size.height / 2);
}

void MenuItemToggle::activate()
{
  if (_enabled && !_subItems.empty()) {
    setSelectedIndex((_selectedIndex + 1) % _subItems.size());
  }
  MenuItem::activate();
}

void MenuItemToggle::selected()
{
  MenuItem::selected();
  if (MenuItem* item = getSelectedItem()) {
    item->selected();
  }
}

void MenuItemToggle::unselected()
{
  MenuItem::unselected();
  if (MenuItem* item = getSelectedItem()) {
    item->unselected();
  }
}

void MenuItemToggle::setEnabled(bool enabled)
{
  if (_enabled != enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : _subItems) {
      item->setEnabled(enabled);
    }
  }
}

void MenuItemToggle::cleanup()
{
  for (MenuItem* item : _subItems) {
    item->cleanup();
  }
  MenuItem::cleanup();
}

NS_CC_END
