// The expedition screens against the local services server's clock: the board from the town's
// entry, the pet team screen sending a team, the end reward, the buff overview and the box preview,
// each through the screen check in English and Chinese.
#include "ExploreTestSupport.h"

#include "../purchases/LanguageSetting.h"
#include "../support/TestLanguages.h"
#include "ServicesFixture.h"

#include "ServicesServer.h"

#include "app/AppDelegate.h"
#include "pets/PetExploreBoxLayer.h"
#include "pets/PetExploreDetailsLayer.h"
#include "pets/PetExploreExamineLayer.h"
#include "pets/PetExploreLayer.h"
#include "pets/PetExploreOverRewardLayer.h"
#include "pets/PetExploreUi.h"
#include "pets/PetInfoExploreCell.h"
#include "pets/PetScreens.h"
#include "SandboxAdClient.h"
#include "app/VideoWiring.h"
#include "services/IronSourceViewController.h"
#include "services/UPManager.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "web/WebRequestFrame.h"
#include "web/WebSettings.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

using namespace exploretest;
using pettest::kFox;
using pettest::kSpirit;
USING_NS_CC;

namespace {

bool labelWith(Node* node, const std::string& text)
{
  if (auto* label = dynamic_cast<Label*>(node); label && label->getString() == text) return true;
  for (Node* child : node->getChildren()) {
    if (labelWith(child, text)) return true;
  }
  return false;
}

Node* findIn(Node* node, const std::string& name)
{
  if (node->getName() == name) return node;
  for (Node* child : node->getChildren()) {
    if (Node* found = findIn(child, name)) return found;
  }
  return nullptr;
}

constexpr const char* kServerNames[] = {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER"};

class ExploreScreens : public ExploreTest {
 protected:
  void SetUp() override
  {
    ExploreTest::SetUp();
    services = web_test::startTestServices();
    ASSERT_TRUE(services);
    for (const char* name : kServerNames) setenv((std::string("VORN_WEB_") + name).c_str(), services->baseUrl().c_str(), 1);
    web_test::useTestSigning();
    WebSettings::getInstance()->reload();
    WebRequestController::getInstance()->reset();
    services->setClock(kMorning);
    // The fox comes home from war so both pets may go.
    pets()->toggleBattlePet(fox(), true);
  }
  void TearDown() override
  {
    const cocos2d::Vector<cocos2d::Node*> children = scene->getChildren();  // a copy: removing changes the list
    for (cocos2d::Node* child : children) child->removeFromParent();
    EXPECT_TRUE(runUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
    WebRequestController::getInstance()->reset();
    services->stop();
    for (const char* name : kServerNames) unsetenv((std::string("VORN_WEB_") + name).c_str());
    WebSettings::getInstance()->reload();
    ExploreTest::TearDown();
  }
  bool runUntil(const std::function<bool()>& condition, int frames = 600)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < frames && std::chrono::steady_clock::now() < deadline; ++i) {
      if (condition()) return true;
      driver.step(1);
    }
    return condition();
  }
  Node* node(const std::string& name) const { return driver.findNode(name); }
  void run(float seconds) { driver.step(static_cast<int>(seconds * 60)); }
  PetExploreLayer* openBoard()
  {
    PetScreens::get().openPetExpedition();
    auto* board = dynamic_cast<PetExploreLayer*>(node("PetExploreLayer"));
    EXPECT_NE(board, nullptr) << "the town's expedition entry opens the board";
    EXPECT_TRUE(runUntil([this] { return node("RefreshCountdown") != nullptr; })) << "the first time answer draws it";
    driver.step(30);
    return board;
  }
  std::string checkScreen()
  {
    std::string faults;
    for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
    return faults;
  }
  void closeAll()
  {
    const cocos2d::Vector<cocos2d::Node*> children = scene->getChildren();  // a copy: removing changes the list
    for (cocos2d::Node* child : children) child->removeFromParent();
    driver.step(2);
  }
  // The site with a team out since long ago and a box.
  static void endedSite(int siteId, const std::string& team)
  {
    PetExploreData* record = explore()->findRecord(siteId);
    ASSERT_NE(record, nullptr);
    record->box_id = std::to_string(kWoodBox);
    ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*record)));
    std::vector<int> ids;
    for (const std::string& id : GameController::split(team, "_")) ids.push_back(std::atoi(id.c_str()));
    ASSERT_TRUE(explore()->sendTeam(siteId, ids, kMorning - 100000));
  }

  std::unique_ptr<services::ServicesServer> services;
};

TEST_F(ExploreScreens, TheBoardOffersFreeThenPaidRefreshesUntilThePricesRunOut)
{
  GameController::getInstance()->setGems(500);
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_NE(node("Site1000"), nullptr);
  EXPECT_NE(node("Site1001"), nullptr);
  EXPECT_EQ(board->getRefreshCountdown(), 30) << "11:59:30 UTC, half a minute to noon";
  ASSERT_EQ(board->refreshKind(), PetExploreLayer::RefreshKind::Free);
  ASSERT_TRUE(press("RefreshButton"));
  ASSERT_TRUE(runUntil([] { return PetExploreManager::getInstance()->explore_free_refresh_number == 1; }));
  int gems = 500;
  for (int price : explore()->payPrices()) {
    const std::string shown = std::to_string(price);
    ASSERT_TRUE(runUntil([this, shown] {
      auto* label = dynamic_cast<Label*>(node("RefreshPrice"));
      return label && label->getString() == shown;
    })) << "the paid button shows " << shown;
    ASSERT_TRUE(press("RefreshButton"));
    gems -= price;
    const int left = gems;
    ASSERT_TRUE(runUntil([left] { return GameController::getInstance()->getDiamond(kSaveDatabaseName) == left; })) << price;
    driver.step(2);
  }
  EXPECT_TRUE(runUntil([this] { return node("RefreshButton") == nullptr && node("RefreshCountdown"); })) << "no refresh left today";
  EXPECT_EQ(board->refreshKind(), PetExploreLayer::RefreshKind::None);
}

