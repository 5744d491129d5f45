#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace web_test {

// What the game sent.
struct SeenRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // path and query as sent
  std::string body;
  std::string contentType;
  std::string authorization;
};

struct CannedReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// A stand-in for the maker's web services on 127.0.0.1 at a free port. Every request is
// recorded; a route answers with its canned reply, or with a handler that sees the request.
class WebTestServer {
 public:
  using Responder = std::function<CannedReply(const SeenRequest&)>;

  WebTestServer();
  ~WebTestServer();

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
  // method and path as "POST /common-data/switches".
  void on(const std::string& route, CannedReply reply);
  void on(const std::string& route, Responder responder);
  std::vector<SeenRequest> requests() const;
  // Requests whose path is the given one.
  std::vector<SeenRequest> requestsTo(const std::string& path) const;

 private:
  void handle(const httplib::Request& request, httplib::Response& response);

  httplib::Server _server;
  int _port = -1;
  std::thread _thread;
  mutable std::mutex _mutex;
  std::map<std::string, Responder> _routes;
  std::vector<SeenRequest> _seen;
};

}  // namespace web_test
