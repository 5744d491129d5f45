// The documents page of the bag: its three tabs and the one page shown under the chosen tab.
#include "../bag/BagTestSupport.h"

#include "bag/BagDocumentLayer.h"
#include "bag/BagDocumentMonstersLayer.h"
#include "bag/BagRootLayer.h"
#include "bag/DocumentStorySource.h"
#include "ui/SoundController.h"

#include "PagesTestSupport.h"

using namespace bagtest;
// Opens the bag on its documents tab and presses the tab items directly, then checks which page
// exists, which tab is disabled, which sounds were requested and where the items stand. The
// fixture starts each case with no story source installed, so the story tab has nothing to show.
// The getters are read again after each press, because a press replaces the page behind them.
USING_NS_CC;

namespace {

class DocumentTabs : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    // The installed source is shared by the whole process, so it is cleared before the bag opens
    // and no case depends on what an earlier one left there.
    DocumentStorySource::install(nullptr);
    bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
    driver.step(2);
    bag->selectTab(BagRootLayer::kTabDocument);
    documents = dynamic_cast<BagDocumentLayer*>(bag->getPage());
    // A fatal failure in SetUp keeps the test body from running, so the cases can use documents
    // without checking it.
    ASSERT_NE(documents, nullptr);
  }
  // Counts the page getters that are not null. 1 means the tab before was cleaned up, 2 would mean
  // an old page stayed behind, and 0 is expected only where the story area is empty.
  int shownPages() const
  {
    return (documents->getRewardPage() ? 1 : 0) + (documents->getStoryPage() ? 1 : 0) + (documents->getMonstersPage() ? 1 : 0);
  }

  BagRootLayer* bag = nullptr;
  BagDocumentLayer* documents = nullptr;
};

TEST_F(DocumentTabs, ThePageOpensOnTheRewardTab)
{
  ASSERT_NE(documents->getRewardPage(), nullptr);
  EXPECT_EQ(documents->getRewardPage()->getParent(), documents);
  EXPECT_EQ(shownPages(), 1);
  EXPECT_FALSE(documents->getRewardTab()->isEnabled());
  EXPECT_TRUE(documents->getStoryTab()->isEnabled());
  EXPECT_TRUE(documents->getMonsterTab()->isEnabled());
  EXPECT_TRUE(pagestest::showsFrame(documents->getRewardTab()->getDisabledImage(), "ui_document_tab_reward_2.png"));
}

TEST_F(DocumentTabs, EachTabReplacesThePageBeforeIt)
{
  struct Step {
    MenuItemSprite* tab;
    // A function rather than a stored pointer, since the page exists only after its tab was
    // pressed.
    std::function<Layer*()> page;
  };
  // The monster tab comes first because the reward tab is already chosen and disabled, and
  // activate() does nothing on a disabled item. Its second turn checks that a page can be built
  // again after it was replaced.
  const std::vector<Step> steps = {
      {documents->getMonsterTab(), [this] { return documents->getMonstersPage(); }},
      {documents->getRewardTab(), [this] { return documents->getRewardPage(); }},
      {documents->getMonsterTab(), [this] { return documents->getMonstersPage(); }},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].tab->activate();
    driver.step();
    EXPECT_NE(steps[i].page(), nullptr) << i;
    EXPECT_EQ(shownPages(), 1) << i;
    EXPECT_FALSE(steps[i].tab->isEnabled()) << "the chosen tab cannot be pressed again, step " << i;
  }
  EXPECT_NE(dynamic_cast<BagDocumentMonstersLayer*>(documents->getMonstersPage()), nullptr);
}

TEST_F(DocumentTabs, WithoutTheStoryStoresTheStoryAreaStaysEmpty)
{
  // What is installed now is put back at the end. The checks in between are EXPECTs, which do not
  // leave the test, so the restoring line is reached even when one fails.
  DocumentStorySource* stores = DocumentStorySource::installed();
  DocumentStorySource::install(nullptr);
  const size_t children = documents->getChildrenCount();
  driver.clearLog();
  documents->getStoryTab()->activate();
  driver.step();
  EXPECT_EQ(documents->getStoryPage(), nullptr);
  EXPECT_EQ(shownPages(), 0);
  EXPECT_EQ(documents->getChildrenCount(), children - 1) << "the reward page went and nothing took its place";
  EXPECT_TRUE(driver.logContains("the story and comic list is empty"));
  DocumentStorySource::install(stores);
  documents->getRewardTab()->activate();
  EXPECT_EQ(shownPages(), 1);
}

