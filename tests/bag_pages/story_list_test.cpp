// The story and comic list: chapter rows that expand into their pages, the detail view over the
// collected pages and the new marks that opening clears.
#include "../bag/BagTestSupport.h"

#include "bag/BagDocumentDramaLayer.h"
#include "bag/MainTitleEntry.h"
#include "bag/SubTitleEntry.h"
#include "ui/DetailLayer.h"
#include "ui/SoundController.h"

#include "PagesTestSupport.h"
#include "StoryFixture.h"
#include "../support/LanguageFolder.h"
#include "../support/PlainApplication.h"

#include <cstdlib>
#include <memory>

using namespace bagtest;
using pagestest::FixtureStories;
USING_NS_CC;

namespace {

using Kind = DocumentChapter::Kind;

class StoryList : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    // Chapter 0: five papers, 1 and 3 not found yet, 0 and 4 new. Chapter 1: nothing found.
    stories.book.push_back(FixtureStories::chapter(
        Kind::Story, true, "The first descent",
        {FixtureStories::page(11, true, true), FixtureStories::page(12, false, false), FixtureStories::page(13, true, false),
         FixtureStories::page(14, false, false), FixtureStories::page(15, true, true)}));
    stories.book.push_back(FixtureStories::chapter(Kind::Story, false, "A side path",
                                                   {FixtureStories::page(21, false, false), FixtureStories::page(22, false, false)}));
    stories.book.push_back(FixtureStories::chapter(Kind::Comic, false, "Comics", {FixtureStories::page(31, true, false)}));
    DocumentStorySource::install(&stories);
  }
  void TearDown() override { DocumentStorySource::install(nullptr); }

  BagDocumentDramaLayer* openList()
  {
    BagDocumentDramaLayer* list = BagDocumentDramaLayer::create();
    if (list) scene->addChild(list);
    driver.step();
    return list;
  }
  DetailLayer* openDetail() const
  {
    for (Node* child : scene->getChildren()) {
      if (auto* detail = dynamic_cast<DetailLayer*>(child)) return detail;
    }
    return nullptr;
  }
  static Vec2 centreOf(Node* node)
  {
    return node->convertToWorldSpace(Vec2(node->getContentSize() / 2));
  }

  FixtureStories stories;
};

TEST_F(StoryList, RowsShowTheirChapterOrQuestionMarks)
{
  BagDocumentDramaLayer* list = openList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getTitles().size(), 3);
  MainTitleEntry* first = list->getTitles().at(0);
  MainTitleEntry* hidden = list->getTitles().at(1);
  EXPECT_EQ(first->getTitleLabel()->getString(), "The first descent");
  EXPECT_TRUE(pagestest::showsFrame(first->getBanner(), "ui_story_banner_mainquest.png"));
  EXPECT_TRUE(first->isNewVisible());
  EXPECT_EQ(hidden->getTitleLabel()->getString(), "???");
  EXPECT_TRUE(pagestest::showsFrame(hidden->getBanner(), "ui_story_banner_secondquest.png"));
  EXPECT_FALSE(hidden->isNewVisible());
  for (SubTitleEntry* sub : hidden->getSubTitles()) {
    EXPECT_EQ(sub->getTitleLabel()->getString(), "??????");
    EXPECT_EQ(sub->getTitleLabel()->getColor(), Color3B(106, 84, 46));
    EXPECT_TRUE(pagestest::showsFrame(sub->getBanner(), "ui_story_banner_subtitle_0.png"));
  }
  SubTitleEntry* found = first->getSubTitles().at(0);
  EXPECT_EQ(found->getTitleLabel()->getString(), "Paper 11");
  EXPECT_EQ(found->getTitleLabel()->getColor(), Color3B(57, 42, 0));
  // A comic page without a line of its own keeps question marks, in the collected look.
  SubTitleEntry* comic = list->getTitles().at(2)->getSubTitles().at(0);
  EXPECT_EQ(comic->getTitleLabel()->getString(), "??????");
  EXPECT_TRUE(pagestest::showsFrame(comic->getBanner(), "ui_story_banner_subtitle_1.png"));
}

