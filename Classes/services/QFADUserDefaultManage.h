#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The ad module's saved values (user settings). No hardware or advertising identifier is read:
// the device id is a random one of ours, made once and gone with the data folder.
class QFADUserDefaultManage {
 public:
  static constexpr const char* kLastSortIdKey = "LAST_SORTID";
  static constexpr const char* kFailAdLogKey = "FAILADLOGKEY";
  static constexpr const char* kFailMdshowKey = "FAILMDSHOWKEY";
  static constexpr const char* kUuidKey = "UUID";
  // Stored failures kept per list; the oldest go first past it.
  static constexpr size_t kMaxStoredReports = 50;

  static long long getLastSortId();
  static void setLastSortId(long long sortId);

  static std::vector<std::string> getList(const char* key);
  static void setList(const char* key, const std::vector<std::string>& texts);
  // Appends a text the list does not hold yet, within the bound; false when it was there.
  static bool addToList(const char* key, const std::string& text);

  static std::string getMAC();          // the persistent random device id
  static std::string getPhoneSerial();  // stands for the advertising id: the same random id
  static std::string getModel();
  // A new click id per call: 8 characters of the 33-letter alphabet (no "0", "1" or "O") from the
  // MD5 of a fresh UUID, then a random number below 100000; under 12 characters it is a signed
  // 32-bit random number instead.
  static std::string getClickId();
  static std::string clickIdFrom(const std::string& digest, std::uint32_t random, std::uint32_t fallback);
  static std::string getOsVersion();
};
