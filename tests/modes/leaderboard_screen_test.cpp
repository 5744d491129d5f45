// The notice board's leaderboard page and a ranked hero's detail, from the bundle's field of rivals
// and a current record of the test's own: the lowest row dropped or the player's put back, the
// pinned copy at the edges, the detail of a rival built from its entry and the player's own.
#include "../support/FreshGameTables.h"
#include "../support/ScreenCheck.h"
#include "ModesScreenSupport.h"

#include "app/GameWiring.h"
#include "dungeon/runtime/HeroRecords.h"
#include "hero/GamePlayer.h"
#include "items/GoodsData.h"
#include "items/GoodsRun.h"
#include "modes/ClientGamePlayerDetailLayer.h"
#include "modes/ClientLeaderboardEntry.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "modes/ClientLeaderboardLayer.h"
#include "quests/NotesRootLayer.h"
#include "ui/LocalString.h"
#include "web/WebSprite.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

class Leaderboard : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    HeroRecords::createTables();
    ASSERT_TRUE(goodsrun::openTables());
    HeroRecords::loadForTown();
    GameWiring::install();
    record = GamePlayer::create();
    record->retain();
    record->setNickName("Tester");
    record->setCharacterLevel(7);
    ClientLeaderboardLayer::setCurrentPlayerSource([this] { return record; });
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step();
  }
  void TearDown() override
  {
    ClientLeaderboardLayer::setCurrentPlayerSource(nullptr);
    if (!savedPaths.empty()) FileUtils::getInstance()->setSearchPaths(savedPaths);
    record->release();
  }
  ClientLeaderboardLayer* openPage(int score)
  {
    record->setScore(ClientLeaderboardLayer::kBoardType, score);
    auto* page = ClientLeaderboardLayer::create();
    scene->addChild(page);
    driver.step(3);
    return page;
  }
  ClientLeaderboardEntry* cellAt(ClientLeaderboardLayer* page, int index)
  {
    return dynamic_cast<ClientLeaderboardEntry*>(page->getTableView()->cellAtIndex(index));
  }
  // A hero board of the test's own in front of the bundle's.
  void useHeroBoard(const std::string& body)
  {
    const std::filesystem::path folder = std::filesystem::path(std::getenv("VORN_DATA_DIR")) / "board";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ClientLeaderboardLayer::kHeroBoard)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << body << "</dict></plist>\n";
    if (savedPaths.empty()) savedPaths = FileUtils::getInstance()->getSearchPaths();
    std::vector<std::string> paths = savedPaths;
    paths.insert(paths.begin(), folder.string() + "/");
    FileUtils::getInstance()->setSearchPaths(paths);
    FileUtils::getInstance()->purgeCachedEntries();
  }

  GamePlayer* record = nullptr;
  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  std::vector<std::string> savedPaths;
};

