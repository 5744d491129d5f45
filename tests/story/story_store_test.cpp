// The story and comic stores on the save (collected and new flags, chapter achievements, the run's
// copy, a failed save, a kill during the commit), the guide catalogue's check and reset, and the
// cutting of the player's name.
#include "../support/HostileTables.h"
#include "cocos2d/testing/LogGuard.h"
#include "../bag/BagTestSupport.h"
#include "../support/KillChild.h"
#include "../save/SaveSafetySupport.h"

#include "app/StoryWiring.h"
#include "bag/DocumentStorySource.h"
#include "story/CartoonManager.h"
#include "story/MainCartoonData.h"
#include "story/DramaManager.h"
#include "story/MainDramaData.h"
#include "story/NoviceGuideEntity.h"
#include "story/NoviceGuideManage.h"
#include "ui/BlackTextLayer.h"

#include <filesystem>
#include <fstream>

namespace {

// The bundle's catalogue: chapter 0 holds papers 150001-150005, chapter 1 papers 160001-160015.
constexpr int kFirstMain = 150001;
// The ids run on without a gap, so kFirstMain + i for i from 0 to 4 reaches 150001 to 150005,
// which is the whole of chapter 0.
constexpr int kMainCount = 5;
constexpr int kFirstSide = 160001;

// The stores are singletons that outlive a test, so the fixture gives each test fresh tables,
// empty flags and the main table as the one to save to. A test that reads the copy or loads
// another catalogue must still put back whatever SetUp does not reset.
class StoryStore : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    // The base class is set up first and torn down last, so each call on the stores falls inside
    // its lifetime.
    bagtest::BagTest::SetUp();
    // The drop has to come before createTables, which makes nothing while either table of the pair
    // is still there; rows left by an earlier test would otherwise stay.
    story()->dropTables();
    story()->createTables();
    // A test that plays a run turns this on in the shared store, and saveAll would then write to
    // "drama_temp" instead of "drama".
    story()->setUseTemp(false);
    story()->loadFromDatabase(false);
    // The callback holds this fixture's address, and the store keeps it beyond the test's end, so
    // TearDown has to take it back.
    story()->setChapterReport([this](int chapter) { reported.push_back(chapter); });
    comics()->dropTables();
    comics()->createTables();
    comics()->loadFromDatabase(false);
  }
  void TearDown() override
  {
    // An empty function replaces the callback before the fixture is destroyed; a later completed
    // chapter would otherwise push into a vector that is gone.
    story()->setChapterReport({});
    bagtest::BagTest::TearDown();
  }
  static DramaManager* story() { return DramaManager::getInstance(); }
  static CartoonManager* comics() { return CartoonManager::getInstance(); }
  // Reads the row itself, not the store's memory, as "collected,isNew": "0,0" is never found,
  // "1,1" found and unopened, "1,0" found and opened.
  static std::string flags(const std::string& table, int id)
  {
    return query("select collected || ',' || isNew from " + table + " where id = " + std::to_string(id));
  }
  // Chapter indexes in the order they were reported, so a second report of one chapter shows as a
  // longer vector.
  std::vector<int> reported;
};

TEST_F(StoryStore, TheLastPaperOfAChapterReportsItOnceAndOnlyWhenTheChapterIsWhole)
{
  // Collects 150001 to 150004 and leaves 150005 out, one paper short of the chapter.
  for (int i = 0; i < kMainCount - 1; ++i) story()->collectSubDrama(kFirstMain + i);
  EXPECT_TRUE(reported.empty()) << "four of five papers do not complete the chapter";
  story()->collectSubDrama(kFirstSide);
  EXPECT_TRUE(reported.empty()) << "a paper of another chapter";
  story()->collectSubDrama(kFirstMain + kMainCount - 1);
  EXPECT_EQ(reported, std::vector<int>{0});
  // The chapter is whole and this paper is already collected, so a report tied only to the chapter
  // being whole would fire a second time here.
  story()->collectSubDrama(kFirstMain + kMainCount - 1);
  SubDramaData* last = story()->getSubDramaData(kFirstMain + kMainCount - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->isCollected());
  EXPECT_TRUE(last->isNew());
  EXPECT_EQ(reported, std::vector<int>{0}) << "collecting it again reports nothing";
  // Five papers of chapter 0 and one of chapter 1 make six; the repeated collect of 150005 must
  // not add a seventh.
  EXPECT_EQ(story()->changedCount(), static_cast<size_t>(kMainCount + 1)) << "each changed paper is queued once";
}

