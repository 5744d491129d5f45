// Character creation: the face part selectors, the name rules and what starting writes.
#include "app/GameWiring.h"
#include "services/PublisherPlayerCheck.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "hero/CreateCharacter.h"
#include "hero/CreateCharacterCell.h"
#include "hero/HeroManager.h"
#include "hero/NewGameTables.h"
#include "quests/NotesTaskManager.h"
#include "state/GameController.h"
#include "data/Filter.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "../support/FreshGameTables.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"
#include "../support/TestLanguages.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Checks character creation from a single selector cell up to the start of a new game. The main
// fixture opens fresh tables, resets the created flag and the stored name, seeds the random source
// and puts a screen on a running scene; two derived fixtures switch the locale before that and
// back after it. Some tests call the screen's edit, roll and start methods directly, others go
// through taps and SDL events, and the results are read from the nodes, the database and the
// shared controllers. The sound listener and the publisher check outlive a test, so whoever sets
// one clears it again.
USING_NS_CC;

namespace {

TEST(CreateCharacterCell, ArrowsWrapAtBothEndsAndCallBackWithTheZeroBasedPosition)
{
  cocos2d::testing::TestDriver driver;
  AppDelegate::setResourceSearchPaths();
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_mainCreateCharacter.plist");
  const std::string hair = LocalString::getLocalString("521032");
  struct Press {
    int count;
    int startIndex;
    bool right;
    int position;  // 1-based, after the press
  };
  // The start index is zero-based and the caption one-based. {5, 0, false, 5} starts on caption 1,
  // steps left past the beginning to caption 5 and reports index 4. With a single part both arrows
  // come back to 1 and still call back.
  const Press presses[] = {{5, 0, false, 5}, {5, 4, true, 1}, {5, 2, true, 4}, {5, 2, false, 2}, {1, 0, false, 1}, {1, 0, true, 1}};
  for (const Press& press : presses) {
    // The cell is never added to a node. It stays alive on the autorelease pool, which is not
    // drained here because the test takes no frame step.
    CreateCharacterCell* cell = CreateCharacterCell::create(press.count, CreateCharacterCell::kHair);
    ASSERT_NE(cell, nullptr);
    std::vector<std::pair<int, int>> calls;
    cell->setClickCallback([&calls](int type, int index) { calls.emplace_back(type, index); });
    cell->refreshWithIndex(press.startIndex);
    EXPECT_EQ(cell->getCaption()->getString(), hair + " " + std::to_string(press.startIndex + 1));
    EXPECT_TRUE(calls.empty()) << "a refresh does not call back";
    if (press.right) cell->onRight();
    else cell->onLeft();
    const std::string where = std::to_string(press.count) + "/" + std::to_string(press.startIndex) + (press.right ? " right" : " left");
    EXPECT_EQ(cell->getCaption()->getString(), hair + " " + std::to_string(press.position)) << where;
    ASSERT_EQ(calls.size(), 1u) << where;
    EXPECT_EQ(calls[0], std::make_pair(CreateCharacterCell::kHair, press.position - 1)) << where;
  }
  EXPECT_EQ(CreateCharacterCell::create(3, CreateCharacterCell::kEyes)->getCaption()->getString(),
            LocalString::getLocalString("521033") + " 1");
}

// The creation cell's arrows stand just outside its banner, the left one mirrored; a pressed arrow
// grows to 1.5; every press clicks, a refused one of the face change too.
TEST(CreateCharacterCell, ArrowsFlankTheBannerAndEveryPressClicks)
{
  cocos2d::testing::TestDriver driver;
  AppDelegate::setResourceSearchPaths();
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_mainCreateCharacter.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_facechange_btn.plist");
  // Static, so that the lambda can reach it without a capture. It keeps its contents if the test
  // is repeated in one run, hence the clear.
  static std::vector<int> sounds;
  sounds.clear();
  SoundController::setRequestListener([](int sound) { sounds.push_back(sound); });
  CreateCharacterCell* cell = CreateCharacterCell::create(4, CreateCharacterCell::kEyes);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->getContentSize(), Size(200, 60));
  Sprite* banner = nullptr;
  std::vector<Menu*> menus;
  for (Node* child : cell->getChildren()) {
    // A Label is a Node but not a Sprite, so the caption cannot be mistaken for the banner.
    if (auto* sprite = dynamic_cast<Sprite*>(child)) banner = sprite;
    if (auto* menu = dynamic_cast<Menu*>(child)) menus.push_back(menu);
  }
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->getPosition(), Vec2::ZERO);
  // The caption: centred 3 below the banner's middle, dark brown at 0.65 in a 118 x 46 box.
  Label* caption = cell->getCaption();
  EXPECT_EQ(caption->getPosition(), Vec2(0, -3));
  EXPECT_EQ(caption->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(caption->getColor(), Color3B(49, 37, 0));
  EXPECT_FLOAT_EQ(caption->getScale(), 0.65f);
  EXPECT_EQ(caption->getDimensions(), Size(118, 46));
  EXPECT_EQ(caption->getHorizontalAlignment(), TextHAlignment::CENTER);
  ASSERT_EQ(menus.size(), 2u);
  // The banner is centred on the cell's origin, so its edges lie at plus and minus half its width,
  // and each arrow's centre is half an arrow further out. A 120 wide banner with 40 wide arrows
  // puts them at -80 and 80.
  const float edge = banner->getContentSize().width / 2;
  for (size_t i = 0; i < 2; ++i) {
    auto* arrow = dynamic_cast<MenuItemSprite*>(menus[i]->getChildren().at(0));
    ASSERT_NE(arrow, nullptr);
    const float half = arrow->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(menus[i]->getPositionX(), i == 0 ? -edge - half : edge + half) << i;
    EXPECT_EQ(menus[i]->getLocalZOrder(), 2);
    EXPECT_EQ(dynamic_cast<Sprite*>(arrow->getNormalImage())->isFlippedX(), i == 0) << "only the left arrow is mirrored";
    EXPECT_FLOAT_EQ(arrow->getSelectedImage()->getScale(), 1.5f);
  }
  cell->onLeft();
  cell->onRight();
  // With one part the face change refuses the step, yet the press still has to add the third click
  // to the list below.
  PayFaceChangeCell* lone = PayFaceChangeCell::create(1, CreateCharacterCell::kHair);
  ASSERT_NE(lone, nullptr);
  lone->onRight();
  EXPECT_EQ(sounds, (std::vector<int>{140, 140, 140}));
  SoundController::setRequestListener(nullptr);
}

