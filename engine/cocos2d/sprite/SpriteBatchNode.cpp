/*
 * Draws the children of one node with as little work per frame as it can. visitChildren first
 * tries to queue an earlier frame's commands again; failing that, visitAll chooses the children,
 * all of them or those filed near the screen, and passes them to visitChild one by one or to
 * visitAsOne, which merges runs of quads. The cull grid and the move stamps hold places in
 * _children, and the kept draws hold plain pointers to children, so adding, removing or reordering
 * has to drop all three before the next visit.
 */
#include "cocos2d/sprite/SpriteBatchNode.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/Sprite.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

NS_CC_BEGIN

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) SpriteBatchNode(), [&](SpriteBatchNode* object) { return object->initWithFile(fileImage, capacity); });
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) SpriteBatchNode(), [&](SpriteBatchNode* object) { return object->initWithTexture(texture, capacity); });
}

SpriteBatchNode::~SpriteBatchNode()
{
  CC_SAFE_RELEASE(_texture);
}

bool SpriteBatchNode::init()
{
  return Node::init();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity)
{
  if (!texture) {
    log("SpriteBatchNode: no texture");
    return false;
  }
  if (!Node::init()) {
    return false;
  }
  if (capacity > 0) {
    _children.reserve(capacity);
  }
  setTexture(texture);
  return true;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity)
{
  Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileImage);
  if (!texture) {
    log("SpriteBatchNode: cannot load '%s'", fileImage.c_str());
    return false;
  }
  return initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture)
{
  // Setting the same texture again returns early, so a blend function chosen with setBlendFunc
  // survives; a different texture replaces it below.
  if (_texture == texture) {
    return;
  }
  CC_SAFE_RETAIN(texture);
  CC_SAFE_RELEASE(_texture);
  _texture = texture;
  const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
  _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag)
{
  checkChildTexture(child);
  Node::addChild(child, zOrder, tag);
  // The new child may shift the places of others. forgetKept only clears flags: _keptDraws keeps
  // its old pointers and must not be read while _drawsKept is false.
  _grid.stale = true;
  _seenMoves.clear();
  forgetKept();
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name)
{
  checkChildTexture(child);
  Node::addChild(child, zOrder, name);
  _grid.stale = true;
  _seenMoves.clear();
  forgetKept();
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup)
{
  Node::removeChild(child, cleanup);
  _grid.stale = true;
  _seenMoves.clear();
  forgetKept();
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
  Node::removeAllChildrenWithCleanup(cleanup);
  _grid.stale = true;
  _seenMoves.clear();
  forgetKept();
}

void SpriteBatchNode::sortAllChildren()
{
  if (_reorderChildDirty) {
    _grid.stale = true;
    _seenMoves.clear();
    forgetKept();
  }
  Node::sortAllChildren();
}

void SpriteBatchNode::setCullGrid(float cellSize)
{
  // A fresh CullGrid is stale and has picked from no cells, so the next visit that uses it files
  // the children anew. Zero or a negative size turns the grid off.
  _grid = CullGrid();
  _grid.cell = cellSize > 0 ? cellSize : 0;
  forgetKept();
}