// Ten chapters of one paper each: only the first eight have an achievement.
TEST_F(StoryStore, OnlyTheFirstEightChaptersReportTheirCompletion)
{
  {
    // The ten-chapter tables are needed only while the store loads. The block ends their lifetime
    // at once, and the checks below work on the chapters the store now holds in memory.
    test_support::HostileTables tenChapters("story_chapters");
    story()->loadFromDatabase(false);
  }
  ASSERT_EQ(story()->getDramaCatalogue().size(), 10u);
  for (int chapter = 0; chapter < 10; ++chapter) {
    SCOPED_TRACE(chapter);
    // Emptied in each round, so the vector can hold only this chapter's report: chapter 7 gives
    // {7}, chapter 8 gives an empty vector.
    reported.clear();
    // Here the ids run 160001 + chapter with one paper to a chapter, so a single collect completes
    // it.
    story()->collectSubDrama(kFirstSide + chapter);
    SubDramaData* paper = story()->getSubDramaData(kFirstSide + chapter);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->getMainIndex(), chapter);
    // Chapters 8 and 9 still collect their papers as usual; only the report is held back.
    EXPECT_TRUE(paper->isCollected() && paper->isNew());
    EXPECT_EQ(reported, chapter < 8 ? std::vector<int>{chapter} : std::vector<int>{});
  }
  // Loads the usual catalogue again, because the ten chapters would otherwise stay in the shared
  // store after the test.
  story()->loadFromDatabase(false);
}

// The documents list shows a chapter as a main quest only when its "main" is set; the last of the
// ten chapters has no mark at all.
TEST_F(StoryStore, OnlyChaptersMarkedMainAreListedAsMainQuests)
{
  {
    test_support::HostileTables tenChapters("story_chapters");
    story()->loadFromDatabase(false);
  }
  StoryWiring::install();
  DocumentStorySource* source = DocumentStorySource::installed();
  ASSERT_NE(source, nullptr);
  std::vector<bool> mainQuests;
  for (DocumentChapter* chapter : source->chapters()) {
    // The source lists comic chapters too, so they are left out before the comparison with the ten
    // story chapters.
    if (chapter->kind == DocumentChapter::Kind::Story) mainQuests.push_back(chapter->mainQuest);
  }
  // Only index 0 is expected to be true; the last chapter, with no "main" entry, has to read as
  // false like those where it is not set.
  std::vector<bool> expected(10, false);
  expected[0] = true;
  EXPECT_EQ(mainQuests, expected);
  story()->loadFromDatabase(false);
}

// The load has to take a whole chapter as already reported. Afterwards neither a seen mark inside
// that chapter nor a collect in another one may set the report off.
TEST_F(StoryStore, AChapterCompleteWhenLoadedIsNotReportedAgain)
{
  for (int i = 0; i < kMainCount; ++i) story()->collectSubDrama(kFirstMain + i);
  ASSERT_TRUE(story()->saveAll());
  // The fifth collect above reported chapter 0 rightly; that entry is cleared so that only reports
  // made after the reload count.
  reported.clear();
  story()->loadFromDatabase(false);
  story()->markSubDramaSeen(kFirstMain);
  story()->collectSubDrama(kFirstSide);
  EXPECT_TRUE(reported.empty());
  // The mark has changed the paper in memory and queued it, while the row still has the values of
  // the last save.
  EXPECT_EQ(flags("drama", kFirstMain), "1,1") << "seen marks wait for the next save";
  ASSERT_TRUE(story()->saveAll());
  EXPECT_EQ(flags("drama", kFirstMain), "1,0");
  EXPECT_EQ(story()->changedCount(), 0u);
}

