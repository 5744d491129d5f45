// Goods records built from the goods tables: id classes, kinds, levels, rolls and scores.
#include "ItemsTestSupport.h"

#include <algorithm>
#include <set>
#include <tuple>
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "items/EquipmentData.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsStore.h"
#include "items/ItemChoiceData.h"
#include "items/ItemData.h"

#include "ui/LocalString.h"

using namespace itemstest;

namespace {

// Checks the goods records against the goods tables and the saved database rows: which record an
// id builds, how its level, rolls, rarity, score and texts come about, and which changes are
// written back. Most tests ask the manager for a record by mode and goods id, then read its fields
// or query the row behind it. The results depend on shared state: the seeded random source, the
// game progress, the pool roller and the tables in memory. So tests seed right before a roll, set
// the progress before creating, and read the tables again after using hand-made ones.
class GoodsRecords : public ItemsTest {};

// An equipment id and a buildable id are separate questions. The first is answered from the id's
// class alone, so 10999, 129999 and 289999 count as equipment although the factory returns null
// for them, while 90001 builds an item and is no equipment.
TEST_F(GoodsRecords, IdClassesDecideWhatTheFactoryBuilds)
{
  struct Case {
    int goodsId;
    bool built;
    bool equipment;
    int kind;
  };
  // 10000 start weapon, 90001 potion, 90003 scroll, 110001 item plus, 120001 pet collar,
  // 210001 level-scaled blade; the others lie in classes that build nothing.
  const Case cases[] = {{9999, false, false, 0},   {100000, false, false, 0}, {10000, true, true, 0},
                        {90001, true, false, 1},   {110001, true, false, 3},  {120001, true, true, 0},
                        {200000, false, false, 0}, {210001, true, true, 0},   {290000, false, false, 0},
                        {-10000, false, false, 0}, {-5, false, false, 0},     {10999, false, true, 0},
                        {289999, false, true, 0},  {129999, false, true, 0},  {90030, true, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodsId);
    EXPECT_EQ(EquipmentManager::isEquipmentId(c.goodsId), c.equipment);
    GoodsData* goods = manager()->createGoodsData(1, c.goodsId, true, false);
    ASSERT_EQ(goods != nullptr, c.built);
    if (goods) {
      EXPECT_EQ(goods->getGoodsKind(), c.kind);
    }
  }
  // Modes 0 and 6 have no start goods and give an empty list. Mode 2's list holds the same two ids
  // that the seeding test finds in equip_base2, so the two must change together.
  EXPECT_EQ(EquipmentManager::getInitialGoodsIds(0), std::vector<int>{});
  EXPECT_EQ(EquipmentManager::getInitialGoodsIds(6), std::vector<int>{});
  EXPECT_EQ(EquipmentManager::getInitialGoodsIds(2), (std::vector<int>{10000, 30000}));
}

// For plain equipment the part matches the last digit of the class: 230003 is class 23 and gives
// part 3, 20001 is class 2 and gives part 2. The collar 120001 is class 12 but gives 11, because
// pet equipment takes its part from its type.
TEST_F(GoodsRecords, PartsFollowTheClassAndPetEquipmentItsType)
{
  auto* collar = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 120001, true, false));
  ASSERT_NE(collar, nullptr);
  EXPECT_EQ(collar->getPart(), 11) << "pet_equipment_type 1";
  EXPECT_TRUE(collar->isPetEquipment());
  EXPECT_EQ(manager()->createGoodsData(1, 230003, true, false)->getPart(), 3);
  EXPECT_EQ(manager()->createGoodsData(1, 20001, true, false)->getPart(), 2);
  // The mode given at creation picks the bag for equipment and items alike: mode 2 puts a record
  // in the dream bag, mode 1 in the ordinary one.
  EXPECT_EQ(manager()->createGoodsData(2, 10000, true, false)->getLocation(), goods::kDreamBag);
  EXPECT_EQ(manager()->createGoodsData(2, 90001, true, false)->getLocation(), goods::kDreamBag);
  EXPECT_EQ(manager()->createGoodsData(1, 90001, true, false)->getLocation(), goods::kBag);
}

TEST_F(GoodsRecords, StartEquipmentIsSeededOnceFromTheTablesAndWornByTheStartWearer)
{
  EXPECT_EQ(queryValue("select group_concat(goods_id) from (select goods_id from equip_base2 order by goods_id)"),
            "10000,30000");
  EXPECT_EQ(queryInt("select count(*) from equip_wear where wear_number = 1"), 2);
  // Neither count can be negative, so a sum of 0 proves both tables empty at once.
  EXPECT_EQ(queryInt("select count(*) from equip_base8") + queryInt("select count(*) from equip_base8_temp"), 0)
      << "the dream bag lives in the temp tables and is made anew by its load";
  EXPECT_EQ(queryInt("select count(*) from equip_wear_dl where wear_number = 1"), 2);
  EXPECT_EQ(queryInt("select gold_point from equip_base2 where goods_id = 10000"), 1);
  // Creating the tables has to be repeatable on a database that already holds goods. If it seeded
  // again, the two start pieces would be doubled here.
  ASSERT_TRUE(manager()->createTables());
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), 2) << "a second creation seeds nothing";

  const auto bag = manager()->getGoodsVec(0);
  ASSERT_EQ(bag.size(), 2);
  auto* weapon = dynamic_cast<EquipmentData*>(bag.at(0));
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->getGoodsId(), 10000);
  EXPECT_EQ(weapon->getName(), LocalString::getLocalString("620001"));
  // Table base "atk_min" 3, "atk_max" 5; type 3 rolls nothing; gold point raises rarity 1 to 3.
  EXPECT_EQ(weapon->atk_min, 3);
  EXPECT_EQ(weapon->atk_max, 5);
  EXPECT_TRUE(weapon->getRandAttrs().empty());
  EXPECT_EQ(weapon->getRare(), 3);
  EXPECT_EQ(weapon->getWearerId(), goods::kStartWearer);
}

TEST_F(GoodsRecords, TheSameSeedRollsTheSameGoods)
{
  // Seeding comes directly before the creation, so draws made earlier by other code cannot shift
  // the result. The text gathers the values that depend on rolls. The have id is left out because
  // each creation takes a new one, and two equal pieces would then never compare equal.
  auto roll = [](uint64_t seed) {
    RandomSource::getInstance()->seed(seed);
    auto* piece = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 210004, true, false));
    std::string text = std::to_string(piece->getScore()) + "|" + std::to_string(piece->getBaseAttr()->atk_min) + "|" +
                       std::to_string(piece->getBaseAttr()->atk_max) + "|" + std::to_string(piece->price);
    for (BaseData* record : piece->getRandAttrs()) {
      for (const auto& [key, value] : record->getAttrsMap()) {
        // Attributes of 0 are skipped, so the text lists only what was really rolled.
        if (value.asFloat() != 0.0f) text += "|" + key + "=" + value.asString();
      }
    }
    return std::make_pair(text, static_cast<int>(piece->getRandAttrs().size()));
  };
  const auto first = roll(7);
  EXPECT_EQ(first, roll(7));
  EXPECT_EQ(first.second, 3) << "rarity 4 rolls three attributes";
  bool anyDifferent = false;
  // One other seed could by chance give the same piece, so up to six seeds, 8 to 13, are tried and
  // the loop stops at the first that differs.
  for (uint64_t seed = 8; seed < 14 && !anyDifferent; ++seed) anyDifferent = roll(seed).first != first.first;
  EXPECT_TRUE(anyDifferent) << "the rolls follow the seed";
}