// A row's score reads in plain digits once its board kind is set; the player's look hides a place
// beyond 20 and taking it off changes only the background until the next place is set.
TEST_F(Leaderboard, ARowShowsPlainDigitsAndThePlayersLookHidesPlacesBeyondTwenty)
{
  // The board loads its rows' sheets before it makes them.
  for (const char* sheet : {"ui_noticeboard.plist", "ui_noticeboard_rank.plist"}) {
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  ClientLeaderboardEntry* row = ClientLeaderboardEntry::create();
  ASSERT_NE(row, nullptr);
  row->setScore(1500000000u);
  EXPECT_EQ(row->getScoreLabel()->getString(), "1.50b") << "the short form first";
  row->setBoardType(10002);
  EXPECT_EQ(row->getScoreLabel()->getString(), "1500000000");
  EXPECT_EQ(row->getKindIconFrame(), "ui_noticeboard_icon_equipment.png");
  row->setRank(25);
  EXPECT_EQ(row->getRankLabel()->getString(), "25");
  row->setIsMe(true);
  EXPECT_EQ(row->getRankLabel()->getString(), "20+");
  EXPECT_EQ(row->getBackgroundFrame(), "ui_noticeboard_banner_rank_me.png");
  row->setIsMe(false);
  EXPECT_EQ(row->getBackgroundFrame(), "ui_noticeboard_banner_rank_player.png");
  EXPECT_EQ(row->getRankLabel()->getString(), "20+") << "the place text waits for the next place";
  row->setRank(21);
  EXPECT_EQ(row->getRankLabel()->getString(), "21");
  row->setIconUrl("");
  EXPECT_TRUE(row->getDefaultHead()->isVisible());
  row->setIconUrl("http://127.0.0.1:1/head.png");
  EXPECT_FALSE(row->getDefaultHead()->isVisible());
  // The head is fetched into the HeadIcons folder of the writable folder.
  const std::filesystem::path stored(row->getAvatar()->getLocalPath());
  EXPECT_EQ(stored.parent_path().lexically_normal(),
            std::filesystem::path(FileUtils::getInstance()->getWritablePath() + "/HeadIcons").lexically_normal());
  EXPECT_TRUE(std::filesystem::is_directory(stored.parent_path()));

  // A head fetched before shows at once; an empty address then takes it off the avatar.
  const std::string fetched = "http://127.0.0.1:1/fetched_head.png";
  std::filesystem::copy_file(FileUtils::getInstance()->fullPathForFilename("fx-firstchargeget-hint2.png"),
                             WebSprite::cachePathFor(fetched), std::filesystem::copy_options::overwrite_existing);
  row->setIconUrl(fetched);
  ASSERT_NE(row->getAvatar()->getPicture(), nullptr);
  row->setIconUrl("");
  EXPECT_EQ(row->getAvatar()->getPicture(), nullptr) << "the empty address reaches the avatar";
  EXPECT_TRUE(row->getDefaultHead()->isVisible());
}

TEST_F(Leaderboard, APlayerAmongTheRivalsDropsTheLowestAndWearsTheirOwnRow)
{
  // The field's scores: 870, 480, 480, 340, 270, 170, 130, 80, 80, 40. A score of 200 is sixth.
  ClientLeaderboardLayer* page = openPage(200);
  ASSERT_EQ(page->getRows().size(), 10u) << "the lowest rival is dropped";
  EXPECT_EQ(page->getOwnIndex(), 5);
  EXPECT_EQ(record->getRanking(ClientLeaderboardLayer::kBoardType), 6);
  for (const LeaderboardRanking::Entry& row : page->getRows()) EXPECT_NE(row.score, 40u);
  EXPECT_TRUE(page->getRows()[0].iconUrl.empty()) << "rivals have no avatar";
  EXPECT_EQ(page->getRows()[0].name, text(5213001));

  ClientLeaderboardEntry* first = cellAt(page, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getRankLabel()->getString(), "1");
  EXPECT_EQ(first->getRankIconFrame(), "ui_noticeboard_icon_rank_1.png");
  EXPECT_EQ(first->getScoreLabel()->getString(), "870");
  EXPECT_TRUE(first->getDefaultHead()->isVisible());
  EXPECT_EQ(cellAt(page, 3)->getRankIconFrame(), "ui_noticeboard_icon_rank_normal.png");
  // The player's row is in view: the real cell wears the player's look, no copy is pinned.
  ClientLeaderboardEntry* own = cellAt(page, 5);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->getIsMe());
  EXPECT_TRUE(page->isOwnRowMarked());
  EXPECT_FALSE(page->getOwnRow()->isVisible());
  EXPECT_EQ(own->getRankLabel()->getString(), "6");
  EXPECT_EQ(own->getShownName(), "Tester");
}

