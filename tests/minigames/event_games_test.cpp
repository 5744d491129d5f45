// The dungeon events' games driven by injected touches: the jigsaw solved and failed, the flip
// cards played to every pair and to none, the wheel flicked; each hands its prize and result to
// the event that opened it and shows the event dialog again when it leaves.
#include "MiniGameTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "minigames/FlipPokerGameLayer.h"
#include "minigames/GoldenTouchLayer.h"
#include "minigames/JigsawPuzzleGameLayer.h"
#include "minigames/MiniGameKit.h"
#include "minigames/SpinnerGameLayer.h"
#include "town/NpcTriggerScreens.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <filesystem>
#include <numeric>

using namespace minigametest;
USING_NS_CC;

namespace {

// Shared tools for the games' cases. With the paying tables set, a result pays gold equal to its
// own id, so the host's list of gold reads as the list of results handed over, in order.
class EventGames : public MiniGameTest {
 protected:
  // Opens a game on top of the running scene and gives it two frames. It returns a value, so it
  // cannot use ASSERT: a failed create is recorded and null returned, and callers assert on that.
  // The scene owns the game; once the game has left, the pointer must not be used, so cases look
  // it up with find instead.
  template <class T>
  T* open()
  {
    T* game = T::create();
    EXPECT_NE(game, nullptr);
    if (game) scene->addChild(game, 999);
    driver.step(2);
    return game;
  }
  void tapAt(const Vec2& point)
  {
    driver.tap(point);
    driver.step(1);
  }
  // For cases where several prizes are paid and their order does not matter.
  int goldGiven() const { return std::accumulate(host.gold.begin(), host.gold.end(), 0); }
};

// --- Jigsaw ---

class Jigsaw : public EventGames {
 protected:
  // The base SetUp replaces the event manager, so the paying tables are set after it or they would
  // be lost. A failed ASSERT here also keeps the test body from running on an empty table.
  void SetUp() override
  {
    EventGames::SetUp();
    const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(JigsawPuzzleGameLayer::kTable);
    ASSERT_FALSE(table.empty());
    for (const auto& [key, entry] : table) {
      // The first entry of the list is the result for a solved picture, the second the one for a
      // failure.
      const std::vector<int> results = intList(entry.asValueMap(), "result");
      success = results.at(0);
      failure = results.at(1);
    }
    payingTables({success, failure}, {});
  }
  // The first tap selects and the second swaps, so no piece may be selected beforehand. Each call
  // costs one try.
  void swapByTaps(JigsawPuzzleGameLayer* game, int a, int b)
  {
    tapAt(game->cellWorldCentre(a));
    tapAt(game->cellWorldCentre(b));
  }
  int success = 0;
  int failure = 0;
};

// A first cell that does not hold piece 0 is enough to make the board unsolved. Comparing the
// sorted order with 0..8 shows that no piece is lost or dealt twice, and seeding makes each of the
// 30 deals repeatable.
TEST_F(Jigsaw, TheStartIsNeverSolved)
{
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    RandomSource::getInstance()->seed(seed);
    const std::vector<int> order = JigsawPuzzleGameLayer::randomOrder(9);
    EXPECT_NE(order.front(), 0) << seed;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << seed;
  }
}

