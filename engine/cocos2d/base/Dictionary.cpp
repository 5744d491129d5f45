/*
 * Stores each entry as a DictElement that sits both in a hash map, for lookup, and in a doubly
 * linked list, for insertion order. The first key stored decides which of the two maps is used,
 * and the other stays empty. Insertions go through storeObject() and single removals through
 * removeObjectForElememt(), which keep map and list in step. The dictionary holds one reference
 * per entry; DictElement itself neither retains nor releases.
 */
#include "cocos2d/base/Dictionary.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Number.h"
#include "cocos2d/base/Random.h"
#include "cocos2d/base/String.h"

NS_CC_BEGIN

__Dictionary* __Dictionary::create()
{
  auto* ret = new (std::nothrow) __Dictionary();
  if (ret) ret->autorelease();
  return ret;
}

__Dictionary* __Dictionary::createWithDictionary(__Dictionary* srcDict)
{
  return srcDict ? srcDict->clone() : create();
}

__Dictionary::~__Dictionary() { removeAllObjects(); }

Ref* __Dictionary::createKeyObject(const DictElement* element) const
{
  if (_keyKind == KeyKind::STRING) return __String::create(element->_strKey);
  return __Integer::create(static_cast<int>(element->_intKey));
}

__Array* __Dictionary::allKeys() { return allKeysForObject(nullptr); }

__Array* __Dictionary::allKeysForObject(Ref* object)
{
  __Array* keys = __Array::createWithCapacity(object ? 0 : count());
  // Walks the list rather than a map, so the keys come out in insertion order. Values are matched
  // by address, and one object stored under several keys yields all of them.
  for (DictElement* e = _head; e; e = e->_next) {
    if (object == nullptr || e->_object == object) keys->addObject(createKeyObject(e));
  }
  return keys;
}

namespace {

template <typename Map, typename Key>
DictElement* findElement(const Map& map, const Key& key)
{
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

const __String* asStringOrEmpty(Ref* object)
{
  // A missing key arrives as nullptr, which the cast passes through, so it ends in the same
  // fallback as a value of another type.
  auto* str = dynamic_cast<__String*>(object);
  return str ? str : __String::create("");
}

}  // namespace

Ref* __Dictionary::objectForKey(const std::string& key)
{
  DictElement* e = findElement(_strElements, key);
  return e ? e->_object : nullptr;
}

Ref* __Dictionary::objectForKey(intptr_t key)
{
  // In a string-keyed dictionary this map is empty, so an integer key simply finds nothing.
  DictElement* e = findElement(_intElements, key);
  return e ? e->_object : nullptr;
}

const __String* __Dictionary::valueForKey(const std::string& key) { return asStringOrEmpty(objectForKey(key)); }

const __String* __Dictionary::valueForKey(intptr_t key) { return asStringOrEmpty(objectForKey(key)); }

bool __Dictionary::acceptKey(KeyKind kind)
{
  // The kind stays fixed even after single removals have emptied the dictionary;
  // removeAllObjects() resets it.
  if (_keyKind == KeyKind::UNKNOWN) _keyKind = kind;
  if (_keyKind == kind) return true;
  log("__Dictionary: refusing a %s key in a dictionary keyed by %s", kind == KeyKind::STRING ? "string" : "integer",
      kind == KeyKind::STRING ? "integers" : "strings");
  return false;
}

template <typename Key>
void __Dictionary::storeObject(Ref* object, const Key& key, std::unordered_map<Key, DictElement*>& elements,
                               KeyKind kind)
{
  if (object == nullptr || !acceptKey(kind)) return;
  DictElement* existing = findElement(elements, key);
  // Storing the same object again changes nothing, so the entry keeps its place in the order.
  if (existing && existing->_object == object) return;
  // Retained before the old entry goes, since releasing the old object may drop the last other
  // reference to the new one.
  object->retain();
  // A replaced entry is removed and appended anew: with keys a, b, c, giving a a new object makes
  // the order b, c, a.
  if (existing) removeObjectForElememt(existing);
  auto* element = new DictElement(key, object);
  elements.emplace(key, element);
  append(element);
}

void __Dictionary::setObject(Ref* object, const std::string& key)
{
  storeObject(object, key, _strElements, KeyKind::STRING);
}

void __Dictionary::setObject(Ref* object, intptr_t key) { storeObject(object, key, _intElements, KeyKind::INT); }

void __Dictionary::removeObjectForKey(const std::string& key)
{
  if (DictElement* e = findElement(_strElements, key)) removeObjectForElememt(e);
}

void __Dictionary::removeObjectForKey(intptr_t key)
{
  if (DictElement* e = findElement(_intElements, key)) removeObjectForElememt(e);
}

void __Dictionary::removeObjectsForKeys(__Array* keyArray)
{
  if (keyArray == nullptr) return;
  // Entries that are neither __String nor __Integer are skipped, and keys of the wrong kind find
  // nothing to remove.
  for (Ref* key : *keyArray) {
    if (auto* str = dynamic_cast<__String*>(key)) {
      removeObjectForKey(str->_string);
    } else if (auto* number = dynamic_cast<__Integer*>(key)) {
      removeObjectForKey(static_cast<intptr_t>(number->getValue()));
    }
  }
}

void __Dictionary::removeObjectForElememt(DictElement* element)
{
  if (element == nullptr) return;
  // The map entry is erased first because the key is read from the element, which
  // unlinkAndDelete() destroys.
  if (_keyKind == KeyKind::STRING) {
    _strElements.erase(element->_strKey);
  } else {
    _intElements.erase(element->_intKey);
  }
  unlinkAndDelete(element);
}

void __Dictionary::removeAllObjects()
{
  DictElement* e = _head;
  // List, maps and key kind are reset before the first release, so a destructor that calls back
  // finds an empty dictionary.
  _head = _tail = nullptr;
  _strElements.clear();
  _intElements.clear();
  _keyKind = KeyKind::UNKNOWN;
  while (e) {
    // Read before the element is deleted.
    DictElement* next = e->_next;
    e->_object->release();
    delete e;
    e = next;
  }
}

Ref* __Dictionary::randomObject()
{
  // count() is unsigned, so with no entries count() - 1 would wrap to a huge number.
  if (_head == nullptr) return nullptr;
  DictElement* e = _head;
  // With three entries the draw is 0 to 2 steps from the head, so the cost grows with the size.
  for (auto steps = random<unsigned int>(0, count() - 1); steps > 0; --steps) e = e->_next;
  return e->_object;
}

__Dictionary* __Dictionary::clone() const
{
  __Dictionary* copy = create();
  // Following the list gives the copy the same order; setObject() retains each object again.
  for (DictElement* e = _head; e; e = e->_next) {
    if (_keyKind == KeyKind::STRING) {
      copy->setObject(e->_object, e->_strKey);
    } else {
      copy->setObject(e->_object, e->_intKey);
    }
  }
  return copy;
}

void __Dictionary::append(DictElement* element)
{
  // In an empty list _tail is null, so the element becomes both head and tail.
  element->_prev = _tail;
  if (_tail) {
    _tail->_next = element;
  } else {
    _head = element;
  }
  _tail = element;
}

void __Dictionary::unlinkAndDelete(DictElement* element)
{
  (element->_prev ? element->_prev->_next : _head) = element->_next;
  (element->_next ? element->_next->_prev : _tail) = element->_prev;
  // Saved because the element is deleted first; the release comes last, when the list is whole
  // again.
  Ref* object = element->_object;
  delete element;
  object->release();
}

NS_CC_END
