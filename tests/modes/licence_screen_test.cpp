// The season pass screen against the local services server, in every language: the first
// page waits for the server time (an ended season is reset first), reward cells claim their level,
// the paid cells stay locked until the purchase, the tasks tab plays a video task, the gift tab
// claims the gift, and an outside tap closes the screen.
#include "LicenceTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"
#include "../web/ServicesFixture.h"

#include "SandboxAdClient.h"
#include "app/AppDelegate.h"
#include "app/LicenceWiring.h"
#include "app/VideoWiring.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "modes/AdventureLicenseEquipCell.h"
#include "modes/AdventureLicenseLayer.h"
#include "modes/AdventureLicenseTaskCell.h"
#include "modes/AdventureRewardPreviewLayer.h"
#include "services/IronSourceViewController.h"
#include "services/UPManager.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

using namespace licencetest;
// Runs the season pass screen once per language against a local server with a set clock, and reads
// the outcome from the node tree, the manager and the database. The fixture sets the language,
// starts the server, aligns the clocks and puts up a scene; open() then answers the time request
// and lets the rows appear. Tests usually change the manager's fields, switch the tab to draw the
// page again and step some frames. Cells are looked up anew after such a change, because the page
// they belonged to may have been rebuilt.
USING_NS_CC;

namespace {

// The using-declaration makes the web fixture's check public here, so tests that derive from
// another fixture can call it.
struct WebSteps : web_test::WebFixture {
  using web_test::WebFixture::allAnswered;
};

// The currency amounts under root drawn over their own symbol (the gold of a reward shown as a coin
// picture with its amount), one line each; goods icons keep the count in their frame's corner.
std::string amountsOverTheirSymbols(Node* root)
{
  // Stays empty when nothing overlaps, so callers compare with an empty text and a failure prints
  // each offending amount.
  std::string faults;
  // Both boxes are taken to world space, because a label and its parent have different local
  // coordinates and scales.
  const auto worldBox = [](const Node* node) {
    return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
  };
  // A std::function rather than auto, since the lambda has to call itself for the children.
  std::function<void(Node*)> visit = [&](Node* node) {
    if (auto* amount = dynamic_cast<Label*>(node); amount && amount->getName() == "CountLabel") {
      Node* symbol = amount->getParent();
      if (dynamic_cast<Sprite*>(symbol)) {
        const Rect words = worldBox(amount);
        const Rect picture = worldBox(symbol);
        // The length shared on one axis, negative when the boxes stand apart: spans 0 to 50 and 40
        // to 90 give 10, while 0 to 50 and 60 to 90 give -10.
        const float across = std::min(words.getMaxX(), picture.getMaxX()) - std::max(words.getMinX(), picture.getMinX());
        const float down = std::min(words.getMaxY(), picture.getMaxY()) - std::max(words.getMinY(), picture.getMinY());
        // Boxes overlap only if they share length on both axes; up to one unit is let pass as
        // touching.
        if (across > 1 && down > 1) faults += "\n  '" + amount->getString() + "' over its symbol";
      }
    }
    for (Node* child : node->getChildren()) visit(child);
  };
  visit(root);
  return faults;
}

class LicenceScreen : public LicenceTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The language is chosen before the string table is reset, so texts read from here on belong
    // to this run's language.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    LicenceTest::SetUp();
    services = web_test::startTestServices();
    ASSERT_NE(services, nullptr);
    services->setClock(kStart);
    prompter = web_test::useWebServer(services->baseUrl());
    // The season check below judges by this clock, so both the clock and the server time have to
    // be set before it runs.
    licence()->setClock([] { return DataController::serverTimeForResets(); });
    DataController::setNetWorkTime(kStart);
    licence()->checkSeasonReset(false);
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.step(1);
  }
  void TearDown() override
  {
    EXPECT_TRUE(WebSteps::allAnswered());
    WebRequestController::getInstance()->reset();
    services->stop();
    LicenceTest::TearDown();
    // Reset once more, so the next test does not start with this language's texts.
    LocalString::reset();
  }
  AdventureLicenseLayer* open()
  {
    // The layer is in the scene at once, but its page comes only after the time request is
    // answered, and the 40 frames let the rows fill in. A function returning a value cannot use
    // ASSERT, so callers check the result for null themselves.
    LicenceWiring::openScreen();
    auto* screen = dynamic_cast<AdventureLicenseLayer*>(driver.findNode("AdventureLicenseLayer"));
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(WebSteps::allAnswered());
    driver.step(40);
    return screen;
  }
  template <class Cell>
  std::vector<Cell*> cells(AdventureLicenseLayer* screen)
  {
    std::vector<Cell*> found;
    // Before the server time arrives there is no list, which counts as no cells. Otherwise cells
    // sit two levels down: the container holds content nodes, and these hold the cells.
    if (!screen->getScrollView()) return found;
    for (Node* content : screen->getScrollView()->getContainer()->getChildren()) {
      for (Node* child : content->getChildren()) {
        if (auto* cell = dynamic_cast<Cell*>(child)) found.push_back(cell);
      }
    }
    return found;
  }
  // The cell of a level once its row has appeared (rows fill in one after another).
  AdventureLicenseEquipCell* rewardCell(AdventureLicenseLayer* screen, int level, bool paid)
  {
    // Searches again after every frame for up to 120 frames. A cell that never appears costs the
    // whole wait and gives null.
    for (int frame = 0; frame < 120; ++frame) {
      for (AdventureLicenseEquipCell* cell : cells<AdventureLicenseEquipCell>(screen)) {
        if (cell->getData()->level == level && cell->paidTrack() == paid) return cell;
      }
      driver.step(1);
    }
    return nullptr;
  }
  void tapCentre(Node* node)
  {
    const Size size = node->getContentSize();
    // The centre is computed in the node's own space and then converted, so the tap lands right
    // whatever the position or scale of its parents.
    driver.tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    driver.step(2);
  }
  void press(const std::string& name)
  {
    auto* item = dynamic_cast<MenuItem*>(driver.findNode(name));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(item, nullptr) << name;
    tapCentre(item);
    driver.step(20);
  }
  void closeRewardDialog()
  {
    Node* dialog = driver.findNode("RewardDialog");
    ASSERT_NE(dialog, nullptr) << "the rewards were shown";
    // Taken out of the scene directly, so a later search by name cannot find this old dialog.
    dialog->removeFromParent();
    driver.step(2);
  }

  AppDelegate app;
  Scene* scene = nullptr;
  // A new fixture object is built for each test, so each has its own server and no clock or fault
  // carries over.
  std::unique_ptr<services::ServicesServer> services;
  std::shared_ptr<web_test::RecordingPrompter> prompter;
};

