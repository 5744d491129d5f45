// The fishing screen in the town: the attempt's states on the game clock, the gauge's zones, taps
// and closing, the tips panel's purchase and video, and what the screen shows in both languages.
#include "FishingTestSupport.h"

#include "../support/ScreenCheck.h"
#include "../support/TestLanguages.h"

#include "SandboxAdClient.h"
#include "app/AppDelegate.h"
#include "app/VideoWiring.h"
#include "fishing/FishFarmingLakeLayer.h"
#include "fishing/FishTipsLayer.h"
#include "services/IronSourceViewController.h"
#include "services/UPManager.h"
#include "data/HeaderStringConstants.h"
#include "ui/MyUtil.h"
#include "ui/GuideHooks.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using fishtest::FishingTest;
using F = FishManager;

// The screen and the tips panel are found among the scene's direct children, so a test has to add
// them to the scene itself. A hero is on stage before any test body runs. The attempt's state is
// kept in the manager and not in the screen, which is why tests read it from fish() even after the
// screen has gone.
class FishScreen : public FishingTest {
 protected:
  void SetUp() override
  {
    FishingTest::SetUp();
    ASSERT_NE(addHero(), nullptr);
  }
  // Gives null when the screen could not be created. The one frame lets the new screen take its
  // first step before a test looks at it. The button is not active yet: a test has to let about a
  // second pass before it presses.
  FishPondLayer* open()
  {
    FishPondLayer* screen = FishPondLayer::create(nullptr);
    if (screen) scene->addChild(screen, 999);
    run(1);
    return screen;
  }
  bool pressFish() { return press("FishPondButton"); }
  bool screenOpen() const
  {
    for (cocos2d::Node* child : scene->getChildren()) {
      if (dynamic_cast<FishPondLayer*>(child)) return true;
    }
    return false;
  }
  FishTipsLayer* tipsPanel() const
  {
    for (cocos2d::Node* child : scene->getChildren()) {
      if (auto* panel = dynamic_cast<FishTipsLayer*>(child)) return panel;
    }
    return nullptr;
  }
  // Frames until the state is reached; -1 when it is not within the limit.
  int framesUntil(F::FishType state, int limit)
  {
    // The state is checked before each frame, so a state already reached gives 0, and once more
    // after the last frame. A state that is entered and left within one frame is not noticed. A
    // slip or a broken line goes on to none at once, so tests look for those two in the event log
    // instead.
    for (int i = 0; i < limit; ++i) {
      if (fish()->fishType == state) return i;
      run(1);
    }
    return fish()->fishType == state ? limit : -1;
  }
};

TEST_F(FishScreen, AnAttemptRunsFromSwingToCatchOnTheGameClock)
{
  FishPondLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  const int goldBefore = gold();
  // The button fades in over a delay of 0.5 s and a fade of 0.5 s.
  seconds(0.9f);
  EXPECT_FALSE(pressFish()) << "not yet active";
  seconds(0.2f);
  ASSERT_TRUE(pressFish());
  EXPECT_EQ(fish()->fishType, F::FISH_SWING_ROD);
  EXPECT_NE(screen->getChildByName(FishPondLayer::kGaugeName), nullptr);
  // Half a second into the swing the gauge stands in zone 2, because each of the lower zones lasts
  // 0.33 s on the way up. The missing line below depends on this.
  seconds(0.5f);
  ASSERT_TRUE(pressFish());
  // Frame numbers in the log are compared with this one, so it has to be read before another frame
  // runs.
  const int cast = log.frame;
  EXPECT_EQ(log.first("FISH_BEGIN_EVENT_LAYER"), cast);
  EXPECT_EQ(log.first("FISH_WAIT_EVENT_LAYER"), cast) << "the cast goes on to the wait at once";
  EXPECT_EQ(screen->getChildByName(FishPondLayer::kGaugeName), nullptr);
  EXPECT_EQ(screen->getChildByName("FishPerfectLine"), nullptr) << "a cast in zone 2 draws no line";
  ASSERT_EQ(fish()->prizePoolId, fishtest::kSureFish);
  // The wait has a random factor in it, so every later moment is reckoned from the value this
  // attempt got, in seconds.
  const float w = fish()->waitTime / 1000.0f;
  // The board is in the top panel 0.6 s before the bite.
  seconds(w - 0.5f);
  ASSERT_NE(screen->getTopPanelContent(), nullptr);
  EXPECT_EQ(screen->getTopPanelContent()->getName(), "FishBoard");
  ASSERT_GE(framesUntil(F::FISH_FISHING, 60), 0);
  EXPECT_NEAR(log.first("FISH_FISHING_EVENT_LAYER") - cast, w * 60, 1.5);
  // A zone as wide as the track: two steps of 10 a tick land the goal of 100 in five ticks.
  const int bite = log.frame;
  // The reel starts at 5 % of the goal, which is 5. Four ticks of 20 bring it to 85 and the fifth
  // to 105, past the goal of 100. The limit of 30 frames also covers the 6 frames between the
  // catch and the return to none.
  ASSERT_GE(framesUntil(F::FISH_NONE, 30), 0);
  const int caught = log.first(F::kVictoryEvent);
  EXPECT_NEAR(caught - bite, 5, 1);
  EXPECT_NEAR(log.first("FISH_NONE_EVENT_LAYER") - caught, 6, 1) << "none 0.1 s after the catch";
  EXPECT_EQ(gold(), goldBefore + fishtest::kSureCoins);
  EXPECT_EQ(DataController::getFishingNum(), 1);
  EXPECT_EQ(tasks.kinds, std::vector<int>{TaskEvents::kFishCaught});
  EXPECT_FLOAT_EQ(screen->getReelProgress(), fishtest::kSureNeed * 0.05f) << "the next reel starts at 5 %";
  // The button rests 1 s from the return to none.
  seconds(0.9f);
  // The result of the press is not checked. What matters is the state: still none 0.9 s after the
  // return, and swinging once more than 1 s has passed.
  pressFish();
  EXPECT_EQ(fish()->fishType, F::FISH_NONE);
  seconds(0.2f);
  pressFish();
  EXPECT_EQ(fish()->fishType, F::FISH_SWING_ROD);
}