TEST_F(GoodsRecords, RarityDecidesHowManyRandomAttributesANewPieceRolls)
{
  // The count does not simply grow with rarity: it climbs to 3 at rarity 4 and falls back to 2 at
  // rarity 5. Rarities 0, 6 and 7 roll nothing, so a value beyond the ordinary ones gives 0 and no
  // error.
  const std::pair<int, int> counts[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 2}, {6, 0}, {7, 0}};
  for (const auto& [rarity, count] : counts) EXPECT_EQ(EquipmentData::getRandomAttributeCount(rarity), count) << rarity;
  // 230005, rarity 5, no fixed additions: two random attributes, a third one time in a hundred.
  int extra = 0;
  constexpr int kPieces = 600;
  // Each piece gets its own fixed seed, so the number of pieces with a third attribute is the same
  // on every run and the bounds below cannot fail by bad luck.
  for (uint64_t seed = 1; seed <= kPieces; ++seed) {
    RandomSource::getInstance()->seed(seed);
    auto* piece = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 230005, true, false));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->getRare(), 5);
    const int rolled = static_cast<int>(piece->getRandAttrs().size());
    // The seed is part of the message so that a single failing piece can be built again alone.
    ASSERT_TRUE(rolled == 2 || rolled == 3) << rolled << " at seed " << seed;
    extra += rolled == 3 ? 1 : 0;
  }
  // About 6 of 600; a chance of one in ten or one in a thousand lies far outside.
  EXPECT_GE(extra, 1);
  EXPECT_LE(extra, 20);
}

TEST_F(GoodsRecords, LevelScaledEquipmentTakesItsLevelFromTheProgress)
{
  // One difficulty and one floor serve as both the town progress and the dungeon choice. The
  // location, and in the dungeon the mode, decide which of them the level is taken from.
  struct Case {
    int location;
    int mode;
    int difficulty;
    int floor;
    int level;
  };
  // Town: (highest unlocked difficulty, at least 1, - 1) * 10 + deepest floor / 10, the floor read at
  // the unlocked difficulty as stored (none at difficulty 0) and a floor outside 1-100 counting as 1;
  // dungeon: chosen difficulty and current floor the same way, or the endless difficulty in mode 3;
  // capped at 40, at least 1. A boss floor (1000 + n, depth 20 n) and a rest
  // floor (2000 + n, depth 10 n - 9) count by their depth.
  const Case cases[] = {{kTownScene, 1, 2, 37, 13},           {kTownScene, 1, 1, 5, 1},
                        {kTownScene, 1, 2, 100, 20},          {kTownScene, 1, 2, 101, 10},
                        {kTownScene, 1, 0, 37, 1},            {goods::kDungeonScene, 1, 3, 9, 20},
                        {goods::kDungeonScene, 1, 3, 250, 40}, {goods::kDungeonScene, 1, 1, 1, 1},
                        {goods::kDungeonScene, 3, 17, 9, 17},  {goods::kDungeonScene, 1, 1, 1001, 2},
                        {goods::kDungeonScene, 1, 3, 1003, 26}, {goods::kDungeonScene, 1, 2, 2002, 11}};
  // Town, difficulty 2, floor 37 gives (2 - 1) * 10 + 37 / 10 = 13. Floor 101 is out of range and
  // counts as 1, so 10 + 0 = 10. Dungeon, difficulty 3, floor 250 gives 20 + 25 = 45, capped at
  // 40. Floor 1003 has depth 60, so 20 + 6 = 26, and floor 2002 has depth 11, so 10 + 1 = 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.location) + " " + std::to_string(c.mode) + " " + std::to_string(c.difficulty) + " " +
                 std::to_string(c.floor));
    game()->setLocation(c.location);
    game()->setChooseVornMode(c.mode);
    game()->setUnlockDifficulty(1, c.difficulty);
    // For difficulty 0 the floor 37 is stored under difficulty 1. The level must still be 1:
    // reading the floor at difficulty 1 would give 37 / 10 = 3, so this case shows that the lookup
    // uses the stored difficulty unchanged.
    game()->setMaxFloor(1, c.floor, std::max(c.difficulty, 1));
    game()->setChooseDifficulty(c.mode, c.difficulty);
    // The endless difficulty is set back to 0 outside mode 3, so the 17 of the endless case cannot
    // leak into the cases after it.
    game()->setEndlessDifficulty(c.mode == 3 ? c.difficulty : 0);
    game()->setCurrentFloor(c.floor);
    GoodsData* blade = manager()->createGoodsData(1, 210005, true, false);
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->level, c.level);
  }
  // The last case leaves the game in a dungeon scene, so mode and place are set back to the town
  // ones.
  game()->setChooseVornMode(1);
  game()->setLocation(kTownScene);
}

TEST_F(GoodsRecords, PrizePoolHelmsDrawTheirPoolFromTheRepairListOfTheirLevelAndRarity)
{
  // The cases sit on both sides of the border between the lists. Difficulty 2 with floor 9 is
  // level 10 + 0 = 10 and still uses 8000011, while floor 10 makes it 10 + 1 = 11 and moves to
  // 8000012. An empty list marks a piece that has no prize pool.
  struct Case {
    int goodsId;
    int difficulty;  // town progress: level (difficulty - 1) * 10 + floor / 10
    int floor;
    std::string list;  // repair table: list 8000011 up to level 10, 8000012 above
  };
  const Case cases[] = {{220003, 1, 100, "8000011"}, {220004, 2, 9, "8000011"}, {220004, 2, 10, "8000012"},
                        {220003, 4, 100, "8000012"}, {230003, 1, 100, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodsId * 1000 + c.difficulty * 100 + c.floor);
    game()->setLocation(kTownScene);
    game()->setUnlockDifficulty(1, c.difficulty);
    game()->setMaxFloor(1, c.floor, c.difficulty);
    std::vector<std::string> asked;
    // The roller stands in for the treasure rules: it notes the list it was asked for and answers
    // with a fixed pool. It refers to this round's own list, so a new roller must be set in each
    // round before anything is created.
    manager()->setPoolRoller([&asked](const std::string& list) {
      asked.push_back(list);
      return 80000121;
    });
    auto* piece = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, c.goodsId, true, false));
    ASSERT_NE(piece, nullptr);
    // A piece without a pool must not ask at all, which differs from asking once with an empty
    // name.
    EXPECT_EQ(asked, c.list.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.list});
    EXPECT_EQ(piece->pool, c.list.empty() ? 0 : 80000121);
    // Shown only, nothing is drawn.
    asked.clear();
    ASSERT_NE(manager()->createGoodsData(1, c.goodsId, false, true), nullptr);
    EXPECT_TRUE(asked.empty());
  }
  // Without the treasure rules the pool stays empty rather than made up.
  manager()->setPoolRoller(nullptr);
  // With no roller set, the creation still succeeds and leaves the pool at 0, although 220003
  // would ask for a list at this level.
  EXPECT_EQ(dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 220003, true, false))->pool, 0);
}

