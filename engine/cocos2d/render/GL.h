#pragma once

#include "cocos2d/base/Log.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// Logs any pending GL error with its place in debug builds; does nothing in release builds.
#ifndef NDEBUG
#define CHECK_GL_ERROR_DEBUG()                                                                   \
  do {                                                                                           \
    GLenum __error = glGetError();                                                               \
    if (__error) {                                                                               \
      cocos2d::log("OpenGL error 0x%04X in %s %s %d", __error, __FILE__, __FUNCTION__, __LINE__); \
    }                                                                                            \
  } while (false)
#else
#define CHECK_GL_ERROR_DEBUG() ((void)0)
#endif
