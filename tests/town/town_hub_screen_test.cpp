// The town hub's offers, unlocks, keys and overlays: the feature unlocks and their popups, the
// top-right column, the edge buttons, the back key and the bar's overlay.
#include "TownScreenSupport.h"

#include "app/GlobalSchedule.h"
#include "app/HealthNotices.h"
#include "battle/BuffLayer.h"
#include "battle/RunesData.h"
#include "actors/Hero.h"
#include "bag/BagRootLayer.h"
#include "chance/OneArmBanditLayer.h"
#include "modes/AdventureLicenseLayer.h"
#include "quests/TaskActivityLayer.h"
#include "pets/PetPerformLayer.h"
#include "pets/PetRootLayer.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "hero/AttributeStoneManager.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "battle/VornBuffManager.h"
#include "fishing/FishManager.h"
#include "hero/NagaSkillManager.h"
#include "town/TownArrival.h"
#include "fishing/FishPondLayer.h"
#include "ghost/GhostRelicManager.h"
#include "ghost/GhostVornManager.h"
#include "runeblocks/TetrisManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/ExplorerSupplyLayer.h"
#include "shop/IapShopLayer.h"
#include "shop/RefillGiftPackLayer.h"
#include "quests/MailLetter.h"
#include "web/WebRequestController.h"
#include "cocos2d/testing/LogGuard.h"
#include "story/CartoonManager.h"
#include "dungeon/events/EventDialogEvents.h"
#include "pets/PetManager.h"
#include "story/NoviceGuideLayer.h"
#include "story/SubCartoonData.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <filesystem>
#include <memory>
#include <vector>

USING_NS_CC;
using namespace townscreen;

TEST(TownUnlockScreenTest, UnlocksPayOnceAndTheirPopupsFollowOneAnother)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  ValueMap award{{"coin_type", Value(1)}, {"num", Value(50)}};
  npcs->setMissionIndex(ValueMap{{"1", Value(ValueMap{{"1001", Value(award)}})}});
  const int diamonds = game->getDiamond(kSaveDatabaseName);
  ASSERT_FALSE(game->getUnlockDailyDuplicate());
  ASSERT_FALSE(game->getUnlockCard());

  const long commits = DBUtil::commitCount();
  npcs->unlockFeature(UNLOCK_DAILY_DUPLICATE);
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the flag and its award are one commit";
  npcs->unlockFeature(UNLOCK_CARD);
  EXPECT_TRUE(game->getUnlockDailyDuplicate());
  EXPECT_TRUE(game->getUnlockCard());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), diamonds + 50);
  EXPECT_NE(road.driver().findNode("MissionAwardDialog"), nullptr);
  Scene* scene = Director::getInstance()->getRunningScene();
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 1) << "one popup at a time";
  auto* text = dynamic_cast<Label*>(road.driver().findNode("UnlockText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), LocalString::getLocalString("700125"));
  EXPECT_EQ(npcs->unlockQueue().size(), 1u);
  // It starts 250 points above the window and rests at 80 % of its height from 0.85 s to 2.85 s.
  const Size win = Director::getInstance()->getWinSize();
  Node* popup = road.driver().findNode(TownsNPCManager::kPopupName);
  ASSERT_NE(popup, nullptr);
  // Held, so that a popup gone too early fails the checks below instead of being read freed.
  popup->retain();
  const std::unique_ptr<Node, void (*)(Node*)> held(popup, [](Node* node) { node->release(); });
  EXPECT_EQ(popup->getPosition(), Vec2(win.width / 2, win.height + 250));
  road.driver().step(60);
  EXPECT_NEAR(popup->getPositionX(), win.width / 2, 0.01f);
  EXPECT_NEAR(popup->getPositionY(), win.height * 0.8f, 0.01f);
  road.driver().step(108);
  ASSERT_NE(popup->getParent(), nullptr) << "still showing at 2.8 s";
  EXPECT_NEAR(popup->getPositionY(), win.height * 0.8f, 0.01f) << "still resting at 2.8 s";

  // 3.5 s later the first has flown out and the second drops in.
  road.driver().step(32);
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 1);
  road.driver().step(20);
  text = dynamic_cast<Label*>(road.driver().findNode("UnlockText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), LocalString::getLocalString("560032"));
  EXPECT_TRUE(npcs->unlockQueue().empty());
  road.driver().step(220);
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 0);
  EXPECT_FALSE(npcs->isShowingUnlock());

  // Opening it again pays nothing more but shows the popup again.
  npcs->unlockFeature(UNLOCK_DAILY_DUPLICATE);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), diamonds + 50);
  EXPECT_EQ(countNamed(scene, TownsNPCManager::kPopupName), 1);
  // Zero queues nothing while one shows.
  npcs->unlockFeature(UNLOCK_NONE);
  EXPECT_TRUE(npcs->unlockQueue().empty());
  // Leaving the town under a popup does not block the popups of later unlocks.
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(3);
  EXPECT_FALSE(npcs->isShowingUnlock());
  npcs->unlockFeature(UNLOCK_CARD);
  EXPECT_EQ(countNamed(Director::getInstance()->getRunningScene(), TownsNPCManager::kPopupName), 1);

  // Runes pay NPC 1's mission 1002 once; the pet and its exploration pay NPC 2's 1003 and 1009 each
  // time; each coin type lands in its own store.
  const auto entry = [](int coinType, int num) { return Value(ValueMap{{"coin_type", Value(coinType)}, {"num", Value(num)}}); };
  npcs->setMissionIndex(ValueMap{{"1", Value(ValueMap{{"1001", Value(award)}, {"1002", entry(2, 7)}})},
                                 {"2", Value(ValueMap{{"1003", entry(3, 11)}, {"1009", entry(5, 13)}})}});
  const int ermn = game->getErmn(1);
  const int erms = game->getErms(1);
  const int runes = game->getRunesScore(1);
  const int gems = game->getDiamond(kSaveDatabaseName);
  npcs->unlockFeature(UNLOCK_RUNES);
  npcs->unlockFeature(UNLOCK_RUNES);
  EXPECT_EQ(game->getErmn(1), ermn + 7);
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    npcs->unlockFeature(UNLOCK_PET);
    npcs->unlockFeature(UNLOCK_PET_EXPLORE);
    EXPECT_EQ(game->getErms(1), erms + 11 * time);
    EXPECT_EQ(game->getRunesScore(1), runes + 13 * time);
  }
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), gems);
  EXPECT_TRUE(game->getUnlockRunes() && game->getUnlockPet() && game->getUnlockPetExplore());
}

// An unlock builds the town's column again at once (pets bring the refill pack's entry), and each
// popup's text is dark brown, centred on the figure and wrapped at 340 points when longer: German
// has such texts.
TEST(TownUnlockScreenTest, AnUnlockRebuildsTheColumnAndItsPopupWrapsLongTextsAt340Points)
{
  RoadDriver::useLanguage(test_support::kGerman.locale);
  const std::shared_ptr<void> english(nullptr, [](void*) { RoadDriver::useLanguage(test_support::kEnglish.locale); });
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  npcs->setMissionIndex(ValueMap{});
  game->setIsGivenIsFirstPayGift(true);
  game->setIsRefillGiftPack(false);
  game->setUnlockPet(false);
  town->createRightTopNode();
  ASSERT_EQ(road.driver().findNode(TownsRootLayer::kGiftFrame), nullptr) << "no refill pack before pets";
  npcs->unlockFeature(UNLOCK_PET);
  EXPECT_NE(road.driver().findNode(TownsRootLayer::kGiftFrame), nullptr) << "the column was built again";
  road.driver().step(TownsNPCManager::kPopupSeconds * 60 + 10);
  ASSERT_FALSE(npcs->isShowingUnlock());

  for (int feature = UNLOCK_DAILY_DUPLICATE; feature <= UNLOCK_TETRIS; ++feature) npcs->pushUnlock(feature);
  npcs->unlockShowView();
  int wrapped = 0;
  for (int feature = UNLOCK_DAILY_DUPLICATE; feature <= UNLOCK_TETRIS; ++feature) {
    SCOPED_TRACE(feature);
    auto* text = dynamic_cast<Label*>(road.driver().findNode("UnlockText"));
    ASSERT_NE(text, nullptr);
    const std::string words = LocalString::getLocalString(std::to_string(TownsNPCManager::popupTextId(feature)));
    EXPECT_EQ(text->getString(), words);
    EXPECT_EQ(text->getColor(), Color3B(55, 37, 4));
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(text->getPosition(), Vec2::ZERO);
    Label* oneLine = Label::createWithBMFont("font_text_content.fnt", words, TextHAlignment::LEFT);
    ASSERT_NE(oneLine, nullptr);
    if (oneLine->getContentSize().width > 340) {
      ++wrapped;
      EXPECT_FLOAT_EQ(text->getDimensions().width, 340);
      EXPECT_LE(text->getContentSize().width, 340);
      EXPECT_GT(text->getContentSize().height, oneLine->getContentSize().height) << "on more lines";
    } else {
      EXPECT_FLOAT_EQ(text->getContentSize().width, oneLine->getContentSize().width) << "one line, unbounded";
    }
    road.driver().step(TownsNPCManager::kPopupSeconds * 60 + 2);
  }
  EXPECT_GT(wrapped, 0) << "a German text longer than 340 points";
  road.driver().step(TownsNPCManager::kPopupSeconds * 60);
  EXPECT_FALSE(npcs->isShowingUnlock());
}