// The tries caption wraps at 200 and is then shrunk to fit 199.5 x 37, 30 below the plate's top.
TEST_F(Jigsaw, TheTriesCaptionWrapsAt200AndFitsItsBox)
{
  JigsawPuzzleGameLayer* game = open<JigsawPuzzleGameLayer>();
  ASSERT_NE(game, nullptr);
  auto* caption = dynamic_cast<Label*>(driver.findNode("JigsawTriesCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getString(), LocalString::getLocalString("700118"));
  EXPECT_FLOAT_EQ(caption->getMaxLineWidth(), 200);
  // The content size does not include the label's own scale, so the two are multiplied to get the
  // drawn size; 0.01 allows for float rounding. The check on the scale below makes sure that a
  // short caption is not enlarged to fill the box.
  EXPECT_LE(caption->getContentSize().width * caption->getScale(), 199.5f + 0.01f);
  EXPECT_LE(caption->getContentSize().height * caption->getScale(), 37 + 0.01f);
  EXPECT_LE(caption->getScale(), 1.0f);
  const Size plate = caption->getParent()->getContentSize();
  EXPECT_EQ(caption->getPosition(), Vec2(plate.width / 2, plate.height - 30));
}

TEST_F(Jigsaw, SolvingByTapsAndDragsHandsTheSuccessResult)
{
  JigsawPuzzleGameLayer* game = open<JigsawPuzzleGameLayer>();
  ASSERT_NE(game, nullptr);
  // Tapping one piece twice clears the selection and costs nothing.
  tapAt(game->cellWorldCentre(4));
  EXPECT_EQ(game->getFirst(), 4);
  tapAt(game->cellWorldCentre(4));
  EXPECT_EQ(game->getFirst(), -1);
  EXPECT_EQ(game->getTries(), 10);
  // Each cell gets its own piece: a swap with the cell that holds it, by drag on even steps.
  int swaps = 0;
  // Cells before c already hold their own pieces, so the piece looked for is always further on and
  // no finished cell is disturbed. A board starting 2, 0, 1 becomes 0, 2, 1 and then 0, 1, 2.
  // Eight swaps at most solve nine cells, which stays within the ten tries.
  for (int c = 0; c < 9 && !game->isOver(); ++c) {
    const auto& board = game->getBoard();
    if (board[c] == c) continue;
    const int from = static_cast<int>(std::find(board.begin(), board.end(), c) - board.begin());
    if (swaps % 2 == 0) {
      swapByTaps(game, c, from);
    } else {
      const Vec2 a = game->cellWorldCentre(from);
      const Vec2 b = game->cellWorldCentre(c);
      // The points on the way make it a real drag, well past the ten points that separate it from
      // a tap.
      dragPath({a, a + (b - a) * 0.3f, a + (b - a) * 0.7f, b});
    }
    ++swaps;
    EXPECT_EQ(game->getTries(), 10 - swaps);
  }
  EXPECT_TRUE(JigsawPuzzleGameLayer::isSolved(game->getBoard()));
  EXPECT_TRUE(game->isOver());
  // The game needs time to show its end, hand over the result and remove itself. From here on it
  // is looked up in the scene and the old pointer is left alone.
  seconds(1.5f);
  EXPECT_EQ(host.gold, (std::vector<int>{success})) << "the success result, once";
  EXPECT_EQ(find<JigsawPuzzleGameLayer>(), nullptr);
  ASSERT_FALSE(visibleFlags.empty());
  EXPECT_TRUE(visibleFlags.back()) << "the event dialog shows again";
}

TEST_F(Jigsaw, AMoveUnderTenPointsOnThePieceIsATapAndOneOfTenIsADrag)
{
  JigsawPuzzleGameLayer* game = open<JigsawPuzzleGameLayer>();
  ASSERT_NE(game, nullptr);
  // A copy, as auto drops any reference, so it can be compared with the board after the drags.
  const auto board = game->getBoard();
  const Vec2 a = game->cellWorldCentre(4);
  dragPath({a, a + Vec2(9, 0)});
  EXPECT_EQ(game->getFirst(), 4) << "a tap: the piece stays selected";
  // Clears the selection before the second drag. From a selected piece, a tap would also end at -1
  // and could not be told from a drag; from no selection, a tap would end at 4.
  tapAt(a);
  ASSERT_EQ(game->getFirst(), -1);
  dragPath({a, a + Vec2(10, 0)});
  EXPECT_EQ(game->getFirst(), -1) << "a drag dropped on its own cell goes back";
  EXPECT_EQ(game->getBoard(), board);
  EXPECT_EQ(game->getTries(), 10);
}

// The fewest swaps that solve a board: nine less its cycles.
int swapsToSolve(const std::array<int, 9>& board)
{
  // A swap joins or splits cycles and so changes their number by one, and a solved board has nine
  // cycles of one cell each. For 1, 2, 0 followed by six pieces in place there is one cycle of
  // three and six of one: seven cycles, two swaps.
  std::array<bool, 9> seen{};
  int cycles = 0;
  for (int c = 0; c < 9; ++c) {
    if (seen[static_cast<size_t>(c)]) continue;
    ++cycles;
    for (int at = c; !seen[static_cast<size_t>(at)]; at = board[static_cast<size_t>(at)]) seen[static_cast<size_t>(at)] = true;
  }
  return 9 - cycles;
}

TEST_F(Jigsaw, ThePictureSolvedWithTheTenthSwapHandsTheSuccessResult)
{
  // Only a board of even parity can be solved with exactly ten swaps; deal until one comes.
  JigsawPuzzleGameLayer* game = nullptr;
  // An odd board is closed with the back key, which hands over no result, so the gold list is
  // still empty when a fitting deal comes. The pointer is cleared to keep the loop going; if no
  // deal fits it stays null and the assertion after the loop reports it.
  for (int deal = 0; deal < 30 && !game; ++deal) {
    game = open<JigsawPuzzleGameLayer>();
    ASSERT_NE(game, nullptr);
    if (swapsToSolve(game->getBoard()) % 2 == 0) break;
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    driver.step(2);
    game = nullptr;
  }
  ASSERT_NE(game, nullptr) << "no even board in 30 deals";
  const int needed = swapsToSolve(game->getBoard());
  // Uses up the spare tries without changing the board: the needed count is even, so 10 minus it
  // is even too and the same two pieces end where they began. With 6 needed, four swaps are spent
  // and 6 tries remain. The board cannot be solved on the way, since that would take an odd count.
  for (int i = 0; i < 10 - needed; ++i) swapByTaps(game, 0, 1);
  ASSERT_EQ(game->getTries(), needed);
  ASSERT_FALSE(game->isOver());
  // Each swap puts a piece in its own cell and splits one cycle, so exactly the needed number is
  // used and the last one brings the tries to 0. A game that checked for tries running out before
  // checking the picture would fail here.
  for (int c = 0; c < 9; ++c) {
    const auto& board = game->getBoard();
    if (board[static_cast<size_t>(c)] == c) continue;
    const int from = static_cast<int>(std::find(board.begin(), board.end(), c) - board.begin());
    swapByTaps(game, c, from);
  }
  EXPECT_EQ(game->getTries(), 0);
  EXPECT_TRUE(JigsawPuzzleGameLayer::isSolved(game->getBoard()));
  seconds(1.5f);
  EXPECT_EQ(host.gold, (std::vector<int>{success})) << "solved with the last try is a success";
}

TEST_F(Jigsaw, TenSwapsWithoutThePictureHandTheFailureResult)
{
  JigsawPuzzleGameLayer* game = open<JigsawPuzzleGameLayer>();
  ASSERT_NE(game, nullptr);
  // Swapping the same two pieces back and forth never solves a shuffled picture.
  for (int i = 0; i < 10; ++i) swapByTaps(game, 0, 1);
  EXPECT_EQ(game->getTries(), 0);
  EXPECT_TRUE(game->isOver());
  // Tapped before the wait below, while the finished game is still in the scene and can be read.
  tapAt(game->cellWorldCentre(2));
  EXPECT_EQ(game->getFirst(), -1) << "touches do nothing after the end";
  seconds(1.5f);
  EXPECT_EQ(host.gold, (std::vector<int>{failure}));
}

TEST_F(Jigsaw, ADropOutsideAPieceCostsNoTryAndTheBackKeyGivesNoResult)
{
  JigsawPuzzleGameLayer* game = open<JigsawPuzzleGameLayer>();
  ASSERT_NE(game, nullptr);
  const auto board = game->getBoard();
  const Vec2 a = game->cellWorldCentre(0);
  // The drop point is 400 points left of the first cell's centre, with a stop on the way so that
  // the piece is dragged and not tapped.
  const Vec2 below = a + Vec2(-400, 0);
  dragPath({a, a + Vec2(-100, 0), below});
  EXPECT_EQ(game->getTries(), 10);
  EXPECT_EQ(game->getBoard(), board) << "the piece went back to its cell";
  // The back key closes the game without any result, unlike the give-up question, whose
  // confirmation pays the failure result.
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_EQ(find<JigsawPuzzleGameLayer>(), nullptr);
  EXPECT_TRUE(host.gold.empty());
  ASSERT_FALSE(visibleFlags.empty());
  EXPECT_TRUE(visibleFlags.back());
}

// A tap in the window's corner, off the board, brings up the question. Confirming it pays the
// failure result within the two frames that press runs, with no wait for an end show.
TEST_F(Jigsaw, QuittingHandsTheFailureResult)
{
  JigsawPuzzleGameLayer* game = open<JigsawPuzzleGameLayer>();
  ASSERT_NE(game, nullptr);
  tapAt(Vec2(10, 10));
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_EQ(host.gold, (std::vector<int>{failure}));
  EXPECT_EQ(find<JigsawPuzzleGameLayer>(), nullptr);
}

// --- Flip cards ---

class FlipCards : public EventGames {
 protected:
  // Both kinds of id pay their own value: results as options, prizes as plot results. A payment in
  // the gold list can therefore be traced to the entry of the config it came from.
  void SetUp() override
  {
    EventGames::SetUp();
    config = FileUtils::getInstance()->getValueMapFromFile(FlipPokerGameLayer::kTable);
    ASSERT_FALSE(config.empty());
    payingTables(intList(config, "result"), intList(config, "award_pool"));
  }
  // Only the case that writes its own table sets the folder. Its path was put at the front of the
  // search paths, so the first entry is the one to drop before the folder is deleted; doing it
  // here covers a case that stopped at a failed assertion.
  void TearDown() override
  {
    if (!extraFolder.empty()) {
      auto paths = FileUtils::getInstance()->getSearchPaths();
      paths.erase(paths.begin());
      FileUtils::getInstance()->setSearchPaths(paths);
      std::filesystem::remove_all(extraFolder);
    }
    EventGames::TearDown();
  }
  void flip(FlipPokerGameLayer* game, int card) { tapAt(game->cardWorldPosition(card)); }
  // The cards of each prize, in deal order.
  static std::map<int, std::vector<int>> pairsOf(FlipPokerGameLayer* game)
  {
    // Groups card indices by prize id: awards 7, 9, 7, 9 give 7 with cards 0 and 2, and 9 with
    // cards 1 and 3. The map is sorted, so begin() is the lowest prize id.
    std::map<int, std::vector<int>> pairs;
    for (int i = 0; i < game->getCardCount(); ++i) pairs[game->getCardAwards()[i]].push_back(i);
    return pairs;
  }
  ValueMap config;
  std::string extraFolder;
};

TEST_F(FlipCards, EveryPairMatchedGrantsThePrizesAndTheBestResult)
{
  FlipPokerGameLayer* game = open<FlipPokerGameLayer>();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->getCardCount(), 12);
  const auto pairs = pairsOf(game);
  ASSERT_EQ(pairs.size(), 6u);
  for (const auto& [prize, cards] : pairs) {
    ASSERT_EQ(cards.size(), 2u) << prize;
    flip(game, cards[0]);
    EXPECT_FALSE(game->isCardAvailable(cards[0])) << "a turned card cannot be turned again";
    // Taps the card that is already face up. Twelve cards need all twelve flips, so if this tap
    // cost one, the last pair could not be matched.
    flip(game, cards[0]);
    flip(game, cards[1]);
  }
  EXPECT_EQ(game->getFlipsLeft(), 0) << "the second tap on a turned card cost nothing";
  EXPECT_EQ(game->getMatchedPairs(), 6);
  seconds(2.5f);
  const std::vector<int> results = intList(config, "result");
  int prizes = 0;
  for (const auto& [prize, cards] : pairs) prizes += prize;
  // The prizes are summed because their order is not what matters here; the next check does
  // require the result to come last, after them.
  EXPECT_EQ(goldGiven(), prizes + results[2]) << "six prizes and the result of six pairs";
  EXPECT_EQ(host.gold.back(), results[2]);
  EXPECT_EQ(find<FlipPokerGameLayer>(), nullptr);
  EXPECT_TRUE(visibleFlags.back());
}

TEST_F(FlipCards, TwelveMissesEndWithTheResultOfNoPairs)
{
  FlipPokerGameLayer* game = open<FlipPokerGameLayer>();
  ASSERT_NE(game, nullptr);
  const auto pairs = pairsOf(game);
  std::vector<std::vector<int>> byPrize;
  for (const auto& [prize, cards] : pairs) byPrize.push_back(cards);
  // Pair the first card of each prize with the first of the next: always a miss.
  for (int round = 0; round < 2; ++round) {
    // Takes the prizes two by two, in round 0 their first cards and in round 1 their second: round
    // 1 with k = 2 turns the second cards of prizes 2 and 3. Two rounds of three misses use up
    // twelve flips, and the two seconds after each outlast the show of a miss.
    for (int k = 0; k < 6; k += 2) {
      flip(game, byPrize[k][round]);
      flip(game, byPrize[k + 1][round]);
      seconds(2);
    }
  }
  EXPECT_EQ(game->getFlipsLeft(), 0);
  seconds(3);
  EXPECT_EQ(host.gold, (std::vector<int>{intList(config, "result")[0]}));
  EXPECT_EQ(find<FlipPokerGameLayer>(), nullptr);
}

// A missed pair is shown for 1.8333 s: its cards come back only then, while a third card can start
// a new pair at once.
TEST_F(FlipCards, AMissedPairComesBackAfterItsShowAndAThirdCardStartsANewPairMeanwhile)
{
  FlipPokerGameLayer* game = open<FlipPokerGameLayer>();
  ASSERT_NE(game, nullptr);
  std::vector<std::vector<int>> byPrize;
  for (const auto& [prize, cards] : pairsOf(game)) byPrize.push_back(cards);
  ASSERT_GE(byPrize.size(), 3u);
  const int a = byPrize[0][0];
  const int b = byPrize[1][0];
  const int c = byPrize[2][0];
  flip(game, a);
  flip(game, b);
  const int flips = game->getFlipsLeft();
  // 1.8333 x 60 is 109.998, rounded up to 110 frames. Stepping 100 leaves the miss still on show;
  // the two flips after it run at least a frame each, and the last 12 frames carry the count past
  // 110.
  const int showFrames = static_cast<int>(std::ceil(1.8333f * 60));
  driver.step(showFrames - 10);
  EXPECT_FALSE(game->isCardAvailable(a)) << "still shown as a miss";
  flip(game, a);
  EXPECT_EQ(game->getFlipsLeft(), flips) << "a missed card cannot be picked during its show";
  flip(game, c);
  EXPECT_EQ(game->getFlipsLeft(), flips - 1) << "a third card starts a new pair";
  EXPECT_FALSE(game->isCardAvailable(c));
  driver.step(12);
  EXPECT_TRUE(game->isCardAvailable(a));
  EXPECT_TRUE(game->isCardAvailable(b));
}

TEST_F(FlipCards, ResultEntriesFollowTheNumberOfPairs)
{
  // Indexed by the number of pairs: 0 to 2 pairs give entry 0, 3 to 5 give entry 1, and only all
  // six give entry 2.
  const int expected[] = {0, 0, 0, 1, 1, 1, 2};
  for (int pairs = 0; pairs <= 6; ++pairs) EXPECT_EQ(FlipPokerGameLayer::resultIndexFor(pairs), expected[pairs]) << pairs;
}

TEST_F(FlipCards, ADealOfFewerPrizesEndsOnceEveryPairIsMatched)
{
  // Three prizes: matching them all leaves six flips and nothing to turn.
  extraFolder = (std::filesystem::temp_directory_path() / "minigame_flip_three").string();
  std::filesystem::create_directories(extraFolder);
  ValueMap three = config;
  // The three lists are cut to the same length so that they still match entry by entry. The result
  // list stays whole, as the end of the game still picks from it.
  for (const char* key : {"award_pool", "icon_pool", "text"}) {
    ValueVector list = config[key].asValueVector();
    list.resize(3);
    three[key] = Value(list);
  }
  ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(three, extraFolder + "/" + FlipPokerGameLayer::kTable));
  // Putting the folder first makes its table win over the usual one of the same name. SetUp has
  // already looked that name up, so the cached entries are purged, or the game could still get the
  // earlier file.
  FileUtils::getInstance()->addSearchPath(extraFolder, true);
  FileUtils::getInstance()->purgeCachedEntries();
  FlipPokerGameLayer* game = open<FlipPokerGameLayer>();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->getCardCount(), 6);
  for (const auto& [prize, cards] : pairsOf(game)) {
    flip(game, cards[0]);
    flip(game, cards[1]);
  }
  // Twelve flips less the six spent: the game must end because no card is left to turn, not
  // because the flips ran out.
  EXPECT_EQ(game->getFlipsLeft(), 6);
  seconds(2.5f);
  EXPECT_EQ(find<FlipPokerGameLayer>(), nullptr) << "the game ended by itself";
  EXPECT_EQ(host.gold.back(), intList(config, "result")[1]) << "three pairs";
}

