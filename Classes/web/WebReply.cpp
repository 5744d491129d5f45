#include "web/WebReply.h"

#include <cstdio>

namespace {

// Whether arrays and objects nest deeper than the limit anywhere in the text, strings skipped.
bool nestsDeeperThan(const std::string& text, int limit)
{
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) {
        return true;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

WebReply WebReply::of(bool succeeded, long code, std::string body)
{
  WebReply reply;
  reply._responded = true;
  reply._succeeded = succeeded;
  reply._code = code;
  reply._body = std::move(body);
  if (nestsDeeperThan(reply._body, kMaxDepth)) {
    std::printf("web reply nests deeper than %d, not read\n", kMaxDepth);
    return reply;
  }
  // Iterative, so no body can exhaust the stack while it is read.
  reply._document.Parse<rapidjson::kParseIterativeFlag>(reply._body.c_str(), reply._body.size());
  if (reply._document.HasParseError()) {
    reply._document.SetNull();
  }
  return reply;
}

int WebReply::status() const
{
  const rapidjson::Value* root = object();
  if (!root) {
    return -1;
  }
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
  if (!object.IsObject()) {
    return nullptr;
  }
  auto found = object.FindMember(name);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

int intOf(const rapidjson::Value& object, const char* name, int fallback)
{
  const rapidjson::Value* value = member(object, name);
  if (!value) {
    return fallback;
  }
  if (value->IsInt()) {
    return value->GetInt();
  }
  if (value->IsString()) {
    return std::atoi(value->GetString());
  }
  if (value->IsBool()) {
    return value->GetBool() ? 1 : 0;
  }
  return fallback;
}

std::string textOf(const rapidjson::Value& object, const char* name)
{
  const rapidjson::Value* value = member(object, name);
  if (!value) {
    return {};
  }
  if (value->IsString()) {
    return std::string(value->GetString(), value->GetStringLength());
  }
  if (value->IsInt64()) {
    return std::to_string(value->GetInt64());
  }
  return {};
}

}  // namespace web_json
