/*
 * Turns a response body into a parsed document and reads members from it without trusting their
 * type. of() parses once, and the accessors then look into that document. The web_json helpers
 * build on member(), adding a type check and then a fallback.
 */
#include "web/WebReply.h"

WebReply WebReply::of(bool succeeded, long code, std::string body, size_t maxBytes)
{
  WebReply reply;
  reply._responded = true;
  reply._succeeded = succeeded;
  reply._code = code;
  reply._body = std::move(body);
  // Reads the stored copy, since body has been moved from. The outcome is not kept; object() tells
  // whether an object came out.
  cocos2d::JsonReader::read(reply._body, reply._document, "web reply", maxBytes);
  return reply;
}

int WebReply::status() const
{
  const rapidjson::Value* root = object();
  if (!root) {
    return -1;
  }
  // A body with status -1 and one without a status both give -1; hasStatus() tells them apart.
  const rapidjson::Value* value = web_json::member(*root, "status");
  return value && value->IsInt() ? value->GetInt() : -1;
}

bool WebReply::hasStatus() const
{
  const rapidjson::Value* root = object();
  const rapidjson::Value* value = root ? web_json::member(*root, "status") : nullptr;
  return value && value->IsInt();
}

const rapidjson::Value* WebReply::data() const
{
  const rapidjson::Value* root = object();
  return root ? web_json::member(*root, "data") : nullptr;
}

namespace web_json {

const rapidjson::Value* member(const rapidjson::Value& object, const char* name)
{
  // FindMember requires an object, so other values are turned away first. The pointer returned
  // points into the document and lasts only as long as it. A member holding JSON null is still
  // found.
  if (!object.IsObject()) {
    return nullptr;
  }
  auto found = object.FindMember(name);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

const rapidjson::Value* intMember(const rapidjson::Value& object, const char* name)
{
  const rapidjson::Value* value = member(object, name);
  // 3000000000, 5.0 and "5" all fail this test, so intOf() gives its fallback for them.
  return value && value->IsInt() ? value : nullptr;
}

const rapidjson::Value* textMember(const rapidjson::Value& object, const char* name)
{
  const rapidjson::Value* value = member(object, name);
  return value && value->IsString() ? value : nullptr;
}

const rapidjson::Value* boolMember(const rapidjson::Value& object, const char* name)
{
  const rapidjson::Value* value = member(object, name);
  return value && value->IsBool() ? value : nullptr;
}

int intOf(const rapidjson::Value& object, const char* name, int fallback)
{
  const rapidjson::Value* value = intMember(object, name);
  return value ? value->GetInt() : fallback;
}

std::string textOf(const rapidjson::Value& object, const char* name)
{
  const rapidjson::Value* value = textMember(object, name);
  // The explicit length keeps a text with an embedded zero character whole.
  return value ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

bool boolOf(const rapidjson::Value& object, const char* name, bool fallback)
{
  const rapidjson::Value* value = boolMember(object, name);
  return value ? value->GetBool() : fallback;
}

}  // namespace web_json
