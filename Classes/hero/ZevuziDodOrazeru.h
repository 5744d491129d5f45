#pragma once

#include "data/DBUtil.h"
#include "hero/StageSongs.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One race of the tavern: the table entry of "raceHero.plist" and the stored row of "hero_race".
struct RaceData {
  int race = 1;  // 1 the default race, 4 the werewolf race, 6 the naga race
  int quality = 0;
  std::string name;
  std::string spine;
  std::string story;
  std::string talent;
  float attackRating = 0.0f;
  float survivalRating = 0.0f;
  float functionRating = 0.0f;
  int unlockType = 2;  // 1 difficulty and floor reached, 2 home resource paid
  std::string value;
  std::string unlockDes;
  std::string eyes;
  std::string hair;
  std::string mouth;
  std::string attributeNumbers;
  std::string avatar;
  int id = 1;
  int raceLevel = 1;
  int raceExp = 0;
  int setOff = 0;  // 0 in the tavern, 1 the hero's race in use, 2 on the song venue's stage
};

// What the race manager asks of the home, the hero actor, the buffs and the tavern views;
// each answers "nothing" until its owner installs an implementation.
class RaceServices {
 public:
  virtual ~RaceServices() = default;
  virtual int getHomeResourceCount(int /*resourceId*/) const { return 0; }
  // Pays the amount in the same transaction as alsoWrite; false (nothing paid or written) otherwise.
  virtual bool consumeHomeResource(int /*resourceId*/, int /*amount*/, const SqlBatch& /*alsoWrite*/) { return false; }
  virtual bool isNight() const { return false; }
  // The dungeon hero takes the race (0 the default look); nothing without a hero.
  virtual void changeHeroRace(int /*raceId*/) {}
  virtual void refreshRaceBuffs() {}
  // The naga skill buffs, the attribute-stone buffs and the drawing buffs, in this order.
  virtual void refreshRaceDependentBuffs() {}
  virtual void resetHeroSkills(int /*value*/) {}
  // Default: the unlocked-hero popup on the running scene.
  virtual void showUnlockedPopup(const RaceData& race);
};

// The tavern floor's map as the race figures stand on it: its node (null without a dungeon
// screen) and the position of a cell on it. The dungeon installs it.
struct TavernMap {
  std::function<cocos2d::Node*()> node;
  std::function<cocos2d::Vec2(const cocos2d::Vec2& cell)> cellPosition;
};

// The races: unlocks, the race in use and the performers, stored in "hero_race" for every mode.
class ZevuziDodOrazeru : public cocos2d::Node {
 public:
  static constexpr int kDefaultRaceId = 100;
  static constexpr int kNagaRace = 6;
  static constexpr int kWerewolfRace = 4;

  static ZevuziDodOrazeru* getInstance();
  static void resetInstance();
  static void setServices(RaceServices* services);
  // The song venue's state for the stage; null: no song is being performed.
  static void setStageSongs(StageSongs* songs);
  static void setTavernMap(TavernMap map);

  void createRaceTable();
  bool createTables();
  bool loadRaces();
  void dropRaceTable();
  RaceData* initRaceData(int id, RaceData* record);
  RaceData* getSetOffRace() const;
  RaceData* getRaceById(int id) const;
  std::string getRaceShowName(const RaceData* race) const;
  std::string getTalentDescription(const std::string& talentKey, bool commaSeparated) const;
  // A row of the race talent table ("buffid", "value"), or null.
  const cocos2d::ValueMap* getTalentRow(const std::string& talentKey) const;
  void checkRaceUnlock(RaceData* race, const std::function<void()>& onUnlocked);
  // Whether a race not owned could be recruited now: floor and difficulty (type 1) or home resource held (type 2).
  bool isUnlockConditionMet(const RaceData& race) const;
  int getHomeResourceCount(int resourceId) const { return services().getHomeResourceCount(resourceId); }
  void unlockRace(int id);
  void setRaceInUse(int id);
  // The own race performs while the song venue holds its song (code "100").
  static bool defaultRacePerforms();
  void setSingingRaces(const std::vector<int>& ids);
  void saveAllRaces();
  // The tavern map's figures (nothing without a dungeon screen): the free races drinking at the
  // tables, the performers on the stage under the stage light, and the performers' idle once the
  // song is over.
  void refreshDrinkingHero();
  void refreshSongingHero();
  void stopSongingHero();
  const std::vector<RaceData*>& getRaces() const { return races; }
  // The race table: race id text -> its dictionary of "raceHero.plist".
  const cocos2d::ValueMap& getRaceTable() const { return raceHeroTable; }

  bool inBar = false;

 private:
  ZevuziDodOrazeru();
  RaceData* keep(std::unique_ptr<RaceData> record);
  static SqlBatch getSaveSql(const RaceData& race);
  // The row of a race as unlocking makes it: level 1, no experience, in the tavern.
  RaceData unlockedRecord(int id);
  // After the unlocked race was saved: the races read again, the tavern figures, the popup.
  void finishUnlock(const RaceData& fresh);
  [[nodiscard]] bool saveRaces(const std::vector<const RaceData*>& list) const;
  [[nodiscard]] bool saveAll() const;
  static RaceServices& services();
  static StageSongs& stageSongs();
  // How many figure names a rebuild clears: every race of the table, and every seat.
  int figureNameCount() const;

  cocos2d::ValueMap raceHeroTable;
  cocos2d::ValueMap raceTalentTable;
  std::vector<RaceData*> races;
  // Every record the manager made: the hero actor keeps its race's record for the process.
  static std::vector<std::unique_ptr<RaceData>>& records();
};
