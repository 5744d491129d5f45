#pragma once

#include <string>

// Temporary files a killed write left in the data folder: atomic writes of the settings and other
// files ("NAME.tmp-XXXXXX"), partial copies ("NAME.part", with their journals and logs), the
// save's restore copy and a downloaded backup whose restore was never answered. Only files older
// than kMinAgeSeconds go, so that another running copy of the game keeps the file it is writing.
class LaunchLeftovers {
 public:
  static constexpr long kMinAgeSeconds = 10;

  // Removes the leftovers in folder and the folders in it (not through links); returns how many went.
  static int remove(const std::string& folder);

  static bool isLeftover(const std::string& fileName);
};