// The board's box reaches 100 points above and below it; a touch that ends outside it gives up
// unless its last place before the end lay inside. Giving up pays the pairs won and their result.
TEST_F(FlipCards, ATapBeyondTheBoardsReachOffersToGiveUpAndPaysThePairsWon)
{
  FlipPokerGameLayer* game = open<FlipPokerGameLayer>();
  ASSERT_NE(game, nullptr);
  const auto pairs = pairsOf(game);
  const int prize = pairs.begin()->first;
  flip(game, pairs.begin()->second[0]);
  flip(game, pairs.begin()->second[1]);
  ASSERT_EQ(game->getMatchedPairs(), 1);
  const Rect board = minigame::worldBox(game->getBoard());
  // One point inside the reach of 100 and one point outside it, so the pair of taps pins the limit
  // from both sides.
  const Vec2 reach(board.getMidX(), board.getMaxY() + 99);
  const Vec2 beyond(board.getMidX(), board.getMaxY() + 101);
  tapAt(reach);
  tapAt(Vec2(board.getMidX(), board.getMinY() - 99));
  EXPECT_EQ(find<TipsLayer>(), nullptr) << "within 100 points of the board";
  // The move gives the touch a last place inside the box before it is lifted outside, so no
  // question may appear. The plain tap further down begins and ends outside and does bring it up.
  driver.touchDown(reach);
  driver.touchMove(reach);
  driver.touchUp(beyond);
  driver.step(1);
  EXPECT_EQ(find<TipsLayer>(), nullptr) << "its place before the end lay inside";
  tapAt(beyond);
  ASSERT_NE(find<TipsLayer>(), nullptr);
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_EQ(host.gold, (std::vector<int>{prize, intList(config, "result")[0]})) << "the pair won, then the result of one pair";
  EXPECT_EQ(find<FlipPokerGameLayer>(), nullptr);
}

