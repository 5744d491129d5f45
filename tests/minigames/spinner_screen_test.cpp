// The camp spinner's screen driven like a player: the free spin of the day flicked by hand, its
// prize saved with the spin, a lamp light per spin, the bought spin's price, and the screen in
// English and Chinese.
#include "MiniGameTestSupport.h"

#include "../support/KillChild.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/SignDataManage.h"
#include "minigames/LampLayer.h"
#include "minigames/SpinnerLayer.h"
#include "services/UPManager.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

using namespace minigametest;
USING_NS_CC;

namespace {

constexpr long long kMonday = 1700006400;

class SpinnerScreen : public MiniGameTest {
 protected:
  void SetUp() override
  {
    MiniGameTest::SetUp();
    SpinnerLayer::dropTable();
    ASSERT_TRUE(bag()->clearShopGoods(SpinnerLayer::kShopList));
    DBUtil::initDB(DataController::getSavePath()) == DBUtil::OK ? (void)DBUtil::excSql({"drop table if exists lamp_Task", {}}) : (void)0;
    DBUtil::closeDB();
    DataController::setNetWorkTime(kMonday + 600);
  }
  SpinnerLayer* open()
  {
    SpinnerLayer::Hooks hooks;
    hooks.spun = [this] { ++spins; };
    SpinnerLayer* screen = SpinnerLayer::create(hooks);
    EXPECT_NE(screen, nullptr);
    if (screen) scene->addChild(screen, 999);
    driver.step(3);
    return screen;
  }
  void flick(SpinnerLayer* screen, float step)
  {
    const float r = screen->getWheelRadius() * 0.6f;
    dragPath(arc(screen->getCenterPos(), r, 10, 10 + 4 * step, step));
  }
  int spins = 0;
};

TEST_F(SpinnerScreen, TheFreeSpinIsFlickedAndItsPrizeSavedWithIt)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(driver.logContains("no such table: table_spinner")) << "a save without the wheel's table gets it before the view reads it";
  EXPECT_FALSE(screen->hasBlackCover()) << "a new day's wheel is armed";
  EXPECT_FALSE(screen->getAgainItem()->isEnabled());
  const int diamonds = ShopTest::diamonds();
  // A slow drag turns the wheel but does not spin it.
  flick(screen, 5);
  EXPECT_FALSE(screen->isRotating());
  EXPECT_TRUE(SpinnerLayer::getCanRotate());
  flick(screen, 40);
  ASSERT_TRUE(screen->isRotating());
  EXPECT_FLOAT_EQ(screen->getRotateSpeed(), 23);
  EXPECT_FALSE(SpinnerLayer::getCanRotate()) << "the spin is used at release";
  EXPECT_EQ(spins, 1);
  const int kind = screen->getAreaTypes()[screen->getResultArea() - 1];
  if (kind == SpinnerLayer::kDiamonds) {
    EXPECT_EQ(ShopTest::diamonds(), diamonds + SpinnerLayer::kDiamondPrize);
  }
  if (kind == SpinnerLayer::kAgain) {
    EXPECT_TRUE(SpinnerLayer::getCanRotate());
  }
  seconds(0.2f);
  EXPECT_EQ(SignDataManage::getInstance()->getSignLampNumber(), 1) << "one light per spin";
  seconds(6.2f);
  EXPECT_FALSE(screen->isRotating());
  ASSERT_NE(screen->getResultNode(), nullptr);
  EXPECT_TRUE(screen->hasBlackCover());
  // The stop angle puts the drawn block under the pointer.
  float off = std::fmod(screen->getTurntable()->getRotation() + 36.f * (screen->getResultArea() - 1), 360.f);
  if (off > 180) off -= 360;
  if (off < -180) off += 360;
  EXPECT_LE(std::fabs(off), 16.5f);
  // A tap on the wheel dismisses the result; the buy button comes back.
  driver.tap(screen->getCenterPos());
  driver.step(2);
  EXPECT_EQ(screen->getResultNode(), nullptr);
  if (kind != SpinnerLayer::kAgain) {
    EXPECT_TRUE(screen->getAgainItem()->isEnabled());
  }
}

// The wheel ticks (sound 147) each time it has turned more than 54 degrees since the last tick:
// a slow drag of 50 degrees is silent, 10 more tick once.
TEST_F(SpinnerScreen, TheWheelTicksPastFiftyFourDegrees)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_FLOAT_EQ(screen->getTurntable()->getRotation(), 0);
  int ticks = 0;
  SoundController::setRequestListener([&ticks](int sound) { ticks += sound == 147; });
  const float r = screen->getWheelRadius() * 0.6f;
  dragPath(arc(screen->getCenterPos(), r, 10, 60, 5));
  EXPECT_FALSE(screen->isRotating()) << "steps of 5 degrees do not flick";
  EXPECT_NEAR(screen->getTurntable()->getRotation(), 50, 1);
  EXPECT_EQ(ticks, 0);
  dragPath(arc(screen->getCenterPos(), r, 60, 70, 5));
  EXPECT_NEAR(screen->getTurntable()->getRotation(), 60, 1);
  EXPECT_EQ(ticks, 1);
  SoundController::setRequestListener({});
}

