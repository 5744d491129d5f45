/*
 * Sends the game's requests to the time, manage, switch and function servers and turns their
 * replies into stored state, handler calls and cocos2d events. Each request is built by requestTo,
 * sent through WebRequestFrame, and ends in a callback that checks the reply before it touches
 * anything held. Login leads the content chain: its reply stores the player key, which the mail
 * request then puts in its path. Mail claims run as one batch at a time, with a batch number to
 * tell late replies from current ones. All requests share the one instance, so a reply can change
 * state that another request is about to read.
 */
#include "web/WebRequestController.h"

#include "ui/DeviceFunctions.h"

#include "cocos2d/base/Director.h"
#include "data/DataController.h"
#include "cocos2d/event/EventDispatcher.h"
#include "state/GameController.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/String.h"
#include "web/ActivityData.h"
#include "web/DiscoveryDataManager.h"
#include "web/GiftPackageManager.h"
#include "web/MailManager.h"
#include "ui/MyUtil.h"
#include "web/AnnouncementDataManager.h"
#include "web/WebJsonWriter.h"
#include "web/WebRequestFrame.h"
#include "web/WebSignature.h"
#include "web/WebUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using cocos2d::network::HttpRequest;

namespace {

// The channel as text, for paths and the switch and version bodies. The award and sign-in bodies
// write the same channel as the number 1000, so a change here has to be made there as well.
constexpr const char* kChannel = "1000";
constexpr const char* kGameName = "Vorn_global";
// The products "IAP_1" to "IAP_6" of the product extras file.
constexpr int kProductExtras = 6;

// Common start of the requests. With jsonHeader the header list is replaced by the JSON content
// type alone; a caller that needs more, such as the login, appends afterwards. Body and timeout
// keep their defaults until the caller sets them.
WebRequestParams requestTo(WebServer server, HttpRequest::Type type, std::string path, bool jsonHeader)
{
  WebRequestParams params;
  params.server = server;
  params.type = type;
  params.path = std::move(path);
  if (jsonHeader) {
    params.headers = {WebRequestFrame::kJsonContentType};
  }
  return params;
}

// "2026-12-27 10:00:00" as seconds; a text of digits alone is taken as seconds already.
long long timeOf(const std::string& text)
{
  if (text.empty()) return 0;
  // A dash anywhere marks a date text. "1798365600" has none and becomes that number directly,
  // while "2026-12-27 10:00:00" goes on to the date conversion.
  if (text.find('-') == std::string::npos) return std::atoll(text.c_str());
  return GameController::standardToStamp(text);
}

// One "data" entry of the announcement reply; announcement lines are bold unless they say otherwise.
AnnouncementCellData* announcementOf(const rapidjson::Value& entry)
{
  // Allocated with new and handed over as a raw pointer: onNoticeReply passes it straight to the
  // announcement store, and nothing here deletes it. It is called only once the notice kind is
  // known, so an ignored notice allocates nothing.
  auto* record = new AnnouncementCellData();
  record->id = web_json::intOf(entry, "id");
  record->isHot = web_json::boolOf(entry, "isHot");
  // Stored as decimal text, so a notice without a start time holds "0" and not an empty string.
  record->startTime = std::to_string(timeOf(web_json::textOf(entry, "startTime")));
  const std::vector<AnnouncementData> titles =
      WebTextLine::parseStyled(web_json::textOf(entry, "title"), WebTextLine::boldDefaults(), WebTextLine::Align::Read);
  // A title is a single styled run: further runs of the parsed text are dropped, and a title that
  // parses to nothing leaves the record's default in place.
  if (!titles.empty()) record->title = titles.front();
  record->content =
      WebTextLine::parseStyled(web_json::textOf(entry, "content"), WebTextLine::boldDefaults(), WebTextLine::Align::Read);
  return record;
}

// Expects a JSON object; onMailReply checks that before calling. Start and end become numbers
// through timeOf, so an empty time text reads as 0.
WebMail mailOf(const rapidjson::Value& entry)
{
  WebMail mail;
  mail.id = web_json::intOf(entry, "id");
  mail.startTime = timeOf(web_json::textOf(entry, "startTime"));
  mail.endTime = timeOf(web_json::textOf(entry, "endTime"));
  // The fallbacks 1 and 2 for the two types match the defaults in WebMail; keep both places in
  // step.
  mail.triggerType = web_json::intOf(entry, "triggerType", 1);
  mail.showType = web_json::intOf(entry, "showType", 2);
  mail.hasRead = web_json::intOf(entry, "hasRead") != 0;
  mail.hasReceivedReward = web_json::intOf(entry, "hasReceivedReward") != 0;
  mail.titles = WebTextLine::parseStyled(web_json::textOf(entry, "title"));
  mail.contents = WebTextLine::parseStyled(web_json::textOf(entry, "content"));
  if (const rapidjson::Value* reward = web_json::member(entry, "reward")) {
    mail.rewards = MailRewardData::listOf(*reward, true);
  }
  return mail;
}

// The cross-promotion entries "1" to "5" of the more-games reply as the list dictionary: id to
// fields. An entry without a version, or with an empty or "0" version, picture or address, is left
// out; null when no entry had a version.
cocos2d::__Dictionary* moreGameDictionary(const rapidjson::Value& root)
{
  // Created autoreleased, as cocos2d objects from create() are: the null return needs no cleanup,
  // and a receiver that keeps the list past the current frame has to retain it.
  auto* list = cocos2d::__Dictionary::create();
  bool usable = false;
  for (int number = 1; number <= 5; ++number) {
    const std::string key = std::to_string(number);
    const rapidjson::Value* member = web_json::member(root, key.c_str());
    if (!member || !web_json::textMember(*member, "version")) continue;
    const auto missing = [](const std::string& text) { return text.empty() || text == "0"; };
    const std::string version = web_json::textOf(*member, "version");
    if (missing(version)) continue;
    // Set before the other fields are looked at, so one entry with a version is enough for a
    // non-null result, even if that entry is then left out and the list stays empty.
    usable = true;
    auto* entry = cocos2d::__Dictionary::create();
    entry->setObject(cocos2d::__String::create(version), "version");
    bool complete = true;
    for (const char* name : {"picname", "picURL", "downloadURL"}) {
      // A field that is not there is skipped and does not make the entry incomplete; one that is
      // there but empty or "0" does.
      if (!web_json::textMember(*member, name)) continue;
      const std::string text = web_json::textOf(*member, name);
      if (missing(text)) complete = false;
      entry->setObject(cocos2d::__String::create(text), name);
    }
    if (!complete) continue;
    for (const char* name : {"identify", "value"}) {
      // These two are optional and copied as they come: an empty or "0" text here does not drop
      // the entry.
      if (web_json::textMember(*member, name)) entry->setObject(cocos2d::__String::create(web_json::textOf(*member, name)), name);
    }
    // Keyed by the number in the reply, so gaps remain: with entry "2" left out, the list holds
    // "1" and "3" and does not renumber them.
    list->setObject(entry, key);
  }
  return usable ? list : nullptr;
}

// The lines the switch-server style of handler writes for a reply that did not come or failed;
// with the code on its own line where asked.
void logSwitchFailure(const WebReply& reply, bool withCode)
{
  if (!reply.responded()) {
    std::printf("no response!\n");
  } else if (!reply.succeeded()) {
    // The shorter format has no place for the code; printf evaluates a surplus argument and
    // ignores it, so one call serves both forms.
    std::printf(withCode ? "response failed!\n%ld\n" : "response failed!\n", reply.code());
  }
}

// The lines of the product extras and more-games handlers: any reply but a success with code 200
// has failed.
void logDocumentFailure(const WebReply& reply)
{
  if (!reply.responded()) {
    std::printf("no response!\n");
  } else if (!reply.isOk()) {
    std::printf("response failed!\n");
  }
}

// The line of two spaces the function-server handlers write when nothing came back.
void logNoReply(const WebReply& reply)
{
  if (!reply.responded()) std::printf("  \n");
}

}  // namespace

