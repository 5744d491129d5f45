#pragma once

#include "cocos2d.h"
#include "cocos2d/effects/RenderTexture.h"

#include <functional>

// A still, blurred copy of the running scene: the scene drawn into a window-sized render texture,
// then drawn again through the "example_Blur.fsh" shader (uniforms resolution, blurRadius and
// sampleNum). Without the shader the copy is sharp. The render texture's picture is centred on its
// position; null when a render texture cannot be made.
namespace BlurSnapshot {

// beforeDraw and afterDraw run around the scene's drawing (to leave pieces out of the copy).
cocos2d::RenderTexture* create(float blurRadius, float sampleNum, const std::function<void()>& beforeDraw = {},
                               const std::function<void()>& afterDraw = {});

}  // namespace BlurSnapshot