TEST_F(GoodsRecords, ScoresCountTheAttributeSumAndNeverFallBelowOne)
{
  auto* cap = manager()->createGoodsData(1, 20001, true, false);
  // Clears the table values and rolls from the cap so that only the attributes set below count.
  // With nothing left the sum is 0, and the score is held at 1.
  cap->resetData();
  EXPECT_EQ(cap->calculateScore(), 1);
  cap->level = 4;
  cap->hp = 10;
  cap->reply_hp = 1;
  cap->crit = 2;
  cap->defence = 3;
  // 10 + 4 * 1 * ceil(4 / 3) + 6 * 2 * 4 + 5 * 3
  EXPECT_EQ(cap->calculateScore(), 10 + 8 + 48 + 15);
  // Each attribute alone, 10 of it at level 4 (ceil(4 / 3) = 2).
  const std::pair<int BaseData::*, int> weights[] = {
      {&BaseData::hp, 10},          {&BaseData::atk, 30},        {&BaseData::atk_min, 20},   {&BaseData::atk_max, 10},
      {&BaseData::mage, 70},        {&BaseData::exp_extra, 150}, {&BaseData::coin_extra, 150}, {&BaseData::mp, 50},
      {&BaseData::reply_hp, 80},    {&BaseData::reply_mp, 120},  {&BaseData::crit, 240},     {&BaseData::defence, 50},
      {&BaseData::penetrate, 30},   {&BaseData::luck, 150},      {&BaseData::atk_fire, 60},  {&BaseData::atk_water, 60},
      {&BaseData::atk_wood, 60},    {&BaseData::atk_light, 60},  {&BaseData::atk_dark, 60},  {&BaseData::def_fire, 60},
      {&BaseData::def_water, 60},   {&BaseData::def_wood, 60},   {&BaseData::def_light, 60}, {&BaseData::def_dark, 60},
      {&BaseData::dodge, 160},      {&BaseData::steal_hp, 1},    {&BaseData::atk_speed, 1},  {&BaseData::exp_percent, 1},
      {&BaseData::coin_percent, 1}};
  int row = 0;
  // Each entry names a field and the score of 10 points of it alone. Life counts once, so 10.
  // Critical hits count 6 times the level, so 10 * 6 * 4 = 240. The last entries, such as steal_hp
  // and the percentages, add nothing to the sum, so the lower limit of 1 is what appears.
  for (const auto& [field, score] : weights) {
    cap->resetData();
    // The level is set after each reset because some weights, such as those of reply_hp and crit,
    // depend on it.
    cap->level = 4;
    cap->*field = 10;
    EXPECT_EQ(cap->calculateScore(), score) << "row " << row++;
  }
}

TEST_F(GoodsRecords, PotionTextsCarryTheirImbuesAndGoldPointRaisesTheRarity)
{
  auto* potion = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90001, true, false));
  ASSERT_NE(potion, nullptr);
  ASSERT_NE(potion->getImbue1(), nullptr);
  EXPECT_EQ(potion->getImbue1()->level, 50);
  EXPECT_EQ(potion->getImbue1()->getDes(), "") << "a description of \"0\" is none";
  EXPECT_EQ(potion->getImbue2(), nullptr) << "an imbue whose key is -1 is none";
  EXPECT_NE(potion->getDes2().find("50"), std::string::npos) << potion->getDes2();
  // No percent sign may be left, since that would mean a placeholder was shown to the player
  // without its number.
  EXPECT_EQ(potion->getDes2().find('%'), std::string::npos);
  potion->setGoldPoint(true);
  EXPECT_EQ(potion->getRare(), 3);
  // The rise is one-way: taking the gold point away does not restore the earlier rarity. Code that
  // toggles the mark cannot count on getting the old value back.
  potion->setGoldPoint(false);
  EXPECT_EQ(potion->getRare(), 3);
  // Rarity 2 rises too; 4 stays.
  GoodsData* amulet = manager()->createGoodsData(1, 70001, true, false);
  ASSERT_EQ(amulet->getRare(), 2);
  amulet->setGoldPoint(true);
  EXPECT_EQ(amulet->getRare(), 3);
  // The gold point lifts a rarity to 3 and never lowers one, so the cap at 4 and the sword already
  // at 3 keep theirs.
  GoodsData* cap = manager()->createGoodsData(1, 20001, true, false);
  ASSERT_EQ(cap->getRare(), 4);
  cap->setGoldPoint(true);
  EXPECT_EQ(cap->getRare(), 4);
  GoodsData* sword = manager()->createGoodsData(1, 10001, true, false);
  ASSERT_EQ(sword->getRare(), 3);
  sword->setGoldPoint(true);
  EXPECT_EQ(sword->getRare(), 3);
}

TEST_F(GoodsRecords, EachNewHaveIdIsOneAboveTheSavedHighest)
{
  // The expected ids are counted from the value found here, since goods made before this point
  // have already used some. With before = 2, for instance, the direct call gives 3, the potion
  // gets 4, and the refused id 99999 uses up 5.
  const int before = game()->getMaxHaveId();
  EXPECT_EQ(manager()->nextHaveId(), before + 1);
  EXPECT_EQ(game()->getMaxHaveId(), before + 1);
  GoodsData* potion = manager()->createGoodsData(1, 90001, true, false);
  EXPECT_EQ(potion->getHaveId(), before + 2);
  EXPECT_EQ(manager()->createGoodsData(1, 0, true, false), nullptr);
  EXPECT_EQ(game()->getMaxHaveId(), before + 2) << "goods id 0 takes no id";
  // An item id without a table row is refused by name and has used up its id.
  test_support::LogCapture log;
  EXPECT_EQ(manager()->createGoodsData(1, 99999, true, false), nullptr);
  EXPECT_TRUE(log.contains("没有道具ID=99999 配置文件"));
  EXPECT_EQ(game()->getMaxHaveId(), before + 3);
}

TEST_F(GoodsRecords, ModesOneAndThreeToFiveShareTheMainTablesAndEveryOtherModeTheDreamOnes)
{
  // The addresses are compared and not the contents, so the check proves that the modes share one
  // table in memory. Two equal copies would fail. Modes 0 and 6, outside the main set, fall to the
  // same tables as mode 2.
  for (int mode : {0, 1, 2, 3, 4, 5, 6}) {
    const bool main = mode == 1 || (mode >= 3 && mode <= 5);
    const int other = main ? 1 : 2;
    EXPECT_EQ(&manager()->getItemsAttributeDict(mode), &manager()->getItemsAttributeDict(other)) << mode;
    EXPECT_EQ(&manager()->getEquipmentAttributeDict(mode), &manager()->getEquipmentAttributeDict(other)) << mode;
  }
  EXPECT_NE(&manager()->getItemsAttributeDict(1), &manager()->getItemsAttributeDict(2));
  EXPECT_NE(&manager()->getEquipmentAttributeDict(1), &manager()->getEquipmentAttributeDict(2));
  // The forging table is keyed by the equipment's level (1-40).
  EXPECT_FALSE(manager()->getConfigMapById(1).empty());
  EXPECT_FALSE(manager()->getConfigMapById(40).empty());
  EXPECT_TRUE(manager()->getConfigMapById(999999).empty()) << "no forging entry, an empty map";
}

