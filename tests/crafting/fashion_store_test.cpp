// The costume store: the worn list's rule of one costume per position, ownership under the two
// unlock kinds, the filtered and sorted list, costumes opened by owned equipment, the one row of
// "table_fashion" across restarts and kills, and the worn costumes' buffs on the hero.
#include "CollectionTestSupport.h"

#include "../support/KillChild.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/HeroRecords.h"
#include "battle/VornBuffManager.h"
#include "hero/HeroManager.h"
#include "items/EquipmentData.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <unistd.h>

using namespace collectiontest;

namespace {

class FashionStore : public CollectionTest {};

// Wearing alone writes nothing; it reaches the table here because addOwnedIds saves the whole row
// after it. That is why the order of the two calls matters to the row expected below.
TEST_F(FashionStore, BeforeTheFirstSaveNothingIsOwnedOrWornAndASaveReadsBackInANewManager)
{
  FashionManager* store = fixtureFashions();
  EXPECT_EQ(query("select count(*) from table_fashion"), "0");
  for (const FashionData* fashion : store->getFashionList()) {
    EXPECT_FALSE(fashion->isOwned) << fashion->id;
    EXPECT_FALSE(fashion->isWorn) << fashion->id;
  }
  store->changeWornFashion(FashionManager::kPutOn, 101);
  store->addOwnedIds("101;10001");
  // storedRow gives the owned list, a bar and the worn list, so an empty worn list ends the text
  // with the bar.
  EXPECT_EQ(storedRow(), "101;10001|101");
  // Dropping the manager forces the next one to read the table, so what follows is checked against
  // the stored row and not against memory. The old pointer is not used past this point.
  FashionManager::resetData();
  FashionManager* again = fixtureFashions();
  EXPECT_EQ(again->getOwnedIds(), "101;10001");
  EXPECT_EQ(again->getWornIds(), "101");
  EXPECT_TRUE(again->findFashion(101)->isWorn);
  EXPECT_TRUE(again->findFashion(103)->isOwned) << "opened by the sword 10001";
}

// A saved row: the bought 1001 worn and the sword 10010 that opens the bundle's costume 1003.
TEST_F(FashionStore, ANewManagerReadsOnlyItsCatalogueTheListAndFlagsWaitForTheirLoads)
{
  // The row is written by plain SQL, past the manager, so no flag or list can have been worked out
  // on the way in.
  ASSERT_TRUE(DataController::excSqlVec(
      {FashionManager::getCreateTableSql(1), {"insert into table_fashion (id, fashionIds, fashionWears) values (1, '1001;10010', '1001')", {}}}));
  FashionManager::resetData();
  FashionManager* store = FashionManager::getInstance();
  EXPECT_TRUE(store->getFashionList().empty());
  EXPECT_EQ(store->getOwnedIds(), "");
  EXPECT_EQ(store->getWornIds(), "");
  EXPECT_TRUE(store->getWornFashionList().empty());
  ASSERT_TRUE(store->loadFashionData());
  // The expected size is read from the same catalogue file the manager loads, so the check still
  // holds when costumes are added to the bundle.
  const cocos2d::ValueMap bundle = cocos2d::FileUtils::getInstance()->getValueMapFromFile(FashionManager::kCatalogue);
  EXPECT_EQ(store->getFashionList().size(), bundle.size());
  EXPECT_EQ(store->getOwnedIds(), "1001;10010") << "the row comes with the list";
  ASSERT_NE(store->findFashion(1001), nullptr);
  ASSERT_NE(store->findFashion(1003), nullptr);
  EXPECT_FALSE(store->findFashion(1001)->isOwned) << "the flags wait for a save";
  EXPECT_FALSE(store->findFashion(1001)->isWorn);
  // The town's load saves the row, and with it works the flags out.
  HeroRecords::loadForTown();
  EXPECT_TRUE(store->findFashion(1001)->isOwned);
  EXPECT_TRUE(store->findFashion(1001)->isWorn);
  EXPECT_TRUE(store->findFashion(1003)->isOwned) << "opened by the sword 10010";
}

TEST_F(FashionStore, WearingKeepsOneCostumePerPosition)
{
  struct Step {
    int mode;
    int id;
  };
  // The steps run in order on a cleared list, and only the final worn text is compared. The order
  // of the ids counts: a costume put on goes to the end.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* worn;
  };
  const int on = FashionManager::kPutOn, off = FashionManager::kTakeOff;
  // Trace of the unlisted id: 999 goes onto the empty list unchecked. Putting on 101 finds no
  // listed costume worn and appends, giving "999;101". Putting on 201 finds 101 worn, keeps it as
  // it has another position, and drops 999, giving "101;201".
  const std::vector<Case> cases{
      {"same position replaces", {{on, 101}, {on, 102}}, "102"},
      {"other position adds", {{on, 101}, {on, 201}}, "101;201"},
      {"the same one moves to the end", {{on, 101}, {on, 201}, {on, 101}}, "201;101"},
      {"taking off what is not worn keeps the list", {{on, 101}, {on, 201}, {off, 999}}, "101;201"},
      {"taking off", {{on, 101}, {on, 201}, {off, 101}}, "201"},
      {"id 0 changes nothing once something is worn", {{on, 101}, {on, 0}}, "101"},
      {"an id without an entry changes nothing once something is worn", {{on, 101}, {on, 777}}, "101"},
      {"an empty list takes the first id as it is", {{on, 777}}, "777"},
      {"clear", {{on, 101}, {on, 201}, {FashionManager::kClear, 0}}, ""},
      {"an id worn on an empty list stays while no listed costume is worn", {{on, 999}, {on, 101}}, "999;101"},
      {"and goes once one is", {{on, 999}, {on, 101}, {on, 201}}, "101;201"},
      {"another mode changes nothing", {{on, 101}, {7, 101}}, "101"},
  };
  FashionManager* store = fixtureFashions();
  for (const Case& c : cases) {
    // Each case must start from nothing worn, because an empty list takes an id that a filled one
    // would refuse: 777 is stored in one case and ignored in another.
    store->changeWornFashion(FashionManager::kClear, 0);
    for (const Step& step : c.steps) store->changeWornFashion(step.mode, step.id);
    EXPECT_EQ(store->getWornIds(), c.worn) << c.what;
  }
  EXPECT_EQ(query("select count(*) from table_fashion"), "0") << "wearing is kept in memory until a save";
}