// The wait sounds 193 0.3 s after the cast; the bite hides the board's tube behind guide 1000027
// (at the board, 100 lower) and 0.05 s later guide 1000028 (at the fishing menu), each finish
// showing it again.
TEST_F(FishScreen, TheWaitSounds193AndTheBiteShowsTheTwoReelGuides)
{
  FishPondLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  seconds(1.1f);
  ASSERT_TRUE(pressFish());
  seconds(0.5f);
  std::vector<int> soundFrames;
  // The sounds are noted by frame and not by time, so they can be set against the frame of the
  // cast.
  SoundController::setRequestListener([this, &soundFrames](int sound) {
    if (sound == 193) soundFrames.push_back(log.frame);
  });
  struct Shown {
    int id;
    cocos2d::Vec2 at;
    int frame;
    std::function<void()> finished;
  };
  std::vector<Shown> guides;
  // Both guides are marked as unfinished so that the bite has them to show.
  for (int id : {1000027, 1000028}) DataController::setIsFinishGuide(id, false);
  // The callback is stored and not called, as if the player were still reading. That keeps the
  // tube hidden until the test finishes the guides itself, further down.
  GuideHooks::setFinishingGuide([this, &guides](int id, const cocos2d::Vec2& at, std::function<void()> finished) {
    guides.push_back({id, at, log.frame, std::move(finished)});
  });
  ASSERT_TRUE(pressFish());
  const int cast = log.frame;
  const float w = fish()->waitTime / 1000.0f;
  ASSERT_GE(framesUntil(F::FISH_FISHING, static_cast<int>(w * 60) + 30), 0);
  const int bite = log.first("FISH_FISHING_EVENT_LAYER");
  // The second guide follows the first by 0.05 s, which is 3 frames. Six frames leave room for it.
  run(6);
  // Both listeners write to locals of this test, so they are taken off before the checks below,
  // any ASSERT of which may leave the test.
  SoundController::setRequestListener(nullptr);
  GuideHooks::setFinishingGuide(nullptr);
  ASSERT_EQ(soundFrames.size(), 1u);
  EXPECT_NEAR(soundFrames[0] - cast, 0.3 * 60, 1.5);
  ASSERT_EQ(guides.size(), 2u);
  cocos2d::Node* board = screen->getTopPanelContent();
  ASSERT_NE(board, nullptr);
  cocos2d::Node* tube = board->getChildByName(FishPondLayer::kClipName);
  ASSERT_NE(tube, nullptr);
  cocos2d::Node* menu = screen->getChildByName(FishPondLayer::kMenuName);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(guides[0].id, 1000027);
  EXPECT_EQ(guides[0].frame, bite);
  // The guide's point is in world coordinates, while the board's position is relative to its
  // parent, so the parent has to convert it. The second guide is compared with the menu's position
  // as it stands.
  const cocos2d::Vec2 boardAt = board->getParent()->convertToWorldSpace(board->getPosition());
  EXPECT_NEAR(guides[0].at.x, boardAt.x, 0.01);
  EXPECT_NEAR(guides[0].at.y, boardAt.y - 100, 0.01);
  EXPECT_EQ(guides[1].id, 1000028);
  EXPECT_NEAR(guides[1].frame - bite, 0.05 * 60, 1.5);
  EXPECT_EQ(guides[1].at, menu->getPosition());
  EXPECT_FALSE(tube->isVisible()) << "hidden while a guide is up";
  for (Shown& guide : guides) guide.finished();
  EXPECT_TRUE(tube->isVisible());
}

TEST_F(FishScreen, APerfectCastDrawsTheLineAndSounds148BeforeTheFishIsChosen)
{
  FishPondLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  seconds(1.1f);
  ASSERT_TRUE(pressFish());
  int frames = 0;
  // Zone 4 lasts only one or two frames, so the gauge is looked at after every single frame and
  // the press follows without running another. The top comes after three zones of about 20 frames,
  // and 90 frames leave room to spare.
  while (screen->getSwingZone() != 4 && frames < 90) {
    run(1);
    ++frames;
  }
  ASSERT_EQ(screen->getSwingZone(), 4) << "the top of the swing";
  const int poolBefore = fish()->prizePoolId;
  // The order of sound and choice can be told only if the pool id changes with the cast. If it
  // already held the sure fish, the comparison below would prove nothing.
  ASSERT_NE(poolBefore, fishtest::kSureFish);
  // Each sound with the fish pool chosen at that moment.
  std::vector<std::pair<int, int>> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.emplace_back(sound, fish()->prizePoolId); });
  // The result is kept and checked only after the listener is off, because a failing ASSERT would
  // leave the test with the listener still pointing at the local list.
  const bool pressed = pressFish();
  SoundController::setRequestListener(nullptr);
  ASSERT_TRUE(pressed);
  EXPECT_NE(screen->getChildByName("FishPerfectLine"), nullptr);
  // Other sounds may be asked for in the same press, so the first 148 is looked up instead of
  // expecting it in a certain place.
  const auto perfect = std::find_if(sounds.begin(), sounds.end(), [](const auto& heard) { return heard.first == 148; });
  ASSERT_NE(perfect, sounds.end());
  EXPECT_EQ(perfect->second, poolBefore) << "before the fish is chosen";
  EXPECT_EQ(fish()->prizePoolId, fishtest::kSureFish);
}

