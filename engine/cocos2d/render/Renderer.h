#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/render/BatchOrder.h"
#include "cocos2d/render/GL.h"
#include "cocos2d/render/OccluderGrid.h"
#include "cocos2d/render/UntouchedPixels.h"

#include <cstdint>
#include <sys/types.h>
#include <vector>

NS_CC_BEGIN

class CustomCommand;
class RenderCommand;
class TrianglesCommand;
class GroupCommandManager;

// A model-view's sums for a point, term by term, as the renderer moves every vertex it draws to
// world space: a vertex moved with it elsewhere gets the renderer's bits. Its terms are copies,
// so stores through vertex pointers cannot alias them.
struct WorldTransform {
  explicit WorldTransform(const Mat4& mv)
      : m0(mv.m[0]), m1(mv.m[1]), m2(mv.m[2]), m4(mv.m[4]), m5(mv.m[5]), m6(mv.m[6]), m8(mv.m[8]), m9(mv.m[9]),
        m10(mv.m[10]), m12(mv.m[12]), m13(mv.m[13]), m14(mv.m[14])
  {
  }
  Vec3 operator()(const Vec3& p) const
  {
    return Vec3(m0 * p.x + m4 * p.y + m8 * p.z + m12, m1 * p.x + m5 * p.y + m9 * p.z + m13, m2 * p.x + m6 * p.y + m10 * p.z + m14);
  }
  float m0, m1, m2, m4, m5, m6, m8, m9, m10, m12, m13, m14;
};

// One glDrawElements of a frame: the batch's world-space vertices (the indices point into them)
// and the material it was drawn with. Valid only while the observer is called.
struct DrawnBatch {
  const V3F_C4B_T2F* vertices = nullptr;
  ssize_t vertexCount = 0;
  const unsigned short* indices = nullptr;
  ssize_t indexCount = 0;
  GLuint texture = 0;
  GLuint program = 0;
  BlendFunc blend = BlendFunc::DISABLE;
  // The scissor it was drawn under, in world points; null for none.
  const Rect* scissor = nullptr;
};

// Told of every batch the renderer draws (a frame recorder, say).
class DrawObserver {
 public:
  virtual ~DrawObserver() = default;
  virtual void batchDrawn(const DrawnBatch& batch) = 0;
};

// The commands of one render queue, drawn in global order; equal orders keep the order in
// which they were added.
class RenderQueue {
 public:
  void push_back(RenderCommand* command) { _commands.push_back(command); }
  ssize_t size() const { return static_cast<ssize_t>(_commands.size()); }
  // True when it moved a command.
  bool sort();
  RenderCommand* operator[](ssize_t index) const { return _commands[static_cast<size_t>(index)]; }
  void clear() { _commands.clear(); }
  // Every place holding the command is emptied (null); places keep their numbers.
  void blank(const RenderCommand* command);
  // Drops the emptied places.
  void compact();

 private:
  std::vector<RenderCommand*> _commands;
};

// Collects the frame's commands and draws them. Consecutive triangle and quad commands with
// the same material are moved to world space on the CPU and drawn with one glDrawElements.
// Until initGLView() nothing is drawn: render() just drops the queued commands.
class Renderer {
 public:
  // Vertices per batch; indices are 16 bit.
  static const int VBO_SIZE = 65536;
  static const int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;

  Renderer();
  ~Renderer();

  // Creates the vertex and index buffers; needs the view's GL context.
  void initGLView();
  // New buffers in a new context, the lost context's names forgotten.
  void recreateGLObjects();

  // Adds to the queue on top of the group stack (the main queue outside any group).
  void addCommand(RenderCommand* command);
  void addCommand(RenderCommand* command, int renderQueue);
  void pushGroup(int renderQueueID);
  void popGroup();
  int createRenderQueue();

