// The tavern: its cards' order and states, recruiting and setting a race off, the recruit view,
// and training the race recruited.
#include "../support/ClipList.h"
#include "../support/FreshGameTables.h"
#include "../support/TestLanguages.h"

#include "actors/Hero.h"
#include "hero/AttributeStoneManager.h"
#include "hero/BarCell.h"
#include "hero/BarLayer.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/PictureAlbumLayer.h"
#include "hero/PicturealbumManager.h"
#include "hero/RaceAttributeTrainLayer.h"
#include "hero/RecruitHeroLayer.h"
#include "cocos2d/extension/ScrollView.h"
#include "hero/StageSongs.h"
#include "hero/StoneBag.h"
#include "hero/StoneView.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

// Opens the tavern, its cards, the recruit view and the picture album on a running scene and plays
// them through taps, buttons and timed steps. The fixture resets the race and stone singletons and
// their tables, so each test begins with a new player's races. Actions made on the screen are then
// checked in the race and stone managers, and the other way round. Cards take their state when the
// list is built, so tests prepare floors, gold or songs before opening the tavern and look cards
// up again after a rebuild. Layers that a test reads after they close are retained first. The
// language fixture repeats the main screens once per language.
USING_NS_CC;

namespace {

// The bundle's races: 100 the player's own (kind 1), 104 the werewolf (difficulty 1 floor 10),
// 106 the naga (50 of home resource 93001).
constexpr int kOwn = 100;
constexpr int kWolf = 104;
constexpr int kNaga = 106;

// Holds what the tavern tests share: a scene, a driver, a count of close callbacks, and helpers
// that find cards and dialogs again each time they are asked.
class Tavern : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    // The cards' figures are read as Hero nodes in these tests, so Hero has to be installed as the
    // display figure before a tavern is opened.
    Hero::installAsDisplayFigures();
    ZevuziDodOrazeru::resetInstance();
    ZevuziDodOrazeru::getInstance()->dropRaceTable();
    // The race table is dropped through a new instance, made again and only then loaded, so a race
    // recruited by an earlier test cannot come back.
    ZevuziDodOrazeru::getInstance()->createRaceTable();
    (void)ZevuziDodOrazeru::getInstance()->loadRaces();
    AttributeStoneManager::resetInstance();
    AttributeStoneManager::getInstance()->dropTable();
    AttributeStoneManager::getInstance()->loadFromDb();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  // Only the stone manager is reset here; the race singleton is reset at the start of the next
  // SetUp.
  void TearDown() override { AttributeStoneManager::resetInstance(); }

  // Steps 20 frames so that the drop-in is over. Until then the tavern is not ready, and a tap
  // outside its board would not close it.
  BarLayer* openTavern()
  {
    BarLayer* tavern = BarLayer::create([this] { ++closes; });
    scene->addChild(tavern, 999);
    driver.step(20);
    return tavern;
  }
  static std::vector<int> order(const BarLayer* tavern)
  {
    std::vector<int> ids;
    for (const BarCell* card : tavern->getCards()) ids.push_back(card->getRaceId());
    return ids;
  }
  // Returns null for a race without a card. Recruiting or setting off a race rebuilds the list, so
  // a card fetched before that must not be used afterwards.
  static BarCell* card(const BarLayer* tavern, int id)
  {
    for (BarCell* cell : tavern->getCards()) {
      if (cell->getRaceId() == id) return cell;
    }
    return nullptr;
  }
  // Whether the frame cache has lost the frame (its lookup then logs the miss).
  static bool frameGone(const std::string& name)
  {
    const cocos2d::testing::LogAllowance missing("frame '" + name + "' not found");
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) == nullptr;
  }
  // Taps at the node's position, converted from its parent's space to the screen, so it suits
  // nodes whose position lies within their own touch area.
  void tapNode(Node* node) { driver.tap(node->getParent()->convertToWorldSpace(node->getPosition())); }
  TipsLayer* dialog() const
  {
    for (Node* child : scene->getChildren()) {
      if (auto* tips = dynamic_cast<TipsLayer*>(child)) return tips;
    }
    return nullptr;
  }
  void confirm()
  {
    // An assertion that fails in this helper leaves the helper only, and the test goes on; the
    // checks after a call must be able to show that nothing was confirmed.
    TipsLayer* tips = dialog();
    ASSERT_NE(tips, nullptr);
    Node* button = nullptr;
    // The search calls itself, so it is kept in a std::function that the lambda can refer to by
    // name.
    std::function<void(Node*)> find = [&](Node* node) {
      for (Node* child : node->getChildren()) {
        if (child->getName() == "ConfirmButton") button = child;
        find(child);
      }
    };
    find(tips);
    ASSERT_NE(button, nullptr);
    static_cast<MenuItem*>(button)->activate();
    driver.step(2);
  }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  // Counts calls of the tavern's close callback, which tells a tavern closed by a tap from one
  // that the test removed itself.
  int closes = 0;
};

TEST_F(Tavern, CardsShowEachRacesStateInTheirOrder)
{
  BarLayer* tavern = openTavern();
  EXPECT_EQ(order(tavern), (std::vector<int>{kOwn, kWolf, kNaga})) << "owned first, then by id";
  ASSERT_NE(card(tavern, kOwn)->getStateLabel(), nullptr);
  EXPECT_EQ(card(tavern, kOwn)->getStateLabel()->getString(), LocalString::getLocalString("540002") + "...");
  EXPECT_TRUE(card(tavern, kOwn)->isOwned()) << "the own race is owned without a stored row";
  EXPECT_EQ(card(tavern, kWolf)->getRecruitButton(), nullptr) << "floor 10 not reached";
  EXPECT_EQ(card(tavern, kNaga)->getRecruitButton(), nullptr) << "no home resources";
  // Five cards at two a row need three rows, 14 + 3 x 326 = 992. One card would need 14 + 326 =
  // 340, which is below the view height of 777 and is raised to it.
  EXPECT_FLOAT_EQ(BarLayer::contentHeight(5), 14 + 3 * 326);
  EXPECT_FLOAT_EQ(BarLayer::contentHeight(1), 777) << "raised to the view height";
  // The rise changes in one step: an inset of up to 30 points lifts the board by 127, and one of
  // 31 does not lift it at all.
  EXPECT_FLOAT_EQ(BarLayer::riseFor(30), 127);
  EXPECT_FLOAT_EQ(BarLayer::riseFor(31), 0);
}

