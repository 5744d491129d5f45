/*
 * Builds a posable skeleton from shared spSkeletonData, turns local bone poses into world
 * transforms, and places attachment vertices with them. Local values are set first, from the setup
 * pose or by a caller; spSkeleton_updateWorldTransform then derives the matrices and applies the
 * IK constraints, and the computeWorldVertices functions read those matrices, so they must come
 * after it. Slots keep an attachment and a deform whose source must match for the deform to be
 * used. Bones, slots and constraints belong to the skeleton, while data, skins and attachments are
 * referenced by plain pointers and must outlive their use here.
 */
#include "cocos2d/spine/Skeleton.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace spine {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;
constexpr float kRadiansToDegrees = 180 / std::numbers::pi_v<float>;

// Maps an angle into -180 (included) to 180 (excluded), so differences take the short way round:
// 270 becomes 270 - 360 * floor(450 / 360) = -90, and 180 becomes -180.
float wrapDegrees(float degrees)
{
  return degrees - 360 * std::floor((degrees + 180) / 360);
}

// Inlined into both passes of spSkeleton_updateWorldTransform: it runs for every bone every frame.
[[gnu::always_inline]] inline void updateBoneWorldTransform(spBone* bone)
{
  // The parent's matrix must already be up to date, since it is read below without a check.
  const float rotation = bone->appliedRotation;
  const uint32_t bits = std::bit_cast<uint32_t>(rotation);
  // Comparing bits skips the trigonometry when the angle hasn't changed. A new bone's key of 0 is
  // the bit pattern of 0.0f and matches its initial cosine 1 and sine 0, so the cache is valid
  // from the start. -0.0f has other bits and merely causes one more computation.
  if (bits != bone->turnedBy) {
    const float radians = rotation * kDegreesToRadians;
    bone->turnedBy = bits;
    bone->turnCos = std::cos(radians);
    bone->turnSin = std::sin(radians);
  }
  const float cosine = bone->turnCos;
  const float sine = bone->turnSin;
  // Rotation times scale, with the scaled x axis in (a, c) and the scaled y axis in (b, d). At 90
  // degrees with scaleX 2, the x axis becomes (0, 2), up to rounding.
  const float a = cosine * bone->scaleX;
  const float b = -sine * bone->scaleY;
  const float c = sine * bone->scaleX;
  const float d = cosine * bone->scaleY;
  const spBone* parent = bone->parent;
  // A root's local space is skeleton space, so its local values are its world values.
  if (!parent) {
    bone->worldX = bone->x;
    bone->worldY = bone->y;
    bone->worldRotation = rotation;
    bone->worldScaleX = bone->scaleX;
    bone->worldScaleY = bone->scaleY;
    bone->m00 = a, bone->m01 = b, bone->m10 = c, bone->m11 = d;
    return;
  }
  // The position follows the parent's full matrix even when rotation or scale isn't inherited;
  // those flags affect only the bone's own axes.
  bone->worldX = bone->x * parent->m00 + bone->y * parent->m01 + parent->worldX;
  bone->worldY = bone->x * parent->m10 + bone->y * parent->m11 + parent->worldY;
  const bool inheritRotation = bone->data->inheritRotation;
  const bool inheritScale = bone->data->inheritScale;
  // A plain sum, not wrapped: a parent at 200 and a bone at 190 give 390.
  bone->worldRotation = inheritRotation ? parent->worldRotation + rotation : rotation;
  bone->worldScaleX = inheritScale ? parent->worldScaleX * bone->scaleX : bone->scaleX;
  bone->worldScaleY = inheritScale ? parent->worldScaleY * bone->scaleY : bone->scaleY;
  // The matrix product keeps the shear that arises when a bone turns under an unevenly scaled
  // parent. worldRotation and worldScale can't express that, so the matrix isn't rebuilt from them
  // in this case.
  if (inheritRotation && inheritScale) {
    bone->m00 = parent->m00 * a + parent->m01 * c;
    bone->m01 = parent->m00 * b + parent->m01 * d;
    bone->m10 = parent->m10 * a + parent->m11 * c;
    bone->m11 = parent->m10 * b + parent->m11 * d;
    return;
  }
  // Rebuild from the world rotation and scale when one of them is not inherited.
  const float worldRadians = bone->worldRotation * kDegreesToRadians;
  const float worldCos = std::cos(worldRadians);
  const float worldSin = std::sin(worldRadians);
  bone->m00 = worldCos * bone->worldScaleX;
  bone->m01 = -worldSin * bone->worldScaleY;
  bone->m10 = worldSin * bone->worldScaleX;
  bone->m11 = worldCos * bone->worldScaleY;
}

