// The pet screen's host and its equipment page: tabs and the back key, dragging pet equipment on
// and off the pet (also the fourth part), taps, and destroy mode.
#include "PetScreensSupport.h"

#include "actors/FightScene.h"
#include "actors/HeroStatusBar.h"
#include "actors/Hero.h"
#include "data/DataController.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameStatusLayer.h"
#include "bag/BagRootLayer.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsDetailBox.h"
#include "pets/CherubDataManager.h"
#include "pets/PetEquipLayer.h"
#include "pets/PetPanel.h"
#include "pets/PetRootLayer.h"
#include "pets/PetSkillLayer.h"
#include "state/GameController.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <map>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace pettest;
USING_NS_CC;

namespace {

// Ids of the guides on the destroy button and the cherub button. The guide case sets their
// finished flags by these ids and compares them with what the page hands to GuideHooks, so they
// have to match the ids the page uses.
constexpr int kDestroyGuideId = 1000018;
constexpr int kCherubGuideId = 1000073;

// Counts how often a screen reports that it closed. The fixture holds one listener for the whole
// test, so the count adds up over every screen opened with open(), while a screen created with a
// null listener leaves it unchanged.
class Listener : public PetRootLayerListener {
 public:
  void petRootLayerDidClose() override { ++closed; }
  int closed = 0;
};

// Opens the pet screen on the test scene and drives it with real touches at positions computed
// from the views. The helpers build on each other: open() sets root and page, bagView() and
// panelView() look goods up on that page, pointOf() turns the result into a touch point, and
// drag() and tap() play the touches. So open() comes first in each case, and again after a screen
// has been removed, because the two pointers do not own what they point to.
class PetEquipPage : public PetScreenTest {
 protected:
  // Puts a new PetRootLayer on the scene and runs two frames before reading the equipment page,
  // which has to exist by then. It does not remove an earlier screen: a case that opens several
  // times clears the scene itself first, and afterwards root and page refer to the newest screen.
  void open()
  {
    root = PetRootLayer::create(&listener);
    ASSERT_NE(root, nullptr);
    scene->addChild(root, PetRootLayer::kTownZOrder);
    driver.step(2);
    page = root->getEquipPage();
    ASSERT_NE(page, nullptr);
  }
  // Finds the view by the goods' have id, not by pointer. Null means the bag box holds no view for
  // it, for example because the goods is worn or lies on another bag page; several cases rely on
  // that null as proof that goods left the bag.
  GoodsView* bagView(GoodsData* goods) const
  {
    for (GoodsView* view : page->getBagBox()->getAdapter()) {
      if (view->getGoodsData()->getHaveId() == goods->getHaveId()) return view;
    }
    return nullptr;
  }
  GoodsView* panelView(GoodsData* goods) const
  {
    for (GoodsView* view : page->getPetPanel()->getAdapter()) {
      // The view must also have a parent: one still in the adapter but taken off the panel does
      // not count as shown.
      if (view->getGoodsData()->getHaveId() == goods->getHaveId() && view->getParent()) return view;
    }
    return nullptr;
  }
  // Asks the panel first, so the same call gives the place on the pet while the goods is worn and
  // the place in the bag once it is back. Bag views are placed relative to the box, hence the sum
  // of both positions. Goods shown in neither place fail the test and yield the zero point, so
  // turn to the right bag page before calling it.
  Vec2 pointOf(GoodsData* goods) const
  {
    if (GoodsView* worn = panelView(goods)) return worldOf(worn);
    GoodsView* view = bagView(goods);
    EXPECT_NE(view, nullptr);
    return view ? page->getBagBox()->getPosition() + view->getPosition() : Vec2::ZERO;
  }
  // The middle of the panel's line, which serves both as the drop target for equipping and as the
  // tap on the pet that ends destroy mode.
  Vec2 panelPoint() const { return page->getPetPanel()->getPosition() + page->getPetPanel()->getLine()->getPosition(); }
  // The first move goes 20 points straight up because only vertical travel of more than 12 points
  // lifts the goods. Without it, a target lying mostly sideways might never start the drag. The
  // second move then carries the goods to the target, where it is released.
  void drag(const Vec2& from, const Vec2& to)
  {
    driver.touchDown(from);
    driver.touchMove(from + Vec2(0, 20));
    driver.touchMove(to);
    driver.touchUp(to);
    driver.step(1);
  }
  // Presses and releases at one point with no move between, so the travel is zero and stays within
  // the 10 points a tap allows. Three frames then let the page react.
  void tap(const Vec2& at)
  {
    driver.touchDown(at);
    driver.touchUp(at);
    driver.step(3);
  }
  // Reads the saved rows rather than the objects in memory, so it proves that wearing was written
  // to the database. It counts by have id alone, whoever wears the goods; check the wearer with
  // getWearerId().
  static int wornByFox(int haveId)
  {
    return queryInt("select count(*) from equip_wear where have_id = " + std::to_string(haveId));
  }

  Listener listener;
  // Both are plain pointers into the scene and are replaced by open(). A case that compares an old
  // page with a new one must retain the old page itself.
  PetRootLayer* root = nullptr;
  PetEquipLayer* page = nullptr;
};

TEST_F(PetEquipPage, TheScreenOpensOnTheEquipmentPageAndTheTabsRebuildTheirPage)
{
  open();
  EXPECT_FALSE(root->getEquipTab()->isEnabled()) << "the open tab shows its disabled look";
  EXPECT_TRUE(root->getSkillTab()->isEnabled());
  // Held, so a rebuilt page cannot reuse its address.
  page->retain();
  // Plays the end of the entry once more by hand. The equipment page has to be the same object and
  // still attached, so this call may neither add a page nor rebuild the one there.
  root->onEnterTransitionDidFinish();
  EXPECT_EQ(root->getEquipPage(), page) << "a second entry adds no second page";
  EXPECT_EQ(page->getParent(), root) << "nor rebuilds the first";
  page->release();

  ASSERT_TRUE(press("PetTabSkill"));
  PetSkillLayer* first = root->getSkillPage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(root->getEquipPage(), nullptr);
  first->retain();
  // Asks for the page that is already open. Unlike the repeated entry above, this does rebuild: a
  // new skill page appears and the old one, alive only through the retain, has lost its parent.
  root->showPage(PetRootLayer::kSkillPage);
  EXPECT_NE(root->getSkillPage(), first);
  EXPECT_EQ(first->getParent(), nullptr) << "the old page is gone first";
  first->release();
  root->showPage(7);
  EXPECT_NE(root->getSkillPage(), nullptr) << "an unknown page changes nothing";
}

// The fox stands at 1.2 on the panel, every other pet at 1.4.
TEST_F(PetEquipPage, TheFoxStandsSmallerThanTheOtherPets)
{
  for (const auto& [petId, scale] : {std::pair{kFox, 1.2f}, std::pair{kSpirit, 1.4f}, std::pair{104, 1.4f}}) {
    SCOPED_TRACE(petId);
    // The fox is already owned from SetUp, so only the other pets are obtained here.
    if (!pets()->getPetById(petId)) {
      ASSERT_NE(pets()->obtainPet(petId, false), nullptr);
    }
    // The page shows the pet at war, so each pet is sent there before opening. One that already
    // is, as the fox is in the first round, is left alone because the call toggles.
    if (pets()->getBattlePet() != pets()->getPetById(petId)) pets()->toggleBattlePet(pets()->getPetById(petId), true);
    ASSERT_EQ(pets()->getBattlePet(), pets()->getPetById(petId));
    // A copy of the list, because removing a child changes the scene's own list during the walk.
    // The copy also keeps the nodes alive until the loop is done.
    const Vector<Node*> shownBefore = scene->getChildren();
    for (Node* child : shownBefore) child->removeFromParent();
    open();
    Pet* shown = page->getShownPet();
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->getScale(), scale);
  }
}

