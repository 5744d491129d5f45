// The story's screens as the game opens them: a guide step over a screen (its blurred cover and
// cut-out, the swallowed control, the button, the resumed scene), a story paper picked up on a
// floor, the paper screen's taps, the text node's arrows, and a comic's pages with their speech in
// the skeleton's boxes; frames saved in English and Chinese.
#include "../support/PlainApplication.h"
#include "../bag/BagTestSupport.h"
#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "actors/ActorDeeds.h"
#include "app/StoryWiring.h"
#include "dungeon/events/VornEventManager.h"
#include "bag/BagDocumentDramaLayer.h"
#include "bag/MainTitleEntry.h"
#include "bag/SubTitleEntry.h"
#include "story/CartoonContentNode.h"
#include "story/CartoonManager.h"
#include "story/DramaContentLayer.h"
#include "story/DramaContentNode.h"
#include "story/DramaManager.h"
#include "story/MainCartoonData.h"
#include "story/MainDramaData.h"
#include "story/SubCartoonData.h"
#include "story/SubDramaData.h"
#include "ui/DetailLayer.h"
#include "story/NoviceGuideLayer.h"
#include "ui/BlackTextLayer.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

namespace {

using cocos2d::Vec2;

// Guide steps, comics and result entries named by the ids the game's data gives them. The tests
// below lean on what sets each one apart: the town guide has a frame and pointer, the no-picture
// guide has neither, and the two results lead to comics of which just the first completes an
// achievement.
constexpr int kTownGuide = 1000029;  // picture set 2, a wide frame
constexpr int kNoPictureGuide = 1000035;
constexpr int kTapGuide = 1000007;  // the first floor's first step
constexpr int kAchievementComic = 80107;  // its page in the camp completes a comic achievement
constexpr int kPrologueComic = 90101;
constexpr int kAchievementResult = 4999107;
constexpr int kOtherResult = 4999101;

// Looks through the scene's direct children and returns the first guide, so a guide nested deeper
// would not be found. Null doubles as the sign that a step has closed, which is how several tests
// check the end of the fade.
NoviceGuideLayer* openGuide(cocos2d::Scene* scene)
{
  for (cocos2d::Node* child : scene->getChildren()) {
    if (auto* guide = dynamic_cast<NoviceGuideLayer*>(child)) return guide;
  }
  return nullptr;
}

// A screen under the guide: a black layer with white stripes 4 points wide (sharp edges the blur
// must soften) and a button that counts its presses.
class GuideOverScreen : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    bagtest::BagTest::SetUp();
    // The finished flag is kept outside the fixture, and a step whose flag is set is refused by
    // showNoviceGuide. It is cleared before each test so the step can open, and again in TearDown
    // so that no later test finds it set.
    DataController::setIsFinishGuide(kTownGuide, false);
    DataController::setIsFinishGuide(kNoPictureGuide, false);
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_guide_btn_iknow.plist");
    // The ground goes in before the screen because the guide pauses the screen but leaves the
    // scene's first child running. With the order swapped, the pause checks would look at the
    // wrong nodes. It also gives the dark colour between the stripes.
    ground = cocos2d::LayerColor::create(cocos2d::Color4B(20, 20, 20, 255));
    scene->addChild(ground);
    screen = cocos2d::Layer::create();
    scene->addChild(screen);
    // Eighty stripes start at x 0, 8, up to 632, and the dark ground shows through the 4 points
    // after each one. So x 321 (remainder 1 after division by 8) is white and x 325 (remainder 5)
    // is dark, which the cover test relies on.
    for (int x = 0; x < 640; x += 8) {
      auto* stripe = cocos2d::LayerColor::create(cocos2d::Color4B(255, 255, 255, 255), 4, 1136);
      stripe->setPosition(static_cast<float>(x), 0);
      screen->addChild(stripe);
    }
    // The press counter is the proof of whether a touch got through the guide. The item captures
    // the fixture, which outlives the scene content used in a test body.
    auto* item = cocos2d::MenuItemSprite::create(cocos2d::Sprite::createWithSpriteFrameName("ui_guide_btn_iknow.png"), nullptr,
                                                 [this](cocos2d::Ref*) { ++presses; });
    auto* menu = cocos2d::Menu::create(item, nullptr);
    menu->setPosition(kControl);
    screen->addChild(menu);
    // The screen has to be drawn before a test body starts, since the cover test reads pixels as
    // its first act, without stepping a frame itself.
    driver.step(2);
  }
  void TearDown() override
  {
    DataController::setIsFinishGuide(kTownGuide, false);
    DataController::setIsFinishGuide(kNoPictureGuide, false);
    bagtest::BagTest::TearDown();
  }
  // Taps where the menu stands, converted from its parent's space to the world, which hits the
  // button as long as the item sits at the menu's origin. The one frame stepped here counts
  // towards the fade that the callers time.
  void pressButton(NoviceGuideLayer* guide)
  {
    cocos2d::Menu* menu = guide->getButtonMenu();
    driver.tap(menu->getParent()->convertToWorldSpace(menu->getPosition()));
    driver.step(1);
  }

  const Vec2 kControl{322, 300};
  cocos2d::LayerColor* ground = nullptr;
  cocos2d::Layer* screen = nullptr;
  int presses = 0;
};

TEST_F(GuideOverScreen, AStepFreezesTheScreenSwallowsTheControlAndEndsByItsButton)
{
  int finished = 0;
  ASSERT_TRUE(GuideHooks::showNoviceGuide(kTownGuide, kControl, [&] { ++finished; }));
  driver.step(2);
  NoviceGuideLayer* guide = openGuide(scene);
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(DataController::getIsFinishGuide(kTownGuide)) << "the flag is set when the step opens";
  EXPECT_FALSE(screen->isRunning()) << "the screen behind is paused";
  EXPECT_TRUE(ground->isRunning()) << "the scene's first child keeps running";
  ASSERT_NE(guide->getFrame(), nullptr);
  EXPECT_EQ(guide->getFrame()->getPosition(), kControl);
  ASSERT_NE(guide->getPointer(), nullptr);
  EXPECT_GT(guide->getPointer()->getPositionY(), kControl.y) << "a frame in the lower two thirds has the pointer above";
  EXPECT_LT(guide->getTextLabel()->getPositionY(), kControl.y) << "room below the frame: the text goes below";

  // The tap lands in the cut-out, where the control can be seen. The same tap is repeated after
  // the step has ended and then counts one press, which shows that this zero comes from the guide
  // taking the touch and not from a badly aimed tap.
  driver.tap(kControl);
  driver.step(2);
  EXPECT_EQ(presses, 0) << "the highlighted control cannot be pressed through the cut-out";

  pressButton(guide);
  EXPECT_EQ(finished, 0) << "the callback waits for the 0.3 s fade";
  // With the frame stepped in pressButton this makes 13 frames, about 0.22 s, still inside the 0.3
  // s fade. The next 10 bring it to 23 frames, about 0.38 s, so the callback must have run by
  // then.
  driver.step(12);
  EXPECT_EQ(finished, 0);
  driver.step(10);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(openGuide(scene), nullptr);
  EXPECT_TRUE(screen->isRunning()) << "the screen is resumed";
  driver.tap(kControl);
  driver.step(2);
  EXPECT_EQ(presses, 1);
  // The flag set by the first showing makes the second call return false. The count staying at 1
  // shows that a refused step does not run its callback either, so a caller must go by the return
  // value to continue.
  EXPECT_FALSE(GuideHooks::showNoviceGuide(kTownGuide, kControl, [&] { ++finished; })) << "each step is shown once";
  EXPECT_EQ(finished, 1);
}

