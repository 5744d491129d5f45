// The notice board's achievement page as a player sees it, in English and Chinese: tiles, the
// detail banner, and collecting a reward once.
#include "AchievementTestSupport.h"
#include "cocos2d/testing/LogGuard.h"

#include "../support/ScreenCheck.h"
#include "data/HeaderStringConstants.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "services/AnalyticsSink.h"
#include "quests/AchieveView.h"
#include "quests/AchievementLayer.h"
#include "quests/NotesRootLayer.h"
#include "state/GameController.h"

#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <rapidjson/document.h>

using namespace achievetest;
// Runs the notice board's achievement page once per language and checks what it shows and what it
// pays. The fixture's SetUp leaves one achievement reached but uncollected, so a reward is waiting
// when a test body begins. Most tests then open the board, switch to its achievement tab and work
// on the page, by index, by tap or by pressing the collect button. Results are read back from the
// page's getters, from nodes found by name, from the game's balances, from the database and from
// drawn pixels. The goal has to be lowered before the data is reloaded and counted, and the board
// has to be stepped before its page is used.
USING_NS_CC;

namespace {

// The achievement SetUp brings to its goal. Tests turn its list position into an index without
// checking for -1, so the id has to be one that the page lists.
constexpr int kReached = 206001;

class AchievementScreen : public AchievementTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale is chosen before the strings are reset and before the base set-up, so text loaded
    // from here on belongs to the language under test.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    AchievementTest::SetUp();
    // A goal of 1 has to be in place before the reload and the count that follow, so that the
    // count is measured against it. The reward itself stays uncollected.
    setGoal(kReached, 1);
    achievements()->reloadData(false);
    achievements()->countAchievementGroup206();
    driver.step(400);  // the banner has played
  }
  void TearDown() override
  {
    AchievementTest::TearDown();
    LocalString::reset();
  }
  // Puts a new board in the scene and returns its achievement page. The badge is checked before
  // the tab is switched, while the reward is still due. That check does not stop the test, and
  // callers assert that the returned page is not null before using it.
  AchievementLayer* openPage()
  {
    NotesRootLayer* board = NotesRootLayer::create();
    scene->addChild(board, 999);
    driver.step(30);
    EXPECT_TRUE(board->hasBadge(false)) << "a reward waits";
    board->switchMenu(NotesRootLayer::kAchievementTab);
    driver.step(5);
    return board->getAchievementLayer();
  }
  // Gives the position in the page's list, which is what selectIndex and getSelectedIndex work
  // with, not the achievement id. An id that is not listed gives -1.
  static int indexOf(AchievementLayer* page, int id)
  {
    for (size_t i = 0; i < page->getAchievements().size(); ++i) {
      if (page->getAchievements()[i]->id == id) return static_cast<int>(i);
    }
    return -1;
  }
  // A member rather than a local of SetUp, so it exists before SetUp runs and is destroyed only
  // after TearDown has finished.
  AppDelegate app;
  static std::string statusOf(AchievementLayer* page)
  {
    auto* label = dynamic_cast<Label*>(page->getDetailBanner()->getChildByName("DetailStatus"));
    return label ? label->getString() : std::string("<none>");
  }
};

TEST_P(AchievementScreen, ThePageListsEveryAchievementInRowsOfThreeAndShowsTheTouchedOne)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  const int count = static_cast<int>(page->getAchievements().size());
  EXPECT_EQ(count, static_cast<int>(achievements()->getAchievementDict(false).size()));
  // Adding 2 before dividing by three rounds up: 7 achievements need 9 / 3 = 3 rows, while 6 need
  // 8 / 3 = 2.
  EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), (count + 2) / 3);
  // The strict comparison asks for ascending ids and also rules out the same id appearing twice.
  for (int i = 1; i < count; ++i) EXPECT_LT(page->getAchievements()[i - 1]->id, page->getAchievements()[i]->id);
  EXPECT_EQ(page->getShownPoints(), 0);
  EXPECT_TRUE(page->getDetailBanner()->getChildren().empty()) << "nothing touched yet";
  // An unreached one shows its progress as a fraction.
  const int open = indexOf(page, 205001);
  page->selectIndex(open);
  const AchieveEntity* floors = page->getAchievements()[static_cast<size_t>(open)];
  // With a goal of 10 the status reads as the localized caption followed by 0/10.
  EXPECT_EQ(statusOf(page), LocalString::getLocalString("512008") + "0/" + std::to_string(floors->goal));
  EXPECT_EQ(driver.findNode("CollectButton"), nullptr);
  // The reached one: its tile is the finished banner with the reward mark, and a collect button.
  page->selectIndex(indexOf(page, kReached));
  EXPECT_NE(driver.findNode("CollectButton"), nullptr);
  driver.step(2);
  test_support::checkShot(driver, "achievement_page", GetParam().code, 10);
}