// A mission's award adds its amount to its currency and shows it in the reward dialog's slot of
// that currency; an amount of 0 adds and shows nothing.
TEST(TownUnlockScreenTest, AMissionAwardPaysItsCurrencyAndShowsItsAmount)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  const auto award = [](int coinType, int num) { return ValueMap{{"coin_type", Value(coinType)}, {"num", Value(num)}}; };
  const auto dialog = [&road]() { return dynamic_cast<TipsLayer*>(road.driver().findNode("MissionAwardDialog")); };
  struct Case {
    int coinType;
    std::function<int()> held;
  };
  const Case cases[] = {{0, [game] { return game->getGold(1); }},
                        {1, [game] { return game->getDiamond(kSaveDatabaseName); }},
                        {4, [game] { return game->getEndlessScore(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coinType);
    const int before = c.held();
    npcs->grantMissionAward(award(c.coinType, 50));
    EXPECT_EQ(c.held(), before + 50);
    TipsLayer* shown = dialog();
    ASSERT_NE(shown, nullptr);
    for (int slot = 0; slot < 6; ++slot) {
      EXPECT_EQ(shown->goodsContent.amounts[slot], slot == c.coinType ? 50 : 0) << "slot " << slot;
    }
    EXPECT_TRUE(shown->goods.empty());
    auto* title = dynamic_cast<cocos2d::Label*>(shown->getChildByName("title"));
    ASSERT_NE(title, nullptr) << "the reward dialog's title";
    EXPECT_EQ(title->getString(), LocalString::getLocalString("700067"));
    shown->removeFromParent();
    npcs->grantMissionAward(award(c.coinType, 0));
    EXPECT_EQ(c.held(), before + 50);
    EXPECT_EQ(dialog(), nullptr) << "nothing to show";
  }
}

// An award read from the mission index in a currency outside 0 to 5 pays nothing and shows no
// dialog when its feature opens; currency 5, the last, still pays.
TEST(TownUnlockScreenTest, AnOpenedFeaturesAwardInAnUnknownCurrencyPaysNothing)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  const auto held = [game] {
    return std::array<int, 6>{game->getGold(1),  game->getDiamond(kSaveDatabaseName), game->getErmn(1),
                              game->getErms(1),  game->getEndlessScore(),            game->getRunesScore(1)};
  };
  struct Case {
    Value coinType;
    int paidSlot;  // -1: nothing
  };
  const Case cases[] = {{Value(9), -1}, {Value(6), -1}, {Value(-1), -1}, {Value("gold"), -1}, {Value(5), 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coinType.getDescription());
    cocos2d::testing::LogAllowance refused("missionIndex.plist");
    npcs->setMissionIndex(ValueMap{{"1", Value(ValueMap{{"1001", Value(ValueMap{{"coin_type", c.coinType}, {"num", Value(50)}})}})}});
    game->setUnlockDailyDuplicate(false);
    std::array<int, 6> expected = held();
    if (c.paidSlot >= 0) expected[static_cast<size_t>(c.paidSlot)] += 50;
    npcs->unlockFeature(UNLOCK_DAILY_DUPLICATE);
    EXPECT_TRUE(game->getUnlockDailyDuplicate());
    EXPECT_EQ(held(), expected);
    Node* dialog = road.driver().findNode("MissionAwardDialog");
    EXPECT_EQ(dialog != nullptr, c.paidSlot >= 0);
    if (dialog) dialog->removeFromParent();
    road.driver().step(TownsNPCManager::kPopupSeconds * 60 + 2);
  }
}

// The popup drops 15 points below its rest, bounces 10 above, settles for two seconds, dips 15
// below again and flies back to 250 points above the window.
TEST(TownUnlockScreenTest, TheUnlockPopupBouncesAtItsRestAndFliesBackOut)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  npcs->setMissionIndex(ValueMap{});
  npcs->unlockFeature(UNLOCK_CARD);
  Node* popup = road.driver().findNode(TownsNPCManager::kPopupName);
  ASSERT_NE(popup, nullptr);
  popup->retain();
  const std::unique_ptr<Node, void (*)(Node*)> kept(popup, [](Node* node) { node->release(); });
  const Size win = Director::getInstance()->getWinSize();
  const float rest = win.height * 0.8f;
  const float start = win.height + 250;
  // Sampled ten times a frame: a turn is met within a quarter point.
  const float dt = 1.0f / 600;
  std::vector<float> ys;
  for (int i = 0; i < 2160; ++i) {
    road.driver().step(1, dt);
    if (popup->getParent()) ys.push_back(popup->getPositionY());
  }
  const auto lowest = [&](float from, float to) {
    float y = FLT_MAX;
    for (size_t i = static_cast<size_t>(from / dt); i < static_cast<size_t>(to / dt) && i < ys.size(); ++i) y = std::min(y, ys[i]);
    return y;
  };
  const auto highest = [&](float from, float to) {
    float y = -FLT_MAX;
    for (size_t i = static_cast<size_t>(from / dt); i < static_cast<size_t>(to / dt) && i < ys.size(); ++i) y = std::max(y, ys[i]);
    return y;
  };
  // 0.45 s down to 15 below, 0.2 s up to 10 above, 0.2 s to rest, 2 s still, 0.2 s to 15 below,
  // 0.45 s out.
  EXPECT_NEAR(lowest(0, 0.55f), rest - 15, 0.25f);
  EXPECT_NEAR(highest(0.5f, 0.75f), rest + 10, 0.25f);
  EXPECT_FLOAT_EQ(lowest(0.9f, 2.8f), rest);
  EXPECT_FLOAT_EQ(highest(0.9f, 2.8f), rest);
  EXPECT_NEAR(lowest(2.9f, 3.2f), rest - 15, 0.25f);
  EXPECT_NEAR(ys.size() * dt, TownsNPCManager::kPopupSeconds, 0.05f) << "gone once it flew out";
  EXPECT_EQ(popup->getParent(), nullptr);
  EXPECT_NEAR(popup->getPositionY(), start, 0.01f);
  EXPECT_FLOAT_EQ(popup->getPositionX(), win.width / 2);
}

// The signs painted on the buildings ("Tasks", "Card Book") are whole on the screen whenever their
// building faces the player.
TEST(TownSignsScreenTest, TheBuildingsSignsStayOnTheScreen)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const Rect screen(Director::getInstance()->getVisibleOrigin(), Director::getInstance()->getVisibleSize());
  int checked = 0;
  for (int page = 0; page < TownRing::kBuildings; ++page) {
    town->setBuildingIndex(page);
    road.driver().step(90);
    for (Kind kind : {Kind::Smithy, Kind::Mission}) {
      TownsBuildingLayer* building = town->getBuilding(kind);
      spine::SkeletonAnimation* skeleton = building ? building->getSkeleton() : nullptr;
      if (!skeleton) continue;
      const Rect body = RectApplyTransform(skeleton->getAttachmentBoundingBox("bound_1"), skeleton->getNodeToWorldTransform());
      if (!screen.containsPoint(Vec2(body.getMidX(), body.getMidY()))) continue;  // not the building in front
      const Rect sign = RectApplyTransform(skeleton->getAttachmentBoundingBox("bound_2"), skeleton->getNodeToWorldTransform());
      ++checked;
      EXPECT_TRUE(sign.getMinX() >= screen.getMinX() && sign.getMaxX() <= screen.getMaxX())
          << "page " << page << ": sign from x " << sign.getMinX() << " to " << sign.getMaxX();
    }
  }
  EXPECT_GE(checked, 2) << "both buildings were seen in front";
}

TEST(TownKeyScreenTest, TheBackKeyAsksBeforeLeaving)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  {
    test_support::LogCapture log;
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(2);
    EXPECT_TRUE(log.contains("TownsRootLayer Key with onKeyPressed 6 pressed, _LAYER_ID : TownsRootLayer"));
    EXPECT_TRUE(log.contains("TownsRootLayer Key with onKeyReleased 6 released, _LAYER_ID : TownsRootLayer"));
  }
  ASSERT_NE(road.driver().findNode("TownExitQuestion"), nullptr);
  road.expectCleanScreen("exit question");
  ASSERT_TRUE(road.tap("CancelButton"));
  road.driver().step(5);
  EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr);
  EXPECT_NE(TownsRootLayer::getInstance(), nullptr);
}

TEST(TownKeyScreenTest, OneBackKeyInTheBagClosesTheBagAndNothingElse)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  ASSERT_TRUE(road.tap("TownBagButton"));
  ASSERT_TRUE(road.waitFor("BagRootLayer", 2));
  road.driver().step(30);
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(30);
  EXPECT_EQ(road.driver().findNode("BagRootLayer"), nullptr);
  EXPECT_EQ(road.driver().findNode("TownExitQuestion"), nullptr) << "the town saw the bag's key";
}

TEST_P(TownScreenTest, TheOpeningStoryShowsOnceOnTheWayToTheTown)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController::getInstance()->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("BlackTextLayer", 12));
  EXPECT_FALSE(DataController::getNeedShowBlackText()) << "shown once";
  EXPECT_EQ(road.driver().findNode("TownsRootLayer"), nullptr) << "the town waits for the story";
  auto* story = dynamic_cast<BlackTextLayer*>(road.driver().findNode("BlackTextLayer"));
  ASSERT_NE(story, nullptr);
  // Its lines come up one after another, then the hint; only then does a tap close it.
  for (int frame = 0; frame < 900 && !story->isClosable(); ++frame) road.driver().step();
  ASSERT_TRUE(story->isClosable());
  std::string texts;
  for (Node* child : story->getTextLayer()->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) texts += label->getString() + "\n";
  }
  EXPECT_NE(texts.find(LocalString::getLocalString("521021")), std::string::npos) << texts;
  road.expectCleanScreen("opening story");
  ASSERT_TRUE(road.tap("BlackTextLayer"));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  // The next way to the town goes straight there.
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  road.driver().step(2);
  bool storyAgain = false;
  for (int frame = 0; frame < 12 * 60 && !road.driver().findNode("TownsRootLayer"); ++frame) {
    road.driver().step(1);
    storyAgain = storyAgain || road.driver().findNode("BlackTextLayer");
  }
  EXPECT_FALSE(storyAgain);
}

// Back in town after a run past the first floor: the prologue's black-screen text, then its three
// comics, the first on top; each is collected when shown, and the next arrival shows none.
TEST_P(TownScreenTest, ThePrologueComicsFollowTheirTextOnceARunWentPastTheFirstFloor)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(false);
  // A Chinese player names the hero in Chinese characters.
  const std::string code = GetParam().code;
  const std::string nick = code == "zh" ? "阿达" : code == "zh-hant" ? "阿達" : "Ada";
  DataController::setKTPlayUserNickName(nick);
  CartoonManager* comics = CartoonManager::getInstance();
  comics->dropTables();
  comics->createTables();
  comics->loadFromDatabase(false);
  game->setMaxFloor(1, 1, 1);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  EXPECT_EQ(road.driver().findNode("BlackTextLayer"), nullptr) << "floor 1 alone brings no comic";

  game->setMaxFloor(1, 2, 1);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  road.driver().step(2);
  ASSERT_TRUE(road.waitFor("BlackTextLayer", 12));
  auto* text = dynamic_cast<BlackTextLayer*>(road.driver().findNode("BlackTextLayer"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getLines(), BlackTextLayer::split(BlackTextLayer::replaceAll(LocalString::getLocalString("521263"), "%d", nick), "\n"));
  for (int frame = 0; frame < 600 && !text->isClosable(); ++frame) road.driver().step();
  ASSERT_TRUE(text->isClosable());
  road.expectCleanScreen("prologue text");
  const std::string shots = std::string(VORN_TEST_OUTPUT) + "/";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(road.driver().saveFrame(shots + "prologue_text_" + GetParam().code + ".png"));
  EXPECT_FALSE(comics->getSubCartoonData(90101)->isCollected()) << "the comics wait for the text";
  road.driver().tap(Vec2(320, 568));
  road.driver().step(2);
  ASSERT_EQ(road.driver().findNode("BlackTextLayer"), nullptr);
  std::vector<int> orders;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    if (child->getName() == "ComicPagesLayer") orders.push_back(child->getLocalZOrder());
  }
  EXPECT_EQ(orders, (std::vector<int>{999, 1000, 1001})) << "90103, 90102, then 90101 on top";
  CartoonContentNode* top = test_support::topComic();
  ASSERT_NE(top, nullptr);
  for (int id : {90101, 90102, 90103}) EXPECT_TRUE(comics->getSubCartoonData(id)->isCollected()) << id;
  road.driver().step(90);
  auto* speech = dynamic_cast<Label*>(top->getChildByName("text 1-1"));
  ASSERT_NE(speech, nullptr);
  EXPECT_EQ(speech->getString(), LocalString::getLocalString("9010111")) << "90101 is read first";
  EXPECT_TRUE(road.driver().saveFrame(shots + "prologue_comic_" + GetParam().code + ".png"));
  EXPECT_TRUE(test_support::passStoryScreens(road.driver()));
  EXPECT_EQ(test_support::topComic(), nullptr) << "all three read and closed";
  comics->loadFromDatabase(false);
  EXPECT_TRUE(comics->getSubCartoonData(90103)->isCollected()) << "saved";

  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  road.driver().step(2);
  bool again = false;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    road.driver().step(1);
    again = again || road.driver().findNode("BlackTextLayer") || road.driver().findNode("ComicPagesLayer");
  }
  EXPECT_FALSE(again);
}

