/*
 * Wraps an unordered_map so that each entry owns one reference to its value: insert() and copying
 * retain, while erase(), clear() and the destructor release. An object stored under two keys is
 * therefore held twice. Lookups return plain pointers without a further retain, so a caller that
 * keeps one past the entry's removal must retain it.
 */
#pragma once

#include "cocos2d/base/Random.h"
#include "cocos2d/base/Ref.h"

#include <type_traits>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

NS_CC_BEGIN

// An unordered map from keys to Ref-derived pointers that holds one reference to each stored value.
template <class K, class V>
class Map {
  using RefMap = std::unordered_map<K, V>;

 public:
  using iterator = typename RefMap::iterator;
  using const_iterator = typename RefMap::const_iterator;

  Map() = default;
  explicit Map(ssize_t capacity) { reserve(capacity); }
  Map(const Map& other) : _data(other._data) { retainAll(); }
  // The references move along with the entries, so no counts change. The clear() makes sure the
  // source is empty and cannot release them too.
  Map(Map&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
  ~Map() { clear(); }

  Map& operator=(const Map& other)
  {
    if (this != &other) {
      // The copy retains the new values before the swap; the old ones are released when it goes
      // out of scope.
      Map copy(other);
      _data.swap(copy._data);
    }
    return *this;
  }
  Map& operator=(Map&& other) noexcept
  {
    if (this != &other) {
      clear();
      _data.swap(other._data);
    }
    return *this;
  }

  iterator begin() { return _data.begin(); }
  const_iterator begin() const { return _data.begin(); }
  iterator end() { return _data.end(); }
  const_iterator end() const { return _data.end(); }
  const_iterator cbegin() const { return _data.cbegin(); }
  const_iterator cend() const { return _data.cend(); }

  void reserve(ssize_t capacity) { _data.reserve(static_cast<size_t>(capacity)); }
  ssize_t bucketCount() const { return static_cast<ssize_t>(_data.bucket_count()); }
  ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
  bool empty() const { return _data.empty(); }

  std::vector<K> keys() const
  {
    std::vector<K> result;
    result.reserve(_data.size());
    for (const auto& entry : _data) result.push_back(entry.first);
    return result;
  }
  // Every key whose value is object.
  std::vector<K> keys(V object) const
  {
    std::vector<K> result;
    for (const auto& entry : _data) {
      if (entry.second == object) result.push_back(entry.first);
    }
    return result;
  }

  // nullptr when the key is missing.
  V at(const K& key) const
  {
    auto it = _data.find(key);
    return it == _data.end() ? nullptr : it->second;
  }
  const_iterator find(const K& key) const { return _data.find(key); }
  iterator find(const K& key) { return _data.find(key); }
  bool contains(const K& key) const { return _data.find(key) != _data.end(); }

  // Replaces (and releases) any value already stored under key.
  void insert(const K& key, V object)
  {
    CCASSERT(object != nullptr, "Map does not hold nullptr");
    static_assert(std::is_convertible_v<V, Ref*>, "Map only holds pointers to Ref subclasses");
    // Retained before the old value is released, so storing the same object under its key again
    // takes its count from 1 to 2 and back, not to 0.
    object->retain();
    auto it = _data.find(key);
    if (it != _data.end()) {
      V old = it->second;
      it->second = object;
      old->release();
    } else {
      _data.emplace(key, object);
    }
  }

  iterator erase(const_iterator position)
  {
    // Read before the erase, which invalidates the iterator. The release comes last, so a
    // destructor that looks at the map no longer finds the entry.
    V object = position->second;
    auto next = _data.erase(position);
    object->release();
    return next;
  }
  // Number of values removed (0 or 1).
  size_t erase(const K& key)
  {
    auto it = _data.find(key);
    if (it == _data.end()) return 0;
    erase(const_iterator(it));
    return 1;
  }
  void erase(const std::vector<K>& keys)
  {
    for (const K& key : keys) erase(key);
  }
  void clear()
  {
    // The entries move to a local map first, so a destructor that touches this map finds it empty
    // and cannot disturb the loop.
    RefMap old;
    old.swap(_data);
    for (auto& entry : old) entry.second->release();
  }

  // nullptr when empty.
  V getRandomObject() const
  {
    if (_data.empty()) return nullptr;
    auto it = _data.begin();
    // Walks entry by entry, so the cost grows with the map's size.
    std::advance(it, cocos2d::random<ssize_t>(0, size() - 1));
    return it->second;
  }

 private:
  void retainAll()
  {
    for (auto& entry : _data) entry.second->retain();
  }

  RefMap _data;
};

NS_CC_END