TEST_F(FishScreen, TheGaugeHoldsEachZoneForItsShareOfTheSwing)
{
  FishPondLayer* screen = open();
  seconds(1.1f);
  ASSERT_TRUE(pressFish());
  // Zone runs over one whole swing and a bit: (zone, frames).
  std::vector<std::pair<int, int>> runs;
  // One swing takes about 20 + 20 + 20 + 1 + 20 + 20 + 40 = 141 frames. With 160 the gauge gets
  // into the next zone 2, so the last run that is measured has really ended.
  for (int frame = 0; frame < 160; ++frame) {
    run(1);
    const int zone = screen->getSwingZone();
    if (runs.empty() || runs.back().first != zone) {
      runs.emplace_back(zone, 1);
    } else {
      ++runs.back().second;
    }
  }
  // The eighth run has to exist: it proves that the seventh, whose length is checked, was
  // complete. It also keeps the indexes below within the list.
  ASSERT_GE(runs.size(), 8u);
  const std::vector<int> order = {1, 2, 3, 4, 3, 2, 1};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(runs[i].first, order[i]) << i;
  // 0.33 s is 20 frames; the top of the swing lasts 0.02 s, one or two frames.
  for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_NEAR(runs[i].second, 20, 1) << i;
  EXPECT_LE(runs[3].second, 2);
  EXPECT_NEAR(runs[6].second, 40, 2) << "zone 1 on the way down and up again";
}

TEST_F(FishScreen, TapsCancelTheSwingCloseTheScreenOrPullAccordingToTheirPlace)
{
  FishPondLayer* screen = open();
  seconds(1.1f);
  // The reel area reaches up to y 388, so 200 lies inside it and 600 above it.
  const cocos2d::Vec2 reelArea(320, 200);
  const cocos2d::Vec2 above(320, 600);
  ASSERT_TRUE(pressFish());
  driver.tap(reelArea);
  run(1);
  EXPECT_EQ(fish()->fishType, F::FISH_SWING_ROD) << "a tap in the reel area does nothing while swinging";
  // Cleared so that the cancelling alone is seen. Setting the state through setFishType would post
  // FISH_NONE_EVENT_LAYER, and the empty log shows that cancelling does not go that way.
  log.events.clear();
  driver.tap(above);
  run(1);
  EXPECT_EQ(fish()->fishType, F::FISH_NONE);
  EXPECT_TRUE(log.events.empty()) << "cancelling posts nothing";
  EXPECT_EQ(screen->getChildByName(FishPondLayer::kGaugeName), nullptr);
  // After a catch the button rests for a second. A cancelled swing has no such rest, so this press
  // works in the very next frame.
  EXPECT_TRUE(pressFish()) << "no lock: the next press swings again";
  EXPECT_EQ(fish()->fishType, F::FISH_SWING_ROD);
  driver.tap(above);
  run(1);
  // The swing was cancelled just before, so this tap meets a screen at rest. There a tap above the
  // reel area would close it, while one inside is ignored.
  driver.tap(reelArea);
  run(1);
  EXPECT_EQ(log.count(FishPondLayer::kExitEvent), 0) << "a tap in the reel area does not close";
  // A touch begun on the tip panel and ended above the reel area does nothing.
  cocos2d::Node* panel = screen->getNodesMap().at(UIDirection::TOP);
  ASSERT_NE(panel, nullptr);
  // The bounding box is in the coordinates of the panel's parent, so the parent converts its
  // middle to the world point that the touch needs.
  const cocos2d::Rect box = panel->getBoundingBox();
  const cocos2d::Vec2 onPanel = panel->getParent()->convertToWorldSpace(cocos2d::Vec2(box.getMidX(), box.getMidY()));
  ASSERT_TRUE(screen->isPointInUIs(onPanel));
  ASSERT_FALSE(screen->isPointInUIs(above));
  // Where a touch began counts as well as where it ended: the end point here is the same one that
  // closes the screen in the next step.
  driver.touchDown(onPanel);
  driver.touchMove(above);
  driver.touchUp(above);
  run(1);
  EXPECT_EQ(log.count(FishPondLayer::kExitEvent), 0);
  // Begun and ended outside the panels above the reel area, a swipe of any length closes.
  driver.touchDown(above + cocos2d::Vec2(-200, 0));
  driver.touchMove(above);
  driver.touchUp(above);
  // Half a second is enough for the slide out, after which the screen leaves the scene. The exit
  // event is posted once for the whole closing.
  run(30);
  EXPECT_EQ(log.count(FishPondLayer::kExitEvent), 1);
  EXPECT_FALSE(screenOpen()) << "removed once slid out";
}

// Closing does not set the state back; opening does. Code that reads the state between two screens
// therefore still finds FISH_WAIT, although nothing is running any more.
TEST_F(FishScreen, ClosingMidAttemptStopsItAndTheNextScreenStartsFromNone)
{
  open();
  seconds(1.1f);
  ASSERT_TRUE(pressFish());
  seconds(0.3f);
  ASSERT_TRUE(pressFish());
  ASSERT_EQ(fish()->fishType, F::FISH_WAIT);
  const float w = fish()->waitTime / 1000.0f;
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  run(1);
  EXPECT_EQ(fish()->fishType, F::FISH_WAIT) << "closing leaves the state as it was";
  // This goes a full second past the moment of the bite, so a timer that outlived the screen would
  // have shown itself.
  seconds(w + 1);
  EXPECT_EQ(fish()->fishType, F::FISH_WAIT);
  EXPECT_EQ(log.count("FISH_FISHING_EVENT_LAYER"), 0) << "no bite after closing";
  EXPECT_EQ(log.count(FishPondLayer::kExitEvent), 1);
  EXPECT_FALSE(screenOpen());
  FishPondLayer* next = open();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(fish()->fishType, F::FISH_NONE);
  seconds(1.1f);
  EXPECT_TRUE(pressFish());
  EXPECT_EQ(fish()->fishType, F::FISH_SWING_ROD);
}