TEST(TownArrivalScreenTest, ACrashedRunAsksToResumeAndCancellingDropsIt)
{
  {
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    GameController* game = GameController::getInstance();
    game->createDefaultTable();
    game->setChooseVornMode(3);
    DataController::setIsCrash(true);
    // The lost run reached difficulty 5 without its boss; 3 was counted so far.
    DataController::setEndlessDifficulty(5);
    DataController::setEndlessAchievementsDifficulty(3);
    DataController::setIsKillBoss(false);
    UserDefault::getInstance()->setStringForKey("KEY_NEXT_VORN_REWARD_IDS", "7_8");
    Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
    EXPECT_EQ(DataController::getEndlessAchievementsDifficulty(), 3) << "no game-over at arrival raises it";
    road.expectCleanScreen("crash question");
    // The back key cannot close it.
    road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    road.driver().step(2);
    ASSERT_NE(road.driver().findNode("TownCrashQuestion"), nullptr);
    ASSERT_TRUE(road.tap("CancelButton"));
    EXPECT_FALSE(DataController::getIsCrash());
    EXPECT_TRUE(game->getNeedShowEndlessModeGameOver()) << "the lost endless run ends in its game-over screen";
    EXPECT_NE(road.driver().findNode("EndlessGameOverLayer"), nullptr);
    EXPECT_EQ(game->getChooseVornMode(), 1) << "the town is back in the normal mode at once";
    EXPECT_EQ(game->getChooseVornModeFromDb(), 1);
    EXPECT_EQ(DataController::getEndlessAchievementsDifficulty(), 5) << "counted, boss or not";
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("KEY_NEXT_VORN_REWARD_IDS"), "") << "its next-run rewards go";
    DataController::setEndlessDifficulty(0);
    DataController::setEndlessAchievementsDifficulty(0);
  }
  {
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    GameController::getInstance()->createDefaultTable();
    DataController::setIsCrash(true);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
    ASSERT_TRUE(road.tap("ConfirmButton"));
    ASSERT_TRUE(road.waitFor("LoadingLayer", 2));
    auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLoadingType(), 1) << "the run resumes";
    EXPECT_TRUE(DataController::getIsCrash()) << "the resumed run keeps its mark";
  }
}

// A payment's failure mark is answered at the next arrival by one note in the player's language,
// and cleared so that it is shown once.
TEST(TownArrivalScreenTest, APaymentFailureMarkShowsItsNoteOnce)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  const auto arriveAgain = [&road] {
    Director::getInstance()->pushScene(Scene::create());
    road.driver().step(2);
    Director::getInstance()->popScene();
    road.driver().step(3);
  };
  DataController::setPaysuccess(true);
  arriveAgain();
  auto* note = dynamic_cast<TipsLayer*>(road.driver().findNode("TownPayFailureNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(test_support::showsText(note, LocalString::getLocalString("904001")));
  EXPECT_FALSE(DataController::getPaysuccess());
  note->removeFromParent();
  arriveAgain();
  EXPECT_EQ(road.driver().findNode("TownPayFailureNote"), nullptr);
}

// From level 6 each arrival asks whether to open the bag on its options until the player answered:
// declining ends the guide, accepting opens the bag on the option tab over the town; closing the
// bag rebuilds its button, saves the worn equipment and dresses the hero again.
TEST(TownArrivalScreenTest, TheBagQuestionOpensTheOptionTabAndTheClosedBagRefreshesTheTown)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  HeroManager* heroes = HeroManager::getInstance();
  const int keptLevel = heroes->nowLevel;
  // A screen pushed over the town and popped again: the town arrives once more.
  const auto arriveAgain = [&road] {
    Director::getInstance()->pushScene(Scene::create());
    road.driver().step(2);
    Director::getInstance()->popScene();
    road.driver().step(3);
  };
  const auto asked = [&road] { return road.driver().findNode("TownBagGuideQuestion") != nullptr; };
  constexpr int kGuide = 1000041;
  DataController::setIsFinishGuide(kGuide, false);
  heroes->nowLevel = 5;
  arriveAgain();
  EXPECT_FALSE(asked()) << "level 5 is not above 5";

  heroes->nowLevel = 6;
  BagRootLayer::setOpenOnOptionTab(true);
  arriveAgain();
  ASSERT_TRUE(asked());
  ASSERT_TRUE(road.tap("CancelButton"));
  EXPECT_FALSE(BagRootLayer::getOpenOnOptionTab()) << "declining clears the request";
  EXPECT_TRUE(DataController::getIsFinishGuide(kGuide));
  arriveAgain();
  EXPECT_FALSE(asked()) << "answered for good";

  DataController::setIsFinishGuide(kGuide, false);
  BagRootLayer::setOpenOnOptionTab(false);
  arriveAgain();
  ASSERT_TRUE(asked());
  ASSERT_TRUE(road.tap("ConfirmButton"));
  road.driver().step(5);
  BagRootLayer* bag = nullptr;
  for (Node* child : town->getChildren()) {
    if (auto* found = dynamic_cast<BagRootLayer*>(child)) bag = found;
  }
  ASSERT_NE(bag, nullptr) << "the bag opens over the town";
  EXPECT_EQ(bag->getLocalZOrder(), 1000);
  EXPECT_EQ(bag->getSelectedTab(), BagRootLayer::kTabOption) << "on its option tab";

  // While the bag is open the hero spends his skill points, takes off a worn piece and picks
  // another helm.
  SkillManager* skills = SkillManager::getInstance();
  const int mode = GameController::getInstance()->getChooseVornMode();
  ASSERT_TRUE(skills->hasSkillPoints());
  ASSERT_GT(countNamed(road.driver().findNode("TownBagButton"), "SkillPointHint"), 0);
  for (SkillData* skill : skills->getSkills()) {
    while (skills->hasSkillPoints() && (skill->getKind() == 10 || skill->getKind() == 20) && skills->upgradeSkill(mode, skill)) {
    }
  }
  ASSERT_FALSE(skills->hasSkillPoints());
  EquipmentManager* goods = EquipmentManager::getInstance();
  const auto worn = goods->getWearEquipments(0);
  ASSERT_FALSE(worn.empty());
  ASSERT_TRUE(goods->takeOffEquipment(worn.at(0)));
  Hero* hero = dynamic_cast<Hero*>(road.driver().findNode("TownHero"));
  ASSERT_NE(hero, nullptr);
  const int keptHelm = heroes->modelHelm;
  heroes->modelHelm = hero->getHelmId() + 1;

  // The option tab's save guide (tested with the tab) points at the upload button; it is put away
  // before the bag closes.
  road.driver().step(60);
  while (Node* guide = road.driver().findNode("NoviceGuideLayer")) guide->removeFromParent();
  ASSERT_TRUE(road.tap("BagBackButton"));
  road.driver().step(30);
  EXPECT_EQ(road.driver().findNode("BagRootLayer"), nullptr);
  EXPECT_EQ(countNamed(road.driver().findNode("TownBagButton"), "SkillPointHint"), 0) << "the button is rebuilt";
  EXPECT_EQ(hero->getHelmId(), heroes->modelHelm) << "the hero is dressed again";
  goods->loadWornEquipment(goods->getCurrentMode(), false);
  EXPECT_EQ(goods->getWearEquipments(0).size(), worn.size() - 1) << "the worn equipment is saved";
  heroes->modelHelm = keptHelm;
  heroes->nowLevel = keptLevel;
}

