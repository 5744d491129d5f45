/*
 * Runs a fighter skeleton in a scene and checks timing, posing, drawing and lifetime as the node's
 * user sees them. The driver advances the scene by frames of 1/60 s, and each one moves the tracks
 * on, fires listeners, poses the bones and draws. Some tests set an entry's time by hand and call
 * update(0) instead, which poses the skeleton at an exact time. Expected positions follow from the
 * fixture's bones and from the node standing at (100, 20).
 */
#include "SpineTestSupport.h"

#include "cocos2d/base/Types.h"
#include "cocos2d/testing/LogGuard.h"

#include <cfloat>

using namespace spine;
using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Rect;
using cocos2d::Vec2;

namespace {

class SkeletonAnimationTest : public spine_test::SpineSceneTest {};

// Allows each colour channel to be off by 3 to absorb rounding in blending. Alpha is not compared.
void expectNear(const Color4B& actual, const Color4B& expected)
{
  EXPECT_NEAR(actual.r, expected.r, 3);
  EXPECT_NEAR(actual.g, expected.g, 3);
  EXPECT_NEAR(actual.b, expected.b, 3);
}

}  // namespace

// "attack" keys its hurt event at 0.4 s: frame 24 at 60 frames a second, 12 at double speed.
TEST_F(SkeletonAnimationTest, EventsFireOnTheFrameTheirTimeIsReached)
{
  for (const float timeScale : {1.0f, 2.0f}) {
    SkeletonAnimation* node = addFighter();
    ASSERT_NE(node, nullptr);
    node->setTimeScale(timeScale);
    std::vector<int> frames;
    int frame = 0;
    // The listener reads frame by reference, so it records the number of the step during which the
    // event fired.
    node->setEventListener([&](int track, spEvent* event) {
      EXPECT_EQ(track, 3);
      EXPECT_EQ(event->data->name, "attack_event_hurt");
      EXPECT_EQ(event->stringValue, "hurt");
      frames.push_back(frame);
    });
    node->setAnimation(3, "attack", false);
    // This must reuse the outer frame; a new loop variable would leave the listener reading 0.
    for (frame = 1; frame <= 60; ++frame) {
      driver.step();
    }
    EXPECT_EQ(frames, std::vector<int>{timeScale == 1.0f ? 24 : 12}) << timeScale;
    // The listener refers to frames and frame, which end with this pass, so the node has to leave
    // the scene before the next pass steps the driver.
    node->removeFromParent();
  }
}

TEST_F(SkeletonAnimationTest, CompleteFiresOncePerLoopWithTheLoopCount)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  std::vector<int> loops;
  int events = 0;
  node->setCompleteListener([&](int, int loopCount) { loops.push_back(loopCount); });
  node->setEventListener([&](int, spEvent*) { ++events; });
  node->setAnimation(0, "idle", true);
  driver.step(100);  // 1.67 s of a 0.5 s loop
  // The loop ends at 0.5, 1.0 and 1.5 s, all within 1.67 s, while starts at 0, 0.5, 1.0 and 1.5 s
  // give four events.
  EXPECT_EQ(loops, (std::vector<int>{1, 2, 3}));
  // The key at 0 fires at the start of every loop.
  EXPECT_EQ(events, 4);
}

TEST_F(SkeletonAnimationTest, ANonLoopingEntryCompletesOnceAndHoldsItsLastFrame)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  int completes = 0;
  node->setCompleteListener([&](int, int loopCount) {
    EXPECT_EQ(loopCount, 1);
    ++completes;
  });
  spTrackEntry* entry = node->setAnimation(0, "attack", false);
  ASSERT_NE(entry, nullptr);
  EXPECT_FLOAT_EQ(entry->animation->duration, 1);
  EXPECT_FLOAT_EQ(entry->endTime, 1);
  // 90 frames are 1.5 s, half a second past the end. The finished entry stays current with nothing
  // queued behind it, and the extra time brings no second completion.
  driver.step(90);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(node->getCurrent(0), entry);
  EXPECT_FLOAT_EQ(node->findBone("arm")->rotation, 90);
}

TEST_F(SkeletonAnimationTest, AMissingAnimationIsLoggedAndLeavesTheTrack)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  spTrackEntry* idle = node->setAnimation(5, "idle", true);
  // Emptied first so that the log checks below match lines from the failing calls alone.
  driver.clearLog();
  const cocos2d::testing::LogAllowance unknown("Spine: Animation not found:");
  EXPECT_EQ(node->setAnimation(5, "idle_harmonious", true), nullptr);
  EXPECT_TRUE(driver.logContains("Spine: Animation not found: idle_harmonious"));
  EXPECT_EQ(node->addAnimation(5, "begin_1", false), nullptr);
  EXPECT_TRUE(driver.logContains("Spine: Animation not found: begin_1"));
  // Neither failed call disturbs the track: the set keeps idle playing and the add queues nothing
  // behind it.
  EXPECT_EQ(node->getCurrent(5), idle);
  EXPECT_EQ(idle->next, nullptr);
  EXPECT_EQ(node->findAnimation("idle_harmonious"), nullptr);
  EXPECT_NE(node->findAnimation("idle"), nullptr);
}

