// The music records: the record each scene kind plays through the audio engine, the choices and
// unlocks kept in "record_table", and the catalogue's order.
#include "../state/StateTestSupport.h"
#include "../support/KillChild.h"

#include "data/DataController.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"

#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/audio/AudioEnginePlaying.h"

#include <set>
#include <string>

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::experimental::AudioEngine;
using cocos2d::experimental::audioFilePath;

namespace {

// Each test starts with a new save, music switched on and a new RecordManager. The manager and the
// audio engine are shared by the whole process, so whatever a test leaves playing or registered
// must be undone in TearDown.
class RecordMusic : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    // The save must exist before the manager's table is set up, and the old instance is dropped
    // first so that no choices or unlocks from an earlier test stay in memory.
    SaveTest::SetUp();
    makeFreshSave();
    game()->setMusicFlag(true);
    RecordManager::resetInstance();
    // The check captures this fixture and reads the set at call time, so a test can insert an id
    // between two checkUnlock calls. It must not outlive the fixture, which is why TearDown
    // replaces it with an empty one.
    RecordManager::setAchievementCheck([this](int id) { return achieved.count(id) > 0; });
    ASSERT_TRUE(RecordManager::initTable());
  }
  void TearDown() override
  {
    // The music is stopped while the engine is still up, and the engine is ended before the
    // manager is dropped.
    SoundController::StopBGM();
    AudioEngine::end();
    RecordManager::setAchievementCheck({});
    RecordManager::resetInstance();
  }
  static RecordManager* records() { return RecordManager::getInstance(); }
  // The file the record sound started last plays, or "" when none does.
  static std::string playing()
  {
    // An id alone does not prove sound: the manager can still hold the id of a sound that has
    // stopped. The engine's state is asked too, and a held but stopped id gives "".
    const int id = RecordManager::playingSoundId();
    return id > 0 && AudioEngine::getState(id) == AudioEngine::AudioState::PLAYING ? audioFilePath(id) : "";
  }
  static ValueMap record(const std::string& resource, const std::string& unlock, const std::string& scenes = "1;2;3;4;5;6;7")
  {
    // Name and image are built from the resource, so "1004" gives "n1004" and "i1004" and a test
    // can tell the fields apart. By default a record is allowed in all seven scene kinds.
    return ValueMap{{"resource", Value(resource)}, {"name", Value("n" + resource)}, {"image", Value("i" + resource)},
                    {"scenes", Value(scenes)}, {"unlock", Value(unlock)}, {"des", Value("")}};
  }
  // A fresh manager that reads the saved row, as the next launch does.
  static void relaunch()
  {
    RecordManager::resetInstance();
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with
    // whatever the manager holds.
    ASSERT_TRUE(RecordManager::loadData(1));
  }

  // Achievement ids that count as reached. It starts empty, so a record that needs an achievement
  // stays locked until a test inserts the id.
  std::set<int> achieved;
};