// A refresh would replace the sites: with a team out at some it asks first, with teams out at all
// it only says so.
TEST_F(ExploreScreens, ARefreshAsksFirstWhileSomeSitesHaveTeamsOutAndIsRefusedWhileAllHave)
{
  const auto floats = [this](const char* id) {
    Node* tip = node(TipsFlutterManager::kNodeName);
    return tip && labelWith(tip, exploreui::text(id));
  };
  (void)explore()->applyServerTime(kMorning);
  ASSERT_TRUE(explore()->sendTeam(kRuins, {kFox}, kMorning));
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->refreshKind(), PetExploreLayer::RefreshKind::Free);
  ASSERT_TRUE(press("RefreshButton"));
  driver.step(2);
  ASSERT_TRUE(labelWith(scene, exploreui::text("731034"))) << "one site has a team out: the confirmation first";
  EXPECT_EQ(explore()->explore_free_refresh_number, 0) << "nothing refreshed before the answer";
  ASSERT_TRUE(press("ConfirmButton"));
  ASSERT_TRUE(runUntil([] { return PetExploreManager::getInstance()->explore_free_refresh_number == 1; }));
  closeAll();

  GameController::getInstance()->setGems(500);
  for (const PetExploreData& record : explore()->records()) {
    if (record.team_ids.empty()) {
      ASSERT_TRUE(explore()->sendTeam(record.id, {kSpirit}, kMorning));
    }
  }
  board = openBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->refreshKind(), PetExploreLayer::RefreshKind::Paid);
  ASSERT_TRUE(press("RefreshButton"));
  driver.step(2);
  EXPECT_TRUE(floats("731033")) << "every site has a team out";
  EXPECT_FALSE(labelWith(scene, exploreui::text("731034"))) << "no confirmation offered";
  driver.step(30);
  EXPECT_EQ(explore()->explore_pay_refresh_number, 0);
  EXPECT_EQ(GameController::getInstance()->getDiamond(kSaveDatabaseName), 500);
}

// The board stands its stone with the crack on the panel, and gives its own sheets back when it closes.
TEST_F(ExploreScreens, TheBoardShowsItsStoneAndUnloadsItsOwnSheets)
{
  auto* frames = cocos2d::SpriteFrameCache::getInstance();
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  Node* stone = node("ExploreStone");
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->getLocalZOrder(), 10);
  ASSERT_NE(stone->getParent(), nullptr);
  const Size panel = stone->getParent()->getContentSize();
  EXPECT_EQ(stone->getPosition(), Vec2(panel.width / 2, panel.height / 2 + 30));
  ASSERT_EQ(stone->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<spine::SkeletonAnimation*>(stone->getChildren().at(0)), nullptr) << "the crack plays on the stone";
  for (const char* frame : {"ui_checkpoint_bg.png", "ui_btn_examine_bg.png", "ui_prepare_up.png", "ui_checkpoint_wood.png"}) {
    EXPECT_NE(frames->getSpriteFrameByName(frame), nullptr) << frame;
  }
  closeAll();
  for (const char* frame : {"ui_checkpoint_bg.png", "ui_btn_examine_bg.png", "ui_prepare_up.png", "ui_btn_pet_recall.png"}) {
    const cocos2d::testing::LogAllowance gone(std::string("frame '") + frame + "' not found");  // asked for once unloaded
    EXPECT_EQ(frames->getSpriteFrameByName(frame), nullptr) << frame << " goes with the board";
  }
  EXPECT_NE(frames->getSpriteFrameByName("ui_prepare_stone.png"), nullptr) << "the team sheet stays";
}

// The board closes on a tap that begins off its frame's inner area (518 x 911, 61 and 144 in from
// the design corner) and ends off the panel, moving less than 10 points.
TEST_F(ExploreScreens, TheBoardClosesOnlyOnATapOffItsFrame)
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect inner(win.width / 2 - 320 + 61, win.height / 2 - 568 + 144, 518, 911);
  struct Case {
    const char* what;
    Vec2 down;
    Vec2 up;
    bool closes;
  };
  openBoard();
  ASSERT_NE(node("ExploreStone"), nullptr);
  Node* panel = node("ExploreStone")->getParent();
  const Rect box = panel->getBoundingBox();
  ASSERT_LT(box.getMinX(), inner.getMinX()) << "the panel reaches past the inner area";
  const float y = win.height / 2;
  const float margin = (box.getMinX() + inner.getMinX()) / 2;  // on the panel, off the inner area
  const Case cases[] = {
      {"inside, out", Vec2(win.width / 2, y), Vec2(box.getMinX() - 5, y), false},
      {"off the panel, dragged 10", Vec2(box.getMinX() - 12, y), Vec2(box.getMinX() - 12, y + 10), false},
      {"on the margin, up on the panel", Vec2(margin, y), Vec2(margin + 1, y), false},
      {"on the margin, up off the panel", Vec2(box.getMinX() + 3, y), Vec2(box.getMinX() - 5, y), true},
      {"off the panel, moved 9", Vec2(box.getMinX() - 12, y), Vec2(box.getMinX() - 12, y + 9), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!node("PetExploreLayer")) openBoard();
    driver.touchDown(c.down);
    driver.step();
    driver.touchMove(c.up);
    driver.step();
    driver.touchUp(c.up);
    run(0.5f);
    EXPECT_EQ(node("PetExploreLayer") == nullptr, c.closes);
  }
}

TEST_F(ExploreScreens, ThePetTeamScreenSendsTheTickedPairAndTheBoardCountsDown)
{
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(press("Site1000"));
  EXPECT_FALSE(board->acceptsTimeUpdates());
  ASSERT_TRUE(runUntil([this] { return node("PetList") != nullptr; }));
  auto* team = dynamic_cast<PetExploreDetailsLayer*>(node("PetExploreDetailsLayer"));
  ASSERT_NE(team, nullptr);
  ASSERT_EQ(team->cells().size(), 2u);
  EXPECT_FALSE(team->getAdventureButton()->isEnabled());
  // Ticked spirit first, then the fox: the team is written in list order.
  for (int petId : {kSpirit, kFox}) {
    auto* cell = static_cast<PetInfoExploreCell*>(node("ExploreCell" + std::to_string(petId)));
    ASSERT_TRUE(cell->hasHook() && cell->isSelectable()) << petId << " status " << pets()->getPetById(petId)->getPetData()->actStatus;
    ASSERT_TRUE(cell->tapBegan(cell->convertToWorldSpace(Vec2(PetInfoExploreCell::kWidth / 2, PetInfoExploreCell::kHeight / 2))));
    cell->tapEnded();
  }
  EXPECT_EQ(team->getSelectedPetCount(), 2);
  EXPECT_NE(node("DoubleBadge100"), nullptr) << "a pair doubles the site reward";
  EXPECT_TRUE(team->getAdventureButton()->isEnabled());
  team->pressAdventure();
  ASSERT_TRUE(runUntil([this] { return node("PetExploreDetailsLayer") == nullptr; }));
  const PetExploreData* sent = explore()->findRecord(kRuins);
  EXPECT_EQ(sent->team_ids, "101_102");
  EXPECT_EQ(sent->start_time, std::to_string(kMorning));
  // A relaunch keeps the countdown: the end stays where the send put it.
  const std::string end = sent->end_time;
  EXPECT_TRUE(board->acceptsTimeUpdates()) << "the team screen's exit lets the board take answers again";
  // The board's next time answer reloads the records: the one read above is gone then.
  ASSERT_TRUE(runUntil([this] { return node("Site1000Exploring") != nullptr; }));
  EXPECT_EQ(fox()->getPetData()->actStatus, PetData::kExploring);
  EXPECT_EQ(explore()->findRecord(kRuins)->end_time, end);
  EXPECT_FALSE(end.empty());
  // The site of the pair heads its reward with " x2".
  ASSERT_TRUE(press("Site1000"));
  ASSERT_TRUE(runUntil([this] { return node("SiteRewardTitle") != nullptr; }));
  EXPECT_EQ(static_cast<Label*>(node("SiteRewardTitle"))->getString(), exploreui::text("731027") + " x2");
  closeAll();
  relaunch();
  EXPECT_EQ(explore()->findRecord(kRuins)->end_time, end);
}

