// The relic ruins' screen against the local services server: opened from the ruins door once the
// time server answered, its list and selection, the cells' states and the first-pass reward
// claimed once, the start button's refusals and the start of a relic run, the closing taps, a late
// answer after closing, and the screen in both languages.
#include "RelicTestSupport.h"

#include "../support/TestLanguages.h"
#include "../web/ServicesFixture.h"

#include "app/AppDelegate.h"
#include "app/GameWiring.h"
#include "ghost/GhostRelicBossCell.h"
#include "ghost/GhostRelicLayer.h"
#include "runeblocks/TetrisAwardTipsLayer.h"
#include "town/NPCNode.h"
#include "town/TownsRootLayer.h"
#include "ui/SceneRoute.h"
#include "ui/HelperLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

using namespace ghosttest;

namespace {

// The id openFromNpc() gives to NPCNode::create; triggering that node is what puts the relic layer
// into the running scene.
constexpr int kRuinsDoor = 10300;
constexpr const char* kTimePath = "MyTimeJSON_new/";

// Builds five relics with number 2 open, logs in to the local server and gives the tests helpers
// that reach the screen as a player would, by taps at world positions and pressed menu items. The
// managers are singletons, so a test that changes the relic table or the play count changes what
// the open layer reads too. Cells are looked up again by relic id after the list is rebuilt,
// because a rebuild replaces them.
class RelicScreen : public web_test::ServicesFixture {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    web_test::ServicesFixture::SetUp();
    prepareGhostSave();
    ASSERT_TRUE(MultifunctionControlManager::getInstance()->ensureDueTable());
    setUpRelics();
    cocos2d::ValueMap table = relicTable();
    // Relics 4 and 5 are added to this local copy only; a test that calls relicTable() again has
    // to add them itself to get five cells.
    table["4"] = relicEntry(4, "1,1", "1,1");
    table["5"] = relicEntry(5, "1,1", "1,1");
    relics()->setConfig(table);
    // initData() builds the relics from the table just set, so it has to follow setConfig(), and
    // activateRelic(2) needs the relics it builds.
    relics()->initData();
    relics()->activateRelic(2);
    // Relic 2 is saved as open so that a later initData() finds it open again; the first test
    // rebuilds the relics without relic 1 and counts on that row.
    ASSERT_TRUE(relics()->saveRelicTable());
    GameWiring::install();  // the launch's wiring, the island's with it
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    ASSERT_GT(logIn(), 0);
    // The server's clock is fixed before a test opens the screen, so the day written to the
    // function table can be compared with kNoon exactly.
    services->setClock(kNoon);
  }
  void TearDown() override
  {
    // The layers leave the scene first, while the services and the relic data they work with are
    // still set up.
    scene->removeAllChildren();
    web_test::ServicesFixture::TearDown();
    tearDownRelics();
  }
  static GameController* game() { return GameController::getInstance(); }
  static GhostRelicManager* relics() { return GhostRelicManager::getInstance(); }