// Setting the enchant record must refresh both the attribute sum and the score, and removing it
// must undo exactly that. A point of mage weighs 7, so an enchant of 7 mage adds 7 * 7 = 49 to the
// score.
TEST_F(GoodsRecords, TheEnchantRecordJoinsTheSumAndTheScore)
{
  auto* sword = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 10001, true, false));
  ASSERT_NE(sword, nullptr);
  const int mage = sword->mage;
  const int score = sword->getScore();
  BaseData* enchant = BaseData::create();
  enchant->mage = 7;
  sword->setEnchantRecord(enchant);
  EXPECT_EQ(sword->mage, mage + 7);
  EXPECT_EQ(sword->getScore(), score + 7 * 7);
  sword->setEnchantRecord(nullptr);
  EXPECT_EQ(sword->mage, mage);
  EXPECT_EQ(sword->getScore(), score);
}

TEST_F(GoodsRecords, MarksAreSavedOnlyWhenTheyChange)
{
  ASSERT_TRUE(add(10001));
  GoodsData* sword = nullptr;
  // The record is looked up in the bag, because the mark updates below need the one whose have id
  // belongs to the stored row.
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 10001) sword = goods;
  }
  ASSERT_NE(sword, nullptr);
  const std::string row = " from equip_base2 where have_id = " + std::to_string(sword->getHaveId());
  sword->updateLock(true);
  ASSERT_EQ(queryInt("select lock" + row), 1);
  // A count changed in memory only shows whether a mark's update wrote the row again.
  sword->setHaveNumRaw(5);
  // The row still holds 1 piece while the record in memory says 5. Both calls pass the value
  // already held, so nothing may be written and the query must still read 1. The real change
  // further down writes the whole row and brings the 5 with it.
  sword->updateLock(true);
  sword->updateWasNew(sword->getWasNew());
  EXPECT_EQ(queryInt("select have_num" + row), 1) << "an unchanged mark writes nothing";
  sword->updateLock(false);
  EXPECT_EQ(queryInt("select lock" + row), 0);
  EXPECT_EQ(queryInt("select have_num" + row), 5);
}

// The restored amounts come from the levels of the life and mana imbues. With both present, the
// first placeholder takes life and the second mana. With neither, the text stays as it is,
// placeholder included.
TEST_F(GoodsRecords, ItemTextsFillTheirRestoredAmountsAndOnlyCodexAndBlockItemsReadTheirRarity)
{
  // Hand-made items: potions whose imbues restore life and mana, one only, one beside another key
  // and none; rarities on a buff item, a codex item and a rune-block item; an item of type 1.
  {
    // The hand-made tables hold only within this block. The manager keeps tables in memory, so it
    // must reload once after the switch to see them, and again after the block so that later tests
    // do not work on them.
    test_support::HostileTables table("item_texts");
    manager()->reloadTables();
    // A lambda that returns a value cannot use the ASSERT macros, which return without one, so a
    // failed creation is reported with EXPECT and the null is passed on.
    auto item = [](int id) {
      auto* made = dynamic_cast<ItemData*>(manager()->createGoodsData(1, id, true, false));
      EXPECT_NE(made, nullptr) << id;
      return made;
    };
    const std::pair<int, const char*> texts[] = {
        {90001, "life 50 mana 20"}, {90002, "gives 50"}, {90003, "gives 20"}, {90004, "stays %d"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(item(id)->getDes2(), text) << id;
    EXPECT_EQ(item(90005)->getRare(), 1) << "a buff item keeps the default rarity";
    EXPECT_EQ(item(90006)->getRare(), 4);
    EXPECT_EQ(item(90007)->getRare(), 3);
    ItemData* typeOne = item(90008);
    EXPECT_EQ(typeOne->getGoodsKind(), 2);
    EXPECT_EQ(item(90001)->getGoodsKind(), 1);
    // For type 1 the line is put together from the imbue's text, level and rate: level 3 and rate
    // 25 give "Lv3" and "25%".
    const auto lines = typeOne->getExtraAttributeLines();
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->lines, std::vector<std::string>{"sharp  Lv3  25%"});
  }
  manager()->reloadTables();
}

TEST_F(GoodsRecords, SuitRecordsComeFromTheSuitTable)
{
  EquipmentSuitData* first = EquipmentSuitData::create(504);
  EquipmentSuitData* second = EquipmentSuitData::create(504);
  ASSERT_NE(first, nullptr);
  // Each call builds a record of its own, even for the same id. The write to the first one's
  // value2 must therefore not show up in the second, or one piece's suit would change another's.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->type, 504);
  EXPECT_EQ(first->value1, 20);
  EXPECT_EQ(first->heroEffect, 0);
  first->value2 = 9;
  EXPECT_EQ(second->value2, 0);
  // An id the table does not hold gives null, so callers have to check before use.
  EXPECT_EQ(EquipmentSuitData::create(999), nullptr);
  EquipmentSuitData* paired = EquipmentSuitData::create(10801);
  ASSERT_NE(paired, nullptr);
  EXPECT_EQ(std::make_pair(paired->value1, paired->value2), std::make_pair(100, 1)) << "Value1 and Value2 of the table";
  auto* blade = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 210005, true, false));
  ASSERT_NE(blade->getSpSkill(), nullptr);
  EXPECT_EQ(blade->getSpSkill()->suitId, 503);
  EXPECT_EQ(blade->getSuitNum(), 3);
}

// Every key of a suit entry lands in its own field: four distinct values, the effects, the texts.
TEST_F(GoodsRecords, EachSuitKeyFillsItsOwnField)
{
  {
    // The fixture gives each value of entry 7001 a different number, so two swapped keys cannot
    // pass unnoticed.
    test_support::HostileTables fixture("suit_values");
    manager()->reloadTables();
    EquipmentSuitData* full = EquipmentSuitData::create(7001);
    EquipmentSuitData* sparse = EquipmentSuitData::create(7002);
    ASSERT_TRUE(full && sparse);
    EXPECT_EQ(full->suitId, 7001);
    EXPECT_EQ(full->type, 501);
    EXPECT_EQ(full->value1, 11);
    EXPECT_EQ(full->value2, 22);
    EXPECT_EQ(full->value3, 33);
    EXPECT_EQ(full->buffId, 44);
    EXPECT_EQ(full->heroEffect, 0) << "\"0\" is no effect";
    EXPECT_EQ(full->monsterEffect, 0) << "a missing key is no effect";
    EXPECT_EQ(full->getName(), LocalString::getLocalString("620071"));
    EXPECT_EQ(full->getDes(), LocalString::getLocalString("620081"));
    EXPECT_EQ(sparse->type, 502);
    // The middle value is 0 between two set ones, which shows that the third value is not moved up
    // into the second's place.
    EXPECT_EQ(std::make_tuple(sparse->value1, sparse->value2, sparse->value3), std::make_tuple(5, 0, 7));
    EXPECT_EQ(sparse->buffId, 0) << "an empty buff id";
    EXPECT_EQ(std::make_pair(sparse->heroEffect, sparse->monsterEffect), std::make_pair(3, 4));
    // Entry 504 exists in the ordinary table, as the test before relies on. Finding none here
    // proves that the reload replaced the old entries and did not merge the two tables.
    EXPECT_EQ(EquipmentSuitData::create(504), nullptr) << "only the fixture's entries";
  }
  manager()->reloadTables();
}