TEST_F(FishScreen, TheBackKeyDuringTheReelStopsItAndLeavesTheStateAtFishing)
{
  // A fish that is not landed before the back key.
  fish()->setTables(fish()->fishPondMap,
                    [] {
                      cocos2d::ValueMap fishes;
                      // The new entry keeps the id that the ponds already list, and the pond map
                      // is handed back unchanged, so the draw still ends on this fish. At 20
                      // points a tick a goal of 100000 is far out of reach.
                      fishes[std::to_string(fishtest::kSureFish)] = cocos2d::Value(fishtest::entry(
                          {{"weight", cocos2d::Value(1)}, {"wait_time", cocos2d::Value(2400)}, {"need_ingress", cocos2d::Value(100000)}}));
                      return fishes;
                    }(),
                    {});
  FishPondLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  seconds(1.1f);
  ASSERT_TRUE(pressFish());
  ASSERT_TRUE(pressFish());
  ASSERT_GE(framesUntil(F::FISH_FISHING, 200), 0);
  cocos2d::Sprite* marker = screen->getFishMarker();
  ASSERT_NE(marker, nullptr);
  // Both are read after the screen has slid out and left the scene.
  screen->retain();
  marker->retain();
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  // The key takes effect in this frame. The marker's place and the progress are read after it, so
  // any later change would come from something still running.
  run(1);
  const float x = marker->getPositionX();
  const float progress = screen->getReelProgress();
  log.events.clear();
  run(30);
  EXPECT_EQ(fish()->fishType, F::FISH_FISHING) << "closing leaves the state as it was";
  EXPECT_FLOAT_EQ(marker->getPositionX(), x) << "the fish's strokes end";
  EXPECT_FLOAT_EQ(screen->getReelProgress(), progress) << "the reel tick ends";
  // Each of the three ways a reel can end would have posted its event during the 30 frames.
  EXPECT_EQ(log.count("FISH_SLIP_EVENT_LAYER") + log.count("FISH_BROKEN_EVENT_LAYER") + log.count(F::kVictoryEvent), 0);
  EXPECT_FALSE(screenOpen());
  // Gives back the two references taken above, which were all that kept the marker and the screen
  // alive once the screen had left the scene.
  marker->release();
  screen->release();
}

TEST_F(FishScreen, TheReelCountsTheZoneEdgesAsInsideAndAPullMovesAFifthOfTheTrackLess)
{
  fish()->setTables(fish()->fishPondMap,
                    [] {
                      cocos2d::ValueMap fishes;
                      // A goal of 1000 leaves room for the single ticks below: each adds 20, so
                      // the fish is not landed while the edges are being tested.
                      fishes[std::to_string(fishtest::kSureFish)] = cocos2d::Value(fishtest::entry(
                          {{"weight", cocos2d::Value(1)}, {"wait_time", cocos2d::Value(2400)}, {"need_ingress", cocos2d::Value(1000)}}));
                      return fishes;
                    }(),
                    {});
  FishPondLayer* screen = open();
  seconds(1.1f);
  ASSERT_TRUE(pressFish());
  ASSERT_TRUE(pressFish());
  ASSERT_GE(framesUntil(F::FISH_FISHING, 200), 0);
  cocos2d::Sprite* marker = screen->getFishMarker();
  ASSERT_NE(marker, nullptr);
  // The default zone is 1000 / 10000 of the 516-point track.
  EXPECT_NEAR(screen->getGreenRight() - screen->getGreenLeft(), 51.6f, 0.01f);
  // The fish's own strokes would move the marker away from the places it is set to.
  marker->stopAllActions();
  for (float x : {screen->getGreenLeft(), screen->getGreenRight()}) {
    marker->setPositionX(x);
    const float before = screen->getReelProgress();
    // Called by hand, with no frame run in between, so exactly one tick separates the two
    // readings. A time step of 0 still adds the full 20: the reel counts ticks and not elapsed
    // time.
    screen->updateFishing(0);
    EXPECT_FLOAT_EQ(screen->getReelProgress(), before + 20) << x;
  }
  marker->setPositionX(screen->getGreenLeft() - 0.5f);
  const float outside = screen->getReelProgress();
  screen->updateFishing(0);
  // A tick outside the zone adds nothing, but takes nothing away either.
  EXPECT_FLOAT_EQ(screen->getReelProgress(), outside);
  marker->setPositionX(300);
  ASSERT_TRUE(pressFish());
  // Six frames are 0.1 s, a little more than the pull's 0.075 s, so the move has ended. It leaves
  // the marker near 222.6, well to the right of 62, where the line would break.
  run(6);
  EXPECT_NEAR(marker->getPositionX(), 300 - 0.15f * 516, 0.5f) << "a pull moves 77.4 points in 0.075 s";
  // The fish's strokes: 1000 / 10000 of the track, halved while half strokes remain; 0.3 s each
  // without a movement sequence.
  marker->stopAllActions();
  // With no sequence and an empty queue every stroke lasts one plain interval, and the count of 1
  // makes the first stroke a half one and the second a whole one.
  fish()->movementSequence.clear();
  fish()->moveQueue.clear();
  fish()->halfStrokeCount = 1;
  const float start = screen->getGreenRight() + 1;
  // The two strokes together move 25.8 + 51.6 = 77.4 points to the right. Ending past 548 would
  // let the fish escape and take the marker away before it is measured.
  ASSERT_LT(start + 0.15f * 516, 320 + 258 - 30) << "the strokes stay clear of the escape";
  marker->setPositionX(start);
  screen->perTimeFishHookMove();
  seconds(0.3f);
  EXPECT_NEAR(marker->getPositionX(), start + 0.05f * 516, 3) << "a half stroke moves 25.8 points";
  seconds(0.3f);
  EXPECT_NEAR(marker->getPositionX(), start + 0.15f * 516, 3) << "then a whole stroke 51.6";
}