// German and Russian titles are drawn at 0.9, a long one shrunk to 410 points wide, and their new
// marks stand just outside a page row's right edge; every other language keeps the plain look
// with the mark centred on the edge.
TEST_F(StoryList, GermanAndRussianTitlesShrinkAndTheirNewMarksStandOutside)
{
  std::unique_ptr<test_support::PlainApplication> app;
  if (!Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  const std::string kept = old ? old : "";
  DocumentChapter longTitle = FixtureStories::chapter(
      Kind::Story, true, "A chapter whose title runs on and on far past the width of its banner",
      {FixtureStories::page(41, true, true)});
  for (const auto& [language, shrinks] : {std::pair{"en", false}, std::pair{"zh", false}, std::pair{"de", true},
                                          std::pair{"ru", true}, std::pair{"ko", false}}) {
    SCOPED_TRACE(language);
    setenv("VORN_LANGUAGE", language, 1);
    const test_support::LanguageFolder folder;
    BagDocumentDramaLayer::loadSheets();  // the rows live in the open list
    MainTitleEntry* chapter = MainTitleEntry::create(&stories.book[0]);
    ASSERT_NE(chapter, nullptr);
    EXPECT_FLOAT_EQ(chapter->getTitleLabel()->getScale(), shrinks ? 0.9f : 1.0f);
    MainTitleEntry* wide = MainTitleEntry::create(&longTitle);
    ASSERT_NE(wide, nullptr);
    if (shrinks) {
      EXPECT_NEAR(wide->getTitleLabel()->getBoundingBox().size.width, 410, 0.5f);
    }
    SubTitleEntry* page = chapter->getSubTitles().at(0);
    const float row = page->getContentSize().width;
    const float mark = page->getNewMark()->getContentSize().width;
    EXPECT_FLOAT_EQ(page->getNewMark()->getPositionX(), shrinks ? row + mark * 0.2f : row - mark / 2);
  }
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

TEST_F(StoryList, TenRowsFitTheViewAndAShortListKeepsItsHeight)
{
  BagDocumentDramaLayer* list = openList();
  const int first = static_cast<int>(list->getTitles().at(0)->getContentSize().height);
  const float view = 10 * first + 9 * 20;
  EXPECT_FLOAT_EQ(list->getScrollView()->getViewSize().height, view);
  EXPECT_FLOAT_EQ(list->getScrollView()->getContentSize().height, view) << "three rows are shorter than the view";
  EXPECT_FLOAT_EQ(list->getTitles().at(0)->getPositionY(), view - 10);
  EXPECT_FLOAT_EQ(list->getTitles().at(1)->getPositionY(), view - 10 - first - 20);
}

TEST_F(StoryList, TouchingAChapterExpandsItAndCollapsesTheOthers)
{
  BagDocumentDramaLayer* list = openList();
  MainTitleEntry* first = list->getTitles().at(0);
  MainTitleEntry* comic = list->getTitles().at(2);
  list->selectMainTitleAtIndex(0);
  EXPECT_TRUE(first->isExpanded());
  EXPECT_TRUE(list->isBusy());
  list->selectMainTitleAtIndex(2);  // still moving: ignored
  EXPECT_FALSE(comic->isExpanded());
  driver.step(20);
  EXPECT_FALSE(list->isBusy());
  EXPECT_EQ(first->getSubTitles().at(4)->getParent(), first);
  // The rows below moved down by the expanded pages.
  const Size expanded = first->getExpandedSize();
  EXPECT_FLOAT_EQ(list->getTitles().at(1)->getPositionY(), first->getPositionY() - expanded.height - 20);
  list->selectMainTitleAtIndex(2);
  EXPECT_TRUE(comic->isExpanded());
  EXPECT_FALSE(first->isExpanded());
  driver.step(20);
  EXPECT_EQ(first->getSubTitles().at(0)->getParent(), nullptr) << "collapsed pages leave the scene";
  list->selectMainTitleAtIndex(2);
  driver.step(20);
  EXPECT_FALSE(comic->isExpanded());
}

TEST_F(StoryList, AnExpandedChapterHangsItsPagesSixteenPointsApart)
{
  BagDocumentDramaLayer* list = openList();
  MainTitleEntry* first = list->getTitles().at(0);
  list->selectMainTitleAtIndex(0);
  driver.step(20);
  const auto& pages = first->getSubTitles();
  ASSERT_EQ(pages.size(), 5u);
  const int rowHeight = static_cast<int>(first->getContentSize().height);
  int y = -16;  // 16 below the banner, which covers the whole row
  int expanded = rowHeight;
  for (ssize_t i = 0; i < pages.size(); ++i) {
    SubTitleEntry* page = pages.at(i);
    EXPECT_FLOAT_EQ(page->getPositionY(), static_cast<float>(y)) << i;
    EXPECT_FLOAT_EQ(page->getPositionX(), first->getContentSize().width / 2) << i;
    EXPECT_EQ(page->getOpacity(), 255) << i;
    const int height = static_cast<int>(page->getContentSize().height);
    y -= 16 + height;
    expanded += height + 16;
  }
  EXPECT_FLOAT_EQ(first->getExpandedSize().height, static_cast<float>(expanded));
  EXPECT_FLOAT_EQ(first->getLayoutSize().height, static_cast<float>(expanded));
}

TEST_F(StoryList, OpeningAPageStartsAmongTheCollectedOnesAndClearsItsMark)
{
  BagDocumentDramaLayer* list = openList();
  MainTitleEntry* first = list->getTitles().at(0);
  list->selectMainTitleAtIndex(0);
  driver.step(20);
  // Paper 15 is at position 4; two papers before it are missing, so it is page 2 of 0, 2, 4.
  SubTitleEntry* last = first->getSubTitles().at(4);
  driver.tap(centreOf(last));
  driver.step();
  DetailLayer* detail = openDetail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->getIndex(), 2);
  ASSERT_EQ(list->getOpenPages()->count(), 3);
  EXPECT_EQ(stories.seen, std::vector<int>{15});
  EXPECT_FALSE(last->isNewVisible());
  EXPECT_TRUE(first->isNewVisible()) << "paper 11 is still new";
  // Paging to the first page clears the chapter's last new paper.
  list->switchPageCallback(0);
  EXPECT_EQ(stories.seen, (std::vector<int>{15, 11}));
  EXPECT_FALSE(first->getSubTitles().at(0)->isNewVisible());
  EXPECT_FALSE(first->isNewVisible());
  // A page that is not new changes nothing.
  list->switchPageCallback(1);
  EXPECT_EQ(stories.seen.size(), 2u);
}

// In the bag the list stands in a tab holder: the viewer still opens on the running scene at 999.
TEST_F(StoryList, APageOpensOnTheRunningSceneAt999)
{
  Node* bag = Node::create();
  Node* holder = Node::create();
  scene->addChild(bag);
  bag->addChild(holder);
  BagDocumentDramaLayer* list = BagDocumentDramaLayer::create();
  ASSERT_NE(list, nullptr);
  holder->addChild(list);
  driver.step();
  list->selectMainTitleAtIndex(0);
  driver.step(20);
  driver.tap(centreOf(list->getTitles().at(0)->getSubTitles().at(0)));
  driver.step();
  for (Node* child : bag->getChildren()) EXPECT_EQ(dynamic_cast<DetailLayer*>(child), nullptr) << "not on the bag";
  DetailLayer* detail = openDetail();
  ASSERT_NE(detail, nullptr) << "the viewer on the running scene";
  EXPECT_EQ(detail->getLocalZOrder(), 999);
}

// The cover strips lie over the list's two ends: the bottom one 10 below the view's base, the top
// one 10 above its top, both centred on the view.
TEST_F(StoryList, TheCoverStripsLieTenOutsideTheViewsEnds)
{
  BagDocumentDramaLayer* list = openList();
  auto* view = list->getScrollView();
  Sprite* bottom = nullptr;
  Sprite* top = nullptr;
  for (Node* child : list->getChildren()) {
    auto* strip = dynamic_cast<Sprite*>(child);
    if (pagestest::showsFrame(strip, "ui_document_cover_bottom.png")) bottom = strip;
    if (pagestest::showsFrame(strip, "ui_document_cover_top.png")) top = strip;
  }
  ASSERT_TRUE(bottom && top);
  const float height = view->getViewSize().height;
  EXPECT_EQ(bottom->getPosition(), view->getPosition() - Vec2(0, 10));
  EXPECT_EQ(top->getPosition(), view->getPosition() + Vec2(0, height + 10));
  EXPECT_EQ(bottom->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(top->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_GT(list->getChildren().getIndex(top), list->getChildren().getIndex(view)) << "drawn over the list";
  EXPECT_GT(list->getChildren().getIndex(bottom), list->getChildren().getIndex(view));
}

TEST_F(StoryList, AMissingPageOpensNothingButANearMissCounts)
{
  BagDocumentDramaLayer* list = openList();
  MainTitleEntry* first = list->getTitles().at(0);
  list->selectMainTitleAtIndex(0);
  driver.step(20);
  driver.tap(centreOf(first->getSubTitles().at(1)));
  driver.step();
  EXPECT_EQ(openDetail(), nullptr);
  SubTitleEntry* found = first->getSubTitles().at(0);
  const Vec2 corner = found->convertToWorldSpace(Vec2(0, found->getContentSize().height / 2));
  driver.tap(corner - Vec2(6, 0));  // 6 points left of the row
  driver.step();
  EXPECT_NE(openDetail(), nullptr);
}

// A chapter touch clicks, unless the rows are still moving (0.15 s).
TEST_F(StoryList, AChapterTouchClicksButNotWhileTheRowsMove)
{
  BagDocumentDramaLayer* list = openList();
  EXPECT_FLOAT_EQ(list->getScrollView()->getPositionY(), 230.0f);
  static std::vector<int> sounds;
  sounds.clear();
  SoundController::setRequestListener([](int sound) { sounds.push_back(sound); });
  list->selectMainTitleAtIndex(0);
  driver.step(6);  // 0.1 s
  list->selectMainTitleAtIndex(2);
  EXPECT_TRUE(list->isBusy());
  driver.step(6);
  EXPECT_FALSE(list->isBusy());
  SoundController::setRequestListener({});
  EXPECT_EQ(sounds, std::vector<int>{140});
}

// Twelve chapters outgrow the ten-row view: the list opens at its top. Expanding the last one
// enlarges the container first with the rows kept in place on screen; collapsing it shrinks the
// container when the moves end and shows the list's bottom, every row sliding down meanwhile.
TEST_F(StoryList, TheLastChapterGrowsTheListInPlaceAndShrinksItToItsBottom)
{
  stories.book.clear();
  for (int i = 0; i < 12; ++i) {
    stories.book.push_back(FixtureStories::chapter(Kind::Story, true, "Chapter " + std::to_string(i),
                                                   {FixtureStories::page(100 + 2 * i, true, false),
                                                    FixtureStories::page(101 + 2 * i, true, false)}));
  }
  BagDocumentDramaLayer* list = openList();
  ASSERT_EQ(list->getTitles().size(), 12);
  extension::ScrollView* view = list->getScrollView();
  const int row = static_cast<int>(list->getTitles().at(0)->getContentSize().height);
  const float shown = 10 * row + 9 * 20;
  const float total = 12 * (row + 20);
  EXPECT_FLOAT_EQ(view->getContentSize().height, total);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, shown - total) << "the top row shows";

  MainTitleEntry* last = list->getTitles().at(11);
  const Vec2 firstOnScreen = list->getTitles().at(0)->convertToWorldSpace(Vec2::ZERO);
  list->selectMainTitleAtIndex(11);
  const float grown = 11 * (row + 20) + static_cast<int>(last->getExpandedSize().height) + 20;
  ASSERT_GT(grown, total);
  EXPECT_FLOAT_EQ(view->getContentSize().height, grown) << "enlarged before the rows move";
  EXPECT_FLOAT_EQ(view->getContentOffset().y, shown - total - (grown - total));
  EXPECT_EQ(list->getTitles().at(0)->convertToWorldSpace(Vec2::ZERO), firstOnScreen) << "the rows keep their place";
  driver.step(20);
  EXPECT_FLOAT_EQ(last->getPositionY(), grown - 10 - 11 * (row + 20));

  list->selectMainTitleAtIndex(11);
  EXPECT_FLOAT_EQ(view->getContentSize().height, grown) << "shrunk only when the moves end";
  driver.step(4);
  const float sliding = list->getTitles().at(0)->getPositionY();
  EXPECT_LT(sliding, grown - 10) << "the rows above slide down by the lost height with the last one";
  EXPECT_GT(sliding, total - 10);
  driver.step(16);
  EXPECT_FLOAT_EQ(view->getContentSize().height, total);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.0f) << "the list's bottom shows";
  EXPECT_FLOAT_EQ(last->getPositionY(), total - 10 - 11 * (row + 20));
}

TEST_F(StoryList, AStoreWithoutChaptersMakesNoList)
{
  stories.book.clear();
  EXPECT_EQ(BagDocumentDramaLayer::create(), nullptr);
}

}  // namespace
