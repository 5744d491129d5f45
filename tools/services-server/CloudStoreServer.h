#pragma once

#include "net/CloudPackage.h"

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services {

// The cloud store of the game's cloud package on a loopback port (wire form in net/CloudJson.h):
// users that sign up and log in with a password (kept as a salted PBKDF2 hash), sessions, objects
// with public read and one writer, queries by equal and contained-in conditions with included
// lists. Everything lives in memory.
class CloudStoreServer {
 public:
  struct Seen {
    std::string path;
    std::string body;
    std::string session;
  };

  CloudStoreServer();
  ~CloudStoreServer();
  CloudStoreServer(const CloudStoreServer&) = delete;
  CloudStoreServer& operator=(const CloudStoreServer&) = delete;

  [[nodiscard]] bool start(const std::string& host, int port);
  void stop();
  std::string baseUrl() const { return "http://" + _host + ":" + std::to_string(_port); }

  std::vector<Seen> requests() const;
  std::vector<Seen> requestsTo(const std::string& path) const;
  // A copy of the stored object, null when there is none.
  std::shared_ptr<CloudObject> stored(const std::string& objectId) const;
  std::string objectIdOfUser(const std::string& username) const;

 private:
  struct Account {
    std::string objectId;
    std::string salt;
    std::string hash;
  };
  struct Answer {
    int status = 200;
    std::string body;
  };

  void handle(const std::string& path, const httplib::Request& request, httplib::Response& response);
  Answer signUp(const std::string& body);
  Answer logIn(const std::string& body);
  Answer logOut(const std::string& session);
  Answer fetch(const std::string& body, const std::string& reader);
  Answer find(const std::string& body, const std::string& reader);
  Answer save(const std::string& body, const std::string& writer);

  std::string newObjectId();
  std::string newSession(const std::string& objectId);
  bool readable(const CloudObject& object, const std::string& reader) const;
  // The object with the named lists (all lists when keys is empty) filled from the store.
  std::shared_ptr<CloudObject> withLists(const CloudObject& object, const std::vector<std::string>& keys) const;

  httplib::Server _server;
  std::thread _thread;
  std::string _host = "127.0.0.1";
  int _port = -1;
  mutable std::mutex _mutex;
  std::map<std::string, Account> _accounts;                     // by user name
  std::map<std::string, std::shared_ptr<CloudObject>> _objects;  // by object id, in creation order
  std::map<std::string, std::string> _sessions;                 // token to user object id
  int _nextId = 0;
  std::vector<Seen> _seen;
};

}  // namespace services
