// The golden touch as a player uses it: a goods dragged from the bag onto the banner's slot, the
// button, the gold-point goods saved (one unit of a stack in one transaction), the NPC's action
// callback, the panel used once, and the goods put back and laid again around the background.
#include "MiniGameTestSupport.h"

#include "../support/RightDetailPanel.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "data/HeaderStringConstants.h"
#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"
#include "items/GoodsIds.h"
#include "items/GoodsView.h"
#include "minigames/GoldenTouchLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "actors/Hero.h"
#include "town/NPCNode.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <memory>

using namespace minigametest;
using namespace craftingtest;
using shoptest::kDagger;
constexpr int kRareTwoEquipment = 70001;  // an equipment of rarity 2
constexpr int kGoldenTouchNpc = 7000;
USING_NS_CC;

namespace {

class GoldenTouch : public MiniGameTest {
 protected:
  GoldenTouchLayer* open()
  {
    GoldenTouchLayer::Hooks hooks;
    hooks.goldPointMade = [this] {
      ++made;
      calls.push_back("task");
    };
    GoldenTouchLayer* panel = GoldenTouchLayer::create(hooks);
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    panel->setActionCallback([this] {
      ++actions;
      calls.push_back("action");
    });
    scene->addChild(panel, 999);
    driver.step(40);
    EXPECT_EQ(panel->getBagBox()->getCurrentPage(), BagBox::kAllGoodsPage);
    return panel;
  }
  static GoodsView* bagView(GoldenTouchLayer* panel, int goodsId)
  {
    for (GoodsView* view : panel->getBagBox()->getAdapter()) {
      if (view->getGoodsData() && view->getGoodsData()->getGoodsId() == goodsId) return view;
    }
    return nullptr;
  }
  static int shownCount(GoldenTouchLayer* panel, int goodsId)
  {
    GoodsView* view = bagView(panel, goodsId);
    return view ? view->getGoodsData()->getHaveNum() : 0;
  }
  void lay(GoldenTouchLayer* panel, int goodsId)
  {
    GoodsView* view = bagView(panel, goodsId);
    ASSERT_NE(view, nullptr) << goodsId;
    drag(worldOf(view), worldOf(panel->getSlot()));
  }
  void pressButton(GoldenTouchLayer* panel)
  {
    driver.tap(worldOf(panel->getTouchButton()) + Vec2(0, panel->getTouchButton()->getContentSize().height / 2));
    driver.step(1);
  }
  int storedGoldPointUnits(int goodsId)
  {
    return queryInt("select coalesce(sum(have_num), 0) from item_base2 where gold_point = 1 and goods_id = " + std::to_string(goodsId));
  }
  // A unit of a five-stack laid and touched with the bag filled to one place short of full, or full.
  void touchAStackUnit(bool lastPlaceFree)
  {
    GameController::getInstance()->setBagPageCount(1);
    add(kFireEssence, 5);
    EquipmentManager* bag = EquipmentManager::getInstance();
    while (lastPlaceFree ? bag->hasBagSpace(1) : !bag->isBagFull()) add(kDagger);
    ASSERT_EQ(bag->isBagFull(), !lastPlaceFree);
    GoldenTouchLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    lay(panel, kFireEssence);
    ASSERT_NE(panel->getSlotView(), nullptr);
    pressButton(panel);
    seconds(1.5f);
    EXPECT_EQ(panel->isUsed(), lastPlaceFree);
    EXPECT_EQ(storedGoldPointUnits(kFireEssence), lastPlaceFree ? 1 : 0);
    EXPECT_EQ(storedBagCount(kFireEssence), 5) << "no unit lost or made";
    auto* content = dynamic_cast<Label*>(driver.findNode("Content"));
    EXPECT_EQ(find<TipsLayer>() != nullptr, !lastPlaceFree) << "the full-bag notice";
    if (!lastPlaceFree) {
      ASSERT_NE(content, nullptr);
      EXPECT_EQ(content->getString(), LocalString::getLocalString(std::to_string(GoldenTouchLayer::kBagFullText)));
    }
  }
  int made = 0;
  int actions = 0;
  std::vector<std::string> calls;
};

// A unit of a larger stack needs a bag place of its own: the last free place takes it; with none
// the touch is refused with the full-bag notice and nothing changes.
TEST_F(GoldenTouch, TheLastFreeBagPlaceTakesTheGoldPointUnit) { touchAStackUnit(true); }
TEST_F(GoldenTouch, AFullBagRefusesTheTouchOfAStacksUnit) { touchAStackUnit(false); }

TEST_F(GoldenTouch, OneUnitOfAStackBecomesGoldPointAndThePanelIsUsedOnce)
{
  add(kFireEssence, 5);
  add(kSword);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->getTouchButton()->isEnabled());
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  struct Unhear {
    ~Unhear() { SoundController::setRequestListener(nullptr); }
  } unhear;
  lay(panel, kFireEssence);
  ASSERT_NE(panel->getSlotView(), nullptr);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 112), sounds.end()) << "the slot's sound";
  sounds.clear();
  EXPECT_EQ(shownCount(panel, kFireEssence), 4) << "the bag shows the stack less the unit in the slot";
  EXPECT_EQ(storedBagCount(kFireEssence), 5) << "the slot only reserves the unit";
  EXPECT_TRUE(panel->getTouchButton()->isEnabled());
  pressButton(panel);
  EXPECT_TRUE(panel->isUsed());
  EXPECT_FALSE(panel->getTouchButton()->isEnabled());
  seconds(1.5f);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(actions, 1) << "the NPC leaves the floor";
  EXPECT_EQ(calls, (std::vector<std::string>{"action", "task"})) << "the owner hears of the touch before the task event";
  EXPECT_EQ(sounds, (std::vector<int>{140, 144, 145}))
      << "the button, the touch, the result";
  const Color3B tint = panel->getBanner()->getColor();
  EXPECT_EQ(std::vector<int>({tint.r, tint.g, tint.b}), std::vector<int>({200, 200, 200})) << "a used banner is greyed";
  EXPECT_EQ(storedBagCount(kFireEssence), 5) << "no unit lost or made";
  EXPECT_EQ(storedGoldPointUnits(kFireEssence), 1);
  ASSERT_NE(panel->getSlotSource(), nullptr);
  EXPECT_TRUE(panel->getSlotSource()->wasGoldPoint());
  EXPECT_GE(panel->getSlotSource()->getRare(), 3);
  // A used panel takes no more goods.
  lay(panel, kFireEssence);
  EXPECT_TRUE(panel->getSlotSource()->wasGoldPoint()) << "the drop was cancelled";
  EXPECT_EQ(made, 1);
}