TEST_F(GoodsRecords, GoodsValuesOutOfRangeAreRefusedByNameWhenTheTablesAreRead)
{
  // Hand-made goods tables: item rows with a price of -20, a sell price of 2147483647, no prices at
  // all, a price "lots", a level of 100000 with a magic cost of -1; an equipment row of rarity 9 with
  // a suit of 99 pieces; zone bounds of -5 to 2147483647 and "many"; upgrade rows keyed 2147483647,
  // -4 and "x" (prices 0 to 10000000, levels 1 to 40, rarity 1 to 6, suits of 0 to 5 pieces).
  {
    test_support::HostileTables hostile;
    // The log capture has to be in place before the tables are read, because the refusals are
    // reported at that moment and not when a value is used later.
    test_support::LogCapture log;
    manager()->reloadTables();
    // A null message marks a row whose values are all accepted or merely missing. In the other
    // rows only the named key is replaced: 90002 loses its price but keeps its sell price of 5.
    const struct {
      int id;
      int price;
      int sellPrice;
      int level;
      const char* refused;
    } items[] = {{90001, 20, 5, 1, nullptr},
                 {90002, 0, 5, 1, "row 90002, key price: -20 is outside 0..10000000; 0 is used"},
                 {90003, 20, 0, 1, "row 90003, key sellprice: 2147483647 is outside 0..10000000; 0 is used"},
                 {90004, 0, 0, 1, nullptr},
                 {90005, 0, 5, 1, "row 90005, key price: \"lots\" is not a whole number; 0 is used"},
                 {90006, 20, 5, 1, "row 90006, key level: 100000 is outside 1..40; 1 is used"}};
    for (const auto& c : items) {
      SCOPED_TRACE(c.id);
      auto* item = dynamic_cast<ItemData*>(manager()->createGoodsData(1, c.id, true, false));
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->price, c.price);
      EXPECT_EQ(item->sell_price, c.sellPrice);
      // A refused value falls back to a default and is not moved to the nearest limit. Level
      // 100000 becomes 1, not 40, and likewise the rarity of 9 below becomes 1, not 6.
      EXPECT_EQ(item->level, c.level);
      EXPECT_GE(item->getMpCost(), 0);
      if (c.refused) {
        EXPECT_TRUE(log.contains(std::string("table itemsAttribute.plist, ") + c.refused));
      }
    }
    EXPECT_TRUE(log.contains("row 90006, key mpcost: -1 is outside"));
    EXPECT_FALSE(log.contains("row 90004")) << "a missing value keeps its default silently";
    EXPECT_EQ(manager()->createGoodsData(1, 90009, true, false), nullptr) << "an id no row has builds nothing";

    auto* sword = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 10001, true, false));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->getRare(), 1);
    EXPECT_EQ(sword->getSuitNum(), 0);
    EXPECT_TRUE(log.contains("table equipmentAttribute.plist, row 10001, key rare: 9 is outside 1..6"));
    EXPECT_TRUE(log.contains("table equipmentAttribute.plist, row 10001, key suit_num: 99 is outside 0..5"));

    const cocos2d::ValueMap& zones = manager()->getEquipmentZoneDict();
    // A row whose key is refused is left out entirely, whereas a refused bound inside a kept row
    // turns into 0, as both hp bounds do below.
    EXPECT_EQ(zones.count("2147483647"), 0u);
    const auto& hp = zones.at("1").asValueMap().at("hp").asValueMap();
    EXPECT_EQ(hp.at("min").asInt(), 0);
    EXPECT_EQ(hp.at("max").asInt(), 0);
    EXPECT_TRUE(log.contains("table equipmentZone.plist, level 1, row mp, key max: \"many\" is not a whole number"));

    // The upgrade table's levels 1 and 2 are read; the row keyed 2147483647 would make two
    // thousand million empty levels.
    ASSERT_NE(manager()->getStrengthenBonus(1, 2, false), nullptr);
    // The first argument is the star count and the second the level. Level 2 has a row and gives
    // 20 hp at one star, while level 3 has none and gives null.
    EXPECT_EQ(manager()->getStrengthenBonus(1, 2, false)->hp, 20);
    EXPECT_EQ(manager()->getStrengthenBonus(1, 3, false), nullptr);
    for (const char* key : {"2147483647", "-4", "x"}) {
      EXPECT_TRUE(log.contains(std::string("table upGrade.plist, row ") + key + ": the key ")) << key;
    }
    // Level 1's values (0 to 100000 each, multiplied by the stars): -3, 2147483647 and "lots" are 0.
    BaseData* first = manager()->getStrengthenBonus(3, 1, false);
    ASSERT_NE(first, nullptr);
    // The stored values are multiplied by the stars: 10 hp at 3 stars makes 30 and 4 defence makes
    // 12. The refused values are 0 before that step, so they stay 0.
    EXPECT_EQ(first->hp, 30);
    EXPECT_EQ(first->defence, 12);
    EXPECT_EQ(first->atk_min, 0);
    EXPECT_EQ(first->crit, 0);
    EXPECT_EQ(first->dodge, 0);
    EXPECT_TRUE(log.contains("table upGrade.plist, row 1, key atk_min: -3 is outside 0..100000; 0 is used"));
    EXPECT_TRUE(log.contains("table upGrade.plist, row 1, key crit: 2147483647 is outside"));
    EXPECT_TRUE(log.contains("table upGrade.plist, row 1, key dodge: \"lots\" is not a whole number"));
  }
  manager()->reloadTables();
}

