#pragma once

#include "services/QFADDeviceIdStore.h"

#include <optional>
#include <string>

// The kit's keyed store of archived objects, kept where the device id is kept (it outlives the
// game's data). An object's archive is its text form; the caller archives and unarchives it.
class QFADKeychainUtil {
 public:
  // Replaces any item of the key; false when it was not written.
  static bool save(const std::string& key, const std::string& archive);
  static bool save(const std::string& key, const std::string& archive, QFADDeviceIdStore& store);
  // None when no item has the key.
  static std::optional<std::string> load(const std::string& key);
  static std::optional<std::string> load(const std::string& key, const QFADDeviceIdStore& store);
  static bool deleteItem(const std::string& key);
  static bool deleteItem(const std::string& key, QFADDeviceIdStore& store);
};
