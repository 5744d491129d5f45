// The enchanting table as a player uses it: goods dragged between the bag and the table, the
// results and cost shown, one attempt paid and written in one transaction (also under a kill),
// and the screen in English and Chinese.
#include "CraftingTestSupport.h"

#include "../support/KillChild.h"
#include "../support/RightDetailPanel.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "bag/EnchantmentAttempt.h"
#include "bag/EnchantmentLayer.h"
#include "items/BagBox.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"

#include "cocos2d/ui/Scale9Sprite.h"

#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

using namespace craftingtest;
USING_NS_CC;

namespace {

class EnchantScreen : public CraftingTest {
 protected:
  void SetUp() override
  {
    CraftingTest::SetUp();
    enchanted = 0;
    shown = 0;
    // The bag tells of an equipment that took its enchantment record.
    bag()->setEnchantedHook([this] { ++enchanted; });
  }
  void TearDown() override
  {
    bag()->setEnchantedHook(nullptr);
    CraftingTest::TearDown();
  }
  EnchantmentLayer* open(std::function<void(Node*, bool)> npcTouchable = nullptr)
  {
    EnchantmentLayer::Hooks hooks;
    hooks.resultShown = [this] { ++shown; };
    hooks.npcTouchable = std::move(npcTouchable);
    EnchantmentLayer* screen = EnchantmentLayer::create(hooks);
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    scene->addChild(screen, 999);
    driver.step(40);
    turnToFirstPage(screen->getBagBox());
    return screen;
  }
  // The bag opens on the worn pieces, its worn-goods button selected; the other goods are a tap away.
  void turnToFirstPage(BagBox* box)
  {
    EXPECT_EQ(box->getCurrentPage(), BagBox::kWornPage);
    ASSERT_NE(box->getWornButton(), nullptr);
    EXPECT_FALSE(box->getWornButton()->isEnabled());
    Node* first = box->getPageButtons().at(0)->getChildren().front();
    driver.tap(worldOf(first));
    driver.step(1);
    EXPECT_EQ(box->getCurrentPage(), 1);
  }
  static GoodsView* bagView(EnchantmentLayer* screen, int goodsId)
  {
    for (GoodsView* view : screen->getBagBox()->getAdapter()) {
      if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == goodsId) return view;
    }
    return nullptr;
  }
  static int shownCount(EnchantmentLayer* screen, int goodsId)
  {
    GoodsView* view = bagView(screen, goodsId);
    return view ? view->getGoodsData()->getHaveNum() : 0;
  }
  // Drags a bag goods onto a point of the table.
  void lay(EnchantmentLayer* screen, int goodsId, const Vec2& onto)
  {
    GoodsView* view = bagView(screen, goodsId);
    ASSERT_NE(view, nullptr) << goodsId;
    drag(worldOf(view), onto);
  }
  int enchantRows(GoodsData* equipment)
  {
    return queryInt("select count(*) from equip_add2 where attr_type = 1 and have_id = " + std::to_string(equipment->getHaveId()));
  }
  // The first seed whose draw of 0..99 is below (or, with fail, not below) the rate.
  static uint64_t seedFor(int rate, bool fail)
  {
    for (uint64_t seed = 1;; ++seed) {
      RandomSource random(seed);
      if ((random.getRandomNum(0, 99) < rate) != fail) return seed;
    }
  }

  int enchanted = 0;
  int shown = 0;
};

// The bag grid starts on the worn-goods page: the hero's worn sword, not the potion of the bag.
TEST_F(EnchantScreen, TheBagOpensOnTheHerosWornPieces)
{
  auto* sword = dynamic_cast<EquipmentData*>(add(kSword));
  ASSERT_NE(sword, nullptr);
  ASSERT_TRUE(EquipmentManager::getInstance()->wearEquipment(sword, 0));
  add(kPotion);
  EnchantmentLayer* screen = EnchantmentLayer::create({});
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  driver.step(40);
  ASSERT_EQ(screen->getBagBox()->getAdapter().size(), 1);
  EXPECT_EQ(screen->getBagBox()->getAdapter().at(0)->getGoodsData(), sword);
  turnToFirstPage(screen->getBagBox());
  ASSERT_NE(bagView(screen, kPotion), nullptr);
}