// Resets local values only. The matrix keeps its old content until the next world transform
// update.
void setBoneToSetupPose(spBone* bone)
{
  const spBoneData* data = bone->data;
  bone->x = data->x;
  bone->y = data->y;
  bone->rotation = data->rotation;
  bone->scaleX = data->scaleX;
  bone->scaleY = data->scaleY;
  bone->appliedRotation = data->rotation;
}

// A skeleton-space point in the space the bone's local position and rotation are given in.
void toBoneParentSpace(const spBone* bone, float x, float y, float* outX, float* outY)
{
  const spBone* parent = bone->parent;
  if (!parent) {
    *outX = x, *outY = y;
    return;
  }
  // Callers subtract bone->x and bone->y from the result. Adding them here makes that difference
  // equal to the point's offset from the bone's world position.
  if (!bone->data->inheritRotation) {
    // Directions are then measured in skeleton space, from where the bone is.
    *outX = x - bone->worldX + bone->x;
    *outY = y - bone->worldY + bone->y;
    return;
  }
  // Solves the parent's 2x2 matrix for the local point. With a parent at (10, 0) scaled by 2, the
  // point (14, 6) gives dx = 4, dy = 6, det = 4, and so (2, 3).
  const float det = parent->m00 * parent->m11 - parent->m01 * parent->m10;
  const float dx = x - parent->worldX;
  const float dy = y - parent->worldY;
  // A parent scaled to zero on an axis has no inverse. The unscaled offset is used instead of
  // dividing by almost nothing.
  if (std::fabs(det) < 1e-12f) {
    *outX = dx, *outY = dy;
    return;
  }
  *outX = (dx * parent->m11 - dy * parent->m01) / det;
  *outY = (dy * parent->m00 - dx * parent->m10) / det;
}

// Blends from the local rotation towards the target along the shorter arc: from 170 to -170 the
// wrapped difference is 20, so a mix of 0.5 gives 180 rather than 0. It starts from rotation, not
// appliedRotation, so a later constraint on the same bone replaces the earlier result instead of
// adding to it.
void mixRotation(spBone* bone, float targetDegrees, float mix)
{
  bone->appliedRotation = bone->rotation + wrapDegrees(targetDegrees - bone->rotation) * mix;
}

// Turns the bone so that its x axis points at the target. Local rotation is measured in the
// parent's space, so the target has to be converted first.
void applyIkOneBone(spBone* bone, float targetX, float targetY, float mix)
{
  float x = 0;
  float y = 0;
  toBoneParentSpace(bone, targetX, targetY, &x, &y);
  mixRotation(bone, std::atan2(y - bone->y, x - bone->x) * kRadiansToDegrees, mix);
}