TEST_P(LicenceScreen, TheFirstPageWaitsForTheServerTimeAndAnEndedSeasonIsResetBeforeIt)
{
  licence()->exp = 5000;
  // One second before the server's present, so the season has just ended. The field holds the
  // seconds as text.
  licence()->resetTime = std::to_string(kStart - 1);
  ASSERT_TRUE(licence()->save());
  // The open() helper is not used here, because it answers the time request and this test must
  // look at the screen before that.
  LicenceWiring::openScreen();
  auto* screen = dynamic_cast<AdventureLicenseLayer*>(driver.findNode("AdventureLicenseLayer"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getScrollView(), nullptr) << "nothing before the server answers";
  ASSERT_TRUE(WebSteps::allAnswered());
  driver.step(30);
  ASSERT_NE(screen->getScrollView(), nullptr);
  EXPECT_EQ(licence()->exp, 0) << "the ended season was reset first";
  // The new season runs its full length from the server's time, not from the old end.
  EXPECT_EQ(stored("resetTime"), std::to_string(kStart + kSeasonDays * kDay));
  auto* left = dynamic_cast<Label*>(driver.findNode("SeasonTimeLeft"));
  ASSERT_NE(left, nullptr);
  // Whole days, then the hours however few: at most two units.
  EXPECT_EQ(left->getString(),
            std::to_string(kSeasonDays) + LocalString::getLocalString("521178") + "0" + LocalString::getLocalString("521179"));
  EXPECT_EQ(screen->getShownTrack().fullSegments, 0);
  EXPECT_LT(screen->getShownTrack().barPercent, 0) << "no experience, no bar";
  // The title and the time left stand clear of the help button, even pressed: a quarter of a line
  // between them at least, so the words do not read as joined to the button.
  auto* help = driver.findNode("HelpButton");
  ASSERT_NE(help, nullptr);
  const auto box = [](Node* node) {
    return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
  };
  const Rect normal = box(help);
  // Growing to 1.1 about the centre adds half of the extra tenth on each side: a button 100 wide
  // reaches 5 further left and 5 further right.
  const float pressedGrowth = 0.05f;  // pressed at 1.1, about its centre
  Label* title = nullptr;
  for (Node* sibling : left->getParent()->getChildren()) {
    auto* label = dynamic_cast<Label*>(sibling);
    if (label && label->getString() == LocalString::getLocalString("521215")) title = label;
  }
  ASSERT_NE(title, nullptr);
  for (Label* label : {title, static_cast<Label*>(left)}) {
    const Rect words = box(label);
    const float margin = words.size.height / 4;
    Rect keepOff = normal;
    // The button's box is widened on every side by the growth and the margin. With a button 100
    // wide and a label 40 high, the margin is 10, the left edge moves by 15 and the width becomes
    // 130.
    keepOff.origin -= Vec2(normal.size.width * pressedGrowth + margin, normal.size.height * pressedGrowth + margin);
    keepOff.size = Size(normal.size.width * (1 + 2 * pressedGrowth) + 2 * margin,
                        normal.size.height * (1 + 2 * pressedGrowth) + 2 * margin);
    EXPECT_FALSE(words.intersectsRect(keepOff))
        << label->getString() << " at y " << words.getMaxY() << " touches the help button from y " << normal.getMinY();
  }
  test_support::checkShot(driver, "licence_rewards", GetParam().code);
}

TEST_P(LicenceScreen, AReachedCellClaimsItsLevelAndAPaidCellWaitsForTheUnlock)
{
  setBalances(0, 0, 0, 0);
  // The bar reads 50 percent for these 75, so a level takes 150 here: 375 in all reaches levels 1
  // and 2 and half of level 3.
  licence()->exp = kLevelExp * 2 + 75;
  ASSERT_TRUE(licence()->save());
  AdventureLicenseLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  // Two rows reached, the third half way: two full segments, the bar at half of its row.
  EXPECT_EQ(screen->getShownTrack().fullSegments, 2);
  EXPECT_FLOAT_EQ(screen->getShownTrack().barPercent, 50.0f);
  AdventureLicenseEquipCell* paid = rewardCell(screen, 1, true);
  ASSERT_NE(paid, nullptr);
  EXPECT_TRUE(paid->showsLock());
  EXPECT_FALSE(paid->receivable());
  tapCentre(paid->getBackground());
  EXPECT_EQ(driver.findNode("RewardDialog"), nullptr) << "a locked paid cell offers nothing";
  ASSERT_NE(rewardCell(screen, 3, false), nullptr);
  EXPECT_FALSE(rewardCell(screen, 3, false)->receivable()) << "not reached";
  test_support::checkShot(driver, "licence_cells", GetParam().code);
  EXPECT_EQ(amountsOverTheirSymbols(screen), "");

  AdventureLicenseEquipCell* first = rewardCell(screen, 1, false);
  ASSERT_TRUE(first && first->receivable());
  tapCentre(first->getBackground());
  closeRewardDialog();
  EXPECT_EQ(storedGold(), normalGold(1));
  // The claim rebuilds the page, so the cell pointers taken above are not used again and each
  // check looks its cell up anew.
  driver.step(40);
  ASSERT_NE(rewardCell(screen, 1, false), nullptr) << "the page was rebuilt";
  EXPECT_FALSE(rewardCell(screen, 1, false)->receivable());
  EXPECT_TRUE(rewardCell(screen, 1, false)->getData()->received);

  // Sets the unlock directly, without a purchase. Switching to the tab already shown then draws it
  // again from the new state.
  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  screen->switchTab(AdventureLicenseLayer::kRewards);
  driver.step(40);
  EXPECT_FALSE(screen->getUnlockMenu()->isVisible());
  EXPECT_FLOAT_EQ(screen->getReceiveAllMenu()->getPositionX(), Director::getInstance()->getWinSize().width / 2)
      << "half the window's width, on the panel";
  ASSERT_NE(rewardCell(screen, 2, true), nullptr);
  ASSERT_TRUE(rewardCell(screen, 2, true)->receivable());
  press("ReceiveAllButton");
  closeRewardDialog();
  // Level 1's normal gold was claimed before and must not be paid twice: the button adds the
  // normal reward of level 2 and the paid ones of levels 1 and 2.
  EXPECT_EQ(storedGold(), normalGold(1) + normalGold(2));
  EXPECT_EQ(storedDiamonds(), 2 * kPaidDiamonds);

  // Exactly a level's experience reaches it; one short of the next does not.
  licence()->exp = kLevelExp * 3;
  ASSERT_TRUE(licence()->save());
  screen->switchTab(AdventureLicenseLayer::kRewards);
  driver.step(40);
  ASSERT_NE(rewardCell(screen, 3, false), nullptr);
  // Makes sure the row's own threshold is the value set above, or the boundary check after it
  // would prove nothing.
  ASSERT_EQ(rewardCell(screen, 3, false)->getData()->exp, kLevelExp * 3);
  EXPECT_TRUE(rewardCell(screen, 3, false)->receivable()) << "at its level's experience";
  ASSERT_NE(rewardCell(screen, 4, false), nullptr);
  EXPECT_FALSE(rewardCell(screen, 4, false)->receivable());
}

TEST_P(LicenceScreen, AVideoTaskAdvancesAfterAWatchedVideoAndACompleteTaskPaysItsExperience)
{
  // The day's video counts are the ad front's: each language plays on its own server day.
  const auto* language = std::find_if(std::begin(test_support::kAllLanguages), std::end(test_support::kAllLanguages),
                                      [](const test_support::TestLanguage& each) { return std::string(each.code) == GetParam().code; });
  // The language's index is its offset in days: the first plays on kStart, the third two days
  // later. Server and client are both moved to that day before the screen opens.
  const long long day = kStart + (language - std::begin(test_support::kAllLanguages)) * kDay;
  services->setClock(day);
  DataController::setNetWorkTime(day);
  // This client lives on the stack while two long-lived managers point to it, so both pointers are
  // cleared at the end of the test.
  SandboxAdClient sandbox(SandboxAdClient::Mode::kAtOnce);
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&sandbox);
  network->viewDidLoad();
  // Simplified Chinese asks the mediation placements of the same sandbox.
  UPManager::getInstance()->setMediationClient(&sandbox);
  // Every placement has an ad ready before the first tap.
  for (int placement = 0; placement < UPManager::kPlacementCount; ++placement) {
    sandbox.load(UPManager::getInstance()->placementId(placement));
  }
  VideoWiring::install();
  AdventureLicenseLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  press("TaskTab");
  ASSERT_EQ(screen->getCurrentTab(), AdventureLicenseLayer::kTasks);
  std::vector<AdventureLicenseTaskCell*> shown = cells<AdventureLicenseTaskCell>(screen);
  ASSERT_FALSE(shown.empty());
  test_support::checkShot(driver, "licence_tasks", GetParam().code);
  AdventureLicenseTaskData* video = taskOfKind(AdventureLicenseManager::kTaskVideo);
  ASSERT_NE(video, nullptr);
  const int num = video->num;
  const int exp = video->exp;
  for (int watched = 1; watched <= num; ++watched) {
    SCOPED_TRACE(watched);
    // The list is read again in each round, and the video task is expected to stay at its front
    // until it is received.
    shown = cells<AdventureLicenseTaskCell>(screen);
    ASSERT_NE(shown.front()->getButton(), nullptr) << "the video task leads the open ones";
    tapCentre(shown.front()->getButton());
    // Both networks are loaded again after the tap, so the next round has a video to play.
    network->loadAds();
    for (int placement = 0; placement < UPManager::kPlacementCount; ++placement) {
      sandbox.load(UPManager::getInstance()->placementId(placement));
    }
    driver.step(20);
    EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskVideo)->progress, watched);
  }
  shown = cells<AdventureLicenseTaskCell>(screen);
  ASSERT_NE(shown.front()->getButton(), nullptr) << "complete: the receive button";
  tapCentre(shown.front()->getButton());
  driver.step(20);
  // An exact sum, not a gain: the season starts without experience, and watching the videos alone
  // must add none.
  EXPECT_EQ(licence()->exp, exp);
  EXPECT_TRUE(taskOfKind(AdventureLicenseManager::kTaskVideo)->received);
  shown = cells<AdventureLicenseTaskCell>(screen);
  EXPECT_EQ(shown.back()->getButton(), nullptr) << "the received task sinks to the end";
  EXPECT_NE(shown.back()->getBanner()->getChildByName("CompleteStamp"), nullptr);
  // A received counted task whose progress ran past its target reads target over target.
  AdventureLicenseTaskData* counted = nullptr;
  // Takes the first counted kind that is among the current tasks, since no particular kind is
  // assumed to be there.
  for (int kind = AdventureLicenseManager::kTaskGoldSpent; kind <= AdventureLicenseManager::kTaskSpinner && !counted; ++kind) {
    counted = taskOfKind(kind);
  }
  ASSERT_NE(counted, nullptr);
  // Counts the labels with exactly this text over all task banners. Another task may show the same
  // numbers, so the test compares the count before and after instead of expecting one.
  const auto countsReading = [&](const std::string& text) {
    int found = 0;
    for (AdventureLicenseTaskCell* cell : cells<AdventureLicenseTaskCell>(screen)) {
      for (Node* child : cell->getBanner()->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child); label && label->getString() == text) ++found;
      }
    }
    return found;
  };
  const std::string full = std::to_string(counted->num) + "/" + std::to_string(counted->num);
  // For a target of 3 the progress is set to 10: the banner must read 3/3, and 10/3 must not
  // appear.
  const std::string over = std::to_string(counted->num + 7) + "/" + std::to_string(counted->num);
  const int fullBefore = countsReading(full);
  counted->progress = counted->num + 7;
  counted->received = true;
  // The fields were changed behind the manager's back, so the refresh event is sent by hand to
  // make the open list draw them.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AdventureLicenseManager::kRefreshEvent);
  driver.step(2);
  EXPECT_EQ(countsReading(full), fullBefore + 1);
  EXPECT_EQ(countsReading(over), 0);
  network->setClient(nullptr);
  UPManager::getInstance()->setMediationClient(nullptr);
}

