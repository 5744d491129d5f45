/*
 * Turns a posed skeleton into batched renderer commands. Each draw walks the slots in draw order,
 * writes their geometry into shared frame buffers and groups neighbours of one material into runs,
 * while clipping attachments split the runs into spans. Once the buffers are complete, plain spans
 * are submitted directly and clipped ones through a stencil node whose content calls back into the
 * same submit code. Commands point into the buffers, so nothing may be appended after the first
 * command is built. Posing can be deferred, so draw, bounds queries and the bone and slot lookups
 * first bring the world transforms up to date.
 */
#include "cocos2d/spine/SkeletonRenderer.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/effects/ClippingNode.h"
#include "cocos2d/effects/DrawNode.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/spine/SkeletonJson.h"

#include <algorithm>
#include <cfloat>
#include <limits>

USING_NS_CC;

namespace spine {

// Touches only the first lane pair, so the second may still hold its empty values; rect() folds
// the two. A NaN coordinate fails both comparisons and leaves the box as it was.
void SkeletonRenderer::Bounds::add(float x, float y)
{
  low[0] = std::min(low[0], x);
  low[1] = std::min(low[1], y);
  high[0] = std::max(high[0], x);
  high[1] = std::max(high[1], y);
}

void SkeletonRenderer::Bounds::addCorners(const float* corners)
{
  // bl and tr in one lane pair, tl and br in the other; in locals, as the quad being written
  // could alias the members.
  float newLow[4];
  float newHigh[4];
  for (size_t i = 0; i < 4; ++i) {
    newLow[i] = std::min(std::min(low[i], corners[i]), corners[i + 4]);
    newHigh[i] = std::max(std::max(high[i], corners[i]), corners[i + 4]);
  }
  std::copy(newLow, newLow + 4, low);
  std::copy(newHigh, newHigh + 4, high);
}

void SkeletonRenderer::Bounds::addPoints(const float* points, size_t count)
{
  // i counts points, not floats. With five points, the loop takes 0-1 and 2-3 as pairs and the
  // last one goes through add().
  size_t i = 0;
  for (; i + 1 < count; i += 2) {
    const float* pair = points + 2 * i;
    float newLow[4];
    float newHigh[4];
    for (size_t k = 0; k < 4; ++k) {
      newLow[k] = std::min(low[k], pair[k]);
      newHigh[k] = std::max(high[k], pair[k]);
    }
    std::copy(newLow, newLow + 4, low);
    std::copy(newHigh, newHigh + 4, high);
  }
  if (i < count) {
    add(points[2 * i], points[2 * i + 1]);
  }
}

Rect SkeletonRenderer::Bounds::rect() const
{
  // The true minimum may sit in either lane pair. On an empty box the size would overflow to minus
  // infinity, so callers test empty(), or that there are runs, before coming here.
  const float minX = std::min(low[0], low[2]);
  const float minY = std::min(low[1], low[3]);
  return Rect(minX, minY, std::max(high[0], high[2]) - minX, std::max(high[1], high[3]) - minY);
}

namespace {

// 0..1 to a byte; NaN gives 0.
GLubyte toByte(float value)
{
  if (!(value > 0)) {
    return 0;
  }
  // Clamping comes first because converting a float beyond the byte range is undefined. Adding a
  // half rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
  return value >= 1 ? 255 : static_cast<GLubyte>(value * 255 + 0.5f);
}

void setCorner(V3F_C4B_T2F* corner, const float* vertices, const float* uvs, int index, const Color4B& color)
{
  corner->vertices = Vec3(vertices[2 * index], vertices[2 * index + 1], 0);
  corner->colors = color;
  corner->texCoords = Tex2F(uvs[2 * index], uvs[2 * index + 1]);
}

// With the vertex colour as a factor of the source, a zero colour (alpha included) leaves the
// destination as it was under these destination factors.
bool leavesPixels(const Color4B& color, const BlendFunc& blend, const Node* node)
{
  if (color.r != 0 || color.g != 0 || color.b != 0 || color.a != 0) {
    return false;
  }
  // The source term is zero whatever its factor, so only the destination factor counts: one stays
  // one, and one minus a zero source colour or alpha is one as well.
  if (blend.dst != GL_ONE && blend.dst != GL_ONE_MINUS_SRC_ALPHA && blend.dst != GL_ONE_MINUS_SRC_COLOR) {
    return false;
  }
  // Another shader may output something visible for a zero vertex colour, so the shortcut holds
  // only for the stock program that initWithData sets.
  const GLProgram* program = node->getGLProgram();
  return program &&
         program == GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}


// Twice the signed area of triangle a, b, c (positive when counter-clockwise).
float cross(const float* p, int a, int b, int c)
{
  // For (0,0), (1,0), (0,1) this gives 1 * 1 - 0 * 0 = 1, twice the area of 0.5.
  return (p[2 * b] - p[2 * a]) * (p[2 * c + 1] - p[2 * a + 1]) -
         (p[2 * b + 1] - p[2 * a + 1]) * (p[2 * c] - p[2 * a]);
}

bool insideTriangle(const float* p, int a, int b, int c, int q)
{
  // Expects a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching
  // a candidate ear blocks it.
  return cross(p, a, b, q) >= 0 && cross(p, b, c, q) >= 0 && cross(p, c, a, q) >= 0;
}

// Ear clipping of a simple polygon (x, y pairs, either winding) into triangles, as index triples.
std::vector<int> triangulatePolygon(const std::vector<float>& points)
{
  const int count = static_cast<int>(points.size() / 2);
  std::vector<int> result;
  if (count < 3) {
    return result;
  }
  std::vector<int> ring(static_cast<size_t>(count));
  float area = 0;
  for (int i = 0; i < count; ++i) {
    ring[static_cast<size_t>(i)] = i;
    const int j = (i + 1) % count;
    // Shoelace sum: its sign tells the winding, positive for counter-clockwise.
    area += points[2 * i] * points[2 * j + 1] - points[2 * j] * points[2 * i + 1];
  }
  // The ear tests assume counter-clockwise order. Only the ring of indices is turned, so results
  // still refer to the caller's points. The clockwise square (0,0), (0,1), (1,1), (1,0) sums to
  // -2, its ring becomes 3, 2, 1, 0, and the output is the triangles 0, 3, 2 and 2, 1, 0.
  if (area < 0) {
    std::reverse(ring.begin(), ring.end());
  }
  const float* p = points.data();
  // Each pass removes one index or leaves the loop, so n points need at most n - 3 passes; this is
  // a second bound on top of that.
  size_t guard = ring.size() * ring.size();
  while (ring.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      // Adding the size before subtracting one keeps the unsigned index from wrapping below zero
      // at i = 0.
      const int a = ring[(i + ring.size() - 1) % ring.size()];
      const int b = ring[i];
      const int c = ring[(i + 1) % ring.size()];
      if (cross(p, a, b, c) <= 0) {
        continue;  // reflex or flat corner
      }
      bool ear = true;
      for (const int q : ring) {
        if (q != a && q != b && q != c && insideTriangle(p, a, b, c, q)) {
          ear = false;
          break;
        }
      }
      if (ear) {
        result.insert(result.end(), {a, b, c});
        // Erasing shifts the indices behind i, so the scan stops here and the next pass starts
        // again from the front.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
      }
    }
    if (!clipped) {
      break;  // self-intersecting: what is left is dropped
    }
  }
  // Reached with three indices after normal clipping or for a plain triangle. After an early break
  // more than three remain and none of them are emitted.
  if (ring.size() == 3) {
    result.insert(result.end(), {ring[0], ring[1], ring[2]});
  }
  return result;
}

}  // namespace