// Files each child's place under every cell its bounding box meets. Needs _grid.cell above 0,
// which visitAll checks. With cells of 64 and bounds starting at 0, a box from x 100 to 200 goes
// into columns 1 to 3.
void SpriteBatchNode::fileChildren()
{
  _grid.stale = false;
  _grid.cells.clear();
  _grid.always.clear();
  _grid.seen.assign(static_cast<size_t>(_children.size()), 0);
  _grid.pass = 0;
  std::fill(std::begin(_grid.pickedFrom), std::end(_grid.pickedFrom), -1);
  std::vector<Rect> boxes;
  boxes.reserve(static_cast<size_t>(_children.size()));
  Rect bounds;
  for (Node* child : _children) {
    boxes.push_back(child->getBoundingBox());
    // The first box replaces the empty rectangle; uniting with it would pull the origin into the
    // bounds.
    bounds = boxes.size() == 1 ? boxes.back() : bounds.unionWithRect(boxes.back());
  }
  _grid.bounds = bounds;
  // A grid no larger than a few cells a child: a far outlier widens the cells, never the memory.
  float cell = _grid.cell;
  // Ten children allow 56 cells. If they span 6400 by 64 with cells of 64, the estimate is 101 * 2
  // = 202; doubling to 128 gives 51 * 2 = 102 and to 256 gives 26 * 2 = 52, which fits.
  const double most = 4.0 * static_cast<double>(_children.size()) + 16.0;
  while (std::ceil(bounds.size.width / cell + 1) * std::ceil(bounds.size.height / cell + 1) > most) {
    cell *= 2;
  }
  _grid.columns = static_cast<int>(std::floor(bounds.size.width / cell)) + 1;
  _grid.rows = static_cast<int>(std::floor(bounds.size.height / cell)) + 1;
  _grid.cells.resize(static_cast<size_t>(_grid.columns) * static_cast<size_t>(_grid.rows));
  // childrenAround repeats this mapping with _grid.filed; the two must round alike, or a child
  // would be sought in a cell it was not filed in.
  const auto column = [&](float x) { return std::clamp(static_cast<int>(std::floor((x - bounds.getMinX()) / cell)), 0, _grid.columns - 1); };
  const auto row = [&](float y) { return std::clamp(static_cast<int>(std::floor((y - bounds.getMinY()) / cell)), 0, _grid.rows - 1); };
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    // The box covers the child's own content, not its descendants, so the grid cannot tell when
    // such a child is off screen.
    if (_children.at(i)->getChildrenCount() > 0) {
      _grid.always.push_back(i);
      continue;
    }
    const Rect& box = boxes[static_cast<size_t>(i)];
    for (int r = row(box.getMinY()); r <= row(box.getMaxY()); ++r) {
      for (int c = column(box.getMinX()); c <= column(box.getMaxX()); ++c) {
        _grid.cells[static_cast<size_t>(r * _grid.columns + c)].push_back(i);
      }
    }
  }
  _grid.filed = cell;
}

const std::vector<int>& SpriteBatchNode::childrenAround(const Rect& area)
{
  const Rect& bounds = _grid.bounds;
  const float cell = _grid.filed;
  const auto column = [&](float x) { return std::clamp(static_cast<int>(std::floor((x - bounds.getMinX()) / cell)), 0, _grid.columns - 1); };
  const auto row = [&](float y) { return std::clamp(static_cast<int>(std::floor((y - bounds.getMinY()) / cell)), 0, _grid.rows - 1); };
  // No cells (-2) when the area misses the children.
  int from[4] = {-2, -2, -2, -2};
  if (!_children.empty() && area.intersectsRect(bounds)) {
    from[0] = row(area.getMinY());
    from[1] = column(area.getMinX());
    from[2] = row(area.getMaxY());
    from[3] = column(area.getMaxX());
  }
  std::vector<int>& picked = _grid.picked;
  // A small scroll often changes nothing: with cells of 64 and bounds from 0, x from 70 to 300 and
  // from 75 to 310 both reach columns 1 to 4. The -2 values compare equal in the same way while
  // the area stays off the children.
  if (std::equal(std::begin(from), std::end(from), std::begin(_grid.pickedFrom))) {
    return picked;
  }
  std::copy(std::begin(from), std::end(from), std::begin(_grid.pickedFrom));
  picked.clear();
  // Raising the pass number unmarks every child without touching the marks. When it wraps to 0,
  // old marks could match again, so they are cleared and counting restarts at 1.
  if (++_grid.pass == 0) {
    std::fill(_grid.seen.begin(), _grid.seen.end(), 0);
    _grid.pass = 1;
  }
  const auto pick = [&](int i) {
    if (_grid.seen[static_cast<size_t>(i)] != _grid.pass) {
      _grid.seen[static_cast<size_t>(i)] = _grid.pass;
      picked.push_back(i);
    }
  };
  if (from[0] >= 0) {
    for (int r = from[0]; r <= from[2]; ++r) {
      for (int c = from[1]; c <= from[3]; ++c) {
        for (int i : _grid.cells[static_cast<size_t>(r * _grid.columns + c)]) pick(i);
      }
    }
  }
  for (int i : _grid.always) pick(i);
  // Cells yield places row by row and the ungridded children come last; sorting restores the
  // children's order, which is the drawing order.
  std::sort(picked.begin(), picked.end());
  return picked;
}

