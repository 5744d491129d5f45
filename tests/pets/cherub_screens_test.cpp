// The cherub screens on the headless driver with cherubs on the real save and the game's cherub
// tables (tools/tables/cherub_tables.py): level L of quality 2 costs 2 + L to the next, of quality 3
// 3 + 2L, of quality 4 4 + 3L; it gives L, 2L, 3L when eaten (type 7 twice that); stars 1, 2, 3 ask
// for levels 5, 10, 15, eat 1, 1, 2 cherubs and cost 2000, 5000, 10000 gold. Templates: 1 and 2
// quality 2, 3 quality 3, 4 quality 3 of type 7, 5 and 6 quality 4; every level limit is 30.
#include "../support/TestLanguages.h"
#include "../state/StateTestSupport.h"
#include "../ui_gallery/GalleryFixture.h"

#include "battle/BuffData.h"
#include "data/BuffTableNames.h"
#include "data/DBUtil.h"
#include "pets/CherubAttributeCell.h"
#include "pets/CherubBoxLayer.h"
#include "pets/CherubDataManager.h"
#include "pets/CherubGoToBattleLayer.h"
#include "pets/CherubHeadCell.h"
#include "pets/CherubLayer.h"
#include "pets/CherubSelectLayer.h"
#include "pets/CherubUpgradeLayer.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

// Each test puts cherubs on the save through the store, builds a layer, page, box or cell from
// them, and then works it by touches through the headless driver or by direct calls such as
// clickCell and pickMaterial. Results are read back from the node tree by node name, from the
// store's objects, and in places from the database or its commit count. The singletons for the
// store and the game outlive a test, so the fixture empties the cherub tables and resets the store
// before the body runs. Layers appear and close over frames, which is why taps and page openings
// are followed by driver steps or a short run before anything is checked.
USING_NS_CC;