TEST_F(Tavern, ARecruitedRaceIsSetOffFromItsCardAndTrainedWithAStone)
{
  // The floor is reached before the tavern opens, so the wolf's card is built with its recruit
  // button.
  GameController::getInstance()->setMaxFloor(1, 10, 1);
  BarLayer* tavern = openTavern();
  EXPECT_EQ(order(tavern), (std::vector<int>{kOwn, kWolf, kNaga})) << "a recruitable race before a locked one";
  ASSERT_NE(card(tavern, kWolf)->getRecruitButton(), nullptr);
  tapNode(card(tavern, kWolf)->getRecruitButton());
  driver.step(2);
  // The race manager has an entry for the wolf only once it is recruited, so a non-null result
  // proves that the button did its work.
  ASSERT_NE(ZevuziDodOrazeru::getInstance()->getRaceById(kWolf), nullptr) << "recruited";
  // The celebration and the lock it holds over the screen below.
  std::vector<Node*> others;
  // The nodes are gathered first and removed in a second loop, because removing a child changes
  // the list being walked. What remains on the scene is the tavern alone, and the next tap can
  // reach it.
  for (Node* child : scene->getChildren()) {
    if (child != tavern) others.push_back(child);
  }
  for (Node* other : others) other->removeFromParent();
  // Recruiting rebuilt the list, so the wolf's card is looked up again; the earlier card may no
  // longer exist.
  BarCell* wolf = card(tavern, kWolf);
  ASSERT_NE(wolf, nullptr) << "the list was rebuilt";
  ASSERT_NE(wolf->getSetOffButton(), nullptr);
  tapNode(wolf->getSetOffButton());
  // The button only asks. The race changes once the dialog's confirm button is pressed.
  confirm();
  ASSERT_NE(ZevuziDodOrazeru::getInstance()->getSetOffRace(), nullptr);
  EXPECT_EQ(ZevuziDodOrazeru::getInstance()->getSetOffRace()->id, kWolf);
  EXPECT_EQ(order(tavern).front(), kWolf) << "the race in use comes first";
  EXPECT_NE(card(tavern, kOwn)->getSetOffButton(), nullptr) << "the own race can be set off again";
  tavern->removeFromParent();

  // The wolf (race kind 4) opens its first slot at hero level 1.
  HeroManager::getInstance()->getBaseData()->level = 1;
  GameController* game = GameController::getInstance();
  // Adds the difference to what is held, so the gold is exactly 1000 whatever the player started
  // with.
  game->addGold(1, 1000 - game->getGold(1));
  // The pointer is kept because training changes this same stone, whose slot position is read at
  // the end.
  AttributeStoneData* stone = AttributeStoneManager::getInstance()->addStones({1001}).front();
  for (Node* child : scene->getChildren()) {
    if (child->getLocalZOrder() == AttributeStoneManager::kTipsZOrder) child->removeFromParent();
  }
  RaceAttributeTrainLayer* training = RaceAttributeTrainLayer::create();
  scene->addChild(training, 999);
  driver.step(40);
  StoneBag* bag = training->getStoneBag();
  ASSERT_EQ(bag->getViews().size(), 1u);
  // Three steps in a fixed order: tapping the icon chooses the stone, the put-in button places it
  // for training, and the train button carries the training out and gives the stone its slot.
  bag->tapIcon(bag->getViews().front(), StoneBag::UPGRADE_MAIN);
  bag->getPutInButton()->activate();
  training->getTrainButton()->activate();
  // The slot number is race kind x 10000 + 100, so kind 4 gives 40100. A stone put in for another
  // race kind would have another first digit.
  EXPECT_EQ(stone->pos, 4 * 10000 + 100) << "the first slot of race kind 4";
  EXPECT_EQ(AttributeStoneManager::getInstance()->getSlottedStones().size(), 1u);
}

TEST_F(Tavern, TheBoxOpensTheRecruitViewAndOnlyATapOutsideClosesTheTavern)
{
  // The naga's price is 50 of home resource 93001, the gold of the main mode.
  GameController::getInstance()->setGold(1, 0, false);
  BarLayer* tavern = openTavern();
  // Closing takes the tavern off the scene, which would free it. The extra reference keeps it
  // readable for the parent check at the end and is given back there.
  tavern->retain();
  EXPECT_TRUE(tavern->isReady());
  tapNode(card(tavern, kNaga)->getBox());
  driver.step(2);
  RecruitHeroLayer* view = nullptr;
  for (Node* child : scene->getChildren()) {
    if (auto* found = dynamic_cast<RecruitHeroLayer*>(child)) view = found;
  }
  ASSERT_NE(view, nullptr);
  // Retained for the same reason: the view's parent is read after the tap that closes it.
  view->retain();
  bool story = false;
  // The story button is one level below the board's children, while the cost label further down is
  // a direct child.
  for (Node* child : view->getBoard()->getChildren()) story = story || child->getChildByName("RecruitStory");
  EXPECT_TRUE(story);
  Node* cost = nullptr;
  for (Node* child : view->getBoard()->getChildren()) {
    if (child->getName() == "RecruitCost") cost = child;
  }
  ASSERT_NE(cost, nullptr) << "the naga is bought with a home resource";
  EXPECT_EQ(static_cast<Label*>(cost)->getString(), "50");
  // The gold was set to 0 before opening, which is below the price of 50, so the amount is drawn
  // in red.
  EXPECT_EQ(cost->getColor(), Color3B(251, 11, 11)) << "no gold held";
  driver.tap(Vec2(3, 3));
  driver.step(2);
  EXPECT_EQ(view->getParent(), nullptr) << "a tap outside closes the view";
  view->release();
  EXPECT_EQ(tavern->getParent(), scene) << "the same tap went to the view only";
  EXPECT_EQ(closes, 0);
  driver.tap(Vec2(3, 3));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(tavern->getParent(), nullptr);
  tavern->release();
}

