// Meshes (plain, weighted, linked), IK constraints and deform keys, and the exports refused.
#include "SpineTestSupport.h"
#include "../support/LogCapture.h"

#include <cmath>
#include <numbers>

using namespace spine;

namespace {

struct DataDeleter {
  void operator()(spSkeletonData* data) const { spSkeletonData_dispose(data); }
};
using DataPtr = std::unique_ptr<spSkeletonData, DataDeleter>;
struct SkeletonDeleter {
  void operator()(spSkeleton* skeleton) const { spSkeleton_dispose(skeleton); }
};
using SkeletonPtr = std::unique_ptr<spSkeleton, SkeletonDeleter>;

struct ReadResult {
  DataPtr data;
  std::string error;
  std::vector<std::string> warnings;
};

ReadResult read(const std::string& text, float scale = 1)
{
  spSkeletonJson* json = spSkeletonJson_create(nullptr);
  json->scale = scale;
  ReadResult result{DataPtr(spSkeletonJson_readSkeletonData(json, text)), json->error, json->warnings};
  spSkeletonJson_dispose(json);
  return result;
}

std::vector<float> worldVertices(const spSkeleton* skeleton, const std::string& slotName)
{
  const spSlot* slot = spSkeleton_findSlot(skeleton, slotName);
  const auto* attachment = static_cast<const spVertexAttachment*>(slot->attachment);
  std::vector<float> out(static_cast<size_t>(attachment->worldVerticesLength));
  spVertexAttachment_computeWorldVertices(attachment, slot, out.data());
  return out;
}

void expectPoints(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], 1e-3) << what << " value " << i;
  }
}

// The end of a bone's length in skeleton space.
std::pair<float, float> tip(const spBone* bone)
{
  const float length = bone->data->length;
  return {length * bone->m00 + bone->worldX, length * bone->m10 + bone->worldY};
}

}  // namespace

// ik.json: "arm" chains upper (length 10) and lower (at 10, length 10) to a target at (10, 10);
// "look" turns aim at (-5, 0) towards a goal at (-5, -10) with mix 0.5.
TEST(SkeletonMeshIkTest, IkChainsReachTheirTargetAtEachFrame)
{
  ReadResult read1 = read(spine_test::readFixture("ik.json"));
  ASSERT_NE(read1.data, nullptr) << read1.error;
  EXPECT_TRUE(read1.warnings.empty()) << read1.warnings.front();
  ASSERT_EQ(read1.data->ikConstraints.size(), 2u);
  SkeletonPtr skeleton(spSkeleton_create(read1.data.get()));
  const spBone* upper = spSkeleton_findBone(skeleton.get(), "upper");
  const spBone* lower = spSkeleton_findBone(skeleton.get(), "lower");
  const spAnimation* reach = spSkeletonData_findAnimation(read1.data.get(), "reach");
  ASSERT_NE(reach, nullptr);

  // Two equal segments of 10 to a point 10*sqrt(2) away meet at a right angle: bending
  // counter-clockwise the upper bone stays flat and the lower one stands up; bending the other
  // way the upper one stands up and the lower one turns flat again.
  const float half = 10 + 10 * std::cos(std::numbers::pi_v<float> / 4);
  const struct {
    float time;  // < 0: the setup pose
    float upperRotation;
    float lowerWorldRotation;
    float tipX;
    float tipY;
  } cases[] = {
      {-1, 0, 90, 10, 10},
      {0, 0, 0, 20, 0},                                               // mix 0: the bones' own pose
      {0.5f, 0, 45, half, 10 * std::sin(std::numbers::pi_v<float> / 4)},  // halfway mixed
      {1, 90, 0, 10, 10},                                             // bend direction flipped
  };
  for (const auto& c : cases) {
    spSkeleton_setToSetupPose(skeleton.get());
    if (c.time >= 0) {
      spAnimation_apply(reach, skeleton.get(), -1, c.time, false, nullptr);
    }
    spSkeleton_updateWorldTransform(skeleton.get());
    EXPECT_NEAR(upper->worldRotation, c.upperRotation, 1e-3) << c.time;
    EXPECT_NEAR(lower->worldRotation, c.lowerWorldRotation, 1e-3) << c.time;
    const auto [x, y] = tip(lower);
    EXPECT_NEAR(x, c.tipX, 1e-3) << c.time;
    EXPECT_NEAR(y, c.tipY, 1e-3) << c.time;
    // The local rotation stays what the animation keyed: the constraint poses on top of it.
    EXPECT_FLOAT_EQ(upper->rotation, 0) << c.time;
  }
  // One bone, half mixed: a quarter turn clockwise towards the goal, halved.
  EXPECT_NEAR(spSkeleton_findBone(skeleton.get(), "aim")->worldRotation, -45, 1e-3);
}

