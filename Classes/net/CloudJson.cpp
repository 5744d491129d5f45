/*
 * Converts cloud objects and their field values to rapidjson trees and back, and prints such a
 * tree as text. objectToJson writes either a full object, with fields, lists and access rights, or
 * a short pointer of class name and objectId; objectFromJson reads both and marks the object made
 * from a pointer as having no data. Both call themselves for the objects in lists. The reader
 * falls back to defaults where members are missing or of the wrong type.
 */
#include "net/CloudJson.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace cloud_wire {

namespace {

bool isNumber(const cocos2d::Value& value)
{
  switch (value.getType()) {
    case cocos2d::Value::Type::BYTE:
    case cocos2d::Value::Type::INTEGER:
    case cocos2d::Value::Type::FLOAT:
    case cocos2d::Value::Type::DOUBLE:
      return true;
    default:
      return false;
  }
}

rapidjson::Value textOf(const std::string& text, Allocator& allocator)
{
  // This constructor copies the characters into the allocator, so callers may pass temporaries;
  // the explicit length keeps zero bytes inside the text.
  return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

std::string stringMember(const rapidjson::Value& json, const char* key)
{
  // FindMember may be called on a JSON object only, so other kinds leave here with an empty text.
  if (!json.IsObject()) return {};
  auto found = json.FindMember(key);
  return found != json.MemberEnd() && found->value.IsString() ? std::string(found->value.GetString(), found->value.GetStringLength())
                                                              : std::string();
}

}  // namespace

rapidjson::Value valueToJson(const cocos2d::Value& value, Allocator& allocator)
{
  switch (value.getType()) {
    case cocos2d::Value::Type::BYTE:
    case cocos2d::Value::Type::INTEGER:
      return rapidjson::Value(value.asInt());
    case cocos2d::Value::Type::FLOAT:
    case cocos2d::Value::Type::DOUBLE:
      return rapidjson::Value(value.asDouble());
    case cocos2d::Value::Type::BOOLEAN:
      return rapidjson::Value(value.asBool());
    case cocos2d::Value::Type::STRING:
      return textOf(value.asString(), allocator);
    default:
      // Vectors, maps and empty values have no form here; they are written as null and come back
      // as an empty Value.
      return rapidjson::Value(rapidjson::kNullType);
  }
}

cocos2d::Value valueFromJson(const rapidjson::Value& json)
{
  if (json.IsString()) return cocos2d::Value(std::string(json.GetString(), json.GetStringLength()));
  if (json.IsBool()) return cocos2d::Value(json.GetBool());
  // IsNumber is true for integers as well, so IsInt goes first: 7 stays an integer, while 7.5 and
  // 3000000000, too large for an int, become doubles.
  if (json.IsInt()) return cocos2d::Value(json.GetInt());
  if (json.IsNumber()) return cocos2d::Value(json.GetDouble());
  return cocos2d::Value();
}

bool sameValue(const cocos2d::Value& a, const cocos2d::Value& b)
{
  // Numbers are compared across types because a trip through JSON turns BYTE into INTEGER and
  // FLOAT into DOUBLE; integer 3 equals double 3.0.
  if (isNumber(a) && isNumber(b)) return a.asDouble() == b.asDouble();
  if (a.getType() != b.getType()) return false;
  switch (a.getType()) {
    case cocos2d::Value::Type::STRING:
      return a.asString() == b.asString();
    case cocos2d::Value::Type::BOOLEAN:
      return a.asBool() == b.asBool();
    default:
      // Two empty values end here too and count as different.
      return false;
  }
}

rapidjson::Value objectToJson(const CloudObject& object, Allocator& allocator, Form form)
{
  rapidjson::Value json(rapidjson::kObjectType);
  json.AddMember("className", textOf(object.getClassName(), allocator), allocator);
  // An object without data becomes a pointer whatever the form, so that its absent fields are not
  // read back as real, empty ones.
  if (form == Form::Pointer || !object.isDataAvailable()) {
    json.AddMember("objectId", textOf(object.text("objectId"), allocator), allocator);
    json.AddMember("pointer", true, allocator);
    return json;
  }
  rapidjson::Value fields(rapidjson::kObjectType);
  for (const auto& [key, value] : object.fields()) fields.AddMember(textOf(key, allocator), valueToJson(value, allocator), allocator);
  // AddMember takes over the contents and leaves fields null, so the object must be filled before
  // this line; the same goes for the lists and the acl below.
  json.AddMember("fields", fields, allocator);
  rapidjson::Value lists(rapidjson::kObjectType);
  for (const auto& [key, items] : object.lists()) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& item : items) {
      // Form::Whole is passed on through the lists, so an object's lists must not lead back to it;
      // the other forms write the items as pointers. Null items are left out.
      if (item) list.PushBack(objectToJson(*item, allocator, form == Form::Whole ? Form::Whole : Form::Pointer), allocator);
    }
    lists.AddMember(textOf(key, allocator), list, allocator);
  }
  json.AddMember("lists", lists, allocator);
  rapidjson::Value acl(rapidjson::kObjectType);
  acl.AddMember("publicRead", object.isPublicRead(), allocator);
  acl.AddMember("writer", textOf(object.getWriter(), allocator), allocator);
  json.AddMember("acl", acl, allocator);
  return json;
}

