#pragma once

#include "net/AVGameUser.h"
#include "net/CloudPackage.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Log-in, sign-up and user queries of the cloud package, queries kept under cancellable tags.
// Without a package every operation answers an error through its callback.
class AVCloudManager {
 public:
  using UserBlock = std::function<void(std::shared_ptr<AVGameUser>, const CloudError&)>;
  using SignUpBlock = std::function<void(bool, const CloudError&)>;
  using UsersBlock = std::function<void(const CloudObject::List&, const CloudError&)>;

  static constexpr int kCachePolicy = 4;  // network first, the cached result when the network fails
  static constexpr int kMaxCacheAge = 86400;
  static constexpr const char* kEquipmentsKey = AVGameUser::kEquipmentsKey;

  AVCloudManager() = default;
  AVCloudManager(const AVCloudManager&) = delete;
  AVCloudManager& operator=(const AVCloudManager&) = delete;

  // The one shared instance, made once even when first asked from two threads.
  static AVCloudManager* sharedInstance();

  void setPackage(CloudPackage* package) { _package = package; }
  CloudPackage* getPackage() const { return _package; }
  // Fetched "Equipment" and "_User" objects come back as AVEquipment and AVGameUser.
  void registerSubclasses();

  std::shared_ptr<AVGameUser> currentUser() const;
  // Clears the cached query results, then logs the current user out.
  void logOut();
  void signUpWithUsername(const std::string& username, const std::string& password, SignUpBlock callback);
  void loginWithUsername(const std::string& username, const std::string& password, UserBlock callback);
  // A user found by the id logs in with its user name as name and password; none found: no call.
  void loginWithObjectId(const std::string& objectId, UserBlock callback);
  void loginWithAttachedUserId(const std::string& attachedUserId, UserBlock callback);

  // 1 on the first call, then one more each time.
  int getQueryId() { return ++_queryCounter; }
  // Runs the query under a new tag (returned); the entry goes when it answers or is cancelled.
  int queryGameUsers(const CloudQuery& query, UsersBlock block);
  int queryGameUsersWithParams(const std::vector<std::string>& values, const std::string& key, UsersBlock block);
  int queryGameUsersWithAttachedUserId(const std::vector<std::string>& ids, UsersBlock block)
  {
    return queryGameUsersWithParams(ids, "attachedUserId", std::move(block));
  }
  int queryGameUsersWithUsernames(const std::vector<std::string>& names, UsersBlock block)
  {
    return queryGameUsersWithParams(names, "username", std::move(block));
  }
  void clearPlayerCaches();
  // A tag still running is cancelled and dropped; any other tag changes nothing.
  void cancelQueryWithTag(int tag);
  std::size_t runningQueries() const { return _queryQueue.size(); }

  const std::shared_ptr<AVGameUser>& getGameUser() const { return _gameUser; }
  void setGameUser(std::shared_ptr<AVGameUser> user) { _gameUser = std::move(user); }

  // RFC 1321 digest of the bytes as 32 lower-case hexadecimal digits.
  static std::string MD5(const std::string& text);

 private:
  static CloudError notAvailable() { return {-1, "no cloud package"}; }

  CloudPackage* _package = nullptr;
  std::shared_ptr<AVGameUser> _gameUser;
  std::map<std::string, std::shared_ptr<CloudTask>> _queryQueue;
  int _queryCounter = 0;
};
