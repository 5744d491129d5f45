#pragma once

#include "cocos2d/base/Ref.h"

#include <vector>

#include <sys/types.h>

NS_CC_BEGIN

// An ordered list of Ref pointers that holds one reference to each element.
class __Array : public Ref {
 public:
  using iterator = std::vector<Ref*>::iterator;
  using const_iterator = std::vector<Ref*>::const_iterator;

  static __Array* create();
  // nullptr-terminated list of objects.
  static __Array* create(Ref* object, ...) __attribute__((sentinel));
  static __Array* createWithObject(Ref* object);
  static __Array* createWithCapacity(ssize_t capacity);
  // A shallow copy: the same elements, retained again.
  static __Array* createWithArray(__Array* otherArray);

  ~__Array() override;

  bool init() { return true; }
  bool initWithObject(Ref* object);
  bool initWithCapacity(ssize_t capacity);
  bool initWithArray(__Array* otherArray);

  ssize_t count() const { return static_cast<ssize_t>(_data.size()); }
  ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
  // CC_INVALID_INDEX (-1) when absent.
  ssize_t getIndexOfObject(Ref* object) const;
  // nullptr when index is out of range.
  Ref* getObjectAtIndex(ssize_t index) const;
  Ref* objectAtIndex(ssize_t index) const { return getObjectAtIndex(index); }
  // nullptr when empty.
  Ref* getLastObject() const { return _data.empty() ? nullptr : _data.back(); }
  Ref* lastObject() const { return getLastObject(); }
  Ref* getRandomObject() const;
  Ref* randomObject() const { return getRandomObject(); }
  bool containsObject(Ref* object) const { return getIndexOfObject(object) != -1; }
  bool isEqualToArray(__Array* otherArray) const;

  // nullptr objects are ignored.
  void addObject(Ref* object);
  void addObjectsFromArray(__Array* otherArray);
  // index is clamped to [0, count()].
  void insertObject(Ref* object, ssize_t index);
  void setObject(Ref* object, ssize_t index);

  // Each remove releases the object unless releaseObj is false (the caller then owns that reference).
  void removeLastObject(bool releaseObj = true);
  void removeObject(Ref* object, bool releaseObj = true);
  void removeObjectAtIndex(ssize_t index, bool releaseObj = true);
  void removeObjectsInArray(__Array* otherArray);
  void removeAllObjects();
  // As removeObject, without keeping order (the last element fills the gap).
  void fastRemoveObject(Ref* object);
  void fastRemoveObjectAtIndex(ssize_t index);

  void exchangeObject(Ref* object1, Ref* object2);
  void exchangeObjectAtIndex(ssize_t index1, ssize_t index2);
  void replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject = true);
  void reverseObjects();
  void reduceMemoryFootprint() { _data.shrink_to_fit(); }

  // A new array holding the same elements (the elements are not copied).
  __Array* clone() const;

  iterator begin() { return _data.begin(); }
  iterator end() { return _data.end(); }
  const_iterator begin() const { return _data.begin(); }
  const_iterator end() const { return _data.end(); }

 private:
  bool validIndex(ssize_t index) const { return index >= 0 && index < count(); }

  std::vector<Ref*> _data;
};

// Visits each element in order, assigning it to __object__ (a Ref* variable). The body must not
// remove elements unless it then breaks out.
#define CCARRAY_FOREACH(__array__, __object__)                                            \
  if (cocos2d::__Array* __ccarr__ = (__array__))                                           \
    for (ssize_t __ccidx__ = 0;                                                            \
         __ccidx__ < __ccarr__->count() && ((__object__) = __ccarr__->getObjectAtIndex(__ccidx__)) != nullptr; \
         ++__ccidx__)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                    \
  if (cocos2d::__Array* __ccarr__ = (__array__))                                           \
    for (ssize_t __ccidx__ = __ccarr__->count() - 1;                                       \
         __ccidx__ >= 0 && ((__object__) = __ccarr__->getObjectAtIndex(__ccidx__)) != nullptr; --__ccidx__)

NS_CC_END