  // Sorts and draws the main queue (groups where their commands sit), then clean().
  void render();
  // The director's frame visit, from the scene's visit to its render() or clean(): outside it,
  // a render texture's commands are drawn as soon as its end() closes the last group.
  void beginFrameVisit() { _inFrameVisit = true; }
  void endFrameVisit() { _inFrameVisit = false; }
  bool isInFrameVisit() const { return _inFrameVisit; }
  bool isAtMainQueue() const { return _commandGroupStack.size() == 1; }
  // Commands queued and not yet drawn or dropped, in every queue.
  ssize_t getQueuedCommandCount() const;
  // A queued command being freed: no queue may hold it after this.
  void forget(const RenderCommand* command);
  // Drops every queued command.
  void clean();
  // Clears colour, depth and stencil.
  void clear();
  void setClearColor(const Color4F& clearColor);
  const Color4F& getClearColor() const { return _clearColor; }
  void setDepthTest(bool enable);

  // Draw calls and vertices of the last render().
  ssize_t getDrawnBatches() const { return _drawnBatches; }
  void addDrawnBatches(ssize_t number) { _drawnBatches += number; }
  ssize_t getDrawnVertices() const { return _drawnVertices; }
  void addDrawnVertices(ssize_t number) { _drawnVertices += number; }
  void clearDrawStats()
  {
    _drawnBatches = _drawnVertices = _leftOutFills = _hiddenUnderOpaque = 0;
    _blendedCoverage = _opaqueCoverage = 0;
  }
  // Flat fills of the clear colour (TrianglesCommand::setFlatFill) over pixels nothing drew on
  // since the frame was cleared change no pixel: they are left out, outside any group, in a
  // frame render() draws right after clear(). On by default.
  void setLeavingOutUntouchedFills(bool leaveOut) { _leaveOutFills = leaveOut; }
  // The flat fills the last render() left out.
  ssize_t getLeftOutFills() const { return _leftOutFills; }
  // Triangle commands of the main queue whose part inside the cull rect (and the clip they were
  // queued under) lies wholly inside the boxes of occluding commands (TrianglesCommand::setOccluding)
  // queued after them, one or several together, are not drawn: nothing of them would show.
  // On by default.
  void setHidingUnderOpaque(bool hide) { _hideUnderOpaque = hide; }
  // The commands the last render() did not draw for that.
  ssize_t getHiddenUnderOpaque() const { return _hiddenUnderOpaque; }

  // The area the frame's triangles cover inside the cull rect, counted while counting is on
  // (blended and opaque apart), in square points; the screen's area divides it into screens.
  void setCoverageCounting(bool counting) { _countCoverage = counting; }
  float getDrawnCoverage() const { return _blendedCoverage + _opaqueCoverage; }
  float getDrawnOpaqueCoverage() const { return _opaqueCoverage; }
  // Counts a quad drawn outside the batches (a triangle strip of four world-space corners).
  void countCoverage(const Vec3 (&strip)[4], bool blended);

  // Not owned; null for none.
  void setDrawObserver(DrawObserver* observer) { _drawObserver = observer; }
  // The textures the batches drew since clearDrawnTextures(): how many, and their bytes (of
  // those still alive, Texture2D::getByteSize()).
  size_t getDrawnTextureCount() const { return _drawnTextures.size(); }
  // The names of the textures drawn since the last clear, sorted.
  const std::vector<GLuint>& getDrawnTextures() const { return _drawnTextures; }
  size_t getDrawnTextureBytes() const;
  void clearDrawnTextures() { _drawnTextures.clear(); }

  GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }
  // The world rect the projection shows (the director sets it); an empty rect culls nothing.
  void setCullRect(const Rect& rect) { _cullRect = rect; }
  const Rect& getCullRect() const { return _cullRect; }
  // Whether content (0, 0, size), or a local rect, under the transform can reach the cull rect. Inside a group
  // (a render texture draws into its own target) everything counts as visible.
  bool checkVisibility(const Mat4& transform, const Size& size) const { return checkVisibility(transform, Rect(Vec2::ZERO, size)); }
  bool checkVisibility(const Mat4& transform, const Rect& local) const;
  // Where checkVisibility lets a draw through: a box it must meet (the cull rect or the visit
  // clip, the smaller). False while every draw passes.
  [[nodiscard]] bool getVisibleArea(Rect& area) const;
  // What checkVisibility tests against now; equal ones let the same draws through.
  struct Visibility {
    bool everything = true;  // no cull rect, or inside a group
    Rect cull;
    bool clipped = false;
    Rect clip;
    bool operator==(const Visibility& other) const
    {
      return everything == other.everything && same(cull, other.cull) && clipped == other.clipped && same(clip, other.clip);
    }
    static bool same(const Rect& a, const Rect& b)
    {
      return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width && a.size.height == b.size.height;
    }
  };
  Visibility getVisibility() const;
  // A clip (world points) that what is visited until popVisitClip() is drawn inside: what lies
  // wholly outside it is not queued. Clips nest.
  void pushVisitClip(const Rect& rect);
  void popVisitClip();
  // The scissor on while the queue is drawn (world points, null for none; ScissorClip sets it):
  // coverage is counted inside it and the draw observer is told it.
  void setDrawScissor(const Rect* rect);

 private:
  void visitRenderQueue(const RenderQueue& queue);
  void processRenderCommand(RenderCommand* command);
  void queueTriangles(TrianglesCommand* command);
  // Draws the queued triangle commands.
  void flush();
  void fillBuffers();
  void drawBatches();
  void noteDrawnTexture(GLuint texture);
  void countCoverage(const unsigned short* indices, ssize_t indexCount, bool blended);
  Rect coverageClip() const;
  // Starts keeping the frame's drawn pixels when the main queue holds flat fills that may be left
  // out, and files them.
  void beginUntouchedPixels();
  // A flat fill whose colour and blend repaint just the clear colour.
  bool mayLeaveOut(const RenderCommand& command) const;
  // Notes where the command draws; true when it is a flat fill to leave out.
  bool leavesOut(const TrianglesCommand& command);
  // Whether the flat fill's colour and blend repaint just the clear colour.
  bool repaintsClear(const TrianglesCommand& fill) const;
  void notePainted(const CustomCommand& command);
  // The main queue's occluders, in drawing order, once it is sorted.
  void collectOccluders();
  // Whether the main queue's command at this place lies wholly under occluders drawn after it;
  // a quad partly under them is given the box it is drawn cut to.
  bool hiddenUnderOpaque(RenderCommand* command, ssize_t place);

  std::vector<RenderQueue> _renderGroups;
  // The render queues of the groups pushed, the main queue first.
  std::vector<int> _commandGroupStack;
  GroupCommandManager* _groupCommandManager = nullptr;

  std::vector<TrianglesCommand*> _queuedTriangles;
  BatchOrder _batchOrder;
  std::vector<V3F_C4B_T2F> _verts;
  std::vector<unsigned short> _indices;
  ssize_t _filledVertex = 0;
  ssize_t _filledIndex = 0;
  GLuint _buffersVBO[2] = {0, 0};

  Rect _cullRect;
  std::vector<Rect> _visitClips;
  Rect _drawScissor;
  bool _scissored = false;
  bool _countCoverage = false;
  float _blendedCoverage = 0;
  float _opaqueCoverage = 0;
  DrawObserver* _drawObserver = nullptr;
  std::vector<GLuint> _drawnTextures;  // sorted, each name once

  UntouchedPixels _untouched;
  bool _leaveOutFills = true;
  bool _cleared = false;
  bool _keepingUntouched = false;
  int _groupDepth = 0;
  // The main queue's flat fills, in its order once it is sorted.
  std::vector<const TrianglesCommand*> _mainFlatFills;
  // The clear colour's bytes.
  Color4B _clearBytes;
  ssize_t _leftOutFills = 0;
  bool _hideUnderOpaque = true;
  ssize_t _occludersQueued = 0;
  OccluderGrid _occluders;
  ssize_t _hiddenUnderOpaque = 0;
  // The grid's answer about the box asked at each place of the main queue: the same box asked at
  // the same place of a grid not filed anew gets it again.
  struct CoverAnswer {
    uint64_t builds = 0;
    Rect box;
    bool asked = false;
    bool quad = false;
    bool covered = false;
    // A quad drawn cut to left.
    bool cut = false;
    Rect left;
  };
  std::vector<CoverAnswer> _coverAnswers;

  // Opaque black: the window shows no alpha, and a flat black fill then matches it exactly.
  Color4F _clearColor = Color4F(0, 0, 0, 1);
  ssize_t _drawnBatches = 0;
  ssize_t _drawnVertices = 0;
  bool _isRendering = false;
  bool _inFrameVisit = false;
  bool _glViewAssigned = false;
};

NS_CC_END
