/*
 * Turns the row's text into an on/off state and writes a flip back as "1" or "0".
 */
#include "app/devmenu/TestHelperSwitchCell.h"

USING_NS_CC;

namespace {

// Judges the first character after blanks: " yes" and "10" are true, "05", "on" and empty text are
// false.
bool readsAsTrue(const std::string& text)
{
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return false;
  }
  const char c = text[first];
  return (c >= '1' && c <= '9') || c == 'y' || c == 'Y' || c == 't' || c == 'T';
}

}  // namespace

bool TestHelperSwitchCell::init()
{
  if (!TestHelperBlockCell::init()) {
    return false;
  }
  _switch = MenuItemFont::create("OFF", [this](Ref*) { toggle(); });
  Menu* menu = Menu::create(_switch, nullptr);
  menu->setPosition(kWidth - 50, kHeight / 2);
  menu->setName("switch");
  addChild(menu);
  return true;
}

// Keeps the text as given, so "yes" stays "yes" until a flip, and does not call block.
void TestHelperSwitchCell::setTestValue(const std::string& value)
{
  TestHelperBlockCell::setTestValue(value);
  _on = readsAsTrue(value);
  showState();
}

void TestHelperSwitchCell::toggle()
{
  _on = !_on;
  showState();
  edited(_on ? "1" : "0");
}

void TestHelperSwitchCell::showState()
{
  _switch->setString(_on ? "ON" : "OFF");
  _switch->setColor(_on ? Color3B(76, 175, 80) : Color3B(158, 158, 158));
}