// With the time server failing, a site whose team is due asks it every second: one failure
// dialog is up at a time and the later asks fail quietly; once it is closed the next failure shows
// one again.
TEST_F(ExploreScreens, AFailingTimeServerShowsOneFailureDialogAtATime)
{
  (void)explore()->applyServerTime(kMorning);
  ASSERT_TRUE(explore()->sendTeam(kRuins, {kFox, kSpirit}, kMorning));
  PetExploreData* record = explore()->findRecord(kRuins);
  ASSERT_NE(record, nullptr);
  record->end_time = std::to_string(kMorning + 2);
  ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*record)));
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(node("Site1000Exploring"), nullptr);

  services::Fault fault;
  fault.mode = services::FaultMode::HttpError;
  fault.value = 503;
  fault.pathPrefix = "MyTimeJSON_new/";
  services->addFault(fault);
  const auto timeAsks = [this] {
    int asks = 0;
    for (const services::SeenRequest& seen : services->requests()) asks += seen.path == "MyTimeJSON_new/" ? 1 : 0;
    return asks;
  };
  const auto dialogs = [] {
    int shown = 0;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      shown += child->getName() == exploreui::kTimeFailedTip ? 1 : 0;
    }
    return shown;
  };
  // Game time passes by frames, replies by the clock: the bound is frames only.
  const auto stepUntil = [this](const std::function<bool()>& condition) {
    for (int frame = 0; frame < 60 * 120 && !condition(); ++frame) driver.step(1);
    return condition();
  };
  const int before = timeAsks();
  ASSERT_TRUE(stepUntil([&] { return timeAsks() >= before + 4; })) << "the due site asks every second";
  EXPECT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  EXPECT_EQ(dialogs(), 1);

  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(2);
  EXPECT_EQ(dialogs(), 0);
  const int closedAt = timeAsks();
  ASSERT_TRUE(stepUntil([&] { return timeAsks() > closedAt && dialogs() > 0; })) << "the next failure is told";
  EXPECT_TRUE(stepUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  EXPECT_EQ(dialogs(), 1);
  services->clearFaults();
}

// A site whose picture is missing from the sheets is drawn all the same.
TEST_F(ExploreScreens, ASiteWithoutItsPictureIsStillDrawn)
{
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  SpriteFrame* picture = frames->getSpriteFrameByName("ui_prepare_level1.png");
  ASSERT_NE(picture, nullptr);
  picture->retain();
  frames->removeSpriteFrameByName("ui_prepare_level1.png");
  {
    const cocos2d::testing::LogAllowance missing("frame 'ui_prepare_level1.png' not found");  // the picture the case takes away
    board->refreshView();
  }
  EXPECT_NE(node("Site1000"), nullptr);
  EXPECT_NE(node("Site1000Name"), nullptr);
  frames->addSpriteFrame(picture, "ui_prepare_level1.png");
  picture->release();
}

TEST_F(ExploreScreens, OpeningBothChestsPaysThemAndClosesTheSite)
{
  (void)explore()->applyServerTime(kMorning);
  endedSite(kRuins, "101_102");
  const int goldBefore = storedGold();
  auto* reward = PetExploreOverRewardLayer::create(*explore()->findRecord(kRuins));
  ASSERT_NE(reward, nullptr);
  scene->addChild(reward, 999);
  ASSERT_TRUE(reward->hasBoxChest() && reward->hasSiteChest());
  const float width = reward->getContentSize().width;
  EXPECT_FLOAT_EQ(reward->boxChest()->getPositionX(), width / 3);
  EXPECT_FLOAT_EQ(reward->siteChest()->getPositionX(), width * 2 / 3);
  EXPECT_FALSE(reward->openAt(Vec2(2, 2))) << "outside both chests";
  const Rect box = PetExploreOverRewardLayer::hitArea(reward->boxChest());
  ASSERT_TRUE(reward->openAt(Vec2(box.getMidX(), box.getMidY())));
  EXPECT_EQ(explore()->findRecord(kRuins)->box_id, "");
  EXPECT_EQ(explore()->findRecord(kRuins)->team_ids, "101_102") << "the pets are still out";
  EXPECT_FALSE(reward->openAt(Vec2(box.getMidX(), box.getMidY()))) << "an opened chest does nothing";
  const Rect site = PetExploreOverRewardLayer::hitArea(reward->siteChest());
  ASSERT_TRUE(reward->openAt(Vec2(site.getMidX(), site.getMidY())));
  EXPECT_EQ(explore()->findRecord(kRuins)->start_time, "") << "closed";
  EXPECT_EQ(dueRows(), 0);
  EXPECT_GT(storedGold(), goldBefore + 100);
  EXPECT_EQ(fox()->getPetData()->actStatus, PetData::kAtRest);
}

TEST_F(ExploreScreens, TheBoxPreviewShowsOnlyTheAmountsTheBoxCarriesAndFillsItsDropsOneByOne)
{
  ValueMap expedition = explore()->expeditionTable();
  ValueMap books = expedition.at("1101").asValueMap();
  books["gold"] = Value(0);
  books["petSkillBook"] = Value(3);
  books["dropList"] = Value("90001;90002;90003;90001;90002;90003;90001;90002;90003;90001;90002");
  expedition["1101"] = Value(books);
  explore()->setTables(expedition, explore()->buffTable());
  PetExploreData record;
  record.id = kRuins;
  record.box_id = "1101";
  auto* preview = PetExploreBoxLayer::create(record);
  ASSERT_NE(preview, nullptr);
  scene->addChild(preview, 999);
  EXPECT_EQ(node("BoxAmountIcon_gold"), nullptr);
  ASSERT_NE(node("BoxAmountIcon_petSkillBook"), nullptr);
  EXPECT_FLOAT_EQ(node("BoxAmountIcon_petSkillBook")->getPositionX(), 267);
  driver.step(2);
  EXPECT_EQ(node("ExploreDrop10"), nullptr) << "not all at once";
  run(1.5f);
  ASSERT_NE(node("ExploreDrop10"), nullptr);
  EXPECT_FLOAT_EQ(node("ExploreDrop10")->getPositionX(), 77 * 0 + 41.5f) << "the eleventh starts the third row";
  auto* list = static_cast<extension::ScrollView*>(node("BoxDrops"));
  EXPECT_FLOAT_EQ(list->getContainer()->getContentSize().height, 77 * 3);
  auto* empty = PetExploreBoxLayer::create(PetExploreData());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getFrame()->getChildrenCount(), 0u) << "no box: the empty frame";
}

