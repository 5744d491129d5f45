#pragma once

// The shared, read-only description of a skeleton: bones, slots, skins with their attachments,
// event definitions and animations. Many skeletons may use one spSkeletonData.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spine {

struct spAnimation;
struct spAtlasRegion;

struct spBoneData {
  int index = 0;
  std::string name;
  spBoneData* parent = nullptr;
  float length = 0;
  float x = 0;
  float y = 0;
  // Degrees, counter-clockwise.
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;
  bool inheritScale = true;
  bool inheritRotation = true;
};

enum spBlendMode { SP_BLEND_MODE_NORMAL, SP_BLEND_MODE_ADDITIVE, SP_BLEND_MODE_MULTIPLY, SP_BLEND_MODE_SCREEN };

struct spSlotData {
  int index = 0;
  std::string name;
  spBoneData* boneData = nullptr;
  // Components from 0 to 1.
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  // Shown in the setup pose; empty for none.
  std::string attachmentName;
  spBlendMode blendMode = SP_BLEND_MODE_NORMAL;
};

enum spAttachmentType { SP_ATTACHMENT_REGION, SP_ATTACHMENT_BOUNDING_BOX, SP_ATTACHMENT_MESH, SP_ATTACHMENT_CLIPPING };

struct spAttachment {
  explicit spAttachment(spAttachmentType attachmentType) : type(attachmentType) {}
  virtual ~spAttachment() = default;
  std::string name;
  spAttachmentType type;
};

// A textured rectangle placed relative to its bone.
struct spRegionAttachment : spAttachment {
  spRegionAttachment() : spAttachment(SP_ATTACHMENT_REGION) {}
  std::string path;
  float x = 0;
  float y = 0;
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;
  float width = 0;
  float height = 0;
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  // Nullptr when the atlas has no region of that path: nothing is drawn.
  spAtlasRegion* region = nullptr;
  // Corners in bone space: bottom left, top left, top right, bottom right (x, y pairs).
  float offset[8] = {};
  // Texture coordinates of the same corners.
  float uvs[8] = {};
};

enum { SP_VERTEX_BL_X, SP_VERTEX_BL_Y, SP_VERTEX_TL_X, SP_VERTEX_TL_Y, SP_VERTEX_TR_X, SP_VERTEX_TR_Y, SP_VERTEX_BR_X,
       SP_VERTEX_BR_Y };

// A polygon (x, y pairs in bone space) used for hit tests; never drawn.
struct spBoundingBoxAttachment : spAttachment {
  spBoundingBoxAttachment() : spAttachment(SP_ATTACHMENT_BOUNDING_BOX) {}
  std::vector<float> vertices;
};

// Vertices bound to the slot's bone (x, y pairs in its space) or, when bones is not empty,
// weighted over several bones: per vertex, bones holds a count n then n bone indices, and
// vertices holds n (x, y, weight) triples, x and y in each bone's space.
struct spVertexAttachment : spAttachment {
  explicit spVertexAttachment(spAttachmentType attachmentType) : spAttachment(attachmentType) {}
  std::vector<int> bones;
  std::vector<float> vertices;
  // Floats of skeleton-space x, y pairs the vertices give.
  int worldVerticesLength = 0;
};

// Textured triangles over vertices that follow one or several bones.
struct spMeshAttachment : spVertexAttachment {
  spMeshAttachment() : spVertexAttachment(SP_ATTACHMENT_MESH) {}
  std::string path;
  // Texture coordinates in the region (0 to 1, top-left origin), then on the atlas page.
  std::vector<float> regionUVs;
  std::vector<float> uvs;
  std::vector<unsigned short> triangles;
  int hullLength = 0;
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  // Nullptr when the atlas has no region of that path: nothing is drawn.
  spAtlasRegion* region = nullptr;
  // A linked mesh shares its parent's vertices, uvs and triangles; with inheritDeform the
  // parent's deform keys move it too.
  spMeshAttachment* parentMesh = nullptr;
  bool inheritDeform = true;
};

// Draws the slots from its own up to endSlot only inside its polygon.
struct spClippingAttachment : spVertexAttachment {
  spClippingAttachment() : spVertexAttachment(SP_ATTACHMENT_CLIPPING) {}
  int endSlotIndex = -1;
};

struct spSkin {
  std::string name;
  // (slot index, name in the skin) -> attachment.
  std::map<std::pair<int, std::string>, std::unique_ptr<spAttachment>> attachments;
};

struct spEventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// One key of an event timeline: its values may override the event's defaults.
struct spEvent {
  spEventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// Turns one bone, or a parent and its child, so that the chain's end reaches the target bone.
struct spIkConstraintData {
  std::string name;
  int order = 0;
  std::vector<spBoneData*> bones;
  spBoneData* target = nullptr;
  // 1 or -1: the way a two-bone chain bends (counter-clockwise for 1).
  int bendDirection = 1;
  float mix = 1;
};

struct spSkeletonData {
  spSkeletonData();
  ~spSkeletonData();
  spSkeletonData(const spSkeletonData&) = delete;
  spSkeletonData& operator=(const spSkeletonData&) = delete;

  std::string version;
  std::string hash;
  float width = 0;
  float height = 0;
  // Parents come before their children.
  std::vector<std::unique_ptr<spBoneData>> bones;
  // In setup draw order.
  std::vector<std::unique_ptr<spSlotData>> slots;
  std::vector<std::unique_ptr<spSkin>> skins;
  spSkin* defaultSkin = nullptr;
  std::vector<std::unique_ptr<spEventData>> events;
  std::vector<std::unique_ptr<spAnimation>> animations;
  // In the order they are applied.
  std::vector<std::unique_ptr<spIkConstraintData>> ikConstraints;
};

spAttachment* spSkin_getAttachment(const spSkin* skin, int slotIndex, const std::string& name);

spBoneData* spSkeletonData_findBone(const spSkeletonData* data, const std::string& name);
int spSkeletonData_findBoneIndex(const spSkeletonData* data, const std::string& name);
spSlotData* spSkeletonData_findSlot(const spSkeletonData* data, const std::string& name);
int spSkeletonData_findSlotIndex(const spSkeletonData* data, const std::string& name);
spSkin* spSkeletonData_findSkin(const spSkeletonData* data, const std::string& name);
spEventData* spSkeletonData_findEvent(const spSkeletonData* data, const std::string& name);
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const std::string& name);
int spSkeletonData_findIkConstraintIndex(const spSkeletonData* data, const std::string& name);
void spSkeletonData_dispose(spSkeletonData* data);

// Computes offset and uvs from the attachment's placement and its region.
void spRegionAttachment_updateOffset(spRegionAttachment* attachment);
void spRegionAttachment_setRegion(spRegionAttachment* attachment, spAtlasRegion* region);
// Maps regionUVs onto the region's place on its page (uvs in region space without a region).
void spMeshAttachment_setRegion(spMeshAttachment* attachment, spAtlasRegion* region);
// The attachment whose deform keys move this one: a linked mesh's parent, else itself.
const spAttachment* spAttachment_deformSource(const spAttachment* attachment);

}  // namespace spine
