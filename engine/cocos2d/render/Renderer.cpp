#include "cocos2d/render/Renderer.h"

#include "cocos2d/render/CustomCommand.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/GLStateCache.h"
#include "cocos2d/render/GroupCommand.h"
#include "cocos2d/render/ScreenCoverage.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TrianglesCommand.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

NS_CC_BEGIN

namespace {

bool byGlobalOrder(const RenderCommand* a, const RenderCommand* b) { return a->getGlobalOrder() < b->getGlobalOrder(); }

}  // namespace

void RenderQueue::blank(const RenderCommand* command)
{
  std::replace(_commands.begin(), _commands.end(), const_cast<RenderCommand*>(command), static_cast<RenderCommand*>(nullptr));
}

void RenderQueue::compact()
{
  _commands.erase(std::remove(_commands.begin(), _commands.end(), nullptr), _commands.end());
}

bool RenderQueue::sort()
{
  if (std::is_sorted(_commands.begin(), _commands.end(), byGlobalOrder)) {
    return false;
  }
  std::stable_sort(_commands.begin(), _commands.end(), byGlobalOrder);
  return true;
}

Renderer::Renderer()
{
  _groupCommandManager = new GroupCommandManager(this);
  _commandGroupStack.push_back(0);
  _renderGroups.emplace_back();
  _verts.resize(VBO_SIZE);
  _indices.resize(INDEX_VBO_SIZE);
}

Renderer::~Renderer()
{
  clean();
  _renderGroups.clear();
  _groupCommandManager->release();
  if (_glViewAssigned && GL::isContextCurrent()) {
    glDeleteBuffers(2, _buffersVBO);
  }
}

namespace {

#ifdef __GLIBC__
// One heap arena for every thread, set before any thread starts: a thread's own arena (the GL
// driver's, picture decoding) keeps what it freed at its top, which a heap return does not reach;
// in the shared one it goes back.
[[maybe_unused]] const bool kOneHeapArena = mallopt(M_ARENA_MAX, 1) == 1;
#endif

// A software GL driver allocates and frees vertex storage of a few hundred KB per draw; with the
// default heap trimming every frame gives those pages back and faults them in again.
void keepFreedHeap()
{
#ifdef __GLIBC__
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    return true;
  }();
  (void)done;
#endif
}

// Gives the bound buffer new storage holding the data. Writing into the old storage instead would
// make a software driver wait for the draws still reading it, once for every flush of a frame.
void uploadBuffer(GLenum target, GLsizeiptr size, const void* data)
{
  glBufferData(target, size, data, GL_STREAM_DRAW);
}

// Triangle and quad commands are drawn alike.
bool isTriangles(const RenderCommand* command)
{
  return command->getType() == RenderCommand::Type::QUAD_COMMAND || command->getType() == RenderCommand::Type::TRIANGLES_COMMAND;
}

}  // namespace

void Renderer::initGLView()
{
  if (!_glViewAssigned) {
    keepFreedHeap();
    glGenBuffers(2, _buffersVBO);
  }
  GL::invalidateStateCache();
  glDisable(GL_DEPTH_TEST);
  _glViewAssigned = true;
  CHECK_GL_ERROR_DEBUG();
}

void Renderer::recreateGLObjects()
{
  if (!_glViewAssigned) {
    return;
  }
  glGenBuffers(2, _buffersVBO);
  GL::invalidateStateCache();
  glDisable(GL_DEPTH_TEST);
}

void Renderer::addCommand(RenderCommand* command)
{
  addCommand(command, _commandGroupStack.back());
}

