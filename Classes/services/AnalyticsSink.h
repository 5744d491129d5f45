#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

// A property of an analytics event: text, whole number or decimal.
using AnalyticsValue = std::variant<std::string, long long, double>;
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

// Where every analytics event of the game goes: while the local analytics setting is on, one JSON
// line per event is appended to "analytics.jsonl" in the data folder; otherwise nothing is kept.
// Nothing leaves the machine and no device identifier is written.
class AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static bool isEnabled();
  static void setEnabled(bool on);
  static std::string filePath();
  // client names the analytics client ("player" or "event"), call what was asked of it.
  static void record(const std::string& client, const std::string& call, const AnalyticsProperties& properties);
};