// Pet 106 stands 35 points lower on the panel than any other pet.
TEST_F(PetEquipPage, PetOneOSixStandsThirtyFiveLowerThanThePetsBesideIt)
{
  // Taken by value so that it still holds the old list after setPetList(), and put back at the end
  // so that later cases do not meet the added pet.
  const cocos2d::ValueMap kept = pets()->getPetListValues();
  const cocos2d::ValueMap* fox = pets()->getPetEntry(kFox);
  ASSERT_NE(fox, nullptr);
  cocos2d::ValueMap list = kept;
  // Pet 106 gets a copy of the fox's own entry. Both then have the same table values, and a
  // difference in height on the panel comes from the id.
  list["106"] = cocos2d::Value(*fox);
  pets()->setPetList(list);
  ASSERT_NE(pets()->obtainPet(106, false), nullptr);
  // Each round opens a new page, so the positions are kept by value and compared only after both
  // pets have been shown.
  std::map<int, Vec2> places;
  for (const int petId : {kFox, 106}) {
    SCOPED_TRACE(petId);
    if (pets()->getBattlePet() != pets()->getPetById(petId)) pets()->toggleBattlePet(pets()->getPetById(petId), true);
    ASSERT_EQ(pets()->getBattlePet(), pets()->getPetById(petId));
    const Vector<Node*> shownBefore = scene->getChildren();
    for (Node* child : shownBefore) child->removeFromParent();
    open();
    Pet* shown = page->getShownPet();
    ASSERT_NE(shown, nullptr);
    places[petId] = shown->getPosition();
  }
  EXPECT_FLOAT_EQ(places[106].x, places[kFox].x);
  EXPECT_FLOAT_EQ(places[106].y, places[kFox].y - 35);
  pets()->setPetList(kept);
}

// Opens both screens together and checks their tabs against one formula. The bag fills all its tab
// places, while the pet screen's two tabs take the first two places of the same row of four, each
// screen using its own tab width.
TEST_F(PetEquipPage, TheBagAndThePetScreensLayTheirTabsInTheSameFourPlaces)
{
  open();
  BagRootLayer* bag = BagRootLayer::openOn(scene, nullptr, BagRootLayer::kTownZOrder);
  ASSERT_NE(bag, nullptr);
  driver.step(1);
  const float width = Director::getInstance()->getWinSize().width;
  // Four places of a tab's width, 3 points apart, centred in the strip left of the back button
  // (which the strip overlaps by 7 points); the back button ends at the right edge.
  auto place = [width](const Menu* back, float tab, int i) {
    const float backWidth = back->getChildren().at(0)->getContentSize().width;
    // With a width of 640, a back button of 107 and tabs of 130, the strip's middle is (640 - 107
    // + 7) / 2 = 270 and the row is 4 * 130 + 9 = 529 wide. It starts at 270 - 264.5 = 5.5, so the
    // first tab is centred at 70.5 and the second at 70.5 + 133 = 203.5.
    const float start = (width - backWidth + 7) / 2 - (4 * tab + 3 * 3.0f) / 2;
    return start + tab / 2 + i * (tab + 3.0f);
  };
  const float bagTab = bag->getTabItem(0)->getContentSize().width;
  for (int i = 0; i < BagRootLayer::kTabCount; ++i) {
    EXPECT_FLOAT_EQ(bag->getTabMenu(i)->getPositionX(), place(bag->getBackMenu(), bagTab, i)) << "bag tab " << i;
  }
  const float petTab = root->getEquipTab()->getContentSize().width;
  // The position is read from the menu around the tab, since that is what gets placed; the width
  // comes from the tab item inside it.
  EXPECT_FLOAT_EQ(root->getEquipTab()->getParent()->getPositionX(), place(root->getBackMenu(), petTab, 0));
  EXPECT_FLOAT_EQ(root->getSkillTab()->getParent()->getPositionX(), place(root->getBackMenu(), petTab, 1));
  for (const Menu* back : {bag->getBackMenu(), root->getBackMenu()}) {
    EXPECT_FLOAT_EQ(back->getPositionX() + back->getChildren().at(0)->getContentSize().width / 2, width);
  }
  bag->removeFromParent();
}

// One key has two meanings depending on the state: in destroy mode it only ends that mode, and the
// listener hears nothing; outside it, the key closes the screen and tells the listener once. The
// pressed order therefore matters.
TEST_F(PetEquipPage, TheBackKeyFirstLeavesDestroyModeThenCloses)
{
  open();
  page->enterDestroyMode();
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_FALSE(page->isDestroyMode());
  EXPECT_EQ(listener.closed, 0);
  EXPECT_NE(driver.findNode("PetRootLayer"), nullptr);
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_EQ(listener.closed, 1);
  EXPECT_EQ(driver.findNode("PetRootLayer"), nullptr);

  // Without a listener the screen still goes.
  auto* alone = PetRootLayer::create(nullptr);
  scene->addChild(alone);
  driver.step(1);
  alone->close();
  EXPECT_EQ(driver.findNode("PetRootLayer"), nullptr);
}

