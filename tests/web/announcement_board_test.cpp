// Announcements: the seen marks and their order from the local services server, the colours of
// styled lines, and the board with its cells drawn from hostile styled lines in each language.
#include "ServicesFixture.h"

#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"
#include "ScreenShot.h"
#include "ServerWords.h"
#include "app/AppDelegate.h"
#include "app/WebWiring.h"
#include "quests/AnnouncementLayer.h"
#include "quests/AnnouncementPanelCell.h"
#include "quests/StyledLabel.h"
#include "ui/LocalString.h"
#include "web/AnnouncementDataManager.h"

#include "cocos2d/io/UserDefault.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"


using namespace web_test;
USING_NS_CC;

namespace {

TEST(AnnouncementRules, SeenListAndColourTexts)
{
  // The seen list is ids joined by semicolons in the order they were read. An id already in it
  // leaves the text as it was, so opening a notice again does not make the list grow.
  EXPECT_EQ(AnnouncementDataManager::withSeenId("", 7), "7");
  EXPECT_EQ(AnnouncementDataManager::withSeenId("7", 9), "7;9");
  EXPECT_EQ(AnnouncementDataManager::withSeenId("7;9", 7), "7;9");
  EXPECT_EQ(AnnouncementDataManager::withSeenId(";;", 5), "5") << "a list of empty pieces is empty";

  // The fallback is a colour that none of the valid texts below gives, so a fallback cannot pass
  // for a parsed value.
  const Color3B grey(1, 2, 3);
  // One leading character and six hex digits, in either case, make a colour: "#1a2B3c" is 0x1a,
  // 0x2b, 0x3c, so 26, 43, 60. A wrong length, a blank or a letter past f gives the fallback. The
  // last row shows that the leading character itself is not compared with '#'.
  const std::vector<std::pair<std::string, Color3B>> colours = {
      {"#1a2B3c", Color3B(26, 43, 60)}, {"#ff8000", Color3B(255, 128, 0)}, {"#ffffff", Color3B::WHITE},
      {"", grey},        {"#fff", grey},     {"#gg0000", grey}, {"ff8000", grey},
      {"#ff8000ff", grey}, {"#12 456", grey}, {"@1a2b3c", Color3B(26, 43, 60)},
  };
  for (const auto& [text, expected] : colours) {
    const Color3B got = AnnouncementDataManager::hexStringToColor3B(text, grey);
    EXPECT_TRUE(got == expected) << "'" << text << "' gave " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

class Announcements : public ServicesFixture {
 protected:
  void SetUp() override
  {
    ServicesFixture::SetUp();
    // The saved settings and the announcement store are singletons that outlast a case, so the
    // marks and notices of the case before are wiped here.
    cocos2d::UserDefault::getInstance()->setStringForKey(AnnouncementDataManager::kSeenKey, "");
    AnnouncementDataManager::getInstance()->clearAnnouncements();
  }
  // Sends the notices the way the game gets them: the server holds the document, the game requests
  // it, and frames run until the reply is in. A failed ASSERT leaves only this helper, not the
  // case that called it.
  void serve(const std::string& notices)
  {
    services->setDocument("notice", notices);
    web()->httpRequestAnnouncement();
    ASSERT_TRUE(allAnswered());
  }
  // Keeps the order of the store's list, so comparing the result checks the sorting as well as
  // which notices were taken.
  static std::vector<int> idsOf(int kind)
  {
    std::vector<int> ids;
    for (const AnnouncementCellData* notice : AnnouncementDataManager::getInstance()->listOf(kind)) ids.push_back(notice->id);
    return ids;
  }
  AnnouncementDataManager* store() { return AnnouncementDataManager::getInstance(); }
};

TEST_F(Announcements, NewestComeFirstAndAllSeenNeedsEveryId)
{
  EXPECT_TRUE(store()->isAllAnnouncementsSeen()) << "nothing to read";
  // The reply is in order of neither id nor date: game notices 5, 8 and 6 start in January, March
  // and February, so newest first is 8, 6, 5. Notice 4 has a type that belongs to neither list.
  serve(R"([
    {"noticeType":"game","id":5,"startTime":"2026-01-01 00:00:00","title":"[]","content":"[]"},
    {"noticeType":"game","id":8,"startTime":"2026-03-01 00:00:00","title":"[]","content":"[]"},
    {"noticeType":"activite","id":3,"startTime":"2026-02-01 00:00:00","title":"[]","content":"[]"},
    {"noticeType":"game","id":6,"startTime":"2026-02-01 00:00:00","title":"[]","content":"[]"},
    {"noticeType":"other","id":4,"startTime":"2026-02-01 00:00:00","title":"[]","content":"[]"}])");
  EXPECT_EQ(idsOf(AnnouncementDataManager::kGameKind), (std::vector<int>{8, 6, 5}));
  EXPECT_EQ(idsOf(AnnouncementDataManager::kActivityKind), (std::vector<int>{3}));
  EXPECT_FALSE(store()->isAllAnnouncementsSeen());
  // Order does not matter and the unknown id 99 does no harm, but each listed id has to be there.
  // "38;6;5;8" holds the digit 3 without the id 3, so a plain search for the text would wrongly
  // accept it.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"8;5;6", false}, {"8;5;6;3", true}, {"3;99;6;5;8", true}, {"8", false}, {"38;6;5;8", false}};
  for (const auto& [seen, all] : cases) {
    cocos2d::UserDefault::getInstance()->setStringForKey(AnnouncementDataManager::kSeenKey, seen);
    EXPECT_EQ(store()->isAllAnnouncementsSeen(), all) << seen;
  }
  // A failed reply keeps the lists.
  services->addFault({services::FaultMode::HttpError, "vorn/v1/client/notice", 503, 1});
  web()->httpRequestAnnouncement();
  ASSERT_TRUE(allAnswered());
  // The three game notices of the first reply are still listed after the 503.
  EXPECT_EQ(idsOf(AnnouncementDataManager::kGameKind).size(), 3u);
}

TEST_F(Announcements, TheStoreKeepsTheTwoKindsNewestFirstAndAnswersWhetherAllWereSeen)
{
  // Builds a record with only an id and a start time, the time being a number written as text.
  const auto record = [](int id, long long start) {
    auto* made = new AnnouncementCellData();
    made->id = id;
    made->startTime = std::to_string(start);
    return made;
  };
  store()->clearAnnouncements();
  EXPECT_TRUE(store()->isAllAnnouncementsSeen()) << "nothing listed, nothing seen";
  store()->addAnnouncement(record(1, 100), AnnouncementDataManager::kGameKind);
  EXPECT_FALSE(store()->isAllAnnouncementsSeen()) << "one listed, nothing seen";
  store()->addAnnouncement(record(3, 300), AnnouncementDataManager::kGameKind);
  store()->addAnnouncement(record(9, 50), AnnouncementDataManager::kActivityKind);
  // Kind 3 is neither of the two kinds, so this record must turn up in neither list.
  store()->addAnnouncement(record(4, 400), 3);
  store()->addAnnouncement(record(2, 200), AnnouncementDataManager::kGameKind);
  // Start 1000 against 50 tells a numeric comparison from a textual one: as text "50" sorts above
  // "1000" and would put notice 9 first.
  store()->addAnnouncement(record(12, 1000), AnnouncementDataManager::kActivityKind);
  store()->sortAnnouncements();
  EXPECT_EQ(idsOf(AnnouncementDataManager::kGameKind), (std::vector<int>{3, 2, 1})) << "start times 300, 200, 100";
  EXPECT_EQ(idsOf(AnnouncementDataManager::kActivityKind), (std::vector<int>{12, 9})) << "type 3 is kept nowhere";
  // Ids of both kinds count. The second row lacks only 12, an activity notice, the third only 1, a
  // game notice, and each is enough to make the answer false.
  for (const auto& [seen, all] : std::vector<std::pair<std::string, bool>>{{"3;2;1;9;12", true}, {"3;2;1;9", false}, {"12;9;3;2", false}}) {
    cocos2d::UserDefault::getInstance()->setStringForKey(AnnouncementDataManager::kSeenKey, seen);
    EXPECT_EQ(store()->isAllAnnouncementsSeen(), all) << seen;
  }
  store()->clearAnnouncements();
  EXPECT_TRUE(store()->gameAnnouncements.empty());
  EXPECT_TRUE(store()->activityAnnouncements.empty());
}

// Lines a careless or hostile server may send: every one draws, with its own style or the default.
// The server writes in the player's language (by the code of its text table).
std::string hostileNotices(const std::string& code)
{
  using web_test::ServerWords;
  const std::string title = ServerWords{"Server upkeep", "服务器维护", "伺服器維護", "Serverwartung", "Обслуживание сервера",
                                        "서버 점검", "サーバーメンテナンス"}.in(code);
  const std::string left =
      ServerWords{"Left line that is long enough to wrap across the width of the panel body.",
                  "这一行左对齐的公告文字足够长，会在面板正文的宽度内换行显示出来。",
                  "這一行靠左對齊的公告文字足夠長，會在面板正文的寬度內換行顯示出來。",
                  "Eine linksbündige Zeile, lang genug, um über die Breite des Textfelds umzubrechen.",
                  "Строка по левому краю, достаточно длинная, чтобы перенестись по ширине панели.",
                  "왼쪽에 맞춘 이 줄은 패널 본문의 너비를 넘어 줄이 바뀔 만큼 깁니다.",
                  "この左揃えの行は、パネル本文の幅で折り返すほど長い文章です。"}.in(code);
  const std::string centre = ServerWords{"Centre", "居中", "置中", "Mitte", "По центру", "가운데", "中央"}.in(code);
  const std::string right = ServerWords{"Right", "右侧", "右側", "Rechts", "Справа", "오른쪽", "右"}.in(code);
  const std::string third = ServerWords{"Third", "第三", "第三", "Dritte", "Третье", "세 번째", "3つ目"}.in(code);
  // Title and content are strings that hold JSON of their own, hence the escaped quotes; the
  // doubled backslash before n is undone in two passes and ends as a line break. The first notice
  // mixes colours and sizes of wrong type or range with a bare 7, the second has an object for its
  // title and no JSON in its content. Start times fall from 11 to 13, so sorting keeps this order.
  return R"([
  {"noticeType":"game","isHot":true,"id":11,"startTime":"2026-05-02 10:00:00",
   "title":"[{\"text\":\")" + title + R"(\",\"color\":\"#ff8000\",\"fontSize\":24}]",
   "content":"[{\"text\":\")" + left +
         R"(\",\"color\":\"#1a2B3c\",\"bold\":false},{\"text\":\")" + centre +
         R"(\",\"align\":\"center\",\"color\":\"red\",\"fontSize\":-4},{\"text\":\")" + right +
         R"(\\n\",\"align\":\"right\",\"fontSize\":\"big\",\"color\":12},7,{\"text\":\"\",\"color\":\"#zzzzzz\",\"fontSize\":100000}]"},
  {"noticeType":"game","id":12,"startTime":"2026-05-01 10:00:00","title":"{\"text\":\"x\"}","content":"not json"},
  {"noticeType":"game","id":13,"startTime":"2026-04-01 10:00:00","title":"[{\"text\":\")" + third + R"(\"}]","content":"[]"}])";
}