namespace {

// Searches depth first, the root itself before its children, and gives the first match, so a name
// used twice below one root finds the earlier node. A null root gives null, which lets a lookup
// take the result of another lookup or a page part that is not there.
Node* findNode(Node* root, const std::string& name)
{
  if (root == nullptr) return nullptr;
  if (root->getName() == name) return root;
  for (Node* child : root->getChildren()) {
    if (Node* found = findNode(child, name)) return found;
  }
  return nullptr;
}

// Collects matches in the same order as findNode, the root included. The result is a list of its
// own, not a view of the tree, so a caller may remove the found nodes while it walks the list, as
// closeTips does.
template <typename T>
std::vector<T*> findAll(Node* root)
{
  std::vector<T*> found;
  if (root == nullptr) return found;
  if (auto* typed = dynamic_cast<T*>(root)) found.push_back(typed);
  for (Node* child : root->getChildren()) {
    auto more = findAll<T>(child);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

// Looks at direct children and no deeper, in the order the parent holds them, so star positions
// can be checked by index. Unlike findNode it needs a root that is not null.
std::vector<Node*> childrenNamed(Node* root, const std::string& name)
{
  std::vector<Node*> found;
  for (Node* child : root->getChildren()) {
    if (child->getName() == name) found.push_back(child);
  }
  return found;
}

// A sprite does not keep the name of its frame, so the test compares what the frame consists of:
// the texture and the rectangle in it. The texture alone would not do, as frames of one atlas
// share it. A null node, a node that is no sprite and a frame missing from the cache all give
// false.
bool showsFrame(Node* node, const std::string& frame)
{
  auto* sprite = dynamic_cast<Sprite*>(node);
  SpriteFrame* cached = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
  return sprite && cached && sprite->getTexture() == cached->getTexture() && sprite->getTextureRect().equals(cached->getRect());
}

// Node space starts at the lower left corner of the content whatever the anchor point is, so half
// the content size is the centre. The node must not be null; tap checks that before it calls this.
Vec2 centreOf(Node* node) { return node->convertToWorldSpace(Vec2(node->getContentSize() / 2)); }

// Holds the running scene and the helpers that the tests share. The helpers that use ASSERT return
// void, as the macro needs, and a failure inside one leaves that helper but not the test that
// called it.
class CherubScreens : public GalleryFixture {
 protected:
  void SetUp() override
  {
    GalleryFixture::SetUp();
    _scene = Scene::create();
    _driver.runWithScene(_scene);
    _driver.step();
    // The reset comes first so that the tables are dropped and loaded by a store that holds no
    // cherubs of an earlier test. Dropping before loading leaves no saved rows to load, which is
    // what lets tests count cherubs and cells exactly.
    CherubDataManager::resetInstance();
    EXPECT_TRUE(store()->dropTables());
    // A fatal failure here keeps googletest from running the test body, so no test works on a
    // store that did not load.
    ASSERT_TRUE(store()->loadFromDb());
    // Location 1 counts as town, where the growth tab opens. The first test changes it to 2 to see
    // the tab refused.
    GameController::getInstance()->setLocation(1);
    GameController::getInstance()->setChooseVornMode(1);
  }
  void TearDown() override
  {
    CherubDataManager::resetInstance();
    GameController::getInstance()->setLocation(3);
  }

  static CherubDataManager* store() { return CherubDataManager::getInstance(); }
  // The id names a template, not a cherub: putting the same id twice makes two cherubs with
  // different have ids. The level, experience and stars are written straight into the store's
  // object and then saved, without the checks of feeding or rising. The pointer is the one that
  // boxes and cells hand back, so tests compare pointers.
  static CherubData* put(int id, int level, int exp = 0, int star = 0)
  {
    CherubData* cherub = store()->addCherub(id);
    EXPECT_NE(cherub, nullptr);
    cherub->level = level;
    cherub->exp = exp;
    cherub->star = star;
    EXPECT_TRUE(store()->saveToDb());
    return cherub;
  }
  // The store picks the slot, the lowest free one, so the order of the calls decides who stands
  // where: three sends on an empty line-up give slots 1, 2 and 3.
  static void send(CherubData* cherub) { ASSERT_TRUE(store()->setGotoWar(cherub->haveId, CherubDataManager::kSendToBattle)); }
  // Compares a label's whole text with the localized string of the id, so the check holds in
  // whatever language the test runs. It sees any tip still in the scene, old or new, so a test
  // that expects a second tip calls closeTips in between.
  bool tipShows(const std::string& id)
  {
    for (TipsLayer* tips : findAll<TipsLayer>(_scene)) {
      for (Label* label : findAll<Label>(tips)) {
        if (label->getString() == LocalString::getLocalString(id)) return true;
      }
    }
    return false;
  }
  void closeTips()
  {
    // findAll has finished its list before the first removal, so taking tips out of their parents
    // does not disturb the walk.
    for (TipsLayer* tips : findAll<TipsLayer>(_scene)) tips->removeFromParent();
  }
  // Down at from, steps moves to to, up there.
  void drag(const Vec2& from, const Vec2& to, int steps)
  {
    // The frame after each touch event lets the screen handle it before the next one comes, as
    // with a real finger.
    _driver.touchDown(from);
    _driver.step();
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the fraction from being an integer division, which would give 0 until the
      // last move. With 3 steps over 10 points the moves end at about 3.3, 6.7 and 10, so the last
      // move is already at the end point and lifting adds no distance.
      _driver.touchMove(from + (to - from) * (static_cast<float>(i) / steps));
      _driver.step();
    }
    _driver.touchUp(to);
    _driver.step();
  }
  void tap(Node* node)
  {
    // Callers pass the result of findNode directly, so a button that is missing fails here and not
    // in centreOf.
    ASSERT_NE(node, nullptr);
    _driver.tap(centreOf(node));
    _driver.step(2);
  }
  // Head cells have their pictures centred on their origin.
  void tapCell(CherubHeadCell* cell)
  {
    ASSERT_NE(cell, nullptr);
    _driver.tap(cell->convertToWorldSpace(Vec2::ZERO));
    _driver.step(2);
  }
  // Matches by pointer, so twins with equal values are told apart. A cherub the box does not list
  // gives null, which tapCell reports as a failure.
  static CherubHeadCell* cellOf(CherubBoxLayer* box, const CherubData* cherub)
  {
    for (CherubHeadCell* cell : box->getCells()) {
      if (cell->getCherubData() == cherub) return cell;
    }
    return nullptr;
  }
  // Keeps the order of the cells, so one comparison checks both which cherubs are listed and how
  // they are sorted.
  static std::vector<int> haveIdsOf(const std::vector<CherubHeadCell*>& cells)
  {
    std::vector<int> ids;
    for (const CherubHeadCell* cell : cells) ids.push_back(cell->getCherubData()->haveId);
    return ids;
  }

  // Tips are looked for below this scene, and pages made by create are added to it by the tests to
  // receive frames and touches.
  Scene* _scene = nullptr;
};

// Follows one panel through the tab change, three gestures around its edge and its closing, then
// opens a second one away from town.
TEST_F(CherubScreens, ThePanelOpensTheGrowthPageInTownOnlyAndClosesOnATapOutside)
{
  put(1, 1);
  int closed = 0;
  CherubLayer* panel = CherubLayer::open([&closed] { ++closed; });
  ASSERT_NE(panel, nullptr);
  run(0.1f);
  ASSERT_NE(panel->getBattlePage(), nullptr);
  EXPECT_FALSE(panel->getTabItem(CherubLayer::kBattleTab)->isEnabled()) << "the chosen tab shows its disabled image";
  // The battle tab's menu at (20 + half a tab, top less half a tab) on the background, the growth
  // tab's 152 points to its right, both over the pages.
  {
    Sprite* paper = panel->getBackground();
    Node* battle = panel->getTabItem(CherubLayer::kBattleTab)->getParent();
    Node* growth = panel->getTabItem(CherubLayer::kGrowthTab)->getParent();
    const Size tab = panel->getTabItem(CherubLayer::kBattleTab)->getContentSize();
    for (Node* menu : {battle, growth}) {
      EXPECT_EQ(menu->getParent(), paper);
      EXPECT_EQ(menu->getLocalZOrder(), 2);
    }
    EXPECT_EQ(battle->getPosition(), Vec2(20 + tab.width / 2, paper->getContentSize().height - tab.height / 2));
    EXPECT_EQ(growth->getPosition(), battle->getPosition() + Vec2(152, 0));
  }
  tap(panel->getTabItem(CherubLayer::kGrowthTab));
  EXPECT_EQ(panel->getBattlePage(), nullptr);
  ASSERT_NE(panel->getGrowthPage(), nullptr);
  EXPECT_TRUE(panel->getTabItem(CherubLayer::kBattleTab)->isEnabled());

  // A drag from the background to outside, and a tap outside that moved 10 points, keep it open.
  const Vec2 inside = centreOf(panel->getBackground());
  // A point 20 above the bottom edge of the window, below the panel's background, so a still tap
  // there is a tap outside.
  const Vec2 outside(win().width / 2, 20);
  drag(inside, outside, 6);
  _driver.step(2);
  drag(outside, outside + Vec2(10, 0), 3);
  _driver.step(2);
  EXPECT_EQ(closed, 0);
  EXPECT_NE(panel->getParent(), nullptr);
  // Closing takes the panel out of its parent, which may hold the last reference. The extra one
  // keeps the object alive so that its parent can still be read after the tap; the release below
  // pairs with it.
  panel->retain();
  _driver.tap(outside);
  _driver.step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(panel->getParent(), nullptr);
  panel->release();

  // The scale is the window's width over 1136, so 1024 gives about 0.90 and 1136 gives exactly 1.
  // The last case has a width below 1136 as well and still stays at 1, as its first argument is
  // false.
  EXPECT_FLOAT_EQ(CherubLayer::backgroundScale(true, 1024), 1024.0f / 1136);
  EXPECT_FLOAT_EQ(CherubLayer::backgroundScale(true, 1136), 1.0f);
  EXPECT_FLOAT_EQ(CherubLayer::backgroundScale(false, 960), 1.0f) << "only an iPad window shrinks it";

  GameController::getInstance()->setLocation(2);
  CherubLayer* inDungeon = CherubLayer::open(nullptr);
  ASSERT_NE(inDungeon, nullptr);
  // Pressing twice shows that a refused press leaves the growth tab usable and the battle page in
  // place. The tip is closed each time, so the second round passes on a tip of its own.
  for (int press = 0; press < 2; ++press) {
    tap(inDungeon->getTabItem(CherubLayer::kGrowthTab));
    EXPECT_TRUE(tipShows("5192191")) << press;
    EXPECT_NE(inDungeon->getBattlePage(), nullptr);
    EXPECT_EQ(inDungeon->getGrowthPage(), nullptr);
    closeTips();
  }
}

// Makes a gap in the middle of the line-up, fills it from the page, and then looks at the page
// with no slot left and after a recall.
TEST_F(CherubScreens, TheBattlePageSendsToTheFreeSlotAndHidesTheSendButtonWhenAllAreTaken)
{
  CherubData* first = put(1, 1);
  CherubData* third = put(3, 1);
  CherubData* middle = put(5, 1);
  CherubData* spare = put(2, 1);
  send(first);
  send(middle);
  send(third);
  // The sends gave first, middle and third the slots 1, 2 and 3. Recalling the middle one leaves
  // slot 2 open while the third stays in 3: slots do not close up. A page that counted the cherubs
  // at war, here two, would wrongly send the next one to slot 3.
  ASSERT_TRUE(store()->setGotoWar(middle->haveId, CherubDataManager::kRecall));
  ASSERT_EQ(third->gotoWar, 3);
  CherubGoToBattleLayer* page = CherubGoToBattleLayer::create();
  _scene->addChild(page);
  run(0.1f);
  // Slots 1, 2 and 3 stand from left to right, 100 apart.
  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(page->getSlotSprite(slot)->getPosition(), Vec2(100.0f * (slot - 2), 0)) << slot;
  EXPECT_EQ(page->getSlotSprite(1)->getChildrenCount(), 1);
  EXPECT_EQ(page->getSlotSprite(2)->getChildrenCount(), 0);
  EXPECT_EQ(page->getBox()->getCells().size(), 2u) << "the box lists only those not at war";

  tapCell(cellOf(page->getBox(), middle));
  EXPECT_EQ(page->getChosen(), middle);
  // Sending fills the gap, clears the choice and draws the cherub in its slot. The database query
  // further down shows that the button also saves the slot and does not change just the object in
  // memory.
  tap(findNode(page->getAttributeNode(), "SendButton"));
  EXPECT_EQ(middle->gotoWar, 2);
  EXPECT_EQ(page->getSlotSprite(2)->getChildrenCount(), 1);
  EXPECT_EQ(page->getChosen(), nullptr);
  EXPECT_EQ(statetest::queryValue("select cherub_goto_war from cherub_table where cherub_hava_id = " +
                                  std::to_string(middle->haveId)),
            "2");

  // All three taken: a cherub not at war shows its attributes centred and no send button.
  tapCell(cellOf(page->getBox(), spare));
  // The menu is still in the tree but hidden, so the check is on its visibility and not on a
  // missing node.
  Node* button = findNode(page->getAttributeNode(), "SendButtonMenu");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible());
  Node* cell = findNode(page->getAttributeNode(), "attributeCell");
  // The attribute cell is placed by its left edge, so being centred means that half of the width
  // left over in the parent lies before it.
  EXPECT_FLOAT_EQ(cell->getPositionX(), (cell->getParent()->getContentSize().width - cell->getContentSize().width) / 2);
  // A cherub at war, chosen in its slot, shows the recall button; recalling slot 1 empties it.
  tapCell(page->getSlotCells().front());
  ASSERT_EQ(page->getChosen(), first);
  EXPECT_TRUE(page->getSlotCells().front()->isChosen());
  tap(findNode(page->getAttributeNode(), "RecallButton"));
  EXPECT_EQ(first->gotoWar, 0);
  EXPECT_EQ(store()->getFirstSlotCherub(), nullptr);
  EXPECT_EQ(page->getSlotSprite(1)->getChildrenCount(), 0);
}

// Presses and holds by a touch without its end, then checks both the delay after letting go and
// the case with nothing to add up.
TEST_F(CherubScreens, HoldingTheAttributeButtonShowsTheSumOfTheCherubsAtWarInGreen)
{
  CherubData* a = put(1, 2);
  CherubData* b = put(3, 4);
  // This one stays at home; its lines must not turn up, so the view has four lines and not more.
  put(2, 1);
  send(a);
  send(b);
  CherubGoToBattleLayer* page = CherubGoToBattleLayer::create();
  _scene->addChild(page);
  run(0.1f);
  const Vec2 button = centreOf(page->getAttributeButton());
  _driver.touchDown(button);
  _driver.step(2);
  ASSERT_NE(page->getBattleAttributeView(), nullptr);
  auto* cell = dynamic_cast<CherubAttributeCell*>(findNode(page->getBattleAttributeView(), "attributeCell"));
  ASSERT_NE(cell, nullptr);
  // Cherub 1 ("atk;fire") at level 2 and cherub 3 ("atk;pen") at level 4.
  EXPECT_EQ(cell->getLineTexts().size(), 4u);
  for (Label* line : findAll<Label>(cell)) EXPECT_EQ(line->getColor(), Color3B(0, 255, 127));
  EXPECT_NE(cell->getLineTexts()[0].find("+4"), std::string::npos) << cell->getLineTexts()[0];
  EXPECT_NE(cell->getLineTexts()[3].find("+4"), std::string::npos) << cell->getLineTexts()[3];
  _driver.touchUp(button);
  // Ten frames stay under the wait of 0.2 s and the following 0.1 s goes past it, so the two
  // checks enclose the moment the view goes away.
  _driver.step(10);
  EXPECT_NE(page->getBattleAttributeView(), nullptr) << "it waits 0.2 s";
  run(0.1f);
  EXPECT_EQ(page->getBattleAttributeView(), nullptr);

  // With nobody at war the button shows nothing.
  ASSERT_TRUE(store()->setGotoWar(a->haveId, CherubDataManager::kRecall));
  ASSERT_TRUE(store()->setGotoWar(b->haveId, CherubDataManager::kRecall));
  _driver.touchDown(button);
  _driver.step(2);
  EXPECT_EQ(page->getBattleAttributeView(), nullptr);
  _driver.touchUp(button);
  _driver.step(2);
}

// The boxes here get no parent. By the create convention of cocos2d such a node lives until the
// autorelease pool is next cleared, so the test steps no frame and reads each box right after
// making it.
TEST_F(CherubScreens, TheBoxSortsUsefulCherubsFirstAndAppliesTheChoiceRulesOfItsKind)
{
  CherubData* l3 = put(1, 3);
  CherubData* l5q2 = put(1, 5);
  CherubData* l1 = put(2, 1);
  CherubData* l5q4 = put(5, 5);
  CherubData* atWar = put(3, 2);
  send(atWar);
  CherubBoxLayer* pick = CherubBoxLayer::create(CherubBoxKind::Battle, nullptr, nullptr);
  // Level decides first, from high to low, then quality: the two at level 5 lead, with quality 4
  // before quality 2, followed by levels 3 and 1. The cherub at war is not listed in this kind.
  EXPECT_EQ(haveIdsOf(pick->getCells()), (std::vector<int>{l5q4->haveId, l5q2->haveId, l3->haveId, l1->haveId}));
  CherubBoxLayer* target = CherubBoxLayer::create(CherubBoxKind::GrowTarget, nullptr, nullptr);
  // It is only at level 2, yet stands before two cherubs at level 5, so being at war outweighs
  // level in this kind of box.
  EXPECT_EQ(target->getCells().front()->getCherubData(), atWar) << "kind 4 lists the cherub at war, first";
  // This kind holds one choice: the second click replaces the first instead of adding to it. A
  // have id that no cell carries, such as -5 below, clears the choice.
  target->clickCell(l3->haveId);
  target->clickCell(l1->haveId);
  EXPECT_EQ(target->getChosenCherubs(), (std::vector<CherubData*>{l1}));
  target->clickCell(-5);
  EXPECT_EQ(target->getChosenCount(), 0);

  // On an equal level the higher quality comes before the higher id.
  CherubData* low = put(1, 9);
  // Template 1 has quality 2. Raising it to 4 sets the two rules against each other: the lower id
  // now has the higher quality. With the values from the table, quality and id would both put
  // template 3 first and the check could not tell which one decided.
  low->quality = 4;
  CherubData* high = put(3, 9);
  ASSERT_EQ(high->quality, 3);
  CherubBoxLayer* ties = CherubBoxLayer::create(CherubBoxKind::Battle, nullptr, nullptr);
  ASSERT_GE(ties->getCells().size(), 2u);
  EXPECT_EQ(ties->getCells().at(0)->getCherubData(), low);
  EXPECT_EQ(ties->getCells().at(1)->getCherubData(), high);
  // Takes the pair out again so that the counts below hold: four cherubs not at war remain, three
  // more make 7, and another six make 13.
  ASSERT_TRUE(store()->removeCherubs({low, high}));

  // Seven listed cherubs make two rows: 2 x 79 + 45 = 203, raised to the view's 251.
  for (int i = 0; i < 3; ++i) put(1, 1);
  CherubBoxLayer* seven = CherubBoxLayer::create(CherubBoxKind::Battle, nullptr, nullptr);
  ASSERT_EQ(seven->getCells().size(), 7u);
  EXPECT_FLOAT_EQ(seven->getScrollView()->getContainer()->getContentSize().height, 251);
  for (int i = 0; i < 6; ++i) put(1, 1);
  CherubBoxLayer* thirteen = CherubBoxLayer::create(CherubBoxKind::Battle, nullptr, nullptr);
  EXPECT_FLOAT_EQ(thirteen->getScrollView()->getContainer()->getContentSize().height, 3 * 79 + 45);
  // The container's origin is its bottom, so showing the top means moving it down by what does not
  // fit. Thirteen cells take three rows, 3 x 79 + 45 = 282, and 251 - 282 = -31.
  EXPECT_FLOAT_EQ(thirteen->getScrollView()->getContentOffset().y, 251 - (3 * 79 + 45)) << "opens at its top row";
}

TEST_F(CherubScreens, TheBoxPutsTheLowerSlotAndTheOlderTwinFirstSixToARowAndHearsRefusedTaps)
{
  CherubData* second = put(1, 4);
  CherubData* first = put(1, 4);
  CherubData* twinA = put(2, 3);
  CherubData* twinB = put(2, 3);
  send(first);
  send(second);
  // Changed on the objects and not saved; the box made next reads the slots from those same
  // objects.
  std::swap(first->gotoWar, second->gotoWar);  // slot 1 holds the later one
  ASSERT_EQ(second->gotoWar, 1);
  CherubBoxLayer* target = CherubBoxLayer::create(CherubBoxKind::GrowTarget, nullptr, nullptr);
  EXPECT_EQ(haveIdsOf(target->getCells()), (std::vector<int>{second->haveId, first->haveId, twinA->haveId, twinB->haveId}))
      << "at war by slot, then equal twins by the lower have id";
  for (int i = 0; i < 4; ++i) put(3, 1);
  CherubBoxLayer* rows = CherubBoxLayer::create(CherubBoxKind::GrowTarget, nullptr, nullptr);
  const auto& cells = rows->getCells();
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_FLOAT_EQ(cells[0]->getPositionX(), 51);
  // Columns are 79 apart from x 51, so the sixth cell is at 51 + 395 = 446. The seventh goes back
  // to 51, one row of 79 lower.
  EXPECT_FLOAT_EQ(cells[5]->getPositionX(), 51 + 5 * 79);
  EXPECT_FLOAT_EQ(cells[6]->getPositionX(), 51);
  EXPECT_FLOAT_EQ(cells[0]->getPositionY() - cells[6]->getPositionY(), 79);

  // Kind 3 with "consume" 1: the refused second pick still reaches the owner.
  CherubData* owner = put(5, 5, 0, 0);
  CherubData* food1 = put(5, 1);
  CherubData* food2 = put(5, 2);
  ASSERT_EQ(store()->getRiseStarConsume(owner), 1);
  int picks = 0;
  CherubBoxLayer* rise = CherubBoxLayer::create(CherubBoxKind::RiseStar, [&picks](CherubHeadCell*) { ++picks; }, owner);
  _scene->addChild(rise);
  rise->setPosition(win().width / 2 - 255, win().height / 2);
  _driver.step();
  tapCell(cellOf(rise, food1));
  // One material is all this rise takes, so the second tap brings the tip and leaves food1 chosen.
  // The callback still runs, which makes two picks for one choice: an owner must read the box's
  // choice and not count the calls.
  tapCell(cellOf(rise, food2));
  EXPECT_TRUE(tipShows("5192207"));
  closeTips();
  EXPECT_EQ(rise->getChosenCherubs(), (std::vector<CherubData*>{food1}));
  EXPECT_EQ(picks, 2);
}

// Covers the two boxes that pick several cherubs: one stops at a number of cherubs, the other at
// an amount of experience.
TEST_F(CherubScreens, RiseStarAndLevelUpBoxesStopAtTheirLimits)
{
  // Id 5 with 2 stars at level 10 rises to 3 stars (level 15 asked: not yet) -- use level 15.
  CherubData* owner = put(5, 15, 0, 2);
  // The three that share the owner's template and star count can be eaten. The two after them
  // differ in one point each, the stars or the template, and are listed without being pickable.
  CherubData* same1 = put(5, 1, 0, 2);
  CherubData* same2 = put(5, 2, 0, 2);
  CherubData* same3 = put(5, 3, 0, 2);
  CherubData* otherStar = put(5, 9, 0, 1);
  CherubData* otherId = put(6, 9, 0, 2);
  ASSERT_EQ(store()->getRiseStarConsume(owner), 2);
  CherubBoxLayer* box = CherubBoxLayer::create(CherubBoxKind::RiseStar, nullptr, owner);
  _scene->addChild(box);
  box->setPosition(win().width / 2, win().height / 2);
  _driver.step();
  const auto& cells = box->getCells();
  // Six cherubs exist and five are listed: the owner is not offered as its own material.
  ASSERT_EQ(cells.size(), 5u);
  // Both level 9 and quality 4: the higher id first.
  EXPECT_EQ(haveIdsOf({cells[3], cells[4]}), (std::vector<int>{otherId->haveId, otherStar->haveId}))
      << "cells that cannot be picked come last";
  EXPECT_TRUE(findNode(cells[4], "notSelectable")->isVisible());
  tapCell(cells[4]);
  EXPECT_EQ(box->getChosenCount(), 0) << "a cell that cannot be picked ignores taps";
  box->clickCell(same1->haveId);
  box->clickCell(same2->haveId);
  box->clickCell(same3->haveId);
  EXPECT_TRUE(tipShows("5192207"));
  closeTips();
  EXPECT_EQ(box->getChosenCount(), 2);
  // A second click on a chosen cell takes it back, which frees one of the two places for same3.
  // The count is 2 again, but with other cherubs.
  box->clickCell(same1->haveId);
  box->clickCell(same3->haveId);
  EXPECT_EQ(box->getChosenCherubs().size(), 2u);
  EXPECT_FALSE(cellOf(box, same1)->isChosen());

  // Level-up for a level 1 cherub of quality 2 (cap 5: 3 + 4 + 5 + 6 = 18 experience).
  CherubData* grower = put(1, 1);
  // Quality 3 gives twice its level, 2 x 9 = 18, exactly what the grower can still take up to its
  // cap. Reaching the cap is allowed; anything picked after that is refused, even the 2 of the
  // small one.
  CherubData* big = put(3, 9);   // gives 18
  CherubData* small = put(1, 2);  // gives 2
  CherubBoxLayer* feed = CherubBoxLayer::create(CherubBoxKind::LevelUp, nullptr, grower);
  feed->clickCell(big->haveId);
  feed->clickCell(small->haveId);
  EXPECT_TRUE(tipShows("5192192"));
  closeTips();
  EXPECT_EQ(feed->getChosenCherubs(), (std::vector<CherubData*>{big}));
  // Taking the big one back empties the sum, so the small one that was refused before now fits.
  feed->clickCell(big->haveId);
  feed->clickCell(small->haveId);
  EXPECT_EQ(feed->getChosenCherubs(), (std::vector<CherubData*>{small}));
}

// Goes through the page with nothing chosen, with a target, with materials, with one gold too few
// and with exactly enough.
TEST_F(CherubScreens, TheGrowthPageFeedsForAThousandGoldAPointAndForgetsTheEaten)
{
  CherubUpgradeLayer* page = CherubUpgradeLayer::create();
  _scene->addChild(page);
  run(0.1f);
  // Nothing chosen: the add sign, the bare attribute panel, an empty kind-3 box.
  EXPECT_NE(findNode(page->getSelectNode(), "add"), nullptr);
  ASSERT_NE(page->getAdvancedNode(), nullptr);
  EXPECT_EQ(page->getAdvancedNode()->getChildrenCount(), 1);
  ASSERT_NE(page->getBox(), nullptr);
  EXPECT_EQ(page->getBox()->getKind(), CherubBoxKind::RiseStar);
  EXPECT_TRUE(page->getBox()->getCells().empty());

  // Starts with 1 experience already banked, so that the sum, the bars and the level reached must
  // all add the old experience to the new.
  CherubData* target = put(1, 1, 1);
  CherubData* food1 = put(2, 3);  // gives 3
  CherubData* food2 = put(1, 4);  // gives 4
  page->choose(target);
  ASSERT_NE(page->getUpgradeNode(), nullptr);
  auto* sum = dynamic_cast<Label*>(findNode(page->getUpgradeNode(), "sum"));
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->getString(), "1");
  EXPECT_EQ(sum->getColor(), Color3B(247, 234, 210));
  EXPECT_EQ(dynamic_cast<Label*>(findNode(page->getUpgradeNode(), "need"))->getString(), "/3");
  EXPECT_EQ(findNode(page->getUpgradeNode(), "cost"), nullptr) << "no materials: no cost and no button";
  EXPECT_NE(findNode(page->getUpgradeNode(), "attributesNow"), nullptr);
  EXPECT_EQ(findNode(page->getUpgradeNode(), "attributesThen"), nullptr);

