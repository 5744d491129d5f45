#include "CloudStoreServer.h"

#include "Listen.h"
#include "net/CloudJson.h"

#include "cocos2d/io/JsonReader.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>

namespace services {

namespace {

constexpr int kHashRounds = 20000;
constexpr int kSaltBytes = 16;
constexpr int kTokenBytes = 24;
constexpr const char* kUserClass = "_User";

std::string hex(const unsigned char* bytes, std::size_t size)
{
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

std::string randomHex(int bytes)
{
  std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
  if (RAND_bytes(buffer.data(), bytes) != 1) return {};
  return hex(buffer.data(), buffer.size());
}

std::string passwordHash(const std::string& password, const std::string& salt)
{
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), kHashRounds, EVP_sha256(), sizeof out, out) != 1) {
    return {};
  }
  return hex(out, sizeof out);
}

std::string stringMember(const rapidjson::Value& json, const char* key)
{
  if (!json.IsObject()) return {};
  auto found = json.FindMember(key);
  return found != json.MemberEnd() && found->value.IsString() ? std::string(found->value.GetString(), found->value.GetStringLength())
                                                              : std::string();
}

std::vector<std::string> stringList(const rapidjson::Value& json, const char* key)
{
  std::vector<std::string> list;
  if (!json.IsObject()) return list;
  auto found = json.FindMember(key);
  if (found == json.MemberEnd() || !found->value.IsArray()) return list;
  for (const auto& item : found->value.GetArray()) {
    if (item.IsString()) list.emplace_back(item.GetString(), item.GetStringLength());
  }
  return list;
}

std::string refusal(int code, const std::string& message)
{
  rapidjson::Document json(rapidjson::kObjectType);
  auto& allocator = json.GetAllocator();
  json.AddMember("code", code, allocator);
  json.AddMember("error", rapidjson::Value(message.c_str(), allocator), allocator);
  return cloud_wire::toText(json);
}

std::shared_ptr<CloudObject> copyOf(const CloudObject& object)
{
  auto copy = std::make_shared<CloudObject>(object.getClassName());
  for (const auto& [key, value] : object.fields()) copy->set(key, value);
  for (const auto& [key, items] : object.lists()) copy->setList(key, items);
  copy->setAccess(object.isPublicRead(), object.getWriter());
  return copy;
}

bool parseObjectBody(const std::string& body, rapidjson::Document& json)
{
  return cocos2d::JsonReader::readObject(body, json, "cloud store request") == cocos2d::JsonReader::Result::Read;
}

}  // namespace

CloudStoreServer::CloudStoreServer()
{
  for (const char* path : {cloud_wire::kSignUpPath, cloud_wire::kLogInPath, cloud_wire::kLogOutPath, cloud_wire::kFetchPath,
                           cloud_wire::kFindPath, cloud_wire::kSavePath}) {
    const std::string route = path;
    _server.Post(route, [this, route](const httplib::Request& request, httplib::Response& response) { handle(route, request, response); });
  }
}

CloudStoreServer::~CloudStoreServer() { stop(); }

bool CloudStoreServer::start(const std::string& host, int port)
{
  _host = host;
  _port = listenInBackground(_server, host, port, _thread);
  return _port >= 0;
}

void CloudStoreServer::stop()
{
  _server.stop();
  if (_thread.joinable()) _thread.join();
}

std::vector<CloudStoreServer::Seen> CloudStoreServer::requests() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _seen;
}

std::vector<CloudStoreServer::Seen> CloudStoreServer::requestsTo(const std::string& path) const
{
  std::vector<Seen> matching;
  for (const Seen& seen : requests()) {
    if (seen.path == path) matching.push_back(seen);
  }
  return matching;
}

std::shared_ptr<CloudObject> CloudStoreServer::stored(const std::string& objectId) const
{
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _objects.find(objectId);
  return found == _objects.end() ? nullptr : copyOf(*found->second);
}

std::string CloudStoreServer::objectIdOfUser(const std::string& username) const
{
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _accounts.find(username);
  return found == _accounts.end() ? std::string() : found->second.objectId;
}

void CloudStoreServer::handle(const std::string& path, const httplib::Request& request, httplib::Response& response)
{
  const std::string session = request.get_header_value(cloud_wire::kSessionHeader);
  Answer answer;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _seen.push_back({path, request.body, session});
    auto user = _sessions.find(session);
    const std::string caller = session.empty() || user == _sessions.end() ? std::string() : user->second;
    if (path == cloud_wire::kSignUpPath) {
      answer = signUp(request.body);
    } else if (path == cloud_wire::kLogInPath) {
      answer = logIn(request.body);
    } else if (path == cloud_wire::kLogOutPath) {
      answer = logOut(session);
    } else if (path == cloud_wire::kFetchPath) {
      answer = fetch(request.body, caller);
    } else if (path == cloud_wire::kFindPath) {
      answer = find(request.body, caller);
    } else {
      answer = save(request.body, caller);
    }
  }
  response.status = answer.status;
  response.set_content(answer.body, "application/json");
}

std::string CloudStoreServer::newObjectId()
{
  char id[16];
  std::snprintf(id, sizeof id, "c%08d", ++_nextId);
  return id;
}

