#pragma once

#include "cocos2d/base/Types.h"

NS_CC_BEGIN

// Nodes that draw with a blend function (LayerColor; sprites and labels may share it).
class BlendProtocol {
 public:
  virtual ~BlendProtocol() = default;
  virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
  virtual const BlendFunc& getBlendFunc() const = 0;
};

NS_CC_END