TEST_F(Announcements, HostileStyledLinesFallBackToTheDefaults)
{
  serve(hostileNotices("en"));
  const std::vector<AnnouncementCellData*>& notices = store()->gameAnnouncements;
  ASSERT_EQ(notices.size(), 3u);
  const std::vector<AnnouncementData>& lines = notices[0]->content;
  // Five elements were sent, and the bare 7 is the one dropped; the indices below count the lines
  // that remain.
  ASSERT_EQ(lines.size(), 4u) << "the element that is no object is skipped";
  EXPECT_EQ(lines[1].color, "#ffffff");
  EXPECT_EQ(lines[1].fontSize, 18);
  EXPECT_EQ(lines[2].fontSize, 18);
  EXPECT_EQ(lines[3].fontSize, 18);
  EXPECT_FALSE(notices[1]->title) << "a title that is no list has no line";
  // This line is built by hand and has not gone through the parsing of a reply, so it shows that
  // the label falls back to white and 18 by itself.
  const Label* bad = StyledLabel::create(AnnouncementData{"x", "#nothex", -3, "left", true});
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->getColor() == Color3B::WHITE);
  EXPECT_EQ(StyledLabel::sizeOf(AnnouncementData{"x", "#ffffff", -3, "left", true}), 18);
}

class AnnouncementBoard : public Announcements, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale is set before the texts are reset, so whatever is read from here on comes in the
    // language of this run.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    Announcements::SetUp();
    openFreshGameTables();  // the launch's resource folders and the save it leaves
    driver = std::make_unique<cocos2d::testing::TestDriver>();
    scene = Scene::create();
    driver->runWithScene(scene);
    driver->step(2);
    // With the agreement marked as given, closing the board opens nothing more; the case about the
    // agreement clears the flag itself.
    cocos2d::UserDefault::getInstance()->setBoolForKey("KEY_IS_AGREE_AGREEMENT", true);
  }
  void TearDown() override
  {
    // The scene goes first: the base class may still run frames while it waits for replies, and
    // they should find no board.
    driver.reset();
    Announcements::TearDown();
    LocalString::reset();
  }
  // Opens the board the way the game does and gives it a few frames to be built. The result is
  // null when no such layer was added, so callers check it before use.
  AnnouncementLayer* open()
  {
    WebWiring::openAnnouncements();
    driver->step(3);
    return dynamic_cast<AnnouncementLayer*>(scene->getChildByName("AnnouncementLayer"));
  }
  void check(const std::string& name) { web_test::checkShot(*driver, name, GetParam().code); }
  // The centre of a cell's title bar, in world points.
  static Vec2 titleOf(AnnouncementPanelCell* cell)
  {
    // Computed from where the sprite stands now, so it has to be asked for again after a scroll or
    // a rebuild.
    Sprite* title = cell->getTitleSprite();
    return title->convertToWorldSpace(Vec2(title->getContentSize().width / 2, title->getContentSize().height / 2));
  }
  // Declared before the driver, so it is destroyed after it.
  AppDelegate app;  // the language is the application's
  std::unique_ptr<cocos2d::testing::TestDriver> driver;
  Scene* scene = nullptr;
};