TEST_F(GuideOverScreen, TheCoverIsBlurredExceptInTheCutOutRoundTheControl)
{
  // Sharp stripes: x 0..3 of every 8 points white, 4..7 dark.
  const Vec2 stripe(321, 900), gap(325, 900);
  // These two readings prove that the uncovered screen really has sharp edges. Without them a grey
  // result further down could come from a screen that was never striped.
  ASSERT_GT(driver.readPixel(stripe).r, 240);
  ASSERT_LT(driver.readPixel(gap).r, 40);
  // Taken before the guide opens and compared with the same point afterwards. A cover that was
  // blurred or tinted over the control would change at least one of the three channels.
  const cocos2d::Color4B control = driver.readPixel(kControl);
  GuideHooks::showNoviceGuide(kTownGuide, kControl);
  driver.step(3);
  ASSERT_NE(openGuide(scene), nullptr);
  const std::string folder = VORN_TEST_OUTPUT;
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(driver.saveFrame(folder + "/guide_cover.png"));
  // Inside the cut-out the control shows as it is.
  const cocos2d::Color4B shown = driver.readPixel(kControl);
  EXPECT_EQ(shown.r, control.r);
  EXPECT_EQ(shown.g, control.g);
  EXPECT_EQ(shown.b, control.b);
  // Elsewhere the cover is the blurred snapshot: stripes and gaps melt into grey.
  for (const Vec2& point : {stripe, gap, Vec2(17, 100), Vec2(620, 1100)}) {
    // An even mix of white 255 and ground 20 is about 137, so the bounds 60 and 200 accept an
    // uneven blur but reject an untouched stripe or gap. The four points cover both cases: x 321
    // and 17 lie on stripes, x 325 and 620 in gaps. Red alone is enough because both colours are
    // grey.
    const int r = driver.readPixel(point).r;
    EXPECT_GT(r, 60) << point.x << "," << point.y;
    EXPECT_LT(r, 200) << point.x << "," << point.y;
  }
}

TEST_F(GuideOverScreen, AStepWithoutPictureHasNoCutOutAndTheBackKeyEndsIt)
{
  int finished = 0;
  ASSERT_TRUE(GuideHooks::showNoviceGuide(kNoPictureGuide, kControl, [&] { ++finished; }));
  driver.step(2);
  NoviceGuideLayer* guide = openGuide(scene);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->getFrame(), nullptr);
  EXPECT_EQ(guide->getPointer(), nullptr);
  EXPECT_EQ(guide->getStencil(), nullptr);
  // Without a frame there is nothing to place the text by, so its top goes to a fixed height: 568
  // + 250 = 818 on the 1136-high screen. The control's position passed to the call has no effect
  // on it.
  EXPECT_FLOAT_EQ(guide->getTextLabel()->getPositionY(), 1136 / 2 + 250) << "the text's top; x moves by its length";
  // The label wraps at 500 in its own units and is drawn at 0.95, so on screen it can be at most
  // 475 wide. The half point takes up rounding.
  EXPECT_LE(guide->getTextLabel()->getBoundingBox().size.width, 500 * 0.95f + 0.5f) << "wrapped at 500";
  // The back key ends the step as the button does: the callback runs and the layer goes. The 25
  // frames, about 0.42 s, are enough to outlast the 0.3 s fade.
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(25);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(openGuide(scene), nullptr);
}

// The shop's coin step hangs its text only 20 below a middle frame, where the other steps leave 60.
TEST_F(GuideOverScreen, TheCoinStepsTextHangsTwentyBelowAMiddleFrame)
{
  constexpr int kCoinStep = 1000003;
  // The town guide runs through the same lines as a comparison, so the test fails both when the
  // coin step loses its shorter distance and when that distance spreads to other steps.
  for (const int id : {kCoinStep, kTownGuide}) {
    SCOPED_TRACE(id);
    DataController::setIsFinishGuide(id, false);
    NoviceGuideLayer* guide = NoviceGuideLayer::create(id, Vec2(320, 500), {}, false);
    ASSERT_NE(guide, nullptr);
    guide->show();
    ASSERT_NE(guide->getFrame(), nullptr);
    const float fy = guide->getFrame()->getPositionY();
    const float fh = guide->getFrame()->getContentSize().height;
    // A precondition of the next check. If the room below the frame were too small the text would
    // go above it and neither 20 nor 60 would apply. With one line of text the limit is 40 + 50 =
    // 90, so a frame at 500 must be less than 390 high.
    ASSERT_FALSE(fy - fh - 20 <= 40 * static_cast<float>(guide->getTextLabel()->getStringNumLines()) + 50) << "room below";
    // Measured from the frame's lower edge. For a frame 100 high at 500 that edge is at 450, so
    // the coin step's text would start at 430 and the other step's at 390.
    EXPECT_FLOAT_EQ(guide->getTextLabel()->getPositionY(), fy - fh / 2 - (id == kCoinStep ? 20 : 60));
    // Ends the step by calling the button's handler directly, since the button itself is not under
    // test here. The frames that follow let the fade finish, so the next round does not open over
    // a guide that is still closing.
    guide->callbackFun(nullptr);
    driver.step(25);
    // SetUp and TearDown clear just the town and no-picture steps, so the coin step's flag has to
    // be put back here or it would stay behind for later tests.
    DataController::setIsFinishGuide(id, false);
  }
}

// The text goes above a low frame that leaves too little room below, below a frame elsewhere, and
// 70 below a frame in the top third, whose pointer turns round and hangs under it; the button
// stands 45 below the text.
TEST_F(GuideOverScreen, TextButtonAndPointerStandByWhereTheFrameIs)
{
  const float h = cocos2d::Director::getInstance()->getWinSize().height;
  // One height for each placement. On the 1136-high screen the half is 568 and two thirds are
  // about 757: 100 is low with little room below, 500 is low with enough room, and 900 lies in the
  // top third.
  for (float y : {100.0f, 500.0f, 900.0f}) {
    SCOPED_TRACE(y);
    DataController::setIsFinishGuide(kTownGuide, false);
    NoviceGuideLayer* guide = NoviceGuideLayer::create(kTownGuide, Vec2(320, y), {}, false);
    ASSERT_NE(guide, nullptr);
    guide->show();
    ASSERT_NE(guide->getFrame(), nullptr);
    ASSERT_NE(guide->getPointer(), nullptr);
    cocos2d::Label* label = guide->getTextLabel();
    const float fy = guide->getFrame()->getPositionY();
    const float fh = guide->getFrame()->getContentSize().height;
    const float lines = static_cast<float>(label->getStringNumLines());
    const float lh = label->getLineHeight();
    const float icon = guide->getPointer()->getContentSize().height;
    ASSERT_FLOAT_EQ(fy, y);
    // The same rule as the layer's, worked out from the live frame and label so that the test
    // holds in whatever size they come. With a frame 60 high and one line, y 100 leaves 20, which
    // is within the limit of 90, so the text goes above; y 500 leaves 420 and the text stays
    // below.
    const bool above = fy < h / 2 && fy - fh - 20 <= 40 * lines + 50;
    EXPECT_EQ(above, y == 100.0f) << "only the low frame lacks room below";
    if (above) {
      // The label's y is its top, so the text's full unscaled height is added to keep its last
      // line at least 110 above the frame. The button then goes 45 under the text, which leaves it
      // 65 or more above the frame's upper edge and keeps it from covering the control.
      EXPECT_FLOAT_EQ(label->getPositionY(), fy + fh / 2 + 110 + lines * lh);
    } else if (fy <= 2 * h / 3) {
      EXPECT_FLOAT_EQ(label->getPositionY(), fy - fh / 2 - 60);
    } else {
      EXPECT_FLOAT_EQ(label->getPositionY(), fy - fh / 2 - 70);
    }
    const float buttonY = guide->getButtonMenu()->getPositionY();
    // Here the text's height is scaled, unlike in the rule for the text above a frame. The button
    // follows the text as drawn, so a change of the label's scale moves the button too.
    EXPECT_FLOAT_EQ(buttonY, label->getPositionY() - label->getScale() * lines * lh - 45);
    if (above) {
      EXPECT_GT(buttonY, fy) << "the button between the text and the frame";
    }
    if (fy <= 2 * h / 3) {
      EXPECT_FLOAT_EQ(guide->getPointer()->getScale(), 1);
      EXPECT_FLOAT_EQ(guide->getPointer()->getPositionY(), fy + icon + fh / 2);
    } else {
      EXPECT_FLOAT_EQ(guide->getPointer()->getScale(), -1);
      // The scale of -1 turns the pointer upside down, so it is placed by its own height below the
      // frame instead of above, and 15 higher than an exact mirror image. With a pointer 80 high
      // and a frame 100 high at 900 that gives 900 - 80 - 50 + 15 = 785.
      EXPECT_FLOAT_EQ(guide->getPointer()->getPositionY(), fy - icon - fh / 2 + 15);
    }
    EXPECT_FLOAT_EQ(guide->getPointer()->getPositionX(), 320);
    guide->callbackFun(nullptr);
    driver.step(25);
    ASSERT_EQ(openGuide(scene), nullptr);
  }
}