// The free spin of the day (no spin bought yet) is reported as the user action "useact_free_zhuanp"
// (code 8) when it starts; a bought spin is not.
TEST_F(SpinnerScreen, OnlyTheFreeSpinIsReportedAsFree)
{
  std::vector<int> actions;
  const auto openReporting = [this, &actions] {
    SpinnerLayer::Hooks hooks;
    hooks.userAction = [&actions](int code) { actions.push_back(code); };
    SpinnerLayer* screen = SpinnerLayer::create(hooks);
    if (screen) scene->addChild(screen, 999);
    driver.step(3);
    return screen;
  };
  SpinnerLayer* screen = openReporting();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(SpinnerLayer::getSpinnerTimes(), 0);
  flick(screen, 40);
  ASSERT_TRUE(screen->isRotating());
  EXPECT_EQ(actions, std::vector<int>{8});
  seconds(6.4f);
  screen->removeFromParent();

  actions.clear();
  SpinnerLayer::setCanRotate(false);
  SpinnerLayer::setRefreshTime(kMonday + 1);
  ShopTest::setBalances(2400, 0, 0, 0);
  screen = openReporting();
  ASSERT_NE(screen, nullptr);
  // The restored layout asks the time server (none here); its dialog is closed first.
  TipsLayer* dialog = nullptr;
  for (int frame = 0; frame < 600 && !dialog; ++frame) {
    dialog = find<TipsLayer>();
    if (!dialog) driver.step(1);
  }
  ASSERT_NE(dialog, nullptr);
  dialog->removeFromParent();
  screen->againRotateMenuCallback();
  ASSERT_EQ(SpinnerLayer::getSpinnerTimes(), 1);
  flick(screen, 40);
  ASSERT_TRUE(screen->isRotating());
  EXPECT_TRUE(actions.empty()) << "a bought spin";
}

// The video's reward comes 0.1 s after the video: it takes the shown result away and arms the
// wheel, with the buttons off and the day's bought spins unchanged.
TEST_F(SpinnerScreen, AVideoRewardDuringAResultArmsTheWheelWithoutABoughtSpin)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  flick(screen, 40);
  ASSERT_TRUE(screen->isRotating());
  seconds(6.4f);
  ASSERT_NE(screen->getResultNode(), nullptr);
  ASSERT_TRUE(screen->hasBlackCover());
  ASSERT_TRUE(UPManager::getInstance()->canPlayVideo(UPManager::kTypeSpinner));
  screen->adRotateMenuCallback();
  UPManager::getInstance()->giveReward();
  EXPECT_NE(screen->getResultNode(), nullptr) << "not before 0.1 s";
  seconds(0.15f);
  EXPECT_EQ(screen->getResultNode(), nullptr);
  EXPECT_FALSE(screen->hasBlackCover());
  EXPECT_TRUE(SpinnerLayer::getCanRotate());
  EXPECT_FALSE(screen->getAgainItem()->isEnabled());
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 0);
}

// The video button shows only with the buy buttons enabled: not while a spin is armed, though a
// video could play.
TEST_F(SpinnerScreen, TheVideoButtonShowsOnlyWithTheButtonsEnabled)
{
  ASSERT_TRUE(SpinnerLayer::createTable());
  DataController::setADTurntableNum(0);  // no wheel video watched today
  ASSERT_TRUE(UPManager::getInstance()->canPlayVideo(UPManager::kTypeSpinner));
  for (const bool armed : {true, false}) {
    SCOPED_TRACE(armed);
    SpinnerLayer::setCanRotate(armed);
    SpinnerLayer* screen = SpinnerLayer::create(SpinnerLayer::Hooks{});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getAgainItem()->isEnabled(), !armed);
    Node* video = screen->getChildByName("SpinnerVideo");
    if (!video) {
      for (Node* child : screen->getChildren()) video = video ? video : child->getChildByName("SpinnerVideo");
    }
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->isVisible(), !armed);
  }
}

// The day's free spin restored on the same UTC day waits for the time server; without its answer
// the wheel stays covered and the buttons off until the screen is opened again.
TEST_F(SpinnerScreen, AFailedTimeServerLeavesARestoredFreeSpinCovered)
{
  ASSERT_TRUE(SpinnerLayer::createTable());
  SpinnerLayer::setRefreshTime(kMonday + 1);
  ASSERT_TRUE(SpinnerLayer::getCanRotate()) << "the free spin not taken";
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  TipsLayer* dialog = nullptr;
  for (int frame = 0; frame < 600 && !dialog; ++frame) {
    dialog = find<TipsLayer>();
    if (!dialog) driver.step(1);
  }
  ASSERT_NE(dialog, nullptr) << "the time server never answered";
  EXPECT_EQ(dialog->content, LocalString::getLocalString("700053"));
  EXPECT_TRUE(screen->hasBlackCover());
  EXPECT_FALSE(screen->getAgainItem()->isEnabled());
  EXPECT_TRUE(SpinnerLayer::getCanRotate()) << "the spin is kept for the next opening";
  dialog->removeFromParent();
  flick(screen, 40);
  EXPECT_FALSE(screen->isRotating()) << "a covered wheel does not turn";
}

// A restored wheel whose spin was used waits covered; when the server's time falls on a later UTC
// day the layout is made anew, the bought spins go back to 0 and the wheel is armed, uncovered,
// with the buttons off.
TEST_F(SpinnerScreen, TheServerTimeOfALaterDayMakesANewArmedWheel)
{
  ASSERT_TRUE(SpinnerLayer::createTable());
  SpinnerLayer::setRefreshTime(kMonday + 1);
  SpinnerLayer::setSpinnerTimes(3);
  SpinnerLayer::setCanRotate(false);
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  TipsLayer* dialog = nullptr;
  for (int frame = 0; frame < 600 && !dialog; ++frame) {
    dialog = find<TipsLayer>();
    if (!dialog) driver.step(1);
  }
  ASSERT_NE(dialog, nullptr) << "this run's time server does not answer";
  dialog->removeFromParent();
  ASSERT_TRUE(screen->hasBlackCover());
  ASSERT_EQ(SpinnerLayer::getSpinnerTimes(), 3);
  // The same day's answer keeps the used wheel.
  screen->httpRequestTimeServerCallback(true);
  EXPECT_TRUE(screen->hasBlackCover());
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 3);
  EXPECT_FALSE(SpinnerLayer::getCanRotate());
  const long long tuesday = kMonday + 86400 + 600;
  DataController::setNetWorkTime(tuesday);
  screen->httpRequestTimeServerCallback(true);
  driver.step(2);
  EXPECT_EQ(SpinnerLayer::getRefreshTime(), tuesday) << "the layout is made anew";
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 0);
  EXPECT_TRUE(SpinnerLayer::getCanRotate());
  EXPECT_FALSE(screen->hasBlackCover());
  EXPECT_FALSE(screen->getAgainItem()->isEnabled());
  ASSERT_EQ(screen->getAreaTypes().size(), static_cast<size_t>(SpinnerLayer::kAreas));
  flick(screen, 40);
  EXPECT_TRUE(screen->isRotating()) << "the new day's free spin";
}