// During a run saveAll writes to "drama_temp" and loadFromDatabase(true) reads from it, so "drama"
// stays as it was before the run until commitTempTable carries the copy over.
TEST_F(StoryStore, ARunKeepsItsPapersInTheCopyUntilTheCommit)
{
  // The copy starts out from the main table's rows, so a commit later brings back the older papers
  // as well as the new one.
  ASSERT_TRUE(DataController::excSqlVec(DataController::makeTransferSql("drama", false, true)));
  story()->setUseTemp(true);
  story()->loadFromDatabase(true);
  story()->collectSubDrama(kFirstSide + 3);
  ASSERT_TRUE(story()->saveAll());
  EXPECT_EQ(flags("drama_temp", kFirstSide + 3), "1,1");
  EXPECT_EQ(flags("drama", kFirstSide + 3), "0,0") << "the main table waits for the commit";
  // A lost run reloads the main table: the paper was never found.
  story()->setUseTemp(false);
  story()->loadFromDatabase(false);
  EXPECT_FALSE(story()->getSubDramaData(kFirstSide + 3)->isCollected());
  // The store's memory now says the paper is not collected, yet the commit still brings it in: it
  // works from the rows of the copy, not from what is loaded.
  ASSERT_TRUE(story()->commitTempTable());
  story()->loadFromDatabase(false);
  EXPECT_TRUE(story()->getSubDramaData(kFirstSide + 3)->isCollected());
  // The bundle has 5 + 15 papers. A count of 20 shows that the commit replaced the rows and did
  // not add them a second time.
  EXPECT_EQ(query("select count(*) from drama"), "20");
}

TEST_F(StoryStore, AKillDuringTheCommitLeavesEveryPaperInTheMainTable)
{
  ASSERT_TRUE(DataController::excSqlVec(DataController::makeTransferSql("drama", false, true)));
  // A SQLite connection must not be carried into a child process, so the parent closes its own
  // before each child starts.
  DBUtil::closeAll();
  for (int delay : {1, 4, 9, 20}) {
    SCOPED_TRACE(delay);
    // The loop has no end: the child stops by the kill, or by itself with code 2 for a refused
    // commit and 5 for a failed write to the pipe. It sends its ready byte only after one whole
    // commit has succeeded.
    const bool killed = killWriterAfter(delay, [](int ready) {
      for (int round = 0;; ++round) {
        // _exit leaves the child at once, without running the exit handlers and static destructors
        // it shares with the test program.
        if (!DramaManager::getInstance()->commitTempTable()) _exit(2);
        if (round == 0 && write(ready, "r", 1) != 1) _exit(5);
      }
    });
    ASSERT_TRUE(killed);
    DBUtil::closeAll();
    // Opening the file again lets SQLite roll back a transaction the kill cut short, so the count
    // is what the next launch would find.
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    ASSERT_EQ(query("select count(*) from drama"), "20") << "the delete and the insert commit together";
    // Closed again so that the next round's child also starts without an open connection.
    DBUtil::closeAll();
  }
  ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
}

// Killed at each write of the commit, the main table holds either the run's papers or the ones
// before it, never a part of them.
TEST_F(StoryStore, TheCommitKilledAtAnyWriteKeepsTheMainTableWhole)
{
  // Paper 160006 is collected in the copy and not in the main table, so its one flag tells which
  // of the two states a kill left behind.
  constexpr int kFound = kFirstSide + 5;
  ASSERT_TRUE(DataController::excSqlVec(DataController::makeTransferSql("drama", false, true)));
  story()->setUseTemp(true);
  story()->loadFromDatabase(true);
  story()->collectSubDrama(kFound);
  ASSERT_TRUE(story()->saveAll());
  story()->setUseTemp(false);
  DBUtil::closeAll();
  // The first function is the work that gets killed, the second the check on what is left. The
  // check demands 20 rows in either state and returns true when the run's rows are the ones in
  // place.
  savesafety::killAtEachWrite([] { (void)DramaManager::getInstance()->commitTempTable(); },
                              [] {
                                EXPECT_EQ(savesafety::queryValue("select count(*) from drama"), "20");
                                return savesafety::queryValue("select collected from drama where id = " +
                                                              std::to_string(kFound)) == "1";
                              });
}

