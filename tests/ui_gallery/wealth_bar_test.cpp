/*
 * Checks the currency bar against the game state: its starting numbers, the text that floats up on
 * a change, the banners each type shows and the shop behind its plus button. Most tests create a
 * bar, change amounts through GameController or setStrengthen, and read the bar's labels or
 * children back. GameController is one shared object, so expected values are built from what it
 * holds at the time, not from fixed totals. Where pixels or taps are involved, the bar must be in
 * the gallery and a frame stepped first.
 */
#include "GalleryFixture.h"

#include "data/HeaderStringConstants.h"
#include "shop/PurchaseShopWiring.h"
#include "ui/IapShopPresenter.h"
#include "ui/WealthStatusBar.h"

USING_NS_CC;

namespace {

class WealthBarTest : public GalleryFixture {
 protected:
  // Floating texts are recognised by node name alone. With several present, the out values are
  // those of the last one in child order; with none, they keep what the caller put in.
  int floatingChanges(WealthStatusBar* bar, std::string* text = nullptr, Color3B* colour = nullptr)
  {
    int count = 0;
    for (Node* child : bar->getChildren()) {
      if (child->getName() != "WealthChange") continue;
      ++count;
      auto* label = static_cast<Label*>(child);
      if (text) *text = label->getString();
      if (colour) *colour = label->getColor();
    }
    return count;
  }
};

TEST_F(WealthBarTest, FollowsTheGameStateCurrencyEvents)
{
  auto* bar = WealthStatusBar::create(WealthStatusBar::Type::MODE_1);
  // Actions only run on a node in the running scene, so without this the floating text would never
  // fade and the later count of zero would fail.
  _gallery->addChild(bar);
  Label* gold = bar->getCounterLabel(WealthStatusBar::GOLD);
  EXPECT_EQ(gold->getString(), std::to_string(GameController::getInstance()->getGold(1)));
  EXPECT_EQ(floatingChanges(bar), 0) << "the first value floats nothing";

  GameController::getInstance()->addGold(1, 20);
  std::string change;
  Color3B colour;
  // An ASSERT, because the text and colour checked next are only filled in when a label was found.
  ASSERT_EQ(floatingChanges(bar, &change, &colour), 1);
  EXPECT_EQ(change, "+20");
  EXPECT_EQ(colour, Color3B(172, 198, 53));
  // No frame has been stepped since addGold, so the label has to be up to date as soon as that
  // call returns.
  EXPECT_EQ(gold->getString(), std::to_string(GameController::getInstance()->getGold(1)));
  _driver.step();
  saveShot("wealth_status_bar");

  // Sets the upper limit on the text's life: after 0.8 of running time it must be removed from the
  // bar, not merely invisible.
  run(0.8f);
  EXPECT_EQ(floatingChanges(bar), 0) << "the change text rises, fades and goes";
  GameController::getInstance()->addDiamond(5);
  EXPECT_EQ(bar->getCounterLabel(WealthStatusBar::DIAMOND)->getString(),
            std::to_string(GameController::getInstance()->getDiamond("VornMaster.db")));
}

// The bar is never put in a scene here, so texts already floated are expected to stay as children.
// Each step is therefore compared with the count before it.
TEST_F(WealthBarTest, SignedChangesAndTheFirstZero)
{
  auto* bar = WealthStatusBar::create(WealthStatusBar::Type::STRENGTHENING_STONE);
  struct Step {
    int total;
    const char* floated;  // nullptr: nothing floats
    bool green;
  };
  // The steps run in order, each against the total before it. 0 to 50 floats nothing, as a
  // previous total of zero counts as no value yet; 50 to 120 gives +70 in green and 120 to 80
  // gives -40 in red. Setting 80 again still floats a plain "0", in the red of a loss.
  const Step steps[] = {{0, nullptr, false}, {50, nullptr, false}, {120, "+70", true},
                        {80, "-40", false},  {80, "0", false}};
  int previous = floatingChanges(bar);
  for (const Step& step : steps) {
    bar->setStrengthen(step.total);
    std::string text;
    Color3B colour;
    // Reads the newest text, provided that new labels are added behind the older ones in child
    // order.
    const int now = floatingChanges(bar, &text, &colour);
    if (!step.floated) {
      EXPECT_EQ(now, previous) << step.total;
    } else {
      EXPECT_EQ(now, previous + 1) << step.total;
      EXPECT_EQ(text, step.floated);
      EXPECT_EQ(colour, step.green ? Color3B(172, 198, 53) : Color3B(206, 86, 86));
    }
    previous = now;
  }
}

TEST(WealthNumberTextTest, BillionsGetASuffix)
{
  // 999999999 is the largest value below a billion and keeps all its digits. 1234567890 is
  // 1.2345... billion, which gives 1.23 whether cut or rounded, so this case does not settle which
  // of the two is used.
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {999999999, "999999999"}, {1234567890, "1.23b"}, {-5, "-5"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(WealthStatusBar::numberText(value), text) << value;
}

TEST_F(WealthBarTest, TypeDecidesTheBannersAndHiddenGoldStillFollows)
{
  struct Case {
    WealthStatusBar::Type type;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {WealthStatusBar::Type::MODE_1, {WealthStatusBar::GOLD, WealthStatusBar::DIAMOND}},
      {WealthStatusBar::Type::DREAM_MODE, {WealthStatusBar::GOLD, WealthStatusBar::DREAM}},
      {WealthStatusBar::Type::ORDINARY_SENIOR, {WealthStatusBar::ERMN, WealthStatusBar::ERMS}},
      {WealthStatusBar::Type::MODIFICATION_HAMMER, {WealthStatusBar::DIAMOND, WealthStatusBar::HAMMER}},
      {WealthStatusBar::Type::SOUL_CURRENCY_SHOP, {WealthStatusBar::GOLD, WealthStatusBar::SOUL}},
  };
  for (const Case& c : cases) {
    auto* bar = WealthStatusBar::create(c.type);
    // The expected bar width: 20 plus the width of each shown banner. Hidden banners must take no
    // room.
    float width = 20;
    // Goes through all counters, not just the shown ones, so getBanner has to return a sprite for
    // hidden counters as well.
    for (int counter = 0; counter < WealthStatusBar::COUNTER_COUNT; ++counter) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), counter) != c.shown.end();
      EXPECT_EQ(bar->getBanner(counter)->isVisible(), expected) << int(c.type) << " counter " << counter;
      if (expected) width += bar->getBanner(counter)->getContentSize().width;
    }
    // The sum loses its fraction before the comparison, so the bar's own width has to be a whole
    // number.
    EXPECT_EQ(bar->getContentSize().width, static_cast<int>(width));
  }

  // The loop above expects this type to hide gold. Its label must still follow the event, here by
  // 7.
  auto* materials = WealthStatusBar::create(WealthStatusBar::Type::ORDINARY_SENIOR);
  const int gold = GameController::getInstance()->getGold(1);
  GameController::getInstance()->addGold(1, 7);
  EXPECT_EQ(materials->getCounterLabel(WealthStatusBar::GOLD)->getString(), std::to_string(gold + 7));
}