  // The two materials give 3 + 4 = 7 experience, which costs 7000: one gold short.
  GameController::getInstance()->setGold(1, 6999, false);
  page->pickMaterial(food1->haveId);
  page->pickMaterial(food2->haveId);
  ASSERT_EQ(page->getMaterialExp(), 7);
  // 1 + 7 = 8: 3 for level 2, 4 for level 3, 1 banked; the level shows green with both attribute cells.
  auto* level = dynamic_cast<Label*>(findNode(page->getUpgradeNode(), "level"));
  EXPECT_EQ(level->getString(), "Lv.3");
  EXPECT_EQ(level->getColor(), Color3B(0, 255, 127));
  EXPECT_NE(findNode(page->getUpgradeNode(), "attributesThen"), nullptr);
  // The preview bar is full because the gain goes beyond the current level, while the bar for the
  // current state stays at 1 of the 3 that level 1 costs.
  EXPECT_FLOAT_EQ(dynamic_cast<ProgressTimer*>(findNode(page->getUpgradeNode(), "previewBar"))->getPercentage(), 100);
  EXPECT_NEAR(dynamic_cast<ProgressTimer*>(findNode(page->getUpgradeNode(), "currentBar"))->getPercentage(), 100.0f / 3, 0.01f)
      << "the banked 1 of 3 under the preview";
  auto* costLabel = dynamic_cast<Label*>(findNode(page->getUpgradeNode(), "costValue"));
  EXPECT_EQ(costLabel->getString(), "7000");
  EXPECT_EQ(costLabel->getColor(), Color3B(244, 10, 10));
  // The refusal must leave everything as it was: the tip appears, the level stays and none of the
  // three cherubs is eaten.
  tap(findNode(page->getUpgradeNode(), "UpgradeButton"));
  EXPECT_TRUE(tipShows("700019"));
  closeTips();
  EXPECT_EQ(target->level, 1);
  EXPECT_EQ(store()->getCherubs().size(), 3u);