TEST_F(ExploreScreens, TheBuffOverviewListsOnlyBuffsWithAMapIcon)
{
  // Fox: 3001 and 3002 listed; spirit: 3003 unlisted, 3004 listed.
  EXPECT_EQ(PetExploreExamineLayer::listedBuffs(kFox), (std::vector<std::string>{"3001", "3002"}));
  EXPECT_EQ(PetExploreExamineLayer::listedBuffs(kSpirit), (std::vector<std::string>{"3004"}));
  // The board's button opens it.
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_TRUE(press("ExploreExamine"));
  ASSERT_TRUE(runUntil([this] { return node("ExamineBanner101") != nullptr; }));
  Node* foxBanner = node("ExamineBanner101");
  ASSERT_NE(foxBanner, nullptr);
  // Two lines centred as a block: 30 (n - k) + (H - 30 n) / 2.
  const float h = foxBanner->getContentSize().height;
  EXPECT_FLOAT_EQ(foxBanner->getChildByName("ExamineLine0")->getPositionY(), 60 + (h - 60) / 2);
  EXPECT_FLOAT_EQ(foxBanner->getChildByName("ExamineLine1")->getPositionY(), 30 + (h - 60) / 2);
  EXPECT_FLOAT_EQ(foxBanner->getChildByName("ExamineLine0")->getScale(), PetExploreExamineLayer::lineScale(GameController::getLanguage()));
  Node* spiritBanner = node("ExamineBanner102");
  ASSERT_NE(spiritBanner, nullptr);
  EXPECT_EQ(spiritBanner->getChildByName("ExamineLine1"), nullptr);
  // German, Russian and Korean lines are smaller; every other language keeps 0.65.
  for (const auto& [language, scale] : std::vector<std::pair<int, float>>{{0, 0.65f}, {1, 0.65f}, {2, 0.65f}, {5, 0.5f}, {8, 0.5f}, {9, 0.5f}, {10, 0.65f}}) {
    EXPECT_FLOAT_EQ(PetExploreExamineLayer::lineScale(language), scale) << language;
  }
}

// The board and the team, buff overview and box screens over it keep the back key to themselves:
// it neither closes them nor reaches the board beneath.
TEST_F(ExploreScreens, TheBackKeyClosesNeitherTheBoardNorTheTeamNorTheOverviewNorTheBoxScreen)
{
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  run(0.5f);
  ASSERT_EQ(node("PetExploreLayer"), board) << "the board alone";
  PetExploreData boxed;
  boxed.id = kRuins;
  boxed.box_id = std::to_string(kWoodBox);
  const std::pair<const char*, std::function<Node*()>> screens[] = {
      {"team", [] { return PetExploreDetailsLayer::create(kRuins); }},
      {"overview", [] { return PetExploreExamineLayer::create(); }},
      {"box", [boxed] { return PetExploreBoxLayer::create(boxed); }},
  };
  for (const auto& [what, make] : screens) {
    SCOPED_TRACE(what);
    Node* screen = make();
    ASSERT_NE(screen, nullptr);
    screen->retain();
    scene->addChild(screen, 999);
    run(0.5f);
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    run(0.5f);
    EXPECT_EQ(screen->getParent(), scene);
    EXPECT_NE(node("PetExploreLayer"), nullptr);
    screen->removeFromParent();
    screen->release();
    driver.step(2);
  }
}

// Pet 111's long buff lines: 0.4 in every language but the two Chinese, over a point raised by 5.
TEST_F(ExploreScreens, PetOneElevensBuffLinesAreSmallerOutsideChinese)
{
  struct Case {
    int language;
    int pet;
    float scale;
    float rise;
  };
  const int longPet = PetInfoExploreCell::kLongBuffPet;
  for (const Case& c : {Case{1, longPet, 0.65f, 0}, Case{2, longPet, 0.65f, 0}, Case{8, longPet, 0.4f, 5}, Case{5, longPet, 0.4f, 5},
                        Case{0, longPet, 0.4f, 5}, Case{10, longPet, 0.4f, 5}, Case{8, kFox, 0.5f, 0}, Case{5, kFox, 0.5f, 0},
                        Case{0, kFox, 0.65f, 0}, Case{1, kFox, 0.65f, 0}}) {
    SCOPED_TRACE(std::to_string(c.language) + " pet " + std::to_string(c.pet));
    EXPECT_FLOAT_EQ(PetInfoExploreCell::buffScale(c.language, c.pet), c.scale);
    EXPECT_FLOAT_EQ(PetInfoExploreCell::buffPointRise(c.language, c.pet), c.rise);
  }
  // The cell draws with them: a listed buff's point 2 left of its line and 12 below it.
  PetExploreDetailsLayer::loadSheets();  // the cells live in the open team screen
  PetExploreData record;
  record.id = kRuins;
  auto* cell = PetInfoExploreCell::create(kFox, record);
  ASSERT_NE(cell, nullptr);
  Node* line = findIn(cell, "ExploreCellBuff0");
  Node* point = findIn(cell, "ExploreCellPoint0");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(point, nullptr);
  const int language = GameController::getLanguage();
  EXPECT_FLOAT_EQ(line->getScale(), PetInfoExploreCell::buffScale(language, kFox));
  EXPECT_FLOAT_EQ(point->getPositionY(), line->getPositionY() - 12 + PetInfoExploreCell::buffPointRise(language, kFox));

  // Pet 111 in German, standing in the pet table with the fox's buffs.
  purchasetest::LanguageSetting german("de");
  ASSERT_EQ(GameController::getLanguage(), 5);
  const ValueMap bundled = pets()->getPetListValues();
  ValueMap withLongPet = bundled;
  withLongPet[std::to_string(longPet)] = Value(*pets()->getPetEntry(kFox));
  pets()->setPetList(withLongPet);
  ASSERT_NE(pets()->obtainPet(longPet, false), nullptr);
  auto* longCell = PetInfoExploreCell::create(longPet, record);
  pets()->setPetList(bundled);
  ASSERT_NE(longCell, nullptr);
  Node* longLine = findIn(longCell, "ExploreCellBuff0");
  Node* longPoint = findIn(longCell, "ExploreCellPoint0");
  ASSERT_NE(longLine, nullptr);
  ASSERT_NE(longPoint, nullptr);
  EXPECT_FLOAT_EQ(longLine->getScale(), 0.4f);
  EXPECT_FLOAT_EQ(longPoint->getPositionY(), longLine->getPositionY() - 12 + 5);
}