// ---- The paper screen and its text ----

class PaperScreen : public bagtest::BagTest {
 protected:
  // Builds the paper as the scene's child, so the scene holds the reference and a test that looks
  // into the layer after it closes must retain it first. The handler and both end points are set
  // after adding but before any frame is stepped, in time for the flight.
  DramaContentLayer* open(const std::string& content)
  {
    DramaContentLayer* layer = DramaContentLayer::create("A Title", content);
    if (!layer) return nullptr;
    scene->addChild(layer, 999);
    layer->setDismissHandler([this] { ++dismissed; });
    layer->setStart(Vec2(100, 200));
    layer->setEnd(Vec2(320, 568));
    return layer;
  }
  static bool inScene(cocos2d::Scene* scene, cocos2d::Node* node)
  {
    return std::find(scene->getChildren().begin(), scene->getChildren().end(), node) != scene->getChildren().end();
  }
  int dismissed = 0;
};

TEST_F(PaperScreen, ThePaperFliesInShowsItsTextAndClosesOnlyOnATapOutsideIt)
{
  DramaContentLayer* layer = open("First paragraph.|Second paragraph.");
  // The closing tap takes the layer out of the scene, and this extra reference keeps it alive for
  // the checks after that. The release at the end of the test balances it.
  layer->retain();
  driver.tap(Vec2(20, 20));
  driver.step(1);
  EXPECT_EQ(dismissed, 0) << "a tap before the paper has arrived does nothing";
  driver.step(80);
  ASSERT_TRUE(layer->isReady());
  ASSERT_NE(layer->getTextNode(), nullptr);
  EXPECT_EQ(layer->getTextNode()->getParagraphCount(), 2);
  EXPECT_EQ(layer->getPaper()->getPosition(), Vec2(320, 568)) << "the paper flew to the end point";
  // The text node's box is given in its parent's space, so its centre goes through the parent to
  // become a touch point. Using the node itself for the conversion would add its offset twice.
  const cocos2d::Rect box = layer->getTextNode()->getBoundingBox();
  const Vec2 inside = layer->getTextNode()->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
  // Both ends of a touch have to lie outside the text for the paper to close. The two mixed
  // touches test each end on its own: a rule that looked at the start alone, or at the release
  // alone, would close the paper on one of them.
  driver.touchDown(inside);
  driver.touchUp(Vec2(20, 20));
  driver.step(1);
  EXPECT_EQ(dismissed, 0) << "began inside the text";
  driver.touchDown(Vec2(20, 20));
  driver.touchUp(inside);
  driver.step(1);
  EXPECT_EQ(dismissed, 0) << "ended inside the text";
  driver.tap(Vec2(20, 20));
  driver.step(1);
  EXPECT_EQ(dismissed, 1);
  EXPECT_FALSE(inScene(scene, layer));
  layer->release();
}

// Put back on the scene, the paper goes on with its animation instead of starting it again.
TEST_F(PaperScreen, APaperAddedAgainDoesNotReplayItsAnimation)
{
  DramaContentLayer* layer = open("Text");
  layer->retain();
  driver.step(20);
  // Track 1 carries the paper's trigger animation. After 20 frames it has run for about a third of
  // a second, so a restart would show clearly: one frame after being added again, a restarted
  // track would stand near 0.02, well under the time noted here.
  spine::spTrackEntry* playing = layer->getPaper()->getCurrent(1);
  ASSERT_NE(playing, nullptr);
  const float at = playing->time;
  ASSERT_GT(at, 0.2f);
  layer->removeFromParent();
  scene->addChild(layer, 999);
  driver.step(1);
  spine::spTrackEntry* after = layer->getPaper()->getCurrent(1);
  ASSERT_NE(after, nullptr);
  EXPECT_GT(after->time, at) << "the trigger animation runs on";
  layer->removeFromParent();
  layer->release();
  EXPECT_EQ(dismissed, 0) << "removing is not dismissing";
}

// The paper takes half a second from its start to its end point; its text comes with sound 127.
TEST_F(PaperScreen, ThePaperFliesForHalfASecondAndItsTextComesWithItsSound)
{
  std::vector<int> sounds;
  // The listener writes into a vector on this test's stack, so it is taken off again at the end,
  // before the vector goes.
  SoundController::setRequestListener([&](int sound) { sounds.push_back(sound); });
  DramaContentLayer* layer = open("Text");
  ASSERT_NE(layer, nullptr);
  const Vec2 start(100, 200), end(320, 568);
  int frame = 0;
  while (layer->getPaper()->getPosition() == start && frame++ < 120) driver.step(1);
  ASSERT_NE(layer->getPaper()->getPosition(), start) << "the paper set off";
  // The loop above stopped on the frame in which the paper first moved, and that frame already
  // belongs to the flight, so the count starts at 1. Half a second at 60 frames then gives 30,
  // with 2 either way for the first and last step.
  int flight = 1;
  while (layer->getPaper()->getPosition() != end && flight < 120) {
    driver.step(1);
    ++flight;
  }
  EXPECT_NEAR(flight, 30, 2) << "0.5 s at 60 frames a second";
  while (!layer->getTextNode() && frame++ < 240) driver.step(1);
  ASSERT_NE(layer->getTextNode(), nullptr);
  // The whole list is compared, so the test also fails if the sound is asked for twice or if
  // another sound is requested during the flight.
  EXPECT_EQ(sounds, std::vector<int>{127});
  SoundController::setRequestListener(nullptr);
}

TEST_F(PaperScreen, TheBackKeyClosesItDuringTheFlight)
{
  DramaContentLayer* layer = open("Text");
  // Five frames are less than a tenth of a second, before the paper is ready. A tap at this stage
  // is ignored, but the back key must get the player out, so it does not wait for the animation.
  driver.step(5);
  ASSERT_FALSE(layer->isReady());
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_EQ(dismissed, 1);
}

// A paper animation whose "trigger" flies the paper in but never shows its text, first in the
// search path while the fixture lives.
class PaperWithoutText : public PaperScreen {
 protected:
  void SetUp() override
  {
    PaperScreen::SetUp();
    folder = std::string(VORN_TEST_OUTPUT) + "/paper_without_text/";
    std::filesystem::create_directories(folder);
    // The event at 0.1 starts the flight and no event asks for the text. The rotate keys turn
    // nothing; the one at 1.0 makes the animation a second long, so it completes well after the
    // flight began. The stream is a temporary that closes at the end of the statement, so the file
    // is complete before anything reads it.
    std::ofstream(folder + "fx_map_storypaper.json") << R"({
 "skeleton": {"hash": "paper_without_text", "spine": "2.1.27", "width": 100, "height": 100, "images": ""},
 "bones": [{"name": "root"}],
 "slots": [{"name": "text", "bone": "root"}],
 "events": {"showpaper": {"string": "showpaper"}},
 "animations": {"trigger": {
  "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": 0}]}},
  "events": [{"time": 0.1, "name": "showpaper"}]}}
})";
    std::ofstream(folder + "fx_map_storypaper.atlas") << "\nfx_map_storypaper_none.png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    auto* files = cocos2d::FileUtils::getInstance();
    // The old paths are noted before the folder goes in, since TearDown restores exactly this
    // list. The folder is put in front so that its files win over the game's own ones of the same
    // names; at the back they would not be found first.
    saved = files->getSearchPaths();
    files->addSearchPath(folder, true);
  }
  void TearDown() override
  {
    // The paths are put back before the base fixture winds down, so that nothing after this test
    // loads the paper made here.
    cocos2d::FileUtils::getInstance()->setSearchPaths(saved);
    PaperScreen::TearDown();
  }
  std::string folder;
  std::vector<std::string> saved;
  // The picture the fixture's atlas names and never writes.
  const cocos2d::testing::LogAllowance noPicture{"fx_map_storypaper_none.png"};
};