void Renderer::addCommand(RenderCommand* command, int renderQueue)
{
  if (_isRendering) {
    log("Renderer: command added while rendering; ignored");
    return;
  }
  if (!command || renderQueue < 0 || renderQueue >= static_cast<int>(_renderGroups.size())) {
    log("Renderer: bad command or render queue %d; ignored", renderQueue);
    return;
  }
  _renderGroups[static_cast<size_t>(renderQueue)].push_back(command);
  command->_queuedIn = this;
  if (!isTriangles(command)) {
    return;
  }
  auto* triangles = static_cast<TrianglesCommand*>(command);
  triangles->setQueuedClip(renderQueue == 0 && !_visitClips.empty() ? _visitClips.back() : Rect::ZERO);
  triangles->setDrawnBox(Rect::ZERO);
  if (triangles->isFlatFill() && renderQueue == 0) {
    _mainFlatFills.push_back(triangles);
  }
  if (triangles->isOccluding()) {
    // Only an unrotated box in the main queue, and only inside the clip it is drawn under.
    const float* m = triangles->getModelView().m;
    Rect box;
    if (renderQueue == 0 && m[1] == 0 && m[4] == 0) {
      box = triangles->getWorldBounds();
      if (!_visitClips.empty()) {
        box = box.intersection(_visitClips.back());
      }
    }
    triangles->setOccludedBox(box);
    if (box.size.width > 0 && box.size.height > 0) {
      ++_occludersQueued;
    }
  }
}

void Renderer::pushGroup(int renderQueueID)
{
  _commandGroupStack.push_back(renderQueueID);
}

void Renderer::popGroup()
{
  if (_commandGroupStack.size() > 1) {
    _commandGroupStack.pop_back();
  } else {
    log("Renderer: popGroup without a pushGroup; ignored");
  }
}

int Renderer::createRenderQueue()
{
  _renderGroups.emplace_back();
  return static_cast<int>(_renderGroups.size()) - 1;
}

ssize_t Renderer::getQueuedCommandCount() const
{
  ssize_t count = 0;
  for (const auto& queue : _renderGroups) {
    for (ssize_t i = 0; i < queue.size(); ++i) {
      count += queue[i] ? 1 : 0;
    }
  }
  return count;
}

void Renderer::forget(const RenderCommand* command)
{
  for (auto& queue : _renderGroups) {
    queue.blank(command);
  }
  if (_isRendering) {
    // Drawing goes on over the emptied places; the triangles waiting for a flush go now.
    _queuedTriangles.erase(std::remove(_queuedTriangles.begin(), _queuedTriangles.end(), command), _queuedTriangles.end());
    return;
  }
  for (auto& queue : _renderGroups) {
    queue.compact();
  }
  _mainFlatFills.erase(std::remove(_mainFlatFills.begin(), _mainFlatFills.end(), command), _mainFlatFills.end());
}

void Renderer::render()
{
  _isRendering = true;
  clearDrawStats();
  if (_glViewAssigned) {
    for (auto& queue : _renderGroups) {
      if (queue.sort() && &queue == &_renderGroups[0]) {
        // The fills keep the order the queue's sort gives them.
        std::stable_sort(_mainFlatFills.begin(), _mainFlatFills.end(), byGlobalOrder);
      }
    }
    beginUntouchedPixels();
    collectOccluders();
    visitRenderQueue(_renderGroups[0]);
    flush();
  }
  _keepingUntouched = false;
  _isRendering = false;
  clean();
}

namespace {

// The clear colour as the framebuffer's bytes hold it; false when a channel is no whole byte.
bool clearBytes(const Color4F& colour, Color4B& bytes)
{
  const float channels[4] = {colour.r, colour.g, colour.b, colour.a};
  GLubyte out[4] = {};
  for (int i = 0; i < 4; ++i) {
    const float scaled = channels[i] * 255.0f;
    if (scaled < 0 || scaled > 255 || scaled != std::round(scaled)) {
      return false;
    }
    out[i] = static_cast<GLubyte>(scaled);
  }
  bytes = Color4B(out[0], out[1], out[2], out[3]);
  return true;
}

}  // namespace