std::shared_ptr<CloudObject> objectFromJson(const rapidjson::Value& json,
                                            const std::function<std::shared_ptr<CloudObject>(const std::string&)>& make)
{
  if (!json.IsObject()) return nullptr;
  const std::string className = stringMember(json, "className");
  // make picks the class for a name and may return null to refuse it. The result is then null, and
  // a list holding such an item comes back shorter.
  std::shared_ptr<CloudObject> object = make ? make(className) : std::make_shared<CloudObject>(className);
  if (!object) return nullptr;
  auto pointer = json.FindMember("pointer");
  if (pointer != json.MemberEnd() && pointer->value.IsBool() && pointer->value.GetBool()) {
    object->set("objectId", cocos2d::Value(stringMember(json, "objectId")));
    // Tells users of the object that only its objectId is known; objectToJson will write it as a
    // pointer again.
    object->setDataAvailable(false);
    return object;
  }
  auto fields = json.FindMember("fields");
  if (fields != json.MemberEnd() && fields->value.IsObject()) {
    for (const auto& field : fields->value.GetObject()) {
      object->set(std::string(field.name.GetString(), field.name.GetStringLength()), valueFromJson(field.value));
    }
  }
  auto lists = json.FindMember("lists");
  if (lists != json.MemberEnd() && lists->value.IsObject()) {
    for (const auto& entry : lists->value.GetObject()) {
      CloudObject::List items;
      if (entry.value.IsArray()) {
        for (const auto& item : entry.value.GetArray()) {
          if (auto made = objectFromJson(item, make)) items.push_back(std::move(made));
        }
      }
      // Reached for an entry that is not an array too, which sets an empty list under that name.
      object->setList(std::string(entry.name.GetString(), entry.name.GetStringLength()), std::move(items));
    }
  }
  auto acl = json.FindMember("acl");
  if (acl != json.MemberEnd() && acl->value.IsObject()) {
    auto read = acl->value.FindMember("publicRead");
    // Readable by all unless publicRead is a real false: a missing member or one of another type
    // counts as true. Without an acl object, the access the object was made with stays.
    object->setAccess(read == acl->value.MemberEnd() || !read->value.IsBool() || read->value.GetBool(), stringMember(acl->value, "writer"));
  }
  object->setDataAvailable(true);
  return object;
}

std::string toText(const rapidjson::Value& json)
{
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  json.Accept(writer);
  // Copied out by size, as the buffer ends with this function.
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace cloud_wire