TEST_P(AnnouncementBoard, AnEmptyTabSaysSoAndATapOutsideCloses)
{
  AnnouncementLayer* board = open();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->getEmptyLabel(), nullptr);
  EXPECT_EQ(board->getEmptyLabel()->getString(), LocalString::getLocalString("700150"));
  EXPECT_FLOAT_EQ(board->getContentHeight(), AnnouncementLayer::kViewHeight);
  check("announcements_empty");
  // The frame over the list surrounds the list rather than crossing it as a strip.
  const extension::ScrollView* list = board->getScrollView();
  Node* frame = driver->findNode("AnnouncementListFrame");
  ASSERT_TRUE(list && frame);
  // Both rectangles are brought to world points before they are compared, since the list and its
  // frame are different nodes with coordinates of their own.
  const Rect listArea(list->convertToWorldSpace(Vec2::ZERO), list->getViewSize());
  const Rect around =
      RectApplyTransform(Rect(Vec2::ZERO, frame->getContentSize()), frame->getNodeToWorldTransform());
  // The middle alone proves little: a strip across the list would share it. The height, foot and
  // top checks rule that out, with 12 points of slack for the border.
  EXPECT_NEAR(around.getMidX(), listArea.getMidX(), 12);
  EXPECT_GE(around.size.height, listArea.size.height * 0.9f) << "the list's frame is a strip across it";
  EXPECT_LE(around.getMinY(), listArea.getMinY() + 12) << "the frame does not reach the list's foot";
  EXPECT_GE(around.getMaxY(), listArea.getMaxY() - 12) << "the frame does not reach the list's top";
  // A touch begun just outside and lifted on the board leaves it open; so does the next one, begun
  // just inside its edge and lifted just outside it.
  const Rect banner = RectApplyTransform(board->bannerArea(), board->getNodeToWorldTransform());
  // The touches stay at half the banner's height, so only their x decides whether they are inside.
  const float y = banner.getMidY();
  driver->touchDown(Vec2(banner.getMinX() - 4, y));
  driver->touchUp(Vec2(banner.getMidX(), y));
  driver->step(2);
  ASSERT_NE(scene->getChildByName("AnnouncementLayer"), nullptr);
  driver->touchDown(Vec2(banner.getMinX() + 3, y));
  driver->touchUp(Vec2(banner.getMinX() - 4, y));
  driver->step(2);
  EXPECT_NE(scene->getChildByName("AnnouncementLayer"), nullptr) << "a touch begun on the board closed it";
  // A drag that starts outside does not close; a tap outside does.
  driver->touchDown(Vec2(5, 5));
  driver->touchMove(Vec2(5, 40));
  // The finger has moved 35 points before it lifts, which makes this a drag; the tap that follows
  // starts at the same point and does close the board.
  driver->touchUp(Vec2(5, 40));
  driver->step(2);
  EXPECT_NE(scene->getChildByName("AnnouncementLayer"), nullptr);
  driver->tap(Vec2(5, 5));
  driver->step(2);
  EXPECT_EQ(scene->getChildByName("AnnouncementLayer"), nullptr);
}

