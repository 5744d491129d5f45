/*
 * Centres one text button in a row of the same size as the value rows and forwards its press to
 * block, which may be set after creation or left empty.
 */
#include "app/devmenu/TestHelperButtonCell.h"

#include "app/devmenu/TestHelperBlockCell.h"

USING_NS_CC;

TestHelperButtonCell* TestHelperButtonCell::create(const std::string& title)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) TestHelperButtonCell(), [&](TestHelperButtonCell* object) { return object->init(title); });
}

bool TestHelperButtonCell::init(const std::string& title)
{
  if (!Node::init()) {
    return false;
  }
  const Size size(TestHelperBlockCell::kWidth, TestHelperBlockCell::kHeight);
  setContentSize(size);
  // The font size is static and applies to items created afterwards, so it is set back to 18
  // below.
  MenuItemFont::setFontSize(22);
  auto* button = MenuItemFont::create(title, [this](Ref*) {
    if (block) {
      block();
    }
  });
  MenuItemFont::setFontSize(18);
  button->setColor(Color3B(33, 150, 243));
  Menu* menu = Menu::create(button, nullptr);
  menu->setPosition(size.width / 2, size.height / 2);
  menu->setName("button");
  addChild(menu);
  return true;
}
