#pragma once

#include "data/HeaderStringConstants.h"

#include <functional>
#include <string>

// Told when an upload or a download of the save has ended: null on success, otherwise the text
// the player is shown.
class iCloudListener {
 public:
  virtual ~iCloudListener() = default;
  virtual void saveToiCloudCallback(const char* /*error*/) {}
  virtual void loadFromiCloudCallback(const char* /*error*/) {}
};

// The document backup of the save. On this machine the cloud is a backup folder inside the data
// folder: an upload copies the save there and a download copies it back as the temporary save
// database. Every copy goes to a temporary name, is synced and opened as a keyed save, and only
// then renamed into place, so neither the backup nor the live save is ever a half-written file.
class ICloudBridge {
 public:
  static constexpr const char* kFolderName = "cloud_backup/";
  static inline const std::string& kDownloadName = kTempDatabaseName;
  // Texts sent to the listeners.
  // Something other than a folder stands where the backups go: there is no backup place.
  static constexpr const char* kUnavailableText = "700026";
  static constexpr const char* kUploadFailedText = "700011";
  // Not exactly one backup; the backup found does not open as a save.
  static constexpr const char* kNoCloudSaveText = "700024";
  static constexpr const char* kDamagedCloudSaveText = "700013";
  static constexpr const char* kCopyFailedText = "700110";
  // No real save comes near this; a bigger file is refused before it is read.
  static constexpr long long kMaxSaveBytes = 256LL << 20;

  static ICloudBridge* getInstance();
  // The backup folder, with its trailing slash.
  static std::string folderPath();
  static std::string backupPath();
  static std::string downloadPath();

  void saveToICloud(iCloudListener* listener);
  void loadFromICloud(iCloudListener* listener);
  // Puts the verified download in place of the live save in one rename; false, the save
  // untouched, when the download is missing or is not a whole save.
  [[nodiscard]] static bool replaceSaveWithDownload();
  // Copies a file whole to a temporary name beside the target, syncs it, checks it opens as a
  // keyed save and renames it over the target. False, the target untouched, on any failure.
  [[nodiscard]] static bool copyVerified(const std::string& from, const std::string& to);
  static bool isWholeSave(const std::string& path);
  // Runs before every step that changes a file (a write, a sync, a rename); the kill tests stop
  // the process there. Empty: nothing runs.
  static void setBeforeFileStep(std::function<void()> step);
};
