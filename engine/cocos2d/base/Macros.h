#pragma once

#include <cassert>
#include <functional>
#include <new>

#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d

#define CC_REPEAT_FOREVER (UINT_MAX - 1)

#define CCASSERT(cond, msg) assert((cond) && (msg))

#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)

// Two-phase creation: new, init, autorelease; nullptr when init fails (autoreleaseIfInit below).
#define CREATE_FUNC(__TYPE__) \
  static __TYPE__* create() \
  { \
    return cocos2d::autoreleaseIfInit(new (std::nothrow) __TYPE__(), [](__TYPE__* object) { return object->init(); }); \
  }

namespace cocos2d {
// Two-phase creation with any init step: autoreleased when init(object) holds, else its only
// reference is dropped (which deletes it, protected destructors included).
//   return autoreleaseIfInit(new (std::nothrow) Menu(), [&](Menu* m) { return m->initWithArray(items); });
template <typename T, typename Init>
T* autoreleaseIfInit(T* object, Init&& init)
{
  if (!object) {
    return nullptr;
  }
  if (init(object)) {
    object->autorelease();
    return object;
  }
  object->release();
  return nullptr;
}
}  // namespace cocos2d

#define CC_CALLBACK_0(__selector__, __target__, ...) std::bind(&__selector__, __target__, ##__VA_ARGS__)
#define CC_CALLBACK_1(__selector__, __target__, ...) \
  std::bind(&__selector__, __target__, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(__selector__, __target__, ...) \
  std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#define CC_CALLBACK_3(__selector__, __target__, ...)                                       \
  std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, \
            std::placeholders::_3, ##__VA_ARGS__)

#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)
#define CC_DEPRECATED_ATTRIBUTE [[deprecated]]