// The bag opens on all goods: a worn piece and the goods in the bag side by side, each ready to lay.
TEST_F(GoldenTouch, TheBagOpensOnAllGoodsWornOrNot)
{
  GoodsData* worn = add(kDagger);
  ASSERT_NE(worn, nullptr);
  worn->setWorn(true, 0);
  add(kFireEssence, 2);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(bagView(panel, kDagger), nullptr);
  ASSERT_NE(bagView(panel, kFireEssence), nullptr);
  EXPECT_FALSE(bagView(panel, kDagger)->isDisable());
  EXPECT_FALSE(bagView(panel, kFireEssence)->isDisable());
  lay(panel, kDagger);
  ASSERT_NE(panel->getSlotSource(), nullptr);
  EXPECT_EQ(panel->getSlotSource(), worn);
  EXPECT_EQ(bagView(panel, kDagger), nullptr);
  EXPECT_NE(bagView(panel, kFireEssence), nullptr) << "the page stays on all goods";
}

TEST_F(GoldenTouch, AnEquipmentIsMarkedInItsOwnRow)
{
  GoodsData* dagger = add(kDagger);
  ASSERT_NE(dagger, nullptr);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  lay(panel, kDagger);
  EXPECT_EQ(bagView(panel, kDagger), nullptr) << "the equipment in the slot leaves the bag's list";
  ASSERT_NE(panel->getSlotView(), nullptr);
  // Held, so that a new icon cannot be made at the old one's address.
  Node* iconBefore = panel->getSlotView()->getIcon();
  ASSERT_NE(iconBefore, nullptr);
  iconBefore->retain();
  const std::unique_ptr<Node, void (*)(Node*)> held(iconBefore, [](Node* icon) { icon->release(); });
  pressButton(panel);
  seconds(1.5f);
  EXPECT_TRUE(dagger->wasGoldPoint());
  ASSERT_NE(panel->getSlotView(), nullptr);
  EXPECT_NE(panel->getSlotView()->getIcon(), iconBefore) << "the slot's icon is drawn again for the new rarity";
  EXPECT_EQ(queryInt("select gold_point from equip_base2 where have_id = " + std::to_string(dagger->getHaveId())), 1);
}

