// The stair choice cards between the floor's exit and the next floor: the cards read from the
// choice text, the grant (once, into the save, to the main game's mode) and the ways out.
#include "PanelsTestSupport.h"

#include "dungeon/dialogs/DownstairsChoiceLayer.h"
#include "state/DropListManager.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/BuffTableNames.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "ui/GetGoodsLayer.h"
#include "ui/LocalString.h"

#include "cocos2d/label/Label.h"

#include "cocos2d/math/AffineTransform.h"

namespace {

using panelstest::PanelsTest;

// Entries are split at ';' and each at ','. An entry without exactly two parts becomes "0,0", and
// a third entry is ignored: "93001,050;1;2,3" gives "93001,50" because the count is rewritten as a
// number, then "0,0" for the lone "1", and "2,3" is dropped. The result has two cards even for an
// empty text.
TEST(StairCards, TheChoiceTextGivesTwoCards)
{
  struct Case {
    const char* text;
    std::array<std::string, 2> cards;
  };
  const Case cases[] = {
      {"5000001,1;93002,5", {"5000001,1", "93002,5"}},
      // A malformed first entry still takes the first card's place.
      {"x,y;93001,50;93002,5", {"x,0", "93001,50"}},
      // The id is kept as written and the count read as its leading number.
      {"abc,5;7,5x", {"abc,5", "7,5"}},
      {"93001,50", {"93001,50", "0,0"}},
      {"", {"0,0", "0,0"}},
      {"93001,050;1;2,3", {"93001,50", "0,0"}},
      {"93001;93002,7,1", {"0,0", "0,0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DownstairsChoiceLayer::parseChoices(c.text), c.cards) << c.text;
}

// The two flags of collect say which cards are selected. Currencies are summed over the selected
// cards (50 + 30 = 80), while a goods id already collected keeps its count, so 3 followed by 1
// stays 3 and does not become 4.
TEST(StairCards, SameCurrenciesAddUpAndSameGoodsKeepTheFirstCount)
{
  const auto both = DownstairsChoiceLayer::collect({"93001,50", "93001,30"}, true, true);
  EXPECT_EQ(both.currencies[0], 80);
  EXPECT_TRUE(both.goods.empty());
  const auto goods = DownstairsChoiceLayer::collect({"90001,3", "90001,1"}, true, true);
  EXPECT_EQ(goods.goods, (std::map<int, int>{{90001, 3}}));
  // Slots of the reward dialog: gold, diamonds, ermn, erms, endless score, runes score, pet book.
  const auto slots = DownstairsChoiceLayer::collect({"93005,4", "93003,9"}, true, true);
  // The slots do not follow the order of the ids: 93005 lands at index 3 with its 4, and 93003 at
  // index 4 with its 9.
  EXPECT_EQ(slots.currencies, (std::array<int, 7>{0, 0, 0, 4, 9, 0, 0}));
  const auto unselected = DownstairsChoiceLayer::collect({"93001,50", "93002,5"}, false, true);
  // With the first flag off, the 50 of 93001 is left out and only the 5 of 93002 reaches index 1.
  EXPECT_EQ(unselected.currencies, (std::array<int, 7>{0, 5, 0, 0, 0, 0, 0}));
  // Both cards are selected here, yet the "0,0" that parsing puts in for an unreadable entry
  // counts neither as goods nor as currency.
  EXPECT_FALSE(DownstairsChoiceLayer::collect({"0,0", "0,0"}, true, true).hasGoodsOrCurrency);
}

TEST(StairCards, TheFloorsConsumeValueSetsThePriceAndTenStandsWithoutOne)
{
  const std::pair<std::string, int> cases[] = {{"", 10}, {"40", 40}, {"3", 3}};
  for (const auto& [consume, price] : cases) EXPECT_EQ(DownstairsChoiceLayer::priceOf(consume), price) << consume;
}

// Each test starts with a gold card and a diamond card on offer. The choice text is set through
// static calls and is not held by the fixture, so the tear-down empties it again. A test that
// needs other cards must set its text before it opens them.
class StairCardsOnTheFloor : public PanelsTest {
 protected:
  void SetUp() override
  {
    PanelsTest::SetUp();
    DataController::setNextVornRewardIDs("93001,50;93002,5");
  }
  void TearDown() override
  {
    DataController::setNextVornRewardIDs("");
    PanelsTest::TearDown();
  }
  // Opens the cards by the same click handler the exit button uses. The result is null when no
  // cards came up. The pointer is not retained, so it must not be used once the cards have closed
  // unless the test retains it first.
  DownstairsChoiceLayer* openAtTheExit()
  {
    layer->getExitNode()->setVisible(true);
    // The hero must be idle, since a busy one does not get the cards from an exit click.
    hero()->setStatus(Hero::kReady);
    layer->onExitClicked();
    driver.step();
    return dynamic_cast<DownstairsChoiceLayer*>(driver.findNode("DownstairsChoiceLayer"));
  }
  // Asks for mode 1's gold by number, so the value is the main game's whatever mode the run is in.
  static int savedGold() { return GameController::getInstance()->getGoldFromDb(1, false); }
  static int savedDiamonds() { return GameController::getInstance()->getDiamond(""); }
};

// A buff card's title: its first description formatted by its description type, each signed part
// padded with two blanks, a plus from 1 up and a minus otherwise (so 0 reads -0).
TEST_F(StairCardsOnTheFloor, ABuffCardsTitleFollowsItsDescriptionType)
{
  constexpr int kOneValue = 514027;  // "Needs %s"
  constexpr int kTwoValues = 5199154;  // "Spend %s %s"
  // 5 gives "  +5  " and -3 as a percentage gives "  -3%  ". The sign is chosen first and std::abs
  // then keeps it from being written twice.
  const auto part = [](int v, bool percent) {
    return std::string(v >= 1 ? "  +" : "  -") + std::to_string(std::abs(v)) + (percent ? "%" : "") + "  ";
  };
  const auto text = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  // Each value replaces the first "%s" still left, so the values fill the text from left to right.
  // There must be a placeholder for every value: with none left, find returns npos and replace
  // throws.
  const auto fill = [](std::string format, const std::vector<std::string>& values) {
    for (const std::string& value : values) format.replace(format.find("%s"), 2, value);
    return format;
  };
  // x and y are the row's first and second values. Type 1 expects signed numbers, type 2 signed
  // percentages, type 3 the bare number, type 0 the text with its placeholder untouched, and type
  // 4 an empty title.
  const struct {
    int desType, textId, x, y;
    std::string title;
    bool withSecondValue = true;
  } cases[] = {
      {1, kTwoValues, 5, -3, fill(text(kTwoValues), {part(5, false), part(-3, false)})},
      {2, kTwoValues, 5, -3, fill(text(kTwoValues), {part(5, true), part(-3, true)})},
      {1, kOneValue, 0, 0, fill(text(kOneValue), {part(0, false)})},
      {3, kOneValue, 7, 0, fill(text(kOneValue), {"7"})},
      {0, kOneValue, 7, 0, text(kOneValue)},
      {4, kOneValue, 7, 0, ""},
      // A row without its second value has no description at all.
      {0, kOneValue, 7, 0, "", false},
  };
  ASSERT_NE(text(kTwoValues).find("%s"), std::string::npos);
  constexpr int kBuff = 9100001;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desType);
    cocos2d::ValueMap row;
    // Every column is a list with one entry per description. One entry is enough here because the
    // title is built from the first.
    row["target_des"] = cocos2d::ValueVector{cocos2d::Value(c.textId)};
    row["target_value"] = cocos2d::ValueVector{cocos2d::Value(c.x)};
    if (c.withSecondValue) row["target_value2"] = cocos2d::ValueVector{cocos2d::Value(c.y)};
    row["des_type"] = cocos2d::ValueVector{cocos2d::Value(c.desType)};
    cocos2d::ValueMap table;
    table[std::to_string(kBuff)] = cocos2d::Value(row);
    // The whole main table is replaced by this single row, so the title can come only from the
    // values of the current case.
    BuffTables::overrideTable(bufftables::kMainTable, table);
    ASSERT_TRUE(DownstairsChoiceLayer::isBuffId(kBuff));
    DownstairsChoiceLayer* cards = DownstairsChoiceLayer::create(std::to_string(kBuff) + ",1", 10, nullptr, nullptr);
    ASSERT_NE(cards, nullptr);
    cocos2d::Label* title = nullptr;
    // The leading "//" makes the search go through all descendants, not just direct children, and
    // returning true ends it at the first match.
    cards->enumerateChildren("//DownstairsCardTitle0", [&](cocos2d::Node* node) {
      title = dynamic_cast<cocos2d::Label*>(node);
      return true;
    });
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), c.title);
  }
  // The override is not tied to the fixture, so it is taken off here; otherwise later tests would
  // read the one-row table.
  BuffTables::clearOverrides();
}