// The face change's selector: no banner, its arrows half an arrow right of -110 and 40; a race
// with one part or none floats tip 521262 and leaves the position and the owner alone.
TEST(PayFaceChangeCell, OnePartOrNoneIsRefusedWithATipAndMorePartsStepAsOnTheCreationScreen)
{
  cocos2d::testing::TestDriver driver;
  AppDelegate::setResourceSearchPaths();
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_mainCreateCharacter.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_facechange_btn.plist");
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  driver.step();
  const std::string tip = LocalString::getLocalString("521262");
  // Both counts take the refusal path: with no part there is nothing to show, with one there is
  // nothing to step to. The position stays 1 in either case.
  for (int count : {0, 1}) {
    PayFaceChangeCell* cell = PayFaceChangeCell::create(count, CreateCharacterCell::kMouth);
    ASSERT_NE(cell, nullptr);
    scene->addChild(cell);
    std::vector<std::pair<int, int>> calls;
    cell->setClickCallback([&calls](int type, int index) { calls.emplace_back(type, index); });
    cell->onRight();
    cell->onLeft();
    EXPECT_EQ(cell->getPosition1(), 1) << count;
    EXPECT_TRUE(calls.empty()) << count;
    Node* floating = scene->getChildByName(TipsFlutterManager::kNodeName);
    ASSERT_NE(floating, nullptr) << count;
    bool shown = false;
    // The search calls itself for the children, so it needs a named std::function captured by
    // reference; a plain auto lambda could not refer to itself this way.
    std::function<void(Node*)> find = [&](Node* node) {
      if (auto* label = dynamic_cast<Label*>(node); label && label->getString() == tip) shown = true;
      for (Node* child : node->getChildren()) find(child);
    };
    find(floating);
    EXPECT_TRUE(shown) << count;
    // Removed so the next round has to float a tip of its own, and so the check further down that
    // two parts float none starts from a scene without one.
    floating->removeFromParent();
    cell->removeFromParent();
  }
  PayFaceChangeCell* cell = PayFaceChangeCell::create(2, CreateCharacterCell::kHair);
  std::vector<std::pair<int, int>> calls;
  cell->setClickCallback([&calls](int type, int index) { calls.emplace_back(type, index); });
  // From position 1 of two, the first step left wraps to position 2 and reports index 1; the
  // second goes back to position 1 and reports index 0.
  cell->onLeft();
  cell->onLeft();
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{CreateCharacterCell::kHair, 1}, {CreateCharacterCell::kHair, 0}}));
  EXPECT_EQ(scene->getChildByName(TipsFlutterManager::kNodeName), nullptr);
  std::vector<float> arrows;
  for (Node* child : cell->getChildren()) {
    EXPECT_EQ(dynamic_cast<Sprite*>(child), nullptr) << "no banner";
    if (auto* menu = dynamic_cast<Menu*>(child)) {
      // The menu stands at the arrow's centre, so taking off half the arrow's width gives back the
      // bare offsets -110 and 40.
      const float half = menu->getChildren().at(0)->getContentSize().width / 2;
      arrows.push_back(menu->getPositionX() - half);
    }
  }
  EXPECT_EQ(arrows, (std::vector<float>{-110, 40}));
}

TEST(CreateCharacter, NameWidthCountsTwoForAsciiAndThreeForAWideCharacter)
{
  const std::string fifteen(15, 'a');
  const std::string tenWide = "勇敢的风暴狼勇敢的风";
  // Fifteen letters and ten wide characters both come to 30, the width the edit test further down
  // still accepts. A sixteenth letter makes 32, which it refuses. The mixed name is 3 + 2 = 5.
  const std::pair<std::string, int> names[] = {{"", 0}, {fifteen, 30}, {fifteen + "b", 32}, {tenWide, 30}, {"狼a", 5}};
  for (const auto& [name, width] : names) EXPECT_EQ(CreateCharacter::getNameWidth(name), width) << name;
  EXPECT_TRUE(CreateCharacter::isAllSpaces("   "));
  EXPECT_TRUE(CreateCharacter::isAllSpaces(""));
  EXPECT_FALSE(CreateCharacter::isAllSpaces(" a "));
}