// The detail banner under the list is a board of its own on the notice board: along its four sides
// the band just inside it is plainly set off from the board just outside.
TEST_P(AchievementScreen, TheDetailBannerStandsOutOfTheBoardUnderTheList)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  page->selectIndex(indexOf(page, kReached));
  driver.step(2);
  Node* banner = page->getDetailBanner();
  ASSERT_NE(banner, nullptr);
  // The banner's own rectangle starts at its local origin. The transform carries it through the
  // parents' positions and scales, giving the world box from which the pixel positions below are
  // taken.
  const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, banner->getContentSize()), banner->getNodeToWorldAffineTransform());
  EXPECT_LT(box.getMaxY(), page->getTable()->getPositionY()) << "the banner lies under the list";
  // Along the sides, a rim within four points inside the edge sets each place off from the board six
  // points outside it.
  int points = 0, setOff = 0;
  // Compares one outside pixel with up to five inside ones, at depths 0 to 4 from the edge, and
  // stops at the first that differs enough. The three channel differences are summed: 40 + 30 + 25
  // = 95 passes the limit of 90, though no single channel comes near it.
  const auto compare = [&](const Vec2& edge, const Vec2& inward, const Vec2& out) {
    const Color4B b = driver.readPixel(out);
    bool differs = false;
    for (int d = 0; d <= 4 && !differs; ++d) {
      const Color4B a = driver.readPixel(edge + inward * static_cast<float>(d));
      differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90;
    }
    ++points;
    setOff += differs;
  };
  // Starting and ending 30 points from the corners keeps them out of the sample. For a box from x
  // = 100 to x = 400 this visits 130 to 367 in steps of 3, which is 80 columns and 160
  // comparisons.
  for (float x = box.getMinX() + 30; x < box.getMaxX() - 30; x += 3) {
    compare(Vec2(x, box.getMinY()), Vec2(0, 1), Vec2(x, box.getMinY() - 6));
    // The maximum edge lies just past the last row of the box, so the inside samples start one
    // point back from it.
    compare(Vec2(x, box.getMaxY() - 1), Vec2(0, -1), Vec2(x, box.getMaxY() + 6));
  }
  for (float y = box.getMinY() + 30; y < box.getMaxY() - 30; y += 3) {
    compare(Vec2(box.getMinX(), y), Vec2(1, 0), Vec2(box.getMinX() - 6, y));
    compare(Vec2(box.getMaxX() - 1, y), Vec2(-1, 0), Vec2(box.getMaxX() + 6, y));
  }
  // Integer form of more than 80 percent: of 100 points at least 81 must stand out, since 80 gives
  // 800 > 800. An empty sample fails too, because 0 > 0 is false.
  EXPECT_GT(setOff * 10, points * 8) << "only " << setOff << " of " << points << " points of the banner's rim stand out of the board";
}

