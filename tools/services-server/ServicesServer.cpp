/*
 * Serves the game's web requests over HTTP (time, switches, login, name verification, orders,
 * balances, player values, mail and sign-ins) and keeps their state in a SQLite database. A
 * request enters at route, which hands control paths to answerControl and passes the others
 * through takeFault and answer, from where answerPay and answerFunction take over. One
 * non-recursive mutex guards the database, the fault list and the record of requests: route and
 * the public accessors lock it, while the answer methods and database helpers run under that lock
 * and must not call a locking method. The database is opened before the listener starts, and
 * stopping wakes held replies before the thread is joined.
 */
#include "ServicesServer.h"

#include "Listen.h"

#include "web/IdentityNumber.h"
#include "web/MD5.h"
#include "web/WebSignature.h"

#include "cocos2d/io/JsonReader.h"

#include "sqlite3.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <charconv>
#include <limits>
#include <regex>

namespace services {

namespace {

// answer strips this prefix before it calls answerFunction, so the patterns there match only what
// follows it.
constexpr const char* kFunction = "vorn/v1/client/";
// Also the status a Refused fault sends when it was given no value of its own, or zero.
constexpr int kRefusedStatus = 1;
// Upper limit parseFault accepts for the value of a slow or hang fault, ten minutes.
constexpr long long kMaxFaultHoldMilliseconds = 600000;
// Sent inside an HTTP 200 reply. Where it is used, signatureOk in the recorded request is cleared
// too, so a test can see the rejection from either side.
constexpr int kBadSignatureStatus = 3;
constexpr int kNotFoundHttp = 404;
constexpr int kNoCardStatus = 1004;
constexpr const char* kVerifyPath = "t1anti/v1/realName";
// Only activities of this type get signed days in the treasure list and accept signIn.
constexpr int kSignInType = 4;
constexpr long long kDaySeconds = 86400;
// Sign-in days follow the UTC+8 calendar.
constexpr long long kSignInZone = 28800;

// Default documents: everything off, no lists.
const std::map<std::string, std::string> kDefaultDocuments = {
    {"switches", R"({"SHARE_INFO":0,"RATE":0,"MOREGAMES":0,"VIDEO":0,"LEADERBOARD":0,"GIFTCODE":0,"INREVIEW_IOS":"1"})"},
    {"mainSwitch", R"({"SHARE_INFO":0,"RATE":0,"MOREGAMES":0,"VIDEO":0,"LEADERBOARD":0,"GIFTCODE":0,"INREVIEW_IOS":"1"})"},
    {"versions", R"({})"},
    {"jump", R"([])"},
    {"product", R"([])"},
    {"treasure", R"([])"},
    {"notice", R"([])"},
    {"iap", R"({})"},
    {"moregames", R"({})"},
};

// The size is passed on so that the string does not depend on a terminating zero.
std::string json(const rapidjson::Value& value)
{
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

// dataJson is spliced in as it is, so it must already be valid JSON; plain text has to go through
// quoted first. envelope(0, "5") gives {"status":0,"data":5}, and envelope(1) gives {"status":1}
// with no data member at all.
std::string envelope(int status, const std::string& dataJson = {})
{
  return "{\"status\":" + std::to_string(status) + (dataJson.empty() ? "" : ",\"data\":" + dataJson) + "}";
}

// The rapidjson value only points at the characters of text, which is enough because it is written
// out before the function returns. The writer adds the quotes and the escapes.
std::string quoted(const std::string& text)
{
  rapidjson::Value value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
  return json(value);
}

// The service's person id: the birth date yyyymmdd as six base-26 characters (0-9, a-p),
// then a digest of the number, so the same person always gets the same id.
std::string personIdOf(const std::string& number)
{
  // Digits are filled from the right, least significant first. 20000101 leaves the remainders 17,
  // 24, 23, 19, 17 and 1, which read backwards give "1hjnoh". Six digits hold values up to 26^6 -
  // 1 = 308915775, enough for any eight-digit date up to the year 9999. With at most 26 characters
  // of digest the id never exceeds 32.
  long long date = IdentityNumber::birthDate(number);
  std::string head(6, '0');
  for (int i = 5; i >= 0; --i) {
    const int digit = static_cast<int>(date % 26);
    head[static_cast<size_t>(i)] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    date /= 26;
  }
  return head + MD5("pi:" + number).toString().substr(0, 26);
}

// A missing member, a member of another type and an empty string all come back as the empty
// string. Callers that must tell these apart have to test the member themselves.
std::string textMember(const rapidjson::Value& object, const char* name)
{
  if (!object.IsObject()) return {};
  auto found = object.FindMember(name);
  return found != object.MemberEnd() && found->value.IsString()
             ? std::string(found->value.GetString(), found->value.GetStringLength())
             : std::string();
}

// Unlike textMember this keeps absent apart from zero. A number written as 5.0 or as the string
// "5" is not an integer to rapidjson and counts as absent.
std::optional<long long> intMember(const rapidjson::Value& object, const char* name)
{
  if (!object.IsObject()) return std::nullopt;
  auto found = object.FindMember(name);
  if (found == object.MemberEnd() || !found->value.IsInt64()) return std::nullopt;
  return found->value.GetInt64();
}

// Uses the local time zone of the process, so the text of one moment differs between machines; the
// sign-in days use a fixed zone instead. localtime_r fills a local struct, which keeps threads
// from sharing a buffer.
std::string dateText(long long seconds)
{
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm fields{};
  localtime_r(&t, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
  return text;
}

std::string queryValue(const httplib::Request& request, const char* name)
{
  return request.has_param(name) ? request.get_param_value(name) : std::string();
}

}  // namespace

// Shared by parseFault and the fault control request, so a name added here works in both.
// FaultMode::None has no name and cannot be asked for.
std::optional<FaultMode> faultModeOf(const std::string& name)
{
  static const std::map<std::string, FaultMode> modes = {
      {"hang", FaultMode::Hang},         {"abort", FaultMode::Abort},       {"http", FaultMode::HttpError},
      {"not-json", FaultMode::NotJson},  {"no-status", FaultMode::NoStatus}, {"status", FaultMode::Refused},
      {"slow", FaultMode::Slow},         {"lost", FaultMode::Lost},
  };
  auto found = modes.find(name);
  return found == modes.end() ? std::nullopt : std::optional<FaultMode>(found->second);
}

// Reads mode[:value][@pathPrefix]. "http:503@vorn/" becomes HttpError with value 503 for paths
// starting with "vorn/"; "lost" alone has value 0 and an empty prefix, which matches every path.
// An unknown mode, a malformed text or a value outside the mode's range gives nullopt.
std::optional<Fault> parseFault(const std::string& text)
{
  static const std::regex form(R"(^([a-z-]+)(?::(-?[0-9]+))?(?:@(.*))?$)");
  std::smatch parts;
  if (!std::regex_match(text, parts, form)) return std::nullopt;
  const auto mode = faultModeOf(parts[1].str());
  if (!mode) return std::nullopt;
  Fault fault;
  fault.mode = *mode;
  long long value = 0;
  if (parts[2].matched) {
    const std::string digits = parts[2].str();
    // from_chars reports a number too large for long long as an error instead of wrapping, and the
    // end check makes sure that all digits were used.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  }
  // What each mode's value means: an HTTP status, a wait in milliseconds, a reply's status field.
  switch (fault.mode) {
    case FaultMode::HttpError:
      // Checked only when a value was written: without one the value stays 0, which route turns
      // into 500.
      if (parts[2].matched && (value < 100 || value > 599)) return std::nullopt;
      break;
    case FaultMode::Slow:
    case FaultMode::Hang:
      // Zero passes and makes route use its own waiting time: 1000 ms for slow, the configured
      // hold for hang.
      if (value < 0 || value > kMaxFaultHoldMilliseconds) return std::nullopt;
      break;
    case FaultMode::Refused:
      // Any int is a possible status; the check keeps the cast to int below from changing the
      // number.
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
      break;
    default:
      if (parts[2].matched) return std::nullopt;  // these modes take no value
      break;
  }
  fault.value = static_cast<int>(value);
  fault.pathPrefix = parts[3].matched ? parts[3].str() : std::string();
  return fault;
}

Settings Settings::fromEnvironment()
{
  Settings settings;
  // Splits at commas into the fixed key slots. "a,,c" fills the first slot with a, the second with
  // an empty key and the third with c. Slots beyond the list keep their defaults, and entries
  // beyond the slots are ignored.
  if (const char* keys = std::getenv("VORN_WEB_SIGNING_KEYS")) {
    std::string all = keys;
    size_t start = 0;
    for (size_t i = 0; i < settings.signingKeys.size() && start <= all.size(); ++i) {
      size_t end = all.find(',', start);
      if (end == std::string::npos) end = all.size();
      settings.signingKeys[i] = all.substr(start, end - start);
      // After the last piece this is one past the end of the text, which ends the loop. A trailing
      // comma leaves start equal to the size, so one more, empty piece is still stored.
      start = end + 1;
    }
  }
  if (const char* salt = std::getenv("VORN_WEB_LOGIN_SALT")) settings.loginSalt = salt;
  return settings;
}

ServicesServer::ServicesServer(Settings settings) : _settings(std::move(settings))
{
  // One handler takes every path of the four methods, so all dispatching happens in route. It
  // captures this, so the object must stay in place while the server runs.
  auto handler = [this](const httplib::Request& request, httplib::Response& response) { route(request, response); };
  _server.Get(".*", handler);
  _server.Post(".*", handler);
  _server.Put(".*", handler);
  _server.Delete(".*", handler);
  _server.set_read_timeout(5, 0);
  _server.set_write_timeout(5, 0);
}

ServicesServer::~ServicesServer()
{
  // The listener thread has to be joined before the database is closed, since its handlers use the
  // handle.
  stop();
  if (_db) sqlite3_close(_db);
}

bool ServicesServer::start(const std::string& host, int port)
{
  // Runs before there is a listener thread, so no request can meet a database without tables.
  if (!openState()) return false;
  _port = listenInBackground(_server, host, port, _thread);
  return _port >= 0;
}

void ServicesServer::stop()
{
  {
    // Set under the mutex that hold waits with; otherwise a holder could test the flag, miss the
    // notification and sleep its full time.
    std::lock_guard<std::mutex> lock(_holdMutex);
    _stopping = true;
  }
  // Wakes replies held by slow or hang faults. Without it the join below would wait until each of
  // them ran out.
  _holdWake.notify_all();
  _server.stop();
  if (_thread.joinable()) _thread.join();
}

long long ServicesServer::now() const
{
  // Zero means the real clock; another value freezes the time for everything that asks here,
  // including mail periods and sign-in days. It is read once so that the test and the result
  // agree.
  const long long fixed = _clock;
  return fixed ? fixed : static_cast<long long>(std::time(nullptr));
}

// --- State ---

bool ServicesServer::openState()
{
  // setDocument, addMail and payOrders call this as well, so they work before start; later calls
  // return here.
  if (_db) return true;
  if (sqlite3_open(_settings.databasePath.c_str(), &_db) != SQLITE_OK) {
    std::fprintf(stderr, "services server: cannot open %s\n", _settings.databasePath.c_str());
    return false;
  }
  // The chain stops at the first statement that fails. The primary keys matter beyond lookup
  // speed: every "insert or replace" relies on them to overwrite a row instead of adding a second.
  // An existing mails table is left alone by its create statement, so show_type is looked up and
  // added separately when it is absent.
  return exec("create table if not exists players(pk integer primary key autoincrement, account text unique, name text)") &&
         exec("create table if not exists balances(pk integer, name text, amount integer, primary key(pk, name))") &&
         exec("create table if not exists pay_ids(pay_id text primary key)") &&
         exec("create table if not exists player_values(pk integer, key text, value text, primary key(pk, key))") &&
         exec("create table if not exists mails(id integer primary key autoincrement, pk integer, title text, content text,"
              " reward text, start_time integer, end_time integer, has_read integer default 0,"
              " received integer default 0, deleted integer default 0, show_type integer default 2)") &&
         (!query("select 1 from pragma_table_info('mails') where name = 'show_type'").empty() ||
          exec("alter table mails add column show_type integer default 2")) &&
         exec("create table if not exists documents(name text primary key, body text)") &&
         exec("create table if not exists player_cards(pk text primary key, name text, id_card text, age integer)") &&
         exec("create table if not exists signins(pk integer, treasure integer, day integer, time integer,"
              " primary key(pk, treasure, day))") &&
         exec("create table if not exists pay_orders(mid integer primary key autoincrement, user_id text, goods_id text,"
              " notices integer default 0)");
}

// Runs one statement for its effect; rows it may produce are not returned. All values are bound as
// text, and SQLite converts them to numbers in integer columns, so callers can pass std::to_string
// results. A broken constraint, such as a duplicate key, returns false.
bool ServicesServer::exec(const std::string& sql, const std::vector<std::string>& values)
{
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "services server: %s\n", sqlite3_errmsg(_db));
    return false;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it take its own copy of the text.
    sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
  }
  const int rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Gives every column as text and NULL as an empty string. A statement that cannot be prepared
// yields no rows, which callers cannot tell from a search that found nothing.
std::vector<std::vector<std::string>> ServicesServer::query(const std::string& sql, const std::vector<std::string>& values)
{
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return rows;
  for (size_t i = 0; i < values.size(); ++i) {
    sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const auto* text = sqlite3_column_text(statement, c);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

// The fallback applies only when no row exists; a stored empty text is returned as it is.
std::string ServicesServer::document(const std::string& name, const std::string& fallback)
{
  const auto rows = query("select body from documents where name = ?", {name});
  return rows.empty() ? fallback : rows.front().front();
}

void ServicesServer::setDocument(const std::string& name, const std::string& body)
{
  std::lock_guard<std::mutex> lock(_mutex);
  openState();
  exec("insert or replace into documents(name, body) values(?, ?)", {name, body});
}

int ServicesServer::addMail(int pk, const std::string& title, const std::string& content, const std::string& rewardJson,
                            int showType)
{
  // The lock covers the insert and the row id together. Otherwise a request inserting in between
  // could change the id this returns.
  std::lock_guard<std::mutex> lock(_mutex);
  openState();
  const long long at = now();
  // The mail is valid from an hour ago until 30 days ahead: at time 1000000 it runs from 996400 to
  // 3592000. Starting in the past makes it current at once.
  exec("insert into mails(pk, title, content, reward, start_time, end_time, show_type) values(?, ?, ?, ?, ?, ?, ?)",
       {std::to_string(pk), title, content, rewardJson, std::to_string(at - 3600), std::to_string(at + 30 * 86400),
        std::to_string(showType)});
  return static_cast<int>(sqlite3_last_insert_rowid(_db));
}

// True only the first time an id is seen, and that call also records it. The caller must hold the
// mutex, so that no other request gets between the look and the insert.
bool ServicesServer::usePayId(const std::string& payId)
{
  return query("select 1 from pay_ids where pay_id = ?", {payId}).empty() &&
         exec("insert into pay_ids(pay_id) values(?)", {payId});
}

// Coupons are an ordinary row of balances under a reserved name. The lock is taken in currency, so
// none may be taken here.
int ServicesServer::coupon(int pk) { return currency(pk, "__coupon"); }

// A balance never written reads as 0. Takes the lock itself, so code running inside a request has
// to query the table directly.
int ServicesServer::currency(int pk, const std::string& name)
{
  std::lock_guard<std::mutex> lock(_mutex);
  const auto rows = query("select amount from balances where pk = ? and name = ?", {std::to_string(pk), name});
  return rows.empty() ? 0 : std::atoi(rows.front().front().c_str());
}

std::string ServicesServer::value(int pk, const std::string& key)
{
  std::lock_guard<std::mutex> lock(_mutex);
  const auto rows = query("select value from player_values where pk = ? and key = ?", {std::to_string(pk), key});
  return rows.empty() ? std::string() : rows.front().front();
}

bool ServicesServer::mailReceived(int mailId)
{
  std::lock_guard<std::mutex> lock(_mutex);
  const auto rows = query("select received from mails where id = ?", {std::to_string(mailId)});
  return !rows.empty() && rows.front().front() == "1";
}

bool ServicesServer::mailDeleted(int mailId)
{
  std::lock_guard<std::mutex> lock(_mutex);
  const auto rows = query("select deleted from mails where id = ?", {std::to_string(mailId)});
  return !rows.empty() && rows.front().front() == "1";
}

// 0 stands for an unknown account; SQLite's automatic keys start at 1, so it does not clash with a
// player.
int ServicesServer::pkOf(const std::string& account)
{
  std::lock_guard<std::mutex> lock(_mutex);
  const auto rows = query("select pk from players where account = ?", {account});
  return rows.empty() ? 0 : std::atoi(rows.front().front().c_str());
}

// --- Faults ---

void ServicesServer::addFault(const Fault& fault)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _faults.push_back(fault);
}

void ServicesServer::clearFaults()
{
  std::lock_guard<std::mutex> lock(_mutex);
  _faults.clear();
}

// The oldest fault whose prefix fits wins. A negative count lasts until the faults are cleared,
// zero is passed over, and a positive one is used up: with times 2 the second match removes the
// entry and the third request finds the next fitting fault or none.
std::optional<Fault> ServicesServer::takeFault(const std::string& path)
{
  std::lock_guard<std::mutex> lock(_mutex);
  for (auto fault = _faults.begin(); fault != _faults.end(); ++fault) {
    if (path.rfind(fault->pathPrefix, 0) != 0 || fault->times == 0) continue;
    // Copied first, because erase below destroys the entry; the loop is left right after, so the
    // invalid iterator is not used again.
    Fault taken = *fault;
    if (fault->times > 0 && --fault->times == 0) _faults.erase(fault);
    return taken;
  }
  return std::nullopt;
}

// Waits on a mutex of its own, so other requests go on being answered meanwhile. Returns early
// once stop has set the flag.
void ServicesServer::hold(int milliseconds)
{
  std::unique_lock<std::mutex> lock(_holdMutex);
  _holdWake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _stopping; });
}

std::vector<SeenRequest> ServicesServer::requests() const
{
  std::lock_guard<std::mutex> lock(_mutex);
  return _seen;
}

std::vector<SeenRequest> ServicesServer::requestsTo(const std::string& pathPrefix) const
{
  std::vector<SeenRequest> found;
  // requests locks and returns a copy, so the filtering works on a snapshot and no lock may be
  // held on entry.
  for (const SeenRequest& seen : requests()) {
    if (seen.path.rfind(pathPrefix, 0) == 0) found.push_back(seen);
  }
  return found;
}

// --- Routing ---

void ServicesServer::route(const httplib::Request& request, httplib::Response& response)
{
  // Drops the leading slash; every path compared from here on is written without one.
  const std::string path = request.path.empty() ? std::string() : request.path.substr(1);
  // Control requests are neither recorded nor subject to faults, so a test can always clear a
  // fault that matches every path. "_control/" has nine characters: "_control/doc/notice" reaches
  // answerControl as "doc/notice".
  if (path.rfind("_control/", 0) == 0) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Reply reply = answerControl(request.method, path.substr(9), request.body);
    response.status = reply.http;
    response.set_content(reply.body, "application/json");
    return;
  }
  SeenRequest seen;
  seen.method = request.method;
  seen.path = path;
  const size_t mark = request.target.find('?');
  seen.query = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
  seen.body = request.body;
  seen.contentType = request.get_header_value("Content-Type");
  seen.authorization = request.get_header_value("Authorization");

