#pragma once

#include "base/Macros.h"

#include <new>

NS_CC_BEGIN

// Two-phase creation for actions: a new T, init(T*) on it, autoreleased; nullptr when init fails.
template <class T, class Init>
T* createAutoreleased(Init&& init)
{
  T* object = new (std::nothrow) T();
  if (object && init(object)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

NS_CC_END
