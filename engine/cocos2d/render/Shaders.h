#pragma once

#include "cocos2d/render/GL.h"

NS_CC_BEGIN

// Sources of built-in shader stages, for programs that pair them with stages of their own
// (GLProgram::createWithByteArrays adds the CC_ uniform declarations).
extern const GLchar* ccPositionTextureColor_vert;
// For vertices already in world space, as the renderer batches them.
extern const GLchar* ccPositionTextureColor_noMVP_vert;
extern const GLchar* ccPositionTextureColor_frag;

NS_CC_END