  // Must come before the lock below, because takeFault takes the same mutex.
  const std::optional<Fault> fault = takeFault(path);
  Reply reply;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // A spoiled reply changes nothing on the server; a slow or lost one does its work.
    if (!fault || fault->mode == FaultMode::Slow || fault->mode == FaultMode::Lost) {
      reply = answer(request.method, path, request, seen);
    }
    // Recorded after answering, since answer may clear signatureOk in seen. It still happens
    // before any hold, so a test can see a request whose reply is being delayed.
    _seen.push_back(seen);
  }
  // From here on the mutex is released. Holding a reply under it would stall every other request
  // and the public accessors.
  const FaultMode mode = fault ? fault->mode : FaultMode::None;
  switch (mode) {
    case FaultMode::None:
      break;
    case FaultMode::Slow:
      hold(fault->value > 0 ? fault->value : 1000);
      break;
    case FaultMode::Hang:
      // The client gets an empty object once the wait is over, provided it is still connected; the
      // request itself was not carried out.
      hold(fault->value > 0 ? fault->value : _settings.holdMilliseconds);
      reply = {200, "{}"};
      break;
    case FaultMode::Abort:
    case FaultMode::Lost: {
      // Promises more bytes than it sends, then drops the connection.
      response.status = 200;
      response.set_content_provider(
          4096, "application/json",
          [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0) sink.write("{\"status\":0,\"da", 15);
            return false;
          });
      // Leaves before set_content at the end, which would replace the unfinished body with a
      // complete one. Abort and Lost look the same to the client, but with Lost the work has been
      // done.
      return;
    }
    case FaultMode::HttpError:
      reply = {fault->value > 0 ? fault->value : 500, "{\"error\":\"unavailable\"}"};
      break;
    case FaultMode::NotJson:
      reply = {200, "<html>not json</html>"};
      break;
    case FaultMode::NoStatus:
      // The verification service's status lives inside "data": there the data comes without one.
      reply = {200, path.rfind(kVerifyPath, 0) == 0 ? "{\"data\":{}}" : "{\"data\":0}"};
      break;
    case FaultMode::Refused: {
      const int status = fault->value != 0 ? fault->value : kRefusedStatus;
      // The verification service puts its status inside "data".
      reply = {200, path.rfind(kVerifyPath, 0) == 0 ? "{\"data\":{\"status\":" + std::to_string(status) + "}}"
                                                    : envelope(status)};
      break;
    }
  }
  response.status = reply.http;
  response.set_content(reply.body, "application/json");
}

