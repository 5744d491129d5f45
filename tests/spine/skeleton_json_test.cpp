/*
 * Reads skeleton JSON and checks the data it produces, then poses skeletons made from that data
 * without a scene or a driver. read() wraps the reader, and the fixture tests go through it or
 * through readFighter(). Data is shared and read-only here, while a skeleton holds the changing
 * pose and refers back to its data, so the data must outlive it. Animations are applied over a
 * window from a last time to a current time, and successive calls must join up.
 */
#include "SpineTestSupport.h"

#include <cmath>

using namespace spine;

namespace {

// Spine objects are freed by their own dispose functions, which the deleters call in place of a
// plain delete.
struct DataDeleter {
  void operator()(spSkeletonData* data) const { spSkeletonData_dispose(data); }
};
using DataPtr = std::unique_ptr<spSkeletonData, DataDeleter>;
// Declare a SkeletonPtr after the DataPtr it was created from: locals are destroyed in reverse
// order, so the skeleton then goes before its data.
struct SkeletonDeleter {
  void operator()(spSkeleton* skeleton) const { spSkeleton_dispose(skeleton); }
};
using SkeletonPtr = std::unique_ptr<spSkeleton, SkeletonDeleter>;

// Returns null when the text is malformed. The atlas is only lent: the caller disposes of it.
// error and warnings are optional outputs.
DataPtr read(const std::string& text, float scale = 1, spAtlas* atlas = nullptr, std::string* error = nullptr,
             std::vector<std::string>* warnings = nullptr)
{
  spSkeletonJson* json = spSkeletonJson_create(atlas);
  json->scale = scale;
  DataPtr data(spSkeletonJson_readSkeletonData(json, text));
  // The messages belong to the reader, so they are copied before it is disposed of.
  if (error) {
    *error = json->error;
  }
  if (warnings) {
    *warnings = json->warnings;
  }
  spSkeletonJson_dispose(json);
  return data;
}

DataPtr readFighter(float scale = 1)
{
  return read(spine_test::readFixture("fighter.json"), scale);
}

// Joins the slot names in drawing order, back to front, with single spaces, so that a whole order
// can be compared as one string.
std::string slotOrder(const spSkeleton* skeleton)
{
  std::string names;
  for (const spSlot* slot : skeleton->drawOrder) {
    names += (names.empty() ? "" : " ") + slot->data->name;
  }
  return names;
}

}  // namespace

TEST(SkeletonJsonTest, ReadsBonesSlotsSkinsEventsAndAnimations)
{
  const DataPtr data = readFighter();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->hash, "fixture");
  ASSERT_EQ(data->bones.size(), 3u);
  const spBoneData* arm = spSkeletonData_findBone(data.get(), "arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->parent, spSkeletonData_findBone(data.get(), "body"));
  EXPECT_FLOAT_EQ(arm->x, 20);
  EXPECT_FLOAT_EQ(arm->scaleX, 2);
  EXPECT_FLOAT_EQ(arm->scaleY, 1);

  const spSlotData* armSlot = spSkeletonData_findSlot(data.get(), "arm");
  ASSERT_NE(armSlot, nullptr);
  // The colour is stored as fractions of 255, so the channel value 128 is read as 128/255.
  EXPECT_FLOAT_EQ(armSlot->g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(armSlot->b, 0);
  EXPECT_EQ(armSlot->attachmentName, "arm");
  EXPECT_EQ(spSkeletonData_findSlot(data.get(), "glow")->blendMode, SP_BLEND_MODE_ADDITIVE);

  ASSERT_NE(data->defaultSkin, nullptr);
  const spSkin* gold = spSkeletonData_findSkin(data.get(), "gold");
  ASSERT_NE(gold, nullptr);
  const auto* goldArm = static_cast<const spRegionAttachment*>(spSkin_getAttachment(gold, armSlot->index, "arm"));
  ASSERT_NE(goldArm, nullptr);
  EXPECT_EQ(goldArm->path, "arm_gold");
  // The lookup stays within the skin it is given. Falling back to the default skin, which does
  // have a sword, is up to the caller.
  EXPECT_EQ(spSkin_getAttachment(gold, armSlot->index, "sword"), nullptr);

  const spAnimation* attack = spSkeletonData_findAnimation(data.get(), "attack");
  ASSERT_NE(attack, nullptr);
  EXPECT_FLOAT_EQ(attack->duration, 1);
  EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data.get(), "idle")->duration, 0.5f);
  EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data.get(), "swap")->duration, 0.75f);
  EXPECT_EQ(spSkeletonData_findAnimation(data.get(), "attack_harmonious"), nullptr);

  // Keyed values override the event's defaults, the others are inherited.
  std::vector<spEvent*> fired;
  SkeletonPtr skeleton(spSkeleton_create(data.get()));
  // The window from -1 to 1 covers the whole one-second animation, so its event key at 0.4 s is
  // collected once.
  spAnimation_apply(attack, skeleton.get(), -1, 1, false, &fired);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0]->data->name, "attack_event_hurt");
  EXPECT_FLOAT_EQ(fired[0]->time, 0.4f);
  EXPECT_EQ(fired[0]->intValue, 7);
  EXPECT_EQ(fired[0]->stringValue, "hurt");
}