// The name stands on the field's grey stone backing: along the field's lower band the picture's warmth
// (red less blue) differs from the brown banner's just below the field, at nearly every point left of the dice.
void expectTheNameStandsOnItsBacking(cocos2d::testing::TestDriver& driver, Node* field)
{
  ASSERT_NE(field, nullptr);
  driver.step(2);
  const Vec2 centre = field->getParent()->convertToWorldSpace(field->getPosition());
  int points = 0, apart = 0;
  // From -165 to 130 in steps of 5 gives 60 points, and more than 80 percent must differ, so at
  // least 49 of them. The slack allows for points where a glyph or an ornament happens to match
  // the banner.
  for (float dx = -165; dx <= 130; dx += 5) {
    const Color4B inside = driver.readPixel(centre + Vec2(dx, -21));
    const Color4B outside = driver.readPixel(centre + Vec2(dx, -36));
    ++points;
    // The channels are bytes but the subtraction is done in int, so a bluish pixel gives a
    // negative warmth instead of wrapping. A grey (120, 120, 115) has warmth 5 and a brown (140,
    // 100, 60) has 80; they are 75 apart and the point counts.
    apart += std::abs((inside.r - inside.b) - (outside.r - outside.b)) >= 20;
  }
  EXPECT_GT(apart * 10, points * 8) << "only " << apart << " of " << points << " points of the field stand out of the banner";
}

// Gives each test an open creation screen on a running scene, two frames old. The created flag and
// the player's name live outside the fixture, so they are reset before the screen is made.
class CreateCharacterTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    GameWiring::install();
    // Earlier cases of the same run may have created a character.
    GameController::getInstance()->setIsCreateCharacter(false);
    DataController::setKTPlayUserNickName("");
    // A fixed seed makes whatever the screen draws from RandomSource repeat from run to run.
    RandomSource::getInstance()->seed(7);
    scene = Scene::create();
    driver.runWithScene(scene);
    // Read before the screen exists: the default name takes its digits from the clock, and this is
    // the lower bound they are compared with.
    openedAt = MyUtil::getCurrentTimeLong();
    screen = CreateCharacter::create();
    ASSERT_NE(screen, nullptr);
    // A successful start takes the screen off the scene. This reference keeps it valid for the
    // checks that follow, until TearDown releases it.
    screen->retain();
    scene->addChild(screen, 999);
    // The preview hero is not there at once after create(); these frames let it arrive before a
    // test looks at it.
    driver.step(2);
  }
  void TearDown() override { screen->release(); }

  // The argument is pasted in after "from", so it may carry a condition, as in "table_Task where
  // _taskStatus = 0". A count on an existing table gives one row even when the table is empty, so
  // no row at all means the query failed, for instance on a missing table, and that is reported as
  // -1.
  static int rows(const std::string& table)
  {
    const auto found = DataController::selectExc({"select count(*) as n from " + table, {}}, "VornMaster.db");
    return found.empty() ? -1 : std::stoi(found.front().at("n"));
  }
  ui::EditBox* field() const { return dynamic_cast<ui::EditBox*>(screen->getChildByName("NameField")); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  CreateCharacter* screen = nullptr;
  long long openedAt = 0;
};

// The screen opens over a blurred snapshot of what was shown before it, the way up it was shown.
TEST(CreateCharacterSnapshot, TheBlurredSnapshotShowsTheScreenBeneathTheRightWayUp)
{
  // This test does not use the fixture, because the coloured scene has to be on display before the
  // screen is created.
  openFreshGameTables();
  GameWiring::install();
  cocos2d::testing::TestDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  const Size win = Director::getInstance()->getWinSize();
  // Red above, blue below: a snapshot read back without its flip swaps them.
  LayerColor* top = LayerColor::create(Color4B::RED, win.width, win.height / 2);
  top->setPosition(0, win.height / 2);
  scene->addChild(top);
  scene->addChild(LayerColor::create(Color4B::BLUE, win.width, win.height / 2));
  // The colours must have been drawn before create() takes its snapshot.
  driver.step(2);
  CreateCharacter* screen = CreateCharacter::create();
  ASSERT_NE(screen, nullptr);
  top->setVisible(false);  // from here on only the snapshot can show red
  scene->addChild(screen, 999);
  // Everything else on the screen is hidden, so that buttons and panels cannot cover the points
  // read below.
  for (Node* child : screen->getChildren()) child->setVisible(child->getName() == "BlurredSnapshot");
  driver.step(2);
  for (const float x : {0.1f, 0.5f, 0.9f}) {
    // The points lie well inside the two halves, away from the middle where the blur mixes red and
    // blue. The limits of 200 and 50 leave room for small changes of colour.
    const Color4B above = driver.readPixel(Vec2(win.width * x, win.height * 0.85f));
    const Color4B below = driver.readPixel(Vec2(win.width * x, win.height * 0.15f));
    EXPECT_GT(above.r, 200) << x;
    EXPECT_LT(above.b, 50) << x;
    EXPECT_GT(below.b, 200) << x;
    EXPECT_LT(below.r, 50) << x;
  }
}

