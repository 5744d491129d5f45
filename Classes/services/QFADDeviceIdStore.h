#pragma once

#include <optional>
#include <string>

// Where the ad module keeps its device id so that it outlives the game's data: a folder beside
// the data folder (wiping or reinstalling the game's data leaves it), one file holding the id.
class QFADDeviceIdStore {
 public:
  // The folder beside the game's data folder.
  QFADDeviceIdStore();
  explicit QFADDeviceIdStore(std::string folder);
  virtual ~QFADDeviceIdStore() = default;

  static std::string defaultFolder();
  const std::string& folder() const { return _folder; }

  // The stored id; empty when none is stored or it cannot be read.
  virtual std::string read() const;
  // Replaces the stored id whole (a kill mid-write leaves the old one); false when it was not written.
  virtual bool write(const std::string& id);

  // Other items by key, kept the same way; a key becomes a file name of hexadecimal digits.
  std::optional<std::string> readItem(const std::string& key) const;
  bool writeItem(const std::string& key, const std::string& data);
  // False when the item is still there.
  bool removeItem(const std::string& key);

 private:
  std::string _folder;
};