// A relic run (mode 5) is settled on a town arrival only once it has ended: before, the arrival
// grants nothing and keeps the mode; after, its loss pays its piece and ends the run. A crashed
// run given up in town is settled without waiting for its end.
TEST(TownArrivalScreenTest, ARelicRunIsSettledOnArrivalOnlyOnceItHasEndedAndAGivenUpCrashAtOnce)
{
  constexpr int kRelicMode = 5;
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  GhostRelicManager* relics = GhostRelicManager::getInstance();
  ASSERT_NE(relics->getRelic(1), nullptr);
  ASSERT_FALSE(relics->getRelic(1)->failAward.empty()) << "a lost run of relic 1 pays pieces";
  const auto pieces = [] { return TetrisManager::getInstance()->getAllTetris().size(); };
  const auto startRun = [&] {
    game->setChooseVornMode(kRelicMode);
    game->setEndlessDifficulty(relics->getRelic(1)->difficultId);
    game->setIsKillBoss(false);
    relics->setGameOverFlag(0);
  };
  const size_t before = pieces();
  startRun();
  town->onEnterTransitionDidFinish();
  road.driver().step(2);
  EXPECT_EQ(pieces(), before) << "the run has not ended";
  EXPECT_EQ(game->getChooseVornMode(), kRelicMode);

  relics->setGameOverFlag(1);
  town->onEnterTransitionDidFinish();
  road.driver().step(2);
  EXPECT_GT(pieces(), before) << "the ended run is settled";
  EXPECT_EQ(game->getChooseVornMode(), 1);
  EXPECT_EQ(relics->gameOver, 0);

  // A crashed run: the launch brings the town with its question.
  startRun();
  DataController::setIsCrash(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
  const size_t settled = pieces();
  EXPECT_EQ(game->getChooseVornMode(), kRelicMode) << "the arrival settled nothing";
  ASSERT_TRUE(road.tap("CancelButton"));
  EXPECT_GT(pieces(), settled) << "the given-up run is settled";
  EXPECT_EQ(game->getChooseVornMode(), 1);
}

// A ghost run (mode 4) is settled on a town arrival only once it has ended: a launch after a crash
// in the middle of the run keeps its kills and its mode until the player gives it up; an ended
// run's arrival pays its kills and brings the town back to mode 1 with new levels.
TEST(TownArrivalScreenTest, AGhostRunIsSettledOnArrivalOnlyOnceItHasEndedAndAGivenUpCrashAtOnce)
{
  constexpr int kGhostMode = 4;
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  // Unlocked difficulty 1 and deepest floor 1: ghost difficulty ceil(1 / 20) = 1.
  game->setUnlockDifficulty(1, 1);
  game->setMaxFloor(1, 1, 1);
  GhostVornManager* ghosts = GhostVornManager::getInstance();
  ASSERT_EQ(ghosts->getGhostDifficulty(), 1);
  ghosts->createLevels();
  ASSERT_FALSE(ghosts->getLevels().empty()) << "the island has levels at difficulty 1";
  const int boss = ghosts->getLevels().front()->bossId;
  const auto startRun = [&] {
    game->setChooseVornMode(kGhostMode);
    GhostVornManager::getInstance()->setGameOverFlag(0);
    GhostVornManager::getInstance()->setBossDead(boss);
  };
  startRun();
  town->onEnterTransitionDidFinish();
  road.driver().step(2);
  EXPECT_EQ(game->getChooseVornMode(), kGhostMode) << "the run has not ended";
  EXPECT_TRUE(GhostVornManager::getInstance()->hasDeadBoss()) << "its kill waits for the run's end";

  // A crashed run: the launch brings the town with its question, and nothing is settled yet.
  DataController::setIsCrash(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("TownCrashQuestion", 12));
  road.driver().step(60);
  EXPECT_EQ(game->getChooseVornMode(), kGhostMode) << "the arrival settled nothing";
  EXPECT_TRUE(GhostVornManager::getInstance()->hasDeadBoss());
  ASSERT_TRUE(road.tap("CancelButton"));
  road.driver().step(60);
  EXPECT_FALSE(GhostVornManager::getInstance()->hasDeadBoss()) << "the given-up run is settled";
  EXPECT_EQ(game->getChooseVornMode(), 1);

  // An ended run is settled by the arrival.
  startRun();
  GhostVornManager::getInstance()->setGameOverFlag(1);
  town = TownsRootLayer::getInstance();
  ASSERT_NE(town, nullptr);
  town->onEnterTransitionDidFinish();
  road.driver().step(60);
  EXPECT_FALSE(GhostVornManager::getInstance()->hasDeadBoss());
  EXPECT_EQ(GhostVornManager::getInstance()->gameOver, 0);
  EXPECT_EQ(game->getChooseVornMode(), 1);
}

// Each arrival switches the buff of an open buff activity on and that of a closed one off, and
// keeps the change in the buff table; the first arrival after a run clears the run's flag, and
// with the server's rating switch off it asks for no rating.
TEST(TownArrivalScreenTest, OpenBuffActivitiesSwitchTheirBuffsOnAtEachArrivalAndAReturnClearsItsFlag)
{
  constexpr int kIconBuff = 5090001;  // a buff whose row shows an icon
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  TownsNPCManager::getInstance()->reset();
  DataController::setNeedShowBlackText(false);
  ActivityManager* activities = ActivityManager::getInstance();
  activities->setUtcOffset([] { return 0LL; });
  constexpr long long kNow = 1'700'000'000;
  ActivityData buffActivity;
  buffActivity.id = 31;
  buffActivity.type = TownsRootLayer::kBuffActivity;
  buffActivity.beginTime = kNow - 100;
  buffActivity.endTime = kNow + 100;
  activities->setActivities({buffActivity}, kNow);
  ASSERT_TRUE(activities->getOpenActivity(TownsRootLayer::kBuffActivity));
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(TownsRootLayer::kBuffActivityTwoBuff);
  buffs->addBuff(kIconBuff);
  ASSERT_TRUE(buffs->saveBuffs()) << "the town reads the buffs from the table";
  TownArrival::setBackFromRun(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  road.driver().step(30);
  TownsRootLayer* town = TownsRootLayer::getInstance();
  ASSERT_NE(town, nullptr);
  EXPECT_FALSE(TownArrival::isBackFromRun()) << "the first arrival clears it";
  EXPECT_FALSE(game->getIsGotGiveCommentFlag()) << "no rating prompt while the switch is off";
  ASSERT_TRUE(activities->getOpenActivity(TownsRootLayer::kBuffActivity)) << "still listed after the loading";
  EXPECT_NE(buffs->findBuff(TownsRootLayer::kBuffActivityBuff), nullptr) << "activity 3 is open";
  EXPECT_EQ(buffs->findBuff(TownsRootLayer::kBuffActivityTwoBuff), nullptr) << "activity 7 is not listed";
  buffs->loadBuffs();
  EXPECT_NE(buffs->findBuff(TownsRootLayer::kBuffActivityBuff), nullptr) << "kept in the buff table";
  // The hero's own bar shows the buffs with an icon, right-aligned under the top right corner.
  BuffLayer* bar = town->getHeroBuffBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getParent(), town);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(bar->getPosition(), Vec2(win.width - 200 - 160, win.height - 15));
  ASSERT_NE(bar->findIcon(kIconBuff), nullptr) << "laid out on arrival";
  EXPECT_EQ(bar->findIcon(kIconBuff)->getPosition(), Vec2(180, -21)) << "the right-most cell";
  EXPECT_EQ(buffs->showBuffBar(), bar);
  buffs->removeBuff(kIconBuff, 0);

  // The activity is over: the next arrival on the same layer takes the buff away again.
  activities->setActivities({}, kNow);
  town->onEnterTransitionDidFinish();
  EXPECT_EQ(buffs->findBuff(TownsRootLayer::kBuffActivityBuff), nullptr);
  buffs->loadBuffs();
  EXPECT_EQ(buffs->findBuff(TownsRootLayer::kBuffActivityBuff), nullptr);
}

TEST(TownColumnScreenTest, FoldingShrinksTheOffersToTheShopAndUnfoldingGrowsThemBack)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  // The game's one tick, as the start gate leaves it, drives the slide.
  if (!GlobalSchedule::getInstance()) (void)GlobalSchedule::create(0, -1);
  Node* column = road.driver().findNode("TownRightTopNode");
  ASSERT_NE(column, nullptr);
  Node* background = column->getChildByName("scBg");
  // A new player: the shop (0), 10 points of gap, the first-purchase gift (-120); bottom -230.
  EXPECT_FLOAT_EQ(background->getContentSize().height, 250);
  ASSERT_TRUE(road.tap("isShrinkAgainButton"));
  road.driver().step(30);
  EXPECT_TRUE(town->isColumnCollapsed());
  EXPECT_FLOAT_EQ(background->getContentSize().height, TownsRootLayer::kFoldedHeight);
  for (Node* child : column->getChildren()) {
    const std::string& name = child->getName();
    EXPECT_EQ(child->isVisible(), name == "scBg" || name == "marketAgain" || name == "putAgain") << name;
  }
  EXPECT_FLOAT_EQ(column->getChildByName("putAgain")->getPositionY(), 24 - TownsRootLayer::kFoldedHeight);
  // A rebuild keeps the fold.
  town->createRightTopNode();
  background = column->getChildByName("scBg");
  EXPECT_FLOAT_EQ(background->getContentSize().height, TownsRootLayer::kFoldedHeight);
  GlobalSchedule::pauseGlobal();
  town->foldColumn(false);
  road.driver().step(5);
  EXPECT_FLOAT_EQ(background->getContentSize().height, TownsRootLayer::kFoldedHeight) << "no tick, no slide";
  GlobalSchedule::resumeGlobal();
  road.driver().step(1);
  // It grows by 3.5 times the column's depth each second: 230 x 3.5 / 60 in a frame.
  EXPECT_NEAR(background->getContentSize().height, TownsRootLayer::kFoldedHeight + 230 * 3.5f / 60, 0.01f);
  road.driver().step(30);
  EXPECT_FLOAT_EQ(background->getContentSize().height, 230 + 30);
  EXPECT_FALSE(column->getChildByName("putAgain")->isVisible());
  EXPECT_TRUE(column->getChildByName("isShrinkAgain")->isVisible());
  town->foldColumn(true);
  EXPECT_TRUE(column->getChildByName("marketAgain")->isVisible()) << "the shop stays while the column shrinks";
  EXPECT_TRUE(column->getChildByName("putAgain")->isVisible());
  EXPECT_FALSE(column->getChildByName("isShrinkAgain")->isVisible());
}

// The slide checks its edge before it steps: it passes the edge for one tick, then settles on it.
TEST(TownColumnScreenTest, TheSlidePassesItsEdgeForOneTickBeforeItSettles)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  if (!GlobalSchedule::getInstance()) (void)GlobalSchedule::create(0, -1);
  Node* column = road.driver().findNode("TownRightTopNode");
  ASSERT_NE(column, nullptr);
  Node* background = column->getChildByName("scBg");
  // The new player's column: 230 deep, so 250 high and 230 x 3.5 / 60 a frame.
  ASSERT_FLOAT_EQ(background->getContentSize().height, 250);
  const float step = 230 * 3.5f / 60;
  const auto slide = [&](float from, float edge, float sign) {
    std::vector<float> heights;
    for (int i = 0; i < 40 && (heights.size() < 2 || heights.back() != heights[heights.size() - 2]); ++i) {
      road.driver().step(1);
      heights.push_back(background->getContentSize().height);
    }
    ASSERT_GE(heights.size(), 3u);
    EXPECT_FLOAT_EQ(heights.back(), edge);
    // Every tick before the settling one moves a whole step, the last of them past the edge.
    const size_t settle = std::find(heights.begin(), heights.end(), edge) - heights.begin();
    ASSERT_GE(settle, 1u);
    const float passed = heights[settle - 1];
    EXPECT_NEAR(passed, from + sign * settle * step, 0.05f);
    EXPECT_GT(sign * (passed - edge), 0) << "one tick beyond the edge";
    EXPECT_LE(sign * (passed - sign * step - edge), 0) << "the tick before it was not beyond";
  };
  ASSERT_TRUE(road.tap("isShrinkAgainButton"));
  const float start = background->getContentSize().height;
  slide(start, TownsRootLayer::kFoldedHeight, -1);
  EXPECT_TRUE(column->getChildByName("putAgain")->isVisible());
  town->foldColumn(false);
  slide(TownsRootLayer::kFoldedHeight, 230 + 30, 1);
  EXPECT_FALSE(column->getChildByName("putAgain")->isVisible());
}