  GhostRelicLayer* openFromNpc()
  {
    // A missing node is reported and ends the helper with null, so the callers' own ASSERT_NE
    // stops the test instead of a call through a null pointer.
    NPCNode* npc = NPCNode::create(kRuinsDoor, cocos2d::Vec2(4, 4));
    EXPECT_NE(npc, nullptr);
    if (!npc) return nullptr;
    scene->addChild(npc);
    npc->trigger(2);
    // Kept for the language test, which hides the door before it checks and saves the frame. The
    // scene owns the node, so the pointer is good only until the scene's children are removed.
    door = npc;
    // The layer has no list until the time answer has arrived, so the requests are waited for and
    // one step is run before the screen is handed out.
    EXPECT_TRUE(allAnswered());
    driver.step();
    return screen();
  }
  // Looks only at the running scene's direct children and returns null when no relic layer is
  // among them, which is how the closing test tells open from closed.
  GhostRelicLayer* screen() const
  {
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* layer = dynamic_cast<GhostRelicLayer*>(child)) return layer;
    }
    return nullptr;
  }
  // The id is the relic's own, not its place in the list: cell(layer, 3) is getCells()[2] here.
  // The result is null when no node has that name or the node is of another type.
  static GhostRelicBossCell* cell(GhostRelicLayer* layer, int id)
  {
    return dynamic_cast<GhostRelicBossCell*>(findUnder(layer, "GhostRelicCell" + std::to_string(id)));
  }
  // Returns a list rather than one id, so that comparing it with {2} fails both when nothing is
  // selected and when two cells are selected at once.
  static std::vector<int> selectedIds(GhostRelicLayer* layer)
  {
    std::vector<int> ids;
    for (GhostRelicBossCell* c : layer->getCells()) {
      if (c->isSelected()) ids.push_back(c->getRelic()->id);
    }
    return ids;
  }
  static std::string labelText(cocos2d::Node* root, const std::string& name)
  {
    auto* label = dynamic_cast<cocos2d::Label*>(findUnder(root, name));
    return label ? label->getString() : std::string("<none>");
  }
  // A tap on the reward icon of a cell, or on its left half.
  void tapIcon(GhostRelicBossCell* c)
  {
    cocos2d::Sprite* icon = c->getRewardIcon();
    // The icon's position is in its parent's space, so the parent converts it; converting through
    // the icon would add the offset twice. The cell must be scrolled into the list's view for the
    // tap to reach it.
    driver.tap(icon->getParent()->convertToWorldSpace(icon->getPosition()));
    driver.step();
  }
  // The notices and the gained blocks' tips, closed as their buttons would.
  void closeNotices()
  {
    // The nodes are gathered first and removed afterwards, since removing a child while looping
    // over getChildren() would change the container under the loop.
    std::vector<cocos2d::Node*> shown;
    for (cocos2d::Node* child : scene->getChildren()) {
      // rfind with position 0 can match only at the start, so this is a prefix test:
      // "GhostRelicNotice5193319" is taken whatever number follows the prefix.
      if (child->getName().rfind("GhostRelicNotice", 0) == 0 || dynamic_cast<TetrisAwardTipsLayer*>(child)) shown.push_back(child);
    }
    for (cocos2d::Node* node : shown) node->removeFromParent();
    driver.step();
  }
  void tapBody(GhostRelicBossCell* c)
  {
    // 120 of the cell's 472 points from the left keeps the tap well away from the reward box at
    // the right, whose tap has a meaning of its own.
    driver.tap(c->convertToWorldSpace(cocos2d::Vec2(120, 40)));
    driver.step();
  }

  cocos2d::testing::TestDriver driver;
  // The director holds the scene while it runs; this is a plain pointer for adding and finding
  // children.
  cocos2d::Scene* scene = nullptr;
  NPCNode* door = nullptr;
};

