// A skeleton's frame update takes no heap block (every figure runs one each frame), and its
// tracks still apply in ascending order however many there are.
#include "SpineTestSupport.h"

#include "../support/HeapCounter.h"

#include <cmath>
#include <string>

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
