// The granting features: their refreshes through provider interfaces, and the suits.
#include "BattleTestSupport.h"

using namespace battletest;

namespace {

class Features : public FeatureBuffSource {
 public:
  std::vector<int> fashion, home;
  int race = 0;
  std::string talents;
  std::map<std::string, cocos2d::ValueMap> talentRows;
  std::vector<CardInEffect> cards;
  std::map<int, cocos2d::ValueMap> cardRows;
  std::vector<std::string> decks;
  std::vector<BuffPtr> stones;
  std::vector<int> album;
  std::vector<DrawingGrant> drawings;
  std::vector<NagaSkillEffect> naga;
  std::vector<BuffPtr> pearls;
  std::vector<std::vector<std::string>> cherubs;

  std::vector<int> ownedFashionBuffIds() const override { return fashion; }
  std::vector<int> homeBuffIds() const override { return home; }
  int raceInUse() const override { return race; }
  std::string raceTalentText() const override { return talents; }
  const cocos2d::ValueMap* raceTalent(const std::string& key) const override
  {
    const auto found = talentRows.find(key);
    return found == talentRows.end() ? nullptr : &found->second;
  }
  std::vector<CardInEffect> cardsInEffect() const override { return cards; }
  const cocos2d::ValueMap* cardAttributeRow(int id) const override
  {
    const auto found = cardRows.find(id);
    return found == cardRows.end() ? nullptr : &found->second;
  }
  std::vector<std::string> completeDeckBuffTexts() const override { return decks; }
  std::vector<BuffPtr> attributeStoneBuffs() const override { return stones; }
  std::vector<int> albumBuffIds() const override { return album; }
  std::vector<DrawingGrant> activeDrawings() const override { return drawings; }
  std::vector<NagaSkillEffect> activeNagaSkills() const override { return naga; }
  std::vector<BuffPtr> carriedPearlBuffs() override { return pearls; }
  std::vector<std::vector<std::string>> battleCherubBuffTexts() const override { return cherubs; }
};

class Suits : public EquipmentBuffSource {
 public:
  std::vector<SuitEffect> suits;
  std::vector<SuitEffect> getActiveSuits() const override { return suits; }
};

class BuffSources : public BuffTest {
 protected:
  void SetUp() override
  {
    BuffTest::SetUp();
    manager().setSources({&suits, &hero, &features});
    ASSERT_TRUE(manager().clearAll());
  }
  static int storedRows()
  {
    const auto rows = DataController::selectExc({"select count(*) as n from table_Vorn_Buff", {}}, "VornMaster.db");
    return rows.empty() ? -1 : std::atoi(rows[0].at("n").c_str());
  }
  Features features;
  Suits suits;
};

TEST_F(BuffSources, RaceTalentValuesOverrideTheTable)
{
  putRows({{5000400, Row{0, 0, 0, 5, {54}, {1}}}, {5000401, Row{0, 0, 0, 5, {55}, {3}}}});
  features.race = 3;
  features.talents = "t1;missing";
  features.talentRows["t1"] = {{"buffid", cocos2d::Value("5000400;5000401")}, {"value", cocos2d::Value("20;0,5,9,11")}};
  manager().refreshRaceBuffs();
  const BuffPtr first = manager().findBuff(5000400);
  const BuffPtr second = manager().findBuff(5000401);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->target_value, std::vector<int>{20});
  // The table's single value stays; the second and third are appended, a fourth is ignored.
  EXPECT_EQ(second->target_value, (std::vector<int>{3, 5, 9}));
  EXPECT_EQ(manager().getCritical(), 20);
  EXPECT_EQ(storedRows(), 2);

  // Without a race the refresh only erases, then sums and stores.
  features.race = 0;
  manager().refreshRaceBuffs();
  EXPECT_TRUE(manager().getHeroBuffs().empty());
  EXPECT_EQ(manager().getCritical(), 0);
  EXPECT_EQ(storedRows(), 0);
}

TEST_F(BuffSources, CardsGrantingOneBuffSumTheirFirstValues)
{
  putRows({{5000410, Row{0, 0, 0, 7, {54}, {1}, {2}, {3}}}, {5000411, Row{0, 0, 0, 7, {55}, {1}}}});
  cocos2d::ValueVector perLevel = {cocos2d::Value("3"), cocos2d::Value("4")};
  features.cardRows[1] = {{"value", cocos2d::Value(perLevel)}};
  features.cardRows[2] = {{"value", cocos2d::Value(perLevel)}};
  features.cards = {{1, 1, {5000410}}, {2, 2, {5000410}}};
  features.decks = {"0", "", "5000411"};
  manager().refreshCardBuffs();
  ASSERT_EQ(manager().getHeroBuffs().size(), 2u);
  const BuffPtr card = manager().findBuff(5000410);
  EXPECT_EQ(card->target_value[0], 7);
  EXPECT_EQ(card->target_value2[0], 4);
  EXPECT_EQ(card->target_value3[0], 6);
  EXPECT_NE(manager().findBuff(5000411), nullptr);
  // Refreshing again gives the same buffs, not doubled ones.
  manager().refreshCardBuffs();
  EXPECT_EQ(manager().findBuff(5000410)->target_value[0], 7);
}

