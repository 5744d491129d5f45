// The stone devour screen and the race training screen: previews, choices, prices and slots.
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "actors/Hero.h"
#include "hero/AttributeStoneLayer.h"
#include "hero/AttributeStoneManager.h"
#include "hero/HeroData.h"
#include "hero/HeroFigure.h"
#include "hero/HeroManager.h"
#include "hero/RaceAttributeTrainLayer.h"
#include "hero/RaceAttributesDetailsLayer.h"
#include "hero/RaceFigurePanel.h"
#include "hero/StoneBag.h"
#include "hero/StoneView.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"
#include "../support/ScreenCheck.h"

#include <filesystem>

USING_NS_CC;

namespace {

// From the bundle's stone table: kind 1001 + 3 (r - 1) + k is rarity r; levels cap at 4 + r, row L
// at 50 r (L - 1) L / 2 experience; devourExp 20 r.
constexpr int kCommonAttack = 1001;
// 1001 + 3 (3 - 1) + 0 = 1007, so this is rarity 3. By the same rules it caps at level 7 and is
// worth 60 as a material.
constexpr int kRareAttack = 1007;
constexpr int kExpStone = 1099;  // stoneType 99, devourExp 300, cap 1

// The ground the screen tests stand on: each test starts from fresh tables, an empty stone list
// and a running empty scene. Stones come in through gain, screens through open, and the
// expectations read the bag, the labels and the manager afterwards.
class StoneScreens : public ::testing::Test {
 protected:
  // The tables are opened before any manager is rebuilt, because the managers read from them. The
  // stone table is dropped before loadFromDb, so no stone of an earlier test comes back.
  void SetUp() override
  {
    openFreshGameTables();
    Hero::installAsDisplayFigures();
    ZevuziDodOrazeru::resetInstance();
    AttributeStoneManager::resetInstance();
    AttributeStoneManager::getInstance()->dropTable();
    AttributeStoneManager::getInstance()->loadFromDb();
    // Level 25 opens all four slots of the default race (levels 1, 5, 10 and 20). Tests about
    // closed or full slots lower it before they open a screen.
    HeroManager::getInstance()->getBaseData()->level = 25;
    // The filter is saved outside the screen. Left over from another test, it would pre-select
    // materials as soon as a bag enters its material mode.
    DataController::setStoneFilterQuality(0);
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  void TearDown() override { AttributeStoneManager::resetInstance(); }

  static AttributeStoneManager* stones() { return AttributeStoneManager::getInstance(); }
  // Makes one stone of the given kind through the manager, so it has a haveId and is saved. An exp
  // of 0 skips addExp. The pointer serves only while the manager keeps the stone, so tests that
  // consume one note its haveId first.
  AttributeStoneData* gain(int id, int exp = 0)
  {
    AttributeStoneData* stone = stones()->addStones({id}).front();
    if (exp) stone->addExp(exp);
    EXPECT_TRUE(stones()->saveAll());
    for (Node* child : scene->getChildren()) {
      if (child->getLocalZOrder() == AttributeStoneManager::kTipsZOrder) child->removeFromParent();
    }
    return stone;
  }
  // Matches by pointer, so two stones of the same kind are told apart. The result is null when the
  // bag does not list the stone. Look the view up again after each change of mode, since the bag's
  // list of views changes with it.
  static StoneView* viewOf(StoneBag* bag, const AttributeStoneData* stone)
  {
    for (StoneView* view : bag->getViews()) {
      if (view->getStone() == stone) return view;
    }
    return nullptr;
  }
  // Walks the tree depth first and copies the texts. Only the label's own visible flag counts: a
  // label under a hidden parent is still listed. The copy does not follow later changes, so tests
  // call this again after each step.
  static std::vector<std::string> labelsOn(Node* node)
  {
    std::vector<std::string> texts;
    for (Node* child : node->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child); label && label->isVisible()) texts.push_back(label->getString());
      for (const std::string& inner : labelsOn(child)) texts.push_back(inner);
    }
    return texts;
  }
  // Compares whole strings: "50" does not match "/50", which is how the amount and the need are
  // told apart.
  static bool has(const std::vector<std::string>& list, const std::string& text)
  {
    return std::find(list.begin(), list.end(), text) != list.end();
  }
  // Counts direct children of the scene only. The count adds up over a test, because a tip stays
  // on the scene until something removes it.
  int tipsOnScene() const
  {
    int count = 0;
    for (Node* child : scene->getChildren()) count += dynamic_cast<TipsLayer*>(child) ? 1 : 0;
    return count;
  }
  // The purse offers only a relative change here, so it is first emptied by its own balance and
  // then filled. From 700, a call with 1000 adds -700 and then 1000.
  void setGold(int amount)
  {
    GameController* game = GameController::getInstance();
    game->addGold(1, -game->getGold(1));
    game->addGold(1, amount);
  }
  // Puts the screen on the scene and steps the driver 40 times, so that a test begins with the
  // layer already running. The scene holds the screen: the pointer is good until the screen is
  // removed from it.
  template <typename T>
  T* open()
  {
    T* screen = T::create();
    scene->addChild(screen, 999);
    driver.step(40);
    return screen;
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

// The progress is worked out by a static function of a stone and a gain, so no screen is opened
// here.
TEST_F(StoneScreens, TheExperienceBarPreviewsTheMaterials)
{
  // Rarity 1: rows 1, 2, 3 at 0, 50, 150; cap 5 at 500.
  struct Case {
    int exp;
    int gain;
    // Both count from the start of the present level, not from zero. At 60 experience, level 2
    // began at 50 and level 3 begins at 150, which gives 10 of 100.
    int current, need;
    float currentPercent, previewPercent;
    // Tells whether own experience plus gain meets the cap's row. A full preview bar is not
    // enough: 30 + 400 fills the bar of level 1, but 430 is below 500, so this stays false.
    bool cap;
  };
  const Case cases[] = {
      {30, 0, 30, 50, 60, 60, false},         // level 1: 30 of the 50 to level 2
      {30, 10, 30, 50, 60, 80, false},        // a material worth 10 previews 40 of 50
      {30, 400, 30, 50, 60, 100, false},      // the preview never passes 100 %
      {60, 0, 10, 100, 10, 10, false},        // level 2 (50): 10 of the 100 to level 3
      {60, 440, 10, 100, 10, 100, true},      // 60 + 440 reaches the cap's 500
      {520, 0, 20, 0, 100, 100, true},        // at the cap: both bars full, "Max"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "exp " << c.exp << " gain " << c.gain);
    // A stone on the stack, unknown to the manager, so nothing has to be saved or cleaned up
    // between the cases.
    AttributeStoneData stone;
    stone.initData(kCommonAttack, 1, 0, 1, 0);
    stone.addExp(c.exp);
    const auto p = AttributeStoneLayer::progressOf(stone, c.gain);
    EXPECT_EQ(p.current, c.current);
    EXPECT_EQ(p.need, c.need);
    EXPECT_FLOAT_EQ(p.currentPercent, c.currentPercent);
    EXPECT_FLOAT_EQ(p.previewPercent, c.previewPercent);
    EXPECT_EQ(p.reachesCap, c.cap);
  }
}

// Follows one devour through its stages: choose the main stone, put it in, choose a material,
// devour, then take the main stone out again. The bag's upgrade type and the screen's title change
// together at each stage.
TEST_F(StoneScreens, ADevourRunsFromTheChoiceOfTheMainStoneToTheSave)
{
  AttributeStoneData* main = gain(kCommonAttack, 30);
  AttributeStoneData* food = gain(kCommonAttack);
  AttributeStoneData* other = gain(kRareAttack);
  // Read now, because the devour removes this stone and its pointer must not be used after that.
  const int foodUid = food->haveId;
  int devours = 0;
  AttributeStoneLayer* screen = open<AttributeStoneLayer>();
  screen->setActionCallback([&] { ++devours; });
  StoneBag* bag = screen->getStoneBag();
  EXPECT_EQ(screen->getTitleLabel()->getString(), LocalString::getLocalString("5192453"));
  EXPECT_EQ(bag->getViews().size(), 3u);
  EXPECT_FALSE(bag->getPutInButton()->isEnabled()) << "no main stone yet";

  // A tap only selects the stone. The put-in button then makes it the main stone and switches the
  // bag to choosing materials.
  bag->tapIcon(viewOf(bag, main), StoneBag::UPGRADE_MAIN);
  EXPECT_TRUE(bag->getPutInButton()->isEnabled());
  bag->getPutInButton()->activate();
  EXPECT_EQ(bag->getUpgradeType(), StoneBag::UPGRADE_MATERIAL);
  EXPECT_EQ(bag->getViews().size(), 2u) << "the main stone is no material";
  EXPECT_EQ(screen->getTitleLabel()->getString(), LocalString::getLocalString("5192454"));
  EXPECT_FALSE(bag->getDevourButton()->isEnabled());

  bag->tapIcon(viewOf(bag, food), StoneBag::UPGRADE_MATERIAL);
  const auto top = labelsOn(screen->getTopBackground());
  EXPECT_TRUE(has(top, "50")) << "30 own + 0 + 20 devourExp";
  // The need of level 1, from 0 to 50. The preview raises the amount beside it but leaves the need
  // at the stone's present level.
  EXPECT_TRUE(has(top, "/50"));
  ASSERT_TRUE(bag->getDevourButton()->isEnabled());
  bag->getDevourButton()->activate();
  EXPECT_EQ(devours, 1);
  // 30 + 20 lands exactly on the row of level 2, so reaching a row is enough to gain the level.
  EXPECT_EQ(main->exp, 50);
  EXPECT_EQ(main->level, 2);
  EXPECT_EQ(stones()->getStoneByUid(foodUid), nullptr);
  // The rarity 3 stone was listed as a material but not chosen, so it has to survive.
  EXPECT_NE(stones()->getStoneByUid(other->haveId), nullptr);
  EXPECT_EQ(bag->getUpgradeType(), StoneBag::UPGRADE_MATERIAL) << "still feeding the same stone";

  auto* mainView = dynamic_cast<StoneView*>(screen->getTopBackground()->getChildByName("MainStone"));
  ASSERT_NE(mainView, nullptr);
  // The position is in the parent's space and is turned into world points for the driver. The tap
  // lands 44 points to the left of and below it.
  driver.tap(mainView->getParent()->convertToWorldSpace(mainView->getPosition()) - Vec2(44, 44));
  EXPECT_EQ(screen->getTitleLabel()->getString(), LocalString::getLocalString("5192453")) << "tapping the main stone puts it back";
  // -1 stands for no stone selected, so the next main stone starts from a clean choice.
  EXPECT_EQ(bag->selectedUid, -1);
  EXPECT_EQ(bag->getUpgradeType(), StoneBag::UPGRADE_MAIN);
}

// The cap is tested against what is chosen before the new stone is added. At 400 of 500 the stone
// worth 300 is still taken, although it brings 700; only the next one is refused.
TEST_F(StoneScreens, TheBagRefusesMaterialsPastTheCapAndPreselectsByTheFilter)
{
  AttributeStoneData* main = gain(kCommonAttack, 400);  // cap at 500
  AttributeStoneData* big = gain(kExpStone);            // worth 300
  AttributeStoneData* small = gain(kCommonAttack);      // worth 20
  DataController::setStoneFilterQuality(0);
  AttributeStoneLayer* screen = open<AttributeStoneLayer>();
  StoneBag* bag = screen->getStoneBag();
  bag->tapIcon(viewOf(bag, main), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  EXPECT_TRUE(bag->getSelectedViews().empty()) << "filter 0 pre-selects nothing";
  bag->tapIcon(viewOf(bag, big), StoneBag::UPGRADE_MATERIAL);
  EXPECT_EQ(bag->getSelectedViews().size(), 1u);
  bag->tapIcon(viewOf(bag, small), StoneBag::UPGRADE_MATERIAL);
  EXPECT_EQ(bag->getSelectedViews().size(), 1u) << "400 + 300 already reach 500";
  // The refusal is told to the player by one tip, and the choice stays as it was.
  EXPECT_EQ(tipsOnScene(), 1);
  EXPECT_TRUE(has(labelsOn(screen->getTopBackground()), "Max"));
  bag->tapIcon(viewOf(bag, big), StoneBag::UPGRADE_MATERIAL);
  EXPECT_TRUE(bag->getSelectedViews().empty()) << "dropping a material is always allowed";

  // Saving the filter does not touch the open grid. The pre-selection is made when the material
  // grid is built, hence the updateView that follows.
  DataController::setStoneFilterQuality(1);
  bag->updateView(STONE_BAG_DEVOUR, StoneBag::UPGRADE_MATERIAL);
  ASSERT_EQ(bag->getSelectedViews().size(), 1u) << "filter 1 pre-selects the rarity-1 stone only";
  EXPECT_EQ(bag->getSelectedViews().front()->getStone(), small);
}

// The visible label of a text under a node.
Label* findLabel(Node* node, const std::string& text)
{
  // Depth first, and a child is tested before its own children, so the first match in that order
  // wins. The text must match whole; null means no such visible label.
  for (Node* child : node->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child); label && label->isVisible() && label->getString() == text) return label;
    if (Label* inner = findLabel(child, text)) return inner;
  }
  return nullptr;
}

// The list changes with the mode: a slotted stone can be the main stone but cannot be eaten. With
// three stones, the main one and the slotted one drop out and one material is left.
TEST_F(StoneScreens, OnlyLooseStonesFeedTheMainStoneAndTheGainShowsGreen)
{
  HeroManager::getInstance()->getBaseData()->level = 1;
  AttributeStoneData* main = gain(kCommonAttack, 30);
  AttributeStoneData* slotted = gain(kCommonAttack);
  // 10100 is slot 0 of the race in use and 10101 is slot 1. Level 1 is enough for slot 0.
  ASSERT_TRUE(stones()->setStoneInSlot(slotted->haveId, 10100));
  AttributeStoneData* loose = gain(kCommonAttack);
  AttributeStoneLayer* screen = open<AttributeStoneLayer>();
  StoneBag* bag = screen->getStoneBag();
  EXPECT_EQ(bag->getViews().size(), 3u) << "any stone may be fed, a slotted one too";
  bag->tapIcon(viewOf(bag, main), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  ASSERT_EQ(bag->getViews().size(), 1u) << "the slotted stone is no material";
  EXPECT_EQ(bag->getViews().front()->getStone(), loose);
  Label* amount = findLabel(screen->getTopBackground(), "30");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getColor(), Color3B(247, 234, 210));
  bag->tapIcon(viewOf(bag, loose), StoneBag::UPGRADE_MATERIAL);
  // Looked up again by its new text, since the amount now reads 50. The colour tells a previewed
  // amount from the stone's own.
  amount = findLabel(screen->getTopBackground(), "50");
  ASSERT_NE(amount, nullptr) << "30 own + 20 devourExp";
  EXPECT_EQ(amount->getColor(), Color3B(0, 255, 127));
}

// The bag shows the difference from the amount it last held, so the cases build on each other:
// 1000 to 1250 is +250, 1250 to 1250 is 0, and 1250 to 1100 is -150. Only a real gain is green; no
// change counts with the losses.
TEST_F(StoneScreens, TheBagsGoldChangeFliesUpGreenOrRed)
{
  setGold(1000);
  AttributeStoneLayer* screen = open<AttributeStoneLayer>();
  StoneBag* bag = screen->getStoneBag();
  struct Case {
    int amount;
    const char* text;
    Color3B colour;
  };
  for (const Case& c : {Case{1250, "+250", Color3B(172, 198, 53)}, Case{1250, "0", Color3B(206, 86, 86)},
                        Case{1100, "-150", Color3B(206, 86, 86)}}) {
    SCOPED_TRACE(c.text);
    // This is the bag's own shown amount, not the purse that the fixture's setGold fills.
    bag->setGold(c.amount);
    // On the bag itself, from the panel's left edge plus the gold label's x at the panel's middle.
    auto* change = dynamic_cast<Label*>(bag->getChildByName("GoldChange"));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getString(), c.text);
    EXPECT_EQ(change->getColor(), c.colour);
    const float panelX = bag->getBack()->getContentSize().width / 2 - 300;
    EXPECT_FLOAT_EQ(change->getPositionX(), panelX + 42);
    // Taken away at once, so that the lookup by name in the next case finds the new label and not
    // this one.
    change->removeFromParent();
  }
  // The filter button's three pictures are its plain frame: pressing it does not grow it.
  MenuItemSprite* filter = nullptr;
  // The button hangs one level deeper, inside one of the panel's children, so each child is asked
  // for it by name.
  for (Node* child : bag->getBack()->getChildren()) {
    if (auto* item = child->getChildByName<MenuItemSprite*>("StoneFilter")) filter = item;
  }
  ASSERT_NE(filter, nullptr);
  for (Node* picture : {filter->getNormalImage(), filter->getSelectedImage(), filter->getDisabledImage()}) {
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(picture->getPosition(), Vec2::ZERO);
  }
}