TEST_F(FashionStore, OwnershipFollowsTheUnlockKind)
{
  // Trace of the mixed list "101;10010;x": 101 matches its own id, 10010 opens 104, and x matches
  // nothing. The lone "103" opens nothing, because a costume opened by goods does not look at its
  // own id.
  struct Case {
    const char* owned;
    std::vector<int> ownedFashions;
  };
  // 101 is bought (its own id counts, by number); 103 is opened by the goods text "10001".
  const std::vector<Case> cases{
      {"", {}},
      {"103", {}},
      {"10001", {103}},
      {"010001", {}},
      {"101", {101}},
      {"0101", {101}},
      {"101;10010;x", {101, 104}},
  };
  FashionManager* store = fixtureFashions();
  for (const Case& c : cases) {
    // The column is set directly so that each case replaces the list before it; addOwnedIds would
    // append to it. The flags do not follow a bare column change, hence the recompute.
    store->setColumnValue("fashionIds", c.owned);
    store->recomputeFlags();
    std::vector<int> owned;
    for (const FashionData* fashion : store->getFashionList()) {
      if (fashion->isOwned) owned.push_back(fashion->id);
    }
    // The catalogue's order is not part of this rule, so the ids are sorted before they are
    // compared with the ascending expected ones.
    std::sort(owned.begin(), owned.end());
    EXPECT_EQ(owned, c.ownedFashions) << "owned list \"" << c.owned << "\"";
  }
}

// Ids are compared with the stored list one by one. With "101;101" stored, adding "101;201" skips
// 101 and appends 201, and the doubled 101 already there is left alone.
TEST_F(FashionStore, AddingOwnedIdsSkipsOnlyWhatIsAlreadyStored)
{
  FashionManager* store = fixtureFashions();
  store->addOwnedIds("101;101");
  EXPECT_EQ(store->getOwnedIds(), "101;101") << "an empty owned list takes the given ids as they are";
  store->addOwnedIds("101;201");
  EXPECT_EQ(store->getOwnedIds(), "101;101;201");
  EXPECT_EQ(storedRow(), "101;101;201|");
}

