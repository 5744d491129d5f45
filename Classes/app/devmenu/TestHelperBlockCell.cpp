/*
 * Lays out the title, keeps the row's value as text and passes user edits on through block, which
 * may be empty.
 */
#include "app/devmenu/TestHelperBlockCell.h"

USING_NS_CC;

bool TestHelperBlockCell::init()
{
  if (!Node::init()) {
    return false;
  }
  setContentSize(Size(kWidth, kHeight));
  titleLabel = Label::createWithSystemFont("Title", "", 20);
  titleLabel->setAnchorPoint(Vec2(0, 0.5f));
  titleLabel->setColor(Color3B(33, 33, 33));
  titleLabel->setPosition(10, kHeight / 2);
  addChild(titleLabel);
  return true;
}

void TestHelperBlockCell::setTitle(const std::string& title)
{
  titleLabel->setString(title);
}

void TestHelperBlockCell::edited(const std::string& value)
{
  testValue = value;
  if (block) {
    block();
  }
}

float TestHelperBlockCell::titleRight() const
{
  // The label is anchored at its left edge, so a title 80 wide at x 10 ends at 90.
  return titleLabel->getPositionX() + titleLabel->getContentSize().width;
}
