/*
 * Checks when and in what order a track's start, end, complete and event callbacks arrive.
 * Listeners exist at two levels, on the node for all tracks and on a single entry, and the entry's
 * is called first. The tests step the driver at 60 frames a second and compare recorded text or
 * frame numbers. Where a listener is attached matters: one set after setAnimation() does not hear
 * that entry's start.
 */
#include "SpineTestSupport.h"

using namespace spine;

namespace {

class SkeletonListenerTest : public spine_test::SpineSceneTest {
 protected:
  // Records every skeleton-level callback as text.
  void record(SkeletonAnimation* node)
  {
    // Looks the animation up through the track, which relies on the new entry being current by the
    // time its start is reported.
    node->setStartListener([this, node](int track) {
      calls.push_back("start " + node->getCurrent(track)->animation->name);
    });
    node->setEndListener([this](int track) { calls.push_back("end " + std::to_string(track)); });
    node->setCompleteListener([this](int track, int loops) {
      calls.push_back("complete " + std::to_string(track) + "/" + std::to_string(loops));
    });
    node->setEventListener([this](int, spEvent* event) { calls.push_back("event " + event->data->name); });
  }

  // Shared by the node's and the entries' listeners, so its order is the order in which the calls
  // came.
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(SkeletonListenerTest, CallbacksComeInOrderWithEntryListenersFirst)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  record(node);
  spTrackEntry* attack = node->setAnimation(0, "attack", false);
  node->setTrackEventListener(attack, [this](int, spEvent*) { calls.push_back("entry event"); });
  node->setTrackCompleteListener(attack, [this](int, int) { calls.push_back("entry complete"); });
  node->setTrackEndListener(attack, [this](int) { calls.push_back("entry end"); });
  spTrackEntry* idle = node->addAnimation(0, "idle", false);
  ASSERT_NE(idle, nullptr);
  // With no delay given, the queued entry waits for the one before it to finish, which for attack
  // is 1 s.
  EXPECT_FLOAT_EQ(idle->delay, 1);
  node->setTrackStartListener(idle, [this](int) { calls.push_back("entry start"); });
  // 70 frames are about 1.17 s: attack has finished, and idle has passed its key at 0 but not its
  // end at 0.5 s, so no second completion is expected.
  driver.step(70);
  const std::vector<std::string> expected = {
      "start attack", "entry event", "event attack_event_hurt", "entry complete", "complete 0/1",
      "entry end",    "end 0",       "entry start",             "start idle",     "event sound"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(node->getCurrent(0), idle);
}

TEST_F(SkeletonListenerTest, QueuedEntriesStartAfterTheirDelay)
{
  // A positive delay counts from the previous entry's start, so 0.25 s is frame 15. Zero or less
  // counts from its end at 1 s, so -0.5 is 0.5 s, or frame 30. Two further frames are allowed for
  // the change of entry.
  const struct {
    float delay;
    int firstFrame;
    int lastFrame;
  } cases[] = {
      {0.25f, 15, 17},  // counted from the start of the looping attack
      {0.0f, 60, 62},   // the attack's end
      {-0.5f, 30, 32},  // half a second before it
  };
  for (const auto& c : cases) {
    SkeletonAnimation* node = addFighter();
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "attack", true);
    node->addAnimation(0, "idle", true, c.delay);
    int started = -1;
    int frame = 0;
    // Set after attack has begun, so the start recorded is that of the queued idle.
    node->setStartListener([&](int) { started = frame; });
    // Stops at the first start, and at 70 frames if none comes, which leaves started at -1 and
    // fails the lower bound.
    for (frame = 1; frame <= 70 && started < 0; ++frame) {
      driver.step();
    }
    EXPECT_GE(started, c.firstFrame) << c.delay;
    EXPECT_LE(started, c.lastFrame) << c.delay;
    node->removeFromParent();
  }
}

// Queued after a held last frame, an entry still plays from its start.
TEST_F(SkeletonListenerTest, AnEntryQueuedAfterTheEndStartsFromItsBeginning)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  node->setAnimation(0, "attack", false);
  driver.step(90);
  std::vector<int> frames;
  int frame = 0;
  node->setEventListener([&](int, spEvent*) { frames.push_back(frame); });
  spTrackEntry* again = node->addAnimation(0, "attack", false);
  for (frame = 1; frame <= 40; ++frame) {
    driver.step();
  }
  EXPECT_EQ(node->getCurrent(0), again);
  ASSERT_EQ(frames.size(), 1u);
  // The event at 0.4 s is 24 frames into the entry, with one more for the change. Had the entry
  // taken over the half second already spent past the end, its event would have come much earlier.
  EXPECT_GE(frames[0], 24);
  EXPECT_LE(frames[0], 25);
}

TEST_F(SkeletonListenerTest, ClearingTracksEndsEntriesAndTheirQueues)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  node->setAnimation(2, "attack", true);
  node->addAnimation(2, "idle", true);
  node->setAnimation(100, "walk", true);
  // Attached after the animations are set, so their starts are not in the list.
  record(node);
  node->clearTrack(2);
  EXPECT_EQ(node->getCurrent(2), nullptr);
  // The queued idle never started, so it is dropped without an end call of its own.
  EXPECT_EQ(calls, std::vector<std::string>{"end 2"});
  node->clearTracks();
  EXPECT_EQ(node->getCurrent(100), nullptr);
  // Long enough for the queued idle to have started, had it survived the clearing.
  driver.step(80);
  EXPECT_EQ(calls, (std::vector<std::string>{"end 2", "end 100"}));
  // Clearing a track that was never used has to be accepted.
  node->clearTrack(7);
}

// Listeners that clear tracks, start animations, replace themselves or remove the node.
TEST_F(SkeletonListenerTest, ListenersMayChangeTheirOwnSkeleton)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  int completes = 0;
  // Runs while the node is still updating the track that completed, so the entry, its queue and
  // the listener itself are all replaced during the call.
  node->setCompleteListener([&](int track, int) {
    ++completes;
    node->clearTracks();
    node->setAnimation(track, "attack", false);
    node->setCompleteListener([&](int, int) {
      ++completes;
      node->removeFromParent();
    });
  });
  int events = 0;
  node->setEventListener([&](int track, spEvent* event) {
    ++events;
    // Idle's key at 0 fires on the first update, so each track is cleared from inside its own
    // event call. Attack's event has another name and is left to play on.
    if (event->data->name == "sound") {
      node->clearTrack(track);
    }
  });
  node->setAnimation(0, "idle", false);
  node->setAnimation(1, "idle", true);
  driver.step(40);
  // Both idles were cleared by their first event, before completing.
  EXPECT_EQ(events, 2);
  EXPECT_EQ(completes, 0);

  node->setAnimation(0, "walk", false);
  // Walk completes after 1 s and starts attack, whose completion 1 s later removes the node. The
  // remaining frames of the 3.3 s run without it.
  driver.step(200);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(scene->getChildrenCount(), 0);
}