// The spin's achievements are counted before its prize is granted, the licence and the tasks after.
TEST_F(SpinnerScreen, TheAchievementCountsBeforeThePrizeAndTheTasksAfter)
{
  uint64_t seed = 1;
  for (; seed < 10000; ++seed) {
    RandomSource twin(seed);
    if (SpinnerLayer::kindOfRoll(static_cast<int>(twin.nextUInt32() % 100) + 1) == SpinnerLayer::kDiamonds) break;
  }
  ASSERT_LT(seed, 10000u);
  std::vector<std::pair<std::string, int>> calls;
  SpinnerLayer::Hooks hooks;
  hooks.spinning = [&calls] { calls.emplace_back("spinning", ShopTest::diamonds()); };
  hooks.spun = [&calls] { calls.emplace_back("spun", ShopTest::diamonds()); };
  SpinnerLayer* screen = SpinnerLayer::create(hooks);
  ASSERT_NE(screen, nullptr);
  scene->addChild(screen, 999);
  driver.step(3);
  const int diamonds = ShopTest::diamonds();
  RandomSource::getInstance()->seed(seed);
  flick(screen, 40);
  ASSERT_TRUE(screen->isRotating());
  ASSERT_EQ(screen->getAreaTypes()[static_cast<size_t>(screen->getResultArea() - 1)], SpinnerLayer::kDiamonds);
  const std::vector<std::pair<std::string, int>> expected{{"spinning", diamonds}, {"spun", diamonds + SpinnerLayer::kDiamondPrize}};
  EXPECT_EQ(calls, expected);
}

// The extra spin (rolls 22 to 29): once its result is dismissed the cover goes and the wheel can
// be flicked again, the buttons stay off and no purchase is counted.
TEST_F(SpinnerScreen, TheExtraSpinUncoversTheWheelOnceItsResultIsDismissed)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  uint64_t seed = 1;
  for (; seed < 10000; ++seed) {
    RandomSource twin(seed);
    const int roll = static_cast<int>(twin.nextUInt32() % 100) + 1;
    if (roll >= 22 && roll <= 29) break;
  }
  ASSERT_LT(seed, 10000u);
  RandomSource::getInstance()->seed(seed);
  flick(screen, 40);
  ASSERT_TRUE(screen->isRotating());
  ASSERT_EQ(screen->getAreaTypes()[static_cast<size_t>(screen->getResultArea() - 1)], SpinnerLayer::kAgain);
  seconds(6.4f);
  ASSERT_NE(screen->getResultNode(), nullptr);
  EXPECT_TRUE(screen->hasBlackCover());
  // A drag that begins beyond the wheel's radius dismisses the result (the covered wheel stays).
  const Vec2 beyond = screen->getCenterPos() + Vec2(screen->getWheelRadius() + 8, 0);
  ASSERT_LT(beyond.x, Director::getInstance()->getWinSize().width);
  const float rotation = screen->getTurntable()->getRotation();
  driver.touchDown(beyond);
  driver.touchMove(beyond + Vec2(0, 30));
  driver.touchUp(beyond + Vec2(0, 60));
  driver.step(2);
  EXPECT_FLOAT_EQ(screen->getTurntable()->getRotation(), rotation);
  EXPECT_EQ(screen->getResultNode(), nullptr);
  EXPECT_FALSE(screen->hasBlackCover());
  EXPECT_FALSE(screen->getAgainItem()->isEnabled());
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 0);
  // Flicked from beyond the radius the uncovered wheel neither turns nor spins; from inside it does.
  dragPath(arc(screen->getCenterPos(), screen->getWheelRadius() + 8, 10, 170, 40));
  EXPECT_FALSE(screen->isRotating());
  EXPECT_FLOAT_EQ(screen->getTurntable()->getRotation(), rotation);
  flick(screen, 40);
  EXPECT_TRUE(screen->isRotating()) << "the extra spin is turned by hand";
}

TEST_F(SpinnerScreen, ABoughtSpinPaysGoldAndArmsTheWheelInOneSave)
{
  ASSERT_TRUE(SpinnerLayer::createTable());
  SpinnerLayer::setCanRotate(false);
  SpinnerLayer::setRefreshTime(kMonday + 1);
  ShopTest::setBalances(2400, 0, 0, 0);
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  screen->againRotateMenuCallback();
  EXPECT_EQ(ShopTest::storedGold(), 400);
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 1);
  EXPECT_TRUE(SpinnerLayer::getCanRotate());
  EXPECT_FALSE(screen->hasBlackCover());
  // The next costs 2500: not enough gold, nothing charged.
  SpinnerLayer::setCanRotate(false);
  screen->againRotateMenuCallback();
  EXPECT_EQ(ShopTest::storedGold(), 400);
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 1);
  EXPECT_FALSE(SpinnerLayer::getCanRotate());
}

// A spin the table refuses to keep is not paid for: the charge follows the kept spin.
TEST_F(SpinnerScreen, ASpinTheTableDidNotKeepChargesNothing)
{
  ASSERT_TRUE(SpinnerLayer::createTable());
  SpinnerLayer::setCanRotate(false);
  ShopTest::setBalances(2400, 0, 0, 0);
  ASSERT_EQ(DBUtil::initDB(DataController::getSavePath()), DBUtil::OK);
  ASSERT_TRUE(DBUtil::excSql({"create trigger spinner_full before update on table_spinner begin select raise(abort, 'full'); end", {}}));
  DBUtil::closeDB();
  EXPECT_EQ(SpinnerLayer::buySpin(false), SpinnerLayer::Purchase::NotSaved);
  EXPECT_EQ(ShopTest::storedGold(), 2400) << "nothing is charged for a spin that was not saved";
  EXPECT_EQ(SpinnerLayer::getSpinnerTimes(), 0);
  EXPECT_FALSE(SpinnerLayer::getCanRotate());
}

