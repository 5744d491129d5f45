// The plist-backed members of __Dictionary, converting through FileUtils' ValueMap reader and writer.
#include "cocos2d/base/Array.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/Number.h"
#include "cocos2d/base/String.h"
#include "cocos2d/base/Value.h"
#include "cocos2d/io/FileUtils.h"

#include <string>

NS_CC_BEGIN

namespace {

// Declared ahead because maps, vectors and values convert each other recursively, to whatever
// depth the plist nests.
__Dictionary* dictionaryFromValueMap(const ValueMap& map);

Ref* objectFromValue(const Value& value);

__Array* arrayFromValueVector(const ValueVector& vector)
{
  __Array* array = __Array::createWithCapacity(static_cast<ssize_t>(vector.size()));
  for (const Value& item : vector) array->addObject(objectFromValue(item));
  return array;
}

Ref* objectFromValue(const Value& value)
{
  switch (value.getType()) {
    case Value::Type::MAP: return dictionaryFromValueMap(value.asValueMap());
    case Value::Type::VECTOR: return arrayFromValueVector(value.asValueVector());
    // Every scalar becomes text, so an __Integer written by writeToFile() comes back as a
    // __String.
    default: return __String::create(value.asString());
  }
}

__Dictionary* dictionaryFromValueMap(const ValueMap& map)
{
  __Dictionary* dict = __Dictionary::create();
  // The insertion order of the new dictionary is the order in which the map is walked. Keys are
  // stored as strings, so a dictionary written with integer keys is string-keyed when read back.
  for (const auto& [key, value] : map) dict->setObject(objectFromValue(value), key);
  return dict;
}

ValueMap valueMapFromDictionary(__Dictionary* dict);

// Gives a null Value for nullptr and for types not listed here. Containers are converted by
// recursion, so they must not contain themselves, directly or through others.
Value valueFromObject(Ref* object)
{
  if (auto* d = dynamic_cast<__Dictionary*>(object)) return Value(valueMapFromDictionary(d));
  if (auto* array = dynamic_cast<__Array*>(object)) {
    ValueVector vector;
    // An unsupported item still adds a null Value, so the items after it keep their indices.
    for (Ref* item : *array) vector.push_back(valueFromObject(item));
    return Value(std::move(vector));
  }
  if (auto* s = dynamic_cast<__String*>(object)) return Value(s->_string);
  if (auto* i = dynamic_cast<__Integer*>(object)) return Value(i->getValue());
  if (auto* f = dynamic_cast<__Float*>(object)) return Value(f->getValue());
  if (auto* d = dynamic_cast<__Double*>(object)) return Value(d->getValue());
  if (auto* b = dynamic_cast<__Bool*>(object)) return Value(b->getValue());
  return Value();
}

ValueMap valueMapFromDictionary(__Dictionary* dict)
{
  ValueMap map;
  DictElement* element = nullptr;
  CCDICT_FOREACH(dict, element)
  {
    std::string key = element->getStrKey();
    // Integer-keyed entries have an empty string key, so key 42 is written as "42".
    if (key.empty()) key = std::to_string(element->getIntKey());
    Value value = valueFromObject(element->getObject());
    // Unlike in arrays, an entry whose object has no plist form is left out together with its key.
    if (!value.isNull()) map.emplace(std::move(key), std::move(value));
  }
  return map;
}

}  // namespace

__Dictionary* __Dictionary::createWithContentsOfFile(const char* fileName)
{
  // Answered before FileUtils is asked, as the null path could not be turned into a file name.
  if (fileName == nullptr) return create();
  return dictionaryFromValueMap(FileUtils::getInstance()->getValueMapFromFile(fileName));
}

bool __Dictionary::writeToFile(const char* fullPath)
{
  if (fullPath == nullptr) return false;
  return FileUtils::getInstance()->writeValueMapToFile(valueMapFromDictionary(this), fullPath);
}

NS_CC_END
