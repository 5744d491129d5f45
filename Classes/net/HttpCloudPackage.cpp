/*
 * Carries out the cloud package's calls as JSON POST requests and turns the replies into objects
 * and errors. Each call to the store builds a request document, hands its text to post and gets a
 * Reply in a handler, which reports to the caller's completion. The current user, session token
 * and find cache live in one State that handlers reach through a weak pointer. signUp and logIn
 * set the session, which later posts send as a header until logOutCurrentUser clears it. Calls
 * with nothing to send or with unusable arguments complete at once, before they return.
 */
#include "net/HttpCloudPackage.h"

#include "net/CloudJson.h"

#include "cocos2d/io/JsonReader.h"
#include "cocos2d/network/HttpClient.h"
#include "cocos2d/network/HttpRequest.h"
#include "cocos2d/network/HttpResponse.h"

#include <chrono>

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;

namespace {

std::string stringMember(const rapidjson::Value& json, const char* key)
{
  if (!json.IsObject()) return {};
  auto found = json.FindMember(key);
  // The stored length is used instead of a terminating zero, so text holding a zero character
  // comes through whole.
  return found != json.MemberEnd() && found->value.IsString() ? std::string(found->value.GetString(), found->value.GetStringLength())
                                                              : std::string();
}

rapidjson::Value textValue(const std::string& text, cloud_wire::Allocator& allocator)
{
  // Passing the allocator makes rapidjson copy the text; callers hand in temporaries, which would
  // otherwise leave the value pointing at freed memory.
  return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

// Copies the fetched keys (all of them when keys is empty) into the object the caller holds.
void mergeInto(CloudObject& object, const CloudObject& fetched, const std::vector<std::string>& keys)
{
  auto wanted = [&keys](const std::string& key) {
    // The object id passes even when it was not asked for.
    if (keys.empty() || key == "objectId") return true;
    for (const std::string& one : keys) {
      if (one == key) return true;
    }
    return false;
  };
  // Merging only sets keys: one that the answer lacks keeps its old value in the caller's object.
  for (const auto& [key, value] : fetched.fields()) {
    if (wanted(key)) object.set(key, value);
  }
  for (const auto& [key, items] : fetched.lists()) {
    if (wanted(key)) object.setList(key, items);
  }
  // Access is taken over only with a full merge; a fetch of chosen keys leaves the object's own
  // access as it was.
  if (keys.empty()) object.setAccess(fetched.isPublicRead(), fetched.getWriter());
}

// Shared by the caller and the reply handler of find. Cancelling does not stop the request; it
// makes the handler drop the reply, which is then not cached either.
class FindTask : public CloudTask {
 public:
  void cancel() override { cancelled = true; }
  bool cancelled = false;
};

}  // namespace

// Owned by the package and held weakly by the handlers, so its end tells a late reply that the
// package is gone.
struct HttpCloudPackage::State {
  struct Cached {
    CloudObject::List results;
    long long storedAt = 0;
  };
  std::shared_ptr<CloudObject> current;
  std::string session;
  std::map<std::string, Cached> cache;  // by the query's wire text
};

struct HttpCloudPackage::Reply {
  bool reached = false;  // the store answered (a refusal included); false: no answer or a server fault
  CloudError error;
  rapidjson::Document body;
};

HttpCloudPackage::HttpCloudPackage(std::string baseUrl, Clock clock)
    : _baseUrl(std::move(baseUrl)), _clock(std::move(clock)), _state(std::make_shared<State>())
{
  while (!_baseUrl.empty() && _baseUrl.back() == '/') _baseUrl.pop_back();
  // The default clock counts seconds on the steady clock, so setting the system time does not
  // change the age of cached results.
  if (!_clock) {
    _clock = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  }
}

HttpCloudPackage::~HttpCloudPackage() = default;

void HttpCloudPackage::post(const char* path, const std::string& body, ReplyHandler handler)
{
  auto* request = new HttpRequest();
  request->setRequestType(HttpRequest::Type::POST);
  request->setUrl(_baseUrl + path);
  std::vector<std::string> headers{"Content-Type: application/json"};
  // The token is read when the request is built, so a later login or logout does not alter a
  // request already sent.
  if (!_state->session.empty()) headers.push_back(std::string(cloud_wire::kSessionHeader) + ": " + _state->session);
  request->setHeaders(std::move(headers));
  request->setRequestData(body.data(), body.size());
  std::weak_ptr<State> state = _state;
  request->setResponseCallback([state, handler](HttpClient*, HttpResponse* response) {
    // Handlers capture this and use it to make objects, so a reply that outlives the package must
    // stop here.
    if (state.expired()) return;
    Reply reply;
    const long code = response ? response->getResponseCode() : 0;
    bool read = false;
    if (code > 0) {
      const std::vector<char>* data = response->getResponseData();
      read = cocos2d::JsonReader::readObject(std::string_view(data->data(), data->size()), reply.body, "cloud store reply") ==
             cocos2d::JsonReader::Result::Read;
    }
    // Three outcomes: status 200 with readable JSON is a success, a readable status below 500 is a
    // refusal by the store, and the rest is kNetwork. A 200 with an unreadable body therefore
    // counts as not reached.
    if (code == 200 && read) {
      reply.reached = true;
    } else if (code > 0 && code < 500 && read) {
      reply.reached = true;
      auto number = reply.body.FindMember("code");
      // A refusal without an integer code is reported as kBadRequest.
      reply.error.code = number != reply.body.MemberEnd() && number->value.IsInt() ? number->value.GetInt() : cloud_wire::kBadRequest;
      reply.error.message = stringMember(reply.body, "error");
    } else {
      reply.error = {cloud_wire::kNetwork, code > 0 ? "the store failed: status " + std::to_string(code) : "the store is not reachable"};
    }
    handler(reply);
  });
  HttpClient::getInstance()->send(request);
  request->release();
}

std::shared_ptr<CloudObject> HttpCloudPackage::currentUser() { return _state->current; }

void HttpCloudPackage::logOutCurrentUser()
{
  // Posted before the session is cleared, since post takes the header from it. The answer is
  // ignored: the user is logged out here at once, whatever the store says.
  if (!_state->session.empty()) post(cloud_wire::kLogOutPath, "{}", [](Reply&) {});
  _state->current = nullptr;
  _state->session.clear();
}

void HttpCloudPackage::clearAllCachedResults() { _state->cache.clear(); }

std::size_t HttpCloudPackage::cachedQueries() const { return _state->cache.size(); }

void HttpCloudPackage::signUp(std::shared_ptr<CloudObject> user, const std::string& password, Saved done)
{
  if (!user) {
    if (done) done(false, {cloud_wire::kBadRequest, "no user"});
    return;
  }
  rapidjson::Document request(rapidjson::kObjectType);
  auto& allocator = request.GetAllocator();
  request.AddMember("username", textValue(user->text("username"), allocator), allocator);
  request.AddMember("password", textValue(password, allocator), allocator);
  rapidjson::Value whole = cloud_wire::objectToJson(*user, allocator, cloud_wire::Form::ListsAsPointers);
  // Only the fields are sent, not the lists or the access. AddMember moves them out of whole,
  // which must not be read for them afterwards.
  request.AddMember("fields", whole["fields"], allocator);
  std::weak_ptr<State> state = _state;
  post(cloud_wire::kSignUpPath, cloud_wire::toText(request), [state, user, done](Reply& reply) {
    if (reply.error) {
      if (done) done(false, reply.error);
      return;
    }
    const std::string objectId = stringMember(reply.body, "objectId");
    user->set("objectId", cocos2d::Value(objectId));
    // The new user is readable by everyone and writable only under its own id, which is known only
    // from this answer.
    user->setAccess(true, objectId);
    if (auto living = state.lock()) {
      living->current = user;
      living->session = stringMember(reply.body, "sessionToken");
    }
    if (done) done(true, {});
  });
}

void HttpCloudPackage::logIn(const std::string& username, const std::string& password, Fetched done)
{
  rapidjson::Document request(rapidjson::kObjectType);
  auto& allocator = request.GetAllocator();
  request.AddMember("username", textValue(username, allocator), allocator);
  request.AddMember("password", textValue(password, allocator), allocator);
  std::weak_ptr<State> state = _state;
  post(cloud_wire::kLogInPath, cloud_wire::toText(request), [this, state, done](Reply& reply) {
    std::shared_ptr<CloudObject> user;
    // The member is checked first because rapidjson's operator[] requires it to exist.
    if (!reply.error && reply.body.HasMember("object")) {
      user = cloud_wire::objectFromJson(reply.body["object"], [this](const std::string& name) { return makeObject(name); });
    }
    if (!user) {
      if (done) done(nullptr, reply.error ? reply.error : CloudError{cloud_wire::kBadRequest, "no user in the answer"});
      return;
    }
    // Reached only with a user in hand, so a failed login leaves the earlier user and session in
    // place.
    if (auto living = state.lock()) {
      living->current = user;
      living->session = stringMember(reply.body, "sessionToken");
    }
    if (done) done(user, {});
  });
}

void HttpCloudPackage::fetchKeys(std::shared_ptr<CloudObject> object, std::vector<std::string> keys, Fetched done)
{
  if (!object || object->text("objectId").empty()) {
    if (done) done(nullptr, {cloud_wire::kNotFound, "the object has no id"});
    return;
  }
  rapidjson::Document request(rapidjson::kObjectType);
  auto& allocator = request.GetAllocator();
  request.AddMember("className", textValue(object->getClassName(), allocator), allocator);
  request.AddMember("objectId", textValue(object->text("objectId"), allocator), allocator);
  rapidjson::Value wanted(rapidjson::kArrayType);
  for (const std::string& key : keys) wanted.PushBack(textValue(key, allocator), allocator);
  request.AddMember("keys", wanted, allocator);
  post(cloud_wire::kFetchPath, cloud_wire::toText(request), [this, object, keys, done](Reply& reply) {
    std::shared_ptr<CloudObject> fetched;
    if (!reply.error && reply.body.HasMember("object")) {
      fetched = cloud_wire::objectFromJson(reply.body["object"], [this](const std::string& name) { return makeObject(name); });
    }
    if (!fetched) {
      if (done) done(nullptr, reply.error ? reply.error : CloudError{cloud_wire::kNotFound, "no object in the answer"});
      return;
    }
    // The result goes into the object the caller passed, so everyone sharing that pointer sees the
    // new values; on failure it stays untouched.
    mergeInto(*object, *fetched, keys);
    // A fetch of chosen keys does not mark the object as available, so a later fetchIfNeeded still
    // gets the rest.
    if (keys.empty()) object->setDataAvailable(true);
    if (done) done(object, {});
  });
}

void HttpCloudPackage::fetchIfNeeded(std::shared_ptr<CloudObject> object, Fetched done)
{
  if (object && object->isDataAvailable()) {
    if (done) done(object, {});
    return;
  }
  // A null object also ends up here and is answered with kNotFound by fetchKeys.
  fetchKeys(std::move(object), {}, std::move(done));
}

std::shared_ptr<CloudTask> HttpCloudPackage::find(const CloudQuery& query, Found done)
{
  rapidjson::Document request(rapidjson::kObjectType);
  auto& allocator = request.GetAllocator();
  request.AddMember("className", textValue(query.className, allocator), allocator);
  rapidjson::Value equalTo(rapidjson::kObjectType);
  for (const auto& [key, value] : query.equalTo) equalTo.AddMember(textValue(key, allocator), cloud_wire::valueToJson(value, allocator), allocator);
  request.AddMember("equalTo", equalTo, allocator);
  rapidjson::Value containedIn(rapidjson::kObjectType);
  for (const auto& [key, values] : query.containedIn) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& value : values) list.PushBack(cloud_wire::valueToJson(value, allocator), allocator);
    containedIn.AddMember(textValue(key, allocator), list, allocator);
  }
  request.AddMember("containedIn", containedIn, allocator);
  rapidjson::Value includes(rapidjson::kArrayType);
  for (const std::string& key : query.includes) includes.PushBack(textValue(key, allocator), allocator);
  request.AddMember("includes", includes, allocator);
  // This text is also the cache key. The same conditions in another order make another entry,
  // while queries that differ only in policy or maximum age share one.
  const std::string text = cloud_wire::toText(request);

  auto task = std::make_shared<FindTask>();
  std::weak_ptr<State> state = _state;
  const bool cached = query.cachePolicy == kNetworkElseCache;
  const long long maxAge = query.maxCacheAge;
  post(cloud_wire::kFindPath, text, [this, state, task, text, cached, maxAge, done](Reply& reply) {
    if (task->cancelled) return;
    auto living = state.lock();
    // A refusal counts as reached, so it goes to the caller as an error and is never covered by a
    // cached result.
    if (!reply.reached) {
      // Network first: a store that does not answer gives the cached result while it is young enough.
      if (living && cached) {
        auto hit = living->cache.find(text);
        // With results stored at 1000 and a maximum age of 60, a failure at 1060 still gets them
        // and one at 1061 gets the error.
        if (hit != living->cache.end() && _clock() - hit->second.storedAt <= maxAge) {
          if (done) done(hit->second.results, {});
          return;
        }
      }
      if (done) done({}, reply.error);
      return;
    }
    CloudObject::List results;
    if (!reply.error) {
      auto found = reply.body.FindMember("results");
      if (found != reply.body.MemberEnd() && found->value.IsArray()) {
        for (const auto& item : found->value.GetArray()) {
          if (auto object = cloud_wire::objectFromJson(item, [this](const std::string& name) { return makeObject(name); })) {
            results.push_back(std::move(object));
          }
        }
      }
      // The cache keeps pointers, not copies: a change made to a returned object shows again when
      // the entry is served.
      if (living && cached) living->cache[text] = {results, _clock()};
    }
    if (done) done(results, reply.error);
  });
  return task;
}