// Draws the slot runs of one clip span inside its ClippingNode.
class ClippedSlotsNode : public Node {
 public:
  static ClippedSlotsNode* create(SkeletonRenderer* owner)
  {
    auto* node = new ClippedSlotsNode(owner);
    node->init();
    node->autorelease();
    return node;
  }
  // The range indexes the owner's run list, which every draw rebuilds, so it must be set again
  // before each visit.
  void setRuns(size_t firstRun, size_t runCount)
  {
    _firstRun = firstRun;
    _runCount = runCount;
  }
  // Called while the clipper visits its children, which places the runs' commands inside its
  // stencil section. The owner's program state and global z order apply, not this node's.
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override
  {
    _owner->submitRuns(renderer, transform, flags, _firstRun, _runCount);
  }

 private:
  explicit ClippedSlotsNode(SkeletonRenderer* owner) : _owner(owner) {}
  // Not retained: the owner holds this node through its clipper, and a reference back would form a
  // cycle.
  SkeletonRenderer* _owner;
  size_t _firstRun = 0;
  size_t _runCount = 0;
};

// On failure the skeleton data stays with the caller, because initWithData stores the pointer only
// after its checks have passed.
SkeletonRenderer* SkeletonRenderer::createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData)
{
  auto* node = new SkeletonRenderer();
  if (node->initWithData(skeletonData, ownsSkeletonData)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

// The atlas is not taken over. The caller must keep it alive as long as the node, since drawing
// reads the texture from the region's atlas page.
SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, spAtlas* atlas, float scale)
{
  auto* node = new SkeletonRenderer();
  if (node->initWithFile(skeletonDataFile, atlas, scale)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale)
{
  auto* node = new SkeletonRenderer();
  if (node->initWithFile(skeletonDataFile, atlasFile, scale)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

SkeletonRenderer::SkeletonRenderer() = default;

SkeletonRenderer::~SkeletonRenderer()
{
  // Users go before what they point to: the skeleton refers to its data, and the data's
  // attachments refer to atlas regions, so the atlas goes last. Releasing a clipper also lets go
  // of the stencil and content node it holds.
  for (const ClipView& view : _clipViews) {
    view.clipper->release();
  }
  for (auto& [name, node] : _mountNodes) {
    node->release();
  }
  spSkeleton_dispose(_skeleton);
  if (_ownsSkeletonData) {
    spSkeletonData_dispose(_skeletonData);
  }
  spAtlas_dispose(_atlas);
}

bool SkeletonRenderer::initWithData(spSkeletonData* skeletonData, bool ownsSkeletonData)
{
  if (!skeletonData || !Node::init()) {
    return false;
  }
  _skeletonData = skeletonData;
  _ownsSkeletonData = ownsSkeletonData;
  _skeleton = spSkeleton_create(skeletonData);
  // Poses once at creation so that bones have usable world values before the first update.
  spSkeleton_updateWorldTransform(_skeleton);
  // leavesPixels compares against this same program, so giving the node another one also stops
  // zero-coloured slots from being skipped.
  setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
  return true;
}

bool SkeletonRenderer::initWithFile(const std::string& skeletonDataFile, spAtlas* atlas, float scale)
{
  if (!atlas) {
    return false;
  }
  spSkeletonJson* json = spSkeletonJson_create(atlas);
  json->scale = scale;
  spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(json, skeletonDataFile.c_str());
  // The reader is needed only for the load and goes on success and failure alike; the data
  // outlives it.
  spSkeletonJson_dispose(json);
  if (!data) {
    return false;
  }
  return initWithData(data, true);
}

bool SkeletonRenderer::initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale)
{
  spAtlas* atlas = spAtlas_createFromFile(atlasFile.c_str(), nullptr);
  if (!initWithFile(skeletonDataFile, atlas, scale)) {
    spAtlas_dispose(atlas);
    return false;
  }
  // Stored only after success. On failure the atlas is disposed of above, and a pointer kept here
  // would make the destructor dispose of it a second time.
  _atlas = atlas;
  return true;
}

void SkeletonRenderer::updateWorldTransform()
{
  // Cleared first, because updateMountNode looks its slot up through findSlot, which would pose
  // the skeleton again while the flag is set.
  _worldStale = false;
  spSkeleton_updateWorldTransform(_skeleton);
  for (const auto& [slotName, node] : _mountNodes) {
    updateMountNode(slotName, node);
  }
}

// Neither this nor the two partial resets below marks the world transforms stale or moves the
// mount nodes; call updateWorldTransform afterwards for that.
void SkeletonRenderer::setToSetupPose()
{
  spSkeleton_setToSetupPose(_skeleton);
}

void SkeletonRenderer::setBonesToSetupPose()
{
  spSkeleton_setBonesToSetupPose(_skeleton);
}

void SkeletonRenderer::setSlotsToSetupPose()
{
  spSkeleton_setSlotsToSetupPose(_skeleton);
}

// Costs one flag test when nothing was deferred. It can be const because the flag is mutable and
// the skeleton sits behind a pointer.
void SkeletonRenderer::poseIfDeferred() const
{
  // Deferred only without mount nodes, so the bones are all there is to pose.
  if (_worldStale) {
    _worldStale = false;
    spSkeleton_updateWorldTransform(_skeleton);
  }
}

// The pose is current at the time of the call. If a later update defers posing, a kept pointer
// shows old world values until the next draw or lookup.
spBone* SkeletonRenderer::findBone(const std::string& boneName) const
{
  poseIfDeferred();
  return spSkeleton_findBone(_skeleton, boneName);
}

spSlot* SkeletonRenderer::findSlot(const std::string& slotName) const
{
  poseIfDeferred();
  return spSkeleton_findSlot(_skeleton, slotName);
}

bool SkeletonRenderer::setSkin(const std::string& skinName)
{
  return spSkeleton_setSkinByName(_skeleton, skinName);
}

bool SkeletonRenderer::setSkin(const char* skinName)
{
  // The explicit std::string selects the other overload; passing a const char* on would call this
  // one again without end. Null has to be mapped first, as a std::string cannot be built from it.
  return setSkin(std::string(skinName ? skinName : ""));
}

spAttachment* SkeletonRenderer::getAttachment(const std::string& slotName, const std::string& attachmentName) const
{
  return spSkeleton_getAttachmentForSlotName(_skeleton, slotName, attachmentName);
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
  return spSkeleton_setAttachment(_skeleton, slotName, attachmentName);
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const char* attachmentName)
{
  return setAttachment(slotName, std::string(attachmentName ? attachmentName : ""));
}

Node* SkeletonRenderer::getMountNode(const std::string& slotName)
{
  const auto found = _mountNodes.find(slotName);
  if (found != _mountNodes.end()) {
    // Put back after removeAllChildren and the like.
    if (found->second->getParent() != this) {
      // The node may by now hang under another parent, and addChild requires a node without one.
      // The map's own reference keeps it alive through the removal.
      found->second->removeFromParent();
      addChild(found->second);
    }
    return found->second;
  }
  // Unknown names never enter the map, which is why updateMountNode can use the slot without a
  // null check.
  if (!findSlot(slotName)) {
    return nullptr;
  }
  Node* node = Node::create();
  node->setName(slotName);
  node->setCascadeColorEnabled(true);
  node->setCascadeOpacityEnabled(true);
  // This reference belongs to the map and is released in the destructor; without it
  // removeAllChildren could free the node and leave a dangling entry.
  node->retain();
  _mountNodes[slotName] = node;
  updateMountNode(slotName, node);
  addChild(node);
  return node;
}

void SkeletonRenderer::updateMountNode(const std::string& slotName, Node* node) const
{
  const spSlot* slot = findSlot(slotName);
  const spBone* bone = slot->bone;
  node->setPosition(bone->worldX, bone->worldY);
  // Bone rotation is counter-clockwise while node rotation is clockwise, so a bone at 90 degrees
  // gives a node rotation of -90.
  node->setRotation(-bone->worldRotation);
  node->setScale(bone->worldScaleX, bone->worldScaleY);
  // Only the slot's own colour is used here, without the skeleton and attachment factors that
  // colorFor multiplies in.
  node->setColor(Color3B(toByte(slot->r), toByte(slot->g), toByte(slot->b)));
  node->setOpacity(toByte(slot->a));
}

Rect SkeletonRenderer::getAttachmentBoundingBox(const std::string& attachmentName) const
{
  poseIfDeferred();
  Bounds bounds;
  std::vector<float> vertices;
  for (const auto& slot : _skeleton->slots) {
    const spAttachment* attachment = slot->attachment;
    if (!attachment || attachment->type != SP_ATTACHMENT_BOUNDING_BOX || attachment->name != attachmentName) {
      continue;
    }
    const auto* box = static_cast<const spBoundingBoxAttachment*>(attachment);
    vertices.resize(box->vertices.size());
    spBoundingBoxAttachment_computeWorldVertices(box, slot->bone, vertices.data());
    // Stepping by pairs with i + 1 in the test ignores a lone trailing coordinate.
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
      bounds.add(vertices[i], vertices[i + 1]);
    }
  }
  return bounds.empty() ? Rect(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX) : bounds.rect();
}

Rect SkeletonRenderer::getBoundingBox() const
{
  poseIfDeferred();
  // Vertices are transformed one by one before they join the box, which keeps it tight under
  // rotation. A diamond reaching 1 from its centre, in a node turned by 45 degrees, gives a box
  // 1.41 wide; transforming its unturned box would give 2.83.
  const AffineTransform toParent = getNodeToParentAffineTransform();
  Bounds bounds;
  float vertices[8];
  std::vector<float> meshVertices;
  for (const spSlot* slot : _skeleton->drawOrder) {
    if (!slot->attachment) {
      continue;
    }
    const float* points = vertices;
    // Counts floats: the four x, y corners of a region, replaced below for a mesh.
    size_t count = 8;
    if (slot->attachment->type == SP_ATTACHMENT_REGION) {
      spRegionAttachment_computeWorldVertices(static_cast<const spRegionAttachment*>(slot->attachment), slot->bone,
                                              vertices);
    } else if (slot->attachment->type == SP_ATTACHMENT_MESH) {
      const auto* mesh = static_cast<const spMeshAttachment*>(slot->attachment);
      meshVertices.resize(static_cast<size_t>(mesh->worldVerticesLength));
      spVertexAttachment_computeWorldVertices(mesh, slot, meshVertices.data());
      points = meshVertices.data();
      count = meshVertices.size();
    } else {
      // Clipping attachments add nothing and do not shrink the box, so it can be larger than what
      // is visible.
      continue;
    }
    for (size_t i = 0; i + 1 < count; i += 2) {
      const Vec2 point = PointApplyAffineTransform(Vec2(points[i], points[i + 1]), toParent);
      bounds.add(point.x, point.y);
    }
  }
  return bounds.empty() ? Rect(getPosition(), Size::ZERO) : bounds.rect();
}

BlendFunc SkeletonRenderer::blendFor(const spSlot* slot) const
{
  switch (slot->data->blendMode) {
    case SP_BLEND_MODE_ADDITIVE:
      // Premultiplied colours already carry their alpha, and weighting the source by alpha again
      // would darken them. Multiply and screen use the same factors in both modes.
      return _premultipliedAlpha ? BlendFunc{GL_ONE, GL_ONE} : BlendFunc::ADDITIVE;
    case SP_BLEND_MODE_MULTIPLY:
      return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case SP_BLEND_MODE_SCREEN:
      return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case SP_BLEND_MODE_NORMAL:
      break;
  }
  return _blendFunc;
}

Color4B SkeletonRenderer::colorFor(const spSlot* slot, float r, float g, float b, float a) const
{
  // Uses the tint that draw has just stored. With a slot alpha of 0.5 and every other factor 1,
  // the result is (128, 128, 128, 128) when premultiplied and (255, 255, 255, 128) otherwise.
  const float alpha = _skeleton->a * slot->a * a * _tint[3];
  const float rgbScale = _premultipliedAlpha ? alpha : 1.0f;
  return Color4B(toByte(_skeleton->r * slot->r * r * _tint[0] * rgbScale),
                 toByte(_skeleton->g * slot->g * g * _tint[1] * rgbScale),
                 toByte(_skeleton->b * slot->b * b * _tint[2] * rgbScale), toByte(alpha));
}

// appendMesh asks this to choose its index base and addRun asks again to extend or open a run.
// Both must get the same answer, so runs and spans must not change in between.
bool SkeletonRenderer::joinsLastRun(const Texture2D* texture, const BlendFunc& blend, bool triangles,
                                    ssize_t vertexCount) const
{
  // Runs before this index already belong to a closed span. Joining one of them would carry a slot
  // across a clip boundary.
  const size_t spanStart = _spans.empty() ? 0 : _spans.back().firstRun + _spans.back().runCount;
  if (_runs.size() <= spanStart) {
    return false;
  }
  // Only the last run can be extended, otherwise slots would be drawn out of order. A triangle run
  // of 65000 vertices refuses a mesh of 600, since 65600 exceeds 65535.
  const DrawRun& last = _runs.back();
  // Triangle indices are 16 bits, relative to the run's first vertex.
  const bool fits = !triangles || last.count + vertexCount <= std::numeric_limits<unsigned short>::max();
  return last.texture == texture && last.blend == blend && last.triangles == triangles && fits;
}

void SkeletonRenderer::addRun(Texture2D* texture, const BlendFunc& blend, bool triangles, ssize_t vertexCount,
                              ssize_t indexCount)
{
  if (joinsLastRun(texture, blend, triangles, vertexCount)) {
    _runs.back().count += vertexCount;
    _runs.back().indexCount += indexCount;
    return;
  }
  // The geometry must already be in the buffers, as the start is worked out back from their end:
  // 14 vertices after adding a mesh of 4 give a start of 10. Quads arrive one per call, and count
  // then means quads, not vertices.
  const size_t first = triangles ? _meshVertices.size() - static_cast<size_t>(vertexCount) : _quads.size() - 1;
  const size_t firstIndex = triangles ? _meshIndices.size() - static_cast<size_t>(indexCount) : 0;
  _runs.push_back({texture, blend, triangles, first, vertexCount, firstIndex, indexCount});
}

void SkeletonRenderer::appendQuad(const spSlot* slot, const spRegionAttachment* attachment)
{
  auto* texture = static_cast<Texture2D*>(attachment->region->page->rendererObject);
  if (!texture) {
    return;
  }
  const Color4B color = colorFor(slot, attachment->r, attachment->g, attachment->b, attachment->a);
  const BlendFunc blend = blendFor(slot);
  // Tested before any geometry is computed. A skipped slot neither widens the drawn box nor splits
  // the run around it.
  if (leavesPixels(color, blend, this)) {
    return;
  }
  float vertices[8];
  spRegionAttachment_computeWorldVertices(attachment, slot->bone, vertices);
  V3F_C4B_T2F_Quad quad;
  // The computed corners come in the order bottom left, top left, top right, bottom right, and the
  // texture coordinates are read with the same index.
  setCorner(&quad.bl, vertices, attachment->uvs, 0, color);
  setCorner(&quad.tl, vertices, attachment->uvs, 1, color);
  setCorner(&quad.tr, vertices, attachment->uvs, 2, color);
  setCorner(&quad.br, vertices, attachment->uvs, 3, color);
  _quads.push_back(quad);
  _drawn.addCorners(vertices);
  addRun(texture, blend, false, 1, 0);
}

void SkeletonRenderer::appendMesh(const spSlot* slot, const spMeshAttachment* attachment)
{
  auto* texture = static_cast<Texture2D*>(attachment->region->page->rendererObject);
  // The length counts floats, two per vertex. The check below also keeps the copy loop from
  // reading past the texture coordinates.
  const size_t count = static_cast<size_t>(attachment->worldVerticesLength / 2);
  if (!texture || count == 0 || attachment->triangles.empty() || attachment->uvs.size() < count * 2) {
    return;
  }
  const Color4B color = colorFor(slot, attachment->r, attachment->g, attachment->b, attachment->a);
  const BlendFunc blend = blendFor(slot);
  if (leavesPixels(color, blend, this)) {
    return;
  }
  _worldVertices.resize(count * 2);
  spVertexAttachment_computeWorldVertices(attachment, slot, _worldVertices.data());
  // Indices count from the run's first vertex: the last run's when this mesh joins it.
  const size_t base =
      joinsLastRun(texture, blend, true, static_cast<ssize_t>(count)) ? static_cast<size_t>(_runs.back().count) : 0;
  const size_t firstVertex = _meshVertices.size();
  _meshVertices.resize(firstVertex + count);
  // Taken after the resize, which may move the buffer.
  V3F_C4B_T2F* vertex = _meshVertices.data() + firstVertex;
  const float* world = _worldVertices.data();
  const float* uvs = attachment->uvs.data();
  for (size_t i = 0; i < count; ++i, ++vertex) {
    vertex->vertices = Vec3(world[2 * i], world[2 * i + 1], 0);
    vertex->colors = color;
    vertex->texCoords = Tex2F(uvs[2 * i], uvs[2 * i + 1]);
  }
  _drawn.addPoints(world, count);
  const size_t firstIndex = _meshIndices.size();
  const size_t indexCount = attachment->triangles.size();
  _meshIndices.resize(firstIndex + indexCount);
  unsigned short* index = _meshIndices.data() + firstIndex;
  for (size_t i = 0; i < indexCount; ++i) {
    // A mesh joining a run of 4 vertices turns triangle 0, 1, 2 into 4, 5, 6. A joined run holds
    // at most 65535 vertices, so indices below count fit in 16 bits.
    index[i] = static_cast<unsigned short>(base + attachment->triangles[i]);
  }
  addRun(texture, blend, true, static_cast<ssize_t>(count), static_cast<ssize_t>(indexCount));
}

// Runs drawn so far form a span; the next ones belong to the new clip.
void SkeletonRenderer::endSpan()
{
  const size_t start = _spans.empty() ? 0 : _spans.back().firstRun + _spans.back().runCount;
  if (_runs.size() > start) {
    // Reads the current clip state, so it must run before that state changes. Three plain runs
    // followed by two clipped ones give the spans {-1, 0, 3} and {0, 3, 2}. A stretch without runs
    // leaves no span.
    _spans.push_back({_clipEndSlot >= 0 ? static_cast<int>(_clipPolygons.size()) - 1 : -1, start, _runs.size() - start});
  }
}

void SkeletonRenderer::beginClip(const spSlot* slot, const spClippingAttachment* clip)
{
  // Closes the unclipped runs first; after the new end slot is set they would be filed under this
  // clip.
  endSpan();
  std::vector<float> polygon(static_cast<size_t>(clip->worldVerticesLength));
  spVertexAttachment_computeWorldVertices(clip, slot, polygon.data());
  _clipPolygons.push_back(std::move(polygon));
  _clipEndSlot = clip->endSlotIndex;
}

void SkeletonRenderer::submitRuns(Renderer* renderer, const Mat4& transform, uint32_t flags, size_t firstRun,
                                  size_t runCount)
{
  for (size_t i = firstRun; i < firstRun + runCount; ++i) {
    const DrawRun& run = _runs[i];
    if (run.triangles) {
      // The used counters run on through all spans of a draw, including calls from clipped
      // content, so each run gets a command of its own. Growing the deque at its end leaves
      // earlier commands in place.
      if (_triangleCommands.size() <= _triangleCommandsUsed) {
        _triangleCommands.resize(_triangleCommandsUsed + 1);
      }
      TrianglesCommand& command = _triangleCommands[_triangleCommandsUsed++];
      const TrianglesCommand::Triangles triangles{&_meshVertices[run.first], &_meshIndices[run.firstIndex], run.count,
                                                  run.indexCount};
      command.init(_globalZOrder, run.texture->getName(), getGLProgramState(), run.blend, triangles, transform, flags);
      renderer->addCommand(&command);
      continue;
    }
    if (_commands.size() <= _commandsUsed) {
      _commands.resize(_commandsUsed + 1);
    }
    QuadCommand& command = _commands[_commandsUsed++];
    command.init(_globalZOrder, run.texture->getName(), getGLProgramState(), run.blend, &_quads[run.first], run.count,
                 transform, flags);
    renderer->addCommand(&command);
  }
}

void SkeletonRenderer::drawClipped(Renderer* renderer, const Mat4& transform, uint32_t flags, const RunSpan& span)
{
  const size_t viewIndex = static_cast<size_t>(span.clipIndex);
  // A loop rather than a single step, because a clip that drew nothing has a polygon but no span,
  // so indices can be skipped.
  while (_clipViews.size() <= viewIndex) {
    ClipView view{};
    view.stencil = DrawNode::create();
    view.clipper = ClippingNode::create(view.stencil);
    view.content = ClippedSlotsNode::create(this);
    view.clipper->addChild(view.content);
    // The clipper is never added as a child, so this reference alone keeps it past the autorelease
    // pool.
    view.clipper->retain();
    _clipViews.push_back(view);
  }
  const ClipView& view = _clipViews[viewIndex];
  const std::vector<float>& polygon = _clipPolygons[viewIndex];
  view.stencil->clear();
  // Clip polygons may be concave, so they are cut into triangles before being drawn into the
  // stencil.
  const std::vector<int> triangles = triangulatePolygon(polygon);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    auto at = [&](int k) { return Vec2(polygon[2 * k], polygon[2 * k + 1]); };
    view.stencil->drawTriangle(at(triangles[i]), at(triangles[i + 1]), at(triangles[i + 2]), Color4F::WHITE);
  }
  view.content->setRuns(span.firstRun, span.runCount);
  view.clipper->setGlobalZOrder(_globalZOrder);
  // Visited by hand with this node's transform, after the stencil and run range are set, because
  // the visit calls straight back into submitRuns.
  view.clipper->visit(renderer, transform, flags);
}

void SkeletonRenderer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  poseIfDeferred();
  const Color3B& tint = getDisplayedColor();
  _tint[0] = tint.r / 255.0f;
  _tint[1] = tint.g / 255.0f;
  _tint[2] = tint.b / 255.0f;
  _tint[3] = getDisplayedOpacity() / 255.0f;
  _drawn = Bounds();
  _quads.clear();
  _meshVertices.clear();
  _meshIndices.clear();
  _runs.clear();
  _spans.clear();
  _clipPolygons.clear();
  _clipEndSlot = -1;
  for (const spSlot* slot : _skeleton->drawOrder) {
    const spAttachment* attachment = slot->attachment;
    if (attachment && attachment->type == SP_ATTACHMENT_REGION) {
      const auto* region = static_cast<const spRegionAttachment*>(attachment);
      if (region->region) {
        appendQuad(slot, region);
      }
    } else if (attachment && attachment->type == SP_ATTACHMENT_MESH) {
      const auto* mesh = static_cast<const spMeshAttachment*>(attachment);
      if (mesh->region) {
        appendMesh(slot, mesh);
      }
    } else if (attachment && attachment->type == SP_ATTACHMENT_CLIPPING && _clipEndSlot < 0) {
      // Reached only with no clip active; a clipping attachment inside a running clip is ignored.
      beginClip(slot, static_cast<const spClippingAttachment*>(attachment));
    }
    // Tested after the slot's attachment was handled, so the end slot itself is still clipped, and
    // tested for empty slots too. If the end slot comes earlier in the draw order than the clip,
    // the clip lasts to the final endSpan below.
    if (_clipEndSlot >= 0 && slot->data->index == _clipEndSlot) {
      endSpan();
      _clipEndSlot = -1;
    }
  }
  endSpan();
  // Restarts command reuse from the front; the deques keep their objects from frame to frame.
  _commandsUsed = 0;
  _triangleCommandsUsed = 0;
  // A skeleton wholly off the screen (or outside the visit clip) hands the renderer nothing.
  if (_runs.empty() || !renderer->checkVisibility(transform, _drawn.rect())) {
    return;
  }
  for (const RunSpan& span : _spans) {
    if (span.clipIndex < 0) {
      submitRuns(renderer, transform, flags, span.firstRun, span.runCount);
    } else {
      drawClipped(renderer, transform, flags, span);
    }
  }
}

}  // namespace spine