// The two rounds share one floor. The second can open the same cards only because closing them in
// the first kept the choice text and gave the hero back its ready state.
TEST_F(StairCardsOnTheFloor, BackClosesTheCardsLikeTheCloseButtonAndTheSameCardsComeBack)
{
  const int floor = GameController::getInstance()->getCurrentFloor();
  for (const bool byBack : {true, false}) {
    DownstairsChoiceLayer* cards = openAtTheExit();
    ASSERT_NE(cards, nullptr) << byBack;
    EXPECT_EQ(cards->getCards(), (std::array<std::string, 2>{"93001,50", "93002,5"}));
    EXPECT_EQ(hero()->getHeroStatus(), Hero::kLeaving) << "held while the cards are up";
    if (byBack) {
      driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
      driver.step();
    } else {
      ASSERT_TRUE(tapNamed("DownstairsClose"));
    }
    EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr) << byBack;
    EXPECT_EQ(hero()->getHeroStatus(), Hero::kReady) << "no soft lock: the hero may walk again";
    EXPECT_EQ(DataController::getNextVornRewardIDs(), "93001,50;93002,5") << "kept for the next attempt";
    EXPECT_EQ(driver.findNode("ConfirmButton"), nullptr) << "the back key belonged to the cards: no quit dialog";
    // Closing must not start a descent with a delay either: thirty frames later the floor number
    // is the same and no switch is under way.
    driver.step(30);
    EXPECT_EQ(GameController::getInstance()->getCurrentFloor(), floor);
    EXPECT_FALSE(layer->isSwitchingFloor());
  }
}

