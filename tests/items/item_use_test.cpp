// Using items: what each item type does, and that a refused use never costs the item.
#include "ItemsTestSupport.h"

#include "battle/CombatPort.h"
#include "battle/VornBuffManager.h"
#include "items/ItemEffects.h"

using namespace itemstest;

namespace {

class ItemUse : public ItemsTest {
 protected:
  // Uses the bag's stack of a goods id; the number of reports and the last one.
  struct Outcome {
    int reports = 0;
    bool value = false;
  };
  static Outcome use(int goodsId)
  {
    Outcome outcome;
    ItemData* item = manager()->findBagItem(goodsId, false);
    EXPECT_NE(item, nullptr) << goodsId;
    if (!item) return outcome;
    item->use(
        [&outcome](bool value) {
          ++outcome.reports;
          outcome.value = value;
        },
        false);
    return outcome;
  }
};

TEST_F(ItemUse, EachItemTypeAppliesOrRefusesWithItsOwnerAndOnlyAnAppliedUseCostsTheItem)
{
  struct Case {
    int goodsId;
    int scene;
    bool reported;
    bool result;
    const char* refusal;  // part of the reason; empty when the use applies
  };
  const Case cases[] = {
      {90001, kTownScene, true, true, ""},                             // potion in town is drunk
      {90001, goods::kDungeonScene, true, false, "dungeon hero"},      // in the dungeon the hero drinks it
      {90003, kTownScene, true, false, "return to town"},              // back-to-town scroll
      {90004, goods::kDungeonScene, true, false, "dungeon hero"},      // reveal scroll
      {90005, goods::kDungeonScene, true, false, "buff manager"},      // buff tonic
      {90008, kTownScene, true, false, "skill manager"},               // skill reset
      {90012, kTownScene, true, false, "pets"},                        // pet egg
      {90013, kTownScene, true, false, "cherubs"},                     // cherub charm
      {90014, kTownScene, true, false, "attribute stones"},            // attribute stone
      {90015, kTownScene, true, false, "rune blocks"},                 // rune block
      {90016, kTownScene, true, false, "drawings"},                    // drawing
      {90017, kTownScene, true, false, "costumes"},                    // costume
      {90018, kTownScene, true, false, "adventure licences"},          // adventure licence
      {90019, kTownScene, true, false, "tool packages"},               // package
      {90010, kTownScene, false, false, ""},                           // type 19 does nothing
      {90020, kTownScene, true, true, ""},                             // hard-difficulty key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodsId);
    game()->setLocation(c.scene);
    ASSERT_TRUE(add(c.goodsId, 2));
    const int before = manager()->getItemCount(c.goodsId);
    const Outcome outcome = use(c.goodsId);
    EXPECT_EQ(outcome.reports, c.reported ? 1 : 0);
    EXPECT_EQ(outcome.value, c.result);
    const bool applied = c.reported && c.result;
    EXPECT_EQ(manager()->getItemCount(c.goodsId), before - (applied ? 1 : 0));
    EXPECT_EQ(queryInt("select sum(have_num) from item_base2 where goods_id = " + std::to_string(c.goodsId)),
              before - (applied ? 1 : 0));
    if (*c.refusal) {
      EXPECT_NE(ItemEffects::lastRefusal().find(c.refusal), std::string::npos) << ItemEffects::lastRefusal();
    }
  }
  game()->setLocation(kTownScene);
  EXPECT_EQ(game()->getUnlockDifficulty(1), 2) << "the hard key unlocked difficulty 2";
}

TEST_F(ItemUse, AnInstalledOwnerAppliesOnlyAfterItsCheckPassed)
{
  int applied = 0;
  std::string refusal = "the stone bag is full";
  ItemEffects::install(600, {[&refusal](ItemData*) { return refusal; }, [&applied](ItemData*) { ++applied; }});
  ASSERT_TRUE(add(90014, 1));
  Outcome outcome = use(90014);
  EXPECT_EQ(outcome.reports, 1);
  EXPECT_FALSE(outcome.value);
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(manager()->getItemCount(90014), 1) << "refused before it was consumed";
  refusal.clear();
  outcome = use(90014);
  EXPECT_TRUE(outcome.value);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(manager()->getItemCount(90014), 0);
  ItemEffects::uninstall(600);
}

TEST_F(ItemUse, UsabilityDependsOnTheScene)
{
  struct Case {
    int goodsId;
    bool town;
    bool dungeon;
  };
  const Case cases[] = {{90001, false, false}, {90005, true, false}, {90010, false, false}, {90012, true, false},
                        {90020, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodsId);
    auto* item = dynamic_cast<ItemData*>(manager()->createGoodsData(1, c.goodsId, true, false));
    game()->setLocation(kTownScene);
    EXPECT_EQ(item->isUsable(), c.town);
    game()->setLocation(goods::kDungeonScene);
    EXPECT_EQ(item->isUsable(), c.dungeon);
  }
  game()->setLocation(kTownScene);
}

// In the dungeon a potion waits for the hero: its status, read through the buff manager's port,
// decides, and without a hero in play nothing is usable there.
TEST_F(ItemUse, InTheDungeonThePotionWaitsForAHeroInPlayThatIsFree)
{
  class HeroInPlay : public CombatPort {
   public:
    bool hasHero() const override { return present; }
    int heroStatus() const override { return status; }
    bool present = false;
    int status = 0;
  } hero;
  VornBuffManager::getInstance()->setCombatPort(&hero);
  auto* potion = dynamic_cast<ItemData*>(manager()->createGoodsData(1, 90001, true, false));
  ASSERT_NE(potion, nullptr);
  game()->setLocation(goods::kDungeonScene);
  struct Case {
    bool present;
    int status;
    bool usable;
  };
  // Statuses: 0 ready, 1 paused, 3 fighting (a potion still goes), 6 dead.
  const Case cases[] = {{false, 0, false}, {true, 0, true},  {true, 1, false}, {true, 2, true},  {true, 3, true},
                        {true, 4, false},  {true, 5, false}, {true, 6, false}, {true, 7, false}, {true, 8, true}};
  for (const Case& c : cases) {
    hero.present = c.present;
    hero.status = c.status;
    EXPECT_EQ(potion->isUsable(), c.usable) << "hero " << c.present << " status " << c.status;
  }
  // On floors 1000 to 1999 only scrolls (type 2), potions (4) and the buffs of types 7 to 9 go.
  hero.status = 0;
  const int keptFloor = game()->getCurrentFloor();
  struct Floor {
    int goodsId;
    int floor;
    bool usable;
  };
  const Floor floors[] = {{90003, 1000, true},  {90005, 1500, true}, {90006, 1999, true},  {90007, 1999, true},
                          {90008, 1000, false}, {90004, 1999, false}, {90008, 999, true}, {90008, 2000, true}};
  for (const Floor& f : floors) {
    game()->setCurrentFloor(f.floor);
    auto* item = dynamic_cast<ItemData*>(manager()->createGoodsData(1, f.goodsId, true, false));
    ASSERT_NE(item, nullptr) << f.goodsId;
    EXPECT_EQ(item->isUsable(), f.usable) << f.goodsId << " on floor " << f.floor;
  }
  game()->setCurrentFloor(keptFloor);
  VornBuffManager::getInstance()->setCombatPort(nullptr);
  game()->setLocation(kTownScene);
}

// Item types by scene with a hero in play on an ordinary floor: what town allows, what the dungeon
// allows while the hero is free and while it fights.
TEST_F(ItemUse, EachItemTypeIsUsableWhereItsSceneAndTheFightAllow)
{
  class HeroInPlay : public CombatPort {
   public:
    bool hasHero() const override { return true; }
    int heroStatus() const override { return status; }
    int status = 0;
  } hero;
  VornBuffManager::getInstance()->setCombatPort(&hero);
  const int keptFloor = game()->getCurrentFloor();
  game()->setCurrentFloor(5);
  struct Case {
    int goodsId;
    int type;
    bool town;
    bool dungeon;
    bool fighting;
  };
  const Case cases[] = {
      {90030, 1, false, true, false},   {90003, 2, false, true, false},   {90022, 3, false, true, false},
      {90001, 4, false, true, true},    {90004, 6, false, true, false},   {90005, 7, true, true, false},
      {90008, 10, true, true, false},   {110050, 11, true, true, false},  {90021, 14, true, false, false},
      {90020, 16, true, false, false},  {90010, 19, false, false, false},  {90320, 20, false, false, false},
      {90323, 21, false, true, false},  {90018, 25, true, false, false},  {90017, 28, true, false, false},
      {90019, 29, true, false, false},  {90023, 30, true, false, false},  {90012, 101, true, false, false},
      {90013, 500, true, false, false}, {90014, 600, true, false, false}, {90015, 800, true, false, false},
      {90016, 900, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodsId);
    auto* item = dynamic_cast<ItemData*>(manager()->createGoodsData(1, c.goodsId, true, false));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->getItemType(), c.type);
    hero.status = 0;
    game()->setLocation(kTownScene);
    EXPECT_EQ(item->isUsable(), c.town) << "town";
    game()->setLocation(goods::kDungeonScene);
    EXPECT_EQ(item->isUsable(), c.dungeon) << "dungeon";
    hero.status = 3;
    EXPECT_EQ(item->isUsable(), c.fighting) << "fighting";
  }
  game()->setCurrentFloor(keptFloor);
  VornBuffManager::getInstance()->setCombatPort(nullptr);
  game()->setLocation(kTownScene);
}

}  // namespace