TEST_F(FishScreen, ASlipOrABrokenLineEndsTheAttemptWithItsTipAndANewTip)
{
  // A fish that is never landed in these ticks, on the default catch zone.
  fish()->setTables(fish()->fishPondMap,
                    [] {
                      cocos2d::ValueMap fishes;
                      fishes[std::to_string(fishtest::kSureFish)] = cocos2d::Value(fishtest::entry(
                          {{"weight", cocos2d::Value(1)}, {"wait_time", cocos2d::Value(2400)}, {"need_ingress", cocos2d::Value(100000)}}));
                      return fishes;
                    }(),
                    {});
  FishPondLayer* screen = open();
  seconds(1.1f);
  struct Case {
    float x;
    F::FishType end;
    const char* event;
    int text;
  };
  // Window 640, track 516: broken left of 62, away right of 548.
  for (const Case& c : {Case{560, F::FISH_SLIP, "FISH_SLIP_EVENT_LAYER", FishPondLayer::kGotAwayText},
                        Case{40, F::FISH_BROKEN, "FISH_BROKEN_EVENT_LAYER", FishPondLayer::kLineBrokeText}}) {
    SCOPED_TRACE(c.event);
    // Press to swing and press to cast, with no time in between: the cast falls in zone 1, and the
    // attempt goes straight on to the wait.
    ASSERT_TRUE(pressFish());
    ASSERT_TRUE(pressFish());
    ASSERT_GE(framesUntil(F::FISH_FISHING, 200), 0);
    cocos2d::Sprite* marker = screen->getFishMarker();
    ASSERT_NE(marker, nullptr);
    // Without this a stroke could carry the marker back between the limits before the next tick
    // judges its place.
    marker->stopAllActions();
    marker->setPositionX(c.x);
    log.events.clear();
    // One tick is enough: it judges the place, posts the end and goes on to none. The end state
    // cannot be read any more, so its event is counted instead.
    run(1);
    ASSERT_EQ(log.count(c.event), 1);
    EXPECT_EQ(fish()->fishType, F::FISH_NONE) << "the end goes on to none at once";
    EXPECT_EQ(log.count("FISH_NONE_EVENT_LAYER"), 1);
    EXPECT_EQ(screen->getFishMarker(), nullptr);
    cocos2d::Node* tip = driver.findNode("FishPondTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(test_support::showsText(tip, LocalString::getLocalString(std::to_string(c.text))));
    seconds(0.6f);
    ASSERT_NE(screen->getTopPanelContent(), nullptr);
    EXPECT_NE(screen->getTopPanelContent()->getName(), "FishBoard") << "a tip again after 0.5 s";
    EXPECT_NE(driver.findNode("FishTipText"), nullptr);
    // Tips are looked up by name, so this one is taken away for the next round to find its own.
    tip->removeFromParent();
    // Together with the 0.6 s above this makes 1.1 s, more than the second the button rests after
    // the return to none. The next round can press at once.
    seconds(0.5f);
  }
}

TEST_F(FishScreen, AFestivalTipComesFromItsSignsAndUnknownSignsGiveTheDailyTips)
{
  FishPondLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  const auto text = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  // Kept as a set because std::includes needs both ranges sorted, and a std::set is.
  std::set<std::string> daily;
  for (int id = FishPondLayer::kFirstTip; id <= FishPondLayer::kLastTip; ++id) daily.insert(text(id));
  // The tips a festival of these signs shows over many draws.
  const auto drawn = [&](std::map<int, int> weight, std::map<int, int> duplicate, std::vector<int> festivalSigns) {
    festival.weightSign = std::move(weight);
    festival.duplicateSign = std::move(duplicate);
    festival.festivalSign = std::move(festivalSigns);
    std::set<std::string> seen;
    // A tip is picked at random on each call, so many calls are needed to see the whole choice. 80
    // make it very unlikely that one of three tips is missed.
    for (int i = 0; i < 80; ++i) seen.insert(screen->getFishTipText());
    return seen;
  };
  festivalOn = false;
  const std::set<std::string> none = drawn({}, {}, {});
  EXPECT_GT(none.size(), 1u);
  EXPECT_TRUE(std::includes(daily.begin(), daily.end(), none.begin(), none.end()));
  festivalOn = true;
  EXPECT_EQ(drawn({{1, 50}}, {}, {}), std::set<std::string>{text(720201)});
  EXPECT_EQ(drawn({}, {{1, 2}}, {}), std::set<std::string>{text(720202)});
  EXPECT_EQ(drawn({}, {}, {1}), std::set<std::string>{text(720203)});
  // With several known signs a tip of each can come up, and no daily tip is mixed in.
  EXPECT_EQ(drawn({{1, 50}}, {{1, 2}}, {1}), (std::set<std::string>{text(720201), text(720202), text(720203)}));
  // Signs the tips file does not know give nothing of their own.
  const std::set<std::string> unknown = drawn({{7, 50}}, {{8, 2}}, {9});
  EXPECT_GT(unknown.size(), 1u);
  EXPECT_TRUE(std::includes(daily.begin(), daily.end(), unknown.begin(), unknown.end()));
  // Sign 7 is unknown and sign 1 is known. The daily tips return only when not a single sign is
  // known.
  EXPECT_EQ(drawn({{7, 50}}, {}, {1}), std::set<std::string>{text(720203)}) << "only the known sign counts";
}

// The border itself belongs to the area: 388 is inside and 388.5 is not. Points beyond the sides
// or below the window are outside as well, even at a height that would fit.
TEST_F(FishScreen, TheReelAreaIsTheBottom388PointsOfTheWindow)
{
  for (const auto& [point, inside] : std::vector<std::pair<cocos2d::Vec2, bool>>{
           {{0, 0}, true}, {{639, 388}, true}, {{320, 388.5f}, false}, {{641, 100}, false}, {{320, -1}, false}}) {
    EXPECT_EQ(FishPondLayer::isInReelArea(point), inside) << point.x << "," << point.y;
  }
}

TEST_F(FishScreen, TheTownCountdownShowsZeroAndThenClosesThePanelAndTheBackKeyLeavesIt)
{
  // All 24 catches are used, which is the situation in which the town's button brings up this
  // panel.
  DataController::setFishingNum(FishManager::kDailyCatches);
  // One second before the server's UTC midnight, stored just now.
  DataController::setNetWorkTime(fishtest::kNoon + 12 * 3600 - 1);
  DataController::setNetworkLocalTime(MyUtil::getCurrentTimeLong() + 3600);
  FishTipsLayer* panel = FishTipsLayer::create();
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel, FishTipsLayer::kZOrder);
  // 86399 less the 86399 seconds passed of the day: nothing left, shown at once.
  ASSERT_EQ(panel->getRemainingSeconds(), 0);
  const auto* label = dynamic_cast<cocos2d::Label*>(driver.findNode("FishTipsCountdown"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "00:00:00");
  // Pressed before the first tick, so that a panel closed by the key could be told from one closed
  // by the countdown.
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  run(1);
  ASSERT_EQ(tipsPanel(), panel) << "the back key does nothing";
  // The countdown ticks once a second. The extra 0.05 s puts the check just after the tick instead
  // of on it.
  seconds(1.05f);
  EXPECT_EQ(tipsPanel(), nullptr) << "the first tick closes it";
}

// With one second left the tick shows 00:00:00 and the panel stays; the tick after closes it.
TEST_F(FishScreen, TheTownPanelClosesOnTheTickAfterItShowsZero)
{
  DataController::setFishingNum(FishManager::kDailyCatches);
  // Two seconds before the server's UTC midnight, stored just now: 86399 less 86398 passed.
  DataController::setNetWorkTime(fishtest::kNoon + 12 * 3600 - 2);
  DataController::setNetworkLocalTime(MyUtil::getCurrentTimeLong() + 3600);
  FishTipsLayer* panel = FishTipsLayer::create();
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel, FishTipsLayer::kZOrder);
  ASSERT_EQ(panel->getRemainingSeconds(), 1);
  const auto* label = dynamic_cast<cocos2d::Label*>(driver.findNode("FishTipsCountdown"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "00:00:01");
  seconds(1.05f);
  // The panel is checked before its label is read again, because the label belongs to the panel
  // and would go with it.
  ASSERT_EQ(tipsPanel(), panel) << "still open while it shows zero";
  EXPECT_EQ(label->getString(), "00:00:00");
  seconds(1.0f);
  EXPECT_EQ(tipsPanel(), nullptr) << "closed on the next tick";
}

// In the dungeon, with no countdown row, the message stands 0.22 banner heights over the centre.
TEST_F(FishScreen, TheDungeonPanelsMessageStandsAtItsRow)
{
  // The place is read while the panel is being created. The town can therefore be set back before
  // the panel is even added to the scene, and the panel keeps its dungeon form.
  game()->setLocation(FishManager::kDungeonScene);
  FishTipsLayer* panel = FishTipsLayer::create();
  game()->setLocation(bagtest::kTown);
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel, FishTipsLayer::kZOrder);
  run(1);
  auto* message = dynamic_cast<cocos2d::Label*>(driver.findNode("FishTipsMessage"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getString(), LocalString::getLocalString(std::to_string(FishTipsLayer::kDungeonText)));
  EXPECT_EQ(driver.findNode("FishTipsCountdown"), nullptr);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  // The row is measured in heights of the banner picture, taken at its original size, that is
  // before any transparent border was trimmed in the atlas.
  const float h = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_tips_banner.png")->getOriginalSize().height;
  EXPECT_EQ(message->getPosition(), cocos2d::Vec2(win.width / 2, win.height / 2 + 0.22f * h));
  // A scale of 1 means that the message fits without being shrunk.
  EXPECT_FLOAT_EQ(message->getScale(), 1.0f);
}

// The give-up button only closes the panel: catches, diamonds and the day's purchases stay.
TEST_F(FishScreen, GivingUpClosesThePanelAndChangesNothing)
{
  DataController::setFishingNum(FishManager::kDailyCatches);
  // The balance and the number of purchases are read before the panel exists, so a change made by
  // creating it would be noticed too.
  const int diamonds = game()->getDiamond(kSaveDatabaseName);
  const int bought = DataController::getFishingRefreshNum();
  FishTipsLayer* panel = FishTipsLayer::create();
  ASSERT_NE(panel, nullptr);
  scene->addChild(panel, FishTipsLayer::kZOrder);
  run(1);
  ASSERT_TRUE(press("FishTipsAbandon"));
  run(2);
  EXPECT_EQ(tipsPanel(), nullptr);
  EXPECT_EQ(DataController::getFishingNum(), FishManager::kDailyCatches);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), diamonds);
  EXPECT_EQ(DataController::getFishingRefreshNum(), bought);
}

