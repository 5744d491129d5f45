/*
 * Carries a reward-ad request from the network check to its end. showVideo asks the ad service and
 * hands the reply to answer, which reports the ad, then plays it from the cache, streams it or
 * asks the user first. The player's messages come back through qfAdCallback, which forwards them
 * to the delegate and logs some of the steps. The log records are built from the game name, user
 * agent, ad id and position kept here, so initAdSdk has to run before the first request.
 */
#include "services/QFADRewardAdManager.h"

#include "services/QFADAlertView.h"
#include "services/QFADMobileUtil.h"
#include "services/QFADReachability.h"
#include "services/QFADRewardAdService.h"
#include "services/QFADUserDefaultManage.h"
#include "services/QFADVideoFileManager.h"
#include "ui/DeviceFunctions.h"
#include "ui/LocalString.h"

#include "cocos2d/io/JsonReader.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <ctime>

namespace {

std::string textMember(const rapidjson::Value& object, const char* name)
{
  // HasMember comes first because operator[] asserts on a missing name. A value of another type
  // reads as empty, so a numeric status 1 is not the text "1".
  if (!object.IsObject() || !object.HasMember(name) || !object[name].IsString()) return {};
  return object[name].GetString();
}

std::string userAgent() { return "Vorn/" + getAppVersion() + " (desktop)"; }

}  // namespace

QFADRewardAdManager* QFADRewardAdManager::getInstance()
{
  // Built on the first call, which is when the environment is read; later calls return the same
  // object.
  static QFADRewardAdManager manager(QFADSettings::fromEnvironment(), QFADReachability::probeInternet,
                                     [] { return static_cast<long long>(std::time(nullptr)); });
  return &manager;
}

QFADRewardAdManager::QFADRewardAdManager(QFADSettings settings, Probe probe, Clock clock)
    : _settings(settings), _probe(probe), _clock(std::move(clock)), _logs(settings), _config(settings, probe)
{
  _player.setDelegateCallback([this](const std::string& message) { qfAdCallback(message); });
  _player.setOpener([](const std::string& url) { openURL(url.c_str()); });
  _player.setClosedCallback([this] { ended(); });
}

void QFADRewardAdManager::initAdSdk(const std::string& gameName)
{
  _ua = userAgent();
  _gameName = gameName;
  _adPosition.clear();
  _clickId.clear();
  // -1 stands for no ad yet, the same value getJsonResult writes for an absent id.
  _adId = -1;
  for (const char* name : {"advertconfig", "tmp", "video"}) QFADVideoFileManager::createPath(QFADVideoFileManager::folder(name));
  _config.getConfigAds([] { (void)QFADConfigManager::getConfigFile(); }, [] {});
  _logs.postFailADLogsWhenLaunching();
}

void QFADRewardAdManager::showVideo(const std::string& request)
{
  // Read once and passed on to answer, so the choice between streaming and asking rests on the
  // network at request time, not on the one when the reply arrives.
  const int status = _probe();
  if (status == kQFADNotReachable) {
    QFADAlertView::showAlter(LocalString::getLocalString("710101"), kNoNetworkSeconds);
    ended();
    return;
  }
  QFADAlertView::showHud();
  // An empty request keeps the position of the previous one; a request that is not a JSON object,
  // or has no text adPosition, clears it.
  if (!request.empty()) {
    rapidjson::Document document;
    const bool read = cocos2d::JsonReader::readObject(request, document, "ad request") == cocos2d::JsonReader::Result::Read;
    _adPosition = read ? textMember(document, "adPosition") : std::string();
  }
  // The capture has to be weak: a shared copy would keep the flag alive and the check in the
  // callback would always pass.
  QFADRewardAdService(_settings).getAd(_gameName, [this, alive = std::weak_ptr<bool>(_alive), status](bool ok, const rapidjson::Document& reply) {
    if (!alive.expired()) answer(ok, reply, status);
  });
}