namespace {

constexpr uint64_t kNotSeen = ~uint64_t(0);

}  // namespace

// A child passed over may have missed a move: one not visited since the batch last moved takes
// its transform anew.
uint32_t SpriteBatchNode::takeChildFlags(size_t place, uint32_t flags)
{
  // Call this only for a child that is then visited, since it stamps the place. A child last
  // stamped 4 that comes on screen when _moves is 5 gets FLAGS_TRANSFORM_DIRTY even if the batch
  // did not move this frame.
  const bool missed = _seenMoves[place] != _moves;
  _seenMoves[place] = _moves;
  return missed ? flags | FLAGS_TRANSFORM_DIRTY : flags;
}

void SpriteBatchNode::visitChild(Renderer* renderer, size_t place, uint32_t flags)
{
  Node* child = _children.at(static_cast<ssize_t>(place));
  // A sprite on its own tests its quad against the screen as it draws; anything else is tested here.
  if (!child->isVisible()) {
    return;
  }
  if (child->getChildrenCount() == 0 && !child->asSprite() && !renderer->checkVisibility(_modelViewTransform, child->getBoundingBox())) {
    _keepingDraws = false;
    return;
  }
  child->visit(renderer, _modelViewTransform, takeChildFlags(place, flags));
  if (_childrenTile) {
    if (Sprite* sprite = child->asSprite(); sprite && sprite->getQueuedCommand()) sprite->getQueuedCommand()->setTiling(this);
  }
  if (_keepingDraws) {
    keepDraw(child);
  }
}

void SpriteBatchNode::keepDraw(Node* child)
{
  Sprite* sprite = child->asSprite();
  // One child that cannot be kept ends it for the whole visit: the list must hold everything the
  // visit drew, or queueing it again would lose that child.
  if (!sprite || child->getChildrenCount() > 0 || !sprite->drawsOnlyWhatTouchesItsParent()) {
    _keepingDraws = false;
    return;
  }
  if (sprite->getQueuedCommand()) {
    _keptDraws.push_back({sprite, sprite->getDrawCount()});
  }
}

bool SpriteBatchNode::requeueKeptDraws(Renderer* renderer, uint32_t flags)
{
  if (!_drawsKept || renderer != _keptRenderer || (flags & FLAGS_DIRTY_MASK) || _childDrawingChanged ||
      !(renderer->getVisibility() == _keptDrawsVisibility)) {
    return false;
  }
  // All sprites are asked before any command is added, so a refusal leaves the renderer untouched
  // and the full visit that follows queues nothing twice.
  for (const KeptDraw& kept : _keptDraws) {
    if (!kept.sprite->mayQueueAgain(kept.drawCount)) {
      return false;
    }
  }
  ++_requeuedFrames;
  for (const KeptDraw& kept : _keptDraws) renderer->addCommand(kept.sprite->getQueuedCommand());
  return true;
}