// The lake puts its fish and waves on its parent and not on itself, so the test watches the ground
// node. A cycle lasts 10 s, or 600 frames, and the catches left when it starts decide its number
// of fish. All windows below are counted in frames from the lake's creation, from a cycle or from
// the pond update.
TEST_F(FishScreen, TheLakeSpawnsFishByTheCatchesLeftAndAPondUpdateStartsBothCyclesAnew)
{
  cocos2d::Node* ground = cocos2d::Node::create();
  scene->addChild(ground);
  // New holders on the ground each frame, by name, with their turns. Seen holders are retained so a
  // new one can never take a freed one's address and pass for it.
  cocos2d::Vector<cocos2d::Node*> seen;
  std::vector<std::pair<int, std::string>> spawns;
  std::vector<float> fishTurns, waveTurns;
  // Looks after every single frame, so each holder is stored with the frame in which it appeared,
  // and one that goes away again is not missed.
  const auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      run(1);
      for (cocos2d::Node* child : ground->getChildren()) {
        if (child->getName() != FishFarmingLakeLayer::kFishName && child->getName() != FishFarmingLakeLayer::kWaveName) continue;
        if (seen.contains(child)) continue;
        seen.pushBack(child);
        spawns.emplace_back(log.frame, child->getName());
        (child->getName() == FishFarmingLakeLayer::kFishName ? fishTurns : waveTurns).push_back(child->getRotation());
      }
    }
  };
  // Counts from the first frame up to, but not including, the last, so windows that follow each
  // other neither share a spawn nor lose one.
  const auto count = [&](const char* name, int from, int to) {
    int n = 0;
    for (const auto& [frame, what] : spawns) n += what == name && frame >= from && frame < to;
    return n;
  };
  // The list is in frame order, so the first match is the earliest. Without a match the result is
  // -1, which fails the comparisons that use it.
  const auto firstFish = [&](int from) {
    for (const auto& [frame, what] : spawns) {
      if (what == FishFarmingLakeLayer::kFishName && frame >= from) return frame;
    }
    return -1;
  };
  DataController::setFishingNum(0);
  FishFarmingLakeLayer* lake = FishFarmingLakeLayer::create();
  ASSERT_NE(lake, nullptr);
  ground->addChild(lake, 2);
  const int start = log.frame;
  // The first cycle 0.5 s after creation, its first fish 0.1 s later; 24 left: 4 fish, 15 to 20 waves.
  watch(30 + 600);
  EXPECT_NEAR(firstFish(start) - start, 36, 1);
  const int waves = count(FishFarmingLakeLayer::kWaveName, start, start + 630);
  EXPECT_GE(waves, 15);
  EXPECT_LE(waves, 20);
  // 11 used, 13 left: 2 fish in the next cycle.
  DataController::setFishingNum(11);
  // The first cycle began at frame 30 and ran for 600, so a new one starts about here, with the 13
  // catches left that were just set.
  int cycle = log.frame;
  watch(600);
  // 18 used, 6 left, before the next cycle starts.
  DataController::setFishingNum(18);
  // A cycle's last fish may come as late as its end (a frame either way), the next cycle's first
  // 0.1 s after that: three frames past a cycle's start part its fish from the last one's.
  watch(3);
  EXPECT_EQ(count(FishFarmingLakeLayer::kFishName, start, cycle + 3), 4);
  EXPECT_EQ(count(FishFarmingLakeLayer::kFishName, cycle + 3, cycle + 603), 2);
  // The pond update mid-cycle: one fish 0.1 s after it, the next cycle 10 s later.
  watch(297);
  // Sent 300 frames into a cycle. If the old timer lived on, it would start another cycle 300
  // frames from now, and its fish would make the count in the 590 frames below 2 instead of 1.
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(FishTipsLayer::kUpdatePondEvent);
  const int update = log.frame;
  watch(600 + 30);
  EXPECT_NEAR(firstFish(update) - update, 6, 1);
  EXPECT_EQ(count(FishFarmingLakeLayer::kFishName, update, update + 590), 1) << "the pending cycle was replaced";
  EXPECT_NEAR(firstFish(update + 590) - update, 606, 1);
  // None left: no fish, the waves go on.
  DataController::setFishingNum(FishManager::kDailyCatches);
  // The running cycle and any fish it still holds are given time to pass. Only the 600 frames
  // after this are judged, and by then the count of 0 left is in force.
  watch(600);
  cycle = log.frame;
  watch(600);
  EXPECT_EQ(count(FishFarmingLakeLayer::kFishName, cycle, cycle + 600), 0);
  // This window straddles two wave cycles of 15 to 20 slots, one wave a slot: at least 13 whole slots.
  EXPECT_GE(count(FishFarmingLakeLayer::kWaveName, cycle, cycle + 600), 13);
  // Position index 0 (no town hub): fish turned up to 15 degrees, waves up to 20.
  ASSERT_FALSE(fishTurns.empty());
  for (float turn : fishTurns) EXPECT_LE(std::fabs(turn), 15.0f);
  for (float turn : waveTurns) EXPECT_LE(std::fabs(turn), 20.0f);
  EXPECT_GT(*std::max_element(waveTurns.begin(), waveTurns.end()), 15.0f) << "waves reach past the fish's 15 degrees";
}

