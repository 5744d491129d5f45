#pragma once

#include "services/QFADReply.h"

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the ad module's servers are and the two salts they share (settings, never logged):
// VORN_AD_SERVER, VORN_AD_LOG_SERVER, VORN_AD_SALT (10 characters), VORN_AD_SIGN_SALT (13) and
// VORN_AD_MONITOR_HOSTS, the hosts ("host" or "host:port", comma-separated) impressions may go to;
// the log-monitor server's host when unset.
struct QFADSettings {
  std::string adServer;
  std::string logServer;
  std::vector<std::string> monitorHosts;
  std::string adSalt;
  std::string signSalt;
  static QFADSettings fromEnvironment();
};

// Network status as the module reads it: 0 none, 1 Wi-Fi, 2 cellular.
enum QFADNetworkStatus { kQFADNotReachable = 0, kQFADReachableViaWiFi = 1, kQFADReachableViaWWAN = 2 };

namespace cocos2d::network {
class HttpRequest;
}

// Why a request failed: the error (none when the server answered with a status other than 200)
// and the server's response (none when a 200 reply was not JSON, or when nothing answered).
struct QFADFailure {
  std::optional<std::string> error;
  std::optional<QFADReply> response;
};

// A request built and held: nothing goes out until start(), which sends it once.
class QFADDataTask {
 public:
  explicit QFADDataTask(cocos2d::network::HttpRequest* request);
  ~QFADDataTask();
  QFADDataTask(const QFADDataTask&) = delete;
  QFADDataTask& operator=(const QFADDataTask&) = delete;
  void start();
  bool isStarted() const { return _request == nullptr; }

 private:
  cocos2d::network::HttpRequest* _request;
};

// Form posts and gets over the engine's HTTP client; replies reach the callback on the main
// thread. Form keys and values are percent-encoded: values from outside (addresses of the ad
// server's monitor links, JSON texts) must not add pairs of their own or break the form.
class QFADHTTPRequest {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;
  using Done = std::function<void(const QFADReply&)>;
  // Replies parsed as JSON: ok and an object for a 200 whose body is one; else not ok and an
  // empty object.
  using JsonDone = std::function<void(bool ok, const rapidjson::Document& reply)>;

  // The reply parsed as JSON (whatever its root) with the server's response; either may be empty.
  using Success = std::function<void(const rapidjson::Document& reply, const QFADReply& response)>;
  using Fail = std::function<void(const QFADFailure& failure)>;
  // The form posted at once: a 200 whose body is JSON goes to success, anything else to fail.
  static void post(const std::string& url, const Form& form, Success success, Fail fail);
  // The same post, not sent until the caller starts the task.
  static std::shared_ptr<QFADDataTask> getDataTask(const std::string& url, const Form& form, Success success, Fail fail);
  // Hands a reply to its handler: a 200 that parses to success; a 200 that does not to fail with
  // the parse error and no response; another status to fail with the response and no error; a
  // request that got no whole reply to fail with its error (and the response, if one came).
  static void dealWithReply(const QFADReply& reply, const Success& success, const Fail& fail);
  static void postJson(const std::string& url, const Form& form, JsonDone done);
  static void get(const std::string& url, const std::vector<std::string>& headers, Done done);
  // GET of url?form, waiting 6 s for its reply; parsed as postJson parses.
  static void getJson(const std::string& url, const Form& form, JsonDone done);
  static constexpr int kGetTimeoutSeconds = 6;

  // A post waits 10 s for its reply, 25 s when it goes to one of the publisher's login servers
  // (VORN_AD_LOGIN_HOSTS, comma-separated).
  static constexpr int kPostTimeoutSeconds = 10;
  static constexpr int kLoginPostTimeoutSeconds = 25;
  static int postTimeout(const std::string& url, const std::vector<std::string>& loginHosts);

  static std::string formText(const Form& form);
  static std::string percentEncode(const std::string& text);
};

// "host" or "host:port" of an http or https address, lower-case; empty for anything else.
std::string qfadHostOf(const std::string& url);

// The MD5 digest comes from the web area, installed at start (app/GameWiring): 32 lower-case
// hexadecimal digits. Until it is installed every digest is the empty text.
using QFADDigest = std::string (*)(const std::string& text);
void installQFADDigest(QFADDigest digest);
// The MD5 of the text up to its first zero byte.
std::string encryptUseMDfive(const std::string& text);
// The MD5 of a file's content, read 256 bytes at a time; none when it cannot be opened.
std::optional<std::string> qfadMd5WithFilePath(const std::string& path);
// The same, with "ERROR GETTING FILE MD5" for a file that cannot be opened.
std::string fileMD5(const std::string& path);
// Dates in Asia/Shanghai (UTC+8, no summer time) of a Unix time: "yyyy-MM-dd HH:mm:ss" and "yyyyMMdd".
std::string getyyyyMMddHHmmssDate(long long unixSeconds);
std::string getyyyyMMddDate(long long unixSeconds);
// The Unix time of a Shanghai date text read with a format of yyyy, MM, dd, HH, mm, ss and literal
// characters; none when the text does not match it.
std::optional<long long> dateByString(const std::string& text, const std::string& format);
// Pretty-printed JSON of a flat object of texts.
std::string qfadJsonFromDic(const std::map<std::string, std::string>& dict);
