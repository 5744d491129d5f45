/*
 * Measures frames through the director's events and hands the figures of each measured frame to a
 * sink. Measured frames go in cycles of _replayEvery: the first of a cycle has its batches copied
 * by batchDrawn and drawn again by replay with bare GL, and the middle one has its coverage
 * counted. The handlers share time stamps and pools that are overwritten every measured frame, so
 * they rely on the order start, update, visit, draw. Buffers are made and deleted here, so a
 * current GL context is needed at both ends of the object's life.
 */
#include "FrameMeter.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLStateCache.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>

namespace {

// A steady clock never steps back, so differences between two readings cannot be negative.
double wallNow()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Counts only the calling thread's CPU time, so waiting is left out and two readings compare only
// when taken on the same thread.
double threadCpuNow()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

// At least 2, so that copying (phase 0) and coverage counting (phase _replayEvery / 2) never fall
// on the same frame; with 1 both would be phase 0.
FrameMeter::FrameMeter(int replayEvery) : _replayEvery(std::max(2, replayEvery))
{
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  _beforeUpdate = dispatcher->addCustomEventListener(cocos2d::Director::EVENT_BEFORE_UPDATE,
                                                     [this](cocos2d::EventCustom*) { frameStarts(); });
  _afterUpdate = dispatcher->addCustomEventListener(cocos2d::Director::EVENT_AFTER_UPDATE,
                                                   [this](cocos2d::EventCustom*) { _updateAt = threadCpuNow(); });
  _afterVisit = dispatcher->addCustomEventListener(cocos2d::Director::EVENT_AFTER_VISIT,
                                                  [this](cocos2d::EventCustom*) { _visitAt = threadCpuNow(); });
  _afterDraw = dispatcher->addCustomEventListener(cocos2d::Director::EVENT_AFTER_DRAW,
                                                  [this](cocos2d::EventCustom*) { frameDrawn(); });
  glGenBuffers(2, _buffers);
}

FrameMeter::~FrameMeter()
{
  auto* director = cocos2d::Director::getInstance();
  // The listeners' callbacks hold this object's address, as does the renderer while it has an
  // observer, so all must be detached before the object goes.
  director->getEventDispatcher()->removeEventListener(_beforeUpdate);
  director->getEventDispatcher()->removeEventListener(_afterDraw);
  director->getEventDispatcher()->removeEventListener(_afterUpdate);
  director->getEventDispatcher()->removeEventListener(_afterVisit);
  director->getRenderer()->setDrawObserver(nullptr);
  director->getRenderer()->setCoverageCounting(false);
  glDeleteBuffers(2, _buffers);
}

void FrameMeter::frameStarts()
{
  // Latched for the whole frame: if _on changes midway, frameDrawn still matches what was begun
  // here.
  _measuring = _on;
  if (!_measuring) {
    return;
  }
  cocos2d::Renderer* renderer = cocos2d::Director::getInstance()->getRenderer();
  // With _replayEvery at 10, measured frames 0, 10, 20 are copied and 5, 15, 25 have coverage
  // counted.
  const uint64_t phase = _count++ % static_cast<uint64_t>(_replayEvery);
  _recording = phase == 0;
  _batches.clear();
  _vertexPool.clear();
  _indexPool.clear();
  _recordingSeconds = 0;
  renderer->setDrawObserver(_recording ? this : nullptr);
  renderer->setCoverageCounting(phase == static_cast<uint64_t>(_replayEvery / 2));
  // Read last, so the preparation above stays out of the frame's times.
  _wallStart = wallNow();
  _cpuStart = threadCpuNow();
}

void FrameMeter::frameDrawn()
{
  if (!_measuring) {
    return;
  }
  _measuring = false;
  // Waits until the GPU has finished, so the wall time covers the drawing and not just the issuing
  // of commands.
  glFinish();
  Frame frame;
  // Time spent copying in batchDrawn is taken out of the wall time only and handed on separately
  // in recordingSeconds.
  frame.wallSeconds = wallNow() - _wallStart - _recordingSeconds;
  frame.recordingSeconds = _recordingSeconds;
  frame.cpuSeconds = threadCpuNow() - _cpuStart;
  frame.updateCpu = _updateAt - _cpuStart;
  frame.visitCpu = _visitAt - _updateAt;
  cocos2d::Director* director = cocos2d::Director::getInstance();
  cocos2d::Renderer* renderer = director->getRenderer();
  const cocos2d::Rect& screen = renderer->getCullRect();
  const double area = static_cast<double>(screen.size.width) * static_cast<double>(screen.size.height);
  // Drawn area in screens: 960000 over an 800 x 600 screen gives 2. An empty screen gives 0
  // instead of a division by zero.
  frame.screens = area > 0 ? renderer->getDrawnCoverage() / area : 0;
  frame.draws = static_cast<double>(renderer->getDrawnBatches());
  renderer->setDrawObserver(nullptr);
  renderer->setCoverageCounting(false);
  if (_recording) {
    // Batches the renderer counted but batchDrawn did not keep: 12 drawn and 10 copied gives 2.
    frame.unrecordedDraws = static_cast<double>(renderer->getDrawnBatches()) - static_cast<double>(_batches.size());
    frame.vertices = static_cast<double>(_vertexPool.size());
    frame.indices = static_cast<double>(_indexPool.size());
    // Runs after the frame's times are read, so the second drawing does not add to them.
    frame.replaySeconds = replay(frame.replayCpuSeconds);
  }
  _recording = false;
  if (_sink) {
    _sink(frame);
  }
}

void FrameMeter::batchDrawn(const cocos2d::DrawnBatch& batch)
{
  // An empty range has no smallest or largest index to dereference below.
  if (batch.indexCount <= 0) {
    return;
  }
  const double start = wallNow();
  const auto [low, high] = std::minmax_element(batch.indices, batch.indices + batch.indexCount);
  Batch copy;
  copy.firstVertex = _vertexPool.size();
  copy.vertexCount = static_cast<size_t>(*high - *low) + 1;
  copy.firstIndex = _indexPool.size();
  copy.indexCount = static_cast<size_t>(batch.indexCount);
  _vertexPool.insert(_vertexPool.end(), batch.vertices + *low, batch.vertices + *high + 1);
  for (ssize_t i = 0; i < batch.indexCount; ++i) {
    // Indices are rebased to the copied span: 100, 101, 103 copy the four vertices 100-103 and
    // become 0, 1, 3.
    _indexPool.push_back(static_cast<unsigned short>(batch.indices[i] - *low));
  }
  copy.texture = batch.texture;
  copy.program = batch.program;
  copy.blend = batch.blend;
  copy.scissored = batch.scissor != nullptr;
  // Kept by value, since replay reads it only after the whole frame is drawn.
  copy.scissor = batch.scissor ? *batch.scissor : cocos2d::Rect::ZERO;
  _batches.push_back(copy);
  _recordingSeconds += wallNow() - start;
}

// The same batches with bare GL: clear, then per batch program, texture, blending, scissor,
// upload, draw.
double FrameMeter::replay(double& cpuSeconds)
{
  cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
  const double start = wallNow();
  const double cpuStart = threadCpuNow();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
  for (GLuint attribute : {cocos2d::GLProgram::VERTEX_ATTRIB_POSITION, cocos2d::GLProgram::VERTEX_ATTRIB_COLOR,
                           cocos2d::GLProgram::VERTEX_ATTRIB_TEX_COORD}) {
    glEnableVertexAttribArray(attribute);
  }
  const auto stride = static_cast<GLsizei>(sizeof(cocos2d::V3F_C4B_T2F));
  for (const Batch& batch : _batches) {
    glUseProgram(batch.program);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    // One and zero write the source colour unchanged, so turning blending off gives the same
    // picture.
    if (batch.blend.src == GL_ONE && batch.blend.dst == GL_ZERO) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(batch.blend.src, batch.blend.dst);
    }
    if (batch.scissored && view) {
      glEnable(GL_SCISSOR_TEST);
      view->setScissorInPoints(batch.scissor.origin.x, batch.scissor.origin.y, batch.scissor.size.width,
                               batch.scissor.size.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Each upload replaces the buffer's contents, so the batch starts at offset 0, which the
    // rebased indices and the attribute offsets below count on.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertexCount * sizeof(cocos2d::V3F_C4B_T2F)),
                 _vertexPool.data() + batch.firstVertex, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indexCount * sizeof(unsigned short)),
                 _indexPool.data() + batch.firstIndex, GL_STREAM_DRAW);
    glVertexAttribPointer(cocos2d::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(cocos2d::V3F_C4B_T2F, vertices)));
    // GL_TRUE scales the colour bytes to 0-1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(cocos2d::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(cocos2d::V3F_C4B_T2F, colors)));
    glVertexAttribPointer(cocos2d::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const GLvoid*>(offsetof(cocos2d::V3F_C4B_T2F, texCoords)));
    // With an element buffer bound, the null pointer means offset 0 in that buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_SHORT, nullptr);
  }
  // Must come before the clocks are read, or the GPU's remaining work would be missing from the
  // wall time.
  glFinish();
  const double seconds = wallNow() - start;
  cpuSeconds = threadCpuNow() - cpuStart;
  glDisable(GL_SCISSOR_TEST);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // The engine's cache no longer knows the GL state.
  cocos2d::GL::invalidateStateCache();
  return seconds;
}