// The last unit of a stack becomes gold point in its own row, and the slot shows it so.
TEST_F(GoldenTouch, TheLastUnitOfAStackShowsItsGoldPointInTheSlot)
{
  add(kFireEssence, 1);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  lay(panel, kFireEssence);
  ASSERT_NE(panel->getSlotView(), nullptr);
  EXPECT_FALSE(panel->getSlotView()->getGoodsData()->wasGoldPoint());
  pressButton(panel);
  seconds(1.5f);
  ASSERT_NE(panel->getSlotSource(), nullptr);
  EXPECT_TRUE(panel->getSlotSource()->wasGoldPoint());
  EXPECT_EQ(storedGoldPointUnits(kFireEssence), 1);
  ASSERT_NE(panel->getSlotView(), nullptr);
  EXPECT_TRUE(panel->getSlotView()->getGoodsData()->wasGoldPoint());
  EXPECT_EQ(panel->getSlotView()->getGoodsData()->getRare(), panel->getSlotSource()->getRare());
}

TEST_F(GoldenTouch, EquipmentUpToRarityTwoIsLaidAndRarityThreeIsNot)
{
  struct Case {
    int goodsId;
    int rare;
    bool laid;
  };
  for (const Case& c : {Case{kDagger, 1, true}, Case{kRareTwoEquipment, 2, true}, Case{kSword, 3, false}}) {
    SCOPED_TRACE(c.goodsId);
    GoodsData* owned = add(c.goodsId);
    ASSERT_NE(owned, nullptr);
    ASSERT_EQ(owned->getGoodsKind(), goods::kKindEquipment);
    ASSERT_EQ(owned->getRare(), c.rare);
    GoldenTouchLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    GoodsView* view = bagView(panel, c.goodsId);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isDisable(), !c.laid);
    lay(panel, c.goodsId);
    EXPECT_EQ(panel->getSlotView() != nullptr, c.laid);
    EXPECT_EQ(panel->getTouchButton()->isEnabled(), c.laid);
    panel->removeFromParent();
  }
}

TEST_F(GoldenTouch, IneligibleGoodsCannotBeLaid)
{
  add(kSword);  // quality 3
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  GoodsView* view = bagView(panel, kSword);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isDisable());
  lay(panel, kSword);
  EXPECT_EQ(panel->getSlotView(), nullptr);
}

TEST_F(GoldenTouch, TheBackgroundPutsTheGoodsBackAndTheForegroundLaysItAgain)
{
  add(kFireEssence, 2);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  lay(panel, kFireEssence);
  ASSERT_NE(panel->getSlotView(), nullptr);
  ASSERT_TRUE(panel->getTouchButton()->isEnabled());
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AppDidEnterBackground);
  driver.step(1);
  EXPECT_EQ(panel->getSlotView(), nullptr);
  EXPECT_EQ(shownCount(panel, kFireEssence), 2);
  EXPECT_FALSE(panel->getTouchButton()->isEnabled()) << "nothing left to touch";
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AppDidEnterForeground);
  driver.step(1);
  ASSERT_NE(panel->getSlotView(), nullptr);
  EXPECT_EQ(panel->getSlotSource()->getGoodsId(), kFireEssence);
  EXPECT_EQ(shownCount(panel, kFireEssence), 1);
  // Held past the long press, the slot's view is picked; let go where it started, it is put down.
  {
    GoodsView* held = panel->getSlotView();
    driver.touchDown(worldOf(held));
    driver.step(12);
    EXPECT_TRUE(held->picked) << "carried out of the slot";
    driver.touchUp(worldOf(panel->getSlot()));
    driver.step(1);
    EXPECT_EQ(panel->getSlotView(), held) << "a press that never moved stays in the slot";
    EXPECT_FALSE(held->picked);
  }
  // Taken back by hand, the goods is forgotten: the foreground lays nothing.
  ASSERT_TRUE(panel->getTouchButton()->isEnabled());
  drag(worldOf(panel->getSlotView()), worldOf(panel->getBagBox()));
  EXPECT_EQ(panel->getSlotView(), nullptr);
  EXPECT_FALSE(panel->getTouchButton()->isEnabled());
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AppDidEnterBackground);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AppDidEnterForeground);
  driver.step(1);
  EXPECT_EQ(panel->getSlotView(), nullptr);
}

