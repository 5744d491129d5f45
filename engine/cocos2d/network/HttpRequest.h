#pragma once

#include "cocos2d/base/Ref.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

NS_CC_BEGIN
namespace network {

class HttpClient;
class HttpResponse;

using ccHttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(_SELECTOR) static_cast<cocos2d::network::SEL_HttpResponse>(&_SELECTOR)

// What to send and whom to tell. HttpClient::send keeps the request alive until its reply is
// delivered; the callback is read at delivery, so replacing it later redirects a late reply.
class HttpRequest : public Ref {
 public:
  enum class Type {
    GET,
    POST,
    PUT,
    DELETE,
    UNKNOWN,
  };

  HttpRequest() = default;
  ~HttpRequest() override;

  void setRequestType(Type type) { _requestType = type; }
  Type getRequestType() const { return _requestType; }

  void setUrl(const char* url) { _url = url ? url : ""; }
  void setUrl(const std::string& url) { _url = url; }
  const char* getUrl() const { return _url.c_str(); }

  // The body of POST, PUT and DELETE; copied.
  void setRequestData(const char* buffer, size_t len);
  char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
  ssize_t getRequestDataSize() const { return static_cast<ssize_t>(_requestData.size()); }

  void setTag(const char* tag) { _tag = tag ? tag : ""; }
  const char* getTag() const { return _tag.c_str(); }

  void setUserData(void* userData) { _userData = userData; }
  void* getUserData() const { return _userData; }

  // Whole header lines, such as "Content-Type: application/json".
  void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
  const std::vector<std::string>& getHeaders() const { return _headers; }

  // Seconds for connecting and for the whole transfer of this request; 0 keeps the client's own.
  void setTimeout(int seconds) { _timeout = seconds > 0 ? seconds : 0; }
  int getTimeout() const { return _timeout; }

  // Each form replaces the other. The target form retains the target.
  void setResponseCallback(const ccHttpRequestCallback& callback);
  void setResponseCallback(Ref* target, SEL_HttpResponse selector);
  const ccHttpRequestCallback& getCallback() const { return _callback; }
  Ref* getTarget() const { return _target; }
  SEL_HttpResponse getSelector() const { return _selector; }

 private:
  void clearTarget();

  Type _requestType = Type::UNKNOWN;
  std::string _url;
  std::vector<char> _requestData;
  std::string _tag;
  void* _userData = nullptr;
  std::vector<std::string> _headers;
  ccHttpRequestCallback _callback;
  Ref* _target = nullptr;
  SEL_HttpResponse _selector = nullptr;
  int _timeout = 0;
};

}  // namespace network
NS_CC_END