  // Exactly the cost is enough.
  GameController::getInstance()->setGold(1, 7000, false);
  // Choosing the target again starts with no materials, so each one is picked once more. A second
  // pick on top of a kept one would take it back.
  page->choose(target);
  page->pickMaterial(food1->haveId);
  page->pickMaterial(food2->haveId);
  EXPECT_EQ(dynamic_cast<Label*>(findNode(page->getUpgradeNode(), "costValue"))->getColor(), Color3B(247, 247, 247));
  // The id is copied before the tap because the store removes the eaten cherub, and its pointer
  // must not be used after that.
  const int eaten = food1->haveId;
  // The counter runs on through the whole test, so the difference is what the tap itself caused.
  // One commit means that the materials cannot be lost without the gold being paid, or the other
  // way round.
  const long commits = DBUtil::commitCount();
  tap(findNode(page->getUpgradeNode(), "UpgradeButton"));
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the cherubs and the gold are one commit";
  EXPECT_EQ(GameController::getInstance()->getGold(1), 0);
  EXPECT_EQ(target->level, 3);
  EXPECT_EQ(target->exp, 1);
  EXPECT_EQ(store()->getCherubs().size(), 1u);
  EXPECT_EQ(store()->getCherubByHaveId(eaten), nullptr);
  EXPECT_TRUE(page->getMaterials().empty());
  // Nothing on the page still shows an eaten cherub.
  for (CherubHeadCell* cell : findAll<CherubHeadCell>(page)) EXPECT_EQ(cell->getCherubData(), target);
  // Nothing picked, nothing gained: the level it has, in white.
  auto* reached = dynamic_cast<Label*>(findNode(page->getUpgradeNode(), "level"));
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached->getString(), "Lv.3");
  EXPECT_EQ(reached->getColor(), Color3B(244, 244, 244));
}