TEST_F(EnchantScreen, DragAndDropLaysTakesOutAndReplacesGoods)
{
  GoodsData* sword = add(kSword);
  GoodsData* essence = add(kFireEssence, 3);
  GoodsData* dust = add(kIronDust);
  add(kPotion, 2);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getInfoLabel()->getString(), text(EnchantmentLayer::kNoEquipmentText));
  ASSERT_NE(bagView(screen, kPotion), nullptr);
  EXPECT_TRUE(bagView(screen, kPotion)->isDisable()) << "an item of another type takes no part";
  EXPECT_FALSE(bagView(screen, kFireEssence)->isDisable());

  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  ASSERT_NE(screen->getEquipmentView(), nullptr);
  EXPECT_EQ(screen->getEquipmentView()->getGoodsData(), sword);
  EXPECT_EQ(bagView(screen, kSword), nullptr) << "the laid equipment leaves the bag list";
  EXPECT_EQ(screen->getInfoLabel()->getString(), text(EnchantmentLayer::kNoMaterialText));
  EXPECT_FALSE(screen->getConfirmButton()->isEnabled());

  lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(1)));
  EXPECT_EQ(screen->getMaterialStack(1), essence);
  EXPECT_EQ(shownCount(screen, kFireEssence), 2) << "one unit is on the table";
  EXPECT_EQ(storedBagCount(kFireEssence), 3) << "nothing is taken before an attempt";
  // The hidden drop zone lays a material on the first free slot.
  const Rect zone = EnchantmentLayer::hiddenDropZone();
  lay(screen, kIronDust, Vec2(zone.getMidX(), zone.getMidY()));
  EXPECT_EQ(screen->getMaterialStack(0), dust);
  EXPECT_EQ(bagView(screen, kIronDust), nullptr) << "its only unit is on the table";
  // The potion is disabled: dragging it lays nothing.
  lay(screen, kPotion, worldOf(screen->getMaterialSlot(2)));
  EXPECT_EQ(screen->getMaterialStack(2), nullptr);

  // Iron dust 15 + fire essence 10; rates 40 (defence), 30 (fire attack), 20 (life), highest first.
  EXPECT_EQ(screen->getResults().totalCost, 25);
  EXPECT_EQ(screen->getCostLabel()->getString(), "25");
  std::vector<int> rates;
  for (const auto& entry : screen->getResults().entries) rates.push_back(entry.rate);
  EXPECT_EQ(rates, (std::vector<int>{40, 30, 20}));
  for (int i = 0; i < EnchantmentLayer::kResultSlots; ++i) EXPECT_EQ(screen->getResultLabel(i)->isVisible(), i < 3) << i;
  EXPECT_EQ(screen->getBarNode()->getChildrenCount(), 3u + 2u) << "three segments, a separator between neighbours";
  EXPECT_TRUE(screen->getConfirmButton()->isEnabled());
  EXPECT_EQ(screen->getInfoLabel()->getString(), "");

  // A second essence dropped on the occupied slot 0 gives the dust back to the bag.
  lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(0)));
  EXPECT_EQ(screen->getMaterialStack(0), essence);
  EXPECT_EQ(shownCount(screen, kFireEssence), 1);
  EXPECT_EQ(shownCount(screen, kIronDust), 1);

  // A table goods dragged onto the bag leaves the table; dropped elsewhere it goes back.
  drag(worldOf(screen->getMaterialView(1)), worldOf(screen->getBagBox()));
  EXPECT_EQ(screen->getMaterialStack(1), nullptr);
  EXPECT_EQ(shownCount(screen, kFireEssence), 2);
  GoodsView* laid = screen->getMaterialView(0);
  const Vec2 slot = worldOf(laid);
  drag(slot, Vec2(slot.x, slot.y + 60));
  EXPECT_EQ(screen->getMaterialView(0), laid);
  EXPECT_EQ(worldOf(laid), slot);

  // Closing takes nothing: the save and the bag hold every unit.
  screen->hide();
  driver.step(40);
  EXPECT_EQ(storedBagCount(kFireEssence), 3);
  EXPECT_EQ(ownedCount(kFireEssence), 3);
  EXPECT_EQ(storedBagCount(kIronDust), 1);
  EXPECT_EQ(storedMana(), 100);
}