void SpriteBatchNode::visitChildren(Renderer* renderer, uint32_t flags)
{
  if (flags & FLAGS_DIRTY_MASK) {
    ++_moves;
  }
  if (_drawnAsOne && requeueKept(renderer, flags)) {
    return;
  }
  // Kept draws are queued again once a frame, in a later frame than they were made.
  const unsigned int frame = _director->getTotalFrames();
  const bool firstVisit = frame != _visitFrame;
  _visitFrame = frame;
  if (!_drawnAsOne && firstVisit && requeueKeptDraws(renderer, flags)) {
    return;
  }
  // Cleared before the visit, so a change that happens during it is still seen by the next frame.
  _childDrawingChanged = false;
  _drawsKept = false;
  _keepingDraws = !_drawnAsOne;
  _keptDraws.clear();
  visitAll(renderer, flags);
  if (_keepingDraws) {
    _keepingDraws = false;
    _drawsKept = true;
    _keptRenderer = renderer;
    _keptDrawsVisibility = renderer->getVisibility();
  }
}

void SpriteBatchNode::visitAll(Renderer* renderer, uint32_t flags)
{
  if (_seenMoves.size() != static_cast<size_t>(_children.size())) {
    _seenMoves.assign(static_cast<size_t>(_children.size()), kNotSeen);
  }
  Rect reach;
  const float* m = _modelViewTransform.m;
  // A determinant of 0, as with a scale of 0, leaves no inverse to take the screen back with; the
  // grid is then not used.
  const float det = m[0] * m[5] - m[1] * m[4];
  if (_grid.cell > 0 && det != 0 && renderer->getVisibleArea(reach)) {
    // The screen's reach in the node's space: the box around its corners taken back, and a
    // point more for rounding.
    Rect area;
    const Vec2 corners[] = {{reach.getMinX(), reach.getMinY()}, {reach.getMaxX(), reach.getMinY()},
                            {reach.getMinX(), reach.getMaxY()}, {reach.getMaxX(), reach.getMaxY()}};
    for (size_t k = 0; k < 4; ++k) {
      const float dx = corners[k].x - m[12];
      const float dy = corners[k].y - m[13];
      // The inverse of the 2D part. With scale 2, no rotation and a shift of 100, screen x 500
      // gives dx 400, det 4 and node x 2 * 400 / 4 = 200.
      const Rect one((m[5] * dx - m[4] * dy) / det, (m[0] * dy - m[1] * dx) / det, 0, 0);
      area = k == 0 ? one : area.unionWithRect(one);
    }
    area = Rect(area.getMinX() - 1, area.getMinY() - 1, area.size.width + 2, area.size.height + 2);
    if (_grid.stale || _grid.seen.size() != static_cast<size_t>(_children.size())) {
      fileChildren();
    }
    if (_drawnAsOne) {
      visitAsOne(renderer, &childrenAround(area), flags);
      return;
    }
    for (int i : childrenAround(area)) visitChild(renderer, static_cast<size_t>(i), flags);
    return;
  }
  if (_drawnAsOne) {
    visitAsOne(renderer, nullptr, flags);
    return;
  }
  for (size_t i = 0; i < _seenMoves.size(); ++i) visitChild(renderer, i, flags);
}

namespace {

// Quads of one command: their indices must stay within 16 bits.
constexpr size_t kMostGathered = 16384;

}  // namespace