void Renderer::beginUntouchedPixels()
{
  _keepingUntouched = false;
  _groupDepth = 0;
  if (!_leaveOutFills || !_cleared || _mainFlatFills.empty() || _cullRect.size.width <= 0 || _cullRect.size.height <= 0 ||
      !clearBytes(_clearColor, _clearBytes)) {
    return;
  }
  // Only the main queue's fills may be left out; they are filed in drawing order.
  for (const TrianglesCommand* fill : _mainFlatFills) {
    if (!repaintsClear(*fill)) {
      continue;
    }
    if (!_keepingUntouched) {
      GLint viewport[4] = {0, 0, 0, 0};
      glGetIntegerv(GL_VIEWPORT, viewport);
      _untouched.begin(_cullRect, viewport[0], viewport[1], viewport[2], viewport[3]);
      _keepingUntouched = true;
    }
    _untouched.expect(_untouched.pixelsOf(fill->getWorldBounds()));
  }
}

bool Renderer::mayLeaveOut(const RenderCommand& command) const
{
  if (!isTriangles(&command)) {
    return false;
  }
  const auto& triangles = static_cast<const TrianglesCommand&>(command);
  return triangles.isFlatFill() && repaintsClear(triangles);
}

bool Renderer::repaintsClear(const TrianglesCommand& fill) const
{
  // Written whole it must be the clear colour; blended, a black over opaque black.
  const Color4B& colour = fill.getFlatFill();
  const bool blended = !(fill.getBlendType() == BlendFunc::DISABLE);
  return blended ? colour.r == 0 && colour.g == 0 && colour.b == 0 && _clearBytes == Color4B(0, 0, 0, 255) : colour == _clearBytes;
}

bool Renderer::leavesOut(const TrianglesCommand& command)
{
  if (_groupDepth == 0 && mayLeaveOut(command) && _untouched.takeExpected()) {
    ++_leftOutFills;
    return true;
  }
  _untouched.touch(_untouched.pixelsOf(command.getWorldBounds()));
  return false;
}

void Renderer::notePainted(const CustomCommand& command)
{
  switch (command.getPaints()) {
    case CustomCommand::Paints::Nothing:
      break;
    case CustomCommand::Paints::InsideBox:
      _untouched.touch(_untouched.pixelsOf(command.getPaintedBox()));
      break;
    case CustomCommand::Paints::Anywhere:
      _keepingUntouched = false;  // no pixel is known to be untouched any more
      break;
  }
}

void Renderer::noteDrawnTexture(GLuint texture)
{
  const auto at = std::lower_bound(_drawnTextures.begin(), _drawnTextures.end(), texture);
  if (at == _drawnTextures.end() || *at != texture) _drawnTextures.insert(at, texture);
}

size_t Renderer::getDrawnTextureBytes() const
{
  size_t bytes = 0;
  for (GLuint texture : _drawnTextures) bytes += Texture2D::getBytesOfTextureName(texture);
  return bytes;
}

void Renderer::clean()
{
  for (auto& queue : _renderGroups) {
    for (ssize_t i = 0; i < queue.size(); ++i) {
      if (RenderCommand* command = queue[i]) {
        command->_queuedIn = nullptr;
      }
    }
    queue.clear();
  }
  _mainFlatFills.clear();
  _occludersQueued = 0;
  _occluders.reset(Rect::ZERO);
  _cleared = false;
  _queuedTriangles.clear();
  _filledVertex = 0;
  _filledIndex = 0;
}

void Renderer::clear()
{
  _cleared = true;
  glDepthMask(GL_TRUE);
  glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDepthMask(GL_FALSE);
}

void Renderer::setClearColor(const Color4F& clearColor)
{
  _clearColor = clearColor;
}