TEST_F(WealthBarTest, EachCounterShowsItsOwnAmountOfTheGameState)
{
  GameController* game = GameController::getInstance();
  game->setLocation(1);  // outside the dungeon the amounts of mode 1
  // The order matters: the cases below pick these amounts by index, from start[0] for gold to
  // start[7] for the dream score.
  const int start[] = {game->getGold(1), game->getErmn(1), game->getErms(1), game->getStrengtheningStone(1),
                       game->getModificationHammer(1), game->getSoulCurrency(1), game->getDiamond(kSaveDatabaseName),
                       game->getDreamScore()};
  // Every amount grows by a different number, which makes a counter wired to the wrong currency
  // likely to show up as a wrong total.
  game->addGold(1, 11);
  game->addErmn(1, 3);
  game->addErms(1, 5);
  game->addStrengtheningStone(1, 2);
  game->addModificationHammer(1, 4);
  game->addSoulCurrency(1, 6);
  game->addDiamond(8);
  game->addDreamScore(9);
  struct Case {
    WealthStatusBar::Type type;
    WealthStatusBar::Counter counter;
    int expected;
  };
  const Case cases[] = {
      {WealthStatusBar::Type::MODE_1, WealthStatusBar::GOLD, start[0] + 11},
      {WealthStatusBar::Type::ORDINARY_SENIOR, WealthStatusBar::ERMN, start[1] + 3},
      {WealthStatusBar::Type::ORDINARY_SENIOR, WealthStatusBar::ERMS, start[2] + 5},
      {WealthStatusBar::Type::STRENGTHENING_STONE, WealthStatusBar::STONE, start[3] + 2},
      {WealthStatusBar::Type::MODIFICATION_HAMMER, WealthStatusBar::HAMMER, start[4] + 4},
      {WealthStatusBar::Type::SOUL_CURRENCY, WealthStatusBar::SOUL, start[5] + 6},
      {WealthStatusBar::Type::MODE_1, WealthStatusBar::DIAMOND, start[6] + 8},
      {WealthStatusBar::Type::DREAM_MODE, WealthStatusBar::DREAM, start[7] + 9},
  };
  // These bars are created after the changes, so this checks the amounts read at creation, not the
  // updates by event.
  for (const Case& c : cases) {
    auto* bar = WealthStatusBar::create(c.type);
    EXPECT_EQ(bar->getCounterLabel(c.counter)->getString(), std::to_string(c.expected))
        << int(c.type) << " counter " << int(c.counter);
  }
}

