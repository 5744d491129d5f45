#pragma once

#include "cocos2d/network/HttpRequest.h"
#include "web/WebReply.h"
#include "web/WebSettings.h"

#include <functional>
#include <string>
#include <vector>

// One request to a web service: server, method, path (with query), optional body and headers.
struct WebRequestParams {
  WebServer server = WebServer::Function;
  cocos2d::network::HttpRequest::Type type = cocos2d::network::HttpRequest::Type::GET;
  std::string path;
  std::string body;
  std::vector<std::string> headers;
  int connectTimeout = 10;
};

// Builds a request on the shared HTTP client and hands the reply to the handler on the main
// thread. Every request ends: the connect time-out is the request's own, the whole transfer is bounded
// by the total time-out, and a body stops arriving at the configured size limit. An offline server
// answers with WebReply::none() on the next frame.
class WebRequestFrame {
 public:
  using Handler = std::function<void(const WebReply&)>;

  static constexpr const char* kJsonContentType = "Content-Type: application/json; charset=utf-8";
  static constexpr int kSlowConnectTimeout = 30;
  static constexpr int kConnectTimeout = 10;
  // Redirects followed before a request fails; each one obeys the first address's scheme rules.
  static constexpr int kMaxRedirects = 5;

  static void send(const WebRequestParams& params, Handler handler);
  // A GET of a full http or https address (pictures); anything else fails on the next frame.
  static void fetch(const std::string& url, Handler handler);
  // Requests sent whose handler has not run yet (answered, refused or timed out).
  static int requestsInFlight();

 private:
  static void sendUrl(const std::string& url, const WebRequestParams& params, Handler handler);
  static void failLater(Handler handler);
};