// Goods leaving the bag play the enchanter's touchable animation until they are dropped; a table
// goods dropped on the hidden zone between the panels leaves the table as on the bag.
TEST_F(EnchantScreen, BagGoodsInHandPlayTheEnchantersAnimationAndTheHiddenZoneTakesTableGoodsOut)
{
  add(kSword);
  GoodsData* essence = add(kFireEssence, 2);
  std::vector<std::pair<Node*, bool>> played;
  EnchantmentLayer* screen = open([&played](Node* npc, bool on) { played.emplace_back(npc, on); });
  ASSERT_NE(screen, nullptr);
  Node* enchanter = Node::create();
  scene->addChild(enchanter);
  screen->setOwner(enchanter);
  lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(0)));
  ASSERT_EQ(screen->getMaterialStack(0), essence);
  EXPECT_EQ(played, (std::vector<std::pair<Node*, bool>>{{enchanter, true}, {enchanter, false}}));
  played.clear();
  const Rect zone = EnchantmentLayer::hiddenDropZone();
  drag(worldOf(screen->getMaterialView(0)), Vec2(zone.getMidX(), zone.getMidY()));
  EXPECT_EQ(screen->getMaterialStack(0), nullptr);
  EXPECT_EQ(shownCount(screen, kFireEssence), 2);
  EXPECT_TRUE(played.empty()) << "a table goods in hand is the hero's, not the enchanter's";
}

// Rates past 100 in all: every result keeps its slot and text; a segment takes at most the room
// left (80 % of the bar, then the 20 % left for the 40), one with no room draws nothing, and the
// separator stands only between two drawn segments.
TEST_F(EnchantScreen, RatesPastAHundredShortenTheLaterSegmentsAndKeepEveryResult)
{
  add(kSword);
  add(kIronDust, 2);
  add(kFireEssence);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  lay(screen, kIronDust, worldOf(screen->getMaterialSlot(0)));
  lay(screen, kIronDust, worldOf(screen->getMaterialSlot(1)));
  lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(2)));
  // Defence 40 + 40, life 20 + 20, fire attack 30.
  std::vector<int> rates;
  for (const auto& entry : screen->getResults().entries) rates.push_back(entry.rate);
  ASSERT_EQ(rates, (std::vector<int>{80, 40, 30}));
  for (int i = 0; i < EnchantmentLayer::kResultSlots; ++i) {
    EXPECT_EQ(screen->getResultLabel(i)->isVisible(), i < 3) << i;
    if (i < 3) {
      EXPECT_EQ(screen->getResultLabel(i)->getString(), screen->getResults().entries[static_cast<size_t>(i)].text);
    }
  }
  Node* bar = screen->getBarNode();
  const float width = bar->getContentSize().width;
  ASSERT_GT(width, 0);
  std::vector<std::pair<float, float>> segments;  // x and width
  std::vector<std::string> rateTexts;
  std::vector<float> separators;
  for (Node* child : bar->getChildren()) {
    if (auto* segment = dynamic_cast<ui::Scale9Sprite*>(child)) {
      segments.emplace_back(segment->getPositionX(), segment->getContentSize().width);
      for (Node* on : segment->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(on)) rateTexts.push_back(label->getString());
      }
    } else {
      separators.push_back(child->getPositionX());
    }
  }
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_NEAR(segments[0].first, 0, 0.01);
  EXPECT_NEAR(segments[0].second, width * 0.8f, 0.01);
  EXPECT_NEAR(segments[1].first, width * 0.8f, 0.01);
  EXPECT_NEAR(segments[1].second, width * 0.2f, 0.01);
  EXPECT_EQ(rateTexts, (std::vector<std::string>{"80%", "40%"}));
  ASSERT_EQ(separators.size(), 1u) << "one between the two segments, none after the last";
  EXPECT_NEAR(separators[0], width * 0.8f, 0.01);
}

