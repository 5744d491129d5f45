/*
 * Pairs each slot of a std::vector with one retain: adding an object retains it, removing it
 * releases it, and moves or swaps hand the references over without touching those counts. Copying
 * is shallow, so two vectors then share the same objects, each with its own references. An object
 * stored twice is held twice. Lookups compare pointers, not contents, and iterators follow
 * std::vector's invalidation rules.
 */
#pragma once

#include "cocos2d/base/Random.h"
#include "cocos2d/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include <sys/types.h>

NS_CC_BEGIN

#define CC_INVALID_INDEX -1

// A vector of Ref-derived pointers that holds one reference to each element it stores.
template <class T>
class Vector {
 public:
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;
  using reverse_iterator = typename std::vector<T>::reverse_iterator;
  using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

  Vector() = default;
  explicit Vector(ssize_t capacity) { reserve(capacity); }
  Vector(std::initializer_list<T> list)
  {
    for (T object : list) pushBack(object);
  }
  // The raw pointers are copied first; retainAll() then takes the reference this vector needs for
  // each slot.
  Vector(const Vector& other) : _data(other._data) { retainAll(); }
  // The references travel with the pointers, so nothing is retained or released. Clearing other's
  // raw storage keeps its destructor from releasing them a second time.
  Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
  ~Vector() { clear(); }

  Vector& operator=(const Vector& other)
  {
    if (this != &other) {
      // The copy retains the incoming objects before the old ones are released, so an object
      // present in both vectors does not drop to zero in between. The old references go when copy
      // is destroyed at the end of the block.
      Vector copy(other);
      swap(copy);
    }
    return *this;
  }
  Vector& operator=(Vector&& other) noexcept
  {
    if (this != &other) {
      // Gives up this vector's own references; the swap then leaves other with the empty storage.
      clear();
      _data.swap(other._data);
    }
    return *this;
  }

  // Writing through a mutable iterator changes the pointer without retaining the new object or
  // releasing the old one; replace() does both.
  iterator begin() { return _data.begin(); }
  const_iterator begin() const { return _data.begin(); }
  iterator end() { return _data.end(); }
  const_iterator end() const { return _data.end(); }
  const_iterator cbegin() const { return _data.cbegin(); }
  const_iterator cend() const { return _data.cend(); }
  reverse_iterator rbegin() { return _data.rbegin(); }
  const_reverse_iterator rbegin() const { return _data.rbegin(); }
  reverse_iterator rend() { return _data.rend(); }
  const_reverse_iterator rend() const { return _data.rend(); }

  void reserve(ssize_t n) { _data.reserve(static_cast<size_t>(n)); }
  ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
  ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
  bool empty() const { return _data.empty(); }
  ssize_t max_size() const { return static_cast<ssize_t>(_data.max_size()); }

  // Index of the first occurrence, or -1.
  ssize_t getIndex(T object) const
  {
    auto it = std::find(_data.begin(), _data.end(), object);
    return it == _data.end() ? -1 : static_cast<ssize_t>(it - _data.begin());
  }
  const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
  iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }

  T at(ssize_t index) const
  {
    CCASSERT(index >= 0 && index < size(), "index out of range in Vector::at");
    return _data[static_cast<size_t>(index)];
  }
  T front() const { return _data.front(); }
  T back() const { return _data.back(); }
  // nullptr when empty.
  T getRandomObject() const
  {
    // Guards the range below, which would otherwise run from 0 to -1.
    if (_data.empty()) return nullptr;
    return _data[static_cast<size_t>(cocos2d::random<ssize_t>(0, size() - 1))];
  }
  bool contains(T object) const { return find(object) != _data.end(); }
  bool equals(const Vector& other) const { return _data == other._data; }

  void pushBack(T object)
  {
    CCASSERT(object != nullptr, "Vector does not hold nullptr");
    _data.push_back(object);
    retainObject(object);
  }
  void pushBack(const Vector& other)
  {
    for (T object : other._data) pushBack(object);
  }
  void insert(ssize_t index, T object)
  {
    CCASSERT(object != nullptr, "Vector does not hold nullptr");
    CCASSERT(index >= 0 && index <= size(), "index out of range in Vector::insert");
    _data.insert(_data.begin() + index, object);
    retainObject(object);
  }

  void popBack()
  {
    CCASSERT(!_data.empty(), "popBack on an empty Vector");
    T last = _data.back();
    // The slot goes before the release, so a destructor run by release() finds the vector already
    // without this element.
    _data.pop_back();
    last->release();
  }
  // Removes the first occurrence, or every occurrence when removeAll.
  void eraseObject(T object, bool removeAll = false)
  {
    if (removeAll) {
      for (auto it = _data.begin(); it != _data.end();) {
        if (*it == object) {
          // erase() hands back the position after the removed slot, so advancing here as well
          // would skip an element: in A, A, B the second A would survive.
          it = erase(it);
        } else {
          ++it;
        }
      }
    } else {
      auto it = find(object);
      if (it != _data.end()) erase(it);
    }
  }
  // Returns the iterator after the removed element.
  iterator erase(iterator position)
  {
    (*position)->release();
    return _data.erase(position);
  }
  iterator erase(iterator first, iterator last)
  {
    for (auto it = first; it != last; ++it) (*it)->release();
    return _data.erase(first, last);
  }
  iterator erase(ssize_t index)
  {
    CCASSERT(index >= 0 && index < size(), "index out of range in Vector::erase");
    return erase(_data.begin() + index);
  }
  void clear()
  {
    // Detach first so destructors that touch this vector see it empty.
    std::vector<T> old;
    old.swap(_data);
    for (T object : old) object->release();
  }

  void swap(T object1, T object2)
  {
    // With duplicates, the first occurrence of each object is exchanged. Counts stay as they are
    // because both objects remain stored.
    ssize_t i1 = getIndex(object1), i2 = getIndex(object2);
    CCASSERT(i1 >= 0 && i2 >= 0, "Vector::swap of objects not in the vector");
    std::swap(_data[static_cast<size_t>(i1)], _data[static_cast<size_t>(i2)]);
  }
  void swap(ssize_t index1, ssize_t index2)
  {
    CCASSERT(index1 >= 0 && index1 < size() && index2 >= 0 && index2 < size(), "index out of range");
    std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
  }
  void swap(Vector& other) noexcept { _data.swap(other._data); }
  void replace(ssize_t index, T object)
  {
    CCASSERT(index >= 0 && index < size(), "index out of range in Vector::replace");
    CCASSERT(object != nullptr, "Vector does not hold nullptr");
    // Retaining first matters when object already sits in this slot: releasing first could destroy
    // it before it is stored again.
    retainObject(object);
    _data[static_cast<size_t>(index)]->release();
    _data[static_cast<size_t>(index)] = object;
  }
  void reverse() { std::reverse(_data.begin(), _data.end()); }
  void shrinkToFit() { _data.shrink_to_fit(); }

 private:
  static void retainObject(T object)
  {
    // The check sits in a member body, so it runs when a retaining method is instantiated, not
    // when Vector<T> is merely named.
    static_assert(std::is_convertible_v<T, Ref*>, "Vector only holds pointers to Ref subclasses");
    object->retain();
  }
  void retainAll()
  {
    for (T object : _data) retainObject(object);
  }

  std::vector<T> _data;
};

NS_CC_END