TEST_P(AchievementScreen, ATappedTileIsSelectedAndShown)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  extension::TableView* list = page->getTable();
  extension::TableViewCell* row = list->cellAtIndex(0);
  ASSERT_NE(row, nullptr);
  // The tile's position is relative to its row, so the row converts it to the world point that is
  // tapped. Tag 2 is the middle tile of the three.
  const Vec2 at = row->convertToWorldSpace(row->getChildByTag(2)->getPosition());
  driver.tap(at);
  driver.step();
  // The middle tile of row r is entry 3 r + 1.
  const int index = 3 * static_cast<int>(row->getIdx()) + 1;
  EXPECT_EQ(page->getSelectedIndex(), index);
  ASSERT_NE(page->getDetailBanner(), nullptr);
  EXPECT_FALSE(page->getDetailBanner()->getChildren().empty()) << "the banner shows the tapped achievement";
  // The row is fetched again instead of reusing the pointer from before the tap, so the check
  // holds even if selecting made the table replace its cells.
  extension::TableViewCell* again = list->cellAtIndex(0);
  ASSERT_NE(again, nullptr);
  auto* chosen = dynamic_cast<AchieveView*>(again->getChildByTag(2));
  ASSERT_NE(chosen, nullptr);
  EXPECT_NE(chosen->getSelectEffect(), nullptr);
  // The neighbour in the same row must stay unmarked, which shows that the effect belongs to the
  // tile and not to the row.
  EXPECT_EQ(dynamic_cast<AchieveView*>(again->getChildByTag(1))->getSelectEffect(), nullptr);
}

TEST_P(AchievementScreen, TheScrollThumbFollowsTheList)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  extension::TableView* list = page->getTable();
  // Thumb: at the top it touches the bar's top, at the bottom its lower edge the bar's bottom.
  Sprite* bar = page->getScrollBar();
  Sprite* thumb = page->getScrollThumb();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(thumb, nullptr);
  // The distance the list can scroll. Offset -range shows the top of the list and offset 0 its
  // bottom, and the cases below rely on this being positive.
  const float range = list->getContainer()->getContentSize().height - list->getViewSize().height;
  ASSERT_GT(range, 0) << "the list is longer than its view";
  const float barHeight = bar->getContentSize().height;
  const float thumbHeight = thumb->getContentSize().height;
  // thumbY is the height of the thumb's upper edge and runs linearly between the two ends. With a
  // bar of 300, a thumb of 60 and a range of 400, offset -100 gives 240 / 4 + 60 = 120.
  const struct {
    float offset, thumbY;
  } cases[] = {{-range, barHeight}, {0, thumbHeight}, {-range / 4, (barHeight - thumbHeight) / 4 + thumbHeight}};
  for (const auto& c : cases) {
    // Without animation the offset applies at once, so the thumb can be read without stepping the
    // driver.
    list->setContentOffset(Vec2(0, c.offset), false);
    EXPECT_NEAR(thumb->getPositionY(), c.thumbY, 0.01f) << "offset " << c.offset;
  }
  const float kept = thumb->getPositionY();
  // Offset 8 lies past the bottom end at 0. The thumb must keep the quarter position left by the
  // last case, not jump to the bottom.
  list->setContentOffset(Vec2(0, 8), false);
  EXPECT_FLOAT_EQ(thumb->getPositionY(), kept) << "an overscroll leaves the thumb";
}

// "Achievement points: 0": the total begins the caption's closing space after its last letter, so a
// language that spaces its words reads the number apart from the word.
TEST_P(AchievementScreen, ThePointsTotalStandsTheCaptionsClosingSpaceAfterIt)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  auto* caption = dynamic_cast<Label*>(driver.findNode("PointsCaption"));
  auto* total = dynamic_cast<Label*>(driver.findNode("PointsTotal"));
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(total, nullptr);
  // Measures text in the content font at a scale of 0.8. The results are compared with the drawn
  // caption and total, so font and scale have to match theirs.
  const auto width = [](const std::string& text) {
    return Label::createWithBMFont("font_text_content.fnt", text)->getContentSize().width * 0.8f;
  };
  const std::string text = LocalString::getLocalString("512007");
  // Keeps only the trailing spaces: for "Points: " the last other character is at 6, so the text
  // from 7 on is one space. Without trailing spaces this is an empty string and the expected gap
  // becomes 0.
  const std::string closing = text.substr(text.find_last_not_of(' ') + 1);
  // Setting the spaces between two letters measures how far they push the second one along,
  // without depending on how a label counts spaces at its end.
  const float space = width("x" + closing + "x") - width("xx");
  // Counting the digits' width back from the total's right end finds where they start, whatever
  // space the label holds in front of them.
  const float digitsStart = total->getBoundingBox().getMaxX() - width(std::to_string(page->getShownPoints()));
  EXPECT_NEAR(digitsStart - caption->getBoundingBox().getMaxX(), space, 0.5f) << "'" << text << "'";
  // A caption without a closing space would meet the check above with a gap of 0, so English must
  // also show a real one.
  if (std::string(GetParam().code) == "en") {
    EXPECT_GT(space, 2.0f);
  }
}