// A tap selects the goods and shows it in the detail box, which takes taps only for a bag goods; a
// disabled goods is still selected; a material dropped on the table off every slot takes the first
// free slot.
TEST_F(EnchantScreen, ATapSelectsAndAMaterialOffTheSlotsTakesTheFirstFree)
{
  add(kSword);
  GoodsData* essence = add(kFireEssence, 2);
  add(kPotion);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  GoodsView* fromBag = bagView(screen, kFireEssence);
  ASSERT_NE(fromBag, nullptr);
  driver.tap(worldOf(fromBag));
  driver.step(2);
  EXPECT_EQ(screen->getSelectedView(), fromBag);
  EXPECT_TRUE(screen->getDetailBox()->isClickEnabled()) << "a bag goods";
  GoodsView* potion = bagView(screen, kPotion);
  ASSERT_NE(potion, nullptr);
  ASSERT_TRUE(potion->isDisable());
  driver.tap(worldOf(potion));
  driver.step(2);
  EXPECT_EQ(screen->getSelectedView(), potion) << "a disabled goods is selected all the same";

  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  ASSERT_NE(screen->getEquipmentView(), nullptr);
  driver.tap(worldOf(screen->getEquipmentView()));
  driver.step(2);
  EXPECT_EQ(screen->getSelectedView(), screen->getEquipmentView());
  EXPECT_FALSE(screen->getDetailBox()->isClickEnabled()) << "a table goods";

  // Just under the material slots, on the table but on none of them.
  Sprite* middle = screen->getMaterialSlot(1);
  const Rect middleBox = RectApplyTransform(middle->getBoundingBox(), middle->getParent()->getNodeToWorldTransform());
  const Vec2 between(middleBox.getMidX(), middleBox.getMinY() - 40);
  for (int i = 0; i < EnchantmentLayer::kMaterialSlots; ++i) {
    Sprite* slot = screen->getMaterialSlot(i);
    ASSERT_FALSE(RectApplyTransform(slot->getBoundingBox(), slot->getParent()->getNodeToWorldTransform()).containsPoint(between)) << i;
  }
  lay(screen, kFireEssence, between);
  EXPECT_EQ(screen->getMaterialStack(0), essence) << "the first free material slot";
  EXPECT_EQ(screen->getMaterialStack(1), nullptr);
}

// A second equipment dropped on the slot replaces the first, which stays owned and is back in the
// bag list.
TEST_F(EnchantScreen, ASecondEquipmentReplacesTheFirstWhichReturnsToTheBag)
{
  add(kSword);
  add(kSword);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  ASSERT_NE(screen->getEquipmentView(), nullptr);
  GoodsData* laidFirst = screen->getEquipmentView()->getGoodsData();
  GoodsView* other = bagView(screen, kSword);
  ASSERT_NE(other, nullptr) << "the other sword stays in the bag list";
  GoodsData* laidSecond = other->getGoodsData();
  ASSERT_NE(laidSecond, laidFirst);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  ASSERT_NE(screen->getEquipmentView(), nullptr);
  EXPECT_EQ(screen->getEquipmentView()->getGoodsData(), laidSecond) << "the second takes the slot";
  GoodsView* back = bagView(screen, kSword);
  ASSERT_NE(back, nullptr) << "the first is back in the bag list";
  EXPECT_EQ(back->getGoodsData(), laidFirst);
}

// A touch that begins in a panel and ends outside them leaves the screen up; one that begins and
// ends outside closes it.
TEST_F(EnchantScreen, OnlyATouchBegunAndEndedOutsideThePanelsCloses)
{
  add(kSword);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->isShown());
  const Vec2 outside(3, 3);
  drag(worldOf(screen->getBagBox()), outside);
  driver.step(40);
  EXPECT_TRUE(screen->isShown()) << "begun inside a panel";
  driver.tap(outside);
  driver.step(40);
  EXPECT_FALSE(screen->isShown());
}

