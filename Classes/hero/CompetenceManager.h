#pragma once

#include "cocos2d/base/Value.h"

#include <memory>
#include <string>
#include <vector>

// One effect of a privilege: its type and amount ("privilegeContentId.plist").
struct CompetenceData {
  void initData(const std::string& unitId, const cocos2d::ValueMap& contents);
  int type = 0;  // 1 ghost-island challenges, 2 crack stabilizers, 3 experience and gold percent
  std::string num;
};

// One privilege ("privilege.plist") with its units and state.
struct CompetenceUnitGroup {
  void initData(const std::string& key, const cocos2d::ValueMap& privileges, const cocos2d::ValueMap& contents);
  void refreshState();
  void setActivation(bool on) { activation = on; }
  void setOnceOwned(bool on) { onceOwned = on; }
  void setRemainingDays(const std::string& text) { remainingDays = text; }

  std::string remainingDays;
  int functionType = 0;
  bool activation = false;
  bool onceOwned = false;
  std::vector<std::unique_ptr<CompetenceData>> units;
  std::string des;
};

// The state of the privilege sources: function type 1 is the season pass's paid track.
class PrivilegeSource {
 public:
  virtual ~PrivilegeSource() = default;
  virtual bool isPaidTrackUnlocked() const { return false; }
  virtual int getPurchaseCount() const { return 0; }
  virtual std::string getResetTime() const { return {}; }
};

// The privileges of the active sources, summed into four totals other features read.
class CompetenceManager {
 public:
  static CompetenceManager* getInstance();
  static void resetInstance();
  static void setSource(PrivilegeSource* source);

  void refreshPrivileges();
  bool isPrivilegeSourceActive(int functionType) const;
  bool isPrivilegeActive(int functionType) const;
  CompetenceUnitGroup* getPrivilegeData(int functionType) const;
  std::string getPrivilegeDescription(int functionType) const;
  int getGhostChallengesNumber() const { return ghostChallengesNumber; }
  int getCrackStabilizerNumber() const { return crackStabilizerNumber; }
  float getAddExp() const { return addExp; }
  float getAddGold() const { return addGold; }

 private:
  CompetenceManager();
  static PrivilegeSource& source();

  cocos2d::ValueMap privilegeTable;
  cocos2d::ValueMap privilegeContentTable;
  std::vector<CompetenceUnitGroup*> groups;
  int ghostChallengesNumber = 0;
  int crackStabilizerNumber = 0;
  float addExp = 0.0f;
  float addGold = 0.0f;
};