// Stands in for the game's resources, so a test can choose the held amount of resource 93001; any
// other id counts as none held.
class WoodStore : public RaceServices {
 public:
  int getHomeResourceCount(int id) const override { return id == 93001 ? wood : 0; }
  int wood = 0;
};

TEST_F(Tavern, TheRecruitCostIsRedOnlyBelowItsAmount)
{
  WoodStore store;
  // The race manager keeps this pointer in static state, while the store lives on the test's
  // stack. It is therefore taken back with a null pointer at the end of the test.
  ZevuziDodOrazeru::setServices(&store);
  // The race data is built from the race's id without recruiting it, and the test owns the object.
  std::unique_ptr<RaceData> naga(ZevuziDodOrazeru::getInstance()->initRaceData(kNaga, nullptr));
  ASSERT_NE(naga, nullptr);
  // The two amounts lie on either side of the limit: 49 is too little and red, 50 is exactly the
  // price and already shown in the normal colour.
  for (const auto& [held, colour] : {std::pair{49, Color3B(251, 11, 11)}, std::pair{50, Color3B(251, 255, 240)}}) {
    SCOPED_TRACE(held);
    store.wood = held;
    RecruitHeroLayer* view = RecruitHeroLayer::create(naga.get(), nullptr);
    ASSERT_NE(view, nullptr);
    Node* cost = view->getBoard()->getChildByName("RecruitCost");
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getColor(), colour);
  }
  ZevuziDodOrazeru::setServices(nullptr);
}

// No talent says so; one stands centred alone; two or more scroll, even when they would fit; an
// unknown id shows nothing.
TEST_F(Tavern, TheRecruitViewListsItsTalents)
{
  std::unique_ptr<RaceData> wolf(ZevuziDodOrazeru::getInstance()->initRaceData(kWolf, nullptr));
  ASSERT_NE(wolf, nullptr);
  // Searches the whole tree below the board, because a single cell hangs on the board itself and
  // several hang inside the scroll view.
  const auto talentCells = [](RecruitHeroLayer* view) {
    std::vector<Node*> found;
    std::function<void(Node*)> walk = [&](Node* node) {
      for (Node* child : node->getChildren()) {
        if (child->getName() == "TalentCell") found.push_back(child);
        walk(child);
      }
    };
    walk(view->getBoard());
    return found;
  };
  wolf->talent = "";
  RecruitHeroLayer* none = RecruitHeroLayer::create(wolf.get(), nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_NE(none->getBoard()->getChildByName("NoTalent"), nullptr);
  // Neither the notice for no talent nor a single cell needs scrolling, so no scroll view is made
  // until there are two talents.
  EXPECT_EQ(none->getScrollView(), nullptr);

  wolf->talent = "4001";
  RecruitHeroLayer* one = RecruitHeroLayer::create(wolf.get(), nullptr);
  const auto single = talentCells(one);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0]->getParent(), one->getBoard()) << "one talent: no list";
  const Size board = one->getBoard()->getContentSize();
  EXPECT_FLOAT_EQ(single[0]->getPositionX(), (board.width - 426) / 2);
  // The cell is placed by its lower left corner. It is 426 wide and centred across the board, and
  // centred in height on y 244: a cell 100 high would stand from 194 to 294.
  EXPECT_FLOAT_EQ(single[0]->getPositionY(), 244 - single[0]->getContentSize().height / 2);
  // The description wraps at 364 of its own width, drawn at 0.6.
  Label* description = nullptr;
  for (Node* child : single[0]->getChildren()) {
    auto* label = dynamic_cast<Label*>(child);
    // The description is the label drawn at 0.6, which is how it is told from the cell's other
    // texts. Its limit of 364 points therefore covers 218.4 points on the screen.
    if (label && label->getScale() == 0.6f) description = label;
  }
  ASSERT_NE(description, nullptr);
  EXPECT_FLOAT_EQ(description->getMaxLineWidth(), 364);
  EXPECT_TRUE(one->isCascadeOpacityEnabled()) << "the view fades with its figure";

  // Talent ids are separated by semicolons, and the cells follow the order of the ids.
  wolf->talent = "4001;4002";
  RecruitHeroLayer* two = RecruitHeroLayer::create(wolf.get(), nullptr);
  const auto listed = talentCells(two);
  ASSERT_EQ(listed.size(), 2u);
  ASSERT_NE(two->getScrollView(), nullptr) << "two talents scroll";
  const float top = two->getScrollView()->getContainer()->getContentSize().height;
  const float h0 = listed[0]->getContentSize().height;
  // A listed cell's position is its lower edge, so its height is added to get the top. The second
  // cell's top then has to meet the first one's lower edge exactly.
  EXPECT_FLOAT_EQ(top - (listed[0]->getPositionY() + h0), 7) << "the first cell's top";
  EXPECT_FLOAT_EQ(listed[1]->getPositionY() + listed[1]->getContentSize().height, listed[0]->getPositionY()) << "no gap";

  wolf->talent = "999999";
  RecruitHeroLayer* unknown = RecruitHeroLayer::create(wolf.get(), nullptr);
  EXPECT_TRUE(talentCells(unknown).empty());
  // The text for no talent depends on the race having no ids, not on the number of cells made, so
  // an unknown id leaves the space empty.
  EXPECT_EQ(unknown->getBoard()->getChildByName("NoTalent"), nullptr);
}