void Renderer::setDepthTest(bool enable)
{
  if (enable) {
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
}

bool Renderer::checkVisibility(const Mat4& transform, const Rect& local) const
{
  if (_cullRect.size.width <= 0 || _cullRect.size.height <= 0 || _commandGroupStack.size() > 1) {
    return true;
  }
  const Rect bounds = ScreenCoverage::transformedBounds(transform.m, local);
  return bounds.intersectsRect(_cullRect) && (_visitClips.empty() || bounds.intersectsRect(_visitClips.back()));
}

bool Renderer::getVisibleArea(Rect& area) const
{
  if (_cullRect.size.width <= 0 || _cullRect.size.height <= 0 || _commandGroupStack.size() > 1) {
    return false;
  }
  area = _cullRect;
  if (!_visitClips.empty()) {
    const Rect& clip = _visitClips.back();
    if (clip.size.width > 0 && clip.size.height > 0 && clip.size.width * clip.size.height < area.size.width * area.size.height) {
      area = clip;
    }
  }
  return true;
}

Renderer::Visibility Renderer::getVisibility() const
{
  Visibility visibility;
  if (_cullRect.size.width <= 0 || _cullRect.size.height <= 0 || _commandGroupStack.size() > 1) {
    return visibility;
  }
  visibility.everything = false;
  visibility.cull = _cullRect;
  visibility.clipped = !_visitClips.empty();
  visibility.clip = visibility.clipped ? _visitClips.back() : Rect::ZERO;
  return visibility;
}

void Renderer::pushVisitClip(const Rect& rect)
{
  _visitClips.push_back(_visitClips.empty() ? rect : rect.intersection(_visitClips.back()));
}

void Renderer::popVisitClip()
{
  if (!_visitClips.empty()) {
    _visitClips.pop_back();
  }
}

void Renderer::setDrawScissor(const Rect* rect)
{
  _scissored = rect != nullptr;
  _drawScissor = rect ? *rect : Rect::ZERO;
}

void Renderer::countCoverage(const Vec3 (&strip)[4], bool blended)
{
  if (!_countCoverage) {
    return;
  }
  float area = 0;
  const Rect clip = coverageClip();
  for (int i = 0; i < 2; ++i) {
    area += ScreenCoverage::clippedTriangleArea(Vec2(strip[i].x, strip[i].y), Vec2(strip[i + 1].x, strip[i + 1].y),
                                                Vec2(strip[i + 2].x, strip[i + 2].y), clip);
  }
  (blended ? _blendedCoverage : _opaqueCoverage) += area;
}

void Renderer::countCoverage(const unsigned short* indices, ssize_t indexCount, bool blended)
{
  float area = 0;
  const Rect clip = coverageClip();
  for (ssize_t i = 0; i + 2 < indexCount; i += 3) {
    const Vec3& a = _verts[indices[i]].vertices;
    const Vec3& b = _verts[indices[i + 1]].vertices;
    const Vec3& c = _verts[indices[i + 2]].vertices;
    area += ScreenCoverage::clippedTriangleArea(Vec2(a.x, a.y), Vec2(b.x, b.y), Vec2(c.x, c.y), clip);
  }
  (blended ? _blendedCoverage : _opaqueCoverage) += area;
}

// Only what the scissor lets through is filled.
Rect Renderer::coverageClip() const { return _scissored ? _cullRect.intersection(_drawScissor) : _cullRect; }

namespace {

// One quad (tl, bl, tr, br) of one colour whose world edges run along the axes.
bool cuttableQuad(const TrianglesCommand& command)
{
  const float* m = command.getModelView().m;
  if (command.getVertexCount() != 4 || command.getIndexCount() != 6 || m[1] != 0 || m[4] != 0) {
    return false;
  }
  const V3F_C4B_T2F* v = command.getVertices();
  return v[0].vertices.y == v[2].vertices.y && v[1].vertices.y == v[3].vertices.y && v[0].vertices.x == v[1].vertices.x &&
         v[2].vertices.x == v[3].vertices.x && v[0].colors == v[1].colors && v[0].colors == v[2].colors && v[0].colors == v[3].colors;
}

// Moves the world-space corners of such a quad inside the box, their texture coordinates along
// the edges with them; a corner inside it keeps its own, bit for bit.
void cutQuad(V3F_C4B_T2F* corner, const Rect& box)
{
  const V3F_C4B_T2F original[4] = {corner[0], corner[1], corner[2], corner[3]};
  // Each corner's neighbour across (same y) and up or down (same x).
  const int across[4] = {2, 3, 0, 1};
  const int along[4] = {1, 0, 3, 2};
  for (int i = 0; i < 4; ++i) {
    const V3F_C4B_T2F& self = original[i];
    const float x = std::clamp(self.vertices.x, box.getMinX(), box.getMaxX());
    const float y = std::clamp(self.vertices.y, box.getMinY(), box.getMaxY());
    Tex2F tex = self.texCoords;
    if (x != self.vertices.x) {
      const V3F_C4B_T2F& other = original[across[i]];
      const float share = (x - self.vertices.x) / (other.vertices.x - self.vertices.x);
      tex.u += (other.texCoords.u - self.texCoords.u) * share;
      tex.v += (other.texCoords.v - self.texCoords.v) * share;
    }
    if (y != self.vertices.y) {
      const V3F_C4B_T2F& other = original[along[i]];
      const float share = (y - self.vertices.y) / (other.vertices.y - self.vertices.y);
      tex.u += (other.texCoords.u - self.texCoords.u) * share;
      tex.v += (other.texCoords.v - self.texCoords.v) * share;
    }
    corner[i].vertices.x = x;
    corner[i].vertices.y = y;
    corner[i].texCoords = tex;
  }
}

}  // namespace

void Renderer::collectOccluders()
{
  _occluders.reset(Rect::ZERO);
  if (!_hideUnderOpaque || _occludersQueued == 0) {
    return;
  }
  const RenderQueue& queue = _renderGroups[0];
  const auto boxAt = [&queue](ssize_t i) -> const Rect* {
    const RenderCommand* command = queue[i];
    if (!isTriangles(command)) {
      return nullptr;
    }
    const auto* triangles = static_cast<const TrianglesCommand*>(command);
    const Rect& box = triangles->getOccludedBox();
    return triangles->isOccluding() && box.size.width > 0 && box.size.height > 0 ? &box : nullptr;
  };
  // The grid spans the cull rect (what may be hidden is cut to it), without one all the covers.
  Rect area = _cullRect;
  if (area.size.width <= 0 || area.size.height <= 0) {
    bool first = true;
    for (ssize_t i = 0; i < queue.size(); ++i) {
      if (const Rect* box = boxAt(i)) {
        area = first ? *box : area.unionWithRect(*box);
        first = false;
      }
    }
  }
  _occluders.reset(area);
  for (ssize_t i = 0; i < queue.size(); ++i) {
    if (const Rect* box = boxAt(i)) {
      _occluders.add(i, *box);
    }
  }
  _occluders.build();
  if (_coverAnswers.size() < static_cast<size_t>(queue.size())) {
    _coverAnswers.resize(static_cast<size_t>(queue.size()));
  }
}

namespace {

bool sameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof(Rect)) == 0; }