// The tabs stand above every page; each choice clicks once, the story tab included, and leaves only
// the chosen tab disabled; a press without a sender only clicks.
TEST_F(DocumentTabs, TheTabsStandAboveThePagesAndEachChoiceClicksOnce)
{
  for (MenuItemSprite* tab : {documents->getRewardTab(), documents->getStoryTab(), documents->getMonsterTab()}) {
    EXPECT_EQ(tab->getParent()->getLocalZOrder(), 999);
  }
  std::vector<int> sounds;
  // The listener holds a reference to the local vector, so it has to be removed before the test
  // returns.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  documents->getStoryTab()->activate();
  EXPECT_EQ(sounds, std::vector<int>{140});
  EXPECT_TRUE(documents->getRewardTab()->isEnabled());
  EXPECT_FALSE(documents->getStoryTab()->isEnabled());
  EXPECT_TRUE(documents->getMonsterTab()->isEnabled());
  const size_t children = documents->getChildrenCount();
  cocos2d::Layer* story = documents->getStoryPage();
  documents->onTabSelected(nullptr);
  SoundController::setRequestListener({});
  EXPECT_EQ(sounds, (std::vector<int>{140, 140}));
  EXPECT_EQ(documents->getStoryPage(), story) << "a press without a sender changes nothing else";
  EXPECT_EQ(documents->getChildrenCount(), children);
  EXPECT_FALSE(documents->getStoryTab()->isEnabled());
}

// Neighbouring tabs leave 20 points between their edges. With a story tab 200 wide and a reward
// tab 180 wide, the reward centre lies 100 + 90 + 20 = 210 left of the middle. All three heights
// come from the story tab, so the centres share one line even if the images differ in height.
TEST_F(DocumentTabs, TheRowIsCentredOnTheStoryTabAboveTheBottomBanner)
{
  const auto centre = [](MenuItemSprite* tab) { return tab->getParent()->getPosition(); };
  const float banner = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_package_bottom.png")->getOriginalSize().height;
  const Size story = documents->getStoryTab()->getNormalImage()->getContentSize();
  const Size reward = documents->getRewardTab()->getNormalImage()->getContentSize();
  const Size monster = documents->getMonsterTab()->getNormalImage()->getContentSize();
  const float width = Director::getInstance()->getWinSize().width;
  EXPECT_EQ(centre(documents->getStoryTab()), Vec2(width / 2, banner + story.height / 2 + 20));
  EXPECT_EQ(centre(documents->getRewardTab()), Vec2(width / 2 - story.width / 2 - reward.width / 2 - 20, banner + story.height / 2 + 20));
  EXPECT_EQ(centre(documents->getMonsterTab()), Vec2(width / 2 + story.width / 2 + monster.width / 2 + 20, banner + story.height / 2 + 20));
}

// A screen that shows only part of the design height has a visible origin above 0: the tabs and
// the page move up by its y.
TEST_F(DocumentTabs, TheTabsAndThePageRiseByTheVisibleOrigin)
{
  GLView* view = Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  const Size design = view->getDesignResolutionSize();
  const Size frame = view->getFrameSize();
  const ResolutionPolicy policy = view->getResolutionPolicy();
  // The frame size goes first because setDesignResolutionSize computes the scale from it. The
  // width still fits at scale 1, which NO_BORDER keeps as the larger scale, so 136 points of
  // height are cut off, half at each end, and the visible origin lies at y = 68.
  view->setFrameSize(design.width, design.height - 136);
  view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::NO_BORDER);
  const float oy = Director::getInstance()->getVisibleOrigin().y;
  auto* page = BagDocumentLayer::create();
  if (page) scene->addChild(page);
  // The view is restored before the first assertion that follows, since a failed ASSERT leaves the
  // test at once and later cases would run with the short screen.
  view->setFrameSize(frame.width, frame.height);
  view->setDesignResolutionSize(design.width, design.height, policy);
  ASSERT_NE(page, nullptr);
  ASSERT_GT(oy, 0) << "the case tells the origin from none";
  const float banner = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_banner_package_bottom.png")->getOriginalSize().height;
  const float storyHeight = page->getStoryTab()->getNormalImage()->getContentSize().height;
  EXPECT_FLOAT_EQ(page->getStoryTab()->getParent()->getPositionY(), banner + storyHeight / 2 + 20 + oy);
  ASSERT_NE(page->getRewardPage(), nullptr);
  EXPECT_FLOAT_EQ(page->getRewardPage()->getPositionY(), oy);
  EXPECT_FLOAT_EQ(page->getRewardPage()->getPositionX(), 0);
}

}  // namespace