// This test uses the plain fixture because FishScreen puts a hero on stage. Without one there is
// no depth to reckon from, and the spawns all get the same fixed one.
TEST_F(FishingTest, WithoutAHeroTheLakesSpawnsAllStandAtDepth998)
{
  ASSERT_EQ(GameLogic::getInstance()->getHero(), nullptr);
  cocos2d::Node* ground = cocos2d::Node::create();
  scene->addChild(ground);
  FishFarmingLakeLayer* lake = FishFarmingLakeLayer::create();
  ASSERT_NE(lake, nullptr);
  ground->addChild(lake, 2);
  std::set<int> depths;
  // Two seconds take in the start of the first cycle at 0.5 s. The comparison with a set of one
  // value also fails if nothing was spawned, so the test cannot pass on an empty lake.
  for (int frame = 0; frame < 120; ++frame) {
    run(1);
    for (cocos2d::Node* child : ground->getChildren()) {
      if (child->getName() == FishFarmingLakeLayer::kFishName || child->getName() == FishFarmingLakeLayer::kWaveName) {
        depths.insert(child->getLocalZOrder());
      }
    }
  }
  EXPECT_EQ(depths, std::set<int>{FishFarmingLakeLayer::kNoHeroZ}) << "whatever their distance";
}

TEST_F(FishScreen, WithoutCatchesLeftTheButtonOffersThePurchaseAtItsRisingPrice)
{
  DataController::setFishingNum(FishManager::kDailyCatches);
  open();
  seconds(1.1f);
  // With no catches left the press does not start a swing but brings up the panel, and the state
  // stays at none.
  pressFish();
  EXPECT_EQ(fish()->fishType, F::FISH_NONE);
  FishTipsLayer* panel = tipsPanel();
  ASSERT_NE(panel, nullptr);
  // 12:00 server time: twelve hours to the reset, less the seconds the clock ran on since (a few
  // more on a busy machine).
  EXPECT_NEAR(panel->getRemainingSeconds(), 12 * 3600, 10);
  // Brings the balance to exactly 0 whatever the fixture gave, then to 199, one short of the first
  // price of 200.
  game()->addDiamond(-game()->getDiamond(kSaveDatabaseName));
  game()->addDiamond(199);
  ASSERT_TRUE(press("FishTipsBuy"));
  run(2);
  EXPECT_NE(driver.findNode("FishTipsNoDiamonds"), nullptr);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 199) << "nothing spent";
  EXPECT_EQ(tipsPanel(), panel) << "the panel stays";
  driver.findNode("FishTipsNoDiamonds")->removeFromParent();
  // Makes 199 + 301 = 500. The purchase takes 200 and leaves 300, so a wrong price would show in
  // the balance.
  game()->addDiamond(1 + 300);
  ASSERT_TRUE(press("FishTipsBuy"));
  run(1);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 300);
  EXPECT_EQ(DataController::getFishingNum(), 0) << "all 24 catches back";
  EXPECT_EQ(log.count(FishTipsLayer::kUpdatePondEvent), 1);
  EXPECT_EQ(tipsPanel(), nullptr);
  // The price follows from the number of purchases made that day: 200, then 100 more for each one
  // already made.
  EXPECT_EQ(FishTipsLayer::price(), 300) << "the second purchase of the day";
  DataController::setFishingRefreshNum(2);
  EXPECT_EQ(FishTipsLayer::price(), 400) << "the third";
  // A new UTC day of the device clock brings the first price back at the next panel.
  DataController::setLastFishingRefreshUpdate(MyUtil::getCurrentTimeLong() - 2 * fishtest::kDay);
  // Creating the panel is what notices the new day and clears the purchases; price() by itself
  // only reads the count.
  FishTipsLayer* again = FishTipsLayer::create();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(FishTipsLayer::price(), 200);
}

