#include "cocos2d/spine/SkeletonRenderer.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/spine/SkeletonJson.h"

#include <algorithm>
#include <cfloat>

USING_NS_CC;

namespace spine {

namespace {

// 0..1 to a byte; NaN gives 0.
GLubyte toByte(float value)
{
  if (!(value > 0)) {
    return 0;
  }
  return value >= 1 ? 255 : static_cast<GLubyte>(value * 255 + 0.5f);
}

void setCorner(V3F_C4B_T2F* corner, const float* vertices, const float* uvs, int index, const Color4B& color)
{
  corner->vertices = Vec3(vertices[2 * index], vertices[2 * index + 1], 0);
  corner->colors = color;
  corner->texCoords = Tex2F(uvs[2 * index], uvs[2 * index + 1]);
}

struct Bounds {
  float minX = FLT_MAX;
  float minY = FLT_MAX;
  float maxX = -FLT_MAX;
  float maxY = -FLT_MAX;

  void add(float x, float y)
  {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  bool empty() const { return minX > maxX; }
  Rect rect() const { return Rect(minX, minY, maxX - minX, maxY - minY); }
};

}  // namespace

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
  spSkeleton_updateWorldTransform(_skeleton);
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
  _atlas = atlas;
  return true;
}

void SkeletonRenderer::updateWorldTransform()
{
  spSkeleton_updateWorldTransform(_skeleton);
  for (const auto& [slotName, node] : _mountNodes) {
    updateMountNode(slotName, node);
  }
}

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

spBone* SkeletonRenderer::findBone(const std::string& boneName) const
{
  return spSkeleton_findBone(_skeleton, boneName);
}

spSlot* SkeletonRenderer::findSlot(const std::string& slotName) const
{
  return spSkeleton_findSlot(_skeleton, slotName);
}

bool SkeletonRenderer::setSkin(const std::string& skinName)
{
  return spSkeleton_setSkinByName(_skeleton, skinName);
}

bool SkeletonRenderer::setSkin(const char* skinName)
{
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
      found->second->removeFromParent();
      addChild(found->second);
    }
    return found->second;
  }
  if (!findSlot(slotName)) {
    return nullptr;
  }
  Node* node = Node::create();
  node->setName(slotName);
  node->setCascadeColorEnabled(true);
  node->setCascadeOpacityEnabled(true);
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
  node->setRotation(-bone->worldRotation);
  node->setScale(bone->worldScaleX, bone->worldScaleY);
  node->setColor(Color3B(toByte(slot->r), toByte(slot->g), toByte(slot->b)));
  node->setOpacity(toByte(slot->a));
}

Rect SkeletonRenderer::getAttachmentBoundingBox(const std::string& attachmentName) const
{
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
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
      bounds.add(vertices[i], vertices[i + 1]);
    }
  }
  return bounds.empty() ? Rect(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX) : bounds.rect();
}

Rect SkeletonRenderer::getBoundingBox() const
{
  const AffineTransform toParent = getNodeToParentAffineTransform();
  Bounds bounds;
  float vertices[8];
  for (const spSlot* slot : _skeleton->drawOrder) {
    if (!slot->attachment || slot->attachment->type != SP_ATTACHMENT_REGION) {
      continue;
    }
    spRegionAttachment_computeWorldVertices(static_cast<const spRegionAttachment*>(slot->attachment), slot->bone,
                                            vertices);
    for (int i = 0; i < 8; i += 2) {
      const Vec2 point = PointApplyAffineTransform(Vec2(vertices[i], vertices[i + 1]), toParent);
      bounds.add(point.x, point.y);
    }
  }
  return bounds.empty() ? Rect(getPosition(), Size::ZERO) : bounds.rect();
}

BlendFunc SkeletonRenderer::blendFor(const spSlot* slot) const
{
  switch (slot->data->blendMode) {
    case SP_BLEND_MODE_ADDITIVE:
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

void SkeletonRenderer::appendQuad(const spSlot* slot, const spRegionAttachment* attachment)
{
  auto* texture = static_cast<Texture2D*>(attachment->region->page->rendererObject);
  if (!texture) {
    return;
  }
  const Color3B& tint = getDisplayedColor();
  const float alpha = _skeleton->a * slot->a * attachment->a * (getDisplayedOpacity() / 255.0f);
  const float rgbScale = _premultipliedAlpha ? alpha : 1.0f;
  const Color4B color(toByte(_skeleton->r * slot->r * attachment->r * (tint.r / 255.0f) * rgbScale),
                      toByte(_skeleton->g * slot->g * attachment->g * (tint.g / 255.0f) * rgbScale),
                      toByte(_skeleton->b * slot->b * attachment->b * (tint.b / 255.0f) * rgbScale), toByte(alpha));
  float vertices[8];
  spRegionAttachment_computeWorldVertices(attachment, slot->bone, vertices);
  V3F_C4B_T2F_Quad quad;
  setCorner(&quad.bl, vertices, attachment->uvs, 0, color);
  setCorner(&quad.tl, vertices, attachment->uvs, 1, color);
  setCorner(&quad.tr, vertices, attachment->uvs, 2, color);
  setCorner(&quad.br, vertices, attachment->uvs, 3, color);
  _quads.push_back(quad);

  const BlendFunc blend = blendFor(slot);
  if (!_runs.empty() && _runs.back().texture == texture && _runs.back().blend == blend) {
    ++_runs.back().count;
  } else {
    _runs.push_back({texture, blend, _quads.size() - 1, 1});
  }
}

void SkeletonRenderer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  _quads.clear();
  _runs.clear();
  for (const spSlot* slot : _skeleton->drawOrder) {
    const spAttachment* attachment = slot->attachment;
    if (!attachment || attachment->type != SP_ATTACHMENT_REGION) {
      continue;
    }
    const auto* region = static_cast<const spRegionAttachment*>(attachment);
    if (region->region) {
      appendQuad(slot, region);
    }
  }
  if (_commands.size() < _runs.size()) {
    _commands.resize(_runs.size());
  }
  for (size_t i = 0; i < _runs.size(); ++i) {
    const QuadRun& run = _runs[i];
    _commands[i].init(_globalZOrder, run.texture->getName(), getGLProgramState(), run.blend, &_quads[run.first],
                      run.count, transform, flags);
    renderer->addCommand(&_commands[i]);
  }
}

}  // namespace spine