TEST_P(LicenceScreen, TheGiftTabUnlocksWithThePaidTrackAndClaimsTheGiftOnce)
{
  setBalances(0, 0, 0, 0);
  AdventureLicenseLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  press("GiftTab");
  ASSERT_NE(screen->getGiftNode(), nullptr);
  EXPECT_NE(driver.findNode("GiftUnlockButton"), nullptr);
  // The contents note stands between its two split lines, clear of both, in every language.
  const auto worldBox = [](const Node* node) {
    return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
  };
  Node* note = driver.findNode("GiftContentsNote");
  ASSERT_NE(note, nullptr);
  // Counted so that the loop cannot pass by finding no split line at all.
  int lines = 0;
  for (Node* child : note->getParent()->getChildren()) {
    if (child->getName() != "GiftSplitLine") continue;
    ++lines;
    // Rectangles that merely share an edge already count as intersecting, so a real gap is needed.
    EXPECT_FALSE(worldBox(child).intersectsRect(worldBox(note))) << "a split line touches the note";
  }
  EXPECT_EQ(lines, 2);
  test_support::checkShot(driver, "licence_gift", GetParam().code);
  EXPECT_EQ(amountsOverTheirSymbols(screen), "");
  press("GiftUnlockButton");
  auto* preview = dynamic_cast<AdventureRewardPreviewLayer*>(driver.findNode("AdventureRewardPreviewLayer"));
  ASSERT_NE(preview, nullptr);
  driver.step(60);
  test_support::checkShot(driver, "licence_preview", GetParam().code);
  EXPECT_EQ(amountsOverTheirSymbols(preview), "");
  // Held across the tap that removes the preview, so its parent can still be read; released right
  // after.
  preview->retain();
  driver.tap(Vec2(5, 5));
  driver.step(2);
  EXPECT_EQ(preview->getParent(), nullptr) << "an outside tap closes the preview";
  preview->release();

  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  // Draws the gift tab again, so that it offers the receive button in place of the unlock button
  // pressed before.
  screen->switchTab(AdventureLicenseLayer::kGift);
  driver.step(10);
  ASSERT_TRUE(gift()->unlocked);
  press("GiftReceiveButton");
  closeRewardDialog();
  EXPECT_EQ(storedDiamonds(), 200);
  EXPECT_NE(driver.findNode("GiftReceivedNote"), nullptr);

  screen->retain();
  // The tap inside comes first, because the one outside closes the screen and would leave nothing
  // to test.
  driver.tap(Vec2(screen->getPanel()->getPositionX(), 500));
  driver.step(2);
  EXPECT_NE(screen->getParent(), nullptr) << "inside the panel's area";
  driver.tap(Vec2(3, 3));
  driver.step(2);
  EXPECT_EQ(screen->getParent(), nullptr) << "an outside tap closes the screen";
  screen->release();
}

