/*
 * Runs one HTTP exchange on a curl easy handle and holds the outcome in members until fill() hands
 * it over. perform() sets the lasting options once, then loops over the redirect chain, giving
 * each hop its remaining time, address, headers and method. Inside curl_easy_perform the callbacks
 * collect bytes in _body and _header, or pass the body on to the receiver. A callback that stops
 * the transfer leaves a flag behind, and the code after the loop reads those flags to name the
 * cause.
 */
#include "cocos2d/network/HttpTransfer.h"

#include "cocos2d/network/HttpResponse.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstring>
#include <memory>

NS_CC_BEGIN
namespace network {

namespace {

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// curl calls this during the transfer, and a nonzero answer makes curl_easy_perform return an
// error. userData is the abort flag given to perform(), read atomically because another thread may
// set it.
int checkAbort(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
  return static_cast<const std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

// Null leaves curl its own verb, which is POST once POSTFIELDS is set. PUT and DELETE are sent the
// same way with only the verb replaced.
const char* methodName(HttpRequest::Type type)
{
  switch (type) {
    case HttpRequest::Type::PUT:
      return "PUT";
    case HttpRequest::Type::DELETE:
      return "DELETE";
    default:
      return nullptr;
  }
}

// Only the text is lower-cased, so the prefix must be given in lower case.
bool startsWith(const std::string& text, const char* prefix)
{
  const size_t length = std::strlen(prefix);
  if (text.size() < length) {
    return false;
  }
  for (size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
      return false;
    }
  }
  return true;
}

// Scheme, host and port of an address (the port as written, or the scheme's own), lower-case;
// empty parts when it cannot be read.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin& other) const = default;
};

// With the default port filled in, an https address without a port equals the same host written
// with :443, while http and https on one host differ.
Origin originOf(const std::string& url)
{
  Origin origin;
  CURLU* parsed = curl_url();
  if (!parsed) {
    return origin;
  }
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    const auto part = [parsed](CURLUPart which, unsigned int flags) {
      char* text = nullptr;
      std::string value;
      if (curl_url_get(parsed, which, &text, flags) == CURLUE_OK && text) {
        value = text;
      }
      // The text belongs to curl, so it is copied into value before being freed here.
      curl_free(text);
      for (char& c : value) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      return value;
    };
    origin.scheme = part(CURLUPART_SCHEME, 0);
    origin.host = part(CURLUPART_HOST, 0);
    origin.port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  }
  curl_url_cleanup(parsed);
  return origin;
}

// Credentials meant for the first server only.
bool isCredentialLine(const std::string& line) { return startsWith(line, "authorization:") || startsWith(line, "cookie:"); }

}  // namespace

// Returning less than it was handed makes curl stop the transfer.
size_t HttpTransfer::appendBytes(char* bytes, size_t size, size_t count, void* userData)
{
  auto* sink = static_cast<Sink*>(userData);
  const size_t length = size * count;
  // A chunk is taken whole or not at all, so the stored size never passes the limit and the
  // subtraction cannot wrap. With a limit of 10 and 8 bytes held, 2 more fit, but a chunk of 3 is
  // refused and 8 remain.
  if (sink->limit > 0 && length > sink->limit - sink->bytes->size()) {
    sink->overflowed = true;
    return 0;
  }
  sink->bytes->insert(sink->bytes->end(), bytes, bytes + length);
  return length;
}

size_t HttpTransfer::streamHeader(char* bytes, size_t size, size_t count, void* userData)
{
  auto* stream = static_cast<Stream*>(userData);
  const size_t length = size * count;
  const std::string line(bytes, length);
  // Each reply of a redirect chain starts with its status line.
  if (startsWith(line, "http/")) {
    // Only the latest reply's lines are kept for onResponse, while _header below goes on gathering
    // those of the whole chain.
    stream->header.clear();
  }
  stream->header += line;
  Sink sink{&stream->transfer->_header, stream->transfer->_settings.maxBodyBytes};
  return appendBytes(bytes, size, count, &sink);
}