// Closing the board in simplified Chinese opens the user agreement once, while it is not agreed yet;
// in other languages, or once agreed, closing opens nothing.
TEST_P(AnnouncementBoard, ClosingOpensTheUserAgreementOnlyInSimplifiedChineseAndOnlyOnce)
{
  // The match is exact, so traditional Chinese, with the code "zh-hant", counts among the other
  // languages.
  const bool chinese = std::string(GetParam().code) == "zh";
  // One full round of opening and closing; the layer is checked to be gone, so the next round
  // starts without it.
  const auto closeBoard = [this] {
    EXPECT_NE(open(), nullptr);
    driver->tap(Vec2(5, 5));
    driver->step(2);
    EXPECT_EQ(scene->getChildByName("AnnouncementLayer"), nullptr);
  };
  // Counts the layers by name instead of looking one up, so a second agreement on top of the first
  // would show as 2.
  const auto agreements = [this] {
    int count = 0;
    for (Node* child : scene->getChildren()) count += child->getName() == "UserAgreement" ? 1 : 0;
    return count;
  };
  closeBoard();
  EXPECT_EQ(agreements(), 0) << "already agreed";
  cocos2d::UserDefault::getInstance()->setBoolForKey("KEY_IS_AGREE_AGREEMENT", false);
  closeBoard();
  EXPECT_EQ(agreements(), chinese ? 1 : 0);
  // Opening the agreement is what sets the flag, so after this round it is true in simplified
  // Chinese and still false elsewhere.
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getBoolForKey("KEY_IS_AGREE_AGREEMENT", false), chinese);
  // The agreement from the round before is still in the scene, so in simplified Chinese the count
  // has to stay at 1 and not rise to 2.
  closeBoard();
  EXPECT_EQ(agreements(), chinese ? 1 : 0) << "the flag was set when it opened";
}

