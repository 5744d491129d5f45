#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/render/QuadCommand.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

NS_CC_BEGIN

class Sprite;
class Texture2D;

// A plain node for sprites of one texture. The renderer batches them anyway; the node logs
// children whose texture differs from its own. A child without children of its own that lies
// wholly off screen is passed over without a visit (a sheet of map tiles costs what it shows).
class SpriteBatchNode : public Node, public BlendProtocol {
 public:
  static const int DEFAULT_CAPACITY = 29;

  static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
  static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);

  SpriteBatchNode() = default;
  ~SpriteBatchNode() override;

  bool init() override;
  bool initWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
  bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

  Texture2D* getTexture() const { return _texture; }
  void setTexture(Texture2D* texture);
  void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }

  // For many children that keep their place and size once drawn (a map's tiles): they are filed
  // in square cells of this size (in the node's space) and a frame looks only at those filed
  // where the screen reaches; each is still tested as any child is. A child added or removed
  // files them anew at the next frame. 0 (the default) looks at every child.
  void setCullGrid(float cellSize);
  float getCullGrid() const { return _grid.cell; }

  // For children that are plain sprites without children of their own (a minimap's cells): their
  // quads are queued in world space as one command while they share a texture, program, blend
  // and global z, in the children's order, each left out when hidden or off screen as it would
  // be alone. Their own draw() is not called, so the renderer does not hide one under opaque
  // covers, leave out a flat fill or cut one to what shows. Any other child is visited as usual
  // between the commands. While every child is such a sprite, a frame in which neither the batch
  // nor the screen's reach moved and no child changed queues the last frame's commands again.
  // Off by default.
  void setDrawnAsOne(bool drawnAsOne)
  {
    _drawnAsOne = drawnAsOne;
    forgetKept();
  }
  bool isDrawnAsOne() const { return _drawnAsOne; }
  // For children that tile a grid, each drawing only into its own cell (a fog's pieces): the
  // renderer may then draw them in any order among themselves, so those of one material take one
  // draw however they alternate. Off by default.
  void setChildrenTile(bool tile)
  {
    _childrenTile = tile;
    forgetKept();
  }
  bool doChildrenTile() const { return _childrenTile; }
  // Not drawn as one, the same holds while every child visited is a sprite without children of
  // its own whose drawing depends only on what touches the batch (Sprite::drawsOnlyWhatTouchesItsParent):
  // a frame in which nothing of that changed queues the commands their last draws queued again.
  // The frames that queued the kept commands again, either way.
  uint64_t getRequeuedFrames() const { return _requeuedFrames; }

  using Node::addChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void addChild(Node* child, int zOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void sortAllChildren() override;

 protected:
  void visitChildren(Renderer* renderer, uint32_t flags) override;

 private:
  // Children's places in _children, by the grid cells their bounding boxes meet.
  struct CullGrid {
    float cell = 0;   // as asked
    float filed = 0;  // as filed: wider where the children lie far apart
    bool stale = true;
    Rect bounds;
    int columns = 0;
    int rows = 0;
    std::vector<std::vector<int>> cells;
    std::vector<int> always;  // children with children of their own: every frame
    std::vector<uint32_t> seen;
    uint32_t pass = 0;
    std::vector<int> picked;
    // The cells picked from, first row and column then last: a frame reaching the same ones
    // takes the same children.
    int pickedFrom[4] = {-1, -1, -1, -1};
  };

  void checkChildTexture(Node* child) const;
  void fileChildren();
  // Places in _children of the children filed where the area (the node's space) reaches, in order.
  const std::vector<int>& childrenAround(const Rect& area);
  // Visits the children the screen may show, each way of drawing.
  void visitAll(Renderer* renderer, uint32_t flags);
  void visitChild(Renderer* renderer, size_t place, uint32_t flags);
  // The flags for the child at this place as it is visited now.
  uint32_t takeChildFlags(size_t place, uint32_t flags);
  // Drawn as one: gathers the children at these places (all of them for null).
  void visitAsOne(Renderer* renderer, const std::vector<int>* places, uint32_t flags);
  // Queues the quads gathered since the last call as one command.
  void queueGathered(Renderer* renderer, uint32_t flags);
  // Queues the kept commands again when nothing they were made of changed; false otherwise.
  bool requeueKept(Renderer* renderer, uint32_t flags);
  // Not drawn as one: the same for the children's own commands.
  bool requeueKeptDraws(Renderer* renderer, uint32_t flags);
  // Notes what the child just visited queued, or that its drawing cannot be kept.
  void keepDraw(Node* child);
  void forgetKept()
  {
    _keptRuns = kNoneKept;
    _drawsKept = false;
  }

  Texture2D* _texture = nullptr;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  CullGrid _grid;
  bool _childrenTile = false;
  // The frames in which the batch's transform changed, counted; per place in _children, the count
  // when that child last took its transform (none since the children changed).
  uint64_t _moves = 0;
  std::vector<uint64_t> _seenMoves;

  // One command of quads drawn as one; its quads stay put until the frame is rendered.
  struct Gathered {
    QuadCommand command;
    std::vector<V3F_C4B_T2F_Quad> quads;
  };
  bool _drawnAsOne = false;
  std::vector<std::unique_ptr<Gathered>> _gathered;
  size_t _gatheredUsed = 0;
  unsigned int _gatheredFrame = 0;
  // The run being gathered and its material.
  Gathered* _run = nullptr;
  GLuint _runTexture = 0;
  GLProgramState* _runState = nullptr;
  BlendFunc _runBlend = BlendFunc::DISABLE;
  float _runOrder = 0;
  // The commands of a frame's first visit in which every child was gathered, and what they saw.
  static constexpr size_t kNoneKept = ~size_t(0);
  size_t _keptRuns = kNoneKept;
  Renderer::Visibility _keptVisibility;
  uint64_t _requeuedFrames = 0;

  // Not drawn as one: the sprites whose commands the last visit queued, in order, each with its
  // draw count then; kept while every child it visited could be.
  struct KeptDraw {
    Sprite* sprite;
    uint32_t drawCount;
  };
  std::vector<KeptDraw> _keptDraws;
  bool _keepingDraws = false;
  bool _drawsKept = false;
  unsigned int _visitFrame = ~0u;
  const Renderer* _keptRenderer = nullptr;
  Renderer::Visibility _keptDrawsVisibility;
};

NS_CC_END