// Shows the three states of the page by the target's level: at the level asked for its next star,
// below it after the rise, and at the end of its growth.
TEST_F(CherubScreens, AtItsStarsLevelTheGrowthPageShowsTheRiseAndAtTheLimitMax)
{
  GameController::getInstance()->setGold(1, 100000, false);
  CherubData* target = put(3, 15, 0, 2);  // rises to 3 stars: eats 2 for 10000
  CherubData* food = put(3, 1, 0, 2);
  put(3, 2, 0, 2);
  CherubUpgradeLayer* page = CherubUpgradeLayer::create();
  _scene->addChild(page);
  page->choose(target);
  ASSERT_NE(page->getAdvancedNode(), nullptr);
  EXPECT_EQ(findNode(page->getAdvancedNode(), "cost"), nullptr);
  page->pickMaterial(food->haveId);
  Node* rise = page->getAdvancedNode();
  EXPECT_NE(dynamic_cast<CherubHeadCell*>(findNode(rise, "slot0")), nullptr);
  EXPECT_TRUE(showsFrame(findNode(rise, "slot1"), "box_quality_6.png")) << "the cherub's own icon waits in slot 1";
  EXPECT_EQ(findNode(rise, "slot2"), nullptr);
  EXPECT_FLOAT_EQ(findNode(rise, "slot0")->getPositionX(), -50) << "two slots 100 apart about the centre";
  EXPECT_FLOAT_EQ(findNode(rise, "slot1")->getPositionX(), 50);
  // The stars now and after the rise stand 98 points left and right of the star panel's centre.
  Node* now = findNode(rise, "starsNow");
  Node* then = findNode(rise, "starsThen");
  ASSERT_NE(now, nullptr);
  ASSERT_NE(then, nullptr);
  // Both star groups sit on one panel, so its centre is found from the parent of either.
  const float panelCentre = now->getParent()->getContentSize().width / 2;
  EXPECT_FLOAT_EQ(now->getPositionX(), panelCentre - 98);
  EXPECT_FLOAT_EQ(then->getPositionX(), panelCentre + 98);
  EXPECT_EQ(now->getChildrenCount(), 2);
  EXPECT_EQ(then->getChildrenCount(), 3);
  EXPECT_EQ(dynamic_cast<Label*>(findNode(rise, "costValue"))->getString(), "10000");
  const long commits = DBUtil::commitCount();
  tap(findNode(rise, "RiseStarButton"));
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the stars, the eaten cherubs and the gold are one commit";
  EXPECT_EQ(target->star, 3);
  EXPECT_EQ(GameController::getInstance()->getGold(1), 90000);
  EXPECT_NE(page->getUpgradeNode(), nullptr) << "after the rise the level-up view returns";

  // Five stars: five first stars left, one second star right.
  CherubData* five = put(4, 30, 0, 5);
  // The flag selects the stars after the next rise instead of those held now. From the sixth star
  // on the count starts again with the second picture, so 5 stars draw five of the first kind and
  // 6 draw a single one of the second.
  Node* left = CherubUpgradeLayer::createStarNode(five, false);
  Node* right = CherubUpgradeLayer::createStarNode(five, true);
  EXPECT_EQ(left->getChildrenCount(), 5);
  EXPECT_FLOAT_EQ(left->getChildren().at(0)->getPositionX(), -2 * 21) << "21 apart about the centre";
  EXPECT_FLOAT_EQ(left->getChildren().at(4)->getPositionX(), 2 * 21);
  for (Node* star : left->getChildren()) EXPECT_TRUE(showsFrame(star, "ui_angel_star_1.png"));
  ASSERT_EQ(right->getChildrenCount(), 1);
  EXPECT_TRUE(showsFrame(right->getChildren().at(0), "ui_angel_star_2.png"));

  // At its limit with every star row used: "Max" over a full bar, no box.
  CherubData* full = put(4, 30, 12, 6);
  page->choose(full);
  ASSERT_NE(page->getUpgradeNode(), nullptr);
  EXPECT_TRUE(findNode(page->getUpgradeNode(), "max")->isVisible());
  EXPECT_FALSE(findNode(page->getUpgradeNode(), "sum")->isVisible());
  EXPECT_FLOAT_EQ(dynamic_cast<ProgressTimer*>(findNode(page->getUpgradeNode(), "currentBar"))->getPercentage(), 100);
  EXPECT_EQ(page->getBox(), nullptr);
}

