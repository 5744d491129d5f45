/*
 * Brackets a layer's drawing with a scissor push and pop around the rect its owner supplies, asked
 * for afresh on every visit.
 */
#include "dungeon/views/ClippedLayer.h"

ClippedLayer* ClippedLayer::create()
{
  return cocos2d::autoreleaseIfInit(new ClippedLayer(), [](ClippedLayer* layer) { return layer->init(); });
}

void ClippedLayer::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags)
{
  const cocos2d::Rect clip = isVisible() ? getClip() : cocos2d::Rect::ZERO;
  // A hidden layer takes this path too, without asking the owner for a rect.
  if (clip.size.width <= 0 || clip.size.height <= 0) {
    Layer::visit(renderer, parentTransform, parentFlags);
    return;
  }
  _scissor.push(renderer, _globalZOrder, clip);
  Layer::visit(renderer, parentTransform, parentFlags);
  _scissor.pop(renderer, _globalZOrder);
}
