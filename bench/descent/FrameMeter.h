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
class FrameMeter : public cocos2d::DrawObserver {
 public:
  struct Frame {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double screens = 0;          // covered area / screen area; 0 when not counted
    double replaySeconds = 0;    // 0 when not replayed
    double updateCpu = 0;        // main-thread CPU of the scheduler's updates
    double visitCpu = 0;         // and of the scene's visit
  };

  // Every replayEvery-th frame is recorded and replayed; the frames between them count coverage.
  explicit FrameMeter(int replayEvery);
  ~FrameMeter() override;

  // Frames that start while on are measured and handed to the sink when they are finished.
  void setOn(bool on) { _on = on; }
  void setSink(std::function<void(const Frame&)> sink) { _sink = std::move(sink); }

  void batchDrawn(const cocos2d::DrawnBatch& batch) override;

 private:
  struct Batch {
    std::vector<cocos2d::V3F_C4B_T2F> vertices;
    std::vector<unsigned short> indices;
    GLuint texture = 0;
    GLuint program = 0;
    cocos2d::BlendFunc blend = cocos2d::BlendFunc::DISABLE;
    bool scissored = false;
    cocos2d::Rect scissor;  // world points
  };

  void frameStarts();
  void frameDrawn();
  double replay();

  int _replayEvery;
  uint64_t _count = 0;
  bool _on = false;
  bool _measuring = false;
  bool _recording = false;
  double _wallStart = 0;
  double _cpuStart = 0;
  std::function<void(const Frame&)> _sink;
  std::vector<Batch> _batches;
  GLuint _buffers[2] = {0, 0};
  cocos2d::EventListenerCustom* _beforeUpdate = nullptr;
  cocos2d::EventListenerCustom* _afterDraw = nullptr;
  cocos2d::EventListenerCustom* _afterUpdate = nullptr;
  cocos2d::EventListenerCustom* _afterVisit = nullptr;
  double _updateAt = 0;
  double _visitAt = 0;
};