// The back button tells the listener and then refreshes the hero's status bar; without a
// listener the bar is refreshed all the same.
TEST_F(PetEquipPage, ClosingRefreshesTheStatusBarWithOrWithoutAListener)
{
  struct CountingBar : HeroStatusBar {
    void refreshAll() override { ++refreshed; }
    int refreshed = 0;
  } bar;
  // The bar installed before is remembered and put back at the end. The counting bar lives on this
  // test's stack, so it must not stay installed once the test returns; the sound listener, which
  // refers to a local vector, is cleared for the same reason.
  HeroStatusBar* before = &HeroStatusBar::get();
  HeroStatusBar::install(&bar);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  open();
  ASSERT_TRUE(press("PetBackButton"));
  EXPECT_EQ(listener.closed, 1);
  EXPECT_EQ(bar.refreshed, 1);
  // Exactly one sound request is expected up to here, from the press itself. Opening the screen
  // must not ask for any, as the listener was already set by then.
  EXPECT_EQ(sounds, std::vector<int>{140});
  EXPECT_EQ(driver.findNode("PetRootLayer"), nullptr);

  auto* alone = PetRootLayer::create(nullptr);
  ASSERT_NE(alone, nullptr);
  scene->addChild(alone, PetRootLayer::kTownZOrder);
  driver.step(2);
  ASSERT_TRUE(press("PetBackButton"));
  // The count runs on from the first close, so two means one refresh for each press and not two
  // for the second.
  EXPECT_EQ(bar.refreshed, 2);
  EXPECT_EQ(driver.findNode("PetRootLayer"), nullptr);
  SoundController::setRequestListener({});
  HeroStatusBar::install(before);
}

// Follows one collar from the bag to the fox and back, checking the object, the saved row and the
// views after each drop. The sword is the counterpart: it is greyed on this page, and dropping it
// on the pet leaves it unworn.
TEST_F(PetEquipPage, DraggingPetEquipmentPutsItOnTheFoxAndBackIntoTheBag)
{
  GoodsData* collar = add(kCollar);
  GoodsData* sword = add(bagtest::kSword);
  open();
  ASSERT_NE(bagView(sword), nullptr);
  ASSERT_NE(bagView(collar), nullptr);
  EXPECT_TRUE(bagView(sword)->isDisable()) << "hero equipment is greyed on the pet page";
  EXPECT_FALSE(bagView(collar)->isDisable());
  drag(pointOf(collar), panelPoint());
  ASSERT_TRUE(collar->isWorn());
  EXPECT_EQ(collar->getWearerId(), kFox);
  EXPECT_EQ(wornByFox(collar->getHaveId()), 1) << "the worn list is saved at once";
  GoodsView* worn = panelView(collar);
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->getName(), "equip1") << "a collar (part 11) sits on the amulet frame";
  EXPECT_EQ(bagView(collar), nullptr);
  EXPECT_NE(page->getSelectEffect(), nullptr);

  // Hero equipment dropped on the pet goes back.
  drag(pointOf(sword), panelPoint());
  EXPECT_FALSE(sword->isWorn());

  // The collar is worn now, so pointOf() gives its place on the panel and the drag starts from the
  // pet.
  drag(pointOf(collar), page->getBagBox()->getPosition());
  EXPECT_FALSE(collar->isWorn());
  EXPECT_EQ(wornByFox(collar->getHaveId()), 0);
  EXPECT_NE(bagView(collar), nullptr);
}

// Two limits work side by side: vertical travel above 12 points lifts the goods, and a release
// within 10 points of the start counts as a tap. A release at 11 points falls between them and
// does nothing, which is why the case tries 11 and 13 points besides the sideways move.
TEST_F(PetEquipPage, OnlyVerticalTravelDragsAndATouchStaysATapUpToTenPoints)
{
  GoodsData* collar = add(kCollar);
  open();
  const Vec2 at = pointOf(collar);
  GoodsView* view = bagView(collar);
  ASSERT_NE(view, nullptr);
  const Vec2 home = view->getPosition();

  // Sideways and back: no drag, and the touch ends as a tap.
  driver.touchDown(at);
  driver.touchMove(at + Vec2(40, 0));
  EXPECT_EQ(view->getPosition(), home) << "a sideways move never lifts the goods";
  // The finger returns to its start before the release. The 40 points in between do not spoil the
  // tap, because no drag began.
  driver.touchMove(at);
  driver.touchUp(at);
  driver.step(1);
  EXPECT_NE(page->getSelectEffect(), nullptr) << "a tap selects";
  EXPECT_FALSE(collar->isWorn());

  // 11 points up: still no drag, but no tap either. Held, so a new effect cannot take its address.
  Node* selected = page->getSelectEffect();
  ASSERT_NE(selected, nullptr);
  selected->retain();
  driver.touchDown(at);
  driver.touchMove(at + Vec2(0, 11));
  EXPECT_EQ(view->getPosition(), home) << "12 points or less do not drag";
  driver.touchUp(at + Vec2(0, 11));
  driver.step(1);
  EXPECT_EQ(page->getSelectEffect(), selected) << "more than 10 points is no tap";
  selected->release();

  // 13 points up: the goods follows the finger.
  driver.touchDown(at);
  driver.touchMove(at + Vec2(0, 13));
  // The goods has left its place, but the release is still over the bag, so the collar ends
  // unworn.
  EXPECT_NE(view->getPosition(), home);
  driver.touchUp(at + Vec2(0, 13));
  driver.step(1);
  EXPECT_FALSE(collar->isWorn());
}