// A level whose normal rewards are empty shows only its paid cell; the list's top frame is a picture
// file of its own over the list.
TEST_P(LicenceScreen, ALevelWithoutNormalRewardsShowsOnlyItsPaidCell)
{
  // Emptied before the screen opens, since the rows are built from these records.
  for (const auto& record : licence()->normalLevels) {
    if (record->level == 2) record->rewards.clear();
  }
  AdventureLicenseLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  // Waiting for level 3 first shows that the rows have got past level 2, so a missing cell there
  // was left out and is not merely late.
  ASSERT_NE(rewardCell(screen, 3, false), nullptr) << "the rows after it fill in";
  EXPECT_NE(rewardCell(screen, 2, true), nullptr);
  EXPECT_NE(rewardCell(screen, 1, false), nullptr);
  EXPECT_EQ(rewardCell(screen, 2, false), nullptr);
  auto* frame = dynamic_cast<Sprite*>(driver.findNode("LicenceListFrame"));
  ASSERT_NE(frame, nullptr);
  // The texture cache gives the same object for the same file, so comparing pointers proves that
  // the frame uses this picture and not a part of an atlas.
  EXPECT_EQ(frame->getTexture(), Director::getInstance()->getTextureCache()->addImage("ui_license_up.png"));
  EXPECT_EQ(frame->getPosition(), Vec2(7, 72));
  EXPECT_EQ(frame->getLocalZOrder(), 9);
}

