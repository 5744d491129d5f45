/*
 * Records a group of render commands in which the stencil, wrapped by two state callbacks, comes
 * before the children, and a third callback puts the GL state back. The callbacks run later, when
 * the renderer executes the queue, so GL state is changed in them and not in visit(). Nested nodes
 * coordinate through s_layer, which each drawn node raises and lowers once. The stencil is not a
 * child: it is retained separately, and enter, exit and cleanup calls are forwarded to it by hand.
 */
#include "cocos2d/effects/ClippingNode.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramCache.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/sprite/Sprite.h"

NS_CC_BEGIN

namespace {

// One bit of the 8-bit stencil buffer per nested clipping node being drawn.
const int kStencilBits = 8;
// Index of the innermost clipping node being drawn, -1 outside them; indices 0 to 7 get a stencil
// bit.
int s_layer = -1;

GLProgramState* plainSpriteState()
{
  return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

}  // namespace

ClippingNode* ClippingNode::create()
{
  return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ClippingNode(), [&](ClippingNode* object) { return object->init(stencil); });
}

ClippingNode::~ClippingNode()
{
  if (_stencil) {
    _stencil->stopAllActions();
    _stencil->release();
  }
  CC_SAFE_RELEASE(_alphaTestState);
}

bool ClippingNode::init()
{
  return init(nullptr);
}

bool ClippingNode::init(Node* stencil)
{
  if (!Node::init()) {
    return false;
  }
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil)
{
  if (stencil == _stencil) {
    return;
  }
  // The old stencil was entered along with this node, so it has to be exited before it is let go.
  if (_stencil && _running) {
    _stencil->onExitTransitionDidStart();
    _stencil->onExit();
  }
  if (_stencil && _alphaTestState) {
    // Gives the outgoing stencil's sprites the plain program back, so they do not keep this node's
    // alpha-test state.
    swapSpriteStates(_stencil, _alphaTestState, plainSpriteState());
  }
  // The new stencil may be a descendant that only the old one keeps alive, hence retain before
  // release.
  CC_SAFE_RETAIN(stencil);
  CC_SAFE_RELEASE(_stencil);
  _stencil = stencil;
  if (_stencil && _running) {
    _stencil->onEnter();
    _stencil->onEnterTransitionDidFinish();
  }
}

void ClippingNode::setAlphaThreshold(GLfloat alphaThreshold)
{
  _alphaThreshold = alphaThreshold;
  // The state is built once, on the first threshold below 1, and then kept. If the program is not
  // found it stays null, and updateStencilPrograms() changes nothing.
  if (_alphaThreshold < 1.0f && !_alphaTestState) {
    GLProgram* program =
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV);
    if (program) {
      _alphaTestState = GLProgramState::create(program);
      _alphaTestState->retain();
    }
  }
  if (_alphaTestState) {
    _alphaTestState->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, _alphaThreshold);
  }
}

// The stencil runs its actions and schedules with the clipping node.
void ClippingNode::onEnter()
{
  Node::onEnter();
  if (_stencil) {
    _stencil->onEnter();
  }
}