// The card refresh stores only when it erased a buff of its source or found a card in the card
// table: a complete deck alone puts its buff on without storing it.
TEST_F(BuffSources, ACompleteDeckAloneIsNotStoredByTheCardRefresh)
{
  putRows({{5000410, Row{0, 0, 0, 7, {54}, {1}}}, {5000411, Row{0, 0, 0, 7, {55}, {1}}}});
  features.decks = {"5000411"};
  features.cards = {{3, 1, {5000410}}};  // no row in the card table
  manager().refreshCardBuffs();
  EXPECT_NE(manager().findBuff(5000411), nullptr);
  EXPECT_EQ(manager().findBuff(5000410), nullptr);
  EXPECT_EQ(storedRows(), 0) << "nothing erased and no card found";
  manager().refreshCardBuffs();
  EXPECT_EQ(storedRows(), 1) << "the deck's buff erased and put on again";

  ASSERT_TRUE(manager().clearAll());
  features.decks.clear();
  features.cardRows[3] = {{"value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value("2")})}};
  manager().refreshCardBuffs();
  EXPECT_EQ(storedRows(), 1) << "a card found in the card table";
}

// The home refresh puts the costume buffs on again over the ones there: a stacking costume buff
// gains a stack each time, up to its most stacks; one that replaces itself stays single.
TEST_F(BuffSources, HomeRefreshesStackACostumeBuffUpToItsMost)
{
  putRows({{5000420, Row{0, 0, 3, 3, {54}, {2}}}, {5000421, Row{0, 0, 0, 4, {55}, {1}}},
           {5000422, Row{0, 0, 0, 3, {55}, {10}}}});
  features.fashion = {5000420, 0, 5000422};
  features.home = {5000421};
  manager().refreshFashionBuffs();
  ASSERT_EQ(manager().findBuff(5000420)->stackCount, 1);
  const int stacks[] = {2, 3, 3};
  for (int expected : stacks) {
    manager().refreshHomeBuffs(true);
    EXPECT_EQ(manager().findBuff(5000420)->stackCount, expected);
    EXPECT_EQ(manager().getCritical(), 2 * expected);
    EXPECT_EQ(manager().getDodge(), 1 + 10);
  }
  EXPECT_EQ(storedRows(), 3);
  // The fashion refresh takes the costume buffs off first: one stack again.
  manager().refreshFashionBuffs();
  EXPECT_EQ(manager().findBuff(5000420)->stackCount, 1);
}

TEST_F(BuffSources, StoneBuffsAreCopiesAndAreNotStored)
{
  putRows({{5000430, Row{0, 0, 0, 14, {54}, {4}}}});
  BuffPtr stone = makeBuff(5000430);
  features.stones = {stone};
  manager().refreshAttributeStoneBuffs();
  ASSERT_EQ(manager().getHeroBuffs().size(), 1u);
  EXPECT_NE(manager().getHeroBuffs()[0].get(), stone.get());
  EXPECT_EQ(manager().getCritical(), 4);
  EXPECT_EQ(storedRows(), 0);
  manager().refreshAttributeStoneBuffs();
  EXPECT_EQ(manager().getHeroBuffs().size(), 1u);
  EXPECT_EQ(storedRows(), 0) << "erased and put on again, still not stored";
}

// A drawing grants its buff map and, from level 1, the record its level map holds for its level;
// a 418 entry grants its second value's buff to the race it names.
TEST_F(BuffSources, DrawingsGrantTheirLevelWithinTheLevelMapAndTheRaceGrants)
{
  putRows({{5000460, Row{0, 0, 0, 15, {54}, {1}}},
           {5000461, Row{0, 0, 0, 15, {55}, {2}}},
           {5000462, Row{0, 0, 0, 15, {418}, {3}, {5000463}}},
           {5000463, Row{0, 0, 0, 16, {54}, {10}}},
           {5000464, Row{0, 0, 0, 15, {55}, {20}}}});
  features.race = 3;
  struct Case {
    int level;
    int dodge;  // 55: the level record 5000461 gives 2, the top one 5000464 gives 20
  };
  // Level map {1: 5000461, 2: 5000464}: each level from 1 grants its record, the top one too; 0 is
  // none and a level the map lacks grants nothing.
  for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 20}, Case{3, 0}}) {
    SCOPED_TRACE(c.level);
    DrawingGrant drawing;
    drawing.buffs = {{5000460, makeBuff(5000460)}, {5000462, makeBuff(5000462)}};
    drawing.level = c.level;
    drawing.levelBuffs = {{1, makeBuff(5000461)}, {2, makeBuff(5000464)}};
    features.drawings = {drawing};
    manager().refreshDrawingBuffs();
    EXPECT_EQ(manager().getDodge(), c.dodge);
    EXPECT_EQ(manager().getCritical(), 1 + 10) << "the map's buff and the race grant";
  }
  features.race = 4;
  manager().refreshDrawingBuffs();
  EXPECT_EQ(manager().findBuff(5000463), nullptr) << "another race is granted nothing";
  EXPECT_EQ(manager().getCritical(), 1);
  EXPECT_EQ(storedRows(), 0) << "drawings are never stored";
}