TEST_F(FishScreen, AWatchedVideoGivesFiveCatchesBackThreeTimesADay)
{
  SandboxAdClient sandbox(SandboxAdClient::Mode::kAtOnce);
  IronSourceViewController* network = IronSourceViewController::getInstance();
  network->setClient(&sandbox);
  network->viewDidLoad();
  UPManager::getInstance()->setMediationClient(&sandbox);
  VideoWiring::install();
  // Both video sources are filled, and this is repeated before every round so that each panel has
  // a video to offer.
  const auto loadAll = [&] {
    network->loadAds();
    for (int placement = 0; placement < UPManager::kPlacementCount; ++placement) sandbox.load(UPManager::getInstance()->placementId(placement));
  };
  // A day of its own for the front's video count.
  DataController::setNetWorkTime(fishtest::kNoon + 30 * fishtest::kDay);
  // The last update is put on the same new day. Otherwise the next refresh would take it for a
  // change of day and clear the used catches that each round sets.
  DataController::setLastFishingUpdate(fishtest::kNoon + 30 * fishtest::kDay);
  for (int video = 1; video <= 3; ++video) {
    SCOPED_TRACE(video);
    DataController::setFishingNum(FishManager::kDailyCatches);
    loadAll();
    FishTipsLayer* panel = FishTipsLayer::create();
    scene->addChild(panel, FishTipsLayer::kZOrder);
    ASSERT_TRUE(driver.findNode("FishTipsVideo")->getParent()->isVisible());
    ASSERT_TRUE(press("FishTipsVideo"));
    run(20);
    // 24 used less the 5 given back leaves 19 used.
    EXPECT_EQ(DataController::getFishingNum(), FishManager::kDailyCatches - FishTipsLayer::kVideoCatches);
    EXPECT_EQ(tipsPanel(), nullptr);
  }
  EXPECT_EQ(log.count(FishTipsLayer::kUpdatePondEvent), 3);
  // Videos are loaded once more, so a hidden button can only come from the day's limit and not
  // from a lack of videos.
  loadAll();
  FishTipsLayer* panel = FishTipsLayer::create();
  scene->addChild(panel, FishTipsLayer::kZOrder);
  EXPECT_FALSE(driver.findNode("FishTipsVideo")->getParent()->isVisible()) << "the day's three videos are watched";
  // The sandbox client is a local of this test, so both services must let go of it before it is
  // destroyed.
  network->setClient(nullptr);
  UPManager::getInstance()->setMediationClient(nullptr);
}

class FishScreenLanguage : public FishScreen, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The order matters: the locale is changed first, then the strings loaded so far are dropped,
    // and only then is the stage built, so that every text it takes is already in the tested
    // language.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    FishScreen::SetUp();
  }
  void TearDown() override
  {
    // The stage is taken down while the tested language is still in force. After that English is
    // set again for the tests that follow.
    FishScreen::TearDown();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  AppDelegate app;  // the language is the application's
};

TEST_P(FishScreenLanguage, TheTipTheBoardAndThePanelShowTheirTextsInTheLanguage)
{
  // Makes sure the language has really changed. Otherwise every picture below would be compared
  // with the wrong one.
  ASSERT_EQ(LocalString::getSuffixPath(), GetParam().code);
  FishPondLayer* screen = open();
  seconds(1.2f);
  const auto* tip = dynamic_cast<cocos2d::Label*>(driver.findNode("FishTipText"));
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->getString().empty());
  EXPECT_NE(tip->getString(), std::to_string(FishPondLayer::kFirstTip)) << "a text, not its id";
  test_support::checkShot(driver, "fishing_tip", GetParam().code);
  ASSERT_TRUE(pressFish());
  seconds(0.5f);
  test_support::checkShot(driver, "fishing_gauge", GetParam().code, 1);
  ASSERT_TRUE(pressFish());
  ASSERT_GE(framesUntil(F::FISH_FISHING, 400), 0);
  // The picture needs a still screen. Pausing stops the screen's own timers and actions but not
  // those of its children, so the marker's strokes are ended separately.
  screen->getFishMarker()->stopAllActions();
  screen->pause();
  test_support::checkShot(driver, "fishing_board", GetParam().code, 2);
  screen->resume();
  // Ends the attempt in the manager before the panels are shown, since the reel was stopped in the
  // middle.
  fish()->resetState();
  DataController::setFishingNum(FishManager::kDailyCatches);
  FishTipsLayer* panel = FishTipsLayer::create();
  scene->addChild(panel, FishTipsLayer::kZOrder);
  test_support::checkShot(driver, "fishing_tips_panel", GetParam().code);
  // Taken away so that the dungeon's panel stands alone in its own picture.
  panel->removeFromParent();
  game()->setLocation(FishManager::kDungeonScene);
  // Created while the dungeon is set and added after the town is back: the panel keeps the form it
  // was created with.
  FishTipsLayer* dungeonPanel = FishTipsLayer::create();
  game()->setLocation(bagtest::kTown);
  ASSERT_NE(dungeonPanel, nullptr);
  scene->addChild(dungeonPanel, FishTipsLayer::kZOrder);
  test_support::checkShot(driver, "fishing_tips_panel_dungeon", GetParam().code);
}

// Runs the test above once for each supported language and names each run after it, so a failure
// tells which language it belongs to.
INSTANTIATE_TEST_SUITE_P(Languages, FishScreenLanguage, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
