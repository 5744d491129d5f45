// The rating prompt of a return from a run, asked with the server's rating switch on: once, in the
// player's language, and marked given with the time it was asked.
#include "TownScreenSupport.h"

#include "ServicesFixture.h"
#include "town/TownArrival.h"
#include "web/WebRequestController.h"

#include <filesystem>

USING_NS_CC;
using namespace townscreen;

namespace {

constexpr long long kNoon = 1'790'000'000LL / 86'400 * 86'400 + 43'200;

class TownRating : public ::testing::TestWithParam<test_support::TestLanguage> {};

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
  ASSERT_TRUE(road.tap("CancelButton"));
  road.driver().step(10);
  EXPECT_FALSE(test_support::showsText(Director::getInstance()->getRunningScene(), prompt)) << "cancel only closes it";

  // Given once, a later return a day on asks no more.
  DataController::setNetWorkTime(kNoon + 86'400);
  TownArrival::setBackFromRun(true);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("LoadingLayer", 2));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  road.driver().step(30);
  EXPECT_FALSE(test_support::showsText(Director::getInstance()->getRunningScene(), prompt));
}

INSTANTIATE_TEST_SUITE_P(Languages, TownRating, ::testing::Values(test_support::kEnglish, test_support::kChinese),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