// A game that ends on its own while its give-up question is up is gone when the question is
// answered: the answer quits nothing and pays nothing again.
TEST_F(FlipCards, AGameThatEndsUnderItsGiveUpQuestionIsNotQuitAgain)
{
  FlipPokerGameLayer* game = open<FlipPokerGameLayer>();
  ASSERT_NE(game, nullptr);
  for (const auto& [prize, cards] : pairsOf(game)) {
    flip(game, cards[0]);
    flip(game, cards[1]);
  }
  const Rect board = minigame::worldBox(game->getBoard());
  // All pairs are matched by now, but the game is still showing its end, so the question can open
  // over it. The wait below then lets the game finish first.
  tapAt(Vec2(board.getMidX(), board.getMaxY() + 101));
  ASSERT_NE(find<TipsLayer>(), nullptr);
  seconds(2.5f);
  ASSERT_EQ(find<FlipPokerGameLayer>(), nullptr) << "the game ended by itself";
  // A copy of what was paid when the game ended by itself, compared again after the confirmation.
  const std::vector<int> paid = host.gold;
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(2);
  EXPECT_EQ(host.gold, paid);
}

TEST_F(FlipCards, TheBackKeyLeavesWithNothingGranted)
{
  FlipPokerGameLayer* game = open<FlipPokerGameLayer>();
  ASSERT_NE(game, nullptr);
  const auto pairs = pairsOf(game);
  flip(game, pairs.begin()->second[0]);
  flip(game, pairs.begin()->second[1]);
  // A pair is already won, so there is a prize to lose: the back key drops it, while giving up
  // through the question would pay it. The long wait would catch a payment that arrives late.
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  seconds(2.5f);
  EXPECT_EQ(find<FlipPokerGameLayer>(), nullptr);
  EXPECT_TRUE(host.gold.empty());
  EXPECT_TRUE(visibleFlags.back());
}