// Hand-made part and name lists: an item that is no four-digit part number (or no text id) is left
// out of its list by name, and the items after it stay in order.
TEST(CreateCharacterLists, ItemsOutOfRangeAreLeftOutByName)
{
  test_support::HostileTables hostile("hostile_faces");
  test_support::LogCapture log;
  using Lists = std::vector<std::vector<std::string>>;
  // The result has one list for each requested row, in the order asked. With item1 and item2
  // refused the eyes close up to 1001 and 1003, and the mouth, whose only item is refused, keeps
  // its place as an empty list, so the hair is still the third.
  EXPECT_EQ(CreateCharacter::loadPartLists({"eyes", "mouth", "hair"}, "face.plist", CreateCharacter::kPartRange),
            (Lists{{"1001", "1003"}, {}, {"2983"}}));
  EXPECT_EQ(CreateCharacter::loadPartLists({"adj1", "adj2", "name"}, "playerNames.plist", CreateCharacter::kWordRange),
            (Lists{{"521301"}, {"521320"}, {}}));
  // There are two kinds of refusal. 2147483647 still fits an int and fails by its range, while
  // "1e9" is refused for its spelling and not read as a number. Each message names the file, the
  // row and the key, so the bad entry can be found.
  for (const char* refused : {"face.plist, row eyes, key item1: -5 is outside 1..9999",
                              "face.plist, row eyes, key item2: \"eyes\" is not a whole number",
                              "face.plist, row mouth, key item0: 2147483647 is outside 1..9999",
                              "playerNames.plist, row adj1, key item0: 0 is outside 1..99999999",
                              "playerNames.plist, row name, key item0: \"1e9\" is not a whole number"}) {
    EXPECT_TRUE(log.contains(std::string("table ") + refused)) << refused;
  }
}

// The selectors, the preview and the part lists must agree at any time: right after opening, after
// each roll and after a single step of one selector.
TEST_F(CreateCharacterTest, OpensWithAnIdNameAndARandomFaceTheSelectorsShow)
{
  ASSERT_NE(field(), nullptr);
  const std::string name = field()->getText();
  ASSERT_EQ(name.size(), 10u) << name;
  EXPECT_EQ(name.substr(0, 2), "ID");
  EXPECT_EQ(name.find_first_not_of("0123456789", 2), std::string::npos) << name;
  // The digits are the clock's last eight, drawn while the screen opened.
  const long long digits = std::stoll(name.substr(2));
  // The remainder keeps the last eight digits: a clock of 1234567890123 gives 67890123. Leading
  // zeros that fill the name up to eight digits vanish in stoll and in the remainder alike, so the
  // numbers still compare.
  EXPECT_GE(digits, openedAt % 100000000LL) << name;
  EXPECT_LE(digits, MyUtil::getCurrentTimeLong() % 100000000LL) << name;
  EXPECT_EQ(std::string(field()->getPlaceHolder()), "Name:");
  ASSERT_NE(screen->getHero(), nullptr) << "the preview comes right after opening";
  ASSERT_EQ(screen->getCells().size(), 3u);
  const ValueMap faces = FileUtils::getInstance()->getValueMapFromFile("face.plist");
  // Each selector shows the 1-based position of the part the preview wears.
  const struct {
    const char* key;
    int part;
  } shown[] = {{"hair", screen->hairPart()}, {"eyes", screen->eyePart()}, {"mouth", screen->mouthPart()}};
  for (int i = 0; i < 3; ++i) {
    const ValueMap& list = faces.at(shown[i].key).asValueMap();
    const int position = screen->getCells()[static_cast<size_t>(i)]->getPosition1();
    // Positions count from 1 and the list's keys from item0, so position 3 stands for item2.
    EXPECT_EQ(list.at("item" + std::to_string(position - 1)).asInt(), shown[i].part) << shown[i].key;
  }
  // Each later roll too, whichever parts it draws.
  for (int roll = 0; roll < 8; ++roll) {
    // One matching roll could be luck, for example if the selectors stayed at position 1 and the
    // first parts were drawn. Eight more rolls make that unlikely.
    screen->randomFace();
    // Built anew for each roll, because the array above holds copies of the first face's part
    // numbers.
    const std::pair<const char*, int> worn[] = {{"hair", screen->hairPart()}, {"eyes", screen->eyePart()}, {"mouth", screen->mouthPart()}};
    for (int i = 0; i < 3; ++i) {
      const ValueMap& list = faces.at(worn[i].first).asValueMap();
      const int position = screen->getCells()[static_cast<size_t>(i)]->getPosition1();
      EXPECT_EQ(list.at("item" + std::to_string(position - 1)).asInt(), worn[i].second) << worn[i].first << ", roll " << roll;
    }
  }
  // A step of the eyes selector dresses the preview with the next part.
  CreateCharacterCell* eyes = screen->getCells()[1];
  // The cells are ordered hair, eyes, mouth, so index 1 is the eyes. The step may wrap round to
  // position 1, which is why the expected part is looked up from the new position.
  eyes->onRight();
  const ValueMap& eyeList = faces.at("eyes").asValueMap();
  EXPECT_EQ(screen->eyePart(), eyeList.at("item" + std::to_string(eyes->getPosition1() - 1)).asInt());
}