void ServicesServer::setNoticeAnswer(const std::string& body)
{
  std::lock_guard<std::mutex> lock(_mutex);
  _noticeAnswer = body;
}

std::vector<PayOrder> ServicesServer::payOrders()
{
  std::lock_guard<std::mutex> lock(_mutex);
  openState();
  std::vector<PayOrder> orders;
  for (const auto& row : query("select mid, user_id, goods_id, notices from pay_orders order by mid")) {
    orders.push_back({std::atoi(row[0].c_str()), row[1], row[2], std::atoi(row[3].c_str())});
  }
  return orders;
}

// The pay server's body is "params=" and the URL-encoded JSON text.
ServicesServer::Reply ServicesServer::answerPay(const std::string& path, const httplib::Request& request)
{
  // httplib fills in the parameter itself when the request is declared as form data. Otherwise the
  // body is taken apart by hand: "params=" is seven characters, and the last argument turns plus
  // signs into spaces.
  std::string params = request.has_param("params") ? request.get_param_value("params") : std::string();
  if (params.empty() && request.body.rfind("params=", 0) == 0) {
    params = httplib::detail::decode_url(request.body.substr(7), true);
  }
  rapidjson::Document body;
  cocos2d::JsonReader::read(params, body, "request body");
  if (!body.IsObject()) return {200, "{\"status\":0}"};
  if (path == "request_order/") {
    // Read once so that both tests below see the same choice.
    const OrderAnswer answer = _orderAnswer;
    if (answer == OrderAnswer::Refuse) return {200, "{\"status\":0}"};
    exec("insert into pay_orders(user_id, goods_id) values(?, ?)", {textMember(body, "UserId"), textMember(body, "GoodsId")});
    // The order is stored all the same; only its number is kept from the client. A refused order,
    // by contrast, leaves no row.
    if (answer == OrderAnswer::NoMid) return {200, "{\"status\":1}"};
    return {200, "{\"status\":1,\"mid\":" + std::to_string(sqlite3_last_insert_rowid(_db)) + "}"};
  }
  // Reached for receipt notices. An unknown order gets plain text rather than JSON; a known one
  // has its notices counted up, so repeated notices show in payOrders, and gets the configured
  // answer.
  const auto mid = intMember(body, "mid");
  if (!mid || query("select 1 from pay_orders where mid = ?", {std::to_string(*mid)}).empty()) return {200, "unknown order"};
  exec("update pay_orders set notices = notices + 1 where mid = ?", {std::to_string(*mid)});
  return {200, _noticeAnswer};
}