// --- Wheel ---

class EventWheel : public EventGames {
 protected:
  // As with the cards, prizes and results pay their own ids, so the gold list shows which sector's
  // prize was handed over.
  void SetUp() override
  {
    EventGames::SetUp();
    config = FileUtils::getInstance()->getValueMapFromFile(SpinnerGameLayer::kTable);
    ASSERT_FALSE(config.empty());
    payingTables(intList(config, "result"), intList(config, "award_pool"));
  }
  ValueMap config;
};

TEST_F(EventWheel, AFlickSpinsToTheDrawnSectorAndHandsItsPrizeAndTheResult)
{
  SpinnerGameLayer* game = open<SpinnerGameLayer>();
  ASSERT_NE(game, nullptr);
  const Vec2 centre = game->getCentre();
  // Well inside the disc, so the touches take hold of the wheel.
  const float r = game->getDiscRadius() * 0.6f;
  // A slow drag (steps of 5 degrees) lets go without a spin.
  dragPath(arc(centre, r, 0, 40, 5));
  EXPECT_FALSE(game->isSpinning());
  EXPECT_NEAR(game->getWheel()->getRotation(), 40, 1) << "the wheel followed the finger";
  // Steps of 30 degrees flick it.
  dragPath(arc(centre, r, 40, 160, 30));
  // The angles of the path grow clockwise, as node rotation does in cocos2d, which is why the
  // direction checked below is 1.
  ASSERT_TRUE(game->isSpinning());
  EXPECT_EQ(game->getDrag().direction, 1);
  // The sector is already drawn when the finger lifts. It is read now because the game is gone by
  // the time its prize is checked.
  const int sector = game->getSector();
  ASSERT_GE(sector, 0);
  // The wheel must still be turning after these three seconds, so that the tap and the back key
  // really fall within the spin. The later 3.5 seconds cover the rest of it and the closing of the
  // game.
  seconds(3);
  EXPECT_TRUE(host.gold.empty()) << "nothing before the wheel stops";
  tapAt(Vec2(10, 10));
  EXPECT_EQ(find<TipsLayer>(), nullptr) << "a tap outside during the spin is ignored";
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_EQ(find<SpinnerGameLayer>(), game) << "so is the back key";
  seconds(3.5f);
  const std::vector<int> awards = intList(config, "award_pool");
  EXPECT_EQ(host.gold, (std::vector<int>{awards[sector], intList(config, "result")[0]}));
  EXPECT_EQ(find<SpinnerGameLayer>(), nullptr);
  EXPECT_TRUE(visibleFlags.back());
}