std::string CloudStoreServer::newSession(const std::string& objectId)
{
  std::string token = randomHex(kTokenBytes);
  _sessions[token] = objectId;
  return token;
}

bool CloudStoreServer::readable(const CloudObject& object, const std::string& reader) const
{
  return object.isPublicRead() || (!reader.empty() && object.getWriter() == reader);
}

std::shared_ptr<CloudObject> CloudStoreServer::withLists(const CloudObject& object, const std::vector<std::string>& keys) const
{
  std::shared_ptr<CloudObject> copy = copyOf(object);
  for (const auto& [key, items] : object.lists()) {
    bool wanted = keys.empty();
    for (const std::string& one : keys) wanted = wanted || one == key;
    if (!wanted) continue;
    CloudObject::List filled;
    for (const auto& item : items) {
      auto found = item ? _objects.find(item->text("objectId")) : _objects.end();
      if (found != _objects.end()) filled.push_back(copyOf(*found->second));
    }
    copy->setList(key, std::move(filled));
  }
  return copy;
}

CloudStoreServer::Answer CloudStoreServer::signUp(const std::string& body)
{
  rapidjson::Document json;
  if (!parseObjectBody(body, json)) return {400, refusal(cloud_wire::kBadRequest, "not a JSON object")};
  const std::string username = stringMember(json, "username");
  const std::string password = stringMember(json, "password");
  if (username.empty() || password.empty()) return {400, refusal(cloud_wire::kBadRequest, "a user name and a password are needed")};
  if (_accounts.count(username)) return {400, refusal(cloud_wire::kUsernameTaken, "the user name is taken")};

  auto user = std::make_shared<CloudObject>(kUserClass);
  auto fields = json.FindMember("fields");
  if (fields != json.MemberEnd() && fields->value.IsObject()) {
    for (const auto& field : fields->value.GetObject()) {
      user->set(std::string(field.name.GetString(), field.name.GetStringLength()), cloud_wire::valueFromJson(field.value));
    }
  }
  const std::string objectId = newObjectId();
  user->set("objectId", cocos2d::Value(objectId));
  user->set("username", cocos2d::Value(username));
  user->setAccess(true, objectId);
  _objects[objectId] = user;
  Account account{objectId, randomHex(kSaltBytes), {}};
  account.hash = passwordHash(password, account.salt);
  _accounts[username] = account;

  rapidjson::Document reply(rapidjson::kObjectType);
  auto& allocator = reply.GetAllocator();
  reply.AddMember("objectId", rapidjson::Value(objectId.c_str(), allocator), allocator);
  reply.AddMember("sessionToken", rapidjson::Value(newSession(objectId).c_str(), allocator), allocator);
  return {200, cloud_wire::toText(reply)};
}

CloudStoreServer::Answer CloudStoreServer::logIn(const std::string& body)
{
  rapidjson::Document json;
  if (!parseObjectBody(body, json)) return {400, refusal(cloud_wire::kBadRequest, "not a JSON object")};
  auto account = _accounts.find(stringMember(json, "username"));
  const std::string hash = account == _accounts.end() ? std::string() : passwordHash(stringMember(json, "password"), account->second.salt);
  if (account == _accounts.end() || hash.size() != account->second.hash.size() ||
      CRYPTO_memcmp(hash.data(), account->second.hash.data(), hash.size()) != 0) {
    return {401, refusal(cloud_wire::kWrongPassword, "the user name or the password is wrong")};
  }
  const std::string objectId = account->second.objectId;
  rapidjson::Document reply(rapidjson::kObjectType);
  auto& allocator = reply.GetAllocator();
  reply.AddMember("object", cloud_wire::objectToJson(*_objects.at(objectId), allocator), allocator);
  reply.AddMember("sessionToken", rapidjson::Value(newSession(objectId).c_str(), allocator), allocator);
  return {200, cloud_wire::toText(reply)};
}

CloudStoreServer::Answer CloudStoreServer::logOut(const std::string& session)
{
  _sessions.erase(session);
  return {200, "{}"};
}

CloudStoreServer::Answer CloudStoreServer::fetch(const std::string& body, const std::string& reader)
{
  rapidjson::Document json;
  if (!parseObjectBody(body, json)) return {400, refusal(cloud_wire::kBadRequest, "not a JSON object")};
  auto found = _objects.find(stringMember(json, "objectId"));
  if (found == _objects.end() || found->second->getClassName() != stringMember(json, "className") || !readable(*found->second, reader)) {
    return {404, refusal(cloud_wire::kNotFound, "no such object")};
  }
  const std::vector<std::string> keys = stringList(json, "keys");
  std::shared_ptr<CloudObject> answer = withLists(*found->second, keys);
  rapidjson::Document reply(rapidjson::kObjectType);
  auto& allocator = reply.GetAllocator();
  reply.AddMember("object", cloud_wire::objectToJson(*answer, allocator), allocator);
  return {200, cloud_wire::toText(reply)};
}