TEST_F(FashionStore, TheFilteredListTakesItsPositionRaritiesAndPossessionAndSortsWornRarityOwnedId)
{
  FashionManager* store = fixtureFashions();
  // Goods 10001 opens 103 and goods 10010 opens 104, so both count as owned while 101, 102 and 201
  // do not. The save is needed for the flags that the filter and the sort read.
  store->setColumnValue("fashionIds", "10001;10010");
  store->setColumnValue("fashionWears", "104");
  ASSERT_TRUE(store->saveAndRefresh());
  const std::vector<int> all{3, 4, 99};
  // A costume must pass all three conditions. In filters, 0 lets owned costumes through and 1
  // those not owned, so both together leave possession open.
  struct Case {
    std::vector<int> rarities;
    std::vector<int> filters;
    int position;
    std::vector<int> expected;
  };
  // Being worn outweighs rarity: 104 has rarity 3, the lowest here, and still leads.
  const std::vector<Case> cases{
      // Worn 104 first; then rarity 99 (101, 102 sold and not owned: higher id first), then 4.
      {all, {0, 1}, 1, {104, 102, 101, 103}},
      {all, {1}, 1, {102, 101}},
      {all, {0}, 1, {104, 103}},
      {{3}, {0, 1}, 1, {104}},
      {{5}, {0, 1}, 1, {}},
      {all, {0, 1}, 2, {201}},
      {all, {1}, 3, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(store->getFilteredFashionList(c.rarities, c.filters, c.position)), c.expected) << "position " << c.position;
  }
  // Among equal worn state and rarity the owned one comes first.
  store->addOwnedIds("101");
  // Once 101 is owned it passes 102, which has the same rarity and the higher id. The id decides
  // only when worn state, rarity and possession are all equal.
  EXPECT_EQ(ids(store->getFilteredFashionList(all, {0, 1}, 1)), (std::vector<int>{104, 101, 102, 103}));
}

TEST_F(FashionStore, OwnedEquipmentOpensCostumesThatStayOpen)
{
  // Ownership is kept as goods ids in the costume row, not looked up in the bag. The scan only
  // adds ids, so removing the sword and scanning again takes nothing away.
  FashionManager* store = fixtureFashions();
  GoodsData* sword = add(craftingtest::kSword);
  ASSERT_NE(sword, nullptr);
  store->addOwnedEquipmentIds();
  EXPECT_EQ(store->getOwnedIds(), "10001");
  EXPECT_TRUE(store->findFashion(103)->isOwned);
  EXPECT_EQ(storedRow(), "10001|");
  // Already stored: not added again.
  store->addOwnedEquipmentIds();
  EXPECT_EQ(store->getOwnedIds(), "10001");
  ASSERT_TRUE(bag()->removeGoods(sword));
  store->addOwnedEquipmentIds();
  EXPECT_TRUE(store->findFashion(103)->isOwned) << "a costume opened by equipment stays owned";
}

// A goods id and an opening goods id compare as numbers; an owned entry and an opening goods id as
// text.
TEST_F(FashionStore, OwnedEquipmentOpensByTheNumberOfItsGoodsId)
{
  // The scan compares numbers, so the sword 10001 matches "010001" and its id is stored as
  // "10001". The flag then compares that entry with "010001" as text and fails, so the id is saved
  // while the costume stays closed.
  fashions()->useCatalogue({{"107", cocos2d::Value(costume(4, 1, 2, 0, 0, {"010001"}))}});
  ASSERT_NE(add(craftingtest::kSword), nullptr);
  fashions()->addOwnedEquipmentIds();
  EXPECT_EQ(fashions()->getOwnedIds(), "10001");
  EXPECT_EQ(storedRow(), "10001|");
  EXPECT_FALSE(fashions()->findFashion(107)->isOwned) << "\"10001\" is not the text \"010001\"";
}

// The sword a hired explorer brings back to town opens its costume as it joins the bag: the
// costume row is saved at once. While the bag is on its run copies nothing is opened yet.
TEST_F(FashionStore, EquipmentJoiningTheBagInTownOpensItsCostumeAtOnce)
{
  FashionManager* store = fixtureFashions();
  HeroManager* heroes = HeroManager::getInstance();
  struct Case {
    bool runCopies;
    std::string owned;
    std::string row;
  };
  // The run-copies case has to come first: owned ids are never taken back, so after the town case
  // the list could no longer be empty.
  for (const Case& c : {Case{true, "", ""}, Case{false, "10001", "10001|"}}) {
    SCOPED_TRACE(c.runCopies);
    bag()->setUseTempTable(c.runCopies);
    heroes->wasExplorer = true;
    heroes->explorerLevel = 2;
    heroes->explorerGoodsId = craftingtest::kSword;
    GameLogic::getInstance()->grantExplorerReward();
    // Switched back before the checks, so that looking up and removing the sword work on the same
    // tables in both cases.
    bag()->setUseTempTable(false);
    ASSERT_NE(owned(craftingtest::kSword), nullptr) << "the sword joined the bag";
    EXPECT_EQ(store->getOwnedIds(), c.owned);
    EXPECT_EQ(store->findFashion(103)->isOwned, !c.owned.empty());
    EXPECT_EQ(storedRow(), c.row);
    EXPECT_FALSE(store->findFashion(104)->isOwned) << "opened by another sword";
    // Without the removal, the second case would find the first case's sword and could pass with
    // no reward granted.
    ASSERT_TRUE(bag()->removeGoods(owned(craftingtest::kSword)));
  }
  // The hero manager is a shared instance, so the explorer's return is cleared for whatever uses
  // it next.
  heroes->wasExplorer = false;
  heroes->explorerGoodsId = 0;
}