TEST_P(AchievementScreen, CollectingPaysOnceMarksTheRowAndStampsAfterTheEffect)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  const int index = indexOf(page, kReached);
  AchieveEntity* reached = page->getAchievements()[static_cast<size_t>(index)];
  // Balances are noted before collecting and compared as differences, so the test does not depend
  // on what the player starts with.
  const int gold = game()->getGold(1);
  const int gems = game()->getDiamond(kSaveDatabaseName);
  game()->setChooseVornMode(2);  // coins are ordinary gold whatever the mode
  page->selectIndex(index);
  ASSERT_TRUE(press("CollectButton"));
  EXPECT_EQ(game()->getGold(1), gold + reached->coins);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), gems + reached->gems);
  EXPECT_EQ(queryInt("select _achieveGot from table_Achievement where _achieveId = " + std::to_string(kReached)), 1);
  EXPECT_EQ(page->getShownPoints(), reached->points);
  EXPECT_EQ(statusOf(page), LocalString::getLocalString("512008") + "1") << "collected: no fraction";
  EXPECT_EQ(driver.findNode("CollectButton"), nullptr);
  Node* stamp = page->getDetailBanner()->getChildByTag(AchievementLayer::kStampTag);
  ASSERT_NE(stamp, nullptr);
  EXPECT_FALSE(stamp->isVisible()) << "hidden until the effect ends";
  // Enough steps for the effect to end. The stamp is then looked up anew, so the pointer from
  // before the effect is not relied on.
  driver.step(120);
  EXPECT_TRUE(page->getDetailBanner()->getChildByTag(AchievementLayer::kStampTag)->isVisible());
  EXPECT_EQ(driver.findNode("CollectEffect"), nullptr);
  // A second collection pays nothing.
  page->collect(reached);
  EXPECT_EQ(game()->getGold(1), gold + reached->coins);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), gems + reached->gems);
  // openPage hands back only the page, so the board is found by name.
  auto* board = dynamic_cast<NotesRootLayer*>(driver.findNode("NotesRootLayer"));
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->hasBadge(false)) << "the host refreshed its mark";
  test_support::checkShot(driver, "achievement_collected", GetParam().code, 10);
}

// Each refresh that finds a reward due hangs three more badges on the tab's images (one on each)
// and writes its line, also when badges already hang there.
TEST_P(AchievementScreen, EveryRefreshWithARewardDueHangsTheBadgesAndWritesItsLine)
{
  // Counts the log lines by their fixed text. Each search resumes after the previous match, so one
  // occurrence is never counted twice.
  const auto linesIn = [](const std::string& out) {
    const std::string line = "AchievementManager ===== ---";
    int lines = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + line.size())) ++lines;
    return lines;
  };
  ::testing::internal::CaptureStdout();
  NotesRootLayer* board = NotesRootLayer::create();
  ASSERT_NE(board, nullptr);
  scene->addChild(board, 999);
  driver.step(5);
  // Reading the captured output also ends the capture, which must happen before the second one can
  // begin.
  const int opening = linesIn(::testing::internal::GetCapturedStdout());
  MenuItemSprite* tab = board->getTabItem(NotesRootLayer::kAchievementTab);
  ASSERT_NE(tab, nullptr);
  // Gives the number of badges on the normal, selected and disabled image, in that order.
  // Comparing the three separately catches a refresh that misses one image.
  const auto badgesOn = [tab] {
    std::vector<int> counts;
    for (Node* image : {tab->getNormalImage(), tab->getSelectedImage(), tab->getDisabledImage()}) {
      int badges = 0;
      for (Node* child : image->getChildren()) badges += child->getName() == "TabBadge";
      counts.push_back(badges);
    }
    return counts;
  };
  ASSERT_GE(opening, 1) << "the opening's own refresh";
  // The opening may refresh more than once, so its line count sets the expectation: two lines mean
  // {2, 2, 2} here and {3, 3, 3} after the extra refresh below.
  EXPECT_EQ(badgesOn(), std::vector<int>(3, opening));
  ::testing::internal::CaptureStdout();
  board->refreshTabBadge(false);
  EXPECT_EQ(linesIn(::testing::internal::GetCapturedStdout()), 1);
  EXPECT_EQ(badgesOn(), std::vector<int>(3, opening + 1));
  EXPECT_TRUE(board->hasBadge(false));
}