// A race of the floor rule whose floor is not reached yet: the button shows, a tap says 540013 and
// recruits nothing.
TEST_F(Tavern, AnUnmetFloorRuleTipsAndRecruitsNothing)
{
  std::unique_ptr<RaceData> wolf(ZevuziDodOrazeru::getInstance()->initRaceData(kWolf, nullptr));
  ASSERT_NE(wolf, nullptr);
  // These two checks fix what the test relies on: the race opens by the floor rule, and its value
  // names difficulty 1 and floor 10. With other data the tip below would mean something else.
  ASSERT_EQ(wolf->unlockType, 1);
  ASSERT_EQ(wolf->value, "1;10");
  GameController::getInstance()->setMaxFloor(1, 9, 1);  // one floor short
  int closedCalls = 0;
  RecruitHeroLayer* view = RecruitHeroLayer::create(wolf.get(), [&] { ++closedCalls; });
  scene->addChild(view, 999);
  driver.step();
  Node* button = nullptr;
  for (Node* child : view->getBoard()->getChildren()) {
    if (Node* found = child->getChildByName("RecruitButton")) button = found;
  }
  ASSERT_NE(button, nullptr) << "shown whether or not the floor is reached";
  static_cast<MenuItem*>(button)->activate();
  // The tip is searched for by its node name in everything the driver runs, so the test need not
  // know which node carries it.
  Node* tip = driver.findNode(TipsFlutterManager::kNodeName);
  ASSERT_NE(tip, nullptr);
  bool says = false;
  std::function<void(Node*)> walk = [&](Node* node) {
    // The walk starts with the tip itself, so its text is found whether the tip is a label or
    // holds one.
    if (auto* label = dynamic_cast<Label*>(node)) says = says || label->getString() == LocalString::getLocalString("540013");
    for (Node* child : node->getChildren()) walk(child);
  };
  walk(tip);
  EXPECT_TRUE(says);
  // Three things must stay as they were after a refused recruit: no race is stored, the view is
  // still open and the close callback has not been called.
  EXPECT_EQ(ZevuziDodOrazeru::getInstance()->getRaceById(kWolf), nullptr);
  EXPECT_EQ(view->getParent(), scene);
  EXPECT_EQ(closedCalls, 0);
}

TEST(RecruitView, EachRaceKindOpensItsStoryAndEachQualityItsText)
{
  // Kinds 2 to 7 open help pages 10 to 15, always the kind plus 8. Kinds outside that range, here
  // 8 and 0, fall back to page 10.
  for (const auto& [kind, help] : {std::pair{2, 10}, std::pair{3, 11}, std::pair{4, 12}, std::pair{5, 13}, std::pair{6, 14},
                                   std::pair{7, 15}, std::pair{8, 10}, std::pair{0, 10}}) {
    EXPECT_EQ(RecruitHeroLayer::storyHelpType(kind), help) << kind;
  }
  // The ids do not run on evenly: quality 4 uses 521254 and not 521247, so the text cannot be
  // worked out from the quality by adding.
  const char* texts[] = {"521243", "521244", "521245", "521246", "521254"};
  for (int quality = 0; quality < 5; ++quality) EXPECT_EQ(RecruitHeroLayer::qualityTextId(quality), texts[quality]) << quality;
  EXPECT_EQ(RecruitHeroLayer::qualityTextId(5), "");
  EXPECT_EQ(RecruitHeroLayer::qualityTextId(-1), "");
}

TEST_F(Tavern, CardsStandTwoARow)
{
  BarLayer* tavern = openTavern();
  const auto& cards = tavern->getCards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_FLOAT_EQ(cards[0]->getPositionX(), 111);
  EXPECT_FLOAT_EQ(cards[1]->getPositionX(), 111 + 244);
  // The third card starts the second row at the same x as the first; the columns are 244 apart and
  // the rows 326.
  EXPECT_FLOAT_EQ(cards[2]->getPositionX(), 111);
  EXPECT_FLOAT_EQ(cards[0]->getPositionY(), cards[1]->getPositionY());
  EXPECT_FLOAT_EQ(cards[0]->getPositionY() - cards[2]->getPositionY(), 326);
  // The first row's centre lies 7 + half a card below the top of the list.
  const float top = cards[0]->getParent()->getContentSize().height;
  // Three cards need 14 + 2 x 326 = 666 points, which is raised to 777. The cards hang from the
  // top of the list, so the spare height is left below them.
  EXPECT_FLOAT_EQ(top - cards[0]->getPositionY(), 7 + cards[0]->getContentSize().height / 2);
}

// Five races fill three rows, 14 + 3 x 326 = 992 points, taller than the 777-point window: the
// list opens at its top, offset 777 - 992.
TEST_F(Tavern, ATallListOpensAtItsTop)
{
  FileUtils* files = FileUtils::getInstance();
  // The search paths are kept so that they can be put back as soon as the tavern has read the
  // altered race file.
  const std::vector<std::string> searched = files->getSearchPaths();
  ValueMap races = files->getValueMapFromFile("raceHero.plist");
  ASSERT_EQ(races.size(), 3u);
  // Two copies of the wolf's entry under new ids turn the three races into five without any new
  // pictures or texts.
  races["107"] = races[std::to_string(kWolf)];
  races["108"] = races[std::to_string(kWolf)];
  const std::string folder = files->getWritablePath() + "five_races/";
  ASSERT_TRUE(files->createDirectory(folder));
  ASSERT_TRUE(files->writeValueMapToFile(races, folder + "raceHero.plist"));
  // The folder goes to the front of the search paths so that its race file is found before the
  // bundled one.
  files->addSearchPath(folder, true);
  // File lookups are cached by name, so without this the path of the bundled race file could still
  // be returned.
  files->purgeCachedEntries();
  // The race manager is made anew so that it reads the altered file instead of keeping the three
  // races it already holds.
  ZevuziDodOrazeru::resetInstance();
  BarLayer* tavern = openTavern();
  // Restored before the first assertion that could end the test, so a failure there does not leave
  // the altered file to later tests.
  files->setSearchPaths(searched);
  files->purgeCachedEntries();
  ASSERT_EQ(tavern->getCards().size(), 5u);
  EXPECT_FLOAT_EQ(tavern->getScrollView()->getContentSize().height, 992);
  // A scroll view's offset moves its container by the lower left corner. At -215 the lowest 215
  // points are hidden and the first row is in view; an offset of 0 would open the list at its end.
  EXPECT_FLOAT_EQ(tavern->getScrollView()->getContentOffset().y, 777 - 992);
  tavern->removeFromParent();
  // Drops the five races from memory, so the next use of the manager reads the normal file.
  ZevuziDodOrazeru::resetInstance();
}