TEST_F(Leaderboard, TheLowestPlayerIsPutBackAfterTheFieldAndPinnedUntilScrolledTo)
{
  ClientLeaderboardLayer* page = openPage(0);
  ASSERT_EQ(page->getRows().size(), 11u) << "all ten rivals stay and the player comes back as row 11";
  EXPECT_EQ(page->getOwnIndex(), 10);
  EXPECT_EQ(record->getRanking(ClientLeaderboardLayer::kBoardType), 11);
  TableView* table = page->getTableView();
  ASSERT_LT(table->getViewSize().height, 11 * LeaderboardRanking::kRowHeight) << "the list scrolls";
  ClientLeaderboardEntry* pinned = page->getOwnRow();
  EXPECT_TRUE(pinned->isVisible()) << "out of view at the bottom";
  EXPECT_FLOAT_EQ(pinned->getPositionY(), ClientLeaderboardLayer::kPinnedBottom);
  EXPECT_TRUE(pinned->getIsMe());
  EXPECT_EQ(pinned->getRankLabel()->getString(), "11");

  // A tap on the rival's cell under the pinned copy opens the player's own detail.
  TableViewCell* covered = nullptr;
  for (int i = 0; i < 11 && !covered; ++i) {
    TableViewCell* cell = table->cellAtIndex(i);
    if (!cell) continue;
    const Rect box = RectApplyTransform(cell->getBoundingBox(), cell->getParent()->getNodeToWorldTransform());
    const Rect pin = RectApplyTransform(pinned->getBoundingBox(), pinned->getParent()->getNodeToWorldTransform());
    if (box.getMidY() >= pin.getMinY() && box.getMidY() <= pin.getMaxY()) covered = cell;
  }
  ASSERT_NE(covered, nullptr);
  EXPECT_EQ(page->idOfTappedCell(covered), record->getPlayerId());

  // At the bottom of the list the real row is in view: the copy goes and the cell is marked.
  table->setContentOffset(Vec2(0, 0));
  driver.step(2);
  ASSERT_NE(cellAt(page, 10), nullptr);
  EXPECT_FALSE(pinned->isVisible());
  EXPECT_TRUE(page->isOwnRowMarked());
  EXPECT_TRUE(cellAt(page, 10)->getIsMe());
  const float thumbTop = page->getScrollThumb()->getPositionY();
  EXPECT_FLOAT_EQ(thumbTop, static_cast<int>(page->getScrollThumb()->getBoundingBox().size.height))
      << "the thumb sits at the bottom of the track";
}

// The first place is pinned to the table's top edge once scrolled away, and lies inside only
// while the table is pulled down beyond its top.
TEST_F(Leaderboard, TheFirstPlaceIsPinnedToTheTopUnlessPulledPastIt)
{
  ClientLeaderboardLayer* page = openPage(5000);
  ASSERT_EQ(page->getOwnIndex(), 0);
  TableView* table = page->getTableView();
  const float view = table->getViewSize().height;
  const float content = table->getContainer()->getContentSize().height;
  ASSERT_LT(view, content) << "the list scrolls";
  ClientLeaderboardEntry* pinned = page->getOwnRow();
  EXPECT_TRUE(pinned->isVisible()) << "at the top, not pulled past it";
  EXPECT_FLOAT_EQ(pinned->getPositionY(), view - pinned->getContentSize().height);

  table->setContentOffset(Vec2(0, view - content - 8));
  driver.step(2);
  EXPECT_FALSE(pinned->isVisible()) << "pulled down beyond its top";
  EXPECT_TRUE(page->isOwnRowMarked());
  ASSERT_NE(cellAt(page, 0), nullptr);
  EXPECT_TRUE(cellAt(page, 0)->getIsMe());

  table->setContentOffset(Vec2(0, 0));
  driver.step(2);
  EXPECT_TRUE(pinned->isVisible()) << "scrolled to the bottom";
  EXPECT_FLOAT_EQ(pinned->getPositionY(), view - pinned->getContentSize().height);
  EXPECT_FALSE(page->isOwnRowMarked());
}

// The page brings the notice board's sheets it draws from and takes its rank sheet away again.
TEST_F(Leaderboard, ThePageLoadsItsSheetsAndDropsItsRankSheet)
{
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  const char* const shared[] = {"ui_noticeboard.plist", "ui_noticeboard_btn.plist", "ui_bg_missionboard.plist",
                                "general_ui_symbol.plist"};
  constexpr const char* kRank = "ui_noticeboard_rank.plist";
  for (const char* sheet : shared) frames->removeSpriteFramesFromFile(sheet);
  frames->removeSpriteFramesFromFile(kRank);
  auto* page = ClientLeaderboardLayer::create();
  ASSERT_NE(page, nullptr);
  scene->addChild(page);
  driver.step(2);
  for (const char* sheet : shared) EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(kRank));
  page->removeFromParent();
  driver.step(2);
  EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(kRank)) << "the rank sheet leaves with the page";
  for (const char* sheet : shared) EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << "kept: " << sheet;
}