TEST_F(RelicScreen, TheRuinsDoorShowsTheRelicsInOrderOnceTheTimeServerAnsweredWithTheLastOpenOneSelected)
{
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  // Asserted rather than expected, because the loop below indexes five cells.
  ASSERT_EQ(layer->getCells().size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(layer->getCells()[i]->getRelic()->id, static_cast<int>(i) + 1);
  EXPECT_EQ(selectedIds(layer), std::vector<int>{2});
  EXPECT_EQ(labelText(layer, "GhostRelicRunsLeft"), "Entries left: 2");
  EXPECT_EQ(labelText(layer, "GhostRelicNumber"), "Floor 1") << "the number text of relic 1";
  int drops = 0;
  // The comparison gives 0 or 1, so the sum counts the children with that name.
  for (cocos2d::Node* child : findUnder(layer, "GhostRelicBottom")->getChildren()) drops += child->getName() == "GhostRelicDrop";
  EXPECT_EQ(drops, 2);
  EXPECT_EQ(savedInt("select ghost_relic_function_create_time from ghost_relic_function_table"), kNoon)
      << "the day was taken from the time server";
  // The selected relic (index 1) scrolls to the top: 5 cells are 5 x 148 + 18 high in a 542 view.
  const float height = 5 * 148 + 18;
  // Five cells give 5 x 148 + 18 = 758 points, 216 more than the view shows.
  EXPECT_FLOAT_EQ(GhostRelicLayer::contentHeight(5), height);
  EXPECT_FLOAT_EQ(GhostRelicLayer::contentHeight(0), 542) << "never below the view";
  // An offset of 542 - 758 = -216 would put relic 1 at the top of the view; one row of 148 further
  // down gives -68, which brings relic 2 to the top.
  EXPECT_FLOAT_EQ(layer->getList()->getContentOffset().y, 542 - (height - 148));

  // Without relic 1 configured no relic is open and the first cell is selected.
  scene->removeAllChildren();
  cocos2d::ValueMap table = relicTable();
  // With relic 1 gone, relic 2 is both the open relic and the first cell, so the two rules for the
  // selection are told apart by closing it below and building the view again.
  table.erase("1");
  relics()->setConfig(table);
  relics()->initData();
  layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(selectedIds(layer), std::vector<int>{2});
  EXPECT_EQ(relics()->getRelic(2)->isActivation, 1) << "its saved row kept relic 2 open";
  relics()->getRelic(2)->isActivation = 0;
  // initView() is called directly on the open layer, so the selection is worked out anew from the
  // relic just closed in memory, without another request for the time.
  layer->initView();
  EXPECT_EQ(selectedIds(layer), std::vector<int>{2}) << "the first cell";
}

TEST_F(RelicScreen, CellsShowTheirStateAndTheRewardBoxClaimsTheFirstPassRewardOnce)
{
  // Three inputs, whether the relic is open, won and its reward claimed, followed by the four
  // parts expected to be visible or hidden for them.
  struct Case {
    int open, won, claimed;
    bool cover, glow, icon, stamp;
  };
  // A locked relic has the cover and still shows its reward; a claimed one has the stamp in place
  // of the icon; a won but unclaimed one adds the glow; an open relic not yet won shows the icon
  // alone.
  const Case cases[] = {{0, 0, 0, true, false, true, false},
                        {1, 1, 1, false, false, false, true},
                        {1, 1, 0, false, true, true, false},
                        {1, 0, 0, false, false, true, false}};
  for (const Case& c : cases) {
    // A copy, so that the states tried here do not reach the manager's relic 1, which the second
    // half of the test claims for.
    GhostRelicData relic = *relics()->getRelic(1);
    relic.isActivation = c.open;
    relic.isSuccess = c.won;
    relic.receiveFirstReward = c.claimed;
    GhostRelicBossCell* shown = GhostRelicBossCell::create(&relic, nullptr, nullptr, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLockCover()->isVisible(), c.cover) << c.open << c.won << c.claimed;
    EXPECT_EQ(shown->getGlow()->isVisible(), c.glow) << c.open << c.won << c.claimed;
    EXPECT_EQ(shown->getRewardIcon()->isVisible(), c.icon) << c.open << c.won << c.claimed;
    EXPECT_EQ(shown->getReceivedStamp()->isVisible(), c.stamp) << c.open << c.won << c.claimed;
  }
  // Without a relic there is nothing to show, and create() answers null instead of an empty cell.
  EXPECT_EQ(GhostRelicBossCell::create(nullptr, nullptr, nullptr, nullptr), nullptr);

  // Won and not yet claimed is the state in which a tap on the box pays out.
  relics()->getRelic(1)->isSuccess = 1;
  ASSERT_TRUE(relics()->saveRelicTable());
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  // The screen opens scrolled to relic 2, with relic 1 above the view where a touch is not taken,
  // so the list is first moved to its top at 542 - 758 = -216.
  layer->getList()->setContentOffset(cocos2d::Vec2(0, 542 - (5 * 148 + 18)));
  const long long gold = game()->getGold(1);
  tapIcon(cell(layer, 1));
  driver.step(3);
  EXPECT_EQ(game()->getGold(1), gold + 50);
  // sum() over no rows is null in SQL; coalesce turns that into 0, so a missing reward fails as 0
  // against 2.
  EXPECT_EQ(savedInt("select coalesce(sum(have_num), 0) from item_base2 where goods_id = 90001"), 2);
  EXPECT_EQ(savedInt("select ghost_relic_receive_first_reward from ghost_relic_table where ghost_relic_id = 1"), 1);
  // The list was rebuilt at the same scroll position, the last open relic selected again.
  GhostRelicBossCell* claimed = cell(layer, 1);
  // Looked up after the claim: the rebuild made new cells, and a pointer taken before it must not
  // be used.
  ASSERT_NE(claimed, nullptr);
  EXPECT_FLOAT_EQ(layer->getList()->getContentOffset().y, 542 - (5 * 148 + 18));
  EXPECT_EQ(selectedIds(layer), std::vector<int>{2});
  EXPECT_FALSE(claimed->getGlow()->isVisible());
  EXPECT_TRUE(claimed->getReceivedStamp()->isVisible());
  // Once claimed, the box selects its relic and pays nothing more.
  cocos2d::Node* shown = driver.findNode("RewardDialog");
  ASSERT_NE(shown, nullptr) << "the reward is shown";
  // The dialog is taken away so that it does not lie over the cell for the next tap.
  shown->removeFromParent();
  tapIcon(claimed);
  driver.step(3);
  // The selection moving from 2 to 1 proves that the second tap arrived, so the unchanged gold
  // below is a refusal to pay twice and not a missed touch.
  EXPECT_EQ(selectedIds(layer), std::vector<int>{1});
  EXPECT_EQ(game()->getGold(1), gold + 50);
}

// A cell's parts in its background's space: the number under the top, the boss in its head box,
// the description, the reward box in the lower right with its icon above the glow, the lock in the
// cover's top right corner and the selection frame over everything.
TEST_F(RelicScreen, ACellsPartsStandAtTheirPlaces)
{
  GhostRelicData relic = *relics()->getRelic(1);
  GhostRelicBossCell* shown = GhostRelicBossCell::create(&relic, nullptr, nullptr, nullptr);
  ASSERT_NE(shown, nullptr);
  scene->addChild(shown);
  EXPECT_EQ(shown->getContentSize(), cocos2d::Size(472, 139));
  EXPECT_EQ(shown->getAnchorPoint(), cocos2d::Vec2(0.5f, 0.5f));
  cocos2d::Node* background = shown->getChildByName("GhostRelicCellBackground");
  ASSERT_NE(background, nullptr);
  // The places below are measured from the background's real size, so they follow the picture if
  // its size changes.
  const cocos2d::Size bg = background->getContentSize();
  auto* number = dynamic_cast<cocos2d::Label*>(background->getChildByName("GhostRelicNumber"));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getPosition(), cocos2d::Vec2(bg.width / 2, bg.height - 38));
  EXPECT_FLOAT_EQ(number->getScale(), 0.733f);
  EXPECT_EQ(number->getColor(), cocos2d::Color3B(55, 33, 16));
  cocos2d::Node* boss = findUnder(background, "GhostRelicBoss");
  ASSERT_NE(boss, nullptr);
  // The boss picture sits in the middle of its head box, so the box's position is what places it
  // on the card.
  EXPECT_EQ(boss->getParent()->getPosition(), cocos2d::Vec2(68, bg.height / 2));
  EXPECT_EQ(boss->getPosition(), cocos2d::Vec2(boss->getParent()->getContentSize() / 2));
  EXPECT_FLOAT_EQ(boss->getScale(), 0.96f);
  auto* des = dynamic_cast<cocos2d::Label*>(background->getChildByName("GhostRelicDescription"));
  ASSERT_NE(des, nullptr);
  EXPECT_EQ(des->getPosition(), cocos2d::Vec2(134, 65));
  // Anchored at its top left corner, the text grows right and down from (134, 65); a longer
  // description moves towards the card's lower edge, not up into the number.
  EXPECT_EQ(des->getAnchorPoint(), cocos2d::Vec2(0, 1));
  EXPECT_FLOAT_EQ(des->getScale(), 0.6f);
  // The width limit applies before scaling: 220 x 0.6 = 132 points on the card, so wrapped lines
  // end at about 134 + 132 = 266.
  EXPECT_FLOAT_EQ(des->getMaxLineWidth(), 220);
  EXPECT_EQ(des->getColor(), cocos2d::Color3B(91, 65, 49));
  cocos2d::Node* box = background->getChildByName("GhostRelicRewardBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getPosition(), cocos2d::Vec2(bg.width - 55, 55));
  const cocos2d::Vec2 boxCentre(box->getContentSize().width / 2, box->getContentSize().height / 2);
  // The three share one centre and overlap, so visibility and drawing order decide what is seen.
  // The casts give the list's elements one common type, which the braces need.
  for (cocos2d::Node* piece : {static_cast<cocos2d::Node*>(shown->getRewardIcon()), shown->getGlow(),
                               static_cast<cocos2d::Node*>(shown->getReceivedStamp())}) {
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getParent(), box);
    EXPECT_EQ(piece->getPosition(), boxCentre);
  }
  EXPECT_EQ(shown->getRewardIcon()->getLocalZOrder(), 10);
  cocos2d::Sprite* cover = shown->getLockCover();
  EXPECT_EQ(cover->getPosition(), cocos2d::Vec2(bg.width / 2, bg.height / 2));
  ASSERT_EQ(cover->getChildrenCount(), 1u);
  cocos2d::Node* lock = cover->getChildren().at(0);
  // The bounding box is in the cover's space and takes in the lock's scale and anchor, so the 3
  // point margin is checked at the visible corner.
  const cocos2d::Rect lockBox = lock->getBoundingBox();
  EXPECT_FLOAT_EQ(lockBox.getMaxX(), cover->getContentSize().width - 3);
  EXPECT_FLOAT_EQ(lockBox.getMaxY(), cover->getContentSize().height - 3);
  cocos2d::Node* selection = background->getChildByName("GhostRelicSelection");
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->getPosition(), cocos2d::Vec2(bg.width / 2, bg.height / 2));
  EXPECT_EQ(selection->getLocalZOrder(), 10);
  EXPECT_FALSE(shown->isSelected());
}