// Law of cosines in the parent bone's parent space: the first segment runs from the parent to
// the child's origin, the second along the child's length.
void applyIkTwoBones(spBone* parent, spBone* child, float targetX, float targetY, int bendDirection, float mix)
{
  float x = 0;
  float y = 0;
  toBoneParentSpace(parent, targetX, targetY, &x, &y);
  // The child's origin is given in the parent bone's own space, so the parent's scale must be
  // applied to get the first segment's real extent.
  const float childX = child->x * parent->scaleX;
  const float childY = child->y * parent->scaleY;
  const float length1 = std::hypot(childX, childY);
  const float length2 = child->data->length * child->scaleX * parent->scaleX;
  // With a segment of no usable length the division below would break down. The parent alone is
  // then aimed at the target, and the child keeps its current appliedRotation. A negative second
  // length, from a mirrored scale, ends up here too.
  if (length1 < 1e-4f || length2 < 1e-4f) {
    applyIkOneBone(parent, targetX, targetY, mix);
    return;
  }
  const float dx = x - parent->x;
  const float dy = y - parent->y;
  // The clamp handles targets out of reach: too far gives 1 and a straight limb, too near gives -1
  // and a folded one. Without it acos would return NaN. Segments of 3 and 4 with a target 5 away
  // give (25 - 9 - 16) / 24 = 0, a bend of 90 degrees.
  const float cosine =
      std::clamp((dx * dx + dy * dy - length1 * length1 - length2 * length2) / (2 * length1 * length2), -1.0f, 1.0f);
  const float childAngle = std::acos(cosine) * float(bendDirection);
  // Direction to the target, less the angle the bent second segment adds. For segments 3 and 4 and
  // a target at (5, 0) with bend 1, that is 0 - atan2(4, 3), about -53 degrees; the child's 90
  // degrees then bring the tip back onto the target.
  const float parentAngle = std::atan2(dy, dx) - std::atan2(length2 * std::sin(childAngle),
                                                             length1 + length2 * std::cos(childAngle));
  // The child's origin needn't lie on the parent's x axis. Its angle is taken off the parent's
  // rotation and given back to the child, so the segments, not the bone axes, form the solved
  // triangle.
  const float offset = std::atan2(childY, childX);
  mixRotation(parent, (parentAngle - offset) * kRadiansToDegrees, mix);
  mixRotation(child, (childAngle + offset) * kRadiansToDegrees, mix);
}

// count is a number of floats, not of points, and out needs room for as many. The matrix places
// the point and the bone's world position shifts it.
void transformPoints(const float* local, size_t count, const spBone* bone, float* out)
{
  for (size_t i = 0; i + 1 < count; i += 2) {
    const float x = local[i];
    const float y = local[i + 1];
    out[i] = x * bone->m00 + y * bone->m01 + bone->worldX;
    out[i + 1] = x * bone->m10 + y * bone->m11 + bone->worldY;
  }
}

}  // namespace

spSkeleton* spSkeleton_create(spSkeletonData* data)
{
  auto* skeleton = new spSkeleton();
  skeleton->data = data;
  for (const auto& boneData : data->bones) {
    auto bone = std::make_unique<spBone>();
    bone->data = boneData.get();
    bone->skeleton = skeleton;
    if (boneData->parent) {
      // Relies on two rules of the data: a parent comes before its children, and a bone's index is
      // its position in the list. Otherwise the parent wouldn't be in the vector yet, or the wrong
      // bone would be linked.
      bone->parent = skeleton->bones[static_cast<size_t>(boneData->parent->index)].get();
    }
    skeleton->bones.push_back(std::move(bone));
  }
  for (const auto& slotData : data->slots) {
    auto slot = std::make_unique<spSlot>();
    slot->data = slotData.get();
    // Slots and constraints are linked by bone index, so this has to wait until the bones exist.
    slot->bone = skeleton->bones[static_cast<size_t>(slotData->boneData->index)].get();
    skeleton->drawOrder.push_back(slot.get());
    skeleton->slots.push_back(std::move(slot));
  }
  for (const auto& ikData : data->ikConstraints) {
    auto constraint = std::make_unique<spIkConstraint>();
    constraint->data = ikData.get();
    for (const spBoneData* boneData : ikData->bones) {
      constraint->bones.push_back(skeleton->bones[static_cast<size_t>(boneData->index)].get());
    }
    constraint->target = skeleton->bones[static_cast<size_t>(ikData->target->index)].get();
    skeleton->ikConstraints.push_back(std::move(constraint));
  }
  // Comes last because it walks the bones, slots and constraints built above. World matrices still
  // hold their defaults afterwards; they need spSkeleton_updateWorldTransform.
  spSkeleton_setToSetupPose(skeleton);
  return skeleton;
}