TEST_F(SpinnerScreen, TheMissionBoardsWheelSpotOpensItOnTheTown)
{
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  driver.step(2);
  ASSERT_TRUE(TownScreens::open(TownScreen::BingoSpinner));
  driver.step(2);
  bool opened = false;
  for (Node* child : town->getChildren()) opened = opened || dynamic_cast<SpinnerLayer*>(child) != nullptr;
  EXPECT_TRUE(opened);
}

// The bag opened from the wheel's full-bag dialog closes: the town under the wheel hears of it
// too and rebuilds its bag button.
TEST_F(SpinnerScreen, ClosingTheBagFromTheWheelTellsTheTown)
{
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  driver.step(2);
  ASSERT_EQ(TownsRootLayer::getInstance(), town);
  ASSERT_TRUE(TownScreens::open(TownScreen::BingoSpinner));
  driver.step(2);
  SpinnerLayer* screen = nullptr;
  for (Node* child : town->getChildren()) {
    if (auto* found = dynamic_cast<SpinnerLayer*>(child)) screen = found;
  }
  ASSERT_NE(screen, nullptr);
  Node* before = driver.findNode("TownBagButton");
  ASSERT_NE(before, nullptr);
  before->retain();
  screen->onBagRootLayerClosed();
  driver.step(1);
  Node* after = driver.findNode("TownBagButton");
  EXPECT_NE(after, nullptr);
  EXPECT_NE(after, before) << "the town rebuilt its bag button";
  EXPECT_EQ(before->getParent(), nullptr);
  before->release();
}

TEST_F(SpinnerScreen, APlainTapOutsideTheWheelCloses)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  driver.tap(Vec2(screen->getCenterPos().x, Director::getInstance()->getWinSize().height - 5));
  driver.step(2);
  EXPECT_EQ(find<SpinnerLayer>(), nullptr);
}

// The help and buy buttons grow by 1.1 when pressed, the video button's disabled image is drawn
// at 1.1: each grown image keeps the centre of the item's normal image.
TEST_F(SpinnerScreen, GrownButtonImagesKeepTheNormalImagesCentre)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  const auto centreOf = [](Node* image) {
    const Rect box = image->getBoundingBox();
    return image->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
  };
  struct Grown {
    const char* item;
    bool pressed;  // else the disabled image
  };
  for (const Grown& grown : {Grown{"SpinnerHelp", true}, Grown{"SpinnerBuy", true}, Grown{"SpinnerVideo", false}}) {
    SCOPED_TRACE(grown.item);
    auto* item = dynamic_cast<MenuItemSprite*>(driver.findNode(grown.item));
    ASSERT_NE(item, nullptr);
    Node* normal = item->getNormalImage();
    Node* image = grown.pressed ? item->getSelectedImage() : item->getDisabledImage();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->getScale(), 1.1f);
    const Size size = normal->getContentSize();
    EXPECT_FLOAT_EQ(image->getBoundingBox().size.width, size.width * 1.1f);
    const Vec2 at = centreOf(image);
    const Vec2 expected = centreOf(normal);
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
  }
}

// The tap area runs from 15 below the background to 75 below its top; a disarmed wheel tapped
// inside it stays, a drag that ends outside it dismisses nothing and closes nothing.
TEST_F(SpinnerScreen, APlainTapOnTheDisarmedWheelKeepsTheScreen)
{
  ASSERT_TRUE(SpinnerLayer::createTable());
  SpinnerLayer::setCanRotate(false);
  SpinnerLayer::setRefreshTime(kMonday + 1);
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->hasBlackCover());
  // The time server's dialog (no server here) is closed first.
  if (TipsLayer* dialog = find<TipsLayer>()) dialog->removeFromParent();
  ASSERT_EQ(find<TipsLayer>(), nullptr);
  const Rect bg = screen->getBackground()->getBoundingBox();
  for (const Vec2& kept : {screen->getCenterPos(), Vec2(bg.getMidX(), bg.getMaxY() - 76), Vec2(bg.getMinX() + 5, bg.getMinY() - 14)}) {
    driver.tap(kept);
    driver.step(2);
    ASSERT_EQ(find<SpinnerLayer>(), screen) << kept.y - bg.getMinY() << " above the background's bottom";
  }
  const Vec2 top(bg.getMidX(), bg.getMaxY() - 74);
  driver.touchDown(top);
  driver.touchMove(top + Vec2(10, 0));
  driver.touchUp(top + Vec2(10, 0));
  driver.step(2);
  ASSERT_EQ(find<SpinnerLayer>(), screen) << "a drag of 10 points";
  ASSERT_EQ(find<TipsLayer>(), nullptr) << "no dialog took the taps";
  driver.tap(top);
  driver.step(2);
  EXPECT_EQ(find<SpinnerLayer>(), nullptr) << "the top 75 points lie outside the tap area";
}