// Uses two dialogs: one answered with its choose button, one closed by a tap beside it.
TEST_F(CherubScreens, TheChoiceDialogHandsOverTheLastTappedCherubOrNothingOnATapOutside)
{
  CherubData* a = put(1, 3);
  CherubData* b = put(5, 2);
  put(6, 30, 0, 6);  // fully grown: not offered
  CherubData* handed = nullptr;
  int calls = 0;
  CherubSelectLayer* dialog = CherubSelectLayer::create(nullptr, [&](CherubData* chosen) {
    handed = chosen;
    ++calls;
  });
  _scene->addChild(dialog, 999);
  run(0.1f);
  EXPECT_EQ(dialog->getBox()->getCells().size(), 2u);
  // Before a cherub is tapped there is neither a button nor an attribute list, so an empty choice
  // cannot be handed over.
  EXPECT_EQ(findNode(dialog, "ChooseButton"), nullptr);
  EXPECT_EQ(findNode(dialog, "attributeCell"), nullptr);
  // The box stands centred 155 points over the background's bottom.
  {
    Node* background = findNode(dialog, "background");
    Node* boxNode = findNode(dialog, "boxNode");
    ASSERT_TRUE(background && boxNode);
    EXPECT_EQ(boxNode->getParent(), background);
    EXPECT_EQ(boxNode->getPosition(), Vec2(background->getContentSize().width / 2, 155));
    EXPECT_EQ(dialog->getBox()->getParent(), boxNode);
  }
  tapCell(cellOf(dialog->getBox(), a));
  tapCell(cellOf(dialog->getBox(), b));
  EXPECT_EQ(dialog->getPicked(), b);
  EXPECT_EQ(dialog->getBox()->getChosenCherubs(), (std::vector<CherubData*>{b}));
  // On the background: the attributes at (50, H - 132), the choose button's menu at (W - 143, H - 86).
  Node* background = findNode(dialog, "background");
  ASSERT_NE(background, nullptr);
  const Size paper = background->getContentSize();
  EXPECT_EQ(findNode(dialog, "attributes")->getPosition(), Vec2(50, paper.height - 132));
  Node* choose = findNode(dialog, "ChooseButton");
  // The name may belong to the menu or to an item in it; either way this gives the menu. Its
  // position is then taken through world space into the background's, so the check does not depend
  // on how many nodes lie between them.
  Node* menu = dynamic_cast<Menu*>(choose) ? choose : choose->getParent();
  const Vec2 menuAt = background->convertToNodeSpace(menu->getParent()->convertToWorldSpace(menu->getPosition()));
  EXPECT_NEAR(menuAt.x, paper.width - 143, 0.01f);
  EXPECT_NEAR(menuAt.y, paper.height - 86, 0.01f);
  // Cherub 5 ("pct;pen;atk") at level 2: three lines.
  EXPECT_EQ(dynamic_cast<CherubAttributeCell*>(findNode(dialog, "attributeCell"))->getLineTexts().size(), 3u);
  // The button closes the dialog as well as calling back, so a reference is held to read its
  // parent afterwards. The second dialog below needs the same.
  dialog->retain();
  tap(findNode(dialog, "ChooseButton"));
  EXPECT_EQ(handed, b);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dialog->getParent(), nullptr);
  dialog->release();

  // Opened with a cherub given from the start. Even so, the tap outside must not call back, so the
  // count stays at 1 from the first dialog.
  CherubSelectLayer* second = CherubSelectLayer::create(a, [&](CherubData*) { ++calls; });
  _scene->addChild(second, 999);
  _driver.step();
  second->retain();
  _driver.tap(Vec2(win().width / 2, 10));
  _driver.step(2);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_EQ(calls, 1);
  second->release();
}