// Built on first use and kept until the program ends, which is why the reply callbacks can capture
// this without checking that the controller still exists.
WebRequestController* WebRequestController::getInstance()
{
  static WebRequestController instance;
  return &instance;
}

// Starts with a plain prompter because prompter() dereferences the pointer unchecked; setPrompter
// and reset() likewise put a new one in place of null.
WebRequestController::WebRequestController() : _prompter(std::make_shared<WebPrompter>()) {}

void WebRequestController::reset()
{
  // Requests already on their way are not cancelled. A time reply that arrives later finds its
  // listener gone from this list and calls nobody.
  _timeListeners.clear();
  _iapListener = nullptr;
  _prompter = std::make_shared<WebPrompter>();
  _onUpdateDue = nullptr;
  _onMailRewards = nullptr;
  _onMailClaims = nullptr;
  _onMailList = nullptr;
  _onLogin = nullptr;
  _roleName = nullptr;
  _roleNameSent = nullptr;
  _coupon = 0;
  _playerCurrency = 0;
  _switches = WebSwitches();
  _networkTimeLocal = 0;
  _mails.clear();
  _awardReady = true;
  _awardReplies = 0;
  _awardConfirmed.clear();
  _awardClaimed.clear();
  AnnouncementDataManager::getInstance()->clearAnnouncements();
  _activities.clear();
  _activityServerTime = 0;
}

std::string WebRequestController::playerKeyText() { return DataController::getWebUserID(); }
int WebRequestController::playerKey() { return WebUtil::leadingInt(playerKeyText()); }
std::string WebRequestController::appVersion() { return getAppVersion(); }
std::string WebRequestController::languageTag() { return WebUtil::getServerLanguage(GameController::getLanguage()); }

// The event carries the address of this function's own parameter. cocos2d runs the listeners
// before the dispatch returns, so the pointer holds during the event only; a listener has to copy
// the int and not keep the pointer.
void WebRequestController::dispatchValue(const char* eventName, int value)
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, &value);
}

void WebRequestController::announceCoupon()
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kSetCouponEvent, &_coupon);
}

// --- Server time ---

void WebRequestController::httpRequestTimeServer(HttpRequestTimeServerListener* listener)
{
  // One entry for each request: a listener that asks twice is listed twice, and each answer takes
  // one entry away. It is listed before sending, so the reply finds it whenever it comes.
  _timeListeners.push_back(listener);
  WebRequestFrame::send(requestTo(WebServer::Time, HttpRequest::Type::POST, "MyTimeJSON_new/", false),
                        [this, listener](const WebReply& reply) { onTimeReply(reply, listener); });
}

void WebRequestController::removeTimeServerListener(HttpRequestTimeServerListener* listener)
{
  // Removes all entries of this listener, whatever number of its requests is open. Their replies
  // still arrive with the raw pointer, but it is then only compared and never followed.
  _timeListeners.erase(std::remove(_timeListeners.begin(), _timeListeners.end(), listener), _timeListeners.end());
}

// An answered request forgets its listener, so a listener gone after its answer is never called.
bool WebRequestController::forgetTimeRequest(HttpRequestTimeServerListener* listener)
{
  const auto entry = std::find(_timeListeners.begin(), _timeListeners.end(), listener);
  if (entry == _timeListeners.end()) return false;
  // Takes out one entry, not all, so a second open request of the same listener can still be
  // answered.
  _timeListeners.erase(entry);
  return true;
}

void WebRequestController::notifyTimeListener(HttpRequestTimeServerListener* listener, bool succeeded)
{
  // The entry is removed before the call, so the listener may start a new time request from inside
  // its callback without that new entry being taken for the old one. A null listener is removed
  // too and simply not called.
  if (forgetTimeRequest(listener) && listener) listener->httpRequestTimeServerCallback(succeeded);
}

// The server time of a time reply: nullopt without "time" (or a time that is no number), 0 when
// "time" has no "nlong".
std::optional<long long> WebRequestController::serverTimeOf(const WebReply& reply)
{
  // A failed reply is treated like one without "time", so callers have one nullopt case for both.
  const rapidjson::Value* root = reply.succeeded() ? reply.object() : nullptr;
  const rapidjson::Value* time = root ? web_json::member(*root, "time") : nullptr;
  if (!time) {
    return std::nullopt;
  }
  if (!web_json::textMember(*time, "nlong")) {
    return 0;
  }
  const long long serverTime = std::atoll(web_json::textOf(*time, "nlong").c_str());
  // Keeps 0 free for the missing "nlong" case: a text such as "0" or "abc" reads as 0 here and
  // gives nullopt, as does a negative number.
  return serverTime > 0 ? std::optional<long long>(serverTime) : std::nullopt;
}

// Three endings: no usable time tells the listener false, a "time" without "nlong" drops the
// request with no call, and a positive time is stored and tells it true.
void WebRequestController::onTimeReply(const WebReply& reply, HttpRequestTimeServerListener* listener)
{
  logSwitchFailure(reply, false);
  const std::optional<long long> serverTime = serverTimeOf(reply);
  if (!serverTime) {
    notifyTimeListener(listener, false);
    return;
  }
  if (*serverTime == 0) {
    (void)forgetTimeRequest(listener);
    return;
  }
  // The server time, the local clock at its arrival and the game's copy of that clock are all
  // stored before the listener is told, so its callback already reads the new values.
  DataController::setNetWorkTime(*serverTime);
  _networkTimeLocal = MyUtil::getCurrentTimeLong();
  GameController::getInstance()->setNetworkTimeStamp(_networkTimeLocal);
  notifyTimeListener(listener, true);
}

// Works apart from the listener list: the request is not counted by pendingTimeRequests and cannot
// be withdrawn through removeTimeServerListener.
void WebRequestController::requestServerTime(std::function<void()> onStored)
{
  prompter().showLockView();
  WebRequestFrame::send(requestTo(WebServer::Time, HttpRequest::Type::POST, "MyTimeJSON_new/", false),
                        [this, onStored](const WebReply& reply) {
                          // First step on every path, since the failures below return early and
                          // would otherwise leave the lock view standing.
                          prompter().removeLockView();
                          logSwitchFailure(reply, false);
                          const std::optional<long long> serverTime = serverTimeOf(reply);
                          if (!serverTime || *serverTime == 0) {
                            return;
                          }
                          DataController::setNetWorkTime(*serverTime);
                          if (onStored) onStored();
                        });
}

// --- Switches and version list ---

void WebRequestController::httpRequestMainProfile()
{
  // The switch and version requests are independent and may be answered in either order. The
  // switches alone have a fallback, the older GET below; a failed version reply leaves the version
  // data as it was.
  WebRequestParams switches = requestTo(WebServer::Manage, HttpRequest::Type::POST, "common-data/switches", true);
  switches.body = std::string("{\"channel\":\"") + kChannel + "\"}";
  WebRequestFrame::send(switches, [this](const WebReply& reply) { onSwitchReply(reply, true); });

  WebRequestParams versions = requestTo(WebServer::Manage, HttpRequest::Type::POST, "vorn/vorn-version/versions", true);
  versions.body = WebJsonWriter().text("channel", kChannel).finish();
  WebRequestFrame::send(versions, [this](const WebReply& reply) { onVersionReply(reply); });
}

// Asks the switch server for the same flags. It passes fallBack as false, so a failure here ends
// the attempt; with true, two failing servers would keep the request repeating.
void WebRequestController::oldHttpRequestMainProfile()
{
  WebRequestFrame::send(
      requestTo(WebServer::Switch, HttpRequest::Type::GET, std::string("mainSwitch/?gamename=") + kGameName, false),
      [this](const WebReply& reply) { onSwitchReply(reply, false); });
}

// fallBack marks the first attempt: it adds the code to the failure line and sends the older
// request when no JSON object came with a good reply. The switches keep their values until one of
// the two replies can be read.
void WebRequestController::onSwitchReply(const WebReply& reply, bool fallBack)
{
  logSwitchFailure(reply, fallBack);
  const rapidjson::Value* root = reply.isOk() ? reply.object() : nullptr;
  if (!root) {
    if (fallBack) {
      oldHttpRequestMainProfile();
    }
    return;
  }
  WebSwitches& s = _switches;
  s.shareInfo = web_json::intOf(*root, "SHARE_INFO") != 0;
  s.rate = web_json::intOf(*root, "RATE") != 0;
  s.moreGames = web_json::intOf(*root, "MOREGAMES") != 0;
  // "VIDEO" does not decide: a switch reply turns the videos on.
  s.video = true;
  s.leaderboard = web_json::intOf(*root, "LEADERBOARD") != 0;
  s.giftCode = web_json::intOf(*root, "GIFTCODE") != 0;
  s.boardState = web_json::intOf(*root, "BOARD_STATE") != 0;
  // Under review the seven features of the review group are hidden, the update prompt with them.
  if (web_json::textMember(*root, "INREVIEW_IOS") && !compareAppVersion(web_json::textOf(*root, "INREVIEW_IOS"), appVersion())) {
    s.shareInfo = s.rate = s.moreGames = s.hasUpdate = s.video = s.leaderboard = s.giftCode = false;
  }
}

// Order matters here: the address is settled first, then the update handler runs, then the maze
// and binding data are stored. A handler that reads getSwitches() thus sees the final update
// address, but not yet the binding flags of this reply.
void WebRequestController::onVersionReply(const WebReply& reply)
{
  if (!reply.responded()) {
    std::printf("  \n");
  } else if (!reply.succeeded()) {
    std::printf("response failed!\n%ld\n", reply.code());
  }
  const rapidjson::Value* root = reply.isOk() ? reply.object() : nullptr;
  if (!root) {
    return;
  }
  WebSwitches& s = _switches;
  // The store address is the base on each accepted reply; a web address in "url" replaces it
  // further down. An address from an earlier reply is therefore not carried over.
  s.updateUrl = WebSettings::getInstance()->getStoreUrl();
  // The update and binding flags only ever turn on while the game runs.
  s.hasUpdate = s.hasUpdate || needUpdateVersion(web_json::textOf(*root, "v"), appVersion());
  const bool forced = needUpdateVersion(web_json::textOf(*root, "fv"), appVersion());
  // Without a text "fv" the earlier forced state stays, while the handler below is still given the
  // result for this reply alone.
  if (web_json::textMember(*root, "fv")) {
    s.forceUpdate = forced;
  }
  const std::string url = web_json::textOf(*root, "url");
  if (WebSettings::isWebUrl(url)) {
    s.updateUrl = url;
  }
  if ((s.hasUpdate || s.forceUpdate) && _onUpdateDue) {
    _onUpdateDue(forced);
  }
  // The maze link is read only beside the maze flag.
  // The game state holds them too (simplified Chinese only, as it reads them at its start), so
  // the logo that follows already knows.
  if (const rapidjson::Value* maze = web_json::boolMember(*root, "maze")) {
    GameController* game = GameController::getInstance();
    const bool chinese = GameController::getLanguage() == 1;
    DataController::setIncredibleMaze(maze->GetBool());
    if (chinese) game->setIsMaze(maze->GetBool());
    if (web_json::textMember(*root, "mazeUrl")) {
      const std::string mazeUrl = web_json::textOf(*root, "mazeUrl");
      // A link that is not a web address is stored as an empty text, which also clears an older
      // link.
      DataController::setUrlMaze(WebSettings::isWebUrl(mazeUrl) ? mazeUrl : std::string());
      if (chinese) game->setMazeUrl(DataController::getUrlMaze());
    }
  }
  // The held flag stands first in each of these, so a later reply that says false or leaves the
  // member out cannot turn it off again.
  s.cellPhoneBinding = s.cellPhoneBinding || web_json::boolOf(*root, "isCellPhoneBinding");
  s.cardBinding = s.cardBinding || web_json::boolOf(*root, "isCardBinding");
  s.forceCardBinding = s.forceCardBinding || web_json::boolOf(*root, "isForceCardBinding");
  s.tapTapDownload = s.tapTapDownload || web_json::boolOf(*root, "isTapTapDownload");
}

// --- Role login and what follows it ---

void WebRequestController::httpRequestPlayerLogin(int loadingType)
{
  const std::string account = GameController::getInstance()->getPlayerMarkId();
  // The installed name source goes first and may itself give an empty name; only then, or when the
  // community nickname is empty, is a name made below.
  std::string name = _roleName ? _roleName() : DataController::getKTPlayUserNickName();
  // A made-up name goes to the community nickname store only; the record keeps its own.
  if (name.empty()) {
    char made[16];
    // "ID" and the last eight digits of the clock value, padded with zeros: 1798365600123 gives
    // "ID65600123", and a remainder of 1234 gives "ID00001234". That is ten characters and the
    // terminator, within the 16 bytes.
    std::snprintf(made, sizeof made, "ID%08lld", MyUtil::getCurrentTimeLong() % 100000000LL);
    name = made;
    DataController::setKTPlayUserNickName(name);
  }
  // Told before sending, so it hears the name also when the login then fails.
  if (_roleNameSent) _roleNameSent(name);
  // The token is made from the same account and name that go into the body below; change the pair
  // in both places or the two no longer agree.
  const std::string token = WebSignature::loginToken(account, name, WebSettings::getInstance()->getLoginSalt());
  WebRequestParams params = requestTo(WebServer::Manage, HttpRequest::Type::POST, "vorn-server-service/v1/role-login", true);
  params.headers.push_back("Authorization: Bearer " + token);
  params.body = WebJsonWriter().text("account", account).text("name", name).finish();
  WebRequestFrame::send(params, [this, loadingType](const WebReply& reply) { onLoginReply(reply, loadingType); });
}

// A status other than 0 stops the whole chain. With status 0 the three content requests go out
// even if no "pk" came, using the key already stored; the login handler, however, runs only when a
// key was stored.
void WebRequestController::onLoginReply(const WebReply& reply, int loadingType)
{
  logNoReply(reply);
  if (reply.status() != 0) {
    return;
  }
  const rapidjson::Value* data = reply.data();
  // The player key is an integer; it is stored as its decimal text.
  if (const rapidjson::Value* key = data && data->IsObject() ? web_json::intMember(*data, "pk") : nullptr) {
    DataController::setWebUserID(std::to_string(key->GetInt()));
    if (_onLogin) _onLogin(loadingType);
  }
  // Has to follow the storing of the key above, because the mail path reads it at the moment the
  // request is built.
  httpRequestMailData();
  httpRequestPubURL();
  httpRequestGiftPackageData(nullptr);
}

void WebRequestController::httpRequestPubURL()
{
  // Chosen by language and not taken from kChannel: language 1 asks with "1000", any other with
  // "1001".
  const std::string channel = GameController::getLanguage() == 1 ? "1000" : "1001";
  WebRequestFrame::send(requestTo(WebServer::Function, HttpRequest::Type::GET, "vorn/v1/client/jump?channel=" + channel, true),
                        [this](const WebReply& reply) {
                          logNoReply(reply);
                          const rapidjson::Value* data = reply.status() == 0 ? reply.data() : nullptr;
                          if (!data || !data->IsArray()) {
                            return;
                          }
                          for (const rapidjson::Value& entry : data->GetArray()) {
                            const std::string url = web_json::textOf(entry, "url");
                            if (WebSettings::isWebUrl(url)) {
                              // The last entry with a web address wins; if none has one, the
                              // earlier link stays.
                              _switches.pubUrl = url;
                            }
                          }
                        });
}

// onDone may be empty, as it is when the login asks for the list; otherwise it runs once for the
// reply, after the packages are in place.
void WebRequestController::httpRequestGiftPackageData(std::function<void()> onDone)
{
  WebRequestParams params = requestTo(WebServer::Function, HttpRequest::Type::GET,
                                  "vorn/v1/client/product?lang=" + languageTag() + "&version=" + appVersion(), true);
  WebRequestFrame::send(params, [this, onDone](const WebReply& reply) { onGiftPackageReply(reply, onDone); });
}

void WebRequestController::onGiftPackageReply(const WebReply& reply, const std::function<void()>& onDone)
{
  logNoReply(reply);
  // A waiting screen goes on with the list it has, whatever the reply was.
  if (reply.status() != 0) {
    if (onDone) onDone();
    return;
  }
  GiftPackageManager* packages = GiftPackageManager::getInstance();
  // Cleared only now that the status is 0, so a failed reply keeps the old packages. A good reply
  // without a "data" array leaves the list empty.
  packages->clearPackages();
  const rapidjson::Value* data = reply.data();
  if (data && data->IsArray()) {
    for (const rapidjson::Value& entry : data->GetArray()) {
      std::optional<GiftPackageData> package = GiftPackageData::fromJson(entry);
      if (!package) continue;
      // Direct sales alone register a store product under their id; the other kinds are listed
      // without one.
      if (package->soldtype == GiftPackageData::kDirect) packages->setProductKey(package->id, package->storeProductId());
      packages->addPackage(*package);
    }
  }
  if (onDone) onDone();
}

// --- Mail ---

void WebRequestController::httpRequestMailData()
{
  const std::string path = "vorn/v1/client/message?lang=" + languageTag() + "&pk=" + WebUtil::UrlEncode(playerKeyText()) +
                           "&channel=" + kChannel + "&version=" + appVersion();
  WebRequestFrame::send(requestTo(WebServer::Function, HttpRequest::Type::GET, path, true),
                        [this](const WebReply& reply) { onMailReply(reply); });
}

void WebRequestController::onMailReply(const WebReply& reply)
{
  logNoReply(reply);
  if (reply.status() != 0) {
    return;
  }
  // A failed reply has returned by now and kept the old list. From here the reply decides alone:
  // without a "data" array the mail box ends up empty.
  _mails.clear();
  const rapidjson::Value* data = reply.data();
  if (data && data->IsArray()) {
    for (const rapidjson::Value& entry : data->GetArray()) {
      if (entry.IsObject()) {
        _mails.push_back(mailOf(entry));
      }
    }
  }
  // Comes after the list is filled and before the handler and the event, so both see the mails as
  // the sync left them.
  MailManager::getInstance()->syncReadMails();
  // While claims are open the handler is left out, but the refresh event below still goes out. The
  // request at the end of a batch brings the handler a list again.
  if (_onMailList && _awardReady) {
    _onMailList(_mails);
  }
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kMailRefreshEvent);
}

void WebRequestController::forgetMails()
{
  _mails.clear();
  _awardReady = true;
  // A new number cuts off the replies still under way: if batch 4 was open, the number is now 5,
  // and a late reply carrying 4 is turned away in onAwardReply before it is counted.
  ++_awardBatch;
  _awardReplies = 0;
}

// Opens a batch with one request for each id. It does nothing without a player key, without ids,
// or while another batch is open; the caller is not told, but can ask isMailAwardReady() first.
void WebRequestController::httpRequestReceiveAward(std::vector<int> mailIds)
{
  if (playerKeyText().empty() || !_awardReady || mailIds.empty()) {
    return;
  }
  _awardReady = false;
  ++_awardBatch;
  _awardReplies = 0;
  _awardConfirmed.clear();
  _awardClaimed.clear();
  for (const WebMail& mail : _mails) {
    // Copies in the order of the mail list. An id that is not listed is still sent, but can grant
    // nothing, since the rewards are taken from these copies.
    if (std::find(mailIds.begin(), mailIds.end(), mail.id) != mailIds.end()) _awardClaimed.push_back(mail);
  }
  if (_onMailClaims) _onMailClaims(_awardClaimed);
  for (int id : mailIds) {
    WebRequestParams params = requestTo(WebServer::Function, HttpRequest::Type::POST,
                                    "vorn/v1/client/message/" + std::to_string(id) + "/reward/pk/" + std::to_string(playerKey()),
                                    true);
    params.body = WebJsonWriter().number("channel", 1000).finish();
    // Count and batch are captured by value: each reply judges itself by the batch it was sent in,
    // whatever the members hold by then.
    const size_t count = mailIds.size();
    const int batch = _awardBatch;
    WebRequestFrame::send(params, [this, id, count, batch](const WebReply& reply) { onAwardReply(reply, id, count, batch); });
  }
}