TEST_F(GoodsRecords, SuitCodexForgingAndRepairValuesOutOfRangeAreRefusedByNameWhenTheTablesAreRead)
{
  // Hand-made suit effects (kinds 0 to 100000, values within 100000 either way, buff ids 0 to ten
  // million), codex entries (0 to 5 pieces), codex draws, forging prices and repair prizes by level
  // 1 to 40 and rarity 1 to 7.
  {
    test_support::HostileTables hostile;
    test_support::LogCapture log;
    manager()->reloadTables();
    // One bad key does not cost the whole suit: the entry is still built, with 0 in that field and
    // its other values intact. Entry 502 keeps its Value1 of 10 although its Value2 is refused.
    const struct {
      int id;
      int type, value1, value2, buffId;
      const char* refused;
    } suits[] = {{501, 501, 10, 0, 0, nullptr},
                 {502, 501, 10, 0, 0, "row 502, key Value2: 2147483647 is outside -100000..100000; 0 is used"},
                 {503, 0, 10, 0, 0, "row 503, key type: -1 is outside 0..100000"},
                 {504, 501, 10, 0, 0, "row 504, key buffid: \"poison\" is not a whole number"},
                 {505, 501, 0, 0, 0, "row 505, key Value1: -200000 is outside"}};
    for (const auto& c : suits) {
      SCOPED_TRACE(c.id);
      EquipmentSuitData* suit = EquipmentSuitData::create(c.id);
      ASSERT_NE(suit, nullptr);
      EXPECT_EQ(suit->type, c.type);
      EXPECT_EQ(suit->value1, c.value1);
      EXPECT_EQ(suit->value2, c.value2);
      EXPECT_EQ(suit->buffId, c.buffId);
      if (c.refused) {
        EXPECT_TRUE(log.contains(std::string("table suitSkill.plist, ") + c.refused)) << c.refused;
      }
    }

    const cocos2d::ValueMap& codex = manager()->getBaodianDict();
    const cocos2d::ValueMap& second = codex.at("2").asValueMap();
    // The refused values are present as 0 and not removed. That matters because at() throws on a
    // missing key, so code reading the table this way can rely on each of them being there. The
    // same goes for entries nested below the row, such as suitim.
    EXPECT_EQ(second.at("suit_num").asInt(), 0);
    EXPECT_EQ(second.at("sp_skill").asInt(), 0);
    EXPECT_EQ(second.at("suitim").asValueMap().at("im1").asInt(), 0);
    EXPECT_EQ(codex.at("1").asValueMap().at("suit_num").asInt(), 2);
    EXPECT_TRUE(log.contains("table baodian.plist, row 2, key suit_num: -3 is outside 0..5"));
    EXPECT_TRUE(log.contains("table baodian.plist, row 2/suitim, key im1: \"x\" is not a whole number"));

    // Draws: a weight of 2147483647 would overflow the sum, codex 77 has no entry, -1 and "heavy".
    const cocos2d::ValueMap& draws = manager()->getBaoDianDropListMap();
    EXPECT_EQ(draws.count("1"), 1u);
    // A draw is treated more strictly than a single value: one bad weight or id anywhere in it
    // removes the entire row.
    for (const char* row : {"2", "3", "4", "5"}) EXPECT_EQ(draws.count(row), 0u) << row;
    for (const char* refused : {"row 2, key dropWeight, piece 2: 2147483647 is outside 0..1000000; the row is left out",
                                "row 3, key baoDianID: codex 77 has no entry", "row 4, key baoDianID, piece 1: -1 is outside",
                                "row 5, key dropWeight, piece 1: \"heavy\" is not a whole number"}) {
      EXPECT_TRUE(log.contains(std::string("table baoDianDropList.plist, ") + refused)) << refused;
    }

    const struct {
      int id;
      int cost, material;
    } forging[] = {{210005, 0, 90011}, {210006, 500, 0}, {210007, 0, 90011}, {210008, 500, 90011}};
    for (const auto& c : forging) {
      SCOPED_TRACE(c.id);
      const cocos2d::ValueMap row = manager()->getConfigMapById(c.id);
      EXPECT_EQ(row.at("cost").asInt(), c.cost);
      EXPECT_EQ(row.at("material").asInt(), c.material);
    }
    EXPECT_TRUE(log.contains("table equipForging.plist, row 210006, key material: \"steel\" is not a whole number"));

    // Repair prizes: level 1's rarity 1 names pool -3, rarity 9 and levels 41 and -1 are left out.
    std::vector<std::string> rolled;
    manager()->setPoolRoller([&rolled](const std::string& pool) {
      rolled.push_back(pool);
      return 1;
    });
    // Rarity 9 and the levels 41 and -1 have no entry, so they return 0 without asking the roller.
    EXPECT_EQ(manager()->rollPrizePool(1, 2), 1);
    EXPECT_EQ(manager()->rollPrizePool(1, 9), 0);
    EXPECT_EQ(manager()->rollPrizePool(41, 1), 0);
    EXPECT_EQ(manager()->rollPrizePool(-1, 1), 0);
    (void)manager()->rollPrizePool(1, 1);
    // Only two of the five calls reach the roller. The refused pool -3 became 0 when the table was
    // read, and it is still passed on, as the name "0".
    EXPECT_EQ(rolled, (std::vector<std::string>{"8000011", "0"}));
    const auto& rarities = manager()->getRepairDict().at("1").asValueMap();
    EXPECT_EQ(rarities.at("1").asValueMap().at("high_material").asInt(), 0);
    EXPECT_EQ(rarities.at("2").asValueMap().at("normal_material").asInt(), 0);
    EXPECT_TRUE(log.contains("table repair.plist, row 1/1, key prize: -3 is outside 0..99999999"));
    EXPECT_TRUE(log.contains("table repair.plist, level 1, row 9: the key 9 is outside 1..7"));
    // The roller refers to the local list above, so it has to be taken away before that list goes
    // out of scope.
    manager()->setPoolRoller(nullptr);
  }
  manager()->reloadTables();
}

// A failed read must not be kept as if it were an empty table. Otherwise one unreadable moment
// would leave the game without goods until the next full reload.
TEST_F(GoodsRecords, AGoodsTableThatCannotBeReadIsReadAgainOnTheNextCall)
{
  // Drops the tables already in memory, so that the calls below really have to go to the files.
  manager()->reloadTables();
  auto* files = cocos2d::FileUtils::getInstance();
  const std::vector<std::string> paths = files->getSearchPaths();
  const std::string root = files->getDefaultResourceRootPath();
  // No folder that holds the tables: none can be read.
  files->setDefaultResourceRootPath(std::string(std::getenv("VORN_TEST_DATA")) + "/no-such-folder/");
  files->setSearchPaths({});
  // The file utility remembers the full paths it has resolved. Without this the tables would still
  // be found through the old entries in spite of the new search paths, and after the paths are put
  // back the cache must be emptied for the same reason.
  files->purgeCachedEntries();
  EXPECT_TRUE(manager()->getSuitSkillDict().empty());
  EXPECT_TRUE(manager()->getItemsAttributeDict(1).empty());
  EXPECT_TRUE(manager()->getEquipmentZoneDict().empty());
  files->setDefaultResourceRootPath(root);
  files->setSearchPaths(paths);
  files->purgeCachedEntries();
  EXPECT_FALSE(manager()->getSuitSkillDict().empty()) << "the suit table read once it can be";
  EXPECT_FALSE(manager()->getItemsAttributeDict(1).empty());
  EXPECT_FALSE(manager()->getEquipmentZoneDict().empty());
  manager()->reloadTables();
}