void ClippingNode::onEnterTransitionDidFinish()
{
  Node::onEnterTransitionDidFinish();
  if (_stencil) {
    _stencil->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onExitTransitionDidStart()
{
  if (_stencil) {
    _stencil->onExitTransitionDidStart();
  }
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit()
{
  if (_stencil) {
    _stencil->onExit();
  }
  Node::onExit();
}

void ClippingNode::cleanup()
{
  Node::cleanup();
  if (_stencil) {
    _stencil->cleanup();
  }
}

void ClippingNode::swapSpriteStates(Node* node, GLProgramState* from, GLProgramState* to)
{
  if (dynamic_cast<Sprite*>(node) && node->getGLProgramState() == from) {
    node->setGLProgramState(to);
  }
  for (Node* child : node->getChildren()) {
    swapSpriteStates(child, from, to);
  }
}

void ClippingNode::updateStencilPrograms()
{
  if (!_stencil || !_alphaTestState) {
    return;
  }
  // Runs on each drawn visit, so sprites added to the stencil or a threshold changed since the
  // last one are picked up.
  if (_alphaThreshold < 1.0f) {
    swapSpriteStates(_stencil, plainSpriteState(), _alphaTestState);
  } else {
    swapSpriteStates(_stencil, _alphaTestState, plainSpriteState());
  }
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  if (!_visible) {
    return;
  }
  if (!_stencil || !_stencil->isVisible()) {
    // With no stencil to draw, the masked area is empty: a normal node shows nothing, an inverted
    // one shows everything.
    if (_inverted) {
      Node::visit(renderer, parentTransform, parentFlags);  // nothing masked out
    }
    return;
  }
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

  _groupCommand.init(_globalZOrder);
  renderer->addCommand(&_groupCommand);
  renderer->pushGroup(_groupCommand.getRenderQueueID());

  _beforeVisitCommand.init(_globalZOrder);
  _beforeVisitCommand.func = [this] { onBeforeVisit(); };
  _beforeVisitCommand.setPaintsNothing();  // stencil and colour-mask state only
  renderer->addCommand(&_beforeVisitCommand);

  updateStencilPrograms();
  _stencil->visit(renderer, _modelViewTransform, flags);

  _afterDrawStencilCommand.init(_globalZOrder);
  _afterDrawStencilCommand.func = [this] { onAfterDrawStencil(); };
  _afterDrawStencilCommand.setPaintsNothing();  // stencil and colour-mask state only
  renderer->addCommand(&_afterDrawStencilCommand);

  sortAllChildren();
  ssize_t i = 0;
  // Children are in local z order here: with -1, 0 and 2, the first is visited before draw() and
  // the other two after it.
  for (; i < _children.size() && _children.at(i)->getLocalZOrder() < 0; ++i) {
    _children.at(i)->visit(renderer, _modelViewTransform, flags);
  }
  draw(renderer, _modelViewTransform, flags);
  for (; i < _children.size(); ++i) {
    _children.at(i)->visit(renderer, _modelViewTransform, flags);
  }

  _afterVisitCommand.init(_globalZOrder);
  _afterVisitCommand.func = [this] { onAfterVisit(); };
  _afterVisitCommand.setPaintsNothing();  // stencil and colour-mask state only
  renderer->addCommand(&_afterVisitCommand);

  renderer->popGroup();
  _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void ClippingNode::onBeforeVisit()
{
  // Raised even past the limit, since onAfterVisit() lowers it unconditionally.
  ++s_layer;
  _layer = s_layer;
  _layerTaken = _layer < kStencilBits;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  if (!_layerTaken) {
    log("ClippingNode: more than %d nested clipping nodes; drawing unclipped", kStencilBits);
    return;
  }
  const GLuint layerBit = 1u << _layer;

  // Captured before the changes below. For a nested node this is the outer node's test, which
  // outer children drawn afterwards still need.
  _saved.enabled = glIsEnabled(GL_STENCIL_TEST);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &_saved.writeMask);
  glGetIntegerv(GL_STENCIL_FUNC, &_saved.func);
  glGetIntegerv(GL_STENCIL_REF, &_saved.ref);
  glGetIntegerv(GL_STENCIL_VALUE_MASK, &_saved.valueMask);
  glGetIntegerv(GL_STENCIL_FAIL, &_saved.fail);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &_saved.passDepthFail);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &_saved.passDepthPass);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &_saved.depthWriteMask);

  glEnable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  // This layer's bit starts as "outside" everywhere: 0, or 1 when inverted.
  glStencilMask(layerBit);
  glClearStencil(_inverted ? 0xFF : 0);
  // glClear obeys the stencil write mask, so only this layer's bit changes and the outer layers'
  // bits survive, even with a clear value of 0xFF.
  glClear(GL_STENCIL_BUFFER_BIT);
  glClearStencil(0);
  // Every stencil fragment fails the test and flips the bit to "inside".
  glStencilFunc(GL_NEVER, static_cast<GLint>(layerBit), layerBit);
  glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterDrawStencil()
{
  // Comes before the early return because onBeforeVisit() turns colour writes off even for a node
  // that got no bit.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!_layerTaken) {
    return;
  }
  glDepthMask(_saved.depthWriteMask);
  // Children show where this layer's bit and every outer layer's bit are set.
  const GLuint layersUpToThis = (1u << (_layer + 1)) - 1;
  // For _layer 2 the mask is (1 << 3) - 1 = 7, so a pixel passes only if bits 0, 1 and 2 are set.
  glStencilFunc(GL_EQUAL, static_cast<GLint>(layersUpToThis), layersUpToThis);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterVisit()
{
  // A node past the limit saved nothing, so restoring here would apply stale values from _saved.
  if (_layerTaken) {
    glStencilFunc(static_cast<GLenum>(_saved.func), _saved.ref, static_cast<GLuint>(_saved.valueMask));
    glStencilOp(static_cast<GLenum>(_saved.fail), static_cast<GLenum>(_saved.passDepthFail),
                static_cast<GLenum>(_saved.passDepthPass));
    glStencilMask(static_cast<GLuint>(_saved.writeMask));
    if (!_saved.enabled) {
      glDisable(GL_STENCIL_TEST);
    }
  }
  --s_layer;
}

NS_CC_END
