#pragma once

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class TreasureItem;

// Turns prize ids into award ids (threshold rolls over prize pools, two-stage weighted draws over
// award pools), builds the treasure objects of a floor and keeps the one-row table "table_treasure".
// Award ids come back as texts (the empty text means no award), or as goods ids (0 for none).
class TreasureItemManager : public cocos2d::Node {
 public:
  static TreasureItemManager* getInstance();

  // Sum of the hero's luck and the luck of the active buffs; 0 until the dungeon installs a source.
  void setLuckSource(std::function<int()> source) { _luckSource = std::move(source); }
  // Where the messages about broken award data go; logged until a screen installs a dialog.
  void setMessageSink(std::function<void(const std::string&)> sink) { _messageSink = std::move(sink); }
  // Where the achievement progress of opened treasures goes; counted nowhere until one is installed.
  void setAchievementCounter(std::function<void(int)> counter) { _achievementCounter = std::move(counter); }
  void countAchievement(int achievementId)
  {
    if (_achievementCounter) _achievementCounter(achievementId);
  }

  void initTreasureWingsTable();
  void dropTable();

  const cocos2d::ValueMap* getTreasureItemDictionary(int mode, int difficulty);
  const cocos2d::ValueMap& getPrizePoolDictionary(int mode);

  TreasureItem* createTreasureItem(int mode, int difficulty, int floor, int subId, int kind, bool show);
  TreasureItem* createMonsterTreasureItem(int mode, int difficulty, int floor, int monsterId, int dropSlot);
  TreasureItem* createEventTreasureItem(int eventAwardId);
  int createTownsEventPrizePoolId(int eventAwardId);

  std::string createEquipItemID(int mode, const std::string& prizeId, bool useLuck);
  // The award createEquipItemID draws (the same draws), as a goods id; 0 when none or not a number.
  int rollGoodsId(int mode, const std::string& prizeId, bool useLuck);
  std::string createNewEquipItemID(int mode, const std::string& poolId, bool useLuck);
  // The award createNewEquipItemID draws (the same draws), as a goods id; 0 when none or not a number.
  int rollNewGoodsId(int mode, int poolId, bool useLuck);
  // As createNewEquipItemID, with a non-zero group taking the place of the drawn group.
  std::string createNewEquipItemIDWithUnidentifiedEquip(int mode, const std::string& poolId, int group, bool useLuck);
  // The group a pool draws, without luck or messages; 0 when none.
  int createUnidentifiedEquipPoolID(int mode, const std::string& poolId);

  void updateTreasureWings(int mode);
  bool isWingsBox(int floor);
  bool getIsFirstPlayGetWings();
  void setIsFirstPlayGetWings(bool flag);
  void setCanGetWings(bool flag) { _canGetWings = flag; }
  bool getCanGetWings() const { return _canGetWings; }
  void commitDataToDB();
  void DB_setCanGetWings(bool flag);
  bool DB_isCanGetWings();
  void updateWingsData(int mode);

 private:
  TreasureItemManager();

  struct Candidate {
    long long weight;
    std::string group;
  };
  // Steps shared by the two-stage draws; empty when a step found no award (message already given).
  std::vector<Candidate> poolCandidates(const std::string& poolId, bool useLuck, bool& poolFound);
  // The drawn cell of a prize pool or award list; none when nothing was won.
  const cocos2d::Value* drawPrize(int mode, const std::string& prizeId, bool useLuck);
  const cocos2d::Value* drawAward(const std::string& poolId, int forcedGroup, bool useLuck);
  std::string drawGroup(const std::vector<Candidate>& candidates);
  void showMessage(const std::string& text);
  int luckSum() const;
  const cocos2d::ValueMap& cachedFile(const std::string& fileName);
  const cocos2d::ValueMap* floorEntry(int mode, int difficulty, int floor);
  int readTreasureInt(const char* column);

  cocos2d::ValueMap _awardPools;
  cocos2d::ValueMap _awardGroups;
  std::map<std::string, cocos2d::ValueMap> _fileCache;
  bool _canGetWings = true;
  std::function<int()> _luckSource;
  std::function<void(const std::string&)> _messageSink;
  std::function<void(int)> _achievementCounter;
};
