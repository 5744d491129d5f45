// Fixtures of the battle rule tests: buff table rows, a recording combat port and hero data.
#pragma once

#include "battle/VornBuffManager.h"

#include "data/BaseData.h"
#include "data/DataController.h"
#include "data/RandomSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace battletest {

// One fixture row of a buff table.
struct Row {
  Row() = default;
  // Arguments are positional, and everything after the types may be left out. Row(1, 3, 0, 7, {4,
  // 9}) sets the timer to type 1 with value 3, stacking 0, source 7 and two target types whose
  // values will read as zero.
  Row(int timerType, int timerCount, int stackingTime, int sourceNumber, std::vector<int> types,
      std::vector<int> values = {}, std::vector<int> values2 = {}, std::vector<int> values3 = {}, int cooldown = 0,
      bool endsWithFight = false)
      : timer(timerType), timerValue(timerCount), stacking(stackingTime), source(sourceNumber), t(std::move(types)),
        v(std::move(values)), v2(std::move(values2)), v3(std::move(values3)), cd(cooldown), battleEmpty(endsWithFight)
  {
  }
  int timer = 0;
  int timerValue = 0;
  int stacking = 0;
  int source = 0;
  // Parallel lists: position i of v, v2 and v3 belongs to type t[i].
  std::vector<int> t, v, v2, v3;
  int cd = 0;
  bool battleEmpty = false;
};

inline cocos2d::ValueVector ints(const std::vector<int>& list)
{
  cocos2d::ValueVector vector;
  for (int value : list) vector.emplace_back(value);
  return vector;
}

inline cocos2d::ValueMap toValueMap(const Row& row)
{
  cocos2d::ValueMap map;
  map["timer_type"] = row.timer;
  map["timer_value"] = row.timerValue;
  map["stacking_time"] = row.stacking;
  map["source"] = row.source;
  map["target_type"] = ints(row.t);
  // Unset value lists default to zeros of the same length.
  const auto same = [&](const std::vector<int>& list) { return list.empty() ? std::vector<int>(row.t.size(), 0) : list; };
  map["target_value"] = ints(same(row.v));
  map["target_value2"] = ints(same(row.v2));
  map["target_value3"] = ints(same(row.v3));
  // A zero cooldown and a false flag leave their keys out altogether, so the code under test meets
  // rows without them.
  if (row.cd != 0) map["cd"] = row.cd;
  if (row.battleEmpty) map["battle_empty"] = true;
  map["icon"] = "icon_buff.png";
  return map;
}

// Puts the rows in place of the bundle's buff tables (each id into the table its range names).
inline void putRows(const std::map<int, Row>& rows)
{
  // Keyed by file name first and then by the id as text, the shape overrideTable is given below.
  std::map<std::string, cocos2d::ValueMap> tables;
  for (const auto& [id, row] : rows) tables[bufftables::tableForBuffId(id)][std::to_string(id)] = toValueMap(row);
  // Goes through all five names, not just those that received rows: tables[name] creates an empty
  // table for the rest, so no bundle row shows up in a test. A row filed under a name outside this
  // list would not be installed.
  for (const char* name : {"vornEventBuff.plist", "vornEventBuffTwo.plist", "vornEventBuffThree.plist",
                           "vornEventBuffFour.plist", "monsterBuff.plist"}) {
    BuffTables::overrideTable(name, tables[name]);
  }
}

// Records what the rules asked of the actors; answers with the values a test sets.
class RecordingPort : public CombatPort {
 public:
  // The public fields are the answers the port gives. A test sets them before it triggers a rule,
  // and the defaults describe a living hero with no monster and no pet.
  bool hero = true;
  int status = 3;
  int hp = 100;
  int mp = 50;
  bool monster = false;
  bool blocking = false;
  int mHp = 1000, mMaxHp = 1000, mAtkMin = 0, mAtkMax = 0, mDef = 0;
  bool pet = false;
  StrikeResult strikeResult;
  // One list for all recorded calls, so a test can check the order across hero, monster and pet as
  // well as the text of each line.
  std::vector<std::string> log;