// The recall button asks first and then brings every team home: the sites keep their boxes, the
// pets are idle and the board is drawn again at once.
TEST_F(ExploreScreens, TheRecallButtonBringsEveryTeamHomeAndKeepsTheBoxes)
{
  (void)explore()->applyServerTime(kMorning);
  endedSite(kRuins, std::to_string(kFox));
  ASSERT_TRUE(explore()->sendTeam(kLake, {kSpirit}, kMorning));
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_NE(node("Site1001Exploring"), nullptr);
  ASSERT_NE(node("Site1000Ended"), nullptr);
  ASSERT_TRUE(press("ExploreRecall"));
  driver.step(2);
  ASSERT_TRUE(labelWith(scene, exploreui::text("700167")));
  EXPECT_EQ(fox()->getPetData()->actStatus, PetData::kExploring) << "nothing before the answer";
  ASSERT_TRUE(press("ConfirmButton"));
  driver.step(2);
  EXPECT_EQ(node("Site1001Exploring"), nullptr) << "redrawn at once";
  EXPECT_EQ(node("Site1000Ended"), nullptr);
  closeAll();
  relaunch();
  for (const PetExploreData& record : explore()->records()) {
    SCOPED_TRACE(record.id);
    EXPECT_EQ(record.start_time + record.team_ids + record.end_time, "");
  }
  EXPECT_EQ(explore()->findRecord(kRuins)->box_id, std::to_string(kWoodBox)) << "the box stays";
  EXPECT_EQ(pets()->getPetById(kFox)->getPetData()->actStatus, PetData::kAtRest);
  EXPECT_EQ(pets()->getPetById(kSpirit)->getPetData()->actStatus, PetData::kAtRest);
}

// A site whose team is back from an ended trip ignores its own button; its cover and its box lead
// to the end reward.
TEST_F(ExploreScreens, AnEndedSiteLeadsOnlyToItsReward)
{
  (void)explore()->applyServerTime(kMorning);
  endedSite(kRuins, std::to_string(kFox));
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(press("Site1000"));
  // Looked at before a frame passes: a team screen opened here would close at its first answer.
  EXPECT_EQ(node("PetExploreDetailsLayer"), nullptr);
  EXPECT_TRUE(board->acceptsTimeUpdates());
  driver.step(2);
  for (const char* way : {"Site1000Ended", "Site1000Box"}) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(press(way));
    driver.step(2);
    EXPECT_NE(node("PetExploreOverRewardLayer"), nullptr);
    EXPECT_EQ(node("PetExploreBoxLayer"), nullptr);
    node("PetExploreOverRewardLayer")->removeFromParent();
  }
}

// While a team is out the site's label adds one dot each half second, from one to six and back to one.
TEST_F(ExploreScreens, TheExploringLabelCountsOneToSixDots)
{
  (void)explore()->applyServerTime(kMorning);
  ASSERT_TRUE(explore()->sendTeam(kRuins, {kFox}, kMorning));
  ASSERT_NE(openBoard(), nullptr);
  auto* dots = dynamic_cast<Label*>(node("ExploringLabel"));
  ASSERT_NE(dots, nullptr);
  const std::string words = exploreui::text("731024");
  std::vector<size_t> counts;
  for (int frame = 0; frame < 60 * 10 && counts.size() < 14; ++frame) {
    const std::string shown = dots->getString();
    ASSERT_EQ(shown.compare(0, words.size(), words), 0) << shown;
    const size_t count = shown.size() - words.size();
    if (counts.empty() || counts.back() != count) counts.push_back(count);
    driver.step(1);
  }
  ASSERT_EQ(counts.size(), 14u);
  for (size_t i = 1; i < counts.size(); ++i) {
    EXPECT_EQ(counts[i], counts[i - 1] == 6 ? 1 : counts[i - 1] + 1) << "after " << counts[i - 1] << " dots";
  }
  EXPECT_EQ(std::string(*std::max_element(counts.begin(), counts.end()), '.'), "......");
}

// The end reward stays while a chest is left; it goes 0.1 s after the last chest's reward is closed.
TEST_F(ExploreScreens, TheEndRewardStaysUntilTheLastChestsRewardIsClosed)
{
  (void)explore()->applyServerTime(kMorning);
  endedSite(kRuins, std::to_string(kFox));
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_TRUE(press("Site1000Ended"));
  driver.step(2);
  auto* reward = dynamic_cast<PetExploreOverRewardLayer*>(node("PetExploreOverRewardLayer"));
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(reward->hasBoxChest() && reward->hasSiteChest());
  const auto tap = [this](spine::SkeletonAnimation* chest) {
    const Rect area = PetExploreOverRewardLayer::hitArea(chest);
    const Vec2 at = chest->getParent()->convertToWorldSpace(Vec2(area.getMidX(), area.getMidY()));
    driver.touchDown(at);
    driver.step();
    driver.touchUp(at);
    driver.step();
  };
  tap(reward->boxChest());
  ASSERT_TRUE(runUntil([this] { return node("RewardDialog") != nullptr; }));
  ASSERT_TRUE(press("ConfirmButton"));
  run(0.5f);
  ASSERT_EQ(node("PetExploreOverRewardLayer"), reward) << "the site chest is left";
  tap(reward->siteChest());
  ASSERT_TRUE(runUntil([this] { return node("RewardDialog") != nullptr; }));
  EXPECT_EQ(node("PetExploreOverRewardLayer"), reward) << "up while the reward is shown";
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_TRUE(runUntil([this] { return node("PetExploreOverRewardLayer") == nullptr; }));
}

