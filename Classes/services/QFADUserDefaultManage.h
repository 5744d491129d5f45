#pragma once

#include <optional>
#include <string>
#include <vector>

// The ad module's saved values (user settings).
class QFADUserDefaultManage {
 public:
  static constexpr const char* kLastSortIdKey = "LAST_SORTID";
  static constexpr const char* kFailAdLogKey = "FAILADLOGKEY";
  static constexpr const char* kFailMdshowKey = "FAILMDSHOWKEY";
  static constexpr const char* kUuidKey = "UUID";
  static constexpr long long kNoSortId = -1;
  // Stored failures kept per list; the oldest go first past it.
  static constexpr size_t kMaxStoredReports = 50;

  // The stored text, or none.
  static std::optional<std::string> getValueForKey(const char* key);
  // As above; with nothing stored, the default is stored (flushed later) and answered.
  static std::optional<std::string> getValueForKey(const char* key, const std::optional<std::string>& defaultValue);
  // Stores the value and flushes; no value stores "-1" for the last sort id and "" for any other key.
  static void setValue(const std::optional<std::string>& value, const char* key);
  static void removeValueForKey(const char* key);
  // The kit's install hooks: every start counts as both, and the configs do nothing.
  static bool firstInstall() { return true; }
  static bool updateInstall() { return true; }
  static void firstInstallConfig() {}
  static void updateInstallConfig() {}

  // -1 when nothing, or no whole number, is stored.
  static long long getLastSortId();
  static void setLastSortId(long long sortId);

  static std::vector<std::string> getList(const char* key);
  static void setList(const char* key, const std::vector<std::string>& texts);
  // Appends a text the list does not hold yet, within the bound; false when it was there.
  static bool addToList(const char* key, const std::string& text);

  // The settings' copy of the device id, kept only when the device-id store did not take it.
  static std::string getStoredDeviceId();
  static void setStoredDeviceId(const std::string& id);
};