TEST_F(StairCardsOnTheFloor, AFloorPastTheChoiceTableOffersTheCardsAtTen)
{
  // Only the floor number changes, and only after the set-up has built the floor, so the exit used
  // is still the one of the fixture's floor.
  GameController::getInstance()->setCurrentFloor(101);
  // Makes sure that the 10 below is the fallback for an empty consume value and not a price read
  // from the table.
  ASSERT_TRUE(DropListManager::getInstance()->getDownstairsChoiceConsume("consume").empty());
  DownstairsChoiceLayer* cards = openAtTheExit();
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards->getPrice(), 10);
  ASSERT_TRUE(tapNamed("DownstairsClose"));
}

TEST_F(StairCardsOnTheFloor, TheFreeCardIsSavedOnceBeforeTheHeroGoesDown)
{
  const int gold = savedGold();
  const int diamonds = savedDiamonds();
  DownstairsChoiceLayer* cards = openAtTheExit();
  ASSERT_NE(cards, nullptr);
  EXPECT_TRUE(cards->isFirstSelected());
  EXPECT_FALSE(cards->isSecondSelected());
  // Going down removes the cards from the scene. The extra reference keeps the object alive for
  // the late calls further down, and the release after them gives it back.
  cards->retain();
  ASSERT_TRUE(tapNamed("DownstairsGoDown"));
  EXPECT_TRUE(cards->isGranted());
  EXPECT_EQ(savedGold(), gold + 50) << "in the save when the descent starts";
  EXPECT_EQ(savedDiamonds(), diamonds) << "the second card was not taken";
  // The offer is spent together with the grant, so opening the cards again could not pay it a
  // second time.
  EXPECT_EQ(DataController::getNextVornRewardIDs(), "");
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
  EXPECT_NE(driver.findNode("DownstairsRewardDialog"), nullptr);
  // A late second grant (a video's reward, the bag screen closing) gives nothing more.
  cards->giveReward();
  cards->closeBagCallback();
  cards->release();
  EXPECT_EQ(savedGold(), gold + 50);
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kLeaving);
  // The loop stops at the first frame on another floor. The limit of 240 frames turns a descent
  // that never finishes into a failed check instead of an endless test.
  for (int frame = 0; frame < 240 && GameController::getInstance()->getCurrentFloor() == 1; ++frame) driver.step();
  EXPECT_EQ(GameController::getInstance()->getCurrentFloor(), 2);
}