// Where the panel's parts stand, measured on the node tree: the panel 40 points above the window's
// centre, its title and help button under its top, the lower panel's banner, drops, count and start
// button, and the reward tips at the touch.
TEST_F(RelicScreen, ThePanelsPartsStandAtTheirPlaces)
{
  std::vector<int> sounds;
  // The listener writes into the local vector by reference, so it must be taken off before the
  // vector goes.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  cocos2d::Node* panel = findUnder(layer, "GhostRelicPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getPosition(), cocos2d::Vec2(win.width / 2, win.height / 2 + 40));
  const cocos2d::Size bg = panel->getContentSize();
  auto* title = dynamic_cast<cocos2d::Label*>(findUnder(panel, "GhostRelicTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getPosition(), cocos2d::Vec2(bg.width / 2, bg.height - 210));
  EXPECT_FLOAT_EQ(title->getScale(), 1.2f);
  EXPECT_EQ(title->getColor(), cocos2d::Color3B(252, 255, 239));
  cocos2d::Node* help = findUnder(panel, "GhostRelicHelp");
  ASSERT_NE(help, nullptr);
  // The button's parent carries its place on the panel, so the position is read from there; the
  // start button below is measured the same way.
  EXPECT_EQ(help->getParent()->getPosition(), cocos2d::Vec2(bg.width - 60, bg.height - 205));
  EXPECT_EQ(help->getParent()->getLocalZOrder(), 10);
  // The list is placed by its lower left corner: half of its 494 points left of the panel's centre
  // leaves it centred.
  EXPECT_EQ(layer->getList()->getPosition(), cocos2d::Vec2(bg.width / 2 - 494 / 2, 252));

  // The lower panel of relic 2: two drops in a row centred at 145, 80 apart.
  auto* caption = dynamic_cast<cocos2d::Label*>(findUnder(panel, "GhostRelicBottomTitle"));
  ASSERT_NE(caption, nullptr);
  cocos2d::Node* banner = caption->getParent();
  EXPECT_EQ(banner->getPosition(), cocos2d::Vec2(bg.width / 2, 224));
  EXPECT_EQ(caption->getPosition(), cocos2d::Vec2(banner->getContentSize().width / 2, banner->getContentSize().height / 2));
  EXPECT_FLOAT_EQ(caption->getScale(), 0.66f);
  std::vector<cocos2d::Vec2> drops;
  for (cocos2d::Node* child : banner->getParent()->getChildren()) {
    if (child->getName() == "GhostRelicDrop") drops.push_back(child->getPosition());
  }
  // A drop is 66 wide with a gap of 14, hence the step of 80. Two drops make a row of 80 x 2 - 14
  // = 146, which starts 73 left of the centre; adding half a drop puts the centres at -40 and +40.
  const float first = bg.width / 2 - (80 * 2 - 14) / 2.0f + 66 / 2.0f;
  EXPECT_EQ(drops, (std::vector<cocos2d::Vec2>{{first, 145}, {first + 80, 145}}));
  auto* runs = dynamic_cast<cocos2d::Label*>(findUnder(panel, "GhostRelicRunsLeft"));
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(runs->getPosition(), cocos2d::Vec2(bg.width / 2, 80));
  EXPECT_FLOAT_EQ(runs->getScale(), 0.6f);
  cocos2d::Node* start = findUnder(panel, "GhostRelicStart");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->getParent()->getPosition(), cocos2d::Vec2(bg.width / 2, 30));

  // The tips of relic 3 at a touch in the middle of the panel: its paper centred there, one goods.
  const cocos2d::Vec2 at = panel->convertToWorldSpace(cocos2d::Vec2(bg.width / 2, 500));
  // Takes the touch in world coordinates; the paper's position below is in the panel's space, so
  // (bg.width / 2, 500) comes back only if the layer converts it.
  layer->showRewardTips(cell(layer, 3), at);
  cocos2d::Node* tips = layer->getRewardTips();
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->getParent(), panel);
  EXPECT_EQ(tips->getLocalZOrder(), 999);
  cocos2d::Node* paper = tips->getChildByName("bSp");
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(paper->getPosition(), cocos2d::Vec2(bg.width / 2, 500));
  const cocos2d::Size sheet = paper->getContentSize();
  auto* heading = dynamic_cast<cocos2d::Label*>(paper->getChildByName("GhostRelicTipsTitle"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->getPosition(), cocos2d::Vec2(sheet.width / 2, sheet.height - 34));
  EXPECT_FLOAT_EQ(heading->getScale(), 0.733f);
  EXPECT_EQ(heading->getColor(), cocos2d::Color3B(55, 33, 16));
  cocos2d::Node* goods = paper->getChildByName("GhostRelicTipsGoods");
  ASSERT_NE(goods, nullptr);
  // The same row rule as for the drops: for one goods the two halves of 66 cancel, 33 - 33 = 0,
  // and it stands in the middle of the sheet.
  EXPECT_EQ(goods->getPosition(), cocos2d::Vec2(sheet.width / 2 - (80 - 14) / 2.0f + 66 / 2.0f, 75));
  EXPECT_FLOAT_EQ(goods->getScale(), 0.9f);
  layer->removeRewardTips();

  // The help button's sound and panel.
  sounds.clear();
  ASSERT_TRUE(pressItem(layer, "GhostRelicHelp"));
  // The whole list is compared, so a second sound from the same press would fail as well.
  EXPECT_EQ(sounds, std::vector<int>{140});
  cocos2d::Node* helper = nullptr;
  for (cocos2d::Node* child : scene->getChildren()) {
    if (dynamic_cast<HelperLayer*>(child)) helper = child;
  }
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->getLocalZOrder(), 999);
  SoundController::setRequestListener(nullptr);
}