TEST_P(LicenceScreen, TheBackKeyClosesTheLicence)
{
  AdventureLicenseLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  // The back key removes the screen from the scene; the extra reference lets its parent be checked
  // afterwards.
  screen->retain();
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_EQ(screen->getParent(), nullptr);
  screen->release();
}

// The gift tab stands its pet, idling, over the pet's name: the little drake, or the jade drake for
// the gift of key 2.
TEST_P(LicenceScreen, TheGiftTabStandsItsPetOverItsName)
{
  AdventureLicenseLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  for (const auto& [key, nameText] : {std::pair{1, "906011"}, std::pair{2, "906012"}}) {
    SCOPED_TRACE(key);
    // The key is changed in memory and the tab switched again, so one open screen shows both pets
    // in turn.
    gift()->giftKey = key;
    screen->switchTab(AdventureLicenseLayer::kGift);
    driver.step(10);
    ASSERT_NE(screen->getGiftNode(), nullptr);
    auto* pet = dynamic_cast<spine::SkeletonAnimation*>(driver.findNode("GiftPet"));
    ASSERT_NE(pet, nullptr) << "the gift's pet is drawn";
    EXPECT_FLOAT_EQ(pet->getScale(), 1.2f);
    // Without a running animation track 0 has no entry, so this is checked before the name is read
    // through it.
    ASSERT_NE(pet->getCurrent(0), nullptr);
    EXPECT_EQ(std::string(pet->getCurrent(0)->animation->name), "idle1");
    // A new pet's skin in use is its normal one.
    ASSERT_NE(pet->getSkeleton()->skin, nullptr);
    EXPECT_EQ(std::string(pet->getSkeleton()->skin->name), "normal");
    // A box with width shows that the skeleton has parts to draw under this skin, not only that
    // the node exists.
    EXPECT_GT(pet->getBoundingBox().size.width, 0.0f);
    const std::string name = LocalString::getLocalString(nameText);
    ASSERT_FALSE(name.empty());
    bool named = false;
    for (Node* child : pet->getParent()->getChildren()) {
      auto* label = dynamic_cast<Label*>(child);
      named = named || (label && label->getString() == name);
    }
    EXPECT_TRUE(named) << "the pet's name stands beside its figure";
  }
}

TEST_P(LicenceScreen, WithoutTheServerTimeThePageStaysEmptyAndSaysSo)
{
  // Set before the screen opens, so its time request already meets the error.
  services->addFault({services::FaultMode::HttpError, "", 503, -1});
  LicenceWiring::openScreen();
  auto* screen = dynamic_cast<AdventureLicenseLayer*>(driver.findNode("AdventureLicenseLayer"));
  ASSERT_NE(screen, nullptr);
  // An error reply counts as an answer too, so what follows tests a refused request and not one
  // still under way.
  ASSERT_TRUE(WebSteps::allAnswered());
  driver.step(10);
  EXPECT_EQ(screen->getScrollView(), nullptr);
  bool dialog = false;
  // The dialog is looked for among the scene's children, beside the licence screen and not inside
  // it.
  for (Node* child : scene->getChildren()) dialog = dialog || dynamic_cast<TipsLayer*>(child);
  EXPECT_TRUE(dialog) << "the time server's dialog";
  services->clearFaults();
}

// Each test runs for every entry of the language table. The language code is passed with each
// picture check, and the video test takes its day from the entry's index, so an added entry gets a
// day of its own.
INSTANTIATE_TEST_SUITE_P(Languages, LicenceScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace
