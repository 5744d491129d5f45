#pragma once

#include "web/ActivityData.h"
#include "web/HttpRequestIAPServerListener.h"
#include "web/HttpRequestTimeServerListener.h"
#include "web/MailRewardData.h"
#include "web/WebTextLine.h"
#include "web/WebPrompter.h"
#include "web/WebReply.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Feature switches, version data and links the services hand out.
struct WebSwitches {
  bool shareInfo = false;
  bool rate = false;
  bool moreGames = false;
  bool video = false;
  bool leaderboard = false;
  bool giftCode = false;
  bool boardState = false;
  bool hasUpdate = false;
  bool forceUpdate = false;
  std::string updateUrl;
  bool cellPhoneBinding = false;
  bool cardBinding = false;
  bool forceCardBinding = false;
  bool tapTapDownload = false;
  std::string pubUrl;
};

// One server mail as the mail box needs it.
struct WebMail {
  int id = 0;
  long long startTime = 0;
  long long endTime = 0;
  int triggerType = 1;
  int showType = 2;
  bool hasRead = false;
  bool hasReceivedReward = false;
  std::vector<MailRewardData> rewards;
  std::vector<MailFontData> titles;
  std::vector<MailFontData> contents;

  // The attachments as a reward text "id,num;id,num" (items without both integers are left out).
  std::string rewardText() const { return MailRewardData::rewardText(rewards); }
};

// The game's requests to the maker's web services (function, manage, switch and time servers)
// and the handling of their replies. Main thread only.
class WebRequestController {
 public:
  static WebRequestController* getInstance();

  // --- Listener registries ---
  void httpRequestTimeServer(HttpRequestTimeServerListener* listener);
  void removeTimeServerListener(HttpRequestTimeServerListener* listener);
  // Time requests still waiting for their answer.
  size_t pendingTimeRequests() const { return _timeListeners.size(); }
  // The same time request under the lock view; onStored runs only once a time was stored.
  void requestServerTime(std::function<void()> onStored);
  void setHttpRequestCallback(HttpRequestIAPServerListener* listener) { _iapListener = listener; }
  HttpRequestIAPServerListener* getHttpRequestCallback() const { return _iapListener; }

  // --- Coupons, currencies and player values (signed writes under the lock view) ---
  // A refused spending calls onCancel; a change without any reply calls onResult(false).
  void addCoupon(int amount, std::string payId, std::function<void(bool)> onResult, std::function<void()> onCancel);
  int getCoupon();
  void addPlayerCurrency(int amount, std::string name, std::function<void(bool)> onResult,
                         std::function<void()> onCancel);
  int getPlayerCurrency(std::string name);
  // A credit under a serial the caller keeps, so that sending it again after a lost reply is
  // answered without a second change. Sent at once, without confirmation.
  void addPlayerCurrencyWithSerial(int amount, std::string name, std::string serial, std::function<void(bool)> onResult);
  void setPlayerKeyValue(std::string keys, std::string values, std::function<void()> onDone);
  void getPlayerKeyValue(std::string keys, std::function<void(std::map<std::string, std::string>)> onValues);

  // --- Switches, versions, time, login and content ---
  void httpRequestMainProfile();
  void oldHttpRequestMainProfile();
  void httpRequestPlayerLogin(int loadingType);
  void httpRequestPubURL();
  void httpRequestGiftPackageData(std::function<void()> onDone);
  void httpRequestMailData();
  void httpRequestReceiveAward(std::vector<int> mailIds);
  void httpRequestDeleteMailID(std::vector<int> mailIds);
  void httpRequestActivity(std::function<void(bool)> onDone);
  // Asks the function server to sign the day (0-based) of a sign-in activity; onDone(true) only
  // for a reply whose "status" is 0.
  void httpRequestSignIn(int treasureId, int day, std::function<void(bool)> onDone);
  void httpRequestAnnouncement();
  void httpRequestIAPfile();
  void httpRequestMoreGame();

  // --- What the replies brought ---
  const WebSwitches& getSwitches() const { return _switches; }
  const std::vector<WebMail>& getMails() const { return _mails; }
  bool isMailAwardReady() const { return _awardReady; }
  // Drops the listed mails and closes any open claim batch; its late replies count for nothing.
  void forgetMails();
  // Lets the read marks of this device reach the listed mails; answers what the mark gave.
  std::string applyReadList(const std::function<std::string(std::vector<WebMail>&)>& mark) { return mark(_mails); }
  // The activities of the last list, and the server time its last "nowTime" gave (0 before).
  const std::vector<ActivityData>& getActivities() const { return _activities; }
  long long getActivityServerTime() const { return _activityServerTime; }
  long long getNetworkTimeLocalClock() const { return _networkTimeLocal; }