// The first card is selected from the start, so tapping the second one selects both. That swaps
// the go-down button for the video button, and the grant waits for the video's reward.
TEST_F(StairCardsOnTheFloor, BothCardsTakeAVideoAndGrantBoth)
{
  auto videos = std::make_unique<panelstest::RewardingVideos>();
  // The plain pointer is taken before the move, as install takes over ownership. It can be used
  // only while this port stays installed.
  panelstest::RewardingVideos* played = videos.get();
  RewardVideoPort::install(std::move(videos));
  const int gold = savedGold();
  const int diamonds = savedDiamonds();
  DownstairsChoiceLayer* cards = openAtTheExit();
  ASSERT_NE(cards, nullptr);
  ASSERT_TRUE(tapNamed("DownstairsCard1"));
  EXPECT_TRUE(cards->isSecondSelected());
  // The buttons are shown and hidden through their parent nodes, so the parent's visibility is
  // what has to be checked.
  EXPECT_FALSE(driver.findNode("DownstairsGoDown")->getParent()->isVisible());
  EXPECT_TRUE(driver.findNode("DownstairsVideo")->getParent()->isVisible());
  EXPECT_EQ(dynamic_cast<cocos2d::Label*>(driver.findNode("DownstairsHint"))->getString(), LocalString::getLocalString("700146"));
  ASSERT_TRUE(tapNamed("DownstairsVideo"));
  EXPECT_EQ(played->lastAdType, DownstairsChoiceLayer::kVideoAdType);
  driver.step(10);
  EXPECT_EQ(savedGold(), gold + 50);
  EXPECT_EQ(savedDiamonds(), diamonds + 5);
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
}

// A video that ends after the player closed the cards reaches nobody: nothing is granted.
TEST_F(StairCardsOnTheFloor, AVideoRewardAfterTheCardsClosedGrantsNothing)
{
  // play only stores the reward callback instead of calling it, which lets the test choose the
  // moment the video ends: here, after the cards are gone.
  struct HeldVideos : RewardVideoPort {
    bool canPlay(int) override { return true; }
    void play(int, const std::string&, std::function<void()> onReward) override { held = std::move(onReward); }
    std::function<void()> held;
  };
  auto videos = std::make_unique<HeldVideos>();
  HeldVideos* played = videos.get();
  RewardVideoPort::install(std::move(videos));
  const int gold = savedGold();
  const int diamonds = savedDiamonds();
  ASSERT_NE(openAtTheExit(), nullptr);
  ASSERT_TRUE(tapNamed("DownstairsCard1"));
  ASSERT_TRUE(tapNamed("DownstairsVideo"));
  ASSERT_TRUE(static_cast<bool>(played->held));
  ASSERT_TRUE(tapNamed("DownstairsClose"));
  driver.step(2);
  ASSERT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
  // The callback outlives the layer that handed it over, so it must cope with the cards being
  // gone. The ten frames after it leave room for a grant that would come late.
  played->held();
  driver.step(10);
  EXPECT_EQ(savedGold(), gold);
  EXPECT_EQ(savedDiamonds(), diamonds);
}