// A full bag: the destroy button's guide, then the cherub button's, then the bag's page to buy,
// one after the other; with room only the cherub button's.
TEST_F(PetEquipPage, AFullBagGuidesToDestroyThenToTheCherubsThenToABagPage)
{
  std::vector<int> shown;
  std::function<void()> finish;
  // The novice hook gets only an id and a place, while the finishing hook also gets a callback to
  // run when the player is done. Both write to one list, which therefore shows the order across
  // the two kinds; the callback is kept so that the test decides when a guide ends.
  GuideHooks::setNoviceGuide([&shown](int id, const Vec2&) { shown.push_back(id); });
  GuideHooks::setFinishingGuide([&](int id, const Vec2&, std::function<void()> done) {
    shown.push_back(id);
    finish = std::move(done);
  });
  // Removes the last screen, forgets what was recorded and sets the finished flags, all before
  // open(), since opening the page is what starts the guides. The guide for buying a page is reset
  // each time so that it can appear at the end of the chain.
  auto openFresh = [&](bool destroyDone, bool cherubDone) {
    if (root) root->removeFromParent();
    driver.step(1);
    shown.clear();
    finish = nullptr;
    DataController::setIsFinishGuide(kDestroyGuideId, destroyDone);
    DataController::setIsFinishGuide(kCherubGuideId, cherubDone);
    DataController::setIsFinishGuide(BagBox::kBuyPageGuide, false);
    open();
  };
  openFresh(false, false);
  EXPECT_EQ(shown, std::vector<int>{kCherubGuideId}) << "room in the bag";

  // One page owned: the second is the page to buy.
  GameController::getInstance()->setBagPageCount(1);
  // The limit of 200 ends the loop even if the bag never reports full; the assertion after it then
  // tells the two outcomes apart.
  for (int i = 0; i < 200 && !goodsModel()->isBagFull(); ++i) add(bagtest::kSword);
  ASSERT_TRUE(goodsModel()->isBagFull());
  openFresh(false, false);
  ASSERT_EQ(shown, std::vector<int>{kDestroyGuideId}) << "one guide at a time";
  ASSERT_TRUE(finish);
  // The callback is moved out and the variable emptied before the call. Running it shows the next
  // guide, which may store a new callback in the same variable; clearing it afterwards would throw
  // that one away and break the next step.
  std::exchange(finish, nullptr)();
  ASSERT_EQ(shown, (std::vector<int>{kDestroyGuideId, kCherubGuideId}));
  ASSERT_TRUE(finish);
  std::exchange(finish, nullptr)();
  EXPECT_EQ(shown, (std::vector<int>{kDestroyGuideId, kCherubGuideId, BagBox::kBuyPageGuide}));

  // With the destroy guide already finished the chain starts one step later, at the cherub button,
  // and still ends with the page to buy.
  openFresh(true, false);
  ASSERT_EQ(shown, std::vector<int>{kCherubGuideId});
  ASSERT_TRUE(finish);
  std::exchange(finish, nullptr)();
  EXPECT_EQ(shown, (std::vector<int>{kCherubGuideId, BagBox::kBuyPageGuide}));

  openFresh(true, true);
  EXPECT_TRUE(shown.empty()) << "both steps done: not even the page to buy";
  GuideHooks::setNoviceGuide({});
  GuideHooks::setFinishingGuide({});
}

// Presses the button twice. With no cherub owned it shows a text and opens nothing; with one owned
// it opens the cherub panel. A cherub sent to war there reaches the shown pet only when the panel
// closes, so the pet is checked both before and after closing.
TEST_F(PetEquipPage, TheCherubButtonNeedsACherubAndTheShownPetTakesTheNewBattleCherub)
{
  open();
  ASSERT_NE(page->getCherubMenu(), nullptr);
  const Vec2 button = worldOf(page->getCherubMenu()->getChildren().at(0));
  tap(button);
  EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("5192221"))) << "no cherub owned";
  EXPECT_EQ(driver.findNode("CherubLayer"), nullptr);
  for (Node* tips : scene->getChildren()) {
    if (dynamic_cast<TipsLayer*>(tips)) tips->removeFromParent();
  }
  driver.step(1);

  CherubData* cherub = CherubDataManager::getInstance()->addCherub(1);
  ASSERT_NE(cherub, nullptr);
  // Below the panel, as the town's own layer holds the pet screen.
  root->setLocalZOrder(0);
  tap(button);
  Node* panel = driver.findNode("CherubLayer");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(CherubDataManager::getInstance()->setGotoWar(cherub->haveId, CherubDataManager::kSendToBattle));
  Pet* shown = page->getShownPet();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getChildByName("cherub_side"), nullptr) << "not before the panel closes";
  // Taps near the bottom edge of the screen, in the middle, which closes the cherub panel.
  tap(Vec2(Director::getInstance()->getWinSize().width / 2, 10));
  EXPECT_EQ(driver.findNode("CherubLayer"), nullptr);
  EXPECT_NE(shown->getChildByName("cherub_side"), nullptr) << "the slot-one cherub beside the pet";
}

// Here the cherub goes to war before the page exists, so the page has to place it while building
// the pet, without the cherub panel ever closing.
TEST_F(PetEquipPage, ACherubAlreadyAtWarStandsBesideTheShownPetWhenThePageOpens)
{
  CherubData* cherub = CherubDataManager::getInstance()->addCherub(1);
  ASSERT_NE(cherub, nullptr);
  ASSERT_TRUE(CherubDataManager::getInstance()->setGotoWar(cherub->haveId, CherubDataManager::kSendToBattle));
  open();
  Pet* shown = page->getShownPet();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown->getChildByName("cherub_side"), nullptr);
}

// Runs the same steps for three hero states. Fighting and escaping lock the page: the collar is
// greyed, the drag does nothing and the cherub button refuses. A dead hero is the opposite case,
// in which the collar can be put on and taken off, so a page that locked for every hero would
// fail.
TEST_F(PetEquipPage, AHeroFightingOrEscapingLocksThePetsEquipment)
{
  GoodsData* collar = add(kCollar);
  for (const int status : {Hero::kFighting, Hero::kEscaping, Hero::kDead}) {
    SCOPED_TRACE(status);
    Hero* fighter = Hero::createForDisplay(nullptr, 1.0f);
    // Held for the whole round so that the hero outlives the frames stepped below. FightScene is
    // told to let go of it before the matching release.
    fighter->retain();
    FightScene::setHero(fighter);
    // The state is set before open(), because the page and its bag views are built from it.
    fighter->setStatus(status);
    open();
    const bool locked = status != Hero::kDead;
    EXPECT_EQ(page->isPetLocked(), locked);
    ASSERT_NE(bagView(collar), nullptr);
    EXPECT_EQ(bagView(collar)->isDisable(), locked) << "pet equipment in the bag";
    drag(pointOf(collar), panelPoint());
    EXPECT_EQ(collar->isWorn(), !locked);
    if (collar->isWorn()) {
      ASSERT_NE(panelView(collar), nullptr);
      EXPECT_FALSE(panelView(collar)->isDisable());
      drag(pointOf(collar), page->getBagBox()->getPosition());
      EXPECT_FALSE(collar->isWorn());
    }
    // Locked, the cherub button says the pet cannot change now and opens nothing.
    if (locked) {
      tap(worldOf(page->getCherubMenu()->getChildren().at(0)));
      EXPECT_TRUE(sceneShowsText(LocalString::getLocalString("5192194")));
      EXPECT_EQ(driver.findNode("CherubLayer"), nullptr);
      for (Node* tips : scene->getChildren()) {
        if (dynamic_cast<TipsLayer*>(tips)) tips->removeFromParent();
      }
    }
    root->removeFromParent();
    driver.step(2);
    FightScene::setHero(nullptr);
    fighter->release();
  }
}