TEST_P(AchievementScreen, AMarkThatCannotBeStoredPaysNothing)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  const int index = indexOf(page, kReached);
  AchieveEntity* reached = page->getAchievements()[static_cast<size_t>(index)];
  const int gold = game()->getGold(1);
  // Dropping the table makes the write of the collected mark fail while the page still holds its
  // loaded entities.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table table_Achievement", {}}}));
  // Declared before collect so that the expected database error is already allowed for when it is
  // logged.
  const cocos2d::testing::LogAllowance refused("no such table: table_Achievement");
  page->collect(reached);
  EXPECT_EQ(game()->getGold(1), gold);
  // The mark in memory must stay unset as well, or the page would treat an unpaid reward as
  // collected.
  EXPECT_EQ(reached->got, 0);
}

TEST_P(AchievementScreen, TheTileShowsFinishedCollectedAndEmptyStates)
{
  // No board is opened in this test, so the frames that the tile draws with are loaded by hand
  // first.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_noticeboard.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_noticeboard_achievement.plist");
  AchieveView* view = AchieveView::create();
  scene->addChild(view);
  const Size size = view->getContentSize();
  AchieveEntity* e = AchieveEntity::create();
  e->goal = 3;
  e->curValue = 3;
  e->setName("Tile");
  view->setAchieveEntity(e);
  ASSERT_NE(view->getBanner(), nullptr);
  // The banner is read at each call because setting an entity replaces it. A missing icon or an
  // unknown frame name counts as false, but the banner itself must not be null.
  const auto iconIs = [&view](const char* frame) {
    auto* icon = dynamic_cast<Sprite*>(view->getBanner()->getChildByName("AchieveIcon"));
    SpriteFrame* wanted = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return icon && wanted && icon->isFrameDisplayed(wanted);
  };
  EXPECT_TRUE(iconIs("ui_noticeboard_achievement_getreward.png")) << "at the goal it is finished, not collected";
  const Node* title = view->getBanner()->getChildByName("AchieveTitle");
  ASSERT_NE(title, nullptr);
  // The title's scale by language: English 0.54; German and Russian 0.5 across, 0.45 up; the others 0.6.
  const int language = GameController::getLanguage();
  const bool narrow = language == 5 || language == 8;
  EXPECT_FLOAT_EQ(title->getScaleX(), language == 0 ? 0.54f : narrow ? 0.5f : 0.6f);
  EXPECT_FLOAT_EQ(title->getScaleY(), language == 0 ? 0.54f : narrow ? 0.45f : 0.6f);
  e->got = 1;
  // The entity is handed over again after its fields change, so that the tile is rebuilt from the
  // new values.
  view->setAchieveEntity(e);
  EXPECT_TRUE(iconIs("ui_noticeboard_achievement_icon_finish.png")) << "collected";
  EXPECT_EQ(view->getBanner()->getChildrenCount(), 2u) << "the old banner went with its icon and title";
  view->setSelected(true);
  // Selecting a second time must not add a second effect, as the two counts below confirm.
  view->setSelected(true);
  int effects = 0;
  for (Node* child : view->getChildren()) effects += child == view->getSelectEffect() ? 1 : 0;
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(view->getChildrenCount(), 2u) << "one banner and one effect";
  view->setSelected(false);
  EXPECT_EQ(view->getSelectEffect(), nullptr);
  // The entity is still marked as collected here, yet with 2 of 3 the mark must go: reaching the
  // goal is a condition for both icons.
  e->curValue = 2;
  view->setAchieveEntity(e);
  EXPECT_EQ(view->getBanner()->getChildByName("AchieveIcon"), nullptr) << "below the goal there is no mark";
  // A null entity empties the tile but leaves its width as it was, so the space it takes in a row
  // does not change.
  view->setAchieveEntity(nullptr);
  EXPECT_EQ(view->getBanner(), nullptr);
  EXPECT_EQ(view->getChildrenCount(), 0u);
  EXPECT_EQ(view->getContentSize().width, size.width);
}