  // --- Collaborators ---
  void setPrompter(std::shared_ptr<WebPrompter> prompter) { _prompter = prompter ? prompter : std::make_shared<WebPrompter>(); }
  WebPrompter& prompter() { return *_prompter; }
  // Runs when the version reply says an update is due (forced or not).
  void setUpdateHandler(std::function<void(bool forced)> handler) { _onUpdateDue = std::move(handler); }
  // Grants the attachments of the mails whose awards the server confirmed.
  // Told every activity list, with the server time it came with.
  void setActivityListHandler(std::function<void(const std::vector<ActivityData>&, long long)> handler)
  {
    _onActivities = std::move(handler);
  }
  void setMailRewardHandler(std::function<void(const std::vector<WebMail>&)> handler) { _onMailRewards = std::move(handler); }
  // Runs before a batch of claims is sent, with the listed mails it claims.
  void setMailClaimHandler(std::function<void(const std::vector<WebMail>&)> handler) { _onMailClaims = std::move(handler); }
  // Runs after each accepted mail list while no claim batch is open.
  void setMailListHandler(std::function<void(const std::vector<WebMail>&)> handler) { _onMailList = std::move(handler); }
  // Runs when a login reply stored a player id, with the loading mode that asked for the login.
  void setLoginHandler(std::function<void(int loadingType)> handler) { _onLogin = std::move(handler); }
  // The role name the login announces: the leaderboard record's nickname (installed by the wiring;
  // without it the community nickname the record is filled from).
  void setRoleNameSource(std::function<std::string()> source) { _roleName = std::move(source); }
  // Told the name each role login sends.
  void setRoleNameListener(std::function<void(const std::string& name)> listener) { _roleNameSent = std::move(listener); }
  // Runs when the server confirmed a coupon change with its balance, before that balance is
  // stored, with the change and the balance held until then.
  void setCouponChangeHandler(std::function<void(int change, int heldBalance)> handler)
  {
    _onCouponChange = std::move(handler);
  }
  // Back to the state of a fresh start (tests and a new game).
  void reset();

  static constexpr const char* kSetCouponEvent = "SET_COUPON_EVENT";
  static constexpr const char* kSetGashaponEvent = "SET_GASHAPON_EVENT";
  static constexpr const char* kMailRefreshEvent = "MAIL_BOX_LAYER_REFRESH";

 private:
  WebRequestController();

  static std::string playerKeyText();
  static int playerKey() ;
  static std::string playerKeyDecimal() { return std::to_string(playerKey()); }
  static std::string appVersion();
  static std::string languageTag();
  static void dispatchValue(const char* eventName, int value);
  // The coupon event points at the cache itself, which outlives the dispatch.
  void announceCoupon();

  void sendCouponChange(int amount, const std::string& payId, std::function<void(bool)> onResult);
  void sendCurrencyChange(int amount, const std::string& name, const std::string& serial,
                          std::function<void(bool)> onResult);
  static std::optional<long long> serverTimeOf(const WebReply& reply);
  void onTimeReply(const WebReply& reply, HttpRequestTimeServerListener* listener);
  void notifyTimeListener(HttpRequestTimeServerListener* listener, bool succeeded);
  bool forgetTimeRequest(HttpRequestTimeServerListener* listener);
  void onSwitchReply(const WebReply& reply, bool fallBack);
  void onVersionReply(const WebReply& reply);
  void onLoginReply(const WebReply& reply, int loadingType);
  void onGiftPackageReply(const WebReply& reply, const std::function<void()>& onDone);
  void onMailReply(const WebReply& reply);
  void onAwardReply(const WebReply& reply, int claimedId, size_t claimCount, int batch);
  void onActivityReply(const WebReply& reply, const std::function<void(bool)>& onDone);
  void onNoticeReply(const WebReply& reply);
  void onIapReply(const WebReply& reply);

  std::vector<HttpRequestTimeServerListener*> _timeListeners;
  HttpRequestIAPServerListener* _iapListener = nullptr;
  std::shared_ptr<WebPrompter> _prompter;
  std::function<void(bool)> _onUpdateDue;
  std::function<void(const std::vector<WebMail>&)> _onMailRewards;
  std::function<void(const std::vector<ActivityData>&, long long)> _onActivities;
  std::function<void(const std::vector<WebMail>&)> _onMailClaims;
  std::function<void(const std::vector<WebMail>&)> _onMailList;
  std::function<void(int)> _onLogin;
  std::function<std::string()> _roleName;
  std::function<void(const std::string&)> _roleNameSent;
  std::function<void(int, int)> _onCouponChange;

  int _coupon = 0;
  int _playerCurrency = 0;
  WebSwitches _switches;
  long long _networkTimeLocal = 0;
  std::vector<WebMail> _mails;
  bool _awardReady = true;
  int _awardBatch = 0;
  size_t _awardReplies = 0;
  std::vector<int> _awardConfirmed;
  // The mails of the open batch as they were claimed: a confirmed one is granted from here even
  // when a newer list no longer holds it.
  std::vector<WebMail> _awardClaimed;
  std::vector<ActivityData> _activities;
  long long _activityServerTime = 0;
};
