/*
 * Declares the reference-counted base class and the member-pointer types used for callbacks. The
 * creator owns the initial reference, and it and each later retain() need one matching release()
 * or autorelease(). The selector macros cast a derived class's method to a Ref method, so it must
 * be called on an object of that class.
 */
#pragma once

#include "cocos2d/base/Macros.h"

#include <climits>
#include <new>

NS_CC_BEGIN

// Intrusive reference count. Objects start at one; release() to zero deletes at once.
class Ref {
 public:
  void retain();
  void release();
  // Hands one reference to the current autorelease pool, released when the frame's pool drains.
  Ref* autorelease();
  unsigned int getReferenceCount() const { return _referenceCount; }

  virtual ~Ref();

 protected:
  Ref() = default;
  // A copied count would stand for references nobody holds.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

 private:
  // A plain integer, so retain and release on one object must not race between threads.
  unsigned int _referenceCount = 1;
};

class Node;
class Event;
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);
using SEL_SCHEDULE = void (Ref::*)(float);

#define CC_CALLFUNC_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFunc>(&_SELECTOR)
#define CC_CALLFUNCN_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFuncN>(&_SELECTOR)
#define CC_CALLFUNCO_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFuncO>(&_SELECTOR)
#define CC_MENU_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_MenuHandler>(&_SELECTOR)
#define CC_SCHEDULE_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) CC_CALLFUNC_SELECTOR(_SELECTOR)
#define callfuncN_selector(_SELECTOR) CC_CALLFUNCN_SELECTOR(_SELECTOR)
#define callfuncO_selector(_SELECTOR) CC_CALLFUNCO_SELECTOR(_SELECTOR)
#define menu_selector(_SELECTOR) CC_MENU_SELECTOR(_SELECTOR)
#define schedule_selector(_SELECTOR) CC_SCHEDULE_SELECTOR(_SELECTOR)

NS_CC_END