TEST_F(CreateCharacterTest, ATooWideNameIsNotTakenAndAnEmptyOneFallsBackToTheDrawnName)
{
  const std::string drawn = field()->getText();
  screen->editBoxEditingDidBegin(field());
  EXPECT_EQ(std::string(field()->getText()), "") << "the drawn name makes way for typing";
  const std::string fifteen(15, 'k');
  // Fifteen letters have width 30 and are taken. The next change, with sixteen, has width 32 and
  // is ignored, so the return puts back the last text that fitted.
  screen->editBoxTextChanged(field(), fifteen);
  screen->editBoxTextChanged(field(), fifteen + "x");
  screen->editBoxReturn(field());
  EXPECT_EQ(std::string(field()->getText()), fifteen);

  // Emptying the field does not count as a name: the return restores the one drawn at opening,
  // even though fifteen letters had been accepted in between.
  screen->editBoxEditingDidBegin(field());
  screen->editBoxTextChanged(field(), "");
  screen->editBoxReturn(field());
  EXPECT_EQ(std::string(field()->getText()), drawn);
}

// Once a name is typed, a later edit starts from the field's text (a rolled name included) and a
// too wide text falls back to it.
TEST_F(CreateCharacterTest, ALaterEditStartsFromTheFieldsText)
{
  screen->editBoxEditingDidBegin(field());
  // The callbacks are called directly and nobody types, so the field's own text has to be set by
  // hand to match what the callback is told.
  field()->setText("Mira");
  screen->editBoxTextChanged(field(), "Mira");
  screen->editBoxReturn(field());
  screen->editBoxEditingDidBegin(field());
  EXPECT_EQ(std::string(field()->getText()), "Mira");
  // The refused text falls back to "Mira", the text this edit started from, and not to the name
  // drawn at opening.
  screen->editBoxTextChanged(field(), std::string(16, 'k'));
  screen->editBoxReturn(field());
  EXPECT_EQ(std::string(field()->getText()), "Mira");

  // The earlier typing still counts after this roll, so the next edit keeps the rolled name in the
  // field instead of emptying it as a first edit does.
  screen->randomName(true);
  const std::string rolled = field()->getText();
  screen->editBoxEditingDidBegin(field());
  EXPECT_EQ(std::string(field()->getText()), rolled) << "outside Chinese a roll keeps the typed name";
}

// The first name and the first face come silently; every later dice press clicks.
TEST_F(CreateCharacterTest, OnlyTheDicePressesAfterTheFirstRollsClick)
{
  static std::vector<int> sounds;
  sounds.clear();
  SoundController::setRequestListener([](int sound) { sounds.push_back(sound); });
  // The fixture's own screen made its first rolls before the listener was set, so a second screen
  // is needed to hear whether those rolls are silent.
  CreateCharacter* other = CreateCharacter::create();
  ASSERT_NE(other, nullptr);
  scene->addChild(other, 999);
  // The first face comes with the preview during these frames, so the listener must still have
  // heard nothing after them.
  driver.step(2);
  EXPECT_NE(other->getHero(), nullptr);
  EXPECT_TRUE(sounds.empty());
  other->randomName(false);
  EXPECT_TRUE(sounds.empty()) << "a roll without the sound flag";
  other->randomName(true);
  // The name roll clicks only when its flag is set. The face roll has no flag and clicks because
  // the first face is already there.
  other->randomFace();
  EXPECT_EQ(sounds, (std::vector<int>{140, 140}));
  SoundController::setRequestListener({});
  other->removeFromParent();
}

TEST_F(CreateCharacterTest, StartWithoutANameShowsTheTipAndWritesNothing)
{
  // A name of spaces alone is treated like an empty one. Both must bring the tip, leave the
  // created flag down and keep the screen open.
  for (const char* name : {"", "   "}) {
    field()->setText(name);
    screen->getStartCallTest();
    driver.step();
    TipsLayer* tip = nullptr;
    for (Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<TipsLayer*>(child)) tip = found;
    }
    ASSERT_NE(tip, nullptr) << "'" << name << "'";
    EXPECT_FALSE(GameController::getInstance()->getIsCreateCharacter());
    EXPECT_EQ(screen->getParent(), scene);
    // Taken away so that the second name has to bring a tip of its own and cannot pass on the
    // first one's.
    tip->removeFromParent();
  }
  EXPECT_TRUE(DataController::getKTPlayUserNickName().empty());
}