// The mode-dependent amounts are those of the chosen mode while in the dungeon, of mode 1 elsewhere
// (the dream mode keeps a gold of its own, in the run's copy of the game state).
TEST_F(WealthBarTest, InTheDungeonTheChosenModesAmountsShow)
{
  GameController* game = GameController::getInstance();
  const int keptMode = game->getChooseVornMode();
  const bool keptTemp = game->getUseTempTable();
  game->setUseTempTable(true);
  game->setChooseVornMode(2);
  game->addGold(2, 13);
  game->addGold(1, 2);
  // With equal amounts the loop below could not tell which mode's gold a bar had read.
  ASSERT_NE(game->getGold(2), game->getGold(1));
  struct Case {
    int location, mode;
  };
  // Each case pairs a location with the mode whose gold should show. Mode 2 stays chosen
  // throughout, so only location 2 may show its gold; 1 and 3 fall back to mode 1.
  for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{3, 1}}) {
    game->setLocation(c.location);
    for (auto type : {WealthStatusBar::Type::MODE_1, WealthStatusBar::Type::SOUL_CURRENCY}) {
      auto* bar = WealthStatusBar::create(type);
      EXPECT_EQ(bar->getCounterLabel(WealthStatusBar::GOLD)->getString(), std::to_string(game->getGold(c.mode)))
          << "location " << c.location << " type " << int(type);
    }
  }
  game->setLocation(1);
  // The game state is shared, so the chosen mode and the table flag go back to the values kept at
  // the start.
  game->setChooseVornMode(keptMode);
  game->setUseTempTable(keptTemp);
}

