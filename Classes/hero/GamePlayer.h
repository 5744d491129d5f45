/*
 * Holds what is known of one player in plain fields, with a single flag telling whether a marked
 * value has changed since the flag was last cleared. Ids and equipment are stored directly, while
 * names, progress, face and currency values go through one private template that compares before
 * it assigns. Ranks are written straight into their own map. A caller that fills a fresh record
 * through the setters has to call setDirty(false) afterwards if the fill itself is not to count as
 * a change.
 */
#pragma once

#include "items/GoodsData.h"

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Vector.h"

#include <cstdint>
#include <map>
#include <string>

// One player as the leaderboards and the cloud store know it: identity, ranked progress, the hero's
// face and worn equipment, a score and a rank per board. A plain holder: the setters of the ranked
// values mark the record changed when the value differs; only setDirty(false) clears the mark.
class GamePlayer : public cocos2d::Ref {
 public:
  // Board ids of scores and ranks.
  static constexpr int kBoardLevel = 10000;
  static constexpr int kBoardAchievement = 10001;
  static constexpr int kBoardEquipScore = 10002;
  static constexpr int kBoardWealth = 10003;
  // The dream boards do not run floor, floor, score: the score's id lies between the two floor
  // ids, so a loop over 20000 to 20002 must not assume an order of kinds.
  static constexpr int kBoardDreamFloor1 = 20000;
  static constexpr int kBoardDreamScore = 20001;
  static constexpr int kBoardDreamFloor2 = 20002;

  static GamePlayer* create();
  bool init() { return true; }

  unsigned int getPlayerId() const { return _playerId; }
  // Stored without the change check, like the attached user id, the object id and the equipment: a
  // new id alone leaves isDirty() as it was.
  void setPlayerId(unsigned int id) { _playerId = id; }
  // Returns a copy of the vector. A cocos2d Vector retains its elements, so the caller's goods
  // stay alive even if this record gets other equipment or is destroyed meanwhile.
  cocos2d::Vector<GoodsData*> getEquipments() const { return _equipments; }
  // Replaces the whole list; the old pieces are released and the new ones retained by the vector's
  // assignment. It does not touch the changed mark.
  void setEquipments(const cocos2d::Vector<GoodsData*>& equipments) { _equipments = equipments; }
  std::string getAttachedUserId() const { return _attachedUserId; }
  void setAttachedUserId(const std::string& id) { _attachedUserId = id; }
  void setObjectId(const std::string& id) { _objectId = id; }

  std::string getUsername() const { return _username; }
  void setUsername(const std::string& value) { mark(_username, value); }
  std::string getNickName() const { return _nickName; }
  // The town's spelling of the same getter.
  std::string getNickname() const { return _nickName; }
  void setNickName(const std::string& value) { mark(_nickName, value); }
  std::string getIconURL() const { return _iconURL; }
  void setIconURL(const std::string& value) { mark(_iconURL, value); }