void QFADRewardAdManager::answer(bool ok, const rapidjson::Document& reply, int status)
{
  // After a failed transport the reply is not looked at; the empty code then takes the failure
  // branch.
  const std::string code = ok ? textMember(reply, "status") : std::string();
  if (code != "1") {
    QFADAlertView::hideHud();
    // Code "60018" tells the delegate there is no ad; any other code except "1", an empty one
    // included, is reported as a failure.
    tell(QFADMessage::text(code == "60018" ? QFADMessage::kNoAd : QFADMessage::kFailed, 0));
    ended();
    return;
  }
  // Static, so the reference below stays valid. A reply without a "data" object then reads as an
  // ad with no fields instead of failing.
  static const rapidjson::Value kEmpty(rapidjson::kObjectType);
  const rapidjson::Value& data = reply.HasMember("data") && reply["data"].IsObject() ? reply["data"] : kEmpty;
  const std::string monitorUrl = textMember(data, "monitorUrl");
  if (!monitorUrl.empty()) reportMdshow(monitorUrl);
  reportLog(kActionHandedOut);
  const QFADAdvertModel ad = QFADAdvertModel::advertModelWithDict(data);
  _adId = ad.adId;
  // A cached video plays on any network without a prompt and leaves the stored configuration as it
  // is.
  if (QFADVideoFileManager::isExistFile(QFADVideoFileManager::cachePath(ad.videoUrl))) return play(ad, true);
  updateLocalConfig(ad);
  if (status == kQFADReachableViaWiFi) return play(ad, false);
  auto* text = &LocalString::getLocalString;
  QFADAlertView::showAlertTitle(text("710102"), text("710103"),
                                {{text("710104"), [this](const std::string&) {
                                   // Declining ends the request here, since no player was started
                                   // that could report its closing.
                                   QFADAlertView::hideHud();
                                   ended();
                                 }},
                                 {text("710105"), [this, ad](const std::string&) { play(ad, false); }}});
}

void QFADRewardAdManager::play(const QFADAdvertModel& ad, bool local)
{
  const bool started = local ? _player.startPlayLocalVideo(ad) : _player.startPlayOnlineVideo(ad);
  // Once started, the player reports the end through its closed callback; calling ended here as
  // well would signal one request twice.
  if (started) return;
  QFADAlertView::hideHud();
  ended();
}

void QFADRewardAdManager::tell(const std::string& message)
{
  if (_delegate) _delegate->qfAdCallback(message);
}

void QFADRewardAdManager::ended()
{
  if (_requestEnded) _requestEnded();
}

void QFADRewardAdManager::qfAdCallback(const std::string& message)
{
  // The delegate hears of every message, and before the log is written; only the three types below
  // are logged.
  tell(message);
  switch (QFADMessage::typeOf(message).value_or(0)) {
    case QFADMessage::kStarted: return reportLog(kActionStarted);
    case QFADMessage::kFinished: return reportLog(kActionFinished);
    case QFADMessage::kDownload: return reportLog(kActionDownload);
    default: return;
  }
}

// Makes room for a new ad once enough videos are stored: with three files nothing happens, with
// four the ad at the last sort id loses its file and its record, and the new ad is appended to the
// list.
void QFADRewardAdManager::updateLocalConfig(const QFADAdvertModel& ad)
{
  if (QFADVideoFileManager::getVideoCount() < kRotationThreshold) return;
  const long long last = QFADUserDefaultManage::getLastSortId();
  // Without a last sort id there is no ad to replace.
  if (last == -1) return;
  cocos2d::ValueVector records = QFADConfigManager::getConfigRecords().value_or(cocos2d::ValueVector{});
  // Looked up while the saved configuration still holds the old record; saving comes last.
  const QFADAdvertModel old = QFADConfigManager::getLocalAdvertBySortId(last);
  QFADVideoFileManager::removeFile(QFADVideoFileManager::cachePath(old.videoUrl));
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (it->getType() != cocos2d::Value::Type::MAP) continue;
    const auto id = it->asValueMap().find("adId");
    // The stored number is read as a double, so it is cast back before the ids are compared.
    if (id != it->asValueMap().end() && static_cast<long long>(id->second.asDouble()) == old.adId) {
      records.erase(it);
      // erase invalidates the iterator, so the loop has to stop here. With no match the new record
      // is still appended.
      break;
    }
  }
  records.push_back(cocos2d::Value(QFADConfigManager::storedRecord(ad)));
  (void)QFADConfigManager::saveConfigFile(records);
}