// Two ticked pets dim every other row and put the x2 badges beside the drop heading (its own
// width/2 + 20 to the right, the heading moved left by half a badge), the gold and the books;
// unticking one brings the rows back and takes the badges away.
TEST_F(ExploreScreens, APairDimsTheOtherRowsAndShowsTheBadgesUntilOneIsUnticked)
{
  constexpr int kCandle = 104;
  ASSERT_NE(pets()->obtainPet(kCandle, false), nullptr);
  closeAll();  // the obtain performance is not part of the case
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_TRUE(press("Site1000"));
  ASSERT_TRUE(runUntil([this] { return node("PetList") != nullptr; }));
  auto* team = dynamic_cast<PetExploreDetailsLayer*>(node("PetExploreDetailsLayer"));
  ASSERT_NE(team, nullptr);
  const auto cell = [this](int petId) { return static_cast<PetInfoExploreCell*>(node("ExploreCell" + std::to_string(petId))); };
  const auto toggle = [&](int petId) {
    PetInfoExploreCell* row = cell(petId);
    ASSERT_TRUE(row->tapBegan(row->convertToWorldSpace(Vec2(PetInfoExploreCell::kWidth / 2, PetInfoExploreCell::kHeight / 2))));
    row->tapEnded();
  };
  auto* heading = dynamic_cast<Label*>(findIn(team->getFrame(), "SiteDropTitle"));
  ASSERT_NE(heading, nullptr);
  toggle(kFox);
  EXPECT_EQ(node("DoubleBadge100"), nullptr) << "one pet: no badge";
  toggle(kSpirit);
  EXPECT_TRUE(cell(kCandle)->isDimmed());
  EXPECT_FALSE(cell(kCandle)->isSelectable());
  EXPECT_FALSE(cell(kFox)->isDimmed());
  Node* badge = node("DoubleBadge100");
  ASSERT_NE(badge, nullptr);
  EXPECT_FLOAT_EQ(heading->getPositionX(), 391 - badge->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(badge->getPositionX(), heading->getPositionX() + heading->getContentSize().width / 2 + 20);
  EXPECT_FLOAT_EQ(badge->getScale(), 0.8f);
  EXPECT_NE(node("DoubleBadge101"), nullptr);
  EXPECT_NE(node("DoubleBadge102"), nullptr);
  toggle(kSpirit);
  EXPECT_FALSE(cell(kCandle)->isDimmed());
  EXPECT_TRUE(cell(kCandle)->isSelectable());
  for (const char* name : {"DoubleBadge100", "DoubleBadge101", "DoubleBadge102"}) EXPECT_EQ(node(name), nullptr) << name;
  EXPECT_FLOAT_EQ(heading->getPositionX(), 391);
  EXPECT_TRUE(team->getAdventureButton()->isEnabled());
}

// The box on the team screen keeps its size when pressed: both states are the same picture.
TEST_F(ExploreScreens, TheTeamScreensBoxIsTheSamePictureWhenPressed)
{
  (void)explore()->applyServerTime(kMorning);
  PetExploreData* record = explore()->findRecord(kRuins);
  ASSERT_NE(record, nullptr);
  record->box_id = std::to_string(kWoodBox);
  ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*record)));
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_TRUE(press("Site1000"));
  ASSERT_TRUE(runUntil([this] { return node("SiteBox") != nullptr; }));
  run(0.5f);  // the frame has grown to its size
  auto* box = dynamic_cast<MenuItemSprite*>(node("SiteBox"));
  ASSERT_NE(box, nullptr);
  auto* normal = dynamic_cast<Sprite*>(box->getNormalImage());
  auto* pressed = dynamic_cast<Sprite*>(box->getSelectedImage());
  ASSERT_TRUE(normal && pressed);
  EXPECT_EQ(pressed->getTexture(), normal->getTexture());
  EXPECT_TRUE(pressed->getTextureRect().equals(normal->getTextureRect()));
  EXPECT_FLOAT_EQ(pressed->getScale(), normal->getScale());
  EXPECT_EQ(pressed->getPosition(), normal->getPosition());
  EXPECT_FLOAT_EQ(box->getParent()->getScale() * box->getScale(), 0.65f);
  auto* team = static_cast<PetExploreDetailsLayer*>(node("PetExploreDetailsLayer"));
  const Rect drawn = RectApplyTransform(Rect(Vec2::ZERO, box->getContentSize()), box->getNodeToWorldTransform());
  const Vec2 centre = team->getFrame()->convertToWorldSpace(Vec2(165, 660));
  EXPECT_NEAR(drawn.getMidX(), centre.x, 0.5f);
  EXPECT_NEAR(drawn.getMidY(), centre.y, 0.5f);
  EXPECT_NEAR(drawn.size.width, box->getContentSize().width * 0.65f, 0.5f);
  ASSERT_TRUE(press("SiteBox"));
  driver.step(2);
  EXPECT_NE(node("PetExploreBoxLayer"), nullptr) << "the box preview";
}

// Buffs that take more minutes off than the trip lasts end it when it starts.
TEST_F(ExploreScreens, ATripShortenedPastItsLengthEndsWhenItStarts)
{
  ValueMap buffs = explore()->buffTable();
  ValueMap quick = buffs.at("3001").asValueMap();
  ASSERT_EQ(quick.at("mode").asInt(), PetExploreManager::kShorterTrip) << "the fox's first buff";
  quick["value"] = Value(explore()->configInt("adventureTime") + 5);
  buffs["3001"] = Value(quick);
  explore()->setTables(explore()->expeditionTable(), buffs);
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_TRUE(press("Site1000"));
  ASSERT_TRUE(runUntil([this] { return node("PetList") != nullptr; }));
  auto* row = static_cast<PetInfoExploreCell*>(node("ExploreCell" + std::to_string(kFox)));
  ASSERT_TRUE(row->tapBegan(row->convertToWorldSpace(Vec2(PetInfoExploreCell::kWidth / 2, PetInfoExploreCell::kHeight / 2))));
  row->tapEnded();
  ASSERT_TRUE(press("AdventureButton"));
  ASSERT_TRUE(runUntil([this] { return node("PetExploreDetailsLayer") == nullptr; }));
  relaunch();
  const PetExploreData* sent = explore()->findRecord(kRuins);
  EXPECT_EQ(sent->team_ids, std::to_string(kFox));
  EXPECT_EQ(sent->start_time, std::to_string(kMorning));
  EXPECT_EQ(sent->end_time, sent->start_time);
}