ServicesServer::Reply ServicesServer::answerControl(const std::string& method, const std::string& path,
                                                    const std::string& body)
{
  rapidjson::Document parsed;
  parsed.Parse(body.c_str(), body.size());
  // Stands in when the body is absent, broken or not an object, so the member lookups below need
  // no further checks and find nothing.
  const rapidjson::Value empty(rapidjson::kObjectType);
  const rapidjson::Value& object = parsed.IsObject() ? static_cast<const rapidjson::Value&>(parsed) : empty;
  if (method == "PUT" && path.rfind("doc/", 0) == 0) {
    // Any valid JSON is accepted, an array as well as an object, and its original text is stored.
    // An empty body is a parse error.
    if (parsed.HasParseError()) return {400, envelope(kRefusedStatus)};
    exec("insert or replace into documents(name, body) values(?, ?)", {path.substr(4), body});
    return {200, envelope(0)};
  }
  if (method == "POST" && path == "mail") {
    const long long at = now();
    std::string reward = "[]";
    if (auto found = object.FindMember("reward"); found != object.MemberEnd()) reward = json(found->value);
    exec("insert into mails(pk, title, content, reward, start_time, end_time, show_type) values(?, ?, ?, ?, ?, ?, ?)",
         {std::to_string(intMember(object, "pk").value_or(0)), textMember(object, "title"), textMember(object, "content"),
          reward, std::to_string(at - 3600), std::to_string(at + 30 * 86400),
          std::to_string(intMember(object, "showType").value_or(2))});
    // The data is the new mail's id, which claim and deletion requests need.
    return {200, envelope(0, std::to_string(sqlite3_last_insert_rowid(_db)))};
  }
  if (method == "POST" && path == "fault") {
    const auto mode = faultModeOf(textMember(object, "mode"));
    if (!mode) return {400, envelope(kRefusedStatus)};
    // Without a count the fault stays until it is deleted; without a path it applies to every
    // request outside the control paths.
    _faults.push_back({*mode, textMember(object, "path"), static_cast<int>(intMember(object, "value").value_or(0)),
                       static_cast<int>(intMember(object, "times").value_or(-1))});
    return {200, envelope(0)};
  }
  if (method == "DELETE" && path == "fault") {
    _faults.clear();
    return {200, envelope(0)};
  }
  if (method == "POST" && path == "pay") {
    const std::string order = textMember(object, "order");
    // Any other text, or none, leaves the order behaviour as it was.
    if (order == "accept") _orderAnswer = OrderAnswer::Accept;
    if (order == "refuse") _orderAnswer = OrderAnswer::Refuse;
    if (order == "no-mid") _orderAnswer = OrderAnswer::NoMid;
    // The type is tested here because textMember cannot tell an empty notice from an absent one,
    // and an empty answer is a valid choice. The field is set directly, since setNoticeAnswer
    // would lock the mutex that route already holds.
    if (object.HasMember("notice") && object["notice"].IsString()) _noticeAnswer = textMember(object, "notice");
    return {200, envelope(0)};
  }
  if (method == "POST" && path == "time") {
    // Zero, or a body without "now", returns to the real clock.
    _clock = intMember(object, "now").value_or(0);
    return {200, envelope(0)};
  }
  return {kNotFoundHttp, envelope(kRefusedStatus)};
}