TEST_F(SkeletonAnimationTest, SkinsAndAttachmentsChooseWhatSlotsShow)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  spSlot* arm = node->findSlot("arm");
  // Looks at the slot afresh on each call. The cast is unchecked, so this works only while the
  // slot holds a region attachment or nothing.
  const auto path = [arm] {
    return arm->attachment ? static_cast<const spRegionAttachment*>(arm->attachment)->path : std::string("none");
  };
  EXPECT_EQ(path(), "arm");
  EXPECT_TRUE(node->setSkin("gold"));
  EXPECT_EQ(path(), "arm_gold");
  // An unknown skin name is refused and the skin in use stays.
  EXPECT_FALSE(node->setSkin("silver"));
  EXPECT_EQ(path(), "arm_gold");

  // The default skin backs the others.
  EXPECT_TRUE(node->setAttachment("arm", "sword"));
  EXPECT_EQ(path(), "sword");
  EXPECT_FALSE(node->setAttachment("arm", "axe"));
  EXPECT_EQ(arm->attachment->name, "sword");
  EXPECT_FALSE(node->setAttachment("leg", "arm"));
  // Null is a valid request that empties the slot, unlike an unknown name, which returns false and
  // keeps the old attachment.
  EXPECT_TRUE(node->setAttachment("arm", nullptr));
  EXPECT_EQ(arm->attachment, nullptr);

  // The setup pose names the attachment "arm", which is looked up in the current skin, so gold's
  // version comes back rather than the default one.
  node->setToSetupPose();
  EXPECT_EQ(path(), "arm_gold");
  EXPECT_TRUE(node->setSkin(""));
  node->setSlotsToSetupPose();
  EXPECT_EQ(path(), "arm");
}

TEST_F(SkeletonAnimationTest, BonesAreInNodeSpaceAfterUpdateZero)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  spTrackEntry* walk = node->setAnimation(0, "walk", false);
  // Setting the time directly and updating by zero gives the pose at exactly 0.5 s, free of the
  // rounding that summed frame times would bring.
  walk->time = 0.5f;
  node->update(0);
  const spBone* arm = node->findBone("arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_NEAR(arm->worldX, 50, 1e-3);
  EXPECT_NEAR(arm->worldY, 70, 1e-3);
  EXPECT_EQ(node->findBone("leg"), nullptr);
  // Bone positions are relative to the node, so (50, 70) becomes (150, 90) after adding the node's
  // own (100, 20).
  const Vec2 world = node->convertToWorldSpace(Vec2(arm->worldX, arm->worldY));
  EXPECT_NEAR(world.x, 150, 1e-3);
  EXPECT_NEAR(world.y, 90, 1e-3);
}

TEST_F(SkeletonAnimationTest, MountNodesFollowTheirSlotsBone)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  cocos2d::Node* mount = node->getMountNode("arm");
  ASSERT_NE(mount, nullptr);
  // Asking again for the same slot returns the existing mount node rather than a second one.
  EXPECT_EQ(node->getMountNode("arm"), mount);
  EXPECT_EQ(mount->getParent(), node);
  EXPECT_EQ(node->getMountNode("no_slot"), nullptr);
  EXPECT_NEAR(mount->getPositionX(), 0, 1e-4);
  EXPECT_NEAR(mount->getPositionY(), 70, 1e-4);
  EXPECT_EQ(mount->getColor(), Color3B(255, 128, 0));

  node->setAnimation(0, "walk", false);
  driver.step(30);
  // Halfway through the walk the root has moved 50. The x tolerance is wide because x changes from
  // frame to frame, so a small timing error shows there.
  EXPECT_NEAR(mount->getPositionX(), 50, 0.5f);
  EXPECT_NEAR(mount->getPositionY(), 70, 1e-3);
  // The bone is turned 90 degrees counterclockwise, while node rotation counts clockwise, hence
  // the sign.
  EXPECT_NEAR(mount->getRotation(), -90, 1e-3);
  EXPECT_FLOAT_EQ(mount->getScaleX(), 2);

  // At the end the root has moved 100 and doubled its scale.
  driver.step(40);
  // The arm's height of 70 doubles to 140 with the root's scale, and its own scale of 2 x 1
  // becomes 4 x 2.
  EXPECT_NEAR(mount->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(mount->getPositionY(), 140, 1e-3);
  EXPECT_FLOAT_EQ(mount->getScaleX(), 4);
  EXPECT_FLOAT_EQ(mount->getScaleY(), 2);

  // Mount nodes survive the removal of the node's children, so a pointer held by a caller stays
  // usable.
  node->removeAllChildren();
  EXPECT_EQ(node->getMountNode("arm"), mount);
  EXPECT_EQ(mount->getParent(), node);
}