TEST_F(SpinnerScreen, SevenSpinsFillTheLampWhoseTouchCollectsThePrize)
{
  LampLayer* lamp = LampLayer::create();
  ASSERT_NE(lamp, nullptr);
  scene->addChild(lamp);
  const LampLayer::Prize prize = LampLayer::storedPrize();
  ASSERT_NE(prize.type, 0) << "a fresh lamp draws its prize";
  // The lights a lamp shows lit, as its light skeleton's clip has set the seven slots.
  const auto litOn = [this](LampLayer* shown) {
    driver.step(2);
    int on = 0;
    for (Node* child : shown->getChildren()) {
      auto* lights = dynamic_cast<spine::SkeletonAnimation*>(child);
      for (int k = 0; lights && k < LampLayer::kLights; ++k) {
        spine::spSlot* slot = lights->findSlot("l" + std::to_string(k));
        on += slot && slot->attachment && std::string(slot->attachment->name) == "on";
      }
    }
    return on;
  };
  const auto shownLit = [&] { return litOn(lamp); };
  EXPECT_EQ(shownLit(), 0);
  for (int i = 0; i < 6; ++i) {
    lamp->addSignLamp();
    lamp->checkSignReward();
    EXPECT_EQ(shownLit(), i + 1) << "each spin lights one more light";
  }
  // The screen opened again shows the lights lit on earlier visits.
  LampLayer* reopened = LampLayer::create();
  ASSERT_NE(reopened, nullptr);
  scene->addChild(reopened);
  EXPECT_EQ(litOn(reopened), 6);
  reopened->removeFromParent();
  EXPECT_EQ(SignDataManage::getInstance()->getSignLampNumber(), 6);
  EXPECT_FALSE(lamp->isGetable());
  lamp->addSignLamp();
  EXPECT_EQ(SignDataManage::getInstance()->getSignLampNumber(), 7);
  EXPECT_FALSE(lamp->isGetable()) << "only once the seventh spin's result is dismissed";
  lamp->addSignLamp();
  EXPECT_EQ(SignDataManage::getInstance()->getSignLampNumber(), 7) << "a full lamp lights nothing more";
  lamp->checkSignReward();
  EXPECT_TRUE(lamp->isGetable());
  EXPECT_EQ(shownLit(), LampLayer::kLights) << "the full lamp shows every light";
  const int gold = ShopTest::storedGold();
  const int diamonds = ShopTest::storedDiamonds();
  ASSERT_TRUE(lamp->drawGoodsLogic());
  EXPECT_EQ(SignDataManage::getInstance()->getSignLampNumber(), 0);
  EXPECT_EQ(ShopTest::storedGold() - gold, prize.type == LampLayer::kGold ? prize.number : 0);
  EXPECT_EQ(ShopTest::storedDiamonds() - diamonds, prize.type == LampLayer::kDiamonds ? prize.number : 0);
  EXPECT_FALSE(lamp->isGetable());
  EXPECT_EQ(shownLit(), 0) << "collecting puts the lights out";
}

// A full lamp whose item prize the full bag cannot take shows what did not fit, with an ok button
// only, and stays full and collectable; a diamond prize needs no room and is collected.
TEST_F(SpinnerScreen, AFullBagKeepsTheLampsItemPrizeAndShowsWhatDidNotFit)
{
  constexpr int kPrizeItem = 90031;
  std::vector<GoodsData*> filler;
  while (!bag()->isBagFull()) filler.push_back(add(shoptest::kSword));
  SignDataManage* signs = SignDataManage::getInstance();
  signs->initTable();
  signs->setRewardData(std::to_string(LampLayer::kItem), std::to_string(kPrizeItem), "5");
  for (int i = 0; i < LampLayer::kLights; ++i) signs->setSignLampNumber();
  ASSERT_EQ(signs->getSignLampNumber(), LampLayer::kLights);
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  auto* lamp = dynamic_cast<LampLayer*>(driver.findNode("SpinnerLamp"));
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->getPosition(), screen->getCenterPos());
  Node* item = lamp->getChildByName("LampItem");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getPosition(), Vec2(147, -340));
  ASSERT_TRUE(lamp->isGetable()) << "full when the screen opened";
  const size_t owned = bag()->getGoodsVec(1000).size();
  const Rect area = lamp->itemArea();
  ASSERT_GT(area.size.width, 0);
  driver.tap(Vec2(area.getMidX(), area.getMidY()));
  driver.step(2);
  auto* shown = dynamic_cast<TipsLayer*>(driver.findNode(LampLayer::kBagFullName));
  ASSERT_NE(shown, nullptr) << "the goods dialog of the full bag";
  EXPECT_EQ(shown->title, LocalString::getLocalString("700050"));
  EXPECT_EQ(shown->goods, std::vector<int>{kPrizeItem});
  EXPECT_EQ(shown->currencyAmounts[0], 0);
  EXPECT_EQ(shown->currencyAmounts[1], 0);
  EXPECT_TRUE(shown->hasConfirm);
  EXPECT_FALSE(shown->hasCancel) << "no clean and discard pair";
  EXPECT_EQ(signs->getSignLampNumber(), LampLayer::kLights);
  EXPECT_EQ(LampLayer::storedPrize().id, kPrizeItem);
  EXPECT_EQ(bag()->getGoodsVec(1000).size(), owned);
  EXPECT_TRUE(press("ConfirmButton"));
  EXPECT_TRUE(lamp->isGetable()) << "still collectable";

  signs->setRewardData(std::to_string(LampLayer::kDiamonds), "0", "30");
  const int diamonds = ShopTest::storedDiamonds();
  driver.tap(Vec2(area.getMidX(), area.getMidY()));
  driver.step(2);
  EXPECT_EQ(driver.findNode(LampLayer::kBagFullName), nullptr);
  EXPECT_EQ(ShopTest::storedDiamonds() - diamonds, 30) << "diamonds need no room in the bag";
  EXPECT_EQ(signs->getSignLampNumber(), 0);
}

