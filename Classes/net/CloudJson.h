#pragma once

#include "net/CloudPackage.h"

#include <rapidjson/document.h>

#include <string>

// The wire form of the cloud store, shared by the HTTP package and the local store server.
// Requests and replies are JSON objects sent by POST; a refused request answers a status other
// than 200 with {"code": n, "error": text}.
namespace cloud_wire {

constexpr const char* kSignUpPath = "/cloud/signup";
constexpr const char* kLogInPath = "/cloud/login";
constexpr const char* kLogOutPath = "/cloud/logout";
constexpr const char* kFetchPath = "/cloud/fetch";
constexpr const char* kFindPath = "/cloud/find";
constexpr const char* kSavePath = "/cloud/save";
constexpr const char* kSessionHeader = "X-Session-Token";

// Error codes of the store; kNetwork is the package's own for a store it cannot reach.
constexpr int kNetwork = 100;
constexpr int kNotFound = 101;
constexpr int kBadRequest = 107;
constexpr int kUsernameTaken = 202;
constexpr int kNoSession = 206;
constexpr int kWrongPassword = 210;
constexpr int kForbidden = 403;

using Allocator = rapidjson::Document::AllocatorType;

rapidjson::Value valueToJson(const cocos2d::Value& value, Allocator& allocator);
// Strings, numbers and truths; anything else reads as null.
cocos2d::Value valueFromJson(const rapidjson::Value& json);
// Strings and numbers are compared by content, across integer and real numbers.
bool sameValue(const cocos2d::Value& a, const cocos2d::Value& b);

// How much of an object goes: all of it, all with its list items as pointers, or a pointer.
enum class Form { Whole, ListsAsPointers, Pointer };

// {"className", "fields", "lists", "acl"}; a pointer is {"className", "objectId", "pointer": true},
// and an object without data always goes as one.
rapidjson::Value objectToJson(const CloudObject& object, Allocator& allocator, Form form = Form::Whole);
// Made by make(className); a pointer comes back without data. Null when the JSON is no object.
std::shared_ptr<CloudObject> objectFromJson(const rapidjson::Value& json,
                                            const std::function<std::shared_ptr<CloudObject>(const std::string&)>& make);

std::string toText(const rapidjson::Value& json);

}  // namespace cloud_wire
