#pragma once

#include "cocos2d/render/GL.h"
#include "cocos2d/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cocos2d {
class EventListenerCustom;
}

// Measures the frames the director draws: wall time and main-thread CPU from the start of the
// update to the finished frame (glFinish), how often the triangles cover the screen, and, on
// sampled frames, the time of a bare replay of the frame's own batches (same vertices, indices,
// programs, textures and blending, one buffer, no engine) drawn right after it.
// Recording a frame's batches is the meter's cost, not the frame's: the copies go into pools kept
// from frame to frame (no allocation once they have grown), and the wall time spent inside
// batchDrawn is taken off the recorded frame's wall time.
class FrameMeter : public cocos2d::DrawObserver {
 public:
  struct Frame {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double screens = 0;          // covered area / screen area; 0 when not counted
    double replaySeconds = 0;    // 0 when not replayed
    double recordingSeconds = 0; // wall time spent copying the batches, already taken off wallSeconds
    double unrecordedDraws = 0;  // draws of a replayed frame the replay lacks (drawn outside the batches)
    double updateCpu = 0;        // main-thread CPU of the scheduler's updates
    double visitCpu = 0;         // and of the scene's visit
    double draws = 0;            // draw calls the renderer made
    double replayCpuSeconds = 0; // main-thread CPU of the replay (the driver's share of the frame)
    double vertices = 0;         // vertices and indices of a replayed frame's batches
    double indices = 0;
  };

  // Every replayEvery-th frame is recorded and replayed; the frames between them count coverage.
  explicit FrameMeter(int replayEvery);
  ~FrameMeter() override;

  // Frames that start while on are measured and handed to the sink when they are finished.
  void setOn(bool on) { _on = on; }
  void setSink(std::function<void(const Frame&)> sink) { _sink = std::move(sink); }

  void batchDrawn(const cocos2d::DrawnBatch& batch) override;

 private:
  // A batch's vertices and indices are ranges of the pools.
  struct Batch {
    size_t firstVertex = 0;
    size_t vertexCount = 0;
    size_t firstIndex = 0;
    size_t indexCount = 0;
    GLuint texture = 0;
    GLuint program = 0;
    cocos2d::BlendFunc blend = cocos2d::BlendFunc::DISABLE;
    bool scissored = false;
    cocos2d::Rect scissor;  // world points
  };

  void frameStarts();
  void frameDrawn();
  double replay(double& cpuSeconds);

  int _replayEvery;
  uint64_t _count = 0;
  bool _on = false;
  bool _measuring = false;
  bool _recording = false;
  double _wallStart = 0;
  double _cpuStart = 0;
  std::function<void(const Frame&)> _sink;
  std::vector<Batch> _batches;
  std::vector<cocos2d::V3F_C4B_T2F> _vertexPool;
  std::vector<unsigned short> _indexPool;
  double _recordingSeconds = 0;
  GLuint _buffers[2] = {0, 0};
  cocos2d::EventListenerCustom* _beforeUpdate = nullptr;
  cocos2d::EventListenerCustom* _afterDraw = nullptr;
  cocos2d::EventListenerCustom* _afterUpdate = nullptr;
  cocos2d::EventListenerCustom* _afterVisit = nullptr;
  double _updateAt = 0;
  double _visitAt = 0;
};
