#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/render/GL.h"

#include <cstdint>
#include <stack>
#include <sys/types.h>
#include <vector>

NS_CC_BEGIN

class RenderCommand;
class TrianglesCommand;
class GroupCommandManager;

// The commands of one render queue, drawn in global order; equal orders keep the order in
// which they were added.
class RenderQueue {
 public:
  void push_back(RenderCommand* command) { _commands.push_back(command); }
  ssize_t size() const { return static_cast<ssize_t>(_commands.size()); }
  void sort();
  RenderCommand* operator[](ssize_t index) const { return _commands[static_cast<size_t>(index)]; }
  void clear() { _commands.clear(); }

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

  // Adds to the queue on top of the group stack (the main queue outside any group).
  void addCommand(RenderCommand* command);
  void addCommand(RenderCommand* command, int renderQueue);
  void pushGroup(int renderQueueID);
  void popGroup();
  int createRenderQueue();

  // Sorts and draws the main queue (groups where their commands sit), then clean().
  void render();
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
  void clearDrawStats() { _drawnBatches = _drawnVertices = 0; }

  GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }
  // Always true: nothing is culled.
  bool checkVisibility(const Mat4& transform, const Size& size) const;

 private:
  void visitRenderQueue(const RenderQueue& queue);
  void processRenderCommand(RenderCommand* command);
  void queueTriangles(TrianglesCommand* command);
  // Draws the queued triangle commands.
  void flush();
  void fillBuffers();
  void drawBatches();

  std::vector<RenderQueue> _renderGroups;
  std::stack<int> _commandGroupStack;
  GroupCommandManager* _groupCommandManager = nullptr;

  std::vector<TrianglesCommand*> _queuedTriangles;
  std::vector<V3F_C4B_T2F> _verts;
  std::vector<unsigned short> _indices;
  ssize_t _filledVertex = 0;
  ssize_t _filledIndex = 0;
  GLuint _buffersVBO[2] = {0, 0};

  Color4F _clearColor = Color4F(0, 0, 0, 0);
  ssize_t _drawnBatches = 0;
  ssize_t _drawnVertices = 0;
  bool _isRendering = false;
  bool _glViewAssigned = false;
};

NS_CC_END
