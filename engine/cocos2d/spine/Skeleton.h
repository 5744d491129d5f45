#pragma once

// One posed instance of a spSkeletonData: bones with local and world transforms, slots with their
// colour and current attachment, the draw order and the current skin.

#include "cocos2d/spine/SkeletonData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace spine {

struct spSkeleton;

struct spBone {
  spBoneData* data = nullptr;
  spSkeleton* skeleton = nullptr;
  spBone* parent = nullptr;
  float x = 0;
  float y = 0;
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;
  // The rotation the world transform uses: the local one, or what a constraint turned it to.
  float appliedRotation = 0;
  // Bone space to skeleton space, valid after spSkeleton_updateWorldTransform.
  float m00 = 1;
  float m01 = 0;
  float m10 = 0;
  float m11 = 1;
  float worldX = 0;
  float worldY = 0;
  float worldRotation = 0;
  float worldScaleX = 1;
  float worldScaleY = 1;
  // Internal: the cosine and sine of the last appliedRotation the world transform used (most
  // bones keep theirs from frame to frame), keyed by its bits.
  uint32_t turnedBy = 0;
  float turnCos = 1;
  float turnSin = 0;
};

struct spSlot {
  spSlotData* data = nullptr;
  spBone* bone = nullptr;
  // Components from 0 to 1.
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  spAttachment* attachment = nullptr;
  // Deformed vertices of the attachment deformSource names (empty: its setup vertices). For a
  // bone-bound attachment these replace its vertices; for a weighted one they are added to them.
  std::vector<float> deform;
  const spAttachment* deformSource = nullptr;
};

struct spIkConstraint {
  spIkConstraintData* data = nullptr;
  std::vector<spBone*> bones;
  spBone* target = nullptr;
  int bendDirection = 1;
  float mix = 1;
};

struct spSkeleton {
  spSkeletonData* data = nullptr;
  std::vector<std::unique_ptr<spBone>> bones;
  std::vector<std::unique_ptr<spSlot>> slots;
  std::vector<spSlot*> drawOrder;
  std::vector<std::unique_ptr<spIkConstraint>> ikConstraints;
  spSkin* skin = nullptr;
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  float time = 0;
};

spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* skeleton);
void spSkeleton_update(spSkeleton* skeleton, float deltaTime);
void spSkeleton_updateWorldTransform(spSkeleton* skeleton);
void spSkeleton_setToSetupPose(spSkeleton* skeleton);
void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton);
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton);
spBone* spSkeleton_findBone(const spSkeleton* skeleton, const std::string& name);
spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const std::string& name);
// Attachments of the new skin replace those of the old one that were showing under the same
// name; without an old skin, each slot shows the new skin's setup attachment. nullptr: no skin.
void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin);
// False, and the skin unchanged, when no skin has that name; an empty name removes the skin.
bool spSkeleton_setSkinByName(spSkeleton* skeleton, const std::string& name);
// The current skin's attachment, else the default skin's.
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* skeleton, int slotIndex, const std::string& name);
spAttachment* spSkeleton_getAttachmentForSlotName(const spSkeleton* skeleton, const std::string& slotName,
                                                  const std::string& name);
// An empty attachment name clears the slot. False when the slot or the attachment is missing.
bool spSkeleton_setAttachment(spSkeleton* skeleton, const std::string& slotName, const std::string& attachmentName);

void spSlot_setToSetupPose(spSlot* slot);
// Shows an attachment and drops the deform of another one.
void spSlot_setAttachment(spSlot* slot, spAttachment* attachment);

// Poses the constraint's bones (their appliedRotation) from their world transforms and the
// target's; the caller updates the world transforms of the bones below them.
void spIkConstraint_apply(spIkConstraint* constraint);

// Corner positions of a region in skeleton space (order of spRegionAttachment::offset).
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* attachment, const spBone* bone,
                                             float* vertices);
// vertices holds attachment->worldVerticesLength floats; the slot's bone (or the weighted bones)
// and the slot's deform place them.
void spVertexAttachment_computeWorldVertices(const spVertexAttachment* attachment, const spSlot* slot,
                                             float* vertices);
// vertices holds attachment->vertices.size() floats.
void spBoundingBoxAttachment_computeWorldVertices(const spBoundingBoxAttachment* attachment, const spBone* bone,
                                                  float* vertices);

}  // namespace spine
