// The monster documents page: areas of twelve monsters and a boss, met monsters by name, the
// scroll-point bar and the paged bestiary.
#include "../bag/BagTestSupport.h"

#include "actors/MonsterBase.h"
#include "bag/BagDocumentLayer.h"
#include "bag/BagDocumentMonstersLayer.h"
#include "bag/BagRootLayer.h"
#include "monsters/DocumentMonstersLayer.h"
#include "monsters/MonsterManager.h"
#include "ui/DetailLayer.h"

#include "PagesTestSupport.h"

#include <functional>

using namespace bagtest;
// Checks the monster documents page at two levels: its static rules on made-up monsters and
// numbers, then the real page opened through the bag and driven by touches. The fixture resets the
// monster records before each case. Cases add known ids before the page or its list is built,
// because the rows take their names and frames at that moment. Many expectations rest on one
// layout: an area is a title row, twelve monsters and a boss, so the second title is row 14.
USING_NS_CC;

namespace {

using Page = BagDocumentMonstersLayer;

// Ordinary ids count up from 1001 and boss ids from 5001, with all bosses at the end of the input,
// so a boss found between ordinary monsters was moved there by the code under test.
std::vector<MonsterBase*> makeMonsters(int ordinary, int bosses)
{
  std::vector<MonsterBase*> made;
  for (int i = 0; i < ordinary; ++i) {
    made.push_back(MonsterBase::create());
    made.back()->monsterId = 1001 + i;
  }
  for (int i = 0; i < bosses; ++i) {
    made.push_back(MonsterBase::create());
    made.back()->monsterId = 5001 + i;
  }
  return made;
}

TEST(MonsterDocumentRules, EachBossFollowsACompleteDozen)
{
  struct Case {
    int ordinary, bosses, listedBosses;
  };
  // The listed bosses are the smaller of the boss count and the full dozens: 59 monsters hold four
  // dozens, so the fifth boss is dropped, while 60 let it in. Without a full dozen no boss is
  // listed at all.
  for (const Case& c : {Case{59, 5, 4}, Case{60, 5, 5}, Case{11, 1, 0}, Case{24, 1, 1}, Case{0, 3, 0}}) {
    const std::vector<MonsterBase*> entries = Page::arrangeEntries(makeMonsters(c.ordinary, c.bosses));
    ASSERT_EQ(static_cast<int>(entries.size()), c.ordinary + c.listedBosses) << c.ordinary;
    for (int boss = 0; boss < c.listedBosses; ++boss) {
      // Boss k stands after the 12 (k + 1) ordinary monsters and the k bosses before it.
      EXPECT_EQ(entries[static_cast<size_t>(12 * (boss + 1) + boss)]->monsterId, 5001 + boss) << c.ordinary;
    }
  }
}

// An area holds 13 entries, and a partly filled one still gets its title: 65 entries need 5
// titles, 13 need one, and the 14th entry starts a second area, giving 14 + 2 = 16 rows.
TEST(MonsterDocumentRules, RowsCountOneTitlePerStartedArea)
{
  EXPECT_EQ(Page::rowCountFor(65), 70);
  EXPECT_EQ(Page::rowCountFor(13), 14);
  EXPECT_EQ(Page::rowCountFor(14), 16);
  EXPECT_EQ(Page::rowCountFor(0), 0);
}

TEST(MonsterDocumentRules, AreaTitlesNeedTheAreaReached)
{
  const auto text = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  struct Case {
    int floor, difficulty, deepest;
    std::string expected;
  };
  // The depth test includes the area's first floor: floor 21 is named at depth 21 but not at 20.
  // Difficulties 1 and 2 share their titles, and floor 101 shows its bare number. At difficulty 3,
  // floor 81 stays hidden even at depth 100, so comparing the two floors is not enough there.
  const std::vector<Case> cases = {
      {1, 1, 1, text(521061)},   {21, 2, 21, text(521062)}, {21, 1, 20, "??????"},  {81, 1, 90, text(521065)},
      {101, 1, 120, "101"},      {1, 3, 5, text(521086)},   {61, 4, 61, text(521107)}, {81, 3, 100, "??????"},
  };
  for (const Case& c : cases) EXPECT_EQ(Page::areaTitle(c.floor, c.difficulty, c.deepest), c.expected) << c.floor << "/" << c.difficulty;
}

TEST(MonsterDocumentRules, TheHighlightedRowNeverPassesTheLastOfFiveAreas)
{
  const float p = 82;
  EXPECT_EQ(Page::topRowForScroll(0, p), 0);
  // One point past the row's edge keeps float rounding from deciding between rows 13 and 14.
  EXPECT_EQ(Page::topRowForScroll(14 * p + 1, p), 14);
  EXPECT_EQ(Page::topRowForScroll(55 * p, p), 55);
  // Past row 55 every 22.133333 points advance one row.
  EXPECT_EQ(Page::topRowForScroll(56 * p + 3 * 22.133333f + 1, p), 56 + 3);
  // Five areas of 14 rows are rows 0 to 69, so any longer scroll stops at 69.
  EXPECT_EQ(Page::topRowForScroll(500 * p, p), 69);
}

class MonsterDocuments : public BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    game()->setChooseDifficulty(1, 1);
    // Monsters met by earlier cases of this process are forgotten.
    MonsterManager::getInstance()->recreateMonsterTable();
    MonsterManager::getInstance()->loadMonsters();
    bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
    driver.step(2);
  }
  // Builds the page anew through the tabs. Records and the chosen difficulty have to be set before
  // this call to show in the rows.
  Page* openPage()
  {
    bag->selectTab(BagRootLayer::kTabDocument);
    auto* documents = dynamic_cast<BagDocumentLayer*>(bag->getPage());
    documents->getMonsterTab()->activate();
    driver.step();
    return dynamic_cast<Page*>(documents->getMonstersPage());
  }
  // The index counts title rows too, so in the first area row n is the nth monster and row 0 is
  // the title.
  static Node* row(Page* page, int index) { return static_cast<Node*>(page->getRows()->getObjectAtIndex(index)); }
  static std::string rowText(Node* row)
  {
    std::vector<std::string> texts;
    collectTexts(row, texts);
    return texts.empty() ? std::string() : texts.front();
  }
  // Counts the entries of a difficulty's table by their key, which is the monster id as text: ids
  // from 5001 up are bosses. Expected row counts thus follow the data file instead of a fixed
  // number.
  static int tableSize(int difficulty, bool bosses)
  {
    const ValueMap table = FileUtils::getInstance()->getValueMapFromFile("monstersAttribute_" + std::to_string(difficulty) + ".plist");
    int count = 0;
    for (const auto& entry : table) count += (std::atoi(entry.first.c_str()) >= 5001) == bosses ? 1 : 0;
    return count;
  }
  // Looks only at the direct children of the bag, where the detail view is added; null means that
  // no tap has opened one.
  DetailLayer* openDetail() const
  {
    for (Node* child : bag->getChildren()) {
      if (auto* detail = dynamic_cast<DetailLayer*>(child)) return detail;
    }
    return nullptr;
  }

  BagRootLayer* bag = nullptr;
};