TEST(SkeletonJsonTest, ScaleAppliesToLengthsPositionsBoxesAndTranslations)
{
  const DataPtr data = readFighter(2);
  ASSERT_NE(data, nullptr);
  // The body's height of 50 doubles with the scale, but its angle must not.
  EXPECT_FLOAT_EQ(spSkeletonData_findBone(data.get(), "body")->y, 100);
  EXPECT_FLOAT_EQ(spSkeletonData_findBone(data.get(), "body")->rotation, 90);
  const int hitbox = spSkeletonData_findSlotIndex(data.get(), "hitbox");
  const auto* box =
      static_cast<const spBoundingBoxAttachment*>(spSkin_getAttachment(data->defaultSkin, hitbox, "bound_0"));
  ASSERT_NE(box, nullptr);
  // Vertices are stored as x, y pairs, so index 5 is the third corner's y: 100 in the file, 200 at
  // this scale.
  EXPECT_FLOAT_EQ(box->vertices[5], 200);

  SkeletonPtr skeleton(spSkeleton_create(data.get()));
  spAnimation_apply(spSkeletonData_findAnimation(data.get(), "idle"), skeleton.get(), -1, 0.5f, false, nullptr);
  // Keyed translations are added to the setup position, and both are scaled: 2 * (50 + 10) = 120.
  EXPECT_FLOAT_EQ(spSkeleton_findBone(skeleton.get(), "body")->y, 120);
}

// The sword region is trimmed (32 x 16 of 40 x 20, offset 4, 2) and stored rotated.
TEST(SkeletonJsonTest, RegionAttachmentsPlaceTrimmedAndRotatedRegions)
{
  spAtlas* atlas = spAtlas_parse(spine_test::readFixture("fighter.atlas"), "");
  ASSERT_NE(atlas, nullptr);
  std::vector<std::string> warnings;
  const DataPtr data = read(spine_test::readFixture("fighter.json"), 1, atlas, nullptr, &warnings);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(warnings.empty());
  const int armSlot = spSkeletonData_findSlotIndex(data.get(), "arm");
  const auto* sword = static_cast<const spRegionAttachment*>(spSkin_getAttachment(data->defaultSkin, armSlot, "sword"));
  ASSERT_NE(sword, nullptr);
  ASSERT_EQ(sword->region, spAtlas_findRegion(atlas, "sword"));
  // Corners run bottom left, top left, top right, bottom right as x, y pairs. The full 40 x 20
  // image is centred on the origin, so its left edge is -20 and its bottom -10; the trim offset
  // moves the visible part to -16 and -8, and its 32 x 16 size puts the other edges at 16 and 8.
  const float offset[8] = {-16, -8, -16, 8, 16, 8, 16, -8};
  // Because the region is stored turned, going up its left side moves along u, from 0 to 0.25,
  // while v stays at 0.5.
  const float uvs[8] = {0, 0.5f, 0.25f, 0.5f, 0.25f, 1, 0, 1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(sword->offset[i], offset[i], 1e-4) << i;
    EXPECT_FLOAT_EQ(sword->uvs[i], uvs[i]) << i;
  }
  // The region pointers inside data end here, so checks that follow them have to come before this
  // line.
  spAtlas_dispose(atlas);
}

// Neither problem stops the load. The attachment without a region keeps its place in the skin with
// a null region, so drawing code has to expect one, and its corners still come from the given
// size: a width of 4 puts the right edge at 2.
TEST(SkeletonJsonTest, MissingRegionsAndUnsupportedTypesAreWarnings)
{
  spAtlas* atlas = spAtlas_parse("p.png\nsize: 8,8\nother\n  xy: 0,0\n  size: 8,8\n", "");
  std::vector<std::string> warnings;
  const DataPtr data = read(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"a"}],
      "skins":{"default":{"s":{"a":{"width":4,"height":4},"m":{"type":"mesh"}}}}})",
                            1, atlas, nullptr, &warnings);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("region not found in the atlas: a"), std::string::npos);
  EXPECT_NE(warnings[1].find("mesh"), std::string::npos);
  const auto* region = static_cast<const spRegionAttachment*>(spSkin_getAttachment(data->defaultSkin, 0, "a"));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->region, nullptr);
  EXPECT_FLOAT_EQ(region->offset[SP_VERTEX_TR_X], 2);
  spAtlas_dispose(atlas);
}

