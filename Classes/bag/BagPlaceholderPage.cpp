/*
 * Shows one centred, wrapped message in place of a page and logs which page was asked for.
 */
#include "bag/BagPlaceholderPage.h"

#include "bag/BagUnavailable.h"
#include "ui/LocalString.h"

USING_NS_CC;

BagPlaceholderPage* BagPlaceholderPage::create(const std::string& what)
{
  auto* page = new (std::nothrow) BagPlaceholderPage();
  // A failed init deletes the page and gives the caller null; a finished one is autoreleased, so
  // it must be added to a parent to stay.
  if (page && page->initWith(what)) {
    page->autorelease();
    return page;
  }
  delete page;
  return nullptr;
}

bool BagPlaceholderPage::initWith(const std::string& what)
{
  if (!Layer::init()) return false;
  _what = what;
  setName("BagPlaceholderPage");
  cocos2d::log("not available yet: %s", what.c_str());
  const Size size = Director::getInstance()->getWinSize();
  // Lines wrap at 80% of the window's width, so at 512 in a window 640 wide.
  Label* words = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(BagUnavailable::kTextId),
                                         TextHAlignment::CENTER, static_cast<int>(size.width * 0.8f));
  words->setColor(Color3B(57, 42, 4));
  words->setPosition(size.width / 2, size.height / 2);
  addChild(words);
  return true;
}
