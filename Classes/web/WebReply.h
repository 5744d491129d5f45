#pragma once

#include "cocos2d/io/JsonReader.h"

#include <rapidjson/document.h>

#include <string>

// One reply as the handlers see it. "responded" is false when nothing came back (offline, no
// connection, time-out); a reply larger than the configured limit counts as failed. A body whose
// arrays and objects nest deeper than kMaxDepth, or longer than maxBytes, is kept as text but not
// read as JSON.
class WebReply {
 public:
  static constexpr int kMaxDepth = cocos2d::JsonReader::kMaxDepth;

  static WebReply none() { return WebReply(); }
  static WebReply of(bool succeeded, long code, std::string body, size_t maxBytes = cocos2d::JsonReader::kMaxBytes);

  bool responded() const { return _responded; }
  bool succeeded() const { return _succeeded; }
  long code() const { return _code; }
  const std::string& body() const { return _body; }
  // Succeeded with code 200.
  bool isOk() const { return _succeeded && _code == 200; }
  // The body parsed as a JSON object; null when it is not one.
  const rapidjson::Value* object() const { return _document.IsObject() ? &_document : nullptr; }
  // The integer "status" of an object body, or -1 when there is none.
  int status() const;
  // Whether the object body has an integer "status".
  bool hasStatus() const;
  // The "data" member of an object body, or null.
  const rapidjson::Value* data() const;

 private:
  bool _responded = false;
  bool _succeeded = false;
  long _code = 0;
  std::string _body;
  rapidjson::Document _document;
};

// Small readers of JSON members. A member is read only with its expected type: a 32-bit integer,
// a text or a boolean; a member of another type counts as absent and gives the fallback.
namespace web_json {
const rapidjson::Value* member(const rapidjson::Value& object, const char* name);
// The member when it has that type, else null.
const rapidjson::Value* intMember(const rapidjson::Value& object, const char* name);
const rapidjson::Value* textMember(const rapidjson::Value& object, const char* name);
const rapidjson::Value* boolMember(const rapidjson::Value& object, const char* name);
int intOf(const rapidjson::Value& object, const char* name, int fallback = 0);
std::string textOf(const rapidjson::Value& object, const char* name);
bool boolOf(const rapidjson::Value& object, const char* name, bool fallback = false);
}  // namespace web_json