TEST_F(EnchantScreen, ALockedMaterialStaysInTheBagALockedEquipmentIsLaid)
{
  GoodsData* sword = add(kSword);
  GoodsData* essence = add(kFireEssence);
  sword->updateLock(true);
  essence->updateLock(true);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  EXPECT_EQ(screen->getEquipmentView() ? screen->getEquipmentView()->getGoodsData() : nullptr, sword);
  lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(0)));
  EXPECT_EQ(screen->getMaterialStack(0), nullptr);
  EXPECT_NE(bagView(screen, kFireEssence), nullptr);
}

TEST_F(EnchantScreen, AnAttemptUsesTheMaterialAndTheManaAndWritesTheResultOnlyOnSuccess)
{
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failure" : "success");
    for (GoodsData* goods : bag()->getGoodsVec(1000)) ASSERT_TRUE(bag()->removeGoods(goods));
    setMana(100);
    enchanted = shown = 0;
    GoodsData* sword = add(kSword);
    add(kFireEssence, 2);
    EnchantmentLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
    lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(0)));
    ASSERT_EQ(screen->getResults().entries.size(), 1u);
    const EnchantmentResultEntryData entry = screen->getResults().entries[0];
    EXPECT_EQ(entry.rate, 30);

    // The draw and the value replayed from the same seed: below 30 succeeds.
    const uint64_t seed = seedFor(30, fail);
    RandomSource replay(seed);
    const int draw = replay.getRandomNum(0, 99);
    const int value = entry.min >= entry.max ? entry.min : replay.getRandomNum(entry.min, entry.max);
    RandomSource::getInstance()->seed(seed);
    screen->getConfirmButton()->activate();
    EXPECT_EQ(screen->getLastAttempt().draw, draw);
    EXPECT_EQ(storedBagCount(kFireEssence), 1) << "one unit used, the rest of the stack kept";
    EXPECT_EQ(storedMana(), 90);
    EXPECT_EQ(hero()->nowMp, 90);
    EXPECT_EQ(enchantRows(sword), fail ? 0 : 1);
    EXPECT_EQ(enchanted, fail ? 0 : 1);
    auto* equipment = static_cast<EquipmentData*>(sword);
    if (!fail) {
      ASSERT_NE(equipment->getEnchantAttr(), nullptr);
      EXPECT_EQ(equipment->getEnchantAttr()->getAttrsMap().at(entry.key).asInt(), value);
    } else {
      EXPECT_EQ(equipment->getEnchantAttr(), nullptr);
    }
    EXPECT_FALSE(screen->getConfirmButton()->isEnabled()) << "the effect runs";
    driver.step(100);
    EXPECT_EQ(shown, fail ? 0 : 1) << "the task counts a shown success once";
    EXPECT_EQ(screen->getMaterialStack(0), nullptr) << "the used unit leaves the table";
    EXPECT_EQ(screen->getResults().totalCost, 0);
    EXPECT_EQ(shownCount(screen, kFireEssence), 1);
    if (!fail) {
      EXPECT_EQ(screen->getInfoLabel()->getString(), entry.name + " " + std::to_string(value));
    }
    screen->removeFromParent();
    driver.step(2);
  }
}

TEST_F(EnchantScreen, ASecondSuccessReplacesTheEnchantment)
{
  GoodsData* sword = add(kSword);
  add(kFireEssence, 2);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  for (int round = 0; round < 2; ++round) {
    // The equipment stays on the table after an attempt.
    ASSERT_NE(screen->getEquipmentView(), nullptr);
    lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(0)));
    RandomSource::getInstance()->seed(seedFor(30, false));
    screen->getConfirmButton()->activate();
    driver.step(100);
    EXPECT_EQ(screen->getLastAttempt().outcome, EnchantmentAttempt::Outcome::Succeeded);
  }
  EXPECT_EQ(enchantRows(sword), 1);
  EXPECT_EQ(storedMana(), 80);
}