TEST_P(AnnouncementBoard, TheFirstOpensSeenOthersCarryTheMarkAndATapToggles)
{
  serve(hostileNotices(GetParam().code));
  AnnouncementLayer* board = open();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->getCells().size(), 3u);
  AnnouncementPanelCell* first = board->getCells()[0];
  EXPECT_TRUE(first->isExpanded());
  EXPECT_EQ(first->getHintMark(), nullptr);
  ASSERT_NE(board->getCells()[1]->getHintMark(), nullptr) << "unseen";
  // Opening the board was enough to record the first notice as seen, since it is shown expanded;
  // no tap was needed.
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey(AnnouncementDataManager::kSeenKey, ""), "11");
  EXPECT_FALSE(store()->isAllAnnouncementsSeen());
  // Collapsed cells are their title bars; the list fills the window at least, from the top.
  const float title = board->getCells()[1]->getContentSize().height;
  // An expanded cell is its title bar with the body below it, and a collapsed one has the title's
  // height alone, so the second cell serves as the measure.
  EXPECT_FLOAT_EQ(first->getContentSize().height, title + first->getBodyHeight());
  EXPECT_GT(first->getBodyHeight(), AnnouncementPanelCell::kBodyStart);
  // One open cell and two collapsed ones, but never less than the window, or a short list would
  // not hang from the top.
  const float total = std::max(AnnouncementLayer::kViewHeight, first->getContentSize().height + 2 * title);
  EXPECT_FLOAT_EQ(board->getContentHeight(), total);
  // Positions count from the foot of the content, so the first cell stands highest, 5 points below
  // the top: in a content of 800, a cell 300 high sits at 495.
  EXPECT_FLOAT_EQ(first->getPositionY(), total - 5 - first->getContentSize().height);
  check("announcements_hostile");

  // Tapping the second opens it (a rebuild: new cells) and marks it seen.
  driver->tap(titleOf(board->getCells()[1]));
  driver->step(2);
  // The cells from before the tap have been replaced, so the old pointer in first is not used
  // again and each check asks the board anew.
  ASSERT_EQ(board->getCells().size(), 3u);
  EXPECT_TRUE(board->getCells()[1]->isExpanded());
  EXPECT_TRUE(board->getCells()[0]->isExpanded());
  // The new id is added behind the old one, and the first cell stays open: opening one notice does
  // not close another.
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey(AnnouncementDataManager::kSeenKey, ""), "11;12");
  // A touch that wanders 10 points toggles nothing.
  const Vec2 at = titleOf(board->getCells()[2]);
  driver->touchDown(at);
  driver->touchMove(at + Vec2(0, 10));
  driver->touchUp(at + Vec2(0, 10));
  driver->step(2);
  EXPECT_FALSE(board->getCells()[2]->isExpanded());
  driver->tap(titleOf(board->getCells()[2]));
  driver->step(2);
  // The third notice was the last one unseen, so the list now covers all three ids.
  EXPECT_TRUE(store()->isAllAnnouncementsSeen());
  check("announcements_opened");

  // The activity tab: its list is empty; back on the game tab the flags are kept.
  board->onTabClicked(board->getActivityTab());
  EXPECT_EQ(board->getCurrentKind(), AnnouncementDataManager::kActivityKind);
  // The reply held game notices only. The tab in use is disabled, which also shows which list is
  // up.
  EXPECT_TRUE(board->getCells().empty());
  EXPECT_FALSE(board->getActivityTab()->isEnabled());
  board->onTabClicked(board->getGameTab());
  ASSERT_EQ(board->getCells().size(), 3u);
  // Changing tabs threw the cells away, so the open state must come from the notice's own record,
  // not from the cell.
  EXPECT_TRUE(board->getCells()[2]->isExpanded());
}