// A goods prize won with a full bag waits behind the bag-full goods dialog: its clean button and a
// bag closed with room put the prize in; its discard button gives it up and frees the buttons.
TEST_F(SpinnerScreen, AGoodsPrizeWonWithAFullBagWaitsForRoomOrIsGivenUp)
{
  std::vector<GoodsData*> filler;
  while (!bag()->isBagFull()) filler.push_back(add(shoptest::kSword));
  ASSERT_FALSE(filler.empty());
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  const std::set<int> goodsKinds = {SpinnerLayer::kRare, SpinnerLayer::kGood, SpinnerLayer::kItem, SpinnerLayer::kCommon,
                                    SpinnerLayer::kCommonSecond};
  // Spins (bought after the first) until a goods prize comes up; the seed makes the rounds fixed.
  const auto spinForGoods = [&]() -> GoodsData* {
    for (int round = 0; round < 12; ++round) {
      if (!SpinnerLayer::getCanRotate()) {
        ShopTest::setBalances(5000, 0, 0, 0);
        screen->againRotateMenuCallback();
      }
      flick(screen, 40);
      if (!screen->isRotating()) return nullptr;
      seconds(6.5f);
      const int kind = screen->getAreaTypes()[static_cast<size_t>(screen->getResultArea() - 1)];
      if (goodsKinds.count(kind)) return screen->getRewardGoods(kind);
      driver.tap(screen->getCenterPos());
      driver.step(2);
    }
    return nullptr;
  };
  const auto dialog = [this] { return find<TipsLayer>(); };

  GoodsData* prize = spinForGoods();
  ASSERT_NE(prize, nullptr) << "no goods prize in twelve spins";
  EXPECT_EQ(screen->getPendingGoods(), prize) << "the prize waits for room";
  TipsLayer* ask = dialog();
  ASSERT_NE(ask, nullptr) << "the bag-full goods dialog";
  EXPECT_EQ(ask->title, LocalString::getLocalString("700050")) << "the bag-full title";
  EXPECT_NE(ask->confirmImage.find("clean"), std::string::npos) << "the clean and discard pair";
  EXPECT_TRUE(press("ConfirmButton"));
  EXPECT_EQ(screen->getPendingGoods(), prize) << "cleaning keeps the prize waiting";
  screen->onBagRootLayerClosed();
  driver.step(2);
  ASSERT_NE(dialog(), nullptr) << "a bag still full asks again";
  ASSERT_TRUE(bag()->removeGoods(filler.back()));
  filler.pop_back();
  EXPECT_TRUE(press("ConfirmButton"));
  screen->onBagRootLayerClosed();
  EXPECT_EQ(screen->getPendingGoods(), nullptr);
  EXPECT_TRUE(bag()->isBagFull()) << "the prize took the freed place";

  driver.tap(screen->getCenterPos());
  driver.step(2);
  GoodsData* second = spinForGoods();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(dialog(), nullptr);
  const size_t owned = bag()->getGoodsVec(1000).size();
  EXPECT_TRUE(press("CancelButton"));
  EXPECT_EQ(screen->getPendingGoods(), nullptr) << "given up";
  EXPECT_EQ(screen->getResultNode(), nullptr);
  EXPECT_TRUE(screen->getAgainItem()->isEnabled());
  EXPECT_EQ(bag()->getGoodsVec(1000).size(), owned);
}

// A node's box in world points.
Rect worldBoxOf(Node* node)
{
  const Rect box = node->getBoundingBox();
  const Vec2 origin = node->getParent()->convertToWorldSpace(box.origin);
  const Vec2 corner = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin, Size(corner.x - origin.x, corner.y - origin.y));
}

// The price stands on one plate: with the icon and the price hidden, no frame edge runs through the
// price's box on the normal or the disabled face of the buy button.
TEST_F(SpinnerScreen, TheBuyButtonsPriceLiesOnOnePlate)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  auto* buy = dynamic_cast<MenuItemSprite*>(screen->getAgainItem());
  ASSERT_NE(buy, nullptr);
  for (bool enabled : {true, false}) {
    buy->setEnabled(enabled);
    Node* face = enabled ? buy->getNormalImage() : buy->getDisabledImage();
    Label* price = nullptr;
    for (Node* child : face->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child)) price = label;
      child->setVisible(false);
    }
    ASSERT_NE(price, nullptr);
    const Rect box = worldBoxOf(price);
    driver.step(1);
    int edges = 0;
    for (float y : {box.getMidY() - 8, box.getMidY(), box.getMidY() + 8}) {
      Color4B last = driver.readPixel(Vec2(box.getMinX(), y));
      for (float x = box.getMinX() + 1; x <= box.getMaxX(); x += 1) {
        const Color4B now = driver.readPixel(Vec2(x, y));
        edges += std::abs(now.r - last.r) + std::abs(now.g - last.g) + std::abs(now.b - last.b) > 60;
        last = now;
      }
    }
    EXPECT_EQ(edges, 0) << (enabled ? "normal" : "disabled") << " face: a plate's edge under the price";
    for (Node* child : face->getChildren()) child->setVisible(true);
  }
}

