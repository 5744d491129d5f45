// The hero's values come from what it wears in the goods model: worn pieces, suits, special
// skills and item pluses, refreshed after each change and the same after a reload.
#include "HeroTestSupport.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/EquipmentManager.h"
#include "items/GoodsRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace herotest;

namespace {

// The parent test and the reloaded child both set this location, so both load the hero the same
// way.
constexpr int kTown = 1;

// Rows of the hero fixture's level 1 (a level row carries no luck) and of the goods table.
struct Values {
  int hp = 0;
  int defence = 0;
  int atkMin = 0;
  int atkMax = 0;
  int luck = 0;
  // The defaulted comparison covers all five fields, so one EXPECT_EQ on Values also catches a
  // change in a value the step should have left alone.
  bool operator==(const Values&) const = default;
};
// Lets gtest print both sides of a failed comparison as named numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Values& v)
{
  return out << "hp " << v.hp << " def " << v.defence << " atk " << v.atkMin << '-' << v.atkMax << " luck " << v.luck;
}
constexpr Values kLevelOne{100, 10, 5, 9, 0};
constexpr int kLevelOneMage = 3;
constexpr int kLevelOneMp = 20;
constexpr int kStartWeapon = 10000;  // atk 3-5
constexpr int kStartArmour = 30000;  // hp 10, defence 2
constexpr int kSuitSword = 10010;    // atk 5-9, suit 3 of two pieces
constexpr int kSuitArmour = 30010;   // hp 30, defence 6, suit 3
// The fixture's suit table reads the first content's records as attribute effects: 504 (suit 3
// at two pieces, and the codex suit) adds 20 defence; 503 (the codex entry's special skill) 20 luck.
constexpr int kSuitDefence = 20;
constexpr int kSpecialLuck = 20;
constexpr int kCodexEntry = 1;

// Expected values are built as level row plus worn rows. With the start equipment that is hp 100 +
// 10 = 110, defence 10 + 2 = 12 and attack 5 + 3 = 8 to 9 + 5 = 14.
Values operator+(Values a, const Values& b)
{
  return {a.hp + b.hp, a.defence + b.defence, a.atkMin + b.atkMin, a.atkMax + b.atkMax, a.luck + b.luck};
}
const Values kStartWeaponRow{0, 0, 3, 5, 0};
const Values kStartArmourRow{10, 2, 0, 0, 0};
const Values kSuitSwordRow{0, 0, 5, 9, 0};
const Values kSuitArmourRow{30, 6, 0, 0, 0};

// Without hero data this gives all zeros, so a comparison fails with readable numbers instead of
// following a null pointer.
Values heroValues()
{
  const HeroData* use = HeroManager::getInstance()->getUseData();
  return use ? Values{use->hp, use->defence, use->atk_min, use->atk_max, use->luck} : Values{};
}

// These two variables carry the dump path and the save path to the child process; the child test
// skips itself when either is unset.
const char* const kDumpVariable = "VORN_HERO_EQUIPMENT_DUMP";
const char* const kSaveVariable = "VORN_HERO_EQUIPMENT_SAVE";

void useEquipmentFixtures()
{
  useFixtureTables();
  // The static runs its initializer once per process, so repeated calls do not pile up the same
  // search path. The true argument puts the folder at the front, ahead of the paths already there.
  static const bool added = [] {
    cocos2d::FileUtils::getInstance()->addSearchPath(std::string(std::getenv("VORN_TEST_DATA")) + "/hero_equipment", true);
    return true;
  }();
  (void)added;
  // Runs on each call, after the search paths are set, so the goods model holds the fixture rows
  // and not ones read earlier.
  EquipmentManager::getInstance()->reloadTables();
}

class HeroEquipment : public HeroTest {
 protected:
  // The order matters: fixture tables, then the fresh save of the base, then the record and goods
  // tables, and the town load last, because it reads what the others prepare. After it the hero
  // already wears the start equipment.
  void SetUp() override
  {
    useEquipmentFixtures();
    HeroTest::SetUp();
    // A fixed seed makes random rolls, such as those of the smithy steps, repeat from run to run.
    RandomSource::getInstance()->seed(20261219);
    game()->setLocation(kTown);
    game()->setBagPageCount(2);
    HeroRecords::createTables();
    ASSERT_TRUE(goodsrun::openTables());
    HeroRecords::loadForTown();
  }