TEST(SkeletonMeshIkTest, WeightedMeshesFollowEachBoneByItsWeight)
{
  ReadResult result = read(spine_test::readFixture("mesh.json"), 2);
  ASSERT_NE(result.data, nullptr) << result.error;
  SkeletonPtr skeleton(spSkeleton_create(result.data.get()));
  spSkeleton_updateWorldTransform(skeleton.get());
  // Scale 2 doubles bone positions and vertex offsets: the setup square is 160 x 80.
  expectPoints(worldVertices(skeleton.get(), "cloth"), {-80, -40, -80, 40, 80, 40, 80, -40}, "setup");
  // The right bone moves 20 (40 scaled) to the right: the corner it holds alone moves as far, the
  // corner it shares half and half moves half as far.
  spBone* right = spSkeleton_findBone(skeleton.get(), "right");
  right->x += 40;
  spSkeleton_updateWorldTransform(skeleton.get());
  expectPoints(worldVertices(skeleton.get(), "cloth"), {-80, -40, -80, 40, 100, 40, 120, -40}, "moved");
  // A quarter turn of the right bone swings its own corner (20, -40 from it) about it.
  right->rotation = 90;
  spSkeleton_updateWorldTransform(skeleton.get());
  const float rightX = 100;
  expectPoints(worldVertices(skeleton.get(), "cloth"),
               {-80, -40, -80, 40, (80 + (rightX - 40)) / 2, (40 + 20) / 2, rightX + 40, 20}, "turned");
}

// ik.json "reach" keys patch (bone-bound) and flag (weighted) in the older "ffd" form.
TEST(SkeletonMeshIkTest, DeformKeysMoveVerticesWhileTheirAttachmentShows)
{
  ReadResult result = read(spine_test::readFixture("ik.json"));
  ASSERT_NE(result.data, nullptr) << result.error;
  SkeletonPtr skeleton(spSkeleton_create(result.data.get()));
  const spAnimation* reach = spSkeletonData_findAnimation(result.data.get(), "reach");
  auto poseAt = [&](float time) {
    spSkeleton_setToSetupPose(skeleton.get());
    spAnimation_apply(reach, skeleton.get(), -1, time, false, nullptr);
    spSkeleton_updateWorldTransform(skeleton.get());
  };
  // At 0.5 the upper bone lies flat at the origin (see the IK test): patch shows its bone space.
  poseAt(0.5f);
  expectPoints(worldVertices(skeleton.get(), "patch"), {0, 0, 1, 5, 4, 0}, "patch halfway");
  // flag's second vertex is half the root's (0, 6) and half the target's (10, 10) + (-10, -4); its
  // two entries move by (2, 0) and (4, 0) halfway: 0.5 * (2, 6) + 0.5 * (4, 6).
  expectPoints(worldVertices(skeleton.get(), "flag"), {0, 0, 3, 6, 12, 10}, "flag halfway");

  // A linked mesh shares the parent's shape and, inheriting its deform, its keys.
  ASSERT_TRUE(spSkeleton_setAttachment(skeleton.get(), "flag", "flaglink"));
  spAnimation_apply(reach, skeleton.get(), -1, 1, false, nullptr);
  spSkeleton_updateWorldTransform(skeleton.get());
  expectPoints(worldVertices(skeleton.get(), "flag"), {0, 0, 6, 6, 12, 10}, "linked at the end");

  // Another attachment drops the deform; the keys do not touch it.
  ASSERT_TRUE(spSkeleton_setAttachment(skeleton.get(), "patch", ""));
  EXPECT_TRUE(spSkeleton_findSlot(skeleton.get(), "patch")->deform.empty());
  // At 1 the upper bone stands up: a quarter turn takes (x, y) to (-y, x).
  poseAt(1);
  expectPoints(worldVertices(skeleton.get(), "patch"), {0, 0, -6, 2, 0, 4}, "patch after reset");
  // The setup pose shows the setup shape again.
  spSkeleton_setToSetupPose(skeleton.get());
  spSkeleton_updateWorldTransform(skeleton.get());
  EXPECT_TRUE(spSkeleton_findSlot(skeleton.get(), "flag")->deform.empty());
}