TEST_F(PaperWithoutText, ATapNeverClosesAPaperWhoseTextNeverCameButTheBackKeyDoes)
{
  DramaContentLayer* layer = open("Text");
  ASSERT_NE(layer, nullptr);
  // The animation lasts a second, about 60 frames, so 120 is a generous limit that keeps the test
  // from hanging. Readiness comes from the animation's end and not from the text, which is why the
  // layer can be ready with no text node.
  for (int frame = 0; frame < 120 && !layer->isReady(); ++frame) driver.step(1);
  ASSERT_TRUE(layer->isReady()) << "the trigger animation completed";
  EXPECT_EQ(layer->getTextNode(), nullptr);
  EXPECT_EQ(layer->getPaper()->getPosition(), Vec2(320, 568)) << "the paper flew in";
  // The first point would close an ordinary paper, the second lies on the paper itself and the
  // third is in the far corner. Without a text there is no box to compare a touch with, so each of
  // them is ignored.
  for (const Vec2& at : {Vec2(20, 20), Vec2(320, 568), Vec2(600, 1100)}) {
    driver.tap(at);
    driver.step(1);
  }
  EXPECT_EQ(dismissed, 0) << "taps are taken and ignored";
  EXPECT_TRUE(inScene(scene, layer));
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_EQ(dismissed, 1);
}

// With a paper animation that cannot be read the screen still opens, takes every tap and closes
// on the back key.
TEST_F(PaperWithoutText, WithoutItsAnimationThePaperScreenStillOpensAndClosesOnTheBackKey)
{
  // Replaces the skeleton written in SetUp; the search path already leads to this folder. The log
  // allowance below has to stand before the screen is opened, because the read fails while the
  // layer is being created.
  std::ofstream(folder + "fx_map_storypaper.json") << "not a skeleton";
  const cocos2d::testing::LogAllowance unreadable("cannot read skeleton fx_map_storypaper.json");
  DramaContentLayer* layer = open("Text");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getPaper(), nullptr);
  driver.step(30);
  driver.tap(Vec2(20, 20));
  driver.step(1);
  EXPECT_EQ(dismissed, 0);
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(1);
  EXPECT_EQ(dismissed, 1);
  EXPECT_FALSE(inScene(scene, layer));
}

