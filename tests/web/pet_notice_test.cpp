// The town's pet advert from "Notice.plist": its buttons, its check box and where a tap closes it,
// checked on screen in each language.
#include "../support/FreshDataFolder.h"
#include "../support/TestLanguages.h"
#include "ScreenShot.h"
#include "app/AppDelegate.h"
#include "app/WebWiring.h"
#include "data/DataController.h"
#include "quests/PetsnoticeLayer.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>


USING_NS_CC;

namespace {

class PetNotice : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    AppDelegate::setResourceSearchPaths();
    driver = std::make_unique<cocos2d::testing::TestDriver>();
    scene = Scene::create();
    driver->runWithScene(scene);
    IapShopPresenter::setOpener([this](int tab, int, const IapShopPresenter::CloseCallback&) {
      ++shops;
      shopTab = tab;
    });
    board = PetsnoticeLayer::create();
    ASSERT_NE(board, nullptr);
    scene->addChild(board, PetsnoticeLayer::kZOrder);
    driver->step(3);
  }
  void TearDown() override
  {
    IapShopPresenter::setOpener(nullptr);
    driver.reset();
    LocalString::reset();
  }
  void check(const std::string& name) { web_test::checkShot(*driver, name, GetParam().code); }
  void activate(const char* name)
  {
    auto* item = dynamic_cast<MenuItem*>(driver->findNode(name));
    ASSERT_NE(item, nullptr) << name;
    item->activate();
    driver->step(2);
  }
  AppDelegate app;  // the language is the application's
  std::unique_ptr<cocos2d::testing::TestDriver> driver;
  Scene* scene = nullptr;
  PetsnoticeLayer* board = nullptr;
  int shops = 0;
  int shopTab = 0;
};

TEST_P(PetNotice, TheConfiguredEntryLeadsToThePetAndTheShop)
{
  ASSERT_TRUE(board->hasContent());
  EXPECT_FALSE(DataController::getOnlineAnnouncementMayWatch());
  check("pet_notice");
  activate("PetsnoticeLink");
  EXPECT_NE(scene->getChildByName("PetDetailsLayer"), nullptr) << "the details open over the board";
  EXPECT_NE(scene->getChildByName("PetsnoticeLayer"), nullptr);
  scene->getChildByName("PetDetailsLayer")->removeFromParent();
  activate("PetsnoticeGet");
  EXPECT_EQ(shops, 1);
  EXPECT_EQ(shopTab, IapShopPresenter::kGiftTab);
  EXPECT_EQ(scene->getChildByName("PetsnoticeLayer"), nullptr);
}

TEST_P(PetNotice, TheBoxStopsTheBoardAndATapAboveTheAreaCloses)
{
  EXPECT_TRUE(PetsnoticeLayer::isDue(1767225600));
  EXPECT_FALSE(PetsnoticeLayer::isDue(1893456000)) << "from its display time on";
  for (bool ticked : {true, false}) {
    activate("PetsnoticeCheck");
    EXPECT_EQ(DataController::getOnlineAnnouncement(), ticked);
    EXPECT_EQ(board->getTick()->isVisible(), ticked);
    EXPECT_EQ(PetsnoticeLayer::isDue(1767225600), !ticked);
  }
  // The board sits 60 above the centre: its top edge lies outside the area that keeps it.
  const Rect box = board->getBoard()->getBoundingBox();
  const Vec2 top(box.getMidX(), box.getMaxY() - 20);
  const Vec2 inside(box.getMidX(), box.getMidY());
  driver->touchDown(inside);
  driver->touchUp(Vec2(5, 5));
  driver->step(2);
  EXPECT_NE(scene->getChildByName("PetsnoticeLayer"), nullptr) << "a touch that began on the board";
  driver->touchDown(Vec2(5, 5));
  driver->touchMove(Vec2(5, 30));
  driver->touchUp(Vec2(5, 30));
  driver->step(2);
  EXPECT_NE(scene->getChildByName("PetsnoticeLayer"), nullptr) << "a drag";
  driver->tap(top);
  driver->step(2);
  EXPECT_EQ(scene->getChildByName("PetsnoticeLayer"), nullptr);
}

