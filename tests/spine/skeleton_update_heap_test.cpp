// A skeleton's frame update takes no heap block (every figure runs one each frame), also on frames
// that fire events, and its tracks still apply in ascending order however many there are.
#include "SpineTestSupport.h"

#include "../support/HeapCounter.h"

#include <cmath>
#include <string>
#include <vector>

using namespace spine;

namespace {

class SkeletonUpdateHeapTest : public spine_test::SpineSceneTest {};

}  // namespace

TEST_F(SkeletonUpdateHeapTest, LoopingTracksUpdateWithoutAHeapBlock)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->setAnimation(0, "walk", true), nullptr);
  ASSERT_NE(node->setAnimation(1, "fade", true), nullptr);
  ASSERT_NE(node->setAnimation(2, "bezier", true), nullptr);
  node->update(1.0f / 60);  // the first apply may grow what it keeps
  const long before = test_support::heapBlocksTaken();
  for (int frame = 0; frame < 120; ++frame) {
    node->update(1.0f / 60);
  }
  EXPECT_EQ(test_support::heapBlocksTaken() - before, 0);
}

// "idle" keys its sound at 0 of a 0.5 s loop: two seconds fire it four times.
TEST_F(SkeletonUpdateHeapTest, FramesFiringEventsTakeNoHeapBlock)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  int events = 0;
  node->setEventListener([&events](int, spEvent*) { ++events; });
  ASSERT_NE(node->setAnimation(0, "idle", true), nullptr);
  node->update(1.0f / 60);
  ASSERT_EQ(events, 1);
  const long before = test_support::heapBlocksTaken();
  for (int frame = 0; frame < 120; ++frame) {
    node->update(1.0f / 60);
  }
  EXPECT_EQ(test_support::heapBlocksTaken() - before, 0);
  EXPECT_EQ(events, 5);
}

// A listener that updates its skeleton again, from inside an event of this frame: the nested
// apply fires what its own time passed, and the outer one goes on with its own events only.
TEST_F(SkeletonUpdateHeapTest, AnUpdateInsideAnEventKeepsTheFramesEventsApart)
{
  const char* json = R"({
    "bones": [ { "name": "root" } ],
    "slots": [],
    "events": { "a": {}, "b": {}, "c": {} },
    "animations": {
      "beat": {
        "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } },
        "events": [ { "time": 0.1, "name": "a" }, { "time": 0.1, "name": "b" }, { "time": 0.55, "name": "c" } ]
      }
    }
  })";
  spSkeletonJson* reader = spSkeletonJson_create(nullptr);
  spSkeletonData* data = spSkeletonJson_readSkeletonData(reader, json);
  spSkeletonJson_dispose(reader);
  ASSERT_NE(data, nullptr);
  SkeletonAnimation* node = SkeletonAnimation::createWithData(data, true);
  ASSERT_NE(node, nullptr);
  scene->addChild(node);
  std::vector<std::string> fired;
  bool nested = false;
  node->setEventListener([&](int, spEvent* event) {
    fired.push_back(event->data->name);
    if (!nested) {
      nested = true;
      node->update(0.5f);  // 0.2 s to 0.7 s, before the outer apply has taken this frame's time
    }
  });
  ASSERT_NE(node->setAnimation(0, "beat", true), nullptr);
  node->update(0.2f);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "a", "b", "c", "b"}));
  node->update(0.1f);  // 0.7 s to 0.8 s: nothing keyed
  EXPECT_EQ(fired.size(), 5u);
  node->removeFromParent();
}

// Two rotations of the arm: the one on the higher track is what stays, with few tracks and with
// more than a handful.
TEST_F(SkeletonUpdateHeapTest, TheHighestTrackWinsWithManyTracks)
{
  struct Case {
    int tracks;
    bool attackOnTop;
  };
  for (const Case& c : {Case{2, true}, Case{2, false}, Case{12, true}, Case{12, false}}) {
    SCOPED_TRACE(std::to_string(c.tracks) + (c.attackOnTop ? " attack on top" : " bezier on top"));
    SkeletonAnimation* node = addFighter();
    ASSERT_NE(node, nullptr);
    for (int track = 1; track + 1 < c.tracks; ++track) {
      node->setAnimation(track, "walk", true);
    }
    node->setAnimation(0, c.attackOnTop ? "bezier" : "attack", false);
    node->setAnimation(c.tracks - 1, c.attackOnTop ? "attack" : "bezier", false);
    node->update(0.5f);
    const float rotation = node->findBone("arm")->rotation;
    if (c.attackOnTop) {
      EXPECT_NEAR(rotation, 45, 1e-3);  // linear, halfway to 90
    } else {
      EXPECT_GT(std::fabs(rotation - 45), 1);
    }
    node->removeFromParent();
  }
}
