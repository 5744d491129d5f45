/*
 * Looks up parts of a skeleton description by name and works out where region and mesh attachments
 * lie, both in bone space and on their atlas page. The lookups scan the lists in order and return
 * borrowed pointers or indices, which stay owned by the spSkeletonData. Setting a region stores
 * the pointer and then recomputes what depends on it: texture coordinates for both kinds, and for
 * a rectangle also its corners. A null region maps to the full 0 to 1 range.
 */
#include "cocos2d/spine/SkeletonData.h"

#include "cocos2d/spine/Animation.h"
#include "cocos2d/spine/Atlas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spine {

namespace {

// A linear search that returns the first match, or -1. The index is the item's place in the list,
// so it is valid only while the list keeps its order.
template <typename T>
int indexByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name)
{
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i]->name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The pointer stays valid when the vector grows, since the vector holds unique_ptrs and the items
// themselves do not move.
template <typename T>
T* findByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name)
{
  const int index = indexByName(items, name);
  return index < 0 ? nullptr : items[static_cast<size_t>(index)].get();
}

}  // namespace

// Defined here and not in the header, which only forward-declares spAnimation: destroying the
// unique_ptrs in the animations list needs the complete type from Animation.h.
spSkeletonData::spSkeletonData() = default;
spSkeletonData::~spSkeletonData() = default;

spAttachment* spSkin_getAttachment(const spSkin* skin, int slotIndex, const std::string& name)
{
  // A null skin is a plain miss, so the result of a failed skin lookup can be passed in directly.
  if (!skin) {
    return nullptr;
  }
  const auto found = skin->attachments.find({slotIndex, name});
  return found == skin->attachments.end() ? nullptr : found->second.get();
}

spBoneData* spSkeletonData_findBone(const spSkeletonData* data, const std::string& name)
{
  return findByName(data->bones, name);
}

int spSkeletonData_findBoneIndex(const spSkeletonData* data, const std::string& name)
{
  return indexByName(data->bones, name);
}

spSlotData* spSkeletonData_findSlot(const spSkeletonData* data, const std::string& name)
{
  return findByName(data->slots, name);
}

int spSkeletonData_findSlotIndex(const spSkeletonData* data, const std::string& name)
{
  return indexByName(data->slots, name);
}

spSkin* spSkeletonData_findSkin(const spSkeletonData* data, const std::string& name)
{
  return findByName(data->skins, name);
}

spEventData* spSkeletonData_findEvent(const spSkeletonData* data, const std::string& name)
{
  return findByName(data->events, name);
}

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const std::string& name)
{
  // Accepts null data, unlike the other lookups here, which dereference it.
  return data ? findByName(data->animations, name) : nullptr;
}

int spSkeletonData_findIkConstraintIndex(const spSkeletonData* data, const std::string& name)
{
  return indexByName(data->ikConstraints, name);
}

void spSkeletonData_dispose(spSkeletonData* data)
{
  // Frees the bones, slots, skins, animations and the rest through their unique_ptrs. Atlas
  // regions are plain pointers in the attachments and are not freed.
  delete data;
}

void spRegionAttachment_setRegion(spRegionAttachment* attachment, spAtlasRegion* region)
{
  attachment->region = region;
  float* uv = attachment->uvs;
  // The whole texture, used when there is no region.
  float u = 0, v = 0, u2 = 1, v2 = 1;
  if (region) {
    u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
  }
  // Page v grows downwards; a rotated region was turned clockwise into the page.
  if (region && region->rotate) {
    const float rotated[8] = {u, v, u2, v, u2, v2, u, v2};
    std::copy(rotated, rotated + 8, uv);
  } else {
    const float straight[8] = {u, v2, u, v, u2, v, u2, v2};
    std::copy(straight, straight + 8, uv);
  }
  // The corners depend on the region's trimming, so they are recomputed with it. The placement
  // fields must be filled in before this call.
  spRegionAttachment_updateOffset(attachment);
}

void spRegionAttachment_updateOffset(spRegionAttachment* a)
{
  const spAtlasRegion* region = a->region;
  // Also keeps the divisions below from dividing by zero: without original sizes the full width x
  // height box is drawn.
  const bool trimmed = region && region->originalWidth > 0 && region->originalHeight > 0;
  // The drawn rectangle is the trimmed image inside the untrimmed width x height box.
  const float scaleX = trimmed ? a->width / float(region->originalWidth) * a->scaleX : a->scaleX;
  const float scaleY = trimmed ? a->height / float(region->originalHeight) * a->scaleY : a->scaleY;
  // Example with width 50, scaleX 1 and a 100 pixel original trimmed to 60 at offsetX 10: one
  // pixel is 0.5 units, so left is -25 + 5 = -20 and right is -20 + 30 = 10.
  const float left = -a->width / 2 * a->scaleX + (trimmed ? float(region->offsetX) * scaleX : 0);
  const float bottom = -a->height / 2 * a->scaleY + (trimmed ? float(region->offsetY) * scaleY : 0);
  const float right = left + (trimmed ? float(region->width) * scaleX : a->width * a->scaleX);
  const float top = bottom + (trimmed ? float(region->height) * scaleY : a->height * a->scaleY);
  const float radians = a->rotation * std::numbers::pi_v<float> / 180;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  // Same corner order as the uvs. They are rotated about the attachment's own origin first and
  // moved by x, y afterwards; at 90 degrees (10, 0) becomes (0, 10) before the move.
  const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
  for (int i = 0; i < 8; i += 2) {
    const float x = corners[i];
    const float y = corners[i + 1];
    a->offset[i] = x * cosine - y * sine + a->x;
    a->offset[i + 1] = x * sine + y * cosine + a->y;
  }
}

void spMeshAttachment_setRegion(spMeshAttachment* attachment, spAtlasRegion* region)
{
  attachment->region = region;
  const std::vector<float>& local = attachment->regionUVs;
  // regionUVs stay untouched, so another region can be set later and mapped afresh.
  attachment->uvs.resize(local.size());
  float u = 0, v = 0, u2 = 1, v2 = 1;
  if (region) {
    u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
  }
  const float width = u2 - u;
  const float height = v2 - v;
  for (size_t i = 0; i + 1 < local.size(); i += 2) {
    // A rotated region was turned clockwise into the page: its left edge lies along the top.
    if (region && region->rotate) {
      // With u 0.2 to 0.6 and v 0.1 to 0.3, the local point (0.5, 0.25) lands at 0.2 + 0.75 * 0.4
      // = 0.5 and 0.1 + 0.5 * 0.2 = 0.2.
      attachment->uvs[i] = u + (1 - local[i + 1]) * width;
      attachment->uvs[i + 1] = v + local[i] * height;
    } else {
      attachment->uvs[i] = u + local[i] * width;
      attachment->uvs[i + 1] = v + local[i + 1] * height;
    }
  }
}

const spAttachment* spAttachment_deformSource(const spAttachment* attachment)
{
  // The type test must come before the cast, as other attachments have no parentMesh. Null comes
  // back as null.
  if (attachment && attachment->type == SP_ATTACHMENT_MESH) {
    const auto* mesh = static_cast<const spMeshAttachment*>(attachment);
    if (mesh->parentMesh && mesh->inheritDeform) {
      return mesh->parentMesh;
    }
  }
  return attachment;
}

}  // namespace spine