// Tapping the selected first card deselects it and leaves none chosen. Going down then stops at a
// question, and confirming it uses the offer up: the choice text is emptied although no gold was
// given.
TEST_F(StairCardsOnTheFloor, NoCardAsksFirstAndGoesDownEmptyHanded)
{
  const int gold = savedGold();
  DownstairsChoiceLayer* cards = openAtTheExit();
  ASSERT_NE(cards, nullptr);
  ASSERT_TRUE(tapNamed("DownstairsCard0"));
  EXPECT_FALSE(cards->isFirstSelected());
  ASSERT_TRUE(tapNamed("DownstairsGoDown"));
  ASSERT_NE(driver.findNode("DownstairsNoRewardDialog"), nullptr);
  ASSERT_TRUE(tapNamed("ConfirmButton"));
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
  EXPECT_EQ(savedGold(), gold);
  EXPECT_EQ(DataController::getNextVornRewardIDs(), "");
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kLeaving);
}

// Walks through both answers to the full-bag question: confirming opens the bag and asks again if
// there is still no room, cancelling discards the goods and closes the cards. Until then the gold
// of the other card is held back too, so a refused grant is never half paid.
TEST_F(StairCardsOnTheFloor, AFullBagLosesNothingUntilThePlayerDiscardsTheGoods)
{
  constexpr int kSword = 10001;  // equipment: one piece each
  // Adds the item count of the sword to the size of goods list 0, so new pieces show up in the sum
  // whichever of the two they would be counted in. The same sum is compared after the discard.
  const int swords = goods()->getItemCount(kSword) + static_cast<int>(goods()->getGoodsVec(0).size());
  DataController::setNextVornRewardIDs("93001,50;10001,200");
  RewardVideoPort::install(std::make_unique<panelstest::RewardingVideos>());
  int bagOpened = 0;
  // The opener stands in for the bag screen and reports it closed at once. It is kept through a
  // static call and refers to the local counter, so it has to be reset before the test returns.
  DownstairsChoiceLayer::setBagOpener([&bagOpened](DownstairsChoiceLayer::Callback onClosed) {
    ++bagOpened;
    onClosed();  // closed again without making room
    return true;
  });
  const int gold = savedGold();
  DownstairsChoiceLayer* cards = openAtTheExit();
  ASSERT_NE(cards, nullptr);
  ASSERT_TRUE(tapNamed("DownstairsCard1"));
  ASSERT_TRUE(tapNamed("DownstairsVideo"));
  driver.step(10);
  // Two hundred swords do not fit: asked, nothing granted, the cards stay.
  ASSERT_NE(driver.findNode("DownstairsBagFullDialog"), nullptr);
  EXPECT_EQ(savedGold(), gold);
  EXPECT_NE(driver.findNode("DownstairsChoiceLayer"), nullptr);
  EXPECT_EQ(hero()->getHeroStatus(), Hero::kLeaving);
  // Cleaning up without making room asks again.
  ASSERT_TRUE(tapNamed("ConfirmButton"));
  EXPECT_EQ(bagOpened, 1);
  ASSERT_NE(driver.findNode("DownstairsBagFullDialog"), nullptr);
  EXPECT_EQ(savedGold(), gold);
  // Discarding on purpose gives the goods and the gold card up, and the obtained-goods popup
  // of the floor slides away with them.
  GoodsData* sword = goods()->createGoodsData(1, kSword, false, true);
  ASSERT_NE(sword, nullptr);
  // Puts up the floor's obtained-goods popup while the full-bag question is still open, so that
  // the discard below has a popup to hide.
  layer->showGoodsLayerWithGoods(sword, false);
  ASSERT_NE(driver.findNode(GetGoodsLayer::kName), nullptr);
  ASSERT_TRUE(tapNamed("CancelButton"));
  driver.step(20);
  EXPECT_EQ(driver.findNode(GetGoodsLayer::kName), nullptr) << "the popup is hidden";
  EXPECT_EQ(savedGold(), gold);
  EXPECT_EQ(static_cast<int>(goods()->getGoodsVec(0).size()) + goods()->getItemCount(kSword), swords);
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
  EXPECT_EQ(DataController::getNextVornRewardIDs(), "");
  DownstairsChoiceLayer::setBagOpener(nullptr);
}