TEST_F(StoryStore, UpgradingAddsOnlyTheMissingRowsAndKeepsTheFlags)
{
  story()->collectSubDrama(kFirstMain);
  ASSERT_TRUE(story()->saveAll());
  // A different paper is removed from each table, so an upgrade that looked for gaps in one table
  // and applied them to both would leave one of the two missing.
  ASSERT_TRUE(DataController::excSqlVec({{"delete from drama_temp where id = ?", {static_cast<long long>(kFirstSide)}},
                                         {"delete from drama where id = ?", {static_cast<long long>(kFirstSide + 1)}}}));
  story()->upgradeTables();
  EXPECT_EQ(flags("drama_temp", kFirstSide), "0,0");
  EXPECT_EQ(flags("drama", kFirstSide + 1), "0,0") << "missing from the main table";
  // The row was there before the upgrade; had it been written anew it would read "0,0".
  EXPECT_EQ(flags("drama", kFirstMain), "1,1");
  EXPECT_EQ(query("select count(*) from drama_temp"), "20");
  EXPECT_EQ(query("select count(*) from drama"), "20");
}

// The launch's table step gives the comics a save lacks a row in each table they miss, and leaves
// the rows it has, collected or not in the file any more, as they are.
TEST_F(StoryStore, TheLaunchAddsTheMissingComicRowsToEachTableAndKeepsTheRest)
{
  // Counted from the file, so the expected totals below follow the catalogue when comics are added
  // to it.
  const int comicCount = static_cast<int>(cocos2d::FileUtils::getInstance()->getValueMapFromFile("comic_lines.plist").size());
  ASSERT_GT(comicCount, 3);
  comics()->unlockCartoon(90101);
  ASSERT_TRUE(comics()->saveAll());
  ASSERT_EQ(flags("cartoon", 90101), "1,1");
  // One change for each case: a row missing only from the main table, a row missing only from the
  // copy, and a main row whose id the file does not have.
  ASSERT_TRUE(DataController::excSqlVec({{"delete from cartoon where id = 90102", {}},
                                         {"delete from cartoon_temp where id = 90103", {}},
                                         {"insert into cartoon (id, collected, isNew) values (99999, 1, 0)", {}}}));
  StoryWiring::setUpTables();
  EXPECT_EQ(flags("cartoon", 90102), "0,0") << "missing from the main table";
  EXPECT_EQ(flags("cartoon_temp", 90103), "0,0") << "missing from the copy";
  EXPECT_EQ(flags("cartoon", 90101), "1,1") << "a row there keeps its flags";
  EXPECT_EQ(flags("cartoon", 99999), "1,0") << "a comic the file lost keeps its row";
  // The main table holds each comic of the file plus the row 99999; the copy never had that row,
  // so its count is the file's alone.
  EXPECT_EQ(queryInt("select count(*) from cartoon"), comicCount + 1);
  EXPECT_EQ(queryInt("select count(*) from cartoon_temp"), comicCount);
}

// The tables are made only on a fresh save; an empty table loads nothing over what is in memory;
// marking a paper seen that is not new queues nothing.
TEST_F(StoryStore, TablesAreMadeOnlyWhenNeitherExistsAndEmptyOrUnchangedStatesKeepWhatIsThere)
{
  story()->dropTables();
  // Makes the main table alone and leaves it empty, the half-present state that createTables has
  // to leave untouched.
  ASSERT_TRUE(DataController::excSqlVec({DramaManager::createSql(false)}));
  story()->createTables();
  EXPECT_FALSE(DataController::tableIsExist("drama_temp")) << "only \"drama\" there: not even the copy is made";
  EXPECT_EQ(query("select count(*) from drama"), "0");

  story()->collectSubDrama(kFirstMain);
  const size_t chapters = story()->getDramaCatalogue().size();
  ASSERT_GT(chapters, 0u);
  // No rows come back, and the load must then keep the papers and chapters it has; clearing them
  // first would leave the store with no catalogue.
  story()->loadFromDatabase(false);
  ASSERT_NE(story()->getSubDramaData(kFirstMain), nullptr) << "an empty table keeps the papers in memory";
  EXPECT_TRUE(story()->getSubDramaData(kFirstMain)->isCollected());
  EXPECT_EQ(story()->getDramaCatalogue().size(), chapters);

  // Empties the queue, so the counts below start from 0 and show the seen marks alone.
  ASSERT_TRUE(story()->saveAll());
  story()->markSubDramaSeen(kFirstMain + 1);
  EXPECT_EQ(story()->changedCount(), 0u) << "a paper not collected is not new";
  story()->markSubDramaSeen(kFirstMain);
  // The first call has already cleared the new flag, so the second finds nothing to change.
  story()->markSubDramaSeen(kFirstMain);
  EXPECT_EQ(story()->changedCount(), 1u) << "seen once, queued once";
  EXPECT_FALSE(story()->getSubDramaData(kFirstMain)->isNew());
  // An id that no paper has is passed over and leaves the queue as it was.
  story()->markSubDramaSeen(999999);
  EXPECT_EQ(story()->changedCount(), 1u);
  // Both tables have to go before createTables will make and fill the pair again; the load then
  // brings the store back in line with them.
  story()->dropTables();
  story()->createTables();
  story()->loadFromDatabase(false);
}