void HttpCloudPackage::saveAll(CloudObject::List objects, Saved done)
{
  if (objects.empty()) {
    if (done) done(true, {});
    return;
  }
  rapidjson::Document request(rapidjson::kObjectType);
  auto& allocator = request.GetAllocator();
  rapidjson::Value list(rapidjson::kArrayType);
  for (const auto& object : objects) {
    // One null object refuses the whole batch before anything is sent.
    if (!object) {
      if (done) done(false, {cloud_wire::kBadRequest, "no object to save"});
      return;
    }
    list.PushBack(cloud_wire::objectToJson(*object, allocator, cloud_wire::Form::ListsAsPointers), allocator);
  }
  request.AddMember("objects", list, allocator);
  post(cloud_wire::kSavePath, cloud_wire::toText(request), [this, objects, done](Reply& reply) {
    if (reply.error) {
      if (done) done(false, reply.error);
      return;
    }
    auto saved = reply.body.FindMember("objects");
    // Answers are matched to objects by position alone, so the counts must agree before any object
    // is touched.
    if (saved == reply.body.MemberEnd() || !saved->value.IsArray() || saved->value.Size() != objects.size()) {
      if (done) done(false, {cloud_wire::kBadRequest, "the answer does not list the saved objects"});
      return;
    }
    for (rapidjson::SizeType i = 0; i < saved->value.Size(); ++i) {
      auto stored = cloud_wire::objectFromJson(saved->value[i], [this](const std::string& name) { return makeObject(name); });
      // An unreadable item is skipped without shifting the others, and the save still reports
      // success.
      if (!stored) continue;
      CloudObject& object = *objects[i];
      object.set("objectId", cocos2d::Value(stored->text("objectId")));
      // Without the flag an object takes only its id from the answer; with it, all fields, lists
      // and access that the store returned.
      if (object.fetchesWhenSaved()) mergeInto(object, *stored, {});
    }
    if (done) done(true, {});
  });
}

// A null object becomes a list of one null, which saveAll refuses with kBadRequest.
void HttpCloudPackage::save(std::shared_ptr<CloudObject> object, Saved done) { saveAll({std::move(object)}, std::move(done)); }