// The area that keeps the board is the board centred on the window, reaching 100 below it for
// the buttons: a tap 90 below the centred board's bottom keeps it, one 110 below closes it.
TEST_P(PetNotice, TheButtonBandBelowTheBoardKeepsItForAHundredPoints)
{
  const Size win = Director::getInstance()->getWinSize();
  const Size size = board->getBoard()->getContentSize();
  const float centredBottom = (win.height - size.height) / 2;
  driver->tap(Vec2(win.width / 2, centredBottom - 90));
  driver->step(2);
  EXPECT_NE(scene->getChildByName("PetsnoticeLayer"), nullptr) << "inside the band";
  driver->tap(Vec2(win.width / 2, centredBottom - 110));
  driver->step(2);
  EXPECT_EQ(scene->getChildByName("PetsnoticeLayer"), nullptr) << "below the band";
}

// The bubble's line wraps at the box's width of 130 and is shown at scale 0.7, its wrapped
// lines no wider than the box.
TEST_P(PetNotice, TheBubblesLineWrapsAtTheBoxWidthAtSevenTenths)
{
  Node* bubble = driver->findNode("PetsnoticeBubble");
  ASSERT_NE(bubble, nullptr);
  Label* line = nullptr;
  for (Node* child : bubble->getChildren()) {
    if (auto* label = dynamic_cast<Label*>(child)) line = label;
  }
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->getString().empty());
  EXPECT_FLOAT_EQ(line->getScale(), 0.7f);
  EXPECT_FLOAT_EQ(line->getMaxLineWidth(), 130);
  EXPECT_LE(line->getContentSize().width, 130);
}

// An entry whose jump path is not 1 leads nowhere: the link and the get button only sound, and
// the get button still closes the board.
TEST_P(PetNotice, AnEntryWithoutTheJumpPathLeadsNowhere)
{
  board->removeFromParent();
  FileUtils* files = FileUtils::getInstance();
  ValueMap notices = files->getValueMapFromFile("Notice.plist");
  const std::string id = PetsnoticeLayer::configuredNoticeId();
  ASSERT_NE(PetsnoticeLayer::entryOf(notices, id), nullptr);
  notices[id].asValueMap()["jumpPath"] = Value(0);
  const std::string folder = files->getWritablePath() + "notice_fixture/";
  ASSERT_TRUE(files->createDirectory(folder));
  ASSERT_TRUE(files->writeValueMapToFile(notices, folder + "Notice.plist"));
  const std::vector<std::string> paths = files->getSearchPaths();
  files->addSearchPath(folder, true);
  files->purgeCachedEntries();
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  board = PetsnoticeLayer::create();
  files->setSearchPaths(paths);
  files->purgeCachedEntries();
  ASSERT_NE(board, nullptr);
  scene->addChild(board, PetsnoticeLayer::kZOrder);
  driver->step(2);
  ASSERT_TRUE(board->hasContent());
  activate("PetsnoticeLink");
  EXPECT_EQ(scene->getChildByName("PetDetailsLayer"), nullptr) << "no pet's details";
  EXPECT_NE(scene->getChildByName("PetsnoticeLayer"), nullptr);
  activate("PetsnoticeGet");
  SoundController::setRequestListener({});
  EXPECT_EQ(shops, 0) << "no shop";
  EXPECT_EQ(scene->getChildByName("PetsnoticeLayer"), nullptr) << "the board closes";
  EXPECT_EQ(sounds, (std::vector<int>{PetsnoticeLayer::kSound, PetsnoticeLayer::kSound}));
}

// The town's arrival opens the board only at a server time the game has, before the display time.
TEST_P(PetNotice, TheArrivalOpensTheBoardOnlyBeforeItsDisplayTimeAtAKnownServerTime)
{
  board->removeFromParent();
  const ValueMap notices = FileUtils::getInstance()->getValueMapFromFile("Notice.plist");
  const ValueMap* entry = PetsnoticeLayer::entryOf(notices, PetsnoticeLayer::configuredNoticeId());
  ASSERT_NE(entry, nullptr);
  const long long displayTime = entry->at("displayTime").asInt();
  auto shown = [&] {
    WebWiring::openPetsNotice();
    Node* opened = scene->getChildByName("PetsnoticeLayer");
    if (opened) opened->removeFromParent();
    return opened != nullptr;
  };
  EXPECT_FALSE(shown()) << "no server time yet";
  DataController::setNetWorkTime(displayTime - 1);
  EXPECT_TRUE(shown());
  DataController::setNetWorkTime(displayTime);
  EXPECT_FALSE(shown());
  DataController::setNetWorkTime(displayTime - 1);
  DataController::setOnlineAnnouncement(true);
  EXPECT_FALSE(shown()) << "the box was ticked";
}

INSTANTIATE_TEST_SUITE_P(Languages, PetNotice, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