TEST(TownColumnScreenTest, EachOfferShowsOnlyWhileItsConditionHolds)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  Node* column = road.driver().findNode("TownRightTopNode");
  ASSERT_NE(column, nullptr);
  // The column's offers from the top, by the text of their labels.
  const auto offers = [&] {
    std::vector<std::pair<float, std::string>> labels;
    const std::function<void(Node*)> collect = [&](Node* node) {
      for (Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) labels.emplace_back(-label->getPositionY(), label->getString());
        collect(child);
      }
    };
    collect(column);
    std::sort(labels.begin(), labels.end());
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label.second);
    return texts;
  };
  const auto text = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  const std::string shop = text(521195), first = text(240001), refill = text(560031), refillTwo = text(5010154),
                    licence = text(521213), turntable = text(513103);
  struct Case {
    const char* what;
    bool firstGiven;
    int refillsTaken;  // 1: the first refill pack, 2: both
    bool pets;
    int unlocked, floorOne, floorTwo;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a new player", false, 0, false, 1, 1, 0, {shop, first}},
      {"the refill pack once pets are open", true, 0, true, 1, 40, 0, {shop, refill, licence, turntable}},
      {"no refill pack before pets", true, 0, false, 1, 1, 0, {shop}},
      {"floor 30 is one short of the later offers", true, 1, true, 1, 30, 0, {shop}},
      {"floor 31 brings them", true, 1, true, 1, 31, 0, {shop, refillTwo, licence, turntable}},
      {"only the unlocked difficulty's floors count", true, 1, true, 1, 20, 15, {shop}},
      {"difficulty 2 unlocked counts 100 floors", true, 1, true, 2, 0, 0, {shop, refillTwo, licence, turntable}},
      {"the second refill pack once taken", true, 2, true, 1, 31, 0, {shop, licence, turntable}},
      {"no second refill pack before pets", true, 1, false, 1, 31, 0, {shop, licence, turntable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->setIsGivenIsFirstPayGift(c.firstGiven);
    game->setIsRefillGiftPack(c.refillsTaken >= 1);
    game->setIsRefillGiftPackTwo(c.refillsTaken >= 2);
    game->setUnlockPet(c.pets);
    game->setUnlockDifficulty(1, c.unlocked);
    game->setMaxFloor(1, c.floorOne, 1);
    game->setMaxFloor(1, c.floorTwo, 2);
    town->createRightTopNode();
    EXPECT_EQ(offers(), c.expected);
    EXPECT_EQ(column->getChildByName("isShrinkAgain")->isVisible(), c.expected.size() >= 2) << "nothing to fold";
  }
  // The licence entry (shown at floor 31) carries a badge only while one of its rewards waits.
  AdventureLicenseManager* season = AdventureLicenseManager::getInstance();
  const std::string badge = std::string("ui_left_btn_license.png") + TownsRootLayer::kBadgeSuffix;
  const int exp = season->exp;
  season->exp = -1;
  town->createRightTopNode();
  ASSERT_FALSE(season->hasReceivableReward());
  EXPECT_EQ(column->getChildByName(badge), nullptr);
  season->exp = 1'000'000'000;
  ASSERT_TRUE(season->hasReceivableReward());
  town->createRightTopNode();
  EXPECT_NE(column->getChildByName(badge), nullptr) << "the loaded season has a level reached";
  season->exp = exp;

}

// Each offer's entry opens its own panel with one click sound; the fund's screen rebuilds the
// column as it leaves.
TEST(TownColumnScreenTest, TheShopAndRefillEntriesOpenTheirOwnScreensAndTheFundRebuildsTheColumnAsItLeaves)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  int clicks = 0;
  SoundController::setRequestListener([&clicks](int sound) { clicks += sound == 140; });
  const auto openedPack = [&]() -> RefillGiftPackLayer* {
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* pack = dynamic_cast<RefillGiftPackLayer*>(child)) return pack;
    }
    return nullptr;
  };
  // The shop's entry opens the shop on its coupon tab (1) at 999 on the running scene.
  clicks = 0;
  ASSERT_TRUE(road.tap("ui_left_btn_iapshop.png"));
  auto* shop = dynamic_cast<IapShopLayer*>(road.driver().findNode("IapShopLayer"));
  ASSERT_NE(shop, nullptr) << "the shop's entry opens the shop";
  EXPECT_EQ(shop->getParent(), Director::getInstance()->getRunningScene());
  EXPECT_EQ(shop->getLocalZOrder(), 999);
  EXPECT_EQ(shop->getCurrentTab(), 1) << "the coupon tab";
  EXPECT_EQ(clicks, 1);
  shop->close();
  road.driver().step(30);
  ASSERT_EQ(road.driver().findNode("IapShopLayer"), nullptr);

  // The first refill pack (11) while it is not taken, the second (12) from floor 31 once it is.
  struct Case {
    bool firstTaken;
    int floor;
    int kind;
  };
  for (const Case& c : {Case{false, 1, 11}, Case{true, 31, 12}}) {
    SCOPED_TRACE(c.kind);
    game->setIsGivenIsFirstPayGift(true);
    game->setIsRefillGiftPack(c.firstTaken);
    game->setIsRefillGiftPackTwo(false);
    game->setUnlockPet(true);
    game->setUnlockDifficulty(1, 1);
    game->setMaxFloor(1, c.floor, 1);
    town->createRightTopNode();
    clicks = 0;
    ASSERT_TRUE(road.tap(TownsRootLayer::kGiftFrame));
    RefillGiftPackLayer* pack = openedPack();
    ASSERT_NE(pack, nullptr) << "the entry opens its pack";
    // Each pack's keeper says its own line.
    const int speech = c.kind == 12 ? RefillGiftPackLayer::kSpeechTwoText : RefillGiftPackLayer::kSpeechOneText;
    EXPECT_TRUE(test_support::showsText(pack, LocalString::getLocalString(std::to_string(speech))));
    EXPECT_EQ(pack->getLocalZOrder(), 1000);
    EXPECT_EQ(clicks, 1);
    pack->removeFromParent();
    road.driver().step();
  }

  // From floor 31 the licence and the turntable, and the task activity while it runs: each opens
  // its screen over the whole scene at 999, with one click sound.
  ActivityManager* activities = ActivityManager::getInstance();
  activities->setUtcOffset([] { return 0LL; });
  constexpr long long kNow = 1'700'000'000;
  ActivityData running;
  running.id = 41;
  running.type = kActivityTasks;
  running.beginTime = kNow - 100;
  running.endTime = kNow + 100;
  activities->setActivities({running}, kNow);
  const std::shared_ptr<void> noActivity(nullptr, [activities](void*) { activities->setActivities({}, kNow); });
  game->setMaxFloor(1, 31, 1);
  struct Entry {
    const char* button;
    std::function<bool(Node*)> isScreen;
  };
  const Entry entries[] = {{"ui_left_btn_license.png", [](Node* n) { return dynamic_cast<AdventureLicenseLayer*>(n) != nullptr; }},
                           {"ui_left_btn_Turntable.png", [](Node* n) { return dynamic_cast<OneArmBanditLayer*>(n) != nullptr; }},
                           {"ui_left_btn_activity.png", [](Node* n) { return dynamic_cast<TaskActivityLayer*>(n) != nullptr; }}};
  for (const auto& [entry, isScreen] : entries) {
    SCOPED_TRACE(entry);
    town->createRightTopNode();
    clicks = 0;
    ASSERT_TRUE(road.tap(entry));
    road.driver().step(2);
    Node* shown = nullptr;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (isScreen(child)) shown = child;
    }
    ASSERT_NE(shown, nullptr) << "on the running scene";
    EXPECT_EQ(shown->getLocalZOrder(), 999);
    EXPECT_EQ(clicks, 1) << "one click sound";
    shown->removeFromParent();
    // Offline, the licence says the server time is unavailable.
    std::vector<Node*> tips;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (dynamic_cast<TipsLayer*>(child)) tips.push_back(child);
    }
    for (Node* tip : tips) tip->removeFromParent();
    road.driver().step(2);
  }

  // The fund, once bought and with rewards left, opens its screen; leaving it rebuilds the column.
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  // Bought for this case only (the save may not keep it: the value is what the column reads).
  const std::shared_ptr<void> restore(nullptr, [supply, unlock = supply->getUnlockValue()](void*) {
    (void)supply->setUnlockValue(unlock);
    SoundController::setRequestListener(nullptr);
  });
  (void)supply->setUnlockValue(1);
  town->createRightTopNode();
  Node* column = road.driver().findNode("TownRightTopNode");
  ASSERT_NE(column, nullptr);
  // The column's frame keeps its rim: 10 points each side, 24 on top, a middle 268 high.
  auto* background = dynamic_cast<ui::Scale9Sprite*>(column->getChildByName("scBg"));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getCapInsets(), Rect(10, 24, background->getOriginalSize().width - 20, 268));
  clicks = 0;
  ASSERT_TRUE(road.tap("ui_left_btn_fund.png"));
  auto* fund = dynamic_cast<ExplorerSupplyLayer*>(road.driver().findNode("ExplorerSupplyLayer"));
  if (!fund) {
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* layer = dynamic_cast<ExplorerSupplyLayer*>(child)) fund = layer;
    }
  }
  ASSERT_NE(fund, nullptr) << "the fund's screen";
  EXPECT_EQ(clicks, 1) << "one click sound";
  // A marker a rebuild clears away with the column's other children.
  auto* marker = Node::create();
  marker->setName("StaleMarker");
  column->addChild(marker);
  fund->removeFromParent();
  road.driver().step();
  EXPECT_EQ(column->getChildByName("StaleMarker"), nullptr) << "the column was built again";
  EXPECT_NE(column->getChildByName("scBg"), nullptr);
}

// With no server to tell the time the turntable cannot be built: the column's entry brings the
// notice, and its confirm takes the empty screen away and gives the town back.
TEST(TownColumnScreenTest, TheTurntableWithoutAServerGoesWithItsNotice)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController::getInstance()->setMaxFloor(1, 31, 1);
  town->createRightTopNode();
  const auto bandit = [] {
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (dynamic_cast<OneArmBanditLayer*>(child)) return true;
    }
    return false;
  };
  ASSERT_TRUE(road.tap("ui_left_btn_Turntable.png"));
  ASSERT_TRUE(bandit());
  ASSERT_TRUE(road.waitFor("ConfirmButton", 60)) << "the notice once the request failed";
  auto* notice = dynamic_cast<Label*>(road.driver().findNode("Content"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getString(), LocalString::getLocalString("700053"));
  auto* confirm = dynamic_cast<MenuItem*>(road.driver().findNode("ConfirmButton"));
  ASSERT_NE(confirm, nullptr);
  confirm->activate();
  road.driver().step(2);
  EXPECT_EQ(road.driver().findNode("Content"), nullptr);
  EXPECT_FALSE(bandit()) << "no empty panel is left over the town";
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/turntable_no_server_after_ok.png");
}