// Sent to the background while the effect runs, the goods goes back to the bag; the result still
// ends the touch: the figure leaves the floor and the panel stays used.
TEST_F(GoldenTouch, TheBackgroundDuringTheEffectStillEndsTheTouch)
{
  add(kFireEssence, 2);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  lay(panel, kFireEssence);
  pressButton(panel);
  ASSERT_TRUE(panel->isUsed());
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AppDidEnterBackground);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AppDidEnterForeground);
  seconds(1.5f);
  EXPECT_EQ(panel->getSlotView(), nullptr) << "a used panel lays nothing again";
  EXPECT_EQ(actions, 1) << "the figure leaves the floor";
  EXPECT_EQ(storedGoldPointUnits(kFireEssence), 0);
  EXPECT_EQ(storedBagCount(kFireEssence), 2);
}

// The banner rests 127 points above where the base panel puts a top panel (its own 10 over the
// top edge); a held goods rises 15 points out of its cell and comes down where it was when let go.
TEST_F(GoldenTouch, TheBannerRestsAboveTheTopAndAHeldGoodsRises)
{
  add(kFireEssence, 2);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  const float top = Director::getInstance()->getWinSize().height;
  EXPECT_FLOAT_EQ(panel->getBanner()->getPositionY(), top + 10 + 127);
  GoodsView* view = bagView(panel, kFireEssence);
  ASSERT_NE(view, nullptr);
  const Vec2 cell = view->getPosition();
  const Vec2 press = worldOf(view);
  driver.touchDown(press);
  driver.step(12);  // past the 0.1 s long press
  EXPECT_FLOAT_EQ(view->getPositionY(), cell.y + 15);
  EXPECT_FLOAT_EQ(view->getPositionX(), cell.x);
  EXPECT_EQ(view->getLocalZOrder(), 999);
  driver.touchUp(press);
  driver.step(1);
  EXPECT_EQ(view->getPosition(), cell) << "a press that never moved is put back";
  EXPECT_EQ(panel->getSlotView(), nullptr);
}

TEST_F(GoldenTouch, ATapOutsideThePanelsCloses)
{
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  int closed = 0;
  panel->setCloseCallback([&closed] { ++closed; });
  const Vec2 outside(20, Director::getInstance()->getWinSize().height / 2);
  const Vec2 onBag = worldOf(panel->getBagBox());
  // A touch that only begins or only ends on a panel keeps the panel open.
  for (const auto& [from, to] : {std::pair{onBag, outside}, std::pair{outside, onBag}}) {
    dragPath({from, (from + to) / 2, to});
    driver.step(2);
    EXPECT_EQ(closed, 0) << from.x << "," << from.y << " -> " << to.x << "," << to.y;
    EXPECT_EQ(find<GoldenTouchLayer>(), panel);
  }
  driver.tap(outside);
  driver.step(2);
  EXPECT_EQ(closed, 1);
  seconds(1);
  EXPECT_EQ(find<GoldenTouchLayer>(), nullptr) << "the slid-out panel leaves and takes no more touches";
}