// With weights 10, 0 and 30 the running sums are 10, 10 and 40. Rolls 1 to 10 take id 11 and rolls
// 11 to 40 take id 13. Id 12 is never reached, because its running sum of 10 has already been met
// by the id before it.
TEST_F(GoodsRecords, ACodexDrawTakesTheIdWhereTheRunningWeightFirstReachesTheRoll)
{
  // Codex drop "draw": ids 11, 12, 13 weighing 10, 0, 30; "short": id 11 alone under weights 10, 30.
  {
    test_support::HostileTables table("item_texts");
    manager()->reloadTables();
    auto* draw = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90009, true, false));
    auto* shortList = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90010, true, false));
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(shortList, nullptr);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 80; ++seed) {
      RandomSource::getInstance()->seed(seed);
      // Draws the number ahead of time. Seeding again with the same value makes the codex draw get
      // this very roll, provided it asks for 1 to 40 as its first random number. A further draw
      // added before it would break the comparison.
      const int r = RandomSource::getInstance()->getRandomNum(1, 40);
      RandomSource::getInstance()->seed(seed);
      draw->rollCodexEntry(1);
      EXPECT_EQ(draw->getNewSuitId(), r <= 10 ? 11 : 13) << "roll " << r;
      seen.insert(draw->getNewSuitId());
      RandomSource::getInstance()->seed(seed);
      shortList->rollCodexEntry(1);
      // The short list has two weights but one id. A roll of 25 lands on the second weight, where
      // no id stands, so the result is 0 and nothing is read past the end of the list.
      EXPECT_EQ(shortList->getNewSuitId(), r <= 10 ? 11 : 0) << "a roll past the id list takes none, roll " << r;
    }
    EXPECT_EQ(seen, (std::set<int>{11, 13})) << "weight 0 is never taken";
    auto* none = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90015, true, false));
    ASSERT_NE(none, nullptr);
    none->rollCodexEntry(1);
    EXPECT_EQ(none->getNewSuitId(), 0) << "weights that sum to 0 take no id";
    // Codex 11 and 13 name suit 0: no suit lines.
    draw->loadCodexSuit();
    EXPECT_EQ(draw->getSuitId(), 0);
    EXPECT_FALSE(draw->getSuitLines({}).has_value());
  }
  manager()->reloadTables();
}

// A codex item's suit records are its drawn entry's, once: building its detail again (the codex
// step runs at every build) lists them no second time.
TEST_F(GoodsRecords, ACodexItemListsItsEntrysSuitRecordsOnceHoweverOftenItsDetailIsBuilt)
{
  auto* codex = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90011, true, false));
  ASSERT_NE(codex, nullptr);
  ASSERT_EQ(codex->getItemType(), 300);
  size_t once = 0;
  // Not every entry has suit records, so seeds are tried until a draw brings some. The count is
  // taken after that first filling, and a second load must leave it unchanged.
  for (uint64_t seed = 1; seed <= 40 && once == 0; ++seed) {
    RandomSource::getInstance()->seed(seed);
    codex->rollCodexEntry(1);
    codex->loadCodexSuit();
    once = codex->getSuits().size();
  }
  ASSERT_GT(once, 0u) << "an entry with suit records was drawn";
  codex->loadCodexSuit();
  EXPECT_EQ(codex->getSuits().size(), once);
}

TEST_F(GoodsRecords, ImbuesWithoutAKeyStayAndTheDreamBagHasNoPlainRows)
{
  {
    test_support::HostileTables table("item_texts");
    manager()->reloadTables();
    auto* plain = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90012, true, false));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->getImbue1(), nullptr) << "an imbue without a key is still one";
    EXPECT_FALSE(plain->getImbue1()->hasIm());
    EXPECT_EQ(plain->getImbue1()->level, 6);
    EXPECT_EQ(plain->getImbue1()->rate, 40);
    const auto lines = plain->getExtraAttributeLines();
    // The imbue holds a level of 6 and a rate of 40, yet neither is shown for this type. Its
    // description is empty, so the result is one empty line with its marker and not a missing
    // result.
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->markers, std::vector<std::string>{"0"});
    EXPECT_EQ(lines->lines, std::vector<std::string>{""}) << "any other type shows the description alone";
    // A potion's line fills its level into the description; a life imbue on another type fills nothing.
    auto* potion = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90013, true, false));
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->getExtraAttributeLines()->lines, std::vector<std::string>{"heals 30"});
    EXPECT_EQ(potion->getDes2(), "gives 30");
    auto* other = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90014, true, false));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getDes2(), "stays %d");
  }
  manager()->reloadTables();
  auto* dream = dynamic_cast<ItemData*>(manager()->createGoodsData(2, 90001, true, false));
  ASSERT_NE(dream, nullptr);
  ASSERT_EQ(dream->getLocation(), goods::kDreamBag);
  // A dream bag item yields a statement only when the temp rows are asked for. Callers therefore
  // have to cope with an empty batch.
  EXPECT_TRUE(dream->getInsertSql(false).empty());
  ASSERT_EQ(dream->getInsertSql(true).size(), 1u);
  EXPECT_NE(dream->getInsertSql(true)[0].sql.find("item_base8_temp"), std::string::npos);
  // Tables 8 and 11 are cleared only through their temp form: without the temp flag the batch is
  // empty. Tables 1 and 2 give statements without it.
  struct Clear {
    bool temp;
    int table;
    bool statements;
  };
  const Clear clears[] = {{false, 8, false}, {true, 8, true}, {false, 11, false}, {true, 11, true},
                          {false, 2, true},  {false, 1, true}};
  for (const Clear& c : clears) {
    EXPECT_EQ(!ItemData::getDeleteAllSql(c.temp, c.table).empty(), c.statements) << c.table << " temp " << c.temp;
  }
  const SqlBatch clean = ItemData::getCleanSql(false, 3);
  ASSERT_EQ(clean.size(), 1u);
  // The number is passed as a bound value of the statement, so the test compares the values and
  // not the text.
  EXPECT_EQ(clean[0].values, std::vector<SqlValue>{SqlValue(3LL)});
  // Choice slots: both tables are dropped; a mode without goods names no table.
  const SqlBatch drops = ItemChoiceData::getDropTableSql(true);
  ASSERT_EQ(drops.size(), 2u);
  // The blanks around the name make sure the whole name is matched, so neither of the two tables
  // can be taken for the other.
  EXPECT_NE(drops[0].sql.find(" item_choice_temp "), std::string::npos);
  EXPECT_NE(drops[1].sql.find(" item_choice_dl_temp "), std::string::npos);
  // Mode 6 has no goods, so its table name is empty and the two blanks that would enclose it stand
  // side by side.
  EXPECT_NE(ItemChoiceData::getCreateTableSql(6, false).find("exists  ("), std::string::npos);
  EXPECT_NE(ItemChoiceData::getCreateTableSql(2, false).find(" item_choice_dl "), std::string::npos);
}