  static EquipmentManager* goods() { return EquipmentManager::getInstance(); }

  // Returns the bag's own piece, not the template passed to addGoods, because wearing and the
  // smithy must work on the owned one. It is null when the piece cannot be made or added, so
  // callers assert on it before use.
  static EquipmentData* addToBag(int goodsId)
  {
    GoodsData* made = goods()->createGoodsData(1, goodsId, true, false);
    if (!made || !goods()->addGoods(1, made, true)) return nullptr;
    // The bag keeps a new piece made from the template: the newest of that goods id.
    EquipmentData* newest = nullptr;
    for (GoodsData* owned : goods()->getGoodsVec(0)) {
      // The highest have id wins, which tells a new piece from an older one of the same goods id,
      // such as a second start weapon.
      if (owned->getGoodsId() == goodsId && (!newest || owned->getHaveId() > newest->getHaveId())) {
        newest = dynamic_cast<EquipmentData*>(owned);
      }
    }
    return newest;
  }
  // Keeps the order and the repeats of the active list, so comparing with a one-element vector
  // also rules out an effect counted twice.
  static std::vector<int> activeSuitTypes()
  {
    std::vector<int> types;
    for (const HeroSuitEffect& effect : HeroManager::getInstance()->getActiveSuits()) types.push_back(effect.type);
    return types;
  }
};

// No step calls for a recomputation: wearing and taking off must bring the hero up to date
// themselves. Hit points go from 110 to 130 with the suit armour and to 100 when it comes off.
TEST_F(HeroEquipment, ASuitWornWholeAddsItsEffectUntilAPieceComesOff)
{
  HeroManager* hero = heroes();
  const Values start = kLevelOne + kStartWeaponRow + kStartArmourRow;
  EXPECT_EQ(heroValues(), start) << "the first load wears the start equipment";
  EXPECT_EQ(hero->nowHp, start.hp);

  EquipmentData* sword = addToBag(kSuitSword);
  EquipmentData* armour = addToBag(kSuitArmour);
  ASSERT_TRUE(sword && armour);
  ASSERT_TRUE(goods()->wearEquipment(sword, 0));
  EXPECT_EQ(heroValues(), kLevelOne + kSuitSwordRow + kStartArmourRow) << "the sword takes the start weapon's place";
  EXPECT_TRUE(activeSuitTypes().empty()) << "one piece of two";

  ASSERT_TRUE(goods()->wearEquipment(armour, 0));
  Values whole = kLevelOne + kSuitSwordRow + kSuitArmourRow;
  // The suit's share is in neither row: defence is 10 + 6 from the level and the armour, and the
  // 20 of the suit make it 36.
  whole.defence += kSuitDefence;
  EXPECT_EQ(heroValues(), whole);
  EXPECT_EQ(activeSuitTypes(), std::vector<int>{104});
  EXPECT_EQ(hero->nowHp, whole.hp) << "hit points follow the raised maximum";

  ASSERT_TRUE(goods()->takeOffEquipment(armour));
  // The start armour does not return to the empty place, so the level row and the sword are all
  // that is left: defence 10, not 12.
  EXPECT_EQ(heroValues(), kLevelOne + kSuitSwordRow);
  EXPECT_TRUE(activeSuitTypes().empty());
  EXPECT_EQ(hero->nowHp, kLevelOne.hp);
  EXPECT_EQ(hero->getMaxHp(), kLevelOne.hp);
}

// Every attribute the recomputation adds, by key.
using AttributeMap = std::map<std::string, int>;
// A key the record lacks becomes 0, so maps of two different records hold the same keys and can be
// compared directly.
AttributeMap additive(const BaseData* record)
{
  // A key missing from this list is not compared, so an attribute newly added to the recomputation
  // needs its entry here.
  static const char* const kKeys[] = {"hp",       "mp",        "atk_min",  "atk_max",  "defence",   "dodge",
                                      "mage",     "reply_hp",  "reply_mp", "atk_fire", "atk_water", "atk_wood",
                                      "atk_light", "atk_dark", "def_fire", "def_water", "def_wood", "def_light",
                                      "def_dark", "crit",      "penetrate", "luck",    "exp_extra", "coin_extra",
                                      "steal_hp", "exp_percent", "coin_percent"};
  const cocos2d::ValueMap values = record->getAttrsMap();
  AttributeMap out;
  for (const char* key : kKeys) {
    const auto found = values.find(key);
    out[key] = found == values.end() ? 0 : found->second.asInt();
  }
  return out;
}

TEST_F(HeroEquipment, SmithyEnchantAndSuitChangesOfAWornPieceReachTheHero)
{
  EquipmentData* sword = addToBag(kSuitSword);
  EquipmentData* material = addToBag(kStartWeapon);
  ASSERT_TRUE(sword && material);
  ASSERT_TRUE(goods()->wearEquipment(sword, 0));
  // What the hero must show: the row, the start armour and the sword as the goods model sums it.
  auto expected = [&](int extraLuck) {
    // Read from the sword on each call, so the expectation follows whatever the forge or the
    // reform rolled, with no fixed numbers.
    AttributeMap sum = additive(sword);
    const Values fixed = kLevelOne + kStartArmourRow;
    sum["hp"] += fixed.hp;
    sum["defence"] += fixed.defence;
    sum["atk_min"] += fixed.atkMin;
    sum["atk_max"] += fixed.atkMax;
    // Values has no field for these two, so the level row's mage and mp are added by hand.
    sum["mage"] += kLevelOneMage;
    sum["mp"] += kLevelOneMp;
    // Luck from the special skill reaches the hero outside the sword's own attributes, so the sum
    // of the sword cannot supply it.
    sum["luck"] += extraLuck;
    return sum;
  };
  BaseData* enchant = BaseData::create();
  enchant->atk = 4;
  enchant->hp = 7;
  // The steps run in order on the same sword and their changes add up; extraLuck is the hero's
  // luck beyond the sword's sum once the step is done.
  const struct Step {
    const char* name;
    std::function<void()> apply;
    int extraLuck;
  } steps[] = {
      {"forge", [&] { goods()->upgradeEquipmentQuality(sword->getHaveId()); }, 0},
      {"reform", [&] { goods()->reformAttribute(sword, 0, false); }, 0},
      {"strengthen", [&] { goods()->strengthenEquipment(sword, material, true); }, 0},
      {"enchant", [&] { sword->setEnchantRecord(enchant); }, 0},
      {"codex suit", [&] { goods()->changeEquipmentSuit(sword->getHaveId(), kCodexEntry); }, kSpecialLuck},
  };
  EXPECT_EQ(additive(heroes()->getUseData()), expected(0));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Without this copy a step that did nothing would pass, since the hero would still match the
    // unchanged sword.
    const AttributeMap before = additive(heroes()->getUseData());
    step.apply();
    EXPECT_EQ(additive(heroes()->getUseData()), expected(step.extraLuck));
    EXPECT_NE(additive(heroes()->getUseData()), before) << "the step changes the sword";
  }
  EXPECT_EQ(activeSuitTypes(), std::vector<int>{107}) << "the special skill alone: one piece of the codex suit";
}

