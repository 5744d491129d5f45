#pragma once

#include "net/CloudPackage.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// The cloud package over HTTP: a store reached at a base address (see CloudJson.h for the wire
// form). Requests go through the engine's HTTP client, so every completion runs on the main
// thread. The logged-in user and its session live in memory only.
class HttpCloudPackage : public CloudPackage {
 public:
  static constexpr int kNetworkElseCache = 4;  // network first, the cached result when the network fails
  using Clock = std::function<long long()>;     // seconds

  // baseUrl as "http://127.0.0.1:8190"; clock for the age of cached results (steady clock when empty).
  explicit HttpCloudPackage(std::string baseUrl, Clock clock = {});
  ~HttpCloudPackage() override;

  std::shared_ptr<CloudObject> currentUser() override;
  void logOutCurrentUser() override;
  void clearAllCachedResults() override;
  void signUp(std::shared_ptr<CloudObject> user, const std::string& password, Saved done) override;
  void logIn(const std::string& username, const std::string& password, Fetched done) override;
  void fetchKeys(std::shared_ptr<CloudObject> object, std::vector<std::string> keys, Fetched done) override;
  void fetchIfNeeded(std::shared_ptr<CloudObject> object, Fetched done) override;
  std::shared_ptr<CloudTask> find(const CloudQuery& query, Found done) override;
  void saveAll(CloudObject::List objects, Saved done) override;
  void save(std::shared_ptr<CloudObject> object, Saved done) override;

  std::size_t cachedQueries() const;

 private:
  struct State;
  struct Reply;
  using ReplyHandler = std::function<void(Reply&)>;

  void post(const char* path, const std::string& body, ReplyHandler handler);

  std::string _baseUrl;
  Clock _clock;
  // Outlives the package while requests are in flight; their replies then reach nobody.
  std::shared_ptr<State> _state;
};
