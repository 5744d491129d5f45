// The picture album store: seal chains opened by owned races and pets, the unlock rules, the one
// row of "picture_album_table" across restarts, drops and kills, the records' order and lifetime,
// and the current seals' buffs on the hero.
#include "AlbumTestSupport.h"

#include "../support/KillChild.h"

#include "battle/VornBuffManager.h"

#include <unistd.h>

using namespace collectiontest;

namespace {

// Runs the album store through its whole life, checking the records in memory and the stored row
// side by side. A load builds one record per entry from what is owned and which seals are
// unlocked; an unlock writes the seal list to the row, rebuilds the records and moves the hero's
// buff. Later tests drop the instance, the row or the table in turn to show which state survives,
// and the last one kills a child process while it is writing.
class AlbumStore : public AlbumTest {};

TEST_F(AlbumStore, SealChainsAreReachedByOwnedPetsAndRaces)
{
  // Ownership piles up from case to case, so each row lists everything owned by then, not what is
  // added.
  struct Case {
    std::vector<int> pets;
    bool race;
    int petsCollected;
    int petsReachable;
    int raceCollected;
  };
  // Entry 1: pets 101, 102, 104 with seals at stages 1, 2, 3; entry 3: race 104, its seal at stage 0.
  const std::vector<Case> cases{
      {{}, false, 0, 0, 0},
      {{101}, false, 1, 11, 0},
      {{101, 102}, true, 2, 12, 1},
      {{101, 102, 104}, true, 3, 13, 1},
  };
  for (const Case& c : cases) {
    for (int pet : c.pets) {
      // The earlier cases already obtained some of these pets, and obtaining is asserted to return
      // one, so owned pets are skipped.
      if (!PetManager::getInstance()->getPetById(pet)) {
        ASSERT_NE(PetManager::getInstance()->obtainPet(pet, false), nullptr);
      }
    }
    if (c.race && !ZevuziDodOrazeru::getInstance()->getRaceById(kRace)) ZevuziDodOrazeru::getInstance()->unlockRace(kRace);
    // The counts are checked on records built after the new pets and race are owned, hence a load
    // in each round.
    album()->loadAlbumData();
    const PictureAlbumData* pets = album()->getPictureAlbumDataById(1);
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(pets->totalCount, 3);
    EXPECT_EQ(pets->collectedCount, c.petsCollected) << c.pets.size() << " pets";
    EXPECT_EQ(pets->reachableSealId, c.petsReachable) << c.pets.size() << " pets";
    const PictureAlbumData* races = album()->getPictureAlbumDataById(3);
    EXPECT_EQ(races->collectedCount, c.raceCollected);
    EXPECT_EQ(races->reachableSealId, 31) << "a stage of 0 is reached with nothing owned";
  }
}

// Both scans are static and take the chain as text, so no album is loaded here. Each piece is
// "stage,seal".
TEST_F(AlbumStore, TheCurrentAndReachableSealsScanTheChainFromItsEnd)
{
  const std::string chain = "0,11;3,12;6,13";
  EXPECT_EQ(PicturealbumManager::findUnlockedSeal(chain, {"13"}), 13) << "a later seal is current without the earlier ones";
  EXPECT_EQ(PicturealbumManager::findUnlockedSeal(chain, {"11", "12"}), 12);
  EXPECT_EQ(PicturealbumManager::findUnlockedSeal(chain, {}), 0);
  EXPECT_EQ(PicturealbumManager::findUnlockedSeal(chain, {"012"}), 0) << "seals are matched as texts";
  struct Case {
    const char* chain;
    int collected;
    int reachable;
  };
  // With 4 collected, stage 6 is out of reach and stage 3 is met, giving seal 12. The bound is
  // inclusive: 5 still gives 12 and 6 gives 13. When even the lowest stage is not met, or the
  // chain is empty, the answer is 0.
  for (const Case& c : {Case{"0,11;3,12;6,13", 4, 12}, Case{"0,11;3,12;6,13", 0, 11}, Case{"0,11;3,12;6,13", 6, 13},
                        Case{"0,11;3,12;6,13", 5, 12}, Case{"3,12;6,13", 2, 0}, Case{"", 9, 0}}) {
    EXPECT_EQ(PicturealbumManager::findReachableSeal(c.collected, c.chain), c.reachable) << c.chain << " with " << c.collected;
  }
}

TEST_F(AlbumStore, ASealUnlocksOnlyAfterItsPrerequisiteAndIsStoredAtOnce)
{
  PicturealbumManager* store = album();
  store->loadAlbumData();
  for (const char* id : {"0", "", "x"}) EXPECT_TRUE(store->isSealUnlocked(id)) << "\"" << id << "\" reads as no seal";
  EXPECT_FALSE(store->isSealUnlocked("11"));
  EXPECT_TRUE(store->canUnlockSeal("11")) << "no prerequisite";
  EXPECT_FALSE(store->canUnlockSeal("12")) << "its prerequisite 11 is locked";
  EXPECT_FALSE(store->canUnlockSeal("99")) << "not in the seal table";
  // "0" counts as unlocked above, yet it can never be unlocked itself.
  EXPECT_FALSE(store->canUnlockSeal("0"));
  // Kept across the unlock to compare the old record with the rebuilt one.
  PictureAlbumData* before = store->getPictureAlbumDataById(1);
  store->unlockSeal("11");
  EXPECT_EQ(query("select sealId from picture_album_table where id = 1"), "11");
  EXPECT_TRUE(store->isSealUnlocked("11"));
  EXPECT_FALSE(store->canUnlockSeal("11"));
  EXPECT_TRUE(store->canUnlockSeal("12"));
  EXPECT_EQ(store->getPictureAlbumDataById(1)->unlockedSealId, 11);
  EXPECT_EQ(before->id, 1) << "a record handed out before the rebuild stays valid";
  EXPECT_EQ(before->unlockedSealId, 0);
  // unlockSeal does not ask canUnlockSeal: a repeated id is appended to the list, still in the
  // same single row. Callers that want the rules applied must ask first.
  store->unlockSeal("11");
  EXPECT_EQ(query("select sealId from picture_album_table where id = 1"), "11;11");
  EXPECT_EQ(query("select count(*) from picture_album_table"), "1");
}

TEST_F(AlbumStore, RecordsAreListedGreatestIdFirstAndReloadFromTheirRow)
{
  PicturealbumManager* store = album();
  EXPECT_TRUE(PicturealbumManager::loadSavedRow(1)) << "no row: the records are still built";
  std::vector<int> order;
  for (const PictureAlbumData* record : store->albumList) order.push_back(record->id);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  const PictureAlbumData* empty = store->getPictureAlbumDataById(2);
  EXPECT_EQ(empty->totalCount, 0);
  EXPECT_TRUE(empty->seals.empty());
  // No seal is unlocked yet, so no entry has a current seal to take a buff from.
  for (const PictureAlbumData* record : store->albumList) EXPECT_EQ(record->buffId, 0) << record->id;
  store->unlockSeal("31");
  // Drops the seals in memory but leaves the row, as a restart would. The new instance starts
  // empty until loadSavedRow reads the row back.
  PicturealbumManager::clearInstance();
  useFixture();
  EXPECT_EQ(album()->getUnlockedSeals(), "");
  ASSERT_TRUE(PicturealbumManager::loadSavedRow(1));
  EXPECT_EQ(album()->getUnlockedSeals(), "31");
  EXPECT_EQ(album()->getPictureAlbumDataById(3)->buffId, kSealBuff31);
  // With its row gone the table tells nothing: the seals in hand stay and the records are rebuilt.
  ASSERT_TRUE(DataController::excSqlVec({{std::string("delete from ") + PicturealbumManager::kTable, {}}}));
  ASSERT_TRUE(PicturealbumManager::loadSavedRow(1));
  EXPECT_EQ(album()->getUnlockedSeals(), "31");
  EXPECT_EQ(album()->getPictureAlbumDataById(3)->buffId, kSealBuff31);
  PicturealbumManager::dropTable();
  useFixture();
  // Unlike the deleted row above, dropping the table also loses the seals held in memory.
  EXPECT_EQ(album()->getUnlockedSeals(), "");
  EXPECT_FALSE(DataController::tableIsExist(PicturealbumManager::kTable));
  EXPECT_TRUE(PicturealbumManager::createTable());
  EXPECT_TRUE(DataController::tableIsExist(PicturealbumManager::kTable));
}

TEST_F(AlbumStore, TheCurrentSealsBuffReachesTheHeroAndIsReplacedByTheNextSeal)
{
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // The hero's values before any seal are the baseline, so the checks below measure only what the
  // seals add.
  const int attack = buffs->getMinAtk();
  const int health = buffs->heroMaxHp();
  album()->loadAlbumData();
  album()->unlockSeal("11");
  EXPECT_NE(buffs->findBuff(kSealBuff11), nullptr);
  EXPECT_EQ(buffs->heroMaxHp(), health + 10);
  album()->unlockSeal("12");
  EXPECT_EQ(buffs->findBuff(kSealBuff11), nullptr) << "only the current seal of an entry grants";
  // Back at the baseline: the 10 health of seal 11 is taken away when seal 12 brings its 2 attack.
  EXPECT_EQ(buffs->heroMaxHp(), health);
  EXPECT_EQ(buffs->getMinAtk(), attack + 2);
  // A full refresh must not add the seal's 2 attack a second time.
  buffs->refreshAllSources();
  EXPECT_EQ(buffs->getMinAtk(), attack + 2);
}

// Body of the child process, which writes until it is killed. It skips canUnlockSeal, so the list
// grows with every round and the kill can land in an ever longer write.
[[noreturn]] void unlockForever(int readyPipe)
{
  PicturealbumManager* store = PicturealbumManager::getInstance();
  for (int round = 0;; ++round) {
    store->unlockSeal(round % 2 == 0 ? "11" : "31");
    // Reports ready only after the first unlock has returned, so a row already exists when the
    // parent looks for one.
    if (round == 0) {
      const char ready = 'r';
      // _exit ends the child at once, without running the exit handlers and static destructors it
      // shares with the test process.
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(AlbumStore, AKilledUnlockLeavesOneWholeRow)
{
  // Loaded before the first child starts, since each child works on a copy of this process's
  // memory.
  album()->loadAlbumData();
  // Different delays let the kill fall at different points of the write loop.
  for (const int delayMs : {2, 11, 30}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, unlockForever));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    // Later children write over the row an earlier one left, so the count must stay 1 across all
    // the rounds.
    EXPECT_EQ(query("select count(*) from picture_album_table"), "1");
    const std::string stored = query("select sealId from picture_album_table");
    // Whole pieces only: "11;31;11;..." never cut inside an id.
    for (const std::string& piece : ValueLookup::fields(stored, ';')) EXPECT_TRUE(piece == "11" || piece == "31") << stored;
  }
}

}  // namespace