void SpriteBatchNode::visitAsOne(Renderer* renderer, const std::vector<int>* places, uint32_t flags)
{
  // Commands queued earlier in this frame may not have been rendered yet: a new frame reuses them.
  const unsigned int frame = _director->getTotalFrames();
  // A second visit in one frame goes on after the first one's commands; only a new frame starts
  // over and overwrites them, which is why the kept runs are given up here.
  const bool first = frame != _gatheredFrame;
  if (first) {
    _gatheredFrame = frame;
    _gatheredUsed = 0;
    _keptRuns = kNoneKept;
  }
  bool allGathered = true;
  _run = nullptr;
  const size_t count = places ? places->size() : static_cast<size_t>(_children.size());
  for (size_t k = 0; k < count; ++k) {
    const size_t place = places ? static_cast<size_t>((*places)[k]) : k;
    Node* child = _children.at(static_cast<ssize_t>(place));
    Sprite* sprite = child->asSprite();
    // Only a plain sprite of the plain program is sure to draw as Sprite::draw does: a program
    // that read the model-view would see the identity.
    if (!sprite || child->getChildrenCount() > 0 || typeid(*sprite) != typeid(Sprite) || !sprite->hasPlainProgram()) {
      queueGathered(renderer, flags);
      visitChild(renderer, place, flags);
      allGathered = false;
      continue;
    }
    V3F_C4B_T2F_Quad world;
    // takeChildFlags is not reached for a hidden sprite, so a move it missed stays on record until
    // it shows. Being hidden or off screen does not stop the frame from being kept.
    if (!sprite->isVisible() || !sprite->visitAsWorldQuad(renderer, _modelViewTransform, takeChildFlags(place, flags), world)) {
      continue;
    }
    const GLuint texture = sprite->getTexture()->getName();
    GLProgramState* state = sprite->getGLProgramState();
    const BlendFunc& blend = sprite->getBlendFunc();
    const float order = sprite->getGlobalZOrder();
    // 16384 quads make 65536 corners, indices 0 to 65535; the next quad opens a new command.
    if (_run && (_runTexture != texture || _runState != state || !(_runBlend == blend) || _runOrder != order ||
                 _run->quads.size() >= kMostGathered)) {
      queueGathered(renderer, flags);
    }
    if (!_run) {
      // Each Gathered sits behind its own pointer, so growing the vector does not move commands
      // the renderer already holds.
      if (_gatheredUsed == _gathered.size()) {
        _gathered.push_back(std::make_unique<Gathered>());
      }
      _run = _gathered[_gatheredUsed++].get();
      _run->quads.clear();
      _runTexture = texture;
      _runState = state;
      _runBlend = blend;
      _runOrder = order;
    }
    _run->quads.push_back(world);
  }
  queueGathered(renderer, flags);
  // Zero runs is a valid thing to keep, a frame that showed nothing; kNoneKept is what stands for
  // no kept frame.
  if (first && allGathered) {
    _keptRuns = _gatheredUsed;
    _keptVisibility = renderer->getVisibility();
  }
}

bool SpriteBatchNode::requeueKept(Renderer* renderer, uint32_t flags)
{
  const unsigned int frame = _director->getTotalFrames();
  if (_keptRuns == kNoneKept || frame == _gatheredFrame || (flags & FLAGS_DIRTY_MASK) || _childDrawingChanged ||
      !(renderer->getVisibility() == _keptVisibility)) {
    return false;
  }
  _gatheredFrame = frame;
  // The requeued commands are marked as taken, so a second visit this frame gathers after them
  // instead of overwriting them.
  _gatheredUsed = _keptRuns;
  ++_requeuedFrames;
  for (size_t i = 0; i < _keptRuns; ++i) renderer->addCommand(&_gathered[i]->command);
  return true;
}

void SpriteBatchNode::queueGathered(Renderer* renderer, uint32_t flags)
{
  if (!_run) {
    return;
  }
  Gathered* run = _run;
  _run = nullptr;
  run->command.init(_runOrder, _runTexture, _runState, _runBlend, run->quads.data(), static_cast<ssize_t>(run->quads.size()),
                    Mat4::IDENTITY, flags);
  // Set even when null, because command objects are reused and may carry an earlier value.
  run->command.setTiling(_childrenTile ? this : nullptr);
  renderer->addCommand(&run->command);
}

void SpriteBatchNode::checkChildTexture(Node* child) const
{
  auto* sprite = dynamic_cast<Sprite*>(child);
  if (!sprite) {
    log("SpriteBatchNode: child %s is not a Sprite", child ? child->getDescription().c_str() : "(null)");
  } else if (sprite->getTexture() != _texture) {
    log("SpriteBatchNode: child sprite uses another texture than its batch node; it breaks the batch");
  }
}

NS_CC_END