// The album's refresh sums and stores only when it erased something, and stores only unless told
// not to.
TEST_F(BuffSources, AlbumBuffsAreStoredOnlyWhenAskedAndSomethingWasErased)
{
  putRows({{5000450, Row{0, 0, 0, 8, {54}, {3}}}});
  features.album = {5000450, 0};
  manager().refreshAlbumBuffs(false);
  EXPECT_EQ(manager().getCritical(), 3) << "the added buff sums itself";
  EXPECT_EQ(storedRows(), 0) << "nothing was erased: no store";
  manager().refreshAlbumBuffs(true);
  EXPECT_EQ(storedRows(), 0) << "erased, but told not to store";
  manager().refreshAlbumBuffs(false);
  EXPECT_EQ(storedRows(), 1);
  EXPECT_EQ(manager().getHeroBuffs().size(), 1u);
}

TEST_F(BuffSources, SuitsChangedAreReadAgainOnTheNextRefresh)
{
  putRows({{5000440, Row{0, 0, 2, 1, {54}, {1}}}, {5000441, Row{0, 0, 0, 1, {55}, {1}}}});
  EXPECT_TRUE(manager().areSuitsDirty());
  suits.suits = {{503, 6, 0, 0, 5000440}, {502, 9, 0, 0, 5000441}, {510, 0, 0, 0, 5000441}};
  manager().refreshSuitBuffs();
  EXPECT_FALSE(manager().areSuitsDirty());
  // Kind 503 is added in both passes: it stacks to 2 with its value 6.
  EXPECT_EQ(manager().findBuff(5000440)->stackCount, 2);
  EXPECT_EQ(manager().getCritical(), 12);
  EXPECT_EQ(manager().getDodge(), 1);
  suits.suits.clear();
  manager().markSuitsDirty();
  EXPECT_TRUE(manager().areSuitsDirty());
  manager().refreshSuitBuffs();
  EXPECT_TRUE(manager().getHeroBuffs().empty());
  EXPECT_EQ(manager().getCritical(), 0);
}

// Only the naga race (6) gets the lasting skills (type 2, with buffs, replacing none) and the
// pearls' own records; the erase takes icons off and the refresh stores only when it erased.
TEST_F(BuffSources, NagaBuffsGoToRaceSixFromLastingSkillsAndThePearls)
{
  putRows({{5000470, Row{0, 0, 0, 11, {54}, {1}}}, {5000471, Row{0, 0, 0, 11, {54}, {2}}},
           {5000472, Row{0, 0, 0, 11, {54}, {4}}}, {5000473, Row{0, 0, 0, 11, {54}, {8}}},
           {5000474, Row{0, 0, 0, 12, {54}, {16}}}});
  features.naga = {{1, 2, "5000470;5000471", 0}, {2, 1, "5000472", 0}, {3, 2, "5000473", 4}, {4, 2, "", 0}};
  const BuffPtr pearl = makeBuff(5000474);
  features.pearls = {pearl};
  features.race = 5;
  manager().refreshNagaBuffs(false);
  EXPECT_TRUE(manager().getHeroBuffs().empty());
  features.race = 6;
  manager().refreshNagaBuffs(false);
  EXPECT_EQ(manager().getCritical(), 1 + 2 + 16);
  EXPECT_EQ(manager().findBuff(5000474), pearl) << "the pearl's record itself";
  EXPECT_EQ(storedRows(), 0) << "nothing erased: no store";
  port.log.clear();
  manager().refreshNagaBuffs(true);
  EXPECT_EQ(port.count("icon 2 "), 3);
  EXPECT_EQ(storedRows(), 0) << "erased, told not to store";
  manager().refreshNagaBuffs(false);
  EXPECT_EQ(storedRows(), 3);
  EXPECT_EQ(manager().getCritical(), 1 + 2 + 16);
}