  int getCharacterLevel() const { return _characterLevel; }
  void setCharacterLevel(int value) { mark(_characterLevel, value); }
  int getMaxGameFloorNormal() const { return _maxGameFloorNormal; }
  void setMaxGameFloorNormal(int value) { mark(_maxGameFloorNormal, value); }
  int getMaxGameFloorNightmare() const { return _maxGameFloorNightmare; }
  void setMaxGameFloorNightmare(int value) { mark(_maxGameFloorNightmare, value); }
  int getMaxGameFloorDevil() const { return _maxGameFloorDevil; }
  void setMaxGameFloorDevil(int value) { mark(_maxGameFloorDevil, value); }
  int getMaxGameFloorPurgatory() const { return _maxGameFloorPurgatory; }
  void setMaxGameFloorPurgatory(int value) { mark(_maxGameFloorPurgatory, value); }
  // A value of its own, not the sum of the four difficulty floors: setting one of those leaves
  // this total alone, and the caller has to set it too.
  int getTotalGameFloor() const { return _totalGameFloor; }
  void setTotalGameFloor(int value) { mark(_totalGameFloor, value); }
  int getAchievementPoint() const { return _achievementPoint; }
  void setAchievementPoint(int value) { mark(_achievementPoint, value); }
  int getEquipScore() const { return _equipScore; }
  void setEquipScore(int value) { mark(_equipScore, value); }
  int getWealth() const { return _wealth; }
  void setWealth(int value) { mark(_wealth, value); }
  int getMonsterKillCount() const { return _monsterKillCount; }
  void setMonsterKillCount(int value) { mark(_monsterKillCount, value); }
  int getModelEye() const { return _modelEye; }
  void setModelEye(int value) { mark(_modelEye, value); }
  int getModelHelm() const { return _modelHelm; }
  void setModelHelm(int value) { mark(_modelHelm, value); }
  int getModelMouth() const { return _modelMouth; }
  void setModelMouth(int value) { mark(_modelMouth, value); }
  bool isHelmetVisible() const { return _helmetVisible; }
  void setHelmetVisible(bool value) { mark(_helmetVisible, value); }
  int getMaxDreamFloor1() const { return _maxDreamFloor1; }
  void setMaxDreamFloor1(int value) { mark(_maxDreamFloor1, value); }
  int getMaxDreamFloor2() const { return _maxDreamFloor2; }
  void setMaxDreamFloor2(int value) { mark(_maxDreamFloor2, value); }
  int getServerValue() const { return _serverValue; }
  void setServerValue(int value) { mark(_serverValue, value); }
  int getMaxDreamScore() const { return _maxDreamScore; }
  void setMaxDreamScore(int value) { mark(_maxDreamScore, value); }
  int getAchievementStat() const { return _achievementStat; }
  void setAchievementStat(int value) { mark(_achievementStat, value); }
  int getDiamond() const { return _diamond; }
  void setDiamond(int value) { mark(_diamond, value); }
  int getPurchasedGems() const { return _purchasedGems; }
  void setPurchasedGems(int value) { mark(_purchasedGems, value); }
  bool getServerFlag() const { return _serverFlag; }
  void setServerFlag(bool value) { mark(_serverFlag, value); }

  // 0 for a board without a score; the board is not added.
  int getScore(int board) const;
  void setScore(int board, int value);
  int getRanking(int board) const;
  // Ranks come from the board lists and never mark the record changed.
  void setRanking(int board, int rank) { _rankings[board] = rank; }
  // Both maps are returned by reference, so they follow later changes and are valid only as long
  // as the record lives. A caller that needs a snapshot must copy them.
  const std::map<int, int>& getScores() const { return _scores; }
  const std::map<int, int>& getRankings() const { return _rankings; }

  bool isDirty() const { return _dirty; }
  // Also accepts true, which forces the mark without any value having changed.
  void setDirty(bool dirty) { _dirty = dirty; }

 private:
  GamePlayer() = default;

  // Shared by the setters of the marked values. T is deduced from both arguments, so field and
  // value must have exactly the same type; passing a long long for an int field does not compile.
  template <typename T>
  void mark(T& field, const T& value)
  {
    // The comparison has to come before the assignment, or the two would always be equal. With a
    // level of 30, setting 30 leaves the mark alone and setting 31 sets it; going back to 30 does
    // not clear it again.
    if (field != value) _dirty = true;
    field = value;
  }

  unsigned int _playerId = 0;
  cocos2d::Vector<GoodsData*> _equipments;
  std::string _attachedUserId;
  std::string _objectId;
  std::string _username;
  std::string _nickName;
  std::string _iconURL;
  int _characterLevel = 0;
  int _maxGameFloorNormal = 0;
  int _maxGameFloorNightmare = 0;
  int _maxGameFloorDevil = 0;
  int _maxGameFloorPurgatory = 0;
  int _totalGameFloor = 0;
  int _achievementPoint = 0;
  int _equipScore = 0;
  int _wealth = 0;
  int _monsterKillCount = 0;
  int _modelEye = 0;
  int _modelHelm = 0;
  int _modelMouth = 0;
  // The one flag that starts true: on a new record, hiding the helmet counts as a change and
  // showing it does not.
  bool _helmetVisible = true;
  // Keyed by the board ids above. The map starts empty, so going through it meets only boards that
  // were given an entry.
  std::map<int, int> _scores;
  std::map<int, int> _rankings;
  int _maxDreamFloor1 = 0;
  int _maxDreamFloor2 = 0;
  int _serverValue = 0;
  int _maxDreamScore = 0;
  int _achievementStat = 0;
  int _diamond = 0;
  int _purchasedGems = 0;
  bool _serverFlag = false;
  bool _dirty = false;
};