TEST(SkeletonJsonTest, MalformedSkeletonsFailWithAReason)
{
  // A valid start shared by the later cases, so that reading gets as far as the faulty animation
  // or skin.
  const std::string bones = R"("bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}])";
  // Each text has one fault, and reason is a fragment its message must contain. Some show rules of
  // order: a parent must be listed before its child, key times must rise (0.5 after 1 fails), and
  // a draw order offset may not push a slot past the end, as an offset of 1 does with a single
  // slot.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"{\"bones\":[", "JSON error"},
      {"[]", "root must be an object"},
      {R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})", "parent bone not found"},
      {R"({"bones":[{"name":"root","x":"1"}]})", "'x' must be a number"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"hip"}]})", "bone not found: hip"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","color":"12345z78"}]})", "colour"},
      {R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","blend":"glow"}]})", "blend"},
      {"{" + bones + R"(,"animations":{"a":{"bones":{"root":{"rotate":[{"time":1},{"time":0.5}]}}}}})", "ascending"},
      {"{" + bones + R"(,"animations":{"a":{"events":[{"time":0,"name":"boom"}]}}})", "event not defined: boom"},
      {"{" + bones + R"(,"animations":{"a":{"drawOrder":[{"offsets":[{"slot":"s","offset":1}]}]}}})", "draw order"},
      {"{" + bones + R"(,"animations":{"a":{"bones":{"root":{"shear":[]}}}}})", "unknown bone timeline"},
      {"{" + bones + R"(,"animations":{"a":{"bones":{"root":{"rotate":[{"curve":[1,2]}]}}}}})", "four numbers"},
      {"{" + bones + R"(,"skins":{"default":{"s":{"b":{"type":"boundingbox","vertices":[1,2,3]}}}}})", "pairs"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(read(c.text, 1, nullptr, &error), nullptr) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(SkeletonJsonTest, CurvesEaseBetweenKeys)
{
  // at is the fraction of the time between two keys, and expected the fraction of the change in
  // value. A stepped curve stays at 0 even at 0.9, because the value jumps when the next key is
  // reached.
  const struct {
    spCurve curve;
    float at;
    float expected;
  } cases[] = {
      {{SP_CURVE_LINEAR, 0, 0, 1, 1}, 0.3f, 0.3f},
      {{SP_CURVE_STEPPED, 0, 0, 1, 1}, 0.9f, 0.0f},
      // The common "ease" curve is at 0.8024 halfway.
      {{SP_CURVE_BEZIER, 0.25f, 0.1f, 0.25f, 1}, 0.5f, 0.8024f},
      {{SP_CURVE_BEZIER, 0.25f, 0.1f, 0.25f, 1}, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.curve.apply(c.at), c.expected, 1e-3) << c.curve.type << " at " << c.at;
  }
}

TEST(SkeletonJsonTest, SkeletonsPoseBonesAttachmentsAndDrawOrder)
{
  const DataPtr data = readFighter();
  ASSERT_NE(data, nullptr);
  SkeletonPtr skeleton(spSkeleton_create(data.get()));
  spSkeleton_updateWorldTransform(skeleton.get());
  // The arm sits 20 along the body bone, which is turned 90 degrees.
  const spBone* arm = spSkeleton_findBone(skeleton.get(), "arm");
  // The body is at (0, 50) and turned to point up, so 20 along it leads to (0, 70).
  EXPECT_NEAR(arm->worldX, 0, 1e-4);
  EXPECT_NEAR(arm->worldY, 70, 1e-4);
  EXPECT_NEAR(arm->worldRotation, 90, 1e-4);
  EXPECT_FLOAT_EQ(arm->worldScaleX, 2);

  const spAnimation* swap = spSkeletonData_findAnimation(data.get(), "swap");
  spSlot* armSlot = spSkeleton_findSlot(skeleton.get(), "arm");
  EXPECT_EQ(slotOrder(skeleton.get()), "body arm hitbox glow");
  // Each call starts where the previous one stopped. The first changes the attachment and moves
  // body two places later in the order; the second runs past the last key at 0.75 s, which empties
  // the slot and restores the setup order.
  spAnimation_apply(swap, skeleton.get(), 0, 0.5f, false, nullptr);
  EXPECT_EQ(armSlot->attachment->name, "sword");
  EXPECT_EQ(slotOrder(skeleton.get()), "arm hitbox body glow");
  spAnimation_apply(swap, skeleton.get(), 0.5f, 0.8f, false, nullptr);
  EXPECT_EQ(armSlot->attachment, nullptr);
  EXPECT_EQ(slotOrder(skeleton.get()), "body arm hitbox glow");

  // Ease-in: behind the linear value halfway, on it at the end; rotation is relative to setup.
  const spAnimation* bezier = spSkeletonData_findAnimation(data.get(), "bezier");
  spBone* armBone = spSkeleton_findBone(skeleton.get(), "arm");
  spAnimation_apply(bezier, skeleton.get(), 0, 0.5f, false, nullptr);
  // The turn ends at 90, so a linear curve would give 45 here. The bounds ask for some movement,
  // but clearly less than that.
  EXPECT_GT(armBone->rotation, 1);
  EXPECT_LT(armBone->rotation, 40);
  spAnimation_apply(bezier, skeleton.get(), 0.5f, 1, false, nullptr);
  EXPECT_FLOAT_EQ(armBone->rotation, 90);
}