// Puts one piece for each of the four parts on the fox before opening, so the panel has to build
// all four views from goods already worn. The charm is then dragged back, which needs a view on
// the panel to grab.
TEST_F(PetEquipPage, EveryPetPartHasAFrameSoTheCharmIsSeenAndDragged)
{
  // Frame numbers do not follow part numbers: the hat (part 12) is on frame 0, the collar (part
  // 11) on frame 1, the vest (13) on 2 and the charm (14) on 3. The charm stays last, as the end
  // of the case takes it with back().
  const std::pair<int, const char*> parts[] = {{kHat, "equip0"}, {kCollar, "equip1"}, {kVest, "equip2"}, {kCharm, "equip3"}};
  std::vector<GoodsData*> goods;
  for (const auto& [id, frame] : parts) goods.push_back(add(id));
  for (GoodsData* each : goods) ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(each), kFox));
  open();
  for (size_t i = 0; i < goods.size(); ++i) {
    GoodsView* view = panelView(goods[i]);
    ASSERT_NE(view, nullptr) << parts[i].second;
    EXPECT_EQ(view->getName(), parts[i].second);
  }
  // The power sums the scores of what the fox wears.
  Vector<GoodsData*> all;
  for (GoodsData* each : goods) all.pushBack(each);
  EXPECT_EQ(page->getPetPanel()->getPower(), EquipmentManager::getGoodsScoreSum(all));
  GoodsData* charm = goods.back();
  drag(pointOf(charm), page->getBagBox()->getPosition());
  EXPECT_FALSE(charm->isWorn());
  EXPECT_NE(bagView(charm), nullptr);
}

// The same button starts destroy mode and confirms it. Taps in between add goods to the selection
// or take them out again, and the state switches between empty and marked accordingly. Each way
// out is tried: confirming with goods marked, confirming with none, and tapping the pet.
TEST_F(PetEquipPage, DestroyModeSelectsAcrossTapsAndDestroysWholeStacks)
{
  GoodsData* potions = add(bagtest::kPotion, 4);
  GoodsData* collar = add(kCollar);
  GoodsData* locked = add(kHat);
  // Locked before the page opens, so that the tap later meets goods that were locked from the
  // start.
  locked->updateLock(true);
  open();
  ASSERT_TRUE(press("PetDestroyButton"));
  EXPECT_TRUE(page->isDestroyMode());
  EXPECT_EQ(page->getDestroyState(), PetEquipLayer::kDestroyEmpty);
  ASSERT_NE(bagView(potions), nullptr);
  EXPECT_FALSE(bagView(potions)->isDisable()) << "any goods can be picked";
  tap(pointOf(locked));
  EXPECT_TRUE(page->getDestroySelection().empty()) << "locked goods are never picked";
  tap(pointOf(potions));
  tap(pointOf(collar));
  EXPECT_EQ(page->getDestroySelection().size(), 2u);
  EXPECT_EQ(page->getDestroyMarks().size(), 2u);
  EXPECT_EQ(page->getDestroyState(), PetEquipLayer::kDestroyMarked);
  // A second tap on marked goods takes it out, leaving only the potions. This is why the collar
  // survives the press that follows.
  tap(pointOf(collar));
  EXPECT_EQ(page->getDestroySelection().size(), 1u);
  ASSERT_TRUE(press("PetDestroyButton"));
  EXPECT_FALSE(page->isDestroyMode());
  EXPECT_EQ(goodsModel()->getItemCount(bagtest::kPotion), 0) << "the whole stack goes";
  EXPECT_NE(bagView(collar), nullptr);

  // Unmarking the last goods brings back the empty state: a press then destroys nothing.
  ASSERT_TRUE(press("PetDestroyButton"));
  tap(pointOf(collar));
  tap(pointOf(collar));
  EXPECT_TRUE(page->getDestroySelection().empty());
  EXPECT_EQ(page->getDestroyState(), PetEquipLayer::kDestroyEmpty);
  ASSERT_TRUE(press("PetDestroyButton"));
  EXPECT_FALSE(page->isDestroyMode());
  EXPECT_NE(bagView(collar), nullptr);

  // A tap on the pet ends destroy mode and forgets the selection.
  ASSERT_TRUE(press("PetDestroyButton"));
  tap(pointOf(collar));
  EXPECT_EQ(page->getDestroySelection().size(), 1u);
  tap(panelPoint());
  EXPECT_FALSE(page->isDestroyMode());
  EXPECT_TRUE(page->getDestroySelection().empty());
  EXPECT_TRUE(page->getDestroyMarks().empty());
}

// Tapping goods shows the pet's values as they would be with it worn. The labels start in the
// plain colour, so the green after the tap can only come from the comparison.
TEST_F(PetEquipPage, ATapPreviewsTheValuesWithComparedColours)
{
  GoodsData* vest = add(kVest);
  open();
  for (int i = 0; i < PetEquipLayer::ValueCount; ++i) {
    EXPECT_EQ(page->valueLabel(static_cast<PetEquipLayer::Value>(i))->getColor(), Color3B(57, 42, 0));
  }
  tap(pointOf(vest));
  EXPECT_NE(page->getSelectEffect(), nullptr);
  // The vest's defence raises the shown defence: the higher value is green.
  PetData* preview = fox()->createPreviewData(vest);
  ASSERT_NE(preview, nullptr);
  ASSERT_GT(preview->getTotalDef(), fox()->getPetData()->getTotalDef());
  EXPECT_EQ(page->valueLabel(PetEquipLayer::Defence)->getString(), std::to_string(preview->getTotalDef()));
  EXPECT_EQ(page->valueLabel(PetEquipLayer::Defence)->getColor(), Color3B(27, 127, 0));
  // The current value comes first and the previewed one second: from 5 down to 3 is red, and 3
  // against 3 keeps the plain colour.
  EXPECT_EQ(PetEquipLayer::getCompareColor(5, 3), Color3B(125, 26, 0));
  EXPECT_EQ(PetEquipLayer::getCompareColor(3, 3), Color3B(57, 42, 0));
}

// The page carries the pet panel. A tapped vest previews the raised health in green, the current
// value moving with the maximum outside the dungeon; a lower record shows red, never below 1;
// the panel's own refresh shows the current health (whole points) of the "hp" attribute.
// The cherub button 40 points left of and 155 below the panel's position, clear of every slot frame.
TEST_F(PetEquipPage, TheCherubButtonStandsBelowLeftOfThePanelClearOfItsFrames)
{
  open();
  PetPanel* panel = page->getPetPanel();
  ASSERT_NE(page->getCherubMenu(), nullptr);
  EXPECT_EQ(page->getCherubMenu()->getPosition(), panel->getPosition() + Vec2(-40, -155));
  EXPECT_EQ(page->getCherubMenu()->getLocalZOrder(), 1);
  Node* button = page->getCherubMenu()->getChildren().at(0);
  // worldOf() gives the button's middle, so half its size is taken off to reach the lower left
  // corner. The result is in the page's space, the same space the frame rectangles below are
  // brought into by adding the panel's position.
  const Rect buttonRect(page->convertToNodeSpace(worldOf(button)) - Vec2(button->getContentSize() / 2), button->getContentSize());
  for (Sprite* frame : panel->getViewArr()) {
    const Rect frameRect(panel->getPosition() + frame->getBoundingBox().origin, frame->getBoundingBox().size);
    EXPECT_FALSE(buttonRect.intersectsRect(frameRect)) << frame->getPosition().x << "," << frame->getPosition().y;
  }
}