TEST_F(FashionStore, TheWornCostumesBuffsReachTheHeroAndLeaveWithThem)
{
  FashionManager* store = fixtureFashions();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // The values before any costume are the base for the checks, so the test does not depend on the
  // hero's own attack and defence. Costume 101 adds 3 attack and 201 adds 2 defence.
  const int attack = buffs->getMinAtk();
  const int defence = buffs->getDef();
  store->changeWornFashion(FashionManager::kPutOn, 101);
  store->changeWornFashion(FashionManager::kPutOn, 201);
  ASSERT_TRUE(store->saveAndRefresh());
  EXPECT_NE(buffs->findBuff(kAttackBuff), nullptr);
  EXPECT_EQ(buffs->getMinAtk(), attack + 3);
  EXPECT_EQ(buffs->getDef(), defence + 2);
  // A full refresh of every source (as a fight's start does) keeps them once.
  buffs->refreshAllSources();
  EXPECT_EQ(buffs->getMinAtk(), attack + 3);
  store->changeWornFashion(FashionManager::kTakeOff, 101);
  ASSERT_TRUE(store->saveAndRefresh());
  // Only the buff of the costume taken off goes: attack falls back to its base while the 2 defence
  // from 201 remain.
  EXPECT_EQ(buffs->findBuff(kAttackBuff), nullptr);
  EXPECT_EQ(buffs->getMinAtk(), attack);
  EXPECT_EQ(buffs->getDef(), defence + 2);
}

// A missing skeleton, a missing slot and a slot with nothing attached all read as "", so a wrong
// look fails a comparison instead of crashing the test.
std::string attachmentOf(spine::SkeletonAnimation* skeleton, const std::string& slot)
{
  const spine::spSlot* found = skeleton ? skeleton->findSlot(slot) : nullptr;
  return found && found->attachment ? found->attachment->name : "";
}

// The skeleton's skin is null until one is set, and that reads as "", which differs from the skin
// named "default".
std::string skinOf(spine::SkeletonAnimation* skeleton)
{
  return skeleton && skeleton->getSkeleton()->skin ? skeleton->getSkeleton()->skin->name : "";
}

TEST_F(FashionStore, WornCostumesDressTheHeroOverItsEquipmentAtTheirPositions)
{
  FashionManager* store = fixtureFashions();
  Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
  ASSERT_NE(hero, nullptr);
  hero->initSkeletons();
  hero->setAppearance(1001, 2001, 2983, true);
  cocos2d::Vector<GoodsData*> worn;
  // The three goods fill the positions the costumes cover: weapon, helmet and armour. The vector
  // retains them, so they can be applied again for each look.
  for (int id : {10001, 20001, 30000}) worn.pushBack(EquipmentData::create(1, id, false, true));
  const char* const views[] = {"back", "front", "side"};
  // The view is refreshed first, as the tests change the worn list without redressing the hero.
  // Attachment names join view and part: "back" with "sword_02" gives "weapon/hero-back-sword_02".
  // The skeletons must stand in the order of views, since one index serves both.
  const auto expectLooks = [&](const char* weapon, const char* helm, const char* skin, const char* what) {
    hero->updateEquipView(worn);
    spine::SkeletonAnimation* skeletons[] = {hero->getBackSkeleton(), hero->getFrontSkeleton(), hero->getSideSkeleton()};
    for (int v = 0; v < 3; ++v) {
      EXPECT_EQ(attachmentOf(skeletons[v], "hero-weapon"), std::string("weapon/hero-") + views[v] + "-" + weapon) << what;
      EXPECT_EQ(attachmentOf(skeletons[v], "hero-helm"), std::string("helm/hero-") + views[v] + "-" + helm) << what;
      EXPECT_EQ(skinOf(skeletons[v]), skin) << what;
    }
  };
  expectLooks("sword_02", "helmet_01", "armour_01", "no costume: the equipment");
  store->changeWornFashion(FashionManager::kPutOn, 101);
  store->changeWornFashion(FashionManager::kPutOn, 201);
  store->changeWornFashion(FashionManager::kPutOn, 301);
  expectLooks("sword_02", "helmet_01", "armour_01", "costumes not shown on this hero");
  // Worn costumes show only on a hero with this switch on; until then the same worn list leaves
  // the equipment's look unchanged.
  hero->setShowFashion(true);
  expectLooks("sword_05", "helm-2989", "armour_05", "three costumes");
  store->changeWornFashion(FashionManager::kTakeOff, 201);
  expectLooks("sword_05", "helmet_01", "armour_05", "the helmet's costume taken off");

  // The hero of the floors and the camp wears its costumes from the moment the game holds it.
  Hero* held = Hero::createForDisplay(nullptr, 1.0f);
  held->initSkeletons();
  held->updateEquipView(worn);
  // This pins the look before the hero is handed over. No updateEquipView call follows, so the
  // change to "armour_05" can only come from setHero. Costumes 101 and 301 are still worn here.
  ASSERT_EQ(skinOf(held->getSideSkeleton()), "armour_01");
  GameLogic::getInstance()->setHero(held);
  EXPECT_TRUE(held->isShowingFashion());
  EXPECT_EQ(skinOf(held->getSideSkeleton()), "armour_05") << "dressed again as it is taken";
  EXPECT_EQ(attachmentOf(held->getSideSkeleton(), "hero-weapon"), "weapon/hero-side-sword_05");
  // The game logic outlives the test, so it must let go of this hero.
  GameLogic::getInstance()->setHero(nullptr);
}