bool HttpTransfer::respond(Stream& stream)
{
  if (stream.answered) {
    return true;
  }
  // Set before the call, so onResponse runs at most once per transfer, whichever of streamBytes()
  // or perform() gets here first.
  stream.answered = true;
  long code = 0;
  curl_easy_getinfo(static_cast<CURL*>(stream.handle), CURLINFO_RESPONSE_CODE, &code);
  if (_settings.onResponse && !_settings.onResponse(code, stream.header)) {
    stream.stopped = true;
    return false;
  }
  return true;
}

size_t HttpTransfer::streamBytes(char* bytes, size_t size, size_t count, void* userData)
{
  auto* stream = static_cast<Stream*>(userData);
  const size_t length = size * count;
  long code = 0;
  curl_easy_getinfo(static_cast<CURL*>(stream->handle), CURLINFO_RESPONSE_CODE, &code);
  // A redirect's own body is not the reply's.
  if (code >= 300 && code <= 399) {
    // Claiming the full length discards the bytes and lets curl carry on; a smaller count would
    // end the transfer.
    return length;
  }
  // respond() comes first, so the receiver learns the status before any bytes, and a refusal there
  // keeps onChunk from being called.
  if (!stream->transfer->respond(*stream) || !stream->transfer->_settings.onChunk(bytes, length)) {
    stream->stopped = true;
    return 0;
  }
  return length;
}

// The request is read only here, and perform() works from the copies. Construct the transfer while
// nothing else is changing the request.
HttpTransfer::HttpTransfer(HttpRequest& request, Settings settings)
    : _type(request.getRequestType()),
      _url(request.getUrl()),
      _headers(request.getHeaders()),
      _settings(std::move(settings))
{
  if (request.getRequestDataSize() > 0) {
    _data.assign(request.getRequestData(), request.getRequestData() + request.getRequestDataSize());
  }
}

