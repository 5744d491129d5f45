/*
 * Reads a cloud object's fields and lists so that a missing key never fails: get and list hand
 * back references to shared empty values, and text, number and truth build on get to give an empty
 * string, 0 or false.
 */
#include "net/CloudPackage.h"

const cocos2d::Value& CloudObject::get(const std::string& key) const
{
  auto found = _fields.find(key);
  return found == _fields.end() ? cocos2d::Value::Null : found->second;
}

std::string CloudObject::text(const std::string& key) const
{
  const cocos2d::Value& value = get(key);
  return value.getType() == cocos2d::Value::Type::STRING ? value.asString() : std::string();
}

int CloudObject::number(const std::string& key) const
{
  const cocos2d::Value& value = get(key);
  switch (value.getType()) {
    case cocos2d::Value::Type::BYTE:
    case cocos2d::Value::Type::INTEGER:
    case cocos2d::Value::Type::FLOAT:
    case cocos2d::Value::Type::DOUBLE:
    case cocos2d::Value::Type::BOOLEAN:
      return value.asInt();
    default:
      return 0;
  }
}

bool CloudObject::truth(const std::string& key) const
{
  const cocos2d::Value& value = get(key);
  return value.getType() == cocos2d::Value::Type::NONE ? false : value.asBool();
}

const CloudObject::List& CloudObject::list(const std::string& key) const
{
  // One static empty list backs every missing key, so the returned reference stays valid after the
  // call.
  static const List none;
  auto found = _lists.find(key);
  return found == _lists.end() ? none : found->second;
}

std::shared_ptr<CloudObject> CloudPackage::makeObject(const std::string& className) const
{
  auto found = _factories.find(className);
  // A class without a registered factory still gets a plain CloudObject that carries its name.
  return found == _factories.end() ? std::make_shared<CloudObject>(className) : found->second();
}