// A worn costume whose skin is empty still dresses its position: the armour's skin gives way to
// the empty one, which leaves the skeletons without a skin rather than in "default".
TEST_F(FashionStore, ACostumeWithAnEmptySkinStillDressesItsPosition)
{
  cocos2d::ValueMap table = fixtureCatalogue();
  // Added to a copy of the fixture's table as a second costume for position 3, the armour's, so
  // that it competes with the armour 30000 put on below.
  table["302"] = cocos2d::Value(costume(3, 3, 1, 8, 0));
  fashions()->useCatalogue(std::move(table));
  Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
  ASSERT_NE(hero, nullptr);
  hero->initSkeletons();
  cocos2d::Vector<GoodsData*> worn;
  worn.pushBack(EquipmentData::create(1, 30000, false, true));
  hero->setShowFashion(true);
  hero->updateEquipView(worn);
  // Costumes are shown but none is worn yet, so the armour's skin proves that the empty skin below
  // comes from 302 and not from a hero that was never dressed.
  ASSERT_EQ(skinOf(hero->getSideSkeleton()), "armour_01");
  fashions()->changeWornFashion(FashionManager::kPutOn, 302);
  hero->updateEquipView(worn);
  for (spine::SkeletonAnimation* view : {hero->getBackSkeleton(), hero->getFrontSkeleton(), hero->getSideSkeleton()}) {
    EXPECT_EQ(skinOf(view), "");
  }
}

// Runs in the child process until it is killed. It leaves by _exit, which skips the exit handlers
// and static destructors copied from the parent.
[[noreturn]] void wearForever(int readyPipe)
{
  FashionManager* store = FashionManager::getInstance();
  for (int round = 0;; ++round) {
    // Both costumes share position 1, so each round replaces the worn one. Round 0 stores
    // "101|101", round 1 "101;102|102", and round 2 "101;102|101"; after that the last two
    // alternate.
    store->changeWornFashion(FashionManager::kPutOn, round % 2 == 0 ? 101 : 102);
    store->addOwnedIds(std::to_string(101 + round % 2));
    if (!store->saveAndRefresh()) _exit(5);
    // The byte goes out only after the first save has succeeded, so a row exists whenever the
    // parent learns that the writer is ready.
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(FashionStore, AKilledSaveLeavesOneWholeRow)
{
  // The writer takes the manager by getInstance and loads no catalogue itself, so the fixture's
  // costumes must be in place before it starts.
  fixtureFashions();
  // Different delays let the kill land at different points of the save loop.
  for (const int delayMs : {2, 11, 30}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, wearForever));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    EXPECT_EQ(query("select count(*) from table_fashion"), "1");
    const std::string row = storedRow();
    // These are the only states a finished save can leave. A text such as "101|102" would mix the
    // owned list of one round with the worn list of the next, which a save of the whole row rules
    // out.
    EXPECT_TRUE(row == "101|101" || row == "101;102|102" || row == "101;102|101") << row;
  }
}

}  // namespace
