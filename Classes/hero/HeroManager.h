#pragma once

#include "data/DBUtil.h"
#include "hero/HeroSources.h"
#include "ui/RunRewardInfo.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <string>
#include <vector>

class BaseData;
class HeroData;
namespace spine {
struct spSkeletonData;
}

// The hero's lasting state per game mode (hit and magic points, experience, level, face, explorer)
// and the hero data in use: one recomputation sums the level row, the bonus, worn equipment, suits,
// skills, runes, item pluses and the battle pet's skills, and runs after every change that feeds it.
class HeroManager : public cocos2d::Node {
 public:
  static HeroManager* getInstance();
  ~HeroManager() override;

  // The inputs of the recomputation; a null member answers "none". The owners of worn equipment,
  // suits, skills, runes and the pet call updateHeroAttribute(true) after each change of theirs.
  void setSources(const HeroSources& sources);
  // One input at a time, keeping the others: each owner installs its own (null: "none" again).
  void setEquipmentSource(HeroEquipmentSource* source);
  void setSkillSource(HeroSkillSource* source);
  void setBuffSource(HeroBuffSource* source);
  void setPetSource(HeroPetSource* source);
  void setRunSource(HeroRunSource* source);
  const HeroSources& getSources() const { return _sources; }

  // --- Tables ---
  bool createTables();
  bool upgradeTables();
  bool copyHeroTables(int mode, bool fromTemp, bool toTemp);
  SqlBatch getDropTableSql(int mode, bool temp) const;
  void dropAllTables();
  SqlBatch getDeleteAllSql(int mode, bool temp) const;
  SqlBatch getSaveHeroAttrSql(int mode, bool temp) const;
  bool saveHeroAttr(int mode, bool temp);
  void loadHeroAttr(int mode, bool temp);
  void readSavedHeroAttr(int mode, bool temp);
  static int readHeroLevel(const std::string& databaseFileName);
  void loadHeroModel();
  bool saveHeroModel();
  bool setHeroModel(int eye, int helm, int mouth);
  // The rewrite of hero_model for a face (the equipment switch kept), for a caller's transaction;
  // adoptHeroModel takes the face once that transaction is written.
  SqlBatch getHeroModelSql(int eye, int helm, int mouth) const;
  void adoptHeroModel(int eye, int helm, int mouth);
  bool setEquipSwitch(bool on);
  void loadHeroExplorer(int mode, bool temp);
  bool saveHeroExplorer(int mode, bool temp);
  bool resetHeroExplorer(int mode);
  bool saveInVornStatus(int mode);
  void clearSkillAndRunes(int mode);
  void setUseTempTable(bool on) { useTempTable = on; }
  void setWhriteToDb(bool on) { whriteToDb = on; }

  // --- Hero data ---
  HeroData* getUseData() const { return _useData; }
  HeroData* getBaseData();
  HeroData* getCompareData();
  HeroData* getCompareOldData();
  HeroData* getHeroLevelData(int mode, int level) const;
  void resetUseData(int mode, bool temp);
  void updateHeroAttribute(bool adjustCurrent);
  // Adds every source into the target; the preview piece shows what wearing it would change.
  void calcAttributes(HeroData* target, const HeroWornPiece* preview);
  std::vector<HeroSuitEffect> getActiveSuits() const;
  void applyPetSkillAttributes(HeroData* target);
  int getMaxHp() const;
  int getMaxMp() const;

  bool changeHp(int amount);
  [[nodiscard]] bool changeMp(int amount);
  bool addExp(int amount);
  void checkLevelUp(int mode, bool silent);
  bool addHeroPlus(int type, int amount);
  bool saveHeroPlus(int mode, bool temp);
  [[nodiscard]] bool addGold(int mode, int amount);
  void saveRunProgress();
  int getCrystalBoxValue();
  // The next crystal-box value reads its table again.
  void forgetCrystalBoxes() { _crystalBoxLoaded = false; }
  // What the run has brought: experience, levels, gold and attributes since its start, the goods
  // of rarity above 2 it found and the explorer's reward; outside a floor only the explorer's.
  RunRewardInfo runRewardInfo(bool inDungeon);

  // Stored fields (other features read and write them directly).
  bool wasExplorer = false;
  int explorerLevel = 1;
  int explorerDiamonds = 0;
  int explorerRewardHaveId = 0;
  int explorerGoodsId = 0;
  int savedHp = 0;
  int savedMp = 0;
  int savedExp = 0;
  int savedGold = 0;
  int savedLevel = 0;
  int nowHp = 0;
  int nowMp = 0;
  int nowExp = 0;
  int nowLevel = 1;
  int modelEye = 0;
  int modelHelm = 0;
  int modelMouth = 0;
  bool equipSwitch = true;
  int levelStartExp = 0;
  bool useTempTable = false;
  bool whriteToDb = true;

  // The weapon effect's skeleton data, from the shared skeleton cache at scale 1: the wolf's while
  // the werewolf transformation is active, else the plain one. Null when the files are missing.
  spine::spSkeletonData* getWeaponFxData();
  // The side view's skeleton data ("<name>_side": "hero", a race's or the wolf's), from the shared
  // skeleton cache at scale 1 for every side view made with it. Null when the files are missing.
  spine::spSkeletonData* getSideSkeletonData(const std::string& name);

 private:
  HeroManager();
  void replace(HeroData*& member, HeroData* record);
  static int chosenMode();

  HeroSources _sources;
  HeroData* _useData = nullptr;
  HeroData* _baseData = nullptr;
  HeroData* _compareData = nullptr;
  HeroData* _compareOldData = nullptr;
  cocos2d::ValueMap _crystalBox;
  bool _crystalBoxLoaded = false;
};
