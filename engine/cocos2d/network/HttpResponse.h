#pragma once

#include "cocos2d/base/Ref.h"

#include <string>
#include <vector>

NS_CC_BEGIN
namespace network {

class HttpRequest;

// The outcome of one request, handed to its callback on the main thread. Succeeds only when the
// transfer completed with a 2xx code; other codes still carry the code, headers and body.
class HttpResponse : public Ref {
 public:
  // Retains the request.
  explicit HttpResponse(HttpRequest* request);
  ~HttpResponse() override;

  HttpRequest* getHttpRequest() const { return _request; }
  bool isSucceed() const { return _succeed; }
  std::vector<char>* getResponseData() { return &_responseData; }
  // The raw header lines of every reply received, redirects included.
  std::vector<char>* getResponseHeader() { return &_responseHeader; }
  // Zero when no reply arrived.
  long getResponseCode() const { return _responseCode; }
  // Why it failed; empty on success.
  const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
  // The reply went past the client's size limit and its transfer was stopped there; the body
  // holds what arrived before.
  bool isResponseTooLarge() const { return _tooLarge; }
  // A whole reply arrived, whatever its code: the failure, if any, is the code alone.
  bool isReplyComplete() const { return _complete; }

  void setSucceed(bool succeed) { _succeed = succeed; }
  void setResponseData(std::vector<char>* data) { _responseData = *data; }
  void setResponseHeader(std::vector<char>* data) { _responseHeader = *data; }
  void setResponseCode(long code) { _responseCode = code; }
  void setErrorBuffer(const char* text) { _errorBuffer = text ? text : ""; }
  void setResponseTooLarge(bool tooLarge) { _tooLarge = tooLarge; }
  void setReplyComplete(bool complete) { _complete = complete; }

 private:
  HttpRequest* _request = nullptr;
  bool _succeed = false;
  std::vector<char> _responseData;
  std::vector<char> _responseHeader;
  long _responseCode = 0;
  std::string _errorBuffer;
  bool _tooLarge = false;
  bool _complete = false;
};

}  // namespace network
NS_CC_END