ServicesServer::Reply ServicesServer::answer(const std::string& method, const std::string& path,
                                             const httplib::Request& request, SeenRequest& seen)
{
  // Time server.
  if (path == "MyTimeJSON_new/" && method == "POST") {
    return {200, "{\"time\":{\"nlong\":\"" + std::to_string(now()) + "\"}}"};
  }
  // Switch server.
  const std::string game = queryValue(request, "gamename");
  if (method == "GET" && path == "mainSwitch/") return {200, document("mainSwitch", kDefaultDocuments.at("mainSwitch"))};
  if (method == "GET" && path == "iapSwitch/") return {200, document("iap", kDefaultDocuments.at("iap"))};
  if (method == "GET" && path == "moregamesSwitch/") return {200, document("moregames", kDefaultDocuments.at("moregames"))};
  // Manage server.
  if (method == "POST" && path == "common-data/switches") return {200, document("switches", kDefaultDocuments.at("switches"))};
  if (method == "POST" && path == "vorn/vorn-version/versions") return {200, document("versions", kDefaultDocuments.at("versions"))};
  if (method == "POST" && path == "vorn-server-service/v1/role-login") {
    rapidjson::Document body;
    cocos2d::JsonReader::read(request.body, body, "request body");
    const std::string account = textMember(body, "account");
    const std::string name = textMember(body, "name");
    // The token depends on account, name and salt, so a client with another salt or a changed name
    // is turned away before any row is written.
    const std::string expected = "Bearer " + WebSignature::loginToken(account, name, _settings.loginSalt);
    if (!body.IsObject() || seen.authorization != expected) {
      seen.signatureOk = false;
      return {200, envelope(kBadSignatureStatus)};
    }
    // Insert-or-ignore followed by an update keeps the pk of a known account and still takes over
    // a new name. "insert or replace" would delete the old row and give the player a new pk,
    // cutting the link to balances and mails.
    exec("insert or ignore into players(account, name) values(?, ?)", {account, name});
    exec("update players set name = ? where account = ?", {name, account});
    const auto rows = query("select pk from players where account = ?", {account});
    return {200, envelope(0, "{\"pk\":" + rows.front().front() + "}")};
  }
  if (method == "POST" && (path == "request_order/" || path == "notify_receipt/")) return answerPay(path, request);
  if (method == "POST" && path == "t1anti/v1/loginOut") return {200, "{\"data\":null}"};
  // Name verification service.
  if (method == "POST" && path == kVerifyPath) {
    rapidjson::Document body;
    cocos2d::JsonReader::read(request.body, body, "request body");
    const std::string number = textMember(body, "idNum");
    if (!body.IsObject() || textMember(body, "name").empty() || textMember(body, "ai").size() != 32 ||
        !IdentityNumber::isWellFormed(number)) {
      // This service has its status inside data, so envelope cannot be used here.
      return {200, "{\"data\":{\"status\":" + std::to_string(kRefusedStatus) + "}}"};
    }
    return {200, "{\"data\":{\"status\":0,\"pi\":" + quoted(personIdOf(number)) + "}}"};
  }
  if (path.rfind(kFunction, 0) == 0) {
    return answerFunction(method, path.substr(std::string(kFunction).size()), request, seen);
  }
  return {kNotFoundHttp, envelope(kRefusedStatus)};
}