TEST_F(StoryStore, AFailedComicSaveKeepsTheChangedComicsForTheNextSave)
{
  // Three calls touch two comics: 90101 ends as "1,1" and 90201 as "1,0". The queue holds comics,
  // not calls, hence the count of 2 below.
  comics()->unlockCartoon(90101);
  comics()->unlockCartoon(90201);
  comics()->markSubCartoonSeen(90201);
  // Renaming the table makes the save fail while its rows are kept, so the same save can succeed
  // once the name is back.
  ASSERT_TRUE(DataController::excSqlVec({{"alter table cartoon rename to cartoon_away", {}}}));
  {
    const cocos2d::testing::LogAllowance refused("no such table: cartoon");
    EXPECT_FALSE(comics()->saveAll());
  }
  EXPECT_EQ(comics()->changedCount(), 2u) << "nothing is forgotten when the save fails";
  // A reload in between keeps them too (building its chapters makes an empty main table).
  comics()->loadFromDatabase(true);
  EXPECT_TRUE(comics()->getSubCartoonData(90101)->isCollected());
  // The reload has made an empty "cartoon", and the rename would fail while that name is taken, so
  // the empty table is dropped first.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists cartoon", {}}, {"alter table cartoon_away rename to cartoon", {}}}));
  EXPECT_TRUE(comics()->saveAll());
  EXPECT_EQ(comics()->changedCount(), 0u);
  EXPECT_EQ(flags("cartoon", 90101), "1,1");
  EXPECT_EQ(flags("cartoon", 90201), "1,0");
  comics()->unlockCartoon(90201);
  EXPECT_EQ(comics()->changedCount(), 0u) << "a collected comic is not unlocked again";
  comics()->markSubCartoonSeen(90201);
  // Comic 90102 was never unlocked and 90201 has already been seen; neither is new, so neither
  // call queues anything.
  comics()->markSubCartoonSeen(90102);
  EXPECT_EQ(comics()->changedCount(), 0u) << "only a new comic is marked seen";
}

TEST_F(StoryStore, TheComicCataloguesFollowTheHeadlineKeys)
{
  // The prologue ("10"), the camp ("11") and the ghost island ("12") are comic chapters; "1" is the race one.
  ASSERT_EQ(comics()->getCartoonCatalogue().size(), 3);
  ASSERT_EQ(comics()->getRaceCatalogue().size(), 1);
  EXPECT_TRUE(comics()->getSoulCatalogue().empty());
  size_t comicCount = 0;
  for (MainCartoonData* chapter : comics()->getCartoonCatalogue()) comicCount += chapter->getSubCartoonDatas().size();
  // Seven comics over the three comic chapters. The race comic 90201 is in a catalogue of its own
  // and does not count here.
  EXPECT_EQ(comicCount, 3u + 1u + 3u);
  EXPECT_EQ(comics()->getRaceCatalogue().at(0)->getSubCartoonDatas().at(0)->getID(), 90201);
}