// Every tile centres its title on the banner and wraps it, as drawn, at 0.84 of the plain banner's
// width; the banner carries only the title and the reward mark.
TEST_P(AchievementScreen, EveryTileCentresItsTitleAndWrapsItAtItsShareOfTheBanner)
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_noticeboard.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_noticeboard_achievement.plist");
  Sprite* plain = Sprite::createWithSpriteFrameName("ui_noticeboard_banner_achievement_normal.png");
  ASSERT_NE(plain, nullptr);
  // The width always comes from the plain banner, even for a tile showing another one. With a
  // plain banner 200 wide the title wraps at 168 as drawn, so an English label scaled by 0.54
  // needs an unscaled width of about 311.
  const float wrap = plain->getContentSize().width * 0.84f;
  ASSERT_FALSE(achievements()->getAchievementDict(false).empty());
  for (const auto& [id, e] : achievements()->getAchievementDict(false)) {
    SCOPED_TRACE(id);
    AchieveView* view = AchieveView::create();
    scene->addChild(view);
    view->setAchieveEntity(e);
    ASSERT_NE(view->getBanner(), nullptr);
    const Size banner = view->getBanner()->getContentSize();
    auto* title = dynamic_cast<Label*>(view->getBanner()->getChildByName("AchieveTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getPositionX(), banner.width / 2);
    EXPECT_FLOAT_EQ(title->getPositionY(), banner.height / 2);
    EXPECT_FLOAT_EQ(title->getWidth() * title->getScaleX(), wrap);
    // A reached achievement carries one icon beside its title, making two children, and an
    // unreached one has the title alone.
    const size_t marks = e->curValue >= e->goal ? 1u : 0u;
    EXPECT_EQ(view->getBanner()->getChildrenCount(), 1u + marks);
    view->removeFromParent();
  }
}

// The title above the list: the caption centred 17 points over the list's top, the total right
// after it and the points icon 5 points before it.
TEST_P(AchievementScreen, ThePointsTitleStandsAboveTheList)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  auto* caption = dynamic_cast<Label*>(driver.findNode("PointsCaption"));
  auto* total = dynamic_cast<Label*>(driver.findNode("PointsTotal"));
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(total, nullptr);
  const Size window = Director::getInstance()->getWinSize();
  const extension::TableView* list = page->getTable();
  // The table's position is its lower edge, so adding the height of the view gives the top.
  const float top = list->getPositionY() + list->getViewSize().height;
  const float captionHeight = caption->getContentSize().height * caption->getScaleY();
  EXPECT_FLOAT_EQ(caption->getPositionX(), window.width / 2);
  // The caption is placed by its centre, hence the half height: with the top at 500 and a drawn
  // height of 40 the centre is at 537 and the lower edge at 517.
  EXPECT_FLOAT_EQ(caption->getPositionY(), top + captionHeight / 2 + 17);
  EXPECT_FLOAT_EQ(total->getPositionY(), caption->getPositionY());
  EXPECT_NEAR(total->getBoundingBox().getMinX(), caption->getBoundingBox().getMaxX(), 0.01f);
  Sprite* icon = nullptr;
  // The icon is recognised as the sprite beside the two labels. The last match wins, so another
  // sprite under the same parent could be taken for it.
  for (Node* child : caption->getParent()->getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && child != caption && child != total) icon = sprite;
  }
  ASSERT_NE(icon, nullptr);
  EXPECT_FLOAT_EQ(icon->getPositionY(), caption->getPositionY());
  EXPECT_NEAR(icon->getBoundingBox().getMaxX(), caption->getBoundingBox().getMinX() - 5, 0.01f);
}