TEST_F(CreateCharacterTest, StartRunsTheNewGameStepsInOrderAndStoresFaceAndName)
{
  std::vector<int> ran;
  // Added out of order on purpose: 21, 1 and 9 have to run as 1, 9, 21. The steps keep a reference
  // to the local vector.
  for (int order : {21, 1, 9}) NewGameTables::add(order, "probe " + std::to_string(order), [&ran, order] { ran.push_back(order); });
  const std::vector<NewGameTables::Step> steps = NewGameTables::steps();
  // Less or equal, because steps may share an order number.
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i - 1].order, steps[i].order) << steps[i].name;

  // A notes-task table left by an earlier game is dropped before the new one is built.
  ASSERT_TRUE(DataController::excSqlVec({{"create table if not exists table_Task (_taskId integer, _taskStatus int)", {}},
                                         {"insert into table_Task values (7, 0)", {}}}));
  field()->setText("Mira");
  const int eye = screen->eyePart();
  const int mouth = screen->mouthPart();
  const int hair = screen->hairPart();
  // Lowered first, so that finding it raised after the start is the start's doing.
  DataController::setNeedShowBlackText(false);
  screen->getStartCallTest();
  EXPECT_EQ(ran, (std::vector<int>{1, 9, 21}));
  EXPECT_TRUE(GameController::getInstance()->getIsCreateCharacter());
  EXPECT_EQ(DataController::getKTPlayUserNickName(), "Mira");
  EXPECT_TRUE(DataController::getNeedShowBlackText());
  ASSERT_EQ(rows("hero_model"), 1);
  const auto model = DataController::selectExc({"select * from hero_model", {}}, "VornMaster.db");
  EXPECT_EQ(std::stoi(model.front().at("model_eye")), eye);
  EXPECT_EQ(std::stoi(model.front().at("model_mouth")), mouth);
  // The hair is stored in the column model_helm.
  EXPECT_EQ(std::stoi(model.front().at("model_helm")), hair);
  // Zero rows are fine here: only -1, from a table that cannot be read, fails.
  for (const char* table : {"hero_race", "table_Monsters", "activity_new_table"}) EXPECT_GE(rows(table), 0) << table << " was created";
  EXPECT_EQ(rows("lamp_Task"), 1) << "the daily lamp starts unlit";
  const size_t missions =
      NotesTaskManager::loadTaskAttributes(FileUtils::getInstance()->getValueMapFromFile(NotesTaskManager::kAttributeFile)).size();
  // With 40 missions the table must hold 42 rows. The row planted above would make it 43 if the
  // old table had survived.
  EXPECT_EQ(rows("table_Task"), static_cast<int>(missions) + 2) << "every mission and the two markers";
  // The planted row has status 0 as well, so a table that was not dropped would also show up in
  // this count.
  EXPECT_EQ(rows("table_Task where _taskStatus = 0"), 3);
  EXPECT_EQ(screen->getParent(), nullptr);
  // The probes write to a vector that dies with this test. Adding them again under the same order
  // and name, now without a function, keeps a later start from calling them.
  for (int order : {21, 1, 9}) NewGameTables::add(order, "probe " + std::to_string(order), nullptr);
}

// A new character's tables are made in this order; the tables of later features follow.
TEST_F(CreateCharacterTest, TheNewGameTablesRunInTheCreationOrderBeforeTheLaterFeatures)
{
  const std::vector<std::string> creationOrder = {
      "notes tasks dropped", "game state", "monsters met", "achievements", "goods", "hero",
      "skills and runes", "race skills", "story", "comics", "level rewards", "notes tasks",
      "daily lamp", "treasure", "pets", "pet expeditions", "races", "explorer supply",
      "costumes and album", "season pass", "tasks"};
  std::vector<std::string> names;
  for (const NewGameTables::Step& step : NewGameTables::steps()) {
    // The step list is shared by the whole run, so names that an earlier test's probes may have
    // left in it are skipped.
    if (step.name.rfind("probe ", 0) != 0) names.push_back(step.name);
  }
  // More names than the expected list has, which shows that later features follow and also keeps
  // the copied range below inside the vector.
  ASSERT_GT(names.size(), creationOrder.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(creationOrder.size())), creationOrder);

  // Dropped beforehand, so that its presence afterwards proves the start created it.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_explore_supply", {}}}));
  field()->setText("Mira");
  screen->getStartCallTest();
  EXPECT_TRUE(DataController::tableIsExist("table_explore_supply")) << "the adventurer supply's table is made with the others";
}

// The start button and the name field where the player taps them.
Vec2 buttonAt(Node* screen, const std::string& name)
{
  for (Node* child : screen->getChildren()) {
    if (auto* menu = dynamic_cast<Menu*>(child)) {
      // An item's position is relative to its menu, so the menu does the conversion to world
      // coordinates, which is what a tap needs.
      if (Node* item = menu->getChildByName(name)) return menu->convertToWorldSpace(item->getPosition());
    }
  }
  // This failure does not stop the test, since a function that returns a value cannot use the
  // fatal form. The caller goes on with the lower left corner.
  ADD_FAILURE() << name << " not on the screen";
  return Vec2::ZERO;
}

TEST_F(CreateCharacterTest, TheNameStandsOnItsBacking) { expectTheNameStandsOnItsBacking(driver, field()); }