TEST_F(CherubScreens, CellsShowQualityStarsLevelAndTheBuffValuesOfTheirTexts)
{
  CherubData* best = put(5, 12, 0, 7);
  CherubHeadCell* cell = CherubHeadCell::create(best, nullptr, nullptr);
  EXPECT_TRUE(showsFrame(findNode(cell, "quality"), "box_quality_4.png"));
  // For quality 4 the store's icon and the head cell use different frames, so one cannot stand in
  // for the other in a check.
  EXPECT_TRUE(showsFrame(store()->createCherubIcon(best), "box_quality_5.png"));
  // Seven stars are five that turn into the second kind plus two: the cell draws 7 - 5 = 2 of
  // them, 10 apart.
  const auto stars = childrenNamed(cell, "star");
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_FLOAT_EQ(stars[0]->getPositionX(), -30);
  EXPECT_FLOAT_EQ(stars[1]->getPositionX(), -20);
  EXPECT_TRUE(showsFrame(stars[0], "ui_angel_star_2.png"));
  EXPECT_EQ(dynamic_cast<Label*>(findNode(cell, "level"))->getString(), "Lv.12");
  EXPECT_FLOAT_EQ(findNode(cell, "level")->getScale(), 0.6f);
  // Quality 3 breaks the row of numbers with frame 6, and a quality outside the list, here -1,
  // gets the same frame as quality 2.
  const std::pair<int, const char*> frames[] = {{0, "box_quality_1.png"}, {1, "box_quality_2.png"}, {2, "box_quality_3.png"},
                                                {3, "box_quality_6.png"}, {4, "box_quality_4.png"}, {-1, "box_quality_3.png"}};
  for (const auto& [quality, frame] : frames) EXPECT_STREQ(CherubHeadCell::qualityFrame(quality), frame) << quality;
  // The battle mark shows for any battle slot from 1.
  for (const int slot : {0, 1, 2}) {
    // Set on the object without a save, as the cell reads it there. A new cell is made for each
    // slot, so the mark is checked as it is built.
    best->gotoWar = slot;
    EXPECT_EQ(findNode(CherubHeadCell::create(best, nullptr, nullptr), "atWar")->isVisible(), slot >= 1) << slot;
  }
  best->gotoWar = 0;
  // Eight stars in the store's icon: three second stars from x -35 of the centre.
  best->star = 8;
  Sprite* icon = store()->createCherubIcon(best);
  const auto iconStars = childrenNamed(icon, "star");
  ASSERT_EQ(iconStars.size(), 3u);
  for (size_t i = 0; i < iconStars.size(); ++i) {
    SCOPED_TRACE(i);
    // The three stand at -35, -25 and -15 from the centre, and their z-orders fall from 9 to 7, so
    // each star covers part of the one to its right.
    EXPECT_FLOAT_EQ(iconStars[i]->getPositionX() - icon->getContentSize().width / 2, -35 + 10.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(iconStars[i]->getPositionY(), icon->getContentSize().height / 2 - 25);
    EXPECT_EQ(iconStars[i]->getLocalZOrder(), 8 - static_cast<int>(i) + 1) << "the left stars lie on top";
  }

  // A buff id with one number and with two numbers: those are the first target values.
  CherubData* lowest = put(1, 28);  // "atk" = 5941101,30 at level 28
  CherubAttributeCell* attributes = CherubAttributeCell::create(lowest, Size(280, 126), false);
  ASSERT_EQ(attributes->getLineTexts().size(), 2u);
  EXPECT_NE(attributes->getLineTexts()[0].find("+30"), std::string::npos) << attributes->getLineTexts()[0];

  // The group form with fit-height is as tall as its lines plus the top margin.
  CherubData* two = put(2, 3);
  CherubData* three = put(3, 3);
  CherubAttributeCell* group =
      CherubAttributeCell::create({lowest, two, three}, Size(310, 50), Color3B(0, 255, 127), true);
  ASSERT_EQ(group->getLineTexts().size(), 6u);
  // Starts from the top margin of 7 and adds each label's height. The content size does not
  // include the scale, so it is multiplied in. With fit-height the requested 50 gives way to this
  // sum, for the cell and for its scroll view alike.
  float height = 7;
  for (Node* child : group->getScrollView()->getContainer()->getChildren()) {
    if (auto* line = dynamic_cast<Label*>(child)) height += line->getContentSize().height * line->getScaleY();
  }
  EXPECT_FLOAT_EQ(group->getContentSize().height, height);
  EXPECT_FLOAT_EQ(group->getScrollView()->getViewSize().height, height);
}

// Two numbers after a buff id stand for the buff's first two target values, one per description.
TEST_F(CherubScreens, TwoNumbersAfterABuffIdAreItsFirstTwoTargetValues)
{
  constexpr int kPetAttack = 5941101;
  const std::string buffTable = bufftables::tableForBuffId(kPetAttack);
  // A copy of the table: the changes below reach the game only through overrideTable.
  ValueMap buffs = BuffTables::getBuffPlistMap(kPetAttack);
  ValueMap& attack = buffs.at(std::to_string(kPetAttack)).asValueMap();
  const auto twice = [](const Value& one) { return Value(ValueVector{one, one}); };
  for (const char* key : {"target_des", "des_type", "target_type", "target_value", "target_value2", "target_value3"}) {
    // Every column that holds one entry per description is doubled together, so they stay equally
    // long. The new value is complete before it is assigned, so the old list is not read after
    // being replaced.
    attack[key] = twice(attack.at(key).asValueVector().front());
  }
  BuffTables::overrideTable(buffTable, buffs);
  auto* files = FileUtils::getInstance();
  ValueMap levels = files->getValueMapFromFile(CherubDataManager::kExpTable);
  levels.at("28").asValueMap()["atk"] = Value(std::to_string(kPetAttack) + ",30,40");
  store()->useTables(files->getValueMapFromFile(CherubDataManager::kTemplateTable), levels,
                     files->getValueMapFromFile(CherubDataManager::kStarTable));

  // The cell must be made while the override is in force, because its texts are built from the
  // buff table at that time. After that the override can go, and the lines are still there to
  // read.
  CherubAttributeCell* cell = CherubAttributeCell::create(put(1, 28), Size(280, 126), false);
  BuffTables::clearOverrides();
  // Two lines of the attack buff, the first with 30 and the next with 40.
  const std::vector<std::string> lines = cell->getLineTexts();
  const auto holds = [](const char* value) {
    return [value](const std::string& line) { return line.find(value) != std::string::npos; };
  };
  const auto first = std::find_if(lines.begin(), lines.end(), holds("+30"));
  ASSERT_NE(first, lines.end()) << ::testing::PrintToString(lines);
  // If the line with 30 were the last one, the next step would read past the end of the list, so
  // this is checked before looking at the line after it.
  ASSERT_NE(first + 1, lines.end());
  EXPECT_TRUE(holds("+40")(*(first + 1))) << ::testing::PrintToString(lines);
}

// Tries a drag, a still tap on a visible cell and a still tap on a cell that is scrolled out of
// sight.
TEST_F(CherubScreens, AHeadCellCountsOnlyStillTapsInsideItsClippingView)
{
  CherubData* cherub = put(1, 2);
  // With the first one that makes 19 cells: three rows of six and a single one in the fourth. The
  // cherub at level 2 sorts before those at level 1 and so stands in the top row.
  for (int i = 0; i < 18; ++i) put(1, 1);
  int taps = 0;
  CherubBoxLayer* box = CherubBoxLayer::create(CherubBoxKind::Battle, [&taps](CherubHeadCell*) { ++taps; }, nullptr);
  box->setPosition(win().width / 2, win().height / 2);
  _scene->addChild(box);
  _driver.step();
  CherubHeadCell* top = cellOf(box, cherub);
  ASSERT_NE(top, nullptr);
  const Vec2 centre = top->convertToWorldSpace(Vec2::ZERO);
  drag(centre, centre + Vec2(0, -10), 3);
  _driver.step(2);
  EXPECT_EQ(taps, 0) << "a drag of 10 points or more is no tap";
  tapCell(top);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(top->isChosen());
  // The fourth row lies below the view: taps there do nothing.
  CherubHeadCell* hidden = box->getCells().back();
  // Makes sure that the cell's centre really lies under the lower edge of the view. Without this,
  // a change of layout could turn the tap below into one on a visible cell.
  ASSERT_LT(hidden->convertToWorldSpace(Vec2::ZERO).y,
            box->getScrollView()->convertToWorldSpace(Vec2::ZERO).y);
  tapCell(hidden);
  EXPECT_EQ(taps, 1);
}

// The battle page shows guide step 1000074 at the cherub box, which stands at (304, 178) of the
// page's root, once: not before its first frames, and no more once the step is done.
TEST_F(CherubScreens, TheBattlePageGuidesToTheBoxUntilTheStepIsDone)
{
  put(1, 1);
  std::vector<std::pair<int, Vec2>> steps;
  // The hook keeps a reference to the local list, so it has to be taken out before the test ends;
  // the empty hook set near the end does that.
  GuideHooks::setNoviceGuide([&steps](int id, const Vec2& at) { steps.emplace_back(id, at); });
  DataController::setIsFinishGuide(1000074, false);
  CherubGoToBattleLayer* page = CherubGoToBattleLayer::create();
  _scene->addChild(page);
  EXPECT_TRUE(steps.empty()) << "shown a moment after the page is built";
  run(0.1f);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].first, 1000074);
  // Worked out from the parent of the box, so the point is compared in world space wherever the
  // page stands. The tolerance allows for rounding.
  const Vec2 box = page->getBox()->getParent()->convertToWorldSpace(Vec2(304, 178));
  EXPECT_NEAR(steps[0].second.x, box.x, 0.5f);
  EXPECT_NEAR(steps[0].second.y, box.y, 0.5f);
  run(0.5f);
  EXPECT_EQ(steps.size(), 1u) << "once";
  page->removeFromParent();

  // With the step marked as done, a new page must add nothing to the list. The mark is taken back
  // at the end because it is kept outside the fixture.
  DataController::setIsFinishGuide(1000074, true);
  _scene->addChild(CherubGoToBattleLayer::create());
  run(0.1f);
  EXPECT_EQ(steps.size(), 1u) << "a done step is not shown again";
  GuideHooks::setNoviceGuide({});
  DataController::setIsFinishGuide(1000074, false);
}

