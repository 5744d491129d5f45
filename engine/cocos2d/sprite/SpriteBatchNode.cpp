#include "cocos2d/sprite/SpriteBatchNode.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/sprite/Sprite.h"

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
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name)
{
  checkChildTexture(child);
  Node::addChild(child, zOrder, name);
}

void SpriteBatchNode::visitChildren(Renderer* renderer, uint32_t flags)
{
  for (Node* child : _children) {
    if (!child->isVisible() ||
        (child->getChildrenCount() == 0 && !renderer->checkVisibility(_modelViewTransform, child->getBoundingBox()))) {
      continue;
    }
    // A child passed over may have missed a move: each visited one takes its transform anew.
    child->visit(renderer, _modelViewTransform, flags | FLAGS_TRANSFORM_DIRTY);
  }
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