TEST(SkeletonMeshIkTest, MeshUvsFollowTheRegionOnItsPage)
{
  spAtlas* atlas = spAtlas_parse("p.png\nsize: 100,50\nflat\n  xy: 10, 20\n  size: 40, 20\n"
                                 "turned\n  rotate: true\n  xy: 60, 0\n  size: 40, 20\n",
                                 "");
  ASSERT_NE(atlas, nullptr);
  const struct {
    const char* region;
    std::vector<float> uvs;
  } cases[] = {
      // u from 0.1 to 0.5, v from 0.4 to 0.8: the region's top left and bottom right.
      {"flat", {0.1f, 0.4f, 0.5f, 0.8f}},
      // Turned clockwise into 20 x 40 pixels: the region's top left lies at the page's top right
      // of that box, its bottom right at the box's bottom left.
      {"turned", {0.8f, 0.0f, 0.6f, 0.8f}},
  };
  for (const auto& c : cases) {
    spMeshAttachment mesh;
    mesh.regionUVs = {0, 0, 1, 1};
    spMeshAttachment_setRegion(&mesh, spAtlas_findRegion(atlas, c.region));
    expectPoints(mesh.uvs, c.uvs, c.region);
  }
  spAtlas_dispose(atlas);
}

TEST(SkeletonMeshIkTest, LaterExportsAreRefusedNamingTheirVersion)
{
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"}]})", "export version 3.8.99 is not supported"},
      {R"({"skeleton":{"spine":"4.2.22"},"bones":[{"name":"root"}]})", "export version 4.2.22 is not supported"},
      {R"({"skeleton":{"spine":"1546463914.0"},"bones":[{"name":"root"}]})", "export version 1546463914.0 is not supported"},
      {R"({"bones":[{"name":"root"}],"skins":[{"name":"default","attachments":{}}]})", "skins as an array"},
  };
  for (const auto& c : cases) {
    const ReadResult result = read(c.text);
    EXPECT_EQ(result.data, nullptr) << c.text;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
  const ReadResult older = read(R"({"skeleton":{"spine":"3.7.94"},"bones":[{"name":"root"}],"skins":{}})");
  EXPECT_NE(older.data, nullptr) << older.error;

  // The version-4 atlas gives regions "bounds" instead of xy and size.
  std::string error;
  EXPECT_EQ(spAtlas_parse("p.png\nsize: 64,64\nfilter: Linear,Linear\nhead\nbounds: 2,2,30,30\n", "", &error),
            nullptr);
  EXPECT_NE(error.find("line 5: atlas layout of export version 4"), std::string::npos) << error;
  for (const char* text : {"p.png\nsize: 64,64\npma: true\n", "p.png\na\n  xy: 0,0\n  size: 4,4\n  rotate: 90\n"}) {
    EXPECT_EQ(spAtlas_parse(text, "", &error), nullptr) << text;
    EXPECT_NE(error.find("version 4"), std::string::npos) << error;
  }
}