// The reward effect plays over the reward plate, and a touch on another tile while it plays does not
// cut it short: it ends, goes, and the collected achievement shows its stamp.
TEST_P(AchievementScreen, TheRewardEffectPlaysOverThePlateWhateverIsTouchedMeanwhile)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  const int index = indexOf(page, kReached);
  page->selectIndex(index);
  Sprite* banner = page->getDetailBanner();
  SpriteFrame* plateFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_noticeboard_textbanner_reward.png");
  ASSERT_NE(plateFrame, nullptr);
  Sprite* plate = nullptr;
  for (Node* child : banner->getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->isFrameDisplayed(plateFrame)) plate = sprite;
  }
  ASSERT_NE(plate, nullptr);
  const Size size = banner->getContentSize();
  // The plate's right edge keeps 30 points from the banner's: with a banner of 800 and a plate of
  // 200 the centre is at 800 - 100 - 30 = 670.
  EXPECT_FLOAT_EQ(plate->getPositionX(), size.width - plate->getContentSize().width / 2 - 30);
  EXPECT_FLOAT_EQ(plate->getPositionY(), size.height / 2 + 25);
  // Noted before the press, since collecting changes the banner's content and the plate is not
  // touched afterwards.
  const Vec2 plateAt = banner->convertToWorldSpace(plate->getPosition());
  ASSERT_TRUE(press("CollectButton"));
  Node* effect = driver.findNode("CollectEffect");
  ASSERT_NE(effect, nullptr);
  // The effect hangs on the page and not on the banner, so showing another achievement in the
  // banner does not remove it.
  EXPECT_EQ(effect->getParent(), page);
  EXPECT_EQ(effect->getLocalZOrder(), 999);
  const Vec2 effectAt = page->convertToWorldSpace(effect->getPosition());
  EXPECT_NEAR(effectAt.x, plateAt.x, 0.01f);
  EXPECT_NEAR(effectAt.y, plateAt.y, 0.01f);
  page->selectIndex(indexOf(page, 205001));
  driver.step(200);
  EXPECT_EQ(driver.findNode("CollectEffect"), nullptr);
  page->selectIndex(index);
  Node* stamp = page->getDetailBanner()->getChildByTag(AchievementLayer::kStampTag);
  ASSERT_NE(stamp, nullptr);
  EXPECT_TRUE(stamp->isVisible());
}

// A collection is reported as such before the gems it pays.
TEST_P(AchievementScreen, TheCollectionIsReportedBeforeItsGems)
{
  AchievementLayer* page = openPage();
  ASSERT_NE(page, nullptr);
  const int index = indexOf(page, kReached);
  // Sets a gem reward on the page's own entity, so that there is a gem payment to be reported.
  page->getAchievements()[static_cast<size_t>(index)]->gems = 4;
  // An earlier file is removed so that the lines read below come from this collection.
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  page->selectIndex(index);
  const bool pressed = press("CollectButton");
  // Switched off before the assertion, which would leave the test at once and keep the sink
  // enabled for later tests.
  AnalyticsSink::setEnabled(false);
  ASSERT_TRUE(pressed);
  std::vector<std::string> heard;
  std::ifstream in(AnalyticsSink::filePath());
  for (std::string line; std::getline(in, line);) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    // Lines that do not parse, or that lack either member, are passed over and cannot upset the
    // order being checked.
    if (d.HasParseError() || !d.HasMember("call") || !d.HasMember("properties")) continue;
    const rapidjson::Value& properties = d["properties"];
    // Prefers name over item, so an entry becomes the call followed by that value, such as "event
    // useact_achemt_finish". A line with neither is left out.
    const char* key = properties.HasMember("name") ? "name" : properties.HasMember("item") ? "item" : nullptr;
    if (key && properties[key].IsString()) heard.push_back(std::string(d["call"].GetString()) + " " + properties[key].GetString());
  }
  // Gives the position of the first match, or the size of the list when there is none. Both
  // results are therefore checked against the size before their order is compared.
  const auto at = [&heard](const std::string& entry) { return std::find(heard.begin(), heard.end(), entry) - heard.begin(); };
  const auto action = at("event useact_achemt_finish");
  const auto gems = at("bonus award_achemt");
  ASSERT_LT(action, static_cast<long>(heard.size()));
  ASSERT_LT(gems, static_cast<long>(heard.size()));
  EXPECT_LT(action, gems);
}

// Each test above runs once for every language in the list, with LanguageName supplying the suffix
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, AchievementScreen, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