// Without a hero held by the rules the page does not read the pet's worn goods: the panel stays empty.
TEST_F(PetEquipPage, WithoutAHeldHeroThePanelStaysEmpty)
{
  GoodsData* vest = add(kVest);
  // The vest stays worn in the data through both rounds. Only the held hero changes, so an empty
  // panel in the second round does not mean that the goods was taken off.
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(vest), kFox));
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held);
    if (!held) GameLogic::getInstance()->setHero(nullptr);
    for (Node* child : scene->getChildren()) child->removeFromParent();
    open();
    EXPECT_EQ(page->getPetPanel()->getAdapter().size(), held ? 1u : 0u);
    EXPECT_EQ(page->getPetPanel()->getChildByName("equip2") != nullptr, held) << "the vest on its frame";
  }
}

TEST_F(PetEquipPage, ThePetPanelShowsTheFoxAndPreviewsTheHealthOfAnotherRecord)
{
  GoodsData* vest = add(kVest);
  open();
  GameStatusLayer* panel = GameStatusLayer::getPetInstance();
  ASSERT_EQ(panel->getParent(), page);
  // No game layer means the page is open outside the dungeon, the condition under which a preview
  // moves the current health along with the maximum.
  ASSERT_EQ(GameLayer::getInstance(), nullptr);
  PetData* own = fox()->getPetData();
  const int total = own->getTotalMaxHp();
  // Keeps the numbers below meaningful: taking off 20 must still leave more than 1.
  ASSERT_GT(total, 38);
  EXPECT_EQ(panel->getHpLabel()->getString(), std::to_string(total) + "/");
  EXPECT_EQ(panel->getXpLabel()->getString(), "LV " + std::to_string(own->nowLevel));

  tap(pointOf(vest));
  PetData* preview = fox()->createPreviewData(vest);
  ASSERT_NE(preview, nullptr);
  const int raised = preview->getTotalMaxHp();
  ASSERT_GT(raised, total);
  // The current health rises by the same amount as the maximum. If the fox has 100 and the vest
  // raises the maximum to 130, both labels read 130.
  EXPECT_EQ(panel->getHpLabel()->getString(), std::to_string(total + (raised - total)) + "/");
  EXPECT_EQ(panel->getHpMaxLabel()->getString(), std::to_string(raised));
  EXPECT_EQ(panel->getHpLabel()->getColor(), Color3B(84, 132, 0));
  EXPECT_EQ(panel->getHpMaxLabel()->getColor(), Color3B(84, 132, 0));

  PetData* lower = PetData::create();
  // The target comes first. The copy is changed in the cases below, so the fox's own record stays
  // as it was for the comparison.
  PetData::copyFrom(lower, own);
  const struct {
    int change;
    int shown;
    Color3B colour;
  } cases[] = {{-20, total - 20, {125, 26, 0}}, {-total - 10, 1, {125, 26, 0}}, {0, total, {248, 239, 205}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    lower->hp = own->hp + c.change;
    panel->showRoleStatus(nullptr, lower);
    EXPECT_EQ(panel->getHpLabel()->getString(), std::to_string(c.shown) + "/");
    EXPECT_EQ(panel->getHpMaxLabel()->getString(), std::to_string(total + c.change));
    EXPECT_EQ(panel->getHpLabel()->getColor(), c.colour);
    // The fill is either full at 158 or gone. A maximum of zero or less gives no fill, even though
    // the current label still reads 1.
    EXPECT_FLOAT_EQ(panel->getHpFill()->getScaleX(), total + c.change > 0 ? 158.0f : 0.0f);
  }

  own->nowHp = 37.9f;
  ASSERT_GT(own->hp, 37);
  panel->refreshHp();
  EXPECT_EQ(panel->getHpLabel()->getString(), "37/");
  EXPECT_EQ(panel->getHpMaxLabel()->getString(), std::to_string(own->hp));
  // The fill is computed from the whole points shown, 37 and not 37.9, and is cut down to a whole
  // number. With 100 health that is 158 * 37 / 100 = 58.46, so 58.
  EXPECT_FLOAT_EQ(panel->getHpFill()->getScaleX(), std::trunc(158.0 * 37 / own->hp));

  // The panel shows the selected pet, not the one at war.
  ASSERT_NE(pets()->obtainPet(kSpirit, false), nullptr);
  // Obtaining the spirit may or may not change which pet is at war, so the case picks whichever of
  // the two is not. Its health is set to 5 to tell its numbers from the other pet's.
  Pet* resting = pets()->getBattlePet() == fox() ? pets()->getPetById(kSpirit) : fox();
  ASSERT_NE(resting, pets()->getBattlePet());
  resting->getPetData()->nowHp = 5;
  pets()->setSelectPetId(resting->getPetId());
  panel->refreshAll();
  EXPECT_EQ(panel->getHpLabel()->getString(), "5/");
  EXPECT_EQ(panel->getHpMaxLabel()->getString(), std::to_string(resting->getPetData()->hp));
}

TEST_F(PetEquipPage, InDestroyModeATapShowsItsGoodsOnADeafDetailBoxAndANewPageGreysAgain)
{
  // Enough swords to spill onto a second bag page together with the collar, since the case turns
  // pages while goods are marked.
  for (int i = 0; i < 22; ++i) add(bagtest::kSword);
  GoodsData* collar = add(kCollar);
  open();
  // The button stands 10 points inside the bag box's top right corner.
  Menu* button = page->getDestroyMenu();
  ASSERT_NE(button, nullptr);
  BagBox* box = page->getBagBox();
  const Size size = button->getChildren().front()->getContentSize();
  EXPECT_EQ(button->getPosition(), Vec2(box->getPositionX() + box->getContentSize().width / 2 - size.width / 2 - 10,
                                        box->getPositionY() + box->getContentSize().height / 2 - size.height / 2 - 10));
  auto* detail = dynamic_cast<GoodsDetailBox*>(driver.findNode("PetDetailBox"));
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(press("PetDestroyButton"));
  EXPECT_FALSE(detail->isClickEnabled());
  ASSERT_GE(box->getPageButtons().size(), 2u);
  // The collar may lie on either page depending on how the bag orders its goods, so the page is
  // turned only when the first one does not show it.
  if (!bagView(collar)) {
    box->clickPage(box->getPageButtons().at(1)->getChildren().front());
    driver.step(1);
  }
  ASSERT_NE(bagView(collar), nullptr);
  tap(pointOf(collar));
  EXPECT_TRUE(page->isGoodsSelected(collar));
  EXPECT_FALSE(detail->lineLabels().empty()) << "the tapped goods is shown";
  // Each shown page marks exactly its selected goods, at their views; the selection stays whole.
  const auto marksFollowThePage = [&](int shownPage) {
    SCOPED_TRACE(shownPage);
    box->clickPage(box->getPageButtons().at(static_cast<size_t>(shownPage))->getChildren().front());
    driver.step(1);
    // Collected in the adapter's order, which the marks must follow too, as the two lists are
    // compared index by index. The marks' own positions equal the views' world positions.
    std::vector<Vec2> expected;
    for (GoodsView* view : box->getAdapter()) {
      if (page->isGoodsSelected(view->getGoodsData())) {
        expected.push_back(view->getParent()->convertToWorldSpace(view->getPosition()));
      }
    }
    const auto& marks = page->getDestroyMarks();
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(marks.at(i)->getPosition(), expected[i]) << i;
    // Marks belong to the page on show, the selection to the whole bag. On the page without the
    // collar there are no marks, yet one goods stays selected.
    EXPECT_EQ(page->getDestroySelection().size(), 1u);
  };
  marksFollowThePage(0);
  marksFollowThePage(1);
  // After a page turn the swords, which are no pet equipment, are greyed again though still markable.
  box->clickPage(box->getPageButtons().at(1)->getChildren().front());
  driver.step(1);
  box->clickPage(box->getPageButtons().at(0)->getChildren().front());
  driver.step(1);
  ASSERT_TRUE(page->isDestroyMode());
  GoodsView* sword = nullptr;
  for (GoodsView* view : box->getAdapter()) {
    if (!sword && view->getGoodsData()->getGoodsId() == bagtest::kSword) sword = view;
  }
  ASSERT_NE(sword, nullptr);
  EXPECT_TRUE(sword->isDisable());
  tap(pointOf(sword->getGoodsData()));
  // The sword joins the collar marked earlier on; turning pages did not drop that one.
  EXPECT_EQ(page->getDestroySelection().size(), 2u);
  ASSERT_TRUE(press("PetDestroyButton"));
  EXPECT_TRUE(detail->isClickEnabled());
}

// The banner stands at the line's place and is drawn first; the power number stands 8 over it at
// x 55 with its icon 4 to its left and 2 higher, the name plate 22 over it; after a refresh too.
TEST_F(PetEquipPage, ThePanelsPowerAndNameStandOverTheBannerAtTheLinesPlace)
{
  GoodsData* vest = add(kVest);
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(vest), kFox));
  open();
  PetPanel* panel = page->getPetPanel();
  Sprite* line = panel->getLine();
  Node* banner = panel->getChildByName("lineSp");
  ASSERT_TRUE(line && banner);
  EXPECT_EQ(banner->getPosition(), line->getPosition());
  const auto& children = panel->getChildren();
  EXPECT_LT(children.getIndex(banner), children.getIndex(line)) << "the banner is drawn under the line";
  EXPECT_EQ(banner->getLocalZOrder(), line->getLocalZOrder());
  const float bannerHeight = banner->getContentSize().height;
  Label* power = panel->getPowerLabel();
  Node* icon = banner->getChildByName("PetPanelLevelIcon");
  Node* plate = banner->getChildByName("PetPanelPlate");
  ASSERT_TRUE(icon && plate);
  Vector<GoodsData*> vests;
  vests.pushBack(vest);
  // First the worn vest, then an emptied panel. The number becomes 0 and its width may change, so
  // the icon must be placed again from the label's new left edge.
  for (const int worn : {1, 0}) {
    SCOPED_TRACE(worn);
    if (!worn) panel->updateEquipments({});
    EXPECT_EQ(power->getString(), worn ? std::to_string(EquipmentManager::getGoodsScoreSum(vests)) : "0");
    EXPECT_EQ(power->getParent(), banner);
    EXPECT_FLOAT_EQ(power->getPositionX(), 55.0f);
    // The label is placed by its middle, so half its height is added to leave 8 points under its
    // lower edge. A banner 60 high and a label 20 high give 60 + 10 + 8 = 78.
    EXPECT_FLOAT_EQ(power->getPositionY(), bannerHeight + power->getBoundingBox().size.height / 2 + 8);
    EXPECT_FLOAT_EQ(icon->getBoundingBox().getMaxX(), power->getBoundingBox().getMinX() - 4);
    EXPECT_FLOAT_EQ(icon->getPositionY(), power->getPositionY() + 2);
  }
  EXPECT_EQ(plate->getAnchorPoint(), Vec2::ZERO);
  EXPECT_EQ(plate->getPosition(), Vec2(0, bannerHeight + 22));
}