// The buff overview closes on a tap begun and ended off its area (467 x 544, 30 in from the
// frame's lower left corner), not on one a little inside it.
TEST_F(ExploreScreens, TheBuffOverviewClosesOnlyOnATapOffItsArea)
{
  ASSERT_NE(openBoard(), nullptr);
  const Size win = Director::getInstance()->getWinSize();
  struct Case {
    const char* what;
    float dx;  // from the area's right edge
    bool closes;
  };
  for (const Case& c : {Case{"inside the right edge", -3, false}, Case{"past the right edge", 3, true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(press("ExploreExamine"));
    ASSERT_TRUE(runUntil([this] { return node("PetExploreExamineLayer") != nullptr; }));
    run(0.5f);
    auto* overview = static_cast<PetExploreExamineLayer*>(node("PetExploreExamineLayer"));
    const Size frame = overview->getFrame()->getContentSize();
    const Rect area(win.width / 2 - frame.width / 2 + 30, win.height / 2 - frame.height / 2 + 30, 467, 544);
    const Vec2 at(area.getMaxX() + c.dx, area.getMidY());
    driver.touchDown(at);
    driver.step();
    driver.touchUp(at);
    run(0.5f);
    EXPECT_EQ(node("PetExploreExamineLayer") == nullptr, c.closes);
    if (Node* left = node("PetExploreExamineLayer")) left->removeFromParent();
    driver.step(2);
  }
}

// The box preview's drop heading: 0.9 while it is at most 1.1 times 175 points wide, else 175 wide.
TEST_F(ExploreScreens, TheBoxHeadingIsScaledDownOnlyPastOneTenth)
{
  for (const auto& [width, scale] : std::vector<std::pair<float, float>>{{100, 0.9f}, {175, 0.9f}, {192.5f, 0.9f}, {200, 175.0f / 200}, {350, 0.5f}}) {
    EXPECT_FLOAT_EQ(PetExploreBoxLayer::headingScale(width), scale) << width;
  }
  PetExploreData boxed;
  boxed.id = kRuins;
  boxed.box_id = std::to_string(kWoodBox);
  auto* preview = PetExploreBoxLayer::create(boxed);
  ASSERT_NE(preview, nullptr);
  scene->addChild(preview, 999);
  Node* heading = node("BoxDropHeading");
  ASSERT_NE(heading, nullptr);
  EXPECT_FLOAT_EQ(heading->getScale(), PetExploreBoxLayer::headingScale(heading->getContentSize().width));
}

// A watched video gives the day's free refresh back: 0.1 s after the reward the free button is
// offered again, with the refresh sound; the day's one video is then spent.
TEST_F(ExploreScreens, AWatchedVideoGivesTheFreeRefreshBackOnceADay)
{
  SandboxAdClient sandbox(SandboxAdClient::Mode::kAtOnce);
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&sandbox);
  network->viewDidLoad();
  UPManager::getInstance()->setMediationClient(&sandbox);
  VideoWiring::install();
  network->loadAds();
  for (int placement = 0; placement < UPManager::kPlacementCount; ++placement) sandbox.load(UPManager::getInstance()->placementId(placement));
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  (void)explore()->applyServerTime(kMorning);
  explore()->explore_free_refresh_number = 1;
  ASSERT_TRUE(explore()->saveRecord());
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->refreshKind(), PetExploreLayer::RefreshKind::Video);
  sounds.clear();
  ASSERT_TRUE(press("RefreshButton"));
  EXPECT_EQ(explore()->explore_free_refresh_number, 1) << "not before the delay";
  EXPECT_TRUE(runUntil([] { return PetExploreManager::getInstance()->explore_free_refresh_number == 0; }));
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), exploreui::kRefreshSound), sounds.end());
  EXPECT_TRUE(runUntil([board] { return board->refreshKind() == PetExploreLayer::RefreshKind::Free; }));
  relaunch();
  EXPECT_EQ(explore()->explore_free_refresh_number, 0) << "saved";
  explore()->explore_free_refresh_number = 1;
  EXPECT_NE(board->refreshKind(), PetExploreLayer::RefreshKind::Video) << "one video a day";
  SoundController::setRequestListener(nullptr);
  network->setClient(nullptr);
  UPManager::getInstance()->setMediationClient(nullptr);
}

// Without the diamonds of the price the paid refresh asks to go to the shop and changes nothing.
TEST_F(ExploreScreens, APaidRefreshWithoutTheDiamondsOffersTheShop)
{
  (void)explore()->applyServerTime(kMorning);
  explore()->explore_free_refresh_number = 1;
  ASSERT_TRUE(explore()->saveRecord());
  const int price = explore()->payPrices().at(0);
  GameController::getInstance()->setGems(price - 1);
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->refreshKind(), PetExploreLayer::RefreshKind::Paid);
  ASSERT_TRUE(press("RefreshButton"));
  driver.step(2);
  EXPECT_TRUE(labelWith(scene, exploreui::text("700028")));
  EXPECT_EQ(explore()->explore_pay_refresh_number, 0);
  EXPECT_EQ(GameController::getInstance()->getDiamond(kSaveDatabaseName), price - 1);
  closeAll();
  GameController::getInstance()->setGems(price);
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_TRUE(press("RefreshButton"));
  driver.step(2);
  EXPECT_FALSE(labelWith(scene, exploreui::text("700028"))) << "the price itself is enough";
  EXPECT_TRUE(runUntil([] { return PetExploreManager::getInstance()->explore_pay_refresh_number == 1; }));
  EXPECT_EQ(GameController::getInstance()->getDiamond(kSaveDatabaseName), 0);
}