TEST_F(RecordMusic, EachSceneKindLoopsItsRecordAndAChoiceOfNoneIsSilence)
{
  relaunch();  // no row yet: the start choices
  // One row for each scene kind with the file that the start choices give it, for example kind 3
  // plays record 1005.
  const struct {
    int scene;
    const char* file;
  } fresh[] = {{1, "1001.mp3"}, {2, "1001.mp3"}, {3, "1005.mp3"}, {4, "1002.mp3"}, {5, "1002.mp3"}, {6, "1002.mp3"}, {7, "1003.mp3"}};
  for (const auto& c : fresh) {
    // False means no fallback record, so the file must come from the choice itself.
    records()->playSceneMusic(c.scene, false);
    EXPECT_EQ(playing(), c.file) << "scene " << c.scene;
    EXPECT_TRUE(AudioEngine::isLoop(RecordManager::playingSoundId())) << "scene " << c.scene;
    EXPECT_EQ(records()->getCurrentScene(), c.scene);
  }
  // This is the sound of the last row, kind 7. Its id is copied now because the silent choice
  // below sets the held id to 0, and the engine must still be asked about the old sound.
  const int town = RecordManager::playingSoundId();

  // "0" is the choice of no record. It is stored like a resource name, so the kind keeps its pair
  // in the text.
  records()->setUseMusic(RecordManager::kMainRun, "0", {});
  records()->playSceneMusic(RecordManager::kMainRun, false);
  EXPECT_EQ(RecordManager::playingSoundId(), 0) << "silence holds no sound";
  EXPECT_EQ(AudioEngine::getState(town), AudioEngine::AudioState::ERROR) << "the music before was stopped";

  // The start screen falls back to the first record; other screens stay silent.
  records()->setUseMusic(RecordManager::kTown, "0", {});
  records()->playSceneMusic(RecordManager::kTown, true);
  EXPECT_EQ(playing(), "1001.mp3");
  records()->setUseMusic(RecordManager::kTown, "1005", {});
  records()->playSceneMusic(RecordManager::kTown, true);
  EXPECT_EQ(playing(), "1005.mp3") << "a chosen record wins over the fallback";

  // With music off only the scene kind is kept.
  game()->setMusicFlag(false);
  // A sound for 1005 was held just before. The 0 expected at the end therefore needs two things:
  // the old id is gone, and none of the three play calls below starts a new sound.
  SoundController::setMusicTrack(0);
  records()->playSceneMusic(RecordManager::kHome, false);
  records()->playRecordMusic(1003);
  records()->playRecordFile("1003", {});
  EXPECT_EQ(records()->getCurrentScene(), RecordManager::kHome);
  EXPECT_EQ(RecordManager::playingSoundId(), 0);
}

TEST_F(RecordMusic, ChoicesAreSavedAndReadBackAndUnknownKindsChangeNothing)
{
  int done = 0;
  // The counter shows that the callback has run by the time setUseMusic returns. Only the pair of
  // kind 5 changes, from 1002 to 1004.
  records()->setUseMusic(5, "1004", [&] { ++done; });
  EXPECT_EQ(records()->getUseMusics(), "1,1001;2,1001;3,1005;4,1002;5,1004;6,1002;7,1003");
  EXPECT_EQ(done, 1);
  records()->setUseMusic(9, "1006", [&] { ++done; });
  EXPECT_EQ(records()->getUseMusics(), "1,1001;2,1001;3,1005;4,1002;5,1004;6,1002;7,1003") << "no pair for kind 9";
  EXPECT_EQ(done, 2) << "the callback still runs";

  relaunch();
  EXPECT_EQ(records()->getUseMusics(), "1,1001;2,1001;3,1005;4,1002;5,1004;6,1002;7,1003");
  // Nothing has been played in this test before, so the file can only come from the choice read
  // back from the row.
  records()->playSceneMusic(5, false);
  EXPECT_EQ(playing(), "1004.mp3") << "the saved choice plays after a relaunch";

  // The rebuilt list is sorted by kind and matched against the catalogue; a malformed pair is skipped.
  records()->setRecordConfig({{"2", Value(record("1004", "0"))}});
  const auto& list = records()->getUseMusicList();
  ASSERT_EQ(list.size(), 7u);
  // With all seven kinds present and sorted, the entry of kind k stands at index k - 1.
  EXPECT_EQ(list[4]->id, 5);
  EXPECT_EQ(list[4]->configKey, "2");
  EXPECT_TRUE(list[4]->isUnlock);
  EXPECT_FALSE(list[0]->isUnlock) << "1001 is not in this catalogue";
  EXPECT_EQ(list[0]->name, "0");
}