TEST_F(GoodsRecords, LoadingItemsDropsTheRowsOfCountZeroInOneGo)
{
  // Writes a row with any count straight to the table, 0 included, and returns the have id by
  // which the row is found again.
  auto stored = [](int goodsId, int count) {
    auto* item = dynamic_cast<ItemData*>(manager()->createGoodsData(1, goodsId, true, false));
    EXPECT_NE(item, nullptr) << goodsId;
    if (!item) return 0;
    item->setHaveNumRaw(count);
    EXPECT_TRUE(goodsstore::runBatch(item->getInsertSql(false)));
    return item->getHaveId();
  };
  const int empty = stored(90001, 0);
  const int three = stored(90005, 3);
  const int one = stored(90003, 1);
  std::vector<int> loaded;
  // The bag may hold other items as well, so only the three rows written here are gathered.
  // Loading also deletes the row of count 0 from the table and does not just skip it, as the query
  // below shows.
  for (ItemData* item : ItemData::loadAll(1, false, goods::kBag)) {
    if (item->getHaveId() == empty || item->getHaveId() == three || item->getHaveId() == one) {
      loaded.push_back(item->getHaveNum());
    }
  }
  EXPECT_EQ(loaded, (std::vector<int>{3, 1}));
  EXPECT_EQ(queryInt("select count(*) from item_base2 where have_id = " + std::to_string(empty)), 0);
  EXPECT_EQ(queryInt("select count(*) from item_base2 where have_id = " + std::to_string(three)), 1);
  ASSERT_NE(ItemData::loadByGoodsId(1, goods::kBag, 90003, false), nullptr);
  EXPECT_EQ(ItemData::loadByGoodsId(1, goods::kBag, 90003, false)->getHaveNum(), 1);
  // This row is written after the full load, so nothing has cleaned it up yet. The lookup by goods
  // id has to pass over it on its own.
  stored(90007, 0);
  EXPECT_EQ(ItemData::loadByGoodsId(1, goods::kBag, 90007, false), nullptr) << "a row of count 0 is none";
}

TEST_F(GoodsRecords, StrengtheningMovesTheBaseRecordFromTheOldLevelsBonusToTheNewOnes)
{
  auto* sword = dynamic_cast<EquipmentData*>(manager()->createGoodsData(1, 10001, true, false));
  ASSERT_NE(sword, nullptr);
  BaseData* base = sword->getBaseAttr();
  ASSERT_NE(base, nullptr);
  const std::pair<const char*, int BaseData::*> fields[] = {
      {"hp", &BaseData::hp},           {"mp", &BaseData::mp},           {"atk", &BaseData::atk},
      {"atk_min", &BaseData::atk_min}, {"atk_max", &BaseData::atk_max}, {"defence", &BaseData::defence},
      {"mage", &BaseData::mage},       {"crit", &BaseData::crit},       {"dodge", &BaseData::dodge}};
  // Old bonus out, then the new one in, each only on attributes the base record holds above 0.
  auto expected = [&](int BaseData::*field, int value, int from, int to) {
    if (BaseData* old = manager()->getStrengthenBaseBonus(from, sword->level, false); old && value > 0) {
      value -= old->*field;
    }
    if (BaseData* now = manager()->getStrengthenBaseBonus(to, sword->level, false); now && value > 0) {
      value += now->*field;
    }
    return value;
  };
  // Without a bonus row at level 3 the steps below would compare unchanged values and prove
  // nothing.
  ASSERT_NE(manager()->getStrengthenBaseBonus(3, sword->level, false), nullptr);
  bool moved = false;
  int from = 0;
  // The steps go up from 0 to 3 and then down to 1 and 0, so taking out an old bonus is tested as
  // well as adding a new one.
  for (const int to : {3, 1, 0}) {
    SCOPED_TRACE("strengthen " + std::to_string(from) + " to " + std::to_string(to));
    std::vector<int> want;
    // The base record is changed in place by the call below, so the expected values and the values
    // before it have to be read first.
    for (const auto& [name, field] : fields) want.push_back(expected(field, base->*field, from, to));
    std::vector<int> before;
    for (const auto& [name, field] : fields) before.push_back(base->*field);
    sword->setStrengthenLevel(to);
    EXPECT_EQ(sword->getStrengthenLevel(), to);
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(base->*fields[i].second, want[i]) << fields[i].first;
      moved = moved || want[i] != before[i];
    }
    from = to;
  }
  EXPECT_TRUE(moved) << "the bonus rows change some attribute of the sword";
  auto* potion = manager()->createGoodsData(1, 90001, true, false);
  potion->setStrengthenLevel(2);
  EXPECT_EQ(potion->getStrengthenLevel(), 2) << "an item keeps the level and has no record to move";
}

TEST_F(GoodsRecords, TheEnchantMarkWritesTheEnchantRowOnlyWhenItChanges)
{
  ASSERT_TRUE(add(10001));
  EquipmentData* sword = nullptr;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 10001) sword = dynamic_cast<EquipmentData*>(goods);
  }
  ASSERT_NE(sword, nullptr);
  const std::string rows =
      "select count(*) from equip_add2 where attr_type = 1 and have_id = " + std::to_string(sword->getHaveId());
  // Gives the sword something to store, since the row that the mark writes holds the enchant
  // record.
  BaseData* enchant = BaseData::create();
  enchant->mage = 7;
  sword->setEnchantRecord(enchant);
  sword->updateEnchant(true);
  ASSERT_EQ(queryInt(rows), 1);
  // Dropped in memory only: an update to the value held must not write the row again.
  sword->setEnchantAttr(nullptr);
  sword->updateEnchant(true);
  EXPECT_EQ(queryInt(rows), 1) << "an unchanged mark writes nothing";
  // A real change of the mark to false removes the stored row, and the record reports itself as
  // not enchanted afterwards.
  sword->updateEnchant(false);
  EXPECT_EQ(queryInt(rows), 0);
  EXPECT_FALSE(sword->getEnchant());
}

// After one mark is changed, the neighbouring columns are read too. A value written to the wrong
// column would show there, for example as a gold point of 1 where only the lock was set.
TEST_F(GoodsRecords, AnItemUpdateWritesEachMarkInItsOwnColumn)
{
  ASSERT_TRUE(add(90001, 2));
  ItemData* potion = manager()->findBagItem(90001, false);
  ASSERT_NE(potion, nullptr);
  const std::string row = " from item_base2 where have_id = " + std::to_string(potion->getHaveId());
  // The mark is read first and then inverted, so the update is a real change whatever state the
  // added potion starts in.
  const bool wasNew = potion->getWasNew();
  potion->updateLock(true);
  EXPECT_EQ(queryInt("select lock" + row), 1);
  EXPECT_EQ(queryInt("select gold_point" + row), 0);
  EXPECT_EQ(queryInt("select have_num" + row), 2);
  EXPECT_EQ(queryInt("select in_ware_house" + row), goods::kBag);
  potion->updateWasNew(!wasNew);
  EXPECT_EQ(queryInt("select new_goods" + row), wasNew ? 0 : 1);
  // The second update writes the other mark and must leave the lock from the first one standing.
  EXPECT_EQ(queryInt("select lock" + row), 1);
}

}  // namespace