TEST_F(PaperScreen, TheArrowsTellWhereMoreTextLies)
{
  std::string longText;
  // Each piece ends with the separator, so the text ends with one too. Counting what follows the
  // last separator would give 13 paragraphs instead of 12.
  for (int i = 0; i < 12; ++i) longText += "A long paragraph of the story that wraps onto more than one line of the paper.|";
  DramaContentNode* node = DramaContentNode::create("Title", longText);
  scene->addChild(node);
  auto* view = node->getScrollView();
  // Just right of the text area: the up arrow hangs from its top corner, the flipped down arrow stands on its bottom one.
  const cocos2d::Size area = view->getViewSize();
  EXPECT_EQ(node->getUpArrow()->getAnchorPoint(), Vec2(0, 1));
  EXPECT_EQ(node->getUpArrow()->getPosition(), Vec2(area.width, area.height));
  EXPECT_EQ(node->getDownArrow()->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(node->getDownArrow()->getPosition(), Vec2(area.width, 0));
  EXPECT_TRUE(node->getDownArrow()->isFlippedY());
  EXPECT_FALSE(node->getUpArrow()->isFlippedY());
  EXPECT_EQ(node->getParagraphCount(), 12) << "a separator at the end adds no paragraph";
  EXPECT_TRUE(node->getDownArrow()->isVisible());
  EXPECT_FALSE(node->getUpArrow()->isVisible()) << "a long text opens at its start";
  // Offset 0 puts the bottom of the content at the bottom of the view, which is the end of the
  // text. The start is at view height minus content height: with 600 and 1000 that is -400, and
  // the middle tried next is -200. The arrows are checked without a frame in between, so they must
  // change with the offset itself.
  view->setContentOffset(Vec2(0, 0), false);
  EXPECT_TRUE(node->getUpArrow()->isVisible());
  EXPECT_FALSE(node->getDownArrow()->isVisible());
  view->setContentOffset(Vec2(0, (view->getViewSize().height - view->getContentSize().height) / 2), false);
  EXPECT_TRUE(node->getUpArrow()->isVisible());
  EXPECT_TRUE(node->getDownArrow()->isVisible());

  DramaContentNode* shortNode = DramaContentNode::create("Title", "");
  EXPECT_EQ(shortNode->getParagraphCount(), 0);
  // With no paragraphs the content is made exactly as high as the view. There is then nothing to
  // scroll, and that hides both arrows.
  EXPECT_EQ(shortNode->getScrollView()->getContentSize().height, shortNode->getScrollView()->getViewSize().height);
  EXPECT_FALSE(shortNode->getUpArrow()->isVisible());
  EXPECT_FALSE(shortNode->getDownArrow()->isVisible());
}

// Paragraphs stack from the top, 12 apart; an empty one between two separators still counts; the
// line height and scale follow the language, and English lifts the title by 10.
TEST_F(PaperScreen, ParagraphsStackTwelveApartInTheLanguagesLines)
{
  const struct {
    const char* language;
    float top, lineHeight, scale;
  } cases[] = {{"en", 660, 39, 0.73f}, {"ko", 650, 43, 0.7f}, {"zh-Hans", 650, 47, 0.7f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    test_support::PlainApplication application;
    // The variable is set just around the creation, because the node takes its line height, scale
    // and title position while it is built. It is removed straight after so that the choice does
    // not reach other tests.
    setenv("VORN_LANGUAGE", c.language, 1);
    DramaContentNode* node = DramaContentNode::create("Title", "first||third");
    unsetenv("VORN_LANGUAGE");
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->getTitleLabel()->getPositionY(), c.top);
    EXPECT_EQ(node->getTitleLabel()->getColor(), cocos2d::Color3B(57, 42, 0));
    ASSERT_EQ(node->getParagraphCount(), 3) << "the empty middle paragraph counts";
    cocos2d::Node* container = node->getScrollView()->getContainer()->getChildren().at(0);
    const auto& labels = container->getChildren();
    ASSERT_EQ(labels.size(), 3);
    int y = 0;
    for (cocos2d::Node* child : labels) {
      auto* label = dynamic_cast<cocos2d::Label*>(child);
      ASSERT_NE(label, nullptr);
      EXPECT_FLOAT_EQ(label->getPositionY(), static_cast<float>(y));
      EXPECT_FLOAT_EQ(label->getLineHeight(), c.lineHeight);
      EXPECT_FLOAT_EQ(label->getScale(), c.scale);
      EXPECT_EQ(label->getColor(), cocos2d::Color3B(106, 84, 46));
      // The next paragraph's place is cut to a whole number at each step, so the fractions do not
      // add up. With labels 28.47 high the tops are 0, -40 and -80, where the exact third would be
      // -80.94. The test has to round in the same places or it would drift from the layout.
      y = static_cast<int>(static_cast<float>(y) - label->getBoundingBox().size.height - 12);
    }
    const float view = node->getScrollView()->getViewSize().height;
    EXPECT_FLOAT_EQ(view, 650 - node->getTitleLabel()->getBoundingBox().size.height - 10);
    // After the loop -y is the height of all paragraphs with their gaps. A short text is lifted to
    // the view's height so that it starts at the top and not at the bottom; a longer one stands at
    // its own height and scrolls.
    EXPECT_FLOAT_EQ(container->getPositionY(), std::max(static_cast<float>(-y), view)) << "the text's top at the area's top";
  }
}

// ---- A comic's pages ----

class ComicPages : public bagtest::BagTest {
 protected:
  // Builds the nesting that the comic is used in: host layer, background, comic. The close button
  // takes away the host, two levels up, so the comic cannot stand directly in the scene. The
  // retain lets a test look at the host after it was removed, and TearDown releases it.
  CartoonContentNode* open(int comicId, bool review)
  {
    host = cocos2d::Layer::create();
    CartoonContentNode* node = CartoonContentNode::create(comicId, review);
    if (!node) return nullptr;
    auto* background = cocos2d::Sprite::createWithSpriteFrameName("comic_bg.png");
    background->setPosition(320, 568);
    background->addChild(node);
    host->addChild(background);
    scene->addChild(host, 999);
    host->retain();
    return node;
  }
  void TearDown() override
  {
    if (host) host->release();
    bagtest::BagTest::TearDown();
  }
  cocos2d::Layer* host = nullptr;
};

TEST_F(ComicPages, EachPagesSpeechSitsInItsBoxesAndTheLastPageBringsTheCloseButton)
{
  CartoonContentNode* comic = open(90101, false);
  ASSERT_NE(comic, nullptr);
  ASSERT_NE(comic->getCloseMenu(), nullptr);
  EXPECT_FALSE(comic->getCloseMenu()->isVisible()) << "two pages: not on the first";
  // A touch has two meanings: while the page is still coming in it runs the animation at three
  // times the speed, and once the speech is there it turns the page. The test makes both in turn
  // on the same point.
  driver.tap(Vec2(320, 568));
  driver.step(1);
  EXPECT_FLOAT_EQ(comic->getSkeleton()->getTimeScale(), 3) << "a touch while the page comes in speeds it up";
  // The speech comes with the page's idle loop, each text at the centre of its box at that moment.
  int frames = 0;
  while (!comic->getChildByName("text 1-1") && frames++ < 120) driver.step(1);
  EXPECT_EQ(comic->getShownPage(), 0);
  for (int text : {0, 1}) {
    cocos2d::Rect box;
    // Pages and boxes are counted from 0 here, but the labels' names count from 1, so box (0, 1)
    // belongs to "text 1-2". The small tolerance is there because the boxes move with the skeleton
    // while a text stays where it was put.
    ASSERT_TRUE(comic->textBox(0, text, &box));
    auto* label = dynamic_cast<cocos2d::Label*>(comic->getChildByName("text 1-" + std::to_string(text + 1)));
    ASSERT_NE(label, nullptr) << text;
    EXPECT_NEAR(label->getPositionX(), box.getMidX(), 1.5f);
    EXPECT_NEAR(label->getPositionY(), box.getMidY(), 1.5f);
    EXPECT_LE(label->getBoundingBox().size.width, box.size.width + 0.5f) << "fitted to the box's width";
    EXPECT_GE(label->getScale(), 0.9f);
  }
  cocos2d::Rect first, second;
  ASSERT_TRUE(comic->textBox(0, 0, &first));
  ASSERT_TRUE(comic->textBox(0, 1, &second));
  EXPECT_LT(first.getMidX(), second.getMidX()) << "the page's two boxes, left and right";
  EXPECT_FALSE(comic->textBox(0, 2, nullptr)) << "a page has no third box";
  EXPECT_EQ(comic->getChildByName("text 2-1"), nullptr) << "the second page's speech waits for its page";
  driver.tap(Vec2(320, 568));
  driver.step(1);
  EXPECT_EQ(comic->getCurrentPage(), 1);
  // Turning the page has to put the speed back to 1, or the second page would run at the tripled
  // speed asked for on the first.
  EXPECT_FLOAT_EQ(comic->getSkeleton()->getTimeScale(), 1);
  EXPECT_TRUE(comic->getCloseMenu()->isVisible()) << "shown as soon as the last page starts";
  driver.step(60);
  EXPECT_NE(comic->getChildByName("text 2-1"), nullptr);
  EXPECT_NE(comic->getChildByName("text 1-1"), nullptr) << "earlier speech stays";
  cocos2d::Menu* close = comic->getCloseMenu();
  driver.tap(close->getParent()->convertToWorldSpace(close->getPosition()));
  driver.step(1);
  EXPECT_EQ(host->getParent(), nullptr) << "the close button removes the host layer";
}

TEST_F(ComicPages, ReviewModeShowsEveryPagesSpeechAtOnceAndUnknownComicsMakeNothing)
{
  EXPECT_EQ(CartoonContentNode::create(12345, true), nullptr);
  CartoonContentNode* comic = open(90102, true);
  ASSERT_NE(comic, nullptr);
  EXPECT_EQ(comic->getCloseMenu(), nullptr);
  driver.step(5);
  EXPECT_NE(comic->getChildByName("text 1-1"), nullptr);
  EXPECT_NE(comic->getChildByName("text 2-1"), nullptr);
  // Two things decide the suffix: the flag and the comic. The same name with the flag off stays
  // plain, and a comic that has no such variant stays plain with the flag on.
  EXPECT_EQ(CartoonContentNode::skeletonName("comic109", true), "comic109_cn");
  EXPECT_EQ(CartoonContentNode::skeletonName("comic109", false), "comic109");
  EXPECT_EQ(CartoonContentNode::skeletonName("comic101", true), "comic101");
}

// Comics of one page and of none, from a "comic_lines.plist" first in the search path while the
// fixture lives (the first comic's own skeleton and texts).
class ShortComics : public ComicPages {
 protected:
  void SetUp() override
  {
    ComicPages::SetUp();
    auto* files = cocos2d::FileUtils::getInstance();
    // The game's table is read before the test folder goes into the search path; afterwards the
    // same name would lead to the shortened file. Both entries are copies of the first comic's, so
    // 90102 has its skeleton and texts here, with the page count taken out.
    cocos2d::ValueMap lines = files->getValueMapFromFile("comic_lines.plist");
    cocos2d::ValueMap one = lines.at("90101").asValueMap();
    one["num"] = cocos2d::Value(1);
    cocos2d::ValueMap none = one;
    none.erase("num");
    folder = std::string(VORN_TEST_OUTPUT) + "/short_comics/";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(files->writeValueMapToFile({{"90101", cocos2d::Value(one)}, {"90102", cocos2d::Value(none)}}, folder + "comic_lines.plist"));
    saved = files->getSearchPaths();
    files->addSearchPath(folder, true);
  }
  void TearDown() override
  {
    cocos2d::FileUtils::getInstance()->setSearchPaths(saved);
    ComicPages::TearDown();
  }
  std::string folder;
  std::vector<std::string> saved;
};

// The last page is the first: its close button is there at once and a touch neither turns nor
// speeds it; its speech fades in over half a second.
TEST_F(ShortComics, AOnePageComicClosesFromTheStartAndItsSpeechFadesInForHalfASecond)
{
  CartoonContentNode* comic = open(90101, false);
  ASSERT_NE(comic, nullptr);
  ASSERT_EQ(comic->getPageCount(), 1);
  ASSERT_NE(comic->getCloseMenu(), nullptr);
  EXPECT_TRUE(comic->getCloseMenu()->isVisible());
  // With more pages this touch would speed up the animation or turn the page. On the last page it
  // must do neither, or the comic would run on to a page that does not exist.
  driver.tap(Vec2(320, 300));
  driver.step(1);
  EXPECT_FLOAT_EQ(comic->getSkeleton()->getTimeScale(), 1) << "no speed-up on the last page";
  EXPECT_EQ(comic->getCurrentPage(), 0);
  int frames = 0;
  while (!comic->getChildByName("text 1-1") && frames++ < 240) driver.step(1);
  cocos2d::Node* text = comic->getChildByName("text 1-1");
  ASSERT_NE(text, nullptr);
  int fade = 0;
  // Counts the frames from the first sight of the text to full opacity, with a limit so that a
  // text that never fades in fails the check instead of hanging the test.
  while (text->getOpacity() < 255 && fade < 120) {
    driver.step(1);
    ++fade;
  }
  EXPECT_NEAR(fade, 30, 2) << "0.5 s at 60 frames a second";
}

// Without "num": no page in review mode; in reading mode the first page still starts, the close
// button is there at once and touches do nothing.
TEST_F(ShortComics, AComicWithoutPagesStartsOnlyItsFirstPageWhenRead)
{
  // Review mode starts one page after another by the page count, so a count of zero leaves the
  // skeleton's tracks empty. Reading mode starts its first page without asking the count, hence
  // the different result below for the same comic.
  CartoonContentNode* review = CartoonContentNode::create(90102, true);
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->getSkeleton()->getCurrent(0), nullptr);
  EXPECT_EQ(review->getSkeleton()->getCurrent(100), nullptr);
  CartoonContentNode* comic = open(90102, false);
  ASSERT_NE(comic, nullptr);
  EXPECT_EQ(comic->getPageCount(), 0);
  ASSERT_NE(comic->getSkeleton()->getCurrent(0), nullptr);
  EXPECT_STREQ(comic->getSkeleton()->getCurrent(0)->animation->name.c_str(), "01-showup");
  EXPECT_TRUE(comic->getCloseMenu()->isVisible());
  driver.tap(Vec2(320, 300));
  driver.step(1);
  EXPECT_FLOAT_EQ(comic->getSkeleton()->getTimeScale(), 1);
  EXPECT_EQ(comic->getCurrentPage(), 0);
}

// ---- Black-screen texts ----