TEST_F(RecordMusic, AChoiceWithoutItsCommaIsSkippedThenDroppedByTheNextAssignment)
{
  // The row is written straight into the table before the relaunch, since setUseMusic would not
  // produce such a text. Split at the semicolons it gives "1,1001", "2" and "3,1005", and the
  // middle piece has no record.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into record_table (id, unlockMusics, useMusics) values (1, ?, ?);", {"1001;1002;1005", "1,1001;2;3,1005"}}}));
  relaunch();
  const auto& list = records()->getUseMusicList();
  ASSERT_EQ(list.size(), 2u) << "the piece without a comma gives no entry";
  EXPECT_EQ(list[0]->id, 1);
  EXPECT_EQ(list[1]->id, 3);
  records()->playSceneMusic(RecordManager::kHome, false);
  EXPECT_EQ(RecordManager::playingSoundId(), 0) << "the home has no record now";
  int done = 0;
  // The assignment writes the whole text again from the parsed entries. "1,1001;2;3,1005" becomes
  // "1,1001;3,1002": the pair of kind 3 gets its new record and the lone "2" is lost, also in the
  // saved row.
  records()->setUseMusic(RecordManager::kTavern, "1002", [&done] { ++done; });
  EXPECT_EQ(records()->getUseMusics(), "1,1001;3,1002");
  EXPECT_EQ(done, 1);
  relaunch();
  EXPECT_EQ(records()->getUseMusics(), "1,1001;3,1002") << "saved";
}

TEST_F(RecordMusic, TheSceneListIsOrderedByKindWhateverTheSavedOrder)
{
  // The kinds are stored as 7, 2, 5, 1. Kind 5 has the choice "0", which still counts as an entry,
  // so four kinds are expected in the list.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"insert into record_table (id, unlockMusics, useMusics) values (1, ?, ?);", {"1001;1002;1005", "7,1003;2,1002;5,0;1,1005"}}}));
  relaunch();
  std::vector<int> kinds;
  for (const auto& entry : records()->getUseMusicList()) kinds.push_back(entry->id);
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 5, 7}));
  // Sorting touches the parsed list only. Code that needs the kinds in order must use
  // getUseMusicList and not the text.
  EXPECT_EQ(records()->getUseMusics(), "7,1003;2,1002;5,0;1,1005") << "the stored text keeps its order";
}

TEST_F(RecordMusic, UnlocksAppendOnceAndFollowTheAchievements)
{
  // 1002 is among the start unlocks, so this call must not add it a second time.
  records()->unlockMusic("1002");
  EXPECT_EQ(records()->getUnlockMusics(), "1001;1002;1005");
  records()->unlockMusic("1006");
  EXPECT_EQ(records()->getUnlockMusics(), "1001;1002;1005;1006");
  relaunch();
  EXPECT_EQ(records()->getUnlockMusics(), "1001;1002;1005;1006") << "saved";

  // An unlock of "0" asks for no achievement, so 1007 is added by the first check. 1008 asks for
  // 200101, which is not in the set yet.
  records()->setRecordConfig({{"1", Value(record("1007", "0"))}, {"2", Value(record("1008", "200101"))}});
  records()->checkUnlock();
  EXPECT_EQ(records()->getUnlockMusics(), "1001;1002;1005;1006;1007") << "not yet got: 1008 stays locked";
  achieved.insert(200101);
  records()->checkUnlock();
  EXPECT_EQ(records()->getUnlockMusics(), "1001;1002;1005;1006;1007;1008");
  // A new catalogue takes nothing away from the unlock text: 1007 and 1008 stay, and 1009 is added
  // behind them.
  records()->setRecordConfig({{"3", Value(record("1009", ""))}});
  records()->checkUnlock();
  EXPECT_EQ(records()->getUnlockMusics(), "1001;1002;1005;1006;1007;1008;1009") << "an empty unlock counts as from the start";
}