// A chapter is new while one of its entries is; the documents list takes its chapter marks from the
// stores, so they follow a collect and a seen mark made after the list was built.
TEST_F(StoryStore, AChaptersNewMarkIsTheStoresAndTheDocumentsListShowsIt)
{
  // Paper 150003 is the third of chapter 0, which is why it is found at index 2 of that chapter at
  // the end.
  constexpr int kPaper = kFirstMain + 2;
  constexpr int kComic = 90101;
  StoryWiring::install();
  DocumentStorySource* source = DocumentStorySource::installed();
  ASSERT_NE(source, nullptr);
  // The list is taken before anything is collected, and the same chapter objects are asked again
  // later; a mark copied when the list was built would stay false.
  const std::vector<DocumentChapter*> listed = source->chapters();
  DocumentChapter* paperChapter = nullptr;
  DocumentChapter* comicChapter = nullptr;
  for (DocumentChapter* chapter : listed) {
    const bool isStory = chapter->kind == DocumentChapter::Kind::Story;
    if (isStory && !paperChapter && chapter->indexOf(kPaper) >= 0) paperChapter = chapter;
    if (!isStory && !comicChapter && chapter->indexOf(kComic) >= 0) comicChapter = chapter;
  }
  ASSERT_TRUE(paperChapter && comicChapter);
  MainDramaData* main = story()->getDramaCatalogue().at(0);
  MainCartoonData* comicMain = nullptr;
  for (MainCartoonData* chapter : comics()->getCartoonCatalogue()) {
    for (SubCartoonData* comic : chapter->getSubCartoonDatas()) {
      if (comic->getID() == kComic) comicMain = chapter;
    }
  }
  ASSERT_NE(comicMain, nullptr);
  // Asks all four afresh at each call: the story store and its listed chapter, then the comic
  // store and its listed chapter. Each pair has to agree.
  const auto marks = [&] {
    return std::vector<bool>{main->hasNewSubDrama(), paperChapter->hasNewPage(), comicMain->hasNewSubCartoon(), comicChapter->hasNewPage()};
  };
  EXPECT_EQ(marks(), std::vector<bool>(4, false));
  story()->collectSubDrama(kPaper);
  comics()->unlockCartoon(kComic);
  EXPECT_EQ(marks(), std::vector<bool>(4, true)) << "collected and not yet opened";
  // The paper is the only new entry of its chapter, so marking it seen also clears the chapter's
  // mark.
  story()->markSubDramaSeen(kPaper);
  comics()->markSubCartoonSeen(kComic);
  EXPECT_EQ(marks(), std::vector<bool>(4, false)) << "opened: collected stays, new goes";
  EXPECT_TRUE(main->getSubDramaDatas().at(2)->isCollected());
  ASSERT_TRUE(story()->saveAll());
  ASSERT_TRUE(comics()->saveAll());
}

// A comic opened in the bag's documents after its unlock was saved is saved as seen: after a
// reload it is no longer new.
TEST_F(StoryStore, AComicOpenedInTheDocumentsStaysSeenAfterAReload)
{
  constexpr int kComic = 90101;
  StoryWiring::install();
  comics()->unlockCartoon(kComic);
  ASSERT_TRUE(comics()->saveAll());
  ASSERT_EQ(flags("cartoon", kComic), "1,1");
  DocumentStorySource* source = DocumentStorySource::installed();
  ASSERT_NE(source, nullptr);
  DocumentChapter* comicChapter = nullptr;
  for (DocumentChapter* chapter : source->chapters()) {
    if (chapter->kind != DocumentChapter::Kind::Story && chapter->indexOf(kComic) >= 0) comicChapter = chapter;
  }
  ASSERT_NE(comicChapter, nullptr);
  // Unlike a mark made on the store, which waits for the next saveAll, this one has reached the
  // table when the call returns; the next line reads it there without a save in between.
  EXPECT_TRUE(source->markSeen(*comicChapter, kComic));
  EXPECT_EQ(flags("cartoon", kComic), "1,0");
  // Replaces the state in memory with the rows, so the flags below come from the save and not from
  // the mark just made.
  comics()->loadFromDatabase(false);
  ASSERT_NE(comics()->getSubCartoonData(kComic), nullptr);
  EXPECT_TRUE(comics()->getSubCartoonData(kComic)->isCollected());
  EXPECT_FALSE(comics()->getSubCartoonData(kComic)->isNew());
}