// Both random buttons show a die: five dark pips on a light face, none of them touching its rim.
TEST_F(CreateCharacterTest, BothRandomButtonsShowADieShowingFive)
{
  driver.step(2);
  // The side in pixels of the square read around each button's centre, 3136 pixels in all.
  constexpr int kSide = 56;
  for (const char* name : {"RandomNameButton", "RandomFaceButton"}) {
    SCOPED_TRACE(name);
    const Vec2 centre = buttonAt(screen, name);
    std::vector<int> dark(kSide * kSide);
    int light = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        // The half pixel aims at pixel centres and makes the square symmetric: x runs from -27.5
        // to 27.5 around the button's middle.
        const Color4B c = driver.readPixel(centre + Vec2(x - kSide / 2 + 0.5f, y - kSide / 2 + 0.5f));
        // A weighted brightness from 0 to 255 in which green counts most: white gives 255 and pure
        // red 76. Below 100 a pixel is dark and above 190 it is light; values between count as
        // neither, which leaves out the soft edges of the pips.
        const int bright = (c.r * 3 + c.g * 6 + c.b) / 10;
        dark[y * kSide + x] = bright < 100;
        light += bright > 190;
      }
    }
    EXPECT_GT(light * 2, kSide * kSide) << "the face is light";
    // Dark patches away from the rim, each found by a flood fill.
    int pips = 0;
    // A cell holds 0 for not dark, 1 for dark and not yet visited, and 2 for visited. Each cell
    // that still holds 1 therefore starts a new patch, and no patch is counted twice.
    for (int start = 0; start < kSide * kSide; ++start) {
      if (dark[start] != 1) continue;
      std::vector<int> todo{start};
      dark[start] = 2;
      int size = 0;
      bool rim = false;
      while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        ++size;
        const int x = at % kSide, y = at / kSide;
        // One pixel within 4 of the square's border is enough to mark the whole patch as touching
        // the rim, so an outline or a dark background is not taken for a pip.
        rim = rim || x < 4 || y < 4 || x >= kSide - 4 || y >= kSide - 4;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          // The bounds are tested before the index is formed. Without the test on nx, x = 56 would
          // run on into the first pixel of the next row and join patches at opposite sides.
          if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || dark[ny * kSide + nx] != 1) continue;
          // Marked when it is queued and not when it is taken out, so a pixel with several dark
          // neighbours enters the list once and the size stays right.
          dark[ny * kSide + nx] = 2;
          todo.push_back(ny * kSide + nx);
        }
      }
      // Patches under six pixels are specks and not pips. The condition adds 0 or 1 to the count.
      pips += !rim && size >= 6;
    }
    EXPECT_EQ(pips, 5);
  }
}

// Replaces the publisher's check while it is in scope: it notes each name asked about and answers
// at once with the given status, before the asking call returns.
class PublisherCheckRecorder {
 public:
  explicit PublisherCheckRecorder(int status)
  {
    // The lambda holds this object's address, so the recorder has to stay where it was built, and
    // its destructor takes the check out again.
    PublisherPlayerCheck::install([this, status](const std::string& name, const PublisherPlayerCheck::Reply& reply) {
      asked.push_back(name);
      reply(status, name);
    });
  }
  ~PublisherCheckRecorder() { PublisherPlayerCheck::install(nullptr); }
  std::vector<std::string> asked;
};

TEST_F(CreateCharacterTest, ATypedNameIsStoredAsTypedWithoutThePublisherCheck)
{
  PublisherCheckRecorder check(0);
  // The middle of the field in its own coordinates, converted to world space. The tap gives the
  // field the focus, without which the text events would not reach it.
  driver.tap(field()->convertToWorldSpace(Vec2(field()->getContentSize().width / 2, field()->getContentSize().height / 2)));
  // The text comes in two events, so the result also shows that the second piece is appended and
  // does not replace the first.
  for (const char* piece : {"Mi", "ra"}) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event was zeroed and one byte less than the buffer is copied, so the text stays
    // terminated whatever the length of the piece.
    std::strncpy(event.text.text, piece, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    SDL_PushEvent(&event);
    driver.step();
  }
  EXPECT_EQ(std::string(field()->getText()), "Mira");
  driver.tap(buttonAt(screen, "ConfirmButton"));
  EXPECT_TRUE(check.asked.empty()) << "only simplified Chinese asks the publisher";
  EXPECT_TRUE(GameController::getInstance()->getIsCreateCharacter());
  EXPECT_EQ(DataController::getKTPlayUserNickName(), "Mira");
}

class CreateCharacterInChinese : public CreateCharacterTest {
 protected:
  void SetUp() override
  {
    // The locale has to change before the base SetUp, which creates the screen and draws its first
    // name. The reset makes LocalString drop what it loaded for the earlier language.
    test_support::useLocale(test_support::kChinese.locale);
    LocalString::reset();
    CreateCharacterTest::SetUp();
  }
  void TearDown() override
  {
    // The screen goes first, while its language is still set; then English is put back for the
    // tests that follow.
    CreateCharacterTest::TearDown();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  // Null when the screen has no such label, as in traditional Chinese, where the field itself
  // shows the name.
  Label* nameLabel() const { return dynamic_cast<Label*>(screen->getChildByName("HeroName")); }
  TipsLayer* tipOnScene() const
  {
    for (Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<TipsLayer*>(child)) return found;
    }
    return nullptr;
  }
  AppDelegate app;
};

TEST_F(CreateCharacterInChinese, ANameThePublisherRefusesShowsTheDialogAndWritesNothing)
{
  ASSERT_EQ(GameController::getLanguage(), 1);
  // Status 2 is a refusal: the dialog appears and nothing may be stored.
  PublisherCheckRecorder check(2);
  driver.tap(buttonAt(screen, "RandomNameButton"));
  ASSERT_NE(nameLabel(), nullptr);
  const std::string rolled = nameLabel()->getString();
  // The table may not exist yet, in which case this is -1. Comparing before and after covers that
  // as well as a table that already has rows.
  const int modelRows = rows("hero_model");
  driver.tap(buttonAt(screen, "ConfirmButton"));
  driver.step();
  // Exactly one question, carrying the name the label shows, since the field itself is hidden in
  // this language.
  ASSERT_EQ(check.asked, std::vector<std::string>{rolled}) << "the field's name goes to the publisher";
  TipsLayer* tip = tipOnScene();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(driver.findNode("HeroName") != nullptr) << "the screen stays";
  EXPECT_EQ(screen->getParent(), scene);
  EXPECT_FALSE(GameController::getInstance()->getIsCreateCharacter());
  EXPECT_TRUE(DataController::getKTPlayUserNickName().empty());
  EXPECT_EQ(rows("hero_model"), modelRows) << "no face was stored";
}

