#include "net/AVCloudManager.h"

#include "data/MD5.h"
#include "net/AVEquipment.h"

namespace {
std::shared_ptr<AVGameUser> asUser(const std::shared_ptr<CloudObject>& object)
{
  return std::dynamic_pointer_cast<AVGameUser>(object);
}
}  // namespace

AVCloudManager* AVCloudManager::sharedInstance()
{
  static AVCloudManager* shared = new AVCloudManager();  // function-local: made once, thread-safe
  return shared;
}

void AVCloudManager::registerSubclasses()
{
  if (!_package) return;
  _package->registerSubclass(AVEquipment::parseClassName(), [] { return std::make_shared<AVEquipment>(); });
  _package->registerSubclass(AVGameUser::parseClassName(), [] { return std::make_shared<AVGameUser>(); });
}

std::shared_ptr<AVGameUser> AVCloudManager::currentUser() const { return _package ? asUser(_package->currentUser()) : nullptr; }

void AVCloudManager::logOut()
{
  if (!_package) return;
  _package->clearAllCachedResults();
  _package->logOutCurrentUser();
}

void AVCloudManager::signUpWithUsername(const std::string& username, const std::string& password, SignUpBlock callback)
{
  if (!_package) {
    if (callback) callback(false, notAvailable());
    return;
  }
  auto user = std::make_shared<AVGameUser>();
  user->setUsername(username);
  _package->signUp(user, password, [callback](bool succeeded, const CloudError& error) {
    if (callback) callback(succeeded, error);
  });
}

void AVCloudManager::loginWithUsername(const std::string& username, const std::string& password, UserBlock callback)
{
  if (!_package) {
    if (callback) callback(nullptr, notAvailable());
    return;
  }
  CloudPackage* package = _package;
  package->logIn(username, password, [package, callback](std::shared_ptr<CloudObject> user, const CloudError& error) {
    if (!asUser(user)) {
      if (callback) callback(nullptr, error);
      return;
    }
    package->fetchKeys(user, {kEquipmentsKey}, [package, callback](std::shared_ptr<CloudObject> fetched, const CloudError& fetchError) {
      std::shared_ptr<AVGameUser> object = asUser(fetched);
      if (!object) {
        if (callback) callback(nullptr, fetchError);
        return;
      }
      object->setFetchWhenSave(true);
      const std::shared_ptr<CloudObject> current = package->currentUser();
      object->setAccess(true, current ? current->text("objectId") : std::string());
      if (callback) callback(object, fetchError);
    });
  });
}

void AVCloudManager::loginWithObjectId(const std::string& objectId, UserBlock callback)
{
  if (!_package) return;
  CloudQuery query;
  query.cachePolicy = kCachePolicy;
  query.maxCacheAge = kMaxCacheAge;
  query.equalTo.emplace_back("objectId", cocos2d::Value(objectId));
  query.includes = {kEquipmentsKey};
  _package->find(query, [this, callback](const CloudObject::List& users, const CloudError&) {
    if (users.empty() || !users.front()) return;
    const std::string name = users.front()->text("username");
    loginWithUsername(name, name, callback);
  });
}

void AVCloudManager::loginWithAttachedUserId(const std::string& attachedUserId, UserBlock callback)
{
  queryGameUsersWithAttachedUserId({attachedUserId}, [this, callback](const CloudObject::List& users, const CloudError&) {
    if (users.empty() || !users.front()) return;
    const std::string name = users.front()->text("username");
    loginWithUsername(name, name, callback);
  });
}

int AVCloudManager::queryGameUsers(const CloudQuery& query, UsersBlock block)
{
  const int tag = getQueryId();
  const std::string key = std::to_string(tag);
  if (!_package) {
    if (block) block({}, notAvailable());
    return tag;
  }
  // The entry is stored before the find starts, so an answer given at once still removes it.
  _queryQueue.emplace(key, nullptr);
  std::shared_ptr<CloudTask> task = _package->find(query, [this, key, block](const CloudObject::List& users, const CloudError& error) {
    _queryQueue.erase(key);
    if (block) block(users, error);
  });
  auto slot = _queryQueue.find(key);
  if (slot != _queryQueue.end()) slot->second = std::move(task);
  return tag;
}

int AVCloudManager::queryGameUsersWithParams(const std::vector<std::string>& values, const std::string& key, UsersBlock block)
{
  CloudQuery query;
  query.cachePolicy = kCachePolicy;
  query.maxCacheAge = kMaxCacheAge;
  std::vector<cocos2d::Value> list;
  for (const std::string& value : values) list.emplace_back(value);
  query.containedIn.emplace_back(key, std::move(list));
  query.includes = {kEquipmentsKey, "equipments"};
  return queryGameUsers(query, std::move(block));
}

void AVCloudManager::clearPlayerCaches()
{
  if (_package) _package->clearAllCachedResults();
}

void AVCloudManager::cancelQueryWithTag(int tag)
{
  auto found = _queryQueue.find(std::to_string(tag));
  if (found == _queryQueue.end()) return;
  std::shared_ptr<CloudTask> task = std::move(found->second);
  _queryQueue.erase(found);
  if (task) task->cancel();
}

std::string AVCloudManager::MD5(const std::string& text) { return ::MD5(text).toString(); }