// A title bar counts only inside the list's window, (32, 130, 480, 720) on the board's banner: the
// top of the list takes a tap, a title moved under the list's foot does not.
TEST_P(AnnouncementBoard, ATitleBarCountsOnlyInsideTheListWindow)
{
  serve(hostileNotices(GetParam().code));
  AnnouncementLayer* board = open();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->getCells().size(), 3u);
  Node* banner = driver->findNode("AnnouncementBanner");
  ASSERT_NE(banner, nullptr);
  // Given as x, y, width and height, so it covers x from 32 to 512 and y from 130 to 850 on the
  // banner.
  const Rect window(32, 130, 480, 720);
  const Vec2 top = titleOf(board->getCells()[0]);
  ASSERT_TRUE(window.containsPoint(banner->convertToNodeSpace(top)));
  // The title's centre has to lie above 850 - 88 = 762, so that the tap really tries the upper end
  // of the window.
  ASSERT_GT(banner->convertToNodeSpace(top).y, window.getMaxY() - 88) << "the first title is at the list's top";
  driver->tap(top);
  driver->step(2);
  ASSERT_EQ(board->getCells().size(), 3u);
  EXPECT_FALSE(board->getCells()[0]->isExpanded()) << "a tap on the top title closes it";
  // The last title moved to 30 points under the window, where the list does not show it.
  extension::ScrollView* list = board->getScrollView();
  AnnouncementPanelCell* last = board->getCells()[2];
  // How far the title must sink to stand at y 100, which is 30 under the window's foot at 130;
  // from y 500 that would be 400.
  const float below = banner->convertToNodeSpace(titleOf(last)).y - (window.getMinY() - 30);
  // Lowering the offset moves the content down. It is done without animation, so the title's new
  // position can be read at once.
  list->setContentOffset(list->getContentOffset() - Vec2(0, below), false);
  const Vec2 hidden = titleOf(last);
  ASSERT_NEAR(banner->convertToNodeSpace(hidden).y, window.getMinY() - 30, 0.01f);
  driver->tap(hidden);
  driver->step(2);
  EXPECT_FALSE(board->getCells()[2]->isExpanded()) << "a title outside the window is not followed";
  // The record's flag is checked too, because a rebuild takes the open state from there.
  EXPECT_FALSE(store()->listOf(AnnouncementDataManager::kGameKind)[2]->isOpen);
  EXPECT_NE(scene->getChildByName("AnnouncementLayer"), nullptr) << "a tap on the board keeps it open";
}