// Deleting the skeleton frees its bones, slots and constraints through their unique_ptrs. The
// data, the skin and the attachments are left alone.
void spSkeleton_dispose(spSkeleton* skeleton)
{
  delete skeleton;
}

// Advances the clock only; no bone or slot moves.
void spSkeleton_update(spSkeleton* skeleton, float deltaTime)
{
  skeleton->time += deltaTime;
}

// Bones first, then each constraint in order, each followed by the bones from its first one on
// (children come after their parents).
void spSkeleton_updateWorldTransform(spSkeleton* skeleton)
{
  for (auto& bone : skeleton->bones) {
    // Drops the angle a constraint left from the previous update. Without this a constraint whose
    // mix fell to 0 would leave its bones turned.
    bone->appliedRotation = bone->rotation;
    updateBoneWorldTransform(bone.get());
  }
  for (auto& constraint : skeleton->ikConstraints) {
    if (constraint->bones.empty() || constraint->mix == 0) {
      continue;
    }
    spIkConstraint_apply(constraint.get());
    // Starts at the bone count so that min can only lower it. For a constraint on bones 4 and 5
    // out of 10, bones 4 to 9 are recomputed and 0 to 3 keep their matrices. The next constraint
    // then works from the updated pose.
    size_t first = skeleton->bones.size();
    for (const spBone* bone : constraint->bones) {
      first = std::min(first, static_cast<size_t>(bone->data->index));
    }
    for (size_t i = first; i < skeleton->bones.size(); ++i) {
      updateBoneWorldTransform(skeleton->bones[i].get());
    }
  }
}

// The target's world position must be current, which the update loop ensures. One bone is aimed
// and two are bent; any other count changes nothing.
void spIkConstraint_apply(spIkConstraint* constraint)
{
  const spBone* target = constraint->target;
  if (constraint->bones.size() == 1) {
    applyIkOneBone(constraint->bones[0], target->worldX, target->worldY, constraint->mix);
  } else if (constraint->bones.size() == 2) {
    applyIkTwoBones(constraint->bones[0], constraint->bones[1], target->worldX, target->worldY,
                    constraint->bendDirection, constraint->mix);
  }
}

void spSkeleton_setToSetupPose(spSkeleton* skeleton)
{
  spSkeleton_setBonesToSetupPose(skeleton);
  spSkeleton_setSlotsToSetupPose(skeleton);
}

void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton)
{
  for (auto& bone : skeleton->bones) {
    setBoneToSetupPose(bone.get());
  }
  // Constraint settings are part of the bone pose, so mix and bend direction go back to their
  // setup values here too.
  for (auto& constraint : skeleton->ikConstraints) {
    constraint->mix = constraint->data->mix;
    constraint->bendDirection = constraint->data->bendDirection;
  }
}

void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton)
{
  // Rebuilds the draw order in slot order, which undoes any reordering.
  skeleton->drawOrder.clear();
  for (auto& slot : skeleton->slots) {
    skeleton->drawOrder.push_back(slot.get());
    spSlot_setToSetupPose(slot.get());
  }
}

void spSlot_setToSetupPose(spSlot* slot)
{
  const spSlotData* data = slot->data;
  slot->r = data->r;
  slot->g = data->g;
  slot->b = data->b;
  slot->a = data->a;
  const spSkeleton* skeleton = slot->bone->skeleton;
  // The deform is cleared before the attachment is assigned directly, so spSlot_setAttachment and
  // its check for a matching deform source aren't needed.
  slot->deform.clear();
  slot->deformSource = nullptr;
  // The lookup goes through the current skin, so the result depends on which skin is set at the
  // time. A name found in neither that skin nor the default one leaves the slot empty.
  slot->attachment = data->attachmentName.empty()
                         ? nullptr
                         : spSkeleton_getAttachmentForSlotIndex(skeleton, data->index, data->attachmentName);
}

