#include "cocos2d/ui/RichText.h"

#include "cocos2d/label/Label.h"
#include "cocos2d/ui/RichElementText.h"

#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

USING_NS_CC;
using ui::RichElementText;
using ui::RichText;

namespace {

const char* const kTexts[] = {"Week ", "12", " is done"};

float labelWidth(const std::string& text)
{
  return Label::createWithSystemFont(text, "Helvetica", 24)->getContentSize().width;
}

RichText* threePieces()
{
  RichText* rich = RichText::create();
  const Color3B colors[] = {Color3B::BLACK, Color3B(201, 0, 0), Color3B::BLACK};
  for (int i = 0; i < 3; ++i) {
    rich->pushBackElement(RichElementText::create(0, colors[i], 255, kTexts[i], "Helvetica", 24));
  }
  return rich;
}

class RichTextTest : public ::testing::Test {
 public:
  cocos2d::testing::TestDriver driver;
};

TEST_F(RichTextTest, OneLineIsAsWideAsItsPieces)
{
  // The pieces abut, spaces at their ends included: as wide as the whole text in one label.
  RichText* rich = threePieces();
  EXPECT_NEAR(rich->getContentSize().width, labelWidth("Week 12 is done"), 1.0f);
  const float lineHeight = Label::createWithSystemFont("12", "Helvetica", 24)->getContentSize().height;
  EXPECT_FLOAT_EQ(rich->getContentSize().height, lineHeight);
  EXPECT_EQ(rich->getAnchorPoint(), Vec2(0.5f, 0.5f));

  rich->removeElement(1);
  EXPECT_NEAR(rich->getContentSize().width, labelWidth("Week  is done"), 1.0f);
}

TEST_F(RichTextTest, WrapsAtTheGivenWidth)
{
  RichText* rich = threePieces();
  const float lineHeight = rich->getContentSize().height;
  const float width = labelWidth("Week 12");
  rich->ignoreContentAdaptWithSize(false);
  rich->setContentSize(Size(width, 0));
  EXPECT_FLOAT_EQ(rich->getContentSize().width, width);
  EXPECT_GE(rich->getContentSize().height, 2 * lineHeight);
  for (Node* child : rich->getChildren()) {
    EXPECT_LE(child->getPositionX() + child->getContentSize().width, width + 0.01f);
  }
}

TEST_F(RichTextTest, CharactersWiderThanTheLineEachGetALine)
{
  RichText* rich = RichText::create();
  rich->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "WWW", "Helvetica", 24));
  rich->ignoreContentAdaptWithSize(false);
  rich->setContentSize(Size(2, 0));
  rich->formatText();
  EXPECT_EQ(rich->getChildrenCount(), 3);
}

}  // namespace