TEST_F(MonsterDocuments, MetMonstersShowTheirNameAndTheOthersQuestionMarks)
{
  MonsterManager::getInstance()->addKnownMonsterId(1, 1002, 1);
  Page* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getDifficulty(), 1);
  EXPECT_FALSE(page->getGreedyTab()->isEnabled());
  const int ordinary = tableSize(1, false);
  // Integer division drops a dozen that is not full, as the arranging rule does.
  const int entries = ordinary + std::min(tableSize(1, true), ordinary / 12);
  // Adding 12 before dividing by 13 rounds up, one title per started area: 65 entries give 65 + 77
  // / 13 = 70 rows.
  EXPECT_EQ(page->getRowCount(), entries + (entries + 12) / 13);
  ASSERT_EQ(page->getRows()->count(), page->getRowCount());
  // Row 0 is the first area's title; 1001 and 1002 follow.
  EXPECT_TRUE(pagestest::showsFrame(row(page, 0), "ui_monster_banner_title.png"));
  EXPECT_EQ(row(page, 1)->getTag(), 1001);
  EXPECT_TRUE(pagestest::showsFrame(row(page, 1), "ui_monster_banner_unknown.png"));
  EXPECT_EQ(rowText(row(page, 1)), "??????");
  EXPECT_EQ(row(page, 2)->getTag(), 1002);
  EXPECT_TRUE(pagestest::showsFrame(row(page, 2), "ui_monster_banner_known.png"));
  // The expected name is read from a monster made with the same id, so the check holds in whatever
  // language the strings are loaded.
  MonsterBase* met = MonsterManager::getInstance()->createMonster(1, 1002, 1, 0);
  ASSERT_NE(met, nullptr);
  EXPECT_EQ(rowText(row(page, 2)), met->getMonsterName()->getCString());
  if (page->getRowCount() > 14) {
    EXPECT_TRUE(pagestest::showsFrame(row(page, 14), "ui_monster_banner_title.png")) << "the second area starts at row 14";
  }
}