TEST_F(RelicScreen, ALockedRelicsBoxShowsItsRewardTipsAndItsBodySelectsIt)
{
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  GhostRelicBossCell* locked = cell(layer, 3);
  ASSERT_NE(locked, nullptr);
  // Offset 0 shows the lowest 542 of the 758 points: relics 3, 4 and 5 in full, relic 2 in part,
  // while relic 1 starts at 592 or higher and is out of view.
  layer->getList()->setContentOffset(cocos2d::Vec2(0, 0));
  tapIcon(locked);
  cocos2d::Node* tips = layer->getRewardTips();
  ASSERT_NE(tips, nullptr);
  int goods = 0;
  // Relic 3's first-pass reward also holds a currency, which the tips leave out, so one goods is
  // expected.
  for (cocos2d::Node* child : tips->getChildByName("bSp")->getChildren()) goods += child->getName() == "GhostRelicTipsGoods";
  EXPECT_EQ(goods, 1) << "the potions; a currency makes no goods";
  EXPECT_EQ(selectedIds(layer), std::vector<int>{2}) << "the tips select nothing";
  driver.tap(cocos2d::Vec2(320, 200));
  driver.step();
  EXPECT_EQ(layer->getRewardTips(), nullptr) << "a touch outside the paper closes the tips";
  tapBody(locked);
  EXPECT_EQ(selectedIds(layer), std::vector<int>{3});

  // A drag of 10 points over a cell selects nothing; a touch on a cell scrolled out of the list is not taken.
  GhostRelicBossCell* fourth = cell(layer, 4);
  const cocos2d::Vec2 on = fourth->convertToWorldSpace(cocos2d::Vec2(120, 40));
  driver.touchDown(on);
  // The finger stays on the same cell, so it is the distance moved, not leaving the cell, that
  // makes this a drag.
  driver.touchMove(on + cocos2d::Vec2(0, 10));
  driver.touchUp(on + cocos2d::Vec2(0, 10));
  driver.step();
  EXPECT_EQ(selectedIds(layer), std::vector<int>{3});
  tapBody(cell(layer, 1));
  EXPECT_EQ(selectedIds(layer), std::vector<int>{3}) << "relic 1 lies above the list's view";
}

