#pragma once

#include "services/QFADDeviceIdStore.h"

#include <cstdint>
#include <string>

// The device facts the ad module's reports carry, and the kit's general validators.
class QFADMobileUtil {
 public:
  // The desktop has no advertising identifier: the all-zero id of an untracked device.
  static constexpr const char* kNoAdvertisingId = "00000000-0000-0000-0000-000000000000";
  static constexpr int kDeviceIdTries = 3;

  // Hardware model identifier: the machine name of uname.
  static std::string getModel();
  static std::string getPhoneSerial();
  // The persistent device id: the store beside the data folder, else the settings' copy, else a
  // new id written to the store and read back up to three times (the settings keep it when the
  // store never took it). Read afresh on every call.
  static std::string getMAC();
  static std::string getMAC(QFADDeviceIdStore& store);
  static std::string getUUID();
  // A new click id per call: 8 characters of the 33-letter alphabet (no "0", "1" or "O") from the
  // MD5 of a fresh UUID, then a random number below 100000; under 12 characters it is a signed
  // 32-bit random number instead.
  static std::string getClickId();
  static std::string clickIdFrom(const std::string& digest, std::uint32_t random, std::uint32_t fallback);
  // System version (the kernel release) and "model version" of the two.
  static std::string getOsVersion();
  static std::string getPhoneModel();
  static bool isNotchedModel(const std::string& model);
  static bool iPhoneX() { return isNotchedModel(getModel()); }
  // Boot time in seconds since 1970 divided by 10000; empty when the system does not say.
  static std::string getBootTime();
  static std::string bootTimeFrom(const std::string& procStat);
  // Physical memory and the size of the file system holding the data folder, in bytes.
  static std::string getRam();
  static std::string getDisk();
  // "WIFI" while a network link other than loopback is up, else "未联网" (no status bar to read).
  static std::string getNetworkType();

  // The desktop window keeps the one orientation it was opened with: nothing turns, and the
  // answer says so.
  static constexpr const char* kOneOrientation = "the desktop window has one orientation; it does not turn";
  static std::string setScreenOrientation(int orientation);

  static bool checkEmail(const std::string& text);
  static bool checkMobile(const std::string& text);
  static bool checkIdentityCard(const std::string& text);
};
