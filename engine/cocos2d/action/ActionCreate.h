#pragma once

#include "cocos2d/base/Macros.h"

#include <new>
#include <utility>

NS_CC_BEGIN

// Two-phase creation for actions: a new T, init(T*) on it, autoreleased; nullptr when init fails.
template <class T, class Init>
T* createAutoreleased(Init&& init)
{
  return autoreleaseIfInit(new (std::nothrow) T(), std::forward<Init>(init));
}

NS_CC_END
