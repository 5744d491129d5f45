#pragma once

#include "battle/RunesData.h"
#include "battle/SkillData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Node.h"

#include <map>
#include <string>

// What the skill rules need of the hero and its screens; the hero manager and the dungeon
// implement it. The default answers for a hero that does not exist yet: level 1, no race,
// no naga skill, nothing to refresh.
class SkillHeroSource {
 public:
  virtual ~SkillHeroSource() = default;
  // HeroManager "now_level".
  virtual int heroLevel() const { return 1; }
  // The race in use (6 is the naga race), 0 without one.
  virtual int raceInUse() const { return 0; }
  virtual bool isActiveNagaSkill(int /*skillId*/) const { return false; }
  // Hero::updateAttributes and the status display, after a raise in the dungeon.
  virtual void onSkillRaised(int /*skillId*/) {}
  // A raised kind-21 skill is offered on the item bar once.
  virtual void offerOnItemBar(int /*skillId*/) {}
  // Item bar buttons and the town's bag button after a reset.
  virtual void onSkillsReset() {}
  // HeroManager::updateHeroAttribute (true, false).
  virtual void updateHeroAttribute() {}
  // NagaSkillManager::refreshSkills.
  virtual void refreshNagaSkills() {}
};

// The single owner of the hero's skills and runes, their tables and their rules.
class SkillManager : public cocos2d::Node {
 public:
  static SkillManager* getInstance();

  void setHeroSource(SkillHeroSource* source);
  SkillHeroSource& hero() const { return *_hero; }

  void setUseTempTable(bool on) { _useTempTable = on; }
  bool getUseTempTable() const { return _useTempTable; }
  void setSaveEnabled(bool on) { _whriteToDb = on; }
  bool getWhriteToDb() const { return _whriteToDb; }

  const cocos2d::ValueMap& getSkillPlist();
  const cocos2d::ValueMap& getSkillLevelPlist();
  const cocos2d::ValueMap& getSkillEffectPlist();
  const cocos2d::ValueMap& getRunePlist();
  // Tests put fixture tables in place of the bundle's ("skill.plist" ...); clearPlistOverrides restores them.
  void overridePlist(const std::string& name, cocos2d::ValueMap table);
  void clearPlistOverrides();

  // --- Loading and saving ---
  void reloadForMode(int mode, bool temp);
  void loadSkillList();
  void loadSkillLevels(int mode, bool temp);
  void loadRuneList();
  void loadRuneLevels(int mode, bool temp);
  [[nodiscard]] bool createTables();
  bool resetData() { return createTables(); }
  [[nodiscard]] bool dropTables();
  [[nodiscard]] bool copySkillTables(int mode, bool fromTemp, bool toTemp);
  [[nodiscard]] bool saveAll(int mode);
  [[nodiscard]] bool saveSkill(int mode, SkillData* skill, bool temp);
  [[nodiscard]] bool saveSkillRows(int mode, bool temp);
  [[nodiscard]] bool saveRune(int mode, RunesData* rune, bool temp);
  [[nodiscard]] bool saveRuneRows(int mode, bool temp);

  // --- Skills ---
  const cocos2d::Vector<SkillData*>& getSkills() const { return _skills; }
  SkillData* getSkillData(int skillId) const;
  cocos2d::Vector<SkillData*> getPassiveSkills() const;
  cocos2d::Vector<SkillData*> getActiveSkills() const;
  int getTotalLevelOfKind(int kind) const;
  bool canUnlock(const SkillData* skill) const;
  bool isSkillUnlocked(const SkillData* skill) const;
  static bool isUsableKind21Skill(const SkillData* skill);
  // The battle screen's skill bar: learnt kind-11 skills.
  static bool isBattleSkill(const SkillData* skill);
  int getSkillPoints() const { return _skillPoints; }
  bool hasSkillPoints() const { return _skillPoints > 0; }
  void refreshSkillPoints();
  void refreshSkillCosts();
  bool upgradeSkill(int mode, SkillData* skill);
  bool resetSkills(int mode);

  // --- Runes ---
  const cocos2d::Vector<RunesData*>& getRunes() const { return _runes; }
  RunesData* getRuneData(int skillId) const;
  cocos2d::Vector<RunesData*> getActiveRunesOfSkill(int skillId) const;
  cocos2d::Vector<RunesData*> getRunesOfSkill(int skillId) const;
  cocos2d::Vector<RunesData*> getLearnedRunesOfSkill(int skillId) const;
  void unlockRune(int mode, RunesData* rune);
  void upgradeRune(int mode, RunesData* rune);
  void selectRune(int mode, RunesData* rune, int skillId);
  [[nodiscard]] int resetRunes(int mode);

  bool isNagaRace() const { return _hero->raceInUse() == 6; }

 private:
  SkillManager() = default;
  const cocos2d::ValueMap& plist(const std::string& name);

  SkillHeroSource* _hero = nullptr;
  int _skillPoints = 0;
  cocos2d::Vector<SkillData*> _skills;
  cocos2d::Vector<RunesData*> _runes;
  bool _useTempTable = false;
  bool _whriteToDb = true;
  std::map<std::string, cocos2d::ValueMap> _plists;
  std::map<std::string, cocos2d::ValueMap> _overrides;
};