TEST_F(EnchantScreen, TooLittleManaUsesNothingAndAMaterialTheBagNoLongerHasIsPassedOver)
{
  GoodsData* sword = add(kSword);
  GoodsData* dust = add(kIronDust, 2);
  setMana(14);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  lay(screen, kIronDust, worldOf(screen->getMaterialSlot(0)));
  EXPECT_EQ(screen->getCostLabel()->getString(), "15");
  EXPECT_FALSE(screen->getConfirmButton()->isEnabled());
  EXPECT_EQ(screen->getInfoLabel()->getString(), text(EnchantmentLayer::kNoManaText));
  EXPECT_EQ(screen->getInfoLabel()->getColor(), Color3B(116, 29, 29)) << "the lack of mana is told in red";
  EXPECT_FALSE(screen->getResultLabel(0)->isVisible()) << "the results stay empty";
  screen->doEnchantment();
  EXPECT_EQ(screen->getLastAttempt().outcome, EnchantmentAttempt::Outcome::NotEnoughMana);
  EXPECT_EQ(storedBagCount(kIronDust), 2);
  EXPECT_EQ(storedMana(), 14);

  // The stack leaves the bag while its unit is on the table: the unit is passed over, the
  // attempt goes on and its mana is paid.
  setMana(50);
  ASSERT_TRUE(bag()->removeGoods(dust));
  screen->doEnchantment();
  const EnchantmentAttempt::Outcome outcome = screen->getLastAttempt().outcome;
  ASSERT_TRUE(outcome == EnchantmentAttempt::Outcome::Succeeded || outcome == EnchantmentAttempt::Outcome::Failed);
  EXPECT_EQ(storedMana(), 50 - 15);
  EXPECT_EQ(hero()->nowMp, 50 - 15);
  EXPECT_EQ(enchantRows(sword), outcome == EnchantmentAttempt::Outcome::Succeeded ? 1 : 0);
  EXPECT_EQ(storedBagCount(kIronDust), 0);
}

TEST_F(EnchantScreen, ManaEqualToTheCostIsEnough)
{
  add(kSword);
  add(kIronDust);
  setMana(15);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  lay(screen, kIronDust, worldOf(screen->getMaterialSlot(0)));
  EXPECT_EQ(screen->getCostLabel()->getString(), "15");
  EXPECT_TRUE(screen->getConfirmButton()->isEnabled());
  EXPECT_EQ(screen->getInfoLabel()->getString(), "");
  EXPECT_TRUE(screen->getResultLabel(0)->isVisible()) << "the results show";
  EXPECT_FALSE(screen->getBarNode()->getChildren().empty());
  screen->getConfirmButton()->activate();
  EXPECT_NE(screen->getLastAttempt().outcome, EnchantmentAttempt::Outcome::NotEnoughMana);
  EXPECT_EQ(storedMana(), 0);
  EXPECT_EQ(storedBagCount(kIronDust), 0);
  driver.step(100);
}

TEST_F(EnchantScreen, LeavingTheAppTakesTheMaterialsOffAndComingBackLaysThemInOrder)
{
  GoodsData* sword = add(kSword);
  GoodsData* essence = add(kFireEssence, 2);
  GoodsData* dust = add(kIronDust);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  // Nothing on the table: coming back lays nothing.
  events->dispatchCustomEvent(AppDidEnterForeground);
  EXPECT_EQ(screen->getMaterialStack(0), nullptr);

  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  lay(screen, kFireEssence, worldOf(screen->getMaterialSlot(0)));
  lay(screen, kIronDust, worldOf(screen->getMaterialSlot(2)));
  ASSERT_EQ(screen->getMaterialStack(0), essence);
  ASSERT_EQ(screen->getMaterialStack(2), dust);

  events->dispatchCustomEvent(AppDidEnterBackground);
  for (int slot = 0; slot < EnchantmentLayer::kMaterialSlots; ++slot) {
    EXPECT_EQ(screen->getMaterialStack(slot), nullptr) << slot;
    EXPECT_EQ(screen->getMaterialSlot(slot)->getChildByTag(EnchantmentLayer::kTableViewTag), nullptr) << slot;
  }
  EXPECT_EQ(screen->getEquipmentView()->getGoodsData(), sword) << "the equipment stays";
  EXPECT_EQ(shownCount(screen, kFireEssence), 2);
  EXPECT_EQ(shownCount(screen, kIronDust), 1);
  EXPECT_EQ(screen->getInfoLabel()->getString(), text(EnchantmentLayer::kNoMaterialText));
  EXPECT_FALSE(screen->getConfirmButton()->isEnabled());
  EXPECT_EQ(screen->getSelectedView(), nullptr);
  EXPECT_EQ(storedBagCount(kFireEssence), 2);

  // Back: slots 0 and 2 become 0 and 1, the first laid is selected.
  events->dispatchCustomEvent(AppDidEnterForeground);
  EXPECT_EQ(screen->getMaterialStack(0), essence);
  EXPECT_EQ(screen->getMaterialStack(1), dust);
  EXPECT_EQ(screen->getMaterialStack(2), nullptr);
  EXPECT_EQ(shownCount(screen, kFireEssence), 1);
  EXPECT_EQ(bagView(screen, kIronDust), nullptr) << "its only unit is on the table again";
  EXPECT_EQ(screen->getSelectedView(), screen->getMaterialView(0));
  EXPECT_EQ(screen->getResults().totalCost, 10 + 15);
  EXPECT_TRUE(screen->getConfirmButton()->isEnabled());
  // A second return lays nothing more.
  events->dispatchCustomEvent(AppDidEnterForeground);
  EXPECT_EQ(screen->getMaterialStack(2), nullptr);
  EXPECT_EQ(shownCount(screen, kFireEssence), 1);
}

