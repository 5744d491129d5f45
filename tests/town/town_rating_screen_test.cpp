// The rating prompt of a return from a run, asked with the server's rating switch on: once, in the
// player's language, and marked given with the time it was asked; its confirm credits the rating.
#include "TownScreenSupport.h"

#include "ServicesFixture.h"
#include "quests/AchievementManager.h"
#include "town/TownArrival.h"
#include "web/WebRequestController.h"

#include <filesystem>

USING_NS_CC;
using namespace townscreen;

namespace {

constexpr long long kNoon = 1'790'000'000LL / 86'400 * 86'400 + 43'200;

// The rating achievement is credited this long after the store page opened.
constexpr float kRatingDelay = 2.0f;
constexpr int kRatingAchievement = 226001;

class TownRating : public ::testing::TestWithParam<test_support::TestLanguage> {};

int ratingCount()
{
  const auto& all = AchievementManager::getInstance()->getAchievementDict(false);
  const auto found = all.find(kRatingAchievement);
  return found == all.end() ? -1 : found->second->curValue;
}

// Frames of 1/60 s for about the seconds given.
void runFor(RoadDriver& road, float seconds) { road.driver().step(static_cast<int>(seconds * 60.0f)); }

TEST_P(TownRating, AReturnFromARunAsksForARatingOnceWhileTheSwitchIsOn)
{
  RoadDriver::useLanguage(GetParam().locale);
  std::unique_ptr<services::ServicesServer> services = web_test::startServicesAt(kNoon);
  ASSERT_TRUE(services);
  services->setDocument("switches", R"({"RATE":1,"INREVIEW_IOS":"1"})");
  RoadDriver road;
  ASSERT_NE(reachTown(road), nullptr);
  WebRequestController* web = WebRequestController::getInstance();
  for (int i = 0; i < 600 && !web->getSwitches().rate; ++i) road.driver().step();
  ASSERT_TRUE(web->getSwitches().rate) << "the switch reply arrived";
  GameController* game = GameController::getInstance();
  game->setIsGotGiveCommentFlag(false);
  game->setGiveCommentTime(0);
  DataController::setNetWorkTime(kNoon);

  // Back from a run: the next town asks at once.
  TownArrival::setBackFromRun(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("LoadingLayer", 2));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  road.driver().step(30);
  Scene* scene = Director::getInstance()->getRunningScene();
  const std::string prompt = LocalString::getLocalString(std::to_string(TownsRootLayer::kRatingText));
  ASSERT_FALSE(prompt.empty());
  EXPECT_TRUE(test_support::showsText(scene, prompt)) << "the rating prompt";
  EXPECT_FALSE(TownArrival::isBackFromRun());
  EXPECT_TRUE(game->getIsGotGiveCommentFlag()) << "marked given";
  EXPECT_EQ(game->getGiveCommentTime(), kNoon);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/town_rating_" + GetParam().code + ".png");
  const int ratings = ratingCount();
  ASSERT_GE(ratings, 0) << "the rating achievement is listed";
  ASSERT_TRUE(road.tap("CancelButton"));
  road.driver().step(10);
  EXPECT_FALSE(test_support::showsText(Director::getInstance()->getRunningScene(), prompt)) << "cancel only closes it";
  runFor(road, kRatingDelay + 0.5f);
  EXPECT_EQ(ratingCount(), ratings) << "cancel credits no rating";

  // Given once, a later return a day on asks no more.
  const auto backFromARun = [&road](long long now) {
    DataController::setNetWorkTime(now);
    TownArrival::setBackFromRun(true);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    return road.waitFor("LoadingLayer", 2) && road.waitFor("TownsRootLayer", 12);
  };
  ASSERT_TRUE(backFromARun(kNoon + 86'400));
  road.driver().step(30);
  EXPECT_FALSE(test_support::showsText(Director::getInstance()->getRunningScene(), prompt));

  // Not rated yet, two days on: the confirm opens the store page and credits the rating 2 s later, once.
  game->setIsGotGiveCommentFlag(false);
  ASSERT_TRUE(backFromARun(kNoon + 2 * 86'400));
  road.driver().step(30);
  ASSERT_TRUE(test_support::showsText(Director::getInstance()->getRunningScene(), prompt));
  ASSERT_TRUE(road.tap("ConfirmButton"));
  runFor(road, kRatingDelay - 0.2f);
  EXPECT_EQ(ratingCount(), ratings) << "not before its delay";
  runFor(road, 0.4f);
  EXPECT_EQ(ratingCount(), ratings + 1);
  EXPECT_TRUE(game->getIsGotGiveCommentFlag());
  runFor(road, 2.0f);
  EXPECT_EQ(ratingCount(), ratings + 1) << "once";
}

INSTANTIATE_TEST_SUITE_P(Languages, TownRating, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
