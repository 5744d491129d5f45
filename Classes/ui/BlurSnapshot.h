#pragma once

#include "cocos2d.h"
#include "cocos2d/effects/RenderTexture.h"

#include <functional>
#include <vector>

// A still, blurred copy of the running scene: the scene drawn into a window-sized render texture,
// then drawn again through the "example_Blur.fsh" shader (uniforms resolution, blurRadius and
// sampleNum). Without the shader the copy is sharp. The render texture's picture is centred on its
// position; null when a render texture cannot be made.
namespace BlurSnapshot {

// beforeDraw and afterDraw run around the scene's drawing (to leave pieces out of the copy).
cocos2d::RenderTexture* create(float blurRadius, float sampleNum, const std::function<void()>& beforeDraw = {},
                               const std::function<void()>& afterDraw = {});

// The same copy made opaque in every texel, to be shown over the scene it was taken of: where the
// blur lets through what lies beneath, it holds what the screen showed there then, so it looks the
// same, and its sprite hides what is drawn before it wholly under it.
cocos2d::RenderTexture* createCover(float blurRadius, float sampleNum, const std::function<void()>& beforeDraw = {},
                                    const std::function<void()>& afterDraw = {});

// Cuts a cover's own sprite to the hole (a rect in the cover's parent, which must not turn it) and
// returns sprites for the same parent that draw the rest of the picture round it, opaque like it,
// in up to four pieces. Whole points are cut along, the hole widened to them.
std::vector<cocos2d::Sprite*> cutAround(cocos2d::RenderTexture* snapshot, const cocos2d::Rect& hole);

}  // namespace BlurSnapshot