// The part of a world box that can reach the screen: inside the cull rect (none culls nothing)
// and the clip it was queued under, widened by a point, as the scissor rounds to whole pixels.
Rect reachingPart(Rect box, const Rect& cull, const Rect& clip)
{
  if (cull.size.width > 0 && cull.size.height > 0) {
    box = box.intersection(cull);
  }
  if (clip.size.width > 0 && clip.size.height > 0) {
    box = box.intersection(Rect(clip.getMinX() - 1, clip.getMinY() - 1, clip.size.width + 2, clip.size.height + 2));
  }
  return box;
}

// Whether each quad of a quad command, cut to what reaches the screen, lies under the occluders
// drawn after its place: quads apart (the bands of a skeleton, say) may each lie under covers
// with a gap between them that only their common box meets. A quad that reaches no pixel shows
// nothing.
bool quadsUnderOpaque(const TrianglesCommand& quads, ssize_t place, const Rect& cull, OccluderGrid& occluders)
{
  const float* m = quads.getModelView().m;
  const V3F_C4B_T2F* corner = quads.getVertices();
  for (ssize_t first = 0; first + 4 <= quads.getVertexCount(); first += 4) {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (ssize_t i = first; i < first + 4; ++i) {
      const Vec3& p = corner[i].vertices;
      const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
      const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
    const Rect box = reachingPart(Rect(minX, minY, maxX - minX, maxY - minY), cull, quads.getQueuedClip());
    if (box.size.width > 0 && box.size.height > 0 && !occluders.covers(box, place)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool Renderer::hiddenUnderOpaque(RenderCommand* command, ssize_t place)
{
  if (place >= _occluders.lastPlace() || !isTriangles(command)) {
    return false;
  }
  // Only what reaches the screen counts.
  auto* triangles = static_cast<TrianglesCommand*>(command);
  const Rect box = reachingPart(triangles->getWorldBounds(), _cullRect, triangles->getQueuedClip());
  // A quad partly under covers across its whole width or height is drawn without that part.
  const bool quad = command->getType() == RenderCommand::Type::QUAD_COMMAND;
  CoverAnswer& answer = _coverAnswers[static_cast<size_t>(place)];
  if (!answer.asked || answer.builds != _occluders.builds() || answer.quad != quad || !sameBits(answer.box, box)) {
    answer.asked = true;
    answer.builds = _occluders.builds();
    answer.box = box;
    answer.quad = quad;
    answer.covered = _occluders.covers(box, place, quad ? &answer.left : nullptr);
    answer.cut = !answer.covered && quad && answer.left.size.width > 0 && answer.left.size.height > 0 && !answer.left.equals(box);
  }
  if (answer.covered) {
    return true;
  }
  // Several quads are asked one by one, anew each frame: they may move inside the same box.
  if (quad && triangles->getVertexCount() > 4 && quadsUnderOpaque(*triangles, place, _cullRect, _occluders)) {
    return true;
  }
  if (answer.cut && cuttableQuad(*triangles)) {
    triangles->setDrawnBox(answer.left);
  }
  return false;
}

void Renderer::visitRenderQueue(const RenderQueue& queue)
{
  const bool main = _groupDepth == 0;
  for (ssize_t i = 0; i < queue.size(); ++i) {
    if (!queue[i]) {
      continue;  // freed while it was drawn
    }
    if (main) {
      if (_keepingUntouched && _untouched.openFills() == 0) {
        _keepingUntouched = false;  // no fill left to leave out
      }
      if (hiddenUnderOpaque(queue[i], i)) {
        ++_hiddenUnderOpaque;
        if (_keepingUntouched && mayLeaveOut(*queue[i])) {
          (void)_untouched.takeExpected();  // drawn or not, it is no longer waited for
        }
        continue;
      }
    }
    processRenderCommand(queue[i]);
  }
}

void Renderer::processRenderCommand(RenderCommand* command)
{
  switch (command->getType()) {
    case RenderCommand::Type::QUAD_COMMAND:
    case RenderCommand::Type::TRIANGLES_COMMAND: {
      auto* triangles = static_cast<TrianglesCommand*>(command);
      if (!_keepingUntouched || !leavesOut(*triangles)) {
        queueTriangles(triangles);
      }
      break;
    }
    case RenderCommand::Type::GROUP_COMMAND: {
      flush();
      const int queueID = static_cast<GroupCommand*>(command)->getRenderQueueID();
      if (queueID > 0 && queueID < static_cast<int>(_renderGroups.size())) {
        ++_groupDepth;
        visitRenderQueue(_renderGroups[static_cast<size_t>(queueID)]);
        --_groupDepth;
      }
      break;
    }
    case RenderCommand::Type::CUSTOM_COMMAND:
      flush();
      if (_keepingUntouched) {
        notePainted(*static_cast<CustomCommand*>(command));
      }
      static_cast<CustomCommand*>(command)->execute();
      break;
    default:
      log("Renderer: unknown command type %d; skipped", static_cast<int>(command->getType()));
      break;
  }
}

void Renderer::queueTriangles(TrianglesCommand* command)
{
  GLProgramState* state = command->getGLProgramState();
  if (!state || !state->getGLProgram() || !state->getGLProgram()->ensureBuilt() || command->getVertexCount() <= 0) {
    return;  // nothing to draw with (a program that failed to build was logged then)
  }
  if (command->getVertexCount() > VBO_SIZE || command->getIndexCount() > INDEX_VBO_SIZE) {
    log("Renderer: %zd vertices in one command exceed a batch; skipped", command->getVertexCount());
    return;
  }
  if (_filledVertex + command->getVertexCount() > VBO_SIZE ||
      _filledIndex + command->getIndexCount() > INDEX_VBO_SIZE) {
    flush();
  }
  _queuedTriangles.push_back(command);
  _filledVertex += command->getVertexCount();
  _filledIndex += command->getIndexCount();
}

void Renderer::flush()
{
  if (_queuedTriangles.empty()) {
    return;
  }
  (void)_batchOrder.arrange(_queuedTriangles);
  fillBuffers();
  drawBatches();
  _queuedTriangles.clear();
  _filledVertex = 0;
  _filledIndex = 0;
}

namespace {

// The identity bit for bit (a -0 in it changes the sums' zeros); a move, the likeliest
// difference, is looked at first.
bool isIdentityBits(const Mat4& mv)
{
  const auto bits = [](float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
  };
  constexpr uint32_t kOne = 0x3f800000u;
  const float* m = mv.m;
  if ((bits(m[12]) | bits(m[13]) | bits(m[14])) != 0 || bits(m[0]) != kOne || bits(m[5]) != kOne) {
    return false;
  }
  return bits(m[1]) == 0 && bits(m[2]) == 0 && bits(m[3]) == 0 && bits(m[4]) == 0 && bits(m[6]) == 0 && bits(m[7]) == 0 &&
         bits(m[8]) == 0 && bits(m[9]) == 0 && bits(m[10]) == kOne && bits(m[11]) == 0 && bits(m[15]) == kOne;
}

// Copies the vertices moved to world space with WorldTransform's bits: the same products summed
// in the same order, a lane for each coordinate. Returns the end of what it wrote.
V3F_C4B_T2F* moveToWorld(const V3F_C4B_T2F* in, const V3F_C4B_T2F* end, V3F_C4B_T2F* out, const Mat4& mv)
{
#ifdef __SSE2__
  const float* m = mv.m;
  const __m128 c0 = _mm_setr_ps(m[0], m[1], m[2], 0);
  const __m128 c1 = _mm_setr_ps(m[4], m[5], m[6], 0);
  const __m128 c2 = _mm_setr_ps(m[8], m[9], m[10], 0);
  const __m128 c3 = _mm_setr_ps(m[12], m[13], m[14], 0);
  for (; in != end; ++in, ++out) {
    // x, y, z and the colour's four bytes, which only move.
    const __m128 p = _mm_loadu_ps(&in->vertices.x);
    const __m128 x = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 w = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, y)), _mm_mul_ps(c2, z)), c3);
    const __m128 high = _mm_unpackhi_ps(w, p);  // world z, z, -, colour
    _mm_storeu_ps(&out->vertices.x, _mm_shuffle_ps(w, high, _MM_SHUFFLE(3, 0, 1, 0)));
    std::memcpy(&out->texCoords, &in->texCoords, sizeof(Tex2F));
  }
#else
  const WorldTransform world(mv);
  for (; in != end; ++in, ++out) {
    V3F_C4B_T2F vertex = *in;
    vertex.vertices = world(vertex.vertices);
    *out = vertex;
  }
#endif
  return out;
}

// Copies the vertices as the identity's sums give them: each finite coordinate back, but a zero
// of either sign as +0.
V3F_C4B_T2F* copyUnmoved(const V3F_C4B_T2F* in, const V3F_C4B_T2F* end, V3F_C4B_T2F* out)
{
#ifdef __SSE2__
  const __m128 zero = _mm_setzero_ps();
  for (; in != end; ++in, ++out) {
    const __m128 p = _mm_loadu_ps(&in->vertices.x);
    const __m128 w = _mm_add_ps(p, zero);
    const __m128 high = _mm_unpackhi_ps(w, p);  // z + 0, z, -, colour
    _mm_storeu_ps(&out->vertices.x, _mm_shuffle_ps(w, high, _MM_SHUFFLE(3, 0, 1, 0)));
    std::memcpy(&out->texCoords, &in->texCoords, sizeof(Tex2F));
  }
#else
  for (; in != end; ++in, ++out) {
    V3F_C4B_T2F vertex = *in;
    vertex.vertices = Vec3(vertex.vertices.x + 0.0f, vertex.vertices.y + 0.0f, vertex.vertices.z + 0.0f);
    *out = vertex;
  }
#endif
  return out;
}

// out[i] = indices[i] + base, 16 bit.
void rebaseIndices(const unsigned short* indices, ssize_t count, unsigned short base, unsigned short* out)
{
  ssize_t i = 0;
#ifdef __SSE2__
  const __m128i offset = _mm_set1_epi16(static_cast<short>(base));
  for (; i + 8 <= count; i += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(eight, offset));
  }
  if (i + 4 <= count) {
    const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(four, offset));
    i += 4;
  }