TEST_F(Leaderboard, AFieldOfOneRivalAndAnEmptyFieldBothDraw)
{
  useHeroBoard("<key>1</key><dict><key>name</key><string>5213001</string><key>equipmentpoint</key><string>x</string></dict>");
  ClientLeaderboardLayer* page = openPage(5);
  // The rival's unreadable score counts as 0: the player is first, the rival dropped, one row.
  ASSERT_EQ(page->getRows().size(), 1u);
  EXPECT_EQ(page->getOwnIndex(), 0);
  const float scale = page->getScrollThumb()->getScaleY();
  EXPECT_TRUE(std::isfinite(scale));
  page->removeFromParent();

  // A key outside the count's range: no rival at all.
  useHeroBoard("<key>x</key><dict><key>name</key><string>5213001</string></dict>");
  page = openPage(5);
  ASSERT_EQ(page->getRows().size(), 1u) << "the player alone";
  EXPECT_EQ(page->getOwnIndex(), 0);
  EXPECT_TRUE(std::isfinite(page->getScrollThumb()->getScaleY()));
  EXPECT_EQ(cellAt(page, 0)->getRankLabel()->getString(), "1");
}

TEST_F(Leaderboard, ARivalsDetailIsBuiltFromItsHeroBoardEntry)
{
  // Rival 4: 150 floors over all difficulties, achievement points unknown (9999).
  auto* detail = ClientGamePlayerDetailLayer::create();
  detail->setPlayerId(4);
  scene->addChild(detail);
  driver.step(2);
  GamePlayer* shown = detail->getGamePlayer();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(detail->getNameLabel()->getString(), text(5213004));
  EXPECT_EQ(detail->getLevelLabel()->getString(), "31");
  const Vector<Label*>& values = detail->getValueLabels();
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values.at(0)->getString(), "842");
  EXPECT_EQ(values.at(1)->getString(), "(" + text(912036) + ") 50");
  EXPECT_EQ(values.at(2)->getString(), "3120");
  EXPECT_EQ(values.at(3)->getString(), "22750");
  EXPECT_EQ(values.at(4)->getString(), "???");
  EXPECT_EQ(detail->getDescriptionLabel()->getString(), text(5213024));
  EXPECT_EQ(detail->getScoreLabel()->getString(), "340");
  ASSERT_EQ(detail->getEquipments().size(), 3u);
  for (GoodsData* piece : detail->getEquipments()) EXPECT_TRUE(piece->wasGoldPoint());
  EXPECT_TRUE(shown->isHelmetVisible());
  EXPECT_GE(shown->getModelEye(), 1001);
  EXPECT_LE(shown->getModelEye(), 1010);
  EXPECT_GE(shown->getModelHelm(), 2990);
  EXPECT_LE(shown->getModelHelm(), 2999);

  // A display name wins over the record's; a second hand-over of the same record keeps it.
  detail->setDisplayName("Shown");
  detail->setGamePlayer(shown);
  EXPECT_EQ(detail->getNameLabel()->getString(), "Shown");
  EXPECT_EQ(detail->getGamePlayer(), shown);

  // Inside the paper the detail stays; outside it closes, unless the touch came from inside.
  const Rect paper = detail->getPaper()->getBoundingBox();
  const Vec2 in(paper.getMidX(), paper.getMidY());
  detail->touchEndedAt(in, in);
  EXPECT_NE(detail->getParent(), nullptr);
  detail->touchEndedAt(Vec2(1, 1), in);
  EXPECT_NE(detail->getParent(), nullptr);
  bool closed = false;
  detail->setCloseCallback([&closed] { closed = true; });
  detail->touchEndedAt(Vec2(1, 1), Vec2(2, 2));
  EXPECT_TRUE(closed);
}