class BlackText : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    bagtest::BagTest::SetUp();
    DataController::setKTPlayUserNickName("Ada");
  }
  // The last argument is the time of the backdrop's fade-in, which matters just when fadeIn is
  // set: the lines then wait 1.5 s. The callback's values are collected so that a test can see
  // both how often and with what it was called.
  BlackTextLayer* open(const std::string& text, bool fadeIn, bool fadeOut)
  {
    BlackTextLayer* layer = BlackTextLayer::create([this](bool value) { calls.push_back(value); }, text, "521021", fadeIn, fadeOut, 1.5f);
    scene->addChild(layer, 1000);
    return layer;
  }
  // Picks the lines out by name, which leaves out the hint and makes the plain cast valid. They
  // come in the order they were added, so the index is the line's number. The text layer is gone
  // once the screen starts to close, so this is for an open layer.
  std::vector<cocos2d::Label*> lines(BlackTextLayer* layer) const
  {
    std::vector<cocos2d::Label*> shown;
    for (cocos2d::Node* child : layer->getTextLayer()->getChildren()) {
      if (child->getName() == "BlackTextLine") shown.push_back(static_cast<cocos2d::Label*>(child));
    }
    return shown;
  }
  // Adding a half rounds to the nearest frame, so a product that falls just short of a whole
  // number does not lose a frame: 0.15 s gives 9 frames.
  void seconds(float s) { driver.step(static_cast<int>(s * 60 + 0.5f)); }
  std::vector<bool> calls;
};