// Every frame the wheel ticks (sound 147) once it has turned more than 54 degrees, either way, from
// where it last ticked.
TEST_F(EventWheel, TheWheelTicksPastFiftyFourDegrees)
{
  SpinnerGameLayer* game = open<SpinnerGameLayer>();
  ASSERT_NE(game, nullptr);
  std::vector<int> sounds;
  // The listener writes to a local vector by reference, so it is replaced with an empty one at the
  // end of the case, before the vector goes.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  struct Case {
    float rotation;
    bool ticks;
  };
  // From 0: 54 is not past; 54.5 is (and ticks from there); 108 is 53.5 on; 109.1 is 54.6 on;
  // back to 54 is 55.1 the other way.
  for (const Case& c : {Case{54, false}, Case{54.5f, true}, Case{108, false}, Case{109.1f, true}, Case{54, true}}) {
    // The cases build on one another: each is measured from the last tick, not from the rotation
    // before it, so their order matters. Sounds are cleared every time so that only this frame's
    // tick is counted.
    sounds.clear();
    game->getWheel()->setRotation(c.rotation);
    driver.step(1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 147), c.ticks ? 1 : 0) << "at " << c.rotation;
  }
  SoundController::setRequestListener({});
}

TEST_F(EventWheel, ADragThatBeginsBeyondTheDiscTurnsNothing)
{
  SpinnerGameLayer* game = open<SpinnerGameLayer>();
  ASSERT_NE(game, nullptr);
  // Eight points beyond the disc's edge. The steps of 40 degrees are larger than the 30 that flick
  // the wheel elsewhere, so only where the drag begins can keep it still. The next check makes
  // sure that the path does not run off the window's right side.
  const float radius = game->getDiscRadius() + 8;
  ASSERT_LT(game->getCentre().x + radius, Director::getInstance()->getWinSize().width);
  dragPath(arc(game->getCentre(), radius, 10, 170, 40));
  EXPECT_FALSE(game->isSpinning());
  EXPECT_FLOAT_EQ(game->getWheel()->getRotation(), 0);
  EXPECT_EQ(find<TipsLayer>(), nullptr) << "a drag is no tap outside";
}