TEST_F(Leaderboard, TheOwnDetailShowsTheCurrentRecordAndAnEntrysOddEquipmentIsSkipped)
{
  record->setScore(ClientLeaderboardLayer::kBoardType, 123);
  record->setMaxGameFloorNormal(9);
  record->setWealth(9999);
  auto* detail = ClientGamePlayerDetailLayer::create();
  detail->setPlayerId(record->getPlayerId());
  scene->addChild(detail);
  driver.step(2);
  EXPECT_EQ(detail->getGamePlayer(), record) << "the own row never reads the hero board";
  EXPECT_EQ(detail->getDescriptionLabel()->getString(), text(ClientGamePlayerDetailLayer::kOwnDescriptionText));
  EXPECT_EQ(detail->getScoreLabel()->getString(), "123");
  EXPECT_EQ(detail->getValueLabels().at(1)->getString(), "9") << "no harder floor: the bare number";
  EXPECT_EQ(detail->getValueLabels().at(3)->getString(), "???");

  ValueMap entry;
  entry["equipment"] = "|210001||999999|";
  entry["bestplay"] = "250";
  entry["gold"] = "abc";
  std::vector<int> draws = {3, 4, 5};
  size_t next = 0;
  GamePlayer* built = ClientGamePlayerDetailLayer::recordOfEntry(entry, [&](int, int) { return draws[next++]; });
  ASSERT_EQ(built->getEquipments().size(), 1u) << "the unknown id adds nothing";
  EXPECT_EQ(built->getEquipments().at(0)->getGoodsId(), 210001);
  EXPECT_TRUE(built->getEquipments().at(0)->wasGoldPoint());
  EXPECT_EQ(built->getMaxGameFloorNormal(), 100);
  EXPECT_EQ(built->getMaxGameFloorNightmare(), 100);
  EXPECT_EQ(built->getMaxGameFloorDevil(), 50);
  EXPECT_EQ(built->getMaxGameFloorPurgatory(), 0);
  EXPECT_EQ(built->getWealth(), 0) << "text that is not a number counts as 0";
  EXPECT_EQ(built->getModelEye(), 1003);
  EXPECT_EQ(built->getModelHelm(), 2996);
  EXPECT_EQ(built->getModelMouth(), 2005);
}

TEST_F(Leaderboard, TheNoticeBoardsRankTabOpensThePage)
{
  NotesRootLayer* board = NotesRootLayer::create();
  ASSERT_NE(board, nullptr);
  scene->addChild(board);
  driver.step(30);
  board->switchMenu(NotesRootLayer::kRankTab);
  driver.step(3);
  ASSERT_NE(board->getRankPage(), nullptr);
  EXPECT_NE(dynamic_cast<ClientLeaderboardLayer*>(board->getRankPage()), nullptr);
  EXPECT_EQ(board->getTaskLayer(), nullptr);
  board->switchMenu(NotesRootLayer::kMissionTab);
  EXPECT_EQ(board->getRankPage(), nullptr);
}

using LeaderboardLanguages = modes_test::InLanguages<Leaderboard>;

TEST_P(LeaderboardLanguages, ThePageAndTheDetailPassTheScreenCheck)
{
  // The player's name is written in the player's own script.
  static const std::map<std::string, std::string> kNames = {
      {"en", "Tester"}, {"zh", "测试者"},   {"zh-hant", "測試者"}, {"de", "Tester"},
      {"ru", "Тестер"}, {"kr", "테스터"}, {"jp", "テスター"}};
  record->setNickName(kNames.at(GetParam().code));
  NotesRootLayer* board = NotesRootLayer::create();
  scene->addChild(board);
  driver.step(30);
  record->setScore(ClientLeaderboardLayer::kBoardType, 0);
  board->switchMenu(NotesRootLayer::kRankTab);
  test_support::checkShot(driver, "leaderboard_page", GetParam().code);
  auto* detail = ClientGamePlayerDetailLayer::create();
  detail->setPlayerId(1);
  scene->addChild(detail, ClientLeaderboardLayer::kDetailZ);
  test_support::checkShot(driver, "leaderboard_detail", GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Languages, LeaderboardLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