// A rebuild keeps the reader's place when it still lies within the new list, else the list opens
// at its top.
TEST_P(AnnouncementBoard, ARebuildKeepsTheOffsetThatStillFits)
{
  std::string notices = "[";
  for (int i = 0; i < 20; ++i) {
    // The comma goes before each notice but the first, which keeps the list valid JSON. The ids
    // run from 100 to 119 and the start times are equal.
    notices += std::string(i ? "," : "") + R"({"noticeType":"game","id":)" + std::to_string(100 + i) +
               R"(,"startTime":"2026-05-02 10:00:00","title":"[{\"text\":\"Notice )" + std::to_string(i) +
               R"(\"}]","content":"[]"})";
  }
  serve(notices + "]");
  AnnouncementLayer* board = open();
  ASSERT_NE(board, nullptr);
  extension::ScrollView* list = board->getScrollView();
  const float view = AnnouncementLayer::kViewHeight;
  ASSERT_GT(board->getContentHeight(), view + 20) << "twenty notices make the list scroll";
  // The offset is 0 at the foot of the list and view minus content height at its top. With a view
  // of 700 and a content of 1000 the top is -300, and this place, 20 further down, is -280.
  const Vec2 place(0, view - board->getContentHeight() + 20);
  list->setContentOffset(place, false);
  board->refreshPanel(false);
  ASSERT_GT(board->getContentHeight(), view + 20);
  // The scroll view is asked for again after the rebuild instead of trusting the pointer taken
  // before it.
  EXPECT_EQ(board->getScrollView()->getContentOffset(), place) << "the same list: the same place";

  // Past the top of the new list the kept place does not fit.
  board->getScrollView()->setContentOffset(Vec2(0, view - board->getContentHeight() - 30), false);
  board->refreshPanel(false);
  // In the same numbers the offset was -330, beyond the top at -300, so the rebuilt list opens at
  // -300.
  EXPECT_EQ(board->getScrollView()->getContentOffset(), Vec2(0, view - board->getContentHeight()));
}

