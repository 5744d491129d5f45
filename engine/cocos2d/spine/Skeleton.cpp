#include "cocos2d/spine/Skeleton.h"

#include <cmath>
#include <numbers>

namespace spine {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;

void updateBoneWorldTransform(spBone* bone)
{
  const float radians = bone->rotation * kDegreesToRadians;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  const float a = cosine * bone->scaleX;
  const float b = -sine * bone->scaleY;
  const float c = sine * bone->scaleX;
  const float d = cosine * bone->scaleY;
  const spBone* parent = bone->parent;
  if (!parent) {
    bone->worldX = bone->x;
    bone->worldY = bone->y;
    bone->worldRotation = bone->rotation;
    bone->worldScaleX = bone->scaleX;
    bone->worldScaleY = bone->scaleY;
    bone->m00 = a, bone->m01 = b, bone->m10 = c, bone->m11 = d;
    return;
  }
  bone->worldX = bone->x * parent->m00 + bone->y * parent->m01 + parent->worldX;
  bone->worldY = bone->x * parent->m10 + bone->y * parent->m11 + parent->worldY;
  const bool inheritRotation = bone->data->inheritRotation;
  const bool inheritScale = bone->data->inheritScale;
  bone->worldRotation = inheritRotation ? parent->worldRotation + bone->rotation : bone->rotation;
  bone->worldScaleX = inheritScale ? parent->worldScaleX * bone->scaleX : bone->scaleX;
  bone->worldScaleY = inheritScale ? parent->worldScaleY * bone->scaleY : bone->scaleY;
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

void setBoneToSetupPose(spBone* bone)
{
  const spBoneData* data = bone->data;
  bone->x = data->x;
  bone->y = data->y;
  bone->rotation = data->rotation;
  bone->scaleX = data->scaleX;
  bone->scaleY = data->scaleY;
}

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
      bone->parent = skeleton->bones[static_cast<size_t>(boneData->parent->index)].get();
    }
    skeleton->bones.push_back(std::move(bone));
  }
  for (const auto& slotData : data->slots) {
    auto slot = std::make_unique<spSlot>();
    slot->data = slotData.get();
    slot->bone = skeleton->bones[static_cast<size_t>(slotData->boneData->index)].get();
    skeleton->drawOrder.push_back(slot.get());
    skeleton->slots.push_back(std::move(slot));
  }
  spSkeleton_setToSetupPose(skeleton);
  return skeleton;
}

void spSkeleton_dispose(spSkeleton* skeleton)
{
  delete skeleton;
}

void spSkeleton_update(spSkeleton* skeleton, float deltaTime)
{
  skeleton->time += deltaTime;
}

void spSkeleton_updateWorldTransform(spSkeleton* skeleton)
{
  for (auto& bone : skeleton->bones) {
    updateBoneWorldTransform(bone.get());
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
}

void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton)
{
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
  slot->attachment = data->attachmentName.empty()
                         ? nullptr
                         : spSkeleton_getAttachmentForSlotIndex(skeleton, data->index, data->attachmentName);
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
  if (skin && skeleton->skin) {
    for (const auto& [key, attachment] : skeleton->skin->attachments) {
      spSlot* slot = skeleton->slots[static_cast<size_t>(key.first)].get();
      if (slot->attachment == attachment.get()) {
        if (spAttachment* replacement = spSkin_getAttachment(skin, key.first, key.second)) {
          slot->attachment = replacement;
        }
      }
    }
  } else if (skin) {
    for (auto& slot : skeleton->slots) {
      const std::string& name = slot->data->attachmentName;
      if (!name.empty()) {
        if (spAttachment* attachment = spSkin_getAttachment(skin, slot->data->index, name)) {
          slot->attachment = attachment;
        }
      }
    }
  }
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
  return index < 0 ? nullptr : spSkeleton_getAttachmentForSlotIndex(skeleton, index, name);
}

bool spSkeleton_setAttachment(spSkeleton* skeleton, const std::string& slotName, const std::string& attachmentName)
{
  spSlot* slot = spSkeleton_findSlot(skeleton, slotName);
  if (!slot) {
    return false;
  }
  if (attachmentName.empty()) {
    slot->attachment = nullptr;
    return true;
  }
  spAttachment* attachment = spSkeleton_getAttachmentForSlotIndex(skeleton, slot->data->index, attachmentName);
  if (!attachment) {
    return false;
  }
  slot->attachment = attachment;
  return true;
}

void spRegionAttachment_computeWorldVertices(const spRegionAttachment* attachment, const spBone* bone,
                                             float* vertices)
{
  transformPoints(attachment->offset, 8, bone, vertices);
}

void spBoundingBoxAttachment_computeWorldVertices(const spBoundingBoxAttachment* attachment, const spBone* bone,
                                                  float* vertices)
{
  transformPoints(attachment->vertices.data(), attachment->vertices.size(), bone, vertices);
}

}  // namespace spine
