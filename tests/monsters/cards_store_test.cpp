/*
 * Exercises the card collection through its stored form: texts go into the table, the manager
 * loads them, a rule runs, and the manager's records are compared along with the row read back by
 * SQL. A card entry reads id;level;new;page;position and a casting entry slot;card;end time, with
 * commas between entries. The manager is one shared instance, so seeing only what the database
 * holds takes a reset, the test clock set again and a load, in that order. The last test has a
 * writer killed during its saves and checks that the row is still whole.
 */
#include "CardTestSupport.h"

#include "../support/KillChild.h"

#include <unistd.h>

using namespace cardtest;
using statetest::queryValue;

namespace {

class CardStore : public CardTest {};

std::vector<int> idsOf(const std::vector<CardPtr>& cards)
{
  std::vector<int> ids;
  for (const CardPtr& card : cards) ids.push_back(card->cardId);
  return ids;
}

TEST_F(CardStore, APlayerWithoutCardsSeesEveryCardNotOwnedAtLevelOne)
{
  EXPECT_TRUE(cards()->getCardDataVec().empty());
  const auto notOwned = cards()->getNotOwnedCards();
  EXPECT_EQ(idsOf(notOwned), (std::vector<int>{11, 12, 13, 14}));
  const CardPtr first = notOwned.front();
  EXPECT_EQ(first->level, 1);
  EXPECT_EQ(first->quality, 2);
  EXPECT_EQ(first->attributeValues, (std::vector<std::string>{"4", "1"}));
  // Flat attack shows as a plain number, critical (a percentage buff) with "%".
  EXPECT_EQ(first->attributeTexts, (std::vector<std::string>{"+4", "+1%"}));
  EXPECT_TRUE(notOwned[2]->isElite);
  EXPECT_EQ(cards()->getCastingText(), MonsterCardManager::kDefaultCasting);
  EXPECT_EQ(cards()->getCastingDataVec().size(), 5u);
}

TEST_F(CardStore, OwnedRecordsComeFromTheStoredTextInItsOrder)
{
  // Card 12 is stored at level 3, not new, on mosaic page 2 at position 4; card 11 is at level 1,
  // new and outside the mosaic. With the higher id first, a load that sorted by id would fail
  // here.
  storeAndLoad("12;3;0;2;4,11;1;1;0;0", "1;12;0,2;0;0");
  EXPECT_EQ(idsOf(cards()->getCardDataVec()), (std::vector<int>{12, 11}));
  EXPECT_EQ(idsOf(cards()->getAllCards()), (std::vector<int>{12, 11, 13, 14}));
  const CardPtr twelve = cards()->getCardById(12);
  ASSERT_TRUE(twelve);
  EXPECT_TRUE(twelve->isOwned);
  EXPECT_EQ(twelve->level, 3);
  EXPECT_EQ(twelve->attributeValues, (std::vector<std::string>{"11"}));
  EXPECT_EQ(twelve->mosaicPage, 2);
  EXPECT_EQ(twelve->mosaicPosition, 4);
  EXPECT_TRUE(cards()->getOwnedCardById(11)->isNew);
  EXPECT_FALSE(cards()->getOwnedCardById(13));
  EXPECT_TRUE(cards()->isCardNotOwned(13));
  EXPECT_FALSE(cards()->isCardNotOwned(12));
  // False has two meanings: the card is owned, or the id belongs to no card. It is no proof of
  // ownership.
  EXPECT_FALSE(cards()->isCardNotOwned(77)) << "an id that is no card";
  EXPECT_EQ(cards()->getCardIdOfMonster(5001), 13);
  EXPECT_EQ(cards()->getCardIdOfMonster(4242), 0);
}

TEST_F(CardStore, PickersOfferCardsByType)
{
  // Card 11 lies in the mosaic, 12 sits in casting slot 1, 13 is elite and 14 is free. NOT_CASTING
  // drops only 12, ORDINARY_FREE drops 11 and the elite 13, and ANY_FREE drops only 11, so a card
  // in a casting slot is still offered by both free types.
  storeAndLoad("11;1;0;1;1,12;1;0;0;0,13;1;0;0;0,14;2;0;0;0", "1;12;0,2;0;0");
  using Type = MONSTER_CARD_MOSAIC_SELECT_TYPE;
  EXPECT_EQ(idsOf(cards()->getSelectableCards(Type::NOT_CASTING)), (std::vector<int>{11, 13, 14}));
  EXPECT_EQ(idsOf(cards()->getSelectableCards(Type::ORDINARY_FREE)), (std::vector<int>{12, 14}));
  EXPECT_EQ(idsOf(cards()->getSelectableCards(Type::ANY_FREE)), (std::vector<int>{12, 13, 14}));
  EXPECT_TRUE(cards()->getSelectableCards(static_cast<Type>(9)).empty());
  EXPECT_EQ(idsOf(cards()->getMosaicCards()), (std::vector<int>{11}));
}

TEST_F(CardStore, SaveRewritesTheOneRowAndLoadReadsItBack)
{
  storeAndLoad("11;2;0;1;3", "1;11;0,2;0;0,3;0;0,4;0;0,5;0;0", 4);
  ASSERT_TRUE(cards()->addCard(12));
  ASSERT_TRUE(cards()->saveCardTable());
  EXPECT_EQ(queryValue("select count(*) from card_table"), "1");
  EXPECT_EQ(stored("cardData"), "11;2;0;1;3,12;1;1;0;0");
  EXPECT_EQ(stored("level"), "4");
  MonsterCardManager::resetInstance();
  // The clock belongs to the instance, so the fresh one needs it before loadCardTable, where the
  // daily reset depends on the time.
  cards()->setClock([this] { return clock; });
  ASSERT_TRUE(cards()->loadCardTable());
  EXPECT_EQ(cards()->getLevel(), 4);
  EXPECT_EQ(cards()->getCardDataText(), "11;2;0;1;3,12;1;1;0;0");
  EXPECT_EQ(cards()->getCasting(1)->cardId, 11);
  EXPECT_TRUE(cards()->getCasting(3)->isUnlocked) << "level 4 opens min(5, 1 + 4) slots";
}

TEST_F(CardStore, ANumberStoredInTheTextColumnReadsAsANumber)
{
  ASSERT_TRUE(DataController::excSqlVec({{"delete from card_table", {}}}));
  ASSERT_TRUE(DataController::excSqlVec({{"insert into card_table (id, level, ordinaryNumber, specialNumber, refineTime) "
                                          "values (1, 2, '7', 3, ?)",
                                          {std::to_string(clock)}}}));
  ASSERT_TRUE(cards()->loadCardTable());
  EXPECT_EQ(cards()->getOrdinaryNumber(), 7);
  EXPECT_EQ(cards()->getSpecialNumber(), 3);
  ASSERT_TRUE(DataController::excSqlVec({{"update card_table set ordinaryNumber = 'x', level = '12abc'", {}}}));
  ASSERT_TRUE(cards()->loadCardTable());
  EXPECT_EQ(cards()->getOrdinaryNumber(), 0) << "no leading digits";
  EXPECT_EQ(cards()->getLevel(), 12) << "the leading digits";
}

TEST_F(CardStore, WithoutARowTheDefaultsStayAndTheFirstChangeWritesRowOne)
{
  // Before any server time the daily reset does not run (and so does not save).
  clock = CardLimits::kNoNetworkTime;
  ASSERT_TRUE(DataController::excSqlVec({{"delete from card_table", {}}}));
  ASSERT_TRUE(cards()->loadCardTable());
  EXPECT_EQ(cards()->getCastingText(), MonsterCardManager::kDefaultCasting);
  // Loading alone writes nothing. It is addCard that creates the row, which then also carries the
  // casting text that had existed only in memory.
  EXPECT_EQ(queryValue("select count(*) from card_table"), "0");
  ASSERT_TRUE(cards()->addCard(11));
  EXPECT_EQ(queryValue("select count(*) from card_table"), "1");
  EXPECT_EQ(stored("casting"), MonsterCardManager::kDefaultCasting);
  EXPECT_EQ(stored("cardData"), "11;1;1;0;0");
}

TEST_F(CardStore, MalformedTextIsReadAsFarAsItIsValid)
{
  // In the card text the empty entry, 12 with level x, 13 with two fields and 99, which is no
  // card, are dropped singly, and reading goes on to 14. In the casting text slot 2 has empty
  // fields and slot 3 a non-numeric end time, while slot 4 with card 0 is a valid empty slot.
  storeAndLoad("11;2;0;1;3,,12;x;0;0;0,13;1,99;1;0;0;0,14;1;1;0;0", "1;11;0,2;;,3;0;zz,4;0;0");
  EXPECT_EQ(idsOf(cards()->getCardDataVec()), (std::vector<int>{11, 14})) << "bad, short and unknown entries skipped";
  std::vector<int> slots;
  for (const CastingPtr& casting : cards()->getCastingDataVec()) slots.push_back(casting->slot);
  EXPECT_EQ(slots, (std::vector<int>{1, 4}));
}

TEST_F(CardStore, ClearingNewMarksRewritesOnlyWhenTheLastEntryIsNew)
{
  storeAndLoad("11;2;0;1;3,12;1;1;0;0", MonsterCardManager::kDefaultCasting);
  cards()->clearNewCardFlags();
  EXPECT_EQ(stored("cardData"), "11;2;0;1;3,12;1;0;0;0");
  EXPECT_FALSE(cards()->getOwnedCardById(12)->isNew);
  // Every entry loses its mark, not only the last.
  storeAndLoad("11;2;1;1;3,12;1;1;0;0", MonsterCardManager::kDefaultCasting);
  cards()->clearNewCardFlags();
  EXPECT_EQ(stored("cardData"), "11;2;0;1;3,12;1;0;0;0");
  // Nothing new: neither a save nor a rebuild.
  const CardPtr before = cards()->getOwnedCardById(11);
  // Written past the manager as a marker: a save would overwrite it with the cards in memory. The
  // pointer taken just before covers the other half, since a rebuild makes new records.
  ASSERT_TRUE(DataController::excSqlVec({{"update card_table set cardData = 'changed elsewhere'", {}}}));
  cards()->clearNewCardFlags();
  EXPECT_EQ(stored("cardData"), "changed elsewhere");
  EXPECT_EQ(cards()->getOwnedCardById(11), before);
}

TEST_F(CardStore, ASlotOutsideOneToFiveSurvivesRewritesUntilRepaired)
{
  // Slot 7 is out of range, and card 5 is not among the cards 11 to 14. Changing slot 2 carries
  // both along; repairCasting then removes slot 7 but keeps slot 1 with card 5.
  storeAndLoad("11;1;0;0;0,12;1;0;0;0", "1;5;0,2;0;0,7;3;0");
  cards()->setCastingCard(2, cards()->getOwnedCardById(11).get());
  EXPECT_EQ(stored("casting"), "1;5;0,2;11;0,7;3;0");
  game()->setGold(1, 1000, false);
  ASSERT_EQ(cards()->startCasting(cards()->getCasting(2).get()), CardResult::kDone);
  // Card 11 at level 1, quality 2: 1 minute.
  EXPECT_EQ(stored("casting"), "1;5;0,2;11;" + std::to_string(clock + 60) + ",7;3;0");
  cards()->repairCasting();
  EXPECT_EQ(stored("casting"), "1;5;0,2;11;" + std::to_string(clock + 60));
}

// The reader's rules for the fields: any non-zero new flag is new; a card lies in the mosaic only
// with both its page and position; a slot is open when the book's "castingBar" is at least its
// number; an end time is read as a 32-bit number.
TEST_F(CardStore, FieldsReadAsTheTextsRulesSay)
{
  const std::string wrapped = std::to_string(4294967296LL + 5);
  // Card 11 has a page without a position, 12 a position without a page, and 13 has both, so only
  // 13 counts as lying in the mosaic. The end time is 2^32 + 5, of which the low 32 bits leave 5.
  storeAndLoad("11;1;2;2;0,12;1;0;0;3,13;1;0;1;1", "1;11;0,2;12;" + wrapped + ",3;0;0", 2);
  EXPECT_TRUE(cards()->getOwnedCardById(11)->isNew);
  EXPECT_EQ(idsOf(cards()->getMosaicCards()), std::vector<int>{13});
  EXPECT_EQ(cards()->getCasting(2)->endTime, 5);
  // Book level 2 opens three slots.
  std::vector<bool> open;
  for (const CastingPtr& casting : cards()->getCastingDataVec()) open.push_back(casting->isUnlocked);
  EXPECT_EQ(open, (std::vector<bool>{true, true, true}));
  storeAndLoad("", "3;0;0,4;0;0", 2);
  EXPECT_TRUE(cards()->getCasting(3)->isUnlocked);
  EXPECT_FALSE(cards()->getCasting(4)->isUnlocked);
}

// Erasing and collecting change only a slot the text has; they never add one.
TEST_F(CardStore, ErasingAndCollectingAddNoSlotTheTextLacks)
{
  storeAndLoad("11;1;0;0;0", "1;0;0");
  // Built by hand, since the text has no slot 2. Collecting gets an end time already past and
  // erasing one 30 seconds ahead; both report kDone while the text stays as it was.
  CastingData missing;
  missing.slot = 2;
  missing.cardId = 11;
  missing.endTime = clock - 1;
  ASSERT_EQ(cards()->finishCasting(&missing), CardResult::kDone);
  EXPECT_EQ(stored("casting"), "1;0;0");
  missing.endTime = clock + 30;
  game()->addDiamond(1000);
  ASSERT_EQ(cards()->eraseCastingCD(&missing), CardResult::kDone);
  EXPECT_EQ(stored("casting"), "1;0;0");
}

TEST_F(CardStore, RecordsHandedOutStayValidAcrossRebuilds)
{
  storeAndLoad("11;1;0;0;0", MonsterCardManager::kDefaultCasting);
  // The held pointer keeps the old record alive, but after a rebuild it is no longer the one the
  // manager returns. Compare cards by id, not by pointer, and fetch them again for current values.
  const CardPtr held = cards()->getOwnedCardById(11);
  ASSERT_TRUE(cards()->addCard(12));
  EXPECT_EQ(held->cardId, 11);
  EXPECT_NE(cards()->getOwnedCardById(11), held) << "the rebuild made new records";
}

TEST_F(CardStore, DroppingTheTableForgetsTheCollection)
{
  ASSERT_TRUE(cards()->addCard(11));
  cards()->dropCardTable();
  EXPECT_EQ(queryValue("select count(*) from sqlite_master where name = 'card_table'"), "0");
  EXPECT_TRUE(cards()->getCardDataText().empty());
  EXPECT_EQ(cards()->getLevel(), 1);
}

// Child: runs every rule that saves, round after round, until killed.
[[noreturn]] void changeForever(int readyPipe)
{
  MonsterCardManager* manager = MonsterCardManager::getInstance();
  GameController* game = GameController::getInstance();
  for (int round = 0;; ++round) {
    game->setGold(1, 1000000, false);
    game->setGems(1000000);
    // Rebuilds replace the records, so they are fetched again in each round. Pages run from 1 to 5
    // and positions from 1 to 4, the limits the parent checks.
    const CardPtr eleven = manager->getOwnedCardById(11);
    manager->setMosaicCard(eleven.get(), 1 + round % 5, 1 + round % 4);
    (void)manager->refineCardBook(1 + round % 2);
    manager->addCardBookExp(3);
    manager->setCastingCard(1, manager->getOwnedCardById(12).get());
    (void)manager->startCasting(manager->getCasting(1).get());
    (void)manager->eraseCastingCD(manager->getCasting(1).get());
    // Finishing stops once card 12 is at level 3, which bounds the level the parent may find after
    // the kill.
    if (manager->getOwnedCardById(12)->level < 3) (void)manager->finishCasting(manager->getCasting(1).get());
    manager->clearNewCardFlags();
    // The ready byte goes out after the first full round, so whoever reads it knows that these
    // rules have run at least once.
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(CardStore, AKilledSaveLeavesAWholeRowBehind)
{
  for (const int delayMs : {2, 11, 30, 70}) {
    SCOPED_TRACE(delayMs);
    storeAndLoad("11;1;0;0;0,12;1;1;0;0", MonsterCardManager::kDefaultCasting);
    ASSERT_TRUE(killWriterAfter(delayMs, changeForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(queryValue("select count(*) from card_table"), "1");
    // The parent's instance still holds what it loaded before the child ran, so it is dropped and
    // the row is read from the database.
    MonsterCardManager::resetInstance();
    cards()->setClock([this] { return clock; });
    ASSERT_TRUE(cards()->loadCardTable());
    // Every stored text reads back whole: both cards, five slots, a level within the book's.
    ASSERT_EQ(cards()->getCardDataVec().size(), 2u) << cards()->getCardDataText();
    EXPECT_EQ(MonsterCardManager::parseCasting(cards()->getCastingText()).size(), 5u) << cards()->getCastingText();
    EXPECT_GE(cards()->getLevel(), 1);
    EXPECT_LE(cards()->getLevel(), 20);
    EXPECT_LE(cards()->getOwnedCardById(12)->level, 3);
    const CardPtr placed = cards()->getOwnedCardById(11);
    EXPECT_LE(placed->mosaicPage, 5);
    EXPECT_LE(placed->mosaicPosition, 4);
  }
}

}  // namespace