TEST_F(RecordMusic, TheCatalogueListsUnlockedFirstThenByKeyAndScenesKeepOnlyUnlockedAllowedOnes)
{
  // 1001 and 1005 are unlocked. 1777 and 1778 ask for achievement 5, which the set does not hold.
  // The unlocked group with keys 10 and 12 must come first although its keys are larger than 2 and
  // 3.
  records()->setRecordConfig({{"10", Value(record("1001", "0", "1;2"))}, {"2", Value(record("1777", "5", "1"))},
                              {"3", Value(record("1778", "5", "4"))}, {"12", Value(record("1005", "0", "3;4"))}});
  const RecordManager::RecordList all = records()->getAllRecords();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]->configKey, "10");
  EXPECT_EQ(all[1]->configKey, "12");
  EXPECT_EQ(all[2]->configKey, "2") << "keys compare as numbers";
  EXPECT_EQ(all[3]->configKey, "3");

  RecordData scene;
  // Only the scene kind is filled in. Kind 4 is in the scenes of 1778 and 1005 but not of 1001,
  // and the lock then removes 1778.
  scene.id = 4;
  const RecordManager::RecordList allowed = records()->getSceneRecords(scene);
  ASSERT_EQ(allowed.size(), 1u) << "1778 is allowed but locked";
  EXPECT_EQ(allowed[0]->resource, "1005");
}

TEST_F(RecordMusic, APreviewPlaysOnceAndStoppingItLeavesTheHeldIdUntilReset)
{
  std::string finished;
  records()->playRecordFile("1003", [&](int, const std::string& file) { finished = file; });
  // The local copy of the id is needed because resetPlayingSound below makes the manager let go of
  // the sound without stopping it. Afterwards this copy is what stops the preview.
  const int preview = RecordManager::playingSoundId();
  EXPECT_EQ(playing(), "1003.mp3");
  EXPECT_FALSE(AudioEngine::isLoop(preview));
  RecordManager::stopEffect(0);
  EXPECT_EQ(AudioEngine::getState(preview), AudioEngine::AudioState::PLAYING) << "id 0 stops nothing";
  RecordManager::resetPlayingSound();
  EXPECT_EQ(AudioEngine::getState(preview), AudioEngine::AudioState::PLAYING) << "a reset never stops";
  RecordManager::stopEffect(preview);
  EXPECT_EQ(AudioEngine::getState(preview), AudioEngine::AudioState::ERROR);
}

// Gives scene kind 4 one record after the other until killed.
[[noreturn]] void chooseForever(int readyPipe)
{
  // Even rounds choose 1007 and odd rounds 1002, so each round changes the saved text and a kill
  // can land in the middle of a real write.
  for (int round = 0;; ++round) {
    RecordManager::getInstance()->setUseMusic(RecordManager::kMainRun, round % 2 ? "1002" : "1007", {});
    // The byte goes out once, after the first choice has returned, so whoever reads the pipe knows
    // that writing has begun.
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(RecordMusic, AKilledChoiceLeavesOneWholeRow)
{
  // This is done before the writer starts, so the unlock column has a known value that the choices
  // written later must leave as it is.
  records()->unlockMusic("1007");
  // Three delays let the kill fall at different points of the loop. The row survives from one
  // delay to the next, so the checks must hold for either choice.
  for (const int delayMs : {3, 17, 41}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, chooseForever));
    EXPECT_EQ(statetest::queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(statetest::queryValue("select count(*) from record_table"), "1");
    const std::string choices = statetest::queryValue("select useMusics from record_table where id = 1");
    // The pair of kind 4 may show 1002 or 1007, whichever write was last completed. Any other text
    // would mean that a half-done write had reached the row.
    EXPECT_TRUE(choices == "1,1001;2,1001;3,1005;4,1002;5,1002;6,1002;7,1003" ||
                choices == "1,1001;2,1001;3,1005;4,1007;5,1002;6,1002;7,1003")
        << choices;
    EXPECT_EQ(statetest::queryValue("select unlockMusics from record_table where id = 1"), "1001;1002;1005;1007");
  }
}

}  // namespace