ServicesServer::Reply ServicesServer::answerFunction(const std::string& method, const std::string& path,
                                                     const httplib::Request& request, SeenRequest& seen)
{
  // Compiled once and shared by all calls. The local names coupon and currency hide the member
  // functions of the same names, which could not be called here anyway because they lock the
  // mutex.
  static const std::regex coupon(R"(^coupon/pk/(-?[0-9]+)$)");
  static const std::regex currency(R"(^player/currency/(-?[0-9]+)$)");
  static const std::regex values(R"(^player/value/(-?[0-9]+)$)");
  static const std::regex claim(R"(^message/([0-9]+)/reward/pk/(-?[0-9]+)$)");
  static const std::regex deletion(R"(^messagedel/pk/(-?[0-9]+)$)");
  std::smatch match;
  rapidjson::Document body;
  cocos2d::JsonReader::read(request.body, body, "request body");
  // The id being signed decides which key applies. A negative index gives an empty string instead
  // of reaching outside signingKeys.
  auto keyFor = [this](const std::string& signedId) -> std::string {
    const int index = WebSignature::keyIndex(signedId);
    return index < 0 ? std::string() : _settings.signingKeys[static_cast<size_t>(index)];
  };
  auto balance = [this](const std::string& pk, const std::string& name) {
    const auto rows = query("select amount from balances where pk = ? and name = ?", {pk, name});
    return rows.empty() ? 0LL : std::atoll(rows.front().front().c_str());
  };
  // With a balance of 100, a change of -30 stores and answers 70, while -150 is refused with the
  // balance untouched. An empty payId takes no part in the duplicate check, so such a change
  // applies each time it is sent.
  auto change = [&](const std::string& pk, const std::string& name, long long amount, const std::string& payId) -> Reply {
    const long long now = balance(pk, name);
    // A pay id already used is answered again without a second change.
    if (!payId.empty() && !usePayId(payId)) return {200, envelope(0, std::to_string(now))};
    if (now + amount < 0) return {200, envelope(kRefusedStatus)};
    exec("insert or replace into balances(pk, name, amount) values(?, ?, ?)", {pk, name, std::to_string(now + amount)});
    return {200, envelope(0, std::to_string(now + amount))};
  };

  if (path == "player/data") {
    if (method == "GET") {
      const auto rows = query("select name, id_card, age from player_cards where pk = ?", {queryValue(request, "pk")});
      // Its own status lets the client tell a player without a card from a refused request.
      if (rows.empty()) return {200, envelope(kNoCardStatus)};
      // The age goes in as a bare number, which holds because the other branch stores only
      // integers; name and card are text and must be quoted.
      return {200, envelope(0, "{\"age\":" + rows.front()[2] + ",\"name\":" + quoted(rows.front()[0]) +
                                   ",\"idCard\":" + quoted(rows.front()[1]) + "}")};
    }
    const std::string pk = textMember(body, "pk");
    const auto age = intMember(body, "age");
    // Only pk and age are required; the name and card number may be stored empty. A second card
    // for the same pk replaces the first.
    if (pk.empty() || !age) return {200, envelope(kRefusedStatus)};
    exec("insert or replace into player_cards(pk, name, id_card, age) values(?, ?, ?, ?)",
         {pk, textMember(body, "name"), textMember(body, "idCard"), std::to_string(*age)});
    return {200, envelope(0)};
  }
  if (std::regex_match(path, match, coupon)) {
    const std::string pk = match[1].str();
    if (method == "GET") return {200, envelope(0, std::to_string(balance(pk, "__coupon")))};
    const auto amount = intMember(body, "change");
    const std::string payId = textMember(body, "payId");
    if (!amount) return {200, envelope(kRefusedStatus)};
    if (payId.size() > 1) {
      // The signature is worked out again from the player in the path and the amount and id in the
      // body, so a change to one of the three no longer matches what the client signed.
      const std::string sign = WebSignature::sign(WebSignature::couponText(std::atoi(pk.c_str()), *amount, payId), keyFor(payId));
      if (textMember(body, "sign") != sign) {
        seen.signatureOk = false;
        return {200, envelope(kBadSignatureStatus)};
      }
    }
    return change(pk, "__coupon", *amount, payId);
  }
  if (std::regex_match(path, match, currency)) {
    const std::string pk = match[1].str();
    if (method == "GET") return {200, envelope(0, std::to_string(balance(pk, queryValue(request, "name"))))};
    const auto amount = intMember(body, "amount");
    const std::string name = textMember(body, "name");
    const std::string payId = textMember(body, "payId");
    // The 0 for a missing amount only lets the text be built; the test below rejects the request
    // before the amount is used. All failed conditions there share one answer, the bad signature
    // status.
    const std::string sign =
        WebSignature::sign(WebSignature::currencyText(std::atoi(pk.c_str()), name, amount.value_or(0), payId), keyFor(payId));
    if (!amount || name.empty() || payId.size() < 2 || textMember(body, "reason") != WebSignature::kReason ||
        textMember(body, "sign") != sign) {
      seen.signatureOk = false;
      return {200, envelope(kBadSignatureStatus)};
    }
    return change(pk, name, *amount, payId);
  }
  if (std::regex_match(path, match, values)) {
    const std::string pk = match[1].str();
    if (method == "GET") {
      std::string data = "{";
      std::string keys = queryValue(request, "key");
      size_t start = 0;
      // The keys come as one text joined by "|". With a stored as 1 and c as 3, "a|b||a|c" answers
      // {"a":"1","c":"3"}: unknown and empty keys are left out and the repeated a is written once.
      // The comparison includes the size itself so that the last piece is handled.
      while (start <= keys.size()) {
        size_t end = keys.find('|', start);
        if (end == std::string::npos) end = keys.size();
        const std::string key = keys.substr(start, end - start);
        const auto rows = query("select value from player_values where pk = ? and key = ?", {pk, key});
        if (!key.empty() && !rows.empty() && data.find(quoted(key) + ":") == std::string::npos) {
          data += (data.size() > 1 ? "," : "") + quoted(key) + ":" + quoted(rows.front().front());
        }
        start = end + 1;
      }
      return {200, envelope(0, data + "}")};
    }
    const std::string serial = textMember(body, "serial");
    std::vector<std::pair<std::string, std::string>> pairs;
    if (body.IsObject() && body.HasMember("values") && body["values"].IsObject()) {
      // Members that are not strings are skipped, so they are neither covered by the signature nor
      // stored.
      for (const auto& member : body["values"].GetObject()) {
        if (member.value.IsString()) pairs.emplace_back(member.name.GetString(), member.value.GetString());
      }
    }
    const std::string sign = WebSignature::sign(WebSignature::valuesText(pairs, std::atoi(pk.c_str()), serial), keyFor(serial));
    if (pairs.empty() || serial.size() < 2 || textMember(body, "sign") != sign) {
      seen.signatureOk = false;
      return {200, envelope(kBadSignatureStatus)};
    }
    // The prefix keeps a serial apart from a pay id with the same text, as both live in one table.
    // A serial seen before is answered as a success without writing, so a client that lost the
    // reply can send again and not overwrite newer values.
    if (!usePayId("serial:" + serial)) return {200, envelope(0, "{}")};
    for (const auto& [key, value] : pairs) {
      exec("insert or replace into player_values(pk, key, value) values(?, ?, ?)", {pk, key, value});
    }
    return {200, envelope(0, "{}")};
  }
  if (method == "POST" && std::regex_match(path, match, claim)) {
    const std::string id = match[1].str();
    const std::string pk = match[2].str();
    // Only the player's own mail, once, while it is not deleted.
    const auto rows = query("select id from mails where id = ? and pk = ? and received = 0 and deleted = 0", {id, pk});
    // A mail that does not exist, belongs to someone else, was claimed or was deleted gets the
    // same refusal. A repeated claim is therefore refused, not answered as a success.
    if (rows.empty()) return {200, envelope(kRefusedStatus)};
    exec("update mails set received = 1, has_read = 1 where id = ?", {id});
    return {200, envelope(0, quoted(id))};
  }
  if (method == "POST" && std::regex_match(path, match, deletion)) {
    const std::string pk = match[1].str();
    if (body.IsObject() && body.HasMember("id") && body["id"].IsArray()) {
      for (const auto& id : body["id"].GetArray()) {
        // Deleting only marks the row, so mailDeleted can still find it. The pk condition keeps a
        // player from touching the mails of others; entries that are not integers are skipped, and
        // the reply is a success even when nothing matched.
        if (id.IsInt()) exec("update mails set deleted = 1 where id = ? and pk = ?", {std::to_string(id.GetInt()), pk});
      }
    }
    return {200, envelope(0)};
  }
  if (method == "GET" && path == "message") return {200, envelope(0, mailListJson(std::atoi(queryValue(request, "pk").c_str())))};
  if (method == "GET" && path == "jump") return {200, envelope(0, document("jump", kDefaultDocuments.at("jump")))};
  if (method == "GET" && path == "product") return {200, envelope(0, document("product", kDefaultDocuments.at("product")))};
  if (method == "GET" && path == "notice") {
    // The notice reply carries no status member, unlike those built with envelope.
    return {200, "{\"data\":" + document("notice", kDefaultDocuments.at("notice")) + "}"};
  }
  if (method == "GET" && path == "treasure/list") {
    rapidjson::Document list;
    const std::string text = document("treasure", kDefaultDocuments.at("treasure"));
    cocos2d::JsonReader::read(text, list, "stored document");
    if (!list.IsArray()) return {200, envelope(0, "[]")};
    // Brings the number into plain form, so "007" finds the rows of player 7.
    const std::string pk = std::to_string(std::atoi(queryValue(request, "pk").c_str()));
    for (auto& activity : list.GetArray()) {
      if (!activity.IsObject()) continue;
      // AddMember does not look for an existing name, so without the removal a stored nowTime
      // would appear twice. Only the parsed copy changes; the stored document keeps its text.
      activity.RemoveMember("nowTime");
      activity.AddMember("nowTime", rapidjson::Value(static_cast<int64_t>(now())), list.GetAllocator());
      // A sign-in strip carries the player's signed days.
      if (!activity.HasMember("id") || !activity["id"].IsInt() || !activity.HasMember("type") ||
          !activity["type"].IsInt() || activity["type"].GetInt() != kSignInType) {
        continue;
      }
      // Anything that is not an array is replaced, because PushBack needs one. Entries already in
      // a stored array stay, and the player's days are added after them.
      if (!activity.HasMember("data") || !activity["data"].IsArray()) {
        activity.RemoveMember("data");
        activity.AddMember("data", rapidjson::Value(rapidjson::kArrayType), list.GetAllocator());
      }
      // Taken only after data is in place, since adding a member can move the others and would
      // leave an earlier reference dangling.
      rapidjson::Value& days = activity["data"];
      for (const auto& row : query("select day, time from signins where pk = ? and treasure = ? order by day",
                                   {pk, std::to_string(activity["id"].GetInt())})) {
        rapidjson::Value day(rapidjson::kObjectType);
        day.AddMember("day", std::atoi(row[0].c_str()), list.GetAllocator());
        day.AddMember("time", std::atoi(row[1].c_str()), list.GetAllocator());
        days.PushBack(day, list.GetAllocator());
      }
    }
    return {200, envelope(0, json(list))};
  }
  if (method == "POST" && path == "treasure/signin") return {200, envelope(signIn(request.body) ? 0 : kRefusedStatus)};
  return {kNotFoundHttp, envelope(kRefusedStatus)};
}