// While a goods is carried from the bag the NPC plays its touchable animation, while one is carried
// back to the bag the hero does; each ends its animation when the goods is let go. A used panel
// animates neither.
TEST_F(GoldenTouch, TheNpcOrTheHeroReactsToACarriedGoodsUntilThePanelIsUsed)
{
  add(kFireEssence, 2);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  NPCNode* npc = NPCNode::create(kGoldenTouchNpc, Vec2::ZERO);
  ASSERT_TRUE(npc && npc->getSkeleton());
  Hero* hero = Hero::createForDisplay(nullptr, 1.0f);
  ASSERT_NE(hero, nullptr);
  hero->initSide(true, true);
  ASSERT_NE(hero->getSideSkeleton(), nullptr);
  panel->setOwner(npc);
  panel->setVisiter(hero);
  const auto playing = [](spine::SkeletonAnimation* skeleton, int track) -> std::string {
    spine::spTrackEntry* entry = skeleton->getCurrent(track);
    return entry && entry->animation ? entry->animation->name : "";
  };
  // The NPC's reaction runs on its track 2, the hero's on track 100 of its side view.
  const auto npcShows = [&] { return playing(npc->getSkeleton(), 2); };
  const auto heroShows = [&] { return playing(hero->getSideSkeleton(), 100); };
  // Carries a goods from one point to another, reading both actors while it is on the way.
  std::string npcOnTheWay, heroOnTheWay;
  const auto carry = [&](const Vec2& from, const Vec2& to) {
    driver.touchDown(from);
    driver.step(12);
    driver.touchMove((from + to) / 2);
    driver.step(1);
    npcOnTheWay = npcShows();
    heroOnTheWay = heroShows();
    driver.touchMove(to);
    driver.step(1);
    driver.touchUp(to);
    driver.step(2);
  };

  GoodsView* view = bagView(panel, kFireEssence);
  ASSERT_NE(view, nullptr);
  carry(worldOf(view), worldOf(panel->getSlot()));
  ASSERT_NE(panel->getSlotView(), nullptr);
  EXPECT_EQ(npcOnTheWay, "touchable");
  EXPECT_EQ(heroOnTheWay, "") << "the hero waits while a goods goes to the NPC";
  EXPECT_EQ(npcShows(), "touchable_end");

  carry(worldOf(panel->getSlotView()), worldOf(panel->getBagBox()));
  EXPECT_EQ(panel->getSlotView(), nullptr);
  EXPECT_EQ(heroOnTheWay, "touchable");
  EXPECT_EQ(npcOnTheWay, "touchable_end") << "the NPC waits while a goods comes back";
  EXPECT_EQ(heroShows(), "touchable_end");

  lay(panel, kFireEssence);
  ASSERT_NE(panel->getSlotView(), nullptr);
  pressButton(panel);
  seconds(1.5f);
  ASSERT_TRUE(panel->isUsed());
  npc->getSkeleton()->clearTrack(2);
  hero->getSideSkeleton()->clearTrack(100);
  ASSERT_NE(panel->getSlotView(), nullptr);
  carry(worldOf(panel->getSlotView()), worldOf(panel->getBagBox()));
  EXPECT_EQ(panel->getSlotView(), nullptr) << "the gold-point goods still goes back to the bag";
  EXPECT_EQ(heroOnTheWay, "");
  EXPECT_EQ(npcOnTheWay, "");
  EXPECT_EQ(heroShows(), "");
  EXPECT_EQ(npcShows(), "");
}

class GoldenTouchScreen : public GoldenTouch, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    GoldenTouch::SetUp();
  }
  void TearDown() override
  {
    GoldenTouch::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(GoldenTouchScreen, TheFilledPanelPassesTheScreenCheck)
{
  add(kFireEssence, 3)->updateWasNew(false);
  add(kDagger)->updateWasNew(false);
  GoodsData* worn = add(kRareTwoEquipment);
  ASSERT_NE(worn, nullptr);
  worn->updateWasNew(false);
  worn->setWorn(true, 0);
  GoldenTouchLayer* panel = open();
  ASSERT_NE(panel, nullptr);
  lay(panel, kFireEssence);
  test_support::expectDetailBoxFillsRightPanel(panel->getDetailBox(), panel->getTouchButton());
  test_support::checkShot(driver, "golden_touch", GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Languages, GoldenTouchScreen, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
