/*
 * Opens the help layer for various types and checks which texts it picks, how its text is scrolled
 * at first and which touches close it. The text choice is tested through static functions without
 * a scene, while the panel cases open a layer and drive it with injected touches. Race texts come
 * from a replaceable provider that is shared by all help layers, so a case that needs a certain
 * text sets it before opening. Whether a help is open is judged by its having a parent node.
 */
#include "ui/HelperLayer.h"

#include "ToolkitTestSupport.h"
#include "ui/LocalString.h"

#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class HelpPanelTest : public ToolkitSceneTest {
 public:
  // Returns after twenty steps, so that the cases read and touch a panel that has had time to
  // settle.
  HelperLayer* open(HELPER_LAYER_TYPE type)
  {
    FileUtils::getInstance()->addSearchPath("ResourcesEN");
    LocalString::reset();  // read with that folder, whatever an earlier case loaded
    HelperLayer* help = HelperLayer::create(type);
    scene->addChild(help, 999);
    driver.step(20);
    return help;
  }

  // The child must exist and be a label, as the cast is not checked.
  std::string text(HelperLayer* help, const char* name) const
  {
    return static_cast<Label*>(help->getPanel()->getChildByName(name))->getString();
  }

  bool isOpen(HelperLayer* help) const { return help->getParent() != nullptr; }

  // Outside the panel area (the top band of the screen) and inside it (the centre).
  const Vec2 outside{320, 1100};
  const Vec2 inside{320, 568};
};

TEST(HelpTexts, TypesChooseTheirTexts)
{
  EXPECT_EQ(HelperLayer::textsFor(HELPER_PET_EXPLORE), std::make_pair(std::string("731048"), std::string("731047")));
  EXPECT_EQ(HelperLayer::textsFor(HELPER_BINGO).second, "5193532");
  // A type without texts of its own falls back to the same id for both title and text.
  EXPECT_EQ(HelperLayer::textsFor(33), std::make_pair(std::string("731048"), std::string("731048")));
  // The provider is called with the race number that belongs to the type, 200 or 700 here, and
  // what it returns is used as it is.
  HelperLayer::setRaceTexts([](int race) { return std::make_pair("race " + std::to_string(race), std::string("s")); });
  EXPECT_EQ(HelperLayer::textsFor(HELPER_RACE_200).first, "race 200");
  EXPECT_EQ(HelperLayer::textsFor(HELPER_RACE_700).first, "race 700");
  HelperLayer::setRaceTexts([](int) { return std::make_pair(std::string("name"), std::string()); });
  EXPECT_EQ(HelperLayer::textsFor(HELPER_RACE_200), std::make_pair(std::string("name"), std::string()))
      << "a race without a story keeps its name over an empty text";
  // Only a pair with both parts empty counts as a missing race and takes the fallback; the case
  // above, with a name but no story, does not.
  HelperLayer::setRaceTexts([](int) { return std::make_pair(std::string(), std::string()); });
  {
    const cocos2d::testing::LogAllowance missing("race 400 not found");
    EXPECT_EQ(HelperLayer::textsFor(HELPER_RACE_400), std::make_pair(std::string("731048"), std::string("731048")))
        << "a race the table lacks";
  }
  // The provider is static, so it would otherwise stay in force for later cases.
  HelperLayer::setRaceTexts(nullptr);
}

TEST_F(HelpPanelTest, ShortTextFillsTheViewFromItsTop)
{
  HelperLayer* help = open(HELPER_PET_EXPLORE);
  EXPECT_EQ(text(help, "title"), "Help");
  // A text shorter than the view gets a content height equal to the view's, which keeps it at the
  // top with nothing to scroll.
  EXPECT_FLOAT_EQ(help->getContentHeight(), help->getScrollView()->getViewSize().height);
  EXPECT_FLOAT_EQ(help->getPanel()->getScale(), 1.0f);
  saveScreenshot("help_panel");
}