// Counts the replies of a batch and settles it at the last one, in whatever order they come. With
// claims 7, 8 and 9 where 8 is refused, the first two replies only add to the count and the
// confirmed ids; the third grants 7 and 9 together and asks for a new list.
void WebRequestController::onAwardReply(const WebReply& reply, int claimedId, size_t claimCount, int batch)
{
  // A reply of an earlier batch (a failure closed it, a new one opened): its claim stays due until
  // a mail list settles it.
  logNoReply(reply);
  if (batch != _awardBatch) {
    return;
  }
  ++_awardReplies;
  if (!reply.object()) {
    // Nothing readable came back: the batch closes here and grants nothing; its claims stay due.
    _awardReady = true;
    return;
  }
  // A "status" of another type counts as none.
  if (!web_json::intMember(*reply.object(), "status")) {
    _awardReady = true;
  }
  const rapidjson::Value* data = reply.status() == 0 ? reply.data() : nullptr;
  int confirmed = 0;
  if (data) {
    // The confirmed id has to come as text: "12" confirms mail 12, while the bare number 12 leaves
    // this at 0 and confirms nothing.
    confirmed = data->IsString() ? std::atoi(data->GetString()) : 0;
  }
  // Only the mail this request claimed counts, whatever id the reply names.
  if (data && data->IsString() && confirmed == claimedId) {
    _awardConfirmed.push_back(claimedId);
  }
  if (_awardReplies != claimCount) {
    return;
  }
  // Reopened before the reward handler and the mail request, so the list that request brings can
  // reach the list handler again.
  _awardReady = true;
  std::vector<WebMail> granted;
  // Walks the claimed copies and not the confirmed ids, so a mail claimed twice in one batch is
  // granted once for its one listed copy.
  for (const WebMail& mail : _awardClaimed) {
    if (std::find(_awardConfirmed.begin(), _awardConfirmed.end(), mail.id) != _awardConfirmed.end()) {
      granted.push_back(mail);
    }
  }
  if (!granted.empty() && _onMailRewards) {
    _onMailRewards(granted);
  }
  // Runs also when nothing was granted, so the list shows what the server now holds for these
  // mails.
  httpRequestMailData();
}

// Sends all ids in one request, as an array under "id". With no ids the request still goes out,
// but without a body.
void WebRequestController::httpRequestDeleteMailID(std::vector<int> mailIds)
{
  WebRequestParams params = requestTo(WebServer::Function, HttpRequest::Type::POST,
                                  "vorn/v1/client/messagedel/pk/" + std::to_string(playerKey()), true);
  if (!mailIds.empty()) {
    WebJsonWriter body;
    body.key("id");
    body.raw().StartArray();
    for (int id : mailIds) {
      body.raw().Int(id);
    }
    body.raw().EndArray();
    params.body = body.finish();
  }
  WebRequestFrame::send(params, [this](const WebReply& reply) {
    logNoReply(reply);
    if (reply.status() == 0) {
      // The local list is not edited here; the deleted mails disappear when the new list arrives.
      // After a refusal it stays as it is.
      httpRequestMailData();
    }
  });
}

// --- Activities, notices, purchase and more-games switches ---

void WebRequestController::httpRequestActivity(std::function<void(bool)> onDone)
{
  const std::string path = "vorn/v1/client/treasure/list?lang=" + languageTag() + "&channel=" + kChannel +
                           "&pk=" + std::to_string(playerKey());
  WebRequestFrame::send(requestTo(WebServer::Function, HttpRequest::Type::GET, path, false),
                        [this, onDone](const WebReply& reply) { onActivityReply(reply, onDone); });
}

// A failed or unreadable reply keeps the old activities, skips the list handler and reports false.
// Any readable object replaces the list and tells the handler, even with nothing in it.
void WebRequestController::onActivityReply(const WebReply& reply, const std::function<void(bool)>& onDone)
{
  if (!reply.responded()) {
    std::printf("  \n");
  } else if (!reply.isOk()) {
    std::printf(" httpRequestActivityresponse failed!\n%ld\n", reply.code());
  }
  const rapidjson::Value* root = reply.isOk() ? reply.object() : nullptr;
  if (!root) {
    if (onDone) onDone(false);
    return;
  }
  // Every list that parses replaces the manager's, also when it brings no activity.
  _activities.clear();
  const rapidjson::Value* data = web_json::member(*root, "data");
  if (!data || !data->IsArray() || data->Empty()) {
    if (_onActivities) _onActivities(_activities, _activityServerTime);
    // True when "data" is absent, false when it is there but empty or no array. The list is empty
    // in both cases, and the server time is the one from an earlier reply.
    if (onDone) onDone(!data);
    return;
  }
  for (const rapidjson::Value& entry : data->GetArray()) {
    std::optional<ActivityData> activity = ActivityData::fromJson(entry);
    if (!activity) continue;
    // The server's clock comes with every activity.
    if (const std::optional<long long> now = ActivityData::nowTimeOf(entry)) {
      DataController::setNetWorkTime(*now);
      // Overwritten by each entry that brings a time, so the last one stands for the whole list.
      // An entry that did not parse was skipped above and does not set the clock.
      _activityServerTime = *now;
      activity->nowTime = *now;
    }
    // Moved from here, so anything still to be set on the activity, like its time above, has to
    // come before this line.
    _activities.push_back(std::move(*activity));
  }
  if (_onActivities) _onActivities(_activities, _activityServerTime);
  if (onDone) onDone(true);
}

