#pragma once

#include "cocos2d/base/Vector.h"
#include "cocos2d/menu/MenuItem.h"

NS_CC_BEGIN

// Shows one of its sub items at a time; each activation moves to the next one, then runs the
// callback.
class MenuItemToggle : public MenuItem {
 public:
  // The items end with nullptr.
  static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, MenuItem* item, ...)
      __attribute__((sentinel));
  static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);
  static MenuItemToggle* create();
  static MenuItemToggle* create(MenuItem* item);

  void addSubItem(MenuItem* item);
  MenuItem* getSelectedItem() const;
  unsigned int getSelectedIndex() const { return _selectedIndex; }
  void setSelectedIndex(unsigned int index);
  const Vector<MenuItem*>& getSubItems() const { return _subItems; }
  Vector<MenuItem*>& getSubItems() { return _subItems; }
  void setSubItems(const Vector<MenuItem*>& items);

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  void cleanup() override;

  bool initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);

 protected:
  MenuItemToggle() = default;
  ~MenuItemToggle() override = default;

 private:
  static const int kCurrentItemTag = 0xc0c05001;

  unsigned int _selectedIndex = UINT_MAX;
  Vector<MenuItem*> _subItems;
};

NS_CC_END
