#pragma once

// The background music of the scenes, as far as the screens built so far ask for it. The record
// collection that lets the player choose a record per scene is not built yet, so every scene kind
// plays the record a new game starts with: town 1001, tavern 1005, dungeon runs 1002, bosses 1003.
class RecordManager {
 public:
  enum SceneKind { kTown = 1, kTavern = 3, kMainRun = 4, kEndlessRun = 5, kDreamRun = 6, kBoss = 7 };
  // The record of the ghost-island hub and its special floor.
  static constexpr int kGhostIslandRecord = 10006;

  static RecordManager* getInstance();

  // Stores the kind; when music is on, stops the record playing and loops the kind's record
  // (with none, "1001" when useDefault is set, else silence).
  void playSceneMusic(int sceneKind, bool useDefault);
  // When music is on, stops the record playing and loops "<record>.mp3".
  void playRecordMusic(int record);

  int getCurrentScene() const { return _currentScene; }
  // The record a scene kind plays; 0 for a kind without one.
  static int recordOfScene(int sceneKind);

 private:
  void play(int record);

  int _currentScene = kTown;
};