TEST_F(MonsterDocuments, ATapOnAMetMonsterOpensTheBestiaryOverTheBag)
{
  MonsterManager::getInstance()->addKnownMonsterId(1, 1001, 1);
  MonsterManager::getInstance()->addKnownMonsterId(1, 1003, 1);
  Page* page = openPage();
  driver.tap(worldOf(row(page, 2)));  // 1002: not met
  driver.step();
  EXPECT_EQ(openDetail(), nullptr);
  driver.tap(worldOf(row(page, 3)));  // 1003: the second met monster
  driver.step();
  DetailLayer* detail = openDetail();
  ASSERT_NE(detail, nullptr);
  // The index counts met monsters only, from 0: 1001 is 0 and 1003 is 1, although its row is 3.
  EXPECT_EQ(detail->getIndex(), 1);
}

// The page shown after a tap stands whole on the screen, its banner centred where the detail view
// puts the page.
TEST_F(MonsterDocuments, TheTappedMonstersPageStandsWholeOnTheScreen)
{
  MonsterManager::getInstance()->addKnownMonsterId(1, 1001, 1);
  Page* page = openPage();
  driver.tap(worldOf(row(page, 1)));
  driver.step();
  DetailLayer* detail = openDetail();
  ASSERT_NE(detail, nullptr);
  std::vector<DocumentMonstersLayer*> shown;
  // Walks the whole tree, as the pages may lie at any depth below the detail view. It is a
  // std::function because the lambda has to call itself.
  std::function<void(Node*)> collect = [&](Node* node) {
    if (auto* each = dynamic_cast<DocumentMonstersLayer*>(node)) shown.push_back(each);
    for (Node* child : node->getChildren()) collect(child);
  };
  collect(detail);
  ASSERT_FALSE(shown.empty());
  const Size win = Director::getInstance()->getWinSize();
  const Rect screen(0, 0, win.width, win.height);
  int whole = 0;
  for (DocumentMonstersLayer* each : shown) {
    ASSERT_NE(each->banner, nullptr);
    // The banner's own rectangle is carried into world coordinates through all its parents, so it
    // can be compared with the window.
    const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, each->banner->getContentSize()),
                                              each->banner->getNodeToWorldAffineTransform());
    // Two opposite corners inside the window mean that the whole box is inside. Pages that are off
    // the screen or cut by its edge are passed over and not counted.
    if (!screen.containsPoint(box.origin) || !screen.containsPoint(Vec2(box.getMaxX(), box.getMaxY()))) continue;
    ++whole;
    EXPECT_FLOAT_EQ(box.getMidX(), win.width / 2);
    EXPECT_FLOAT_EQ(box.getMidY(), win.height / 2);
  }
  EXPECT_EQ(whole, 1) << "the centred page, and only it, is on the screen";
}