TEST_F(EventWheel, GivingUpAppliesTheResultWithoutAPrize)
{
  SpinnerGameLayer* game = open<SpinnerGameLayer>();
  ASSERT_NE(game, nullptr);
  tapAt(Vec2(10, 10));
  ASSERT_NE(find<TipsLayer>(), nullptr) << "a tap outside the wheel asks";
  ASSERT_TRUE(press("CancelButton"));
  EXPECT_NE(find<SpinnerGameLayer>(), nullptr) << "cancelling goes on with the game";
  tapAt(Vec2(10, 10));
  ASSERT_TRUE(press("ConfirmButton"));
  // Exactly one entry: after a spin, a prize from the award pool would stand before the result.
  EXPECT_EQ(host.gold, (std::vector<int>{intList(config, "result")[0]}));
  EXPECT_EQ(find<SpinnerGameLayer>(), nullptr);
}

TEST_F(EventWheel, ThresholdsPickSectors)
{
  SpinnerGameLayer* game = open<SpinnerGameLayer>();
  ASSERT_NE(game, nullptr);
  // Each threshold is the highest draw that still belongs to its sector. If the first were 12,
  // draws 1 to 12 would give sector 0 and 13 sector 1; a draw of 100 falls in sector 9, the last
  // of ten.
  const std::vector<int> thresholds = intList(config, "probability");
  EXPECT_EQ(game->getRewardIndex(1), 0);
  EXPECT_EQ(game->getRewardIndex(thresholds[0]), 0);
  EXPECT_EQ(game->getRewardIndex(thresholds[0] + 1), 1);
  EXPECT_EQ(game->getRewardIndex(100), 9);
}