void spSlot_setAttachment(spSlot* slot, spAttachment* attachment)
{
  if (slot->attachment == attachment) {
    return;
  }
  slot->attachment = attachment;
  // Compares deform sources rather than attachments: when two attachments report the same source,
  // the deform survives the switch between them.
  if (spAttachment_deformSource(attachment) != slot->deformSource) {
    slot->deform.clear();
    slot->deformSource = nullptr;
  }
}

spBone* spSkeleton_findBone(const spSkeleton* skeleton, const std::string& name)
{
  for (const auto& bone : skeleton->bones) {
    if (bone->data->name == name) {
      return bone.get();
    }
  }
  return nullptr;
}

spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const std::string& name)
{
  for (const auto& slot : skeleton->slots) {
    if (slot->data->name == name) {
      return slot.get();
    }
  }
  return nullptr;
}

void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin)
{
  // Each key is a slot index and an attachment name. Only slots still showing the old skin's own
  // attachment are switched, so one taken from elsewhere stays. Where the new skin has nothing
  // under the same key, the old attachment also stays visible.
  if (skin && skeleton->skin) {
    for (const auto& [key, attachment] : skeleton->skin->attachments) {
      spSlot* slot = skeleton->slots[static_cast<size_t>(key.first)].get();
      if (slot->attachment == attachment.get()) {
        if (spAttachment* replacement = spSkin_getAttachment(skin, key.first, key.second)) {
          spSlot_setAttachment(slot, replacement);
        }
      }
    }
  } else if (skin) {
    // Without an old skin there is nothing to match, so setup names are used. A slot whose setup
    // name exists in the new skin switches to it, whatever it was showing.
    for (auto& slot : skeleton->slots) {
      const std::string& name = slot->data->attachmentName;
      if (!name.empty()) {
        if (spAttachment* attachment = spSkin_getAttachment(skin, slot->data->index, name)) {
          spSlot_setAttachment(slot.get(), attachment);
        }
      }
    }
  }
  // Set last because the loop above still reads the old skin. Passing nullptr reaches this line
  // directly: slots keep what they show, and only later lookups change.
  skeleton->skin = skin;
}

bool spSkeleton_setSkinByName(spSkeleton* skeleton, const std::string& name)
{
  if (name.empty()) {
    spSkeleton_setSkin(skeleton, nullptr);
    return true;
  }
  spSkin* skin = spSkeletonData_findSkin(skeleton->data, name);
  if (!skin) {
    return false;
  }
  spSkeleton_setSkin(skeleton, skin);
  return true;
}

spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* skeleton, int slotIndex, const std::string& name)
{
  if (spAttachment* attachment = spSkin_getAttachment(skeleton->skin, slotIndex, name)) {
    return attachment;
  }
  return spSkin_getAttachment(skeleton->data->defaultSkin, slotIndex, name);
}

spAttachment* spSkeleton_getAttachmentForSlotName(const spSkeleton* skeleton, const std::string& slotName,
                                                  const std::string& name)
{
  const int index = spSkeletonData_findSlotIndex(skeleton->data, slotName);
  // A negative index means the slot name is unknown, and it must not reach the lookup.
  return index < 0 ? nullptr : spSkeleton_getAttachmentForSlotIndex(skeleton, index, name);
}

