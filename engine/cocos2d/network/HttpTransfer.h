#pragma once

#include "cocos2d/network/HttpRequest.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

NS_CC_BEGIN
namespace network {

class HttpResponse;

// One blocking libcurl transfer. It works on its own copy of the request, so it can run off the
// main thread while the game keeps using the request object.
class HttpTransfer {
 public:
  struct Settings {
    int connectTimeout = 30;
    int readTimeout = 60;  // the whole transfer
    size_t maxBodyBytes = 0;  // the reply body, and again the header lines; 0 for no limit
    int maxRedirects = 5;
    std::string cookieFile;
    std::string caFile;
    // When onChunk is set the body goes to it as it arrives and the response gets none. onResponse
    // runs once before the first chunk of the final reply (not of a redirect), with the status and
    // that reply's header lines. Either answering false stops the transfer.
    std::function<bool(long code, const std::string& header)> onResponse;
    std::function<bool(const char* bytes, size_t length)> onChunk;
    int idleTimeout = 0;  // seconds in which no byte arrives before the transfer gives up; 0 for none
  };

  HttpTransfer(HttpRequest& request, Settings settings);

  // Ends when the reply is in, an error or a time-out occurs, or abort turns true (checked at
  // least once a second). Only http and https are spoken, redirects included. Each redirect is
  // checked before it is followed: at most maxRedirects, and once the chain has been on https it
  // stays on https. A hop to another server leaves out the Authorization and Cookie lines. A body
  // or header past maxBodyBytes stops the transfer as it arrives.
  void perform(const std::atomic<bool>& abort);
  // Moves the outcome into a response.
  void fill(HttpResponse& response);
  bool succeeded() const { return _succeed; }
  long responseCode() const { return _code; }
  const std::string& error() const { return _error; }

 private:
  HttpRequest::Type _type;
  std::string _url;
  std::vector<char> _data;
  std::vector<std::string> _headers;
  Settings _settings;

  // Where the write callbacks put their bytes, and the limit they keep.
  struct Sink {
    std::vector<char>* bytes;
    size_t limit;
    bool overflowed = false;
  };
  static size_t appendBytes(char* bytes, size_t size, size_t count, void* userData);
  // The streamed body: the header lines of the current reply and whether onResponse ran.
  struct Stream {
    HttpTransfer* transfer;
    void* handle;
    std::string header;
    bool answered = false;
    bool stopped = false;
  };
  static size_t streamHeader(char* bytes, size_t size, size_t count, void* userData);
  static size_t streamBytes(char* bytes, size_t size, size_t count, void* userData);
  bool respond(Stream& stream);

  bool _succeed = false;
  bool _tooLarge = false;
  bool _complete = false;
  long _code = 0;
  std::vector<char> _body;
  std::vector<char> _header;
  std::string _error;
};

}  // namespace network
NS_CC_END
