#include "ui/HelperLayer.h"

#include "ToolkitTestSupport.h"
#include "ui/LocalString.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class HelpPanelTest : public ToolkitSceneTest {
 public:
  HelperLayer* open(HELPER_LAYER_TYPE type)
  {
    FileUtils::getInstance()->addSearchPath("ResourcesEN");
    LocalString::reset();  // read with that folder, whatever an earlier case loaded
    HelperLayer* help = HelperLayer::create(type);
    scene->addChild(help, 999);
    driver.step(20);
    return help;
  }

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
  EXPECT_EQ(HelperLayer::textsFor(33), std::make_pair(std::string("731048"), std::string("731048")));
  HelperLayer::setRaceTexts([](int race) { return std::make_pair("race " + std::to_string(race), std::string("s")); });
  EXPECT_EQ(HelperLayer::textsFor(HELPER_RACE_200).first, "race 200");
  EXPECT_EQ(HelperLayer::textsFor(HELPER_RACE_700).first, "race 700");
  HelperLayer::setRaceTexts([](int) { return std::make_pair(std::string("name"), std::string()); });
  EXPECT_EQ(HelperLayer::textsFor(HELPER_RACE_200), std::make_pair(std::string("731048"), std::string("731048")))
      << "a race without a story";
}

TEST_F(HelpPanelTest, ShortTextFillsTheViewFromItsTop)
{
  HelperLayer* help = open(HELPER_PET_EXPLORE);
  EXPECT_EQ(text(help, "title"), "Help");
  EXPECT_FLOAT_EQ(help->getContentHeight(), help->getScrollView()->getViewSize().height);
  EXPECT_FLOAT_EQ(help->getPanel()->getScale(), 1.0f);
  saveScreenshot("help_panel");
}

TEST_F(HelpPanelTest, LongTextOpensScrolledToItsTop)
{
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
  driver.touchMove(outside + Vec2(12, 0));
  driver.touchUp(outside);
  driver.step(20);
  EXPECT_TRUE(isOpen(help)) << "a touch that moved 10 points or more";

  driver.pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
  driver.step(20);
  EXPECT_TRUE(isOpen(help)) << "the back key";

  help->retain();
  driver.tap(outside);
  driver.step(20);
  EXPECT_FALSE(isOpen(help));
  help->release();
}

}  // namespace