TEST_F(Tavern, TouchesDuringTheDropInDoNotClose)
{
  BarLayer* tavern = BarLayer::create(nullptr);
  tavern->retain();
  scene->addChild(tavern, 999);
  EXPECT_FALSE(tavern->isReady());
  // The touch begins while the board is still dropping and ends after it has settled. It must not
  // close the tavern, so being ready at the moment of release is not enough.
  driver.touchDown(Vec2(3, 3));
  driver.step(20);
  driver.touchUp(Vec2(3, 3));
  EXPECT_EQ(tavern->getParent(), scene);
  driver.tap(Vec2(3, 3));
  EXPECT_EQ(tavern->getParent(), nullptr) << "an empty close callback still closes";
  tavern->release();
}

TEST_F(Tavern, TheAlbumListsOneCardPerPictureAndClosesOnAnOutsideTap)
{
  EXPECT_FLOAT_EQ(PictureAlbumLayer::contentHeight({}), 540) << "17 raised to the view height";
  // Each entry takes its height and 6 more: 2 x (300 + 6) = 612, plus 17 makes 629. That is above
  // the view height of 540 and is kept as it is.
  EXPECT_FLOAT_EQ(PictureAlbumLayer::contentHeight({300, 300}), 17 + 612);
  int closed = 0;
  PictureAlbumLayer* album = PictureAlbumLayer::create([&] { ++closed; });
  album->retain();
  scene->addChild(album, 999);
  driver.step(20);
  // One card per picture of the album; no seal unlocked yet, so the seal page says so.
  EXPECT_EQ(album->getListView()->getContainer()->getChildren().size(),
            PicturealbumManager::getInstance()->albumList.size());
  // Without this check the comparison of the two counts would also pass for an album that loaded
  // nothing.
  EXPECT_FALSE(PicturealbumManager::getInstance()->albumList.empty());
  EXPECT_NE(driver.findNode("NoSealText"), nullptr);
  // The touch starts and ends outside the board, so the 10 points it moves are the only reason for
  // the album to stay open.
  driver.touchDown(Vec2(3, 3));
  driver.touchMove(Vec2(13, 3));
  driver.touchUp(Vec2(13, 3));
  EXPECT_EQ(album->getParent(), scene) << "a drag does not close it";
  driver.tap(Vec2(3, 3));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(album->getParent(), nullptr);
  album->release();
}


// Cells stack upward in list order: the last entry highest, its top 7 below the top of the list.
TEST_F(Tavern, TheAlbumStacksItsEntriesUpwardFromTheFirst)
{
  PictureAlbumLayer* album = PictureAlbumLayer::create(nullptr);
  scene->addChild(album, 999);
  driver.step(20);
  extension::ScrollView* list = album->getListView();
  // The children are copied into a plain vector in list order, so that neighbours can be compared
  // by index.
  const std::vector<Node*> cells(list->getContainer()->getChildren().begin(), list->getContainer()->getChildren().end());
  ASSERT_GE(cells.size(), 2u);
  std::vector<float> heights;
  for (Node* cell : cells) heights.push_back(cell->getContentSize().height);
  const float height = PictureAlbumLayer::contentHeight(heights);
  for (size_t i = 1; i < cells.size(); ++i) {
    EXPECT_LT(cells[i - 1]->getPositionY(), cells[i]->getPositionY()) << "entry " << i - 1 << " below entry " << i;
    // Positions are the cells' centres, so two neighbours are half of each height and a gap of 6
    // apart. Two cells 300 high stand 150 + 6 + 150 = 306 apart.
    EXPECT_FLOAT_EQ(cells[i]->getPositionY() - cells[i - 1]->getPositionY(), heights[i - 1] / 2 + 6 + heights[i] / 2);
  }
  const Node* last = cells.back();
  // With two cells 300 high the list is 629 high: 7 above the last cell, 606 for the cells and
  // their gap, and 16 left below the first.
  EXPECT_FLOAT_EQ(height - (last->getPositionY() + last->getContentSize().height / 2), 7) << "the last entry's top";
  EXPECT_FLOAT_EQ(cells.front()->getPositionX(), 247);
  // A list that fits its view does not scroll, so the offset is checked only when the entries are
  // taller than the view.
  if (height > PictureAlbumLayer::kListHeight) {
    EXPECT_FLOAT_EQ(list->getContentOffset().y, PictureAlbumLayer::kListHeight - height) << "opens at its top";
  }
}