TEST(TownColumnScreenTest, TheTaskActivityJoinsWhileItRunsAndTheRefillBadgeWaitsForTheAmount)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  GameController* game = GameController::getInstance();
  ActivityManager* activities = ActivityManager::getInstance();
  activities->setUtcOffset([] { return 0LL; });
  constexpr long long kNow = 1'700'000'000;
  const auto tasks = [&](long long begin, long long end) {
    ActivityData activity;
    activity.id = 41;
    activity.type = kActivityTasks;
    activity.beginTime = begin;
    activity.endTime = end;
    activities->setActivities({activity}, kNow);
  };
  const char* const kActivityButton = "ui_left_btn_activity.png";
  activities->setActivities({}, kNow);
  town->createRightTopNode();
  EXPECT_EQ(road.driver().findNode(kActivityButton), nullptr) << "no task activity";
  tasks(kNow - 100, kNow + 100);
  town->createRightTopNode();
  Node* button = road.driver().findNode(kActivityButton);
  ASSERT_NE(button, nullptr) << "the running task activity";
  // A new player: shop at 0, the gap of 10, the first-purchase gift at -120, the activity at -230;
  // the bottom at -340, the background 360 high and both arrows at 24 - 360.
  EXPECT_FLOAT_EQ(button->getParent()->getPositionY(), -230);
  Node* column = road.driver().findNode("TownRightTopNode");
  ASSERT_NE(column, nullptr);
  EXPECT_FLOAT_EQ(column->getChildByName("scBg")->getContentSize().height, 360);
  EXPECT_FLOAT_EQ(column->getChildByName("isShrinkAgain")->getPositionY(), -336);
  EXPECT_FLOAT_EQ(column->getChildByName("putAgain")->getPositionY(), -336);
  EXPECT_EQ(road.driver().findNode(std::string(kActivityButton) + TownsRootLayer::kBadgeSuffix), nullptr)
      << "no task waits to be received";
  tasks(kNow - 200, kNow - 100);
  town->createRightTopNode();
  EXPECT_EQ(road.driver().findNode(kActivityButton), nullptr) << "an activity that has ended";
  activities->setActivities({}, kNow);

  // The first-purchase gift carries its badge until the first purchase.
  const std::string giftBadge = std::string("ui_left_btn_gift.png") + TownsRootLayer::kBadgeSuffix;
  game->setIsFirstPay(false);
  town->createRightTopNode();
  EXPECT_NE(road.driver().findNode(giftBadge), nullptr);
  {
    // The gift is the looping pack, sized by its tap box; the badge sits 7 points further out
    // than a picture button's corner.
    auto* gift = dynamic_cast<MenuItemSprite*>(road.driver().findNode(TownsRootLayer::kGiftFrame));
    ASSERT_NE(gift, nullptr);
    auto* pack = dynamic_cast<spine::SkeletonAnimation*>(gift->getNormalImage());
    ASSERT_NE(pack, nullptr) << "an animated button";
    ASSERT_NE(dynamic_cast<spine::SkeletonAnimation*>(gift->getSelectedImage()), nullptr);
    EXPECT_EQ(currentAnimation(pack, 0), "idle");
    const Size box = pack->getAttachmentBoundingBox("clickbox").size;
    ASSERT_GT(box.width, 0);
    EXPECT_EQ(gift->getContentSize(), box);
    EXPECT_EQ(pack->getPosition(), Vec2(box.width / 2, box.height / 2));
    Node* badge = road.driver().findNode(giftBadge);
    ASSERT_NE(badge, nullptr);
    const float y = gift->getParent()->getPositionY();
    EXPECT_FLOAT_EQ(badge->getPositionX(), box.width / 2 - badge->getContentSize().width / 2 + 7);
    EXPECT_FLOAT_EQ(badge->getPositionY(), y + box.height / 2 - badge->getContentSize().height / 2 + 7);
  }
  game->setIsFirstPay(true);
  town->createRightTopNode();
  EXPECT_EQ(road.driver().findNode(giftBadge), nullptr);

  // The refill pack's badge waits until the purchases reach its amount.
  game->setIsGivenIsFirstPayGift(true);
  game->setIsRefillGiftPack(false);
  game->setUnlockPet(true);
  game->setRechargeCumulativeAmount(0);
  town->createRightTopNode();
  EXPECT_EQ(road.driver().findNode(giftBadge), nullptr);
  game->setRechargeCumulativeAmount(1'000'000);
  town->createRightTopNode();
  EXPECT_NE(road.driver().findNode(giftBadge), nullptr);
}

TEST(TownButtonsScreenTest, EdgeButtonsOpenTheirScreensAndTheLayerLeavesNoListenerBehind)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  ASSERT_TRUE(road.tap("TownBagButton"));
  auto* bag = dynamic_cast<BagRootLayer*>(road.driver().findNode("BagRootLayer"));
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->getParent(), town) << "the bag opens over the town";
  bag->removeFromParent();

  // The pets' button arrives with the first pet owned, not with the feature alone; without a
  // pet at war it says so.
  EXPECT_EQ(road.driver().findNode("TownPetsButton"), nullptr);
  GameController::getInstance()->setUnlockPet(true);
  DataController::setIsFinishGuide(TownsRootLayer::kPetsGuide, true);
  ASSERT_EQ(PetManager::getInstance()->getPetCount(), 0);
  town->createPetsMenu();
  EXPECT_EQ(road.driver().findNode("TownPetsButton"), nullptr) << "no pet owned yet";
  Pet* owned = PetManager::getInstance()->obtainPet(101, false);
  ASSERT_NE(owned, nullptr);
  owned->getPetData()->actStatus = 0;  // resting, not at war
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CREATE_PET_BAG");
  road.driver().step(90);  // its unlock light
  // The new pet's own show is not looked at here.
  if (Node* show = Director::getInstance()->getRunningScene()->getChildByName("PetPerformLayer")) show->removeFromParent();
  ASSERT_TRUE(road.tap("TownPetsButton"));
  auto* tip = dynamic_cast<Label*>(road.driver().findNode("Content"));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getString(), LocalString::getLocalString("731005"));
  tip->getParent()->removeFromParent();
  PetManager::getInstance()->resetForTests();

  // Once the town is gone its events reach nothing of it: none of its listeners is left.
  const char* const townEvents[] = {"EXIT_FISH_EVENT_LAYER",          "CREATE_PET_BAG",
                                    PetManager::kRefreshGoToWarEvent, "UPDATE_TASK_GUIDEPOST",
                                    EventDialogEvents::kRefreshGuide, TownsRootLayer::kDockUnlockEvent,
                                    WeatherSystemManager::kChangeEvent};
  EventDispatcher* events = Director::getInstance()->getEventDispatcher();
  for (const char* event : townEvents) EXPECT_TRUE(events->hasEventListener(event)) << event;
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(3);
  EXPECT_EQ(TownsRootLayer::getInstance(), nullptr);
  std::vector<std::string> left;
  for (const char* event : townEvents) {
    if (events->hasEventListener(event)) left.emplace_back(event);
  }
  ASSERT_EQ(left, std::vector<std::string>{}) << "a listener left behind would call the freed layer";
  for (const char* event : townEvents) events->dispatchCustomEvent(event);
  road.driver().step();
}

// On a tablet frame (a 768 x 1024 window) the pet and bag screens hide the whole town: their
// backdrop keeps its size and covers the window, the bottom bar is 1.2 wide and the four tab places
// stand 15 apart, centred left of the back button.
TEST(TownButtonsScreenTest, OnATabletThePetAndBagScreensHideTheWholeTown)
{
  RoadDriver road(Size(768, 1024));
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  ASSERT_EQ(win, Size(768, 1024));
  GameController::getInstance()->setUnlockPet(true);
  DataController::setIsFinishGuide(TownsRootLayer::kPetsGuide, true);
  ASSERT_NE(PetManager::getInstance()->obtainPet(101, false), nullptr);
  ASSERT_NE(PetManager::getInstance()->getBattlePet(), nullptr);
  Scene* scene = Director::getInstance()->getRunningScene();
  for (Node* child : scene->getChildren()) {
    if (dynamic_cast<PetPerformLayer*>(child)) child->removeFromParent();  // the fox's arrival show
  }
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("CREATE_PET_BAG");
  road.driver().step(90);
  GLView* view = Director::getInstance()->getOpenGLView();
  // Pixels that change when everything else of the town is hidden: the town showing through.
  const auto townShowing = [&](Node* screen) {
    Director::getInstance()->redraw();
    const std::vector<uint8_t> shown = view->readPixels().rgba;
    std::vector<Node*> hidden;
    for (Node* child : town->getChildren()) {
      if (child != screen && child->isVisible()) hidden.push_back(child);
    }
    for (Node* child : hidden) child->setVisible(false);
    Director::getInstance()->redraw();
    const std::vector<uint8_t> alone = view->readPixels().rgba;
    for (Node* child : hidden) child->setVisible(true);
    int differing = 0;
    for (size_t i = 0; i + 3 < shown.size() && i + 3 < alone.size(); i += 4) {
      differing += std::equal(shown.begin() + i, shown.begin() + i + 3, alone.begin() + i) ? 0 : 1;
    }
    return differing;
  };
  const auto place = [&win](const Menu* back, float tab, int i) {
    const float backWidth = back->getChildren().at(0)->getContentSize().width;
    const float start = (win.width - backWidth + 7) / 2 - (4 * tab + 3 * 15.0f) / 2;
    return start + tab / 2 + i * (tab + 15.0f);
  };
  for (const auto& [button, name] : {std::pair{"TownPetsButton", "PetRootLayer"}, std::pair{"TownBagButton", "BagRootLayer"}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(road.tap(button));
    road.driver().step(3);
    auto* screen = dynamic_cast<PackageRootLayer*>(town->getChildByName(name));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(townShowing(screen), 0) << "no pixel of the town beside or under the screen";
    Node* backdrop = screen->getChildByName(PackageRootLayer::kBackgroundName);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), 1.0f) << "not H / 1136 on a tablet";
    EXPECT_FLOAT_EQ(screen->getBottomBanner()->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(screen->getBottomBanner()->getScaleY(), 1.0f);
    if (auto* pets = dynamic_cast<PetRootLayer*>(screen)) {
      const float tab = pets->getEquipTab()->getContentSize().width;
      EXPECT_FLOAT_EQ(pets->getEquipTab()->getParent()->getPositionX(), place(pets->getBackMenu(), tab, 0));
      EXPECT_FLOAT_EQ(pets->getSkillTab()->getParent()->getPositionX(), place(pets->getBackMenu(), tab, 1));
    } else if (auto* bag = dynamic_cast<BagRootLayer*>(screen)) {
      const float tab = bag->getTabItem(0)->getContentSize().width;
      for (int i = 0; i < BagRootLayer::kTabCount; ++i) {
        EXPECT_FLOAT_EQ(bag->getTabMenu(i)->getPositionX(), place(bag->getBackMenu(), tab, i)) << "bag tab " << i;
      }
    }
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/tablet_" + name + ".png"));
    screen->removeFromParent();
  }
}