// What cannot be read is told once per file, with counts, and the rest is read.
TEST(SkeletonMeshIkTest, UnreadFeaturesAreSummedUpInOneWarning)
{
  const ReadResult result = read(R"({"skeleton":{"spine":"3.6.53"},
      "bones":[{"name":"root"},{"name":"b","parent":"root","shearX":5}],
      "slots":[{"name":"s","bone":"root"},{"name":"d","bone":"b","dark":"ffffff"}],
      "ik":[{"name":"k","bones":["b"],"target":"root","stretch":true}],
      "transform":[{"name":"t","bones":["b"],"target":"root"}],
      "skins":{"default":{"s":{"p1":{"type":"path","vertexCount":2,"vertices":[0,0,1,1]},
                               "p2":{"type":"path","vertexCount":2,"vertices":[0,0,1,1]},
                               "pt":{"type":"point"},
                               "m":{"type":"mesh","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,4,0,0,4]}}}},
      "animations":{"a":{"bones":{"b":{"shear":[{"time":0,"x":1}]}},"transform":{"t":[{"time":0}]}}}})");
  ASSERT_NE(result.data, nullptr) << result.error;
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0],
            "not read: bone shear (1), path attachments (2), point attachments (1), shear keys (1), "
            "stretching IK (1), transform constraint keys (1), transform constraints (1), two-colour slots (1)");
  EXPECT_NE(spSkin_getAttachment(result.data->defaultSkin, 0, "m"), nullptr);
}

// Files of that era may end a clip at a slot drawn before the clip's own: read with one warning.
TEST(SkeletonMeshIkTest, AClipEndingBeforeItsOwnSlotIsReadWithAWarning)
{
  const ReadResult result = read(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"},{"name":"t","bone":"root"}],
      "skins":{"default":{"t":{"c":{"type":"clipping","end":"s","vertexCount":3,"vertices":[0,0,1,0,0,1]}}}}})");
  ASSERT_NE(result.data, nullptr) << result.error;
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("clipping c ends at a slot drawn before its own"), std::string::npos)
      << result.warnings[0];
  const auto* clip = reinterpret_cast<const spClippingAttachment*>(spSkin_getAttachment(result.data->defaultSkin, 1, "c"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->endSlotIndex, 0);
}

// Read from its file, the skeleton is kept and the warning names the file once.
TEST(SkeletonMeshIkTest, AClipEndingBeforeItsOwnSlotIsNamedOnceByItsFile)
{
  test_support::LogCapture log;
  spSkeletonJson* json = spSkeletonJson_create(nullptr);
  const std::string path = spine_test::fixturePath("clip_before_own_slot.json");
  DataPtr data(spSkeletonJson_readSkeletonDataFile(json, path.c_str()));
  spSkeletonJson_dispose(json);
  ASSERT_NE(data, nullptr);
  int named = 0;
  for (const std::string& line : log.lines) {
    named += line.find(path) != std::string::npos && line.find("drawn before its own") != std::string::npos;
  }
  EXPECT_EQ(named, 1);
}

TEST(SkeletonMeshIkTest, MalformedMeshesConstraintsAndKeysFailWithAReason)
{
  const std::string head = R"("bones":[{"name":"root"},{"name":"a","parent":"root"},{"name":"b","parent":"root"}],
      "slots":[{"name":"s","bone":"root"},{"name":"t","bone":"root"}])";
  const std::string mesh = R"("m":{"type":"mesh","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,4,0,0,4]})";
  const struct {
    std::string body;
    const char* reason;
  } cases[] = {
      {R"("skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,0,1],"triangles":[0,1,3],"vertices":[0,0,4,0,0,4]}}}})",
       "triangle index out of the vertices"},
      {R"("skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0],"triangles":[],"vertices":[1,7,0,0,1,1,0,0,0,1]}}}})",
       "bone index out of range"},
      {R"("skins":{"default":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0],"triangles":[],"vertices":[1,0,0,0,1,1,0,0,0,1,9]}}}})",
       "do not match the vertex count"},
      {R"("skins":{"default":{"s":{"l":{"type":"linkedmesh","parent":"gone"}}}})", "parent mesh not found: gone"},
      {R"("ik":[{"name":"k","bones":["a","b"],"target":"root"}])", "must be the first one's child"},
      {R"("ik":[{"name":"k","bones":[],"target":"root"}])", "one or two bones"},
      {R"("skins":{"default":{"s":{)" + mesh + R"(}}},"animations":{"x":{"deform":{"default":{"s":{"m":[{"time":0,"offset":4,"vertices":[1,1,1]}]}}}}})",
       "deform key runs past the vertices"},
      {R"("animations":{"x":{"ik":{"nope":[{"time":0}]}}})", "ik constraint not found: nope"},
  };
  for (const auto& c : cases) {
    const ReadResult result = read("{" + head + "," + c.body + "}");
    EXPECT_EQ(result.data, nullptr) << c.body;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.body << " gave: " << result.error;
  }
}