// The head frame stands 50 left of the line's right half and 60 under its middle; the amulet and
// the clothes follow 104 and 208 points below it, and worn goods sit on their part's frame.
TEST_F(PetEquipPage, TheSlotFramesStepDown104PointsFromTheHeadFrame)
{
  GoodsData* collar = add(kCollar);
  GoodsData* vest = add(kVest);
  for (GoodsData* goods : {collar, vest}) {
    ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(goods), kFox));
  }
  open();
  PetPanel* panel = page->getPetPanel();
  Sprite* line = panel->getLine();
  const Size size = line->getContentSize();
  EXPECT_FLOAT_EQ(line->getPositionY(), -40.0f);
  const Vec2 head(line->getPositionX() + size.width / 2 - 50, line->getPositionY() + size.height / 2 - 60);
  const auto& frames = panel->getViewArr();
  ASSERT_GE(frames.size(), 3u);
  const char* names[] = {"ui_pets_head.png", "ui_pets_amulet.png", "ui_pets_clothes.png"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames.at(i)->getParent(), panel);
    EXPECT_FLOAT_EQ(frames.at(i)->getPositionX(), head.x);
    EXPECT_FLOAT_EQ(frames.at(i)->getPositionY(), head.y - 104.0f * static_cast<float>(i));
    EXPECT_EQ(frames.at(i)->getSpriteFrame()->getRect(), SpriteFrameCache::getInstance()->getSpriteFrameByName(names[i])->getRect());
  }
  for (GoodsData* goods : {collar, vest}) {
    GoodsView* view = panelView(goods);
    ASSERT_NE(view, nullptr);
    // Gives the index into the panel's frames, the same number that ends the view's name. A
    // negative result would mean the part has no frame, so it is ruled out before being used as an
    // index.
    const int frame = PetPanel::frameOfPart(goods->getPart());
    ASSERT_GE(frame, 0);
    EXPECT_EQ(view->getPosition(), frames.at(frame)->getPosition());
    EXPECT_EQ(view->getName(), "equip" + std::to_string(frame));
  }
  EXPECT_EQ(panel->getPet()->getParent(), line);
  // The page then moves the shown pet sideways; its height on the line is the panel's.
  EXPECT_FLOAT_EQ(panel->getPet()->getPositionY(), size.height / 2 - 50);
}