TEST_F(MonsterDocuments, ADraggedTouchIsNoTap)
{
  MonsterManager::getInstance()->addKnownMonsterId(1, 1001, 1);
  Page* page = openPage();
  const Vec2 at = worldOf(row(page, 1));
  driver.touchDown(at);
  driver.touchMove(at + Vec2(0, 11));
  // The finger returns to its starting point before it lifts, so comparing only the press and the
  // release would still see a tap; the 11 points travelled on the way have to be remembered.
  driver.touchMove(at);
  driver.touchUp(at);
  driver.step();
  EXPECT_EQ(openDetail(), nullptr);
  // Ten points up or down is still a tap.
  driver.touchDown(at);
  driver.touchMove(at + Vec2(0, -10));
  driver.touchUp(at);
  driver.step();
  DetailLayer* shown = openDetail();
  ASSERT_NE(shown, nullptr);
  // The first detail view has to go, or openDetail() would find it again and the last check would
  // pass without a new tap.
  shown->removeFromParent();
  // Sideways travel alone keeps the tap.
  driver.touchDown(at);
  driver.touchMove(at + Vec2(40, 0));
  driver.touchUp(at + Vec2(40, 0));
  driver.step();
  EXPECT_NE(openDetail(), nullptr);
}

TEST_F(MonsterDocuments, PagingTheBestiaryBringsTheMonstersRowToTheTop)
{
  Page* page = openPage();
  ASSERT_GT(page->getRowCount(), 20);
  const int farId = row(page, 20)->getTag();
  MonsterManager::getInstance()->addKnownMonsterId(1, farId, 1);
  page->selectDifficultyTab(page->getVoidTab(), true);
  page->selectDifficultyTab(page->getGreedyTab(), true);  // the list is built again with the new record
  ASSERT_EQ(page->getKnownIds()->count(), 1);
  // The argument is an index into the known ids, not a row. Only one monster is known, so 0 stands
  // for the one in row 20.
  page->switchPageCallback(0);
  Node* target = row(page, 20);
  // Positions in the list grow upwards from its bottom, and d is how far the row's top edge lies
  // above the view's height. With the edge at 3000 and a view of 800, an offset of -2200 brings it
  // to the view's top. A row too near the end gives 0, so the list is not pulled past its bottom.
  const float d = std::max(0.0f, target->getPositionY() + target->getContentSize().height / 2 -
                                     page->getList()->getBoundingBox().size.height);
  EXPECT_FLOAT_EQ(page->getList()->getContentOffset().y, -d);
}

TEST_F(MonsterDocuments, TheBarJumpsToAnAreaTitle)
{
  Page* page = openPage();
  ASSERT_GT(page->getRowCount(), 14);
  cocos2d::__Array* points = page->getScrollPoints();
  ASSERT_EQ(points->count(), 36);
  Node* area2 = nullptr;
  for (ssize_t i = 0; i < points->count(); ++i) {
    auto* point = static_cast<Node*>(points->getObjectAtIndex(i));
    // Keeps the first point with this tag and ignores later ones.
    if (point->getTag() == 14) area2 = area2 ? area2 : point;
  }
  ASSERT_NE(area2, nullptr);
  // A touch within 50 points sideways and 10 up or down of a point takes it.
  page->handleScrollPointTouch(worldOf(area2) + Vec2(49, 9));
  EXPECT_EQ(page->getHighlightedTag(), 14);
  Node* title = row(page, 14);
  const float d = std::max(0.0f, title->getPositionY() + title->getContentSize().height / 2 -
                                     page->getList()->getBoundingBox().size.height);
  EXPECT_FLOAT_EQ(page->getList()->getContentOffset().y, -d);
  // The bar reads 1, six points two rows apart, 21, ...
  std::vector<int> tags;
  for (ssize_t i = 0; i < 8; ++i) tags.push_back(static_cast<Node*>(points->getObjectAtIndex(i))->getTag());
  EXPECT_EQ(tags, (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14}));
  // The point already highlighted is not highlighted again, so it does not scroll the list again.
  EXPECT_FALSE(page->highlightScrollPoint(area2));
}