TEST_F(HelpPanelTest, LongTextOpensScrolledToItsTop)
{
  // Forty lines are meant to outgrow the view; the assertion on the heights below confirms it
  // before the offset is checked.
  HelperLayer::setRaceTexts([](int) {
    std::string story;
    for (int line = 0; line < 40; ++line) {
      story += "A long story line.\n";
    }
    return std::make_pair(std::string("Race"), story);
  });
  HelperLayer* help = open(HELPER_RACE_300);
  auto* view = help->getScrollView();
  ASSERT_GT(help->getContentHeight(), view->getViewSize().height);
  // With a view of 400 and a text of 1000 the offset would be -600, which lines up the upper edge
  // of the text with that of the view.
  EXPECT_FLOAT_EQ(view->getContentOffset().y, view->getViewSize().height - help->getContentHeight());
}

TEST_F(HelpPanelTest, OnlyATapOutsideThePanelCloses)
{
  HelperLayer* help = open(HELPER_TASK);
  driver.tap(inside);
  driver.step(20);
  EXPECT_TRUE(isOpen(help));

  driver.touchDown(inside);
  driver.touchUp(outside);
  driver.step(20);
  EXPECT_TRUE(isOpen(help)) << "a touch that began inside";

  driver.touchDown(outside);
  // The finger moves 12 points away and is then lifted where it began, so start and end alone
  // would look like a tap. The layer has to remember the movement in between.
  driver.touchMove(outside + Vec2(12, 0));
  driver.touchUp(outside);
  driver.step(20);
  EXPECT_TRUE(isOpen(help)) << "a touch that moved 10 points or more";

  driver.pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
  driver.step(20);
  EXPECT_TRUE(isOpen(help)) << "the back key";

  // Closing takes the help off the scene and could free it; the extra reference keeps it readable
  // for the check that follows.
  help->retain();
  driver.tap(outside);
  driver.step(20);
  EXPECT_FALSE(isOpen(help));
  help->release();
}

// The panel area that keeps the help open starts 30 points inside the panel's lower left corner
// and is 514 x 544; a tap a point past any of its edges closes the help, a point within does not.
TEST_F(HelpPanelTest, TheCloseAreaEndsAtThePanelsInnerRectangle)
{
  const Size win = Director::getInstance()->getWinSize();
  // This first help is opened only to measure the panel; the loop clears it away before its first
  // tap.
  const Size panel = open(HELPER_TASK)->getPanel()->getContentSize();
  // The panel is centred in the window, so half its width is taken from the centre to reach its
  // left edge. In a window 640 wide, a panel of 574 would give 320 - 287 + 30 = 63 and a right
  // limit of 577.
  const float left = win.width / 2 - panel.width / 2 + 30;
  const float bottom = win.height / 2 - panel.height / 2 + 30;
  const float right = left + 514;
  const float top = bottom + 544;
  const float midX = (left + right) / 2;
  const float midY = (bottom + top) / 2;
  // The text's scroll view reaches past the area's right edge and takes taps there: the right
  // edge is probed above it.
  const float aboveText = top - 5;
  struct Case {
    Vec2 point;
    bool staysOpen;
  };
  // The taps come in pairs, one point to either side of each edge, so a limit that is off by more
  // than a point fails one of them.
  for (const Case& tap : {Case{{left + 1, midY}, true}, Case{{left - 1, midY}, false}, Case{{right - 1, aboveText}, true},
                          Case{{right + 1, aboveText}, false}, Case{{midX, bottom + 1}, true}, Case{{midX, bottom - 1}, false},
                          Case{{midX, top - 1}, true}, Case{{midX, top + 1}, false}}) {
    SCOPED_TRACE(::testing::Message() << tap.point.x << "," << tap.point.y);
    // A tap that leaves the help open would otherwise leave a layer behind to receive the next
    // round's touch.
    scene->removeAllChildren();
    HelperLayer* help = open(HELPER_TASK);
    help->retain();
    driver.tap(tap.point);
    driver.step(20);
    EXPECT_EQ(isOpen(help), tap.staysOpen);
    help->release();
  }
}

}  // namespace