CloudStoreServer::Answer CloudStoreServer::find(const std::string& body, const std::string& reader)
{
  rapidjson::Document json;
  if (!parseObjectBody(body, json)) return {400, refusal(cloud_wire::kBadRequest, "not a JSON object")};
  const std::string className = stringMember(json, "className");
  const std::vector<std::string> includes = stringList(json, "includes");
  auto matches = [&json](const CloudObject& object) {
    auto equal = json.FindMember("equalTo");
    if (equal != json.MemberEnd() && equal->value.IsObject()) {
      for (const auto& condition : equal->value.GetObject()) {
        const std::string key(condition.name.GetString(), condition.name.GetStringLength());
        if (!cloud_wire::sameValue(object.get(key), cloud_wire::valueFromJson(condition.value))) return false;
      }
    }
    auto contained = json.FindMember("containedIn");
    if (contained != json.MemberEnd() && contained->value.IsObject()) {
      for (const auto& condition : contained->value.GetObject()) {
        const std::string key(condition.name.GetString(), condition.name.GetStringLength());
        bool any = false;
        if (condition.value.IsArray()) {
          for (const auto& value : condition.value.GetArray()) any = any || cloud_wire::sameValue(object.get(key), cloud_wire::valueFromJson(value));
        }
        if (!any) return false;
      }
    }
    return true;
  };
  rapidjson::Document reply(rapidjson::kObjectType);
  auto& allocator = reply.GetAllocator();
  rapidjson::Value results(rapidjson::kArrayType);
  for (const auto& [id, object] : _objects) {
    if (object->getClassName() != className || !readable(*object, reader) || !matches(*object)) continue;
    // Lists that are not included go as pointers.
    std::shared_ptr<CloudObject> answer = includes.empty() ? copyOf(*object) : withLists(*object, includes);
    results.PushBack(cloud_wire::objectToJson(*answer, allocator), allocator);
  }
  reply.AddMember("results", results, allocator);
  return {200, cloud_wire::toText(reply)};
}

CloudStoreServer::Answer CloudStoreServer::save(const std::string& body, const std::string& writer)
{
  if (writer.empty()) return {401, refusal(cloud_wire::kNoSession, "log in first")};
  rapidjson::Document json;
  if (!parseObjectBody(body, json)) return {400, refusal(cloud_wire::kBadRequest, "not a JSON object")};
  auto list = json.FindMember("objects");
  if (list == json.MemberEnd() || !list->value.IsArray()) return {400, refusal(cloud_wire::kBadRequest, "no objects")};

  // Every object is checked before any is written: a refused save changes nothing.
  CloudObject::List incoming;
  for (const auto& item : list->value.GetArray()) {
    auto object = cloud_wire::objectFromJson(item, {});
    if (!object || !object->isDataAvailable() || object->getClassName().empty()) {
      return {400, refusal(cloud_wire::kBadRequest, "an object to save is missing its fields")};
    }
    const std::string id = object->text("objectId");
    if (id.empty()) {
      if (object->getClassName() == kUserClass) return {403, refusal(cloud_wire::kForbidden, "users are made by signing up")};
    } else {
      auto found = _objects.find(id);
      if (found == _objects.end() || found->second->getClassName() != object->getClassName()) {
        return {404, refusal(cloud_wire::kNotFound, "no such object")};
      }
      const bool mayWrite = object->getClassName() == kUserClass ? id == writer : found->second->getWriter() == writer;
      if (!mayWrite) return {403, refusal(cloud_wire::kForbidden, "the object is not yours to write")};
    }
    for (const auto& [key, items] : object->lists()) {
      for (const auto& pointer : items) {
        if (!pointer || !_objects.count(pointer->text("objectId"))) {
          return {400, refusal(cloud_wire::kBadRequest, "the list \"" + key + "\" holds an unsaved object")};
        }
      }
    }
    incoming.push_back(std::move(object));
  }

  rapidjson::Document reply(rapidjson::kObjectType);
  auto& allocator = reply.GetAllocator();
  rapidjson::Value saved(rapidjson::kArrayType);
  for (const auto& object : incoming) {
    std::string id = object->text("objectId");
    std::shared_ptr<CloudObject> target;
    if (id.empty()) {
      id = newObjectId();
      target = std::make_shared<CloudObject>(object->getClassName());
      target->setAccess(object->isPublicRead(), writer);
      _objects[id] = target;
    } else {
      target = _objects.at(id);
      // Only the writer gets here; the user's own object keeps the user as its one writer.
      target->setAccess(object->isPublicRead(), object->getClassName() == kUserClass ? id : writer);
    }
    const std::string username = target->text("username");
    for (const auto& [key, value] : object->fields()) target->set(key, value);
    for (const auto& [key, items] : object->lists()) target->setList(key, items);
    target->set("objectId", cocos2d::Value(id));
    if (object->getClassName() == kUserClass) target->set("username", cocos2d::Value(username));  // fixed at sign-up
    std::shared_ptr<CloudObject> answer = copyOf(*target);
    saved.PushBack(cloud_wire::objectToJson(*answer, allocator), allocator);
  }
  reply.AddMember("objects", saved, allocator);
  return {200, cloud_wire::toText(reply)};
}

}  // namespace services
