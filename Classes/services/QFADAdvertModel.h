#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>

// One ad as the ad server describes it. Missing members stay at their defaults.
struct QFADAdvertModel {
  long long adId = -1;
  long long sortId = -1;
  std::string videoUrl;
  std::string bannerUrl;
  std::string iosDownloadUrl;
  std::string game;
  std::optional<std::string> sec;          // minimum viewing time in seconds; none reads as 0
  std::optional<long long> orientation;    // 1 landscape, 2 portrait

  // Fills the fields by member name; unknown members and values of another type are ignored, and a
  // field the dictionary does not name keeps its value.
  QFADAdvertModel& initWithDict(const rapidjson::Value& dict);
  static QFADAdvertModel advertModelWithDict(const rapidjson::Value& dict);
  int seconds() const;
};

// Delegate message codes.
namespace QFADMessage {
constexpr int kStarted = 1;
constexpr int kFinished = 2;
constexpr int kDownload = 4;
constexpr int kFailed = 6;
constexpr int kNoAd = 7;

// {"type": code, "adId": id}, pretty-printed.
std::string text(int type, long long adId);
// The "type" of a message; none when the text is not a JSON object with a numeric "type".
std::optional<int> typeOf(const std::string& message);
}  // namespace QFADMessage

// Receives the module's messages; a delegate answers the operations it wants.
class QFADRewardAdDelegate {
 public:
  virtual ~QFADRewardAdDelegate() = default;
  virtual void qfAdCallback(const std::string& /*message*/) {}
  // The play progress of a video; the module sends none.
  virtual void playProcess(double /*process*/, double /*total*/, const std::string& /*video*/, const std::string& /*uid*/) {}
};