// The strip over the list's lower edge is its own picture, above the list; closing the tavern
// drops the race sheets' frames and keeps the dialogs'.
TEST_F(Tavern, TheOverlayStandsOverTheListAndClosingDropsTheRaceSheets)
{
  BarLayer* tavern = openTavern();
  // The strip is named after its picture file, and the same name is used below to find the texture
  // loaded from that file.
  auto* overlay = dynamic_cast<Sprite*>(tavern->getBoard()->getChildByName(BarLayer::kOverlayPicture));
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getAnchorPoint(), Vec2::ZERO);
  EXPECT_EQ(overlay->getPosition(), Vec2(54, 90));
  EXPECT_EQ(overlay->getLocalZOrder(), 10);
  EXPECT_GT(overlay->getLocalZOrder(), tavern->getScrollView()->getLocalZOrder()) << "above the list";
  Texture2D* own = Director::getInstance()->getTextureCache()->getTextureForKey(
      FileUtils::getInstance()->fullPathForFilename(BarLayer::kOverlayPicture));
  ASSERT_NE(own, nullptr) << "loaded from its file";
  // The same texture object proves that the strip comes from its own file and not from a frame in
  // a sheet; the next check rules out a cut-out of that picture.
  EXPECT_EQ(overlay->getTexture(), own);
  EXPECT_EQ(overlay->getTextureRect(), Rect(Vec2::ZERO, own->getContentSize())) << "the whole picture";

  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  ASSERT_NE(frames->getSpriteFrameByName("ui_tavern_bg.png"), nullptr);
  ASSERT_NE(frames->getSpriteFrameByName("ui_arrow_btn_recruit.png"), nullptr);
  // The sheets must be loaded while the tavern is open; otherwise finding them gone after closing
  // would prove nothing.
  for (const char* sheet : {"race.plist", "race_btn.plist", "ui_tips.plist"}) {
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  }
  driver.tap(Vec2(3, 3));
  driver.step(2);
  ASSERT_EQ(closes, 1);
  EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("race.plist"));
  EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("race_btn.plist"));
  // The sheet's record and its frames are checked separately, because a frame could stay in the
  // cache even though its sheet is no longer listed.
  EXPECT_TRUE(frameGone("ui_tavern_bg.png")) << "the race sheet's frames go";
  EXPECT_TRUE(frameGone("ui_arrow_btn_recruit.png")) << "the buttons' frames go";
  EXPECT_NE(frames->getSpriteFrameByName("ui_tips_article.png"), nullptr) << "the dialogs' frames stay";
}

// The album's strip over its list's lower edge is its own picture at (32, 60), above the list.
TEST_F(Tavern, TheAlbumsOverlayIsItsOwnPictureOverTheList)
{
  PictureAlbumLayer* album = PictureAlbumLayer::create(nullptr);
  scene->addChild(album, 999);
  driver.step(20);
  auto* overlay = dynamic_cast<Sprite*>(album->getBoard()->getChildByName(PictureAlbumLayer::kOverlayPicture));
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getAnchorPoint(), Vec2::ZERO);
  EXPECT_EQ(overlay->getPosition(), Vec2(32, 60));
  // At an equal or lower z-order the list's cards could be drawn over the strip that hides their
  // cut lower edge.
  EXPECT_GT(overlay->getLocalZOrder(), album->getListView()->getLocalZOrder()) << "above the list";
  Texture2D* own = Director::getInstance()->getTextureCache()->getTextureForKey(
      FileUtils::getInstance()->fullPathForFilename(PictureAlbumLayer::kOverlayPicture));
  ASSERT_NE(own, nullptr) << "loaded from its file";
  EXPECT_EQ(overlay->getTexture(), own);
  EXPECT_EQ(overlay->getTextureRect(), Rect(Vec2::ZERO, own->getContentSize())) << "the whole picture";
}

// Closing the album drops the race and album sheets' frames and keeps the dialogs'.
TEST_F(Tavern, ClosingTheAlbumDropsItsSheets)
{
  PictureAlbumLayer* album = PictureAlbumLayer::create(nullptr);
  scene->addChild(album, 999);
  driver.step(20);
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  ASSERT_NE(frames->getSpriteFrameByName("ui_tavern_bg.png"), nullptr);
  ASSERT_NE(frames->getSpriteFrameByName("ui_picturealbum_splitline.png"), nullptr);
  for (const char* sheet : {"picturealbum_ui.plist", "race.plist", "ui_tips.plist"}) {
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
  }
  driver.tap(Vec2(3, 3));
  driver.step(2);
  // The album was not retained and may be freed once it closes, so the test looks for its name
  // instead of reading the old pointer.
  ASSERT_EQ(driver.findNode("PictureAlbumLayer"), nullptr) << "closed";
  EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("race.plist"));
  EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("picturealbum_ui.plist"));
  EXPECT_TRUE(frameGone("ui_tavern_bg.png"));
  EXPECT_TRUE(frameGone("ui_picturealbum_splitline.png"));
  EXPECT_NE(frames->getSpriteFrameByName("ui_tips_article.png"), nullptr);
}