// When the board's countdown reaches 0 the board is drawn again and then stays at 00:00:00.
TEST_F(ExploreScreens, TheBoardCountdownRedrawsTheBoardAtZeroAndStaysThere)
{
  services->setClock(kMorning + 28);  // 11:59:58 UTC
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  Node* first = node("RefreshCountdown");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(runUntil([this, first] { return node("RefreshCountdown") != first; }, 60 * 5)) << "redrawn at 0";
  auto* shown = dynamic_cast<Label*>(node("RefreshCountdown"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getString(), GameController::formatClock(0));
  run(2.5f);
  EXPECT_EQ(static_cast<Label*>(node("RefreshCountdown"))->getString(), GameController::formatClock(0));
}

// A chest opens on a tap inside the rectangle of its "bound_01" size whose corner is 75 left of
// and 25 below the chest, not on one just outside it.
TEST_F(ExploreScreens, AChestOpensOnlyInsideItsHitArea)
{
  (void)explore()->applyServerTime(kMorning);
  endedSite(kRuins, std::to_string(kFox));
  auto* reward = PetExploreOverRewardLayer::create(*explore()->findRecord(kRuins));
  ASSERT_NE(reward, nullptr);
  scene->addChild(reward, 999);
  spine::SkeletonAnimation* chest = reward->boxChest();
  ASSERT_NE(chest, nullptr);
  const Size bound = chest->getAttachmentBoundingBox("bound_01").size;
  ASSERT_GT(bound.width, 4);
  const Vec2 corner(chest->getPositionX() - 75, chest->getPositionY() - 25);
  EXPECT_FALSE(reward->openAt(corner + Vec2(-2, 2)));
  EXPECT_FALSE(reward->openAt(corner + Vec2(bound.width + 2, 2)));
  EXPECT_TRUE(reward->openAt(corner + Vec2(bound.width - 2, 2)));
  EXPECT_FALSE(reward->hasBoxChest());
}

// The team screen closes on a tap off its area (557 x 950, 30 in from the frame's corner), and it
// closes by itself when the team's countdown runs out.
TEST_F(ExploreScreens, TheTeamScreenClosesOffItsAreaAndWhenTheTripEnds)
{
  const Size win = Director::getInstance()->getWinSize();
  ASSERT_NE(openBoard(), nullptr);
  for (const auto& [dx, closes] : std::vector<std::pair<float, bool>>{{-3, false}, {3, true}}) {
    SCOPED_TRACE(dx);
    ASSERT_TRUE(press("Site1000"));
    ASSERT_TRUE(runUntil([this] { return node("PetList") != nullptr; }));
    run(0.5f);
    auto* team = static_cast<PetExploreDetailsLayer*>(node("PetExploreDetailsLayer"));
    const Size frame = team->getFrame()->getContentSize();
    const Rect area(win.width / 2 - frame.width / 2 + 30, win.height / 2 - frame.height / 2 + 30, 557, 950);
    const Vec2 at(area.getMaxX() + dx, area.getMidY());
    driver.touchDown(at);
    driver.step();
    driver.touchUp(at);
    run(0.5f);
    EXPECT_EQ(node("PetExploreDetailsLayer") == nullptr, closes);
    if (Node* left = node("PetExploreDetailsLayer")) left->removeFromParent();
    driver.step(2);
  }
  // A team out for 3 more seconds: the screen shows the time left and goes when it runs out.
  ASSERT_TRUE(explore()->sendTeam(kLake, {kFox}, kMorning));
  PetExploreData* record = explore()->findRecord(kLake);
  record->end_time = std::to_string(kMorning + 3);
  ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*record)));
  closeAll();
  ASSERT_NE(openBoard(), nullptr);
  ASSERT_TRUE(press("Site1001"));
  ASSERT_TRUE(runUntil([this] { return node("TeamCountdown") != nullptr; }));
  EXPECT_EQ(node("AdventureButton"), nullptr) << "no button while the team is out";
  EXPECT_TRUE(runUntil([this] { return node("PetExploreDetailsLayer") == nullptr; }, 60 * 6)) << "the trip ended";
  // A team screen opened on a trip already over closes at its first answer.
  record = explore()->findRecord(kLake);
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->team_ids.empty());
  record->end_time = std::to_string(kMorning - 10);
  ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*record)));
  auto* late = PetExploreDetailsLayer::create(kLake);
  ASSERT_NE(late, nullptr);
  late->retain();
  scene->addChild(late, 999);
  ASSERT_TRUE(runUntil([] { return WebRequestFrame::requestsInFlight() == 0; }));
  driver.step(1);
  EXPECT_EQ(late->getParent(), nullptr);
  late->release();
}

// The box preview closes on a tap off its frame, not on one just inside it.
TEST_F(ExploreScreens, TheBoxPreviewClosesOnlyOnATapOffItsFrame)
{
  const Size win = Director::getInstance()->getWinSize();
  PetExploreData boxed;
  boxed.id = kRuins;
  boxed.box_id = std::to_string(kWoodBox);
  for (const auto& [dx, closes] : std::vector<std::pair<float, bool>>{{-3, false}, {3, true}}) {
    SCOPED_TRACE(dx);
    auto* preview = PetExploreBoxLayer::create(boxed);
    ASSERT_NE(preview, nullptr);
    scene->addChild(preview, 999);
    run(0.5f);
    const Size frame = preview->getFrame()->getContentSize();
    const Vec2 at(win.width / 2 + frame.width / 2 + dx, win.height / 2);
    driver.touchDown(at);
    driver.step();
    driver.touchUp(at);
    run(0.5f);
    EXPECT_EQ(node("PetExploreBoxLayer") == nullptr, closes);
    if (Node* left = node("PetExploreBoxLayer")) left->removeFromParent();
    driver.step(2);
  }
}

class ExploreLanguages : public ExploreScreens, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ExploreScreens::SetUp();
  }
  void TearDown() override
  {
    ExploreScreens::TearDown();
    LocalString::reset();
  }
  void save(const std::string& name)
  {
#ifdef VORN_TEST_OUTPUT
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    (void)driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name + "_" + GetParam().code + ".png");
#else
    (void)name;
#endif
  }
  AppDelegate _app;
};

TEST_P(ExploreLanguages, EveryExpeditionScreenPassesTheScreenCheck)
{
  // The lake holds the golden box: the board and the team screen show it.
  (void)explore()->applyServerTime(kMorning);
  PetExploreData* lake = explore()->findRecord(kLake);
  ASSERT_NE(lake, nullptr);
  lake->box_id = "1102";
  ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*lake)));
  PetExploreLayer* board = openBoard();
  ASSERT_NE(board, nullptr);
  run(0.5f);
  EXPECT_EQ(checkScreen(), "") << "board";
  save("board");
  ASSERT_TRUE(press("Site1001"));
  ASSERT_TRUE(runUntil([this] { return node("PetList") != nullptr; }));
  run(0.6f);
  EXPECT_EQ(checkScreen(), "") << "pet team";
  save("team");
  // A ticked pair puts the x2 badges beside the drop heading, the gold and the books.
  for (int petId : {kFox, kSpirit}) {
    auto* row = static_cast<PetInfoExploreCell*>(node("ExploreCell" + std::to_string(petId)));
    ASSERT_TRUE(row->tapBegan(row->convertToWorldSpace(Vec2(PetInfoExploreCell::kWidth / 2, PetInfoExploreCell::kHeight / 2))));
    row->tapEnded();
  }
  ASSERT_NE(node("DoubleBadge100"), nullptr);
  driver.step(2);
  EXPECT_EQ(checkScreen(), "") << "pet pair";
  save("team_pair");
  closeAll();

  // The overview opens over the board, whose sheet holds its frames.
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pet_explorer_examine.plist");
  if (auto* overview = PetExploreExamineLayer::create()) scene->addChild(overview, 999);
  run(0.5f);
  EXPECT_EQ(checkScreen(), "") << "buffs";
  save("buffs");
  closeAll();

  PetExploreData boxed;
  boxed.id = kRuins;
  boxed.box_id = "1102";
  if (auto* preview = PetExploreBoxLayer::create(boxed)) scene->addChild(preview, 999);
  run(1.0f);
  EXPECT_EQ(checkScreen(), "") << "box";
  save("box");
  closeAll();

  endedSite(kRuins, "101");
  if (auto* reward = PetExploreOverRewardLayer::create(*explore()->findRecord(kRuins))) scene->addChild(reward, 999);
  run(0.5f);
  EXPECT_EQ(checkScreen(), "") << "end reward";
  save("reward");
}

INSTANTIATE_TEST_SUITE_P(Languages, ExploreLanguages, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