// The reward tips give an equipment a count of its own only above 1; an item shows its count on
// its view as any goods view does.
TEST_F(RelicScreen, TheRewardTipsCountAnEquipmentOnlyAboveOne)
{
  cocos2d::ValueMap table = relicTable();
  // Entries are separated by semicolons, each an id and a count: the same equipment once with 1
  // and once with 2, then an item with 3.
  table["3"].asValueMap()["firstPassReward"] = cocos2d::Value("10001,1;10001,2;90001,3");
  table["4"] = relicEntry(4, "1,1", "1,1");
  table["5"] = relicEntry(5, "1,1", "1,1");
  relics()->setConfig(table);
  relics()->initData();
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  layer->getList()->setContentOffset(cocos2d::Vec2(0, 0));
  tapIcon(cell(layer, 3));
  cocos2d::Node* tips = layer->getRewardTips();
  ASSERT_NE(tips, nullptr);
  std::vector<std::string> counts;
  for (cocos2d::Node* child : tips->getChildByName("bSp")->getChildren()) {
    if (child->getName() == "GhostRelicTipsGoods") counts.push_back(labelText(child, "GhostRelicTipsCount"));
  }
  // The order follows the reward text. Only the second entry has the tips' own count label; the
  // item's 3 is drawn by its goods view, so this label is missing there.
  EXPECT_EQ(counts, (std::vector<std::string>{"<none>", "2", "<none>"}));
}