// The mail letter's paper: the strip with the first title line, the first content line in its
// clipped window, the "view" caption, the close button and the icon of the mail's state.
TEST(TownMailLetterScreenTest, TheLetterLaysItsLinesCaptionCloseAndIconAtTheirPlaces)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  WebMail mail;
  MailFontData title;
  title.text = "A gift";
  title.color = "#ff0000";
  title.bold = true;
  MailFontData content;
  content.text = "Thanks";
  content.color = "#00ff00";
  mail.titles = {title};
  mail.contents = {content};
  mail.rewards = {{93002, 5}};
  int closed = 0;
  Sprite* letter = MailLetter::create(mail, [&closed] { ++closed; });
  ASSERT_NE(letter, nullptr);
  const Size paper = letter->getContentSize();
  Node* strip = letter->getChildByName("MailLetterStrip");
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->getPosition(), Vec2(142, 108));
  EXPECT_EQ(strip->getAnchorPoint(), Vec2::ZERO);
  auto* titleLabel = dynamic_cast<Label*>(strip->getChildByName("MailLetterTitle"));
  ASSERT_NE(titleLabel, nullptr);
  EXPECT_EQ(titleLabel->getPosition(), Vec2(18, strip->getContentSize().height / 2));
  EXPECT_EQ(titleLabel->getAnchorPoint(), Vec2(0, 0.5f));
  EXPECT_FLOAT_EQ(titleLabel->getSystemFontSize(), 22);
  EXPECT_EQ(titleLabel->getColor(), Color3B(255, 0, 0));
  // A title longer than the strip keeps its size: the strip does not scale it.
  WebMail longTitle = mail;
  longTitle.titles.front().text = "A gift for every player who came back this week";
  Sprite* wide = MailLetter::create(longTitle, nullptr);
  ASSERT_NE(wide, nullptr);
  Node* wideTitle = wide->getChildByName("MailLetterStrip")->getChildByName("MailLetterTitle");
  ASSERT_NE(wideTitle, nullptr);
  ASSERT_GT(wideTitle->getContentSize().width, strip->getContentSize().width);
  EXPECT_FLOAT_EQ(wideTitle->getScale(), 1);
  Node* window = letter->getChildByName("MailLetterWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getPosition(), Vec2(166, 80));
  EXPECT_EQ(window->getAnchorPoint(), Vec2(0, 0.5f));
  auto* contentLabel = dynamic_cast<Label*>(window->getChildByName("MailLetterContent"));
  ASSERT_NE(contentLabel, nullptr);
  EXPECT_EQ(contentLabel->getPosition(), Vec2(0, 15));
  EXPECT_FLOAT_EQ(contentLabel->getSystemFontSize(), 18);
  EXPECT_EQ(contentLabel->getColor(), Color3B(0, 255, 0));
  auto* view = dynamic_cast<Label*>(letter->getChildByName("MailLetterView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getString(), LocalString::getLocalString("521177"));
  EXPECT_EQ(view->getPosition(), Vec2(paper.width - 18, 50));
  EXPECT_EQ(view->getAnchorPoint(), Vec2(1, 0));
  EXPECT_FLOAT_EQ(view->getScale(), 0.6f);
  EXPECT_EQ(view->getColor(), Color3B(125, 52, 33));
  Node* closeMenu = nullptr;
  for (Node* child : letter->getChildren()) {
    if (child->getChildByName("MailLetterClose")) closeMenu = child;
  }
  ASSERT_NE(closeMenu, nullptr);
  EXPECT_EQ(closeMenu->getPosition(), Vec2(paper.width - 23, paper.height - 24));
  auto* closeItem = dynamic_cast<MenuItem*>(closeMenu->getChildByName("MailLetterClose"));
  ASSERT_NE(closeItem, nullptr);
  closeItem->activate();
  EXPECT_EQ(closed, 1);
  // The icon by the mail's state.
  struct Case {
    bool rewards, read, taken;
    const char* frame;
  };
  for (const Case& c : {Case{true, false, false, "ui_mailbox_icon_letter2.png"}, Case{true, true, false, "ui_mailbox_icon_letter2.png"},
                        Case{false, false, false, "ui_mailbox_icon_letter1.png"}, Case{false, true, false, "ui_mailbox_icon_letter3.png"},
                        Case{true, true, true, "ui_mailbox_icon_letter3.png"}}) {
    WebMail state;
    if (c.rewards) state.rewards = {{93002, 5}};
    state.hasRead = c.read;
    state.hasReceivedReward = c.taken;
    Sprite* shown = MailLetter::create(state, nullptr);
    ASSERT_NE(shown, nullptr);
    auto* icon = dynamic_cast<Sprite*>(shown->getChildByName("MailLetterIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), Vec2(92, 108));
    EXPECT_TRUE(icon->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frame)))
        << c.frame << " " << c.rewards << c.read << c.taken;
    EXPECT_EQ(shown->getChildByName("MailLetterWindow"), nullptr) << "no content line";
  }
}

TEST(TownButtonsScreenTest, TheBagHintCountsTheNagaPearlsForTheNagaAndSkillPointsForEveryOtherRace)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const auto hints = [&road] {
    Node* bag = road.driver().findNode("TownBagButton");
    return bag ? countNamed(bag, "SkillPointHint") : -1;
  };
  // A level-1 hero has one skill point; raising a pearl from level 1 takes two.
  ASSERT_EQ(HeroManager::getInstance()->nowLevel, 1);
  EXPECT_GT(hints(), 0) << "the default race spends ordinary skill points";
  ZevuziDodOrazeru::getInstance()->unlockRace(106);
  ZevuziDodOrazeru::getInstance()->setRaceInUse(106);
  EXPECT_EQ(hints(), 0) << "the switch to the naga resets the skills, which rebuilds the button";
  town->createBagMenu();
  EXPECT_EQ(hints(), 0) << "the naga has no pearl to raise yet";
  // A pearl change rebuilds the button itself once the points reach a raise.
  HeroManager::getInstance()->nowLevel = 2;
  NagaSkillManager::getInstance()->setCarryPearl(true, 3);
  EXPECT_GT(hints(), 0) << "two points raise a level-1 pearl";
  HeroManager::getInstance()->nowLevel = 1;
  NagaSkillManager::getInstance()->setCarryPearl(true, 1);
  EXPECT_EQ(hints(), 0);
}

TEST(TownButtonsScreenTest, AGuideRequestPointsAtTheBagOnceHalfASecondLaterAndOnlyWithTheRunesOpen)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  DataController::setIsFinishGuide(TownsRootLayer::kBagGuide, false);
  const auto guides = [] { return countNamed(Director::getInstance()->getRunningScene(), "NoviceGuideLayer"); };
  const auto request = [] { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("REFRESH_GUIDE"); };
  ASSERT_EQ(guides(), 0);
  GameController::getInstance()->setUnlockRunes(false);
  request();
  road.driver().step(40);
  EXPECT_EQ(guides(), 0) << "runes still locked";

  GameController::getInstance()->setUnlockRunes(true);
  for (int i = 0; i < 3; ++i) town->createBagMenu();  // one registration however often it is rebuilt
  request();
  road.driver().step(27);  // 0.45 s
  EXPECT_EQ(guides(), 0) << "the guide waits half a second";
  road.driver().step(6);
  ASSERT_EQ(guides(), 1);
  EXPECT_TRUE(DataController::getIsFinishGuide(TownsRootLayer::kBagGuide)) << "shown once for good";
  // It points 73 points in from the right edge, 70 above the safe area's bottom.
  NoviceGuideLayer* guide = nullptr;
  std::function<void(Node*)> find = [&](Node* node) {
    if (!guide) guide = dynamic_cast<NoviceGuideLayer*>(node);
    for (Node* child : node->getChildren()) find(child);
  };
  find(Director::getInstance()->getRunningScene());
  ASSERT_TRUE(guide && guide->getFrame());
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 aimed = guide->getFrame()->getParent()->convertToWorldSpace(guide->getFrame()->getPosition());
  EXPECT_FLOAT_EQ(aimed.x, win.width - 73);
  EXPECT_FLOAT_EQ(aimed.y, 70 + Director::getInstance()->getSafeAreaRect().origin.y);
}

TEST(TownButtonsScreenTest, EdgeButtonsStandInTheirCornersAndTheFishArrowWaitsForLevelTwoOutsideTheDream)
{
  RoadDriver road;
  TownsRootLayer* town = reachTown(road);
  ASSERT_NE(town, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 origin = Director::getInstance()->getVisibleOrigin();
  GameController* game = GameController::getInstance();
  game->setUnlockPet(true);
  ASSERT_NE(PetManager::getInstance()->obtainPet(101, false), nullptr);
  town->createPetsMenu();
  PetManager::getInstance()->resetForTests();
  Node* pets = road.driver().findNode("TownPetsMenu");
  ASSERT_NE(pets, nullptr);
  const Size petButton = road.driver().findNode("TownPetsButton")->getContentSize();
  EXPECT_EQ(pets->getPosition(), Vec2(win.width - petButton.width / 2 - 20, petButton.height / 2 + 100 + 20 + origin.y));
  Node* sign = road.driver().findNode("TownSignNode");
  ASSERT_NE(sign, nullptr);
  const float topInset = win.height - (origin.y + Director::getInstance()->getVisibleSize().height);
  EXPECT_EQ(sign->getPosition(), Vec2(233, win.height - 120 - topInset));
  Node* bag = road.driver().findNode("TownBagMenu");
  ASSERT_NE(bag, nullptr);
  const Size bagButton = road.driver().findNode("TownBagButton")->getContentSize();
  EXPECT_EQ(bag->getPosition(), Vec2(win.width - bagButton.width / 2 - 20, bagButton.height / 2 + 10 + origin.y));

  struct Case {
    int level;
    int mode;
    bool visible;
  };
  HeroManager* heroes = HeroManager::getInstance();
  const int keptLevel = heroes->nowLevel;
  const int keptMode = game->getChooseVornMode();
  for (const Case& c : {Case{1, 1, false}, Case{2, 1, true}, Case{2, 2, false}, Case{3, 3, true}}) {
    heroes->nowLevel = c.level;
    game->setChooseVornMode(c.mode);
    town->createFishMenu();
    Node* fish = road.driver().findNode("TownFishMenu");
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->isVisible(), c.visible) << "level " << c.level << ", mode " << c.mode;
    const Size fishButton = road.driver().findNode("TownFishButton")->getContentSize();
    EXPECT_EQ(fish->getPosition(), Vec2(win.width / 2, fishButton.height / 2 + 33 + origin.y));
  }
  // The arrow's animation shows only while none of the day's catches is taken.
  heroes->nowLevel = 2;
  game->setChooseVornMode(1);
  const int keptCatches = DataController::getFishingNum();
  for (const int caught : {0, 1}) {
    DataController::setFishingNum(caught);
    town->createFishMenu();
    Node* button = road.driver().findNode("TownFishButton");
    ASSERT_NE(button, nullptr);
    Node* arrows = button->getChildByName("spine");
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->isVisible(), caught == 0) << caught << " caught today";
  }
  DataController::setFishingNum(keptCatches);
  heroes->nowLevel = keptLevel;
  game->setChooseVornMode(keptMode);
}

