#pragma once

#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services {

// A request the ad server saw, its form already decoded.
struct AdSeenRequest {
  std::string method;
  std::string path;  // as sent, leading slashes included
  std::map<std::string, std::string> form;  // of the body; of the query for a GET
  std::string range;
  bool signedOk = true;  // the token or sign checked out (requests that carry one)
};

// How one reply goes wrong. Queued per route; a route without a queued answer answers well.
struct AdAnswer {
  int http = 200;
  std::string body;     // the reply body; ignored for videos
  bool abort = false;   // the connection drops halfway through the reply
  bool garbage = false; // videos: a body of the announced length that is not a movie
  int paceMs = 0;        // videos: the body goes out 4 KiB at a time with this pause between
};

// The publisher's ad server and log-monitor server on one loopback port: configuration sync, ad
// requests, ad logs, impressions and the ad videos (whole or by HTTP Range) from one folder.
class AdServer {
 public:
  struct Settings {
    std::string adSalt;    // shared with the game; never logged
    std::string signSalt;  // shared with the game; never logged
    std::string videoFolder;
  };

  explicit AdServer(Settings settings);
  ~AdServer();
  AdServer(const AdServer&) = delete;
  AdServer& operator=(const AdServer&) = delete;

  [[nodiscard]] bool start(const std::string& host, int port);
  void stop();
  std::string baseUrl() const { return "http://" + _host + ":" + std::to_string(_port); }

  // Routes: "sync", "ad", "log", "mdshow" (the retry address), "monitor" (impression addresses)
  // and "video".
  void queue(const std::string& route, AdAnswer answer);
  // The ad list of the sync and the ad the ad request hands out (JSON texts).
  void setAds(const std::string& listJson);
  void setAd(const std::string& adJson);

  std::vector<AdSeenRequest> requests() const;
  std::vector<AdSeenRequest> requestsTo(const std::string& route) const;

  static std::map<std::string, std::string> decodeForm(const std::string& body);

 private:
  void route(const httplib::Request& request, httplib::Response& response);
  static std::string routeOf(const std::string& path);
  bool takeAnswer(const std::string& route, AdAnswer& answer);
  void serveVideo(const httplib::Request& request, httplib::Response& response, const AdAnswer* fault);

  Settings _settings;
  httplib::Server _server;
  std::thread _thread;
  std::string _host = "127.0.0.1";
  int _port = -1;
  mutable std::mutex _mutex;
  std::map<std::string, std::deque<AdAnswer>> _answers;
  std::vector<std::pair<std::string, AdSeenRequest>> _seen;
  std::string _ads = "[]";
  std::string _ad = "{}";
};

}  // namespace services