// Returns true only when a new sign-in was stored. Each failed check, from a malformed body to a
// day already signed, ends in the same false, which the client sees as a refusal.
bool ServicesServer::signIn(const std::string& bodyText)
{
  rapidjson::Document body;
  cocos2d::JsonReader::read(bodyText, body, "request body");
  if (!body.IsObject()) return false;
  for (const char* name : {"treasureId", "channel", "day"}) {
    // rapidjson's GetInt requires a value of that type, so the types are settled before anything
    // is read. The channel must be present as well, though it is not stored.
    if (!body.HasMember(name) || !body[name].IsInt()) return false;
  }
  if (!body.HasMember("pk") || !body["pk"].IsString()) return false;
  const int treasure = body["treasureId"].GetInt();
  const int day = body["day"].GetInt();
  const std::string pk = body["pk"].GetString();
  // Nine digits at most means 999999999, which fits an int, so the public accessors with their int
  // pk can reach every player stored here.
  if (pk.empty() || pk.find_first_not_of("0123456789") != std::string::npos || pk.size() > 9) return false;
  rapidjson::Document list;
  const std::string text = document("treasure", kDefaultDocuments.at("treasure"));
  cocos2d::JsonReader::read(text, list, "stored document");
  if (!list.IsArray()) return false;
  for (const auto& activity : list.GetArray()) {
    if (!activity.IsObject() || !activity.HasMember("id") || !activity["id"].IsInt() ||
        activity["id"].GetInt() != treasure || !activity.HasMember("type") || !activity["type"].IsInt() ||
        activity["type"].GetInt() != kSignInType) {
      continue;
    }
    // Without a beginTime the activity counts as open since 1970; without an endTime the end is 0
    // and every later moment is past it, so signing in is refused.
    const long long begin = activity.HasMember("beginTime") && activity["beginTime"].IsInt64() ? activity["beginTime"].GetInt64() : 0;
    const long long end = activity.HasMember("endTime") && activity["endTime"].IsInt64() ? activity["endTime"].GetInt64() : 0;
    int days = 0;
    if (activity.HasMember("config") && activity["config"].IsObject() && activity["config"].HasMember("rewards") &&
        activity["config"]["rewards"].IsArray()) {
      // One reward per day: seven rewards allow the days 0 to 6, and an activity without a rewards
      // list allows none.
      days = static_cast<int>(activity["config"]["rewards"].Size());
    }
    const long long at = now();
    // Open, a day of the strip, and not a day after today.
    if (at < begin || at > end || day < 0 || day >= days) return false;
    // Both sides count calendar days in UTC+8. With begin 57600, midnight there, day 1 falls on
    // (57600 + 86400 + 28800) / 86400 = 2. At 140000 today is 168800 / 86400 = 1, so it is
    // refused; at 144000 today is 2 and it is accepted. Earlier days that were not signed stay
    // open.
    if ((begin + day * kDaySeconds + kSignInZone) / kDaySeconds > (at + kSignInZone) / kDaySeconds) return false;
    if (!query("select 1 from signins where pk = ? and treasure = ? and day = ?",
               {pk, std::to_string(treasure), std::to_string(day)}).empty()) {
      return false;
    }
    return exec("insert into signins(pk, treasure, day, time) values(?, ?, ?, ?)",
                {pk, std::to_string(treasure), std::to_string(day), std::to_string(at)});
  }
  // No activity has both this id and the sign-in type. The first one that does decides the result
  // inside the loop.
  return false;
}