namespace {

// A building whose files were never set.
class BareBuilding : public TownsBaseLayer {
 public:
  static BareBuilding* make()
  {
    auto* layer = new BareBuilding();
    layer->init();
    layer->autorelease();
    return layer;
  }
};

}  // namespace

TEST(TownBaseScreenTest, ABuildingWithoutFilesLooksUpNoSkeletonAndIgnoresTaps)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  test_support::LogCapture log;
  BareBuilding* bare = BareBuilding::make();
  EXPECT_EQ(bare->getSkeleton(), nullptr);
  EXPECT_TRUE(log.contains("has no skeleton files"));
  EXPECT_FALSE(log.contains("no file found")) << "nothing is looked up under an empty name";
  bare->tapAt(Vec2(10, 10));
  bare->animBeginDuring();
  bare->animEnd(true);
}

TEST(TownOverlayScreenTest, TheBarsOverlayCarriesTheButtonsButNoRingHeroOrFishButton)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  game->setIsBarFloor(true);
  // The layer brings the sheets its buttons and screens draw from, one frame of each here.
  const std::pair<const char*, const char*> sheets[] = {
      {"general_ui_btn_package.plist", "ui_icon_package.png"}, {"ui_fish.plist", "ui_fish_bg_black.png"},
      {"ui_task.plist", "ui_task_arrow.png"},                  {"ui_mailbox.plist", "ui_mailbox_bg.png"},
      {"ui_stageselect_sheet.plist", "ui_stageselect_bg.png"}, {"camp_general_right_btn.plist", "ui_left_btn_bg.png"},
      {"comic.plist", "comic_bg.png"},                         {"signin_ui.plist", "ui_signin_btn_01.png"},
      {"ui_angel_icon.plist", "icon_cherub_1.png"}};
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  for (const auto& [sheet, frame] : sheets) frames->removeSpriteFramesFromFile(sheet);
  // The play-time note on the scene the layer is built over goes as the layer is built.
  HealthNotices::getInstance()->showAboutToExitNode(30);
  Scene* running = Director::getInstance()->getRunningScene();
  ASSERT_NE(running->getChildByName(HealthNotices::kPaperName), nullptr);
  Scene* scene = Scene::create();
  TownsRootLayer* overlay = TownsRootLayer::create();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(running->getChildByName(HealthNotices::kPaperName), nullptr);
  for (const auto& [sheet, frame] : sheets) EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << sheet;
  scene->addChild(overlay);
  Director::getInstance()->replaceScene(scene);
  road.driver().step(5);
  EXPECT_FALSE(overlay->isCampRole());
  ASSERT_NE(overlay->getWheel(), nullptr);
  EXPECT_EQ(overlay->getWheel()->getChildrenCount(), 0);
  EXPECT_EQ(road.driver().findNode("TownHero"), nullptr);
  EXPECT_EQ(road.driver().findNode("TownFishMenu"), nullptr);
  EXPECT_EQ(road.driver().findNode("TaskArrow"), nullptr);
  EXPECT_EQ(road.driver().findNode("SlideGuide"), nullptr);
  EXPECT_NE(road.driver().findNode("TownBagButton"), nullptr);
  EXPECT_NE(road.driver().findNode("TownRightTopNode"), nullptr);
  EXPECT_FALSE(overlay->ringTouchBegan(Vec2(300, 600)));
  // The hero's buffs show on the overlay's own bar, under the top right corner.
  constexpr int kIconBuff = 5090001;  // a buff whose row shows an icon
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(kIconBuff);
  ASSERT_EQ(TownsRootLayer::getInstance(), overlay);
  // The camp the road left went after the overlay was made; in the game it goes before.
  game->setLocation(1);
  BuffLayer* bar = buffs->showBuffBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getParent(), overlay);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(bar->getPosition(), Vec2(win.width - 200 - 160, win.height - 15));
  EXPECT_NE(bar->findIcon(kIconBuff), nullptr);
  road.driver().step(2);
  road.expectCleanScreen("overlay with the buff bar");
  buffs->removeBuff(kIconBuff, 0);
  game->setIsBarFloor(false);
}

TEST(TownUnlockScreenTest, UnlockItemsOpenTheDailyDuplicateAndTheRunes)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  for (const auto& [itemType, isOpen] :
       {std::pair<int, std::function<bool()>>{12, [game] { return game->getUnlockDailyDuplicate(); }},
        std::pair<int, std::function<bool()>>{13, [game] { return game->getUnlockRunes(); }},
        std::pair<int, std::function<bool()>>{25, [] { return AdventureLicenseManager::getInstance()->getUnlockState() != 0; }}}) {
    const ItemEffects::Effect* effect = ItemEffects::find(itemType);
    ASSERT_NE(effect, nullptr) << itemType;
    EXPECT_EQ(effect->check(nullptr).reason, "");
    EXPECT_FALSE(isOpen());
    std::vector<int> sounds;
    SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
    effect->apply(nullptr);
    SoundController::setRequestListener(nullptr);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 111), sounds.end()) << "the use sound";
    EXPECT_TRUE(isOpen()) << itemType;
    road.driver().step();
    Node* note = road.driver().findNode("UnlockItemNote");
    ASSERT_NE(note, nullptr);
    note->removeFromParent();
  }
}

// Item uses in town that answer with a dialog: the rune reset shows what it refunds (nothing when
// no rune was raised); a refused use shows its notice, and a notice that only says so leaves the
// use unreported. Refused uses keep the item.
TEST(TownItemUseScreenTest, TheRuneResetShowsItsRefundAndRefusedUsesTheirNotices)
{
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  GameController* game = GameController::getInstance();
  EquipmentManager* goods = EquipmentManager::getInstance();
  SkillManager* skills = SkillManager::getInstance();
  const auto add = [goods](int goodsId) {
    GoodsData* made = goods->createGoodsData(1, goodsId, true, false);
    EXPECT_NE(made, nullptr) << goodsId;
    if (!made) return static_cast<ItemData*>(nullptr);
    made->setHaveNumRaw(1);
    EXPECT_TRUE(goods->addGoods(1, made, true)) << goodsId;
    return goods->findBagItem(goodsId, false);
  };
  const auto use = [](ItemData* item) {
    std::vector<bool> reports;
    if (item) item->use([&reports](bool used) { reports.push_back(used); }, false);
    return reports;
  };
  const auto shown = [&road](const char* name) {
    road.driver().step();
    auto* dialog = dynamic_cast<TipsLayer*>(road.driver().findNode(name));
    if (!dialog) return std::string("<none>");
    std::string text = dialog->content;
    dialog->removeFromParent();
    return text;
  };

  // No raised rune: the reset is spent and reports true, with no refund dialog.
  (void)skills->resetRunes(1);
  EXPECT_EQ(use(add(90009)), std::vector<bool>{true});
  EXPECT_EQ(shown("RuneRefundTips"), "<none>");
  EXPECT_EQ(goods->getItemCount(90009), 0);

  // A rune of the race in use at level 2: its two unlock prices come back as rune currency.
  RunesData* raised = nullptr;
  int refund = 0;
  for (RunesData* rune : skills->getRunes()) {
    const cocos2d::ValueMap& table = skills->getRunePlist();
    const auto entry = table.find(std::to_string(rune->getRuneId()));
    if (rune->getRuneId() >= 4000 || rune->getSkillId() == 0 || entry == table.end()) continue;
    const cocos2d::ValueMap& levels = entry->second.asValueMap();
    int price = 0;
    for (const char* level : {"1", "2"}) {
      if (levels.count(level)) price += levels.at(level).asValueMap().at("unlock_price").asInt();
    }
    if (price > 0) {
      raised = rune;
      refund = price;
      break;
    }
  }
  ASSERT_NE(raised, nullptr) << "a rune with unlock prices";
  skills->upgradeRune(1, raised);
  skills->upgradeRune(1, raised);
  const int score = game->getRunesScore(1);
  EXPECT_EQ(use(add(90009)), std::vector<bool>{true});
  EXPECT_EQ(raised->getLevel(), 0);
  EXPECT_EQ(game->getRunesScore(1), score + refund);
  road.driver().step();
  auto* tips = dynamic_cast<TipsLayer*>(road.driver().findNode("RuneRefundTips"));
  ASSERT_NE(tips, nullptr) << "the refund is shown";
  EXPECT_TRUE(tips->goodsContent.goods.empty());
  EXPECT_EQ(tips->goodsContent.amounts[5], refund) << "as the rune currency";
  tips->removeFromParent();

  // With the dream mode chosen in town the runes of mode 1 are reset and refunded to mode 1 (the
  // dream mode stores no score outside a run, so a refund there would be lost).
  game->setChooseVornMode(2);
  skills->upgradeRune(1, raised);
  skills->upgradeRune(1, raised);
  const int normalScore = game->getRunesScore(1);
  EXPECT_EQ(use(add(90009)), std::vector<bool>{true});
  game->setChooseVornMode(1);
  EXPECT_EQ(raised->getLevel(), 0);
  EXPECT_EQ(game->getRunesScore(1), normalScore + refund);
  EXPECT_EQ(shown("RuneRefundTips") != "<none>", true);

  struct Case {
    const char* what;
    int goodsId;
    int location;
    bool tetrisUnlocked;
    bool stoneBagFull;
    const char* notice;
    std::vector<bool> reports;
  };
  const Case cases[] = {
      {"cherub in the dungeon", 90013, 2, true, false, "5192191", {false}},
      {"stone in the dungeon", 90014, 2, true, false, "5192191", {false}},
      {"rune block while locked", 90015, 1, false, false, "5193323", {}},
      {"drawing while locked", 90016, 1, false, false, "5193323", {}},
      {"rune block in the dungeon", 90015, 2, true, false, "5192191", {false}},
      {"stone with a full bag", 90014, 1, true, true, "5193022", {}},  // last: the bag stays full
  };
  AttributeStoneManager* stones = AttributeStoneManager::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->setLocation(c.location);
    game->setUnlockTetris(c.tetrisUnlocked);
    std::vector<int> filler;
    if (c.stoneBagFull) filler.assign(static_cast<size_t>(std::max(0, stones->getBagFreeSpace())), 1);
    if (!filler.empty()) (void)stones->addStones(filler);
    ASSERT_EQ(stones->getBagFreeSpace() < 1, c.stoneBagFull);
    ItemData* item = add(c.goodsId);
    EXPECT_EQ(use(item), c.reports);
    EXPECT_EQ(shown("ItemUseNotice"), LocalString::getLocalString(c.notice));
    EXPECT_EQ(goods->getItemCount(c.goodsId), 1) << "refused before it was spent";
    if (item) {
      ASSERT_TRUE(goods->reduceItem(item, 1));
    }
  }
  game->setLocation(1);
}

INSTANTIATE_TEST_SUITE_P(Languages, TownScreenTest, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());
