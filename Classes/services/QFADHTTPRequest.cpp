/*
 * Builds and sends the ad module's requests, sorts their replies into success and failure, and
 * holds the helpers that make their values: form encoding, digests, dates and JSON texts. Each
 * request is made by build(), which copies the client's response into a QFADReply, and is owned by
 * a QFADDataTask until start() hands it to the client. JSON calls pass the reply through
 * dealWithReply(); postJson() and getJson() also reduce both outcomes to one callback. The digest
 * function has to be installed before text digests are asked for, and dates are worked out in
 * UTC+8 whatever the machine's time zone.
 */
#include "services/QFADHTTPRequest.h"

#include "data/MD5.h"

#include "cocos2d/network/HttpClient.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <utility>

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;

namespace {

// An unset variable reads as empty text, because a std::string must not be built from a null
// pointer.
std::string environment(const char* name)
{
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Empty entries are dropped, so "a,,b," gives "a" and "b". Spaces are kept as part of an entry.
std::vector<std::string> commaList(const std::string& all)
{
  std::vector<std::string> list;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find(',', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) list.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

std::string withoutTrailingSlash(std::string url)
{
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Hosts of the publisher's login servers, whose posts get the longer time-out.
const std::vector<std::string>& loginHosts()
{
  // The variable is read once, on first use; a later change to the environment has no effect.
  static const std::vector<std::string> hosts = commaList(environment("VORN_AD_LOGIN_HOSTS"));
  return hosts;
}

// A time-out of 0 leaves the client's own. The request comes retained and unsent.
HttpRequest* build(HttpRequest::Type type, const std::string& url, const std::string& body,
                   const std::vector<std::string>& headers, QFADHTTPRequest::Done done, int timeoutSeconds = 0)
{
  auto* request = new HttpRequest();
  request->setRequestType(type);
  request->setUrl(url);
  if (type == HttpRequest::Type::POST) {
    // A post takes its time-out from its address, and timeoutSeconds counts only for a GET.
    request->setTimeout(QFADHTTPRequest::postTimeout(url, loginHosts()));
    request->setRequestData(body.data(), body.size());
    std::vector<std::string> all = headers;
    all.push_back("Content-Type: application/x-www-form-urlencoded");
    request->setHeaders(all);
  } else {
    if (timeoutSeconds > 0) request->setTimeout(timeoutSeconds);
    request->setHeaders(headers);
  }
  // The reply is copied out of the response, so a handler that keeps it does not depend on the
  // client's object. Without a response the handler still runs, with a default reply.
  request->setResponseCallback([done = std::move(done)](HttpClient*, HttpResponse* response) {
    QFADReply reply;
    if (response) {
      reply.status = response->getResponseCode();
      reply.ok = response->isSucceed();
      reply.complete = response->isReplyComplete();
      reply.error = response->getErrorBuffer();
      reply.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
      reply.headers.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
    }
    if (done) done(reply);
  });
  return request;
}

void send(HttpRequest::Type type, const std::string& url, const std::string& body,
          const std::vector<std::string>& headers, QFADHTTPRequest::Done done, int timeoutSeconds = 0)
{
  // The task is a temporary: start() gives up its reference, so its destructor at the end of this
  // line has nothing to release.
  QFADDataTask(build(type, url, body, headers, std::move(done), timeoutSeconds)).start();
}

QFADHTTPRequest::Done dealtWith(QFADHTTPRequest::Success success, QFADHTTPRequest::Fail fail)
{
  return [success = std::move(success), fail = std::move(fail)](const QFADReply& reply) {
    QFADHTTPRequest::dealWithReply(reply, success, fail);
  };
}

}  // namespace

int QFADHTTPRequest::postTimeout(const std::string& url, const std::vector<std::string>& loginHosts)
{
  for (const auto& host : loginHosts) {
    // An empty host would be found in every address and give every post the long time-out.
    if (!host.empty() && url.find(host) != std::string::npos) return kLoginPostTimeoutSeconds;
  }
  return kPostTimeoutSeconds;
}

QFADSettings QFADSettings::fromEnvironment()
{
  QFADSettings settings;
  settings.adServer = withoutTrailingSlash(environment("VORN_AD_SERVER"));
  settings.logServer = withoutTrailingSlash(environment("VORN_AD_LOG_SERVER"));
  settings.adSalt = environment("VORN_AD_SALT");
  settings.signSalt = environment("VORN_AD_SIGN_SALT");
  settings.monitorHosts = commaList(environment("VORN_AD_MONITOR_HOSTS"));
  // The fallback needs a log server address with http or https in front; without one qfadHostOf()
  // gives nothing and the list stays empty.
  if (settings.monitorHosts.empty() && !qfadHostOf(settings.logServer).empty()) {
    settings.monitorHosts.push_back(qfadHostOf(settings.logServer));
  }
  return settings;
}

std::string QFADHTTPRequest::percentEncode(const std::string& text)
{
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned so that those above 127 give valid indexes into the digits.
  // Text in UTF-8 is encoded byte by byte: the bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Percent-encoded, unlike the plain key=value form of the publisher's own module: values that come
// from outside must not be able to add pairs of their own.
std::string QFADHTTPRequest::formText(const Form& form)
{
  // Pairs keep their order, and repeated names are all written. A value "1&b=2" under "a" gives
  // "a=1%26b%3D2", which is still one pair.
  std::string text;
  for (const auto& [name, value] : form) {
    if (!text.empty()) text += '&';
    text += percentEncode(name) + "=" + percentEncode(value);
  }
  return text;
}

QFADDataTask::QFADDataTask(HttpRequest* request) : _request(request) {}

// Releases a request that was never started; it is then dropped without being sent and without a
// callback.
QFADDataTask::~QFADDataTask()
{
  if (_request) _request->release();
}

// The client retains the request when it is sent, so the task's own reference can go right after.
// Clearing the pointer makes a second call do nothing, keeps the destructor from releasing again
// and is what isStarted() reports.
void QFADDataTask::start()
{
  if (!_request) return;
  HttpClient::getInstance()->send(_request);
  _request->release();
  _request = nullptr;
}

void QFADHTTPRequest::post(const std::string& url, const Form& form, Success success, Fail fail)
{
  getDataTask(url, form, std::move(success), std::move(fail))->start();
}

std::shared_ptr<QFADDataTask> QFADHTTPRequest::getDataTask(const std::string& url, const Form& form, Success success,
                                                           Fail fail)
{
  // The caller has to hold the task until it starts it; afterwards the task may go while the
  // request is under way.
  return std::make_shared<QFADDataTask>(
      build(HttpRequest::Type::POST, url, formText(form), {}, dealtWith(std::move(success), std::move(fail))));
}

void QFADHTTPRequest::dealWithReply(const QFADReply& reply, const Success& success, const Fail& fail)
{
  // The status alone is not enough: a 200 cut midway also carries that status, and it goes on to
  // the failure below with both an error and the response.
  if (reply.complete && reply.status == 200) {
    rapidjson::Document document;
    if (auto error = reply.parseBody(document)) {
      if (fail) fail({std::move(error), std::nullopt});
    } else if (success) {
      success(document, reply);
    }
    return;
  }
  QFADFailure failure;
  // A whole reply with status 500, say, leaves the error unset, so a handler can tell a server's
  // refusal from a broken transfer. A status of 0 means that no answer came, and no response is
  // attached.
  if (!reply.complete) failure.error = reply.error.empty() ? "no reply" : reply.error;
  if (reply.status != 0) failure.response = reply;
  if (fail) fail(failure);
}

namespace {
// For callers that read members: a reply whose root is no object counts as a failure.
std::pair<QFADHTTPRequest::Success, QFADHTTPRequest::Fail> objectHandlers(QFADHTTPRequest::JsonDone done)
{
  // Both handlers need the one callback, so they share it; dealWithReply() calls one of them for a
  // reply.
  auto shared = std::make_shared<QFADHTTPRequest::JsonDone>(std::move(done));
  const auto failed = [shared] {
    // An object rather than the default null root, because looking up a member in a value that is
    // no object trips an assertion in rapidjson.
    rapidjson::Document empty;
    empty.SetObject();
    (*shared)(false, empty);
  };
  return {[shared, failed](const rapidjson::Document& reply, const QFADReply&) {
            if (reply.IsObject()) {
              (*shared)(true, reply);
            } else {
              failed();
            }
          },
          [failed](const QFADFailure&) { failed(); }};
}
}  // namespace

void QFADHTTPRequest::postJson(const std::string& url, const Form& form, JsonDone done)
{
  auto [success, fail] = objectHandlers(std::move(done));
  post(url, form, std::move(success), std::move(fail));
}

void QFADHTTPRequest::get(const std::string& url, const std::vector<std::string>& headers, Done done)
{
  send(HttpRequest::Type::GET, url, {}, headers, std::move(done));
}

void QFADHTTPRequest::getJson(const std::string& url, const Form& form, JsonDone done)
{
  auto [success, fail] = objectHandlers(std::move(done));
  // The "?" is always added, so the address must come without a query of its own. Unlike get(),
  // this sets a time-out.
  send(HttpRequest::Type::GET, url + "?" + formText(form), {}, {}, dealtWith(std::move(success), std::move(fail)),
       kGetTimeoutSeconds);
}

// Keeps the port when there is one. The result is lower case because host names ignore case, so it
// can be compared as plain text.
std::string qfadHostOf(const std::string& url)
{
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return {};
  // When nothing follows the host the search gives npos, the count becomes very large and substr
  // stops at the end of the text.
  std::string host = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - colon - 3);
  // With a user name before "@" the text would not be just a host, and white space or a backslash
  // has no place in one, so these give empty text.
  if (host.find('@') != std::string::npos || host.find_first_of(" \t\r\n\\") != std::string::npos) return {};
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

namespace {
// One function for the whole process, null until installQFADDigest() sets it.
QFADDigest installedDigest = nullptr;
}

void installQFADDigest(QFADDigest digest) { installedDigest = digest; }

std::string encryptUseMDfive(const std::string& text)
{
  if (!installedDigest) return {};
  // Without a zero byte the search gives npos and the whole text is digested.
  return installedDigest(text.substr(0, text.find('\0')));
}

std::optional<std::string> qfadMd5WithFilePath(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  MD5 digest;
  unsigned char block[256];
  // The last block is usually short, and such a read fails although it delivered bytes, so the
  // count is tested too. A file of 600 bytes is digested as 256, 256 and 88; the next read
  // delivers none and ends the loop.
  while (file.read(reinterpret_cast<char*>(block), sizeof block) || file.gcount() > 0) {
    digest.update(block, static_cast<size_t>(file.gcount()));
  }
  return digest.toString();
}

std::string fileMD5(const std::string& path) { return qfadMd5WithFilePath(path).value_or("ERROR GETTING FILE MD5"); }

namespace {
constexpr long long kShanghaiOffset = 8 * 3600;

// Adds eight hours and splits the sum as if it were UTC, which gives Shanghai's clock without
// touching the process's time zone. The time 0 becomes 1970-01-01 08:00:00.
std::tm shanghaiParts(long long unixSeconds)
{
  const std::time_t shanghai = static_cast<std::time_t>(unixSeconds + kShanghaiOffset);
  std::tm parts{};
  gmtime_r(&shanghai, &parts);
  return parts;
}
}  // namespace

std::string getyyyyMMddHHmmssDate(long long unixSeconds)
{
  const std::tm parts = shanghaiParts(unixSeconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// The map hands over its names sorted, so equal contents give the same text. Lengths are passed
// along, so a zero byte in a value does not cut it short.
std::string qfadJsonFromDic(const std::map<std::string, std::string>& dict)
{
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  for (const auto& [name, value] : dict) {
    writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
  }
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

// The day changes at Shanghai's midnight, 16:00 UTC: 57600 already gives "19700102".
std::string getyyyyMMddDate(long long unixSeconds)
{
  const std::tm parts = shanghaiParts(unixSeconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  return text;
}

// Walks the format and the text side by side. A field takes exactly as many digits as its token
// has letters, so "2024-1-05" does not match "yyyy-MM-dd"; any other character of the format must
// appear as it is.
std::optional<long long> dateByString(const std::string& text, const std::string& format)
{
  struct Field {
    const char* token;
    int std::tm::*member;
    // std::tm counts years from 1900 and months from 0.
    int offset;
  };
  static const Field kFields[] = {{"yyyy", &std::tm::tm_year, -1900}, {"MM", &std::tm::tm_mon, -1},
                                  {"dd", &std::tm::tm_mday, 0},       {"HH", &std::tm::tm_hour, 0},
                                  {"mm", &std::tm::tm_min, 0},        {"ss", &std::tm::tm_sec, 0}};
  std::tm parts{};
  // A day of 0 would mean the last day of the month before, so a format without "dd" gives the
  // first of the month.
  parts.tm_mday = 1;
  size_t at = 0;
  size_t i = 0;
  while (i < format.size()) {
    const Field* field = nullptr;
    for (const Field& candidate : kFields) {
      // Case tells months ("MM") from minutes ("mm"), so at most one token matches at a position.
      if (format.compare(i, std::strlen(candidate.token), candidate.token) == 0) field = &candidate;
    }
    if (!field) {
      if (at >= text.size() || text[at] != format[i]) return std::nullopt;
      ++at;
      ++i;
      continue;
    }
    const size_t width = std::strlen(field->token);
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (size_t k = 0; k < width; ++k) {
      const char c = text[at + k];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    parts.*(field->member) = value + field->offset;
    at += width;
    i += width;
  }
  // Text left over after the format is used up is no match either.
  if (at != text.size()) return std::nullopt;
  // Out-of-range fields are no date: timegm would roll them over.
  std::tm checked = parts;
  // timegm corrects its argument in place, hence the copy: 2023-02-30 comes back as 2 March,
  // differs from what was read and is refused.
  const std::time_t utc = timegm(&checked);
  if (checked.tm_year != parts.tm_year || checked.tm_mon != parts.tm_mon || checked.tm_mday != parts.tm_mday ||
      checked.tm_hour != parts.tm_hour || checked.tm_min != parts.tm_min || checked.tm_sec != parts.tm_sec) {
    return std::nullopt;
  }
  // The fields were read as UTC but are Shanghai's clock, which is eight hours ahead: "1970-01-01
  // 08:00:00" gives 28800 - 28800 = 0.
  return static_cast<long long>(utc) - kShanghaiOffset;
}
