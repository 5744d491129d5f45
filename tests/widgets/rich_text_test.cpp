/*
 * Checks how rich text is sized and broken into lines, by looking at the labels it creates as
 * children. Expected widths are measured with a plain label in the same font and size, so the
 * tests do not depend on the metrics of the installed font. By default the text is one line, as
 * wide as its content; calling ignoreContentAdaptWithSize(false) and then setting a size makes it
 * wrap at that width. The pieces helper forces a layout and returns the label strings, which shows
 * where the lines were cut.
 */
#include "cocos2d/ui/RichText.h"

#include "cocos2d/label/Label.h"
#include "cocos2d/ui/RichElementText.h"

#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    // Three separate elements, the middle one in another colour, so they stay separate labels that
    // have to be placed edge to edge.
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
  // Removing "12" leaves the space at the end of "Week " and the one at the start of " is done",
  // hence the two spaces in the measured text.
  EXPECT_NEAR(rich->getContentSize().width, labelWidth("Week  is done"), 1.0f);
}

TEST_F(RichTextTest, WrapsAtTheGivenWidth)
{
  RichText* rich = threePieces();
  const float lineHeight = rich->getContentSize().height;
  const float width = labelWidth("Week 12");
  rich->ignoreContentAdaptWithSize(false);
  // Only the width is a limit. The height of 0 is replaced by that of the laid out lines, as the
  // check for at least two line heights shows.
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
  // Two points are narrower than one W, so no character ever fits. Each must still be placed on a
  // line of its own, giving three labels; a layout that waited for room would never end.
  rich->setContentSize(Size(2, 0));
  rich->formatText();
  EXPECT_EQ(rich->getChildrenCount(), 3);
}

// The texts of a wrapped rich text's labels, line by line in their order.
std::vector<std::string> pieces(RichText* rich)
{
  rich->formatText();
  std::vector<std::string> out;
  // The cast holds because these tests push only text elements, whose children are labels.
  for (Node* child : rich->getChildren()) out.push_back(static_cast<Label*>(child)->getString());
  return out;
}

TEST_F(RichTextTest, WordsWrapWholeAndIdeographsBetweenAnyTwo)
{
  RichText* words = RichText::create();
  words->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "alpha beta gamma", "Helvetica", 24));
  words->ignoreContentAdaptWithSize(false);
  // There is room for "alpha " and two more letters, so cutting "beta" would be possible; it moves
  // down whole instead. The space stays with the word before it.
  words->setContentSize(Size(labelWidth("alpha be"), 0));
  EXPECT_EQ(pieces(words), (std::vector<std::string>{"alpha ", "beta ", "gamma"}));

  // A word that starts a piece and does not fit after the last one moves whole to the next line.
  RichText* moved = RichText::create();
  moved->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "Week ", "Helvetica", 24));
  moved->pushBackElement(RichElementText::create(1, Color3B(201, 0, 0), 255, "twelve", "Helvetica", 24));
  moved->ignoreContentAdaptWithSize(false);
  moved->setContentSize(Size(labelWidth("Week tw"), 0));
  ASSERT_EQ(pieces(moved), (std::vector<std::string>{"Week ", "twelve"}));
  EXPECT_FLOAT_EQ(moved->getChildren().at(1)->getPositionX(), 0) << "at the start of the second line";

  RichText* ideographs = RichText::create();
  ideographs->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "龙之守护者", "Helvetica", 24));
  ideographs->ignoreContentAdaptWithSize(false);
  // Three characters fit and a fourth does not. The extra point keeps rounding from pushing the
  // third one out.
  ideographs->setContentSize(Size(labelWidth("龙之守") + 1, 0));
  EXPECT_EQ(pieces(ideographs), (std::vector<std::string>{"龙之守", "护者"}));

  // A full stop that would start a line takes the character before it along.
  RichText* stop = RichText::create();
  stop->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "龙之守。", "Helvetica", 24));
  stop->ignoreContentAdaptWithSize(false);
  stop->setContentSize(Size(labelWidth("龙之守") + 1, 0));
  // Three characters would fit on the first line, but then the full stop would open the second, so
  // only two stay.
  EXPECT_EQ(pieces(stop), (std::vector<std::string>{"龙之", "守。"}));
}

}  // namespace