// --- Openers ---

TEST_F(EventGames, TheEventsOfTheFloorsOpenTheirGames)
{
  // The event tables as the game reads them: each game's event NPC offers "play" first.
  VornEventManager::destroyInstance();
  VornEventManager* events = VornEventManager::getInstance();
  // The new manager knows nothing of the host and cell that SetUp gave to the one just destroyed,
  // so both are set again.
  events->setHost(&host);
  events->setEventCell(Vec2(3, 4));
  const ValueMap& table = events->getEventMap();
  // The games are different types and find needs its type when compiled, so each case carries its
  // own check as a function.
  struct Case {
    int event;
    std::function<bool()> opened;
  } cases[] = {{2000101, [this] { return find<FlipPokerGameLayer>() != nullptr; }},
               {2000102, [this] { return find<SpinnerGameLayer>() != nullptr; }},
               {2000103, [this] { return find<JigsawPuzzleGameLayer>() != nullptr; }}};
  for (const Case& k : cases) {
    ASSERT_TRUE(table.count(std::to_string(k.event))) << k.event;
    const int play = table.at(std::to_string(k.event)).asValueMap().at("option_list").asValueVector().at(0).asInt();
    // Games opened by earlier cases stay in the scene, but each is looked up by its own type.
    // Clearing the flags makes the first one seen below belong to this event: false, sent when its
    // game opens.
    visibleFlags.clear();
    events->applyEventResult(Vec2(3, 4), play);
    driver.step(1);
    EXPECT_TRUE(k.opened()) << k.event;
    ASSERT_FALSE(visibleFlags.empty());
    EXPECT_FALSE(visibleFlags.front()) << "the event dialog hides under the game";
  }
}

// Checks only which class the factory makes; the panel is not added to the scene.
TEST_F(EventGames, TheGoldenTouchNpcOpensItsPanel)
{
  cocos2d::Node* panel = NpcTriggerScreens::create(NpcTriggerScreens::Screen::GoldenTouch, 7001);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(dynamic_cast<GoldenTouchLayer*>(panel), nullptr);
}

// --- The games on screen ---

class EventGameScreens : public EventGames, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  // The locale is chosen and the strings reset before the base SetUp, so that whatever text is
  // read from then on is in the language under test. TearDown resets the strings last, so that
  // they do not carry over to the next test.
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    EventGames::SetUp();
  }
  void TearDown() override
  {
    EventGames::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

// Each game is removed before the next opens, so that no picture shows two of them. Plain ifs are
// used instead of assertions so that one game that fails to open, which open has already recorded,
// does not stop the others from being checked.
TEST_P(EventGameScreens, TheGamesPassTheScreenCheck)
{
  if (auto* game = open<JigsawPuzzleGameLayer>()) {
    test_support::checkShot(driver, "event_jigsaw", GetParam().code);
    game->removeFromParent();
  }
  if (auto* game = open<FlipPokerGameLayer>()) {
    // Turns one card so that the picture shows a face as well as the backs.
    tapAt(game->cardWorldPosition(0));
    test_support::checkShot(driver, "event_flipcards", GetParam().code, 30);
    game->removeFromParent();
  }
  if (auto* game = open<SpinnerGameLayer>()) {
    test_support::checkShot(driver, "event_wheel", GetParam().code);
    game->removeFromParent();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EventGameScreens, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