bool ServicesServer::signedIn(int pk, int treasure, int day)
{
  std::lock_guard<std::mutex> lock(_mutex);
  return !query("select 1 from signins where pk = ? and treasure = ? and day = ?",
                {std::to_string(pk), std::to_string(treasure), std::to_string(day)}).empty();
}

// Lists the mails not marked deleted, oldest first. The caller must hold the mutex.
std::string ServicesServer::mailListJson(int pk)
{
  std::string list = "[";
  const auto rows = query("select id, title, content, reward, start_time, end_time, has_read, received, show_type from mails"
                          " where pk = ? and deleted = 0 order by id",
                          {std::to_string(pk)});
  for (const auto& row : rows) {
    // The list holds only its bracket before the first mail, so the comma starts with the second.
    list += (list.size() > 1 ? "," : "");
    // The reward goes in as raw JSON, so what addMail was given must be valid JSON or the whole
    // list becomes unreadable; an empty one is written as []. Title and content are quoted, and
    // the integer columns stand as bare numbers.
    list += "{\"id\":" + row[0] + ",\"title\":" + quoted(row[1]) + ",\"content\":" + quoted(row[2]) + ",\"reward\":" +
            (row[3].empty() ? "[]" : row[3]) + ",\"startTime\":" + quoted(dateText(std::atoll(row[4].c_str()))) +
            ",\"endTime\":" + quoted(dateText(std::atoll(row[5].c_str()))) +
            ",\"triggerType\":1,\"showType\":" + row[8] + ",\"hasRead\":" + row[6] + ",\"hasReceivedReward\":" + row[7] + "}";
  }
  return list + "]";
}

}  // namespace services