// The list shows 9.2 row pitches (row height + 10), holds every row at that pitch and opens at its
// top; rows stand 10 points apart and the bar's elements 13.
TEST_F(MonsterDocuments, TheListAndTheBarKeepTheirPitchAndGaps)
{
  Page* page = openPage();
  ASSERT_NE(page, nullptr);
  const float rowHeight = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_monster_banner_known.png")->getOriginalSize().height;
  const float pitch = rowHeight + 10;
  EXPECT_FLOAT_EQ(page->getRowPitch(), pitch);
  const int rows = page->getRowCount();
  ASSERT_GT(rows, 14);
  EXPECT_FLOAT_EQ(page->getList()->getViewSize().height, 9.2f * pitch);
  EXPECT_FLOAT_EQ(page->getList()->getContainer()->getContentSize().height, rows * pitch);
  // At its top the list is shifted down by the content that does not fit. With 70 rows at a pitch
  // of 82 that is 82 * 60.8 = 4985.6 points.
  EXPECT_FLOAT_EQ(page->getList()->getContentOffset().y, -pitch * (rows - 9.2f));
  // Rows 0 to 14 take in both kinds of neighbours, title with monster and monster with monster, so
  // the gap is checked from edge to edge and not between centres.
  for (int i = 1; i < 15; ++i) {
    SCOPED_TRACE(i);
    Node* above = row(page, i - 1);
    Node* below = row(page, i);
    EXPECT_FLOAT_EQ(above->getPositionY() - above->getContentSize().height / 2 - (below->getPositionY() + below->getContentSize().height / 2), 10);
  }
  cocos2d::__Array* points = page->getScrollPoints();
  ASSERT_EQ(points->count(), 36);
  for (ssize_t i = 1; i < points->count(); ++i) {
    SCOPED_TRACE(i);
    auto* above = static_cast<Node*>(points->getObjectAtIndex(i - 1));
    auto* below = static_cast<Node*>(points->getObjectAtIndex(i));
    // The bounding box includes the scale of an element, which the content size leaves out, so the
    // gap is measured as it looks on the screen.
    EXPECT_FLOAT_EQ(above->getPositionY() - above->getBoundingBox().size.height / 2 - (below->getPositionY() + below->getBoundingBox().size.height / 2), 13);
  }
}

// The tabs stand 100 below the window's top less the safe area's inset, 30 left of the centre
// side by side; the bar stands 20 right of the list, 10 below its centred height.
TEST_F(MonsterDocuments, TheTabsAndTheBarStandAtTheirMargins)
{
  Page* page = openPage();
  ASSERT_NE(page, nullptr);
  Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const Rect safe = director->getSafeAreaRect();
  // The inset is the strip above the safe area: a window 1136 high whose safe area ends at 1092
  // gives 44. It is 0 where the safe area reaches the top.
  const float inset = win.height - (safe.origin.y + safe.size.height);
  const float gw = page->getGreedyTab()->getContentSize().width, vw = page->getVoidTab()->getContentSize().width;
  // Each tab is moved by half its own width, so the two edges meet 30 left of the middle whatever
  // the widths are.
  EXPECT_EQ(page->getGreedyTab()->getParent()->getPosition(), Vec2(win.width / 2 - gw / 2 - 30, win.height - 100 - inset));
  EXPECT_EQ(page->getVoidTab()->getParent()->getPosition(), Vec2(win.width / 2 + vw / 2 - 30, win.height - 100 - inset));

  cocos2d::__Array* points = page->getScrollPoints();
  ASSERT_EQ(points->count(), 36);
  Node* bar = static_cast<Node*>(points->getObjectAtIndex(0))->getParent();
  ASSERT_NE(bar, nullptr);
  Node* header = bar->getChildren().at(0);
  auto* last = static_cast<Node*>(points->getLastObject());
  // Measured from the top of the header, the bar's first child, to the bottom of the last point;
  // both boxes are in the bar's own coordinates.
  const float barHeight = header->getBoundingBox().getMaxY() - last->getBoundingBox().getMinY();
  const Rect list = page->getList()->getBoundingBox();
  EXPECT_FLOAT_EQ(bar->getPositionX(), page->getList()->getPositionX() + list.size.width + 20 + header->getBoundingBox().size.width / 2);
  // For a list at y = 100 that is 600 high and a bar of 500, the bar stands at 100 + 300 + 250 -
  // 10 = 640.
  EXPECT_FLOAT_EQ(bar->getPositionY(), page->getList()->getPositionY() + list.size.height / 2 + barHeight / 2 - 10);
}