TEST_F(HeroEquipment, ItemPlusesInUseAddTheirFirstImbueByType)
{
  // The old row is deleted first, so the insert of id 0 does not meet an existing one.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"delete from " + EquipmentManager::itemPlusTableName(), {}},
       {"insert into " + EquipmentManager::itemPlusTableName() + " (id, one, two, three) values (0, ?, ?, ?)",
        {110007LL, 110008LL, 110009LL}}}));
  // The load alone must refresh the hero: luck 0 + 4, and the two percentages from nothing to 10
  // and 6.
  goods()->loadItemPlusUse(1);
  const HeroData* use = heroes()->getUseData();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->luck, kLevelOne.luck + 4);  // type 9
  EXPECT_EQ(use->exp_percent, 10);           // type 7
  EXPECT_EQ(use->coin_percent, 6);           // type 8
  ASSERT_TRUE(goods()->clearItemPlusUse());
  EXPECT_EQ(heroes()->getUseData()->luck, kLevelOne.luck);
  EXPECT_EQ(heroes()->getUseData()->exp_percent, 0);
}

// The field order is shared with the string the parent builds by hand. The hero in the whole suit
// gives "130 36 10 18 0 130", the last number being the current hit points.
std::string dumpHero()
{
  const Values v = heroValues();
  std::ostringstream out;
  out << v.hp << ' ' << v.defence << ' ' << v.atkMin << ' ' << v.atkMax << ' ' << v.luck << ' '
      << HeroManager::getInstance()->nowHp;
  return out.str();
}