// Whatever mode the run is played in, the cards' currencies and goods go to the main game's mode:
// its gold (mode 2 keeps a gold of its own) and its bag.
TEST_F(StairCardsOnTheFloor, TheCardsGrantToTheMainGameInEveryRunMode)
{
  for (const int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    // Tearing down and setting up by hand gives each mode a fresh floor and keeps the pairs
    // balanced with the framework's own calls around the test. The set-up also writes the default
    // choice text, so the text of this test must come after it.
    TearDown();
    SetUp();
    DataController::setNextVornRewardIDs("93001,50;10001,1");
    RewardVideoPort::install(std::make_unique<panelstest::RewardingVideos>());
    GameController* game = GameController::getInstance();
    const int gold = savedGold();
    const int runGold = game->getGoldFromDb(mode, false);
    const int swords = static_cast<int>(goods()->getGoodsVec(0).size());
    // The mode is switched after the floor is built and the starting amounts are read, but before
    // the cards open, so the grant runs with the other mode chosen.
    game->setChooseVornMode(mode);
    DownstairsChoiceLayer* cards = openAtTheExit();
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(tapNamed("DownstairsCard1"));
    ASSERT_TRUE(tapNamed("DownstairsVideo"));
    driver.step(10);
    EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
    EXPECT_EQ(savedGold(), gold + 50);
    // For mode 2 the run's own gold is compared as well: the 50 must arrive in mode 1's gold and
    // leave this one as it was.
    if (mode == 2) {
      EXPECT_EQ(game->getGoldFromDb(mode, false), runGold);
    }
    EXPECT_EQ(static_cast<int>(goods()->getGoodsVec(0).size()), swords + 1);
    game->setChooseVornMode(1);
  }
}

// A buff card's buff is on the hero before the bag is checked; discarding the goods of a full bag
// gives them up and leaves the buff.
TEST_F(StairCardsOnTheFloor, DiscardingTheGoodsOfAFullBagStillGrantsTheBuffCard)
{
  constexpr int kSword = 10001;
  constexpr int kBuffCard = 5000101;
  ASSERT_TRUE(DownstairsChoiceLayer::isBuffId(kBuffCard));
  const int swords = goods()->getItemCount(kSword) + static_cast<int>(goods()->getGoodsVec(0).size());
  DataController::setNextVornRewardIDs(std::to_string(kBuffCard) + ",1;10001,200");
  RewardVideoPort::install(std::make_unique<panelstest::RewardingVideos>());
  // Without this check, a buff already on the hero would make the later lookups pass without any
  // grant.
  ASSERT_EQ(VornBuffManager::getInstance()->findBuff(kBuffCard), nullptr);
  DownstairsChoiceLayer* cards = openAtTheExit();
  ASSERT_NE(cards, nullptr);
  ASSERT_TRUE(tapNamed("DownstairsCard1"));
  ASSERT_TRUE(cards->isFirstSelected() && cards->isSecondSelected());
  ASSERT_TRUE(tapNamed("DownstairsVideo"));
  driver.step(10);
  ASSERT_NE(driver.findNode("DownstairsBagFullDialog"), nullptr);
  EXPECT_NE(VornBuffManager::getInstance()->findBuff(kBuffCard), nullptr) << "the buff comes before the bag is checked";
  ASSERT_TRUE(tapNamed("CancelButton"));
  driver.step(5);
  EXPECT_NE(VornBuffManager::getInstance()->findBuff(kBuffCard), nullptr) << "the buff card is granted";
  EXPECT_EQ(static_cast<int>(goods()->getGoodsVec(0).size()) + goods()->getItemCount(kSword), swords);
  EXPECT_EQ(driver.findNode("DownstairsChoiceLayer"), nullptr);
}

// The same floor cards, run once for each language.
class StairCardsScreen : public panelstest::PanelsLanguageTest {
 protected:
  // The cards of the reward ids, opened at the floor's exit.
  void openCards(const char* rewardIds)
  {
    DataController::setNextVornRewardIDs(rewardIds);
    layer->getExitNode()->setVisible(true);
    hero()->setStatus(Hero::kReady);
    layer->onExitClicked();
    driver.step(20);
  }
};