// The unseen mark is a picture of its own, not a frame of some sheet that happens to be loaded.
TEST_P(AnnouncementBoard, TheUnseenMarkIsItsOwnPicture)
{
  serve(hostileNotices(GetParam().code));
  AnnouncementLayer* board = open();
  ASSERT_NE(board, nullptr);
  ASSERT_GE(board->getCells().size(), 2u);
  Sprite* mark = board->getCells()[1]->getHintMark();
  ASSERT_NE(mark, nullptr);
  // The cache hands out one texture for a file name, so comparing pointers shows that the mark is
  // drawn from this very picture.
  Texture2D* picture = Director::getInstance()->getTextureCache()->addImage("fx-firstchargeget-hint2.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(mark->getTexture(), picture);
  // Equal sizes show that the mark uses the whole picture and not a piece cut from it.
  EXPECT_EQ(mark->getContentSize(), picture->getContentSize());
}

TEST_P(AnnouncementBoard, TheBodyGrowsByEachLineAndItsAlignmentAndTheDateIsDark)
{
  // The board is opened only so that its sheets are loaded; the cells below are made directly and
  // never join it.
  ASSERT_NE(open(), nullptr) << "the board's sheets";
  AnnouncementCellData record;
  record.id = 21;
  record.startTime = "1767225600";
  // Covers the three alignments, and a closing line break on both a right and a centred line, as
  // each combination adds a different amount to the body.
  record.content = {AnnouncementData{"Left", "#ffffff", 30, "left", false},
                    AnnouncementData{"Centre", "#ffffff", 30, "center", false},
                    AnnouncementData{"Right\n", "#ffffff", 18, "right", false},
                    AnnouncementData{"Centre\n", "#ffffff", 24, "center", false}};
  AnnouncementPanelCell* cell = AnnouncementPanelCell::create(&record, AnnouncementDataManager::kGameKind, true, nullptr);
  ASSERT_NE(cell, nullptr);
  const auto& labels = cell->getBodyBackground()->getChildren();
  ASSERT_EQ(labels.size(), 4u);
  // 20, then each line's height plus 6 (left, right) or 30 (centre), less its size after a break.
  float expected = AnnouncementPanelCell::kBodyStart;
  // In numbers 6, 30, -12 and 6: the last two lines end in a break and lose their font sizes, 18
  // and 24. Together with the start of 20 the body is 50 points more than the four label heights.
  const float added[] = {6, 30, 6 - 18, 30 - 24};
  for (size_t i = 0; i < 4; ++i) expected += labels.at(i)->getContentSize().height + added[i];
  EXPECT_FLOAT_EQ(cell->getBodyHeight(), expected);
  EXPECT_FLOAT_EQ(cell->getBodyBackground()->getContentSize().height, expected);
  // The centred line sits at 232, half its height plus 15 below the left line's 3 + height + 3.
  const float left = labels.at(0)->getContentSize().height;
  const float centre = labels.at(1)->getContentSize().height;
  EXPECT_FLOAT_EQ(labels.at(1)->getPositionX(), 232);
  // The sum is a distance from the top, taken from the body's height because y counts upwards.
  // With both labels 36 high it is 10 + 36 + 6 + 18 + 15 = 85.
  EXPECT_FLOAT_EQ(labels.at(1)->getPositionY(), expected - (10 + left + 6 + centre / 2 + 15));
  auto* date = dynamic_cast<Label*>(cell->getTitleSprite()->getChildByName("AnnouncementDate"));
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(date->getColor() == Color3B(90, 65, 50));

  AnnouncementCellData bare;
  // This record has neither title nor content nor start time, and a cell must still be made from
  // it.
  bare.id = 22;
  AnnouncementPanelCell* empty = AnnouncementPanelCell::create(&bare, AnnouncementDataManager::kGameKind, false, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_FLOAT_EQ(empty->getBodyHeight(), 20) << "no lines: the start height";
}

// Each case of the board runs once for each listed language, while the plain Announcements cases
// above run a single time.
INSTANTIATE_TEST_SUITE_P(Languages, AnnouncementBoard, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
