/*
 * Keeps the elements in a vector of Ref pointers with one reference per filled slot. Additions run
 * through addObject() into insertObject(), which retains, while the removal methods take the
 * pointer out of the vector first and release it afterwards. Methods given an object look it up by
 * address and pass on its index, and the index check turns away the -1 of an absent one. The
 * static factories return autoreleased arrays, so a caller that keeps one must retain it.
 */
#include "cocos2d/base/Array.h"

#include "cocos2d/base/Random.h"

#include <algorithm>
#include <cstdarg>

NS_CC_BEGIN

__Array* __Array::create()
{
  auto* ret = new (std::nothrow) __Array();
  if (ret) ret->autorelease();
  return ret;
}

__Array* __Array::create(Ref* object, ...)
{
  __Array* ret = create();
  if (ret == nullptr) return nullptr;
  va_list args;
  va_start(args, object);
  // The first argument is also the first item, so nullptr there gives an empty array.
  for (Ref* item = object; item != nullptr; item = va_arg(args, Ref*)) ret->addObject(item);
  va_end(args);
  return ret;
}

__Array* __Array::createWithObject(Ref* object)
{
  __Array* ret = create();
  if (ret) ret->initWithObject(object);
  return ret;
}

__Array* __Array::createWithCapacity(ssize_t capacity)
{
  __Array* ret = create();
  if (ret) ret->initWithCapacity(capacity);
  return ret;
}

__Array* __Array::createWithArray(__Array* otherArray)
{
  __Array* ret = create();
  if (ret) ret->initWithArray(otherArray);
  return ret;
}

__Array::~__Array() { removeAllObjects(); }

bool __Array::initWithObject(Ref* object)
{
  removeAllObjects();
  addObject(object);
  return object != nullptr;
}

bool __Array::initWithCapacity(ssize_t capacity)
{
  removeAllObjects();
  // A negative capacity is raised to 0, since casting it to size_t would ask for an enormous
  // reservation.
  _data.reserve(static_cast<size_t>(std::max<ssize_t>(capacity, 0)));
  return true;
}

bool __Array::initWithArray(__Array* otherArray)
{
  removeAllObjects();
  addObjectsFromArray(otherArray);
  return true;
}

ssize_t __Array::getIndexOfObject(Ref* object) const
{
  auto it = std::find(_data.begin(), _data.end(), object);
  return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
}

Ref* __Array::getObjectAtIndex(ssize_t index) const
{
  return validIndex(index) ? _data[static_cast<size_t>(index)] : nullptr;
}

Ref* __Array::getRandomObject() const
{
  // Must come first: with no elements the upper bound below would be -1.
  if (_data.empty()) return nullptr;
  return _data[static_cast<size_t>(random<ssize_t>(0, count() - 1))];
}

// Equal means the same pointers in the same order; the objects' contents are not compared.
bool __Array::isEqualToArray(__Array* otherArray) const { return otherArray && _data == otherArray->_data; }

void __Array::addObject(Ref* object) { insertObject(object, count()); }

void __Array::addObjectsFromArray(__Array* otherArray)
{
  if (otherArray == nullptr) return;
  // Copy first: otherArray may be this array.
  const std::vector<Ref*> items = otherArray->_data;
  for (Ref* item : items) addObject(item);
}

void __Array::insertObject(Ref* object, ssize_t index)
{
  if (object == nullptr) return;
  object->retain();
  // With three elements, index 10 is clamped to 3 and appends, and index -2 is clamped to 0.
  _data.insert(_data.begin() + std::clamp<ssize_t>(index, 0, count()), object);
}

void __Array::setObject(Ref* object, ssize_t index) { replaceObjectAtIndex(index, object); }

void __Array::removeLastObject(bool releaseObj)
{
  if (!_data.empty()) removeObjectAtIndex(count() - 1, releaseObj);
}

void __Array::removeObject(Ref* object, bool releaseObj)
{
  // Only the first occurrence goes, so an object added twice stays in the list once.
  const ssize_t index = getIndexOfObject(object);
  if (index != -1) removeObjectAtIndex(index, releaseObj);
}

void __Array::removeObjectAtIndex(ssize_t index, bool releaseObj)
{
  if (!validIndex(index)) return;
  Ref* object = _data[static_cast<size_t>(index)];
  // Erased before the release, so a destructor that reaches this array no longer finds the object
  // in it.
  _data.erase(_data.begin() + index);
  if (releaseObj) object->release();
}

void __Array::removeObjectsInArray(__Array* otherArray)
{
  if (otherArray == nullptr) return;
  // Copied because removeObject() changes the vector being walked when otherArray is this array.
  // An object listed twice there loses up to two occurrences here.
  const std::vector<Ref*> items = otherArray->_data;
  for (Ref* item : items) removeObject(item);
}

void __Array::removeAllObjects()
{
  std::vector<Ref*> old;
  // Emptied before anything is released, so destructors that call back into this array cannot
  // disturb the loop.
  old.swap(_data);
  for (Ref* object : old) object->release();
}

void __Array::fastRemoveObject(Ref* object) { fastRemoveObjectAtIndex(getIndexOfObject(object)); }

void __Array::fastRemoveObjectAtIndex(ssize_t index)
{
  if (!validIndex(index)) return;
  Ref* object = _data[static_cast<size_t>(index)];
  // Removing index 0 from [A, B, C] gives [C, B]; nothing else shifts.
  _data[static_cast<size_t>(index)] = _data.back();
  _data.pop_back();
  object->release();
}

void __Array::exchangeObject(Ref* object1, Ref* object2)
{
  exchangeObjectAtIndex(getIndexOfObject(object1), getIndexOfObject(object2));
}

void __Array::exchangeObjectAtIndex(ssize_t index1, ssize_t index2)
{
  if (validIndex(index1) && validIndex(index2)) {
    std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
  }
}

void __Array::replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject)
{
  if (!validIndex(index) || object == nullptr) return;
  // Retained before the old one is released, because both may be the same object and this slot may
  // hold its last reference.
  object->retain();
  Ref* old = _data[static_cast<size_t>(index)];
  _data[static_cast<size_t>(index)] = object;
  if (releaseObject) old->release();
}

void __Array::reverseObjects() { std::reverse(_data.begin(), _data.end()); }

__Array* __Array::clone() const
{
  __Array* ret = createWithCapacity(count());
  for (Ref* item : _data) ret->addObject(item);
  return ret;
}

NS_CC_END