TEST_P(StairCardsScreen, TheCardsReadInEveryLanguage)
{
  openCards("93001,50;93002,5");
  ASSERT_NE(driver.findNode("DownstairsChoiceLayer"), nullptr);
  // screenFaults returns its findings as text, so an empty string means that none were found, and
  // a failure prints them.
  EXPECT_EQ(screenFaults("stair_cards"), "");
  // The go-down button stays clear of the chosen card's frame and of both cards.
  const auto worldBox = [&](const char* name) {
    cocos2d::Node* node = driver.findNode(name);
    // Each box is turned into world coordinates, because the button, the frames and the cards may
    // hang under different parents. A node that is not found gives a zero rectangle, which is why
    // the widths are checked before any overlap.
    return node ? cocos2d::RectApplyTransform(cocos2d::Rect(cocos2d::Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform())
                : cocos2d::Rect::ZERO;
  };
  // Each card's title stands 8 right of its card's middle and 76 under the hint.
  cocos2d::Node* hint = driver.findNode("DownstairsHint");
  ASSERT_NE(hint, nullptr);
  const float width = hint->getParent()->getContentSize().width;
  for (const auto& [name, share] : {std::pair{"DownstairsCardTitle0", 0.32f}, std::pair{"DownstairsCardTitle1", 0.68f}}) {
    cocos2d::Node* title = driver.findNode(name);
    ASSERT_NE(title, nullptr) << name;
    // The middles of the cards lie at 0.32 and 0.68 of the parent's width. With a parent 640 wide
    // the titles stand at 212.8 and 443.2.
    EXPECT_FLOAT_EQ(title->getPositionX(), share * width + 8) << name;
    EXPECT_FLOAT_EQ(title->getPositionY(), hint->getPositionY() - 76) << name;
  }
  const cocos2d::Rect goDown = worldBox("DownstairsGoDown");
  ASSERT_GT(goDown.size.width, 0);
  for (const char* card : {"DownstairsCardFrame0", "DownstairsCardFrame1", "DownstairsCard0", "DownstairsCard1"}) {
    const cocos2d::Rect box = worldBox(card);
    ASSERT_GT(box.size.width, 0) << card;
    // intersectsRect also counts boxes that only share an edge, so the button needs a real gap to
    // every card and frame.
    EXPECT_FALSE(goDown.intersectsRect(box)) << card << " under the go-down button";
  }
  ASSERT_TRUE(tapNamed("DownstairsClose"));
  // This fixture has no tear-down of its own, and closing the cards keeps the offer, so the choice
  // text is emptied here.
  DataController::setNextVornRewardIDs("");
}

// What the free card gave, with a goods besides the gold: the panel holds its title and shows the
// goods as its widget (quality frame with the picture), no name under it.
TEST_P(StairCardsScreen, TheReceivedPanelReadsInEveryLanguage)
{
  // The goods stands first because only the first card is selected when the cards open, and the
  // free way down gives just that one.
  openCards("90001,1;93001,50");
  ASSERT_TRUE(tapNamed("DownstairsGoDown"));
  driver.step(20);
  ASSERT_NE(driver.findNode("DownstairsRewardDialog"), nullptr);
  EXPECT_EQ(screenFaults("stair_received"), "");
  // The cast gives null both when no node has this name and when the node is not a goods widget,
  // so the next check covers both.
  auto* shown = dynamic_cast<GoodsView*>(driver.findNode("goods"));
  ASSERT_NE(shown, nullptr) << "the gain is shown as a goods widget";
  ASSERT_NE(shown->getGoodsData(), nullptr);
  EXPECT_EQ(shown->getGoodsData()->getGoodsId(), 90001);
  EXPECT_NE(shown->getIcon(), nullptr);
  EXPECT_EQ(driver.findNode("goodsName"), nullptr);
}

// Creates one run of every TEST_P of this fixture for each entry of kAllLanguages; a language
// added to that list is covered without touching the tests.
INSTANTIATE_TEST_SUITE_P(Languages, StairCardsScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
