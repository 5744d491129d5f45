#pragma once

#include "ui/RecordData.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The game's background music: the catalogue of music records ("recordPlayer.plist"), the records
// the player unlocked and the record each scene kind plays, kept in the one row of "record_table".
// Every screen that changes the place of play asks it for the music of its scene kind.
class RecordManager {
 public:
  enum SceneKind { kTown = 1, kHome = 2, kTavern = 3, kMainRun = 4, kEndlessRun = 5, kDreamRun = 6, kBoss = 7 };
  // The record of the ghost-island hub and its special floor.
  static constexpr int kGhostIslandRecord = 10006;
  static constexpr const char* kDefaultRecord = "1001";
  static constexpr const char* kNoRecord = "0";
  static constexpr const char* kTable = "record_table";
  static constexpr const char* kCatalogueFile = "recordPlayer.plist";
  static constexpr const char* kStartUnlocked = "1001;1002;1005";
  static constexpr const char* kStartChoices = "1,1001;2,1001;3,1005;4,1002;5,1002;6,1002;7,1003";

  using RecordList = std::vector<std::unique_ptr<RecordData>>;
  using FinishCallback = std::function<void(int audioId, const std::string& file)>;

  static RecordManager* getInstance();
  // Forgets the instance: the next getInstance starts from the start values.
  static void resetInstance();
  // Whether an achievement has been got; installed by the game (no record unlocks without it).
  static void setAchievementCheck(std::function<bool(int)> check);

  RecordManager();

  // --- Save table ---
  [[nodiscard]] static bool initTable();
  // Reads the row (the strings stay as they are without one) and rebuilds the scene list.
  static bool loadData(int unused);
  [[nodiscard]] bool saveData() const;
  static void dropTable();

  // --- Records ---
  RecordList getAllRecords() const;
  // The unlocked records a scene entry may be given, by key.
  RecordList getSceneRecords(const RecordData& entry) const;
  // Gives a scene kind a record ("0" none) and saves; the callback runs once stored.
  void setUseMusic(int sceneKind, const std::string& resource, const std::function<void()>& done);
  void checkUnlock();
  void unlockMusic(const std::string& resource);

  // --- Playing ---
  void playSceneMusic(int sceneKind, bool useDefault);
  void playRecordMusic(int record);
  void playRecordFile(const std::string& resource, FinishCallback onFinish);
  static void stopEffect(int audioId);
  static void resetPlayingSound();
  // The audio id of the record sound started last (0 none), shared with the sound switches.
  static int playingSoundId();

  int getCurrentScene() const { return currentScene; }
  const std::vector<std::unique_ptr<RecordData>>& getUseMusicList() const { return useMusicList; }
  const std::string& getUnlockMusics() const { return unlockMusics; }
  const std::string& getUseMusics() const { return useMusics; }
  // The catalogue; tests give their own.
  void setRecordConfig(cocos2d::ValueMap config)
  {
    recordConfig = std::move(config);
    rebuildUseMusicList();
  }
  const cocos2d::ValueMap& getRecordConfig() const { return recordConfig; }

 private:
  void rebuildUseMusicList();
  bool hasUnlocked(const std::string& resource) const;
  static void startMusic(const std::string& resource, bool loop);

  int currentScene = kTown;
  std::string unlockMusics = kStartUnlocked;
  std::string useMusics = kStartChoices;
  std::vector<std::unique_ptr<RecordData>> useMusicList;
  cocos2d::ValueMap recordConfig;
};
