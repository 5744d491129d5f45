#pragma once

#include "services/QFADHTTPRequest.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Sends the ad logs and impression reports. A report not delivered is tried three more times
// at once; then its text is stored ("FAILADLOGKEY" / "FAILMDSHOWKEY", bounded) and resent, one
// request at a time, at the next start.
class QFADLogManage {
 public:
  static constexpr int kRetries = 3;
  static constexpr const char* kAdLogPath = "/api/log_report!qfAdReport.action";
  static constexpr const char* kMdshowPath = "/mdshow";

  explicit QFADLogManage(QFADSettings settings) : _settings(std::move(settings)) {}
  QFADLogManage(const QFADLogManage&) = delete;
  QFADLogManage& operator=(const QFADLogManage&) = delete;

  void postADLog(const std::string& recordJson);
  void postMdshow(const std::map<std::string, std::string>& record);
  void postFailADLogsWhenLaunching();

  std::string adLogUrl() const { return _settings.logServer + kAdLogPath; }
  std::string mdshowUrl() const { return _settings.logServer + kMdshowPath; }
  // Requests still to be answered (sends, retries and resends).
  int inFlight() const { return _inFlight; }

 private:
  using Params = std::map<std::string, std::string>;
  void retry(const std::string& url, const Params& params, int attemptsLeft);
  void resendNext();
  static Params paramsOf(const std::string& json);

  QFADSettings _settings;
  int _inFlight = 0;
  bool _resending = false;
  std::deque<std::pair<const char*, std::string>> _resends;  // store key and stored text
  // Replies that arrive after this object is gone are dropped.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