bool spSkeleton_setAttachment(spSkeleton* skeleton, const std::string& slotName, const std::string& attachmentName)
{
  spSlot* slot = spSkeleton_findSlot(skeleton, slotName);
  if (!slot) {
    return false;
  }
  if (attachmentName.empty()) {
    spSlot_setAttachment(slot, nullptr);
    return true;
  }
  // The lookup comes before any change, so a missing attachment leaves the slot showing what it
  // had.
  spAttachment* attachment = spSkeleton_getAttachmentForSlotIndex(skeleton, slot->data->index, attachmentName);
  if (!attachment) {
    return false;
  }
  spSlot_setAttachment(slot, attachment);
  return true;
}

void spRegionAttachment_computeWorldVertices(const spRegionAttachment* attachment, const spBone* bone,
                                             float* vertices)
{
  // The offsets hold four corners as x, y pairs, so vertices needs room for 8 floats.
  transformPoints(attachment->offset, 8, bone, vertices);
}

void spVertexAttachment_computeWorldVertices(const spVertexAttachment* attachment, const spSlot* slot,
                                             float* vertices)
{
  // A deform made for another source is ignored, since its numbers belong to different vertices.
  const bool deformed = slot->deformSource == spAttachment_deformSource(attachment) && !slot->deform.empty();
  if (attachment->bones.empty()) {
    // These values replace the vertices, so the counts must be equal; otherwise the setup vertices
    // are drawn.
    const bool fits = deformed && slot->deform.size() == attachment->vertices.size();
    const std::vector<float>& local = fits ? slot->deform : attachment->vertices;
    transformPoints(local.data(), local.size(), slot->bone, vertices);
    return;
  }
  // Weighted: each vertex is the weighted sum of its bones' placements; deform offsets come in
  // x, y pairs, one per (bone, vertex) entry.
  const auto& bones = slot->bone->skeleton->bones;
  const std::vector<float>& weights = attachment->vertices;
  // Weights take three floats per entry (x, y, weight) and offsets two. Five entries mean 15 and
  // 10 floats, and 10 * 3 == 15 * 2. Comparing products avoids a division that could hide a
  // remainder.
  const bool offsets = deformed && slot->deform.size() * 3 == weights.size() * 2;
  size_t entry = 0;
  size_t out = 0;
  // The bones list holds, for each vertex, a count and then that many bone indices. With {2, 0, 3,
  // 1, 3}, the first vertex uses bones 0 and 3 with entries 0 and 1, and the second uses bone 3
  // with entry 2. So b walks this list while entry runs on across vertices, and the limit on out
  // keeps writes within worldVerticesLength.
  for (size_t b = 0; b < attachment->bones.size() && out + 1 < size_t(attachment->worldVerticesLength); out += 2) {
    const int count = attachment->bones[b++];
    float wx = 0;
    float wy = 0;
    for (int i = 0; i < count; ++i, ++b, ++entry) {
      const spBone* bone = bones[static_cast<size_t>(attachment->bones[b])].get();
      float x = weights[entry * 3];
      float y = weights[entry * 3 + 1];
      const float weight = weights[entry * 3 + 2];
      if (offsets) {
        x += slot->deform[entry * 2];
        y += slot->deform[entry * 2 + 1];
      }
      // Each bone places its own copy of the point, and the weights blend the results: x positions
      // 10 and 20 with weights 0.25 and 0.75 give 17.5. Weights aren't normalised here, so a sum
      // other than 1 would scale the vertex towards or away from the skeleton's origin.
      wx += (x * bone->m00 + y * bone->m01 + bone->worldX) * weight;
      wy += (x * bone->m10 + y * bone->m11 + bone->worldY) * weight;
    }
    vertices[out] = wx;
    vertices[out + 1] = wy;
  }
}

// A bounding box follows a single bone and takes no deform, so its vertices are transformed as
// stored.
void spBoundingBoxAttachment_computeWorldVertices(const spBoundingBoxAttachment* attachment, const spBone* bone,
                                                  float* vertices)
{
  transformPoints(attachment->vertices.data(), attachment->vertices.size(), bone, vertices);
}

}  // namespace spine
