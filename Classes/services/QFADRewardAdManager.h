#pragma once

#include "services/QFADAdvertModel.h"
#include "services/QFADConfigManager.h"
#include "services/QFADHTTPRequest.h"
#include "services/QFADLogManage.h"
#include "services/QFADVideoPlayManager.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// The ad module's entry: syncs the configuration at start, answers a show request with the ad the
// ad server picks (from the cache or streamed), reports each step and turns every outcome into a
// delegate message. Everything runs on the main thread: the request layer hands replies there.
class QFADRewardAdManager {
 public:
  static constexpr int kRotationThreshold = 4;
  static constexpr float kNoNetworkSeconds = 2.0f;
  static constexpr float kClearedSeconds = 1.5f;
  // Ad log actions.
  static constexpr int kActionHandedOut = 1;
  static constexpr int kActionStarted = 2;
  static constexpr int kActionFinished = 3;
  static constexpr int kActionDownload = 4;

  using Probe = std::function<int()>;
  using Clock = std::function<long long()>;

  static QFADRewardAdManager* getInstance();
  // A manager of its own (tests); the shared one reads its settings from the environment.
  QFADRewardAdManager(QFADSettings settings, Probe probe, Clock clock);

  void initAdSdk(const std::string& gameName);
  void showVideo(const std::string& request = {});
  void setDelegate(QFADRewardAdDelegate* delegate) { _delegate = delegate; }
  QFADRewardAdDelegate* delegate() const { return _delegate; }
  // Told once the module is done with a show request: no network, an answer without an ad, the
  // prompt declined, a start refused or the player's screen closed.
  void setRequestEnded(std::function<void()> ended) { _requestEnded = std::move(ended); }
  void qfAdCallback(const std::string& message);
  void updateLocalConfig(const QFADAdvertModel& ad);
  void reportLog(int action);
  void reportMdshow(const std::string& monitorUrl);
  void clearVideoFiles();
  static std::string jsonFromDic(const std::map<std::string, std::string>& dict) { return qfadJsonFromDic(dict); }
  static std::string getNilValue(const std::optional<std::string>& text) { return text.value_or(""); }
  // Compact {"status","msg","adId"}: absent texts empty, an absent id -1.
  static std::string getJsonResult(const std::optional<std::string>& status, const std::optional<std::string>& msg,
                                   std::optional<long long> adId);

  // The ad log record of an action at a moment (the click id it carries is new).
  std::map<std::string, std::string> adLogRecord(int action, long long now) const;
  std::map<std::string, std::string> mdshowRecord(const std::string& monitorUrl) const;

  const std::string& gameName() const { return _gameName; }
  const std::string& adPosition() const { return _adPosition; }
  const std::string& clickId() const { return _clickId; }
  long long adId() const { return _adId; }
  const std::string& ua() const { return _ua; }
  QFADLogManage& logs() { return _logs; }
  QFADConfigManager& config() { return _config; }
  QFADVideoPlayManager& player() { return _player; }

 private:
  void answer(bool ok, const rapidjson::Document& reply, int status);
  void play(const QFADAdvertModel& ad, bool local);
  void tell(const std::string& message);
  void ended();

  QFADSettings _settings;
  Probe _probe;
  Clock _clock;
  QFADLogManage _logs;
  QFADConfigManager _config;
  QFADVideoPlayManager _player;
  QFADRewardAdDelegate* _delegate = nullptr;
  std::function<void()> _requestEnded;
  std::string _gameName;
  std::string _adPosition;
  std::string _clickId;
  long long _adId = -1;
  std::string _ua;
  // An answer that arrives after this object is gone is dropped.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
