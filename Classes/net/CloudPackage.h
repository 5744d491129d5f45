#pragma once

#include "cocos2d/base/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An error of the cloud package; code 0 is none.
struct CloudError {
  int code = 0;
  std::string message;
  explicit operator bool() const { return code != 0; }
};

// An object of a store class: key-value fields and lists of further objects.
class CloudObject : public std::enable_shared_from_this<CloudObject> {
 public:
  explicit CloudObject(std::string className) : _className(std::move(className)) {}
  virtual ~CloudObject() = default;

  const std::string& getClassName() const { return _className; }
  // A missing key reads as a null value.
  const cocos2d::Value& get(const std::string& key) const;
  void set(const std::string& key, const cocos2d::Value& value) { _fields[key] = value; }
  // Sets the key to nothing: it is no longer stored.
  void remove(const std::string& key) { _fields.erase(key); }
  bool has(const std::string& key) const { return _fields.count(key) != 0; }
  std::string text(const std::string& key) const;
  int number(const std::string& key) const;
  bool truth(const std::string& key) const;
  const std::map<std::string, cocos2d::Value>& fields() const { return _fields; }

  using List = std::vector<std::shared_ptr<CloudObject>>;
  const List& list(const std::string& key) const;
  void setList(const std::string& key, List objects) { _lists[key] = std::move(objects); }
  const std::map<std::string, List>& lists() const { return _lists; }

  // Whether the package has this object's fields (fetched or created here).
  bool isDataAvailable() const { return _dataAvailable; }
  void setDataAvailable(bool available) { _dataAvailable = available; }
  bool fetchesWhenSaved() const { return _fetchWhenSave; }
  void setFetchWhenSave(bool fetch) { _fetchWhenSave = fetch; }
  // Access: readable by everyone or not, writable by one user object id.
  void setAccess(bool publicRead, const std::string& writer)
  {
    _publicRead = publicRead;
    _writer = writer;
  }
  bool isPublicRead() const { return _publicRead; }
  const std::string& getWriter() const { return _writer; }

 private:
  std::string _className;
  std::map<std::string, cocos2d::Value> _fields;
  std::map<std::string, List> _lists;
  bool _dataAvailable = true;
  bool _fetchWhenSave = false;
  bool _publicRead = true;
  std::string _writer;
};

// A user query of the package.
struct CloudQuery {
  std::string className = "_User";
  int cachePolicy = 0;
  int maxCacheAge = 0;  // seconds
  std::vector<std::pair<std::string, cocos2d::Value>> equalTo;
  std::vector<std::pair<std::string, std::vector<cocos2d::Value>>> containedIn;
  std::vector<std::string> includes;
};

// A running find; cancelling it means its completion is never called.
class CloudTask {
 public:
  virtual ~CloudTask() = default;
  virtual void cancel() = 0;
};

// The backend-as-a-service package: a store of objects and users reached in the background. Every
// completion runs on the main thread. The game configures none.
class CloudPackage {
 public:
  using Factory = std::function<std::shared_ptr<CloudObject>()>;
  using Saved = std::function<void(bool, const CloudError&)>;
  using Fetched = std::function<void(std::shared_ptr<CloudObject>, const CloudError&)>;
  using Found = std::function<void(const CloudObject::List&, const CloudError&)>;

  virtual ~CloudPackage() = default;

  // Fetched objects of the class come back made by the factory.
  void registerSubclass(const std::string& className, Factory factory) { _factories[className] = std::move(factory); }
  std::shared_ptr<CloudObject> makeObject(const std::string& className) const;

  virtual std::shared_ptr<CloudObject> currentUser() = 0;
  virtual void logOutCurrentUser() = 0;
  virtual void clearAllCachedResults() = 0;
  virtual void signUp(std::shared_ptr<CloudObject> user, const std::string& password, Saved done) = 0;
  virtual void logIn(const std::string& username, const std::string& password, Fetched done) = 0;
  virtual void fetchKeys(std::shared_ptr<CloudObject> object, std::vector<std::string> keys, Fetched done) = 0;
  virtual void fetchIfNeeded(std::shared_ptr<CloudObject> object, Fetched done) = 0;
  virtual std::shared_ptr<CloudTask> find(const CloudQuery& query, Found done) = 0;
  virtual void saveAll(CloudObject::List objects, Saved done) = 0;
  virtual void save(std::shared_ptr<CloudObject> object, Saved done) = 0;

 private:
  std::map<std::string, Factory> _factories;
};