std::map<std::string, std::string> QFADRewardAdManager::adLogRecord(int action, long long now) const
{
  const std::string actionId = std::to_string(action);
  // Formatted once, because the signature covers the same text that is sent as actionTime.
  const std::string time = getyyyyMMddHHmmssDate(now);
  return {{"actionId", actionId},
          {"game", _gameName},
          {"adId", std::to_string(_adId)},
          {"adPosition", _adPosition},
          {"actionTime", time},
          {"recordTime", time},
          {"terminInfo", QFADMobileUtil::getModel()},
          {"clickid", QFADMobileUtil::getClickId()},
          {"os", "1"},
          {"imei", QFADMobileUtil::getPhoneSerial()},
          {"mac", QFADMobileUtil::getMAC()},
          {"ua", _ua},
          {"osVer", QFADMobileUtil::getOsVersion()},
          {"sign", encryptUseMDfive(actionId + time + _settings.signSalt)}};
}

void QFADRewardAdManager::reportLog(int action)
{
  const auto record = adLogRecord(action, _clock());
  _logs.postADLog(qfadJsonFromDic(record));
  // The record made a new click id; it is kept so that a later impression record carries the id of
  // this log.
  _clickId = record.at("clickid");
}

// Reads the query by position, not by key: "/r?g=7&c=12&s=web&x=1" gives game "7", advertcode "12"
// and source "web", and the fourth pair is ignored. Missing pairs leave their values empty.
std::map<std::string, std::string> QFADRewardAdManager::mdshowRecord(const std::string& monitorUrl) const
{
  const size_t question = monitorUrl.find('?');
  std::string values[3];
  if (question != std::string::npos) {
    const std::string query = monitorUrl.substr(question + 1);
    size_t start = 0;
    for (int i = 0; i < 3 && start <= query.size(); ++i) {
      size_t end = query.find('&', start);
      if (end == std::string::npos) end = query.size();
      const std::string pair = query.substr(start, end - start);
      const size_t equals = pair.find('=');
      if (equals != std::string::npos) {
        // The value ends at a second equals sign, so "k=a=b" gives "a".
        const size_t next = pair.find('=', equals + 1);
        values[i] = pair.substr(equals + 1, next == std::string::npos ? std::string::npos : next - equals - 1);
      }
      start = end + 1;
    }
  }
  // With no question mark the position is npos, and substr returns the whole address.
  return {{"reportUrl", monitorUrl.substr(0, question)},
          {"game", values[0]},
          {"advertcode", values[1]},
          {"source", values[2]},
          {"subid", _gameName},
          {"idfa", QFADMobileUtil::getPhoneSerial()},
          {"clickId", _clickId},
          {"ua", _ua},
          {"extendfir", std::to_string(_adId)},
          {"extendsec", _adPosition}};
}

void QFADRewardAdManager::reportMdshow(const std::string& monitorUrl)
{
  const auto record = mdshowRecord(monitorUrl);
  // Impressions go only to a host on the configured list.
  const std::string host = qfadHostOf(record.at("reportUrl"));
  // The host has to equal a list entry exactly; an address without a host is dropped too.
  if (host.empty() || std::find(_settings.monitorHosts.begin(), _settings.monitorHosts.end(), host) == _settings.monitorHosts.end()) {
    return;
  }
  _logs.postMdshow(record);
}

// With status "1" and the rest absent the result is {"status":"1","msg":"","adId":-1}.
std::string QFADRewardAdManager::getJsonResult(const std::optional<std::string>& status,
                                               const std::optional<std::string>& msg, std::optional<long long> adId)
{
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  const auto text = [&writer](const std::string& value) {
    // The explicit length keeps text after an embedded zero byte.
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
  };
  writer.Key("status");
  text(getNilValue(status));
  writer.Key("msg");
  text(getNilValue(msg));
  writer.Key("adId");
  writer.Int64(adId.value_or(-1));
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

void QFADRewardAdManager::clearVideoFiles()
{
  // The notice appears only when the removal succeeds.
  if (QFADVideoFileManager::removeAllFilesUnderPath(QFADVideoFileManager::folder("video"))) {
    QFADAlertView::showAlter(LocalString::getLocalString("710106"), kClearedSeconds);
  }
}