TEST_F(StoneScreens, GridRowsAndOrder)
{
  // An empty grid is 17 high. Otherwise it is 17 + 80 for each started row of seven + 6: 7 icons
  // make one row and 103, 8 make two rows and 183.
  EXPECT_FLOAT_EQ(StoneBag::gridHeight(0), 17);
  EXPECT_FLOAT_EQ(StoneBag::gridHeight(7), 103);
  EXPECT_FLOAT_EQ(StoneBag::gridHeight(8), 183);
  // The order goes by slot first, the higher position leading, then loose stones by level, then
  // rarity, then the lower haveId. Each pair here differs in the one field that has to decide.
  AttributeStoneData slotHigh, slotLow, loose5, loose3, twinA, twinB;
  slotHigh.pos = 30101;
  slotLow.pos = 30100;
  loose5.level = 5;
  loose3.level = 3;
  twinA.haveId = 4;
  twinB.haveId = 9;
  EXPECT_TRUE(StoneBag::showsBefore(slotHigh, slotLow));
  EXPECT_TRUE(StoneBag::showsBefore(slotLow, loose5));
  EXPECT_TRUE(StoneBag::showsBefore(loose5, loose3));
  EXPECT_TRUE(StoneBag::showsBefore(twinA, twinB));
  // The reverse has to be false: a sort needs an order that does not hold both ways.
  EXPECT_FALSE(StoneBag::showsBefore(twinB, twinA));
  // Equal levels: the rarer first, whatever its number.
  AttributeStoneData common, mythic;
  common.rare = 1;
  common.haveId = 1;
  mythic.rare = 6;
  mythic.haveId = 2;
  EXPECT_TRUE(StoneBag::showsBefore(mythic, common));
}