// Building a chapter makes its main table when it is missing, as when a run's copy is read and the
// main table was lost.
TEST_F(StoryStore, BuildingTheChaptersMakesAMissingMainTable)
{
  // Only the main tables go. The copies keep their rows, and loadFromDatabase(true) reads the
  // papers and comics from those.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table drama", {}}, {"drop table cartoon", {}}}));
  story()->loadFromDatabase(true);
  comics()->loadFromDatabase(true);
  ASSERT_FALSE(story()->getDramaCatalogue().empty());
  ASSERT_FALSE(comics()->getCartoonCatalogue().empty());
  EXPECT_TRUE(DataController::tableIsExist("drama"));
  EXPECT_TRUE(DataController::tableIsExist("cartoon"));
  EXPECT_EQ(query("select count(*) from drama"), "0") << "made empty; the copy keeps the papers";
}

// A chapter stands only when its main table can be made: with an index holding the tables' names,
// the papers and comics read from the copies list no chapter.
TEST_F(StoryStore, NoChapterIsListedWhenItsMainTableCannotBeMade)
{
  // SQLite keeps tables and indexes in one namespace, so an index called "drama" makes it
  // impossible to create a table of that name. The index needs some table to stand on, which is
  // all that "squatter" is for.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table drama", {}},
                                         {"drop table cartoon", {}},
                                         {"create table squatter (id integer)", {}},
                                         {"create index drama on squatter (id)", {}},
                                         {"create index cartoon on squatter (id)", {}}}));
  {
    // Both loads log this error on purpose; the allowance covers just this block.
    const cocos2d::testing::LogAllowance refused("there is already an index named");
    story()->loadFromDatabase(true);
    comics()->loadFromDatabase(true);
  }
  EXPECT_NE(story()->getSubDramaData(kFirstMain), nullptr) << "the papers themselves are read";
  EXPECT_TRUE(story()->getDramaCatalogue().empty());
  EXPECT_TRUE(comics()->getCartoonCatalogue().empty());
  EXPECT_TRUE(comics()->getRaceCatalogue().empty());
  // Dropping the table removes its two indexes with it, which frees the names "drama" and
  // "cartoon" for the next SetUp.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table squatter", {}}}));
}

// ---- The guide catalogue ----

cocos2d::ValueMap record(cocos2d::Value picId, cocos2d::Value locId)
{
  cocos2d::ValueMap map;
  map["picId"] = picId;
  map["locId"] = locId;
  return map;
}

TEST(GuideCatalogue, OnlyRecordsKeyedByIdsWithWholeNumbersPassTheCheck)
{
  using cocos2d::Value;
  struct Case {
    const char* name;
    std::string key;
    cocos2d::Value value;
    bool passes;
  };
  // Each refused case has a single thing wrong with it, so a failure points to one rule. Numbers
  // may come as integers or as texts, since a plist can hold either.
  const std::vector<Case> cases = {
      {"integers", "1000045", Value(record(Value(2), Value(1000045))), true},
      {"integer texts", "1000045", Value(record(Value("2"), Value("1000045"))), true},
      {"empty text reads 0", "1000045", Value(record(Value(""), Value(0))), true},
      {"key not a number", "guide", Value(record(Value(1), Value(1))), false},
      {"key with a sign", "-5", Value(record(Value(1), Value(1))), false},
      {"negative picture", "1000045", Value(record(Value(-1), Value(1))), false},
      {"picture a word", "1000045", Value(record(Value("../x"), Value(1))), false},
      {"record not a dictionary", "1000045", Value(7), false},
  };
  for (const Case& c : cases) {
    cocos2d::ValueMap root;
    root[c.key] = c.value;
    // The record is alone in its root, so the answer for the file is the answer for that record.
    EXPECT_EQ(NoviceGuideManage::checkGuideData(root), c.passes) << c.name;
  }
}