// The board drops to 10 above its place in 0.1 s, then settles in 0.05 s; only then may it close.
TEST_F(Tavern, TheBoardDropsInWithItsOvershoot)
{
  // The tavern is created here directly, because openTavern would step past the drop that this
  // test measures.
  BarLayer* tavern = BarLayer::create(nullptr);
  scene->addChild(tavern, 999);
  Node* board = tavern->getBoard();
  ASSERT_NE(board, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  const float height = board->getContentSize().height;
  EXPECT_FLOAT_EQ(board->getPositionY(), win.height + height / 2) << "starts just above the screen";
  // The resting place simplifies to win.height - height / 2 plus the rise: the board's top meets
  // the top of the window and is then lifted by what the safe area's lower inset calls for.
  const float target = win.height + height / 2 - height + BarLayer::riseFor(Director::getInstance()->getSafeAreaRect().origin.y);
  // An action uses its first tick to start and does not count that tick's time. A tick of length
  // zero gets this over with, so the six steps that follow add up to exactly 0.1 s of movement.
  driver.step(1, 0);  // the action's first tick
  driver.step(6, 0.1f / 6);
  EXPECT_NEAR(board->getPositionY(), target + 10, 0.01f);
  EXPECT_FALSE(tavern->isReady());
  driver.step(3, 0.05f / 3);
  EXPECT_NEAR(board->getPositionY(), target, 0.01f);
  // The board is in place but the tavern becomes ready one step later, so readiness is checked
  // only after another frame.
  driver.step(1);
  EXPECT_TRUE(tavern->isReady());
}

// Stands in for the stage: a test switches the song of the own race on and off through one flag.
class SongVenue : public StageSongs {
 public:
  bool hasSongWithCode100() const override { return song100; }
  bool song100 = false;
};

// The state element of each card: a race set off to perform shows the performing label, the own race
// performs while the venue holds its song and may be set off otherwise; a locked race is greyed.
TEST_F(Tavern, EachCardShowsItsRacesStateAndTheOwnRacePerformsWhileItsSongPlays)
{
  SongVenue venue;
  // The race manager holds a pointer to this local object, so it is set back to null before the
  // test ends.
  ZevuziDodOrazeru::setStageSongs(&venue);
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  races->unlockRace(kWolf);
  // The state is written straight into the stored race, which saves playing through the
  // performance before the tavern opens.
  races->getRaceById(kWolf)->setOff = 2;
  const std::string performing = LocalString::getLocalString("5193005") + "...";
  BarLayer* tavern = openTavern();
  ASSERT_NE(card(tavern, kWolf)->getStateLabel(), nullptr);
  EXPECT_EQ(card(tavern, kWolf)->getStateLabel()->getString(), performing);
  EXPECT_EQ(card(tavern, kWolf)->getSetOffButton(), nullptr);
  EXPECT_EQ(card(tavern, kNaga)->getBox()->getColor(), Color3B(102, 102, 102)) << "locked";
  ASSERT_NE(card(tavern, kNaga)->getStateLabel(), nullptr);
  EXPECT_EQ(card(tavern, kNaga)->getStateLabel()->getColor(), Color3B(75, 20, 10));
  EXPECT_EQ(card(tavern, kOwn)->getBox()->getColor(), Color3B::WHITE);
  tavern->removeFromParent();

  // With the wolf in use the own race is free, so its card can offer the set-off button whenever
  // its song is not playing.
  races->setRaceInUse(kWolf);
  // The tavern is opened again for each value, because the card chooses between its button and its
  // label when it is built.
  for (const bool song : {false, true}) {
    venue.song100 = song;
    tavern = openTavern();
    BarCell* own = card(tavern, kOwn);
    // The button and the performing label exclude each other: without the song there is a button
    // and no label, with the song a label and no button.
    EXPECT_EQ(own->getSetOffButton() != nullptr, !song) << "song " << song;
    EXPECT_EQ(own->getStateLabel() ? own->getStateLabel()->getString() : std::string(), song ? performing : std::string()) << song;
    if (own->getSetOffButton()) {
      EXPECT_EQ(own->getSetOffButton()->getPosition(), Vec2(own->getBox()->getContentSize().width / 2, 64));
    }
    tavern->removeFromParent();
  }
  ZevuziDodOrazeru::setStageSongs(nullptr);
}

// A card takes a touch only inside its list's window, and only while it moves less than 10 points.
TEST_F(Tavern, ACardTakesOnlyShortTouchesInsideItsListsWindow)
{
  extension::ScrollView* list = nullptr;
  Layer* container = test_support::addClipList(scene, Size(400, 400), &list);
  BarCell* cell = BarCell::create(BarCell::kTavern, kNaga, nullptr, list);
  cell->setPosition(100, 150);  // the box covers the window from x 100 to 300, and far above it
  container->addChild(cell);
  const auto views = [this] {
    int count = 0;
    for (Node* child : scene->getChildren()) count += dynamic_cast<RecruitHeroLayer*>(child) != nullptr;
    return count;
  };
  const auto closeViews = [this] {
    // Views are collected before they are removed, since taking one away changes the child list
    // being walked.
    std::vector<Node*> found;
    for (Node* child : scene->getChildren()) {
      if (dynamic_cast<RecruitHeroLayer*>(child)) found.push_back(child);
    }
    for (Node* view : found) view->removeFromParent();
  };
  driver.tap(Vec2(150, 350));
  driver.step(1);
  EXPECT_EQ(views(), 0) << "on the card but outside the list's window";
  // A move of 10 is already too far and a move of 9 still counts as a tap. The moves go upward,
  // the way a player would drag the list.
  for (const auto& [moved, opens] : {std::pair{10.0f, 0}, std::pair{9.0f, 1}}) {
    driver.touchDown(Vec2(150, 200));
    driver.touchMove(Vec2(150, 200 + moved));
    driver.touchUp(Vec2(150, 200 + moved));
    driver.step(1);
    EXPECT_EQ(views(), opens) << "moved " << moved;
    // An open view would cover the card and be counted again, so it is closed before the next
    // touch.
    closeViews();
  }
}

// Every card names its race above its state; a race other than the own one stands with the plain
// face (eye 1001, mouth 2001, hair 2983), whatever face the player chose.
TEST_F(Tavern, CardsNameTheirRaceAndShowOtherRacesWithThePlainFace)
{
  // The arguments are eye, hair and mouth in that order, while the checks below read eye, mouth
  // and hair. Each differs from the plain face, so a card that mixed up the two faces would fail.
  ASSERT_TRUE(HeroManager::getInstance()->setHeroModel(1002, 2985, 2003));
  BarLayer* tavern = openTavern();
  for (const int id : {kOwn, kWolf, kNaga}) {
    Sprite* box = card(tavern, id)->getBox();
    bool named = false;
    Hero* figure = nullptr;
    for (Node* child : box->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      // The name has to match in text and in place, so the same words elsewhere on the card do not
      // count.
      named = named || (label && label->getString() == ZevuziDodOrazeru::getInstance()->getRaceShowName(card(tavern, id)->getRace()) &&
                        child->getPosition() == Vec2(box->getContentSize().width / 2, 113));
      if (auto* hero = dynamic_cast<Hero*>(child)) figure = hero;
    }
    EXPECT_TRUE(named) << id;
    ASSERT_NE(figure, nullptr) << id;
    EXPECT_EQ(figure->getPosition(), Vec2(box->getContentSize().width / 2, 150)) << id;
    const bool own = id == kOwn;
    EXPECT_EQ(figure->getEyeId(), own ? 1002 : 1001) << id;
    EXPECT_EQ(figure->getMouthId(), own ? 2003 : 2001) << id;
    // The hair id is read through getHelmId, so on these figures the hair takes the helm's place.
    EXPECT_EQ(figure->getHelmId(), own ? 2985 : 2983) << id;
  }
}

TEST(TavernCard, EachQualityHasItsBox)
{
  // The frame number is the quality plus 1, so quality 3 gives box 04. Values outside 0 to 4, here
  // -1 and 5, fall back to the first box.
  const std::pair<int, const char*> boxes[] = {{-1, "ui_tavern_box_01.png"}, {0, "ui_tavern_box_01.png"}, {1, "ui_tavern_box_02.png"},
                                               {2, "ui_tavern_box_03.png"},  {3, "ui_tavern_box_04.png"}, {4, "ui_tavern_box_05.png"},
                                               {5, "ui_tavern_box_01.png"}};
  for (const auto& [quality, frame] : boxes) EXPECT_EQ(BarCell::boxFrame(quality), frame) << quality;
}

// Quality 3 and 4 boxes glow: a looping light behind the box and a lit rim over it, at its centre.
TEST_F(Tavern, TheRarestBoxesGlowBehindAndInFront)
{
  const std::pair<std::string, std::string> none;
  // The index is the quality. The first name is the light behind the box, the second the rim in
  // front; qualities 0 to 2 have neither.
  const std::pair<std::string, std::string> glows[] = {none, none, none, {"chengse_di", "chengse_shang"}, {"red_di", "red_shang"}};
  for (int quality = 0; quality < 5; ++quality) EXPECT_EQ(BarCell::glowAnimations(quality), glows[quality]) << quality;
  EXPECT_EQ(BarCell::glowAnimations(5), none);

  BarLayer* tavern = openTavern();
  for (int id : {kOwn, kWolf, kNaga}) {
    BarCell* cell = card(tavern, id);
    ASSERT_NE(cell, nullptr) << id;
    const int quality = cell->getRace()->quality;
    // The quality is used below as an index into the five glows, so a value outside them stops the
    // test here.
    ASSERT_GE(quality, 0);
    ASSERT_LE(quality, 4);
    std::map<int, std::string> shown;  // z-order -> looping animation
    for (Node* child : cell->getBox()->getChildren()) {
      auto* glow = dynamic_cast<spine::SkeletonAnimation*>(child);
      if (!glow) continue;
      spine::spTrackEntry* entry = glow->getCurrent(0);
      ASSERT_NE(entry, nullptr);
      EXPECT_TRUE(entry->loop) << id;
      EXPECT_EQ(glow->getPosition(), Vec2(cell->getBox()->getContentSize() / 2)) << id;
      // Keyed by z-order, so one comparison checks both which animation plays and whether it
      // stands behind or in front. A box without a glow leaves the map empty.
      shown[glow->getLocalZOrder()] = entry->animation ? entry->animation->name : "";
    }
    std::map<int, std::string> expected;
    // A child with a negative z-order is drawn before its parent, so -1 puts the light behind the
    // box and 10 puts the rim over it.
    if (!glows[quality].first.empty()) expected = {{-1, glows[quality].first}, {10, glows[quality].second}};
    EXPECT_EQ(shown, expected) << "race " << id << " of quality " << quality;
  }
  // These two checks make sure that the loop above really met a glowing box of each kind, rather
  // than three plain ones that pass with empty maps.
  EXPECT_EQ(card(tavern, kWolf)->getRace()->quality, 3) << "the bundle's quality 3 race";
  EXPECT_EQ(card(tavern, kNaga)->getRace()->quality, 4) << "the bundle's quality 4 race";
}

class TavernLanguages : public Tavern, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The language is chosen and the old texts dropped before the base class loads its tables, so
  // the texts the tables bring in are made in that language.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    Tavern::SetUp();
  }
  void TearDown() override
  {
    Tavern::TearDown();
    LocalString::reset();
  }
  void check(const std::string& name)
  {
    // Gives the screen ten frames to settle, so the saved picture and the checks see the same
    // finished state.
    driver.step(10);
    const std::string folder = VORN_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    driver.saveFrame(folder + "/" + name + "_" + GetParam().code + ".png");
    // The races' names are made once for a save, in the language it was then played in, like a
    // player's name: a case after one in another language keeps them.
    cocos2d::testing::ScreenCheck::Expect expect;
    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    std::function<void(Node*)> collect = [&](Node* node) {
      // A race's name may be in another language than the screen, so the names on the cards are
      // listed as expected foreign texts. A cell without a race has no name to add.
      if (auto* cell = dynamic_cast<BarCell*>(node); cell && cell->getRace()) {
        expect.foreignTexts.push_back(races->getRaceShowName(cell->getRace()));
      }
      for (Node* child : node->getChildren()) collect(child);
    };
    collect(scene);
    std::string faults;
    // The faults are joined into one message, so a failing screen reports all of them at once.
    for (const std::string& fault : driver.checkScreen(expect)) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << name << ":" << faults;
  }
  AppDelegate app;
};

TEST_P(TavernLanguages, TheTavernAndTheRecruitViewPassTheScreenCheck)
{
  GameController::getInstance()->setMaxFloor(1, 10, 1);
  BarLayer* tavern = openTavern();
  check("tavern");
  RecruitHeroLayer* view = RecruitHeroLayer::create(card(tavern, kWolf)->getRace(), nullptr);
  scene->addChild(view, 999);
  check("recruit_view");
  // The view shows a race taken from the tavern's card, so it is removed before the tavern is.
  view->removeFromParent();
  tavern->removeFromParent();
  scene->addChild(PictureAlbumLayer::create(nullptr), 999);
  driver.step(20);
  check("picture_album");
}

// A new player's tavern: every locked card says what unlocks it, whole words on its box.
TEST_P(TavernLanguages, ANewPlayersLockedCardsPassTheScreenCheck)
{
  // No floor is set here, so the wolf and the naga both stay locked and show what opens them.
  openTavern();
  check("tavern_new_player");
}

INSTANTIATE_TEST_SUITE_P(Languages, TavernLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