#endif
  for (; i < count; ++i) {
    out[i] = static_cast<unsigned short>(indices[i] + base);
  }
}

}  // namespace

// World-space copies of the queued vertices, with indices rebased onto them.
void Renderer::fillBuffers()
{
  V3F_C4B_T2F* out = _verts.data();
  unsigned short* outIndex = _indices.data();
  unsigned short base = 0;
  for (const TrianglesCommand* command : _queuedTriangles) {
    const V3F_C4B_T2F* in = command->getVertices();
    const V3F_C4B_T2F* const inEnd = in + command->getVertexCount();
    if (isIdentityBits(command->getModelView())) {
      out = copyUnmoved(in, inEnd, out);
    } else {
      out = moveToWorld(in, inEnd, out, command->getModelView());
    }
    if (command->getDrawnBox().size.width > 0) {
      cutQuad(out - 4, command->getDrawnBox());
    }
    const ssize_t indexCount = command->getIndexCount();
    rebaseIndices(command->getIndices(), indexCount, base, outIndex);
    outIndex += indexCount;
    base = static_cast<unsigned short>(base + command->getVertexCount());
  }
}

void Renderer::drawBatches()
{
  glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
  uploadBuffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F) * static_cast<size_t>(_filledVertex)),
               _verts.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
  uploadBuffer(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(sizeof(unsigned short) * static_cast<size_t>(_filledIndex)), _indices.data());
  GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
  const auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, vertices)));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, colors)));
  glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, texCoords)));

  size_t first = 0;
  ssize_t startIndex = 0;
  while (first < _queuedTriangles.size()) {
    size_t last = first + 1;
    ssize_t indexCount = _queuedTriangles[first]->getIndexCount();
    ssize_t vertexCount = _queuedTriangles[first]->getVertexCount();
    while (last < _queuedTriangles.size() && _queuedTriangles[last]->hasSameMaterial(*_queuedTriangles[first])) {
      indexCount += _queuedTriangles[last]->getIndexCount();
      vertexCount += _queuedTriangles[last]->getVertexCount();
      ++last;
    }
    const TrianglesCommand& material = *_queuedTriangles[first];
    material.useMaterial();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const GLvoid*>(sizeof(unsigned short) * static_cast<size_t>(startIndex)));
    const unsigned short* indices = _indices.data() + startIndex;
    const BlendFunc blend = material.getBlendType();
    if (_countCoverage) {
      countCoverage(indices, indexCount, !(blend.src == GL_ONE && blend.dst == GL_ZERO));
    }
    if (_drawObserver) {
      _drawObserver->batchDrawn({_verts.data(), _filledVertex, indices, indexCount, material.getTextureID(),
                                 material.getGLProgramState()->getGLProgram()->getProgram(), blend,
                                 _scissored ? &_drawScissor : nullptr});
    }
    noteDrawnTexture(material.getTextureID());
    ++_drawnBatches;
    _drawnVertices += vertexCount;
    startIndex += indexCount;
    first = last;
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  CHECK_GL_ERROR_DEBUG();
}

NS_CC_END