void WebRequestController::httpRequestSignIn(int treasureId, int day, std::function<void(bool)> onDone)
{
  WebRequestParams params = requestTo(WebServer::Function, HttpRequest::Type::POST, "vorn/v1/client/treasure/signin", true);
  params.connectTimeout = WebRequestFrame::kConnectTimeout;
  // The activity, channel and day are numbers, but the player key goes as text, made from its
  // integer form.
  params.body =
      WebJsonWriter().number("treasureId", treasureId).number("channel", 1000).text("pk", playerKeyDecimal()).number("day", day).finish();
  // Captures onDone alone: the controller stores nothing of a sign-in, so the caller has to act on
  // the result.
  WebRequestFrame::send(params, [onDone](const WebReply& reply) {
    bool confirmed = false;
    if (!reply.responded()) {
      std::printf("  \n");
    } else if (!reply.isOk()) {
      std::printf("receiveSignReward response failed!\n%ld\n", reply.code());
    } else if (const rapidjson::Value* root = reply.object()) {
      const rapidjson::Value* status = web_json::member(*root, "status");
      // Must be the integer 0: a missing "status" or the text "0" leaves the sign-in unconfirmed.
      confirmed = status && status->IsInt() && status->GetInt() == 0;
    }
    if (onDone) onDone(confirmed);
  });
}

void WebRequestController::httpRequestAnnouncement()
{
  const std::string path = "vorn/v1/client/notice?lang=" + languageTag() + "&channel=" + kChannel;
  WebRequestFrame::send(requestTo(WebServer::Function, HttpRequest::Type::GET, path, false),
                        [this](const WebReply& reply) { onNoticeReply(reply); });
}

void WebRequestController::onNoticeReply(const WebReply& reply)
{
  if (!reply.responded()) {
    std::printf("  \n");
    return;
  }
  if (!reply.isOk()) {
    std::printf(" httpRequestAnnouncement failed!\n%ld\n", reply.code());
    return;
  }
  // Only a "data" array of notices, each with its "noticeType", replaces the lists.
  const rapidjson::Value* root = reply.object();
  const rapidjson::Value* data = root ? web_json::member(*root, "data") : nullptr;
  if (!data || !data->IsArray()) return;
  AnnouncementDataManager* store = AnnouncementDataManager::getInstance();
  // Cleared only after the checks above, so a failed or malformed reply leaves the earlier notices
  // on show.
  store->clearAnnouncements();
  for (const rapidjson::Value& entry : data->GetArray()) {
    if (!entry.IsObject()) continue;
    const std::string type = web_json::textOf(entry, "noticeType");
    // "activite" is the spelling compared with the reply; altering it here would drop those
    // notices. Any other type gives kind 0 and is passed over.
    const int kind = type == "activite" ? AnnouncementDataManager::kActivityKind
                     : type == "game"   ? AnnouncementDataManager::kGameKind
                                        : 0;
    if (kind != 0) store->addAnnouncement(announcementOf(entry), kind);
  }
  store->sortAnnouncements();
}

void WebRequestController::httpRequestIAPfile()
{
  WebRequestFrame::send(
      requestTo(WebServer::Switch, HttpRequest::Type::GET, std::string("iapSwitch/?gamename=") + kGameName, false),
      [this](const WebReply& reply) { onIapReply(reply); });
}

// Looks up the listener when the reply comes, not when the request was sent: one set in between is
// the one told, and with none set the reply is dropped after logging.
void WebRequestController::onIapReply(const WebReply& reply)
{
  logDocumentFailure(reply);
  HttpRequestIAPServerListener* listener = _iapListener;
  if (!listener) {
    return;
  }
  std::vector<std::string> extraDiamonds;
  const rapidjson::Value* root = reply.isOk() ? reply.object() : nullptr;
  if (!root) {
    // A failure hands over an empty vector, a success always one of six texts, so the flag has to
    // be checked before indexing.
    listener->httpRequestIAPServerCallback(false, extraDiamonds);
    return;
  }
  // Members in document order: a later duplicate of a product replaces the earlier one.
  extraDiamonds.resize(kProductExtras);
  for (const auto& member : root->GetObject()) {
    const std::string name(member.name.GetString(), member.name.GetStringLength());
    for (int i = 1; i <= kProductExtras; ++i) {
      // "IAP_3" goes to index 2. Products not named keep an empty text, and names such as "IAP_7"
      // or "IAP_03" match no slot.
      if (name == "IAP_" + std::to_string(i)) extraDiamonds[static_cast<size_t>(i - 1)] = web_json::textOf(member.value, "EXTRA_DIAMOND");
    }
  }
  listener->httpRequestIAPServerCallback(true, extraDiamonds);
}

void WebRequestController::httpRequestMoreGame()
{
  WebRequestFrame::send(
      requestTo(WebServer::Switch, HttpRequest::Type::GET, std::string("moregamesSwitch/?gamename=") + kGameName, false),
      [](const WebReply& reply) {
        logDocumentFailure(reply);
        const rapidjson::Value* root = reply.isOk() ? reply.object() : nullptr;
        cocos2d::__Dictionary* list = root ? moreGameDictionary(*root) : nullptr;
        // Null covers both a failed reply and one in which no entry had a usable version; either
        // way the list already shown stays.
        if (list) DiscoveryDataManager::shareDiscoveryDataManager()->refreshMoreGameData(list);
      });
}