// The lamp's unlit lights over the wheel are round dark beads: each darkens the screen at its bone and
// leaves the corners of its square as they are without the lights (not a square grate).
TEST_F(SpinnerScreen, TheLampsUnlitLightsAreRoundDarkBeads)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  spine::SkeletonAnimation* lights = nullptr;
  std::function<void(Node*)> find = [&](Node* node) {
    auto* figure = dynamic_cast<spine::SkeletonAnimation*>(node);
    if (figure && figure->findSlot("l0")) lights = figure;
    for (Node* child : node->getChildren()) find(child);
  };
  find(screen);
  ASSERT_NE(lights, nullptr);
  lights->getBoundingBox();  // poses the bones
  struct Light {
    Vec2 centre;
    std::vector<Vec2> corners;
  };
  std::vector<Light> shown;
  for (int k = 0; k < LampLayer::kLights; ++k) {
    spine::spSlot* slot = lights->findSlot("l" + std::to_string(k));
    ASSERT_TRUE(slot && slot->attachment && std::string(slot->attachment->name) == "off") << "light " << k;
    const spine::spBone* bone = lights->findBone("l" + std::to_string(k));
    ASSERT_NE(bone, nullptr);
    const Vec2 at(bone->worldX, bone->worldY);
    const float in = 23;  // three points inside the 52-point square's corners
    Light light{lights->convertToWorldSpace(at), {}};
    for (const Vec2& corner : {Vec2(-in, -in), Vec2(in, -in), Vec2(-in, in), Vec2(in, in)}) {
      light.corners.push_back(lights->convertToWorldSpace(at + corner));
    }
    shown.push_back(light);
  }
  const auto read = [this](const Vec2& at) { return driver.readPixel(at); };
  lights->setVisible(false);
  driver.step(1);
  std::vector<std::vector<Color4B>> bare;
  std::vector<Color4B> bareCentre;
  for (const Light& light : shown) {
    bareCentre.push_back(read(light.centre));
    bare.emplace_back();
    for (const Vec2& corner : light.corners) bare.back().push_back(read(corner));
  }
  lights->setVisible(true);
  driver.step(1);
  const auto brightness = [](const Color4B& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  // A light over ground as dark as itself changes nothing there; most lie on the paler banner.
  int drawn = 0;
  for (size_t k = 0; k < shown.size(); ++k) {
    SCOPED_TRACE("light " + std::to_string(k));
    const Color4B centre = read(shown[k].centre);
    EXPECT_LT(brightness(centre), 110.0f) << "the unlit light is not dark";
    drawn += std::abs(brightness(centre) - brightness(bareCentre[k])) > 15.0f;
    for (size_t c = 0; c < shown[k].corners.size(); ++c) {
      const Color4B now = read(shown[k].corners[c]);
      const Color4B before = bare[k][c];
      EXPECT_LE(std::abs(now.r - before.r) + std::abs(now.g - before.g) + std::abs(now.b - before.b), 12)
          << "the light's square corner is drawn";
    }
  }
  EXPECT_GE(drawn * 2, LampLayer::kLights) << "only " << drawn << " lights are drawn where they stand";
}

// The ten prizes lie inside the wheel (its blocks are its radius long); the lamp's prize, which the
// screen places below the wheel's right side, stands on the lamp's tray.
TEST_F(SpinnerScreen, ThePrizesLieInsideTheWheelAndTheLampsPrizeOnItsTray)
{
  SignDataManage* signs = SignDataManage::getInstance();
  signs->initTable();
  signs->setRewardData(std::to_string(LampLayer::kItem), "90031", "5");
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  driver.step(40);
  const Vec2 centre = screen->getTurntable()->getParent()->convertToWorldSpace(screen->getTurntable()->getPosition());
  SpriteFrame* block = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_spin_block.png");
  ASSERT_NE(block, nullptr);
  const float radius = block->getOriginalSize().height;
  // The world box around every visible picture and label under a node.
  const std::function<Rect(Node*)> boxOf = [&boxOf](Node* node) {
    Rect box;
    for (Node* child : node->getChildren()) {
      if (!child->isVisible()) continue;
      Rect own = dynamic_cast<Sprite*>(child) || dynamic_cast<Label*>(child) ? worldBoxOf(child) : Rect();
      const Rect below = boxOf(child);
      if (below.size.width > 0) own = own.size.width > 0 ? own.unionWithRect(below) : below;
      if (own.size.width > 0) box = box.size.width > 0 ? box.unionWithRect(own) : own;
    }
    return box;
  };
  int prizes = 0;
  for (Node* area : screen->getTurntable()->getChildren()) {
    for (Node* icon : area->getChildren()) {
      const Rect box = boxOf(icon);
      if (box.size.width <= 0) continue;
      ++prizes;
      for (const Vec2& corner : {box.origin, Vec2(box.getMaxX(), box.getMinY()), Vec2(box.getMinX(), box.getMaxY()),
                                 Vec2(box.getMaxX(), box.getMaxY())}) {
        EXPECT_LE(corner.distance(centre), radius) << "a prize of area tag " << area->getTag() << " reaches out of the wheel";
      }
    }
  }
  EXPECT_GT(prizes, 0) << "the day's prizes are on the wheel";
  auto* item = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode("LampItem"));
  ASSERT_NE(item, nullptr);
  Node* prize = item->getMountNode("dailybonus_item");
  ASSERT_NE(prize, nullptr);
  const Rect shown = boxOf(prize);
  ASSERT_GT(shown.size.width, 0) << "the lamp shows its prize";
  const Rect tray = worldBoxOf(item);
  EXPECT_TRUE(tray.containsPoint(shown.origin) && tray.containsPoint(Vec2(shown.getMaxX(), shown.getMaxY())))
      << "the lamp's prize stands off any tray";
  const Vec2 nearest(std::clamp(centre.x, tray.getMinX(), tray.getMaxX()), std::clamp(centre.y, tray.getMinY(), tray.getMaxY()));
  EXPECT_GT(nearest.distance(centre), radius) << "the tray lies over the wheel";
  auto* againMenu = screen->getAgainItem();
  EXPECT_FALSE(tray.intersectsRect(worldBoxOf(againMenu))) << "the tray runs under the buy button";
}