TEST(GuideCatalogue, ADownloadedCopyThatFailsItsCheckGivesWayToTheBundlesCopy)
{
  openFreshGameTables();
  const std::string folder = cocos2d::FileUtils::getInstance()->getWritablePath() + "guide_download/";
  std::filesystem::create_directories(folder);
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is read. This copy has a picture that is not a number and no "locId".
  std::ofstream(folder + "guide.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1000045</key><dict>"
                                           "<key>picId</key><string>../../x</string></dict></dict></plist>";
  // The true puts the folder at the front of the search order, so its guide.plist is found before
  // the bundle's.
  cocos2d::FileUtils::getInstance()->addSearchPath(folder, true);
  const cocos2d::ValueMap used = NoviceGuideManage::readCheckedFile("guide.plist");
  EXPECT_EQ(used.size(), 85u) << "the bundle's 85 steps";
  std::ofstream(folder + "guide.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1000045</key><dict>"
                                           "<key>picId</key><integer>3</integer><key>locId</key><integer>9</integer></dict></dict></plist>";
  // FileUtils remembers where it found a name; the purge makes the next read look the file up
  // again.
  cocos2d::FileUtils::getInstance()->purgeCachedEntries();
  EXPECT_EQ(NoviceGuideManage::readCheckedFile("guide.plist").size(), 1u) << "a sound download is used";
  std::filesystem::remove_all(folder);
  // The search paths are shared by the whole test program, so the added folder is removed and the
  // app's own paths are put back.
  cocos2d::FileUtils::getInstance()->setSearchPaths({});
  AppDelegate::setResourceSearchPaths();
}

TEST(GuideCatalogue, TheResetClearsTheListedStepsOnly)
{
  openFreshGameTables();
  NoviceGuideManage* guides = NoviceGuideManage::getInstance();
  EXPECT_EQ(guides, NoviceGuideManage::getInstance());
  ASSERT_EQ(guides->getGuideList()->count(), 85);
  ASSERT_NE(guides->findGuide(1000045), nullptr);
  EXPECT_EQ(guides->findGuide(1000045)->locId, 1000045);
  EXPECT_EQ(guides->findGuide(1000035)->picId, 0) << "a step with nothing to frame";
  // Two ids from the catalogue and one outside it are set, so the reset has to show both what it
  // clears and what it leaves.
  DataController::setIsFinishGuide(1000045, true);
  DataController::setIsFinishGuide(1000085, true);
  DataController::setIsFinishGuide(1000099, true);
  guides->resetAllGuides();
  EXPECT_FALSE(DataController::getIsFinishGuide(1000045));
  EXPECT_FALSE(DataController::getIsFinishGuide(1000085));
  EXPECT_TRUE(DataController::getIsFinishGuide(1000099)) << "not a listed step";
  // The reset leaves this flag standing, so the test takes it back itself.
  DataController::setIsFinishGuide(1000099, false);
}

// ---- The player's name in a black-screen text ----

TEST(NameCut, NamesAreCutAfterTenCharactersOnCharacterBoundaries)
{
  struct Case {
    const char* name;
    std::string nick;
    std::string shown;
  };
  // Characters are counted, not bytes, and a space is one of them: "Jürgen Mül" is ten characters
  // in twelve bytes, and the Russian name keeps nine letters and the space. The dots come on top
  // of the ten and appear only when something was cut, so a name of exactly ten stays as it is.
  const std::vector<Case> cases = {
      {"short", "Ada", "Ada"},
      {"ten ASCII", "Abcdefghij", "Abcdefghij"},
      {"eleven ASCII", "Abcdefghijk", "Abcdefghij..."},
      {"German, two-byte umlauts", "Jürgen Müller Groß", "Jürgen Mül..."},
      {"Russian, two bytes each", "Александр Пушкин", "Александр ..."},
      {"Chinese, three bytes each", "龙之守护者的最后传人之名", "龙之守护者的最后传人..."},
      {"emoji, four bytes each", "😀😁😂🤣😃😄😅😆😉😊😋", "😀😁😂🤣😃😄😅😆😉😊..."},
      {"ten Chinese", "一二三四五六七八九十", "一二三四五六七八九十"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BlackTextLayer::shortenName(c.nick), c.shown) << c.name;
  // The replacement contains the text searched for. Searching again from the same place would find
  // the new "%d" each time and never end.
  EXPECT_EQ(BlackTextLayer::replaceAll("Hero %d, go, %d!", "%d", "%dx"), "Hero %dx, go, %dx!") << "search goes on behind the name";
  // The match is at the very end and its replacement is empty, so the search has to stop cleanly
  // at the end of the shortened text.
  EXPECT_EQ(BlackTextLayer::replaceAll("Only %d", "%d", ""), "Only ");
}

}  // namespace
