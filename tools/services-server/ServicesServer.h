#pragma once

#include <httplib.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace services {

// How a request the server is told to fail goes wrong.
enum class FaultMode {
  None,
  Hang,      // no reply: the request is held until the caller gives up (or the server stops)
  Abort,     // transport error: the connection closes in the middle of the reply
  HttpError, // a non-200 status (value, 500 by default)
  NotJson,   // a 200 reply whose body is not JSON
  NoStatus,  // a JSON object without "status"
  Refused,   // "status" other than 0 (value, 1 by default)
  Slow,      // the right reply, sent after value milliseconds
  Lost,      // the request is carried out, then the connection drops before the reply
};

struct Fault {
  FaultMode mode = FaultMode::None;
  std::string pathPrefix;  // requests whose path (without the leading "/") starts so; empty: all
  int value = 0;
  int times = -1;          // replies it still spoils; -1 for all
};

// "hang", "abort", "http", "not-json", "no-status", "status", "slow", "lost"; nullopt for anything else.
std::optional<FaultMode> faultModeOf(const std::string& name);
// A command-line fault: MODE[:VALUE][@PATH_PREFIX]; nullopt when the value is out of its mode's
// range (http: a status 100..599; slow, hang: 0..600000 ms; status: an int; the others take none).
std::optional<Fault> parseFault(const std::string& text);

// What a request brought, as the tests read it.
struct SeenRequest {
  std::string method;
  std::string path;    // without the leading "/" and without the query
  std::string query;   // as sent, without "?"
  std::string body;
  std::string contentType;
  std::string authorization;
  bool signatureOk = true;  // false when a signed write or the login token did not check out
};

// How the pay server answers an order request ("request_order/") and a delivery notice
// ("notify_receipt/"). A request that never gets an answer is a "hang" fault on its path.
enum class OrderAnswer { Accept, Refuse, NoMid };

struct PayOrder {
  int mid = 0;
  std::string userId;
  std::string goodsId;
  int notices = 0;
};

struct Settings {
  std::array<std::string, 16> signingKeys;  // shared with the game; never logged
  std::string loginSalt;                    // shared with the game; never logged
  std::string databasePath = ":memory:";
  int holdMilliseconds = 30000;             // how long a "hang" fault holds a request at most
  // The settings names the game reads: VORN_WEB_SIGNING_KEYS (16 keys, comma-separated) and
  // VORN_WEB_LOGIN_SALT.
  static Settings fromEnvironment();
};

// The maker's function, manage, time and switch servers on one loopback port, their state in
// SQLite. Control requests under "/_control/" seed documents and mail, set the clock and faults.
class ServicesServer {
 public:
  explicit ServicesServer(Settings settings);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Port 0 picks a free one; false when it cannot bind or the state cannot be opened.
  [[nodiscard]] bool start(const std::string& host, int port);
  void stop();
  int port() const { return _port; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

  // Seeding and inspection (also reachable as control requests).
  void setDocument(const std::string& name, const std::string& json);
  // A mail for the player pk; the reward list is JSON [{"id":..,"num":..}]. Returns its id.
  // showType 1 pops the mail up on the town's arrival.
  int addMail(int pk, const std::string& title, const std::string& content, const std::string& rewardJson, int showType = 2);
  void addFault(const Fault& fault);
  void clearFaults();
  // Seconds since 1970 the time reply and "nowTime" give; 0 follows the real clock.
  void setClock(long long now) { _clock = now; }
  long long now() const;

  std::vector<SeenRequest> requests() const;
  std::vector<SeenRequest> requestsTo(const std::string& pathPrefix) const;
  int coupon(int pk);
  int currency(int pk, const std::string& name);
  std::string value(int pk, const std::string& key);
  bool mailReceived(int mailId);
  // Whether the player signed in for the day of the sign-in activity.
  bool signedIn(int pk, int treasure, int day);
  bool mailDeleted(int mailId);
  int pkOf(const std::string& account);
  // The pay server: orders as recorded, and how it answers ("ok" acknowledges a notice).
  std::vector<PayOrder> payOrders();
  void setOrderAnswer(OrderAnswer answer) { _orderAnswer = answer; }
  void setNoticeAnswer(const std::string& body);

 private:
  struct Reply {
    int http = 200;
    std::string body;
  };

  void route(const httplib::Request& request, httplib::Response& response);
  Reply answer(const std::string& method, const std::string& path, const httplib::Request& request, SeenRequest& seen);
  Reply answerControl(const std::string& method, const std::string& path, const std::string& body);
  Reply answerFunction(const std::string& method, const std::string& path, const httplib::Request& request,
                       SeenRequest& seen);
  std::optional<Fault> takeFault(const std::string& path);
  void hold(int milliseconds);

  bool openState();
  bool exec(const std::string& sql, const std::vector<std::string>& values = {});
  std::vector<std::vector<std::string>> query(const std::string& sql, const std::vector<std::string>& values = {});
  std::string document(const std::string& name, const std::string& fallback);
  bool usePayId(const std::string& payId);

  std::string mailListJson(int pk);
  // A sign-in for a due, unsigned day of an open sign-in activity; false refuses it.
  bool signIn(const std::string& body);
  Reply answerPay(const std::string& path, const httplib::Request& request);

  Settings _settings;
  httplib::Server _server;
  std::thread _thread;
  int _port = -1;
  sqlite3* _db = nullptr;
  std::atomic<long long> _clock{0};
  mutable std::mutex _mutex;  // the state and the lists below
  std::vector<Fault> _faults;
  std::vector<SeenRequest> _seen;
  std::mutex _holdMutex;
  std::condition_variable _holdWake;
  bool _stopping = false;
  std::atomic<OrderAnswer> _orderAnswer{OrderAnswer::Accept};
  std::string _noticeAnswer = "ok";  // under _mutex
};

}  // namespace services
