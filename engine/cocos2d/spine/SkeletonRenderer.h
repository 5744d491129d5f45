#pragma once

#include "cocos2d/render/QuadCommand.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TrianglesCommand.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Node.h"
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/Skeleton.h"

#include <cfloat>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace cocos2d {
class ClippingNode;
class DrawNode;
}  // namespace cocos2d

namespace spine {

class ClippedSlotsNode;

// Draws a skeleton's region and mesh attachments in draw order (a clipping attachment masks the
// slots up to its end slot through a stencil), in the node's space, with each slot's
// colour times the skeleton's and the node's displayed colour and opacity. Keeps a follower node
// per slot on request (getMountNode).
class SkeletonRenderer : public cocos2d::Node, public cocos2d::BlendProtocol {
 public:
  // The node does not free data unless ownsSkeletonData.
  static SkeletonRenderer* createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData = false);
  static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, spAtlas* atlas, float scale = 1);
  static SkeletonRenderer* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                          float scale = 1);

  spSkeleton* getSkeleton() const { return _skeleton; }
  spSkeletonData* getSkeletonData() const { return _skeletonData; }

  void setTimeScale(float scale) { _timeScale = scale; }
  float getTimeScale() const { return _timeScale; }

  // Debug drawing is not supported; the flags are kept.
  void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }
  bool getDebugSlotsEnabled() const { return _debugSlots; }
  void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
  bool getDebugBonesEnabled() const { return _debugBones; }

  // Recomputes bone world transforms and moves the mount nodes.
  void updateWorldTransform();
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  // World values are in this node's space, valid after update (update(0) poses at once); a
  // skeleton left unposed while hidden is posed by these lookups, so read a bone through them.
  spBone* findBone(const std::string& boneName) const;
  spSlot* findSlot(const std::string& slotName) const;

  // False when no skin has that name (the skin stays); an empty name removes the skin.
  bool setSkin(const std::string& skinName);
  bool setSkin(const char* skinName);

  spAttachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
  // An empty or null attachment name clears the slot.
  bool setAttachment(const std::string& slotName, const std::string& attachmentName);
  bool setAttachment(const std::string& slotName, const char* attachmentName);

  // A child that follows the slot's bone (position, rotation, scale) and the slot's colour;
  // created on first request; nullptr when there is no such slot.
  cocos2d::Node* getMountNode(const std::string& slotName);

  // The axis-aligned box, in this node's space, around every slot now showing a bounding-box
  // attachment of that name; when none does, origin FLT_MAX and size -FLT_MAX (contains nothing).
  cocos2d::Rect getAttachmentBoundingBox(const std::string& attachmentName) const;

  // Region and mesh attachments, in the parent's space.
  cocos2d::Rect getBoundingBox() const override;

  void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

  // The blend function of normal slots (additive, multiply and screen slots keep theirs).
  void setBlendFunc(const cocos2d::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
  const cocos2d::BlendFunc& getBlendFunc() const override { return _blendFunc; }

  void setOpacityModifyRGB(bool value) override { _premultipliedAlpha = value; }
  bool isOpacityModifyRGB() const override { return _premultipliedAlpha; }

 protected:
  SkeletonRenderer();
  ~SkeletonRenderer() override;

  virtual bool initWithData(spSkeletonData* skeletonData, bool ownsSkeletonData);
  virtual bool initWithFile(const std::string& skeletonDataFile, spAtlas* atlas, float scale);
  virtual bool initWithFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale);

  // Leaves the world transforms for the next draw or lookup (a hidden skeleton without mount
  // nodes: nothing reads them before).
  void deferWorldTransform() { _worldStale = true; }
  bool hasMountNodes() const { return !_mountNodes.empty(); }

  float _timeScale = 1;
  spSkeleton* _skeleton = nullptr;

 private:
  friend class ClippedSlotsNode;

  // A box grown point by point; empty (min above max) until the first. Two points are held side
  // by side (x, y, x, y), so a quad or a run of mesh vertices joins it a lane pair at a time.
  struct Bounds {
    float low[4] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    float high[4] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};

    void add(float x, float y);
    // A region's corners (x, y pairs in the order of spRegionAttachment::offset).
    void addCorners(const float* corners);
    // count x, y pairs.
    void addPoints(const float* points, size_t count);
    bool empty() const { return low[0] > high[0] && low[2] > high[2]; }
    cocos2d::Rect rect() const;
  };
  // Consecutive quads, or triangles (indices relative to firstVertex), of one material.
  struct DrawRun {
    cocos2d::Texture2D* texture;
    cocos2d::BlendFunc blend;
    bool triangles;
    size_t first;
    ssize_t count;
    size_t firstIndex;
    ssize_t indexCount;
  };
  // Runs drawn together; clipped ones inside the stencil of clip polygon clipIndex.
  struct RunSpan {
    int clipIndex;
    size_t firstRun;
    size_t runCount;
  };
  // A stencil and the node that draws its slots, reused frame to frame.
  struct ClipView {
    cocos2d::ClippingNode* clipper;
    cocos2d::DrawNode* stencil;
    ClippedSlotsNode* content;
  };

  void poseIfDeferred() const;
  void updateMountNode(const std::string& slotName, cocos2d::Node* node) const;
  cocos2d::BlendFunc blendFor(const spSlot* slot) const;
  cocos2d::Color4B colorFor(const spSlot* slot, float r, float g, float b, float a) const;
  bool joinsLastRun(const cocos2d::Texture2D* texture, const cocos2d::BlendFunc& blend, bool triangles,
                    ssize_t vertexCount) const;
  void addRun(cocos2d::Texture2D* texture, const cocos2d::BlendFunc& blend, bool triangles, ssize_t vertexCount,
              ssize_t indexCount);
  void appendQuad(const spSlot* slot, const spRegionAttachment* attachment);
  void appendMesh(const spSlot* slot, const spMeshAttachment* attachment);
  void beginClip(const spSlot* slot, const spClippingAttachment* clip);
  void endSpan();
  void submitRuns(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags, size_t firstRun,
                  size_t runCount);
  void drawClipped(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags, const RunSpan& span);

  spSkeletonData* _skeletonData = nullptr;
  bool _ownsSkeletonData = false;
  spAtlas* _atlas = nullptr;
  bool _debugSlots = false;
  bool _debugBones = false;
  bool _premultipliedAlpha = true;
  mutable bool _worldStale = false;
  cocos2d::BlendFunc _blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
  std::map<std::string, cocos2d::Node*> _mountNodes;
  std::vector<cocos2d::V3F_C4B_T2F_Quad> _quads;
  std::vector<cocos2d::V3F_C4B_T2F> _meshVertices;
  std::vector<unsigned short> _meshIndices;
  std::vector<float> _worldVertices;
  // This draw's displayed colour and opacity as factors, and the box around its quads and mesh
  // vertices (in the node's space).
  float _tint[4] = {1, 1, 1, 1};
  Bounds _drawn;
  std::vector<DrawRun> _runs;
  std::vector<RunSpan> _spans;
  // Clip polygons of this frame (skeleton-space x, y pairs) and the slot each ends at.
  std::vector<std::vector<float>> _clipPolygons;
  int _clipEndSlot = -1;
  std::vector<ClipView> _clipViews;
  // Stable addresses: the renderer keeps pointers to them until the frame is drawn.
  std::deque<cocos2d::QuadCommand> _commands;
  std::deque<cocos2d::TrianglesCommand> _triangleCommands;
  size_t _commandsUsed = 0;
  size_t _triangleCommandsUsed = 0;
};

}  // namespace spine