// Each refusal is set up with the earlier obstacle cleared, so the notice found belongs to the one
// under test. The refusals must leave mode and saved count alone before the last press really
// starts a run.
TEST_F(RelicScreen, TheStartButtonRefusesWithItsNoticeOrStartsAModeFiveRunCountedOnce)
{
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  layer->getList()->setContentOffset(cocos2d::Vec2(0, 0));
  tapBody(cell(layer, 3));
  ASSERT_TRUE(pressItem(layer, "GhostRelicStart"));
  driver.step();
  EXPECT_NE(driver.findNode("GhostRelicNotice5193319"), nullptr) << "a locked relic";
  closeNotices();
  // Relic 2 can still be tapped at offset 0: the three cells below it take 3 x 148 = 444 points,
  // and the tap 40 above its bottom edge stays below the view's 542.
  tapBody(cell(layer, 2));

  // Three runs are more than the two entries shown on opening, so the text must stop at 0 instead
  // of going to -1. The value is set in memory only, hence the refresh to redraw the label.
  relics()->playTimes = 3;
  layer->refreshBottomNode();
  EXPECT_EQ(labelText(layer, "GhostRelicRunsLeft"), "Entries left: 0");
  ASSERT_TRUE(pressItem(layer, "GhostRelicStart"));
  driver.step();
  EXPECT_NE(driver.findNode("GhostRelicNotice5193317"), nullptr) << "no runs left";
  closeNotices();
  // One run used leaves one entry, so the next refusal can come only from the lack of room.
  relics()->playTimes = 1;

  // 491 blocks leave 9 free places of 500.
  ASSERT_EQ(TetrisManager::getInstance()->addTetris(std::vector<int>(491, 1)).size(), 491u);
  // Nine free places are refused; the block removed further down makes ten, and with those the
  // start goes through.
  ASSERT_TRUE(pressItem(layer, "GhostRelicStart"));
  driver.step();
  EXPECT_NE(driver.findNode("GhostRelicNotice5193318"), nullptr) << "no room for the pieces";
  closeNotices();
  EXPECT_EQ(game()->getChooseVornMode(), 1);
  // Still the 0 from opening: playTimes was changed in memory only, and a refused start writes
  // nothing.
  EXPECT_EQ(savedInt("select ghost_relic_function_play_times from ghost_relic_function_table"), 0);
  (void)TetrisManager::getInstance()->removeTetris({TetrisManager::getInstance()->getAllTetris().front()});

  // The run's loading scene finds the town already left.
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  int loadings = 0;
  bool townLeaving = false;
  // The callback stands in for the loading scene and notes the town's state at the moment the
  // scene is asked for, since checking after the press would not show which came first. It holds
  // references to locals and is uninstalled right after the press.
  SceneRoute::install([&loadings, &townLeaving](int type) -> cocos2d::Scene* {
    EXPECT_EQ(type, SceneRoute::kEnterRun);
    ++loadings;
    TownsRootLayer* root = TownsRootLayer::getInstance();
    townLeaving = root && root->isLeaving();
    return cocos2d::Scene::create();
  });
  EXPECT_FALSE(town->isLeaving());
  // Set to true beforehand, so that the false expected after the start shows it was cleared and
  // not merely never set.
  game()->setIsKillBoss(true);
  ASSERT_TRUE(pressItem(layer, "GhostRelicStart"));
  SceneRoute::install(nullptr);
  // No step is run between the press and this check, so the scene was requested within the press
  // itself, and just once.
  EXPECT_EQ(loadings, 1);
  EXPECT_TRUE(townLeaving) << "the town is marked left before the loading scene";
  EXPECT_EQ(game()->getChooseVornMode(), GhostRelicManager::kMode);
  EXPECT_EQ(game()->getEndlessDifficulty(), 2);
  EXPECT_EQ(game()->getDailyDungeonStyleIndex(), 3);
  EXPECT_EQ(game()->getCurrentFloor(), 1);
  EXPECT_FALSE(game()->getIsKillBoss());
  // From 1 to 2, in memory and in the saved row alike: a start counts one run and saves it.
  EXPECT_EQ(relics()->playTimes, 2);
  EXPECT_EQ(savedInt("select ghost_relic_function_play_times from ghost_relic_function_table"), 2);
}