// The lines fade in one after the other (0.2 s, then 0.6 s to 155 and 0.4 s to 255, the next one
// 0.5 s later), one line pitch apart and pushed down by the lines a long one wraps onto; the first
// line holding the name is drawn in the system font, and the hint comes 100 points above the edge.
TEST_F(BlackText, TheLinesComeOneBelowTheOtherWithTheNameAndThenTheHint)
{
  const std::string wrapping(110, 'w');
  // Each kind of line once: a plain one, one with the name in two places, an empty one, one too
  // wide for the box and one after it that has to make room.
  BlackTextLayer* layer = open("One\nHi %d and %d\n\n" + wrapping + "\nLast", false, true);
  EXPECT_EQ(layer->getLines(), (std::vector<std::string>{"One", "Hi Ada and Ada", "", wrapping, "Last"}));
  EXPECT_EQ(layer->getNameLine(), 1);
  ASSERT_EQ(lines(layer).size(), 1u) << "the first line is there from the start";
  cocos2d::Label* first = lines(layer)[0];
  EXPECT_EQ(first->getOpacity(), 0);
  seconds(0.2f + 0.6f);
  EXPECT_NEAR(first->getOpacity(), 155, 8);
  seconds(0.4f);
  driver.step(3);  // a frame of each action's start
  EXPECT_EQ(first->getOpacity(), 255);
  ASSERT_EQ(lines(layer).size(), 2u) << "the next line follows the end of the fade";
  cocos2d::Label* name = lines(layer)[1];
  EXPECT_EQ(name->getLabelType(), cocos2d::Label::LabelType::STRING_TEXTURE) << "the name line's system font";
  EXPECT_FLOAT_EQ(name->getSystemFontSize(), 32);
  EXPECT_EQ(first->getBMFontFilePath(), "font_text_content.fnt");
  seconds(0.5f + 1.0f);
  driver.step(3);
  EXPECT_EQ(lines(layer).size(), 3u) << "an empty line takes its step too";
  EXPECT_EQ(driver.findNode("BlackTextHint"), nullptr);
  // Three lines are left to run: the empty one, the long one and the last. Each takes 0.5 s of
  // waiting, 0.6 s and 0.4 s of fading, so after 4.5 s the hint follows.
  seconds(3 * 1.5f);
  const std::vector<cocos2d::Label*> shown = lines(layer);
  ASSERT_EQ(shown.size(), 5u);
  const int wraps = shown[3]->getStringNumLines();
  ASSERT_GT(wraps, 1) << "the long line wraps at 650 points";
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    // The long line is the fourth, so the last one alone is pushed. If it wraps onto 2 rows, the
    // last line stands at 250 - 240 - 60 = -50 instead of -10.
    const float pushed = i == 4 ? 60.0f * static_cast<float>(wraps - 1) : 0.0f;
    EXPECT_FLOAT_EQ(shown[i]->getPositionY(), 250 - 60 * static_cast<float>(i) - pushed);
    EXPECT_FLOAT_EQ(shown[i]->getPositionX(), 0);
    EXPECT_EQ(shown[i]->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(shown[i]->getScale(), 0.95f);
    EXPECT_EQ(shown[i]->getColor(), cocos2d::Color3B(254, 252, 231));
    EXPECT_FLOAT_EQ(shown[i]->getWidth(), 650);
    if (i != 1) {
      EXPECT_FLOAT_EQ(shown[i]->getLineHeight(), 65) << "the bitmap-font lines";
    }
  }
  auto* hint = dynamic_cast<cocos2d::Label*>(driver.findNode("BlackTextHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_FLOAT_EQ(hint->getWidth(), 650);
  EXPECT_EQ(hint->getString(), LocalString::getLocalString("521021"));
  // Positions are measured from the middle of the screen, so 100 above the lower edge becomes 100
  // - 568 = -468.
  EXPECT_FLOAT_EQ(hint->getPositionY(), 100 - 1136 / 2.0f);
  EXPECT_FLOAT_EQ(hint->getScale(), 0.8f) << "English";
  EXPECT_FALSE(layer->isClosable());
  // The hint waits 0.5 s and fades in for 0.6 s, and the last 0.05 s is slack. Until then the
  // layer exists with its hint but does not close, which the check before this line pins down.
  seconds(0.5f + 0.6f + 0.05f);
  EXPECT_TRUE(layer->isClosable()) << "once the hint has faded in";
}

// The hint is drawn at full size in simplified Chinese and Korean, at 0.8 in the other languages.
TEST_F(BlackText, TheHintIsFullSizeInSimplifiedChineseAndKoreanOnly)
{
  const struct {
    const char* language;
    float scale;
  } cases[] = {{"en", 0.8f}, {"zh-Hans", 1.0f}, {"ko", 1.0f}, {"zh-Hant", 0.8f}, {"ja", 0.8f}, {"de", 0.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    test_support::PlainApplication application;
    setenv("VORN_LANGUAGE", c.language, 1);
    BlackTextLayer* layer = open("One line", false, false);
    int frames = 0;
    while (!driver.findNode("BlackTextHint") && frames++ < 240) driver.step(1);
    // The language stays set until the hint exists, because the hint is made after the lines have
    // run and takes its scale from the language at that moment. Removing the variable right after
    // open would give each round the default scale.
    unsetenv("VORN_LANGUAGE");
    auto* hint = dynamic_cast<cocos2d::Label*>(driver.findNode("BlackTextHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FLOAT_EQ(hint->getScale(), c.scale);
    // The hint is looked up by name in what is on show, so a layer left over from this round would
    // hand its own hint to the next one.
    layer->removeFromParent();
  }
}

// Touches do nothing until the hint is up, the back key never closes it; the first touch after
// that closes it: with fade-out the lines go at once and the callback follows the 0.2 s fade, once.
TEST_F(BlackText, OnlyATouchAfterTheHintClosesItAndTheCallbackRunsOnce)
{
  for (bool fadeOut : {true, false}) {
    SCOPED_TRACE(fadeOut);
    calls.clear();
    BlackTextLayer* layer = open("A text without a name", true, fadeOut);
    layer->retain();
    EXPECT_EQ(layer->getNameLine(), -1);
    EXPECT_EQ(layer->getBackdrop()->getOpacity(), 0) << "the backdrop fades in first";
    seconds(1.5f);
    driver.step(3);
    EXPECT_EQ(layer->getBackdrop()->getOpacity(), 255);
    ASSERT_EQ(lines(layer).size(), 1u) << "the first line comes with the end of the backdrop's fade";
    EXPECT_LT(lines(layer)[0]->getOpacity(), 60) << "and waits 0.2 s before its own";
    driver.tap(Vec2(320, 568));
    driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
    // Adds up the first line's wait and fade (0.2 + 1.0) and the hint's (0.5 + 0.6), less 0.1 s.
    // The touch that follows falls just before the screen can be closed, and the 0.3 s after it
    // goes past that point.
    seconds(0.2f + 1.0f + 0.5f + 0.6f - 0.1f);
    EXPECT_FALSE(layer->isClosable());
    driver.tap(Vec2(320, 568));
    driver.step(1);
    EXPECT_EQ(layer->getParent(), scene) << "touches and the back key during the show do nothing";
    seconds(0.3f);
    ASSERT_TRUE(layer->isClosable());
    driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(1);
    EXPECT_EQ(layer->getParent(), scene) << "the back key leaves it open";
    driver.tap(Vec2(320, 568));
    EXPECT_EQ(layer->getTextLayer(), nullptr) << "the lines go at the touch";
    if (fadeOut) {
      EXPECT_TRUE(calls.empty()) << "the backdrop fades first";
      // A second touch during the fade must not start the closing again, or the callback would run
      // twice. The steps of 0.1 s and 0.15 s then look at both sides of the 0.2 s fade.
      driver.tap(Vec2(320, 568));
      seconds(0.1f);
      EXPECT_TRUE(calls.empty());
      seconds(0.15f);
    }
    // Without fade-out no frame has been stepped since the touch, so the callback and the removal
    // have to happen inside the touch itself. The list is cleared in each round, so one entry
    // means one call.
    EXPECT_EQ(calls, std::vector<bool>{true}) << "called once, with true";
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
  }
}

// ---- Frames in both languages ----

class StoryShots : public GuideOverScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The locale is switched and the loaded strings are dropped before the base fixture builds
    // anything, so that no text of the previous language is reused. TearDown goes the other way
    // round and leaves English for the tests that follow.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    GuideOverScreen::SetUp();
  }
  void TearDown() override
  {
    GuideOverScreen::TearDown();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  static cocos2d::testing::ScreenCheck::Expect readable()
  {
    cocos2d::testing::ScreenCheck::Expect expect;
    expect.readability = true;
    return expect;
  }
  AppDelegate app;
};

TEST_P(StoryShots, TheGuideThePaperAndTheComicShowTheirTexts)
{
  GuideHooks::showNoviceGuide(kTownGuide, kControl);
  test_support::checkShot(driver, "guide", GetParam().code, 10, readable());
  openGuide(scene)->callbackFun(nullptr);
  // The fade must be over before the next frame is saved, or a half-faded guide would lie over the
  // paper. The paper is dismissed before the comic for the same reason.
  driver.step(30);

  DramaManager* story = DramaManager::getInstance();
  // The manager is shared by all tests, so its tables are made anew and read again, in this order,
  // to start from the same state whatever ran before.
  story->dropTables();
  story->createTables();
  story->loadFromDatabase(false);
  SubDramaData* paper = story->getSubDramaData(150001);
  ASSERT_NE(paper, nullptr);
  DramaContentLayer* layer = DramaContentLayer::create(paper->getTitle(), paper->getContent());
  scene->addChild(layer, 999);
  layer->setStart(Vec2(100, 200));
  layer->setEnd(Vec2(320, 568));
  driver.step(80);
  test_support::checkShot(driver, "paper", GetParam().code, 10, readable());
  layer->dismiss();

  auto* host = cocos2d::Layer::create();
  // Review mode brings the speech of each page at once, so a single frame covers all the comic's
  // texts without any page turning.
  CartoonContentNode* comic = CartoonContentNode::create(90101, true);
  auto* background = cocos2d::Sprite::createWithSpriteFrameName("comic_bg.png");
  background->setPosition(320, 568);
  background->addChild(comic);
  host->addChild(background);
  scene->addChild(host, 999);
  test_support::checkShot(driver, "comic", GetParam().code, 40, readable());
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryShots, ::testing::ValuesIn(test_support::kAllLanguages));

// ---- The bag's story pages ----

class StoryPages : public bagtest::BagTest {
 protected:
  // Both managers outlive a test, and the tests here collect papers and comics. Fresh tables give
  // each test a start where nothing is collected, which the camp test also asserts before its
  // events run.
  void SetUp() override
  {
    bagtest::BagTest::SetUp();
    DramaManager* story = DramaManager::getInstance();
    story->dropTables();
    story->createTables();
    story->setUseTemp(false);
    story->loadFromDatabase(false);
    CartoonManager* comics = CartoonManager::getInstance();
    comics->dropTables();
    comics->createTables();
    comics->loadFromDatabase(false);
  }
  // Opens the story list, expands row `row`, taps its first page and returns what the detail
  // view shows of it.
  cocos2d::Node* openFirstPage(int row)
  {
    auto* list = BagDocumentDramaLayer::create();
    if (!list) return nullptr;
    scene->addChild(list);
    driver.step();
    list->selectMainTitleAtIndex(row);
    driver.step(20);
    SubTitleEntry* sub = list->getTitles().at(row)->getSubTitles().at(0);
    cocos2d::extension::ScrollView* view = list->getScrollView();
    const Vec2 centre = sub->convertToWorldSpace(Vec2(sub->getContentSize() / 2));
    const Vec2 inContainer = view->getContainer()->convertToNodeSpace(centre);
    // The offset that would bring the entry to the middle of the view, then held between the two
    // ends of the list. With a view 800 high and an entry at 1000 the wish is -600; if the lowest
    // offset is -500, that is used and the entry sits a little off the middle but still within
    // reach of a tap.
    const float wanted = view->getViewSize().height / 2 - inContainer.y;
    const float lowest = view->minContainerOffset().y;
    const float highest = view->maxContainerOffset().y;
    view->setContentOffset(Vec2(0, std::min(std::max(wanted, lowest), highest)), false);
    // The position is worked out again because the scrolling has just moved the entry; the centre
    // found above would now hit another row or nothing.
    driver.tap(sub->convertToWorldSpace(Vec2(sub->getContentSize() / 2)));
    driver.step();
    for (cocos2d::Node* child : scene->getChildren()) {
      auto* detail = dynamic_cast<DetailLayer*>(child);
      if (!detail) continue;
      cocos2d::Node* page = detail->getPage(detail->getCentreSlot());
      return page && !page->getChildren().empty() ? page->getChildren().at(0) : nullptr;
    }
    return nullptr;
  }
  // Finds the first direct child of the wanted type, or null. It does not go deeper, so a match
  // also proves that the node hangs directly under its parent.
  template <class T>
  static T* childOf(cocos2d::Node* node)
  {
    for (cocos2d::Node* child : node->getChildren()) {
      if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
  }
};

TEST_F(StoryPages, APaperLiesOnTheOpenedPaperAndAComicOnItsBackground)
{
  DramaManager* story = DramaManager::getInstance();
  ASSERT_FALSE(story->getDramaCatalogue().empty());
  story->collectSubDrama(story->getDramaCatalogue().at(0)->getSubDramaDatas().at(0)->getID());
  cocos2d::Node* paperPage = openFirstPage(0);
  auto* paper = dynamic_cast<spine::SkeletonAnimation*>(paperPage);
  ASSERT_NE(paper, nullptr) << "a paper's page is the paper skeleton";
  spine::spTrackEntry* entry = paper->getCurrent(0);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->animation, nullptr);
  EXPECT_EQ(entry->animation->name, "textpaper");
  EXPECT_FALSE(entry->loop) << "played once";
  auto* text = childOf<DramaContentNode>(paper);
  ASSERT_NE(text, nullptr) << "the paper holds its text";
  EXPECT_EQ(text->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(text->getPosition(), Vec2::ZERO);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/bag_story_paper.png"));
  // Takes away the list and the detail view of the first half. The helper returns the first detail
  // view it meets, so an old one would be taken for the comic's.
  scene->removeAllChildren();
  driver.step();

  CartoonManager* comics = CartoonManager::getInstance();
  ASSERT_FALSE(comics->getCartoonCatalogue().empty());
  comics->unlockCartoon(comics->getCartoonCatalogue().at(0)->getSubCartoonDatas().at(0)->getID());
  // The comic chapter's row follows the story chapters' rows.
  cocos2d::Node* comicPage = openFirstPage(static_cast<int>(story->getDramaCatalogue().size()));
  auto* background = dynamic_cast<cocos2d::Sprite*>(comicPage);
  ASSERT_NE(background, nullptr) << "a comic's page is its background";
  cocos2d::SpriteFrame* frame = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("comic_bg.png");
  ASSERT_NE(frame, nullptr);
  // The frames of a sheet share one texture, so the texture alone would not tell this picture from
  // its neighbours. Together with the rectangle it does.
  EXPECT_EQ(background->getTexture(), frame->getTexture());
  EXPECT_EQ(background->getTextureRect(), frame->getRect());
  auto* comic = childOf<CartoonContentNode>(background);
  ASSERT_NE(comic, nullptr) << "the background holds the comic";
  EXPECT_EQ(comic->getPosition(), Vec2::ZERO);
  driver.step(40);
  EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/bag_story_comic.png"));
}

// A camp event's comic step: the comic is collected and saved before the comic achievement's
// hook hears of it, and only then do its pages come over the scene.
TEST_F(StoryPages, ACampComicStepCollectsAndSavesTheComicBeforeItsAchievementThenShowsIt)
{
  // What could be seen at the instant the hook was called: the comic's state in memory, the number
  // of changes not yet saved, the flag in the database and whether the pages were up. Looking
  // after the event would show all of them done and say nothing about their order.
  struct Moment {
    bool collected = false;
    size_t unsaved = 0;
    int savedFlag = 0;
    bool shown = false;
  };
  struct Deeds : ActorDeeds {
    std::function<void()> heard;
    void comicAchievementCompleted() override { heard(); }
  } deeds;
  CartoonManager* comics = CartoonManager::getInstance();
  const auto pages = [this] { return scene->getChildByName("ComicPagesLayer"); };
  // Asks the database itself and not the manager, whose memory would say "collected" even if the
  // save had not been made.
  const auto savedFlag = [](int comicId) {
    return queryInt("select collected from cartoon where id = " + std::to_string(comicId));
  };
  std::vector<Moment> heard;
  deeds.heard = [&] {
    heard.push_back({comics->getSubCartoonData(kAchievementComic)->isCollected(), comics->changedCount(),
                     savedFlag(kAchievementComic), pages() != nullptr});
  };
  ActorDeeds& before = ActorDeeds::get();
  ActorDeeds::install(&deeds);
  // The two lists belong together by index: the result type at one place and its value, the
  // comic's id, at the same place in the other.
  const auto comicResult = [](int comicId) {
    return cocos2d::Value(cocos2d::ValueMap{{"result_type_list", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(37)})},
                                            {"result_value_list", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(comicId)})}});
  };
  VornEventManager* events = VornEventManager::getInstance();
  events->setTables({}, {}, {},
                    {{std::to_string(kAchievementResult), comicResult(kAchievementComic)},
                     {std::to_string(kOtherResult), comicResult(kPrologueComic)}},
                    {});
  for (const auto& [result, comicId, hooks] : {std::tuple{kAchievementResult, kAchievementComic, 1u},
                                               std::tuple{kOtherResult, kPrologueComic, 0u}}) {
    SCOPED_TRACE(comicId);
    heard.clear();
    // The pages are looked up by name in the scene, so those of the first round have to go before
    // the second, or a comic that was never shown would pass.
    scene->removeAllChildren();
    ASSERT_FALSE(comics->getSubCartoonData(comicId)->isCollected());
    // No frame is stepped after this call, so collecting, saving, the achievement and the pages
    // must all happen within it.
    events->analysisPlotResult(Vec2(3, 3), result);
    // Stops the round if the count is wrong, because the checks below read the first entry. The
    // second comic expects no call at all, which shows that an ordinary comic does not count
    // towards the achievement.
    ASSERT_EQ(heard.size(), hooks);
    if (hooks) {
      EXPECT_TRUE(heard[0].collected);
      EXPECT_EQ(heard[0].unsaved, 0u);
      EXPECT_EQ(heard[0].savedFlag, 1) << "the save has the comic when the achievement counts";
      EXPECT_FALSE(heard[0].shown) << "the pages come after the achievement";
    }
    EXPECT_TRUE(comics->getSubCartoonData(comicId)->isCollected());
    EXPECT_EQ(savedFlag(comicId), 1);
    cocos2d::Node* layer = pages();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 999);
    ASSERT_EQ(layer->getChildrenCount(), 1);
    cocos2d::Node* background = layer->getChildren().at(0);
    EXPECT_EQ(background->getPosition(), Vec2(cocos2d::Director::getInstance()->getWinSize() / 2));
    EXPECT_NE(childOf<CartoonContentNode>(background), nullptr);
  }
  ActorDeeds::install(&before);
}