TEST_F(SkeletonAnimationTest, BoundingBoxRectCoversTheNamedBoxesInNodeSpace)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getAttachmentBoundingBox("bound_0"), Rect(-20, 0, 40, 100));
  spTrackEntry* walk = node->setAnimation(0, "walk", false);
  walk->time = 1;
  node->update(0);
  // The root has moved by 100 and doubled its scale: the left edge is 100 - 2 * 20 = 60 and the
  // size 80 x 200.
  EXPECT_EQ(node->getAttachmentBoundingBox("bound_0"), Rect(60, 0, 80, 200));

  // An unknown name gives an inverted rectangle, with a huge origin and a negative width, so that
  // hit tests fail without a separate check for a missing box. The second point is the origin
  // itself, where a zero-sized rectangle could still match.
  const Rect missing = node->getAttachmentBoundingBox("bound_1");
  EXPECT_EQ(missing.origin.x, FLT_MAX);
  EXPECT_LT(missing.size.width, 0);
  EXPECT_FALSE(missing.containsPoint(Vec2(0, 0)));
  EXPECT_FALSE(missing.containsPoint(Vec2(FLT_MAX, FLT_MAX)));
}

// The body region is white, 40 x 40 around (0, 50) in the skeleton: (80..120, 50..90) on screen.
TEST_F(SkeletonAnimationTest, RegionsDrawWithSlotAndNodeColourAndOpacity)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  const Vec2 bodyPoint(100, 60);
  driver.step();
  expectNear(driver.readPixel(bodyPoint), Color4B(255, 255, 255, 255));
  expectNear(driver.readPixel(Vec2(60, 60)), Color4B(0, 0, 0, 255));

  node->setColor(Color3B(255, 128, 0));
  node->setOpacity(128);
  node->findSlot("body")->r = 0.5f;
  driver.step();
  // Red is 255 * 0.5 from the slot, then 128/255 from the opacity, about 64. Green is 128 *
  // 128/255, also about 64, and blue is 0 from the node's colour. The background is black and adds
  // nothing.
  expectNear(driver.readPixel(bodyPoint), Color4B(64, 64, 0, 255));

  node->setVisible(false);
  driver.step();
  expectNear(driver.readPixel(bodyPoint), Color4B(0, 0, 0, 255));
}

TEST_F(SkeletonAnimationTest, UpdatesRunOnlyWhileInTheScene)
{
  SkeletonAnimation* node = addFighter();
  ASSERT_NE(node, nullptr);
  // The scene's reference goes with removeFromParent(), so this one keeps the node alive until it
  // is added again.
  node->retain();
  spTrackEntry* idle = node->setAnimation(0, "idle", true);
  driver.step(6);
  EXPECT_NEAR(idle->time, 0.1f, 1e-4);
  node->removeFromParent();
  driver.step(6);
  // Six frames are 0.1 s. The time spent outside the scene is neither counted nor caught up later:
  // the next six frames bring the total to 0.2 s.
  EXPECT_NEAR(idle->time, 0.1f, 1e-4);
  scene->addChild(node);
  driver.step(6);
  EXPECT_NEAR(idle->time, 0.2f, 1e-4);
  node->release();
}

// Nodes made from shared data leave it alone.
TEST_F(SkeletonAnimationTest, SharedDataOutlivesItsNodes)
{
  spAtlas* atlas = spAtlas_createFromFile("fighter.atlas", nullptr);
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->pages[0]->rendererObject, nullptr);
  spSkeletonJson* json = spSkeletonJson_create(atlas);
  spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(json, "fighter.json");
  // The reader is needed only while parsing; the data it returned lives on without it.
  spSkeletonJson_dispose(json);
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < 2; ++i) {
    SkeletonAnimation* node = SkeletonAnimation::createWithData(data);
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    node->setAnimation(0, "walk", true);
    driver.step(2);
    node->removeFromParent();
    driver.step();
  }
  EXPECT_NE(spSkeletonData_findAnimation(data, "walk"), nullptr);
  // The second argument hands the data over to this node, so the test makes no dispose call for it
  // and must not touch it once the node is removed.
  SkeletonAnimation* last = SkeletonAnimation::createWithData(data, true);
  ASSERT_NE(last, nullptr);
  scene->addChild(last);
  driver.step();
  last->removeFromParent();
  driver.step();
  // The data's regions point into the atlas, which therefore goes last, after the nodes that draw
  // with it.
  spAtlas_dispose(atlas);
}

TEST_F(SkeletonAnimationTest, MissingFilesGiveNoNodeAndALogLine)
{
  const cocos2d::testing::LogAllowance noFile("no file found for 'nobody.");
  const cocos2d::testing::LogAllowance noSkeleton("Spine: skeleton file not found: nobody.json");
  const cocos2d::testing::LogAllowance noAtlas("Spine: atlas file not found: nobody.atlas");
  // Each call pairs one missing file with one that exists, so both failures are reached separately
  // and each must name its own file.
  EXPECT_EQ(SkeletonAnimation::createWithFile("nobody.json", "fighter.atlas"), nullptr);
  EXPECT_TRUE(driver.logContains("Spine: skeleton file not found: nobody.json"));
  EXPECT_EQ(SkeletonAnimation::createWithFile("fighter.json", "nobody.atlas"), nullptr);
  EXPECT_TRUE(driver.logContains("Spine: atlas file not found: nobody.atlas"));
}