// The open filter: a tap on a check box saves its rarity, a tap on the saved one switches the
// filter off, a drag of 10 points is no tap, and a tap outside closes the list and rebuilds the
// grid with every stone of the saved rarity or below chosen.
TEST_F(StoneScreens, TheFilterListSavesItsRarityAndClosingPreselectsUpToIt)
{
  AttributeStoneData* main = gain(kCommonAttack);
  AttributeStoneData* common = gain(kCommonAttack);  // rarity 1
  AttributeStoneData* rare = gain(kRareAttack);      // rarity 3
  // Above the rarity 3 saved below, so it must stay out of the pre-selection.
  gain(kCommonAttack + 9);                           // rarity 4
  AttributeStoneLayer* screen = open<AttributeStoneLayer>();
  StoneBag* bag = screen->getStoneBag();
  bag->tapIcon(viewOf(bag, main), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  ASSERT_EQ(bag->getViews().size(), 3u);
  bag->tapIcon(viewOf(bag, common), StoneBag::UPGRADE_MATERIAL);
  bag->getFilterButton()->activate();
  // Called on a list that is already open. It must neither drop the list nor rebuild the grid,
  // which would lose the stone just chosen.
  bag->showFilterNode();
  ASSERT_NE(bag->getFilterNode(), nullptr);
  ASSERT_EQ(bag->getSelectedViews().size(), 1u) << "opening the list again keeps the grid's choice";
  Node* list = bag->getFilterNode()->getChildren().at(0);
  // Each check box carries its rarity as its tag. The result is the box's centre in world points.
  // The lambda returns a value, so it cannot use ASSERT and falls back to zero when the box is not
  // there.
  const auto checkAt = [list](int rarity) {
    Node* check = list->getChildByTag(rarity);
    EXPECT_NE(check, nullptr) << rarity;
    return check ? check->convertToWorldSpace(Vec2(check->getContentSize().width / 2, check->getContentSize().height / 2)) : Vec2::ZERO;
  };
  // Touches down, moves straight up and lifts. With a distance of 0 it is a plain tap.
  const auto drag = [this](const Vec2& at, float by) {
    driver.touchDown(at);
    driver.touchMove(at + Vec2(0, by));
    driver.touchUp(at + Vec2(0, by));
  };
  // The steps depend on each other, because each tap compares with the saved rarity: 0 becomes 3,
  // then 0, then 3 again.
  drag(checkAt(3), 0);
  EXPECT_EQ(DataController::getStoneFilterQuality(), 3);
  drag(checkAt(3), 0);
  EXPECT_EQ(DataController::getStoneFilterQuality(), 0) << "the saved rarity's box switches the filter off";
  drag(checkAt(3), 9);
  EXPECT_EQ(DataController::getStoneFilterQuality(), 3) << "9 points is still a tap";
  // Aimed at another box than the saved one: if the drag were taken for a tap, the saved value
  // would turn to 4.
  drag(checkAt(4), 10);
  EXPECT_EQ(DataController::getStoneFilterQuality(), 3) << "10 points is a drag";
  EXPECT_EQ(bag->getSelectedViews().size(), 1u) << "the grid waits for the list to close";
  // 20 points left of and below the list's corner, so the tap falls outside it.
  drag(list->convertToWorldSpace(Vec2(-20, -20)), 0);
  EXPECT_EQ(bag->getFilterNode(), nullptr);
  // Rarities 1 and 3 are within the saved 3 and rarity 4 is not. The stones are looked for one by
  // one, so their order in the grid does not matter.
  std::vector<const AttributeStoneData*> chosen;
  for (StoneView* view : bag->getSelectedViews()) chosen.push_back(view->getStone());
  EXPECT_EQ(chosen.size(), 2u);
  EXPECT_NE(std::find(chosen.begin(), chosen.end(), common), chosen.end());
  EXPECT_NE(std::find(chosen.begin(), chosen.end(), rare), chosen.end());
}

// Seven icons a row 80 points apart from x 85, rows 80 downward; a grid taller than the view opens
// on its first rows.
TEST_F(StoneScreens, IconsStandSevenARowAndATallGridOpensAtItsTop)
{
  // 22 = 3 x 7 + 1, so a fourth row holds a single icon.
  for (int i = 0; i < 22; ++i) gain(kCommonAttack);
  AttributeStoneLayer* screen = open<AttributeStoneLayer>();
  StoneBag* bag = screen->getStoneBag();
  ASSERT_EQ(bag->getViews().size(), 22u);
  // The first and last icon of row 0, the first of row 1 and the lone one of row 3. For 21 that is
  // column 0 and row 3, at (85, -240).
  for (size_t i : {0u, 6u, 7u, 21u}) {
    EXPECT_EQ(bag->getViews()[i]->getPosition(), Vec2(85 + 80 * static_cast<float>(i % 7), -80 * static_cast<float>(i / 7))) << i;
  }
  const float height = 17 + 80 + 80 * 3 + 6;  // 22 icons: four rows
  EXPECT_FLOAT_EQ(bag->getScrollView()->getContentSize().height, height);
  // 245 - 343 = -98. A scroll view places its content by the lower edge, so a taller content must
  // be pushed down below zero for its top to show.
  EXPECT_FLOAT_EQ(bag->getScrollView()->getContentOffset().y, 245 - height);
}

// In the training bag only a stone of type 1 can be put in.
TEST_F(StoneScreens, TheTrainingBagPutsInOnlySlottableStones)
{
  AttributeStoneData* exp = gain(kExpStone);
  AttributeStoneData* attack = gain(kCommonAttack);
  RaceAttributeTrainLayer* screen = open<RaceAttributeTrainLayer>();
  StoneBag* bag = screen->getStoneBag();
  // The stone can still be selected, for instance to look at it; only putting it in is barred. The
  // next tap moves the selection and the button follows.
  bag->tapIcon(viewOf(bag, exp), StoneBag::UPGRADE_MAIN);
  EXPECT_FALSE(bag->getPutInButton()->isEnabled()) << "stoneType 99";
  bag->tapIcon(viewOf(bag, attack), StoneBag::UPGRADE_MAIN);
  EXPECT_TRUE(bag->getPutInButton()->isEnabled());
}

// A drag from a panel to outside every panel keeps the screen, so does a touch ending on the bag;
// a tap outside them hides it and then runs the close callback.
TEST_F(StoneScreens, OnlyATapOutsideEveryPanelClosesTheScreen)
{
  AttributeStoneLayer* screen = open<AttributeStoneLayer>();
  ASSERT_TRUE(screen->isShown());
  int closes = 0;
  // Starts as true, so the last check also fails if the close callback does not run at all.
  bool shownAtClose = true;
  screen->setCloseCallback([&] {
    ++closes;
    shownAtClose = screen->isShown();
  });
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 outside(20, win.height - 448 - 10);
  // The three points are checked against the panels first. If the layout moved, the touches below
  // would otherwise test the wrong thing without a sign.
  ASSERT_FALSE(screen->isPointInUIs(outside));
  StoneBag* bag = screen->getStoneBag();
  const Vec2 onBag = bag->getParent()->convertToWorldSpace(bag->getPosition());
  ASSERT_TRUE(screen->isPointInUIs(onBag));
  // The top panel's picture takes no touch of its own: the screen sees the whole drag.
  const Vec2 onTop(20, win.height - 200);
  ASSERT_TRUE(screen->isPointInUIs(onTop));
  driver.touchDown(onTop);
  driver.touchMove(outside);
  driver.touchUp(outside);
  EXPECT_EQ(closes, 0) << "a drag from the top panel";
  // The mirror case: this touch begins outside and only its end lies on a panel. Both ends have to
  // be outside for the screen to close.
  driver.touchDown(outside);
  driver.touchUp(onBag);
  EXPECT_EQ(closes, 0) << "a touch ending on the bag";
  driver.tap(outside);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(shownAtClose) << "hidden before the close callback";
}

// The price goes by the stone's rarity and is taken from the purse when the stone enters its slot.
// Level 7 opens slots 0 and 1, so there is a choice of empty slots to make.
TEST_F(StoneScreens, TrainingFillsTheLowestOpenSlotForItsPrice)
{
  // The default race opens its slots at levels 1, 5, 10 and 20; the hero is level 25.
  HeroManager::getInstance()->getBaseData()->level = 7;
  setGold(1000);
  AttributeStoneData* rare = gain(kRareAttack);
  RaceAttributeTrainLayer* screen = open<RaceAttributeTrainLayer>();
  ASSERT_EQ(screen->getSlotItems().size(), 4u);
  const auto top = labelsOn(screen);
  const std::string closed = SafeFormat::fill(LocalString::getLocalString("5192465"), {StoneView::levelText(10)});
  EXPECT_TRUE(has(top, closed)) << "slot 2 opens at level 10";
  EXPECT_TRUE(has(top, LocalString::getLocalString("5192466")));
  EXPECT_FALSE(screen->getTrainButton()->isEnabled());
  EXPECT_EQ(RaceAttributeTrainLayer::costOf(3), 300);

  StoneBag* bag = screen->getStoneBag();
  bag->tapIcon(viewOf(bag, rare), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  ASSERT_TRUE(screen->getTrainButton()->isEnabled()) << "the stone put in shows on top";
  EXPECT_TRUE(has(labelsOn(screen), "300"));
  screen->getTrainButton()->activate();
  EXPECT_EQ(rare->pos, 10100) << "the lowest open empty slot";
  EXPECT_EQ(GameController::getInstance()->getGold(1), 700);
  EXPECT_FALSE(screen->getTrainButton()->isEnabled());
  // The only stone now sits in a slot, and a slotted stone takes no place in the bag.
  EXPECT_EQ(stones()->getBagFreeSpace(), 100) << "the stone bag holds a hundred";
}

// With no empty slot, training replaces a stone and so takes three steps: choose an open row,
// press train, confirm. Until the confirmation, neither the stones nor the gold may change.
TEST_F(StoneScreens, WithEverySlotFullARowMustBeChosenAndConfirmed)
{
  HeroManager::getInstance()->getBaseData()->level = 1;  // one open slot
  setGold(1000);
  AttributeStoneData* old = gain(kCommonAttack, 60);
  ASSERT_TRUE(stones()->setStoneInSlot(old->haveId, 10100));
  AttributeStoneData* fresh = gain(kCommonAttack);
  RaceAttributeTrainLayer* screen = open<RaceAttributeTrainLayer>();
  EXPECT_TRUE(screen->hasNoFreeSlot());
  StoneBag* bag = screen->getStoneBag();
  bag->tapIcon(viewOf(bag, fresh), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  screen->getTrainButton()->activate();
  EXPECT_EQ(tipsOnScene(), 1) << "no row chosen: dialog 5192463";
  EXPECT_EQ(fresh->pos, 0);
  EXPECT_EQ(GameController::getInstance()->getGold(1), 1000);

  screen->getSlotItems()[1]->activate();  // a closed row cannot be chosen
  EXPECT_FALSE(screen->getSlotItems()[1]->isSelected());
  screen->getSlotItems()[0]->activate();
  EXPECT_TRUE(screen->getSlotItems()[0]->isSelected());
  // The stone is found again by this number after the dialog, in case the exchange leaves the
  // earlier pointer out of date.
  const int uid = fresh->haveId;
  screen->getTrainButton()->activate();
  // The first tip is still on the scene, so the question makes two.
  EXPECT_EQ(tipsOnScene(), 2) << "a chosen row asks first (5192464)";
  EXPECT_EQ(stones()->getStoneByUid(uid)->pos, 0);

  // Keeps the last match, which among children of the same order is the one added last: the
  // question and not the earlier tip.
  TipsLayer* ask = nullptr;
  for (Node* child : scene->getChildren()) {
    if (auto* tips = dynamic_cast<TipsLayer*>(child)) ask = tips;
  }
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(ask->confirmCallback);
  const int oldUid = old->haveId;
  // Runs what the dialog's confirm button would run, without looking for the button on the screen.
  ask->confirmCallback();
  AttributeStoneData* trained = stones()->getStoneByUid(uid);
  ASSERT_NE(trained, nullptr);
  EXPECT_EQ(trained->pos, 10100) << "the chosen slot";
  // The new stone had none of its own, so it ends with 0 + 60.
  EXPECT_EQ(trained->exp, 60) << "the replaced stone's experience passes on";
  EXPECT_EQ(stones()->getStoneByUid(oldUid), nullptr) << "the replaced stone is gone";
  EXPECT_EQ(GameController::getInstance()->getGold(1), 1000 - RaceAttributeTrainLayer::costOf(1));
}

// A row is chosen only to replace its stone. While an open slot is empty the stone goes there by
// itself, and the tap on a row must leave it unselected.
TEST_F(StoneScreens, ARowIsNotChosenWhileAnOpenSlotIsEmpty)
{
  HeroManager::getInstance()->getBaseData()->level = 7;  // slots 0 and 1 open, both empty
  RaceAttributeTrainLayer* screen = open<RaceAttributeTrainLayer>();
  ASSERT_EQ(screen->getSlotItems().size(), 4u);
  EXPECT_FALSE(screen->hasNoFreeSlot());
  screen->getSlotItems()[0]->activate();
  EXPECT_FALSE(screen->getSlotItems()[0]->isSelected());
}

TEST_F(StoneScreens, TrainingWithoutEnoughGoldStillTrainsAndEmptiesThePurse)
{
  // One less than the 300 a rarity 3 stone costs.
  setGold(299);
  AttributeStoneData* rare = gain(kRareAttack);
  RaceAttributeTrainLayer* screen = open<RaceAttributeTrainLayer>();
  StoneBag* bag = screen->getStoneBag();
  bag->tapIcon(viewOf(bag, rare), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  screen->getTrainButton()->activate();
  EXPECT_EQ(rare->pos, 10100) << "no balance check";
  EXPECT_EQ(GameController::getInstance()->getGold(1), 0) << "300 asked of 299: the purse stops at 0";
  EXPECT_EQ(tipsOnScene(), 0);
}

// Repeats the setup in one language for each parameter and adds the comparison of a screen with
// its check.
class StoneScreenLanguages : public StoneScreens, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale comes first, then the loaded strings are dropped, then the base setup runs: a
    // text read before that would still be in the former language.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    StoneScreens::SetUp();
  }
  void TearDown() override
  {
    // The strings are dropped once more, so that the next test does not inherit this language.
    StoneScreens::TearDown();
    LocalString::reset();
  }
  void check(const std::string& name)
  {
    // An overlap of a label and a button counts against the screen unless it is listed here with
    // its reason.
    cocos2d::testing::ScreenCheck::Expect expect;
    // The filter's words hang from its arrow, across the filter button they name.
    expect.labelsOverButtons = {{"StoneFilterCaption", "StoneFilter", "the caption is laid on the arrow beside the filter button"}};
    test_support::checkShot(driver, name, GetParam().code, 10, expect);
  }
  // Built with the fixture, so it is there before SetUp and outlives TearDown.
  AppDelegate app;
};

TEST_P(StoneScreenLanguages, BothScreensPassTheScreenCheck)
{
  setGold(12345);
  AttributeStoneData* main = gain(kCommonAttack, 30);
  // Kinds 1002 to 1012 run from rarity 1 to rarity 4, which gives the grid several looks and more
  // than one row.
  for (int id = 1002; id <= 1012; ++id) gain(id);
  // Rarity 2 reaches level 2 at 100, so 120 shows a slotted stone above its first level.
  AttributeStoneData* slotted = gain(1004, 120);
  ASSERT_TRUE(stones()->setStoneInSlot(slotted->haveId, 10101));
  {
    AttributeStoneLayer* screen = open<AttributeStoneLayer>();
    check("stone_devour_empty");
    StoneBag* bag = screen->getStoneBag();
    bag->tapIcon(viewOf(bag, main), StoneBag::UPGRADE_MAIN);
    bag->getPutInButton()->activate();
    bag->tapIcon(bag->getViews().front(), StoneBag::UPGRADE_MATERIAL);
    check("stone_devour_materials");
    bag->getFilterButton()->activate();
    check("stone_devour_filter");
    // Removed so that the training screen is checked alone on the scene. Nothing was devoured, so
    // the main stone can be used again below.
    screen->removeFromParent();
  }
  RaceAttributeTrainLayer* screen = open<RaceAttributeTrainLayer>();
  StoneBag* bag = screen->getStoneBag();
  bag->tapIcon(viewOf(bag, main), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  check("race_training");
}


}  // namespace

namespace {

class RaceDetails : public StoneScreens {
 protected:
  // The details layer still on the scene, or null once it has closed itself. The layer is not
  // handed the scene when it opens, so it is searched for among the children.
  RaceAttributesDetailsLayer* details() const
  {
    for (Node* child : scene->getChildren()) {
      if (auto* layer = dynamic_cast<RaceAttributesDetailsLayer*>(child)) return layer;
    }
    return nullptr;
  }
};

// The facings do not turn in number order but go 0, 2, 1, 3 and back to 0. A number outside the
// four has no next facing and gives -1.
TEST_F(RaceDetails, TheArrowsTurnTheFigureRound)
{
  const int cycle[] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RaceFigurePanel::nextFacing(cycle[i]), cycle[(i + 1) % 4]);
  EXPECT_EQ(RaceFigurePanel::nextFacing(7), -1);
  RaceAttributesDetailsLayer* layer = RaceAttributesDetailsLayer::openForRaceInUse();
  ASSERT_NE(layer, nullptr);
  // The cast holds because the fixture installs Hero as the maker of display figures.
  auto* figure = dynamic_cast<Hero*>(layer->getBackground()->getChildByName("RaceFigure"));
  ASSERT_NE(figure, nullptr);
  const int first = figure->getDirection();
  MenuItem* left = nullptr;
  // Each arrow sits inside a child of the board and is named after its picture.
  for (Node* child : layer->getBackground()->getChildren()) {
    if (Node* item = child->getChildByName("ui_arrow_left.png")) left = dynamic_cast<MenuItem*>(item);
  }
  ASSERT_NE(left, nullptr);
  left->activate();
  EXPECT_NE(figure->getDirection(), first);
  // Three more steps after the one above make the full round of four.
  for (int i = 0; i < 3; ++i) left->activate();
  EXPECT_EQ(figure->getDirection(), first) << "four steps come round";
}

// Without a figure the turn arrows do nothing, not even click.
TEST_F(RaceDetails, WithoutAFigureTheArrowsStayQuiet)
{
  // The panel is built here without its layer, so the frames its arrows use are loaded by hand.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("race.plist");
  HeroFigure::setDisplayMaker([](RaceData*, float) -> HeroFigure* { return nullptr; });
  Node* board = Node::create();
  // No figure comes back, but the arrows are still put on the board, as the loop below requires.
  EXPECT_EQ(RaceFigurePanel::addFigure(board, nullptr), nullptr);
  // The maker is shared by the whole program, so the usual one is put back before going on.
  Hero::installAsDisplayFigures();
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  for (const char* frame : {"ui_arrow_left.png", "ui_arrow_right.png"}) {
    MenuItem* arrow = nullptr;
    for (Node* child : board->getChildren()) {
      if (Node* item = child->getChildByName(frame)) arrow = dynamic_cast<MenuItem*>(item);
    }
    ASSERT_NE(arrow, nullptr) << frame;
    arrow->activate();
  }
  // The listener writes into a local vector, so it must be gone before the test returns.
  SoundController::setRequestListener({});
  EXPECT_TRUE(sounds.empty());
}

// The figure's arrows and the three rating bars stand as on the recruit view; each bar shows its
// rating of the race.
TEST_F(RaceDetails, TheArrowsAndRatingsStandAsOnTheRecruitView)
{
  RaceAttributesDetailsLayer* layer = RaceAttributesDetailsLayer::openForRaceInUse();
  ASSERT_NE(layer, nullptr);
  std::vector<Vec2> arrows;
  std::vector<Vec2> ratings;
  std::vector<float> percentages;
  for (Node* child : layer->getBackground()->getChildren()) {
    // Children are visited in the order they were added, so the lists compared below also fix that
    // order: left arrow before right, and attack, survival, function for the bars.
    if (child->getChildByName("ui_arrow_left.png") || child->getChildByName("ui_arrow_right.png")) arrows.push_back(child->getPosition());
    if (auto* bar = dynamic_cast<ProgressTimer*>(child->getChildByName("RatingBar"))) {
      ratings.push_back(child->getPosition());
      percentages.push_back(bar->getPercentage());
    }
  }
  EXPECT_EQ(arrows, (std::vector<Vec2>{Vec2(68, 477), Vec2(238, 472)}));
  Node* figure = layer->getBackground()->getChildByName("RaceFigure");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->getPosition(), Vec2(158, 436));
  EXPECT_EQ(ratings, (std::vector<Vec2>{Vec2(274, 518), Vec2(274, 468), Vec2(274, 418)}));
  const RaceData race = AttributeStoneManager::raceInUse();
  // A rating is used as the bar's percentage as it stands, without scaling.
  EXPECT_EQ(percentages, (std::vector<float>{race.attackRating, race.survivalRating, race.functionRating}));
}

TEST_F(RaceDetails, SlotsShowTheirStoneOrTheirLevelAndOnlyATapOutsideCloses)
{
  HeroManager::getInstance()->getBaseData()->level = 6;  // the default race opens at 1, 5, 10, 20
  AttributeStoneData* stone = gain(kCommonAttack);
  ASSERT_TRUE(stones()->setStoneInSlot(stone->haveId, 10100));
  RaceAttributesDetailsLayer* layer = RaceAttributesDetailsLayer::openForRaceInUse();
  const Size board = layer->getBackground()->getContentSize();
  Label* title = nullptr;
  for (Node* child : layer->getBackground()->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    if (label && label->getString() == LocalString::getLocalString("5192467")) title = label;
  }
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getColor(), Color3B(54, 41, 10));
  EXPECT_EQ(title->getPosition(), Vec2(board.width / 2, board.height - 78));
  EXPECT_FLOAT_EQ(title->getScale(), 0.75f);
  std::vector<std::string> rows;
  std::vector<float> heights;
  for (Node* child : layer->getBackground()->getChildren()) {
    // The slot texts are picked by name, since the board holds other labels too.
    if (child->getName() != "SlotText") continue;
    rows.push_back(static_cast<Label*>(child)->getString());
    heights.push_back(child->getPositionY());
    EXPECT_FLOAT_EQ(child->getScale(), 0.67f);
    EXPECT_EQ(child->getColor(), Color3B(75, 56, 7));
    EXPECT_FLOAT_EQ(child->getPositionX(), board.width / 2);
  }
  // The text a closed slot must show, built from the same string and level text as on the training
  // screen.
  const auto closed = [](int level) {
    return SafeFormat::fill(LocalString::getLocalString("5192465"), {StoneView::levelText(level)});
  };
  // Slot 0 holds the stone (attack 4 at level 1), slot 1 is open and empty, slots 2 and 3 are closed.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[0].find('4'), std::string::npos) << rows[0];
  EXPECT_EQ(rows[1], closed(10));
  EXPECT_EQ(rows[2], closed(20));
  // The rows stand 62 apart: 340, 278, 216, 154. The step at 278 belongs to slot 1, which is open
  // and empty and so has no text, yet keeps its place.
  EXPECT_EQ(heights, (std::vector<float>{340, 216, 154}));

  const Vec2 outside(5, 5);
  // Both ends lie outside the board, so only the movement of 10 points can keep the layer open.
  driver.touchDown(outside);
  driver.touchMove(outside + Vec2(10, 0));
  driver.touchUp(outside + Vec2(10, 0));
  EXPECT_EQ(details(), layer) << "a drag does not close it";
  driver.tap(Vec2(Director::getInstance()->getWinSize() / 2));
  EXPECT_EQ(details(), layer) << "a tap on the board does not close it";
  driver.tap(outside);
  EXPECT_EQ(details(), nullptr);
}

// At level 6 this shows each state of a slot at once: slot 0 open and empty, slot 1 filled, slots
// 2 and 3 closed.
TEST_P(StoneScreenLanguages, TheRaceDetailsPassTheScreenCheck)
{
  HeroManager::getInstance()->getBaseData()->level = 6;
  AttributeStoneData* stone = gain(kRareAttack);
  ASSERT_TRUE(stones()->setStoneInSlot(stone->haveId, 10101));
  ASSERT_NE(RaceAttributesDetailsLayer::openForRaceInUse(), nullptr);
  check("race_details");
}

}  // namespace

namespace {
// Each parameterised test above runs once for every language in the list.
INSTANTIATE_TEST_SUITE_P(Languages, StoneScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));
}  // namespace