TEST_F(HeroEquipment, AFreshProcessLoadsTheSameValues)
{
  EquipmentData* sword = addToBag(kSuitSword);
  EquipmentData* armour = addToBag(kSuitArmour);
  ASSERT_TRUE(sword && armour);
  ASSERT_TRUE(goods()->wearEquipment(sword, 0));
  ASSERT_TRUE(goods()->wearEquipment(armour, 0));
  // The worn pieces must be in the save before the child starts, because the save is all it gets
  // of this hero.
  ASSERT_TRUE(goods()->saveWornEquipment(1));
  Values whole = kLevelOne + kSuitSwordRow + kSuitArmourRow;
  whole.defence += kSuitDefence;
  std::ostringstream expected;
  expected << whole.hp << ' ' << whole.defence << ' ' << whole.atkMin << ' ' << whole.atkMax << ' ' << whole.luck << ' '
           << whole.hp;
  ASSERT_EQ(dumpHero(), expected.str());

  const std::string dumpPath = DataController::getWritableFilePath("hero_equipment_dump.txt");
  // Removes a dump of an earlier run, which could otherwise pass for the child's answer.
  std::filesystem::remove(dumpPath);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv(kDumpVariable, dumpPath.c_str(), 1);
    setenv(kSaveVariable, DataController::getSavePath().c_str(), 1);
    // A forked copy would still hold the parent's loaded managers; running the same binary anew
    // starts with empty ones, so the values must come from the save. The filter picks the one test
    // that writes the dump.
    execl("/proc/self/exe", "hero_equipment_tests", "--gtest_filter=HeroEquipmentReloadChild.*",
          static_cast<char*>(nullptr));
    // Reached when execl fails. _exit leaves without the exit handlers and stream buffers copied
    // from the parent, and 127 fails the status check there.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::ifstream in(dumpPath);
  std::stringstream after;
  after << in.rdbuf();
  // A child that skipped its test also exits with 0; it leaves no dump, so the empty text fails
  // here.
  EXPECT_EQ(after.str(), expected.str());
}

// Runs only inside the process started above: the game's town loading of the parent's save.
TEST(HeroEquipmentReloadChild, WritesTheReloadedHero)
{
  // This is a plain TEST because the fixture's SetUp would make a fresh save, and the point is to
  // load the parent's.
  const char* dump = std::getenv(kDumpVariable);
  const char* save = std::getenv(kSaveVariable);
  if (!dump || !save) GTEST_SKIP() << "started by AFreshProcessLoadsTheSameValues";
  useEquipmentFixtures();
  // The copy must come before the tables are opened and the hero is loaded, or they would read the
  // child's own save.
  std::filesystem::copy_file(save, DataController::getSavePath(), std::filesystem::copy_options::overwrite_existing);
  GameController::getInstance()->setLocation(kTown);
  GameController::getInstance()->setChooseVornMode(1);
  ASSERT_TRUE(goodsrun::openTables());
  HeroRecords::loadForTown();
  // The temporary stream closes at the end of the statement, so the dump is complete before the
  // process exits and the parent reads it.
  std::ofstream(dump) << dumpHero();
}

}  // namespace