using GuideTexts = StoryShots;

// The text box is 500 x 400 with the text on its left: a text whose longest line is short moves
// right by the language's rule (one character a code point: Cyrillic takes two bytes, Chinese
// three), never so far that its widest line leaves the screen; two steps in Russian move 60 back.
TEST_P(GuideTexts, AShortTextMovesRightByItsLanguagesRule)
{
  const std::string code = GetParam().code;
  const auto lines = [](const std::string& text) {
    std::vector<std::string> found;
    size_t start = 0;
    // Running up to and including the text's size keeps what follows the last line break, so
    // "a\nb" gives two lines and an empty text gives one empty line.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      found.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return found;
  };
  // The floor's first step (the tap guide) is the longest one-line text of the first hour.
  for (int id : {kTownGuide, kNoPictureGuide, kTapGuide}) {
    SCOPED_TRACE(id);
    DataController::setIsFinishGuide(id, false);
    GuideHooks::showNoviceGuide(id, kControl);
    NoviceGuideLayer* guide = openGuide(scene);
    ASSERT_NE(guide, nullptr);
    cocos2d::Label* label = guide->getTextLabel();
    EXPECT_FLOAT_EQ(label->getWidth(), 500) << "the box the text sits on the left of";
    int chars = 0;
    float widest = 0;
    for (const std::string& line : lines(LocalString::getLocalString(std::to_string(id)))) {
      std::u32string points;
      ASSERT_TRUE(cocos2d::StringUtils::UTF8ToUTF32(line, points));
      // The longest line by characters and the widest by measure are found separately, as they
      // need not be the same line: the first decides how far the text moves, the second how far it
      // may.
      chars = std::max(chars, static_cast<int>(points.size()));
      cocos2d::Label* alone = cocos2d::Label::createWithBMFont("font_title.fnt", line);
      alone->setAdditionalKerning(1);
      widest = std::max(widest, std::min(500.0f, alone->getContentSize().width));
    }
    float shift = 0;
    if (code == "zh" || code == "zh-hant" || code == "kr") {
      // With 10 characters the text moves (17 - 10) * 14.8 = 103.6 to the right. In the last
      // branch the factor starts from 45 although the limit is 42, so 41 characters still move by
      // 24 and 42 by nothing.
      if (chars < 17) shift = (17 - chars) * 14.8f;
    } else if (code == "jp") {
      if (chars < 24) shift = (24 - chars) * 15.0f;
    } else if (chars < 42) {
      shift = (45 - chars) * 6.0f;
    }
    shift = std::min(shift, std::max(0.0f, 640 - (320 + (widest - 250) * 0.95f)));
    // Taken off after the limit, so the correction has its full size even when the shift was cut,
    // and a text with a small shift can end up left of the middle.
    if (code == "ru" && id == kTownGuide) shift -= 60;
    EXPECT_NEAR(label->getPositionX(), 320 + shift, 0.01f) << chars << " characters";
    const float left = label->getPositionX() - 250 * label->getScale();
    EXPECT_LE(left + widest * label->getScale(), 640) << "the text stays on the screen";
    guide->callbackFun(nullptr);
    driver.step(25);
    ASSERT_EQ(openGuide(scene), nullptr);
  }
}

// The edges of the move: from 17 characters in Chinese and Korean, 24 in Japanese and 42 in the
// other languages the text stays where it is.
TEST(GuideTextShift, TheMoveEndsAtEachLanguagesLength)
{
  // The pairs stand on both sides of each limit, and the last one is the empty text: 45 * 6 = 270.
  // The rule takes just the language and the length, so it needs no scene; keeping the text on the
  // screen is not part of it, and large values come back uncut.
  const struct {
    int language, chars;
    float shift;
  } cases[] = {{1, 16, 14.8f}, {1, 17, 0}, {2, 10, 7 * 14.8f}, {9, 16, 14.8f}, {9, 17, 0}, {10, 23, 15},
               {10, 24, 0},    {0, 41, 24},  {0, 42, 0},          {8, 41, 24},    {5, 0, 270}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(NoviceGuideLayer::centringShift(c.language, c.chars), c.shift) << c.language << "/" << c.chars;
  }
}

// The alias shares the fixture but makes a suite of its own, so it has to be given its languages
// separately.
INSTANTIATE_TEST_SUITE_P(Languages, GuideTexts, ::testing::ValuesIn(test_support::kAllLanguages), test_support::LanguageName());

}  // namespace
