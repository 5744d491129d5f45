#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Node.h"

#include <string>
#include <sys/types.h>

NS_CC_BEGIN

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

  using Node::addChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void addChild(Node* child, int zOrder, const std::string& name) override;
 protected:
  void visitChildren(Renderer* renderer, uint32_t flags) override;

 private:
  void checkChildTexture(Node* child) const;

  Texture2D* _texture = nullptr;
  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

NS_CC_END