// A cherub text "id,v,v2,v3" overrides the first values; a value for a buff without entries stops
// the cherubs there, and the pet summing still runs.
TEST_F(BuffSources, CherubTextsSetFirstValuesAndABadOneSkipsTheRest)
{
  putRows({{5000480, Row{0, 0, 0, 9, {54}, {1}, {1}, {1}}}, {5000481, Row{0, 0, 0, 9, {}}},
           {5000482, Row{0, 0, 0, 9, {54}, {1}}}, {5000483, Row{0, 0, 0, 9, {54}, {1}}}});
  features.cherubs = {{"5000480,7,8,9"}, {"5000482", "5000481,3", "5000483"}, {"5000483"}};
  manager().refreshPetBuffs();
  ASSERT_EQ(manager().getPetBuffs().size(), 2u);
  const BuffPtr first = manager().getPetBuffs()[0];
  EXPECT_EQ(first->target_value, std::vector<int>{7});
  EXPECT_EQ(first->target_value2, std::vector<int>{8});
  EXPECT_EQ(first->target_value3, std::vector<int>{9});
  EXPECT_EQ(manager().getPetBuffs()[1]->id, 5000482);
  features.cherubs.clear();
  manager().refreshPetBuffs();
  EXPECT_TRUE(manager().getPetBuffs().empty());
}

// A race talent with fewer value groups than ids, or a card at a level its values do not reach,
// stops the refresh: what was put on stays, nothing is summed or stored.
TEST_F(BuffSources, ARefreshThatMeetsMissingValuesStopsWithoutStoring)
{
  putRows({{5000490, Row{0, 0, 0, 5, {54}, {1}}}, {5000491, Row{0, 0, 0, 5, {54}, {2}}},
           {5000492, Row{0, 0, 0, 7, {54}, {1}}}});
  features.race = 3;
  features.talents = "t1";
  features.talentRows["t1"] = {{"buffid", cocos2d::Value("5000490;5000491")}, {"value", cocos2d::Value("3")}};
  manager().refreshRaceBuffs();
  EXPECT_NE(manager().findBuff(5000490), nullptr);
  EXPECT_EQ(manager().findBuff(5000491), nullptr);
  EXPECT_EQ(storedRows(), 0);

  features.cardRows[1] = {{"value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value("5")})}};
  features.cards = {{1, 1, {5000492}}, {1, 2, {5000492}}};
  manager().refreshCardBuffs();
  EXPECT_EQ(manager().findBuff(5000492)->target_value, std::vector<int>{5}) << "level 2 not reached";
  EXPECT_EQ(storedRows(), 0);
}

// Clearing and loading end in every refresh, fashion before the home: the home puts the worn
// costume's buff on again over the fashion's, so a stacking one holds two stacks; the album's
// buff is listed but, with nothing of its own erased, not stored by its refresh.
TEST_F(BuffSources, ClearingAndLoadingRunEveryRefreshFashionFirst)
{
  putRows({{5000420, Row{0, 0, 3, 3, {54}, {2}}}, {5000421, Row{0, 0, 0, 4, {55}, {1}}},
           {5000430, Row{0, 0, 0, 8, {33}, {4}}}});
  features.fashion = {5000420};
  features.home = {5000421};
  features.album = {5000430};
  ASSERT_TRUE(manager().clearAll());
  ASSERT_NE(manager().findBuff(5000420), nullptr);
  EXPECT_EQ(manager().findBuff(5000420)->stackCount, 2);
  EXPECT_NE(manager().findBuff(5000421), nullptr);
  EXPECT_NE(manager().findBuff(5000430), nullptr);
  EXPECT_EQ(manager().getCritical(), 2 * 2);
  EXPECT_EQ(manager().getLucky(), 4);
  EXPECT_EQ(storedRows(), 2) << "the costume and the home buff, stored by the home's refresh";

  ASSERT_TRUE(manager().saveBuffs());
  manager().loadFromTable();
  EXPECT_EQ(manager().getHeroBuffs().size(), 3u);
  EXPECT_EQ(manager().findBuff(5000420)->stackCount, 2) << "the stored stacks give way to the refreshes'";
}

TEST_F(BuffSources, NoProviderGrantsAnything)
{
  manager().setSources({});
  manager().refreshAllSources();
  manager().refreshSuitBuffs();
  manager().refreshPetBuffs();
  EXPECT_TRUE(manager().getHeroBuffs().empty());
  EXPECT_TRUE(manager().getPetBuffs().empty());
}

}  // namespace