void HttpTransfer::perform(const std::atomic<bool>& abort)
{
  if (_type == HttpRequest::Type::UNKNOWN) {
    _error = "unknown request type";
    return;
  }
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) {
    _error = "cannot start a transfer";
    return;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // The request's header lines, and the same without credentials for hops to another server.
  std::unique_ptr<curl_slist, ListDeleter> headers;
  std::unique_ptr<curl_slist, ListDeleter> plainHeaders;
  for (const std::string& line : _headers) {
    for (auto* list : {&headers, &plainHeaders}) {
      if (list == &plainHeaders && isCredentialLine(line)) {
        continue;
      }
      // Appending returns the head of the list, which is new only for the first line.
      curl_slist* head = curl_slist_append(list->get(), line.c_str());
      // After the first line, head is the pointer the list already owns, and resetting to it would
      // free the nodes still in use.
      if (head && !*list) {
        list->reset(head);
      }
    }
  }

  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, hop by hop, so that each one is checked.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for time-outs, which would be unsafe with transfers on several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_settings.connectTimeout));
  // Averaging under 1 byte a second for idleTimeout seconds ends the transfer as a time-out,
  // separately from the overall deadline.
  if (_settings.idleTimeout > 0) {
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_settings.idleTimeout));
  }
  // curl skips the progress callback unless this is 0, and without it abort would go unnoticed.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkAbort);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &abort);
  Sink body{&_body, _settings.maxBodyBytes};
  Sink header{&_header, _settings.maxBodyBytes};
  Stream stream{this, handle, {}};
  if (_settings.onChunk) {
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, streamBytes);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &stream);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, streamHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &stream);
  } else {
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBytes);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendBytes);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &header);
  }
  if (_settings.maxBodyBytes > 0) {
    // A declared length past the limit is refused before the body comes.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_settings.maxBodyBytes));
  }
  if (!_settings.caFile.empty()) {
    curl_easy_setopt(handle, CURLOPT_CAINFO, _settings.caFile.c_str());
  }
  if (!_settings.cookieFile.empty()) {
    // Naming a file turns on curl's cookie handling and reads it. The jar is written when the
    // handle is cleaned up, on leaving perform(). One handle serves every hop, so cookies set by a
    // redirect are available to the next.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, _settings.cookieFile.c_str());
    curl_easy_setopt(handle, CURLOPT_COOKIEJAR, _settings.cookieFile.c_str());
  }

  // Each hop is compared with this first server, not the previous hop, so a chain that returns to
  // it gets the credential lines again.
  const Origin first = originOf(_url);
  std::string url = _url;
  HttpRequest::Type type = _type;
  bool secure = first.scheme == "https";
  int redirects = 0;
  CURLcode result = CURLE_OK;
  // The read time-out holds for the whole chain of hops (0 for none).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(_settings.readTimeout);
  for (;;) {
    if (_settings.readTimeout > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // With a read time-out of 60 and 45 seconds used, the next hop gets 15000 ms. The floor of 1
      // matters because curl takes 0 as no time-out.
      curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, left.count())));
    }
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, originOf(url) == first ? headers.get() : plainHeaders.get());
    if (type == HttpRequest::Type::GET) {
      curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
      // Clears a verb left by an earlier hop; otherwise a PUT answered with 303 would go out as
      // PUT again.
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
    } else {
      // Never a null body: with POST set, curl would read one from stdin.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, _data.empty() ? "" : _data.data());
      // curl does not copy the body, so _data must stay unchanged during the transfer. The
      // explicit size lets it contain zero bytes.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(_data.size()));
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, methodName(type));
    }
    // The body starts afresh on each hop, but _header is not cleared, so its limit covers the
    // header lines of the whole chain.
    _body.clear();
    body.overflowed = false;
    errorBuffer[0] = '\0';
    result = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &_code);
    char* location = nullptr;
    // Also ends the loop on a 3xx without a Location, which is then reported by its code.
    if (result != CURLE_OK || _code < 300 || _code > 399 ||
        curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) {
      break;
    }
    // curl has already made a relative Location absolute. The text is the handle's own, so it is
    // copied before the handle is used again.
    const std::string next = location;
    const Origin target = originOf(next);
    std::string refusal;
    // With maxRedirects at 5, the fifth redirect is followed because redirects is still 4, and the
    // sixth is refused. A refusal leaves _code at the 3xx value with _succeed and _complete false.
    if (redirects >= _settings.maxRedirects) {
      refusal = "more than " + std::to_string(std::max(0, _settings.maxRedirects)) + " redirects";
    } else if (target.scheme != "http" && target.scheme != "https") {
      refusal = "redirect to a protocol other than http or https refused";
    } else if (secure && target.scheme != "https") {
      refusal = "redirect from https to http refused";
    }
    if (!refusal.empty()) {
      _body.clear();
      _error = refusal;
      return;
    }
    ++redirects;
    secure = secure || target.scheme == "https";
    url = next;
    // As browsers do: 303 asks with GET, and so do 301 and 302 after a POST.
    if ((_code == 303 && type != HttpRequest::Type::GET) || ((_code == 301 || _code == 302) && type == HttpRequest::Type::POST)) {
      // Other cases keep method and body: a 307 after a POST posts again, and a 301 after a PUT
      // stays a PUT.
      type = HttpRequest::Type::GET;
    }
  }

  // An empty final reply still gets its response call.
  if (_settings.onChunk && result == CURLE_OK && !stream.answered && (_code < 300 || _code > 399)) {
    // The answer needs no check here, since a refusal sets stream.stopped, which is tested below.
    respond(stream);
  }
  _tooLarge = body.overflowed || header.overflowed || result == CURLE_FILESIZE_EXCEEDED;
  // Order matters: a stop by a callback also comes back from curl as a failed result, so the
  // specific causes are tested before the general one.
  if (stream.stopped) {
    _error = "stopped by the receiver";
  } else if (_tooLarge) {
    _error = "reply larger than " + std::to_string(_settings.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    _error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
  } else if (_code < 200 || _code > 299) {
    _error = "HTTP response code " + std::to_string(_code);
    // A 404 therefore counts as complete but not succeeded, while time-outs and stopped transfers
    // leave both false.
    _complete = _code != 0;
  } else {
    _succeed = true;
    _complete = true;
  }
}

// Body and header are swapped rather than copied, so call this once, after perform().
void HttpTransfer::fill(HttpResponse& response)
{
  response.setSucceed(_succeed);
  response.setResponseCode(_code);
  response.getResponseData()->swap(_body);
  response.getResponseHeader()->swap(_header);
  response.setErrorBuffer(_error.c_str());
  response.setResponseTooLarge(_tooLarge);
  response.setReplyComplete(_complete);
}

}  // namespace network
NS_CC_END