// The field is hidden in simplified Chinese; the name label keeps the field's backing.
TEST_F(CreateCharacterInChinese, TheNameStandsOnItsBacking)
{
  ASSERT_FALSE(field()->isVisible());
  expectTheNameStandsOnItsBacking(driver, field());
}

// In Chinese every roll clears the typed name: the next edit starts from an empty field.
TEST_F(CreateCharacterInChinese, ARollClearsTheTypedName)
{
  // The same steps as in the English test of later edits, with the opposite end: there the rolled
  // name stays in the field, here the edit begins empty.
  screen->editBoxEditingDidBegin(field());
  field()->setText("Mira");
  screen->editBoxTextChanged(field(), "Mira");
  screen->editBoxReturn(field());
  screen->randomName(true);
  // The roll did put a name into the field, so the empty text after the next edit begins is not
  // simply left over from the roll.
  ASSERT_NE(std::string(field()->getText()), "");
  screen->editBoxEditingDidBegin(field());
  EXPECT_EQ(std::string(field()->getText()), "");
}

TEST_F(CreateCharacterInChinese, AnAcceptedNameIsStoredWithItsForbiddenWordMasked)
{
  ASSERT_NE(nameLabel(), nullptr);
  const std::string rolled = nameLabel()->getString();
  // Two characters of three bytes each, the least that leaves a second character to forbid.
  ASSERT_GE(rolled.size(), 6u) << rolled;
  // The name's second character (three bytes, one UTF-16 unit) is forbidden.
  const std::string word = rolled.substr(3, 3);
  {
    // The inner block closes the stream before Filter loads the file; otherwise the word could
    // still be waiting in the stream's buffer.
    std::ofstream out(FileUtils::getInstance()->getWritablePath() + "/key_words_test.txt", std::ios::binary);
    out << word << ",";
  }
  Filter::getInstance()->load("key_words_test.txt");
  std::string expected;
  // Walks the name one three-byte character at a time and writes a single star for each match. If
  // the second character of a three-character name is forbidden and the others differ from it, the
  // middle one alone becomes a star; a repeat of it would be masked too.
  for (size_t i = 0; i < rolled.size(); i += 3) expected += rolled.compare(i, 3, word) == 0 ? "*" : rolled.substr(i, 3);

  driver.tap(buttonAt(screen, "ConfirmButton"));
  EXPECT_TRUE(GameController::getInstance()->getIsCreateCharacter()) << "the stand-in accepts";
  EXPECT_EQ(DataController::getKTPlayUserNickName(), expected);
  EXPECT_EQ(rows("hero_model"), 1);
}

// Traditional Chinese rolls three-part names like simplified Chinese, but keeps the field, its
// placeholder and starts without the publisher's check.
class CreateCharacterInTraditionalChinese : public CreateCharacterTest {
 protected:
  void SetUp() override
  {
    // As in the simplified Chinese fixture, the language has to be in place before the base SetUp
    // builds the screen.
    test_support::useLocale("zh_TW.UTF-8");
    LocalString::reset();
    CreateCharacterTest::SetUp();
  }
  void TearDown() override
  {
    CreateCharacterTest::TearDown();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_F(CreateCharacterInTraditionalChinese, WordNamesInAnEditableFieldAndNoPublisherCheck)
{
  ASSERT_EQ(GameController::getLanguage(), 2);
  ASSERT_NE(field(), nullptr);
  EXPECT_TRUE(field()->isVisible());
  // The separate name label belongs to simplified Chinese, where the field is hidden. Here the
  // visible field does that work.
  EXPECT_EQ(screen->getChildByName("HeroName"), nullptr);
  EXPECT_EQ(std::string(field()->getPlaceHolder()), "Name:");
  const std::string rolled = field()->getText();
  EXPECT_FALSE(rolled.empty());
  // The names are put together from words, so the "ID" and digits form of the English screen must
  // not appear.
  EXPECT_NE(rolled.substr(0, 2), "ID") << rolled;
  // A roll clears the typed name here too: the next edit starts from an empty field.
  screen->editBoxEditingDidBegin(field());
  field()->setText("Mira");
  screen->editBoxTextChanged(field(), "Mira");
  screen->editBoxReturn(field());
  screen->randomName(true);
  // Kept before the edit empties the field, to compare with what an empty return brings back.
  const std::string again = field()->getText();
  screen->editBoxEditingDidBegin(field());
  EXPECT_EQ(std::string(field()->getText()), "");
  screen->editBoxReturn(field());
  EXPECT_EQ(std::string(field()->getText()), again) << "an empty return brings back the rolled name";

  // Installed only to prove that it is not asked: the start has to succeed without any name
  // reaching it.
  PublisherCheckRecorder check(0);
  screen->getStartCallTest();
  EXPECT_TRUE(check.asked.empty()) << "only simplified Chinese asks the publisher";
  EXPECT_TRUE(GameController::getInstance()->getIsCreateCharacter());
}

}  // namespace