// A counter's banner shows its currency's symbol in its left cell, apart from the strip the
// number is written on (a banner of strip alone reads as an empty box).
TEST_F(WealthBarTest, EachCounterShowsItsSymbolAtTheLeftOfItsStrip)
{
  const struct {
    WealthStatusBar::Type type;
    std::vector<int> counters;
  } bars[] = {{WealthStatusBar::Type::MODE_1, {WealthStatusBar::GOLD, WealthStatusBar::DIAMOND}},
              {WealthStatusBar::Type::DREAM_MODE, {WealthStatusBar::DREAM}},
              {WealthStatusBar::Type::ORDINARY_SENIOR, {WealthStatusBar::ERMN, WealthStatusBar::ERMS}},
              {WealthStatusBar::Type::SOUL_CURRENCY, {WealthStatusBar::SOUL}}};
  for (const auto& look : bars) {
    auto* bar = WealthStatusBar::create(look.type);
    bar->setPosition(20, 600);
    // The high order draws the bar over gallery content of lower order, which matters because the
    // colours are read from the drawn frame.
    _gallery->addChild(bar, 100);
    for (int counter : look.counters) {
      Sprite* banner = bar->getBanner(counter);
      // The number is not part of the picture.
      for (Node* child : banner->getChildren()) child->setVisible(false);
    }
    // Draws a frame with the numbers hidden; the pixels read below come from it.
    _driver.step();
    for (int counter : look.counters) {
      Sprite* banner = bar->getBanner(counter);
      const Size size = banner->getContentSize();
      // The banner is treated as four equal cells across. The lower limit of 20 leaves several
      // sample columns once 4 points are trimmed from each side.
      const float cell = size.width / 4;
      ASSERT_GT(cell, 20.0f) << "counter " << counter;
      // The symbol's cell against the strip's third cell: the same tile there would draw alike.
      int differing = 0;
      for (int x = 4; x < static_cast<int>(cell) - 4; x += 4) {
        for (int y = 6; y < static_cast<int>(size.height) - 6; y += 4) {
          const Color4B symbol = _driver.readPixel(banner->convertToWorldSpace(Vec2(static_cast<float>(x), static_cast<float>(y))));
          // The same spot two cells further right. On a banner 160 wide a cell is 40, so x 4 is
          // compared with x 84.
          const Color4B strip = _driver.readPixel(banner->convertToWorldSpace(Vec2(2 * cell + static_cast<float>(x), static_cast<float>(y))));
          // A point counts when its three channel differences add up to more than 60. Differences
          // of 20, 30 and 10 make exactly 60 and do not count.
          differing += std::abs(symbol.r - strip.r) + std::abs(symbol.g - strip.g) + std::abs(symbol.b - strip.b) > 60 ? 1 : 0;
        }
      }
      EXPECT_GT(differing, 10) << "counter " << counter << " shows no symbol at the left of its strip";
    }
    // The next bar goes to the same position, so this one must not be left there to be drawn with
    // it.
    bar->removeFromParent();
  }
}

TEST_F(WealthBarTest, PlusButtonOpensOneShopUntilItCloses)
{
  int opened = 0;
  int shopZOrder = 0;
  IapShopPresenter::CloseCallback close;
  // Stands in for the real shop: it counts the openings and keeps the close callback, so that the
  // test decides when the shop closes.
  IapShopPresenter::setOpener([&](int, int zOrder, const IapShopPresenter::CloseCallback& onClose) {
    ++opened;
    shopZOrder = zOrder;
    close = onClose;
  });
  auto* bar = WealthStatusBar::create(WealthStatusBar::Type::MODE_1);
  bar->setPosition(20, 600);
  _gallery->addChild(bar);
  _driver.step();
  Sprite* banner = bar->getBanner(WealthStatusBar::DIAMOND);
  // A point 10 in from the banner's left edge at half height: a tap on the banner itself has to
  // open the shop.
  const Vec2 onBanner = banner->convertToWorldSpace(Vec2(10, banner->getContentSize().height / 2));
  _driver.tap(onBanner);
  _driver.step();
  // The first shop has not reported its closing yet, so this second tap must not open another.
  _driver.tap(onBanner);
  _driver.step();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(shopZOrder, 998) << "the counter's shop goes under the floating tips";
  EXPECT_FALSE(bar->getPlusButton()->isEnabled());
  ASSERT_TRUE(close);
  close();
  EXPECT_TRUE(bar->getPlusButton()->isEnabled());

  // The game's shop goes on the running scene at that order.
  PurchaseShopWiring::install();
  // Also shows that the banner takes taps again after the close callback has run.
  _driver.tap(onBanner);
  _driver.step();
  Node* shop = _driver.findNode("IapShopLayer");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->getParent(), Director::getInstance()->getRunningScene());
  EXPECT_EQ(shop->getLocalZOrder(), 998);
  shop->removeFromParent();
  // The opener set above refers to this test's local variables, so it must not stay registered
  // once the test returns.
  IapShopPresenter::setOpener(nullptr);
}

}  // namespace