// A small point turns big at 0.55, grows to 1.3 in 0.1 s and settles at 1.0 in another 0.1 s; a
// floor label grows from 0.6 to 1.0 and settles at 0.78; highlighting another point resets it.
TEST_F(MonsterDocuments, AHighlightedPointPulsesInTwoTenthsOfASecond)
{
  Page* page = openPage();
  ASSERT_NE(page, nullptr);
  cocos2d::__Array* points = page->getScrollPoints();
  ASSERT_EQ(points->count(), 36);
  auto* label21 = static_cast<Node*>(points->getObjectAtIndex(7));
  auto* point = static_cast<Sprite*>(points->getObjectAtIndex(8));
  ASSERT_EQ(label21->getTag(), 14);
  ASSERT_EQ(point->getTag(), 16);
  ASSERT_TRUE(page->highlightScrollPoint(point));
  EXPECT_TRUE(pagestest::showsFrame(point, "ui_monster_scroll_bigpoint.png"));
  EXPECT_FLOAT_EQ(point->getScale(), 0.55f);
  // A cocos2d interval action spends its first tick on starting and ignores that tick's length.
  // The step of zero length uses it up, so the next 0.1 s counts in full.
  driver.step(1, 0.0f);
  driver.step(1, 0.1f);
  EXPECT_NEAR(point->getScale(), 1.3f, 1e-4);
  driver.step(1, 0.1f);
  EXPECT_NEAR(point->getScale(), 1.0f, 1e-4);

  // Highlighting the label has to give the point before it its small frame back, or two marks
  // would stay on the bar.
  ASSERT_TRUE(page->highlightScrollPoint(label21));
  EXPECT_TRUE(pagestest::showsFrame(point, "ui_monster_scroll_smallpoint.png"));
  EXPECT_FLOAT_EQ(label21->getScale(), 0.6f);
  driver.step(1, 0.0f);
  driver.step(1, 0.1f);
  EXPECT_NEAR(label21->getScale(), 1.0f, 1e-4);
  driver.step(1, 0.1f);
  EXPECT_NEAR(label21->getScale(), 0.78f, 1e-4);
}

TEST_F(MonsterDocuments, TheVoidTabListsTheUpperDifficulties)
{
  // The bag is already open, but the monsters page is built later in openPage(), so the difficulty
  // set here still decides which tab it starts on.
  game()->setChooseDifficulty(1, 3);
  Page* page = openPage();
  EXPECT_EQ(page->getDifficulty(), 3);
  EXPECT_FALSE(page->getVoidTab()->isEnabled());
  EXPECT_TRUE(page->getGreedyTab()->isEnabled());
  // Going back lands on difficulty 1 and swaps the disabled tab, so the other one can be pressed
  // again.
  page->getGreedyTab()->activate();
  EXPECT_EQ(page->getDifficulty(), 1);
  EXPECT_FALSE(page->getGreedyTab()->isEnabled());
}

}  // namespace
