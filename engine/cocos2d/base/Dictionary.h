#pragma once

#include "cocos2d/base/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>

NS_CC_BEGIN

class __Array;
class __String;
class __Dictionary;

// One key/value entry of a __Dictionary.
class DictElement {
 public:
  // "" for an integer-keyed dictionary.
  const char* getStrKey() const { return _strKey.c_str(); }
  // 0 for a string-keyed dictionary.
  intptr_t getIntKey() const { return _intKey; }
  Ref* getObject() const { return _object; }
  // The next entry in insertion order, or nullptr.
  DictElement* getNext() const { return _next; }

 private:
  friend class __Dictionary;
  DictElement(const std::string& key, Ref* object) : _strKey(key), _object(object) {}
  DictElement(intptr_t key, Ref* object) : _intKey(key), _object(object) {}

  std::string _strKey;
  intptr_t _intKey = 0;
  Ref* _object;
  DictElement* _prev = nullptr;
  DictElement* _next = nullptr;
};

// A Ref-holding dictionary keyed either by strings or by integers (fixed by the first key used).
// Iteration (CCDICT_FOREACH, allKeys) follows insertion order.
class __Dictionary : public Ref {
 public:
  static __Dictionary* create();
  // A shallow copy: the same objects, retained again.
  static __Dictionary* createWithDictionary(__Dictionary* srcDict);
  // Reads a plist: nested dicts become __Dictionary, arrays __Array, scalars __String. A missing or
  // malformed file (logged by FileUtils) gives an empty dictionary, as stock.
  static __Dictionary* createWithContentsOfFile(const char* fileName);

  ~__Dictionary() override;

  bool init() { return true; }
  // Writes a plist; __Integer/__Float/__Double/__Bool become numbers and booleans, integer keys decimal text.
  bool writeToFile(const char* fullPath);

  unsigned int count() const { return static_cast<unsigned int>(_strElements.size() + _intElements.size()); }
  // __String keys or __Integer keys, in insertion order; an empty array for an empty dictionary.
  __Array* allKeys();
  // Keys whose value is object (every key when object is nullptr).
  __Array* allKeysForObject(Ref* object);

  // nullptr when missing or when the key kind does not match the dictionary's.
  Ref* objectForKey(const std::string& key);
  Ref* objectForKey(intptr_t key);
  // The value when it is a __String, otherwise an empty (autoreleased) __String.
  const __String* valueForKey(const std::string& key);
  const __String* valueForKey(intptr_t key);

  // Replaces any object under the same key. A key of the other kind is refused with a log line.
  void setObject(Ref* object, const std::string& key);
  void setObject(Ref* object, intptr_t key);
  void removeObjectForKey(const std::string& key);
  void removeObjectForKey(intptr_t key);
  // Keys given as __String or __Integer.
  void removeObjectsForKeys(__Array* keyArray);
  void removeObjectForElememt(DictElement* element);
  // Also forgets the key kind.
  void removeAllObjects();

  Ref* randomObject();
  __Dictionary* clone() const;

  DictElement* getFirstElement() const { return _head; }

 private:
  enum class KeyKind { UNKNOWN, STRING, INT };

  bool acceptKey(KeyKind kind);
  template <typename Key>
  void storeObject(Ref* object, const Key& key, std::unordered_map<Key, DictElement*>& elements, KeyKind kind);
  Ref* createKeyObject(const DictElement* element) const;
  void append(DictElement* element);
  void unlinkAndDelete(DictElement* element);

  KeyKind _keyKind = KeyKind::UNKNOWN;
  std::unordered_map<std::string, DictElement*> _strElements;
  std::unordered_map<intptr_t, DictElement*> _intElements;
  DictElement* _head = nullptr;
  DictElement* _tail = nullptr;
};

// Visits each entry in insertion order, assigning it to __el__ (a DictElement* variable). The body may
// remove the current entry.
#define CCDICT_FOREACH(__dict__, __el__)                                                              \
  if (cocos2d::__Dictionary* __ccdict__ = (__dict__))                                                  \
    for (cocos2d::DictElement *__cccur__ = __ccdict__->getFirstElement(),                              \
                              *__ccnext__ = __cccur__ ? __cccur__->getNext() : nullptr;                \
         ((__el__) = __cccur__) != nullptr;                                                            \
         __cccur__ = __ccnext__, __ccnext__ = __cccur__ ? __cccur__->getNext() : nullptr)

NS_CC_END