class SpinnerScreenLanguages : public SpinnerScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    SpinnerScreen::SetUp();
  }
  void TearDown() override
  {
    SpinnerScreen::TearDown();
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(SpinnerScreenLanguages, TheWheelPassesTheScreenCheck)
{
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  test_support::checkShot(driver, "camp_spinner", GetParam().code);
  // The buy button says what it does left of its currency icon and price: light letters on its face.
  auto* buy = dynamic_cast<MenuItemSprite*>(screen->getAgainItem());
  ASSERT_NE(buy, nullptr);
  Node* face = buy->isEnabled() ? buy->getNormalImage() : buy->getDisabledImage();
  const Rect box(face->getParent()->convertToWorldSpace(face->getBoundingBox().origin), face->getBoundingBox().size);
  const float sx = box.size.width / face->getContentSize().width;
  int letters = 0;
  for (float x = 14; x < 176; x += 1) {
    for (float y = 10; y < face->getContentSize().height - 10; y += 2) {
      const Color4B pixel = driver.readPixel(Vec2(box.getMinX() + x * sx, box.getMinY() + y * sx));
      letters += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
    }
  }
  EXPECT_GT(letters, 40) << "the buy button is a blank plate left of its price";
}

INSTANTIATE_TEST_SUITE_P(Languages, SpinnerScreenLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

class SpinnerScreenChinese : public SpinnerScreen {
 protected:
  void SetUp() override
  {
    test_support::useLocale(test_support::kChinese.locale);
    LocalString::reset();
    SpinnerScreen::SetUp();
  }
  void TearDown() override
  {
    SpinnerScreen::TearDown();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  static bool shows(Node* node, const char* frame)
  {
    auto* sprite = dynamic_cast<Sprite*>(node);
    SpriteFrame* named = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return sprite && named && sprite->getTexture() == named->getTexture() && sprite->getTextureRect().equals(named->getRect());
  }
  AppDelegate app;
};

// Ten purchases a day: the title counts those left, two digits for ten, and the tenth leaves the
// buy button disabled with its used-up mark.
TEST_F(SpinnerScreenChinese, TheTitleCountsTheDaysPurchasesLeft)
{
  ASSERT_EQ(GameController::getLanguage(), 1);
  SpinnerLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_spin_title_andriod2_1.png"), nullptr);
  ASSERT_FALSE(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_spin_title_andriod2_1.png")->getRect().equals(
      SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_spin_title_andriod2_0.png")->getRect()))
      << "the digits are told apart by their place on the sheet";
  Node* count = screen->getCountNode();
  ASSERT_NE(count, nullptr);
  ASSERT_EQ(count->getChildrenCount(), 1u);
  Node* tens = count->getChildren().at(0);
  EXPECT_TRUE(shows(tens, "ui_spin_title_andriod2_1.png"));
  ASSERT_EQ(tens->getChildrenCount(), 1u);
  EXPECT_TRUE(shows(tens->getChildren().at(0), "ui_spin_title_andriod2_0.png"));
  EXPECT_FLOAT_EQ(tens->getRotation(), 27);
  // The title and the badge cover the background; the digits stand on the badge.
  const Vec2 bg = screen->getCenterPos();
  Node* title = screen->getChildByName(SpinnerLayer::kTitleName);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(shows(title, "ui_spin_title_andriod2.png"));
  EXPECT_EQ(title->getPosition(), bg);
  Node* badge = screen->getChildByName(SpinnerLayer::kCountBadgeName);
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(shows(badge, "ui_spin_title_andriod3.png"));
  EXPECT_EQ(badge->getPosition(), bg);
  EXPECT_EQ(badge->getLocalZOrder(), 11) << "over the black cover";
  EXPECT_EQ(tens->getPosition(), bg + Vec2(206, 305));
  EXPECT_EQ(tens->getChildren().at(0)->getPosition(), Vec2(20.5f, 13.5f));
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/spinner_count_zh.png"));
  screen->removeFromParent();

  for (const int bought : {9, 10}) {
    SCOPED_TRACE(bought);
    SpinnerLayer::setSpinnerTimes(bought);
    SpinnerLayer::setCanRotate(false);
    SpinnerLayer* again = open();
    ASSERT_NE(again, nullptr);
    if (TipsLayer* dialog = find<TipsLayer>()) dialog->removeFromParent();
    ASSERT_NE(again->getCountNode(), nullptr);
    ASSERT_EQ(again->getCountNode()->getChildrenCount(), 1u);
    Node* digit = again->getCountNode()->getChildren().at(0);
    EXPECT_TRUE(shows(digit, bought == 9 ? "ui_spin_title_andriod2_1.png" : "ui_spin_title_andriod2_0.png"));
    EXPECT_EQ(digit->getChildrenCount(), 0u) << "one digit below ten";
    EXPECT_EQ(digit->getPosition(), again->getCenterPos() + Vec2(213, 303));
    auto* buy = dynamic_cast<MenuItemSprite*>(again->getAgainItem());
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->isEnabled(), bought == 9) << "the tenth purchase is the day's last";
    bool usedUp = false;
    for (Node* child : buy->getDisabledImage()->getChildren()) usedUp = usedUp || shows(child, "ui_spin_btn_again3.png");
    EXPECT_EQ(usedUp, bought == 10);
    again->removeFromParent();
  }
  // The day's purchases used up: the buy button is disabled from the screen's first build, before any frame.
  SpinnerLayer* fresh = SpinnerLayer::create(SpinnerLayer::Hooks{});
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh->getAgainItem(), nullptr);
  EXPECT_FALSE(fresh->getAgainItem()->isEnabled());
}



}  // namespace

namespace {

// The child buys spins at 250 diamonds over and over; every purchase is one transaction.
[[noreturn]] void buyForever(int readyPipe)
{
  for (int round = 0;; ++round) {
    SpinnerLayer::setCanRotate(false);
    if (SpinnerLayer::buySpin(false) != SpinnerLayer::Purchase::Bought) _exit(5);
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(SpinnerScreen, AKilledPurchaseKeepsThePriceAndTheCountInStep)
{
  ASSERT_TRUE(SpinnerLayer::createTable());
  SpinnerLayer::setSpinnerTimes(9);
  ShopTest::setBalances(0, 10000000, 0, 0);
  DBUtil::closeAll();
  for (const int delayMs : {3, 7, 11, 17, 23, 31, 41, 53, 67, 79}) {
    SCOPED_TRACE(delayMs);
    const int timesBefore = SpinnerLayer::getSpinnerTimes();
    const int diamondsBefore = ShopTest::storedDiamonds();
    ASSERT_TRUE(killWriterAfter(delayMs, buyForever));
    EXPECT_EQ(ShopTest::query("pragma integrity_check"), "ok");
    const int bought = SpinnerLayer::getSpinnerTimes() - timesBefore;
    EXPECT_GT(bought, 0);
    EXPECT_EQ(diamondsBefore - ShopTest::storedDiamonds(), 250 * bought) << "every spin was paid, every payment bought a spin";
  }
}

}  // namespace
