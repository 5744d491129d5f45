/*
 * Exercises the monster card rules of MonsterCardManager by comparing result codes, purses,
 * in-memory state and the text stored in card_table. A typical test writes one row with
 * storeAndLoad or setCounters, which also loads it into the manager, then calls an operation and
 * looks at both sides. The clock member is the time the rules run against, so tests move it by
 * hand instead of waiting. The manager is a shared instance: a test that swaps the plist tables
 * has to reset it before the new rows are read, and a fresh instance needs its clock set again.
 * Later fixtures cover the kill hook and a drop that arrives before anything was loaded.
 */
#include "CardTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "battle/VornBuffManager.h"
#include "data/DBUtil.h"
#include "data/RandomSource.h"
#include "monsters/cards/CardBuffSource.h"
#include "monsters/cards/CardTableValues.h"
#include "monsters/cards/CardUi.h"
#include "ui/LocalString.h"

#include <algorithm>

using namespace cardtest;

namespace {

// Starts with both purses at zero, so a price can be paid only from money the test itself hands
// out, and the exact remainder can be checked.
class CardRules : public CardTest {
 protected:
  void SetUp() override
  {
    CardTest::SetUp();
    game()->setGold(1, 0, false);
    game()->setGems(0);
  }
  static int gold() { return game()->getGold(1); }
  static int gems() { return game()->getDiamond("VornMaster.db"); }
  // Reads the diamond price of one unit from the config table, so the expectations below follow
  // that table instead of repeating its number.
  static int eraseUnit()
  {
    return cardtables::intOf(&game()->getConfigTable("generalConfig.plist"), "monstercardEraseCD");
  }
  // Replaces the row with a level 1 book without experience or cards, then reloads so that memory
  // and table agree. An ASSERT that fails in here leaves this helper alone; the calling test runs
  // on.
  void setCounters(int ordinary, int special, long long refineTime)
  {
    ASSERT_TRUE(DataController::excSqlVec(
        {{"delete from card_table", {}},
         {"insert into card_table (id, level, exp, refineTime, ordinaryNumber, specialNumber, casting, cardData) "
          "values (1, 1, 0, ?, ?, ?, ?, '')",
          {std::to_string(refineTime), static_cast<long long>(ordinary), static_cast<long long>(special),
           std::string(MonsterCardManager::kDefaultCasting)}}}));
    ASSERT_TRUE(cards()->loadCardTable());
  }
};

// Prices rise with the attempt, so ten refines cost 100 + 200 + ... + 1000 = 5500 gold and leave
// 94500. A refusal must neither charge nor count.
TEST_F(CardRules, RefinesPayPerAttemptAndStopAtTheDailyLimit)
{
  game()->setGold(1, 100000, false);
  int paid = 0;
  for (int attempt = 1; attempt <= 10; ++attempt) {
    SCOPED_TRACE(attempt);
    const long commits = DBUtil::commitCount();
    ASSERT_EQ(cards()->refineCardBook(1), CardResult::kDone);
    EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the price and the experience are one commit";
    paid += 100 * attempt;  // the fixture's "goldconsume" of attempt n is 100 n
    EXPECT_EQ(gold(), 100000 - paid);
    EXPECT_EQ(cards()->getOrdinaryNumber(), attempt);
  }
  // Ten refines of 10 experience: level 1 needs 60, level 2 needs 70.
  EXPECT_EQ(cards()->getLevel(), 2);
  // The sixth refine reaches 60, which raises the level and leaves 0; the four after it bring 40,
  // short of the 70 that level 2 needs.
  EXPECT_EQ(cards()->getExp(), 100 - 60);
  EXPECT_EQ(cards()->refineCardBook(1), CardResult::kDailyLimit) << "the table has a row 11";
  EXPECT_EQ(gold(), 100000 - paid);
  // Taking row 11 out of the loaded table turns the same call from kDailyLimit into kNotPossible,
  // which fixes the order of the two checks.
  cards()->refineMap.erase("11");
  EXPECT_EQ(cards()->refineCardBook(1), CardResult::kNotPossible) << "the row is looked up first";
  EXPECT_EQ(stored("ordinaryNumber"), "10");
}

// On the first attempt kind 1 trades 100 gold for 10 experience and kind 2 trades 5 diamonds for
// 25. Each is tried one coin short and with the exact price, where the purse must end at 0.
TEST_F(CardRules, RefineResultsByKindAndPurse)
{
  struct Case {
    int kind;
    int gold;
    int gems;
    int result;
    int goldAfter;
    int gemsAfter;
    int exp;
  };
  // The unknown kinds 3 and 0 get full purses, so their refusal cannot come from a lack of money.
  const Case cases[] = {
      {1, 99, 0, CardResult::kNoGold, 99, 0, 0},
      {1, 100, 0, CardResult::kDone, 0, 0, 10},
      {2, 0, 4, CardResult::kNoDiamond, 0, 4, 0},
      {2, 0, 5, CardResult::kDone, 0, 0, 25},
      {3, 1000, 1000, CardResult::kNotPossible, 1000, 1000, 0},
      {0, 1000, 1000, CardResult::kNotPossible, 1000, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " gold " << c.gold << " gems " << c.gems);
    // Counters go back to zero for each case; otherwise a successful refine would make the next
    // case pay the price of a later attempt.
    setCounters(0, 0, clock);
    game()->setGold(1, c.gold, false);
    game()->setGems(c.gems);
    EXPECT_EQ(cards()->refineCardBook(c.kind), c.result);
    EXPECT_EQ(gold(), c.goldAfter);
    EXPECT_EQ(gems(), c.gemsAfter);
    EXPECT_EQ(cards()->getExp(), c.exp);
  }
}

// What counts is a later UTC day, not the time elapsed: one second across midnight resets the
// counters, while 86339 seconds within one day do not.
TEST_F(CardRules, CountersResetOnTheFirstRebuildOfALaterUtcDay)
{
  struct Case {
    const char* what;
    long long refineTime;
    long long now;
    bool reset;
  };
  // From day 360 to day 365 the year changes, so comparing the day of the year alone would take
  // the new day for an earlier one. A clock that went back, or one without network time, must
  // leave the counters as they are.
  const Case cases[] = {
      {"same UTC day", kMonday + 60, kMonday + 86399, false},
      {"next UTC day", kMonday + 86399, kMonday + 86400, true},
      {"next year, earlier day of the year", kMonday + 360 * 86400, kMonday + 365 * 86400, true},
      {"clock went back a day", kMonday + 86400, kMonday + 10, false},
      {"no network time yet", 1300000000, CardLimits::kNoNetworkTime, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // While the row is loaded the clock stands at its own refine time, so the load sees no new day
    // and a reset can come only from the refresh below.
    clock = c.refineTime;
    setCounters(4, 6, c.refineTime);
    clock = c.now;
    cards()->refreshCardData();
    EXPECT_EQ(cards()->getOrdinaryNumber(), c.reset ? 0 : 4);
    EXPECT_EQ(cards()->getSpecialNumber(), c.reset ? 0 : 6);
    EXPECT_EQ(stored("ordinaryNumber"), c.reset ? "0" : "4");
    // A reset also moves the refine time to the present, which keeps the next refresh on the same
    // day from counting as a new one.
    EXPECT_EQ(cards()->getRefineTime(), std::to_string(c.reset ? c.now : c.refineTime));
  }
}

// Surplus carries over but is not spent in the same call: 150 - 60 leaves 90, which exceeds the 70
// of level 2, yet the book stays at level 2. At level 20 a gain is dropped and the experience
// stays 0.
TEST_F(CardRules, BookExperienceRaisesAtMostOneLevelACall)
{
  struct Case {
    int gain;
    int level;
    int exp;
  };
  // Level 1 needs 60.
  const Case cases[] = {{59, 1, 59}, {60, 2, 0}, {150, 2, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    setCounters(0, 0, clock);
    cards()->addCardBookExp(c.gain);
    EXPECT_EQ(cards()->getLevel(), c.level);
    EXPECT_EQ(cards()->getExp(), c.exp);
    EXPECT_EQ(stored("level"), std::to_string(c.level));
  }
  storeAndLoad("", MonsterCardManager::kDefaultCasting, 20);
  cards()->addCardBookExp(500);
  EXPECT_EQ(cards()->getLevel(), 20);
  EXPECT_EQ(cards()->getExp(), 0);
}

TEST_F(CardRules, CastingCostAndTimeFollowLevelAndQuality)
{
  // A stored card reads id;level;new mark, followed by the two numbers of its mosaic place, with
  // 0;0 for a card that is not placed. The last argument is the book level.
  storeAndLoad("11;1;0;0;0,12;2;0;0;0,13;3;0;0;0,14;1;0;0;0", MonsterCardManager::kDefaultCasting, 5);
  struct Case {
    int cardId;
    int cost;
    int minutes;
  };
  // Fixture: level l costs 100 l, 200 l, 300 l, 400 l and lasts l, 2 l, 3 l, 4 l minutes for quality 2..5.
  const Case cases[] = {{11, 100, 1}, {12, 400, 4}, {13, 1200, 12}, {14, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cardId);
    const CardPtr card = cards()->getOwnedCardById(c.cardId);
    EXPECT_EQ(cards()->getCastingCost(card.get()), c.cost);
    EXPECT_EQ(cards()->getCastingMinutes(card.get()), c.minutes);
  }
}

// Follows one slot from idle to running to ended and back to idle. An endTime of 0 means idle, and
// the slot is fetched anew at each step, so the test does not depend on an old slot object staying
// current.
TEST_F(CardRules, ACastingStartsErasesAndIsCollectedAgainstTheClock)
{
  storeAndLoad("11;1;0;1;1", MonsterCardManager::kDefaultCasting, 3);
  cards()->setCastingCard(2, cards()->getOwnedCardById(11).get());
  ASSERT_EQ(cards()->getCasting(2)->cardId, 11);
  EXPECT_EQ(cards()->finishCasting(cards()->getCasting(1).get()), CardResult::kNotPossible) << "an empty slot";

  // One gold short of the price for card 11 at level 1; the refused start must leave the slot
  // idle.
  game()->setGold(1, 99, false);
  EXPECT_EQ(cards()->startCasting(cards()->getCasting(2).get()), CardResult::kNoGold);
  EXPECT_EQ(cards()->getCasting(2)->endTime, 0);
  game()->setGold(1, 100, false);  // exactly the price
  long commits = DBUtil::commitCount();
  ASSERT_EQ(cards()->startCasting(cards()->getCasting(2).get()), CardResult::kDone);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the price and the running slot are one commit";
  EXPECT_EQ(gold(), 0);
  // Card 11 at level 1 takes one minute, so the end lies 60 seconds after the start.
  const long long end = clock + 60;
  EXPECT_EQ(cards()->getCasting(2)->endTime, end);

  // One second early is still too early, and the refused collection must change neither the card
  // nor the running slot.
  clock = end - 1;
  EXPECT_EQ(cards()->finishCasting(cards()->getCasting(2).get()), CardResult::kNotPossible);
  EXPECT_EQ(cards()->getOwnedCardById(11)->level, 1);
  EXPECT_EQ(cards()->getCasting(2)->endTime, end);

  // One second left: one unit; not enough diamonds changes nothing.
  EXPECT_EQ(cards()->getEraseCastingCDCost(cards()->getCasting(2).get()), eraseUnit());
  game()->setGems(eraseUnit() - 1);
  EXPECT_EQ(cards()->eraseCastingCD(cards()->getCasting(2).get()), CardResult::kNoDiamond);
  EXPECT_EQ(cards()->getCasting(2)->endTime, end);
  game()->setGems(eraseUnit());
  commits = DBUtil::commitCount();
  ASSERT_EQ(cards()->eraseCastingCD(cards()->getCasting(2).get()), CardResult::kDone);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the price and the finished slot are one commit";
  EXPECT_EQ(gems(), 0);
  // Paying moves the end to the present and does not collect; the card is raised only by the
  // finishCasting call that follows.
  EXPECT_EQ(cards()->getCasting(2)->endTime, clock);

  // The clock now equals endTime, so this also shows that the end itself already counts as
  // finished.
  ASSERT_EQ(cards()->finishCasting(cards()->getCasting(2).get()), CardResult::kDone);
  const CardPtr raised = cards()->getOwnedCardById(11);
  EXPECT_EQ(raised->level, 2);
  // The values belong to the level, so raising the card has to look them up again; those of level
  // 1 would otherwise keep feeding the buffs.
  EXPECT_EQ(raised->attributeValues, (std::vector<std::string>{"6", "2"}));
  EXPECT_EQ(cards()->getCasting(2)->cardId, 11) << "the card stays in its slot";
  EXPECT_EQ(cards()->getCasting(2)->endTime, 0);
  // Only the level has changed in the stored card; its mosaic place 1;1 survives the casting.
  EXPECT_EQ(stored("cardData"), "11;2;0;1;1");
}

// With time left the units are left / 60 + 1 in whole numbers: 59 gives 0 + 1 = 1, while 60 gives
// 1 + 1 = 2. At or past the end the price is 0, without the added unit.
TEST_F(CardRules, EraseCostIsOneUnitPerWholeMinuteLeftPlusOne)
{
  storeAndLoad("11;1;0;0;0", "1;11;0");
  const int unit = eraseUnit();
  // With a unit of 0 every expectation below would read 0 == 0 and prove nothing.
  ASSERT_GT(unit, 0);
  const struct {
    long long left;
    int units;
  } cases[] = {{30, 1}, {59, 1}, {60, 2}, {119, 2}, {120, 3}, {0, 0}, {-30, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    // A slot built by hand is enough here, because the price follows from its endTime and the
    // clock; no row has to be written for each case.
    CastingData casting{1, 11, clock + c.left, true};
    EXPECT_EQ(cards()->getEraseCastingCDCost(&casting), c.units * unit);
  }
}

// The move is no swap: card 11 goes from 1;2 to 3;4 and card 12, which lay there, ends up unplaced
// instead of taking over 1;2. Card 13 has to stay untouched.
TEST_F(CardRules, PlacingACardFreesItsOldPlaceAndTheCardAtTheTarget)
{
  storeAndLoad("11;1;0;1;2,12;1;0;3;4,13;1;0;0;0", MonsterCardManager::kDefaultCasting);
  cards()->setMosaicCard(cards()->getOwnedCardById(11).get(), 3, 4);
  EXPECT_EQ(stored("cardData"), "11;1;0;3;4,12;1;0;0;0,13;1;0;0;0");
  // Here the card at the target is the moved card itself; clearing the target after placing would
  // take it out of the mosaic.
  cards()->setMosaicCard(cards()->getOwnedCardById(11).get(), 3, 4);
  EXPECT_EQ(stored("cardData"), "11;1;0;3;4,12;1;0;0;0,13;1;0;0;0") << "placing where it lies changes nothing";
}

TEST_F(CardRules, PagesOpenWithTheBookLevel)
{
  // Fixture: page p opens at book level p.
  for (const int level : {1, 3}) {
    storeAndLoad("", MonsterCardManager::kDefaultCasting, level);
    for (int page = 1; page <= 5; ++page) {
      SCOPED_TRACE(testing::Message() << "level " << level << " page " << page);
      EXPECT_EQ(cards()->isMosaicPageUnlocked(page), page <= level);
    }
  }
}

// The expectations rest on four decks: deck 1 holds 11 and 12, deck 2 holds 13, deck 3 is empty
// and deck 4 holds 11, 12 and 13. Owning a card is not enough, it must be placed.
TEST_F(CardRules, DecksActivateWhenAllTheirCardsLieInTheMosaic)
{
  storeAndLoad("11;1;0;1;1,12;1;0;0;0,13;1;0;0;0", MonsterCardManager::kDefaultCasting);
  EXPECT_FALSE(cards()->isDeckActive("1"));
  EXPECT_FALSE(cards()->isDeckActive("3")) << "an empty deck is never active";
  // Deck 4 misses both 12 and 13 at this point, so it marks neither; one deck lacking just that
  // card is enough for the mark.
  EXPECT_TRUE(cards()->isLastMissingDeckCard(12)) << "deck 1 misses only 12";
  EXPECT_TRUE(cards()->isLastMissingDeckCard(13)) << "deck 2 is card 13 alone";
  EXPECT_FALSE(cards()->isLastMissingDeckCard(11));
  cards()->setMosaicCard(cards()->getOwnedCardById(12).get(), 1, 2);
  EXPECT_TRUE(cards()->isDeckActive("1"));
  EXPECT_EQ(cards()->getActiveDeckKeys(), (std::vector<std::string>{"1"}));
  cards()->setMosaicCard(cards()->getOwnedCardById(13).get(), 1, 5);
  auto keys = cards()->getActiveDeckKeys();
  // Sorted because the order in which the keys come back is not part of the rule.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "4"}));

  // Only a deck missing exactly one card marks it; a card not owned counts as missing.
  storeAndLoad("13;1;0;1;3", MonsterCardManager::kDefaultCasting);
  EXPECT_FALSE(cards()->isLastMissingDeckCard(12)) << "decks 1 and 4 miss 11 and 12";
  EXPECT_FALSE(cards()->isLastMissingDeckCard(11));
  storeAndLoad("12;1;0;2;1,13;1;0;1;3", MonsterCardManager::kDefaultCasting);
  EXPECT_TRUE(cards()->isLastMissingDeckCard(11)) << "card 11 is not owned and the last one missing";
}

// A card is owned once: adding an owned card or an id that is no card changes nothing; a new one
// is appended as new, at level 1 and not placed.
TEST_F(CardRules, AddingACardAppendsItOnceAsNew)
{
  storeAndLoad("11;2;0;1;3", MonsterCardManager::kDefaultCasting);
  EXPECT_FALSE(cards()->addCard(11));
  EXPECT_FALSE(cards()->addCard(999));
  EXPECT_EQ(stored("cardData"), "11;2;0;1;3");
  EXPECT_TRUE(cards()->addCard(12));
  EXPECT_EQ(stored("cardData"), "11;2;0;1;3,12;1;1;0;0");
  EXPECT_FALSE(cards()->addCard(12)) << "no duplicates";
  // The stored text was checked above; this shows that the refused calls left no extra entry in
  // memory either.
  EXPECT_EQ(cards()->getCardDataVec().size(), 2u);
}

// Values of placed cards with the same buff id add up to one buff, and a complete deck brings its
// own. Both must follow a change of the mosaic without a reload.
TEST_F(CardRules, MosaicCardsAndActiveDecksGrantSummedBuffs)
{
  CardBuffSource::install();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  storeAndLoad("11;1;0;1;1,12;3;0;1;2,14;1;0;0;0", MonsterCardManager::kDefaultCasting);
  const BuffPtr attack = buffs->findBuff(5060001);
  ASSERT_TRUE(attack);
  // Card 11 at level 1 gives 4, card 12 at level 3 gives 11; card 14 is not placed.
  EXPECT_EQ(attack->target_value.at(0), 4 + 11);
  ASSERT_TRUE(buffs->findBuff(5060004));
  EXPECT_EQ(buffs->findBuff(5060004)->target_value.at(0), 1);
  EXPECT_TRUE(buffs->findBuff(5060101)) << "deck 1 is complete";
  // The place 1;2 belongs to card 12, so this one call removes its 11, adds the 1 of card 14 and
  // breaks deck 1.
  cards()->setMosaicCard(cards()->getOwnedCardById(14).get(), 1, 2);
  ASSERT_TRUE(buffs->findBuff(5060001));
  // The buff is looked up again, since the object fetched before the move need not carry the new
  // sum.
  EXPECT_EQ(buffs->findBuff(5060001)->target_value.at(0), 4 + 1);
  EXPECT_FALSE(buffs->findBuff(5060101)) << "card 12 left the mosaic";
}

// A drop needs the feature unlocked, mode 1 or 2, a boss or an elite above 0, a row that leads to
// a card, and a card not owned yet. The cases break these conditions one at a time.
TEST_F(CardRules, KilledMonstersDropTheirCardByModeAndKind)
{
  struct Case {
    const char* what;
    int monster;
    int mode;
    bool boss;
    int elite;
    bool unlocked;
    const char* owned;
    int card;
  };
  const Case cases[] = {
      {"elite in the normal mode", 1001, 1, false, 1, true, "", 11},
      {"ordinary monster", 1001, 1, false, 0, true, "", 0},
      {"boss of grade 0", 5001, 1, true, 0, true, "", 13},
      {"boss in the dream mode", 5001, 2, true, 0, true, "", 13},
      {"dream mode rate 0", 1001, 2, false, 2, true, "", 0},
      {"dream mode rate 10000", 1002, 2, false, 1, true, "", 12},
      {"other modes never drop", 1001, 3, false, 1, true, "", 0},
      {"feature locked", 1001, 1, false, 1, false, "", 0},
      {"drop row names no card", 1009, 1, false, 1, true, "", 0},
      {"monster without a row", 1010, 1, false, 1, true, "", 0},
      {"already owned", 1001, 1, false, 1, true, "11;1;0;0;0", 0},
  };
  // The seed has no influence on the rates named in the cases: a roll from 1 to 10000 never passes
  // 0 and always passes 10000.
  RandomSource random(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloading for each case removes the card dropped by the one before, which would otherwise
    // count as already owned.
    storeAndLoad(c.owned, MonsterCardManager::kDefaultCasting);
    game()->setUnlockCard(c.unlocked);
    const size_t before = cards()->getCardDataVec().size();
    EXPECT_EQ(cards()->rollCardDrop(c.monster, c.mode, c.boss, c.elite, random), c.card);
    EXPECT_EQ(cards()->getCardDataVec().size(), before + (c.card != 0 ? 1 : 0));
    if (c.card != 0) {
      EXPECT_TRUE(cards()->getOwnedCardById(c.card)->isNew);
    }
  }
}

// Two sources with the same seed run side by side, one inside the manager and one here. A second
// draw per kill would put them out of step, and the expected results would soon stop matching.
TEST_F(CardRules, ADropDrawsOneRollOutOfTenThousand)
{
  game()->setUnlockCard(true);
  // Changes the row in the manager's loaded table, so the new rate has to outlast the storeAndLoad
  // calls in the loop.
  cards()->dropMap["11"].asValueMap()["generalDropRate"] = cocos2d::Value(5000);
  // From here on the local name hides the fixture's function game(), so the unlock has to come
  // first.
  RandomSource game(11);
  RandomSource same(11);
  int dropped = 0;
  for (int kill = 0; kill < 40; ++kill) {
    // Without emptying the cards, the first hit would make each later kill return 0 because card
    // 11 is owned.
    storeAndLoad("", MonsterCardManager::kDefaultCasting);
    // Adding 1 makes the roll run from 1 to 10000, so a rate of 5000 is met by exactly half of the
    // values.
    const bool expected = static_cast<int>(same.nextUInt32() % 10000) + 1 <= 5000;
    EXPECT_EQ(cards()->rollCardDrop(1001, 1, false, 1, game), expected ? 11 : 0);
    dropped += expected ? 1 : 0;
  }
  // Both outcomes must have occurred, or the loop would have compared only one side of the rule.
  EXPECT_GT(dropped, 0);
  EXPECT_LT(dropped, 40);
}

TEST_F(CardRules, CardTableValuesOutOfRangeAreRefusedByNameWhenTheTablesAreRead)
{
  // Hand-made rows: book level 1 asking 0 experience, level 2 -60 with 99 casting slots, level 3
  // "lots"; refine 1 costing -100 gold for 2147483647 experience and "free" diamonds; casting at
  // level 1 costing -100, 2147483647, "x" and 400 for 1, -5, 99999999 and 4 minutes; drop chances of
  // 2147483647 and -1 (gold 0 to 10000000, experience 0 to 1000000, a book level 1 to 1000000000 or
  // out of reach, slots 0 to 5, minutes 0 to a week, chances 0 to 10000).
  test_support::HostileTables hostile;
  // The damaged tables and the log capture are in place before the reset, because the new instance
  // reads the rows and reports the refusals while it sets itself up.
  test_support::LogCapture log;
  MonsterCardManager::resetInstance();
  cards()->setClock([this] { return clock; });
  cards()->createCardTable();
  cards()->refreshCardData();
  game()->setGold(1, 1000, false);
  // Row 1 has both its price and its experience refused, and both then count as 0: the refine
  // succeeds, costs nothing and brings nothing.
  ASSERT_EQ(cards()->refineCardBook(1), CardResult::kDone);
  EXPECT_EQ(gold(), 1000) << "no gold is paid back for a negative price";
  EXPECT_EQ(cards()->getLevel(), 1) << "a level asking no experience is out of reach, not passed at once";
  EXPECT_EQ(cards()->getExp(), 0);
  ASSERT_EQ(cards()->refineCardBook(1), CardResult::kDone);
  EXPECT_EQ(gold(), 1000 - 200) << "row 2 is whole";
  EXPECT_EQ(cards()->getLevel(), 1);

  storeAndLoad("11;1;0;0;0,12;1;0;0;0,13;1;0;0;0", MonsterCardManager::kDefaultCasting, 2);
  EXPECT_EQ(cards()->getCastingDataVec().size(), 5u);
  // The refused 99 reads as no slots at all rather than as the maximum of 5. The five slot objects
  // still exist, but each is locked.
  for (const CastingPtr& slot : cards()->getCastingDataVec()) EXPECT_FALSE(slot->isUnlocked) << slot->slot;
  const struct {
    int cardId;  // of quality 2, 3 and 5: the first, second and fourth element
    int cost;
    int minutes;
  } cases[] = {{11, 0, 1}, {12, 0, 0}, {13, 400, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cardId);
    const CardPtr card = cards()->getOwnedCardById(c.cardId);
    EXPECT_EQ(cards()->getCastingCost(card.get()), c.cost);
    EXPECT_EQ(cards()->getCastingMinutes(card.get()), c.minutes);
  }
  storeAndLoad("", MonsterCardManager::kDefaultCasting);
  game()->setUnlockCard(true);
  RandomSource random(5);
  // Reading the value as the nearest bound would have made this drop certain, so an excessive
  // chance is treated as 0 instead.
  EXPECT_EQ(cards()->rollCardDrop(1001, 1, false, 1, random), 0) << "a chance above 10000 is none";
  EXPECT_EQ(cards()->rollCardDrop(1002, 2, false, 1, random), 0);
  EXPECT_EQ(cards()->rollCardDrop(1009, 1, false, 1, random), 0) << "a card no table has";
  // The entries are beginnings or fragments of log lines, and the loop puts "table " in front.
  // They pin down table, row, key and element, so a bad value can be found from the log.
  for (const char* refused :
       {"monsterCardBook.plist, row 1, key exp: 0 is outside 1..1000000000; 1000000000 is used",
        "monsterCardBook.plist, row 2, key exp: -60 is outside", "monsterCardBook.plist, row 2, key castingBar: 99 is outside 0..5",
        "monsterCardBook.plist, row 3, key exp: \"lots\" is not a whole number",
        "monsterCardRefine.plist, row 1, key goldconsume: -100 is outside",
        "monsterCardRefine.plist, row 1, key goldexp: 2147483647 is outside",
        "monsterCardRefine.plist, row 1, key diamondconsume: \"free\" is not",
        "monsterCardConsume.plist, row 1, key consume, element 1: -100 is outside",
        "monsterCardConsume.plist, row 1, key consume, element 3: \"x\" is not",
        "monsterCardConsume.plist, row 1, key time, element 3: 99999999 is outside 0..10080",
        "monsterCardDrop.plist, row 11, key generalDropRate: 2147483647 is outside 0..10000",
        "monsterCardDrop.plist, row 12, key dreamlandDropRate: -1 is outside"}) {
    EXPECT_TRUE(log.contains(std::string("table ") + refused)) << refused;
  }
}

TEST_F(CardRules, CardValuesAndDecksOutOfRangeOrPointingNowhereAreRefusedWhenRead)
{
  // Hand-made rows: card 11 worth "4;1", "-60;2" and "2147483647;x" at levels 1 to 3, card 13 worth
  // "lots"; decks naming card 9999 that no table has, a card -5, a card "lots", a buff id past any
  // id (values 0 to 100000, ids 0 to 99999999).
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  MonsterCardManager::resetInstance();
  cards()->createCardTable();
  cards()->refreshCardData();
  // Values are checked piece by piece: "-60;2" becomes 0 and 2, so one bad piece does not spoil
  // the other.
  const struct {
    int level;
    std::vector<std::string> values;
  } levels[] = {{1, {"4", "1"}}, {2, {"0", "2"}}, {3, {"0", "0"}}};
  for (const auto& c : levels) {
    storeAndLoad("11;" + std::to_string(c.level) + ";0;0;0", MonsterCardManager::kDefaultCasting);
    const CardPtr card = cards()->getOwnedCardById(11);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->attributeValues, c.values) << c.level;
  }
  std::vector<std::string> decks;
  for (const auto& [key, row] : cards()->deckMap) decks.push_back(key);
  std::sort(decks.begin(), decks.end());
  // Decks are stricter than card values: one bad card or buff id removes the whole row. Dropping
  // just the bad piece would leave a shorter deck that is easier to complete.
  EXPECT_EQ(decks, (std::vector<std::string>{"1", "6"}));
  // The buff id 2147483647000 does not fit into 32 bits; the log must show it in full, so it has
  // to be read in a wider type before the range check.
  for (const char* refused :
       {"monsterCardAttribute.plist, row 11, element 2, key value, piece 1: -60 is outside 0..100000; 0 is used",
        "monsterCardAttribute.plist, row 11, element 3, key value, piece 2: \"x\" is not a whole number",
        "monsterCardAttribute.plist, row 13, key value, piece 1: \"lots\" is not",
        "monsterCardDeck.plist, row 2, key cardID: card 9999 is in no card table",
        "monsterCardDeck.plist, row 3, key cardID, piece 2: -5 is outside", "monsterCardDeck.plist, row 4, key cardID, piece 2",
        "monsterCardDeck.plist, row 5, key buffID, piece 1: 2147483647000 is outside"}) {
    EXPECT_TRUE(log.contains(std::string("table ") + refused)) << refused;
  }
}

// A damaged text table: placeholders that do not match what the screen passes, a row that is no text.
TEST_F(CardRules, CardTextsWithForeignPlaceholdersOrRowsThatAreNoTextShowWithoutCrashing)
{
  {
    test_support::HostileTables texts("hostile_texts");
    test_support::LogCapture log;
    // Drops texts that are already loaded, so the calls below read the damaged table.
    LocalString::reset();
    // In a printf format %n writes to memory, so a text from the table must not be used as one.
    // Only the fitting placeholder is filled, and the foreign %n comes out as plain characters.
    EXPECT_EQ(cardui::formatText("560012", 5), "Opens at 5 of  %n%n");
    EXPECT_EQ(cardui::formatText("560026", 7), "7 more ");
    // A missing text is shown as its own key, which keeps the screen working and makes the gap
    // visible.
    EXPECT_EQ(cardui::formatText("560007", "3"), "560007") << "a row that is no text reads as missing";
    EXPECT_EQ(cardui::text("560025"), "560025");
    EXPECT_EQ(cardui::formatText("560030", 4), "560030") << "a key without its value";
    EXPECT_TRUE(log.contains("table LocalString_en.plist, row 560007: the value is no text; the row is left out"));
    EXPECT_TRUE(log.contains("table LocalString_en.plist, row 560025: the value is no text"));
  }
  // Runs after the block has ended and texts is gone, so the damaged rows loaded above do not stay
  // behind for later tests.
  LocalString::reset();
}

}  // namespace

#include "actors/MonsterBase.h"
#include "monsters/cards/CardDrops.h"

namespace {

class CardDropHook : public cardtest::CardTest {};

// The same monster is killed twice with only its grade changed, so the grade alone explains the
// different outcome. The hook takes no random source, which is why the monster needs a certain
// drop.
TEST_F(CardDropHook, AKilledEliteAddsItsCardAndAnOrdinaryMonsterDoesNot)
{
  game()->setUnlockCard(true);
  MonsterBase* monster = MonsterBase::create();
  monster->monsterId = 1001;  // drops card 11 at 10000 of 10000 in the normal mode
  monster->grade = 0;
  CardDrops::onMonsterKilled({monster->monsterId, monster->isBoss(), monster->grade});
  EXPECT_TRUE(cards()->isCardNotOwned(11));
  monster->grade = 1;
  // The event is built again because the one passed before carried the grade of that moment.
  CardDrops::onMonsterKilled({monster->monsterId, monster->isBoss(), monster->grade});
  EXPECT_FALSE(cards()->isCardNotOwned(11));
  EXPECT_EQ(stored("cardData"), "11;1;1;0;0");
}

}  // namespace

namespace {

class CardDropBeforeLoad : public cardtest::CardTest {};

// A drop appends to the card list and stores it. Done on a list that was never loaded, this would
// overwrite the owned cards and the book level, so the drop has to load them first.
TEST_F(CardDropBeforeLoad, ADropKeepsTheStoredCardsWhenNothingLoadedThemYet)
{
  game()->setUnlockCard(true);
  // The row is written by plain SQL because storeAndLoad would also load it and remove the very
  // situation under test.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"delete from card_table", {}},
       {"insert into card_table (id, level, exp, refineTime, ordinaryNumber, specialNumber, casting, cardData) "
        "values (1, 3, 0, ?, 0, 0, ?, '12;2;0;1;1')",
        {std::to_string(clock), std::string(MonsterCardManager::kDefaultCasting)}}}));
  // Discards whatever the manager holds, and on purpose no load or refresh follows before the
  // drop.
  MonsterCardManager::resetInstance();
  cards()->setClock([this] { return clock; });
  RandomSource random(3);
  EXPECT_EQ(cards()->rollCardDrop(1001, 1, false, 1, random), 11);
  // Card 12 keeps its level and place and stays in front; the new card is appended behind it.
  EXPECT_EQ(stored("cardData"), "12;2;0;1;1,11;1;1;0;0");
  EXPECT_EQ(stored("level"), "3");
}

}  // namespace
