#pragma once

#include "cocos2d/render/CustomCommand.h"
#include "cocos2d/render/GL.h"
#include "cocos2d/render/GroupCommand.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

class GLProgramState;

// Draws its children only where its stencil node draws (or, inverted, only where it does not),
// through one bit of the stencil buffer per nesting level (at most 8 levels). The stencil is
// visited with the clipping node's transform and never shows itself. With an alpha threshold
// below 1, the texels of stencil sprites (those with the default program) whose alpha is at or
// under it do not count.
class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  bool init() override;
  virtual bool init(Node* stencil);

  Node* getStencil() const { return _stencil; }
  void setStencil(Node* stencil);

  GLfloat getAlphaThreshold() const { return _alphaThreshold; }
  void setAlphaThreshold(GLfloat alphaThreshold);

  bool isInverted() const { return _inverted; }
  void setInverted(bool inverted) { _inverted = inverted; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  // Also stops the stencil's actions and schedules.
  void cleanup() override;
  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 protected:
  ClippingNode() = default;
  ~ClippingNode() override;

 private:
  struct SavedStencilState {
    GLboolean enabled = GL_FALSE;
    GLint writeMask = 0;
    GLint func = GL_ALWAYS;
    GLint ref = 0;
    GLint valueMask = 0;
    GLint fail = GL_KEEP;
    GLint passDepthFail = GL_KEEP;
    GLint passDepthPass = GL_KEEP;
    GLboolean depthWriteMask = GL_FALSE;
  };

  void onBeforeVisit();
  void onAfterDrawStencil();
  void onAfterVisit();
  // Stencil sprites draw with the alpha-test program while a threshold is set, and with the
  // plain one otherwise.
  void updateStencilPrograms();
  static void swapSpriteStates(Node* node, GLProgramState* from, GLProgramState* to);

  Node* _stencil = nullptr;
  GLfloat _alphaThreshold = 1.0f;
  bool _inverted = false;
  GLProgramState* _alphaTestState = nullptr;

  int _layer = -1;
  bool _layerTaken = false;
  SavedStencilState _saved;

  GroupCommand _groupCommand;
  CustomCommand _beforeVisitCommand;
  CustomCommand _afterDrawStencilCommand;
  CustomCommand _afterVisitCommand;
};

NS_CC_END