// The child enchants over and over with a large stack; every attempt is one transaction.
[[noreturn]] void enchantForever(int readyPipe)
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  auto* sword = static_cast<EquipmentData*>(goods->getGoodsVec(0).at(0));
  auto* essence = static_cast<ItemData*>(goods->getGoodsVec(2).at(0));
  EnchantmentResults results;
  results.entries.push_back({"atk", "atk", "", 50, 1, 9});
  results.totalCost = 10;
  RandomSource random(3);
  for (int round = 0;; ++round) {
    if (EnchantmentAttempt::run(sword, {essence}, results, random).outcome == EnchantmentAttempt::Outcome::SaveFailed) _exit(5);
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(EnchantScreen, AKilledAttemptLeavesTheMaterialsAndTheManaInStep)
{
  GoodsData* sword = add(kSword);
  add(kFireEssence, 20000);
  setMana(1000000);
  for (const int delayMs : {3, 17, 41}) {
    SCOPED_TRACE(delayMs);
    // Each child starts from this process's memory, which the save held before the first child.
    const int unitsBefore = ownedCount(kFireEssence);
    const int manaBefore = hero()->nowMp;
    ASSERT_TRUE(killWriterAfter(delayMs, enchantForever));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    const int used = unitsBefore - storedBagCount(kFireEssence);
    EXPECT_GT(used, 0);
    EXPECT_EQ(manaBefore - storedMana(), 10 * used) << "every used unit was paid, every payment used a unit";
    EXPECT_LE(enchantRows(sword), 1);
  }
}

class EnchantScreenLanguages : public EnchantScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    EnchantScreen::SetUp();
  }
  void TearDown() override { LocalString::reset(); }
  AppDelegate app;
};

TEST_P(EnchantScreenLanguages, TheTableWithResultsPassesTheScreenCheck)
{
  // Seen goods: the bag's new marks are another screen's matter.
  for (int id : {kSword, kIronDust, kMoonShard}) add(id)->updateWasNew(false);
  add(kPotion, 3)->updateWasNew(false);
  EnchantmentLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  test_support::expectDetailBoxFillsRightPanel(screen->getDetailBox(), screen->getConfirmButton());
  cocos2d::testing::ScreenCheck::Expect readable;
  readable.readability = true;
  test_support::checkShot(driver, "enchant_empty", GetParam().code, 10, readable);
  lay(screen, kSword, worldOf(screen->getEquipmentSlot()));
  lay(screen, kIronDust, worldOf(screen->getMaterialSlot(0)));
  lay(screen, kMoonShard, worldOf(screen->getMaterialSlot(1)));
  ASSERT_EQ(screen->getResults().entries.size(), 3u);
  test_support::checkShot(driver, "enchant_results", GetParam().code, 10, readable);
}

INSTANTIATE_TEST_SUITE_P(Languages, EnchantScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