  bool hasHero() const override { return hero; }
  int heroStatus() const override { return status; }
  int heroHp() const override { return hp; }
  int heroMp() const override { return mp; }
  // The two unnamed flags are not recorded. The line holds percent, kind, base and code in that
  // order, and the answer is whatever strikeResult holds.
  StrikeResult heroStrike(int percent, int kind, int base, bool, int code, bool) override
  {
    log.push_back("strike " + std::to_string(percent) + " " + std::to_string(kind) + " " + std::to_string(base) + " " +
                  std::to_string(code));
    return strikeResult;
  }
  std::vector<std::pair<bool, bool>> hpFlags;  // effect and number of every health change
  void heroChangeHp(bool effect, bool number, float amount) override
  {
    // The cast cuts the fraction, so -12.7 is logged as "hp -12". Each call adds one line here and
    // one pair to hpFlags, so the nth pair belongs to the nth "hp " line.
    log.push_back("hp " + std::to_string(static_cast<int>(amount)));
    hpFlags.emplace_back(effect, number);
  }
  // Records the request without touching hp; the other change and damage calls do the same, so the
  // answers stay as the test set them.
  void heroHeal(int amount) override { log.push_back("heal " + std::to_string(amount)); }
  void heroChangeMp(int amount, bool, bool) override { log.push_back("mp " + std::to_string(amount)); }
  void heroTakeDamage(int amount, int type, int sub) override
  {
    log.push_back("hurt " + std::to_string(amount) + " " + std::to_string(type) + " " + std::to_string(sub));
  }
  bool hasMonster() const override { return monster; }
  bool monsterBlocking() const override { return blocking; }
  int monsterHp() const override { return mHp; }
  int monsterMaxHp() const override { return mMaxHp; }
  int monsterAtkMin() const override { return mAtkMin; }
  int monsterAtkMax() const override { return mAtkMax; }
  int monsterDefence() const override { return mDef; }
  void monsterTakeDamage(int amount, int type, int sub, bool) override
  {
    log.push_back("monster hurt " + std::to_string(amount) + " " + std::to_string(type) + " " + std::to_string(sub));
  }
  // Skill 2011 running on the monster (its attack number and its stack count, -1: none) and the
  // monster's damage scaling.
  int skill2011AtkNum = -1;
  int skill2011Stacks = -1;
  float damageFactor = 1.0f;
  int monsterSkill2011Value() const override { return skill2011AtkNum; }
  int monsterSkill2011Stacks() const override { return skill2011Stacks; }
  // With the default factor of 1 the amount passes through unchanged.
  float monsterScaleDamage(float amount) const override { return amount * damageFactor; }
  void playOnMonster(const std::string& skeleton, const std::string& animation, std::function<void()> onHurt) override
  {
    log.push_back("play " + skeleton + " " + animation);
    // Runs the callback at once instead of at a frame of an animation, so its effects are logged
    // right after the "play" line and need no scheduler. The function must not be empty, as
    // calling an empty std::function throws.
    onHurt();
  }
  // Whole seconds only: 1.5 is logged as "freeze 1".
  void monsterFreeze(float seconds) override { log.push_back("freeze " + std::to_string(static_cast<int>(seconds))); }
  bool hasBattlePet() const override { return pet; }
  int petWood = 0;
  int petMaxAtk = 0, petCrit = 0, petEnergyNow = 0;
  float petFactor = 1.0f;
  int petTotalMaxAtk() const override { return petMaxAtk; }
  int petTotalCrit() const override { return petCrit; }
  int petEnergy() const override { return petEnergyNow; }
  float petDamageFactor() const override { return petFactor; }
  // Only "atk_wood" can be set; any other key reads as 0.
  int petAttribute(const std::string& key) const override { return key == "atk_wood" ? petWood : 0; }
  void petAddSkillBean(int amount) override { log.push_back("beans " + std::to_string(amount)); }
  void heroBuffIcon(int change, const BuffData& buff) override
  {
    log.push_back("icon " + std::to_string(change) + " " + std::to_string(buff.id));
  }
  void monsterBuffIcon(int change, const BuffData& buff) override
  {
    log.push_back("monster icon " + std::to_string(change) + " " + std::to_string(buff.id));
  }
  // The text argument is ignored, so a test cannot tell effects apart by it.
  void showBuffEffect(const BuffData& buff, bool onMonster, const std::string&) override
  {
    log.push_back(std::string(onMonster ? "monster show " : "show ") + std::to_string(buff.id));
  }
  void playSound(int soundId) override { log.push_back("sound " + std::to_string(soundId)); }
  // Counts lines that begin with the prefix: "hurt" does not count "monster hurt" lines. The match
  // may end inside a number, so "icon 1 20" also counts "icon 1 205", and an empty prefix counts
  // every line.
  int count(const std::string& prefix) const
  {
    int n = 0;
    for (const std::string& line : log) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

// Holds one reference to its record from construction to destruction, so clearing the autorelease
// pool during a test does not free it.
class HeroRecord : public HeroDataSource {
 public:
  HeroRecord() : record(BaseData::create()) { record->retain(); }
  ~HeroRecord() override { record->release(); }
  // A record with every attribute 0 again.
  void clear()
  {
    // The record is exchanged, not reset in place. A pointer taken from getUseData before this
    // call still refers to the old one and has to be fetched again.
    record->release();
    record = BaseData::create();
    record->retain();
  }
  const BaseData* getUseData() const override { return record; }
  float competenceGoldBonus() const override { return goldBonus; }
  float competenceExpBonus() const override { return expBonus; }
  BaseData* record;
  float goldBonus = 0.0f;
  float expBonus = 0.0f;
};

// A fresh manager wired to the recording port and the hero record, with fixture tables.
class BuffTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Removes the save file so that nothing stored by an earlier test is loaded.
    std::filesystem::remove(DataController::getSavePath());
    // The manager is a singleton shared by all tests, so its state is reset before this test's
    // port and sources are attached. Rows are not installed here; a test supplies them with
    // putRows.
    manager().resetForTests();
    manager().setCombatPort(&port);
    manager().setSources({nullptr, &hero, nullptr});
    // A fixed seed makes the random draws the same on every run.
    RandomSource::getInstance()->seed(19);
  }
  void TearDown() override
  {
    // The reset comes while the port is still attached. The port and sources are detached next
    // because they are members of this fixture and die with it, while the manager lives on.
    manager().resetForTests();
    manager().setCombatPort(nullptr);
    manager().setSources({});
    BuffTables::clearOverrides();
  }
  static VornBuffManager& manager() { return *VornBuffManager::getInstance(); }
  // The reference is good until hero.clear() replaces the record.
  const BaseData& base() const { return *hero.record; }

  RecordingPort port;
  HeroRecord hero;
};

}  // namespace battletest
