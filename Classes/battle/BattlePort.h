#pragma once

#include <optional>
#include <string>
#include <vector>

class SkillData;
class NagaSkillData;

// One pet skill on the pet skill bar.
struct BattlePetSkill {
  int skillId = 0;
  std::string icon;
  int beanCost = 0;
};

// The pet that goes with the hero, as the battle screen shows it.
struct BattlePetInfo {
  int petId = 0;
  int beans = 0;
  int maxBeans = 0;
  float energy = 0.0f;
  float energyCap = 0.0f;
  bool floraStateClear = true;
  std::vector<BattlePetSkill> skills;
};

// What the battle screen needs of the hero, the pet and the game: the default reads the dungeon
// hero (FightScene::hero), the skill managers and the battle pet on the floor.
class BattlePort {
 public:
  static constexpr int kNagaRace = 6;

  virtual ~BattlePort() = default;

  virtual bool hasHero() const;
  virtual bool heroAlive() const;
  virtual int heroMp() const;
  virtual int raceInUse() const;
  // Learned kind-11 skills in the skill manager's order.
  virtual std::vector<SkillData*> battleSkills() const;
  virtual std::vector<NagaSkillData*> nagaSkills() const;
  // The hero's cast; false when it was refused (nothing was spent then).
  [[nodiscard]] virtual bool useSkill(int skillId, bool fromBar, bool flag, bool freeCast);
  [[nodiscard]] virtual bool startEscape();
  [[nodiscard]] virtual bool finishEscape();
  virtual int gameMode() const;
  virtual bool isIPadScreen() const { return false; }

  virtual std::optional<BattlePetInfo> battlePet() const;
  virtual void usePetSkill(int skillId);

  virtual void playSound(int soundId);

  // The installed port, or the default. Not owned.
  static BattlePort& get();
  static void install(BattlePort* port);
};