// Needs a pet as well as a cherub, as the cherub is drawn as part of the pet's figure.
TEST_F(CherubScreens, TheBattlePagesPetFigureLosesTheSlotOneCherubAtItsRecall)
{
  // The pet tables are not covered by the fixture's SetUp, so they are dropped and made again here
  // before a pet is obtained; the reset at the end clears the pet manager for later tests.
  PetManager::dropTables();
  ASSERT_TRUE(PetManager::getInstance()->createAndUpgradeTables());
  ASSERT_NE(PetManager::getInstance()->obtainPet(101, false), nullptr);
  CherubData* cherub = put(1, 1);
  send(cherub);
  ASSERT_EQ(cherub->gotoWar, 1);
  CherubGoToBattleLayer* page = CherubGoToBattleLayer::create();
  _scene->addChild(page);
  run(0.1f);
  // Searches the page at each call, so the checks after the recall look at the figure shown then
  // and not at one the page may have replaced.
  auto figure = [page] { return dynamic_cast<Pet*>(findNode(page, "petFigure")); };
  ASSERT_NE(figure(), nullptr);
  EXPECT_NE(findNode(figure(), "cherub_side"), nullptr) << "the slot-1 cherub beside the pet";
  tapCell(page->getSlotCells().front());
  tap(findNode(page->getAttributeNode(), "RecallButton"));
  ASSERT_NE(figure(), nullptr);
  EXPECT_EQ(findNode(figure(), "cherub_side"), nullptr);
  PetManager::getInstance()->resetForTests();
}

// The same fixture with the language changed around it.
class CherubScreensInChinese : public CherubScreens {
 protected:
  void SetUp() override
  {
    // The locale and the strings are switched before the base fixture builds anything, so no text
    // is loaded in English first. TearDown goes the other way: the screens are cleared first and
    // English is restored after them.
    test_support::useLocale(test_support::kChinese.locale);
    LocalString::reset();
    CherubScreens::SetUp();
  }
  void TearDown() override
  {
    CherubScreens::TearDown();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  // As a member it is built before SetUp and destroyed after TearDown, so it exists for the whole
  // time in which the language is switched and used.
  AppDelegate _app;
};

TEST_F(CherubScreensInChinese, TheLevelReadsInChineseAtHalfScale)
{
  // Stops the test if the switch did not take effect; the label would otherwise fail for a reason
  // that has nothing to do with the cell.
  ASSERT_EQ(LocalString::getSuffixPath(), "zh");
  CherubHeadCell* cell = CherubHeadCell::create(put(1, 12), nullptr, nullptr);
  auto* level = dynamic_cast<Label*>(findNode(cell, "level"));
  EXPECT_EQ(level->getString(), "等级.12");
  // In English the same label has scale 0.6, so the size depends on the language as well as the
  // text.
  EXPECT_FLOAT_EQ(level->getScale(), 0.5f);
}

}  // namespace