TEST_F(RelicScreen, TapsOutsideThePanelCloseItDragsDoNotAndALateAnswerFindsItClosed)
{
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  // (10, 10) lies outside the panel; moving 30 points before lifting makes it a drag, which must
  // not close the screen even though it starts and ends outside.
  driver.touchDown(cocos2d::Vec2(10, 10));
  driver.touchMove(cocos2d::Vec2(10, 40));
  driver.touchUp(cocos2d::Vec2(10, 40));
  driver.step();
  EXPECT_NE(screen(), nullptr) << "a drag keeps it";
  // The reverse case: pressed on the panel and lifted outside. Closing needs a touch that begins
  // outside too, as the plain tap after it does.
  driver.touchDown(cocos2d::Vec2(320, 600));
  driver.touchUp(cocos2d::Vec2(10, 10));
  driver.step();
  EXPECT_NE(screen(), nullptr) << "a touch that began inside keeps it";
  driver.tap(cocos2d::Vec2(10, 10));
  driver.step();
  EXPECT_EQ(screen(), nullptr);

  // Slowing the time answer opens a gap in which the layer is already in the scene but has no
  // list, so it can be removed while its request is still waiting.
  services->addFault({services::FaultMode::Slow, kTimePath, 300, 1});
  int closed = 0;
  layer = GhostRelicLayer::create([&closed] { ++closed; });
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer);
  driver.step();
  EXPECT_EQ(layer->getList(), nullptr) << "nothing before the answer";
  layer->removeFromParent();
  EXPECT_EQ(closed, 1);
  // The answer now arrives for a layer that has left the scene; it must neither bring the screen
  // back nor touch the removed layer, whose pointer is not used again here.
  EXPECT_TRUE(allAnswered());
  driver.step();
  EXPECT_EQ(screen(), nullptr);
}

// Runs the screen once per language on the same fixture, with the locale in place before the
// relics and the scene are set up.
class RelicScreenLanguages : public RelicScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    // LocalString is reset after the locale changes, so that texts loaded for the previous
    // language are not served again.
    LocalString::reset();
    RelicScreen::SetUp();
  }
  void TearDown() override
  {
    // The screen is torn down while its language still holds; afterwards English is restored,
    // because the other tests compare English texts such as "Entries left: 2".
    RelicScreen::TearDown();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(RelicScreenLanguages, TheListAndTheRewardTipsReadInThePlayersLanguage)
{
  cocos2d::ValueMap table;
  for (int n = 1; n <= 5; ++n) {
    cocos2d::Value relic = relicEntry(n, "1,1", "1,1");
    // Gives the five relics the consecutive text ids 5217910 to 5217914, so the descriptions come
    // from the language tables.
    relic.asValueMap()["des"] = cocos2d::Value(std::to_string(5217909 + n));
    relic.asValueMap()["bossIcon"] = cocos2d::Value("ui_ghostislandrelic_boss_" + std::to_string(n) + ".png");
    table[std::to_string(n)] = relic;
  }
  relics()->setConfig(table);
  relics()->initData();
  relics()->getRelic(1)->isSuccess = 1;
  GhostRelicLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  // The door stands in the same scene and is hidden to keep it out of the screen check and the
  // saved picture.
  door->setVisible(false);
  driver.step(2);
  EXPECT_TRUE(driver.checkScreen().empty()) << testing::PrintToString(driver.checkScreen());
  // Each description stays on its own card: the next card is drawn over anything below it.
  for (GhostRelicBossCell* c : layer->getCells()) {
    auto* des = dynamic_cast<cocos2d::Label*>(findUnder(c, "GhostRelicDescription"));
    ASSERT_NE(des, nullptr);
    // The label's own rectangle is carried through its scale and anchor into the card's space. Its
    // top is at 65, so at scale 0.6 a text 100 high ends at 5 and fits, while one 110 high ends at
    // -1 and fails.
    const cocos2d::Rect text =
        RectApplyAffineTransform(cocos2d::Rect(cocos2d::Vec2::ZERO, des->getContentSize()), des->getNodeToParentAffineTransform());
    EXPECT_GE(text.getMinY(), 0.0f) << "'" << des->getString() << "' runs off its card";
    EXPECT_LE(text.getMaxX(), des->getParent()->getContentSize().width) << des->getString();
  }
  const std::string folder = std::string(VORN_TEST_OUTPUT);
  std::filesystem::create_directories(folder);
  // The language code is part of the file name, so the runs do not overwrite each other's
  // pictures.
  EXPECT_TRUE(driver.saveFrame(folder + "/relics_" + std::string(GetParam().code) + ".png"));
  layer->getList()->setContentOffset(cocos2d::Vec2(0, 0));
  // Relic 3 is still locked, so tapping its box opens the reward tips instead of claiming
  // anything.
  tapIcon(cell(layer, 3));
  driver.step(2);
  ASSERT_NE(layer->getRewardTips(), nullptr);
  EXPECT_TRUE(driver.saveFrame(folder + "/relic_tips_" + std::string(GetParam().code) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, RelicScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