// The name, the power and its icon are seen whole on phone and tablet: hiding one changes the
// frame as much as it does with nothing else of the panel drawn (no line, pet, frame or plate over it).
TEST_F(PetEquipPage, ThePanelsNameAndPowerShowThroughTheLineUncovered)
{
  GoodsData* vest = add(kVest);
  ASSERT_TRUE(goodsModel()->wearEquipment(dynamic_cast<EquipmentData*>(vest), kFox));
  GLView* view = Director::getInstance()->getOpenGLView();
  // Counts the pixels that change when one node is hidden. The area is worked out in world points
  // from the node's box, then read once with the node visible and once without. A frame is stepped
  // before each read, as otherwise the read would still see the previous drawing. The node is made
  // visible again, but that is drawn only with the next frame.
  const auto changedPixels = [&](Node* node) {
    const Rect box = node->getBoundingBox();
    const Vec2 from = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 to = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size));
    const Rect world(from, Size(to - from));
    driver.step(1);
    const PixelRows shown = view->readPixels(world);
    node->setVisible(false);
    driver.step(1);
    const PixelRows hidden = view->readPixels(world);
    node->setVisible(true);
    int changed = 0;
    // Four bytes make one pixel, and a difference in any of them counts that pixel once.
    for (size_t i = 0; i + 3 < shown.rgba.size() && i + 3 < hidden.rgba.size(); i += 4) {
      changed += !std::equal(shown.rgba.begin() + i, shown.rgba.begin() + i + 4, hidden.rgba.begin() + i);
    }
    return changed;
  };
  // The list is built once before the loop, so the current frame size is read before the tablet
  // size is set.
  for (const Size frame : {view->getFrameSize(), Size(768, 1024)}) {
    SCOPED_TRACE(frame.width);
    const test_support::WindowFrame shown(frame);
    for (Node* child : scene->getChildren()) child->removeFromParent();
    open();
    PetPanel* panel = page->getPetPanel();
    Node* banner = panel->getChildByName("lineSp");
    ASSERT_NE(banner, nullptr);
    Node* plate = banner->getChildByName("PetPanelPlate");
    ASSERT_NE(plate, nullptr);
    for (Node* node : {plate->getChildByName("PetPanelName"), static_cast<Node*>(panel->getPowerLabel()),
                       banner->getChildByName("PetPanelLevelIcon")}) {
      ASSERT_NE(node, nullptr);
      SCOPED_TRACE(node->getName());
      const int seen = changedPixels(node);
      // Alone: the banner's picture and the node's own parents on it, nothing else of the panel.
      Node* own = node;
      while (own->getParent() != banner) own = own->getParent();
      for (Node* other : panel->getChildren()) other->setVisible(other == banner);
      for (Node* other : banner->getChildren()) other->setVisible(other == own);
      const int alone = changedPixels(node);
      // Everything is shown again before the next node is measured, since its first count needs
      // the complete panel.
      for (Node* other : panel->getChildren()) other->setVisible(true);
      for (Node* other : banner->getChildren()) other->setVisible(true);
      // Guards the comparison after it: a node that draws nothing would give zero for both counts
      // and pass. The next check allows for 5 percent, so with 400 pixels alone at least 380 must
      // change in the full picture.
      EXPECT_GT(alone, 20);
      EXPECT_GE(seen, alone * 0.95) << "covered where it is drawn";
    }
  }
}

// On phone and tablet the panel's line stands between the top banner and the bag box, and the
// detail box beside it covers none of the pet's values or the top banner and stays clear of the bag box.
TEST_F(PetEquipPage, ThePanelAndTheDetailBoxKeepClearOfTheValuesAndTheBag)
{
  // Converts two opposite corners to world points instead of only the origin, so that any scaling
  // of the parents is included in the size.
  const auto worldRect = [](Node* node) {
    const Rect box = node->getBoundingBox();
    const Vec2 from = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 to = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size));
    return Rect(from, Size(to - from));
  };
  for (const Size frame : {Director::getInstance()->getOpenGLView()->getFrameSize(), Size(768, 1024)}) {
    SCOPED_TRACE(frame.width);
    const test_support::WindowFrame shown(frame);
    for (Node* child : scene->getChildren()) child->removeFromParent();
    open();
    Node* banner = page->getChildByName("PetTopBanner");
    Node* detail = page->getChildByName("PetDetailBox");
    ASSERT_TRUE(banner && detail);
    const Rect line = worldRect(page->getPetPanel()->getLine());
    // The bag box is placed by its middle, so its upper edge is its position plus half its height.
    EXPECT_GE(line.getMinY(), page->getBagBox()->getPositionY() + page->getBagBox()->getContentSize().height / 2);
    EXPECT_LE(line.getMaxY(), worldRect(banner).getMinY());
    // The content size ignores scaling, so it is multiplied by the node's own scale before the
    // rectangle is laid around the detail box's middle.
    const Size size = detail->getContentSize() * detail->getScale();
    const Rect box(detail->getPosition() - Vec2(size / 2), size);
    EXPECT_GE(box.getMinY(), page->getBagBox()->getPositionY() + page->getBagBox()->getContentSize().height / 2);
    EXPECT_LE(box.getMaxX(), Director::getInstance()->getWinSize().width);
    EXPECT_FALSE(box.intersectsRect(line));
    EXPECT_LE(box.getMaxY(), worldRect(banner).getMinY()) << "the top banner shows whole";
    // Each value label is found by its numbered name, so this covers as many labels as the page's
    // Value list has entries.
    for (int i = 0; i < PetEquipLayer::ValueCount; ++i) {
      Node* value = page->getChildByName("PetValue" + std::to_string(i));
      ASSERT_NE(value, nullptr);
      EXPECT_FALSE(box.intersectsRect(worldRect(value))) << i;
    }
  }
}

}  // namespace
